// The store parameters form and the user's display settings it saves with them.
#include "core/Cores.h"
#include "core/DTMQUIROVAL.h"
#include "core/JanelasSistema.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/Parametros.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/Impressao.h"
#include "tests/support/UiScript.h"

#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// The colours are spelled in different ways on purpose of the checks below: hex such as $00123456,
// mixed-case names such as clMoneyGreen, and the lower-case clinfobk. A save that rewrote them in
// one spelling would show.
const char* const kUsuarioAna =
    "insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE, CORBARRAFIXA, CORTELAPRINCIPAL, NOMEDAFONTEDOTITULO,"
    " TAMANHOTITULOFIXO, STYLEDOTITULO, CORFONTETITULO, NOMEDAFONTEDASLINHAS, TAMANHOLINHAS, STYLEDASLINHAS, CORFONTELINHAS,"
    " CORLINHA1, CORLINHA2, CORFOCO, MOSTRAHINT) values ('ANA', 'x', current_date, '2', '$00123456', '$00ABCDEF', 'Arial',"
    " 12, 'Bold', 'clNavy', 'MS Sans Serif', 8, 'Normal', 'clBlack', 'clMoneyGreen', 'clSilver', 'clinfobk', 'S')";
// The order of these columns is the order of the parts joined by '|' in the expected strings, so a
// change here means changing those strings too.
const char* const kCoresAna =
    "select CORBARRAFIXA, CORTELAPRINCIPAL, NOMEDAFONTEDOTITULO, TAMANHOTITULOFIXO, STYLEDOTITULO, CORFONTETITULO,"
    " NOMEDAFONTEDASLINHAS, TAMANHOLINHAS, STYLEDASLINHAS, CORFONTELINHAS, CORLINHA1, CORLINHA2, CORFOCO, MOSTRAHINT"
    " from USUARIO where USUARIO = 'ANA'";
// As with the colours, the expected strings follow this column order: the third part is TIPONOTA,
// the fourteenth DECIMAIS and the sixteenth NUMERONOTAFISCAL.
const char* const kParametros001 =
    "select CDLOJA, CHAVE, TIPONOTA, MARCAEMPRESAS, TAMDESCRPRODUTO, PRODAUTOMATICO, TIPONOTACFOP, GERARFINANCEIRO,"
    " RATEIOCOMPRAS, ALTERAORC, MONTAPRODUTOS, MOSTRAPEDIDOS, EXECUTAALTERADADOS, DECIMAIS, REGISTROSNOTAFISCAL,"
    " NUMERONOTAFISCAL, CODCONTACOMPRA, CDPLANCOMPRA, MODELO from PARAMETROS where CDLOJA = '001'";

// Goes through a real click so that the form's own handlers run, such as the one that enables
// Rdg_Casas. A disabled button ignores click(), so the group must be enabled first. The item
// counts from 0 and must exist, since at() does not accept an index out of range.
void clica(TRadioGroup* grupo, int item)
{
    grupo->findChildren<QRadioButton*>().at(item)->click();
}

// Gives each test a fresh database, a data module connected to it, the user ANA and a main window
// with store 001 selected. A test usually puts its rows in with tdb, works on the form inside
// abre() and then checks the result with gravado().
class ParametrosTest : public ::testing::Test {
protected:
    ParametrosTest()
    {
        // The root is set before the data module is built and stays set until the destructor, so
        // paths are resolved inside the temporary directory for the whole test.
        caminhos::defineRaiz(raiz.path());
        dm = std::make_unique<TDmQuiroval>(TDmQuiroval::SemConexao{});
        // The connection has to point at the test database before it is opened, and must be open
        // before the main window is built.
        tdb.pointAt(dm->DbQuiroval);
        dm->DbQuiroval.open();
        dm->UsuarioLogado = "ANA";
        principal = std::make_unique<TFrm_principal>();
        principal->Lblusuario->setText("ANA");
        // The code stands in front of the name in the box. The rows that the tests save come out
        // under that code, CDLOJA 001.
        principal->ComboEmpresa->addItem("001   -  LOJA 001");
        principal->ComboEmpresa->setCurrentIndex(0);
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA, STATUS) values ('001', 'LOJA 001', 'A');");
        tdb.exec(QString::fromLatin1(kUsuarioAna) + ';');
        RegistraJanelasParametros();
        // Many tests compare the full list of messages, so anything told during the setup is
        // dropped here.
        script.clearMessages();
    }
    ~ParametrosTest() override
    {
        // No event loop runs between tests, so objects waiting on deleteLater() are deleted by
        // hand while the main window and the data module still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window goes before the data module it was built on, the reverse of the constructor,
        // and the root is reset last.
        principal.reset();
        dm.reset();
        caminhos::defineRaiz(QString());
    }

    // Opens the form from its menu entry and hands it to `drive`.
    void abre(std::function<void(TFrm_Parametros&)> drive)
    {
        // The handler is registered before the menu entry runs, because it has to act while the
        // form is open. With pendingForms() back at 0, the form did appear and drive was called.
        // When a save is refused the form stays open, so drive must then leave through _SairGrp.
        script.onForm<TFrm_Parametros>(std::move(drive));
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, "Parametros"));
        EXPECT_EQ(script.pendingForms(), 0);
        // The closed form is deleted through a posted event, which is delivered here so that the
        // next check, and the next opening in the same test, find it gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frm_Parametros, nullptr);   // freed on close
    }
    static void salva(TFrm_Parametros& f) { f.TFrame21->Btn_Salvar->click(); }

    // What another workstation sees (only what was committed), columns joined by '|'.
    QStringList gravado(const QString& sql)
    {
        // The reader needs a connection of its own: on the form's connection a save left
        // uncommitted would look as if it had been stored.
        auto outra = tdb.connectAgain();
        Query q(*outra);
        q.setSql(sql);
        QStringList linhas;
        for (q.open(); !q.eof(); q.next()) {
            QStringList campos;
            // Null is spelled out because asString() alone could not tell it from an empty text.
            // In "DIN||<null>|99|ZZ" the second column is an empty text and the third is null. A
            // query without rows gives an empty list.
            for (int i = 0; i < q.fieldCount(); ++i)
                campos << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
            linhas << campos.join(QLatin1Char('|'));
        }
        return linhas;
    }

    // Members are destroyed in reverse order, so the directory and the database outlive the module
    // and the window that use them. Keep the last two below tdb.
    QTemporaryDir raiz;
    UiScript script;
    TestDatabase tdb;
    std::unique_ptr<TDmQuiroval> dm;
    std::unique_ptr<TFrm_principal> principal;
};

