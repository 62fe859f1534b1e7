#include "platform/CampoData.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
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
