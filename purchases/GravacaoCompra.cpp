// The posting of a purchase typed in its window (its items, instalments and the orders it serves),
// read from the window's fields; the rules it runs on are purchases/LancamentoCompras.
#include "purchases/GravacaoCompra.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/Sessao.h"
#include "core/TelaPar.h"
#include "core/UsuarioFez.h"
#include "db/BrLocale.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "finance/CamposTitulo.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/TitulosPagar.h"
#include "purchases/LancamentoCompras.h"
#include "purchases/RegrasCompras.h"
#include "purchases/RegrasPedidosFornecedor.h"
#include "purchases/Unt_DetalhesCabCompras.h"
#include "stock/LancamentoEstoque.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// Runs in the middle of the open transaction. The events are processed so that the label repaints,
// and user input is excluded so that no click or key can change the window's fields or start
// another action during the posting.
void EstagioCompras(TFrm_DetalhesCabCompras& f, const QString& texto)
{
    f.LblStatus->setText(texto);
    f.LblStatus->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Gives null for blank or non-numeric text: " 45 " becomes 45, "45a" and "" become null.
QVariant NumeroOuNuloCompras(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

QVariant TextoOuNuloCompras(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
}

// CMPPER and PRECOMEDIO of the row the purchase writes: the product, the colour and the store.
QPair<double, double> AcumuladoCompras(Transaction& t, const QString& produto, const QString& cor, const QString& loja)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select coalesce(CMPPER, 0), coalesce(PRECOMEDIO, 0) from MERLOJ "
                            "where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"));
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.setParam(QStringLiteral("COR"), cor);
    q.setParam(QStringLiteral("LOJA"), loja);
    q.open();
    // A product without a row in that store and colour starts from zero purchased and zero
    // average.
    if (q.eof())
        return {0, 0};
    return {q.field(0).asFloat(), q.field(1).asFloat()};
}

} // namespace

