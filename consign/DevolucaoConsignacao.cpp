/*
 * Registers the return of consigned goods from the consignee to the store that sent them, and
 * undoes such a return. The shared key is the consignment number: a one-note return keeps it in
 * its header for all its items, while a several-note return keeps one on each item. A save writes
 * the header first, then takes the items one by one, raising the returned quantity on the
 * consignment, storing the item and posting its stock, and finally closes consignments with
 * nothing outstanding. Deletion walks the same data backwards and reopens them. All of it runs on
 * the caller's transaction, which nothing here commits or rolls back.
 */
#include "consign/DevolucaoConsignacao.h"

#include "consign/LancamentoConsignacao.h"
#include "core/NotasEmitidas.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoCadastro.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "stock/LancamentoEstoque.h"

#include <QVariantMap>

#include <cmath>

namespace {

// Blank or space-only text becomes a null value, so the column is stored as null and not as an
// empty string; " A1 " is stored as "A1".
QVariant TextoOuNuloDevConsig(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
}

// Posting and deletion both build their stock key here: document type, store the goods leave, and
// return number as text. If the two ever differed, the reversal would look for a document that was
// never posted.
DocumentoEstoque DocumentoDevConsig(const QString& origem, int numero)
{
    return {QString::fromLatin1(TipoDocEstoque::DevolucaoConsignacao), origem, QString::number(numero)};
}

// The two movements of one item: the entry "22" at the consigning store first, then the exit "72"
// at the consignee; the empty colour, as the consignments post.
QList<LinhaEstoque> LinhasEstoqueDevConsig(const DevolucaoConsignacao& d, const ItemDevConsignacao& i,
                                           const QString& usuario, const QDateTime& agora)
{
    // Fields common to both movements are filled once and copied; only the stores, the movement
    // code and criaLinhaDestino differ afterwards.
    LinhaEstoque e;
    e.produto = i.produto;
    e.cor = QStringLiteral("");
    e.data = d.data;
    e.documento = QString::number(d.numero);
    e.quantidade = i.quantidade;
    // Rounded to cents, halves away from zero: 1.5 units at 2.25 give 3.375, posted as 3.38.
    e.valor = std::round(i.quantidade * i.prunit * 100.0) / 100.0;
    e.notaFiscal = d.nf.isNull() ? QString() : d.nf.toString();
    e.usuario = usuario;
    // Only the day of the save is kept; the time is set to midnight.
    e.quando = QDateTime(agora.date(), QTime(0, 0));
    // The stores swap roles between the two rows. For a return from store 002 to store 001, the
    // entry has loja 001 and lojaPassiva 002, and the exit has loja 002 and lojaPassiva 001.
    LinhaEstoque entrada = e;
    entrada.loja = d.destino;
    entrada.lojaPassiva = d.origem;
    entrada.codigo = QString::fromLatin1(MovDevConsignacaoEntrada);
    entrada.criaLinhaDestino = true;
    LinhaEstoque saida = e;
    saida.loja = d.origem;
    saida.lojaPassiva = d.destino;
    saida.codigo = QString::fromLatin1(MovDevConsignacaoSaida);
    return {entrada, saida};
}

// Saving, closing and deleting all resolve an item's consignment through here. Reading
// i.consignacao directly would be wrong for a one-note return, whose item rows are stored with a
// null NDOCUM1.
int ConsignacaoDoItemDevConsig(const DevolucaoConsignacao& d, const ItemDevConsignacao& i)
{
    return d.UmaNota() ? d.consignacao : i.consignacao;
}

// Reads just the columns both item queries share, so each query must select all five. Quantity and
// price are left to the caller, because they come from different columns in CONSIG_ITENS and
// DEVCONSIG_ITENS.
ItemDevConsignacao ItemLidoDevConsig(const Query& q)
{
    ItemDevConsignacao i;
    i.produto = q.fieldByName(QStringLiteral("CDMRC")).asString().trimmed();
    i.descricao = q.fieldByName(QStringLiteral("DESCRMERC")).asString();
    i.lote = q.fieldByName(QStringLiteral("LOTE")).asString();
    i.cfop = q.fieldByName(QStringLiteral("CFOP")).asString().trimmed();
    i.icms = q.fieldByName(QStringLiteral("ICMS")).value();
    return i;
}

} // namespace

