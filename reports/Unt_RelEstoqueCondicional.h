#pragma once
// The stock rows of the current store whose balance is at most, or at least, a typed figure; the
// main window's CondicaoEstoque ("Menor" or "Maior") tells which.
#include "core/FiltroRelatorio.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRelEstoqueCondicionalLista;

class TFrm_RelEstoqueCondicional : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelEstoqueCondicional(QWidget* parent = nullptr);
    ~TFrm_RelEstoqueCondicional() override;

    QLabel* LblQtde;
    QLineEdit* Edtqtde;
    QCheckBox* ChkZero;          // "Considerar produtos zerados", only for "Menor"
    QLineEdit* Edt_FornecIni;
    QPushButton* BtnfornecIni;
    QLabel* LblDsFornecedor;
    std::unique_ptr<TRelEstoqueCondicionalLista> Relatorio;

    void TFrame11TbListarClick() override;
    bool Maior() const;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
};

extern TFrm_RelEstoqueCondicional* Frm_RelEstoqueCondicional;
