// The store form: a new company saved through the stores list with the copy of another store's
// product rows (each with its colour), the alteration of it, consignees, the arithmetic of the
// payroll charges and of the selling-cost limit, the checks that stop a save, and a refused save
// leaving the database as it was.
#include "tests/registers/AmbienteCadastros.h"

#include "core/PesqGeral.h"
#include "platform/Links.h"
#include "registers/CopiaProdutosLoja.h"
#include "registers/DetalhesLoja.h"
#include "registers/Local.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrlQuery>
#include <QProgressBar>

namespace {

class DetalhesLojaTest : public AmbienteCadastros {
protected:
    DetalhesLojaTest()
    {
        tdb.exec("insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
                 "insert into CIDADE (CODCID, CIDADE, ESTADO) values (1, 'CAMPINAS', 'SP');"
                 "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                 "insert into LOJA (CDLOJA, TLOJA, STATUS, RAZAO, FANTASIA) values ('001', 'P', 'A', 'MATRIZ LTDA', 'MATRIZ');"
                 "insert into LOJA (CDLOJA, TLOJA, STATUS, FANTASIA) values ('C01', 'C', 'A', 'CONSIGNADO');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO) values ('P1', 'CAMISA', 'P');"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO) values ('P2', 'CALCA', 'P');"
                 // One product in two colours, and an inactive one with stock and prices of its own.
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'AZUL', '001', 'A', 5);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'VERDE', '001', 'A', 3);"
                 "insert into MERLOJ (CDMRC, LOJA, STATUS, SDATEST, PRBASEVND, PRECOMEDIO) values ('P2', '001', 'I', 7, 10, 4)");
    }

    // The fields a save requires, valid.
    static void preenche(TFrm_DetalhesLoja& f, const QString& codigo)
    {
        f.Edt_Loja->setText(codigo);
        f.Edt_Razao->setText("LOJA NOVA LTDA");
        f.Edt_Fantasia->setText("LOJA NOVA");
        f.edt_Telef->setText("1932345678");
        f.Edt_Complemento->setText("SALA 2");
        f.Edt_Bairro->setText("1");
        f.Edt_Cidade->setText("1");
        f.Edt_Uf->setText("SP");
        f.Edt_Cep->setText("13000-000");
    }

    // Include (or alter the current row) from the list of the menu entry; `drive` works the form.
    void noFormulario(const QString& entrada, bool inclusao, std::function<void(TFrm_DetalhesLoja&)> drive,
                      const QString& codigoAlterado = QString())
    {
        naLista<TFrm_Local>(entrada, [&](TFrm_Local& l) {
            script.onForm<TFrm_DetalhesLoja>(drive);
            if (inclusao) {
                l.TFrameBase1->TbIncluir->click();
            } else {
                l.Qr_Lista->locate("CDLOJA", codigoAlterado);
                l.TFrameBase1->TbAlterar->click();
            }
            l.close();
        });
    }

    // The form opened on its own in a mode, for the arithmetic and the checks.
    void sozinho(const QString& caption, std::function<void(TFrm_DetalhesLoja&)> drive)
    {
        auto* f = new TFrm_DetalhesLoja;
        f->setWindowTitle(caption);
        script.onForm<TFrm_DetalhesLoja>(std::move(drive));
        ui::modal(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(DetalhesLojaTest, ANewCompanyCopiesEveryProductRowWithItsColourAndIsAlteredThroughTheList)
{
    principal->CarregaComboEmpresa();
    const int empresasAntes = principal->ComboEmpresa->count();
    noFormulario("Empresas", true, [&](TFrm_DetalhesLoja& f) {
        EXPECT_EQ(f.windowTitle(), "Inclusão de empresa");
        EXPECT_EQ(f.Edt_ProxNfe->text(), "0");
        EXPECT_TRUE(f.Edt_Loja1->isVisible());
        EXPECT_EQ(f.Edt_Visa->text(), "0,00");
        EXPECT_TRUE(f.Edt_Loja->hasFocus());
        preenche(f, "002");
        f.Edt_Loja1->setText("001");
        script.answer(ui::Button::Yes);
        f.Btn_Salvar->click();
    });
    EXPECT_EQ(script.texts(), QStringList{"Deseja cadastrar todos os produtos da empresa marcada para copiar ?"});
    // No CPF typed: eleven blanks, as every reader of the column expects.
    EXPECT_EQ(gravado("select TLOJA, CPF, PROXNFE, TELEFONE, CEP, STATUS, TIPOLOJA, TP1, IND_ATIV, DIA1 from LOJA where CDLOJA = '002'"),
              QStringList{"P|           |0|1932345678|13000-000|A|1|1|1|0"});
    const QString hoje = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(gravado("select CDMRC, COR, STATUS, SDATEST, USUARIO, PRBASEVND, PRECOMEDIO, cast(DTINPER as varchar(10))"
                      " from MERLOJ where LOJA = '002' order by CDMRC, COR"),
              (QStringList{"P1|AZUL|A|0|ANA|<null>|0.00|" + hoje, "P1|VERDE|A|0|ANA|<null>|0.00|" + hoje, "P2||A|0|ANA|<null>|0.00|" + hoje}));
    EXPECT_EQ(principal->ComboEmpresa->count(), empresasAntes + 1);

    script.clearMessages();
    noFormulario("Empresas", false, [&](TFrm_DetalhesLoja& f) {
        EXPECT_EQ(f.windowTitle(), "Alteração da empresa : 002");
        EXPECT_FALSE(f.Edt_Loja->isEnabled());
        EXPECT_FALSE(f.Edt_Loja1->isVisible());
        EXPECT_EQ(f.Edt_Cpf->text(), "..-");     // opened again, the CPF is empty
        EXPECT_EQ(f.edt_Telef->text(), "(19) 3234-5678");
        EXPECT_EQ(f.LblCid->text(), "CAMPINAS");
        EXPECT_EQ(f.ModeloProdutos->rowCount(), 3);
        f.Edt_Fantasia->setText("LOJA ÚNICA");
        f.Edt_simples->setText("12,5");
        f.Btn_Salvar->click();
    }, "002");
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    EXPECT_EQ(gravado("select FANTASIA, CPF, PERCSIMPLES from LOJA where CDLOJA = '002'"), QStringList{"LOJA UNICA|           |12.50"});
    EXPECT_EQ(gravado("select count(*) from MERLOJ where LOJA = '002'"), QStringList{"3"});
}

TEST_F(DetalhesLojaTest, ATitleOfTheProductsPageSortsAndSearchesTheStoresActiveProducts)
{
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO) values ('P3', 'BLUSA', 'P');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P3', '', '001', 'A', 1);"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'ROSA', 'C01', 'A', 2)");
    auto produtos = [](TFrm_DetalhesLoja& f) {
        QStringList r;
        for (int i = 0; i < f.ModeloProdutos->rowCount(); ++i)
            r << f.ModeloProdutos->index(i, 0).data().toString() + "/" + f.ModeloProdutos->index(i, 1).data().toString();
        return r;
    };
    noFormulario("Empresas", false, [&](TFrm_DetalhesLoja& f) {
        f.PageControl1->setCurrentWidget(f.TabProdutos);
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(p.Lbl_Pesquisa->text(), "Descrição");
            EXPECT_EQ(p.Lbl1_Pesquisa->text(), "MERCAD.DESCRMERC");
            // Before the search, the rows in the clicked order.
            EXPECT_EQ(produtos(f), (QStringList{"P3/BLUSA", "P1/CAMISA", "P1/CAMISA"}));
            p.Ed_pesquisa->setText("CAM");
            QTest::keyClick(p.Ed_pesquisa, Qt::Key_Return);
        });
        emit f.Dbg_Produtos->horizontalHeader()->sectionClicked(1);
        EXPECT_EQ(script.pendingForms(), 0);
        // The store's own active rows only: not the consignee's, not the inactive one.
        EXPECT_EQ(produtos(f), (QStringList{"P1/CAMISA", "P1/CAMISA"}));
        f.Btn_Sair->click();
    }, "001");
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
}

