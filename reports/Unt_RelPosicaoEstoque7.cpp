/*
 * Lists the stock at a chosen date by supplier, valued at cost adjusted for ICMS and IPI, with
 * supplier and grand totals. Monta only composes the SQL, its parameters and the filter text;
 * ListaRelatorio receives them together with the query and the report. The detail band's
 * beforePrint does the arithmetic for each row, leaves the results in members that the column
 * expressions read, and adds them to both totals. Amounts are kept as Decimal, while quantities
 * are double. The totals are cleared when a report starts and again after each is printed.
 */
#include "reports/Unt_RelPosicaoEstoque7.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelPosicaoEstoque7* Frm_RelPosicaoEstoque7 = nullptr;

// Multiplies first and divides by moving the decimal point, so no division can lose digits. With
// cost 10.00, ICMS 18 and IPI 5 the factor is 100 - 18 + 5 = 87, the product 870 and the result
// 8.70. Rounding is left to the caller.
Decimal CustoComImpostos(const Decimal& custo, const Decimal& icms, const Decimal& ipi)
{
    // custo x (100 - icms + ipi) / 100 exactly: the hundredth moves the point two places.
    const auto cinco = custo.rescaled(5), icms2 = icms.rescaled(2), ipi2 = ipi.rescaled(2);
    // A figure that cannot be brought to the working scale stops the report with an error instead
    // of printing an altered value. The call comes from the detail band while listing, hence from
    // within protegido.
    if (!cinco || !icms2 || !ipi2)
        throw ErroDeEntrada(QStringLiteral("O custo %1 é grande demais para o relatório.").arg(custo.toString(QLatin1Char(','))));
    const Decimal fator = MaisRel(MenosRel(Decimal(100, 0), *icms2), *ipi2);
    // The scale asked for is the sum of both factors' scales, which is just enough to hold each
    // digit of the product.
    const std::optional<Decimal> p = cinco->times(fator, cinco->scale() + fator.scale());
    if (!p)
        throw ErroDeEntrada(QStringLiteral("O custo %1 é grande demais para o relatório.").arg(custo.toString(QLatin1Char(','))));
    // The same units with two more decimal places are the product divided by 100.
    return Decimal(p->units(), p->scale() + 2);
}

// MontaRelatorio comes last and needs the query made in the initializer list. The report is
// declared after the query and so destroyed before it, which keeps the references held by its
// bands valid.
TFrm_RelPosicaoEstoque7::TFrm_RelPosicaoEstoque7(QWidget* parent)
    : TFiltroEstoque(parent), IBQryPosicaoEstoque(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoque7"));
    setWindowTitle(QStringLiteral("Posição de Estoque por Período"));
    resize(1000, 330);
    TFrame11->Label1->setText(QStringLiteral("Relatório posição de estoque "));
    Panel1->setGeometry(0, 69, 1000, 261);
    PainelSimples(true, true);
    RgOrdem = OpcoesSimples();
    RgTipo1 = OpcaoNaColuna("RgTipo1", QString(), {QStringLiteral("Analítico"), QStringLiteral("Sintético")}, 0);
    MontaRelatorio();
}

// Another instance may own the global, so it is cleared only when it points here.
TFrm_RelPosicaoEstoque7::~TFrm_RelPosicaoEstoque7()
{
    if (Frm_RelPosicaoEstoque7 == this)
        Frm_RelPosicaoEstoque7 = nullptr;
}

