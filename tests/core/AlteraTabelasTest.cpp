// The schema upgrade on real databases: the oldest one it takes, which must come out as the schema
// makes a new one (every column and index, types included, so that nothing of db/schema ships
// without its step), one made by the creation tool, and the order items' colour from every point
// an earlier run may have left it.
#include "core/Unt_alteraTabelas.h"
#include "db/Query.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <gtest/gtest.h>

#include <QFile>

#include <map>
#include <set>
#include <stdexcept>

namespace {

using Catalogo = std::set<QString>;
// Lists of texts as the failures print them readably.
using Linhas = std::vector<std::string>;

// Tables, columns with type, nullability, default and computation, indexes and keys; neither
// column positions nor generated constraint names, which no statement of the system relies on.
Catalogo catalogo(Database& db)
{
    Catalogo c;
    Query q(db);
    q.setSql("select trim(RF.RDB$RELATION_NAME), trim(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, coalesce(F.RDB$FIELD_SUB_TYPE, 0),"
             " coalesce(F.RDB$FIELD_PRECISION, 0), coalesce(F.RDB$FIELD_SCALE, 0), coalesce(F.RDB$CHARACTER_LENGTH, 0),"
             " coalesce(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), F.RDB$COMPUTED_SOURCE, RF.RDB$DEFAULT_SOURCE"
             " from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
             " join RDB$RELATIONS R on R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME where coalesce(R.RDB$SYSTEM_FLAG, 0) = 0");
    for (q.open(); !q.eof(); q.next()) {
        QStringList l{"C"};
        for (int i = 0; i < 10; ++i)
            l << q.field(i).asString();
        c.insert(l.join('\t'));
    }
    q.setSql("select trim(I.RDB$INDEX_NAME), trim(I.RDB$RELATION_NAME), coalesce(I.RDB$UNIQUE_FLAG, 0),"
             " coalesce(I.RDB$INDEX_TYPE, 0), trim(S.RDB$FIELD_NAME), trim(RC.RDB$CONSTRAINT_TYPE), trim(RC.RDB$CONSTRAINT_NAME)"
             " from RDB$INDICES I join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
             " left join RDB$RELATION_CONSTRAINTS RC on RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
             " where coalesce(I.RDB$SYSTEM_FLAG, 0) = 0 order by 1, S.RDB$FIELD_POSITION");
    std::map<QString, QStringList> indices;
    for (q.open(); !q.eof(); q.next()) {
        const QString tipo = q.field(5).asString();
        const QString chave = tipo.isEmpty()
            ? QStringList{"I", q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString()}.join('\t')
            : QStringList{"K", tipo, q.field(6).asString(), q.field(1).asString()}.join('\t');
        indices[chave + '\t' + q.field(0).asString()] << q.field(4).asString();
    }
    for (const auto& [chave, colunas] : indices)
        c.insert(chave.section('\t', 0, -2) + '\t' + colunas.join(','));
    return c;
}

// Lines of one catalogue that the other lacks, for a readable failure.
Linhas diferencas(const Catalogo& a, const Catalogo& b)
{
    Linhas d;
    for (const QString& l : a)
        if (!b.count(l))
            d.push_back("- " + l.toStdString());
    for (const QString& l : b)
        if (!a.count(l))
            d.push_back("+ " + l.toStdString());
    return d;
}

Linhas valores(Database& db, const QString& sql)
{
    Linhas v;
    Query q(db);
    q.setSql(sql);
    for (q.open(); !q.eof(); q.next())
        v.push_back(q.field(0).isNull() ? "<nulo>" : q.field(0).asString().toStdString());
    return v;
}

void executa(TestDatabase& tdb, const QString& script)
{
    tdb.exec(script);
}

// The SQL type of a catalogue's column line: RDB$FIELD_TYPE with its sub-type, precision, scale
// (negative, as stored) and length in characters.
QString tipoDaColuna(const QStringList& c)
{
    const int tipo = c[3].toInt(), subtipo = c[4].toInt(), precisao = c[5].toInt(), escala = -c[6].toInt();
    const int tamanho = c[7].toInt();
    auto exato = [&](const char* inteiro) {
        if (subtipo == 0 && escala == 0)
            return QString::fromLatin1(inteiro);
        return QStringLiteral("%1(%2,%3)").arg(subtipo == 2 ? "DECIMAL" : "NUMERIC").arg(precisao).arg(escala);
    };
    switch (tipo) {
    case 7: return exato("SMALLINT");
    case 8: return exato("INTEGER");
    case 16: return exato("BIGINT");
    case 10: return QStringLiteral("FLOAT");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    case 14: return QStringLiteral("CHAR(%1)").arg(tamanho);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(tamanho);
    case 261: return QStringLiteral("BLOB SUB_TYPE %1").arg(subtipo);
    }
    throw std::runtime_error("tipo de coluna desconhecido no catálogo: " + c.join(' ').toStdString());
}

// The statements that make a database of a catalogue (as catalogo() gives it): its tables with their
// columns, then their keys and indexes.
QString esquemaDoCatalogo(const QStringList& linhas)
{
    std::map<QString, QStringList> colunas, calculadas;
    QStringList chaves, indices;
    for (const QString& linha : linhas) {
        const QStringList c = linha.split('\t');
        if (c[0] == "C" && c.size() == 11) {
            QString d = c[2] + ' ';
            if (!c[9].isEmpty()) {
                calculadas[c[1]] << d + "computed by " + c[9];
                continue;
            }
            d += tipoDaColuna(c);
            if (!c[10].isEmpty())
                d += ' ' + c[10];
            if (c[8] == "1")
                d += " not null";
            colunas[c[1]] << d;
        } else if (c[0] == "K" && c.size() == 5) {
            chaves << QStringLiteral("alter table %1 add constraint %2 %3 (%4)").arg(c[3], c[2], c[1].toLower(), c[4]);
        } else if (c[0] == "I" && c.size() == 6) {
            indices << QStringLiteral("create %1%2index %3 on %4 (%5)")
                           .arg(c[3] == "1" ? "unique " : "", c[4] == "1" ? "descending " : "", c[1], c[2], c[5]);
        } else {
            throw std::runtime_error("linha do catálogo ilegível: " + linha.toStdString());
        }
    }
    QStringList script;
    for (const auto& [tabela, definicoes] : colunas)
        script << QStringLiteral("create table %1 (%2)").arg(tabela, (definicoes + calculadas[tabela]).join(", "));
    return (script + chaves + indices).join(";\n") + ';';
}

// The oldest database the upgrade takes, as its catalogue (tests/core/dados/catalogo-antigo.tsv, never
// changed with the schema), with data in the columns its steps touch: whatever db/schema holds that
// this lacks is what the upgrade must add, and a column or index of db/schema without its step makes
// the upgraded database differ from a new one.
QStringList catalogoAntigo()
{
    QFile f(QStringLiteral(TOLVAR_SOURCE_DIR "/tests/core/dados/catalogo-antigo.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("tests/core/dados/catalogo-antigo.tsv não foi lido");
    QStringList linhas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n'))
        if (!l.isEmpty() && !l.startsWith('#'))
            linhas << l;
    return linhas;
}

void envelhece(TestDatabase& tdb)
{
    executa(tdb, esquemaDoCatalogo(catalogoAntigo()));
    executa(tdb,
        "insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, CD_TRANSPORTADOR) values ('001', 5, 1, '8');"
        "insert into CIDADE (CODCID, CIDADE, CODNFE, ESTADO)"
        " values (1, 'SAO JOSE DO VALE DO RIO PRETO', 3305109, 'RJ');"
        "insert into REFMRC (CDGRP, CDMRCFRN, DESCRMERC, PRVENDA1) values ('G1', 'AB-10', 'PARAFUSO', 1.5);"
        "insert into MOVCCORRENTE (CODMOV, CDCC, NDOCUM) values (1, 1, 'NF Nº 12345678');"
        "insert into PRODUTOSCLIENTE (CDCLIE, CDMRC) values (7, '1234567890123');"
        "insert into TEMPMONTAGEM (USUARIO, CDMRC, OP) values ('ANA', '1234567890123', 4);"
        "insert into IMPOSTOMERC (CDMRC, IPI, NCM) values ('P1', 12, '61091000');"
        "insert into IMPOSTOMERC (CDMRC, NCM) values ('P2', '61091000');"
        // A store transfer, a packaging transfer and a manual movement of the same number and product.
        "insert into BOLTRN (NDOCUM, LOJAORIG, LOJADEST) values (1, '001', '002');"
        "insert into BOLTRN_ITENS (NDOCUM, CDMRC, COR, QUANTIDADE) values ('1', 'P1', 'CX', 2);"
        "insert into CABTRANSFEMB (NBOLETO, CDLOJA, DTVND) values (1, '001', '2026-01-05');"
        "insert into CABTRANSFITENSEMB (NBOLETO, CDMRC, COR, QUANTIDADE, CDMOVIM)"
        " values (1, 'P1', 'CX', 1, '54');"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, LOJADES, NDCASS, CDMOVIM, QUANTIDADE)"
        " values (1, 'P1', 'CX', '001', '002', '1', '54', 2);"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, LOJADES, NDCASS, CDMOVIM, QUANTIDADE)"
        " values (2, 'P1', 'CX', '002', '001', '1', '04', 2);"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, NDCASS, CDMOVIM, QUANTIDADE)"
        " values (3, 'P1', 'CX', '001', '1', '54', 1);"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, NDCASS, CDMOVIM, QUANTIDADE)"
        " values (4, 'P1', 'CX', '001', '1', '54', 3);"
        // A sale's "51" row, and one whose number no sale of the store has.
        "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, COR, QUANTIDADE)"
        " values ('001', 5, 1, 'P1', 'CX', 2);"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, NDCASS, CDMOVIM, QUANTIDADE)"
        " values (5, 'P1', 'CX', '001', '5', '51', 2);"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, NDCASS, CDMOVIM, QUANTIDADE)"
        " values (6, 'P1', 'CX', '002', '5', '51', 1);"
        // An other movement's exit, and a manual movement of the same number on another day.
        "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDMOVIM, DTVND, APAGACORT)"
        " values ('001', 7, 'C', '55', '2026-01-06', '0');"
        "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE)"
        " values ('001', 7, 1, 'C', 'P1', 'AZ', 2);"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, NDCASS, CDMOVIM, QUANTIDADE, DTMVMRC)"
        " values (7, 'P1', 'AZ', '001', '7', '55', 2, '2026-01-06');"
        "insert into LANCAMOVIM (IDLANCAMOVIM, CDMRC, COR, LOJAORG, NDCASS, CDMOVIM, QUANTIDADE, DTMVMRC)"
        " values (8, 'P1', 'AZ', '001', '7', '55', 1, '2026-01-09');"
        "insert into MERCCOMPRAS (CDFRN, NDOCUM, ITEM, DESCONTORATEIO) values (1, '9', 1, 0.0033);"
        // Order items in several colours, one without any.
        "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA) values (1, 'P1', 'AZ', 2);"
        "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA) values (1, 'P1', 'VD', 3);"
        "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA) values (2, 'P2', 'PRT', 1);"
        "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, QTPEDIDA) values (3, 'P3', 4);"
        "insert into CABPEDVENDAS (NPEDIDO, PEDIDOCLIENTE) values (1, 'OC-2024/77');"
        "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDTRANSPORTADOR) values ('001', 5, 'V', 'T01');"
        "insert into DEVMERC (NBOLETO, CDMRC, QUANTIDADE) values (9, 'P1', 1);"
        "insert into DEVMERCVENDAS (NBOLETO, CDMRC, ITEM, PRUNIT, QUANTIDADE) values (9, 'P1', 1, 10, 1);"
        // A return of one note of sale 6, whose rows did not name their sale.
        "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE) values ('001', 6, 'V', 7);"
        "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, TBOLETO, CDMRC, COR, QUANTIDADE) values ('001', 6, 1, 'V', 'P2', '', 3);"
        "insert into CABDEVVENDAS (CDLOJA, NBOLETO, NF, CDCLIE, DTDEVOL) values ('001', 10, '6', 7, '2026-01-07');"
        "insert into DEVMERCVENDAS (NBOLETO, CDMRC, ITEM, PRUNIT, QUANTIDADE, CDLOJA) values (10, 'P2', 1, 10, 1, '001');"
        "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, PEDCLIE, DISPONIVEL)"
        " values ('P1', 'AZ', '001', 10, 4, 99);"
        "insert into PARAMETROS (CDLOJA, EXECUTAALTERADADOS) values ('001', 'N');"
        "insert into PARAMETROS (CDLOJA, EXECUTAALTERADADOS) values ('002', 'S');");
}

