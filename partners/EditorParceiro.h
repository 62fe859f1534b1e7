#pragma once
// What the client and the supplier editors do alike: their address edits, the colours of the field
// being edited and of the bottom bar, the field exits' checks, the code lookups they both open, and
// their leaving. Each editor keeps its own members and handlers and calls these.
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "platform/Dialogs.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

class QColor;
class QComboBox;
class QDialog;
class QEvent;
class QFrame;
class QKeyEvent;
class QObject;
class QPushButton;
class QWidget;
class Query;
class TDmQuiroval;

enum class CaixaParceiro { Normal, Maiusculas, Minusculas };

// A named edit of at most `limite` characters (0: no limit) that keeps its text in one case.
QLineEdit* EdtParceiro(QWidget* pai, const char* nome, int limite, CaixaParceiro caixa = CaixaParceiro::Maiusculas);
// The kind of street, editable, upper case, at most `limite` characters, starting empty.
QComboBox* LogradouroParceiro(QWidget* pai, const char* nome, int limite);
// A whole number, or null (empty, or not a number).
QVariant InteiroParceiro(const QString& texto);
// The field's background in the colour of editing (an invalid colour leaves it as it is).
void CorCampoParceiro(QWidget* w, const QColor& cor);

// The bottom bar "Panel1", a framed panel for the editor's buttons.
QFrame* CriaBarraParceiro(QWidget* pai);
// The bar's buttons money green, repainted on hover through `filtro`'s event filter.
void PintaBarraParceiro(QObject* filtro, const QList<QPushButton*>& botoes);
// For the event filter: true when `watched` is a button of `barra` (the event goes on), and on the
// mouse entering one of `botoes` that one turns white and the others money green.
bool RealcaBarraParceiro(const QWidget* barra, QObject* watched, const QEvent* event, const QList<QPushButton*>& botoes);
// For the event filter: colours the field on entering and leaving; where `contaSaida`, the user's
// leaving it (not a message box or a popup taking the focus) runs `saida` once the event is done,
// as long as `segue` still holds then.
void FocoCampoParceiro(QObject* janela, QWidget* w, const QEvent* event, bool contaSaida, std::function<bool()> segue,
                       std::function<void(QWidget*)> saida);
// For the event filter: true (after a beep) when a printable key other than a digit reaches an edit
// marked with the property `propriedade`.
bool RecusaNaoDigitoParceiro(const QWidget* w, const QKeyEvent* k, const char* propriedade);

// The CEP as the main window checks it (formatted only, without one); empty when it is none.
QString CepVerificadoParceiro(const QString& texto);
// False, after telling and returning the focus to the edit, when `digitos` is no CPF.
bool CpfValidoParceiro(QLineEdit* edit, const QString& digitos);

// The lookups both editors open on their address codes (`ordem`: the city list's order).
BuscaTelaCampo BuscaBairroParceiro(TDmQuiroval& dm);
BuscaTelaCampo BuscaCidadeParceiro(TDmQuiroval& dm, const QString& ordem);
BuscaTelaCampo BuscaEstadoParceiro(TDmQuiroval& dm);

// A lookup's "Incluir" form under its caption.
QDialog* InclusaoParceiro(QDialog* form, const char* titulo);

// Shows the CNPJ consultation modally, filled with the digits of `cnpj`, and frees it afterwards.
template <class TConsulta>
void AbreConsultaCnpjParceiro(TConsulta* nova, const QLineEdit* cnpj);

// "Sair": true when the editor may leave (asked only where `pergunta`).
bool ConfirmaSaidaParceiro(bool pergunta);
// On closing: the main window's auxiliary tables and the editor's lookup queries of the data
// module, then `tambem` (what only one editor holds); a failure goes to the error handler.
void FechaTabelasParceiro(std::initializer_list<Query* TDmQuiroval::*> consultas, const std::function<void()>& tambem = {});

template <class TConsulta>
void AbreConsultaCnpjParceiro(TConsulta* nova, const QLineEdit* cnpj)
{
    QPointer<TConsulta> consulta = nova;
    const QString digitos = SoDigitos(cnpj->text());
    if (!digitos.isEmpty())
        consulta->Edit_CNPJ->setText(digitos);
    ui::modal(consulta);
    if (consulta)
        delete consulta.data();
}
