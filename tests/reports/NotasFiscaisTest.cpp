// The fiscal-note reports: the notes printed on forms, by status, and the manual notes (sales whose
// typed note number no printed note holds), grouped by client or as a flat list.
#include "tests/reports/AmbienteRelatorios.h"

#include "reports/Unt_relNotasFiscais.h"
#include "reports/Unt_relNotasFiscaisManuais.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

class NotasFiscaisTest : public AmbienteRelatorios {
protected:
    NotasFiscaisTest()
    {
        // Clients 7 and 9 share a trade name; 6 is inactive.
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (7, 'ARANDU COMERCIO LTDA', 'ARANDU', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (8, 'BRUNA TEIXEIRA', 'BRUNA', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (9, 'ARANDU FILIAL SUL', 'ARANDU', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (6, 'CELSO INATIVO', 'CELSO', 'I')");
        script.clearMessages();
    }
    void nota(const char* loja, int nf, const QDate& data, const char* status, int cliente, double valor)
    {
        insere("CABNOTAFISCAL", {{"CDLOJA", QString::fromLatin1(loja)}, {"NBOLETO", nf + 1000}, {"NF", nf},
                                 {"DTEMISSAO", data}, {"STATUS", QString::fromLatin1(status)}, {"CDCLIE", cliente},
                                 {"MODELO", QStringLiteral("1")}, {"VALTOTNOTA", valor}});
    }
    template <class Janela>
    static void periodo(Janela& j, const QDate& de, const QDate& ate)
    {
        digitaData(j.Dtp_Data1, de);
        digitaData(j.Dtp_Data2, ate);
    }
    static void clica(QCheckBox* c)
    {
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
    }

    const QDate marco{2024, 3, 1};
    const QDate fimMarco{2024, 3, 31};
};

TEST_F(NotasFiscaisTest, FormNotesByStatusClientAndOrder)
{
    nota("001", 101, marco.addDays(2), "E", 7, 100);
    nota("001", 102, marco.addDays(3), "P", 8, 50.5);
    nota("001", 103, fimMarco, "C", 7, 10);
    nota("001", 104, marco, "E", 99, 70);             // a client no longer registered
    nota("002", 105, marco, "E", 7, 80);              // another store
    nota("001", 106, fimMarco.addDays(1), "E", 7, 90);   // after the period
    naJanela<TFrm_RelNotasFiscais>("RelNotasFiscaisFormulario", [&](TFrm_RelNotasFiscais& j) {
        EXPECT_EQ(j.TFrame11->Label1->text(), "Notas fiscais ");
        periodo(j, marco, fimMarco);
        // No status box checked: every status.
        visualiza(j.TFrame11);
        const report::Document& d = j.QuickRep2.document();
        EXPECT_EQ(faixas(d, "QRBand4"), (QStringList{"101|ARANDU|03/03/2024|1|E|100,00", "102|BRUNA|04/03/2024|1|P|50,50",
                                                    "103|ARANDU|31/03/2024|1|C|10,00"}));
        EXPECT_EQ(faixas(d, "QRBand6"), QStringList{"Total (R$)|160,50"});
        EXPECT_TRUE(faixas(d, "FooterCliente").isEmpty());
        EXPECT_EQ(j.QrLblParametros->text(), "Filtro: Data entre  01/03/2024 e 31/03/2024");
        EXPECT_EQ(j.LblEmpresa2->text(), "001   -  LOJA EXEMPLO");

        clica(j.ChkEmitidas);
        clica(j.chkCanceladas);
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QuickRep2.document(), "QRBand4"),
                  (QStringList{"101|ARANDU|03/03/2024|1|E|100,00", "103|ARANDU|31/03/2024|1|C|10,00"}));

        // One client, grouped: its footer and the summary's count, the same when printed again.
        clica(j.ChkEmitidas);
        clica(j.chkCanceladas);
        codigo(j.Edt_Cliente, QStringLiteral("7"));
        EXPECT_EQ(j.LblDsCliente1->text(), "ARANDU");
        marca(j.RgOrdem, 1);
        visualiza(j.TFrame11);
        EXPECT_EQ(j.QrLblParametros->text(), "Filtro: Data entre  01/03/2024 e 31/03/2024. Clientes 7");
        EXPECT_EQ(j.QrLblEmpresa->text(), "001   -  LOJA EXEMPLO");
        for (const report::Document* doc : {&j.QuickRep1.document(), &j.QuickRep1.prepare()}) {
            EXPECT_EQ(faixas(*doc, "HeaderCliente"), QStringList{"ARANDU"});
            EXPECT_EQ(faixas(*doc, "BandaDetalhe"), (QStringList{"101|03/03/2024|1|E|100,00", "103|31/03/2024|1|C|10,00"}));
            EXPECT_EQ(faixas(*doc, "FooterCliente"), QStringList{"Total (R$)|110,00"});
            EXPECT_EQ(faixas(*doc, "QRBand5"), QStringList{"Quantidade de Registros :|2|110,00"});
        }
        j.close();
    });
}

TEST_F(NotasFiscaisTest, TheClientEditTakesActiveClientsOnlyAndAnEmptyRangeSaysSo)
{
    naJanela<TFrm_RelNotasFiscais>("RelNotasFiscaisFormulario", [&](TFrm_RelNotasFiscais& j) {
        for (const char* recusado : {"6", "55"}) {
            script.clearMessages();
            codigo(j.Edt_Cliente, QString::fromLatin1(recusado));
            EXPECT_EQ(script.texts(), QStringList{"O cliente não foi cadastrado."}) << recusado;
            EXPECT_TRUE(j.LblDsCliente1->text().isEmpty());
            EXPECT_TRUE(j.Edt_Cliente->hasFocus());
        }
        // Letters are refused as they are typed.
        codigo(j.Edt_Cliente, QStringLiteral("8x"));
        EXPECT_EQ(j.Edt_Cliente->text(), "8");
        EXPECT_EQ(j.LblDsCliente1->text(), "BRUNA");
        script.clearMessages();
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        j.close();
    });
}

TEST_F(NotasFiscaisTest, AUserTiedToARepresentativeListsOnlyThatRepresentativesClients)
{
    tdb.exec("update CLIENTES set CDCOM = '002' where CDCLIE = 7;"
             "update CLIENTES set CDCOM = '003' where CDCLIE = 8;"
             "update USUARIO set CDCOM = '002' where USUARIO = 'ANA'");
    dm->CdComUsuario = QStringLiteral("002");
    nota("001", 101, marco, "E", 7, 100);
    nota("001", 102, marco, "E", 8, 50);
    venda("001", 10, marco, {{"NF", 500}, {"CDCLIE", 7}});
    venda("001", 11, marco, {{"NF", 501}, {"CDCLIE", 8}});
    naJanela<TFrm_RelNotasFiscais>("RelNotasFiscaisFormulario", [&](TFrm_RelNotasFiscais& j) {
        periodo(j, marco, fimMarco);
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QuickRep2.document(), "QRBand4"), QStringList{"101|ARANDU|01/03/2024|1|E|100,00"});
        j.close();
    });
    naJanela<TFrm_RelNotasFiscaisManuais>("RelNotasFiscaisManuais", [&](TFrm_RelNotasFiscaisManuais& j) {
        periodo(j, marco, fimMarco);
        visualiza(j.TFrame11);
        EXPECT_EQ(faixas(j.QuickRep2.document(), "QRBand4"), QStringList{"500|ARANDU|01/03/2024|0,00"});
        j.close();
    });
}

