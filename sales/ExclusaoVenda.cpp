#include "sales/ExclusaoVenda.h"

#include "core/NotasEmitidas.h"
#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "finance/RegrasFinanceiras.h"
#include "sales/LancamentoVenda.h"
#include "stock/LancamentoEstoque.h"

#include <QList>
#include <QVariant>

namespace {

struct ItemExclusaoVenda {
    QString produto;
    QVariant cor;
    double quantidade = 0;
    int pedido = 0;
    QString cfop;
};

bool EntregaFuturaExclusaoVenda(const QString& cfop)
{
    return CfopSemMovimentoEstoque(cfop.trimmed());
}

} // namespace

namespace {

// `trava`: the sale's receivables are locked while they are read, until the commit; a return
// discounting one of them is read after the lock, so that one saved meanwhile is seen and one
// under way fails on the lock.
BloqueioVenda BloqueioExclusaoVenda(Transaction& transacao, const QString& loja, int boleto, bool trava, int* devolucao)
{
    if (ParcelasRecebidasVenda(transacao, loja, boleto, trava) > 0)
        return BloqueioVenda::ParcelaRecebida;
    if (const int d = DevolucaoQueDescontaTitulosDaVenda(transacao, loja, boleto, OrigemFinanceira::Venda, TituloSemMarcaVenda())) {
        if (devolucao)
            *devolucao = d;
        return BloqueioVenda::DescontoDevolucao;
    }
    Query q(transacao.database(), transacao);
    // Only a paper note counts: an NF-e number alone, or a note number without its note, does not.
    q.setSql(QStringLiteral("select count(*) from CABVENDAS V join CABNOTAFISCAL N on N.CDLOJA = V.CDLOJA "
                            "and N.NBOLETO = V.NBOLETO where V.CDLOJA = :CDLOJA and V.NBOLETO = :NBOLETO "
                            "and V.TBOLETO = 'V' and coalesce(V.NF, 0) <> 0 and coalesce(N.NF, 0) <> 0"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), boleto);
    q.open();
    return q.field(0).asInteger() > 0 ? BloqueioVenda::NotaFiscal : BloqueioVenda::Nenhum;
}

} // namespace

BloqueioVenda BloqueioDaVenda(Transaction& transacao, const QString& loja, int boleto, int* devolucao)
{
    return BloqueioExclusaoVenda(transacao, loja, boleto, false, devolucao);
}

