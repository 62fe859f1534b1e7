#include "reports/Unt_RelBoletoVendas5.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/BrLocale.h"
#include "registers/FuncBase.h"

#include <QLabel>
#include <QLineEdit>

#include <tuple>

TFrm_RelBoletoVendas5* Frm_RelBoletoVendas5 = nullptr;

TFrm_RelBoletoVendas5::TFrm_RelBoletoVendas5(QWidget* parent)
    : TFiltroFaturamento(PainelFaturamento{}, parent),
      Qr_Boleto(std::make_unique<Query>(DmQuiroval->DbQuiroval)),
      Qr_Vendedores(std::make_unique<Query>(DmQuiroval->DbQuiroval)),
      Qr_Meio(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelBoletoVendas5"));
    setWindowTitle(QStringLiteral("Faturamento por representante por período"));
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    RgBoleto = NovasOpcoes("RgBoleto", QStringLiteral("Imprimir boletos de vendas ?"), simNao, 0);
    RgNfe = NovasOpcoes("RgNfe", QStringLiteral("Imprimir somente boletos com NF-e ?"), simNao, 1);
    RgTXT = NovasOpcoes("RgTXT", QStringLiteral("Imprimir TXT ?"), simNao, 1);
    MontaQuickRep1();
    MontaQuickrep2();
}

TFrm_RelBoletoVendas5::~TFrm_RelBoletoVendas5()
{
    if (Frm_RelBoletoVendas5 == this)
        Frm_RelBoletoVendas5 = nullptr;
}

CondicoesFaturamento TFrm_RelBoletoVendas5::Condicoes(bool cfop) const
{
    CondicoesFaturamento c;
    c.cfop = cfop;
    c.soComNfe = RgNfe->ItemIndex() == 0;
    return c;
}

void TFrm_RelBoletoVendas5::TFrame11TbListarClick()
{
    ListagemFaturamento l;
    l.vendas = Qr_Boleto.get();
    QString vendas;
    CondicoesVendas(Condicoes(false), vendas, l.parametrosVendas);
    l.sqlVendas = SqlVendas(vendas);
    l.representantes = Qr_Vendedores.get();
    QString representantes;
    CondicoesVendas(Condicoes(true), representantes, l.parametrosRepresentantes);
    l.sqlRepresentantes = SqlRepresentantes(representantes, false);
    // Every instalment of a document of the store in the period, whatever its kind.
    l.meios = Qr_Meio.get();
    CondicoesFaturamento meios = Condicoes(true);
    meios.tboleto = false;
    QString condicoesMeios;
    CondicoesVendas(meios, condicoesMeios, l.parametrosMeios);
    l.sqlMeios = SqlMeiosFaturamento(condicoesMeios);
    l.empresa = QrLblEmpresa;
    l.titulo = LblTipoRel;
    l.descricao = QrLblParametros;
    l.textoTitulo = QStringLiteral("Faturamento por representante");
    l.textoDescricao = DescricaoPadrao();
    l.previa = &QuickRep1;
    l.texto = RgTXT->ItemIndex() == 0 ? &Quickrep2 : nullptr;
    Lista(l);
}

void TFrm_RelBoletoVendas5::VendaComComissao(report::Label* representante, report::Label* comissao)
{
    VendaImpressa(*Qr_Boleto);
    const double total = Qr_Boleto->fieldByName(QStringLiteral("TOTBOLETO")).asFloat();
    const double perc = Qr_Boleto->fieldByName(QStringLiteral("PERCCOMIS")).asFloat();
    comissao->setText(br::number(perc > 0 ? perc * total / 100 : 0, 2));
    somas_.comissoesVendas += br::leNumero(comissao->text()).value_or(0);
    // The client's own representative, which may differ from the sale's.
    Database& db = DmQuiroval->DbQuiroval;
    const QString cdcom = BuscaCampoNumerico(QStringLiteral("CDCOM"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), db,
                                             Qr_Boleto->fieldByName(QStringLiteral("CDCLIE")).asString())
                              .trimmed();
    representante->setText(cdcom.isEmpty() ? QString()
                                           : BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), db, cdcom));
}

