/*
 * Deletes old documents, or marks sales as closed, for a range of stores and a period, with the
 * window's caption deciding which. The save button checks the filter, asks for confirmation and
 * compares the caption with the mode constants to pick a method. Sales, purchases, transfers and
 * the shift run SQL built here through two helpers that share DmQuiroval->IBQAux2, while
 * receivables and payables pass the filter to finance functions. Rows of a document go before its
 * header, because their deletes find them through that header. The mode caption must be set before
 * the window is first shown, since that is when the option group is chosen.
 */
#include "maintenance/Unt_Limpeza.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/NotasEmitidas.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/TitulosPagar.h"
#include "maintenance/FiltroLojasPeriodo.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

TFrm_Limpeza* Frm_Limpeza = nullptr;

namespace {

// One statement of a clean-up on the stores and period of the window.
int limpezaExecuta(const TFiltroLojasPeriodo& f, const QString& sql)
{
    // This auxiliary query is shared with the other helpers here, so it is closed before its text
    // is replaced; do not run a statement while still reading rows from it.
    Query* q = DmQuiroval->IBQAux2;
    q->close();
    q->setSql(sql);
    // A statement may leave out the store condition, as the point-of-sale deletes do, and then
    // gets no store parameters. One that names LOJA1 must name LOJA2 too, and DATA1 and DATA2 are
    // needed in both cases.
    if (sql.contains(QLatin1String(":LOJA1"))) {
        q->setParam(QStringLiteral("LOJA1"), f.LojaInicial());
        q->setParam(QStringLiteral("LOJA2"), f.LojaFinal());
    }
    q->setParam(QStringLiteral("DATA1"), f.DataInicial());
    q->setParam(QStringLiteral("DATA2"), f.DataFinal());
    q->execSql();
    return q->rowsAffected();
}

// Returns the first column of the first row, so the statement should be a count, which yields a
// row even when nothing matches. Unlike limpezaExecuta, it binds the four parameters without
// looking at the text.
int limpezaConta(const TFiltroLojasPeriodo& f, const QString& sql)
{
    Query* q = DmQuiroval->IBQAux2;
    q->close();
    q->setSql(sql);
    q->setParam(QStringLiteral("LOJA1"), f.LojaInicial());
    q->setParam(QStringLiteral("LOJA2"), f.LojaFinal());
    q->setParam(QStringLiteral("DATA1"), f.DataInicial());
    q->setParam(QStringLiteral("DATA2"), f.DataFinal());
    q->open();
    const int n = q->field(0).asInteger();
    q->close();
    return n;
}

QRadioButton* limpezaOpcao(QGroupBox* grupo, const QString& texto, int y)
{
    // Qt makes radio buttons with the same parent exclude one another, so the group box has to be
    // the parent for one choice to clear the others.
    auto* r = new QRadioButton(texto, grupo);
    r->setGeometry(10, y, 160, 20);
    return r;
}

void limpezaAviso(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// The documents of the stores and period the sales clean-up kept because their note is in force,
// one line each; empty when none.
QString limpezaVendasMantidas(const TFiltroLojasPeriodo& f)
{
    Query* q = DmQuiroval->IBQAux2;
    q->close();
    // The condition is the one the sales clean-up negates in its deletes, so what it spares is
    // what gets listed here.
    q->setSql(QStringLiteral("select CDLOJA, NBOLETO, TBOLETO, NFE, CHV_NFE from CABVENDAS where CDLOJA between :LOJA1 and :LOJA2 "
                             "and DTVND between :DATA1 and :DATA2 and ") +
              CondicaoNotaEmVigor(QStringLiteral("CABVENDAS")) + QStringLiteral(" order by CDLOJA, NBOLETO, TBOLETO"));
    q->setParam(QStringLiteral("LOJA1"), f.LojaInicial());
    q->setParam(QStringLiteral("LOJA2"), f.LojaFinal());
    q->setParam(QStringLiteral("DATA1"), f.DataInicial());
    q->setParam(QStringLiteral("DATA2"), f.DataFinal());
    QStringList linhas;
    for (q->open(); !q->eof(); q->next()) {
        const QString loja = q->field(0).asString().trimmed();
        // TBOLETO 'C' marks an other movement; a different value is described as a sale.
        const bool outra = q->field(2).asString().trimmed() == QLatin1String("C");
        const DocumentoEmitido d{outra ? NotaEmitida::OutraMovimentacao : NotaEmitida::Venda, loja, q->field(1).asInteger()};
        // The number brings its own leading space because %1 follows NF-e directly: 123 gives
        // "NF-e 123 d...", while a null or zero number gives "NF-e d..." without a double space.
        const QString nota = q->field(3).isNull() || q->field(3).asInteger() == 0 ? QString()
                                                                                : QLatin1Char(' ') + q->field(3).asString().trimmed();
        // The four texts are substituted in one pass, so a percent sign inside a value is not
        // taken for another placeholder.
        linhas << QStringLiteral("A NF-e%1 d%2 da loja %3 (chave %4).")
                      .arg(nota, NomeNotaEmitida(d), loja, q->field(4).asString().trimmed());
    }
    q->close();
    // The explanation is added only when there are lines, because the caller tests for an empty
    // text to decide whether to show a message.
    if (linhas.isEmpty())
        return QString();
    return QStringLiteral("Os documentos abaixo têm NF-e autorizada e em vigor e não foram apagados: cancele a nota no programa "
                          "emissor e registre o cancelamento antes de excluir.\r") +
           linhas.join(QLatin1Char('\r'));
}

} // namespace

TFrm_Limpeza::TFrm_Limpeza(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Limpeza"));
    // Closing also destroys the window, so a caller must not use the pointer after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Limpeza"));
    setFixedSize(611, 330);

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setGeometry(0, 0, 611, 280);
    Filtro = new TFiltroLojasPeriodo(this, painel, 16, 12);

    // The receivables and payables groups occupy the same rectangle; showEvent leaves at most one
    // of them visible.
    RgCr = new QGroupBox(QStringLiteral("Limpar boletos do contas a receber"), painel);
    RgCr->setObjectName(QStringLiteral("RgCr"));
    RgCr->setGeometry(16, 120, 280, 100);
    RgCrAReceber = limpezaOpcao(RgCr, QStringLiteral("A Receber"), 22);
    RgCrRecebido = limpezaOpcao(RgCr, QStringLiteral("Recebido"), 46);
    RgCrTodos = limpezaOpcao(RgCr, QStringLiteral("Todos"), 70);
    RgCrRecebido->setChecked(true);
    RgCp = new QGroupBox(QStringLiteral("Limpar boletos do contas a pagar"), painel);
    RgCp->setObjectName(QStringLiteral("RgCp"));
    RgCp->setGeometry(16, 120, 280, 100);
    RgCpAPagar = limpezaOpcao(RgCp, QStringLiteral("A Pagar"), 22);
    RgCpPagos = limpezaOpcao(RgCp, QStringLiteral("Pagos"), 46);
    RgCpTodos = limpezaOpcao(RgCp, QStringLiteral("Todos"), 70);
    RgCpPagos->setChecked(true);

    Label3 = new QLabel(QStringLiteral("Aguarde a exclusão dos registros"), painel);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(310, 130, 290, 20);
    Label3->hide();
    ProgressBar1 = new QProgressBar(painel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Both bars have a single step, from 0 to 1, because the deletes are whole statements that
    // report no progress along the way.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setGeometry(310, 160, 290, 18);
    Gauge1 = new QProgressBar(painel);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    Gauge1->setGeometry(310, 186, 290, 18);
    Button1 = new QPushButton(QStringLiteral("Parar"), painel);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(310, 214, 90, 26);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter in a field
    // could then press it.
    Button1->setAutoDefault(false);
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    TFrame21->move(0, 281);
    TFrame21->Btn_Salvar->setText(QStringLiteral("      Limpar"));
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { TFrame21Btn_SalvarClick(); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { TFrame21_SairGrpClick(); });
}

TFrm_Limpeza::~TFrm_Limpeza()
{
    // The data module may already be gone when the application shuts down.
    if (DmQuiroval)
        DmQuiroval->Qr_Local->close();
    // The global is cleared only if it still points to this window, so destroying an older
    // instance does not lose a newer one.
    if (Frm_Limpeza == this)
        Frm_Limpeza = nullptr;
}

void TFrm_Limpeza::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can receive several show events; the groups and the filter are set up on the first
    // one only.
    if (mostrada_)
        return;
    mostrada_ = true;
    // The constructor sets a neutral caption, so the mode cannot be known before this point. With
    // any other mode caption both groups are hidden.
    RgCr->setVisible(windowTitle() == QString::fromUtf8(limpeza::kReceber));
    RgCp->setVisible(windowTitle() == QString::fromUtf8(limpeza::kPagar));
    Filtro->Inicia();
}

void TFrm_Limpeza::Button1Click()
{
    // The stages are single statements: the flag stops nothing already running.
    Parar = true;
}

void TFrm_Limpeza::TFrame21_SairGrpClick()
{
    close();
}

void TFrm_Limpeza::TFrame21Btn_SalvarClick()
{
    // The checks stop at the first failure, so the later ones can count on the stores having been
    // filled in.
    if (!Filtro->LojasPreenchidas() || !Filtro->DescricoesF2() || !Filtro->DatasEmOrdem())
        return;
    if (!AvisoUsuario(QStringLiteral("Confirma a operação ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Label3->show();
    // Lets the label be painted before the statements block the event loop.
    QCoreApplication::processEvents();
    const QString modo = windowTitle();
    bool ok = true;
    protegido([&] {
        // The constants are UTF-8 bytes and some carry accents, so they are converted with
        // fromUtf8 before being compared with the caption.
        if (modo == QString::fromUtf8(limpeza::kVenda)) {
            LimpaBoletoVenda();
        } else if (modo == QString::fromUtf8(limpeza::kCompra)) {
            LimpaBoletoCompra();
        } else if (modo == QString::fromUtf8(limpeza::kTransferencia)) {
            if (LimpaBoletoTransferencia() && Frm_principal->GravaBanco())
                limpezaAviso(QStringLiteral("Operação reallzada com sucesso."));
        } else if (modo == QString::fromUtf8(limpeza::kReceber)) {
            LimpaContasReceber();
        } else if (modo == QString::fromUtf8(limpeza::kPagar)) {
            LimpaContasPagar();
        } else if (modo == QString::fromUtf8(limpeza::kTurno)) {
            Fechamentodeturno();
        }
        // Modes that have already committed pass through here again, and a caption that matched no
        // branch arrives directly. If this commit reports failure, the window stays open.
        ok = Frm_principal->GravaBanco();
    });
    if (ok)
        close();
}

// The point-of-sale rows, receipts, items and headers are deleted before a single commit. A failed
// statement or commit ends in the catch block, which cancels the work and shows one general error
// message.
void TFrm_Limpeza::LimpaBoletoVenda()
{
    // processEvents is called between the deletes and would deliver the timeouts of these timers
    // in the middle of the work, so they stay stopped until the end.
    QTimer* timers[] = {Frm_principal->TimerGlobo, Frm_principal->TimerStatus, Frm_principal->Timer_Sis};
    for (QTimer* t : timers)
        t->stop();
    const QTime inicio = QTime::currentTime();
    Button1->show();
    try {
        for (const char* tabela : {"CABPDV", "MERCPDV", "PARCPDV"})
            limpezaExecuta(*Filtro, QStringLiteral("delete from ") + QString::fromLatin1(tabela) +
                                        QStringLiteral(" where DTVND between :DATA1 and :DATA2"));
        // A document whose note is in force stays whole, as the authority holds it.
        const QString emVigor = CondicaoNotaEmVigor(QStringLiteral("CABVENDAS"));
        // This tail completes an exists subquery: its last parenthesis closes the one opened by
        // each delete that uses it. The columns carry the table name because the outer table can
        // have columns of the same name.
        const QString daVenda = QStringLiteral(
            " and CABVENDAS.CDLOJA between :LOJA1 and :LOJA2 and CABVENDAS.DTVND between :DATA1 and :DATA2 and not ") + emVigor +
                                QStringLiteral(")");
        Label3->setText(QStringLiteral("Aguarde apagando recebimentos"));
        QCoreApplication::processEvents();
        limpezaExecuta(*Filtro, QStringLiteral("delete from PARCVENDAS where exists (select 1 from CABVENDAS where "
                                               "CABVENDAS.CDLOJA = PARCVENDAS.CDLOJA and CABVENDAS.NBOLETO = PARCVENDAS.NBOLETO") +
                                    daVenda);
        Label3->setText(QStringLiteral("Aguarde, apagando ítens"));
        QCoreApplication::processEvents();
        limpezaExecuta(*Filtro, QStringLiteral("delete from MERCVENDAS where exists (select 1 from CABVENDAS where ") +
                                    JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"),
                                                           QStringLiteral("CABVENDAS")) +
                                    daVenda);
        Label3->setText(QStringLiteral("Aguarde apagando vendas"));
        QCoreApplication::processEvents();
        // The headers go last: the two deletes above look them up, and would find nothing to
        // remove if the headers were already gone.
        limpezaExecuta(*Filtro, QStringLiteral("delete from CABVENDAS where CDLOJA between :LOJA1 and :LOJA2 "
                                               "and DTVND between :DATA1 and :DATA2 and not ") + emVigor);
        // Read after the deletions, in their transaction: exactly the documents left.
        const QString mantidas = limpezaVendasMantidas(*Filtro);
        ProgressBar1->setValue(1);
        Gauge1->setValue(1);
        // A commit that reports failure is turned into an exception so that it takes the same path
        // as a failed delete.
        if (!Frm_principal->GravaBanco())
            throw std::runtime_error("commit");
        // Only the time of day is kept, so a run across midnight gives a negative difference:
        // 23:59:50 to 00:00:10 is -86380, shown as 00:00:00. A run of 75 seconds shows 00:01:15.
        const int segundos = inicio.secsTo(QTime::currentTime());
        limpezaAviso(windowTitle() + QStringLiteral(", efetuada com sucesso em ") +
                     QTime(0, 0).addSecs(std::max(segundos, 0)).toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" hs"));
        if (!mantidas.isEmpty())
            limpezaAviso(mantidas);
    } catch (const std::exception&) {
        Frm_principal->CancelaEVoltaBanco();
        limpezaAviso(QStringLiteral("Ocorreu um erro na Exclusão."));
    }
    // Reached after success and after a handled error alike, so the timers do not stay stopped;
    // start() resumes each with its own interval.
    Button1->hide();
    for (QTimer* t : timers)
        t->start();
}

void TFrm_Limpeza::LimpaBoletoCompra()
{
    // The column names are qualified so that the same condition fits the count, the exists
    // subqueries and the final delete.
    const QString daCompra = QStringLiteral("CABCOMPRAS.CDLOJA between :LOJA1 and :LOJA2 and CABCOMPRAS.DTEMISSAO between :DATA1 and :DATA2");
    if (limpezaConta(*Filtro, QStringLiteral("select count(*) from CABCOMPRAS where ") + daCompra) == 0) {
        limpezaAviso(QStringLiteral("Não foram encontradas compras no período e nas Empresas digitadas."));
        return;
    }
    // Each purchase is its supplier, document number and store: another supplier's document of the
    // same number is another purchase.
    for (const char* tabela : {"PARCCOMPRAS", "MERCCOMPRAS"}) {
        const QString t = QString::fromLatin1(tabela);
        // A row without a store takes the store of the purchase it is compared with: against a
        // header of store 002, null becomes 002 and matches. A row of store 003 matches only a
        // header of store 003.
        limpezaExecuta(*Filtro, QStringLiteral("delete from ") + t + QStringLiteral(" where exists (select 1 from CABCOMPRAS where CABCOMPRAS.CDFRN = ") + t +
                                    QStringLiteral(".CDFRN and CABCOMPRAS.NDOCUM = ") + t + QStringLiteral(".NDOCUM and CABCOMPRAS.CDLOJA = coalesce(") + t +
                                    QStringLiteral(".CDLOJA, CABCOMPRAS.CDLOJA) and ") + daCompra + QStringLiteral(")"));
    }
    // The headers are removed after their instalments and items, which are found through them.
    limpezaExecuta(*Filtro, QStringLiteral("delete from CABCOMPRAS where ") + daCompra);
    if (Frm_principal->GravaBanco())
        limpezaAviso(windowTitle() + QStringLiteral(", efetuada com sucesso !"));
}

// Also returns false when the commit fails, in which case the success message is not shown here.
bool TFrm_Limpeza::LimpaBoletoTransferencia()
{
    // The cast drops the time of day, so a transfer of the 31st at 14:30 still falls in a period
    // ending on the 31st. Only the store of origin is tested: a transfer coming into the range
    // from a store outside it is left alone.
    const QString daTransferencia = QStringLiteral(
        "BOLTRN.LOJAORIG between :LOJA1 and :LOJA2 and cast(BOLTRN.DTDOCUM as date) between :DATA1 and :DATA2");
    if (limpezaConta(*Filtro, QStringLiteral("select count(*) from BOLTRN where ") + daTransferencia) == 0) {
        limpezaAviso(QStringLiteral("Não foram encontradas transferências no período e nas empresas digitadas."));
        return false;
    }
    // The items hold the document number as text, so the header's number is converted before
    // comparing: 125 becomes '125'.
    limpezaExecuta(*Filtro, QStringLiteral("delete from BOLTRN_ITENS where exists (select 1 from BOLTRN where "
                                           "cast(BOLTRN.NDOCUM as varchar(10)) = BOLTRN_ITENS.NDOCUM and ") +
                                daTransferencia + QStringLiteral(")"));
    limpezaExecuta(*Filtro, QStringLiteral("delete from BOLTRN where ") + daTransferencia);
    if (!Frm_principal->GravaBanco())
        return false;
    limpezaAviso(windowTitle() + QStringLiteral(", efetuada com sucesso !"));
    return true;
}

namespace {

using ExclusaoTitulosPeriodo = int (*)(Transaction&, const QString&, const QString&, const QDate&, const QDate&,
                                       const QString&, QList<TituloDescontado>*);

// Both titles' clean-ups: the question, the titles of the filter's stores and period of the
// situation chosen deleted, the commit, and the titles a return discounts (kept) named.
void limpezaTitulos(TFrm_Limpeza& janela, const QString& situacao, ExclusaoTitulosPeriodo exclui)
{
    // This question comes on top of the one asked by the save button; answering no leaves the
    // titles untouched.
    if (!AvisoUsuario(QStringLiteral("Todos os registros do período escolhido serão apagados. Confirma ?"), QStringLiteral("SN"),
                      QStringLiteral("P")))
        return;
    QList<TituloDescontado> mantidos;
    // The receivables and payables functions share one signature, so the caller chooses between
    // them by pointer. The titles they keep come back in mantidos, which is shown only after a
    // successful commit.
    exclui(DmQuiroval->IBTransactionQuiroval, janela.Filtro->LojaInicial(), janela.Filtro->LojaFinal(),
           janela.Filtro->DataInicial(), janela.Filtro->DataFinal(), situacao, &mantidos);
    if (!Frm_principal->GravaBanco())
        return;
    limpezaAviso(janela.windowTitle() + QStringLiteral(", efetuada com sucesso !"));
    if (!mantidos.isEmpty())
        limpezaAviso(MensagemTitulosMantidos(mantidos));
}

} // namespace

void TFrm_Limpeza::LimpaContasReceber()
{
    limpezaTitulos(*this, RgCrAReceber->isChecked() ? QStringLiteral("A") : RgCrRecebido->isChecked() ? QStringLiteral("R") : QString(),
                   &ExcluiTitulosPorPeriodo);
}

void TFrm_Limpeza::LimpaContasPagar()
{
    // The same scheme as for receivables, with P for paid titles, which is the initial choice.
    limpezaTitulos(*this, RgCpAPagar->isChecked() ? QStringLiteral("A") : RgCpPagos->isChecked() ? QStringLiteral("P") : QString(),
                   &ExcluiTitulosPagarPorPeriodo);
}

void TFrm_Limpeza::Fechamentodeturno()
{
    // Nothing is deleted here: the sales stay and get FECHAMENTO 'X'. Sales already marked are
    // written again with the same value, so repeating a period changes nothing further.
    limpezaExecuta(*Filtro, QStringLiteral("update CABVENDAS set FECHAMENTO = 'X' where CDLOJA between :LOJA1 and :LOJA2 "
                                           "and DTVND between :DATA1 and :DATA2"));
    if (Frm_principal->GravaBanco())
        limpezaAviso(windowTitle() + QStringLiteral(", efetuado com sucesso !"));
}
