/*
 * Lists sales with a commission and a representative filled in line by line, then totals per
 * representative and per payment means, in a preview and a text layout. The constructor builds
 * both layouts once over three shared queries, and a listing run gives those queries their
 * conditions before it starts. While a layout prints, VendaComComissao runs for each sale line,
 * and the text layout's footers take their figures from somas_ at that moment. The sections
 * therefore have to stay in the order sales, representatives, means.
 */
#include "reports/Unt_RelBoletoVendas5.h"
#include "core/GrupoRadio.h"
#include "sales/RegrasVendas.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QLabel>
#include <QLineEdit>

#include <tuple>

TFrm_RelBoletoVendas5* Frm_RelBoletoVendas5 = nullptr;

TFrm_RelBoletoVendas5::TFrm_RelBoletoVendas5(QWidget* parent)
    : TFiltroFaturamento(PainelFaturamento{}, parent), Qr_Boleto(NovaConsulta("Qr_Boleto")),
      Qr_Vendedores(NovaConsulta("Qr_Vendedores")), Qr_Meio(NovaConsulta("Qr_Meio"))
{
    setObjectName(QStringLiteral("Frm_RelBoletoVendas5"));
    setWindowTitle(QStringLiteral("Faturamento por representante por período"));
    RgBoleto = NovoSimNao("RgBoleto", QStringLiteral("Imprimir boletos de vendas ?"), 0);
    RgNfe = NovoSimNao("RgNfe", QStringLiteral("Imprimir somente boletos com NF-e ?"), 1);
    RgTXT = NovoSimNao("RgTXT", QStringLiteral("Imprimir TXT ?"), 1);
    MontaQuickRep1();
    MontaQuickrep2();
}

TFrm_RelBoletoVendas5::~TFrm_RelBoletoVendas5()
{
    // Cleared only when it still names this window, so that another one opened meanwhile keeps its
    // pointer.
    if (Frm_RelBoletoVendas5 == this)
        Frm_RelBoletoVendas5 = nullptr;
}

CondicoesFaturamento TFrm_RelBoletoVendas5::Condicoes(bool cfop) const
{
    // The terminal and shift-closing conditions keep the defaults of CondicoesFaturamento, as this
    // window has no controls for them.
    CondicoesFaturamento c;
    c.cfop = cfop;
    c.soComNfe = RgNfe->ItemIndex() == 0;
    return c;
}

void TFrm_RelBoletoVendas5::TFrame11TbListarClick()
{
    ListagemFaturamento l = NovaListagem({QrLblEmpresa, LblTipoRel, QrLblParametros},
                                         QStringLiteral("Faturamento por representante"), QuickRep1);
    ConsultaVendas(l, *Qr_Boleto, Condicoes(false));
    ConsultaRepresentantes(l, *Qr_Vendedores, Condicoes(true), false);
    // The means take the same conditions as the representatives, so that both sections cover the
    // same sales.
    ConsultaMeios(l, *Qr_Meio, Condicoes(true));
    l.texto = RgTXT->ItemIndex() == 0 ? &Quickrep2 : nullptr;
    Lista(l);
}

// Expects Qr_Boleto to stand on the sale being printed. Both labels are filled by hand because the
// commission is worked out and the name comes from other tables, so neither can be bound to a
// field of the line.
void TFrm_RelBoletoVendas5::VendaComComissao(report::Label* representante, report::Label* comissao)
{
    VendaComComissaoImpressa(*Qr_Boleto, Qr_Boleto->fieldByName(QStringLiteral("PERCCOMIS")).asFloat(), comissao);
    // The client's own representative, which may differ from the sale's.
    Database& db = DmQuiroval->DbQuiroval;
    // First of two lookups made for each line: the client's code gives the CDCOM in CLIENTES, and
    // that gives the name in COMIS. The result is trimmed so that a blank code counts as none.
    const QString cdcom = BuscaCampoNumerico(QStringLiteral("CDCOM"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), db,
                                             Qr_Boleto->fieldByName(QStringLiteral("CDCLIE")).asString())
                              .trimmed();
    // The label is reused from line to line, so a client without a representative must clear it;
    // otherwise the previous sale's name would stay.
    representante->setText(cdcom.isEmpty() ? QString()
                                           : BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), db, cdcom));
}

