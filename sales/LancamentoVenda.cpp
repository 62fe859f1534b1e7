#include "sales/LancamentoVenda.h"

#include "core/ClientesRepresentante.h"
#include "core/ErroAplicacao.h"
#include "core/RegistroLido.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "db/UpdateSql.h"
#include "finance/RegrasFinanceiras.h"
#include "sales/ExclusaoVenda.h"
#include "sales/LancamentoVendaAgencia.h"
#include "sales/RegrasVendas.h"
#include "stock/LancamentoEstoque.h"

#include <QSet>

#include <algorithm>

namespace {

const QString kCodigoMovimentoVenda = QStringLiteral("51");

// The credit limit again where the receivables are written: the client's row locked first (a
// second workstation's sale to the same client waits for this one's commit, or fails on the lock),
// then what the client owes read as committed.
void ConfereLimiteDaVenda(Transaction& t, const VendaLancada& v, const VendaSubstituida& substituida)
{
    if (v.cliente <= 0)
        return;
    TravaClientesDoLimite(t, {v.cliente});
    const QString limite = LimiteDeCreditoExcedido(t, v.cliente, v.data, v.totalNota, substituida);
    if (!limite.isEmpty())
        throw ErroDeEntrada(limite);
}

// An entry without the mark is the sale's only with the history the sale's posting writes.
const QString kHistoricoLancamentoVenda = RegraDocumento().historico;

// The sale's own receivables and account entries.
int RemoveFinanceiroProprioVenda(Transaction& t, const QString& loja, int numero)
{
    return ExcluiTitulosDaVenda(t, loja, numero, OrigemFinanceira::Venda, TituloSemMarcaVenda())
        + RemoveLancamentosDocumento(t, QString::number(numero), loja, OrigemFinanceira::Venda,
                                     kHistoricoLancamentoVenda);
}

bool FuturaVenda(const QString& cfop)
{
    return CfopSemMovimentoEstoque(cfop.trimmed());
}

QVariant TextoOuNuloVenda(const QString& texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

QVariant CorVenda(const QString& cor)
{
    return QVariant(cor);
}

QDateTime MomentoVenda(const VendaLancada& v)
{
    return v.momento.isValid() ? v.momento : QDateTime::currentDateTime();
}

QString LojaDoItemVenda(const VendaLancada& v, const ItemVendaLancado& i)
{
    return i.loja.trimmed().isEmpty() ? v.loja : i.loja.trimmed();
}

// The instalments in instalment-number order.
QList<ParcelaVendaLancada> ParcelasEmOrdemVenda(const VendaLancada& v)
{
    QList<ParcelaVendaLancada> p = v.parcelas;
    std::stable_sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.parcela < b.parcela; });
    return p;
}

void ServeItemDoPedidoVenda(Transaction& t, const ItemVendaLancado& i)
{
    // What is left of the order item read under its lock: a second workstation serving the same
    // item waits for this sale's commit, or fails on the lock, and then finds it served. A
    // cancelled item gave its reservation back: nothing is left of it.
    Query resto(t.database(), t);
    resto.setSql(QStringLiteral("select case when SITUACAO = 'C' then 0 else coalesce(QTPEDIDA, 0) - coalesce(QTATEND, 0) end "
                                "from MERCPEDVENDAS where NPEDIDO = :NPEDIDO and CDMRC = :CDMRC and COR is not distinct from :COR "
                                "with lock"));
    resto.setParam(QStringLiteral("NPEDIDO"), i.pedido);
    resto.setParam(QStringLiteral("CDMRC"), i.produto);
    resto.setParam(QStringLiteral("COR"), CorVenda(i.cor));
    bool atende = false;
    for (resto.open(); !resto.eof(); resto.next())
        atende = resto.field(0).asFloat() + 1e-9 >= i.quantidade;
    resto.close();
    if (!atende)
        throw ErroDeEntrada(kPedidoNaoEncontradoOuAtendido);
    // The new situation is decided from the value this statement writes.
    ExecutaSql(t,
                 QStringLiteral("update MERCPEDVENDAS set QTATEND = coalesce(QTATEND, 0) + :Q, "
                                "SITUACAO = case when QTPEDIDA = coalesce(QTATEND, 0) + :Q then 'A' else 'P' end "
                                "where NPEDIDO = :NPEDIDO and CDMRC = :CDMRC and COR is not distinct from :COR"),
                 {{QStringLiteral("Q"), i.quantidade},
                  {QStringLiteral("NPEDIDO"), i.pedido},
                  {QStringLiteral("CDMRC"), i.produto},
                  {QStringLiteral("COR"), CorVenda(i.cor)}});
}

