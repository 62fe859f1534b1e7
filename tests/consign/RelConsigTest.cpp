// The consignment report on a real database, read from its page model: the filter's checks, the
// representative a user tied to one is held to, the groups by destination and by consignment
// with their conditional footers, the rows the options leave out, and the parameter line.
#include "tests/consign/AmbienteConsignacao.h"

#include "consign/Unt_RelConsig.h"
#include "core/TelaPar.h"
#include "core/UntFrameRelatorios.h"
#include "db/BrLocale.h"

#include <QDateEdit>
#include <QRadioButton>

namespace {

// Each test opens the report window through noRelatorio, sets the filter inside the lambda, prints
// with imprime and compares the bands' texts. A band's line is its texts joined by "|", so the
// tests pick out columns by position with section('|').
class RelConsigTest : public AmbienteConsignacao {
protected:
    RelConsigTest()
    {
        // Registered before any test runs the "RelConsignacao" menu entry. Of the rows seeded
        // next, 10, 11 and 12 carry today's date and fall in the filter's default period; 13
        // appears only when a test moves the dates to March 2024. P3 is made inactive, so the
        // product field refuses it although the report can still print it.
        RegistraRelatorioConsignacao();
        // Two stores send; two consignees receive. 10 (C01): 3 × 4,00 sent, 1 back; 11 (C02): 5 × 2,00;
        // 12 (C01, closed): everything back; 13 (C02, March 2024, R20).
        tdb.exec("insert into LOJA (CDLOJA, STATUS, TLOJA, FANTASIA) values ('C02', 'A', 'C', 'CONSIGNADO DOIS');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'ESCRITA');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G2', 'PAPEL');"
                 "update MERCAD set CDGRUPO = 'G1' where CDMRC in ('P1', 'P2');"
                 "update MERCAD set CDGRUPO = 'G2', STATUS = 'I' where CDMRC = 'P3';"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('010', '001', 'DEZ', 'A');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('020', '001', 'VINTE', 'A');"
                 "insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, NF, SITUACAO, CDCOM) values "
                 "(10, current_date, '001', 'C01', 501, 'P', '010');"
                 "insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, NF, SITUACAO, CDCOM) values "
                 "(11, current_date, '002', 'C02', 502, 'P', '020');"
                 "insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, NF, SITUACAO, CDCOM) values "
                 "(12, current_date, '001', 'C01', 503, 'F', '010');"
                 "insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, NF, SITUACAO, CDCOM) values "
                 "(13, '2024-03-15', '001', 'C02', 504, 'P', '020');"
                 "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO) values ('10', 'P1', 3, 1, 4);"
                 "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO) values ('11', 'P2', 5, 0, 2);"
                 "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO) values ('12', 'P2', 4, 4, 1.5);"
                 "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO) values ('13', 'P3', 6, 2, 1)");
        // Drops whatever messages the set-up gathered, so that a test counts only its own.
        script.clearMessages();
    }
    // The window from its menu entry, driven by `drive`, which closes it.
    void noRelatorio(std::function<void(TFrm_RelConsig&)> drive)
    {
        // The handler is in place before the menu entry runs, since it is what drives and closes
        // the window. A failed ASSERT inside drive returns from that lambda only, so f.close()
        // still runs.
        script.onForm<TFrm_RelConsig>([&](TFrm_RelConsig& f) {
            drive(f);
            f.close();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, "RelConsignacao"));
        // Zero pending forms proves that the window did open; otherwise the checks inside drive
        // would be skipped and the test would pass without them.
        EXPECT_EQ(script.pendingForms(), 0);
        // Carries out the deletions Qt had put off with deleteLater, so that the closed window is
        // gone before the test continues.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The preview of what the filter asks, closed at once: its laid-out pages.
    const report::Document* imprime(TFrm_RelConsig& f)
    {
        bool mostrada = false;
        script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
            mostrada = true;
            p.BtnFechar->click();
        });
        // Page Down on the second date is what asks for the report; the handler above then closes
        // the preview.
        QTest::keyClick(f.Dtp_Data2, Qt::Key_PageDown);
        // Null means that no preview appeared, so callers check it first. The document belongs to
        // the window's QuickRep1: use it inside drive, and ask for it again after each print.
        return mostrada ? &f.QuickRep1.document() : nullptr;
    }
    // A click on the option's own circle.
    static void escolhe(TRadioGroup* g, int i)
    {
        // The click falls 6 pixels from the left edge at half height, on the circle and not on the
        // caption.
        QTest::mouseClick(g->Item(i), Qt::LeftButton, {}, QPoint(6, g->Item(i)->height() / 2));
        // An ASSERT in a helper leaves only the helper: the test goes on with the failure
        // recorded.
        ASSERT_EQ(g->ItemIndex(), i) << g->objectName().toStdString();
    }
    // The printed bands of interest, in print order: "band: texts".
    static QStringList bandas(const report::Document& doc)
    {
        QStringList r;
        // The outer loop runs over the band names, so the result is grouped by band: every
        // GrupoCliente line, then every GrupoConsignacao, and so on. A detail does not follow its
        // own header in the list.
        for (const char* nome : {"GrupoCliente", "GrupoConsignacao", "Detalhe", "RodapeConsignacao", "RodapeCliente",
                                 "Sumario"})
            for (const QString& l : faixas(doc, nome))
                r << QString::fromLatin1(nome) + ": " + l;
        return r;
    }
};

