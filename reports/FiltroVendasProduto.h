#pragma once
// The filter panel that the product-sales reports by sale number and by product and colour share:
// supplier and product ranges, client, representative (restricted to the user's own), branch,
// the period, group and subgroup, and whether the cost prints; each code checked on leaving its
// edit. The conditions and the parameter line they give ("Vendas entre ... e ...", then the
// supplier, group, subgroup, branch, representative, client and product pieces).
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class TRadioGroup;

// The filter edits of the product-sales reports; a report without group or subgroup leaves them null.
struct EditsVendasProduto {
    const QLineEdit *fornecedorInicial, *fornecedorFinal, *produtoInicial, *produtoFinal, *cliente, *representante,
        *ramo, *grupo, *subGrupo;
    const QLabel *nomeCliente, *nomeRepresentante, *nomeRamo;
};
// Where the client, product and representative filters look: the sale's columns, or a return's.
struct ColunasVendasProduto {
    const char* cliente = "CABVENDAS.CDCLIE";
    const char* produto = "MERCVENDAS.CDMRC";
    // The whole condition on :CDCOM; none: the sale header's CDCOM equal to the code.
    QString representante{};
};
// The conditions of the filled edits and their pieces of the parameter line, in the line's order:
// suppliers, group, subgroup, branch, representative, client, products.
void AplicaFiltrosVendasProduto(ConsultaRel& consulta, const EditsVendasProduto& edits,
                                const ColunasVendasProduto& colunas = {});

class TFiltroVendasProduto : public TFiltroRelatorio {
    Q_OBJECT
public:
    // `comPeriodo`: the two date pickers and the cost option; a report of a whole year has neither
    // (data1, data2 and RgCusto stay null).
    explicit TFiltroVendasProduto(QWidget* parent = nullptr, bool comPeriodo = true);
    ~TFiltroVendasProduto() override;

    QLineEdit *Edt_FornecIni, *Edt_FornecFim, *Edt_MercIni, *Edt_mercfim, *Edt_clienteini, *Edt_CdCom1, *Edt_CdRat;
    QDateEdit *data1, *data2;
    QLineEdit *Edt_Grupo, *Edt_sgrupo;
    TRadioGroup* RgCusto;   // "Imprime preço de custo ?"
    QLabel *LblDsFornecedor, *LblDsFornecedor1, *LblDsProduto, *LblDsProduto1, *LblDsClienteIni, *LblDsVendedor1,
        *LblRamo, *LblDescGrupo, *LblDescSGrupo;

    // The period on the sale date, the item store and every filled filter, into the query and the
    // parameter line.
    void AplicaFiltros(ConsultaRel& consulta) const;
    bool CustoVisivel() const;

protected:
    // The representative's row hidden with its caption, button and label: it stays empty, checks
    // nothing, restricts nothing and the keys pass it by.
    void OcultaRepresentante();
    // Where the controls below the filters start.
    int fimDosFiltros_ = 0;
};

// The page header the sales reports share: "Data :", "Hora: " and "Página :" with their values, the
// company centred (QrLblEmpresa), the title and the parameter line (QrLblParametros) over a rule; the
// column headings go below it, from top 70.
// `largura`: the printed width (1040 on A4 landscape, 710 on A4 portrait).
report::Band& CabecalhoRelatorio(report::Report& relatorio, const QString& titulo, double largura,
                                 report::Label*& empresa, report::Label*& parametros, double altura = 110);
