/*
 * Loads, fulfils, deletes and creates assembly orders, and explodes their products into components
 * for stock and supply lists. An order is born from sales orders with status P. Partial
 * fulfilments lower its stored balances until nothing is pending, or a final one closes it at
 * once; either way it ends with status A. Fulfilment and deletion first lock the header row and
 * test its status, then change items, history and stock. Every query runs in the transaction the
 * caller passes in, and nothing here commits, so an exception leaves the caller to undo the whole
 * step.
 */
#include "orders/OrdemMontagem.h"

#include <cmath>

#include "core/ErroAplicacao.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "stock/LancamentoEstoque.h"

#include <QDateTime>
#include <QVariant>

#include <algorithm>
#include <map>
#include <utility>

// ------------------------------------------------------------------ items

bool ItemOrdemMontagem::MesmoItem(const QString& outroProduto, const QDate& outraEntrega) const
{
    // Two invalid dates compare equal, so an item without a delivery date matches its stored row
    // here just as it does through kItemDaOrdem in SQL. The same product with two dates is two
    // items.
    return produto == outroProduto && entrega == outraEntrega;
}

// Reads the items sorted by product and delivery date. With comoCabecalho, an item whose balance
// is zero on an order without any history is returned with its quantity as the balance; this
// changes only the returned copy, not the table. Callers that need the stored balance pass false.
QList<ItemOrdemMontagem> CarregaItensOrdem(Transaction& transacao, int ordem, bool comoCabecalho)
{
    Query q(transacao.database(), transacao);
    // The subquery yields 0 while the order's fulfilment history is null or empty, and it repeats
    // the same answer on each item row, which spares a second query.
    q.setSql(QStringLiteral(
        "select I.CDMRC, M.DESCRMERC, I.DTENTREGA, I.QUANTIDADE, I.QUANTPREV, I.SALDO, I.OBS, "
        "(select count(*) from CABORDEMSERVICO C where C.ORDEM = I.ORDEM and char_length(coalesce(C.OBSATENDIMENTO, '')) > 0) "
        "from MERCORDEMSERVICO I left join MERCAD M on M.CDMRC = I.CDMRC where I.ORDEM = :ORDEM order by I.CDMRC, I.DTENTREGA"));
    q.setParam(QStringLiteral("ORDEM"), ordem);
    QList<ItemOrdemMontagem> itens;
    for (q.open(); !q.eof(); q.next()) {
        ItemOrdemMontagem i;
        i.produto = q.field(0).asString();
        i.descricao = q.field(1).asString();
        // A null delivery date becomes an invalid QDate, which DataOuNuloOrdem turns back into
        // null on the way to the database.
        i.entrega = q.field(2).isNull() ? QDate() : q.field(2).asDate();
        i.quantidade = q.field(3).asFloat();
        i.quantPrev = q.field(4).asFloat();
        i.saldo = q.field(5).asFloat();
        i.obs = q.field(6).asString();
        const bool historicoVazio = q.field(7).asInteger() == 0;
        // With quantity 10, balance 0 and no history the item comes back owing 10. Once any
        // sentence is in the history, a zero balance is taken as really used up and stays 0.
        if (comoCabecalho && i.saldo == 0 && historicoVazio)
            i.saldo = i.quantidade;
        itens.append(i);
    }
    q.close();
    return itens;
}

// ------------------------------------------------------------------ history sentences

namespace FrasesOrdem {

// The history sentences share this one number format, so quantities read alike throughout an
// order's history.
QString Quantidade(double valor)
{
    return br::general(valor);
}

QString BaixaSemCriar(const QDate& hoje, const QString& usuario, const QString& produto, double parcial)
{
    return QStringLiteral("No dia ") + br::date(hoje) + QStringLiteral(", o usuario ") + usuario
           + QStringLiteral(", deu baixa na matéria prima SEM CRIAR O produto ") + produto
           + QStringLiteral(" na quantidade PARCIAL de ") + Quantidade(parcial) + QLatin1Char('.');
}

// historicoVazio changes only the spacing before the quantity: one blank after PARCIAL for the
// first sentence of a history, two for later ones. Anything that searches the stored text has to
// expect both forms.
QString BaixaCriando(const QDate& hoje, const QString& usuario, const QString& produto, double parcial,
                     bool historicoVazio)
{
    return QStringLiteral("No dia ") + br::date(hoje) + QStringLiteral(", o usuario ") + usuario
           + QStringLiteral(", deu baixa na matéria prima e criou o produto ") + produto
           + (historicoVazio ? QStringLiteral(", na quantidade PARCIAL de ") : QStringLiteral(", na quantidade PARCIAL  de "))
           + Quantidade(parcial) + QLatin1Char('.');
}

QString AtendimentoFinal(const QDate& hoje, const QString& usuario, const QString& produto, double quantidade)
{
    return QStringLiteral("No dia ") + br::date(hoje) + QStringLiteral(", o usuario ") + usuario
           + QStringLiteral(", gravou atendimento FINAL para o produto ") + produto
           + QStringLiteral(", com a quantidade de ") + Quantidade(quantidade) + QLatin1Char('.');
}

// Starts with two blanks because AcrescentaHistorico joins sentences without a separator, and this
// one follows those of the items.
QString FinalizadaParcial(const QDate& hoje)
{
    return QStringLiteral("  Esta ordem de Montagem foi ATENDIDA e FINALIZADA no modo PARCIAL conforme descrito acima, no dia ")
           + br::date(hoje) + QLatin1Char('.');
}

QString ItemExcluido(const QDate& hoje, const QString& produto, const QString& usuario)
{
    return QStringLiteral("  No dia ") + br::date(hoje) + QStringLiteral(" o produto ") + produto
           + QStringLiteral(" foi excluido pelo usuário ") + usuario + QLatin1Char('.');
}

} // namespace FrasesOrdem