TEST_F(RelConsigTest, TheFilterRefusesUnknownCodes)
{
    noRelatorio([&](TFrm_RelConsig& f) {
        EXPECT_EQ(f.windowTitle(), "Consignação de produtos");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Consignação de produtos ");
        EXPECT_EQ(f.Dtp_Data1->date(), QDate::currentDate());
        EXPECT_EQ(f.Dtp_Data2->date(), QDate::currentDate());
        // P3 exists but is inactive, and must get the same answer as P99, which does not exist.
        const struct { QLineEdit* campo; const char* codigo; const char* mensagem; } casos[] = {
            {f.Edt_Loja, "C09", "A empresa não foi cadastrada."},
            {f.Edt_Produto, "P3", "O produto não foi cadastrado."},
            {f.Edt_Produto, "P99", "O produto não foi cadastrado."},
            {f.Edt_Repr, "099", "O representante não foi cadastrado."},
            {f.Edt_Grupo, "G9", "O código do grupo não foi encontrado."},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.codigo);
            c.campo->setFocus();
            digita(c.campo, c.codigo);
            // Cleared after the typing and before Enter, so the one message expected is the one
            // that leaving the field raises. The focus must stay, and the field is emptied
            // afterwards so that each case has a single wrong code.
            script.clearMessages();
            enter(c.campo);
            EXPECT_EQ(script.texts(), QStringList{c.mensagem});
            EXPECT_TRUE(c.campo->hasFocus());
            c.campo->clear();
        }
        // Nothing in the period: told, no preview.
        f.Dtp_Data1->setDate(QDate(2020, 1, 1));
        f.Dtp_Data2->setDate(QDate(2020, 1, 31));
        script.clearMessages();
        // No seeded consignment is dated January 2020. The key is sent directly and not through
        // imprime, as no preview is expected here.
        QTest::keyClick(f.Dtp_Data2, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
    });
}

TEST_F(RelConsigTest, EveryItemOfEveryStoreWithTheGroupsAndTheirTotals)
{
    noRelatorio([&](TFrm_RelConsig& f) {
        escolhe(f.RgSituacao, 2);
        escolhe(f.RgQuantidade, 1);
        // Printed twice from the same window, because totals left over from the first print would
        // show in the second.
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            const report::Document* doc = imprime(f);
            ASSERT_NE(doc, nullptr);
            // Ordered by destination, 12 comes before 11, since 10 and 12 both went to C01.
            // Consignment 12 has its header and its detail but no footer, as its balance is 4 - 4
            // = 0. The summary adds the values, 8,00 + 0,00 + 10,00 = 18,00, and the balances, 2 +
            // 0 + 5 = 7.
            EXPECT_EQ(bandas(*doc),
                      (QStringList{"GrupoCliente: Cliente: |C01 - CONSIGNADO UM",
                                   "GrupoCliente: Cliente: |C02 - CONSIGNADO DOIS",
                                   "GrupoConsignacao: Consignação nº|10|N.F. nº|501|Data :|" + br::date(QDate::currentDate()) + "|P",
                                   "GrupoConsignacao: Consignação nº|12|N.F. nº|503|Data :|" + br::date(QDate::currentDate()) + "|F",
                                   "GrupoConsignacao: Consignação nº|11|N.F. nº|502|Data :|" + br::date(QDate::currentDate()) + "|P",
                                   "Detalhe: P1|CANETA AZUL|3|1|2,00|4,00|8,00",
                                   "Detalhe: P2|LAPIS PRETO|4|4|0,00|1,50|0,00",
                                   "Detalhe: P2|LAPIS PRETO|5|0|5,00|2,00|10,00",
                                   "RodapeConsignacao: Total pedido (R$)|8,00",
                                   "RodapeConsignacao: Total pedido (R$)|10,00",
                                   "RodapeCliente: Total do cliente|8,00",
                                   "RodapeCliente: Total do cliente|10,00",
                                   "Sumario: Totais gerais|18,00|7,00"}));
            EXPECT_TRUE(faixas(*doc, "Cabecalho").value(0).contains("Todos pedidos"));
        }
        // By consignment: 10, 11, 12 in their numbers' order.
        escolhe(f.RgOrdem, 0);
        const report::Document* doc = imprime(f);
        ASSERT_NE(doc, nullptr);
        QStringList ordem;
        // The second text of the header band is the consignment's number.
        for (const QString& l : faixas(*doc, "GrupoConsignacao"))
            ordem << l.section('|', 1, 1);
        EXPECT_EQ(ordem, (QStringList{"10", "11", "12"}));
    });
}

