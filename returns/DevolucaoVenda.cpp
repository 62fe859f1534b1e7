#include "returns/DevolucaoVenda.h"

#include "core/NotasEmitidas.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoCadastro.h"
#include "core/RegistroLido.h"
#include "core/ItensDoDocumento.h"
#include "core/ValorDaLinha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "db/BrLocale.h"
#include "sales/LancamentoVenda.h"
#include "stock/LancamentoEstoque.h"

#include <QDateTime>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

DocumentoEstoque DocumentoDevolucaoVenda(const QString& loja, int numero)
{
    return {QString::fromLatin1(TipoDocEstoque::DevolucaoVenda), loja, QString::number(numero)};
}

// The identity a returned item posts under: product and colour, case ignored.
QString IdentidadeDevolucaoVenda(const QString& produto, const QString& cor)
{
    return produto.trimmed().toUpper() + QLatin1Char('\x1f') + cor.trimmed().toUpper();
}

// What the rule reads of the header the editor gives.
QString TextoDevolucaoVenda(const CabecalhoDevolucaoVenda& c, const char* coluna)
{
    return dbvalue::toString(c.valor(QLatin1String(coluna))).trimmed();
}

int ClienteDevolucaoVenda(const CabecalhoDevolucaoVenda& c)
{
    const QVariant v = c.valor(QStringLiteral("CDCLIE"));
    return v.isNull() ? 0 : static_cast<int>(dbvalue::toInt64(v));
}

bool DescontaTitulosDevolucaoVenda(const CabecalhoDevolucaoVenda& c)
{
    return TextoDevolucaoVenda(c, "TIPOCRED") == QLatin1String("D");
}

LinhaEstoque LinhaDevolucaoVenda(const CabecalhoDevolucaoVenda& c, int numero, const ItemDevolucaoVenda& i)
{
    LinhaEstoque l;
    l.produto = i.produto;
    l.cor = QVariant(i.cor.isNull() ? QStringLiteral("") : i.cor);
    l.loja = c.loja;
    l.data = dbvalue::toDate(c.valor(QStringLiteral("DTDEVOL")));
    l.documento = QString::number(numero);
    l.codigo = QStringLiteral("03");
    l.quantidade = i.quantidade;
    l.valor = ValorMonetario(std::llround(i.quantidade * static_cast<double>(i.preco)));
    l.cliente = ClienteDevolucaoVenda(c);
    l.notaFiscal = TextoDevolucaoVenda(c, c.variasNotas ? "NF" : "NF1");
    l.usuario = c.usuario;
    return l;
}

// The receivable locked until the commit and read under the lock: false when it no longer exists.
// A received one is refused (ErroDeEntrada, kParcelaLiquidadaDevVenda): the receipt was made for
// what it owed with the discount, so its discount stays. A receipt at another workstation while a
// question waited is seen here; one under way fails on the lock.
bool TravaTituloDevolucaoVenda(Transaction& t, qint64 sequencia)
{
    return TravaTituloDoDesconto(t, kTipoReceber, sequencia, kParcelaLiquidadaDevVenda);
}

// Every receivable the stored return discounts, before anything of it is written.
void TravaTitulosDevolucaoVenda(Transaction& t, const QString& loja, int numero)
{
    for (const DescontoDevolucaoVenda& d : DescontosDaDevolucaoVenda(t, loja, numero))
        TravaTituloDevolucaoVenda(t, d.sequencia);
}

// A discount given back: only to a receivable that still exists, never to a received one.
void DevolveDescontoDevolucaoVenda(Transaction& t, qint64 sequencia, Centavos valor)
{
    if (TravaTituloDevolucaoVenda(t, sequencia) && valor != 0)
        AumentaDescontoTitulo(t, sequencia, -valor);
}

void ExecutaDevolucaoVenda(Transaction& t, const QString& sql, const QString& loja, int numero)
{
    Query q(t.database(), t);
    q.setSql(sql);
    q.setParam(QStringLiteral("NBOLETO"), numero);
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.execSql();
}