// The first save has to insert the row and the second has to update it. The list from gravado()
// has one line per row, so a second insert would show as an extra line.
TEST_F(ParametrosTest, AStoreWithoutRowOpensWithTheDefaultsAndTwoSavesLeaveOneRow)
{
    abre([&](TFrm_Parametros& f) {
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TabIniciar);
        EXPECT_EQ(f.PageControl1->count(), 5);
        EXPECT_EQ(f.Edt_MeioPgCompra->text(), "");
        // An empty chart code still shows the dots of the mask, which groups ten digits as 2, 2, 2
        // and 4.
        EXPECT_EQ(f.Med_PlanoCompra->displayText(), "  .  .  .    ");
        // Formulário, Sim, 60 colunas, Sem CFOP, A Nota Fiscal, decimals Não; the other groups Não.
        EXPECT_EQ(f.Rdg_TipoNota->ItemIndex(), 1);
        EXPECT_EQ(f.Rdg_MarcaEmpresas->ItemIndex(), 0);
        EXPECT_EQ(f.Rdg_TamDescricao->ItemIndex(), 1);
        EXPECT_EQ(f.Rdg_TipoNotaCfop->ItemIndex(), 1);
        EXPECT_EQ(f.Rdg_GerarFinanceiro->ItemIndex(), 1);
        EXPECT_EQ(f.Rdg_Decimais->ItemIndex(), 1);
        // The number of decimal places can be chosen just while Rdg_Decimais is on its first
        // button.
        EXPECT_FALSE(f.Rdg_Casas->isEnabled());
        for (TRadioGroup* g : {f.Rdg_Rateio, f.Rdg_AlteraOrc, f.Rdg_MontaProdutos, f.Rdg_MostraPedidos, f.Rdg_ExecutaAltera,
                               f.Rdg_ProdAutomatico})
            EXPECT_EQ(g->ItemIndex(), 1) << g->title().toStdString();
        salva(f);
    });
    EXPECT_EQ(script.texts(), QStringList());
    // The defaults as stored: note type 2 for the second button, S for the first button of
    // MARCAEMPRESAS and for Sem CFOP, N for the second button of GERARFINANCEIRO. DECIMAIS is an
    // empty text, the two empty counters become 0, and the empty account stays null.
    EXPECT_EQ(gravado(kParametros001), QStringList{"001|1|2|S|1|1|S|N|N|N|N|N|N||0|0|<null>||"});

    abre([&](TFrm_Parametros& f) {
        EXPECT_EQ(f.Rdg_TipoNota->ItemIndex(), 1);
        // The box was empty at the first opening. It shows 0 now because the first save stored an
        // empty counter as 0.
        EXPECT_EQ(f.Edt_UltimaNota->text(), "0");
        f.Edt_UltimaNota->setText("57");
        f.Edt_ContaCompra->setText("");
        clica(f.Rdg_Decimais, 0);
        EXPECT_TRUE(f.Rdg_Casas->isEnabled());
        // The second button gives three decimal places, stored as the format ",0.000".
        clica(f.Rdg_Casas, 1);
        clica(f.Rdg_TipoNota, 0);
        salva(f);
    });
    // Against the first save, just the note type (2 to 1), the format and the note counter (0 to
    // 57) have changed.
    EXPECT_EQ(gravado(kParametros001), QStringList{"001|1|1|S|1|1|S|N|N|N|N|N|N|,0.000|0|57|<null>||"});
    // The save also has to refresh what the main window holds in memory, or the rest of the
    // program would go on with the old format and counter until the next reading.
    EXPECT_EQ(principal->FormatoDecimais, ",0.000");
    ASSERT_NE(principal->ParametrosLidos(), nullptr);
    EXPECT_EQ(principal->ParametrosLidos()->numeroNotaFiscal, std::optional<qint64>(57));
}