// Gives nullopt when the consignment has no row for the product, which differs from 0, meaning all
// of it came back. Null quantities count as zero: 10 sent with a null returned quantity leaves 10,
// and with 4 returned leaves 6.
std::optional<double> RestanteItemConsignacao(Transaction& t, int consignacao, const QString& produto)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select coalesce(QUANTIDADE, 0) - coalesce(QTDE_DEVOL, 0) from CONSIG_ITENS "
                            "where NDOCUM = :NDOCUM and CDMRC = :CDMRC"));
    q.setParam(QStringLiteral("NDOCUM"), QString::number(consignacao));
    q.setParam(QStringLiteral("CDMRC"), produto.trimmed());
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.field(0).asFloat();
}

// The code depends on two questions: whether the issuer is the sender receiving its goods back
// (entry) or not (exit), and whether the two stores are in different states. With sender 001 in SP
// and consignee 002 in RJ, a note issued by 001 gets 2918 and one issued by 002 gets 6918; within
// one state they get 1918 and 5918.
QString CfopDevolucaoConsignacao(Transaction& t, const QString& emissora, const QString& remetente,
                                 const QString& consignataria)
{
    const auto estado = [&t](const QString& loja) {
        Query q(t.database(), t);
        q.setSql(QStringLiteral("select ESTADO from LOJA where CDLOJA = :CDLOJA"));
        q.setParam(QStringLiteral("CDLOJA"), loja.trimmed());
        q.open();
        return q.eof() ? QString() : q.field(0).asString().trimmed().toUpper();
    };
    const QString de = estado(remetente), para = estado(consignataria);
    // Both states must be known to count as different; a missing store or a blank ESTADO falls
    // back to the same-state code.
    const bool outroEstado = !de.isEmpty() && !para.isEmpty() && de != para;
    const bool entrada = emissora.trimmed().compare(remetente.trimmed(), Qt::CaseInsensitive) == 0;
    if (entrada)
        return outroEstado ? QStringLiteral("2918") : QStringLiteral("1918");
    return outroEstado ? QStringLiteral("6918") : QStringLiteral("5918");
}

// Lists what a return may still take. The outstanding test is the one FechaConsignacaoAtendida
// counts with, so this list is empty exactly when a consignment can close; change both together.
// The left join keeps items whose product has no MERCAD row.
QList<ItemDevConsignacao> ItensPendentesConsignacao(Transaction& t, int consignacao)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select c.CDMRC, m.DESCRMERC, c.LOTE, c.CFOP, c.ICMS, c.CUSTO, "
                            "coalesce(c.QUANTIDADE, 0) - coalesce(c.QTDE_DEVOL, 0) as RESTANTE from CONSIG_ITENS c "
                            "left join MERCAD m on m.CDMRC = c.CDMRC where c.NDOCUM = :NDOCUM "
                            "and abs(coalesce(c.QUANTIDADE, 0) - coalesce(c.QTDE_DEVOL, 0)) > :TOL order by c.CDMRC"));
    q.setParam(QStringLiteral("NDOCUM"), QString::number(consignacao));
    q.setParam(QStringLiteral("TOL"), kToleranciaDevConsig);
    QList<ItemDevConsignacao> r;
    for (q.open(); !q.eof(); q.next()) {
        ItemDevConsignacao i = ItemLidoDevConsig(q);
        i.quantidade = q.fieldByName(QStringLiteral("RESTANTE")).asFloat();
        // The consignment's CUSTO becomes the unit price of the return, and so the basis of the
        // value posted to stock.
        i.prunit = q.fieldByName(QStringLiteral("CUSTO")).asFloat();
        r << i;
    }
    return r;
}

// A product taken from two consignments comes back as two items, ordered by NDOCUM1. The returned
// amount is in QTDE_DEVOL, since QUANTIDADE is inserted as null.
QList<ItemDevConsignacao> ItensGravadosDevConsignacao(Transaction& t, int numero)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select d.*, m.DESCRMERC from DEVCONSIG_ITENS d left join MERCAD m on m.CDMRC = d.CDMRC "
                            "where d.NDOCUM = :NDOCUM order by d.CDMRC, d.NDOCUM1"));
    q.setParam(QStringLiteral("NDOCUM"), QString::number(numero));
    QList<ItemDevConsignacao> r;
    for (q.open(); !q.eof(); q.next()) {
        ItemDevConsignacao i = ItemLidoDevConsig(q);
        i.quantidade = q.fieldByName(QStringLiteral("QTDE_DEVOL")).asFloat();
        i.prunit = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
        i.consignacao = q.fieldByName(QStringLiteral("NDOCUM1")).asInteger();
        i.nf = q.fieldByName(QStringLiteral("NF")).value();
        r << i;
    }
    return r;
}

