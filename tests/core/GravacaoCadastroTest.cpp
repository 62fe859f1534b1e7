// The one write of a register's row: an inclusion with the trigger's key or a typed one, an
// alteration that never rewrites the key it was read under, and the guard against a row deleted or
// changed at another workstation, checked under the row's lock in the saving transaction.
#include "core/GravacaoCadastro.h"
#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

QStringList areas(TestDatabase& tdb)
{
    Query q(tdb.db());
    q.setSql(QStringLiteral("select CDAREA, DESCRAREA from AREA order by CDAREA"));
    return LinhasDaConsulta(q);
}

// Area A1 "NORTE", and the row as an editor read it in `transacao`.
RegistroLido areaLida(TestDatabase& tdb, Transaction& transacao)
{
    tdb.exec("insert into AREA (CDAREA, DESCRAREA) values ('A1', 'NORTE')");
    RegistroLido lido;
    lido.Le(transacao, QStringLiteral("AREA"), {{QStringLiteral("CDAREA"), QStringLiteral("A1")}});
    return lido;
}

LinhaCadastro alteracaoDaArea(const QString& descricao, const RegistroLido* lido)
{
    return {QStringLiteral("AREA"), {QStringLiteral("CDAREA")}, {QStringLiteral("A1")}, false,
            {{QStringLiteral("CDAREA"), QStringLiteral("ZZ")}, {QStringLiteral("DESCRAREA"), descricao}}, lido};
}

TEST(GravacaoCadastro, AnInclusionTakesTheTriggersKeyOrTheTypedOneAndAnAlterationKeepsItsKey)
{
    TestDatabase tdb;
    Transaction t(tdb.db());
    t.start();
    // The trigger's key: a code among the values is not written.
    GravaLinhaCadastro(t, {QStringLiteral("BAIRRO"), {QStringLiteral("CODBAI")}, {}, true,
                           {{QStringLiteral("CODBAI"), 99}, {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")}}});
    GravaLinhaCadastro(t, {QStringLiteral("AREA"), {QStringLiteral("CDAREA")}, {QStringLiteral("A1")}, true,
                           {{QStringLiteral("DESCRAREA"), QStringLiteral("NORTE")}}});
    GravaLinhaCadastro(t, {QStringLiteral("AREA"), {QStringLiteral("CDAREA")}, {QStringLiteral("A2")}, true,
                           {{QStringLiteral("DESCRAREA"), QStringLiteral("SUL")}}});
    GravaLinhaCadastro(t, alteracaoDaArea(QStringLiteral("NORDESTE"), nullptr));
    t.commit();

    Query q(tdb.db());
    q.setSql(QStringLiteral("select BAIRRO, CODBAI <> 99 from BAIRRO"));
    EXPECT_EQ(LinhasDaConsulta(q), QStringList{QStringLiteral("CENTRO|True")});
    EXPECT_EQ(areas(tdb), QStringList({QStringLiteral("A1|NORDESTE"), QStringLiteral("A2|SUL")}));
}

// After a commit whose answer was lost, the inclusion asks whether its row is in: by the key the
// trigger gave it, so that another workstation's row of the same values is never taken for it.
TEST(GravacaoCadastro, AnInclusionKnowsItsOwnRowByTheKeyTheTriggerGaveIt)
{
    TestDatabase tdb;
    Transaction t(tdb.db());
    t.start();
    LinhaCadastro linha{QStringLiteral("BAIRRO"), {QStringLiteral("CODBAI")}, {}, true,
                        {{QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")}}};
    const QVariantList outra = GravaLinhaCadastro(t, linha);   // another workstation's, the same values
    LinhaCadastro propria = linha;
    propria.chave = GravaLinhaCadastro(t, linha);
    ASSERT_EQ(outra.size(), 1);
    ASSERT_EQ(propria.chave.size(), 1);
    EXPECT_NE(outra.value(0), propria.chave.value(0));
    t.commit();
    t.start();
    EXPECT_TRUE(LinhaJaGravada(t, propria));
    // This one's commit never happened: the other's row of the same values is not it.
    Query q(tdb.db(), t);
    q.setSql(QStringLiteral("delete from BAIRRO where CODBAI = :C"));
    q.setParam(QStringLiteral("C"), propria.chave.value(0));
    q.execSql();
    EXPECT_FALSE(LinhaJaGravada(t, propria));
    LinhaCadastro semChave = linha;
    EXPECT_TRUE(LinhaJaGravada(t, semChave)) << "by its values alone it would be taken";
    t.rollback();
}

// What the other workstation did to area A1 after this one read it, and the refusal's text.
struct CasoGuarda {
    const char* nome;
    const char* outra;
    bool comLeitura;
    QString mensagem;
    QStringList depois;
};

TEST(GravacaoCadastro, ARowDeletedOrChangedElsewhereIsNeverSavedOver)
{
    const CasoGuarda casos[] = {
        {"changed, as read", "update AREA set DESCRAREA = 'LESTE' where CDAREA = 'A1'", true, RegistroLido::MensagemAlterado(),
         {QStringLiteral("A1|LESTE")}},
        {"deleted, as read", "delete from AREA where CDAREA = 'A1'", true, RegistroLido::MensagemExcluido(), {}},
        {"deleted, nothing read", "delete from AREA where CDAREA = 'A1'", false, RegistroLido::MensagemExcluido(), {}},
    };
    for (const CasoGuarda& c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase tdb;
        Transaction leitura(tdb.db());
        leitura.start();
        const RegistroLido lido = areaLida(tdb, leitura);
        leitura.commit();
        auto outra = tdb.connectAgain();
        {
            Query q(*outra);
            q.setSql(QString::fromLatin1(c.outra));
            q.execSql();
            outra->defaultTransaction().commit();
        }
        Transaction t(tdb.db());
        t.start();
        try {
            GravaLinhaCadastro(t, alteracaoDaArea(QStringLiteral("OESTE"), c.comLeitura ? &lido : nullptr));
            ADD_FAILURE() << "saved over the other workstation's row";
        }
        catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
        t.rollback();
        EXPECT_EQ(areas(tdb), c.depois);
    }
}

TEST(GravacaoCadastro, TheRowIsHeldFromTheCheckToTheCommit)
{
    TestDatabase tdb;
    Transaction t(tdb.db());
    t.start();
    const RegistroLido lido = areaLida(tdb, t);
    GravaLinhaCadastro(t, alteracaoDaArea(QStringLiteral("OESTE"), &lido));

    // The other workstation cannot slip in before this save ends.
    auto outra = tdb.connectAgain();
    Query q(*outra);
    q.setSql(QStringLiteral("update AREA set DESCRAREA = 'LESTE' where CDAREA = 'A1'"));
    EXPECT_ANY_THROW(q.execSql());
    outra->defaultTransaction().rollback();
    t.commit();
    EXPECT_EQ(areas(tdb), QStringList{QStringLiteral("A1|OESTE")});
}

} // namespace
