#include "core/ParametrosLoja.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

ParametrosLoja LeParametrosLoja(Transaction& transacao, const QString& loja)
{
    ParametrosLoja p;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select VALIDADE, PRAZOENTREGA, CONDICAO, FATMINIMO, MODELOIMPRESSORA, REGISTROSNOTAFISCAL, "
                            "TIPONOTA, TIPONOTACFOP, GERARFINANCEIRO, NUMERONOTAFISCAL, NOTAFISCAL2, PRODAUTOMATICO, "
                            "TAMDESCRPRODUTO, MARCAEMPRESAS, CHEQUEVISTA, CHEQUEPRE from PARAMETROS where CDLOJA = :CDLOJA"));
    q.setParam(QStringLiteral("CDLOJA"), loja.trimmed());
    q.open();
    if (q.eof())
        return p;
    auto texto = [&](const char* coluna) { return q.fieldByName(QLatin1String(coluna)).asString(); };
    p.existe = true;
    p.validade = texto("VALIDADE");
    p.prazoEntrega = texto("PRAZOENTREGA");
    p.condicao = texto("CONDICAO");
    p.fatMinimo = texto("FATMINIMO");
    const Field& modelo = q.fieldByName(QStringLiteral("MODELOIMPRESSORA"));
    if (!modelo.isNull())
        p.modeloImpressora = modelo.asInteger();
    p.registrosNotaFiscal = q.fieldByName(QStringLiteral("REGISTROSNOTAFISCAL")).asInteger();
    p.tipoNota = texto("TIPONOTA");
    p.tipoNotaCfop = texto("TIPONOTACFOP");
    p.gerarFinanceiro = texto("GERARFINANCEIRO");
    const Field& numero = q.fieldByName(QStringLiteral("NUMERONOTAFISCAL"));
    if (!numero.isNull())
        p.numeroNotaFiscal = numero.asInt64();
    p.notaFiscal2 = texto("NOTAFISCAL2");
    p.prodAutomatico = texto("PRODAUTOMATICO");
    p.tamDescrProduto = texto("TAMDESCRPRODUTO");
    p.marcaEmpresas = texto("MARCAEMPRESAS");
    p.chequeVista = texto("CHEQUEVISTA");
    p.chequePre = texto("CHEQUEPRE");
    q.close();
    return p;
}
