/*
 * Common base for billing lists that print one line per document with totals at the end. A layout
 * is built first: LayoutDocumentos calls CabecalhoLista for the page header, adds the detail
 * columns and closes with RodapeLista and TotaisLista. ListaDocumentos then runs the query into
 * that report and fills the header labels. The shared state is somas_, which is cleared before a
 * layout, fed by each detail line and read by the footer, and the three header label pointers,
 * which exist only once CabecalhoLista has run.
 */
#include "reports/ListasFaturamento.h"

#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/ReportText.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

TListaFaturamento::TListaFaturamento(QWidget* parent) : TFiltroFaturamento(PainelFaturamento{}, parent) {}

TListaFaturamento::~TListaFaturamento() = default;

// CabecalhoLista must have run before this, as its three labels are used here. A non-null texto
// takes the place of previa as the target report and also turns on the flag passed to
// ListaRelatorio.
void TListaFaturamento::ListaDocumentos(Query& q, const QString& sql, const QVariantMap& parametros, const QString& titulo,
                                        const QString& descricao, report::Report& previa, report::Report* texto)
{
    // When the restriction check refuses, the method leaves before touching the sums, the title or
    // the query.
    if (!RestricaoNaListagem())
        return;
    // Starts the listing from zero; later layouts of the same report are covered by the
    // beforePrint set in CabecalhoLista.
    somas_.Zera();
    LblTipoRel->setText(titulo);
    ListaRelatorio(q, ConsultaRel{sql, parametros, descricao}, texto ? *texto : previa, QrLblEmpresa, QrLblParametros,
                   texto != nullptr, QStringLiteral("Não foram encontrados registros. Verifique."));
}

bool TListaFaturamento::CondicoesLugarCliente(QString& sql, QVariantMap& parametros) const
{
    // Kept to compare at the end: the result is true when at least one condition was added to the
    // text. Those conditions name columns of CLIENTES, so the caller's query must then include
    // that table, and it must leave the names ESTADO, CIDADE, BAIRRO and RAMO free for these
    // parameters.
    const QString antes = sql;
    AplicaCondicoesRel({{Edt_EstEntr, " and CLIENTES.ESTRES = :ESTADO", "ESTADO"},
                        {Edt_CidEntr, " and CLIENTES.CIDRES = :CIDADE", "CIDADE", true},
                        {Edt_BaiEntr, " and CLIENTES.BAIRES = :BAIRRO", "BAIRRO", true},
                        {Edt_CdRat, " and CLIENTES.CDRAT = :RAMO", "RAMO"}},
                       sql, parametros);
    return sql != antes;
}

report::Band& TListaFaturamento::CabecalhoLista(report::Report& r, double altura)
{
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Landscape;
    // Every layout (the preview, then a print from it) counts from zero.
    r.beforePrint = [this](report::Report&, bool&) { somas_.Zera(); };
    report::Band& cab = r.pageHeader(altura);
    cab.name = QStringLiteral("QRBand1");
    cab.addLabel(QStringLiteral("Data "), 0, 4);
    cab.addSystemData(report::SysKind::Date, 36, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 22);
    cab.addSystemData(report::SysKind::Time, 36, 22);
    cab.addLabel(QStringLiteral("Página :"), 900, 4);
    cab.addSystemData(report::SysKind::PageNumber, 960, 4);
    // These three pointers are members that ListaDocumentos fills later. A second call for another
    // report points them at the new labels, so the earlier report's header is no longer reached
    // through them.
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    LblTipoRel = &cab.addLabel(QString(), 0, 28);
    LblTipoRel->fullWidth().alignCenter().bold().fontSize(14);
    QrLblParametros = &cab.addLabel(QStringLiteral("Parametros do relatorio"), 0, 52);
    QrLblParametros->fullWidth().alignCenter().bold().fontSize(9);
    return cab;
}

// The three values are always created; a null or empty legend leaves out its caption only.
// Positions on the right count back from direita: with 980 the total's legend starts at 750 and
// its value runs from 850 to 980.
void TListaFaturamento::TotaisLista(report::Band& rodape, const char* numero, const char* media, const char* total,
                                    double direita)
{
    const auto legenda = [&rodape](const char* texto, double x) {
        if (texto && *texto)
            rodape.addLabel(QString::fromUtf8(texto), x, 6).bold();
    };
    legenda(numero, 80);
    report::Label* lbltotitens = &rodape.addLabel(QString(), 250, 6, 60);
    legenda(media, 340);
    report::Label* lblmedia = &rodape.addLabel(QString(), 520, 6, 110);
    legenda(total, direita - 230);
    report::Label* LblTotVendas = &rodape.addLabel(QString(), direita - 130, 6, 130);
    for (report::Label* l : {lbltotitens, lblmedia, LblTotVendas})
        l->alignRight().bold();
    lbltotitens->named(QStringLiteral("lbltotitens"));
    lblmedia->named(QStringLiteral("lblmedia"));
    LblTotVendas->named(QStringLiteral("LblTotVendas"));
    // The label pointers are copied into the handler, since the locals end with this method. The
    // sums are read when the footer prints, after the detail lines have added to them. Assigning
    // beforePrint on this band again would drop the totals.
    rodape.beforePrint = [this, lbltotitens, lblmedia, LblTotVendas](report::Band&, bool&) {
        const SomasFaturamento::Rodape r = somas_.FechaVendas();
        lbltotitens->setText(r.numero);
        lblmedia->setText(r.media);
        LblTotVendas->setText(r.total);
    };
}

