#include "products/TelaMrc1.h"

#include "core/ConfereCodigos.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "platform/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "orders/OrdemMontagem.h"
#include "products/AberturaProduto.h"
#include "products/CONSULTACOMPOSICAOMRC.h"
#include "products/CamposPrecos.h"
#include "products/ConsultaCotacao.h"
#include "products/FICHAMRC.h"
#include "products/Mercad.h"
#include "partners/TelaForn.h"
#include "products/TelaCor1.h"
#include "products/TelaGrp.h"
#include "products/TelaLinha.h"
#include "products/TelaSet.h"
#include "products/TelaSgr.h"
#include "products/TelaTam.h"
#include "products/TelaUnd.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <functional>

TFrm_DetalhesMrc1* Frm_DetalhesMrc1 = nullptr;

namespace {

// "S" chooses the first item ("Sim "), anything else the second.
void PrecoMrc1SimNao(GrupoOpcoesMrc& g, const QString& valor)
{
    g.DefineItemIndex(valor == QLatin1String("S") ? 0 : 1);
}

// A number with its decimals and thousands points; "0,00" for an empty or unreadable column.
QString PrecoMrc1Numero(const Field& f, int casas)
{
    return br::number(f.asFloat(), casas);
}

} // namespace

TFrm_DetalhesMrc1::TFrm_DetalhesMrc1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMrc1"));
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    resize(922, 618);

    auto* v = new QVBoxLayout(this);
    PnlBotoes = new QFrame(this);
    PnlBotoes->setObjectName(QStringLiteral("PnlBotoes"));
    PnlBotoes->setFixedHeight(40);
    auto* barra = new QHBoxLayout(PnlBotoes);
    barra->setContentsMargins(4, 4, 4, 4);
    const auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new TBotaoPainel(texto, PnlBotoes);
        b->setObjectName(QString::fromLatin1(nome));
        b->setFixedSize(104, 30);
        barra->addWidget(b);
        return b;
    };
    Btn_Salvar = botao("Btn_Salvar", QStringLiteral("Salvar"));
    Btn_Sair = botao("Btn_Sair", QStringLiteral("Sair"));
    BtnFicha = botao("BtnFicha", QStringLiteral("Ficha"));
    BtnMovimentacao = botao("BtnMovimentacao", QString::fromUtf8("Movimentação"));
    BtnEmpresas = botao("BtnEmpresas", QStringLiteral("Empresas"));
    BtnCotacao = botao("BtnCotacao", QString::fromUtf8("Cotação"));
    BtnComposicao = botao("BtnComposicao", QString::fromUtf8("Composição"));
    BtnRelatorio = botao("BtnRelatorio", QStringLiteral("Visualizar"));
    barra->addStretch(1);
    Destaque = new TDestaqueBotoes(PnlBotoes, {Btn_Salvar, Btn_Sair, BtnFicha, BtnMovimentacao, BtnEmpresas, BtnCotacao,
                                               BtnComposicao, BtnRelatorio});
    v->addWidget(PnlBotoes);
    connect(Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_DetalhesMrc1::Btn_SalvarClick);
    connect(Btn_Sair, &TBotaoPainel::clicked, this, &TFrm_DetalhesMrc1::Btn_SairClick);
    connect(BtnFicha, &TBotaoPainel::clicked, this, &TFrm_DetalhesMrc1::BtnFichaClick);
    connect(BtnMovimentacao, &TBotaoPainel::clicked, this, &TFrm_DetalhesMrc1::BtnMovimentacaoClick);
    connect(BtnEmpresas, &TBotaoPainel::clicked, this, &TFrm_DetalhesMrc1::BtnEmpresasClick);
    connect(BtnCotacao, &TBotaoPainel::clicked, this, &TFrm_DetalhesMrc1::BtnCotacaoClick);
    connect(BtnComposicao, &TBotaoPainel::clicked, this, &TFrm_DetalhesMrc1::BtnComposicaoClick);
    connect(BtnRelatorio, &TBotaoPainel::clicked, this, [this] { protegido([this] { BtnRelatorioClick(); }); });

    PageControle = new QTabWidget(this);
    PageControle->setObjectName(QStringLiteral("PageControle"));
    v->addWidget(PageControle, 1);
    MontaProduto();
    MontaPrecos();
    MontaImpostos();
    MontaPaginasArquivo();
    // Display only: nothing on these pages takes the focus, a click or a key.
    for (QWidget* pagina : {TsImpostos, TabFicha, tsTabSimples})
        pagina->setEnabled(false);
    connect(PageControle, &QTabWidget::currentChanged, this, [this](int) {
        if (mostrado_ && PageControle->currentWidget() == TsOutros)
            TsOutrosShow();
    });

    for (QLineEdit* e : valores_) {
        AceitaSoNumeros(e, true);
        e->setAlignment(Qt::AlignRight);
    }
    // The description's length is the store's choice.
    protegido([this] {
        const QString tamanho = BuscaCampo(QStringLiteral("TAMDESCRPRODUTO"), QStringLiteral("CDLOJA"), QStringLiteral("PARAMETROS"),
                                           DmQuiroval->DbQuiroval, Frm_principal->CodigoEmpresa());
        Edt_Desc->setMaxLength(tamanho == QLatin1String("0") ? 27 : 58);
    });
    // The Ctrl shortcuts, with or without Shift, wherever the focus is; the edits' own copy and
    // paste give way to them (their key filter below).
    for (const auto& [tecla, botao] : AtalhosMrc1())
        for (const Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            auto* atalho = new QShortcut(QKeySequence(int(m) | tecla), this);
            connect(atalho, &QShortcut::activated, botao, &TBotaoPainel::click);
        }
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    for (QComboBox* c : findChildren<QComboBox*>())
        c->installEventFilter(this);
}

TFrm_DetalhesMrc1::~TFrm_DetalhesMrc1()
{
    if (Frm_DetalhesMrc1 == this)
        Frm_DetalhesMrc1 = nullptr;
    // The lookups' queries; the list's Qr_Produtos stays open.
    if (DmQuiroval) {
        TDmQuiroval& dm = *DmQuiroval;
        for (Query* q : {dm.Qr_Grupos, dm.Qr_SGrupos, dm.Qr_Unidade, dm.Qr_Fornec, dm.Qr_Linha, dm.Qr_Clasfisc, dm.Qr_Setor,
                         dm.Qr_PlanoDeContas, dm.Qr_Aliquota, dm.Qr_Cor, dm.Qr_Tamanho, dm.Qr_OpFiscal})
            if (q)
                q->close();
    }
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
}

QList<std::pair<int, TBotaoPainel*>> TFrm_DetalhesMrc1::AtalhosMrc1() const
{
    return {{Qt::Key_F, BtnFicha}, {Qt::Key_E, BtnEmpresas}, {Qt::Key_M, BtnMovimentacao},
            {Qt::Key_C, BtnCotacao}, {Qt::Key_O, BtnComposicao}, {Qt::Key_V, BtnRelatorio}};
}