// Returns nothing when a numeric code cannot be read; otherwise it describes the query without
// opening it.
std::optional<ConsultaRel> TFrm_RelPosicaoEstoque7::Monta()
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    // Neither name appears in the text written below: both parameters are there for the subquery
    // that SqlEstoqueNaData supplies.
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}, {QStringLiteral("DATA"), Dtp_Data->date()}};
    // Inner joins: a product without its supplier's row or its tax row is not listed.
    QString sql = QStringLiteral("select MERCAD.CDMRC, MERCAD.DESCRMERC, MERCAD.CLASFISC, MERCAD.CUSTO, MERCAD.PRVENDA1,"
                                 " MERCAD.CDSGRUP, MERCAD.CDFRN, FORNEC.FANTASIAFORNEC, IMPOSTOMERC.ICMS, IMPOSTOMERC.IPI,"
                                 " E.ESTOQUE\nfrom ") +
                  SqlEstoqueNaData(EstoqueNaData::PorProdutoAtivo) +
                  QStringLiteral(" E\njoin MERCAD on MERCAD.CDMRC = E.CDMRC\n"
                                 "join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
                                 "join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCAD.CDMRC\n"
                                 "where E.ESTOQUE is not null");
    QString linha = QStringLiteral("Filtro: Data Igual a ") + Dtp_Data->date().toString(QStringLiteral("dd/MM/yyyy"));
    // An empty type stands for no restriction, so neither the condition nor its parameter is
    // added.
    const QString tipo = TipoProdutoRel(RgTipo->ItemIndex());
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" and MERCAD.TIPOPRODUTO = :TIPO");
        p.insert(QStringLiteral("TIPO"), tipo);
    }
    // These conditions continue the where clause and so must come before the sort is appended.
    AplicaCondicoesRel({{Edt_FornecIni, " and MERCAD.CDFRN = :FORNECEDOR", "FORNECEDOR", true, ". Fornecedor "},
                        {Edt_MercIni, " and E.CDMRC = :PRODUTO", "PRODUTO", false, " e produto "},
                        {Edt_Grupo, " and MERCAD.CDGRUPO = :GRUPO", "GRUPO", false, " e Grupo ", LblDescGrupo},
                        {Edt_sgrupo, " and MERCAD.CDSGRUP = :SUBGRUPO", "SUBGRUPO", false, " e SubGrupo "}},
                       sql, p, &linha);
    // Both sorts start with the supplier's name because the report groups on that field: rows of
    // one supplier must be adjacent, or its total would be split.
    sql += RgOrdem->ItemIndex() == 1 ? QStringLiteral("\norder by FORNEC.FANTASIAFORNEC, MERCAD.DESCRMERC, MERCAD.CDMRC")
                                     : QStringLiteral("\norder by FORNEC.FANTASIAFORNEC, MERCAD.CDMRC");
    parametros_ = linha;
    return ConsultaRel{sql, p, linha};
}

