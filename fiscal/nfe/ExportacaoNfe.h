#pragma once
// The frame of every NF-e text export: the document's number, its stamps and its file stand or fall
// together. A number taken for a file never written would be a gap the firm must void, so the run
// numbers, stamps, builds every line in memory, writes the file under a temporary name in its folder,
// renames it onto "<number>.TXT" and only then commits; any failure on the way takes everything back
// and leaves no file behind.
//
// The document's NF-e number is re-read under a row lock, so a list row read before another
// workstation numbered the document, or a second export running at once, never numbers it twice.
#include "fiscal/nfe/RegistroNfe.h"

#include <QString>

#include <functional>

class Database;
class Query;
class Transaction;

namespace nfe {

struct FichaEfdNfe;

// Where a writer puts its file, as the system writes it: a Windows folder with its closing
// backslash, mapped to the local folder by caminhos::local; the closing message names it as
// `naMensagem` (some writers leave the backslash out).
struct PastaNfe {
    QString pasta;
    QString naMensagem;
};

// The document an export numbers: a row of the current store in its header table (CABVENDAS, or a
// return's header), keyed by CDLOJA and NBOLETO; or a row keyed by its number alone where numbers
// are unique across stores (a consignment's NDOCUM).
struct DocumentoNfe {
    QString loja;          // the current store: the document's own rows
    int nboleto = 0;
    QString tboleto;       // CABVENDAS: "V" a sale, "C" an other movement
    QString nome;          // "A venda 12", for the messages
    // The header table (a name of the code, never of the user); any other than CABVENDAS has no
    // TBOLETO and no issuing store of its own: the current store numbers it.
    QString tabela = QStringLiteral("CABVENDAS");
    // The number's column, and whether the store is part of the key (never for CABVENDAS's
    // neighbours keyed by a number of their own).
    QString chave = QStringLiteral("NBOLETO");
    bool daLoja = true;
};

// "select <colunas> from <the header> where <the document's row>", and its parameters.
QString SelecaoDocumentoNfe(const DocumentoNfe& documento, const QString& colunas);
void ParametrosDocumentoNfe(Query& consulta, const DocumentoNfe& documento);

// What a kind of document adds to the frame, in the order the run calls them.
struct EtapasNfe {
    // Refuses (ErroDeEntrada) what would give a wrong note, before anything is taken.
    std::function<void()> confere;
    // The stamps besides CABVENDAS.NFE, in the run's transaction; `novo` when the number was taken now.
    std::function<void(Transaction&, int numero, bool novo)> carimba;
    // The note's records under the number text.
    std::function<ArquivoNfe(const QString& numero)> monta;
    // Further rows of the run (an audit row), in its transaction, before the commit.
    std::function<void(Transaction&)> registra;
    // After `monta`: what the fiscal books declare of the note, kept in the run's transaction.
    std::function<FichaEfdNfe()> ficha;
};

struct ResultadoNfe {
    int numero = 0;
    bool novo = false;      // the number was taken by this run
    QString arquivo;        // the local file written
};

// Runs one export on the connection's default transaction. Throws ErroDeEntrada (a refusal, a
// document whose note is authorised, its key recorded and not cancelled, read under the row's lock:
// "A NF-e N desta venda já foi autorizada (chave …)"; one whose note was cancelled, whose number is
// not used again: "A NF-e N desta venda foi cancelada (chave …)"; the document numbered elsewhere
// at this moment, a folder that cannot be made, a file that cannot be written) or the database's error once
// everything is taken back; returns after the commit. A commit that fails
// is told and undone by the program's commit point: then the file is removed and the result's
// `numero` is 0.
ResultadoNfe ExportaNfe(Database& db, const DocumentoNfe& documento, const PastaNfe& pasta, const EtapasNfe& etapas);

// After the commit: where the file went, and the list read again, still on the exported row (nothing
// when the commit failed: told and undone by the commit point).
void FechaExportacaoNfe(Query& lista, int nboleto, const ResultadoNfe& r, const PastaNfe& pasta,
                        const QString& chave = QStringLiteral("NBOLETO"));

// The folder of each writer, the same for every kind of document: GeraNfeTxt310 writes into the
// program's folder's "NF_E\" and names it without the closing backslash; `quebraNaMensagem` puts a
// line break before that folder in the message (the other movements' list).
enum class EscritorNfe;
PastaNfe PastaDoEscritor(EscritorNfe escritor, bool quebraNaMensagem = false);

// The folder of the returns' and consignments' notes: the folder of the store's own 4.00 notes,
// where its sales' notes go, so that the issuing program finds every note of the store in one place.
PastaNfe PastaNfeDocumentos();

// "Arquivo :    < 42.TXT  >    gerado na pasta C:\...\"
QString MensagemArquivoNfe(int numero, const PastaNfe& pasta);

// Sets a return's own note number (NF1 of its header `tabela`, a name of the code, keyed by
// CDLOJA and NBOLETO) to the NF-e's: the number the clerk typed is the note's from then on.
void CarimbaNotaDaDevolucaoNfe(Transaction& transacao, const QString& tabela, const QString& loja, int nboleto,
                               int numero);

// Sets LANCAMOVIM.NF on the document's own stock rows: the current store's rows of its number and
// its movement code.
void CarimbaMovimentosNfe(Transaction& transacao, const QString& loja, int nboleto, const QString& cdmovim, int numero);

} // namespace nfe
