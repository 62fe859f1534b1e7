// The client register driven through its menu entry: people and companies included with their
// document checks and duplicate warnings, altered with every field read back as saved, deleted
// only when no document names them (with the audit row), a save that finds no row leaving the
// database as it was, and the clients of a user tied to a representative.
#include "tests/registers/AmbienteCadastros.h"
#include "db/BrLocale.h"
#include "tests/partners/CasosCnpjDigitado.h"

#include "core/ClientesRepresentante.h"
#include "core/PesqGeral.h"
#include "core/UnitTelaCampo.h"
#include "partners/TelaClientes.h"
#include "partners/UntClientes.h"
#include "platform/Links.h"
#include "core/MontaTela.h"
#include "registers/FuncBase.h"
#include "registers/TelaBai.h"
#include "tests/support/Linhas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <QDir>

#include <QHash>
#include <QHeaderView>
#include <QImage>

namespace {

// Works the client register through its list and editor as a clerk would, then reads the rows back
// from the database as text joined by '|'. The constructor seeds the codes the editor checks.
// noEditor() opens the list, queues a handler for the editor and clicks Incluir or Alterar, so the
// handler runs inside that click; tipo() and pessoaCompleta() fill the form. Afterwards the tests
// compare gravado() and script.texts(). A handler or an answer must be queued before the action
// that needs it, such as Yes before Btn_Sair.
class ClientesTest : public AmbienteCadastros {
protected:
    ClientesTest()
    {
        // Supplier 5 has TIPO 'T' and supplier 6 'F', so the carrier checks accept the first and
        // refuse the second. User ANA has no representative, while BETO is tied to R1 for the test
        // that switches to him.
        tdb.exec("insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
                 "insert into BAIRRO (CODBAI, BAIRRO) values (2, 'VILA NOVA');"
                 "insert into CIDADE (CODCID, CIDADE, ESTADO) values (1, 'CAMPINAS', 'SP');"
                 "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('R1', '001', 'RUI');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS) values ('R2', '001', 'RITA');"
                 "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO) values (5, 'TRANSLOG', 'TRANSLOG LTDA', 'T');"
                 "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO) values (6, 'FABRICA', 'FABRICA SA', 'F');"
                 "insert into USUARIO (USUARIO, DTCADASTRO) values ('ANA', '2026-01-01');"
                 "insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('BETO', '2026-01-01', 'R1')");
        RegistraJanelasClientes();
    }

    // Include (or alter the client of that code) from the list of the menu entry.
    void noEditor(std::function<void(TFrm_DetalhesClientes&)> drive, int alterado = 0)
    {
        naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
            // Queued before the buttons below are clicked, because the click opens the editor and
            // drive runs while the list is still open beneath it.
            script.onForm<TFrm_DetalhesClientes>(drive);
            // Code 0 means a new client, so a client stored under code 0 could not be altered
            // through this helper.
            if (alterado) {
                // The search goes over the rows the list shows, which are the active clients when
                // it opens. A test that needs an inactive one must first change RgSituacao in a
                // list of its own, as the test of the kind's page does.
                ASSERT_TRUE(l.Qr_Lista->locate("CDCLIE", alterado));
                l.TFrameBase1->TbAlterar->click();
            } else {
                l.TFrameBase1->TbIncluir->click();
            }
            l.close();
        });
        // Carries out the deletions put off with deleteLater, so that a closed window is gone
        // before the caller goes on to open the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Item 0 is the person and 1 the company. The click runs the editor's own reaction to the
    // choice; the page is then set outright, so the caller finds the right one in front in either
    // case. Pending events are run before any field is filled, so that a late change of focus does
    // not fall into the typing.
    static void tipo(TFrm_DetalhesClientes& f, int item)
    {
        f.DbRgTipoCliente->findChildren<QRadioButton*>().at(item)->click();
        f.PageControle->setCurrentWidget(item == 0 ? f.TsPessoaFisica : f.TsPessoaJuridica);
        QCoreApplication::processEvents();
    }

    // A person with the fields of every page filled.
    static void pessoaCompleta(TFrm_DetalhesClientes& f)
    {
        // The kind comes before the fields: changing it afterwards brings up a question and, on
        // Yes, empties what was filled in.
        tipo(f, 0);
        f.Edt_Cpf->setText("52998224725");
        f.Edt_nome->setText("JOSÉ DA SILVA");
        f.Edt_fantasia2->setText("ZE");
        // Written as the screen shows amounts, with a point for thousands and a comma for
        // decimals. The column is read back as 1500.5.
        f.Edt_LimCred->setText("1.500,50");
        f.Edt_Identidade->setText("123456");
        f.Edt_DtEmis->setText("02032001");
        // Digits in the order day, month, year, without the slashes: 15061980 is stored as
        // 1980-06-15.
        f.Edt_Nascimento->setText("15061980");
        f.Edt_LograF->setEditText("RUA");
        f.Edt_EndRes->setText("DAS FLORES");
        f.Edt_NumeroF->setText("12");
        f.Edt_Complementof->setText("CASA");
        f.Edt_CepRes->setText("13000123");
        f.Edt_BaiRes->setText("1");
        f.Edt_CidRes->setText("1");
        f.Edt_EstRes->setText("SP");
        f.Edt_Celres->setText("19987654321");
        f.Edt_Radio1->setText("55*1");
        f.Edt_ContRes->setText("MARIA");
        f.Edt_Foneres->setText("1932345678");
        f.edt_FONE20A->setText("32340000");
        f.Edt_FONE21A->setText("32341111");
        f.Edt_FaxRes->setText("32342222");
        f.Edt_Email->setText("ze@exemplo.com.br");
        f.Edt_Http->setText("www.ze.com.br");
        f.Rg_Sexo->setItemIndex(0);
        // The position in the combo is not the stored code: index 2 ends up as 9 in INDIEDEST.
        f.Cbx_IndIeDest1->setCurrentIndex(2);
        // A person can carry a CNPJ in the delivery group. It goes to COMPLCLI, and the client's
        // own CGC column stays null.
        f.Edt_Cgc1->setText("11222333000181");
        f.Edt_InscEst1->setText("111222");
        f.Edt_RegPol->setText("POL1");
        f.Dtp_DataPol->setText("01022020");
        f.Edt_RegMex->setText("MEX1");
        f.Dtp_DataMex->setText("03042021");
        f.edt_lograentr->setEditText("AVENIDA");
        f.Edt_EndEntr->setText("BRASIL");
        f.edt_numeroentr->setText("900");
        f.edt_complementoentr->setText("GALPAO");
        f.Edt_CepEntr->setText("13000456");
        f.Edt_baiEntr->setText("2");
        f.Edt_CidEntr->setText("1");
        f.Edt_EstEntr->setText("SP");
        f.Edt_Transportador1->setText("5");
        f.Edt_ContEntr->setText("JOAO");
        f.Edt_FoneEntr->setText("1933334444");
        f.Edt_CelEntr->setText("19911112222");
        f.Edt_Radio3->setText("R3");
        f.Edt_FaxEntr->setText("33335555");
        f.Edt_Tipop3->setText("X");
        // The billing group gets a different CNPJ, registrations and dates from those of the
        // delivery group above, so a mix-up of the two groups would show in the columns read back.
        f.Edt_Cgc2->setText("11444777000161");
        f.Edt_Inscest2->setText("333444");
        f.Edt_RegPol1->setText("POL2");
        f.Dtp_DataPol1->setText("05062022");
        f.Edt_RegMex1->setText("MEX2");
        f.Dtp_DataMex1->setText("07082023");
        f.Edt_LograCob->setEditText("PRACA");
        f.Edt_EndCob->setText("MATRIZ");
        f.Edt_numeroCob->setText("1");
        f.Edt_ComplementoCob->setText("SALA 3");
        f.Edt_CepCob->setText("13000789");
        f.Edt_BaiCob->setText("1");
        f.Edt_CidCob->setText("1");
        f.Edt_EstCob->setText("SP");
        f.Edt_Transportador2->setText("5");
        f.Edt_ContCob->setText("PAULO");
        f.Edt_FoneCob->setText("1935556666");
        f.Edt_CelCob->setText("19933334444");
        f.Edt_Radio4->setText("R4");
        f.Edt_FaxCob->setText("35557777");
        f.Edt_Tipopp2->setText("X");
        f.Edt_Contato1->setText("CARLA");
        f.Edt_telef1->setText("1111");
        f.Edt_Contato2->setText("DANI");
        f.Edt_Telef2->setText("2222");
        f.Edt_Ref1->setText("LOJA A");
        f.Edt_Contato3->setText("EDU");
        f.Edt_Telef3->setText("3333");
        f.Edt_Ref2->setText("LOJA B");
        f.Edt_Contato4->setText("FABI");
        f.Edt_Telef4->setText("4444");
        f.Edt_Propriet1->setText("GIL");
        // Day and month alone, 01/02, since these anniversaries have no year; ANIVER1 keeps the
        // text with its slash.
        f.Edt_Aniver1->setText("0102");
        f.Edt_Fone1->setText("19900001111");
        f.Edt_Propriet2->setText("HUGO");
        f.Edt_Aniver2->setText("0304");
        f.Edt_Fone2->setText("19900002222");
        f.Edt_Propriet3->setText("IVO");
        f.Edt_Aniver3->setText("0506");
        f.Edt_Fone3->setText("19900003333");
        f.CbOperacaoNfe->setCurrentIndex(1);
        f.RgConsumidor->setItemIndex(1);
        f.Edt_CdCom->setText("R1");
        f.Edt_CdCom1->setText("R2");
        f.Edt_ObsCli->setText("PAGA EM DIA");
        f.Edt_Icms->setText("12,75");
        f.Edt_Desconto->setText("5,5");
        // The line break belongs to the value. OBS must come back with it, not cut at the first
        // line or joined into one.
        f.Edt_Obs->setPlainText("linha 1\nlinha 2");
        f.Edt_Veiculo->setText("KOMBI");
        f.Edt_Placa->setText("ABC1234");
        // The groups store letters and not positions. Index 0 gives S in FRETE and REDESPACHO,
        // while index 1 gives F in CIFFOB and N in CONSUMIDOR.
        f.RgFrete->setItemIndex(0);
        f.RGCIFFOB->setItemIndex(1);
        f.RGREDESPACHO->setItemIndex(0);
        f.Edt_Transportador->setText("5");
        f.Edt_Dias->setText("30");
        f.Edt_EmaiL4->setText("nfe@ze.com.br");
        f.Edt_Campoe1->setText("FISCAL");
        f.Edt_Email5->setText("a@ze.com.br");
        f.edt_campoe2->setText("A");
        f.Edt_Email8->setText("d@ze.com.br");
        f.edt_campoe5->setText("D");
    }

