#pragma once
// Sold items by sale number: every item of the current store's sales in a period, with the
// registered price, the supplier, cost, sale value, markup and profit, totalled in the printed
// report; or the same items with the client's and tax identifiers as a text file of 17 columns.
#include "db/Decimal.h"
#include "reports/FiltroVendasProduto.h"
#include "platform/Report.h"

#include <QString>

class Query;
class TRadioGroup;

class TFrm_RelVendasPorProduto5 : public TFiltroVendasProduto {
    Q_OBJECT
public:
    explicit TFrm_RelVendasPorProduto5(QWidget* parent = nullptr);
    ~TFrm_RelVendasPorProduto5() override;

    TRadioGroup* RgTxt;     // "Relatório em TXT ?"

    Query* Qr_relatorio;
    report::Report QckRelPosicao;   // the printed report
    report::Report QuickRep1;       // the text layout
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    // The running totals of the printed report.
    double TotalQtde = 0;
    Decimal TotalCusto{0, 2}, TotalVenda{0, 2};   // the sums of the printed lines

    void TFrame11TbListarClick() override;
    // The query's text and values for the filters as they stand, the parameter line in `linha`.
    ConsultaRel MontaConsulta() const;

private:
    struct LinhaVendasProduto5 {
        QString precoCadastro, fornecedor, marca, descricao, cgc, cpf, nome, vendedor, data;
        Decimal custo{0, 2}, venda{0, 2}, lucro{0, 2};
        double markup = 0;
    };
    void MontaRelatorios();
    // The one detail handler of both layouts: the row's looked-up and computed values.
    void LeLinha();
    LinhaVendasProduto5 linha_;
};

extern TFrm_RelVendasPorProduto5* Frm_RelVendasPorProduto5;