void GravaItensDevolucaoVenda(Transaction& t, const CabecalhoDevolucaoVenda& c, int numero,
                              const QList<ItemDevolucaoVenda>& itens)
{
    const QList<ItemDevolucaoVenda> gravados = ItensDaDevolucaoVenda(t, c.loja, numero);
    // Both sides grouped by the identity their stock posts under.
    std::map<QString, QList<ItemDevolucaoVenda>> antes, depois;
    for (const ItemDevolucaoVenda& i : gravados)
        antes[IdentidadeDevolucaoVenda(i.produto, i.cor)] << i;
    for (const ItemDevolucaoVenda& i : itens)
        depois[IdentidadeDevolucaoVenda(i.produto, i.cor)] << i;

    Query custo(t.database(), t);
    custo.setSql(QStringLiteral("select coalesce(CUSTO, 0) from MERCAD where CDMRC = :CDMRC"));
    Query ins(t.database(), t);
    ins.setSql(QStringLiteral(
        "insert into DEVMERCVENDAS (NBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA, ICMS, CFOP, PRCUSTO, NBOLETOVENDA) "
        "values (:NBOLETO, :ITEM, :CDMRC, :COR, :QUANTIDADE, :PRUNIT, :CDLOJA, :ICMS, :CFOP, :PRCUSTO, :NBOLETOVENDA)"));
    Query up(t.database(), t);
    up.setSql(QStringLiteral(
        "update DEVMERCVENDAS set QUANTIDADE = :QUANTIDADE, PRUNIT = :PRUNIT, CFOP = :CFOP, ICMS = :ICMS, "
        "NBOLETOVENDA = :VENDA where NBOLETO = :NBOLETO and ITEM = :ITEM and CDMRC = :CDMRC and COR = :COR "
        "and coalesce(NBOLETOVENDA, 0) = :NBOLETOVENDA"));
    Query del(t.database(), t);
    del.setSql(QStringLiteral(
        "delete from DEVMERCVENDAS where NBOLETO = :NBOLETO and ITEM = :ITEM and CDMRC = :CDMRC and COR = :COR "
        "and coalesce(NBOLETOVENDA, 0) = :NBOLETOVENDA"));

    TLancamentoEstoque estoque(t);
    const DocumentoEstoque doc = DocumentoDevolucaoVenda(c.loja, numero);
    QList<LinhaEstoque> lancar;
    std::map<QString, bool> vistas;
    auto identidades = [&](const std::map<QString, QList<ItemDevolucaoVenda>>& lado) {
        for (const auto& [chave, lista] : lado)
            vistas[chave] = true;
    };
    identidades(antes);
    identidades(depois);
    bool notaConferida = false;
    for (const auto& [chave, presente] : vistas) {
        (void)presente;
        const QList<ItemDevolucaoVenda> velhos = antes.count(chave) ? antes[chave] : QList<ItemDevolucaoVenda>{};
        const QList<ItemDevolucaoVenda> novos = depois.count(chave) ? depois[chave] : QList<ItemDevolucaoVenda>{};
        // The stored rows of the identity, each matched once by its sale and item number (a row
        // stored before it named its sale, by its item number).
        QList<ItemDevolucaoVenda> restantes = velhos;
        bool mudou = velhos.size() != novos.size();
        for (const ItemDevolucaoVenda& n : novos) {
            int achado = -1;
            for (int k = 0; k < restantes.size() && achado < 0; ++k)
                if (restantes[k].item == n.item && restantes[k].venda == n.venda)
                    achado = k;
            for (int k = 0; k < restantes.size() && achado < 0; ++k)
                if (restantes[k].item == n.item && restantes[k].venda == 0)
                    achado = k;
            if (achado >= 0) {
                const ItemDevolucaoVenda v = restantes.takeAt(achado);
                if (v.quantidade != n.quantidade || v.preco != n.preco)
                    mudou = true;
                up.setParam(QStringLiteral("QUANTIDADE"), n.quantidade);
                up.setParam(QStringLiteral("PRUNIT"), ValorMonetario(n.preco));
                up.setParam(QStringLiteral("CFOP"), n.cfop.trimmed());
                up.setParam(QStringLiteral("ICMS"), IcmsDoItemDevolucao(n.icms));
                up.setParam(QStringLiteral("VENDA"), n.venda);
                up.setParam(QStringLiteral("NBOLETOVENDA"), v.venda);
                up.setParam(QStringLiteral("NBOLETO"), numero);
                up.setParam(QStringLiteral("ITEM"), v.item);
                up.setParam(QStringLiteral("CDMRC"), v.produto);
                up.setParam(QStringLiteral("COR"), v.cor);
                up.execSql();
                continue;
            }
            mudou = true;
            QVariant precoCusto;
            if (!c.variasNotas) {
                custo.close();
                custo.setParam(QStringLiteral("CDMRC"), n.produto);
                custo.open();
                precoCusto = custo.eof() ? QVariant(ValorMonetario(0)) : ValorMonetario(CentavosDe(custo.field(0).value()));
                custo.close();
            }
            ins.setParam(QStringLiteral("NBOLETO"), numero);
            ins.setParam(QStringLiteral("ITEM"), n.item);
            ins.setParam(QStringLiteral("CDMRC"), n.produto);
            ins.setParam(QStringLiteral("COR"), n.cor.isNull() ? QStringLiteral("") : n.cor);
            ins.setParam(QStringLiteral("QUANTIDADE"), n.quantidade);
            ins.setParam(QStringLiteral("PRUNIT"), ValorMonetario(n.preco));
            ins.setParam(QStringLiteral("CDLOJA"), c.loja);
            ins.setParam(QStringLiteral("ICMS"), IcmsDoItemDevolucao(n.icms));
            ins.setParam(QStringLiteral("CFOP"), n.cfop.trimmed());
            ins.setParam(QStringLiteral("PRCUSTO"), precoCusto);
            // The sale the item comes from: the return's NF-e references that sale's note.
            ins.setParam(QStringLiteral("NBOLETOVENDA"), std::max(n.venda, 0));
            ins.execSql();
        }
        // A row removed from a return whose note is in force changes what the authority holds.
        if (!restantes.isEmpty() && !notaConferida) {
            RecusaExclusaoDaNotaEmVigor(t, {NotaEmitida::DevolucaoVenda, c.loja, numero});
            notaConferida = true;
        }
        for (const ItemDevolucaoVenda& v : restantes) {
            del.setParam(QStringLiteral("NBOLETO"), numero);
            del.setParam(QStringLiteral("ITEM"), v.item);
            del.setParam(QStringLiteral("CDMRC"), v.produto);
            del.setParam(QStringLiteral("COR"), v.cor);
            del.setParam(QStringLiteral("NBOLETOVENDA"), v.venda);
            del.execSql();
        }
        if (!mudou)
            continue;
        // The identity's posting is taken back as stored and made again as it is now, so that
        // SDATEST, DEVPER and the ledger row all follow the new quantity.
        if (!velhos.isEmpty())
            estoque.Estorna(doc, {LinhaDevolucaoVenda(c, numero, velhos.first())});
        for (const ItemDevolucaoVenda& n : novos)
            lancar << LinhaDevolucaoVenda(c, numero, n);
    }
    if (!lancar.isEmpty())
        estoque.Lanca(doc, lancar);
}

