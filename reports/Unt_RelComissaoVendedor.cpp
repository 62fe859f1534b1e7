/*
 * Prints the commission of each representative on the receivables whose SITUACAO is 'R', with an
 * analytic form that adds the items sold. Monta gives the base class the SQL, the date column and
 * the order; each row then gets its Total from noletoCalcFields, and the bands laid out by
 * MontaRelatorio print it. The handlers keep two pairs of running sums, one cleared after each
 * representative's footer and one kept until the summary. The rows must arrive ordered by
 * representative for the groups and their totals to hold.
 */
#include "reports/Unt_RelComissaoVendedor.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "sales/RegrasVendas.h"

#include <QLabel>

TFrm_RelComissaoVendedor* Frm_RelComissaoVendedor = nullptr;

// The fees are taken off for "D" and added for anything else, an empty text included. With a value
// of 100.00, discount 5.00, interest 2.00 and fees 3.00, the subtotal is 97.00 and the result
// 94.00 for "D" or 100.00 otherwise. The comparison is exact, so the caller trims the text first.
Decimal TotalTituloComissao(const Decimal& valor, const Decimal& desconto, const Decimal& juros, const Decimal& taxas,
                            const QString& debCredito)
{
    const Decimal semTaxas = MaisRel(MenosRel(valor, desconto), juros);
    return debCredito == QLatin1String("D") ? MenosRel(semTaxas, taxas) : MaisRel(semTaxas, taxas);
}

TFrm_RelComissaoVendedor::TFrm_RelComissaoVendedor(QWidget* parent)
    : TFiltroComissao(QStringLiteral("Frm_RelComissaoVendedor"), QString(), parent),
      Qr_Boleto(std::make_unique<Query>(DmQuiroval->DbQuiroval)),
      Qr_Produtos(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setWindowTitle(QStringLiteral("Comissão de representante"));
    TFrame11->Label1->setText(QStringLiteral("Comissão por representante"));
    // Total is in no table: it is declared here with two decimals and filled for each row by the
    // handler below. The field must be there before its format is set, and the detail band refers
    // to it by this name.
    Qr_Boleto->addCalcField(QStringLiteral("Total"), FieldType::Decimal, 0, 2);
    Qr_Boleto->setDisplayFormat(QStringLiteral("Total"), QStringLiteral(",0.00"));
    Qr_Boleto->setOnCalcFields([this](DataSet& ds) { noletoCalcFields(ds); });
    MontaRelatorio();
}

TFrm_RelComissaoVendedor::~TFrm_RelComissaoVendedor()
{
    if (Frm_RelComissaoVendedor == this)
        Frm_RelComissaoVendedor = nullptr;
}

void TFrm_RelComissaoVendedor::noletoCalcFields(DataSet& ds)
{
    // An empty amount counts as zero, so a receivable without discount, interest or fees still
    // gets its total.
    const auto valor = [&ds](const char* campo) {
        const Field& f = ds.fieldByName(QLatin1String(campo));
        return f.isNull() ? ZeroRel() : ExatoRel(f);
    };
    // Whether the fees are added or taken off depends on the payment means, which is looked up for
    // each row calculated.
    const QString debCredito = BuscaCampo(QStringLiteral("DEBCREDITO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"),
                                          DmQuiroval->DbQuiroval, ds.fieldByName(QStringLiteral("CDMPG")).asString());
    ds.fieldByName(QStringLiteral("Total"))
        .setValue(QVariant::fromValue(
            TotalTituloComissao(valor("VLTIT"), valor("DESCONTO"), valor("JUROS"), valor("TAXAS"), debCredito.trimmed())));
}