void TFrm_DetalhesMrc1::MontaProduto()
{
    TsProduto = new QWidget;
    TsProduto->setObjectName(QStringLiteral("TsProduto"));
    PageControle->addTab(TsProduto, QStringLiteral("   Produto   "));
    auto* h = new QHBoxLayout(TsProduto);
    auto* dados = new QGroupBox(QStringLiteral("Dados do produto"), TsProduto);
    h->addWidget(dados, 1);
    QWidget* p = dados;
    TGradeTela g(p, 2, 3, 60);
    Edt_codigo = CriaEditPreco(p, "Edt_codigo", 14);
    Edt_codigo->setEnabled(false);
    g.campo(QString::fromUtf8("Código"), Edt_codigo);
    Edt_Desc = CriaEditPreco(p, "Edt_Desc", 58);
    g.campo(QString::fromUtf8("Descrição"), Edt_Desc);
    g.quebra();
    const auto codigo = [&](const char* rotulo, QLineEdit*& edit, const char* nomeEdit, int limite, QPushButton*& b,
                            const char* nomeBotao, QLabel*& descricao, const char* nomeRotulo) {
        CriaCodigoPreco(g, p, {rotulo, edit, nomeEdit, limite, false, b, nomeBotao, descricao, nomeRotulo});
    };
    codigo("Fornecedor", Edt_CdFrn, "Edt_CdFrn", kDigitosCodigoFornecedor, BtnFornec, "BtnFornec", LblFantasia, "LblFantasia");
    Edt_Ref = CriaEditPreco(p, "Edt_Ref", 25);
    g.campo(QString::fromUtf8("Referência do fornecedor "), Edt_Ref);
    codigo("Grupo", Edt_Grupo, "Edt_Grupo", 3, BtnGrupo, "BtnGrupo", LblDescGrupo, "LblDescGrupo");
    codigo("Sub-Grupo", Edt_SGrupo, "Edt_SGrupo", 3, BtnSGrupo, "BtnSGrupo", LblDescSubGrupo, "LblDescSubGrupo");
    codigo("Coleção", Edt_Linha, "Edt_Linha", 3, BtnLinha, "BtnLinha", LblLinha, "LblLinha");
    codigo("Localização", Edt_CdSet, "Edt_CdSet", 3, BtnSetor, "BtnSetor", LblSetor, "LblSetor");
    codigo("Unidade", Edt_Unidade, "Edt_Unidade", 3, BtnUnidade, "BtnUnidade", LblDescUnd, "LblDescUnd");
    codigo("Alíquota Icms (%) - Pdv Fiscal", Edt_Aliq, "Edt_Aliq", 3, BtnProduto, "BtnProduto", LblAliq, "LblAliq");
    codigo("Côr", Edt_Cor, "Edt_Cor", 5, BitBtn1, "BitBtn1", LblCor, "LblCor");
    codigo("Tamanho", Edt_Tamanho, "Edt_Tamanho", 3, BitBtn3, "BitBtn3", LblTamanho, "LblTamanho");
    Edt_Reduzido = CriaEditPreco(p, "Edt_Reduzido", 5);
    g.campo(QStringLiteral("Cód Reduzido NF"), Edt_Reduzido);
    Edt_indice = CriaEditPreco(p, "Edt_indice", 14);
    g.campo(QString::fromUtf8("Índice"), Edt_indice);
    Edt_Transf = CriaEditPreco(p, "Edt_Transf", 13);
    g.campo(QString::fromUtf8("Mercadoria de transformação"), Edt_Transf);
    Edt_Obs = CriaEditPreco(p, "Edt_Obs", 20);
    g.campo(QString::fromUtf8("Observações"), Edt_Obs);
    Edt_CaminhoFoto = CriaEditPreco(p, "Edt_CaminhoFoto", 100);
    BtnFoto = CriaBotaoTela(p, "BtnFoto", QStringLiteral("Foto"));
    g.campo(QStringLiteral("Caminho da foto"), Edt_CaminhoFoto);
    g.sozinho(BtnFoto);
    const QStringList simNao{QStringLiteral("Sim "), QString::fromUtf8("Não")};
    RgStatus = CriaGrupoOpcoesMrc(p, "RgStatus", QStringLiteral("Status"), {QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    RgBalanca = CriaGrupoOpcoesMrc(p, "RgBalanca", QString::fromUtf8("Balança"), simNao);
    RgVende = CriaGrupoOpcoesMrc(p, "RgVende", QStringLiteral("Vende ?"), simNao);
    RgKitCombo = CriaGrupoOpcoesMrc(p, "RgKitCombo", QStringLiteral("Kit Combo?"), simNao);
    RgConsig = CriaGrupoOpcoesMrc(p, "RgConsig", QStringLiteral("Material consignado"), {QStringLiteral("Sim"), QString::fromUtf8("Não")});
    RgMateriaPrima = CriaGrupoOpcoesMrc(p, "RgMateriaPrima", QStringLiteral("Produto final"), simNao);
    g.sozinho(RgStatus.caixa);
    g.sozinho(RgBalanca.caixa);
    g.sozinho(RgVende.caixa);
    g.sozinho(RgKitCombo.caixa);
    g.sozinho(RgConsig.caixa);
    g.sozinho(RgMateriaPrima.caixa);
    LblCadastro = CriaRotuloPreco(p, "LblCadastro", 90);
    LblUltVnd = CriaRotuloPreco(p, "LblUltVnd", 90);
    LblAt = CriaRotuloPreco(p, "LblAt", 90);
    g.campo(QStringLiteral("Cadastro"), LblCadastro);
    g.campo(QString::fromUtf8("Última venda"), LblUltVnd);
    g.campo(QString::fromUtf8("Última atualização"), LblAt);
    g.fim();
    const QuadroFotoMrc foto = CriaQuadroFotoMrc(TsProduto);
    ImgFoto = foto.ImgFoto;
    AvisoSemFoto = foto.AvisoSemFoto;
    h->addWidget(foto.quadro, 0, Qt::AlignTop);
    valores_ << Edt_CdFrn << Edt_indice;
    formatados_ << std::pair{Edt_indice, 2};

    connect(BtnGrupo, &QPushButton::clicked, this, &TFrm_DetalhesMrc1::mnuPPTbl_ContaClick);
    for (QPushButton* b : {BtnSetor, BtnSGrupo, BtnUnidade, BtnFornec, BtnLinha, BitBtn1, BitBtn3, BtnProduto})
        connect(b, &QPushButton::clicked, this, [this, b] { AbreBuscaMrc1(b); });
    connect(BtnFoto, &QPushButton::clicked, this, &TFrm_DetalhesMrc1::BtnFotoClick);
    BtnFoto->setToolTip(QStringLiteral("Clique aqui para escolher o lugar da foto"));
    // The reduced code takes digits only.
    AceitaSoNumeros(Edt_Reduzido);
}

void TFrm_DetalhesMrc1::MontaPrecos()
{
    ModeloPaginaPrecos modelo{"Preço de custo", 12, 8, "Preço de venda 10"};
    modelo.aposCustoMedio = [this](TGradeTela& g, QWidget* custos) {
        g.titulo(QStringLiteral("Marca / Modelo"));
        Edt_Marca = CriaEditPreco(custos, "Edt_Marca", 30);
        g.campo(QStringLiteral("Marca "), Edt_Marca);
        Edt_Modelo = CriaEditPreco(custos, "Edt_Modelo", 30);
        g.campo(QStringLiteral("Modelo"), Edt_Modelo);
    };
    modelo.aposComissao = [this](TGradeTela& g, QWidget* custos) {
        RgIncideCusto = CriaGrupoOpcoesMrc(custos, "RgIncideCusto", QString::fromUtf8("Incide custo na composição"),
                                           {QStringLiteral("Sim "), QString::fromUtf8("Não")});
        g.sozinho(RgIncideCusto.caixa);
        Dt_Validade = CriaMascaraTela(custos, "Dt_Validade", "99/99/9999");
        AceitaSoNumeros(Dt_Validade);
        g.campo(QStringLiteral("Data de validade"), Dt_Validade);
    };
    MontaPaginaPrecos(*this, PageControle, modelo, valores_, formatados_);
    LblPlanoDeContas = new QLabel(QStringLiteral("Plano de contas"), Edt_PlanoDeContas->parentWidget());
    LblPlanoDeContas->hide();
}

void TFrm_DetalhesMrc1::MontaImpostos()
{
    TsImpostos = new QWidget;
    TsImpostos->setObjectName(QStringLiteral("TsImpostos"));
    PageControle->addTab(TsImpostos, QStringLiteral("  ICMS  / IPI  "));
    QWidget* p = TsImpostos;
    TGradeTela g(p, 2);
    const auto edit = [&](QLineEdit*& e, const char* nome, const char* rotulo, bool valor) {
        e = CriaEditPreco(p, nome);
        g.campo(QString::fromUtf8(rotulo), e);
        if (valor)
            valores_ << e;
    };
    edit(Edt_Icms, "Edt_Icms", "ICMS Compra %", true);
    edit(Edt_IcmsVenda, "Edt_IcmsVenda", "ICMS Venda %", true);
    edit(Edt_CfOp, "Edt_CfOp", "C.F.O.P.", false);
    LblOperacao = CriaRotuloPreco(p, "LblOperacao");
    g.sozinho(LblOperacao);
    MontaCombosSituacao(*this, g, p);
    edit(Edt_IcmsSubstituicao, "Edt_IcmsSubstituicao", "ICMS substituição %", true);
    edit(Edt_VlrIcmsSt, "Edt_VlrIcmsSt", "Substituição  tributária R$", true);
    edit(Edt_CustoSubst, "Edt_CustoSubst", "Custo Substituição tributária", true);
    edit(Edt_Ipi, "Edt_Ipi", "IPI  Venda %", true);
    edit(Edt_ValorIpi, "Edt_ValorIpi", "IPI Venda R$", true);
    edit(Edt_PercIpi, "Edt_PercIpi", "IPI Compra %", true);
    MontaCombosIpi(*this, g, p);
    edit(Edt_CodBarras, "Edt_CodBarras", "Código de barras", false);
    edit(Edt_Ncm, "Edt_Ncm", "NCM", false);
    edit(Edt_Ministerio, "Edt_Ministerio", "Registro no ministério da saúde", false);
    edit(Edt_classificacao, "Edt_classificacao", "Classificação fiscal", false);
    LblClassificacao = CriaRotuloPreco(p, "LblClassificacao");
    g.sozinho(LblClassificacao);
    edit(Edt_SitTributaria, "Edt_SitTributaria", "Situação tributária", false);
    RgTipoProduto = CriaGrupoOpcoesMrc(p, "RgTipoProduto", QStringLiteral("Tipo de produto"), {QStringLiteral("Produtos para venda")});
    g.sozinho(RgTipoProduto.caixa, 2);
    CriaMarcasPisCofins(*this, p);
    g.fim();
}

void TFrm_DetalhesMrc1::MontaPaginasArquivo()
{
    TabFicha = new QWidget;
    TabFicha->setObjectName(QStringLiteral("TabFicha"));
    PageControle->addTab(TabFicha, QString::fromUtf8("Ficha técnica do arquivo"));
    {
        TGradeTela g(TabFicha, 1);
        Edt_CaminhoFicha = CriaEditPreco(TabFicha, "Edt_CaminhoFicha", 100);
        g.campo(QStringLiteral("Caminho e arquivo da ficha"), Edt_CaminhoFicha);
        auto* ajustar = CriaBotaoTela(TabFicha, "BtnAjustar", QStringLiteral("Ajustar"));
        g.sozinho(ajustar);
        g.fim();
    }
    tsTabSimples = new QWidget;
    tsTabSimples->setObjectName(QStringLiteral("tsTabSimples"));
    PageControle->addTab(tsTabSimples, QStringLiteral("Tela simplificada"));
    QWidget* p = tsTabSimples;
    TGradeTela g(p, 2);
    g.titulo(QString::fromUtf8("Dados Básicos do produto"));
    const auto edit = [&](QLineEdit*& e, const char* nome, const char* rotulo) {
        e = CriaEditPreco(p, nome);
        g.campo(QString::fromUtf8(rotulo), e);
    };
    edit(edt_CodigoS, "edt_CodigoS", "Código");
    edt_CodigoS->setEnabled(false);
    edit(edt_CodigoPai, "edt_CodigoPai", "Código Produto Pai");
    edit(edt_DescS, "edt_DescS", "Descrição");
    edit(edt_GrupoS, "edt_GrupoS", "Grupo");
    edit(edt_UnidadeS, "edt_UnidadeS", "Unidade");
    edit(edt_AliqS, "edt_AliqS", "Alíquota Icms (%) - Pdv Fiscal");
    g.titulo(QString::fromUtf8("Valores Básicos do produto"));
    edit(edt_CustoS, "edt_CustoS", "Custo");
    edit(edt_PercentualS, "edt_PercentualS", "% Margem de lucro");
    edit(edt_Preco1S, "edt_Preco1S", "Preço de venda 1");
    edit(edt_qtdatual, "edt_qtdatual", "Qtd atual Estoque");
    edit(edt_QtdEmbalagem, "edt_QtdEmbalagem", "Quantidade por Embalagem");
    edt_QtdEmbalagem->setText(QStringLiteral("0,00"));
    edit(edt_EstFisico, "edt_EstFisico", "Ajuste de inventário");
    g.titulo(QString::fromUtf8("- Para uso da Nota Fiscal Eletrônica, preencher todos os campos das outras telas -"));
    g.titulo(QString::fromUtf8("- Quando registrado o Produto Pai, a quantidade aqui registrada será abatida da quantidade atual do Produto Pai, na venda"));
    g.fim();
    valores_ << edt_CustoS << edt_QtdEmbalagem << edt_qtdatual << edt_EstFisico;
}

// ------------------------------------------------------------------ loading

void TFrm_DetalhesMrc1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    protegido([this] { FormShow(); });
    mostrado_ = true;
}

void TFrm_DetalhesMrc1::FormShow()
{
    if (!Frm_fichaMrc)
        Frm_fichaMrc = new TFrm_fichaMrc;
    Query& produtos = *DmQuiroval->Qr_Produtos;
    sqlProdutosOriginal_ = produtos.sql().join(QLatin1Char('\n'));
    PageControle->setCurrentWidget(TsOutros);
    setGeometry(105, 113, width(), 618);
    Frm_principal->ContextoProduto.clear();
    RgMateriaPrima.caixa->hide();
    RgMateriaPrima.DefineItemIndex(-1);
    Carrega();
}

void TFrm_DetalhesMrc1::Carrega()
{
    Query& m = *DmQuiroval->Qr_Produtos;
    const auto texto = [&](const char* c) { return m.fieldByName(QString::fromLatin1(c)).asString(); };
    const auto campo = [&](const char* c) -> const Field& { return m.fieldByName(QString::fromLatin1(c)); };
    codigo_ = texto("CDMRC");

    // The tax row: "0" and "0,00" without one.
    Query& imposto = *DmQuiroval->IbqAux;
    imposto.close();
    imposto.setSql(QStringLiteral("Select * from ImpostoMerc where cdmrc=:CdMrc"));
    imposto.setParam(QStringLiteral("CdMrc"), codigo_);
    imposto.open();
    if (imposto.eof()) {
        Edt_IcmsVenda->setText(QStringLiteral("0"));
        for (QLineEdit* e : {Edt_Icms, Edt_IcmsSubstituicao, Edt_Ipi, Edt_ValorIpi})
            e->setText(QStringLiteral("0,00"));
        Edt_CfOp->clear();
    } else {
        const auto t = [&](const char* c) { return imposto.fieldByName(QString::fromLatin1(c)).asString(); };
        Edt_Icms->setText(t("ICMS"));
        Edt_IcmsVenda->setText(t("ICMSVENDA"));
        Edt_IcmsSubstituicao->setText(t("ICMSSUBSTITUICAO"));
        Edt_VlrIcmsSt->setText(PrecoMrc1Numero(imposto.fieldByName(QStringLiteral("VLRICMSST")), 2));
        Edt_CustoSubst->setText(PrecoMrc1Numero(imposto.fieldByName(QStringLiteral("CUSTOSUBST")), 2));
        Edt_Ipi->setText(PrecoMrc1Numero(imposto.fieldByName(QStringLiteral("IPI")), 2));
        for (const auto& [c, coluna] : {std::pair{CbxTipoSubst, "TIPOSUBST"}, std::pair{CbxOrigemMerc, "ORIGMERC"},
                                        std::pair{CbxEspecie, "ESPECIETRIB"}, std::pair{CbxCofins, "ESPECIECOFINS"},
                                        std::pair{CbxPis, "TIPOPIS"}, std::pair{cbXmodicms, "ICMSMOD"},
                                        std::pair{CbxTribIpi, "TRIBIPI"}, std::pair{CbxClasIpi, "CLASSIPI"}})
            DefineComboImposto(c, t(coluna));
        Edt_CodBarras->setText(t("CODBARRAS"));
        Edt_Ncm->setText(t("NCM"));
        Edt_Cor->setText(t("CDCOR"));
        Edt_Tamanho->setText(t("CDTAM"));
        ChkConfins->setChecked(!t("CONFINS").isEmpty());
        ChkPis->setChecked(!t("PIS").isEmpty());
        Edt_CfOp->setText(texto("CFOP"));
    }
    imposto.close();
    RgTipoProduto.DefineItemIndex(0);
    Edt_ValorIpi->setText(PrecoMrc1Numero(campo("VALORIPI"), 2));
    Edt_PercIpi->setText(PrecoMrc1Numero(campo("IPICOMPRA"), 2));
    Edt_Ministerio->setText(texto("MINISTERIO"));
    Edt_classificacao->setText(texto("CLASFISC"));
    Edt_SitTributaria->setText(texto("SITTRIBUTARIA"));

    // The radio groups and the product's own columns.
    RgStatus.DefineItemIndex(texto("STATUS") == QLatin1String("A") ? 0 : 1);
    PrecoMrc1SimNao(RgBalanca, texto("BALANCA"));
    PrecoMrc1SimNao(RgVende, texto("VENDASN"));
    PrecoMrc1SimNao(RgKitCombo, texto("KITCOMBO"));
    PrecoMrc1SimNao(RgConsig, texto("MAT_CONSIGNADO"));
    RgIncideCusto.DefineItemIndex(texto("INCIDECUSTO") == QLatin1String("N") ? 1 : 0);
    Edt_codigo->setText(codigo_);
    Edt_Desc->setText(texto("DESCRMERC"));
    Edt_CdFrn->setText(texto("CDFRN"));
    Edt_Ref->setText(texto("CDMRCFRN"));
    Edt_Reduzido->setText(texto("CDMRCREDUZIDO"));
    Edt_Grupo->setText(texto("CDGRUPO"));
    Edt_SGrupo->setText(texto("CDSGRUP"));
    Edt_Linha->setText(texto("CDLINHA"));
    Edt_CdSet->setText(texto("CDSET"));
    Edt_Unidade->setText(texto("CDUND"));
    Edt_Aliq->setText(texto("CDALIQUOTA"));
    Edt_indice->setText(PrecoMrc1Numero(campo("INDICE"), 4));
    Edt_Transf->setText(texto("CDMRC1"));
    Edt_Obs->setText(texto("OBS1"));
    Edt_Custo->setText(PrecoMrc1Numero(campo("CUSTO"), 4));
    Edt_CustoInt->setText(PrecoMrc1Numero(campo("CUSTOINT"), 3));
    Edt_Percentual->setText(texto("PERCVENDA"));
    for (int i = 0; i < 15; ++i)
        Edt_Preco[size_t(i)]->setText(PrecoMrc1Numero(m.fieldByName(QStringLiteral("PRVENDA%1").arg(i + 1)), 2));
    Edt_desconto->setText(PrecoMrc1Numero(campo("DESCONTO"), 2));
    lblcustomedio->setText(PrecoMrc1Numero(campo("CUSTOMED"), 4));
    Edt_Marca->setText(texto("MARCA"));
    Edt_Modelo->setText(texto("MODELO"));
    Edt_PesoBruto->setText(PrecoMrc1Numero(campo("PESOB"), 2));
    Edt_PesoLiq->setText(PrecoMrc1Numero(campo("PESOLIQ"), 2));
    Edt_Comissao->setText(PrecoMrc1Numero(campo("COMISSAOPRODVENDA"), 2));
    const QDate validade = campo("VALIDADE").asDate();
    Dt_Validade->setText(validade.isValid() ? br::date(validade) : QString());
    Edt_PlanoDeContas->setText(FormataPlano(texto("CDPLAN")));
    edt_CodigoS->setText(codigo_);
    edt_CodigoPai->setText(texto("CDMRCPAI"));
    edt_DescS->setText(texto("DESCRMERC"));
    edt_GrupoS->setText(texto("CDGRUPO"));
    edt_UnidadeS->setText(texto("CDUND"));
    edt_AliqS->setText(texto("CDALIQUOTA"));
    edt_CustoS->setText(Edt_Custo->text());
    edt_Preco1S->setText(Edt_Preco[0]->text());
    for (TBotaoPainel* b : {BtnFicha, BtnEmpresas, BtnMovimentacao, BtnCotacao, BtnComposicao})
        b->setEnabled(true);
    Edt_codigo->setEnabled(false);
    edt_CodigoS->setEnabled(false);
    Frm_fichaMrc->MemObs->setPlainText(texto("OBS"));

    // The stock of the current store: the row without colour, else the first colour.
    Query& estoque = *DmQuiroval->IBQAux3;
    estoque.close();
    estoque.setSql(QStringLiteral("select SDATEST from MERLOJ where CDMRC = :CdMrc and LOJA = :LOJA"
                                  " order by case when coalesce(COR, '') = '' then 0 else 1 end, COR"));
    estoque.setParam(QStringLiteral("CdMrc"), codigo_);
    estoque.setParam(QStringLiteral("LOJA"), Frm_principal->CodigoEmpresa());
    estoque.open();
    edt_qtdatual->setText(estoque.eof() ? QString() : estoque.field(0).asString());
    estoque.close();
    Query& fotos = *DmQuiroval->IBQuery1;
    fotos.close();
    fotos.setSql(QStringLiteral("Select * from FotosProdutos WHERE CDMRC=:CDMRC"));
    fotos.setParam(QStringLiteral("CDMRC"), codigo_);
    fotos.open();
    Edt_CaminhoFoto->setText(fotos.eof() ? QString() : fotos.fieldByName(QStringLiteral("CAMINHOFOTO")).asString());
    Edt_CaminhoFicha->setText(fotos.eof() ? QString() : fotos.fieldByName(QStringLiteral("CAMINHOFICHA")).asString());
    fotos.close();

    setWindowTitle(QString::fromUtf8("Alteração do produto  ") + codigo_ + QStringLiteral("  ") + Edt_Desc->text());
    const auto momento = [&](const char* c) {
        const QDateTime dt = campo(c).asDateTime();
        return dt.isValid() ? br::date(dt.date()) : QString();
    };
    LblCadastro->setText(momento("DATACAD"));
    const QDate ultima = campo("DATULTVND").asDate();
    LblUltVnd->setText(ultima.isValid() ? br::date(ultima) : QString());
    LblAt->setText(momento("DATAUA"));
    Edt_Percentual->setText(PrecoMrc1Numero(campo("PERCVENDA"), 2));
    edt_PercentualS->setText(Edt_Percentual->text());
    CalculaPrecoMargem();
    MostraDiferencaPreco1(Edt_Custo, Edt_CustoInt, Edt_Percentual, Edt_Preco[0], LblTotal, LblDif);
    PreencheDescricoes();
    DescricoesF2();
    Frm_principal->DestacaPainel(PnlBotoes);
    MostraFotoMrc(ImgFoto, AvisoSemFoto, Edt_CaminhoFoto->text());
    Edt_Preco[0]->setFocus();
}

void TFrm_DetalhesMrc1::CalculaPrecoMargem()
{
    MostraPrecoMargem(Edt_Custo, Edt_CustoInt, Edt_Percentual, LblTotal);
}

// The product tab's labels, filled silently at loading: their checks tell a missing code later.
void TFrm_DetalhesMrc1::PreencheDescricoes()
{
    Database& db = DmQuiroval->DbQuiroval;
    const auto busca = [&](QLineEdit* e, QLabel* l, const char* campo, const char* chave, const char* tabela) {
        l->setText(BuscaCampo(QString::fromLatin1(campo), QString::fromLatin1(chave), QString::fromLatin1(tabela), db, e->text()));
    };
    LblDescGrupo->setText(BuscaCampoSemTrim(QStringLiteral("DescrGrupo"), QStringLiteral("CdGrupo"), QStringLiteral("Grupo"), db,
                                            Edt_Grupo->text()));
    busca(Edt_SGrupo, LblDescSubGrupo, "DescrSGrupo", "CdSGrupo", "SubGrupo");
    busca(Edt_Cor, LblCor, "DescrCor", "CdCor", "Cor");
    busca(Edt_Tamanho, LblTamanho, "DescrTam", "CdTam", "Tamanho");
    busca(Edt_Linha, LblLinha, "DescrLinha", "CdLinha", "Linha");
    busca(Edt_Unidade, LblDescUnd, "DescrUnd", "CdUnd", "Unidade");
    LblFantasia->setText(BuscaCampoNumerico(QStringLiteral("FantasiaFornec"), QStringLiteral("CdFrn"), QStringLiteral("Fornec"), db,
                                            Edt_CdFrn->text()));
    busca(Edt_CdSet, LblSetor, "DescrSetor", "CDSET", "Setor");
    busca(Edt_classificacao, LblClassificacao, "DescrClas", "Codigo", "Clasfisc");
    if (!Edt_Aliq->text().trimmed().isEmpty()) {
        const QString taxa = BuscaCampo(QStringLiteral("PERCENTUAL"), QStringLiteral("CODIGO"), QStringLiteral("ALIQUOTA"), db,
                                        Edt_Aliq->text());
        LblAliq->setText(taxa.isEmpty() ? QString() : br::number(br::leNumero(taxa).value_or(taxa.toDouble()), 2) + QStringLiteral(" %"));
    }
    const QString cfop = Edt_CfOp->text();
    if (!cfop.trimmed().isEmpty() && cfop != QLatin1String(" 0.00000"))
        busca(Edt_CfOp, LblOperacao, "DescrOp", "CFOp", "OpFiscal");
}

// ------------------------------------------------------------------ code checks

bool TFrm_DetalhesMrc1::DescricoesF2()
{
    // A refusal moves the focus: the exit of the edit it leaves must not check again meanwhile.
    const QScopedValueRollback<bool> guarda(conferindo_, true);
    return ConfereDescricoes();
}

bool TFrm_DetalhesMrc1::ConfereDescricoes()
{
    Database& db = DmQuiroval->DbQuiroval;
    const auto recusa = [](const CodigoConferido& c, const QString&) {
        // The hidden plan and the edits of the disabled tax page cannot take the focus.
        if (c.edit->isVisible() && c.edit->isEnabled() && c.edit->window()->isVisible())
            c.edit->setFocus();
    };
    if (PageControle->currentWidget() == TsOutros)
        return ConferePlanoPrecos(Edt_PlanoDeContas, LblPlano, db, recusa);
    if (!ConfereAliquotaPdv(Edt_Aliq, LblAliq, db)) {
        recusa(CodigoConferido{Edt_Aliq}, QString());
        return false;
    }
    const auto codigo = [](QLineEdit* e, QLabel* r, BuscaCodigo busca, const char* campo, const char* chave,
                           const char* tabela, const char* mensagem) {
        return CodigoConferido{e, r, QString::fromLatin1(campo), QString::fromLatin1(chave), QString::fromLatin1(tabela),
                               busca, QString::fromUtf8(mensagem)};
    };
    QList<CodigoConferido> codigos = {
        // A group code is looked up as typed, a trailing blank included.
        codigo(Edt_Grupo, LblDescGrupo, BuscaCodigo::SemTrim, "DescrGrupo", "CdGrupo", "Grupo", "O código do grupo não foi encontrado."),
        codigo(Edt_SGrupo, LblDescSubGrupo, BuscaCodigo::Texto, "DescrSGrupo", "CdSGrupo", "SubGrupo",
               "O código do subgrupo não foi encontrado."),
        codigo(Edt_Cor, LblCor, BuscaCodigo::Texto, "DescrCor", "CdCor", "Cor", "O código da côr não foi encontrado."),
        codigo(Edt_Tamanho, LblTamanho, BuscaCodigo::Texto, "DescrTam", "CdTam", "Tamanho", "O código do Tamanho não foi encontrado."),
        codigo(Edt_Linha, LblLinha, BuscaCodigo::Texto, "DescrLinha", "CdLinha", "Linha", "O código da linha não foi encontrado."),
        codigo(Edt_Unidade, LblDescUnd, BuscaCodigo::Texto, "DescrUnd", "CdUnd", "Unidade",
               "O código da unidade de medida não foi encontrado."),
        codigo(Edt_CdFrn, LblFantasia, BuscaCodigo::Numero, "FantasiaFornec", "CdFrn", "Fornec",
               "O código do fornecedor não foi encontrado."),
        codigo(Edt_CdSet, LblSetor, BuscaCodigo::Texto, "DescrSetor", "CDSET", "Setor", "o código do setor não foi encontrado."),
        codigo(Edt_classificacao, LblClassificacao, BuscaCodigo::Texto, "DescrClas", "Codigo", "Clasfisc",
               "o código da classificação fiscal não foi encontrado."),
    };
    if (const std::optional<CodigoConferido> cfop = CfopConferido(Edt_CfOp, LblOperacao))
        codigos << *cfop;
    return ConfereCodigos(codigos, db, [&](const CodigoConferido& c, const QString& motivo) {
        if (c.edit == Edt_CfOp && motivo == c.mensagem)
            Edt_CfOp->clear();
        recusa(c, motivo);
    });
}

void TFrm_DetalhesMrc1::TsOutrosShow()
{
    Edt_Preco[0]->setFocus();
    DescricoesF2();
}

// ------------------------------------------------------------------ amounts and keys

void TFrm_DetalhesMrc1::SaiDoValor(QLineEdit* edit)
{
    PintaCaixa(edit, QStringLiteral("S"));
    // The index shares the exit of price 1: leaving it formats price 1.
    QLineEdit* alvo = edit == Edt_indice ? Edt_Preco[0] : edit;
    int casas = 2;
    for (const auto& [e, c] : formatados_)
        if (e == alvo)
            casas = c;
    if (!FormataValorPreco(alvo, casas))
        return;
    if (edit == Edt_Percentual && !Edt_Custo->text().trimmed().isEmpty() && !Edt_Percentual->text().trimmed().isEmpty())
        CalculaPrecoMargem();
}

bool TFrm_DetalhesMrc1::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && mostrado_) {
        if (event->type() == QEvent::FocusIn) {
            PintaCaixa(edit, QStringLiteral("E"));
        } else if (event->type() == QEvent::FocusOut && SaidaDoUsuario(event)) {
            if (edit == Dt_Validade)
                Dt_ValidadeExit();
            bool formatado = edit == Edt_indice;
            for (const auto& par : formatados_)
                formatado = formatado || par.first == edit;
            // The sub-group, collection, location and rate edits keep the focus colour while
            // their code is refused; the other code edits take the normal colour first.
            const bool corAoPassar = edit == Edt_SGrupo || edit == Edt_Linha || edit == Edt_CdSet || edit == Edt_Aliq;
            const bool confere = corAoPassar || edit == Edt_Grupo || edit == Edt_Unidade || edit == Edt_CdFrn
                              || edit == Edt_Cor || edit == Edt_Tamanho;
            if (formatado)
                SaiDoValor(edit);
            else if (!corAoPassar)
                PintaCaixa(edit, QStringLiteral("S"));
            // A refused code takes the focus back: the edit it passes through checks nothing.
            if (confere && !conferindo_ && TsProduto->isAncestorOf(edit)) {
                bool passou = false;
                protegido([&] { passou = DescricoesF2(); });
                if (corAoPassar && passou)
                    PintaCaixa(edit, QStringLiteral("S"));
            } else if (corAoPassar) {
                PintaCaixa(edit, QStringLiteral("S"));
            }
        }
    }
    // The controls of the display-only pages answer no key, the form's own included.
    if (const auto* controle = qobject_cast<QWidget*>(watched); controle && !controle->isEnabled()
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress))
        return true;
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->modifiers() & Qt::ControlModifier)
            for (const auto& [letra, botao] : AtalhosMrc1())
                if (tecla->key() == letra) {
                    if (event->type() == QEvent::KeyPress)
                        botao->click();
                    event->accept();
                    return true;
                }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        const bool custo = watched == Edt_Custo || watched == Edt_VlrIcmsSt || watched == Edt_CustoSubst;
        if (custo && tecla->key() == Qt::Key_F2) {
            MostraAjudaPrecos(this);
            return true;
        }
        if (tecla->modifiers() == Qt::NoModifier || tecla->modifiers() == Qt::KeypadModifier) {
            switch (tecla->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                focusNextChild();
                return true;
            case Qt::Key_Up:
                if (qobject_cast<QComboBox*>(watched))
                    break;
                focusPreviousChild();
                return true;
            case Qt::Key_PageDown:
                if (DescricoesF2())
                    Btn_SalvarClick();
                return true;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ lookups and buttons

void TFrm_DetalhesMrc1::mnuPPTbl_ContaClick()
{
    BuscaTelaCampo b;
    b.consulta = DmQuiroval->Qr_Grupos;
    b.sql = QStringLiteral("select * from grupo ");
    b.tabela = QStringLiteral("Grupo");
    b.ordem = QStringLiteral(" order by CdGrupo");
    b.colunas = {{QStringLiteral("cdgrupo"), QString::fromUtf8("Código")}, {QStringLiteral("DescrGrupo"), QString::fromUtf8("Descrição"), 830}};
    b.chave = QStringLiteral("cdgrupo");
    b.descricao = QStringLiteral("DescrGrupo");
    b.titulo = QStringLiteral("Grupos");
    b.nomeTabela = QStringLiteral("grupo");
    b.tituloPesquisa = QStringLiteral("Pesquisa em grupos");
    b.entradaInclusao = QStringLiteral("Grupos");
    auto* inclusao = Frm_DetalhesGrp = new TFrm_DetalhesGrp;
    inclusao->setWindowTitle(QString::fromUtf8("Inclusão de grupos"));
    LblDescGrupo->show();
    AbreBusca(b, Edt_Grupo, LblDescGrupo, inclusao);
}

void TFrm_DetalhesMrc1::AbreBuscaMrc1(QPushButton* botao)
{
    if (!DmQuiroval || !Frm_principal)
        return;
    TDmQuiroval& dm = *DmQuiroval;
    struct BuscaMrc1 {
        QPushButton* botao;
        QLineEdit* edit;
        QLabel* rotulo;
        Query* consulta;
        const char* sql;
        const char* tabela;
        const char* condicao;
        const char* ordem;
        QList<ColunaBusca> colunas;
        const char* chave;
        const char* descricao;
        const char* titulo;
        const char* pesquisa;
        const char* entrada;                  // the register's menu entry, for the right of "Incluir"
        std::function<QDialog*()> inclusao;   // null: no "Incluir"
        const char* captionInclusao;
        bool voltaAoEdit;
    };
    const auto col = [](const char* campo, const char* titulo, int largura = 64) {
        return ColunaBusca{QString::fromLatin1(campo), QString::fromUtf8(titulo), largura};
    };
    const BuscaMrc1 buscas[] = {
        {BtnSetor, Edt_CdSet, LblSetor, dm.Qr_Setor, "select * from Setor ", "Setor", "", "",
         {col("cdSet", "Código"), col("descrSetor", "Rua", 250), col("estante", "Estante", 250), col("prateleira", "Prateleira", 320)},
         "cdSet", "DescrSetor", "Localizacao do produto", "Pesquisa em localização", "LocalizacaoProduto",
         [] { return Frm_DetalhesSet = new TFrm_DetalhesSet; }, "Inclusão de localização", true},
        {BtnSGrupo, Edt_SGrupo, LblDescSubGrupo, dm.Qr_SGrupos, "select * from Subgrupo ", "SubGrupo", "", " order by CdSGrupo",
         {col("cdSgrupo", "Código"), col("DescrsGrupo", "Descrição", 830)}, "cdsgrupo", "DescrsGrupo", "Sub Grupos",
         "Pesquisa em subGrupos", "SubGrupos", [] { return Frm_DetalhesSgr = new TFrm_DetalhesSgr; }, "Inclusão de SubGrupos",
         false},
        {BtnUnidade, Edt_Unidade, LblDescUnd, dm.Qr_Unidade, "select * from unidade ", "unidade", "", "",
         {col("CdUnd", "Código"), col("DescrUnd", "Descrição", 820)}, "CdUnd", "DescrUnd", "Unidade de medida",
         "Pesquisa em unidades", "Unidades", [] { return Frm_DetalhesUnd = new TFrm_DetalhesUnd; }, "Inclusão de unidades", false},
        {BtnFornec, Edt_CdFrn, LblFantasia, dm.Qr_Fornec, "select * from Fornec Where TIPO='F'", "fornec", "Where TIPO='F'", "",
         {col("cdfrn", "Código", 60), col("Razao", "Nome/Razão Social", 340), col("FantasiaFornec", "Nome Fantasia ", 335),
          col("CGC", "CNPJ ", 140)},
         "CdFrn", "fantasiaFornec", "Fornecedores", "Pesquisa em fornecedores", "Fornecedores",
         [] { return Frm_DetalhesFornec = new TFrm_DetalhesFornec; }, "Inclusão de Fornecedor", true},
        {BtnLinha, Edt_Linha, LblLinha, dm.Qr_Linha, "select * from Linha ", "Linha", "", "",
         {col("cdLinha", "Código"), col("descrLinha", "Coleção", 820)}, "cdLinha", "DescrLinha", "Coleção do produto",
         "Pesquisa em coleção", "", [] { return Frm_DetalhesLinha = new TFrm_DetalhesLinha; }, "Inclusão de coleção", false},
        {BitBtn1, Edt_Cor, LblCor, dm.Qr_Cor, "select * from Cor ", "Cor", "", " order by Cdcor",
         {col("cdCor", "Código"), col("DescrCor", "Descrição", 830)}, "cdCor", "DescrCor", "Cores", "Pesquisa em cores", "Cores",
         [] { return Frm_DetalhesCor1 = new TFrm_DetalhesCor1; }, "Inclusão de cores", false},
        {BitBtn3, Edt_Tamanho, LblTamanho, dm.Qr_Tamanho, "select * from Tamanho ", "Tamanho", "", " order by CdTam",
         {col("cdTam", "Código"), col("DescrTam", "Descrição", 830)}, "cdTam", "DescrTam", "Tamanho", "Pesquisa em tamanhos",
         "Tamanho", [] { return Frm_DetalhesTam = new TFrm_DetalhesTam; }, "Inclusão de tamanhos", false},
        {BtnProduto, Edt_Aliq, LblAliq, dm.Qr_Aliquota, "select * from Aliquota ", "Aliquota", "", " order by codigo",
         {col("Codigo", "Codigo"), col("Percentual", "Alíquota Icms <PDV Fiscal>", 820)}, "Codigo", "Percentual", "ALIQUOTAS",
         "Pesquisa em alíquotas", "", {}, "", true},
    };
    for (const BuscaMrc1& c : buscas) {
        if (c.botao != botao || !c.consulta)
            continue;
        BuscaTelaCampo b;
        b.consulta = c.consulta;
        b.sql = QString::fromLatin1(c.sql);
        b.tabela = QString::fromLatin1(c.tabela);
        b.condicao = QString::fromLatin1(c.condicao);
        b.ordem = QString::fromLatin1(c.ordem);
        b.colunas = c.colunas;
        b.chave = QString::fromLatin1(c.chave);
        b.descricao = QString::fromLatin1(c.descricao);
        b.titulo = QString::fromUtf8(c.titulo);
        b.tituloPesquisa = QString::fromUtf8(c.pesquisa);
        b.entradaInclusao = QString::fromLatin1(c.entrada);
        QDialog* inclusao = c.inclusao ? c.inclusao() : nullptr;
        if (inclusao)
            inclusao->setWindowTitle(QString::fromUtf8(c.captionInclusao));
        if (c.edit == Edt_CdFrn)
            LblFantasia->clear();
        AbreBusca(b, c.edit, c.rotulo, inclusao);
        if (c.voltaAoEdit && c.edit->isVisible())
            c.edit->setFocus();
        return;
    }
}

// ------------------------------------------------------------------ the technical sheet

QList<LinhaFichaComposicao> FichaComposicaoProduto(Transaction& transacao, const QString& produto)
{
    QList<LinhaFichaComposicao> linhas;
    // The line last seen on each level: the explosion goes depth first, so it is the parent of
    // the next line one level deeper.
    std::array<int, 5> ultimaDoNivel{-1, -1, -1, -1, -1};
    // A component missing from the products is left out with what it is made of: the sheet reads
    // the composition joined to the products.
    Query cadastrado(transacao.database(), transacao);
    cadastrado.setSql(QStringLiteral("select count(*) from MERCAD where CDMRC = :CDMRC"));
    int omitidoAbaixoDe = 0;
    // The orders' explosion starts its levels at 2 (the product's own components).
    for (const OcorrenciaComposicao& o : ExplodeComposicao(transacao, produto, 1, -1, 5)) {
        LinhaFichaComposicao l;
        l.nivel = o.nivel - 1;
        if (l.nivel < 1 || l.nivel > 4)
            continue;
        if (omitidoAbaixoDe > 0 && l.nivel > omitidoAbaixoDe)
            continue;
        omitidoAbaixoDe = 0;
        cadastrado.close();
        cadastrado.setParam(QStringLiteral("CDMRC"), o.componente);
        cadastrado.open();
        if (cadastrado.field(0).asInteger() == 0) {
            omitidoAbaixoDe = l.nivel;
            continue;
        }
        l.pai = l.nivel > 1 ? ultimaDoNivel[size_t(l.nivel - 1)] : -1;
        l.codigo = o.componente;
        l.descricao = o.descricao;
        l.custo = o.custo;
        l.quantidade = o.quantidade;
        l.total = o.quantidade * o.custo;
        ultimaDoNivel[size_t(l.nivel)] = int(linhas.size());
        linhas.append(l);
    }
    return linhas;
}

void TFrm_DetalhesMrc1::MontaRelatorio()
{
    QuickRep1 = std::make_unique<report::Report>();
    report::Report& r = *QuickRep1;
    r.documentTitle = QString::fromUtf8("Ficha Técnica/ Composição do Produto");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Landscape;
    const char* nomes[] = {"qr1", "qr2", "qr3", "Qr4"};
    for (size_t i = 0; i < TbNivel.size(); ++i) {
        MemTable* t = TbNivel[i] = new MemTable(this);
        t->setObjectName(QString::fromLatin1(nomes[i]));
        t->addFieldDef(QStringLiteral("LINHA"), FieldType::Integer);
        for (const char* c : {"CDMRC1", "DESCRMERC", "CUSTO", "QTDE", "TOTAL"})
            t->addFieldDef(QString::fromLatin1(c), FieldType::String, 120);
        t->createDataSet();
    }

    report::Band& cab = r.pageHeader(100);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QString::fromUtf8("Ficha Técnica/ Composição do Produto"), 0, 28).fullWidth().alignCenter().bold().fontSize(12);
    LblProduto = &cab.addLabel(QString(), 0, 50);
    LblProduto->fullWidth().alignCenter().bold();
    cab.addLabel(QString::fromUtf8("Página :"), 880, 4).alignRight();
    cab.addSystemData(report::SysKind::PageNumber, 920, 4).alignRight();
    cab.addLabel(QStringLiteral("Data"), 0, 4);
    cab.addSystemData(report::SysKind::Date, 40, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 20);
    cab.addSystemData(report::SysKind::Time, 40, 20);
    cab.addHLine(0, 78);
    for (auto [texto, x] : {std::pair{"Código", 0}, {"Descrição", 140}, {"Pr Unit", 620}, {"Qtde", 760}, {"Total", 900}})
        cab.addLabel(QString::fromUtf8(texto), x, 82).bold();
    cab.addHLine(0, 99);

    // Each level one band, its lines indented under the line they make up.
    const auto colunas = [](report::Band& b, int recuo) {
        b.addField(QStringLiteral("CDMRC1"), recuo, 0, 130);
        b.addField(QStringLiteral("DESCRMERC"), 140 + recuo, 0, 420 - recuo);
        b.addField(QStringLiteral("CUSTO"), 560, 0, 100).alignRight();
        b.addField(QStringLiteral("QTDE"), 680, 0, 120).alignRight();
        b.addField(QStringLiteral("TOTAL"), 840, 0, 120).alignRight();
    };
    report::Band& d = r.detail(*TbNivel[0], 18);
    d.name = QStringLiteral("BandaDetalhe");
    colunas(d, 0);
    d.beforePrint = [this](report::Band&, bool&) {
        // Only the first level makes the product's cost; the deeper ones show how it is made.
        const int linha = TbNivel[0]->fieldByName(QStringLiteral("LINHA")).asInteger();
        if (linha >= 0 && linha < LinhasFicha.size())
            TotalGeral += LinhasFicha[linha].total;
    };
    report::Section* mestre = &r.main();
    const char* bandas[] = {"Subdetalhes2nivel", "Subdetalhes3nivel", "Subdetalhes4nivel"};
    for (int nivel = 1; nivel < 4; ++nivel) {
        report::Section& sub = mestre->addSubDetail(*TbNivel[size_t(nivel)]);
        sub.printIfEmpty = false;
        sub.openForMaster = [this, nivel](DataSet&) {
            EncheNivelFicha(nivel, TbNivel[size_t(nivel - 1)]->fieldByName(QStringLiteral("LINHA")).asInteger());
        };
        report::Band& b = sub.detail(16);
        b.name = QString::fromLatin1(bandas[nivel - 1]);
        colunas(b, 20 * nivel);
        mestre = &sub;
    }

    report::Band& s = r.summary(60);
    s.name = QStringLiteral("BandaSumario");
    s.addLabel(QString::fromUtf8("Ficha Técnica"), 0, 8).bold();
    Memo = &s.addMemo(QString(), 0, 26, 960);
    Memo->wrap();
    s.addLabel(QStringLiteral("Custo Total do Produto R$"), 560, 8).bold();
    QrLblTotalGeral = &s.addLabel(QString(), 840, 8, 120);
    QrLblTotalGeral->alignRight().bold();
    s.beforePrint = [this](report::Band&, bool&) { QrLblTotalGeral->setText(br::number(TotalGeral, 4)); };
    // A second preview, or a print from the preview, starts again from 0.
    s.afterPrint = [this](report::Band&, bool) { TotalGeral = 0; };
}

void TFrm_DetalhesMrc1::EncheNivelFicha(int nivel, int pai)
{
    MemTable& t = *TbNivel[size_t(nivel)];
    t.close();
    t.createDataSet();
    for (int i = 0; i < LinhasFicha.size(); ++i) {
        const LinhaFichaComposicao& l = LinhasFicha[i];
        if (l.nivel != nivel + 1 || l.pai != pai)
            continue;
        t.append();
        t.fieldByName(QStringLiteral("LINHA")) = i;
        t.fieldByName(QStringLiteral("CDMRC1")) = l.codigo;
        t.fieldByName(QStringLiteral("DESCRMERC")) = l.descricao;
        t.fieldByName(QStringLiteral("CUSTO")) = br::number(l.custo, 4);
        t.fieldByName(QStringLiteral("QTDE")) = br::number(l.quantidade, 6);
        t.fieldByName(QStringLiteral("TOTAL")) = br::number(l.total, 4);
        t.post();
    }
    t.first();
}

void TFrm_DetalhesMrc1::BtnRelatorioClick()
{
    if (!QuickRep1)
        MontaRelatorio();
    LinhasFicha = FichaComposicaoProduto(DmQuiroval->DbQuiroval.defaultTransaction(), codigo_);
    if (LinhasFicha.isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    EncheNivelFicha(0, -1);
    TotalGeral = 0;
    LblProduto->setText(codigo_.trimmed() + QStringLiteral(" - ") + Edt_Desc->text().trimmed());
    QrLblEmpresa->setText(Frm_principal->NomeEmpresa);
    Memo->setText(DmQuiroval->Qr_Produtos->fieldByName(QStringLiteral("OBS")).asString());
    QuickRep1->preview(this);
}

void TFrm_DetalhesMrc1::BtnFotoClick()
{
    const QString arquivo = ui::openFileName(this, QStringLiteral("Foto do produto"), QString(),
                                             QStringLiteral("Jpge (*.jpg);;Bmp (*.bmp)"));
    // A cancelled dialog keeps the name last chosen.
    if (arquivo.isEmpty())
        return;
    Edt_CaminhoFoto->setText(arquivo.left(Edt_CaminhoFoto->maxLength()));
    MostraFotoMrc(ImgFoto, AvisoSemFoto, arquivo);
}

void TFrm_DetalhesMrc1::Dt_ValidadeExit()
{
    const QString texto = Dt_Validade->text();
    if (!SoDigitos(texto).isEmpty() && !EhData(texto)) {
        AvisoUsuario(QStringLiteral("Data de validade incorreta."), QStringLiteral("OK"), QStringLiteral("I"));
        Dt_Validade->clear();
    }
}

void TFrm_DetalhesMrc1::BtnFichaClick()
{
    if (!Frm_fichaMrc)
        return;
    Frm_fichaMrc->setWindowTitle(QStringLiteral("PRODUTO: ") + Edt_Desc->text());
    ui::modal(Frm_fichaMrc);
}

void TFrm_DetalhesMrc1::BtnMovimentacaoClick()
{
    if (EmpresasDoProduto())
        EmpresasDoProduto()(QStringLiteral("Movim"), {codigo_, Edt_Ref->text(), Edt_Desc->text(), Edt_Marca->text()},
                            QStringLiteral("PRODUTO: ") + Edt_Desc->text());
}

void TFrm_DetalhesMrc1::BtnEmpresasClick()
{
    if (!EmpresasDoProduto())
        return;
    double saldo = 0;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("select sum(SDATEST) from MERLOJ where CDMRC = :CDMRC"));
        q.setParam(QStringLiteral("CDMRC"), codigo_);
        q.open();
        saldo = q.eof() ? 0 : q.field(0).asFloat();
    });
    EmpresasDoProduto()(QStringLiteral("Empresas"), {codigo_, Edt_Ref->text(), Edt_Desc->text(), Edt_Marca->text()},
                        Edt_Desc->text().trimmed() + QStringLiteral("  Saldo : ") + br::general(saldo));
}

