/*
 * Lists sale items whose net price differs from the register price. The SQL selects the items by
 * date, store and the window's filters but does not compare prices; that happens row by row while
 * printing. The detail band's beforePrint calls CalculaDiferencaPreco, keeps the result in linha_
 * for the column expressions, and uses its imprime flag to suppress the line or add it to the
 * total. The constructor builds the fields, the query and the layout, in that order, before the
 * list button can use them.
 */
#include "reports/Unt_RelVendasPorProduto4.h"

#include "core/DTMQUIROVAL.h"
#include "core/EntidadesRelatorio.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Decimal.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/FiltroVendasProduto.h"

#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <optional>
#include <tuple>

TFrm_RelVendasPorProduto4* Frm_RelVendasPorProduto4 = nullptr;

namespace {

// Returns a function that builds the search description anew at each call, starting from the
// shared one for the entity. Only supplier and product are adjusted; the other entities keep the
// shared description as it is. The entity is captured by value because the function outlives this
// call.
std::function<BuscaTelaCampo()> PrecoDiferenteBusca(BuscaEntidadeRel entidade)
{
    return [entidade] {
        BuscaTelaCampo b = BuscaEntidade(entidade);
        if (entidade == BuscaEntidadeRel::Fornecedor) {
            b.ordem = QStringLiteral(" order by CdFrn");
        } else if (entidade == BuscaEntidadeRel::Produto) {
            // Active products only, code and description.
            b.sql = QStringLiteral("select * from mercad where status='A'");
            // The same status test stands in sql above and here, so a change to one has to be made
            // in the other.
            b.condicao = QStringLiteral("where status='A'");
            // Keeps the first two columns, the second with a new width of 800, and drops any
            // others. The shared description must therefore bring at least two.
            b.colunas = {b.colunas[0], ColunaBusca{b.colunas[1].campo, b.colunas[1].titulo, 800}};
            b.ordem = QStringLiteral(" order by CdMrc");
        }
        return b;
    };
}

// Turns a price into a whole number of thousandths, 10.2 into 10200, so that prices are compared
// as integers and not as doubles. A value that Decimal cannot hold counts as 0.
qint64 PrecoDiferenteMilesimos(double valor)
{
    const std::optional<Decimal> d = Decimal::fromDouble(valor, 3);
    return d ? d->units() : 0;
}

} // namespace

DiferencaPreco CalculaDiferencaPreco(double quantidade, double preco, double desconto, double precoCadastro)
{
    DiferencaPreco d;
    // In thousandths, so that 10,30 less 0,10 is exactly the register's 10,200.
    const qint64 unitario = PrecoDiferenteMilesimos(preco) - PrecoDiferenteMilesimos(desconto);
    const qint64 diferenca = unitario - PrecoDiferenteMilesimos(precoCadastro);
    d.liquido = static_cast<double>(unitario) / 1000.0;
    // The scale of 3 turns the thousandths back into an amount: 250 becomes 0.250.
    d.total = ProdutoRel(ExatoRel(quantidade), Decimal(diferenca, 3)).toDouble();
    // The sign does not matter: an item sold below the register price also prints, with a negative
    // total that lowers the sum.
    d.imprime = diferenca != 0 && quantidade != 0;
    return d;
}

