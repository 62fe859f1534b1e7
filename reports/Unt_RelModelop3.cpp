/*
 * Prints a stock control book for one store and period, with a section per product listing its
 * purchase entries and then its invoiced exits. A master query picks the products; as the report
 * reaches each one, two further queries are reopened for that product's code and feed the two
 * sub-detail sections. Each printed line adds to a product accumulator and a period accumulator.
 * The product footer prints and clears the first, and the summary prints and clears the second.
 * The store and dates are read from the window again for each product, so they must not change
 * while the report is being produced.
 */
#include "reports/Unt_RelModelop3.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UntFrameRelatorios.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <functional>

TFrm_RelModeloP3* Frm_RelModeloP3 = nullptr;

// Three separate queries share one database and transaction. The master has to stay open on its
// current product while the other two are closed and reopened, so one query object could not serve
// both levels.
TFrm_RelModeloP3::TFrm_RelModeloP3(QWidget* parent)
    : TFiltroLivroFiscal(parent),
      Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      Qr_Compras(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      Qr_NotasFiscais(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelModeloP3"));
    setWindowTitle(QStringLiteral("Registro de Controle da Produção e do Estoque - Modelo P3"));
    resize(800, 230);
    Panel1->setGeometry(0, 69, 800, 161);
    DtpData = NovaData("DtpData", QStringLiteral("Data inicial"), 8, 8);
    DtpData2 = NovaData("DtpData2", QStringLiteral("Data final"), 8, 36);
    for (QDateEdit* d : {DtpData, DtpData2})
        AceitaSoNumeros(d, true);
    Edt_MercIni = NovoProduto("Edt_MercIni", QStringLiteral("Produto inicial"), 8, 64, "BtnMercIni", "LblDsProduto");
    EDt_MercFim = NovoProduto("EDt_MercFim", QStringLiteral("Produto final"), 8, 92, "BtnMercFim", "LblDsProduto1");
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDsProduto1 = RotuloDe(EDt_MercFim);
    LblStatus = new QLabel(QStringLiteral("AGUARDE: ELABORANDO O MODELO P3 ..."), Panel1);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 124, 500, 20);
    LblStatus->hide();
    // Needs the three queries to exist, since the sections and their lambdas keep references to
    // them. It also sets the label pointers used by a listing.
    MontaRelatorio();
}

TFrm_RelModeloP3::~TFrm_RelModeloP3()
{
    // Clears the global pointer only if it refers to this window, leaving a pointer to another
    // instance intact.
    if (Frm_RelModeloP3 == this)
        Frm_RelModeloP3 = nullptr;
}

void TFrm_RelModeloP3::FormShow()
{
    move(105, 113);
    LblDsProduto->clear();
    LblDsProduto1->clear();
    DtpData->setFocus();
}

void TFrm_RelModeloP3::TFrame11TbListarClick()
{
    if (!DescricoesF2())
        return;
    protegido([&] {
        AbreLoja();
        LblStatus->show();
        // Gives the waiting label a chance to be painted before the long work begins. Excluding
        // user input keeps a second click from starting a nested listing.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ConsultaRel c;
        c.parametros = {{QStringLiteral("LOJA"), LojaAtual()},
                        {QStringLiteral("Data1"), DtpData->date()},
                        {QStringLiteral("Data2"), DtpData2->date()}};
        // Using exists instead of a join gives one row per product however many movements it has:
        // a product with 40 movements still opens one section. The between test includes both end
        // dates. Products without a qualifying movement in the period are left out altogether.
        c.sql = QStringLiteral(
            "select M.CDMRC, M.DESCRMERC, M.VENDASN from MERCAD M where exists (select 1 from LANCAMOVIM L"
            " where L.CDMRC = M.CDMRC and L.LOJAORG = :LOJA and L.DTMVMRC between :Data1 and :Data2"
            " and L.CDMOVIM in ('01', '50', '51', '56') and L.NF is not null and trim(L.NF) <> '')");
        CondicaoFaixaRel(QStringLiteral("M.CDMRC"), QStringLiteral("MERC"), Edt_MercIni->text().trimmed(),
                         EDt_MercFim->text().trimmed(), c.sql, c.parametros);
        // The report group breaks on a change of CDMRC, so rows must arrive in that order.
        c.sql += QStringLiteral(" order by M.CDMRC");
        c.linha = QStringLiteral("Periodo: ") + br::date(DtpData->date()) + QStringLiteral(" a ") + br::date(DtpData2->date());
        // Opens only the master listing here; the entries and exits are read later, from the
        // openForMaster callbacks set in MontaRelatorio.
        ListaRelatorio(*Qr_Relatorio, c, QckP3, QrLblEmpresa, QrLblPeriodo);
    });
    LblStatus->hide();
}

