/*
 * Collects what a settlement of several titles needs: a date and, where the same for all of them,
 * payment means, account and document. Each showing runs FormShow, which prepares the fields and
 * lowers the flags. A code is looked up when the user leaves its edit and again on "Ok", through
 * the same two Exit methods. Every close through accept() or reject() ends in done(), which
 * settles Confirmado; the caller tests that flag first and then reads the values, before the next
 * showing resets them.
 */
#include "finance/Unt_data.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "finance/CamposFinanceiros.h"
#include "core/MontaTela.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_Data* Frm_Data = nullptr;

namespace {

QPushButton* BotaoBuscaData(QWidget* pai, const char* nome, const QLineEdit* edit)
{
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(edit->geometry().right() + 4, edit->y(), 24, 21);
    // Without focus of its own, the button leaves the focus in the edit when clicked, so opening
    // the search does not count as leaving the field.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TFrm_Data::TFrm_Data(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Data"));
    setWindowTitle(QStringLiteral("Data para dar baixa "));
    new TGuardaJanela(this);

    auto* grupo = new QGroupBox(QStringLiteral("Informe a data da baixa"), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    grupo->setGeometry(8, 8, 440, 236);
    Edt_Data = new QLineEdit(grupo);
    Edt_Data->setObjectName(QStringLiteral("Edt_Data"));
    Edt_Data->setGeometry(12, 24, 90, 21);
    Edt_Data->setInputMask(QStringLiteral("99/99/9999;_"));

    Panel1 = new QLabel(QStringLiteral("Preencha abaixo,  somente se for igual para todos"), grupo);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(12, 56, 416, 22);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    QPalette verde = Panel1->palette();
    verde.setColor(QPalette::Window, QColor(0, 128, 0));
    verde.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(verde);

    Edt_MeioPgto = CriaCaixa(grupo, QStringLiteral("Meio de pagamento "), "Edt_MeioPgto", 12, 86, 50, 3);
    Edt_MeioPgto->setToolTip(QStringLiteral("Tabela de Meios de Pagamento (F2)"));
    BtnMeio = BotaoBuscaData(grupo, "BtnMeio", Edt_MeioPgto);
    LblMpg = new QLabel(grupo);
    LblMpg->setObjectName(QStringLiteral("LblMpg"));
    LblMpg->setGeometry(BtnMeio->geometry().right() + 6, Edt_MeioPgto->y(), 330, 21);

    Edt_Conta = CriaCaixa(grupo, QStringLiteral("Conta corrente"), "Edt_Conta", 12, 132, 50, 9);
    BtnConta = BotaoBuscaData(grupo, "BtnConta", Edt_Conta);
    LblConta = new QLabel(grupo);
    LblConta->setObjectName(QStringLiteral("LblConta"));
    LblConta->setGeometry(BtnConta->geometry().right() + 6, Edt_Conta->y(), 330, 21);
    new TFiltroTeclasNumero(Edt_Conta, false);

    Edt_Documento = CriaCaixa(grupo, QStringLiteral("Nº Doc "), "Edt_Documento", 12, 178, 110, 10);

    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    TFrame21->Btn_Salvar->setText(QStringLiteral("Ok"));
    TFrame21->setGeometry(0, 252, 456, 49);
    resize(456, 301);

    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_Data::OkClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_Data::SairClick);
    connect(BtnMeio, &QPushButton::clicked, this, &TFrm_Data::BtnMeioClick);
    connect(BtnConta, &QPushButton::clicked, this, &TFrm_Data::BtnContaClick);
    // eventFilter casts whatever it watches to QWidget without a test, so only widgets may be
    // added here.
    for (QLineEdit* e : {Edt_Data, Edt_MeioPgto, Edt_Conta, Edt_Documento})
        e->installEventFilter(this);
}

TFrm_Data::~TFrm_Data()
{
    // The global is emptied only while it still points to this object; a newer form stored there
    // keeps its pointer.
    if (Frm_Data == this)
        Frm_Data = nullptr;
}

QDate TFrm_Data::Data() const
{
    // A half-filled mask or an impossible day such as 31/02/2024 gives an invalid QDate, which
    // OkClick tests before anything is confirmed.
    return QDate::fromString(Edt_Data->text(), QStringLiteral("dd/MM/yyyy"));
}

QString TFrm_Data::Meio() const
{
    return Edt_MeioPgto->text().trimmed();
}

QString TFrm_Data::Documento() const
{
    return Edt_Documento->text().trimmed();
}

int TFrm_Data::Conta() const
{
    // toInt gives 0 for an empty or unreadable text, so 0 stands for "no account".
    return Edt_Conta->text().trimmed().toInt();
}

void TFrm_Data::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrm_Data::FormShow()
{
    Confirmado = false;
    // Both flags start false at each showing, so an "Ok" from an earlier one cannot confirm this
    // one.
    ok_ = false;
    Edt_Data->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    Edt_MeioPgto->clear();
    Edt_Documento->clear();
    LblMpg->clear();
    LblConta->clear();
    Edt_Data->setFocus();
}

// An empty code passes, because the field is optional. Otherwise nome stays empty unless the
// lookup fills it, and an empty nome leads to the message and false, which stops OkClick.
bool TFrm_Data::Edt_MeioPgtoExit()
{
    const QString codigo = Meio();
    if (codigo.isEmpty()) {
        LblMpg->clear();
        return true;
    }
    QString nome;
    protegido([&] {
        nome = BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"),
                          DmQuiroval->DbQuiroval, codigo);
    });
    LblMpg->setText(nome);
    if (!nome.isEmpty())
        return true;
    // The message box takes the focus from the edit. While the flag is up, eventFilter ignores
    // that loss and does not queue a second check of the same code.
    avisando_ = true;
    AvisoUsuario(QStringLiteral("O código do meio de pagamento não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
    avisando_ = false;
    Edt_MeioPgto->setFocus();
    return false;
}

// Follows the steps of Edt_MeioPgtoExit, with the numeric lookup for the account key.
bool TFrm_Data::Edt_ContaExit()
{
    const QString codigo = Edt_Conta->text().trimmed();
    if (codigo.isEmpty()) {
        LblConta->clear();
        return true;
    }
    QString nome;
    protegido([&] {
        nome = BuscaCampoNumerico(QStringLiteral("DESCRCONTA"), QStringLiteral("CODCONTA"), QStringLiteral("CONTA"),
                                  DmQuiroval->DbQuiroval, codigo);
    });
    LblConta->setText(nome);
    if (!nome.isEmpty())
        return true;
    avisando_ = true;
    AvisoUsuario(QStringLiteral("O código da conta corrente não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
    avisando_ = false;
    Edt_Conta->setFocus();
    return false;
}

void TFrm_Data::BtnMeioClick()
{
    protegido([&] { AbreBuscaFinanceira(BuscaDeMeios(), Edt_MeioPgto, LblMpg); });
    Edt_MeioPgto->setFocus();
}

void TFrm_Data::BtnContaClick()
{
    protegido([&] { AbreBuscaFinanceira(BuscaDeContas(QStringLiteral("Conta Corrente")), Edt_Conta, LblConta); });
    Edt_Conta->setFocus();
}

void TFrm_Data::OkClick()
{
    // A date that is no date, or a code that does not exist, would settle with what the user did not mean.
    if (!Data().isValid()) {
        AvisoUsuario(QStringLiteral("A data da baixa está incorreta."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Data->setFocus();
        return;
    }
    // The first code that fails ends the test, so the user gets one message and the focus stays on
    // that field.
    if (!Edt_MeioPgtoExit() || !Edt_ContaExit())
        return;
    // Must be set before accept(), which runs done(), where the flag is read.
    ok_ = true;
    accept();
}

void TFrm_Data::done(int resultado)
{
    // Whatever an earlier opening left: only this opening's "Ok" confirms.
    Confirmado = ok_ && resultado == QDialog::Accepted;
    // Lowered once used, so a later closing needs its own "Ok".
    ok_ = false;
    QDialog::done(resultado);
}

void TFrm_Data::SairClick()
{
    Confirmado = false;
    reject();
}

// Paints the edit on entering and leaving, opens the search of payment means on F2 and starts the
// check of a code being left. Only F2 is consumed; other events go on to the edit.
bool TFrm_Data::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto* edit = static_cast<QWidget*>(watched);
        protegido([&] { PintaCaixa(edit, event->type() == QEvent::FocusIn ? QStringLiteral("E") : QStringLiteral("S")); });
    }
    if (event->type() == QEvent::KeyPress && watched == Edt_MeioPgto
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        BtnMeioClick();
        return true;
    }
    // The check is queued so that it runs after the focus change has finished, since it may show a
    // message and pull the focus back. By then the form may be closed, hence the isVisible() test.
    if (event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event)) {
        if (watched == Edt_MeioPgto)
            QMetaObject::invokeMethod(this, [this] { if (isVisible()) Edt_MeioPgtoExit(); }, Qt::QueuedConnection);
        else if (watched == Edt_Conta)
            QMetaObject::invokeMethod(this, [this] { if (isVisible()) Edt_ContaExit(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Data::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    // Enter moves to the next field. Passed on to QDialog, it could press a default button
    // instead.
    case Qt::Key_Enter: focusNextChild(); return;
    case Qt::Key_Escape: SairClick(); return;
    default: QDialog::keyPressEvent(event);
    }
}
