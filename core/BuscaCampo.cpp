/*
 * Reads one field, the first row or every row of small selects for callers that keep no query of
 * their own. The one-field lookups share consultaUmCampo, which checks the names, builds the
 * statement, binds the key and hands the field found to a reader that turns it into text or a
 * number. BuscaLinha and BuscaLinhas run the caller's own select and copy its rows into maps. Each
 * call works on a Query of its own, so nothing is kept between calls, and database errors are left
 * to the caller.
 */
#include "core/BuscaCampo.h"

#include "db/BrLocale.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"

namespace {

// Column and table names cannot be bound as parameters and are pasted into the statement, so each
// has to pass as an identifier first; the first one that fails throws.
void exigeNomes(const QString& campo, const QString& chave, const QString& tabela)
{
    for (const QString* nome : {&campo, &chave, &tabela})
        if (!isSqlIdentifier(*nome))
            throw DbError(QStringLiteral("Nome inválido na consulta: %1").arg(*nome));
}

// One statement on a query of its own, freed before returning; `ler` takes the field of the row
// found. A text key is cast to the value's own length: a parameter typed as the key column
// would refuse a value longer than the column instead of finding no row.
template <class Leitura>
auto consultaUmCampo(const QString& campo, const QString& chave, const QString& tabela, Database& db,
                     const QString& valor, bool numerico, Leitura ler,
                     const QString& chaveExtra = QString(), const QVariant& valorExtra = QVariant())
{
    exigeNomes(campo, chave, tabela);
    if (!chaveExtra.isEmpty() && !isSqlIdentifier(chaveExtra))
        throw DbError(QStringLiteral("Nome inválido na consulta: %1").arg(chaveExtra));
    Query q(db);
    QString sql = QStringLiteral("select %1 from %2 where %3 = ").arg(campo, tabela, chave);
    // A numeric key is compared by value, so "007" finds 7. A text key "ABC123" is cast to
    // varchar(6); the callers have already turned an empty value away, so the length is at least
    // 1.
    sql += numerico ? QStringLiteral("cast(:VALOR as double precision)")
                    : QStringLiteral("cast(:VALOR as varchar(%1))").arg(valor.size());
    if (!chaveExtra.isEmpty())
        sql += QStringLiteral(" and %1 = :EXTRA").arg(chaveExtra);
    q.setSql(sql);
    q.setParam(QStringLiteral("VALOR"), valor);
    if (!chaveExtra.isEmpty())
        q.setParam(QStringLiteral("EXTRA"), valorExtra);
    q.open();
    using Resultado = decltype(ler(q.field(0)));
    // No row gives the reader's default result, an empty string or 0. When several rows match, the
    // first one fetched counts. The reader must return a value of its own, since the query ends
    // with this function.
    return q.eof() ? Resultado() : ler(q.field(0));
}

// As the classic field's text on a Brazilian workstation: "12,5" with no trailing zeros,
// "31/12/2024"; null as empty.
QString comoTexto(const Field& f)
{
    if (f.isNull())
        return QString();
    if (f.type() == FieldType::Decimal) {
        QString t = f.asDecimal().toString(QLatin1Char(','));
        // The zeros are cut only behind a comma, otherwise "100" would become "1". "12,50" ends as
        // "12,5", and "12,00" loses its zeros and then the comma, giving "12".
        if (t.contains(u',')) {
            while (t.endsWith(u'0'))
                t.chop(1);
            if (t.endsWith(u','))
                t.chop(1);
        }
        return t;
    }
    if (f.type() == FieldType::Float)
        return br::general(f.asFloat());
    return f.displayText();
}

double comoNumero(const Field& f)
{
    return f.asFloat();
}

} // namespace

QString BuscaCampo(const QString& campo, const QString& chave, const QString& tabela, Database& db,
                   const QString& valor)
{
    const QString v = valor.trimmed();
    // A blank key answers empty without a statement being run.
    return v.isEmpty() ? QString() : consultaUmCampo(campo, chave, tabela, db, v, false, comoTexto);
}