// The client and the sale of the return as stored (an alteration) or as given (a new one).
std::pair<int, QString> ClienteEVendaDevolucaoVenda(Transaction& t, const CabecalhoDevolucaoVenda& c)
{
    if (c.numero == 0)
        return {ClienteDevolucaoVenda(c), c.variasNotas ? QString() : TextoDevolucaoVenda(c, "NF")};
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select CDCLIE, NF from CABDEVVENDAS where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA"));
    q.setParam(QStringLiteral("NBOLETO"), c.numero);
    q.setParam(QStringLiteral("CDLOJA"), c.loja);
    q.open();
    if (q.eof())
        return {ClienteDevolucaoVenda(c), QString()};
    return {q.field(0).asInteger(), c.variasNotas ? QString() : q.field(1).asString().trimmed()};
}

// A receivable the return did not discount before, locked until the commit and read under the
// lock: one the windows may offer (its client's at the store, and of the returned sale for a return
// of one note), not received. A receipt or a change made elsewhere since the windows showed it is
// seen here; one under way fails on the lock.
// A receivable the return discounts is gone: a change of its sale at another workstation replaced
// its titles (or a deletion took it) since the clerk chose it.
[[noreturn]] void TituloSumidoDevolucaoVenda(const CabecalhoDevolucaoVenda& c, const std::pair<int, QString>& dono,
                                             const DescontoDevolucaoVenda& d)
{
    const QString titulo = QStringLiteral("o título %1 (parcela %2) que esta devolução desconta não existe mais")
                               .arg(d.sequencia)
                               .arg(d.parcela);
    const QString nada = QStringLiteral(".\rNada foi gravado: escolha de novo os títulos a descontar.");
    if (c.variasNotas || dono.second.trimmed().isEmpty())
        throw ErroDeEntrada(QStringLiteral("Um título foi alterado em outra estação: ") + titulo + nada);
    throw ErroDeEntrada(QStringLiteral("A venda %1 foi alterada em outra estação: ").arg(dono.second.trimmed()) + titulo + nada);
}

