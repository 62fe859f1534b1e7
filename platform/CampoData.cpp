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
        if (event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        auto* texto = qobject_cast<QLineEdit*>(watched);
        auto* data = texto ? qobject_cast<QDateTimeEdit*>(texto->parentWidget()) : nullptr;
        // A drag chose its own text: it stays chosen.
        if (!data || texto->hasSelectedText() || !data->isEnabled() || data->isReadOnly())
            return false;
        data->setSelectedSection(data->currentSection());
        return false;
    }
};

} // namespace

void instalaCliqueEmData(QCoreApplication* aplicacao)
{
    if (aplicacao && !aplicacao->findChild<CliqueEmData*>(QString(), Qt::FindDirectChildrenOnly))
        aplicacao->installEventFilter(new CliqueEmData(aplicacao));
}

} // namespace ui
