/*
 * Shows a small fixed-size notice naming the store now selected in the main window. Each show
 * event reads the name afresh from that window's combo box and moves the focus to a covered edit
 * field. Enter, the Ok button and a click on the picture all end in accept(), which also deletes
 * the dialog, so a caller must not use its pointer after that.
 */
#include "core/Unt_AvisoEmpresa.h"

#include "core/MAIN.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

TFrm_AvisoEmpresa* Frm_AvisoEmpresa = nullptr;

TFrm_AvisoEmpresa::TFrm_AvisoEmpresa(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Frm_AvisoEmpresa"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Aviso de mudança de empresa"));
    setFixedSize(420, 201);

    Label1 = new QLabel(QStringLiteral("ATENÇÃO"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(QFont(QStringLiteral("Tahoma"), 16, QFont::Bold));
    Label1->setStyleSheet(QStringLiteral("color: red;"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 4, 420, 30);

    // Made before Memo1 and inside its area, so the text box, stacked later, covers it.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(20, 60, 20, 20);

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(QFont(QStringLiteral("Arial"), 15, QFont::Bold));
    Memo1->setStyleSheet(QStringLiteral("color: navy;"));
    Memo1->setGeometry(10, 38, 400, 100);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setFrameShape(QFrame::Panel);
    painel->setFrameShadow(QFrame::Raised);
    painel->setGeometry(0, 146, 420, 55);
    // Larger than BtnOk and made before it: the button lies on top and the picture gets the clicks
    // around it.
    Image1 = new QLabel(painel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::Box);
    Image1->setGeometry(140, 6, 140, 43);
    Image1->setCursor(Qt::PointingHandCursor);
    BtnOk = new QPushButton(QStringLiteral("&Ok"), painel);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setFont(QFont(QStringLiteral("Verdana"), 13, QFont::Bold));
    BtnOk->setCursor(Qt::PointingHandCursor);
    BtnOk->setGeometry(160, 12, 100, 31);
    BtnOk->setAutoDefault(false);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);

    // The casts give the braced list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Memo1), static_cast<QWidget*>(Image1)})
        w->installEventFilter(this);

    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TFrm_AvisoEmpresa::~TFrm_AvisoEmpresa()
{
    // The global may already point to another instance, which must keep its pointer.
    if (Frm_AvisoEmpresa == this)
        Frm_AvisoEmpresa = nullptr;
}

void TFrm_AvisoEmpresa::FormShow()
{
    // Without a main window or its combo box the name stays empty and the notice still appears.
    const QString empresa = Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
    Memo1->setPlainText(QStringLiteral("Você mudou para a empresa: ") + QStringLiteral("\n\n") + empresa);
    Memo1->setAlignment(Qt::AlignCenter);
    // setAlignment reaches only the cursor's paragraph; the text has three (message, blank,
    // store), so the whole document is selected and centred.
    QTextCursor c = Memo1->textCursor();
    c.select(QTextCursor::Document);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignCenter);
    c.mergeBlockFormat(centro);
    Edit1->setFocus();
}

void TFrm_AvisoEmpresa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TFrm_AvisoEmpresa::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the key's journey here, so the dialog's own key handler does not accept
    // a second time.
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_AvisoEmpresa::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    // The base class still rejects on Escape, a way out for a window whose flags ask for no close
    // button.
    QDialog::keyPressEvent(event);
}
