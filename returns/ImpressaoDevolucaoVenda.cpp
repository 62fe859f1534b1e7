/*
 * Prints one sales return from three queries, for header, items and discounted receivables, which
 * share the parameters CDLOJA and NBOLETO. The constructor sets the SQL and lays out the bands
 * once; Prepara then binds a return and opens the queries, and the preview follows only if a
 * header row was found. During printing, the line hooks add to running sums, the footer hooks
 * write them into labels, and the sums are cleared once the footer is out. The hooks capture this
 * object, so it must outlive the report's run.
 */
#include "returns/ImpressaoDevolucaoVenda.h"

#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/LinhasDoDocumento.h"
#include "core/MAIN.h"
#include "core/ValorDaLinha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Report.h"

TImpressaoDevolucaoVenda::TImpressaoDevolucaoVenda(Database& db, bool variasNotas)
    : QrCabecalho(std::make_unique<Query>(db)), QrItens(std::make_unique<Query>(db)), QrTitulos(std::make_unique<Query>(db)),
      QuickRep1(std::make_unique<report::Report>()), variasNotas_(variasNotas)
{
    // The left join keeps the header when the client is not in CLIENTES; only the name fields are
    // then empty.
    QrCabecalho->setSql(QStringLiteral(
        "select CABDEVVENDAS.*, CLIENTES.NOME, CLIENTES.FANTASIA from CABDEVVENDAS "
        "left join CLIENTES on CLIENTES.CDCLIE = CABDEVVENDAS.CDCLIE "
        "where CABDEVVENDAS.CDLOJA = :CDLOJA and CABDEVVENDAS.NBOLETO = :NBOLETO"));
    // The condition linking items to their header comes from the shared helper, so the filter on
    // store and number is applied to the header table. The left join keeps an item whose product
    // is not in MERCAD, printed without a description.
    QrItens->setSql(QStringLiteral("select DEVMERCVENDAS.*, MERCAD.DESCRMERC from DEVMERCVENDAS join CABDEVVENDAS on ")
                    + JuncaoItensDoDocumento(DocumentoComItens::DevolucaoVenda, QStringLiteral("DEVMERCVENDAS"),
                                             QStringLiteral("CABDEVVENDAS"))
                    + QStringLiteral(" left join MERCAD on MERCAD.CDMRC = DEVMERCVENDAS.CDMRC "
                                     "where CABDEVVENDAS.CDLOJA = :CDLOJA and CABDEVVENDAS.NBOLETO = :NBOLETO "
                                     "order by DEVMERCVENDAS.ITEM, DEVMERCVENDAS.CDMRC, DEVMERCVENDAS.COR"));
    // This is an inner join, unlike the others: a discount whose receivable is not in
    // CONTASARECEBER is neither printed nor summed.
    QrTitulos->setSql(QStringLiteral(
        "select DEVTITULOSVENDAS.*, CONTASARECEBER.SEQUENCIA from DEVTITULOSVENDAS "
        "join CONTASARECEBER on CONTASARECEBER.SEQUENCIA = DEVTITULOSVENDAS.SEQCONTASRECEBER "
        "where DEVTITULOSVENDAS.CDLOJA = :CDLOJA and DEVTITULOSVENDAS.NBOLETO = :NBOLETO "
        "order by DEVTITULOSVENDAS.NPARCELA"));
    QrTitulos->setDisplayFormat(QStringLiteral("VALORADESCONTAR"), QStringLiteral(",0.00"));
    QrItens->setDisplayFormat(QStringLiteral("PRUNIT"), QStringLiteral(",0.00"));
    // Sets up TOTAL from PRUNIT and QUANTIDADE. The item line's hook reads that field by name, so
    // it has to be in place before the report runs.
    ColunaValorDaLinha(*QrItens, "TOTAL", "PRUNIT", nullptr, "QUANTIDADE");
    MontaRelatorio();
}

// Defined here because the header only forward-declares Query and Report, and unique_ptr needs the
// complete types to destroy them.
TImpressaoDevolucaoVenda::~TImpressaoDevolucaoVenda() = default;

