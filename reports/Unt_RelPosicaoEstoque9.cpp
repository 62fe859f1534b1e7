#include "reports/Unt_RelPosicaoEstoque9.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "registers/FuncBase.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

TFrm_RelPosicaoEstoque9* Frm_RelPosicaoEstoque9 = nullptr;

TFrm_RelPosicaoEstoque9::TFrm_RelPosicaoEstoque9(QWidget* parent)
    : TFiltroRelatorio(parent), IBQryPosicaoEstoque(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoque9"));
    setWindowTitle(QStringLiteral("Posição de estoque com quantidade > 0"));
    resize(1000, 300);
    TFrame11->Label1->setText(QStringLiteral("Relatório posição de estoque "));
    Panel1->setGeometry(0, 69, 1000, 231);
    int linha = 0;
    const auto y = [&linha] { return 8 + 28 * linha++; };
    Edt_FornecIni = NovoCodigo(TipoCodigoRel::Fornecedor, "Edt_FornecIni", QStringLiteral("Fornecedor"), 8, y(), 90,
                               kDigitosCodigoFornecedor, "BtnfornecIni", "LblDsFornecedor");
    Edt_MercIni = NovoCodigo(TipoCodigoRel::Produto, "Edt_MercIni", QStringLiteral("Produto"), 8, y(), 120, kDigitosCodigoProduto, "BtnMercIni",
                             "LblDsProduto");
    Filtro(Edt_MercIni)->mensagem = QStringLiteral("O produto não foi cadastrado");
    Edt_Grupo = NovoCodigo(TipoCodigoRel::Grupo, "Edt_Grupo", QStringLiteral("Grupo"), 8, y(), 50, 3, "BtnGrupo", "LblDescGrupo");
    LblDsFornecedor = RotuloDe(Edt_FornecIni);
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDescGrupo = RotuloDe(Edt_Grupo);
    LblAviso = new QLabel(Panel1);
    LblAviso->setGeometry(8, 8 + 28 * linha + 8, 600, 20);
    LblAviso->hide();

    RgTipo = new TGrupoOpcoes(QStringLiteral("Tipo de produto "),
                              {QStringLiteral("Produtos venda"), QStringLiteral("Matéria prima"), QStringLiteral("Uso e consumo"),
                               QStringLiteral("Ativo fixo"), QStringLiteral("Todos")},
                              Panel1);
    RgTipo->setObjectName(QStringLiteral("RgTipo"));
    RgTipo->setGeometry(720, 4, 270, 114);
    RgTipo->setItemIndex(0);
    RgOrdem = new TGrupoOpcoes(QStringLiteral("Ordem do relatório"), {QStringLiteral("Código material"), QStringLiteral("Descrição")},
                               Panel1);
    RgOrdem->setObjectName(QStringLiteral("RgOrdem"));
    RgOrdem->setGeometry(720, 122, 270, 44);
    RgOrdem->EmLinha();
    RgOrdem->setItemIndex(0);
    RgFornecedor = new TGrupoOpcoes(QStringLiteral("Imprimir fornecedor"), {QStringLiteral("Sim"), QStringLiteral("Não")}, Panel1);
    RgFornecedor->setObjectName(QStringLiteral("RgFornecedor"));
    RgFornecedor->setGeometry(720, 170, 270, 44);
    RgFornecedor->EmLinha();
    RgFornecedor->setItemIndex(0);
    MontaRelatorio();
}

TFrm_RelPosicaoEstoque9::~TFrm_RelPosicaoEstoque9()
{
    if (Frm_RelPosicaoEstoque9 == this)
        Frm_RelPosicaoEstoque9 = nullptr;
}

void TFrm_RelPosicaoEstoque9::FormShow()
{
    move(105, 113);
    for (QLabel* l : {LblDsFornecedor, LblDsProduto, LblDescGrupo})
        l->clear();
    Edt_FornecIni->setFocus();
}

void TFrm_RelPosicaoEstoque9::closeEvent(QCloseEvent* event)
{
    for (Query* q : {DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Grupos})
        if (q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

bool TFrm_RelPosicaoEstoque9::Monta()
{
    if (!CodigosNumericosLegiveis())
        return false;
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}};
    QString sql = QStringLiteral(
        "select MERLOJ.LOJA, MERLOJ.CDMRC, MERLOJ.COR, MERLOJ.SDATEST, MERCAD.DESCRMERC, MERLOJ.PRUNIT, MERLOJ.PRBASE,"
        " MERCAD.CDGRUPO, MERCAD.CDSGRUP, MERCAD.CDFRN, GRUPO.DESCRGRUPO, MERCAD.CDMRCFRN, FORNEC.FANTASIAFORNEC\n"
        "from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC\n"
        "left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO\n"
        "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
        "where MERLOJ.LOJA = :LOJA and MERLOJ.SDATEST > 0 and MERLOJ.STATUS = 'A'");
    QString linha = QStringLiteral("Filtro: ");
    const QString tipo = TipoProdutoRel(RgTipo->ItemIndex());
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" and MERCAD.TIPOPRODUTO = :TIPO");
        p.insert(QStringLiteral("TIPO"), tipo);
    }
    AplicaCondicoesRel({{Edt_FornecIni, " and MERCAD.CDFRN = :FORNECEDOR", "FORNECEDOR", true, ". Fornecedor "},
                        {Edt_MercIni, " and MERLOJ.CDMRC = :PRODUTO", "PRODUTO", false, " e produto "},
                        {Edt_Grupo, " and MERCAD.CDGRUPO = :GRUPO", "GRUPO", false, " e Grupo "}},
                       sql, p, &linha);
    // Each colour row of a product is a line of its own and reaches the totals.
    sql += RgOrdem->ItemIndex() == 1 ? QStringLiteral("\norder by GRUPO.DESCRGRUPO, MERCAD.DESCRMERC, MERLOJ.CDMRC, MERLOJ.COR")
                                     : QStringLiteral("\norder by GRUPO.DESCRGRUPO, MERLOJ.CDMRC, MERLOJ.COR");
    parametros_ = linha;
    return AbreConsultaRelatorio(*IBQryPosicaoEstoque, sql, p, QStringLiteral("Não foram encontrados registros."));
}

