#pragma once
// What the client and the supplier editors do alike: the frame of the window (its pages, the
// bottom bar, the mode in the caption, the first showing, the keys, the colours and the exits of
// the fields, the leaving), their address groups, the field exits' checks, the code lookups they
// both open, and the writing of their two rows. Each editor keeps its own members and handlers.
#include "core/ConfereCodigos.h"
#include "core/DialogoComSaida.h"
#include "core/GravacaoCadastro.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "platform/Dialogs.h"

#include <QLineEdit>
#include <QList>
#include <QPair>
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
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QObject;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class Query;
class RegistroLido;
class TDmQuiroval;
class TGradeTela;

// The editor of a partner (a client, a supplier): a fixed-size window that includes ("Inclu...")
// or alters ("Alter...") one partner, on tab pages over or under its bottom bar.
class TEditorParceiro : public TDialogoComSaida {
public:
    bool Inclusao() const;
    bool Alteracao() const;

    QTabWidget* PageControle = nullptr;
    QFrame* Panel1 = nullptr;   // the bottom bar

    // The handlers every partner editor has.
    virtual void FormShow() = 0;
    virtual void Btn_SalvarClick() = 0;
    virtual void Btn_SairClick() = 0;
    // Every filled code exists (the description labels filled on the way); false after the
    // message, with the focus on the first unknown code.
    virtual bool DescricoesF2() = 0;

protected:
    // The window `nome` with its vertical layout, to which the editor adds its parts.
    TEditorParceiro(QWidget* parent, const char* nome);

    // The property of an edit that takes only digits (and Backspace).
    static constexpr const char* kSoDigitos = "soDigitosParceiro";

    // PageControle, added to the layout; a change of page by the clerk goes to PageControleChange.
    void CriaPaginas();
    // A new page of PageControle named `nome` under `titulo`.
    QWidget* NovaPagina(QWidget*& pagina, const char* nome, const QString& titulo);
    // The bottom bar (to be added to the layout by the editor) and its buttons in order; the
    // `pintado` ones money green, the one under the mouse white.
    void CriaBarra();
    QPushButton* BotaoDaBarra(const char* nome, const QString& texto, bool pintado = true);
    // Every edit, list and memo of the window watched: colours, keys and exits.
    void VigiaCampos();
    // Brings `pagina` to the front without the checks of a change of page by the clerk.
    void MostraPagina(QWidget* pagina);
    // Brings the page that holds `campo` to the front.
    void MostraPaginaDe(QWidget* campo);
    // ConfereCodigos on `codigos`, one check at a time (the message of one does not start another).
    bool ConfereDescricoes(const QList<CodigoConferido>& codigos, const RecusaCodigo& recusado);
    // Closes the lookup tables once (on saving or leaving).
    void FormClose();

    virtual void PageControleChange(int pagina) = 0;
    // The check of the field the clerk has just left.
    virtual void SaidaDeCampo(QWidget* edit) = 0;
    // The tables the editor's lookups left open.
    virtual void FechaTabelas() = 0;
    // A key the editor takes before the common ones (true: taken).
    virtual bool TeclaDoEditor(QWidget* campo, const QKeyEvent* tecla);
    // Whether leaving `campo` runs its exit check.
    virtual bool ContaSaida(const QWidget* campo) const;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void PedeSaida() override { Btn_SairClick(); }
    void AoFechar() override { FormClose(); }

    QVBoxLayout* layout_ = nullptr;
    bool verificando_ = false;      // a code check is running
    bool mudandoPagina_ = false;    // a page is being shown by code
    int paginaAnterior_ = -1;       // the page shown last
    bool fechada_ = false;

private:
    QHBoxLayout* barra_ = nullptr;
    QList<QPushButton*> pintados_;
    bool mostrada_ = false;
};

enum class TipoEndereco;

enum class CaixaParceiro { Normal, Maiusculas, Minusculas };

// A named edit of at most `limite` characters (0: no limit) that keeps its text in one case.
QLineEdit* EdtParceiro(QWidget* pai, const char* nome, int limite, CaixaParceiro caixa = CaixaParceiro::Maiusculas);
// The kind of street, editable, upper case, at most `limite` characters, starting empty.
QComboBox* LogradouroParceiro(QWidget* pai, const char* nome, int limite);
// A whole number, or null (empty, or not a number).
QVariant InteiroParceiro(const QString& texto);
// The field's background in the colour of editing (an invalid colour leaves it as it is).
void CorCampoParceiro(QWidget* w, const QColor& cor);

// A control an editor keeps in its member `membro`: a builder creates it under the member's name.
template <class T>
struct CampoParceiro {
    T*& membro;
    const char* nome;
};

// A code edit with its lookup button "..." and its description label.
struct CodigoParceiro {
    CampoParceiro<QLineEdit> edit;
    CampoParceiro<QPushButton> botao;
    CampoParceiro<QLabel> rotulo;
};

