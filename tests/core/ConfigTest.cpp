// The configuration row and its counters through the list "Inicializadores" and its editor, and
// the point-of-sale parameters of the current store through "Parametros PDV Fiscal", against a
// real database with a second workstation where it matters.
#include "tests/registers/AmbienteCadastros.h"

#include "core/Contadores.h"
#include "core/Inicializador.h"
#include "core/JanelasSistema.h"
#include "core/TelaPar.h"
#include "core/config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class ConfigTest : public AmbienteCadastros {
protected:
    ConfigTest()
    {
        RegistraJanelasConfig();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->addItem(QStringLiteral("002   -  LOJA DOIS"));
        principal->ComboEmpresa->setCurrentIndex(1);
    }

    // Opens the editor from the list with Enter and hands it to `drive`; the list then closes.
    void noEditor(std::function<void(TFrm_Par&, TFrm_DetalhesPar&)> drive)
    {
        naLista<TFrm_Par>("Inicializadores", [&](TFrm_Par& l) {
            script.onForm<TFrm_DetalhesPar>([&](TFrm_DetalhesPar& d) { drive(l, d); });
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
            EXPECT_EQ(script.pendingForms(), 0);
            l.close();
        });
    }
    // The editor's save; true when it closed.
    bool salva(TFrm_DetalhesPar& d)
    {
        QPointer<TFrm_DetalhesPar> guarda(&d);
        QTest::keyClick(d.Edt_SeqProd, Qt::Key_PageDown);
        QCoreApplication::processEvents();
        return !guarda || !guarda->isVisible();
    }
    // Runs `drive` on the point-of-sale form opened from its menu entry.
    void naConfiguracao(std::function<void(TfrmConfig&)> drive)
    {
        script.onForm<TfrmConfig>(std::move(drive));
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, "ParametrosPdvFiscal"));
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static bool aberto(QPointer<TfrmConfig>& f) { return f && f->isVisible(); }

    static constexpr const char* kPdv =
        "select CDLOJA, EMPRESABOLETO, GAVETA, BALANCA, MODOTREINO, MENSAGEM, CDMPG, CODCONTA from PARAMETROSPDV order by CDLOJA";
};

