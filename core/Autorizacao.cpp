/*
 * Asks on the spot for a user name and a password and decides whether that user may let an
 * operation of a given level go on. PedeAutorizacao gets the two texts from PedeSenha, which runs
 * TDlgPedeSenha modally, then reads the user's row through the data module's shared query and
 * checks the password before the level. The dialog is laid out by hand from top to bottom, so the
 * place of each widget depends on the size already given to the one above it. Cancelling, an empty
 * password, a failed read and a refusal all end in false.
 */
#include "core/Autorizacao.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/senha.h"
#include "platform/Dialogs.h"
#include "db/Senhas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace {

// The product is taken in double, so a * b cannot overflow an int, and the result is rounded:
// MulDiv(50, 7, 4) is 87.5 and gives 88. A zero divisor gives 0.
int MulDiv(int a, int b, int c)
{
    return c == 0 ? 0 : static_cast<int>(qRound(static_cast<double>(a) * b / c));
}

} // namespace

QSize LarguraMediaCaractere(const QFontMetrics& metricas)
{
    const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QSize extensao = metricas.size(Qt::TextSingleLine, letras);
    // The integer division drops the fraction: 52 letters that measure 380 pixels together give a
    // width of 7.
    return QSize(extensao.width() / 52, extensao.height());
}

TDlgPedeSenha::TDlgPedeSenha(const QString& titulo, const QString& rotulo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("DlgPedeSenha"));
    setWindowTitle(titulo);
    new TGuardaJanela(this);
    const QSize media = LarguraMediaCaractere(fontMetrics());
    const int w = media.width();
    const int h = media.height();
    const int largura = MulDiv(164, w, 4);

    Prompt = new QLabel(rotulo, this);
    Prompt->setWordWrap(true);
    Prompt->setMaximumWidth(largura);
    Prompt->move(MulDiv(8, w, 4), MulDiv(8, h, 8));
    Prompt->setFixedWidth(largura);
    // The width is fixed by now, so what is left to settle is the height of the wrapped text. The
    // first edit is placed from the bottom of this label, so this must come before it.
    Prompt->adjustSize();

    // Each edit with its caption at its left, so that the clerk sees which one takes the user.
    LblUsuario = new QLabel(QStringLiteral("&Usuário:"), this);
    LblSenha = new QLabel(QStringLiteral("&Senha:"), this);
    // The wider caption plus one average character sets the column, so both edits start at the
    // same x and share the width that is left.
    const int larguraRotulo = std::max(LblUsuario->sizeHint().width(), LblSenha->sizeHint().width()) + MulDiv(4, w, 4);
    const int xEdit = Prompt->x() + larguraRotulo;
    const int larguraEdit = largura - larguraRotulo;

    EdtUsuario = new QLineEdit(this);
    EdtUsuario->setObjectName(QStringLiteral("EdtUsuario"));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 5
    // pixels: a prompt at y 16 and 16 high ends at row 31, and the edit starts at 37.
    EdtUsuario->setGeometry(xEdit, Prompt->geometry().bottom() + 1 + 5, larguraEdit, EdtUsuario->sizeHint().height());
    EdtUsuario->setToolTip(QStringLiteral("Nome do usuário"));
    ForcaMaiusculas(EdtUsuario);

    EdtSenha = new QLineEdit(this);
    EdtSenha->setObjectName(QStringLiteral("EdtSenha"));
    EdtSenha->setGeometry(xEdit, EdtUsuario->geometry().bottom() + 1 + 5, larguraEdit, EdtSenha->sizeHint().height());
    EdtSenha->setEchoMode(QLineEdit::Password);   // the platform's round dot
    EdtSenha->setMaxLength(255);
    EdtSenha->setToolTip(QStringLiteral("Senha do usuário"));
    ForcaMaiusculas(EdtSenha);
    for (auto [l, e] : {std::pair{LblUsuario, EdtUsuario}, std::pair{LblSenha, EdtSenha}}) {
        // The buddy makes Alt+U and Alt+S, from the captions' ampersands, move the focus to the
        // edit.
        l->setBuddy(e);
        l->setGeometry(Prompt->x(), e->y(), larguraRotulo, e->height());
    }

    const int topoBotoes = EdtSenha->geometry().bottom() + 1 + 15;
    const QSize botao(MulDiv(50, w, 4), MulDiv(14, h, 8));
    BtnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    // The row is centred in the 180 units of the window: 38 at the left, 50 for this button, 4
    // between, 50 for the other and 38 at the right.
    BtnConfirmar->setGeometry(QRect(QPoint(MulDiv(38, w, 4), topoBotoes), botao));
    BtnConfirmar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setGeometry(QRect(QPoint(MulDiv(92, w, 4), topoBotoes), botao));
    // Without this the button would take Enter when it has the focus; Enter stays with the default
    // button.
    BtnCancelar->setAutoDefault(false);
    connect(BtnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);   // Esc rejects as well

    setFixedSize(MulDiv(180, w, 4), BtnConfirmar->geometry().bottom() + 1 + 13);
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

bool PedeSenha(const QString& titulo, const QString& rotulo, QString& usuario, QString& senha)
{
    TDlgPedeSenha dialogo(titulo, rotulo);
    if (ui::modal(&dialogo) != QDialog::Accepted)
        return false;
    // Reached only after a confirmation, so a cancelled dialog leaves the caller's two strings as
    // they were.
    usuario = dialogo.EdtUsuario->text();
    senha = dialogo.EdtSenha->text();
    return true;
}

bool PedeAutorizacao(int nivel)
{
    QString usuario, senha;
    if (!PedeSenha(QStringLiteral("Digite a senha para autorização"), QStringLiteral("Autorização"), usuario, senha) ||
        senha.isEmpty())
        return false;

    auto recusa = [](const QString& texto) {
        QApplication::beep();
        ui::message(QStringLiteral("Atenção"), texto, ui::Icon::None, ui::Button::Ok);
        return false;
    };
    Query* q = DmQuiroval->IbqAux;
    bool existe = false;
    QString armazenada, gerente;
    try {
        // The query belongs to the data module and may still be open from another use, so it is
        // closed before its text changes. Both fields are copied out before it is closed again.
        q->close();
        q->setSql(QStringLiteral("Select * from usuario where usuario = :USUARIO"));
        q->setParam(QStringLiteral("USUARIO"), usuario);
        q->open();
        existe = !q->isEmpty();
        if (existe) {
            armazenada = q->fieldByName(QStringLiteral("SENHA")).asString();
            gerente = q->fieldByName(QStringLiteral("GERENTE")).asString();
        }
        q->close();
    } catch (const std::exception& e) {
        // The operation does not go on when the user cannot be read.
        q->close();
        TrataErro(e);
        return false;
    }

    // One message for both, so that the dialog does not tell which of the two was wrong.
    if (!existe || !senhas::confere(armazenada, senha.toUpper()))
        return recusa(QStringLiteral("Usuário inexistente\rOperação não realizada"));
    // The level is compared as text: "4" passes for level 3 and is refused for level 5, and a text
    // other than "4" or "5" is refused at every level.
    if (gerente == QLatin1String("5") || (gerente == QLatin1String("4") && nivel <= 4))
        return true;
    return recusa(QStringLiteral("Usuário não autorizado para esta operação\rOperação não realizada"));
}