TEST_F(DetalhesLojaTest, MailAndSiteButtonsOpenOneEncodedLinkEach)
{
    sozinho("Inclusão de empresa", [&](TFrm_DetalhesLoja& f) {
        confereBotoesDeLink({
            // The address is the one recipient: '?' and '&' can add no header.
            {f.Btn_Email, f.Edt_Email, "ana?cc=outro@exemplo.com", "mailto:ana%3Fcc=outro@exemplo.com", nullptr},
            {f.Btn_ContEmail, f.Edt_ContEmail, "a&bcc=b@exemplo.com", "mailto:a&bcc=b@exemplo.com", nullptr},
            {f.Btn_Email, f.Edt_Email, "", nullptr, "Por favor informe um e-mail válido."},
            {f.Btn_Http, f.Edt_Http, "www.exemplo.com.br/a b", "http://www.exemplo.com.br/a%20b", nullptr},
            {f.Btn_ContHttp, f.Edt_ContHttp, "exemplo com", nullptr, "O endereço do site não é válido."},
            {f.Btn_Http, f.Edt_Http, " ", nullptr, "Por favor, digite o endereço do site."},
        });
        f.Btn_Sair->click();
    });
}

TEST_F(DetalhesLojaTest, TheAddressLookupsOfBothAddressesFillTheirBoxesAndLabels)
{
    sozinho("Inclusão de empresa", [&](TFrm_DetalhesLoja& f) {
        const struct {
            QPushButton* botao;   // null: F2 in the box
            QLineEdit* edit;
            QLabel* rotulo;
            const char* titulo;
            bool inclui;
            const char* chave;
            const char* nome;
        } casos[] = {
            {f.Btn_Bairro, f.Edt_Bairro, f.LblBai, "Bairros", true, "1", "CENTRO"},
            {nullptr, f.Edt_Cidade, f.LblCid, "Cidades", true, "1", "CAMPINAS"},
            {f.Btn_Uf, f.Edt_Uf, f.LblUf, "Estados", false, "SP", "SAO PAULO"},
            {f.Btn_ContBairro, f.Edt_ContBairro, f.LblContBai, "Bairros", true, "1", "CENTRO"},
            {f.Btn_ContUf, f.Edt_ContUf, f.LblContUf, "Estados", false, "SP", "SAO PAULO"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.edit->objectName().toStdString());
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), c.titulo);
                EXPECT_EQ(t.spdIncluir->isVisibleTo(&t), c.inclui);
                EXPECT_TRUE(t.IBQuery1->locate(t.CampoChave, QString::fromLatin1(c.chave)));
                t.Escolha();
            });
            if (c.botao) {
                c.botao->click();
            } else {
                c.edit->setFocus();
                QTest::keyClick(c.edit, Qt::Key_F2);
            }
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(c.edit->text(), c.chave);
            EXPECT_EQ(c.rotulo->text(), c.nome);
        }
        f.Btn_Sair->click();
    });
}

