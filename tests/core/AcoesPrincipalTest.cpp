// What the main window does by itself: the function keys, the outside programs, the small routines
// other windows call, the restore from the task bar, and the menu actions it runs (the stock
// accumulators, the two current-balance stock lists, the client e-mail selection, the lot validity).
#include "tests/registers/AmbienteCadastros.h"

#include "core/Calend.h"
#include "core/Percentuais.h"
#include "core/ProgramasExternos.h"
#include "core/UntAjuda.h"
#include "reports/RelEstoqueAtual.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QSettings>
#include <QTimer>

namespace {

// Runs the real main window on a test database and records its effects instead of letting them
// reach the desktop. The constructor puts recorders in the shared external launcher, so started
// commands land in iniciados and opened files in abertos, and the destructor puts the former
// launcher back. Files and settings the window looks for on drive C: are written under raiz, where
// C is a plain directory. Questions and modal windows are answered by script, whose answers and
// handlers must be queued before the action that needs them. The tests then compare recorded
// commands, report bands, messages and stored rows.
class AcoesPrincipalTest : public AmbienteCadastros {
protected:
    AcoesPrincipalTest()
    {
        // Kept before the replacement: the launcher is reached by reference and outlives the
        // fixture, while the lambdas below capture this and would be left pointing at a dead
        // object.
        antigo = lancadorExterno();
        lancadorExterno().inicia = [this](const QString& p, const QStringList& a) {
            // The '|' between the parts keeps an argument with spaces recognisable as one
            // argument, as in "calc|--nova|arquivo com espaço". Returning true reports the start
            // as successful.
            iniciados << (QStringList{p} + a).join(QLatin1Char('|'));
            return true;
        };
        lancadorExterno().abre = [this](const QUrl& u) {
            abertos << u;
            return true;
        };
        RegistraRelatoriosEstoque();
        // A Windows path on purpose: the tests find its files in raiz + "/C/tolvar/Sistema/", so
        // the drive letter becomes a directory name.
        principal->PastaLocal = QStringLiteral("C:\\tolvar\\Sistema\\");
        // The item begins with the store code; the store-bound tests expect rows of LOJA '001' and
        // none of '002'.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
    }
    ~AcoesPrincipalTest() override { lancadorExterno() = antigo; }

    void escreve(const QString& arquivo, const QByteArray& conteudo = "x")
    {
        // The name is relative to raiz and its missing directories are made first, since opening a
        // file for writing does not create them. An existing file is overwritten.
        const QString local = raiz.path() + "/" + arquivo;
        QDir().mkpath(QFileInfo(local).path());
        QFile f(local);
        // A failure here leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    void configura(const QString& chave, const QString& comando)
    {
        // Stores the command under the group "programas" of the settings file. The QSettings
        // object writes its changes out at the latest when it is destroyed at the end of this
        // function, so the window reads a complete file afterwards.
        QDir().mkpath(raiz.path() + "/C/tolvar");
        QSettings s(raiz.path() + "/C/tolvar/conexao.ini", QSettings::IniFormat);
        s.setValue("programas/" + chave, comando);
    }
    // The report's preview, closed at once; the texts of the bands of that name.
    QStringList linhasDoRelatorio(const QString& entrada, const QString& banda, QStringList* cabecalho = nullptr)
    {
        QStringList linhas;
        // Both the answer and the handler are queued before the menu entry runs, because the
        // question and the preview come up while it runs. The handler fills the local linhas by
        // reference.
        script.answer(ui::Button::Yes);
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            linhas = faixas(p.document(), banda);
            if (cabecalho)
                *cabecalho = faixas(p.document(), "QRBand1");
            p.BtnFechar->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, entrada));
        // Nothing left in the queue proves that the entry really asked its question before the
        // report.
        EXPECT_EQ(script.pendingAnswers(), 0);
        return linhas;
    }
    // Five stock rows of store 001 and one of store 002 (suppliers: 7 a long name, none for P4).
    void estoque()
    {
        // The rows are chosen by stock minus client orders: P1 AZUL gives -2 - 0 = -2, P1 VERDE -1
        // - 3 = -4, P2 5 - 8 = -3 and P4 -3 - 0 = -3. P3 has the lowest stock, -9, but is
        // inactive, so it must stay out of the lists. P2 also has -7 in store 002, which shows
        // whether another store leaks in.
        tdb.exec("insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO) values (7, 'FORNECEDOR DE NOME LONGO', 'F LTDA');"
                 "insert into MERCAD (CDMRC, DESCRMERC, CDFRN) values ('P1', 'CAMISA', 7);"
                 "insert into MERCAD (CDMRC, DESCRMERC, CDFRN) values ('P2', 'BERMUDA', 7);"
                 "insert into MERCAD (CDMRC, DESCRMERC, CDFRN) values ('P3', 'AGASALHO', 7);"
                 "insert into MERCAD (CDMRC, DESCRMERC) values ('P4', 'DESCRICAO DE PRODUTO COM MAIS DE QUARENTA LETRAS');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PEDFORN) values ('P1', 'AZUL', '001', 'A', -2, 0, 4);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PEDFORN) values ('P1', 'VERDE', '001', 'A', -1, 3, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PEDFORN) values ('P2', '', '001', 'A', 5, 8, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PEDFORN) values ('P3', '', '001', 'I', -9, 0, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PEDFORN) values ('P4', '', '001', 'A', -3, 0, 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, PEDCLIE, PEDFORN) values ('P2', '', '002', 'A', -7, 0, 0)");
    }