void TFrm_RelBoletoVendas5::MontaQuickRep1()
{
    PreparaRelatorio(QuickRep1, QStringLiteral("Faturamento por representante"));

    const PreviaComissao previa = MontaPreviaComissao(QuickRep1, *Qr_Boleto, "Representante", "PERCCOMIS", false);
    QrLblEmpresa = previa.cabecalho.empresa;
    LblTipoRel = previa.cabecalho.titulo;
    QrLblParametros = previa.cabecalho.descricao;
    previa.venda->beforePrint = [this, previa](report::Band&, bool& imprime) {
        // Called before the option is looked at and whatever it says, so that a line left out of
        // the preview is still worked out.
        VendaComComissao(previa.nome, previa.comissao);
        imprime = RgBoleto->ItemIndex() == 0;
    };

    // The representatives' section is made first, as the argument, because SecaoMeios needs its
    // footer.
    SecaoMeios(QuickRep1, *Qr_Meio,
               SecaoRepresentantes(QuickRep1, *Qr_Vendedores, false, false, [this] { return Condicoes(true); }), false);
}

void TFrm_RelBoletoVendas5::MontaQuickrep2()
{
    PreparaRelatorio(Quickrep2, QStringLiteral("Faturamento por representante"));

    report::Band& titulo = Quickrep2.title(20);
    titulo.name = QStringLiteral("QRBand2");
    for (auto [texto, x] : {std::pair{"Data", 0}, {"N. Venda", 76}, {"N.F", 150}, {"NF-e", 200}, {"CFOP", 260}, {"Cliente", 320},
                            {"Representante", 540}, {"Valor da venda", 740}, {"Comissao %", 860}, {"Comissao R$", 960}})
        titulo.addLabel(QString::fromUtf8(texto), x, 2);

    report::Band& venda = LinhaVendas(Quickrep2, *Qr_Boleto, 16,
                                      {{"DTVND", 0, 72}, {"NBOLETO", 76, 66, ColunaVenda::Direita}, {"NF", 150, 46, ColunaVenda::Direita},
                                       {"NFE", 200, 56}, {"CFOP", 260, 56}, {"CLIENTE", 320, 216}});
    // The representative is no field of the sale, so the fields are added in two steps, with this
    // label filling the gap from 540 to 736 between them.
    auto* representante = &venda.addLabel(QString(), 540, 0, 196);
    ColunasVenda(venda, {{"TOTBOLETO", 740, 110, ColunaVenda::Valor}, {"PERCCOMIS", 860, 80, ColunaVenda::Valor}});
    auto* comissao = &venda.addLabel(QString(), 960, 0, 90);
    comissao->alignRight();
    // The labels are captured as copied pointers, which outlast this method.
    venda.beforePrint = [=, this](report::Band&, bool&) { VendaComComissao(representante, comissao); };

    report::Band& rodape = Quickrep2.main().footer(70);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.addLabel(QStringLiteral("Totais"), 0, 2);
    rodape.addLabel(QStringLiteral("N.vendas"), 76, 2);
    auto* numero = &rodape.addLabel(QString(), 150, 2, 50);
    rodape.addLabel(QStringLiteral("Media R$"), 260, 2);
    auto* media = &rodape.addLabel(QString(), 330, 2, 100);
    // The totals end where their columns end: the sales at 720 + 130 = 850, as 740 + 110 above,
    // and the commissions at 930 + 120 = 1050, as 960 + 90.
    auto* total = &rodape.addLabel(QString(), 720, 2, 130);
    auto* comissoes = &rodape.addLabel(QString(), 930, 2, 120);
    for (report::Label* l : {numero, media, total, comissoes})
        l->alignRight();
    rodape.addLabel(QStringLiteral("Representantes"), 0, 24);
    for (auto [texto, x] : {std::pair{"Nome", 0}, {"Valor R$", 420}, {"Comissao (R$)", 560}, {"% de participacao", 700},
                            {"N. de vendas", 860}})
        rodape.addLabel(QString::fromUtf8(texto), x, 46);
    rodape.beforePrint = [=, this](report::Band&, bool&) {
        // Set here because RodapeVendasImpresso is given only the other three labels.
        comissoes->setText(FormataValorVenda(CentavosVenda(somas_.comissoesVendas)));
        RodapeVendasImpresso(total, numero, media);
    };

    const RodapeRepresentantes rodapeVendedores =
        SecaoRepresentantes(Quickrep2, *Qr_Vendedores, false, true, [this] { return Condicoes(true); });
    // The value column repeats the sales total, the figure the shares are taken of.
    rodapeVendedores.banda->beforePrint = [this, rodapeVendedores](report::Band&, bool&) {
        // Read at print time, when the sales have gone by; taken while the layout is built, the
        // figure would be the one from before any listing.
        rodapeVendedores.valores->setText(br::number(somas_.base, 2));
        rodapeVendedores.comissoes->setText(somas_.TextoComissoes());
    };
    SecaoMeios(Quickrep2, *Qr_Meio, rodapeVendedores, true);
}