void TFrm_RelBoletoVendas5::MontaQuickRep1()
{
    QuickRep1.documentTitle = QStringLiteral("Faturamento por representante");
    QuickRep1.beforePrint = [this](report::Report&, bool&) { somas_.Zera(); };

    const CabecalhoFaturamento cab = MontaCabecalhoFaturamento(QuickRep1, {{"Data", 0, 70}, {"Nº Venda", 76, 70}, {"Nº ", 140, 70}, {"Talão", 140, 86},
                               {"N.F", 190, 70}, {"NF-e", 240, 70}, {"CFOP", 296, 70}, {"Cliente", 350, 70},
                               {"Representante", 560, 70}, {"Valor", 760, 70}, {"Venda", 760, 86}, {"Comissão", 860, 70},
                               {"%", 860, 86}, {" R$", 930, 86}});
    QrLblEmpresa = cab.empresa;
    LblTipoRel = cab.titulo;
    QrLblParametros = cab.descricao;

    report::Band& venda = QuickRep1.detail(*Qr_Boleto, 21);
    venda.name = QStringLiteral("bandavendas");
    venda.addField(QStringLiteral("DTVND"), 0, 0, 72);
    venda.addField(QStringLiteral("NBOLETO"), 76, 0, 56).alignRight();
    venda.addField(QStringLiteral("NPEDTALAO"), 140, 0, 46);
    venda.addField(QStringLiteral("NF"), 190, 0, 46).alignRight();
    venda.addField(QStringLiteral("NFE"), 240, 0, 52);
    venda.addField(QStringLiteral("CFOP"), 296, 0, 50);
    venda.addField(QStringLiteral("CLIENTE"), 350, 0, 206);
    auto* representante = &venda.addLabel(QString(), 560, 0, 196);
    representante->named(QStringLiteral("LblRepresentante"));
    venda.addField(QStringLiteral("TOTBOLETO"), 760, 0, 90).format(QStringLiteral(",0.00")).alignRight();
    venda.addField(QStringLiteral("PERCCOMIS"), 856, 0, 50).format(QStringLiteral(",0.00")).alignRight();
    auto* comissao = &venda.addLabel(QString(), 910, 0, 90);
    comissao->alignRight().named(QStringLiteral("LblComissao"));
    venda.beforePrint = [=, this](report::Band&, bool& imprime) {
        VendaComComissao(representante, comissao);
        imprime = RgBoleto->ItemIndex() == 0;
    };

    report::Band& rodape = QuickRep1.main().footer(84);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.addHLine(0, 2);
    rodape.addLabel(QStringLiteral("Total "), 0, 8).bold();
    rodape.addLabel(QStringLiteral("Número de vendas :"), 80, 8).bold();
    auto* numero = &rodape.addLabel(QString(), 230, 8, 50);
    rodape.addLabel(QStringLiteral("Média de vendas R$"), 330, 8).bold();
    auto* media = &rodape.addLabel(QString(), 480, 8, 100);
    auto* total = &rodape.addLabel(QString(), 720, 8, 130);
    auto* comissoes = &rodape.addLabel(QString(), 880, 8, 120);
    for (report::Label* l : {numero, media, total, comissoes})
        l->alignRight().bold();
    rodape.addHLine(0, 28);
    rodape.addLabel(QStringLiteral("Representantes"), 0, 34).bold().fontSize(12);
    for (auto [texto, x] : {std::pair{"Nome", 0}, {"Valor (R$)", 420}, {"Comissão (R$)", 560}, {"% de participação", 700},
                            {"Nº de vendas", 860}})
        rodape.addLabel(QString::fromUtf8(texto), x, 62).bold();
    rodape.beforePrint = [=, this](report::Band&, bool&) {
        comissoes->setText(br::number(somas_.comissoesVendas, 2));
        RodapeVendasImpresso(total, numero, media);
    };

    report::Band& rodapeVendedores = *SecaoRepresentantes(QuickRep1, *Qr_Vendedores, false, false,
                                                         [this] { return Condicoes(true); }).banda;
    rodapeVendedores.height = 60;
    rodapeVendedores.addHLine(0, 28);
    rodapeVendedores.addLabel(QStringLiteral("Meios de Pagamento"), 0, 34).bold().fontSize(12);
    rodapeVendedores.addLabel(QStringLiteral("% de participação"), 560, 34).bold();
    rodapeVendedores.addHLine(0, 56);

    report::Section& meios = QuickRep1.addSection(*Qr_Meio);
    report::Band& meio = meios.detail(18);
    meio.name = QStringLiteral("bandaMeiosPgto");
    meio.addField(QStringLiteral("DESCRMEIO"), 0, 0, 400);
    meio.addField(QStringLiteral("TOTAL"), 400, 0, 140).format(QStringLiteral(",0.00")).alignRight();
    auto* LblPercmeio = &meio.addLabel(QString(), 560, 0, 120);
    LblPercmeio->alignRight().named(QStringLiteral("LblPercmeio"));
    meio.beforePrint = [this, LblPercmeio](report::Band&, bool&) {
        LblPercmeio->setText(somas_.Meio(Qr_Meio->fieldByName(QStringLiteral("TOTAL")).asFloat()));
    };
    report::Band& rodapeMeios = meios.footer(30);
    rodapeMeios.name = QStringLiteral("FooterMeios");
    rodapeMeios.addHLine(0, 2);
    rodapeMeios.addLabel(QStringLiteral("Total R$"), 0, 8).bold();
    auto* somaMeios = &rodapeMeios.addLabel(QString(), 400, 8, 140);
    somaMeios->alignRight().bold();
    rodapeMeios.addHLine(0, 26);
    rodapeMeios.beforePrint = [this, somaMeios](report::Band&, bool&) { somaMeios->setText(br::number(somas_.meios, 2)); };
    rodapeMeios.afterPrint = [this](report::Band&, bool) { somas_.ZeraMeios(); };
}

