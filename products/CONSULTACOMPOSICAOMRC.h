#pragma once
// The composition of one product: its components (raw materials, or the sale products of a kit
// combo) with their quantities, costs and sale prices, the cost and sale totals, and the line
// editor to include and alter components.
#include "core/ListaCadastro.h"

class QLabel;

// The totals of a composition: the cost of the components whose cost counts (INCIDECUSTO "S")
// and the sale value of all, each quantity times its price. Walks the query from its first row
// and leaves it on the last.
struct TotaisComposicao {
    double custo = 0;
    double venda = 0;
};
TotaisComposicao TotalizaComposicao(Query& composicao);

// MERCAD.KITCOMBO of the item is "S".
bool ProdutoEhKitCombo(Database& db, const QString& produto);

class TFrm_ConsultacomposicaoMrc : public TListaCadastro {
    Q_OBJECT
public:
    // The list of `produto`'s composition on Qr_ComposicaoMrc; the caller sets the caption.
    explicit TFrm_ConsultacomposicaoMrc(const QString& produto, QWidget* parent = nullptr);
    ~TFrm_ConsultacomposicaoMrc() override;

    QLabel* Label1;                  // "Custo Total R$"
    QLabel* LblTotal;
    QLabel* Label2;                  // "Venda Total R$"
    QLabel* LblTotalVenda;

    const QString& Produto() const { return produto_; }
    bool KitCombo() const { return kit_; }

    // ------------------------------------------------------------ handlers
    void Totaliza();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void Dbg_GridTitleClick(int coluna) override;
    QColor CorTextoLinha(int) const override;
    // Esc closes, Enter alters, Insert includes, Delete deletes; no other key acts.
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;
    void showEvent(QShowEvent* event) override;

private:
    QString produto_;
    bool kit_ = false;
    bool mostrada_ = false;
};

extern TFrm_ConsultacomposicaoMrc* Frm_ConsultacomposicaoMrc;

// Opens the composition of an item, captioned "PRODUTO: " + its description, modally; afterwards
// the main window's ContextoProduto is cleared.
void AbreComposicaoProduto(const QString& produto, const QString& descricao);
