#pragma once
// What the address book and the commitment windows share: the plain message box of their
// required fields, the lookups their code boxes open, and the hand-over of links (e-mail and web
// addresses) to the desktop's opener.
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QDialog;
class QEvent;
class QLabel;
class QLineEdit;
class Query;
class QToolButton;
class QWidget;

// The plain information box (application title, OK).
void AvisoSimples(const QString& texto);
// A blank (trimmed) box: a beep, the plain box with the message and the focus in the box.
bool CampoEmBranco(QWidget* edit, const QString& mensagem);

// Keeps a line edit's text in lower case as it is typed.
void ForcaMinusculas(QLineEdit* edit);

// ------------------------------------------------------------------ editor boxes

// A caption at (x, y) over a line edit 16 below it, limited to `limite` characters (0: no limit)
// and, when asked, typing upper case.
QLineEdit* CriaCaixa(QWidget* pagina, const QString& rotulo, const char* nome, int x, int y, int largura, int limite,
                     bool maiusculas = true);
// The small lookup (or link) button at the right of a box; it never takes the focus.
QToolButton* BotaoAoLado(QWidget* pagina, const char* nome, const QWidget* caixa, const QString& dica = {});
// The label at the right of a button, for the name of the code typed.
QLabel* RotuloAoLado(QWidget* pagina, const QWidget* botao, int largura);
// The box in the user's colour for entering ("E") or leaving ("S").
void PintaCaixa(QWidget* caixa, const QString& modo);
// A focus-out event caused by the user's own move: a message box or a menu taking the window
// does not count.
bool SaidaDoUsuario(const QEvent* event);
// The digits of a text (a masked box without its punctuation).
QString SoDigitos(const QString& texto);

// ------------------------------------------------------------------ links

// "mailto:" and the trimmed address, as one encoded URL: no character of the address (blanks,
// quotes, '?', '&') can add a header or a second target. Invalid for an empty address.
QUrl LinkEmail(const QString& endereco);
// "http://" and the trimmed site text, as one encoded URL; invalid when the text gives no host.
QUrl LinkSite(const QString& site);

// What hands a link to the desktop (QDesktopServices::openUrl, never a shell). Tests put their
// own in its place; an empty function brings the desktop's back.
using AbridorDeLinks = std::function<bool(const QUrl&)>;
void DefineAbridorDeLinks(AbridorDeLinks abridor);
// Hands a valid link to the opener; false when the link is invalid or the opener refused it.
bool AbreLink(const QUrl& link);
// The e-mail button of an editor: an empty address gives `mensagemVazio`, one that fails the
// address check does nothing, a right one goes to the desktop's mail program.
void EnviaEmail(const QString& endereco, const QString& mensagemVazio);
// The site button of an editor: an empty site or one without a host is told; otherwise the link
// goes to the desktop.
void VisitaSite(const QString& site);

// ------------------------------------------------------------------ lookups

struct ColunaBusca {
    QString campo;
    QString titulo;
    int largura = 64;
};

// One lookup window over a data-module query (the lookup window of the core, at its usual place
// and size): the search context gets the table and the condition, the other strings are cleared.
struct BuscaAgenda {
    Query* consulta = nullptr;
    QString sql;
    QString tabela;
    QString condicao;          // also the column search's condition
    QString ordem;             // appended through OrdenaPesquisa; empty: opened as it is
    QList<ColunaBusca> colunas;
    QString chave;
    QString descricao;
    QString titulo;
    QString entradaInclusao;   // the register's menu entry, for the right of its "Incluir"
};

// Shows the lookup modally into the box and the label; `inclusao` is the register form of its
// "Incluir" (null: the button is hidden) and is freed afterwards when nothing showed it. The focus
// ends in the box.
void AbreBusca(const BuscaAgenda& busca, QLineEdit* destino, QLabel* rotulo, QDialog* inclusao = nullptr);