void TFrm_RelBoletoVendas5::MontaQuickrep2()
{
    Quickrep2.documentTitle = QStringLiteral("Faturamento por representante");
    Quickrep2.paper = report::Paper::Letter;
    Quickrep2.orientation = report::Orientation::Landscape;
    Quickrep2.beforePrint = [this](report::Report&, bool&) { somas_.Zera(); };

    report::Band& titulo = Quickrep2.title(20);
    titulo.name = QStringLiteral("QRBand2");
    for (auto [texto, x] : {std::pair{"Data", 0}, {"N. Venda", 76}, {"N.F", 150}, {"NF-e", 200}, {"CFOP", 260}, {"Cliente", 320},
                            {"Representante", 540}, {"Valor da venda", 740}, {"Comissao %", 860}, {"Comissao R$", 960}})
        titulo.addLabel(QString::fromUtf8(texto), x, 2);

    report::Band& venda = Quickrep2.detail(*Qr_Boleto, 16);
    venda.name = QStringLiteral("bandavendas");
    venda.addField(QStringLiteral("DTVND"), 0, 0, 72);
    venda.addField(QStringLiteral("NBOLETO"), 76, 0, 66).alignRight();
    venda.addField(QStringLiteral("NF"), 150, 0, 46).alignRight();
    venda.addField(QStringLiteral("NFE"), 200, 0, 56);
    venda.addField(QStringLiteral("CFOP"), 260, 0, 56);
    venda.addField(QStringLiteral("CLIENTE"), 320, 0, 216);
    auto* representante = &venda.addLabel(QString(), 540, 0, 196);
    venda.addField(QStringLiteral("TOTBOLETO"), 740, 0, 110).format(QStringLiteral(",0.00")).alignRight();
    venda.addField(QStringLiteral("PERCCOMIS"), 860, 0, 80).format(QStringLiteral(",0.00")).alignRight();
    auto* comissao = &venda.addLabel(QString(), 960, 0, 90);
    comissao->alignRight();
    venda.beforePrint = [=, this](report::Band&, bool&) { VendaComComissao(representante, comissao); };

    report::Band& rodape = Quickrep2.main().footer(70);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.addLabel(QStringLiteral("Totais"), 0, 2);
    rodape.addLabel(QStringLiteral("N.vendas"), 76, 2);
    auto* numero = &rodape.addLabel(QString(), 150, 2, 50);
    rodape.addLabel(QStringLiteral("Media R$"), 260, 2);
    auto* media = &rodape.addLabel(QString(), 330, 2, 100);
    auto* total = &rodape.addLabel(QString(), 720, 2, 130);
    auto* comissoes = &rodape.addLabel(QString(), 930, 2, 120);
    for (report::Label* l : {numero, media, total, comissoes})
        l->alignRight();
    rodape.addLabel(QStringLiteral("Representantes"), 0, 24);
    for (auto [texto, x] : {std::pair{"Nome", 0}, {"Valor R$", 420}, {"Comissao (R$)", 560}, {"% de participacao", 700},
                            {"N. de vendas", 860}})
        rodape.addLabel(QString::fromUtf8(texto), x, 46);
    rodape.beforePrint = [=, this](report::Band&, bool&) {
        comissoes->setText(br::number(somas_.comissoesVendas, 2));
        RodapeVendasImpresso(total, numero, media);
    };

    const RodapeRepresentantes rodapeVendedores =
        SecaoRepresentantes(Quickrep2, *Qr_Vendedores, false, true, [this] { return Condicoes(true); });
    rodapeVendedores.banda->height = 44;
    rodapeVendedores.banda->addLabel(QStringLiteral("Meios Pgto"), 0, 24);
    rodapeVendedores.banda->addLabel(QStringLiteral("% de participacao"), 560, 24);
    // The value column repeats the sales total, the figure the shares are taken of.
    rodapeVendedores.banda->beforePrint = [this, rodapeVendedores](report::Band&, bool&) {
        rodapeVendedores.valores->setText(br::number(somas_.base, 2));
        rodapeVendedores.comissoes->setText(somas_.TextoComissoes());
    };

    report::Section& meios = Quickrep2.addSection(*Qr_Meio);
    report::Band& meio = meios.detail(16);
    meio.name = QStringLiteral("bandaMeiosPgto");
    meio.addField(QStringLiteral("DESCRMEIO"), 0, 0, 400);
    meio.addField(QStringLiteral("TOTAL"), 400, 0, 140).format(QStringLiteral(",0.00")).alignRight();
    auto* LblPercmeio1 = &meio.addLabel(QString(), 560, 0, 120);
    LblPercmeio1->alignRight();
    meio.beforePrint = [this, LblPercmeio1](report::Band&, bool&) {
        LblPercmeio1->setText(somas_.Meio(Qr_Meio->fieldByName(QStringLiteral("TOTAL")).asFloat()));
    };
    report::Band& rodapeMeios = meios.footer(20);
    rodapeMeios.name = QStringLiteral("FooterMeios");
    rodapeMeios.addLabel(QStringLiteral("Total R$"), 0, 2);
    auto* somaMeios = &rodapeMeios.addLabel(QString(), 400, 2, 140);
    somaMeios->alignRight();
    rodapeMeios.beforePrint = [this, somaMeios](report::Band&, bool&) { somaMeios->setText(br::number(somas_.meios, 2)); };
    rodapeMeios.afterPrint = [this](report::Band&, bool) { somas_.ZeraMeios(); };
}
