/*
 * Stores and deletes two kinds of stock transfer, each kept as a header row, item rows and
 * movements posted through TLancamentoEstoque. A save writes the header first, then the items, and
 * gathers their movements for a single Lanca call. A deletion rebuilds those movements from the
 * stored rows with the helper the save used and hands them to Estorna before the rows go. Each
 * kind has one function that builds the document identity, and saving and reversing must both go
 * through it. Everything works inside the Transaction received, so a failure halfway has to be
 * rolled back by the caller.
 */
#include "stock/Transferencias.h"

#include "core/ErroAplicacao.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "stock/LancamentoEstoque.h"

#include <QDateTime>
#include <QTime>

#include <cmath>

namespace {

// Gives an invalid QVariant for empty text, so that optional columns such as OBS and CDCOM are
// stored as null instead of an empty string. Text made of blanks is not empty and passes
// unchanged.
QVariant NuloSeVazioTransferencia(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The movements a document's rows are stamped with: the day they were made.
QDateTime HojeTransferencia()
{
    // The time is cut to midnight, so all saves of one day carry the same stamp. A movement
    // rebuilt for a reversal gets the day of the reversal, not that of the save.
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

// Advances the generator by one and returns the new value. Generators stand outside transaction
// control, so two sessions saving at once get different numbers, and a save that is rolled back
// leaves a gap in the numbering. The name is joined into the SQL as text and therefore has to be a
// constant, as both callers pass it.
int ProximoNumeroTransferencia(Transaction& t, const char* gerador)
{
    Query q(t.database(), t);
    // RDB$DATABASE holds a single row, so gen_id runs once; selecting from a table with more rows
    // would advance the generator once for each of them.
    q.setSql(QStringLiteral("select gen_id(") + QLatin1String(gerador) + QStringLiteral(", 1) from RDB$DATABASE"));
    q.open();
    return static_cast<int>(q.field(0).asInt64());
}

// The exit at the giving store and the entry at the receiving one of one item.
QList<LinhaEstoque> MovimentosDoItemTransferencia(const CabecalhoTransferencia& c, int numero,
                                                  const ItemTransferencia& item)
{
    // Only the exit is filled in; MovimentosEntreLojas derives the entry from it. The save and the
    // reversal both build their pairs here, so a change to a field alters what is posted and what
    // is taken back alike.
    LinhaEstoque saida;
    saida.produto = item.produto;
    saida.cor = item.cor;
    saida.loja = c.origem;
    saida.lojaPassiva = c.destino;
    saida.documento = QString::number(numero);
    saida.codigo = QStringLiteral("54");
    saida.data = c.data;
    saida.quantidade = item.quantidade;
    // The value is the total of the line, not the unit cost: 3 units at 2.50 give 7.50.
    saida.valor = item.quantidade * item.custo;
    saida.usuario = c.usuario;
    saida.quando = HojeTransferencia();
    return MovimentosEntreLojas(saida, QStringLiteral("04"));
}

// The store transfer's own identity: its number is the group's, its store the giving one.
DocumentoEstoque DocumentoTransferencia(const QString& origem, int numero)
{
    return {QString::fromLatin1(TipoDocEstoque::TransferenciaLojas), origem, QString::number(numero)};
}

} // namespace

// ------------------------------------------------------------------ what the documents between stores share

QList<LinhaEstoque> MovimentosEntreLojas(const LinhaEstoque& saida, const QString& codigoEntrada)
{
    // Starting from a copy keeps product, packaging, quantity, value, document, date and user
    // equal in both halves. For an exit from store 01 to store 02, the entry has loja 02 and
    // lojaPassiva 01.
    LinhaEstoque entrada = saida;
    entrada.loja = saida.lojaPassiva;
    entrada.lojaPassiva = saida.loja;
    entrada.codigo = codigoEntrada;
    entrada.criaLinhaDestino = true;
    // The order is part of the contract: EstornaItensEntreLojas reads index 0 as the exit and
    // index 1 as the entry.
    return {saida, entrada};
}

// The caller sets the SQL once and this function only rebinds it for each item, which is why it
// closes the query before setting the parameters as well as after reading. The product alone
// identifies the row; the packaging is not compared.
bool ItemGravadoEntreLojas(Query& existe, int numero, const QString& produto)
{
    existe.close();
    existe.setParam(QStringLiteral("NDOCUM"), QString::number(numero));
    existe.setParam(QStringLiteral("CDMRC"), produto);
    existe.open();
    const bool gravado = !existe.eof();
    existe.close();
    return gravado;
}

// Reverses all the pairs in one Estorna call and only then deletes the rows, running one statement
// again for each item. Every list in `pares` must hold two movements, because indexes 0 and 1 are
// read without a test. An empty `pares` deletes nothing but still calls Estorna.
void EstornaItensEntreLojas(Transaction& t, const DocumentoEstoque& documento, const QList<QList<LinhaEstoque>>& pares,
                            const char* tabelaItens)
{
    QList<LinhaEstoque> movimentos;
    for (const QList<LinhaEstoque>& par : pares)
        movimentos << par[1] << par[0];
    TLancamentoEstoque(t).Estorna(documento, movimentos);
    Query del(t.database(), t);
    // A table name cannot be bound as a parameter, so it is joined as text and has to be a
    // constant of the caller.
    del.setSql(QStringLiteral("delete from ") + QLatin1String(tabelaItens)
               + QStringLiteral(" where NDOCUM = :NDOCUM and CDMRC = :CDMRC"));
    for (const QList<LinhaEstoque>& par : pares) {
        del.setParam(QStringLiteral("NDOCUM"), documento.numero);
        del.setParam(QStringLiteral("CDMRC"), par[0].produto);
        del.execSql();
    }
}

// ------------------------------------------------------------------ between stores

int GravaTransferencia(Transaction& t, const CabecalhoTransferencia& c, const QList<ItemTransferencia>& itens)
{
    int numero = c.numero;
    if (numero == 0) {
        numero = ProximoNumeroTransferencia(t, "gen_boltrn");
        Query ins(t.database(), t);
        ins.setSql(QStringLiteral(
            "insert into BOLTRN (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, USUARIOCAD, DATACAD, CDCOM, OBS, NF) "
            "values (:NDOCUM, :DTDOCUM, :LOJAORIG, :LOJADEST, :USUARIOCAD, :DATACAD, :CDCOM, :OBS, :NF)"));
        ins.setParam(QStringLiteral("NDOCUM"), numero);
        ins.setParam(QStringLiteral("DTDOCUM"), QDateTime(c.data, QTime(0, 0)));
        ins.setParam(QStringLiteral("LOJAORIG"), c.origem);
        ins.setParam(QStringLiteral("LOJADEST"), c.destino);
        // Cut to ten characters for the header column only; the movements receive the full user
        // name.
        ins.setParam(QStringLiteral("USUARIOCAD"), NuloSeVazioTransferencia(c.usuario.left(10)));
        ins.setParam(QStringLiteral("DATACAD"), HojeTransferencia());
        ins.setParam(QStringLiteral("CDCOM"), NuloSeVazioTransferencia(c.representante));
        ins.setParam(QStringLiteral("OBS"), NuloSeVazioTransferencia(c.obs));
        ins.setParam(QStringLiteral("NF"), c.nf);
        ins.execSql();
    } else {
        // The stores, date and user of the stored header are left alone here, while the movements
        // below take them from `c`. The caller must therefore pass the values the document was
        // saved with.
        Query up(t.database(), t);
        up.setSql(QStringLiteral("update BOLTRN set OBS = :OBS, NF = :NF where NDOCUM = :NDOCUM"));
        up.setParam(QStringLiteral("OBS"), NuloSeVazioTransferencia(c.obs));
        up.setParam(QStringLiteral("NF"), c.nf);
        up.setParam(QStringLiteral("NDOCUM"), numero);
        up.execSql();
    }

    // The lookup runs before each insert and in the same transaction, so it finds rows of earlier
    // saves as well as those this loop has just inserted.
    Query existe(t.database(), t);
    existe.setSql(QStringLiteral("select 1 from BOLTRN_ITENS where NDOCUM = :NDOCUM and CDMRC = :CDMRC"));
    Query ins(t.database(), t);
    ins.setSql(QStringLiteral(
        "insert into BOLTRN_ITENS (NDOCUM, CDMRC, QUANTIDADE, LOTE, CUSTO, PRVENDA, COR) "
        "values (:NDOCUM, :CDMRC, :QUANTIDADE, :LOTE, :CUSTO, :PRVENDA, :COR)"));
    QList<LinhaEstoque> movimentos;
    for (const ItemTransferencia& item : itens) {
        if (ItemGravadoEntreLojas(existe, numero, item.produto))
            continue;
        // The item table gets the number as text, whereas BOLTRN gets it as an integer. The lookup
        // and the deletions bind it the same way for each table.
        ins.setParam(QStringLiteral("NDOCUM"), QString::number(numero));
        ins.setParam(QStringLiteral("CDMRC"), item.produto);
        ins.setParam(QStringLiteral("QUANTIDADE"), item.quantidade);
        ins.setParam(QStringLiteral("LOTE"), item.cor);
        ins.setParam(QStringLiteral("CUSTO"), item.custo);
        ins.setParam(QStringLiteral("PRVENDA"), item.prVenda);
        ins.setParam(QStringLiteral("COR"), item.cor);
        ins.execSql();
        movimentos << MovimentosDoItemTransferencia(c, numero, item);
    }
    // The list holds only the items inserted by this call, so saving an altered document without
    // new items posts an empty list.
    TLancamentoEstoque(t).Lanca(DocumentoTransferencia(c.origem, numero), movimentos);
    return numero;
}

namespace {

// The header's stores of a transfer; false when there is none (of that giving store, when given).
bool LeCabecalhoTransferencia(Transaction& t, int numero, const QString& lojaOrigem, CabecalhoTransferencia& c)
{
    Query q(t.database(), t);
    // The condition and its parameter hang on the same test, so :LOJAORIG is bound only when the
    // SQL contains it.
    q.setSql(QStringLiteral("select LOJAORIG, LOJADEST from BOLTRN where NDOCUM = :NDOCUM")
             + (lojaOrigem.isEmpty() ? QString() : QStringLiteral(" and LOJAORIG = :LOJAORIG")));
    q.setParam(QStringLiteral("NDOCUM"), numero);
    if (!lojaOrigem.isEmpty())
        q.setParam(QStringLiteral("LOJAORIG"), lojaOrigem);
    q.open();
    if (q.eof())
        return false;
    // Only the number and the two stores are filled. Movements rebuilt from this header for a
    // reversal therefore carry a null date and an empty user.
    c.numero = numero;
    c.origem = q.field(0).asString();
    c.destino = q.field(1).asString();
    return true;
}

// Reads the fields from which the movements are rebuilt, in product order. An empty `produto`
// selects every item of the document, so a caller that wants a single item must pass a non-empty
// code.
QList<ItemTransferencia> LeItensTransferencia(Transaction& t, int numero, const QString& produto = QString())
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select CDMRC, COR, QUANTIDADE, CUSTO, PRVENDA from BOLTRN_ITENS where NDOCUM = :NDOCUM")
             + (produto.isEmpty() ? QString() : QStringLiteral(" and CDMRC = :CDMRC"))
             + QStringLiteral(" order by CDMRC"));
    q.setParam(QStringLiteral("NDOCUM"), QString::number(numero));
    if (!produto.isEmpty())
        q.setParam(QStringLiteral("CDMRC"), produto);
    QList<ItemTransferencia> itens;
    for (q.open(); !q.eof(); q.next()) {
        ItemTransferencia i;
        i.produto = q.field(0).asString();
        i.cor = q.field(1).asString();
        i.quantidade = q.field(2).asFloat();
        i.custo = q.field(3).asFloat();
        i.prVenda = q.field(4).asFloat();
        itens << i;
    }
    return itens;
}

// Takes back the items' postings and deletes the items.
void EstornaItensTransferencia(Transaction& t, const CabecalhoTransferencia& c, const QList<ItemTransferencia>& itens)
{
    // Quantity and cost come from the stored rows, so the reversal uses the figures that were
    // saved, even if the product's cost has changed since.
    QList<QList<LinhaEstoque>> pares;
    for (const ItemTransferencia& item : itens)
        pares << MovimentosDoItemTransferencia(c, c.numero, item);
    EstornaItensEntreLojas(t, DocumentoTransferencia(c.origem, c.numero), pares, "BOLTRN_ITENS");
}

} // namespace