// Posts the items first and then, if the purchase generates payables, the instalments. Everything
// runs in the caller's transaction and nothing is committed here, so an exception in any step must
// make the caller roll the whole purchase back.
void AlteraOutrasTabelas(TFrm_DetalhesCabCompras& f, Transaction& t)
{
    const QString nota = f.Edt_nota->text().trimmed();
    const int fornecedor = f.Edt_Fornec->text().trimmed().toInt();
    const QString loja = f.Loja();
    const QDate entrada = f.Dtp_Entrada->date();
    // The first order field alone decides between the two ways of posting. It governs the order
    // balance, the product updates, and the item number and store written below.
    const bool comPedido = !f.Edt_Pedido->text().trimmed().isEmpty();
    const bool rateio = ParametrosDaLojaAtual().rateioCompras;
    const QString usuario = sessao::UsuarioAtual().left(10);
    // Taken once, so the stock entries and the payables of one purchase carry the same moment.
    const QDateTime agora = QDateTime::currentDateTime();
    // Pairs of product and order whose average is not calculated; the list is read only for
    // purchases with an order.
    const QList<QPair<QString, int>> fixos = comPedido ? PrecoMedioFixoCompras() : QList<QPair<QString, int>>();
    TLancamentoEstoque estoque(t);
    // One stock document covers all the items. Its number joins the supplier and the note, as two
    // suppliers may use the same note number.
    const DocumentoEstoque documento{QString::fromLatin1(TipoDocCompra), loja, NumeroDocCompra(fornecedor, nota)};

    EstagioCompras(f, comPedido ? QStringLiteral("STATUS: Mudando status dos produtos no pedido.")
                                : QStringLiteral("STATUS: Atualizando movimentos dos produtos."));
    MemTable& itens = *f.ClientDataSetProdutos;
    DataSet::ControlsDisabled parado(itens);
    int sequencial = 0;
    for (itens.first(); !itens.eof(); itens.next()) {
        // Counts from 1 in the order of the table and becomes the ITEM of purchases without an
        // order, so their third row is stored as 3.
        ++sequencial;
        auto texto = [&itens](const char* c) { return itens.fieldByName(QLatin1String(c)).asString().trimmed(); };
        auto numero = [&itens](const char* c) { return itens.fieldByName(QLatin1String(c)).asFloat(); };
        const QString produto = texto("CDMRC");
        // Unlike the other texts, the colour is not trimmed: it goes as it stands into the
        // comparisons with MERLOJ.COR and into the stock entry.
        const QString cor = itens.fieldByName(QStringLiteral("COR")).asString();
        // An item without a store of its own belongs to the store of the purchase.
        const QString lojaItem = texto("CDLOJA").isEmpty() ? loja : texto("CDLOJA");
        const double quantidade = numero("QUANTFAT");
        // A blank or non-numeric order gives 0, which the tests for >= 1 below take as an item
        // that serves no order.
        const int pedido = texto("nPedido").toInt();
        const QDate validade = itens.fieldByName(QStringLiteral("Validade")).asDate();
        if (comPedido)
            EstagioCompras(f, QStringLiteral("STATUS: Atualizando movimento dos produtos."));

        // The served quantity of the item's order line, read under its lock: a line deleted at
        // another workstation (its order with it) while the question waited refuses the purchase,
        // which would otherwise lower an on-order balance the deletion already lowered.
        if (comPedido && pedido >= 1 && !AtendeItemPedidoFornecedor(t, pedido, lojaItem, produto, cor, quantidade, entrada))
            throw ErroDeEntrada(MensagemPedidoFornecedorSemItem(pedido, produto, cor));

        // The average reads the row before this entry counts in it.
        CustoItemCompra c;
        c.prunit = numero("PRUNIT");
        c.desconto = numero("DESCONTO");
        c.frete = numero("FRETE");
        c.ipi = numero("IPI");
        c.descontoRateio = numero("DESCONTORATEIO");
        c.freteUnit = numero("FRETEUNIT");
        c.quantidade = quantidade;
        // This unit cost feeds the average and the registered cost. The stock value and the stored
        // item keep the plain PRUNIT instead.
        const double custo = AtualizaCusto(c);
        // Has to stay ahead of the stock entry, which adds to the quantity purchased; read
        // afterwards, this quantity would be weighed twice.
        const auto [comprado, medioAnterior] = AcumuladoCompras(t, produto, cor, lojaItem);
        double medio = CalculaPrecoMedio(medioAnterior, comprado, custo, quantidade);
        // A fixed pair takes the item's price as its average, without the freight, discount and
        // IPI that went into `custo`. Both the product and the order must match.
        if (comPedido && fixos.contains(QPair<QString, int>(produto, pedido)))
            medio = c.prunit;

        // The stock entry, with the quantity purchased in the period and the order balance.
        LinhaEstoque l;
        l.produto = produto;
        l.cor = cor;
        l.loja = lojaItem;
        l.data = entrada;
        l.documento = nota;
        l.notaFiscal = nota;
        l.codigo = QStringLiteral("01");
        l.quantidade = quantidade;
        // Price times quantity, before discount, freight or IPI: 10 units at 2.50 enter as 25.00.
        l.valor = c.prunit * quantidade;
        l.fornecedor = fornecedor;
        l.palet = texto("Palet");
        l.prat = texto("Prat");
        l.lote = texto("Lote");
        l.validade = validade;
        l.usuario = usuario;
        l.quando = agora;
        // The same condition under which the order line was served above. The two must change
        // together, or the order balance and the served quantity would disagree.
        l.servePedido = comPedido && pedido >= 1;
        estoque.Lanca(documento, l);

        // With an order the item's ICMS ST is a line total and is spread over the quantity: 30.00
        // over 12 units gives 2.50. The rounding tests also keep a zero quantity out of the
        // division; an amount or quantity that rounds to 0 gives 0. Without an order the value is
        // stored as it is.
        const double vIcmsSt = numero("vICMSST");
        const double prfrn = comPedido ? (std::round(vIcmsSt) > 0 && std::round(quantidade) > 0 ? vIcmsSt / quantidade : 0.0)
                                       : vIcmsSt;
        EstagioCompras(f, QStringLiteral("STATUS: Atualizando preço de custo do produto."));
        // Reaches only the row of the item's own store, so the averages of the same product and
        // colour elsewhere stay as they were.
        ExecutaSql(t,
                       QStringLiteral("update MERLOJ set PRECOMEDIO = :PRECOMEDIO, PRFRN = :PRFRN "
                                "where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"),
                       {{QStringLiteral("PRECOMEDIO"), medio},
                        {QStringLiteral("PRFRN"), prfrn},
                        {QStringLiteral("CDMRC"), produto},
                        {QStringLiteral("COR"), cor},
                        {QStringLiteral("LOJA"), lojaItem}});

        // The product's data.
        const QString muda = texto("MUDA");
        // The sale price and margin change only in purchases without an order, and only when the
        // item asks for it with "S".
        if (!comPedido && texto("MUDAVENDA") == QLatin1String("S"))
            ExecutaSql(t, QStringLiteral("update MERCAD set PRVENDA1 = :PRVENDA, PERCVENDA = :MARGEM where CDMRC = :CDMRC"),
                           {{QStringLiteral("PRVENDA"), numero("PRVENDA")},
                            {QStringLiteral("MARGEM"), numero("MARGEM")},
                            {QStringLiteral("CDMRC"), produto}});
        // Makes this purchase's supplier the product's registered one; it applies with or without
        // an order.
        if (texto("MUDAFORN") == QLatin1String("S"))
            ExecutaSql(t, QStringLiteral("update MERCAD set CDFRN = :CDFRN where CDMRC = :CDMRC"),
                           {{QStringLiteral("CDFRN"), fornecedor}, {QStringLiteral("CDMRC"), produto}});
        if (comPedido) {
            // There is no store in the condition, so the new cost reaches the product and colour
            // in every store.
            if (muda == QLatin1String("S"))
                ExecutaSql(t, QStringLiteral("update MERLOJ set PRUNIT = :PRUNIT where CDMRC = :CDMRC and COR = :COR"),
                               {{QStringLiteral("PRUNIT"), custo}, {QStringLiteral("CDMRC"), produto}, {QStringLiteral("COR"), cor}});
            if (!texto("NCM").isEmpty())
                ExecutaSql(t, QStringLiteral("update IMPOSTOMERC set NCM = :NCM where CDMRC = :CDMRC"),
                               {{QStringLiteral("NCM"), texto("NCM")}, {QStringLiteral("CDMRC"), produto}});
        } else if (muda != QLatin1String("N")) {
            // Without an order anything but "N" updates the register, so a blank MUDA counts as
            // yes here. The cost written is the worked unit cost, not the typed price.
            ExecutaSql(t,
                           QStringLiteral("update MERCAD set DATACST = :DATACST, CUSTO = :CUSTO, IPICOMPRA = :IPICOMPRA "
                                    "where CDMRC = :CDMRC"),
                           {{QStringLiteral("DATACST"), entrada},
                            {QStringLiteral("CUSTO"), custo},
                            {QStringLiteral("IPICOMPRA"), numero("PERCIPI")},
                            {QStringLiteral("CDMRC"), produto}});
        } else {
            // With "N" the cost and IPI stay, but the date of the last entry is still recorded.
            ExecutaSql(t, QStringLiteral("update MERCAD set DATACST = :DATACST where CDMRC = :CDMRC"),
                           {{QStringLiteral("DATACST"), entrada}, {QStringLiteral("CDMRC"), produto}});
        }
        // Requires exactly "S", with or without an order, so a blank MUDA leaves the ICMS rate
        // alone.
        if (muda == QLatin1String("S"))
            ExecutaSql(t, QStringLiteral("update IMPOSTOMERC set ICMS = :ICMS where CDMRC = :CDMRC"),
                           {{QStringLiteral("ICMS"), br::taxaGravada(numero("PERCICMS"))}, {QStringLiteral("CDMRC"), produto}});

        // The item's tax values as the note gives them; those of an item typed by hand are worked
        // from its quantity, price, discount and rate.
        const ValoresFiscaisItemCompra fiscais = ValoresFiscaisDoItemCompra(quantidade, c.prunit, c.desconto, numero("PERCICMS"));
        // Null, not zero, is what asks for the calculated value: a note that brings 0 keeps 0. The
        // calculated amounts are whole numbers of cents, which ValorMonetario turns into the value
        // to store.
        auto daNota = [&itens](const char* campo, qint64 calculado) {
            const Field& v = itens.fieldByName(QLatin1String(campo));
            return v.isNull() ? ValorMonetario(calculado) : QVariant(v.asFloat());
        };
        // The ICMS ST values have no calculated substitute, so what the item lacks is stored as
        // null rather than as 0.
        auto daNotaOuNulo = [&itens](const char* campo) {
            const Field& v = itens.fieldByName(QLatin1String(campo));
            return v.isNull() ? QVariant() : QVariant(v.asFloat());
        };

        // The item row.
        EstagioCompras(f, QStringLiteral("STATUS: Inserindo produto na tabela de compras."));
        // With an order the row keeps the item's own number and store; without one it takes the
        // running count and the store of the purchase. The apportioned freight and discount are
        // stored as 0 when the store does not apportion, although they already entered the cost
        // above. An item that serves no order gets a null NPEDIDO.
        ExecutaSql(
            t,
            QStringLiteral("insert into MERCCOMPRAS (ITEM, CDFRN, NDOCUM, CDMRC, COR, CDLOJA, NPEDIDO, QUANTFAT, PRUNIT, "
                     "DESCONTO, IPI, PERCIPI, PERCICMS, FRETE, DESCONTORATEIO, FRETEUNIT, PRVENDA, MARGEM, MUDA, "
                     "MUDAVENDA, MUDAFORN, CDMRCFRN, CFOP, PALET, PRAT, LOTE, VALIDADE, VLITEM, BASEICMS, VALORICMS, "
                     "BASEICMSST, PERCICMSST, VALORICMSST) values (:ITEM, :CDFRN, "
                     ":NDOCUM, :CDMRC, :COR, :CDLOJA, :NPEDIDO, :QUANTFAT, :PRUNIT, :DESCONTO, :IPI, :PERCIPI, "
                     ":PERCICMS, :FRETE, :DESCONTORATEIO, :FRETEUNIT, :PRVENDA, :MARGEM, :MUDA, :MUDAVENDA, "
                     ":MUDAFORN, :CDMRCFRN, :CFOP, :PALET, :PRAT, :LOTE, :VALIDADE, :VLITEM, :BASEICMS, :VALORICMS, "
                     ":BASEICMSST, :PERCICMSST, :VALORICMSST)"),
            {{QStringLiteral("ITEM"), comPedido ? itens.fieldByName(QStringLiteral("ITEM")).asInteger() : sequencial},
             {QStringLiteral("CDFRN"), fornecedor},
             {QStringLiteral("NDOCUM"), nota},
             {QStringLiteral("CDMRC"), produto},
             {QStringLiteral("COR"), cor},
             {QStringLiteral("CDLOJA"), comPedido ? lojaItem : loja},
             {QStringLiteral("NPEDIDO"), pedido >= 1 ? QVariant(pedido) : QVariant()},
             {QStringLiteral("QUANTFAT"), quantidade},
             {QStringLiteral("PRUNIT"), c.prunit},
             {QStringLiteral("DESCONTO"), c.desconto},
             {QStringLiteral("IPI"), c.ipi},
             {QStringLiteral("PERCIPI"), numero("PERCIPI")},
             {QStringLiteral("PERCICMS"), numero("PERCICMS")},
             {QStringLiteral("FRETE"), rateio ? c.frete : 0.0},
             {QStringLiteral("DESCONTORATEIO"), rateio ? c.descontoRateio : 0.0},
             {QStringLiteral("FRETEUNIT"), c.freteUnit},
             {QStringLiteral("PRVENDA"), numero("PRVENDA")},
             {QStringLiteral("MARGEM"), numero("MARGEM")},
             {QStringLiteral("MUDA"), muda},
             {QStringLiteral("MUDAVENDA"), texto("MUDAVENDA")},
             {QStringLiteral("MUDAFORN"), texto("MUDAFORN")},
             {QStringLiteral("CDMRCFRN"), comPedido ? TextoOuNuloCompras(texto("CDMRCFRN")) : QVariant()},
             {QStringLiteral("CFOP"), TextoOuNuloCompras(texto("CFOP"))},
             {QStringLiteral("PALET"), TextoOuNuloCompras(texto("Palet"))},
             {QStringLiteral("PRAT"), TextoOuNuloCompras(texto("Prat"))},
             {QStringLiteral("LOTE"), TextoOuNuloCompras(texto("Lote"))},
             {QStringLiteral("VALIDADE"), validade.isValid() ? QVariant(validade) : QVariant()},
             {QStringLiteral("VLITEM"), daNota("VLITEM", fiscais.valor)},
             {QStringLiteral("BASEICMS"), daNota("BASEICMS", fiscais.baseIcms)},
             {QStringLiteral("VALORICMS"), daNota("VALORICMS", fiscais.icms)},
             {QStringLiteral("BASEICMSST"), daNotaOuNulo("BASEICMSST")},
             {QStringLiteral("PERCICMSST"), daNotaOuNulo("pICMSST")},
             {QStringLiteral("VALORICMSST"), daNotaOuNulo("vICMSST")}});

        // The storage data of the product.
        if (validade.isValid())
            ExecutaSql(t, QStringLiteral("update MERCAD set VALIDADE = :VALIDADE where CDMRC = :CDMRC"),
                           {{QStringLiteral("VALIDADE"), validade}, {QStringLiteral("CDMRC"), produto}});
        // The second letter tells the two columns apart: "PALET" has an A there and reads the
        // Palet field, "PRAT" an R and reads Prat. The column name is put into the text because a
        // name cannot be a parameter. A blank value leaves the product's registered place
        // unchanged.
        for (const char* campo : {"PALET", "PRAT"}) {
            const QString v = texto(campo[1] == 'A' ? "Palet" : "Prat");
            if (!v.isEmpty())
                ExecutaSql(t, QStringLiteral("update MERCAD set %1 = :VALOR where CDMRC = :CDMRC").arg(QLatin1String(campo)),
                               {{QStringLiteral("VALOR"), v}, {QStringLiteral("CDMRC"), produto}});
        }
    }
    if (comPedido && DmQuiroval) {
        // These shared queries may still hold the order as it was before its lines were served;
        // closed, they have to be read again.
        for (Query* q : {DmQuiroval->Qr_CabPedForn, DmQuiroval->Qr_MercPedForn})
            if (q)
                q->close();
    }

    // The payables and the instalments.
    if (f.RgPagar->ItemIndex() != 0)
        return;
    // Reached only with the first option of RgPagar. With another one the function has already
    // returned, leaving neither payables nor PARCCOMPRAS rows.
    EstagioCompras(f, QStringLiteral("STATUS: Analisando contas a pagar."));
    const ParametrosLoja parametros = ParametrosDaLojaAtual();
    const QString planoCompra = parametros.cdPlanCompra.trimmed();
    const QString planoFrete = parametros.cdPlanFrete.trimmed();
    AutorFinanceiro autor = AutorAtual();
    // The author starts from the current session, but the store is that of the purchase, which may
    // differ from the session's.
    autor.loja = loja;
    autor.usuario = usuario;
    autor.momento = agora;
    MemTable& parcelas = *f.ClientDataSetParcelas;
    DataSet::ControlsDisabled paradas(parcelas);
    for (parcelas.first(); !parcelas.eof(); parcelas.next()) {
        auto campo = [&parcelas](const char* c) -> const Field& { return parcelas.fieldByName(QLatin1String(c)); };
        // An instalment with a carrier is a freight payable. With supplier 12 and CDFRNFRETE 7,
        // the payable goes to 7 under the freight plan; without a carrier it goes to 12 under the
        // purchase plan.
        const int transportador = campo("CDFRNFRETE").isNull() ? 0 : campo("CDFRNFRETE").asInteger();
        TituloPagar titulo;
        titulo.fornecedor = transportador >= 1 ? transportador : fornecedor;
        titulo.plano = transportador >= 1 ? planoFrete : planoCompra;
        titulo.conta = campo("CODCONTA").isNull() ? 0 : campo("CODCONTA").asInteger();
        titulo.ntitulo = nota;
        titulo.dtitulo = f.Dtp_Emissao->date();
        titulo.parcela = campo("NPARCELA").asInteger();
        titulo.centroCusto = f.Edt_Centro->text().trimmed();
        titulo.vencimento = campo("DTVENCIM").asDate();
        titulo.meio = campo("CDMPG").asString().trimmed();
        // In cents, rounded rather than cut: 19.99 * 100 falls just below 1999 in floating point
        // and truncation would give 1998.
        titulo.valor = std::llround(campo("VALOR").asFloat() * 100);
        titulo.historico = campo("OBS").asString();
        titulo.nduplic = campo("CHEQUE").asString().trimmed();
        // -1 stands for no type, because 0 is a type that has to be kept; it becomes null again in
        // PARCCOMPRAS.
        titulo.tipoCheque = campo("TIPOCHEQUE").isNull() ? -1 : campo("TIPOCHEQUE").asInteger();
        InsereTituloPagar(t, titulo, autor);

        EstagioCompras(f, QStringLiteral("STATUS: Inserindo vencimentos na tabela de compras."));
        // The row belongs to the purchase, so CDFRN is the note's supplier even when the payable
        // went to a carrier. It reuses the values of `titulo`, which keeps both records equal in
        // due date, amount and account; account 0 is stored as null.
        ExecutaSql(t,
                       QStringLiteral("insert into PARCCOMPRAS (CDFRN, NDOCUM, PARCELA, CDLOJA, DTVENCIM, VALOR, OBS, CDMPG, "
                                "CODCONTA, CHEQUE, TIPOCHEQUE) values (:CDFRN, :NDOCUM, :PARCELA, :CDLOJA, :DTVENCIM, "
                                ":VALOR, :OBS, :CDMPG, :CODCONTA, :CHEQUE, :TIPOCHEQUE)"),
                       {{QStringLiteral("CDFRN"), fornecedor},
                        {QStringLiteral("NDOCUM"), nota},
                        {QStringLiteral("PARCELA"), titulo.parcela},
                        {QStringLiteral("CDLOJA"), loja},
                        {QStringLiteral("DTVENCIM"), titulo.vencimento},
                        {QStringLiteral("VALOR"), ValorMonetario(titulo.valor)},
                        {QStringLiteral("OBS"), TextoOuNuloCompras(titulo.historico)},
                        {QStringLiteral("CDMPG"), TextoOuNuloCompras(titulo.meio)},
                        {QStringLiteral("CODCONTA"), titulo.conta ? QVariant(titulo.conta) : QVariant()},
                        {QStringLiteral("CHEQUE"), TextoOuNuloCompras(titulo.nduplic)},
                        {QStringLiteral("TIPOCHEQUE"), titulo.tipoCheque >= 0 ? QVariant(titulo.tipoCheque) : QVariant()}});
    }
}

// Refreshes the situation of the orders named in the three order fields, skipping those blank or
// not numeric. The orders come from these fields and not from the items' nPedido, so an order
// present only in an item is not refreshed here.
void GravaCabecalhoPedido(TFrm_DetalhesCabCompras& f, Transaction& t)
{
    for (QLineEdit* e : {f.Edt_Pedido, f.edt_Pedido2, f.edt_Pedido3}) {
        const QVariant pedido = NumeroOuNuloCompras(e->text());
        if (!pedido.isNull())
            AtualizaSituacaoPedidoFornecedor(t, pedido.toInt());
    }
}