void InsereItemVenda(Transaction& t, const VendaLancada& v, const ItemVendaLancado& i)
{
    const bool dePedidos = v.dePedidos;
    // Of a sale from orders: the store's unit value of the variant; otherwise the product's cost.
    const QString custo = dePedidos
        ? QStringLiteral("coalesce((select first 1 PRUNIT from MERLOJ where CDMRC = :CDMRC and COR = :COR and LOJA = :CDLOJA), 0)")
        : QStringLiteral("coalesce((select first 1 CUSTO from MERCAD where CDMRC = :CDMRC), 0)");
    ExecutaSql(t,
                 QStringLiteral("insert into MERCVENDAS (CDLOJA, ITEM, UNIDADE, NBOLETO, CDMRC, COR, LOTE, NPEDIDO, QUANTIDADE, "
                                "PRUNIT, PRCUSTO, DESCONTO, TIPOOPER, TBOLETO, COMISSAOPRODVENDA, CFOP, ICMS, FRETE, XPED, NITEMPED) "
                                "values (:CDLOJA, :ITEM, :UNIDADE, :NBOLETO, :CDMRC, :COR, :LOTE, :NPEDIDO, :QUANTIDADE, "
                                ":PRUNIT, ")
                     + custo
                     // An item without a rate of its own carries its representative's, which its commission is
                     // taken at.
                     + QStringLiteral(", :DESCONTO, :TIPOOPER, :TBOLETO, coalesce(nullif(cast(:COMISSAO as numeric(9,2)), 0),"
                                      " (select first 1 PERCCOMIS from COMIS where CDCOM = cast(:CDCOMREP as varchar(3))), 0),"
                                      " :CFOP, :ICMS, :FRETE, :XPED, :NITEMPED)"),
                 {{QStringLiteral("CDLOJA"), dePedidos ? LojaDoItemVenda(v, i) : v.loja},
                  {QStringLiteral("ITEM"), i.item},
                  {QStringLiteral("UNIDADE"), dePedidos ? TextoOuNuloVenda(i.unidade) : QVariant()},
                  {QStringLiteral("NBOLETO"), v.numero},
                  {QStringLiteral("CDMRC"), i.produto},
                  {QStringLiteral("COR"), CorVenda(i.cor)},
                  {QStringLiteral("LOTE"), TextoOuNuloVenda(i.lote)},
                  {QStringLiteral("NPEDIDO"), i.pedido > 0 ? QVariant(i.pedido) : QVariant()},
                  {QStringLiteral("QUANTIDADE"), i.quantidade},
                  {QStringLiteral("PRUNIT"), i.preco},
                  {QStringLiteral("DESCONTO"), i.desconto},
                  {QStringLiteral("TIPOOPER"), dePedidos ? i.tipoOper : QStringLiteral("V")},
                  {QStringLiteral("TBOLETO"), dePedidos ? i.tboleto : QStringLiteral("V")},
                  {QStringLiteral("COMISSAO"), i.comissao},
                  {QStringLiteral("CDCOMREP"), TextoOuNuloVenda(v.representante)},
                  {QStringLiteral("CFOP"), TextoOuNuloVenda(i.cfop)},
                  {QStringLiteral("ICMS"), i.icms},
                  {QStringLiteral("FRETE"), dePedidos ? i.frete : 0.0},
                  {QStringLiteral("XPED"), TextoOuNuloVenda(i.xped)},
                  {QStringLiteral("NITEMPED"), TextoOuNuloVenda(i.nitemped)}});
}

void MarcaProdutoVendido(Transaction& t, const VendaLancada& v, const ItemVendaLancado& i)
{
    ExecutaSql(t,
                 v.inativaProdutos
                     ? QStringLiteral("update MERCAD set DATULTVND = :DATA, STATUS = 'I' where CDMRC = :CDMRC")
                     : QStringLiteral("update MERCAD set DATULTVND = :DATA where CDMRC = :CDMRC"),
                 {{QStringLiteral("DATA"), v.data}, {QStringLiteral("CDMRC"), i.produto}});
}

