#include "core/Unt_alteraTabelas.h"

#include "core/DTMQUIROVAL.h"
#include "core/OrigemTitulos.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QStringList>

#include <functional>
#include <iterator>
#include <set>

namespace {

// A change of schema the catalogue does not allow without losing data or guessing.
struct Impedimento {
    QString texto;
};

// What the catalogue says of one column.
struct Coluna {
    bool existe = false;
    int tipo = 0;            // RDB$FIELD_TYPE
    int tamanho = 0;         // characters, for text
    int escala = 0;          // RDB$FIELD_SCALE: minus the decimals of an exact number
    bool naoNulo = false;
    bool calculada = false;
    QString expressao;       // of a computed column
    bool texto() const { return tipo == 14 || tipo == 37; }
    bool varchar() const { return tipo == 37; }
};

enum class Familia { Texto, Numero, Data, DataHora, Hora, Blob, Outra };

Familia familiaDoCatalogo(int tipo)
{
    switch (tipo) {
    case 14: case 37: return Familia::Texto;
    case 7: case 8: case 10: case 16: case 27: return Familia::Numero;
    case 12: return Familia::Data;
    case 35: return Familia::DataHora;
    case 13: return Familia::Hora;
    case 261: return Familia::Blob;
    default: return Familia::Outra;
    }
}

// The family and length that a declaration such as "VARCHAR(10)" or "NUMERIC(14,5)" asks for.
Familia familiaDaDeclaracao(const QString& declaracao, int* tamanho)
{
    const QString d = declaracao.toUpper();
    *tamanho = 0;
    if (d.startsWith(QLatin1String("VARCHAR")) || d.startsWith(QLatin1String("CHAR"))) {
        *tamanho = d.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).toInt();
        return Familia::Texto;
    }
    if (d.startsWith(QLatin1String("TIMESTAMP")))
        return Familia::DataHora;
    if (d.startsWith(QLatin1String("DATE")))
        return Familia::Data;
    if (d.startsWith(QLatin1String("TIME")))
        return Familia::Hora;
    if (d.startsWith(QLatin1String("BLOB")))
        return Familia::Blob;
    return Familia::Numero;
}

// A computed column's expression as the catalogue keeps it, for comparison.
QString expressaoNormal(QString s)
{
    s.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    s = s.toUpper();
    while (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')')))
        s = s.mid(1, s.size() - 2);
    return s;
}

std::set<QString> conjunto(const QStringList& l)
{
    return std::set<QString>(l.begin(), l.end());
}

// The run: the scratch query for the catalogue and the statements, its transaction for the
// commits. Each change of schema is committed at once: Firebird applies DDL at commit, and a
// statement that uses a new column must come after that commit.
class Atualizacao {
public:
    explicit Atualizacao(Query& aux) : q_(aux) {}

    void executa(const QString& sql)
    {
        q_.close();
        q_.setSql(sql);
        q_.execSql();
    }
    void grava() { q_.transaction().commitRetaining(); }
    void desfaz() { q_.transaction().rollbackRetaining(); }

    bool existeTabela(const QString& tabela)
    {
        abre(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :TABELA"),
             {{QStringLiteral("TABELA"), tabela.toUpper()}});
        const bool existe = q_.field(0).asInteger() > 0;
        q_.close();
        return existe;
    }

