/*
 * Puts messages, forms and file choices before the user, or hands them to an installed handler
 * that answers in the user's place. The calls that open something look first at one shared
 * pointer; the real Qt dialog is used when it is null. A form opened for real gets a one-shot
 * filter that fits it to the screen after it is shown. One put up early is later run by the modal
 * call, which finds it visible and adds no second filter. File requests share one function, and
 * the default extension is checked after it, so a handler's answer receives it too.
 */
#include "platform/Dialogs.h"

#include "platform/Janela.h"

#include <QApplication>
#include <QDialog>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

namespace ui {

namespace {

// Null means the real dialogs. The pointer is borrowed: nothing here deletes it, so whoever
// installs a handler keeps it alive until another is set.
Handler* g_handler = nullptr;

struct ButtonInfo { Button button; QMessageBox::StandardButton standard; const char* text; };
// Buttons are added to the box in this order, and an answer without a row here would never be
// offered.
const ButtonInfo kButtons[] = {
    {Button::Ok, QMessageBox::Ok, "OK"},
    {Button::Yes, QMessageBox::Yes, "&Sim"},
    {Button::No, QMessageBox::No, "&Não"},
    {Button::Cancel, QMessageBox::Cancel, "Cancelar"},
    {Button::Abort, QMessageBox::Abort, "&Anular"},
    {Button::Retry, QMessageBox::Retry, "&Repetir"},
    {Button::Ignore, QMessageBox::Ignore, "&Ignorar"},
};

// The title bar's buttons and the window manager's frame around the title text.
constexpr int kBotoesDoTituloMensagem = 120;

Button realMessage(const Message& m)
{
    QMessageBox box(QApplication::activeWindow());
    std::map<QAbstractButton*, Button> map = prepareMessageBox(box, m);
    box.exec();
    // A press on an offered button is found in the map. Otherwise the fallback below decides: a
    // box with Yes and No gives No, one with only Ok gives Ok.
    auto it = map.find(box.clickedButton());
    if (it != map.end())
        return it->second;
    // Closed with Esc or the title bar: the cancelling answer the box offers.
    if (m.buttons.testFlag(Button::Cancel)) return Button::Cancel;
    if (m.buttons.testFlag(Button::No)) return Button::No;
    return Button::Ok;
}

} // namespace

std::map<QAbstractButton*, Button> prepareMessageBox(QMessageBox& box, const Message& m)
{
    box.setWindowTitle(m.title);
    QString text = m.text;
    // The pair goes first: if the lone "\r" were replaced before it, "a\r\nb" would come out with
    // two breaks instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    switch (m.icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::None: break;
    }
    std::map<QAbstractButton*, Button> map;
    for (const ButtonInfo& b : kButtons) {
        if (!m.buttons.testFlag(b.button))
            continue;
        // The standard button brings its role, which Qt uses to place it and to find the one Esc
        // stands for; only its caption is replaced.
        QPushButton* pb = box.addButton(b.standard);
        pb->setText(QString::fromUtf8(b.text));
        map[pb] = b.button;
        // Button::None matches no row, so the choice of a default is then left to Qt.
        if (b.button == m.defaultButton)
            box.setDefaultButton(pb);
    }
    // A short text makes a narrow box, whose title bar would cut its title ("Aviso… uário"): the box
    // is at least as wide as the title and the title bar's buttons.
    if (auto* grade = qobject_cast<QGridLayout*>(box.layout())) {
        const QFont fonteTitulo = QApplication::font("QMdiSubWindowTitleBar");
        const int titulo = std::max(QFontMetrics(fonteTitulo).horizontalAdvance(m.title),
                                    box.fontMetrics().horizontalAdvance(m.title));
        // An empty item of no height in a new last row, across all columns: it only forces width.
        // A title of 200 pixels asks for 320.
        grade->addItem(new QSpacerItem(titulo + kBotoesDoTituloMensagem, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                       grade->rowCount(), 0, 1, grade->columnCount());
    }
    return map;
}

Handler* setHandler(Handler* handler)
{
    Handler* previous = g_handler;
    g_handler = handler;
    return previous;
}

Button message(const Message& m)
{
    return g_handler ? g_handler->message(m) : realMessage(m);
}

Button message(const QString& title, const QString& text, Icon icon, Buttons buttons, Button defaultButton)
{
    Message m;
    m.title = title;
    m.text = text;
    m.icon = icon;
    m.buttons = buttons;
    m.defaultButton = defaultButton;
    return message(m);
}

namespace {

// Once the form has laid itself out for its first showing, it is fitted to the screen it is on.
class AjusteNaAbertura : public QObject {
public:
    explicit AjusteNaAbertura(QWidget* form) : QObject(form), form_(form) { form->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == form_ && event->type() == QEvent::Show) {
            QWidget* form = form_;
            // Queued, so that it runs after the show event has been handled. The form is the
            // context: if it is destroyed before, the call is dropped.
            QMetaObject::invokeMethod(form, [form] { fitToScreen(form, screenArea(form)); }, Qt::QueuedConnection);
            // Deferred because this object is still inside its own eventFilter. With the filter
            // removed, later showings leave the form as the user has it.
            deleteLater();
            form->removeEventFilter(this);
        }
        return false;
    }

private:
    QWidget* form_;
};

} // namespace

