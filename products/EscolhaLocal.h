#pragma once
// The chooser: one small modal check list that several callers share. The caller writes its
// context into the main window's ContextoMenu, creates the window into Frm_EscolhaLocal and shows
// it modally; the window reads the context when it is shown and when Ok is pressed.
//
// The stores contexts ("Tabelas", "RecebimentodeNotasFiscaisDeCompras", "Pedidosfornecedores")
// list the stores that will carry a product: Ok only closes the window, and the caller, which keeps
// the instance, reads the marked stores and whether Ok ended it, then frees it.
//
// The contexts "Vendas" (the sale header's pending orders), "Pedidos" (the sales-order list's
// "&Criar Ordem Montagem") and "Ordem" (the assembly-order printout) belong to the windows above
// that open the chooser: "Vendas" lists the client's pending orders that the sale header put in
// DmQuiroval->Qr_CabPedVendas, "Pedidos" the orders to assemble, "Ordem" the product groups of the
// current assembly order whose products have a composition and are sold; what Ok does with the
// marked rows is the opening window's own step, handed in as AoConfirmar. With any other context
// the list stays empty and Ok only closes the window.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class TFrame2;

// The stores that may carry a product: LOJA "P" of every TIPOLOJA but "3", by code; `marcadas`
// says whether the current store's PARAMETROS.MARCAEMPRESAS ("S") starts them all ticked.
struct LojaDeProduto {
    QString codigo;
    QString razao;
};
QList<LojaDeProduto> LojasDeProduto(bool* marcadas);

// The chooser's frameless 450 x 330 shell: the red title, the check list named `nomeLista` and the
// button bar with "Ok" and Sair. Every small check-list chooser is built on it.
void MontaJanelaEscolha(QDialog* janela, QLabel*& titulo, QListWidget*& lista, const char* nomeLista, TFrame2*& barra);

class TFrm_EscolhaLocal : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_EscolhaLocal(QWidget* parent = nullptr);
    ~TFrm_EscolhaLocal() override;

    QLabel* LblTitulo;
    QListWidget* ChkLojas;           // one checkable row per candidate
    TFrame2* TFrame21;               // "Ok" and Sair

    // True for the contexts that list stores.
    static bool ContextoDeLojas(const QString& contexto);
    // Serial-numbered units one sale (one note) can carry.
    static constexpr double MaximoNumerosDeSerie = 120;

    // The Ok step of the "Vendas", "Pedidos" and "Ordem" contexts, set by the window that opens the
    // chooser: false keeps the chooser open. Without it Ok only closes the window.
    std::function<bool(TFrm_EscolhaLocal&)> AoConfirmar;
    // "Pedidos": the situation filter of the sales-order list (0 pending, 1 served, the others list
    // the rows of the sales-order list as they are).
    int SituacaoPedidos = 0;

    // ------------------------------------------------------------ handlers
    void FormShow();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();

    // What the caller reads after the window closed.
    bool ConfirmadoComOk() const { return confirmado_; }
    QStringList EntradasMarcadas() const;
    // The store codes of the marked rows (the first three characters of each).
    QStringList LojasMarcadas() const;

protected:
    void done(int resultado) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ListaLojas();
    void ListaPedidosVenda();
    // The assembly-order contexts (EscolhaLocal_Ordens.cpp).
    void ListaPedidosMontagem();
    void ListaGruposOrdem();
    bool mostrada_ = false;
    bool confirmado_ = false;
};

extern TFrm_EscolhaLocal* Frm_EscolhaLocal;
