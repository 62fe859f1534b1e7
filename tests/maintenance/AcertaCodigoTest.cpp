// The product code change: every table that names the product follows it, in one commit with its
// audit row; the refusals and a failure halfway leave every table as it was.
#include "tests/registers/AmbienteCadastros.h"

#include "core/Unt_FrameSalvaESai.h"
#include "maintenance/JanelasManutencao.h"
#include "maintenance/Unt_AcertaCodigo.h"

namespace {

// Changes a product code through the real window and checks that the references move together or
// not at all. The constructor seeds product A1 once in each place that can name it, troca drives
// the window from its menu entry, and ondeEsta then lists the places that hold a code. A full
// change must turn the whole list from A1 to N9, and a refused or failed one must leave it on A1.
// The script object queues the answers to the questions and records the texts shown.
class AcertaCodigoTest : public AmbienteCadastros {
protected:
    AcertaCodigoTest()
    {
        RegistraJanelasManutencao();
        // K1 points at A1 through both CDMRC1 and CDMRCPAI, and the two COMPOSICAOMRC rows put A1
        // once as the composite and once as the component. Z9 is inactive, yet its code still
        // counts as taken.
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, STATUS, VENDASN) values ('A1', 'ARRUELA', 'A', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDMRC1, CDMRCPAI) values ('K1', 'KIT', 'A', 'A1', 'A1');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('Z9', 'ZARCAO', 'I');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST) values ('A1', 'UN', '001', 3);"
                 "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, DTMVMRC) values ('A1', 'UN', '001', '01', 3, '2026-12-01');"
                 "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC) values ('001', 1, 1, 'V', 'A1');"
                 "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDMRC) values (10, '55', 1, 'A1');"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1) values ('A1', 'Z9');"
                 "insert into COMPOSICAOMRC (CDMRC, CDMRC1) values ('K1', 'A1');"
                 "insert into FOTOSPRODUTOS (CDMRC) values ('A1');"
                 "insert into BOLTRN_ITENS (NDOCUM, CDMRC) values ('4', 'A1')");
        script.clearMessages();
    }
    // Types both codes (the letters in lower case), clicks "Salvar" and leaves.
    void troca(const QString& atual, const QString& nova, std::initializer_list<ui::Button> respostas = {ui::Button::Yes})
    {
        // The answers are queued first because the questions come up while ExecutaEntradaMenu is
        // still running the window.
        for (ui::Button b : respostas)
            script.answer(b);
        script.onForm<TFrm_AcertaCodigo>([&](TFrm_AcertaCodigo& f) {
            EXPECT_TRUE(f.LblDsProduto->text().isEmpty());
            QTest::keyClicks(f.Edt_MercIni, atual);
            QTest::keyClicks(f.Edt_MercFinal, nova);
            f.TFrame21->Btn_Salvar->click();
            f.TFrame21->_SairGrp->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("AlterarCodigoProduto")));
        // An answer left in the queue means that an expected question was never asked, so the test
        // fails here.
        EXPECT_EQ(script.pendingAnswers(), 0);
    }
    QStringList ondeEsta(const char* codigo)
    {
        return gravado(QStringLiteral(
                           "select 'MERCAD' from MERCAD where CDMRC = '%1' union all select 'CDMRC1' from MERCAD where CDMRC1 = '%1' "
                           "union all select 'CDMRCPAI' from MERCAD where CDMRCPAI = '%1' union all select 'MERLOJ' from MERLOJ where CDMRC = '%1' "
                           "union all select 'LANCAMOVIM' from LANCAMOVIM where CDMRC = '%1' union all select 'MERCVENDAS' from MERCVENDAS where CDMRC = '%1' "
                           "union all select 'MERCCOMPRAS' from MERCCOMPRAS where CDMRC = '%1' union all select 'COMPOSTO' from COMPOSICAOMRC where CDMRC = '%1' "
                           "union all select 'COMPONENTE' from COMPOSICAOMRC where CDMRC1 = '%1' union all select 'FOTO' from FOTOSPRODUTOS where CDMRC = '%1' "
                           "union all select 'TRANSFERENCIA' from BOLTRN_ITENS where CDMRC = '%1'")
                           .arg(QString::fromLatin1(codigo)));
    }
    const QStringList todos{"MERCAD", "CDMRC1", "CDMRCPAI", "MERLOJ", "LANCAMOVIM", "MERCVENDAS", "MERCCOMPRAS", "COMPOSTO", "COMPONENTE", "FOTO", "TRANSFERENCIA"};
};

TEST_F(AcertaCodigoTest, EveryTableThatNamesTheProductFollowsTheNewCode)
{
    // Typed in lower case, the codes must reach the tables and the audit text as A1 and N9.
    troca(QStringLiteral("a1"), QStringLiteral("n9"));
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Confirma a troca do código do produto ?")});
    EXPECT_EQ(ondeEsta("N9"), todos);
    EXPECT_TRUE(ondeEsta("A1").isEmpty());
    EXPECT_EQ(gravado("select TELA, OBS from USUARIOFEZ"), QStringList{"Tela alteração de código de produto|Alterou o produto nº A1 para N9"});
}

TEST_F(AcertaCodigoTest, RefusalsAndAFailureHalfwayChangeNothing)
{
    // X7 is not registered. The question is still asked and answered, and no further text follows
    // it.
    troca(QStringLiteral("X7"), QStringLiteral("N9"));
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Confirma a troca do código do produto ?")});
    script.clearMessages();
    // No answer is queued because the taken code is refused before the confirmation.
    troca(QStringLiteral("A1"), QStringLiteral("Z9"), {});
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("O código do produto final já foi cadastrado")});
    {
        tdb.exec("create exception TROCA_FALHA 'falha forcada';");
        auto outra = tdb.connectAgain();
        Query gatilho(*outra);
        // The trigger makes the update of the photo row fail. Its body holds a semicolon, the
        // separator used in the tdb.exec scripts, so it goes alone through a Query, and the commit
        // puts it in force before the next change.
        gatilho.setSql("create trigger TROCA_FALHA_FOTO for FOTOSPRODUTOS before update as begin exception TROCA_FALHA; end");
        gatilho.execSql();
        outra->defaultTransaction().commit();
    }
    script.clearMessages();
    troca(QStringLiteral("A1"), QStringLiteral("N9"));
    // The photo is one of eleven references, so finding A1 in the full list shows that no other
    // update outlived the failure.
    EXPECT_EQ(ondeEsta("A1"), todos);
    EXPECT_TRUE(ondeEsta("N9").isEmpty());
    EXPECT_TRUE(gravado("select * from USUARIOFEZ").isEmpty());
}

} // namespace