    Coluna coluna(const QString& tabela, const QString& nome)
    {
        abre(QStringLiteral(
                 "select F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH,"
                 " coalesce(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), F.RDB$COMPUTED_SOURCE, F.RDB$COMPUTED_BLR,"
                 " coalesce(F.RDB$FIELD_SCALE, 0)"
                 " from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                 " where RF.RDB$RELATION_NAME = :TABELA and RF.RDB$FIELD_NAME = :COLUNA"),
             {{QStringLiteral("TABELA"), tabela.toUpper()}, {QStringLiteral("COLUNA"), nome.toUpper()}});
        Coluna c;
        if (!q_.eof()) {
            c.existe = true;
            c.tipo = q_.field(0).asInteger();
            c.tamanho = q_.field(1).asInteger();
            c.naoNulo = q_.field(2).asInteger() != 0;
            c.calculada = !q_.field(4).isNull();
            c.expressao = q_.field(3).asString();
            c.escala = q_.field(5).asInteger();
        }
        q_.close();
        return c;
    }

    // The name and the columns (in key order) of the table's primary key; no name when none.
    QString chavePrimaria(const QString& tabela, QStringList* colunas)
    {
        abre(QStringLiteral(
                 "select trim(RC.RDB$CONSTRAINT_NAME), trim(S.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS RC"
                 " join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME"
                 " where RC.RDB$RELATION_NAME = :TABELA and RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"
                 " order by S.RDB$FIELD_POSITION"),
             {{QStringLiteral("TABELA"), tabela.toUpper()}});
        QString nome;
        colunas->clear();
        for (; !q_.eof(); q_.next()) {
            nome = q_.field(0).asString();
            colunas->append(q_.field(1).asString());
        }
        q_.close();
        return nome;
    }

    // ---------------------------------------------------------------- the end states

    // The column exists with the declared type: added when missing, a shorter text widened; a
    // column of another kind is not converted (its values could not all be kept).
    void garanteColuna(const QString& tabela, const QString& nome, const QString& declaracao,
                       bool naoNulo = false, bool vazioNosNulos = false)
    {
        int tamanho = 0;
        const Familia familia = familiaDaDeclaracao(declaracao, &tamanho);
        Coluna c = coluna(tabela, nome);
        if (!c.existe && naoNulo && vazioNosNulos) {
            // The rows already there read the default without being rewritten; a fill by UPDATE
            // would leave old versions that a new key cannot be built over while any older
            // transaction lives (the login's own among them).
            executa(QStringLiteral("ALTER TABLE %1 ADD %2 %3 DEFAULT '' NOT NULL").arg(tabela, nome, declaracao));
            grava();
            executa(QStringLiteral("ALTER TABLE %1 ALTER %2 DROP DEFAULT").arg(tabela, nome));
            grava();
            return;
        }
        if (!c.existe) {
            // Added without NOT NULL: a table with rows takes it only once they all have a value.
            executa(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, nome, declaracao));
            grava();
            c = coluna(tabela, nome);
        } else if (c.calculada || familiaDoCatalogo(c.tipo) != familia) {
            throw Impedimento{QStringLiteral("a coluna %1.%2 já existe com outro tipo; o tipo esperado é %3.")
                                  .arg(tabela.toUpper(), nome.toUpper(), declaracao)};
        } else if (familia == Familia::Texto && c.tamanho < tamanho) {
            executa(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3").arg(tabela, nome, declaracao));
            grava();
        }
        if (naoNulo && !c.naoNulo) {
            // The empty colour stands for "no colour" wherever a colour is part of a key.
            if (vazioNosNulos)
                executa(QStringLiteral("UPDATE %1 SET %2 = '' WHERE %2 IS NULL").arg(tabela, nome));
            executa(QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL").arg(tabela, nome));
            grava();
        }
    }

    // A table that is missing is created whole; one that exists gets what it lacks.
    void garanteTabela(const QString& tabela, const QStringList& colunas)
    {
        if (!existeTabela(tabela)) {
            executa(QStringLiteral("CREATE TABLE %1 (%2)").arg(tabela, colunas.join(QStringLiteral(", "))));
            grava();
            return;
        }
        for (const QString& c : colunas) {
            const QString nome = c.section(QLatin1Char(' '), 0, 0);
            QString declaracao = c.section(QLatin1Char(' '), 1);
            const bool naoNulo = declaracao.endsWith(QLatin1String(" NOT NULL"));
            if (naoNulo)
                declaracao.chop(9);
            garanteColuna(tabela, nome, declaracao, naoNulo);
        }
    }

    // The primary key on these columns (in any order). A key on other columns is replaced in the
    // same commit, so that a key the rows do not satisfy leaves the old one in place.
    void garanteChave(const QString& tabela, const QString& nome, const QStringList& colunas)
    {
        QStringList atuais;
        const QString atual = chavePrimaria(tabela, &atuais);
        if (!atual.isEmpty() && conjunto(atuais) == conjunto(colunas))
            return;
        if (!atual.isEmpty())
            executa(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(tabela, atual));
        executa(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)")
                    .arg(tabela, nome, colunas.join(QStringLiteral(", "))));
        grava();
    }

    // A text column of the primary key widened: Firebird changes no type of a column its key
    // uses, so the key goes, the column is widened and the key is built again. A run stopped
    // half-way finishes on the next one.
    void ampliaColunaDaChave(const QString& tabela, const QString& nome, const QString& declaracao,
                             const QString& chave, const QStringList& colunas)
    {
        int tamanho = 0;
        familiaDaDeclaracao(declaracao, &tamanho);
        const Coluna c = coluna(tabela, nome);
        if (c.existe && c.tamanho < tamanho)
            semChavePrimaria(tabela);
        garanteColuna(tabela, nome, declaracao);
        garanteChave(tabela, chave, colunas);
    }

    void semChavePrimaria(const QString& tabela)
    {
        QStringList atuais;
        const QString atual = chavePrimaria(tabela, &atuais);
        if (atual.isEmpty())
            return;
        executa(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(tabela, atual));
        grava();
    }

    // The index under this name on these columns; one of the same name that differs is rebuilt.
    void garanteIndice(const QString& nome, const QString& tabela, const QStringList& colunas,
                       bool descendente = false)
    {
        abre(QStringLiteral(
                 "select trim(I.RDB$RELATION_NAME), coalesce(I.RDB$UNIQUE_FLAG, 0), coalesce(I.RDB$INDEX_TYPE, 0),"
                 " trim(S.RDB$FIELD_NAME), coalesce(I.RDB$INDEX_INACTIVE, 0) from RDB$INDICES I"
                 " left join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
                 " where I.RDB$INDEX_NAME = :INDICE order by S.RDB$FIELD_POSITION"),
             {{QStringLiteral("INDICE"), nome.toUpper()}});
        const bool existe = !q_.eof();
        const bool igual = existe && q_.field(0).asString() == tabela.toUpper() && q_.field(1).asInteger() == 0 &&
                     (q_.field(2).asInteger() == 1) == descendente && q_.field(4).asInteger() == 0;
        QStringList atuais;
        for (; !q_.eof(); q_.next())
            atuais.append(q_.field(3).asString());
        q_.close();
        QStringList esperadas;
        for (const QString& c : colunas)
            esperadas.append(c.toUpper());
        if (igual && atuais == esperadas)
            return;
        if (existe)
            executa(QStringLiteral("DROP INDEX %1").arg(nome));
        executa(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(descendente ? QStringLiteral("DESCENDING ") : QString(), nome, tabela,
                         colunas.join(QStringLiteral(", "))));
        grava();
    }

    void garanteCalculada(const QString& tabela, const QString& nome, const QString& expressao)
    {
        const Coluna c = coluna(tabela, nome);
        if (c.existe && c.calculada && expressaoNormal(c.expressao) == expressaoNormal(expressao))
            return;
        if (c.existe) {
            // Only a value the database works out from the row's own columns goes.
            executa(QStringLiteral("ALTER TABLE %1 DROP %2").arg(tabela, nome));
            grava();
        }
        executa(QStringLiteral("ALTER TABLE %1 ADD %2 COMPUTED BY (%3)").arg(tabela, nome, expressao));
        grava();
    }

    // The order items' colour becomes VARCHAR(10) NOT NULL with every item's value, and the items
    // lose the primary key that allowed one colour per product and order. A text colour is
    // converted in place; any other is copied through the work column CORNOVA, which is dropped
    // only after its values are back in COR, whatever point an earlier run stopped at.
    void corDosItensDePedido()
    {
        const QString t = QStringLiteral("MERCPEDVENDAS");
        semChavePrimaria(t);
        const Coluna cor = coluna(t, QStringLiteral("COR"));
        if (!cor.existe) {
            executa(QStringLiteral("ALTER TABLE MERCPEDVENDAS ADD COR VARCHAR(10)"));
            grava();
        } else if (cor.texto() && cor.tamanho <= 10) {
            if (!cor.varchar() || cor.tamanho < 10) {
                executa(QStringLiteral("ALTER TABLE MERCPEDVENDAS ALTER COR TYPE VARCHAR(10)"));
                grava();
            }
        } else {
            if (!coluna(t, QStringLiteral("CORNOVA")).existe) {
                executa(QStringLiteral("ALTER TABLE MERCPEDVENDAS ADD CORNOVA VARCHAR(10)"));
                grava();
            }
            // A value that does not fit stops the step here, before anything is dropped.
            executa(QStringLiteral("UPDATE MERCPEDVENDAS SET CORNOVA = COR"));
            grava();
            if (indiceExiste(QStringLiteral("IX_MERCPEDVENDAS")))
                executa(QStringLiteral("DROP INDEX IX_MERCPEDVENDAS"));
            executa(QStringLiteral("ALTER TABLE MERCPEDVENDAS DROP COR"));
            grava();
            executa(QStringLiteral("ALTER TABLE MERCPEDVENDAS ADD COR VARCHAR(10)"));
            grava();
        }
        if (coluna(t, QStringLiteral("CORNOVA")).existe) {
            executa(QStringLiteral("UPDATE MERCPEDVENDAS SET COR = CORNOVA"
                                   " WHERE (COR IS NULL OR COR = '') AND CORNOVA IS NOT NULL"));
            grava();
            executa(QStringLiteral("ALTER TABLE MERCPEDVENDAS DROP CORNOVA"));
            grava();
        }
        garanteColuna(t, QStringLiteral("COR"), QStringLiteral("VARCHAR(10)"), true, true);
        garanteIndice(QStringLiteral("ix_mercpedvendas"), t,
                      {QStringLiteral("NPEDIDO"), QStringLiteral("CDMRC"), QStringLiteral("COR")});
    }

    // A whole-number column that must keep decimals ("NUMERIC(9,2)"). Firebird does not narrow a
    // column in place, so the values go through a work column; a value that does not fit stops the
    // step before the old column is dropped, and a run cut off midway finishes at the next login.
    void decimaisNaColuna(const QString& tabela, const QString& nome, const QString& declaracao)
    {
        viaColunaNova(tabela, nome, declaracao, [](const Coluna& c) {
            return c.escala == 0 && (c.tipo == 7 || c.tipo == 8 || c.tipo == 16);
        });
    }

    // An exact number that must keep a value per unit whole (a share divided by a quantity):
    // DOUBLE PRECISION, as the freight per unit beside it.
    void duplaPrecisaoNaColuna(const QString& tabela, const QString& nome)
    {
        viaColunaNova(tabela, nome, QStringLiteral("DOUBLE PRECISION"), [](const Coluna& c) { return c.tipo != 27; });
    }

    void viaColunaNova(const QString& tabela, const QString& nome, const QString& declaracao, bool (*troca)(const Coluna&))
    {
        const QString nova = nome + QStringLiteral("NOVA");
        const Coluna c = coluna(tabela, nome);
        if (c.existe && !c.calculada && familiaDoCatalogo(c.tipo) == Familia::Numero && troca(c)) {
            if (!coluna(tabela, nova).existe) {
                executa(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, nova, declaracao));
                grava();
            }
            executa(QStringLiteral("UPDATE %1 SET %2 = %3").arg(tabela, nova, nome));
            grava();
            executa(QStringLiteral("ALTER TABLE %1 DROP %2").arg(tabela, nome));
            grava();
        }
        if (!coluna(tabela, nome).existe && coluna(tabela, nova).existe) {
            executa(QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(tabela, nova, nome));
            grava();
        }
        garanteColuna(tabela, nome, declaracao);
    }

