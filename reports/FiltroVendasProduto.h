#pragma once
// The filter panel that the product-sales reports by sale number and by product and colour share:
// supplier and product ranges, client, representative (restricted to the user's own), branch,
// the period, group and subgroup, and whether the cost prints; each code checked on leaving its
// edit. The conditions and the parameter line they give ("Vendas entre ... e ...", then the
// supplier, group, subgroup, branch, representative, client and product pieces).
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <QString>

#include <functional>
#include <vector>

class DataSet;
class QDateEdit;
class QLabel;
class QLineEdit;
class TRadioGroup;

// The filter edits of the product-sales reports; a report without group or subgroup leaves them null.
// The client and representative are the header's (`cabecalho`), the product range the items'.
struct EditsVendasProduto {
    const QLineEdit *fornecedorInicial, *fornecedorFinal, *produtoInicial, *produtoFinal, *cliente, *representante,
        *ramo, *grupo, *subGrupo;
    const QLabel *nomeCliente, *nomeRepresentante, *nomeRamo;
    const char* cabecalho = "CABVENDAS";
    const char* itens = "MERCVENDAS";
};
// The conditions of the filled edits and their pieces of the parameter line, in the line's order:
// suppliers, group, subgroup, branch, representative, client, products.
// `condicaoRepresentante`: the whole condition on :CDCOM, for a header that keeps no representative of
// its own (a return's); none: the header's CDCOM equal to the code.
void AplicaFiltrosVendasProduto(ConsultaRel& consulta, const EditsVendasProduto& edits,
                                const QString& condicaoRepresentante = QString());

// Sales: the cost choice, and a refused supplier, product or client keeps its label. Quotes and
// orders: no cost choice, every refused code clears its label. A whole year's sales: as sales, with
// neither the two date pickers nor the cost choice (data1, data2 and RgCusto stay null).
enum class FormaFiltroVendas { Vendas, Documentos, Anual };

class TFiltroVendasProduto : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFiltroVendasProduto(QWidget* parent = nullptr, FormaFiltroVendas forma = FormaFiltroVendas::Vendas);
    ~TFiltroVendasProduto() override;

    QLineEdit *Edt_FornecIni, *Edt_FornecFim, *Edt_MercIni, *Edt_mercfim, *Edt_clienteini, *Edt_CdCom1, *Edt_CdRat;
    QDateEdit *data1, *data2;
    QLineEdit *Edt_Grupo, *Edt_sgrupo;
    TRadioGroup* RgCusto = nullptr;   // "Imprime preço de custo ?" (sales only)
    QLabel *LblDsFornecedor, *LblDsFornecedor1, *LblDsProduto, *LblDsProduto1, *LblDsClienteIni, *LblDsVendedor1,
        *LblRamo, *LblDescGrupo, *LblDescSGrupo;

    // The period on the sale date, the item store and every filled filter, into the query and the
    // parameter line.
    void AplicaFiltros(ConsultaRel& consulta) const;
    // Every filled filter on the document's header and items, into the query and the parameter line.
    void AplicaFiltrosDocumento(ConsultaRel& consulta, const char* cabecalho, const char* itens) const;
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
// A text layout of columns side by side: the titles once in the title band, each detail line's values
// under them, every column as wide as its widest value (or its title) and a blank, in cells of the
// report font. `leLinha` runs before each line is written.
struct ColunaTextoRel {
    const char* titulo;
    std::function<QString()> valor;
    int caracteres;   // the widest value the column takes
};
void MontaLayoutTexto(report::Report& relatorio, DataSet& dados, const std::vector<ColunaTextoRel>& colunas,
                      std::function<void()> leLinha);

report::Band& CabecalhoRelatorio(report::Report& relatorio, const QString& titulo, double largura,
                                 report::Label*& empresa, report::Label*& parametros, double altura = 110);