// Reopens a detail query for the product on the master's current row, so Qr_Relatorio must be open
// and positioned on a product. The SQL passed in has to use the parameters CDMRC, LOJA, Data1 and
// Data2, which are set here for both callers.
void TFrm_RelModeloP3::AbreMovimentos(Query& q, const QString& sql)
{
    // The query may still hold the previous product's rows, so it is closed before its SQL and
    // parameters are replaced.
    q.close();
    q.setSql(sql);
    q.setParam(QStringLiteral("CDMRC"), Qr_Relatorio->fieldByName(QStringLiteral("CDMRC")).asString());
    q.setParam(QStringLiteral("LOJA"), LojaAtual());
    q.setParam(QStringLiteral("Data1"), DtpData->date());
    q.setParam(QStringLiteral("Data2"), DtpData2->date());
    q.open();
}

// Movements of one document, date and colour are merged into a single line. Two movements of 2 and
// 3 units at a price of 1.50 print as quantity 5 and value 7.50. Two colours in one document stay
// on two lines, although the colour itself is not printed.
void TFrm_RelModeloP3::LeEntradas()
{
    // Each purchase movement meets its own purchase (the store's, of the movement's supplier and
    // document) and that purchase's item of the same product and colour: one pair per movement.
    AbreMovimentos(*Qr_Compras,
                   QStringLiteral("select L.NDCASS, L.DTMVMRC, L.CDMOVIM, L.COR, sum(L.QUANTIDADE) as QTDE,"
                                  " sum(%1) as TOTAL, sum(I.IPI) as IPI from LANCAMOVIM L")
                           .arg(SqlProdutoRel(QStringLiteral("L.QUANTIDADE"), QStringLiteral("I.PRUNIT")))
                       + QStringLiteral(
                                  " join CABCOMPRAS C on C.CDLOJA = :LOJA and C.CDFRN = L.CDFRN and C.NDOCUM = L.NDCASS"
                                  " join MERCCOMPRAS I on ")
                       + JuncaoItensDoDocumento(DocumentoComItens::Compra, QStringLiteral("I"), QStringLiteral("C"))
                       + QStringLiteral(" and I.CDMRC = L.CDMRC and coalesce(I.COR, '') = coalesce(L.COR, '')"
                                        " where L.CDMRC = :CDMRC and L.LOJAORG = :LOJA and L.CDMOVIM = '01'"
                                        " and L.NDCASS is not null and trim(L.NDCASS) <> ''"
                                        " and L.DTMVMRC between :Data1 and :Data2"
                                        " group by L.NDCASS, L.DTMVMRC, L.CDMOVIM, L.COR order by L.NDCASS, L.DTMVMRC, L.COR"));
}