// The query gives one row per receivable, so a sale with three of them gives three lines. The
// joins are inner: a sale whose representative or client is not registered, or which has no
// receivable in situation 'R', does not appear.
bool TFrm_RelComissaoVendedor::Monta()
{
    // A receivable belongs to the sale of its own store and number.
    QString sql = QStringLiteral("select CABVENDAS.NBOLETO, CABVENDAS.CDLOJA, CABVENDAS.CDCOM, CABVENDAS.PEDIDOS, CABVENDAS.PERCCOMIS,"
                                 " CABVENDAS.DTVND, CLIENTES.NOME, CONTASARECEBER.NTITULO, CONTASARECEBER.DTVNC,"
                                 " CONTASARECEBER.VLTIT, CONTASARECEBER.DESCONTO, CONTASARECEBER.JUROS, CONTASARECEBER.TAXAS,"
                                 " CONTASARECEBER.CDMPG"
                                 " from CABVENDAS join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM"
                                 " join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE"
                                 " join CONTASARECEBER on ")
                  + JuncaoItensDoDocumento(DocumentoComItens::TituloVenda, QStringLiteral("CONTASARECEBER"), QStringLiteral("CABVENDAS"))
                  + QStringLiteral(" where CONTASARECEBER.SITUACAO = 'R'");
    // CDCOM leads the order because the group needs a representative's rows together. Scattered
    // rows would give the same representative several headers and partial totals.
    return MostraComissao(*Qr_Boleto, *Qr_Produtos, sql, "CONTASARECEBER.DTVNC",
                          " order by CABVENDAS.CDCOM, CABVENDAS.DTVND, CABVENDAS.NBOLETO, CONTASARECEBER.DTVNC,"
                          " CONTASARECEBER.NTITULO");
}

void TFrm_RelComissaoVendedor::TFrame11TbListarClick()
{
    // Monta is handed over as a function, so ListaComissao decides when the query runs.
    ListaComissao([this] { return Monta(); });
}

