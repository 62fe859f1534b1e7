#include "purchases/LancamentoCompras.h"

#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "core/Sessao.h"
#include "core/UsuarioFez.h"
#include "core/PesqGeral.h"
#include "core/TelaPar.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "core/DTMQUIROVAL.h"
#include "finance/CamposTitulo.h"
#include "finance/TitulosPagar.h"
#include "db/BrLocale.h"
#include "platform/Caminhos.h"
#include "purchases/RegrasPedidosFornecedor.h"
#include "purchases/Unt_DetalhesCabCompras.h"
#include "stock/LancamentoEstoque.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

#include <cmath>

void ExecutaSqlCompra(Transaction& t, const QString& sql, const QVariantMap& parametros)
{
    Query q(t.database(), t);
    q.setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
}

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

namespace {

void EstagioCompras(TFrm_DetalhesCabCompras& f, const QString& texto)
{
    f.LblStatus->setText(texto);
    f.LblStatus->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QVariant NumeroOuNuloCompras(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

QVariant TextoOuNuloCompras(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
}

// CMPPER and PRECOMEDIO of the row the purchase writes: the product, the colour and the store.
QPair<double, double> AcumuladoCompras(Transaction& t, const QString& produto, const QString& cor, const QString& loja)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select coalesce(CMPPER, 0), coalesce(PRECOMEDIO, 0) from MERLOJ "
                            "where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"));
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.setParam(QStringLiteral("COR"), cor);
    q.setParam(QStringLiteral("LOJA"), loja);
    q.open();
    if (q.eof())
        return {0, 0};
    return {q.field(0).asFloat(), q.field(1).asFloat()};
}

} // namespace

