#pragma once
// The installers register: the list TFrm_Instalador over Qr_Instalador, its editor
// TFrm_DetalhesInstalador, and the consultation of the items sold with an installer.
#include "registers/FuncBase.h"

class TFrm_Instalador : public TListaPessoal {
    Q_OBJECT
public:
    explicit TFrm_Instalador(QWidget* parent = nullptr);
    ~TFrm_Instalador() override;

protected:
    TDetalhesPessoa* CriaEditor() override;
};

class TFrm_DetalhesInstalador : public TDetalhesPessoa {
    Q_OBJECT
public:
    explicit TFrm_DetalhesInstalador(QWidget* parent = nullptr);
    ~TFrm_DetalhesInstalador() override;

    void BtnVendasClick() override;
};

class TFrm_ConsultaVendasInstalador : public TConsultaVendasPessoa {
    Q_OBJECT
public:
    explicit TFrm_ConsultaVendasInstalador(const QString& cdinst, QWidget* parent = nullptr);
    ~TFrm_ConsultaVendasInstalador() override;
    // The opening query, parameter cdinst.
    static QString SqlAbertura();
};

extern TFrm_Instalador* Frm_Instalador;
extern TFrm_DetalhesInstalador* Frm_DetalhesInstalador;
extern TFrm_ConsultaVendasInstalador* Frm_ConsultaVendasInstalador;
