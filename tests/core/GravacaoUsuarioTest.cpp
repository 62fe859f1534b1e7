// The users and their rights as the users form writes them: what an inclusion, an alteration and a
// deletion write, the password kept as its hash only, and the guards read in the writing
// transaction: the right to manage users of the user logged in, the refusals of a user's own
// changes, the row deleted or changed elsewhere. A failed write leaves nothing (the caller's
// rollback), and a second workstation cannot slip between a check and its write.
#include "core/GravacaoUsuario.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Senhas.h"
#include "tests/support/TestDatabase.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Linhas = QList<PosicaoMenu>;

class GravacaoUsuarioTest : public ::testing::Test {
protected:
    GravacaoUsuarioTest()
    {
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA, STATUS) values ('001', 'LOJA 001', 'A');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('007', '001', 'BETO', 'A');"
                 "insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE) values ('MASTER', 'M', current_date, '5');"
                 "insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE, CDLOJA, ULTACESSO)"
                 " values ('JOAO', 'J', '2020-05-06', '4', '001', '2024-01-02 10:00:00');"
                 "insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE) values ('MARIA', 'X', '2021-07-08', '2')");
    }

    // Committed rows only: read through a connection of its own.
    QStringList linhas(const QString& sql)
    {
        auto db = tdb.connectAgain();
        db->open();
        Query q(*db);
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }
    QString direitos(const QString& usuario)
    {
        return linhas(QStringLiteral("select MENU_PRINCIPAL || ',' || MENU || ',' || SUBMENU from ACESSO where USUARIO = '%1'"
                                     " order by 1").arg(usuario))
            .join(' ');
    }
    // GERENTE, CDCOM, CDLOJA, DTCADASTRO and ULTACESSO; empty without the row.
    QString usuario(const QString& nome)
    {
        return linhas(QStringLiteral("select GERENTE, CDCOM, CDLOJA, DTCADASTRO, ULTACESSO from USUARIO where USUARIO = '%1'")
                          .arg(nome))
            .join(' ');
    }
    QString senha(const QString& nome)
    {
        return linhas(QStringLiteral("select SENHA from USUARIO where USUARIO = '%1'").arg(nome)).value(0);
    }
    void nega(const QString& usuario, const Linhas& linhas)
    {
        for (const PosicaoMenu& p : linhas)
            tdb.exec(QStringLiteral("insert into ACESSO values ('%1', %2, %3, %4)").arg(usuario).arg(p.principal).arg(p.menu).arg(p.submenu));
    }
    // The write in a transaction of its own on `db`: committed when it succeeds (empty), else
    // rolled back, as the form's save does, and its message.
    static QString grava(Database& db, const std::function<void(Transaction&)>& escrita)
    {
        Transaction t(db);
        t.start();
        try {
            escrita(t);
        } catch (const ErroDeEntrada& e) {
            t.rollback();
            return e.mensagem();
        } catch (const std::exception& e) {
            t.rollback();
            return QStringLiteral("erro do banco");
        }
        t.commit();
        return {};
    }
    QString grava(const std::function<void(Transaction&)>& escrita) { return grava(tdb.db(), escrita); }

    static UsuarioGravado dados(const QString& nome, const QString& senha, const QString& cdloja, const QString& gerente,
                                const Linhas& direitos = {})
    {
        UsuarioGravado u;
        u.usuario = nome;
        u.valores = {{QStringLiteral("USUARIO"), nome},
                     {QStringLiteral("CDCOM"), QVariant()},
                     {QStringLiteral("CDLOJA"), cdloja.isEmpty() ? QVariant() : QVariant(cdloja)},
                     {QStringLiteral("GERENTE"), gerente}};
        u.senha = senha;
        u.direitos = direitos;
        return u;
    }

    TestDatabase tdb;
};

TEST_F(GravacaoUsuarioTest, AnInclusionWritesTheRowWithThePasswordsHashAndReplacesLeftoverRights)
{
    nega("PEDRO", {{6, -1, -1}});   // left by an earlier user of that name
    nega("JOAO", {{4, 4, 3}, {9, 1, -1}});
    struct Caso {
        const char* nome;
        const char* copia;
        const char* direitos;
    };
    const Caso casos[] = {
        {"PEDRO", "", "2,15,-1 7,5,0"},
        {"ANA", "joao", "4,4,3 9,1,-1"},     // "Copiar usuário": the copy's rows instead of the tree's
        {"RUI", "NINGUEM", "2,15,-1 7,5,0"},  // a copy of nobody: the tree's
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        UsuarioGravado u = dados(c.nome, "Segredo1", "001", "4", {{2, 15, -1}, {7, 5, 0}});
        u.copia = c.copia;
        EXPECT_EQ(grava([&](Transaction& t) { IncluiUsuario(t, "MASTER", u); }), "");
        EXPECT_EQ(usuario(c.nome), "4|<null>|001|" + QDate::currentDate().toString("yyyy-MM-dd") + "|<null>");
        EXPECT_EQ(direitos(c.nome), c.direitos);
        // Never the password itself: its hash, of the upper case the edits type.
        const QString guardada = senha(c.nome);
        EXPECT_FALSE(guardada.contains("Segredo1", Qt::CaseInsensitive));
        EXPECT_TRUE(senhas::ehHash(guardada));
        EXPECT_TRUE(senhas::confere(guardada, "SEGREDO1"));
    }
}