// Covers the round trip: the stored row is shown, saved without a change and compared over all its
// columns. A column that the save forgets, clears or reformats makes the two readings differ.
TEST_F(ParametrosTest, AStoredRowFillsEveryControlAndSavesBackUnchanged)
{
    tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('DIN', 'DINHEIRO');"
             "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('CHV', 'CHEQUE A VISTA');"
             "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('CHP', 'CHEQUE PRE');"
             "insert into CONTA (CODCONTA, TIPO, DESCRCONTA) values (7, 'C', 'BANCO SETE');"
             "insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0102030004', 'COMPRAS');"
             "insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0102030005', 'FRETES');"
             "insert into CONFIGURANOTAFISCAL (SEQ, MODELOIMPRESSORA) values (3, 'EPSON LX');"
             "insert into CLIENTES (CDCLIE, NOME) values (42, 'CONSUMIDOR');"
             "insert into PARAMETROS (CDLOJA, CHAVE, CDMPGRECNF, CODCONTACOMPRA, CDPLANFRETE, CDPLANCOMPRA, RATEIOCOMPRAS,"
             " CDMPGVENDA, CODCONTAVENDA, CHEQUEVISTA, CHEQUEPRE, CLIENTESDIVERSOS, CODCONTACAIXA, GERARFINANCEIRO,"
             " MONTAPRODUTOS, ALTERAORC, MOSTRAPEDIDOS, TAMDESCRPRODUTO, DECIMAIS, EXECUTAALTERADADOS, NOTAFISCAL1,"
             " NOTAFISCAL2, REGISTROSNOTAFISCAL, TIPONOTA, NUMERONOTAFISCAL, MODELO, MODELOIMPRESSORA, TIPONOTACFOP,"
             " DIASCHEQUESUPERIOR, DIASCHEQUEINFERIOR, DIASCHEQUEINTERESTADUALSUP, DIASCHEQUEINTERESTADUALINF, VALIDADE,"
             " CONDICAO, FATMINIMO, PRAZOENTREGA, MARCAEMPRESAS, PRODAUTOMATICO) values ('001', 1, 'DIN', 7, '0102030005',"
             " '0102030004', 'S', 'DIN', 7, 'CHV', 'CHP', 42, 7, 'V', 'S', 'S', 'S', '0', ',0.0000', 'S', '000100',"
             " '000200', 22, '1', 150, '1', 3, 'C', 2, 3, '4', '5', '10 dias', '30/60', 'R$ 100,00', '15 dias', 'N', '0');");
    // Selecting with * keeps columns added to the table later inside the comparison.
    const QString todas = "select * from PARAMETROS where CDLOJA = '001'";
    const QStringList antes = gravado(todas);
    principal->AbreParametros();
    abre([&](TFrm_Parametros& f) {
        // Stored without dots as 0102030004 and shown through the mask.
        EXPECT_EQ(f.Med_PlanoCompra->displayText(), "01.02.03.0004");
        EXPECT_EQ(f.Lbl_PlanoCompra->text(), "COMPRAS");
        EXPECT_EQ(f.Lbl_PlanoFrete->text(), "FRETES");
        EXPECT_EQ(f.Lbl_MeioPgCompra->text(), "DINHEIRO");
        EXPECT_EQ(f.Lbl_ContaPdv->text(), "BANCO SETE");
        EXPECT_EQ(f.Lbl_Cliente->text(), "CONSUMIDOR");
        EXPECT_EQ(f.Edt_Validade->text(), "10 dias");
        EXPECT_EQ(f.Edt_DiasInterInferior->text(), "5");
        // The stored ",0.0000" has four places, which is the third button.
        EXPECT_EQ(f.Rdg_Casas->ItemIndex(), 2);
        // The stored values put these groups on their first button, while a store without a row
        // opens them on the second. MARCAEMPRESAS is the other way round and is checked on its
        // second button. A group left at its default instead of being filled from the row
        // therefore fails.
        for (TRadioGroup* g : {f.Rdg_TipoNota, f.Rdg_Rateio, f.Rdg_AlteraOrc, f.Rdg_MontaProdutos, f.Rdg_MostraPedidos,
                               f.Rdg_ExecutaAltera, f.Rdg_TamDescricao, f.Rdg_ProdAutomatico, f.Rdg_Decimais,
                               f.Rdg_TipoNotaCfop, f.Rdg_GerarFinanceiro})
            EXPECT_EQ(g->ItemIndex(), 0) << g->title().toStdString();
        EXPECT_EQ(f.Rdg_MarcaEmpresas->ItemIndex(), 1);
        salva(f);
    });
    EXPECT_EQ(script.texts(), QStringList());
    EXPECT_EQ(gravado(todas), antes);
}

