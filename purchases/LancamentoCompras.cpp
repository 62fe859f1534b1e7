/*
 * Posts a supplier's purchase into the tables it touches, and takes it out again. GravaCompra
 * refuses a repeated note, writes the header, then handles each item (order line, average cost,
 * stock entry, product data, item row), then the payables with their instalments, and leaves the
 * order situations for last, when the served quantities have moved. ExcluiCompra first asks
 * RecusaExclusaoCompra under locks and then undoes orders, stock and titles before it deletes the
 * rows. Both work inside a savepoint of the caller's transaction, know a purchase by supplier and
 * note number, and name its stock document through NumeroDocCompra.
 */
#include "purchases/LancamentoCompras.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "db/UpdateSql.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/TitulosPagar.h"
#include "db/BrLocale.h"
#include "platform/Caminhos.h"
#include "purchases/RegrasCompras.h"
#include "purchases/RegrasPedidosFornecedor.h"
#include "stock/LancamentoEstoque.h"

#include <QSettings>

#include <cmath>

// Note numbers repeat among suppliers, so the supplier goes in front: supplier 12 with note " 345
// " gives "12-345". Posting and deletion must build it alike, or the reversal would look for
// another document than the one posted.
QString NumeroDocCompra(int fornecedor, const QString& nota)
{
    return QString::number(fornecedor) + QLatin1Char('-') + nota.trimmed();
}

// The unit cost that feeds the average and the product's cost. Negative parts count as 0, though
// the result itself is not held at 0. With price 10, discount 1, freight 0.50, IPI 20 over 10
// units, apportioned discount 0.30 and unit freight 0.20: 9.50 + 2.00 - 0.30 + 0.20 = 11.40.
double AtualizaCusto(const CustoItemCompra& i)
{
    auto positivo = [](double v) { return v > 0 ? v : 0.0; };
    double custo = positivo(i.prunit) - positivo(i.desconto) + positivo(i.frete);
    // IPI is the amount of the whole line while the other parts are per unit, so it alone is
    // divided; a quantity of 0 leaves it out.
    if (i.ipi > 0 && i.quantidade != 0)
        custo += i.ipi / i.quantidade;
    return custo - positivo(i.descontoRateio) + positivo(i.freteUnit);
}

// Mean weighted by quantity: 30 units at an average of 10 and 10 more at 14 give (300 + 140) / 40
// = 11. With nothing bought before in the period, the new cost becomes the average.
double CalculaPrecoMedio(double precoMedio, double compradoNoPeriodo, double custo, double quantidade)
{
    const double peso = compradoNoPeriodo + quantidade;
    // Quantities that cancel out, or are both 0, would otherwise divide by zero.
    if (peso == 0)
        return 0;
    return (precoMedio * compradoNoPeriodo + custo * quantidade) / peso;
}

// Pairs of product and order number for which LancaItemCompra takes the item's price as the
// average. The built-in pairs apply only when the key is absent; a key that is present but empty
// gives none. An entry without exactly one colon, or whose second part is not an integer, is
// dropped without notice.
QList<QPair<QString, int>> PrecoMedioFixoCompras()
{
    const QSettings s(caminhos::conexaoIni(), QSettings::IniFormat);
    const QVariant valor = s.value(QStringLiteral("compras/PrecoMedioFixo"));
    const QString texto = valor.isValid() ? valor.toString() : QStringLiteral("27473:10241,88223:8879");
    QList<QPair<QString, int>> pares;
    for (const QString& par : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = par.split(QLatin1Char(':'));
        bool ok = false;
        const int pedido = p.value(1).trimmed().toInt(&ok);
        if (p.size() == 2 && ok)
            pares.append({p.value(0).trimmed(), pedido});
    }
    return pares;
}

