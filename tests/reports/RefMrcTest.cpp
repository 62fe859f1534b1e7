// The price list by supplier reference through the work table REFMRC on a real database, opened
// from its menu entry: the filters typed into the panel with their checks, what each run writes
// and commits for its user, and the laid-out pages.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "db/Query.h"
#include "reports/Unt_RelRefMrc.h"

namespace {

// What another workstation reads: only what was committed.
QStringList RefMrcGravado(const TestDatabase& tdb, const QString& sql)
{
    // The connection is declared before the query that uses it, so the query is destroyed first;
    // keep this order.
    std::unique_ptr<Database> outra = tdb.connectAgain();
    outra->open();
    Query q(*outra);
    q.setSql(sql);
    return LinhasDaConsulta(q);
}

// Seeds one catalogue for the tests, chosen so that each product, group and supplier proves one
// rule of selection. A test opens the window through `referencias`, reads the printed lines with
// `linhasDe` and the work rows per user with `deQuem`.
class RefMrcTest : public AmbienteRelatoriosEstoque {
protected:
    RefMrcTest()
    {
        // Group codes differ in case on purpose: `G1` and `G2` against `g3`. Supplier 8 has TIPO
        // 'T', which the supplier filter must refuse.
        tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G2', 'TINTAS');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('g3', 'GRUPO MINUSCULO');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'ACO FORTE LTDA', 'ACO FORTE', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'RAPIDO LTDA', 'RAPIDO', 'T')");
        // A1 and A2 share AB-10 and supplier 7, but sort differently by code and by description.
        // The price therefore tells which one was picked: 2,50 for A1, 3,00 for A2. B1 and B2 do
        // the same for the empty reference.
        produto("A1", "PORCA ZINCADA", "AB-10", "'G1'", "2.5", "A", 7);
        produto("A2", "ARRUELA LISA", "AB-10", "'G1'", "3", "A", 7);
        produto("B1", "BUCHA", "", "'G1'", "1", "A");
        produto("B2", "BROCA", "", "'G1'", "4", "A");
        produto("C1", "CANTONEIRA", "CD-1", "'ZZ'", "10", "A");                          // an unregistered group
        produto("D1", QString(70, QLatin1Char('D')), "DD-1", "'G2'", "1234.5", "A");    // a whole description
        // Being listed depends on the store's MERLOJ row, not on MERCAD. E1 has an inactive row
        // and E2 has none, so both stay out; E3 is inactive in MERCAD but active in the store, so
        // it is printed.
        produto("E1", "INATIVO NA LOJA", "EE-1", "'G1'", "1", "A", 0, "I");
        produto("E2", "SEM ESTOQUE NA LOJA", "EE-2", "'G1'", "1", "A", 0, nullptr);
        produto("E3", "INATIVO NO CADASTRO", "EE-3", "'G1'", "5", "I");
        produto("G3", "DO GRUPO MINUSCULO", "GG-3", "'g3'", "6", "A");
        tdb.exec("insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('A1', 'AZUL', '001', 'A');"   // a second colour
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CDMRCFRN, CDGRUPO) values ('M1', 'MASSA', 'A', 'M', 'MM-1', 'G1');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('M1', '', '001', 'A')");
        script.clearMessages();
    }
    // `grupo` and `preco` go into the SQL as written, so the caller quotes the group and gives the
    // price a decimal point. An empty `referencia` or a `fornecedor` of 0 is stored as null, and a
    // null `estoque` writes no MERLOJ row.
    void produto(const char* codigo, const QString& descricao, const char* referencia, const char* grupo, const char* preco,
                 const char* status, int fornecedor = 0, const char* estoque = "A")
    {
        tdb.exec(QStringLiteral("insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CDMRCFRN, CDGRUPO, PRVENDA1, CDFRN)"
                                " values ('%1', '%2', '%3', 'P', %4, %5, %6, %7)")
                     .arg(codigo, descricao, status, *referencia ? QStringLiteral("'%1'").arg(referencia) : QStringLiteral("null"),
                          grupo, preco, fornecedor ? QString::number(fornecedor) : QStringLiteral("null")));
        if (estoque)
            tdb.exec(QStringLiteral("insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('%1', '', '001', '%2')").arg(codigo, estoque));
    }
    // Closes the window once `drive` returns, so the callbacks must not close it themselves.
    void referencias(std::function<void(TFrm_RelRefMrc&)> drive)
    {
        naJanela<TFrm_RelRefMrc>("RelPrecosReferencia", [&](TFrm_RelRefMrc& f) {
            drive(f);
            f.close();
        });
    }
    static QStringList linhasDe(TFrm_RelRefMrc& f) { return faixas(f.QuickRep1.document(), "QRBand2"); }
    // Counts through a second connection, so rows still pending in the window's transaction do not
    // show. Each entry reads user, then count, as in "ANA|6".
    QStringList deQuem() const
    {
        return RefMrcGravado(tdb, QStringLiteral("select USUARIO, count(*) from REFMRC group by USUARIO order by USUARIO"));
    }
};

TEST_F(RefMrcTest, OneLinePerReferenceInBlocksByGroup)
{
    referencias([&](TFrm_RelRefMrc& f) {
        EXPECT_EQ(f.windowTitle(), "Relatório de produtos por referência");
        EXPECT_EQ(f.TFrame11->Label1->text(), "Produtos por referência  ");
        visualiza(f.TFrame11);
        const report::Document& doc = f.QuickRep1.document();
        // "Descrição": the product first by description stands for its reference; the products
        // without one share the empty reference; lines by group code, then reference.
        EXPECT_EQ(linhasDe(f), (QStringList{"BROCA||4,00", "ARRUELA LISA|AB-10|3,00", "INATIVO NO CADASTRO|EE-3|5,00",
                                            QString(70, QLatin1Char('D')) + "|DD-1|1.234,50", "CANTONEIRA|CD-1|10,00",
                                            "DO GRUPO MINUSCULO|GG-3|6,00"}));
        // The unregistered ZZ still gets its own block, with an empty name. It comes before g3
        // because capitals sort ahead of small letters here.
        EXPECT_EQ(faixas(doc, "QRGroup1"), (QStringList{"Grupo :|FERRAGENS", "Grupo :|TINTAS", "Grupo :|", "Grupo :|GRUPO MINUSCULO"}));
        // One work row per printed reference: A1's second colour adds none, and M1, of type 'M',
        // is not among them.
        EXPECT_EQ(deQuem(), QStringList{"ANA|6"});

        // "Código do material": other products stand for the shared references; the order stays.
        escolhe(f.RgOrdem, 0);
        visualiza(f.TFrame11);
        // Only the first two lines are compared, as the other references have a single product
        // each and cannot change.
        EXPECT_EQ(linhasDe(f).mid(0, 2), (QStringList{"BUCHA||1,00", "PORCA ZINCADA|AB-10|2,50"}));

        // The supplier filter names the supplier on the page.
        codigo(f.Edt_FornecIni, "7");
        visualiza(f.TFrame11);
        // A1 and A2 both belong to supplier 7, yet one line is left. The order is still by code,
        // so A1 stands for the reference.
        EXPECT_EQ(linhasDe(f), QStringList{"PORCA ZINCADA|AB-10|2,50"});
        EXPECT_TRUE(f.QuickRep1.document().texts().contains("ACO FORTE"));
    });
}

TEST_F(RefMrcTest, EachUserKeepsItsOwnRowsAndAFailedRunLeavesThem)
{
    referencias([&](TFrm_RelRefMrc& f) { visualiza(f.TFrame11); });
    // The run takes its user from this label, so changing the text is enough to act as another
    // user.
    principal->Lblusuario->setText(QStringLiteral("JOSE"));
    referencias([&](TFrm_RelRefMrc& f) {
        codigo(f.Edt_Grupo, "G2");
        visualiza(f.TFrame11);
        EXPECT_EQ(linhasDe(f), QStringList{QString(70, QLatin1Char('D')) + "|DD-1|1.234,50"});
    });
    EXPECT_EQ(deQuem(), (QStringList{"ANA|6", "JOSE|1"}));

    principal->Lblusuario->setText(QStringLiteral("ANA"));
    referencias([&](TFrm_RelRefMrc& f) {
        codigo(f.Edt_SGrupo, "");
        visualiza(f.TFrame11);
        EXPECT_EQ(linhasDe(f).size(), 6);

        // No product found: the message, and the rows as they were.
        codigo(f.Edt_MercIni, "M1");
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
        EXPECT_EQ(deQuem(), (QStringList{"ANA|6", "JOSE|1"}));

        // A refill that fails half-way leaves the user's previous rows.
        tdb.exec("alter table REFMRC add constraint CK_REFMRC_TESTE check (CDMRCFRN <> 'DD-1')");
        f.Edt_MercIni->clear();
        codigo(f.Edt_MercIni, "");
        script.clearMessages();
        f.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_EQ(script.texts().size(), 1);
        // Commits whatever the failed run may have left pending. A delete or a partial insert not
        // rolled back would now reach the second connection and change the counts.
        DmQuiroval->IBTransactionQuiroval.commit();
        EXPECT_EQ(deQuem(), (QStringList{"ANA|6", "JOSE|1"}));
    });
}

TEST_F(RefMrcTest, TheCodesAreCheckedOnLeavingGroupsWithTheirCase)
{
    const struct {
        const char* caso;
        // Pointers to members, because the table is built before the window exists; the loop
        // applies them to the open window.
        QLineEdit* TFrm_RelRefMrc::*edit;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {"inactive product", &TFrm_RelRefMrc::Edt_MercIni, "E3", "O produto não foi cadastrado."},
        {"group in the wrong case", &TFrm_RelRefMrc::Edt_Grupo, "g1", "O grupo não foi cadastrado."},
        {"unknown sub-group", &TFrm_RelRefMrc::Edt_SGrupo, "S9", "O código do subgrupo não foi encontrado."},
        {"carrier as supplier", &TFrm_RelRefMrc::Edt_FornecIni, "8", "O fornecedor não foi cadastrado."},
    };
    referencias([&](TFrm_RelRefMrc& f) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.caso);
            script.clearMessages();
            QLineEdit* e = f.*c.edit;
            codigo(e, QString::fromLatin1(c.texto));
            EXPECT_EQ(e->text(), QString::fromLatin1(c.texto));
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(e->hasFocus());
            // The refused code is removed before the next case; left in place, it would be checked
            // again when the focus moves on.
            e->clear();
            enter(e);
        }
        // No group G3 exists, so finding this name proves that the typed code is not turned into
        // capitals.
        codigo(f.Edt_Grupo, "g3");
        EXPECT_EQ(f.LblDsGrupo1->text(), "GRUPO MINUSCULO");
        visualiza(f.TFrame11);
        EXPECT_EQ(linhasDe(f), QStringList{"DO GRUPO MINUSCULO|GG-3|6,00"});
    });
}

} // namespace
