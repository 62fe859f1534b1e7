#pragma once
// A register editor's fields declared once: each edit with the column it shows and writes and how its
// text converts, so that the fill from the row, the values of the save and the columns the checks hold
// an edit against (DeclaraColunasTela) all come from one table, and a new field is one line of it.
#include "core/GravacaoCadastro.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class DataSet;
class QComboBox;
class QDateEdit;
class QWidget;

// How an edit shows its column and writes it back.
enum class FormaCampo {
    Texto,          // a line edit (or a label): as stored, as typed
    Aparado,        // as stored; written trimmed (an empty one empty)
    AparadoOuNulo,  // as stored; written trimmed, an empty one null
    SemAcentos,     // as stored; written without accents
    Numero,         // as stored; written trimmed, an empty one null (a text column)
    Inteiro,        // a whole number (a numeric column shown without decimals); an empty or malformed one is null
    Digitos,        // a mask edit shown and written as its digits only (telephones)
    Mascara,        // a mask edit shown as stored, written as shown (literals and blanks)
    MascaraOuNulo,  // a mask edit written with its literals, null when nothing was typed
    Cpf,            // a mask edit shown from the stored digits (a blank one empty), written without the mask;
                    // the number read is kept (GuardaDocumentoLido)
    Cnpj,           // the same for a CNPJ (its letters count)
    Cep,            // the same for a CEP
    Plano,          // the same for a chart-account code
    Valor,          // money or a quantity with `casas` decimals ("1.234,50"), in a line or currency edit;
                    // written as the exact decimal typed (rounded half up to `casas`), empty 0, malformed null
    ValorOuNulo,    // the same, an empty edit null
    Taxa,           // a rate: "18" or "17,50"; written with its two decimals, empty null
    Data,           // a date mask edit: a date; blank or no date is null (its exit check tells)
    Lista,          // an editable combo box: its text
    Observacao,     // a plain text edit
    Marca,          // a check box: "S" ticked, "N" not
    Propria,        // shown and read by the field's own `mostra` and `le` (choices, groups)
};

struct CampoTela {
    QWidget* edit;
    const char* coluna;
    FormaCampo forma = FormaCampo::Texto;
    int casas = 2;   // Valor
    // Written only while this holds (e.g. the person's page of a person/firm pair); else null. The
    // fill shows the stored value either way. Empty: always written.
    std::function<bool()> escreve = {};
    std::function<void(const QVariant&)> mostra = {};   // Propria
    std::function<QVariant()> le = {};                  // Propria
};

// A field shown and read by its own functions.
CampoTela CampoProprioTela(QWidget* edit, const char* coluna, std::function<void(const QVariant&)> mostra,
                           std::function<QVariant()> le);
// A group of exclusive choices (any class with ItemIndex()/setItemIndex(int)) that stores the code of
// the chosen one; a stored code none of them has shows `seNenhum`, none chosen writes null.
template <class Grupo>
CampoTela CampoEscolhaTela(Grupo* grupo, const char* coluna, const QStringList& codigos, int seNenhum = -1)
{
    return CampoProprioTela(
        grupo, coluna,
        [grupo, codigos, seNenhum](const QVariant& v) {
            const int i = codigos.indexOf(v.toString().trimmed());
            grupo->setItemIndex(i >= 0 ? i : seNenhum);
        },
        [grupo, codigos]() -> QVariant {
            const int i = grupo->ItemIndex();
            return i >= 0 && i < codigos.size() ? QVariant(codigos.at(i)) : QVariant();
        });
}
// A list of choices (a combo box) that stores the code of the chosen one, as above.
CampoTela CampoEscolhaTela(QComboBox* lista, const char* coluna, const QStringList& codigos, int seNenhum = -1);
// A date picker: the stored date shown (a null one leaves the picker as it is), the date picked written.
CampoTela CampoDataEditTela(QDateEdit* data, const char* coluna);
// The same field written only while `escreve` holds.
CampoTela SoQuandoTela(CampoTela campo, std::function<bool()> escreve);

// The stored value into the field, as its form shows it (a null shows empty).
void MostraCampoTela(const CampoTela& campo, const QVariant& valor);
// What the save writes of the field (before `escreve`). A text keeps the text rule of every save
// (br::textoGravavel): typographic quotes and dashes are folded, and a character the database
// cannot hold throws ErroDeEntrada naming it, with the field (and its page) focused.
QVariant ValorCampoTela(const CampoTela& campo);
// Every field from the current row of `linha`, by its column's name.
void PreencheCamposTela(const QList<CampoTela>& campos, const DataSet& linha);
// The field of the table that shows and writes `coluna`; nullptr when none does.
const CampoTela* CampoDaColunaTela(const QList<CampoTela>& campos, const QString& coluna);
// The columns the fields write, in order, each with its value (null where `escreve` does not hold).
ValoresCadastro ValoresCamposTela(const QList<CampoTela>& campos);
// Names the table and the column of each field (core/MontaTela.h's DeclaraColunasTela).
void DeclaraColunasCamposTela(QWidget* janela, const QString& tabela, const QList<CampoTela>& campos);