// Gives the reason the purchase cannot be deleted, or an empty text when it can. With trava false
// it only looks; with trava true it also requires the header to exist still and takes row locks
// that last until the transaction ends, so the answer holds while ExcluiCompra goes on.
QString RecusaExclusaoCompra(Transaction& t, const CompraExcluida& c, bool trava)
{
    const QString bloqueio = trava ? QStringLiteral(" with lock") : QString();
    // Runs one query in the caller's transaction and tells only whether it found a row.
    auto le = [&](const QString& sql, const QVariantMap& parametros) {
        Query q(t.database(), t);
        q.setSql(sql);
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        const bool achou = !q.eof();
        q.close();
        return achou;
    };
    // The header first: a purchase return holds it while it saves.
    if (trava
        && !le(QStringLiteral("select NDOCUM from CABCOMPRAS where CDFRN = :CDFRN and NDOCUM = :NDOCUM with lock"),
               {{QStringLiteral("CDFRN"), c.fornecedor}, {QStringLiteral("NDOCUM"), c.nota}}))
        return RegistroLido::MensagemExcluido();
    // Another supplier's return of a note of the same number is not this purchase's.
    if (le(QStringLiteral("select first 1 NF from CABDEVCOMPRAS where NF = :NF and CDFRN = :CDFRN"),
           {{QStringLiteral("NF"), c.nota}, {QStringLiteral("CDFRN"), c.fornecedor}}))
        return QStringLiteral("Esta compra já tem uma devolução e não poderá ser deletada.");
    // Each payable under the creditor the posting gave it: the freight's is the carrier's. Locked,
    // every title of the purchase is read, so that a payment under way elsewhere fails on the lock.
    const QString titulos = QStringLiteral(
        "from CONTASAPAGAR c where c.CDLOJA = :CDLOJA and c.NTITULO = :NTITULO and (c.CDFRN = :CDFRN or (c.CDFRN = :TRANSP "
        "and c.PARCELA in (select PARCELA from PARCCOMPRAS where CDFRN = :CDFRN and NDOCUM = :NTITULO))) and ")
        + CondicaoPagarForaDaVendaAgencia(QStringLiteral("c"));
    // NTITULO does double duty in this query: it is the title number and also the NDOCUM of the
    // instalments. A title of the carrier counts only when its PARCELA is one of this purchase's
    // instalments.
    const QVariantMap p{{QStringLiteral("CDLOJA"), c.loja},
                        {QStringLiteral("NTITULO"), c.nota},
                        {QStringLiteral("CDFRN"), c.fornecedor},
                        {QStringLiteral("TRANSP"), c.transportador}};
    if (trava)
        le(QStringLiteral("select c.SEQUENCIA ") + titulos + bloqueio, p);
    // One title in situation P, the supplier's or the carrier's, is enough to refuse the whole
    // deletion.
    if (le(QStringLiteral("select first 1 c.SEQUENCIA ") + titulos + QStringLiteral(" and c.SITUACAO = 'P'"), p))
        return kParcelaLiquidadaCompra;
    return {};
}

