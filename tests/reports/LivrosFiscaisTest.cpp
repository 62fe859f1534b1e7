// The stock fiscal books on a real database, opened from their menu entries and driven through
// their filters: the P3 book's entries paired with their own purchase items, its exits with a
// fiscal note, the signed stock and the totals printed again; the P7 inventory at a date, by group,
// unregistered groups included.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "reports/Unt_RelModeloP7.h"
#include "reports/Unt_RelModelop3.h"

namespace {

// Checks the two stock books against movements, purchase items and note items written straight
// into the test database. The constructor loads the store, one group and the products. Each test
// then adds its own movements through lanca, and the P3 test also adds purchases through compra
// and notes through nota. The rows must be in place before the report runs inside the lambda given
// to naJanela, which types the filters and compares the printed bands with lists of expected
// fields. Those figures follow from the inserted rows, so a changed quantity, price or cost must
// be carried into them.
class LivrosFiscaisTest : public AmbienteRelatoriosEstoque {
protected:
    LivrosFiscaisTest()
    {
        // P4 carries group ZZZ, which has no row in GRUPO, and so serves as the unregistered
        // group. CUSTO is the unit value of the inventory: 40 of P1 at 2.5 give 100,00. P9 is
        // inactive and gets no movement in these tests.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA, INSCEST, CGC) values ('001', 'LOJA UM', '123456789', '11222333000144');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G01', 'FERRAMENTAS');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO, CDUND, CUSTO) values ('P1', 'MARTELO', 'A', 'G01', 'UN', 2.5);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO, CDUND, CUSTO) values ('P2', 'SERROTE', 'A', 'G01', 'UN', 4);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO, CDUND, CUSTO) values ('P3', 'ALICATE', 'A', 'G01', 'PC', 3);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO, CDUND, CUSTO) values ('P4', 'TINTA', 'A', 'ZZZ', 'LT', 7);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO, CDUND, CUSTO) values ('P5', 'LIXA', 'A', 'G01', 'FL', 1);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CDGRUPO, CDUND, CUSTO) values ('P9', 'INATIVO', 'I', 'G01', 'UN', 1)");
        principal->FormatoDecimais = QStringLiteral("0");
    }
    // A stock movement of the store with its supplier, document and note numbers.
    void lanca(const char* produto, const char* cor, const char* codigo, const char* dia, const char* quantidade,
               const char* documento = "", const char* nf = "", int fornecedor = 7, const char* loja = "001")
    {
        // VALOR is written as 0, so the amounts expected in the books cannot come from the
        // movement: P3 takes them from the purchase and note items, P7 from the product's cost.
        // One arg call fills the eight strings, and a second one fills %9, the numeric supplier.
        tdb.exec(QStringLiteral("insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR, NDCASS, NF,"
                                " CDFRN) values ('%1', '%2', '%3', '%4', '%5', %6, 0, %7, %8, %9)")
                     .arg(QString::fromLatin1(produto), QString::fromLatin1(cor), QString::fromLatin1(loja),
                          QString::fromLatin1(codigo), QString::fromLatin1(dia), QString::fromLatin1(quantidade),
                          texto(documento), texto(nf))
                     .arg(fornecedor));
    }
    // Writes one purchase item and its header. The supplier and document must repeat those given
    // to lanca, or the movement finds no item to be paired with.
    void compra(int fornecedor, const char* documento, int item, const char* produto, const char* cor, const char* quantidade,
                const char* preco, const char* ipi)
    {
        // The header is matched before it is inserted, so a second item of the same purchase adds
        // no second header: document 400 of supplier 7 has two items under one row. Its date is 1
        // March, while the book is expected to print the movement's date, such as 5 March for P1.
        tdb.exec(QStringLiteral("update or insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO) values (%1, '%2', '001',"
                                " '2026-03-01') matching (CDFRN, NDOCUM, CDLOJA);"
                                "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, CDLOJA, CDMRC, COR, QUANTFAT, PRUNIT, IPI)"
                                " values (%1, '%2', %3, '001', '%4', '%5', %6, %7, %8)")
                     .arg(fornecedor)
                     .arg(QString::fromLatin1(documento))
                     .arg(item)
                     .arg(QString::fromLatin1(produto), QString::fromLatin1(cor), QString::fromLatin1(quantidade),
                          QString::fromLatin1(preco), QString::fromLatin1(ipi)));
    }
    // Writes one fiscal note item and its header. The first two numbers repeat the document and
    // note of the sale's movement, 55 and 900 for P2.
    void nota(int boleto, int nf, int item, const char* produto, const char* quantidade, const char* preco)
    {
        // The header date is fixed at 10 March, but P3's sale is expected under 11 March, the date
        // of its movement.
        tdb.exec(QStringLiteral("update or insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, DTEMISSAO) values ('001', %1, %2,"
                                " '2026-03-10') matching (CDLOJA, NBOLETO, NF);"
                                "insert into MERCNOTAFISCAL (CDLOJA, NBOLETO, NF, ITEM, CDMRC, QUANTIDADE, PRUNIT)"
                                " values ('001', %1, %2, %3, '%4', %5, %6)")
                     .arg(boleto)
                     .arg(nf)
                     .arg(item)
                     .arg(QString::fromLatin1(produto), QString::fromLatin1(quantidade), QString::fromLatin1(preco)));
    }
    // Empty text becomes an SQL null and other text is quoted, so a movement can be stored with no
    // note at all instead of an empty one.
    static QString texto(const char* t) { return *t ? QStringLiteral("'%1'").arg(QString::fromLatin1(t)) : QStringLiteral("null"); }
};

TEST_F(LivrosFiscaisTest, ModeloP3EntradasSaidasEEstoqueComSinal)
{
    // P1: a purchase with a note and a sale without one.
    lanca("P1", "UN", "01", "2026-03-05", "5", "100", "N100");
    compra(7, "100", 1, "P1", "UN", "5", "2.5", "1.00");
    // Without a note number this sale gives no exit line and does not lower the stock: P1's
    // subtotal stays at 5,00, not 4,00.
    lanca("P1", "UN", "51", "2026-03-06", "1", "61");
    // P2: 30 in, 20 out; P3: 20 in, 30 out.
    lanca("P2", "UN", "01", "2026-03-05", "30", "200", "N200");
    compra(7, "200", 1, "P2", "UN", "30", "1", "0");
    lanca("P2", "UN", "51", "2026-03-10", "20", "55", "900");
    nota(55, 900, 1, "P2", "20", "3");
    lanca("P3", "UN", "01", "2026-03-05", "20", "300", "N300");
    compra(7, "300", 1, "P3", "UN", "20", "1", "0");
    lanca("P3", "UN", "51", "2026-03-11", "30", "56", "901");
    nota(56, 901, 1, "P3", "30", "2");
    // P4 in two colours on one note; another supplier's note of the same number is not paired.
    lanca("P4", "AZ", "01", "2026-03-07", "3", "400", "N400");
    lanca("P4", "VD", "01", "2026-03-07", "2", "400", "N400");
    compra(7, "400", 1, "P4", "AZ", "3", "2", "0.30");
    compra(7, "400", 2, "P4", "VD", "2", "5", "0.20");
    // If this price of 99 were picked up, the 3 units in AZ would print 297,00 instead of 6,00.
    compra(8, "400", 1, "P4", "AZ", "9", "99", "9");
    lanca("P5", "UN", "01", "2026-04-01", "9", "500", "N500");   // after the period
    naJanela<TFrm_RelModeloP3>("ModeloP3", [&](TFrm_RelModeloP3& j) {
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Registro de Controle da Produção e do Estoque - Modelo P3"));
        EXPECT_EQ(j.TFrame11->Label1->text(), QStringLiteral("Relatório Modelo - P3 "));
        digitaData(j.DtpData, QDate(2026, 3, 1));
        digitaData(j.DtpData2, QDate(2026, 3, 31));
        // An unknown code must be reported and must keep the focus, so that it can be corrected in
        // place.
        codigo(j.Edt_MercIni, QStringLiteral("PX"));
        EXPECT_EQ(script.lastText(), QStringLiteral("O produto não foi cadastrado."));
        EXPECT_TRUE(j.Edt_MercIni->hasFocus());
        // Typed in lower case, the code still has to find P1.
        codigo(j.Edt_MercIni, QStringLiteral("p1"));
        EXPECT_EQ(j.LblDsProduto->text(), QStringLiteral("MARTELO"));
        // This upper limit leaves P5 out by code as well as by date.
        codigo(j.EDt_MercFim, QStringLiteral("P4"));
        visualiza(j.TFrame11);
        const report::Document& doc = j.QckP3.document();
        // The last three fields are quantity, amount and IPI: 5 x 2.5 = 12,50 for P1. P4's colours
        // stay on two lines, 3 x 2 = 6,00 and 2 x 5 = 10,00, each with the IPI of its own item.
        EXPECT_EQ(faixas(doc, QStringLiteral("Entrada")),
                  (QStringList{"E|1|100|05/03/2026|5,00|12,50|1,00", "E|1|200|05/03/2026|30,00|30,00|0,00",
                               "E|1|300|05/03/2026|20,00|20,00|0,00", "E|1|400|07/03/2026|3,00|6,00|0,30",
                               "E|1|400|07/03/2026|2,00|10,00|0,20"}));
        // Exits are valued at the note's price: 20 x 3 and 30 x 2 both give 60,00.
        EXPECT_EQ(faixas(doc, QStringLiteral("Saida")),
                  (QStringList{"NF|900|10/03/2026|5101|S|3|20,00|60,00", "NF|901|11/03/2026|5101|S|3|30,00|60,00"}));
        // The last field is units in less units out and may be negative: 20 - 30 = -10,00 for P3.
        // P4 adds up its colours, 6 + 10 = 16,00 in amount and 3 + 2 = 5,00 in units.
        EXPECT_EQ(faixas(doc, QStringLiteral("RodapeProduto")),
                  (QStringList{"SubTotal:|E|12,50|S|0,00|5,00", "SubTotal:|E|30,00|S|60,00|10,00",
                               "SubTotal:|E|20,00|S|60,00|-10,00", "SubTotal:|E|16,00|S|0,00|5,00"}));
        // Amounts in are 12,50 + 30 + 20 + 16 = 78,50 and out 60 + 60 = 120,00. The balance is in
        // units, 5 + 10 - 10 + 5 = 10,00, so a negative product lowers it. The list is kept for
        // the second printing, where totals carried over from the first would show as larger
        // figures.
        const QStringList total{"Total do Período:|E|78,50|S|120,00|Saldo Final|10,00"};
        EXPECT_EQ(faixas(doc, QStringLiteral("Sumario")), total);
        EXPECT_TRUE(linhas(doc).contains(QStringLiteral("Firma LOJA UM"))) << linhas(doc).join(" / ").toStdString();
        EXPECT_TRUE(linhas(doc).contains(QStringLiteral("Periodo: 01/03/2026 a 31/03/2026")));
        // The book printed again from the preview gives the same totals.
        EXPECT_EQ(faixas(j.QckP3.prepare(), QStringLiteral("Sumario")), total);
        j.close();
    });
}

TEST_F(LivrosFiscaisTest, ModeloP3SemMovimentosNoPeriodo)
{
    lanca("P1", "UN", "51", "2026-03-06", "1", "61");   // no note number
    naJanela<TFrm_RelModeloP3>("ModeloP3", [&](TFrm_RelModeloP3& j) {
        digitaData(j.DtpData, QDate(2026, 3, 1));
        digitaData(j.DtpData2, QDate(2026, 3, 31));
        // The sale lies inside the period but has no note, so the book has nothing to list. The
        // comparison with the whole list means no other message may appear.
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Não foram encontrados registros.")});
        j.close();
    });
}

TEST_F(LivrosFiscaisTest, ModeloP7InventarioNaData)
{
    lanca("P1", "UN", "01", "2026-02-01", "100");
    lanca("P1", "UN", "51", "2026-02-10", "60");
    lanca("P2", "UN", "01", "2026-03-31", "2");     // on the date: counts
    lanca("P2", "UN", "01", "2026-04-01", "50");    // after it: does not
    lanca("P3", "UN", "01", "2026-02-01", "5");
    lanca("P3", "UN", "51", "2026-02-02", "5");     // cancels out
    lanca("P4", "UN", "01", "2026-02-01", "3");     // group not registered
    lanca("P5", "UN", "01", "2026-02-01", "8", "", "", 7, "002");   // another store only
    naJanela<TFrm_RelModeloP7>("ModeloP7", [&](TFrm_RelModeloP7& j) {
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Livro Registro de Inventário - Modelo P7"));
        EXPECT_EQ(j.TFrame11->Label1->text(), QStringLiteral("Relatório Modelo - P7 "));
        digitaData(j.DtpData, QDate(2026, 3, 31));
        visualiza(j.TFrame11);
        const report::Document& doc = j.QckP7.document();
        // The second heading is empty because ZZZ has no description, yet its product is still
        // printed and totalled.
        EXPECT_EQ(faixas(doc, QStringLiteral("GrupoGrupo")), (QStringList{"FERRAMENTAS", ""}));
        // P1 is 100 - 60 = 40 at 2,5000, or 100,00. P3 nets to 0 and still keeps its line. P5 has
        // none, as its only movement belongs to store 002.
        EXPECT_EQ(faixas(doc, QStringLiteral("Detalhe")),
                  (QStringList{"P1|MARTELO|40|UN|2,5000|100,00", "P2|SERROTE|2|UN|4,0000|8,00", "P3|ALICATE|0|PC|3,0000|0,00",
                               "P4|TINTA|3|LT|7,0000|21,00"}));
        // The first group adds 100 + 8 + 0 = 108,00, and with the 21,00 of the unregistered group
        // the book's total is 129,00.
        EXPECT_EQ(faixas(doc, QStringLiteral("RodapeGrupo")), (QStringList{"108,00", "21,00"}));
        EXPECT_EQ(faixas(doc, QStringLiteral("Sumario")), QStringList{"Total:|129,00"});
        EXPECT_TRUE(linhas(doc).contains(QStringLiteral("Estoques existentes em : 31/03/2026")));
        j.close();
    });
}

} // namespace
