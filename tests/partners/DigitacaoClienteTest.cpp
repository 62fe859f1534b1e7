// The client editor as the clerk types into it: a half-typed CEP saved by Page Down is told and
// nothing is written; masked phones left empty are stored empty; carrier codes past 999 load and
// save whole; a product code of fourteen characters is linked as itself; a person without CPF opens
// without a message.
#include "tests/partners/AmbienteClientes.h"

#include "core/MontaTela.h"
#include "partners/Unt_DetalhesProdClientes.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class DigitacaoClienteTest : public AmbienteClientes {
protected:
    DigitacaoClienteTest()
    {
        // Three carriers with three different codes, one past 999.
        tdb.exec("insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO) values (1234, 'TRANSLOG', 'TRANSLOG LTDA', 'T');"
                 "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO) values (57, 'RAPIDO', 'RAPIDO SA', 'T');"
                 "insert into FORNEC (CDFRN, FANTASIAFORNEC, RAZAO, TIPO) values (890, 'CARGAS', 'CARGAS ME', 'T');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('12345678901234', 'CABO LONGO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('1234567890', 'CABO CURTO', 'A');"
                 "update CLIENTES set CPF = '           ', CDFRN = 1234, CDFRN1 = 57, CDFRN2 = 890 where CDCLIE = 1;"
                 "set generator GEN_CLIENTE to 10");
    }

    static void ativa(QDialog& d)
    {
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    // A new person from the list, driven by `drive`.
    void inclui(std::function<void(TFrm_DetalhesClientes&)> drive)
    {
        naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
            script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
                ativa(f);
                f.DbRgTipoCliente->findChildren<QRadioButton*>().at(0)->click();
                f.PageControle->setCurrentWidget(f.TsPessoaFisica);
                QCoreApplication::processEvents();
                drive(f);
            });
            l.TFrameBase1->TbIncluir->click();
            l.close();
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The client 1 from the list, driven by `drive` (which saves or leaves).
    void altera(std::function<void(TFrm_DetalhesClientes&)> drive)
    {
        naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
            script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
                ativa(f);
                drive(f);
            });
            EXPECT_TRUE(l.Qr_Lista->locate("CDCLIE", 1));
            l.TFrameBase1->TbAlterar->click();
            l.close();
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(DigitacaoClienteTest, AHalfTypedCepSavedByPageDownIsToldAndNothingIsWritten)
{
    inclui([&](TFrm_DetalhesClientes& f) {
        f.Edt_nome->setFocus();
        digita(f.Edt_nome, "jose");
        f.Edt_CepRes->setFocus();
        f.Edt_CepRes->setCursorPosition(0);
        digita(f.Edt_CepRes, "12345");
        script.clearMessages();
        QTest::keyClick(f.Edt_CepRes, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"CEP tem que ter 8 (oito) numeros e o digitado está assim: 12345-   "});
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.Edt_CepRes->hasFocus());
        // Typed whole, the same Page Down saves.
        f.Edt_CepRes->setCursorPosition(0);
        digita(f.Edt_CepRes, "13000123");
        QTest::keyClick(f.Edt_CepRes, Qt::Key_PageDown);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(gravado("select NOME, CEPRES from CLIENTES where CDCLIE > 2"), QStringList{"JOSE|13000123"});
}

TEST_F(DigitacaoClienteTest, EmptyPhoneMasksAreStoredEmptyAndAFilledMobileWhole)
{
    inclui([&](TFrm_DetalhesClientes& f) {
        f.Edt_nome->setFocus();
        digita(f.Edt_nome, "maria");
        f.Edt_Fone2->setFocus();
        f.Edt_Fone2->setCursorPosition(0);
        digita(f.Edt_Fone2, "19987654321");
        QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
    });
    EXPECT_EQ(gravado("select NOME, CELRES, FONE1, FONE2, FONE3, FONECOB from CLIENTES where CDCLIE > 2"),
              QStringList{"MARIA|<null>|<null>|(19) 98765-4321|<null>|<null>"});
    // Loaded again, the eleven-digit mobile is whole, and an untouched save keeps it.
    const int codigo = gravado("select CDCLIE from CLIENTES where CDCLIE > 2").value(0).toInt();
    naLista<TFrm_clientes>("Clientes", [&](TFrm_clientes& l) {
        script.onForm<TFrm_DetalhesClientes>([&](TFrm_DetalhesClientes& f) {
            EXPECT_EQ(f.Edt_Fone2->text(), "(19) 98765-4321");
            QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
        });
        EXPECT_TRUE(l.Qr_Lista->locate("CDCLIE", codigo));
        l.TFrameBase1->TbAlterar->click();
        l.close();
    });
    EXPECT_EQ(gravado("select FONE2, CELRES from CLIENTES where CDCLIE > 2"), QStringList{"(19) 98765-4321|<null>"});
}

TEST_F(DigitacaoClienteTest, CarriersPast999LoadAndSaveWholeAndAPersonWithoutCpfOpensQuietly)
{
    altera([&](TFrm_DetalhesClientes& f) {
        // No "CPF tem que ter 11 (onze) números." for the eleven blanks of a person without CPF.
        EXPECT_EQ(script.texts(), QStringList());
        EXPECT_EQ(f.Edt_Transportador->text(), "1234");
        EXPECT_EQ(f.Edt_Transportador1->text(), "57");
        EXPECT_EQ(f.Edt_Transportador2->text(), "890");
        QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
    });
    EXPECT_EQ(gravado("select CDFRN, CDFRN1, CDFRN2 from CLIENTES where CDCLIE = 1"), QStringList{"1234|57|890"});
    // A carrier typed whole is stored whole.
    altera([&](TFrm_DetalhesClientes& f) {
        f.Edt_Transportador1->setFocus();
        f.Edt_Transportador1->selectAll();
        digita(f.Edt_Transportador1, "1234");
        QTest::keyClick(f.Edt_Transportador1, Qt::Key_PageDown);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(gravado("select CDFRN, CDFRN1, CDFRN2 from CLIENTES where CDCLIE = 1"), QStringList{"1234|1234|890"});
}

TEST_F(DigitacaoClienteTest, AFourteenCharacterProductIsLinkedAsItself)
{
    noEditor(1, [&](TFrm_DetalhesClientes& f) {
        f.PageControle->setCurrentWidget(f.TsProdutos);
        QCoreApplication::processEvents();
        script.onForm<TFrm_DetalhesProdClientes>([&](TFrm_DetalhesProdClientes& d) {
            EXPECT_EQ(d.Edt_CdMrc->maxLength(), kDigitosCodigoProduto);
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_TRUE(t.IBQuery1->locate("CDMRC", "12345678901234"));
                t.Escolha();
            });
            d.BtnMercIni->click();
            EXPECT_EQ(d.Edt_CdMrc->text(), "12345678901234");
            EXPECT_EQ(d.LblDsProduto->text(), "CABO LONGO");
            QTest::mouseClick(d.TFrame21->Btn_Salvar->Cobertura, Qt::LeftButton);
        });
        f.BtnIncluirProduto->click();
        EXPECT_EQ(script.pendingForms(), 0);
    });
    EXPECT_EQ(gravado("select CDCLIE, CDMRC from PRODUTOSCLIENTE"), QStringList{"1|12345678901234"});
}

} // namespace
