/*
 * Builds one filter window, two report layouts over the same two queries, and the listing run that
 * ties them together. The constructor makes the option controls first and then both layouts, once.
 * Each run reads the options through Condicoes, gives the sales query and the representatives'
 * query their conditions, and decides whether the text layout goes along with the preview. The
 * layouts keep callbacks on this window and read its queries, so the controls, queries and reports
 * must live equally long.
 */
#include "reports/Unt_RelBoletoVendas.h"

#include "core/DTMQUIROVAL.h"
#include "core/GrupoRadio.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include <tuple>

TFrm_RelBoletoVendas* Frm_RelBoletoVendas = nullptr;

TFrm_RelBoletoVendas::TFrm_RelBoletoVendas(QWidget* parent)
    : TFiltroFaturamento(PainelFaturamento{}, parent), Qr_Boleto(NovaConsulta("Qr_Boleto")),
      Qr_Vendedores(NovaConsulta("Qr_Vendedores"))
{
    setObjectName(QStringLiteral("Frm_RelBoletoVendas"));
    setWindowTitle(QStringLiteral("Faturamento por representante por período"));
    RgBoleto = NovoSimNao("RgBoleto", QStringLiteral("Imprimir boletos de vendas ?"), 0);
    RgNfe = NovoSimNao("RgNfe", QStringLiteral("Imprimir somente boletos com NF-e ?"), 1);
    rg1 = NovasOpcoes("rg1", QStringLiteral("Fechamento em aberto ?"),
                      {QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Todos")}, 2);
    Edt_Terminal = NovoEditLinha("Edt_Terminal", QStringLiteral("Terminal ..........."), 3, true);
    RgTXT = NovoSimNao("RgTXT", QStringLiteral("Imprimir TXT ?"), 1);
    MontaQuickRep1();
    MontaQuickRep2();
}

TFrm_RelBoletoVendas::~TFrm_RelBoletoVendas()
{
    // A newer window may already have taken the global pointer, so it is cleared only when it
    // still names this one.
    if (Frm_RelBoletoVendas == this)
        Frm_RelBoletoVendas = nullptr;
}

// Reads the controls at the moment of the call. The cfop flag is passed through: false for the
// sales query, true for the totals per representative.
CondicoesFaturamento TFrm_RelBoletoVendas::Condicoes(bool cfop) const
{
    CondicoesFaturamento c;
    c.cfop = cfop;
    c.terminal = Edt_Terminal;
    c.soComNfe = RgNfe->ItemIndex() == 0;
    // Index 0 ("Sim") gives EmAberto and index 1 ("Não") gives Fechadas; any other index falls to
    // Todas, so an unexpected one does not narrow the listing.
    c.fechamento = rg1->ItemIndex() == 0   ? FechamentoVendas::EmAberto
                   : rg1->ItemIndex() == 1 ? FechamentoVendas::Fechadas
                                           : FechamentoVendas::Todas;
    return c;
}

void TFrm_RelBoletoVendas::TFrame11TbListarClick()
{
    ListagemFaturamento l = NovaListagem({QrLblEmpresa, LblTipoRel, QrLblParametros},
                                         QStringLiteral("Faturamento por representante"), QuickRep1, Edt_Terminal);
    // Both queries have to be put into the listing before Lista is called.
    ConsultaVendas(l, *Qr_Boleto, Condicoes(false));
    ConsultaRepresentantes(l, *Qr_Vendedores, Condicoes(true), true);
    // Null means that no text layout is asked for; QuickRep1 is handed over in either case.
    l.texto = RgTXT->ItemIndex() == 0 ? &QuickRep2 : nullptr;
    Lista(l);
}

void TFrm_RelBoletoVendas::MontaQuickRep1()
{
    PreparaRelatorio(QuickRep1, QStringLiteral("Faturamento por representante"));

    // The numbers are x and y: "Nº " at y 70 and "Talão" at y 86 share x 150 and read as one
    // heading of two lines, as do "Valor" and "Venda" at x 900.
    const CabecalhoFaturamento cab = MontaCabecalhoFaturamento(QuickRep1, {{"Data", 0, 70}, {"Nº Venda", 80, 70}, {"Nº ", 150, 70}, {"Talão", 150, 86},
                               {"N.F", 210, 70}, {"NF-e", 270, 70}, {"CFOP", 330, 70}, {"Cliente", 400, 70},
                               {"Representante", 650, 70}, {"Valor", 900, 70}, {"Venda", 900, 86}});
    // The listing run hands these three labels to NovaListagem, so they must be set before the
    // first listing; until here they are null.
    QrLblEmpresa = cab.empresa;
    LblTipoRel = cab.titulo;
    QrLblParametros = cab.descricao;

    // The value column ends at 890 + 90 = 980, and the footer's total below at 850 + 130 = 980, so
    // the figures line up on the right. Changing one means changing the other.
    report::Band& venda = LinhaVendas(QuickRep1, *Qr_Boleto, 21,
                                      {{"DTVND", 0, 76}, {"NBOLETO", 80, 60, ColunaVenda::Direita}, {"NPEDTALAO", 150, 56},
                                       {"NF", 210, 56, ColunaVenda::Direita}, {"NFE", 270, 56}, {"CFOP", 330, 66},
                                       {"CLIENTE", 400, 246}, {"NOMECOMIS", 650, 236}, {"TOTBOLETO", 890, 90, ColunaVenda::Valor}});
    // Every sale counts; "Não" leaves its line out of the preview only.
    venda.beforePrint = [this](report::Band&, bool& imprime) {
        VendaImpressa(*Qr_Boleto);
        imprime = RgBoleto->ItemIndex() == 0;
    };

    // The sale's value and its total end at the right margin, where the rules end.
    RodapeVendasPrevia(QuickRep1, 850, 130, true, false);

    // The conditions go in as a callback because the layout is built once, in the constructor: a
    // value taken here would freeze the options as they stood before the clerk touched them.
    SecaoRepresentantes(QuickRep1, *Qr_Vendedores, true, false, [this] { return Condicoes(true); });
}

void TFrm_RelBoletoVendas::MontaQuickRep2()
{
    PreparaRelatorio(QuickRep2, QStringLiteral("Faturamento por representante"));

    report::Band& titulo = QuickRep2.title(20);
    titulo.name = QStringLiteral("QRBand2");
    // Only the first element spells out std::pair. It fixes the list's element type, and the
    // braced ones after it convert to that type.
    for (auto [texto, x] : {std::pair{"Data", 0}, {"Venda", 80}, {"NF-e", 150}, {"CFOP", 220}, {"Cliente", 290},
                            {"Representante", 540}, {"Venda", 790}, {"Comissao", 880}, {"%", 970}, {"Vendas", 1010}})
        titulo.addLabel(QString::fromUtf8(texto), x, 2);

    // The text file holds every sale line, whatever the preview's option says.
    report::Band& venda = LinhaVendas(QuickRep2, *Qr_Boleto, 16,
                                      {{"DTVND", 0, 76}, {"NBOLETO", 80, 60, ColunaVenda::Direita}, {"NFE", 150, 60},
                                       {"CFOP", 220, 66}, {"CLIENTE", 290, 246}, {"NOMECOMIS", 540, 246},
                                       {"TOTBOLETO", 790, 86, ColunaVenda::Valor}});
    venda.beforePrint = [this](report::Band&, bool&) { VendaImpressa(*Qr_Boleto); };

    // The band holds three rows, at y 2, 24 and 46: the sales totals, then the title and the
    // column headings of the representatives' section that follows.
    report::Band& rodape = QuickRep2.main().footer(70);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.addLabel(QStringLiteral("Totais"), 0, 2);
    rodape.addLabel(QStringLiteral("Vendas "), 80, 2);
    auto* numero = &rodape.addLabel(QString(), 150, 2, 60);
    numero->alignRight();
    rodape.addLabel(QStringLiteral("Total "), 220, 2);
    rodape.addLabel(QStringLiteral("Media de vendas R$ / Total vendido"), 290, 2);
    auto* media = &rodape.addLabel(QString(), 600, 2, 100);
    media->alignRight();
    auto* total = &rodape.addLabel(QString(), 760, 2, 116);
    total->alignRight();
    rodape.addLabel(QStringLiteral("Representantes"), 0, 24);
    for (auto [texto, x] : {std::pair{"Nome", 0}, {"Valor (R$)", 420}, {"Comissao", 560}, {"%", 700}, {"Vendas", 800}})
        rodape.addLabel(QString::fromUtf8(texto), x, 46);
    // The label pointers are captured by copy, since the local variables are gone by the time the
    // report prints.
    rodape.beforePrint = [=, this](report::Band&, bool&) { RodapeVendasImpresso(total, numero, media); };

    SecaoRepresentantes(QuickRep2, *Qr_Vendedores, false, true, [this] { return Condicoes(true); });
}
