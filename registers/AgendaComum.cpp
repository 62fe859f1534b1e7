/*
 * Small helpers for editor windows: they build captioned boxes with a button and a label to their
 * right, check required fields, colour boxes and open e-mail or site links. The layout helpers
 * chain, as the button is placed from the box's geometry and the label from the button's, so they
 * must be created in that order and on the same page.
 */
#include "registers/AgendaComum.h"

#include "core/UnitUtil.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitTelaCampo.h"
#include "core/senha.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "platform/Links.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

QString TextoDe(const QWidget* edit)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(edit))
        return e->text();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(edit))
        return e->toPlainText();
    // Other widget types read as empty, so CampoEmBranco would report them as blank.
    return {};
}

} // namespace

void AvisoSimples(const QString& texto)
{
    ui::message(QCoreApplication::applicationName(), texto, ui::Icon::Information, ui::Button::Ok);
}

// True means the field is blank and the user has been told, so a caller can stop there.
bool CampoEmBranco(QWidget* edit, const QString& mensagem)
{
    if (!TextoDe(edit).trimmed().isEmpty())
        return false;
    QApplication::beep();
    AvisoSimples(mensagem);
    edit->setFocus();
    return true;
}

// ------------------------------------------------------------------ editor boxes

QLineEdit* CriaCaixa(QWidget* pagina, const QString& rotulo, const char* nome, int x, int y, int largura, int limite,
                     bool maiusculas)
{
    auto* legenda = new QLabel(rotulo, pagina);
    legenda->setGeometry(x, y, largura, 16);
    auto* edit = new QLineEdit(pagina);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setGeometry(x, y + 16, largura, 21);
    // A limit of 0 leaves Qt's own maximum length in place.
    if (limite > 0)
        edit->setMaxLength(limite);
    legenda->setBuddy(edit);
    if (maiusculas)
        ForcaMaiusculas(edit);
    return edit;
}

QToolButton* BotaoAoLado(QWidget* pagina, const char* nome, const QWidget* caixa, const QString& dica)
{
    auto* b = new QToolButton(pagina);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    // Without focus on click, pressing the button doesn't make the box lose focus.
    b->setFocusPolicy(Qt::NoFocus);
    // QRect's right() is the last pixel inside, so +3 leaves a gap of two: a box at x 10, 100
    // wide, ends at 109 and the button starts at 112.
    b->setGeometry(caixa->geometry().right() + 3, caixa->y(), 23, caixa->height());
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

QLabel* RotuloAoLado(QWidget* pagina, const QWidget* botao, int largura)
{
    auto* l = new QLabel(pagina);
    l->setGeometry(botao->geometry().right() + 6, botao->y(), largura, botao->height());
    return l;
}

void PintaCaixa(QWidget* caixa, const QString& modo)
{
    if (!Frm_principal)
        return;
    try {
        const QColor cor = Frm_principal->CoresEdicao(modo);
        if (!cor.isValid())
            return;
        // Only the Base colour changes in a copy of the palette; the other colours stay as they
        // were.
        QPalette p = caixa->palette();
        p.setColor(QPalette::Base, cor);
        caixa->setPalette(p);
    }
    catch (const std::exception& e) {
        TrataErro(e);
    }
}

// The cast is unchecked, so the caller must pass a focus event.
bool SaidaDoUsuario(const QEvent* event)
{
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(event)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

void EnviaEmail(const QString& endereco, const QString& mensagemVazio)
{
    const QString email = endereco.trimmed();
    if (email.isEmpty()) {
        AvisoUsuario(mensagemVazio, QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (ValidaEmail(email))
        AbreLink(LinkEmail(email));
}

void VisitaSite(const QString& site)
{
    if (site.trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Por favor, digite o endereço do site."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    const QUrl link = LinkSite(site);
    // The link is checked before AbreLink, so text that yields no valid URL gets a message and
    // nothing is opened.
    if (!link.isValid()) {
        AvisoUsuario(QStringLiteral("O endereço do site não é válido."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    AbreLink(link);
}
