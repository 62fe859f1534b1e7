#pragma once
// The product exchange file's export: one fixed-width record of 283 characters per per-store row
// of the marked, active sale products of the current store, written through the report's text
// export (one detail band per record), in Windows-1252 with CR LF.
#include "platform/Report.h"

#include <QDialog>
#include <QString>

#include <memory>

class Query;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFrame1;

// What one record carries, as the database holds it.
struct ProdutoTroca {
    QString cdmrc, descrmerc, cdund, cdmrcfrn;
    double prunit = 0, estoque = 0, prbase = 0;
    bool temImposto = false;   // without a tax row the tax fields are blanks
    QString tiposubst, origmerc, especietrib, tribipi, classipi, especiecofins, tipopis, ncm, icmsmod;
    QString cor, marca, grupo, cdset, cdsgrup, exercito, civil, federal, onu, onusub;
};

// The widths of the record's fields, in their order (commas between them).
inline constexpr int kLarguraRegistroTrocaProduto = 283;

// The record of one row: `aliquota` is the rate code (at most 2 characters; empty: two blanks),
// `loja` the current store's code.
QString RegistroTrocaProduto(const ProdutoTroca& produto, const QString& aliquota, const QString& loja);

class TFrm_RelMercad : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_RelMercad(QWidget* parent = nullptr);
    ~TFrm_RelMercad() override;

    TFrame1* TFrame11;
    QGroupBox* RgAliq;           // "Usar aliquota de ICMS do cadastro de produtos"
    QRadioButton* RgAliqSim;
    QRadioButton* RgAliqNao;
    QLineEdit* Edt_Aliq;
    QLabel* LblAliq;
    QPushButton* btnBtnProduto;  // the rate code's lookup
    std::unique_ptr<Query> Qr_Relatorio;
    report::Report QuickRep1;
    report::Label* QRLabel3 = nullptr;

    void TFrame11TbListarClick();
    void TFrame11TbFecharClick();
    // The rate code's percentage into LblAliq; false (after the message) for an unknown code.
    bool DescricoesF2();
    void btnBtnProdutoClick();
    // The rate field written: two blanks with "Sim ", else the typed code.
    QString AliquotaEscolhida() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void QRBand7BeforePrint();
    bool mostrada_ = false;
};

extern TFrm_RelMercad* Frm_RelMercad;

// The menu's and the product list's opening: the caption with the store box's text, shown modally.
void AbreRelMercad();
