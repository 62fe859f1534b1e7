#include "sales/ExclusaoVenda.h"

#include "core/ErroAplicacao.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "stock/LancamentoEstoque.h"

#include <QList>
#include <QVariant>

namespace {

// The rows the sale's own posting wrote into the finance tables: an agency sale writes the same
// numbers into the same columns of the same store with its own mark.
const QString kOrigemExclusaoVenda = QStringLiteral(" and ORIGEM = 'V'");

struct ItemExclusaoVenda {
    QString produto;        // the item's product
    QVariant cor;
    QString loja;
    double quantidade = 0;
    int pedido = 0;
    QString cfop;
    QString produtoEstoque; // the product whose stock the posting moved
};

bool EntregaFuturaExclusaoVenda(const QString& cfop)
{
    return CfopSemMovimentoEstoque(cfop.trimmed());
}

} // namespace

BloqueioVenda BloqueioDaVenda(Transaction& transacao, const QString& loja, int boleto)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select count(*) from CONTASARECEBER where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                            "and SITUACAO = 'R'")
             + kOrigemExclusaoVenda);
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), boleto);
    q.open();
    if (q.field(0).asInteger() > 0)
        return BloqueioVenda::ParcelaRecebida;
    q.close();
    // Only a paper note counts: an NF-e number alone, or a note number without its note, does not.
    q.setSql(QStringLiteral("select count(*) from CABVENDAS V join CABNOTAFISCAL N on N.CDLOJA = V.CDLOJA "
                            "and N.NBOLETO = V.NBOLETO where V.CDLOJA = :CDLOJA and V.NBOLETO = :NBOLETO "
                            "and V.TBOLETO = 'V' and coalesce(trim(V.NF), '') <> '' and coalesce(trim(N.NF), '') <> ''"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), boleto);
    q.open();
    return q.field(0).asInteger() > 0 ? BloqueioVenda::NotaFiscal : BloqueioVenda::Nenhum;
}

QString MensagemBloqueioVenda(BloqueioVenda bloqueio)
{
    switch (bloqueio) {
    case BloqueioVenda::ParcelaRecebida:
        return QStringLiteral("Já existe parcela liquidada para esta venda. Alteração e exclusão não permitidas. "
                              "Para consultar esta venda clique no botão visualizar. ");
    case BloqueioVenda::NotaFiscal:
        return QStringLiteral("Esta venda já emitiu nota fiscal. Alteração e exclusão não permitidas. "
                              "Se desejar consultar esta venda clique no botão visualizar. ");
    case BloqueioVenda::Nenhum:
        break;
    }
    return {};
}

