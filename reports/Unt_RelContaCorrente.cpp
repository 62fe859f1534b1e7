/*
 * Prints the statement of one current account of the store for a period, with an optional range of
 * chart of accounts codes. The list button checks the account, builds the SQL and gives it to
 * ListaRelatorio; the bands do the arithmetic while they print. The account's header loads the
 * opening balance into saldo_, the entries move it, and the footer shows where it ended. The same
 * entries fill ClientDataSet, one row per chart code, which the second section prints.
 * LimpaFiguras clears these shared figures and has to run before a layout starts.
 */
#include "reports/Unt_RelContaCorrente.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelContaCorrente* Frm_RelContaCorrente = nullptr;

namespace {

QString ValorExtratoRel(const Decimal& valor)
{
    return ValorRel(valor);
}

// An entry's value with its sign: a debit takes away.
Decimal ComSinalExtrato(const Decimal& valor, bool debito)
{
    // The sign goes on the units and the scale stays: 12.50, held as 1250 with scale 2, becomes
    // -1250 with scale 2, which is -12.50.
    return debito ? Decimal(-valor.units(), valor.scale()) : valor;
}

// Only an upper-case D, spaces around it ignored, makes a debit; whatever else the column holds,
// blank included, counts as a credit.
bool DebitoExtrato(const QString& dc)
{
    return dc.trimmed() == QLatin1String("D");
}

} // namespace

TFrm_RelContaCorrente::TFrm_RelContaCorrente(QWidget* parent)
    : TFiltroRelatorio(parent), IBQryRelatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelContaCorrente"));
    setWindowTitle(QStringLiteral("Extrato de conta corrente"));
    resize(665, 260);
    Panel1->setGeometry(0, 69, 665, 191);

    Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data inicial"), 8, 8);
    Dtp_Data2 = NovaData("Dtp_Data2", QStringLiteral("Data final"), 8, 34);
    // In the order of the check on leaving an edit.
    Edt_PlanoDeContasIni = NovoCodigo(TipoCodigoRel::PlanoContas, "Edt_PlanoDeContasIni", QStringLiteral("Plano de contas inicial"), 8,
                                      60, 100, 0, "BtnPlanoIni", "LblPlanoIni");
    Edt_PlanoDeContasFim = NovoCodigo(TipoCodigoRel::PlanoContas, "Edt_PlanoDeContasFim", QStringLiteral("Plano de contas final"), 8, 86,
                                      100, 0, "BtnPlanoFim", "LblPlanoFim");
    for (QLineEdit* e : {Edt_PlanoDeContasIni, Edt_PlanoDeContasFim})
        e->setInputMask(QStringLiteral("99.99.99.9999; "));
    // The account is not made with NovoCodigo like the chart codes: its button, F2 action and
    // filter are put together here, and it has to be added to conferidos_ by hand to be checked
    // like the others.
    Edt_conta1 = NovoEdit("Edt_conta1", QStringLiteral("Conta corrente"), 8, 112, 80, kDigitosCodigoNumerado);
    AceitaSoNumeros(Edt_conta1, true);
    LblConta = NovoRotulo("LblConta", Edt_conta1);
    auto* botao = new QPushButton(QStringLiteral("..."), Panel1);
    botao->setObjectName(QStringLiteral("BtnConta"));
    botao->setAutoDefault(false);
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setGeometry(Edt_conta1->x() + Edt_conta1->width() + 2, Edt_conta1->y(), 24, 21);
    connect(botao, &QPushButton::clicked, this, [this] { AbreBuscaConta(); });
    auto* tabela = new QAction(QStringLiteral("Tabela de Locais F2"), Edt_conta1);
    tabela->setShortcut(Qt::Key_F2);
    // The widget context limits this F2 to the moments when the account edit has the focus, so the
    // key stays free for the other edits.
    tabela->setShortcutContext(Qt::WidgetShortcut);
    connect(tabela, &QAction::triggered, this, [this] { AbreBuscaConta(); });
    Edt_conta1->addAction(tabela);
    Edt_conta1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // An account of any store names itself; one that names nothing beeps and keeps its label.
    FiltroCodigoRel conta{Edt_conta1, botao, LblConta, QStringLiteral("DESCRCONTA"), QStringLiteral("CODCONTA"), QStringLiteral("CONTA"),
                          true, QStringLiteral("Conta não Cadastrada"), true};
    conta.caixaSimples = conta.mantemRotulo = true;
    AdicionaFiltro(conta);
    conferidos_.append(Edt_conta1);
    LblPlanoIni = RotuloDe(Edt_PlanoDeContasIni);
    LblPlanoFim = RotuloDe(Edt_PlanoDeContasFim);

    RgImprime = new TRadioGroup(QStringLiteral("Imprime total por plano de contas ao final do relatório ?"),
                                 {QStringLiteral("Sim"), QStringLiteral("Não")}, Panel1);
    RgImprime->setObjectName(QStringLiteral("RgImprime"));
    RgImprime->EmLinha();
    RgImprime->setGeometry(8, 138, 420, 44);
    RgImprime->setItemIndex(0);

    // One row per chart code, with its net total and the number of entries behind it. The fields
    // are defined here, but the table opens with createDataSet in FormShow, hence the active()
    // tests before it is emptied.
    ClientDataSet.addFieldDef(QStringLiteral("Cdplan"), FieldType::String, 12);
    ClientDataSet.addFieldDef(QStringLiteral("total"), FieldType::Decimal, 0, 2);
    ClientDataSet.addFieldDef(QStringLiteral("lancamentos"), FieldType::Integer);
    MontaRelatorio();
}