namespace {

// The stored header's consignment, stores, date and note, which post the items.
bool LeCabecalhoDevConsig(Transaction& t, int numero, DevolucaoConsignacao& d)
{
    Query cab(t.database(), t);
    cab.setSql(QStringLiteral("select NDOCUM1, LOJAORIG, LOJADEST, DTDOCUM, NF from CABDEVCONSIG where NDOCUM = :NDOCUM"));
    cab.setParam(QStringLiteral("NDOCUM"), numero);
    cab.open();
    // On a missing row d is left untouched, so a caller that ignores the result keeps the values
    // it had.
    if (cab.eof())
        return false;
    d.numero = numero;
    d.consignacao = cab.fieldByName(QStringLiteral("NDOCUM1")).asInteger();
    d.origem = cab.fieldByName(QStringLiteral("LOJAORIG")).asString().trimmed();
    d.destino = cab.fieldByName(QStringLiteral("LOJADEST")).asString().trimmed();
    d.data = cab.fieldByName(QStringLiteral("DTDOCUM")).asDate();
    d.nf = cab.fieldByName(QStringLiteral("NF")).value();
    return true;
}

// The columns an alteration leaves as stored (a several-note return's CFOP too), and those only the
// rule writes.
bool FixoNaAlteracaoDevConsig(const QString& coluna, bool umaNota)
{
    // The stock movements and the returned quantities were posted under the stored consignment,
    // stores and date; changing them in the header alone would leave it at odds with those
    // postings. The comparison is case-sensitive, so callers pass the name in upper case.
    static const QStringList fixos{QStringLiteral("NDOCUM1"), QStringLiteral("DTDOCUM"), QStringLiteral("LOJAORIG"),
                                   QStringLiteral("LOJADEST"), QStringLiteral("CDCOM")};
    return fixos.contains(coluna) || (!umaNota && coluna == QLatin1String("CFOP"));
}

bool DaRegraDevConsig(const QString& coluna)
{
    // GravaDevolucaoConsignacao supplies these itself, as the row's key or as appended values.
    // Letting the editor's copies through would put the same column in the row twice.
    static const QStringList daRegra{QStringLiteral("NDOCUM"), QStringLiteral("SITUACAO"), QStringLiteral("USUARIOCAD"),
                                     QStringLiteral("DATACAD"), QStringLiteral("USUARIOALT"), QStringLiteral("DATAALT")};
    return daRegra.contains(coluna);
}

} // namespace

