/*
 * Shows one product of MERCAD on several pages, with its prices, tax row, photo and stock, and
 * saves a new first sale price. The constructor builds the pages; the first show runs FormShow and
 * then Carrega, which fills them from the current row of the shared Qr_Produtos and keeps the
 * product's code in codigo_ for every later query. While the form is open, eventFilter colours the
 * edits, checks the codes that are left and turns Ctrl keys into button clicks. The composition
 * report runs apart from the edits: the exploded components become a flat list of lines that feeds
 * four nested report levels. Saving and leaving both put Qr_Produtos back on the product, since
 * the list behind the form goes on using that query.
 */
#include "products/TelaMrc1.h"

#include "core/ConfereCodigos.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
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
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "products/ExplosaoComposicao.h"
#include "products/AberturaProduto.h"
#include "products/CONSULTACOMPOSICAOMRC.h"
#include "products/CamposPrecos.h"
#include "products/ConsultaCotacao.h"
#include "products/FICHAMRC.h"
#include "products/Mercad.h"
#include "products/Unt_FichaTecnica.h"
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

} // namespace

// The button bar comes first because the connections and AtalhosMrc1 read its pointers, and the
// four page builders must all have run before the pages are disabled or their buttons connected.
TFrm_DetalhesMrc1::TFrm_DetalhesMrc1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMrc1"));
    // Closing the form frees it, so nothing may use the object afterwards; the destructor does the
    // remaining cleanup.
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    resize(922, 618);

    auto* v = new QVBoxLayout(this);
    MontaBarraBotoes(this, 104, {{Btn_Salvar, "Btn_Salvar", QStringLiteral("Salvar")},
                                 {Btn_Sair, "Btn_Sair", QStringLiteral("Sair")},
                                 {BtnFicha, "BtnFicha", QStringLiteral("Ficha")},
                                 {BtnMovimentacao, "BtnMovimentacao", QString::fromUtf8("Movimentação")},
                                 {BtnEmpresas, "BtnEmpresas", QStringLiteral("Empresas")},
                                 {BtnCotacao, "BtnCotacao", QString::fromUtf8("Cotação")},
                                 {BtnComposicao, "BtnComposicao", QString::fromUtf8("Composição")},
                                 {BtnRelatorio, "BtnRelatorio", QStringLiteral("Visualizar")}});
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
    // Display only: nothing on these pages takes the focus, a click or a key. Where the
    // installation shows the hidden branches, the file page offers its one action, showing the
    // data-sheet document; its edits stay display only.
    for (QWidget* pagina : {TsImpostos, TabFicha, tsTabSimples})
        pagina->setEnabled(false);
    // BtnExibirFicha doubles as the flag for the hidden branches: MontaPaginasArquivo creates it
    // only when MostraRamosOcultos() is true.
    if (BtnExibirFicha) {
        // The page has to be enabled again before its button, because in Qt a child of a disabled
        // widget stays disabled. Enabling the page would also wake its other controls, so each of
        // them is then disabled on its own.
        TabFicha->setEnabled(true);
        for (QWidget* c : TabFicha->findChildren<QWidget*>())
            c->setEnabled(c == BtnExibirFicha);
        connect(BtnExibirFicha, &QPushButton::clicked, this, &TFrm_DetalhesMrc1::ExibeFichaTecnica);
    }
    // The Ctrl shortcuts, with or without Shift, wherever the focus is; the edits' own copy and
    // paste give way to them (their key filter below).
    for (const auto& [tecla, botao] : AtalhosMrc1())
        for (const Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            // Each entry gives two shortcuts owned by the form, for example Ctrl+F and
            // Ctrl+Shift+F for BtnFicha. They click the button instead of calling its handler, so
            // key and mouse take the same path.
            auto* atalho = new QShortcut(QKeySequence(int(m) | tecla), this);
            connect(atalho, &QShortcut::activated, botao, &TBotaoPainel::click);
        }
    PreparaEdicao(this);
}

TFrm_DetalhesMrc1::~TFrm_DetalhesMrc1()
{
    // The global pointer is cleared only while it still points at this form; if another editor has
    // taken it over meanwhile, that one must stay reachable.
    if (Frm_DetalhesMrc1 == this)
        Frm_DetalhesMrc1 = nullptr;
    // The lookups' queries; the list's Qr_Produtos stays open.
    if (DmQuiroval) {
        TDmQuiroval& dm = *DmQuiroval;
        // These queries belong to the data module and outlive the form, so they are closed and not
        // deleted. A null entry is skipped.
        for (Query* q : {dm.Qr_Grupos, dm.Qr_SGrupos, dm.Qr_Unidade, dm.Qr_Fornec, dm.Qr_Linha, dm.Qr_Clasfisc, dm.Qr_Setor,
                         dm.Qr_PlanoDeContas, dm.Qr_Aliquota, dm.Qr_Cor, dm.Qr_Tamanho, dm.Qr_OpFiscal})
            if (q)
                q->close();
    }
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
}

