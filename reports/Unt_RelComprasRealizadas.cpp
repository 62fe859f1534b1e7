/*
 * Lists the purchase notes of the current store, with or without their items. The constructor
 * builds the filter edits and the report's bands once; on each listing Monta turns the edits into
 * SQL, parameters and a line describing the filter, and the list button chooses the form of the
 * report and hands it all to ListaRelatorio. The query gives one row per item with the note's
 * header repeated on it, and the report groups the rows back into notes. The bands share two
 * running totals, so the order in which they run matters.
 */
#include "reports/Unt_RelComprasRealizadas.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "reports/BandasRelatoriosEstoque.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

TFrm_RelComprasRealizadas* Frm_RelComprasRealizadas = nullptr;

// Blank pieces are dropped and the rest trimmed: "1, 141,,178" gives 1, 141 and 178. The order is
// kept, because Monta takes the first code as the one that stands for the group.
QStringList GrupoFornecedoresCompras()
{
    const QSettings s(caminhos::conexaoIni(), QSettings::IniFormat);
    const QVariant valor = s.value(QStringLiteral("compras/grupofornecedores"));
    // QSettings reads a list of commas as a list; either way it is joined back to one text.
    const QString texto = !valor.isValid()                            ? QStringLiteral("1,141,178")
                          : valor.typeId() == QMetaType::QStringList ? valor.toStringList().join(QLatin1Char(','))
                                                                      : valor.toString();
    QStringList codigos;
    for (const QString& c : texto.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty())
            codigos << c.trimmed();
    return codigos;
}

