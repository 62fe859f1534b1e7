/*
 * Lists sale items one by one, either as a landscape report or as a text file with fixed columns.
 * Both layouts are built in the constructor over the same query, and the list button picks one by
 * the RgTxt choice. For each row LeLinha gathers the lookups and calculated amounts into linha_,
 * which the columns of both layouts read, and adds to the totals. The totals are shared by the two
 * outputs, so they must be zeroed before each run.
 */
#include "reports/Unt_RelVendasPorProduto5.h"

#include "core/DTMQUIROVAL.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/FiltroVendasProduto.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QDate>
#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <tuple>
#include <utility>

TFrm_RelVendasPorProduto5* Frm_RelVendasPorProduto5 = nullptr;

TFrm_RelVendasPorProduto5::TFrm_RelVendasPorProduto5(QWidget* parent) : TFiltroVendasProduto(parent)
{
    setObjectName(QStringLiteral("Frm_RelVendasPorProduto5"));
    setWindowTitle(QStringLiteral("Vendas por produto por N.F."));
    RgTxt = new TRadioGroup(QStringLiteral("Relatório em TXT ?"), {QStringLiteral("Sim"), QStringLiteral("Não")}, Panel1);
    RgTxt->setObjectName(QStringLiteral("RgTxt"));
    RgTxt->setGeometry(200, fimDosFiltros_, 180, 64);
    // Index 0 is "Sim", so the text file is the default output.
    RgTxt->setItemIndex(0);

    Qr_relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_relatorio->setObjectName(QStringLiteral("Qr_relatorio"));
    // Needs Qr_relatorio, because both layouts bind to it.
    MontaRelatorios();
}

TFrm_RelVendasPorProduto5::~TFrm_RelVendasPorProduto5()
{
    // Only the registered instance clears the global; another window being destroyed must not
    // reset it.
    if (Frm_RelVendasPorProduto5 == this)
        Frm_RelVendasPorProduto5 = nullptr;
}

// Returns one row per sale item, without grouping. Besides the item's columns it brings the fields
// the layouts and LeLinha read by name, so a column removed here has to be removed there too.
ConsultaRel TFrm_RelVendasPorProduto5::MontaConsulta() const
{
    ConsultaRel c;
    c.sql = QStringLiteral(
                "select MERCVENDAS.*, MERCAD.DESCRMERC, MERCAD.MARCA, MERCAD.CDMRCFRN, CABVENDAS.DTVND, CABVENDAS.CDCLIE,"
                " CABVENDAS.NFE, CABVENDAS.CDCOM, CLIENTES.ESTRES"
                " from MERCVENDAS join CABVENDAS on %1"
                " join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC"
                " join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE"
                " where CABVENDAS.TBOLETO = 'V'")
                .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS")));
    AplicaFiltros(c);
    // Appended last, after the filters have extended the where clause. Items of the same NBOLETO
    // come out together, by product code.
    c.sql += QStringLiteral(" order by MERCVENDAS.NBOLETO, MERCVENDAS.CDMRC");
    return c;
}

void TFrm_RelVendasPorProduto5::TFrame11TbListarClick()
{
    if (!CodigosNumericosLegiveis())
        return;
    Aguarde aguarde(LblAviso);
    // Needed for the text output: only the landscape report gets a beforePrint that zeroes the
    // totals, while LeLinha adds to them in both.
    TotalQtde = 0;
    TotalCusto = TotalVenda = ZeroRel();
    const ConsultaRel c = MontaConsulta();
    if (Frm_principal)
        Qr_relatorio->setDisplayFormat(QStringLiteral("QUANTIDADE"), Frm_principal->FormatoDecimais);
    // Used twice below: to choose the report object and to tell ListaRelatorio which kind of
    // output it is.
    const bool texto = RgTxt->ItemIndex() == 0;
    ListaRelatorio(*Qr_relatorio, c, texto ? QuickRep1 : QckRelPosicao, QrLblEmpresa, QrLblParametros, texto);
    LimpaMemoria();
}

