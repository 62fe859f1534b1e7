/*
 * Computes a financial summary around a reference date and prints it on one landscape layout.
 * Calcula fills three in-memory tables: six rows of open titles and pending orders spread over
 * eight date columns, then the bank accounts and the cash accounts with their balances. It also
 * leaves the available total and the stock at cost in two members, which the summary band reads at
 * print time. ColunasDoResumo is the single source of the date ranges, shared by the SQL
 * conditions, their parameters and the column headings, so these stay in step. The layout is built
 * once, in the constructor, and a run changes just the tables, the totals and the label texts.
 */
#include "reports/Unt_RelResumo.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "db/BrLocale.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

TFrm_RelResumo* Frm_RelResumo = nullptr;

namespace Unt_RelResumo {

// A summary row: where its amounts come from (the row's filters ending in a where clause), the
// amount of each title or item, its date and the store column of the title or order header.
struct Fonte {
    // Printed as the row's name; SomaLinha stores it in the field Nome, which holds 50 characters.
    const char* nome;
    const char* origem;
    // The amount of a title; of an order item, its open quantity times `valor`, less `menos`.
    const char* quantidade;
    const char* valor;
    const char* menos;
    const char* data;
    // Used only when one store is chosen. For the orders it carries the alias of the header table,
    // as the items are joined in.
    const char* loja;
};

// An empty interest, fee, discount or served quantity counts as zero rather than dropping its
// title or item from the sums.
const Fonte kFontes[] = {
    {"Contas a receber", "CONTASARECEBER where SITUACAO = 'A' and coalesce(DUVIDOSO, '') <> 'S'", nullptr,
     "coalesce(VLTIT, 0) + coalesce(JUROS, 0) - coalesce(DESCONTO, 0) - coalesce(TAXAS, 0)", nullptr, "DTVNC", "CDLOJA"},
    {"A receber duvidosos ", "CONTASARECEBER where SITUACAO = 'A' and DUVIDOSO = 'S'", nullptr,
     "coalesce(VLTIT, 0) + coalesce(JUROS, 0) - coalesce(DESCONTO, 0) - coalesce(TAXAS, 0)", nullptr, "DTVNC", "CDLOJA"},
    {"Contas a pagar", "CONTASAPAGAR where SITUACAO = 'A' and coalesce(DUVIDOSO, '') <> 'S'", nullptr,
     "coalesce(VLTIT, 0) + coalesce(JUROS, 0) - coalesce(DESCONTO, 0) + coalesce(TAXAS, 0)", nullptr, "DTVENC", "CDLOJA"},
    {"A Pagar duvidosos ", "CONTASAPAGAR where SITUACAO = 'A' and DUVIDOSO = 'S'", nullptr,
     "coalesce(VLTIT, 0) + coalesce(JUROS, 0) - coalesce(DESCONTO, 0) + coalesce(TAXAS, 0)", nullptr, "DTVENC", "CDLOJA"},
    {"Pedido de clientes", "CABPEDVENDAS C join MERCPEDVENDAS M on M.NPEDIDO = C.NPEDIDO where C.SITUACAO = 'P'",
     "coalesce(M.QTPEDIDA, 0) - coalesce(M.QTATEND, 0)", "cast(coalesce(M.PRUNIT, 0) as numeric(18,4))",
     "cast(coalesce(M.DESCONTO, 0) as numeric(18,2))", "C.DTPEDIDO", "C.CDLOJA"},
    {"Pedido a fornecedor", "CABPEDFORN C join MERCPEDFORNEC M on M.NPEDIDO = C.NPEDIDO where C.SITUACAO = 'P'",
     "coalesce(M.QUANTPED, 0) - coalesce(M.QUANTATEND, 0)",
     "coalesce(M.PRUNIT, 0) - cast(coalesce(M.DESCONTO, 0) as numeric(18,4)) + coalesce(M.IPI, 0)", nullptr, "C.DTPEDIDO",
     "C.CDLOJA"},
};

// The amount summed per row: an order item's line to the cent, exactly, once.
QString ValorDaFonte(const Fonte& f)
{
    // A null quantidade marks a title, whose valor is already the whole amount. For items, menos
    // is taken once from the line, while a discount inside valor is multiplied by the quantity.
    // With 10 ordered, 4 served, price 2.50, discount 1.00 and no IPI, a client order gives 6 *
    // 2.50 - 1.00 = 14.00 and a supplier order 6 * 1.50 = 9.00.
    if (!f.quantidade)
        return QString::fromLatin1(f.valor);
    const QString linha = SqlProdutoRel(QString::fromLatin1(f.quantidade), QString::fromLatin1(f.valor));
    return f.menos ? QStringLiteral("%1 - %2").arg(linha, QString::fromLatin1(f.menos)) : linha;
}

QString Coluna(int i)
{
    // Columns are counted from 0 in the code and from 1 in the field names: index 0 is P1, index 7
    // is P8.
    return QStringLiteral("P%1").arg(i + 1);
}

// Layout of the rows: the name, the eight columns and the total.
constexpr double kLarguraNome = 190, kLarguraColuna = 92, kLarguraValor = 88;
// Column 2, the reference day, starts at 190 + 2 * 92 = 374. Index 8, one past the last column,
// gives 926, where the row total goes. A value is 88 wide, which leaves 4 between neighbours.
double XColuna(int i)
{
    return kLarguraNome + i * kLarguraColuna;
}

} // namespace Unt_RelResumo

