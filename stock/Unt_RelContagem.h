#pragma once
// The inventory's counting sheet: the store's rows of active sale products, one line per variant,
// with an empty box for the quantity found; filtered by supplier, product and group.
#include "platform/Report.h"

#include <QDialog>

#include <memory>

class Query;
class QLabel;
class QLineEdit;
class QToolButton;
class TFrame1;
class TRadioGroup;

class TFrm_RelContagem : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_RelContagem(QWidget* parent = nullptr);
    ~TFrm_RelContagem() override;

    TFrame1* TFrame11;
    QLineEdit* Edt_FornecIni;
    QToolButton* BtnfornecIni;
    QLabel* LblDsFornecedor;
    QLineEdit* Edt_MercIni;
    QToolButton* BtnMercIni;
    QLabel* LblDsProduto;
    QLineEdit* Edt_Grupo;
    QToolButton* BtnGrupo;
    QLabel* LblDescGrupo;
    TRadioGroup* RgOrdem;            // "Código ", "Descrição", "Fornecedor", "Referência"
    std::unique_ptr<Query> IBQryContagemEstoque;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    // The query of the filters and order, and the parameter line; the caller opens it.
    void MontaConsulta(const QString& loja);
    QString LinhaParametros() const;

    // ------------------------------------------------------------ handlers
    void TFrame11TbListarClick();
    // The checks on leaving each field: false (after the message) when the code is unknown.
    bool Edt_FornecIniExit();
    bool Edt_MercIniExit();
    bool Edt_GrupoExit();
    void BtnfornecIniClick();
    void BtnMercIniClick();
    void BtnGrupoClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MontaRelatorio();
};

extern TFrm_RelContagem* Frm_RelContagem;

// From the inventory window: caption and bar label; modal.
void AbreRelContagem(const QString& caption);