void TFrm_RelPosicaoEstoque9::TFrame11TbListarClick()
{
    LblAviso->setText(Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    LblAviso->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QrLblEmpresa->setText(EmpresaAtual());
    protegido([&] {
        if (!Monta())
            return;
        for (report::Item* i : fornecedor_)
            i->visible = RgFornecedor->ItemIndex() == 0;
        QrLblParametros->setText(parametros_);
        QckRelPosicao.preview(this);
    });
    LblAviso->hide();
}

void TFrm_RelPosicaoEstoque9::MontaRelatorio()
{
    report::Report& r = QckRelPosicao;
    r.beforePrint = [this](report::Report&, bool&) { grupo_ = geral_ = Totais{}; };
    Query& q = *IBQryPosicaoEstoque;
    const auto numero = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asFloat(); };

    report::Band& cab = CabecalhoPosicaoEstoque(r, 96, QrLblEmpresa, QrLblParametros);
    cab.addLabel(QStringLiteral("Grupo"), 0, 60).bold();
    const struct {
        const char* cima;
        const char* baixo;
        double x, largura;
        bool direita;
    } titulos[] = {{"Ref.       Código", "", 0, 190, false}, {"Descrição", "", 194, 300, false},
                   {"Fornecedor", "", 498, 110, false},      {"Qtde", "", 612, 70, true},
                   {"Pr Custo", "Unitário", 686, 80, true},  {"Pr Custo", "Total", 770, 90, true},
                   {"Pr Venda", "Unitário", 864, 80, true},  {"Pr Venda", "Total", 948, 95, true}};
    for (const auto& t : titulos) {
        auto& a = cab.addLabel(QString::fromUtf8(t.cima), t.x, 74, t.largura);
        auto& b = cab.addLabel(QString::fromUtf8(t.baixo), t.x, 84, t.largura);
        a.bold();
        b.bold();
        if (t.direita) {
            a.alignRight();
            b.alignRight();
        }
        if (QByteArray(t.cima) == "Fornecedor")
            fornecedor_.push_back(&a);
    }

    auto& porGrupo = r.addGroup(QStringLiteral("DESCRGRUPO"));
    report::Band& cabGrupo = porGrupo.header(18);
    cabGrupo.name = QStringLiteral("GrupoGrupo");
    cabGrupo.addField(QStringLiteral("DESCRGRUPO"), 0, 2, 600).bold();

    report::Band& det = r.detail(q, 15);
    det.name = QStringLiteral("FooterProduto");
    det.addField(QStringLiteral("CDMRC"), 0, 0, 95);
    det.addField(QStringLiteral("CDMRCFRN"), 99, 0, 91);
    det.addExpression([&q] { return q.fieldByName(QStringLiteral("DESCRMERC")).asString().left(40); }, 194, 0, 300);
    fornecedor_.push_back(&det.addExpression([&q] { return q.fieldByName(QStringLiteral("FANTASIAFORNEC")).asString().left(15); }, 498, 0, 110));
    det.addExpression([numero] { return QuantidadeRel(numero("SDATEST")); }, 612, 0, 70).alignRight();
    det.addExpression([numero] { return ValorRel(numero("PRUNIT")); }, 686, 0, 80).alignRight();
    det.addExpression([numero] { return ValorRel(numero("SDATEST") * numero("PRUNIT")); }, 770, 0, 90).alignRight();
    det.addExpression([numero] { return ValorRel(numero("PRBASE")); }, 864, 0, 80).alignRight();
    det.addExpression([numero] { return ValorRel(numero("SDATEST") * numero("PRBASE")); }, 948, 0, 95).alignRight();
    det.beforePrint = [this, numero](report::Band&, bool&) {
        for (Totais* t : {&grupo_, &geral_}) {
            t->quantidade += numero("SDATEST");
            t->custo += numero("SDATEST") * numero("PRUNIT");
            t->venda += numero("SDATEST") * numero("PRBASE");
        }
    };

    const auto totais = [&](report::Band& b, const char* texto, Totais& t) {
        b.frame.top = true;
        b.addLabel(QString::fromLatin1(texto), 194, 3).bold();
        b.addExpression([&t] { return InteiroRel(t.quantidade); }, 612, 3, 70).alignRight().bold();
        b.addExpression([&t] { return ValorRel(t.custo); }, 770, 3, 90).alignRight().bold();
        b.addExpression([&t] { return ValorRel(t.venda); }, 948, 3, 95).alignRight().bold();
        b.afterPrint = [&t](report::Band&, bool) { t = Totais{}; };
    };
    report::Band& rodGrupo = porGrupo.footer(20);
    rodGrupo.name = QStringLiteral("FooterGrupo");
    totais(rodGrupo, "TOTAL GRUPO", grupo_);
    report::Band& sumario = r.summary(20);
    sumario.name = QStringLiteral("Sumario");
    totais(sumario, "TOTAL GERAL", geral_);
}