std::array<ColunaResumo, kColunasResumo> ColunasDoResumo(const QDate& d)
{
    // Each range starts the day after the one before it ends, so a date falls in exactly one
    // column. For 30 June: up to 31 March, 1 April to 29 June, 30 June, 1 to 30 July, and so on.
    // No column has both ends null, and Calcula relies on that when it picks a condition.
    return {{{QDate(), d.addDays(-91)},
             {d.addDays(-90), d.addDays(-1)},
             {d, d},
             {d.addDays(1), d.addDays(30)},
             {d.addDays(31), d.addDays(60)},
             {d.addDays(61), d.addDays(90)},
             {d.addDays(91), d.addDays(120)},
             {d.addDays(121), QDate()}}};
}

TFrm_RelResumo::TFrm_RelResumo(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelResumo"));
    setWindowTitle(QStringLiteral("Resumo financeiro diário"));
    resize(665, 240);
    Panel1->setGeometry(0, 69, 665, 171);
    auto* referencia = new QGroupBox(QStringLiteral("Data de referência"), Panel1);
    referencia->setGeometry(4, 0, 300, 64);
    Data1 = NovaData("Data1", QString(), 4, 28);
    Data1->setGeometry(16, 28, 110, 21);
    RgEscolha = new TRadioGroup(QStringLiteral("Empresas"), {QStringLiteral("Atual"), QStringLiteral("Todas as empresas")},
                                 Panel1);
    RgEscolha->setObjectName(QStringLiteral("RgEscolha"));
    RgEscolha->setGeometry(312, 0, 344, 64);
    RgEscolha->EmColunas(2);
    // The position matters: TFrame11TbListarClick takes index 1 as every store and anything else
    // as the current one.
    RgEscolha->setItemIndex(0);
    NovoAviso(8, 80);
    LblAviso->setText(QStringLiteral("Aguarde, o relatório está sendo emitido ..."));

    // The fields are defined once, here, before CriaTabelas creates the data sets from them. The
    // constructor leaves the tables inactive.
    for (MemTable* t : {&DataSetContasEPedidos, &DataSetBancos, &DataSetCaixas})
        t->addFieldDef(QStringLiteral("Nome"), FieldType::String, 50);
    DataSetContasEPedidos.addFieldDef(QStringLiteral("item"), FieldType::Integer);
    for (int i = 0; i < kColunasResumo; ++i)
        DataSetContasEPedidos.addFieldDef(Unt_RelResumo::Coluna(i), FieldType::Decimal, 0, 2);
    for (MemTable* t : {&DataSetBancos, &DataSetCaixas})
        t->addFieldDef(QStringLiteral("P1"), FieldType::Decimal, 0, 2);
    // The bands keep references to the three tables, which are members of this form and live as
    // long as the report does.
    MontaRelatorio();
}