    LancadorExterno antigo;
    QStringList iniciados;
    QList<QUrl> abertos;
};

TEST(RotinasPrincipal, TextsToLengthPercentDifferenceAndVerticalText)
{
    // Zeros fill on the left and blanks on the right, but both routines cut a long text at its
    // end: "123456" in 4 gives "1234". Length 0 gives an empty text, and an empty text becomes
    // pure filling.
    const struct {
        const char* texto;
        int tamanho;
        const char* zeros;
        const char* brancos;
    } ajustes[] = {
        {"42", 5, "00042", "42   "}, {"123456", 4, "1234", "1234"}, {"AB", 4, "00AB", "AB  "}, {"AB", 0, "", ""}, {"", 2, "00", "  "},
    };
    for (const auto& a : ajustes) {
        EXPECT_EQ(TFrm_principal::AjustaStrZeros(a.texto, a.tamanho), a.zeros) << a.texto << " " << a.tamanho;
        EXPECT_EQ(TFrm_principal::AjustaStr(a.texto, a.tamanho), a.brancos) << a.texto << " " << a.tamanho;
    }
    // The difference is taken relative to the first number: 100 to 90 gives -10. A zero reference
    // cannot divide, so 0 to 5 counts as 100 and 0 to 0 as 0. The reference keeps its sign: from
    // -20 to -10 is 10 / -20, hence -50.
    const struct {
        double referencia, valor, esperado;
    } diferencas[] = {{100, 110, 10}, {100, 90, -10}, {0, 5, 100}, {0, 0, 0}, {50, 50, 0}, {-20, -10, -50}};
    for (const auto& d : diferencas)
        EXPECT_DOUBLE_EQ(TFrm_principal::PercentualDiferenca(d.referencia, d.valor), d.esperado) << d.referencia << " " << d.valor;
    // A carriage return follows each character, the last one included.
    EXPECT_EQ(TFrm_principal::TextoVertical("ab"), QString("a\rb\r"));
    EXPECT_EQ(TFrm_principal::TextoVertical(""), QString());
}

TEST_F(AcoesPrincipalTest, FunctionKeysFromAnyControlOfTheWindow)
{
    // Both the program's path and the last argument contain spaces, so the quotes must be honoured
    // and then removed.
    configura("planilha", "\"/opt/planilha nova/calc\" --nova \"arquivo com espaço\"");
    // The keys are sent to a child control, not to the window, as they must work wherever the
    // focus is.
    QWidget* controle = principal->edt_focus1;
    controle->setFocus();

    QTest::keyClick(controle, Qt::Key_F8);
    EXPECT_EQ(script.texts(), QStringList{"Opção não disponivel"});
    for (Qt::Key nada : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F9, Qt::Key_F12})
        QTest::keyClick(controle, nada);
    // Still the one message of F8: the four keys of the loop say nothing.
    EXPECT_EQ(script.messages().size(), 1u);

    // The spreadsheet is the installation's command, split as a command line, never a shell text.
    for (Qt::Key k : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F7})
        QTest::keyClick(controle, k, Qt::ShiftModifier);
    // Only the spreadsheet was configured; the text editor and the calculator show the commands
    // used when the settings name none.
    EXPECT_EQ(iniciados, (QStringList{"/opt/planilha nova/calc|--nova|arquivo com espaço", "libreoffice|--writer", "gnome-calculator"}));

    // Help and calendar are modal, so each needs a handler that closes it before its key is
    // pressed. The check for pending forms then proves that both opened.
    script.onForm<TFrmAjuda>([](TFrmAjuda& a) { a.reject(); });
    script.onForm<TFrm_Calend>([](TFrm_Calend& c) { c.reject(); });
    QTest::keyClick(controle, Qt::Key_F1);
    QTest::keyClick(controle, Qt::Key_F6);
    EXPECT_EQ(script.pendingForms(), 0);
}

