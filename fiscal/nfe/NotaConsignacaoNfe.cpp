/*
 * Builds and exports the note of a consignment between two stores, or of the return of one. The
 * document is read once from the database and kept; from those rows a neutral note is assembled,
 * which the shared routines check and turn into the file. Checking and building both start from
 * that same assembly, so what is checked is what is written, the note number apart. The export
 * entry points take the selected row of a list, wrap the check and the build as steps, and hand
 * them to the common export. The document type decides the tables, the purpose, the references and
 * the tax rules throughout.
 */
#include "fiscal/nfe/NotaConsignacaoNfe.h"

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
#include "fiscal/nfe/NotaVendaNfe.h"
#include "fiscal/nfe/RegistrosComunsNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

#include <algorithm>

namespace nfe {

namespace notaconsignacaonfe {

bool EhDevolucaoConsigNfe(DocumentoConsignacaoNfe tipo)
{
    return tipo == DocumentoConsignacaoNfe::Devolucao;
}

// A consignment writes the rated PIS and COFINS records for kind "01" only; "02" gives none.
QString KindConsignacaoNfe(const QString& kind)
{
    // Only an exact "02" is blanked; any other kind passes unchanged. Returns do not come through
    // here, as their operation decides instead.
    return kind == QLatin1String("02") ? QString() : kind;
}

} // namespace notaconsignacaonfe

// Nothing is read here; the first confere() or monta() does it. The clock pointer is kept and
// handed on at each assembly, so it must outlive this object.
NotaConsignacaoNfe::NotaConsignacaoNfe(Database& db, DocumentoConsignacaoNfe tipo, QString loja, int ndocum,
                                       const RelogioNfe* relogio)
    : db_(db), tipo_(tipo), loja_(std::move(loja)), ndocum_(ndocum), relogio_(relogio)
{
}

// Loads the header, both stores, the items and, for a return, the keys of the consignments it
// refers to. Later calls return at once, so a check and the build after it work on the same rows
// even if the database changes between them.
void NotaConsignacaoNfe::le()
{
    using namespace notaconsignacaonfe;
    if (lido_)
        return;
    const bool devolucao = EhDevolucaoConsigNfe(tipo_);
    const QVariantMap chave{{QStringLiteral("NDOCUM"), ndocum_}};
    cabecalho_ = BuscaLinha(db_, devolucao ? QStringLiteral("select * from CABDEVCONSIG where NDOCUM = :NDOCUM")
                                           : QStringLiteral("select * from CABCONSIG where NDOCUM = :NDOCUM"),
                            chave);
    if (cabecalho_.isEmpty())
        throw ErroDeEntrada((devolucao ? QStringLiteral("A devolução de consignação %1 não foi encontrada: a Nf-e não foi gerada.")
                                       : QStringLiteral("A consignação %1 não foi encontrada: a Nf-e não foi gerada."))
                                .arg(ndocum_));
    // The issuing store is the one the caller passed, not one read from the document; the
    // receiving store comes from the header's LOJADEST.
    lojaRow_ = BuscaLinha(db_, QStringLiteral("select * from LOJA where CDLOJA = :CDLOJA"), {{QStringLiteral("CDLOJA"), loja_}});
    destino_ = BuscaLinha(db_, QStringLiteral("select * from LOJA where CDLOJA = :CDLOJA"),
                          {{QStringLiteral("CDLOJA"), AparadoNfe(cabecalho_, "LOJADEST")}});
    if (devolucao) {
        const QVariantMap op = BuscaLinha(db_, QStringLiteral("select USAPIS, USACOFINS from OPFISCAL where CFOP = :CFOP"),
                                          {{QStringLiteral("CFOP"), TextoNfe(cabecalho_, "CFOP")}});
        // Anything other than "S" counts as no, so a CFOP without these marks leaves the return
        // without PIS and COFINS groups.
        usaPis_ = TextoNfe(op, "USAPIS") == QLatin1String("S");
        usaCofins_ = TextoNfe(op, "USACOFINS") == QLatin1String("S");
    }
    // The items keep their document number as text; in product order, so that the same document
    // always gives the same file.
    const QString colunas = devolucao ? QStringLiteral("d.QTDE_DEVOL as QTDNOTA, d.PRUNIT as PRECONOTA")
                                      : QStringLiteral("d.QUANTIDADE as QTDNOTA, d.CUSTO as PRECONOTA");
    // The two item tables name quantity and price differently; the aliases QTDNOTA and PRECONOTA
    // let nota() read either without knowing which it was.
    const QString itens = devolucao ? QStringLiteral("DEVCONSIG_ITENS") : QStringLiteral("CONSIG_ITENS");
    // Only the return's items carry NDOCUM1. It is also the second sort key, since one product may
    // come back from several consignments and would otherwise have no settled order.
    const QString colunas2 = devolucao ? colunas + QStringLiteral(", d.NDOCUM1") : colunas;
    // Left joins keep an item whose product or tax row is missing, so it still reaches the check
    // instead of silently dropping out of the note.
    linhas_ = BuscaLinhas(db_, QStringLiteral("select d.CDMRC, d.ICMS, %1, m.DESCRMERC, m.CDUND, m.CUSTO, i.NCM, i.ORIGMERC, "
                                              "i.ESPECIETRIB, i.CST, i.ICMSSUBSTITUICAO, i.TIPOPIS, i.ESPECIECOFINS, i.VLRICMSST, i.CUSTOSUBST from %2 d "
                                              "left join MERCAD m on m.CDMRC = d.CDMRC left join IMPOSTOMERC i on "
                                              "i.CDMRC = d.CDMRC where d.NDOCUM = :NDOCUM order by d.CDMRC%3")
                                   .arg(colunas2, itens, devolucao ? QStringLiteral(", d.NDOCUM1") : QString()),
                          {{QStringLiteral("NDOCUM"), QString::number(ndocum_)}});
    // A read that failed partway may have left keys here; without the clearing, the next attempt
    // would list them twice.
    chaves_.clear();
    if (devolucao) {
        // The consignments returned: each item's own (a several-note return), else the header's; one
        // reference per consignment, in their order.
        std::vector<qint64> consignacoes;
        for (const QVariantMap& linha : linhas_) {
            // A null or non-numeric value converts to 0 and is passed over below.
            const qint64 c = dbvalue::toString(linha.value(QStringLiteral("NDOCUM1"))).toLongLong();
            if (c > 0)
                consignacoes.push_back(c);
        }
        // The header counts only when no item names a consignment. If some items do, the ones
        // without a number add nothing.
        if (consignacoes.empty())
            consignacoes.push_back(dbvalue::toString(cabecalho_.value(QStringLiteral("NDOCUM1"))).toLongLong());
        // std::unique drops only neighbouring repeats, so the sort must come first: 7, 5, 7
        // becomes 5, 7, 7 and then 5, 7.
        std::sort(consignacoes.begin(), consignacoes.end());
        consignacoes.erase(std::unique(consignacoes.begin(), consignacoes.end()), consignacoes.end());
        for (qint64 c : consignacoes) {
            const QVariantMap v = BuscaLinha(db_, QStringLiteral("select CHV_NFE, CANCELADO from CABCONSIG where NDOCUM = :NDOCUM"),
                                             {{QStringLiteral("NDOCUM"), c}});
            // One consignment that cannot be found refuses the whole return, even when the others
            // were found.
            if (v.isEmpty())
                throw ErroDeEntrada(QStringLiteral("A consignação %1, que a devolução de consignação %2 referencia, não foi "
                                                   "encontrada: a Nf-e da devolução não foi gerada.")
                                        .arg(c)
                                        .arg(ndocum_));
            chaves_ << ChaveReferenciadaNfe(TextoNfe(v, "CHV_NFE"), QStringLiteral("A consignação %1").arg(c), ndocum_,
                                            OndeRegistrarChaveNfe(NotaEmitida::Consignacao),
                                            TextoNfe(v, "CANCELADO") == QLatin1String("S"));
        }
    }
    // Set last, so that a refusal above leaves the document unread and the next call starts over.
    lido_ = true;
}

// Assembles the note afresh on each call from the rows le() has kept, so le() must have run
// before. The number is the only thing that varies between calls.
NotaDocumentoNfe NotaConsignacaoNfe::nota(const QString& numero) const
{
    using namespace notaconsignacaonfe;
    const bool devolucao = EhDevolucaoConsigNfe(tipo_);
    NotaDocumentoNfe n = InicioNotaDocumentoNfe(lojaRow_, cabecalho_, numero, relogio_);
    // A consignment goes out of the issuing store to the other store, an ordinary note. Its return is
    // a return of the consignment's note, an entry or an exit as its CFOP says (1918 comes in).
    n.tpNF = devolucao ? TipoDaNotaDoCfopNfe(n.cfop) : QStringLiteral("1");
    // In the NF-e standard, purpose "4" is a return of goods and "1" an ordinary note.
    n.finNFe = devolucao ? QStringLiteral("4") : QStringLiteral("1");
    if (devolucao)
        n.referencias = chaves_;
    n.destinatario = DestinatarioLojaNfe(destino_);
    for (const QVariantMap& linha : linhas_) {
        ItemDocumentoNfe v = ProdutoDaLinhaNfe(linha);
        // The item rows select no CFOP of their own: the whole note goes under a single one.
        v.cfop = n.cfop;
        v.quantidade = NumeroDaLinha(linha, "QTDNOTA");
        v.preco = NumeroDaLinha(linha, "PRECONOTA");
        v.aliquota = NumeroDaLinha(linha, "ICMS");
        // An empty kind writes no group.
        if (devolucao) {
            // In a return the marks of the operation decide and the product's kind is kept or
            // dropped whole; in a consignment the kind itself decides.
            v.pis = usaPis_ ? v.pis : QString();
            v.cofins = usaCofins_ ? v.cofins : QString();
        } else {
            v.pis = KindConsignacaoNfe(v.pis);
            v.cofins = KindConsignacaoNfe(v.cofins);
        }
        n.itens.push_back(v);
    }
    // A return goes out with a fixed freight mode and no transport data; a consignment takes both
    // from its header row.
    if (devolucao) {
        n.modFrete = QStringLiteral("0");
    } else {
        n.modFrete = ModalidadeFreteNfe(cabecalho_);
        n.transporte = cabecalho_;
    }
    return n;
}

// Runs before a number exists, hence the empty one. A refusal leaves as an exception, and nothing
// is written here.
void NotaConsignacaoNfe::confere()
{
    le();
    ConfereNotaDocumentoNfe(db_, nota(QString()));
}

// Checks again before building, so a caller that goes straight to monta() cannot get an unchecked
// note. The repeat does not read the document again.
ArquivoNfe NotaConsignacaoNfe::monta(const QString& numero, FichaEfdNfe* ficha)
{
    confere();
    return MontaNotaDocumentoNfe(db_, nota(numero), nullptr, ficha);
}

namespace notaconsignacaonfe {

// The steps capture the local note and record by reference, so they are valid only until this
// function returns; the export has to run them within the call.
void ExportaConsignacaoNfe(Query& lista, const QString& loja, DocumentoConsignacaoNfe tipo, const PastaNfe& pasta)
{
    const bool devolucao = EhDevolucaoConsigNfe(tipo);
    // Tested before the field is read: a closed or empty list, or one past its end, has no current
    // row to take the number from.
    if (!lista.active() || lista.isEmpty() || lista.eof())
        throw ErroDeEntrada(devolucao ? QStringLiteral("Nenhuma devolução selecionada: a Nf-e não foi gerada.")
                                      : QStringLiteral("Nenhuma consignação selecionada: a Nf-e não foi gerada."));
    const int ndocum = lista.fieldByName(QStringLiteral("NDOCUM")).asInteger();
    Database& db = lista.database();
    NotaConsignacaoNfe nota(db, tipo, loja, ndocum);
    EtapasNfe etapas;
    etapas.confere = [&] { nota.confere(); };
    FichaEfdNfe ficha;
    etapas.monta = [&](const QString& numero) {
        // Each build starts from a blank record, so that a repeated build does not add to what an
        // earlier one left.
        ficha = FichaEfdNfe();
        return nota.monta(numero, &ficha);
    };
    // Hands out a copy of what the last build filled in; before any build it is blank.
    etapas.ficha = [&] { return ficha; };
    DocumentoNfe documento;
    documento.loja = loja;
    documento.nboleto = ndocum;
    documento.nome = (devolucao ? QStringLiteral("A devolução de consignação %1") : QStringLiteral("A consignação %1")).arg(ndocum);
    documento.tabela = devolucao ? QStringLiteral("CABDEVCONSIG") : QStringLiteral("CABCONSIG");
    // Consignment numbers are unique across stores.
    documento.chave = QStringLiteral("NDOCUM");
    documento.daLoja = false;
    // The export is an argument of the closing call and so finishes first; if it throws, the list
    // is not touched by the closing step.
    FechaExportacaoNfe(lista, ndocum, ExportaNfe(db, documento, pasta, etapas), pasta, QStringLiteral("NDOCUM"));
}

} // namespace notaconsignacaonfe

// This and the return's entry point differ only in the document type they pass; both write to the
// same documents folder.
void GeraNfeConsignacao(Query& lista, const QString& loja)
{
    notaconsignacaonfe::ExportaConsignacaoNfe(lista, loja, DocumentoConsignacaoNfe::Consignacao, PastaNfeDocumentos());
}

void GeraNfeDevolucaoConsignacao(Query& lista, const QString& loja)
{
    notaconsignacaonfe::ExportaConsignacaoNfe(lista, loja, DocumentoConsignacaoNfe::Devolucao, PastaNfeDocumentos());
}

} // namespace nfe
