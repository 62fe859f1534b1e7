/*
 * Sums purchase items by store, product and colour over a range of entry dates and prints them
 * with grand totals. The constructor lays out the filters and the report once; each listing clears
 * the totals, has Monta turn the filters into SQL, parameters and a filter line, and passes these
 * to ListaRelatorio. OrigemECondicoes builds the part from "from" on separately, so that a derived
 * form can select other columns under the same conditions. The grand totals are gathered while the
 * detail rows print, and the summary band writes them and sets them back to zero.
 */
#include "reports/Unt_RelComprasPorProdutos.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelComprasPorProduto* Frm_RelComprasPorProduto = nullptr;

namespace {

// Starts from the standard supplier lookup and replaces its table, condition, order and columns.
// The list offers suppliers of TIPO 'F', which is narrower than what the edits accept when a code
// is typed.
BuscaTelaCampo ComprasProdutoBuscaFornecedor()
{
    BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Fornecedor);
    b.tabela = QStringLiteral("fornec");
    b.condicao = QStringLiteral(" where TIPO='F'");
    // Reads condicao, so it must come after the line that sets it.
    b.sql = QStringLiteral("select * from Fornec") + b.condicao;
    b.ordem = QStringLiteral(" order by cdFrn");
    b.colunas = {{QStringLiteral("CDFRN"), QStringLiteral("Código"), 60},
                 {QStringLiteral("RAZAO"), QStringLiteral("Nome/Razão Social"), 340},
                 {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Nome Fantasia "), 335},
                 {QStringLiteral("CGC"), QStringLiteral("CNPJ "), 140}};
    return b;
}

// Every product, inactive ones too: the exit check refuses those.
BuscaTelaCampo ComprasProdutoBuscaProduto(Query* consulta)
{
    BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Produto);
    // The lookup runs on the query it is given; the form passes its own QrProdutos, so browsing
    // products does not disturb the report's rows.
    b.consulta = consulta;
    b.tabela = QStringLiteral("mercad");
    // The condition taken over from the standard lookup is dropped, and sql below is written
    // without one, so the two agree.
    b.condicao.clear();
    b.campos.clear();
    b.sql = QStringLiteral("select CDMRC, DESCRMERC, CDMRCFRN from MERCAD");
    b.ordem = QStringLiteral(" order by cdMrc");
    b.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 117},
                 {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 500},
                 {QStringLiteral("CDMRCFRN"), QStringLiteral("Ref.Fornecedor"), 300}};
    return b;
}

} // namespace

