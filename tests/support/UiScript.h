#pragma once
// Stands in for the user in a test: answers the questions a window asks, records every text it
// shows, and drives each form it opens modally. Installed for the lifetime of the object.
#include "platform/Dialogs.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <vector>

class UiScript : public ui::Handler {
public:
    struct Shown {
        ui::Message message;
        ui::Button answer;
    };

    UiScript();
    ~UiScript() override;

    // The next message box is answered with this button (queued in order).
    void answer(ui::Button button) { answers_.push_back({button, {}}); }
    // The same, with what happens elsewhere (another workstation commits) while the question waits.
    void answer(ui::Button button, std::function<void()> meanwhile) { answers_.push_back({button, std::move(meanwhile)}); }
    // The next modal form is handed to this function; its result is the form's result.
    void onForm(std::function<void(QDialog&)> drive) { forms_.push_back(std::move(drive)); }
    template <class Form>
    void onForm(std::function<void(Form&)> drive)
    {
        forms_.push_back([drive](QDialog& d) {
            Form* f = dynamic_cast<Form*>(&d);
            if (!f)
                failWrongForm(d);
            else
                drive(*f);
        });
    }
    // The next file dialog returns this path (empty: cancelled).
    void chooseFile(const QString& path) { files_.push_back(path); }

    const std::vector<Shown>& messages() const { return shown_; }
    QStringList texts() const;
    const QString& lastText() const;
    void clearMessages() { shown_.clear(); }
    int pendingAnswers() const { return static_cast<int>(answers_.size()); }
    int pendingForms() const { return static_cast<int>(forms_.size()); }
    const std::vector<ui::FileRequest>& fileRequests() const { return fileRequests_; }

    ui::Button message(const ui::Message& m) override;
    int modal(QDialog* form) override;
    QString file(const ui::FileRequest& request) override;

private:
    static void failWrongForm(QDialog& d);
    ui::Handler* previous_;
    struct Answer {
        ui::Button button;
        std::function<void()> meanwhile;
    };
    std::deque<Answer> answers_;
    std::deque<std::function<void(QDialog&)>> forms_;
    std::deque<QString> files_;
    std::vector<Shown> shown_;
    std::vector<ui::FileRequest> fileRequests_;
};