void ConfereTituloNovoDevolucaoVenda(Transaction& t, const CabecalhoDevolucaoVenda& c, const std::pair<int, QString>& dono,
                                     const DescontoDevolucaoVenda& d)
{
    if (!TravaTituloDevolucaoVenda(t, d.sequencia))
        TituloSumidoDevolucaoVenda(c, dono, d);
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select 1 from CONTASARECEBER where CONTASARECEBER.SEQUENCIA = :SEQUENCIA and ")
             + CondicaoTitulosDevolucaoVenda(c.variasNotas));
    const QVariantMap p = ParametrosTitulosDevolucaoVenda(c.variasNotas, dono.first, c.loja, dono.second.toInt());
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.setParam(QStringLiteral("SEQUENCIA"), d.sequencia);
    q.open();
    const QString titulo = QStringLiteral("O título %1 (parcela %2)").arg(d.sequencia).arg(d.parcela);
    if (q.eof())
        throw ErroDeEntrada(c.variasNotas
                                ? QStringLiteral("%1 não é do cliente %2 nesta loja e não pode ser descontado por esta devolução.")
                                      .arg(titulo)
                                      .arg(dono.first)
                                : QStringLiteral("%1 não é da venda %2 desta devolução e não pode ser descontado por ela.")
                                      .arg(titulo, dono.second));
}

void GravaDescontosDevolucaoVenda(Transaction& t, const CabecalhoDevolucaoVenda& c, const std::pair<int, QString>& dono,
                                  int numero, const QList<DescontoDevolucaoVenda>& descontos)
{
    QList<DescontoDevolucaoVenda> restantes = DescontosDaDevolucaoVenda(t, c.loja, numero);
    const QList<DescontoDevolucaoVenda> novos = DescontaTitulosDevolucaoVenda(c) ? descontos : QList<DescontoDevolucaoVenda>{};
    // Every receivable new to the return is checked before any discount is written.
    for (const DescontoDevolucaoVenda& d : novos)
        if (std::none_of(restantes.cbegin(), restantes.cend(),
                         [&](const DescontoDevolucaoVenda& r) { return r.sequencia == d.sequencia; }))
            ConfereTituloNovoDevolucaoVenda(t, c, dono, d);
    Query ins(t.database(), t);
    ins.setSql(QStringLiteral(
        "insert into DEVTITULOSVENDAS (SEQCONTASRECEBER, NBOLETO, CDLOJA, NPARCELA, OBS, VALORADESCONTAR, CDMPG, DTVENC) "
        "values (:SEQ, :NBOLETO, :CDLOJA, :NPARCELA, :OBS, :VALOR, :CDMPG, :DTVENC)"));
    Query up(t.database(), t);
    up.setSql(QStringLiteral(
        "update DEVTITULOSVENDAS set NPARCELA = :NPARCELA, OBS = :OBS, VALORADESCONTAR = :VALOR, CDMPG = :CDMPG, "
        "DTVENC = :DTVENC where NBOLETO = :NBOLETO and SEQCONTASRECEBER = :SEQ"));
    Query del(t.database(), t);
    del.setSql(QStringLiteral("delete from DEVTITULOSVENDAS where NBOLETO = :NBOLETO and SEQCONTASRECEBER = :SEQ"));
    for (const DescontoDevolucaoVenda& d : novos) {
        int achado = -1;
        for (int k = 0; k < restantes.size() && achado < 0; ++k)
            if (restantes[k].sequencia == d.sequencia)
                achado = k;
        Query& q = achado >= 0 ? up : ins;
        q.setParam(QStringLiteral("SEQ"), d.sequencia);
        q.setParam(QStringLiteral("NBOLETO"), numero);
        if (achado < 0)
            q.setParam(QStringLiteral("CDLOJA"), c.loja);
        q.setParam(QStringLiteral("NPARCELA"), d.parcela);
        q.setParam(QStringLiteral("OBS"), d.obs.left(50));
        q.setParam(QStringLiteral("VALOR"), ValorMonetario(d.valor));
        q.setParam(QStringLiteral("CDMPG"), ValorTextoOuNulo(d.meio.trimmed()));
        q.setParam(QStringLiteral("DTVENC"), ValorDataOuNulo(d.vencimento));
        q.execSql();
        const Centavos anterior = achado >= 0 ? restantes.takeAt(achado).valor : 0;
        if (d.valor != anterior && achado >= 0 && !TravaTituloDevolucaoVenda(t, d.sequencia))
            TituloSumidoDevolucaoVenda(c, dono, d);
        if (d.valor != anterior)
            MudaDescontoDaDevolucao(t, kTipoReceber, d.sequencia, anterior, d.valor, kParcelaLiquidadaDevVenda,
                                    kDescontoAcimaDoSaldoDevVenda);
    }
    for (const DescontoDevolucaoVenda& v : restantes) {
        DevolveDescontoDevolucaoVenda(t, v.sequencia, v.valor);
        del.setParam(QStringLiteral("NBOLETO"), numero);
        del.setParam(QStringLiteral("SEQ"), v.sequencia);
        del.execSql();
    }
}