// The run as the login makes it, with the user's answers scripted.
Linhas alteraTabelas(Database& db)
{
    UiScript script;
    Query aux(db);
    AlteraTabelas(aux);
    db.defaultTransaction().commit();
    Linhas textos;
    for (const QString& t : script.texts())
        textos.push_back(t.toStdString());
    return textos;
}

Linhas pedidos(Database& db)
{
    return valores(db, "select EXECUTAALTERADADOS from PARAMETROS order by CDLOJA");
}

class AlteraTabelasTest : public ::testing::Test {
protected:
    TestDatabase antigo{false};
};

TEST_F(AlteraTabelasTest, OldDatabaseGetsTheCurrentSchemaWithItsDataAndASecondRunChangesNothing)
{
    envelhece(antigo);
    Database& db = antigo.db();
    const QStringList guardado = catalogoAntigo();
    EXPECT_EQ(diferencas(Catalogo(guardado.cbegin(), guardado.cend()), catalogo(db)), Linhas()) << "the oldest database as made";
    EXPECT_EQ(alteraTabelas(db), Linhas());

    TestDatabase criado;
    EXPECT_EQ(diferencas(catalogo(criado.db()), catalogo(db)), Linhas());
    EXPECT_EQ(pedidos(db), Linhas({"N", "N"}));

    EXPECT_EQ(valores(db, "select NPEDIDO || '/' || CDMRC || '/' || COR from MERCPEDVENDAS order by NPEDIDO, COR"),
              Linhas({"1/P1/AZ", "1/P1/VD", "2/P2/PRT", "3/P3/"}));
    EXPECT_EQ(valores(db, "select PEDIDOCLIENTE from CABPEDVENDAS"), Linhas({"OC-2024/77"}));
    // A settlement's document now holds a whole ten-character title number after "NF Nº ".
    executa(antigo, "insert into MOVCCORRENTE (CODMOV, CDCC, NDOCUM) values (2, 1, 'NF Nº 1234567890');");
    EXPECT_EQ(valores(db, "select NDOCUM from MOVCCORRENTE order by CODMOV"), Linhas({"NF Nº 12345678", "NF Nº 1234567890"}));
    // A client's product link holds a whole product code.
    executa(antigo, "insert into PRODUTOSCLIENTE (CDCLIE, CDMRC) values (7, '12345678901234');");
    EXPECT_EQ(valores(db, "select CDMRC from PRODUTOSCLIENTE order by CDMRC"), Linhas({"1234567890123", "12345678901234"}));
    // The assembly planning holds whole product codes for users of any allowed name.
    executa(antigo, "insert into TEMPMONTAGEM (USUARIO, CDMRC) values ('FERNANDA.LIMA', '12345678901234');");
    EXPECT_EQ(valores(db, "select USUARIO || '/' || CDMRC from TEMPMONTAGEM order by USUARIO"),
              Linhas({"ANA/1234567890123", "FERNANDA.LIMA/12345678901234"}));
    EXPECT_EQ(valores(db, "select CDTRANSPORTADOR from CABVENDAS where TBOLETO = 'V' and NBOLETO = 5"), Linhas({"T01"}));
    // The apportioned discount keeps its value, now without a fixed number of decimals.
    EXPECT_EQ(valores(db, "select DESCONTORATEIO from MERCCOMPRAS"), Linhas({"0.0033"}));
    // The numbers the stored notes hold are registered as used.
    EXPECT_EQ(valores(db, "select CDLOJA || '/' || NF from NUMEROSNOTAFISCAL"), Linhas({"001/1"}));
    // A paper note's carrier holds a whole carrier code.
    executa(antigo, "insert into CABNOTAFISCALOUT (CDLOJA, NBOLETO, NF, CD_TRANSPORTADOR) values ('001', 0, 2, '123456789');");
    EXPECT_EQ(valores(db, "select CD_TRANSPORTADOR from CABNOTAFISCAL union all select CD_TRANSPORTADOR from CABNOTAFISCALOUT"),
              Linhas({"8", "123456789"}));
    // The transfers', the sale's and the other movement's ledger rows know their documents; the
    // manual movements of the same numbers and a "51" row of a store without that sale none.
    EXPECT_EQ(valores(db, "select CHAVEDOC from LANCAMOVIM order by IDLANCAMOVIM"),
              Linhas({"TRANSF/001/1", "TRANSF/001/1", "TRANSFEMB/001/1", "<nulo>", "VENDA/001/5", "<nulo>",
                      "OUTRAMOV/001/7", "<nulo>"}));
    EXPECT_EQ(valores(db, "select NBOLETO || '/' || COR || '/' || cast(QUANTIDADE as integer) from DEVMERC"), Linhas({"9//1"}));
    EXPECT_EQ(valores(db, "select NBOLETO || '/' || COR || '/' || ITEM from DEVMERCVENDAS where NBOLETO = 9"), Linhas({"9//1"}));
    // Each returned row names its sale: the one-note return's its N.F.'s, a row of no sale none.
    EXPECT_EQ(valores(db, "select NBOLETO || '/' || NBOLETOVENDA from DEVMERCVENDAS order by NBOLETO"), Linhas({"9/0", "10/6"}));
    EXPECT_EQ(valores(db, "select cast(DISPONIVEL as integer) from MERLOJ"), Linhas({"6"}));
    // The price list's rows stay; a whole product description now fits.
    executa(antigo, "insert into REFMRC (CDMRCFRN, DESCRMERC, USUARIO) values ('AB-11', '" + QString(70, 'D') + "', 'ANA');");
    EXPECT_EQ(valores(db, "select CDMRCFRN || '/' || char_length(DESCRMERC) || '/' || coalesce(USUARIO, '-') from REFMRC order by 1"),
              Linhas({"AB-10/8/-", "AB-11/70/ANA"}));
    // The cities keep their rows; a whole official name now fits.
    executa(antigo, "insert into CIDADE (CODCID, CIDADE, CODNFE, ESTADO) values (2, 'VILA BELA DA SANTISSIMA TRINDADE', 5105507, 'MT');");
    EXPECT_EQ(valores(db, "select CODCID || '/' || CIDADE || '/' || CODNFE from CIDADE order by CODCID"),
              Linhas({"1/SAO JOSE DO VALE DO RIO PRETO/3305109", "2/VILA BELA DA SANTISSIMA TRINDADE/5105507"}));
    // The whole IPI rates are kept, now with room for decimals.
    EXPECT_EQ(valores(db, "select CDMRC || '/' || coalesce(IPI, -1) || '/' || NCM from IMPOSTOMERC order by CDMRC"),
              Linhas({"P1/12.00/61091000", "P2/-1.00/61091000"}));
    executa(antigo, "update IMPOSTOMERC set IPI = 7.5 where CDMRC = 'P2';");
    EXPECT_EQ(valores(db, "select IPI from IMPOSTOMERC where CDMRC = 'P2'"), Linhas({"7.50"}));
    // The return items now take one product in two colours.
    executa(antigo, "insert into DEVMERC (NBOLETO, CDMRC, COR, QUANTIDADE) values (9, 'P1', 'AZ', 2);");

    const Catalogo depois = catalogo(db);
    executa(antigo, "update PARAMETROS set EXECUTAALTERADADOS = 'S' where CDLOJA = '001'");
    EXPECT_EQ(alteraTabelas(db), Linhas());
    EXPECT_EQ(diferencas(depois, catalogo(db)), Linhas());
    EXPECT_EQ(pedidos(db), Linhas({"N", "N"}));
}