    // Takes the highest code as the client just included, which holds while new codes come from a
    // rising generator and no row with a higher code was inserted by SQL. With an empty table the
    // text is "<null>" and toInt() turns it into 0.
    int ultimoCliente() { return gravado("select max(CDCLIE) from CLIENTES").value(0).toInt(); }
};

// Two rounds on one client. The first shows in which column each value lands; the second opens the
// saved client and saves it untouched, so a field that is lost or reshaped between the database
// and the screen appears as a changed column.
TEST_F(ClientesTest, APersonIsIncludedAlteredUnchangedAndEveryColumnReadsBackAsSaved)
{
    noEditor([&](TFrm_DetalhesClientes& f) {
        EXPECT_EQ(f.windowTitle(), "Inclusão de Clientes");
        // No kind is chosen yet, although the person's page is already in front. Saving in this
        // state is refused, as the test of the checks shows.
        EXPECT_EQ(f.DbRgTipoCliente->ItemIndex(), -1);
        EXPECT_EQ(f.PageControle->currentWidget(), f.TsPessoaFisica);
        EXPECT_TRUE(f.PageControle->isEnabled());
        EXPECT_EQ(f.RgStatus->ItemIndex(), 0);
        EXPECT_EQ(f.RGCIFFOB->ItemIndex(), 2);
        EXPECT_EQ(f.Edt_LimCred->text(), "0,00");
        EXPECT_TRUE(f.BtnVendas->isHidden());
        pessoaCompleta(f);
        f.Btn_Salvar->click();
    });
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    const int codigo = ultimoCliente();
    ASSERT_GT(codigo, 0);
    // A step of 0 reads the generator without moving it. Its value equals the new code, so the
    // code came from the generator and was drawn once.
    EXPECT_EQ(gravado("select gen_id(GEN_CLIENTE, 0) from rdb$database"), QStringList{QString::number(codigo)});
    // The CPF, the postal code and the home telephone are stored as bare digits, but the mobile
    // number keeps its mask. The CNPJ typed into the delivery and billing groups does not reach
    // CGC, which stays null for a person.
    EXPECT_EQ(gravado("select TIPO, STATUS, NOME, FANTASIA, CPF, CGC, INSCEST, SEXO, CEPRES, FONERES, CELRES, LIMCRED, ICMS,"
                      " DESCONTO, INDIEDEST, INDPRES, CONSUMIDOR, CIFFOB, FRETE, REDESPACHO, SUFRAMA, USUARIOCAD, ULTCMP,"
                      " ANIVER1, OBS, NASCIMENTO from CLIENTES"),
              QStringList{"F|A|JOSÉ DA SILVA|ZE|52998224725|<null>|<null>|M|13000123|1932345678|(19) 98765-4321|1500.5|12.75|"
                          "5.50|9|1|N|F|S|S|N|ANA|<null>|01/02|linha 1\nlinha 2|1980-06-15"});
    // The billing group's registrations are kept in their columns, the delivery group in COMPLCLI.
    EXPECT_EQ(gravado("select CGC2, INSCEST2, REGPOL2, DATAP2, REGMEX2, DATAM2 from CLIENTES"),
              QStringList{"11444777000161|333444|POL2|2022-06-05|MEX2|2023-08-07"});
    // COMPLCLI keeps the CNPJ and the postal code with their masks, unlike CLIENTES. Code that
    // compares the two tables has to allow for that.
    EXPECT_EQ(gravado("select CNPJ, INSCEST, REGPOL, DATA1, REGMEX, DATA2, LOGRCOM, ENDCOM, NUMCOM, BAICOM, CIDCOM, CEPCOM,"
                      " FONECOM, FONECOME, TRANSPORT, TIPO1 from COMPLCLI where CDCLIE = " + QString::number(codigo)),
              QStringList{"11.222.333/0001-81|111222|POL1|2020-02-01|MEX1|2021-04-03|AVENIDA|BRASIL|900|2|1|13000-456|"
                          "1933334444|19911112222|5|<null>"});

    const QString todas = "select * from CLIENTES where CDCLIE = " + QString::number(codigo);
    // Taken with select * so that columns the test does not list by name are compared as well.
    const QStringList antes = gravado(todas);
    const QStringList complementoAntes = gravado("select * from COMPLCLI");
    noEditor([&](TFrm_DetalhesClientes& f) {
        EXPECT_EQ(f.windowTitle(), "Alteração do cliente JOSÉ DA SILVA");
        // An existing client's kind is locked, while a new client's may still be changed after a
        // question.
        EXPECT_FALSE(f.DbRgTipoCliente->isEnabled());
        EXPECT_EQ(f.PageControle->currentWidget(), f.TsPessoaFisica);
        EXPECT_EQ(f.LblCodigo->text(), QString::number(codigo));
        EXPECT_EQ(f.Edt_Cpf->text(), "529.982.247-25");
        EXPECT_EQ(f.Edt_LimCred->text(), "1.500,50");
        EXPECT_EQ(f.Edt_Cgc1->text(), "11.222.333/0001-81");
        EXPECT_EQ(f.LblBaiRes->text(), "CENTRO");
        f.Btn_Salvar->click();
    }, codigo);
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    // Saved again without a change: every column as it was, but the stamps of the change.
    const QStringList depois = gravado(todas);
    ASSERT_EQ(depois.size(), 1);
    QStringList a = antes.value(0).split('|'), d = depois.value(0).split('|');
    // Both rows must have the same number of fields before the loop uses one index for both. A
    // stored text with a bar in it would split into more fields.
    ASSERT_EQ(a.size(), d.size());
    int diferentes = 0;
    for (int i = 0; i < a.size(); ++i)
        diferentes += a[i] != d[i];
    // Two is exact. A third difference would mean that a value changed on its way through the
    // screen, and fewer that one of the stamps was not set.
    EXPECT_EQ(diferentes, 2) << "only ULTATUAL and USUARIOALT change";
    EXPECT_EQ(gravado("select USUARIOALT from CLIENTES"), QStringList{"ANA"});
    EXPECT_EQ(gravado("select * from COMPLCLI"), complementoAntes);
}

// A company saved with the least it needs, followed by a second one with the same CNPJ. The trade
// name left blank is filled from the legal name, and the columns of a person stay null apart from
// the postal code, which is stored as blanks.
TEST_F(ClientesTest, ACompanyWithoutTradeNameTakesItsLegalNameAndAPersonsColumnsStayEmpty)
{
    noEditor([&](TFrm_DetalhesClientes& f) {
        tipo(f, 1);
        f.Edt_Cgc->setText("11222333000181");
        f.Edt_Nome2->setText("COMÉRCIO LTDA");
        f.Edt_InscEst->setText("ISENTO");
        f.Btn_Salvar->click();
    });
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    // CEPRES holds eight blanks and not null, one for each digit not typed. INDIEDEST 1 and CIFFOB
    // N are what the editor stores when those controls are left as a new client finds them.
    EXPECT_EQ(gravado("select TIPO, NOME, FANTASIA, CGC, INSCEST, CPF, IDENTIDADE, SEXO, NASCIMENTO, CEPRES, INDIEDEST, CIFFOB"
                      " from CLIENTES"),
              QStringList{"J|COMÉRCIO LTDA|COMÉRCIO LTDA|11222333000181|ISENTO|<null>|<null>|<null>|<null>|        |1|N"});
    // The complement row is written even though its fields were left alone. Its CNPJ and postal
    // code then hold the bare masks, so a search for clients without a delivery CNPJ cannot rely
    // on null.
    EXPECT_EQ(gravado("select CNPJ, CEPCOM, DATA1 from COMPLCLI"), QStringList{"  .   .   /    -  |     -   |<null>"});

    // A second company with the same CNPJ is warned of, and may still be saved.
    noEditor([&](TFrm_DetalhesClientes& f) {
        tipo(f, 1);
        // Saved while still in the CNPJ: its exit warns, as on leaving it.
        f.Edt_Cgc->setFocus();
        f.Edt_Cgc->setText("11222333000181");
        f.Edt_Nome2->setText("OUTRA LTDA");
        f.Edt_fantasia->setText("OUTRA");
        f.Btn_Salvar->click();
    });
    // The warning names the first company, whose code is one below the newest because the two were
    // included one after the other.
    EXPECT_EQ(script.texts(), QStringList{"Este CNPJ já existe para o cliente " + QString::number(ultimoCliente() - 1)
                                          + " - COMÉRCIO LTDA"});
    EXPECT_EQ(gravado("select count(*) from CLIENTES where CGC = '11222333000181'"), QStringList{"2"});
}