// ------------------------------------------------------------------ the fulfilment

namespace {

// An invalid date is stored as null, so that "no delivery date" has one form in the table and the
// key comparison can find it again.
QVariant DataOuNuloOrdem(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant TextoOuNuloOrdem(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// "is not distinct from" treats two nulls as equal; with "=" an item without a delivery date would
// never be updated or deleted. The leading blank matters, since the text is glued directly to the
// end of a statement.
const QString kItemDaOrdem = QStringLiteral(" where ORDEM = :ORDEM and CDMRC = :CDMRC and DTENTREGA is not distinct from :DTENTREGA");

// Fills the three key parameters of kItemDaOrdem. Inserts use it too, so their statements must
// keep the same parameter names.
void ChaveItemOrdem(Query& q, int ordem, const ItemOrdemMontagem& i)
{
    q.setParam(QStringLiteral("ORDEM"), ordem);
    q.setParam(QStringLiteral("CDMRC"), i.produto);
    q.setParam(QStringLiteral("DTENTREGA"), DataOuNuloOrdem(i.entrega));
}

} // namespace

// hoje dates the history sentences. Stock movements take the order's own date instead, and the
// header's change stamp takes the clock.
TOrdemMontagem::TOrdemMontagem(Transaction& transacao, const QString& usuario, const QDate& hoje)
    : transacao_(transacao), usuario_(usuario), hoje_(hoje)
{
}

QString TOrdemMontagem::MensagemJaAtendida()
{
    return QStringLiteral("Esta ordem de montagem já foi atendida.");
}

// Has to run before any other write on the order, because the status it returns is only dependable
// while the row stays locked, which lasts until the transaction ends. status must not be null;
// historico may be null when the caller has no use for the text. A missing order raises
// ErroDeEntrada.
void TOrdemMontagem::TravaOrdem(int ordem, QString* status, QString* historico)
{
    Query q(transacao_.database(), transacao_);
    // The lock makes a second workstation's fulfilment or deletion of this order wait for none:
    // it fails at once, before it writes anything.
    q.setSql(QStringLiteral("select STATUS, OBSATENDIMENTO from CABORDEMSERVICO where ORDEM = :ORDEM with lock"));
    q.setParam(QStringLiteral("ORDEM"), ordem);
    q.open();
    if (q.eof()) {
        q.close();
        throw ErroDeEntrada(QStringLiteral("Esta ordem de montagem foi excluída em outra estação."));
    }
    *status = q.field(0).asString().trimmed();
    if (historico)
        *historico = q.field(1).asString();
    q.close();
}

// Appends in the database rather than writing back a text read earlier, and coalesce is needed
// because null joined to a sentence would give null. The cast gives the parameter a type and
// limits one sentence to 400 characters. The caller's copy, when given, grows in step, so later
// tests for an empty history stay right.
void TOrdemMontagem::AcrescentaHistorico(int ordem, const QString& frase, QString* historico)
{
    Query q(transacao_.database(), transacao_);
    q.setSql(QStringLiteral("update CABORDEMSERVICO set OBSATENDIMENTO = coalesce(OBSATENDIMENTO, '') || cast(:FRASE as "
                            "varchar(400)) where ORDEM = :ORDEM"));
    q.setParam(QStringLiteral("FRASE"), frase);
    q.setParam(QStringLiteral("ORDEM"), ordem);
    q.execSql();
    if (historico)
        *historico += frase;
}

// Fulfils the order in one of three modes and returns whether it is now closed. ParcialMateria
// consumes components without creating the product, so it lowers only the balance. ParcialProdutos
// does both and lowers quantity and balance. Final creates the remaining quantity and consumes
// components for the remaining balance. Example: from 10 and 10, a ParcialMateria of 4 leaves
// quantity 10 and balance 6; Final then creates 10 products but consumes components for 6, so no
// material is taken twice.
bool TOrdemMontagem::Atende(const CabecalhoOrdemMontagem& cab, const QList<ItemOrdemMontagem>& digitados,
                           ModoAtendimento modo)
{
    const int ordem = cab.ordem;
    QString status, historico;
    TravaOrdem(ordem, &status, &historico);
    if (status != QLatin1String("P"))
        throw ErroDeEntrada(MensagemJaAtendida());

    // The balances as stored now; what the clerk typed is laid over them.
    const QList<ItemOrdemMontagem> gravados = CarregaItensOrdem(transacao_, ordem);
    // One item during the save: the values to store, whether its row already exists, which picks
    // update or insert, and the quantity it had before this save.
    struct Trabalho {
        ItemOrdemMontagem item;
        bool gravado;
        double quantidadeGravada;
    };
    QList<Trabalho> itens;
    // Only the partial quantity and the note are kept from what was typed. Quantity, planned
    // quantity and balance come from the stored row, so figures that went stale on the screen
    // cannot overwrite another station's partial fulfilment.
    for (const ItemOrdemMontagem& d : digitados) {
        Trabalho t{d, false, 0};
        for (const ItemOrdemMontagem& g : gravados) {
            if (g.MesmoItem(d.produto, d.entrega)) {
                t.gravado = true;
                t.quantidadeGravada = g.quantidade;
                t.item.quantidade = g.quantidade;
                t.item.quantPrev = g.quantPrev;
                t.item.saldo = g.saldo;
            }
        }
        if (!t.gravado)
            t.item.quantidade = t.item.saldo = 0;   // a product added in the item form owes nothing yet
        if (modo == ModoAtendimento::Final)
            t.item.quantParcial = 0;                // typed partial quantities count for nothing here
        itens.append(t);
    }
    // Stored items absent from the typed list join the work list too, so a Final save fulfils the
    // whole order and not just the items passed in.
    for (const ItemOrdemMontagem& g : gravados) {
        bool naTabela = false;
        for (const Trabalho& t : itens)
            naTabela = naTabela || t.item.MesmoItem(g.produto, g.entrega);
        if (!naTabela)
            itens.append({g, true, g.quantidade});
    }

    // The header is saved in all three modes. The store and date written here are the ones the
    // stock movements below carry.
    Query cabecalho(transacao_.database(), transacao_);
    cabecalho.setSql(QStringLiteral("update CABORDEMSERVICO set CDLOJA = :CDLOJA, DTORDEM = :DTORDEM, OBS = :OBS, "
                                    "OBSMONTADOR = :OBSMONTADOR, USUARIOALT = :USUARIOALT, DATAALT = :DATAALT where ORDEM = :ORDEM"));
    cabecalho.setParam(QStringLiteral("CDLOJA"), cab.loja);
    cabecalho.setParam(QStringLiteral("DTORDEM"), cab.data);
    cabecalho.setParam(QStringLiteral("OBS"), TextoOuNuloOrdem(cab.obs));
    cabecalho.setParam(QStringLiteral("OBSMONTADOR"), TextoOuNuloOrdem(cab.obsMontador));
    cabecalho.setParam(QStringLiteral("USUARIOALT"), usuario_);
    cabecalho.setParam(QStringLiteral("DATAALT"), QDateTime::currentDateTime());
    cabecalho.setParam(QStringLiteral("ORDEM"), ordem);
    cabecalho.execSql();

    Query atualiza(transacao_.database(), transacao_);
    atualiza.setSql(QStringLiteral("update MERCORDEMSERVICO set QUANTIDADE = :QUANTIDADE, QUANTPARCIAL = :QUANTPARCIAL, "
                                   "OBS = :OBS, SALDO = :SALDO") + kItemDaOrdem);
    // Used for stored items that take no part in a partial save: it clears the partial quantity
    // left by an earlier save and leaves the other columns as they are.
    Query zeraParcial(transacao_.database(), transacao_);
    zeraParcial.setSql(QStringLiteral("update MERCORDEMSERVICO set QUANTPARCIAL = 0") + kItemDaOrdem);
    Query insere(transacao_.database(), transacao_);
    insere.setSql(QStringLiteral("insert into MERCORDEMSERVICO (ORDEM, CDMRC, DTENTREGA, QUANTIDADE, QUANTPARCIAL, OBS, SALDO) "
                                 "values (:ORDEM, :CDMRC, :DTENTREGA, :QUANTIDADE, :QUANTPARCIAL, :OBS, :SALDO)"));
    const bool parcial = modo != ModoAtendimento::Final;
    for (Trabalho& t : itens) {
        ItemOrdemMontagem& i = t.item;
        // Zero and negative partial quantities both count as nothing typed. A stored item then
        // leaves the loop early; a new one goes on to be inserted with zeros.
        if (parcial && i.quantParcial <= 0) {
            i.quantParcial = 0;
            if (t.gravado) {
                ChaveItemOrdem(zeraParcial, ordem, i);
                zeraParcial.execSql();
                continue;
            }
            // A product added in the item form without a quantity is kept, owing nothing.
        }
        // In Final mode the partial quantity was set to 0 above, so the balance passes through
        // unchanged and is still available for the component movements. A new item with a partial
        // of 3 ends with balance -3, which does not count as pending.
        i.saldo -= i.quantParcial;
        // A stored quantity of 10 with a partial of 4 becomes 6. A quantity of 0, as on a product
        // just added, stays 0 instead of turning negative.
        if (modo == ModoAtendimento::ParcialProdutos)
            i.quantidade = t.quantidadeGravada != 0 ? t.quantidadeGravada - i.quantParcial : 0;
        Query& grava = t.gravado ? atualiza : insere;
        ChaveItemOrdem(grava, ordem, i);
        grava.setParam(QStringLiteral("QUANTIDADE"), i.quantidade);
        grava.setParam(QStringLiteral("QUANTPARCIAL"), i.quantParcial);
        grava.setParam(QStringLiteral("OBS"), TextoOuNuloOrdem(i.obs));
        grava.setParam(QStringLiteral("SALDO"), i.saldo);
        grava.execSql();
        t.gravado = true;
        // The history is written item by item in work-list order, before the sort below. Since
        // each call also extends historico, only the first sentence on an order with no history
        // sees it empty.
        if (modo == ModoAtendimento::ParcialMateria && i.quantParcial > 0)
            AcrescentaHistorico(ordem, FrasesOrdem::BaixaSemCriar(hoje_, usuario_, i.produto, i.quantParcial), &historico);
        else if (modo == ModoAtendimento::ParcialProdutos && i.quantParcial > 0)
            AcrescentaHistorico(ordem, FrasesOrdem::BaixaCriando(hoje_, usuario_, i.produto, i.quantParcial, historico.isEmpty()),
                                &historico);
        else if (modo == ModoAtendimento::Final && i.quantidade != 0)
            AcrescentaHistorico(ordem, FrasesOrdem::AtendimentoFinal(hoje_, usuario_, i.produto, i.quantidade), &historico);
    }

    // The rows are read again after the updates, so the decision rests on what is stored. Quantity
    // counts as well as balance: after a ParcialMateria that uses up the balance, an item with
    // quantity 10 still keeps the order open, because its products have not been created.
    bool pendente = false;
    if (parcial)
        for (const ItemOrdemMontagem& i : CarregaItensOrdem(transacao_, ordem))
            pendente = pendente || i.quantidade > 0 || i.saldo > 0;
    if (parcial && !pendente)
        AcrescentaHistorico(ordem, FrasesOrdem::FinalizadaParcial(hoje_), &historico);

    // The stock: every item of the order in product-code order, its product first, then its
    // components depth first, with the values this save stored.
    std::sort(itens.begin(), itens.end(), [](const Trabalho& a, const Trabalho& b) {
        return a.item.produto != b.item.produto ? a.item.produto < b.item.produto : a.item.entrega < b.item.entrega;
    });
    Query linhaLoja(transacao_.database(), transacao_);
    linhaLoja.setSql(QStringLiteral("select first 1 COR from MERLOJ where CDMRC = :CDMRC and LOJA = :LOJA order by COR"));
    // Builds one stock line for a product or component; store, date, document number and user are
    // the same for the whole order. linhaLoja is shared between calls, hence the close before new
    // parameters are set.
    auto linha = [&](const QString& produto, const char* codigo, double quantidade) {
        LinhaEstoque l;
        l.produto = produto;
        // The product's one row in the store: its colourless row, else its first colour. Without
        // a row the movement is written and no balance changes.
        linhaLoja.close();
        linhaLoja.setParam(QStringLiteral("CDMRC"), produto);
        linhaLoja.setParam(QStringLiteral("LOJA"), cab.loja);
        linhaLoja.open();
        l.cor = linhaLoja.eof() ? QVariant() : QVariant(linhaLoja.field(0).asString());
        linhaLoja.close();
        l.loja = cab.loja;
        l.data = cab.data;
        l.documento = QString::number(ordem);
        l.codigo = QString::fromLatin1(codigo);
        l.quantidade = quantidade;
        l.usuario = usuario_;
        return l;
    };
    QList<LinhaEstoque> lancamentos;
    for (const Trabalho& t : itens) {
        const ItemOrdemMontagem& i = t.item;
        // criados is the number of units that enter stock, base the number whose components leave
        // it. ParcialMateria leaves criados at 0. In Final they may differ, as quantity and
        // balance do after an earlier ParcialMateria.
        double criados = 0, base = 0;
        if (modo == ModoAtendimento::ParcialProdutos)
            criados = i.quantParcial;
        else if (modo == ModoAtendimento::Final)
            criados = i.quantidade;
        base = parcial ? i.quantParcial : i.saldo;
        // Code 07 goes on the line of the created product and 56 on those of its components. Zero
        // and negative amounts produce no line.
        if (criados > 0)
            lancamentos.append(linha(i.produto, "07", criados));
        if (base > 0)
            for (const OcorrenciaComposicao& o : ExplodeComposicao(transacao_, i.produto, base))
                if (o.quantidade != 0)
                    lancamentos.append(linha(o.componente, "56", o.quantidade));
    }
    // All lines go in one call under one document, identified by type, store and order number.
    TLancamentoEstoque(transacao_).Lanca({QString::fromLatin1(TipoDocEstoque::OrdemMontagem), cab.loja, QString::number(ordem)}, lancamentos);

    // A Final save leaves the item rows in place but owing nothing. The stock lines were built
    // from the values in memory, so clearing the rows does not affect them.
    if (!parcial) {
        Query zera(transacao_.database(), transacao_);
        zera.setSql(QStringLiteral("update MERCORDEMSERVICO set QUANTIDADE = 0, SALDO = 0, QUANTPARCIAL = 0 where ORDEM = :ORDEM"));
        zera.setParam(QStringLiteral("ORDEM"), ordem);
        zera.execSql();
    }
    // Final always closes the order; a partial save closes it only when no item has a quantity or
    // balance left. STATUS and JAPRODUZIU change together: A with S, or P with N.
    const bool atendida = !parcial || !pendente;
    Query situacao(transacao_.database(), transacao_);
    situacao.setSql(QStringLiteral("update CABORDEMSERVICO set STATUS = :STATUS, JAPRODUZIU = :JAPRODUZIU where ORDEM = :ORDEM"));
    situacao.setParam(QStringLiteral("STATUS"), atendida ? QStringLiteral("A") : QStringLiteral("P"));
    situacao.setParam(QStringLiteral("JAPRODUZIU"), atendida ? QStringLiteral("S") : QStringLiteral("N"));
    situacao.setParam(QStringLiteral("ORDEM"), ordem);
    situacao.execSql();
    return atendida;
}

// Allowed only while the status is P. The history sentence keeps a trace of the product after its
// row is gone; no stock is moved.
void TOrdemMontagem::ExcluiItem(int ordem, const QString& produto, const QDate& entrega)
{
    QString status;
    TravaOrdem(ordem, &status, nullptr);
    if (status != QLatin1String("P"))
        throw ErroDeEntrada(MensagemJaAtendida());
    Query q(transacao_.database(), transacao_);
    q.setSql(QStringLiteral("delete from MERCORDEMSERVICO") + kItemDaOrdem);
    ItemOrdemMontagem i;
    i.produto = produto;
    i.entrega = entrega;
    ChaveItemOrdem(q, ordem, i);
    q.execSql();
    AcrescentaHistorico(ordem, FrasesOrdem::ItemExcluido(hoje_, produto, usuario_), nullptr);
}

// Refuses only status A, whereas fulfilment and item deletion demand P.
void TOrdemMontagem::ExcluiOrdem(int ordem)
{
    QString status;
    TravaOrdem(ordem, &status, nullptr);
    if (status == QLatin1String("A"))
        throw ErroDeEntrada(MensagemJaAtendida());
    // The list of sales orders has to be read before the header is deleted, because the audit
    // entry below needs it.
    Query pedidos(transacao_.database(), transacao_);
    pedidos.setSql(QStringLiteral("select PEDIDOS from CABORDEMSERVICO where ORDEM = :ORDEM"));
    pedidos.setParam(QStringLiteral("ORDEM"), ordem);
    pedidos.open();
    const QString lista = pedidos.eof() ? QString() : pedidos.field(0).asString();
    pedidos.close();
    auto executa = [&](const QString& sql) {
        Query q(transacao_.database(), transacao_);
        q.setSql(sql);
        q.setParam(QStringLiteral("ORDEM"), ordem);
        q.execSql();
    };
    executa(QStringLiteral("delete from MERCORDEMSERVICO where ORDEM = :ORDEM"));
    executa(QStringLiteral("delete from CABORDEMSERVICO where ORDEM = :ORDEM"));
    // Releases the sales orders by clearing both marks that CriaOrdemDosPedidos sets on them.
    executa(QStringLiteral("update CABPEDVENDAS set ORDEM = null, FABRICACAO = null where ORDEM = :ORDEM"));
    GravaUsuarioFez(transacao_, AuditoriaExclusaoOrdemMontagem(ordem, lista), usuario_);
}

// Calls visita once for each item in product order, with the components needed for the amount that
// base returns. An amount of zero or less still gets its visit, with an empty list, so callers can
// count or print every item. Balances are passed as stored, without the substitution for an empty
// history.
void PercorreOrdem(Transaction& transacao, int ordem, const std::function<double(const ItemOrdemMontagem&)>& base,
                   const std::function<void(const ItemOrdemMontagem&, const QList<OcorrenciaComposicao>&)>& visita)
{
    for (const ItemOrdemMontagem& i : CarregaItensOrdem(transacao, ordem, false)) {
        const double b = base(i);
        visita(i, b > 0 ? ExplodeComposicao(transacao, i.produto, b) : QList<OcorrenciaComposicao>{});
    }
}

// ------------------------------------------------------------------ the user's supplies rows

void LimpaInsumosUsuario(Transaction& transacao, const QString& usuario)
{
    // Supplies rows belong to one user, so this leaves other users' lists alone. It has to run
    // before a new list is summed, because SomaInsumoUsuario adds to whatever rows are there.
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from TEMPENCARREGADO where USUARIO = :USUARIO"));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.execSql();
}

// Keeps one row per user and component: it tries the update first and inserts only when no row was
// hit. Occurrences of 2 and 3 of one component end as a single row with 5.
void SomaInsumoUsuario(Transaction& transacao, const QString& usuario, const OcorrenciaComposicao& o, bool comEquipamento)
{
    Query soma(transacao.database(), transacao);
    soma.setSql(QStringLiteral("update TEMPENCARREGADO set QTDE = coalesce(QTDE, 0) + :QTDE where USUARIO = :USUARIO "
                               "and CDMRC = :CDMRC"));
    soma.setParam(QStringLiteral("QTDE"), o.quantidade);
    soma.setParam(QStringLiteral("USUARIO"), usuario);
    soma.setParam(QStringLiteral("CDMRC"), o.componente);
    soma.execSql();
    if (soma.rowsAffected() > 0)
        return;
    Query insere(transacao.database(), transacao);
    insere.setSql(QStringLiteral("insert into TEMPENCARREGADO (USUARIO, CDMRC, QTDE, CDEQUIP) values (:USUARIO, :CDMRC, :QTDE, "
                                 ":CDEQUIP)"));
    insere.setParam(QStringLiteral("USUARIO"), usuario);
    insere.setParam(QStringLiteral("CDMRC"), o.componente);
    insere.setParam(QStringLiteral("QTDE"), o.quantidade);
    // The equipment is written only on insert, so the first occurrence of a component decides it
    // and later ones add just their quantity.
    insere.setParam(QStringLiteral("CDEQUIP"), comEquipamento && !o.equipamento.isEmpty() ? QVariant(o.equipamento) : QVariant());
    insere.execSql();
}

// Adds the components of one order to the user's rows and returns the number of items visited,
// including those without components.
int SomaInsumosDaOrdem(Transaction& transacao, const QString& usuario, int ordem)
{
    int itens = 0;
    PercorreOrdem(
        transacao, ordem, [](const ItemOrdemMontagem& i) { return i.saldo > 0 ? i.saldo : 1.0; },
        [&](const ItemOrdemMontagem&, const QList<OcorrenciaComposicao>& componentes) {
            ++itens;
            for (const OcorrenciaComposicao& o : componentes)
                SomaInsumoUsuario(transacao, usuario, o, false);
        });
    return itens;
}

// Adds up the components of every item with an open balance in the store whose delivery date lies
// from de to ate, both days included. Items without a delivery date fail the between test and stay
// out. The result counts item rows, so a product on two orders counts twice.
int SomaInsumosDeCorte(Transaction& transacao, const QString& usuario, const QString& loja, const QDate& de,
                       const QDate& ate)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select I.CDMRC, I.SALDO from MERCORDEMSERVICO I join CABORDEMSERVICO C on C.ORDEM = I.ORDEM "
                            "where C.CDLOJA = :LOJA and I.SALDO > 0 and I.DTENTREGA between :DE and :ATE order by I.CDMRC"));
    q.setParam(QStringLiteral("LOJA"), loja);
    q.setParam(QStringLiteral("DE"), de);
    q.setParam(QStringLiteral("ATE"), ate);
    QList<std::pair<QString, double>> itens;
    for (q.open(); !q.eof(); q.next())
        itens.append({q.field(0).asString(), q.field(1).asFloat()});
    q.close();
    for (const auto& [produto, saldo] : itens)
        for (const OcorrenciaComposicao& o : ExplodeComposicao(transacao, produto, saldo))
            SomaInsumoUsuario(transacao, usuario, o, true);
    return static_cast<int>(itens.size());
}