    // The colour of a return item, part of its key; rows from before it have the empty colour.
    void corNaChave(const QString& tabela, const QString& chave, const QStringList& colunas)
    {
        garanteColuna(tabela, QStringLiteral("COR"), QStringLiteral("VARCHAR(10)"), true, true);
        garanteChave(tabela, chave, colunas);
    }

private:
    void abre(const QString& sql, std::initializer_list<std::pair<QString, QString>> parametros)
    {
        q_.close();
        q_.setSql(sql);
        for (const auto& [nome, valor] : parametros)
            q_.setParam(nome, valor);
        q_.open();
    }

    bool indiceExiste(const QString& nome)
    {
        abre(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = :INDICE"),
             {{QStringLiteral("INDICE"), nome}});
        const bool existe = q_.field(0).asInteger() > 0;
        q_.close();
        return existe;
    }

    Query& q_;
};

struct Passo {
    int numero;
    const char* oque;        // how the message names it
    void (*faz)(Atualizacao&);
};

QStringList prazos()
{
    QStringList l{QStringLiteral("CDFPG VARCHAR(3) NOT NULL"), QStringLiteral("DESCRICAO VARCHAR(30) NOT NULL")};
    for (int i = 1; i <= 12; ++i)
        l << QStringLiteral("PRAZO%1 INTEGER").arg(i);
    return l;
}

QStringList complementoDoCliente()
{
    return {QStringLiteral("CDCLIE INTEGER NOT NULL"), QStringLiteral("CNPJ VARCHAR(18)"),
            QStringLiteral("INSCEST VARCHAR(18)"),     QStringLiteral("REGPOL VARCHAR(15)"),
            QStringLiteral("DATA1 DATE"),              QStringLiteral("REGMEX VARCHAR(15)"),
            QStringLiteral("DATA2 DATE"),              QStringLiteral("LOGRCOM VARCHAR(10)"),
            QStringLiteral("ENDCOM VARCHAR(40)"),      QStringLiteral("NUMCOM VARCHAR(15)"),
            QStringLiteral("COMPLCOM VARCHAR(20)"),    QStringLiteral("BAICOM INTEGER"),
            QStringLiteral("CIDCOM INTEGER"),          QStringLiteral("ESTCOM VARCHAR(2)"),
            QStringLiteral("CEPCOM VARCHAR(10)"),      QStringLiteral("FONECOM VARCHAR(20)"),
            QStringLiteral("FONECOME VARCHAR(12)"),    QStringLiteral("TIPO1 VARCHAR(1)"),
            QStringLiteral("TIPO2 VARCHAR(1)"),        QStringLiteral("TIPO3 VARCHAR(1)"),
            QStringLiteral("TRANSPORT INTEGER")};
}

void lote(Atualizacao& a, const QString& tabela)
{
    a.garanteColuna(tabela, QStringLiteral("PALET"), QStringLiteral("VARCHAR(2)"));
    a.garanteColuna(tabela, QStringLiteral("PRAT"), QStringLiteral("VARCHAR(2)"));
    a.garanteColuna(tabela, QStringLiteral("VALIDADE"), QStringLiteral("DATE"));
    a.garanteColuna(tabela, QStringLiteral("LOTE"), QStringLiteral("VARCHAR(12)"));
}

// Every ledger row knows the document that posted it. The rows the transfers posted before the
// column existed get their document's key, found by the document's number, stores, item and code
// (a manual movement typed with the same number has no counterpart store, or no such item line).
void chavesDoRazao(Atualizacao& a)
{
    a.garanteColuna(QStringLiteral("LANCAMOVIM"), QStringLiteral("CHAVEDOC"), QStringLiteral("VARCHAR(30)"));
    a.grava();
    a.executa(QStringLiteral(
        "update LANCAMOVIM L set L.CHAVEDOC = (select first 1 'TRANSF/' || B.LOJAORIG || '/' || B.NDOCUM "
        "from BOLTRN B where cast(B.NDOCUM as varchar(10)) = L.NDCASS "
        "and ((L.CDMOVIM = '54' and B.LOJAORIG = L.LOJAORG and B.LOJADEST = L.LOJADES) "
        "or (L.CDMOVIM = '04' and B.LOJADEST = L.LOJAORG and B.LOJAORIG = L.LOJADES)) "
        "and exists (select 1 from BOLTRN_ITENS I where I.NDOCUM = L.NDCASS and I.CDMRC = L.CDMRC "
        "and I.COR is not distinct from L.COR)) "
        "where L.CHAVEDOC is null and L.CDMOVIM in ('54', '04') and L.LOJADES is not null"));
    a.executa(QStringLiteral(
        "update LANCAMOVIM L set L.CHAVEDOC = (select first 1 'TRANSFEMB/' || E.CDLOJA || '/' || E.NBOLETO "
        "from CABTRANSFEMB E where cast(E.NBOLETO as varchar(10)) = L.NDCASS and E.CDLOJA = L.LOJAORG "
        "and exists (select 1 from CABTRANSFITENSEMB I where I.NBOLETO = E.NBOLETO and I.CDMRC = L.CDMRC "
        "and coalesce(I.COR, '') = coalesce(L.COR, '') and I.CDMOVIM = L.CDMOVIM and I.QUANTIDADE = L.QUANTIDADE)) "
        "where L.CHAVEDOC is null and L.LOJADES is null"));
    a.grava();
    a.garanteIndice(QStringLiteral("IDX_LANCAMOVIM_CHAVEDOC"), QStringLiteral("LANCAMOVIM"), {QStringLiteral("CHAVEDOC")});
}

// The "51" rows sales posted before the ledger knew its documents get their sale's key: the sale
// of that number in the moving store, when it sold the product (or the product it is made of) and
// no other movement of that store carries the number.
void chavesDasVendas(Atualizacao& a)
{
    a.executa(QStringLiteral(
        "update LANCAMOVIM L set L.CHAVEDOC = 'VENDA/' || L.LOJAORG || '/' || L.NDCASS "
        "where L.CHAVEDOC is null and L.CDMOVIM = '51' "
        "and exists (select 1 from CABVENDAS V where V.TBOLETO = 'V' and V.CDLOJA = L.LOJAORG "
        "and cast(V.NBOLETO as varchar(10)) = L.NDCASS and exists (select 1 from MERCVENDAS I "
        "left join MERCAD M on M.CDMRC = I.CDMRC where I.CDLOJA = V.CDLOJA and I.NBOLETO = V.NBOLETO "
        "and (I.CDMRC = L.CDMRC or M.CDMRC1 = L.CDMRC))) "
        "and not exists (select 1 from CABVENDAS C where C.TBOLETO <> 'V' and C.CDLOJA = L.LOJAORG "
        "and cast(C.NBOLETO as varchar(10)) = L.NDCASS)"));
    a.grava();
}