// A new editor is opened for each case with one rule broken. The refusal has to leave the editor
// open and both tables empty, so the checks must run before the first insert.
TEST_F(ClientesTest, EachCheckStopsTheSaveWithItsMessageAndWritesNothing)
{
    const struct {
        const char* caso;
        // Fills in just enough to reach the check under test. The CPF or CNPJ may stay empty: the
        // cases that give a name and no document get as far as the checks of codes, amounts and
        // dates.
        std::function<void(TFrm_DetalhesClientes&)> preenche;
        const char* mensagem;
    } casos[] = {
        {"sem tipo", [](TFrm_DetalhesClientes&) {}, "Informe se o tipo do cliente é pessoa física ou pessoa jurídica."},
        {"CPF errado", [](TFrm_DetalhesClientes& f) { tipo(f, 0); f.Edt_nome->setText("A"); f.Edt_Cpf->setText("52998224726"); },
         "CPF inválido."},
        {"CNPJ errado", [](TFrm_DetalhesClientes& f) { tipo(f, 1); f.Edt_Nome2->setText("A"); f.Edt_Cgc->setText("11222333000182"); },
         "CNPJ inválido."},
        {"sem nome", [](TFrm_DetalhesClientes& f) { tipo(f, 0); }, "Nome da pessoa física não foi preenchido."},
        {"sem razão", [](TFrm_DetalhesClientes& f) { tipo(f, 1); }, "O campo razão social não foi preenchido."},
        {"bairro", [](TFrm_DetalhesClientes& f) { tipo(f, 0); f.Edt_nome->setText("A"); f.Edt_BaiRes->setText("9"); },
         "O código do bairro não foi encontrado."},
        // The code check tests the kind's page and the other one alike.
        {"bairro da empresa", [](TFrm_DetalhesClientes& f) { tipo(f, 0); f.Edt_nome->setText("A"); f.Edt_BaiRes2->setText("9"); },
         "O código do bairro não foi encontrado."},
        {"transportador que não é", [](TFrm_DetalhesClientes& f) { tipo(f, 0); f.Edt_nome->setText("A"); f.Edt_Transportador->setText("6"); },
         "O código do transportador não foi encontrado."},
        {"limite", [](TFrm_DetalhesClientes& f) { tipo(f, 0); f.Edt_nome->setText("A"); f.Edt_LimCred->setText("1,2,3"); },
         "Valor inválido."},
        {"nascimento", [](TFrm_DetalhesClientes& f) { tipo(f, 0); f.Edt_nome->setText("A"); f.Edt_Nascimento->setText("31022000"); },
         "Data inválida."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        script.clearMessages();
        noEditor([&](TFrm_DetalhesClientes& f) {
            c.preenche(f);
            f.Btn_Salvar->click();
            EXPECT_TRUE(f.isVisible());
            // The way out without saving asks for confirmation. The answer is queued first, since
            // the question comes up inside the click.
            script.answer(ui::Button::Yes);
            f.Btn_Sair->click();
        });
        // Only the first text is compared, because the question on leaving is recorded in the same
        // list after the refusal.
        EXPECT_EQ(script.texts().value(0), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(gravado("select count(*) from CLIENTES"), QStringList{"0"});
        EXPECT_EQ(gravado("select count(*) from COMPLCLI"), QStringList{"0"});
    }
}

// A character the database cannot hold, typed into the name, is refused by name with the field
// focused, where the save gave the database's generic refusal; nothing is written.
TEST_F(ClientesTest, ACharacterTheDatabaseCannotHoldIsNamedWithTheFieldFocused)
{
    const QString emoji = QString::fromUtf8("😀");
    noEditor([&](TFrm_DetalhesClientes& f) {
        tipo(f, 0);
        f.Edt_nome->setFocus();
        digita(f.Edt_nome, QStringLiteral("ANA "));
        // The emoji has no key code, so the event carries it as text with Key_unknown. It enters
        // the edit as typed input, behind the "ANA " already there.
        QTest::sendKeyEvent(QTest::Click, f.Edt_nome, Qt::Key_unknown, emoji, Qt::NoModifier);
        script.clearMessages();
        f.Btn_Salvar->click();
        // The expected message is built from the emoji alone: the accepted letters before it must
        // not be listed among the refused ones.
        EXPECT_EQ(script.texts().value(0), br::mensagemCaracteresRecusados(emoji));
        EXPECT_EQ(f.focusWidget(), f.Edt_nome);
        EXPECT_TRUE(f.isVisible());
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    });
    EXPECT_EQ(gravado("select count(*) from CLIENTES"), QStringList{"0"});
    EXPECT_EQ(gravado("select count(*) from COMPLCLI"), QStringList{"0"});
}

// The row changes underneath an open editor. The change is made inside the handler, after the
// editor has read the client and before it saves; made earlier, it would simply be what the editor
// shows.
TEST_F(ClientesTest, AClientDeletedOrChangedAtAnotherWorkstationIsNotSavedOver)
{
    const struct {
        const char* outraEstacao;
        const char* mensagem;
        // Number of clients and their limit after the refused save. For the deleted client max()
        // gives null, which coalesce turns into an empty text, hence "0|"; the changed one keeps
        // the other workstation's 5000.
        const char* depois;
    } casos[] = {
        {"delete from CLIENTES where CDCLIE = 7", "Este registro foi excluído em outra estação e não pôde ser gravado.", "0|"},
        {"update CLIENTES set LIMCRED = 5000 where CDCLIE = 7",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "1|5000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        // Client 7 is put back for each case, since the first case deletes it and the second
        // expects to find it with a limit of 100.
        tdb.exec("delete from COMPLCLI; delete from CLIENTES;"
                 "insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS, LIMCRED) values (7, 'SUMIDO', 'F', 'A', 100)");
        script.clearMessages();
        noEditor([&](TFrm_DetalhesClientes& f) {
            // Another workstation deletes or changes the client while it is open here; the save is untouched.
            tdb.exec(c.outraEstacao);
            f.Btn_Salvar->click();
            EXPECT_TRUE(f.isVisible());
            script.answer(ui::Button::Yes);
            f.Btn_Sair->click();
        }, 7);
        EXPECT_EQ(script.texts().value(0), QString::fromUtf8(c.mensagem));
        // The save also writes a complement row, so the refusal must cover that table too and
        // leave no row there for a client that was not saved.
        EXPECT_EQ(gravado("select count(*) from COMPLCLI"), QStringList{"0"});
        EXPECT_EQ(gravado("select count(*) || '|' || coalesce(max(cast(LIMCRED as integer)), '') from CLIENTES"),
                  QStringList{QString::fromUtf8(c.depois)});
    }
}

// "feche a tela e altere-o de novo" as the clerk does it: the list stays open, Alterar again shows
// the other workstation's change and the next save goes through over it.
TEST_F(ClientesTest, AStaleClientEditorReopenedFromTheSameListShowsTheOtherWorkstationsChange)
{
    tdb.exec("delete from COMPLCLI; delete from CLIENTES");
    Cliente(7, "ANTIGO").tipo("F").status("A").limite(100).grava(tdb);
    script.clearMessages();
    // Kept outside the handlers, as it is filled inside the second editor and compared after the
    // editor and the list are gone.
    QString limiteLido;
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        ASSERT_TRUE(l.Qr_Lista->locate("CDCLIE", 7));
        script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
            tdb.exec("update CLIENTES set LIMCRED = 5000 where CDCLIE = 7");
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
            EXPECT_TRUE(f.isVisible());
            script.answer(ui::Button::Yes);
            QTest::mouseClick(f.Btn_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(l.TFrameBase1->TbAlterar, Qt::LeftButton);
        ASSERT_TRUE(script.texts().value(0).startsWith("Este registro foi alterado em outra estação"))
            << script.texts().join('|').toStdString();

        // Drops the refusal of the first attempt, so that the search for "outra estação" at the
        // end covers just the second opening.
        script.clearMessages();
        script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
            // Read before a key is pressed. It must already be the 5000 of the other workstation,
            // so Alterar reads the client again instead of using what the list held when it
            // opened.
            limiteLido = f.Edt_LimCred->text();
            f.Edt_ObsCli->setFocus();
            QTest::keyClicks(f.Edt_ObsCli, "BOM PAGADOR");
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
        });
        // There is no second locate(): the list must still stand on client 7 after the refused
        // save and the way out.
        QTest::mouseClick(l.TFrameBase1->TbAlterar, Qt::LeftButton);
        l.close();
    });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(limiteLido, "5.000,00");
    EXPECT_FALSE(script.texts().join('|').contains("outra estação")) << script.texts().join('|').toStdString();
    // Both changes survive, the limit from the other workstation and the note typed here.
    EXPECT_EQ(gravado("select cast(LIMCRED as integer) || '|' || OBSCLI from CLIENTES"), QStringList{"5000|BOM PAGADOR"});
}

// The stored path C:\TOLVAR\FOTOS\CLI1.JPG has to lead to C/tolvar/fotos/cli1.jpg below the root.
// The drive letter becomes a folder, backslashes become separators and the case of the names is
// ignored.
TEST_F(ClientesTest, AMigratedClientsWindowsPhotoPathIsFoundUnderTheInstallationRoot)
{
    QDir(raiz.path()).mkpath("C/tolvar/fotos");
    QImage foto(40, 30, QImage::Format_RGB32);
    foto.fill(Qt::red);
    // Written as PNG under a .jpg name, so loading it depends on the content of the file and not
    // on its extension.
    ASSERT_TRUE(foto.save(raiz.path() + "/C/tolvar/fotos/cli1.jpg", "PNG"));
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS, CAMINHOFOTO) values (7, 'MIGRADO', 'F', 'A', "
             "'C:\\TOLVAR\\FOTOS\\CLI1.JPG')");
    script.clearMessages();
    noEditor([&](TFrm_DetalhesClientes& f) {
        EXPECT_EQ(f.Edt_CaminhoFoto->text(), "C:\\TOLVAR\\FOTOS\\CLI1.JPG");
        // A picture is there, so the file was found, while the box still shows the path exactly as
        // it is stored.
        EXPECT_FALSE(f.Image31->pixmap().isNull());
        // A chosen path longer than its column is told and nothing is cut.
        script.chooseFile(raiz.path() + "/" + QString(120, QLatin1Char('x')) + ".jpg");
        // The file name alone has 124 characters, 120 and ".jpg", so the limit of 100 is passed
        // however short the path of the root is.
        f.BtnFoto->click();
        EXPECT_EQ(f.Edt_CaminhoFoto->text(), "C:\\TOLVAR\\FOTOS\\CLI1.JPG");
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    }, 7);
    EXPECT_EQ(script.texts().value(0),
              "O caminho da foto tem mais de 100 caracteres. Escolha uma foto numa pasta de caminho menor.");
}

// Clients 1, 2 and 3 are each held by one kind of document: an order, a sale and an account
// receivable. Client 4 has nothing but a complement row, which does not block the deletion.
TEST_F(ClientesTest, AClientIsDeletedOnlyWhenNoDocumentNamesItAndTheDeletionIsAudited)
{
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, STATUS) values (1, 'COM PEDIDO', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS) values (2, 'COM VENDA', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS) values (3, 'COM TITULO', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS) values (4, 'CLIENTE LIVRE COM NOME COMPRIDO', 'A');"
             "insert into CABPEDVENDAS (NPEDIDO, CDCLIE, SITUACAO) values (1, 1, 'C');"
             "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE) values ('001', 1, 'V', 2);"
             "insert into CONTASARECEBER (SEQUENCIA, CDCLIE, SITUACAO) values (1, 3, 'P');"
             "insert into COMPLCLI (CDCLIE, REGPOL) values (4, 'X')");
    const struct {
        int codigo;
        const char* mensagem;
    } bloqueados[] = {{1, "Existem pedidos de venda com este cliente. A exclusão não será realizada."},
                      {2, "Existem vendas com este cliente. A exclusão não será realizada."},
                      {3, "Existem contas a receber com este cliente. A exclusão não será realizada."}};
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        for (const auto& b : bloqueados) {
            script.clearMessages();
            ASSERT_TRUE(l.Qr_Lista->locate("CDCLIE", b.codigo));
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
            // The refusal is the one text recorded, so a blocked client is told at once, without
            // first being asked about the deletion.
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(b.mensagem)});
        }
        script.clearMessages();
        ASSERT_TRUE(l.Qr_Lista->locate("CDCLIE", 4));
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.texts(), QStringList{"Deseja Excluir o cliente CLIENTE LIVRE COM NOME COMPRIDO ?"});
        // The list drops from 4 rows to 3 by itself, without being closed and opened again.
        EXPECT_EQ(l.Qr_Lista->recordCount(), 3);
        l.close();
    });
    EXPECT_EQ(gravado("select CDCLIE from CLIENTES order by CDCLIE"), (QStringList{"1", "2", "3"}));
    // The audit text keeps the first 20 characters of the name: "CLIENTE LIVRE COM NOME COMPRIDO"
    // ends as "CLIENTE LIVRE COM NO".
    EXPECT_EQ(gravado("select USUARIO, TELA, OBS from USUARIOFEZ"),
              QStringList{"ANA|Tela Cadastro de clientes|Excluiu o cliente nº 4 CLIENTE LIVRE COM NO"});
    // The deletion leaves the complement row of client 4 where it is. A change that also clears
    // COMPLCLI has to change this expectation.
    EXPECT_EQ(gravado("select CDCLIE from COMPLCLI"), QStringList{"4"});
}