// When Monta returns nothing the listing is skipped, and the notice is still hidden afterwards.
void TFrm_RelPosicaoEstoque7::TFrame11TbListarClick()
{
    MostraAviso(Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    protegido([&] {
        if (const std::optional<ConsultaRel> c = Monta())
            ListaRelatorio(*IBQryPosicaoEstoque, *c, QckRelPosicao, QrLblEmpresa, QrLblParametros);
    });
    LblAviso->hide();
}

// Called once, from the constructor. The choice between "Analítico" and "Sintético" is read inside
// the beforePrint lambdas, so it takes effect at each listing without rebuilding the bands.
void TFrm_RelPosicaoEstoque7::MontaRelatorio()
{
    report::Report& r = QckRelPosicao;
    // Starting from zero here means that a listing which stopped before its total bands cannot
    // leak its sums into the next one.
    r.beforePrint = [this](report::Report&, bool&) { fornecedor_ = geral_ = Totais{}; };
    Query& q = *IBQryPosicaoEstoque;
    const auto numero = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asFloat(); };

    report::Band& cab = CabecalhoPosicaoEstoque(r, 96, QrLblEmpresa, QrLblParametros);
    const struct {
        const char* cima;
        const char* baixo;
        double x, largura;
        bool direita;
    } titulos[] = {{"Classificação", "Fiscal", 0, 90, false}, {"Descrição", "", 94, 320, false},
                   {"Qtde", "", 420, 80, true},               {"Pr Custo", "Unitário", 504, 90, true},
                   {"ICMS %", "", 598, 60, true},             {"IPI %", "", 662, 60, true},
                   {"Pr Custo", "com impostos", 726, 100, true}, {"Preco total", "", 830, 110, true}};
    for (const auto& t : titulos)
        TituloColunaRel(cab, t.cima, t.baixo, t.x, t.largura, t.direita);
    cab.addHLine(0, 92);

    auto& porFornecedor = r.addGroup(QStringLiteral("FANTASIAFORNEC"));
    porFornecedor.name = QStringLiteral("GrupoGrupo");
    report::Band& cabFornecedor = porFornecedor.header(20);
    cabFornecedor.name = QStringLiteral("GrupoGrupo");
    cabFornecedor.addLabel(QStringLiteral("Fornecedor :"), 0, 3).bold();
    cabFornecedor.addField(QStringLiteral("FANTASIAFORNEC"), 80, 3, 500).bold();
    // "Sintético" prints the totals only.
    cabFornecedor.beforePrint = [this](report::Band& b, bool& imprime) {
        // The height is set on each call because the band is reused: it goes to 0 for a skipped
        // header and must return to 20 when the choice changes.
        b.height = RgTipo1->ItemIndex() == 1 ? 0 : 20;
        imprime = RgTipo1->ItemIndex() != 1;
    };

    report::Band& det = r.detail(q, 20);
    det.name = QStringLiteral("FooterProduto");
    det.addField(QStringLiteral("CLASFISC"), 0, 0, 90);
    det.addExpression([&q] { return q.fieldByName(QStringLiteral("DESCRMERC")).asString().left(40); }, 94, 0, 320);
    det.addExpression([this] { return QuantidadeRel(estoque_); }, 420, 0, 80).alignRight();
    det.addExpression([this] { return ValorRel(custo_); }, 504, 0, 90).alignRight();
    det.addExpression([numero] { return ValorRel(numero("ICMS")); }, 598, 0, 60).alignRight();
    det.addExpression([numero] { return ValorRel(numero("IPI")); }, 662, 0, 60).alignRight();
    det.addExpression([this] { return ValorRel(liquido_); }, 726, 0, 100).alignRight();
    // The line's value is the stock times the exact net cost rounded once; the totals add the lines.
    det.addExpression([this] { return ValorRel(total_); }, 830, 0, 110).alignRight();
    // Runs before the line's expressions, which only read the members set here. With stock 3 and a
    // net cost of 8.70, total_ is 26.10, and both totals grow by 3 and 26.10.
    det.beforePrint = [this, numero, &q](report::Band& b, bool& imprime) {
        const auto exato = [&q](const char* campo) {
            const Field& f = q.fieldByName(QString::fromLatin1(campo));
            // A missing cost or rate counts as zero, so a product without an IPI figure is still
            // valued.
            return f.isNull() ? ZeroRel() : ExatoRel(f);
        };
        estoque_ = numero("ESTOQUE");
        custo_ = exato("CUSTO");
        liquido_ = CustoComImpostos(custo_, exato("ICMS"), exato("IPI"));
        total_ = ProdutoRel(ExatoRel(estoque_), liquido_);
        // The sums are made here rather than on printing, because in "Sintético" no detail line
        // prints and the totals must still be complete.
        for (Totais* t : {&fornecedor_, &geral_}) {
            t->quantidade += estoque_;
            SomaRel(t->valor, total_);
        }
        // A product without stock at the date never prints.
        b.height = RgTipo1->ItemIndex() == 1 ? 0 : 20;
        // A skipped zero-stock row has added nothing to the totals. A negative stock does print,
        // and lowers them.
        imprime = estoque_ != 0 && RgTipo1->ItemIndex() != 1;
    };

    // The stored expressions keep a reference to t and read it at printing time, so it must be a
    // member of the form; a local Totais would be gone by then.
    const auto totais = [&](report::Band& b, const Totais& t) {
        b.frame.top = true;
        b.addExpression([&t] { return InteiroRel(t.quantidade); }, 420, 3, 80).alignRight().bold();
        b.addExpression([&t] { return ValorRel(t.valor); }, 830, 3, 110).alignRight().bold();
    };
    report::Band& rodFornecedor = porFornecedor.footer(22);
    rodFornecedor.name = QStringLiteral("FooterGrupo");
    rodFornecedor.addLabel(QStringLiteral("TOTAL DO FORNECEDOR "), 0, 3).bold();
    rodFornecedor.addField(QStringLiteral("FANTASIAFORNEC"), 140, 3, 270).bold();
    totais(rodFornecedor, fornecedor_);
    // Cleared only after the footer has printed, so the next supplier starts from zero while the
    // grand total goes on.
    rodFornecedor.afterPrint = [this](report::Band&, bool) { fornecedor_ = Totais{}; };
    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("Sumario");
    sumario.addLabel(QStringLiteral("TOTAL GERAL"), 0, 3).bold();
    totais(sumario, geral_);
    sumario.afterPrint = [this](report::Band&, bool) { geral_ = Totais{}; };
}
