#include "consign/LancamentoConsignacao.h"

#include "core/NotasEmitidas.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoCadastro.h"
#include "core/RegistroLido.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "stock/LancamentoEstoque.h"
#include "stock/Transferencias.h"

#include <QDateTime>
#include <QTime>

namespace {

QVariant NuloSeVazioConsignacao(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QDateTime HojeConsignacao()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

DocumentoEstoque DocumentoConsignacao(const QString& origem, int numero)
{
    return {QString::fromLatin1(TipoDocEstoque::Consignacao), origem, QString::number(numero)};
}

// The exit at the sender and the entry at the destination of one item, on the empty colour.
QList<LinhaEstoque> MovimentosDoItemConsignacao(const CabecalhoConsignacao& c, int numero, const ItemConsignacao& item)
{
    LinhaEstoque saida;
    saida.produto = item.produto;
    saida.cor = QStringLiteral("");
    saida.loja = c.origem;
    saida.lojaPassiva = c.destino;
    saida.documento = QString::number(numero);
    saida.codigo = QString::fromLatin1(MovConsignacaoSaida);
    saida.data = c.data;
    saida.quantidade = item.quantidade;
    saida.valor = item.quantidade * item.custo;
    saida.notaFiscal = c.nf.isNull() ? QString() : c.nf.toString();
    saida.usuario = c.usuario;
    saida.quando = HojeConsignacao();
    return MovimentosEntreLojas(saida, QString::fromLatin1(MovConsignacaoEntrada));
}

int ProximoNumeroConsignacao(Transaction& t)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select gen_id(gen_consig, 1) from RDB$DATABASE"));
    q.open();
    return static_cast<int>(q.field(0).asInt64());
}

// The header's stores, date and note of a stored consignment; false when there is none.
bool LeCabecalhoConsignacao(Transaction& t, int numero, CabecalhoConsignacao& c)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select LOJAORIG, LOJADEST, DTDOCUM, NF from CABCONSIG where NDOCUM = :NDOCUM"));
    q.setParam(QStringLiteral("NDOCUM"), numero);
    q.open();
    if (q.eof())
        return false;
    c.numero = numero;
    c.origem = q.field(0).asString();
    c.destino = q.field(1).asString();
    c.data = q.field(2).asDate();
    c.nf = q.field(3).isNull() ? QVariant() : QVariant(q.field(3).asInteger());
    return true;
}

QList<ItemConsignacao> LeItensConsignacao(Transaction& t, int numero, const QString& produto = QString())
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select CDMRC, QUANTIDADE, coalesce(QTDE_DEVOL, 0), CUSTO from CONSIG_ITENS "
                            "where NDOCUM = :NDOCUM")
             + (produto.isEmpty() ? QString() : QStringLiteral(" and CDMRC = :CDMRC"))
             + QStringLiteral(" order by CDMRC"));
    q.setParam(QStringLiteral("NDOCUM"), QString::number(numero));
    if (!produto.isEmpty())
        q.setParam(QStringLiteral("CDMRC"), produto);
    QList<ItemConsignacao> itens;
    for (q.open(); !q.eof(); q.next()) {
        ItemConsignacao i;
        i.produto = q.field(0).asString();
        i.quantidade = q.field(1).asFloat();
        i.qtdeDevol = q.field(2).asFloat();
        i.custo = q.field(3).asFloat();
        itens << i;
    }
    return itens;
}

// Takes back the items' postings (the entry first, then the exit) and deletes the items.
void EstornaItensConsignacao(Transaction& t, const CabecalhoConsignacao& c, const QList<ItemConsignacao>& itens)
{
    QList<QList<LinhaEstoque>> pares;
    for (const ItemConsignacao& item : itens)
        pares << MovimentosDoItemConsignacao(c, c.numero, item);
    EstornaItensEntreLojas(t, DocumentoConsignacao(c.origem, c.numero), pares, "CONSIG_ITENS");
}