// The header is read first because its stores decide where each movement is reversed, and it is
// deleted last. A transfer without items passes an empty list and still loses its header.
bool ExcluiTransferencia(Transaction& t, int numero, const QString& lojaOrigem)
{
    CabecalhoTransferencia c;
    if (!LeCabecalhoTransferencia(t, numero, lojaOrigem, c))
        return false;
    EstornaItensTransferencia(t, c, LeItensTransferencia(t, numero));
    Query del(t.database(), t);
    del.setSql(QStringLiteral("delete from BOLTRN where NDOCUM = :NDOCUM"));
    del.setParam(QStringLiteral("NDOCUM"), numero);
    del.execSql();
    return true;
}

// The number alone selects the document, since no giving store is passed to the lookup. The header
// stays, even when the item taken back was the last one.
bool ExcluiItemTransferencia(Transaction& t, int numero, const QString& produto)
{
    CabecalhoTransferencia c;
    if (!LeCabecalhoTransferencia(t, numero, QString(), c))
        return false;
    const QList<ItemTransferencia> itens = LeItensTransferencia(t, numero, produto);
    if (itens.isEmpty())
        return false;
    EstornaItensTransferencia(t, c, itens);
    return true;
}

// Negative balances are rounded too and keep their sign: -1.5 gives -2. Half a unit gives 0, while
// 1.5 gives 2.
double ArredondaEstoqueTransferivel(double saldo)
{
    // The current rounding mode is to nearest, ties to even.
    return std::nearbyint(saldo);
}

