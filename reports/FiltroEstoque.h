#pragma once
// The stock reports' filter panel on the report frame: the supplier edit (suppliers of type "F",
// digits only), the product edit (upper case, the whole 14-character code, the lookup the report
// offers), the group and sub-group edits, each with its lookup and its check on leaving, the day,
// the product-kind choice and the wait label; the panel's opening (labels cleared, the day today,
// the focus in its first edit) and the lookups closed with the window.
#include "core/FiltroRelatorio.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QCloseEvent;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

// The products a stock report's product lookup offers.
enum class ProdutosBuscaEstoque {
    VendaDaLoja,         // sold and active, stocked at the current store: each product once
    VendaDaLojaPorCor,   // the same, once per colour the store holds
    VendaTodasLojas,     // sold and active, whatever the store
    Ativos,              // every active product
    Cadastro,            // the product register's own lookup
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

    // The panel's usual edits, made by CodigoDoPainel and DataDoPainel; null where a report has none.
    QDateEdit* Dtp_Data = nullptr;
    QLineEdit* Edt_FornecIni = nullptr;
    QLineEdit* Edt_MercIni = nullptr;
    QLineEdit* Edt_Grupo = nullptr;
    QLineEdit* Edt_sgrupo = nullptr;
    QPushButton* BtnfornecIni = nullptr;
    QPushButton* BtnMercIni = nullptr;
    QPushButton* BtnGrupo = nullptr;
    QPushButton* BtnSubgrupo = nullptr;
    QLabel* LblDsFornecedor = nullptr;
    QLabel* LblDsProduto = nullptr;
    QLabel* LblDescGrupo = nullptr;
    QLabel* LblDescSGrupo = nullptr;
    TRadioGroup* RgTipo = nullptr;   // "Tipo de produto "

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
    TRadioGroup* TipoProdutoEstoque(const QStringList& itens, int padrao, int x, int y, int largura);
    // The panel's right column of choices: where it starts, how wide it is, the room between two.
    void ColunaDeOpcoes(int x, int topo, int largura, int espaco = 2);
    // The column's next choice named `nome`, the item `padrao` chosen: its items in one line (44
    // high) or one under another (18 an item and 24); a hidden one takes no room.
    TRadioGroup* OpcaoNaColuna(const char* nome, const QString& titulo, const QStringList& itens, int padrao,
                                bool emLinha = true, bool visivel = true);
    // The product kinds three to a line at the column's next place.
    TRadioGroup* TipoProdutoNaColuna(const QStringList& itens, int padrao, bool visivel = true);
    // "Sim", "Não".
    static QStringList SimNaoEstoque();
    // One of the panel's usual code edits (supplier, product, group, sub-group) under its usual
    // name at the left of row `y`, its button and label kept in the members above.
    QLineEdit* CodigoDoPainel(TipoCodigoRel tipo, const QString& legenda, int y,
                              ProdutosBuscaEstoque produtos = ProdutosBuscaEstoque::Cadastro,
                              std::function<void(BuscaTelaCampo&)> ajusta = {});
    // The day picker "Dtp_Data" at the left of row `y`.
    QDateEdit* DataDoPainel(const QString& legenda, int y);
    // The plain panel, a row each from the top: "Data até" where `data`, "Fornecedor", "Produto",
    // "Grupo" and, where `subgrupo`, "SubGrupo" with the register's lookups; the wait label under them.
    void PainelSimples(bool data, bool subgrupo);
    // The plain right column at (720, 4), 270 wide: the five product kinds one under another, then
    // the order "Código material" / "Descrição" (returned); the report's own choices go under them.
    TRadioGroup* OpcoesSimples();
    // The wait label under the panel's edits.
    void CriaAviso(int x, int y);
    // The label shows the text and the window repaints before the query runs.
    void MostraAviso(const QString& texto);
    // The panel opens at its place with the code labels cleared, the day today and the focus in
    // its first edit.
    void FormShow() override;
    // The data-module lookups of the panel's code edits are closed with the window.
    void closeEvent(QCloseEvent* event) override;

private:
    QStringList tipos_;
    QWidget* primeiro_ = nullptr;
    int colunaX_ = 640, colunaTopo_ = 4, colunaLargura_ = 430, colunaEspaco_ = 2;
};
