#include "fiscal/nfe/ExportacaoNfe.h"
#include "fiscal/nfe/FichaEfdNfe.h"

#include "core/Contadores.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "core/VXSystem.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/NotaVendaNfe.h"
#include "platform/Caminhos.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <optional>

namespace nfe {

namespace exportacaonfe {

struct LidoNfe {
    int nfe = 0;
    QString emissora;
    QString chave;        // the authorised note's key, where one is recorded
    bool cancelada = false;
};

bool VendaNfeDocumento(const DocumentoNfe& d)
{
    return d.tabela == QLatin1String("CABVENDAS");
}

// The document's row: its store and number, or its number alone.
QString CondicaoDocumentoNfe(const DocumentoNfe& d)
{
    return (d.daLoja ? QStringLiteral("CDLOJA = :CDLOJA and ") : QString()) + d.chave + QStringLiteral(" = :NBOLETO");
}

// The document's number and issuing store as stored now; under `trava`, the row held until the run
// ends. Nothing read for a row that is not there.
std::optional<LidoNfe> LeDocumento(Transaction& t, const DocumentoNfe& d, bool trava)
{
    Query q(t.database(), t);
    q.setSql(SelecaoDocumentoNfe(d, (VendaNfeDocumento(d) ? QStringLiteral("NFE, CDLOJA3") : QStringLiteral("NFE, ''")) +
                                        QStringLiteral(", CHV_NFE, CANCELADO")) +
             (trava ? QStringLiteral(" with lock") : QString()));
    ParametrosDocumentoNfe(q, d);
    q.open();
    if (q.eof())
        return std::nullopt;
    LidoNfe l;
    l.nfe = q.field(0).isNull() ? 0 : q.field(0).asInteger();
    l.emissora = q.field(1).asString().trimmed();
    l.chave = q.field(2).asString().trimmed();
    l.cancelada = q.field(3).asString().trimmed().toUpper() == QLatin1String("S");
    return l;
}

LidoNfe LeSobTrava(Transaction& t, const DocumentoNfe& d)
{
    const std::optional<LidoNfe> l = LeDocumento(t, d, true);
    if (!l)
        throw ErroDeEntrada(QStringLiteral("%1 não foi encontrada na loja %2: a Nf-e não foi gerada.").arg(d.nome, d.loja));
    return *l;
}

// "desta venda" of "A venda 12": the document's kind, without its number.
QString DestaNfe(const DocumentoNfe& d)
{
    return QStringLiteral("desta ") + d.nome.mid(2).section(QLatin1Char(' '), 0, -2);
}

// The authority holds the note as it was issued: another file of it would be another note under
// the same number, and its kept figures would no longer be the note's. (A key on a document never
// numbered is no note of its export.)
void RecusaNotaAutorizada(const DocumentoNfe& d, const LidoNfe& lido)
{
    if (lido.nfe > 0 && !lido.chave.isEmpty() && !lido.cancelada)
        throw ErroDeEntrada(QStringLiteral("A NF-e %1 %2 já foi autorizada (chave %3): ela não é gerada de novo e nada foi "
                                           "gravado. Para corrigi-la, emita uma carta de correção ou cancele-a no programa "
                                           "emissor.")
                                .arg(lido.nfe)
                                .arg(DestaNfe(d), lido.chave));
    // A cancelled note's number is spent at the authority, and the document keeps the cancelled
    // note's key for the books: its file again would be refused there, and a new number on this
    // document would take the cancelled note out of them.
    if (lido.nfe > 0 && lido.cancelada)
        throw ErroDeEntrada(QStringLiteral("A NF-e %1 %2 foi cancelada%3: o número de uma nota cancelada não é usado de novo e "
                                           "nada foi gravado. Para emitir a nota destas mercadorias, lance um novo documento e "
                                           "gere a NF-e dele.")
                                .arg(lido.nfe)
                                .arg(DestaNfe(d), lido.chave.isEmpty() ? QString()
                                                                       : QStringLiteral(" (chave %1)").arg(lido.chave)));
}

// The issuer's CNPJ of a note's file (its C02 record), empty when the file has none.
QString EmitenteDoArquivo(const QByteArray& bytes)
{
    for (const QByteArray& linha : bytes.split('\n'))
        if (linha.startsWith("C02|"))
            return QString::fromLatin1(linha.trimmed()).section(QLatin1Char('|'), 1, 1);
    return QString();
}

QString OutraNotaNaPasta(const QString& numero, const PastaNfe& pasta)
{
    return QStringLiteral("O arquivo %1.TXT de outra nota ainda está na pasta %2: a NF-e não foi gerada.")
        .arg(numero, pasta.pasta);
}

// Every store numbers from its own counter into the same folder, so a name may hold another store's
// note that the issuing program has not taken yet: a new number never replaces a file, and a note
// numbered before replaces only its own (same number, and no other issuer named in it).
void GravaArquivo(const QString& local, const QString& windows, const QByteArray& bytes, bool novo,
                  const ArquivoNfe& nota, const QString& numero, const PastaNfe& pasta)
{
    const auto falha = [&](const QString& erro) {
        return ErroDeEntrada(QStringLiteral("O arquivo %1 não pôde ser gravado (%2): a Nf-e não foi gerada.").arg(windows, erro));
    };
    if (QFileInfo(local).isDir())
        throw falha(QStringLiteral("uma pasta tem esse nome"));
    QFile existente(local);
    if (existente.exists()) {
        // A file that names no issuer (cut short, emptied) is no other note's.
        if (!existente.open(QIODevice::ReadOnly))
            throw falha(existente.errorString());
        const QString emitente = EmitenteDoArquivo(existente.readAll());
        if (novo || (!emitente.isEmpty() && emitente != nota.registro(QStringLiteral("C02")).campo(1)))
            throw ErroDeEntrada(OutraNotaNaPasta(numero, pasta));
        existente.close();
        // Written beside the final name and renamed onto it: a reader never finds half a note.
        QSaveFile f(local);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            throw falha(f.errorString());
        return;
    }
    // Renamed onto a name that must still be free: another workstation's note written meanwhile
    // makes the rename fail instead of being replaced.
    QTemporaryFile f(local + QStringLiteral(".XXXXXX"));
    if (!f.open() || f.write(bytes) != bytes.size() || !f.flush())
        throw falha(f.errorString());
    if (!f.rename(local)) {
        if (QFileInfo::exists(local))
            throw ErroDeEntrada(OutraNotaNaPasta(numero, pasta));
        throw falha(f.errorString());
    }
    // The note under its own name is no temporary file any more.
    f.setAutoRemove(false);
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther);
}

} // namespace exportacaonfe