// The data module must exist before this form, as the report query is bound to its database and
// transaction. The query is made before the body runs because MontaRelatorio, at the end, stores
// references to it in the bands.
TFrm_RelComprasRealizadas::TFrm_RelComprasRealizadas(QWidget* parent)
    : TFiltroRelatorio(parent),
      IBQryRelatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelComprasRealizadas"));
    setWindowTitle(QStringLiteral("Compras realizadas no período"));
    resize(780, 300);
    TFrame11->Label1->setText(QStringLiteral("Compras realizadas  "));
    Panel1->setGeometry(0, 69, 780, 231);

    Edt_FornecIni = NovoCodigo(TipoCodigoRel::Fornecedor, "Edt_FornecIni", QStringLiteral("Fornecedor"), 8, 8, 90,
                               kDigitosCodigoFornecedor, "BtnfornecIni", "LblFornecedor1");
    const auto documento = [this](const char* nome, const char* legenda, int y) {
        QLineEdit* e = NovoEdit(nome, QString::fromUtf8(legenda), 8, y, 90, 10);
        AceitaSoNumeros(e, true);
        // Leaving a note number checks the carrier and the supplier again.
        conferidos_.append(e);
        return e;
    };
    Edt_DocIni = documento("Edt_DocIni", "NF entrada inicial", 36);
    Edt_DocFim = documento("Edt_DocFim", "NF entrada Final", 64);
    Edt_Data1 = NovaDataMascara("Edt_Data1", QStringLiteral("Data inicial"), 8, 92);
    Edt_Data2 = NovaDataMascara("Edt_Data2", QStringLiteral("Data final"), 8, 120);
    // The carrier is a FORNEC code: the edit holds as many digits as the lookup can give.
    Edt_Transportador = NovoCodigo(TipoCodigoRel::Transportadora, "Edt_Transportador", QStringLiteral("Transportador"), 8, 148,
                                   90, kDigitosCodigoFornecedor, "BtnTransp", "LblNome", [] {
                                       BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Transportadora);
                                       b.colunas = {{QStringLiteral("RAZAO"), QStringLiteral("RAZAO"), 400},
                                                    {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Nome Fantasia"), 400}};
                                       b.descricao = QStringLiteral("RAZAO");
                                       b.titulo = QStringLiteral("Transportadores");
                                       return b;
                                   });
    // These settings are made before the move below changes the filter's place in filtros_, and
    // the pointer is not used after it.
    FiltroCodigoRel* transportador = Filtro(Edt_Transportador);
    transportador->campo = QStringLiteral("RAZAO");
    transportador->mensagem = QStringLiteral("O código do transportador não foi encontrado.");
    transportador->bipa = transportador->caixaSimples = false;
    // Every check takes the carrier first, then the supplier.
    filtros_.move(filtros_.size() - 1, 0);
    LblFornecedor1 = RotuloDe(Edt_FornecIni);
    LblNome = RotuloDe(Edt_Transportador);
    BtnfornecIni = BotaoDe(Edt_FornecIni);
    BtnTransp = BotaoDe(Edt_Transportador);

    int topo = 4;
    const auto grupo = [&](const char* nome, const char* titulo, QStringList opcoes, int padrao) {
        auto* g = new TRadioGroup(QString::fromUtf8(titulo), opcoes, Panel1);
        g->setObjectName(QString::fromLatin1(nome));
        g->setGeometry(470, topo, 300, 44);
        g->EmLinha();
        g->setItemIndex(padrao);
        topo += 48;
        return g;
    };
    // Monta and the list button read these groups by index, so the order of the options is part of
    // the logic. As opened, the form lists by entry date, takes the notes with PAGAR "N" and
    // prints the analytic form.
    RgData = grupo("RgData", "Selecione o tipo de data do relatório", {QStringLiteral("Emissão"), QStringLiteral("Entrada")}, 1);
    RgPagar = grupo("RgPagar", "Contas a pagar", {QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Todos")}, 1);
    RgRelatorio = grupo("RgRelatorio", "Selecione o tipo do relatório", {QStringLiteral("Analítico"), QStringLiteral("Sintético ")}, 0);

    MontaRelatorio();
}

TFrm_RelComprasRealizadas::~TFrm_RelComprasRealizadas()
{
    // The global pointer is cleared only if it still names this form, so destroying an older
    // instance does not lose a newer one.
    if (Frm_RelComprasRealizadas == this)
        Frm_RelComprasRealizadas = nullptr;
}

void TFrm_RelComprasRealizadas::FormShow()
{
    move(105, 113);
    // Both labels from the (empty) edits.
    DescricoesF2();
    Edt_FornecIni->setFocus();
}

void TFrm_RelComprasRealizadas::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    if (DmQuiroval->Qr_Fornec)
        DmQuiroval->Qr_Fornec->close();
    TFiltroRelatorio::closeEvent(event);
}

// The SQL text already has its where when the conditions are appended, so they are joined with "
// and ", and the order by has to come last. The values travel as named parameters in p, while
// linha grows beside them with the wording printed on the report. An unreadable code or date ends
// the method before the SQL is started.
std::optional<ConsultaRel> TFrm_RelComprasRealizadas::Monta()
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    QDate data1, data2;
    if (!DataDaMascaraRel(Edt_Data1, data1) || !DataDaMascaraRel(Edt_Data2, data2))
        return std::nullopt;

    // MontaRelatorio depends on these names: DESCONTO1 and IPI1 are the item's, while NDOCUM,
    // CDFRN, CFOP and TOTALNOTA are the header's, so a column renamed here must be renamed there.
    // The joins are inner: a note without items, or an item whose product is not in MERCAD, gives
    // no row.
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}};
    // The item columns whose names the header repeats come with the suffix "1".
    QString sql = QStringLiteral(
        "select CABCOMPRAS.*, MERCCOMPRAS.CDFRN as CDFRN1, MERCCOMPRAS.NDOCUM as NDOCUM1, MERCCOMPRAS.ITEM,"
        " MERCCOMPRAS.CDLOJA as CDLOJA1, MERCCOMPRAS.CDMRC, MERCCOMPRAS.CDMRCFRN, MERCCOMPRAS.CFOP as CFOP1, MERCCOMPRAS.COR,"
        " MERCCOMPRAS.DESCONTO as DESCONTO1, MERCCOMPRAS.DESCONTORATEIO, MERCCOMPRAS.FRETE as FRETE1, MERCCOMPRAS.FRETEUNIT,"
        " MERCCOMPRAS.IPI as IPI1, MERCCOMPRAS.LOTE, MERCCOMPRAS.MANIFESTO, MERCCOMPRAS.MARGEM, MERCCOMPRAS.MUDA,"
        " MERCCOMPRAS.MUDAFORN, MERCCOMPRAS.MUDAVENDA, MERCCOMPRAS.NPEDIDO as NPEDIDO1, MERCCOMPRAS.PALET,"
        " MERCCOMPRAS.PERCICMS, MERCCOMPRAS.PERCIPI, MERCCOMPRAS.PRAT, MERCCOMPRAS.PRUNIT, MERCCOMPRAS.PRVENDA,"
        " MERCCOMPRAS.QUANTFAT, MERCCOMPRAS.VALIDADE, MERCAD.PRVENDA1, MERCAD.DESCRMERC, FORNEC.RAZAO\n"
        "from MERCCOMPRAS join CABCOMPRAS on ") +
                  JuncaoItensDoDocumento(DocumentoComItens::Compra, QStringLiteral("MERCCOMPRAS"), QStringLiteral("CABCOMPRAS")) +
                  QStringLiteral("\njoin MERCAD on MERCAD.CDMRC = MERCCOMPRAS.CDMRC\n"
                                 "join FORNEC on FORNEC.CDFRN = CABCOMPRAS.CDFRN\n"
                                 "where MERCCOMPRAS.CDLOJA = :LOJA");
    QString linha = QStringLiteral("Filtro: ");
    AplicaCondicoesRel({{Edt_Transportador, " and CABCOMPRAS.CDFRNFRETE = :TRANSPORTADOR", "TRANSPORTADOR", true, "Transportador ",
                         LblNome}},
                       sql, p, &linha);
    const QString fornecedor = Edt_FornecIni->text().trimmed();
    if (!fornecedor.isEmpty()) {
        // The group opens only through its first code. With 1,141,178 configured, typing 1
        // searches the three suppliers and typing 141 searches just 141. The codes are compared as
        // text.
        const QStringList grupo = GrupoFornecedoresCompras();
        QStringList codigos{fornecedor};
        if (!grupo.isEmpty() && grupo.first() == fornecedor)
            codigos = grupo;
        QStringList marcas;
        for (const QString& c : codigos) {
            // A code that is not a number is skipped, and the names are numbered by the marks
            // already made, so they stay consecutive: the group 1,x,178 gives FORNECEDOR0 = 1 and
            // FORNECEDOR1 = 178.
            bool numero = false;
            const qlonglong codigo = c.toLongLong(&numero);
            if (!numero)
                continue;
            const QString nome = QStringLiteral("FORNECEDOR%1").arg(marcas.size());
            marcas << QLatin1Char(':') + nome;
            p.insert(nome, codigo);
        }
        sql += QStringLiteral(" and CABCOMPRAS.CDFRN in (%1)").arg(marcas.join(QStringLiteral(", ")));
        linha += QStringLiteral("Fornecedor ") + fornecedor;
    }
    const QString docIni = Edt_DocIni->text().trimmed();
    const QString docFim = Edt_DocFim->text().trimmed();
    // CondicaoFaixaRel adds the condition and its parameters; its answer tells which of the two
    // numbers counted, and the switch only words the filter line to match.
    switch (CondicaoFaixaRel(QStringLiteral("CABCOMPRAS.NDOCUM"), QStringLiteral("DOCUMENTO"), docIni, docFim, sql, p)) {
    case FaixaRel::Ambas:
        linha += QStringLiteral(". Documentos entre  ") + docIni + QStringLiteral(" e ") + docFim;
        break;
    case FaixaRel::SoInicial:
        linha += QStringLiteral(". Documento ") + docIni;
        break;
    case FaixaRel::SoFinal:
        linha += QStringLiteral(", Documento ") + docFim;
        break;
    case FaixaRel::Nenhuma:
        break;
    }
    if (RgPagar->ItemIndex() < 2) {
        sql += QStringLiteral(" and CABCOMPRAS.PAGAR = :PAGAR");
        p.insert(QStringLiteral("PAGAR"), RgPagar->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N"));
    }
    const QString coluna = RgData->ItemIndex() == 0 ? QStringLiteral("CABCOMPRAS.DTEMISSAO") : QStringLiteral("CABCOMPRAS.DTENTR");
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // Two dates make a range with both ends included. One alone means that exact day and not an
    // open period: an initial date of 1 March without a final one lists just the notes of 1 March.
    // With neither, the listing has no limit in time.
    if (data1.isValid() && data2.isValid()) {
        sql += QStringLiteral(" and %1 between :DATA1 and :DATA2").arg(coluna);
        p.insert(QStringLiteral("DATA1"), data1);
        p.insert(QStringLiteral("DATA2"), data2);
        linha += QStringLiteral(". Data  entre  ") + data1.toString(formato) + QStringLiteral(" e ") + data2.toString(formato);
    } else if (data1.isValid()) {
        sql += QStringLiteral(" and %1 = :DATA1").arg(coluna);
        p.insert(QStringLiteral("DATA1"), data1);
        linha += QStringLiteral(". Data ") + data1.toString(formato);
    } else if (data2.isValid()) {
        sql += QStringLiteral(" and %1 = :DATA2").arg(coluna);
        p.insert(QStringLiteral("DATA2"), data2);
        linha += QStringLiteral(", Data ") + data2.toString(formato);
    }
    // Note numbers repeat between suppliers: the supplier keeps each note's items together.
    sql += QStringLiteral("\norder by %1, CABCOMPRAS.NDOCUM, CABCOMPRAS.CDFRN, MERCCOMPRAS.ITEM").arg(coluna);
    // Stored once the conditions are complete, so after a refused listing Parametros() still gives
    // the line of the last one built.
    parametros_ = linha;
    IBQryRelatorio->setDisplayFormat(QStringLiteral("QUANTFAT"), Frm_principal ? Frm_principal->FormatoDecimais : QString());
    return ConsultaRel{sql, p, linha};
}

