/*
 * Rebuilds the bought quantity, value and average cost of the products from their purchase items,
 * and provides the window that starts it. AcertaCustoMedio resets the product table, reads one
 * total per product and writes the usable totals back, reporting progress through a callback. The
 * window asks for confirmation, feeds that callback to its gauge and commits once through the main
 * window; the calculation itself does not commit.
 */
#include "products/Unt_AcertaCustoMedio.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>

#include <vector>

TFrm_AcertaCustoMedio* Frm_AcertaCustoMedio = nullptr;

namespace {

// One row of the grouped purchase query, kept in memory between the reading and the writing.
struct AcertaCustoMedioTotal {
    QString cdmrc;
    double valor = 0;
    double quantidade = 0;
};

} // namespace

AcertoCustoMedio AcertaCustoMedio(Transaction& t, const std::function<void(int, int)>& progresso)
{
    Database& db = t.database();
    AcertoCustoMedio r;
    Query zera(db, t);
    // There is no where clause, so products without purchases are reset too and end the run with
    // CUSTO as their average. This must come before the totals are written, or it would wipe them.
    zera.setSql(QStringLiteral("update MERCAD set QTDE = 0, VALOR = 0, CUSTOMED = CUSTO"));
    zera.execSql();
    r.produtosZerados = zera.rowsAffected();

    // The IPI is the item's amount, added once; written without dividing by the quantity, which
    // an item may lack.
    Query soma(db, t);
    // Example: 10 units at 2.00 with an IPI of 3.00 and a freight of 0.50 per unit give 20 + 3 + 5
    // = 28, an average of 2.80. The condition drops a null quantity as well as zero, since a
    // comparison with null is not true in SQL.
    soma.setSql(QStringLiteral(
        "select CDMRC, sum(QUANTFAT * coalesce(PRUNIT, 0) + coalesce(IPI, 0) + QUANTFAT * coalesce(FRETE, 0)) as TOTAL,"
        " sum(QUANTFAT) as TOTAL1 from MERCCOMPRAS where QUANTFAT <> 0 group by CDMRC"));
    std::vector<AcertaCustoMedioTotal> totais;
    // All totals are read before the first update: the size of the list is the total the progress
    // needs, and the reading is closed before the writing begins.
    for (soma.open(); !soma.eof(); soma.next())
        totais.push_back({soma.field(0).asString(), soma.field(1).asFloat(), soma.field(2).asFloat()});
    soma.close();

    Query grava(db, t);
    grava.setSql(QStringLiteral("update MERCAD set VALOR = :VALOR, QTDE = :QTDE, CUSTOMED = :CUSTOMED where CDMRC = :CDMRC"));
    const int n = static_cast<int>(totais.size());
    for (int i = 0; i < n; ++i) {
        const AcertaCustoMedioTotal& total = totais[static_cast<size_t>(i)];
        // Called before the product is handled, so i is the number already done. The call after
        // the loop reports the end, and with no totals it is the single call, with 0 of 0.
        if (progresso)
            progresso(i, n);
        // The division below needs a positive quantity. A product skipped here, for example with
        // quantities 5 and -5 that add up to 0, keeps its reset values; it counts for the progress
        // but not in produtosComCompra.
        if (total.valor <= 0 || total.quantidade <= 0 || total.cdmrc.trimmed().isEmpty())
            continue;
        grava.setParam(QStringLiteral("VALOR"), total.valor);
        grava.setParam(QStringLiteral("QTDE"), total.quantidade);
        grava.setParam(QStringLiteral("CUSTOMED"), total.valor / total.quantidade);
        grava.setParam(QStringLiteral("CDMRC"), total.cdmrc);
        grava.execSql();
        ++r.produtosComCompra;
    }
    if (progresso)
        progresso(n, n);
    return r;
}

// ------------------------------------------------------------------ the window

TFrm_AcertaCustoMedio::TFrm_AcertaCustoMedio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_AcertaCustoMedio"));
    setWindowTitle(QStringLiteral("Acerto do custo médio dos produtos"));
    // Closing the window also deletes it, and the destructor then clears the global pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);

    Label1 = new QLabel(QStringLiteral("ANDAMENTO"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    Label1->setStyleSheet(QStringLiteral("background-color: #000080; color: white; font-weight: bold;"));
    Label1->setGeometry(0, 0, 611, 24);

    PnlStatus = new QFrame(this);
    PnlStatus->setObjectName(QStringLiteral("PnlStatus"));
    PnlStatus->setFrameShape(QFrame::StyledPanel);
    PnlStatus->setGeometry(12, 34, 587, 40);
    Gauge1 = new QProgressBar(PnlStatus);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(8, 8, 571, 24);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    PnlStatus->hide();

    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    TFrame21->move(0, 84);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_AcertaCustoMedio::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_AcertaCustoMedio::TFrame21_SairGrpClick);

    setFixedSize(TFrame21->sizeHint().width(), 84 + TFrame21->sizeHint().height());
}

TFrm_AcertaCustoMedio::~TFrm_AcertaCustoMedio()
{
    if (Frm_AcertaCustoMedio == this)
        Frm_AcertaCustoMedio = nullptr;
}

void TFrm_AcertaCustoMedio::TFrame21Btn_SalvarClick()
{
    protegido([this] { Executa(); });
}

void TFrm_AcertaCustoMedio::Executa()
{
    if (!AvisoUsuario(QStringLiteral("Confirma o acerto do custo médio ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    PnlStatus->show();
    Gauge1->setValue(0);
    // One commit at the end: a failure on the way reaches the error handler, which rolls the reset
    // back with the rest.
    AcertaCustoMedio(DmQuiroval->IBTransactionQuiroval, [this](int feitos, int total) {
        // Integer percentage: 3 of 8 shows 37. A total of zero is caught first, as it would divide
        // by zero, and shows a full gauge.
        Gauge1->setValue(total > 0 ? feitos * 100 / total : 100);
    });
    // Without a successful commit the window stays open and the success message is left out.
    if (!Frm_principal->GravaBanco())
        return;
    AvisoUsuario(QStringLiteral("Custo Médio Atualizado."), QStringLiteral("OK"), QStringLiteral("I"));
    close();
}

void TFrm_AcertaCustoMedio::TFrame21_SairGrpClick()
{
    close();
}

void AbreAcertaCustoMedio()
{
    // Created without a parent and not deleted here; the window's delete-on-close attribute ends
    // its life.
    Frm_AcertaCustoMedio = new TFrm_AcertaCustoMedio;
    ui::modal(Frm_AcertaCustoMedio);
}
