/*
 * Runs the registers of people: a list that creates an editor, the editor itself, and a list of
 * one person's sales. Derived classes supply the table, column names, statements and messages as
 * fields. The list sets the editor's window title before showing it, and the first five letters of
 * that title decide between inserting and updating. Leaving an edit queues its check; saving
 * validates the values, writes them in the data module's transaction and then reopens and
 * repositions the list's query. The sales list shares its query with the printing, so it reopens
 * it afterwards.
 */
#include "registers/FuncBase.h"

#include "core/MontaTela.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ImpressaoVendaUnica.h"
#include "core/MAIN.h"
#include "core/PesqGeral.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/CodigosEndereco.h"
#include "registers/TelaBai.h"
#include "registers/TelaCid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>

#include <algorithm>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The store that new rows are written to and that searches are limited to; an empty text while
// there is no main window.
QString LojaAtual()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

// An edit with an input mask returns its separators even when nothing was typed, so "is it blank"
// has to be asked of the digits and not of the text.
bool TemDigito(const QString& texto)
{
    return !SoDigitos(texto).isEmpty();
}

const QColor kVerdeDinheiro(192, 220, 192);


void Pinta(QWidget* w, const QColor& cor)
{
    // An invalid colour means "leave it as it is"; without this test the edit would be painted
    // with an undefined colour.
    if (!cor.isValid())
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

void PintaBotao(QPushButton* b, const QColor& cor)
{
    b->setStyleSheet(QStringLiteral("background-color: %1").arg(cor.name()));
}

const QStringList kLogradouros = {"RUA", "ALAMEDA", "AVENIDA", "PRACA", "VILA", "TRAVESSA", "BECO",
                                  "LADEIRA", "ESTRADA", "RODOVIA", "PRAIA", "LARGO", "MORRO"};

} // namespace

// ------------------------------------------------------------------ small pieces

bool LeValor(const QString& texto, double* valor)
{
    // On a text that is not a number the target is left untouched, so callers initialise it and go
    // by the returned flag.
    const std::optional<double> lido = br::leNumero(texto);
    if (lido)
        *valor = *lido;
    return lido.has_value();
}

QString FormataValor(double valor)
{
    return br::number(valor, 2, true);
}

void FiltroNumerico(QLineEdit* edit)
{
    AceitaSoNumeros(edit, true);
}

// ------------------------------------------------------------------ the editor

