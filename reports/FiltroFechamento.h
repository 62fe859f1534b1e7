#pragma once
// The daily closing and the billing by installer: the store's sales of a period, then the totals
// per representative (or installer), then the instalments per payment means. The closing splits
// each sale's tip (CABVENDAS.FRETE, "Gorjeta") between the representative, at the window's rate,
// and the rest; the installer's list gives each sale's commission at the installer's current rate.
// Neither writes to the database.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QVariantMap>

#include <initializer_list>
#include <memory>
#include <tuple>

class QCloseEvent;
class QDateEdit;
class QLabel;
class QLineEdit;
class Query;

// The panel both share: the period, the representative range (or the installer), supplier,
// client, state, city, district and activity; the conditions of the three queries; the payment
// means section.
class TFiltroFechamento : public TFiltroRelatorio {
    Q_OBJECT
public:
    ~TFiltroFechamento() override;

    QDateEdit* Dtp_Data1;
    QDateEdit* Dtp_Data2;
    QLineEdit* Edt_CdCom = nullptr;    // "Repres. Inicial..." (the closing)
    QLineEdit* Edt_CdCom1 = nullptr;   // "Repres. Final....." (the closing)
    QLineEdit* Edt_CdInst = nullptr;   // "Instalador.........." (the installer's list)
    QLineEdit* Edt_CdFrn;
    QLineEdit* Edt_clienteini;
    QLineEdit* Edt_EstEntr;
    QLineEdit* Edt_CidEntr;
    QLineEdit* Edt_BaiEntr;
    QLineEdit* Edt_CdRat;
    QLabel* LblComis;
    QLabel* LblComis1 = nullptr;

    std::unique_ptr<Query> Qr_Boleto;
    std::unique_ptr<Query> Qr_Vendedores;
    std::unique_ptr<Query> Qr_Meio;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblTipoRel = nullptr;
    report::Label* QrLblParametros = nullptr;

    // The common conditions (" and ..." clauses, each filter a bound parameter) and the filter line.
    void Condicoes(QString& sql, QVariantMap& parametros, QString& linha) const;

protected:
    explicit TFiltroFechamento(bool instalador, QWidget* parent);
    // The page header with the report's column titles, and the payment-means section with its
    // footer and the empty summary.
    void MontaCabecalho(std::initializer_list<std::tuple<const char*, int, int>> titulos);
    // The section per representative or installer (`nome` the name column), its footer, then
    // the payment means.
    void MontaTotais(const QString& nome);
    void MontaMeios();
    void closeEvent(QCloseEvent* event) override;
    // The sums of the lines as printed.
    Decimal somaValores_ = Decimal(0, 2), somaComissoes_ = Decimal(0, 2), somaMeios_ = Decimal(0, 2);
};

// The daily closing at one representative's rate (70 or 80), the rest of the tip the other part.
class TFechamentoDiario : public TFiltroFechamento {
    Q_OBJECT
public:
    TFechamentoDiario(int taxa, const QString& titulo, QWidget* parent);
    ~TFechamentoDiario() override;

    const int Taxa;
    const QString Titulo;
    void TFrame11TbListarClick() override;

protected:
    void FormShow() override;

private:
    void MontaRelatorio();
    Decimal somaVendas_ = Decimal(0, 2), somaTotal1_ = Decimal(0, 2), somaTotal2_ = Decimal(0, 2);
};
