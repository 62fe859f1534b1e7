// The rows a product's save writes beside its own, in its one transaction: the tax row (inserted once,
// then updated, never over a row changed, deleted or written at another workstation since the product
// was shown, and held until the commit) and the photo row (set, created, emptied or removed as the
// path and the data sheet it still names say).
#include "products/Mercad.h"

#include "core/ErroAplicacao.h"
#include "core/GravacaoCadastro.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

QStringList LinhasGravacaoMercad(TestDatabase& tdb, const char* sql)
{
    Query q(tdb.db());
    q.setSql(QString::fromLatin1(sql));
    return LinhasDaConsulta(q);
}

QVariant DecimalGravacaoMercad(qint64 centesimos)
{
    return QVariant::fromValue(Decimal(centesimos, 2));
}

// The tax row's values as the editor gives them: an exact IPI, an empty code and a null amount.
ValoresCadastro ImpostoGravacaoMercad(qint64 ipi, const char* ncm)
{
    return {{QStringLiteral("IPI"), DecimalGravacaoMercad(ipi)},
            {QStringLiteral("NCM"), QString::fromLatin1(ncm)},
            {QStringLiteral("TIPOPIS"), QString()},
            {QStringLiteral("VLRICMSST"), QVariant()}};
}

// The product's own row, altered in the same transaction before its tax row.
void AlteraProdutoGravacaoMercad(Transaction& t, const char* descricao)
{
    GravaLinhaCadastro(t, {QStringLiteral("MERCAD"), {QStringLiteral("CDMRC")}, {QStringLiteral("P7")}, false,
                           {{QStringLiteral("DESCRMERC"), QString::fromLatin1(descricao)}}});
}

TEST(GravacaoMercad, TheTaxRowIsInsertedOnceAndThenUpdatedWithItsExactValues)
{
    TestDatabase tdb;
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P7', 'FRASCO')");
    const struct {
        bool alteracao;   // the product shown without a tax row: nothing to guard
        qint64 ipi;
        const char* ncm;
        const char* linha;
    } passos[] = {
        {false, 550, "28061000", "P7|5.50|28061000||<null>"},
        {false, 325, "28062000", "P7|3.25|28062000||<null>"},
        {true, 1, "", "P7|0.01|||<null>"},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.linha);
        Transaction t(tdb.db());
        t.start();
        RegistroLido lido;
        if (p.alteracao)
            lido.Le(t, QStringLiteral("IMPOSTOMERC"), {{QStringLiteral("CDMRC"), QStringLiteral("P7")}});
        GravaImpostoProduto(t, {QStringLiteral("P7"), ImpostoGravacaoMercad(p.ipi, p.ncm), p.alteracao, &lido});
        t.commit();
        EXPECT_EQ(LinhasGravacaoMercad(tdb, "select CDMRC, IPI, NCM, TIPOPIS, VLRICMSST from IMPOSTOMERC"),
                  QStringList{QString::fromLatin1(p.linha)});
    }
}

