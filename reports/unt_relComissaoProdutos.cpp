#include "reports/unt_relComissaoProdutos.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "sales/RegrasVendas.h"

#include <QLabel>

TFrm_RelComissaoProdutos* Frm_RelComissaoProdutos = nullptr;

TFrm_RelComissaoProdutos::TFrm_RelComissaoProdutos(QWidget* parent)
    : TFiltroComissao(QStringLiteral("Frm_RelComissaoProdutos"), QStringLiteral("Relatório"), parent),
      Qr_Boleto(std::make_unique<Query>(DmQuiroval->DbQuiroval)),
      Qr_Produtos(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setWindowTitle(QStringLiteral("Comissão por produtos"));
    TFrame11->Label1->setText(QStringLiteral("Comissão por produtos  "));
    RgTotalGeral = new TRadioGroup(QStringLiteral("Imprime total geral na ultima folha"), {QStringLiteral("Sim"), QStringLiteral("Não")},
                                    Panel1);
    RgTotalGeral->setObjectName(QStringLiteral("RgTotalGeral"));
    RgTotalGeral->setGeometry(320, 96, 300, 50);
    RgTotalGeral->EmLinha();
    RgTotalGeral->setItemIndex(1);
    MontaRelatorio();
}

TFrm_RelComissaoProdutos::~TFrm_RelComissaoProdutos()
{
    if (Frm_RelComissaoProdutos == this)
        Frm_RelComissaoProdutos = nullptr;
}

bool TFrm_RelComissaoProdutos::Monta()
{
    // "Nota Fiscal": the paper note's number, else the NF-e's.
    QString sql = QStringLiteral("select CABVENDAS.NBOLETO, CABVENDAS.CDLOJA,"
                                 " case when coalesce(CABVENDAS.NF, 0) = 0 then CABVENDAS.NFE else CABVENDAS.NF end as NF,"
                                 " CABVENDAS.DTVND, CABVENDAS.CDCOM,"
                                 " CABVENDAS.TOTBOLETO, CLIENTES.NOME, COMIS.NOMECOMIS, ")
                  + SqlBaseComissaoVenda(QStringLiteral("CABVENDAS"))
                  + QStringLiteral(" as BASECOMISSAO"
                                 " from CABVENDAS join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM"
                                 " join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE where 1 = 1");
    return MostraComissao(*Qr_Boleto, *Qr_Produtos, sql, "CABVENDAS.DTVND",
                          " order by CABVENDAS.CDCOM, CABVENDAS.DTVND, CABVENDAS.NBOLETO");
}

void TFrm_RelComissaoProdutos::ComissaoDaVendaAtual()
{
    // The sale's items in the order the report prints them.
    Query itens(DmQuiroval->DbQuiroval);
    itens.setSql(SqlItensVenda());
    itens.setParam(QStringLiteral("LOJA"), Qr_Boleto->fieldByName(QStringLiteral("CDLOJA")).asString());
    itens.setParam(QStringLiteral("BOLETO"), Qr_Boleto->fieldByName(QStringLiteral("NBOLETO")).asInteger());
    itens.open();
    std::vector<ItemComissaoVenda> linhas;
    for (; !itens.eof(); itens.next()) {
        const auto exato = [&itens](const char* campo) {
            return Decimal::fromDouble(itens.fieldByName(QLatin1String(campo)).asFloat(), 2).value_or(Decimal(0, 2));
        };
        linhas.push_back({TotalDosProdutosVenda({{itens.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(), exato("PRUNIT"),
                                                  exato("DESCONTO")}}),
                          exato("COMISSAOPRODVENDA")});
    }
    itens.close();
    comissaoVenda_ = ComissaoDaVenda(linhas, Qr_Boleto->fieldByName(QStringLiteral("BASECOMISSAO")).asDecimal());
    proximoItem_ = 0;
}

void TFrm_RelComissaoProdutos::TFrame11TbListarClick()
{
    ListaComissao([this] { return Monta(); }, [this] {
        geral_ = TotaisComissao{};
        QuickRep1.summary().visible = RgTotalGeral->ItemIndex() == 0;
    });
}

