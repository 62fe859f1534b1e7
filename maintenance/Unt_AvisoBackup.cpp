/*
 * Shows a modal reminder about copying the data when the user leaves the main window. BtnSairClick
 * stops the main window's globe timer, creates the dialog and runs it. Both buttons close the
 * dialog; the difference is that the exit button first writes "Sair" into the main window's
 * ContextoMenu. That text carries the user's choice, as no dialog result is read here.
 */
#include "maintenance/Unt_AvisoBackup.h"

#include "core/MAIN.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

TFrm_AvisoBackup* Frm_AvisoBackup = nullptr;

namespace {

// Each entry becomes one line of the memo, and the empty ones are blank spacing lines. The line
// breaks are fixed by hand, so a longer text may wrap within the memo's 420 pixels.
const char* const kAvisoBackupLinhas[] = {
    "Prezado usuário.",
    "Não se esqueça de fazer a cópia dos seus dados ",
    "diariamente. O arquivo com os seus dados está ",
    "no servidor na pasta",
    "c:\\tolvar\\todasempresas\\dados ",
    "e o  nome do arquivo é estoque.gdb. ",
    "",
    "Lembramos  que  recuperar  o   programa",
    "executável é muito fácil, mas os dados serão ",
    "perdidos.",
    "No arquivo Estoque.gdb temos a composição ",
    "de todos os produtos, movimento financeiro, estoque ",
    "atual e todas as tabelas de apoio. ",
    "",
    "    O BACKUP É VITAL PARA A SUA EMPRESA ",
    "",
};

} // namespace

// The flags leave a title without a close button, but Escape still rejects the dialog. That acts
// like the return button, since ContextoMenu is not touched.
TFrm_AvisoBackup::TFrm_AvisoBackup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Frm_AvisoBackup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Aviso de cópia de segurança do sistema"));
    setFixedSize(440, 430);
    QPalette cores = palette();
    cores.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    setPalette(cores);
    setAutoFillBackground(true);

    Label1 = new QLabel(QStringLiteral("Cópia de segurança diária dos seus dados"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 6, 440, 24);

    // Created before Memo1, so it lies below it in the stacking order.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(30, 60, 20, 20);

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setPalette(cores);
    // Leaves the viewport unpainted so that the dialog's tooltip colour shows behind the text.
    Memo1->viewport()->setAutoFillBackground(false);
    Memo1->setGeometry(10, 36, 420, 320);
    QStringList linhas;
    for (const char* l : kAvisoBackupLinhas)
        linhas << QString::fromUtf8(l);
    Memo1->setPlainText(linhas.join(QLatin1Char('\n')));
    // Alignment belongs to each text block, so the whole document is selected before the format is
    // merged. This has to follow setPlainText, which replaces the content. The cursor is a copy,
    // so the selection does not appear on screen.
    QTextCursor c = Memo1->textCursor();
    c.select(QTextCursor::Document);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignCenter);
    c.mergeBlockFormat(centro);

    Image3 = new QPushButton(QStringLiteral("Retornar ao sistema"), this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(20, 372, 180, 44);
    // With autoDefault off on both buttons, pressing Enter while Edit1 has the focus triggers
    // neither of them.
    Image3->setAutoDefault(false);
    connect(Image3, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    Image2 = new QPushButton(QStringLiteral("Sair do sistema"), this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(240, 372, 180, 44);
    Image2->setAutoDefault(false);
    connect(Image2, &QPushButton::clicked, this, [this] { _SairClick(); });

    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TFrm_AvisoBackup::~TFrm_AvisoBackup()
{
    if (Frm_AvisoBackup == this)
        Frm_AvisoBackup = nullptr;
}

void TFrm_AvisoBackup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Keeps the initial focus off the two buttons, so a stray space bar does not choose one.
    Edit1->setFocus();
}

void TFrm_AvisoBackup::SpeedButton1Click()
{
    close();
}

void TFrm_AvisoBackup::_SairClick()
{
    // Without a main window there is nowhere to record the exit, and the dialog just closes.
    if (Frm_principal) {
        Frm_principal->TimerStatus->start();
        // Pending events are handled before the exit is recorded, so they still see the previous
        // ContextoMenu.
        QCoreApplication::processEvents();
        Frm_principal->ContextoMenu = QStringLiteral("Sair");
    }
    close();
}

void BtnSairClick(TFrm_principal& principal)
{
    principal.TimerGlobo->stop();
    // The dialog deletes itself on close and its destructor resets the global, so neither may be
    // used once the modal call has returned.
    Frm_AvisoBackup = new TFrm_AvisoBackup(&principal);
    ui::modal(Frm_AvisoBackup);
}