TFrm_RelResumo::~TFrm_RelResumo()
{
    if (Frm_RelResumo == this)
        Frm_RelResumo = nullptr;
}

void TFrm_RelResumo::FormShow()
{
    move(105, 113);
    // Each show goes back to today, whatever date was chosen before.
    Data1->setDate(QDate::currentDate());
    CriaTabelas();
    Data1->setFocus();
}

bool TFrm_RelResumo::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the date goes on to the store choice, which has no keys of the frame.
    if (watched == Data1 && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return TFiltroRelatorio::eventFilter(watched, event);
}

void TFrm_RelResumo::CriaTabelas()
{
    // Tables already active are left alone, so both FormShow and Calcula can call this, and
    // Calcula also works on a form that was not shown.
    for (MemTable* t : {&DataSetContasEPedidos, &DataSetBancos, &DataSetCaixas})
        if (!t->active())
            t->createDataSet();
    // Keeps the rows in the order of kFontes, whose position SomaLinha writes into item.
    DataSetContasEPedidos.setIndexFieldNames(QStringLiteral("item"));
}

void TFrm_RelResumo::SomaLinha(Query& q, int item, const QString& nome, const QString& sql, const QDate& referencia,
                               const QString& loja)
{
    // Runs one row's query and appends its result. The SQL must come from Calcula with the same
    // reference date and store, because the parameters set here have to match the names written
    // there.
    q.close();
    q.setSql(sql);
    const auto colunas = ColunasDoResumo(referencia);
    for (int i = 0; i < kColunasResumo; ++i) {
        // An open end has no parameter in the SQL: the first column uses just ATE1 and the last
        // just DE8, while the six between them use both.
        if (colunas[i].de.isValid())
            q.setParam(QStringLiteral("DE%1").arg(i + 1), colunas[i].de);
        if (colunas[i].ate.isValid())
            q.setParam(QStringLiteral("ATE%1").arg(i + 1), colunas[i].ate);
    }
    // Calcula writes :CdLoja into the SQL under this same condition.
    if (!loja.isEmpty())
        q.setParam(QStringLiteral("CdLoja"), loja);
    q.open();
    MemTable& t = DataSetContasEPedidos;
    t.append();
    t.fieldByName(QStringLiteral("item")).setValue(item);
    t.fieldByName(QStringLiteral("Nome")).setValue(nome);
    // The query's fields are read by position: field 0 goes to P1, field 7 to P8. The select list
    // therefore has to follow the column order.
    for (int i = 0; i < kColunasResumo; ++i)
        AcumulaRel(t.fieldByName(Unt_RelResumo::Coluna(i)), q.eof() ? ZeroRel() : ExatoRel(q.field(i)));
    t.post();
    q.close();
}

void TFrm_RelResumo::Contas(Query& q, const QString& tipo, MemTable& tabela, const QString& loja)
{
    q.close();
    // The store limits which accounts are listed, not which of their entries count in the balance.
    q.setSql(QStringLiteral("select CODCONTA, DESCRCONTA from CONTA where TIPO = :TIPO") +
             (loja.isEmpty() ? QString() : QStringLiteral(" and CDLOJA = :CdLoja")) + QStringLiteral(" order by CODCONTA"));
    q.setParam(QStringLiteral("TIPO"), tipo);
    if (!loja.isEmpty())
        q.setParam(QStringLiteral("CdLoja"), loja);
    q.open();
    for (; !q.eof(); q.next()) {
        // The balance takes every entry of the account, of any store and date.
        const Decimal saldo(SaldoConta(DmQuiroval->IBTransactionQuiroval, q.fieldByName(QStringLiteral("CODCONTA")).asInteger()).saldo,
                            2);
        tabela.append();
        tabela.fieldByName(QStringLiteral("Nome")).setValue(q.fieldByName(QStringLiteral("DESCRCONTA")).asString());
        AcumulaRel(tabela.fieldByName(QStringLiteral("P1")), saldo);
        tabela.post();
        // Both calls of this method, for banks and for cash, add to the same total, which Calcula
        // sets to zero beforehand. The same two-decimal value goes to the line and to the total,
        // so they agree.
        SomaRel(TotalDisponivel, saldo);
    }
    q.close();
}