TFrm_RelComprasPorProduto::TFrm_RelComprasPorProduto(QWidget* parent)
    : TFiltroRelatorio(parent),
      Qr_relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      QrProdutos(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelComprasPorProduto"));
    setWindowTitle(QStringLiteral("Compras por produto por intervalo de código"));
    resize(720, 330);
    TFrame11->Label1->setText(QStringLiteral("Compras por produtos "));
    Panel1->setGeometry(0, 69, 720, 261);

    int linha = 0;
    // Each call gives the next row and advances the counter: 8, 34, 60 and so on. It must
    // therefore be called once per field, and the order of the statements below is the order on
    // the screen.
    const auto y = [&linha] { return 8 + 26 * linha++; };
    const auto fornecedor = [&](const char* nome, const char* legenda, const char* botao, const char* rotulo) {
        QLineEdit* e = NovoCodigo(TipoCodigoRel::Fornecedor, nome, QString::fromUtf8(legenda), 8, y(), 90,
                                  kDigitosCodigoFornecedor, botao, rotulo, ComprasProdutoBuscaFornecedor);
        // A supplier of any kind is accepted.
        FiltroCodigoRel* f = Filtro(e);
        f->filtroCampo.clear();
        f->filtroValor.clear();
        return e;
    };
    Edt_FornecIni = fornecedor("Edt_FornecIni", "Fornecedor Inicial .", "BtnfornecIni", "LblDsFornecedor");
    Edt_FornecFim = fornecedor("Edt_FornecFim", "Fornecedor Final ...", "BtnFornecFim", "LblDsFornecedor1");
    // Both product fields share QrProdutos. The callback reads it through this, so it depends on
    // the form being alive.
    const auto produto = [&](const char* nome, const char* legenda, const char* botao, const char* rotulo) {
        return NovoCodigo(TipoCodigoRel::Produto, nome, QString::fromUtf8(legenda), 8, y(), 120, kDigitosCodigoProduto, botao,
                          rotulo, [this] { return ComprasProdutoBuscaProduto(QrProdutos.get()); });
    };
    Edt_MercIni = produto("Edt_MercIni", "Produto Inicial  .....", "BtnMercIni", "LblDsProduto");
    Edt_mercfim = produto("Edt_mercfim", "Produto Final .........", "BtnMercFim", "LblDsProduto1");
    data1 = NovaData("data1", QStringLiteral("Data Inicial............"), 8, y());
    data2 = NovaData("data2", QStringLiteral("Data Final.............."), 8, y());
    Edt_Grupo = NovoCodigo(TipoCodigoRel::Grupo, "Edt_Grupo", QStringLiteral("Grupo  ...................."), 8, y(), 50, 3, "BtnGrupo",
                           "LblDescGrupo");
    Edt_sgrupo = NovoCodigo(TipoCodigoRel::SubGrupo, "Edt_sgrupo", QStringLiteral("SubGrupo  .............."), 8, y(), 50, 3,
                            "BtnSubgrupo", "LblDescSGrupo");
    // The descriptions are fetched from the edits just created. OrigemECondicoes later reads the
    // two supplier labels to word the filter line.
    LblDsFornecedor = RotuloDe(Edt_FornecIni);
    LblDsFornecedor1 = RotuloDe(Edt_FornecFim);
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDsProduto1 = RotuloDe(Edt_mercfim);
    LblDescGrupo = RotuloDe(Edt_Grupo);
    LblDescSGrupo = RotuloDe(Edt_sgrupo);
    BtnfornecIni = BotaoDe(Edt_FornecIni);
    BtnFornecFim = BotaoDe(Edt_FornecFim);
    BtnMercIni = BotaoDe(Edt_MercIni);
    BtnMercFim = BotaoDe(Edt_mercfim);
    BtnGrupo = BotaoDe(Edt_Grupo);
    BtnSubgrupo = BotaoDe(Edt_sgrupo);

    LblAviso = new QLabel(Panel1);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    // Placed below the last row: after eight fields linha is 8, so the notice stands at 8 + 26 * 8
    // + 8 = 224. It starts hidden, and the listing hands it to Aguarde.
    LblAviso->setGeometry(8, 8 + 26 * linha + 8, 600, 20);
    LblAviso->hide();

    // Also sets QrLblEmpresa and QrLblParametros, which stay null until then and are needed by the
    // listing.
    MontaRelatorio();
}

TFrm_RelComprasPorProduto::~TFrm_RelComprasPorProduto()
{
    if (Frm_RelComprasPorProduto == this)
        Frm_RelComprasPorProduto = nullptr;
}

void TFrm_RelComprasPorProduto::FormShow()
{
    for (QLabel* l : {LblDsFornecedor, LblDsFornecedor1, LblDsProduto, LblDsProduto1, LblDescGrupo, LblDescSGrupo})
        l->clear();
    // Both ends start at today, so a range left untouched covers a single day.
    data1->setDate(QDate::currentDate());
    data2->setDate(QDate::currentDate());
    move(105, 113);
    Edt_FornecIni->setFocus();
}