TEST_F(ClientesTest, TheListFiltersBySituationAndPaintsInactiveClientsRed)
{
    // Inserted in the order 3, 1, 2, so the ascending codes expected below must come from the
    // list's own ordering.
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, STATUS) values (3, 'C', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS) values (1, 'A', 'I');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS) values (2, 'B', 'A')");
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Clientes da empresa ");
        EXPECT_EQ(l.Modelo->columnCount(), 144);
        const struct {
            int item;
            // The codes the list must show, in this order: item 0 gives the active clients, item 1
            // the inactive and item 2 both.
            QStringList codigos;
        } filtros[] = {{0, {"2", "3"}}, {1, {"1"}}, {2, {"1", "2", "3"}}};
        for (const auto& c : filtros) {
            l.RgSituacao->findChildren<QRadioButton*>().at(c.item)->click();
            QStringList codigos;
            for (int i = 0; i < l.Modelo->rowCount(); ++i)
                codigos << l.Modelo->index(i, 0).data().toString();
            EXPECT_EQ(codigos, c.codigos) << c.item;
        }
        // This depends on the filter the loop ended with. Item 2 shows everyone by code, so row 0
        // is the inactive client 1 and row 1 the active client 2.
        EXPECT_EQ(l.CorTextoLinha(0), QColor(Qt::red));
        EXPECT_EQ(l.CorTextoLinha(1), QColor(Qt::black));
        // The client reports are not there yet: their panels wait disabled.
        EXPECT_FALSE(l.TFrameBase1->Tblistar->isEnabled());
        EXPECT_FALSE(l.Panel1->isEnabled());
        l.close();
    });
}

// The list's city and district columns read as names where the client keeps their codes; a code
// without a register row shows as it is kept.
TEST_F(ClientesTest, TheListShowsTheNamesOfTheCitiesAndDistrictsItsClientsKeepByCode)
{
    // City 1, district 2 and district 1 exist in the fixture's tables. City 99 does not, so the
    // billing city is the case that has to show its code.
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, STATUS, CIDRES, BAIRES, CIDCOB, BAIENTR) values (4, 'D', 'A', 1, 2, 99, 1)");
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        // Columns are looked up by their titles, so the test does not depend on their positions
        // among the many the list has.
        QHash<QString, int> coluna;
        for (int c = 0; c < l.Modelo->columnCount(); ++c)
            coluna.insert(l.Modelo->headerData(c, Qt::Horizontal).toString(), c);
        const struct {
            const char* titulo;
            const char* mostra;
        } casos[] = {{"Cidade", "CAMPINAS"}, {"Bairro", "VILA NOVA"}, {"Cidade cobrança", "99"}, {"Bairro entrega", "CENTRO"}};
        for (const auto& c : casos) {
            ASSERT_TRUE(coluna.contains(QString::fromUtf8(c.titulo))) << c.titulo;
            const int col = coluna.value(QString::fromUtf8(c.titulo));
            // The model keeps holding the code, and NomeNaColuna() turns it into the name for
            // display. Code that reads the model directly therefore gets "1" and not "CAMPINAS".
            EXPECT_EQ(l.NomeNaColuna(col, l.Modelo->index(0, col).data().toString()), QString::fromLatin1(c.mostra)) << c.titulo;
        }
        // The other columns show their own values.
        EXPECT_TRUE(l.NomeNaColuna(coluna.value("Nome"), "D").isNull());
        // Each column is as wide as the names it shows.
        QCoreApplication::processEvents();
        const int cidade = coluna.value("Cidade");
        EXPECT_GE(l.Dbg_Grid->columnWidth(cidade), l.Dbg_Grid->fontMetrics().horizontalAdvance("CAMPINAS"));
        // A district registered while the list is open (from the client's own lookup) shows its name.
        tdb.exec("insert into BAIRRO (CODBAI, BAIRRO) values (99, 'JARDIM DAS PALMEIRAS')");
        // The district was inserted after the list had opened, so names read once at the start
        // would not be enough to answer here.
        EXPECT_EQ(l.NomeNaColuna(coluna.value("Bairro"), "99"), "JARDIM DAS PALMEIRAS");
        // The user's grid colours, applied as the list opens, keep the list's own painter, which
        // puts those names in the cells (the general one showed the codes).
        EXPECT_EQ(qobject_cast<TCoresGrade*>(l.Dbg_Grid->itemDelegate()), nullptr);
        l.close();
    });
}

// A client included from the open list, its district and city typed by their codes, comes back to
// the list with their names, as the rows it had before.
TEST_F(ClientesTest, AClientIncludedFromTheListShowsItsCityAndDistrictByNameAsTheOlderRows)
{
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, STATUS, CIDRES, BAIRES) values (4, 'ANTIGO', 'A', 1, 2)");
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        QHash<QString, int> coluna;
        for (int c = 0; c < l.Modelo->columnCount(); ++c)
            coluna.insert(l.Modelo->headerData(c, Qt::Horizontal).toString(), c);
        const int cidade = coluna.value("Cidade"), bairro = coluna.value("Bairro"), codigo = coluna.value("Código");
        // What the grid's painter puts in each row's cells.
        struct Pintor : QStyledItemDelegate {
            using QStyledItemDelegate::initStyleOption;
        };
        const auto pintado = [&](int linha, int c) {
            QStyleOptionViewItem o;
            // Takes over the palette, font and state of the grid's viewport, so the delegate fills
            // in an option like the one it gets when painting.
            o.initFrom(l.Dbg_Grid->viewport());
            // The row the list stands on is painted selected.
            if (l.Dbg_Grid->currentIndex().row() == linha)
                o.state |= QStyle::State_Selected | QStyle::State_HasFocus;
            // initStyleOption() is protected in QStyledItemDelegate, and Pintor makes it
            // reachable. The function is virtual, so the grid's own delegate answers the call and
            // leaves the text of the cell in o.text.
            static_cast<Pintor*>(static_cast<QStyledItemDelegate*>(l.Dbg_Grid->itemDelegate()))
                ->initStyleOption(&o, l.Dbg_Grid->model()->index(linha, c));
            return o.text;
        };
        const auto nomes = [&] {
            QStringList r;
            for (int linha = 0; linha < l.Dbg_Grid->model()->rowCount(); ++linha)
                r << pintado(linha, codigo).trimmed() + ' ' + pintado(linha, cidade) + ' ' + pintado(linha, bairro);
            return r;
        };
        EXPECT_EQ(nomes(), QStringList{"4 CAMPINAS VILA NOVA"});
        script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
            f.activateWindow();
            // Moving the focus by Tab needs an active window, and the boxes below are checked as
            // they are left.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
            tipo(f, 0);
            // Each box is entered, typed into and left with Tab, so the code that runs on leaving
            // it takes part; setText() would pass that by. District 1 is CENTRO and city 1
            // CAMPINAS.
            for (auto [edit, texto] : {std::pair{f.Edt_nome, "NOVO CLIENTE"}, {f.Edt_BaiRes, "1"}, {f.Edt_CidRes, "1"}}) {
                edit->setFocus();
                QTest::keyClicks(edit, QLatin1String(texto));
                QTest::keyClick(edit, Qt::Key_Tab);
            }
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
        });
        QTest::mouseClick(l.TFrameBase1->TbIncluir, Qt::LeftButton);
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
        // Client 4 came in by SQL without moving the generator, so the new client may get a lower
        // code. A plain max(CDCLIE) would then return the older one.
        const QString novo = gravado("select max(CDCLIE) from CLIENTES where CDCLIE <> 4").value(0);
        ASSERT_FALSE(novo.isEmpty());
        EXPECT_EQ(gravado("select CIDRES, BAIRES from CLIENTES where CDCLIE = " + novo), QStringList{"1|1"});
        QStringList esperado{"4 CAMPINAS VILA NOVA", novo + " CAMPINAS CENTRO"};
        QStringList vistos = nomes();
        // Both lists are sorted because the test is about the names in the cells, not about the
        // place the new row takes.
        vistos.sort();
        esperado.sort();
        EXPECT_EQ(vistos, esperado);
        // Painted by the list's own painter, which puts the names in the cells.
        EXPECT_EQ(qobject_cast<TCoresGrade*>(l.Dbg_Grid->itemDelegate()), nullptr);
        l.close();
    });
}

// A title of a city or district column orders the list by the names its cells show, and its
// search finds those names, not the codes behind them.
TEST_F(ClientesTest, TheCityColumnIsOrderedAndSearchedByTheNamesItShows)
{
    // The codes run against the alphabet: 1 is CAMPINAS, 2 AMPARO and 3 BAURU. Ordered by code DE
    // CAMPINAS would come first, ordered by name it comes last.
    tdb.exec("insert into CIDADE (CODCID, CIDADE, ESTADO) values (2, 'AMPARO', 'SP');"
             "insert into CIDADE (CODCID, CIDADE, ESTADO) values (3, 'BAURU', 'SP');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, CIDRES, BAIRES) values (4, 'DE CAMPINAS', 'A', 1, 2);"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, CIDRES, BAIRES) values (5, 'DE AMPARO', 'A', 2, 1);"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, CIDRES, BAIRES) values (6, 'DE BAURU', 'A', 3, 1)");
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        int cidade = -1, bairro = -1;
        for (int c = 0; c < l.Modelo->columnCount(); ++c) {
            if (l.Modelo->headerData(c, Qt::Horizontal).toString() == "Cidade")
                cidade = c;
            if (l.Modelo->headerData(c, Qt::Horizontal).toString() == "Bairro")
                bairro = c;
        }
        ASSERT_GE(cidade, 0);
        ASSERT_GE(bairro, 0);
        auto nomes = [&] {
            QStringList r;
            // Walks the dataset itself and not the model, so both the order and the rows left by a
            // search are those of the list's query.
            for (l.Qr_Lista->first(); !l.Qr_Lista->eof(); l.Qr_Lista->next())
                r << l.Qr_Lista->fieldByName("NOME").asString();
            return r;
        };
        QHeaderView* titulos = l.Dbg_Grid->horizontalHeader();
        struct Caso { int coluna; const char* digitado; QStringList esperados; };
        // The cases run one after another in the same open list. An empty text orders by the
        // column and keeps the three rows; "camp" and "vila" in lower case must find CAMPINAS and
        // VILA NOVA.
        const Caso casos[] = {
            {cidade, "", {"DE AMPARO", "DE BAURU", "DE CAMPINAS"}},   // by the names: AMPARO, BAURU, CAMPINAS
            {cidade, "camp", {"DE CAMPINAS"}},
            {cidade, "1", {}},                                        // a code is not what the cell shows
            {bairro, "vila", {"DE CAMPINAS"}},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.digitado);
            script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
                QTest::keyClicks(p.Ed_pesquisa, QString::fromLatin1(c.digitado));
                QTest::keyClick(p.Ed_pesquisa, Qt::Key_Return);
            });
            // The column is scrolled into view first, because a click at the position of a section
            // outside the viewport would miss its title.
            l.Dbg_Grid->scrollTo(l.Modelo->index(0, c.coluna));
            QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                              QPoint(titulos->sectionViewportPosition(c.coluna) + 5, titulos->height() / 2));
            EXPECT_EQ(script.pendingForms(), 0);
            // After "1" the list is empty and "vila" still finds a row, so a search starts from
            // the whole list and not from the result of the last one.
            EXPECT_EQ(nomes(), c.esperados);
        }
        EXPECT_TRUE(script.messages().empty()) << script.texts().join(" / ").toStdString();
        l.close();
    });
}