// One address: the kind of street, the street, its number and complement, the CEP and the codes
// of the neighbourhood, the city and the state.
struct EnderecoParceiro {
    CampoParceiro<QComboBox> logradouro;
    CampoParceiro<QLineEdit> endereco;
    CampoParceiro<QLineEdit> numero;
    CampoParceiro<QLineEdit> complemento;
    CampoParceiro<QLineEdit> cep;
    CodigoParceiro bairro;
    CodigoParceiro cidade;
    CodigoParceiro estado;
};

// Creates the code's edit of `limite` characters, its button and its description `larguraRotulo` wide.
void CriaCodigoParceiro(QWidget* pai, const CodigoParceiro& c, int limite, CaixaParceiro caixa = CaixaParceiro::Maiusculas,
                        int larguraRotulo = 120);

// Where the CEP comes in the order the clerk types the address in (Enter goes from control to
// control in the order they were created).
enum class OrdemCepParceiro { AntesDoBairro, DepoisDoBairro, DepoisDoEstado };

// Creates the address's controls on `pai`: the street type of `limiteLogradouro` characters, the
// codes' descriptions `larguraRotulo` wide.
void CriaEnderecoParceiro(QWidget* pai, const EnderecoParceiro& e, OrdemCepParceiro ordemCep, int limiteLogradouro = 12,
                          int larguraRotulo = 120);

// How an address is laid out: "Endereço" over `vaoEndereco` columns, `marca` (when given) under
// `rotuloMarca` after "Número", the state's code under `rotuloEstado`.
struct GradeEnderecoParceiro {
    int vaoEndereco = 2;
    const char* rotuloEstado = "UF";
    QWidget* marca = nullptr;
    const char* rotuloMarca = nullptr;
};
// The address's rows in `g`, in the order of the screen: street type, street, number, complement,
// CEP, neighbourhood, city, state.
void PoeEnderecoParceiro(TGradeTela& g, const EnderecoParceiro& e, const GradeEnderecoParceiro& grade = {});

// The CEP as the main window checks it (formatted only, without one); empty when it is none.
QString CepVerificadoParceiro(const QString& texto);
// The exit of a CPF mask edit: true when a right CPF is typed (then shown formatted); nothing typed
// is false without a word, a wrong CPF false after telling, with the focus back in the edit.
bool SaidaCpfParceiro(QLineEdit* edit);

// The lookup both editors open on an address code (`ordemCidade`: the city list's order) and,
// for a neighbourhood or a city, its "Incluir" form in `inclusao`.
BuscaTelaCampo BuscaEnderecoParceiro(TDmQuiroval& dm, TipoEndereco tipo, QDialog*& inclusao,
                                     const QString& ordemCidade = QStringLiteral(" order by Cidade"));

// A lookup's "Incluir" form under its caption.
QDialog* InclusaoParceiro(QDialog* form, const char* titulo);

// Shows the CNPJ consultation modally, filled with the digits of `cnpj`, and frees it afterwards.
template <class TConsulta>
void AbreConsultaCnpjParceiro(TConsulta* nova, const QLineEdit* cnpj);

// The columns a save writes into one row, each with its value.
using ValoresParceiro = ValoresCadastro;
// Prepares `q` to write the row of `tabela` whose key column `chave` holds `codigo`: the insert of
// the key and `valores`, or the update of `valores` over that row. Where `lido` holds that very
// row, it is checked first in `q`'s transaction (a row changed elsewhere is refused, under lock).
// Every value is bound to its column's parameter.
void PreparaLinhaParceiro(Query& q, const QString& tabela, const QString& chave, const QVariant& codigo, bool inclui,
                          const ValoresParceiro& valores, const RegistroLido* lido = nullptr);
// Writes the partner's second row in `tabela` (its delivery and billing data), in `q`'s
// transaction: updated where it exists, inserted (with `soNaInclusao` too) where not.
void GravaComplementoParceiro(Query& q, const QString& tabela, const QString& chave, const QVariant& codigo,
                              const ValoresParceiro& valores, const ValoresParceiro& soNaInclusao = {});
// After a save, the editor's list query open again on the saved row; a list that comes back
// empty is opened over `todas`, after `prepara` (its binds). A failure goes to the error handler.
void LocalizaGravadoParceiro(Query& lista, const QString& chave, const QVariant& codigo, const QString& todas,
                             const std::function<void(Query&)>& prepara = {});

// "Sair": true when the editor may leave (asked only where `pergunta`).
bool ConfirmaSaidaParceiro(bool pergunta);
// On closing: the main window's auxiliary tables and the editor's lookup queries of the data
// module, then `tambem` (what only one editor holds); a failure goes to the error handler.
void FechaTabelasParceiro(std::initializer_list<Query* TDmQuiroval::*> consultas, const std::function<void()>& tambem = {});

template <class TConsulta>
void AbreConsultaCnpjParceiro(TConsulta* nova, const QLineEdit* cnpj)
{
    QPointer<TConsulta> consulta = nova;
    const QString digitos = CaracteresCnpj(cnpj->text());
    if (!digitos.isEmpty())
        consulta->Edit_CNPJ->setText(digitos);
    ui::modal(consulta);
    if (consulta)
        delete consulta.data();
}