TDetalhesPessoa::TDetalhesPessoa(QWidget* parent) : QDialog(parent)
{
    // The dialog frees itself when it closes. The lists create it with new and do not delete it,
    // so they must not touch the pointer once the modal call has returned.
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    resize(640, 470);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 640, 420);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Identificação"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Dados Complementares"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 420, 640, 50);
    // The panel is watched as well as its buttons: the mouse moving from a button to the panel is
    // what turns that button green again.
    Panel1->installEventFilter(this);
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"), Panel1);
    BtnVendas = new QPushButton(QStringLiteral("Vendas"), Panel1);
    Btn_Sair = new QPushButton(QStringLiteral("Sair"), Panel1);
    // Each button is 100 wide with a gap of 10, so they start at 300, 410 and 520 and the last
    // ends at 620, inside the 640 of the panel.
    int x = 300;
    for (QPushButton* b : {Btn_Salvar, BtnVendas, Btn_Sair}) {
        b->setGeometry(x, 10, 100, 30);
        // Push buttons in a QDialog are auto-default, which would let Enter in an edit press one
        // of them; Enter belongs to the key handling in eventFilter.
        b->setAutoDefault(false);
        b->setAttribute(Qt::WA_Hover);
        b->installEventFilter(this);
        PintaBotao(b, kVerdeDinheiro);
        x += 110;
    }
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    BtnVendas->setObjectName(QStringLiteral("BtnVendas"));
    Btn_Sair->setObjectName(QStringLiteral("Btn_Sair"));
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(BtnVendas, &QPushButton::clicked, this, [this] { BtnVendasClick(); });
    connect(Btn_Sair, &QPushButton::clicked, this, [this] { Btn_SairClick(); });

    // First page: identification and address.
    QWidget* p = TabSheet1;
    Edt_CdFunc = Campo(p, QStringLiteral("Código"), QStringLiteral("Edt_CdFunc"), 8, 8, 50, 3);
    Edt_Nome = Campo(p, QStringLiteral("Nome"), QStringLiteral("Edt_Nome"), 70, 8, 300, 40);
    Edt_comissao = Campo(p, QStringLiteral("Comissão % <Representante>"), QStringLiteral("Edt_comissao"), 390, 8, 150, 12);
    Edt_comissao->setText(QStringLiteral("0,00"));
    // In these masks 0 permits a digit without requiring it, and the space after the semicolon is
    // the character shown in blank places. A half-filled edit can therefore be left, and it is the
    // exit checks that judge it.
    edt_Telef = CampoMascara(p, QStringLiteral("Telef."), QStringLiteral("edt_Telef"), 8, 50, 110, QStringLiteral("(00) 0000-0000; "));
    Edt_Celular = CampoMascara(p, QStringLiteral("Celular"), QStringLiteral("Edt_Celular"), 130, 50, 120, QStringLiteral("(00) 00000-0000; "));
    Edt_Cpf = CampoMascara(p, QStringLiteral("CPF"), QStringLiteral("Edt_Cpf"), 8, 134, 120, QStringLiteral("000.000.000-00; "));
    Edt_Cnpj = CampoMascara(p, QStringLiteral("CNPJ"), QStringLiteral("Edt_Cnpj"), 140, 134, 170, QString::fromLatin1(kMascaraCnpjLivre) + QStringLiteral("; "));

    auto* lLogra = new QLabel(QStringLiteral("Logradouro"), p);
    lLogra->setGeometry(8, 176, 100, 16);
    edt_logra = new QComboBox(p);
    edt_logra->setObjectName(QStringLiteral("edt_logra"));
    edt_logra->setEditable(true);
    edt_logra->addItems(kLogradouros);
    // Adding items to an empty combo selects the first, so without this a new person would start
    // with "RUA" already filled in.
    edt_logra->setCurrentIndex(-1);
    edt_logra->setGeometry(8, 192, 110, 22);
    if (edt_logra->lineEdit()) {
        // The list is a set of suggestions; another street type can be typed, up to twelve
        // characters and in capitals.
        edt_logra->lineEdit()->setMaxLength(12);
        ForcaMaiusculas(edt_logra->lineEdit());
    }
    Edt_End = Campo(p, QStringLiteral("Endereço"), QStringLiteral("Edt_End"), 130, 176, 300, 40);
    edt_numero = Campo(p, QStringLiteral("Número"), QStringLiteral("edt_numero"), 440, 176, 80, 10);
    edt_complemento = Campo(p, QStringLiteral("Complemento"), QStringLiteral("edt_complemento"), 8, 218, 160, 20);
    Edt_Cep = CampoMascara(p, QStringLiteral("CEP"), QStringLiteral("Edt_Cep"), 180, 218, 90, QStringLiteral("00000-000; "));

    // Builds one address line: code edit, lookup button and the label for the name found. The
    // button and label come back through references to the member pointers. The edit spans 8 to
    // 78, the button starts at 82 and the label at 112.
    auto endereco = [&](const QString& rotulo, const QString& nome, int y, int limite, QPushButton*& botao,
                        QLabel*& descricao, bool maiusculas) {
        QLineEdit* e = Campo(p, rotulo, nome, 8, y, 70, limite, maiusculas);
        botao = new QPushButton(QStringLiteral("..."), p);
        botao->setGeometry(82, y + 16, 24, 22);
        botao->setAutoDefault(false);
        // Clicking the lookup must not take the focus from the edit: that would queue its exit
        // check while the search is opening.
        botao->setFocusPolicy(Qt::NoFocus);
        descricao = new QLabel(p);
        descricao->setGeometry(112, y + 18, 300, 18);
        return e;
    };
    edt_Bairro = endereco(QStringLiteral("Bairro"), QStringLiteral("edt_Bairro"), 260, kDigitosCodigoNumerado, BtnBaiRes, LblBaiRes, false);
    Edt_Cidade = endereco(QStringLiteral("Cidade"), QStringLiteral("Edt_Cidade"), 302, kDigitosCodigoNumerado, BtnCidRes, LblCidRes, false);
    Edt_Estado = endereco(QStringLiteral("U.F."), QStringLiteral("Edt_Estado"), 344, 2, BtnEstRes, LblUfRes, true);
    BtnBaiRes->setObjectName(QStringLiteral("BtnBaiRes"));
    BtnCidRes->setObjectName(QStringLiteral("BtnCidRes"));
    BtnEstRes->setObjectName(QStringLiteral("BtnEstRes"));
    LblBaiRes->setObjectName(QStringLiteral("LblBaiRes"));
    LblCidRes->setObjectName(QStringLiteral("LblCidRes"));
    LblUfRes->setObjectName(QStringLiteral("LblUfRes"));
    connect(BtnBaiRes, &QPushButton::clicked, this, [this] { BtnBaiResClick(); });
    connect(BtnCidRes, &QPushButton::clicked, this, [this] { BtnCidResClick(); });
    connect(BtnEstRes, &QPushButton::clicked, this, [this] { BtnEstResClick(); });

    RgStatus = new TRadioGroup(QStringLiteral("Status "), {QStringLiteral("Ativo"), QStringLiteral("Inativo")}, p);
    RgStatus->setObjectName(QStringLiteral("RgStatus"));
    RgStatus->setGeometry(440, 260, 120, 60);
    RgStatus->setItemIndex(0);

    // Second page: payroll data.
    QWidget* s = TabSheet2;
    Edt_SalarioAtual = CampoValorEdit(s, QStringLiteral("Salário Atual"), QStringLiteral("Edt_SalarioAtual"), 8, 8, QStringLiteral("SALARIOATUAL"));
    Edt_SalarioAtual->setText(QStringLiteral("0,00"));
    Edt_Filhos = Campo(s, QStringLiteral("Numero de filhos"), QStringLiteral("Edt_Filhos"), 170, 8, 60, 2);
    Edt_SalarioFamilia = CampoValorEdit(s, QStringLiteral("Valor do salário família"), QStringLiteral("Edt_SalarioFamilia"), 290, 8, QStringLiteral("SALARIOFAMILIA"));
    Edt_ValeTransporte = CampoValorEdit(s, QStringLiteral("Vale transporte diário"), QStringLiteral("Edt_ValeTransporte"), 450, 8, QStringLiteral("VALETRANSPORTE"));
    Edt_Cargo = Campo(s, QStringLiteral("Cargo / Função"), QStringLiteral("Edt_Cargo"), 8, 50, 300, 40, false);
    Edt_Banco = Campo(s, QStringLiteral("Banco"), QStringLiteral("Edt_Banco"), 320, 50, 200, 25, false);
    Edt_Cesta = CampoValorEdit(s, QStringLiteral("Cesta básica"), QStringLiteral("Edt_Cesta"), 8, 92, QStringLiteral("CESTABASICA"));
    Edt_Agencia = Campo(s, QStringLiteral("Agência / Conta corrente"), QStringLiteral("Edt_Agencia"), 170, 92, 200, 20, false);
    Edt_CartaoAlimentacao = CampoValorEdit(s, QStringLiteral("Cartão Alimentação"), QStringLiteral("Edt_CartaoAlimentacao"), 390, 92, QStringLiteral("CARTAO"));
    FiltroNumerico(Edt_Filhos);
    // The CNPJ is left to its mask: its first twelve places take letters too.
    for (QLineEdit* e : {Edt_comissao, edt_Telef, Edt_Celular, Edt_Cpf, Edt_Cep, edt_Bairro, Edt_Cidade})
        FiltroNumerico(e);

    // The position of the option is the value saved in TIPOFUNCIONARIO, from 0 for Administrativo
    // to 6 for Comercial. New areas can be added at the end, but reordering these would change the
    // meaning of stored rows.
    RgFuncionario = new TRadioGroup(QStringLiteral("Área do representante"),
                                     {QStringLiteral("Administrativo"), QStringLiteral("Financeira"), QStringLiteral("Setor Fiscal"),
                                      QStringLiteral("Técnica"), QStringLiteral("Industrial"), QStringLiteral("Produção"),
                                      QStringLiteral("Comercial")},
                                     s);
    RgFuncionario->setObjectName(QStringLiteral("RgFuncionario"));
    RgFuncionario->setGeometry(8, 250, 200, 140);
    RgFuncionario->setItemIndex(0);
    // Saved by position too, in NIVEL, so the order is fixed by the data. A new person starts at
    // 4, Operacional.
    RgNivel = new TRadioGroup(QStringLiteral("Nível"),
                               {QStringLiteral("Diretoria"), QStringLiteral("Gerência"), QStringLiteral("Supervisão"),
                                QStringLiteral("Encarregado"), QStringLiteral("Operacional")},
                               s);
    RgNivel->setObjectName(QStringLiteral("RgNivel"));
    RgNivel->setGeometry(220, 250, 160, 120);
    RgNivel->setItemIndex(4);
}

TDetalhesPessoa::~TDetalhesPessoa() = default;

bool TDetalhesPessoa::Inclusao() const
{
    // The caption is the mode: "Inclusão de representante" begins with "Inclu". It has to be set
    // before the form is shown, and with a caption of neither kind Btn_SalvarClick returns without
    // saving.
    return windowTitle().left(5) == QLatin1String("Inclu");
}

