// The first day of a new installation: the database the creation code makes, the login by keys,
// and a clerk working by the windows alone (keys typed and buttons clicked): registering what the
// first sale asks for, told by each message where the missing thing is registered; the client's
// order, the sale made from it with its instalments, its NF-e text file and its return; the
// supplier's order and the purchase loaded from the supplier's NF-e file with its payables.
#include "app/JanelasPrograma.h"
#include "core/DTMQUIROVAL.h"
#include "core/ComandosChaveNfe.h"
#include "core/Documentos.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/Programa.h"
#include "core/UnitTelaCampo.h"
#include "core/VXSystem.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/senha.h"
#include "core/CurencyEdit.h"
#include "core/PesqGeral.h"
#include "core/Parametros.h"
#include "core/TelaPar.h"
#include "core/Unt_FrameBase.h"
#include "db/CriaBanco.h"
#include "finance/Conta.h"
#include "finance/DetalhesPlan.h"
#include "finance/Unt_consultaContasAReceber.h"
#include "finance/TelaPgto.h"
#include "fiscal/efd/Unt_DadosEfd.h"
#include "fiscal/efd/Unt_Sintegra.h"
#include "db/Database.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "products/EscolhaLocal.h"
#include "orders/Unt_CabPedVendas.h"
#include "orders/Unt_DetalhesPedVendas.h"
#include "products/Produtos.h"
#include "products/Unt_pesquisaPreco.h"
#include "purchases/Unt_CabPedForn.h"
#include "purchases/Unt_ConsultaMercadoriasCabCompras.h"
#include "purchases/Unt_ConsultaParcelasCabCompras.h"
#include "purchases/Unt_DetalhesCabCompras.h"
#include "purchases/Unt_DetalhesMercCompras.h"
#include "purchases/Unt_DetalhesPedForn.h"
#include "registers/DetalhesFun.h"
#include "returns/Unt_CabDevVendas.h"
#include "returns/Unt_ConsultaDevCompras.h"
#include "returns/Unt_DetalhesCabDevCompras.h"
#include "returns/Unt_DetalhesDevMerc.h"
#include "returns/Unt_consultadevVendas.h"
#include "sales/Unt_ConsultaCabVendas.h"
#include "sales/Unt_ConsultaParcelasCabVendas.h"
#include "sales/Unt_DetalhesCabVendas.h"
#include "stock/LancamentoEstoque.h"
#include "tests/fiscal/LinhasEfd.h"
#include "tests/support/ChaveNfeTeste.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const char kSenhaMasterPrimeiroDia[] = "PRIMEIRO";

// An installation as the first `scripts/run` leaves it: the settings file, the connection file and
// the database the creation code made, with nothing else in it.
class PrimeiroDiaTest : public ::testing::Test {
protected:
    PrimeiroDiaTest()
    {
        caminhos::defineRaiz(raiz.path());
        QDir(raiz.path()).mkpath(QStringLiteral("C/tolvar/todasempresas/dados"));
        QDir(raiz.path()).mkpath(QStringLiteral("C/tolvar/Sistema"));
        QStringList linhas;
        for (int i = 1; i <= 19; ++i)
            linhas << (i == 7 ? QStringLiteral("1") : QString());
        escreve(QStringLiteral("C/tolvar/Tolvar.ini"), linhas.join(QStringLiteral("\r\n")).toLatin1());
        escreve(QStringLiteral("C/tolvar/conexao.ini"),
                QByteArray("[banco]\nusuario=") + TestDatabase::user().toLatin1() + "\nsenha=" +
                    TestDatabase::password().toLatin1() + "\n" +
                    // The shop writes its EFD: the menu shows the branches it keeps hidden.
                    "[menu]\nmostrar_ocultos=sim\n");
        NovoBanco novo;
        novo.arquivo = raiz.filePath(QStringLiteral("C/tolvar/todasempresas/dados/estoque.fdb"));
        novo.usuario = TestDatabase::user();
        novo.senhaBanco = TestDatabase::password();
        novo.senhaMaster = QString::fromLatin1(kSenhaMasterPrimeiroDia);
        novo.linhasDosSubsistemas = SemeiaTiposDeMovimentacao;   // as the creation tool does
        criaBanco(novo);
        arquivo = novo.arquivo;

        principal = std::make_unique<TFrm_principal>();
        dm = std::make_unique<TDmQuiroval>();
        Frm_Tabelas = new TFrm_Tabelas;
        RegistraJanelasDoPrograma();
        script.clearMessages();
    }
    ~PrimeiroDiaTest() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete Frm_Tabelas;
        Frm_Tabelas = nullptr;
        principal.reset();
        dm.reset();
        caminhos::defineRaiz(QString());
    }
    void escreve(const QString& nome, const QByteArray& conteudo)
    {
        QFile f(raiz.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    // The login window, typed into as the clerk does, and the main window it leads to.
    void entra()
    {
        std::unique_ptr<QDialog> login(CriaFrmSenha());
        auto* senha = static_cast<TFrm_Senha*>(login.get());
        senha->show();
        QTest::keyClicks(senha->edt_Usuario, QStringLiteral("master"));
        QTest::keyClicks(senha->edt_Senha, QString::fromLatin1(kSenhaMasterPrimeiroDia).toLower());
        senha->Image2->click();
        ASSERT_TRUE(Frm_Tabelas->LoginAceito) << script.texts().join(" / ").toStdString();
        login.reset();
        principal->show();
        QCoreApplication::processEvents();
        principal->FormActivate();
    }

    // What another workstation reads: only what was committed, columns joined by '|'.
    QStringList gravado(const QString& sql)
    {
        const std::unique_ptr<Database> outra = outraEstacao();
        Query q(*outra);
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }
    // The lines of the sale's NF-e file, written in the folder (below the installation) under its number.
    QStringList linhasDaNfeDaVenda(const QString& pasta)
    {
        const QString nfe = gravado(QStringLiteral("select NFE from CABVENDAS")).value(0);
        QFile txt(QDir(raiz.filePath(pasta)).filePath(nfe + QStringLiteral(".TXT")));
        if (!txt.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no file " << txt.fileName().toStdString();
            return {};
        }
        return QString::fromLatin1(txt.readAll()).split(QStringLiteral("\r\n"));
    }
    // Runs the commands on another workstation and commits them, as a clerk's set-up elsewhere.
    void gravaNoutraEstacao(std::initializer_list<const char*> comandos)
    {
        const std::unique_ptr<Database> outra = outraEstacao();
        Query q(*outra);
        for (const char* comando : comandos) {
            q.setSql(QString::fromUtf8(comando));
            q.execSql();
        }
        outra->defaultTransaction().commit();
    }
    // A connection of another workstation to the installation's database.
    std::unique_ptr<Database> outraEstacao()
    {
        auto outra = std::make_unique<Database>();
        outra->setDatabaseName(arquivo);
        outra->setUserName(TestDatabase::user());
        outra->setPassword(TestDatabase::password());
        outra->open();
        return outra;
    }

    // Types the text as key presses into the edit over what it held (a click on it, Ctrl+A).
    static void digita(QWidget* edit, const QString& texto)
    {
        ASSERT_NE(edit, nullptr);
        // The window in front has the keyboard, as on the clerk's screen.
        if (!edit->window()->isActiveWindow()) {
            edit->window()->activateWindow();
            QCoreApplication::processEvents();
        }
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, texto);
    }
    // The same into a masked edit: emptied, the typing starts at its first position.
    static void digitaNaMascara(QWidget* edit, const QString& texto)
    {
        digita(edit, QString());
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, texto);
    }
    static void enter(QWidget* edit)
    {
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    template <class W>
    static W* filho(QWidget& janela, const char* nome)
    {
        auto* w = janela.findChild<W*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    // Opens the menu entry's list and hands it to `drive`; the list is closed afterwards.
    template <class Lista>
    void naListaDoMenu(const char* entrada, std::function<void(Lista&)> drive)
    {
        SCOPED_TRACE(entrada);
        script.onForm([&](QDialog& janela) {
            auto* lista = dynamic_cast<Lista*>(&janela);
            ASSERT_NE(lista, nullptr) << janela.metaObject()->className();
            drive(*lista);
            lista->close();
        });
        ASSERT_TRUE(ExecutaEntradaMenu(*principal, QString::fromLatin1(entrada))) << script.texts().join(" / ").toStdString();
        EXPECT_EQ(script.pendingForms(), 0) << script.texts().join(" / ").toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A window the clerk's save should have closed: one still open is told and closed.
    void fechou(QDialog& janela)
    {
        EXPECT_FALSE(janela.isVisible()) << script.texts().join(" / ").toStdString();
        if (janela.isVisible())
            janela.done(QDialog::Rejected);
    }
    // Opens the menu entry's list, clicks its "Incluir" and hands the editor to `preenche`, which
    // types and saves.
    void incluiPeloMenu(const char* entrada, std::function<void(QDialog&)> preenche)
    {
        naListaDoMenu<TListaCadastro>(entrada, [&](TListaCadastro& lista) {
            script.onForm([&](QDialog& editor) {
                preenche(editor);
                fechou(editor);
            });
            QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
        });
    }
    // The editor's save button, whatever case its name is spelt in.
    static QWidget* salvar(QDialog& editor)
    {
        for (QWidget* w : editor.findChildren<QWidget*>())
            if (w->objectName().compare(QLatin1String("Btn_Salvar"), Qt::CaseInsensitive) == 0 && w->isVisibleTo(&editor))
                return w;
        return nullptr;
    }
    static void clicaSalvar(QDialog& editor)
    {
        QWidget* botao = salvar(editor);
        ASSERT_NE(botao, nullptr);
        QTest::mouseClick(botao, Qt::LeftButton);
    }

    // `icmsVenda`: the product's sale rate, typed on its ICMS tab (none: left empty).
    void cadastraGrupoClienteFornecedorProduto(const QString& icmsVenda = QString());
    void fazPedido();
    void cadastraFinanceiro();
    // What the clerk types on the sale header besides the order: the rate before the order's items
    // come in, the discount and the freight after them (empty: as the window leaves it), and the note
    // total the instalments then show (empty: the order's 9,80).
    struct CabecalhoDaVenda {
        QString icms, desconto, frete, total;
        QPushButton* TFrm_ConsultaCabVendas::*botaoNfe;   // the writer's button (none: BitBtn2)
        // The ICMS base and value the header shows before the save (empty: not looked at).
        QString baseIcms, valorIcms;
    };
    QString fazVenda(const CabecalhoDaVenda& cabecalho = {});
    QString fazPedidoFornecedor();
    // The firm's own register and the supplier's address, as their editors keep them: the file
    // names the firm and each participant by their address, and a file without them is refused.
    void cadastraEnderecosDaEfd();
    // The month's EFD from the menu the installation's setting shows, the dates typed by keys and
    // the store's profile and accountant typed where the window asks for them; the file's lines.
    QStringList geraEfdPeloMenu(const QDate& inicio);
    // The key the issuing program gave the list's current document, typed in its "Chave NF-e"
    // window.
    void gravaChaveNaLista(const char* entrada, const QString& chave);
    // A purchase typed from the supplier's paper note by the windows: the header with its number and
    // key, one item of the product (its quantity, cost and ICMS rate typed; `noItem` sees the dialog
    // before its save), `noCabecalho` sees the header after the items, then terms of 30 and 60 days
    // made into the instalments, and the save.
    struct CompraDigitada {
        QString nota, chave, quantidade, preco, icms;
        std::function<void(TFrm_DetalhesMercCompras&)> noItem;
        std::function<void(TFrm_DetalhesCabCompras&)> noCabecalho;
    };
    void lancaCompraDigitada(const CompraDigitada& c);
    // Each text typed into its edit and entered, in order.
    static void digitaEEntra(std::initializer_list<std::pair<QWidget*, QString>> campos)
    {
        for (const auto& [edit, texto] : campos) {
            digita(edit, texto);
            enter(edit);
        }
    }
    // A return editor's save, its question answered "Sim"; an editor the save leaves open is left
    // with "Sair".
    template <class Editor>
    void salvaDevolucao(Editor& f)
    {
        script.answer(ui::Button::Yes);   // "Confirma a gravação ?"
        QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Salvar, Qt::LeftButton);
        if (f.isVisible()) {
            script.answer(ui::Button::Yes);
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Sair, Qt::LeftButton);
        }
    }

    QTemporaryDir raiz;
    QString arquivo;
    UiScript script;
    std::unique_ptr<TFrm_principal> principal;
    std::unique_ptr<TDmQuiroval> dm;
};

// The login leaves the store box on MASTER's store, so the windows that read the current store
// have one; the product's store chooser offers that store.
TEST_F(PrimeiroDiaTest, TheLoginChoosesTheStoreAndTheProductsChooserListsIt)
{
    entra();
    EXPECT_EQ(principal->ComboEmpresa->currentText(), "001   -  LOJA 001");
    EXPECT_EQ(principal->CodigoEmpresa(), "001");
    EXPECT_EQ(principal->verificaEmpresa(), true);
    ASSERT_NE(principal->ParametrosLidos(), nullptr);
    EXPECT_TRUE(principal->ParametrosLidos()->existe);

    bool marcadas = false;
    const QList<LojaDeProduto> lojas = LojasDeProduto(&marcadas);
    ASSERT_EQ(lojas.size(), 1);
    EXPECT_EQ(lojas[0].codigo, "001");
}

// A city the installation's list lacks (one created after it) is registered by hand, under a code
// none of the list's cities has.
TEST_F(PrimeiroDiaTest, ACityMissingFromTheListIsRegisteredByHandUnderTheNextCode)
{
    entra();
    incluiPeloMenu("Cidades", [&](QDialog& d) {
        digita(filho<QLineEdit>(d, "Edt_Cidade"), QStringLiteral("Vila Nova do Oeste"));
        digita(filho<QLineEdit>(d, "Edt_CodNfe"), QStringLiteral("5199999"));
        digita(filho<QLineEdit>(d, "Edt_Estado"), QStringLiteral("mt"));
        clicaSalvar(d);
    });
    EXPECT_EQ(gravado(QStringLiteral("select CODCID, CIDADE, CODNFE, ESTADO from CIDADE where CODNFE = 5199999")),
              QStringList{"5571|VILA NOVA DO OESTE|5199999|MT"});
    EXPECT_EQ(gravado(QStringLiteral("select count(*) from CIDADE")), QStringList{"5571"});
}