double SomaDevolucaoVenda(Transaction& t, const QString& sql, const QVariantMap& parametros)
{
    Query q(t.database(), t);
    q.setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        if (sql.contains(QLatin1Char(':') + it.key()))
            q.setParam(it.key(), it.value());
    q.open();
    return q.eof() ? 0 : q.field(0).asFloat();
}

QString NomeItemDevolucaoVenda(const QString& produto, const QString& cor)
{
    return cor.isEmpty() ? produto : QStringLiteral("%1 (embalagem %2)").arg(produto, cor);
}

// False when the return names a sale (its number) that is no longer in the table: one deleted at
// another workstation while the clerk's question waited.
bool VendaExisteDevolucaoVenda(Transaction& t, const QString& loja, const QString& venda)
{
    bool numerica = false;
    const int boleto = venda.trimmed().toInt(&numerica);
    if (!numerica)
        return true;
    return SomaDevolucaoVenda(t, QStringLiteral("select count(*) from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                                                "and TBOLETO = 'V'"),
                              {{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), boleto}}) > 0;
}

// Nothing is returned twice: every product and colour whose quantity grows is held against what
// is left of it, with the client's row locked so that another workstation returning the same
// goods waits for this save to end, and sees it, before it checks.
void ConfereQuantidadesDevolucaoVenda(Transaction& t, const CabecalhoDevolucaoVenda& c, const std::pair<int, QString>& dono,
                                      const QList<ItemDevolucaoVenda>& itens)
{
    const auto& [cliente, venda] = dono;
    Query trava(t.database(), t);
    trava.setSql(QStringLiteral("select CDCLIE from CLIENTES where CDCLIE = :CDCLIE with lock"));
    trava.setParam(QStringLiteral("CDCLIE"), cliente);
    trava.open();
    trava.close();
    std::map<QString, std::pair<ItemDevolucaoVenda, double>> pedidos;
    for (const ItemDevolucaoVenda& i : itens) {
        auto& [primeiro, soma] = pedidos[IdentidadeDevolucaoVenda(i.produto, i.cor)];
        if (primeiro.produto.isEmpty())
            primeiro = i;
        soma += i.quantidade;
    }
    std::map<QString, double> gravados;
    if (c.numero != 0)
        for (const ItemDevolucaoVenda& i : ItensDaDevolucaoVenda(t, c.loja, c.numero))
            gravados[IdentidadeDevolucaoVenda(i.produto, i.cor)] += i.quantidade;
    for (const auto& [chave, pedido] : pedidos) {
        const auto& [i, quantidade] = pedido;
        if (quantidade <= gravados[chave] + 1e-9)
            continue;
        const QString produto = i.produto.trimmed(), cor = i.cor.trimmed();
        const RestoDevolucaoVenda r = QuantidadeADevolver(t, c.loja, venda, cliente, produto, cor, c.numero);
        // A refusal because the sale is gone says so: it was deleted at another workstation.
        if ((r.comprado <= 0 || quantidade > r.resto + 1e-9) && !VendaExisteDevolucaoVenda(t, c.loja, venda))
            throw ErroDeEntrada(QStringLiteral("A venda %1 foi excluída em outra estação: nada desta devolução foi gravado.")
                                    .arg(venda.trimmed()));
        if (r.comprado <= 0)
            throw ErroDeEntrada(QStringLiteral("O produto %1 não foi comprado pelo cliente %2.")
                                    .arg(NomeItemDevolucaoVenda(produto, cor))
                                    .arg(cliente));
        if (quantidade > r.resto + 1e-9)
            throw ErroDeEntrada(QStringLiteral("A quantidade devolvida do produto %1 é maior do que a que resta a devolver: %2.")
                                    .arg(NomeItemDevolucaoVenda(produto, cor), br::number(std::max(0.0, r.resto), 2)));
    }
    if (!c.variasNotas)
        return;
    // A return of several notes takes each row from its own sale: no more than that sale holds less
    // what the returns took of it.
    std::map<std::pair<QString, int>, std::pair<ItemDevolucaoVenda, double>> porVenda;
    for (const ItemDevolucaoVenda& i : itens)
        if (i.venda > 0) {
            auto& [primeiro, soma] = porVenda[{IdentidadeDevolucaoVenda(i.produto, i.cor), i.venda}];
            if (primeiro.produto.isEmpty())
                primeiro = i;
            soma += i.quantidade;
        }
    std::map<std::pair<QString, int>, double> gravadosPorVenda;
    if (c.numero != 0)
        for (const ItemDevolucaoVenda& i : ItensDaDevolucaoVenda(t, c.loja, c.numero))
            gravadosPorVenda[{IdentidadeDevolucaoVenda(i.produto, i.cor), i.venda}] += i.quantidade;
    for (const auto& [chave, pedido] : porVenda) {
        const auto& [i, quantidade] = pedido;
        if (quantidade <= gravadosPorVenda[chave] + 1e-9)
            continue;
        const QString produto = i.produto.trimmed(), cor = i.cor.trimmed();
        const RestoDevolucaoVenda r = QuantidadeADevolver(t, c.loja, QString::number(i.venda), cliente, produto, cor, c.numero);
        if (quantidade > r.resto + 1e-9)
            throw ErroDeEntrada(QStringLiteral("A quantidade devolvida do produto %1 da venda %2 é maior do que a que resta a "
                                               "devolver dela: %3.")
                                    .arg(NomeItemDevolucaoVenda(produto, cor))
                                    .arg(i.venda)
                                    .arg(br::number(std::max(0.0, r.resto), 2)));
    }
}

