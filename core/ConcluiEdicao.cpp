#include "core/ConcluiEdicao.h"

#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "db/DbError.h"
#include "db/BrLocale.h"

#include <QLabel>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

const char* const kConcluiEdicaoFoco = "ConcluiEdicaoFoco";
const char* const kConcluiEdicaoSoAviso = "ConcluiEdicaoSoAviso";

bool concluiEdicaoEhCampo(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)
           || (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable());
}

QWidget* concluiEdicaoFocoDaJanela(QWidget* janela)
{
    if (auto* f = janela->findChild<QWidget*>(QLatin1String(kConcluiEdicaoFoco), Qt::FindDirectChildrenOnly))
        return f;
    auto* f = new QWidget(janela);
    f->setObjectName(QLatin1String(kConcluiEdicaoFoco));
    // Out of the tab chain and out of sight, but visible: a hidden widget takes no focus.
    f->setFocusPolicy(Qt::ClickFocus);
    f->setGeometry(-10, -10, 1, 1);
    f->show();
    return f;
}

} // namespace

bool ConcluiEdicao(QWidget* janela, QWidget* foco)
{
    if (!janela)
        return true;
    QPointer<QWidget> campo = janela->focusWidget();
    // The line edit inside a combo box or a spin box stands for that control.
    if (campo && !concluiEdicaoEhCampo(campo) && campo->parentWidget() && concluiEdicaoEhCampo(campo->parentWidget()))
        campo = campo->parentWidget();
    if (!campo || !concluiEdicaoEhCampo(campo) || !campo->isVisible() || !campo->isEnabled())
        return true;
    QPointer<QWidget> destino = foco ? foco : concluiEdicaoFocoDaJanela(janela);
    janela->setProperty(kConcluiEdicaoSoAviso, false);
    // What the field's exit reads (its colours, a lookup) may meet an outage and raise its box: the
    // clerk is then told the loss, so the save goes no further, even with the wire back by the OK.
    const int quedas = GravacaoEmCurso::QuedasAvisadas();
    const bool ativa = janela->isActiveWindow();
    destino->setFocus(Qt::TabFocusReason);
    if (!ativa && campo) {
        // A window that is not the active one gets no focus events: the field is told it was left.
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(campo, &saida);
    }
    // Exit handlers that wait for the focus to settle run now, before the save reads anything.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (!destino || !campo)
        return false;
    if (GravacaoEmCurso::QuedasAvisadas() != quedas) {
        campo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (janela->focusWidget() != destino)
        return janela->property(kConcluiEdicaoSoAviso).toBool();
    campo->setFocus(Qt::OtherFocusReason);
    return true;
}

void SaidaSoAvisa(QWidget* janela)
{
    if (janela)
        janela->setProperty(kConcluiEdicaoSoAviso, true);
}

QString NomeDoCampo(const QWidget* campo)
{
    if (const QWidget* janela = campo->window())
        for (const QLabel* l : janela->findChildren<QLabel*>())
            if (l->buddy() == campo) {
                QString t = l->text();
                t.remove(u'&');
                t = t.trimmed();
                while (t.endsWith(u':'))
                    t.chop(1);
                if (!t.trimmed().isEmpty())
                    return t.trimmed();
            }
    if (!campo->accessibleName().isEmpty())
        return campo->accessibleName();
    QString nome = campo->objectName();
    if (nome.startsWith(QLatin1String("Edt_"), Qt::CaseInsensitive))
        nome = nome.mid(4);
    return nome;
}

QString MensagemTextoLongo(const DbError& erro, QWidget* janela)
{
    const QString coluna = erro.tooLongParameter();
    if (coluna.isEmpty())
        return QString();
    QWidget* campo = nullptr;
    if (janela) {
        const QList<QWidget*> campos = janela->findChildren<QWidget*>();
        for (QWidget* w : campos)
            if (concluiEdicaoEhCampo(w) && w->property("colunaCadastro").toString().compare(coluna, Qt::CaseInsensitive) == 0) {
                campo = w;
                break;
            }
        for (QWidget* w : campos)
            if (!campo && concluiEdicaoEhCampo(w) &&
                w->objectName().compare(QLatin1String("Edt_") + coluna, Qt::CaseInsensitive) == 0)
                campo = w;
    }
    if (campo)
        campo->setFocus();
    const int limite = erro.tooLongLimit();
    return QStringLiteral("O campo \"%1\" aceita no máximo %2 %3.")
        .arg(campo ? NomeDoCampo(campo) : coluna)
        .arg(limite)
        .arg(limite == 1 ? QStringLiteral("caractere") : QStringLiteral("caracteres"));
}

std::optional<double> LeNumeroDoCampo(QLineEdit* campo)
{
    const std::optional<double> lido = br::leNumero(campo->text());
    if (lido)
        return lido;
    AvisoUsuario(br::mensagemNumeroInvalido(campo->text()), QStringLiteral("OK"), QStringLiteral("I"));
    campo->setFocus();
    return std::nullopt;
}
