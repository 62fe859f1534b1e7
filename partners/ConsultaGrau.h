#pragma once
// The optical prescriptions of one client: included, altered and deleted here.
#include "core/ListaCadastro.h"

#include <QVariant>

class TFrm_ConsultaGrau : public TListaCadastro {
    Q_OBJECT
public:
    // Opens DmQuiroval->Qr_Grau on the client's prescriptions.
    explicit TFrm_ConsultaGrau(const QVariant& cdclie, QWidget* parent = nullptr);
    ~TFrm_ConsultaGrau() override;

    void TFrameBase1TbIncluirClick() override;

    const QVariant Cliente;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
    QString PerguntaExclusao() override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
};

extern TFrm_ConsultaGrau* Frm_ConsultaGrau;
