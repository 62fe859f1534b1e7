/*
 * Lists the raw material to be cut in a period, one section per piece of equipment. A click on the
 * list button clears the user's rows in the work table, sums the needs of the period into it,
 * commits, and reads them back grouped through Qr_Relatorio for QuickRep1. The rows are deleted
 * again once the preview is over. The work table is keyed by user name, so both the clearing and
 * the report query must use the same name.
 */
#include "orders/unt_RelProgramadeCorte.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "orders/OrdemMontagem.h"
#include "orders/RelInsumosOrdem.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>

// The data module must already exist, as the query is built on its database and transaction. Both
// dates start at today, so listing at once covers a single day.
TFrm_RelProgramaDeCorte::TFrm_RelProgramaDeCorte(QWidget* parent)
    : QDialog(parent), Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelProgramaDeCorte"));
    setWindowTitle(QStringLiteral("Programa de corte"));
    new TGuardaJanela(this);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    TFrame11->Label1->setText(QStringLiteral("Relatório de corte "));
    auto* rotuloInicial = new QLabel(QStringLiteral("Data inicial"), this);
    rotuloInicial->move(16, 84);
    DtInicial = new QDateEdit(QDate::currentDate(), this);
    DtInicial->setObjectName(QStringLiteral("DtInicial"));
    DtInicial->setGeometry(16, 100, 110, 21);
    auto* rotuloFinal = new QLabel(QStringLiteral("Data final"), this);
    rotuloFinal->move(140, 84);
    DtFinal = new QDateEdit(QDate::currentDate(), this);
    DtFinal->setObjectName(QStringLiteral("DtFinal"));
    DtFinal->setGeometry(140, 100, 110, 21);
    for (QDateEdit* d : {DtInicial, DtFinal})
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    LblAguarde = new QLabel(QStringLiteral("AGUARDE: Selecionando dados para impressão ...."), this);
    LblAguarde->setObjectName(QStringLiteral("LblAguarde"));
    LblAguarde->setGeometry(16, 130, 400, 20);
    LblAguarde->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LblAguarde->hide();
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbListarClick(); });
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, &QDialog::close);
    connect(this, &QDialog::finished, this, [this] { Qr_Relatorio->close(); });
    resize(665, 160);
    DtInicial->setFocus();
    MontaRelatorio();
}

TFrm_RelProgramaDeCorte::~TFrm_RelProgramaDeCorte() = default;

void TFrm_RelProgramaDeCorte::MontaRelatorio()
{
    report::Band& cab = CabecalhoInsumosOrdem(QuickRep1, QStringLiteral("Programa de corte"), 120, LblEmpresa);
    cab.addLabel(QStringLiteral("Obs"), 0, 40);
    LblAtencao = &cab.addLabel(QString(), 0, 60);
    LblAtencao->bold();
    TitulosInsumosOrdem(cab, 86);

    // The group breaks when CDEQUIP changes from one row to the next, so the query must sort by
    // CDEQUIP first; otherwise one piece of equipment would be split over several sections, each
    // on a new page.
    report::Group& equipamento = QuickRep1.addGroup(QStringLiteral("CDEQUIP"));
    equipamento.forceNewPage = true;
    report::Band& grupo = equipamento.header(24);
    grupo.name = QStringLiteral("GrupoEquipamento");
    grupo.addField(*Qr_Relatorio, QStringLiteral("DESCEQUIP"), 0, 4, 500).bold();
    LinhaInsumosOrdem(QuickRep1, *Qr_Relatorio);
    report::Band& rodape = equipamento.footer(24);
    rodape.name = QStringLiteral("RodapeEquipamento");
    rodape.frame.top = true;
    rodape.addField(*Qr_Relatorio, QStringLiteral("DESCEQUIP"), 0, 4, 500);
    rodape.addLabel(QStringLiteral("Final:"), 520, 4);
}