TEST_F(AcoesPrincipalTest, TheManualAndTheNfeLauncherOpenOnlyWhatExistsAndIsAllowed)
{
    ASSERT_TRUE(ExecutaEntradaMenu(*principal, "Manual"));
    EXPECT_TRUE(abertos.isEmpty());   // no manual on this workstation: nothing, no message
    escreve("C/tolvar/Sistema/Manual/manual.Pdf");
    // The same entry as above; only the presence of the file makes the difference.
    ASSERT_TRUE(ExecutaEntradaMenu(*principal, "Manual"));
    ASSERT_EQ(abertos.size(), 1);
    // Only the end is compared, because the path starts with the test's own directory.
    EXPECT_TRUE(abertos[0].toLocalFile().endsWith("/C/tolvar/Sistema/Manual/manual.Pdf"));

    escreve("C/tolvar/Sistema/APLICATIVOS/EmissorNfe3.10.Jnlp");
    // The button stays hidden throughout, yet click() still fires, since Qt asks only whether a
    // button is enabled.
    EXPECT_TRUE(principal->BtnNfe->isHidden());
    EXPECT_EQ(principal->BtnNfe->toolTip(), "Nota fiscal eletrônica");
    principal->BtnNfe->click();   // no configuration row
    tdb.exec("insert into CONFIG (SEQPROD, USANFE) values (0, 'N')");
    principal->BtnNfe->click();
    // The one opening is still the manual's: neither a missing CONFIG row nor USANFE 'N' opens the
    // launcher.
    EXPECT_EQ(abertos.size(), 1);
    configura("nfe", "javaws -verbose");
    tdb.exec("update CONFIG set USANFE = 'S'");
    principal->BtnNfe->click();
    ASSERT_EQ(iniciados.size(), 1);
    // The configured command keeps its own argument and the launcher file comes after it as the
    // last one. The size of 1 checked before also shows that the two refused clicks started no
    // program.
    EXPECT_TRUE(iniciados[0].startsWith("javaws|-verbose|")) << iniciados[0].toStdString();
    EXPECT_TRUE(iniciados[0].endsWith("/C/tolvar/Sistema/APLICATIVOS/EmissorNfe3.10.Jnlp"));
    EXPECT_TRUE(script.messages().empty());
}

TEST_F(AcoesPrincipalTest, RestoringTheProgramBringsBackTheMinimisedWindow)
{
    QWidget janela;
    principal->FormMinimizado = &janela;
    // The event carries the state before the change. The old state is minimised and the window's
    // present one is not, which is what a restore looks like; sendEvent delivers it before
    // returning.
    QWindowStateChangeEvent restaurado(Qt::WindowMinimized);
    QCoreApplication::sendEvent(principal.get(), &restaurado);
    EXPECT_TRUE(janela.isVisible());

    // Also keeps the main window from holding the address of a local widget that dies with this
    // test. What follows checks only that a null pointer is tolerated.
    principal->FormMinimizado = nullptr;   // the window is gone: nothing to bring back
    QCoreApplication::sendEvent(principal.get(), &restaurado);
}

TEST_F(AcoesPrincipalTest, TheExitButtonBlinksTheWaitLabel)
{
    principal->BtnSair->click();
    EXPECT_TRUE(principal->TimerStatus->isActive());
    EXPECT_EQ(principal->LblStatus->text(), "Aguarde o fechamento das tabelas");
    EXPECT_FALSE(principal->LblStatus->isHidden());
    // The timer's routine is called by hand, so the test need not wait; each call flips the label
    // between hidden and shown.
    principal->TimerStatusTimer();
    EXPECT_TRUE(principal->LblStatus->isHidden());
    principal->TimerStatusTimer();
    EXPECT_FALSE(principal->LblStatus->isHidden());
}