// The ledger rows the other movements posted before they carried their document's key get it,
// found by the movement's store, number, code and date and an item of that product and colour, so
// that a change or a deletion of an older movement takes back what it posted.
void chavesDasOutrasMovimentacoes(Atualizacao& a)
{
    a.executa(QStringLiteral(
        "update LANCAMOVIM L set L.CHAVEDOC = 'OUTRAMOV/' || L.LOJAORG || '/' || L.NDCASS "
        "where L.CHAVEDOC is null and L.LOJADES is null and exists (select 1 from CABVENDAS C "
        "where C.TBOLETO = 'C' and C.CDLOJA = L.LOJAORG and cast(C.NBOLETO as varchar(10)) = L.NDCASS "
        "and C.CDMOVIM = L.CDMOVIM and C.DTVND is not distinct from L.DTMVMRC "
        "and exists (select 1 from MERCVENDAS M where M.CDLOJA = C.CDLOJA and M.NBOLETO = C.NBOLETO "
        "and M.TBOLETO = 'C' and M.CDMRC = L.CDMRC and M.COR is not distinct from L.COR))"));
    a.grava();
}

// The receivables the sales and the agency sales posted before they carried their origin get it,
// each told by what its posting wrote (CondicaoTituloSemMarcaDaVendaAgencia), so that a note's
// stamp or a document's change or deletion takes only its own even where both agree on the store,
// number, note, client, representative and instalment.
void origemDosTitulosAntigos(Atualizacao& a)
{
    a.executa(QStringLiteral("update CONTASARECEBER r set ORIGEM = 'T' where r.ORIGEM is null and r.NBOLETO is not null and ")
              + CondicaoTituloSemMarcaDaVendaAgencia(QStringLiteral("r")));
    a.executa(QStringLiteral(
        "update CONTASARECEBER r set ORIGEM = 'V' where r.ORIGEM is null and r.NBOLETO is not null "
        "and exists (select 1 from CABVENDAS v where v.CDLOJA = r.CDLOJA and v.NBOLETO = r.NBOLETO and v.TBOLETO = 'V')"));
    a.grava();
}

void apuracaoIcms(Atualizacao& a)
{
    a.garanteTabela(QStringLiteral("APURACAOICMS"),
                    {QStringLiteral("CDLOJA VARCHAR(3) NOT NULL"), QStringLiteral("DTINICIAL DATE NOT NULL"),
                     QStringLiteral("DTFINAL DATE NOT NULL"), QStringLiteral("SLDCREDORANT NUMERIC(18,2)"),
                     QStringLiteral("ICMSRECOLHER NUMERIC(18,2)"), QStringLiteral("SLDCREDORTRANSP NUMERIC(18,2)"),
                     QStringLiteral("DTVENCIMENTO DATE"), QStringLiteral("CODRECEITA VARCHAR(20)"),
                     QStringLiteral("USUARIO VARCHAR(10)"), QStringLiteral("DATAGERACAO TIMESTAMP")});
    a.garanteChave(QStringLiteral("APURACAOICMS"), QStringLiteral("PK_APURACAOICMS"),
                   {QStringLiteral("CDLOJA"), QStringLiteral("DTINICIAL")});
}

// The document a kept figure of a note belongs to.
QStringList chaveDaFichaEfd()
{
    return {QStringLiteral("CDLOJA VARCHAR(3) NOT NULL"), QStringLiteral("TABELA VARCHAR(20) NOT NULL"),
            QStringLiteral("TBOLETO VARCHAR(1) NOT NULL"), QStringLiteral("NDOC INTEGER NOT NULL")};
}

void fichasEfdDasNotas(Atualizacao& a)
{
    const QStringList chave = chaveDaFichaEfd();
    a.garanteTabela(QStringLiteral("NFEEFD"),
                    chave + QStringList{QStringLiteral("DTEMISSAO DATE"), QStringLiteral("DTSAIDA DATE"),
                                        QStringLiteral("INDOPER VARCHAR(1)"), QStringLiteral("INDPGTO VARCHAR(1)"),
                                        QStringLiteral("INDFRT VARCHAR(1)")});
    a.garanteChave(QStringLiteral("NFEEFD"), QStringLiteral("PK_NFEEFD"),
                   {QStringLiteral("CDLOJA"), QStringLiteral("TABELA"), QStringLiteral("TBOLETO"), QStringLiteral("NDOC")});
    QStringList analitico = chave + QStringList{QStringLiteral("SEQ INTEGER NOT NULL"), QStringLiteral("CST VARCHAR(3)"),
                                                QStringLiteral("CFOP VARCHAR(4)"), QStringLiteral("ALIQUOTA NUMERIC(9,2)")};
    for (const char* coluna : {"VLOPER", "VLPROD", "VLDESC", "VLFRETE", "VLSEG", "VLOUTRO", "VLBC", "VLICMS", "VLDESON", "VLBCST",
                               "VLST", "VLFCPST", "VLII", "VLIPI", "VLIPIDEVOL", "VLPIS", "VLCOFINS"})
        analitico << QString::fromLatin1(coluna) + QStringLiteral(" NUMERIC(18,2)");
    a.garanteTabela(QStringLiteral("NFEEFDANALITICO"), analitico);
    a.garanteChave(QStringLiteral("NFEEFDANALITICO"), QStringLiteral("PK_NFEEFDANALITICO"),
                   {QStringLiteral("CDLOJA"), QStringLiteral("TABELA"), QStringLiteral("TBOLETO"), QStringLiteral("NDOC"),
                    QStringLiteral("SEQ")});
}

void itensEmitidosDasNotas(Atualizacao& a)
{
    QStringList colunas = chaveDaFichaEfd();
    colunas << QStringLiteral("NITEM INTEGER NOT NULL") << QStringLiteral("ITEM INTEGER") << QStringLiteral("CDMRC VARCHAR(60)")
            << QStringLiteral("COR VARCHAR(20)") << QStringLiteral("UNIDADE VARCHAR(6)") << QStringLiteral("CFOP VARCHAR(4)")
            << QStringLiteral("ORIGEM VARCHAR(1)") << QStringLiteral("CODIGOICMS VARCHAR(3)")
            << QStringLiteral("QUANTIDADE NUMERIC(18,4)") << QStringLiteral("PRECO NUMERIC(18,4)");
    for (const char* coluna : {"ALIQUOTA", "ALIQUOTAFCP", "ALIQUOTAST"})
        colunas << QString::fromLatin1(coluna) + QStringLiteral(" NUMERIC(9,2)");
    for (const char* coluna : {"VLPROD", "VLDESC", "VLFRETE", "VLSEG", "VLOUTRO", "VLTOTTRIB", "VLBC", "VLICMS", "VLDESON", "VLFCP",
                               "VLBCST", "VLST", "VLFCPST", "VLFCPSTRET", "VLII", "VLIPI", "VLIPIDEVOL", "VLPIS", "VLCOFINS",
                               "VLFCPUFDEST", "VLICMSUFDEST", "VLICMSUFREMET"})
        colunas << QString::fromLatin1(coluna) + QStringLiteral(" NUMERIC(18,2)");
    a.garanteTabela(QStringLiteral("NFEEFDITEM"), colunas);
    a.garanteChave(QStringLiteral("NFEEFDITEM"), QStringLiteral("PK_NFEEFDITEM"),
                   {QStringLiteral("CDLOJA"), QStringLiteral("TABELA"), QStringLiteral("TBOLETO"), QStringLiteral("NDOC"),
                    QStringLiteral("NITEM")});
}

