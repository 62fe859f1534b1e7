/*
 * Lists the current store's rows with stock above zero by product group, each with its unit and
 * total prices, and sums them by group and overall. Monta composes the SQL and the filter line,
 * TFrame11TbListarClick applies the supplier-column choice, and ListaRelatorio receives the query
 * and the report. The detail band's beforePrint feeds grupo_ and geral_, which the total bands
 * print and then clear. The bands are laid out once, in the constructor, so what varies between
 * listings is read or set at listing time.
 */
#include "reports/Unt_RelPosicaoEstoque9.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QLabel>
#include <QLineEdit>

TFrm_RelPosicaoEstoque9* Frm_RelPosicaoEstoque9 = nullptr;

// The query has to exist before MontaRelatorio, the last call, refers to it from the bands.
TFrm_RelPosicaoEstoque9::TFrm_RelPosicaoEstoque9(QWidget* parent)
    : TFiltroEstoque(parent), IBQryPosicaoEstoque(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoque9"));
    setWindowTitle(QStringLiteral("Posição de estoque com quantidade > 0"));
    resize(1000, 300);
    TFrame11->Label1->setText(QStringLiteral("Relatório posição de estoque "));
    Panel1->setGeometry(0, 69, 1000, 231);
    PainelSimples(false, false);
    RgOrdem = OpcoesSimples();
    RgFornecedor = OpcaoNaColuna("RgFornecedor", QStringLiteral("Imprimir fornecedor"), SimNaoEstoque(), 0);
    MontaRelatorio();
}

// Destroying one form must not clear a global that points to another.
TFrm_RelPosicaoEstoque9::~TFrm_RelPosicaoEstoque9()
{
    if (Frm_RelPosicaoEstoque9 == this)
        Frm_RelPosicaoEstoque9 = nullptr;
}

// Returns nothing when a numeric code cannot be read. The query is only described here, not
// opened.
std::optional<ConsultaRel> TFrm_RelPosicaoEstoque9::Monta()
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}};
    // The left joins keep products whose group or supplier has no row. The test on SDATEST drops
    // null stock as well as zero and negative, because a comparison with null is not true.
    QString sql = QStringLiteral(
        "select MERLOJ.LOJA, MERLOJ.CDMRC, MERLOJ.COR, MERLOJ.SDATEST, MERCAD.DESCRMERC, MERLOJ.PRUNIT, MERLOJ.PRBASE,"
        " MERCAD.CDGRUPO, MERCAD.CDSGRUP, MERCAD.CDFRN, GRUPO.DESCRGRUPO, MERCAD.CDMRCFRN, FORNEC.FANTASIAFORNEC\n"
        "from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC\n"
        "left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO\n"
        "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
        "where MERLOJ.LOJA = :LOJA and MERLOJ.SDATEST > 0 and MERLOJ.STATUS = 'A'");
    QString linha = QStringLiteral("Filtro: ");
    const QString tipo = TipoProdutoRel(RgTipo->ItemIndex());
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" and MERCAD.TIPOPRODUTO = :TIPO");
        p.insert(QStringLiteral("TIPO"), tipo);
    }
    // The pieces continue the where clause, so they are added before the order by.
    AplicaCondicoesRel({{Edt_FornecIni, " and MERCAD.CDFRN = :FORNECEDOR", "FORNECEDOR", true, ". Fornecedor "},
                        {Edt_MercIni, " and MERLOJ.CDMRC = :PRODUTO", "PRODUTO", false, " e produto "},
                        {Edt_Grupo, " and MERCAD.CDGRUPO = :GRUPO", "GRUPO", false, " e Grupo "}},
                       sql, p, &linha);
    // Each colour row of a product is a line of its own and reaches the totals.
    sql += RgOrdem->ItemIndex() == 1 ? QStringLiteral("\norder by GRUPO.DESCRGRUPO, MERCAD.DESCRMERC, MERLOJ.CDMRC, MERLOJ.COR")
                                     : QStringLiteral("\norder by GRUPO.DESCRGRUPO, MERLOJ.CDMRC, MERLOJ.COR");
    parametros_ = linha;
    return ConsultaRel{sql, p, linha};
}

