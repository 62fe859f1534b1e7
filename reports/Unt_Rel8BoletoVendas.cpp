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
    QuickRep1.beforePrint = [this](report::Report&, bool&) { somas_.Zera(); };

    const CabecalhoFaturamento cab = MontaCabecalhoFaturamento(QuickRep1, {{"Data", 0, 70}, {"Nº Venda", 76, 70}, {"NF-e", 140, 70}, {"CFOP", 200, 70},
                               {"Cliente", 260, 70}, {"Representante", 500, 70}, {"Valor", 720, 70}, {"Venda", 720, 86},
                               {"Frete", 810, 70}, {"UF", 890, 70}, {"Cancelada", 930, 70}});
    QrLblEmpresa = cab.empresa;
    LblTipoRel = cab.titulo;
    QrLblParametros = cab.descricao;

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

    SecaoRepresentantes(QuickRep1, *Qr_Vendedores, true, false, [] {
        CondicoesFaturamento c;
        c.cfop = true;
        return c;
    });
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

    SecaoRepresentantes(QuickRep2, *Qr_Vendedores, false, true, [] {
        CondicoesFaturamento c;
        c.cfop = true;
        return c;
    });
}