// Each box shows its own column (every column a value of its own), and a row whose codes and
// numbers are empty shows them empty, not as 0.
TEST_F(ParametrosTest, EachBoxShowsItsOwnColumnAndAnEmptyNumberAsEmpty)
{
    // The codes have no rows in their own tables, so this test looks at the boxes and leaves the
    // messages told at opening unchecked. The five flags alternate S, N, S, N, S.
    tdb.exec("insert into PARAMETROS (CDLOJA, CDMPGRECNF, CODCONTACOMPRA, CDMPGVENDA, CODCONTAVENDA, CHEQUEVISTA, CHEQUEPRE,"
             " CLIENTESDIVERSOS, CODCONTACAIXA, NOTAFISCAL1, NOTAFISCAL2, REGISTROSNOTAFISCAL, NUMERONOTAFISCAL, MODELO,"
             " MODELOIMPRESSORA, DIASCHEQUESUPERIOR, DIASCHEQUEINFERIOR, DIASCHEQUEINTERESTADUALSUP, DIASCHEQUEINTERESTADUALINF,"
             " VALIDADE, CONDICAO, FATMINIMO, PRAZOENTREGA, CDPLANCOMPRA, CDPLANFRETE, ALTERAORC, MONTAPRODUTOS, MOSTRAPEDIDOS,"
             " RATEIOCOMPRAS, EXECUTAALTERADADOS) values ('001', 'RC1', 13, 'VD1', 14, 'CHV', 'CHP', 11, 12, '000031', '000032',"
             " 19, 150, '2', 3, 15, 16, '17', '18', '10 dias', '30/60', 'R$ 100,00', '20 dias', '0102030004', '0102030005',"
             " 'S', 'N', 'S', 'N', 'S');");
    struct Caixa {
        // A pointer to member, because the table is built once, before a form exists, and is then
        // used on two different openings.
        QLineEdit* TFrm_Parametros::*edit;
        const char* coluna;
        const char* mostrado;
    };
    const Caixa caixas[] = {
        {&TFrm_Parametros::Edt_MeioPgCompra, "CDMPGRECNF", "RC1"},
        {&TFrm_Parametros::Edt_ContaCompra, "CODCONTACOMPRA", "13"},
        {&TFrm_Parametros::Edt_MeioPgVenda, "CDMPGVENDA", "VD1"},
        {&TFrm_Parametros::Edt_ContaVenda, "CODCONTAVENDA", "14"},
        {&TFrm_Parametros::Edt_ChequeVista, "CHEQUEVISTA", "CHV"},
        {&TFrm_Parametros::Edt_ChequePre, "CHEQUEPRE", "CHP"},
        {&TFrm_Parametros::Edt_Cliente, "CLIENTESDIVERSOS", "11"},
        {&TFrm_Parametros::Edt_ContaPdv, "CODCONTACAIXA", "12"},
        {&TFrm_Parametros::Edt_NotaInicial, "NOTAFISCAL1", "000031"},
        {&TFrm_Parametros::Edt_NotaFinal, "NOTAFISCAL2", "000032"},
        {&TFrm_Parametros::Edt_LinhasNota, "REGISTROSNOTAFISCAL", "19"},
        {&TFrm_Parametros::Edt_UltimaNota, "NUMERONOTAFISCAL", "150"},
        {&TFrm_Parametros::Edt_Modelo, "MODELO", "2"},
        {&TFrm_Parametros::Edt_Impressora, "MODELOIMPRESSORA", "3"},
        {&TFrm_Parametros::Edt_DiasSuperior, "DIASCHEQUESUPERIOR", "15"},
        {&TFrm_Parametros::Edt_DiasInferior, "DIASCHEQUEINFERIOR", "16"},
        {&TFrm_Parametros::Edt_DiasInterSuperior, "DIASCHEQUEINTERESTADUALSUP", "17"},
        {&TFrm_Parametros::Edt_DiasInterInferior, "DIASCHEQUEINTERESTADUALINF", "18"},
        {&TFrm_Parametros::Edt_Validade, "VALIDADE", "10 dias"},
        {&TFrm_Parametros::Edt_Condicao, "CONDICAO", "30/60"},
        {&TFrm_Parametros::Edt_FatMinimo, "FATMINIMO", "R$ 100,00"},
        {&TFrm_Parametros::Edt_PrazoEntrega, "PRAZOENTREGA", "20 dias"},
    };
    abre([&](TFrm_Parametros& f) {
        for (const Caixa& c : caixas)
            EXPECT_EQ((f.*c.edit)->text(), QString::fromUtf8(c.mostrado)) << c.coluna;
        EXPECT_EQ(f.Med_PlanoCompra->displayText(), "01.02.03.0004");
        EXPECT_EQ(f.Med_PlanoFrete->displayText(), "01.02.03.0005");
        EXPECT_EQ(f.Rdg_AlteraOrc->ItemIndex(), 0);
        EXPECT_EQ(f.Rdg_MontaProdutos->ItemIndex(), 1);
        EXPECT_EQ(f.Rdg_MostraPedidos->ItemIndex(), 0);
        EXPECT_EQ(f.Rdg_Rateio->ItemIndex(), 1);
        EXPECT_EQ(f.Rdg_ExecutaAltera->ItemIndex(), 0);
        // Leaves without saving, so the second half starts from the row as it was inserted.
        f.TFrame21->_SairGrp->click();
    });

    QStringList vazias;
    // Built from the same table as the checks, so a box added there is tested both filled and
    // empty.
    for (const Caixa& c : caixas)
        vazias << QString::fromLatin1(c.coluna) + QStringLiteral(" = null");
    tdb.exec(QStringLiteral("update PARAMETROS set %1 where CDLOJA = '001'").arg(vazias.join(u", ")));
    abre([&](TFrm_Parametros& f) {
        for (const Caixa& c : caixas)
            EXPECT_EQ((f.*c.edit)->text(), QString()) << c.coluna;
        f.TFrame21->_SairGrp->click();
    });
}