TEST_F(NotasFiscaisTest, ManualNotesAreSalesWhoseNumberNoPrintedNoteHolds)
{
    const auto vende = [&](const char* loja, int numero, const char* tipo, QVariant nf, int cliente,
                           std::initializer_list<std::pair<double, std::pair<double, double>>> itens) {
        venda(loja, numero, marco.addDays(numero % 20), {{"NF", nf}, {"CDCLIE", cliente}}, tipo);
        int item = 1;
        for (const auto& [quantidade, preco] : itens)
            itemVenda(loja, numero, item++, "100", quantidade, preco.first, preco.second, 0, {}, tipo);
    };
    vende("001", 10, "V", 500, 7, {{2, {10, 1}}, {1, {5, 0}}});   // 2 x (10,00 - 1,00) + 1 x 5,00
    vende("001", 11, "V", 501, 8, {});                            // no items
    vende("001", 12, "C", 502, 8, {{1, {4, 0}}});                 // another movement
    vende("001", 13, "V", 600, 8, {{1, {9, 0}}});                 // printed on a form in store 002
    vende("001", 14, "V", QVariant(), 8, {{1, {9, 0}}});          // no note number
    vende("002", 15, "V", 503, 8, {{1, {9, 0}}});                 // another store
    vende("001", 16, "V", 504, 9, {{0.3333, {1, 0}}});            // 0,33 each, 0,66 together
    vende("001", 17, "V", 505, 9, {{0.3333, {1, 0}}});
    // The same number and store, another kind: not items of sale 11.
    itemVenda("001", 11, 1, "100", 1, 70, 0, 0, {}, "C");
    nota("002", 600, marco, "E", 8, 9);
    naJanela<TFrm_RelNotasFiscaisManuais>("RelNotasFiscaisManuais", [&](TFrm_RelNotasFiscaisManuais& j) {
        EXPECT_EQ(j.TFrame11->Label1->text(), "Notas fiscais manuais");
        periodo(j, marco, fimMarco);
        visualiza(j.TFrame11);
        const report::Document& d = j.QuickRep2.document();
        EXPECT_EQ(faixas(d, "QRBand4"),
                  (QStringList{"500|ARANDU|11/03/2024|23,00", "501|BRUNA|12/03/2024|0,00", "502|BRUNA|13/03/2024|4,00",
                               "504|ARANDU|17/03/2024|0,33", "505|ARANDU|18/03/2024|0,33"}));
        EXPECT_EQ(faixas(d, "QRBand6"), QStringList{"Total (R$)|27,66"});
        EXPECT_TRUE(faixas(d, "FooterCliente").isEmpty());

        // Clients 7 and 9 share the trade name: one group.
        marca(j.RgOrdem, 1);
        visualiza(j.TFrame11);
        const report::Document& g = j.QuickRep1.document();
        EXPECT_EQ(faixas(g, "HeaderCliente"), (QStringList{"ARANDU", "BRUNA"}));
        EXPECT_EQ(faixas(g, "FooterCliente"), (QStringList{"Total (R$)|23,66", "Total (R$)|4,00"}));
        EXPECT_EQ(faixas(g, "QRBand5"), QStringList{"Quantidade de Registros :|5|27,66"});
        j.close();
    });
}

} // namespace
