/*
 * Saves, changes and deletes "other movement" documents: a header in CABVENDAS, items in
 * MERCVENDAS and the stock ledger lines that belong to them. Everything runs in the caller's
 * transaction, and nothing here commits. A change works by replacement: the stored posting is
 * reversed from the stored header and items, the items are deleted, then the new items are
 * inserted and posted again. Both deletions reuse the same reversal and item helpers, so a
 * reversal has to get its rows before they are deleted or overwritten. Money is added up in whole
 * centavos, and the header totals are recomputed from the items instead of being taken from the
 * editor.
 */
#include "sales/OutrasMovimentacoes.h"

#include "core/NotasEmitidas.h"
#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "sales/RegrasVendas.h"
#include "stock/LancamentoEstoque.h"

#include <QDateTime>
#include <QStringList>

namespace {

// Rounds an amount to two decimals and gives it as an integer, so 12.34 becomes 1234 and sums
// carry no binary fraction error. A value that Decimal cannot hold counts as 0 instead of raising
// an error.
qint64 CentavosOutraMov(double valor)
{
    const std::optional<Decimal> d = Decimal::fromDouble(valor, 2);
    return d ? d->units() : 0;
}

// The same conversion for a Decimal of another scale: it is brought to two places first, because
// units() counts in the value's own scale. A failed rescale gives 0.
qint64 CentavosOutraMov(const Decimal& valor)
{
    const std::optional<Decimal> d = valor.rescaled(2);
    return d ? d->units() : 0;
}

// What the posting of a stored movement needs of its header, read in the transaction.
struct CabecalhoOutraMov {
    // Stays false when the header row is missing; the other fields then hold only their defaults,
    // so callers deleting a document test this first.
    bool existe = false;
    QString cdmovim;
    bool movimentou = false;   // APAGACORT not "1": stock was moved
    // Kept as read, null included, because deleting one item recomputes the subtotal from them
    // without the editor's values.
    QVariant frete, outrasDesp;
};

// Reads the header by its full key and locks the row, so that its movement code and stock flag
// cannot change between this read and the reversal built on them.
CabecalhoOutraMov LeCabecalhoOutraMov(Transaction& t, const QString& loja, int numero)
{
    Query q(t.database(), t);
    // TBOLETO is part of the key: CABVENDAS holds other kinds of document too, and store and
    // number alone could reach one of those.
    q.setSql(QStringLiteral("select CDMOVIM, APAGACORT, FRETE, OUTRASDESP from CABVENDAS where CDLOJA = :CDLOJA "
                            "and NBOLETO = :NBOLETO and TBOLETO = :TBOLETO with lock"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), numero);
    q.setParam(QStringLiteral("TBOLETO"), QString::fromLatin1(TipoBoletoOutraMovimentacao));
    q.open();
    CabecalhoOutraMov c;
    if (q.eof())
        return c;
    c.existe = true;
    // Trimmed so that padding in the column does not become part of the code given to the ledger,
    // matching the trim done when a movement is posted.
    c.cdmovim = q.fieldByName(QStringLiteral("CDMOVIM")).asString().trimmed();
    // Anything other than "1" counts as moved, a blank flag included, and makes the reversal run.
    c.movimentou = q.fieldByName(QStringLiteral("APAGACORT")).asString().trimmed() != QLatin1String("1");
    c.frete = q.fieldByName(QStringLiteral("FRETE")).value();
    c.outrasDesp = q.fieldByName(QStringLiteral("OUTRASDESP")).value();
    return c;
}

// The stored items of the document (only the one item when `item` is above 0).
QList<ItemOutraMovimentacao> ItensGravadosOutraMov(Transaction& t, const QString& loja, int numero, int item = 0)
{
    Query q(t.database(), t);
    // Reads just what the reversal and the totals use; the freight, CFOP and tax rates of the
    // returned items keep their defaults, so the list is not fit to be written back as items.
    q.setSql(QStringLiteral("select ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, IPIVALOR from MERCVENDAS where CDLOJA = :CDLOJA "
                            "and NBOLETO = :NBOLETO and TBOLETO = :TBOLETO")
             + (item > 0 ? QStringLiteral(" and ITEM = :ITEM") : QString()) + QStringLiteral(" order by ITEM"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), numero);
    q.setParam(QStringLiteral("TBOLETO"), QString::fromLatin1(TipoBoletoOutraMovimentacao));
    // The :ITEM parameter is in the statement only under this same test, so the two conditions
    // must stay alike.
    if (item > 0)
        q.setParam(QStringLiteral("ITEM"), item);
    QList<ItemOutraMovimentacao> itens;
    for (q.open(); !q.eof(); q.next()) {
        ItemOutraMovimentacao i;
        i.item = q.fieldByName(QStringLiteral("ITEM")).asInteger();
        i.cdmrc = q.fieldByName(QStringLiteral("CDMRC")).asString();
        i.cor = q.fieldByName(QStringLiteral("COR")).asString();
        i.quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        i.prunit = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
        i.ipivalor = q.fieldByName(QStringLiteral("IPIVALOR")).asFloat();
        itens << i;
    }
    return itens;
}

// The ledger line of an item: only its identity matters to a reversal.
LinhaEstoque LinhaOutraMov(const QString& loja, const QString& codigo, const ItemOutraMovimentacao& i)
{
    LinhaEstoque l;
    l.regra = LinhaEstoque::Regra::OutraMovimentacao;
    l.produto = i.cdmrc;
    // An item without a colour has the empty colour of its MERLOJ row.
    l.cor = QVariant(i.cor.isNull() ? QStringLiteral("") : i.cor);
    l.loja = loja;
    // The movement code comes from the caller because it differs by use: a reversal passes the
    // stored code, a new posting the code in the editor's columns.
    l.codigo = codigo;
    l.quantidade = i.quantidade;
    return l;
}

// Takes back what the stored movement posted (its stored code and flag) for the items given.
void EstornaOutraMov(Transaction& t, const QString& loja, int numero, const CabecalhoOutraMov& gravado,
                     const QList<ItemOutraMovimentacao>& itens)
{
    // A movement stored with flag "1" never touched the stock, so there is nothing to give back.
    if (!gravado.movimentou || itens.isEmpty())
        return;
    QList<LinhaEstoque> linhas;
    for (const ItemOutraMovimentacao& i : itens)
        linhas << LinhaOutraMov(loja, gravado.cdmovim, i);
    // The document key is built by the same function the posting uses; that is how the reversal
    // addresses the lines of this movement.
    TLancamentoEstoque(t).Estorna(DocumentoOutraMovimentacao(loja, numero), linhas);
}

// Deletes one item, or the whole document's items when `item` is 0. Callers load the stored items
// before this, since the reversal is built from those rows.
void ApagaItensOutraMov(Transaction& t, const QString& loja, int numero, int item = 0)
{
    Query d(t.database(), t);
    d.setSql(QStringLiteral("delete from MERCVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO and TBOLETO = :TBOLETO")
             + (item > 0 ? QStringLiteral(" and ITEM = :ITEM") : QString()));
    d.setParam(QStringLiteral("CDLOJA"), loja);
    d.setParam(QStringLiteral("NBOLETO"), numero);
    d.setParam(QStringLiteral("TBOLETO"), QString::fromLatin1(TipoBoletoOutraMovimentacao));
    if (item > 0)
        d.setParam(QStringLiteral("ITEM"), item);
    d.execSql();
}

// Turns a nullable column value into a two-place Decimal, with null as zero, so that an unfilled
// freight or expense takes nothing off the subtotal.
Decimal DecimalDeOutraMov(const QVariant& v)
{
    return CentavosVenda(v.isNull() ? 0 : CentavosOutraMov(dbvalue::toDouble(v)));
}

} // namespace

