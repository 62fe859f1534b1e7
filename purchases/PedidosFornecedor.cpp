/*
 * Writes, reloads and deletes supplier orders in CABPEDFORN and MERCPEDFORNEC, moving the on-order
 * balance of the store along with the lines. A save puts the header down first and then walks the
 * lines, passing to SomaPedidoFornecedorLoja the difference between the new and the stored
 * quantity; the deletes pass the stored quantity as a negative. Rows are read with lock before
 * they are changed, because purchases and other workstations work on the same lines. A refusal is
 * thrown as ErroDeEntrada and can come after some writes, so the caller has to roll its
 * transaction back.
 */
#include "purchases/PedidosFornecedor.h"

#include "core/ErroAplicacao.h"
#include "core/UsuarioFez.h"
#include "core/ValorDaLinha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "purchases/RegrasCompras.h"
#include "purchases/RegrasPedidosFornecedor.h"

#include <QDateTime>

#include <cmath>

namespace {

// Blank text becomes a null variant, so the column is stored as null; anything else goes in
// trimmed, " 30 " as "30".
QVariant NuloSeVazioPedForn(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
}

// An invalid QDate stands for no date and is stored as null.
QVariant DataOuNuloPedForn(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

// The result is the IPI amount of the whole line, not of one unit, which is why the line's value
// adds it once without multiplying by the quantity.
double IpiLinhaPedidoFornecedor(double quantidade, double preco, double desconto, double percentual)
{
    return IpiDoItemCompra(quantidade, preco, desconto, percentual).toDouble();
}

Decimal ValorLinhaPedidoFornecedor(double quantidade, double preco, double desconto, double ipi)
{
    // A double that has no Decimal at the given scale counts as zero here instead of failing.
    const auto exato = [](double v, int casas) { return Decimal::fromDouble(v, casas).value_or(Decimal(0, casas)); };
    // Price and discount enter at four places, the quantity at six, the IPI at two. With quantity
    // 3, price 10, discount 0.50 and IPI 2.85 the line is 9.50 x 3 = 28.50, and 31.35 with the
    // IPI.
    Decimal v = ValorDaLinha(exato(preco, 4), exato(desconto, 4), exato(quantidade, 6));
    SomaDaLinha(v, exato(ipi, 2));
    return v;
}

Decimal LinhaPedidoFornecedor::total() const
{
    return ValorLinhaPedidoFornecedor(quantidade, preco, desconto, ipi);
}

// Adds the lines' Decimal values and converts to double once at the end, so no binary error builds
// up between lines. The save and GravaTotalGravadoPedidoFornecedor both come through here, which
// keeps TOTPEDIDO the same whichever of them wrote it. No lines give 0.
double TotalPedidoFornecedor(const QList<LinhaPedidoFornecedor>& linhas)
{
    Decimal total(0, 2);
    for (const LinhaPedidoFornecedor& l : linhas)
        SomaDaLinha(total, l.total());
    return total.toDouble();
}

QString MensagemItemExcluidoPedidoFornecedor(const QString& produto, const QString& cor)
{
    return QStringLiteral("O produto %1 foi excluído deste pedido em outra estação depois que esta tela foi aberta.\r"
                          "Nada foi gravado: feche a tela e altere o pedido de novo.")
        .arg(NomeItemPedidoFornecedor(produto, cor));
}

// Stands in for the general stale-row error when a line fails its comparison, so that the clerk
// learns which product to look at.
QString MensagemItemAlteradoPedidoFornecedor(const QString& produto, const QString& cor)
{
    return QStringLiteral("O produto %1 foi alterado neste pedido em outra estação depois que esta tela foi aberta.\r"
                          "Nada foi gravado: feche a tela e altere o pedido de novo.")
        .arg(NomeItemPedidoFornecedor(produto, cor));
}

// Lines are checked one at a time after the header is written, so a refusal on the third line
// leaves the header and two lines pending in the transaction. Stored items that are absent from
// `linhas` are not deleted; they go through ExcluiItemPedidoFornecedor.
int GravaPedidoFornecedor(Transaction& t, int numero, const CabecalhoPedidoFornecedor& c,
                          const QList<LinhaPedidoFornecedor>& linhas, const QString& usuario, const QDate& hoje)
{
    // The keys serve both as column names and as parameter names: an entry added here joins the
    // insert, the update and the stale-row comparison. TOTPEDIDO is the sum of the lines passed
    // in, so the list has to be the complete order.
    QVariantMap p{{QStringLiteral("CDFRN"), c.fornecedor},
                  {QStringLiteral("CDLOJA"), c.loja},
                  {QStringLiteral("DTPEDIDO"), DataOuNuloPedForn(c.data)},
                  {QStringLiteral("SITUACAO"), c.situacao},
                  {QStringLiteral("OBS"), c.obs},
                  {QStringLiteral("DTENTREGA"), DataOuNuloPedForn(c.entrega)},
                  {QStringLiteral("CDFRNFRETE"), c.transportador},
                  {QStringLiteral("ENDENT"), c.endereco},
                  {QStringLiteral("BAIENT"), c.bairro},
                  {QStringLiteral("CIDENT"), c.cidade},
                  {QStringLiteral("CEPENT"), c.cep},
                  {QStringLiteral("ESTENT"), c.estado},
                  {QStringLiteral("NUMERO"), c.numero},
                  {QStringLiteral("COMPLEMENTO"), c.complemento},
                  {QStringLiteral("LOGRADOURO"), c.logradouro},
                  {QStringLiteral("CDCUSTO"), NuloSeVazioPedForn(c.centro)},
                  {QStringLiteral("TOTPEDIDO"), TotalPedidoFornecedor(linhas)}};
    // Fills PRAZO1 to PRAZO12. QStringList::value gives an empty string past the end, so a shorter
    // list leaves the remaining terms null.
    for (int i = 0; i < 12; ++i)
        p[QStringLiteral("PRAZO%1").arg(i + 1)] = NuloSeVazioPedForn(c.prazos.value(i));
    // Taken before the number, freight and user columns join the map: these are the columns
    // compared with the header as read and then updated. Taken later, the list would draw in
    // columns that the alteration must leave alone.
    QStringList colunas = p.keys();

    if (numero == 0) {
        Query g(t.database(), t);
        // A generator does not go back with a rollback, so a save that fails leaves a gap in the
        // numbers, and two workstations never receive the same one.
        g.setSql(QStringLiteral("select gen_id(GEN_PEDFORN, 1) as NUMERO from RDB$DATABASE"));
        g.open();
        numero = g.fieldByName(QStringLiteral("NUMERO")).asInteger();
        g.close();
        p[QStringLiteral("NPEDIDO")] = numero;
        p[QStringLiteral("FRETE")] = 0;
        p[QStringLiteral("USUARIOCADI")] = usuario.left(10);
        p[QStringLiteral("DATACADI")] = QDateTime::currentDateTime();
        ExecutaSql(t, insertStatement(QStringLiteral("CABPEDFORN"), p.keys()), p);
    } else {
        // Only over the header as it was read: a purchase or another workstation may have moved it.
        c.lido.Confere(t, colunas);
        p[QStringLiteral("USUARIOALTI")] = usuario.left(10);
        p[QStringLiteral("DATAALTI")] = QDateTime::currentDateTime();
        // The key is bound under its OLD_ name, apart from the columns being set.
        p[QStringLiteral("OLD_NPEDIDO")] = numero;
        ExecutaSql(t,
                   updateStatement(QStringLiteral("CABPEDFORN"),
                                   colunas + QStringList{QStringLiteral("USUARIOALTI"), QStringLiteral("DATAALTI")},
                                   {QStringLiteral("NPEDIDO")}),
                   p);
    }

    // Each line is looked up under lock first, and what is found decides between insert and
    // update. The lock lasts until the transaction ends, so the quantities read here cannot move
    // before they are written back.
    for (const LinhaPedidoFornecedor& l : linhas) {
        Query le(t.database(), t);
        // The order number is part of the condition, so a sequence belonging to another order
        // counts as not found.
        if (l.sequencia > 0) {
            le.setSql(QStringLiteral("select SEQUENCIA, QUANTPED, QUANTATEND from MERCPEDFORNEC where SEQUENCIA = :SEQUENCIA "
                                     "and NPEDIDO = :NPEDIDO with lock"));
            le.setParam(QStringLiteral("SEQUENCIA"), l.sequencia);
        } else {
            // A line without a sequence may still match a row of this order with the same store,
            // product and packaging; that row is then updated instead of a second one being
            // inserted. The lowest SEQUENCIA wins, and coalesce is there because a null COR would
            // never compare equal.
            le.setSql(QStringLiteral("select first 1 SEQUENCIA, QUANTPED, QUANTATEND from MERCPEDFORNEC where NPEDIDO = :NPEDIDO "
                                     "and CDLOJA = :CDLOJA and CDMRC = :CDMRC and coalesce(COR, '') = :COR "
                                     "order by SEQUENCIA with lock"));
            le.setParam(QStringLiteral("CDLOJA"), c.loja);
            le.setParam(QStringLiteral("CDMRC"), l.produto);
            le.setParam(QStringLiteral("COR"), l.cor.trimmed());
        }
        le.setParam(QStringLiteral("NPEDIDO"), numero);
        le.open();
        const bool gravado = !le.eof();
        // A line the editor read that is gone was deleted at another workstation: written again
        // it would come back with its on-order balance, so nothing is saved.
        if (l.sequencia > 0 && !gravado)
            throw ErroDeEntrada(MensagemItemExcluidoPedidoFornecedor(l.produto, l.cor));
        // A line changed there since it was read would be written over with the editor's values.
        if (l.sequencia > 0 && l.lido.Guardado()) {
            // Runs while the row is locked, so what is compared is what will be overwritten. Only
            // ErroDeEntrada is reworded; other failures pass through unchanged.
            try {
                l.lido.Confere(t, {QStringLiteral("CDMRC"), QStringLiteral("COR"), QStringLiteral("QUANTPED"),
                                   QStringLiteral("PRUNIT"), QStringLiteral("DESCONTO"), QStringLiteral("IPI"),
                                   QStringLiteral("CDMRCFRN"), QStringLiteral("DTPREVENTR")});
            } catch (const ErroDeEntrada&) {
                throw ErroDeEntrada(MensagemItemAlteradoPedidoFornecedor(l.produto, l.cor));
            }
        }
        // The served quantity below takes the stored value plus the clerk's change. If the editor
        // read 4, the clerk typed 6 and a purchase has since raised the row to 7, the result is 7
        // + (6 - 4) = 9.
        const int sequencia = gravado ? le.fieldByName(QStringLiteral("SEQUENCIA")).asInteger() : 0;
        // Zero for a line not yet stored, so its whole quantity enters the balance. For a stored
        // line only the difference does: 10 stored and 12 now moves it by 2, and 8 now by -2.
        const double pedidaGravada = gravado ? le.fieldByName(QStringLiteral("QUANTPED")).asFloat() : 0;
        // Served quantities belong to the purchases that post them: a purchase posted at another
        // workstation while the order was open stays served.
        const double atendida =
            gravado ? le.fieldByName(QStringLiteral("QUANTATEND")).asFloat() + (l.atendida - l.atendidaLida) : l.atendida;
        le.close();

        // SITUACAO is worked out again for a stored line and taken from the caller for a new one.
        // The IPI is rounded to the cent, 12.346 to 12.35, to agree with the two places used in
        // the total. DTULTATEND receives `hoje` whether or not the served quantity changed.
        const QVariantMap i{{QStringLiteral("CDFRN"), c.fornecedor},
                            {QStringLiteral("NPEDIDO"), numero},
                            {QStringLiteral("CDMRC"), l.produto},
                            {QStringLiteral("COR"), l.cor},
                            {QStringLiteral("CDLOJA"), c.loja},
                            {QStringLiteral("QUANTPED"), l.quantidade},
                            {QStringLiteral("QUANTATEND"), atendida},
                            {QStringLiteral("PRUNIT"), l.preco},
                            {QStringLiteral("DESCONTO"), l.desconto},
                            {QStringLiteral("IPI"), std::round(l.ipi * 100.0) / 100.0},
                            {QStringLiteral("DTPREVENTR"), DataOuNuloPedForn(l.previsao)},
                            {QStringLiteral("SITUACAO"), gravado ? SituacaoItemPedidoFornecedor(l.quantidade, atendida) : l.situacao},
                            {QStringLiteral("CDMRCFRN"), l.referencia},
                            {QStringLiteral("DTULTATEND"), hoje}};
        if (!gravado) {
            ExecutaSql(t, insertStatement(QStringLiteral("MERCPEDFORNEC"), i.keys()), i);
        } else {
            // A copy, because the keys of `i` are the columns to set and OLD_SEQUENCIA must not be
            // among them.
            QVariantMap u = i;
            u[QStringLiteral("OLD_SEQUENCIA")] = sequencia;
            ExecutaSql(t, updateStatement(QStringLiteral("MERCPEDFORNEC"), i.keys(), {QStringLiteral("SEQUENCIA")}), u);
        }
        // One statement: the balance moves by the difference and the delivery date follows the line.
        SomaPedidoFornecedorLoja(t, c.loja, l.produto, l.cor, l.quantidade - pedidaGravada, l.previsao);
    }
    return numero;
}

QList<LinhaPedidoFornecedor> CarregaItensPedidoFornecedor(Transaction& t, int numero)
{
    Query q(t.database(), t);
    // The left join keeps an item whose product is no longer in MERCAD. All the item's columns are
    // selected because the row is also kept for the later comparison.
    q.setSql(QStringLiteral("select m.*, d.DESCRMERC from MERCPEDFORNEC m left join MERCAD d on d.CDMRC = m.CDMRC "
                            "where m.NPEDIDO = :NPEDIDO order by m.SEQUENCIA"));
    q.setParam(QStringLiteral("NPEDIDO"), numero);
    QList<LinhaPedidoFornecedor> linhas;
    for (q.open(); !q.eof(); q.next()) {
        auto f = [&q](const char* c) -> const Field& { return q.fieldByName(QLatin1String(c)); };
        LinhaPedidoFornecedor l;
        l.sequencia = f("SEQUENCIA").asInteger();
        l.produto = f("CDMRC").asString();
        l.cor = f("COR").asString();
        l.referencia = f("CDMRCFRN").asString();
        l.descricao = f("DESCRMERC").asString();
        l.situacao = f("SITUACAO").asString();
        l.quantidade = f("QUANTPED").asFloat();
        l.atendida = f("QUANTATEND").asFloat();
        // Both start equal, so a line saved without the clerk touching the served quantity adds
        // zero to the stored one.
        l.atendidaLida = l.atendida;
        l.preco = f("PRUNIT").asFloat();
        l.desconto = f("DESCONTO").asFloat();
        l.ipi = f("IPI").asFloat();
        l.previsao = f("DTPREVENTR").asDate();
        l.ultimoAtendimento = f("DTULTATEND").asDate();
        // Keeps the row under its SEQUENCIA; GravaPedidoFornecedor compares it with the table
        // before overwriting the line.
        l.lido.Guarda(QStringLiteral("MERCPEDFORNEC"), {{QStringLiteral("SEQUENCIA"), l.sequencia}}, q);
        linhas << l;
    }
    return linhas;
}

// With nothing served the purchases are not even queried. A quantity of 5 is refused either way,
// with the first text if a purchase names the order and the second if none does; a negative
// quantity is refused only in the first case.
QString RecusaExclusaoItemPedidoFornecedor(Transaction& t, int numero, double atendida)
{
    if (atendida != 0) {
        Query q(t.database(), t);
        q.setSql(QStringLiteral("select first 1 NDOCUM from CABCOMPRAS where NPEDIDO = :NPEDIDO or NPEDIDO2 = :NPEDIDO "
                                "or NPEDIDO3 = :NPEDIDO"));
        q.setParam(QStringLiteral("NPEDIDO"), numero);
        q.open();
        if (!q.eof())
            return QStringLiteral("Este pedido já está numa compra e não pode ser deletado.");
    }
    if (atendida > 0)
        return QStringLiteral("Este produto já tem quantidades atendidas, exclusão não permitida.");
    return {};
}

// TOTPEDIDO is not touched here; GravaTotalGravadoPedidoFornecedor brings it up to date from the
// items that remain.
void ExcluiItemPedidoFornecedor(Transaction& t, int numero, int sequencia, const QDate& previsao)
{
    if (sequencia <= 0)
        return;
    // The stored line under its lock, not the editor's copy: a purchase may have served it since.
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND from MERCPEDFORNEC where SEQUENCIA = :SEQUENCIA "
                            "and NPEDIDO = :NPEDIDO with lock"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.setParam(QStringLiteral("NPEDIDO"), numero);
    q.open();
    if (q.eof())
        return;
    const QString recusa = RecusaExclusaoItemPedidoFornecedor(t, numero, q.fieldByName(QStringLiteral("QUANTATEND")).asFloat());
    if (!recusa.isEmpty()) {
        q.close();
        throw ErroDeEntrada(recusa);
    }
    // The balance is reduced by the quantity stored in the row, which is what earlier saves added,
    // not by what the editor shows. It has to happen before the close, since the values come from
    // the open query.
    SomaPedidoFornecedorLoja(t, q.fieldByName(QStringLiteral("CDLOJA")).asString().trimmed(),
                             q.fieldByName(QStringLiteral("CDMRC")).asString(), q.fieldByName(QStringLiteral("COR")).asString(),
                             -q.fieldByName(QStringLiteral("QUANTPED")).asFloat(), previsao);
    q.close();
    // SEQUENCIA alone is enough: the locked read above has already shown that the row belongs to
    // this order.
    ExecutaSql(t, QStringLiteral("delete from MERCPEDFORNEC where SEQUENCIA = :SEQUENCIA"),
               {{QStringLiteral("SEQUENCIA"), sequencia}});
}

void GravaTotalGravadoPedidoFornecedor(Transaction& t, int numero)
{
    // The stored items' lines as the order's grid and print show them, added.
    Query q(t.database(), t);
    // Just the four columns that enter a line's total; the other fields of the temporary lines
    // keep their defaults.
    q.setSql(QStringLiteral("select QUANTPED, PRUNIT, DESCONTO, IPI from MERCPEDFORNEC where NPEDIDO = :NPEDIDO"));
    q.setParam(QStringLiteral("NPEDIDO"), numero);
    q.open();
    QList<LinhaPedidoFornecedor> linhas;
    const auto v = [&q](const char* c) { return q.fieldByName(QLatin1String(c)).asFloat(); };
    for (; !q.eof(); q.next()) {
        LinhaPedidoFornecedor l;
        l.quantidade = v("QUANTPED");
        l.preco = v("PRUNIT");
        l.desconto = v("DESCONTO");
        l.ipi = v("IPI");
        linhas.append(l);
    }
    q.close();
    ExecutaSql(t, QStringLiteral("update CABPEDFORN set TOTPEDIDO = :TOTAL where NPEDIDO = :NPEDIDO"),
               {{QStringLiteral("TOTAL"), TotalPedidoFornecedor(linhas)}, {QStringLiteral("NPEDIDO"), numero}});
}

// Takes no lock, so the answer can be out of date by the time the user confirms;
// ExcluiPedidoFornecedor tests the quantities again.
bool PedidoFornecedorTemAtendidos(Transaction& t, int numero)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select first 1 SEQUENCIA from MERCPEDFORNEC where NPEDIDO = :NPEDIDO and QUANTATEND > 0"));
    q.setParam(QStringLiteral("NPEDIDO"), numero);
    q.open();
    return !q.eof();
}

void ExcluiPedidoFornecedor(Transaction& t, int numero, const QString& usuario, const std::optional<QString>& fantasia)
{
    // The lines locked until the commit and read again: a purchase that served one at another
    // workstation since the question was asked keeps the order; one serving it now fails on the lock.
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select CDLOJA, CDMRC, COR, QUANTPED, QUANTATEND from MERCPEDFORNEC where NPEDIDO = :NPEDIDO "
                            "order by SEQUENCIA with lock"));
    q.setParam(QStringLiteral("NPEDIDO"), numero);
    // The rows are copied out so that the query can be closed before the balances and deletes are
    // run.
    struct Reservada {
        QString loja, produto, cor;
        double pedida = 0;
    };
    QList<Reservada> linhas;
    // Firebird locks the rows as they are fetched, so the loop has to reach the end before the
    // first write: by then the whole order is both locked and known to be unserved.
    for (q.open(); !q.eof(); q.next()) {
        if (q.fieldByName(QStringLiteral("QUANTATEND")).asFloat() > 0) {
            q.close();
            throw ErroDeEntrada(kPedidoFornecedorComAtendidos);
        }
        linhas << Reservada{q.fieldByName(QStringLiteral("CDLOJA")).asString().trimmed(), q.fieldByName(QStringLiteral("CDMRC")).asString(),
                            q.fieldByName(QStringLiteral("COR")).asString(), q.fieldByName(QStringLiteral("QUANTPED")).asFloat()};
    }
    q.close();
    for (const Reservada& l : linhas)
        SomaPedidoFornecedorLoja(t, l.loja, l.produto, l.cor, -l.pedida);
    // The test is for the presence of a name, not its content: an empty name still writes the
    // audit row, and nullopt writes none.
    if (fantasia)
        GravaUsuarioFez(t, AuditoriaExclusaoPedidoCompra(QString::number(numero), *fantasia), usuario);
    // Items go before the header that their NPEDIDO refers to.
    ExecutaSql(t, QStringLiteral("delete from MERCPEDFORNEC where NPEDIDO = :NPEDIDO"), {{QStringLiteral("NPEDIDO"), numero}});
    ExecutaSql(t, QStringLiteral("delete from CABPEDFORN where NPEDIDO = :NPEDIDO"), {{QStringLiteral("NPEDIDO"), numero}});
}