// The one table of Ctrl keys and their buttons. The constructor makes shortcuts from it and
// eventFilter searches it for keys typed in an edit, so a new key is added here only. It needs the
// button bar to exist.
QList<std::pair<int, TBotaoPainel*>> TFrm_DetalhesMrc1::AtalhosMrc1() const
{
    return {{Qt::Key_F, BtnFicha}, {Qt::Key_E, BtnEmpresas}, {Qt::Key_M, BtnMovimentacao},
            {Qt::Key_C, BtnCotacao}, {Qt::Key_O, BtnComposicao}, {Qt::Key_V, BtnRelatorio}};
}

// Builds the product page on the layout MontaPaginaProduto returns. The location code goes in
// through the callback, at the place the shared builder runs it, while the fields after it follow
// in the order of the calls here. The fields must all be placed before g.fim().
void TFrm_DetalhesMrc1::MontaProduto()
{
    PaginaProduto pagina = MontaPaginaProduto({14, false, "Referência do fornecedor ", [this](TGradeTela& g, QWidget* p) {
        CriaCodigoPreco(g, p, {"Localização", Edt_CdSet, "Edt_CdSet", 3, false, BtnSetor, "BtnSetor", LblSetor, "LblSetor"});
    }});
    TGradeTela& g = pagina.grade;
    QWidget* p = pagina.dados;
    CriaCodigoPreco(g, p, {"Côr", Edt_Cor, "Edt_Cor", 5, false, BitBtn1, "BitBtn1", LblCor, "LblCor"});
    CriaCodigoPreco(g, p, {"Tamanho", Edt_Tamanho, "Edt_Tamanho", 3, false, BitBtn3, "BitBtn3", LblTamanho, "LblTamanho"});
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
    // The photo frame hangs beside the grid, in the page's own row. Carrega and BtnFotoClick later
    // pass the image label and the texts kept here to MostraFotoMrc.
    const QuadroFotoMrc foto = CriaQuadroFotoMrc(TsProduto);
    ImgFoto = foto.ImgFoto;
    AvisoSemFoto = foto.AvisoSemFoto;
    pagina.linha->addWidget(foto.quadro, 0, Qt::AlignTop);
    valores_ << Edt_CdFrn << Edt_indice;
    formatados_ << std::pair{Edt_indice, 2};

    connect(BtnFoto, &QPushButton::clicked, this, &TFrm_DetalhesMrc1::BtnFotoClick);
    BtnFoto->setToolTip(QStringLiteral("Clique aqui para escolher o lugar da foto"));
    // The reduced code takes digits only.
    AceitaSoNumeros(Edt_Reduzido);
}

// The price page is shared; this form adds its own fields through two callbacks, brand and model
// in the first, the cost group and the validity date in the second. Both write members through
// this, so those edits exist only once MontaPaginaPrecos has run them.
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
    // Edt_PlanoDeContas must exist by now, because the label takes the same parent. The label is
    // created hidden and shown nowhere in this code.
    LblPlanoDeContas = new QLabel(QStringLiteral("Plano de contas"), Edt_PlanoDeContas->parentWidget());
    LblPlanoDeContas->hide();
}