void TFrm_RelComissaoProdutos::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Comissão de vendas por produtos");
    // Every layout (the preview, then a print of it) adds its totals from zero.
    r.beforePrint = [this](report::Report&, bool&) { venda_ = vendedor_ = geral_ = TotaisComissao{}; };
    report::Band& cab = CabecalhoComissao(QStringLiteral("Comissão de vendas por produtos"), 90);
    const std::pair<const char*, double> colunas[] = {{"Nota Fiscal", 0}, {"Nº Venda", 100}, {"Dt Vnd", 200}, {"Cliente", 300}};
    for (const auto& [texto, x] : colunas)
        cab.addLabel(QString::fromUtf8(texto), x, 70).bold();
    report::Label* tituloTotal = &cab.addLabel(QStringLiteral("Total R$"), 790, 70, 90);
    report::Label* tituloComissao = &cab.addLabel(QStringLiteral("Comissão R$"), 890, 70, 90);
    for (report::Label* l : {tituloTotal, tituloComissao})
        l->alignRight().bold();
    Query& q = *Qr_Boleto;

    report::Group& porVendedor = GrupoRepresentante(r, 22);
    report::Band& grupo = porVendedor.header();
    grupo.addLabel(QStringLiteral("Vendedor"), 0, 2).bold();
    grupo.addField(QStringLiteral("NOMECOMIS"), 80, 2, 400).bold();
    grupo.beforePrint = [this](report::Band&, bool&) { vendedor_ = TotaisComissao{}; };

    report::Band& det = r.detail(q, 18);
    det.name = QStringLiteral("BandaDetalhe");
    det.addField(QStringLiteral("NF"), 0, 0, 96);
    det.addField(QStringLiteral("NBOLETO"), 100, 0, 96);
    det.addField(QStringLiteral("DTVND"), 200, 0, 96);
    det.addField(QStringLiteral("NOME"), 300, 0, 480);
    det.beforePrint = [this](report::Band&, bool&) { ComissaoDaVendaAtual(); };
    report::DataField* totBoleto = &det.addField(QStringLiteral("TOTBOLETO"), 790, 0, 90);
    totBoleto->format(QStringLiteral(",0.00")).alignRight();
    // The sale's own total is a column of the synthetic form only.
    cab.beforePrint = [this, tituloTotal, tituloComissao, totBoleto](report::Band&, bool&) {
        const bool sintetico = !Analitico();
        tituloTotal->visible = tituloComissao->visible = totBoleto->visible = sintetico;
    };
    TitulosItens(det, "CabProdutos",
                 {{"Código", 40}, {"Produto", 160}, {"Quantidade", 450}, {"Vlr Unit R$", 540}, {"Vlr Total R$", 640},
                  {" (%)", 740}, {"Vlr Comissão R$", 800}});

    // Every sale's items, in both forms: the synthetic one adds them without printing them.
    report::Section& itens = ItensDaVenda(r, q, *Qr_Produtos, false);
    const auto campo = [this](const char* nome) { return Qr_Produtos->fieldByName(QLatin1String(nome)).asFloat(); };
    report::Band& item = itens.detail(16);
    item.name = QStringLiteral("SubProdutos");
    item.addField(QStringLiteral("CDMRC"), 40, 0, 116);
    item.addField(QStringLiteral("DESCRMERC"), 160, 0, 286);
    item.addField(QStringLiteral("QUANTIDADE"), 450, 0, 80).alignRight();
    item.addField(QStringLiteral("PRUNIT"), 540, 0, 90).format(QStringLiteral(",0.00")).alignRight();
    report::Label* totalItem = &item.addLabel(QString(), 640, 0, 90);
    item.addField(QStringLiteral("COMISSAOPRODVENDA"), 740, 0, 50).format(QStringLiteral(",0.00")).alignRight();
    report::Label* comissaoItem = &item.addLabel(QString(), 800, 0, 110);
    for (report::Label* l : {totalItem, comissaoItem})
        l->alignRight();
    item.beforePrint = [this, campo, totalItem, comissaoItem](report::Band&, bool& imprime) {
        const Decimal total = ProdutoRel(ExatoRel(campo("QUANTIDADE")), ExatoRel(campo("PRUNIT")));
        // The item's share of the sale's commission; the sums add it as printed.
        const size_t n = proximoItem_++;
        const Decimal comissao = n < comissaoVenda_.comissoes.size() ? comissaoVenda_.comissoes[n] : ZeroRel();
        totalItem->setText(ValorRel(total));
        comissaoItem->setText(ValorRel(comissao));
        for (TotaisComissao* t : {&venda_, &vendedor_}) {
            SomaRel(t->valor, total);
            SomaRel(t->comissao, comissao);
        }
        imprime = Analitico();
    };
    report::Band& rodapeItens = itens.footer(22);
    rodapeItens.name = QStringLiteral("FooterProdutos");
    rodapeItens.frame.top = true;
    report::Label* vendaValor = &rodapeItens.addLabel(QString(), 640, 3, 90);
    report::Label* vendaComissao = &rodapeItens.addLabel(QString(), 800, 3, 110);
    for (report::Label* l : {vendaValor, vendaComissao})
        l->alignRight().bold();
    rodapeItens.beforePrint = [this, vendaValor, vendaComissao](report::Band&, bool& imprime) {
        vendaValor->setText(ValorRel(venda_.valor));
        vendaComissao->setText(ValorRel(venda_.comissao));
        imprime = Analitico();
    };
    rodapeItens.afterPrint = [this](report::Band&, bool) { venda_ = TotaisComissao{}; };

    const ColunasTotaisComissao colunasTotais{300, 640, 90, 800, 110};
    const auto [somaValor, somaComissao] = RodapeRepresentante(porVendedor, colunasTotais);
    porVendedor.footer().beforePrint = [this, somaValor, somaComissao](report::Band&, bool&) {
        SomaRel(geral_.valor, vendedor_.valor);
        SomaRel(geral_.comissao, vendedor_.comissao);
        somaValor->setText(ValorRel(vendedor_.valor));
        somaComissao->setText(ValorRel(vendedor_.comissao));
    };

    const auto [geralValor, geralComissao] = SumarioComissao(r, "BandaSumario", colunasTotais);
    report::Band& sumario = r.summary();
    sumario.beforePrint = [this, geralValor, geralComissao](report::Band&, bool&) {
        geralValor->setText(ValorRel(geral_.valor));
        geralComissao->setText(ValorRel(geral_.comissao));
    };
    sumario.afterPrint = [this](report::Band&, bool) { geral_ = TotaisComissao{}; };
}
