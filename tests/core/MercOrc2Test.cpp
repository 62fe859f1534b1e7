// The quote items' shared query writes its rows through the data module's update statements.
#include "core/DTMQUIROVAL.h"
#include "platform/Caminhos.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One quote item goes through its whole life on Qr_Mercorc2. Each step changes the current record
// and posts it, then applyUpdates sends it to the table. The lambda itens() reads MERCORC back
// through a separate Query, so the checks see the table and not the record held by q.
TEST(MercOrc2Test, QuoteItemIsInsertedUpdatedAndDeleted)
{
    QTemporaryDir root;                // no settings file: the module starts unconnected
    caminhos::defineRaiz(root.path());
    UiScript script;
    TestDatabase tdb;
    TDmQuiroval dm{TDmQuiroval::SemConexao{}};
    caminhos::defineRaiz(QString());
    tdb.pointAt(dm.DbQuiroval);
    dm.DbQuiroval.open();
    // Product P1, client 3 and quote 7 go in first, so the item has rows to refer to.
    dm.DbQuiroval.execute("insert into MERCAD (CDMRC, DESCRMERC) values ('P1', 'Parafuso')");
    dm.DbQuiroval.execute("insert into CLIENTES (CDCLIE, NOME) values (3, 'Maria')");
    dm.DbQuiroval.execute("insert into CABORCVENDAS (NORCAMENTO, CDLOJA, CDCLIE) values (7, '001', 3)");

    auto itens = [&] {
        Query r(dm.DbQuiroval);
        r.setSql("select SEQCADASTRO, QTORCAMENTO, PRUNIT from MERCORC where NORCAMENTO = 7 order by SEQCADASTRO");
        r.open();
        QStringList out;
        for (; !r.eof(); r.next())
            out << QStringLiteral("%1: %2 x %3").arg(r.field(0).asString(), r.field(1).asString(), r.field(2).asString());
        return out;
    };
    Query& q = *dm.Qr_Mercorc2;
    q.open();
    q.append();
    q.fieldByName("NORCAMENTO") = 7;
    q.fieldByName("SEQCADASTRO") = 1;
    q.fieldByName("CDMRC") = "P1";
    q.fieldByName("DESCRICAO") = "Parafuso";
    q.fieldByName("QTORCAMENTO") = 2;
    q.fieldByName("PRUNIT") = "10.50";
    q.post();
    q.applyUpdates();
    EXPECT_EQ(itens(), QStringList{"1: 2 x 10.50"});

    q.edit();
    // The update has to find the row by the key it was read with, 1, while writing 2. A single
    // line "2: 3 x 10.50" shows that the row moved and was not added again.
    q.fieldByName("SEQCADASTRO") = 2;  // the key itself
    q.fieldByName("QTORCAMENTO") = 3;
    q.post();
    q.applyUpdates();
    EXPECT_EQ(itens(), QStringList{"2: 3 x 10.50"});

    // The updated record is still the current one, so the delete must go by its new key, 2.
    q.deleteRecord();
    q.applyUpdates();
    EXPECT_TRUE(itens().isEmpty());
}

} // namespace