// Builds the tax page, which the constructor then disables as a whole. Its edits are still real
// members that Carrega fills, so removing one here breaks the loading as well.
void TFrm_DetalhesMrc1::MontaImpostos()
{
    TsImpostos = CriaPaginaProduto(PageControle, "TsImpostos", QStringLiteral("  ICMS  / IPI  "));
    QWidget* p = TsImpostos;
    TGradeTela g(p, 2);
    // Creates an edit, stores it in the member passed by reference and gives it a labelled place
    // in the grid. With valor true the edit also joins valores_, as the percentages and amounts
    // do; codes such as C.F.O.P. and NCM stay out.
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

// Builds two pages, each with a grid of its own: the path of the data-sheet file, and a simplified
// view that repeats values of the other pages. Carrega copies those values in once, so typing on
// another page later does not change the simplified one.
void TFrm_DetalhesMrc1::MontaPaginasArquivo()
{
    TabFicha = CriaPaginaProduto(PageControle, "TabFicha", QString::fromUtf8("Ficha técnica do arquivo"));
    {
        TGradeTela g(TabFicha, 1);
        Edt_CaminhoFicha = CriaEditPreco(TabFicha, "Edt_CaminhoFicha", 100);
        g.campo(QStringLiteral("Caminho e arquivo da ficha"), Edt_CaminhoFicha);
        auto* ajustar = CriaBotaoTela(TabFicha, "BtnAjustar", QStringLiteral("Ajustar"));
        g.sozinho(ajustar);
        // Without the hidden branches the button is never created here, which is what the
        // constructor tests before it enables the page.
        if (MostraRamosOcultos()) {
            BtnExibirFicha = CriaBotaoTela(TabFicha, "BtnExibirFicha", QStringLiteral("Exibir documento"));
            g.sozinho(BtnExibirFicha);
        }
        g.fim();
    }
    tsTabSimples = CriaPaginaProduto(PageControle, "tsTabSimples", QStringLiteral("Tela simplificada"));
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
    // Qt sends a show event each time the window appears again, for instance after being
    // minimised; the flag keeps a later one from reloading the form over a price already typed.
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    protegido([this] { FormShow(); });
    // Set only after the loading, because eventFilter ignores focus changes until then. Set
    // earlier, the focus moves of the loading would colour edits and start code checks on a
    // half-filled form.
    mostrado_ = true;
}

// Prepares what Carrega relies on: the observations window must exist before its text is set, and
// the shared product query must be open on the product to edit.
void TFrm_DetalhesMrc1::FormShow()
{
    if (!Frm_fichaMrc)
        Frm_fichaMrc = new TFrm_fichaMrc;
    Query& produtos = *DmQuiroval->Qr_Produtos;
    // The list's SQL is kept as it stood at the opening, so that the save can reopen the list with
    // the same text.
    sqlProdutosOriginal_ = produtos.sql().join(QLatin1Char('\n'));
    PageControle->setCurrentWidget(TsOutros);
    setGeometry(105, 113, width(), 618);
    Frm_principal->ContextoProduto.clear();
    // The group is hidden and left without a choice; -1 means that no item is selected.
    RgMateriaPrima.caixa->hide();
    RgMateriaPrima.DefineItemIndex(-1);
    Carrega();
}

// Fills every page from the current row of Qr_Produtos and from the product's tax, stock and photo
// rows. The order matters: the shared columns come before the simplified page that copies them,
// the codes before their descriptions, and the focus last.
void TFrm_DetalhesMrc1::Carrega()
{
    Query& m = *DmQuiroval->Qr_Produtos;
    const auto texto = [&](const char* c) { return m.fieldByName(QString::fromLatin1(c)).asString(); };
    const auto campo = [&](const char* c) -> const Field& { return m.fieldByName(QString::fromLatin1(c)); };
    // The key for the rest of the form's life: the queries below, the report and the update of the
    // save all use it, not the text of Edt_codigo.
    codigo_ = texto("CDMRC");

    // The tax row: "0" and "0,00" without one.
    Query& imposto = *DmQuiroval->IbqAux;
    // IbqAux is shared and the save uses it too, so it is closed before its SQL is replaced and
    // closed again once the row has been read.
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
        const Field& icms = imposto.fieldByName(QStringLiteral("ICMS"));
        // A null rate leaves the edit empty, while a stored 0 is formatted as a rate, so the two
        // can be told apart on the screen.
        Edt_Icms->setText(icms.isNull() ? QString() : br::taxa(icms.asFloat()));
        Edt_IcmsVenda->setText(t("ICMSVENDA"));
        Edt_IcmsSubstituicao->setText(t("ICMSSUBSTITUICAO"));
        MostraImpostoPreco(imposto);
        // Colour and size come from the tax row, not from the product; without a tax row this
        // method sets neither edit in the branch above.
        Edt_Cor->setText(t("CDCOR"));
        Edt_Tamanho->setText(t("CDTAM"));
        // The C.F.O.P. is the product's own column, read through texto and not through t, yet it
        // is shown only when a tax row exists.
        Edt_CfOp->setText(texto("CFOP"));
    }
    imposto.close();

    // The columns a reference has too, then the radio groups and the product's own columns.
    MostraColunasPreco(m);
    // Only "A" selects "Ativo"; any other status, an empty one included, shows as "Inativo".
    RgStatus.DefineItemIndex(texto("STATUS") == QLatin1String("A") ? 0 : 1);
    PrecoMrc1SimNao(RgBalanca, texto("BALANCA"));
    PrecoMrc1SimNao(RgKitCombo, texto("KITCOMBO"));
    Edt_codigo->setText(codigo_);
    Edt_Desc->setText(texto("DESCRMERC"));
    Edt_CdSet->setText(texto("CDSET"));
    Edt_Obs->setText(texto("OBS1"));
    Edt_Marca->setText(texto("MARCA"));
    Edt_Modelo->setText(texto("MODELO"));
    const QDate validade = campo("VALIDADE").asDate();
    // A product without a valid date gets an empty edit, which Dt_ValidadeExit accepts.
    Dt_Validade->setText(validade.isValid() ? br::date(validade) : QString());
    edt_CodigoS->setText(codigo_);
    edt_CodigoPai->setText(texto("CDMRCPAI"));
    edt_DescS->setText(texto("DESCRMERC"));
    edt_GrupoS->setText(texto("CDGRUPO"));
    edt_UnidadeS->setText(texto("CDUND"));
    edt_AliqS->setText(texto("CDALIQUOTA"));
    // These copies take the text already shown on the price page, so they must stay after
    // MostraColunasPreco.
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
    // Just the first row is read, with no sum over colours. If the store has 7 under an empty
    // colour and 3 under colour 01, the edit shows 7; with the coloured row alone it shows 3, and
    // without any row it stays empty.
    edt_qtdatual->setText(estoque.eof() ? QString() : estoque.field(0).asString());
    estoque.close();
    Query& fotos = *DmQuiroval->IBQuery1;
    fotos.close();
    fotos.setSql(QStringLiteral("Select * from FotosProdutos WHERE CDMRC=:CDMRC"));
    fotos.setParam(QStringLiteral("CDMRC"), codigo_);
    fotos.open();
    // Both paths come from the same row; a product without one gets two empty edits, and the empty
    // photo path makes MostraFotoMrc show its texts about the missing photo.
    Edt_CaminhoFoto->setText(fotos.eof() ? QString() : fotos.fieldByName(QStringLiteral("CAMINHOFOTO")).asString());
    Edt_CaminhoFicha->setText(fotos.eof() ? QString() : fotos.fieldByName(QStringLiteral("CAMINHOFICHA")).asString());
    fotos.close();

    setWindowTitle(QString::fromUtf8("Alteração do produto  ") + codigo_ + QStringLiteral("  ") + Edt_Desc->text());
    const QDate ultima = campo("DATULTVND").asDate();
    LblUltVnd->setText(ultima.isValid() ? br::date(ultima) : QString());
    edt_PercentualS->setText(Edt_Percentual->text());
    PreencheDescricoes();
    // The result is not used: a code that is refused does not stop the loading, and the steps
    // below still run.
    DescricoesF2();
    Frm_principal->DestacaPainel(PnlBotoes);
    MostraFotoMrc(ImgFoto, AvisoSemFoto, Edt_CaminhoFoto->text());
    // Comes last because a refused code may have moved the focus; the form opens on the first sale
    // price, the value the save writes.
    Edt_Preco[0]->setFocus();
}

