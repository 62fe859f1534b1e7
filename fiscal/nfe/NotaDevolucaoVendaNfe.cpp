#include "fiscal/nfe/NotaDevolucaoVendaNfe.h"

#include "core/ErroAplicacao.h"
#include "core/NotasEmitidas.h"
#include "core/ItensDoDocumento.h"
#include "core/BuscaCampo.h"
#include "core/VXSystem.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/ExportacaoNfe.h"
#include "fiscal/nfe/FichaEfdNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/NotaVendaNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

#include <algorithm>
#include <cmath>

namespace nfe {

namespace notadevolucaovendanfe {

QString ChaveVendido(qint64 venda, const QString& cdmrc, const QString& cor)
{
    return QStringLiteral("%1|%2|%3").arg(venda).arg(cdmrc.trimmed().toUpper(), cor.trimmed().toUpper());
}

// A code that writes what the sale declared: taxed ("01") where it declared a value and the code
// gives none, "99" (other operations, no value) where it declared none and the code computes one.
QString CodigoPisCofinsDeclarado(const QString& codigo, const Decimal& declarado)
{
    const bool tributado = codigo == QLatin1String("01") || codigo == QLatin1String("02");
    if (CentavosNfe(0) < declarado)
        return tributado ? codigo : QStringLiteral("01");
    return tributado ? QStringLiteral("99") : codigo;
}

} // namespace notadevolucaovendanfe

NotaDevolucaoVendaNfe::NotaDevolucaoVendaNfe(Database& db, QString loja, int nboleto, const RelogioNfe* relogio)
    : db_(db), loja_(std::move(loja)), nboleto_(nboleto), relogio_(relogio)
{
}

void NotaDevolucaoVendaNfe::le()
{
    if (lido_)
        return;
    const QVariantMap chave{{QStringLiteral("CDLOJA"), loja_}, {QStringLiteral("NBOLETO"), nboleto_}};
    cabecalho_ = BuscaLinha(db_, QStringLiteral("select * from CABDEVVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"), chave);
    if (cabecalho_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("A devolução %1 não foi encontrada na loja %2: a Nf-e não foi gerada.")
                                .arg(nboleto_)
                                .arg(loja_));
    lojaRow_ = BuscaLinha(db_, QStringLiteral("select * from LOJA where CDLOJA = :CDLOJA"), {{QStringLiteral("CDLOJA"), loja_}});
    cliente_ = BuscaLinha(db_, QStringLiteral("select * from CLIENTES where CDCLIE = :CDCLIE"),
                          {{QStringLiteral("CDCLIE"), cabecalho_.value(QStringLiteral("CDCLIE"))}});
    // In item order, so that the same return always gives the same file.
    linhas_ = BuscaLinhas(db_, QStringLiteral("select d.CDMRC, d.COR, d.ITEM, d.QUANTIDADE, d.PRUNIT, d.DESCONTO, d.CFOP, d.ICMS, "
                            "d.NBOLETOVENDA, m.DESCRMERC, m.CDUND, i.NCM, i.ORIGMERC, i.ESPECIETRIB, i.CST, i.TIPOPIS, "
                            "i.ESPECIECOFINS, i.VLRICMSST, i.CUSTOSUBST, i.ICMSSUBSTITUICAO from DEVMERCVENDAS d join CABDEVVENDAS c on ")
             + JuncaoItensDoDocumento(DocumentoComItens::DevolucaoVenda, QStringLiteral("d"), QStringLiteral("c"))
             + QStringLiteral(" left join MERCAD m on m.CDMRC = d.CDMRC left join IMPOSTOMERC i on i.CDMRC = d.CDMRC "
                              "where c.CDLOJA = :CDLOJA and c.NBOLETO = :NBOLETO order by d.ITEM, d.CDMRC, d.COR, d.NBOLETOVENDA"), {{QStringLiteral("CDLOJA"), loja_}, {QStringLiteral("NBOLETO"), nboleto_}});

    // The sales returned: each item's own (a return of several notes), or the one sale of a
    // one-note return (its N.F. is the sale's number). One reference per sale, in their order.
    std::vector<qint64> vendas;
    QString semVenda;
    for (const QVariantMap& linha : linhas_) {
        const qint64 venda = dbvalue::toString(linha.value(QStringLiteral("NBOLETOVENDA"))).toLongLong();
        if (venda <= 0 && semVenda.isEmpty())
            semVenda = QStringLiteral("%1 (%2)").arg(AparadoNfe(linha, "CDMRC"), AparadoNfe(linha, "DESCRMERC"));
        if (venda > 0 && std::find(vendas.begin(), vendas.end(), venda) == vendas.end())
            vendas.push_back(venda);
    }
    // Some items of their sales and one of none: the note would not reference that item's sale.
    if (!vendas.empty() && !semVenda.isEmpty())
        throw ErroDeEntrada(QStringLiteral("O produto %1 da devolução %2 não diz de que venda veio: a Nf-e da devolução não "
                                           "foi gerada.")
                                .arg(semVenda)
                                .arg(nboleto_));
    if (vendas.empty()) {
        bool numero = false;
        const qint64 venda = AparadoNfe(cabecalho_, "NF").toLongLong(&numero);
        if (!numero || venda <= 0)
            throw ErroDeEntrada(QStringLiteral("A devolução %1 não diz de que venda são as mercadorias (N.F. \"%2\"): a Nf-e "
                                               "da devolução não foi gerada.")
                                    .arg(nboleto_)
                                    .arg(AparadoNfe(cabecalho_, "NF")));
        vendas.push_back(venda);
    }
    std::sort(vendas.begin(), vendas.end());
    chaves_.clear();
    vendidos_.clear();
    refeitas_.clear();
    const EscritorNfe escritor = EscritorDaLojaNfe(lojaRow_);
    for (qint64 venda : vendas) {
        // The sale of this store first: sale numbers are the store's own.
        const QVariantMap v = VendaDoClienteNfe(db_, venda, cabecalho_.value(QStringLiteral("CDCLIE")), loja_);
        if (v.isEmpty())
            throw ErroDeEntrada(QStringLiteral("A venda %1 do cliente %2, que a devolução %3 referencia, não foi encontrada: a "
                                               "Nf-e da devolução não foi gerada.")
                                    .arg(venda)
                                    .arg(TextoNfe(cabecalho_, "CDCLIE"))
                                    .arg(nboleto_));
        chaves_ << ChaveReferenciadaNfe(TextoNfe(v, "CHV_NFE"), QStringLiteral("A venda %1").arg(venda), nboleto_,
                                        OndeRegistrarChaveNfe(NotaEmitida::Venda), TextoNfe(v, "CANCELADO") == QLatin1String("S"));
        // The sale's note as it was issued: the authorised file recorded for its key, else the items its
        // export kept.
        const DocumentoNfe documento{TextoNfe(v, "CDLOJA"), static_cast<int>(venda), QStringLiteral("V"),
                                     QStringLiteral("A venda %1").arg(venda)};
        const std::vector<ItemEmitidoNfe> emitidos = ItensEmitidosNfe(db_, documento);
        for (const ItemEmitidoNfe& i : emitidos) {
            ItemVendido& s = vendidos_[notadevolucaovendanfe::ChaveVendido(venda, i.codigo, i.cor)];
            if (s.quantidade == 0) {
                s.preco = i.preco.toDouble();
                s.aliquota = i.aliquota.toDouble();
                s.aliquotaFcp = i.aliquotaFcp.toDouble();
                s.aliquotaSt = i.aliquotaSt.toDouble();
                s.situacao = i.codigoIcms;
                s.origem = i.origem;
            }
            s.quantidade += i.quantidade.toDouble();
            s.valores = SomaDosItensNfe({s.valores, i.valores});
        }
        if (!emitidos.empty())
            continue;
        // A sale exported before its items were kept: its note as today's writer builds it, and the
        // return says so; a sale whose note it cannot build lends no figures.
        refeitas_.push_back(venda);
        NotaDaVendaNfe declarada;
        try {
            declarada = ItensDaNotaVendaNfe(db_, {TextoNfe(v, "CDLOJA"), static_cast<int>(venda)}, escritor);
        } catch (const ErroDeEntrada&) {
            continue;
        }
        for (const ItemDaNotaNfe& i : declarada.itens) {
            ItemVendido& s = vendidos_[notadevolucaovendanfe::ChaveVendido(venda, i.cdmrc, i.cor)];
            if (s.quantidade == 0) {
                s.preco = i.preco;
                s.aliquota = i.aliquotaIcms;
                s.aliquotaFcp = i.aliquotaFcp;
                s.aliquotaSt = i.aliquotaSt;
                s.situacao = i.situacao;
                s.origem = i.origem;
                s.pis = i.pis;
                s.cofins = i.cofins;
            }
            s.quantidade += i.quantidade;
            s.valores = SomaDosItensNfe({s.valores, i.valores});
        }
    }
    // What the store's earlier returns of the client (lower numbers) took back of each item sold,
    // line by line as their own notes take it, so that the return that completes an item takes what
    // they left; a cancelled one took nothing.
    const std::vector<QVariantMap> outras = BuscaLinhas(
        db_,
        QStringLiteral("select d.CDMRC, d.COR, d.QUANTIDADE, d.NBOLETOVENDA, c.NF from DEVMERCVENDAS d join CABDEVVENDAS c on ")
            + JuncaoItensDoDocumento(DocumentoComItens::DevolucaoVenda, QStringLiteral("d"), QStringLiteral("c"))
            + QStringLiteral(" where c.CDLOJA = :CDLOJA and c.CDCLIE = :CDCLIE and c.NBOLETO < :NBOLETO "
                             "and coalesce(c.CANCELADO, 'N') <> 'S' order by c.NBOLETO, d.ITEM, d.CDMRC, d.COR, d.NBOLETOVENDA"),
        {{QStringLiteral("CDLOJA"), loja_}, {QStringLiteral("CDCLIE"), cabecalho_.value(QStringLiteral("CDCLIE"))},
         {QStringLiteral("NBOLETO"), nboleto_}});
    for (const QVariantMap& o : outras) {
        const qint64 doItem = dbvalue::toString(o.value(QStringLiteral("NBOLETOVENDA"))).toLongLong();
        const auto s = vendidos_.find(notadevolucaovendanfe::ChaveVendido(
            doItem > 0 ? doItem : AparadoNfe(o, "NF").toLongLong(), TextoNfe(o, "CDMRC"), TextoNfe(o, "COR")));
        if (s == vendidos_.end())
            continue;
        ItemVendido& v = s->second;
        const double quantidade = NumeroDaLinha(o, "QUANTIDADE");
        v.tomado = SomaDosItensNfe({v.tomado, ParteDevolvidaNfe(v.valores, v.quantidade, v.devolvido, v.tomado, quantidade,
                                                                 Decimal::fromDouble(v.preco, 4).value_or(CentavosNfe(0)))});
        v.devolvido += quantidade;
    }
    lido_ = true;
}

NotaDocumentoNfe NotaDevolucaoVendaNfe::nota(const QString& numero) const
{
    NotaDocumentoNfe n = InicioNotaDocumentoNfe(lojaRow_, cabecalho_, numero, relogio_);
    // The goods come back into the store: an entry, whose purpose is a return of the sales named.
    n.tpNF = QStringLiteral("0");
    n.finNFe = QStringLiteral("4");
    n.indFinal = TextoNfe(cliente_, "CONSUMIDOR") == QLatin1String("S") ? QStringLiteral("1") : QStringLiteral("0");
    n.referencias = chaves_;
    n.destinatario = DestinatarioClienteNfe(cliente_);
    const qint64 vendaDoCabecalho = AparadoNfe(cabecalho_, "NF").toLongLong();
    // Each sold item as the other returns and this one's earlier lines left it.
    std::map<QString, ItemVendido> restos = vendidos_;
    for (const QVariantMap& linha : linhas_) {
        ItemDocumentoNfe v = ProdutoDaLinhaNfe(linha);
        v.cfop = TextoNfe(linha, "CFOP");
        v.quantidade = NumeroDaLinha(linha, "QUANTIDADE");
        const qint64 vendaDoItem = dbvalue::toString(linha.value(QStringLiteral("NBOLETOVENDA"))).toLongLong();
        const auto vendido = restos.find(notadevolucaovendanfe::ChaveVendido(vendaDoItem > 0 ? vendaDoItem : vendaDoCabecalho,
                                                         TextoNfe(linha, "CDMRC"), TextoNfe(linha, "COR")));
        if (vendido == restos.end()) {
            v.preco = NumeroDaLinha(linha, "PRUNIT");
            v.descontoUnitario = NumeroDaLinha(linha, "DESCONTO");
            v.aliquota = NumeroDaLinha(linha, "ICMS");
        } else {
            // What the sale's note declared of the units that come back, at its price and rate; the
            // IPI it charged goes back as IPI returned, with the share returned.
            ItemVendido& s = vendido->second;
            const ValoresItemNfe parte = ParteDevolvidaNfe(s.valores, s.quantidade, s.devolvido, s.tomado, v.quantidade,
                                                           Decimal::fromDouble(s.preco, 4).value_or(CentavosNfe(0)));
            s.devolvido += v.quantidade;
            s.tomado = SomaDosItensNfe({s.tomado, parte});
            v.preco = s.preco;
            v.aliquota = s.aliquota;
            v.aliquotaFcp = s.aliquotaFcp;
            // Its codes as the sale's note declared them, not as the register holds them today.
            v.aliquotaSt = s.aliquotaSt;
            v.codigoDeclarado = s.situacao;
            if (!s.origem.isEmpty())
                v.origem = s.origem;
            // The figures kept of a note do not name its PIS and COFINS codes: the register's, where
            // they agree with what the sale declared.
            v.pis = s.pis.isEmpty() ? notadevolucaovendanfe::CodigoPisCofinsDeclarado(v.pis, s.valores.vPIS) : s.pis;
            v.cofins = s.cofins.isEmpty() ? notadevolucaovendanfe::CodigoPisCofinsDeclarado(v.cofins, s.valores.vCOFINS)
                                          : s.cofins;
            v.ipiDevolvido = parte.vIPI.toDouble();
            v.percentualDevolvido = std::min(100.0, std::round(v.quantidade * 10000 / s.quantidade) / 100);
            v.declarado = parte;
        }
        n.itens.push_back(v);
    }
    n.modFrete = ModalidadeFreteNfe(cabecalho_);
    n.transporte = cabecalho_;
    n.informacao = AparadoNfe(cabecalho_, "OBS");
    return n;
}

void NotaDevolucaoVendaNfe::confere()
{
    le();
    ConfereNotaDocumentoNfe(db_, nota(QString()));
}

ArquivoNfe NotaDevolucaoVendaNfe::monta(const QString& numero, FichaEfdNfe* ficha)
{
    confere();
    produtos_.clear();
    std::vector<RegistroNfe> registros;
    ArquivoNfe a = MontaNotaDocumentoNfe(db_, nota(numero), &registros, ficha);
    // The item table as the list keeps it: the I record's fields, cut as its columns cut them.
    const int deslocamento = a.layout() == LayoutNfe::V400 ? 1 : 0;   // cBenef
    int n = 0;
    for (RegistroNfe i : registros) {
        // The line as the file carries it.
        i.aparaTextos();
        i.fecha();
        ItemDevolucaoVendaNfe p;
        p.id = ++n;
        p.nome = i.campo(3).left(100);
        p.und = i.campo(7 + deslocamento).left(100);
        p.qtd = i.campo(8 + deslocamento).left(50);
        p.valor = i.campo(9 + deslocamento).left(100);
        p.valorTotal = i.campo(10 + deslocamento).left(100);
        p.linha = i.linha().left(1000);
        produtos_.push_back(p);
    }
    return a;
}

void GeraNfeDevolucaoVenda(Query& lista, const QString& loja)
{
    if (!lista.active() || lista.isEmpty() || lista.eof())
        throw ErroDeEntrada(QStringLiteral("Nenhuma devolução selecionada: a Nf-e não foi gerada."));
    const int nboleto = lista.fieldByName(QStringLiteral("NBOLETO")).asInteger();
    Database& db = lista.database();
    NotaDevolucaoVendaNfe nota(db, loja, nboleto);
    const PastaNfe pasta = PastaNfeDocumentos();
    EtapasNfe etapas;
    etapas.confere = [&] { nota.confere(); };
    etapas.carimba = [&](Transaction& t, int numero, bool) {
        CarimbaNotaDaDevolucaoNfe(t, QStringLiteral("CABDEVVENDAS"), loja, nboleto, numero);
    };
    FichaEfdNfe ficha;
    etapas.monta = [&](const QString& numero) {
        ficha = FichaEfdNfe();
        return nota.monta(numero, &ficha);
    };
    etapas.ficha = [&] { return ficha; };
    DocumentoNfe documento{loja, nboleto, QString(), QStringLiteral("A devolução %1").arg(nboleto)};
    documento.tabela = QStringLiteral("CABDEVVENDAS");
    const ResultadoNfe r = ExportaNfe(db, documento, pasta, etapas);
    if (r.numero != 0 && !nota.vendasRefeitas().empty())
        AvisoUsuario(MensagemVendasRefeitasNfe(nota.vendasRefeitas()), QStringLiteral("OK"), QStringLiteral("I"));
    FechaExportacaoNfe(lista, nboleto, r, pasta);
}

bool VendaSemItensEmitidosNfe(Database& db, const QString& loja, qint64 venda)
{
    const QVariantMap v = BuscaLinha(db, QStringLiteral("select NFE, CHV_NFE from CABVENDAS where CDLOJA = :CDLOJA and "
                                                        "NBOLETO = :NBOLETO and TBOLETO = 'V'"),
                                     {{QStringLiteral("CDLOJA"), loja}, {QStringLiteral("NBOLETO"), venda}});
    const bool exportada = AparadoNfe(v, "NFE").toLongLong() > 0 || !AparadoNfe(v, "CHV_NFE").isEmpty();
    return exportada && ItensEmitidosNfe(db, {loja, static_cast<int>(venda), QStringLiteral("V"),
                                              QStringLiteral("A venda %1").arg(venda)})
                            .empty();
}

QString MensagemVendasRefeitasNfe(const std::vector<qint64>& vendas)
{
    QStringList numeros;
    for (qint64 v : vendas)
        numeros << QString::number(v);
    return (vendas.size() == 1 ? QStringLiteral("A venda %1 teve a sua Nf-e exportada") : QStringLiteral("As vendas %1 tiveram a sua Nf-e exportada"))
               .arg(numeros.join(QStringLiteral(", "))) +
           QStringLiteral(" antes de a loja guardar os itens de cada nota como emitidos: a Nf-e da devolução toma os seus "
                          "itens como a nota da venda seria escrita hoje (o código, as alíquotas e o regime de hoje). Confira-os "
                          "contra a nota da venda.");
}

} // namespace nfe