TEST_F(AcoesPrincipalTest, TheAccumulatorCleanUpZeroesEveryStoreAfterTheQuestion)
{
    // The accumulators add up to 21 in store 001 and 30 in store 002, 51 together, and the stocks
    // to 10 + 20 = 30. Two stores show that the clean-up is not limited to the selected one.
    tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA, VNDPER, DEVPER, CMPPER, CRTPER, TRCPER, DEVFOR, SDATEST) values ('P1', 'AZUL', '001', 1, 2, 3, 4, 5, 6, 10);"
             "insert into MERLOJ (CDMRC, COR, LOJA, VNDPER, DEVPER, CMPPER, CRTPER, TRCPER, DEVFOR, SDATEST) values ('P1', '', '002', 7, 8, 9, 1, 2, 3, 20)");
    const QString soma = "select sum(VNDPER + DEVPER + CMPPER + CRTPER + TRCPER + DEVFOR), sum(SDATEST) from MERLOJ";

    script.answer(ui::Button::No);
    ASSERT_TRUE(ExecutaEntradaMenu(*principal, "LimpezaAcumuladores"));
    // After "No" both sums are as inserted.
    EXPECT_EQ(gravado(soma), QStringList{"51|30"});

    script.answer(ui::Button::Yes);
    ASSERT_TRUE(ExecutaEntradaMenu(*principal, "LimpezaAcumuladores"));
    EXPECT_EQ(gravado(soma), QStringList{"0|30"});   // committed; the stock itself untouched
    EXPECT_EQ(script.lastText(), "Acumuladores de estoque zerados com sucesso.");
}

TEST_F(AcoesPrincipalTest, NegativeStockListsTheActiveRowsOfTheStoreByColour)
{
    // "No" must end the entry before any search; "Yes" on a table without negative stock ends in
    // the message and opens no preview.
    script.answer(ui::Button::No);
    ASSERT_TRUE(ExecutaEntradaMenu(*principal, "RelEstoqueNegativo"));
    script.answer(ui::Button::Yes);   // nothing negative yet
    ASSERT_TRUE(ExecutaEntradaMenu(*principal, "RelEstoqueNegativo"));
    EXPECT_EQ(script.lastText(), "Não foram encontrados registros.");
    EXPECT_EQ(script.pendingForms(), 0);

    estoque();
    // The format is written with a point, but the report prints the decimal comma: -2,00.
    principal->FormatoDecimais = "0.00";
    QStringList cabecalho;
    EXPECT_EQ(linhasDoRelatorio("RelEstoqueNegativo", "Detalhe", &cabecalho),
              (QStringList{"P1|AZUL|CAMISA|FORNECEDOR DE N|-2,00", "P1|VERDE|CAMISA|FORNECEDOR DE N|-1,00",
                           "P4||DESCRICAO DE PRODUTO COM MAIS DE QUARENT||-3,00"}));
    // The heading is checked for content before its first element is used. "Embal." is the title
    // that stands over the colour column.
    ASSERT_FALSE(cabecalho.isEmpty());
    EXPECT_TRUE(cabecalho[0].contains("Relatório de estoque negativo"));
    EXPECT_TRUE(cabecalho[0].endsWith("Código|Embal.|Descrição|Fornecedor|Qtde")) << cabecalho[0].toStdString();
}

TEST_F(AcoesPrincipalTest, AvailableStockListsNegativeStockOrNegativeAvailability)
{
    estoque();
    principal->FormatoDecimais = "0";
    // In a database made from the current schema the server computes DISPONIVEL, so the list needs
    // no refresh of it.
    EXPECT_TRUE(DisponivelCalculado());
    // The numbers are stock, client orders, availability and supplier orders. P2 is listed despite
    // its stock of 5, since 5 - 8 = -3. Rows come by description, which puts BERMUDA before
    // CAMISA; supplier names are cut to 15 characters and descriptions to 40.
    const QStringList esperado{"P2|BERMUDA|FORNECEDOR DE N|5|8|-3|0", "P1|CAMISA|FORNECEDOR DE N|-2|0|-2|4",
                               "P1|CAMISA|FORNECEDOR DE N|-1|3|-4|0", "P4|DESCRICAO DE PRODUTO COM MAIS DE QUARENT||-3|0|-3|0"};
    EXPECT_EQ(linhasDoRelatorio("RelEstoqueDisponivel", "BandaDetalhe"), esperado);
}