// No row and a balance of 0.4 both give 0, so the caller cannot tell them apart.
double EstoqueTransferivel(Transaction& t, const QString& produto, const QString& cor, const QString& loja)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select SDATEST from MERLOJ where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"));
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.setParam(QStringLiteral("COR"), cor);
    q.setParam(QStringLiteral("LOJA"), loja);
    q.open();
    return q.eof() ? 0.0 : ArredondaEstoqueTransferivel(q.field(0).asFloat());
}

// ------------------------------------------------------------------ between packagings

namespace {

// A packaging line posts one movement, not a pair: the other packaging is a line of its own with
// its own code, and lojaPassiva stays unset. The save and the deletion both build their movements
// here.
LinhaEstoque MovimentoDaLinhaEmb(const QString& loja, int numero, const QDate& data, const QString& usuario,
                                 const LinhaTransfEmb& l)
{
    LinhaEstoque m;
    // The direction is the code's sign in MOVIM, whatever the code, as the user chose it.
    m.regra = LinhaEstoque::Regra::Manual;
    m.produto = l.produto;
    m.cor = l.cor;
    m.loja = loja;
    m.documento = QString::number(numero);
    m.codigo = l.codigo;
    m.data = data;
    m.quantidade = l.quantidade;
    m.valor = l.quantidade * l.custo;
    m.usuario = usuario;
    m.quando = HojeTransferencia();
    return m;
}

DocumentoEstoque DocumentoTransferenciaEmb(const QString& loja, int numero)
{
    return {QString::fromLatin1(TipoDocEstoque::TransferenciaEmbalagens), loja, QString::number(numero)};
}

} // namespace