// A line's value is its balance times its cost rounded half up once, and each total the sum of the
// lines as printed: 2,5 x 1,005 = 2,5125 and 1,5 x 1,005 = 1,5075 print 2,51 and 1,51; 3 x 0,005 =
// 0,015 prints 0,02 (in floating point 0,01499...); the consignment's total is 4,04.
TEST_F(RelConsigTest, EachLineRoundsOnceAndTheTotalsAddThePrintedLines)
{
    // P1 of consignment 10 becomes 3.5 sent and 1 back, a balance of 2.5; P2 and P3 join it with
    // nothing returned.
    tdb.exec("update CONSIG_ITENS set QUANTIDADE = 3.5, QTDE_DEVOL = 1, CUSTO = 1.005 where NDOCUM = '10';"
             "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO) values ('10', 'P2', 1.5, 0, 1.005);"
             "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO) values ('10', 'P3', 3, 0, 0.005)");
    noRelatorio([&](TFrm_RelConsig& f) {
        const report::Document* doc = imprime(f);
        ASSERT_NE(doc, nullptr);
        QStringList valores;
        for (const QString& l : faixas(*doc, "Detalhe"))
            if (l.startsWith("P"))
                valores << l.section('|', 0, 0) + " " + l.section('|', -1);
        // Consignment 11 prints a detail too, so only the first three lines are compared: C01
        // comes first, and 10 is its consignment with a balance.
        EXPECT_EQ(valores.mid(0, 3), (QStringList{"P1 2,51", "P2 1,51", "P3 0,02"}));
        // The first footer is that of consignment 10: 2,51 + 1,51 + 0,02 = 4,04. value(0) gives an
        // empty string if no footer was printed, so the check fails without reading past the list.
        EXPECT_EQ(faixas(*doc, "RodapeConsignacao").value(0), "Total pedido (R$)|4,04");
    });
}

TEST_F(RelConsigTest, WhatIsLeftLeavesOutReturnedRowsAndClosedHeaders)
{
    noRelatorio([&](TFrm_RelConsig& f) {
        // "Todos" with "Sim": the returned row goes, and the closed consignment's header.
        escolhe(f.RgSituacao, 2);
        const report::Document* doc = imprime(f);
        ASSERT_NE(doc, nullptr);
        // The single item of 12 has a balance of 4 - 4 = 0 and is left out; with no item to show,
        // its header goes as well.
        EXPECT_EQ(faixas(*doc, "Detalhe"), (QStringList{"P1|CANETA AZUL|3|1|2,00|4,00|8,00", "P2|LAPIS PRETO|5|0|5,00|2,00|10,00"}));
        QStringList consignacoes;
        for (const QString& l : faixas(*doc, "GrupoConsignacao"))
            consignacoes << l.section('|', 1, 1);
        EXPECT_EQ(consignacoes, (QStringList{"10", "11"}));
        // "Pendentes" with "Não": a returned row of a pending consignment goes all the same.
        tdb.exec("update CONSIG_ITENS set QTDE_DEVOL = 5 where NDOCUM = '11'");
        // The update just made brings the balance of 11 to 5 - 5 = 0 while the window is open, so
        // the next print has to read the database again.
        escolhe(f.RgSituacao, 0);
        escolhe(f.RgQuantidade, 1);
        doc = imprime(f);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(faixas(*doc, "Detalhe"), QStringList{"P1|CANETA AZUL|3|1|2,00|4,00|8,00"});
        // Only consignment 10 is left: 2 units at 4,00 make 8,00.
        EXPECT_EQ(faixas(*doc, "Sumario"), QStringList{"Totais gerais|8,00|2,00"});
        EXPECT_TRUE(faixas(*doc, "Cabecalho").value(0).contains("Pedidos pendentes"));
    });
}

