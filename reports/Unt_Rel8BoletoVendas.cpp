#include "reports/Unt_Rel8BoletoVendas.h"

#include "core/DTMQUIROVAL.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "registers/FuncBase.h"

#include <QLabel>
#include <QLineEdit>

#include <tuple>

TFrm_Rel8BoletoVendas* Frm_Rel8BoletoVendas = nullptr;

namespace {

PainelFaturamento PainelRel8BoletoVendas()
{
    PainelFaturamento p;
    p.usuario = false;
    p.cidadeBairro = false;
    return p;
}

} // namespace

TFrm_Rel8BoletoVendas::TFrm_Rel8BoletoVendas(QWidget* parent)
    : TFiltroFaturamento(PainelRel8BoletoVendas(), parent),
      Qr_Boleto(std::make_unique<Query>(DmQuiroval->DbQuiroval)),
      Qr_Vendedores(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setObjectName(QStringLiteral("Frm_Rel8BoletoVendas"));
    setWindowTitle(QStringLiteral("Faturamento por estado por período"));
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    rgvenda = NovasOpcoes("rgvenda", QStringLiteral("Imprimir somente vendas ?"), simNao, 0);
    RgTXT = NovasOpcoes("RgTXT", QStringLiteral("Imprimir TXT ?"), simNao, 1);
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
    ListagemFaturamento l;
    l.vendas = Qr_Boleto.get();
    // "Não": every movement of the sale headers, other movements too; the representatives keep
    // the sales only.
    CondicoesFaturamento vendas;
    vendas.tboleto = rgvenda->ItemIndex() == 0;
    QString condicoes;
    CondicoesVendas(vendas, condicoes, l.parametrosVendas);
    l.sqlVendas = SqlVendas(condicoes, QStringLiteral(" order by CLIENTES.ESTRES, CABVENDAS.DTVND"));
    l.representantes = Qr_Vendedores.get();
    CondicoesFaturamento representantes;
    representantes.cfop = true;
    QString condicoesRepresentantes;
    CondicoesVendas(representantes, condicoesRepresentantes, l.parametrosRepresentantes);
    l.sqlRepresentantes = SqlRepresentantes(condicoesRepresentantes, true);
    l.empresa = QrLblEmpresa;
    l.titulo = LblTipoRel;
    l.descricao = QrLblParametros;
    l.textoTitulo = QStringLiteral("NF-e por UF");
    l.textoDescricao = DescricaoPadrao();
    l.previa = &QuickRep1;
    l.texto = RgTXT->ItemIndex() == 0 ? &QuickRep2 : nullptr;
    Lista(l);
}