// Does a whole run without printing: clears the last results, sums the six rows, sets the
// headings, then gets the stock and the accounts. One query object serves all steps in turn, so
// each step closes it before the next one sets its own SQL.
void TFrm_RelResumo::Calcula(const QDate& referencia, const QString& loja)
{
    CriaTabelas();
    // The rows below are appended, so those of the last run must go first.
    for (MemTable* t : {&DataSetContasEPedidos, &DataSetBancos, &DataSetCaixas})
        t->emptyTable();
    TotalDisponivel = ZeroRel();
    EstoqueAtual = ZeroRel();

    const auto colunas = ColunasDoResumo(referencia);
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    int item = 0;
    for (const Unt_RelResumo::Fonte& f : Unt_RelResumo::kFontes) {
        const QString valor = ValorDaFonte(f);
        const QString data = QString::fromLatin1(f.data);
        QStringList somas;
        // Builds one conditional sum per column, so a single select yields the eight amounts of
        // the row. For receivables, P1 tests DTVNC <= :ATE1, P2 tests DTVNC between :DE2 and
        // :ATE2, and P8 tests DTVNC >= :DE8. A title with no date meets none of these and is not
        // counted.
        for (int i = 0; i < kColunasResumo; ++i) {
            QString condicao;
            if (colunas[i].de.isValid() && colunas[i].ate.isValid())
                condicao = QStringLiteral("%1 between :DE%2 and :ATE%2").arg(data).arg(i + 1);
            else if (colunas[i].ate.isValid())
                condicao = QStringLiteral("%1 <= :ATE%2").arg(data).arg(i + 1);
            else
                condicao = QStringLiteral("%1 >= :DE%2").arg(data).arg(i + 1);
            // The case gives null outside its range, which sum ignores; when nothing falls in the
            // range the sum itself is null, and coalesce turns it into zero.
            somas << QStringLiteral("coalesce(sum(case when %1 then %2 end), 0)").arg(condicao, valor);
        }
        // The store condition is simply appended to the where clause in origem. That works because
        // the clauses there are joined by "and" alone; one with a top-level "or" would need
        // parentheses.
        const QString sql = QStringLiteral("select ") + somas.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
                            QString::fromLatin1(f.origem) +
                            (loja.isEmpty() ? QString() : QStringLiteral(" and %1 = :CdLoja").arg(QString::fromLatin1(f.loja)));
        // item counts from 1 in the order of kFontes.
        SomaLinha(q, ++item, QString::fromUtf8(f.nome), sql, referencia, loja);
    }
    // The day column is headed by its date; the others by their name over their first and last
    // day ("Futuro" alone).
    for (int i = 0; i < kColunasResumo; ++i) {
        const ColunaResumo& c = colunas[i];
        // For 30 June, P2 shows 1 April over 29 June. P1 has no first day, so its last day, 31
        // March, takes the upper label and the lower one stays empty. P3 and P8 show no dates
        // under their titles.
        const bool soTitulo = i == 2 || !c.ate.isValid();
        datasDe_[i]->setText(soTitulo ? QString() : br::date(c.de.isValid() ? c.de : c.ate));
        datasAte_[i]->setText(soTitulo || !c.de.isValid() ? QString() : br::date(c.ate));
        // Set to true as well as to false on each run, so a label follows its present text.
        datasDe_[i]->visible = !datasDe_[i]->text().isEmpty();
        datasAte_[i]->visible = !datasAte_[i]->text().isEmpty();
    }
    titulos_[2]->setText(br::date(referencia));

    // With every store the active products count, in every store; with the current one its
    // active stock rows.
    // Each stock row's cost to the cent, exactly, then their sum.
    const QString custo = SqlProdutoRel(QStringLiteral("L.SDATEST"), QStringLiteral("M.CUSTO"));
    q.setSql(loja.isEmpty() ? QStringLiteral("select coalesce(sum(%1), 0) from MERLOJ L"
                                             " join MERCAD M on M.CDMRC = L.CDMRC where M.STATUS = 'A'").arg(custo)
                            : QStringLiteral("select coalesce(sum(%1), 0) from MERLOJ L"
                                             " join MERCAD M on M.CDMRC = L.CDMRC where L.STATUS = 'A' and L.LOJA = :CdLoja").arg(custo));
    if (!loja.isEmpty())
        q.setParam(QStringLiteral("CdLoja"), loja);
    q.open();
    // Kept for the summary band, which reads this member when it prints.
    EstoqueAtual = q.eof() ? ZeroRel() : ExatoRel(q.field(0));
    q.close();

    Contas(q, QStringLiteral("Banco"), DataSetBancos, loja);
    Contas(q, QStringLiteral("Caixa"), DataSetCaixas, loja);
    // Filling leaves the tables on their last rows, so they are put back at the start for
    // printing.
    for (MemTable* t : {&DataSetContasEPedidos, &DataSetBancos, &DataSetCaixas})
        t->first();
}