TEST_F(AcoesPrincipalTest, AvailableStockCountsEachColourBelowZeroAsALine)
{
    estoque();
    // Leaves one product in two colours, so a total of 2 can only come from counting lines, not
    // distinct products.
    tdb.exec("delete from MERLOJ where CDMRC <> 'P1'");
    principal->FormatoDecimais = "0";
    EXPECT_EQ(linhasDoRelatorio("RelEstoqueDisponivel", "BandaDetalhe").size(), 2);
    EXPECT_EQ(linhasDoRelatorio("RelEstoqueDisponivel", "QRBand5"), QStringList{"Quantidade de produtos :|2"});
}

TEST_F(AcoesPrincipalTest, AvailableStockAnsweredNoLeavesAStoredColumnAsItWas)
{
    // Swaps the computed column for a stored one, the form an older database has; only a stored
    // column can be updated by hand below.
    tdb.exec("alter table MERLOJ drop DISPONIVEL;"
             "alter table MERLOJ add DISPONIVEL numeric(18,3) default 0");
    estoque();
    // 99 matches no row's stock minus orders, so a recalculation would show at once.
    tdb.exec("update MERLOJ set DISPONIVEL = 99");
    script.answer(ui::Button::No);
    ASSERT_TRUE(ExecutaEntradaMenu(*principal, "RelEstoqueDisponivel"));
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_EQ(gravado("select distinct DISPONIVEL from MERLOJ"), QStringList{"99.000"});
}

TEST_F(AcoesPrincipalTest, AvailableStockRefreshesAStoredColumnOfAnOlderDatabase)
{
    tdb.exec("alter table MERLOJ drop DISPONIVEL;"
             "alter table MERLOJ add DISPONIVEL numeric(18,3) default 0");
    estoque();
    // A stale value for each row: P2, with stock 5, can reach the list only after its availability
    // becomes -3.
    tdb.exec("update MERLOJ set DISPONIVEL = 99");
    principal->FormatoDecimais = "0";
    EXPECT_FALSE(DisponivelCalculado());
    EXPECT_EQ(linhasDoRelatorio("RelEstoqueDisponivel", "BandaDetalhe").size(), 4);
    // Every store's rows were refreshed, and committed.
    EXPECT_EQ(gravado("select LOJA, CDMRC, COR, DISPONIVEL from MERLOJ where CDMRC = 'P2' order by LOJA"),
              (QStringList{"001|P2||-3.000", "002|P2||-7.000"}));
}

TEST_F(AcoesPrincipalTest, ClientMailSelectsActiveClientsWithAnAddress)
{
    EXPECT_FALSE(principal->SelecionaClientesEmail());
    EXPECT_EQ(script.lastText(), "Não foi encontrado nenhum cliente com email cadastrado.");
    // ANA and ZECA qualify; BIA has an empty address and CAIO is inactive. ZECA is inserted first
    // to show that the result is ordered by name.
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, EMAIL, STATUS) values (1, 'ZECA', 'z@x', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, EMAIL, STATUS) values (2, 'ANA', 'a@x', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, EMAIL, STATUS) values (3, 'BIA', '', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, EMAIL, STATUS) values (4, 'CAIO', 'c@x', 'I')");
    ASSERT_TRUE(principal->SelecionaClientesEmail());
    QStringList nomes;
    // The selection is left open in the shared query dm->IbqAux on its first row, and the next
    // call replaces it, so it must be read before that.
    for (Query* q = dm->IbqAux; !q->eof(); q->next())
        nomes << q->fieldByName("NOME").asString();
    EXPECT_EQ(nomes, (QStringList{"ANA", "ZECA"}));

    // A user tied to a representative mails only that representative's clients.
    tdb.exec("update CLIENTES set CDCOM = 'R1' where CDCLIE = 1;"
             "insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('ANA', '2026-01-01', 'R1')");
    // The same window now answers differently, so the user's representative is looked up at each
    // call and not kept from the first.
    ASSERT_TRUE(principal->SelecionaClientesEmail());
    nomes.clear();
    for (Query* q = dm->IbqAux; !q->eof(); q->next())
        nomes << q->fieldByName("NOME").asString();
    EXPECT_EQ(nomes, QStringList{"ZECA"});
}

