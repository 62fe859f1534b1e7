#pragma once
// What the client report forms share on the report filter base: the client values the reports
// print and the opening of their query on the user's clients only.
#include "core/FiltroRelatorio.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Query;

// The client's document as the reports print it: the CNPJ formatted for a company (TIPO other
// than "F"), the CPF for a person.
QString DocumentoRelCliente(const QString& tipo, const QString& cgc, const QString& cpf);
// "12345-678" from the stored digits; a client without a CEP gives a lone "-".
QString CepRelCliente(const QString& cep);
// The client sheet's address: the kind of street, two blanks, the street, the number and the
// complement.
QString EnderecoFichaCliente(const QString& logradouro, const QString& endereco, const QString& numero,
                             const QString& complemento);

// The select and joins of the client reports' query: every column of CLIENTES with the names of
// its district, city and state (a client without them is still listed).
QString SelectRelClientes();

// Opens a client report's query restricted to the user's clients (none when the user's
// representative cannot be read): false when it failed or found no row (after `semLinhas`).
bool AbreConsultaRelClientes(Query& q, const QStringList& sql, const QVariantMap& parametros, const QString& semLinhas);