// razao and total serve only the text of the user log; the purchase is found through c alone.
void ExcluiCompra(Transaction& t, const CompraExcluida& c, const QString& razao, double total, const QString& usuario)
{
    EmSavepoint(t, QStringLiteral("EXCLUI_COMPRA"), [&] {
        // Asked again here under locks, whatever an earlier call without them answered, and before
        // anything is changed.
        const QString recusa = RecusaExclusaoCompra(t, c, true);
        if (!recusa.isEmpty())
            throw ErroDeEntrada(recusa);
        const QVariantMap chave{{QStringLiteral("CDFRN"), c.fornecedor}, {QStringLiteral("NDOCUM"), c.nota}};
        Query itens(t.database(), t);
        itens.setSql(QStringLiteral("select * from MERCCOMPRAS where NDOCUM = :NDOCUM and CDFRN = :CDFRN order by ITEM"));
        itens.setParam(QStringLiteral("NDOCUM"), c.nota);
        itens.setParam(QStringLiteral("CDFRN"), c.fornecedor);
        // The loop collects what the later steps need: a stock line for each item, and each order
        // number once, so that an order serving several items is updated a single time.
        QList<LinhaEstoque> linhas;
        QList<int> pedidos;
        for (itens.open(); !itens.eof(); itens.next()) {
            const QString produto = itens.fieldByName(QStringLiteral("CDMRC")).asString();
            const QString cor = itens.fieldByName(QStringLiteral("COR")).asString();
            const QString lojaItem = itens.fieldByName(QStringLiteral("CDLOJA")).asString().trimmed();
            const double quantidade = itens.fieldByName(QStringLiteral("QUANTFAT")).asFloat();
            const Field& pedido = itens.fieldByName(QStringLiteral("NPEDIDO"));
            // A null or a number below 1 means the item was bought without an order.
            const bool comPedido = !pedido.isNull() && pedido.asInteger() >= 1;
            if (comPedido) {
                // The negated quantity takes back what the posting served: an item of 5 passes -5.
                // The result is not tested, unlike in LancaItemCompra, where a false one refuses
                // the purchase.
                AtendeItemPedidoFornecedor(t, pedido.asInteger(), lojaItem, produto, cor, -quantidade, QDate::currentDate());
                if (!pedidos.contains(pedido.asInteger()))
                    pedidos << pedido.asInteger();
            }
            LinhaEstoque l;
            l.produto = produto;
            l.cor = cor;
            l.loja = lojaItem;
            // The same code the posting gives its stock lines.
            l.codigo = QStringLiteral("01");
            l.quantidade = quantidade;
            l.servePedido = comPedido;
            linhas << l;
        }
        itens.close();
        // The orders the purchase served follow their lines: pending again.
        for (int pedido : pedidos)
            AtualizaSituacaoPedidoFornecedor(t, pedido);
        // The stock entries go, and every counter they moved comes back.
        TLancamentoEstoque estoque(t);
        // Type, store and number must be the three that LancaItemCompra posted under, since they
        // name the document to reverse.
        estoque.Estorna({QString::fromLatin1(TipoDocCompra), c.loja, NumeroDocCompra(c.fornecedor, c.nota)}, linhas);

        GravaUsuarioFez(t,
                        {QStringLiteral("Tela Compras"),
                         QStringLiteral("Excluiu a Nota fiscal nº ") + c.nota + QStringLiteral(", do fornecedor ") + razao.left(20)
                             + QStringLiteral(",  no valor de R$ ") + br::number(total, 2)},
                        usuario);

        // The instalment rows say which titles to remove, one PARCELA and store at a time, so they
        // are read before they are deleted below.
        Query parcelas(t.database(), t);
        parcelas.setSql(QStringLiteral("select PARCELA, CDLOJA from PARCCOMPRAS where CDFRN = :CDFRN and NDOCUM = :NDOCUM"));
        parcelas.setParam(QStringLiteral("CDFRN"), c.fornecedor);
        parcelas.setParam(QStringLiteral("NDOCUM"), c.nota);
        for (parcelas.open(); !parcelas.eof(); parcelas.next()) {
            const int parcela = parcelas.fieldByName(QStringLiteral("PARCELA")).asInteger();
            const QString lojaParcela = parcelas.fieldByName(QStringLiteral("CDLOJA")).asString().trimmed();
            // The title is sought under the supplier first. Only when that call returns 0 and the
            // purchase has a carrier is the carrier tried, because a freight instalment was posted
            // with the carrier as creditor.
            if (ExcluiTitulosDaCompra(t, c.fornecedor, c.nota, parcela, lojaParcela) == 0 && c.transportador >= 1)
                ExcluiTitulosDaCompra(t, c.transportador, c.nota, parcela, lojaParcela);
        }
        parcelas.close();
        // These rows go last: the steps above read the items and the instalments to know what to
        // undo.
        for (const char* tabela : {"CABCOMPRAS", "MERCCOMPRAS", "PARCCOMPRAS"})
            ExecutaSql(t, QStringLiteral("delete from %1 where CDFRN = :CDFRN and NDOCUM = :NDOCUM").arg(QLatin1String(tabela)),
                       chave);
    });
}

// ------------------------------------------------------------------ the posting of a purchase

namespace {

// Blank text is stored as null, so an optional column holds either null or a trimmed, non-empty
// text.
QVariant TextoOuNuloCompra(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
}

// The progress callback is optional; without one the posting runs without messages.
void EtapaCompra(const CompraLancada& c, const QString& texto)
{
    if (c.etapa)
        c.etapa(texto);
}

// CMPPER and PRECOMEDIO of the row the purchase writes: the product, the colour and the store.
QPair<double, double> AcumuladoCompra(Transaction& t, const QString& produto, const QString& cor, const QString& loja)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select coalesce(CMPPER, 0), coalesce(PRECOMEDIO, 0) from MERLOJ "
                            "where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"));
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.setParam(QStringLiteral("COR"), cor);
    q.setParam(QStringLiteral("LOJA"), loja);
    q.open();
    // A product without a row for this colour and store counts as 0 bought at 0, so its first
    // purchase sets the average to its own cost.
    if (q.eof())
        return {0, 0};
    return {q.field(0).asFloat(), q.field(1).asFloat()};
}

// The note of a supplier enters once, in whichever store: the supplier's row is locked first, so
// that a second workstation saving the same note waits for this save's commit and then finds it.
void ConfereNotaNovaCompra(Transaction& t, const CompraLancada& c)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select CDFRN from FORNEC where CDFRN = :CDFRN with lock"));
    q.setParam(QStringLiteral("CDFRN"), c.fornecedor);
    q.open();
    // Only the lock on the supplier's row was wanted, not its data. Closing the query does not
    // release it; the end of the transaction does.
    q.close();
    q.setSql(QStringLiteral("select first 1 NDOCUM from CABCOMPRAS where CDFRN = :CDFRN and NDOCUM = :NDOCUM"));
    q.setParam(QStringLiteral("CDFRN"), c.fornecedor);
    q.setParam(QStringLiteral("NDOCUM"), c.nota);
    q.open();
    const bool existe = !q.eof();
    q.close();
    if (existe)
        throw ErroDeEntrada(kNotaCompraJaCadastrada);
}