// The ledger's key for a movement: document type, store and the number as text. Posting and
// reversal must both go through it; changing its form would leave lines already posted under the
// old key out of reach.
DocumentoEstoque DocumentoOutraMovimentacao(const QString& loja, int numero)
{
    return {QString::fromLatin1(TipoDocEstoque::OutraMovimentacao), loja, QString::number(numero)};
}

// Products plus IPI, in centavos. The unit price is rounded before it is multiplied, while
// IPIVALOR is added once per item as the item's whole tax, not per unit: 2 units at 10.50 with IPI
// 1.05 give 21.00 + 1.05 = 22.05. The items' own freight does not enter.
Decimal TotalOutraMovimentacao(const QList<ItemOutraMovimentacao>& itens)
{
    QList<LinhaTotalVenda> linhas;
    qint64 ipi = 0;
    for (const ItemOutraMovimentacao& i : itens) {
        linhas << LinhaTotalVenda{i.quantidade, CentavosVenda(CentavosOutraMov(i.prunit)), CentavosVenda(0)};
        ipi += CentavosOutraMov(i.ipivalor);
    }
    return CentavosVenda(CentavosOutraMov(TotalDosProdutosVenda(linhas)) + ipi);
}

// Subtracts in whole centavos: a total of 100.00 with 10.00 freight and 5.00 in the third argument
// gives 85.00. Callers in this code pass the header's OUTRASDESP as that third argument.
Decimal SubtotalOutraMovimentacao(const Decimal& total, const Decimal& frete, const Decimal& ipiDevolvido)
{
    return CentavosVenda(CentavosOutraMov(total) - CentavosOutraMov(frete) - CentavosOutraMov(ipiDevolvido));
}

