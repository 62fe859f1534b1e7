/*
 * Builds a sheet with one line per active product: what arrived, what is in stock, what was sold
 * and at which of its prices. Preenche reads each measure for all products into hashes keyed by
 * product code, then joins them in memory into one PLANILHA row per product and commits. The list
 * button selects those rows back with the register's cost and first price, and only there applies
 * the group and subgroup filters. Totals such as cost times quantity are not stored; the column
 * functions work them out while the report prints.
 */
#include "reports/Unt_RelPlanilha.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include "core/DTMQUIROVAL.h"
#include "core/EntidadesRelatorio.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/TabelasTrabalho.h"

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

TFrm_RelPlanilha* Frm_RelPlanilha = nullptr;

namespace {

// What one product's sale items give: the units and the net value at price 1, 2, 3 and any other.
struct PlanilhaBaldes {
    // Positions 0 to 2 stand for register prices 1 to 3 and position 3 for any other price;
    // sufixos in Preenche follows the same order.
    qint64 quantidade[4] = {};
    Decimal valor[4] = {Decimal(0, 2), Decimal(0, 2), Decimal(0, 2), Decimal(0, 2)};
};

// The sums of a product's movements of one code: null when it has none.
struct PlanilhaMovimentos {
    // Kept as variants so that "no movement" stays distinct from a sum of zero until the row is
    // written.
    QVariant ultima, quantidade, valor;
};

// Prices compared as the register keeps them (three decimals).
bool PlanilhaMesmoPreco(double a, double b)
{
    // Rounding to thousandths hides floating-point noise: 10.0004 and 10.0 both give 10000 and
    // match, while 10.001 gives 10001 and does not.
    return std::llround(a * 1000) == std::llround(b * 1000);
}

// A quantity column of the sheet: the sum brought to a whole number, empty stays empty.
QVariant PlanilhaInteiro(const QVariant& v)
{
    // Two kinds of empty arrive here: an invalid variant when the product is not in the hash, and
    // a null one when the database gave a null sum.
    if (!v.isValid() || v.isNull())
        return QVariant();
    return QVariant(br::wholeEven(dbvalue::toDouble(v)));
}

} // namespace

TFrm_RelPlanilha::TFrm_RelPlanilha(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelPlanilha"));
    setWindowTitle(QStringLiteral("Planilha "));
    resize(665, 180);
    move(105, 113);
    Panel1->resize(665, 110);
    using D = DescricaoEntidadeRel;
    using E = BuscaEntidadeRel;
    Edt_Grupo = NovoCodigoRel(DescricaoEntidade(D::Grupo), [] { return BuscaEntidade(E::Grupo); }, "Edt_Grupo",
                              QStringLiteral("Grupo  ...................."), 8, 8, 40, 3, "BtnGrupo", "LblDescGrupo");
    Edt_sgrupo = NovoCodigoRel(DescricaoEntidade(D::SubGrupo), [] { return BuscaEntidade(E::SubGrupo); }, "Edt_sgrupo",
                               QStringLiteral("SubGrupo  .............."), 8, 34, 40, 3, "BtnSubgrupo", "LblDescSGrupo");
    LblDescGrupo = RotuloDe(Edt_Grupo);
    LblDescSGrupo = RotuloDe(Edt_sgrupo);
    NovoAviso(8, 70, 640);
    IBQryPosicaoEstoque = new Query(DmQuiroval->DbQuiroval, this);
    IBQryPosicaoEstoque->setObjectName(QStringLiteral("IBQryPosicaoEstoque"));
    FechaAoSair({DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Grupos});
    // Comes last because the layout takes the address of IBQryPosicaoEstoque for its column
    // functions.
    MontaRelatorio();
}

TFrm_RelPlanilha::~TFrm_RelPlanilha()
{
    if (Frm_RelPlanilha == this)
        Frm_RelPlanilha = nullptr;
}

