// The default instalments of a purchase from its payment terms, typed into the entry as a clerk
// does: the split of the total, the freight's own instalment to the carrier, and the watch on the
// terms that hides the save until the instalments are made again.
#include "tests/purchases/AmbienteCompras.h"

#include "core/TelaPar.h"
#include "core/Unt_FrameBase.h"
#include "db/BrLocale.h"

#include <QRadioButton>

namespace {

// The tests type into a purchase entry opened by abreCompra, press Parcelas and read the
// instalments from the form's memory table. Questions are answered through script, and an answer
// has to be queued before the click that asks. The ListaParcelas and ListaProdutos callbacks are
// replaced so that the test sees a window being asked for without having to drive it.
class VencimentosComprasTest : public AmbienteCompras {
protected:
    // Gives one text for each instalment, its fields separated by single spaces. The due date is
    // written as days from today, so the expected texts hold on any date. An instalment without a
    // freight carrier has an empty field there, hence the double space before BOLETO. The walk
    // leaves the table past its last row.
    static QStringList parcelas(TFrm_DetalhesCabCompras& f)
    {
        QStringList r;
        MemTable& t = *f.ClientDataSetParcelas;
        for (t.first(); !t.eof(); t.next())
            r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(t.fieldByName("NPARCELA").asString(), t.fieldByName("VALOR").displayText(),
                          QString::number(QDate::currentDate().daysTo(t.fieldByName("DTVENCIM").asDate())),
                          t.fieldByName("OBS").asString(), t.fieldByName("CDMPG").asString(),
                          t.fieldByName("DescrConta").asString(), t.fieldByName("CDFRNFRETE").asString(),
                          t.fieldByName("DescrMeio").asString());
        return r;
    }
};

TEST_F(VencimentosComprasTest, TheTermsSplitTheTotalAndTheFreightGoesToTheCarrier)
{
    struct Caso {
        const char* nome;
        const char* produtos;
        const char* frete;
        bool naNota;
        QStringList prazos;   // by field, "" for an empty one
        QStringList esperado;
        const char* primeiroPrazo;
    };
    // A total that does not divide evenly leaves its cent on the first instalment: 100 in three is
    // 33,34 + 33,33 + 33,33. Without terms the whole total falls due today and the first term box
    // then reads "0". Freight never enters the split: 1000 with 50 of freight gives 500,00 twice
    // and a separate 50,00 due today, with carrier 20, whichever freight option is chosen.
    const Caso casos[] = {
        {"três prazos", "100", "0", true, {"30", "60", "90"},
         {"1 33,34 30 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO",
          "2 33,33 60 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO",
          "3 33,33 90 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO"},
         "30"},
        {"divisão exata", "90", "0", true, {"30", "60", "90"},
         {"1 30,00 30 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO",
          "2 30,00 60 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO",
          "3 30,00 90 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO"},
         "30"},
        {"sem prazo", "70", "0", true, {}, {"1 70,00 0 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO"}, "0"},
        {"frete na nota", "1000", "50", true, {"30", "60"},
         {"1 500,00 30 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO",
          "2 500,00 60 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO",
          "3 50,00 0 FRETE BOL BANCO DA LOJA UM 20 BOLETO"},
         "30"},
        {"frete por conhecimento", "1000", "50", false, {"30", "60"},
         {"1 500,00 30 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO",
          "2 500,00 60 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO",
          "3 50,00 0 FRETE BOL BANCO DA LOJA UM 20 BOLETO"},
         "30"},
        // The freight instalment takes the number after the highest, not after the count.
        {"campos 1 e 3", "100", "10", true, {"30", "", "90"},
         {"1 50,00 30 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO",
          "3 50,00 90 PAGAMENTO DE DUPLICATA BOL BANCO DA LOJA UM  BOLETO",
          "4 10,00 0 FRETE BOL BANCO DA LOJA UM 20 BOLETO"},
         "30"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        script.clearMessages();
        abreCompra([&](TFrm_DetalhesCabCompras& f) {
            digitaESai(f.Edt_nota, QStringLiteral("41"));
            digitaESai(f.Edt_Fornec, QStringLiteral("10"));
            digitaESai(f.Edt_Transportador, QStringLiteral("20"));
            // The second option stands for freight on the invoice, the first for freight on its
            // own document.
            QTest::mouseClick(f.RgFrete->Item(c.naNota ? 1 : 0), Qt::LeftButton);
            digitaESai(f.Edt_Valor, QString::fromLatin1(c.produtos));
            digitaESai(f.Edt_Frete, QString::fromLatin1(c.frete));
            f.PageControl1->setCurrentWidget(f.TabCobranca);
            // An empty term is skipped and its box left alone, so "30", "", "90" fills boxes 1 and
            // 3 and the instalments keep those numbers.
            for (int i = 0; i < c.prazos.size(); ++i)
                if (!c.prazos[i].isEmpty())
                    digitaESai(f.Edt_Prazo[i], c.prazos[i]);
            QString titulo;
            // Takes the place of the instalments window and keeps the caption it would have had.
            f.ListaParcelas = [&](TFrm_DetalhesCabCompras&, const QString& caption) { titulo = caption; };
            // The terms typed before the first click are a change: asked, and answered "Sim".
            if (!c.prazos.isEmpty())
                script.answer(ui::Button::Yes);
            f.Parcelas->click();
            EXPECT_EQ(titulo, "Parcelas de compra da nota fiscal nº 41");
            EXPECT_EQ(parcelas(f), c.esperado);
            EXPECT_EQ(f.Edt_Prazo[0]->text(), QString::fromLatin1(c.primeiroPrazo));
            // Once the instalments are made they count as confirmed, and the supplier they were
            // made for can no longer be changed.
            EXPECT_TRUE(f.ParcelasConfirmadas);
            EXPECT_FALSE(f.Edt_Fornec->isEnabled());
            sai(f);
        });
    }
}

TEST_F(VencimentosComprasTest, AChangedTermHidesTheSaveAndIsAskedBeforeTheInstalmentsAreMadeAgain)
{
    abreCompra([&](TFrm_DetalhesCabCompras& f) {
        digitaESai(f.Edt_nota, QStringLiteral("42"));
        // The required data is checked in order, one message for each click: first the supplier,
        // then the products total.
        f.Parcelas->click();
        EXPECT_EQ(script.lastText(), "Informe o código do fornecedor.");
        digitaESai(f.Edt_Fornec, QStringLiteral("10"));
        f.Parcelas->click();
        EXPECT_EQ(script.lastText(), "Informe o valor do total dos produtos.");
        digitaESai(f.Edt_Valor, QStringLiteral("100"));
        int janelas = 0;
        // Counts how often the instalments window is asked for, which tells a refused click from
        // an accepted one.
        f.ListaParcelas = [&](TFrm_DetalhesCabCompras&, const QString&) { ++janelas; };
        // An empty callback lets the click on Mercadorias return without a goods window to drive.
        f.ListaProdutos = [](TFrm_DetalhesCabCompras&, const QString&) {};
        f.Mercadorias->click();
        f.PageControl1->setCurrentWidget(f.TabCobranca);
        digitaESai(f.Edt_Prazo[0], QStringLiteral("30"));
        // The first click asks, since the snapshot is still empty; "Não" keeps the window shut.
        script.clearMessages();
        script.answer(ui::Button::No);
        f.Parcelas->click();
        EXPECT_EQ(script.texts(),
                  QStringList{"Você mudou os prazos de pagamento, o sistema vai incluir novos vencimentos, deseja continuar ?"});
        EXPECT_EQ(janelas, 0);
        // Refusing leaves Salvar hidden, so the purchase cannot be saved with terms that have no
        // instalments yet.
        EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        EXPECT_EQ(janelas, 1);
        EXPECT_TRUE(f.Salvar->isVisibleTo(&f));
        // An edit in the grid window survives a further click.
        f.ClientDataSetParcelas->edit();
        // 99 differs from the 100 the terms would give, so a silent rebuild at the next click
        // would be noticed.
        f.ClientDataSetParcelas->fieldByName("VALOR") = 99.0;
        f.ClientDataSetParcelas->post();
        script.clearMessages();
        f.Parcelas->click();
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('|').toStdString();
        // Section 1 of the text is the VALOR field.
        EXPECT_EQ(parcelas(f).value(0).section(' ', 1, 1), "99,00");
        // A changed term hides Salvar; Yes makes the instalments again from the terms.
        digitaESai(f.Edt_Prazo[1], QStringLiteral("60"));
        EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        // The 99,00 typed by hand is gone: the rebuild splits the total of 100 again over 30 and
        // 60 days, 50,00 each.
        EXPECT_EQ(parcelas(f).size(), 2);
        EXPECT_EQ(parcelas(f).value(0).section(' ', 0, 2), "1 50,00 30");
        EXPECT_TRUE(f.Salvar->isVisibleTo(&f));
        // A changed emission date is asked with its own question.
        script.clearMessages();
        f.Dtp_Emissao->setFocus();
        // Moves the emission one day back. The terms count from the emission date, so the 30-day
        // instalment falls due 29 days from today.
        f.Dtp_Emissao->setDate(QDate::currentDate().addDays(-1));
        enter(f.Dtp_Emissao);
        EXPECT_FALSE(f.Salvar->isVisibleTo(&f));
        script.answer(ui::Button::Yes);
        f.Parcelas->click();
        EXPECT_EQ(script.texts(),
                  QStringList{"Você mudou a data de emissão, o sistema vai incluir novos vencimentos, deseja continuar ?"});
        EXPECT_EQ(parcelas(f).value(0).section(' ', 0, 2), "1 50,00 29");
        sai(f);
    });
}

} // namespace