void InsereParcelaVenda(Transaction& t, const VendaLancada& v, const ParcelaVendaLancada& p, const QString& plano)
{
    ExecutaSql(t,
                 QStringLiteral("insert into PARCVENDAS (TIPOCHEQUE, DUPLICATA, CDLOJA, NBOLETO, NPARCELA, DTVENC, DTITULO, "
                                "VALOR, HISTORICO, CDMPG, CODCONTA, NDOCUM, CDPLAN) values (:TIPOCHEQUE, :DUPLICATA, "
                                ":CDLOJA, :NBOLETO, :NPARCELA, :DTVENC, :DTITULO, :VALOR, :HISTORICO, :CDMPG, :CODCONTA, "
                                ":NDOCUM, :CDPLAN)"),
                 {{QStringLiteral("TIPOCHEQUE"), p.tipoCheque},
                  {QStringLiteral("DUPLICATA"), TextoOuNuloVenda(p.duplicata)},
                  {QStringLiteral("CDLOJA"), p.loja.trimmed().isEmpty() ? v.loja : p.loja.trimmed()},
                  {QStringLiteral("NBOLETO"), v.numero},
                  {QStringLiteral("NPARCELA"), p.parcela},
                  {QStringLiteral("DTVENC"), p.vencimento.isValid() ? QVariant(p.vencimento) : QVariant()},
                  {QStringLiteral("DTITULO"), v.data},
                  {QStringLiteral("VALOR"), ValorMonetario(p.valor)},
                  {QStringLiteral("HISTORICO"), TextoOuNuloVenda(p.historico)},
                  {QStringLiteral("CDMPG"), TextoOuNuloVenda(p.meio)},
                  {QStringLiteral("CODCONTA"), p.conta > 0 ? QVariant(p.conta) : QVariant()},
                  {QStringLiteral("NDOCUM"), TextoOuNuloVenda(p.documento)},
                  {QStringLiteral("CDPLAN"), TextoOuNuloVenda(plano)}});
}

// Each instalment: its receivable or account entry when the finance is made with the sale, and
// its PARCVENDAS row unless the CFOP carries no finance (`todasAsParcelas`: the rewrite writes
// every one).
void LancaParcelasVenda(Transaction& t, const VendaLancada& v, bool todasAsParcelas)
{
    const QString cfop = CfopDasParcelas(v.itens);
    const bool semFinanceiro = CfopSemFinanceiro(cfop);
    RegraDocumento regra;
    regra.semFinanceiro = semFinanceiro;
    regra.origem = OrigemFinanceira::Venda;
    const AutorFinanceiro autor{v.loja, v.usuario, MomentoVenda(v)};
    const QString ntitulo =
        QString::compare(v.numeroNfe.trimmed(), QStringLiteral("0")) > 0 ? v.numeroNfe.trimmed() : v.notaFiscal.trimmed();
    for (const ParcelaVendaLancada& p : ParcelasEmOrdemVenda(v)) {
        const MeioPagamento meio = LeMeioPagamento(t, p.meio);
        if (v.gerarFinanceiro) {
            ParcelaDocumento d;
            d.numero = v.numero;
            d.dataDocumento = v.data;
            d.parcela = p.parcela;
            d.vencimento = p.vencimento;
            d.valor = p.valor;
            d.meio = p.meio;
            d.conta = p.conta;
            d.documentoParcela = p.documento;
            d.tipoCheque = p.tipoCheque.isNull() ? -1 : p.tipoCheque.toInt();
            d.cliente = v.cliente;
            d.ntitulo = ntitulo;
            d.duplicata = v.duplicata;
            d.forma = v.talao;
            d.representante = v.representante;
            d.historicoTitulo = HistoricoDoTituloVenda(cfop, p.historico, v.frete);
            PostaParcelaDocumento(t, d, regra, autor);
        }
        if (todasAsParcelas || !semFinanceiro)
            InsereParcelaVenda(t, v, p, meio.plano);
    }
}