TEST_F(AlteraTabelasTest, NothingRunsWithoutARequestAndACreatedDatabasePassesUnchanged)
{
    envelhece(antigo);
    executa(antigo, "update PARAMETROS set EXECUTAALTERADADOS = 'N' where CDLOJA = '001';"
                    "update PARAMETROS set EXECUTAALTERADADOS = null where CDLOJA = '002';"
                    "insert into PARAMETROS (CDLOJA, EXECUTAALTERADADOS) values ('003', 's');");
    const Catalogo velho = catalogo(antigo.db());
    EXPECT_EQ(alteraTabelas(antigo.db()), Linhas());
    EXPECT_EQ(diferencas(velho, catalogo(antigo.db())), Linhas());
    EXPECT_EQ(pedidos(antigo.db()), Linhas({"N", "<nulo>", "s"}));

    TestDatabase criado;
    executa(criado, "insert into PARAMETROS (CDLOJA, EXECUTAALTERADADOS) values ('001', 'S');");
    const Catalogo novo = catalogo(criado.db());
    EXPECT_EQ(alteraTabelas(criado.db()), Linhas());
    EXPECT_EQ(diferencas(novo, catalogo(criado.db())), Linhas());
    EXPECT_EQ(pedidos(criado.db()), Linhas({"N"}));
}

