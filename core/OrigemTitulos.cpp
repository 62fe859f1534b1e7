/*
 * Builds the SQL text that picks out, for a receivables alias, the unmarked titles posted by the
 * agency sale. Number, client and representative must agree with the sale's header and the parcel
 * with one of its instalments; the ordinary sale's histories are then excluded. A null history
 * passes by its own test, since "not" over null would reject the row.
 */
#include "core/OrigemTitulos.h"

namespace {

// The histories the ordinary sale's postings write into its receivables.
QString historicoDeVendaComum(const QString& r)
{
    return QStringLiteral(
               "(%1.HISTCR in ('ENVIO DE ENTREGA FUTURA', 'FATURA DE ENTREGA FUTURA') "
               "or %1.HISTCR starting with 'VENDA DE PRODUTO' or %1.HISTCR containing 'FRETE DE ' "
               "or exists (select 1 from PARCVENDAS pv where pv.CDLOJA = %1.CDLOJA and pv.NBOLETO = %1.NBOLETO "
               "and pv.NPARCELA = %1.PARCELA and pv.HISTORICO > '' and %1.HISTCR starting with pv.HISTORICO))")
        .arg(r);
}

} // namespace

QString CondicaoTituloSemMarcaDaVendaAgencia(const QString& r)
{
    return QStringLiteral(
               "(exists (select 1 from CABVENDAST a where a.CDLOJA = %1.CDLOJA and a.NBOLETO = %1.NBOLETO "
               "and a.TBOLETO = 'T' and coalesce(%1.NTITULO, '') = coalesce(cast(a.NF as varchar(11)), '') "
               "and coalesce(%1.CDCLIE, 0) = coalesce(a.CDCLIE1, 0) and coalesce(%1.CDCOM, '') = coalesce(a.CDCOM, '') "
               "and %1.PARCELA in (select p.NPARCELA from PARCVENDAST p where p.CDLOJA = %1.CDLOJA "
               "and p.NBOLETO = %1.NBOLETO)) and (%1.HISTCR is null or not %2))")
        .arg(r, historicoDeVendaComum(r));
}