void TFrm_RelProgramaDeCorte::TFrame11TbListarClick()
{
    // The notice and the bar come back however the listing ends.
    struct Aguarde {
        TFrm_RelProgramaDeCorte* f;
        explicit Aguarde(TFrm_RelProgramaDeCorte* janela) : f(janela)
        {
            // Order matters: the buttons are disabled before processEvents, so a click already
            // waiting cannot start a second listing or close the form. processEvents is needed to
            // paint the notice before the database work blocks the event loop.
            f->LblAguarde->show();
            f->TFrame11->TBLISTAR->setEnabled(false);
            f->TFrame11->TBFECHAR->setEnabled(false);
            QCoreApplication::processEvents();
        }
        // Runs on every return below and on an exception, which is why no exit path restores the
        // buttons itself.
        ~Aguarde()
        {
            f->LblAguarde->hide();
            f->TFrame11->TBLISTAR->setEnabled(true);
            f->TFrame11->TBFECHAR->setEnabled(true);
        }
    } aguarde(this);

    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    const QString usuario = DmQuiroval->UsuarioLogado;
    const QString loja = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    int itens = 0;
    try {
        // Clearing and summing share one try and one transaction: if the sum fails, the rollback
        // also brings back the rows just deleted.
        LimpaInsumosUsuario(t, usuario);
        itens = SomaInsumosDeCorte(t, usuario, loja, DtInicial->date(), DtFinal->date());
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        return;
    }
    if (itens == 0) {
        // Commits the clearing before the message box, so the transaction is not held open while
        // the user reads it.
        GravaTransacao(t);
        AvisoUsuario(QStringLiteral("Não foi encontrado saldo de matéria prima a ser feito no período informado."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (!GravaTransacao(t))
        return;
    // Stays false when the query fails inside protegido, which sends the flow to the no-data
    // message and on to the cleanup.
    bool temLinhas = false;
    protegido([&] {
        Query& q = *Qr_Relatorio;
        q.close();
        // Grouping includes the equipment, so a material needing 4 on one machine and 6 on another
        // prints as two lines, 4 and 6, not as 10. The inner joins drop work rows without a
        // matching store stock row or equipment, so the report can be empty even though itens was
        // not zero.
        q.setSql(QStringLiteral("select T.CDMRC, MERCAD.DESCRMERC, sum(T.QTDE) as QTDE, MERLOJ.SDATEST, T.CDEQUIP, "
                                "EQUIPAMENTOS.DESCEQUIP from TEMPENCARREGADO T join MERCAD on MERCAD.CDMRC = T.CDMRC "
                                "join MERLOJ on ")
                 + JuncaoEstoqueInsumo(QStringLiteral("T.CDMRC"), QStringLiteral(":LOJA"))
                 + QStringLiteral(" join EQUIPAMENTOS on EQUIPAMENTOS.CDEQUIP = T.CDEQUIP where T.USUARIO = :USUARIO "
                                  "group by T.CDEQUIP, T.CDMRC, MERCAD.DESCRMERC, MERLOJ.SDATEST, EQUIPAMENTOS.DESCEQUIP "
                                  "order by T.CDEQUIP, T.CDMRC, MERCAD.DESCRMERC"));
        q.setParam(QStringLiteral("LOJA"), loja);
        q.setParam(QStringLiteral("USUARIO"), usuario);
        q.open();
        temLinhas = !q.isEmpty();
    });
    if (temLinhas) {
        LblEmpresa->setText(Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString());
        // The deadline printed is the end of the chosen period.
        LblAtencao->setText(QStringLiteral("Finalizar até o dia ") + br::date(DtFinal->date()));
        protegido([&] { QuickRep1.preview(this); });
    } else {
        AvisoUsuario(QStringLiteral("Relatório sem dados."), QStringLiteral("OK"), QStringLiteral("I"));
    }
    // Reached with or without rows: the query is closed before the work rows it reads are deleted,
    // and the deletion is committed at the end.
    Qr_Relatorio->close();
    try {
        LimpaInsumosUsuario(t, usuario);
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        return;
    }
    GravaTransacao(t);
}

void TFrm_RelProgramaDeCorte::keyPressEvent(QKeyEvent* event)
{
    // Enter moves to the next field, as Tab does, and is not passed on, because QDialog would use
    // it to press a default button. Other keys keep their QDialog meaning, such as Esc to close.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AbreRelProgramaDeCorte()
{
    // Created without a parent, so it is deleted here once the modal loop returns.
    auto* f = new TFrm_RelProgramaDeCorte;
    ui::modal(f);
    delete f;
}
