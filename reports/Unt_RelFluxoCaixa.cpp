/*
 * Builds a daily cash flow in the user's rows of DRETEMPORARIA and prints it by day and section
 * with a running balance. TFrame11TbListarClick clears the rows and calls Acumula, which writes
 * the opening rows (TABELA 'A'), then adds open titles and settlements as receipts ('E') and
 * expenses ('S') through SomaNaLinha. Qr_Fluxo reads them back by day, section and sequence, and
 * the bands made by MontaRelatorio keep totalSecao_ and saldo_ as they print. Sums are kept in
 * whole cents or exact decimals. The work rows are removed after the preview.
 */
#include "reports/Unt_RelFluxoCaixa.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/UntFrameRelatorios.h"
#include "core/UnitUtil.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposTitulo.h"
#include "db/BrLocale.h"
#include "reports/Dgr.h"
#include "reports/EnterVisualiza.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "reports/TabelasTrabalho.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVariant>

#include <cmath>

TFrm_RelFluxoCaixa* Frm_RelFluxoCaixa = nullptr;

namespace {

// Turns an amount into whole cents: 12.5 becomes 1250. A null counts as 0, and so does a value
// that cannot be rescaled to two places.
qint64 FluxoCentavos(const Field& f)
{
    if (f.isNull())
        return 0;
    const auto d = f.asDecimal().rescaled(2);
    return d ? d->units() : 0;
}

// The way back from FluxoCentavos: 1250 is bound as the decimal 12.50, without passing through a
// double.
QVariant FluxoValor(qint64 centavos)
{
    return QVariant::fromValue(Decimal(centavos, 2));
}

} // namespace

// DmQuiroval must exist, as the initializers use it unchecked. Linhas serves here only to look up
// sub-head descriptions, not to compute a statement. MontaRelatorio comes last because it needs
// Qr_Fluxo and creates the labels the run fills in.
TFrm_RelFluxoCaixa::TFrm_RelFluxoCaixa(QWidget* parent)
    : TFiltroRelatorio(parent),
      Linhas(std::make_unique<TCalculoDgr>(DmQuiroval->DbQuiroval, UsuarioTabelaTrabalho(), LojaAtual())),
      Qr_Fluxo(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelFluxoCaixa"));
    setWindowTitle(QStringLiteral("Fluxo de caixa"));
    resize(665, 260);
    Panel1->setGeometry(0, 69, 665, 191);
    auto* datas = new QGroupBox(QStringLiteral("Informe a data inicial e a final"), Panel1);
    datas->setGeometry(4, 0, 310, 84);
    MskMesAno1 = NovaData("MskMesAno1", QStringLiteral("Data inicial"), 12, 22);
    MskMesAno2 = NovaData("MskMesAno2", QStringLiteral("Data final"), 12, 50);
    new TEnterVisualiza(MskMesAno2, [this] { Visualiza(); });
    RgConsolida = new TRadioGroup(QStringLiteral("Relatório por"),
                                   {QStringLiteral("Empresa selecionada"), QStringLiteral("Todas as empresas")}, Panel1);
    RgConsolida->setObjectName(QStringLiteral("RgConsolida"));
    RgConsolida->setGeometry(322, 0, 334, 84);
    RgConsolida->EmColunas(2);
    // Starts on all companies; the queries carry no store condition unless the user picks the
    // other choice.
    RgConsolida->setItemIndex(1);
    LblStatus = new QLabel(QStringLiteral("AGUARDE: ELABORANDO O FLUXO DE CAIXA ........"), Panel1);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 96, 500, 20);
    LblStatus->hide();
    MontaRelatorio();
}

TFrm_RelFluxoCaixa::~TFrm_RelFluxoCaixa()
{
    // Leaves the global alone when it already points at another instance.
    if (Frm_RelFluxoCaixa == this)
        Frm_RelFluxoCaixa = nullptr;
}