// The closing rule's tolerance: 0,9 sent and returned as 0,7 + 0,2 is not outstanding, and 0,9
// with 0,7 back leaves 0,20, printed with its fraction.
TEST_F(RelConsigTest, AFractionReturnedInPartsIsNotOutstandingAndAFractionLeftShowsItself)
{
    // The e0 makes the two parts floating-point numbers, whose sum is 0.8999999999999999 and not
    // 0.9. The balance of P1 is thus a tiny amount above zero, which a plain comparison with zero
    // would take as outstanding.
    tdb.exec("insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, NF, SITUACAO, CDCOM) values "
             "(14, current_date, '001', 'C01', 505, 'P', '010');"
             "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO) values ('14', 'P1', 0.9, 0.7e0 + 0.2e0, 10);"
             "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO) values ('14', 'P2', 0.9, 0.7, 10)");
    noRelatorio([&](TFrm_RelConsig& f) {
        for (int quantidade : {0, 1}) {
            SCOPED_TRACE(quantidade);
            escolhe(f.RgQuantidade, quantidade);
            const report::Document* doc = imprime(f);
            ASSERT_NE(doc, nullptr);
            QStringList da14;
            // A cost of 10,00 picks out the items of 14. The line of 11 also holds 10,00, but as
            // its last text, with no "|" after it, so it does not match. From position 4 on come
            // the balance, the cost and the value.
            for (const QString& l : faixas(*doc, "Detalhe"))
                if (l.contains(QLatin1String("|10,00|")))
                    da14 << l.section('|', 0, 0) + "|" + l.section('|', 4);
            EXPECT_EQ(da14, QStringList{"P2|0,20|10,00|2,00"}) << "the rest of 0,9 is nothing either way, with \"Pendentes\"";
            // Values 8,00 + 10,00 + 2,00 = 20,00; balances 2 + 5 + 0,2 = 7,20. The rest of P1 adds
            // nothing to either total.
            EXPECT_EQ(faixas(*doc, "Sumario"), QStringList{"Totais gerais|20,00|7,20"});
        }
    });
}

TEST_F(RelConsigTest, TheParameterLineNamesTheFilledFilters)
{
    noRelatorio([&](TFrm_RelConsig& f) {
        // The codes are typed in lower case and must still find C02 and G2, whose names the
        // parameter line prints in place of the codes.
        for (auto [campo, codigo] : {std::pair{f.Edt_Loja, "c02"}, std::pair{f.Edt_Grupo, "g2"}}) {
            campo->setFocus();
            digita(campo, codigo);
            enter(campo);
        }
        f.Dtp_Data1->setDate(QDate(2024, 3, 1));
        f.Dtp_Data2->setDate(QDate(2024, 3, 31));
        const report::Document* doc = imprime(f);
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(faixas(*doc, "Cabecalho").value(0).contains(
            "Filtro: consignado CONSIGNADO DOIS e grupo PAPEL. Data entre 01/03/2024 e 31/03/2024"));
        // Only 13 is dated March 2024. Its item shows 6 - 2 = 4 units at 1,00, printed although P3
        // is inactive.
        EXPECT_EQ(faixas(*doc, "Detalhe"), QStringList{"P3|BORRACHA|6|2|4,00|1,00|4,00"});
        // The same day in both fields.
        f.Dtp_Data1->setDate(QDate(2024, 3, 15));
        f.Dtp_Data2->setDate(QDate(2024, 3, 15));
        doc = imprime(f);
        ASSERT_NE(doc, nullptr);
        // Both ends of the period count: with 15 March in the two fields, the consignment of that
        // day is still found, for 4,00 and 4 units.
        EXPECT_EQ(faixas(*doc, "Sumario"), QStringList{"Totais gerais|4,00|4,00"});
    });
}

TEST_F(RelConsigTest, AUserTiedToARepresentativeSeesOnlyTheirs)
{
    // Ties ANA to representative 010 before the window opens.
    tdb.exec("insert into USUARIO (USUARIO, CDCOM, DTCADASTRO) values ('ANA', '010', current_date)");
    noRelatorio([&](TFrm_RelConsig& f) {
        // A blank code is refused just like another representative's, since leaving the field
        // empty would otherwise ask for everyone's consignments.
        for (const char* codigo : {"020", ""}) {
            SCOPED_TRACE(codigo);
            f.Edt_Repr->setFocus();
            f.Edt_Repr->clear();
            digita(f.Edt_Repr, codigo);
            script.clearMessages();
            enter(f.Edt_Repr);
            EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
            EXPECT_TRUE(f.Edt_Repr->hasFocus());
        }
        // The last refused case left the field blank, so the user's own code is typed into an
        // empty field and accepted.
        digita(f.Edt_Repr, "010");
        enter(f.Edt_Repr);
        escolhe(f.RgSituacao, 2);
        escolhe(f.RgQuantidade, 1);
        const report::Document* doc = imprime(f);
        ASSERT_NE(doc, nullptr);
        QStringList consignacoes;
        for (const QString& l : faixas(*doc, "GrupoConsignacao"))
            consignacoes << l.section('|', 1, 1);
        EXPECT_EQ(consignacoes, (QStringList{"10", "12"}));
        EXPECT_TRUE(faixas(*doc, "Cabecalho").value(0).contains(". Representante=DEZ"));
    });
}

} // namespace
