/*
 * Loads one movement and prints it through a layout that is built once, in the constructor, and
 * reused. Monta runs the two queries; the layout holds functions that read the current rows when a
 * band is printed. Each detail line computes its value, shows it and adds it to the running sums,
 * which the summary prints and then clears. The order therefore matters: Monta has to succeed
 * before the preview, and the summary has to print after the details.
 */
#include "sales/EspelhoCortesia.h"

#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/ValorDaLinha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/BrLocale.h"
#include "sales/OutrasMovimentacoes.h"

// The layout's functions keep this object's address, so it must outlive the preview and must not
// be copied or moved.
TEspelhoCortesia::TEspelhoCortesia(Database& db) : Qr_Cabecalho(db), Qr_MercCortesia(db)
{
    MontaRelatorio();
}

bool TEspelhoCortesia::Monta(const QString& loja, int numero)
{
    // The summary clears the sums too; clearing them here covers an earlier run that did not reach
    // its summary.
    SomaQuantidade = 0;
    SomaValor = Decimal(0, 2);
    QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    Qr_MercCortesia.close();
    // The left join keeps an item whose product is not in MERCAD: its line still prints and counts
    // in the sums, with the product's columns blank.
    Qr_MercCortesia.setSql(QStringLiteral(
        "select MERCVENDAS.*, MERCAD.DESCRMERC, MERCAD.MARCA, MERCAD.CDMRCFRN, MERCAD.PALET, MERCAD.PRAT "
        "from MERCVENDAS left join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC "
        "where MERCVENDAS.CDLOJA = :CDLOJA and MERCVENDAS.NBOLETO = :NBOLETO and MERCVENDAS.TBOLETO = :TBOLETO "
        "order by MERCVENDAS.ITEM"));
    Qr_MercCortesia.setParam(QStringLiteral("CDLOJA"), loja);
    Qr_MercCortesia.setParam(QStringLiteral("NBOLETO"), numero);
    // Ordinary sales share these tables under another type, so the type is needed beside the store
    // and number.
    Qr_MercCortesia.setParam(QStringLiteral("TBOLETO"), QString::fromLatin1(TipoBoletoOutraMovimentacao));
    Qr_MercCortesia.open();
    // The items are read first, so a movement without them ends here before the header query runs.
    if (Qr_MercCortesia.isEmpty()) {
        AvisoUsuario(QStringLiteral("Não tem produtos"), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    Qr_Cabecalho.close();
    Qr_Cabecalho.setSql(QStringLiteral(
        "select CABVENDAS.*, MOVIM.E_S, MOVIM.DESCRMOVIM, CLIENTES.FANTASIA, CLIENTES.CGC, CLIENTES.INSCEST, "
        "CLIENTES.ENDRES, CLIENTES.TELEF1, CLIENTES.CEPRES, BAIRRO.BAIRRO, CIDADE.CIDADE, ESTADO.DESCREST, "
        "FORNEC.FANTASIAFORNEC from CABVENDAS left join MOVIM on MOVIM.CDMOVIM = CABVENDAS.CDMOVIM "
        "left join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE left join BAIRRO on BAIRRO.CODBAI = CLIENTES.BAIRES "
        "left join CIDADE on CIDADE.CODCID = CLIENTES.CIDRES left join ESTADO on ESTADO.CDEST = CLIENTES.ESTRES "
        "left join FORNEC on FORNEC.CDFRN = CABVENDAS.CDFRN "
        "where CABVENDAS.CDLOJA = :CDLOJA and CABVENDAS.NBOLETO = :NBOLETO and CABVENDAS.TBOLETO = :TBOLETO"));
    Qr_Cabecalho.setParam(QStringLiteral("CDLOJA"), loja);
    Qr_Cabecalho.setParam(QStringLiteral("NBOLETO"), numero);
    Qr_Cabecalho.setParam(QStringLiteral("TBOLETO"), QString::fromLatin1(TipoBoletoOutraMovimentacao));
    Qr_Cabecalho.open();
    return true;
}

void TEspelhoCortesia::Imprime(const QString& loja, int numero, QWidget* parent)
{
    protegido([&] {
        if (Monta(loja, numero))
            QuickRep1.preview(parent);
    });
}

void TEspelhoCortesia::MontaRelatorio()
{
    QuickRep1.documentTitle = QStringLiteral("Espelho de outras movimentações");
    QuickRep1.paper = report::Paper::A4;
    QuickRep1.orientation = report::Orientation::Portrait;
    // Makes a reader for one header column, called at print time because the queries are not open
    // yet when the layout is built. A closed query, a missing row or an unknown column gives an
    // empty text.
    auto cab = [this](const char* coluna) {
        return [this, coluna] {
            const Field* f = Qr_Cabecalho.active() && !Qr_Cabecalho.eof() ? Qr_Cabecalho.findField(QLatin1String(coluna)) : nullptr;
            return f ? f->asString().trimmed() : QString();
        };
    };

    report::Band& topo = QuickRep1.pageHeader(200);
    topo.name = QStringLiteral("QRBand1");
    topo.addLabel(QStringLiteral("Espelho de outras movimentações"), 0, 4).fullWidth().alignCenter().bold().fontSize(12);
    // Kept by pointer because Monta fills in the company name on each run.
    QrLblEmpresa = &topo.addLabel(QString(), 0, 24);
    QrLblEmpresa->fullWidth().alignCenter().bold();
    topo.addLabel(QStringLiteral("Hora"), 0, 4);
    topo.addSystemData(report::SysKind::Time, 40, 4);
    topo.addLabel(QStringLiteral("Data"), 0, 20);
    topo.addSystemData(report::SysKind::Date, 40, 20);
    topo.addLabel(QStringLiteral("Página :"), 620, 4);
    topo.addSystemData(report::SysKind::PageNumber, 680, 4);
    // Each value starts past its caption in bold and ends before the next column of its line.
    struct Campo {
        const char* rotulo;
        const char* coluna;
        double x, y, valor, largura;
    };
    // A width follows from where the next column starts: the city value at 290 is 86 wide and ends
    // at 376, before the caption at 380. In the last column 450 + 266, 600 + 116 and 636 + 80 each
    // end at 716.
    const Campo campos[] = {
        // Three columns that end at the right margin (716).
        {"Boleto", "NBOLETO", 0, 48, 90, 106},         {"Data Boleto", "DTVND", 200, 48, 290, 86},
        {"N.F.", "NF", 380, 48, 450, 94},             {"NF-e", "NFE", 546, 48, 600, 116},
        {"Cliente", "FANTASIA", 0, 64, 90, 286},       {"C.N.P.J.", "CGC", 380, 64, 450, 94},
        {"Ins. Estadual", "INSCEST", 546, 64, 636, 80}, {"Endereço", "ENDRES", 0, 80, 90, 286},
        {"Telefone", "TELEF1", 380, 80, 450, 94},     {"CEP", "CEPRES", 546, 80, 600, 116},
        {"Bairro", "BAIRRO", 0, 96, 90, 106},          {"Cidade", "CIDADE", 200, 96, 290, 86},
        {"Estado", "DESCREST", 380, 96, 450, 266},     {"Movimentação", "E_S", 0, 112, 98, 22},
        {"", "DESCRMOVIM", 124, 112, 124, 252},        {"Fornecedor", "FANTASIAFORNEC", 380, 112, 450, 266},
    };
    for (const Campo& c : campos) {
        // An empty caption marks a continuation: DESCRMOVIM at 124 follows E_S, whose cell ends at
        // 98 + 22 = 120.
        if (*c.rotulo)
            topo.addLabel(QString::fromUtf8(c.rotulo), c.x, c.y).bold();
        topo.addExpression(cab(c.coluna), c.valor, c.y, c.largura);
    }
    topo.addHLine(0, 140);
    // Each x here is also that of the matching field in the detail band, so a column has to be
    // moved in both places.
    const struct {
        const char* texto;
        double x;
    } titulos[] = {{"Ref.", 0},         {"Descrição", 90},  {"Qtde", 330}, {"Pr.Unit.", 390},
                   {"Valor total", 460}, {"Embalagem", 540}, {"CFOP", 618}, {"Frete", 660}};
    for (const auto& t : titulos)
        topo.addLabel(QString::fromUtf8(t.texto), t.x, 146).bold();
    topo.addHLine(0, 162);

    report::Band& linha = QuickRep1.detail(Qr_MercCortesia, 34);
    linha.name = QStringLiteral("DetailBand1");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 88);
    linha.addField(QStringLiteral("DESCRMERC"), 90, 0, 236);
    linha.addField(QStringLiteral("QUANTIDADE"), 330, 0, 56).alignRight();
    linha.addField(QStringLiteral("PRUNIT"), 390, 0, 66).format(QStringLiteral(",0.00")).alignRight();
    auto* valor = &linha.addLabel(QString(), 460, 0, 76);
    valor->alignRight();
    linha.addField(QStringLiteral("COR"), 540, 0, 66);
    linha.addField(QStringLiteral("CFOP"), 618, 0, 40);
    linha.addField(QStringLiteral("FRETE"), 660, 0, 56).format(QStringLiteral(",0.00")).alignRight();
    const struct {
        const char* rotulo;
        const char* coluna;
        double x;
    } produto[] = {{"Marca :", "MARCA", 90}, {"Código :", "CDMRCFRN", 260}, {"Palete :", "PALET", 430}, {"Prateleira :", "PRAT", 560}};
    // The value starts 68 past its caption: for the brand, 90 + 68 = 158, and its 90 of width ends
    // at 248, before the caption at 260.
    for (const auto& p : produto) {
        linha.addLabel(QString::fromUtf8(p.rotulo), p.x, 16);
        linha.addField(QLatin1String(p.coluna), p.x + 68, 16, 90);
    }
    // Runs before each item line and changes the sums, so an item must pass here once per run. A
    // price of 10.00 with freight 0.50 and quantity 3 gives 31.50; a unit sum that cannot be
    // formed counts as zero.
    linha.beforePrint = [this, valor](report::Band&, bool&) {
        const double q = Qr_MercCortesia.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        // (price + freight) x quantity, exact and rounded once.
        const Decimal unitario = ExatoDaLinha(Qr_MercCortesia.fieldByName(QStringLiteral("PRUNIT")))
                                     .plus(ExatoDaLinha(Qr_MercCortesia.fieldByName(QStringLiteral("FRETE"))))
                                     .value_or(Decimal(0, 2));
        const Decimal v = ValorDaLinha(unitario, Decimal(0, 2), ExatoDaLinha(Qr_MercCortesia.fieldByName(QStringLiteral("QUANTIDADE"))));
        valor->setText(FormataValorDaLinha(v));
        // Adds the value just printed, not one recomputed from the row, so the total agrees with
        // the column above it.
        SomaDaLinha(SomaValor, v);
        SomaQuantidade += q;
    };

    report::Band& soma = QuickRep1.summary(80);
    soma.name = QStringLiteral("SummaryBand1");
    soma.addLabel(QStringLiteral("TOTAL  (R$)"), 90, 4).bold();
    auto* quantidade = &soma.addLabel(QString(), 330, 4, 56);
    quantidade->alignRight();
    auto* total = &soma.addLabel(QString(), 460, 4, 76);
    total->alignRight();
    soma.addLabel(QStringLiteral("Ipi devolvido (R$)"), 90, 20).bold();
    // Unlike the text cells, this prints a zero with two decimals when there is no header row or
    // column. The amount is shown on its own and is not added to the total.
    soma.addExpression(
        [this] {
            const Field* f = Qr_Cabecalho.active() && !Qr_Cabecalho.eof() ? Qr_Cabecalho.findField(QStringLiteral("OUTRASDESP")) : nullptr;
            return br::number(f ? f->asFloat() : 0, 2, true);
        },
        460, 20, 76)
        .alignRight();
    soma.addExpression(cab("OBS"), 0, 40, 700).wrap();
    // The sums are complete only now, after the last item line; without the main window the
    // quantity falls back to two decimals.
    soma.beforePrint = [this, quantidade, total](report::Band&, bool&) {
        quantidade->setText(Frm_principal ? Frm_principal->AplicaDecimal(SomaQuantidade) : br::number(SomaQuantidade, 2, true));
        total->setText(FormataValorDaLinha(SomaValor));
    };
    // Lets a second pass over the same report start from zero without another call to Monta;
    // otherwise its totals would include the first pass.
    soma.afterPrint = [this](report::Band&, bool) {
        SomaQuantidade = 0;
        SomaValor = Decimal(0, 2);
    };
}