void TFrm_RelFluxoCaixa::FormShow()
{
    move(105, 113);
    MskMesAno1->setDate(QDate::currentDate());
    MskMesAno2->setDate(QDate::currentDate());
    MskMesAno1->setFocus();
}

// The auxiliary tables are closed first, then the shared transaction is committed, and only then
// does the base handle the closing.
void TFrm_RelFluxoCaixa::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    GravaTransacao(DmQuiroval->IBTransactionQuiroval);
    TFiltroRelatorio::closeEvent(event);
}

bool TFrm_RelFluxoCaixa::TodasEmpresas() const
{
    return RgConsolida->ItemIndex() == 1;
}

// Gives either nothing or a condition with the parameter :LOJA. Whoever adds it must bind LOJA
// under the same test of TodasEmpresas, or the statement and its parameters no longer match.
QString TFrm_RelFluxoCaixa::CondicaoLoja(const QString& coluna) const
{
    return TodasEmpresas() ? QString() : QStringLiteral(" and %1 = :LOJA").arg(coluna);
}

// One more than the user's highest number, so rows are numbered in the order they are inserted. It
// reads in the same transaction as the inserts and therefore counts rows not yet committed; it has
// to be asked again for each new row.
int TFrm_RelFluxoCaixa::ProximaSequencia()
{
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    q.setSql(QStringLiteral("select max(SEQUENCIA) as ULTIMA from DRETEMPORARIA where USUARIO = :USUARIO"));
    q.setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
    q.open();
    return q.fieldByName(QStringLiteral("ULTIMA")).asInteger() + 1;
}

// Writes one opening row. Its date is DataSaldoInicial, by which the report tells the opening from
// real days, and DESCSUB holds the account code, by which Acumula finds the row again to take the
// debits off. The closing SALDO INICIAL row passes an empty code.
void TFrm_RelFluxoCaixa::InsereAbertura(const QString& descricao, const QString& conta, qint64 centavos)
{
    const int sequencia = ProximaSequencia();
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    q.setSql(QStringLiteral(
        "insert into DRETEMPORARIA (USUARIO, CDLOJA, CABECALHO, DESCCAB, SUBCABECALHO, DESCSUB, CONTA, DESCCONTA,"
        " SUBCONTA, TIPO, CDPLAN, SOMATORIO, VALOR, DATA, SEQUENCIA, TABELA)"
        " values (:USUARIO, :CDLOJA, '00', :DESCCAB, '', :DESCSUB, '', '', ' ', '0', '00', 'S', :VALOR, :DATA,"
        " :SEQUENCIA, 'A')"));
    q.setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
    q.setParam(QStringLiteral("CDLOJA"), LojaAtual());
    q.setParam(QStringLiteral("DESCCAB"), descricao);
    q.setParam(QStringLiteral("DESCSUB"), conta);
    q.setParam(QStringLiteral("VALOR"), FluxoValor(centavos));
    q.setParam(QStringLiteral("DATA"), DataSaldoInicial());
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.execSql();
}