void TFrm_DetalhesMrc1::BtnCotacaoClick()
{
    AbreConsultaCotacao(codigo_, Edt_Desc->text());
}

void TFrm_DetalhesMrc1::BtnComposicaoClick()
{
    AbreComposicaoProduto(codigo_, Edt_Desc->text());
}

// ------------------------------------------------------------------ save and exit

void TFrm_DetalhesMrc1::Btn_SalvarClick()
{
    const QString texto = Edt_Preco[0]->text().trimmed();
    const std::optional<double> lido = br::leNumero(texto);
    std::optional<Decimal> preco = lido ? Decimal::parse(texto.isEmpty() ? QStringLiteral("0") : RemoveCaractere(texto, QStringLiteral(".")))
                                        : std::nullopt;
    if (!preco) {
        AvisoUsuario(br::mensagemNumeroInvalido(texto), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Preco[0]->setFocus();
        return;
    }
    bool gravado = false;
    protegido([&] {
        Query& aux = *DmQuiroval->IbqAux;
        aux.close();
        aux.setSql(QStringLiteral("update MERCAD set PRVENDA1 = :PRVENDA1, DATAUA = :DATAUA, USUARIOALT = :USUARIOALT"
                                  " where CDMRC = :OLD_CDMRC"));
        aux.setParam(QStringLiteral("PRVENDA1"), QVariant::fromValue(*preco));
        aux.setParam(QStringLiteral("DATAUA"), QDateTime::currentDateTime());
        aux.setParam(QStringLiteral("USUARIOALT"), Frm_principal->UsuarioAtual());
        aux.setParam(QStringLiteral("OLD_CDMRC"), codigo_);
        aux.execSql();
        Query& produtos = *DmQuiroval->Qr_Produtos;
        produtos.close();
        produtos.setSql(sqlProdutosOriginal_);
        // A failed commit was told and rolled back: the form stays with the typed price.
        gravado = Frm_principal->GravaBanco();
        produtos.open();
        produtos.locate(QStringLiteral("CDMRC"), codigo_);
    });
    if (gravado)
        accept();
}

void TFrm_DetalhesMrc1::Btn_SairClick()
{
    Query& produtos = *DmQuiroval->Qr_Produtos;
    protegido([&] {
        if (!produtos.active())
            produtos.open();
    });
    if (!AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    protegido([&] { produtos.locate(QStringLiteral("CDMRC"), codigo_); });
    QDialog::reject();
}

void TFrm_DetalhesMrc1::reject()
{
    Btn_SairClick();
}
