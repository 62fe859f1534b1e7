// The one-note consignment-return list on a real database, opened from its menu entry: the
// current store's returns of both kinds, the refusals of several-note returns, the alteration
// prepared for the editor, the deletion, the printed return and its sums.
#include "tests/consign/AmbienteDevConsig.h"

#include "core/MenuPrincipal.h"
#include "platform/ReportPreview.h"

namespace {

class ConsultaDevConsignacaoTest : public AmbienteDevConsig {
protected:
    ConsultaDevConsignacaoTest()
    {
        consignacao(50, "001", "C01", "P", {{"P1", 3, 0, 2, "LA"}, {"P2", 1, 0, 1.5, "LB"}, {"P3", 2, 0, 4, "LC"}}, 555);
        umaNota = devolve(50, ItensPendentesConsignacao(transacao(), 50));
        // A several-note return of the same consignee, and a one-note return of another origin.
        tdb.exec("insert into CABDEVCONSIG (NDOCUM, NDOCUM1, DTDOCUM, LOJAORIG, LOJADEST, VENDE) "
                 "values (900, 0, '2026-03-04', 'C01', '001', 'N');"
                 "insert into CABDEVCONSIG (NDOCUM, NDOCUM1, DTDOCUM, LOJAORIG, LOJADEST, VENDE) "
                 "values (901, 12, '2026-03-04', '001', '002', 'N')");
        script.clearMessages();
    }
    static QStringList listadas(TFrm_ConsultaDevConsignacao& l)
    {
        QStringList r;
        for (int i = 0; i < l.Modelo->rowCount(); ++i)
            r << l.TextoCelula(i, 1) + QLatin1Char('|') + l.TextoCelula(i, 5);
        return r;
    }
    static void naDevolucao(TFrm_ConsultaDevConsignacao& l, int numero)
    {
        l.Dbg_Grid->setFocus();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < l.Modelo->rowCount(); ++i) {
            if (l.Qr_Lista->fieldByName(QStringLiteral("NDOCUM")).asInteger() == numero)
                return;
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Down);
        }
        ADD_FAILURE() << "no return " << numero;
    }
    // "Imprimir" with the preview closed at once; the summary's texts.
    QString imprimeDevConsig(TFrm_ConsultaDevConsignacao& l)
    {
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(script.pendingForms(), 0);
        return faixas(l.QuickRep1.document(), QStringLiteral("Sumario")).join(QLatin1Char('#'));
    }
    int umaNota = 0;
};

TEST_F(ConsultaDevConsignacaoTest, TheListShowsTheCurrentStoresReturnsAndRefusesSeveralNoteOnes)
{
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        EXPECT_EQ(l.windowTitle(), "Devolução de consignação de uma nota ");
        EXPECT_EQ(l.TFrameBase1->Label1->text(), "Devolução de consignação ");
        EXPECT_EQ(titulosGrade(l).mid(0, 6), QStringList({"Data", "Devolução Nº", "N.F.", "NF-e", "Vende S/N", "Nº da consignação"}));
        EXPECT_EQ(listadas(l), QStringList({QStringLiteral("%1|50").arg(umaNota), "900|0"}));
        EXPECT_FALSE(l.Panel1->isEnabled());
        naDevolucao(l, umaNota);
        EXPECT_EQ(l.ModeloItens->rowCount(), 3) << "the items of the current return";
        naDevolucao(l, 900);
        EXPECT_EQ(l.ModeloItens->rowCount(), 0);
        script.clearMessages();
        l.TFrameBase1->TbAlterar->click();
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.texts(), QStringList({"Esta devolução não pode ser alterada por está rotina.",
                                               "Esta devolução não pode ser excluída por está rotina."}));
        EXPECT_EQ(script.pendingForms(), 0);
    });
    EXPECT_EQ(gravado("select count(*) from CABDEVCONSIG"), QStringList{"3"});

    // Another store chosen in the main window: only its returns.
    principal->ComboEmpresa->setCurrentIndex(1);
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) { EXPECT_EQ(listadas(l), QStringList{"901|12"}); });
}

TEST_F(ConsultaDevConsignacaoTest, TheDeletionAsksThenTakesTheReturnBackAndReopensItsConsignment)
{
    EXPECT_EQ(situacao(50), "F");
    const QStringList gravadoAntes = estadoDevConsig();
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        naDevolucao(l, umaNota);
        script.answer(ui::Button::No);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(script.lastText(), QStringLiteral("Deseja excluir a devolução de consignação do documento %1 ?").arg(umaNota));
        EXPECT_EQ(estadoDevConsig(), gravadoAntes);
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        EXPECT_EQ(listadas(l), QStringList{"900|0"});
    });
    EXPECT_EQ(situacao(50), "P");
    EXPECT_EQ(devolvido(50, "P1"), "0");
    EXPECT_EQ(gravado("select count(*) from LANCAMOVIM"), QStringList{"0"});
}

TEST_F(ConsultaDevConsignacaoTest, ThePrintedReturnSumsItsItemsTheSameEveryTime)
{
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        naDevolucao(l, umaNota);
        const QString sumario = imprimeDevConsig(l);
        // 3 × 2,00 + 1 × 1,50 + 2 × 4,00.
        EXPECT_TRUE(sumario.startsWith(QStringLiteral("Itens :|6|"))) << sumario.toStdString();
        EXPECT_TRUE(sumario.contains(QStringLiteral("|15,50|"))) << sumario.toStdString();
        EXPECT_EQ(imprimeDevConsig(l), sumario);
        const report::Document& doc = l.QuickRep1.document();
        EXPECT_EQ(faixas(doc, QStringLiteral("DetalheItens")).size(), 3u);
        EXPECT_TRUE(doc.texts().contains(QStringLiteral("Relatório de devolução de consignacao de produtos entre empresas")));
        EXPECT_TRUE(doc.texts().contains(QStringLiteral("C01 - CONSIGNATARIO UM")));
        EXPECT_TRUE(doc.texts().contains(QStringLiteral("MARIA REPRESENTANTE")));
    });
    tdb.exec("delete from CABDEVCONSIG where LOJAORIG = 'C01'");
    naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
        l.TFrameBase1->Tblistar->click();
        EXPECT_EQ(script.lastText(), "Arquivo vazio.");
    });
}

TEST_F(ConsultaDevConsignacaoTest, TheEditorsSaveAnsweredYesPrintsTheSavedReturn)
{
    consignacao(51, "001", "C01", "P", {{"P1", 4, 0, 2.5, "LD"}});
    novaDevolucao([&](TFrm_CabDevConsignacao& f) {
        digitaConsignacao(f, "51");
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        salvaDevConsig(f, ui::Button::Yes);
        EXPECT_FALSE(f.isVisible());
        ASSERT_NE(Frm_ConsultaDevConsignacao, nullptr);
        const QString sumario = faixas(Frm_ConsultaDevConsignacao->QuickRep1.document(), QStringLiteral("Sumario")).join('#');
        EXPECT_TRUE(sumario.startsWith(QStringLiteral("Itens :|4|"))) << sumario.toStdString();
        EXPECT_TRUE(sumario.contains(QStringLiteral("|10,00|"))) << sumario.toStdString();
    });
}

} // namespace
