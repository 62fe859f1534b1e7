#pragma once
// The stock positions by product and colour of the current store with the current balance: the
// eighteen filters, the query by group with its three orders, the product line of both layouts
// (the landscape preview and the text file with NCM, brand, shelf and pallet), the group and report
// totals and the print options. Three windows vary it: the current balance, the balance at a day
// valued at the last purchase cost (text only), and the controlled products (preview only, no
// prices).
#include "reports/FiltroEstoque.h"
#include "platform/Report.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TRadioGroup;

enum class PosicaoSaldoTipo {
    SaldoAtual,    // MERLOJ.SDATEST, preview or text
    UltimoCusto,   // the balance at a day from the movements, at the last purchase cost, text only
    Controlados,   // products for sale with NCM, concentration and density, no prices, preview only
};

class TPosicaoSaldo : public TFiltroEstoque {
    Q_OBJECT
public:
    explicit TPosicaoSaldo(PosicaoSaldoTipo tipo, QWidget* parent = nullptr);
    ~TPosicaoSaldo() override;

    // Dtp_Data shows only where the balance is at a day.
    QLineEdit* Edt_Ref;
    QLineEdit* Edt_Grupofinal;
    QLineEdit* Edt_sgrupoFinal;
    QLineEdit* Edt_Marca;
    QLineEdit* Edt_Palet;
    QLineEdit* Edt_Prat;
    QLineEdit* Edt_Data1;         // "Cadastrado a partir de...", hidden, no part in the report
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QLabel* LblDescGrupofinal;
    QLabel* LblDescSGrupofinal;
    TRadioGroup* RgOrdem;     // "Referência", "Descrição", "Cód. Fabricante"
    TRadioGroup* RgValores;   // "TXT"
    TRadioGroup* RgEstoque;   // shown disabled
    TRadioGroup* RgDesc;
    TRadioGroup* RgCusto;
    TRadioGroup* RgVenda;
    TRadioGroup* RgConsig;

    std::unique_ptr<Query> IBQryPosicaoEstoque;
    report::Report QckRelPosicao;   // the preview, A4 landscape
    report::Report QuickRep1;       // the text file's layout
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;
    QString Parametros() const { return parametros_; }
    // The last purchase cost of a product and colour: the newest purchase item's unit price less its
    // discount, plus its IPI share and the stock row's tax-substitution ICMS `prfrn`; without a
    // purchase, the stock row's cost `prunit`. An item invoiced with no quantity adds no IPI share.
    static Decimal UltimoCusto(const QString& produto, const QString& cor, const Decimal& prfrn, const Decimal& prunit);

private:
    using Totais = TotaisEstoqueRel;
    std::optional<ConsultaRel> Monta();
    void MontaPrevia();
    void MontaTexto();
    void LinhaDoProduto();
    void AplicaOpcoes();
    QString Texto(const char* campo) const;
    PosicaoSaldoTipo tipo_;
    double saldo_ = 0;
    Decimal custoUnitario_, precoVenda_, custoTotal_, vendaTotal_;
    Totais grupo_, geral_;
    QString parametros_;
    ColunasOpcionaisRel opcionais_;
};
