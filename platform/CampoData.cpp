#include "platform/CampoData.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace ui {

namespace {

class CliqueEmData : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            escolheParteAoDigitar(watched, static_cast<QKeyEvent*>(event));
            return false;
        }
        if (entregando_ || event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        auto* texto = qobject_cast<QLineEdit*>(watched);
        auto* data = texto ? qobject_cast<QDateTimeEdit*>(texto->parentWidget()) : nullptr;
        if (!data || !data->isEnabled() || data->isReadOnly())
            return false;
        // The edit takes the release first (it ends its own handling of the click there), then the
        // part under the cursor is chosen, unless a drag chose some text of its own.
        entregando_ = true;
        QCoreApplication::sendEvent(texto, event);
        entregando_ = false;
        if (!texto->hasSelectedText())
            data->setSelectedSection(data->currentSection());
        return true;
    }

private:
    // A digit typed where the cursor stands at the start of a part (after Home, or after the
    // separator) with nothing chosen: the part is chosen first, so that the digit takes its place
    // instead of being refused for making the part too long.
    static void escolheParteAoDigitar(QObject* watched, const QKeyEvent* tecla)
    {
        const QString t = tecla->text();
        if (t.size() != 1 || !t.at(0).isDigit() || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return;
        auto* data = qobject_cast<QDateTimeEdit*>(watched);
        if (!data)
            if (auto* texto = qobject_cast<QLineEdit*>(watched))
                data = qobject_cast<QDateTimeEdit*>(texto->parentWidget());
        if (!data || !data->isEnabled() || data->isReadOnly())
            return;
        auto* texto = data->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        if (!texto || texto->hasSelectedText())
            return;
        const QString mostrado = texto->text();
        const int cursor = texto->cursorPosition();
        if (cursor > 0 && cursor <= mostrado.size() && mostrado.at(cursor - 1).isDigit())
            return;   // in the middle of a part being typed
        // The part the cursor opens: one for every run of digits before it.
        int parte = 0;
        for (int i = 0; i < cursor && i < mostrado.size(); ++i)
            if (mostrado.at(i).isDigit() && (i + 1 >= mostrado.size() || !mostrado.at(i + 1).isDigit()))
                ++parte;
        if (parte >= data->sectionCount())
            return;
        data->setCurrentSectionIndex(parte);
        data->setSelectedSection(data->sectionAt(parte));
    }

    bool entregando_ = false;
};

} // namespace

void instalaCliqueEmData(QCoreApplication* aplicacao)
{
    // Once an application: the filter is its child, named.
    if (aplicacao && !aplicacao->findChild<QObject*>(QStringLiteral("CliqueEmData"), Qt::FindDirectChildrenOnly)) {
        auto* filtro = new CliqueEmData(aplicacao);
        filtro->setObjectName(QStringLiteral("CliqueEmData"));
        aplicacao->installEventFilter(filtro);
    }
}

} // namespace ui