// The consignment's header and items locked until the commit, every row fetched so that each is
// locked: a return at another workstation (it writes the items' returned quantity) is either
// seen by what follows or waits for this transaction, and one under way fails on the lock.
void TravaConsignacao(Transaction& t, int numero, const QString& produto = QString())
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select NDOCUM from CABCONSIG where NDOCUM = :NDOCUM with lock"));
    q.setParam(QStringLiteral("NDOCUM"), numero);
    q.open();
    q.close();
    q.setSql(QStringLiteral("select CDMRC from CONSIG_ITENS where NDOCUM = :NDOCUM")
             + (produto.isEmpty() ? QString() : QStringLiteral(" and CDMRC = :CDMRC")) + QStringLiteral(" with lock"));
    q.setParam(QStringLiteral("NDOCUM"), QString::number(numero));
    if (!produto.isEmpty())
        q.setParam(QStringLiteral("CDMRC"), produto);
    for (q.open(); !q.eof(); q.next()) {
    }
    q.close();
}

} // namespace

namespace {

// The items the consignment does not hold yet. A quantity not above zero would move the balances
// without a ledger row, and a negative one would raise the sender's stock: such an item is refused
// here, before anything is written.
QList<const ItemConsignacao*> NovosItensConsignacao(Transaction& t, int numero, const QList<ItemConsignacao>& itens)
{
    Query existe(t.database(), t);
    existe.setSql(QStringLiteral("select 1 from CONSIG_ITENS where NDOCUM = :NDOCUM and CDMRC = :CDMRC"));
    QList<const ItemConsignacao*> novos;
    for (const ItemConsignacao& item : itens) {
        if (numero != 0 && ItemGravadoEntreLojas(existe, numero, item.produto))
            continue;
        if (!(item.quantidade > 0))
            throw ErroDeEntrada(QStringLiteral("A quantidade do produto ") + item.produto
                                + QStringLiteral(" deve ser maior que zero."));
        novos << &item;
    }
    return novos;
}

} // namespace

void GravaProdutos(Transaction& t, const CabecalhoConsignacao& c, const QList<ItemConsignacao>& itens)
{
    const QList<const ItemConsignacao*> novos = NovosItensConsignacao(t, c.numero, itens);
    Query ins(t.database(), t);
    ins.setSql(QStringLiteral(
        "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, LOTE, QTDE_DEVOL, CUSTO, CFOP, ICMS) "
        "values (:NDOCUM, :CDMRC, :QUANTIDADE, :LOTE, 0, :CUSTO, :CFOP, :ICMS)"));
    // The postings move the empty-colour rows: the sender must keep the product without colour, or
    // it would lose nothing while the destination gains.
    Query semCor(t.database(), t);
    semCor.setSql(QStringLiteral("select 1 from MERLOJ where CDMRC = :CDMRC and LOJA = :LOJA and coalesce(COR, '') = ''"));
    QList<LinhaEstoque> movimentos;
    for (const ItemConsignacao* item : novos) {
        semCor.close();
        semCor.setParam(QStringLiteral("CDMRC"), item->produto);
        semCor.setParam(QStringLiteral("LOJA"), c.origem.trimmed());
        semCor.open();
        if (semCor.eof())
            throw ErroDeEntrada(MensagemProdutoPorCorConsignacao(item->produto));
        ins.setParam(QStringLiteral("NDOCUM"), QString::number(c.numero));
        ins.setParam(QStringLiteral("CDMRC"), item->produto);
        ins.setParam(QStringLiteral("QUANTIDADE"), item->quantidade);
        ins.setParam(QStringLiteral("LOTE"), NuloSeVazioConsignacao(item->lote));
        ins.setParam(QStringLiteral("CUSTO"), item->custo);
        ins.setParam(QStringLiteral("CFOP"), NuloSeVazioConsignacao(item->cfop));
        ins.setParam(QStringLiteral("ICMS"), item->icms);
        ins.execSql();
        movimentos << MovimentosDoItemConsignacao(c, c.numero, *item);
    }
    TLancamentoEstoque(t).Lanca(DocumentoConsignacao(c.origem, c.numero), movimentos);
}