TEST_F(AlteraTabelasTest, FailingStepIsReportedAndTheRequestStays)
{
    envelhece(antigo);
    // Two return items that the new key on order, product and colour cannot tell apart.
    executa(antigo, "alter table DEVMERC drop constraint PK_DEVMERC;"
                    "insert into DEVMERC (NBOLETO, CDMRC, QUANTIDADE) values (9, 'P1', 5);");
    const Linhas mensagens = alteraTabelas(antigo.db());
    ASSERT_EQ(mensagens.size(), 1u);
    const QString mensagem = QString::fromStdString(mensagens[0]);
    EXPECT_TRUE(mensagem.startsWith("A atualização das tabelas do banco de dados não foi concluída.\r\r"
                                        "Passo 24 (cor dos itens das devoluções de compra (DEVMERC)): "));
    EXPECT_TRUE(mensagem.contains("PRIMARY or UNIQUE KEY")) << mensagens[0];
    EXPECT_TRUE(mensagem.endsWith("\r\rA atualização será feita de novo no próximo acesso ao sistema."));
    EXPECT_EQ(mensagem.count("Passo "), 1);
    EXPECT_EQ(pedidos(antigo.db()), Linhas({"N", "S"}));

    // The other steps are done, the failed one kept its rows and the colour column it reached.
    TestDatabase criado;
    EXPECT_EQ(diferencas(catalogo(criado.db()), catalogo(antigo.db())), Linhas({"- K\tPRIMARY KEY\tPK_DEVMERC\tDEVMERC\tNBOLETO,CDMRC,COR"}));
    EXPECT_EQ(valores(antigo.db(), "select cast(QUANTIDADE as integer) || COR from DEVMERC order by QUANTIDADE"), Linhas({"1", "5"}));

    // Once the rows are set right, the next login finishes.
    executa(antigo, "update DEVMERC set COR = 'AZ' where QUANTIDADE = 5;");
    EXPECT_EQ(alteraTabelas(antigo.db()), Linhas());
    EXPECT_EQ(diferencas(catalogo(criado.db()), catalogo(antigo.db())), Linhas());
    EXPECT_EQ(pedidos(antigo.db()), Linhas({"N", "N"}));
}