// Must run once per row and before the row's columns are evaluated. A second call for the same row
// would count its quantity, cost and sale twice in the totals.
void TFrm_RelVendasPorProduto5::LeLinha()
{
    Query& q = *Qr_relatorio;
    Database& db = DmQuiroval->DbQuiroval;
    const auto texto = [&q](const char* campo) { return q.fieldByName(QLatin1String(campo)).asString(); };
    // Filled as a fresh local and assigned to linha_ in one step, so no value of the previous row
    // can remain.
    LinhaVendasProduto5 l;
    // The register price depends on product, colour and store; the store is the current one from
    // LojaAtual().
    const QVariantMap preco = BuscaLinha(db, QStringLiteral("select PRBASE from MERLOJ where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"),
                                         {{QStringLiteral("CDMRC"), texto("CDMRC")},
                                          {QStringLiteral("COR"), texto("COR")},
                                          {QStringLiteral("LOJA"), LojaAtual()}});
    l.precoCadastro = br::number(dbvalue::toDouble(preco.value(QStringLiteral("PRBASE"))), 2);
    // The supplier takes two steps: the product gives the code in MERCAD, and the code gives the
    // name in FORNEC.
    const QString fornecedor = BuscaCampoSemTrim(QStringLiteral("CDFRN"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"), db, texto("CDMRC"));
    l.fornecedor = BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"), db, fornecedor);
    l.marca = texto("MARCA");
    // Cut to the 60 characters of the text column first and trimmed afterwards, so that spaces
    // left at the cut go too.
    l.descricao = texto("DESCRMERC").left(60).trimmed();
    // Read separately because the main query takes only ESTRES from CLIENTES.
    const QVariantMap cliente = BuscaLinha(db, QStringLiteral("select CGC, CPF, NOME from CLIENTES where CDCLIE = :CDCLIE"),
                                           {{QStringLiteral("CDCLIE"), q.fieldByName(QStringLiteral("CDCLIE")).value()}});
    l.cgc = cliente.value(QStringLiteral("CGC")).toString();
    l.cpf = cliente.value(QStringLiteral("CPF")).toString();
    l.nome = cliente.value(QStringLiteral("NOME")).toString();
    l.vendedor = BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), db, texto("CDCOM"));
    const double quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
    // Each line's cost and sale the exact product rounded once; the totals add them as printed.
    l.custo = ProdutoRel(ExatoRel(quantidade), ExatoRel(q.fieldByName(QStringLiteral("PRCUSTO"))));
    l.venda = ProdutoRel(ExatoRel(quantidade), ExatoRel(q.fieldByName(QStringLiteral("PRUNIT"))));
    // The percentage over cost: a cost of 80.00 and a sale of 100.00 give (100 / 80 - 1) * 100 =
    // 25. A zero cost would divide by zero, so it gives 0; a zero sale also gives 0 instead of
    // -100.
    l.markup = (l.custo.units() == 0 || l.venda.units() == 0) ? 0 : (l.venda.toDouble() / l.custo.toDouble() - 1) * 100;
    // Subtracts the two rounded amounts, so the profit agrees with the cost and sale printed
    // beside it: 100.00 less 80.00 is 20.00.
    l.lucro = MenosRel(l.venda, l.custo);
    l.data = br::date(q.fieldByName(QStringLiteral("DTVND")).asDate());
    linha_ = l;
    TotalQtde += quantidade;
    // Adds the rounded line amounts and not the raw products, which keeps each total equal to the
    // sum of its column.
    SomaRel(TotalCusto, l.custo);
    SomaRel(TotalVenda, l.venda);
}