TEST_F(AcoesPrincipalTest, LotValidityGivesEachMovementOnceWhateverTheColoursOfItsProduct)
{
    EXPECT_FALSE(principal->PreencheValidade());
    EXPECT_EQ(script.lastText(), "Este produto não tem movimentação de estoque para esta empresa.");

    // Three colours of one product and four movements: joined on the product alone, each movement
    // would come back once per colour. L3 belongs to ROSA, whose stock is 0, and the fourth
    // movement names no lot.
    tdb.exec("insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('01', 'ENTRADA', 'E');"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('P1', 'AZUL', '001', 5);"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('P1', 'VERDE', '001', 3);"
             "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('P1', 'ROSA', '001', 0);"
             "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, LOTE, VALIDADE) values (1, 'P1', 'AZUL', '001', '01', 'L1', '2027-03-01');"
             "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, LOTE, VALIDADE) values (2, 'P1', 'VERDE', '001', '01', 'L2', '2027-01-01');"
             "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, LOTE, VALIDADE) values (3, 'P1', 'ROSA', '001', '01', 'L3', '2027-02-01');"
             "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, CDMOVIM, VALIDADE) values (4, 'P1', 'AZUL', '001', '01', '2027-02-01')");
    // Drops the message of the first call, so that the empty list checked at the end speaks for
    // the second call alone.
    script.clearMessages();
    ASSERT_TRUE(principal->PreencheValidade());
    QStringList linhas;
    // Rows come by validity: L2 of January before L1 of March, although L1 was inserted first.
    for (Query* q = dm->Qr_Validade; !q->eof(); q->next())
        linhas << q->fieldByName("LOTE").asString() + "|" + q->fieldByName("COR").asString() + "|" + q->fieldByName("SDATEST").asString();
    // Not ROSA (no stock), not the movement without a lot; each once, with its own colour's stock.
    EXPECT_EQ(linhas, (QStringList{"L2|VERDE|3", "L1|AZUL|5"}));
    EXPECT_TRUE(script.messages().empty());
    EXPECT_TRUE(principal->LblStatus->text().isEmpty());
}

TEST_F(AcoesPrincipalTest, PricePercentagesFillTheirWindowFromTheOneRow)
{
    // Parent of the controls made below, which Qt deletes with it; ControlesPercentuais only
    // points to them.
    QWidget janela;
    ControlesPercentuais c;
    for (size_t i = 0; i < 15; ++i) {
        c.Edt_Perc[i] = new QLineEdit(&janela);
        c.CbPreco[i] = new QComboBox(&janela);
        c.CbPreco[i]->addItems({"Preço 1", "Preço 2", "Preço 3", "Preço 4"});
        // Item 1 is neither a combo's usual first item nor one the row below selects, so a combo
        // left alone can be told from a changed one.
        c.CbPreco[i]->setCurrentIndex(1);
    }
    c.Memo = new QTextEdit(&janela);
    PreenchePercentuais(c);   // no row: nothing changes
    EXPECT_EQ(c.CbPreco[0]->currentIndex(), 1);

    // Array index i belongs to column i + 1: PERC15 fills Edt_Perc[14].
    tdb.exec("insert into PERCENTUAL (PERC1, PERC2, PERC15, TIPOPRECO1, TIPOPRECO2, TIPOPRECO3, TIPOPRECO15, MEMO)"
             " values (1234.5, 0, 7.126, '4', '1', '', '9', 'obs')");
    PreenchePercentuais(c);
    // Thousands point, decimal comma and two decimals; 7.126 is rounded to "7,13".
    EXPECT_EQ(c.Edt_Perc[0]->text(), "1.234,50");
    EXPECT_EQ(c.Edt_Perc[1]->text(), "0,00");
    EXPECT_EQ(c.Edt_Perc[14]->text(), "7,13");
    // A stored type is one above the combo's index, so '4' selects item 3 and '1' item 0.
    EXPECT_EQ(c.CbPreco[0]->currentIndex(), 3);
    EXPECT_EQ(c.CbPreco[1]->currentIndex(), 0);
    EXPECT_EQ(c.CbPreco[2]->currentIndex(), 1);    // empty type: the combo keeps its item
    EXPECT_EQ(c.CbPreco[14]->currentIndex(), 1);   // unknown type too
    EXPECT_EQ(c.Memo->toPlainText(), "obs");
}

} // namespace
