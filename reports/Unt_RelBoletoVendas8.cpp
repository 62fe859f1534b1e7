/*
 * Turns one set of filters into two outputs: a preview of the sales by manager with commission,
 * and a plain text list sent to LPT1. The preview registers three queries in one listing, and the
 * bands of QuickRep1 read them as they print. The port list reuses the sales query, copies its
 * rows, closes it and only then formats and writes them. Both take their restrictions from
 * Condicoes, while LinhasListaPorta works on its arguments alone, without the window, the query or
 * the port.
 */
#include "reports/Unt_RelBoletoVendas8.h"

#include "core/DTMQUIROVAL.h"
#include "core/GrupoRadio.h"
#include "core/UntFrameRelatorios.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/PortaImpressora.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QDateEdit>
#include <QByteArray>
#include <QColor>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QVariantMap>

TFrm_RelBoletoVendas8* Frm_RelBoletoVendas8 = nullptr;

namespace {

// As wide as the line of column titles, 46 characters, so the rules span the whole list.
const QString kRelBoletoVendas8Regua = QString(46, QLatin1Char('-'));

// The second button's picture: a printer, drawn rather than read from a file the installation may
// lack.
QPixmap RelBoletoVendas8Impressora(const QSize& tamanho)
{
    QPixmap p(tamanho);
    p.fill(clBtnFace);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The shapes have fixed sizes around the centre, so only their position follows the button. A
    // size of 84 by 33 gives the centre 42, 16 and a drawing from y 4 to y 28; a height under 24
    // would cut it.
    const int cx = tamanho.width() / 2;
    const int cy = tamanho.height() / 2;
    g.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    g.setBrush(Qt::white);
    g.drawRect(QRect(cx - 8, cy - 12, 16, 9));       // the paper going in
    g.setBrush(QColor(0x70, 0x70, 0x70));
    // The order of drawing matters: the body covers the lower edge of the paper going in, and the
    // page coming out is then drawn over the body.
    g.drawRoundedRect(QRect(cx - 14, cy - 4, 28, 11), 2, 2);   // the body
    g.setBrush(Qt::white);
    g.drawRect(QRect(cx - 8, cy + 4, 16, 8));        // the page coming out
    g.drawLine(cx - 5, cy + 7, cx + 5, cy + 7);
    g.drawLine(cx - 5, cy + 9, cx + 3, cy + 9);
    return p;
}

PainelFaturamento PainelRelBoletoVendas8()
{
    PainelFaturamento p;
    p.gerente = true;
    return p;
}

} // namespace

// The result has 19 lines plus one for each sale: seven of heading, the rule and the total, and
// ten blank ones. Three sales give 22 lines, and an empty list still gives the headings and a zero
// total.
QStringList LinhasListaPorta(const QDateTime& agora, const QString& empresa, const QDate& inicio, const QDate& fim,
                             const QList<VendaListaPorta>& vendas)
{
    QStringList linhas{br::date(agora.date()) + QStringLiteral("     ") + empresa,
                       QStringLiteral("Periodo ") + br::date(inicio) + QStringLiteral(" a ") + br::date(fim),
                       br::time(agora.time()) + QStringLiteral("     FATURAMENTO"),
                       QString(),
                       kRelBoletoVendas8Regua,
                       QStringLiteral("Data         Boleto                   Vl.Total"),
                       kRelBoletoVendas8Regua};
    Decimal soma = ZeroRel();
    for (const VendaListaPorta& v : vendas) {
        SomaRel(soma, v.total);
        linhas << br::date(v.data) + QStringLiteral("    ") + QString::number(v.nboleto) + QLatin1Char(' ') + ValorRel(v.total);
    }
    linhas << kRelBoletoVendas8Regua << QStringLiteral("Total") + QString(23, QLatin1Char(' ')) + ValorRel(soma);
    for (int i = 0; i < 10; ++i)
        linhas << QString();
    return linhas;
}

TFrm_RelBoletoVendas8::TFrm_RelBoletoVendas8(QWidget* parent)
    : TFiltroFaturamento(PainelRelBoletoVendas8(), parent), Qr_Boleto(NovaConsulta("Qr_Boleto")),
      Qr_Vendedores(NovaConsulta("Qr_Vendedores")), Qr_Meio(NovaConsulta("Qr_Meio"))
{
    setObjectName(QStringLiteral("Frm_RelBoletoVendas8"));
    setWindowTitle(QStringLiteral("Faturamento por gerente por período"));
    RgBoleto = NovoSimNao("RgBoleto", QStringLiteral("Imprimir boletos de vendas ?"), 0);
    RgNfe = NovoSimNao("RgNfe", QStringLiteral("Imprimir somente boletos com NF-e ?"), 1);

    TBLISTAR = new TBotaoPainel(QStringLiteral("Visualizar"), TFrame11->Panel1);
    TBLISTAR->setObjectName(QStringLiteral("TBLISTAR"));
    // The size must be set before the picture is made, because the drawing below takes its
    // measures from TBLISTAR->size().
    TBLISTAR->setGeometry(270, 16, 84, 33);
    TBLISTAR->Cobertura->setObjectName(QStringLiteral("Image7"));
    TBLISTAR->Cobertura->setPixmap(RelBoletoVendas8Impressora(TBLISTAR->size()));
    TBLISTAR->setToolTip(QStringLiteral("Lista das vendas na impressora (LPT1)"));
    connect(TBLISTAR, &TBotaoPainel::clicked, this, &TFrm_RelBoletoVendas8::Image7Click);
    MontaQuickRep1();
}