void TFrm_RelComprasPorProduto::closeEvent(QCloseEvent* event)
{
    // The shared lookup queries of the data module are closed here if they exist; QrProdutos
    // belongs to the form and is freed with it.
    for (Query* q : {DmQuiroval->Qr_Grupos, DmQuiroval->Qr_SGrupos, DmQuiroval->Qr_Fornec})
        if (q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

// Returns the SQL from "from" to the last condition, without select, grouping or order, and adds
// to p the parameters that it names. Callers check CodigosNumericosLegiveis first, because
// toLongLong turns unreadable text into 0 and the query would then silently look for supplier 0.
QString TFrm_RelComprasPorProduto::OrigemECondicoes(QVariantMap& p, QString* linha) const
{
    // All the joins are inner, so an item appears when its product, its purchase and the
    // purchase's supplier are all found. Both dates are included by "between"; a start later than
    // the end selects nothing.
    QString sql = QStringLiteral("from MERCCOMPRAS join MERCAD on MERCAD.CDMRC = MERCCOMPRAS.CDMRC\n"
                                 "join CABCOMPRAS on ") +
                  JuncaoItensDoDocumento(DocumentoComItens::Compra, QStringLiteral("MERCCOMPRAS"), QStringLiteral("CABCOMPRAS")) +
                  QStringLiteral("\njoin FORNEC on FORNEC.CDFRN = CABCOMPRAS.CDFRN\n"
                                 "where CABCOMPRAS.DTENTR between :DATA1 and :DATA2 and MERCCOMPRAS.CDLOJA = :CDLOJA");
    p.insert(QStringLiteral("DATA1"), data1->date());
    p.insert(QStringLiteral("DATA2"), data2->date());
    p.insert(QStringLiteral("CDLOJA"), LojaAtual());
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // The filter line grows in step with the SQL: each branch below that adds a condition also
    // adds its wording, so what is printed matches what was selected.
    QString l = QStringLiteral("Compras entre ") + data1->date().toString(formato) + QStringLiteral(" e ") + data2->date().toString(formato);
    // Supplier codes compare as numbers (the edits take digits only).
    const QString fIni = Edt_FornecIni->text().trimmed();
    const QString fFim = Edt_FornecFim->text().trimmed();
    // Two ends make a range, but a single one means exactly that supplier, not an open range: 10
    // and 20 give "between 10 and 20", 10 alone gives "= 10" and 20 alone "= 20". As numbers 9
    // comes before 10, which as text it would not.
    if (!fIni.isEmpty() && !fFim.isEmpty()) {
        sql += QStringLiteral(" and CABCOMPRAS.CDFRN between :FORNECEDORINI and :FORNECEDORFIM");
        p.insert(QStringLiteral("FORNECEDORINI"), fIni.toLongLong());
        p.insert(QStringLiteral("FORNECEDORFIM"), fFim.toLongLong());
        l += QStringLiteral(". Fornecedores entre  ") + LblDsFornecedor->text() + QStringLiteral(" e ") + LblDsFornecedor1->text();
    } else if (!fIni.isEmpty()) {
        sql += QStringLiteral(" and CABCOMPRAS.CDFRN = :FORNECEDORINI");
        p.insert(QStringLiteral("FORNECEDORINI"), fIni.toLongLong());
        l += QStringLiteral(". Fornecedor ") + LblDsFornecedor->text();
    } else if (!fFim.isEmpty()) {
        sql += QStringLiteral(" and CABCOMPRAS.CDFRN = :FORNECEDORFIM");
        p.insert(QStringLiteral("FORNECEDORFIM"), fFim.toLongLong());
        l += QStringLiteral(", fornecedor ") + LblDsFornecedor1->text();
    }
    // Each entry joins an edit with its condition, its parameter name and its wording in the
    // filter line. The conditions begin with "and" because the where clause is already open.
    AplicaCondicoesRel({{Edt_Grupo, " and MERCAD.CDGRUPO = :GRUPO", "GRUPO", false, " e Grupo "},
                        {Edt_sgrupo, " and MERCAD.CDSGRUP = :SUBGRUPO", "SUBGRUPO", false, " e SubGrupo "}},
                       sql, p, &l);
    const QString pIni = Edt_MercIni->text().trimmed();
    const QString pFim = Edt_mercfim->text().trimmed();
    // The helper receives the SQL and the parameters and tells which ends were filled; the switch
    // just words the filter line. Products are named there by code, unlike suppliers, which are
    // named by description.
    switch (CondicaoFaixaRel(QStringLiteral("MERCCOMPRAS.CDMRC"), QStringLiteral("PRODUTO"), pIni, pFim, sql, p)) {
    case FaixaRel::Ambas:
        l += QStringLiteral(". Produtos entre  ") + pIni + QStringLiteral(" e ") + pFim;
        break;
    case FaixaRel::SoInicial:
        l += QStringLiteral(" e produto ") + pIni;
        break;
    case FaixaRel::SoFinal:
        l += QStringLiteral(", produto ") + pFim;
        break;
    case FaixaRel::Nenhuma:
        break;
    }
    // A caller that prints no filter line passes null.
    if (linha)
        *linha = l;
    return sql;
}

std::optional<ConsultaRel> TFrm_RelComprasPorProduto::Monta()
{
    // Stops before any SQL is built, leaving parametros_ as it was; the caller then lists nothing.
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    QVariantMap p;
    // The cost is the quantity times the unit price less its discount: 3 units at 10.00 with 0.50
    // off give 3 * 9.50 = 28.50. A null discount counts as 0, since otherwise the price would
    // become null and the item would drop out of the sum. The arg call applies to the select text
    // alone, not to the conditions joined after it. A product bought in two colours gets two
    // lines.
    const QString sql = QStringLiteral(
                            "select MERCCOMPRAS.CDLOJA, MERCCOMPRAS.CDMRC, MERCAD.DESCRMERC, MERCCOMPRAS.COR,"
                            " sum(%1) as TOTCUSTO, sum(MERCCOMPRAS.QUANTFAT) as QUANTIDADE\n")
                            // Each item in exact decimals, rounded once; the line the sum of its items.
                            .arg(SqlProdutoRel(QStringLiteral("MERCCOMPRAS.QUANTFAT"),
                                               QStringLiteral("MERCCOMPRAS.PRUNIT - coalesce(MERCCOMPRAS.DESCONTO, 0)"))) +
                        OrigemECondicoes(p, &parametros_) +
                        QStringLiteral("\ngroup by MERCCOMPRAS.CDLOJA, MERCCOMPRAS.CDMRC, MERCAD.DESCRMERC, MERCCOMPRAS.COR"
                                       "\norder by MERCCOMPRAS.CDLOJA, MERCCOMPRAS.CDMRC, MERCCOMPRAS.COR");
    // Set at each listing, so a change in the main form's quantity format is picked up; without a
    // main form the format is empty.
    Qr_relatorio->setDisplayFormat(QStringLiteral("QUANTIDADE"), Frm_principal ? Frm_principal->FormatoDecimais : QString());
    Qr_relatorio->setDisplayFormat(QStringLiteral("TOTCUSTO"), QStringLiteral(",0.00"));
    // p and parametros_ were filled as a side effect of building sql above, so they can be read
    // from here on.
    return ConsultaRel{sql, p, parametros_};
}

void TFrm_RelComprasPorProduto::TFrame11TbListarClick()
{
    // Lives until the method ends, so the notice covers both the building of the query and the
    // listing.
    Aguarde aviso(LblAviso);
    protegido([&] {
        // The totals start from zero here as well as after the summary, because a rendering that
        // stopped before the summary would leave part of its sums behind.
        totalQuantidade_ = 0;
        totalCusto_ = ZeroRel();
        if (const std::optional<ConsultaRel> c = Monta())
            ListaRelatorio(*Qr_relatorio, *c, QckRelPosicao, QrLblEmpresa, QrLblParametros);
    });
}

// Builds the layout once. The labels and fields set by the beforePrint handlers belong to the
// bands, and the handlers keep references to them for later renderings.
void TFrm_RelComprasPorProduto::MontaRelatorio()
{
    report::Report& r = QckRelPosicao;
    r.documentTitle = QStringLiteral("Relatório de compras por produto");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Landscape;
    r.font.setPointSizeF(8);
    Query& q = *Qr_relatorio;

    report::Band& cab = r.pageHeader(84);
    cab.name = QStringLiteral("PageHeaderBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Relatório de compras por produto"), 0, 20).fullWidth().alignCenter().bold().fontSize(10);
    QrLblParametros = &cab.addLabel(QString(), 0, 38);
    cab.addLabel(QStringLiteral("Data :"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    cab.addLabel(QStringLiteral("Hora: "), 0, 18);
    cab.addSystemData(report::SysKind::Time, 40, 18);
    cab.addLabel(QStringLiteral("Página :"), 960, 2);
    cab.addSystemData(report::SysKind::PageNumber, 1010, 2);
    cab.addHLine(0, 56);
    // The detail band below repeats these positions and widths, so both have to change together.
    const struct {
        const char* titulo;
        double x, largura;
        bool direita;
    } titulos[] = {{"Refer.", 0, 110, false},     {"Embalagem", 112, 80, false}, {"Descrição", 194, 420, false},
                   {"Fornecedor", 616, 260, false}, {"Qtde", 874, 80, true},      {"Pr.Custo", 956, 90, true}};
    for (const auto& t : titulos) {
        auto& l = cab.addLabel(QString::fromUtf8(t.titulo), t.x, 62, t.largura);
        l.bold();
        if (t.direita)
            l.alignRight();
    }
    cab.addHLine(0, 80);

    report::Band& det = r.detail(q, 18);
    det.name = QStringLiteral("BandaDetalhe");
    det.addField(QStringLiteral("CDMRC"), 0, 0, 110);
    // COR is the column printed under the heading "Embalagem", and it is also part of the
    // grouping.
    det.addField(QStringLiteral("COR"), 112, 0, 80);
    det.addField(QStringLiteral("DESCRMERC"), 194, 0, 420);
    // The product's usual supplier, not those of the summed purchases.
    auto& fornecedor = det.addLabel(QString(), 616, 0, 260);
    fornecedor.name = QStringLiteral("LblFornecedor");
    // The last column ends inside the right margin.
    det.addField(QStringLiteral("QUANTIDADE"), 874, 0, 80).alignRight();
    det.addField(QStringLiteral("TOTCUSTO"), 956, 0, 90).alignRight();
    det.addHLine(0, 16);
    // Runs for each row before it prints. The supplier takes two lookups, from the product to its
    // CDFRN in MERCAD and from there to the name in FORNEC; a product without a supplier code
    // skips the second and leaves the column blank. The label is set on every row, so no name
    // carries over from the previous one.
    det.beforePrint = [this, &q, &fornecedor](report::Band&, bool&) {
        Database& db = DmQuiroval->DbQuiroval;
        const QString codigo = BuscaCampoSemTrim(QStringLiteral("CDFRN"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"), db,
                                                 q.fieldByName(QStringLiteral("CDMRC")).asString());
        fornecedor.setText(codigo.isEmpty() ? QString()
                                            : BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"),
                                                                 QStringLiteral("FORNEC"), db, codigo));
        // The quantity is added up as a double, while the cost stays an exact decimal so that no
        // binary rounding enters the money total.
        totalQuantidade_ += q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        SomaRel(totalCusto_, ExatoRel(q.fieldByName(QStringLiteral("TOTCUSTO"))));
    };

    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Total dos produtos"), 194, 4).bold();
    auto& quantidade = sumario.addLabel(QString(), 874, 4, 80);
    quantidade.name = QStringLiteral("LblTotQtde");
    quantidade.alignRight().bold();
    // Starts further left than its column but ends at the same edge: 936 + 110 and 956 + 90 are
    // both 1046. The larger grand total gets 20 more in width.
    auto& custo = sumario.addLabel(QString(), 936, 4, 110);
    custo.name = QStringLiteral("LblTotCustoGeral");
    custo.alignRight().bold();
    // Back to zero once printed: a second rendering of the same report starts again.
    sumario.beforePrint = [this, &quantidade, &custo](report::Band&, bool&) {
        // The texts are taken before the totals are cleared; the other way round the summary would
        // print zeros.
        quantidade.setText(QuantidadeRel(totalQuantidade_));
        custo.setText(ValorRel(totalCusto_));
        totalQuantidade_ = 0;
        totalCusto_ = ZeroRel();
    };
}