report::Band& TListaFaturamento::RodapeLista(report::Report& r, double altura)
{
    report::Band& rodape = r.main().footer(altura);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.frame.top = rodape.frame.bottom = true;
    return rodape;
}

void TListaFaturamento::OpcoesNfe(TRadioGroup*& nfe, TRadioGroup*& boletoOculto)
{
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    nfe = NovasOpcoes("RgNfe", QStringLiteral("Imprimir somente boletos com NF-e ?"), simNao, 1);
    // Hidden with item 0, "Sim", selected, so code that reads this group gets that answer although
    // the user never sees the question.
    boletoOculto = new TRadioGroup(QStringLiteral("Imprimir boletos de devolução ?"), simNao, Panel1);
    boletoOculto->setObjectName(QStringLiteral("RgBoleto"));
    boletoOculto->setItemIndex(0);
    boletoOculto->hide();
}

QString TListaFaturamento::DescricaoDocumentos(const char* representante, bool brancosAntesDoPeriodo) const
{
    // The representative goes in front, and only when its code box holds more than blanks;
    // otherwise the text starts with the filters.
    const QString comissionado = Edt_CdCom->text().trimmed().isEmpty()
                                     ? QString()
                                     : QString::fromUtf8(representante) + LblComis->text() + QLatin1Char(' ');
    QString resto = DescricaoFaturamento({{Edt_Usuario, "Usuário = ", "  "},
                                          {Edt_clienteini, "Cliente = "},
                                          {Edt_EstEntr, "Estado = "},
                                          {Edt_CidEntr, "Cidade = "},
                                          {Edt_BaiEntr, "Bairro = "},
                                          {Edt_CdRat, "Ramo de atividade = "}},
                                         Dtp_Data1->date(), Dtp_Data2->date());
    // Searches from the end, so the word typed in a filter such as the district does not draw the
    // blanks to an earlier place.
    if (brancosAntesDoPeriodo)
        resto.insert(resto.lastIndexOf(QStringLiteral("Periodo ")), QStringLiteral("  "));
    return comissionado + resto;
}

// The last column must name a field, as it is the one summed. At most one column should have a
// null campo: its label shows the representante result, and with two of them only the later one
// would be filled. If such a column exists, representante must hold a callable, because calling an
// empty std::function throws.
void TListaFaturamento::LayoutDocumentos(report::Report& r, Query& q, std::initializer_list<ColunaDocumentoLista> colunas,
                                         std::function<QString()> representante, const char* numero, const char* media)
{
    report::Band& cab = CabecalhoLista(r, 124);
    cab.addHLine(0, 74);
    for (const ColunaDocumentoLista& c : colunas) {
        cab.addLabel(QString::fromUtf8(c.titulo), c.x, 80).bold().fontSize(14);
        if (c.segundaLinha)
            cab.addLabel(QString::fromUtf8(c.segundaLinha), c.x, 100).bold().fontSize(14);
    }
    cab.addHLine(0, 120);

    report::Band& linha = r.detail(q, 18);
    linha.name = QStringLiteral("bandavendas");
    report::Label* nome = nullptr;
    QString valor;
    for (const ColunaDocumentoLista& c : colunas) {
        if (!c.campo) {
            nome = &linha.addLabel(QString(), c.x, 0, c.largura);
            continue;
        }
        report::DataField& f = linha.addField(QString::fromLatin1(c.campo), c.x, 0, c.largura);
        // The address identifies the last element of the list, the value column. Its field name is
        // copied to valor for the handler, because the list itself does not outlive the call.
        if (&c == colunas.end() - 1) {
            f.format(QStringLiteral(",0.00")).alignRight();
            valor = QString::fromLatin1(c.campo);
        }
    }
    // Runs once for each printed line, adding the current record's value to the sums. The query is
    // held by reference, so both it and this object must outlive every layout of the report.
    linha.beforePrint = [this, &q, nome, valor, representante = std::move(representante)](report::Band&, bool&) {
        if (nome)
            nome->setText(representante());
        somas_.Venda(q.fieldByName(valor).asFloat());
    };

    // The total under the value column, both ending at the right margin.
    TotaisLista(RodapeLista(r, 30), numero, media, "Total R$", 980);
}
