/*
 * Turns stored client values into the text the reports print, and opens their query only after
 * narrowing it to the clients the user may see.
 */
#include "partners/FiltroRelClientes.h"

#include "core/ClientesRepresentante.h"
#include "core/UnitUtil.h"
#include "db/Query.h"

#include <QLatin1Char>

QString DocumentoRelCliente(const QString& tipo, const QString& cgc, const QString& cpf)
{
    return tipo == QLatin1String("F") ? FormataCpf(cpf) : FormataCnpj(cgc);
}

// Cuts by position, so it needs the bare digits: "12345678" gives "12345-678", and anything after
// the eighth character is dropped.
QString CepRelCliente(const QString& cep)
{
    return cep.left(5) + QLatin1Char('-') + cep.mid(5, 3);
}

// Empty parts keep their separators: "RUA", "A", "10" and no complement give "RUA  A 10 " with a
// trailing blank.
QString EnderecoFichaCliente(const QString& logradouro, const QString& endereco, const QString& numero,
                             const QString& complemento)
{
    return logradouro.trimmed() + QStringLiteral("  ") + endereco.trimmed() + QLatin1Char(' ') + numero + QLatin1Char(' ') +
           complemento.trimmed();
}

QString SelectRelClientes()
{
    return QStringLiteral("select CLIENTES.*, BAIRRO.BAIRRO as NOMEBAIRRO, CIDADE.CIDADE as NOMECIDADE,"
                          " ESTADO.DESCREST as NOMEESTADO\n"
                          "from CLIENTES\n"
                          "left join BAIRRO on BAIRRO.CODBAI = CLIENTES.BAIRES\n"
                          "left join CIDADE on CIDADE.CODCID = CLIENTES.CIDRES\n"
                          "left join ESTADO on ESTADO.CDEST = CLIENTES.ESTRES\n");
}

bool AbreConsultaRelClientes(Query& q, const QStringList& sql, const QVariantMap& parametros, const QString& semLinhas)
{
    // Copies, because the restriction changes both the lines and the parameters. If it fails, the
    // query is never opened.
    QStringList linhas = sql;
    QVariantMap todos = parametros;
    if (!RestringeLinhasClientes(linhas, todos))
        return false;
    return TFiltroRelatorio::AbreConsultaRelatorio(q, linhas.join(QLatin1Char('\n')), todos, semLinhas);
}
