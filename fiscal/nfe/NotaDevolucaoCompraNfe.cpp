#include "fiscal/nfe/NotaDevolucaoCompraNfe.h"

#include "core/ErroAplicacao.h"
#include "core/NotasEmitidas.h"
#include "core/BuscaCampo.h"
#include "core/VXSystem.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/ExportacaoNfe.h"
#include "fiscal/nfe/FichaEfdNfe.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

namespace nfe {

NotaDevolucaoCompraNfe::NotaDevolucaoCompraNfe(Database& db, QString loja, int nboleto, const RelogioNfe* relogio)
    : db_(db), loja_(std::move(loja)), nboleto_(nboleto), relogio_(relogio)
{
}

void NotaDevolucaoCompraNfe::le()
{
    if (lido_)
        return;
    const QVariantMap chave{{QStringLiteral("CDLOJA"), loja_}, {QStringLiteral("NBOLETO"), nboleto_}};
    cabecalho_ = BuscaLinha(db_, QStringLiteral("select * from CABDEVCOMPRAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO"),
                                   chave);
    if (cabecalho_.isEmpty())
        throw ErroDeEntrada(QStringLiteral("A devolução %1 não foi encontrada na loja %2: a Nf-e não foi gerada.")
                                .arg(nboleto_)
                                .arg(loja_));
    lojaRow_ = BuscaLinha(db_, QStringLiteral("select * from LOJA where CDLOJA = :CDLOJA"), {{QStringLiteral("CDLOJA"), loja_}});
    fornecedor_ = BuscaLinha(db_, QStringLiteral("select * from FORNEC where CDFRN = :CDFRN"),
                                    {{QStringLiteral("CDFRN"), cabecalho_.value(QStringLiteral("CDFRN"))}});
    // The purchase returned: the supplier's note of the return's N.F.
    const QVariantMap compra{{QStringLiteral("CDFRN"), cabecalho_.value(QStringLiteral("CDFRN"))},
                             {QStringLiteral("NDOCUM"), AparadoNfe(cabecalho_, "NF")},
                             {QStringLiteral("CDLOJA"), loja_}};
    const QString nomeCompra = QStringLiteral("A compra %1 do fornecedor %2").arg(AparadoNfe(cabecalho_, "NF"), TextoNfe(cabecalho_, "CDFRN"));
    const QVariantMap cabCompra =
        BuscaLinha(db_, QStringLiteral("select CHV_NFE from CABCOMPRAS where CDFRN = :CDFRN and NDOCUM = :NDOCUM and CDLOJA = :CDLOJA"), compra);
    if (cabCompra.isEmpty())
        throw ErroDeEntrada(QStringLiteral("%1, que a devolução %2 referencia, não foi encontrada: a Nf-e da devolução não foi "
                                           "gerada.")
                                .arg(nomeCompra)
                                .arg(nboleto_));
    chave_ = ChaveReferenciadaNfe(TextoNfe(cabCompra, "CHV_NFE"), nomeCompra, nboleto_, OndeRegistrarChaveNfe(NotaEmitida::Compra));
    // Each item with the rate it was credited at and the quantity billed in the purchase (the same
    // product and packaging first).
    itens_ = BuscaLinhas(db_, QStringLiteral("select v.CDMRC, v.COR, v.QUANTIDADE, v.PRUNIT, v.DESCONTO, v.IPI, m.DESCRMERC, m.CDUND, "
                            "i.NCM, i.ORIGMERC, i.ESPECIETRIB, i.CST, i.TIPOPIS, i.ESPECIECOFINS, i.VLRICMSST, i.CUSTOSUBST, "
                            "i.ICMSSUBSTITUICAO, (select first 1 coalesce(c.PERCICMS, 0) || '|' || coalesce(c.QUANTFAT, 0) || '|' || "
                            "coalesce(cast(c.VLDESC as varchar(20)), '') || '|' || coalesce(cast(c.BASEICMS as varchar(20)), '') "
                            "from MERCCOMPRAS c where c.CDFRN = :CDFRN and c.NDOCUM = :NDOCUM and c.CDMRC = v.CDMRC "
                            "and (c.CDLOJA = :CDLOJA or c.CDLOJA is null) "
                            "order by case when c.COR = v.COR then 0 else 1 end, c.ITEM) as COMPRA from DEVMERC v "
                            "left join MERCAD m on m.CDMRC = v.CDMRC left join IMPOSTOMERC i on i.CDMRC = v.CDMRC "
                            "where v.NBOLETO = :NBOLETO and v.CDLOJA = :CDLOJA order by v.CDMRC, v.COR"),
                         {{QStringLiteral("NBOLETO"), nboleto_}, {QStringLiteral("CDLOJA"), loja_},
                          {QStringLiteral("CDFRN"), compra.value(QStringLiteral("CDFRN"))},
                          {QStringLiteral("NDOCUM"), compra.value(QStringLiteral("NDOCUM"))}});
    lido_ = true;
}

NotaDocumentoNfe NotaDevolucaoCompraNfe::nota(const QString& numero) const
{
    NotaDocumentoNfe n = InicioNotaDocumentoNfe(lojaRow_, cabecalho_, numero, relogio_);
    // The goods go back to the supplier: an exit, whose purpose is the return of its note.
    n.tpNF = QStringLiteral("1");
    n.finNFe = QStringLiteral("4");
    n.referencias = {chave_};
    n.destinatario = DestinatarioFornecedorNfe(fornecedor_);
    for (const QVariantMap& linha : itens_) {
        ItemDocumentoNfe v = ProdutoDaLinhaNfe(linha);
        v.cfop = TextoNfe(cabecalho_, "CFOP");   // the return's operation on every item
        v.quantidade = NumeroDaLinha(linha, "QUANTIDADE");
        v.preco = NumeroDaLinha(linha, "PRUNIT");
        v.descontoUnitario = NumeroDaLinha(linha, "DESCONTO");
        // The rate the purchase credited; an item the purchase does not hold keeps the return's.
        const QString compra = TextoNfe(linha, "COMPRA");
        v.aliquota = compra.isEmpty() ? NumeroDaLinha(cabecalho_, "ICMS") : compra.section(u'|', 0, 0).toDouble();
        const double faturada = compra.section(u'|', 1, 1).toDouble();
        // The IPI of each unit (DEVMERC.IPI) goes back with it, in the share of the purchase's item returned.
        v.ipiDevolvido = NumeroDaLinha(linha, "IPI") * v.quantidade;
        v.percentualDevolvido = faturada > 0 ? 100 * v.quantidade / faturada : 100;
        // What the purchase's note declared of the units returned, its discount and the base it
        // credited, in proportion; the ICMS at the rate it credited. A purchase kept without them
        // lends none: the return's discount and the value less it stand.
        const QString descontoDaCompra = compra.section(u'|', 2, 2), baseDaCompra = compra.section(u'|', 3, 3);
        if (faturada > 0 && (!descontoDaCompra.isEmpty() || !baseDaCompra.isEmpty())) {
            ValoresItemNfe d;
            d.vProd = DecimalEscritoNfe(DecimalNfe(v.quantidade * v.preco));
            d.vDesc = descontoDaCompra.isEmpty()
                          ? DecimalEscritoNfe(DecimalNfe(v.quantidade * v.descontoUnitario))
                          : ParteDaQuantidadeNfe(DecimalEscritoNfe(descontoDaCompra), v.quantidade, faturada);
            d.vBC = baseDaCompra.isEmpty() ? CentavosNfe(EmCentavosNfe(d.vProd) - EmCentavosNfe(d.vDesc))
                                           : ParteDaQuantidadeNfe(DecimalEscritoNfe(baseDaCompra), v.quantidade, faturada);
            d.vICMS = ValorDaAliquotaNfe(d.vBC, v.aliquota);
            v.declarado = d;
        }
        // A Simples store restates the ICMS its purchase declared, so that a supplier of another
        // regime takes its debit back: CSOSN 900 with the purchase's base and rate. A Simples
        // supplier declared none, and the return restates none.
        if (RegimeDaLoja(lojaRow_) == RegimeNfe::Simples && v.aliquota > 0)
            v.codigoDeclarado = QStringLiteral("900");
        n.itens.push_back(v);
    }
    n.modFrete = QStringLiteral("0");
    n.informacao = QStringList{AparadoNfe(cabecalho_, "MOTIVO1"), AparadoNfe(cabecalho_, "MOTIVO2")}.join(u' ').trimmed();
    return n;
}

void NotaDevolucaoCompraNfe::confere()
{
    le();
    ConfereNotaDocumentoNfe(db_, nota(QString()));
}

ArquivoNfe NotaDevolucaoCompraNfe::monta(const QString& numero, FichaEfdNfe* ficha)
{
    confere();
    return MontaNotaDocumentoNfe(db_, nota(numero), nullptr, ficha);
}

void GeraNfeDevolucaoCompra(Query& lista, const QString& loja)
{
    if (!lista.active() || lista.isEmpty() || lista.eof())
        throw ErroDeEntrada(QStringLiteral("Nenhuma devolução selecionada: a Nf-e não foi gerada."));
    const int nboleto = lista.fieldByName(QStringLiteral("NBOLETO")).asInteger();
    Database& db = lista.database();
    NotaDevolucaoCompraNfe nota(db, loja, nboleto);
    const PastaNfe pasta = PastaNfeDocumentos();
    EtapasNfe etapas;
    etapas.confere = [&] { nota.confere(); };
    // Every press stamps the return's own exits again.
    etapas.carimba = [&](Transaction& t, int numero, bool) {
        CarimbaMovimentosNfe(t, loja, nboleto, QStringLiteral("53"), numero);
        CarimbaNotaDaDevolucaoNfe(t, QStringLiteral("CABDEVCOMPRAS"), loja, nboleto, numero);
    };
    FichaEfdNfe ficha;
    etapas.monta = [&](const QString& numero) {
        ficha = FichaEfdNfe();
        return nota.monta(numero, &ficha);
    };
    etapas.ficha = [&] { return ficha; };
    DocumentoNfe documento{loja, nboleto, QString(), QStringLiteral("A devolução %1").arg(nboleto)};
    documento.tabela = QStringLiteral("CABDEVCOMPRAS");
    FechaExportacaoNfe(lista, nboleto, ExportaNfe(db, documento, pasta, etapas), pasta);
}

} // namespace nfe