TEST_F(DetalhesLojaTest, TheLastNfeIssuedAtAnotherWorkstationSurvivesAnUntouchedSave)
{
    tdb.exec("update LOJA set PROXNFE = '10' where CDLOJA = '001'");
    script.clearMessages();
    noFormulario("Empresas", false, [&](TFrm_DetalhesLoja& f) {
        EXPECT_EQ(f.Edt_ProxNfe->text(), "10");
        preenche(f, "001");
        auto outra = tdb.connectAgain();
        outra->execute("update LOJA set PROXNFE = '11' where CDLOJA = '001'");
        outra->defaultTransaction().commit();
        f.Btn_Salvar->click();
    }, "001");
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    EXPECT_EQ(gravado("select PROXNFE, FANTASIA from LOJA where CDLOJA = '001'"), QStringList{"11|LOJA NOVA"});
}

// The NF-e's CSOSN 101 credit rate is a percentage as the others: shown from the store, typed as
// they are, and written as the exact decimal typed.
TEST_F(DetalhesLojaTest, TheNfeCreditRateIsShownCheckedAndWrittenAsEveryPercentage)
{
    tdb.exec("update LOJA set PERCENTUAL = 2.75 where CDLOJA = '001'");
    script.clearMessages();
    noFormulario("Empresas", false, [&](TFrm_DetalhesLoja& f) {
        EXPECT_EQ(f.Edt_Percentual->text(), "2,75");
        preenche(f, "001");
        f.PageControl1->setCurrentIndex(f.PageControl1->count() - 1);
        f.Edt_Percentual->setFocus();
        f.Edt_Percentual->selectAll();
        QTest::keyClicks(f.Edt_Percentual, "1,25x");   // a letter is not taken
        f.Btn_Salvar->click();
    }, "001");
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    EXPECT_EQ(gravado("select PERCENTUAL, FANTASIA from LOJA where CDLOJA = '001'"), QStringList{"1.25|LOJA NOVA"});
}