TFrm_RelContaCorrente::~TFrm_RelContaCorrente()
{
    if (Frm_RelContaCorrente == this)
        Frm_RelContaCorrente = nullptr;
}

void TFrm_RelContaCorrente::FormShow()
{
    move(105, 113);
    ClientDataSet.createDataSet();
    ClientDataSet.setIndexFieldNames(QStringLiteral("Cdplan"));
    Dtp_Data1->setDate(QDate::currentDate());
    Dtp_Data2->setDate(QDate::currentDate());
    for (QLabel* l : {LblPlanoIni, LblPlanoFim, LblConta})
        l->clear();
    Dtp_Data1->setFocus();
}

void TFrm_RelContaCorrente::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    for (Query* q : {DmQuiroval->Qr_Conta, DmQuiroval->Qr_PlanoDeContas})
        if (q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

void TFrm_RelContaCorrente::AbreBuscaConta()
{
    protegido([&] {
        BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::ContaCorrente);
        b.titulo = QStringLiteral("Conta corrente / Caixa");
        b.colunas = {{QStringLiteral("codconta"), QStringLiteral("Código"), 64}, {QStringLiteral("Descrconta"), QStringLiteral("Nome"), 813}};
        b.chave = QStringLiteral("codconta");
        b.descricao = QStringLiteral("descrconta");
        AbreBusca(b, Edt_conta1, LblConta);
    });
}

// Runs at the list button, at the start of each layout and after the footer of the chart totals.
// The figures and the table are cleared together because they are filled from the same entries;
// clearing just some would leave totals that disagree.
void TFrm_RelContaCorrente::LimpaFiguras()
{
    saldo_ = creditos_ = debitos_ = somaPlanos_ = ZeroRel();
    lancamentos_ = 0;
    if (ClientDataSet.active())
        ClientDataSet.emptyTable();
}

void TFrm_RelContaCorrente::TFrame11TbListarClick()
{
    if (ClientDataSet.active())
        ClientDataSet.emptyTable();
    // The account is required, and the report depends on it: a single CDCC means one opening
    // balance and one running balance.
    if (Edt_conta1->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Por favor informe a conta corrente."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_conta1->setFocus();
        return;
    }
    if (!CodigosNumericosLegiveis())
        return;
    // The join with CONTA drops entries whose account is not registered, while the two left joins
    // keep an entry that has no match in COMIS or PLANODECONTAS.
    ConsultaRel c;
    c.sql = QStringLiteral(
        "select MOVCCORRENTE.CODMOV, MOVCCORRENTE.CDCC, MOVCCORRENTE.HISTORICO, MOVCCORRENTE.DATA, MOVCCORRENTE.DC,"
        " MOVCCORRENTE.LOJA, MOVCCORRENTE.CDPLAN, MOVCCORRENTE.VALOR, MOVCCORRENTE.NDOCUM, MOVCCORRENTE.CDCOM,"
        " CONTA.DESCRCONTA, PLANODECONTAS.DESCRPLAN, COMIS.NOMECOMIS\n"
        "from MOVCCORRENTE join CONTA on CONTA.CODCONTA = MOVCCORRENTE.CDCC\n"
        "left join COMIS on COMIS.CDCOM = MOVCCORRENTE.CDCOM\n"
        "left join PLANODECONTAS on PLANODECONTAS.CDPLAN = MOVCCORRENTE.CDPLAN\n"
        "where MOVCCORRENTE.DATA between :Data1 and :Data2");
    // Both ends of the period count. With a start on the 10th, an entry of the 10th is a line of
    // the statement and one of the 9th belongs to SaldoAnterior, which tests DATA < :Data1, so the
    // two never share an entry.
    c.parametros = {{QStringLiteral("Data1"), Dtp_Data1->date()}, {QStringLiteral("Data2"), Dtp_Data2->date()}};
    CondicoesExtrato(c.sql, c.parametros);
    // CODMOV settles the order within a day; without it the balance printed beside each line could
    // differ from one listing to the next.
    c.sql += QStringLiteral("\norder by MOVCCORRENTE.CDCC, MOVCCORRENTE.DATA, MOVCCORRENTE.CODMOV");
    c.linha = QStringLiteral("Período: ") + br::date(Dtp_Data1->date()) + QStringLiteral(" a ") + br::date(Dtp_Data2->date());
    protegido([&] {
        LimpaFiguras();
        ListaRelatorio(*IBQryRelatorio, c, QuickRep1, QrLblEmpresa, LblPeriodo);
    });
}