// Number 0 inserts a new movement; any other number replaces the stored one. Both paths end in the
// same item insert and stock posting, and the number is returned. A failure leaves by exception
// with part of the work possibly done, so the caller has to roll back.
int GravaOutraMovimentacao(Transaction& t, const GravacaoOutraMovimentacao& g)
{
    const QString tipo = QString::fromLatin1(TipoBoletoOutraMovimentacao);
    // Taken once, so the header's date stamp and the ledger lines carry the same moment.
    const QDateTime agora = QDateTime::currentDateTime();
    int numero = g.numero;
    // The header the editor gives, without what the rule itself decides.
    static const QStringList daRegra = {QStringLiteral("CDLOJA"),     QStringLiteral("NBOLETO"),    QStringLiteral("TBOLETO"),
                                        QStringLiteral("TIPO"),       QStringLiteral("TOTBOLETO"),  QStringLiteral("SUBTOTAL"),
                                        QStringLiteral("USUARIOCAD"), QStringLiteral("DATACAD"),    QStringLiteral("USUARIOALT"),
                                        QStringLiteral("DATAALT")};
    // Names are upper-cased here because the lookups below compare them exactly. Columns the rule
    // decides are dropped, so none appears twice in the statement when it is appended later.
    ValoresCadastro colunas;
    for (const auto& [coluna, valor] : g.colunas)
        if (!daRegra.contains(coluna.toUpper()))
            colunas.append({coluna.toUpper(), valor});
    // Looks a value up in the filtered columns, by upper-case name; a column the editor did not
    // give comes back as a null QVariant. It captures by reference, so it also sees columns
    // appended afterwards.
    auto valorDe = [&colunas](const char* coluna) {
        for (const auto& [nome, valor] : colunas)
            if (nome == QLatin1String(coluna))
                return valor;
        return QVariant();
    };
    // Computed from the items being saved; a TOTBOLETO or SUBTOTAL sent by the editor has already
    // been discarded above.
    const Decimal total = TotalOutraMovimentacao(g.itens);
    colunas.append({QStringLiteral("TOTBOLETO"), QVariant::fromValue(total)});
    colunas.append({QStringLiteral("SUBTOTAL"),
                    QVariant::fromValue(SubtotalOutraMovimentacao(total, DecimalDeOutraMov(valorDe("FRETE")),
                                                                  DecimalDeOutraMov(valorDe("OUTRASDESP"))))});
    if (numero == 0) {
        colunas.append({QStringLiteral("CDLOJA"), g.loja});
        colunas.append({QStringLiteral("TBOLETO"), tipo});
        colunas.append({QStringLiteral("TIPO"), QStringLiteral("O")});
        colunas.append({QStringLiteral("USUARIOCAD"), g.usuario});
        colunas.append({QStringLiteral("DATACAD"), agora});
        QStringList nomes;
        for (const auto& c : colunas)
            nomes << c.first;
        Query ins(t.database(), t);
        // The number is the generator's, given by the table's trigger and told by the insert.
        ins.setSql(insertStatement(QStringLiteral("CABVENDAS"), nomes, QStringLiteral("NBOLETO")));
        for (const auto& [coluna, valor] : colunas)
            ins.setParam(coluna, valor);
        ins.execSql();
        // The items and the ledger document need this number, so the header has to be inserted
        // before them.
        numero = ins.fieldByName(QStringLiteral("NBOLETO")).asInteger();
    } else {
        colunas.append({QStringLiteral("USUARIOALT"), g.usuario});
        colunas.append({QStringLiteral("DATAALT"), agora});
        // The movement as the clerk read it, under its lock until the commit, before anything is
        // written: one changed or deleted at another workstation is not overwritten.
        const LinhaCadastro linha{QStringLiteral("CABVENDAS"),
                                  {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO"), QStringLiteral("TBOLETO")},
                                  {g.loja, numero, tipo},
                                  false,
                                  colunas,
                                  g.lido};
        Query upd(t.database(), t);
        PreparaLinhaCadastro(upd, linha);
        // The stored posting is undone as it was stored, read before the header changes.
        const CabecalhoOutraMov gravado = LeCabecalhoOutraMov(t, g.loja, numero);
        upd.execSql();
        // No row matched the key. With a reading to compare against, the shared helper words the
        // message; without one, the movement is reported as deleted elsewhere. Throwing here keeps
        // the reversal and the new items from being written for a header that is gone.
        if (upd.rowsAffected() == 0)
            throw ErroDeEntrada(g.lido ? MensagemLinhaNaoGravada(t, linha)
                                       : QStringLiteral("A movimentação %1 não foi encontrada: foi excluída em outra estação.").arg(numero));
        // The stored items are read while this call's arguments are built, so they are the old
        // ones; the delete on the next line must stay after it.
        EstornaOutraMov(t, g.loja, numero, gravado, ItensGravadosOutraMov(t, g.loja, numero));
        ApagaItensOutraMov(t, g.loja, numero);
    }

    // One statement serves all items, so each parameter is set again on every turn, or a value of
    // the previous item would carry over.
    Query item(t.database(), t);
    item.setSql(QStringLiteral(
        "insert into MERCVENDAS (ITEM, CDLOJA, NBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, FRETE, CFOP, ICMS, IPIPERC, "
        "IPIVALOR, DESCONTO, TBOLETO, TIPOOPER) values (:ITEM, :CDLOJA, :NBOLETO, :CDMRC, :COR, :QUANTIDADE, :PRUNIT, "
        ":FRETE, :CFOP, :ICMS, :IPIPERC, :IPIVALOR, 0, :TBOLETO, :TIPOOPER)"));
    for (const ItemOutraMovimentacao& i : g.itens) {
        item.setParam(QStringLiteral("ITEM"), i.item);
        item.setParam(QStringLiteral("CDLOJA"), g.loja);
        item.setParam(QStringLiteral("NBOLETO"), numero);
        item.setParam(QStringLiteral("CDMRC"), i.cdmrc);
        item.setParam(QStringLiteral("COR"), i.cor);
        item.setParam(QStringLiteral("QUANTIDADE"), i.quantidade);
        item.setParam(QStringLiteral("PRUNIT"), i.prunit);
        item.setParam(QStringLiteral("FRETE"), i.frete);
        // An empty CFOP is stored as null, not as an empty text.
        item.setParam(QStringLiteral("CFOP"), i.cfop.isEmpty() ? QVariant() : QVariant(i.cfop));
        item.setParam(QStringLiteral("ICMS"), i.icms);
        item.setParam(QStringLiteral("IPIPERC"), i.ipiperc);
        item.setParam(QStringLiteral("IPIVALOR"), i.ipivalor);
        item.setParam(QStringLiteral("TBOLETO"), tipo);
        item.setParam(QStringLiteral("TIPOOPER"), tipo);
        item.execSql();
    }

    // Stock is posted only when the editor's columns carry APAGACORT as "0". A missing column
    // reads as null and posts nothing, so a change has to send the flag again along with the other
    // header fields used below.
    if (valorDe("APAGACORT").toString() == QLatin1String("0")) {
        const QString codigo = valorDe("CDMOVIM").toString().trimmed();
        QList<LinhaEstoque> linhas;
        for (const ItemOutraMovimentacao& i : g.itens) {
            // The helper fills the identity that a later reversal rebuilds from the stored row;
            // what follows is detail taken from the header being saved.
            LinhaEstoque l = LinhaOutraMov(g.loja, codigo, i);
            l.data = valorDe("DTVND").toDate();
            l.documento = QString::number(numero);
            // Quantity times unit price, without IPI and not rounded to the centavo, unlike the
            // document total.
            l.valor = i.quantidade * i.prunit;
            l.cliente = valorDe("CDCLIE");
            l.fornecedor = valorDe("CDFRN");
            l.representante = valorDe("CDCOM").toString();
            l.notaFiscal = valorDe("NF").toString();
            l.usuario = g.usuario;
            l.quando = agora;
            linhas << l;
        }
        TLancamentoEstoque(t).Lanca(DocumentoOutraMovimentacao(g.loja, numero), linhas);
    }
    return numero;
}

// The header columns that deleting an item overwrites, and therefore the ones compared with the
// editor's reading. A column added to that update belongs here too, or another workstation's
// change to it would be overwritten unnoticed.
QStringList ColunasDaExclusaoItemOutraMov()
{
    return {QStringLiteral("TOTBOLETO"), QStringLiteral("SUBTOTAL"), QStringLiteral("USUARIOALT"), QStringLiteral("DATAALT")};
}

// Deletes one item, gives back its stock and brings the header totals up to date. `item` must be
// above 0, because the helpers take 0 as the whole document. Returns false, with nothing written,
// when the header or the item no longer exists.
bool ExcluiItemOutraMovimentacao(Transaction& t, const QString& loja, int numero, int item, const RegistroLido* lido,
                                 const QString& usuario, const QDateTime& momento)
{
    // The header as the editor read it, under its lock until the commit, before anything goes.
    if (lido)
        lido->Confere(t, ColunasDaExclusaoItemOutraMov());
    // An item of a note in force is part of what the authority holds.
    RecusaExclusaoDaNotaEmVigor(t, {NotaEmitida::OutraMovimentacao, loja, numero});
    const CabecalhoOutraMov gravado = LeCabecalhoOutraMov(t, loja, numero);
    const QList<ItemOutraMovimentacao> itens = ItensGravadosOutraMov(t, loja, numero, item);
    if (!gravado.existe || itens.isEmpty())
        return false;
    // Only the removed item is in the list, so the ledger lines of the items that stay are left
    // out of the reversal.
    EstornaOutraMov(t, loja, numero, gravado, itens);
    ApagaItensOutraMov(t, loja, numero, item);
    // The header's totals follow the items that stay.
    const Decimal total = TotalOutraMovimentacao(ItensGravadosOutraMov(t, loja, numero));
    // Freight and expenses come from the stored header, since no editor columns are given here.
    // With items of 22.05 and 10.00 and freight 2.00, removing the second leaves a total of 22.05
    // and a subtotal of 20.05.
    const Decimal subtotal =
        SubtotalOutraMovimentacao(total, DecimalDeOutraMov(gravado.frete), DecimalDeOutraMov(gravado.outrasDesp));
    // The user name is cut to ten characters, or stored as null when empty, and an invalid moment
    // becomes the current time. No reading is passed for comparison, because the check against it
    // was made at the start.
    GravaLinhaCadastro(t, {QStringLiteral("CABVENDAS"),
                           {QStringLiteral("CDLOJA"), QStringLiteral("TBOLETO"), QStringLiteral("NBOLETO")},
                           {loja, QString::fromLatin1(TipoBoletoOutraMovimentacao), numero},
                           false,
                           {{QStringLiteral("TOTBOLETO"), QVariant::fromValue(total)},
                            {QStringLiteral("SUBTOTAL"), QVariant::fromValue(subtotal)},
                            {QStringLiteral("USUARIOALT"), usuario.isEmpty() ? QVariant() : QVariant(usuario.left(10))},
                            {QStringLiteral("DATAALT"), momento.isValid() ? momento : QDateTime::currentDateTime()}},
                           nullptr});
    return true;
}

// Deletes the whole movement. The note check comes before any change, then stock is reversed while
// the items and the stored flag can still be read, and the header goes last. A movement that no
// longer exists is passed over without an error.
void ExcluiOutraMovimentacao(Transaction& t, const QString& loja, int numero)
{
    RecusaExclusaoDaNotaEmVigor(t, {NotaEmitida::OutraMovimentacao, loja, numero});
    const CabecalhoOutraMov gravado = LeCabecalhoOutraMov(t, loja, numero);
    if (!gravado.existe)
        return;
    EstornaOutraMov(t, loja, numero, gravado, ItensGravadosOutraMov(t, loja, numero));
    ApagaItensOutraMov(t, loja, numero);
    Query d(t.database(), t);
    d.setSql(QStringLiteral("delete from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO and TBOLETO = :TBOLETO"));
    d.setParam(QStringLiteral("CDLOJA"), loja);
    d.setParam(QStringLiteral("NBOLETO"), numero);
    d.setParam(QStringLiteral("TBOLETO"), QString::fromLatin1(TipoBoletoOutraMovimentacao));
    d.execSql();
}

// Tells whether a CFOP is one of the listed sale codes. Surrounding spaces are ignored, but the
// match is otherwise exact: "5102 " is accepted, while "5.102" and an empty text are not.
bool CfopDeVenda(const QString& cfop)
{
    static const QStringList venda = {QStringLiteral("5102"), QStringLiteral("6102"), QStringLiteral("5119"),
                                      QStringLiteral("6119"), QStringLiteral("5405"), QStringLiteral("6405")};
    return venda.contains(cfop.trimmed());
}