void TFrm_RelResumo::TFrame11TbListarClick()
{
    protegido([&] {
        Aguarde aguarde(LblAviso);
        // An empty store text means every store, and Calcula then leaves the store conditions out
        // of its queries.
        Calcula(Data1->date(), RgEscolha->ItemIndex() == 1 ? QString() : LojaAtual());
        QrLblEmpresa->setText(EmpresaAtual());
        QrLblParametros->setText(QString());
        // Comes last because the bands read the tables and totals while printing. If Calcula
        // throws, no preview opens with half-filled tables.
        QrResumo.preview(this);
    });
}

void TFrm_RelResumo::MontaRelatorio()
{
    using namespace Unt_RelResumo;
    report::Report& r = QrResumo;
    r.documentTitle = QStringLiteral("Resumo financeiro diário");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Landscape;
    r.font.setPointSizeF(8);

    report::Band& cab = r.pageHeader(130);
    cab.name = QStringLiteral("Cabecalho");
    cab.addLabel(QStringLiteral("Data :"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    cab.addLabel(QStringLiteral("Hora: "), 0, 16);
    cab.addSystemData(report::SysKind::Time, 40, 16);
    cab.addLabel(QStringLiteral("Página :"), 940, 2);
    cab.addSystemData(report::SysKind::PageNumber, 990, 2);
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Resumo financeiro diário"), 0, 24).fullWidth().alignCenter().bold().fontSize(11);
    QrLblParametros = &cab.addLabel(QString(), 0, 44);
    QrLblParametros->fullWidth().alignCenter();
    cab.addHLine(0, 62);
    // The third title is empty because Calcula writes the reference date there on each run.
    static const char* const titulos[kColunasResumo] = {"+ 90 dias", "Até 90 dias ", "", "30 dias",
                                                        "60 dias",   "90 dias",      "120 dias", "Futuro"};
    // The labels are created empty and kept in the three arrays, through which Calcula sets their
    // text and visibility later.
    for (int i = 0; i < kColunasResumo; ++i) {
        titulos_[i] = &cab.addLabel(QString::fromUtf8(titulos[i]), XColuna(i), 68, kLarguraValor);
        titulos_[i]->alignRight().bold();
        datasDe_[i] = &cab.addLabel(QString(), XColuna(i), 84, kLarguraValor);
        datasDe_[i]->alignRight();
        datasAte_[i] = &cab.addLabel(QString(), XColuna(i), 98, kLarguraValor);
        datasAte_[i]->alignRight();
    }
    cab.addLabel(QStringLiteral("Total"), XColuna(kColunasResumo), 68, kLarguraValor + 10).alignRight().bold();
    cab.addHLine(0, 116);

    MemTable& contas = DataSetContasEPedidos;
    report::Band& linha = r.detail(contas, 16);
    linha.name = QStringLiteral("ContasEPedidos");
    linha.addField(QStringLiteral("Nome"), 0, 0, kLarguraNome - 4);
    // The expression runs for each printed row and reads the table's current record. The index is
    // captured by value, since the loop variable is gone by then.
    for (int i = 0; i < kColunasResumo; ++i)
        linha.addExpression([&contas, i] { return ValorRel(ExatoRel(contas.fieldByName(Coluna(i)))); }, XColuna(i), 0, kLarguraValor)
            .alignRight();
    // The row's total adds its columns as printed.
    linha.addExpression(
             [&contas] {
                 Decimal total = ZeroRel();
                 for (int i = 0; i < kColunasResumo; ++i)
                     SomaRel(total, ExatoRel(contas.fieldByName(Coluna(i))));
                 return ValorRel(total);
             },
             XColuna(kColunasResumo), 0, kLarguraValor + 10)
        .alignRight()
        .bold();

    // This footer closes the six rows and at the same time carries the headings of the bank list
    // that follows, so its place before that section matters.
    report::Band& rodContas = r.main().footer(44);
    rodContas.name = QStringLiteral("RodapeContas");
    rodContas.addHLine(0, 2);
    rodContas.addLabel(QStringLiteral("Disponibilidade"), 0, 8).bold().fontSize(10);
    rodContas.addLabel(QStringLiteral("Bancos"), 0, 26).bold();

    // Adds a section listing one account table. The expression refers to the table passed in, a
    // member of the form, so it stays valid after this helper returns. Balances print at
    // XColuna(2), under the reference day.
    const auto lista = [&r](MemTable& t, const char* nome) -> report::Section& {
        report::Section& s = r.addSection(t);
        report::Band& b = s.detail(16);
        b.name = QString::fromLatin1(nome);
        b.addField(QStringLiteral("Nome"), 20, 0, kLarguraNome + 100);
        b.addExpression([&t] { return ValorRel(ExatoRel(t.fieldByName(QStringLiteral("P1")))); }, XColuna(2), 0, kLarguraValor)
            .alignRight();
        return s;
    };
    report::Section& bancos = lista(DataSetBancos, "Bancos");
    // As above, the heading of the cash list is printed by the footer of the section before it.
    report::Band& rodBancos = bancos.footer(22);
    rodBancos.name = QStringLiteral("RodapeBancos");
    rodBancos.addLabel(QStringLiteral("Caixas"), 0, 6).bold();
    lista(DataSetCaixas, "Caixas");

    // These amounts are expressions rather than fixed texts: the layout is built before any run,
    // and they must show what the latest Calcula left in the members.
    report::Band& sumario = r.summary(44);
    sumario.addHLine(0, 2);
    sumario.addLabel(QStringLiteral("Total disponível"), 0, 8).bold();
    sumario.addExpression([this] { return ValorRel(TotalDisponivel); }, XColuna(2), 8, kLarguraValor).alignRight().bold();
    sumario.addLabel(QStringLiteral("Estoque atual (Custo R$)"), 0, 26).bold();
    sumario.addExpression([this] { return ValorRel(EstoqueAtual); }, XColuna(2), 26, kLarguraValor)
        .alignRight()
        .bold()
        .named(QStringLiteral("LblEstoqueAtual"));
}
