#pragma once
// The stock reports' filter panel on the report frame: the supplier edit (suppliers of type "F",
// digits only), the product edit (upper case, the whole 14-character code, the lookup the report
// offers), the group and sub-group edits, each with its lookup and its check on leaving, the
// product-kind choice and the wait label.
#include "core/FiltroRelatorio.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QLabel;
class QLineEdit;
class TGrupoOpcoes;

// The products a stock report's product lookup offers.
enum class ProdutosBuscaEstoque {
    VendaDaLoja,         // sold and active, stocked at the current store: each product once
    VendaDaLojaPorCor,   // the same, once per colour the store holds
    VendaTodasLojas,     // sold and active, whatever the store
    Ativos,              // every active product
};
// The lookup of those products; the current store goes in as the bound parameter :LOJA.
BuscaTelaCampo BuscaProdutosEstoque(ProdutosBuscaEstoque tipo);


// The stock position's filters in the order of its query: supplier, product, brand, pallet, shelf,
// the group and sub-group ranges, consigned material only, the supplier's reference; each filled one
// joins the query as a bound parameter (texts as typed) and adds its piece to the filter line.
struct PainelPosicaoEstoque {
    QLineEdit* fornecedor;
    QLabel* nomeFornecedor;
    QLineEdit* produto;
    QLineEdit* marca;
    QLineEdit* palet;
    QLineEdit* prateleira;
    QLineEdit* grupo;
    QLineEdit* grupoFinal;
    QLineEdit* subgrupo;
    QLineEdit* subgrupoFinal;
    bool consignado;
    QLineEdit* referencia;
};
void CondicoesPosicaoEstoque(const PainelPosicaoEstoque& painel, QString& sql, QVariantMap& parametros, QString& linha);

class TFiltroEstoque : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFiltroEstoque(QWidget* parent = nullptr);

    QLabel* LblAviso = nullptr;
    TGrupoOpcoes* RgTipo = nullptr;   // "Tipo de produto "

    // MERCAD.TIPOPRODUTO of the chosen kind: "P", "M", "O", "B"; empty for "Todos".
    QString TipoEscolhido() const;

protected:
    // A code filter of the panel (supplier, product, group, sub-group, movement) with its label,
    // lookup button and check; the product edit's lookup offers `produtos`, the movement edit's the
    // stock's movement codes.
    QLineEdit* CodigoEstoque(TipoCodigoRel tipo, const char* nome, const QString& legenda, int x, int y,
                             const char* nomeBotao, const char* nomeRotulo,
                             ProdutosBuscaEstoque produtos = ProdutosBuscaEstoque::VendaDaLoja,
                             std::function<void(BuscaTelaCampo&)> ajusta = {});
    // The product kinds offered (each report gives its own list and default), three to a line.
    TGrupoOpcoes* TipoProdutoEstoque(const QStringList& itens, int padrao, int x, int y, int largura);
    // The wait label under the panel's edits.
    void CriaAviso(int x, int y);
    // The label shows the text and the window repaints before the query runs.
    void MostraAviso(const QString& texto);

private:
    QStringList tipos_;
};