// When Monta refuses, the title and the visible bands stay as they were. The synthetic form hides
// the item band and its titles, but the query is the same, since the products total is made from
// the items.
void TFrm_RelComprasRealizadas::TFrame11TbListarClick()
{
    protegido([&] {
        const std::optional<ConsultaRel> c = Monta();
        if (!c)
            return;
        const bool analitico = RgRelatorio->ItemIndex() == 0;
        QrLblTitulo->setText(analitico ? QStringLiteral("COMPRAS REALIZADAS - ANALITÍCO") : QStringLiteral("COMPRAS REALIZADAS - SINTÉTICO"));
        detalhe_->visible = titulosItens_->visible = analitico;
        ListaRelatorio(*IBQryRelatorio, *c, QuickRep1, QrLblEmpresa, QrLblParametros);
    });
}

// Runs once and only describes the report. The functions stored in the bands run later, while it
// prints, and read the row IBQryRelatorio is on at that moment. They hold the query and this form,
// so the form must outlive the printing.
void TFrm_RelComprasRealizadas::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Compras realizadas");
    r.paper = report::Paper::Letter;
    r.font.setPointSizeF(7);
    // Laying the report out again, as for a print after the preview, would otherwise go on from
    // the totals of the first pass.
    r.beforePrint = [this](report::Report&, bool&) { produtosNota_ = totalGeral_ = ZeroRel(); };
    Query& q = *IBQryRelatorio;
    const auto exato = [&q](const char* campo) { return ExatoRel(q.fieldByName(QString::fromLatin1(campo))); };
    // The IPI of the line is added as it is, whatever the quantity: an item invoiced with no
    // quantity divides nothing. The quantity times the net unit price in exact decimals, rounded
    // once to the cent.
    const auto totalLinha = [exato] {
        const Decimal ipi = exato("IPI1");
        const Decimal unitario = MenosRel(MenosRel(exato("PRUNIT"), exato("DESCONTO1")), exato("DESCONTORATEIO"));
        Decimal total = ProdutoRel(exato("QUANTFAT"), unitario);
        if (ipi.units() > 0)
            SomaRel(total, ipi);
        return total;
    };

    report::Band& cab = r.columnHeader(64);
    cab.name = QStringLiteral("QRBand1");
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 16);
    cab.addSystemData(report::SysKind::Time, 36, 16);
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    QrLblTitulo = &cab.addLabel(QString(), 0, 20);
    QrLblTitulo->fullWidth().alignCenter().bold().fontSize(10);
    cab.addLabel(QStringLiteral("Página :"), 640, 2);
    cab.addSystemData(report::SysKind::PageNumber, 690, 2);
    QrLblParametros = &cab.addLabel(QString(), 0, 40);
    cab.addHLine(0, 58);

    // A new note begins when either column changes, so notes of two suppliers with the same number
    // stay apart. This relies on the order by of Monta, which brings the rows of a note one after
    // the other.
    auto& nota = r.addGroup(QStringLiteral("NDOCUM;CDFRN"));
    nota.name = QStringLiteral("GrupoNota");
    report::Band& cabNota = nota.header(30);
    cabNota.name = QStringLiteral("GrupoNota");
    const struct {
        const char* titulo;
        const char* campo;
        double x, largura;
    } colunasNota[] = {{"NOTA FISCAL", "NDOCUM", 0, 70},       {"CONTAS A PAGAR", "PAGAR", 72, 80},
                       {"CFOP", "CFOP", 154, 50},              {"FORNECEDOR", "RAZAO", 206, 250},
                       {"PEDIDO  Nº", "NPEDIDO", 458, 60},     {"DT. ENTRADA", "DTENTR", 520, 70},
                       {"DT. EMISSÃO", "DTEMISSAO", 592, 70}};
    for (const auto& c : colunasNota) {
        cabNota.addLabel(QString::fromUtf8(c.titulo), c.x, 2, c.largura).bold();
        auto& campo = cabNota.addField(QString::fromLatin1(c.campo), c.x, 15, c.largura);
        if (QByteArray(c.campo).startsWith("DT"))
            campo.format(QStringLiteral("dd/mm/yyyy"));
    }

    // The item titles are a band of their own below the note's header, so the synthetic form can
    // hide them and keep the note's data.
    titulosItens_ = &cabNota.child(28);
    titulosItens_->name = QStringLiteral("CabProdutos");
    const struct {
        const char* titulo;
        const char* segunda;
        double x, largura;
        bool direita;
    } titulos[] = {{"Código", "", 0, 90, false},          {"Embal.", "", 92, 50, false},
                   {"Descrição", "", 144, 200, false},      {"Qtde", "Fat", 346, 56, true},
                   {"Preço", "Unitário", 404, 60, true},     {"Desconto", "R$", 466, 56, true},
                   {"Desconto", "Rateio R$", 524, 60, true}, {"IPI", "R$", 586, 56, true},
                   {"Total", "", 644, 96, true}};
    for (const auto& t : titulos)
        for (const auto& [texto, y] : {std::pair{t.titulo, 2.0}, std::pair{t.segunda, 14.0}}) {
            if (!*texto)
                continue;
            auto& l = titulosItens_->addLabel(QString::fromUtf8(texto), t.x, y, t.largura);
            l.bold();
            if (t.direita)
                l.alignRight();
        }

    report::Band& det = r.detail(q, 14);
    detalhe_ = &det;
    det.name = QStringLiteral("BandaDetalhe");
    det.addField(QStringLiteral("CDMRC"), 0, 0, 90);
    det.addField(QStringLiteral("COR"), 92, 0, 50);
    det.addField(QStringLiteral("DESCRMERC"), 144, 0, 200);
    det.addField(QStringLiteral("QUANTFAT"), 346, 0, 56).alignRight();
    // Each column starts 2 after the end of the one before: 404, 466, 524 and 586, which leaves x
    // at 644, where the total is placed. These are the positions of the titles above, so a width
    // changed here must change there too.
    double x = 404;
    for (const char* campo : {"PRUNIT", "DESCONTO1", "DESCONTORATEIO", "IPI1"}) {
        const double largura = QByteArray(campo) == "DESCONTORATEIO" || QByteArray(campo) == "PRUNIT" ? 60 : 56;
        det.addField(QString::fromLatin1(campo), x, 0, largura).format(QStringLiteral(",0.00")).alignRight();
        x += largura + 2;
    }
    det.addExpression([totalLinha] { return ValorRel(totalLinha()); }, 644, 0, 96).alignRight();
    // Hidden in the synthetic form, the band still runs for every item: the note's products total
    // counts them all.
    det.beforePrint = [this, totalLinha](report::Band&, bool&) { SomaRel(produtosNota_, totalLinha()); };

    report::Band& rodape = nota.footer(32);
    rodape.name = QStringLiteral("FooterNota");
    rodape.frame.top = true;
    rodape.addLabel(QStringLiteral("TOTAL DOS PRODUTOS"), 420, 3).bold();
    rodape.addExpression([this] { return ValorRel(produtosNota_); }, 644, 3, 96).alignRight().bold();
    rodape.addLabel(QStringLiteral("TOTAL DA NF COM IMPOSTOS"), 420, 17).bold();
    rodape.addExpression([exato] { return ValorRel(exato("TOTALNOTA")); }, 644, 17, 96).alignRight().bold();
    // TOTALNOTA is repeated on each item row, so it is added here, once per note, and not in the
    // detail: a note of 500.00 with three items adds 500.00 and not 1500.00.
    rodape.beforePrint = [this, exato](report::Band&, bool&) { SomaRel(totalGeral_, exato("TOTALNOTA")); };
    // The reset waits until the footer is printed, because the products total is read from
    // produtosNota_ while it prints. The items of the next note then start from zero.
    rodape.afterPrint = [this](report::Band&, bool) { produtosNota_ = ZeroRel(); };

    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("TOTAL GERAL (notas com impostos)"), 420, 4).bold();
    // The notes' totals with taxes added, not their items.
    sumario.addExpression([this] { return ValorRel(totalGeral_); }, 624, 4, 116).alignRight().bold().named(QStringLiteral("LblTotalNotas"));
}
