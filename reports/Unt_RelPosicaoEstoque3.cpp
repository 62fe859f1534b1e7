#include "reports/Unt_RelPosicaoEstoque3.h"

#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "registers/FuncBase.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QLabel>


TFrm_RelPosicaoEstoque3* Frm_RelPosicaoEstoque3 = nullptr;

TFrm_RelPosicaoEstoque3::TFrm_RelPosicaoEstoque3(QWidget* parent) : TPosicaoMovimentos(ProdutosBuscaEstoque::VendaDaLoja, true, parent)
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoque3"));
    setWindowTitle(QStringLiteral("Posição de estoque por período com pedidos em aberto"));
    resize(1080, 420);
    Panel1->setGeometry(0, 69, 1080, 351);

    int topo = 4;
    const auto grupo = [&](const char* nome, const char* titulo, QStringList opcoes, int padrao) {
        auto* g = new TGrupoOpcoes(QString::fromUtf8(titulo), opcoes, Panel1);
        g->setObjectName(QString::fromLatin1(nome));
        g->setGeometry(640, topo, 430, 44);
        g->EmLinha();
        g->setItemIndex(padrao);
        topo += 46;
        return g;
    };
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    TipoProdutoEstoque({QStringLiteral("Produtos venda"), QStringLiteral("Matéria prima"), QStringLiteral("Uso e consumo"),
                        QStringLiteral("Ativo Fixo"), QStringLiteral("Todos")},
                       4, 640, topo, 430);
    topo += RgTipo->height() + 2;
    RgValores = grupo("RgValores", "Imprimir preços de custo e de venda", simNao, 0);
    RgEstoque = grupo("RgEstoque", "Imprimir somente produtos com estoque <> 0", simNao, 0);
    RgDesc = grupo("RgDesc", "Imprimir descrição e fornecedor", simNao, 0);
    RgCusto = grupo("RgCusto", "Imprimir preços de custo ", simNao, 0);
    RgVenda = grupo("RgVenda", "Imprimir preços de venda", simNao, 0);

    MontaPrecos();
    MontaQuantidades(QuickRep1, QRLabel19, QrParametros, true);
}

TFrm_RelPosicaoEstoque3::~TFrm_RelPosicaoEstoque3()
{
    if (Frm_RelPosicaoEstoque3 == this)
        Frm_RelPosicaoEstoque3 = nullptr;
}