// The product tab's labels, filled silently at loading: their checks tell a missing code later.
void TFrm_DetalhesMrc1::PreencheDescricoes()
{
    Database& db = DmQuiroval->DbQuiroval;
    MostraDescricoes(CodigosPrecos(), db);
    // The rate is handled apart because its label shows a formatted percentage and not a
    // description. An empty code leaves the label as it was, and a code missing from ALIQUOTA
    // clears it without a message.
    if (!Edt_Aliq->text().trimmed().isEmpty()) {
        const QString taxa = BuscaCampo(QStringLiteral("PERCENTUAL"), QStringLiteral("CODIGO"), QStringLiteral("ALIQUOTA"), db,
                                        Edt_Aliq->text());
        // The percentage is read as a Brazilian number first and as a plain one if that fails,
        // then shown with two decimals, so a stored 18 gets two decimal places and a percent sign.
        LblAliq->setText(taxa.isEmpty() ? QString() : br::number(br::leNumero(taxa).value_or(taxa.toDouble()), 2) + QStringLiteral(" %"));
    }
}

// ------------------------------------------------------------------ code checks

bool TFrm_DetalhesMrc1::DescricoesF2()
{
    // A refusal moves the focus: the exit of the edit it leaves must not check again meanwhile.
    const QScopedValueRollback<bool> guarda(conferindo_, true);
    // The guard puts the former value of conferindo_ back on leaving, also after an exception, so
    // a check started inside another one does not lift the outer guard.
    return ConfereCodigosPrecos();
}

