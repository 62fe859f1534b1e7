/*
 * Prints sales ordered by the client's state and then the representatives' section, from two
 * queries shared by two layouts. QuickRep1 is the main layout and QuickRep2 the one for text
 * output; both are built once in the constructor, after the queries they are bound to. A listing
 * fills Qr_Boleto and Qr_Vendedores and then decides whether the text layout is handed over.
 * Columns changed in one layout usually have to be changed in the other.
 */
#include "reports/Unt_Rel8BoletoVendas.h"

#include "core/DTMQUIROVAL.h"
#include "core/GrupoRadio.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QLabel>
#include <QLineEdit>

#include <tuple>

TFrm_Rel8BoletoVendas* Frm_Rel8BoletoVendas = nullptr;

namespace {

// Switches off the user and the city and district filters. It is a free function because the base
// class needs the options before any member of the window exists.
PainelFaturamento PainelRel8BoletoVendas()
{
    PainelFaturamento p;
    p.usuario = false;
    p.cidadeBairro = false;
    return p;
}

} // namespace

TFrm_Rel8BoletoVendas::TFrm_Rel8BoletoVendas(QWidget* parent)
    : TFiltroFaturamento(PainelRel8BoletoVendas(), parent), Qr_Boleto(NovaConsulta("Qr_Boleto")),
      Qr_Vendedores(NovaConsulta("Qr_Vendedores"))
{
    setObjectName(QStringLiteral("Frm_Rel8BoletoVendas"));
    setWindowTitle(QStringLiteral("Faturamento por estado por período"));
    // Index 0 is "Sim" and 1 is "Não", so the window opens with sales only and without text
    // output.
    rgvenda = NovoSimNao("rgvenda", QStringLiteral("Imprimir somente vendas ?"), 0);
    RgTXT = NovoSimNao("RgTXT", QStringLiteral("Imprimir TXT ?"), 1);
    MontaQuickRep1();
    MontaQuickRep2();
}

TFrm_Rel8BoletoVendas::~TFrm_Rel8BoletoVendas()
{
    if (Frm_Rel8BoletoVendas == this)
        Frm_Rel8BoletoVendas = nullptr;
}

void TFrm_Rel8BoletoVendas::TFrame11TbListarClick()
{
    // The three labels are set by MontaQuickRep1, which must have run before the first listing.
    ListagemFaturamento l = NovaListagem({QrLblEmpresa, LblTipoRel, QrLblParametros}, QStringLiteral("NF-e por UF"), QuickRep1);
    // "Não": every movement of the sale headers, other movements too; the representatives keep
    // the sales only.
    CondicoesFaturamento vendas;
    vendas.tboleto = rgvenda->ItemIndex() == 0;
    // State first, then date, so the sales of one state stay together in date order.
    ConsultaVendas(l, *Qr_Boleto, vendas, QStringLiteral(" order by CLIENTES.ESTRES, CABVENDAS.DTVND"));
    CondicoesFaturamento representantes;
    // The same condition is built again in the lambdas given to SecaoRepresentantes in both
    // layouts; the three should change together, so that query and section select alike.
    representantes.cfop = true;
    ConsultaRepresentantes(l, *Qr_Vendedores, representantes, true);
    // A null pointer means no text output, and the listing keeps to QuickRep1, given above.
    l.texto = RgTXT->ItemIndex() == 0 ? &QuickRep2 : nullptr;
    Lista(l);
}

