#include "reports/Unt_relNotasFiscaisManuais.h"

#include "core/DTMQUIROVAL.h"
#include "core/FiltroRelatorio.h"
#include "core/ItensDoDocumento.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QVariantMap>

#include <cmath>

TFrm_RelNotasFiscaisManuais* Frm_RelNotasFiscaisManuais = nullptr;

TFrm_RelNotasFiscaisManuais::TFrm_RelNotasFiscaisManuais(QWidget* parent) : TFiltroNotasFiscais(false, parent)
{
    setObjectName(QStringLiteral("Frm_RelNotasFiscaisManuais"));
    setWindowTitle(QStringLiteral("Relatório de notas fiscais manuais"));
}

TFrm_RelNotasFiscaisManuais::~TFrm_RelNotasFiscaisManuais()
{
    if (Frm_RelNotasFiscaisManuais == this)
        Frm_RelNotasFiscaisManuais = nullptr;
}

QString TFrm_RelNotasFiscaisManuais::SelecaoNotas() const
{
    return QStringLiteral("select CABVENDAS.NF, CABVENDAS.DTVND, CABVENDAS.NBOLETO, CABVENDAS.TBOLETO, CABVENDAS.CDLOJA,"
                          " CLIENTES.FANTASIA from CABVENDAS join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE where 1 = 1");
}

void TFrm_RelNotasFiscaisManuais::CondicoesProprias(ConsultaRel& c) const
{
    // A number that a note of any store holds was printed on a form.
    c.sql += QStringLiteral(" and CABVENDAS.NF is not null"
                            " and not exists (select 1 from CABNOTAFISCAL where CABNOTAFISCAL.NF = CABVENDAS.NF)");
}

Decimal TFrm_RelNotasFiscaisManuais::CalculaTotal()
{
    Query& q = *Qr_Relatorio;
    // The items of this very document: numbers repeat between stores and between kinds.
    const QVariantMap soma = BuscaLinha(
        DmQuiroval->DbQuiroval,
        QStringLiteral("select sum(%2) as TOTAL from MERCVENDAS join CABVENDAS on %1"
                       " where CABVENDAS.CDLOJA = :CDLOJA and CABVENDAS.NBOLETO = :NBOLETO and CABVENDAS.TBOLETO = :TBOLETO")
            .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS")),
                 // Each item in exact decimals, rounded once.
                 SqlProdutoRel(QStringLiteral("MERCVENDAS.QUANTIDADE"), QStringLiteral("MERCVENDAS.PRUNIT - MERCVENDAS.DESCONTO"))),
        {{QStringLiteral("CDLOJA"), q.fieldByName(QStringLiteral("CDLOJA")).asString()},
         {QStringLiteral("NBOLETO"), q.fieldByName(QStringLiteral("NBOLETO")).asInteger()},
         {QStringLiteral("TBOLETO"), q.fieldByName(QStringLiteral("TBOLETO")).asString()}});
    return dbvalue::toDecimal(soma.value(QStringLiteral("TOTAL")), 2);
}
