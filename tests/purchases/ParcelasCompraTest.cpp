// The instalment window of a purchase and its dialog, opened from the entry's due-date button and
// typed into as a clerk does: the value's format, the repeated number, the cheque kind, the store's
// accounts, and the two warnings on closing.
#include "tests/purchases/AmbienteCompras.h"

#include "purchases/Unt_ConsultaParcelasCabCompras.h"

namespace {

class ParcelasCompraTest : public AmbienteCompras {
protected:
    ParcelasCompraTest()
    {
        tdb.exec("insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('CHQ', 'CHEQUE');"
                 "update PARAMETROS set CHEQUEVISTA = 'CHQ' where CDLOJA = '001'");
        principal->AbreParametros();
    }
    // The entry with note 31 of supplier 10 and products of 100,00 on one term of 30 days; `grade`
    // drives the instalment window, which it leaves open for the close to warn.
    void naGrade(std::function<void(TFrm_DetalhesCabCompras&, TFrm_ConsultaParcelasCabCompras&)> grade)
    {
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            digitaESai(f.Edt_nota, QStringLiteral("31"));
            digitaESai(f.Edt_Fornec, QStringLiteral("10"));
            digitaESai(f.Edt_Valor, QStringLiteral("100"));
            script.onForm<TFrm_ConsultaParcelasCabCompras>([&](TFrm_ConsultaParcelasCabCompras& g) {
                EXPECT_EQ(g.windowTitle(), "Parcelas de compra da nota fiscal nº 31");
                EXPECT_EQ(g.LblTotNota->text(), "100,00");
                EXPECT_EQ(g.LblTotParcelas->text(), "100,00");
                grade(f, g);
            });
            f.Parcelas->click();
            EXPECT_EQ(script.pendingForms(), 0);
            sai(f);
        });
    }
};

TEST_F(ParcelasCompraTest, AnInstalmentIsTypedWithItsChecks)
{
    naGrade([&](TFrm_DetalhesCabCompras& f, TFrm_ConsultaParcelasCabCompras& g) {
        script.onForm<TFrm_DetalhesParcCompras>([&](TFrm_DetalhesParcCompras& d) {
            EXPECT_EQ(d.Edt_Historico->text(), "PAGAMENTO DE DUPLICATA");
            // Number 1 is in the table already: emptied without a word.
            digitaESai(d.Edt_Parcela, QStringLiteral("1"));
            EXPECT_TRUE(d.Edt_Parcela->text().isEmpty());
            EXPECT_TRUE(d.Edt_Parcela->hasFocus());
            digitaESai(d.Edt_Parcela, QStringLiteral("2"));
            digitaESai(d.Edt_Meio, QStringLiteral("bol"));
            EXPECT_EQ(d.LblMeio->text(), "BOLETO");
            EXPECT_FALSE(d.RgCheque->isVisibleTo(&d));
            // Another store's account.
            script.clearMessages();
            digitaESai(d.Edt_Conta, QStringLiteral("8"));
            EXPECT_EQ(script.texts(), QStringList{"O código da conta corrente não foi encontrado."});
            digitaESai(d.Edt_Conta, QStringLiteral("7"));
            EXPECT_EQ(d.LblConta->text(), "BANCO DA LOJA UM");
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"Informe o valor."});
            digitaESai(d.Edt_valor, QStringLiteral("1234,5"));
            EXPECT_EQ(d.Edt_valor->text(), "1.234,50");
            // A cheque means asks for its kind only when clearing days are registered.
            digitaESai(d.Edt_Meio, QStringLiteral("chq"));
            EXPECT_TRUE(d.RgCheque->isVisibleTo(&d));
            d.TFrame21->Btn_Salvar->click();
        });
        g.TFrameBase1->TbIncluir->click();
        MemTable& t = *f.ClientDataSetParcelas;
        ASSERT_TRUE(t.locate("NPARCELA", 2));
        EXPECT_DOUBLE_EQ(t.fieldByName("VALOR").asFloat(), 1234.5);
        EXPECT_EQ(t.fieldByName("TIPOCHEQUE").asInteger(), -1);
        EXPECT_EQ(g.LblTotParcelas->text(), "1.334,50");

        tdb.exec("update PARAMETROS set DIASCHEQUESUPERIOR = 2 where CDLOJA = '001'");
        principal->AbreParametros();
        script.onForm<TFrm_DetalhesParcCompras>([&](TFrm_DetalhesParcCompras& d) {
            EXPECT_FALSE(d.Edt_Parcela->isEnabled());
            d.RgCheque->setItemIndex(-1);
            script.clearMessages();
            d.TFrame21->Btn_Salvar->click();
            EXPECT_EQ(script.texts(), QStringList{"O tipo do cheque não foi informado."});
            QTest::keyClick(d.RgCheque->Item(1), Qt::Key_Space);
            d.TFrame21->Btn_Salvar->click();
        });
        QTest::keyClick(g.Dbg_Grid, Qt::Key_Return);
        EXPECT_EQ(t.fieldByName("TIPOCHEQUE").asInteger(), 1);
        // Closing warns of the totals that differ, and closes.
        script.clearMessages();
        g.close();
        EXPECT_EQ(script.texts(), QStringList{"O total da nota está diferente do total das parcelas."});
    });
}