// The messages of the first sale's missing registers say where each is registered, by the menu's
// own way to it.
// The branches the menu keeps hidden are set from the parameters window, as the installation's
// setting: only its line of conexao.ini changes, the file stays its owner's alone, and the menu
// built at the next start follows it.
TEST_F(PrimeiroDiaTest, TheHiddenMenuBranchesAreSetFromTheParametersWindow)
{
    entra();
    const QString ini = raiz.filePath(QStringLiteral("C/tolvar/conexao.ini"));
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const auto conteudo = [&] {
        QFile f(ini);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    };
    const QString antes = conteudo();
    const struct {
        int item;
        const char* linha;
        const char* aviso;
        bool mostra;
    } casos[] = {
        {1, "mostrar_ocultos=nao",
         "Os módulos ocultos deixarão o menu a partir da próxima vez que o Tolvar for aberto nesta instalação.", false},
        {0, "mostrar_ocultos=sim",
         "Os módulos ocultos aparecerão no menu a partir da próxima vez que o Tolvar for aberto nesta instalação.", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        script.clearMessages();
        script.onForm<TFrm_Parametros>([&](TFrm_Parametros& f) {
            EXPECT_TRUE(f.Rdg_MostraOcultos->Item(c.mostra ? 1 : 0)->isChecked());
            QTabBar* abas = f.PageControl1->tabBar();
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(f.PageControl1->indexOf(f.TabOutros)).center());
            QRadioButton* escolha = f.Rdg_MostraOcultos->Item(c.item);
            QTest::mouseClick(escolha, Qt::LeftButton, {}, QPoint(4, escolha->height() / 2));
            clicaSalvar(f);
            EXPECT_FALSE(f.isVisible()) << script.texts().join(" / ").toStdString();
        });
        ASSERT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("Parametros")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.aviso)});
        QString esperado = antes;
        esperado.replace(QStringLiteral("mostrar_ocultos=sim"), QString::fromLatin1(c.linha));
        EXPECT_EQ(conteudo(), esperado);
        EXPECT_EQ(QFile::permissions(ini) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        EXPECT_EQ(MostraRamosOcultos(), c.mostra);
        QMenuBar barra;
        MontaArvoreMenu(&barra, {}, MostraRamosOcultos());
        ASSERT_NE(AcaoNaPosicao(&barra, 8, -1, -1), nullptr);
        EXPECT_EQ(AcaoNaPosicao(&barra, 8, -1, -1)->isVisible(), c.mostra);
        // F8 opens the counter's price query where the setting shows the hidden windows.
        script.clearMessages();
        bool abriu = false;
        if (c.mostra)
            script.onForm<TFrm_pesquisaPreco>([&](TFrm_pesquisaPreco& p) {
                abriu = true;
                p.close();
            });
        principal->edt_focus1->setFocus();
        QTest::keyClick(principal->edt_focus1, Qt::Key_F8);
        EXPECT_EQ(abriu, c.mostra);
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(script.texts(), c.mostra ? QStringList() : QStringList{"Opção não disponivel"});
    }
}

TEST_F(PrimeiroDiaTest, EachMissingRegisterIsToldWithTheMenuPathOfItsWindow)
{
    EXPECT_EQ(CaminhoEntradaMenu(QStringLiteral("Representantes")), "Cadastros > Representantes");
    EXPECT_EQ(CaminhoEntradaMenu(QStringLiteral("MeiosPagamento")), "Tabelas > Vendas > Meios de pagamento");
    EXPECT_EQ(CaminhoEntradaMenu(QStringLiteral("Grupos")), "Tabelas > Estoque > Grupos");
    EXPECT_EQ(CaminhoEntradaMenu(QStringLiteral("Produtos")), "Cadastros > Produtos para venda / Validades > Produtos");
    EXPECT_EQ(CaminhoEntradaMenu(QStringLiteral("NaoExiste")), "");
    EXPECT_EQ(OndeCadastrar(QStringLiteral("CadastroContasCorrentes"), true),
              "Cadastre-a em Cadastros > Contas correntes / Caixa.");

    entra();
    // A product without a group: the save names the groups' window; one registered there serves.
    script.clearMessages();
    incluiPeloMenu("Produtos", [&](QDialog& f) {
        digita(filho<QLineEdit>(f, "Edt_codigo"), QStringLiteral("p1"));
        digita(filho<QLineEdit>(f, "Edt_Desc"), QStringLiteral("parafuso sextavado"));
        clicaSalvar(f);
        EXPECT_TRUE(f.isVisible());
        f.done(QDialog::Rejected);
        f.hide();
    });
    EXPECT_TRUE(script.texts().contains(
        QStringLiteral("Por favor, informe o grupo 1 do produto.\rUm grupo novo se cadastra em Tabelas > Estoque > Grupos.")))
        << script.texts().join(" / ").toStdString();
}

// A group, a client, a supplier and a product with its stock row in the store, each registered
// from its menu entry by keys and clicks.
void PrimeiroDiaTest::cadastraGrupoClienteFornecedorProduto(const QString& icmsVenda)
{
    incluiPeloMenu("Grupos", [&](QDialog& d) {
        digita(filho<QLineEdit>(d, "Edt_Codigo"), QStringLiteral("01"));
        digita(filho<QLineEdit>(d, "Edt_Nome"), QStringLiteral("ferragens"));
        clicaSalvar(d);
    });
    EXPECT_EQ(gravado(QStringLiteral("select CDGRUPO, DESCRGRUPO from GRUPO")), QStringList{"01|FERRAGENS"});

    incluiPeloMenu("Clientes", [&](QDialog& f) {
        QRadioButton* fisica = filho<QWidget>(f, "DbRgTipoCliente")->findChildren<QRadioButton*>().at(0);
        QTest::mouseClick(fisica, Qt::LeftButton, {}, QPoint(4, fisica->height() / 2));
        digita(filho<QLineEdit>(f, "Edt_nome"), QStringLiteral("maria da silva"));
        // The residence city, among the 5 570 the installation made: the lookup opens sorted by the
        // name and says how to search; its title clicked, the name typed finds it.
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.LblComoPesquisar->text(),
                      "Lista em ordem de cidade: digite o começo do texto para ir à linha. Para pesquisar em outra coluna, "
                      "clique no título dela.");
            EXPECT_TRUE(t.LblComoPesquisar->isVisibleTo(&t));
            EXPECT_EQ(t.DBGrid->model()->index(0, 0).data().toString(), "ABADIA DE GOIAS");
            script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
                EXPECT_EQ(p.Lbl_Pesquisa->text(), "Cidade");
                QTest::keyClicks(p.Ed_pesquisa, QStringLiteral("campinas"));
                QTest::keyClick(p.Ed_pesquisa, Qt::Key_Return);
            });
            QHeaderView* titulos = t.DBGrid->horizontalHeader();
            QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, QPoint(titulos->sectionViewportPosition(0) + 5, 5));
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(t.DBGrid->model()->index(0, 0).data().toString(), "CAMPINAS");
            t.DBGrid->setFocus();
            QTest::keyClick(t.DBGrid, Qt::Key_Return);
        });
        QTest::mouseClick(filho<QWidget>(f, "BtnCidRes"), Qt::LeftButton);
        EXPECT_EQ(filho<QLabel>(f, "LblCidRes")->text(), "CAMPINAS");
        // The city chosen brings its state.
        EXPECT_EQ(filho<QLineEdit>(f, "Edt_EstRes")->text(), "SP");
        EXPECT_FALSE(filho<QLabel>(f, "LblUfRes")->text().isEmpty());
        clicaSalvar(f);
    });
    EXPECT_EQ(gravado(QStringLiteral("select C.NOME, CI.CODNFE, C.ESTRES from CLIENTES C join CIDADE CI on CI.CODCID = C.CIDRES")),
              QStringList{"MARIA DA SILVA|3509502|SP"});

    incluiPeloMenu("FornecedoresProdutos", [&](QDialog& f) {
        digita(filho<QLineEdit>(f, "Edt_Razao"), QStringLiteral("parafusos brasil ltda"));
        digita(filho<QLineEdit>(f, "Edt_fantasia"), QStringLiteral("parafusos brasil"));
        // Its CNPJ, by which its NF-e files find it.
        digitaNaMascara(filho<QLineEdit>(f, "Edt_Cgc"), QStringLiteral("11222333000181"));
        enter(filho<QLineEdit>(f, "Edt_Cgc"));
        clicaSalvar(f);
    });
    EXPECT_EQ(gravado(QStringLiteral("select RAZAO, FANTASIAFORNEC, CGC from FORNEC")),
              QStringList{"PARAFUSOS BRASIL LTDA|PARAFUSOS BRASIL|11222333000181"});

    // The product: the rate code "II" the editor offers exists; its NCM on the taxes' page.
    naListaDoMenu<TFrm_Produtos>("Produtos", [&](TFrm_Produtos& lista) {
        script.onForm([&](QDialog& f) {
            EXPECT_EQ(filho<QLineEdit>(f, "Edt_Aliq")->text(), "II");
            // A new database numbers no products: the clerk gives the code.
            digita(filho<QLineEdit>(f, "Edt_codigo"), QStringLiteral("p1"));
            digita(filho<QLineEdit>(f, "Edt_Desc"), QStringLiteral("parafuso sextavado"));
            digita(filho<QLineEdit>(f, "Edt_Grupo"), QStringLiteral("01"));
            auto* paginas = filho<QTabWidget>(f, "PageControle");
            QTabBar* abas = paginas->tabBar();
            for (int i = 0; i < paginas->count(); ++i)
                if (paginas->widget(i)->objectName() == QLatin1String("TsImpostos"))
                    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(i).center());
            digita(filho<QLineEdit>(f, "Edt_Ncm"), QStringLiteral("73181500"));
            if (!icmsVenda.isEmpty())
                digita(filho<QLineEdit>(f, "Edt_IcmsVenda"), icmsVenda);
            clicaSalvar(f);
            EXPECT_FALSE(f.isVisible()) << script.texts().join(" / ").toStdString();
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);

        // Its packaging with the stock counted on the shelf, in the stores the chooser offers.
        QStringList oferecidas;
        script.onForm([&](QDialog& embalagens) {
            auto* l = qobject_cast<TListaCadastro*>(&embalagens);
            ASSERT_NE(l, nullptr) << embalagens.metaObject()->className();
            script.onForm([&](QDialog& c) {
                digita(filho<QLineEdit>(c, "Edt_Cor"), QStringLiteral("un"));
                digita(filho<QLineEdit>(c, "Edt_PrUnit"), QStringLiteral("2,50"));
                digita(filho<QLineEdit>(c, "Edt_PrBase"), QStringLiteral("4,90"));
                digita(filho<QLineEdit>(c, "Edt_Estoque"), QStringLiteral("50"));
                script.onForm<TFrm_EscolhaLocal>([&](TFrm_EscolhaLocal& e) {
                    // Each store clicked on and, unless ticked already, ticked with the space bar.
                    for (int i = 0; i < e.ChkLojas->count(); ++i) {
                        QListWidgetItem* loja = e.ChkLojas->item(i);
                        oferecidas << loja->text();
                        QTest::mouseClick(e.ChkLojas->viewport(), Qt::LeftButton, {},
                                          e.ChkLojas->visualItemRect(loja).center());
                        if (loja->checkState() != Qt::Checked)
                            QTest::keyClick(e.ChkLojas->viewport(), Qt::Key_Space);
                        EXPECT_EQ(loja->checkState(), Qt::Checked) << loja->text().toStdString();
                    }
                    QTest::mouseClick(e.TFrame21->Btn_Salvar, Qt::LeftButton);
                });
                QTest::mouseClick(filho<QPushButton>(c, "Btn1_SalvarGrp"), Qt::LeftButton);
                EXPECT_FALSE(c.isVisible()) << script.texts().join(" / ").toStdString();
            });
            QTest::mouseClick(l->TFrameBase1->TbIncluir, Qt::LeftButton);
            embalagens.close();
        });
        QTest::mouseClick(lista.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(oferecidas, QStringList{"001    EMPRESA 001"}) << script.texts().join(" / ").toStdString();
    });
    EXPECT_EQ(gravado(QStringLiteral("select CDMRC, DESCRMERC, CDGRUPO, CDALIQUOTA from MERCAD")),
              QStringList{"P1|PARAFUSO SEXTAVADO|01|II"});
    EXPECT_EQ(gravado(QStringLiteral("select NCM from IMPOSTOMERC where CDMRC = 'P1'")), QStringList{"73181500"});
    EXPECT_EQ(gravado(QStringLiteral("select LOJA, COR, SDATEST, PRUNIT, PRBASE from MERLOJ where CDMRC = 'P1'")),
              QStringList{"001|UN|50|2.500|4.90"});
}