TEST_F(DetalhesLojaTest, AStoreChangedAtAnotherWorkstationIsNotSavedOver)
{
    script.clearMessages();
    noFormulario("Empresas", false, [&](TFrm_DetalhesLoja& f) {
        preenche(f, "001");
        f.Edt_Razao->setText("MATRIZ LTDA");
        tdb.exec("update LOJA set RAZAO = 'RAZAO DE OUTRA ESTACAO' where CDLOJA = '001'");
        f.Btn_Salvar->click();
        EXPECT_TRUE(f.isVisible());
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    }, "001");
    EXPECT_EQ(script.texts().value(0), "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
                                       "Nada foi gravado: feche a tela e altere-o de novo.");
    EXPECT_EQ(gravado("select RAZAO, FANTASIA from LOJA where CDLOJA = '001'"), QStringList{"RAZAO DE OUTRA ESTACAO|MATRIZ"});
}

// A store stored with placeholder numbers (CNPJ and CPF of one repeated digit) is saved after its
// trade name was changed by keys, the numbers as stored, passing through their fields saying
// nothing; a CNPJ typed anew is checked on leaving.
TEST_F(DetalhesLojaTest, AStoredPlaceholderNumberNeverBlocksTheSaveOfOtherFields)
{
    tdb.exec("update LOJA set CGC = '00.000.000/0000-00', CPF = '00000000000' where CDLOJA = '001'");
    script.clearMessages();
    noFormulario("Empresas", false, [&](TFrm_DetalhesLoja& f) {
        preenche(f, "001");
        for (QLineEdit* e : {f.Edt_Cgc, f.Edt_Cpf}) {
            QTest::mouseClick(e, Qt::LeftButton);
            QTest::keyClick(e, Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        QTest::mouseClick(f.Edt_Fantasia, Qt::LeftButton);
        f.Edt_Fantasia->selectAll();
        QTest::keyClicks(f.Edt_Fantasia, QStringLiteral("MATRIZ CENTRO"));
        QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    }, "001");
    EXPECT_EQ(script.texts(), QStringList{});
    EXPECT_EQ(gravado("select FANTASIA, CGC, CPF from LOJA where CDLOJA = '001'"),
              QStringList{"MATRIZ CENTRO|00.000.000/0000-00|00000000000"});

    script.clearMessages();
    noFormulario("Empresas", false, [&](TFrm_DetalhesLoja& f) {
        QTest::mouseClick(f.Edt_Cgc, Qt::LeftButton);
        f.Edt_Cgc->selectAll();
        QTest::keyClick(f.Edt_Cgc, Qt::Key_Backspace);
        QTest::keyClick(f.Edt_Cgc, Qt::Key_Home);
        QTest::keyClicks(f.Edt_Cgc, QStringLiteral("11111111111111"));
        QTest::keyClick(f.Edt_Cgc, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(script.texts(), QStringList{"CNPJ inválido."});
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    }, "001");
    EXPECT_EQ(gravado("select CGC from LOJA where CDLOJA = '001'"), QStringList{"00.000.000/0000-00"});
}

// Enter on the list is Alterar: the store is read again first, so the form shows what another
// workstation saved since the list opened, and its save is not refused as a stale one.
TEST_F(DetalhesLojaTest, EnterOnTheListOpensTheStoreAsAnotherWorkstationLeftIt)
{
    tdb.exec("update LOJA set TELEFONE = '1932345678', COMPLEMENTO = 'SALA 2', CODBAI = 1, CODCID = 1, ESTADO = 'SP',"
             " CEP = '13000-000' where CDLOJA = '001'");
    script.clearMessages();
    QString fantasiaLida;
    naLista<TFrm_Local>("Empresas", [&](TFrm_Local& l) {
        ASSERT_TRUE(l.Qr_Lista->locate("CDLOJA", "001"));
        auto outra = tdb.connectAgain();
        outra->execute("update LOJA set FANTASIA = 'MATRIZ DA OUTRA ESTACAO' where CDLOJA = '001'");
        outra->defaultTransaction().commit();
        script.onForm<TFrm_DetalhesLoja>([&](TFrm_DetalhesLoja& f) {
            fantasiaLida = f.Edt_Fantasia->text();
            f.Edt_Contato->setFocus();
            QTest::keyClicks(f.Edt_Contato, "BETO");
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(script.pendingForms(), 0);
        l.close();
    });
    EXPECT_EQ(fantasiaLida, "MATRIZ DA OUTRA ESTACAO");
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    EXPECT_EQ(gravado("select FANTASIA, CONTATO from LOJA where CDLOJA = '001'"), QStringList{"MATRIZ DA OUTRA ESTACAO|BETO"});
}

TEST_F(DetalhesLojaTest, NoCopyIsOfferedForConsigneesUnknownSourcesOrANo)
{
    const struct {
        const char* entrada;
        const char* codigo;
        const char* origem;
        bool pergunta;
        const char* tipo;
    } casos[] = {
        {"Consignados", "C02", "001", false, "C"},
        {"Empresas", "003", "XYZ", false, "P"},
        {"Empresas", "004", "001", true, "P"},   // answered No
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        script.clearMessages();
        noFormulario(c.entrada, true, [&](TFrm_DetalhesLoja& f) {
            preenche(f, c.codigo);
            f.Edt_Loja1->setText(c.origem);
            if (c.pergunta)
                script.answer(ui::Button::No);
            f.Btn_Salvar->click();
        });
        EXPECT_EQ(script.texts().size(), c.pergunta ? 1 : 0);
        EXPECT_EQ(gravado(QString("select TLOJA from LOJA where CDLOJA = '%1'").arg(c.codigo)), QStringList{c.tipo});
        EXPECT_EQ(gravado(QString("select count(*) from MERLOJ where LOJA = '%1'").arg(c.codigo)), QStringList{"0"});
    }
    // Altered from its own list, a consignee stays a consignee.
    noFormulario("Consignados", false, [&](TFrm_DetalhesLoja& f) {
        EXPECT_EQ(f.windowTitle(), "Alteração do consignado : C02");
        f.Btn_Salvar->click();
    }, "C02");
    EXPECT_EQ(gravado("select TLOJA from LOJA where CDLOJA = 'C02'"), QStringList{"C"});
}

TEST_F(DetalhesLojaTest, PayrollTotalsAndTheSellingCostLimit)
{
    EXPECT_EQ(MostraPercentual(12.5), "12,50");
    EXPECT_EQ(MostraPercentual(123.45), "123,5");
    EXPECT_EQ(MostraPercentual(0), "0,00");
    EXPECT_EQ(LePercentual("1.234,50").value_or(-1), 1234.5);
    EXPECT_FALSE(LePercentual("1,2,3"));

    sozinho("Inclusão de empresa", [&](TFrm_DetalhesLoja& f) {
        f.Edt_Inss->setText("30");
        f.Edt_AvisoPrevio->setText("20");
        f.Edt_Multa->setText("40");
        f.Edt_Sesc->clear();   // a blank charge counts as 0,00
        f.PageControl1->setCurrentWidget(f.TabEncargos);
        EXPECT_EQ(f.Edt_Sesc->text(), "0,00");
        EXPECT_EQ(f.LblTotalGrupo1->text(), "Total  30,00 %");
        EXPECT_EQ(f.LblTotalGrupo2->text(), "Total  20,00 %");
        EXPECT_EQ(f.LblReincidencia->text(), "6,00 %");
        EXPECT_EQ(f.LblTotalGeral->text(), "96,00");

        // The decimal edits take "." as "," and drop letters; the payroll edits take digits only.
        f.Edt_Visa->clear();
        digita(f.Edt_Visa, "1.5x");
        EXPECT_EQ(f.Edt_Visa->text(), "1,5");
        f.Edt_Inss->clear();
        digita(f.Edt_Inss, "2,5");
        EXPECT_EQ(f.Edt_Inss->text(), "25");
        f.close();
    });

    const struct {
        const char* codigo;
        const char* simples;
        const char* visa;
        bool grava;
    } limites[] = {{"010", "50,00", "49,00", true}, {"011", "50,00", "49,01", false}, {"012", "0,33", "98.67", true}};
    for (const auto& c : limites) {
        SCOPED_TRACE(c.codigo);
        script.clearMessages();
        noFormulario("Empresas", true, [&](TFrm_DetalhesLoja& f) {
            preenche(f, c.codigo);
            f.Edt_simples->setText(c.simples);
            f.Edt_Visa->setText(QString(c.visa).replace('.', ','));
            f.Btn_Salvar->click();
            if (!c.grava) {
                EXPECT_EQ(f.PageControl1->currentWidget(), f.TabDados);
                f.close();
            }
        });
        EXPECT_EQ(script.texts(), c.grava ? QStringList{}
                                          : QStringList{"Valor total do custo de comercialização não pode passar de 99."});
        EXPECT_EQ(gravado(QString("select count(*) from LOJA where CDLOJA = '%1'").arg(c.codigo)),
                  QStringList{c.grava ? "1" : "0"});
    }
}

TEST_F(DetalhesLojaTest, ChecksStopTheSaveWithTheirMessages)
{
    const struct {
        std::function<void(TFrm_DetalhesLoja&)> estraga;
        const char* mensagem;
    } casos[] = {
        {[](TFrm_DetalhesLoja& f) { f.Edt_Loja->clear(); }, "O código da empresa não pode ser deixado em branco."},
        {[](TFrm_DetalhesLoja& f) { f.edt_Telef->clear(); },
         "O telefone tem que ser preenchido por causa do sintegra. Se não tiver coloque do contador ou de um contato."},
        {[](TFrm_DetalhesLoja& f) { f.Edt_Complemento->setText("  "); }, "O complemento tem que ser preenchido por causa do sintegra."},
        {[](TFrm_DetalhesLoja& f) { f.Edt_Bairro->clear(); }, "O campo bairro não pode ser deixado em branco ."},
        {[](TFrm_DetalhesLoja& f) { f.Edt_Cep->clear(); }, "O campo CEP não pode ser deixado em branco ."},
        {[](TFrm_DetalhesLoja& f) { f.Edt_Fantasia->clear(); }, "O campo fantasia não pode ser deixado em branco."},
        {[](TFrm_DetalhesLoja& f) { f.Edt_Loja->setText("C01"); }, "O código já foi cadastrado."},
    };
    sozinho("Inclusão de empresa", [&](TFrm_DetalhesLoja& f) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensagem);
            preenche(f, "020");
            c.estraga(f);
            script.clearMessages();
            f.Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        }
        // Page Down with a city that does not exist: its message, nothing saved.
        preenche(f, "020");
        f.Edt_Cidade->setText("99");
        script.clearMessages();
        QTest::keyClick(f.Edt_Fantasia, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"O código da cidade não foi encontrado."});
        EXPECT_TRUE(f.Edt_Cidade->hasFocus());

        // Leaving the code of a store that exists, and a wrong then a right CPF (each field keeps
        // the focus until it is put right). The checks of the fields left before run first.
        preenche(f, "020");
        QCoreApplication::processEvents();
        script.clearMessages();
        f.Edt_Loja->setFocus();
        f.Edt_Loja->setText("001");
        enter(f.Edt_Loja);
        EXPECT_TRUE(f.Edt_Loja->hasFocus());
        f.Edt_Loja->setText("020");
        f.Edt_Cpf->setFocus();
        f.Edt_Cpf->setText("11111111112");
        enter(f.Edt_Cpf);
        EXPECT_TRUE(f.Edt_Cpf->hasFocus());
        f.Edt_Cpf->setText("52998224725");
        enter(f.Edt_Cpf);
        EXPECT_EQ(f.Edt_Cpf->text(), "529.982.247-25");
        EXPECT_EQ(script.texts(), (QStringList{"O código já existe em empresas ou em consignados.", "CPF inválido."}));

        // A cancelled file dialog keeps the logo; a chosen file replaces it.
        f.Edt_CaminhoLogo->setText("/logos/antigo.jpg");
        script.chooseFile(QString());
        f.Btn_Logo->click();
        EXPECT_EQ(f.Edt_CaminhoLogo->text(), "/logos/antigo.jpg");
        script.chooseFile("/logos/novo.jpg");
        f.Btn_Logo->click();
        EXPECT_EQ(f.Edt_CaminhoLogo->text(), "/logos/novo.jpg");
        f.close();
    });
    EXPECT_EQ(gravado("select count(*) from LOJA"), QStringList{"2"});
}

// Where a field of the first page stands: its column and row of the page's grid.
std::pair<int, int> posicaoNaPagina(TFrm_DetalhesLoja& f, QWidget* campo)
{
    auto* grade = qobject_cast<QGridLayout*>(f.TabDados->layout());
    for (QWidget* w = campo; w && w != f.TabDados; w = w->parentWidget()) {
        const int i = grade->indexOf(w);
        if (i >= 0) {
            int linha = 0, coluna = 0, linhas = 0, colunas = 0;
            grade->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
            return {coluna, linha};
        }
    }
    return {-1, -1};
}

// Tab from the legal name walks down the first column and then down the second, each field below
// the one before; a clerk typing the new trade name in its place renames the store, and the main
// window's store box and the store's name the windows print follow the save.
// A district code typed and left with Tab shows its name; one that names nothing is told once and
// keeps the focus, not told again by the field the refusal takes the focus back from.
TEST_F(DetalhesLojaTest, ADistrictCodeTypedAndLeftWithTabShowsItsNameOrIsToldOnce)
{
    sozinho("Inclusão de empresa", [&](TFrm_DetalhesLoja& f) {
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        digitaESaiComTab(f.Edt_Bairro, "1");
        EXPECT_EQ(f.LblBai->text(), "CENTRO");
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
        digitaESaiComTab(f.Edt_Bairro, "99");
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("O código do bairro não foi encontrado.")});
        EXPECT_TRUE(f.LblBai->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), f.Edt_Bairro);
        script.clearMessages();
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
    });
}