const QStringList kChaveCabVendas{QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO"), QStringLiteral("TBOLETO")};

QStringList NomesCabVendas(const ValoresCadastro& colunas)
{
    QStringList nomes;
    for (const auto& c : colunas)
        nomes << c.first;
    return nomes;
}

// A stored sale's header written over the row as read: the columns it writes compared under the
// row's lock before the update, and a row gone meanwhile refused.
void AtualizaCabVendas(Transaction& t, const VendaLancada& v, const ValoresCadastro& colunas)
{
    GravaLinhaCadastro(t, {QStringLiteral("CABVENDAS"), kChaveCabVendas, {v.loja, v.numero, QStringLiteral("V")}, false,
                           colunas, v.lido});
}

} // namespace

QString TituloSemMarcaVenda()
{
    return QStringLiteral("not ") + TituloSemMarcaDaVendaAgencia(QStringLiteral("r"));
}

bool CfopSemFinanceiro(const QString& cfop)
{
    static const QSet<QString> lista{
        QStringLiteral("5910"), QStringLiteral("5911"), QStringLiteral("5912"), QStringLiteral("5913"),
        QStringLiteral("5915"), QStringLiteral("5916"), QStringLiteral("5949"), QStringLiteral("6910"),
        QStringLiteral("6911"), QStringLiteral("6912"), QStringLiteral("6913"), QStringLiteral("6915"),
        QStringLiteral("6916"), QStringLiteral("6949")};
    return lista.contains(cfop.trimmed());
}

QString CfopDasParcelas(const QList<ItemVendaLancado>& itens)
{
    const ItemVendaLancado* ultimo = nullptr;
    for (const ItemVendaLancado& i : itens)
        if (!ultimo || i.item >= ultimo->item)
            ultimo = &i;
    return ultimo ? ultimo->cfop.trimmed() : QString();
}

QString HistoricoDoTituloVenda(const QString& cfop, const QString& historicoParcela, const QString& frete)
{
    if (CfopSemFinanceiro(cfop))
        return QStringLiteral("ENVIO DE ENTREGA FUTURA");
    if (FuturaVenda(cfop))
        return QStringLiteral("FATURA DE ENTREGA FUTURA");
    // A space between the instalment's history and the freight, which would otherwise run together.
    const QString base = historicoParcela.isEmpty()       ? QStringLiteral("VENDA DE PRODUTO ")
                         : historicoParcela.endsWith(' ') ? historicoParcela
                                                          : historicoParcela + QLatin1Char(' ');
    return (base + QStringLiteral("FRETE DE ") + frete).left(50);
}

DocumentoEstoque DocumentoVenda(const QString& loja, int numero)
{
    return {QString::fromLatin1(TipoDocEstoque::Venda), loja, QString::number(numero)};
}

QList<LinhaEstoque> LinhasDeEstoqueDaVenda(Transaction& t, const VendaLancada& v)
{
    QList<LinhaEstoque> linhas;
    Query composto(t.database(), t);
    composto.setSql(QStringLiteral("select CDMRC1, INDICE from MERCAD where CDMRC = :CDMRC"));
    for (const ItemVendaLancado& i : v.itens) {
        if (FuturaVenda(i.cfop) || (v.dePedidos && !v.movimentaEstoque))
            continue;
        LinhaEstoque l;
        l.produto = i.produto;
        l.quantidade = i.quantidade;
        if (v.dePedidos) {
            l.loja = LojaDoItemVenda(v, i);
            l.representante = v.representante;
            l.servePedido = true;
        } else {
            l.loja = LojaDoItemVenda(v, i);
            // A product sold by a factor moves its base product: the quantity times the factor.
            composto.close();
            composto.setParam(QStringLiteral("CDMRC"), i.produto);
            composto.open();
            if (!composto.eof()) {
                const double indice = composto.field(1).asFloat();
                const QString base = composto.field(0).asString().trimmed();
                if (indice > 0 && !base.isEmpty()) {
                    l.produto = base;
                    l.quantidade = i.quantidade * indice;
                }
            }
            composto.close();
        }
        l.cor = CorVenda(i.cor);
        l.data = v.data;
        l.documento = QString::number(v.numero);
        l.codigo = kCodigoMovimentoVenda;
        l.valor = i.quantidade * (i.preco - i.desconto);
        l.cliente = v.cliente > 0 ? QVariant(v.cliente) : QVariant();
        l.notaFiscal = v.notaFiscal;
        l.usuario = v.usuario;
        l.quando = MomentoVenda(v);
        l.inativaNaVenda = v.inativaProdutos;
        linhas.append(l);
    }
    return linhas;
}