namespace {

// The columns an alteration leaves as stored: the stores, the date and the note post the items,
// the representative is the consignment's own; NFE and the inclusion stamp belong to the rule.
bool FixoNaAlteracaoConsignacao(const QString& coluna)
{
    static const QStringList fixos{QStringLiteral("DTDOCUM"), QStringLiteral("LOJAORIG"), QStringLiteral("LOJADEST"),
                                   QStringLiteral("NF"), QStringLiteral("CDCOM")};
    return fixos.contains(coluna);
}

// What the rule itself writes, never the editor's: the key, the sender, the NF-e number, the stamps.
bool DaRegraConsignacao(const QString& coluna)
{
    static const QStringList daRegra{QStringLiteral("NDOCUM"), QStringLiteral("LOJAORIG"), QStringLiteral("NFE"),
                                     QStringLiteral("USUARIOCAD"), QStringLiteral("DATACAD"), QStringLiteral("USUARIOALT"),
                                     QStringLiteral("DATAALT")};
    return daRegra.contains(coluna);
}

} // namespace

QVariant ValorDoCabecalhoConsignacao(const ValoresCadastro& cabecalho, const char* coluna)
{
    for (const auto& [nome, valor] : cabecalho)
        if (nome.compare(QLatin1String(coluna), Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

int GravaConsignacao(Transaction& t, const GravacaoConsignacao& g, const QList<ItemConsignacao>& itens)
{
    NovosItensConsignacao(t, g.numero, itens);
    const bool inclusao = g.numero == 0;
    ValoresCadastro valores;
    for (const auto& [coluna, valor] : g.cabecalho) {
        const QString nome = coluna.toUpper();
        if (DaRegraConsignacao(nome) || (!inclusao && FixoNaAlteracaoConsignacao(nome)))
            continue;
        // The consignment keeps no empty texts.
        const bool vazio = valor.typeId() == QMetaType::QString && valor.toString().isEmpty();
        valores.append({nome, vazio ? QVariant() : valor});
    }
    const QVariant usuario = NuloSeVazioConsignacao(g.usuario.left(10));
    // The stamp is the save's moment: it tells this save from any other (a doubtful commit's among them).
    const QDateTime agora = QDateTime::currentDateTime();
    LinhaCadastro linha;
    linha.tabela = QStringLiteral("CABCONSIG");
    linha.chaves = {QStringLiteral("NDOCUM")};
    linha.inclusao = inclusao;
    CabecalhoConsignacao c;
    c.usuario = g.usuario;
    if (inclusao) {
        c.numero = ProximoNumeroConsignacao(t);
        c.origem = g.origem;
        c.destino = ValorDoCabecalhoConsignacao(g.cabecalho, "LOJADEST").toString().trimmed();
        c.data = dbvalue::toDate(ValorDoCabecalhoConsignacao(g.cabecalho, "DTDOCUM"));
        c.nf = ValorDoCabecalhoConsignacao(g.cabecalho, "NF");
        valores.append({QStringLiteral("LOJAORIG"), c.origem});
        valores.append({QStringLiteral("NFE"), 0});
        valores.append({QStringLiteral("USUARIOCAD"), usuario});
        valores.append({QStringLiteral("DATACAD"), agora});
    } else {
        valores.append({QStringLiteral("USUARIOALT"), usuario});
        valores.append({QStringLiteral("DATAALT"), agora});
        linha.lido = g.lido;
    }
    linha.chave = {inclusao ? c.numero : g.numero};
    linha.valores = valores;
    // An alteration's row as the editor read it is checked under its lock before the write: another
    // workstation's alteration since is never undone in silence.
    GravaLinhaCadastro(t, linha);
    if (!inclusao) {
        // The stored stores, date and note post the new items.
        if (!LeCabecalhoConsignacao(t, g.numero, c))
            throw ErroDeEntrada(QStringLiteral("A consignação ") + QString::number(g.numero)
                                + QStringLiteral(" não existe mais."));
        c.usuario = g.usuario;
    }
    GravaProdutos(t, c, itens);
    return c.numero;
}

QString MensagemProdutoPorCorConsignacao(const QString& produto)
{
    return QStringLiteral("O produto %1 tem estoque só por embalagem e não pode ser consignado.").arg(produto.trimmed());
}

QString MensagemItemConsignacaoDevolvido()
{
    return QStringLiteral("Produto não pode ser excluido pois já houve devolução.");
}

QString MensagemConsignacaoComDevolucao()
{
    return QStringLiteral("Esta consignação tem produtos com quantidade devolvida. A exclusão não será permitida.");
}

QStringList ColunasDaExclusaoItemConsignacao()
{
    return {QStringLiteral("USUARIOALT"), QStringLiteral("DATAALT")};
}

bool ExcluiItemConsignacao(Transaction& t, int numero, const QString& produto, const RegistroLido* lido,
                           const QString& usuario, const QDateTime& momento)
{
    if (lido)
        lido->Confere(t, ColunasDaExclusaoItemConsignacao());
    CabecalhoConsignacao c;
    if (!LeCabecalhoConsignacao(t, numero, c))
        return false;
    TravaConsignacao(t, numero, produto);
    // An item of a note in force is part of what the authority holds.
    RecusaExclusaoDaNotaEmVigor(t, {NotaEmitida::Consignacao, QString(), numero});
    const QList<ItemConsignacao> itens = LeItensConsignacao(t, numero, produto);
    if (itens.isEmpty())
        return false;
    if (itens.first().qtdeDevol > 0)
        throw ErroDeEntrada(MensagemItemConsignacaoDevolvido());
    EstornaItensConsignacao(t, c, itens);
    GravaLinhaCadastro(t, {QStringLiteral("CABCONSIG"),
                           {QStringLiteral("NDOCUM")},
                           {numero},
                           false,
                           {{QStringLiteral("USUARIOALT"), NuloSeVazioConsignacao(usuario.left(10))},
                            {QStringLiteral("DATAALT"), momento.isValid() ? momento : QDateTime::currentDateTime()}},
                           nullptr});
    return true;
}

bool ConsignacaoTemProduto(Transaction& t, int numero, const QString& produto)
{
    Query existe(t.database(), t);
    existe.setSql(QStringLiteral("select 1 from CONSIG_ITENS where NDOCUM = :NDOCUM and CDMRC = :CDMRC"));
    return ItemGravadoEntreLojas(existe, numero, produto);
}

bool ConsignacaoTemDevolucao(Transaction& t, int numero)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select first 1 1 from CONSIG_ITENS where NDOCUM = :NDOCUM and QTDE_DEVOL > 0"));
    q.setParam(QStringLiteral("NDOCUM"), QString::number(numero));
    q.open();
    return !q.eof();
}

bool ExcluiConsignacao(Transaction& t, int numero, const QString& usuario)
{
    CabecalhoConsignacao c;
    if (!LeCabecalhoConsignacao(t, numero, c))
        return false;
    TravaConsignacao(t, numero);
    RecusaExclusaoDaNotaEmVigor(t, {NotaEmitida::Consignacao, QString(), numero});
    if (ConsignacaoTemDevolucao(t, numero))
        throw ErroDeEntrada(MensagemConsignacaoComDevolucao());
    // The audit row goes with the deletion it records: a rollback takes both.
    GravaUsuarioFez(t, AuditoriaExclusaoConsignacao(c.nf.isNull() ? QString() : c.nf.toString()), usuario);
    EstornaItensConsignacao(t, c, LeItensConsignacao(t, numero));
    Query del(t.database(), t);
    del.setSql(QStringLiteral("delete from CABCONSIG where NDOCUM = :NDOCUM"));
    del.setParam(QStringLiteral("NDOCUM"), numero);
    del.execSql();
    return true;
}
