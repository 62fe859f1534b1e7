/*
 * Prints how much each supplier or product group sold in a period and what percentage of the
 * store's sales that makes. The constructor builds the panel and, once, the report layout for the
 * mode kept in por_. A listing first reads the store's total into TotalLoja, then runs the grouped
 * query, and the detail band divides each row's value by that total as it prints. The running sums
 * are members shared by the detail and summary bands, and the summary clears them for the next
 * pass.
 */
#include "reports/ParticipacaoVendas.h"

#include "core/DTMQUIROVAL.h"
#include "core/EntidadesRelatorio.h"
#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/FiltroVendasProduto.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "products/TelaGrp.h"

#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QVariantMap>

namespace {

constexpr const char* kParticipacaoDica =
    "Este campo deverá ser preenchido com até 3 caracteres alfanumerico. Tecle <F2> para pesquisar a tabela de Grupo.";

} // namespace

// The mode decides which of the two code edits exists. The other one stays null, so code that
// reads them must test por_ first, as TFrame11TbListarClick does.
TFiltroParticipacaoVendas::TFiltroParticipacaoVendas(Por por, QWidget* parent) : TFiltroRelatorio(parent), por_(por)
{
    const bool fornecedor = por == Por::Fornecedor;
    setWindowTitle(fornecedor ? QStringLiteral("Vendas por fornecedor") : QStringLiteral("Vendas por grupo"));
    TFrame11->Label1->setText(fornecedor ? QStringLiteral("Vendas por fornecedor  %") : QStringLiteral("Vendas por grupo  %"));
    resize(665, 300);
    move(105, 113);
    using D = DescricaoEntidadeRel;
    if (fornecedor) {
        FiltroCodigoRel f = DescricaoEntidade(D::Fornecedor);
        Edt_FornecIni = NovoCodigoRel(f, [] {
            BuscaTelaCampo b = BuscaEntidade(BuscaEntidadeRel::Fornecedor);
            b.titulo = QStringLiteral("Fornecedores");
            b.ordem.clear();
            // The indexes depend on the column order that BuscaEntidade gives for suppliers, which
            // must hold at least four columns.
            b.colunas[2].largura = 340;
            b.colunas[3].largura = 135;
            return b;
        }, "Edt_FornecIni", QStringLiteral("Fornecedor.........."), 8, 8, 100, 13, "BtnfornecIni", "LblDsFornecedor");
        LblDsFornecedor = RotuloDe(Edt_FornecIni);
    } else {
        FiltroCodigoRel g = DescricaoEntidade(D::Grupo);
        g.soAoSair = true;
        Edt_Grupo = NovoCodigoRel(g, [] {
            BuscaTelaCampo b = BuscaEntidade(BuscaEntidadeRel::Grupo);
            b.ordem = QStringLiteral(" order by CdGrupo");
            b.colunas[1].largura = 820;
            b.entradaInclusao = QStringLiteral("Grupos");
            return b;
        }, "Edt_Grupo", QStringLiteral("Grupo.................."), 8, 8, 40, 3, "BtnGrupo", "LblDescGrupo", [] {
            // The global Frm_DetalhesGrp and the returned pointer are the same dialog; the cast
            // makes QDialog* the lambda's return type.
            auto* inclusao = Frm_DetalhesGrp = new TFrm_DetalhesGrp;
            inclusao->setWindowTitle(QStringLiteral("Inclusão de grupos"));
            return static_cast<QDialog*>(inclusao);
        });
        Edt_Grupo->setToolTip(QString::fromUtf8(kParticipacaoDica));
        LblDescGrupo = RotuloDe(Edt_Grupo);
        semTeclas_ = {Edt_Grupo};
    }
    Edt_MercIni = NovoCodigoRel(DescricaoEntidade(D::Produto), [] { return BuscaEntidade(BuscaEntidadeRel::ProdutoVenda); },
                                "Edt_MercIni", QStringLiteral("Produto..............."), 8, 34, 120, 14, "BtnMercIni",
                                "LblDsProduto");
    LblDsProduto = RotuloDe(Edt_MercIni);
    // The product checks itself when left; the supplier's exit runs the whole check.
    confereSozinhos_ = {Edt_MercIni};
    data1 = NovaData("data1", QStringLiteral("Data inicial.........."), 8, 60);
    data2 = NovaData("data2", QStringLiteral("Data final............"), 8, 86);
    NovoAviso(8, 120, 500);
    Qr_relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_relatorio->setObjectName(QStringLiteral("Qr_relatorio"));
    FechaAoSair({fornecedor ? DmQuiroval->Qr_Fornec : DmQuiroval->Qr_Grupos, DmQuiroval->Qr_Produtos});
    // Comes last because the layout binds its bands to Qr_relatorio, which must already exist.
    // Later runs change the query's SQL and keep the bands.
    MontaRelatorio();
}

