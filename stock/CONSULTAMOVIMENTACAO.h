#pragma once
// The rows of one product in every store and variant ("Embalagens") with their balances and period
// counters (Qr_Merloj), opened by the product forms in one of two contexts: "Empresas", where the
// rows are maintained, and "Movim", where choosing a row opens its movement list and nothing is
// changed.
#include "core/ListaCadastro.h"
#include "products/AberturaProduto.h"

class QLabel;

// Said instead of deleting a stock row that still holds stock or has movements.
extern const char kAvisoEmbalagemComEstoque[];

class TFrm_ConsultaMovimentacao : public TListaCadastro {
    Q_OBJECT
public:
    TFrm_ConsultaMovimentacao(const QString& contexto, const ProdutoConsultado& produto, QWidget* parent = nullptr);
    ~TFrm_ConsultaMovimentacao() override;

    QLabel* lblcod;
    QLabel* LblRef;
    QLabel* LblDesc;
    QLabel* LblMarca;
    QLabel* LblStatus;

    const QString& Contexto() const { return contexto_; }
    bool ContextoMovimento() const { return contexto_ == QLatin1String("Movim"); }
    // Loads the product's rows of every store (ordered by `ordem`, a qualified column; empty: by
    // variant and store).
    void CarregaLista(const QString& ordem = QString());

    // ------------------------------------------------------------ handlers
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    QColor CorTextoLinha(int linha) const override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;

private:
    QString contexto_;
    ProdutoConsultado produto_;
};

extern TFrm_ConsultaMovimentacao* Frm_ConsultaMovimentacao;

// The product forms' opening: sets the main window's ContextoProduto, loads the product's rows,
// captions the window and shows it modally. In "Movim" the include, alter and delete buttons are
// hidden; elsewhere the per-store record they open is not part of the program yet, so include and
// alter stay in sight, disabled.
void AbreConsultaMovimentacao(const QString& contexto, const ProdutoConsultado& produto, const QString& caption);
