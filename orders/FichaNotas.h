#pragma once
// The small windows that hold the long texts of a quote or a sales order while it is edited: a
// title panel, one memo without a length limit and the "Sair" panel. Each window has one instance
// for the whole program in its global variable; closing it only hides it, so that the memo keeps
// its text for the editor's save. The opener sets the caption before each modal showing.
#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class TBotaoPainel;

class TFichaNotas : public QDialog {
    Q_OBJECT
public:
    QFrame* PnlTitulo;             // the top panel with the title label
    QLabel* LblTitulo;
    QFrame* Panel1;                // the bottom panel with the exit button
    TBotaoPainel* Btn_Sair;        // "Sair"

    QPlainTextEdit* Memo() const { return memo_; }
    QString Texto() const;
    void DefineTexto(const QString& texto);

    // ------------------------------------------------------------ handlers
    // Centred on the screen, the raised look on its highlighted panel, the focus in the memo.
    void FormShow();
    // Hides the window; the text stays.
    void Btn_SairClick();

protected:
    // `destacaTitulo`: the quote windows raise their title panel and paint the exit money green
    // when the mouse moves over it; the order windows raise their bottom panel.
    TFichaNotas(const QString& objeto, const QString& titulo, const QString& nomeMemo, bool destacaTitulo,
                QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* memo_;
    bool destacaTitulo_;
};

// Shows the window modally under the caption given ("Orçamento nº: 12", "Pedido nº: 7").
void MostraFicha(TFichaNotas* ficha, const QString& caption);

// A fresh instance into a window's global (its destructor clears the global first), or one only
// when none exists yet.
template <class Ficha>
void RenovaFicha(Ficha*& global)
{
    delete global;
    global = new Ficha;
}
template <class Ficha>
void GaranteFicha(Ficha*& global)
{
    if (!global)
        global = new Ficha;
}

// The quote windows (Frm_fichaOrc, Frm_fichaAcompanhamento): fresh instances, empty (the quote
// lists and the product search), or only when none exists yet (the quote form).
void CriaFichasOrcamento();
void GaranteFichasOrcamento();
// The order windows (Frm_fichaVnd, Frm_fichaPedido): fresh instances (the order list and the
// product search), or only when none exists yet (an order editor opened otherwise).
void CriaFichasPedido();
void GaranteFichasPedido();