TEST_F(ClientesTest, AUserTiedToARepresentativeSeesAndTakesOnlyThatRepresentativesClients)
{
    // The clients are inserted with fixed codes, so the generator is set to 4. Otherwise the
    // client included at the end could be given the code of one of these rows.
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM, CPF) values (1, 'DO RUI', 'A', 'R1', '52998224725');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM) values (2, 'DA RITA', 'A', 'R2');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM) values (3, 'DO RUI INATIVO', 'I', 'R1');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, CDCOM, CPF) values (4, 'DA RITA 2', 'A', 'R2', '11144477735');"
             "set generator GEN_CLIENTE to 4");
    // BETO's row in USUARIO carries R1, so with his name in this label the session becomes that of
    // a user tied to a representative.
    principal->Lblusuario->setText("BETO");
    auto codigosDaLista = [](TFrm_clientes& l) {
        QStringList codigos;
        for (int i = 0; i < l.Modelo->rowCount(); ++i)
            codigos << l.Modelo->index(i, 0).data().toString();
        codigos.sort();
        return codigos;
    };
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        // Client 3 is R1's too, but inactive, and the list opens with the active ones. Clients 2
        // and 4 belong to R2 and must not show under any choice of situation.
        EXPECT_EQ(codigosDaLista(l), QStringList{"1"});
        l.RgSituacao->findChildren<QRadioButton*>().at(2)->click();
        EXPECT_EQ(codigosDaLista(l), (QStringList{"1", "3"}));
        // A title click sorts within the same clients.
        script.onForm([](QDialog& pesquisa) { pesquisa.reject(); });
        // The click brings up the column search, which the handler rejects. The rows must still be
        // R1's, since ordering the list must not lose the condition on the representative.
        l.Db_gridTitleClick(1);
        EXPECT_EQ(codigosDaLista(l), (QStringList{"1", "3"}));
        // The condition kept for searches carries a parameter and not the code itself, so whoever
        // runs a query with it must also supply cdcom.
        EXPECT_EQ(principal->CondicaoPesquisa, " where Clientes.CdCom=:cdcom ");
        l.close();
    });

    // The typed code of a document and the lookup of the document forms.
    EXPECT_EQ(NomeClienteVisivel("1"), "DO RUI");
    // Another representative's client gives an empty name, just as the inactive client 3 does on
    // the next line. With false as second argument the inactive one is found, as it is R1's.
    EXPECT_EQ(NomeClienteVisivel("2"), "");
    EXPECT_EQ(NomeClienteVisivel("3"), "");
    EXPECT_EQ(NomeClienteVisivel("3", false), "DO RUI INATIVO");
    // A text that is not a plain code finds no client, even when it starts with the code of one
    // the user may see.
    EXPECT_EQ(NomeClienteVisivel("1 or 1=1"), "");
    QLineEdit edit;
    QLabel rotulo;
    script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
        QStringList codigos;
        for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
            codigos << t.IBQuery1->fieldByName("CDCLIE").asString();
        EXPECT_EQ(codigos, QStringList{"1"});
        // Chooses the current row. The loop above ran to the end of the query, and its single row
        // is still the one taken.
        t.DBGridDblClick();
    });
    BuscaClientes(&edit, &rotulo);
    EXPECT_EQ(edit.text(), "1");
    EXPECT_EQ(rotulo.text(), "DO RUI");

    // A new client is the user's representative's; another's duplicate is told without its name.
    script.clearMessages();
    noEditor([&](TFrm_DetalhesClientes& f) {
        EXPECT_EQ(f.Edt_CdCom->text(), "R1");
        tipo(f, 0);
        f.Edt_nome->setText("NOVO");
        f.Edt_Cpf->setText("11144477735");
        // setText() moves no focus, so the exit of the box is called directly. This CPF belongs to
        // client 4 of R2, and the message must say so without giving the name.
        f.Edt_CpfExit();
        // The first save is refused for a representative other than the user's own. The second,
        // with R1 put back, goes through even though the CPF is a duplicate, because that is a
        // warning and not a check.
        f.Edt_CdCom->setText("R2");
        f.PageControle->setCurrentWidget(f.TsOutrosDados);
        f.Btn_Salvar->click();
        EXPECT_TRUE(f.isVisible());
        f.Edt_CdCom->setText("R1");
        f.Btn_Salvar->click();
    });
    EXPECT_EQ(script.texts().value(0), "Este CPF já existe para um cliente de outro representante.");
    EXPECT_TRUE(script.texts().contains("O representante 1 do cliente tem que ser o seu representante (R1)."))
        << script.texts().join("; ").toStdString();
    EXPECT_EQ(gravado("select CDCOM from CLIENTES where NOME = 'NOVO'"), QStringList{"R1"});
}

TEST_F(ClientesTest, AClientIncludedFromADocumentLookupLandsInTheDocument)
{
    QLineEdit edit;
    QLabel rotulo;
    script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
        // The handlers nest as the windows do: the editor's is queued from inside the lookup's,
        // just before the click that opens the editor over it.
        script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
            EXPECT_EQ(f.windowTitle(), "Inclusão de Clientes");
            EXPECT_EQ(f.PageControle->currentWidget(), f.TsPessoaFisica);
            EXPECT_FALSE(f.BtnVendas->isHidden());
            // In the editor reached this way the sales button shows and the finance button is
            // disabled. Opened from the lookup of a sale or an order, as in the next test, both
            // are hidden.
            EXPECT_FALSE(f.BtnFinanceiro->isEnabled());
            tipo(f, 0);
            EXPECT_TRUE(f.PageControle->isEnabled());
            f.Edt_nome->setText("NOVO DO PEDIDO");
            f.Btn_Salvar->click();
        });
        t.spdIncluir->click();
    });
    BuscaClientes(&edit, &rotulo);
    EXPECT_EQ(script.pendingForms(), 0);
    // The lookup's handler chooses no row. Saving the new client is enough to close the lookup and
    // bring its code and name back.
    EXPECT_EQ(edit.text(), QString::number(ultimoCliente()));
    EXPECT_EQ(rotulo.text(), "NOVO DO PEDIDO");
}

// The sale and order windows' lookup: the editor starts as the client list starts a new client,
// the buttons of an existing client hidden, and the new code lands in the window's edit.
TEST_F(ClientesTest, TheDocumentWindowsLookupIncludesAClientAsTheListDoes)
{
    QLineEdit edit;
    script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
        EXPECT_EQ(t.windowTitle(), "Clientes");
        script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
            EXPECT_EQ(f.windowTitle(), "Inclusão de Clientes");
            EXPECT_TRUE(f.BtnVendas->isHidden());
            EXPECT_TRUE(f.BtnFinanceiro->isHidden());
            tipo(f, 0);
            f.Edt_nome->setText("NOVO DA VENDA");
            f.Btn_Salvar->click();
        });
        t.spdIncluir->click();
    });
    // Opened without a label, which nullptr stands for. The result is true once a client was
    // taken, here the one included from inside the lookup; its name is then read from the table,
    // as no label shows it.
    EXPECT_TRUE(AbreBuscaClientes(BuscaClientesDocumento(ColunasBuscaClientes::Endereco), &edit, nullptr));
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_EQ(edit.text(), QString::number(ultimoCliente()));
    EXPECT_EQ(gravado(QStringLiteral("select NOME from CLIENTES where CDCLIE = %1").arg(ultimoCliente())),
              QStringList{"NOVO DA VENDA"});
}