void TFrm_Rel8BoletoVendas::MontaQuickRep1()
{
    PreparaRelatorio(QuickRep1, QStringLiteral("NF-e por UF"));

    // "Valor" at height 70 and "Venda" at 86 share x 720 and form one title in two lines. The
    // other x positions are those of the fields in LinhaVendas below.
    const CabecalhoFaturamento cab = MontaCabecalhoFaturamento(QuickRep1, {{"Data", 0, 70}, {"Nº Venda", 76, 70}, {"NF-e", 140, 70}, {"CFOP", 200, 70},
                               {"Cliente", 260, 70}, {"Representante", 500, 70}, {"Valor", 720, 70}, {"Venda", 720, 86},
                               {"Frete", 810, 70}, {"UF", 888, 70}, {"Cancelada", 912, 70}});
    QrLblEmpresa = cab.empresa;
    LblTipoRel = cab.titulo;
    QrLblParametros = cab.descricao;

    report::Band& venda = LinhaVendas(QuickRep1, *Qr_Boleto, 21,
                                      {{"DTVND", 0, 72}, {"NBOLETO", 76, 56, ColunaVenda::Direita}, {"NFE", 140, 56},
                                       {"CFOP", 200, 56}, {"CLIENTE", 260, 236}, {"NOMECOMIS", 500, 216},
                                       {"TOTBOLETO", 720, 84, ColunaVenda::Valor}, {"FRETE", 810, 74, ColunaVenda::Valor},
                                       // The last title ends inside the right margin.
                                       {"ESTRES", 888, 22}, {"CANCELADO", 912, 60}});
    venda.beforePrint = [this](report::Band&, bool&) { VendaImpressa(*Qr_Boleto); };

    RodapeVendasPrevia(QuickRep1, 680, 124, true, false);

    SecaoRepresentantes(QuickRep1, *Qr_Vendedores, true, false, [] {
        CondicoesFaturamento c;
        c.cfop = true;
        return c;
    });
}

// Uses the same fields as the preview with more room between the columns: TOTBOLETO starts at 730
// and is 90 wide, against 720 and 84 there.
void TFrm_Rel8BoletoVendas::MontaQuickRep2()
{
    PreparaRelatorio(QuickRep2, QStringLiteral("NF-e por UF"));

    report::Band& titulo = QuickRep2.title(20);
    titulo.name = QStringLiteral("QRBand2");
    // The first entry spells out std::pair so that the element type can be deduced; the bare
    // braces after it convert to that type.
    for (auto [texto, x] : {std::pair{"Data", 0}, {"N. Venda", 76}, {"NF-e", 150}, {"CFOP", 210}, {"Cliente", 270},
                            {"Representante", 510}, {"Valor", 730}, {"Frete", 830}, {"UF", 910}, {"Cancelada", 950}})
        titulo.addLabel(QString::fromUtf8(texto), x, 2);

    report::Band& venda = LinhaVendas(QuickRep2, *Qr_Boleto, 16,
                                      {{"DTVND", 0, 72}, {"NBOLETO", 76, 66, ColunaVenda::Direita}, {"NFE", 150, 56},
                                       {"CFOP", 210, 56}, {"CLIENTE", 270, 236}, {"NOMECOMIS", 510, 216},
                                       {"TOTBOLETO", 730, 90, ColunaVenda::Valor}, {"FRETE", 830, 74, ColunaVenda::Valor},
                                       {"ESTRES", 910, 36}, {"CANCELADO", 950, 60}});
    venda.beforePrint = [this](report::Band&, bool&) { VendaImpressa(*Qr_Boleto); };

    report::Band& rodape = QuickRep2.main().footer(70);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.addLabel(QStringLiteral("Total "), 0, 2);
    rodape.addLabel(QStringLiteral("N.Vendas :"), 80, 2);
    // The three value labels start empty and are filled by beforePrint, when the sale lines have
    // already gone through VendaImpressa.
    auto* numero = &rodape.addLabel(QString(), 170, 2, 50);
    rodape.addLabel(QStringLiteral("Media de vendas R$ / Total"), 240, 2);
    auto* media = &rodape.addLabel(QString(), 520, 2, 100);
    auto* total = &rodape.addLabel(QString(), 700, 2, 120);
    for (report::Label* l : {numero, media, total})
        l->alignRight();
    // The titles of the representatives' section stand at the foot of the sales band, so they come
    // just before the section's lines.
    rodape.addLabel(QStringLiteral("Representantes"), 0, 24);
    for (auto [texto, x] : {std::pair{"Nome", 0}, {"Valor (R$)", 420}, {"Comissao", 560}, {"% ", 700}, {"N.vendas", 800}})
        rodape.addLabel(QString::fromUtf8(texto), x, 46);
    // The label pointers are captured by value, since the local variables are gone when the footer
    // prints. The call takes total, numero, media, which is not the order in which the labels were
    // made.
    rodape.beforePrint = [=, this](report::Band&, bool&) { RodapeVendasImpresso(total, numero, media); };

    SecaoRepresentantes(QuickRep2, *Qr_Vendedores, false, true, [] {
        CondicoesFaturamento c;
        c.cfop = true;
        return c;
    });
}
