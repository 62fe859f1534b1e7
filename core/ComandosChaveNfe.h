#pragma once
// The two commands every list of a document with an NF-e offers for its note's key: "Chave NF-e"
// (Ctrl+K) takes the 44 places of the authorised key, typed (groups of four accepted) or read by a
// bar-code reader, for the document on the row; "XML autorizados" (Ctrl+L) reads the issuing
// program's authorised files of a folder the clerk chooses and records each on its document. The
// rules behind them come through the door of core/NotasEmitidas.h.
#include "core/NotasEmitidas.h"

#include <QDialog>
#include <QPoint>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TListaCadastro;

// The key's window: the document named, the edit of the key, "Gravar" and "Cancelar". Enter in the
// edit (a reader ends its reading with it) is "Gravar".
class TFrm_ChaveNfe : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_ChaveNfe(const QString& documento, QWidget* parent = nullptr);

    QLabel* LblDocumento;
    QLineEdit* Edt_Chave;
    QPushButton* Btn_Gravar;
    QPushButton* Btn_Cancelar;
};

struct ComandosChaveNfe {
    QPushButton* Btn_ChaveNfe = nullptr;
    QPushButton* Btn_XmlAutorizados = nullptr;
};

// Adds both buttons to the list, side by side from `onde`, with their keys. `atual` gives the
// document on the row (numero 0 and no nota when the row is empty). After a key is recorded the
// list is read again on its row.
ComandosChaveNfe InstalaComandosChaveNfe(TListaCadastro& lista, QPoint onde, std::function<DocumentoEmitido()> atual);

// The text of the list's current row in `campo`; empty on an empty list.
QString TextoNaLinhaDaLista(const TListaCadastro& lista, const QString& campo);

// What the commands do, for a caller that has its own buttons.
void RegistraChaveNfeDaLista(TListaCadastro& lista, const DocumentoEmitido& documento);
void LeXmlsAutorizadosDaLista(TListaCadastro& lista);
// The report of the authorised files read: under kLinhasAvisoXmlAutorizados lines a notice
// (AvisoUsuario), else the window "Frm_RelatorioXmlAutorizados", a read-only scrolling text
// ("Memo_Relatorio") and its "OK" ("Btn_Ok"), 760 x 520.
inline constexpr int kLinhasAvisoXmlAutorizados = 20;
class QWidget;
void MostraRelatorioXmlAutorizados(const QString& relatorio, QWidget* pai);