TEST_F(DetalhesLojaTest, TabGoesDownEachColumnAndARenameReachesTheMainWindow)
{
    principal->CarregaComboEmpresa();
    principal->ComboEmpresa->setCurrentIndex(principal->ComboEmpresa->findText("001", Qt::MatchStartsWith));
    noFormulario("Empresas", false, [&](TFrm_DetalhesLoja& f) {
        ASSERT_TRUE(f.Edt_Razao->hasFocus());
        QStringList caminho{f.Edt_Razao->objectName()};
        std::pair<int, int> antes = posicaoNaPagina(f, f.Edt_Razao);
        for (int i = 0; i < 24; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* agora = QApplication::focusWidget();
            caminho << agora->objectName();
            const std::pair<int, int> onde = posicaoNaPagina(f, agora);
            // Below in the same column (a button beside its edit shares its row), or the next column.
            EXPECT_TRUE(onde.first == antes.first ? onde.second >= antes.second : onde.first > antes.first)
                << caminho.join(" > ").toStdString();
            antes = onde;
        }
        EXPECT_EQ(caminho.mid(0, 16),
                  (QStringList{"Edt_Razao", "Edt_Fantasia", "Edt_Cgc", "Edt_Cpf", "Edt_InscEst", "Edt_InscMuni", "Edt_Iest",
                               "Edt_Suframa", "edt_Telef", "Edt_Fax", "Edt_Contato", "CbxTipoLoja", "edt_perfil", "Edt_End",
                               "Edt_Numero", "Edt_Complemento"}));

        preenche(f, "001");
        f.Edt_Fantasia->setFocus();
        QTest::keyClick(f.Edt_Fantasia, Qt::Key_A, Qt::ControlModifier);
        digita(f.Edt_Fantasia, "matriz centro");
        enter(f.Edt_Fantasia);
        EXPECT_TRUE(f.Edt_Cgc->hasFocus());
        f.Btn_Salvar->click();
    }, "001");
    EXPECT_EQ(gravado("select FANTASIA from LOJA where CDLOJA = '001'"), QStringList{"MATRIZ CENTRO"});
    EXPECT_EQ(principal->ComboEmpresa->currentText(), "001   -  MATRIZ CENTRO");
    EXPECT_EQ(principal->NomeEmpresa, "MATRIZ CENTRO");
    EXPECT_EQ(principal->FantasiaEmpresa, "MATRIZ CENTRO");
}