// The colour and size checks of this form, each tying a kind of code to the edit that holds it and
// the label that shows its description. The list puts colour before size.
QList<CodigoConferido> TFrm_DetalhesMrc1::CodigosAposSubGrupo() const
{
    return {ConferenciaProduto(CodigoProduto::Cor, Edt_Cor, LblCor), ConferenciaProduto(CodigoProduto::Tamanho, Edt_Tamanho, LblTamanho)};
}

QList<CodigoConferido> TFrm_DetalhesMrc1::CodigosAposFornecedor() const
{
    return {ConferenciaProduto(CodigoProduto::Setor, Edt_CdSet, LblSetor)};
}

// Here the focus goes to the price before the check, so that a refusal can still move it to the
// wrong code. In the reverse order the price would take the focus away from that edit.
void TFrm_DetalhesMrc1::TsOutrosShow()
{
    Edt_Preco[0]->setFocus();
    DescricoesF2();
}

// ------------------------------------------------------------------ amounts and keys

bool TFrm_DetalhesMrc1::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Until the first loading has finished, focus changes are ignored; the key handling further
    // down works regardless of it.
    if (edit && mostrado_) {
        if (event->type() == QEvent::FocusIn) {
            PintaCaixa(edit, QStringLiteral("E"));
        } else if (event->type() == QEvent::FocusOut && SaidaDoUsuario(event)) {
            if (edit == Dt_Validade)
                Dt_ValidadeExit();
            // Read before anything is painted, because an edit that counts as formatted goes
            // through SaiDoValor below instead of taking the normal colour directly.
            const bool formatado = Formatado(edit);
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
                // Starts as false, so a check that does not finish counts as a refusal. Leaving
                // Edt_Linha with an unknown code keeps the focus colour, and with a good code it
                // turns normal after the check. Edt_Grupo, unless it is a formatted edit, has
                // already turned normal before the check starts.
                bool passou = false;
                protegido([&] { passou = DescricoesF2(); });
                if (corAoPassar && passou)
                    PintaCaixa(edit, QStringLiteral("S"));
            } else if (corAoPassar) {
                // Reached when no check runs, because one is already under way or the edit is not
                // on the product page. Nothing can be refused then, so the colour held back above
                // is applied now.
                PintaCaixa(edit, QStringLiteral("S"));
            }
        }
    }
    // The controls of the display-only pages answer no key, the form's own included.
    if (const auto* controle = qobject_cast<QWidget*>(watched); controle && !controle->isEnabled()
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress))
        return true;
    // Qt offers a key as ShortcutOverride before it looks for shortcuts. Accepting it there keeps
    // the QShortcut from firing and brings the key back as KeyPress, where the button is clicked,
    // so one press gives one click. Clicking in both events would run the action twice. In a
    // filtered edit, Ctrl+C thus opens the quotation instead of copying.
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
    // Comes after the Ctrl keys, so those win over whatever TeclaPrecos does with the same key.
    // The two callbacks let it move the focus forwards or backwards in this form.
    if (TeclaPrecos(this, watched, event, {[this] { focusNextChild(); }, [this] { focusPreviousChild(); }}))
        return true;
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ lookups and buttons

