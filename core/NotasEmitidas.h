#pragma once
// The documents the store issues an NF-e for, and the one door between their lists and the rules
// that record the key the issuing program returned: typed (or read by a bar-code reader) on the
// list's row, or read from the program's authorised XML files. The NF-e layer registers the rules
// (nfe::RegistraChavesNfe); a list whose door is empty leaves its commands disabled.
#include <QString>

#include <functional>
#include <utility>

class Transaction;

enum class NotaEmitida {
    Venda,                  // CABVENDAS, TBOLETO "V"
    OutraMovimentacao,      // CABVENDAS, TBOLETO "C"
    DevolucaoVenda,         // CABDEVVENDAS (of one note and of several)
    DevolucaoCompra,        // CABDEVCOMPRAS
    Consignacao,            // CABCONSIG, by NDOCUM alone
    DevolucaoConsignacao,   // CABDEVCONSIG, by NDOCUM alone
    Compra,                 // CABCOMPRAS: the supplier's note, checked against its header
};

// The document on a list's row: its kind, the list's store and its number (a purchase: its
// supplier and note number instead). `numero` 0 (and an empty `nota`) when the row is empty.
struct DocumentoEmitido {
    DocumentoEmitido() = default;
    DocumentoEmitido(NotaEmitida t, QString l, int n = 0, int f = 0, QString nf = QString())
        : tipo(t), loja(std::move(l)), numero(n), fornecedor(f), nota(std::move(nf))
    {
    }
    NotaEmitida tipo = NotaEmitida::Venda;
    QString loja;
    int numero = 0;
    int fornecedor = 0;
    QString nota;
};

// "a venda 12", "a devolução de compra 3", "a compra 55 do fornecedor 7": the document with its
// article, as a message names it.
QString NomeNotaEmitida(const DocumentoEmitido& documento);

// The menu path of the list where the kind's key is recorded ("Vendas > Espelho venda").
QString OndeRegistrarChaveNfe(NotaEmitida tipo);
// The menu entry of that list.
QString EntradaDaListaDaChaveNfe(NotaEmitida tipo);

// The 44 places of a key typed in groups, read with blanks, dots or dashes: its digits and letters,
// in upper case.
QString ChaveDigitadaNfe(const QString& texto);

// The header of a kind of the store's own documents (not a purchase): its table, its number
// column, the list's store column, the rows of the kind in a shared table, and whether the list's
// store is part of the row's key (a consignment's number is unique across stores).
struct CabecalhoNotaEmitida {
    const char* tabela;
    const char* numero;
    const char* loja;
    const char* filtro;
    bool daLoja;
};
CabecalhoNotaEmitida CabecalhoDaNotaEmitida(NotaEmitida tipo);

// A document whose note is in force (its key recorded and not cancelled) stays as the authority
// holds it: its deletion is refused (ErroDeEntrada naming the note and its key). The header is
// read under its row's lock in `transacao`, so a key recorded at another workstation meanwhile is
// either seen or waits for the deletion. Nothing when the row is not there.
void RecusaExclusaoDaNotaEmVigor(Transaction& transacao, const DocumentoEmitido& documento);
// The same rule as a condition on the header `tabela` (a table or alias of the code's own, with
// CHV_NFE and CANCELADO), for a statement over many documents.
QString CondicaoNotaEmVigor(const QString& tabela);

struct ServicoChavesNfe {
    // Records the key (its 44 places) on the document, in the caller's transaction; refuses with
    // ErroDeEntrada, having written nothing.
    std::function<void(Transaction&, const DocumentoEmitido&, const QString& chave)> registra;
    // Reads the authorised files of the local folder, records each on its document (committing each
    // file by itself) and returns the report of what was recorded and what was not, and why.
    std::function<QString(Transaction&, const QString& pasta)> lePasta;
};
void RegistraServicoChavesNfe(ServicoChavesNfe servico);
const ServicoChavesNfe& ServicoDeChavesNfe();
