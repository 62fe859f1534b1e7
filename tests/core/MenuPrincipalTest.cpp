// The main menu tree, the positions the rights use, the table of entries and the quick buttons.
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/MapaMenus.h"
#include "core/MenuPrincipal.h"
#include "platform/Caminhos.h"
#include "platform/Janela.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/Impressao.h"
#include "tests/support/UiScript.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QResizeEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every action of the tree with its depth (1 for the menu bar).
void percorre(const QList<QAction*>& acoes, int nivel, QAction* pai,
              const std::function<void(QAction*, int, QAction*)>& visita)
{
    for (QAction* a : acoes) {
        visita(a, nivel, pai);
        if (a->menu())
            percorre(a->menu()->actions(), nivel + 1, a, visita);
    }
}

class ArvoreMenuTest : public ::testing::Test {
protected:
    ArvoreMenuTest() { MontaArvoreMenu(&barra, [this](const QString& nome) { escolhidas << nome; }); }
    QMenuBar barra;
    QStringList escolhidas;
};

TEST_F(ArvoreMenuTest, CaptionsAndVisibilityAtTheirPositions)
{
    struct Caso { int p, m, s; const char* titulo; bool visivel; };
    const Caso casos[] = {
        {1, -1, -1, "&Sistema", true},
        {1, 0, -1, "Configurar", true},
        {1, 0, 2, "Parametros PDV Fiscal", true},
        {1, 2, -1, "Sair", true},
        {2, -1, -1, "&Cadastros", true},
        {2, 2, -1, "&Clientes ", true},
        {2, 9, 1, "Validade dos lotes", true},
        {2, 15, -1, "&Usuários", true},
        {3, 1, 2, "Código fiscal de operação  (CFOP)", true},
        {3, 3, 6, "Perce&ntuais ", true},
        {3, 3, 15, "Impressoras Fiscais (PAF-ECF)", true},
        {4, 2, 1, "Transferência entre empresas", true},
        {4, 4, 0, "&Posição de estoque por período", true},
        {4, 4, 25, "Estoque disponível para compras", true},
        {5, 2, -1, "&Recebimento de notas fiscais ", true},
        {5, 3, 1, "Nota fiscal", true},
        {5, 4, 4, "Produtos em pedidos de compra", true},
        {6, 2, -1, "Ordem de montagem ", false},
        {6, 3, -1, "Consignação", false},
        {6, 4, 1, "Devolução de várias notas", true},
        {6, 5, -1, "&Espelho venda", true},
        // The notes on continuous forms: hidden but by the setting.
        {6, 6, -1, "Emissâo  / cancelamento (Nota fiscal formulário contínuo)", false},
        {6, 9, 15, "Produtos vendidos com valor diferente do  cadastro", true},
        {6, 9, 28, "Faturamento por representantes <Clientes> / Orçamentos", true},
        {7, 2, -1, "Controle de cheques", false},
        {7, 5, 0, "Cadastro de lançamentos", true},
        {7, 6, 11, "Totais por plano de contas Anual", true},
        {8, -1, -1, "&Relatórios Fiscais", false},
        {8, 2, -1, "EFD (Escrituração Fiscal Digital)", true},
        {9, 4, -1, "Limpeza dos boletos de transfêrencia", true},
        {9, 13, -1, "Cópia do estoque.fdb  (Back Up do banco de dados)", true},
        {9, 27, 4, "Referência do fornecedor nas compras", true},
        {9, 30, -1, "Fechamento de turno", true},
        {10, -1, -1, "&Vendas de terceiros", false},
        {10, 1, -1, "Relatório", true},
        {11, -1, -1, "Manual", false},
        {12, -1, -1, "Sobre", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.p << "," << c.m << "," << c.s);
        QAction* a = AcaoNaPosicao(&barra, c.p, c.m, c.s);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(a->isVisible(), c.visivel);
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
    // The separator counts: it is what puts "Sair" at 1,2,-1.
    QAction* separador = AcaoNaPosicao(&barra, 1, 1, -1);
    ASSERT_NE(separador, nullptr);
    EXPECT_TRUE(separador->isSeparator());
}

TEST_F(ArvoreMenuTest, EveryLevelHoldsAllItsEntries)
{
    // A missing or extra entry would move every stored right after it (new entries go last).
    struct Caso { int p, m, s; qsizetype entradas; };
    const Caso casos[] = {
        {1, -1, -1, 3}, {1, 0, -1, 3}, {2, -1, -1, 16}, {2, 9, -1, 2}, {3, -1, -1, 4}, {3, 0, -1, 10},
        {3, 1, -1, 4}, {3, 2, -1, 3}, {3, 3, -1, 16}, {4, -1, -1, 6}, {4, 4, -1, 26}, {4, 4, 0, 4},
        {5, -1, -1, 5}, {5, 4, -1, 5}, {5, 4, 2, 3}, {6, -1, -1, 11}, {6, 9, -1, 33}, {6, 9, 0, 4},
        {6, 9, 22, 3}, {7, -1, -1, 7}, {7, 6, -1, 13}, {8, -1, -1, 3}, {9, -1, -1, 31}, {9, 27, -1, 5},
        {10, -1, -1, 2},
    };
    EXPECT_EQ(barra.actions().size(), 12);
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.p << "," << c.m << "," << c.s);
        QAction* a = AcaoNaPosicao(&barra, c.p, c.m, c.s);
        ASSERT_TRUE(a && a->menu());
        EXPECT_EQ(a->menu()->actions().size(), c.entradas);
    }
    for (const int topo : {11, 12})
        EXPECT_EQ(AcaoNaPosicao(&barra, topo, -1, -1)->menu(), nullptr);
}