// Receivables of an earlier version carry no origin: ordinary sale 41 and agency sale 41 of store
// 001 agree on the note, the client who buys and owes, the representative and the instalment; the
// upgrade marks each by the history its posting wrote, and leaves a title typed by hand and one
// of another store's number unmarked.
TEST_F(AlteraTabelasTest, TheOldReceivablesOfTheSalesAndTheAgencySalesGetTheirOrigin)
{
    envelhece(antigo);
    const QString titulo = QStringLiteral(
        "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, CDCLIE, CDCOM, NTITULO, VLTIT, HISTCR) "
        "values (%1, '%2', %3, 1, 4, 'R1', '77', %4, %5);");
    executa(antigo,
            QStringLiteral("insert into CABVENDAST (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CDCLIE1, CDCOM, NF, DTVND)"
                           " values ('001', 41, 'T', 4, 4, 'R1', 77, '2026-12-10');"
                           "insert into PARCVENDAST (CDLOJA, NBOLETO, NPARCELA, VALOR, DTITULO, DTVENC)"
                           " values ('001', 41, 1, 25, '2026-12-10', '2026-12-10');"
                           "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE) values ('001', 41, 'V', 4);")
                + titulo.arg(101).arg("001").arg(41).arg(25).arg("'JOSE'")
                + titulo.arg(102).arg("001").arg(41).arg(120).arg("'VENDA DE PRODUTO FRETE DE 0,00'")
                + titulo.arg(103).arg("001").arg(41).arg(7).arg("null")
                + titulo.arg(104).arg("001").arg("null").arg(9).arg("'ALUGUEL'")
                + titulo.arg(105).arg("002").arg(41).arg(11).arg("'VENDA DE PRODUTO'"));
    EXPECT_EQ(alteraTabelas(antigo.db()), Linhas());
    const Linhas marcados{"101 T", "102 V", "103 T", "104 -", "105 -"};
    EXPECT_EQ(valores(antigo.db(), "select SEQUENCIA || ' ' || coalesce(ORIGEM, '-') from CONTASARECEBER order by SEQUENCIA"),
              marcados);
    // A second run changes nothing.
    executa(antigo, "update PARAMETROS set EXECUTAALTERADADOS = 'S' where CDLOJA = '001'");
    EXPECT_EQ(alteraTabelas(antigo.db()), Linhas());
    EXPECT_EQ(valores(antigo.db(), "select SEQUENCIA || ' ' || coalesce(ORIGEM, '-') from CONTASARECEBER order by SEQUENCIA"),
              marcados);
}