// Adds the titles still open in the period to a section, one call for each table, as the name of
// the due date column differs. Settled ones are left out by SITUACAO ('P' for payables, 'R' for
// receivables) because SomaBaixas counts their bank entries; a null SITUACAO counts as open.
void TFrm_RelFluxoCaixa::SomaTitulos(const QString& tabela, const QString& vencimento, const QString& secao)
{
    // Cheques fall due when they clear: the clearing days of their kind after the due day.
    const ParametrosLoja parametros = ParametrosDaLojaAtual();
    const QString chequeVista = parametros.chequeVista.trimmed();
    const QString chequePre = parametros.chequePre.trimmed();
    const bool pagar = secao == QLatin1String("S");
    // A payable's fees are paid on top of it, a receivable's are kept back from it.
    Query t(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // For a title of 100 with discount 10, interest 5 and fees 2, a payable comes to 97 and a
    // receivable to 93. The plan code is taken from PLANODECONTAS and not from the title, so a
    // title whose code has no plan there joins the ones without a code.
    t.setSql(QStringLiteral("select P.CDPLAN, T.%1 as VENCIMENTO, T.CDMPG, T.TIPOCHEQUE,"
                            " coalesce(T.VLTIT, 0) - coalesce(T.DESCONTO, 0) + coalesce(T.JUROS, 0) %4 coalesce(T.TAXAS, 0)"
                            " as VALOR, P.DESCRPLAN, P.CABECALHO as NIVEL, P.SOMATORIO"
                            " from %2 T left join PLANODECONTAS P on P.CDPLAN = T.CDPLAN"
                            " where T.%1 between :INICIO and :FIM and coalesce(T.SITUACAO, 'A') <> :QUITADO%3"
                            " order by P.CDPLAN nulls first, T.%1, T.SEQUENCIA")
                 .arg(vencimento, tabela, CondicaoLoja(QStringLiteral("T.CDLOJA")), pagar ? QStringLiteral("+") : QStringLiteral("-")));
    t.setParam(QStringLiteral("INICIO"), MskMesAno1->date());
    t.setParam(QStringLiteral("FIM"), MskMesAno2->date());
    t.setParam(QStringLiteral("QUITADO"), pagar ? QStringLiteral("P") : QStringLiteral("R"));
    if (!TodasEmpresas())
        t.setParam(QStringLiteral("LOJA"), LojaAtual());
    t.open();
    for (; !t.eof(); t.next()) {
        LinhaFluxo l;
        l.dia = t.fieldByName(QStringLiteral("VENCIMENTO")).asDate();
        const QString meio = t.fieldByName(QStringLiteral("CDMPG")).asString().trimmed();
        // The test for an empty payment method matters: a store with no cheque code set up would
        // otherwise match each title without a method. The period was tested on the due day, so
        // the clearing days can carry a line past the final date.
        if (!meio.isEmpty() && (meio == chequeVista || meio == chequePre) && Frm_principal)
            l.dia = l.dia.addDays(Frm_principal->VeCompensacao(t.fieldByName(QStringLiteral("TIPOCHEQUE")).asString()));
        // Trimmed because the code is both compared as a key and cut into two-digit parts in
        // SomaNaLinha.
        l.plano = t.fieldByName(QStringLiteral("CDPLAN")).asString().trimmed();
        l.descricao = t.fieldByName(QStringLiteral("DESCRPLAN")).asString();
        l.nivel = t.fieldByName(QStringLiteral("NIVEL")).asString();
        l.somatorio = t.fieldByName(QStringLiteral("SOMATORIO")).asString();
        l.centavos = FluxoCentavos(t.fieldByName(QStringLiteral("VALOR")));
        SomaNaLinha(secao, l);
    }
}

// Adds the entries that titles left in the cash and bank accounts, told by VEIO. For expenses a
// debit counts as positive and a credit as negative, for receipts the other way round: a payment
// of 100 with 30 reversed leaves 70 in expenses.
void TFrm_RelFluxoCaixa::SomaBaixas(const QString& veio, const QString& secao)
{
    // What moved the account the title's way counts; a reversing entry takes it back.
    Query m(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // The inner join with CONTA is what restricts the entries to accounts of type Caixa or Banco;
    // the left join keeps entries that have no plan.
    m.setSql(QStringLiteral("select P.CDPLAN, M.DATA, case when M.DC = :DC then M.VALOR else -M.VALOR end as VALOR,"
                            " P.DESCRPLAN, P.CABECALHO as NIVEL, P.SOMATORIO"
                            " from MOVCCORRENTE M join CONTA C on C.CODCONTA = M.CDCC"
                            " left join PLANODECONTAS P on P.CDPLAN = M.CDPLAN"
                            " where M.VEIO = :VEIO and M.DATA between :INICIO and :FIM and C.TIPO in ('Caixa', 'Banco')%1"
                            " order by P.CDPLAN nulls first, M.DATA, M.CODMOV")
                 .arg(CondicaoLoja(QStringLiteral("M.LOJA"))));
    m.setParam(QStringLiteral("DC"), secao == QLatin1String("S") ? QStringLiteral("D") : QStringLiteral("C"));
    m.setParam(QStringLiteral("VEIO"), veio);
    m.setParam(QStringLiteral("INICIO"), MskMesAno1->date());
    m.setParam(QStringLiteral("FIM"), MskMesAno2->date());
    // Bound only when CondicaoLoja has put :LOJA into the statement.
    if (!TodasEmpresas())
        m.setParam(QStringLiteral("LOJA"), LojaAtual());
    m.open();
    for (; !m.eof(); m.next()) {
        LinhaFluxo l;
        l.dia = m.fieldByName(QStringLiteral("DATA")).asDate();
        l.plano = m.fieldByName(QStringLiteral("CDPLAN")).asString().trimmed();
        l.descricao = m.fieldByName(QStringLiteral("DESCRPLAN")).asString();
        l.nivel = m.fieldByName(QStringLiteral("NIVEL")).asString();
        l.somatorio = m.fieldByName(QStringLiteral("SOMATORIO")).asString();
        l.centavos = FluxoCentavos(m.fieldByName(QStringLiteral("VALOR")));
        SomaNaLinha(secao, l);
    }
}

// Keeps one row per user, section, plan and day. It tries to add to an existing row and inserts
// one only when none was touched, so two titles of 100 and 50 on the same plan and day end as a
// single 150. The store is not part of the key: with all companies chosen, their amounts share the
// row.
void TFrm_RelFluxoCaixa::SomaNaLinha(const QString& secao, const LinhaFluxo& l)
{
    Query soma(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    soma.setSql(QStringLiteral("update DRETEMPORARIA set VALOR = VALOR + :VALOR where USUARIO = :USUARIO"
                               " and TABELA = :TABELA and CDPLAN = :CDPLAN and DATA = :DATA"));
    soma.setParam(QStringLiteral("VALOR"), FluxoValor(l.centavos));
    soma.setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
    soma.setParam(QStringLiteral("TABELA"), secao);
    soma.setParam(QStringLiteral("CDPLAN"), l.plano);
    soma.setParam(QStringLiteral("DATA"), l.dia);
    soma.execSql();
    // A count above zero means the amount is already in; going on would insert it a second time.
    if (soma.rowsAffected() > 0)
        return;
    Query nova(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    nova.setSql(QStringLiteral(
        "insert into DRETEMPORARIA (USUARIO, CDLOJA, CABECALHO, DESCCAB, SUBCABECALHO, DESCSUB, CONTA, DESCCONTA,"
        " SUBCONTA, TIPO, CDPLAN, SOMATORIO, VALOR, DATA, SEQUENCIA, TABELA)"
        " values (:USUARIO, :CDLOJA, :CABECALHO, :DESCCAB, :SUBCABECALHO, :DESCSUB, :CONTA, :DESCCAB, ' ', :TIPO,"
        " :CDPLAN, :SOMATORIO, :VALOR, :DATA, :SEQUENCIA, :TABELA)"));
    nova.setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
    nova.setParam(QStringLiteral("CDLOJA"), LojaAtual());
    // A plan code is cut in pairs: 010203 gives head 01, sub-head 02 and account 03. A shorter
    // code leaves the missing parts empty.
    nova.setParam(QStringLiteral("CABECALHO"), l.plano.left(2));
    // Bound once but used twice in the statement, for DESCCAB and DESCCONTA alike; the report
    // prints DESCCAB.
    nova.setParam(QStringLiteral("DESCCAB"), l.descricao);
    nova.setParam(QStringLiteral("SUBCABECALHO"), l.plano.mid(2, 2));
    // No lookup is made without a plan code. A null answer is stored as a database null, which an
    // empty text would not be.
    const QString sub = l.plano.isEmpty() ? QString() : Linhas->BuscaSubCabecalho(l.plano);
    nova.setParam(QStringLiteral("DESCSUB"), sub.isNull() ? QVariant() : QVariant(sub));
    nova.setParam(QStringLiteral("CONTA"), l.plano.mid(4, 2));
    nova.setParam(QStringLiteral("TIPO"), l.nivel);
    nova.setParam(QStringLiteral("CDPLAN"), l.plano);
    nova.setParam(QStringLiteral("SOMATORIO"), l.somatorio);
    nova.setParam(QStringLiteral("VALOR"), FluxoValor(l.centavos));
    nova.setParam(QStringLiteral("DATA"), l.dia);
    // Numbers the row by its first arrival; later amounts added to it do not move it within its
    // section.
    nova.setParam(QStringLiteral("SEQUENCIA"), ProximaSequencia());
    nova.setParam(QStringLiteral("TABELA"), secao);
    nova.execSql();
}

// Fills the work table in a fixed order: opening rows by account, the opening total, receipts,
// expenses, a commit, and then the removal of zero rows with a second commit. It expects the
// user's rows to be cleared beforehand, since it adds to whatever it finds. False means a commit
// failed and nothing should be previewed.
bool TFrm_RelFluxoCaixa::Acumula()
{
    const QDate inicio = MskMesAno1->date();
    // Binds the two parameters these opening queries share and opens them. A statement passed here
    // must contain :INICIO, and :LOJA exactly when a single store is chosen.
    const auto prepara = [&](Query& q, const QString& sql) {
        q.setSql(sql);
        q.setParam(QStringLiteral("INICIO"), inicio);
        if (!TodasEmpresas())
            q.setParam(QStringLiteral("LOJA"), LojaAtual());
        q.open();
    };
    // Credits less debits dated before the first day, so entries of that day itself belong to the
    // flow and not to the opening.
    qint64 saldo = 0;
    {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // The bank and cash accounts, the same ones whose opening rows are listed.
        prepara(q, QStringLiteral("select sum(case when M.DC = 'C' then M.VALOR else 0 end)"
                                  " - sum(case when M.DC = 'D' then M.VALOR else 0 end) as SALDO"
                                  " from MOVCCORRENTE M join CONTA C on C.CODCONTA = M.CDCC"
                                  " where M.DATA < :INICIO and C.TIPO in ('Caixa', 'Banco')")
                       + CondicaoLoja(QStringLiteral("M.LOJA")));
        saldo = FluxoCentavos(q.fieldByName(QStringLiteral("SALDO")));
    }
    // With a net of 0 the account rows are skipped. The SALDO INICIAL row written below is then 0
    // too and goes with the zero rows, which leaves the running balance at the zero it is given
    // before printing.
    if (saldo != 0) {
        // Credits first, account by account; an account with debits only comes after them.
        const QString porConta = QStringLiteral(
            "select M.CDCC, C.DESCRCONTA, sum(M.VALOR) as SOMA from MOVCCORRENTE M"
            " join CONTA C on C.CODCONTA = M.CDCC where M.DC = '%1' and M.DATA < :INICIO"
            " and C.TIPO in ('Caixa', 'Banco')%2 group by M.CDCC, C.DESCRCONTA order by M.CDCC");
        Query creditos(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        prepara(creditos, porConta.arg(QStringLiteral("C"), CondicaoLoja(QStringLiteral("M.LOJA"))));
        // Gives each account with credits its opening row, which the debits below look for.
        for (; !creditos.eof(); creditos.next())
            InsereAbertura(creditos.fieldByName(QStringLiteral("DESCRCONTA")).asString(),
                           creditos.fieldByName(QStringLiteral("CDCC")).asString(),
                           FluxoCentavos(creditos.fieldByName(QStringLiteral("SOMA"))));
        Query debitos(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        prepara(debitos, porConta.arg(QStringLiteral("D"), CondicaoLoja(QStringLiteral("M.LOJA"))));
        Query subtrai(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // One statement serves all the accounts, with its parameters set anew in the loop. It
        // finds the row by the code InsereAbertura stored in DESCSUB.
        subtrai.setSql(QStringLiteral("update DRETEMPORARIA set VALOR = VALOR - :VALOR where USUARIO = :USUARIO"
                                      " and TABELA = 'A' and DESCSUB = :CONTA"));
        for (; !debitos.eof(); debitos.next()) {
            const QString conta = debitos.fieldByName(QStringLiteral("CDCC")).asString();
            const qint64 valor = FluxoCentavos(debitos.fieldByName(QStringLiteral("SOMA")));
            subtrai.setParam(QStringLiteral("VALOR"), FluxoValor(valor));
            subtrai.setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
            subtrai.setParam(QStringLiteral("CONTA"), conta);
            subtrai.execSql();
            // No row was touched, so the account had no credits and gets a row with its debits as
            // a negative. Credits of 500 and debits of 200 end as 300; an account with debits of
            // 80 alone ends as -80.
            if (subtrai.rowsAffected() == 0)
                InsereAbertura(debitos.fieldByName(QStringLiteral("DESCRCONTA")).asString(), conta, -valor);
        }
    }
    // Must be the last opening row. Its higher sequence sorts it to the end of the opening day,
    // where the day's footer takes its VALOR as the start of the running balance.
    InsereAbertura(QStringLiteral("SALDO INICIAL"), QString(), saldo);

    // The settlements follow the open titles of the same section, so a plan and day found in both
    // end up in one row.
    SomaTitulos(QStringLiteral("CONTASARECEBER"), QStringLiteral("DTVNC"), QStringLiteral("E"));
    SomaBaixas(QStringLiteral("R"), QStringLiteral("E"));
    SomaTitulos(QStringLiteral("CONTASAPAGAR"), QStringLiteral("DTVENC"), QStringLiteral("S"));
    SomaBaixas(QStringLiteral("P"), QStringLiteral("S"));
    if (!GravaTransacao(DmQuiroval->IBTransactionQuiroval))
        return false;
    {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // Done only after all the sums: a row can stand at 0 for a while and still receive
        // amounts, and an account whose credits and debits cancel out needs no line.
        q.setSql(QStringLiteral("delete from DRETEMPORARIA where USUARIO = :USUARIO and VALOR = 0"));
        q.setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
        q.execSql();
    }
    if (!GravaTransacao(DmQuiroval->IBTransactionQuiroval))
        return false;
    QrLblPeriodo->setText(br::date(inicio) + QStringLiteral(" até ") + br::date(MskMesAno2->date()));
    return true;
}

void TFrm_RelFluxoCaixa::TFrame11TbListarClick()
{
    // Moving the focus through both edits makes the one being typed in lose it, so that Qt takes
    // over the typed text before date() is read.
    MskMesAno2->setFocus();
    MskMesAno1->setFocus();
    QrLblEmpresa->setText(EmpresaAtual());
    protegido([&] {
        {
            Query plano(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            // One row is enough to know that a plan for the reports exists; without it the run
            // ends before the status label appears.
            plano.setSql(QStringLiteral("select first 1 CDPLAN from PLANODECONTAS where RELATORIO in ('1', '2')"));
            plano.open();
            if (plano.eof()) {
                AvisoUsuario(QStringLiteral("A tabela de plano de contas está vazia."), QStringLiteral("OK"), QStringLiteral("I"));
                return;
            }
        }
        LblStatus->show();
        // Paints the label before the long work begins. User input is kept out so that the button
        // cannot start a second run meanwhile.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Acumula runs only if the clearing succeeded, as it would otherwise add to the rows of an
        // earlier run.
        const bool feito = LimpaTabelaTrabalho(TabelaTrabalho::Dre) && Acumula();
        if (feito) {
            Qr_Fluxo->close();
            // The order carries the report: the days outside, the sections inside and the sequence
            // last. The section letters sort A, E, S, which puts the opening first and receipts
            // before expenses. SEQUENCIA also keeps the opening total at the end of its day.
            Qr_Fluxo->setSql(QStringLiteral("select * from DRETEMPORARIA where USUARIO = :USUARIO"
                                            " and (VALOR <> 0 or VALOR2 <> 0) order by DATA, TABELA, SEQUENCIA"));
            Qr_Fluxo->setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
            Qr_Fluxo->open();
            if (Qr_Fluxo->isEmpty())
                AvisoUsuario(QStringLiteral("Não foram encontrados registros."), QStringLiteral("OK"), QStringLiteral("I"));
            else
                QckFluxo.preview(this);
            // Closed before the rows it was reading are cleared.
            Qr_Fluxo->close();
        }
        LblStatus->hide();
        // The rows served this preview only.
        LimpaTabelaTrabalho(TabelaTrabalho::Dre);
    });
    // Repeated outside protegido because an error inside skips the lines after it and would leave
    // the label showing.
    LblStatus->hide();
}

// Called once, by the constructor. The lambdas refer to the Query behind Qr_Fluxo and to the
// form's two running figures, so the Query is reopened at each run and not replaced.
void TFrm_RelFluxoCaixa::MontaRelatorio()
{
    report::Report& r = QckFluxo;
    r.documentTitle = QStringLiteral("Fluxo de Caixa");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Portrait;
    // The running figures start again at every printing.
    r.beforePrint = [this](report::Report&, bool&) { totalSecao_ = saldo_ = ZeroRel(); };
    r.afterPrint = [this](report::Report&) { totalSecao_ = saldo_ = ZeroRel(); };
    Query& q = *Qr_Fluxo;
    const auto tabela = [&q] { return q.fieldByName(QStringLiteral("TABELA")).asString().trimmed(); };
    // The amounts exactly, the section totals and the running balance the sums of the printed lines.
    const auto valor = [&q] {
        const Field& v = q.fieldByName(QStringLiteral("VALOR"));
        return v.isNull() ? ZeroRel() : ExatoRel(v);
    };
    // Recognises the opening rows by the date InsereAbertura gave them; the two places have to use
    // the same one.
    const auto abertura = [&q] { return q.fieldByName(QStringLiteral("DATA")).asDate() == DataSaldoInicial(); };
    constexpr double xValor = 560, lValor = 140;

    report::Band& cab = r.pageHeader(96);
    cab.name = QStringLiteral("Cabecalho");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Fluxo de Caixa"), 0, 28).fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Página :"), 600, 4);
    cab.addSystemData(report::SysKind::PageNumber, 680, 4);
    cab.addLabel(QStringLiteral("Data "), 0, 4);
    cab.addSystemData(report::SysKind::Date, 40, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 20);
    cab.addSystemData(report::SysKind::Time, 40, 20);
    QrLblPeriodo = &cab.addLabel(QString(), 0, 50);
    QrLblPeriodo->fullWidth().alignCenter();
    cab.addLabel(QStringLiteral("Dia"), 0, 76).bold();
    cab.addLabel(QStringLiteral("Valor"), 300, 76).bold();
    cab.addLabel(QStringLiteral("R$"), xValor, 76, lValor).alignRight().bold();
    cab.addHLine(0, 94);

    // The outer group; the section group added after it nests inside, in step with the sort of
    // Qr_Fluxo.
    auto& dia = r.addGroup(QStringLiteral("DATA"));
    report::Band& cabDia = dia.header(18);
    cabDia.name = QStringLiteral("GrupoDia");
    cabDia.addField(QStringLiteral("DATA"), 0, 2).format(QStringLiteral("dd/mm/yyyy")).bold();
    // The opening date only marks the rows and is no day of the flow, so its heading is not
    // printed.
    cabDia.beforePrint = [abertura](report::Band&, bool& imprime) { imprime = !abertura(); };

    auto& secao = r.addGroup(QStringLiteral("TABELA"));
    report::Band& cabSecao = secao.header(16);
    cabSecao.name = QStringLiteral("GrupoSecao");
    auto* nomeSecao = &cabSecao.addLabel(QString(), 20, 1);
    nomeSecao->bold();
    // The opening rows form a section too but get no heading; only receipts and expenses do.
    cabSecao.beforePrint = [tabela, nomeSecao](report::Band&, bool& imprime) {
        const QString t = tabela();
        imprime = t == u"E" || t == u"S";
        nomeSecao->setText(t == u"E" ? QStringLiteral("RECEITAS") : QStringLiteral("DESPESAS"));
    };

    report::Band& det = r.detail(q, 15);
    det.name = QStringLiteral("Detalhe");
    auto& descricao = det.addField(QStringLiteral("DESCCAB"), 40, 0, 500);
    auto& quantia = det.addExpression([valor] { return ValorRel(valor()); }, xValor, 0, lValor);
    quantia.alignRight();
    // Formats the line and adds it to the running figures. Opening rows add nothing here, as the
    // footer of their day sets the balance. Receipts of 300 and then expenses of 120 leave
    // totalSecao_ at -120 in the expenses section and saldo_ 180 higher than it was.
    det.beforePrint = [this, tabela, valor, &descricao, &quantia](report::Band&, bool&) {
        const QString t = tabela();
        const bool aberturaLinha = t == u"A";
        // The same two items print all the lines, so the style is set both ways; otherwise the
        // lines after the opening would stay bold and italic. The casts give the list one common
        // type.
        for (report::TextItem* i : {static_cast<report::TextItem*>(&descricao), static_cast<report::TextItem*>(&quantia)}) {
            i->bold(aberturaLinha);
            i->italic(aberturaLinha);
        }
        if (t == u"E") {
            SomaRel(totalSecao_, valor());
            SomaRel(saldo_, valor());
        } else if (t == u"S") {
            totalSecao_ = MenosRel(totalSecao_, valor());
            saldo_ = MenosRel(saldo_, valor());
        }
    };

    report::Band& rodSecao = secao.footer(18);
    rodSecao.name = QStringLiteral("RodapeSecao");
    rodSecao.addLabel(QStringLiteral("TOTAL"), 300, 2).bold();
    // The expenses section sums below zero; its total prints without the sign, since the heading
    // already tells the direction.
    rodSecao.addExpression([this] { return ValorRel(Decimal(totalSecao_.units() < 0 ? -totalSecao_.units() : totalSecao_.units(), totalSecao_.scale())); }, xValor, 2, lValor).alignRight().bold();
    rodSecao.beforePrint = [tabela](report::Band&, bool& imprime) { imprime = tabela() != u"A"; };
    // Starts the next section at zero. The running balance is left alone here, as it goes on
    // across sections and days.
    rodSecao.afterPrint = [this](report::Band&, bool) { totalSecao_ = ZeroRel(); };

    report::Band& rodDia = dia.footer(20);
    rodDia.name = QStringLiteral("RodapeDia");
    rodDia.frame.top = true;
    rodDia.addLabel(QStringLiteral("Saldo acumulado"), 300, 3).bold();
    // Shows the balance after the day's last section and carries it into the next day: an opening
    // of 1000.00 and a first day of 180.00 print 1180.00, from which the second day goes on.
    rodDia.addExpression([this] { return ValorRel(saldo_); }, xValor, 3, lValor).alignRight().bold().named(QStringLiteral("LblSaldoAcumulado"));
    // The opening day's footer is not printed: the running balance starts from the opening total,
    // the last row of that day.
    rodDia.beforePrint = [this, abertura, valor](report::Band&, bool& imprime) {
        // Replaces the balance instead of adding to it, because the SALDO INICIAL row already
        // holds the net of the account rows printed above it.
        if (abertura()) {
            saldo_ = valor();
            imprime = false;
        }
    };
}