TEST_F(ArvoreMenuTest, PositionsThatDoNotExistGiveNothing)
{
    struct Caso { int p, m, s; };
    const Caso casos[] = {
        {0, -1, -1}, {13, -1, -1}, {-1, -1, -1}, {1, 3, -1}, {1, 2, 0}, {1, 1, 0}, {2, 16, -1},
        {2, -1, 0}, {4, 4, 26}, {11, 0, -1}, {12, 0, -1}, {3, -2, -1}, {3, 0, -2},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AcaoNaPosicao(&barra, c.p, c.m, c.s), nullptr) << c.p << "," << c.m << "," << c.s;
}

TEST_F(ArvoreMenuTest, EveryNamedEntryMapsToItsPlaceAndTheFourthLevelToItsParent)
{
    struct Caso { const char* nome; PosicaoMenu posicao; };
    const Caso casos[] = {
        {"Sair", {1, 2, -1}},
        {"EspelhoVenda", {6, 5, -1}},
        {"Produtos", {2, 9, 0}},
        {"RelPosicaoSaldoAtual", {4, 4, 0}},
        {"RelControladosSaidas", {5, 4, 2}},
        {"RelFaturamentoOrcamentos", {6, 9, 28}},
        {"RelContasPagarTxtEmpresa", {7, 6, 8}},
        {"Sobre", {12, -1, -1}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PosicaoEntradaMenu(QString::fromLatin1(c.nome)), c.posicao) << c.nome;
    EXPECT_FALSE(PosicaoEntradaMenu(QString::fromLatin1(NomePesquisaProduto)));
    EXPECT_FALSE(PosicaoEntradaMenu(QStringLiteral("NaoExiste")));

    // Names are the keys of the table: each one must lead back to its own action.
    int quartoNivel = 0;
    percorre(barra.actions(), 1, nullptr, [&](QAction* a, int nivel, QAction* pai) {
        SCOPED_TRACE(a->objectName().toStdString());
        ASSERT_FALSE(a->objectName().isEmpty());
        const auto p = PosicaoEntradaMenu(a->objectName());
        ASSERT_TRUE(p);
        QAction* noLugar = AcaoNaPosicao(&barra, p->principal, p->menu, p->submenu);
        EXPECT_EQ(noLugar, nivel == 4 ? pai : a);
        quartoNivel += nivel == 4;
        EXPECT_LE(nivel, 4);
    });
    EXPECT_EQ(quartoNivel, 4 + 3 + 4 + 3 + 2 + 3 + 3 + 2 + 2);
}

TEST_F(ArvoreMenuTest, AnEntryIsEnabledExactlyWhileItsWindowIsRegistered)
{
    QAction* clientes = AcaoNaPosicao(&barra, 2, 2, -1);
    EXPECT_FALSE(clientes->isEnabled());
    EXPECT_TRUE(AcaoNaPosicao(&barra, 2, -1, -1)->isEnabled());   // menus open to show what they hold
    EXPECT_TRUE(AcaoNaPosicao(&barra, 1, 2, -1)->isEnabled());    // the exit needs no window
    EXPECT_TRUE(AcaoNaPosicao(&barra, 5, 3, 1)->isEnabled());     // an entry with no action

    ASSERT_TRUE(RegistraEntradaMenu(QStringLiteral("Clientes"), [](TFrm_principal&) {}));
    EXPECT_TRUE(clientes->isEnabled());
    clientes->trigger();
    EXPECT_EQ(escolhidas, QStringList{QStringLiteral("Clientes")});

    // A registration made before the tree is built counts as well.
    QMenuBar outra;
    MontaArvoreMenu(&outra, {});
    EXPECT_TRUE(AcaoNaPosicao(&outra, 2, 2, -1)->isEnabled());

    RemoveEntradaMenu(QStringLiteral("Clientes"));
    EXPECT_FALSE(clientes->isEnabled());
    EXPECT_FALSE(AcaoNaPosicao(&outra, 2, 2, -1)->isEnabled());
    EXPECT_FALSE(RegistraEntradaMenu(QStringLiteral("Clientes1"), [](TFrm_principal&) {}));
    EXPECT_FALSE(RegistraEntradaMenu(QStringLiteral("Clientes"), {}));
    for (const char* semJanela : {"Configurar", "N1", "Sair", "DevolucaoComprasNota"})
        EXPECT_FALSE(RegistraEntradaMenu(QString::fromLatin1(semJanela), [](TFrm_principal&) {})) << semJanela;
    EXPECT_FALSE(EntradaMenuRegistrada(QStringLiteral("Clientes")));
}

TEST_F(ArvoreMenuTest, TheMapOfTheMenusMarksHiddenEntriesAndWindowsNotBuilt)
{
    const QStringList antes = MapaMenus().split(QLatin1Char('\n'));
    EXPECT_EQ(antes.first(), QStringLiteral("- **Sistema**"));
    EXPECT_TRUE(antes.contains(QStringLiteral("  - Clientes (ainda não disponível)")));
    EXPECT_TRUE(antes.contains(QStringLiteral("  - Sair")));   // the exit needs no window
    EXPECT_TRUE(std::any_of(antes.begin(), antes.end(), [](const QString& l) {
        return l.contains(QStringLiteral("Pedidos de vendas \\<Totais\\>"));
    }));   // a caption is text, not Markdown
    // Separators are left out; what a hidden submenu holds is hidden with it.
    EXPECT_FALSE(antes.contains(QStringLiteral("  - -")));
    const int devolucao = int(antes.indexOf(QStringLiteral("  - Devolução de consignação (oculto)")));
    ASSERT_GE(devolucao, 0);
    EXPECT_TRUE(antes.value(devolucao + 1).startsWith(QStringLiteral("    - Devolução de uma nota (oculto")))
        << antes.value(devolucao + 1).toStdString();
    // The hidden entries stand last in their menu, as the screen shows them; the next menu is not hidden.
    EXPECT_TRUE(antes.value(devolucao + 3).startsWith(QStringLiteral("  - Emissâo / cancelamento"))) << antes.value(devolucao + 3).toStdString();
    EXPECT_EQ(antes.value(devolucao + 4), QStringLiteral("- **Financeiro**"));

    ASSERT_TRUE(RegistraEntradaMenu(QStringLiteral("Clientes"), [](TFrm_principal&) {}));
    EXPECT_TRUE(MapaMenus().split(QLatin1Char('\n')).contains(QStringLiteral("  - Clientes")));
    RemoveEntradaMenu(QStringLiteral("Clientes"));
}

// The installation's setting that shows the hidden branches, as its connection file spells it.
struct ValorOcultos {
    const char* conteudo;   // conexao.ini; null for no file at all
    bool mostra;
};

class ConfiguracaoOcultosTest : public ::testing::TestWithParam<ValorOcultos> {
protected:
    ~ConfiguracaoOcultosTest() override { caminhos::defineRaiz(QString()); }
    QTemporaryDir raiz;
};

TEST_P(ConfiguracaoOcultosTest, ReadsTheMenuSectionOfTheConnectionFile)
{
    if (GetParam().conteudo) {
        ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("C/tolvar")));
        QFile f(raiz.filePath(QStringLiteral("C/tolvar/conexao.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().conteudo);
    }
    caminhos::defineRaiz(raiz.path());
    EXPECT_EQ(MostraRamosOcultos(), GetParam().mostra);
}

INSTANTIATE_TEST_SUITE_P(Valores, ConfiguracaoOcultosTest,
                         ::testing::Values(ValorOcultos{nullptr, false}, ValorOcultos{"[banco]\nusuario=X\n", false},
                                           ValorOcultos{"[menu]\nmostrar_ocultos=sim\n", true},
                                           ValorOcultos{"[menu]\nmostrar_ocultos= SIM \n", true},
                                           ValorOcultos{"[menu]\nmostrar_ocultos=1\n", true},
                                           ValorOcultos{"[menu]\nmostrar_ocultos=nao\n", false},
                                           ValorOcultos{"[menu]\nmostrar_ocultos=\n", false},
                                           ValorOcultos{"[banco]\nmostrar_ocultos=sim\n", false}));

TEST(ArvoreMenuOcultos, TheSettingShowsEveryHiddenBranchButTheManual)
{
    QMenuBar barra;
    MontaArvoreMenu(&barra, {}, true);
    struct Caso { int p, m, s; bool visivel; };
    const Caso casos[] = {
        {6, 2, -1, true}, {6, 3, -1, true}, {6, 4, -1, true}, {7, 2, -1, true},
        {8, -1, -1, true}, {10, -1, -1, true}, {11, -1, -1, false}, {6, 5, -1, true}, {6, 6, -1, true},
    };
    for (const Caso& c : casos) {
        QAction* a = AcaoNaPosicao(&barra, c.p, c.m, c.s);
        ASSERT_NE(a, nullptr) << c.p << "," << c.m;
        EXPECT_EQ(a->isVisible(), c.visivel) << c.p << "," << c.m;
    }
    // The map says which entries the setting brought back, and what stays hidden.
    const QStringList mapa = MapaMenus(true).split(QLatin1Char('\n'));
    EXPECT_TRUE(mapa.contains(QStringLiteral("- **Relatórios Fiscais** (mostrado por `mostrar_ocultos`)")));
    EXPECT_TRUE(std::any_of(mapa.begin(), mapa.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("  - EFD (Escrituração Fiscal Digital) (mostrado por `mostrar_ocultos`"));
    }));
    EXPECT_TRUE(std::any_of(mapa.begin(), mapa.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("  - Controle de cheques (mostrado por `mostrar_ocultos`"));
    }));
    EXPECT_TRUE(std::any_of(mapa.begin(), mapa.end(), [](const QString& l) { return l.startsWith(QStringLiteral("- **Manual** (oculto")); }));
    EXPECT_FALSE(MapaMenus(false).contains(QStringLiteral("mostrar_ocultos")));
}