// Reads the exits of the current product, one line per fiscal note and date. Several movements of
// the same note on one day are added together. A movement needs both NDCASS and NF filled in to be
// read.
void TFrm_RelModeloP3::LeSaidas()
{
    // The note number is cast to text, not the movement's NF to a number, so an NF containing
    // letters simply finds no note instead of raising a conversion error. Trimming the movement's
    // side keeps padding blanks from preventing a match.
    AbreMovimentos(*Qr_NotasFiscais,
                   QStringLiteral("select L.NF, L.DTMVMRC, L.CDMOVIM, sum(L.QUANTIDADE) as QTDE,"
                                  " sum(%1) as TOTAL from LANCAMOVIM L")
                           .arg(SqlProdutoRel(QStringLiteral("L.QUANTIDADE"), QStringLiteral("I.PRUNIT")))
                       + QStringLiteral(
                                  " join CABNOTAFISCAL N on N.CDLOJA = :LOJA and cast(N.NF as varchar(12)) = trim(L.NF)"
                                  " join MERCNOTAFISCAL I on ")
                       + JuncaoItensDoDocumento(DocumentoComItens::NotaFiscal, QStringLiteral("I"), QStringLiteral("N"))
                       + QStringLiteral(" and I.CDMRC = L.CDMRC"
                                        " where L.CDMRC = :CDMRC and L.LOJAORG = :LOJA and L.CDMOVIM = '51'"
                                        " and L.NDCASS is not null and trim(L.NDCASS) <> ''"
                                        " and L.NF is not null and trim(L.NF) <> '' and L.DTMVMRC between :Data1 and :Data2"
                                        " group by L.NF, L.DTMVMRC, L.CDMOVIM order by L.NF, L.DTMVMRC"));
}