TEST_F(ConfigTest, TheListShowsTheRowAndItsEditorWritesIt)
{
    tdb.exec("insert into CONFIG (SEQPROD, TEXTO, USANFE, EMPR, MENSAGEM1, PERCNFE, GRAU, SEQAGENDA)"
             " values (7, 'PROD.TXT', 'S', 'ORVIK', 'Volte sempre', 2.5, 'S', 40)");
    naLista<TFrm_Par>("Inicializadores", [&](TFrm_Par& l) {
        EXPECT_EQ(l.windowTitle(), "Inicializadores");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Inicializadores ");
        EXPECT_EQ(l.TFrameBase1->cor(), CorMarca);
        EXPECT_EQ(titulosGrade(l), (QStringList{"Último código de produto gerado", "Arquivo para importação de produtos",
                                                "Usa Nf-e ?", "Ótica <S/N>", "Empresa"}));
        EXPECT_TRUE(l.TFrameBase1->TbAlterar->isVisible());
        EXPECT_TRUE(l.TFrameBase1->TbFechar->isVisible());
        for (TBotaoPainel* b : {l.TFrameBase1->TbIncluir, l.TFrameBase1->TbExcluir, l.TFrameBase1->Tblistar})
            EXPECT_FALSE(b->isVisible());
        // Neither include, delete nor print: no form, no question.
        for (Qt::Key k : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Shift})
            QTest::keyClick(l.Dbg_Grid, k);
        l.TFrameBase1->Image2->clicked();
        EXPECT_TRUE(script.texts().isEmpty());

        script.onForm<TFrm_DetalhesPar>([&](TFrm_DetalhesPar& d) {
            EXPECT_EQ(d.windowTitle(), "Alteração ");
            EXPECT_TRUE(d.Edt_SeqProd->hasFocus());
            EXPECT_EQ(d.Edt_SeqProd->text(), "7");
            EXPECT_EQ(d.Edt_Texto->text(), "PROD.TXT");
            EXPECT_EQ(d.Edt_Mensagem1->text(), "Volte sempre");
            EXPECT_EQ(d.Edt_PercNfe->text(), "2,5");
            EXPECT_EQ(d.Rg_Grau->ItemIndex(), 1);
            EXPECT_EQ(d.Rg_PedVendas->ItemIndex(), 0);   // empty: off
            EXPECT_FALSE(d.Edt_PercNfe->isVisible());

            d.Edt_SeqProd->clear();
            digita(d.Edt_SeqProd, "1x2-3.");          // only the digits go in
            EXPECT_EQ(d.Edt_SeqProd->text(), "123");
            QTest::keyClick(d.Edt_SeqProd, Qt::Key_Return);
            EXPECT_TRUE(d.Edt_UsaNfe->hasFocus());
            QTest::keyClick(d.Edt_UsaNfe, Qt::Key_Up);
            EXPECT_TRUE(d.Edt_SeqProd->hasFocus());
            d.Edt_Empr->setText("FILIAL");
            d.Rg_PedVendas->Item(1)->setChecked(true);
            d.Edt_PercNfe->setText("3,75");

            // Escape asks first; No stays.
            script.answer(ui::Button::No);
            QTest::keyClick(d.Edt_Empr, Qt::Key_Escape);
            EXPECT_EQ(script.lastText(), "Deseja sair ?");
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(salva(d));
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Return);
        // The list shows what was saved.
        EXPECT_EQ(l.Qr_Lista->fieldByName("SEQPROD").asInteger(), 123);
        EXPECT_EQ(l.Qr_Lista->fieldByName("EMPR").asString(), "FILIAL");
        l.close();
    });
    EXPECT_EQ(gravado("select SEQPROD, EMPR, RGPEDVENDAS, GRAU, PERCNFE, TEXTO, SEQAGENDA from CONFIG"),
              QStringList{"123|FILIAL|S|S|3.75|PROD.TXT|40"});
}

TEST_F(ConfigTest, AnEmptyFlagIsOffAndStaysOff)
{
    const struct {
        const char* guardado;   // RGPEDVENDAS and GRAU as stored (null: none)
        int opcao;              // the choice shown
        const char* salvo;      // stored after a save that changes nothing
    } casos[] = {{nullptr, 0, "N"}, {"", 0, "N"}, {"N", 0, "N"}, {"S", 1, "S"}};
    tdb.exec("insert into CONFIG (SEQPROD) values (1)");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado ? c.guardado : "null");
        const QString v = c.guardado ? QStringLiteral("'%1'").arg(c.guardado) : QStringLiteral("null");
        tdb.exec(QStringLiteral("update CONFIG set RGPEDVENDAS = %1, GRAU = %1").arg(v));
        noEditor([&](TFrm_Par&, TFrm_DetalhesPar& d) {
            EXPECT_EQ(d.Rg_PedVendas->ItemIndex(), c.opcao);
            EXPECT_EQ(d.Rg_Grau->ItemIndex(), c.opcao);
            EXPECT_TRUE(salva(d));
        });
        EXPECT_EQ(gravado("select RGPEDVENDAS, GRAU from CONFIG"), QStringList{QStringLiteral("%1|%1").arg(c.salvo)});
    }
}