// The client's order: the representative it asks for registered from its own lookup, two units
// of the product in its packaging.
void PrimeiroDiaTest::fazPedido()
{
    const QString cliente = gravado(QStringLiteral("select CDCLIE from CLIENTES")).value(0);
    naListaDoMenu<TListaCadastro>("PedidosClientes", [&](TListaCadastro& lista) {
        script.onForm([&](QDialog& pedido) {
            auto* e = qobject_cast<TFrm_CabPedVendas*>(&pedido);
            ASSERT_NE(e, nullptr) << pedido.metaObject()->className();
            // No indicator before the client says it.
            EXPECT_EQ(e->Cbx_IndIeDest->currentText(), "");
            digita(e->Edt_Cliente, cliente);
            enter(e->Edt_Cliente);
            EXPECT_EQ(e->LblCliente->text(), "MARIA DA SILVA");
            EXPECT_FALSE(e->Cbx_IndIeDest->currentText().isEmpty());
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                script.onForm<TFrm_DetalhesFun>([&](TFrm_DetalhesFun& d) {
                    digita(d.Edt_CdFunc, QStringLiteral("r1"));
                    digita(d.Edt_Nome, QStringLiteral("roberto"));
                    QTest::mouseClick(d.Btn_Salvar, Qt::LeftButton);
                });
                QTest::mouseClick(t.spdIncluir, Qt::LeftButton);
            });
            QTest::mouseClick(e->BtnComis, Qt::LeftButton);
            EXPECT_EQ(e->Edt_CdCom->text(), "R1");
            script.onForm<TFrm_DetalhesPedVendas>([&](TFrm_DetalhesPedVendas& d) {
                // Enter on a product without its packaging lists the packagings to choose from.
                QStringList embalagens;
                script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                    for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                        embalagens << t.IBQuery1->fieldByName(QStringLiteral("COR")).asString();
                    t.IBQuery1->first();
                    QTest::keyClick(t.DBGrid, Qt::Key_Return);
                });
                digita(d.Edt_Merc, QStringLiteral("p1"));
                enter(d.Edt_Merc);
                EXPECT_EQ(embalagens, QStringList{"UN"});
                EXPECT_EQ(d.Edt_Cor->text(), "UN");
                digita(d.Edt_Qtde, QStringLiteral("2"));
                enter(d.Edt_Qtde);
                QTest::mouseClick(d.TFrame21->Btn_Salvar, Qt::LeftButton);
                EXPECT_EQ(e->ClientDataSet->recordCount(), 1) << script.texts().join(" / ").toStdString();
                d.close();
            });
            QTest::mouseClick(e->TFrameBotoesDeBaixo1->Btn_Incluir, Qt::LeftButton);
            script.answer(ui::Button::No);   // "Deseja imprimir o pedido agora ?"
            QTest::mouseClick(e->TFrameBotoesDeBaixo1->Btn_Salvar, Qt::LeftButton);
            fechou(pedido);
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
    });
    EXPECT_EQ(gravado(QStringLiteral("select P.CDLOJA, P.CDCLIE, P.CDCOM, P.SITUACAO, I.CDMRC, I.COR, I.QTPEDIDA "
                                     "from CABPEDVENDAS P join MERCPEDVENDAS I on I.NPEDIDO = P.NPEDIDO")),
              QStringList{"001|" + cliente + "|R1|P|P1|UN|2"});
    EXPECT_EQ(gravado(QStringLiteral("select PEDCLIE from MERLOJ where CDMRC = 'P1'")), QStringList{"2"});
}

// What the instalments of a sale ask for: a chart-of-accounts entry, the payment means on it (the
// bank slip of the sale and the two cheques the sales list wants to know), the cash account, and
// the parameters that name them; each through its window, by keys and clicks.
void PrimeiroDiaTest::cadastraFinanceiro()
{
    const auto clicaOpcao = [](QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2)); };
    for (const char* plano : {"0101010001|vendas de produtos", "0201010001|compras de mercadorias"})
        incluiPeloMenu("PlanoContas", [&](QDialog& janela) {
            auto* d = qobject_cast<TFrm_DetalhesPlan*>(&janela);
            ASSERT_NE(d, nullptr) << janela.metaObject()->className();
            digitaNaMascara(d->Edt_Codigo, QString::fromLatin1(plano).section('|', 0, 0));
            enter(d->Edt_Codigo);
            digita(d->Edt_Nome, QString::fromLatin1(plano).section('|', 1));
            clicaOpcao(d->RgLancamento->Item(1));
            clicaSalvar(*d);
        });
    EXPECT_EQ(gravado(QStringLiteral("select CDPLAN, DESCRPLAN from PLANODECONTAS order by CDPLAN")),
              (QStringList{"0101010001|VENDAS DE PRODUTOS", "0201010001|COMPRAS DE MERCADORIAS"}));

    const struct {
        const char* codigo;
        const char* nome;
    } meios[] = {{"BOL", "BOLETO"}, {"CHV", "CHEQUE A VISTA"}, {"CHP", "CHEQUE PRE"}};
    for (const auto& m : meios)
        incluiPeloMenu("MeiosPagamento", [&](QDialog& janela) {
            auto* d = qobject_cast<TFrm_DetalhesMeio*>(&janela);
            ASSERT_NE(d, nullptr) << janela.metaObject()->className();
            digita(d->Edt_Codigo, QString::fromLatin1(m.codigo));
            enter(d->Edt_Codigo);
            digita(d->Edt_Nome, QString::fromLatin1(m.nome));
            digitaNaMascara(d->Edt_PlanoDeContas, QStringLiteral("0101010001"));
            enter(d->Edt_PlanoDeContas);
            clicaSalvar(*d);
        });
    EXPECT_EQ(gravado(QStringLiteral("select CDMPG, DESCRMEIO, CDPLAN from MEIOPGTO order by CDMPG")),
              (QStringList{"BOL|BOLETO|0101010001", "CHP|CHEQUE PRE|0101010001", "CHV|CHEQUE A VISTA|0101010001"}));

    // The account: its kind chosen first, then its own form.
    incluiPeloMenu("CadastroContasCorrentes", [&](QDialog& janela) {
        auto* tipo = qobject_cast<Tfrm_OpcaoConta*>(&janela);
        ASSERT_NE(tipo, nullptr) << janela.metaObject()->className();
        script.onForm<TFrm_DetalhesCnt>([&](TFrm_DetalhesCnt& d) {
            digita(d.edt_Descricao2, QStringLiteral("caixa da loja"));
            // The store typed without its zeros is the store "001" the lists show.
            digita(d.Edt_Cdloja1, QStringLiteral("1"));
            enter(d.Edt_Cdloja1);
            QCoreApplication::processEvents();
            EXPECT_EQ(d.Edt_Cdloja1->text(), "001");
            EXPECT_FALSE(d.lbllocal1->text().isEmpty());
            clicaSalvar(d);
            EXPECT_FALSE(d.isVisible()) << script.texts().join(" / ").toStdString();
        });
        clicaOpcao(tipo->rgOpcao_Conta->Item(1));
    });
    const QStringList contas = gravado(QStringLiteral("select CODCONTA, DESCRCONTA, TIPO, CDLOJA from CONTA"));
    ASSERT_EQ(contas.size(), 1);
    EXPECT_EQ(contas[0].section('|', 1), "CAIXA DA LOJA|Caixa|001");
    const QString conta = contas[0].section('|', 0, 0);

    script.onForm<TFrm_Parametros>([&](TFrm_Parametros& f) {
        digita(f.Edt_MeioPgVenda, QStringLiteral("BOL"));
        digita(f.Edt_ContaVenda, conta);
        digita(f.Edt_ChequeVista, QStringLiteral("CHV"));
        digita(f.Edt_ChequePre, QStringLiteral("CHP"));
        digita(f.Edt_MeioPgCompra, QStringLiteral("BOL"));
        digita(f.Edt_ContaCompra, conta);
        digitaNaMascara(f.Med_PlanoCompra, QStringLiteral("0201010001"));
        clicaSalvar(f);
        EXPECT_FALSE(f.isVisible()) << script.texts().join(" / ").toStdString();
    });
    ASSERT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("Parametros")));
    EXPECT_EQ(script.pendingForms(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gravado(QStringLiteral("select CDMPGVENDA, CODCONTAVENDA, CHEQUEVISTA, CHEQUEPRE, CDMPGRECNF, CODCONTACOMPRA, "
                                     "CDPLANCOMPRA from PARAMETROS where CDLOJA = '001'")),
              QStringList{"BOL|" + conta + "|CHV|CHP|BOL|" + conta + "|0201010001"});
}

// The order brought into a new sale of the sales list, its items all marked, two terms made into
// two instalments, confirmed by the instalment list's "Fechar" and saved; then its NF-e text file.
// Returns the sale's number.
QString PrimeiroDiaTest::fazVenda(const CabecalhoDaVenda& cabecalho)
{
    const QString& icms = cabecalho.icms;
    const QString pedido = gravado(QStringLiteral("select NPEDIDO from CABPEDVENDAS")).value(0);
    QString numero;
    naListaDoMenu<TFrm_ConsultaCabVendas>("EspelhoVenda", [&](TFrm_ConsultaCabVendas& lista) {
        script.onForm<TFrm_DetalhesCabVendas>([&](TFrm_DetalhesCabVendas& f) {
            if (!icms.isEmpty()) {
                digita(f.Edt_Icms, icms);
                enter(f.Edt_Icms);
            }
            digita(f.Edt_pedido2, pedido);
            enter(f.Edt_pedido2);
            // The order's client, registered by its name alone, is shown by it.
            EXPECT_EQ(f.Edt_cliente->text(), gravado(QStringLiteral("select CDCLIE from CLIENTES")).value(0));
            EXPECT_EQ(f.LblCliente->text(), "MARIA DA SILVA");
            QTest::mouseClick(f.Mercadorias, Qt::LeftButton);
            QTest::mouseClick(f.BitBtn7, Qt::LeftButton);
            EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1) << script.texts().join(" / ").toStdString();
            digita(f.Edt_prazo[0], QStringLiteral("30"));
            enter(f.Edt_prazo[0]);
            digita(f.Edt_prazo[1], QStringLiteral("60"));
            enter(f.Edt_prazo[1]);
            // The operation code of a sale inside the state, one the creation tool made.
            digita(f.Edt_CfOp1, QStringLiteral("5102"));
            enter(f.Edt_CfOp1);
            for (const auto& [edit, valor] : {std::pair{f.Edt_Desconto, cabecalho.desconto}, {f.Edt_Frete, cabecalho.frete}})
                if (!valor.isEmpty()) {
                    digita(edit, valor);
                    enter(edit);
                }
            script.clearMessages();   // the changed value's notice: the instalments are made below
            if (!cabecalho.baseIcms.isEmpty()) {
                EXPECT_EQ(f.Edt_BaseIcms->text(), cabecalho.baseIcms);
                EXPECT_EQ(f.Edt_ValIcms->text(), cabecalho.valorIcms);
            }
            // The weights on the page of the note's data.
            QTabBar* abas = f.PageControl1->tabBar();
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(f.PageControl1->indexOf(f.TabDados)).center());
            digita(f.Edt_Pbruto, QStringLiteral("1,200"));
            enter(f.Edt_Pbruto);
            digita(f.Edt_Pliquido, QStringLiteral("1,000"));
            enter(f.Edt_Pliquido);
            EXPECT_EQ(f.Lblfinanceiro->text(), "O financeiro está configurado para ser gerado ao gravar a venda.");
            QStringList vistas;
            script.onForm<TFrm_ConsultaParcelasCabVendas>([&](TFrm_ConsultaParcelasCabVendas& l) {
                vistas << l.windowTitle() << l.LblTotNota->text() << l.LblTotParcelas->text();
                QTest::mouseClick(l.TFrameBase1->TbFechar, Qt::LeftButton);
                EXPECT_FALSE(l.isVisible()) << script.texts().join(" / ").toStdString();
            });
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
            script.answer(ui::Button::Yes);   // the typed terms make new instalments
            QTest::mouseClick(f.Parcelas, Qt::LeftButton);
            EXPECT_EQ(script.texts(), QStringList{"Você mudou os prazos de pagamento, o sistema vai incluir novos vencimentos. "
                                                  "Deseja continuar ?"});
            const QString total = cabecalho.total.isEmpty() ? QStringLiteral("9,80") : cabecalho.total;
            EXPECT_EQ(vistas, (QStringList{"Parcelas da venda nº 0", total, total}))
                << script.texts().join(" / ").toStdString();
            EXPECT_TRUE(f.Salvar->isVisibleTo(&f)) << script.texts().join(" / ").toStdString();
            script.clearMessages();
            // The blank transport fields are told in one box, then the save asks.
            script.answer(ui::Button::Ok);
            script.answer(ui::Button::Yes);   // "Confirma a gravação ?"
            QTest::mouseClick(f.Salvar, Qt::LeftButton);
            ASSERT_EQ(script.texts().size(), 2) << script.texts().join(" / ").toStdString();
            EXPECT_TRUE(script.texts()[0].startsWith("O campo TRANSPORTADOR está em branco.")) << script.texts()[0].toStdString();
            EXPECT_EQ(script.texts()[1], "Confirma a gravação ?");
            fechou(f);
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
        numero = gravado(QStringLiteral("select NBOLETO from CABVENDAS")).value(0);
        ASSERT_FALSE(numero.isEmpty()) << script.texts().join(" / ").toStdString();
        EXPECT_EQ(lista.VendaAtual(), numero.toInt());

        // Its NF-e text file, into the folder the export makes on its first run.
        script.clearMessages();
        script.answer(ui::Button::Yes);   // "Gerar Nf-E ?"
        QTest::mouseClick(lista.*(cabecalho.botaoNfe ? cabecalho.botaoNfe : &TFrm_ConsultaCabVendas::BitBtn2), Qt::LeftButton);
        EXPECT_EQ(script.texts().value(0), "Gerar Nf-E ?");
        EXPECT_TRUE(script.lastText().startsWith("Arquivo :    < ")) << script.texts().join(" / ").toStdString();
    });
    return numero;
}

// The supplier's order the NF-e file is matched to: ten units of the product under the supplier's
// own code for it. Returns its number.
QString PrimeiroDiaTest::fazPedidoFornecedor()
{
    const QString fornecedor = gravado(QStringLiteral("select CDFRN from FORNEC")).value(0);
    naListaDoMenu<TListaCadastro>("PedidosFornecedores", [&](TListaCadastro& lista) {
        script.onForm<TFrm_CabPedForn>([&](TFrm_CabPedForn& f) {
            digita(f.Edt_Fornec, fornecedor);
            enter(f.Edt_Fornec);
            script.onForm<TFrm_DetalhesPedForn>([&](TFrm_DetalhesPedForn& d) {
                digita(d.Edt_Merc, QStringLiteral("p1"));
                enter(d.Edt_Merc);
                digita(d.Edt_Cor, QStringLiteral("un"));
                enter(d.Edt_Cor);
                digita(d.Edt_Marca, QStringLiteral("psx-10"));
                enter(d.Edt_Marca);
                digita(d.Edt_Qtde, QStringLiteral("10"));
                enter(d.Edt_Qtde);
                digita(d.Edt_Preco, QStringLiteral("2,50"));
                enter(d.Edt_Preco);
                QTest::mouseClick(d.TFrame21->Btn_Salvar, Qt::LeftButton);
                EXPECT_EQ(f.ClientDataSet->recordCount(), 1) << script.texts().join(" / ").toStdString();
                script.answer(ui::Button::Yes);
                QTest::mouseClick(d.TFrame21->_SairGrp, Qt::LeftButton);
            });
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Incluir, Qt::LeftButton);
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Salvar, Qt::LeftButton);
            fechou(f);
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
    });
    EXPECT_EQ(gravado(QStringLiteral("select CDMRC, COR, CDMRCFRN, QUANTPED, PRUNIT, SITUACAO from MERCPEDFORNEC")),
              QStringList{"P1|UN|PSX-10|10|2.5000|P"});
    return gravado(QStringLiteral("select NPEDIDO from CABPEDFORN")).value(0);
}