namespace {

// The guards of a new sale, before anything is written.
void ConfereVendaNova(Transaction& t, const VendaLancada& v)
{
    // The client came in with its orders: a user tied to a representative sells only to that
    // representative's clients, however the order was typed.
    if (!ClienteVisivelAoUsuario(t.database(), t, v.usuario, v.cliente, false))
        throw ErroDeEntrada(QStringLiteral("Cliente %1 não encontrado.").arg(v.cliente));
    ConfereLimiteDaVenda(t, v, VendaSubstituida{});
}

// What a new sale does before its header row takes a number: the guards, and its orders' items
// served, each refused when another workstation served it meanwhile. The number is the
// generator's, which no rollback gives back: a sale these refuse uses up none.
void PreparaVendaNova(Transaction& t, const VendaLancada& v)
{
    ConfereVendaNova(t, v);
    if (v.dePedidos)
        for (const ItemVendaLancado& i : v.itens)
            if (i.pedido > 0 && !FuturaVenda(i.cfop))
                ServeItemDoPedidoVenda(t, i);
}

// What a new sale posts after its header row: items, stock, instalments and finance, the client's
// last purchase and the orders' situations.
void PostaVendaNova(Transaction& t, const VendaLancada& v)
{
    QList<int> pedidos;
    for (const ItemVendaLancado& i : v.itens) {
        if (i.pedido > 0 && !pedidos.contains(i.pedido))
            pedidos.append(i.pedido);
        InsereItemVenda(t, v, i);
        MarcaProdutoVendido(t, v, i);
    }
    TLancamentoEstoque(t).Lanca(DocumentoVenda(v.loja, v.numero), LinhasDeEstoqueDaVenda(t, v));

    if (!v.dePedidos && v.comNumeroPedido && !FuturaVenda(CfopDasParcelas(v.itens)))
        for (int pedido : pedidos)
            ExecutaSql(t,
                         QStringLiteral("update CABPEDVENDAS set SITUACAO = 'A' where NPEDIDO = :NPEDIDO and not exists "
                                        "(select 1 from MERCPEDVENDAS where NPEDIDO = :NPEDIDO and SITUACAO = 'P')"),
                         {{QStringLiteral("NPEDIDO"), pedido}});

    LancaParcelasVenda(t, v, false);
    if (v.cliente > 0)
        ExecutaSql(t, QStringLiteral("update CLIENTES set ULTCMP = :DATA where CDCLIE = :CDCLIE"),
                     {{QStringLiteral("DATA"), v.data}, {QStringLiteral("CDCLIE"), v.cliente}});
    // The orders' situations go with the sale, in the same commit.
    if (v.dePedidos)
        SituacaoDosPedidosVenda(t, pedidos);
}

} // namespace

void LancaVenda(Transaction& t, const VendaLancada& v)
{
    EmSavepoint(t, QStringLiteral("LANCAVENDA"), [&] {
        PreparaVendaNova(t, v);
        PostaVendaNova(t, v);
    });
}

void ReescreveFinanceiroVenda(Transaction& t, const VendaLancada& v)
{
    EmSavepoint(t, QStringLiteral("REESCREVEVENDA"), [&] {
        // The guard again, under the sale's lock: an instalment received at another workstation
        // since the sale was opened stops the change.
        TravaVendaGravada(t, v.loja, v.numero);
        // A change is judged without the receivables it replaces.
        ConfereLimiteDaVenda(t, v, VendaSubstituida{v.loja, v.numero, OrigemFinanceira::Venda, TituloSemMarcaVenda()});
        if (v.gerarFinanceiro) {
            if (v.etapa)
                v.etapa(QStringLiteral("STATUS: Verificando contas a Receber."));
            RemoveFinanceiroProprioVenda(t, v.loja, v.numero);
        }
        ExecutaSql(t, QStringLiteral("delete from PARCVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"),
                     {{QStringLiteral("CDLOJA"), v.loja}, {QStringLiteral("NBOLETO"), v.numero}});
        LancaParcelasVenda(t, v, true);
    });
}