TEST(ArvoreMenuOcultos, ABranchTheSettingBringsBackComesAfterEveryEntryTheClerkKnows)
{
    // What a menu shows on screen, in order, by the clerk's captions.
    const auto naTela = [](const QList<QAction*>& acoes) {
        QStringList r;
        for (QAction* a : acoes)
            if (a->isVisible() && !a->isSeparator())
                r << a->text().remove(QLatin1Char('&')).trimmed();
        return r;
    };
    QMenuBar sem, com;
    MontaArvoreMenu(&sem, {}, false);
    MontaArvoreMenu(&com, {}, true);
    struct Caso { int p, m; };
    for (const Caso c : {Caso{-1, -1}, Caso{6, -1}, Caso{7, -1}}) {
        SCOPED_TRACE(testing::Message() << c.p);
        const QStringList antes = c.p < 0 ? naTela(sem.actions()) : naTela(AcaoNaPosicao(&sem, c.p, -1, -1)->menu()->actions());
        const QStringList depois = c.p < 0 ? naTela(com.actions()) : naTela(AcaoNaPosicao(&com, c.p, -1, -1)->menu()->actions());
        ASSERT_GT(depois.size(), antes.size());
        EXPECT_EQ(depois.mid(0, antes.size()), antes);
    }
    // The branches themselves, last and in the tree's order; their rights keep the tree's places.
    EXPECT_EQ(naTela(com.actions()).mid(naTela(sem.actions()).size()),
              (QStringList{QStringLiteral("Relatórios Fiscais"), QStringLiteral("Vendas de terceiros")}));
    EXPECT_EQ(naTela(AcaoNaPosicao(&com, 6, -1, -1)->menu()->actions()).mid(naTela(AcaoNaPosicao(&sem, 6, -1, -1)->menu()->actions()).size()),
              (QStringList{QStringLiteral("Ordem de montagem"), QStringLiteral("Consignação"), QStringLiteral("Devolução de consignação"),
                           QStringLiteral("Emissâo  / cancelamento (Nota fiscal formulário contínuo)")}));
    EXPECT_EQ(AcaoNaPosicao(&com, 6, 3, -1)->text(), QStringLiteral("Consignação"));
    EXPECT_EQ(AcaoNaPosicao(&com, 8, 2, -1)->text(), QStringLiteral("EFD (Escrituração Fiscal Digital)"));
    EXPECT_EQ(AcaoNaPosicao(&com, 12, -1, -1)->text(), QStringLiteral("Sobre"));
}