void PrimeiroDiaTest::cadastraEnderecosDaEfd()
{
    const std::unique_ptr<Database> outra = outraEstacao();
    Query q(*outra);
    q.setSql(QStringLiteral("insert into BAIRRO (CODBAI, BAIRRO) select 9001, 'CENTRO' from RDB$DATABASE"
                            " where not exists (select 1 from BAIRRO)"));
    q.execSql();
    q.setSql(QStringLiteral("update LOJA set RAZAO = 'LOJA UM COMERCIO LTDA', CGC = '33.000.167/0001-01', ESTADO = 'SP',"
                            " INSCEST = '110042490114', CODCID = (select min(CODCID) from CIDADE where CODNFE = 3550308),"
                            " CEP = '01001-000', ENDERECO = 'PRACA DA SE', NUMERO = 1, CODBAI = (select min(CODBAI) from BAIRRO)"
                            " where CDLOJA = '001'"));
    q.execSql();
    q.setSql(QStringLiteral("update FORNEC set ENDERECO = 'RUA DAS FABRICAS', NUMERO = '10' where coalesce(trim(ENDERECO), '') = ''"));
    q.execSql();
    outra->defaultTransaction().commit();
}

QStringList PrimeiroDiaTest::geraEfdPeloMenu(const QDate& inicio)
{
    // The month's EFD, from the menu the installation's setting shows: the dates typed by keys,
    // the first after Home, the second entered by Tab.
    QAction* efd = principal->AcaoMenu(8, 2, -1);
    if (!efd) {
        ADD_FAILURE() << "no EFD entry in the menu";
        return {};
    }
    EXPECT_TRUE(principal->AcaoMenu(8, -1, -1)->isVisible());
    EXPECT_TRUE(efd->isVisible() && efd->isEnabled());
    const QDate fim = inicio.addMonths(1).addDays(-1);
    const QString txt = raiz.filePath(QStringLiteral("efd-do-mes.txt"));
    script.clearMessages();
    script.onForm([&](QDialog& janela) {
        auto* j = qobject_cast<TFrm_Sintegra*>(&janela);
        ASSERT_NE(j, nullptr) << janela.metaObject()->className();
        j->activateWindow();
        j->Data1->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(j->Data1, Qt::Key_Home);
        QTest::keyClicks(j->Data1, inicio.toString(QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(j->Data1->date(), inicio);
        QTest::keyClick(j->Data1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), j->Data2);
        QTest::keyClicks(j->Data2, fim.toString(QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(j->Data2->date(), fim);
        // A new installation keeps neither the store's profile nor its accountant: the window
        // asks for them before it writes, and keeps them in the store's register.
        script.onForm([&](QDialog& d) {
            auto* dados = qobject_cast<TFrm_DadosEfd*>(&d);
            ASSERT_NE(dados, nullptr) << d.metaObject()->className();
            dados->activateWindow();
            QTest::keyClick(dados->Cbx_Perfil, Qt::Key_Down);
            QTest::keyClick(dados->Cbx_Atividade, Qt::Key_Down);
            QTest::keyClick(dados->Cbx_Atividade, Qt::Key_Down);
            QTest::keyClicks(dados->Edt_ContNome, QStringLiteral("MARTA CONTADORA"));
            QTest::keyClicks(dados->Edt_ContCpf, QStringLiteral("52998224725"));
            QTest::keyClicks(dados->Edt_ContCrc, QStringLiteral("GO-012345/O-6"));
            QTest::keyClicks(dados->Edt_ContEndereco, QStringLiteral("RUA DAS CONTAS"));
            dados->Cbx_ContCidade->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(dados->Cbx_ContCidade, QStringLiteral("Niter"));
            EXPECT_EQ(dados->Cbx_ContCidade->currentText().toUpper(), QStringLiteral("NITEROI - RJ"));
            QTest::keyClicks(dados->Edt_ContEmail, QStringLiteral("marta@contas.com.br"));
            QTest::mouseClick(dados->TFrame21->Btn_Salvar, Qt::LeftButton);
            EXPECT_EQ(dados->result(), QDialog::Accepted) << script.texts().join('|').toStdString();
        });
        script.chooseFile(txt);
        QTest::mouseClick(j->TFrame21->Btn_Salvar, Qt::LeftButton);
        QTest::mouseClick(j->TFrame21->_SairGrp, Qt::LeftButton);
    });
    efd->trigger();
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_EQ(script.texts(), QStringList{"O txt foi gerado na pasta solicitada. Não se esqueça de usar o validador da receita para "
                                          "envia-lo corretamente."});
    QFile arquivoEfd(txt);
    EXPECT_TRUE(arquivoEfd.open(QIODevice::ReadOnly)) << txt.toStdString();
    return QString::fromLatin1(arquivoEfd.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

void PrimeiroDiaTest::lancaCompraDigitada(const CompraDigitada& c)
{
    const QString fornecedor = gravado(QStringLiteral("select CDFRN from FORNEC")).value(0);
    naListaDoMenu<TListaCadastro>("RecebimentoNotas", [&](TListaCadastro& lista) {
        script.onForm<TFrm_DetalhesCabCompras>([&](TFrm_DetalhesCabCompras& f) {
            digitaEEntra({{f.Edt_nota, c.nota}, {f.Edt_Fornec, fornecedor}, {f.Edt_CfOp, QStringLiteral("5102")},
                          {f.Edt_Modelo, QStringLiteral("55")}, {f.Edt_serie, QStringLiteral("1")}, {f.Edt_Chave, c.chave}});
            script.onForm<TFrm_ConsultaMercadoriasCabCompras>([&](TFrm_ConsultaMercadoriasCabCompras& itens) {
                script.onForm<TFrm_DetalhesMercCompras>([&](TFrm_DetalhesMercCompras& d) {
                    EXPECT_EQ(d.edt_cfop->text(), "5102") << "proposed from the header";
                    digita(d.Edt_Mercadoria, QStringLiteral("p1"));
                    QTest::keyClick(d.Edt_Mercadoria, Qt::Key_Tab);
                    for (const auto& [edit, texto] :
                         {std::pair<QLineEdit*, QString>{d.Edt_QtdeFat, c.quantidade}, {d.Edt_PrUnit, c.preco}, {d.eDT_iCMS, c.icms}}) {
                        digita(edit, texto);
                        QTest::keyClick(edit, Qt::Key_Tab);
                    }
                    if (c.noItem)
                        c.noItem(d);
                    QTest::mouseClick(d.Frame21->Btn_Salvar, Qt::LeftButton);
                    EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1) << script.texts().join(" / ").toStdString();
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    if (d.isVisible())
                        d.reject();
                });
                QTest::mouseClick(itens.TFrameBase1->TbIncluir, Qt::LeftButton);
                itens.close();
            });
            QTest::mouseClick(f.Mercadorias, Qt::LeftButton);
            if (c.noCabecalho)
                c.noCabecalho(f);
            // Two terms on the page of the payment, made into the instalments.
            QTabBar* abas = f.PageControl1->tabBar();
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(f.PageControl1->indexOf(f.TabCobranca)).center());
            for (int i : {0, 1}) {
                digita(f.Edt_Prazo[i], QString::number(30 * (i + 1)));
                enter(f.Edt_Prazo[i]);
            }
            script.clearMessages();
            script.answer(ui::Button::Yes);   // the typed terms make new instalments
            script.onForm<TFrm_ConsultaParcelasCabCompras>(
                [&](TFrm_ConsultaParcelasCabCompras& l) { QTest::mouseClick(l.TFrameBase1->TbFechar, Qt::LeftButton); });
            QTest::mouseClick(f.Parcelas, Qt::LeftButton);
            EXPECT_EQ(script.texts(), QStringList{"Você mudou os prazos de pagamento, o sistema vai incluir novos vencimentos, "
                                                  "deseja continuar ?"});
            EXPECT_EQ(f.ClientDataSetParcelas->recordCount(), 2);
            script.answer(ui::Button::Yes);   // "Confirma a gravação ?"
            script.answer(ui::Button::No);    // no print
            QTest::mouseClick(f.Salvar, Qt::LeftButton);
            fechou(f);
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
    });
}

void PrimeiroDiaTest::gravaChaveNaLista(const char* entrada, const QString& chave)
{
    naListaDoMenu<TListaCadastro>(entrada, [&](TListaCadastro& lista) {
        script.onForm<TFrm_ChaveNfe>([&](TFrm_ChaveNfe& f) {
            QTest::keyClicks(f.Edt_Chave, chave);
            QTest::mouseClick(f.Btn_Gravar, Qt::LeftButton);
        });
        script.clearMessages();
        QTest::mouseClick(lista.findChild<QPushButton*>(QStringLiteral("Btn_ChaveNfe")), Qt::LeftButton);
        EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("Chave de acesso ") + chave + QStringLiteral(" registrada")))
            << script.texts().join(" / ").toStdString();
    });
}

// The first day: a group, a client, a supplier and a product with its stock row in the store,
// each registered from its menu entry by keys and clicks.
TEST_F(PrimeiroDiaTest, AClerkRegistersWhatTheFirstSaleNeedsByTheWindows)
{
    entra();
    cadastraGrupoClienteFornecedorProduto();
    fazPedido();
}

// The first sale: from the order, with two instalments confirmed and saved, its NF-e text file, and
// the client bringing the goods back: the return of the whole sale.
TEST_F(PrimeiroDiaTest, TheOrderBecomesASaleWithTwoInstalmentsItsNfeTextAndAReturn)
{
    entra();
    cadastraGrupoClienteFornecedorProduto();
    fazPedido();
    cadastraFinanceiro();
    script.clearMessages();
    const QString venda = fazVenda();
    ASSERT_FALSE(venda.isEmpty()) << script.texts().join(" / ").toStdString();
    const QString cliente = gravado(QStringLiteral("select CDCLIE from CLIENTES")).value(0);
    const QString pedido = gravado(QStringLiteral("select NPEDIDO from CABPEDVENDAS")).value(0);
    const QString conta = gravado(QStringLiteral("select CODCONTA from CONTA")).value(0);
    EXPECT_EQ(gravado(QStringLiteral("select CDLOJA, CDCLIE, NPEDIDO, CDCOM, CFOP, TOTBOLETO, PRAZO1, PRAZO2 from CABVENDAS")),
              QStringList{"001|" + cliente + '|' + pedido + "|R1|5102|9.80|30|60"});
    EXPECT_EQ(gravado(QStringLiteral("select SITUACAO from CABPEDVENDAS")), QStringList{"A"});
    EXPECT_EQ(gravado(QStringLiteral("select NPARCELA, VALOR, CDMPG, CODCONTA from PARCVENDAS order by NPARCELA")),
              (QStringList{"1|4.90|BOL|" + conta, "2|4.90|BOL|" + conta}));
    // A new database makes the receivables with the sale, as the header says: one a instalment, open,
    // listed in the receivables list of the menu.
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(gravado(QStringLiteral("select NBOLETO, PARCELA, CDCLIE, VLTIT, SITUACAO, CDMPG, CODCONTA, DTVNC "
                                     "from CONTASARECEBER order by PARCELA")),
              (QStringList{venda + "|1|" + cliente + "|4.90|A|BOL|" + conta + '|' + hoje.addDays(30).toString(Qt::ISODate),
                           venda + "|2|" + cliente + "|4.90|A|BOL|" + conta + '|' + hoje.addDays(60).toString(Qt::ISODate)}));
    QStringList listados;
    naListaDoMenu<TFrm_ConsultaContasAReceber>("ContasReceber", [&](TFrm_ConsultaContasAReceber& lista) {
        const QAbstractItemModel* m = lista.Modelo;
        ASSERT_NE(m, nullptr);
        int colunaValor = -1, colunaCliente = -1;
        QStringList titulos;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString titulo = m->headerData(c, Qt::Horizontal).toString();
            titulos << titulo;
            if (titulo == QStringLiteral("Vlr Título "))
                colunaValor = c;
            else if (titulo == QStringLiteral("Cliente Razão Social/Nome"))
                colunaCliente = c;
        }
        ASSERT_GE(colunaValor, 0) << titulos.join(" / ").toStdString();
        ASSERT_GE(colunaCliente, 0) << titulos.join(" / ").toStdString();
        for (int r = 0; r < m->rowCount(); ++r)
            listados << m->index(r, colunaCliente).data().toString() + '|' + m->index(r, colunaValor).data().toString();
    });
    EXPECT_EQ(listados, (QStringList{"MARIA DA SILVA|4,90", "MARIA DA SILVA|4,90"}));
    EXPECT_EQ(gravado(QStringLiteral("select SDATEST, PEDCLIE from MERLOJ where CDMRC = 'P1'")), QStringList{"48|0"});
    const QString nfe = gravado(QStringLiteral("select NFE from CABVENDAS")).value(0);
    const QDir pasta(raiz.filePath(QStringLiteral("C/TOLVARNFE/TODASEMPRESAS/NF_E")));
    EXPECT_EQ(pasta.entryList(QDir::Files), QStringList{nfe + ".TXT"});
    QFile txt(pasta.filePath(nfe + ".TXT"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QByteArray conteudo = txt.readAll();
    EXPECT_TRUE(conteudo.contains("PARAFUSO SEXTAVADO")) << conteudo.left(400).toStdString();
    EXPECT_TRUE(conteudo.contains("73181500"));
    // The client's city by the IBGE code the installation gave it.
    EXPECT_TRUE(conteudo.contains("|3509502|CAMPINAS|")) << conteudo.toStdString();

    // The return: the sale's number typed, its items loaded, the note of entry and the operation
    // of a return typed.
    int devolucao = 0;
    script.clearMessages();
    naListaDoMenu<TFrm_ConsultaDevVendas>("DevolucaoVendasUmaNota", [&](TFrm_ConsultaDevVendas& lista) {
        script.onForm<TFrm_CabDevVendas>([&](TFrm_CabDevVendas& f) {
            digita(f.Edt_Venda, venda);
            enter(f.Edt_Venda);
            EXPECT_EQ(f.ClientDataSet->recordCount(), 1) << script.texts().join(" / ").toStdString();
            digita(f.Edt_Nf, QStringLiteral("1"));
            enter(f.Edt_Nf);
            digita(f.Edt_CfOp1, QStringLiteral("1202"));
            enter(f.Edt_CfOp1);
            EXPECT_FALSE(f.LblOperacao->text().isEmpty()) << script.texts().join(" / ").toStdString();
            script.answer(ui::Button::Yes);   // "Confirma a gravação ?"
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Salvar, Qt::LeftButton);
            devolucao = f.LblBoleto->text().toInt();
            EXPECT_GT(devolucao, 0) << script.texts().join(" / ").toStdString();
            if (f.isVisible()) {
                script.answer(ui::Button::Yes);
                QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Sair, Qt::LeftButton);
            }
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
    });
    EXPECT_EQ(gravado(QStringLiteral("select NBOLETO, NF, CDCLIE, CFOP, TOTBOLETO from CABDEVVENDAS")),
              QStringList{QString::number(devolucao) + '|' + venda + '|' + cliente + "|1202|9.80"});
    EXPECT_EQ(gravado(QStringLiteral("select CDMRC, COR, QUANTIDADE, PRUNIT from DEVMERCVENDAS")), QStringList{"P1|UN|2|4.90"});
    EXPECT_EQ(gravado(QStringLiteral("select SDATEST, DEVPER from MERLOJ where CDMRC = 'P1'")), QStringList{"50|2"});
}

// Each list of a document with an NF-e offers the key's commands, and it is the list that the
// refusal of a missing key names.
TEST_F(PrimeiroDiaTest, EachListOfADocumentWithAnNfeOffersTheKeysCommands)
{
    entra();
    cadastraFinanceiro();   // the sales list asks for the cheque's means of payment first
    struct Caso {
        NotaEmitida tipo;
        bool leXml;
    };
    const Caso casos[] = {
        {NotaEmitida::Venda, true},          {NotaEmitida::OutraMovimentacao, true},   {NotaEmitida::DevolucaoVenda, true},
        {NotaEmitida::DevolucaoCompra, true}, {NotaEmitida::Consignacao, true},        {NotaEmitida::DevolucaoConsignacao, true},
        {NotaEmitida::Compra, false},
    };
    for (const Caso& c : casos) {
        const QString entrada = EntradaDaListaDaChaveNfe(c.tipo);
        SCOPED_TRACE(entrada.toStdString());
        EXPECT_EQ(OndeRegistrarChaveNfe(c.tipo), CaminhoEntradaMenu(entrada));
        naListaDoMenu<TListaCadastro>(entrada.toLatin1().constData(), [&](TListaCadastro& lista) {
            auto* chave = lista.findChild<QPushButton*>(QStringLiteral("Btn_ChaveNfe"));
            auto* xml = lista.findChild<QPushButton*>(QStringLiteral("Btn_XmlAutorizados"));
            ASSERT_NE(chave, nullptr);
            ASSERT_NE(xml, nullptr);
            EXPECT_TRUE(chave->isEnabled() && chave->isVisibleTo(&lista));
            EXPECT_EQ(xml->isEnabled() && xml->isVisibleTo(&lista), c.leXml);
            // On an empty list the key has no document to go to.
            script.clearMessages();
            QTest::mouseClick(chave, Qt::LeftButton);
            EXPECT_EQ(script.lastText(), QStringLiteral("Arquivo vazio."));
        });
    }
}

// The key comes back to the store: the sale's NF-e exported, its return's NF-e is refused naming where
// the sale's key is recorded; the key typed in groups of four in the sales list (by its key, Ctrl+K)
// makes the return's note reference it; the return's own authorised file, read from the issuing
// program's folder through the returns list, records the return's key beside its XML.
TEST_F(PrimeiroDiaTest, TheSalesKeyRecordedInItsListLetsTheReturnsNfeReferenceIt)
{
    // The program's folder as an installation has it, so that nothing is written beside the tests.
    const QString pastaAntes = PastaExe;
    PastaExe = QStringLiteral("C:\\tolvar\\Sistema\\");
    const std::shared_ptr<void> restaura(nullptr, [&](void*) { PastaExe = pastaAntes; });
    entra();
    cadastraGrupoClienteFornecedorProduto();
    fazPedido();
    cadastraFinanceiro();
    const QString venda = fazVenda();
    ASSERT_FALSE(venda.isEmpty()) << script.texts().join(" / ").toStdString();
    // The store's CNPJ, which its notes and their keys carry, and its address, which the return's note
    // needs (the client's district and city).
    {
        const std::unique_ptr<Database> outra = outraEstacao();
        Query q(*outra);
        q.setSql(QStringLiteral("insert into BAIRRO (CODBAI, BAIRRO) values (900, 'CENTRO')"));
        q.execSql();
        q.setSql(QStringLiteral("update LOJA set CGC = '11.222.333/0001-81', ESTADO = 'SP', CODBAI = 900, "
                                "CODCID = (select first 1 CODCID from CIDADE where CODNFE = 3509502) where CDLOJA = '001'"));
        q.execSql();
        outra->defaultTransaction().commit();
    }
    const int nfeVenda = gravado(QStringLiteral("select NFE from CABVENDAS")).value(0).toInt();
    ASSERT_GT(nfeVenda, 0);
    const auto chaveDe = [](int numero) {
        return ChaveNfeTeste(QStringLiteral("35"), QStringLiteral("2612"), QStringLiteral("11222333000181"), 0, numero);
    };
    const QString chaveVenda = chaveDe(nfeVenda);

    int devolucao = 0;
    naListaDoMenu<TFrm_ConsultaDevVendas>("DevolucaoVendasUmaNota", [&](TFrm_ConsultaDevVendas& lista) {
        script.onForm<TFrm_CabDevVendas>([&](TFrm_CabDevVendas& f) {
            digita(f.Edt_Venda, venda);
            enter(f.Edt_Venda);
            digita(f.Edt_Nf, QStringLiteral("1"));
            enter(f.Edt_Nf);
            digita(f.Edt_CfOp1, QStringLiteral("1202"));
            enter(f.Edt_CfOp1);
            script.answer(ui::Button::Yes);   // "Confirma a gravação ?"
            QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Salvar, Qt::LeftButton);
            devolucao = f.LblBoleto->text().toInt();
            if (f.isVisible()) {
                script.answer(ui::Button::Yes);
                QTest::mouseClick(f.TFrameBotoesDeBaixo1->Btn_Sair, Qt::LeftButton);
            }
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
        ASSERT_GT(devolucao, 0) << script.texts().join(" / ").toStdString();
        // The button the list calls "Duplicata" writes the return's NF-e, and says so.
        EXPECT_TRUE(lista.Image1->toolTip().contains(QStringLiteral("NF-e da devolução")));
        script.clearMessages();
        script.answer(ui::Button::Yes);   // "Gerar Nf-E ?"
        QTest::mouseClick(lista.Image1, Qt::LeftButton);
        EXPECT_EQ(script.lastText(),
                  QStringLiteral("A venda %1 não tem a chave de acesso da NF-e, que a devolução %2 referencia: a Nf-e não foi "
                                 "gerada.\rRegistre a chave de acesso da venda %1 em %3 (botão \"Chave NF-e\", ou \"XML "
                                 "autorizados\" com o XML que o programa emissor gravou) e gere de novo.")
                      .arg(venda)
                      .arg(devolucao)
                      .arg(CaminhoEntradaMenu(QStringLiteral("EspelhoVenda"))));
    });
    EXPECT_EQ(gravado(QStringLiteral("select coalesce(NFE, 0) from CABDEVVENDAS")), QStringList{"0"}) << "nothing numbered";

    // The sales list: the key the issuing program gave, typed in groups of four.
    QString emGrupos;
    for (int i = 0; i < 44; i += 4)
        emGrupos += chaveVenda.mid(i, 4) + QLatin1Char(' ');
    naListaDoMenu<TFrm_ConsultaCabVendas>("EspelhoVenda", [&](TFrm_ConsultaCabVendas& lista) {
        ASSERT_EQ(lista.VendaAtual(), venda.toInt());
        // The key of the next note first: refused, naming the number, and nothing recorded.
        script.onForm<TFrm_ChaveNfe>([&](TFrm_ChaveNfe& f) {
            QTest::keyClicks(f.Edt_Chave, chaveDe(nfeVenda + 1));
            QTest::mouseClick(f.Btn_Gravar, Qt::LeftButton);
        });
        QTest::mouseClick(lista.ComandosChave.Btn_ChaveNfe, Qt::LeftButton);
        EXPECT_EQ(script.lastText(), QStringLiteral("O número na chave de acesso (%1) não é o número da nota (%2). Nada foi "
                                                    "gravado.")
                                         .arg(nfeVenda + 1)
                                         .arg(nfeVenda));
        EXPECT_EQ(gravado(QStringLiteral("select coalesce(CHV_NFE, '') from CABVENDAS")), QStringList{QString()});
        script.onForm<TFrm_ChaveNfe>([&](TFrm_ChaveNfe& f) {
            EXPECT_TRUE(f.LblDocumento->text().contains(QStringLiteral("da venda ") + venda));
            // The refused key is back to be corrected, selected so that a key typed anew replaces it.
            EXPECT_EQ(f.Edt_Chave->text(), chaveDe(nfeVenda + 1));
            EXPECT_EQ(f.Edt_Chave->selectedText(), chaveDe(nfeVenda + 1));
            QTest::keyClicks(f.Edt_Chave, emGrupos);
            QTest::keyClick(f.Edt_Chave, Qt::Key_Return);
        });
        script.clearMessages();
        lista.activateWindow();
        QCoreApplication::processEvents();
        lista.Dbg_Grid->setFocus();
        QTest::keyClick(lista.Dbg_Grid, Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(script.pendingForms(), 0) << "Ctrl+K opens the key's window";
        EXPECT_EQ(script.lastText(), QStringLiteral("Chave de acesso %1 registrada na venda %2.").arg(chaveVenda, venda));
    });
    EXPECT_EQ(gravado(QStringLiteral("select CHV_NFE from CABVENDAS")), QStringList{chaveVenda});

    // The return's note now references the sale's key; its own authorised file comes back from the
    // issuing program's folder.
    QTemporaryDir autorizados;
    naListaDoMenu<TFrm_ConsultaDevVendas>("DevolucaoVendasUmaNota", [&](TFrm_ConsultaDevVendas& lista) {
        ASSERT_EQ(lista.NumeroAtual(), devolucao);
        script.answer(ui::Button::Yes);   // "Gerar Nf-E ?"
        QTest::mouseClick(lista.Image1, Qt::LeftButton);
        const int nfeDevolucao = gravado(QStringLiteral("select NFE from CABDEVVENDAS")).value(0).toInt();
        ASSERT_GT(nfeDevolucao, 0) << script.texts().join(" / ").toStdString();
        QFile txt(raiz.filePath(QStringLiteral("C/TOLVARNFE/TODASEMPRESAS/NF_E/%1.TXT").arg(nfeDevolucao)));
        ASSERT_TRUE(txt.open(QIODevice::ReadOnly)) << script.texts().join(" / ").toStdString();
        const QString conteudo = QString::fromLatin1(txt.readAll());
        EXPECT_TRUE(conteudo.contains(QStringLiteral("\nBA02|") + chaveVenda + QLatin1Char('|'))) << conteudo.toStdString();

        const QString chaveDevolucao = chaveDe(nfeDevolucao);
        QFile xml(QDir(autorizados.path()).filePath(chaveDevolucao + QStringLiteral("-procNFe.xml")));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\"><NFe><infNFe versao=\"4.00\" "
                                 "Id=\"NFe%1\"><ide><mod>55</mod><serie>0</serie><nNF>%2</nNF></ide><emit><CNPJ>11222333000181"
                                 "</CNPJ></emit></infNFe></NFe><protNFe><infProt><chNFe>%1</chNFe><dhRecbto>2026-12-18T09:00:00"
                                 "-03:00</dhRecbto><nProt>135260000000777</nProt><cStat>100</cStat></infProt></protNFe></nfeProc>")
                      .arg(chaveDevolucao)
                      .arg(nfeDevolucao)
                      .toUtf8());
        xml.close();
        script.chooseFile(autorizados.path());
        script.clearMessages();
        QTest::mouseClick(lista.ComandosChave.Btn_XmlAutorizados, Qt::LeftButton);
        EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("Registradas:\r") + chaveDevolucao +
                                                 QStringLiteral("-procNFe.xml: NF-e %1 da devolução de venda %2")
                                                     .arg(nfeDevolucao)
                                                     .arg(devolucao)))
            << script.lastText().toStdString();
        EXPECT_EQ(gravado(QStringLiteral("select CHV_NFE, PROT_NFE from CABDEVVENDAS")),
                  QStringList{chaveDevolucao + QStringLiteral("|135260000000777")});
    });
}

// The same first sale by a store of the normal regime: the store's regime and the product's CST in
// their registers, the rate, a discount and freight typed on the sale's header; its NF-e declares the
// regime (CRT 3), the header's figures on the item and in its base, the ICMS computed, no Simples
// statement, and a total equal to the receivables.
TEST_F(PrimeiroDiaTest, AStoreOfTheNormalRegimeGetsItsNfeWithTheIcmsComputed)
{
    entra();
    // The rate a sale takes, typed where the product editor says it is the sale's.
    cadastraGrupoClienteFornecedorProduto(QStringLiteral("17,50"));
    fazPedido();
    cadastraFinanceiro();
    script.clearMessages();
    // The store's regime and the product's ICMS situation, as their registers keep them.
    {
        const std::unique_ptr<Database> outra = outraEstacao();
        Query q(*outra);
        q.setSql(QStringLiteral("update IMPOSTOMERC set CST = '00', ORIGMERC = '0' where CDMRC = 'P1'"));
        q.execSql();
        // A store and a client of one state, so that the item keeps the rate typed on the sale.
        q.setSql(QStringLiteral("update LOJA set TP1 = '3', ESTADO = 'SP' where CDLOJA = '001'"));
        q.execSql();
        q.setSql(QStringLiteral("update CLIENTES set ESTRES = 'SP'"));
        q.execSql();
        outra->defaultTransaction().commit();
    }
    script.clearMessages();
    // 1,00 off and 2,00 of freight typed on the header: 9,80 - 1,00 + 2,00; no rate of the client's,
    // so the order's item goes at the product's.
    // The header shows the ICMS base and value the note declares as soon as the figures are typed.
    const QString venda = fazVenda({QString(), QStringLiteral("1,00"), QStringLiteral("2,00"), QStringLiteral("10,80"), nullptr,
                                    QStringLiteral("10,80"), QStringLiteral("1,89")});
    ASSERT_FALSE(venda.isEmpty()) << script.texts().join(" / ").toStdString();
    EXPECT_EQ(gravado(QStringLiteral("select BASEICMS, VALICMS from CABVENDAS")), QStringList{"10.80|1.89"});
    const QString nfe = gravado(QStringLiteral("select NFE from CABVENDAS")).value(0);
    QFile txt(QDir(raiz.filePath(QStringLiteral("C/TOLVARNFE/TODASEMPRESAS/NF_E"))).filePath(nfe + ".TXT"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromLatin1(txt.readAll()).split(QStringLiteral("\r\n"));
    QStringList c, n02, w02, i;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("C|")))
            c << l;
        else if (l.startsWith(QLatin1String("I|")))
            i << l;
        else if (l.startsWith(QLatin1String("N02|")))
            n02 << l;
        else if (l.startsWith(QLatin1String("W02|")))
            w02 << l;
    }
    ASSERT_EQ(c.size(), 1) << linhas.join(" / ").toStdString();
    EXPECT_TRUE(c[0].endsWith(QLatin1String("|3|"))) << c[0].toStdString();
    // The header's discount and freight on the item, in its base: 2 x 4,90 - 1,00 + 2,00 at the
    // product's 17,50 %.
    ASSERT_EQ(i.size(), 1);
    // In the packaging it is sold in (the product keeps the editor's "000", which names no unit).
    EXPECT_TRUE(i[0].contains(QLatin1String("|5102|UN|2.0000|4.9000|9.80|SEM GTIN|UN|2.0000|4.9000|2.00||1.00||1|")))
        << i[0].toStdString();
    EXPECT_EQ(n02, QStringList{"N02|0|00|3|10.80|17.50|1.89|||"}) << linhas.join(" / ").toStdString();
    // W02: vBC, vICMS ... vProd 9,80, vFrete 2,00, vSeg, vDesc 1,00 ... vNF 10,80, the receivables.
    ASSERT_EQ(w02.size(), 1);
    const QStringList t = w02[0].split(QLatin1Char('|'));
    EXPECT_EQ((QStringList{t.value(1), t.value(2), t.value(9), t.value(10), t.value(12), t.value(19)}),
              (QStringList{"10.80", "1.89", "9.80", "2.00", "1.00", "10.80"}))
        << w02[0].toStdString();
    EXPECT_EQ(gravado(QStringLiteral("select sum(VALOR) from PARCVENDAS")), QStringList{"10.80"});
    EXPECT_EQ(gravado(QStringLiteral("select sum(VLTIT) from CONTASARECEBER")), QStringList{"10.80"});
    EXPECT_FALSE(linhas.join(QLatin1Char('\n')).contains(QLatin1String("OPTANTE PELO SIMPLES")));
}

// A Simples store's product under substitution (CSOSN 202, 30 % over the own 18 %) sold with a
// discount and freight typed on the header: the window's substitution is on the item's base as the
// note writes it (9,80 - 1,00 + 2,00 = 10,80: 3,24 - 1,94 = 1,30, not the 1,18 of the 9,80 alone), so
// that the window's total, the receivables and the note's vNF are one figure, 12,10.
TEST_F(PrimeiroDiaTest, ASubstitutedItemWithAHeaderDiscountAndFreightGivesTheNotesTotalInTheWindow)
{
    entra();
    cadastraGrupoClienteFornecedorProduto();
    fazPedido();
    cadastraFinanceiro();
    {
        const std::unique_ptr<Database> outra = outraEstacao();
        Query q(*outra);
        q.setSql(QStringLiteral("update IMPOSTOMERC set ESPECIETRIB = '202', ICMSSUBSTITUICAO = 30, ORIGMERC = '0' "
                                "where CDMRC = 'P1'"));
        q.execSql();
        q.setSql(QStringLiteral("update LOJA set TP1 = '1', ESTADO = 'SP' where CDLOJA = '001'"));
        q.execSql();
        q.setSql(QStringLiteral("update CLIENTES set ESTRES = 'SP'"));
        q.execSql();
        outra->defaultTransaction().commit();
    }
    script.clearMessages();
    // The free issuer's button: its note takes a Simples store's CSOSN from the product.
    const QString venda = fazVenda({QStringLiteral("18"), QStringLiteral("1,00"), QStringLiteral("2,00"), QStringLiteral("12,10"),
                                    &TFrm_ConsultaCabVendas::BitBtn4});
    ASSERT_FALSE(venda.isEmpty()) << script.texts().join(" / ").toStdString();
    EXPECT_EQ(gravado(QStringLiteral("select STRIB, TOTBOLETO from CABVENDAS")), QStringList{"1.30|12.10"});
    const QString nfe = gravado(QStringLiteral("select NFE from CABVENDAS")).value(0);
    QFile txt(QDir(raiz.filePath(QStringLiteral("C/TOLVARFANDRO/TODASEMPRESAS/NF_E"))).filePath(nfe + ".TXT"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly)) << txt.fileName().toStdString();
    const QStringList linhas = QString::fromLatin1(txt.readAll()).split(QStringLiteral("\r\n"));
    QStringList n10f, w02;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("N10f|")))
            n10f << l;
        else if (l.startsWith(QLatin1String("W02|")))
            w02 << l;
    }
    ASSERT_EQ(n10f.size(), 1) << linhas.join(" / ").toStdString();
    EXPECT_TRUE(n10f[0].contains(QLatin1String("|10.80|")) && n10f[0].contains(QLatin1String("|1.30|"))) << n10f[0].toStdString();
    // W02: vST 1,30, vProd 9,80, vFrete 2,00, vDesc 1,00, vNF 12,10.
    ASSERT_EQ(w02.size(), 1);
    const QStringList t = w02[0].split(QLatin1Char('|'));
    EXPECT_EQ((QStringList{t.value(6), t.value(9), t.value(10), t.value(12), t.value(19)}),
              (QStringList{"1.30", "9.80", "2.00", "1.00", "12.10"}))
        << w02[0].toStdString();
    EXPECT_EQ(gravado(QStringLiteral("select sum(VALOR) from PARCVENDAS")), QStringList{"12.10"});
    EXPECT_EQ(gravado(QStringLiteral("select sum(VLTIT) from CONTASARECEBER")), QStringList{"12.10"});
}

