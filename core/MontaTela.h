#pragma once
// The pieces entry forms are built from: label and control pairs in rows of a grid, the small
// controls every form creates alike, the keys every entry form shares, the boxes placed by hand
// with their lookup buttons, the plain box of a required field, and the mail and site buttons.
#include <QString>
#include <QVariant>

#include <QList>

#include <functional>
#include <utility>

class DataSet;
class QAbstractButton;
class QEvent;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QToolButton;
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
    // A label and its control, over `vao` columns; the label is hidden and shown with the control
    // (with the code edit, in `codigo`).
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

// The longest code of a product (MERCAD.CDMRC): every edit that takes a product code holds it.
constexpr int kDigitosCodigoProduto = 14;
// A code numbered by a generator into a whole-number column (an account, a neighbourhood, a city):
// every code of nine digits fits, so an edit that takes one holds nine.
constexpr int kDigitosCodigoNumerado = 9;
// Suppliers, other creditors and carriers are numbered by one generator: a code edit for any of
// them holds as many digits as their codes reach, not three.
constexpr int kDigitosCodigoFornecedor = kDigitosCodigoNumerado;
// A mask edit whose blanks are spaces, so that the empty text is the blank mask the checks expect.
QLineEdit* CriaMascaraTela(QWidget* pai, const char* nome, const char* mascara);
// What a mask edit stores: its text with the mask's literals, or NULL when nothing was typed (an
// empty "(00) 00000-0000" is not saved as "() -").
QVariant TextoDaMascaraTela(const QLineEdit* e);
// Names the table and the column each edit of `janela` writes (the properties "tabelaCadastro" and
// "colunaCadastro" of each edit; the window's "tabelaCadastro" is the first table it names), so that a
// check can hold an edit against its column and a refused text names its field. Two edits may write
// one column (the person's and the firm's page).
void DeclaraColunasTela(QWidget* janela, const QString& tabela, const QList<std::pair<QWidget*, const char*>>& campos);
// A description label beside a code.
QLabel* CriaRotuloTela(QWidget* pai, const char* nome, int larguraMinima = 120);
// A button that neither takes the focus nor answers Enter (Enter moves between the edits).
QPushButton* CriaBotaoTela(QWidget* pai, const char* nome, const QString& texto);
// F2 in a code edit presses its lookup button (while it is shown and enabled), as the "..." beside it.
void TeclaF2AbreBusca(QLineEdit* edit, QAbstractButton* botao);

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

// ------------------------------------------------------------------ boxes placed by hand

// The plain information box (application title, OK).
void AvisoSimples(const QString& texto);
// A blank (trimmed) box: a beep, the plain box with the message and the focus in the box.
bool CampoEmBranco(QWidget* edit, const QString& mensagem);

// A caption at (x, y) over a line edit 16 below it, limited to `limite` characters (0: no limit)
// and, when asked, typing upper case.
QLineEdit* CriaCaixa(QWidget* pagina, const QString& rotulo, const char* nome, int x, int y, int largura, int limite,
                     bool maiusculas = true);
// The small lookup (or link) button at the right of a box; it never takes the focus.
QToolButton* BotaoAoLado(QWidget* pagina, const char* nome, const QWidget* caixa, const QString& dica = {});
// The label at the right of a button, for the name of the code typed.
QLabel* RotuloAoLado(QWidget* pagina, const QWidget* botao, int largura);
// A caption with its top left corner at (x, y).
QLabel* RotuloEm(QWidget* pai, const QString& texto, int x, int y);
// A line edit 22 high at (x, y), limited to `limite` characters (0: no limit); `filtro`, when
// given, watches its keys and focus.
QLineEdit* CaixaEm(QWidget* pai, const char* nome, int x, int y, int largura, int limite, QObject* filtro = nullptr);
// The box in the user's colour for entering ("E") or leaving ("S").
void PintaCaixa(QWidget* caixa, const QString& modo);
// A focus-out event caused by the user's own move: a message box or a menu taking the window
// does not count.
bool SaidaDoUsuario(const QEvent* event);
// The e-mail button of an editor: an empty address gives `mensagemVazio`, one that fails the
// address check does nothing, a right one goes to the desktop's mail program as one encoded link.
void EnviaEmail(const QString& endereco, const QString& mensagemVazio);
// The site button of an editor: an empty site or one without a host is told; otherwise the link
// goes to the desktop.
void VisitaSite(const QString& site);
