#pragma once
// Utility routines every form uses: the message box, balloon tips, one-field lookups, document
// numbers and their masks, text, date and amount-in-words routines, and panel helpers.
#include "core/BuscaCampo.h"
#include "core/Documentos.h"
#include "core/ErroAplicacao.h"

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

// Keeps a line edit's text in lower case as it is typed (e-mail addresses).
void ForcaMinusculas(QLineEdit* edit);

// ------------------------------------------------------------------ documents and formats

QString FormataCpf(const QString& texto);
QString FormataCnpj(const QString& texto);
// A CPF or CNPJ edit remembers the number its editor read from the row (GuardaDocumentoLido, after
// the fill); DocumentoComoLido holds while it still shows that number. A number left as it was is
// not checked again, on leaving the edit or at the save, so that one stored before the checks grew
// stricter (the placeholder "000.000.000-00") never stops the save of the other fields; a number
// typed or changed is checked. An edit never filled from a row holds nothing.
void GuardaDocumentoLido(QLineEdit* edit);
bool DocumentoComoLido(const QLineEdit* edit);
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
// The edit, with every page that holds it up to `tela` (none: the window) brought to the front,
// gets the focus: the clerk sees what to correct.
void FocaCampoRecusado(QWidget* campo, const QWidget* tela = nullptr);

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
