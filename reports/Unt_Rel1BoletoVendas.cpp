/*
 * Lists the sales that have an installer, with a commission per sale, and closes with totals per
 * installer and per payment means. The constructor builds the report's bands once; their closures
 * read the queries and the running sums while printing. TFrame11TbListarClick builds three queries
 * from one set of conditions and parameters, so that list and totals cover the same period and
 * filters. The sums start from zero before each print, grow line by line, and are shown in the
 * sales footer.
 */
#include "reports/Unt_Rel1BoletoVendas.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/FiltroFaturamento.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "sales/RegrasVendas.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

TFrm_Rel1BoletoVendas* Frm_Rel1BoletoVendas = nullptr;

TFrm_Rel1BoletoVendas::TFrm_Rel1BoletoVendas(QWidget* parent) : TFiltroFechamento(true, parent)
{
    setObjectName(QStringLiteral("Frm_Rel1BoletoVendas"));
    setWindowTitle(QStringLiteral("Faturamento por instalador"));
    MontaRelatorio();
}

TFrm_Rel1BoletoVendas::~TFrm_Rel1BoletoVendas()
{
    // The global is cleared if it still points at this window; another instance keeps its pointer.
    if (Frm_Rel1BoletoVendas == this)
        Frm_Rel1BoletoVendas = nullptr;
}

void TFrm_Rel1BoletoVendas::FormShow()
{
    // Each showing puts the period back to today alone, whatever was chosen before.
    Dtp_Data1->setDate(QDate::currentDate());
    Dtp_Data2->setDate(QDate::currentDate());
    TFiltroRelatorio::FormShow();
    move(105, 113);
    Dtp_Data1->setFocus();
}

void TFrm_Rel1BoletoVendas::TFrame11TbListarClick()
{
    QString condicoes;
    ConsultaRel c;
    // Fills the condition text, the parameters it names and the line describing them. The same
    // text is appended to the queries below, so the tables it refers to must be present in each of
    // them.
    Condicoes(condicoes, c.parametros, c.linha);
    // The inner joins leave out a sale without an installer or a client, while the left join keeps
    // one without a supplier. CABVENDAS comes last in the list because a join binds tighter than a
    // comma, and its "on" can name just the tables of that join.
    c.sql =
        QStringLiteral("select INSTALADOR.NOMEINST, INSTALADOR.PERCCOMIS as PERCINST, CABVENDAS.*, FORNEC.FANTASIAFORNEC, "
                       "CLIENTES.NOME as CLIENTE, CLIENTES.BAIRES, CLIENTES.CIDRES, CLIENTES.ESTRES, CLIENTES.CDRAT "
                       "from INSTALADOR, CLIENTES, CABVENDAS left join FORNEC on FORNEC.CDFRN = CABVENDAS.CDFRN "
                       "where CABVENDAS.CDINST = INSTALADOR.CDINST and CABVENDAS.CDCLIE = CLIENTES.CDCLIE")
        + condicoes + QStringLiteral(" and CABVENDAS.TBOLETO = 'V' order by CABVENDAS.DTVND, CABVENDAS.NBOLETO");
    // An installer without a rate earns 0,00 rather than an empty commission; each installer's
    // commission adds its sales' as the list prints them, so that the two totals agree.
    const QString instaladores =
        QStringLiteral("select INSTALADOR.NOMEINST, sum(CABVENDAS.TOTBOLETO) as TOTALVENDA, ")
        + SqlSomaPercentualPorLinhaVenda(QStringLiteral("CABVENDAS.TOTBOLETO"), QStringLiteral("coalesce(INSTALADOR.PERCCOMIS, 0)"))
        + QStringLiteral(" as COMISSAO from CABVENDAS, INSTALADOR, CLIENTES "
                         "where CABVENDAS.CDINST = INSTALADOR.CDINST and CABVENDAS.CDCLIE = CLIENTES.CDCLIE")
        + condicoes + QStringLiteral(" and CABVENDAS.TBOLETO = 'V' group by INSTALADOR.NOMEINST order by INSTALADOR.NOMEINST");
    LblTipoRel->setText(QStringLiteral("Faturamento por instalador"));
    // The closure opens the two total sections with the list's own parameters. The && stops at the
    // first section that does not open, and the result tells ListaRelatorio.
    ListaRelatorio(*Qr_Boleto, c, QuickRep1, QrLblEmpresa, QrLblParametros, false,
                   QStringLiteral("Não foram encontrados registros. Verifique."), [&] {
                       return AbreSecaoRelatorio(*Qr_Vendedores, instaladores, c.parametros)
                              && AbreSecaoRelatorio(*Qr_Meio, SqlMeiosFaturamento(condicoes), c.parametros);
                   });
}

