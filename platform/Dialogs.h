#pragma once
// One door for every message box, modal form, file dialog and print preview. The program shows
// the real dialog; a test installs handlers that answer, record and drive them.
#include <QFlags>
#include <QString>

#include <map>

class QFileDialog;
class QAbstractButton;
class QDialog;
class QMessageBox;
class QWidget;

namespace ui {

enum class Icon { None, Information, Warning, Critical, Question };

enum class Button { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8, Abort = 16, Retry = 32, Ignore = 64 };
Q_DECLARE_FLAGS(Buttons, Button)

struct Message {
    QString title;
    QString text;                 // "\r" breaks the line, as the system's messages are written
    Icon icon = Icon::None;
    Buttons buttons = Button::Ok;
    Button defaultButton = Button::None;
};

struct FileRequest {
    enum Kind { Open, Save, Directory } kind = Open;
    QString caption;
    QString directory;
    QString filter;
    // Save dialogs: the extension a name typed without one receives ("txt"), and whether the
    // dialog asks before a file is replaced.
    QString defaultSuffix;
    bool confirmOverwrite = true;
};

class Handler {
public:
    virtual ~Handler() = default;
    virtual Button message(const Message& m) = 0;
    // Runs the form as a modal window and returns its result.
    virtual int modal(QDialog* form) = 0;
    // A modal form shown before its caller has done filling it (a preview whose pages are still
    // being laid out): true when it is on the screen now; the caller then keeps the events flowing,
    // stops when the form is closed, and runs it with modal when done. A script that answers false
    // gets the form whole, at modal.
    virtual bool showEarly(QDialog*) { return false; }
    // The chosen path, or empty when the user cancelled.
    virtual QString file(const FileRequest& request) = 0;
};

// Installs a handler (tests); nullptr brings back the real dialogs. Returns the previous one.
Handler* setHandler(Handler* handler);

Button message(const Message& m);
Button message(const QString& title, const QString& text, Icon icon = Icon::Information,
               Buttons buttons = Button::Ok, Button defaultButton = Button::None);
int modal(QDialog* form);
bool showEarly(QDialog* form);
// The box the program shows for a message: its title, text, icon and buttons (Portuguese captions),
// at least as wide as its title needs; each button with the answer it gives.
std::map<QAbstractButton*, Button> prepareMessageBox(QMessageBox& box, const Message& m);
// The program's own file dialog (Qt's, in Portuguese, whatever the desktop's dialog would be): its
// list shows each file's date as Brazil writes it ("17/12/2026 14:05"), not in the machine's locale.
void prepareFileDialog(QFileDialog& dialog);
QString openFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
                     const QString& filter = QString());
// A name chosen without an extension receives defaultSuffix, whoever answered the dialog.
QString saveFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
                     const QString& filter = QString(), const QString& defaultSuffix = QString(),
                     bool confirmOverwrite = true);
QString directory(QWidget* parent, const QString& caption, const QString& dir = QString());

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::Buttons)