TEST_F(GravacaoUsuarioTest, AnAlterationWritesThePasswordOnlyWhenTypedAndTheRightsOnlyWhenTheirs)
{
    nega("JOAO", {{2, 2, -1}});
    UsuarioGravado u = dados("JOAO", "", "", "2", {{9, 0, -1}});
    u.gravaDireitos = false;   // a tree loaded for another user
    EXPECT_EQ(grava([&](Transaction& t) { AlteraUsuario(t, "MASTER", u); }), "");
    EXPECT_EQ(usuario("JOAO"), "2|<null>|<null>|2020-05-06|2024-01-02 10:00:00.000");
    EXPECT_EQ(senha("JOAO"), "J");
    EXPECT_EQ(direitos("JOAO"), "2,2,-1");

    u.senha = "nova";
    u.gravaDireitos = true;
    EXPECT_EQ(grava([&](Transaction& t) { AlteraUsuario(t, "MASTER", u); }), "");
    EXPECT_TRUE(senhas::confere(senha("JOAO"), "NOVA"));
    EXPECT_FALSE(senha("JOAO").contains("NOVA", Qt::CaseInsensitive));
    EXPECT_EQ(direitos("JOAO"), "9,0,-1");
    // The last access is the login's.
    EXPECT_EQ(usuario("JOAO"), "2|<null>|<null>|2020-05-06|2024-01-02 10:00:00.000");
}

TEST_F(GravacaoUsuarioTest, AFailedWriteLeavesNothingOfIt)
{
    nega("PEDRO", {{6, -1, -1}});
    nega("JOAO", {{2, 2, -1}});
    // The row refused by the database after the rights were written.
    EXPECT_EQ(grava([&](Transaction& t) { IncluiUsuario(t, "MASTER", dados("PEDRO", "P", "00001", "2", {{9, 0, -1}})); }),
              "erro do banco");
    EXPECT_EQ(usuario("PEDRO"), "");
    EXPECT_EQ(direitos("PEDRO"), "6,-1,-1");

    // A user deleted at another workstation is not altered into nothing (nor told as saved).
    tdb.exec("delete from USUARIO where USUARIO = 'JOAO'");
    EXPECT_EQ(grava([&](Transaction& t) { AlteraUsuario(t, "MASTER", dados("JOAO", "N", "", "2", {{9, 0, -1}})); }),
              RegistroLido::MensagemExcluido());
    EXPECT_EQ(direitos("JOAO"), "2,2,-1");

    // A name taken, told again inside the write whatever the form checked before.
    EXPECT_EQ(grava([&](Transaction& t) { IncluiUsuario(t, "MASTER", dados("maria", "M", "", "2", {{9, 0, -1}})); }),
              "Usuário já cadastrado.");
    EXPECT_EQ(direitos("maria"), "");
}

TEST_F(GravacaoUsuarioTest, EveryWriteHoldsTheRightToManageUsers)
{
    struct Caso {
        const char* logado;
        Linhas negados;
        bool liberado;
    };
    const Caso casos[] = {
        {"MASTER", {{2, -1, -1}, {2, 15, -1}}, true},   // MASTER holds every right, whatever its rows
        {"JOAO", {}, true},
        {"JOAO", {{2, 14, -1}, {7, -1, -1}}, true},
        {"JOAO", {{2, 15, -1}}, false},
        {"JOAO", {{2, -1, -1}}, false},
    };
    const std::pair<const char*, std::function<void(Transaction&, const QString&)>> escritas[] = {
        {"inclusion", [](Transaction& t, const QString& l) { IncluiUsuario(t, l, dados("PEDRO", "P", "", "2")); }},
        {"alteration", [](Transaction& t, const QString& l) { AlteraUsuario(t, l, dados("MARIA", "", "001", "4", {{9, 0, -1}})); }},
        {"deletion", [](Transaction& t, const QString& l) { ExcluiUsuario(t, l, "MARIA"); }},
    };
    for (const Caso& c : casos) {
        tdb.exec("delete from ACESSO");
        nega(c.logado, c.negados);
        for (const auto& [nome, escrita] : escritas) {
            SCOPED_TRACE(std::string(c.logado) + " " + nome + " " + std::to_string(c.negados.size()));
            const QString antes = usuario("MARIA") + usuario("PEDRO") + direitos("MARIA");
            const QString recusa = grava([&](Transaction& t) { escrita(t, c.logado); });
            EXPECT_EQ(recusa, c.liberado ? QString() : MensagemSemDireitoUsuarios());
            if (!c.liberado) {
                EXPECT_EQ(usuario("MARIA") + usuario("PEDRO") + direitos("MARIA"), antes);
            }
        }
        // Back as it was for the next case.
        tdb.exec("delete from USUARIO where USUARIO = 'PEDRO'");
        tdb.exec("update or insert into USUARIO (USUARIO, SENHA, DTCADASTRO, GERENTE) values ('MARIA', 'X', '2021-07-08', '2')"
                 " matching (USUARIO)");
    }
    EXPECT_EQ(grava([&](Transaction& t) { ExcluiUsuario(t, "MASTER", "master"); }), "O usuário MASTER não pode ser excluído.");
    EXPECT_NE(usuario("MASTER"), "");
}

