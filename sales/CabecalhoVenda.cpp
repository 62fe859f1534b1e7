/*
 * Runs the behaviour that the sale windows share: telling a new sale from a stored one, routing
 * keys and field exits, and controlling the way out. The event filter is the hub: on a key press
 * it tries F2, then the field's own key, then Enter, and on a focus loss it runs the exit code
 * supplied by the derived header. Flags stop one exit from starting another and limit the opening
 * and closing work to a single run. The derived class has to create the widgets and tables first,
 * since these methods dereference the pointers directly.
 */
#include "sales/CabecalhoVenda.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "platform/Dialogs.h"

#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>

TCabecalhoVenda::TCabecalhoVenda(QWidget* parent) : TDialogoComSaida(parent) {}

bool TCabecalhoVenda::Inclusao() const
{
    // The caption has to be set before this is asked; the match is case-sensitive, so "Inclusão"
    // gives true and "Alteração" gives false.
    return windowTitle().left(5) == QLatin1String("Inclu");
}

int TCabecalhoVenda::NumeroBoleto() const
{
    return LblBoleto->text().trimmed().toInt();
}

QDate TCabecalhoVenda::DataDaVenda() const
{
    return Dtp_Venda->date();
}

QString TCabecalhoVenda::TotalDaNotaMostrado() const
{
    return LblTotalNota->text();
}

TBotaoPainel* TCabecalhoVenda::BotaoDaBarra(QWidget* barra, const char* nome, const QString& caption, int x, int largura)
{
    auto* b = new TBotaoPainel(caption, barra);
    b->setObjectName(QLatin1String(nome));
    b->setGeometry(x, 12, largura, 34);
    return b;
}

void TCabecalhoVenda::CriaDataDaVenda(QWidget* pai, int x, int y)
{
    Dtp_Venda = new QDateEdit(pai);
    Dtp_Venda->setObjectName(QStringLiteral("Dtp_Venda"));
    Dtp_Venda->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Venda->setCalendarPopup(true);
    Dtp_Venda->setGeometry(x, y, 110, 21);
}

bool TCabecalhoVenda::ConfirmaNovosVencimentos(bool dataMudou, bool prazosMudaram, const QString& perguntaPrazos)
{
    // One question is asked even when several things changed: the date wins over the terms, and
    // the terms over the values.
    const QString pergunta =
        dataMudou ? QStringLiteral("Você mudou a data de emissão. O sistema irá incluir novos vencimentos. Deseja continuar ?")
        : prazosMudaram ? perguntaPrazos
                        : QStringLiteral("Você mudou os valores. O sistema irá mudar os vencimentos. Deseja continuar ?");
    return AvisoUsuario(pergunta, QStringLiteral("SN"), QStringLiteral("P"));
}

bool TCabecalhoVenda::VerificaVencimentos()
{
    MemTable& t = *ClientDataSetParcelas;
    if (t.isEmpty())
        return false;
    // The walk moves the table's cursor: a failure leaves it on the incomplete instalment, success
    // leaves it past the last one.
    for (t.first(); !t.eof(); t.next()) {
        if (t.fieldByName(QStringLiteral("CODCONTA")).asString().trimmed().isEmpty()) {
            AvisoUsuario(QStringLiteral("Vá em vencimentos e informe a conta corrente."), QStringLiteral("OK"), QStringLiteral("I"));
            return false;
        }
        if (t.fieldByName(QStringLiteral("CDMPG")).asString().trimmed().isEmpty()) {
            AvisoUsuario(QStringLiteral("Vá em vencimentos e informe o meio de pagamento."), QStringLiteral("OK"),
                         QStringLiteral("I"));
            return false;
        }
    }
    return true;
}

void TCabecalhoVenda::MostraSalvar(bool mostra)
{
    Salvar->setVisible(mostra);
}