// DescricoesF2 stops at the first code it cannot find, tells that one and returns false. The test
// mends one code at a time to reach the next message.
TEST_F(ParametrosTest, CodesNotFoundAreToldAtOpeningButDoNotBlockTheSave)
{
    // DIN is the one code here that exists. XX, printer 9 and chart code 0909090009 are missing
    // from their tables.
    tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('DIN', 'DINHEIRO');"
             "insert into PARAMETROS (CDLOJA, CHEQUEVISTA, CDMPGRECNF, MODELOIMPRESSORA, CDPLANCOMPRA)"
             " values ('001', 'DIN', 'XX', 9, '0909090009');");
    principal->AbreParametros();
    abre([&](TFrm_Parametros& f) {
        // Three codes are missing, yet opening the form tells just the first of them.
        EXPECT_EQ(script.texts(), QStringList{"O código do meio de pagamento não foi encontrado."});
        // The code fixed, the check goes on to the next code missing.
        f.Edt_MeioPgCompra->setText("DIN");
        script.clearMessages();
        EXPECT_FALSE(f.DescricoesF2());
        EXPECT_EQ(f.Lbl_MeioPgCompra->text(), "DINHEIRO");
        EXPECT_EQ(script.texts(), QStringList{"O código do plano de contas não foi encontrado."});
        // A cleared chart field leaves the empty mask: an empty code and no label.
        f.Med_PlanoCompra->clear();
        // Messages pile up in the script, so they are cleared before each new check to leave a
        // list of one.
        script.clearMessages();
        EXPECT_FALSE(f.DescricoesF2());
        EXPECT_EQ(f.Lbl_PlanoCompra->text(), "");
        EXPECT_EQ(script.texts(), QStringList{"A impressora não foi cadastrada."});
        // The check also brings forward the tab that holds the box at fault.
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TabNotaFiscal);
        // An account code that is not a number is a code not found, not an error.
        f.Edt_Impressora->clear();
        f.Edt_ContaVenda->setText("1a");
        script.clearMessages();
        EXPECT_FALSE(f.DescricoesF2());
        EXPECT_EQ(script.texts(), QStringList{"O código da conta corrente não foi encontrado."});
        // The account is emptied because a text that is not a number would stop the save. Client
        // 99 and payment code ZZ have a valid form and are merely unknown, which the save accepts.
        f.Edt_ContaVenda->clear();
        f.Edt_Cliente->setText("99");
        f.Edt_ChequePre->setText("ZZ");
        script.clearMessages();
        salva(f);   // the save does not repeat the check
    });
    EXPECT_EQ(script.texts(), QStringList());
    // A cleared chart code is stored as an empty text and a cleared printer number as null. The
    // unknown 99 and ZZ are stored as typed.
    EXPECT_EQ(gravado("select CDMPGRECNF, CDPLANCOMPRA, MODELOIMPRESSORA, CLIENTESDIVERSOS, CHEQUEPRE from PARAMETROS"),
              QStringList{"DIN||<null>|99|ZZ"});
}

// Every case first makes changes that could be saved, to the colours, the hint and the note
// counter, and then spoils one field. PARAMETROS and USUARIO must both stay as they were, so
// neither half of the save may go through alone.
TEST_F(ParametrosTest, InputTheColumnsCannotTakeStopsTheSaveWithNothingWritten)
{
    struct Case {
        const char* descricao;
        // Runs last before the save, on a form that already holds the valid changes.
        std::function<void(TFrm_Parametros&)> estraga;
        const char* mensagem;   // the beginning of the message
    };
    // In "casas" the decimals are switched on with no number of places chosen, as the row has no
    // format. In "linhas" and "conta" a number column gets letters. In "modelo" three characters
    // go to a column that takes one.
    const Case cases[] = {
        {"casas", [](TFrm_Parametros& f) { clica(f.Rdg_Decimais, 0); },
         "Informe o número de casas decimais que usa nas quantidades."},
        {"linhas", [](TFrm_Parametros& f) { f.Edt_LinhasNota->setText("12a"); }, "Prezado usuário, aconteceu um erro"},
        {"conta", [](TFrm_Parametros& f) { f.Edt_ContaCompra->setText("x"); }, "Prezado usuário, aconteceu um erro"},
        // What the column refuses is told as the user can mend it.
        {"modelo", [](TFrm_Parametros& f) { f.Edt_Modelo->setText("ABC"); }, "O campo \"Modelo\" aceita no máximo 1 caractere."},
    };
    tdb.exec("insert into PARAMETROS (CDLOJA, NUMERONOTAFISCAL, MODELO) values ('001', 5, '1');");
    const QString todas = "select * from PARAMETROS";
    // Read once, before the loop: no case may change either table, so the same readings serve for
    // all of them.
    const QStringList antes = gravado(todas);
    const QStringList coresAntes = gravado(kCoresAna);
    principal->AbreParametros();
    for (const Case& c : cases) {
        script.clearMessages();
        abre([&](TFrm_Parametros& f) {
            f.Btn_CoresDefault->click();
            clica(f.Rdg_MostraHint, 1);
            f.Edt_UltimaNota->setText("77");
            c.estraga(f);
            salva(f);
            // A refused save keeps the form open with what was typed, so the test has to leave it
            // by the other button.
            EXPECT_TRUE(f.isVisible()) << c.descricao;
            f.TFrame21->_SairGrp->click();
        });
        // An ASSERT, since at(0) on the next line needs the list to have an element.
        ASSERT_EQ(script.texts().size(), 1) << c.descricao;
        EXPECT_TRUE(script.texts().at(0).startsWith(QString::fromUtf8(c.mensagem))) << c.descricao;
        EXPECT_EQ(gravado(todas), antes) << c.descricao;
        EXPECT_EQ(gravado(kCoresAna), coresAntes) << c.descricao;
    }
}