QString SelecaoDocumentoNfe(const DocumentoNfe& d, const QString& colunas)
{
    using namespace exportacaonfe;
    if (VendaNfeDocumento(d))
        return QStringLiteral("select %1 from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO and TBOLETO = :TBOLETO")
            .arg(colunas);
    return QStringLiteral("select %1 from %2 where %3").arg(colunas, d.tabela, CondicaoDocumentoNfe(d));
}

void ParametrosDocumentoNfe(Query& q, const DocumentoNfe& d)
{
    using namespace exportacaonfe;
    if (d.daLoja || VendaNfeDocumento(d))
        q.setParam(QStringLiteral("CDLOJA"), d.loja);
    q.setParam(QStringLiteral("NBOLETO"), d.nboleto);
    if (VendaNfeDocumento(d))
        q.setParam(QStringLiteral("TBOLETO"), d.tboleto);
}

PastaNfe PastaDoEscritor(EscritorNfe escritor, bool quebraNaMensagem)
{
    const auto fixa = [](const char* pasta) {
        const QString p = QLatin1String("C:\\") + QLatin1String(pasta) + QLatin1String("\\TODASEMPRESAS\\NF_E\\");
        return PastaNfe{p, p};
    };
    switch (escritor) {
    case EscritorNfe::Corvanti:
        return fixa("TOLVARCORVA");
    case EscritorNfe::Fandrovia:
        return fixa("TOLVARFANDRO");
    case EscritorNfe::Pardumix:
        return fixa("TOLVARNFEPARDUMIX");
    case EscritorNfe::Nfe310:
        return {PastaExe + QStringLiteral("NF_E\\"),
                (quebraNaMensagem ? QStringLiteral("\r") : QString()) + PastaExe + QStringLiteral("NF_E")};
    case EscritorNfe::Nfe400:
    case EscritorNfe::SubLimite:
    case EscritorNfe::Nfe310Nova:
        break;
    }
    return fixa("TOLVARNFE");
}

PastaNfe PastaNfeDocumentos()
{
    // The 4.00 writers of the store's sales (the free issuer's and the sub-limit one) share it.
    return PastaDoEscritor(EscritorNfe::Nfe400);
}

void CarimbaNotaDaDevolucaoNfe(Transaction& transacao, const QString& tabela, const QString& loja, int nboleto, int numero)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update %1 set NF1 = :NF1 where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO").arg(tabela));
    q.setParam(QStringLiteral("NF1"), NumeroNfe(numero));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.setParam(QStringLiteral("NBOLETO"), nboleto);
    q.execSql();
}