void TravaVendaGravada(Transaction& transacao, const QString& loja, int boleto)
{
    Query cab(transacao.database(), transacao);
    cab.setSql(QStringLiteral("select NBOLETO from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                              "and TBOLETO = 'V' with lock"));
    cab.setParam(QStringLiteral("CDLOJA"), loja);
    cab.setParam(QStringLiteral("NBOLETO"), boleto);
    cab.open();
    const bool existe = !cab.eof();
    cab.close();
    if (!existe)
        throw ErroDeEntrada(QStringLiteral("Esta venda foi excluída em outra estação."));
    int devolucao = 0;
    const BloqueioVenda bloqueio = BloqueioExclusaoVenda(transacao, loja, boleto, true, &devolucao);
    if (bloqueio != BloqueioVenda::Nenhum)
        throw ErroDeEntrada(MensagemBloqueioVenda(bloqueio, devolucao));
}

QString MensagemBloqueioVenda(BloqueioVenda bloqueio, int devolucao)
{
    switch (bloqueio) {
    case BloqueioVenda::ParcelaRecebida:
        return QStringLiteral("Já existe parcela liquidada para esta venda. Alteração e exclusão não permitidas. "
                              "Para consultar esta venda clique no botão visualizar. ");
    case BloqueioVenda::NotaFiscal:
        return QStringLiteral("Esta venda já emitiu nota fiscal. Alteração e exclusão não permitidas. "
                              "Se desejar consultar esta venda clique no botão visualizar. ");
    case BloqueioVenda::DescontoDevolucao:
        return QStringLiteral("A devolução nº %1 desconta parcela desta venda. Alteração e exclusão não permitidas. "
                              "Para alterar ou excluir esta venda, tire antes o desconto dessa devolução ou exclua a devolução. ")
            .arg(devolucao);
    case BloqueioVenda::Nenhum:
        break;
    }
    return {};
}

namespace {

// A return of several notes keeps no sale, only the client and each item's product and colour, and
// is held against all the client bought: it took units of this sale when, without the sale, what
// the client bought of one of its products and colours (case ignored, as the returns count) is
// less than what the client's returns of either kind took back.
bool DevolucaoDeVariasNotasTomaVenda(Transaction& transacao, const QString& loja, int boleto)
{
    const QString daVenda = JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS"));
    Query itens(transacao.database(), transacao);
    itens.setSql(QStringLiteral("select upper(MERCVENDAS.CDMRC), upper(trim(coalesce(MERCVENDAS.COR, ''))), CABVENDAS.CDCLIE, "
                                "sum(MERCVENDAS.QUANTIDADE) from CABVENDAS join MERCVENDAS on ")
                 + daVenda
                 + QStringLiteral(" where CABVENDAS.CDLOJA = :CDLOJA and CABVENDAS.NBOLETO = :NBOLETO and CABVENDAS.TBOLETO = 'V' "
                                  "and CABVENDAS.CDCLIE is not null group by 1, 2, 3"));
    itens.setParam(QStringLiteral("CDLOJA"), loja);
    itens.setParam(QStringLiteral("NBOLETO"), boleto);
    for (itens.open(); !itens.eof(); itens.next()) {
        const QString produto = itens.field(0).asString();
        const QString cor = itens.field(1).asString();
        const QVariant cliente = itens.field(2).value();
        const double vendido = itens.field(3).asFloat();
        const double comprado = CompradoPeloCliente(transacao, cliente, produto, cor);
        const double devolvido = DevolvidoPeloCliente(transacao, cliente, produto, cor);
        if (devolvido > comprado - vendido + 1e-9)
            return true;
    }
    return false;
}

} // namespace

bool VendaTemDevolucao(Transaction& transacao, const QString& loja, int boleto)
{
    if (DevolucaoDeVariasNotasTomaVenda(transacao, loja, boleto))
        return true;
    Query q(transacao.database(), transacao);
    // A return of one note names the sale's number and its client.
    q.setSql(QStringLiteral("select first 1 D.NBOLETO from CABDEVVENDAS D join CABVENDAS V on V.CDLOJA = D.CDLOJA "
                            "and V.CDCLIE = D.CDCLIE where V.CDLOJA = :CDLOJA and V.NBOLETO = :NBOLETO and V.TBOLETO = 'V' "
                            "and trim(D.NF) = :NF"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), boleto);
    q.setParam(QStringLiteral("NF"), QString::number(boleto));
    q.open();
    const bool tem = !q.eof();
    q.close();
    return tem;
}

void ExcluiVendaGravada(Transaction& transacao, const QString& loja, int boleto, const QString& usuario)
{
    Database& db = transacao.database();
    auto parametros = [&](Query& q) {
        q.setParam(QStringLiteral("CDLOJA"), loja);
        q.setParam(QStringLiteral("NBOLETO"), boleto);
    };
    EmSavepoint(transacao, QStringLiteral("EXCLUI_VENDA"), [&] {
        // Locked until the commit, and the guard read again under the lock: no other workstation
        // changes, receives or deletes it meanwhile.
        TravaVendaGravada(transacao, loja, boleto);
        RecusaExclusaoDaNotaEmVigor(transacao, {NotaEmitida::Venda, loja, boleto});
        Query cab(db, transacao);
        cab.setSql(QStringLiteral("select NFE, TOTBOLETO, CDCLIE, PEDIDOS from CABVENDAS where CDLOJA = :CDLOJA "
                                  "and NBOLETO = :NBOLETO and TBOLETO = 'V'"));
        parametros(cab);
        cab.open();
        // The posting lowered the client reservation of every line it moved when the sale was
        // made from orders (its orders label, stored here), and of none otherwise.
        const bool dePedidos = !cab.fieldByName(QStringLiteral("PEDIDOS")).asString().trimmed().isEmpty();
        const QString nfe = cab.fieldByName(QStringLiteral("NFE")).asString().trimmed();
        const double total = cab.fieldByName(QStringLiteral("TOTBOLETO")).asFloat();
        const QVariant cliente = cab.fieldByName(QStringLiteral("CDCLIE")).value();
        cab.close();
        // A return saves under its client's lock: locked here too, a return of this sale at
        // another workstation is either seen now or waits for the deletion.
        if (!cliente.isNull()) {
            cab.setSql(QStringLiteral("select CDCLIE from CLIENTES where CDCLIE = :CDCLIE with lock"));
            cab.setParam(QStringLiteral("CDCLIE"), cliente);
            cab.open();
            cab.close();
        }
        if (VendaTemDevolucao(transacao, loja, boleto))
            throw ErroDeEntrada(kVendaComDevolucao);
        cab.setSql(QStringLiteral("select FANTASIA from CLIENTES where CDCLIE = :CDCLIE"));
        cab.setParam(QStringLiteral("CDCLIE"), cliente);
        cab.open();
        const RegistroAuditoria auditoria =
            AuditoriaExclusaoVenda(nfe, cab.eof() ? QString() : cab.fieldByName(QStringLiteral("FANTASIA")).asString(), total);
        cab.close();

        // The items of the sale, negative lines too.
        QList<ItemExclusaoVenda> itens;
        Query q(db, transacao);
        q.setSql(QStringLiteral("select CDMRC, COR, QUANTIDADE, NPEDIDO, CFOP from MERCVENDAS "
                                "where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO and coalesce(TBOLETO, 'V') = 'V' order by ITEM"));
        parametros(q);
        for (q.open(); !q.eof(); q.next())
            itens << ItemExclusaoVenda{q.fieldByName(QStringLiteral("CDMRC")).asString(), q.fieldByName(QStringLiteral("COR")).value(),
                                       q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(),
                                       q.fieldByName(QStringLiteral("NPEDIDO")).asInteger(),
                                       q.fieldByName(QStringLiteral("CFOP")).asString()};
        q.close();

        // The order items the posting served are pending again by what the sale took of them.
        Query pedidoItem(db, transacao);
        pedidoItem.setSql(QStringLiteral("update MERCPEDVENDAS set QTATEND = coalesce(QTATEND, 0) - :QTDE, SITUACAO = 'P' "
                                         "where NPEDIDO = :NPEDIDO and CDMRC = :CDMRC and COR is not distinct from :COR"));
        Query pedido(db, transacao);
        pedido.setSql(QStringLiteral("update CABPEDVENDAS set SITUACAO = 'P' where NPEDIDO = :NPEDIDO"));
        // As the posting served them: the items with an order number of a sale made from orders.
        auto serviuPedido = [&](const ItemExclusaoVenda& i) {
            return dePedidos && i.pedido > 0 && !EntregaFuturaExclusaoVenda(i.cfop);
        };
        for (const ItemExclusaoVenda& i : itens) {
            if (!serviuPedido(i))
                continue;
            pedidoItem.setParam(QStringLiteral("QTDE"), i.quantidade);
            pedidoItem.setParam(QStringLiteral("NPEDIDO"), i.pedido);
            pedidoItem.setParam(QStringLiteral("CDMRC"), i.produto);
            pedidoItem.setParam(QStringLiteral("COR"), i.cor);
            pedidoItem.execSql();
            pedido.setParam(QStringLiteral("NPEDIDO"), i.pedido);
            pedido.execSql();
        }

        // The stock: what the sale's "51" rows moved (the product the posting moved, the unit
        // of a product stocked in another), each identity taken back once, with the client
        // reservation the posting lowered.
        const DocumentoEstoque documento = DocumentoVenda(loja, boleto);
        QList<LinhaEstoque> linhas;
        Query razao(db, transacao);
        razao.setSql(QStringLiteral("select distinct CDMRC, COR, LOJAORG from LANCAMOVIM where CHAVEDOC = :CHAVEDOC "
                                    "and CDMOVIM = '51'"));
        razao.setParam(QStringLiteral("CHAVEDOC"), documento.Chave());
        for (razao.open(); !razao.eof(); razao.next()) {
            LinhaEstoque l;
            l.produto = razao.fieldByName(QStringLiteral("CDMRC")).asString();
            l.cor = razao.fieldByName(QStringLiteral("COR")).value();
            l.loja = razao.fieldByName(QStringLiteral("LOJAORG")).asString();
            l.codigo = QStringLiteral("51");
            l.servePedido = dePedidos;
            linhas << l;
        }
        razao.close();
        if (!linhas.isEmpty())
            TLancamentoEstoque(transacao).Estorna(documento, linhas);

        GravaUsuarioFez(transacao, auditoria, usuario);

        // The sale's own receivables, account entries and instalments, then the sale.
        RemoveFinanceiroVenda(transacao, loja, boleto);
        Query apaga(db, transacao);
        const QString porVenda = QStringLiteral(" where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO");
        for (const QString& sql :
             {QStringLiteral("delete from CABVENDAS") + porVenda + QStringLiteral(" and TBOLETO = 'V'"),
              QStringLiteral("delete from MERCVENDAS") + porVenda + QStringLiteral(" and coalesce(TBOLETO, 'V') = 'V'")}) {
            apaga.setSql(sql);
            parametros(apaga);
            apaga.execSql();
        }
    });
}