TEST_F(ParcelasCompraTest, ClosingWarnsOfAnInstalmentWithoutMeansAndDeletingAsksFirst)
{
    naGrade([&](TFrm_DetalhesCabCompras& f, TFrm_ConsultaParcelasCabCompras& g) {
        MemTable& t = *f.ClientDataSetParcelas;
        t.first();
        t.edit();
        t.fieldByName("CDMPG") = QString();
        t.post();
        script.answer(ui::Button::No);
        QTest::keyClick(g.Dbg_Grid, Qt::Key_Delete);
        EXPECT_EQ(script.lastText(), "Deseja excluir a Parcela 1 ?");
        EXPECT_EQ(t.recordCount(), 1);
        script.clearMessages();
        QTest::keyClick(g.Dbg_Grid, Qt::Key_Escape);
        EXPECT_EQ(script.texts(), QStringList{"Você não informou os meios de pagamento."});
        EXPECT_FALSE(g.isVisible());
    });
}

// Whichever way the clerk leaves (the bar's exit by its key, Esc where the grid does not take it,
// the title bar's close), the warnings come once and the window closes.
TEST_F(ParcelasCompraTest, EveryWayOutOfTheListRunsTheClosingCheck)
{
    const std::pair<const char*, std::function<void(TFrm_ConsultaParcelasCabCompras&)>> saidas[] = {
        {"tecla do Fechar", [](TFrm_ConsultaParcelasCabCompras& g) {
             g.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
             const QChar letra = g.TFrameBase1->TbFechar->Atalho();
             ASSERT_FALSE(letra.isNull());
             QTest::keyClick(&g, static_cast<Qt::Key>(letra.toUpper().unicode()), Qt::AltModifier);
         }},
        {"Esc fora da grade", [](TFrm_ConsultaParcelasCabCompras& g) { QTest::keyClick(&g, Qt::Key_Escape); }},
        {"fechar da janela", [](TFrm_ConsultaParcelasCabCompras& g) { g.close(); }},
    };
    for (const auto& [como, sai] : saidas) {
        SCOPED_TRACE(como);
        naGrade([&](TFrm_DetalhesCabCompras& f, TFrm_ConsultaParcelasCabCompras& g) {
            MemTable& t = *f.ClientDataSetParcelas;
            t.first();
            t.edit();
            t.fieldByName("CDMPG") = QString();
            t.fieldByName("VALOR") = 60.0;
            t.post();
            script.clearMessages();
            sai(g);
            QCoreApplication::processEvents();
            EXPECT_EQ(script.texts(), (QStringList{"Você não informou os meios de pagamento.",
                                                   "O total da nota está diferente do total das parcelas."}));
            EXPECT_FALSE(g.isVisible());
        });
    }
}

} // namespace