void FechaExportacaoNfe(Query& lista, int nboleto, const ResultadoNfe& r, const PastaNfe& pasta, const QString& chave)
{
    if (r.numero == 0)
        return;
    AvisoUsuario(MensagemArquivoNfe(r.numero, pasta), QStringLiteral("OK"), QStringLiteral("I"));
    lista.close();
    lista.open();
    lista.locate(chave, nboleto);
}

QString MensagemArquivoNfe(int numero, const PastaNfe& pasta)
{
    return QStringLiteral("Arquivo :    < ") + NumeroNfe(numero) + QStringLiteral(".TXT  >    gerado na pasta ") +
           pasta.naMensagem;
}

void CarimbaMovimentosNfe(Transaction& transacao, const QString& loja, int nboleto, const QString& cdmovim, int numero)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update LANCAMOVIM set NF = :NF where LOJAORG = :LOJA and NDCASS = :NDCASS and CDMOVIM = :CDMOVIM"));
    q.setParam(QStringLiteral("NF"), NumeroNfe(numero));
    q.setParam(QStringLiteral("LOJA"), loja);
    q.setParam(QStringLiteral("NDCASS"), QString::number(nboleto));
    q.setParam(QStringLiteral("CDMOVIM"), cdmovim);
    q.execSql();
}

ResultadoNfe ExportaNfe(Database& db, const DocumentoNfe& documento, const PastaNfe& pasta, const EtapasNfe& etapas)
{
    using namespace exportacaonfe;
    Transaction& t = db.defaultTransaction();
    t.ensureStarted();
    ResultadoNfe r;
    bool arquivoEscrito = false;
    const auto desfaz = [&] {
        if (arquivoEscrito)
            QFile::remove(r.arquivo);
        DesfazTransacao(t);
    };
    try {
        // Told before what the note's checks would refuse of a register changed since; held to
        // under the lock, where the number is taken.
        if (const std::optional<LidoNfe> antes = LeDocumento(t, documento, false))
            RecusaNotaAutorizada(documento, *antes);
        if (etapas.confere)
            etapas.confere();
        const LidoNfe lido = LeSobTrava(t, documento);
        RecusaNotaAutorizada(documento, lido);
        r.novo = lido.nfe == 0;
        r.numero = r.novo ? AvancaProximaNfe(t, lido.emissora.isEmpty() ? documento.loja : lido.emissora) : lido.nfe;
        if (r.novo) {
            Query q(db, t);
            if (VendaNfeDocumento(documento))
                q.setSql(QStringLiteral("update CABVENDAS set NFE = :NFE where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                                        "and TBOLETO = :TBOLETO"));
            else
                q.setSql(QStringLiteral("update %1 set NFE = :NFE where %2").arg(documento.tabela, CondicaoDocumentoNfe(documento)));
            q.setParam(QStringLiteral("NFE"), r.numero);
            ParametrosDocumentoNfe(q, documento);
            q.execSql();
        }
        if (etapas.carimba)
            etapas.carimba(t, r.numero, r.novo);
        const QString numero = NumeroNfe(r.numero);
        const ArquivoNfe nota = etapas.monta(numero);
        const QByteArray bytes = nota.bytes();
        if (etapas.registra)
            etapas.registra(t);
        if (etapas.ficha)
            GravaFichaEfdNfe(t, documento, etapas.ficha());

        // The issuing program reads the folder; a new installation may not have it yet, so the first
        // export makes it.
        if (const QString local = caminhos::local(pasta.pasta); !QFileInfo(local).isDir() && !QDir().mkpath(local))
            throw ErroDeEntrada(
                QStringLiteral("A pasta %1 não existe e não pôde ser criada: a Nf-e não foi gerada.").arg(pasta.pasta));
        const QString nome = pasta.pasta + numero + QStringLiteral(".TXT");
        r.arquivo = caminhos::local(nome);
        GravaArquivo(r.arquivo, nome, bytes, r.novo, nota, numero, pasta);
        arquivoEscrito = true;
    } catch (const DbError& e) {
        desfaz();
        if (e.isLockConflict())
            throw ErroDeEntrada(QStringLiteral("%1 está sendo exportada ou alterada em outra estação neste momento: nada "
                                               "foi gravado. Tente de novo em instantes.")
                                    .arg(documento.nome));
        throw;
    } catch (...) {
        desfaz();
        throw;
    }
    try {
        if (!GravaTransacao(t)) {
            QFile::remove(r.arquivo);
            return ResultadoNfe();
        }
    } catch (...) {
        desfaz();
        throw;
    }
    return r;
}

} // namespace nfe