void TFrm_Rel8BoletoVendas::MontaQuickRep1()
{
    QuickRep1.documentTitle = QStringLiteral("NF-e por UF");
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.orientation = report::Orientation::Landscape;
    QuickRep1.beforePrint = [this](report::Report&, bool&) { somas_.Zera(); };

    report::Band& cab = QuickRep1.pageHeader(112);
    cab.name = QStringLiteral("QRBand1");
    cab.addLabel(QStringLiteral("Data "), 0, 4);
    cab.addSystemData(report::SysKind::Date, 36, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 22);
    cab.addSystemData(report::SysKind::Time, 36, 22);
    cab.addLabel(QStringLiteral("Página :"), 900, 4);
    cab.addSystemData(report::SysKind::PageNumber, 960, 4);
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    LblTipoRel = &cab.addLabel(QString(), 0, 24);
    LblTipoRel->fullWidth().alignCenter().bold().fontSize(12);
    QrLblParametros = &cab.addLabel(QStringLiteral("Parametros do relatorio"), 0, 44);
    QrLblParametros->fullWidth().alignCenter();
    cab.addHLine(0, 64);
    for (auto [texto, x, y] : {std::tuple{"Data", 0, 70}, {"Nº Venda", 76, 70}, {"NF-e", 140, 70}, {"CFOP", 200, 70},
                               {"Cliente", 260, 70}, {"Representante", 500, 70}, {"Valor", 720, 70}, {"Venda", 720, 86},
                               {"Frete", 810, 70}, {"UF", 890, 70}, {"Cancelada", 930, 70}})
        cab.addLabel(QString::fromUtf8(texto), x, y).bold();
    cab.addHLine(0, 106);

    report::Band& venda = QuickRep1.detail(*Qr_Boleto, 21);
    venda.name = QStringLiteral("bandavendas");
    venda.addField(QStringLiteral("DTVND"), 0, 0, 72);
    venda.addField(QStringLiteral("NBOLETO"), 76, 0, 56).alignRight();
    venda.addField(QStringLiteral("NFE"), 140, 0, 56);
    venda.addField(QStringLiteral("CFOP"), 200, 0, 56);
    venda.addField(QStringLiteral("CLIENTE"), 260, 0, 236);
    venda.addField(QStringLiteral("NOMECOMIS"), 500, 0, 216);
    venda.addField(QStringLiteral("TOTBOLETO"), 720, 0, 84).format(QStringLiteral(",0.00")).alignRight();
    venda.addField(QStringLiteral("FRETE"), 810, 0, 74).format(QStringLiteral(",0.00")).alignRight();
    venda.addField(QStringLiteral("ESTRES"), 890, 0, 36);
    venda.addField(QStringLiteral("CANCELADO"), 930, 0, 60);
    venda.beforePrint = [this](report::Band&, bool&) { VendaImpressa(*Qr_Boleto); };

    report::Band& rodape = QuickRep1.main().footer(84);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.addHLine(0, 2);
    rodape.addLabel(QStringLiteral("Total "), 0, 8).bold();
    rodape.addLabel(QStringLiteral("Número de vendas :"), 80, 8).bold();
    auto* numero = &rodape.addLabel(QString(), 230, 8, 50);
    rodape.addLabel(QStringLiteral("Média de vendas R$"), 330, 8).bold();
    auto* media = &rodape.addLabel(QString(), 480, 8, 100);
    auto* total = &rodape.addLabel(QString(), 680, 8, 124);
    for (report::Label* l : {numero, media, total})
        l->alignRight().bold();
    rodape.addHLine(0, 28);
    rodape.addLabel(QStringLiteral("Representantes"), 0, 34).bold().fontSize(12);
    for (auto [texto, x] : {std::pair{"Terminal", 0}, {"Nome", 80}, {"Valor (R$)", 420}, {"Comissão (R$)", 560},
                            {"% de participação", 700}, {"Nº de vendas", 860}})
        rodape.addLabel(QString::fromUtf8(texto), x, 62).bold();
    rodape.beforePrint = [=, this](report::Band&, bool&) { RodapeVendasImpresso(total, numero, media); };

    report::Section& vendedores = QuickRep1.addSection(*Qr_Vendedores);
    report::Band& vendedor = vendedores.detail(18);
    vendedor.name = QStringLiteral("BandaVendedores");
    vendedor.addField(QStringLiteral("TERMINAL"), 0, 0, 70);
    vendedor.addField(QStringLiteral("NOMECOMIS"), 80, 0, 330);
    vendedor.addField(QStringLiteral("TOTALVENDA"), 420, 0, 120).format(QStringLiteral(",0.00")).alignRight();
    vendedor.addField(QStringLiteral("COMISSAO"), 560, 0, 120).format(QStringLiteral(",0.00")).alignRight();
    auto* LblPerc = &vendedor.addLabel(QString(), 700, 0, 100);
    LblPerc->alignRight().named(QStringLiteral("LblPerc"));
    auto* lblvnd = &vendedor.addLabel(QString(), 860, 0, 80);
    lblvnd->alignRight().named(QStringLiteral("lblvnd"));
    vendedor.beforePrint = [this, LblPerc, lblvnd](report::Band&, bool&) {
        CondicoesFaturamento c;
        c.cfop = true;
        RepresentanteImpresso(*Qr_Vendedores, LblPerc, lblvnd, c);
    };
    report::Band& rodapeVendedores = vendedores.footer(30);
    rodapeVendedores.name = QStringLiteral("FooterVendedores");
    rodapeVendedores.addHLine(0, 2);
    rodapeVendedores.addLabel(QStringLiteral("Totais R$"), 0, 8).bold();
    auto* valores = &rodapeVendedores.addLabel(QString(), 400, 8, 140);
    auto* comissoes = &rodapeVendedores.addLabel(QString(), 540, 8, 140);
    valores->alignRight().bold();
    comissoes->alignRight().bold();
    rodapeVendedores.beforePrint = [=, this](report::Band&, bool&) { RodapeRepresentantesImpresso(valores, comissoes); };
    rodapeVendedores.afterPrint = [this](report::Band&, bool) { somas_.ZeraRepresentantes(); };
}