void numerosDasNotas(Atualizacao& a)
{
    a.garanteTabela(QStringLiteral("NUMEROSNOTAFISCAL"),
                    {QStringLiteral("CDLOJA VARCHAR(3) NOT NULL"), QStringLiteral("NF INTEGER NOT NULL")});
    a.garanteChave(QStringLiteral("NUMEROSNOTAFISCAL"), QStringLiteral("PK_NUMEROSNOTAFISCAL"),
                   {QStringLiteral("CDLOJA"), QStringLiteral("NF")});
    a.executa(QStringLiteral(
        "insert into NUMEROSNOTAFISCAL (CDLOJA, NF) select distinct N.CDLOJA, N.NF from "
        "(select CDLOJA, NF from CABNOTAFISCAL union select CDLOJA, NF from CABNOTAFISCALOUT) N "
        "where not exists (select 1 from NUMEROSNOTAFISCAL U where U.CDLOJA = N.CDLOJA and U.NF = N.NF)"));
    a.grava();
}

void notasAutorizadas(Atualizacao& a)
{
    a.garanteTabela(QStringLiteral("NFEAUTORIZADA"),
                    {QStringLiteral("CHV_NFE VARCHAR(44) NOT NULL"), QStringLiteral("DOCUMENTO VARCHAR(10) NOT NULL"),
                     QStringLiteral("CDLOJA VARCHAR(3) NOT NULL"), QStringLiteral("NUMERO INTEGER NOT NULL"),
                     QStringLiteral("CANCELADA VARCHAR(1)"), QStringLiteral("DATACAD TIMESTAMP"),
                     QStringLiteral("DTAUT_NFE TIMESTAMP"), QStringLiteral("PROT_NFE VARCHAR(15)"),
                     QStringLiteral("USUARIO VARCHAR(10)"), QStringLiteral("XML BLOB"), QStringLiteral("XMLCANCELAMENTO BLOB")});
    a.garanteChave(QStringLiteral("NFEAUTORIZADA"), QStringLiteral("PK_NFEAUTORIZADA"), {QStringLiteral("CHV_NFE")});
}

void vendaDosItensDevolvidos(Atualizacao& a)
{
    const QString t = QStringLiteral("DEVMERCVENDAS");
    const Coluna venda = a.coluna(t, QStringLiteral("NBOLETOVENDA"));
    if (!venda.existe || !venda.naoNulo) {
        // Through a work column added with its default and NOT NULL, which the rows read without being
        // rewritten: a column made NOT NULL after an UPDATE is refused while older versions of its
        // rows live. A run cut off midway finishes at the next login.
        if (!a.coluna(t, QStringLiteral("NBOLETOVENDANOVA")).existe) {
            a.executa(QStringLiteral("ALTER TABLE DEVMERCVENDAS ADD NBOLETOVENDANOVA INTEGER DEFAULT 0 NOT NULL"));
            a.grava();
        }
        if (venda.existe)
            a.executa(QStringLiteral("UPDATE DEVMERCVENDAS SET NBOLETOVENDANOVA = NBOLETOVENDA WHERE NBOLETOVENDA IS NOT NULL"));
        // A return of one note names its sale in its N.F.; a return whose rows name their sales, or
        // whose N.F. is no sale of its client with that product, is left as it is.
        a.executa(QStringLiteral(
            "UPDATE DEVMERCVENDAS d SET NBOLETOVENDANOVA = (SELECT FIRST 1 v.NBOLETO FROM CABDEVVENDAS c JOIN CABVENDAS v"
            " ON v.CDLOJA = c.CDLOJA AND v.CDCLIE = c.CDCLIE AND v.TBOLETO = 'V' AND CAST(v.NBOLETO AS VARCHAR(11)) = TRIM(c.NF)"
            " WHERE c.NBOLETO = d.NBOLETO AND c.CDLOJA = d.CDLOJA AND EXISTS (SELECT 1 FROM MERCVENDAS m"
            " WHERE m.CDLOJA = v.CDLOJA AND m.NBOLETO = v.NBOLETO AND UPPER(m.CDMRC) = UPPER(d.CDMRC)))"
            " WHERE d.NBOLETOVENDANOVA = 0 AND NOT EXISTS (SELECT 1 FROM DEVMERCVENDAS o"
            " WHERE o.NBOLETO = d.NBOLETO AND o.NBOLETOVENDANOVA <> 0) AND EXISTS (SELECT 1 FROM CABDEVVENDAS c"
            " JOIN CABVENDAS v ON v.CDLOJA = c.CDLOJA AND v.CDCLIE = c.CDCLIE AND v.TBOLETO = 'V'"
            " AND CAST(v.NBOLETO AS VARCHAR(11)) = TRIM(c.NF) WHERE c.NBOLETO = d.NBOLETO AND c.CDLOJA = d.CDLOJA"
            " AND EXISTS (SELECT 1 FROM MERCVENDAS m WHERE m.CDLOJA = v.CDLOJA AND m.NBOLETO = v.NBOLETO"
            " AND UPPER(m.CDMRC) = UPPER(d.CDMRC)))"));
        a.grava();
        if (venda.existe) {
            a.executa(QStringLiteral("ALTER TABLE DEVMERCVENDAS DROP NBOLETOVENDA"));
            a.grava();
        }
        a.executa(QStringLiteral("ALTER TABLE DEVMERCVENDAS ALTER NBOLETOVENDANOVA TO NBOLETOVENDA"));
        a.grava();
    }
    a.garanteChave(t, QStringLiteral("PK_DEVMERCVENDAS"),
                   {QStringLiteral("NBOLETO"), QStringLiteral("CDMRC"), QStringLiteral("COR"), QStringLiteral("ITEM"),
                    QStringLiteral("NBOLETOVENDA")});
}

#define COLUNA(n, t, c, d) {n, "coluna " t "." c, [](Atualizacao& a) { a.garanteColuna(t, c, d); }}
#define INDICE(n, i, t, c) {n, "índice " i, [](Atualizacao& a) { a.garanteIndice(i, t, {c}); }}