int modal(QDialog* form)
{
    if (g_handler)
        return g_handler->modal(form);
    // A form already put up by showEarly got its filter there. The test must come before exec,
    // which makes the form visible.
    if (!form->isVisible())
        new AjusteNaAbertura(form);
    return form->exec();
}

bool showEarly(QDialog* form)
{
    if (g_handler)
        return g_handler->showEarly(form);
    new AjusteNaAbertura(form);
    // Modal from the start: while the caller fills it, no other window takes the user's input.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    return true;
}

namespace {

// The dates column of the file list, written as Brazil writes dates; the rest as the list has it.
class DatasDoDialogo : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Column 3 is the modification date in QFileSystemModel. A source of another kind, or an
        // invalid date, falls through to the text the source gives.
        if (role == Qt::DisplayRole && index.column() == 3)
            if (auto* arquivos = qobject_cast<QFileSystemModel*>(sourceModel())) {
                const QDateTime quando = arquivos->lastModified(mapToSource(index));
                if (quando.isValid())
                    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(quando, QStringLiteral("dd/MM/yyyy HH:mm"));
            }
        // The kind column: Qt's catalogue of Portuguese lacks the icon provider's words ("Folder",
        // "txt File"), which the dialog would show in English.
        if (role == Qt::DisplayRole && index.column() == 2)
            if (auto* arquivos = qobject_cast<QFileSystemModel*>(sourceModel())) {
                const QModelIndex origem = mapToSource(index);
                if (arquivos->isDir(origem))
                    return QStringLiteral("Pasta");
                const QString tipo = QIdentityProxyModel::data(index, role).toString();
                if (tipo == QLatin1String("File"))
                    return QStringLiteral("Arquivo");
                // Five characters are cut, the blank included: "txt File" becomes "Arquivo txt".
                if (tipo.endsWith(QLatin1String(" File")))
                    return QStringLiteral("Arquivo ") + tipo.chopped(5);
                return tipo;
            }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

void prepareFileDialog(QFileDialog& dialog)
{
    // Set before the proxy, since a native dialog has no Qt list for the proxy to serve. The
    // dialog is the proxy's parent and deletes it.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new DatasDoDialogo(&dialog));
}

static QString file(QWidget* parent, const FileRequest& r)
{
    if (g_handler)
        return g_handler->file(r);
    QFileDialog dialogo(parent, r.caption, r.directory, r.filter);
    prepareFileDialog(dialogo);
    switch (r.kind) {
    case FileRequest::Open:
        dialogo.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileRequest::Save:
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setDefaultSuffix(r.defaultSuffix);
        dialogo.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        break;
    case FileRequest::Directory:
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    return dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty() ? dialogo.selectedFiles().first() : QString();
}

QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return file(parent, {FileRequest::Open, caption, dir, filter, QString(), true});
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                     const QString& defaultSuffix, bool confirmOverwrite)
{
    QString escolhido = file(parent, {FileRequest::Save, caption, dir, filter, defaultSuffix, confirmOverwrite});
    // A handler may answer without the extension. "nota" with "txt" becomes "nota.txt", "nota.dat"
    // stays as it is, and the empty answer of a cancelled dialog stays empty instead of turning
    // into ".txt".
    if (!escolhido.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(escolhido).suffix().isEmpty())
        escolhido += QLatin1Char('.') + defaultSuffix;
    return escolhido;
}

QString directory(QWidget* parent, const QString& caption, const QString& dir)
{
    return file(parent, {FileRequest::Directory, caption, dir, QString(), QString(), true});
}

} // namespace ui