// A money column of the header as handed over (0 when it is missing or empty).
Decimal DecimalDoCabecalhoCompra(const CompraLancada& c, const char* coluna)
{
    // The first non-null column of that name counts. A null one is passed over and ends as 0.00.
    for (const auto& [nome, valor] : c.cabecalho)
        if (nome == QLatin1String(coluna) && !valor.isNull()) {
            // A Decimal is taken at its own scale, with no detour through binary fractions; any
            // other type is converted to two places, and one that cannot be converted counts as
            // 0.00.
            if (valor.metaType() == QMetaType::fromType<Decimal>())
                return valor.value<Decimal>();
            return Decimal::fromDouble(dbvalue::toDouble(valor), 2).value_or(Decimal(0, 2));
        }
    return Decimal(0, 2);
}

// Column names and parameters come from the same list, so the statement and its values stay in
// step. The user and the moment are added here, so the caller leaves them out of cabecalho.
void InsereCabecalhoCompra(Transaction& t, const CompraLancada& c, const QDateTime& agora)
{
    ValoresCadastro colunas = c.cabecalho;
    colunas << ValoresCadastro{{QStringLiteral("USUARIOCAD"), c.usuario}, {QStringLiteral("DATACAD"), agora}};
    QStringList nomes;
    for (const auto& coluna : colunas)
        nomes << coluna.first;
    Query q(t.database(), t);
    q.setSql(insertStatement(QStringLiteral("CABCOMPRAS"), nomes));
    for (const auto& [coluna, valor] : colunas)
        q.setParam(coluna, valor);
    q.execSql();
}