// The sale of a return of one note, for its rows: its N.F. when that is a sale of the client at the
// store; 0 otherwise (a return of several notes altered in the one-note editor keeps its own note).
int VendaDaDevolucaoDeUmaNota(Transaction& t, const QString& loja, const std::pair<int, QString>& dono)
{
    bool numerica = false;
    const int venda = dono.second.trimmed().toInt(&numerica);
    if (!numerica || venda <= 0)
        return 0;
    const double achadas = SomaDevolucaoVenda(
        t, QStringLiteral("select count(*) from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO and TBOLETO = 'V' "
                          "and CDCLIE = :CDCLIE"),
        {{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), venda}, {QStringLiteral("CDCLIE"), dono.first}});
    return achadas > 0 ? venda : 0;
}

int ProximoNumeroDevolucaoVenda(Transaction& t)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select gen_id(GEN_DEVVENDA, 1) from RDB$DATABASE"));
    q.open();
    return static_cast<int>(q.field(0).asInt64());
}

} // namespace

Centavos TotalDevolucaoVenda(const QList<ItemDevolucaoVenda>& itens)
{
    Decimal soma(0, 2);
    for (const ItemDevolucaoVenda& i : itens)
        SomaDaLinha(soma, ValorDaLinha(Decimal(i.preco, 2), Decimal(0, 2), Decimal::fromDouble(i.quantidade, 6).value_or(Decimal(0, 6))));
    return soma.units();
}

QString CondicaoTitulosDevolucaoVenda(bool variasNotas)
{
    const QString doCliente = QStringLiteral("CONTASARECEBER.CDCLIE = :CDCLIE and CONTASARECEBER.CDLOJA = :CDLOJA");
    if (variasNotas)
        return doCliente;
    return doCliente + QStringLiteral(" and exists (select 1 from CONTASARECEBER r where r.SEQUENCIA = CONTASARECEBER.SEQUENCIA and ")
        + CondicaoTitulosDaVenda(TituloSemMarcaVenda()) + QLatin1Char(')');
}

QVariantMap ParametrosTitulosDevolucaoVenda(bool variasNotas, int cliente, const QString& loja, int venda)
{
    QVariantMap p{{QStringLiteral("CDCLIE"), cliente}, {QStringLiteral("CDLOJA"), loja}};
    if (!variasNotas) {
        p.insert(QStringLiteral("NBOLETO"), venda);
        p.insert(QStringLiteral("ORIGEM"), OrigemFinanceira::Venda);
    }
    return p;
}

double IcmsDoItemDevolucao(double icms)
{
    return br::taxaGravada(icms);
}

QVariant CabecalhoDevolucaoVenda::valor(const QString& coluna) const
{
    return ValorCadastro(colunas, coluna);
}

void CabecalhoDevolucaoVenda::poe(const QString& coluna, const QVariant& v)
{
    PoeValorCadastro(colunas, coluna, v);
}