// A new client starts on the kind, then its page: the choice moves to the kind's page with the
// focus in its first edit, where the clerk types the document, then the name.
TEST_F(ClientesTest, TheEditorStartsOnTheKindAndTheChoiceMovesToItsPageOnItsFirstEdit)
{
    const struct {
        int item;
        const char* pagina;
        const char* primeiro;
        const char* documento;
        const char* nome;
        const char* gravado;
    } casos[] = {
        {0, "TsPessoaFisica", "Edt_Cpf", "52998224725", "maria souza", "F|52998224725|<null>|MARIA SOUZA"},
        {1, "TsPessoaJuridica", "Edt_Cgc", "11444777000161", "vidros reunidos ltda", "J|<null>|11444777000161|VIDROS REUNIDOS LTDA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        tdb.exec("delete from COMPLCLI; delete from CLIENTES");
        script.clearMessages();
        noEditor([&](TFrm_DetalhesClientes& f) {
            const QList<QRadioButton*> tipos = f.DbRgTipoCliente->findChildren<QRadioButton*>();
            EXPECT_TRUE(f.PageControle->isEnabled());
            EXPECT_EQ(f.PageControle->currentWidget(), f.TsPessoaFisica);
            // The focus starts on the first kind, so a clerk who works by keyboard meets the
            // choice before the fields.
            EXPECT_TRUE(tipos.at(0)->hasFocus());
            // On the round mark: the button is wider than its caption.
            QTest::mouseClick(tipos.at(c.item), Qt::LeftButton, {}, QPoint(4, tipos.at(c.item)->height() / 2));
            QCoreApplication::processEvents();
            EXPECT_EQ(f.PageControle->currentWidget()->objectName(), c.pagina);
            // The document is typed into whatever has the focus and not into a named edit. A wrong
            // focus would send the digits elsewhere and show in the saved row as well.
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            EXPECT_EQ(foco->objectName(), c.primeiro);
            QTest::keyClicks(foco, QString::fromLatin1(c.documento));
            QLineEdit* nome = c.item == 0 ? f.Edt_nome : f.Edt_Nome2;
            QTest::mouseClick(nome, Qt::LeftButton);
            QTest::keyClicks(nome, QString::fromLatin1(c.nome));
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
        });
        // The names typed in lower case are stored in upper case, and the document column of the
        // other kind stays null.
        EXPECT_EQ(gravado("select TIPO, CPF, CGC, NOME from CLIENTES"), QStringList{QString::fromLatin1(c.gravado)})
            << script.texts().join("; ").toStdString();
    }
}

// The CNPJ as the clerk types it: twelve digits or letters (lower case typed, upper case kept and
// stored), two check digits that the mask keeps digits; a wrong number is refused on saving and
// nothing is written.
TEST_F(ClientesTest, TheCnpjTakesLettersInItsFirstTwelvePlacesAndItsCheckDigits)
{
    for (const CasoCnpjDigitado& c : kCasosCnpjDigitado) {
        SCOPED_TRACE(c.caso);
        tdb.exec("delete from COMPLCLI; delete from CLIENTES");
        script.clearMessages();
        noEditor([&](TFrm_DetalhesClientes& f) {
            QTest::mouseClick(f.DbRgTipoCliente->findChildren<QRadioButton*>().at(1), Qt::LeftButton, {}, QPoint(4, 6));
            QCoreApplication::processEvents();
            // The assertion comes before the typing, since the focus must have moved to the CNPJ
            // through the click on the kind alone.
            ASSERT_EQ(QApplication::focusWidget(), f.Edt_Cgc);
            QTest::keyClicks(f.Edt_Cgc, QString::fromLatin1(c.teclas));
            // displayText() includes the places not filled yet. With the keys 12ABC34501DEA5 the
            // mask drops the A, the 5 takes the first check digit and the last place stays blank,
            // which gives "12.ABC.345/01DE-5 ".
            EXPECT_EQ(f.Edt_Cgc->displayText(), QString::fromUtf8(c.mostrado));
            QTest::mouseClick(f.Edt_Nome2, Qt::LeftButton);
            QTest::keyClicks(f.Edt_Nome2, QStringLiteral("empresa nova ltda"));
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
            // A null gravado marks a number the save must refuse. The editor is then still open
            // and has to be left by hand; an accepted one closes it on saving.
            if (!c.gravado) {
                EXPECT_TRUE(f.isVisible());
                script.answer(ui::Button::Yes);
                f.Btn_Sair->click();
            }
        });
        if (c.gravado) {
            EXPECT_EQ(gravado("select CGC, NOME from CLIENTES"), QStringList{QString::fromLatin1(c.gravado) + "|EMPRESA NOVA LTDA"})
                << script.texts().join("; ").toStdString();
        } else {
            // Looks for the message among the others and not at a fixed place, since a wrong
            // number can be told on leaving its box too, and the question on the way out is
            // recorded as well.
            EXPECT_TRUE(script.texts().contains(QStringLiteral("CNPJ inválido."))) << script.texts().join("; ").toStdString();
            EXPECT_EQ(gravado("select count(*) from CLIENTES"), QStringList{"0"});
        }
    }
}

// A client stored with a placeholder number (one digit repeated, refused since the check grew
// stricter) is saved after another field was changed by keys, its number kept as stored; leaving
// the number's field says nothing. A number typed or changed is checked: another repeated digit,
// or a CPF with a group left blank, is refused on leaving and at the save.
TEST_F(ClientesTest, AStoredPlaceholderNumberNeverBlocksTheSaveOfOtherFields)
{
    const struct {
        const char* caso;
        const char* tipo;
        const char* coluna;
        const char* guardado;
        const char* digitado;     // the number changed to, refused
        const char* mensagem;
    } casos[] = {
        {"CPF", "F", "CPF", "00000000000", "11111111111", "CPF inválido."},
        {"CPF com grupo em branco", "F", "CPF", "00000000000", "123   78902", "CPF inválido."},
        {"CNPJ", "J", "CGC", "00000000000000", "11111111111111", "CNPJ inválido."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Decides which page's edits are used: CPF and name of the person, or CNPJ and legal name
        // of the company.
        const bool pessoa = QLatin1String(c.tipo) == QLatin1String("F");
        tdb.exec(QStringLiteral("delete from COMPLCLI; delete from CLIENTES;"
                                "insert into CLIENTES (CDCLIE, NOME, FANTASIA, TIPO, STATUS, %1) values (7, 'JOAO', 'JOAO', '%2', 'A', '%3')")
                     .arg(QLatin1String(c.coluna), QLatin1String(c.tipo), QLatin1String(c.guardado)));
        script.clearMessages();
        noEditor([&](TFrm_DetalhesClientes& f) {
            QLineEdit* numero = pessoa ? f.Edt_Cpf : f.Edt_Cgc;
            QLineEdit* nome = pessoa ? f.Edt_nome : f.Edt_Nome2;
            // The box of the number is entered and left without a change. That alone must bring no
            // message, although the stored number would be refused if typed.
            QTest::mouseClick(numero, Qt::LeftButton);
            QTest::keyClick(numero, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QTest::mouseClick(nome, Qt::LeftButton);
            // End puts the cursor behind the stored name, so that " novo" is added to it and the
            // result is JOAO NOVO.
            QTest::keyClick(nome, Qt::Key_End);
            QTest::keyClicks(nome, QStringLiteral(" novo"));
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
            // The editor closes when the save goes through, so a hidden window is the first sign
            // that the stored number did not stop it.
            EXPECT_FALSE(f.isVisible());
        }, 7);
        EXPECT_EQ(script.texts(), QStringList{});
        EXPECT_EQ(gravado(QStringLiteral("select NOME, %1 from CLIENTES").arg(QLatin1String(c.coluna))),
                  QStringList{QStringLiteral("JOAO NOVO|") + QLatin1String(c.guardado)});

        // The number typed anew is checked on leaving and at the save; nothing is written.
        script.clearMessages();
        noEditor([&](TFrm_DetalhesClientes& f) {
            QLineEdit* numero = pessoa ? f.Edt_Cpf : f.Edt_Cgc;
            QTest::mouseClick(numero, Qt::LeftButton);
            numero->selectAll();
            // The box is emptied and the cursor put on its first place, so that the keys fill the
            // mask from the left. In "123   78902" the three blanks pass over one group of the
            // CPF.
            QTest::keyClick(numero, Qt::Key_Backspace);
            QTest::keyClick(numero, Qt::Key_Home);
            QTest::keyClicks(numero, QString::fromLatin1(c.digitado));
            QTest::keyClick(numero, Qt::Key_Tab);
            QCoreApplication::processEvents();
            // One message on leaving the box and no other. The save that follows is refused as
            // well, and the editor stays open.
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
            EXPECT_TRUE(f.isVisible());
            script.answer(ui::Button::Yes);
            f.Btn_Sair->click();
        }, 7);
        // The row is as the first half left it, with the new name and the old number, so the
        // refused save changed neither.
        EXPECT_EQ(gravado(QStringLiteral("select NOME, %1 from CLIENTES").arg(QLatin1String(c.coluna))),
                  QStringList{QStringLiteral("JOAO NOVO|") + QLatin1String(c.guardado)});
    }
}

// The answer decides whether the click on the other kind takes effect. No puts the choice, the
// page and the typed name back as they were; Yes moves on and empties the fields.
TEST_F(ClientesTest, ChangingTheKindAsksAndEmptiesThePageOnlyOnYes)
{
    noEditor([&](TFrm_DetalhesClientes& f) {
        tipo(f, 0);
        f.Edt_nome->setText("FULANO");
        f.Rg_Sexo->setItemIndex(0);
        script.answer(ui::Button::No);
        f.DbRgTipoCliente->findChildren<QRadioButton*>().at(1)->click();
        EXPECT_EQ(f.DbRgTipoCliente->ItemIndex(), 0);
        EXPECT_EQ(f.PageControle->currentWidget(), f.TsPessoaFisica);
        EXPECT_EQ(f.Edt_nome->text(), "FULANO");
        script.answer(ui::Button::Yes);
        f.DbRgTipoCliente->findChildren<QRadioButton*>().at(1)->click();
        EXPECT_EQ(f.PageControle->currentWidget(), f.TsPessoaJuridica);
        EXPECT_EQ(f.Edt_nome->text(), "");
        EXPECT_EQ(f.Rg_Sexo->ItemIndex(), -1);
        // Emptying also clears the status, which a new editor starts at 0. After a change of kind
        // no status is chosen on the person's page.
        EXPECT_EQ(f.RgStatus->ItemIndex(), -1);
        // The person page is refused while the company is chosen.
        script.clearMessages();
        f.PageControle->setCurrentWidget(f.TsPessoaFisica);
        // The page springs back because a page of the other kind may not be opened while the
        // company is chosen, which keeps its fields from being filled by mistake.
        EXPECT_EQ(f.PageControle->currentWidget(), f.TsPessoaJuridica);
        EXPECT_EQ(script.texts(), QStringList{"Pessoa Jurídica está assinaldo."});
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    });
    EXPECT_EQ(gravado("select count(*) from CLIENTES"), QStringList{"0"});
}

TEST_F(ClientesTest, ACancelledPhotoDialogKeepsThePath)
{
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS, CAMINHOFOTO) values (1, 'FOTOGENICO', 'F', 'A', '/sem/foto.jpg')");
    noEditor([&](TFrm_DetalhesClientes& f) {
        EXPECT_EQ(f.Edt_CaminhoFoto->text(), "/sem/foto.jpg");
        // An empty file name is what a cancelled dialog returns. It must be told apart from a
        // choice, or the stored path would be wiped.
        script.chooseFile(QString());
        f.BtnFoto->click();
        EXPECT_EQ(f.Edt_CaminhoFoto->text(), "/sem/foto.jpg");
        f.Btn_Salvar->click();
    }, 1);
    EXPECT_EQ(gravado("select CAMINHOFOTO from CLIENTES"), QStringList{"/sem/foto.jpg"});
}

} // namespace

namespace {

TEST_F(ClientesTest, TheListFillsTheKindsPageTheCommonControlsAndTheComplementRow)
{
    // The delivery address differs between the two tables, RUA VELHA in CLIENTES and RUA NOVA in
    // COMPLCLI, so the edit shows which one was read. Client 2 has no complement row.
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS, CIFFOB, CDPRECO, CGC, CEPENTR, ENDENTR) values"
             " (1, 'EMPRESA', 'J', 'I', '', '15', '11222333000181', '13000456', 'RUA VELHA');"
             "insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS, CIFFOB, SEXO, CPF) values"
             " (2, 'PESSOA', 'F', 'A', NULL, 'F', '52998224725');"
             "insert into COMPLCLI (CDCLIE, ENDCOM, CEPCOM, CNPJ, DATA1) values (1, 'RUA NOVA', '13000-999', '11444777000161', NULL)");
    const struct {
        int codigo;
        std::function<void(TFrm_DetalhesClientes&)> confere;
    } casos[] = {
        {1, [](TFrm_DetalhesClientes& f) {
             EXPECT_EQ(f.PageControle->currentWidget(), f.TsPessoaJuridica);
             // The code goes to the label on the page of the client's kind, and the label of the
             // other page stays empty. The names on the two pages follow the same rule.
             EXPECT_EQ(f.LblCodigo2->text(), "1");
             EXPECT_EQ(f.LblCodigo->text(), "");
             EXPECT_EQ(f.Edt_Nome2->text(), "EMPRESA");
             EXPECT_EQ(f.Edt_nome->text(), "");
             EXPECT_EQ(f.Edt_Cgc->text(), "11.222.333/0001-81");
             EXPECT_EQ(f.RgStatus2->ItemIndex(), 1);
             EXPECT_EQ(f.RGCIFFOB->ItemIndex(), 1);      // an empty freight type: "FOB" for a company
             // The stored price code 15 selects the entry that ends in that number. Client 2 has
             // no code, which leaves the combo without a choice.
             EXPECT_EQ(f.Cbx_Preco->currentText(), "Preço Venda 15");
             // The complement row overrides the client row's delivery address.
             EXPECT_EQ(f.Edt_EndEntr->text(), "RUA NOVA");
             EXPECT_EQ(f.Edt_CepEntr->text(), "13000-999");
             EXPECT_EQ(f.Edt_Cgc1->text(), "11.444.777/0001-61");
         }},
        {2, [](TFrm_DetalhesClientes& f) {
             EXPECT_EQ(f.PageControle->currentWidget(), f.TsPessoaFisica);
             EXPECT_EQ(f.Edt_nome->text(), "PESSOA");
             EXPECT_EQ(f.Edt_Cpf->text(), "529.982.247-25");
             EXPECT_EQ(f.Rg_Sexo->ItemIndex(), 1);
             EXPECT_EQ(f.RGCIFFOB->ItemIndex(), 2);      // "Nenhum" for a person
             EXPECT_EQ(f.Cbx_Preco->currentIndex(), -1);
         }},
    };
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        // Client 1 is inactive, so both situations have to be listed before it can be located.
        l.RgSituacao->findChildren<QRadioButton*>().at(2)->click();
        for (const auto& c : casos) {
            SCOPED_TRACE(c.codigo);
            script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
                c.confere(f);
                script.answer(ui::Button::Yes);
                f.Btn_Sair->click();
            });
            ASSERT_TRUE(l.Qr_Lista->locate("CDCLIE", c.codigo));
            // Return on the grid opens the editor for the current row, as Alterar does.
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        l.close();
    });
    // One question for each of the two visits and nothing more, so showing a client raises no
    // message of its own, not even with an empty freight type.
    EXPECT_TRUE(script.texts() == QStringList({"Deseja sair ?", "Deseja sair ?"})) << script.texts().join("; ").toStdString();
}