TEST_F(GravacaoUsuarioTest, TheRightTakenAwayAtAnotherWorkstationIsHeldAgainstTheWrite)
{
    auto outra = tdb.connectAgain();
    outra->open();
    const UsuarioGravado tiraDireito = dados("JOAO", "", "001", "4", {{2, 15, -1}});

    // Taken away and committed while this workstation's form was open: its save is refused.
    EXPECT_EQ(grava(*outra, [&](Transaction& t) { AlteraUsuario(t, "MASTER", tiraDireito); }), "");
    EXPECT_EQ(grava([&](Transaction& t) { AlteraUsuario(t, "JOAO", dados("MARIA", "", "001", "5")); }), MensagemSemDireitoUsuarios());
    EXPECT_EQ(usuario("MARIA"), "2|<null>|<null>|2021-07-08|<null>");
    tdb.exec("delete from ACESSO");

    // Being taken away (not committed yet): this save fails at once and writes nothing.
    {
        Transaction deLa(*outra);
        deLa.start();
        AlteraUsuario(deLa, "MASTER", tiraDireito);
        EXPECT_EQ(grava([&](Transaction& t) { ExcluiUsuario(t, "JOAO", "MARIA"); }), "erro do banco");
        deLa.commit();
    }
    EXPECT_NE(usuario("MARIA"), "");
    tdb.exec("delete from ACESSO");

    // Checked here, not committed yet: the other workstation cannot take it away in between.
    Transaction t(tdb.db());
    t.start();
    ExcluiUsuario(t, "JOAO", "MARIA");
    EXPECT_EQ(grava(*outra, [&](Transaction& deLa) { AlteraUsuario(deLa, "MASTER", tiraDireito); }), "erro do banco");
    t.commit();
    EXPECT_EQ(usuario("MARIA"), "");
    EXPECT_EQ(direitos("JOAO"), "");
}

TEST_F(GravacaoUsuarioTest, TheRefusalsOfOnesOwnChangesAreReadAgainInTheWrite)
{
    struct Caso {
        const char* descricao;
        const char* outra;     // what another workstation committed after the form read the user
        const char* alvo;
        const char* gerente;
        Linhas direitos;
        bool gravaDireitos;
        const char* recusa;
    };
    const Caso casos[] = {
        {"MASTER by another", "", "MASTER", "5", {}, false, "Somente o próprio usuário MASTER pode alterar o usuário MASTER."},
        {"keeping a level lowered meanwhile", "update USUARIO set GERENTE = '2' where USUARIO = 'JOAO'", "JOAO", "4", {}, false,
         "Você não pode aumentar o nível da sua própria função."},
        {"one's own rights", "", "JOAO", "2", {{9, 0, -1}}, true, "Você não pode alterar os seus próprios direitos."},
        {"one's own rights as they are", "insert into ACESSO values ('JOAO', 9, 0, -1)", "JOAO", "2", {{9, 0, -1}}, true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        if (*c.outra)
            tdb.exec(QString::fromLatin1(c.outra));
        UsuarioGravado u = dados(c.alvo, "", "001", c.gerente, c.direitos);
        u.gravaDireitos = c.gravaDireitos;
        const QString antes = usuario(c.alvo) + direitos(c.alvo);
        EXPECT_EQ(RecusaDoUsuarioGravado(tdb.db().defaultTransaction(), "JOAO", c.alvo, c.gerente,
                                         c.gravaDireitos ? &c.direitos : nullptr),
                  QString::fromUtf8(c.recusa));
        EXPECT_EQ(grava([&](Transaction& t) { AlteraUsuario(t, "JOAO", u); }), QString::fromUtf8(c.recusa));
        if (*c.recusa) {
            EXPECT_EQ(usuario(c.alvo) + direitos(c.alvo), antes);
        }
    }
}

TEST_F(GravacaoUsuarioTest, AUserChangedElsewhereSinceItWasReadIsNotSavedOver)
{
    RegistroLido lido;
    {
        Transaction leitura(tdb.db());
        leitura.start();
        lido.Le(leitura, "USUARIO", {{"USUARIO", "MARIA"}});
        leitura.commit();
    }
    tdb.exec("update USUARIO set GERENTE = '5' where USUARIO = 'MARIA'");
    UsuarioGravado u = dados("MARIA", "", "001", "2", {{9, 0, -1}});
    u.lido = &lido;
    EXPECT_EQ(grava([&](Transaction& t) { AlteraUsuario(t, "MASTER", u); }), RegistroLido::MensagemAlterado());
    EXPECT_EQ(usuario("MARIA"), "5|<null>|<null>|2021-07-08|<null>");
    EXPECT_EQ(direitos("MARIA"), "");
}

}  // namespace