void TImpressaoDevolucaoVenda::MontaRelatorio()
{
    report::Report& r = *QuickRep1;
    r.documentTitle = QStringLiteral("Devolução de vendas");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Portrait;
    r.firstPageHeader = true;

    report::Band& cab = r.pageHeader(150);
    cab.name = QStringLiteral("QRBand1");
    cab.addLabel(QStringLiteral("Data"), 0, 4);
    cab.addSystemData(report::SysKind::Date, 40, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 20);
    cab.addSystemData(report::SysKind::Time, 40, 20);
    // The label starts empty and its address is kept, because the company name is known only when
    // Prepara is called.
    LblEmpresa_ = &cab.addLabel(QString(), 150, 4, 400);
    LblEmpresa_->alignCenter().bold();
    cab.addLabel(QStringLiteral("Página :"), 600, 4);
    cab.addSystemData(report::SysKind::PageNumber, 660, 4);
    cab.addLabel(QStringLiteral("Devolução de vendas"), 0, 36).fullWidth().alignCenter().bold().fontSize(12);
    Query& h = *QrCabecalho;
    cab.addLabel(QStringLiteral("Nota Fiscal:"), 0, 60);
    cab.addField(h, QStringLiteral("NF1"), 80, 60, 90);
    cab.addLabel(QStringLiteral("NF-e"), 180, 60);
    cab.addField(h, QStringLiteral("NFE"), 220, 60, 80);
    // Only the caption depends on the kind of return; the field beside it is NF in both cases.
    cab.addLabel(variasNotas_ ? QStringLiteral("Boleto de Venda:") : QStringLiteral("Boleto de devolução :"), 310, 60);
    cab.addField(h, QStringLiteral("NF"), 450, 60, 90);
    cab.addLabel(QStringLiteral("ICMS"), 560, 60);
    cab.addField(h, QStringLiteral("ICMS"), 600, 60, 40);
    cab.addLabel(QStringLiteral("%"), 645, 60);
    cab.addLabel(QStringLiteral("Data da devolução:"), 0, 78);
    cab.addField(h, QStringLiteral("DTDEVOL"), 120, 78, 90);
    cab.addLabel(QStringLiteral("Cliente : "), 230, 78);
    cab.addField(h, QStringLiteral("FANTASIA"), 290, 78, 400);
    if (!variasNotas_) {
        cab.addLabel(QStringLiteral("Observação :"), 0, 96);
        cab.addField(h, QStringLiteral("OBS"), 90, 96, 600);
    }
    cab.addHLine(0, 116);
    // The first pair spells out its type, which fixes the element type for the brace-only pairs
    // after it. The x positions repeat those of the item fields below, so moving a column means
    // changing both places.
    for (auto [texto, x] : {std::pair<const char*, int>{"Código", 0}, {"Embalagem", 110}, {"Descrição", 200},
                            {"Qtde", 470}, {"Preço", 540}, {"Total", 630}})
        cab.addLabel(QString::fromUtf8(texto), x, 118).bold();
    for (auto [texto, x] : {std::pair<const char*, int>{"Unit R$", 540}, {"R$", 630}})
        cab.addLabel(QString::fromUtf8(texto), x, 132).bold();
    cab.addHLine(0, 148);

    // The items, then the discounts after them.
    report::Section& itens = r.main();
    // The item footer also holds the headings of the discounts, so this section prints even with
    // no items; otherwise the discount lines could appear without headings.
    itens.printIfEmpty = true;
    report::Band& linha = r.detail(*QrItens, 18);
    linha.name = QStringLiteral("QRSubDetail1");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 105);
    linha.addField(QStringLiteral("COR"), 110, 0, 85);
    linha.addField(QStringLiteral("DESCRMERC"), 200, 0, 260);
    linha.addField(QStringLiteral("QUANTIDADE"), 470, 0, 60).alignRight();
    linha.addField(QStringLiteral("PRUNIT"), 540, 0, 80).alignRight();
    LblLinha_ = &linha.addLabel(QString(), 626, 0, 90);   // to the right margin
    LblLinha_->alignRight();
    // Runs once for each item line, before it is drawn, and both prints the value and adds it to
    // the sum. Money is kept in Decimal so that lines such as 10.10 and 20.20 add up to exactly
    // 30.30; the quantity is a plain double.
    linha.beforePrint = [this](report::Band&, bool&) {
        const double q = QrItens->fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        const Decimal total = ExatoDaLinha(QrItens->fieldByName(QStringLiteral("TOTAL")));
        LblLinha_->setText(FormataValorDaLinha(total));
        SomaDaLinha(somaValor_, total);
        somaQtde_ += q;
    };
    report::Band& rodape = itens.footer(64);
    rodape.name = QStringLiteral("QRBandTotalProdutos");
    rodape.frame.top = true;
    rodape.addLabel(QStringLiteral("TOTAL PRODUTOS (R$)"), 200, 4).bold();
    LblTotalQtde_ = &rodape.addLabel(QString(), 470, 4, 60);
    LblTotalQtde_->alignRight();
    LblTotalValor_ = &rodape.addLabel(QString(), 626, 4, 90);
    LblTotalValor_->alignRight();
    rodape.addLabel(QStringLiteral("TÍTULOS"), 0, 28).bold();
    rodape.addLabel(QStringLiteral("Parcela"), 0, 46).bold();
    rodape.addLabel(QStringLiteral("Data do vencimento"), 110, 46).bold();
    rodape.addLabel(QStringLiteral("Valor descontado"), 300, 46).bold();
    // The sums are complete only after the last item line, so the labels are filled just before
    // the footer is drawn. Without a main window to format the quantity, the general number format
    // is used.
    rodape.beforePrint = [this](report::Band&, bool&) {
        LblTotalQtde_->setText(Frm_principal ? Frm_principal->AplicaDecimal(somaQtde_) : br::general(somaQtde_));
        LblTotalValor_->setText(FormataValorDaLinha(somaValor_));
    };
    // Cleared after printing, so a second run of the same report without a new Prepara starts from
    // zero instead of doubling the totals.
    rodape.afterPrint = [this](report::Band&, bool) {
        somaQtde_ = 0;
        somaValor_ = Decimal(0, 2);
    };

    report::Section& titulos = r.addSection(*QrTitulos);
    // With no discounts, neither their lines nor their total appears, though the headings remain
    // because they belong to the item footer.
    titulos.printIfEmpty = false;
    report::Band& parcela = titulos.detail(18);
    parcela.name = QStringLiteral("QRSubDetail2");
    parcela.addField(QStringLiteral("NPARCELA"), 0, 0, 100);
    parcela.addField(QStringLiteral("DTVENC"), 110, 0, 120);
    parcela.addField(QStringLiteral("VALORADESCONTAR"), 300, 0, 100).alignRight();
    // This sum is separate from the items' one, so the two printed totals can be compared; nothing
    // here requires them to match.
    parcela.beforePrint = [this](report::Band&, bool&) {
        SomaDaLinha(somaParcelas_, ExatoDaLinha(QrTitulos->fieldByName(QStringLiteral("VALORADESCONTAR"))));
    };
    report::Band& fim = titulos.footer(24);
    fim.name = QStringLiteral("QRBandTotalParcelas");
    fim.frame.top = true;
    fim.addLabel(QStringLiteral("TOTAL DAS PARCELAS (R$)"), 0, 4).bold();
    LblTotalParcelas_ = &fim.addLabel(QString(), 300, 4, 100);
    LblTotalParcelas_->alignRight();
    fim.beforePrint = [this](report::Band&, bool&) { LblTotalParcelas_->setText(FormataValorDaLinha(somaParcelas_)); };
    fim.afterPrint = [this](report::Band&, bool) { somaParcelas_ = Decimal(0, 2); };
}

bool TImpressaoDevolucaoVenda::Prepara(const QString& loja, int numero, const QString& empresa)
{
    // The footers clear the sums too, but a run that stopped before reaching one would leave part
    // of a total behind.
    somaQtde_ = 0;
    somaValor_ = somaParcelas_ = Decimal(0, 2);
    LblEmpresa_->setText(empresa);
    try {
        // Each query is closed before its parameters change, so the same object can print one
        // return after another. The first failure abandons the rest.
        for (Query* q : {QrCabecalho.get(), QrItens.get(), QrTitulos.get()}) {
            q->close();
            q->setParam(QStringLiteral("CDLOJA"), loja);
            q->setParam(QStringLiteral("NBOLETO"), numero);
            q->open();
        }
    } catch (const std::exception& erro) {
        // A return printed without the items it holds would tell the wrong totals.
        TrataErro(erro);
        return false;
    }
    // A number with no header row also gives false, but without a message, and Imprime then shows
    // no preview.
    return !QrCabecalho->eof();
}

void TImpressaoDevolucaoVenda::Imprime(const QString& loja, int numero, const QString& empresa, QWidget* parent)
{
    if (Prepara(loja, numero, empresa))
        QuickRep1->preview(parent);
}