TFiltroParticipacaoVendas::~TFiltroParticipacaoVendas()
{
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
}

void TFiltroParticipacaoVendas::TFrame11TbListarClick()
{
    // Has to pass before the supplier's text is converted further down, since toLongLong turns
    // text it cannot read into 0.
    if (!CodigosNumericosLegiveis())
        return;
    Aguarde aguarde(LblAviso);
    const QString juncao =
        JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS"));
    // The store's whole sales of the period: every document, no filter.
    ConsultaRel loja;
    // Each item's value in exact decimals, rounded once, as the lines below add it.
    const QString valorItem = SqlProdutoRel(QStringLiteral("MERCVENDAS.QUANTIDADE"),
                                            QStringLiteral("MERCVENDAS.PRUNIT - coalesce(MERCVENDAS.DESCONTO, 0)"));
    // With no sale in the period the sum is null, and coalesce makes it 0. The condition 1 = 1
    // lets every later condition be appended with "and". Passing both strings to one arg call
    // replaces them in a single pass, so a percent sign inside one is not taken for a marker.
    loja.sql = QStringLiteral("select coalesce(sum(%2), 0) as TOTAL from MERCVENDAS join CABVENDAS on %1 where 1 = 1")
                   .arg(juncao, valorItem);
    loja.Loja(QStringLiteral("CABVENDAS.CDLOJA"));
    // The dates match those of the printed query, so that a line's value and the total it is
    // divided by cover one period. The description is empty here because the second query supplies
    // the report's text.
    loja.Datas(QStringLiteral("CABVENDAS.DTVND"), data1->date(), data2->date(), {}, QStringLiteral("data1"),
               QStringLiteral("data2"));
    // Becomes true only after TotalLoja has been assigned. If the read fails inside protegido, the
    // run ends before any share is worked out against the total of an earlier run.
    bool lida = false;
    protegido([&] {
        TotalLoja = dbvalue::toDecimal(BuscaLinha(DmQuiroval->DbQuiroval, loja.sql, loja.parametros).value(QStringLiteral("TOTAL")), 2);
        lida = true;
    });
    if (!lida)
        return;

    const bool fornecedor = por_ == Por::Fornecedor;
    const QString nome = fornecedor ? QStringLiteral("FORNEC.RAZAO") : QStringLiteral("GRUPO.DESCRGRUPO");
    ConsultaRel c;
    // The left join keeps the sales of products without a supplier or group: they gather in a line
    // with an empty name instead of dropping out of the report.
    c.sql = QStringLiteral("select %1, sum(%4) as TOTFORNECEDOR, sum(MERCVENDAS.QUANTIDADE) as TOTITENS"
                           " from MERCVENDAS join CABVENDAS on %2 join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC %3"
                           " where 1 = 1")
                .arg(nome, juncao,
                     fornecedor ? QStringLiteral("left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN")
                                : QStringLiteral("left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO"),
                     valorItem);
    c.Loja(QStringLiteral("CABVENDAS.CDLOJA"));
    c.Datas(QStringLiteral("CABVENDAS.DTVND"), data1->date(), data2->date(), QStringLiteral("Vendas entre %1 e %2"),
            QStringLiteral("data1"), QStringLiteral("data2"));
    if (fornecedor) {
        const QString codigo = Edt_FornecIni->text().trimmed();
        // An empty edit is passed as a null QVariant, because converting it would give 0 and ask
        // for a supplier with that code.
        c.Igual(QStringLiteral("MERCAD.CDFRN"), QStringLiteral("CDFRN"), codigo.isEmpty() ? QVariant() : QVariant(codigo.toLongLong()),
                QStringLiteral(". Fornecedor %1"), Edt_FornecIni->text());
    } else {
        c.Igual(QStringLiteral("MERCAD.CDGRUPO"), QStringLiteral("CDGRUPO"), Edt_Grupo->text(), QStringLiteral(". Grupo %1"),
                LblDescGrupo->text());
    }
    c.Igual(QStringLiteral("MERCVENDAS.CDMRC"), QStringLiteral("CDMRC"), Edt_MercIni->text(), QStringLiteral(" e produto %1"),
            Edt_MercIni->text());
    // Can only be added once all conditions are in the text. Grouping is by the printed name, not
    // by the code, so suppliers that share a RAZAO come out as one line.
    c.sql += QStringLiteral(" group by %1 order by %1").arg(nome);
    Qr_relatorio->setDisplayFormat(QStringLiteral("TOTFORNECEDOR"), QStringLiteral(",0.00"));
    // Needed by group only, where the line prints TOTITENS as a field; by supplier an expression
    // formats the number with br::general and ignores the field's format.
    if (!fornecedor)
        Qr_relatorio->setDisplayFormat(QStringLiteral("TOTITENS"), QStringLiteral(",0.00"));
    ListaRelatorio(*Qr_relatorio, c, QckRelPosicao, QrLblEmpresa, QrLblParametros);
}