TFrm_RelVendasPorProduto4::TFrm_RelVendasPorProduto4(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelVendasPorProduto4"));
    setWindowTitle(QStringLiteral("Produtos vendidos com preço diferente do cadastro"));
    resize(665, 380);
    move(105, 113);
    conferePorEdit_ = true;
    using D = DescricaoEntidadeRel;
    using E = BuscaEntidadeRel;
    int y = 8;
    // Hands out the current row and moves 26 down, so the order of the calls below is the order on
    // screen. Nine fields starting at 8 leave y at 242, which puts the notice at 250.
    const auto proxima = [&y] { const int atual = y; y += 26; return atual; };
    Edt_FornecIni = NovoCodigoRel(DescricaoEntidade(D::Fornecedor), PrecoDiferenteBusca(E::Fornecedor), "Edt_FornecIni",
                                  QStringLiteral("Fornecedor Inicial ."), 8, proxima(), 70, 9, "BtnfornecIni", "LblDsFornecedor");
    Edt_FornecFim = NovoCodigoRel(DescricaoEntidade(D::Fornecedor), PrecoDiferenteBusca(E::Fornecedor), "Edt_FornecFim",
                                  QStringLiteral("Fornecedor Final ..."), 8, proxima(), 70, 9, "BtnFornecFim", "LblDsFornecedor1");
    Edt_MercIni = NovoCodigoRel(DescricaoEntidade(D::Produto), PrecoDiferenteBusca(E::Produto), "Edt_MercIni",
                                QStringLiteral("Produto Inicial  ....."), 8, proxima(), 120, 14, "BtnMercIni", "LblDsProduto");
    Edt_mercfim = NovoCodigoRel(DescricaoEntidade(D::Produto), PrecoDiferenteBusca(E::Produto), "Edt_mercfim",
                                QStringLiteral("Produto Final ........."), 8, proxima(), 120, 14, "BtnMercFim", "LblDsProduto1");
    Edt_clienteini = NovoCodigoRel(DescricaoEntidade(D::Cliente), PrecoDiferenteBusca(E::Cliente), "Edt_clienteini",
                                   QStringLiteral("Cliente ..................."), 8, proxima(), 70, 9, "BitBtn1",
                                   "LblDsClienteIni");
    Edt_CdCom1 = NovoCodigoRel(DescricaoEntidade(D::Representante), PrecoDiferenteBusca(E::RepresentanteVendas),
                               "Edt_CdCom1", QStringLiteral("Representante ......"), 8, proxima(), 40, 3, "BtnCdCom1",
                               "LblDsVendedor1");
    RestringeAoSair(Edt_CdCom1);
    Edt_CdRat = NovoCodigoRel(DescricaoEntidade(D::Ramo), PrecoDiferenteBusca(E::Ramo), "Edt_CdRat",
                              QStringLiteral("Ramo de atividade "), 8, proxima(), 40, 3, "BtnRamo1", "LblRamo");
    data1 = NovaData("data1", QStringLiteral("Data Inicial............"), 8, proxima());
    data2 = NovaData("data2", QStringLiteral("Data Final.............."), 8, proxima());
    // The labels are fetched from their edits, so these lines must follow the creation of all
    // seven code fields.
    LblDsFornecedor = RotuloDe(Edt_FornecIni);
    LblDsFornecedor1 = RotuloDe(Edt_FornecFim);
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDsProduto1 = RotuloDe(Edt_mercfim);
    LblDsClienteIni = RotuloDe(Edt_clienteini);
    LblDsVendedor1 = RotuloDe(Edt_CdCom1);
    LblRamo = RotuloDe(Edt_CdRat);
    NovoAviso(8, y + 8, 500);
    Qr_relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_relatorio->setObjectName(QStringLiteral("Qr_relatorio"));
    // Comes last because the layout binds to Qr_relatorio.
    MontaRelatorio();
}

TFrm_RelVendasPorProduto4::~TFrm_RelVendasPorProduto4()
{
    if (Frm_RelVendasPorProduto4 == this)
        Frm_RelVendasPorProduto4 = nullptr;
}

void TFrm_RelVendasPorProduto4::TFrame11TbListarClick()
{
    // Leaves without touching the query or the report when the codes fail the check.
    if (!CodigosNumericosLegiveis())
        return;
    Aguarde aguarde(LblAviso);
    ConsultaRel c;
    // MERCVENDAS.* supplies PRUNIT, DESCONTO, QUANTIDADE and NBOLETO, which the layout reads by
    // name; PRVENDA1 is the register price they are compared with.
    c.sql = QStringLiteral("select MERCVENDAS.*, MERCAD.DESCRMERC, MERCAD.PRVENDA1"
                           " from MERCVENDAS join CABVENDAS on %1"
                           " join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC"
                           " join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE"
                           " where CABVENDAS.TBOLETO = 'V'")
                .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS")));
    // The period, the store and the field filters each extend the condition, so they all come
    // before the order by is appended.
    c.Datas(QStringLiteral("CABVENDAS.DTVND"), data1->date(), data2->date(), QStringLiteral("Vendas entre %1 e %2"),
            QStringLiteral("data1"), QStringLiteral("data2"));
    c.Loja(QStringLiteral("MERCVENDAS.CDLOJA"));
    // The list is positional: the two nulls hold their places so that the three labels after them
    // land in the right members.
    AplicaFiltrosVendasProduto(c, {Edt_FornecIni, Edt_FornecFim, Edt_MercIni, Edt_mercfim, Edt_clienteini, Edt_CdCom1,
                                   Edt_CdRat, nullptr, nullptr, LblDsClienteIni, LblDsVendedor1, LblRamo});
    c.sql += QStringLiteral(" order by MERCVENDAS.CDLOJA, MERCVENDAS.NBOLETO, MERCVENDAS.CDMRC");
    Qr_relatorio->setDisplayFormat(QStringLiteral("PRVENDA1"), QStringLiteral(",0.00"));
    // Without the main window the quantity keeps the field's own format.
    if (Frm_principal)
        Qr_relatorio->setDisplayFormat(QStringLiteral("QUANTIDADE"), Frm_principal->FormatoDecimais);
    ListaRelatorio(*Qr_relatorio, c, QckRelPosicao, QrLblEmpresa, QrLblParametros);
}

