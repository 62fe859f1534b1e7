// The four exchange runs of the main window's desktop pop-up: each shows its notice, runs one
// cycle of a communicator of its own, then its step, tells the end and frees the communicator.
#include "tests/registers/AmbienteCadastros.h"

#include "exchange/JanelasComunicacao.h"
#include "exchange/UDM.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMenu>

#include <memory>

namespace {

// Runs the desktop pop-up's exchange entries against a test folder tree and a real database. The
// fixture makes the working folder, the store folder with a link to the test database, and the ini
// file, then registers the exchange windows. The first test triggers the four entries in turn, and
// what one run leaves on disk and in the database is there for the next. The second closes a menu
// right to the user and checks that the receiving entry is refused. Answers to message boxes are
// queued before an entry is triggered.
class ExecucoesComunicadorTest : public AmbienteCadastros {
protected:
    ExecucoesComunicadorTest()
    {
        anterior = QDir::currentPath();
        QDir().mkpath(local("C/TOLVAR/SISTEMA"));
        QDir().mkpath(local("C/LOJA1/DADOS"));
        QDir().mkpath(local("C/LOJA1/RECEP"));
        QDir::setCurrent(local("C/TOLVAR/SISTEMA"));
        QFile::link(tdb.path(), local("C/LOJA1/DADOS/ESTOQUE.FDB"));
        QFile ini(local("C/TOLVAR/Tolvar.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("\r\n\r\n\r\nC\r\nLoja1\r\n\r\n002\r\n");
        ini.close();
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, DATAUA) values ('A1', 'ARRUELA', 'P', 'A', "
                 "'2020-01-01 10:00:00');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, STATUS) values ('A1', '', '001', 3, 'A')");
        RegistraJanelasComunicacao();
    }
    // This body runs before the base fixture is torn down, so the process has already left the
    // test folder by then.
    ~ExecucoesComunicadorTest() override { QDir::setCurrent(anterior); }

    QString local(const QString& relativo) const { return raiz.path() + QLatin1Char('/') + relativo; }

    QString anterior;
};

TEST_F(ExecucoesComunicadorTest, EachRunOfTheDesktopPopUpRunsItsStepAndTellsItsEnd)
{
    struct Caso {
        const char* titulo;
        const char* aviso;
        const char* fim;
    };
    const Caso casos[] = {
        {"Transmitir produtos", "Aguarde Transmissão de Produtos para Terminais...", "Transmissão de Produtos encerrada."},
        {"Transmitir produtos de 1 dia", "Aguarde Transmissão de Produtos Atualizados em 1 dia para Terminais...",
         "Transmissão de Produtos de 1 dia encerrada."},
        {"Transmitir produtos de 2 dias", "Aguarde Transmissão de Produtos Atualizados em 2 dias para Terminais...",
         "Transmissão de Produtos de 2 dias encerrada."},
        {"Receber vendas", "Aguarde Recebendo Vendas dos Terminais...", "Recepção de Vendas encerrada. "},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        std::unique_ptr<QMenu> menu(principal->MontaMenuDesktop());
        QAction* acao = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8(caso.titulo))
                acao = a;
        ASSERT_NE(acao, nullptr);
        // Cleared per case, so that the list compared below holds this run's messages alone.
        script.clearMessages();
        // The answer has to wait in the queue: the closing message comes up inside trigger(),
        // before control returns here.
        script.answer(ui::Button::Ok);
        acao->trigger();
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(caso.fim)});
        // The label keeps its notice after the panel is hidden, which lets the text be checked
        // once the run is over.
        EXPECT_EQ(principal->LblComunica->text(), QString::fromUtf8(caso.aviso));
        EXPECT_FALSE(principal->PnlComunica->isVisible());
        EXPECT_EQ(DM, nullptr);
    }
    // The first cycle wrote every product; the later runs found none changed since.
    EXPECT_EQ(QDir(local("C/LOJA1/TRANS")).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(QFile::exists(local("C/TOLVAR/SISTEMA/UltEnvioProd.txt")));
}

TEST_F(ExecucoesComunicadorTest, ReceivingSalesHoldsTheRightOfTheMenusOwnPostingOfThem)
{
    const auto posicao = PosicaoEntradaMenu(QStringLiteral("ProcessarMovimentoPdv"));
    ASSERT_TRUE(posicao);
    EXPECT_EQ(PosicaoEntradaMenu(QStringLiteral("ReceberVendas")), posicao);
    // A row in ACESSO closes the entry to that user: with it in place the run below ends in the
    // refusal message.
    tdb.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('ANA', %1, %2, %3)")
                 .arg(posicao->principal)
                 .arg(posicao->menu)
                 .arg(posicao->submenu));
    std::unique_ptr<QMenu> menu(principal->MontaMenuDesktop());
    QStringList refusados;
    for (QAction* a : menu->actions()) {
        if (a->text() != QStringLiteral("Receber vendas"))
            continue;
        script.clearMessages();
        a->trigger();
        // If no entry bears the title, the list stays empty and the comparison below fails, so a
        // renamed entry can't pass unnoticed.
        refusados = script.texts();
    }
    EXPECT_EQ(refusados, QStringList{MensagemAcessoNegado()});
    // The refusal comes with no communicator left behind and no sale posted.
    EXPECT_EQ(DM, nullptr);
    EXPECT_EQ(gravado("select count(*) from CABVENDAS"), QStringList{"0"});
    // The transmissions post nothing and hold no right.
    EXPECT_FALSE(PosicaoEntradaMenu(QStringLiteral("TransmitirProdutos")));
}

} // namespace