// Builds a join condition that picks a single stock row per component, the one with the lowest
// colour; without the subquery a component with three colours would appear three times. Both
// arguments enter the SQL unquoted, so they must be SQL expressions such as column names, not
// values.
QString JuncaoEstoqueInsumo(const QString& componente, const QString& loja)
{
    return QStringLiteral("MERLOJ.CDMRC = %1 and MERLOJ.LOJA = %2 and MERLOJ.COR = (select min(L2.COR) from MERLOJ L2 "
                          "where L2.CDMRC = %1 and L2.LOJA = %2)")
        .arg(componente, loja);
}

// ------------------------------------------------------------------ creation from sales orders

int CriaOrdemDosPedidos(Transaction& transacao, const QString& usuario, const QString& loja, const QList<int>& pedidos,
                        QStringList* avisos)
{
    QStringList numeros;
    for (int p : pedidos)
        numeros << QString::number(p);
    const QString lista = numeros.join(QLatin1Char(','));
    // Checked before anything is written or a number is drawn. The commas count too: 101,102 takes
    // seven characters.
    if (lista.size() > kLarguraPedidosOrdem)
        throw ErroDeEntrada(QStringLiteral("Os pedidos escolhidos não cabem numa ordem de montagem (a lista dos números passa "
                                           "de %1 caracteres). Escolha menos pedidos.")
                                .arg(kLarguraPedidosOrdem));
    // A generator does not follow the transaction, so a rollback leaves a gap in the order numbers
    // but no number is handed out twice.
    Query gerador(transacao.database(), transacao);
    gerador.setSql(QStringLiteral("select gen_id(GEN_ORDEM, 1) from RDB$DATABASE"));
    gerador.open();
    const int ordem = static_cast<int>(gerador.field(0).asInt64());
    gerador.close();
    const QDateTime agora = QDateTime::currentDateTime();
    Query cab(transacao.database(), transacao);
    cab.setSql(QStringLiteral("insert into CABORDEMSERVICO (ORDEM, CDLOJA, DTORDEM, STATUS, JAPRODUZIU, USUARIOCAD, DATACAD) "
                              "values (:ORDEM, :CDLOJA, :DTORDEM, 'P', 'N', :USUARIOCAD, :DATACAD)"));
    cab.setParam(QStringLiteral("ORDEM"), ordem);
    cab.setParam(QStringLiteral("CDLOJA"), loja);
    cab.setParam(QStringLiteral("DTORDEM"), agora.date());
    cab.setParam(QStringLiteral("USUARIOCAD"), usuario);
    cab.setParam(QStringLiteral("DATACAD"), agora);
    cab.execSql();
    // Rebuilds the user's planning rows from the current stock; CalculaPlanejamentoMontagem fills
    // in their figures at the end.
    RefazPlanejamentoMontagem(transacao, usuario, loja, ordem);

    Query itens(transacao.database(), transacao);
    itens.setSql(QStringLiteral("select CDMRC, coalesce(QTPEDIDA, 0), DTENTREGA from MERCPEDVENDAS where NPEDIDO = :NPEDIDO"));
    Query soma(transacao.database(), transacao);
    // Matches on order and product without the date, so a second line of the same product adds to
    // the first and its delivery date replaces the earlier one. Lines of 5 and 3 give 8 in
    // quantity, planned quantity and balance alike.
    soma.setSql(QStringLiteral("update MERCORDEMSERVICO set QUANTIDADE = QUANTIDADE + :Q, QUANTPREV = coalesce(QUANTPREV, 0) + :Q, "
                               "SALDO = coalesce(SALDO, 0) + :Q, DTENTREGA = :DTENTREGA where ORDEM = :ORDEM and CDMRC = :CDMRC"));
    Query insere(transacao.database(), transacao);
    insere.setSql(QStringLiteral("insert into MERCORDEMSERVICO (ORDEM, CDMRC, DTENTREGA, QUANTIDADE, QUANTPREV, SALDO) "
                                 "values (:ORDEM, :CDMRC, :DTENTREGA, :Q, :Q, :Q)"));
    Query marca(transacao.database(), transacao);
    marca.setSql(QStringLiteral("update CABPEDVENDAS set ORDEM = :ORDEM where NPEDIDO = :NPEDIDO"));
    Query fabrica(transacao.database(), transacao);
    fabrica.setSql(QStringLiteral("update CABPEDVENDAS set FABRICACAO = 'F' where NPEDIDO = :NPEDIDO"));
    for (int pedido : pedidos) {
        struct ItemPedidoOrdem {
            QString produto;
            double quantidade;
            QVariant entrega;
        };
        QList<ItemPedidoOrdem> lidos;
        itens.close();
        itens.setParam(QStringLiteral("NPEDIDO"), pedido);
        // The lines are copied into a list and the cursor closed before the writes for this sales
        // order begin.
        for (itens.open(); !itens.eof(); itens.next())
            lidos.append({itens.field(0).asString(), itens.field(1).asFloat(),
                          itens.field(2).isNull() ? QVariant() : QVariant(itens.field(2).asDate())});
        itens.close();
        marca.setParam(QStringLiteral("ORDEM"), ordem);
        marca.setParam(QStringLiteral("NPEDIDO"), pedido);
        marca.execSql();
        for (const ItemPedidoOrdem& i : lidos) {
            // Both statements use the same parameter names, so one loop prepares them and the
            // insert is ready if the update hits no row.
            for (Query* q : {&soma, &insere}) {
                q->setParam(QStringLiteral("ORDEM"), ordem);
                q->setParam(QStringLiteral("CDMRC"), i.produto);
                q->setParam(QStringLiteral("Q"), i.quantidade);
                q->setParam(QStringLiteral("DTENTREGA"), i.entrega);
            }
            soma.execSql();
            if (soma.rowsAffected() > 0)
                continue;
            insere.execSql();
            if (insere.rowsAffected() == 0 && avisos)
                *avisos << QStringLiteral("ATENÇÃO: Ligue para o suporte agora, porque deu erro na inclusão do produto ")
                               + i.produto;
        }
        // A sales order without lines is linked to the assembly order but does not get the F mark.
        if (!lidos.isEmpty()) {
            fabrica.setParam(QStringLiteral("NPEDIDO"), pedido);
            fabrica.execSql();
        }
    }
    Query lista2(transacao.database(), transacao);
    lista2.setSql(QStringLiteral("update CABORDEMSERVICO set PEDIDOS = :PEDIDOS where ORDEM = :ORDEM"));
    lista2.setParam(QStringLiteral("PEDIDOS"), lista);
    lista2.setParam(QStringLiteral("ORDEM"), ordem);
    lista2.execSql();
    CalculaPlanejamentoMontagem(transacao, usuario, ordem);
    return ordem;
}