void TFrm_RelVendasPorProduto4::MontaRelatorio()
{
    Query& q = *Qr_relatorio;
    report::Report& r = QckRelPosicao;
    r.documentTitle = QStringLiteral("Relatório de produtos vendidos com preço diferente do cadastro");
    r.orientation = report::Orientation::Landscape;
    r.font = QFont(QStringLiteral("Arial"), 8);
    // Starts each print from zero, since the same report object is printed again on every listing.
    r.beforePrint = [this](report::Report&, bool&) { TotalDiferenca = Decimal(0, 2); };
    report::Band& cab = CabecalhoRelatorio(r, QStringLiteral("Relatório de produtos vendidos com preço diferente do cadastro"), 1040, QrLblEmpresa, QrLblParametros);
    // Titles at 70 and 84 form two-row headings, such as "Pr.Venda" over "Unitário"; those at 80
    // stand alone beside them.
    const std::tuple<const char*, double, double> titulos[] = {
        {"Código", 0, 80},      {"Descrição", 110, 80}, {"Fornecedor", 450, 80}, {"Qtde", 640, 80},
        {"Pr.Venda", 700, 70},  {"Unitário", 700, 84},  {"Pr.Cadastro", 790, 70}, {"Unitário", 790, 84},
        {"Diferença", 890, 70}, {"Total", 890, 84},     {"Boleto", 980, 80}};
    for (const auto& [t, x, y] : titulos)
        cab.addLabel(QString::fromUtf8(t), x, y).bold();
    cab.addHLine(0, 100);

    report::Band& linha = r.detail(q, 16);
    linha.name = QStringLiteral("BandaDetalhe");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 105);
    linha.addField(QStringLiteral("DESCRMERC"), 110, 0, 330);
    linha.addExpression([this] { return fornecedor_; }, 450, 0, 180).named(QStringLiteral("LblFornecedor"));
    linha.addField(QStringLiteral("QUANTIDADE"), 690, 0, 0).alignRight();
    // Shows two decimals while the comparison uses three, so a line can print with prices that
    // look alike: 10.204 against 10.200 shows 10.20 in both columns.
    linha.addExpression([this] { return br::numberPrecision(linha_.liquido, 10, 2); }, 770, 0, 0).alignRight()
        .named(QStringLiteral("lblvenda"));
    linha.addField(QStringLiteral("PRVENDA1"), 870, 0, 0).alignRight();
    // Every digit of the difference, which the total adds as printed.
    linha.addExpression([this] { return ValorRel(ExatoRel(linha_.total)); }, 960, 0, 0).alignRight()
        .named(QStringLiteral("lbldif"));
    linha.addField(QStringLiteral("NBOLETO"), 1040, 0, 0).alignRight();
    // Setting imprime to false suppresses the current line. The lookups and the calculation run
    // for each row of the query, including those that do not print.
    linha.beforePrint = [this, &q](report::Band&, bool& imprime) {
        Database& db = DmQuiroval->DbQuiroval;
        const QString cdfrn = BuscaCampoSemTrim(QStringLiteral("CDFRN"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"), db,
                                                q.fieldByName(QStringLiteral("CDMRC")).asString());
        fornecedor_ = BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"), db, cdfrn);
        linha_ = CalculaDiferencaPreco(q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(),
                                       q.fieldByName(QStringLiteral("PRUNIT")).asFloat(),
                                       q.fieldByName(QStringLiteral("DESCONTO")).asFloat(),
                                       q.fieldByName(QStringLiteral("PRVENDA1")).asFloat());
        imprime = linha_.imprime;
        // Suppressed lines stay out, which keeps the total equal to the sum of the printed column.
        if (imprime)
            SomaRel(TotalDiferenca, ExatoRel(linha_.total));
    };

    report::Band& soma = r.summary(30);
    soma.name = QStringLiteral("Sumario");
    soma.addHLine(0, 2);
    soma.addLabel(QStringLiteral("Total dos produtos"), 0, 8).bold();
    soma.addExpression([this] { return ValorRel(TotalDiferenca); }, 960, 8, 0).alignRight()
        .named(QStringLiteral("lbldiftotal"));
    // Runs after the summary has shown the total, so clearing it here does not affect the printed
    // figure.
    soma.afterPrint = [this](report::Band&, bool) { TotalDiferenca = Decimal(0, 2); };
}