// Exact decimals are NUMERIC as in the tables the installation creates, and the customer order
// number is as wide there (50) as the widest form that writes it.
const Passo kPassos[] = {
    COLUNA(1, "PARAMETROS", "PRAZOENTREGA", "VARCHAR(10)"),
    COLUNA(2, "MERCPEDVENDAS", "PRECOVENDA", "NUMERIC(14,5)"),
    COLUNA(3, "MERCVENDAS", "PRECOVENDA", "NUMERIC(14,5)"),
    {4, "tabela FORMAPGTO", [](Atualizacao& a) { a.garanteTabela(QStringLiteral("FORMAPGTO"), prazos()); }},
    {5, "chave PK_FORMAPGTO",
     [](Atualizacao& a) { a.garanteChave(QStringLiteral("FORMAPGTO"), QStringLiteral("PK_FORMAPGTO"), {QStringLiteral("CDFPG")}); }},
    COLUNA(6, "CABORCVENDAS", "AOSCUIDADOS", "VARCHAR(25)"),
    COLUNA(7, "CABPEDVENDAS", "CIFFOB", "VARCHAR(1)"),
    COLUNA(8, "CABPEDVENDAS", "CONDICAO", "VARCHAR(20)"),
    COLUNA(9, "CABPEDVENDAS", "CDTRANSPORTADOR", "VARCHAR(3)"),
    COLUNA(10, "MERCORC", "CDMRCFRN", "VARCHAR(25)"),
    COLUNA(11, "LOJA", "SLOGAN", "VARCHAR(100)"),
    {12, "coluna calculada MERLOJ.DISPONIVEL",
     [](Atualizacao& a) { a.garanteCalculada(QStringLiteral("MERLOJ"), QStringLiteral("DISPONIVEL"), QStringLiteral("SDATEST-PEDCLIE")); }},
    COLUNA(13, "CABPEDVENDAS", "PEDIDOCLIENTE", "VARCHAR(50)"),
    {14, "CABVENDAS.CONTATO e CABVENDAS.PEDIDOCLIENTE",
     [](Atualizacao& a) {
         a.garanteColuna(QStringLiteral("CABVENDAS"), QStringLiteral("CONTATO"), QStringLiteral("VARCHAR(25)"));
         a.garanteColuna(QStringLiteral("CABVENDAS"), QStringLiteral("PEDIDOCLIENTE"), QStringLiteral("VARCHAR(50)"));
     }},
    COLUNA(15, "CABVENDAS", "OBSS1", "VARCHAR(15)"),
    {16, "cor e chave dos itens dos pedidos de venda (MERCPEDVENDAS)", [](Atualizacao& a) { a.corDosItensDePedido(); }},
    {17, "palete, prateleira, validade e lote em LANCAMOVIM", [](Atualizacao& a) { lote(a, QStringLiteral("LANCAMOVIM")); }},
    {18, "palete, prateleira, validade e lote em MERCCOMPRAS", [](Atualizacao& a) { lote(a, QStringLiteral("MERCCOMPRAS")); }},
    COLUNA(19, "CABORCVENDAS", "RESULTADO", "VARCHAR(70)"),
    {20, "cor dos itens das devoluções de venda (DEVMERCVENDAS)",
     [](Atualizacao& a) {
         a.corNaChave(QStringLiteral("DEVMERCVENDAS"), QStringLiteral("PK_DEVMERCVENDAS"),
                      {QStringLiteral("NBOLETO"), QStringLiteral("CDMRC"), QStringLiteral("COR"), QStringLiteral("ITEM")});
     }},
    INDICE(21, "IDX_MERCDESCX", "MERCAD", "DESCRMERC"),
    INDICE(22, "IDX_MERCREFX", "MERCAD", "CDMRCFRN"),
    INDICE(23, "IDX_MERLOJCORX", "MERLOJ", "COR"),
    {24, "cor dos itens das devoluções de compra (DEVMERC)",
     [](Atualizacao& a) {
         a.corNaChave(QStringLiteral("DEVMERC"), QStringLiteral("PK_DEVMERC"),
                      {QStringLiteral("NBOLETO"), QStringLiteral("CDMRC"), QStringLiteral("COR")});
     }},
    COLUNA(25, "CABPEDVENDAS", "CDTRANSPORTADOR", "VARCHAR(4)"),
    COLUNA(26, "CABVENDAS", "CDTRANSPORTADOR", "VARCHAR(4)"),
    COLUNA(27, "MERCPEDVENDAS", "DIFPRECO", "NUMERIC(6,2)"),
    COLUNA(28, "MERCAD", "TIPO", "VARCHAR(1)"),
    COLUNA(29, "CABCOMPRAS", "CIFFOB", "VARCHAR(3)"),
    {30, "usuários e datas de inclusão e alteração em CABORCVENDAS",
     [](Atualizacao& a) {
         const QString t = QStringLiteral("CABORCVENDAS");
         a.garanteColuna(t, QStringLiteral("USUARIOCADI"), QStringLiteral("VARCHAR(10)"));
         a.garanteColuna(t, QStringLiteral("DATACADI"), QStringLiteral("TIMESTAMP"));
         a.garanteColuna(t, QStringLiteral("USUARIOALTI"), QStringLiteral("VARCHAR(10)"));
         a.garanteColuna(t, QStringLiteral("DATAALTI"), QStringLiteral("TIMESTAMP"));
     }},
    {31, "tabela COMPLCLI e chave PK_COMPLCLI",
     [](Atualizacao& a) {
         a.garanteTabela(QStringLiteral("COMPLCLI"), complementoDoCliente());
         a.garanteChave(QStringLiteral("COMPLCLI"), QStringLiteral("PK_COMPLCLI"), {QStringLiteral("CDCLIE")});
     }},
    COLUNA(32, "CABPEDVENDAS", "MEIOPGTO", "VARCHAR(3)"),
    INDICE(33, "IDX_MERCSTATUSX", "MERCAD", "STATUS"),
    INDICE(34, "IDX_MERLOJSTATUS", "MERLOJ", "STATUS"),
    INDICE(35, "IDX_MERLOJCDMRCX", "MERLOJ", "CDMRC"),
    INDICE(36, "IDX_MERLOJLOJAX", "MERLOJ", "LOJA"),
    INDICE(37, "IDX_MERCADTIPOPRODX", "MERCAD", "TIPOPRODUTO"),
    INDICE(38, "IDX_cabpedvSTATUSX", "CABPEDVENDAS", "SITUACAO"),
    {39, "índice IDX_cabvendasnboletodesc",
     [](Atualizacao& a) { a.garanteIndice(QStringLiteral("IDX_cabvendasnboletodesc"), QStringLiteral("CABVENDAS"), {QStringLiteral("nboleto")}, true); }},
    INDICE(40, "idx_caborcvendasstatus", "caborcvendas", "STATUS"),
    INDICE(41, "IDX_comiscdcomx", "comis", "cdcom"),
    // District and city codes are integers that outgrow three characters; five, as COMIS keeps.
    {42, "colunas INSTALADOR.BAIRRO e INSTALADOR.CIDADE",
     [](Atualizacao& a) {
         a.garanteColuna(QStringLiteral("INSTALADOR"), QStringLiteral("BAIRRO"), QStringLiteral("VARCHAR(5)"));
         a.garanteColuna(QStringLiteral("INSTALADOR"), QStringLiteral("CIDADE"), QStringLiteral("VARCHAR(5)"));
     }},
    // The product's IPI rate has two decimals, as every other rate column.
    {43, "decimais da coluna IMPOSTOMERC.IPI",
     [](Atualizacao& a) { a.decimaisNaColuna(QStringLiteral("IMPOSTOMERC"), QStringLiteral("IPI"), QStringLiteral("NUMERIC(9,2)")); }},
    // The document of a settlement entry holds "NF Nº " or "Venda Nº " with the whole title or sale number.
    COLUNA(44, "MOVCCORRENTE", "NDOCUM", "VARCHAR(20)"),
    {45, "documento de cada lançamento de estoque (LANCAMOVIM.CHAVEDOC)", chavesDoRazao},
    // A client's product link holds a whole product code (14), as the products themselves.
    {46, "coluna PRODUTOSCLIENTE.CDMRC",
     [](Atualizacao& a) {
         a.ampliaColunaDaChave(QStringLiteral("PRODUTOSCLIENTE"), QStringLiteral("CDMRC"), QStringLiteral("VARCHAR(14)"),
                               QStringLiteral("PK_PRODUTOSCLIENTE"), {QStringLiteral("CDCLIE"), QStringLiteral("CDMRC")});
     }},
    // What a settlement in an entry form moved into the discount or the interest, taken back when
    // the title is reopened.
    COLUNA(47, "CONTASARECEBER", "DIFBAIXA", "NUMERIC(18,2)"),
    COLUNA(48, "CONTASAPAGAR", "DIFBAIXA", "NUMERIC(18,2)"),
    // Which posting wrote a receivable or an entry ("V" sale, "T" agency sale): the two number
    // their documents apart but write them into the same columns of the same store.
    {49, "origem dos títulos e lançamentos (CONTASARECEBER.ORIGEM, MOVCCORRENTE.ORIGEM)",
     [](Atualizacao& a) {
         a.garanteColuna(QStringLiteral("CONTASARECEBER"), QStringLiteral("ORIGEM"), QStringLiteral("VARCHAR(1)"));
         a.garanteColuna(QStringLiteral("MOVCCORRENTE"), QStringLiteral("ORIGEM"), QStringLiteral("VARCHAR(1)"));
     }},
    {50, "documento dos lançamentos de estoque das vendas (LANCAMOVIM.CHAVEDOC)", chavesDasVendas},
    // A consignment's carrier holds a whole carrier code: carriers are numbered with the suppliers.
    COLUNA(53, "CABCONSIG", "CDTRANSPORTADOR", "VARCHAR(9)"),
    // The results statement and the cash flow work on one user's rows of their work table.
    {54, "índice IDX_DRETEMPORARIA_USUARIO",
     [](Atualizacao& a) {
         a.garanteIndice(QStringLiteral("IDX_DRETEMPORARIA_USUARIO"), QStringLiteral("DRETEMPORARIA"),
                         {QStringLiteral("USUARIO"), QStringLiteral("CDPLAN")});
     }},
    // A paper note's carrier holds a whole carrier code: carriers are numbered with the suppliers.
    {55, "colunas CABNOTAFISCAL.CD_TRANSPORTADOR e CABNOTAFISCALOUT.CD_TRANSPORTADOR",
     [](Atualizacao& a) {
         for (const char* tabela : {"CABNOTAFISCAL", "CABNOTAFISCALOUT"})
             a.garanteColuna(QString::fromLatin1(tabela), QStringLiteral("CD_TRANSPORTADOR"), QStringLiteral("VARCHAR(9)"));
     }},
    {56, "documento dos lançamentos de estoque das outras movimentações", chavesDasOutrasMovimentacoes},
    // "S" once a paper note's issue posted the sale's finance: a later note of the sale posts none.
    COLUNA(58, "CABVENDAS", "FINANCEIRONOTA", "VARCHAR(1)"),
    // The assembly planning holds a row of every grouped product under its whole code (14) for a
    // user of any name the users table allows (15).
    {59, "colunas TEMPMONTAGEM.CDMRC e TEMPMONTAGEM.USUARIO",
     [](Atualizacao& a) {
         a.ampliaColunaDaChave(QStringLiteral("TEMPMONTAGEM"), QStringLiteral("CDMRC"), QStringLiteral("VARCHAR(14)"),
                               QStringLiteral("PK_TEMPMONTAGEM"), {QStringLiteral("USUARIO"), QStringLiteral("CDMRC")});
         a.ampliaColunaDaChave(QStringLiteral("TEMPMONTAGEM"), QStringLiteral("USUARIO"), QStringLiteral("VARCHAR(15)"),
                               QStringLiteral("PK_TEMPMONTAGEM"), {QStringLiteral("USUARIO"), QStringLiteral("CDMRC")});
     }},
    // The price list by reference keeps each user's rows apart, with whole product descriptions.
    {60, "colunas REFMRC.USUARIO e REFMRC.DESCRMERC",
     [](Atualizacao& a) {
         a.garanteColuna(QStringLiteral("REFMRC"), QStringLiteral("USUARIO"), QStringLiteral("VARCHAR(10)"));
         a.garanteColuna(QStringLiteral("REFMRC"), QStringLiteral("DESCRMERC"), QStringLiteral("VARCHAR(70)"));
     }},
    // The carrier of a sales return holds a whole carrier code, as a sale's does.
    COLUNA(63, "CABDEVVENDAS", "CDTRANSPORTADOR", "VARCHAR(9)"),
    // The carrier of an order or a sale holds a whole carrier code: carriers are numbered with the
    // suppliers, past four digits.
    {65, "colunas CABPEDVENDAS.CDTRANSPORTADOR e CABVENDAS.CDTRANSPORTADOR",
     [](Atualizacao& a) {
         for (const char* tabela : {"CABPEDVENDAS", "CABVENDAS"})
             a.garanteColuna(QString::fromLatin1(tabela), QStringLiteral("CDTRANSPORTADOR"), QStringLiteral("VARCHAR(9)"));
     }},
    // A client's payment form and classification hold the whole codes of their registers.
    {66, "colunas CLIENTES.FP e CLIENTES.CLASCLI",
     [](Atualizacao& a) {
         a.garanteColuna(QStringLiteral("CLIENTES"), QStringLiteral("FP"), QStringLiteral("VARCHAR(3)"));
         a.garanteColuna(QStringLiteral("CLIENTES"), QStringLiteral("CLASCLI"), QStringLiteral("VARCHAR(10)"));
     }},
    // The register of the paper-note numbers each store has used, with those of the notes stored.
    {67, "tabela NUMEROSNOTAFISCAL", numerosDasNotas},
    // The apportioned discount per unit multiplies back to the line's share to the cent.
    {68, "tipo da coluna MERCCOMPRAS.DESCONTORATEIO",
     [](Atualizacao& a) { a.duplaPrecisaoNaColuna(QStringLiteral("MERCCOMPRAS"), QStringLiteral("DESCONTORATEIO")); }},
    // The fiscal file names card operations by the administrator (a registered supplier) that settles them.
    COLUNA(69, "MEIOPGTO", "CDADMCARTAO", "INTEGER"),
    {70, "origem dos títulos anteriores à marca (CONTASARECEBER.ORIGEM)", origemDosTitulosAntigos},
    // A city holds its whole official name, as long as the NF-e's municipality name.
    COLUNA(71, "CIDADE", "CIDADE", "VARCHAR(60)"),
    // What the note gives for each purchase item (its value, the ICMS and the ICMS-ST base and
    // amount), declared as it is in the fiscal file: a value rebuilt from a price of four decimals
    // falls off the note's.
    {72, "valores fiscais dos itens de compra (MERCCOMPRAS.VLITEM, BASEICMS, VALORICMS, BASEICMSST, PERCICMSST, VALORICMSST)",
     [](Atualizacao& a) {
         for (const char* coluna : {"VLITEM", "BASEICMS", "VALORICMS", "BASEICMSST", "VALORICMSST"})
             a.garanteColuna(QStringLiteral("MERCCOMPRAS"), QString::fromLatin1(coluna), QStringLiteral("NUMERIC(18,2)"));
         a.garanteColuna(QStringLiteral("MERCCOMPRAS"), QStringLiteral("PERCICMSST"), QStringLiteral("NUMERIC(9,2)"));
      }},
    // A document item's ICMS rate has two decimals (17,5 %, 20,5 %), as every other rate column;
    // the purchase return's rate, on its header, is its items' rate.
    {73, "decimais das alíquotas de ICMS dos itens (MERCVENDAS, DEVMERCVENDAS, CONSIG_ITENS, DEVCONSIG_ITENS, CABDEVCOMPRAS)",
     [](Atualizacao& a) {
         for (const char* tabela : {"MERCVENDAS", "DEVMERCVENDAS", "CONSIG_ITENS", "DEVCONSIG_ITENS", "CABDEVCOMPRAS"})
             a.decimaisNaColuna(QString::fromLatin1(tabela), QStringLiteral("ICMS"), QStringLiteral("NUMERIC(9,2)"));
     }},
    // The rate a clerk types on a consignment's or a return's header (and the consignment proposes
    // to its items) keeps its decimals as the items do.
    {74, "decimais das alíquotas de ICMS dos cabeçalhos (CABCONSIG, CABDEVCONSIG, CABDEVVENDAS)",
     [](Atualizacao& a) {
         for (const char* tabela : {"CABCONSIG", "CABDEVCONSIG", "CABDEVVENDAS"})
             a.decimaisNaColuna(QString::fromLatin1(tabela), QStringLiteral("ICMS"), QStringLiteral("NUMERIC(9,2)"));
     }},
    // The rate of a sale's header, of a client and of a product's purchase (17,5 % on a purchase
    // note) keeps its decimals as the items' rates do.
    {75, "decimais das alíquotas de ICMS das vendas, dos clientes e dos produtos (CABVENDAS, CLIENTES, IMPOSTOMERC)",
     [](Atualizacao& a) {
         for (const char* tabela : {"CABVENDAS", "CLIENTES", "IMPOSTOMERC"})
             a.decimaisNaColuna(QString::fromLatin1(tabela), QStringLiteral("ICMS"), QStringLiteral("NUMERIC(9,2)"));
     }},
    // Each EFD file keeps its period's ICMS settlement: the credit it carries over is the next
    // period's earlier balance.
    {76, "tabela APURACAOICMS", apuracaoIcms},
    // The discount a purchase note gives an item (its vDesc), declared as it is in the fiscal file.
    COLUNA(77, "MERCCOMPRAS", "VLDESC", "NUMERIC(18,2)"),
    // The product's rate on its tab "Produto" keeps its decimals as the tax row's rate does.
    {78, "decimais da coluna MERCAD.ICMSCONSULTA",
     [](Atualizacao& a) { a.decimaisNaColuna(QStringLiteral("MERCAD"), QStringLiteral("ICMSCONSULTA"), QStringLiteral("NUMERIC(9,2)")); }},
    // The sale each returned item comes from, so that a return's NF-e references every sale's note.
    COLUNA(79, "DEVMERCVENDAS", "NBOLETOVENDA", "INTEGER"),
    // Every note the store issues keeps the key, protocol and authorisation the issuing program gave it:
    // a return references it and the EFD declares it.
    {80, "chave, protocolo e autorização das NF-e emitidas (vendas, compras, devoluções e consignações)",
     [](Atualizacao& a) {
         for (const char* tabela : {"CABVENDAS", "CABCOMPRAS", "CABDEVVENDAS", "CABDEVCOMPRAS", "CABCONSIG", "CABDEVCONSIG"}) {
             const QString t = QString::fromLatin1(tabela);
             a.garanteColuna(t, QStringLiteral("CHV_NFE"), QStringLiteral("VARCHAR(44)"));
             a.garanteColuna(t, QStringLiteral("PROT_NFE"), QStringLiteral("VARCHAR(15)"));
             a.garanteColuna(t, QStringLiteral("DTAUT_NFE"), QStringLiteral("TIMESTAMP"));
         }
     }},
    // The authorised notes with their XML, one document a key.
    {81, "tabela NFEAUTORIZADA", notasAutorizadas},
    // A cancelled note keeps its key and is known as cancelled, as a sale already is.
    {82, "nota cancelada nas devoluções e consignações",
     [](Atualizacao& a) {
         for (const char* tabela : {"CABDEVVENDAS", "CABDEVCOMPRAS", "CABCONSIG", "CABDEVCONSIG"})
             a.garanteColuna(QString::fromLatin1(tabela), QStringLiteral("CANCELADO"), QStringLiteral("VARCHAR(1)"));
     }},
    // Each note the store issues keeps, from its export, the figures the fiscal books declare of it.
    {100, "tabelas NFEEFD e NFEEFDANALITICO", fichasEfdDasNotas},
    // Each payable names the posting that wrote it: an agency sale writes its number where a
    // purchase writes its note, and each takes back only its own.
    COLUNA(115, "CONTASAPAGAR", "ORIGEM", "VARCHAR(1)"),
    // Each note the store issues keeps, from its export, every item as its records declared it.
    {118, "tabela NFEEFDITEM", itensEmitidosDasNotas},
    // Every returned row names its sale, part of its key: a return of several notes keeps a row per
    // sale item, and the rows a return of one note kept without it take that note's sale.
    {121, "venda de cada item devolvido na chave de DEVMERCVENDAS", vendaDosItensDevolvidos},
    // The paper notes keep who changed them last and when: the stamp their save compares, so that
    // a note changed at one desk is not written back by another's.
    {122, "quem e quando alterou as notas fiscais em papel (CABNOTAFISCAL, CABNOTAFISCALOUT)",
     [](Atualizacao& a) {
         for (const char* tabela : {"CABNOTAFISCAL", "CABNOTAFISCALOUT"}) {
             a.garanteColuna(QString::fromLatin1(tabela), QStringLiteral("USUARIOALT"), QStringLiteral("VARCHAR(10)"));
             a.garanteColuna(QString::fromLatin1(tabela), QStringLiteral("DATAALT"), QStringLiteral("TIMESTAMP"));
         }
     }},
    // A kept record's situation is the origin's digit and the code the note wrote: a Simples
    // item's CSOSN makes it four characters.
    COLUNA(123, "NFEEFDANALITICO", "CST", "VARCHAR(4)"),
};

