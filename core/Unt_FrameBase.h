#pragma once
// The button bars every window embeds, and the pieces they are made of. A "button" is a panel
// with a caption, a hidden icon picture, a flat speed button and a picture that covers it; a click
// on any of them is one click of the button, which the host binds to one handler of its own:
//     connect(TFrameBase1->TbIncluir, &TBotaoPainel::clicked, this, &TFrm_Bairro::TFrameBase1TbIncluirClick);
// The bars carry no business behaviour. This unit holds the list bar TFrameBase.
#include <QColor>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QObject>

class QShortcut;
class QToolButton;

// The class library's colours the bars and their hosts use.
inline const QColor clMaroon{0x80, 0x00, 0x00};
inline const QColor clNavy{0x00, 0x00, 0x80};
inline const QColor clWhite{0xFF, 0xFF, 0xFF};
inline const QColor clSilver{0xC0, 0xC0, 0xC0};
inline const QColor clMoneyGreen{0xC0, 0xDC, 0xC0};
inline const QColor clBtnFace{0xF0, 0xF0, 0xF0};

// The colour a panel is painted in, and painting it.
QColor CorDoPainel(const QWidget* painel);
void PintaPainel(QWidget* painel, const QColor& cor);

// A picture (or panel) that tells when it is clicked with the left button.
class TImagem : public QLabel {
    Q_OBJECT
public:
    explicit TImagem(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// One button of a bar: the panel (its text is the caption) and its parts; a click on any of them
// is the panel's clicked().
class TBotaoPainel : public TImagem {
    Q_OBJECT
public:
    // The caption keeps its leading blanks (they leave room for the icon at the panel's left).
    TBotaoPainel(const QString& caption, QWidget* parent = nullptr);

    TImagem* Icone;          // hidden icon picture at the left
    QToolButton* Botao;      // flat speed button over the panel
    TImagem* Cobertura;      // picture covering the whole panel

    QColor cor() const { return CorDoPainel(this); }
    void setCor(const QColor& c) { PintaPainel(this, c); }
    // Runs the button's click as the user's would.
    void click();
    // A "Salvar" or "Gravar" button: its click runs as a save under way (GravacaoEmCurso).
    bool Grava() const;
    // The key that clicks the button from anywhere in its window (Alt and a letter of its caption,
    // underlined), or 0 before the bar gave it one.
    QChar Atalho() const { return atalho_; }
    void DefineAtalho(QChar letra);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Organiza();
    void Dispara();
    QChar atalho_;
    QShortcut* tecla_ = nullptr;
};

// Gives each of `botoes` without a key one: a letter of its caption (a word's first letter first)
// that no other button or label of their window uses. A bar gives its own buttons theirs when it is
// shown; a window that lays panel buttons out by itself calls this once they are all made.
void DefineAtalhosDosBotoes(const QList<TBotaoPainel*>& botoes);

// The hover highlight of the edit and document bars: the mouse moving over a button panel or its
// icon paints that panel white and every other panel of the bar money green. Nothing restores
// the colours when the mouse leaves the bar. The bar's buttons take their keys when first shown.
class TDestaqueBotoes : public QObject {
    Q_OBJECT
public:
    TDestaqueBotoes(QObject* parent, const QList<TBotaoPainel*>& botoes);
    void destaca(TBotaoPainel* botao);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<TBotaoPainel*> botoes_;
    bool atalhosDados_ = false;
};

// What the four bars share: the raised panel that fills the frame with its stretched background
// picture, and how their buttons and titles are made.
class TBarraBotoes : public QFrame {
    Q_OBJECT
public:
    QFrame* Panel1;          // fills the frame
    // The bar's designed size: what a layout that holds the bar gives it.
    QSize sizeHint() const override { return tamanho_; }
    QSize minimumSizeHint() const override { return QSize(0, tamanho_.height()); }

    // Lays the buttons out inside the bar's own width: a button its host placed past the right
    // edge (a bar narrower than the places its buttons were given) moves left, with the buttons
    // before it, keeping their order; the title ends before the first button.
    void CabeNaLargura();

protected:
    TBarraBotoes(QWidget* parent, const char* nome, const QSize& tamanho, const char* nomeFundo = "Image1");
    QLabel* fundo() const { return fundo_; }
    TBotaoPainel* NovoBotao(const char* nome, const QString& caption, const QRect& geometria);
    // The white bold italic title the host sets.
    QLabel* NovoTitulo(const QRect& geometria);
    // The title's colour for the bar's colour: white on a dark bar, navy on a light one.
    void TituloLegivel();
    // Lays the parts out for the frame's size (also at construction: a hidden widget gets its
    // resize event only when shown).
    virtual void Organiza();
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives each button without a key one: a letter of its caption no other button or label of the
    // window uses.
    void DefineAtalhos();
    QLabel* fundo_;
    QSize tamanho_;
    QList<TBotaoPainel*> botoes_;
    QLabel* titulo_ = nullptr;
    int larguraTitulo_ = 0;
    int larguraTituloColocada_ = -1;
    qreal tamanhoTitulo_ = 0;
    qreal tamanhoTituloColocado_ = -1;
    // Where the host put each button, and where the bar last put it.
    QHash<TBotaoPainel*, int> desenho_;
    QHash<TBotaoPainel*, int> colocado_;
    bool organizando_ = false;
};

// The bar of list forms (792 x 76): title, Incluir, Alterar, Excluir, Imprimir, Sair and the band
// of the edition. The main window's TrataFrames places the buttons; the menu handler paints the
// bar with the edition colour and writes the edition name into PnlCor.
class TFrameBase : public TBarraBotoes {
    Q_OBJECT
public:
    explicit TFrameBase(QWidget* parent = nullptr);

    QLabel* Image1;          // stretched background picture
    TImagem* Image2;         // 34 x 34 icon at the left; list forms bind it to their Incluir
    QLabel* Label1;          // title of the list, set by the host
    TBotaoPainel* TbIncluir;
    TBotaoPainel* TbAlterar;
    TBotaoPainel* TbExcluir;
    TBotaoPainel* Tblistar;
    TBotaoPainel* TbFechar;
    QLabel* PnlCor;          // band at the bottom, height 21

    // The frame's colour (clMaroon by design; most hosts paint it button face).
    QColor cor() const { return CorDoPainel(Panel1); }
    void setCor(const QColor& c);

protected:
    void Organiza() override;
    void showEvent(QShowEvent* event) override;

private:
    // The band ends before the first control of the host that stands over it (a grid, a navigator,
    // a caption placed at the bar's foot), so that neither hides the other.
    void AjustaFaixa();
    int fimDaFaixa_ = -1;
};