void TFrm_RelComissaoVendedor::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Comissão de vendas por data de pagamento");
    // All four sums start at zero in each run, so printing the report again does not add to the
    // figures of the run before.
    r.beforePrint = [this](report::Report&, bool&) { vendedorValor_ = vendedorComissao_ = geralValor_ = geralComissao_ = ZeroRel(); };
    CabecalhoComissao(QStringLiteral("Comissão de vendas por data de pagamento"), 70);
    Query& q = *Qr_Boleto;

    report::Group& porVendedor = GrupoRepresentante(r, 44);
    report::Band& grupo = porVendedor.header();
    LblBanco = &grupo.addLabel(QString(), 0, 2);
    LblBanco->bold();
    // The left edges repeat those of the detail fields below; move a title and its field together.
    const std::pair<const char*, double> colunas[] = {{"Nº Venda", 0},  {"Pedido", 90},    {"Data", 300},        {"Cliente", 390},
                                                      {"Valor", 700},   {"Comissão", 800}, {"Comissão R$", 880}};
    for (const auto& [texto, x] : colunas)
        grupo.addLabel(QString::fromUtf8(texto), x, 24).bold();
    // Runs with the query on a row of the group being opened, so the register is read once for
    // each header and not for each line. A column absent from the result gives an empty text.
    grupo.beforePrint = [this, &q](report::Band&, bool&) {
        const QVariantMap c = BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("Select * from comis where cdcom=:cdcom"),
                                         {{QStringLiteral("cdcom"), q.fieldByName(QStringLiteral("CDCOM")).asString()}});
        LblBanco->setText(QStringLiteral("Vendedor: ") + c.value(QStringLiteral("NOMECOMIS")).toString() + QStringLiteral("   ")
                          + c.value(QStringLiteral("BANCO")).toString() + QStringLiteral("   ")
                          + c.value(QStringLiteral("AGENCIA")).toString());
    };

    report::Band& det = r.detail(q, 18);
    det.name = QStringLiteral("BandaDetalhe");
    det.addField(QStringLiteral("NTITULO"), 0, 0, 86);
    det.addField(QStringLiteral("PEDIDOS"), 90, 0, 206);
    det.addField(QStringLiteral("DTVNC"), 300, 0, 86);
    det.addField(QStringLiteral("NOME"), 390, 0, 300);
    det.addField(QStringLiteral("Total"), 700, 0, 90).format(QStringLiteral(",0.00")).alignRight();
    det.addField(QStringLiteral("PERCCOMIS"), 800, 0, 60).format(QStringLiteral(",0.00")).alignRight();
    // The commission in money is not a field of the query, so the handler works it out and writes
    // it in this label.
    report::Label* comissao = &det.addLabel(QString(), 880, 0, 100);
    comissao->alignRight();
    det.beforePrint = [this, &q, comissao](report::Band&, bool&) {
        const Decimal total = ExatoRel(q.fieldByName(QStringLiteral("Total")));
        // An empty percentage counts as 0: the line earns no commission, but its value still
        // enters both value sums.
        const Field& perc = q.fieldByName(QStringLiteral("PERCCOMIS"));
        SomaRel(vendedorValor_, total);
        SomaRel(geralValor_, total);
        // The line's commission to the cent, half up, as the rules round it; the representative's
        // and the grand commission are the sums of the commissions as printed.
        const Decimal linha = PercentualDaVenda(perc.isNull() ? ZeroRel() : ExatoRel(perc), total);
        comissao->setText(ValorRel(linha));
        SomaRel(vendedorComissao_, linha);
        SomaRel(geralComissao_, linha);
    };
    TitulosItens(det, "FilhoVenda",
                 {{"Código", 40}, {"Descrição", 160}, {"Quant", 520}, {"Valor", 600}, {"Total", 700}, {"Comissão", 800}});

    // The items of the receivable's sale, in the analytic form only.
    report::Section& itens = ItensDaVenda(r, q, *Qr_Produtos, true);
    report::Band& item = itens.detail(16);
    item.name = QStringLiteral("SubProdutos");
    item.addField(QStringLiteral("CDMRC"), 40, 0, 116);
    item.addField(QStringLiteral("DESCRMERC"), 160, 0, 356);
    item.addField(QStringLiteral("QUANTIDADE"), 520, 0, 76).alignRight();
    item.addField(QStringLiteral("PRUNIT"), 600, 0, 90).format(QStringLiteral(",0.00")).alignRight();
    // Worked out for the item being printed: 1.5 at 3.33 is multiplied to exactly 4.995 before any
    // rounding, and only the finished product becomes a double. It enters none of the sums, so a
    // sale's items shown under two of its receivables do not inflate the totals.
    item.addExpression([this] {
        // The item's value in exact decimals, rounded once.
        return ValorComissao(ProdutoRel(ExatoRel(Qr_Produtos->fieldByName(QStringLiteral("QUANTIDADE"))),
                                        ExatoRel(Qr_Produtos->fieldByName(QStringLiteral("PRUNIT"))))
                                 .toDouble());
    }, 700, 0, 90).alignRight();
    item.addField(QStringLiteral("COMISSAOPRODVENDA"), 800, 0, 70).alignRight();

    // The pairs 700, 90 and 880, 100 are the left edge and width of the detail's total and
    // commission, which keeps the sums under their columns.
    const ColunasTotaisComissao colunasTotais{390, 700, 90, 880, 100};
    const auto [somaValor, somaComissao] = RodapeRepresentante(porVendedor, colunasTotais);
    // The labels take the sums before these are cleared for the next representative. Without the
    // clearing, 100.00 for one and 50.00 for the next would print 150.00 in the second footer. The
    // grand sums are left as they are.
    porVendedor.footer().beforePrint = [this, somaValor, somaComissao](report::Band&, bool&) {
        somaValor->setText(ValorRel(vendedorValor_));
        somaComissao->setText(ValorRel(vendedorComissao_));
        vendedorValor_ = vendedorComissao_ = ZeroRel();
    };

    const auto [geralValor, geralComissao] = SumarioComissao(r, "QRBand5", colunasTotais);
    report::Band& sumario = r.summary();
    // The grand sums are complete only here, after the last detail line, so their labels are
    // filled just before the summary prints.
    sumario.beforePrint = [this, geralValor, geralComissao](report::Band&, bool&) {
        geralValor->setText(ValorRel(geralValor_));
        geralComissao->setText(ValorRel(geralComissao_));
    };
    // Cleared after printing and not in the handler above, so the sums last as long as the summary
    // band does.
    sumario.afterPrint = [this](report::Band&, bool) { geralValor_ = geralComissao_ = ZeroRel(); };
}
