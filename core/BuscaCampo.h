#pragma once
// One-field lookups: the value of a field of the row a key finds, and the first or every row of a
// fixed select. The field, key column and table are fixed names of the calling code; the key value
// is always bound as a parameter. A database error reaches the caller.
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <vector>

class Database;

// The field of the row whose key equals the trimmed value, compared as text; empty when no row.
QString BuscaCampo(const QString& campo, const QString& chave, const QString& tabela, Database& db,
                   const QString& valor);
// The same with the trimmed value compared as a number. The second form adds one more equality
// (the store of an account, the kind of a supplier), bound as a parameter too.
QString BuscaCampoNumerico(const QString& campo, const QString& chave, const QString& tabela,
                           Database& db, const QString& valor);
QString BuscaCampoNumerico(const QString& campo, const QString& chave, const QString& tabela,
                           Database& db, const QString& valor, const QString& chaveExtra,
                           const QVariant& valorExtra);
// The first row of a fixed select of the caller (its values bound by name, never pasted into the
// text) as a map by upper-case column name; empty when there is no row.
QVariantMap BuscaLinha(Database& db, const QString& sql, const QVariantMap& parametros);
// Every row of such a select, in its order, each as BuscaLinha gives it.
std::vector<QVariantMap> BuscaLinhas(Database& db, const QString& sql, const QVariantMap& parametros);
// The store's code as the lists show it for a code typed with or without its zeros at the left
// ("1" finds "001"); empty when no store has it.
QString CodigoDaLojaDigitado(Database& db, const QString& digitado);
// The field as a number; 0 when no row.
double BuscaValor(const QString& campo, const QString& chave, const QString& tabela, Database& db,
                  const QString& valor);
// As BuscaCampo, with the value as passed (product codes may carry blanks).
QString BuscaCampoSemTrim(const QString& campo, const QString& chave, const QString& tabela,
                          Database& db, const QString& valor);

QString SeStr(bool condicao, const QString& seVerdadeiro, const QString& seFalso);
QVariant SeVariant(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso);