QList<BuscaPreco> TFrm_DetalhesMrc1::BuscasPrecos() const
{
    // The queries named in the rows belong to the data module; the destructor closes them when the
    // form goes, so a lookup added here with another query needs that query in the destructor's
    // list too.
    const TDmQuiroval& dm = *DmQuiroval;
    using R = BuscaPreco::Rotulo;
    // One row for each lookup button, filled by position: button, code edit, description label and
    // query, then the SQL, the columns and the texts of the window. A value left out or swapped
    // shifts the ones after it. The function in a row creates the form that includes a new record
    // and sets its global pointer; the rate row passes an empty one and so offers no such form.
    return {
        {BtnGrupo, Edt_Grupo, LblDescGrupo, dm.Qr_Grupos, "select * from grupo ", "Grupo", "", " order by CdGrupo",
         {{"cdgrupo", "Código"}, {"DescrGrupo", "Descrição", 830}}, "cdgrupo", "DescrGrupo", "Grupos", "Pesquisa em grupos", "Grupos",
         [] { return Frm_DetalhesGrp = new TFrm_DetalhesGrp; }, "Inclusão de grupos", R::Mostra, "grupo"},
        {BtnSetor, Edt_CdSet, LblSetor, dm.Qr_Setor, "select * from Setor ", "Setor", "", "",
         {{"cdSet", "Código"}, {"descrSetor", "Rua", 250}, {"estante", "Estante", 250}, {"prateleira", "Prateleira", 320}},
         "cdSet", "DescrSetor", "Localizacao do produto", "Pesquisa em localização", "LocalizacaoProduto",
         [] { return Frm_DetalhesSet = new TFrm_DetalhesSet; }, "Inclusão de localização"},
        {BtnSGrupo, Edt_SGrupo, LblDescSubGrupo, dm.Qr_SGrupos, "select * from Subgrupo ", "SubGrupo", "", " order by CdSGrupo",
         {{"cdSgrupo", "Código"}, {"DescrsGrupo", "Descrição", 830}}, "cdsgrupo", "DescrsGrupo", "Sub Grupos",
         "Pesquisa em subGrupos", "SubGrupos", [] { return Frm_DetalhesSgr = new TFrm_DetalhesSgr; }, "Inclusão de SubGrupos"},
        {BtnUnidade, Edt_Unidade, LblDescUnd, dm.Qr_Unidade, "select * from unidade ", "unidade", "", "",
         {{"CdUnd", "Código"}, {"DescrUnd", "Descrição", 820}}, "CdUnd", "DescrUnd", "Unidade de medida", "Pesquisa em unidades",
         "Unidades", [] { return Frm_DetalhesUnd = new TFrm_DetalhesUnd; }, "Inclusão de unidades"},
        BuscaFornecedor(),
        {BtnLinha, Edt_Linha, LblLinha, dm.Qr_Linha, "select * from Linha ", "Linha", "", "",
         {{"cdLinha", "Código"}, {"descrLinha", "Coleção", 820}}, "cdLinha", "DescrLinha", "Coleção do produto",
         "Pesquisa em coleção", "", [] { return Frm_DetalhesLinha = new TFrm_DetalhesLinha; }, "Inclusão de coleção"},
        {BitBtn1, Edt_Cor, LblCor, dm.Qr_Cor, "select * from Cor ", "Cor", "", " order by Cdcor",
         {{"cdCor", "Código"}, {"DescrCor", "Descrição", 830}}, "cdCor", "DescrCor", "Cores", "Pesquisa em cores", "Cores",
         [] { return Frm_DetalhesCor1 = new TFrm_DetalhesCor1; }, "Inclusão de cores"},
        {BitBtn3, Edt_Tamanho, LblTamanho, dm.Qr_Tamanho, "select * from Tamanho ", "Tamanho", "", " order by CdTam",
         {{"cdTam", "Código"}, {"DescrTam", "Descrição", 830}}, "cdTam", "DescrTam", "Tamanho", "Pesquisa em tamanhos", "Tamanho",
         [] { return Frm_DetalhesTam = new TFrm_DetalhesTam; }, "Inclusão de tamanhos"},
        {BtnProduto, Edt_Aliq, LblAliq, dm.Qr_Aliquota, "select * from Aliquota ", "Aliquota", "", " order by codigo",
         {{"Codigo", "Codigo"}, {"Percentual", "Alíquota Icms <PDV Fiscal>", 820}}, "Codigo", "Percentual", "ALIQUOTAS",
         "Pesquisa em alíquotas", "", {}, ""},
};
}

// ------------------------------------------------------------------ the technical sheet

QList<LinhaFichaComposicao> FichaComposicaoProduto(Transaction& transacao, const QString& produto)
{
    // The result is one flat list in the order of the explosion. A line names its parent by index
    // in this same list, so lines must never be removed or sorted afterwards.
    QList<LinhaFichaComposicao> linhas;
    // The line last seen on each level: the explosion goes depth first, so it is the parent of
    // the next line one level deeper.
    std::array<int, 5> ultimaDoNivel{-1, -1, -1, -1, -1};
    // A component missing from the products is left out with what it is made of: the sheet reads
    // the composition joined to the products.
    Query cadastrado(transacao.database(), transacao);
    // The SQL is set once and run again for each component, which is why the loop closes the query
    // before it sets the next parameter.
    cadastrado.setSql(QStringLiteral("select count(*) from MERCAD where CDMRC = :CDMRC"));
    // The level of the component last left out, 0 for none. With A on level 1, B missing on level
    // 2, C on level 3 and D on level 2, B sets it to 2, C is skipped as 3 is above 2, and D resets
    // it to 0 and is checked for itself.
    int omitidoAbaixoDe = 0;
    // The orders' explosion starts its levels at 2 (the product's own components).
    for (const OcorrenciaComposicao& o : ExplodeComposicao(transacao, produto, 1, -1, 5)) {
        LinhaFichaComposicao l;
        // Level 2 of the explosion becomes level 1 here. Anything outside 1 to 4 is dropped, which
        // matches the four report tables and keeps the index into ultimaDoNivel within its five
        // places, where place 0 stays unused.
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
        // For lines A (level 1), B (level 2), C (level 1) and D (level 2), with indexes 0 to 3, B
        // gets parent 0 and D gets parent 2. First-level lines get -1. Skipping what lies below an
        // omitted component keeps its children from being hung on an earlier line.
        l.pai = l.nivel > 1 ? ultimaDoNivel[size_t(l.nivel - 1)] : -1;
        l.codigo = o.componente;
        l.descricao = o.descricao;
        l.custo = o.custo;
        l.quantidade = o.quantidade;
        l.total = o.quantidade * o.custo;
        // Taken before the append, when the size of the list is still the index this line is about
        // to get.
        ultimaDoNivel[size_t(l.nivel)] = int(linhas.size());
        linhas.append(l);
    }
    return linhas;
}

