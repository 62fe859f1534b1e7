#pragma once
// What the address book and the commitment windows share: the plain message box of their
// required fields, their editor boxes and the lookups their code boxes open.
#include <QList>
#include <QString>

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
// The e-mail button of an editor: an empty address gives `mensagemVazio`, one that fails the
// address check does nothing, a right one goes to the desktop's mail program as one encoded link.
void EnviaEmail(const QString& endereco, const QString& mensagemVazio);
// The site button of an editor: an empty site or one without a host is told; otherwise the link
// goes to the desktop.
void VisitaSite(const QString& site);