void TFrm_RelPosicaoEstoque3::TFrame11TbListarClick()
{
    MostraAviso(Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    QrLblEmpresa->setText(EmpresaAtual());
    QRLabel19->setText(EmpresaAtual());
    protegido([&] {
        Consulta c;
        // The open orders of the product's active colour rows at the store, as they stand now.
        c.colunas = QStringLiteral(
            ", (select sum(A.PEDFORN) from MERLOJ A where A.LOJA = :LOJA and A.CDMRC = L.CDMRC and A.STATUS = 'A') as PEDFORN"
            ", (select sum(A.PEDCLIE) from MERLOJ A where A.LOJA = :LOJA and A.CDMRC = L.CDMRC and A.STATUS = 'A') as PEDCLIE");
        c.ordem = QStringLiteral("FORNEC.FANTASIAFORNEC, MERCAD.DESCRMERC");
        if (!AbreMovimentos(c))
            return;
        bloco_ = geral_ = Totais{};
        saldo_ = 0;
        if (RgValores->ItemIndex() == 0) {
            AplicaPrecos();
            QrLblParametros->setText(parametros_);
            QckRelPosicao.preview(this);
        } else {
            AplicaDescricao();
            QrParametros->setText(parametros_);
            QuickRep1.preview(this);
        }
    });
    LblAviso->hide();
}

void TFrm_RelPosicaoEstoque3::AplicaPrecos()
{
    const bool descricao = RgDesc->ItemIndex() == 0;
    const bool custo = RgCusto->ItemIndex() == 0;
    const bool venda = RgVenda->ItemIndex() == 0;
    for (report::Item* i : colunasDescricao_)
        i->visible = descricao;
    for (report::Item* i : colunasCusto_)
        i->visible = custo;
    for (report::Item* i : colunasVenda_)
        i->visible = venda;
}

void TFrm_RelPosicaoEstoque3::MontaPrecos()
{
    report::Report& r = QckRelPosicao;
    Query& q = *IBQryPosicaoEstoque;
    report::Band& cab = CabecalhoPosicaoEstoque(r, 100, QrLblEmpresa, QrLblParametros);
    cab.name = QStringLiteral("PageHeaderBand1");
    const auto titulo = [&](const char* cima, const char* baixo, double x, double largura, bool direita,
                            std::vector<report::Item*>* coluna) {
        for (const auto& [texto, topo] : {std::pair{cima, 62}, std::pair{baixo, 76}}) {
            if (!*texto)
                continue;
            auto& l = cab.addLabel(QString::fromUtf8(texto), x, topo, largura);
            l.bold();
            if (direita)
                l.alignRight();
            if (coluna)
                coluna->push_back(&l);
        }
    };
    titulo("Código", "Grupo", 0, 95, false, nullptr);
    titulo("Descrição", "", 100, 250, false, &colunasDescricao_);
    titulo("Fornecedor", "", 355, 105, false, &colunasDescricao_);
    titulo("Qtde", "", 465, 70, true, nullptr);
    titulo("Pedidos", "", 540, 125, false, nullptr);
    titulo("", "Compra", 540, 60, true, nullptr);
    titulo("", "Venda", 605, 60, true, nullptr);
    titulo("Pr Custo", "Unitário", 670, 70, true, &colunasCusto_);
    titulo("Pr Custo", "Total", 745, 80, true, &colunasCusto_);
    titulo("Pr Venda", "Unitário", 830, 70, true, &colunasVenda_);
    titulo("Pr Venda", "Total", 905, 90, true, &colunasVenda_);
    cab.addHLine(0, 94);

    // Blocks by the supplier's fantasy name: two suppliers of one name make one block.
    auto& bloco = r.addGroup(QStringLiteral("FANTASIAFORNEC"));
    bloco.name = QStringLiteral("GrupoGrupo");
    report::Band& cabBloco = bloco.header(18);
    cabBloco.name = QStringLiteral("GrupoGrupo");
    cabBloco.addField(QStringLiteral("DESCRGRUPO"), 0, 2, 500).bold();

    report::Band& linha = LinhaDoSaldoRel(r, q, saldo_, QStringLiteral("CDMRC"), 15);
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 95).named(QStringLiteral("LblCodigo"));
    colunasDescricao_.push_back(
        &linha.addExpression([&q] { return q.fieldByName(QStringLiteral("DESCRMERC")).asString().left(40); }, 100, 0, 250));
    colunasDescricao_.push_back(&linha.addExpression([this] { return FornecedorDaLinha(); }, 355, 0, 105));
    linha.addExpression([this] { return QuantidadeRel(saldo_); }, 465, 0, 70).alignRight();
    linha.addExpression([&q] { return QuantidadeRel(q.fieldByName(QStringLiteral("PEDFORN")).asFloat()); }, 540, 0, 60).alignRight();
    linha.addExpression([&q] { return QuantidadeRel(q.fieldByName(QStringLiteral("PEDCLIE")).asFloat()); }, 605, 0, 60).alignRight();
    colunasCusto_.push_back(&linha.addExpression([this] { return ValorRel(custoUnitario_); }, 670, 0, 70).alignRight());
    colunasCusto_.push_back(&linha.addExpression([this] { return ValorRel(custoTotal_); }, 745, 0, 80).alignRight());
    colunasVenda_.push_back(&linha.addExpression([this] { return ValorRel(precoVenda_); }, 830, 0, 70).alignRight());
    colunasVenda_.push_back(&linha.addExpression([this] { return ValorRel(vendaTotal_); }, 905, 0, 90).alignRight());
    linha.beforePrint = [this, &q](report::Band&, bool& imprime) {
        imprime = LinhaDoProduto(q.fieldByName(QStringLiteral("CUSTO")).asFloat(), q.fieldByName(QStringLiteral("PRVENDA1")).asFloat());
    };

    const auto totais = [&](report::Band& b, const char* texto, const Totais& t) {
        b.frame.top = true;
        b.addLabel(QString::fromLatin1(texto), 100, 3).bold();
        b.addExpression([&t] { return QuantidadeRel(t.quantidade); }, 465, 3, 70).alignRight().bold();
        colunasCusto_.push_back(&b.addExpression([&t] { return ValorRel(t.custo); }, 745, 3, 80).alignRight().bold());
        colunasVenda_.push_back(&b.addExpression([&t] { return ValorRel(t.venda); }, 905, 3, 90).alignRight().bold());
    };
    report::Band& rodBloco = bloco.footer(20);
    rodBloco.name = QStringLiteral("FooterGrupo");
    totais(rodBloco, "TOTAIS DO FORNECEDOR", bloco_);
    rodBloco.afterPrint = [this](report::Band&, bool) { bloco_ = Totais{}; };
    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("Sumario");
    totais(sumario, "TOTAL GERAL", geral_);
    sumario.afterPrint = [this](report::Band&, bool) { geral_ = Totais{}; };
}
