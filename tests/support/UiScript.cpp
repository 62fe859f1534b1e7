#include "tests/support/UiScript.h"

#include "platform/ReportCheck.h"
#include "platform/ReportPreview.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

UiScript::UiScript() : previous_(ui::setHandler(this)) {}

UiScript::~UiScript()
{
    ui::setHandler(previous_);
}

QStringList UiScript::texts() const
{
    QStringList out;
    for (const Shown& s : shown_)
        out << s.message.text;
    return out;
}

const QString& UiScript::lastText() const
{
    static const QString none;
    return shown_.empty() ? none : shown_.back().message.text;
}

ui::Button UiScript::message(const ui::Message& m)
{
    ui::Button answer;
    if (!answers_.empty()) {
        const Answer scripted = std::move(answers_.front());
        answers_.pop_front();
        answer = scripted.button;
        if (scripted.meanwhile)
            scripted.meanwhile();
        if (!m.buttons.testFlag(answer))
            ADD_FAILURE() << "scripted answer is not a button of \"" << m.text.toStdString() << "\"";
    } else {
        // Unscripted: the plain acknowledgement, or the first button offered.
        answer = m.buttons.testFlag(ui::Button::Ok) ? ui::Button::Ok
               : m.buttons.testFlag(ui::Button::Yes) ? ui::Button::Yes
               : ui::Button::Cancel;
    }
    shown_.push_back({m, answer});
    return answer;
}

int UiScript::modal(QDialog* form)
{
    if (forms_.empty()) {
        ADD_FAILURE() << "unexpected modal form: " << form->metaObject()->className() << " \""
                      << form->windowTitle().toStdString() << "\"";
        return QDialog::Rejected;
    }
    auto drive = std::move(forms_.front());
    forms_.pop_front();
    // Every report a test previews is read as the clerk reads it: no two texts of a line run together.
    if (auto* preview = qobject_cast<report::ReportPreview*>(form)) {
        const auto cruzados = report::overlappingTexts(preview->document());
        if (!cruzados.empty())
            ADD_FAILURE() << "texts run into each other in \"" << preview->document().title.toStdString() << "\":\n"
                          << report::describe(cruzados).toStdString();
        // Nor does a figure lose a digit to its box, or a text its start.
        const auto cortados = report::clippedTexts(preview->document());
        if (!cortados.empty())
            ADD_FAILURE() << "texts cut in \"" << preview->document().title.toStdString() << "\":\n"
                          << report::describe(cortados).toStdString();
    }
    // A form that frees itself when it closes may be gone after it is driven.
    QPointer<QDialog> guard(form);
    form->setResult(QDialog::Rejected);
    form->show();
    QCoreApplication::processEvents();
    int result = QDialog::Rejected;
    QObject context;   // ends the connection when this call returns
    QObject::connect(form, &QDialog::finished, &context, [&result](int r) { result = r; });
    drive(*form);
    QCoreApplication::processEvents();
    if (!guard)
        return result;
    if (guard->isVisible())
        guard->hide();
    return guard->result();
}

QString UiScript::file(const ui::FileRequest& request)
{
    fileRequests_.push_back(request);
    if (files_.empty())
        return QString();
    QString f = files_.front();
    files_.pop_front();
    return f;
}

void UiScript::failWrongForm(QDialog& d)
{
    ADD_FAILURE() << "modal form of another class: " << d.metaObject()->className();
}