void TFiltroParticipacaoVendas::MontaRelatorio()
{
    const bool fornecedor = por_ == Por::Fornecedor;
    Query& q = *Qr_relatorio;
    report::Report& r = QckRelPosicao;
    r.documentTitle = fornecedor ? QStringLiteral("Relatório de vendas por fornecedor") : QStringLiteral("Relatório de vendas por  grupo");
    r.font = QFont(QStringLiteral("Arial"), 8);
    report::Band& cab = CabecalhoRelatorio(r, r.documentTitle, 710, QrLblEmpresa, QrLblParametros);
    cab.addLabel(fornecedor ? QStringLiteral("Fornecedor") : QStringLiteral("Grupo"), 0, 84).bold();
    cab.addLabel(QStringLiteral("Total (R$)"), 400, 84).bold();
    cab.addLabel(QStringLiteral("Total ítens"), 500, 70).bold();
    cab.addLabel(QStringLiteral("Vendidos"), 500, 84).bold();
    cab.addLabel(QStringLiteral("Percentual"), 610, 70).bold();
    cab.addLabel(QStringLiteral("%"), 640, 84).bold();
    cab.addHLine(0, 100);

    report::Band& linha = r.detail(q, 16);
    linha.name = QStringLiteral("BandaDetalhe");
    linha.addField(fornecedor ? QStringLiteral("RAZAO") : QStringLiteral("DESCRGRUPO"), 0, 0, 380);
    linha.addField(QStringLiteral("TOTFORNECEDOR"), 470, 0, 0).alignRight();
    if (fornecedor)
        linha.addExpression([&q] { return br::general(q.fieldByName(QStringLiteral("TOTITENS")).asFloat()); }, 570, 0, 0)
            .alignRight();
    else
        linha.addField(QStringLiteral("TOTITENS"), 570, 0, 0).alignRight();
    linha.addExpression([this] { return ValorRel(percentual_); }, 680, 0, 0).alignRight()
        .named(QStringLiteral("LblPerc"));
    // Runs once per row and prepares percentual_, which the line's last expression prints, so it
    // has to happen before the band's expressions are evaluated. It also feeds the three sums
    // shown by the summary.
    linha.beforePrint = [this, &q](report::Band&, bool&) {
        const Decimal valor = ExatoRel(q.fieldByName(QStringLiteral("TOTFORNECEDOR")));
        SomaRel(TotalValor, valor);
        TotalItens += q.fieldByName(QStringLiteral("TOTITENS")).asFloat();
        // A period of no value gives no share; the shares' total adds them as printed.
        const double loja = TotalLoja.toDouble();
        // A value of 250.00 in a store total of 1000.00 gives 25.00. Because each share is rounded
        // before it is added, three lines of 1.00 in a total of 3.00 print 33.33 each and sum to
        // 99.99. With a supplier, group or product filter the sum stays below 100 when other sales
        // exist, as TotalLoja ignores those filters.
        percentual_ = Decimal::fromDouble(loja != 0 ? valor.toDouble() * 100 / loja : 0, 2).value_or(ZeroRel());
        SomaRel(TotalPercentual, percentual_);
    };

    report::Band& soma = r.summary(30);
    soma.name = QStringLiteral("Sumario");
    soma.addHLine(0, 2);
    soma.addLabel(QStringLiteral("TOTAL GERAL"), 0, 8).bold();
    soma.addExpression([this] { return ValorRel(TotalValor); }, 470, 8, 0).alignRight()
        .named(QStringLiteral("LblTotal"));
    soma.addExpression([this] { return br::numberPrecision(TotalItens, 14, 2); }, 570, 8, 0).alignRight()
        .named(QStringLiteral("lbltotitens"));
    soma.addExpression([this] { return ValorRel(TotalPercentual); }, 680, 8, 0).alignRight()
        .named(QStringLiteral("LblTotPerc"));
    // TFrame11TbListarClick does not zero these sums, so without this a second pass over the same
    // report would add to the first. TotalLoja is left alone: it belongs to the run, and another
    // pass still divides by it.
    soma.afterPrint = [this](report::Band&, bool) {
        TotalItens = 0;
        TotalValor = TotalPercentual = ZeroRel();
    };
}
