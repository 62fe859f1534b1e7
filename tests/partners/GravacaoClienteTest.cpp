// The client's save as the editor calls it: the client row with the stamps of who registered or
// altered it and its complement row, both in the saving transaction; a wrong code, a refusal of the
// complement or a row changed at another workstation leave nothing once the caller rolls back.
#include "partners/GravacaoCliente.h"
#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Query.h"
#include "tests/support/Linhas.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

QStringList linhasGravacaoCliente(TestDatabase& tdb, const char* sql)
{
    Query q(tdb.db());
    q.setSql(QString::fromLatin1(sql));
    return LinhasDaConsulta(q);
}

const QDateTime kAgoraGravacaoCliente(QDate(2026, 3, 4), QTime(10, 20, 30));

ClienteGravado clienteGravado(int codigo, bool inclusao, const QString& nome, const QString& endereco)
{
    ClienteGravado c;
    c.codigo = codigo;
    c.inclusao = inclusao;
    c.valores = {{QStringLiteral("TIPO"), QStringLiteral("F")}, {QStringLiteral("NOME"), nome}};
    c.complemento = {{QStringLiteral("ENDCOM"), endereco}, {QStringLiteral("ESTCOM"), QStringLiteral("SP")}};
    c.usuario = QStringLiteral("ANA");
    c.agora = kAgoraGravacaoCliente;
    return c;
}

TEST(GravacaoCliente, AnInclusionStampsItsRecordAndAnAlterationItsChangeAndKeepsTheComplementsMarks)
{
    TestDatabase tdb;
    {
        Transaction t(tdb.db());
        t.start();
        EXPECT_TRUE(GravaCliente(t, clienteGravado(7, true, QStringLiteral("JOSÉ"), QStringLiteral("RUA A"))));
        t.commit();
    }
    EXPECT_EQ(linhasGravacaoCliente(tdb, "select CDCLIE, TIPO, NOME, CADASTRO, USUARIOCAD, ULTCMP, ULTATUAL, USUARIOALT"
                                         " from CLIENTES"),
              QStringList{QStringLiteral("7|F|JOSÉ|2026-03-04 10:20:30.000|ANA|<null>|<null>|<null>")});
    EXPECT_EQ(linhasGravacaoCliente(tdb, "select CDCLIE, ENDCOM, ESTCOM, TIPO1, TIPO2, TIPO3 from COMPLCLI"),
              QStringList{QStringLiteral("7|RUA A|SP|<null>|<null>|<null>")});

    // A mark of the complement row is not the editor's: the alteration leaves it.
    tdb.exec("update COMPLCLI set TIPO2 = 'X' where CDCLIE = 7");
    {
        Transaction t(tdb.db());
        t.start();
        RegistroLido lido;
        lido.Le(t, QStringLiteral("CLIENTES"), {{QStringLiteral("CDCLIE"), 7}});
        ClienteGravado c = clienteGravado(7, false, QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("RUA B"));
        c.usuario = QStringLiteral("BETO");
        c.lido = &lido;
        EXPECT_TRUE(GravaCliente(t, c));
        t.commit();
    }
    EXPECT_EQ(linhasGravacaoCliente(tdb, "select NOME, USUARIOCAD, ULTATUAL, USUARIOALT from CLIENTES"),
              QStringList{QStringLiteral("JOSÉ DA SILVA|ANA|2026-03-04 10:20:30.000|BETO")});
    EXPECT_EQ(linhasGravacaoCliente(tdb, "select ENDCOM, TIPO2 from COMPLCLI"), QStringList{QStringLiteral("RUA B|X")});
}

// Each way the save fails, and what the database holds after the caller's rollback.
struct CasoFalhaCliente {
    const char* nome;
    const char* antes;          // the database before the save
    const char* outraEstacao;   // what another workstation does after this one read the client
    bool inclusao;
    const char* estado;         // the complement's state (ESTCOM holds two letters)
    bool grava;                 // GravaCliente's answer, where it does not throw
    QString mensagem;           // the refusal (ErroDeEntrada), where it throws one
    const char* clientes;       // CDCLIE|NOME of CLIENTES afterwards
};

TEST(GravacaoCliente, AFailedSaveLeavesNothingOnceTheCallerRollsBack)
{
    const CasoFalhaCliente casos[] = {
        {"a wrong code changes no row", "", "", false, "SP", false, {}, ""},
        {"a complement refused after the client row", "", "", true, "SPX", true, QStringLiteral("*"), ""},
        {"changed at another workstation", "insert into CLIENTES (CDCLIE, NOME, TIPO) values (7, 'VELHO', 'F')",
         "update CLIENTES set NOME = 'OUTRO' where CDCLIE = 7", false, "SP", true, RegistroLido::MensagemAlterado(), "7|OUTRO"},
        {"deleted at another workstation", "insert into CLIENTES (CDCLIE, NOME, TIPO) values (7, 'VELHO', 'F')",
         "delete from CLIENTES where CDCLIE = 7", false, "SP", true, RegistroLido::MensagemExcluido(), ""},
    };
    for (const CasoFalhaCliente& c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase tdb;
        if (*c.antes)
            tdb.exec(c.antes);
        Transaction t(tdb.db());
        t.start();
        // The editor keeps the client as it read it; a code of no client was never read.
        const bool leu = !c.inclusao && *c.antes;
        RegistroLido lido;
        if (leu)
            lido.Le(t, QStringLiteral("CLIENTES"), {{QStringLiteral("CDCLIE"), 7}});
        if (*c.outraEstacao) {
            auto outra = tdb.connectAgain();
            Query q(*outra);
            q.setSql(QString::fromLatin1(c.outraEstacao));
            q.execSql();
            outra->defaultTransaction().commit();
        }
        ClienteGravado cliente = clienteGravado(7, c.inclusao, QStringLiteral("NOVO"), QStringLiteral("RUA A"));
        cliente.complemento.last().second = QString::fromLatin1(c.estado);
        cliente.lido = leu ? &lido : nullptr;
        try {
            EXPECT_EQ(GravaCliente(t, cliente), c.grava);
            EXPECT_TRUE(c.mensagem.isEmpty()) << "not refused";
        }
        catch (const ErroDeEntrada& e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
        catch (const std::exception& e) {
            EXPECT_EQ(c.mensagem, QStringLiteral("*")) << e.what();
        }
        t.rollback();
        const QStringList clientes = linhasGravacaoCliente(tdb, "select CDCLIE, NOME from CLIENTES");
        EXPECT_EQ(clientes, *c.clientes ? QStringList{QString::fromLatin1(c.clientes)} : QStringList());
        EXPECT_EQ(linhasGravacaoCliente(tdb, "select count(*) from COMPLCLI"), QStringList{QStringLiteral("0")});
    }
}

} // namespace