// The steps depend on their order: the order line is served first because it may refuse the
// purchase, the average is worked out before the stock entry, and the prices are written after it.
// sequencial is the item's place in the purchase, counted from 1.
void LancaItemCompra(Transaction& t, const CompraLancada& c, const ItemCompraLancado& i, int sequencial,
                     const QList<QPair<QString, int>>& fixos, TLancamentoEstoque& estoque, const QDateTime& agora)
{
    // This is the flavour of the whole purchase, decided by its first order field, and not of this
    // item: a purchase with orders may carry an item without one, hence the further tests of
    // i.pedido.
    const bool comPedido = c.pedidos[0] > 0;
    // An item without a store of its own goes to the store of the purchase.
    const QString lojaItem = i.loja.trimmed().isEmpty() ? c.loja : i.loja.trimmed();
    if (comPedido)
        EtapaCompra(c, QStringLiteral("STATUS: Atualizando movimento dos produtos."));

    // The served quantity of the item's order line, read under its lock: a line deleted at
    // another workstation (its order with it) while the question waited refuses the purchase,
    // which would otherwise lower an on-order balance the deletion already lowered.
    if (comPedido && i.pedido >= 1
        && !AtendeItemPedidoFornecedor(t, i.pedido, lojaItem, i.produto, i.cor, i.quantidade, c.entrada))
        throw ErroDeEntrada(MensagemPedidoFornecedorSemItem(i.pedido, i.produto, i.cor));

    // The average reads the row before this entry counts in it.
    CustoItemCompra custoItem;
    custoItem.prunit = i.prunit;
    custoItem.desconto = i.desconto;
    custoItem.frete = i.frete;
    custoItem.ipi = i.ipi;
    custoItem.descontoRateio = i.descontoRateio;
    custoItem.freteUnit = i.freteUnit;
    custoItem.quantidade = i.quantidade;
    const double custo = AtualizaCusto(custoItem);
    const auto [comprado, medioAnterior] = AcumuladoCompra(t, i.produto, i.cor, lojaItem);
    double medio = CalculaPrecoMedio(medioAnterior, comprado, custo, i.quantidade);
    // For a listed pair the average becomes the bare price, with no discount, IPI or freight in
    // it. Both parts must match: the same product under another order keeps the computed average.
    if (comPedido && fixos.contains(QPair<QString, int>(i.produto, i.pedido)))
        medio = i.prunit;

    // The stock entry, with the quantity purchased in the period and the order balance.
    LinhaEstoque l;
    l.produto = i.produto;
    l.cor = i.cor;
    l.loja = lojaItem;
    l.data = c.entrada;
    l.documento = c.nota;
    l.notaFiscal = c.nota;
    l.codigo = QStringLiteral("01");
    l.quantidade = i.quantidade;
    // The gross value of the line: discount, IPI and freight are left out, unlike in custo.
    l.valor = i.prunit * i.quantidade;
    l.fornecedor = c.fornecedor;
    l.palet = i.palet.trimmed();
    l.prat = i.prat.trimmed();
    l.lote = i.lote.trimmed();
    l.validade = i.validade;
    l.usuario = c.usuario;
    l.quando = agora;
    // Tells the stock posting whether the line also moves the on-order balance, which is right
    // only for an item that names an order.
    l.servePedido = comPedido && i.pedido >= 1;
    // The items share one document key, so the deletion can reverse the whole purchase with a
    // single call to Estorna.
    estoque.Lanca(DocumentoEstoque{QString::fromLatin1(TipoDocCompra), c.loja, NumeroDocCompra(c.fornecedor, c.nota)}, l);

    // An ICMS-ST value the note did not bring counts as 0 here, while the item row below keeps its
    // null.
    const double vIcmsSt = i.vIcmsSt.isNull() ? 0.0 : i.vIcmsSt.toDouble();
    // With orders PRFRN is the ST per unit, otherwise the amount as handed over. The tests look at
    // values rounded to whole numbers: 30.00 over 12 units gives 2.50, but an ST of 0.40 rounds to
    // 0 and gives 0. The test on the quantity also keeps a zero out of the division.
    const double prfrn = comPedido ? (std::round(vIcmsSt) > 0 && std::round(i.quantidade) > 0 ? vIcmsSt / i.quantidade : 0.0)
                                   : vIcmsSt;
    EtapaCompra(c, QStringLiteral("STATUS: Atualizando preço de custo do produto."));
    ExecutaSql(t,
               QStringLiteral("update MERLOJ set PRECOMEDIO = :PRECOMEDIO, PRFRN = :PRFRN "
                              "where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"),
               {{QStringLiteral("PRECOMEDIO"), medio},
                {QStringLiteral("PRFRN"), prfrn},
                {QStringLiteral("CDMRC"), i.produto},
                {QStringLiteral("COR"), i.cor},
                {QStringLiteral("LOJA"), lojaItem}});

    // The product's data.
    const QString muda = i.muda.trimmed();
    // The sale price and margin change only in a purchase without orders, and only when the item
    // says S.
    if (!comPedido && i.mudaVenda.trimmed() == QLatin1String("S"))
        ExecutaSql(t, QStringLiteral("update MERCAD set PRVENDA1 = :PRVENDA, PERCVENDA = :MARGEM where CDMRC = :CDMRC"),
                   {{QStringLiteral("PRVENDA"), i.prvenda}, {QStringLiteral("MARGEM"), i.margem}, {QStringLiteral("CDMRC"), i.produto}});
    // Applies to both flavours: an S makes the supplier of this purchase the product's supplier.
    if (i.mudaForn.trimmed() == QLatin1String("S"))
        ExecutaSql(t, QStringLiteral("update MERCAD set CDFRN = :CDFRN where CDMRC = :CDMRC"),
                   {{QStringLiteral("CDFRN"), c.fornecedor}, {QStringLiteral("CDMRC"), i.produto}});
    // The two flavours keep the cost in different places. With orders, an S writes PRUNIT in the
    // MERLOJ rows of the product and colour, for whatever store, as the condition names none.
    // Without orders, the cost goes to the product's own row in MERCAD, on any answer but N, a
    // blank one included.
    if (comPedido) {
        if (muda == QLatin1String("S"))
            ExecutaSql(t, QStringLiteral("update MERLOJ set PRUNIT = :PRUNIT where CDMRC = :CDMRC and COR = :COR"),
                       {{QStringLiteral("PRUNIT"), custo}, {QStringLiteral("CDMRC"), i.produto}, {QStringLiteral("COR"), i.cor}});
        // A blank NCM leaves the registered one alone; this does not depend on the answer in muda.
        if (!i.ncm.trimmed().isEmpty())
            ExecutaSql(t, QStringLiteral("update IMPOSTOMERC set NCM = :NCM where CDMRC = :CDMRC"),
                       {{QStringLiteral("NCM"), i.ncm.trimmed()}, {QStringLiteral("CDMRC"), i.produto}});
    } else if (muda != QLatin1String("N")) {
        ExecutaSql(t,
                   QStringLiteral("update MERCAD set DATACST = :DATACST, CUSTO = :CUSTO, IPICOMPRA = :IPICOMPRA "
                                  "where CDMRC = :CDMRC"),
                   {{QStringLiteral("DATACST"), c.entrada},
                    {QStringLiteral("CUSTO"), custo},
                    {QStringLiteral("IPICOMPRA"), i.percIpi},
                    {QStringLiteral("CDMRC"), i.produto}});
    } else {
        // An N still records the date of the purchase, but leaves the cost and the IPI rate as
        // they were.
        ExecutaSql(t, QStringLiteral("update MERCAD set DATACST = :DATACST where CDMRC = :CDMRC"),
                   {{QStringLiteral("DATACST"), c.entrada}, {QStringLiteral("CDMRC"), i.produto}});
    }
    // The ICMS rate asks for an explicit S in both flavours, so a blank answer in a purchase
    // without orders changes the cost and not the rate.
    if (muda == QLatin1String("S"))
        ExecutaSql(t, QStringLiteral("update IMPOSTOMERC set ICMS = :ICMS where CDMRC = :CDMRC"),
                   {{QStringLiteral("ICMS"), br::taxaGravada(i.percIcms)}, {QStringLiteral("CDMRC"), i.produto}});

    // The item's tax values as the note gives them; those of an item typed by hand are worked
    // from its quantity, price, discount and rate.
    const ValoresFiscaisItemCompra fiscais = ValoresFiscaisDoItemCompra(i.quantidade, i.prunit, i.desconto, i.percIcms);
    // Only a null is replaced by the computed value: a zero written in the note stays zero.
    auto daNota = [](const QVariant& v, qint64 calculado) { return v.isNull() ? ValorMonetario(calculado) : v; };

    EtapaCompra(c, QStringLiteral("STATUS: Inserindo produto na tabela de compras."));
    // With orders the row keeps the item's own number and store; without them it takes the running
    // number and the purchase's store. The apportioned freight and discount are stored only when
    // the purchase apportions, otherwise as 0. The ST columns and VLDESC go in as handed over,
    // nulls included, with no computed substitute.
    ExecutaSql(
        t,
        QStringLiteral("insert into MERCCOMPRAS (ITEM, CDFRN, NDOCUM, CDMRC, COR, CDLOJA, NPEDIDO, QUANTFAT, PRUNIT, "
                       "DESCONTO, IPI, PERCIPI, PERCICMS, FRETE, DESCONTORATEIO, FRETEUNIT, PRVENDA, MARGEM, MUDA, "
                       "MUDAVENDA, MUDAFORN, CDMRCFRN, CFOP, PALET, PRAT, LOTE, VALIDADE, VLITEM, BASEICMS, VALORICMS, "
                       "BASEICMSST, PERCICMSST, VALORICMSST, VLDESC) values (:ITEM, :CDFRN, "
                       ":NDOCUM, :CDMRC, :COR, :CDLOJA, :NPEDIDO, :QUANTFAT, :PRUNIT, :DESCONTO, :IPI, :PERCIPI, "
                       ":PERCICMS, :FRETE, :DESCONTORATEIO, :FRETEUNIT, :PRVENDA, :MARGEM, :MUDA, :MUDAVENDA, "
                       ":MUDAFORN, :CDMRCFRN, :CFOP, :PALET, :PRAT, :LOTE, :VALIDADE, :VLITEM, :BASEICMS, :VALORICMS, "
                       ":BASEICMSST, :PERCICMSST, :VALORICMSST, :VLDESC)"),
        {{QStringLiteral("ITEM"), comPedido ? i.item : sequencial},
         {QStringLiteral("CDFRN"), c.fornecedor},
         {QStringLiteral("NDOCUM"), c.nota},
         {QStringLiteral("CDMRC"), i.produto},
         {QStringLiteral("COR"), i.cor},
         {QStringLiteral("CDLOJA"), comPedido ? lojaItem : c.loja},
         {QStringLiteral("NPEDIDO"), i.pedido >= 1 ? QVariant(i.pedido) : QVariant()},
         {QStringLiteral("QUANTFAT"), i.quantidade},
         {QStringLiteral("PRUNIT"), i.prunit},
         {QStringLiteral("DESCONTO"), i.desconto},
         {QStringLiteral("IPI"), i.ipi},
         {QStringLiteral("PERCIPI"), i.percIpi},
         {QStringLiteral("PERCICMS"), i.percIcms},
         {QStringLiteral("FRETE"), c.rateio ? i.frete : 0.0},
         {QStringLiteral("DESCONTORATEIO"), c.rateio ? i.descontoRateio : 0.0},
         {QStringLiteral("FRETEUNIT"), i.freteUnit},
         {QStringLiteral("PRVENDA"), i.prvenda},
         {QStringLiteral("MARGEM"), i.margem},
         {QStringLiteral("MUDA"), muda},
         {QStringLiteral("MUDAVENDA"), i.mudaVenda.trimmed()},
         {QStringLiteral("MUDAFORN"), i.mudaForn.trimmed()},
         {QStringLiteral("CDMRCFRN"), comPedido ? TextoOuNuloCompra(i.cdmrcFrn) : QVariant()},
         {QStringLiteral("CFOP"), TextoOuNuloCompra(i.cfop)},
         {QStringLiteral("PALET"), TextoOuNuloCompra(i.palet)},
         {QStringLiteral("PRAT"), TextoOuNuloCompra(i.prat)},
         {QStringLiteral("LOTE"), TextoOuNuloCompra(i.lote)},
         {QStringLiteral("VALIDADE"), i.validade.isValid() ? QVariant(i.validade) : QVariant()},
         {QStringLiteral("VLITEM"), daNota(i.vlItem, fiscais.valor)},
         {QStringLiteral("BASEICMS"), daNota(i.baseIcms, fiscais.baseIcms)},
         {QStringLiteral("VALORICMS"), daNota(i.valorIcms, fiscais.icms)},
         {QStringLiteral("BASEICMSST"), i.baseIcmsSt},
         {QStringLiteral("PERCICMSST"), i.pIcmsSt},
         {QStringLiteral("VALORICMSST"), i.vIcmsSt},
         {QStringLiteral("VLDESC"), i.vlDesc}});

    // The storage data of the product.
    if (i.validade.isValid())
        ExecutaSql(t, QStringLiteral("update MERCAD set VALIDADE = :VALIDADE where CDMRC = :CDMRC"),
                   {{QStringLiteral("VALIDADE"), i.validade}, {QStringLiteral("CDMRC"), i.produto}});
    // A column name cannot be a bound parameter, so it enters the SQL text, and only from these
    // two literals; the value is bound.
    for (const auto& [campo, valor] : {std::pair{"PALET", i.palet.trimmed()}, std::pair{"PRAT", i.prat.trimmed()}}) {
        // A blank field leaves the place registered for the product as it is, although the item
        // row above stores null.
        if (!valor.isEmpty())
            ExecutaSql(t, QStringLiteral("update MERCAD set %1 = :VALOR where CDMRC = :CDMRC").arg(QLatin1String(campo)),
                       {{QStringLiteral("VALOR"), valor}, {QStringLiteral("CDMRC"), i.produto}});
    }
}