// The first purchase: the supplier's NF-e file loaded into the entry of the supplier's order, with
// its two duplicates as the payables; at the month's end the EFD is written from the menu with it.
TEST_F(PrimeiroDiaTest, APurchaseComesInFromTheSuppliersNfeFileWithItsPayablesAndGoesIntoTheMonthsEfd)
{
    entra();
    cadastraGrupoClienteFornecedorProduto();
    cadastraFinanceiro();
    const QString pedido = fazPedidoFornecedor();
    ASSERT_FALSE(pedido.isEmpty());

    const QDate hoje = QDate::currentDate();
    const QString nota = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc versao=\"4.00\">"
        "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe35\">"
        "<ide><mod>55</mod><serie>1</serie><nNF>731</nNF><dhEmi>%1T09:00:00-03:00</dhEmi></ide>"
        "<emit><CNPJ>11222333000181</CNPJ><xNome>PARAFUSOS BRASIL LTDA</xNome></emit>"
        "<dest><CNPJ>33000167000101</CNPJ></dest>"
        "<det nItem=\"1\"><prod><cProd>PSX-10</cProd><cEAN>SEM GTIN</cEAN><xProd>PARAFUSO SEXT 10</xProd>"
        "<NCM>73181500</NCM><CFOP>5102</CFOP><qCom>10.0000</qCom><vUnCom>2.5000</vUnCom></prod>"
        "<imposto><ICMS><ICMS00><orig>0</orig><pICMS>18.00</pICMS></ICMS00></ICMS></imposto></det>"
        "<total><ICMSTot><vBC>25.00</vBC><vICMS>4.50</vICMS><vProd>25.00</vProd><vNF>25.00</vNF></ICMSTot></total>"
        "<cobr><fat><nFat>731</nFat></fat>"
        "<dup><nDup>001</nDup><dVenc>%2</dVenc><vDup>12.50</vDup></dup>"
        "<dup><nDup>002</nDup><dVenc>%3</dVenc><vDup>12.50</vDup></dup></cobr></infNFe></NFe>"
        "<protNFe><infProt><chNFe>35261211222333000181550010000007311000007311</chNFe></infProt></protNFe></nfeProc>")
                             .arg(hoje.toString(Qt::ISODate), hoje.addDays(30).toString(Qt::ISODate),
                                  hoje.addDays(60).toString(Qt::ISODate));
    const QString xml = raiz.filePath(QStringLiteral("nota731.xml"));
    {
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(nota.toUtf8());
    }

    script.clearMessages();
    naListaDoMenu<TListaCadastro>("RecebimentoNotas", [&](TListaCadastro& lista) {
        script.onForm<TFrm_DetalhesCabCompras>([&](TFrm_DetalhesCabCompras& f) {
            digita(f.Edt_Pedido, pedido);
            enter(f.Edt_Pedido);
            // The store's CNPJ is not registered yet: the note's addressee is asked about.
            script.answer(ui::Button::Yes);
            script.chooseFile(xml);
            QTest::mouseClick(f.sbCarregarXML, Qt::LeftButton);
            EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1) << script.texts().join(" / ").toStdString();
            QTest::keyClick(f.RgPagar->Item(0), Qt::Key_Space);
            script.onForm([&](QDialog& produtos) {
                // An item typed by keys: the code brings the description and the registered cost,
                // the price check compares with that cost, and the keys typed next go to the
                // next fields. Left with Escape: the note's item stays the XML's.
                auto* itens = qobject_cast<TFrm_ConsultaMercadoriasCabCompras*>(&produtos);
                ASSERT_NE(itens, nullptr) << produtos.metaObject()->className();
                script.onForm<TFrm_DetalhesMercCompras>([&](TFrm_DetalhesMercCompras& d) {
                    script.clearMessages();
                    digita(d.Edt_Mercadoria, QStringLiteral("p1"));
                    QTest::keyClick(d.Edt_Mercadoria, Qt::Key_Tab);
                    EXPECT_EQ(d.Edt_Descricao->text(), "PARAFUSO SEXTAVADO");
                    EXPECT_EQ(d.Edt_Cor->text(), "UN");
                    EXPECT_DOUBLE_EQ(d.Edt_PrUnit->Value(), 2.5);
                    EXPECT_EQ(QApplication::focusWidget(), d.Edt_Descricao);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    ASSERT_EQ(QApplication::focusWidget(), d.Edt_QtdeFat);
                    QTest::keyClick(d.Edt_QtdeFat, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(d.Edt_QtdeFat, QStringLiteral("3"));
                    EXPECT_DOUBLE_EQ(d.Edt_QtdeFat->Value(), 3);
                    for (int i = 0; i < 3; ++i)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    ASSERT_EQ(QApplication::focusWidget(), d.Edt_PrUnit);
                    QTest::keyClick(d.Edt_PrUnit, Qt::Key_Tab);
                    EXPECT_EQ(script.texts(), QStringList()) << "the registered cost typed: no warning";
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
                    ASSERT_EQ(QApplication::focusWidget(), d.Edt_PrUnit);
                    QTest::keyClick(d.Edt_PrUnit, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(d.Edt_PrUnit, QStringLiteral("3"));
                    script.answer(ui::Button::Ok);
                    QTest::keyClick(d.Edt_PrUnit, Qt::Key_Tab);
                    EXPECT_EQ(script.texts(), QStringList{"O preço digitado, está superior ao preço de custo que é: 2,50"});
                    ASSERT_EQ(QApplication::focusWidget(), d.Edt_Perc);
                    QTest::keyClicks(d.Edt_Perc, QStringLiteral("1"));
                    EXPECT_DOUBLE_EQ(d.Edt_Perc->Value(), 1) << "the key after the warning is the field's";
                    QTest::keyClick(d.Edt_Perc, Qt::Key_Escape);
                    EXPECT_FALSE(d.isVisible());
                });
                QTest::mouseClick(itens->TFrameBase1->TbIncluir, Qt::LeftButton);
                EXPECT_EQ(f.ClientDataSetProdutos->recordCount(), 1);
                produtos.close();
            });
            QTest::mouseClick(f.Mercadorias, Qt::LeftButton);
            script.answer(ui::Button::Yes);   // "Confirma a gravação ?"
            script.answer(ui::Button::No);    // no print
            QTest::mouseClick(f.Salvar, Qt::LeftButton);
            fechou(f);
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
    });
    const QString fornecedor = gravado(QStringLiteral("select CDFRN from FORNEC")).value(0);
    EXPECT_EQ(gravado(QStringLiteral("select count(*) from FORNEC")), QStringList{"1"}) << "the supplier found by its CNPJ";
    EXPECT_EQ(gravado(QStringLiteral("select CDFRN, NDOCUM, CDLOJA, TOTALNOTA, CHV_NFE from CABCOMPRAS")),
              QStringList{fornecedor + "|731|001|25.00|35261211222333000181550010000007311000007311"});
    EXPECT_EQ(gravado(QStringLiteral("select CDFRN, PARCELA, VLTIT, CDMPG, CDPLAN, DTVENC from CONTASAPAGAR order by PARCELA")),
              (QStringList{fornecedor + "|1|12.50|BOL|0201010001|" + hoje.addDays(30).toString(Qt::ISODate),
                           fornecedor + "|2|12.50|BOL|0201010001|" + hoje.addDays(60).toString(Qt::ISODate)}));
    EXPECT_EQ(gravado(QStringLiteral("select SDATEST, PEDFORN from MERLOJ where CDMRC = 'P1'")), QStringList{"60|0"});
    EXPECT_EQ(gravado(QStringLiteral("select QUANTATEND, SITUACAO from MERCPEDFORNEC")), QStringList{"10|A"});

    cadastraEnderecosDaEfd();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    const QDate fim = inicio.addMonths(1).addDays(-1);
    const QStringList linhas = geraEfdPeloMenu(inicio);
    auto doRegistro = [&](const QString& registro) {
        QStringList r;
        for (const QString& l : linhas)
            if (l.startsWith(QLatin1Char('|') + registro + QLatin1Char('|')))
                r << l;
        return r;
    };
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_TRUE(linhas.first().startsWith(QStringLiteral("|0000|"))) << linhas.first().toStdString();
    EXPECT_TRUE(linhas.first().contains(QLatin1Char('|') + inicio.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('|') +
                                        fim.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('|')));
    const QStringList notas = doRegistro(QStringLiteral("C100"));
    ASSERT_EQ(notas.size(), 1) << linhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(notas.first().contains(QStringLiteral("|35261211222333000181550010000007311000007311|")));
    // The note's ICMS is the month's credit.
    const QStringList apuracao = doRegistro(QStringLiteral("E110"));
    ASSERT_EQ(apuracao.size(), 1);
    EXPECT_EQ(apuracao.first().split(QLatin1Char('|')).value(6), QStringLiteral("4,50")) << apuracao.first().toStdString();
    EXPECT_EQ(linhas.last().left(6), QStringLiteral("|9999|"));
    EXPECT_EQ(linhas.first().section(QLatin1Char('|'), 14, 15), QStringLiteral("A|1"));
    EXPECT_EQ(doRegistro(QStringLiteral("0100")).value(0).section(QLatin1Char('|'), 2, 4),
              QStringLiteral("MARTA CONTADORA|52998224725|GO-012345/O-6"));
    EXPECT_EQ(doRegistro(QStringLiteral("0100")).value(0).section(QLatin1Char('|'), 14, 14), QStringLiteral("3303302"));
}

// The store's first month of own notes by the windows: a store of the normal regime sells from the
// order (2 x 4,90 at the product's 18 %) and records the note's key by the sales list's "Chave NF-e",
// takes the goods back (the return's note, its key), types a purchase by hand (10 x 2,50 at 12 %,
// its key from the paper copy), returns one unit of it (the note, its key), and writes the month's
// EFD from the menu: every note in block C with its key, each analytic record as its note was issued,
// and the settlement adding them all.
TEST_F(PrimeiroDiaTest, TheMonthsOwnNotesAndATypedPurchaseGoIntoTheEfdSettledAsComputedByHand)
{
    entra();
    cadastraGrupoClienteFornecedorProduto(QStringLiteral("18,00"));
    fazPedido();
    cadastraFinanceiro();
    cadastraEnderecosDaEfd();
    // The store's regime, the product's ICMS situation and the client's address, in the store's
    // state.
    gravaNoutraEstacao({"update IMPOSTOMERC set CST = '00', ORIGMERC = '0' where CDMRC = 'P1'",
                        "update LOJA set TP1 = '3' where CDLOJA = '001'",
                        "update CLIENTES set ESTRES = 'SP', ENDRES = 'RUA DAS FLORES', NUMERO = '5'"});
    const QDate hoje = QDate::currentDate();
    // A key of the store's notes (series 0) or of the supplier's (series 1), with its check digit.
    const auto chave = [&](const char* cnpj, int serie, int numero) {
        return ChaveNfeTeste(QStringLiteral("35"), hoje.toString(QStringLiteral("yyMM")), QLatin1String(cnpj), serie, numero);
    };
    const auto daLoja = [&](const QString& sql) { return chave("33000167000101", 0, gravado(sql).value(0).toInt()); };

    script.clearMessages();
    const QString venda = fazVenda();
    ASSERT_FALSE(venda.isEmpty()) << script.texts().join(" / ").toStdString();
    const QString chaveVenda = daLoja(QStringLiteral("select NFE from CABVENDAS"));
    gravaChaveNaLista("EspelhoVenda", chaveVenda);

    // The whole sale back, and the return's note.
    naListaDoMenu<TFrm_ConsultaDevVendas>("DevolucaoVendasUmaNota", [&](TFrm_ConsultaDevVendas& lista) {
        script.onForm<TFrm_CabDevVendas>([&](TFrm_CabDevVendas& f) {
            digitaEEntra({{f.Edt_Venda, venda}, {f.Edt_Nf, QStringLiteral("1")}, {f.Edt_CfOp1, QStringLiteral("1202")}});
            salvaDevolucao(f);
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
        script.answer(ui::Button::Yes);   // "Gerar Nf-E ?"
        QTest::mouseClick(lista.Image1, Qt::LeftButton);
    });
    ASSERT_GT(gravado(QStringLiteral("select coalesce(max(NFE), 0) from CABDEVVENDAS")).value(0).toInt(), 0)
        << script.texts().join(" / ").toStdString();
    const QString chaveDevolucao = daLoja(QStringLiteral("select NFE from CABDEVVENDAS"));
    gravaChaveNaLista("DevolucaoVendasUmaNota", chaveDevolucao);

    // A purchase typed from the paper note: its header with the key, its item in the item dialog.
    const QString fornecedor = gravado(QStringLiteral("select CDFRN from FORNEC")).value(0);
    const QString chaveCompra = chave("11222333000181", 1, 732);
    lancaCompraDigitada({QStringLiteral("732"), chaveCompra, QStringLiteral("10"), QStringLiteral("2,50"), QStringLiteral("12"), {},
                         [&](TFrm_DetalhesCabCompras& f) {
                             // The header proposes the note's figures from its item.
                             EXPECT_EQ(f.Edt_Valor->text(), "25,00");
                             EXPECT_EQ(f.Edt_ValIcms->text(), "3,00");
                         }});
    ASSERT_EQ(gravado(QStringLiteral("select NDOCUM, CHV_NFE from CABCOMPRAS")), QStringList{"732|" + chaveCompra})
        << script.texts().join(" / ").toStdString();
    EXPECT_EQ(gravado(QStringLiteral("select CFOP, PERCICMS from MERCCOMPRAS")), QStringList{"5102|12.00"});

    // One unit of it back to the supplier, and the return's note.
    naListaDoMenu<TFrm_ConsultaDevCompras>("DevolucaoComprasCadastro", [&](TFrm_ConsultaDevCompras& lista) {
        script.onForm<TFrm_DetalhesCabDevCompras>([&](TFrm_DetalhesCabDevCompras& f) {
            digitaEEntra({{f.Edt_Fornec, fornecedor}, {f.Edt_Compra, QStringLiteral("732")}});
            script.onForm<TFrm_DetalhesDevMerc>([&](TFrm_DetalhesDevMerc& d) {
                EXPECT_EQ(d.Edt_QTDE->text(), "10");
                d.Edt_QTDE->setFocus();
                QTest::keyClick(d.Edt_QTDE, Qt::Key_End);
                QTest::keyClick(d.Edt_QTDE, Qt::Key_Backspace);
                QTest::keyClick(d.Edt_QTDE, Qt::Key_Backspace);
                QTest::keyClicks(d.Edt_QTDE, QStringLiteral("1"));
                enter(d.Edt_QTDE);
                QTest::mouseClick(d.TFrame21->Btn_Salvar, Qt::LeftButton);
            });
            f.Dbg_Grid->setFocus();
            QTest::keyClick(f.Dbg_Grid, Qt::Key_Return);
            EXPECT_EQ(f.Edt_Icms->text(), "12") << "the rate the purchase's item was credited at";
            digitaEEntra({{f.Edt_NfDev, QStringLiteral("1")}, {f.Edt_CfOp1, QStringLiteral("5202")}});
            salvaDevolucao(f);
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
        script.answer(ui::Button::Yes);   // "Gerar Nf-E ?"
        QTest::mouseClick(lista.Panel1, Qt::LeftButton);
    });
    ASSERT_EQ(gravado(QStringLiteral("select QUANTIDADE from DEVMERC")), QStringList{"1"}) << script.texts().join(" / ").toStdString();
    ASSERT_GT(gravado(QStringLiteral("select coalesce(max(NFE), 0) from CABDEVCOMPRAS")).value(0).toInt(), 0)
        << script.texts().join(" / ").toStdString();
    const QString chaveDevCompra = daLoja(QStringLiteral("select NFE from CABDEVCOMPRAS"));
    gravaChaveNaLista("DevolucaoComprasCadastro", chaveDevCompra);

    const QStringList linhas = geraEfdPeloMenu(QDate(hoje.year(), hoje.month(), 1));
    ASSERT_FALSE(linhas.isEmpty());
    const QString dia = hoje.toString(QStringLiteral("ddMMyyyy"));
    struct Caso {
        const char* nota;
        QString chave;
        QString c100;   // IND_OPER, IND_EMIT, DT_DOC, VL_DOC, VL_BC_ICMS, VL_ICMS
        QString c190;
    };
    const Caso casos[] = {
        {"the sale: 9,80 at 18 %", chaveVenda, "1|0|" + dia + "|9,80|9,80|1,76", "|C190|000|5102|18,00|9,80|9,80|1,76|0,00|0,00|0,00|0,00||"},
        {"the sales return, an entry of the store's own issue", chaveDevolucao, "0|0|" + dia + "|9,80|9,80|1,76",
         "|C190|000|1202|18,00|9,80|9,80|1,76|0,00|0,00|0,00|0,00||"},
        {"the typed purchase, under its entry CFOP", chaveCompra, "0|1|" + dia + "|25,00|25,00|3,00",
         "|C190|000|1102|12,00|25,00|25,00|3,00|0,00|0,00|0,00|0,00||"},
        {"the purchase return, an exit of the store's own issue", chaveDevCompra, "1|0|" + dia + "|2,50|2,50|0,30",
         "|C190|000|5202|12,00|2,50|2,50|0,30|0,00|0,00|0,00|0,00||"},
    };
    for (const Caso& c : casos) {
        const QStringList nota = linhasefd::daNota(linhas, c.chave).filter(QRegularExpression(QStringLiteral("^\\|C1[09]0\\|")));
        ASSERT_EQ(nota.size(), 2) << c.nota << "\n" << linhas.join(QLatin1Char('\n')).toStdString();
        const QStringList f = nota[0].split(QLatin1Char('|'));
        EXPECT_EQ((QStringList{f.value(2), f.value(3), f.value(10), f.value(12), f.value(21), f.value(22)}).join(QLatin1Char('|')),
                  c.c100)
            << c.nota << " " << nota[0].toStdString();
        EXPECT_EQ(nota[1], c.c190) << c.nota;
    }
    // Debits 1,76 + 0,30; credits 1,76 + 3,00: 2,70 carried over, nothing to pay.
    EXPECT_EQ(linhasefd::comCodigo(linhas, "E110"), QStringList{"|E110|2,06|0,00|0,00|0,00|4,76|0,00|0,00|0,00|0,00|0,00|0,00|0,00|2,70|0,00|"});
}

// A purchase of a product with IPI 10 % in its register, typed from the paper note (100 x 4,00):
// the item's IPI is its base at the rate, rounded once, as in the supplier order's item; the header's
// IPI and the note's total follow the items, and the payables and the month's EFD are made of them.
// "Pagamento" is the payment kind: a 2 typed there is told, the instalments are the terms.
TEST_F(PrimeiroDiaTest, ATypedPurchasesIpiOfItsRateGoesIntoTheNotesTotalThePayablesAndTheEfd)
{
    entra();
    cadastraGrupoClienteFornecedorProduto();
    cadastraFinanceiro();
    cadastraEnderecosDaEfd();
    gravaNoutraEstacao({"update MERCAD set IPICOMPRA = 10 where CDMRC = 'P1'",
                        "update IMPOSTOMERC set CST = '00', ORIGMERC = '0' where CDMRC = 'P1'",
                        "update LOJA set TP1 = '3' where CDLOJA = '001'"});
    const QDate hoje = QDate::currentDate();
    const QString chaveCompra =
        ChaveNfeTeste(QStringLiteral("35"), hoje.toString(QStringLiteral("yyMM")), QStringLiteral("11222333000181"), 1, 733);
    lancaCompraDigitada({QStringLiteral("733"), chaveCompra, QStringLiteral("100"), QStringLiteral("4,00"), QStringLiteral("12"),
                         [&](TFrm_DetalhesMercCompras& d) {
                             EXPECT_EQ(d.Edt_PercIPI->text(), "10,00") << "the register's rate";
                             EXPECT_EQ(d.Edt_Ipi->text(), "40,00");
                         },
                         [&](TFrm_DetalhesCabCompras& f) {
                             QTest::keyClick(f.RgPagar->Item(0), Qt::Key_Space);   // to be paid
                             EXPECT_EQ(f.Edt_Valor->text(), "400,00");
                             EXPECT_EQ(f.edt_ValIpi->text(), "40,00");
                             EXPECT_EQ(f.LblTotalNota->text(), "440,00");
                             script.clearMessages();
                             digita(f.Edt_Pgto, QStringLiteral("2"));
                             enter(f.Edt_Pgto);
                             EXPECT_EQ(script.texts(),
                                       QStringList{"Pagamento: 0 à vista ou 1 a prazo.\rAs parcelas são os prazos da aba "
                                                   "\"Cobrança\", um prazo em dias para cada parcela."});
                             EXPECT_EQ(f.Edt_Pgto->text(), "1");
                         }});
    EXPECT_EQ(gravado(QStringLiteral("select NDOCUM, SUBTOTALNF, IPI, TOTALNOTA, TIPO from CABCOMPRAS")),
              QStringList{"733|400.00|40.00|440.00|1"})
        << script.texts().join(" / ").toStdString();
    EXPECT_EQ(gravado(QStringLiteral("select QUANTFAT, PRUNIT, PERCIPI, IPI from MERCCOMPRAS")), QStringList{"100|4.0000|10.00|40.00"});
    EXPECT_EQ(gravado(QStringLiteral("select PARCELA, VLTIT from CONTASAPAGAR order by PARCELA")),
              (QStringList{"1|220.00", "2|220.00"}));

    const QStringList linhas = geraEfdPeloMenu(QDate(hoje.year(), hoje.month(), 1));
    const QStringList nota = linhasefd::daNota(linhas, chaveCompra).filter(QRegularExpression(QStringLiteral("^\\|C1[09]0\\|")));
    ASSERT_EQ(nota.size(), 2) << linhas.join(QLatin1Char('\n')).toStdString();
    const QStringList c100 = nota[0].split(QLatin1Char('|'));
    // VL_DOC, VL_MERC, VL_BC_ICMS, VL_ICMS, VL_IPI
    EXPECT_EQ((QStringList{c100.value(12), c100.value(16), c100.value(21), c100.value(22), c100.value(25)}),
              (QStringList{"440,00", "400,00", "400,00", "48,00", "40,00"}))
        << nota[0].toStdString();
    EXPECT_EQ(nota[1], "|C190|000|1102|12,00|440,00|400,00|48,00|0,00|0,00|0,00|40,00||");
}

// A sale of the order with a freight of 2,00 typed on its header: the freight has an indicator
// (none was chosen: the issuer's) in the window, the stored sale, the NF-e and the EFD; a sale kept
// without a freight type beside its freight is refused at the export, naming the field.
TEST_F(PrimeiroDiaTest, AFreightTypedOnTheSaleGivesItsIndicatorAndOneWithoutItIsRefusedAtTheExport)
{
    entra();
    cadastraGrupoClienteFornecedorProduto();
    fazPedido();
    cadastraFinanceiro();
    cadastraEnderecosDaEfd();
    // An exempt item (CST 40): the month's EFD has no ICMS to settle.
    gravaNoutraEstacao({"update IMPOSTOMERC set CST = '40', ORIGMERC = '0' where CDMRC = 'P1'",
                        "update LOJA set TP1 = '3' where CDLOJA = '001'",
                        "update CLIENTES set ESTRES = 'SP', ENDRES = 'RUA DAS FLORES', NUMERO = '5'"});
    script.clearMessages();
    const QString venda = fazVenda({{}, {}, QStringLiteral("2,00"), QStringLiteral("11,80"), nullptr});
    ASSERT_FALSE(venda.isEmpty()) << script.texts().join(" / ").toStdString();
    EXPECT_EQ(gravado(QStringLiteral("select FRETE, CONTAFRETE, TPFRETE2 from CABVENDAS")), QStringList{"2.000|0|0"});
    const QStringList linhasNfe = linhasDaNfeDaVenda(QStringLiteral("C/TOLVARNFE/TODASEMPRESAS/NF_E"));
    ASSERT_FALSE(linhasNfe.isEmpty());
    // modFrete beside the W02's vFrete.
    const QStringList x = linhasNfe.filter(QRegularExpression(QStringLiteral("^X\\|")));
    ASSERT_EQ(x.size(), 1) << linhasNfe.join(" / ").toStdString();
    EXPECT_EQ(x[0].section(QLatin1Char('|'), 1, 1), "0") << x[0].toStdString();
    EXPECT_EQ(linhasNfe.filter(QRegularExpression(QStringLiteral("^W02\\|"))).value(0).section(QLatin1Char('|'), 10, 10), "2.00");

    const QString nfe = gravado(QStringLiteral("select NFE from CABVENDAS")).value(0);
    const QDate hoje = QDate::currentDate();
    const QString chaveVenda =
        ChaveNfeTeste(QStringLiteral("35"), hoje.toString(QStringLiteral("yyMM")), QStringLiteral("33000167000101"), 0, nfe.toInt());
    gravaChaveNaLista("EspelhoVenda", chaveVenda);
    const QStringList linhas = geraEfdPeloMenu(QDate(hoje.year(), hoje.month(), 1));
    const QStringList c100 = linhasefd::daNota(linhas, chaveVenda).filter(QRegularExpression(QStringLiteral("^\\|C100\\|")));
    ASSERT_EQ(c100.size(), 1) << linhas.join(QLatin1Char('\n')).toStdString();
    // IND_FRT, VL_FRT
    EXPECT_EQ(c100[0].section(QLatin1Char('|'), 17, 18), "0|2,00") << c100[0].toStdString();

    // A sale kept with its freight beside "Nenhum" (before the window proposed the indicator), whose
    // note was never authorised: an authorised one is not exported again.
    gravaNoutraEstacao({"update CABVENDAS set CONTAFRETE = '2', TPFRETE2 = '9', CHV_NFE = null"});
    naListaDoMenu<TFrm_ConsultaCabVendas>("EspelhoVenda", [&](TFrm_ConsultaCabVendas& lista) {
        script.clearMessages();
        script.answer(ui::Button::Yes);   // "Gerar Nf-E ?"
        QTest::mouseClick(lista.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(script.lastText(),
                  "A venda tem \"Frete R$\" 2,00 com o \"Tipo de frete\" Nenhum, que a Nf-e declara \"9 - Sem frete\": escolha "
                  "CIF ou FOB no \"Tipo de frete\" da venda (o \"Indicador do tipo de frete\" 0 ou 1) e salve-a de novo: a Nf-e "
                  "não foi gerada.")
            << script.texts().join(" / ").toStdString();
    });
}

// An order's item typed by its code and Tab brings the packaging, the price and the stock its
// lookup's row brings; F2 opens the lookup in the order's "Cliente" and in the supplier editor's
// "Cidade", as in every code with a "..." beside it.
TEST_F(PrimeiroDiaTest, AnOrdersItemByItsCodeBringsWhatItsLookupBringsAndF2OpensTheLookups)
{
    entra();
    cadastraGrupoClienteFornecedorProduto();
    const QString cliente = gravado(QStringLiteral("select CDCLIE from CLIENTES")).value(0);
    // The order's representative (the first order registers one from its lookup).
    gravaNoutraEstacao({"insert into COMIS (CDCOM, NOMECOMIS, CDLOJA, STATUS) values ('R1', 'ROBERTO', '001', 'A')"});
    naListaDoMenu<TListaCadastro>("PedidosClientes", [&](TListaCadastro& lista) {
        script.onForm<TFrm_CabPedVendas>([&](TFrm_CabPedVendas& e) {
            digitaEEntra({{e.Edt_CdCom, QStringLiteral("R1")}});
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                t.DBGrid->setFocus();
                QTest::keyClick(t.DBGrid, Qt::Key_Return);
            });
            e.activateWindow();
            e.Edt_Cliente->setFocus();
            QTest::keyClick(e.Edt_Cliente, Qt::Key_F2);
            EXPECT_EQ(script.pendingForms(), 0) << "F2 opened the client lookup";
            EXPECT_EQ(e.Edt_Cliente->text(), cliente);
            EXPECT_EQ(e.LblCliente->text(), "MARIA DA SILVA");
            script.onForm<TFrm_DetalhesPedVendas>([&](TFrm_DetalhesPedVendas& d) {
                digita(d.Edt_Merc, QStringLiteral("p1"));
                QTest::keyClick(d.Edt_Merc, Qt::Key_Tab);
                EXPECT_EQ(script.pendingForms(), 0);
                EXPECT_EQ((QStringList{d.LblDsProduto->text(), d.Edt_Cor->text(), d.Edt_Preco->text(), d.LblEstAtual->text(),
                                       d.LblPrecoVenda->text()}),
                          (QStringList{"PARAFUSO SEXTAVADO", "UN", "4,90", "50", "4,90"}))
                    << script.texts().join(" / ").toStdString();
                digita(d.Edt_Qtde, QStringLiteral("3"));
                enter(d.Edt_Qtde);
                EXPECT_EQ(d.LblTotal->text(), "14,70");
                QTest::mouseClick(d.TFrame21->Btn_Salvar, Qt::LeftButton);
                EXPECT_EQ(e.ClientDataSet->recordCount(), 1) << script.texts().join(" / ").toStdString();
                d.close();
            });
            QTest::mouseClick(e.TFrameBotoesDeBaixo1->Btn_Incluir, Qt::LeftButton);
            script.answer(ui::Button::No);   // "Deseja imprimir o pedido agora ?"
            QTest::mouseClick(e.TFrameBotoesDeBaixo1->Btn_Salvar, Qt::LeftButton);
            fechou(e);
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
    });
    // The unit of the packaging, not the "UND" that stands for none.
    EXPECT_EQ(gravado(QStringLiteral("select I.CDMRC, I.COR, I.QTPEDIDA, I.PRUNIT, I.UNIDADE from MERCPEDVENDAS I")),
              QStringList{"P1|UN|3|4.9|UN"});

    naListaDoMenu<TListaCadastro>("FornecedoresProdutos", [&](TListaCadastro& lista) {
        script.onForm([&](QDialog& f) {
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                t.DBGrid->setFocus();
                QTest::keyClick(t.DBGrid, Qt::Key_Return);
            });
            auto* cidade = filho<QLineEdit>(f, "Edt_Cidade");
            f.activateWindow();
            cidade->setFocus();
            QTest::keyClick(cidade, Qt::Key_F2);
            EXPECT_EQ(script.pendingForms(), 0) << "F2 opened the city lookup";
            EXPECT_FALSE(cidade->text().isEmpty());
            EXPECT_FALSE(filho<QLabel>(f, "LblCidRes")->text().isEmpty());
            f.done(QDialog::Rejected);
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
    });
}

// A shop's clients as the register starts them: a person at the counter (no contributor, present,
// a final consumer), a company with its state registration a contributor that is no final consumer;
// the first tab says where these are. The return CFOPs of the system's own documents are there
// from the creation, and one missing names the window where CFOPs are registered. The product's
// CSOSN list offers the CSOSN codes only.
TEST_F(PrimeiroDiaTest, AShopsClientsStartAsItsSalesAreAndTheReturnCfopsAndCsosnListAreTheSystems)
{
    entra();
    cadastraGrupoClienteFornecedorProduto();
    incluiPeloMenu("Clientes", [&](QDialog& f) {
        QRadioButton* juridica = filho<QWidget>(f, "DbRgTipoCliente")->findChildren<QRadioButton*>().at(1);
        QTest::mouseClick(juridica, Qt::LeftButton, {}, QPoint(4, juridica->height() / 2));
        bool avisa = false;
        for (QLabel* l : filho<QWidget>(f, "TsPessoaJuridica")->findChildren<QLabel*>())
            avisa = avisa || (l->isVisibleTo(&f) && l->text().contains(QStringLiteral("aba \"Outros dados\"")));
        EXPECT_TRUE(avisa) << "the first tab says where the final consumer and the presence are";
        digitaNaMascara(filho<QLineEdit>(f, "Edt_Cgc"), QStringLiteral("11444777000161"));
        enter(filho<QLineEdit>(f, "Edt_Cgc"));
        digita(filho<QLineEdit>(f, "Edt_Nome2"), QStringLiteral("revenda dos parafusos ltda"));
        digita(filho<QLineEdit>(f, "Edt_InscEst"), QStringLiteral("110042490114"));
        enter(filho<QLineEdit>(f, "Edt_InscEst"));
        clicaSalvar(f);
    });
    EXPECT_EQ(gravado(QStringLiteral("select NOME, coalesce(INDIEDEST, '-'), CONSUMIDOR, INDPRES from CLIENTES order by CDCLIE")),
              (QStringList{"MARIA DA SILVA|9|S|1", "REVENDA DOS PARAFUSOS LTDA|1|N|1"}))
        << script.texts().join(" / ").toStdString();

    EXPECT_EQ(gravado(QStringLiteral("select CFOP from OPFISCAL where CFOP in ('1201', '1411', '2411', '5411', '6411', '1403') "
                                     "order by CFOP")),
              (QStringList{"1201", "1403", "1411", "2411", "5411", "6411"}));
    naListaDoMenu<TFrm_ConsultaDevVendas>("DevolucaoVendasUmaNota", [&](TFrm_ConsultaDevVendas& lista) {
        script.onForm<TFrm_CabDevVendas>([&](TFrm_CabDevVendas& f) {
            script.clearMessages();
            digitaEEntra({{f.Edt_CfOp1, QStringLiteral("1999")}});
            EXPECT_EQ(script.lastText(),
                      "Operação não cadastrada.\rCadastre-o em Tabelas > Vendas > Código fiscal de operação  (CFOP).");
            digitaEEntra({{f.Edt_CfOp1, QStringLiteral("1411")}});
            EXPECT_EQ(f.LblOperacao->text(), "DEVOLUCAO DE VENDA DE MERC. DE TERCEIROS EM OPERACAO COM ST");
            f.done(QDialog::Rejected);
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
    });

    naListaDoMenu<TFrm_Produtos>("Produtos", [&](TFrm_Produtos& lista) {
        script.onForm([&](QDialog& f) {
            auto* csosn = filho<QComboBox>(f, "CbxEspecie");
            auto* vista = qobject_cast<QListView*>(csosn->view());
            ASSERT_NE(vista, nullptr);
            QStringList oferecidos;
            for (int i = 0; i < csosn->count(); ++i)
                if (!vista->isRowHidden(i))
                    oferecidos << csosn->itemText(i).left(3);
            EXPECT_EQ(oferecidos, (QStringList{"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"}));
            EXPECT_EQ(csosn->currentText().left(3), "101");
            csosn->setFocus();
            QTest::keyClick(csosn, Qt::Key_Up);
            EXPECT_EQ(csosn->currentText().left(3), "101") << "the arrow keys skip the CST codes";
            f.done(QDialog::Rejected);
        });
        QTest::mouseClick(lista.TFrameBase1->TbIncluir, Qt::LeftButton);
    });
}

} // namespace