// What the catalogue holds of the order items' colour: the column, the work column, the keys
// and the index on order, product and colour.
Linhas corDosItens(Database& db)
{
    Linhas l;
    for (const QString& linha : catalogo(db))
        if (linha.contains("\tMERCPEDVENDAS\t") &&
            (linha.startsWith("K\t") || linha.contains("\tMERCPEDVENDAS\tCOR\t") ||
             linha.contains("\tMERCPEDVENDAS\tCORNOVA\t") || linha.startsWith("I\tIX_MERCPEDVENDAS\t")))
            l.push_back(linha.toStdString());
    return l;
}

// Wherever the colour of the order items stands, no item loses it.
TEST(AlteraTabelasCorTest, OrderItemsKeepTheirColourFromEveryStartingPoint)
{
    struct Caso {
        const char* nome;
        const char* forma;      // MERCPEDVENDAS as it was found, with its rows
        Linhas cores;           // COR afterwards, by order number
    };
    const char* semCor = "drop index IX_MERCPEDVENDAS; alter table MERCPEDVENDAS drop COR;";
    const Caso casos[] = {
        {"short text colour under the old key",
         "alter table MERCPEDVENDAS add COR char(3);"
         "alter table MERCPEDVENDAS alter NPEDIDO set not null, alter CDMRC set not null;"
         "alter table MERCPEDVENDAS add constraint PK_MERCPEDVENDAS primary key (NPEDIDO, CDMRC);"
         "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA) values (1, 'P1', 'AZ', 1);"
         "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, QTPEDIDA) values (2, 'P1', 1);",
         {"AZ ", ""}},
        {"numbered colours",
         "alter table MERCPEDVENDAS add COR integer;"
         "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA) values (1, 'P1', 7, 1);"
         "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, QTPEDIDA) values (2, 'P1', 1234567890, 1);",
         {"7", "1234567890"}},
        {"an earlier run stopped after dropping the colour",
         "alter table MERCPEDVENDAS add CORNOVA varchar(10);"
         "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, CORNOVA, QTPEDIDA) values (1, 'P1', 'AZUL', 1);"
         "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, CORNOVA, QTPEDIDA) values (2, 'P1', 'VERDE', 1);",
         {"AZUL", "VERDE"}},
        {"an earlier run stopped before copying the colours back",
         "alter table MERCPEDVENDAS add CORNOVA varchar(10);"
         "alter table MERCPEDVENDAS add COR varchar(10);"
         "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, CORNOVA, QTPEDIDA) values (1, 'P1', 'AZUL', 1);"
         "insert into MERCPEDVENDAS (NPEDIDO, CDMRC, COR, CORNOVA, QTPEDIDA) values (2, 'P1', 'ROSA', 'VERDE', 1);",
         {"AZUL", "ROSA"}},
    };
    TestDatabase criado;
    const Linhas esperado = corDosItens(criado.db());
    ASSERT_EQ(esperado.size(), 2u);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase tdb;
        executa(tdb, QString(semCor) + c.forma + "insert into PARAMETROS (CDLOJA, EXECUTAALTERADADOS) values ('001', 'S');");
        EXPECT_EQ(alteraTabelas(tdb.db()), Linhas());
        EXPECT_EQ(valores(tdb.db(), "select COR from MERCPEDVENDAS order by NPEDIDO"), c.cores);
        EXPECT_EQ(corDosItens(tdb.db()), esperado);
        EXPECT_EQ(pedidos(tdb.db()), Linhas({"N"}));
    }
}

} // namespace