// Builds the report once and keeps it with pointers to the labels that change. Nothing here
// depends on the product; BtnRelatorioClick sets the texts and the first level before each
// preview, and the band events fetch the rest during printing.
void TFrm_DetalhesMrc1::MontaRelatorio()
{
    QuickRep1 = std::make_unique<report::Report>();
    report::Report& r = *QuickRep1;
    r.documentTitle = QString::fromUtf8("Ficha Técnica/ Composição do Produto");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Landscape;
    const char* nomes[] = {"qr1", "qr2", "qr3", "Qr4"};
    // One table for each report level, owned by the form. LINHA holds the index of a line in
    // LinhasFicha, the link back to the full values, while the other columns are text because the
    // amounts are stored already formatted.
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
        // The description starts further right by the indent and loses the same width, so it ends
        // at 560 on every level: with an indent of 20 it starts at 160 and is 400 wide. The
        // amounts therefore stay in line under the headings.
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
        // When a line of the level above is reached, the table of this level is filled with that
        // line's components alone. nivel is captured by value because the function runs long after
        // this loop has ended.
        sub.openForMaster = [this, nivel](DataSet&) {
            EncheNivelFicha(nivel, TbNivel[size_t(nivel - 1)]->fieldByName(QStringLiteral("LINHA")).asInteger());
        };
        report::Band& b = sub.detail(16);
        b.name = QString::fromLatin1(bandas[nivel - 1]);
        colunas(b, 20 * nivel);
        // The next level hangs on this one and not on the main section, which gives the nesting of
        // first, second, third and fourth level.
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
    // The label is filled only here because the first-level lines have all been added by the time
    // the summary prints.
    s.beforePrint = [this](report::Band&, bool&) { QrLblTotalGeral->setText(br::number(TotalGeral, 4)); };
    // A second preview, or a print from the preview, starts again from 0.
    s.afterPrint = [this](report::Band&, bool) { TotalGeral = 0; };
}

void TFrm_DetalhesMrc1::EncheNivelFicha(int nivel, int pai)
{
    MemTable& t = *TbNivel[size_t(nivel)];
    // Created anew so that the lines of the previous parent do not stay in the table.
    t.close();
    t.createDataSet();
    for (int i = 0; i < LinhasFicha.size(); ++i) {
        const LinhaFichaComposicao& l = LinhasFicha[i];
        if (l.nivel != nivel + 1 || l.pai != pai)
            continue;
        t.append();
        // The index stored here is what the level below passes back as its parent.
        t.fieldByName(QStringLiteral("LINHA")) = i;
        t.fieldByName(QStringLiteral("CDMRC1")) = l.codigo;
        t.fieldByName(QStringLiteral("DESCRMERC")) = l.descricao;
        t.fieldByName(QStringLiteral("CUSTO")) = br::number(l.custo, 4);
        t.fieldByName(QStringLiteral("QTDE")) = br::number(l.quantidade, 6);
        t.fieldByName(QStringLiteral("TOTAL")) = br::number(l.total, 4);
        t.post();
    }
    // Appending leaves the table on its last row; the report has to start reading at the first.
    t.first();
}