// A number of 0 means a new return; any other alters the stored one. Returns the number used. An
// item can be refused after the header and earlier items were written, so on an exception the
// caller must roll the transaction back.
int GravaDevolucaoConsignacao(Transaction& t, const GravacaoDevConsignacao& g, const QList<ItemDevConsignacao>& itens,
                              const QString& usuario, const QDateTime& agora, const RegistroLido* lido)
{
    const bool inclusao = g.numero == 0;
    DevolucaoConsignacao d;
    d.numero = g.numero;
    // For an alteration this is replaced just below by the stored number. It has to be settled
    // before the column loop, which asks d.UmaNota() while d holds nothing but its number and
    // consignment.
    d.consignacao = ValorDoCabecalhoConsignacao(g.cabecalho, "NDOCUM1").toInt();
    if (!inclusao) {
        // The kind of the stored return decides what the alteration keeps.
        DevolucaoConsignacao gravada;
        if (LeCabecalhoDevConsig(t, g.numero, gravada))
            d.consignacao = gravada.consignacao;
    }
    ValoresCadastro valores;
    for (const auto& [coluna, valor] : g.cabecalho) {
        const QString nome = coluna.toUpper();
        if (DaRegraDevConsig(nome) || (!inclusao && FixoNaAlteracaoDevConsig(nome, d.UmaNota())))
            continue;
        // Written as the integer resolved above, so the header row and the item postings use the
        // same consignment.
        if (nome == QLatin1String("NDOCUM1"))
            valores.append({nome, d.consignacao});
        else if (nome == QLatin1String("LOJAORIG") || nome == QLatin1String("LOJADEST"))
            valores.append({nome, valor.toString().trimmed()});
        else
            valores.append({nome, valor});
    }
    valores.append({QStringLiteral("SITUACAO"), QVariant()});
    LinhaCadastro linha;
    linha.tabela = QStringLiteral("CABDEVCONSIG");
    linha.chaves = {QStringLiteral("NDOCUM")};
    linha.inclusao = inclusao;
    if (inclusao) {
        Query gerador(t.database(), t);
        // Generators work outside transaction control: two workstations never draw the same
        // number, and a save that is rolled back leaves a gap in the sequence.
        gerador.setSql(QStringLiteral("select gen_id(gen_devconsig, 1) from RDB$DATABASE"));
        gerador.open();
        d.numero = gerador.field(0).asInteger();
        gerador.close();
        // The posting of the items reads its stores, date and note from d, so a new return fills
        // them here from the editor's header; an alteration loads them from the stored row
        // instead.
        d.origem = ValorDoCabecalhoConsignacao(g.cabecalho, "LOJAORIG").toString().trimmed();
        d.destino = ValorDoCabecalhoConsignacao(g.cabecalho, "LOJADEST").toString().trimmed();
        d.data = dbvalue::toDate(ValorDoCabecalhoConsignacao(g.cabecalho, "DTDOCUM"));
        d.nf = ValorDoCabecalhoConsignacao(g.cabecalho, "NF");
        valores.append({QStringLiteral("USUARIOCAD"), usuario});
        valores.append({QStringLiteral("DATACAD"), agora.date()});
    } else {
        valores.append({QStringLiteral("USUARIOALT"), usuario});
        valores.append({QStringLiteral("DATAALT"), agora});
        linha.lido = lido;
    }
    linha.chave = {d.numero};
    linha.valores = valores;
    // An alteration's row as the editor read it is checked under its lock before the write.
    GravaLinhaCadastro(t, linha);
    // A new return posts its whole list. For an alteration the list must hold just the added
    // items: one already saved would have its returned quantity raised and its stock posted a
    // second time.
    if (inclusao) {
        GravaProdutosDevConsignacao(t, d, itens, usuario, agora);
    } else if (!itens.isEmpty()) {
        // Items added while the return was altered are posted as its own, on its stored header.
        LeCabecalhoDevConsig(t, d.numero, d);
        GravaProdutosDevConsignacao(t, d, itens, usuario, agora);
    }
    // Every consignment the return took items from closes when nothing is left outstanding on it.
    QList<int> consignacoes;
    // A one-note return has its consignment checked even when no item came. Otherwise the numbers
    // come from the items, without repeats: items from 12, 15 and 12 check 12 and 15.
    if (d.UmaNota())
        consignacoes << d.consignacao;
    for (const ItemDevConsignacao& i : itens)
        if (!consignacoes.contains(ConsignacaoDoItemDevConsig(d, i)))
            consignacoes << ConsignacaoDoItemDevConsig(d, i);
    // Has to follow the posting of the items, because the check reads the QTDE_DEVOL values they
    // have just raised.
    for (int consignacao : consignacoes)
        FechaConsignacaoAtendida(t, consignacao);
    return d.numero;
}

