#pragma once
// What the stock positions at the end of a day share: the panel (supplier, product, group,
// sub-group and the day), the query of one row per movement of the products active at the current
// store, the balance summed by the report's bands, the product line's figures and the block and
// grand totals, and the layout of quantities by group.
#include "reports/FiltroEstoque.h"
#include "platform/Report.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QVariantMap>

#include <memory>

class QLineEdit;
class Query;
class TRadioGroup;

class TPosicaoMovimentos : public TFiltroEstoque {
    Q_OBJECT
public:
    // `referencia`: the supplier's reference edit after the day (Enter moves on, no check).
    // `ajusta` changes the four lookups where the report shows them otherwise.
    TPosicaoMovimentos(ProdutosBuscaEstoque produtos, bool referencia, QWidget* parent = nullptr,
                       std::function<void(BuscaTelaCampo&)> ajusta = {});
    ~TPosicaoMovimentos() override;

    QLineEdit* Edt_Ref = nullptr;
    TRadioGroup* RgEstoque = nullptr;   // "Imprimir somente produtos com estoque <> 0"
    TRadioGroup* RgDesc = nullptr;      // "Imprimir descrição e fornecedor"
    TRadioGroup* RgOrdem = nullptr;     // "Ordem do relatório"

    std::unique_ptr<Query> IBQryPosicaoEstoque;
    // The filter line of the last run.
    QString Parametros() const { return parametros_; }

protected:
    using Totais = TotaisEstoqueRel;
    // Which movements count and how the filter line names the codes.
    struct Consulta {
        bool todasLojas = false;     // every store's movements (the store still selects the products)
        QString colunas;             // further columns of the select list
        QString ordem;               // the order before the product code
        bool nomesNaLinha = false;   // the supplier, group and sub-group by their names
    };
    // Builds the query and the filter line: none (after its message) when a code cannot be read.
    std::optional<ConsultaRel> ConsultaMovimentos(const Consulta& c);
    // The product line that just ended, valued at these unit prices: the values go to the block and
    // grand totals; true when the line prints.
    bool LinhaDoProduto(double custoUnitario, double precoVenda);
    // The layout of quantities: a run per group description, the product lines, "TOTAL GRUPO" and
    // "TOTAL GERAL"; `titulo` false prints no title line.
    void MontaQuantidades(report::Report& r, report::Label*& empresa, report::Label*& parametros, bool titulo);
    // The quantity layout's columns as "Imprimir descrição e fornecedor" says.
    void AplicaDescricao();
    // The supplier's fantasy name of the row's product, as the product line prints it.
    QString FornecedorDaLinha() const;

    double saldo_ = 0, custoUnitario_ = 0, precoVenda_ = 0;
    Decimal custoTotal_, vendaTotal_;
    Totais bloco_, geral_;
    QString parametros_;

private:
    report::Item* qtdeTitulo_ = nullptr;
    report::Item* qtdeLinha_ = nullptr;
    std::vector<report::Item*> qtdeTotais_, colunasDescricao_;
};
