#pragma once
// Utility routines every form uses: the message box, balloon tips, one-field lookups, document
// numbers and their masks, text, date and amount-in-words routines, and panel helpers.
#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <vector>

class Database;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QWidget;

// ------------------------------------------------------------------ message box

// The message box "Aviso ao usuário": buttons "OK", "OC", "SN", "RC", "ARI"; icons "S", "I", "E"/"A",
// "P". True when the user gave the expected answer (OK, Yes, Retry or Ignore).
bool AvisoUsuario(const QString& texto, const QString& botoes, const QString& icone);

// ------------------------------------------------------------------ balloon tips

// The main window's MostraHint: "N" switches the balloon tips off. Until the main window sets it,
// tips are on.
void DefineMostraHint(const QString& valor);
QString MostraHint();

// The balloon-tip window of one form: the tips of its controls, shown as Qt tool tips with the
// icon and the title above the text.
class TJanelaDicas : public QObject {
    Q_OBJECT
public:
    struct Dica {
        int icone = 0;          // 0 none, 1 information, 2 warning, 3 error
        QString titulo;         // at most 255 characters
        QString texto;          // "\r" breaks the line
    };

    explicit TJanelaDicas(QWidget* form);
    QWidget* form() const;
    void adiciona(QWidget* controle, const Dica& dica);
    // The tip of a control, or nullptr when it has none in this window.
    const Dica* dica(const QWidget* controle) const;

private:
    QHash<const QWidget*, Dica> dicas_;
};

// The tip window of the form shown last; null when none lives (its form is gone or tips are off).
extern QPointer<TJanelaDicas> JanelaDicas;

// Creates the form's tip window (only while MostraHint is not "N").
void CriaJanelaDicas(QWidget* form);
// Adds a tip to a control of the form whose tip window lives; nothing when the control is null,
// has no window yet or no client area.
void AdicionaDica(QWidget* controle, int icone, const QString& texto, const QString& titulo);

// The look of the application's ordinary hints: rounded box, right-justified text, hidden after
// 10 seconds. The main window applies it once at its creation.
void AplicaEstiloDicas();

// ------------------------------------------------------------------ one-field lookups
// The field, key column and table are fixed names of the calling code; the key value is always
// bound as a parameter. A database error reaches the caller.

// The field of the row whose key equals the trimmed value, compared as text; empty when no row.
QString BuscaCampo(const QString& campo, const QString& chave, const QString& tabela, Database& db,
                   const QString& valor);
// The same with the trimmed value compared as a number. The second form adds one more equality
// (the store of an account, the kind of a supplier), bound as a parameter too.
QString BuscaCampoNumerico(const QString& campo, const QString& chave, const QString& tabela,
                           Database& db, const QString& valor);
QString BuscaCampoNumerico(const QString& campo, const QString& chave, const QString& tabela,
                           Database& db, const QString& valor, const QString& chaveExtra,
                           const QVariant& valorExtra);
// The first row of a fixed select of the caller (its values bound by name, never pasted into the
// text) as a map by upper-case column name; empty when there is no row.
QVariantMap BuscaLinha(Database& db, const QString& sql, const QVariantMap& parametros);
// Every row of such a select, in its order, each as BuscaLinha gives it.
std::vector<QVariantMap> BuscaLinhas(Database& db, const QString& sql, const QVariantMap& parametros);
// The field as a number; 0 when no row.
double BuscaValor(const QString& campo, const QString& chave, const QString& tabela, Database& db,
                  const QString& valor);
// As BuscaCampo, with the value as passed (product codes may carry blanks).
QString BuscaCampoSemTrim(const QString& campo, const QString& chave, const QString& tabela,
                          Database& db, const QString& valor);

QString SeStr(bool condicao, const QString& seVerdadeiro, const QString& seFalso);
QVariant SeVariant(bool condicao, const QVariant& seVerdadeiro, const QVariant& seFalso);

// Keeps a line edit's text in lower case as it is typed (e-mail addresses).
void ForcaMinusculas(QLineEdit* edit);

// ------------------------------------------------------------------ documents and formats

