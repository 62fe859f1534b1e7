/*
 * Copies one store's PARAMETROS row into a plain structure that outlives the query, and turns its
 * optional numbers into text for the forms. The read runs in the transaction it is given, so it
 * sees what that transaction has already changed. Null numbers stay distinct from zero from the
 * read through to the text shown.
 */
#include "core/ParametrosLoja.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

ParametrosLoja LeParametrosLoja(Transaction& transacao, const QString& loja)
{
    ParametrosLoja p;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select VALIDADE, PRAZOENTREGA, CONDICAO, FATMINIMO, ALTERAORC, MONTAPRODUTOS, MODELOIMPRESSORA, "
                            "REGISTROSNOTAFISCAL, TIPONOTA, TIPONOTACFOP, GERARFINANCEIRO, NUMERONOTAFISCAL, NOTAFISCAL1, "
                            "NOTAFISCAL2, MODELO, PRODAUTOMATICO, TAMDESCRPRODUTO, MARCAEMPRESAS, DECIMAIS, EXECUTAALTERADADOS, "
                            "CLIENTESDIVERSOS, MOSTRAPEDIDOS, RATEIOCOMPRAS, CDMPGVENDA, CODCONTAVENDA, CDMPGRECNF, "
                            "CODCONTACOMPRA, CDPLANCOMPRA, CDPLANFRETE, CODCONTACAIXA, CHEQUEVISTA, CHEQUEPRE, "
                            "DIASCHEQUESUPERIOR, DIASCHEQUEINFERIOR, DIASCHEQUEINTERESTADUALSUP, DIASCHEQUEINTERESTADUALINF "
                            "from PARAMETROS where CDLOJA = :CDLOJA"));
    // The code is trimmed before binding, so " 01 " looks for the row of "01".
    q.setParam(QStringLiteral("CDLOJA"), loja.trimmed());
    q.open();
    if (q.eof())
        return p;
    // The three readers below share the open query and its current record, so they work just until
    // it is closed. Each column they name must also be in the select list above.
    auto texto = [&](const char* coluna) { return q.fieldByName(QLatin1String(coluna)).asString(); };
    // Spaces are ignored, so "S " is true; "N", a lower-case "s" and an empty value are false.
    auto sim = [&](const char* coluna) { return texto(coluna).trimmed() == QLatin1String("S"); };
    // A null column gives no value while a stored 0 gives 0, so a caller can tell "not filled in"
    // from a real zero.
    auto inteiro = [&](const char* coluna) -> std::optional<int> {
        const Field& f = q.fieldByName(QLatin1String(coluna));
        return f.isNull() ? std::nullopt : std::optional<int>(f.asInteger());
    };
    // Set once a row is known to be there; the early return above leaves it false.
    p.existe = true;
    p.validade = texto("VALIDADE");
    p.prazoEntrega = texto("PRAZOENTREGA");
    p.condicao = texto("CONDICAO");
    p.fatMinimo = texto("FATMINIMO");
    p.alteraOrc = sim("ALTERAORC");
    p.montaProdutos = sim("MONTAPRODUTOS");
    p.modeloImpressora = inteiro("MODELOIMPRESSORA");
    p.registrosNotaFiscal = inteiro("REGISTROSNOTAFISCAL");
    p.tipoNota = texto("TIPONOTA");
    p.tipoNotaCfop = texto("TIPONOTACFOP");
    p.gerarFinanceiro = texto("GERARFINANCEIRO");
    // Read apart from the other numbers because it is 64 bits wide, which the int reader above
    // would cut short. Null again leaves it without a value.
    const Field& numero = q.fieldByName(QStringLiteral("NUMERONOTAFISCAL"));
    if (!numero.isNull())
        p.numeroNotaFiscal = numero.asInt64();
    p.notaFiscal1 = texto("NOTAFISCAL1");
    p.notaFiscal2 = texto("NOTAFISCAL2");
    p.modelo = texto("MODELO");
    p.prodAutomatico = texto("PRODAUTOMATICO");
    p.tamDescrProduto = texto("TAMDESCRPRODUTO");
    p.marcaEmpresas = texto("MARCAEMPRESAS");
    p.decimais = texto("DECIMAIS");
    p.executaAlteraDados = sim("EXECUTAALTERADADOS");
    p.clientesDiversos = inteiro("CLIENTESDIVERSOS");
    p.mostraPedidos = sim("MOSTRAPEDIDOS");
    p.rateioCompras = sim("RATEIOCOMPRAS");
    p.cdMpgVenda = texto("CDMPGVENDA");
    p.codContaVenda = inteiro("CODCONTAVENDA");
    p.cdMpgRecNf = texto("CDMPGRECNF");
    p.codContaCompra = inteiro("CODCONTACOMPRA");
    p.cdPlanCompra = texto("CDPLANCOMPRA");
    p.cdPlanFrete = texto("CDPLANFRETE");
    p.codContaCaixa = inteiro("CODCONTACAIXA");
    p.chequeVista = texto("CHEQUEVISTA");
    p.chequePre = texto("CHEQUEPRE");
    p.diasChequeSuperior = inteiro("DIASCHEQUESUPERIOR");
    p.diasChequeInferior = inteiro("DIASCHEQUEINFERIOR");
    p.diasChequeInterestadualSup = texto("DIASCHEQUEINTERESTADUALSUP");
    p.diasChequeInterestadualInf = texto("DIASCHEQUEINTERESTADUALINF");
    // By now every value has been copied into the structure, and the field references taken above
    // are not used again.
    q.close();
    return p;
}

// A stored 0 shows as "0"; an absent value shows as an empty text.
QString TextoDoParametro(const std::optional<int>& valor)
{
    return valor ? QString::number(*valor) : QString();
}

// The wide counterpart for the note number, so that a value above 2147483647 is shown whole.
QString TextoDoParametro(const std::optional<qint64>& valor)
{
    return valor ? QString::number(*valor) : QString();
}