void TFrm_RelVendasPorProduto5::MontaRelatorios()
{
    Query& q = *Qr_relatorio;
    {
        report::Report& r = QckRelPosicao;
        r.documentTitle = QStringLiteral("Relatório Vendas por produto por nº de venda");
        r.orientation = report::Orientation::Landscape;
        r.font = QFont(QStringLiteral("Arial"), 8);
        // Printing again from the preview repeats the same figures.
        r.beforePrint = [this](report::Report&, bool&) {
            TotalQtde = 0;
            TotalCusto = TotalVenda = ZeroRel();
        };
        report::Band& cab = CabecalhoRelatorio(r, QStringLiteral("Relatório Vendas por produto por nº de venda"), 1040, QrLblEmpresa, QrLblParametros, 120);
        const std::pair<const char*, double> titulos[] = {{"Código", 0},   {"Descrição", 100}, {"Data", 370},
                                                          {"Venda nº", 440}, {"Fornecedor", 510}, {"Qtde", 690}};
        for (const auto& [t, x] : titulos)
            cab.addLabel(QString::fromUtf8(t), x, 86).bold();
        cab.addLabel(QStringLiteral("Pr.Venda"), 850, 86).bold().named(QStringLiteral("TitVenda"));
        // The cost, the markup and the profit print only when the cost is asked.
        for (const auto& [t, x, y] : {std::tuple{"Pr.Custo", 760.0, 86.0}, std::tuple{"%", 940.0, 72.0},
                                      std::tuple{"Lucro", 920.0, 86.0}, std::tuple{"R$", 1010.0, 72.0},
                                      std::tuple{"Lucro", 990.0, 86.0}})
            cab.addLabel(QString::fromUtf8(t), x, y).bold().named(QStringLiteral("TitCusto"));
        cab.addHLine(0, 104);
        // Finds the cost titles by their shared name, so a new title that must hide with the cost
        // only needs to be named TitCusto.
        cab.beforePrint = [this](report::Band& b, bool&) {
            for (const auto& item : b.items())
                if (item->name == QLatin1String("TitCusto"))
                    item->visible = CustoVisivel();
        };

        report::Band& linha = r.detail(q, 16);
        linha.name = QStringLiteral("Detalhe");
        linha.frame.left = linha.frame.right = true;
        linha.addField(QStringLiteral("CDMRC"), 2, 0, 96);
        linha.addField(QStringLiteral("DESCRMERC"), 100, 0, 265);
        // This and the other linha_ expressions are evaluated when the line prints, after the
        // band's beforePrint has called LeLinha.
        linha.addExpression([this] { return linha_.data; }, 370, 0, 65);
        linha.addField(QStringLiteral("NBOLETO"), 500, 0, 0).alignRight();
        linha.addExpression([this] { return linha_.fornecedor; }, 510, 0, 150);
        linha.addField(QStringLiteral("QUANTIDADE"), 740, 0, 0).alignRight();
        auto& custo = linha.addExpression([this] { return ValorRel(linha_.custo); }, 830, 0, 0).alignRight();
        linha.addExpression([this] { return ValorRel(linha_.venda); }, 910, 0, 0).alignRight();
        // The markup ends where the profit, the widest figure, leaves it room.
        auto& markup = linha.addExpression([this] { return br::numberPrecision(linha_.markup, 7, 2); }, 965, 0, 0).alignRight();
        auto& lucro = linha.addExpression([this] { return ValorRel(linha_.lucro); }, 1040, 0, 0).alignRight();
        // LeLinha comes first so that the columns show the current row. The sale column is not in
        // the list below and prints whether or not the cost is visible.
        linha.beforePrint = [this, &custo, &markup, &lucro](report::Band&, bool&) {
            LeLinha();
            custo.visible = markup.visible = lucro.visible = CustoVisivel();
        };

        // The totals on two rows, each a row apart from the columns beside it, so that totals wider
        // than their columns never print into one another; the amounts written as the lines are.
        report::Band& soma = r.summary(42);
        soma.name = QStringLiteral("Sumario");
        soma.addHLine(0, 2);
        soma.addLabel(QStringLiteral("Total dos produtos"), 0, 8).bold();
        // Falls back to a general number format when there is no main window to supply the
        // decimals.
        soma.addExpression([this] { return Frm_principal ? Frm_principal->AplicaDecimal(TotalQtde) : br::general(TotalQtde); },
                           740, 8, 0).alignRight();
        auto& totalCusto = soma.addExpression([this] { return ValorRel(TotalCusto); }, 830, 24, 0).alignRight();
        soma.addExpression([this] { return ValorRel(TotalVenda); }, 910, 8, 0).alignRight();
        // Calculated from the totals, not averaged from the lines. Lines of 80.00 sold at 100.00
        // and 20.00 sold at 20.00 have markups of 25 and 0, while the totals, 100.00 and 120.00,
        // give 20.
        auto& totalMarkup = soma.addExpression([this] {
            const double m = (TotalVenda.units() == 0 || TotalCusto.units() == 0) ? 0
                                                                                  : (TotalVenda.toDouble() / TotalCusto.toDouble() - 1) * 100;
            return br::numberPrecision(m, 7, 2);
        }, 965, 24, 0).alignRight().named(QStringLiteral("TotalMarkup"));
        auto& totalLucro = soma.addExpression([this] { return ValorRel(MenosRel(TotalVenda, TotalCusto)); }, 1040, 8, 0).alignRight();
        // Hides the same figures as the lines do; quantity and sale totals stay.
        soma.beforePrint = [this, &totalCusto, &totalMarkup, &totalLucro](report::Band&, bool&) {
            totalCusto.visible = totalMarkup.visible = totalLucro.visible = CustoVisivel();
        };
        // The summary has already printed its figures here, so clearing the totals only prepares
        // the next run.
        soma.afterPrint = [this](report::Band&, bool) {
            TotalQtde = 0;
            TotalCusto = TotalVenda = ZeroRel();
        };
    }
    {
        report::Report& r = QuickRep1;
        r.documentTitle = QStringLiteral("Vendas por produto");
        r.orientation = report::Orientation::Landscape;
        r.font = QFont(QStringLiteral("Arial"), 8);
        // Makes a column reader for a plain query field. The reader keeps only the pointer to the
        // name, so the name must outlive the report, as the string literals below do.
        const auto campo = [&q](const char* nome) {
            return [&q, nome] { return q.fieldByName(QLatin1String(nome)).asString(); };
        };
        // Each entry gives a title, a value and a width, and their order is the order of the
        // columns. The titles differ from the landscape report: "Codigo" here is CDMRCFRN, while
        // CDMRC goes under "Referencia" and NBOLETO under "Espelho". The cost and sale columns
        // hold the amounts of the line, so 3 units at 10.00 write 30.00. The final argument is the
        // hook that fills linha_ for each row.
        MontaLayoutTexto(r, q,
                         {
                             {"Codigo", campo("CDMRCFRN"), 25},
                             {"Descricao", [this] { return linha_.descricao; }, 60},
                             {"NF-e", campo("NFE"), 9},
                             {"CNPJ", [this] { return linha_.cgc; }, 14},
                             {"Cliente", [this] { return linha_.nome; }, 62},
                             {"UF", campo("ESTRES"), 2},
                             {"Qtde", [&q] { return q.fieldByName(QStringLiteral("QUANTIDADE")).displayText(); }, 12},
                             {"Preco de custo", [this] { return ValorRel(linha_.custo); }, 14},
                             {"Preco de venda", [this] { return ValorRel(linha_.venda); }, 14},
                             {"Marca", [this] { return linha_.marca; }, 30},
                             {"Espelho", campo("NBOLETO"), 9},
                             {"CPF", [this] { return linha_.cpf; }, 11},
                             {"Referencia", campo("CDMRC"), 14},
                             {"Vendedor", [this] { return linha_.vendedor; }, 40},
                             {"Pr Cadastro", [this] { return linha_.precoCadastro; }, 12},
                             {"Embalagem", campo("COR"), 10},
                             {"Data ", [this] { return linha_.data; }, 10},
                         },
                         [this] { LeLinha(); });
    }
}