// Product and packaging are compared exactly. The same product in packagings A and B passes, while
// a line that differs only in LOTE, code or quantity is refused.
QString LinhaTransfEmbRepetida(const QList<LinhaTransfEmb>& linhas, const QString& produto, const QString& cor)
{
    for (const LinhaTransfEmb& l : linhas)
        if (l.produto == produto && l.cor == cor)
            return QStringLiteral("O produto ") + produto
                   + (cor.isEmpty() ? QString() : QStringLiteral(" na embalagem ") + cor)
                   + QStringLiteral(" já está nesta transferência.");
    return {};
}

int GravaTransferenciaEmb(Transaction& t, const CabecalhoTransfEmb& c, const QList<LinhaTransfEmb>& linhas)
{
    // A second line of a product and packaging would be lost under the lines' key: refused whole.
    QList<LinhaTransfEmb> vistas;
    // Each line is compared only with those before it, since against the whole list it would match
    // itself. With P1/A, P1/B, P1/A the third line finds the first and throws, before a number has
    // been drawn from the generator.
    for (const LinhaTransfEmb& l : linhas) {
        const QString repetida = LinhaTransfEmbRepetida(vistas, l.produto, l.cor);
        if (!repetida.isEmpty())
            throw ErroDeEntrada(repetida);
        vistas << l;
    }

    const int numero = ProximoNumeroTransferencia(t, "gen_CabTransfEmb");
    Query cab(t.database(), t);
    cab.setSql(QStringLiteral(
        "insert into CABTRANSFEMB (NBOLETO, DTVND, CDLOJA, USUARIOCAD, DATACAD, CDCOM, OBS, NF) "
        "values (:NBOLETO, :DTVND, :CDLOJA, :USUARIOCAD, :DATACAD, :CDCOM, :OBS, :NF)"));
    cab.setParam(QStringLiteral("NBOLETO"), numero);
    cab.setParam(QStringLiteral("DTVND"), c.data);
    cab.setParam(QStringLiteral("CDLOJA"), c.loja);
    cab.setParam(QStringLiteral("USUARIOCAD"), NuloSeVazioTransferencia(c.usuario.left(10)));
    cab.setParam(QStringLiteral("DATACAD"), HojeTransferencia());
    cab.setParam(QStringLiteral("CDCOM"), NuloSeVazioTransferencia(c.representante));
    cab.setParam(QStringLiteral("OBS"), NuloSeVazioTransferencia(c.obs));
    cab.setParam(QStringLiteral("NF"), c.nf);
    cab.execSql();

    Query ins(t.database(), t);
    ins.setSql(QStringLiteral(
        "insert into CABTRANSFITENSEMB (NBOLETO, CDMRC, COR, QUANTIDADE, LOTE, CUSTO, CDMOVIM) "
        "values (:NBOLETO, :CDMRC, :COR, :QUANTIDADE, :LOTE, :CUSTO, :CDMOVIM)"));
    QList<LinhaEstoque> movimentos;
    for (const LinhaTransfEmb& l : linhas) {
        // This item table takes the number as an integer, unlike BOLTRN_ITENS, where it is bound
        // as text.
        ins.setParam(QStringLiteral("NBOLETO"), numero);
        ins.setParam(QStringLiteral("CDMRC"), l.produto);
        ins.setParam(QStringLiteral("COR"), l.cor);
        ins.setParam(QStringLiteral("QUANTIDADE"), l.quantidade);
        // An empty LOTE becomes null, but COR above is bound as it is, even when empty, because it
        // helps identify the line.
        ins.setParam(QStringLiteral("LOTE"), NuloSeVazioTransferencia(l.lote));
        ins.setParam(QStringLiteral("CUSTO"), l.custo);
        ins.setParam(QStringLiteral("CDMOVIM"), l.codigo);
        ins.execSql();
        movimentos << MovimentoDaLinhaEmb(c.loja, numero, c.data, c.usuario, l);
    }
    TLancamentoEstoque(t).Lanca(DocumentoTransferenciaEmb(c.loja, numero), movimentos);
    return numero;
}

