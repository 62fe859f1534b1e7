#pragma once
// The staff and representatives register: the list TFrm_Func over Qr_Func, and the birthday list
// TFrm_Func1 the login shows.
#include "registers/FuncBase.h"

class TFrm_Func : public TListaPessoal {
    Q_OBJECT
public:
    explicit TFrm_Func(QWidget* parent = nullptr);
    ~TFrm_Func() override;

protected:
    TDetalhesPessoa* CriaEditor() override;
};

// The people whose birthday is today (Qr_Func on the marked rows); only "Sair".
class TFrm_Func1 : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_Func1(QWidget* parent = nullptr);
    ~TFrm_Func1() override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    void TFrameBase1TbIncluirClick() override {}
    void TFrameBase1TbAlterarClick() override {}
    void TFrameBase1TbExcluirClick() override {}
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    void showEvent(QShowEvent* event) override;
};

extern TFrm_Func* Frm_Func;
extern TFrm_Func1* Frm_Func1;