void TFrm_RelPosicaoEstoque9::TFrame11TbListarClick()
{
    MostraAviso(Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    protegido([&] {
        const std::optional<ConsultaRel> c = Monta();
        if (!c)
            return;
        // The list holds the supplier column's heading and its detail cell, so both appear or
        // vanish together. It is set on each listing because the bands are reused; the other
        // columns keep their fixed places, leaving a gap when it is hidden.
        for (report::Item* i : fornecedor_)
            i->visible = RgFornecedor->ItemIndex() == 0;
        ListaRelatorio(*IBQryPosicaoEstoque, *c, QckRelPosicao, QrLblEmpresa, QrLblParametros);
    });
    LblAviso->hide();
}

// Runs once. The stored lambdas outlive this function, so the local helpers numero and total are
// copied into them; q can be held by reference because it names the query object owned by the
// form.
void TFrm_RelPosicaoEstoque9::MontaRelatorio()
{
    report::Report& r = QckRelPosicao;
    // Clears sums that an interrupted listing may have left behind.
    r.beforePrint = [this](report::Report&, bool&) { grupo_ = geral_ = Totais{}; };
    Query& q = *IBQryPosicaoEstoque;
    const auto numero = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asFloat(); };
    // Multiplies the current row's stock by the price field named, as decimals: 3 at 10.50 gives
    // 31.50. The printed line and the sums both use it, so they agree.
    const auto total = [&q](const char* preco) {
        return ProdutoRel(ExatoRel(q.fieldByName(QStringLiteral("SDATEST"))), ExatoRel(q.fieldByName(QString::fromLatin1(preco))));
    };

    report::Band& cab = CabecalhoPosicaoEstoque(r, 96, QrLblEmpresa, QrLblParametros);
    cab.addLabel(QStringLiteral("Grupo"), 0, 60).bold();
    const struct {
        const char* cima;
        const char* baixo;
        double x, largura;
        bool direita;
    } titulos[] = {// Each heading over its own column: the product's code, then the maker's.
                   {"Ref.", "", 0, 95, false},               {"Código", "", 99, 91, false},
                   {"Descrição", "", 194, 300, false},
                   {"Fornecedor", "", 498, 110, false},      {"Qtde", "", 612, 70, true},
                   {"Pr Custo", "Unitário", 686, 80, true},  {"Pr Custo", "Total", 770, 90, true},
                   {"Pr Venda", "Unitário", 864, 80, true},  {"Pr Venda", "Total", 948, 95, true}};
    // Wrapping the text in QByteArray compares its characters; comparing the two char pointers
    // directly would compare addresses. Only the supplier heading is collected in fornecedor_.
    for (const auto& t : titulos)
        TituloColunaRel(cab, t.cima, t.baixo, t.x, t.largura, t.direita, QByteArray(t.cima) == "Fornecedor" ? &fornecedor_ : nullptr,
                        74, 10);

    // Breaks on the group's description, which is why both sorts in Monta begin with it.
    auto& porGrupo = r.addGroup(QStringLiteral("DESCRGRUPO"));
    report::Band& cabGrupo = porGrupo.header(18);
    cabGrupo.name = QStringLiteral("GrupoGrupo");
    cabGrupo.addField(QStringLiteral("DESCRGRUPO"), 0, 2, 600).bold();

    report::Band& det = r.detail(q, 15);
    det.name = QStringLiteral("FooterProduto");
    det.addField(QStringLiteral("CDMRC"), 0, 0, 95);
    det.addField(QStringLiteral("CDMRCFRN"), 99, 0, 91);
    det.addExpression([&q] { return q.fieldByName(QStringLiteral("DESCRMERC")).asString().left(40); }, 194, 0, 300);
    // Joins its heading in fornecedor_, so that the listing can switch the two together.
    fornecedor_.push_back(&det.addExpression([&q] { return q.fieldByName(QStringLiteral("FANTASIAFORNEC")).asString().left(15); }, 498, 0, 110));
    det.addExpression([numero] { return QuantidadeRel(numero("SDATEST")); }, 612, 0, 70).alignRight();
    // PRUNIT feeds the two cost columns and PRBASE the two sale columns; the totals follow the
    // same pairing.
    det.addExpression([&q] { return ValorRel(ExatoRel(q.fieldByName(QStringLiteral("PRUNIT")))); }, 686, 0, 80).alignRight();
    det.addExpression([total] { return ValorRel(total("PRUNIT")); }, 770, 0, 90).alignRight();
    det.addExpression([&q] { return ValorRel(ExatoRel(q.fieldByName(QStringLiteral("PRBASE")))); }, 864, 0, 80).alignRight();
    det.addExpression([total] { return ValorRel(total("PRBASE")); }, 948, 0, 95).alignRight();
    // Adds the row to the group and to the grand total in one pass. The order of the arguments
    // matters: quantity, cost value, sale value.
    det.beforePrint = [this, numero, total](report::Band&, bool&) {
        for (Totais* t : {&grupo_, &geral_})
            t->Soma(numero("SDATEST"), total("PRUNIT"), total("PRBASE"));
    };

    // Takes t by reference and stores that reference in the band's lambdas, so only a member of
    // the form may be passed. Each total sits at the same position as the column it sums.
    const auto totais = [&](report::Band& b, const char* texto, Totais& t) {
        b.frame.top = true;
        // Latin-1 is enough while the texts passed are plain ASCII; an accented one would need
        // fromUtf8, as UTF-8 bytes would be read one by one.
        b.addLabel(QString::fromLatin1(texto), 194, 3).bold();
        b.addExpression([&t] { return InteiroRel(t.quantidade); }, 612, 3, 70).alignRight().bold();
        b.addExpression([&t] { return ValorRel(t.custo); }, 770, 3, 90).alignRight().bold();
        b.addExpression([&t] { return ValorRel(t.venda); }, 948, 3, 95).alignRight().bold();
        // Clearing after printing lets the next group start from zero; the grand total has its own
        // Totais and is untouched by a group's footer.
        b.afterPrint = [&t](report::Band&, bool) { t = Totais{}; };
    };
    report::Band& rodGrupo = porGrupo.footer(20);
    rodGrupo.name = QStringLiteral("FooterGrupo");
    totais(rodGrupo, "TOTAL GRUPO", grupo_);
    report::Band& sumario = r.summary(20);
    sumario.name = QStringLiteral("Sumario");
    totais(sumario, "TOTAL GERAL", geral_);
}