bool TDetalhesPessoa::Alteracao() const
{
    return windowTitle().left(5) == QLatin1String("Alter");
}

QLineEdit* TDetalhesPessoa::Campo(QWidget* pagina, const QString& rotulo, const QString& nome, int x, int y,
                                  int largura, int limite, bool maiusculas)
{
    auto* l = new QLabel(rotulo, pagina);
    // The caption sits 16 above the edit and is at least 150 wide, so that a long one over a
    // narrow edit, such as a code of 50, is not cut at the edit's width.
    l->setGeometry(x, y, qMax(largura, 150), 16);
    auto* e = new QLineEdit(pagina);
    e->setObjectName(nome);
    e->setGeometry(x, y + 16, largura, 21);
    e->setMaxLength(limite);
    l->setBuddy(e);
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

QLineEdit* TDetalhesPessoa::CampoMascara(QWidget* pagina, const QString& rotulo, const QString& nome, int x, int y,
                                         int largura, const QString& mascara)
{
    // The mask itself limits what can be typed, so the length passed is QLineEdit's own default
    // maximum and restricts nothing further.
    QLineEdit* e = Campo(pagina, rotulo, nome, x, y, largura, 32767, false);
    e->setInputMask(mascara);
    return e;
}

QLineEdit* TDetalhesPessoa::CampoValorEdit(QWidget* pagina, const QString& rotulo, const QString& nome, int x, int y,
                                           const QString& coluna)
{
    QLineEdit* e = Campo(pagina, rotulo, nome, x, y, 130, 18, false);
    e->setAlignment(Qt::AlignRight);
    FiltroNumerico(e);
    // Registering the edit with its column is what makes PreencheDe load it, the exit check
    // reformat it and Valores save it; an amount added this way needs no other code.
    Valores_.append({e, coluna});
    return e;
}

QLineEdit* TDetalhesPessoa::CampoDataEdit(QWidget* pagina, const QString& rotulo, const QString& nome, int x, int y,
                                          const QString& coluna, const QString& mensagem)
{
    QLineEdit* e = CampoMascara(pagina, rotulo, nome, x, y, 90, QStringLiteral("00/00/0000; "));
    // Registered like the amounts. The message is kept with the edit because both the exit check
    // and the save show it.
    Datas_.append({e, coluna, mensagem});
    return e;
}

void TDetalhesPessoa::PreparaEdits()
{
    // findChildren sees the edits that exist at this moment, so a derived editor has to create its
    // own before calling this; a later one would get no colours, exit check or key handling.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    edt_logra->installEventFilter(this);
}

void TDetalhesPessoa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when a hidden window returns. The opening steps must run once,
    // or the page and focus the user was on would be lost.
    if (mostrado_)
        return;
    mostrado_ = true;
    FormShow();
}

void TDetalhesPessoa::FormShow()
{
    PageControl1->setCurrentIndex(0);
    // Fills the name labels for codes already loaded. Its result is not needed here: whichever
    // edit it focuses, the focus is set again just below.
    DescricoesF2();
    if (Alteracao()) {
        // The code is the key the update searches by, so it cannot be edited in an alteration.
        Edt_CdFunc->setEnabled(false);
        Edt_Nome->setFocus();
    } else {
        Edt_CdFunc->setFocus();
    }
}