bool ExcluiTransferenciaEmb(Transaction& t, int numero, const QString& loja)
{
    // The value of DTVND is not used; the query only establishes that the document exists and
    // belongs to this store.
    Query cab(t.database(), t);
    cab.setSql(QStringLiteral("select DTVND from CABTRANSFEMB where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA"));
    cab.setParam(QStringLiteral("NBOLETO"), numero);
    cab.setParam(QStringLiteral("CDLOJA"), loja);
    cab.open();
    if (cab.eof())
        return false;
    cab.close();

    // LOTE is left out because MovimentoDaLinhaEmb takes nothing from it.
    Query q(t.database(), t);
    q.setSql(QStringLiteral(
        "select CDMRC, COR, QUANTIDADE, CUSTO, CDMOVIM from CABTRANSFITENSEMB where NBOLETO = :NBOLETO"));
    q.setParam(QStringLiteral("NBOLETO"), numero);
    QList<LinhaEstoque> movimentos;
    for (q.open(); !q.eof(); q.next()) {
        LinhaTransfEmb l;
        l.produto = q.field(0).asString();
        l.cor = q.field(1).asString();
        l.quantidade = q.field(2).asFloat();
        l.custo = q.field(3).asFloat();
        l.codigo = q.field(4).asString();
        // The null date and empty user stand in for the header's; the other values come from the
        // stored line and the arguments.
        movimentos << MovimentoDaLinhaEmb(loja, numero, QDate(), QString(), l);
    }
    q.close();
    // The code's sign as MOVIM holds it now: a code since removed takes back no balance.
    TLancamentoEstoque(t).Estorna(DocumentoTransferenciaEmb(loja, numero), movimentos);
    // Lines go before the header, so that no line is left referring to a header already gone. Both
    // statements use the same parameter name, which lets one loop run them.
    for (const char* sql : {"delete from CABTRANSFITENSEMB where NBOLETO = :NBOLETO",
                            "delete from CABTRANSFEMB where NBOLETO = :NBOLETO"}) {
        Query del(t.database(), t);
        del.setSql(QString::fromLatin1(sql));
        del.setParam(QStringLiteral("NBOLETO"), numero);
        del.execSql();
    }
    return true;
}