// Keys that do not fit a box are dropped as they are typed, so the value is right before any check
// runs. The save then comes from Page Down, without the button.
TEST_F(ClientesTest, TheEditorsKeysFilterCodesAndAmountsAndPageDownSaves)
{
    noEditor([&](TFrm_DetalhesClientes& f) {
        tipo(f, 0);
        f.Edt_BaiRes->setFocus();
        digita(f.Edt_BaiRes, "1a");
        EXPECT_EQ(f.Edt_BaiRes->text(), "1");
        f.Edt_LimCred->clear();
        // The point becomes the decimal comma and the x is dropped: "12.5x" reads "12,5" and is
        // stored as 12.5.
        digita(f.Edt_LimCred, "12.5x");
        EXPECT_EQ(f.Edt_LimCred->text(), "12,5");
        f.Edt_nome->setText("TECLADO");
        QTest::keyClick(f.Edt_nome, Qt::Key_PageDown);
    });
    EXPECT_EQ(gravado("select NOME, BAIRES, LIMCRED from CLIENTES"), QStringList{"TECLADO|1|12.5"});
}

} // namespace

namespace {

// The unknown city 99 is refused while the address page is in front and accepted from the person's
// page. The district of the company's page, in the test of the checks, is tested whichever page
// shows.
TEST_F(ClientesTest, ADeliveryCityIsCheckedOnlyWhileItsPageShows)
{
    noEditor([&](TFrm_DetalhesClientes& f) {
        tipo(f, 0);
        f.Edt_nome->setText("ENTREGA");
        f.Edt_CidEntr->setText("99");
        f.PageControle->setCurrentWidget(f.TsEnderecos);
        f.Btn_Salvar->click();
        EXPECT_EQ(script.lastText(), "O código da cidade não foi encontrado.");
        EXPECT_TRUE(f.Edt_CidEntr->hasFocus());
        f.PageControle->setCurrentWidget(f.TsPessoaFisica);
        f.Btn_Salvar->click();
    });
    // The code that was let through reaches both tables, since the delivery address is written to
    // the client and to its complement row.
    EXPECT_EQ(gravado("select CIDENTR from CLIENTES"), QStringList{"99"});
    EXPECT_EQ(gravado("select CIDCOM from COMPLCLI"), QStringList{"99"});
}

TEST_F(ClientesTest, TheStreetKeepsItsAccentsAndEachCarrierGoesToItsOwnColumnUnderItsCaption)
{
    // With carrier 5 of the fixture this gives three different codes, one for each box, so two
    // exchanged columns or labels would show.
    tdb.exec("insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO) values (8, 'RODOVIA', 'RODOVIA TRANSPORTES', 'T');"
             "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO) values (9, 'EXPRESSO', 'EXPRESSO SUL', 'T')");
    noEditor([&](TFrm_DetalhesClientes& f) {
        pessoaCompleta(f);
        const struct {
            QLineEdit* edit;
            const char* teclas;
        } digitados[] = {
            {f.Edt_EndRes, "RUA SÃO JOÃO"},
            {f.Edt_Transportador, "5"},
            {f.Edt_Transportador1, "8"},
            {f.Edt_Transportador2, "9"},
        };
        for (const auto& d : digitados) {
            // Emptied first, because pessoaCompleta() has already put code 5 into the carrier
            // boxes and a street into the address.
            d.edit->clear();
            QTest::keyClicks(d.edit, QString::fromUtf8(d.teclas));
        }
        // Each carrier's name stands under the caption of its own edit.
        for (QLabel* nome : {f.LblNome, f.Lblnome1, f.lblnome2}) {
            QStringList legendas;
            for (QLabel* l : f.findChildren<QLabel*>())
                if (l->buddy() == nome)
                    legendas << l->text();
            EXPECT_EQ(legendas, QStringList{"Nome / Razão Social"}) << nome->objectName().toStdString();
        }
        f.Btn_Salvar->click();
    });
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    const QString codigo = QString::number(ultimoCliente());
    EXPECT_EQ(gravado("select ENDRES, CDFRN, CDFRN1, CDFRN2 from CLIENTES where CDCLIE = " + codigo),
              QStringList{"RUA SÃO JOÃO|5|8|9"});
    // The carrier of the delivery address is kept twice, in CDFRN1 and in the complement row.
    EXPECT_EQ(gravado("select TRANSPORT from COMPLCLI where CDCLIE = " + codigo), QStringList{"8"});
    noEditor([&](TFrm_DetalhesClientes& f) {
        // On opening again the names are looked up from the stored codes. They are the legal
        // names, RAZAO, and not the trade names.
        EXPECT_EQ(f.LblNome->text() + "|" + f.Lblnome1->text() + "|" + f.lblnome2->text(),
                  "TRANSLOG LTDA|RODOVIA TRANSPORTES|EXPRESSO SUL");
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    }, codigo.toInt());
}

TEST_F(ClientesTest, TheListsNavigatorWalksTheClients)
{
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS) values (1, 'ANA', 'F', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS) values (2, 'BETO', 'F', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS) values (3, 'CAIO', 'F', 'A')");
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        const auto passo = [&](const char* nome) {
            // The buttons of the navigator are found by their object names, so renaming one there
            // breaks this test.
            auto* b = l.DBNavigator1->findChild<QToolButton*>(QString::fromUtf8(nome));
            ASSERT_NE(b, nullptr) << nome;
            QTest::mouseClick(b, Qt::LeftButton);
        };
        // The order makes each step move: to the last client, back one to BETO, to the first, and
        // forward one to BETO again.
        passo("Último");
        EXPECT_EQ(l.Qr_Lista->fieldByName("NOME").asString(), "CAIO");
        passo("Anterior");
        EXPECT_EQ(l.Qr_Lista->fieldByName("NOME").asString(), "BETO");
        passo("Primeiro");
        EXPECT_EQ(l.Qr_Lista->fieldByName("NOME").asString(), "ANA");
        passo("Próximo");
        EXPECT_EQ(l.Qr_Lista->fieldByName("NOME").asString(), "BETO");
        l.close();
    });
}

} // namespace

