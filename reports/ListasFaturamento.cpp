#include "reports/ListasFaturamento.h"

#include "core/ErroAplicacao.h"
#include "db/Query.h"
#include "platform/ReportText.h"

#include <QLineEdit>

TListaFaturamento::TListaFaturamento(QWidget* parent) : TFiltroFaturamento(PainelFaturamento{}, parent) {}

TListaFaturamento::~TListaFaturamento() = default;

void TListaFaturamento::ListaDocumentos(Query& q, const QString& sql, const QVariantMap& parametros, const QString& titulo,
                                        const QString& descricao, report::Report& previa, report::Report* texto)
{
    if (!RestricaoNaListagem())
        return;
    somas_.Zera();
    QrLblEmpresa->setText(EmpresaAtual());
    if (!AbreConsultaRelatorio(q, sql, parametros, QStringLiteral("Não foram encontrados registros. Verifique.")))
        return;
    LblTipoRel->setText(titulo);
    QrLblParametros->setText(descricao);
    protegido([&] {
        if (texto)
            report::exportTextAs(*texto, this);
        else
            previa.preview(this);
    });
}

bool TListaFaturamento::CondicoesLugarCliente(QString& sql, QVariantMap& parametros) const
{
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
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    LblTipoRel = &cab.addLabel(QString(), 0, 28);
    LblTipoRel->fullWidth().alignCenter().bold().fontSize(14);
    QrLblParametros = &cab.addLabel(QStringLiteral("Parametros do relatorio"), 0, 52);
    QrLblParametros->fullWidth().alignCenter().bold().fontSize(9);
    return cab;
}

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
    rodape.beforePrint = [this, lbltotitens, lblmedia, LblTotVendas](report::Band&, bool&) {
        const SomasFaturamento::Rodape r = somas_.FechaVendas();
        lbltotitens->setText(r.numero);
        lblmedia->setText(r.media);
        LblTotVendas->setText(r.total);
    };
}
