#pragma once
// The agency sale's header as its editor's field table gives the save, for the tests that call the
// rule: the sale's own columns from the posting's fields of `v` (as the editor shows them), then
// the columns of the case.
#include "core/GravacaoCadastro.h"
#include "db/Decimal.h"
#include "sales/LancamentoVendaAgencia.h"

#include <QVariant>

#include <algorithm>

inline QVariant ReaisAgencia(qint64 centavos)
{
    return QVariant::fromValue(Decimal(centavos, 2));
}

inline ValoresCadastro CabecalhoAgencia(const VendaAgenciaLancada& v, const ValoresCadastro& valores)
{
    auto ouNulo = [](qint64 n) { return n > 0 ? QVariant(n) : QVariant(); };
    ValoresCadastro c{{QStringLiteral("DTVND"), v.data},
                      {QStringLiteral("CDCLIE"), ouNulo(v.cliente)},
                      {QStringLiteral("CDCLIE1"), ouNulo(v.clienteReceber)},
                      {QStringLiteral("CDCOM"), v.representante.isEmpty() ? QVariant() : QVariant(v.representante)},
                      {QStringLiteral("CDFRN1"), ouNulo(v.credor)},
                      {QStringLiteral("NF"), v.notaFiscal.isEmpty() ? QVariant() : QVariant(v.notaFiscal.toLongLong())}};
    for (const auto& valor : valores) {
        auto igual = [&valor](const auto& c) { return c.first == valor.first; };
        c.erase(std::remove_if(c.begin(), c.end(), igual), c.end());
        c.append(valor);
    }
    return c;
}