bool TDetalhesPessoa::eventFilter(QObject* watched, QEvent* event)
{
    // The bottom buttons: the one under the mouse white, the others money green.
    if (auto* b = qobject_cast<QPushButton*>(watched); b && b->parent() == Panel1) {
        if (event->type() == QEvent::Enter)
            for (QPushButton* o : {Btn_Salvar, BtnVendas, Btn_Sair})
                PintaBotao(o, o == b ? QColor(Qt::white) : kVerdeDinheiro);
        // Returning false lets the event go on to the button; this branch just paints.
        return false;
    }
    if (watched == Panel1) {
        if (event->type() == QEvent::Enter)
            for (QPushButton* o : {Btn_Salvar, BtnVendas, Btn_Sair})
                PintaBotao(o, kVerdeDinheiro);
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && Frm_principal) {
        // The main window's colours are asked with "E" when an edit gains the focus and "S" when
        // it loses it.
        const QString modo = event->type() == QEvent::FocusIn ? QStringLiteral("E") : QStringLiteral("S");
        protegido([&] { Pinta(w, Frm_principal->CoresEdicao(modo)); });
    }
    if (event->type() == QEvent::FocusOut && !saindo_) {
        // Only the user's leaving counts, not a message box taking the window's focus.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // Queued so that the check runs after Qt has finished moving the focus; a message box
            // or a setFocus in the middle of the change would compete with it. By then the widget
            // may be gone, hence the QPointer, or the form may be closing, hence the second look
            // at saindo_.
            QMetaObject::invokeMethod(this, [this, ponteiro = QPointer<QWidget>(w)] {
                QWidget* alvo = ponteiro.data();
                if (!alvo || saindo_)
                    return;
                if (alvo == Edt_CdFunc)
                    Edt_CdFuncExit();
                else if (alvo == Edt_Cpf)
                    Edt_CpfExit();
                else if (alvo == Edt_Cnpj)
                    Edt_CnpjExit();
                else if (alvo == Edt_Cep)
                    Edt_CepExit();
                else if (CampoDeDescricao(alvo))
                    DescricoesF2();
                else {
                    // Amounts and dates have no branch of their own: they are found by searching
                    // the registered lists. The commission is tested apart because it is not in
                    // Valores_.
                    for (const CampoValor& v : Valores_)
                        if (v.edit == alvo)
                            AmountExit(v.edit);
                    if (alvo == Edt_comissao)
                        AmountExit(Edt_comissao);
                    for (const CampoData& d : Datas_)
                        if (d.edit == alvo)
                            DateExit(d);
                }
            }, Qt::QueuedConnection);
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // The up arrow stays the street-type list's own.
        if (!(k->key() == Qt::Key_Up && w == edt_logra) && TeclaDeEntrada(w, k, {[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                  [this] {
                                      // A save from the keyboard starts while the edit still has
                                      // the focus, so no exit check has run for it. The address
                                      // codes are looked up here first, and one not found stops
                                      // the save.
                                      if (DescricoesF2())
                                          Btn_SalvarClick();
                                  },
                                  [this] { Btn_SairClick(); }}))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDetalhesPessoa::AmountExit(QLineEdit* edit)
{
    double v = 0;
    // A text that cannot be read stays in the edit for correction and the focus returns to it; a
    // valid one is rewritten with two decimals, so "12,5" becomes "12,50".
    if (!LeValor(edit->text(), &v)) {
        AvisoUsuario(QStringLiteral("Valor inválido."), QStringLiteral("OK"), QStringLiteral("I"));
        edit->setFocus();
        return;
    }
    edit->setText(FormataValor(v));
}

void TDetalhesPessoa::DateExit(const CampoData& d)
{
    // No digits means no date, which is allowed. An invalid date is announced and cleared without
    // bringing the focus back, unlike an invalid amount.
    if (!TemDigito(d.edit->text()) || EhData(d.edit->text()))
        return;
    AvisoUsuario(d.mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    d.edit->clear();
}

void TDetalhesPessoa::Edt_CdFuncExit()
{
    const QString codigo = Edt_CdFunc->text().trimmed();
    // A duplicate can arise just in an inclusion, as the code of an alteration is locked. A blank
    // code passes here and is refused by the save.
    if (!Inclusao() || codigo.isEmpty() || !Frm_principal)
        return;
    // Starts as false, so a count that could not be read raises no warning about a duplicate;
    // Btn_SalvarClick counts again before inserting.
    bool existe = false;
    protegido([&] {
        // The flag sets how far a code must be unique: within the current store or over the whole
        // table. Table and column names come from the derived class, while the typed code travels
        // as a parameter.
        if (CodigoExitSoLojaAtual)
            existe = Frm_principal->TotalRegistros(Tabela, ColunaCodigo + QStringLiteral(" = :CODIGO and CDLOJA = :CDLOJA"),
                                                   {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("CDLOJA"), LojaAtual()}}) > 0;
        else
            existe = Frm_principal->TotalRegistros(Tabela, ColunaCodigo + QStringLiteral(" = :CODIGO"),
                                                   {{QStringLiteral("CODIGO"), codigo}}) > 0;
    });
    if (!existe)
        return;
    QApplication::beep();
    AvisoUsuario(MensagemCodigoNaExclusiva, QStringLiteral("OK"), QStringLiteral("I"));
    Edt_CdFunc->setFocus();
}

void TDetalhesPessoa::Edt_CpfExit()
{
    // A blank CPF is accepted, and so is one unchanged since the row was loaded: a person with an
    // old number that fails validation can still be edited.
    if (!TemDigito(Edt_Cpf->text()) || DocumentoComoLido(Edt_Cpf))
        return;
    if (!ValidaCpf(TiraMascara(Edt_Cpf->text(), QStringLiteral("Cpf")))) {
        AvisoUsuario(QStringLiteral("CPF inválido."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Cpf->setFocus();
        return;
    }
    Edt_Cpf->setText(FormataCpf(TiraMascara(Edt_Cpf->text(), QStringLiteral("Cpf"))));
    if (!TemDigito(Edt_Cpf->text()))
        Edt_Cpf->setFocus();
}

void TDetalhesPessoa::Edt_CnpjExit()
{
    // A CNPJ typed with letters only so far is not empty.
    if (CaracteresCnpj(Edt_Cnpj->text()).isEmpty() || DocumentoComoLido(Edt_Cnpj))
        return;
    if (!VerificaCpfCnpj(Edt_Cnpj->text(), QStringLiteral("Cgc")))
        Edt_Cnpj->setFocus();
}

void TDetalhesPessoa::Edt_CepExit()
{
    if (!TemDigito(Edt_Cep->text()) || !Frm_principal)
        return;
    // An empty answer is taken as a refusal and keeps the user on the edit; otherwise the text
    // returned replaces what was typed.
    const QString cep = Frm_principal->VerificaCep(Edt_Cep->text());
    if (cep.isEmpty())
        Edt_Cep->setFocus();
    else
        Edt_Cep->setText(cep);
}

bool TDetalhesPessoa::CampoDeDescricao(const QWidget* edit) const
{
    return edit == edt_Bairro || edit == Edt_Cidade || edit == Edt_Estado;
}

bool TDetalhesPessoa::DescricoesF2()
{
    const struct {
        QLineEdit* edit;
        QLabel* rotulo;
        TipoEndereco tipo;
        const char* mensagem;
    } codigos[] = {
        {Edt_Estado, LblUfRes, TipoEndereco::Estado, "O código do estado não foi encontrado."},
        {edt_Bairro, LblBaiRes, TipoEndereco::Bairro, ""},
        {Edt_Cidade, LblCidRes, TipoEndereco::Cidade, ""},
    };
    // Looks the codes up in the order state, neighbourhood, city and stops at the first one
    // refused, with the focus on it. The labels after that one are not refreshed until the next
    // call.
    for (const auto& c : codigos) {
        if (!ConfereCodigoEndereco(c.tipo, c.edit->text(), c.rotulo, QString::fromUtf8(c.mensagem))) {
            c.edit->setFocus();
            return false;
        }
    }
    return true;
}

namespace {

// An address lookup of the staff editors: the data module's query of the table, its name column
// (and the state's code) in the grid.
BuscaTelaCampo BuscaEnderecoPessoa(Query* TDmQuiroval::*consulta, const char* sql, const char* tabela,
                                   QList<ColunaBusca> colunas, const char* chave, const char* descricao,
                                   const char* titulo, const char* ordem)
{
    BuscaTelaCampo b;
    // The query is passed as a pointer to member and resolved here, so the absence of the data
    // module gives a null query instead of a dereferenced null pointer.
    b.consulta = DmQuiroval ? DmQuiroval->*consulta : nullptr;
    b.sql = QString::fromLatin1(sql);
    b.tabela = QString::fromLatin1(tabela);
    b.ordem = QString::fromLatin1(ordem);
    b.colunas = std::move(colunas);
    b.chave = QString::fromLatin1(chave);
    b.descricao = QString::fromLatin1(descricao);
    b.titulo = QString::fromUtf8(titulo);
    return b;
}

} // namespace

void TDetalhesPessoa::BtnBaiResClick()
{
    // The inclusion editor is created beforehand, with its caption already set, and handed to the
    // search together with the edit and label that belong to the choice.
    auto* inc = new TFrm_DetalhesBai;
    inc->setWindowTitle(QStringLiteral("Inclusão de Bairros"));
    AbreBusca(BuscaEnderecoPessoa(&TDmQuiroval::Qr_Bairro, "select * from Bairro ", "Bairro",
                                  {{QStringLiteral("bairro"), QStringLiteral("Bairro"), 300}}, "CodBai", "Bairro", "Bairros",
                                  " order by Bairro"),
              edt_Bairro, LblBaiRes, inc);
}

void TDetalhesPessoa::BtnCidResClick()
{
    auto* inc = new TFrm_DetalhesCid;
    inc->setWindowTitle(QStringLiteral("Inclusão de Cidades"));
    AbreBusca(BuscaEnderecoPessoa(&TDmQuiroval::Qr_Cidade, "select * from cidade", "cidade",
                                  {{QStringLiteral("cidade"), QStringLiteral("Cidade"), 300}}, "CodCid", "cidade", "Cidades",
                                  " order by Cidade"),
              Edt_Cidade, LblCidRes, inc);
}

void TDetalhesPessoa::BtnEstResClick()
{
    // The state search gets no inclusion editor, and its grid shows the code as well as the name,
    // since the two-letter code is what the edit holds.
    AbreBusca(BuscaEnderecoPessoa(&TDmQuiroval::Qr_Estado, "select * from estado", "estado",
                                  {{QStringLiteral("cdest"), QStringLiteral("Sigla"), 64},
                                   {QStringLiteral("DescrEst"), QStringLiteral("Estado"), 300}},
                                  "CdEst", "DescrEst", "Estados", " order by CdEst"),
              Edt_Estado, LblUfRes);
}

void TDetalhesPessoa::PreencheDe(const Query& linha)
{
    auto texto = [&](const char* c) { return linha.fieldByName(QString::fromLatin1(c)).asString(); };
    // Keeps the row as it was read, under its key. The save hands this copy the columns it is
    // about to write before it updates.
    Lido.Guarda(Tabela, {{ColunaCodigo, linha.fieldByName(ColunaCodigo).value()}}, linha);
    auto valor = [&](const char* c) { return FormataValor(linha.fieldByName(QString::fromLatin1(c)).asFloat()); };
    Edt_CdFunc->setText(texto(ColunaCodigo.toLatin1().constData()));
    Edt_Nome->setText(texto(ColunaNome.toLatin1().constData()));
    Edt_comissao->setText(valor("PERCCOMIS"));
    edt_Telef->setText(texto("TELEFONE"));
    Edt_Celular->setText(texto("CELULAR"));
    Edt_Cpf->setText(FormataCpf(texto("CPF")));
    Edt_Cnpj->setText(FormataCnpj(texto("CNPJ")));
    // A number stored as it is is not checked again when the field is left.
    GuardaDocumentoLido(Edt_Cpf);
    GuardaDocumentoLido(Edt_Cnpj);
    edt_logra->setEditText(texto("LOGRADOURO"));
    Edt_End->setText(texto("ENDERECO"));
    edt_numero->setText(texto("NUMERO"));
    edt_complemento->setText(texto("COMPLEMENTO"));
    Edt_Cep->setText(texto("CEP"));
    edt_Bairro->setText(texto("BAIRRO"));
    Edt_Cidade->setText(texto("CIDADE"));
    Edt_Estado->setText(texto("ESTADO"));
    Edt_Cargo->setText(texto("CARGO"));
    Edt_Banco->setText(texto("BANCO"));
    Edt_Agencia->setText(texto("AGENCIA"));
    // A null count stays blank instead of turning into a number, and Valores writes a blank back
    // as null, so opening and saving does not alter it.
    Edt_Filhos->setText(linha.fieldByName(QStringLiteral("FILHOS")).isNull() ? QString() : texto("FILHOS"));
    for (const CampoValor& v : Valores_)
        v.edit->setText(valor(v.coluna.toLatin1().constData()));
    for (const CampoData& d : Datas_) {
        const Field& f = linha.fieldByName(d.coluna);
        d.edit->setText(f.isNull() ? QString() : br::date(f.asDate()));
    }
    bool ok = false;
    // The area is stored as text. One that is not a number selects no option, and the save then
    // asks for an area before going on.
    const int area = texto("TIPOFUNCIONARIO").trimmed().toInt(&ok);
    RgFuncionario->setItemIndex(ok ? area : -1);
    const Field& nivel = linha.fieldByName(QStringLiteral("NIVEL"));
    // A null level selects no option and is saved as null again.
    RgNivel->setItemIndex(nivel.isNull() ? -1 : nivel.asInteger());
    const QString status = texto("STATUS");
    if (status == QLatin1String("A"))
        RgStatus->setItemIndex(0);
    else if (status == QLatin1String("I"))
        RgStatus->setItemIndex(1);
}

QVariantMap TDetalhesPessoa::Valores(bool* valido)
{
    *valido = true;
    // Collects the values by column name for Btn_SalvarClick. The first invalid one shows its
    // message, brings its page and edit to the front, clears the flag and returns a partly filled
    // map, so the caller has to test the flag before using the result.
    QVariantMap v;
    auto texto = [](const QString& t) { return QVariant(t); };
    v.insert(ColunaCodigo, Edt_CdFunc->text().trimmed());
    v.insert(ColunaNome, Edt_Nome->text());
    v.insert(QStringLiteral("CDLOJA"), LojaAtual());
    // Whatever is not marked Inativo is saved as active, including no option chosen.
    v.insert(QStringLiteral("STATUS"), RgStatus->ItemIndex() == 1 ? QStringLiteral("I") : QStringLiteral("A"));
    v.insert(QStringLiteral("CPF"), TiraMascara(Edt_Cpf->displayText(), QStringLiteral("Cpf")));
    v.insert(QStringLiteral("CNPJ"), TiraMascara(Edt_Cnpj->displayText(), QStringLiteral("Cgc")));
    v.insert(QStringLiteral("TELEFONE"), SoDigitos(edt_Telef->text()));
    v.insert(QStringLiteral("CELULAR"), SoDigitos(Edt_Celular->text()));
    v.insert(QStringLiteral("LOGRADOURO"), texto(br::maiusculas(edt_logra->currentText())));
    v.insert(QStringLiteral("ENDERECO"), Edt_End->text());
    v.insert(QStringLiteral("NUMERO"), edt_numero->text());
    v.insert(QStringLiteral("COMPLEMENTO"), edt_complemento->text());
    v.insert(QStringLiteral("CEP"), Edt_Cep->displayText());
    v.insert(QStringLiteral("BAIRRO"), edt_Bairro->text());
    v.insert(QStringLiteral("CIDADE"), Edt_Cidade->text());
    v.insert(QStringLiteral("ESTADO"), Edt_Estado->text());
    v.insert(QStringLiteral("CARGO"), Edt_Cargo->text());
    v.insert(QStringLiteral("BANCO"), Edt_Banco->text());
    v.insert(QStringLiteral("AGENCIA"), Edt_Agencia->text());
    v.insert(QStringLiteral("TIPOFUNCIONARIO"), QString::number(RgFuncionario->ItemIndex()));
    v.insert(QStringLiteral("NIVEL"), RgNivel->ItemIndex() < 0 ? QVariant() : QVariant(RgNivel->ItemIndex()));
    const QString filhos = Edt_Filhos->text().trimmed();
    bool ok = true;
    const int nFilhos = filhos.toInt(&ok);
    // toInt reports failure for an empty text as well, so a blank has to be told apart from a
    // wrong number; it is saved as null.
    if (!filhos.isEmpty() && !ok) {
        AvisoUsuario(QStringLiteral("Número de filhos inválido."), QStringLiteral("OK"), QStringLiteral("I"));
        PageControl1->setCurrentWidget(TabSheet2);
        Edt_Filhos->setFocus();
        *valido = false;
        return v;
    }
    v.insert(QStringLiteral("FILHOS"), filhos.isEmpty() ? QVariant() : QVariant(nFilhos));
    // Works on a copy with the commission put in front, since that edit was created by Campo and
    // is not registered. The same loop then validates it with the others, and Valores_ stays as it
    // was.
    QList<CampoValor> valores = Valores_;
    valores.prepend({Edt_comissao, QStringLiteral("PERCCOMIS")});
    for (const CampoValor& c : valores) {
        double x = 0;
        if (!LeValor(c.edit->text(), &x)) {
            AvisoUsuario(QStringLiteral("Valor inválido."), QStringLiteral("OK"), QStringLiteral("I"));
            // The edits are direct children of their tab page, so the parent is the page to switch
            // to. Focus on an edit of a hidden page would not be visible.
            PageControl1->setCurrentWidget(c.edit->parentWidget());
            c.edit->setFocus();
            *valido = false;
            return v;
        }
        v.insert(c.coluna, x);
    }
    for (const CampoData& d : Datas_) {
        if (!TemDigito(d.edit->text())) {
            // A null that still carries the date type, so the column is cleared without the
            // parameter losing its type.
            v.insert(d.coluna, QVariant(QMetaType(QMetaType::QDate)));
            continue;
        }
        if (!EhData(d.edit->text())) {
            AvisoUsuario(d.mensagem, QStringLiteral("OK"), QStringLiteral("I"));
            PageControl1->setCurrentWidget(d.edit->parentWidget());
            d.edit->setFocus();
            *valido = false;
            return v;
        }
        v.insert(d.coluna, TextoParaData(d.edit->text()));
    }
    return v;
}

void TDetalhesPessoa::Btn_SalvarClick()
{
    // A save whatever it meets first: a lost connection on its first read is told as the save's.
    const GravacaoEmCurso emCurso;
    if (!Inclusao() && !Alteracao())
        return;
    if (!TextosGravaveis(this))
        return;
    // The code and name are on the first page, so the page is changed before the focus is set; the
    // user may have pressed Salvar from the second one.
    auto paraPrimeira = [&](QWidget* edit) {
        PageControl1->setCurrentWidget(TabSheet1);
        edit->setFocus();
    };
    if (RgFuncionario->ItemIndex() < 0) {
        AvisoUsuario(MensagemArea, QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    const QString codigo = Edt_CdFunc->text().trimmed();
    if (codigo.isEmpty()) {
        QApplication::beep();
        AvisoUsuario(MensagemCodigoVazio, QStringLiteral("OK"), QStringLiteral("I"));
        paraPrimeira(Edt_CdFunc);
        return;
    }
    if (Edt_Nome->text().trimmed().isEmpty()) {
        QApplication::beep();
        AvisoUsuario(QStringLiteral("O campo nome não pode ser deixado em branco."), QStringLiteral("OK"), QStringLiteral("I"));
        paraPrimeira(Edt_Nome);
        return;
    }
    if (!Frm_principal || !DmQuiroval)
        return;
    if (Inclusao()) {
        int existe = 0;
        // A failed count leaves existe at 0, which would read as "no duplicate". The flag tells
        // the two apart and stops the save.
        bool falhou = false;
        try {
            // Repeats the check made on leaving the code, as another workstation may have used it
            // in the meantime. Here the count is limited to the current store whatever
            // CodigoExitSoLojaAtual says.
            existe = Frm_principal->TotalRegistros(Tabela, ColunaCodigo + QStringLiteral(" = :CODIGO and CDLOJA = :CDLOJA"),
                                                   {{QStringLiteral("CODIGO"), codigo}, {QStringLiteral("CDLOJA"), LojaAtual()}});
        }
        catch (const std::exception& e) {
            TrataErro(e);
            falhou = true;
        }
        if (falhou)
            return;
        if (existe > 0) {
            QApplication::beep();
            AvisoUsuario(QStringLiteral("O código já foi cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
            paraPrimeira(Edt_CdFunc);
            return;
        }
    }
    bool valido = false;
    const QVariantMap valores = Valores(&valido);
    if (!valido)
        return;

    // An inclusion writes the columns of the whole map. An alteration leaves the code out, because
    // it serves as the search key of the update.
    QStringList colunas;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (Inclusao() || it.key() != ColunaCodigo)
            colunas << it.key();
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    // Taken before the save because reopening the query loses the position; -1 stands for a list
    // that is not open.
    const int posicao = QueryLista && QueryLista->active() ? QueryLista->recNo() : -1;
    try {
        Query q(DmQuiroval->DbQuiroval, t);
        if (Inclusao()) {
            q.setSql(insertStatement(Tabela, colunas));
        } else {
            // Runs in the update's own transaction and before the update is executed. What it
            // throws lands in the catch below, with no row written.
            Lido.Confere(t, colunas);
            q.setSql(updateStatement(Tabela, colunas, {ColunaCodigo}));
            // The key in the update's condition has its own parameter, named OLD_ plus the column,
            // so it cannot be confused with a new value.
            q.setParam(QStringLiteral("OLD_") + ColunaCodigo, codigo);
        }
        for (const QString& c : colunas)
            q.setParam(c, valores.value(c));
        q.execSql();
        // Saving into a row deleted at another workstation must not look like a save.
        if (Alteracao() && q.rowsAffected() == 0)
            throw ErroDeEntrada(Lido.MensagemDesatualizado(t));
    }
    catch (const std::exception& e) {
        // The cancel comes before the error is reported, so the transaction does not wait on the
        // report. The form stays open with what was typed.
        Frm_principal->CancelaEVoltaBanco();
        TrataErro(e);
        return;
    }
    // The commit is a step of its own and can fail after a good statement; the form then stays
    // open and the list is not refreshed.
    if (!Frm_principal->GravaBanco())
        return;
    // The list is read again to show the saved values. A new person is found by code; after an
    // alteration the cursor returns to its former row number.
    if (QueryLista) {
        protegido([&] {
            QueryLista->close();
            QueryLista->open();
            QueryLista->first();
            if (Inclusao())
                QueryLista->locate(ColunaCodigo, codigo);
            else if (posicao >= 0)
                QueryLista->moveTo(posicao);
        });
    }
    // A lookup that opened this form as its "Incluir" takes the new row as its choice.
    if (Inclusao())
        setProperty(TFrm_TelaCampo::ChaveIncluida, codigo);
    // Set before closing: the dialog loses the focus as it goes, and without the flag that would
    // queue one more exit check.
    saindo_ = true;
    accept();
}

void TDetalhesPessoa::Btn_SairClick()
{
    if (!AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // Also lets reject() through without asking a second time.
    saindo_ = true;
    QDialog::reject();
}

void TDetalhesPessoa::reject()
{
    // QDialog sends both Esc and the window's close button here, so those ways out get the same
    // question as the Sair button. Btn_SairClick calls the base reject directly, which keeps the
    // two from calling each other endlessly.
    if (saindo_)
        QDialog::reject();
    else
        Btn_SairClick();
}

TRadioGroup* CriaSelecaoSituacao(QWidget* pai)
{
    // The order of these options is the index into SqlSituacao, SqlPesquisaSituacao and the
    // conditions in TitleClick; changing it means changing those arrays too.
    auto* grupo = new TRadioGroup(QStringLiteral("Selecionar os registros "),
                                   {QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")}, pai);
    grupo->setObjectName(QStringLiteral("RgSituacao"));
    grupo->EmLinha();
    grupo->setItemIndex(0);
    return grupo;
}

// ------------------------------------------------------------------ the list

TListaPessoal::TListaPessoal(Query& lista, QWidget* parent) : TListaCadastro(lista, parent)
{
    RgSituacao = CriaSelecaoSituacao(this);
    // Tall enough for its title above its options.
    RgSituacao->setGeometry(1, 575, 300, 42);
    for (QRadioButton* b : RgSituacao->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RgSituacaoClick(); });
    GridAltura = 525;
    // The report has a query of its own, on the list's database and transaction, so printing does
    // not move or close the rows in the grid.
    IBQryFunc = new Query(lista.database(), lista.transaction(), this);
    // The title click searches within the current store and the selected status.
    disconnect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, nullptr);
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TListaPessoal::TitleClick);
    resize(922, 640);
}

void TListaPessoal::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // As tall as its title and its row of options ask, on every face, and the list as tall as it.
    const int alturaSituacao = std::max(34, RgSituacao->minimumSizeHint().height());
    // The group starts 4 below the grid and another 4 are left under it. At the least height that
    // makes 4 + 34 + 4 = 42, which with GridAltura at 525 puts the bottom at GridTop + 567. A
    // window already taller is not shrunk.
    resize(width(), std::max(height(), GridTop + GridAltura + alturaSituacao + 8));
    RgSituacao->setGeometry(1, GridTop + GridAltura + 4, 300, alturaSituacao);
    // A dynamic property marks the first show. Just then is the statement for the selected status
    // loaded over what the base class opened; a later show keeps the rows the user had.
    if (!property("selecionada").toBool()) {
        setProperty("selecionada", true);
        RgSituacaoClick();
    }
}

void TListaPessoal::RgSituacaoClick()
{
    // With no option selected the index would be -1; the bound turns it into 0, the active people,
    // and keeps the array access in range.
    const int i = qBound(0, RgSituacao->ItemIndex(), 2);
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(SqlSituacao[i]);
        Qr_Lista->open();
        Qr_Lista->first();
    });
}

void TListaPessoal::TitleClick(int coluna)
{
    if (coluna < 0 || coluna >= Colunas.size())
        return;
    const int i = qBound(0, RgSituacao->ItemIndex(), 2);
    static const char* const kStatus[] = {"where status='A' and cdloja=:cdloja", "where status='I' and cdloja=:cdloja",
                                          "where cdloja=:cdloja"};
    // Set for the duration of Dbg_GridTitleClick and cleared right after it. It must state the
    // same condition as the statement chosen below, or the column search would look through other
    // rows than the grid shows.
    CondicaoPesquisa_ = QString::fromLatin1(kStatus[i]);
    SqlOrdenada = SqlPesquisaSituacao[i];
    // The store is a parameter of the text, kept by the sorted text and by the search's.
    protegido([&] {
        Qr_Lista->close();
        // The text ends in "order by " and needs a column to be complete. The first one serves to
        // hold the parameter, and the query stays closed until the base handler takes over with
        // the clicked column.
        Qr_Lista->setSql(SqlOrdenada + Colunas[0].campo);
        Qr_Lista->setParam(QStringLiteral("cdloja"), LojaAtual());
    });
    Dbg_GridTitleClick(coluna);
    CondicaoPesquisa_.clear();
}

void TListaPessoal::TFrameBase1TbIncluirClick()
{
    TDetalhesPessoa* e = CriaEditor();
    e->setWindowTitle(EditorInclusao);
    // A person not yet saved has no sales to consult.
    e->BtnVendas->hide();
    e->QueryLista = Qr_Lista;
    ui::modal(e);
}

void TListaPessoal::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    TDetalhesPessoa* e = CriaEditor();
    e->setWindowTitle(EditorAlteracao);
    e->QueryLista = Qr_Lista;
    // Copies the list's current row into the edits, so the list must not move between this and the
    // opening of the form.
    e->PreencheDe(*Qr_Lista);
    e->Edt_CdFunc->setEnabled(false);
    ui::modal(e);
}

RegistroAuditoria TListaPessoal::AuditoriaExclusao()
{
    // Deletions are recorded just for registers that supply a function; the others return an empty
    // record.
    if (!Auditoria)
        return {};
    return Auditoria(Qr_Lista->fieldByName(CampoChave).asString(), Qr_Lista->fieldByName(CampoDescricao).asString());
}

QString TListaPessoal::SqlRelatorioDaLista() const
{
    // The list's own statement without its order, joined with the stores for the group band.
    QString lista = Qr_Lista->sqlText();
    static const QRegularExpression ordem(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch ultima;
    // Keeps the last match, so an "order by" inside a subquery survives. "Select * from comis
    // where status='A' order by cdcom" is cut after 'A' and then wrapped as the derived table L.
    for (auto it = ordem.globalMatch(lista); it.hasNext();)
        ultima = it.next();
    if (ultima.hasMatch())
        lista.truncate(ultima.capturedStart());
    // The left join keeps people whose store has no LOJA row, and ordering by store first is what
    // the group band relies on.
    return QStringLiteral("select L.*, LOJA.FANTASIA from (") + lista +
           QStringLiteral(") L left join LOJA on LOJA.CDLOJA = L.CDLOJA order by L.CDLOJA, L.") + ColunaNomeRel;
}

void TListaPessoal::MontaRelatorio()
{
    IBQryFunc->close();
    IBQryFunc->setSql(SqlRelatorio);
    // Runs at print time, not when the report is laid out, so it sees the status and search in
    // force at that moment. The list's statement may contain parameters such as cdloja, so their
    // values are copied across before opening.
    QuickRep1.beforePrint = [this](report::Report&, bool&) {
        IBQryFunc->close();
        if (RelatorioComoALista) {
            IBQryFunc->setSql(SqlRelatorioDaLista());
            for (const QString& nome : Qr_Lista->paramNames())
                IBQryFunc->setParam(nome, Qr_Lista->paramByName(nome).value());
        }
        IBQryFunc->open();
    };
    report::Band& cab = CabecalhoRelatorio();
    cab.addLabel(QStringLiteral("Código"), 0, 76).bold();
    cab.addLabel(QStringLiteral("Nome"), 80, 76).bold();
    if (StatusNoRelatorio)
        cab.addLabel(QStringLiteral("Status"), 420, 76).bold();
    cab.addLabel(QStringLiteral("Empresa"), 500, 76).bold();

    report::Band& linha = QuickRep1.detail(*IBQryFunc, 18);
    // A group header starts when CDLOJA changes from one row to the next. The rows must come
    // sorted by store, or the same store would get several headers.
    report::Band& grupo = QuickRep1.addGroup(QStringLiteral("CDLOJA")).header(22);
    grupo.name = QStringLiteral("Grupo");
    grupo.addField(QStringLiteral("CDLOJA"), 0, 2, 60).bold();
    grupo.addField(QStringLiteral("FANTASIA"), 80, 2, 400).bold();
    linha.name = QStringLiteral("Detalhe");
    linha.addField(CampoChave, 0, 0, 76);
    linha.addField(ColunaNomeRel, 80, 0, 336);
    if (StatusNoRelatorio)
        linha.addField(QStringLiteral("STATUS"), 420, 0, 76);
    linha.addField(QStringLiteral("CDLOJA"), 500, 0, 76);

    report::Band& sumario = QuickRep1.summary(24);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 4).bold();
    // Passed as a function so that the count is taken while printing; at layout time the query is
    // still closed.
    sumario.addExpression([this] { return QString::number(IBQryFunc->recordCount()); }, 200, 4);
}

// ------------------------------------------------------------------ the consultation

TConsultaVendasPessoa::TConsultaVendasPessoa(const QString& sqlAbertura, const QString& parametro, const QString& codigo,
                                             QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_MercVendas, parent), SqlAbertura(sqlAbertura), Parametro(parametro), Codigo(codigo)
{
    for (const char* c : {"PRUNIT", "DESCONTO", "COMISSAOPRODVENDA"})
        Qr_Lista->setDisplayFormat(QString::fromLatin1(c), QStringLiteral(",0.00"));
    // The base class's title click is replaced, since this list sorts by extending its opening
    // statement and must set the person's parameter again.
    disconnect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, nullptr);
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TConsultaVendasPessoa::TitleClick);
}

namespace {

// The consultation's opening query for the person, at its first row.
void AbreConsultaVendasPessoa(Query& consulta, const QString& sql, const QString& parametro, const QString& codigo)
{
    // The parameter belongs to the statement, so it is set after the text and before the opening.
    // Abre uses these steps first, and the listing button repeats them after a print.
    consulta.close();
    consulta.setSql(sql);
    consulta.setParam(parametro, codigo);
    consulta.open();
    consulta.first();
}

} // namespace

bool TConsultaVendasPessoa::Abre()
{
    // Starts as true, so an opening that fails counts as empty. The caller should show the window
    // just when this method returns true.
    bool vazio = true;
    protegido([&] {
        AbreConsultaVendasPessoa(*Qr_Lista, SqlAbertura, Parametro, Codigo);
        vazio = Qr_Lista->isEmpty();
    });
    if (vazio) {
        Qr_Lista->close();
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
    }
    return !vazio;
}

void TConsultaVendasPessoa::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // Only printing one sale and leaving.
    TFrameBase1->TbIncluir->hide();
    TFrameBase1->Image2->hide();
    TFrameBase1->TbAlterar->hide();
    TFrameBase1->TbExcluir->hide();
    // The printing routine is a callable that may not be set; the button is enabled just when
    // there is one to call.
    TFrameBase1->Tblistar->setEnabled(static_cast<bool>(ImprimeVendaUnica()));
}

void TConsultaVendasPessoa::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Esc goes to the base list and Shift prints the current sale; the other keys are ignored.
    if (tecla == Qt::Key_Escape)
        TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
    else if (tecla == Qt::Key_Shift)
        TFrameBase1TbListarClick();
}

void TConsultaVendasPessoa::TFrameBase1TbListarClick()
{
    const ImpressaoVendaUnica imprime = ImprimeVendaUnica();
    if (!imprime || !Qr_Lista->active() || Qr_Lista->isEmpty())
        return;
    // The sale's number is read before printing, because the print reuses this query and the
    // current row is lost. With Parametro as CDCOM the condition becomes "CABVENDAS.CDCOM = :CDCOM
    // and CABVENDAS.NBOLETO = :nBoleto".
    QVariant venda;
    protegido([&] { venda = Qr_Lista->fieldByName(QStringLiteral("NBOLETO")).value(); });
    // The person's column of the sale bears the same name as the opening query's parameter.
    imprime(QStringLiteral("CABVENDAS.%1 = :%1 and CABVENDAS.NBOLETO = :nBoleto").arg(Parametro),
            {{Parametro, Codigo}, {QStringLiteral("nBoleto"), venda}}, this);
    // The print used the shared item query this grid shows.
    protegido([&] { AbreConsultaVendasPessoa(*Qr_Lista, SqlAbertura, Parametro, Codigo); });
}

void TConsultaVendasPessoa::TitleClick(int coluna)
{
    if (coluna < 0 || coluna >= Colunas.size())
        return;
    const ColunaLista& c = Colunas[coluna];
    // The bare product code is ambiguous between the joined tables.
    const QString campo = c.campo.compare(QLatin1String("CDMRC"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("MercVendas.") + c.campo
                              : c.campo;
    protegido([&] {
        if (Frm_principal) {
            // Cuts the opening statement into the parts the search needs. In "Select * from T
            // Where C=:C", from is 8 and where is 15: mid(7, 1) gives "*", mid(14, 1) gives "T"
            // and the rest is the condition. The statement must therefore begin with "select " and
            // have " from " and " Where " between single spaces.
            const int from = SqlAbertura.indexOf(QLatin1String(" from "), 0, Qt::CaseInsensitive);
            const int where = SqlAbertura.indexOf(QLatin1String(" Where "), 0, Qt::CaseInsensitive);
            Frm_principal->CamposPesquisa = SqlAbertura.mid(7, from - 7).trimmed();
            Frm_principal->TabelaPesquisa = SqlAbertura.mid(from + 6, where - from - 6).trimmed();
            Frm_principal->CondicaoPesquisa = SqlAbertura.mid(where).trimmed();
            Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
        }
        Qr_Lista->close();
        // The order is appended, so the opening statement must not end in one of its own. A new
        // text needs the person's parameter again.
        Qr_Lista->setSql(SqlAbertura + QStringLiteral(" order by ") + campo);
        Qr_Lista->setParam(Parametro, Codigo);
        Qr_Lista->open();
        Qr_Lista->first();
        // Called last, so the search starts on rows already sorted by the clicked column and with
        // the main window's search fields filled.
        AbrePesquisaColuna(this, *Qr_Lista, c.titulo, campo);
    });
}