int GravaDevolucaoVenda(Transaction& t, const CabecalhoDevolucaoVenda& c, const QList<ItemDevolucaoVenda>& itens,
                        const QList<DescontoDevolucaoVenda>& descontos)
{
    const bool inclusao = c.numero == 0;
    const int numero = inclusao ? ProximoNumeroDevolucaoVenda(t) : c.numero;
    const QStringList chave{QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO")};

    // The header the editor gives, less the key and what the rule writes itself; a stored return
    // keeps its sale (or note) and its client.
    const QStringList daRegra{QStringLiteral("TOTBOLETO"), QStringLiteral("USUARIOCAD"), QStringLiteral("DATACAD"),
                              QStringLiteral("USUARIOALT"), QStringLiteral("DATAALT")};
    ValoresCadastro colunas;
    for (const auto& [coluna, valor] : c.colunas) {
        const QString nome = coluna.toUpper();
        if (chave.contains(nome) || daRegra.contains(nome)
            || (!inclusao && (nome == QLatin1String("NF") || nome == QLatin1String("CDCLIE"))))
            continue;
        QVariant v = valor;
        if (nome == QLatin1String("OBS") && !v.isNull())
            v = dbvalue::toString(v).trimmed().toUpper().left(60);
        colunas.append({nome, v});
    }
    colunas.append({QStringLiteral("TOTBOLETO"), ValorMonetario(TotalDevolucaoVenda(itens))});
    colunas.append({inclusao ? QStringLiteral("USUARIOCAD") : QStringLiteral("USUARIOALT"), c.usuario.left(10)});
    colunas.append({inclusao ? QStringLiteral("DATACAD") : QStringLiteral("DATAALT"), QDateTime::currentDateTime()});
    // An alteration first holds the header as the editor read it against the stored one, under its
    // lock: another workstation's save since then would be undone in silence.
    GravaLinhaCadastro(t, {QStringLiteral("CABDEVVENDAS"), chave, {c.loja, numero}, inclusao, colunas, c.lido});

    const std::pair<int, QString> dono = ClienteEVendaDevolucaoVenda(t, c);
    // Every row of a return of one note names its sale, so that the sale's commission and its note
    // see what came back.
    QList<ItemDevolucaoVenda> comVenda = itens;
    if (!c.variasNotas) {
        const int venda = VendaDaDevolucaoDeUmaNota(t, c.loja, dono);
        for (ItemDevolucaoVenda& i : comVenda)
            if (i.venda <= 0)
                i.venda = venda;
    }
    ConfereQuantidadesDevolucaoVenda(t, c, dono, comVenda);
    // The movements carry the return's client as stored.
    CabecalhoDevolucaoVenda lancado = c;
    lancado.poe(QStringLiteral("CDCLIE"), dono.first);
    GravaItensDevolucaoVenda(t, lancado, numero, comVenda);
    GravaDescontosDevolucaoVenda(t, c, dono, numero, descontos);
    return numero;
}

QList<ItemDevolucaoVenda> ItensDaDevolucaoVenda(Transaction& t, const QString& loja, int numero)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, ICMS, CFOP, coalesce(NBOLETOVENDA, 0) as VENDA "
                            "from DEVMERCVENDAS where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA "
                            "order by ITEM, CDMRC, COR, NBOLETOVENDA"));
    q.setParam(QStringLiteral("NBOLETO"), numero);
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.open();
    QList<ItemDevolucaoVenda> r;
    for (; !q.eof(); q.next()) {
        ItemDevolucaoVenda i;
        i.item = q.fieldByName(QStringLiteral("ITEM")).asInteger();
        i.produto = q.fieldByName(QStringLiteral("CDMRC")).asString();
        i.cor = q.fieldByName(QStringLiteral("COR")).asString();
        if (i.cor.isNull())
            i.cor = QStringLiteral("");
        i.quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        i.preco = CentavosDe(q.fieldByName(QStringLiteral("PRUNIT")).value());
        i.icms = q.fieldByName(QStringLiteral("ICMS")).asFloat();
        i.cfop = q.fieldByName(QStringLiteral("CFOP")).asString().trimmed();
        i.venda = q.fieldByName(QStringLiteral("VENDA")).asInteger();
        r << i;
    }
    return r;
}

QList<DescontoDevolucaoVenda> DescontosDaDevolucaoVenda(Transaction& t, const QString& loja, int numero)
{
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select SEQCONTASRECEBER, NPARCELA, OBS, VALORADESCONTAR, CDMPG, DTVENC "
                            "from DEVTITULOSVENDAS where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA "
                            "order by NPARCELA, SEQCONTASRECEBER"));
    q.setParam(QStringLiteral("NBOLETO"), numero);
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.open();
    QList<DescontoDevolucaoVenda> r;
    for (; !q.eof(); q.next()) {
        DescontoDevolucaoVenda d;
        d.sequencia = q.fieldByName(QStringLiteral("SEQCONTASRECEBER")).asInt64();
        d.parcela = q.fieldByName(QStringLiteral("NPARCELA")).asInteger();
        d.obs = q.fieldByName(QStringLiteral("OBS")).asString();
        d.valor = CentavosDe(q.fieldByName(QStringLiteral("VALORADESCONTAR")).value());
        d.meio = q.fieldByName(QStringLiteral("CDMPG")).asString().trimmed();
        d.vencimento = q.fieldByName(QStringLiteral("DTVENC")).asDate();
        r << d;
    }
    return r;
}

