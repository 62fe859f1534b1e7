/*
 * Recalculates the cost of composed products from their components, and provides the window that
 * runs it. AtualizaCustosPorComposicao first lists the codes of type 'P', then sums the
 * composition and writes the cost product by product. The window confirms, starts the transaction,
 * calls that function and commits; the function leaves the commit to its caller.
 */
#include "products/Unt_AtualizaCustos.h"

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

#include <QLabel>

TFrm_AtualizaCustos* Frm_AtualizaCustos = nullptr;

QStringList AtualizaCustosPorComposicao(Transaction& t)
{
    Database& db = t.database();
    Query produtos(db, t);
    produtos.setSql(QStringLiteral("select CDMRC from MERCAD where TIPOPRODUTO = 'P' order by CDMRC"));
    QStringList codigos;
    // The codes are collected and the query closed before any cost is written, because the loop
    // below updates the same table this query reads.
    for (produtos.open(); !produtos.eof(); produtos.next())
        codigos << produtos.field(0).asString();
    produtos.close();

    // A component without a product row is left out by the join; an empty quantity or cost is 0.
    Query composicao(db, t);
    // CDMRC is the composed product and CDMRC1 its component. Two units of a component costing 3
    // and half a unit of one costing 4 give 6 + 2 = 8.
    composicao.setSql(QStringLiteral("select sum(coalesce(C.QTDE, 0) * coalesce(M.CUSTO, 0)) from COMPOSICAOMRC C"
                                     " join MERCAD M on M.CDMRC = C.CDMRC1 where C.CDMRC = :CDMRC"));
    Query grava(db, t);
    grava.setSql(QStringLiteral("update MERCAD set CUSTO = :CUSTO where CDMRC = :CDMRC"));
    QStringList gravados;
    for (const QString& codigo : codigos) {
        composicao.setParam(QStringLiteral("CDMRC"), codigo);
        // Opened anew for each product so that the new parameter applies and costs written earlier
        // in this loop, within the same transaction, are taken into account.
        composicao.open();
        const double total = composicao.eof() ? 0.0 : composicao.field(0).asFloat();
        composicao.close();
        // The test stands before the update so that a composition without a positive sum does not
        // overwrite a stored cost with zero.
        if (total <= 0)
            continue;
        grava.setParam(QStringLiteral("CUSTO"), total);
        grava.setParam(QStringLiteral("CDMRC"), codigo);
        grava.execSql();
        gravados << codigo;
    }
    return gravados;
}

// ------------------------------------------------------------------ the window

TFrm_AtualizaCustos::TFrm_AtualizaCustos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_AtualizaCustos"));
    setWindowTitle(QStringLiteral("Atualiza custos dos produtos"));
    // Closing deletes the window through a deferred deletion, so the members can still be used by
    // the handler that called close().
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);

    Label1 = new QLabel(QStringLiteral("Status da atualização"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Label1->setGeometry(12, 10, 300, 20);

    LblAtualiza = new QLabel(QStringLiteral("Aguarde, atualizando custos ..."), this);
    LblAtualiza->setObjectName(QStringLiteral("LblAtualiza"));
    LblAtualiza->setStyleSheet(QStringLiteral("color: red;"));
    LblAtualiza->setGeometry(12, 44, 400, 20);
    LblAtualiza->hide();

    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    TFrame21->move(0, 80);
    TFrame21->Btn_Salvar->setText(QStringLiteral("Atualizar Custos"));
    // The caption set above is wider than a plain save label, so only the width changes and the
    // height is kept.
    TFrame21->Btn_Salvar->resize(130, TFrame21->Btn_Salvar->height());
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_AtualizaCustos::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_AtualizaCustos::TFrame21_SairGrpClick);

    setFixedSize(TFrame21->sizeHint().width(), 80 + TFrame21->sizeHint().height());
}

TFrm_AtualizaCustos::~TFrm_AtualizaCustos()
{
    if (Frm_AtualizaCustos == this)
        Frm_AtualizaCustos = nullptr;
}

void TFrm_AtualizaCustos::TFrame21Btn_SalvarClick()
{
    protegido([this] { Executa(); });
    // Executa hides the label itself when it succeeds; this line covers a run that ended early in
    // an error and would leave the "please wait" text on screen. After a success the window is
    // closed but not yet deleted here.
    LblAtualiza->hide();
}

void TFrm_AtualizaCustos::Executa()
{
    if (!AvisoUsuario(QStringLiteral("Confirma a atualização dos custos dos produtos ?."), QStringLiteral("SN"),
                      QStringLiteral("P")))
        return;
    LblAtualiza->show();
    // Painted at once, because the run that follows keeps the event loop busy and a normal update
    // would wait until it is over.
    LblAtualiza->repaint();
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    // The calculation expects a running transaction: it neither starts nor ends one, so the start
    // comes before it and the commit after.
    t.ensureStarted();
    // Every product of the run or none: a failure reaches the error handler, which rolls back.
    AtualizaCustosPorComposicao(t);
    t.commit();
    LblAtualiza->hide();
    AvisoUsuario(QStringLiteral("Custo dos produtos atualizados com sucesso."), QStringLiteral("OK"), QStringLiteral("I"));
    close();
}

void TFrm_AtualizaCustos::TFrame21_SairGrpClick()
{
    close();
}

void AbreAtualizaCustos()
{
    Frm_AtualizaCustos = new TFrm_AtualizaCustos;
    ui::modal(Frm_AtualizaCustos);
}