// Replaces all of the user's planning rows, whatever order they were for, so a user has one plan
// at a time. Products with a blank group are left out. Mind the names: GRUPAO receives the
// product's GRUPO, and GRUPO receives its CDGRUPO.
void RefazPlanejamentoMontagem(Transaction& transacao, const QString& usuario, const QString& loja, int ordem)
{
    Query apaga(transacao.database(), transacao);
    apaga.setSql(QStringLiteral("delete from TEMPMONTAGEM where USUARIO = :USUARIO"));
    apaga.setParam(QStringLiteral("USUARIO"), usuario);
    apaga.execSql();
    Query insere(transacao.database(), transacao);
    insere.setSql(QStringLiteral(
        "insert into TEMPMONTAGEM (USUARIO, CDMRC, CDLOJA, GRUPAO, GRUPO, APELIDO, ESTATUAL, ORDEM, QTDEPEDIDA, MEDIA, "
        "SUGESTMINIMO, CORRECAO, DIFERENCA, OP, CORRECAOOP, PRODUZIDO, PREVESTFINAL, ESTREALFINAL) "
        "select :USUARIO, M.CDMRC, :LOJA, M.GRUPO, M.CDGRUPO, substring(M.CDMRCFRN from 1 for 3), "
        "coalesce((select first 1 L.SDATEST from MERLOJ L where L.CDMRC = M.CDMRC and L.LOJA = :LOJA), 0), :ORDEM, "
        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0 from MERCAD M where coalesce(trim(M.GRUPO), '') <> ''"));
    insere.setParam(QStringLiteral("USUARIO"), usuario);
    insere.setParam(QStringLiteral("LOJA"), loja);
    insere.setParam(QStringLiteral("ORDEM"), ordem);
    insere.execSql();
}

// Computes the planning figures of the user's rows in two passes, because each product's share
// needs the total ordered in its group first. A group without a row in GRUPOMONTAGEM has a minimum
// of 0.
void CalculaPlanejamentoMontagem(Transaction& transacao, const QString& usuario, int ordem)
{
    Query linhas(transacao.database(), transacao);
    linhas.setSql(QStringLiteral(
        "select T.GRUPAO, T.CDMRC, coalesce(T.QTDEPEDIDA, 0), coalesce(T.ESTATUAL, 0), coalesce(G.ESTMIN, 0) "
        "from TEMPMONTAGEM T left join GRUPOMONTAGEM G on G.GRUPO = T.GRUPAO where T.USUARIO = :USUARIO order by T.GRUPAO"));
    linhas.setParam(QStringLiteral("USUARIO"), usuario);
    struct LinhaPlanejamento {
        QString grupo, produto;
        qint64 pedida, estoque, minimo;
    };
    QList<LinhaPlanejamento> todas;
    for (linhas.open(); !linhas.eof(); linhas.next())
        todas.append({linhas.field(0).asString(), linhas.field(1).asString(), linhas.field(2).asInt64(),
                      linhas.field(3).asInt64(), linhas.field(4).asInt64()});
    linhas.close();
    std::map<QString, qint64> totalDoGrupo;
    for (const LinhaPlanejamento& l : todas)
        totalDoGrupo[l.grupo] += l.pedida;
    Query grava(transacao.database(), transacao);
    grava.setSql(QStringLiteral(
        "update TEMPMONTAGEM set MEDIA = :MEDIA, SUGESTMINIMO = :SUGESTMINIMO, CORRECAO = :CORRECAO, DIFERENCA = :DIFERENCA, "
        "OP = :OP, PRODUZIDO = 0, CORRECAOOP = 0, PREVESTFINAL = :PREVESTFINAL, ESTREALFINAL = :ESTREALFINAL, ORDEM = :ORDEM "
        "where USUARIO = :USUARIO and CDMRC = :CDMRC"));
    for (const LinhaPlanejamento& l : todas) {
        const qint64 total = totalDoGrupo[l.grupo];
        // The share is a percentage: 5 units ordered out of 20 in the group give 25. The tests
        // keep a group with nothing ordered from dividing by zero.
        const double media = l.pedida != 0 && total != 0 ? static_cast<double>(l.pedida) / static_cast<double>(total) * 100 : 0;
        const double sugestao = static_cast<double>(l.minimo) * media;
        const qint64 correcao = qRound64(sugestao);
        // With stock 30, 12 ordered and a correction of 10, the difference is 20, op is 12 - 20 =
        // -8 and the forecast is 30 - 8 - 12 = 10. The forecast thus always equals the correction,
        // and forecast minus op equals stock minus ordered, here 18. A negative op means the stock
        // already exceeds what is needed.
        const qint64 diferenca = l.estoque - correcao;
        const qint64 op = l.pedida - diferenca;
        const qint64 previsto = l.estoque + op - l.pedida;
        grava.setParam(QStringLiteral("MEDIA"), media);
        grava.setParam(QStringLiteral("SUGESTMINIMO"), sugestao);
        grava.setParam(QStringLiteral("CORRECAO"), correcao);
        grava.setParam(QStringLiteral("DIFERENCA"), diferenca);
        grava.setParam(QStringLiteral("OP"), op);
        grava.setParam(QStringLiteral("PREVESTFINAL"), previsto);
        grava.setParam(QStringLiteral("ESTREALFINAL"), previsto - op);
        grava.setParam(QStringLiteral("ORDEM"), ordem);
        grava.setParam(QStringLiteral("USUARIO"), usuario);
        grava.setParam(QStringLiteral("CDMRC"), l.produto);
        grava.execSql();
    }
}