bool ValidaCpf(const QString& cpf);
// A CNPJ of 14 characters: twelve digits or capital letters (lower case is taken as upper) and two
// check digits of modulus 11, each character worth its code less 48 ("0" 0, "A" 17, "Z" 42).
bool ValidaCnpj(const QString& cnpj);
// The characters of a CNPJ text without its punctuation or blanks: its digits and letters in order,
// the letters in upper case. What every CNPJ column, file and lookup keeps.
QString CaracteresCnpj(const QString& texto);
// The masks of a CNPJ edit: letters or digits in the first twelve places (typed in lower case, shown
// and kept in upper case), digits in the two check places; the first with every place required,
// the second with none.
inline constexpr const char* kMascaraCnpj = ">NN.NNN.NNN/NNNN-99";
inline constexpr const char* kMascaraCnpjLivre = ">nn.nnn.nnn/nnnn-00";
// The digits of a text, in order (a masked text without its punctuation).
QString SoDigitos(const QString& texto);
// The characters at the mask positions of kind "Cgc" (letters in upper case), "Cpf", "Cep" or "Plano".
QString TiraMascara(const QString& texto, const QString& tipo);
// For a field's exit: false (after "CPF inválido." or "CNPJ inválido.") when the number is wrong.
bool VerificaCpfCnpj(const QString& texto, const QString& tipo);
QString FormataCpf(const QString& texto);
QString FormataCnpj(const QString& texto);
QString FormataCep(const QString& texto);
QString FormataTelefone(const QString& texto);
// A phone as lists and reports print it: ten digits through the mask "(99) 9999-9999"; any other
// text (already with its literals, or a number of another length) as stored, never cut.
QString TelefoneComMascara(const QString& telefone);
QString FormataDiaMes(const QString& texto);
QString FormataPlano(const QString& texto);
bool ValidaEmail(const QString& email);
bool VerificaUfInterestadual(const QString& ufA, const QString& ufB);
// True when the text is a date in the short date format dd/MM/yyyy.
bool EhData(const QString& texto);

// ------------------------------------------------------------------ text, dates, amounts

QString CompletaStr(const QString& texto, const QString& preenchimento, const QString& lado, int tamanho);
QString RemoveCaractere(const QString& texto, const QString& caractere);
QString TrocaCaractere(const QString& texto, const QString& velho, const QString& novo);
QString RemoveAcentos(const QString& texto);
QString NomeDoMes(const QString& mes);
int DiasNoMes(const QDate& data);
// The text forms read the date in the short date format and throw std::invalid_argument when it
// is not a date.
QDate TextoParaData(const QString& texto);
QDate SomaDias(int dias, const QDate& data);
QDate SomaDias(int dias, const QString& data);
int DiasEntre(const QString& dataA, const QString& dataB);
QString CentenaPorExtenso(const QString& digitos);
QString ValorPorExtenso(double valor);

// ------------------------------------------------------------------ panels

// Empties the edits and memos placed directly on the panel, unchecks its check boxes and leaves
// its radio groups (group boxes of radio buttons) without a selection.
void LimpaPainel(QWidget* painel);
// Enables (white) or disables (button face) the edits, combo boxes, radio groups and date edits
// placed directly on the group box; its buttons only change their state.
void HabilitaGrupo(QGroupBox* grupo, bool habilita);

// The text rule of a form that saves its own statements: every edit and memo of `tela` as the
// database keeps it (typographic quotes and dashes folded in place). A character Windows-1252
// cannot hold stops the save: the message names it, the edit (and its page) gets the focus, and
// the result is false; nothing has been written.
bool TextosGravaveis(QWidget* tela);
// The same rule for a save that reports its refusals itself: the message (empty when every text fits),
// the focus already on the edit.
QString TextoNaoGravavel(QWidget* tela);

// ------------------------------------------------------------------ numeric edits

// The one key filter of numeric edits (codes, numbers, day counts, rates): digits only, or with
// `comDecimais` digits and the decimal comma (a first point typed becomes the comma; "1.234,56"
// typed comes out as typed, its first comma turned back into the thousands point). Any other key
// that types a character is refused with a beep as it is typed; shortcuts (Ctrl+V) and the
// editing keys stay the edit's own. Called again on the same edit, the new rule replaces the old.
void AceitaSoNumeros(QWidget* edit, bool comDecimais = false);
// The same rule for a form that filters its edits' keys itself: true when the key was taken
// (refused, or the separator put in by the rule) and must not reach the edit.
bool RecusaTeclaNumerica(QObject* edit, const QKeyEvent* tecla, bool comDecimais);

// "98" chose the old family's colours and plain hints; every Linux desktop takes the "XP" ones.
QString VersaoWindows();