// Three numbers meet at the save: the one shown at opening, the one now in the box and the one now
// in the table. With the box still at 5 the user did not touch it, so the save goes through and
// leaves the newer 6 alone. With 9 typed the change rests on an outdated number and is refused.
TEST_F(ParametrosTest, TheNoteCounterAdvancedElsewhereIsNeverSetBack)
{
    const struct {
        const char* descricao;
        const char* digitado;   // nullptr: left as shown
        const char* mensagem;   // nullptr: saved
        const char* fica;
    } casos[] = {
        {"untouched", nullptr, nullptr, "6"},
        {"changed by the user meanwhile", "9",
         "O número 5 foi alterado em outra estação depois que esta tela foi aberta (agora é 6).", "6"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        // Each case starts again from 5, as the one before it left 6 in the row.
        tdb.exec("delete from PARAMETROS; insert into PARAMETROS (CDLOJA, NUMERONOTAFISCAL, MODELO) values ('001', 5, '1');");
        principal->AbreParametros();
        script.clearMessages();
        abre([&](TFrm_Parametros& f) {
            EXPECT_EQ(f.Edt_UltimaNota->text(), "5");
            // Another workstation issues note 6 while the form is open.
            auto outra = tdb.connectAgain();
            // Takes the number through the same function that the program uses, which moves the
            // counter from 5 to 6. The commit below makes the 6 visible to the form's connection.
            EXPECT_EQ(ProximoNumeroNotaFiscal(*outra, "001"), 6);
            outra->defaultTransaction().commit();
            if (c.digitado)
                f.Edt_UltimaNota->setText(c.digitado);
            salva(f);
            if (c.mensagem) {
                EXPECT_TRUE(f.isVisible());
                f.TFrame21->_SairGrp->click();
            }
        });
        // value(0) gives an empty text when no message was told, so a missing message fails the
        // check instead of reading outside the list.
        if (c.mensagem)
            EXPECT_TRUE(script.texts().value(0).startsWith(QString::fromUtf8(c.mensagem))) << script.texts().value(0).toStdString();
        EXPECT_EQ(gravado("select NUMERONOTAFISCAL from PARAMETROS"), QStringList{c.fica});
    }
}

// The form is saved as it was opened, with nothing typed, and must still be refused because the
// row behind it is no longer the one shown. This is stricter than for the note counter, which may
// move on elsewhere without blocking an untouched save.
TEST_F(ParametrosTest, ARowChangedOrDeletedElsewhereSinceItWasShownIsNotWrittenOver)
{
    const struct {
        const char* descricao;
        const char* outraEstacao;
        const char* mensagem;
        // The empty list for "deleted" means that the save must not bring the row back with an
        // insert.
        QStringList fica;
    } casos[] = {
        {"changed", "update PARAMETROS set VALIDADE = 30", "Este registro foi alterado em outra estação", {"30"}},
        {"deleted", "delete from PARAMETROS", "Este registro foi excluído em outra estação", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        tdb.exec("delete from PARAMETROS; insert into PARAMETROS (CDLOJA, VALIDADE, MODELO) values ('001', 10, '1');");
        principal->AbreParametros();
        script.clearMessages();
        abre([&](TFrm_Parametros& f) {
            EXPECT_EQ(f.Edt_Validade->text(), "10");
            auto outra = tdb.connectAgain();
            Query q(*outra);
            q.setSql(QString::fromLatin1(c.outraEstacao));
            q.execSql();
            // Until this commit the form's connection could not see the other station's change.
            outra->defaultTransaction().commit();
            salva(f);
            EXPECT_TRUE(f.isVisible());
            f.TFrame21->_SairGrp->click();
        });
        EXPECT_TRUE(script.texts().value(0).startsWith(QString::fromUtf8(c.mensagem))) << script.texts().value(0).toStdString();
        EXPECT_EQ(gravado("select VALIDADE from PARAMETROS"), c.fica);
    }
}

TEST_F(ParametrosTest, TheChartLookupWritesTheCodeIntoTheMaskAndTheEditRefusesLetters)
{
    tdb.exec("insert into PLANODECONTAS (CDPLAN, DESCRPLAN) values ('0102030004', 'COMPRAS');");
    abre([&](TFrm_Parametros& f) {
        // Registered before the click, because the lookup opens during the click and the handler
        // has to be waiting for it. The main window's TabelaPesquisa tells which table the lookup
        // is on.
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Plano de contas");
            EXPECT_EQ(principal->TabelaPesquisa, "PlanoDeContas");
            // There is one chart row, so the first line of the grid is 0102030004. Return picks it
            // and closes the lookup.
            t.DBGrid->setCurrentIndex(t.DBGrid->model()->index(0, 0));
            QTest::keyClick(t.DBGrid, Qt::Key_Return);
        });
        f.Btn_PlanoCompra->click();
        EXPECT_EQ(f.Med_PlanoCompra->displayText(), "01.02.03.0004");
        EXPECT_EQ(f.Lbl_PlanoCompra->text(), "COMPRAS");
        f.Med_PlanoFrete->setFocus();
        f.Med_PlanoFrete->setCursorPosition(0);
        // The letter is dropped and the 2 lands in the next place, so the digits 12 fill the first
        // group of the mask.
        QTest::keyClicks(f.Med_PlanoFrete, "1a2");
        EXPECT_EQ(f.Med_PlanoFrete->displayText(), "12.  .  .    ");
        salva(f);
    });
    // The dots belong to the display and are not stored. An incomplete code is saved as far as it
    // was typed, here 12.
    EXPECT_EQ(gravado("select CDPLANCOMPRA, CDPLANFRETE from PARAMETROS"), QStringList{"0102030004|12"});
}