// Lays out the whole report once; the lambdas it stores do their reading when a band prints. The
// entries section is added before the exits section, and that order is the order on paper.
void TFrm_RelModeloP3::MontaRelatorio()
{
    report::Report& r = QckP3;
    r.documentTitle = QStringLiteral("Livro Registro de Controle da Produção e do Estoque - Modelo P3");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Landscape;
    r.margins = {10, 10, 10, 10};
    // Printed again, the book starts its totals from zero.
    r.beforePrint = [this](report::Report&, bool&) { produto_ = periodo_ = Acumulado{}; };
    // Leaves nothing behind in the accumulators when a print ends.
    r.afterPrint = [this](report::Report&) { produto_ = periodo_ = Acumulado{}; };

    report::Band& pagina = r.pageHeader(40);
    pagina.name = QStringLiteral("Pagina");
    QrLblEmpresa = &pagina.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    pagina.addLabel(QStringLiteral("Página :"), 860, 4);
    pagina.addSystemData(report::SysKind::PageNumber, 940, 4);
    pagina.addLabel(QStringLiteral("Data "), 0, 4);
    pagina.addSystemData(report::SysKind::Date, 40, 4);
    pagina.addLabel(QStringLiteral("Hora"), 0, 20);
    pagina.addSystemData(report::SysKind::Time, 40, 20);

    Query& produto = *Qr_Relatorio;
    report::Group& porProduto = r.addGroup(QStringLiteral("CDMRC"));
    // The column titles live in the product header and not in the page header, so repeating it
    // gives a product that continues on another page its titles again.
    porProduto.repeatHeader = true;
    report::Band& secao = porProduto.header(190);
    secao.name = QStringLiteral("SecaoProduto");
    secao.addLabel(QStringLiteral("Livro Registro de Controle da Produção e do Estoque - Modelo P3"), 0, 2)
        .fullWidth().alignCenter().bold().fontSize(12);
    CabecalhoLoja(secao, 24);
    // Sits inside the product header, so the period line appears with each section. The text is
    // supplied at listing time through the pointer.
    QrLblPeriodo = &secao.addLabel(QString(), 0, 58);
    secao.addLabel(QStringLiteral("Produto:"), 0, 76).bold();
    // Joins code and description at print time. The code is trimmed so that padding does not open
    // a gap before the dash: "123   " and "MESA" print as "123 - MESA".
    secao.addExpression([&produto] {
        return produto.fieldByName(QStringLiteral("CDMRC")).asString().trimmed() + QStringLiteral(" - ")
               + produto.fieldByName(QStringLiteral("DESCRMERC")).asString();
    }, 70, 76, 800);
    secao.addHLine(0, 94);
    const struct {
        const char* texto;
        double x, y;
    } cabecalhos[] = {{"Documento", 0, 98},     {"Espécie", 0, 114},     {"Série", 60, 114},   {"Sub-", 110, 98}, 
                      {"Série", 110, 114},      {"Número", 150, 114},    {"Data", 230, 114},   {"Lançamento", 310, 98},
                      {"Dia", 310, 114},        {"Codificação", 394, 98}, {"Contábil", 360, 114}, {"Fiscal", 430, 114},
                      {"Entrada e Saída", 490, 98}, {"E / S", 490, 114}, {"Código", 530, 114}, {"Quantidade", 580, 114},
                      {"Valor", 680, 114},      {"IPI", 780, 114},       {"Estoque", 840, 98}, {"Observação", 900, 98}};
    for (const auto& c : cabecalhos)
        secao.addLabel(QString::fromUtf8(c.texto), c.x, c.y).bold();
    secao.addHLine(0, 132);
    secao.addLabel(QStringLiteral("Código Entrada Saída"), 0, 136).bold();
    secao.addLabel(QStringLiteral("1 - No Próprio Estabelecimento"), 0, 152);
    secao.addLabel(QStringLiteral("2 - Em Outro Estabelecimento"), 300, 152);
    secao.addLabel(QStringLiteral("3 - Diversos"), 600, 152);
    secao.addHLine(0, 172);

    // The product's own row prints nothing: its entries and exits follow it.
    r.detail(produto, 0).name = QStringLiteral("Produto");

    // Takes the query as an argument because the entries and the exits share this helper.
    const auto numero = [](Query& q, const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asFloat(); };
    Query& compras = *Qr_Compras;
    report::Section& entradas = r.main().addSubDetail(compras);
    // Runs when the master moves to a product, before that product's entries print. Without it the
    // section would keep showing the rows of an earlier product.
    entradas.openForMaster = [this](DataSet&) { LeEntradas(); };
    report::Band& entrada = entradas.detail(16);
    entrada.name = QStringLiteral("Entrada");
    entrada.addLabel(QStringLiteral("E"), 490, 0);
    // A fixed code from the legend in the product header, where 1 stands for the own
    // establishment. The exits print 3, the legend's "Diversos".
    entrada.addLabel(QStringLiteral("1"), 530, 0);
    entrada.addField(QStringLiteral("NDCASS"), 150, 0, 80);
    entrada.addField(QStringLiteral("DTMVMRC"), 230, 0, 80).format(QStringLiteral("dd/mm/yyyy"));
    entrada.addExpression([&compras, numero] { return ValorRel(numero(compras, "QTDE")); }, 560, 0, 100).alignRight();
    // Each movement's value in exact decimals (the products rounded once), the totals their sums as printed.
    const auto exato = [](Query& q, const char* campo) { return ExatoRel(q.fieldByName(QString::fromLatin1(campo))); };
    entrada.addExpression([&compras, exato] { return ValorRel(exato(compras, "TOTAL")); }, 660, 0, 100).alignRight();
    entrada.addExpression([&compras, numero] { return ValorRel(numero(compras, "IPI")); }, 760, 0, 80).alignRight();
    // Each line goes into both accumulators, so product and period figures come from the same
    // amounts. With entries of 100.00 for one product and 50.00 for the next, the second footer
    // shows 50.00 and the summary 150.00. Values are added as exact decimals, quantities as
    // doubles.
    entrada.beforePrint = [this, &compras, numero, exato](report::Band&, bool&) {
        for (Acumulado* a : {&produto_, &periodo_}) {
            SomaRel(a->valorEntradas, exato(compras, "TOTAL"));
            a->qtdeEntradas += numero(compras, "QTDE");
        }
    };

    Query& notas = *Qr_NotasFiscais;
    report::Section& saidas = r.main().addSubDetail(notas);
    // The exits query is reopened for each product in the same way as the entries query.
    saidas.openForMaster = [this](DataSet&) { LeSaidas(); };
    report::Band& saida = saidas.detail(16);
    saida.name = QStringLiteral("Saida");
    saida.addLabel(QStringLiteral("NF"), 0, 0);
    saida.addField(QStringLiteral("NF"), 150, 0, 80);
    saida.addField(QStringLiteral("DTMVMRC"), 230, 0, 80).format(QStringLiteral("dd/mm/yyyy"));
    saida.addLabel(QStringLiteral("5101"), 430, 0);
    saida.addLabel(QStringLiteral("S"), 490, 0);
    saida.addLabel(QStringLiteral("3"), 530, 0);
    saida.addExpression([&notas, numero] { return ValorRel(numero(notas, "QTDE")); }, 560, 0, 100).alignRight();
    saida.addExpression([&notas, exato] { return ValorRel(exato(notas, "TOTAL")); }, 660, 0, 100).alignRight();
    // Mirrors the entries but fills the exit fields. Entries and exits are kept apart, since the
    // footer prints both values and subtracts only the quantities.
    saida.beforePrint = [this, &notas, numero, exato](report::Band&, bool&) {
        for (Acumulado* a : {&produto_, &periodo_}) {
            SomaRel(a->valorSaidas, exato(notas, "TOTAL"));
            a->qtdeSaidas += numero(notas, "QTDE");
        }
    };

    // The stock shows entries less exits with their sign, so more out than in reads negative.
    report::Band& rodape = porProduto.footer(22);
    rodape.name = QStringLiteral("RodapeProduto");
    rodape.frame.top = true;
    rodape.addLabel(QStringLiteral("SubTotal:"), 300, 3).bold();
    rodape.addLabel(QStringLiteral("E"), 500, 3).bold();
    rodape.addExpression([this] { return ValorRel(produto_.valorEntradas); }, 520, 3, 110).alignRight();
    rodape.addLabel(QStringLiteral("S"), 640, 3).bold();
    rodape.addExpression([this] { return ValorRel(produto_.valorSaidas); }, 660, 3, 100).alignRight();
    // Only the movements printed in the section count; no opening stock is added. Entries of 10
    // and 5 with an exit of 8 give 7.
    rodape.addExpression([this] { return ValorRel(produto_.qtdeEntradas - produto_.qtdeSaidas); }, 820, 3, 90)
        .alignRight();
    // The next product starts from zero, while the period accumulator carries on.
    rodape.afterPrint = [this](report::Band&, bool) { produto_ = Acumulado{}; };

    report::Band& sumario = r.summary(24);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Total do Período:"), 300, 4).bold();
    sumario.addLabel(QStringLiteral("E"), 500, 4).bold();
    sumario.addExpression([this] { return ValorRel(periodo_.valorEntradas); }, 520, 4, 110).alignRight();
    sumario.addLabel(QStringLiteral("S"), 640, 4).bold();
    sumario.addExpression([this] { return ValorRel(periodo_.valorSaidas); }, 660, 4, 100).alignRight();
    sumario.addLabel(QStringLiteral("Saldo Final"), 770, 4).bold();
    // Adds up the units of all the products listed: balances of 7 and -4 give 3.
    sumario.addExpression([this] { return ValorRel(periodo_.qtdeEntradas - periodo_.qtdeSaidas); }, 850, 4, 90)
        .alignRight();
    // Comes after the summary has printed, because its expressions read the accumulators during
    // printing.
    sumario.afterPrint = [this](report::Band&, bool) { produto_ = periodo_ = Acumulado{}; };
}