// A save with several required fields empty names them all at once, in the order of the checks,
// and puts the focus on the first.
TEST_F(DetalhesLojaTest, TheSaveNamesEveryMissingFieldInOneMessage)
{
    sozinho("Inclusão de empresa", [&](TFrm_DetalhesLoja& f) {
        preenche(f, "020");
        f.Edt_Fantasia->clear();
        f.Edt_Complemento->clear();
        f.edt_Telef->clear();
        script.clearMessages();
        f.Btn_Salvar->click();
        EXPECT_EQ(script.texts(),
                  QStringList{"O telefone tem que ser preenchido por causa do sintegra. Se não tiver coloque do contador ou de um contato.\r"
                              "O complemento tem que ser preenchido por causa do sintegra.\r"
                              "O campo fantasia não pode ser deixado em branco."});
        EXPECT_TRUE(f.edt_Telef->hasFocus());
        f.close();
    });
    EXPECT_EQ(gravado("select count(*) from LOJA"), QStringList{"2"});
}

// The store's CNPJ typed with letters in lower case: shown and saved in upper case; a wrong check
// digit is refused on leaving the field, which keeps the focus.
TEST_F(DetalhesLojaTest, TheCnpjTakesLettersTypedInLowerCase)
{
    sozinho("Inclusão de empresa", [&](TFrm_DetalhesLoja& f) {
        preenche(f, "021");
        QCoreApplication::processEvents();
        script.clearMessages();
        f.Edt_Cgc->setFocus();
        f.Edt_Cgc->home(false);
        QTest::keyClicks(f.Edt_Cgc, "12abc34501de36");
        enter(f.Edt_Cgc);
        EXPECT_TRUE(f.Edt_Cgc->hasFocus());
        EXPECT_EQ(script.texts(), QStringList{"CNPJ inválido."});
        f.Edt_Cgc->home(false);
        QTest::keyClicks(f.Edt_Cgc, "12abc34501de35");
        EXPECT_EQ(f.Edt_Cgc->displayText(), "12.ABC.345/01DE-35");
        script.clearMessages();
        enter(f.Edt_Cgc);
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
        f.Btn_Salvar->click();
    });
    EXPECT_EQ(gravado("select CGC from LOJA where CDLOJA = '021'"), QStringList{"12.ABC.345/01DE-35"})
        << script.texts().join("; ").toStdString();
}