void TCabecalhoVenda::DescreveRepresentante()
{
    const QString codigo = Edt_CdCom->text().trimmed();
    if (codigo.isEmpty() || !DmQuiroval) {
        LblComis->clear();
        return;
    }
    // A stored sale is looked up without the status filter, so a representative who has since
    // become inactive still shows a name.
    const QVariantMap r = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select NOMECOMIS, PERCCOMIS from COMIS where CDCOM = :CDCOM")
                                         + (Inclusao() ? QStringLiteral(" and STATUS = 'A'") : QString()),
                                     {{QStringLiteral("CDCOM"), codigo}});
    LblComis->setText(dbvalue::toString(r.value(QStringLiteral("NOMECOMIS"))).trimmed());
    // A stored sale keeps its own percentage, and a null one in the record leaves the edit as it
    // was.
    if (Inclusao() && !r.value(QStringLiteral("PERCCOMIS")).isNull())
        Edt_PercComis->setValue(dbvalue::toDouble(r.value(QStringLiteral("PERCCOMIS"))));
    if (LblComis->text().isEmpty()) {
        AvisoUsuario(QStringLiteral("O código do representante não foi encontrado ou então pode estar como inativo.\r") +
                         OndeCadastrar(QStringLiteral("Representantes")),
                     QStringLiteral("OK"), QStringLiteral("I"));
        if (Edt_CdCom->isEnabled())
            Edt_CdCom->setFocus();
    }
}

void TCabecalhoVenda::SairClick()
{
    if (!AvisoUsuario(QStringLiteral(" Desejar sair sem salvar ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    ReabreListaFechada();
    Fecha();
}

void TCabecalhoVenda::FormClose()
{
    if (fechado_)
        return;
    // Set before the work, so a close arriving while this runs returns at once.
    fechado_ = true;
    // The undo comes before the tables are closed; without the main window or the data module it
    // is skipped, and the tables are closed all the same.
    if (Frm_principal && DmQuiroval)
        Frm_principal->CancelaEVoltaBanco();
    FechaTabelas();
}

void TCabecalhoVenda::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again after a hide, so the flag limits FormShow to the first one.
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

void TCabecalhoVenda::keyPressEvent(QKeyEvent* event)
{
    // Esc is acted on here, through reject; the event filter leaves that last slot empty.
    if (TeclaDeEntrada(focusWidget(), event, {[this] { focusNextChild(); }, {}, {}, [this] { reject(); }}))
        return;
    QDialog::keyPressEvent(event);
}

bool TCabecalhoVenda::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_F2 && CamposComAjuda().contains(watched)) {
            protegido([&] { AjudaF2(); });
            return true;
        }
        if (TeclaDoCampo(watched, tecla))
            return true;
        // Enter moves on from every field, the money edits (which keep the key to themselves) included.
        if (TeclaDeEntrada(watched, tecla, {[this] { focusNextChild(); }, {}, {}, {}}))
            return true;
    }
    CorDeEdicaoVenda(watched, event);
    if (event->type() == QEvent::FocusOut && !avisando_ && !saindo_ && SaidaDoUsuario(event)) {
        // Focus moved by a message inside the exit causes another FocusOut, which the test above
        // then ignores; the rollback restores the flag even on an exception.
        const QScopedValueRollback<bool> saindoDoCampo(avisando_, true);
        const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(event)->reason();
        // focusNextChild gives a Tab reason, so leaving by Enter counts as Tab here; a mouse click
        // sets the flag to true.
        const QScopedValueRollback<bool> outroCampo(saidaParaOutroCampo_,
                                                    motivo != Qt::TabFocusReason && motivo != Qt::BacktabFocusReason);
        protegido([&] {
            for (int i = 0; i < 12; ++i)
                if (watched == Edt_prazo[i]) {
                    // The return after this leaves just the lambda, so SaidaDoCampo does not run
                    // for a term.
                    Edt_PrazoExit(i);
                    return;
                }
            SaidaDoCampo(watched);
        });
    }
    return QDialog::eventFilter(watched, event);
}

void CorDeEdicaoVenda(QObject* campo, const QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return;
    auto* w = qobject_cast<QWidget*>(campo);
    if (!w || !Frm_principal)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base,
               Frm_principal->CoresEdicao(event->type() == QEvent::FocusIn ? QStringLiteral("E") : QStringLiteral("S")));
    w->setPalette(p);
}