bool TFrm_RelPlanilha::Preenche()
{
    // The user's earlier rows must go first, as the inserts below add a full new set.
    if (!LimpaTabelaTrabalho(TabelaTrabalho::Planilha))
        return false;
    // Set only as the last step inside protegido, so a failure anywhere in the reading or
    // inserting leaves it false and nothing is committed below.
    bool ok = false;
    protegido([&] {
        Database& db = DmQuiroval->DbQuiroval;
        // Each measure read for every product at once; every active product then gets its row.
        QHash<QString, PlanilhaBaldes> baldes;
        {
            Query q(db);
            // There is no period or store condition, so the sales of all dates and stores count.
            // The three prices are the register's present ones: after a price change, an old sale
            // may move to another bucket.
            q.setSql(QStringLiteral("select I.CDMRC, I.QUANTIDADE, I.PRUNIT, I.DESCONTO, M.PRVENDA1, M.PRVENDA2, M.PRVENDA3"
                                    " from MERCVENDAS I join MERCAD M on M.CDMRC = I.CDMRC"
                                    " where I.TBOLETO = 'V' and M.STATUS = 'A'"));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                // The price before the discount picks the bucket; the discount only lowers the
                // value added to it.
                const double preco = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
                // Stays 3, the "any other" bucket, when none of the register's prices matches.
                int balde = 3;
                // Tried in order and stopped at the first match, so if prices 1 and 2 are both
                // 50.00, a sale at 50.00 counts only under price 1.
                for (int i = 0; i < 3; ++i)
                    if (PlanilhaMesmoPreco(preco, q.fieldByName(QStringLiteral("PRVENDA%1").arg(i + 1)).asFloat())) {
                        balde = i;
                        break;
                    }
                // The whole number of units is used for both the count and the value, so the two
                // agree: 3 units at 10.00 less 1.50 add 3 and 25.50.
                const qint64 unidades = br::wholeEven(q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat());
                // The bracket operator creates a zeroed entry on a product's first sale. The
                // reference is used only within this pass, since a later insertion into the hash
                // may move the entries.
                PlanilhaBaldes& b = baldes[q.fieldByName(QStringLiteral("CDMRC")).asString()];
                b.quantidade[balde] += unidades;
                // The net price times the units in exact decimals, rounded once, each sale's line added as rounded.
                SomaRel(b.valor[balde], ProdutoRel(MenosRel(ExatoRel(q.fieldByName(QStringLiteral("PRUNIT"))),
                                                            ExatoRel(q.fieldByName(QStringLiteral("DESCONTO")))),
                                                   Decimal(unidades, 0)));
            }
        }
        QHash<QString, PlanilhaMovimentos> compras, vendas;
        {
            Query q(db);
            // Grouped by product and code, so each product gives at most one row per code and the
            // assignments below overwrite nothing. Inactive products are read too, but the insert
            // loop never looks them up.
            q.setSql(QStringLiteral("select CDMRC, CDMOVIM, max(DTMVMRC) as ULTIMA, sum(QUANTIDADE) as QUANTIDADE,"
                                    " sum(VALOR) as VALOR from LANCAMOVIM where CDMOVIM in ('01', '51')"
                                    " group by CDMRC, CDMOVIM"));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                // The where clause admits two codes, so whatever is not '01' is '51' and goes to
                // vendas.
                const bool compra = q.fieldByName(QStringLiteral("CDMOVIM")).asString() == QLatin1String("01");
                (compra ? compras : vendas)[q.fieldByName(QStringLiteral("CDMRC")).asString()] = {
                    q.fieldByName(QStringLiteral("ULTIMA")).value(), q.fieldByName(QStringLiteral("QUANTIDADE")).value(),
                    q.fieldByName(QStringLiteral("VALOR")).value()};
            }
        }
        QHash<QString, QVariant> consignado, atual;
        {
            Query q(db);
            // Adds up the balances of all stores but '001' into one figure per product.
            q.setSql(QStringLiteral("select CDMRC, sum(SDATEST) as SALDO from MERLOJ where LOJA <> '001' group by CDMRC"));
            q.open();
            for (q.first(); !q.eof(); q.next())
                consignado.insert(q.fieldByName(QStringLiteral("CDMRC")).asString(), q.fieldByName(QStringLiteral("SALDO")).value());
            // The first colour's balance in the main store.
            q.close();
            // Sorting by colour within the product makes the first row met the one to keep;
            // without the order by, any colour's balance could be taken.
            q.setSql(QStringLiteral("select CDMRC, SDATEST from MERLOJ where LOJA = '001' order by CDMRC, COR"));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                const QString produto = q.fieldByName(QStringLiteral("CDMRC")).asString();
                // Tests for the key and not for a value, so a first colour with a null balance
                // still holds its place and later colours are ignored.
                if (!atual.contains(produto))
                    atual.insert(produto, q.fieldByName(QStringLiteral("SDATEST")).value());
            }
        }
        Query produtos(db);
        // This list decides which rows exist: an active product with no sales, movements or stock
        // still gets a line.
        produtos.setSql(QStringLiteral("select CDMRC from MERCAD where STATUS = 'A' order by CDMRC"));
        produtos.open();
        Query insere(db);
        // The parameter names match the columns, and all of them are set again on each pass,
        // because the statement is reused and a value left over would belong to the product
        // before.
        insere.setSql(QStringLiteral(
            "insert into PLANILHA (USUARIO, CDMRC, DATACHE, QTDECHEG, ESTATUAL, ESTCONSIG, ESTVND, VLVENDA,"
            " QTQUEIMA1, VLQUEIMA1, QTQUEIMA2, VLQUEIMA2, QTQUEIMA3, VLQUEIMA3, QTQUEIMAOUT, VLQUEIMAOUT)"
            " values (:USUARIO, :CDMRC, :DATACHE, :QTDECHEG, :ESTATUAL, :ESTCONSIG, :ESTVND, :VLVENDA,"
            " :QTQUEIMA1, :VLQUEIMA1, :QTQUEIMA2, :VLQUEIMA2, :QTQUEIMA3, :VLQUEIMA3, :QTQUEIMAOUT, :VLQUEIMAOUT)"));
        const QString usuario = UsuarioTabelaTrabalho();
        const char* const sufixos[4] = {"1", "2", "3", "OUT"};
        for (produtos.first(); !produtos.eof(); produtos.next()) {
            const QString produto = produtos.fieldByName(QStringLiteral("CDMRC")).asString();
            // A product missing from the hash gives a default structure with invalid variants,
            // which end up as empty quantities and a blank date.
            const PlanilhaMovimentos compra = compras.value(produto);
            const PlanilhaMovimentos venda = vendas.value(produto);
            const QDate chegada = dbvalue::toDate(compra.ultima);
            insere.setParam(QStringLiteral("USUARIO"), usuario);
            insere.setParam(QStringLiteral("CDMRC"), produto);
            // The date is stored as text; with no arrival, an empty mask of the same ten
            // characters takes its place.
            insere.setParam(QStringLiteral("DATACHE"), chegada.isValid() ? br::date(chegada) : QStringLiteral("  /  /    "));
            insere.setParam(QStringLiteral("QTDECHEG"), PlanilhaInteiro(compra.quantidade));
            const QVariant saldo = atual.value(produto);
            // Unlike the other quantities, a missing or null main-store balance is written as 0
            // and not left empty.
            insere.setParam(QStringLiteral("ESTATUAL"), saldo.isNull() ? QVariant(0) : PlanilhaInteiro(saldo));
            insere.setParam(QStringLiteral("ESTCONSIG"), PlanilhaInteiro(consignado.value(produto)));
            insere.setParam(QStringLiteral("ESTVND"), PlanilhaInteiro(venda.quantidade));
            insere.setParam(QStringLiteral("VLVENDA"), dbvalue::toDouble(venda.valor));
            const PlanilhaBaldes b = baldes.value(produto);
            // The suffixes turn the bucket's position into column names: 0 gives QTQUEIMA1 and
            // VLQUEIMA1, 3 gives QTQUEIMAOUT and VLQUEIMAOUT.
            for (int i = 0; i < 4; ++i) {
                insere.setParam(QStringLiteral("QTQUEIMA") + QLatin1String(sufixos[i]), b.quantidade[i]);
                insere.setParam(QStringLiteral("VLQUEIMA") + QLatin1String(sufixos[i]), QVariant::fromValue(b.valor[i]));
            }
            insere.execSql();
        }
        ok = true;
    });
    // Checked from left to right, so the commit is tried only after all rows went in and the main
    // window exists.
    return ok && Frm_principal && Frm_principal->GravaBanco();
}