void AlteraOutrasTabelas(TFrm_DetalhesCabCompras& f, Transaction& t)
{
    const QString nota = f.Edt_nota->text().trimmed();
    const int fornecedor = f.Edt_Fornec->text().trimmed().toInt();
    const QString loja = f.Loja();
    const QDate entrada = f.Dtp_Entrada->date();
    const bool comPedido = !f.Edt_Pedido->text().trimmed().isEmpty();
    const bool rateio = ParametrosDaLojaAtual().rateioCompras;
    const QString usuario = sessao::UsuarioAtual().left(10);
    const QDateTime agora = QDateTime::currentDateTime();
    const QList<QPair<QString, int>> fixos = comPedido ? PrecoMedioFixoCompras() : QList<QPair<QString, int>>();
    TLancamentoEstoque estoque(t);
    const DocumentoEstoque documento{QString::fromLatin1(TipoDocCompra), loja, NumeroDocCompra(fornecedor, nota)};

    EstagioCompras(f, comPedido ? QStringLiteral("STATUS: Mudando status dos produtos no pedido.")
                                : QStringLiteral("STATUS: Atualizando movimentos dos produtos."));
    MemTable& itens = *f.ClientDataSetProdutos;
    DataSet::ControlsDisabled parado(itens);
    int sequencial = 0;
    for (itens.first(); !itens.eof(); itens.next()) {
        ++sequencial;
        auto texto = [&itens](const char* c) { return itens.fieldByName(QLatin1String(c)).asString().trimmed(); };
        auto numero = [&itens](const char* c) { return itens.fieldByName(QLatin1String(c)).asFloat(); };
        const QString produto = texto("CDMRC");
        const QString cor = itens.fieldByName(QStringLiteral("COR")).asString();
        const QString lojaItem = texto("CDLOJA").isEmpty() ? loja : texto("CDLOJA");
        const double quantidade = numero("QUANTFAT");
        const int pedido = texto("nPedido").toInt();
        const QDate validade = itens.fieldByName(QStringLiteral("Validade")).asDate();
        if (comPedido)
            EstagioCompras(f, QStringLiteral("STATUS: Atualizando movimento dos produtos."));

        // The served quantity of the item's order line.
        if (comPedido && pedido >= 1)
            AtendeItemPedidoFornecedor(t, pedido, lojaItem, produto, cor, quantidade, entrada);

        // The average reads the row before this entry counts in it.
        CustoItemCompra c;
        c.prunit = numero("PRUNIT");
        c.desconto = numero("DESCONTO");
        c.frete = numero("FRETE");
        c.ipi = numero("IPI");
        c.descontoRateio = numero("DESCONTORATEIO");
        c.freteUnit = numero("FRETEUNIT");
        c.quantidade = quantidade;
        const double custo = AtualizaCusto(c);
        const auto [comprado, medioAnterior] = AcumuladoCompras(t, produto, cor, lojaItem);
        double medio = CalculaPrecoMedio(medioAnterior, comprado, custo, quantidade);
        if (comPedido && fixos.contains(QPair<QString, int>(produto, pedido)))
            medio = c.prunit;

        // The stock entry, with the quantity purchased in the period and the order balance.
        LinhaEstoque l;
        l.produto = produto;
        l.cor = cor;
        l.loja = lojaItem;
        l.data = entrada;
        l.documento = nota;
        l.notaFiscal = nota;
        l.codigo = QStringLiteral("01");
        l.quantidade = quantidade;
        l.valor = c.prunit * quantidade;
        l.fornecedor = fornecedor;
        l.palet = texto("Palet");
        l.prat = texto("Prat");
        l.lote = texto("Lote");
        l.validade = validade;
        l.usuario = usuario;
        l.quando = agora;
        l.servePedido = comPedido && pedido >= 1;
        estoque.Lanca(documento, l);

        const double vIcmsSt = numero("vICMSST");
        const double prfrn = comPedido ? (std::round(vIcmsSt) > 0 && std::round(quantidade) > 0 ? vIcmsSt / quantidade : 0.0)
                                       : vIcmsSt;
        EstagioCompras(f, QStringLiteral("STATUS: Atualizando preço de custo do produto."));
        ExecutaSqlCompra(t,
                       QStringLiteral("update MERLOJ set PRECOMEDIO = :PRECOMEDIO, PRFRN = :PRFRN "
                                      "where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"),
                       {{QStringLiteral("PRECOMEDIO"), medio},
                        {QStringLiteral("PRFRN"), prfrn},
                        {QStringLiteral("CDMRC"), produto},
                        {QStringLiteral("COR"), cor},
                        {QStringLiteral("LOJA"), lojaItem}});

        // The product's data.
        const QString muda = texto("MUDA");
        if (!comPedido && texto("MUDAVENDA") == QLatin1String("S"))
            ExecutaSqlCompra(t, QStringLiteral("update MERCAD set PRVENDA1 = :PRVENDA, PERCVENDA = :MARGEM where CDMRC = :CDMRC"),
                           {{QStringLiteral("PRVENDA"), numero("PRVENDA")},
                            {QStringLiteral("MARGEM"), numero("MARGEM")},
                            {QStringLiteral("CDMRC"), produto}});
        if (texto("MUDAFORN") == QLatin1String("S"))
            ExecutaSqlCompra(t, QStringLiteral("update MERCAD set CDFRN = :CDFRN where CDMRC = :CDMRC"),
                           {{QStringLiteral("CDFRN"), fornecedor}, {QStringLiteral("CDMRC"), produto}});
        if (comPedido) {
            if (muda == QLatin1String("S"))
                ExecutaSqlCompra(t, QStringLiteral("update MERLOJ set PRUNIT = :PRUNIT where CDMRC = :CDMRC and COR = :COR"),
                               {{QStringLiteral("PRUNIT"), custo}, {QStringLiteral("CDMRC"), produto}, {QStringLiteral("COR"), cor}});
            if (!texto("NCM").isEmpty())
                ExecutaSqlCompra(t, QStringLiteral("update IMPOSTOMERC set NCM = :NCM where CDMRC = :CDMRC"),
                               {{QStringLiteral("NCM"), texto("NCM")}, {QStringLiteral("CDMRC"), produto}});
        } else if (muda != QLatin1String("N")) {
            ExecutaSqlCompra(t,
                           QStringLiteral("update MERCAD set DATACST = :DATACST, CUSTO = :CUSTO, IPICOMPRA = :IPICOMPRA "
                                          "where CDMRC = :CDMRC"),
                           {{QStringLiteral("DATACST"), entrada},
                            {QStringLiteral("CUSTO"), custo},
                            {QStringLiteral("IPICOMPRA"), numero("PERCIPI")},
                            {QStringLiteral("CDMRC"), produto}});
        } else {
            ExecutaSqlCompra(t, QStringLiteral("update MERCAD set DATACST = :DATACST where CDMRC = :CDMRC"),
                           {{QStringLiteral("DATACST"), entrada}, {QStringLiteral("CDMRC"), produto}});
        }
        if (muda == QLatin1String("S"))
            ExecutaSqlCompra(t, QStringLiteral("update IMPOSTOMERC set ICMS = :ICMS where CDMRC = :CDMRC"),
                           {{QStringLiteral("ICMS"), qRound(numero("PERCICMS"))}, {QStringLiteral("CDMRC"), produto}});

        // The trace of the order lines' statement, best effort.
        if (comPedido)
            GravaCopiaSql(QStringLiteral("compras.txt"),
                          QStringLiteral("select * from MERCPEDFORNEC m\njoin CABPEDFORN c on c.NPEDIDO = m.NPEDIDO\n"
                                         "left join MERCAD d on d.CDMRC = m.CDMRC\nleft join LOJA l on l.CDLOJA = m.CDLOJA\n"
                                         "where m.NPEDIDO in (%1, %2, %3)")
                              .arg(f.Edt_Pedido->text().trimmed().toInt())
                              .arg(f.edt_Pedido2->text().trimmed().toInt())
                              .arg(f.edt_Pedido3->text().trimmed().toInt()));

        // The item row.
        EstagioCompras(f, QStringLiteral("STATUS: Inserindo produto na tabela de compras."));
        ExecutaSqlCompra(
            t,
            QStringLiteral("insert into MERCCOMPRAS (ITEM, CDFRN, NDOCUM, CDMRC, COR, CDLOJA, NPEDIDO, QUANTFAT, PRUNIT, "
                           "DESCONTO, IPI, PERCIPI, PERCICMS, FRETE, DESCONTORATEIO, FRETEUNIT, PRVENDA, MARGEM, MUDA, "
                           "MUDAVENDA, MUDAFORN, CDMRCFRN, CFOP, PALET, PRAT, LOTE, VALIDADE) values (:ITEM, :CDFRN, "
                           ":NDOCUM, :CDMRC, :COR, :CDLOJA, :NPEDIDO, :QUANTFAT, :PRUNIT, :DESCONTO, :IPI, :PERCIPI, "
                           ":PERCICMS, :FRETE, :DESCONTORATEIO, :FRETEUNIT, :PRVENDA, :MARGEM, :MUDA, :MUDAVENDA, "
                           ":MUDAFORN, :CDMRCFRN, :CFOP, :PALET, :PRAT, :LOTE, :VALIDADE)"),
            {{QStringLiteral("ITEM"), comPedido ? itens.fieldByName(QStringLiteral("ITEM")).asInteger() : sequencial},
             {QStringLiteral("CDFRN"), fornecedor},
             {QStringLiteral("NDOCUM"), nota},
             {QStringLiteral("CDMRC"), produto},
             {QStringLiteral("COR"), cor},
             {QStringLiteral("CDLOJA"), comPedido ? lojaItem : loja},
             {QStringLiteral("NPEDIDO"), pedido >= 1 ? QVariant(pedido) : QVariant()},
             {QStringLiteral("QUANTFAT"), quantidade},
             {QStringLiteral("PRUNIT"), c.prunit},
             {QStringLiteral("DESCONTO"), c.desconto},
             {QStringLiteral("IPI"), c.ipi},
             {QStringLiteral("PERCIPI"), numero("PERCIPI")},
             {QStringLiteral("PERCICMS"), numero("PERCICMS")},
             {QStringLiteral("FRETE"), rateio ? c.frete : 0.0},
             {QStringLiteral("DESCONTORATEIO"), rateio ? c.descontoRateio : 0.0},
             {QStringLiteral("FRETEUNIT"), c.freteUnit},
             {QStringLiteral("PRVENDA"), numero("PRVENDA")},
             {QStringLiteral("MARGEM"), numero("MARGEM")},
             {QStringLiteral("MUDA"), muda},
             {QStringLiteral("MUDAVENDA"), texto("MUDAVENDA")},
             {QStringLiteral("MUDAFORN"), texto("MUDAFORN")},
             {QStringLiteral("CDMRCFRN"), comPedido ? TextoOuNuloCompras(texto("CDMRCFRN")) : QVariant()},
             {QStringLiteral("CFOP"), TextoOuNuloCompras(texto("CFOP"))},
             {QStringLiteral("PALET"), TextoOuNuloCompras(texto("Palet"))},
             {QStringLiteral("PRAT"), TextoOuNuloCompras(texto("Prat"))},
             {QStringLiteral("LOTE"), TextoOuNuloCompras(texto("Lote"))},
             {QStringLiteral("VALIDADE"), validade.isValid() ? QVariant(validade) : QVariant()}});

        // The storage data of the product.
        if (validade.isValid())
            ExecutaSqlCompra(t, QStringLiteral("update MERCAD set VALIDADE = :VALIDADE where CDMRC = :CDMRC"),
                           {{QStringLiteral("VALIDADE"), validade}, {QStringLiteral("CDMRC"), produto}});
        for (const char* campo : {"PALET", "PRAT"}) {
            const QString v = texto(campo[1] == 'A' ? "Palet" : "Prat");
            if (!v.isEmpty())
                ExecutaSqlCompra(t, QStringLiteral("update MERCAD set %1 = :VALOR where CDMRC = :CDMRC").arg(QLatin1String(campo)),
                               {{QStringLiteral("VALOR"), v}, {QStringLiteral("CDMRC"), produto}});
        }
    }
    if (comPedido && DmQuiroval) {
        for (Query* q : {DmQuiroval->Qr_CabPedForn, DmQuiroval->Qr_MercPedForn})
            if (q)
                q->close();
    }

    // The payables and the instalments.
    if (f.RgPagar->ItemIndex() != 0)
        return;
    EstagioCompras(f, QStringLiteral("STATUS: Analisando contas a pagar."));
    const ParametrosLoja parametros = ParametrosDaLojaAtual();
    const QString planoCompra = parametros.cdPlanCompra.trimmed();
    const QString planoFrete = parametros.cdPlanFrete.trimmed();
    AutorFinanceiro autor = AutorAtual();
    autor.loja = loja;
    autor.usuario = usuario;
    autor.momento = agora;
    MemTable& parcelas = *f.ClientDataSetParcelas;
    DataSet::ControlsDisabled paradas(parcelas);
    for (parcelas.first(); !parcelas.eof(); parcelas.next()) {
        auto campo = [&parcelas](const char* c) -> const Field& { return parcelas.fieldByName(QLatin1String(c)); };
        const int transportador = campo("CDFRNFRETE").isNull() ? 0 : campo("CDFRNFRETE").asInteger();
        TituloPagar titulo;
        titulo.fornecedor = transportador >= 1 ? transportador : fornecedor;
        titulo.plano = transportador >= 1 ? planoFrete : planoCompra;
        titulo.conta = campo("CODCONTA").isNull() ? 0 : campo("CODCONTA").asInteger();
        titulo.ntitulo = nota;
        titulo.dtitulo = f.Dtp_Emissao->date();
        titulo.parcela = campo("NPARCELA").asInteger();
        titulo.centroCusto = f.Edt_Centro->text().trimmed();
        titulo.vencimento = campo("DTVENCIM").asDate();
        titulo.meio = campo("CDMPG").asString().trimmed();
        titulo.valor = std::llround(campo("VALOR").asFloat() * 100);
        titulo.historico = campo("OBS").asString();
        titulo.nduplic = campo("CHEQUE").asString().trimmed();
        titulo.tipoCheque = campo("TIPOCHEQUE").isNull() ? -1 : campo("TIPOCHEQUE").asInteger();
        InsereTituloPagar(t, titulo, autor);

        EstagioCompras(f, QStringLiteral("STATUS: Inserindo vencimentos na tabela de compras."));
        ExecutaSqlCompra(t,
                       QStringLiteral("insert into PARCCOMPRAS (CDFRN, NDOCUM, PARCELA, CDLOJA, DTVENCIM, VALOR, OBS, CDMPG, "
                                      "CODCONTA, CHEQUE, TIPOCHEQUE) values (:CDFRN, :NDOCUM, :PARCELA, :CDLOJA, :DTVENCIM, "
                                      ":VALOR, :OBS, :CDMPG, :CODCONTA, :CHEQUE, :TIPOCHEQUE)"),
                       {{QStringLiteral("CDFRN"), fornecedor},
                        {QStringLiteral("NDOCUM"), nota},
                        {QStringLiteral("PARCELA"), titulo.parcela},
                        {QStringLiteral("CDLOJA"), loja},
                        {QStringLiteral("DTVENCIM"), titulo.vencimento},
                        {QStringLiteral("VALOR"), ValorMonetario(titulo.valor)},
                        {QStringLiteral("OBS"), TextoOuNuloCompras(titulo.historico)},
                        {QStringLiteral("CDMPG"), TextoOuNuloCompras(titulo.meio)},
                        {QStringLiteral("CODCONTA"), titulo.conta ? QVariant(titulo.conta) : QVariant()},
                        {QStringLiteral("CHEQUE"), TextoOuNuloCompras(titulo.nduplic)},
                        {QStringLiteral("TIPOCHEQUE"), titulo.tipoCheque >= 0 ? QVariant(titulo.tipoCheque) : QVariant()}});
    }
}

void GravaCabecalhoPedido(TFrm_DetalhesCabCompras& f, Transaction& t)
{
    for (QLineEdit* e : {f.Edt_Pedido, f.edt_Pedido2, f.edt_Pedido3}) {
        const QVariant pedido = NumeroOuNuloCompras(e->text());
        if (!pedido.isNull())
            AtualizaSituacaoPedidoFornecedor(t, pedido.toInt());
    }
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
            ExecutaSqlCompra(t, QStringLiteral("delete from %1 where CDFRN = :CDFRN and NDOCUM = :NDOCUM").arg(QLatin1String(tabela)),
                             chave);
    });
}
