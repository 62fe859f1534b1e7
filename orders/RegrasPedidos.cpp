/*
 * Saves, cancels and deletes sales orders, kept as a header in CABPEDVENDAS and items in
 * MERCPEDVENDAS, and keeps the stock reserved for clients in step with them. Grava writes the
 * header first, reads back the store and quote it holds, then writes the items, reserving the
 * change in each ordered quantity. Cancelling and deleting go the other way and give back what is
 * still reserved. The stock service and the quote service work on the same transaction, and the
 * public writes run in savepoints, so an order, its reservations and its quote's status change
 * together or not at all.
 */
#include "orders/RegrasPedidos.h"

#include "core/ErroAplicacao.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "db/UpdateSql.h"
#include "orders/RegrasOrcamentos.h"
#include "stock/LancamentoEstoque.h"

#include <QDateTime>

#include <algorithm>
#include <stdexcept>

// These names are also what LetraSituacaoPedido compares against, so rewording one changes what
// the reverse lookup accepts. An unknown letter gives an empty text.
QString NomeSituacaoPedido(const QString& letra)
{
    if (letra == kPedidoPendente)
        return QStringLiteral("Pendente");
    if (letra == kPedidoAtendido)
        return QStringLiteral("Atendido");
    if (letra == kPedidoCancelado)
        return QStringLiteral("Cancelados");
    return QString();
}

// Finds the letter by running the forward lookup on each known one, so the two directions cannot
// disagree. The match is exact: "Cancelados" is found, while "Cancelado" or "pendente" gives an
// empty text.
QString LetraSituacaoPedido(const QString& nome)
{
    for (const QString& l : {kPedidoPendente, kPedidoAtendido, kPedidoCancelado})
        if (NomeSituacaoPedido(l) == nome)
            return l;
    return QString();
}

// Compares for exact equality: 10 ordered and 10 served is served, 10 and 4 is pending.
QString SituacaoItemPedido(double pedida, double atendida)
{
    return pedida == atendida ? kPedidoAtendido : kPedidoPendente;
}

QString MontaProdutoPedido(bool montaProduto)
{
    return montaProduto ? QStringLiteral("S") : QStringLiteral("N");
}

// Three states in one character: "N" when nothing is to be assembled, "F" when the assembly is
// done, and a single space, not an empty text, while it is still to be done. jaMontado is ignored
// when montaProduto is false.
QString FabricacaoPedido(bool montaProduto, bool jaMontado)
{
    if (!montaProduto)
        return QStringLiteral("N");
    return jaMontado ? QStringLiteral("F") : QStringLiteral(" ");
}