void ExcluiVendaGravada(Transaction& transacao, const QString& loja, int boleto, const QString& usuario)
{
    Database& db = transacao.database();
    auto parametros = [&](Query& q) {
        q.setParam(QStringLiteral("CDLOJA"), loja);
        q.setParam(QStringLiteral("NBOLETO"), boleto);
    };
    EmSavepoint(transacao, QStringLiteral("EXCLUI_VENDA"), [&] {
        Query cab(db, transacao);
        cab.setSql(QStringLiteral("select V.NFE, V.TOTBOLETO, C.FANTASIA from CABVENDAS V left join CLIENTES C "
                                  "on C.CDCLIE = V.CDCLIE where V.CDLOJA = :CDLOJA and V.NBOLETO = :NBOLETO "
                                  "and V.TBOLETO = 'V' with lock"));
        parametros(cab);
        cab.open();
        if (cab.eof())
            throw ErroDeEntrada(QStringLiteral("Esta venda foi excluída em outra estação."));
        const RegistroAuditoria auditoria =
            AuditoriaExclusaoVenda(cab.fieldByName(QStringLiteral("NFE")).asString().trimmed(),
                                   cab.fieldByName(QStringLiteral("FANTASIA")).asString(),
                                   cab.fieldByName(QStringLiteral("TOTBOLETO")).asFloat());
        cab.close();

        // Every item of the sale, negative lines too: the posting moved them all.
        QList<ItemExclusaoVenda> itens;
        Query q(db, transacao);
        q.setSql(QStringLiteral("select I.CDMRC, I.COR, I.CDLOJA, I.QUANTIDADE, I.NPEDIDO, I.CFOP, M.CDMRC1, M.INDICE "
                                "from MERCVENDAS I left join MERCAD M on M.CDMRC = I.CDMRC "
                                "where I.CDLOJA = :CDLOJA and I.NBOLETO = :NBOLETO and coalesce(I.TBOLETO, 'V') = 'V' "
                                "order by I.ITEM"));
        parametros(q);
        for (q.open(); !q.eof(); q.next()) {
            ItemExclusaoVenda i;
            i.produto = q.fieldByName(QStringLiteral("CDMRC")).asString();
            i.cor = q.fieldByName(QStringLiteral("COR")).value();
            i.loja = q.fieldByName(QStringLiteral("CDLOJA")).asString();
            i.quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
            i.pedido = q.fieldByName(QStringLiteral("NPEDIDO")).asInteger();
            i.cfop = q.fieldByName(QStringLiteral("CFOP")).asString();
            // An order line moves its own product; a line without order the unit it is stocked in.
            const QString unidade = q.fieldByName(QStringLiteral("CDMRC1")).asString().trimmed();
            i.produtoEstoque = i.pedido <= 0 && q.fieldByName(QStringLiteral("INDICE")).asFloat() > 0 && !unidade.isEmpty()
                                   ? unidade
                                   : i.produto;
            itens << i;
        }
        q.close();

        Query pedidoItem(db, transacao);
        pedidoItem.setSql(QStringLiteral("update MERCPEDVENDAS set QTATEND = coalesce(QTATEND, 0) - :QTDE, SITUACAO = 'P' "
                                         "where NPEDIDO = :NPEDIDO and CDMRC = :CDMRC and COR is not distinct from :COR"));
        Query pedido(db, transacao);
        pedido.setSql(QStringLiteral("update CABPEDVENDAS set SITUACAO = 'P' where NPEDIDO = :NPEDIDO"));
        TLancamentoEstoque estoque(transacao);
        const DocumentoEstoque documento{QString::fromLatin1(TipoDocEstoqueVenda), loja, QString::number(boleto)};
        for (const ItemExclusaoVenda& i : itens) {
            if (EntregaFuturaExclusaoVenda(i.cfop))
                continue;
            if (i.pedido > 0) {
                pedidoItem.setParam(QStringLiteral("QTDE"), i.quantidade);
                pedidoItem.setParam(QStringLiteral("NPEDIDO"), i.pedido);
                pedidoItem.setParam(QStringLiteral("CDMRC"), i.produto);
                pedidoItem.setParam(QStringLiteral("COR"), i.cor);
                pedidoItem.execSql();
                pedido.setParam(QStringLiteral("NPEDIDO"), i.pedido);
                pedido.execSql();
            }
            LinhaEstoque linha;
            linha.produto = i.produtoEstoque;
            linha.cor = i.cor;
            linha.loja = i.loja;
            linha.codigo = QStringLiteral("51");
            linha.servePedido = i.pedido > 0;
            estoque.Estorna(documento, QList<LinhaEstoque>{linha});
        }

        GravaUsuarioFez(transacao, auditoria, usuario);

        Query apaga(db, transacao);
        const QString porVenda = QStringLiteral(" where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO");
        for (const QString& sql :
             {QStringLiteral("delete from CONTASARECEBER") + porVenda + kOrigemExclusaoVenda,
              QStringLiteral("delete from CABVENDAS") + porVenda + QStringLiteral(" and TBOLETO = 'V'"),
              QStringLiteral("delete from MERCVENDAS") + porVenda + QStringLiteral(" and coalesce(TBOLETO, 'V') = 'V'"),
              QStringLiteral("delete from PARCVENDAS") + porVenda}) {
            apaga.setSql(sql);
            parametros(apaga);
            apaga.execSql();
        }
        apaga.setSql(QStringLiteral("delete from MOVCCORRENTE where LOJA = :CDLOJA and NDOCUM = :NDOCUM "
                                    "and HISTORICO = 'VENDA DE PRODUTO'")
                     + kOrigemExclusaoVenda);
        apaga.setParam(QStringLiteral("CDLOJA"), loja);
        apaga.setParam(QStringLiteral("NDOCUM"), QString::number(boleto));
        apaga.execSql();
    });
}