void TFrm_RelPlanilha::TFrame11TbListarClick()
{
    Aguarde aguarde(LblAviso, QString::fromUtf8(kAvisoPlanilha));
    if (!Preenche())
        return;
    ConsultaRel c;
    // Cost and price 1 are read from the register at listing time; PLANILHA holds no copy of them.
    c.sql = QStringLiteral("select P.*, M.CUSTO, M.PRVENDA1 from PLANILHA P join MERCAD M on M.CDMRC = P.CDMRC"
                           " where P.USUARIO = :USUARIO");
    c.parametros.insert(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
    // The filters narrow what is printed, not what is stored: the work table has been filled for
    // every active product. They must be added before the order by text, as they extend the where
    // clause.
    c.Igual(QStringLiteral("M.CDGRUPO"), QStringLiteral("CDGRUPO"), Edt_Grupo->text());
    c.Igual(QStringLiteral("M.CDSGRUP"), QStringLiteral("CDSGRUP"), Edt_sgrupo->text());
    c.sql += QStringLiteral(" order by P.CDMRC");
    ListaRelatorio(*IBQryPosicaoEstoque, c, QckRelPlanilha, nullptr, nullptr, true);
    IBQryPosicaoEstoque->close();
}

void TFrm_RelPlanilha::MontaRelatorio()
{
    Query& q = *IBQryPosicaoEstoque;
    report::Report& r = QckRelPlanilha;
    r.documentTitle = QStringLiteral("Planilha");
    r.orientation = report::Orientation::Landscape;
    r.font = QFont(QStringLiteral("Arial"), 8);
    // These small functions are copied into the columns and run at print time, so each call reads
    // the row the query stands on then. They refer to the query object, which has to outlive the
    // report's use of them.
    const auto valor = [&q](const char* campo) { return q.fieldByName(QLatin1String(campo)).asFloat(); };
    const auto vazio = [&q](const char* campo) { return q.fieldByName(QLatin1String(campo)).isNull(); };
    const auto inteiro = [&q](const char* campo) { return QString::number(q.fieldByName(QLatin1String(campo)).asInt64()); };
    const auto quantia = [](double v) { return br::number(v, 2); };
    // A quantity times a price in exact decimals, rounded once to the cent.
    const auto produto = [&q](const char* quantidade, const char* preco) {
        // Needed because the work table stores the factors separately: 3 pieces at a cost of 12.50
        // print 37.50.
        return ValorRel(ProdutoRel(ExatoRel(q.fieldByName(QLatin1String(quantidade))), ExatoRel(q.fieldByName(QLatin1String(preco)))));
    };
    struct PlanilhaColuna {
        const char* titulo;
        std::function<QString()> texto;
        int caracteres;   // the widest value the column takes
    };
    // The order here is the order across the sheet. The "Preço" columns show the net value summed
    // in each bucket, not a unit price.
    const std::vector<PlanilhaColuna> colunas = {
        {"Codigo", [&q] { return q.fieldByName(QStringLiteral("CDMRC")).asString(); }, 14},
        {"Data da chegada", [&q] { return q.fieldByName(QStringLiteral("DATACHE")).asString(); }, 10},
        {"Qtde chegada", [=] { return inteiro("QTDECHEG"); }, 10},
        {"Custo Unit.", [=] { return quantia(valor("CUSTO")); }, 14},
        {"Custo total", [=] { return produto("QTDECHEG", "CUSTO"); }, 16},
        {"Estoque atual", [=] { return inteiro("ESTATUAL"); }, 10},
        {"Cst Est. Atual", [=] { return produto("ESTATUAL", "CUSTO"); }, 16},
        {"Pr. Venda Unit.", [=] { return quantia(valor("PRVENDA1")); }, 14},
        {"Pr. Venda Tot.", [=] { return produto("ESTATUAL", "PRVENDA1"); }, 16},
        {"Est.Consig", [=] { return inteiro("ESTCONSIG"); }, 10},
        {"Valor Consig", [=] { return vazio("ESTCONSIG") ? quantia(0) : produto("ESTCONSIG", "PRVENDA1"); }, 16},
        {"Pecas vend.", [=] { return inteiro("ESTVND"); }, 10},
        {"Vl.Vendido", [=] { return quantia(vazio("ESTVND") ? 0 : valor("VLVENDA")); }, 16},
        {"Qtde 1", [=] { return inteiro("QTQUEIMA1"); }, 8},
        {"Preço 1", [=] { return quantia(valor("VLQUEIMA1")); }, 14},
        {"Qtde 2", [=] { return inteiro("QTQUEIMA2"); }, 8},
        {"Preço 2", [=] { return quantia(valor("VLQUEIMA2")); }, 14},
        {"Qtde 3", [=] { return inteiro("QTQUEIMA3"); }, 8},
        {"Preço 3", [=] { return quantia(valor("VLQUEIMA3")); }, 14},
        {"Qtde out", [=] { return inteiro("QTQUEIMAOUT"); }, 8},
        {"Preço out", [=] { return quantia(valor("VLQUEIMAOUT")); }, 14},
        // The price-1 sales are no mark-down.
        {"Total queimado", [=] { return quantia(valor("VLQUEIMA2") + valor("VLQUEIMA3") + valor("VLQUEIMAOUT")); }, 16},
    };
    report::Band& titulo = r.title(16);
    titulo.name = QStringLiteral("TituloPlanilha");
    // Zero height, so the rows take no space of their own; the group footer below does the
    // printing.
    report::Band& detalhe = r.detail(q, 0);
    detalhe.name = QStringLiteral("BandaDetalhe");
    // One line a product, in the footer of its code's group; the group's header never prints.
    report::Group& grupo = r.addGroup(QStringLiteral("CDMRC"));
    grupo.name = QStringLiteral("GrupoProduto");
    report::Band& linha = grupo.footer(16);
    linha.name = QStringLiteral("FooterProduto");
    constexpr double celula = 6.3;
    double x = 0;
    for (const PlanilhaColuna& c : colunas) {
        titulo.addLabel(QString::fromUtf8(c.titulo), x, 0);
        linha.addExpression(c.texto, x, 0);
        // Each column is as wide as the longer of its widest value and its title, plus one
        // character of gap. "Codigo" takes (14 + 1) * 6.3 = 94.5; "Data da chegada" has 15 letters
        // against 10 for its value, so it takes 16 * 6.3 = 100.8 and the third column starts at
        // 195.3. The title is measured after decoding, so "ç" counts as one character.
        x += (std::max<int>(c.caracteres, static_cast<int>(QString::fromUtf8(c.titulo).size())) + 1) * celula;
    }
}