QString BuscaCampoNumerico(const QString& campo, const QString& chave, const QString& tabela,
                           Database& db, const QString& valor)
{
    const QString v = valor.trimmed();
    return v.isEmpty() ? QString() : consultaUmCampo(campo, chave, tabela, db, v, true, comoTexto);
}

QString BuscaCampoNumerico(const QString& campo, const QString& chave, const QString& tabela,
                           Database& db, const QString& valor, const QString& chaveExtra,
                           const QVariant& valorExtra)
{
    const QString v = valor.trimmed();
    // The extra value is bound with the type the caller gave it, neither trimmed nor cast.
    return v.isEmpty() ? QString()
                       : consultaUmCampo(campo, chave, tabela, db, v, true, comoTexto, chaveExtra, valorExtra);
}

QString CodigoDaLojaDigitado(Database& db, const QString& digitado)
{
    const QString v = digitado.trimmed();
    if (v.isEmpty())
        return QString();
    // toLongLong gives 0 for a text that is no number, so both flags are needed: without them a
    // typed "0" would match a store coded "A1".
    bool numero = false;
    const qlonglong n = v.toLongLong(&numero);
    // The stores are few: their codes are compared here, the zeros at the left aside when both
    // are numbers ("1" is "001").
    for (const QVariantMap& l : BuscaLinhas(db, QStringLiteral("select CDLOJA from LOJA order by CDLOJA"), {})) {
        const QString codigo = l.value(QStringLiteral("CDLOJA")).toString().trimmed();
        bool outroNumero = false;
        const qlonglong m = codigo.toLongLong(&outroNumero);
        if (codigo == v || (numero && outroNumero && n == m))
            return codigo;
    }
    return QString();
}

QVariantMap BuscaLinha(Database& db, const QString& sql, const QVariantMap& parametros)
{
    QVariantMap linha;
    Query q(db);
    q.setSql(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // With no row the map stays empty. Column names are the keys, so of two columns with the same
    // name the later one remains; a select that joins tables needs aliases for them.
    if (!q.eof())
        for (int i = 0; i < q.fieldCount(); ++i)
            linha.insert(q.field(i).name().toUpper(), q.field(i).value());
    return linha;
}

std::vector<QVariantMap> BuscaLinhas(Database& db, const QString& sql, const QVariantMap& parametros)
{
    std::vector<QVariantMap> linhas;
    Query q(db);
    q.setSql(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        q.setParam(it.key(), it.value());
    // The row map is built anew at each turn, so a row never carries values of the one before.
    for (q.open(); !q.eof(); q.next()) {
        QVariantMap linha;
        for (int i = 0; i < q.fieldCount(); ++i)
            linha.insert(q.field(i).name().toUpper(), q.field(i).value());
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

double BuscaValor(const QString& campo, const QString& chave, const QString& tabela, Database& db,
                  const QString& valor)
{
    const QString v = valor.trimmed();
    // The key is compared as text although the result is a number. A blank key, a missing row and
    // a stored zero all give 0, so the caller cannot tell them apart.
    return v.isEmpty() ? 0.0 : consultaUmCampo(campo, chave, tabela, db, v, false, comoNumero);
}

QString BuscaCampoSemTrim(const QString& campo, const QString& chave, const QString& tabela,
                          Database& db, const QString& valor)
{
    // Only a truly empty value is turned away here; " 12" is looked up with its blank, and a value
    // of blanks alone still runs the statement.
    return valor.isEmpty() ? QString() : consultaUmCampo(campo, chave, tabela, db, valor, false, comoTexto);
}

QString SeStr(bool condicao, const QString& seVerdadeiro, const QString& seFalso)
{
    // Both values are worked out before the call, unlike with a plain conditional, so neither may
    // depend on the condition being true.
    return condicao ? seVerdadeiro : seFalso;
}

QVariant SeVariant(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}