TEST_F(ConfigTest, ARefusedSaveKeepsTheRowAndTheEditorOpen)
{
    tdb.exec("insert into CONFIG (SEQPROD, PERCNFE, EMPR) values (7, 2, 'ORVIK')");
    const struct {
        const char* seqProd;
        const char* percentual;
        const char* empr;       // stored afterwards (null: refused)
        const char* perc;
        const char* mensagem = "";   // the start of the refusal
    } casos[] = {
        {"", "2", nullptr, nullptr, "Prezado usuário"},   // the code cannot be empty
        {"7", "dois", nullptr, nullptr, "O valor \"dois\" não é um número válido."},   // not a number
        {"7", "", "NOVA", "0.00"},             // an empty percentage is 0
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.seqProd) + "/" + c.percentual);
        script.clearMessages();
        noEditor([&](TFrm_Par&, TFrm_DetalhesPar& d) {
            d.Edt_SeqProd->setText(c.seqProd);
            d.Edt_PercNfe->setText(c.percentual);
            d.Edt_Empr->setText("NOVA");
            const bool fechou = salva(d);
            EXPECT_EQ(fechou, c.empr != nullptr);
            if (!fechou) {
                ASSERT_EQ(script.texts().size(), 1);
                EXPECT_TRUE(script.lastText().startsWith(QString::fromUtf8(c.mensagem))) << script.lastText().toStdString();
                EXPECT_EQ(d.Edt_Empr->text(), "NOVA");   // what was typed is still there
                script.answer(ui::Button::Yes);
                d.TFrame21->_SairGrp->click();
            }
        });
        EXPECT_EQ(gravado("select SEQPROD, EMPR, PERCNFE from CONFIG"),
                  QStringList{c.empr ? QStringLiteral("7|%1|%2").arg(c.empr, c.perc) : QStringLiteral("7|ORVIK|2.00")});
    }
}

TEST_F(ConfigTest, TwoWorkstationsNeverGetOneCodeTwiceAcrossTheEditorsSave)
{
    tdb.exec("insert into CONFIG (SEQPROD, EMPR) values (7, 'ORVIK')");
    auto outra = tdb.connectAgain();
    Transaction& principalTr = dm->IBTransactionQuiroval;

    noEditor([&](TFrm_Par&, TFrm_DetalhesPar& d) {
        EXPECT_EQ(d.Edt_SeqProd->text(), "7");
        // While the editor is open another workstation gives out code 8 and has not committed:
        // the editor's save meets the lock at once, is refused and stays open.
        Transaction b(*outra);
        b.start();
        EXPECT_EQ(AvancaContador(b, "SEQPROD"), 8);
        d.Edt_Empr->setText("FILIAL");
        EXPECT_FALSE(salva(d));
        EXPECT_TRUE(script.lastText().startsWith("Este registro está sendo alterado em outra estação"));
        b.commit();
        // The code shown (7) was read before: saving it would hand code 8 out again.
        EXPECT_TRUE(salva(d));
    });
    EXPECT_EQ(gravado("select SEQPROD, EMPR from CONFIG"), QStringList{"8|FILIAL"});

    EXPECT_EQ(AvancaContador(principalTr, "SEQPROD"), 9);
    ASSERT_TRUE(principal->GravaBanco());
    Transaction c(*outra);
    c.start();
    EXPECT_EQ(AvancaContador(c, "SEQPROD"), 10);
    c.commit();

    // A code typed on purpose is written, lower or not; the next code follows it.
    noEditor([&](TFrm_Par&, TFrm_DetalhesPar& d) {
        EXPECT_EQ(d.Edt_SeqProd->text(), "10");
        d.Edt_SeqProd->setText("3");
        EXPECT_TRUE(salva(d));
    });
    EXPECT_EQ(AvancaContador(principalTr, "SEQPROD"), 4);
    ASSERT_TRUE(principal->GravaBanco());
    EXPECT_EQ(gravado("select SEQPROD from CONFIG"), QStringList{"4"});
}