TEST_F(DetalhesLojaTest, ARefusedSaveLeavesTheDatabaseAsItWas)
{
    // A number field holding letters; then a copy whose rows the database refuses (the user's
    // name is longer than the stock row keeps), after the new store was already written.
    const struct {
        const char* caso;
        const char* usuario;
        const char* proxNfe;
        bool copia;
    } casos[] = {{"NF-e", "ANA", "ABC", false}, {"copia", "USUARIO_LONGO_DEMAIS", "0", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        principal->Lblusuario->setText(c.usuario);
        script.clearMessages();
        noFormulario("Empresas", true, [&](TFrm_DetalhesLoja& f) {
            preenche(f, "030");
            f.Edt_ProxNfe->setText(c.proxNfe);
            f.Edt_Loja1->setText("001");
            if (c.copia)
                script.answer(ui::Button::Yes);
            f.Btn_Salvar->click();
            EXPECT_TRUE(f.isVisible());   // the form stays open for a correction
            EXPECT_FALSE(f.Gauge1->isVisible());
            f.close();
        });
        EXPECT_FALSE(script.texts().isEmpty());
        EXPECT_EQ(gravado("select count(*) from LOJA where CDLOJA = '030'"), QStringList{"0"});
        EXPECT_EQ(gravado("select count(*) from MERLOJ"), QStringList{"3"});
    }
}

} // namespace