// Each item is fully checked, stored and posted before the next. The first refusal throws with the
// earlier items already written, so the work is undone only by rolling back the transaction.
void GravaProdutosDevConsignacao(Transaction& t, const DevolucaoConsignacao& d, const QList<ItemDevConsignacao>& itens,
                                 const QString& usuario, const QDateTime& agora)
{
    TLancamentoEstoque estoque(t);
    const DocumentoEstoque doc = DocumentoDevConsig(d.origem.trimmed(), d.numero);
    // The trimmed copy serves the store comparisons and the stock rows, so padded store codes
    // neither fail the check nor reach the ledger.
    DevolucaoConsignacao cab = d;
    cab.origem = d.origem.trimmed();
    cab.destino = d.destino.trimmed();
    Query lojas(t.database(), t);
    lojas.setSql(QStringLiteral("select LOJAORIG, LOJADEST from CABCONSIG where NDOCUM = :NDOCUM"));
    for (const ItemDevConsignacao& i : itens) {
        const int consignacao = ConsignacaoDoItemDevConsig(d, i);
        // The goods go back only from the consignee they were sent to, to the store that sent them.
        lojas.close();
        lojas.setParam(QStringLiteral("NDOCUM"), consignacao);
        lojas.open();
        const QString remetente = lojas.eof() ? QString() : lojas.field(0).asString().trimmed();
        const QString consignatario = lojas.eof() ? QString() : lojas.field(1).asString().trimmed();
        if (lojas.eof())
            throw ErroDeEntrada(QStringLiteral("A consignação %1 do produto %2 não foi cadastrada.")
                                    .arg(consignacao)
                                    .arg(i.produto.trimmed()));
        // The directions are crossed: a consignment sent from 001 to 002 accepts only a return
        // whose origem is 002 and destino is 001. Letter case is ignored.
        if (remetente.compare(cab.destino, Qt::CaseInsensitive) != 0 || consignatario.compare(cab.origem, Qt::CaseInsensitive) != 0)
            throw ErroDeEntrada(QStringLiteral("O produto %1 é da consignação %2, de %3 para %4, e não pode voltar de %5 para %6.")
                                    .arg(i.produto.trimmed())
                                    .arg(consignacao)
                                    .arg(remetente, consignatario, cab.origem, cab.destino));
        QVariantMap c{{QStringLiteral("CONSIG"), QString::number(consignacao)},
                      {QStringLiteral("CDMRC"), i.produto.trimmed()},
                      {QStringLiteral("Q"), i.quantidade},
                      {QStringLiteral("TOL"), kToleranciaDevConsig}};
        // Raised only while that much is outstanding: the same item twice in the list, or another
        // workstation's return committed meanwhile, stop the save here.
        const int linhas = ExecutaSql(t,
                         QStringLiteral("update CONSIG_ITENS set QTDE_DEVOL = coalesce(QTDE_DEVOL, 0) + :Q "
                                        "where NDOCUM = :CONSIG and CDMRC = :CDMRC "
                                        "and coalesce(QUANTIDADE, 0) - coalesce(QTDE_DEVOL, 0) >= :Q - :TOL"),
                         c);
        // The update's own condition is the quantity check. With 10 sent and 7 returned, a return
        // of 4 needs 3 >= 4 less the tolerance, so with a tolerance below 1 no row changes and the
        // save stops. A product absent from the consignment also changes none, and more than one
        // matching row is refused too.
        if (linhas != 1)
            throw ErroDeEntrada(kRestanteExcedidoDevConsig + QStringLiteral("\nProduto: ") + i.produto.trimmed());
        QVariantMap item{{QStringLiteral("NDOCUM"), QString::number(d.numero)},
                         {QStringLiteral("CDMRC"), i.produto.trimmed()},
                         {QStringLiteral("LOTE"), TextoOuNuloDevConsig(i.lote)},
                         {QStringLiteral("QTDE_DEVOL"), i.quantidade},
                         {QStringLiteral("PRUNIT"), i.prunit},
                         {QStringLiteral("CFOP"), TextoOuNuloDevConsig(i.cfop)},
                         {QStringLiteral("ICMS"), i.icms}};
        // A one-note return leaves note and consignment null on its items, since the header
        // carries them. A several-note return must store the consignment per item, because
        // deletion finds there which one to give the quantity back to; a missing note is stored as
        // 0.
        if (d.UmaNota()) {
            item[QStringLiteral("NF")] = QVariant();
            item[QStringLiteral("NDOCUM1")] = QVariant();
        } else {
            item[QStringLiteral("NF")] = i.nf.isNull() ? QVariant(0) : i.nf;
            item[QStringLiteral("NDOCUM1")] = consignacao;
        }
        ExecutaSql(t,
                   QStringLiteral("insert into DEVCONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, LOTE, QTDE_DEVOL, PRUNIT, CFOP, "
                                  "ICMS, NF, NDOCUM1) values (:NDOCUM, :CDMRC, null, :LOTE, :QTDE_DEVOL, :PRUNIT, :CFOP, "
                                  ":ICMS, :NF, :NDOCUM1)"),
                   item);
        // Posted last, so an item refused by the checks above never reaches the stock.
        estoque.Lanca(doc, LinhasEstoqueDevConsig(cab, i, usuario, agora));
    }
}

