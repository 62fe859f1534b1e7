/*
 * Exports the sale or other stock movement selected in a list as an NF-e, with the writer its
 * model calls for. Each generator reads the key of the current row, builds the note object and
 * fills a set of callbacks (check, stamp, build, record) that ExportaNfe receives together with
 * the folder; the result then goes to FechaExportacaoNfe. The callbacks share that one note object
 * and hold it by reference, so they are valid only until the generator returns. The registration
 * at the end ties both generators to each model number.
 */
#include "fiscal/nfe/EscritoresNfe.h"

#include "core/ErroAplicacao.h"
#include "core/Sessao.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/ExportacaoNfe.h"
#include "fiscal/nfe/FichaEfdNfe.h"
#include "fiscal/nfe/NotaOutraMovimentacaoNfe.h"
#include "fiscal/nfe/NotaVendaNfe.h"
#include "fiscal/RegrasNotaFiscal.h"

namespace nfe {

// Simples400 leaves the switch by its break and shares the final return, so a value matching no
// case also gets Nfe400.
EscritorNfe EscritorDoModelo(ModeloNfeVenda modelo)
{
    switch (modelo) {
    case ModeloNfeVenda::SimplesPardumix:
        return EscritorNfe::Pardumix;
    case ModeloNfeVenda::SimplesCorvanti:
        return EscritorNfe::Corvanti;
    case ModeloNfeVenda::SimplesFandrovia:
        return EscritorNfe::Fandrovia;
    case ModeloNfeVenda::Nova310:
        return EscritorNfe::Nfe310Nova;
    case ModeloNfeVenda::SubLimite:
        return EscritorNfe::SubLimite;
    case ModeloNfeVenda::Antiga310:
        return EscritorNfe::Nfe310;
    case ModeloNfeVenda::Simples400:
        break;
    }
    return EscritorNfe::Nfe400;
}

// Builds the sale's record from the note object itself, so dates, header fields and item values
// come from the same source as the built note.
FichaEfdNfe FichaDaNotaVendaNfe(const NotaVendaNfe& nota)
{
    FichaEfdNfe ficha;
    ficha.emissao = nota.emissao();
    ficha.saida = nota.saida();
    ficha.operacao = QStringLiteral("1");
    // In cash when the sale's kind says so, else on terms; the freight by the sale's CONTAFRETE:
    // the issuer's, none, or the recipient's.
    const QString tipo = dbvalue::toString(nota.cabecalho().value(QStringLiteral("TIPO"))).trimmed();
    // Only the first character of the trimmed TIPO counts: "01" gives "0", while "1" or an empty
    // field gives "1".
    ficha.pagamento = tipo.left(1) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1");
    const QString conta = dbvalue::toString(nota.cabecalho().value(QStringLiteral("CONTAFRETE"))).trimmed();
    // "0" stays "0" and "2" becomes "9"; anything else, an empty field included, falls to "1".
    ficha.frete = conta == QLatin1String("0") ? QStringLiteral("0") : conta == QLatin1String("2") ? QStringLiteral("9")
                                                                                                   : QStringLiteral("1");
    for (const ItemDaNotaNfe& i : nota.itensDaNota()) {
        ItemEmitidoNfe e = ItemEmitidoEscritoNfe({i.numero, i.cdmrc, i.unidade, i.cfop, i.origem, i.situacao, i.quantidade,
                                                  i.preco, i.aliquotaIcms, i.aliquotaFcp, 0},
                                                 i.valores);
        // The values passed above carry neither the item code nor the colour, so both are set
        // here, before the entry is added.
        e.item = i.item;
        e.cor = i.cor.trimmed();
        ficha.adiciona(e);
    }
    return ficha;
}

void GeraNfeVenda(ModeloNfeVenda modelo, VendaParaNfe& dados)
{
    Query& lista = dados.venda;
    // Must precede the field reads below, which take the store and sale number from the list's
    // current row.
    if (!lista.active() || lista.isEmpty() || lista.eof())
        throw ErroDeEntrada(QStringLiteral("Nenhuma venda selecionada: a Nf-e não foi gerada."));
    const EscritorNfe escritor = EscritorDoModelo(modelo);
    const PastaNfe pasta = PastaDoEscritor(escritor);
    const QString loja = lista.fieldByName(QStringLiteral("CDLOJA")).asString();
    const int nboleto = lista.fieldByName(QStringLiteral("NBOLETO")).asInteger();
    Database& db = lista.database();
    NotaVendaNfe nota(escritor, db, {loja, nboleto});

    EtapasNfe etapas;
    etapas.confere = [&] {
        nota.confere();
        if (nota.itensDaVenda().empty())
            throw ErroDeEntrada(QStringLiteral("A venda %1 não tem itens: a Nf-e não foi gerada.").arg(nboleto));
    };
    // The sale itself is stamped only when the number is new; its movements are stamped on every
    // call, so a repeated export writes the same number on them again.
    etapas.carimba = [&](Transaction& t, int numero, bool novo) {
        if (novo)
            CarimbaNotaNaVenda(t, loja, nboleto, QString::number(numero));
        CarimbaMovimentosNfe(t, loja, nboleto, QStringLiteral("51"), numero);
    };
    etapas.monta = [&](const QString& numero) { return nota.monta(numero); };
    etapas.ficha = [&] { return FichaDaNotaVendaNfe(nota); };
    // Only SubLimite sets this step; for the other models it stays as EtapasNfe leaves it. The
    // audit row is written through the transaction it is handed, not one of its own.
    if (modelo == ModeloNfeVenda::SubLimite)
        etapas.registra = [&](Transaction& t) {
            GravaUsuarioFez(t,
                            AuditoriaNotaEspelho(QString::number(nboleto),
                                                 dbvalue::toString(nota.cliente().value(QStringLiteral("FANTASIA"))),
                                                 dbvalue::toDouble(nota.cabecalho().value(QStringLiteral("TOTBOLETO")))),
                            sessao::UsuarioAtual());
        };
    const ResultadoNfe r =
        ExportaNfe(db, {loja, nboleto, QStringLiteral("V"), QStringLiteral("A venda %1").arg(nboleto)}, pasta, etapas);
    FechaExportacaoNfe(lista, nboleto, r, pasta);
}

// Follows the sale's path with three differences: the folder is asked for with the extra flag, the
// record comes from the note's own ficha(), and no audit step is set.
void GeraNfeOutraMovimentacao(ModeloNfeVenda modelo, VendaParaNfe& dados)
{
    Query& lista = dados.venda;
    if (!lista.active() || lista.isEmpty() || lista.eof())
        throw ErroDeEntrada(QStringLiteral("Nenhuma movimentação selecionada: a Nf-e não foi gerada."));
    const EscritorNfe escritor = EscritorDoModelo(modelo);
    const PastaNfe pasta = PastaDoEscritor(escritor, true);
    const QString loja = lista.fieldByName(QStringLiteral("CDLOJA")).asString();
    const int nboleto = lista.fieldByName(QStringLiteral("NBOLETO")).asInteger();
    Database& db = lista.database();
    NotaOutraMovimentacaoNfe nota(escritor, db, {loja, nboleto});

    EtapasNfe etapas;
    etapas.confere = [&] { nota.confere(); };
    // Only the movement's own stock rows: returns, consignments and transfers number theirs elsewhere.
    etapas.carimba = [&](Transaction& t, int numero, bool) {
        // CDMOVIM is read from the note's header when the step runs, where a sale passes the fixed
        // "51"; the new-number flag is ignored because nothing but the movements is stamped.
        CarimbaMovimentosNfe(t, loja, nboleto, dbvalue::toString(nota.cabecalho().value(QStringLiteral("CDMOVIM"))), numero);
    };
    etapas.monta = [&](const QString& numero) { return nota.monta(numero); };
    etapas.ficha = [&] { return nota.ficha(); };
    const ResultadoNfe r = ExportaNfe(
        db, {loja, nboleto, QStringLiteral("C"), QStringLiteral("A movimentação %1").arg(nboleto)}, pasta, etapas);
    FechaExportacaoNfe(lista, nboleto, r, pasta);
}

void RegistraEscritoresNfe()
{
    // The cast needs the enumerators of ModeloNfeVenda to run from 0 to kModelosNfeVenda - 1
    // without gaps; a model beyond that count would get no generator.
    for (int i = 0; i < kModelosNfeVenda; ++i) {
        const auto modelo = static_cast<ModeloNfeVenda>(i);
        // The model is captured by value because the generator is called after this loop's
        // variable is gone; the selected row arrives only with that call.
        RegistraGeradorNfeOutraMovimentacao(modelo, [modelo](VendaParaNfe& d) { GeraNfeOutraMovimentacao(modelo, d); });
    }
    for (int i = 0; i < kModelosNfeVenda; ++i) {
        const auto modelo = static_cast<ModeloNfeVenda>(i);
        RegistraGeradorNfeVenda(modelo, [modelo](VendaParaNfe& d) { GeraNfeVenda(modelo, d); });
    }
}

} // namespace nfe