#undef COLUNA
#undef INDICE

// Firebird's message in one line.
QString textoDoErro(const QString& mensagem)
{
    QStringList partes;
    for (QString linha : mensagem.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        linha = linha.trimmed();
        if (linha.startsWith(QLatin1Char('-')))
            linha.remove(0, 1);
        if (!linha.isEmpty())
            partes << linha;
    }
    return partes.join(QStringLiteral("; "));
}

} // namespace

void AlteraTabelas(Query& aux)
{
    Transaction& tr = aux.transaction();
    tr.ensureStarted();
    aux.close();
    aux.setSql(QStringLiteral("Select ExecutaAlteraDados FROM Parametros"));
    bool pedido = false;
    for (aux.open(); !aux.eof() && !pedido; aux.next())
        pedido = aux.field(0).asString() == QLatin1String("S");
    aux.close();
    if (!pedido)
        return;

    // What the login left uncommitted is committed now, so that undoing a failed step cannot
    // take it along.
    tr.commitRetaining();

    Atualizacao a(aux);
    QStringList falhas;
    auto tenta = [&](int numero, const QString& oque, const std::function<void()>& faz) {
        QString erro;
        try {
            faz();
            return;
        } catch (const Impedimento& e) {
            erro = e.texto;
        } catch (const DbError& e) {
            erro = textoDoErro(e.message());
        } catch (const std::exception& e) {
            erro = QString::fromLocal8Bit(e.what());
        }
        aux.close();
        try { a.desfaz(); } catch (const std::exception&) { }
        falhas << QStringLiteral("Passo %1 (%2): %3").arg(numero).arg(oque, erro);
    };
    for (const Passo& p : kPassos)
        tenta(p.numero, QString::fromUtf8(p.oque), [&] { p.faz(a); });

    // The request is cleared only when every step is done; otherwise the next login tries again.
    if (falhas.isEmpty())
        tenta(std::end(kPassos)[-1].numero + 1, QStringLiteral("fim da atualização em PARAMETROS"), [&] {
            a.executa(QStringLiteral("update Parametros set ExecutaAlteraDados = 'N' "));
            a.grava();
        });
    aux.close();
    if (!falhas.isEmpty())
        AvisoUsuario(QStringLiteral("A atualização das tabelas do banco de dados não foi concluída.\r\r") +
                         falhas.join(QLatin1Char('\r')) +
                         QStringLiteral("\r\rA atualização será feita de novo no próximo acesso ao sistema."),
                     QStringLiteral("OK"), QStringLiteral("E"));
}

void AlteraTabelas()
{
    if (DmQuiroval && DmQuiroval->IbqAux)
        AlteraTabelas(*DmQuiroval->IbqAux);
}