TEST(GravacaoMercad, ATaxRowChangedDeletedOrWrittenElsewhereStopsTheSaveAndTheRollbackLeavesNothing)
{
    const struct {
        const char* caso;
        bool comLinha;       // the product had a tax row when it was shown
        const char* outra;   // what another workstation committed since
        QString mensagem;
        const char* depois;  // the tax row afterwards, as the other workstation left it
    } casos[] = {
        {"changed", true, "update IMPOSTOMERC set NCM = '11111111' where CDMRC = 'P7'", RegistroLido::MensagemAlterado(),
         "0.00|11111111"},
        {"deleted", true, "delete from IMPOSTOMERC where CDMRC = 'P7'", RegistroLido::MensagemExcluido(), ""},
        {"written", false, "insert into IMPOSTOMERC (CDMRC, IPI, NCM) values ('P7', 1, '22222222')",
         RegistroLido::MensagemAlterado(), "1.00|22222222"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TestDatabase tdb;
        tdb.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P7', 'FRASCO')");
        if (c.comLinha)
            tdb.exec("insert into IMPOSTOMERC (CDMRC, IPI) values ('P7', 0)");
        RegistroLido lido;
        {
            Transaction leitura(tdb.db());
            leitura.start();
            if (c.comLinha)
                lido.Le(leitura, QStringLiteral("IMPOSTOMERC"), {{QStringLiteral("CDMRC"), QStringLiteral("P7")}});
            leitura.commit();
        }
        tdb.exec(QString::fromLatin1(c.outra));
        Transaction t(tdb.db());
        t.start();
        try {
            AlteraProdutoGravacaoMercad(t, "FRASCO NOVO");
            GravaImpostoProduto(t, {QStringLiteral("P7"), ImpostoGravacaoMercad(550, "28061000"), true, &lido});
            ADD_FAILURE() << "saved over the other workstation's tax row";
        }
        catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
        t.rollback();
        EXPECT_EQ(LinhasGravacaoMercad(tdb, "select IPI, NCM from IMPOSTOMERC"),
                  *c.depois ? QStringList{QString::fromLatin1(c.depois)} : QStringList());
        EXPECT_EQ(LinhasGravacaoMercad(tdb, "select DESCRMERC from MERCAD"), QStringList{QStringLiteral("FRASCO")});
    }
}

TEST(GravacaoMercad, TheTaxRowShownIsHeldFromItsCheckToTheCommit)
{
    TestDatabase tdb;
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC) values ('P7', 'FRASCO');"
             "insert into IMPOSTOMERC (CDMRC, IPI) values ('P7', 0)");
    Transaction t(tdb.db());
    t.start();
    RegistroLido lido;
    lido.Le(t, QStringLiteral("IMPOSTOMERC"), {{QStringLiteral("CDMRC"), QStringLiteral("P7")}});
    GravaImpostoProduto(t, {QStringLiteral("P7"), ImpostoGravacaoMercad(550, "28061000"), true, &lido});

    // The other workstation can neither change nor remove it before this save ends.
    auto outra = tdb.connectAgain();
    for (const char* sql : {"update IMPOSTOMERC set NCM = '11111111' where CDMRC = 'P7'",
                            "delete from IMPOSTOMERC where CDMRC = 'P7'"}) {
        Query deLa(*outra);
        deLa.setSql(QString::fromLatin1(sql));
        EXPECT_ANY_THROW(deLa.execSql()) << sql;
        outra->defaultTransaction().rollback();
    }
    t.commit();
    EXPECT_EQ(LinhasGravacaoMercad(tdb, "select IPI, NCM from IMPOSTOMERC"), QStringList{QStringLiteral("5.50|28061000")});
}

TEST(GravacaoMercad, ThePhotoRowFollowsThePathAndKeepsTheDataSheet)
{
    const struct {
        const char* guardada;   // the stored row "photo|sheet"; empty: none
        const char* caminho;
        const char* depois;     // empty: no row
    } casos[] = {
        {"", "  /fotos/frasco.jpg ", "/fotos/frasco.jpg|"},
        {"velha.jpg|", "nova.jpg", "nova.jpg|"},
        {"velha.jpg|ficha.pdf", "nova.jpg", "nova.jpg|ficha.pdf"},
        {"velha.jpg|", "  ", ""},
        {"velha.jpg|ficha.pdf", "", "|ficha.pdf"},
        {"", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.guardada) + " <- " + c.caminho);
        TestDatabase tdb;
        if (*c.guardada) {
            const QStringList partes = QString::fromLatin1(c.guardada).split(QLatin1Char('|'));
            tdb.exec(QStringLiteral("insert into FOTOSPRODUTOS (CDMRC, CAMINHOFOTO, CAMINHOFICHA) values ('P7', '%1', '%2')")
                         .arg(partes.value(0), partes.value(1)));
        }
        Transaction t(tdb.db());
        t.start();
        GravaFotoProduto(t, QStringLiteral("P7"), QString::fromLatin1(c.caminho));
        t.commit();
        EXPECT_EQ(LinhasGravacaoMercad(tdb, "select CAMINHOFOTO, CAMINHOFICHA from FOTOSPRODUTOS"),
                  *c.depois ? QStringList{QString::fromLatin1(c.depois)} : QStringList());
    }
}

} // namespace
