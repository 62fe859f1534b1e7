#pragma once
// The list "Inicializadores": the configuration row (CONFIG), shown and altered, never included
// or deleted (the row comes with the database).
#include "core/ListaCadastro.h"

class TFrm_Par : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_Par(QWidget* parent = nullptr);
    ~TFrm_Par() override;

    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbExcluirClick() override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    void PreencheDetalhe(TDetalheCadastro& detalhe) override;
};

extern TFrm_Par* Frm_Par;