TEST_F(ConfigTest, ThePointOfSaleFormEditsOnlyTheCurrentStoresRow)
{
    tdb.exec("insert into PARAMETROSPDV (CDLOJA, EMPRESABOLETO, GAVETA, BALANCA, MODOTREINO, MENSAGEM, CDMPG, CODCONTA, PORTA)"
             " values ('001', 'LOJA UM', 'N', 'N', 'N', 'UM', '01', 5, 'COM1');"
             "insert into PARAMETROSPDV (CDLOJA, EMPRESABOLETO, GAVETA, BALANCA, MODOTREINO, MENSAGEM, CDMPG, CODCONTA, PORTA)"
             " values ('002', 'LOJA DOIS', 'N', 'S', 'S', 'DOIS', '02', 6, 'COM5')");
    const QStringList antes = gravado(kPdv);

    // Cancel drops everything, the drawer included.
    naConfiguracao([&](TfrmConfig& f) {
        EXPECT_EQ(f.windowTitle(), "Configuração do Sistema");
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSistema);
        EXPECT_EQ(f.Edt_EmpresaBoleto->text(), "LOJA DOIS");
        EXPECT_EQ(f.Cmb_Porta->currentText(), "COM5");
        EXPECT_FALSE(f.Chk_Gaveta->isChecked());
        EXPECT_TRUE(f.Chk_Balanca->isChecked());
        f.Chk_Gaveta->click();
        f.Edt_Mensagem->setText("MUDOU");
        f.Btn_Cancelar->click();
    });
    EXPECT_EQ(gravado(kPdv), antes);

    // OK writes every column of this store's row, the drawer and the scale with the rest, and
    // keeps what the form does not show.
    naConfiguracao([&](TfrmConfig& f) {
        f.Chk_Gaveta->click();
        f.Chk_Balanca->click();
        f.Chk_ModoTreino->click();
        f.Edt_EmpresaBoleto->setText("LOJA 2");
        f.Btn_Ok->click();
    });
    EXPECT_EQ(gravado(kPdv), (QStringList{antes[0], "002|LOJA 2|S|N|N|DOIS|02|6"}));

    // A write the database refuses (another workstation holds the row) keeps the form open with
    // what was typed; once the row is free the same OK saves.
    auto outra = tdb.connectAgain();
    Transaction t(*outra);
    t.start();
    Query trava(*outra, t);
    trava.setSql("update PARAMETROSPDV set PORTA = PORTA where CDLOJA = '002'");
    trava.execSql();
    naConfiguracao([&](TfrmConfig& f) {
        QPointer<TfrmConfig> guarda(&f);
        f.Edt_Mensagem->setText("NOVA");
        f.Btn_Ok->click();
        EXPECT_EQ(script.lastText(), "deu erro na gravação");
        ASSERT_TRUE(aberto(guarda));
        EXPECT_EQ(f.Edt_Mensagem->text(), "NOVA");
        t.rollback();
        f.Btn_Ok->click();
        EXPECT_FALSE(aberto(guarda));
    });
    EXPECT_EQ(gravado(kPdv), (QStringList{antes[0], "002|LOJA 2|S|N|N|NOVA|02|6"}));
}

TEST_F(ConfigTest, AStoreWithoutARowGetsOneAndPicturesComeFromTheDialog)
{
    principal->ComboEmpresa->setCurrentIndex(0);
    naConfiguracao([&](TfrmConfig& f) {
        EXPECT_TRUE(f.Edt_EmpresaBoleto->text().isEmpty());
        script.chooseFile(raiz.path() + "/C/tolvar/fotos/logo.png");
        f.Btn_Logotipo->click();
        EXPECT_EQ(f.Edt_Logotipo->text(), "C:\\tolvar\\fotos\\logo.png");
        f.Btn_Logotipo->click();   // cancelled: unchanged
        EXPECT_EQ(f.Edt_Logotipo->text(), "C:\\tolvar\\fotos\\logo.png");
        script.chooseFile(raiz.path() + "/C/" + QString(60, 'a') + ".png");
        f.Btn_Anuncio[2]->click();
        EXPECT_EQ(script.lastText(), "O caminho da figura tem mais de 50 caracteres.");
        EXPECT_TRUE(f.Edt_Anuncio[2]->text().isEmpty());
        f.Edt_EmpresaBoleto->setText("LOJA UM");
        f.Btn_Ok->click();
    });
    EXPECT_EQ(gravado("select CDLOJA, EMPRESABOLETO, LOGOTIPO, GAVETA, BALANCA from PARAMETROSPDV"),
              QStringList{"001|LOJA UM|C:\\tolvar\\fotos\\logo.png|<null>|<null>"});
}

} // namespace