// ------------------------------------------------------------------ on the main window

class MenuJanelaTest : public ::testing::Test {
protected:
    MenuJanelaTest()
    {
        caminhos::defineRaiz(raiz.path());   // no settings file; the module waits for the test database
        dm = std::make_unique<TDmQuiroval>(TDmQuiroval::SemConexao{});
        caminhos::defineRaiz(QString());
        tdb.pointAt(dm->DbQuiroval);
        dm->DbQuiroval.open();
        dm->UsuarioLogado = QStringLiteral("JOAO");
        principal = std::make_unique<TFrm_principal>();
        for (const char* nome : {"Clientes", "PedidosClientes", "EspelhoVenda", "Parametros", "Empresas"})
            RegistraEntradaMenu(QString::fromLatin1(nome), [this, nome](TFrm_principal& p) {
                EXPECT_EQ(&p, principal.get());
                abertas << QString::fromLatin1(nome);
            });
        script.clearMessages();   // the module's report of the missing settings file
    }
    ~MenuJanelaTest() override
    {
        for (const char* nome : {"Clientes", "PedidosClientes", "EspelhoVenda", "Parametros", "Empresas",
                                 NomeAvisoFechamento})
            RemoveEntradaMenu(QString::fromLatin1(nome));
        principal.reset();
    }
    void escolheEmpresa() { principal->ComboEmpresa->addItem(QStringLiteral("001   -  Loja Centro")); }