void RemoveDevolucaoVendaSemItens(Transaction& t, const QString& loja, int numero)
{
    RecusaExclusaoDaNotaEmVigor(t, {NotaEmitida::DevolucaoVenda, loja, numero});
    TravaTitulosDevolucaoVenda(t, loja, numero);
    for (const DescontoDevolucaoVenda& d : DescontosDaDevolucaoVenda(t, loja, numero))
        DevolveDescontoDevolucaoVenda(t, d.sequencia, d.valor);
    ExecutaDevolucaoVenda(t, QStringLiteral("delete from DEVTITULOSVENDAS where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA"),
                          loja, numero);
    ExecutaDevolucaoVenda(t, QStringLiteral("delete from CABDEVVENDAS where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA"),
                          loja, numero);
}

bool ExcluiDevolucaoVenda(Transaction& t, const QString& loja, int numero)
{
    Query existe(t.database(), t);
    // The return locked until the commit (an alteration elsewhere waits), then its receivables:
    // a received one refuses the deletion before anything is written.
    existe.setSql(QStringLiteral("select DTDEVOL from CABDEVVENDAS where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA with lock"));
    existe.setParam(QStringLiteral("NBOLETO"), numero);
    existe.setParam(QStringLiteral("CDLOJA"), loja);
    existe.open();
    if (existe.eof())
        return false;
    existe.close();
    RecusaExclusaoDaNotaEmVigor(t, {NotaEmitida::DevolucaoVenda, loja, numero});
    TravaTitulosDevolucaoVenda(t, loja, numero);
    CabecalhoDevolucaoVenda c;
    c.loja = loja;
    QList<LinhaEstoque> linhas;
    std::map<QString, bool> vistas;
    for (const ItemDevolucaoVenda& i : ItensDaDevolucaoVenda(t, loja, numero)) {
        // One reversal per identity takes back all its rows.
        if (vistas.emplace(IdentidadeDevolucaoVenda(i.produto, i.cor), true).second)
            linhas << LinhaDevolucaoVenda(c, numero, i);
    }
    if (!linhas.isEmpty()) {
        TLancamentoEstoque estoque(t);
        estoque.Estorna(DocumentoDevolucaoVenda(loja, numero), linhas);
    }
    ExecutaDevolucaoVenda(t, QStringLiteral("delete from DEVMERCVENDAS where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA"),
                          loja, numero);
    RemoveDevolucaoVendaSemItens(t, loja, numero);
    return true;
}

RestoDevolucaoVenda QuantidadeADevolver(Transaction& t, const QString& loja, const QString& venda, int cliente,
                                        const QString& produto, const QString& cor, int exceto)
{
    RestoDevolucaoVenda r;
    r.comprado = CompradoPeloCliente(t, cliente, produto, cor);
    r.resto = r.comprado - DevolvidoPeloCliente(t, cliente, produto, cor, exceto);
    bool numerica = false;
    const int boleto = venda.trimmed().toInt(&numerica);
    if (numerica) {
        const QString doItem = QStringLiteral(" and upper(MERCVENDAS.CDMRC) = upper(:CDMRC) "
                                              "and upper(trim(coalesce(MERCVENDAS.COR, ''))) = :COR");
        QVariantMap p{{QStringLiteral("CDCLIE"), cliente}, {QStringLiteral("CDMRC"), produto.trimmed()},
                      {QStringLiteral("COR"), cor.trimmed().toUpper()}, {QStringLiteral("CDLOJA"), loja},
                      {QStringLiteral("NBOLETO"), boleto}};
        if (SomaDevolucaoVenda(t, QStringLiteral("select count(*) from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                                                 "and TBOLETO = 'V' and CDCLIE = :CDCLIE"),
                               p) > 0) {
            const double vendido = SomaDevolucaoVenda(
                t,
                QStringLiteral("select coalesce(sum(MERCVENDAS.QUANTIDADE), 0) from MERCVENDAS where MERCVENDAS.CDLOJA = :CDLOJA "
                               "and MERCVENDAS.NBOLETO = :NBOLETO and coalesce(MERCVENDAS.TBOLETO, 'V') = 'V'")
                    + doItem,
                p);
            const double daquela = DevolvidoPeloCliente(t, cliente, produto, cor, exceto, loja, venda.trimmed());
            r.resto = std::min(r.resto, vendido - daquela);
        }
    }
    return r;
}
