#pragma once
// What every document editor (a sale, a return, a consignment, a note, an order ...) shares: the
// header's fields declared once as a field table (core/CamposTela.h), the fill from the list's row
// with that row kept as read (RegistroLido), and the one save flow. A document's window inherits it
// beside its dialog class and says only what differs:
//
//     class TFrm_CabNotas : public TDialogoComSaida, public EditorDocumento {
//         // in the constructor, once its edits exist:
//         //     DeclaraCabecalho(this, "CABNOTAFISCAL", {"CDLOJA", "NBOLETO", "NF"}, {{Edt_CfOp, "CFOP", ...}, ...});
//         void AoAbrir(const DataSet& linha) override;             // what the table does not show (the key)
//         bool ConfereDocumento() override;                         // the checks, each telling its refusal
//         QVariant GravaDocumento(Transaction& t) override;         // ValoresCabecalho() and CabecalhoLido()
//                                                                   // handed to the document's rule
//         void FechaDocumento() override;
//     };
//
// The list opens it with AbreDocumento(lista) on its current row (Alterar) or IncluiDocumento(&lista)
// (Incluir) and writes none of the editor's members beyond an inclusion's defaults. The rule, inside
// the saving transaction, writes the header through the one row write (core/GravacaoCadastro.h),
// which compares the columns it writes with the row as read under the row's lock before it writes.
#include "core/CamposTela.h"
#include "core/GravacaoCadastro.h"
#include "core/RegistroLido.h"
#include "db/Query.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <optional>

class DataSet;

class QWidget;
class Transaction;

class EditorDocumento {
public:
    virtual ~EditorDocumento();

    // Alterar: the header shown from the current row of the list's query, the row kept as read
    // (only the header table's own columns; a join's are never compared), then AoAbrir. The list is
    // reopened on the document after its save.
    void AbreDocumento(Query& lista);
    // Incluir: nothing is read or kept; the list (when given) is reopened on the new document.
    void IncluiDocumento(Query* lista);

    const QList<CampoTela>& CamposCabecalho() const { return campos_; }
    // The header as the save writes it: each column of the table with the value of its field.
    // A field whose text the database cannot hold throws ErroDeEntrada (the field focused).
    ValoresCadastro ValoresCabecalho() const;
    // The header row as read; nullptr for an inclusion.
    const RegistroLido* CabecalhoLido() const { return lido_.Guardado() ? &lido_ : nullptr; }
    // Shows a value in the field of the column (a column the table has not: nothing).
    void MostraNoCabecalho(const char* coluna, const QVariant& valor) const;

    // The save: ConfereDocumento, ConfirmaGravacao, then GravaDocumento inside the transaction, the
    // commit, AposGravar, the list reopened on the saved document and FechaDocumento. When the
    // rule throws, the transaction is undone, the error told, AoRecusar called and the form stays
    // with what was typed. True when the document was saved.
    bool SalvaDocumento();

protected:
    // The header: its table, its key columns (kept from the row as read, never written by the
    // table) and its fields. Also names the columns of the fields for the window walk.
    void DeclaraCabecalho(QWidget* janela, const QString& tabela, const QStringList& chave, QList<CampoTela> campos);
    Query* ListaDocumento() const { return lista_.data(); }
    // A window's own write of the header committed before its save (a stored item deleted at once,
    // its rule writing the totals and the stamp over the row as read): LeDoCabecalho reads, in that
    // write's transaction before its commit, the columns it wrote; after the commit GuardaNoCabecalho
    // keeps only those as read, so that a change another workstation committed to the others still
    // refuses the next save. Nothing for an inclusion.
    QVariantMap LeDoCabecalho(Transaction& transacao, const QStringList& colunas) const;
    void GuardaNoCabecalho(const QVariantMap& escritos);

    // After the fill from the list's row: what the table does not show (the key, a derived state).
    virtual void AoAbrir(const DataSet& linha);
    // The checks of the save, in order; false (after telling the clerk) stops it.
    virtual bool ConfereDocumento() = 0;
    // The one question before the save (default "Confirma a gravação ?"); false stops it.
    virtual bool ConfirmaGravacao();
    // Writes the document through its rule in `transacao` (not committing) and gives the saved
    // document's value of ColunaLocalizada (the number an inclusion took).
    virtual QVariant GravaDocumento(Transaction& transacao) = 0;
    // After the commit, before the list is reopened (a label, a message).
    virtual void AposGravar(const QVariant& documento);
    // After the list was reopened on the saved document, before FechaDocumento (a print of the
    // list's current row, which is the saved document).
    virtual void AposReabrir(const QVariant& documento);
    // After a refused save was undone and told (a field focused).
    virtual void AoRecusar(const std::exception& erro);
    // The column the reopened list is placed on (default: the key's last column).
    virtual QString ColunaLocalizada() const;
    virtual void FechaDocumento() = 0;
    // The transaction the document is saved in (default: the session's main transaction).
    virtual Transaction& TransacaoDocumento();
    // After a save whose commit's answer the wire lost (it may have been done or not), at the next
    // save, before its checks: whether that save is found done, by what only it wrote (its own
    // stamp), never by values another workstation's document may share. `documento` is what that
    // save's GravaDocumento gave. Found done, nothing is written again: the clerk is told
    // (AvisaDocumentoJaGravado), then AposGravar, the list reopened and FechaDocumento. A read
    // that fails leaves the doubt for the save after. Default: the header row of that save's key
    // (ValorDaChave) holds the stamp that save wrote (who and when, read back in its transaction
    // before the commit); an alteration whose rule left the stamp as read is never taken as done.
    virtual bool DocumentoJaGravado(Transaction& transacao, const QVariant& documento);
    // The value of a key column of the document a save wrote (`documento`, its GravaDocumento's):
    // default, the row as read's, else the header's field, else `documento` for ColunaLocalizada.
    // A document whose key holds more than its fields and number (the store, the kind) says it.
    virtual QVariant ValorDaChave(const QString& coluna, const QVariant& documento) const;
    // Default: "A gravação anterior foi feita: nada foi gravado de novo."
    virtual void AvisaDocumentoJaGravado(const QVariant& documento);

private:
    void ReabreListaDocumento(const QVariant& documento);
    // What follows a save that was done (this one, or the one a doubtful commit did): AposGravar,
    // the list reopened on the document, AposReabrir, FechaDocumento.
    void ConcluiDocumento(const QVariant& documento);
    // The doubtful save found done (told, the editor closed); false: the save goes on.
    bool GravacaoIncertaFeita(Transaction& transacao, bool& falhou);

    QString tabela_;
    QStringList chave_;
    QList<CampoTela> campos_;
    RegistroLido lido_;
    QPointer<Query> lista_;
    // The header row's stamp as the save wrote it, read back in its transaction (none: no stamp to
    // tell it by).
    void GuardaCarimbo(Transaction& transacao, const QVariant& documento);
    // The last commit's answer was lost: what its GravaDocumento gave, until the next save reads it.
    bool gravacaoIncerta_ = false;
    QVariant documentoIncerto_;
    std::optional<LinhaCadastro> carimbo_;
};