void TFrm_Rel1BoletoVendas::MontaRelatorio()
{
    QuickRep1.documentTitle = QStringLiteral("Faturamento por instalador");
    // The same report object can be printed more than once, so the count and sums go back to zero
    // at each start; otherwise a second print would add to the first.
    QuickRep1.beforePrint = [this](report::Report&, bool&) {
        vendas_ = 0;
        somaVendas_ = somaComissoesVendas_ = somaValores_ = somaComissoes_ = somaMeios_ = Decimal(0, 2);
    };
    // The columns end at the right margin (980), the commission last.
    MontaCabecalho({{"Data", 0, 70}, {"Nº Venda", 76, 70}, {"Nº ", 140, 70}, {"Talão", 140, 86}, {"N.F", 196, 70},
                    {"NF-e", 250, 70}, {"Cliente", 310, 70}, {"Instalador", 516, 70}, {"Valor", 790, 70}, {"Venda", 790, 86},
                    {"%", 850, 70}, {"Comissão", 904, 70}, {" R$", 904, 86}});

    // Each entry names a column of Qr_Boleto, its x and its width. The rate and the commission are
    // not in this list because they are worked out per line in beforePrint.
    report::Band& venda = LinhaVendas(QuickRep1, *Qr_Boleto, 18,
                                      {{"DTVND", 0, 72}, {"NBOLETO", 76, 56, ColunaVenda::Direita}, {"NPEDTALAO", 140, 52},
                                       {"NF", 196, 50, ColunaVenda::Direita}, {"NFE", 250, 56}, {"CLIENTE", 310, 200},
                                       {"NOMEINST", 516, 200}, {"TOTBOLETO", 720, 110, ColunaVenda::Valor}});
    auto* lblcomis1 = &venda.addLabel(QString(), 834, 0, 42);
    lblcomis1->alignRight().named(QStringLiteral("lblcomis1"));
    auto* LblComissao = &venda.addLabel(QString(), 880, 0, 100);
    LblComissao->alignRight().named(QStringLiteral("LblComissao"));
    // Runs before the line is drawn, which lets it set the labels' text. The closure copies the
    // label pointers, as the local variables are gone by the time it runs.
    venda.beforePrint = [=, this](report::Band&, bool&) {
        const Decimal total = Qr_Boleto->fieldByName(QStringLiteral("TOTBOLETO")).asDecimal();
        // The installer's rate of today, read again for every line.
        const double percentual = BuscaValor(QStringLiteral("PERCCOMIS"), QStringLiteral("CDINST"), QStringLiteral("INSTALADOR"),
                                             DmQuiroval->DbQuiroval,
                                             Qr_Boleto->fieldByName(QStringLiteral("CDINST")).asString());
        lblcomis1->setText(br::number(percentual, 2));
        vendas_ += 1;
        SomaRel(somaVendas_, total);
        // The value that is printed is also the one added to the sum, so the footer agrees with
        // the column. Example: a rate of 5 on a sale of 1.250,00 gives 62,50.
        const Decimal comissao = PercentualDaVenda(percentual, total.toDouble());
        LblComissao->setText(FormataValorVenda(comissao));
        SomaRel(somaComissoesVendas_, comissao);
    };

    // The footer has two parts: the sales totals at the top and, from y 30, the heading and column
    // titles of the installer totals that follow it.
    report::Band& rodape = QuickRep1.main().footer(70);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.addHLine(0, 2);
    auto* rotulo = &rodape.addLabel(QStringLiteral("Total "), 0, 8);
    rotulo->bold();
    rodape.addLabel(QStringLiteral("Número de vendas :"), 80, 8).bold();
    auto* numero = &rodape.addLabel(QString(), 230, 8, 50);
    rodape.addLabel(QStringLiteral("Média de vendas R$"), 330, 8).bold();
    auto* media = &rodape.addLabel(QString(), 480, 8, 110);
    auto* soma = &rodape.addLabel(QString(), 700, 8, 130);
    auto* somaComissao = &rodape.addLabel(QString(), 860, 8, 120);
    for (report::Label* l : {numero, media, soma, somaComissao})
        l->alignRight().bold();
    rodape.addLabel(QStringLiteral("Instaladores"), 0, 30).bold().fontSize(12);
    for (auto [texto, x] : {std::pair{"Nome", 0}, {"Valor (R$)", 420}, {"Comissão (R$)", 560}})
        rodape.addLabel(QString::fromUtf8(texto), x, 50).bold();
    // The labels must be filled before the sums are cleared, since the text is taken from them
    // here.
    rodape.beforePrint = [=, this](report::Band&, bool&) {
        soma->setText(ValorRel(somaVendas_));
        somaComissao->setText(ValorRel(somaComissoesVendas_));
        numero->setText(br::number(vendas_, 0));
        // Without sales the average is 0, which avoids dividing by zero. Example: three sales
        // adding up to 1.000,00 show 333,33.
        media->setText(br::number(vendas_ > 0 ? somaVendas_.toDouble() / vendas_ : 0, 2));
        vendas_ = 0;
        somaVendas_ = somaComissoesVendas_ = Decimal(0, 2);
        rotulo->setText(QStringLiteral("Total "));
    };

    // NOMEINST is the name column of the installers' query, the one it groups and sorts by.
    MontaTotais(QStringLiteral("NOMEINST"));
}