// Tells whether the consignment was closed. Differences up to the tolerance count as settled, so
// fractional quantities don't keep it open through floating-point residue. A consignment without
// items also counts as settled.
bool FechaConsignacaoAtendida(Transaction& t, int consignacao)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select count(*) from CONSIG_ITENS where NDOCUM = :NDOCUM "
                            "and abs(coalesce(QUANTIDADE, 0) - coalesce(QTDE_DEVOL, 0)) > :TOL"));
    q.setParam(QStringLiteral("NDOCUM"), QString::number(consignacao));
    q.setParam(QStringLiteral("TOL"), kToleranciaDevConsig);
    q.open();
    const bool atendida = q.field(0).asInteger() == 0;
    q.close();
    if (atendida)
        ExecutaSql(t, QStringLiteral("update CABCONSIG set SITUACAO = :SITUACAO where NDOCUM = :NDOCUM"),
                   {{QStringLiteral("NDOCUM"), consignacao},
                    {QStringLiteral("SITUACAO"), QString::fromLatin1(SituacaoConsignacao::Fechada)}});
    return atendida;
}

// Undoes a return: quantities go back to outstanding, stock is reversed, the rows are deleted and
// the consignments become pending again. The header is needed first, for its stores and for
// whether the items or the header name the consignment.
void ExcluiDevConsignacao(Transaction& t, int numero)
{
    DevolucaoConsignacao d;
    if (!LeCabecalhoDevConsig(t, numero, d))
        throw ErroDeEntrada(RegistroLido::MensagemExcluido());
    // Stands before the first write, so a refused deletion has changed nothing.
    RecusaExclusaoDaNotaEmVigor(t, {NotaEmitida::DevolucaoConsignacao, QString(), numero});

    // Every item is read before anything changes.
    const QList<ItemDevConsignacao> itens = ItensGravadosDevConsignacao(t, numero);
    TLancamentoEstoque estoque(t);
    const DocumentoEstoque doc = DocumentoDevConsig(d.origem, numero);
    QList<int> consignacoes;
    if (d.UmaNota())
        consignacoes << d.consignacao;
    for (const ItemDevConsignacao& i : itens) {
        const int consignacao = ConsignacaoDoItemDevConsig(d, i);
        if (!consignacoes.contains(consignacao))
            consignacoes << consignacao;
        // Takes back exactly what this return had added: with 7 returned in total and 4 of them
        // here, 3 remain.
        ExecutaSql(t,
                   QStringLiteral("update CONSIG_ITENS set QTDE_DEVOL = coalesce(QTDE_DEVOL, 0) - :Q "
                                  "where NDOCUM = :CONSIG and CDMRC = :CDMRC"),
                   {{QStringLiteral("Q"), i.quantidade},
                    {QStringLiteral("CONSIG"), QString::number(consignacao)},
                    {QStringLiteral("CDMRC"), i.produto}});
        // The ledger rows of the product go with the balances they moved; a product taken from two
        // consignments has both its rows taken back by its first item.
        estoque.Estorna(doc, LinhasEstoqueDevConsig(d, i, QString(), QDateTime::currentDateTime()));
    }
    const QVariantMap chave{{QStringLiteral("NDOCUM"), QString::number(numero)}};
    // Items go before their header; their quantities were already read into the list above, which
    // is the only source left for the reversal.
    ExecutaSql(t, QStringLiteral("delete from DEVCONSIG_ITENS where NDOCUM = :NDOCUM"), chave);
    ExecutaSql(t, QStringLiteral("delete from CABDEVCONSIG where NDOCUM = :NDOCUM"), {{QStringLiteral("NDOCUM"), numero}});
    // Set to pending without a recount, even if the consignment had been closed by a different
    // return, since the quantities just given back are outstanding again.
    for (int consignacao : consignacoes)
        ExecutaSql(t, QStringLiteral("update CABCONSIG set SITUACAO = :SITUACAO where NDOCUM = :NDOCUM"),
                   {{QStringLiteral("NDOCUM"), consignacao},
                    {QStringLiteral("SITUACAO"), QString::fromLatin1(SituacaoConsignacao::Pendente)}});
}