// Holds the conditions that the lines and the opening balance have in common. A filter added to
// just one of the two queries would break the sum of opening balance and entries that gives the
// final balance. The text received must already have its where.
void TFrm_RelContaCorrente::CondicoesExtrato(QString& sql, QVariantMap& p) const
{
    sql += QStringLiteral(" and MOVCCORRENTE.LOJA = :Loja");
    p.insert(QStringLiteral("Loja"), LojaAtual());
    // displayText() brings the mask's points along, even from a blank edit, so the text goes
    // through TiraMascara before it is used as a code.
    const QString inicial = TiraMascara(Edt_PlanoDeContasIni->displayText(), QStringLiteral("Plano"));
    const QString final_ = TiraMascara(Edt_PlanoDeContasFim->displayText(), QStringLiteral("Plano"));
    CondicaoFaixaRel(QStringLiteral("MOVCCORRENTE.CDPLAN"), QStringLiteral("Plano"), inicial, final_, sql, p);
    sql += QStringLiteral(" and MOVCCORRENTE.CDCC = :Conta");
    // The list button has already refused a blank or unreadable account; toLongLong() would turn
    // such text into 0.
    p.insert(QStringLiteral("Conta"), Edt_conta1->text().trimmed().toLongLong());
}

Decimal TFrm_RelContaCorrente::SaldoAnterior() const
{
    // The earlier entries of what the lines list, so that the final balance is that of the lines.
    QString sql = QStringLiteral("select MOVCCORRENTE.DC, MOVCCORRENTE.VALOR from MOVCCORRENTE where MOVCCORRENTE.DATA < :Data1");
    QVariantMap p{{QStringLiteral("Data1"), Dtp_Data1->date()}};
    CondicoesExtrato(sql, p);
    // IBQryRelatorio cannot be used here, as it is open and supplying the rows being printed. This
    // query belongs to the data module and is shared, so it is closed before taking the new SQL
    // and again after the last row.
    Query& q = *DmQuiroval->IBQuery1;
    q.close();
    q.setSql(sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    Decimal saldo = ZeroRel();
    for (; !q.eof(); q.next())
        SomaRel(saldo, ComSinalExtrato(ExatoRel(q.fieldByName(QStringLiteral("VALOR"))),
                                       DebitoExtrato(q.fieldByName(QStringLiteral("DC")).asString())));
    q.close();
    return saldo;
}

void TFrm_RelContaCorrente::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Extrato de Conta Corrente");
    r.paper = report::Paper::Letter;
    r.font.setPointSizeF(8);
    // A print from the preview lays the report out again: it starts from cleared figures and an
    // empty chart table, so nothing is counted twice.
    r.beforePrint = [this](report::Report&, bool&) { LimpaFiguras(); };
    Query& q = *IBQryRelatorio;
    MemTable& t = ClientDataSet;
    const auto diaMes = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM")); };

    report::Band& cab = r.pageHeader(100);
    cab.name = QStringLiteral("Cabecalho");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Extrato de Conta Corrente"), 0, 22).fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Página :"), 640, 2);
    cab.addSystemData(report::SysKind::PageNumber, 690, 2);
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 18);
    cab.addSystemData(report::SysKind::Time, 36, 18);
    LblPeriodo = &cab.addLabel(QString(), 0, 44);
    cab.addLabel(QStringLiteral("Conta:"), 300, 44);
    cab.addExpression([&q] { return q.active() ? q.fieldByName(QStringLiteral("DESCRCONTA")).asString() : QString(); }, 346, 44, 300);
    cab.addHLine(0, 62);
    const struct {
        const char* titulo;
        double x, largura;
        bool direita;
    } titulos[] = {{"Dia", 0, 34, false},      {"Descrição", 36, 230, false}, {"Crédito", 268, 70, true}, {"Débito", 340, 70, true},
                   {"Saldo", 412, 76, true},   {"P.Contas", 494, 150, false}, {"Doc.", 648, 90, false}};
    for (const auto& c : titulos) {
        auto& l = cab.addLabel(QString::fromUtf8(c.titulo), c.x, 68, c.largura);
        l.bold();
        if (c.direita)
            l.alignRight();
    }
    cab.addHLine(0, 84);

    report::Group& conta = r.addGroup(QStringLiteral("CDCC"));
    conta.name = QStringLiteral("QRGroup1");
    report::Band& anterior = conta.header(16);
    anterior.name = QStringLiteral("QRGroup1");
    // The opening balance is dated the day before the period: a start on 01/03 shows 28/02, or
    // 29/02 in a leap year.
    anterior.addExpression([this, diaMes] { return diaMes(Dtp_Data1->date().addDays(-1)); }, 0, 0, 34);
    anterior.addLabel(QStringLiteral("Saldo Anterior"), 36, 0).bold();
    anterior.addExpression([this] { return ValorExtratoRel(saldo_); }, 412, 0, 76).alignRight().bold();
    // Runs before the header is printed, so the balance shown there already holds the earlier
    // entries. It adds to saldo_, which must be zero at this point; the report's own beforePrint
    // sees to that.
    anterior.beforePrint = [this](report::Band&, bool&) { SomaRel(saldo_, SaldoAnterior()); };

    report::Band& det = r.detail(q, 14);
    det.name = QStringLiteral("SubDetailContaCorrente");
    const auto debito = [&q] { return DebitoExtrato(q.fieldByName(QStringLiteral("DC")).asString()); };
    const auto valor = [&q] { return ExatoRel(q.fieldByName(QStringLiteral("VALOR"))); };
    det.addExpression([&q, diaMes] { return diaMes(q.fieldByName(QStringLiteral("DATA")).asDate()); }, 0, 0, 34);
    det.addField(QStringLiteral("HISTORICO"), 36, 0, 230);
    det.addExpression([debito, valor] { return debito() ? QString() : ValorExtratoRel(valor()); }, 268, 0, 70).alignRight();
    det.addExpression([debito, valor] { return debito() ? ValorExtratoRel(valor()) : QString(); }, 340, 0, 70).alignRight();
    det.addExpression([this] { return ValorExtratoRel(saldo_); }, 412, 0, 76).alignRight();
    det.addField(QStringLiteral("DESCRPLAN"), 494, 0, 150);
    det.addField(QStringLiteral("NDOCUM"), 648, 0, 90);
    // The balance is moved before the line is printed, so it includes the line's own entry: from
    // 120.00, a credit of 80.00 shows 200.00 and then a debit of 50.00 shows 150.00.
    det.beforePrint = [this, &q, &t, debito, valor](report::Band&, bool&) {
        // The statement adds its entries exactly, each to the cent.
        const Decimal v = valor();
        const bool d = debito();
        SomaRel(d ? debitos_ : creditos_, v);
        SomaRel(saldo_, ComSinalExtrato(v, d));
        if (RgImprime->ItemIndex() != 0)
            return;
        const QString plano = q.fieldByName(QStringLiteral("CDPLAN")).asString().trimmed();
        // The first entry of a code appends its row with a count of 0, which the common step below
        // raises to 1; later ones edit that row. With 80.00 in and 50.00 out under one code, the
        // row ends at 30.00 with 2 entries.
        if (t.locate(QStringLiteral("Cdplan"), plano)) {
            t.edit();
        } else {
            t.append();
            t.fieldByName(QStringLiteral("lancamentos")).setValue(0);
        }
        AcumulaRel(t.fieldByName(QStringLiteral("total")), ComSinalExtrato(v, d));
        t.fieldByName(QStringLiteral("Cdplan")).setValue(plano);
        t.fieldByName(QStringLiteral("lancamentos")).setValue(t.fieldByName(QStringLiteral("lancamentos")).asInteger() + 1);
        t.post();
    };

    report::Band& rodape = conta.footer(20);
    rodape.name = QStringLiteral("FooterContaCorrente");
    rodape.frame.top = true;
    rodape.addLabel(QStringLiteral("TOTAIS"), 36, 4).bold();
    rodape.addExpression([this] { return ValorExtratoRel(creditos_); }, 268, 4, 70).alignRight().bold();
    rodape.addExpression([this] { return ValorExtratoRel(debitos_); }, 340, 4, 70).alignRight().bold();
    rodape.addExpression([this] { return ValorExtratoRel(saldo_); }, 412, 4, 76).alignRight().bold().named(QStringLiteral("LblSaldoConta"));
    // The credits and debits are cleared only after the footer has shown them. saldo_ is left
    // alone: the listing holds one account, and the next layout starts with LimpaFiguras.
    rodape.afterPrint = [this](report::Band&, bool) { creditos_ = debitos_ = ZeroRel(); };

    // The chart totals: a second part over the table the entry lines filled.
    report::Section& planos = r.addSection(t);
    // The header and footer follow the same choice as the lines, so with "Não" no title or zero
    // total is left on the page.
    const auto comPlanos = [this](report::Band&, bool& print) { print = RgImprime->ItemIndex() == 0; };
    report::Band& cabPlanos = planos.header(40);
    cabPlanos.name = QStringLiteral("CabecalhoPlanos");
    cabPlanos.addLabel(QStringLiteral("Total por plano de contas"), 0, 6).bold().fontSize(10);
    cabPlanos.addLabel(QStringLiteral("Código"), 0, 24).bold();
    cabPlanos.addLabel(QStringLiteral("Plano de contas"), 100, 24).bold();
    cabPlanos.addLabel(QStringLiteral("Valor"), 412, 24, 76).bold().alignRight();
    cabPlanos.addLabel(QStringLiteral("Nº Lançamentos"), 500, 24, 90).bold().alignRight();
    cabPlanos.beforePrint = comPlanos;
    report::Band& linha = planos.detail(14);
    linha.name = QStringLiteral("DetalhePlanos");
    linha.addExpression([&t] { return FormataPlano(t.fieldByName(QStringLiteral("Cdplan")).asString()); }, 0, 0, 96);
    linha.addExpression([&t] {
        return BuscaCampo(QStringLiteral("DESCRPLAN"), QStringLiteral("CDPLAN"), QStringLiteral("PLANODECONTAS"), DmQuiroval->DbQuiroval,
                          t.fieldByName(QStringLiteral("Cdplan")).asString());
    }, 100, 0, 300);
    linha.addExpression([&t] { return ValorExtratoRel(ExatoRel(t.fieldByName(QStringLiteral("total")))); }, 412, 0, 76).alignRight();
    linha.addExpression([&t] { return t.fieldByName(QStringLiteral("lancamentos")).asString(); }, 500, 0, 90).alignRight();
    // The sum adds the net totals of the rows, so it matches the period's credits less its debits,
    // as in 80.00 - 50.00 = 30.00, and not the final balance, which also carries the opening one.
    linha.beforePrint = [this, &t](report::Band&, bool& print) {
        print = RgImprime->ItemIndex() == 0;
        SomaRel(somaPlanos_, ExatoRel(t.fieldByName(QStringLiteral("total"))));
        lancamentos_ += t.fieldByName(QStringLiteral("lancamentos")).asInteger();
    };
    report::Band& rodapePlanos = planos.footer(20);
    rodapePlanos.name = QStringLiteral("RodapePlanos");
    rodapePlanos.frame.top = true;
    rodapePlanos.addLabel(QStringLiteral("TOTAIS"), 100, 4).bold();
    rodapePlanos.addExpression([this] { return ValorExtratoRel(somaPlanos_); }, 412, 4, 76).alignRight().bold();
    rodapePlanos.addExpression([this] { return QString::number(lancamentos_); }, 500, 4, 90).alignRight().bold();
    rodapePlanos.beforePrint = comPlanos;
    // Has to wait for the footer to be printed, because it zeroes the sum and the count shown
    // there and empties the table.
    rodapePlanos.afterPrint = [this](report::Band&, bool) { LimpaFiguras(); };
}