// The other tests call click() on the buttons, which works even when a button is covered or
// outside the window. This one checks where the buttons are and sends them real mouse events.
TEST_F(ParametrosTest, TheBarShowsOnTheFormAndItsButtonsSaveAndLeave)
{
    const auto clicaComMouse = [](TBotaoPainel* botao) {
        // Where the user's click lands: the picture that covers the button.
        QTest::mouseClick(botao->Cobertura, Qt::LeftButton, {}, botao->Cobertura->rect().center());
    };
    abre([&](TFrm_Parametros& f) {
        // Lets the pending layout and show events run, since the positions and sizes read below
        // depend on them.
        QCoreApplication::processEvents();
        for (TBotaoPainel* b : {f.TFrame21->Btn_Salvar, f.TFrame21->_SairGrp}) {
            EXPECT_TRUE(b->isVisible());
            // The button's rectangle in the coordinates of the form, so that one cut off by the
            // edge of the window fails.
            const QRect naJanela(b->mapTo(&f, QPoint(0, 0)), b->size());
            EXPECT_TRUE(f.rect().contains(naJanela)) << b->objectName().toStdString();
        }
        EXPECT_EQ(f.TFrame21->height(), 49);
        // Numbers and codes refuse letters as they are typed.
        for (QLineEdit* e : {f.Edt_LinhasNota, f.Edt_DiasSuperior, f.Edt_ContaCompra}) {
            // The keys go to the box one by one, as from a user. Of "1x2" the x is refused and 12
            // remains, whereas setText() would get past such a filter.
            e->setFocus();
            QTest::keyClicks(e, "1x2");
        }
        EXPECT_EQ(f.Edt_LinhasNota->text(), "12");
        EXPECT_EQ(f.Edt_DiasSuperior->text(), "12");
        // Account 12 was typed just to try the filter and is taken out again before the save.
        f.Edt_ContaCompra->clear();
        f.Edt_Validade->setText("10 DIAS");
        clicaComMouse(f.TFrame21->Btn_Salvar);
    });
    EXPECT_EQ(gravado("select REGISTROSNOTAFISCAL, DIASCHEQUESUPERIOR, VALIDADE from PARAMETROS where CDLOJA = '001'"),
              QStringList{"12|12|10 DIAS"});

    // Read back by the next opening; Sair leaves without saving.
    abre([&](TFrm_Parametros& f) {
        EXPECT_EQ(f.Edt_Validade->text(), "10 DIAS");
        EXPECT_EQ(f.Edt_LinhasNota->text(), "12");
        f.Edt_Validade->setText("OUTRA");
        clicaComMouse(f.TFrame21->_SairGrp);
        // The button has to close the form by itself, with the changed text left unsaved.
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(gravado("select VALIDADE from PARAMETROS"), QStringList{"10 DIAS"});
}

// The function adds one to the store's counter and returns the result, so 57 gives 58 and then 59.
// An empty counter counts as 0 and gives 1. A store without a row gives 0, which is therefore not
// a note number.
TEST_F(ParametrosTest, TheNoteCounterGivesEachNumberOnce)
{
    tdb.exec("insert into PARAMETROS (CDLOJA, NUMERONOTAFISCAL) values ('001', 57);"
             "insert into PARAMETROS (CDLOJA) values ('002');");
    EXPECT_EQ(ProximoNumeroNotaFiscal(dm->DbQuiroval, "001"), 58);
    EXPECT_EQ(ProximoNumeroNotaFiscal(dm->DbQuiroval, "001"), 59);
    EXPECT_EQ(ProximoNumeroNotaFiscal(dm->DbQuiroval, "002"), 1);
    EXPECT_EQ(ProximoNumeroNotaFiscal(dm->DbQuiroval, "003"), 0);
}

// ------------------------------------------------------------------ display settings

TEST_F(ParametrosTest, DisplaySettingsAreReadAndSavedBackForTheUser)
{
    // Untouched colours are written back exactly as stored, whatever their spelling.
    abre([&](TFrm_Parametros& f) {
        // The colour is kept as the text that was stored, in lower case. The preview check below
        // shows that the same text is still understood as clInfoBk.
        EXPECT_EQ(f.Cores.CorFoco, "clinfobk");
        EXPECT_EQ(f.Cores.Linhas.Estilo, 0);
        EXPECT_EQ(f.Rdg_MostraHint->ItemIndex(), 0);
        EXPECT_EQ(f.Edt_Teste->palette().color(QPalette::Base), CorQt(cores::clInfoBk));
        salva(f);
    });
    // The colours come back letter by letter. The style of the lines is the one part that differs
    // from the setup row, with Normal there and Bold here.
    EXPECT_EQ(gravado(kCoresAna), QStringList{"$00123456|$00ABCDEF|Arial|12|Bold|clNavy|MS Sans Serif|8|Bold|clBlack|"
                                               "clMoneyGreen|clSilver|clinfobk|S"});

    // A line font in bold italic shows in the preview; the row colours start over; "Bold" is stored.
    abre([&](TFrm_Parametros& f) {
        f.PageControl1->setCurrentWidget(f.TabCores);
        script.onForm<TDialogoFonte>([](TDialogoFonte& d) {
            d.Cbx_Fonte->setCurrentText("DejaVu Sans");
            d.Spn_Tamanho->setValue(11);
            // The fourth style is bold italic, as the two preview checks after the click confirm.
            d.Cbx_Estilo->setCurrentIndex(3);
            EXPECT_TRUE(d.SelecionaCor("clRed"));
            d.accept();
        });
        f.Btn_FonteLinhas->click();
        // The preview follows the dialog at once, before anything is saved.
        EXPECT_TRUE(f.Dbg_Visualizacao->font().italic());
        EXPECT_TRUE(f.Dbg_Visualizacao->font().bold());
        // The main window's colour from the colour dialog.
        script.onForm<QColorDialog>([](QColorDialog& d) {
            // Red 10, green 20 and blue 30 are stored with blue first, as $00302010. Three
            // different values are used so that a wrong byte order would show.
            d.setCurrentColor(QColor(0x10, 0x20, 0x30));
            d.accept();
        });
        f.Btn_CorTela->click();
        // A cancelled dialog changes nothing.
        script.onForm<QColorDialog>([](QColorDialog& d) {
            // A colour is picked before the cancel, so a handler that ignored the cancel would
            // store red in place of clinfobk.
            d.setCurrentColor(Qt::red);
            d.reject();
        });
        f.Btn_CorFoco->click();
        clica(f.Rdg_MostraHint, 1);
        salva(f);
    });
    // The new line font also set the row colours back, from clMoneyGreen and clSilver to clInfoBk
    // and clWhite. The focus colour is unchanged after its cancelled dialog.
    EXPECT_EQ(gravado(kCoresAna), QStringList{"$00123456|$00302010|Arial|12|Bold|clNavy|DejaVu Sans|11|Bold|clRed|"
                                               "clInfoBk|clWhite|clinfobk|N"});
    // A save takes effect in the running program too: the hint setting is passed on and the main
    // window is repainted with the new colour.
    EXPECT_EQ(principal->MostraHint, "N");
    EXPECT_EQ(MostraHint(), "N");
    EXPECT_EQ(principal->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    // The hint setting is shared by the whole process, so it goes back to S for the tests that
    // follow.
    DefineMostraHint("S");

    // The fixed row's colour resets the row colours; the defaults followed by "Sair" store nothing.
    tdb.exec("update USUARIO set CORLINHA1 = 'clYellow', CORLINHA2 = 'clAqua' where USUARIO = 'ANA';");
    // Read after the update above, so it holds clYellow and clAqua. The same reading must come
    // back at the end, once the form is left without saving.
    const QStringList antes = gravado(kCoresAna);
    abre([&](TFrm_Parametros& f) {
        EXPECT_EQ(f.Cores.CorLinha1, "clYellow");
        script.onForm<QColorDialog>([](QColorDialog& d) {
            d.setCurrentColor(QColor(0xD4, 0xD4, 0xD4));
            d.accept();
        });
        f.Btn_CorLinhaFixa->click();
        // The form's copy of the settings changes as soon as the dialog is accepted, and the row
        // colours go back to clInfoBk and clWhite along with it.
        EXPECT_EQ(f.Cores.CorBarraFixa, "$00D4D4D4");
        EXPECT_EQ(f.Cores.CorLinha1, "clInfoBk");
        EXPECT_EQ(f.Cores.CorLinha2, "clWhite");
        // The button replaces the settings held by the form and writes nothing by itself, so
        // leaving through _SairGrp drops them.
        f.Btn_CoresDefault->click();
        EXPECT_EQ(f.Cores.Titulo.Nome, "Arial");
        EXPECT_EQ(f.Cores.Titulo.Cor, "clNavy");
        EXPECT_EQ(f.Cores.Linhas.Tamanho, 8);
        EXPECT_EQ(f.Cores.CorTelaPrincipal, "clWhite");
        f.TFrame21->_SairGrp->click();
    });
    EXPECT_EQ(gravado(kCoresAna), antes);
}

// Without a store there is no row to show, so the entry tells the user, returns false and opens no
// form. The test calls the entry directly because abre() expects the form to appear.
TEST_F(ParametrosTest, TheEntryRefusesAnEmptyStoreBox)
{
    principal->ComboEmpresa->clear();
    EXPECT_FALSE(ExecutaEntradaMenu(*principal, "Parametros"));
    EXPECT_EQ(script.texts(), QStringList{"Selecione uma empresa"});
}

} // namespace