void TFrm_RelBoletoVendas8::showEvent(QShowEvent* event)
{
    TFiltroFaturamento::showEvent(event);
    DefineAtalhosDosBotoes({TBLISTAR});
}

TFrm_RelBoletoVendas8::~TFrm_RelBoletoVendas8()
{
    if (Frm_RelBoletoVendas8 == this)
        Frm_RelBoletoVendas8 = nullptr;
}

// The restrictions shared by the preview and the port list. The representative's condition is
// pointed at CDGER, the sale's manager, and the argument says whether the CFOP filter counts. The
// NF-e option is read from the window at each call, index 0 being "Sim".
CondicoesFaturamento TFrm_RelBoletoVendas8::Condicoes(bool cfop) const
{
    CondicoesFaturamento c;
    c.colunaRepresentante = QStringLiteral("CABVENDAS.CDGER");
    c.cfop = cfop;
    c.soComNfe = RgNfe->ItemIndex() == 0;
    c.nfePeloCfop = true;
    return c;
}

void TFrm_RelBoletoVendas8::TFrame11TbListarClick()
{
    // Nothing is written: no closing marks to normalise.
    ListagemFaturamento l = NovaListagem({QrLblEmpresa, LblTipoRel, QrLblParametros},
                                         QStringLiteral("Faturamento por representante"), QuickRep1);
    l.normaliza = false;
    // The sales go without the CFOP filter and the two totals below with it, so a filled CFOP
    // narrows the totals but not the list of sales.
    ConsultaVendas(l, *Qr_Boleto, Condicoes(false), QString(), true);
    ConsultaRepresentantes(l, *Qr_Vendedores, Condicoes(true), false);
    ConsultaMeios(l, *Qr_Meio, Condicoes(true));
    // Comes last, since the listing must hold all three queries before it runs.
    Lista(l);
}

void TFrm_RelBoletoVendas8::Image7Click()
{
    // A refused restriction ends here, before the query or the port is touched.
    if (!RestricaoNaListagem())
        return;
    // The sales by their representative, the manager and CFOP filters on, the NF-e option off.
    CondicoesFaturamento c = Condicoes(true);
    // Condicoes has just read the NF-e option from the window, so it has to be switched off after
    // that call.
    c.soComNfe = false;
    QString condicoes;
    QVariantMap parametros;
    CondicoesVendas(c, condicoes, parametros);
    // This is the query the preview's sales band is bound to, so opening it here replaces the rows
    // of the last preview.
    if (!AbreConsultaRelatorio(*Qr_Boleto, SqlVendas(condicoes), parametros,
                               QStringLiteral("Não foram encontrados registros. Verifique.")))
        return;
    // The rows are copied first so that the query can be closed before the port, which may be
    // slow, is written.
    QList<VendaListaPorta> vendas;
    for (; !Qr_Boleto->eof(); Qr_Boleto->next())
        vendas.append({Qr_Boleto->fieldByName(QStringLiteral("DTVND")).asDate(),
                       Qr_Boleto->fieldByName(QStringLiteral("NBOLETO")).asInt64(),
                       ExatoRel(Qr_Boleto->fieldByName(QStringLiteral("TOTBOLETO")))});
    Qr_Boleto->close();
    // Each line is encoded in Windows-1252 and ended with CR LF, and all are gathered into one
    // block for a single write.
    QByteArray bytes;
    for (const QString& linha : LinhasListaPorta(Agora(), EmpresaAtual(), Dtp_Data1->date(), Dtp_Data2->date(), vendas))
        bytes += br::paraWindows1252(linha) + QByteArrayLiteral("\r\n");
    // Written in one go; a port that cannot take it is told why, and nothing counts as printed.
    QString erro;
    if (!EscrevePorta(QStringLiteral("LPT1"), bytes, &erro))
        AvisoUsuario(erro, QStringLiteral("OK"), QStringLiteral("I"));
}

void TFrm_RelBoletoVendas8::MontaQuickRep1()
{
    PreparaRelatorio(QuickRep1, QStringLiteral("Faturamento por representante"));

    // The result carries pointers to the labels and the sale band. The handler below keeps its own
    // copy of it, because this local is gone by the time the report prints.
    const PreviaComissao previa = MontaPreviaComissao(QuickRep1, *Qr_Boleto, "Gerente", "COMISSAOGERENTE", true);
    QrLblEmpresa = previa.cabecalho.empresa;
    LblTipoRel = previa.cabecalho.titulo;
    QrLblParametros = previa.cabecalho.descricao;
    previa.venda->beforePrint = [this, previa](report::Band&, bool& imprime) {
        // The manager's rate as registered; an empty one counts as 0.
        const double taxa = BuscaValor(QStringLiteral("COMISSAOGERENTE"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"),
                                       DmQuiroval->DbQuiroval, Qr_Boleto->fieldByName(QStringLiteral("CDGER")).asString());
        // Called whether or not the line is to be printed, so a sale hidden by "Não" still passes
        // through the commission step; only the band itself is left out.
        VendaComComissaoImpressa(*Qr_Boleto, taxa, previa.comissao);
        imprime = RgBoleto->ItemIndex() == 0;
    };

    // The representatives' section is built first, as its result is an argument of the payment
    // means' section. It receives a function rather than ready conditions, so the options are read
    // when it is called and not when the window is built.
    SecaoMeios(QuickRep1, *Qr_Meio,
               SecaoRepresentantes(QuickRep1, *Qr_Vendedores, false, false, [this] { return Condicoes(true); }), false);
    QuickRep1.summary(10).name = QStringLiteral("QRBand2");
}
