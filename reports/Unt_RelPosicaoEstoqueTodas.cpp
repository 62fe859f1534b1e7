/*
 * Lists stock per product over all stores. The constructor builds the choice controls and has the
 * base class's MontaQuantidades lay out the report. Each click then fills a Consulta, gets the SQL
 * from ConsultaMovimentos and passes it to ListaRelatorio. The running totals are shared form
 * state, so they must be cleared between those last two steps.
 */
#include "reports/Unt_RelPosicaoEstoqueTodas.h"

#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"

#include <QLabel>

TFrm_RelPosicaoEstoqueTodas* Frm_RelPosicaoEstoqueTodas = nullptr;

TFrm_RelPosicaoEstoqueTodas::TFrm_RelPosicaoEstoqueTodas(QWidget* parent)
    : TPosicaoMovimentos(ProdutosBuscaEstoque::VendaDaLoja, true, parent)
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoqueTodas"));
    setWindowTitle(QStringLiteral("Posição de estoque de todas as empresas"));
    resize(1080, 330);
    Panel1->setGeometry(0, 69, 1080, 261);
    const QStringList simNao = SimNaoEstoque();
    TipoProdutoNaColuna({QStringLiteral("Produtos venda"), QStringLiteral("Matéria prima"), QStringLiteral("Uso e consumo"),
                         QStringLiteral("Ativo Fixo"), QStringLiteral("Todos")},
                        4);
    RgOrdem = OpcaoNaColuna("RgOrdem", QStringLiteral("Ordem do relatório"),
                            {QStringLiteral("Código material"), QStringLiteral("Descrição"), QStringLiteral("Código reduzido")}, 0);
    RgEstoque = OpcaoNaColuna("RgEstoque", QStringLiteral("Imprimir somente produtos com estoque <> 0"), simNao, 0);
    RgDesc = OpcaoNaColuna("RgDesc", QStringLiteral("Imprimir descrição e fornecedor"), simNao, 0);
    MontaQuantidades(QuickRep1, QRLabel19, QrParametros, false);
}

TFrm_RelPosicaoEstoqueTodas::~TFrm_RelPosicaoEstoqueTodas()
{
    // Cleared only while it still points at this form, so destroying one instance does not wipe a
    // pointer already set to another.
    if (Frm_RelPosicaoEstoqueTodas == this)
        Frm_RelPosicaoEstoqueTodas = nullptr;
}

void TFrm_RelPosicaoEstoqueTodas::TFrame11TbListarClick()
{
    MostraAviso(Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    QRLabel19->setText(QStringLiteral("Todas as empresas"));
    protegido([&] {
        Consulta c;
        c.todasLojas = true;
        c.nomesNaLinha = true;
        const char* ordens[] = {"L.CDMRC", "MERCAD.DESCRMERC", "MERCAD.CDMRCREDUZIDO"};
        // qBound holds the index within the three orders, so -1 sorts by L.CDMRC. The group
        // description leads in each order.
        c.ordem = QStringLiteral("GRUPO.DESCRGRUPO, ") + QString::fromLatin1(ordens[qBound(0, RgOrdem->ItemIndex(), 2)]);
        const std::optional<ConsultaRel> consulta = ConsultaMovimentos(c);
        if (!consulta)
            return;
        // The totals outlive a run, so a second listing has to start from zero here.
        bloco_ = geral_ = Totais{};
        saldo_ = 0;
        AplicaDescricao();
        ListaRelatorio(*IBQryPosicaoEstoque, *consulta, QuickRep1, nullptr, QrParametros);
    });
    LblAviso->hide();
}