namespace {

QVariant TextoOuNuloPedido(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// A date that was never filled in is an invalid QDate, and it is stored as null.
QVariant DataOuNuloPedido(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// DIFPRECO holds four integer digits: a difference past them (an item priced far above a base
// price of a few cents) is kept at the largest value the column takes rather than failing the save.
double DiferencaGravavelPedido(double d)
{
    // A difference of 12500 is stored as 9999.99 and one of -12000 as -9999.99; values inside the
    // range pass unchanged.
    return std::clamp(d, -9999.99, 9999.99);
}

// The columns of the header the rule writes itself, whatever the editor gives.
bool ColunaDaRegraPedido(const QString& coluna)
{
    // The comparison is case-sensitive, so the caller must pass the name in upper case, as
    // GravaCabecalho does.
    static const QStringList proprias{QStringLiteral("NPEDIDO"),    QStringLiteral("CDLOJA"),
                                      QStringLiteral("USUARIOCADI"), QStringLiteral("DATACADI"),
                                      QStringLiteral("USUARIOALTI"), QStringLiteral("DATAALTI"),
                                      QStringLiteral("NORCAMENTO"),  QStringLiteral("SITUACAO")};
    return proprias.contains(coluna);
}

// Ignores letter case and returns the first match. A column that is absent gives a null variant,
// so callers cannot tell it from one that is present and null.
QVariant ValorDoCabecalhoPedido(const ValoresCadastro& cabecalho, const QString& coluna)
{
    for (const auto& [nome, valor] : cabecalho)
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

// This one list builds the insert and the update of an item and is also what the stale check
// receives, so the three stay aligned. A column added here needs a matching setParam in
// GravaItens. The key columns are kept apart in kChaveItemPedido.
QStringList ColunasItemPedido()
{
    return {QStringLiteral("NORCAMENTO"), QStringLiteral("PRUNIT"), QStringLiteral("DESCONTO"), QStringLiteral("IPI"),
            QStringLiteral("QTPEDIDA"), QStringLiteral("QTATEND"), QStringLiteral("DTULTATEND"),
            QStringLiteral("SITUACAO"), QStringLiteral("DTENTREGA"), QStringLiteral("OC"),
            QStringLiteral("COMISSAOPRODVENDA"), QStringLiteral("PRECOVENDA"), QStringLiteral("DIFPRECO"),
            QStringLiteral("XPED"), QStringLiteral("NITEMPED"), QStringLiteral("UNIDADE"), QStringLiteral("DTPREVENTR")};
}

// Order, product and COR together identify an item, so a product can appear in an order once for
// each COR. The parameters carry the column names, which lets the update and the insert in
// GravaItens be bound by the same lines.
const QString kChaveItemPedido = QStringLiteral("NPEDIDO = :NPEDIDO and CDMRC = :CDMRC and COR = :COR");

// Just what is needed to settle a reservation: pedida less atendida is the part of the item still
// held in stock.
struct ItemGuardadoPedido {
    QString produto, cor;
    double pedida = 0, atendida = 0;
};

} // namespace

// The stored facts that the writes rely on in place of what the screen holds. loja is the store
// whose stock carries the reservations, and orcamento is null when the order did not come from a
// quote.
struct TPedidosVenda::Cabecalho {
    QString loja;
    QString situacao;
    QString nomeCliente;
    QVariant orcamento;
};

// The stock service gets the same transaction, so reservations it changes are undone with the
// order when a savepoint rolls back.
TPedidosVenda::TPedidosVenda(Transaction& transacao)
    : transacao_(transacao), estoque_(std::make_unique<TLancamentoEstoque>(transacao))
{
}

// Defined here because a unique_ptr needs the complete type to delete it, and the stock header is
// included in this file.
TPedidosVenda::~TPedidosVenda() = default;

// A plain read with no lock. The left join keeps an order whose client row is missing; only the
// name is lost then. An empty result means that the order does not exist, which each caller
// handles in its own way.
std::optional<TPedidosVenda::Cabecalho> TPedidosVenda::LeCabecalho(int numero)
{
    Query q(transacao_.database(), transacao_);
    q.setSql(QStringLiteral("select P.CDLOJA, P.SITUACAO, P.NORCAMENTO, C.NOME from CABPEDVENDAS P "
                            "left join CLIENTES C on C.CDCLIE = P.CDCLIE where P.NPEDIDO = :NPEDIDO"));
    q.setParam(QStringLiteral("NPEDIDO"), numero);
    q.open();
    if (q.eof())
        return std::nullopt;
    Cabecalho c;
    c.loja = q.fieldByName(QStringLiteral("CDLOJA")).asString();
    c.situacao = q.fieldByName(QStringLiteral("SITUACAO")).asString();
    c.orcamento = q.fieldByName(QStringLiteral("NORCAMENTO")).value();
    c.nomeCliente = q.fieldByName(QStringLiteral("NOME")).asString();
    return c;
}

namespace {

// `trava`: the items stay locked until the commit, so that a sale serving one of them meanwhile
// either is seen here or fails on the lock.
QList<ItemGuardadoPedido> ItensGuardadosPedido(Transaction& t, int numero, bool trava = false)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select CDMRC, COR, QTPEDIDA, QTATEND from MERCPEDVENDAS where NPEDIDO = :NPEDIDO")
             + (trava ? QStringLiteral(" with lock") : QString()));
    q.setParam(QStringLiteral("NPEDIDO"), numero);
    QList<ItemGuardadoPedido> itens;
    // Fields are read by position, so the order of the columns in the select must match the order
    // of the members of ItemGuardadoPedido. The rows are copied out before the caller starts
    // changing stock.
    for (q.open(); !q.eof(); q.next())
        itens.append({q.field(0).asString(), q.field(1).asString(), q.field(2).asFloat(), q.field(3).asFloat()});
    return itens;
}

} // namespace

// Saves header and items as one step and returns the order's number, which for an insert is known
// only after the header is written.
int TPedidosVenda::Grava(ModoPedido modo, int numero, const ValoresCadastro& cabecalho, const RegistroLido* lido,
                         const QList<ItemPedido>& itens, const QString& loja, const QString& usuario)
{
    // Cancelling must give the reservations back, which this path does not do, so "C" is refused
    // before anything is touched. It is an invalid_argument and not an ErroDeEntrada because it
    // marks a wrong call, not a wrong entry by the user.
    if (ValorDoCabecalhoPedido(cabecalho, QStringLiteral("SITUACAO")).toString().trimmed() == kPedidoCancelado)
        throw std::invalid_argument("a situação \"C\" só é dada pelo cancelamento");
    return EmSavepoint(transacao_, QStringLiteral("GRAVA_PEDIDO_VENDA"), [&] {
        // numero goes by reference: on an insert it comes back holding the new number, and the
        // steps below depend on it.
        GravaCabecalho(modo, numero, cabecalho, lido, loja, usuario);
        // The quote as the order keeps it: an alter leaves the stored one.
        const auto guardado = LeCabecalho(numero);
        const QVariant orcamento =
            guardado ? guardado->orcamento : ValorDoCabecalhoPedido(cabecalho, QStringLiteral("NORCAMENTO"));
        // The order's own store is used, not the caller's: altering an order of store 1 while
        // working in store 2 still moves the reservations of store 1.
        GravaItens(numero, guardado ? guardado->loja : loja, itens, orcamento);
        // An order without a quote skips this. For one that has a quote, each save marks it as
        // served again, alterations included.
        if (!orcamento.isNull())
            TOrcamentosVenda(transacao_).DefineStatus(orcamento.toInt(), kOrcamentoAtendido);
        return numero;
    });
}

// Builds the list of values in two parts, the editor's columns and the rule's own, so that the
// editor cannot set the store, the stamps, the number or the quote link of a stored order. Grava
// must have refused a cancelled status before this runs, because anything other than served is
// written as pending.
void TPedidosVenda::GravaCabecalho(ModoPedido modo, int& numero, const ValoresCadastro& cabecalho,
                                   const RegistroLido* lido, const QString& loja, const QString& usuario)
{
    const bool inclusao = modo == ModoPedido::Inclusao;
    // The editor's columns, then what the rule decides.
    ValoresCadastro valores;
    // Names are put in upper case both for the test and for the statement, so a column given in
    // lower case cannot slip past the list of reserved ones.
    for (const auto& [coluna, valor] : cabecalho)
        if (!ColunaDaRegraPedido(coluna.toUpper()))
            valores.append({coluna.toUpper(), valor});
    // Closed by hand as served stays served; anything else is pending (an insert always).
    const bool atendido =
        !inclusao && ValorDoCabecalhoPedido(cabecalho, QStringLiteral("SITUACAO")).toString().trimmed() == kPedidoAtendido;
    valores.append({QStringLiteral("SITUACAO"), atendido ? kPedidoAtendido : kPedidoPendente});
    const QVariant usuarioGravado = TextoOuNuloPedido(usuario);
    const QDateTime agora = QDateTime::currentDateTime();
    if (inclusao) {
        valores.append({QStringLiteral("CDLOJA"), loja});
        // Written on the insert only, so the link to the quote is fixed for the life of the order.
        // That is why Grava reads it back and does not rely on the editor's value.
        valores.append({QStringLiteral("NORCAMENTO"), ValorDoCabecalhoPedido(cabecalho, QStringLiteral("NORCAMENTO"))});
        valores.append({QStringLiteral("USUARIOCADI"), usuarioGravado});
        valores.append({QStringLiteral("DATACADI"), agora});
    } else {
        // Only an alteration fills these two; a new order has just its creation stamps.
        valores.append({QStringLiteral("USUARIOALTI"), usuarioGravado});
        valores.append({QStringLiteral("DATAALTI"), agora});
    }
    // An alteration is written over the header as the clerk read it, compared under its lock
    // before anything is written: an order cancelled, altered or deleted at another workstation is
    // not written over. An inclusion's number is the table's trigger's own.
    const QVariantList chave = GravaLinhaCadastro(
        transacao_, {QStringLiteral("CABPEDVENDAS"), {QStringLiteral("NPEDIDO")},
                     inclusao ? QVariantList() : QVariantList{numero}, inclusao, valores, lido});
    if (inclusao) {
        // The new key returns to Grava through the reference and is also kept in pedidoGerado_.
        numero = chave.value(0).toInt();
        pedidoGerado_ = numero;
    }
}

// Writes items to an order that already exists, leaving its header and the status of the quote
// alone. The store is read from the header so that the reservations land where the order's others
// are.
void TPedidosVenda::GravaProdutos(int numero, const QList<ItemPedido>& itens, const QVariant& orcamento)
{
    EmSavepoint(transacao_, QStringLiteral("GRAVA_PEDIDO_ITENS"), [&] {
        const auto cabecalho = LeCabecalho(numero);
        if (!cabecalho)
            throw ErroDeEntrada(QStringLiteral("O pedido nº %1 não existe mais.").arg(numero));
        GravaItens(numero, cabecalho->loja, itens, orcamento);
    });
}

// Inserts or updates the items given, one at a time. Stored items that are absent from the list
// are left as they are, so removing one takes a call to ExcluiItem. Callers provide the savepoint
// that undoes the earlier items if a later one fails.
void TPedidosVenda::GravaItens(int numero, const QString& loja, const QList<ItemPedido>& itens,
                               const QVariant& orcamento)
{
    Query le(transacao_.database(), transacao_);
    le.setSql(QStringLiteral("select QTPEDIDA from MERCPEDVENDAS where ") + kChaveItemPedido);
    const QStringList colunas = ColunasItemPedido();
    Query insere(transacao_.database(), transacao_);
    insere.setSql(insertStatement(QStringLiteral("MERCPEDVENDAS"),
                                  QStringList{QStringLiteral("NPEDIDO"), QStringLiteral("CDMRC"), QStringLiteral("COR")}
                                      + colunas));
    Query altera(transacao_.database(), transacao_);
    altera.setSql(QStringLiteral("update MERCPEDVENDAS set ")
                  + [&] {
                        QStringList s;
                        for (const QString& c : colunas)
                            s << c + QStringLiteral(" = :") + c;
                        return s.join(QStringLiteral(", "));
                    }()
                  + QStringLiteral(" where ") + kChaveItemPedido);
    const QDate hoje = QDate::currentDate();
    for (const ItemPedido& item : itens) {
        // A line with no ordered quantity is passed over entirely: it is not inserted, and a
        // stored item with the same key is neither changed nor deleted.
        if (item.qtPedida == 0)
            continue;
        // The line as the editor read it, under its lock: a quantity changed at another
        // workstation is not written back from a stale screen.
        if (item.lido.Guardado())
            item.lido.Confere(transacao_, colunas);
        le.close();
        le.setParam(QStringLiteral("NPEDIDO"), numero);
        le.setParam(QStringLiteral("CDMRC"), item.produto);
        le.setParam(QStringLiteral("COR"), item.cor);
        le.open();
        const bool guardado = !le.eof();
        // Must be read before the update below overwrites it, since the reservation is worked out
        // from the old quantity.
        const double pedidaGuardada = guardado ? le.field(0).asFloat() : 0;
        le.close();

        // Both statements use the same parameter names, so a single block of bindings serves
        // whichever was chosen.
        Query& q = guardado ? altera : insere;
        q.setParam(QStringLiteral("NPEDIDO"), numero);
        q.setParam(QStringLiteral("CDMRC"), item.produto);
        q.setParam(QStringLiteral("COR"), item.cor);
        q.setParam(QStringLiteral("NORCAMENTO"), orcamento);
        q.setParam(QStringLiteral("PRUNIT"), item.prUnit);
        q.setParam(QStringLiteral("DESCONTO"), item.desconto);
        q.setParam(QStringLiteral("IPI"), item.ipi);
        q.setParam(QStringLiteral("QTPEDIDA"), item.qtPedida);
        // What the user typed as served is kept, on an insert too.
        q.setParam(QStringLiteral("QTATEND"), item.qtAtendida);
        q.setParam(QStringLiteral("DTULTATEND"), hoje);
        // An editor that leaves the status empty gets a pending item.
        q.setParam(QStringLiteral("SITUACAO"), item.situacao.isEmpty() ? kPedidoPendente : item.situacao);
        q.setParam(QStringLiteral("DTENTREGA"), DataOuNuloPedido(item.dtEntrega));
        q.setParam(QStringLiteral("OC"), TextoOuNuloPedido(item.oc));
        q.setParam(QStringLiteral("COMISSAOPRODVENDA"), item.comissao);
        q.setParam(QStringLiteral("PRECOVENDA"), item.precoVenda);
        q.setParam(QStringLiteral("DIFPRECO"), DiferencaGravavelPedido(item.difPreco));
        q.setParam(QStringLiteral("XPED"), TextoOuNuloPedido(item.xped));
        q.setParam(QStringLiteral("NITEMPED"), TextoOuNuloPedido(item.nitemped));
        q.setParam(QStringLiteral("UNIDADE"), TextoOuNuloPedido(item.unidade));
        q.setParam(QStringLiteral("DTPREVENTR"), QVariant());
        q.execSql();
        // A new item reserves what it orders; a stored one the change of its ordered quantity.
        // A served quantity typed by hand moves nothing: the next fix-up settles it.
        const double reserva = guardado ? item.qtPedida - pedidaGuardada : item.qtPedida;
        // A stored 10 changed to 7 moves the reservation by -3, a new item of 5 by 5, and an
        // unchanged quantity by 0. If the list holds the same key twice, with 5 and then 8, the
        // second pass finds the row just inserted and adds only 3, which leaves 8 reserved.
        estoque_->AlteraReservaCliente(item.produto, item.cor, loja, reserva);
    }
}

// Returns false, with nothing written, when the order or the item does not exist, so the caller
// can tell that apart from a refusal, which throws. Removing the last item leaves the header in
// place.
bool TPedidosVenda::ExcluiItem(int numero, const QString& produto, const QString& cor)
{
    return EmSavepoint(transacao_, QStringLiteral("EXCLUI_ITEM_PEDIDO"), [&] {
        const auto cabecalho = LeCabecalho(numero);
        if (!cabecalho)
            return false;
        // The stored item under its lock, not the editor's copy: a sale may have served it since.
        Query le(transacao_.database(), transacao_);
        le.setSql(QStringLiteral("select QTPEDIDA, QTATEND from MERCPEDVENDAS where ") + kChaveItemPedido
                  + QStringLiteral(" with lock"));
        le.setParam(QStringLiteral("NPEDIDO"), numero);
        le.setParam(QStringLiteral("CDMRC"), produto);
        le.setParam(QStringLiteral("COR"), cor);
        le.open();
        if (le.eof())
            return false;
        const double pedida = le.field(0).asFloat();
        const double atendida = le.field(1).asFloat();
        le.close();
        // Once this passes no served quantity remains to subtract, so the whole ordered quantity
        // can be given back below.
        if (atendida > 0)
            throw ErroDeEntrada(kItemPedidoComAtendidos);
        // Cancela has already released the items of a cancelled order; doing it again would take
        // the quantity off the reservation twice.
        if (cabecalho->situacao != kPedidoCancelado)
            estoque_->AlteraReservaCliente(produto, cor, cabecalho->loja, -pedida);
        Query del(transacao_.database(), transacao_);
        del.setSql(QStringLiteral("delete from MERCPEDVENDAS where ") + kChaveItemPedido);
        del.setParam(QStringLiteral("NPEDIDO"), numero);
        del.setParam(QStringLiteral("CDMRC"), produto);
        del.setParam(QStringLiteral("COR"), cor);
        del.execSql();
        return true;
    });
}

// Returns false when there is nothing to cancel and true once header and items are marked. The
// items stay stored, and the quote's status is not touched.
bool TPedidosVenda::Cancela(int numero, const QString& usuario, const RegistroLido* lido)
{
    return EmSavepoint(transacao_, QStringLiteral("CANCELA_PEDIDO"), [&] {
        // The header the clerk decided on, under its lock: one changed elsewhere since is not cancelled.
        if (lido && lido->Guardado() && lido->Chave().value(QStringLiteral("NPEDIDO")).toInt() == numero)
            lido->Confere(transacao_, {QStringLiteral("SITUACAO"), QStringLiteral("USUARIOALTI"), QStringLiteral("DATAALTI")});
        const auto cabecalho = LeCabecalho(numero);
        // Read after the check above. Stopping at an already cancelled order keeps a second call
        // from releasing the reservations again.
        if (!cabecalho || cabecalho->situacao == kPedidoCancelado)
            return false;
        // Under the items' locks: what a sale served meanwhile is not given back a second time.
        for (const ItemGuardadoPedido& i : ItensGuardadosPedido(transacao_, numero, true))
            estoque_->AlteraReservaCliente(i.produto, i.cor, cabecalho->loja, -(i.pedida - i.atendida));
        // The audit entry belongs to the same savepoint, so a cancellation that fails later leaves
        // no record of having happened.
        GravaUsuarioFez(transacao_, AuditoriaCancelamentoPedidoVenda(QString::number(numero), cabecalho->nomeCliente),
                        usuario);
        Query q(transacao_.database(), transacao_);
        q.setSql(QStringLiteral("update CABPEDVENDAS set SITUACAO = 'C', USUARIOALTI = :USUARIO, DATAALTI = :AGORA "
                                "where NPEDIDO = :NPEDIDO"));
        q.setParam(QStringLiteral("USUARIO"), TextoOuNuloPedido(usuario));
        q.setParam(QStringLiteral("AGORA"), QDateTime::currentDateTime());
        q.setParam(QStringLiteral("NPEDIDO"), numero);
        q.execSql();
        Query itens(transacao_.database(), transacao_);
        // Items are marked whatever their own status was, including those already served in full.
        itens.setSql(QStringLiteral("update MERCPEDVENDAS set SITUACAO = 'C' where NPEDIDO = :NPEDIDO"));
        itens.setParam(QStringLiteral("NPEDIDO"), numero);
        itens.execSql();
        return true;
    });
}

// Removes an order with no audit entry, no refusal over served quantities and no change to the
// quote, unlike Exclui. An order that does not exist is quietly accepted.
void TPedidosVenda::DescartaSemItens(int numero)
{
    EmSavepoint(transacao_, QStringLiteral("DESCARTA_PEDIDO"), [&] {
        const auto cabecalho = LeCabecalho(numero);
        if (!cabecalho)
            return;
        // With no items the loop does nothing. Any that are found have their unserved part
        // released before their rows go, because the quantities cannot be read afterwards.
        if (cabecalho->situacao != kPedidoCancelado)
            for (const ItemGuardadoPedido& i : ItensGuardadosPedido(transacao_, numero))
                estoque_->AlteraReservaCliente(i.produto, i.cor, cabecalho->loja, -(i.pedida - i.atendida));
        Query q(transacao_.database(), transacao_);
        q.setSql(QStringLiteral("delete from MERCPEDVENDAS where NPEDIDO = :NPEDIDO"));
        q.setParam(QStringLiteral("NPEDIDO"), numero);
        q.execSql();
        q.setSql(QStringLiteral("delete from CABPEDVENDAS where NPEDIDO = :NPEDIDO"));
        q.setParam(QStringLiteral("NPEDIDO"), numero);
        q.execSql();
    });
}

// Returns false if the order does not exist and throws if any item was served. The served check
// comes before the status test, so a cancelled order with served items is refused too.
bool TPedidosVenda::Exclui(int numero, const QString& usuario, bool voltaOrcamento)
{
    return EmSavepoint(transacao_, QStringLiteral("EXCLUI_PEDIDO"), [&] {
        const auto cabecalho = LeCabecalho(numero);
        if (!cabecalho)
            return false;
        // Read once, under lock, and used twice: first to check all the items, then to release
        // them. The quantities released are therefore the same ones that were checked.
        const QList<ItemGuardadoPedido> itens = ItensGuardadosPedido(transacao_, numero, true);
        for (const ItemGuardadoPedido& i : itens)
            if (i.atendida != 0)
                throw ErroDeEntrada(kPedidoComAtendidos);
        // A cancelled order gave its reservation back when it was cancelled.
        if (cabecalho->situacao != kPedidoCancelado)
            for (const ItemGuardadoPedido& i : itens)
                estoque_->AlteraReservaCliente(i.produto, i.cor, cabecalho->loja, -i.pedida);
        GravaUsuarioFez(transacao_, AuditoriaExclusaoPedidoVenda(QString::number(numero), cabecalho->nomeCliente),
                        usuario);
        Query q(transacao_.database(), transacao_);
        // Items go before the header, so none is left without its order.
        q.setSql(QStringLiteral("delete from MERCPEDVENDAS where NPEDIDO = :NPEDIDO"));
        q.setParam(QStringLiteral("NPEDIDO"), numero);
        q.execSql();
        q.setSql(QStringLiteral("delete from CABPEDVENDAS where NPEDIDO = :NPEDIDO"));
        q.setParam(QStringLiteral("NPEDIDO"), numero);
        q.execSql();
        // The caller decides whether the quote goes back to pending. The quote number comes from
        // the header read at the start, because the row itself has been deleted by now.
        if (voltaOrcamento && !cabecalho->orcamento.isNull())
            TOrcamentosVenda(transacao_).DefineStatus(cabecalho->orcamento.toInt(), kOrcamentoPendente);
        return true;
    });
}
