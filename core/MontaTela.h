#pragma once
// The pieces entry forms are built from: label and control pairs in rows of a grid, the small
// controls every form creates alike, and the keys every entry form shares.
#include <QString>
#include <QVariant>

#include <functional>

class DataSet;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QRect;
class QWidget;

// Label and control pairs in rows of a grid on `pai`; every control stays a direct child of
// `pai` (a change of kind may empty the panel's own edits).
class TGradeTela {
public:
    // `larguraCodigo`: the width of a code edit beside its lookup button.
    TGradeTela(QWidget* pai, int colunas, int espacoVertical = 3, int larguraCodigo = 110);
    // A bold title on a row of its own.
    void titulo(const QString& texto);
    // A label and its control, over `vao` columns.
    void campo(const QString& rotulo, QWidget* controle, int vao = 1);
    // A code edit, its lookup button and its description label in one cell; `rotuloDescricao`,
    // when given, captions the description.
    void codigo(const QString& rotulo, QLineEdit* edit, QPushButton* botao, QLabel* descricao, int vao = 1,
                const QString& rotuloDescricao = {});
    // A control without a label.
    void sozinho(QWidget* controle, int vao = 1);
    // The next control starts a row.
    void quebra();
    // The rows stay at the top.
    void fim();

private:
    void avanca(int vao);
    QWidget* pai_;
    QGridLayout* g_;
    int colunas_;
    int larguraCodigo_;
    int linha_ = 0;
    int coluna_ = 0;
};

// A mask edit whose blanks are spaces, so that the empty text is the blank mask the checks expect.
// The longest code of a product (MERCAD.CDMRC): every edit that takes a product code holds it.
constexpr int kDigitosCodigoProduto = 14;
QLineEdit* CriaMascaraTela(QWidget* pai, const char* nome, const char* mascara);
// What a mask edit stores: its text with the mask's literals, or NULL when nothing was typed (an
// empty "(00) 00000-0000" is not saved as "() -").
QVariant TextoDaMascaraTela(const QLineEdit* e);
// A description label beside a code.
QLabel* CriaRotuloTela(QWidget* pai, const char* nome, int larguraMinima = 120);
// A button that neither takes the focus nor answers Enter (Enter moves between the edits).
QPushButton* CriaBotaoTela(QWidget* pai, const char* nome, const QString& texto);

// A record navigator (first, prior, next, last) named `nome` on `pai`, at `geometria`: each button
// moves the data set `dados` gives at the click (none or closed: nothing happens); the buttons take
// no focus.
QWidget* CriaNavegador(QWidget* pai, const char* nome, const QRect& geometria, std::function<DataSet*()> dados);

// The keys of an entry form: Enter moves to the next control and the up arrow to the previous
// one (in a memo both stay the memo's own), Page Down saves, Escape leaves. True when the key was
// taken.
struct TeclasTela {
    std::function<void()> proximo;    // the form's focusNextChild
    std::function<void()> anterior;   // the form's focusPreviousChild
    std::function<void()> salva;
    std::function<void()> sai;
};
bool TeclaDeEntrada(QObject* alvo, const QKeyEvent* tecla, const TeclasTela& acoes);