void TFrm_Rel8BoletoVendas::MontaQuickRep2()
{
    QuickRep2.documentTitle = QStringLiteral("NF-e por UF");
    QuickRep2.paper = report::Paper::Letter;
    QuickRep2.orientation = report::Orientation::Landscape;
    QuickRep2.beforePrint = [this](report::Report&, bool&) { somas_.Zera(); };

    report::Band& titulo = QuickRep2.title(20);
    titulo.name = QStringLiteral("QRBand2");
    for (auto [texto, x] : {std::pair{"Data", 0}, {"N. Venda", 76}, {"NF-e", 150}, {"CFOP", 210}, {"Cliente", 270},
                            {"Representante", 510}, {"Valor", 730}, {"Frete", 830}, {"UF", 910}, {"Cancelada", 950}})
        titulo.addLabel(QString::fromUtf8(texto), x, 2);

    report::Band& venda = QuickRep2.detail(*Qr_Boleto, 16);
    venda.name = QStringLiteral("bandavendas");
    venda.addField(QStringLiteral("DTVND"), 0, 0, 72);
    venda.addField(QStringLiteral("NBOLETO"), 76, 0, 66).alignRight();
    venda.addField(QStringLiteral("NFE"), 150, 0, 56);
    venda.addField(QStringLiteral("CFOP"), 210, 0, 56);
    venda.addField(QStringLiteral("CLIENTE"), 270, 0, 236);
    venda.addField(QStringLiteral("NOMECOMIS"), 510, 0, 216);
    venda.addField(QStringLiteral("TOTBOLETO"), 730, 0, 90).format(QStringLiteral(",0.00")).alignRight();
    venda.addField(QStringLiteral("FRETE"), 830, 0, 74).format(QStringLiteral(",0.00")).alignRight();
    venda.addField(QStringLiteral("ESTRES"), 910, 0, 36);
    venda.addField(QStringLiteral("CANCELADO"), 950, 0, 60);
    venda.beforePrint = [this](report::Band&, bool&) { VendaImpressa(*Qr_Boleto); };

    report::Band& rodape = QuickRep2.main().footer(70);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.addLabel(QStringLiteral("Total "), 0, 2);
    rodape.addLabel(QStringLiteral("N.Vendas :"), 80, 2);
    auto* numero = &rodape.addLabel(QString(), 170, 2, 50);
    rodape.addLabel(QStringLiteral("Media de vendas R$ / Total"), 240, 2);
    auto* media = &rodape.addLabel(QString(), 520, 2, 100);
    auto* total = &rodape.addLabel(QString(), 700, 2, 120);
    for (report::Label* l : {numero, media, total})
        l->alignRight();
    rodape.addLabel(QStringLiteral("Representantes"), 0, 24);
    for (auto [texto, x] : {std::pair{"Nome", 0}, {"Valor (R$)", 420}, {"Comissao", 560}, {"% ", 700}, {"N.vendas", 800}})
        rodape.addLabel(QString::fromUtf8(texto), x, 46);
    rodape.beforePrint = [=, this](report::Band&, bool&) { RodapeVendasImpresso(total, numero, media); };

    report::Section& vendedores = QuickRep2.addSection(*Qr_Vendedores);
    report::Band& vendedor = vendedores.detail(16);
    vendedor.name = QStringLiteral("BandaVendedores");
    vendedor.addField(QStringLiteral("NOMECOMIS"), 0, 0, 330);
    vendedor.addField(QStringLiteral("TOTALVENDA"), 420, 0, 120).format(QStringLiteral(",0.00")).alignRight();
    vendedor.addField(QStringLiteral("COMISSAO"), 560, 0, 120).format(QStringLiteral(",0.00")).alignRight();
    auto* LblPerc1 = &vendedor.addLabel(QString(), 690, 0, 90);
    LblPerc1->alignRight().named(QStringLiteral("LblPerc1"));
    auto* lblvnd1 = &vendedor.addLabel(QString(), 800, 0, 60);
    lblvnd1->alignRight().named(QStringLiteral("lblvnd1"));
    vendedor.beforePrint = [this, LblPerc1, lblvnd1](report::Band&, bool&) {
        CondicoesFaturamento c;
        c.cfop = true;
        RepresentanteImpresso(*Qr_Vendedores, LblPerc1, lblvnd1, c);
    };
    report::Band& rodapeVendedores = vendedores.footer(20);
    rodapeVendedores.name = QStringLiteral("FooterVendedores");
    rodapeVendedores.addLabel(QStringLiteral("Totais R$"), 0, 2);
    auto* valores = &rodapeVendedores.addLabel(QString(), 400, 2, 140);
    auto* comissoes = &rodapeVendedores.addLabel(QString(), 540, 2, 140);
    valores->alignRight();
    comissoes->alignRight();
    rodapeVendedores.beforePrint = [=, this](report::Band&, bool&) { RodapeRepresentantesImpresso(valores, comissoes); };
    rodapeVendedores.afterPrint = [this](report::Band&, bool) { somas_.ZeraRepresentantes(); };
}