int RemoveFinanceiroVenda(Transaction& t, const QString& loja, int numero)
{
    return EmSavepoint(t, QStringLiteral("REMOVEFINVENDA"), [&] {
        const int removidos = RemoveFinanceiroProprioVenda(t, loja, numero);
        ExecutaSql(t, QStringLiteral("delete from PARCVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"),
                     {{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), numero}});
        return removidos;
    });
}

int ParcelasRecebidasVenda(Transaction& t, const QString& loja, int numero, bool trava)
{
    return TitulosRecebidosDaVenda(t, loja, numero, OrigemFinanceira::Venda, TituloSemMarcaVenda(), trava);
}

void SituacaoDosPedidosVenda(Transaction& t, const QList<int>& pedidos)
{
    for (int pedido : pedidos)
        if (pedido > 0)
            ExecutaSql(t,
                         QStringLiteral("update CABPEDVENDAS set SITUACAO = case when exists (select 1 from MERCPEDVENDAS "
                                        "where NPEDIDO = :NPEDIDO and coalesce(QTATEND, 0) <> coalesce(QTPEDIDA, 0)) "
                                        "then 'P' else 'A' end where NPEDIDO = :NPEDIDO"),
                         {{QStringLiteral("NPEDIDO"), pedido}});
}

int GravaVenda(Transaction& t, const VendaLancada& venda)
{
    return EmSavepoint(t, QStringLiteral("GRAVAVENDA"), [&] {
        VendaLancada v = venda;
        const QDateTime agora = MomentoVenda(v);
        v.momento = agora;
        ValoresCadastro colunas = v.cabecalho;
        if (v.numero <= 0) {
            // The guards and the orders first, then the row: its number is the insert's own.
            PreparaVendaNova(t, v);
            colunas << ValoresCadastro{{QStringLiteral("CDLOJA"), v.loja},
                                       {QStringLiteral("TBOLETO"), QStringLiteral("V")},
                                       {QStringLiteral("CDCLIE"), v.cliente > 0 ? QVariant(v.cliente) : QVariant()},
                                       {QStringLiteral("USUARIOCAD"), v.usuario},
                                       {QStringLiteral("DATACAD"), agora},
                                       {QStringLiteral("NFE"), 0},
                                       {QStringLiteral("NBOLETOPDV"), 0}};
            Query q(t.database(), t);
            q.setSql(insertStatement(QStringLiteral("CABVENDAS"), NomesCabVendas(colunas), QStringLiteral("NBOLETO")));
            for (const auto& [coluna, valor] : colunas)
                q.setParam(coluna, valor);
            q.execSql();
            v.numero = q.field(0).asInteger();
            q.close();
            if (v.etapa)
                v.etapa(QStringLiteral("STATUS: Analisando movimentação nos arquivos."));
            PostaVendaNova(t, v);
            return v.numero;
        }
        // A stored sale: its header as shown, under the row's lock, before anything is written.
        if (v.etapa)
            v.etapa(QStringLiteral("STATUS: O sistema está verificando se houve alterações. Este processo pode demorar alguns segundos."));
        colunas << ValoresCadastro{{QStringLiteral("USUARIOALT"), v.usuario}, {QStringLiteral("DATAALT"), agora}};
        AtualizaCabVendas(t, v, colunas);
        ReescreveFinanceiroVenda(t, v);
        if (v.etapa)
            v.etapa(QStringLiteral("STATUS: Analisando movimentação nos arquivos."));
        return v.numero;
    });
}

QStringList ColunasDaVendaQuitada()
{
    return {QStringLiteral("NF"), QStringLiteral("CDCOM"), QStringLiteral("CDINST"), QStringLiteral("SITNFE"),
            QStringLiteral("PERCCOMIS")};
}

void GravaVendaQuitada(Transaction& t, const VendaLancada& v)
{
    EmSavepoint(t, QStringLiteral("GRAVAVENDAQUITADA"), [&] {
        const QStringList permitidas = ColunasDaVendaQuitada();
        ValoresCadastro colunas;
        for (const auto& c : v.cabecalho)
            if (permitidas.contains(c.first))
                colunas << c;
        AtualizaCabVendas(t, v, colunas);
    });
}