    QTemporaryDir raiz;
    UiScript script;
    TestDatabase tdb;
    std::unique_ptr<TDmQuiroval> dm;
    std::unique_ptr<TFrm_principal> principal;
    QStringList abertas;
};

TEST_F(MenuJanelaTest, QuickButtonsSitOnTheDesktopAndFollowTheirEntries)
{
    struct Caso { QPushButton* TFrm_principal::*botao; const char* titulo; int left, top, width; bool habilitado; };
    const Caso casos[] = {
        {&TFrm_principal::BtnSair, "Sa&ir", 16, 72, 81, true},
        {&TFrm_principal::BtnEmpresas, "Emp&resas", 16, 111, 81, true},
        {&TFrm_principal::BtnClientes, "C&lientes", 16, 150, 81, true},
        {&TFrm_principal::BtnFornecedores, "F&ornecedores", 16, 189, 81, false},
        {&TFrm_principal::BtnContasareceber, "C.Rece&ber", 16, 228, 81, false},
        {&TFrm_principal::BtnContasapagar, "C.Pa&gar", 16, 267, 81, false},
        {&TFrm_principal::BtnRecNota, "Compras", 16, 304, 81, false},
        {&TFrm_principal::BtnPedidoCompra, "Ped.Compras", 16, 343, 81, false},
        {&TFrm_principal::BtnContacorrente, "Cta.Corrente", 16, 383, 81, false},
        {&TFrm_principal::BtnProdutos, "&Produtos", 382, 24, 75, false},
        {&TFrm_principal::BtnOrcamento, "Orç&amento", 464, 24, 80, false},
        {&TFrm_principal::BtnPedidoCliente, "Pedido Clie&nte", 550, 24, 92, true},
        {&TFrm_principal::BtnVendas, "Espel&ho Venda", 647, 24, 97, true},
        {&TFrm_principal::BtnPesquisaProduto, "Pes&quisa Produto", 749, 24, 113, false},
    };
    for (const Caso& c : casos) {
        QPushButton* b = (*principal).*c.botao;
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->text(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(b->parentWidget(), principal->PnlDesktop);
        // At its place; as wide as designed, or wider where this machine's face needs it.
        EXPECT_EQ(b->pos(), QPoint(c.left, c.top));
        EXPECT_EQ(b->height(), 25);
        EXPECT_GE(b->width(), c.width);
        EXPECT_LE(b->width(), c.width + 20);
        EXPECT_EQ(b->isEnabled(), c.habilitado);
        EXPECT_TRUE(b->font().bold());
        // Teal while usable; a button without its window greys out instead of looking like the others.
        EXPECT_EQ(b->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0x00, 0x80, 0x80));
        EXPECT_NE(b->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(0x00, 0x80, 0x80));
        EXPECT_EQ(b->cursor().shape(), c.top == 24 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // "Fornecedores", "Ped.Compras", "Cta.Corrente" and every other caption of the desktop whole.
    EXPECT_EQ(ui::cutCaptions(principal.get()), QStringList());
    EXPECT_EQ(principal->Mnu_principal, principal->layout()->menuBar());
    EXPECT_EQ(principal->AcaoMenu(6, 5, -1)->text(), QStringLiteral("&Espelho venda"));

    // A button waiting for its window enables itself when the window registers.
    ASSERT_TRUE(RegistraEntradaMenu(QStringLiteral("FornecedoresProdutos"), [this](TFrm_principal&) { abertas << "fornecedores"; }));
    EXPECT_TRUE(principal->BtnFornecedores->isEnabled());
    principal->BtnFornecedores->click();
    RemoveEntradaMenu(QStringLiteral("FornecedoresProdutos"));
    EXPECT_FALSE(principal->BtnFornecedores->isEnabled());

    ASSERT_TRUE(RegistraEntradaMenu(QString::fromLatin1(NomePesquisaProduto), [this](TFrm_principal&) { abertas << "pesquisa"; }));
    EXPECT_TRUE(principal->BtnPesquisaProduto->isEnabled());
    principal->BtnPesquisaProduto->click();   // no company, no right: never hidden
    RemoveEntradaMenu(QString::fromLatin1(NomePesquisaProduto));
    EXPECT_FALSE(principal->BtnPesquisaProduto->isEnabled());
    EXPECT_EQ(abertas, (QStringList{"fornecedores", "pesquisa"}));
}

TEST_F(MenuJanelaTest, TheDesktopOpensMaximisedWithItsTitleStripAndPictures)
{
    EXPECT_TRUE(principal->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(principal->PnlEmpresaCor->height(), 12);
    QLabel* titulo = principal->Lbl_Titulo;
    EXPECT_EQ(titulo->text(), QStringLiteral("Tolvar Financeiro"));
    EXPECT_EQ(titulo->parentWidget(), principal->PnlDesktop);
    EXPECT_EQ(titulo->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    EXPECT_TRUE(titulo->font().bold());
    EXPECT_EQ(titulo->font().pixelSize(), 35);
    // Clear of the top row of buttons, with the company box below it.
    EXPECT_LT(titulo->geometry().right(), principal->BtnProdutos->x());
    EXPECT_GT(principal->ComboEmpresa->y(), titulo->geometry().bottom() - 4);
    EXPECT_EQ(principal->ComboEmpresa->parentWidget(), principal->PnlDesktop);
    // The background picture covers the desktop as it grows; the logo waits for the login's picture.
    principal->PnlDesktop->resize(1200, 650);
    // (delivered as the window shows; the window stays hidden here)
    QResizeEvent crescimento(QSize(1200, 650), QSize());
    QCoreApplication::sendEvent(principal->PnlDesktop, &crescimento);
    EXPECT_EQ(principal->ImgFundo->geometry(), principal->PnlDesktop->rect());
    EXPECT_TRUE(principal->ImgFundo->hasScaledContents());
    EXPECT_EQ(principal->Image1->parentWidget(), principal->PnlDesktop);
}

TEST_F(MenuJanelaTest, ChecksComeBeforeTheWindow)
{
    // With an empty company box: the button checks the company, its entry does not.
    principal->BtnPedidoCliente->click();
    EXPECT_EQ(script.lastText(), QStringLiteral("Selecione uma empresa."));
    EXPECT_TRUE(abertas.isEmpty());
    principal->AcaoMenu(6, 1, -1)->trigger();
    EXPECT_EQ(abertas, QStringList{"PedidosClientes"});

    // The parameters want a company with their own message.
    script.clearMessages();
    principal->AcaoMenu(1, 0, 0)->trigger();
    EXPECT_EQ(script.texts(), QStringList{"Selecione uma empresa"});

    escolheEmpresa();
    principal->BtnPedidoCliente->click();
    principal->AcaoMenu(1, 0, 0)->trigger();
    EXPECT_EQ(abertas, (QStringList{"PedidosClientes", "PedidosClientes", "Parametros"}));

    // The sales list wants the cheque payment means of the parameters, from the menu and the button.
    script.clearMessages();
    principal->AcaoMenu(6, 5, -1)->trigger();
    principal->BtnVendas->click();
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("Para que o programa saiba quando o meio de pagamento é um cheque")));
    EXPECT_EQ(abertas.size(), 3);
}

TEST_F(MenuJanelaTest, ADeniedRightRefusesTheWindowWhicheverWayItIsReached)
{
    tdb.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('JOAO', 2, 2, -1);"
                            "insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('JOAO', 6, -1, -1)"));
    escolheEmpresa();
    principal->AcaoMenu(2, 2, -1)->trigger();
    principal->BtnClientes->click();
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("Empresas")));
    EXPECT_FALSE(ExecutaEntradaMenu(*principal, QStringLiteral("PedidosClientes")));   // its whole top menu
    EXPECT_EQ(abertas, QStringList{"Empresas"});
    ASSERT_EQ(script.messages().size(), 3u);
    for (const UiScript::Shown& m : script.messages())
        EXPECT_EQ(m.message.text,
                  QStringLiteral("Acesso negado: o usuário não tem permissão para usar esta opção do menu."));
}