// Each instalment is written twice, as a payable title and as a PARCCOMPRAS row. The row stays
// under the purchase's supplier even when the title belongs to the carrier; the deletion relies on
// this to tell which of the carrier's titles are this purchase's.
void LancaParcelasCompra(Transaction& t, const CompraLancada& c, const QDateTime& agora)
{
    EtapaCompra(c, QStringLiteral("STATUS: Analisando contas a pagar."));
    // Starts from the current author, then takes the store, user and moment of the purchase, so
    // the titles carry the same stamp as the header.
    AutorFinanceiro autor = AutorAtual();
    autor.loja = c.loja;
    autor.usuario = c.usuario;
    autor.momento = agora;
    for (const ParcelaCompraLancada& p : c.parcelas) {
        TituloPagar titulo;
        // A carrier number of 1 or more makes this a freight instalment. With supplier 50 and
        // carrier 7, the title is owed to 7 under planoFrete; without a carrier it is owed to 50
        // under planoCompra.
        titulo.fornecedor = p.transportador >= 1 ? p.transportador : c.fornecedor;
        titulo.plano = (p.transportador >= 1 ? c.planoFrete : c.planoCompra).trimmed();
        titulo.conta = p.conta;
        // The note number doubles as the title number, by which the deletion later finds the
        // titles.
        titulo.ntitulo = c.nota;
        titulo.dtitulo = c.emissao;
        titulo.parcela = p.parcela;
        titulo.centroCusto = c.centroCusto.trimmed();
        titulo.vencimento = p.vencimento;
        titulo.meio = p.meio.trimmed();
        titulo.valor = p.valor;
        titulo.historico = p.historico;
        // The cheque number travels in nduplic and is written from there to CHEQUE below.
        titulo.nduplic = p.cheque.trimmed();
        titulo.tipoCheque = p.tipoCheque;
        titulo.origem = OrigemFinanceira::Compra;
        InsereTituloPagar(t, titulo, autor);

        EtapaCompra(c, QStringLiteral("STATUS: Inserindo vencimentos na tabela de compras."));
        // The row is filled from the title, whose texts are mostly trimmed already. An account of
        // 0 and a negative cheque type mean "none" and become null, while cheque type 0 is a real
        // value and is stored.
        ExecutaSql(t,
                   QStringLiteral("insert into PARCCOMPRAS (CDFRN, NDOCUM, PARCELA, CDLOJA, DTVENCIM, VALOR, OBS, CDMPG, "
                                  "CODCONTA, CHEQUE, TIPOCHEQUE) values (:CDFRN, :NDOCUM, :PARCELA, :CDLOJA, :DTVENCIM, "
                                  ":VALOR, :OBS, :CDMPG, :CODCONTA, :CHEQUE, :TIPOCHEQUE)"),
                   {{QStringLiteral("CDFRN"), c.fornecedor},
                    {QStringLiteral("NDOCUM"), c.nota},
                    {QStringLiteral("PARCELA"), titulo.parcela},
                    {QStringLiteral("CDLOJA"), c.loja},
                    {QStringLiteral("DTVENCIM"), titulo.vencimento},
                    {QStringLiteral("VALOR"), ValorMonetario(titulo.valor)},
                    {QStringLiteral("OBS"), TextoOuNuloCompra(titulo.historico)},
                    {QStringLiteral("CDMPG"), TextoOuNuloCompra(titulo.meio)},
                    {QStringLiteral("CODCONTA"), titulo.conta ? QVariant(titulo.conta) : QVariant()},
                    {QStringLiteral("CHEQUE"), TextoOuNuloCompra(titulo.nduplic)},
                    {QStringLiteral("TIPOCHEQUE"), titulo.tipoCheque >= 0 ? QVariant(titulo.tipoCheque) : QVariant()}});
    }
}

} // namespace

