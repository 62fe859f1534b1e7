/*
 * Shows a dialog that asks for confirmation, runs one piece of maintenance work and commits it,
 * with its texts and options taken from Textos. The store and period filter is made only when
 * `lojas` is set, and code that uses it elsewhere depends on that. The button leads through the
 * checks, the question, Executa and GravaBanco; only a successful commit brings the closing
 * message and closes the window.
 */
#include "maintenance/JanelaAcerto.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "maintenance/FiltroLojasPeriodo.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

TJanelaAcerto::TJanelaAcerto(QWidget* parent, const Textos& textos) : QDialog(parent), textos_(textos)
{
    setObjectName(textos.objeto);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(textos.titulo);
    // The filter block needs 120 pixels above the progress area: the dialog is 270 high with it
    // and 160 without.
    const int topo = textos.lojas ? 120 : 10;
    setFixedSize(611, topo + 150);

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setGeometry(0, 0, 611, topo + 100);
    if (textos.lojas)
        Filtro = new TFiltroLojasPeriodo(this, painel, 16, 8);
    auto* andamento = new QLabel(QStringLiteral("ANDAMENTO"), painel);
    andamento->setObjectName(QStringLiteral("LblAndamento"));
    andamento->setGeometry(16, topo, 200, 16);
    LblAviso = new QLabel(textos.aguarde, painel);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->setGeometry(16, topo + 20, 580, 18);
    LblAviso->hide();
    PnlStatus = new QFrame(painel);
    PnlStatus->setObjectName(QStringLiteral("PnlStatus"));
    PnlStatus->setFrameShape(QFrame::Panel);
    PnlStatus->setGeometry(16, topo + 44, 580, 40);
    PnlStatus->hide();
    Gauge1 = new QProgressBar(PnlStatus);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(8, 10, 564, 20);
    // A range of 0 to 0 would make QProgressBar show a moving busy bar, so it starts at 0 of 1.
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);

    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    TFrame21->move(0, topo + 101);
    TFrame21->Btn_Salvar->setText(textos.iniciar);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { TFrame21Btn_SalvarClick(); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { close(); });
}

TJanelaAcerto::~TJanelaAcerto()
{
    // Qr_Local serves the filter's store lookup, so without a filter this window leaves it alone.
    if (DmQuiroval && Filtro)
        DmQuiroval->Qr_Local->close();
}

void TJanelaAcerto::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once; starting the filter again would overwrite the stores
    // the user typed.
    if (mostrada_)
        return;
    mostrada_ = true;
    if (Filtro)
        Filtro->Inicia();
}

void TJanelaAcerto::TFrame21Btn_SalvarClick()
{
    if (Filtro && !Filtro->DescricoesF2())
        return;
    // Filtro is used here without a test, so `confereLojas` requires `lojas`.
    if (textos_.confereLojas && (!Filtro->LojasPreenchidas() || !Filtro->DatasEmOrdem()))
        return;
    if (!AvisoUsuario(textos_.pergunta, QStringLiteral("SN"), QStringLiteral("P"))) {
        if (textos_.fechaNoNao)
            close();
        return;
    }
    PnlStatus->show();
    LblAviso->show();
    // The work blocks the event loop, so the panel and the notice just shown get their chance to
    // paint now.
    QCoreApplication::processEvents();
    bool gravou = false;
    protegido([&] {
        try {
            Executa();
        } catch (...) {
            // Nothing of a failed run stays: the work is one stretch of the transaction.
            Frm_principal->CancelaEVoltaBanco();
            throw;
        }
        gravou = Frm_principal->GravaBanco();
    });
    // After a failure the window stays open with its input, and the run can be started again.
    if (!gravou)
        return;
    AvisoUsuario(textos_.concluido, QStringLiteral("OK"), QStringLiteral("I"));
    close();
}