// With the installation's setting the hidden branches are on the menu, and the rights rows of the
// user hide them as they hide any other entry.
TEST_F(MenuJanelaTest, TheShownHiddenBranchesKeepTheirRights)
{
    tdb.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('JOAO', 7, 2, -1);"
                            "insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('JOAO', 10, -1, -1)"));
    ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("C/tolvar")));
    {
        QFile f(raiz.filePath(QStringLiteral("C/tolvar/conexao.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[menu]\nmostrar_ocultos=sim\n");
    }
    caminhos::defineRaiz(raiz.path());
    principal.reset();
    principal = std::make_unique<TFrm_principal>();
    caminhos::defineRaiz(QString());
    principal->Monta_Menu(QStringLiteral("JOAO"));
    struct Caso { int p, m, s; bool visivel; };
    const Caso casos[] = {{8, -1, -1, true}, {6, 3, -1, true}, {6, 2, -1, true}, {7, 2, -1, false}, {10, -1, -1, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(principal->AcaoMenu(c.p, c.m, c.s)->isVisible(), c.visivel) << c.p << "," << c.m;
    // A denied entry is refused even when reached without the menu.
    EXPECT_FALSE(ExecutaEntradaMenu(*principal, QStringLiteral("ControleCheques")));
    EXPECT_EQ(script.lastText(), MensagemAcessoNegado());
}

TEST_F(MenuJanelaTest, TheExitEntryAndButtonEndTheProgram)
{
    // Even a user with a row on the exit entry can leave.
    tdb.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('JOAO', 1, 2, -1)"));
    principal->AcaoMenu(1, 2, -1)->trigger();
    EXPECT_EQ(principal->ContextoMenu, QStringLiteral("Sair"));
    EXPECT_TRUE(script.messages().empty());

    principal->ContextoMenu.clear();
    QString contextoDoAviso = QStringLiteral("não avisou");
    ASSERT_TRUE(RegistraEntradaMenu(QString::fromLatin1(NomeAvisoFechamento),
                                    [&](TFrm_principal& p) { contextoDoAviso = p.ContextoMenu; }));
    principal->BtnSair->click();
    EXPECT_EQ(contextoDoAviso, QString());   // the notice comes first
    EXPECT_EQ(principal->ContextoMenu, QStringLiteral("Sair"));
    principal->ContextoMenu.clear();
}

} // namespace
