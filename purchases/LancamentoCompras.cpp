#include "purchases/LancamentoCompras.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "finance/TitulosPagar.h"
#include "db/BrLocale.h"
#include "platform/Caminhos.h"
#include "purchases/RegrasPedidosFornecedor.h"
#include "stock/LancamentoEstoque.h"

#include <QSettings>

#include <cmath>

QString NumeroDocCompra(int fornecedor, const QString& nota)
{
    return QString::number(fornecedor) + QLatin1Char('-') + nota.trimmed();
}

double AtualizaCusto(const CustoItemCompra& i)
{
    auto positivo = [](double v) { return v > 0 ? v : 0.0; };
    double custo = positivo(i.prunit) - positivo(i.desconto) + positivo(i.frete);
    if (i.ipi > 0 && i.quantidade != 0)
        custo += i.ipi / i.quantidade;
    return custo - positivo(i.descontoRateio) + positivo(i.freteUnit);
}

double CalculaPrecoMedio(double precoMedio, double compradoNoPeriodo, double custo, double quantidade)
{
    const double peso = compradoNoPeriodo + quantidade;
    if (peso == 0)
        return 0;
    return (precoMedio * compradoNoPeriodo + custo * quantidade) / peso;
}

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

QString RecusaExclusaoCompra(Transaction& t, const CompraExcluida& c, bool trava)
{
    const QString bloqueio = trava ? QStringLiteral(" with lock") : QString();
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
    if (le(QStringLiteral("select first 1 NF from CABDEVCOMPRAS where NF = :NF"), {{QStringLiteral("NF"), c.nota}}))
        return QStringLiteral("Esta compra já tem uma devolução e não poderá ser deletada.");
    // Each payable under the creditor the posting gave it: the freight's is the carrier's. Locked,
    // every title of the purchase is read, so that a payment under way elsewhere fails on the lock.
    const QString titulos = QStringLiteral(
        "from CONTASAPAGAR where CDLOJA = :CDLOJA and NTITULO = :NTITULO and (CDFRN = :CDFRN or (CDFRN = :TRANSP "
        "and PARCELA in (select PARCELA from PARCCOMPRAS where CDFRN = :CDFRN and NDOCUM = :NTITULO)))");
    const QVariantMap p{{QStringLiteral("CDLOJA"), c.loja},
                        {QStringLiteral("NTITULO"), c.nota},
                        {QStringLiteral("CDFRN"), c.fornecedor},
                        {QStringLiteral("TRANSP"), c.transportador}};
    if (trava)
        le(QStringLiteral("select SEQUENCIA ") + titulos + bloqueio, p);
    if (le(QStringLiteral("select first 1 SEQUENCIA ") + titulos + QStringLiteral(" and SITUACAO = 'P'"), p))
        return kParcelaLiquidadaCompra;
    return {};
}

void ExcluiCompra(Transaction& t, const CompraExcluida& c, const QString& razao, double total, const QString& usuario)
{
    EmSavepoint(t, QStringLiteral("EXCLUI_COMPRA"), [&] {
        const QString recusa = RecusaExclusaoCompra(t, c, true);
        if (!recusa.isEmpty())
            throw ErroDeEntrada(recusa);
        const QVariantMap chave{{QStringLiteral("CDFRN"), c.fornecedor}, {QStringLiteral("NDOCUM"), c.nota}};
        Query itens(t.database(), t);
        itens.setSql(QStringLiteral("select * from MERCCOMPRAS where NDOCUM = :NDOCUM and CDFRN = :CDFRN order by ITEM"));
        itens.setParam(QStringLiteral("NDOCUM"), c.nota);
        itens.setParam(QStringLiteral("CDFRN"), c.fornecedor);
        QList<LinhaEstoque> linhas;
        QList<int> pedidos;
        for (itens.open(); !itens.eof(); itens.next()) {
            const QString produto = itens.fieldByName(QStringLiteral("CDMRC")).asString();
            const QString cor = itens.fieldByName(QStringLiteral("COR")).asString();
            const QString lojaItem = itens.fieldByName(QStringLiteral("CDLOJA")).asString().trimmed();
            const double quantidade = itens.fieldByName(QStringLiteral("QUANTFAT")).asFloat();
            const Field& pedido = itens.fieldByName(QStringLiteral("NPEDIDO"));
            const bool comPedido = !pedido.isNull() && pedido.asInteger() >= 1;
            if (comPedido) {
                AtendeItemPedidoFornecedor(t, pedido.asInteger(), lojaItem, produto, cor, -quantidade, QDate::currentDate());
                if (!pedidos.contains(pedido.asInteger()))
                    pedidos << pedido.asInteger();
            }
            LinhaEstoque l;
            l.produto = produto;
            l.cor = cor;
            l.loja = lojaItem;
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
        estoque.Estorna({QString::fromLatin1(TipoDocCompra), c.loja, NumeroDocCompra(c.fornecedor, c.nota)}, linhas);

        GravaUsuarioFez(t,
                        {QStringLiteral("Tela Compras"),
                         QStringLiteral("Excluiu a Nota fiscal nº ") + c.nota + QStringLiteral(", do fornecedor ") + razao.left(20)
                             + QStringLiteral(",  no valor de R$ ") + br::number(total, 2)},
                        usuario);

        Query parcelas(t.database(), t);
        parcelas.setSql(QStringLiteral("select PARCELA, CDLOJA from PARCCOMPRAS where CDFRN = :CDFRN and NDOCUM = :NDOCUM"));
        parcelas.setParam(QStringLiteral("CDFRN"), c.fornecedor);
        parcelas.setParam(QStringLiteral("NDOCUM"), c.nota);
        for (parcelas.open(); !parcelas.eof(); parcelas.next()) {
            const int parcela = parcelas.fieldByName(QStringLiteral("PARCELA")).asInteger();
            const QString lojaParcela = parcelas.fieldByName(QStringLiteral("CDLOJA")).asString().trimmed();
            if (ExcluiTitulosDaCompra(t, c.fornecedor, c.nota, parcela, lojaParcela) == 0 && c.transportador >= 1)
                ExcluiTitulosDaCompra(t, c.transportador, c.nota, parcela, lojaParcela);
        }
        parcelas.close();
        for (const char* tabela : {"CABCOMPRAS", "MERCCOMPRAS", "PARCCOMPRAS"})
            ExecutaSql(t, QStringLiteral("delete from %1 where CDFRN = :CDFRN and NDOCUM = :NDOCUM").arg(QLatin1String(tabela)),
                       chave);
    });
}