// Does not commit: that is left to the caller, who owns the transaction. A refusal is thrown as
// ErroDeEntrada from inside the savepoint, possibly after the header and some items were written.
void GravaCompra(Transaction& t, const CompraLancada& c)
{
    EmSavepoint(t, QStringLiteral("GRAVACOMPRA"), [&] {
        // Read once, so that the header, the stock lines and the titles of one save carry the same
        // moment.
        const QDateTime agora = c.momento.isValid() ? c.momento : QDateTime::currentDateTime();
        // Must precede the insert: run after it, the search would find the header this very save
        // had written and refuse the purchase.
        ConfereNotaNovaCompra(t, c);
        InsereCabecalhoCompra(t, c, agora);
        EtapaCompra(c, QStringLiteral("STATUS: Analisando movimentação nos arquivos."));

        // The first order field alone decides. The fixed pairs are read from the settings once for
        // the whole purchase, and not at all when it has no order.
        const bool comPedido = c.pedidos[0] > 0;
        const QList<QPair<QString, int>> fixos = comPedido ? PrecoMedioFixoCompras() : QList<QPair<QString, int>>();
        TLancamentoEstoque estoque(t);
        EtapaCompra(c, comPedido ? QStringLiteral("STATUS: Mudando status dos produtos no pedido.")
                                 : QStringLiteral("STATUS: Atualizando movimentos dos produtos."));
        // The store that apportions spreads the header's discount and freight over the items
        // handed over; the entry's item table stays as the clerk left it.
        QList<ItemCompraLancado> itens = c.itens;
        // Has to happen before the loop, because the unit cost and the average include each item's
        // share. A header without DESCONTO or FRETE hands over 0.00 to spread.
        if (c.rateio)
            RateiaCompra(itens, DecimalDoCabecalhoCompra(c, "DESCONTO"), DecimalDoCabecalhoCompra(c, "FRETE"));
        int sequencial = 0;
        for (const ItemCompraLancado& i : itens)
            LancaItemCompra(t, c, i, ++sequencial, fixos, estoque, agora);

        // A purchase not marked to be paid gets neither payable titles nor PARCCOMPRAS rows, even
        // if instalments were handed over.
        if (c.pagar)
            LancaParcelasCompra(t, c, agora);
        // The situations of the orders the purchase names.
        if (comPedido)
            for (const int pedido : c.pedidos)
                if (pedido > 0)
                    AtualizaSituacaoPedidoFornecedor(t, pedido);
    });
}