void TFrm_DetalhesMrc1::BtnRelatorioClick()
{
    // The report is built on first use and reused; the lines are read again on each click, so a
    // composition changed meanwhile shows up.
    if (!QuickRep1)
        MontaRelatorio();
    LinhasFicha = FichaComposicaoProduto(DmQuiroval->DbQuiroval.defaultTransaction(), codigo_);
    if (LinhasFicha.isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // The first level has no master line to fill its table, so it is filled here; the deeper
    // levels fill theirs while printing.
    EncheNivelFicha(0, -1);
    // Also cleared here because the reset in the summary runs only when that band has been
    // printed.
    TotalGeral = 0;
    LblProduto->setText(codigo_.trimmed() + QStringLiteral(" - ") + Edt_Desc->text().trimmed());
    QrLblEmpresa->setText(Frm_principal->NomeEmpresa);
    // The memo is read from the current row of Qr_Produtos, not from the observations window, so
    // it relies on the query still standing on this product.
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
    // The edit gets the path cut to its maximum length, while the picture below is loaded from the
    // full path. This changes only the screen; Btn_SalvarClick does not write the path.
    Edt_CaminhoFoto->setText(arquivo.left(Edt_CaminhoFoto->maxLength()));
    MostraFotoMrc(ImgFoto, AvisoSemFoto, arquivo);
}

// The test counts digits, so an edit holding nothing but the separators of the mask passes as
// empty. A date that has digits but is not valid is told and cleared, and the focus is left where
// the user moved it.
void TFrm_DetalhesMrc1::Dt_ValidadeExit()
{
    const QString texto = Dt_Validade->text();
    if (!SoDigitos(texto).isEmpty() && !EhData(texto)) {
        AvisoUsuario(QStringLiteral("Data de validade incorreta."), QStringLiteral("OK"), QStringLiteral("I"));
        Dt_Validade->clear();
    }
}

// Opens the observations window that FormShow created and Carrega filled. The same window is shown
// each time, so only its title is set here.
void TFrm_DetalhesMrc1::BtnFichaClick()
{
    if (!Frm_fichaMrc)
        return;
    Frm_fichaMrc->setWindowTitle(QStringLiteral("PRODUTO: ") + Edt_Desc->text());
    ui::modal(Frm_fichaMrc);
}

// The data-sheet document named in the file page, shown by the desktop's program for its type.
void TFrm_DetalhesMrc1::ExibeFichaTecnica()
{
    // The viewer lives just for this call, and its window opens only if the document could be
    // loaded.
    TFrm_fichaTecnica ficha(this);
    if (ficha.CarregaDocumento(Edt_CaminhoFicha->text().trimmed()))
        ui::modal(&ficha);
}

void TFrm_DetalhesMrc1::BtnMovimentacaoClick()
{
    // EmpresasDoProduto holds a function set elsewhere; while it is empty the button does nothing.
    // The first argument chooses between the movements and the rows per store.
    if (EmpresasDoProduto())
        EmpresasDoProduto()(QStringLiteral("Movim"), {codigo_, Edt_Ref->text(), Edt_Desc->text(), Edt_Marca->text()},
                            QStringLiteral("PRODUTO: ") + Edt_Desc->text());
}

void TFrm_DetalhesMrc1::BtnEmpresasClick()
{
    if (!EmpresasDoProduto())
        return;
    // Stays 0 if the sum is not read. Unlike the stock edit filled by Carrega, this balance adds
    // up every store and colour of the product.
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
    // Saves the first sale price with the time and the user of the change; edits on the other
    // pages are not written. The text is checked before the database is touched, so a wrong number
    // changes nothing.
    const QString texto = Edt_Preco[0]->text().trimmed();
    const std::optional<double> lido = br::leNumero(texto);
    // leNumero decides whether the text is a number, and Decimal then takes the value from the
    // text itself, so the price does not pass through a binary double. "1.234,50" loses its
    // thousands point and is parsed as "1234,50"; an accepted empty text is parsed as 0.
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
        // The row is found by the code kept at loading, not by what the code edit shows.
        aux.setParam(QStringLiteral("OLD_CDMRC"), codigo_);
        aux.execSql();
        Query& produtos = *DmQuiroval->Qr_Produtos;
        // The list is closed before the commit and opened after it, so that it reads the stored
        // price again. It gets back the SQL kept by FormShow, in case the text was changed while
        // the form was open.
        produtos.close();
        produtos.setSql(sqlProdutosOriginal_);
        // A failed commit was told and rolled back: the form stays with the typed price.
        gravado = Frm_principal->GravaBanco();
        produtos.open();
        // Reopening puts the query on its first row; without this step the form and the list would
        // go on with another product.
        produtos.locate(QStringLiteral("CDMRC"), codigo_);
    });
    // The form closes only when GravaBanco reported success; gravado also stays false when a step
    // before the commit fails.
    if (gravado)
        accept();
}

// Every way out without saving comes through here. The list is opened again first if a save left
// it closed, since the locate after the question needs it open.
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
    // Calls the base class on purpose: this form's own reject() leads back here, so calling it
    // would ask the question again without end.
    QDialog::reject();
}

// Qt calls this for the Esc key and for closing the window, so both ask the same question as the
// button; a "no" leaves the form open.
void TFrm_DetalhesMrc1::reject()
{
    Btn_SairClick();
}