TEST_F(ClientesTest, EachLookupButtonFillsItsBoxAndLabelFromItsTable)
{
    // Each of these tables starts empty, so the one row added is the one its lookup has to bring
    // back.
    tdb.exec("insert into AREA (CDAREA, DESCRAREA) values ('A1', 'NORTE');"
             "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('M1', 'DINHEIRO');"
             "insert into FORMAPGTO (CDFPG, DESCRICAO) values ('F1', 'A VISTA');"
             "insert into RAMO (CDRAT, DESCRRAT) values ('R01', 'VAREJO');"
             "insert into EQUIPAMENTOS (CDEQUIP, DESCEQUIP) values ('E1', 'OURO')");
    noEditor([&](TFrm_DetalhesClientes& f) {
        tipo(f, 1);
        const struct {
            QPushButton* botao;
            QLineEdit* edit;
            QLabel* rotulo;
            const char* titulo;
            // Whether the lookup shows its button for including a record, which holds for
            // districts, cities, areas, activities and classifications here.
            bool inclui;
            const char* chave;
            const char* descricao;
            const char* pesquisa;   // the caption of its column search
        } casos[] = {
            {f.BtnBaiRes, f.Edt_BaiRes, f.LblBaiRes, "Bairros", true, "2", "VILA NOVA", "Pesquisa em bairro"},
            {f.BtnBaiOutro2, f.Edt_BaiCob, f.LblBaiOutros2, "Bairros", true, "2", "VILA NOVA", "Pesquisa em bairro"},
            {f.BtnCidJur, f.Edt_CidRes2, f.LblCidJur, "Cidades", true, "1", "CAMPINAS", "Pesquisa em cidade"},
            {f.BtnEstOutro1, f.Edt_EstEntr, f.LblUfOutros1, "Estados", false, "SP", "SAO PAULO", "Pesquisa em estados"},
            {f.BtnArea, f.Edt_CdArea, f.LblArea, "Areas", true, "A1", "NORTE", "Pesquisa em área"},
            {f.BitBtn6, f.Edt_CdCom2, f.LblComis2, "Representantes", false, "R2", "RITA", "Pesquisa em representantes"},
            {f.BitBtn1, f.Edt_CdMpg, f.LblMpg, "Meios de Pagamento", false, "M1", "DINHEIRO", "Pesquisa em meios de pagamento"},
            {f.BitBtn9, f.Edt_Fp, f.lblfpg, "Formas de Pagamento", false, "F1", "A VISTA", "Pesquisa em formas de pagamento"},
            {f.BitBtn3, f.Edt_CdRat, f.LblRamo, "Ramos de Atividades", true, "R01", "VAREJO", "Pesquisa em ramos de atividade"},
            {f.BitBtn4, f.Edt_cla, f.lblcla, "Classificação", true, "E1", "OURO", "Pesquisa em classificação do cliente"},
            // Only carriers are offered, never the supplier of code 6.
            {f.BitBtn8, f.Edt_Transportador2, f.lblnome2, "Transportadores", false, "5", "TRANSLOG LTDA",
             "Pesquisa em transportadores"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.titulo);
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), QString::fromUtf8(c.titulo));
                EXPECT_EQ(t.spdIncluir->isVisibleTo(&t), c.inclui);
                // Queued inside the lookup's handler, because the column search opens over the
                // lookup when a title is clicked. Rejecting it leaves the lookup open with its
                // rows.
                script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
                    EXPECT_EQ(p.windowTitle(), QString::fromUtf8(c.pesquisa));
                    p.reject();
                });
                t.DBGridTitleClick(0);
                EXPECT_TRUE(t.IBQuery1->locate(t.CampoChave, QString::fromUtf8(c.chave)));
                if (c.botao == f.BitBtn8)
                    EXPECT_EQ(t.IBQuery1->recordCount(), 1);
                t.Escolha();
            });
            // The buttons belong to several pages, the person's among them, although the company
            // is chosen. click() does not need the button's page to be in front.
            c.botao->click();
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.chave));
            EXPECT_EQ(c.rotulo->text(), QString::fromUtf8(c.descricao));
        }
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    });
}

// A district or city code typed and left with Tab shows its name beside it, on the person's, the
// company's and the commercial address; the city brings its state. A code of nothing is told, its
// label stays empty and the focus goes back to it.
TEST_F(ClientesTest, ADistrictOrCityCodeTypedAndLeftWithTabShowsItsName)
{
    tdb.exec("insert into BAIRRO (CODBAI, BAIRRO) values (3, 'JARDIM');"
             "insert into CIDADE (CODCID, CIDADE, ESTADO) values (2, 'AMPARO', 'SP');"
             "insert into CIDADE (CODCID, CIDADE, ESTADO) values (3, 'BAURU', 'SP')");
    // The kind is chosen once per editor, since changing it would ask and empty the fields, so the
    // person's and the company's boxes are covered in two rounds.
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        noEditor([&](TFrm_DetalhesClientes& f) {
            f.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
            tipo(f, kind);
            const struct {
                // The kind whose round takes this case; the other round skips it.
                int tipo;
                QWidget* pagina;
                QLineEdit* edit;
                QLabel* rotulo;
                const char* digitado;
                const char* nome;
                QLineEdit* estado;   // the state the city brings
            } casos[] = {
                {0, f.TsPessoaFisica, f.Edt_BaiRes, f.LblBaiRes, "1", "CENTRO", nullptr},
                {0, f.TsPessoaFisica, f.Edt_CidRes, f.LblCidRes, "1", "CAMPINAS", f.Edt_EstRes},
                {1, f.TsPessoaJuridica, f.Edt_BaiRes2, f.LblBaiJur, "2", "VILA NOVA", nullptr},
                {1, f.TsPessoaJuridica, f.Edt_CidRes2, f.LblCidJur, "2", "AMPARO", f.Edt_EstRes2},
                {1, f.TsEnderecos, f.Edt_baiEntr, f.LblBaiOutros1, "3", "JARDIM", nullptr},
                {1, f.TsEnderecos, f.Edt_CidEntr, f.LblCidadeOutros1, "3", "BAURU", f.Edt_EstEntr},
            };
            for (const auto& c : casos) {
                if (c.tipo != kind)
                    continue;
                SCOPED_TRACE(c.edit->objectName().toStdString());
                f.PageControle->setCurrentWidget(c.pagina);
                QCoreApplication::processEvents();
                QTest::mouseClick(c.edit, Qt::LeftButton);
                QCoreApplication::processEvents();
                QTest::keyClicks(c.edit, QLatin1String(c.digitado));
                QTest::keyClick(c.edit, Qt::Key_Tab);
                QCoreApplication::processEvents();
                // No text may have been recorded so far in this round, neither from this box nor
                // from the ones before it.
                EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
                EXPECT_EQ(c.rotulo->text(), QString::fromLatin1(c.nome));
                if (c.estado)
                    EXPECT_EQ(c.estado->text(), "SP");
            }
            if (kind == 0) {
                // A district of nothing, typed over a known one.
                f.PageControle->setCurrentWidget(f.TsPessoaFisica);
                // Told once: the field the refusal takes the focus from does not tell it again.
                digitaESaiComTab(f.Edt_BaiRes, QStringLiteral("99"));
                EXPECT_EQ(script.texts(), QStringList{QStringLiteral("O código do bairro não foi encontrado.")});
                EXPECT_TRUE(f.LblBaiRes->text().isEmpty());
                EXPECT_EQ(QApplication::focusWidget(), f.Edt_BaiRes);
                // The refused district leaves the name of the city alone, as the refusal clears
                // just the label of its own box.
                EXPECT_EQ(f.LblCidRes->text(), "CAMPINAS");
            }
            script.answer(ui::Button::Yes);
            f.Btn_Sair->click();
        });
        // Leaving the editor recorded its question. Without clearing it the next round would fail
        // at its first check for no messages.
        script.clearMessages();
    }
}

TEST_F(ClientesTest, ADistrictIncludedFromTheEditorsLookupLandsInItsBox)
{
    noEditor([&](TFrm_DetalhesClientes& f) {
        tipo(f, 1);
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            // The district's window is awaited by its base type. The title is checked first, and
            // the cast to the district form relies on it being that window.
            script.onForm<TDetalheCadastro>([&](TDetalheCadastro& b) {
                EXPECT_EQ(b.windowTitle(), "Inclusão de Bairros");
                static_cast<TFrm_DetalhesBai&>(b).Edt_Bairro->setText("JARDIM");
                b.TFrame21->Btn_Salvar->click();
            });
            t.spdIncluir->click();
        });
        f.BtnBaiOutro1->click();
        EXPECT_EQ(script.pendingForms(), 0);
        // The new district's code is not known beforehand, so it is read from the table by its
        // name.
        EXPECT_EQ(f.Edt_baiEntr->text(), gravado("select CODBAI from BAIRRO where BAIRRO = 'JARDIM'").value(0));
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    });
}

TEST_F(ClientesTest, EscAndTheTitleBarAskAsSairDoesAndTheEditorLeavesOnlyOnYes)
{
    noEditor([&](TFrm_DetalhesClientes& f) {
        tipo(f, 1);
        // The three ways out are the Sair button, Escape inside an edit and closing the window
        // itself, and each is expected to ask.
        confereSaidaPerguntada(f, {[&] { f.Btn_Sair->click(); }, [&] { QTest::keyClick(f.Edt_Nome2, Qt::Key_Escape); },
                                   [&] { f.close(); }});
    });
    EXPECT_EQ(script.pendingForms(), 0);
}

TEST_F(ClientesTest, TheEditorsMailAndSiteButtonsHandOneCheckedLink)
{
    noEditor([&](TFrm_DetalhesClientes& f) {
        tipo(f, 1);
        confereBotoesDeLink({
            {f.BtnEnviar, f.Edt_Email, " ana?cc=x@exemplo.com ", "mailto:ana%3Fcc=x@exemplo.com", nullptr},
            {f.BtnEnviar2, f.Edt_Email2, "", nullptr, "Por favor informe um email válido."},
            {f.btn2, f.Edt_Email5, "", nullptr, "Por favor informe um e-mail válido."},
            {f.BitBtn11, f.Edt_Email8, "sem-arroba", nullptr, nullptr},
            {f.BtnSite2, f.Edt_Http2, "WWW.LOJA.COM.BR/A B", "http://www.loja.com.br/A%20B", nullptr},
            {f.BtnSite, f.Edt_Http, " ", nullptr, "Por favor, digite o endereço do site."},
        });
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    });
}

TEST_F(ClientesTest, AProductOfTheClientIsDeletedOnlyOnYesAndTheGridReloads)
{
    // Both clients have product P1, so a deletion that looked at the product alone would also take
    // the row of client 2.
    tdb.exec("insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS) values (1, 'COMPRADOR', 'F', 'A');"
             "insert into CLIENTES (CDCLIE, NOME, TIPO, STATUS) values (2, 'SEM PRODUTOS', 'F', 'A');"
             "insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'PARAFUSO');"
             "insert into PRODUTOSCLIENTE (CDCLIE, CDMRC) values (1, 'P1');"
             "insert into PRODUTOSCLIENTE (CDCLIE, CDMRC) values (2, 'P1')");
    noEditor([&](TFrm_DetalhesClientes& f) {
        f.PageControle->setCurrentWidget(f.TsProdutos);
        QCoreApplication::processEvents();
        script.answer(ui::Button::No);
        f.BtnExcluirProduto->click();
        script.answer(ui::Button::Yes);
        f.BtnExcluirProduto->click();
        EXPECT_TRUE(f.Qr_ProdCli->isEmpty());
        // The third click finds an empty grid and gets a plain message. No answer is queued for
        // it, as nothing is asked.
        f.BtnExcluirProduto->click();
        // The question comes up twice with the same product, which shows that No left the row in
        // place.
        EXPECT_EQ(script.texts(), (QStringList{"Confirma exclusão do produto PARAFUSO ?", "Confirma exclusão do produto PARAFUSO ?",
                                               "Este cliente não tem produtos cadastrados."}));
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    }, 1);
    EXPECT_EQ(gravado("select CDCLIE from PRODUTOSCLIENTE"), QStringList{"2"});
}
