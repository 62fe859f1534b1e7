/*
 * Takes one instalment of a sale from the user and writes it as a row of the table that the sale
 * header keeps in memory. The caption alone decides between adding a row and changing the current
 * one, so it must be right before the form is used. Opening the form, leaving the means or account
 * field and picking a means refresh the descriptions through descricoesF2, which can only warn.
 * Saving runs its own checks, calls FazApplyUpdates and closes. While avisando_ is set, focus
 * changes start no further check.
 */
#include "sales/Unt_DetalhesParcVendas.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "finance/CamposFinanceiros.h"
#include "finance/CamposTitulo.h"
#include "sales/RegrasVendas.h"
#include "sales/CabecalhoParcelasVenda.h"
#include "sales/Unt_DetalhesCabVendas.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

TFrm_DetalhesParcVendas* Frm_DetalhesParcVendas = nullptr;

namespace {

const QString kOkParcVendas = QStringLiteral("OK");
const QString kInformaParcVendas = QStringLiteral("I");

void AvisoParcVendas(const QString& texto, QWidget* foco)
{
    AvisoUsuario(texto, kOkParcVendas, kInformaParcVendas);
    if (foco)
        foco->setFocus();
}

// An edit whose typing turns upper case, within a length.
QLineEdit* MaiusculaParcVendas(QWidget* pai, const char* nome, int tamanho)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    // textEdited fires for typing only, not for setText, so the correction below does not call
    // itself again; text placed by code keeps its case.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo != texto) {
            const int cursor = e->cursorPosition();
            e->setText(maiusculo);
            e->setCursorPosition(cursor);
        }
    });
    return e;
}

QLabel* RotuloParcVendas(QWidget* pai, const QString& texto, int x, int y)
{
    auto* l = new QLabel(texto, pai);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// A typed whole number ("7", not "7,5" nor "A"); none otherwise.
std::optional<int> InteiroParcVendas(const QString& texto)
{
    // toInt refuses an empty text, a decimal comma, letters and a number too large for an int, so
    // each of these gives no value; " 12 " gives 12.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

// The header is kept by reference and must outlive the form. The caption set here starts it in add
// mode; a form meant to change a row needs another one.
TFrm_DetalhesParcVendas::TFrm_DetalhesParcVendas(CabecalhoParcelasVenda& cabecalho, QWidget* parent)
    : QDialog(parent), cabecalho_(cabecalho)
{
    setObjectName(QStringLiteral("Frm_DetalhesParcVendas"));
    setWindowTitle(QStringLiteral("Inclusão de Parcelas de Venda"));
    auto* grupo = new QGroupBox(this);
    grupo->setGeometry(8, 4, 600, 262);

    RotuloParcVendas(grupo, QStringLiteral("Nº Parcela"), 12, 14);
    Edt_Parcela = MaiusculaParcVendas(grupo, "Edt_Parcela", 3);
    Edt_Parcela->setGeometry(12, 30, 60, 22);
    RotuloParcVendas(grupo, QStringLiteral("Meio de pagamento"), 90, 14);
    Edt_Meio = MaiusculaParcVendas(grupo, "Edt_Meio", 3);
    Edt_Meio->setGeometry(90, 30, 60, 22);
    BtnMeio = CriaBotaoTela(grupo, "BtnMeio", QStringLiteral("..."));
    BtnMeio->setGeometry(152, 30, 24, 22);
    LblMeio = CriaRotuloTela(grupo, "LblMeio", 200);
    LblMeio->setGeometry(180, 30, 240, 22);
    RotuloParcVendas(grupo, QStringLiteral("Nº Doc meio pgto"), 430, 14);
    Edt_Documento = MaiusculaParcVendas(grupo, "Edt_Documento", 10);
    Edt_Documento->setGeometry(430, 30, 150, 22);

    RotuloParcVendas(grupo, QStringLiteral("Conta corrente"), 12, 62);
    Edt_Conta = new QLineEdit(grupo);
    Edt_Conta->setObjectName(QStringLiteral("Edt_Conta"));
    Edt_Conta->setMaxLength(3);
    Edt_Conta->setGeometry(12, 78, 60, 22);
    new TFiltroTeclasNumero(Edt_Conta, true);
    BtnConta = CriaBotaoTela(grupo, "BtnConta", QStringLiteral("..."));
    BtnConta->setGeometry(74, 78, 24, 22);
    LblConta = CriaRotuloTela(grupo, "LblConta", 200);
    LblConta->setGeometry(102, 78, 240, 22);
    RotuloParcVendas(grupo, QStringLiteral("Vencimento"), 350, 62);
    Dtp_Venc = new QDateEdit(grupo);
    Dtp_Venc->setObjectName(QStringLiteral("Dtp_Venc"));
    Dtp_Venc->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Venc->setGeometry(350, 78, 110, 22);
    RotuloValor = RotuloParcVendas(grupo, QStringLiteral("Valor"), 470, 62);
    Edt_Valor = new TCurencyEdit(grupo);
    Edt_Valor->setObjectName(QStringLiteral("Edt_Valor"));
    Edt_Valor->setDecimalPlaces(2);
    Edt_Valor->setValue(0);
    Edt_Valor->setGeometry(470, 78, 110, 22);

    RotuloParcVendas(grupo, QStringLiteral("Historico"), 12, 110);
    Edt_Historico = MaiusculaParcVendas(grupo, "Edt_Historico", 50);
    Edt_Historico->setGeometry(12, 126, 440, 22);
    RotuloDuplicata = RotuloParcVendas(grupo, QStringLiteral("Duplicata"), 470, 110);
    Edt_Duplicata = MaiusculaParcVendas(grupo, "Edt_Duplicata", 10);
    Edt_Duplicata->setGeometry(470, 126, 110, 22);
    RgCheque = new TRadioGroup(QStringLiteral("Cheque"),
                               {QStringLiteral("Superior"), QStringLiteral("Inferior"),
                                QStringLiteral("Superior InterEstadual"), QStringLiteral("Inferior InterEstadual")},
                               grupo);
    RgCheque->setObjectName(QStringLiteral("RgCheque"));
    RgCheque->setGeometry(12, 156, 440, 96);
    RgCheque->setItemIndex(-1);
    RgCheque->hide();

    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 272, 616, 49);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrame21Btn_SalvarClick(); }); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { TFrame21_SairGrpClick(); });
    connect(BtnMeio, &QPushButton::clicked, this, [this] { protegido([&] { BtnMeioClick(); }); });
    connect(BtnConta, &QPushButton::clicked, this, [this] { protegido([&] { BtnContaClick(); }); });

    setTabOrder(Edt_Parcela, Edt_Meio);
    setTabOrder(Edt_Meio, Edt_Documento);
    setTabOrder(Edt_Documento, Edt_Conta);
    setTabOrder(Edt_Conta, Dtp_Venc);
    setTabOrder(Dtp_Venc, Edt_Valor);
    setTabOrder(Edt_Valor, Edt_Historico);
    setTabOrder(Edt_Historico, Edt_Duplicata);
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Parcela, Edt_Meio, Edt_Documento, Edt_Conta, Dtp_Venc,
                                                      Edt_Valor, Edt_Historico, Edt_Duplicata})
        w->installEventFilter(this);
    new TGuardaJanela(this);
    // Qt destroys the form after it closes, so it must be made with new and no pointer to it may
    // be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(616, 324);
}

TFrm_DetalhesParcVendas::~TFrm_DetalhesParcVendas()
{
    if (Frm_DetalhesParcVendas == this)
        Frm_DetalhesParcVendas = nullptr;
}

bool TFrm_DetalhesParcVendas::Inclusao() const
{
    // "Inclusão de Parcelas de Venda" gives "Inclu" and adds; a caption starting with "Alteração"
    // gives "Alter" and changes the current row. The caption is read on each call, so it must not
    // change while the form is open.
    return windowTitle().left(5) == QLatin1String("Inclu");
}

void TFrm_DetalhesParcVendas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    // A row opened for changing may hold a code that is not found; the warning moves the focus,
    // and the flag keeps that from starting a second check. The rollback restores it even after an
    // exception.
    const QScopedValueRollback<bool> abrindo(avisando_, true);
    protegido([&] { descricoesF2(); });
}

// Compares the typed code with the store's two cheque codes. The empty test is needed because a
// store with a blank cheque code would otherwise match an empty field.
bool TFrm_DetalhesParcVendas::EhMeioDeCheque() const
{
    const QString meio = Edt_Meio->text().trimmed();
    const ParametrosLoja p = ParametrosDaLojaAtual();
    return !meio.isEmpty() && (meio == p.chequeVista.trimmed() || meio == p.chequePre.trimmed());
}

// Goes from the means to the account and stops at the first code not found, so one call gives at
// most one warning. Empty codes pass and only clear their label; it is saving that demands them.
bool TFrm_DetalhesParcVendas::descricoesF2()
{
    if (EhMeioDeCheque()) {
        RgCheque->show();
    } else {
        RgCheque->setItemIndex(-1);
        RgCheque->hide();
    }
    const QString meio = Edt_Meio->text().trimmed();
    if (!meio.isEmpty()) {
        LblMeio->setText(DmQuiroval ? BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"),
                                                 QStringLiteral("MEIOPGTO"), DmQuiroval->DbQuiroval, meio)
                                    : QString());
        // An empty description is the only sign of failure, so a missing data module also ends
        // here as an unknown code.
        if (LblMeio->text().isEmpty()) {
            AvisoParcVendas(QStringLiteral("O código do meio de pagamento não foi encontrado.\r") +
                            OndeCadastrar(QStringLiteral("MeiosPagamento")),
                        Edt_Meio);
            return false;
        }
    } else {
        LblMeio->clear();
    }
    const QString conta = Edt_Conta->text().trimmed();
    if (!conta.isEmpty()) {
        // A code that is no whole number finds no account.
        LblConta->setText(DmQuiroval && InteiroParcVendas(conta)
                              ? BuscaCampoNumerico(QStringLiteral("DESCRCONTA"), QStringLiteral("CODCONTA"),
                                                   QStringLiteral("CONTA"), DmQuiroval->DbQuiroval, conta,
                                                   QStringLiteral("CDLOJA"), Frm_principal->CodigoEmpresa())
                              : QString());
        if (LblConta->text().isEmpty()) {
            AvisoParcVendas(QStringLiteral("O código da conta corrente não foi encontrado.\r") +
                                OndeCadastrar(QStringLiteral("CadastroContasCorrentes"), true),
                            Edt_Conta);
            return false;
        }
    } else {
        LblConta->clear();
    }
    return true;
}

// Looks for the typed number among the rows already in the table. Only adding needs it: when
// changing, the current row would find itself.
void TFrm_DetalhesParcVendas::Edt_ParcelaExit()
{
    if (!Inclusao())
        return;
    const QString numero = Edt_Parcela->text().trimmed();
    if (numero.isEmpty())
        return;
    MemTable& t = cabecalho_.TabelaParcelas();
    bool repetida = false;
    // The scan moves the table's own cursor, so the row is noted and restored. With rows 1, 2 and
    // 3 and a typed 2, the flag is set on the second row, the loop still steps to the third and
    // ends, and moveTo goes back.
    const int atual = t.recNo();
    for (t.first(); !t.eof() && !repetida; t.next())
        repetida = t.fieldByName(QStringLiteral("NPARCELA")).asString().trimmed() == numero;
    if (atual >= 0)
        t.moveTo(atual);
    if (repetida) {
        // Emptied before the warning, so that leaving the field again finds no number and lets the
        // user go.
        Edt_Parcela->clear();
        AvisoParcVendas(QStringLiteral("Este número de parcela já foi cadastrado."), Edt_Parcela);
    }
}

// The first check that fails warns, sets the focus and returns before anything is written. The
// means is looked up again here because the check on leaving its field only warns and does not
// keep a wrong code out.
void TFrm_DetalhesParcVendas::TFrame21Btn_SalvarClick()
{
    if (EhMeioDeCheque() && Frm_principal && Frm_principal->CadastrouDiasCheque() && RgCheque->ItemIndex() < 0) {
        AvisoParcVendas(QStringLiteral("O tipo do cheque não foi informado."), RgCheque);
        return;
    }
    const QString meio = Edt_Meio->text().trimmed();
    if (!meio.isEmpty() && DmQuiroval
        && BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"),
                      DmQuiroval->DbQuiroval, meio)
               .isEmpty()) {
        AvisoParcVendas(QStringLiteral("O código do meio de pagamento não foi encontrado.\r") +
                            OndeCadastrar(QStringLiteral("MeiosPagamento")),
                        Edt_Meio);
        return;
    }
    if (Edt_Conta->text().trimmed().isEmpty()) {
        AvisoParcVendas(QStringLiteral("Informe a conta corrente.\rUma conta nova se cadastra em ") +
                            CaminhoEntradaMenu(QStringLiteral("CadastroContasCorrentes")) + QLatin1Char('.'),
                        Edt_Conta);
        return;
    }
    // The account is an integer column: a typed comma would not fit it.
    if (!InteiroParcVendas(Edt_Conta->text())) {
        AvisoParcVendas(QStringLiteral("O código da conta corrente deve ser um número inteiro."), Edt_Conta);
        return;
    }
    // Compared as Decimal at two places, so the test for zero is exact; an emptied field is
    // refused as well.
    const Decimal valor = ValorDoCampoVenda(Edt_Valor->ValorExato(2));
    if (Edt_Valor->text().trimmed().isEmpty() || valor == CentavosVenda(0)) {
        AvisoParcVendas(QStringLiteral("Informe o valor."), Edt_Valor);
        return;
    }
    // A changed row keeps its number: FazApplyUpdates writes NPARCELA only when adding, so only
    // then is it checked.
    if (Inclusao()) {
        if (Edt_Parcela->text().trimmed().isEmpty()) {
            AvisoParcVendas(QStringLiteral("Informe o número da parcela."), Edt_Parcela);
            return;
        }
        // The instalment number is an integer column and the key of the stored instalments.
        if (!InteiroParcVendas(Edt_Parcela->text())) {
            AvisoParcVendas(QStringLiteral("O número da parcela deve ser um número inteiro."), Edt_Parcela);
            return;
        }
    }
    // The lookup above skips an empty code, so a missing means is caught here.
    if (meio.isEmpty()) {
        AvisoParcVendas(QStringLiteral("Informe o meio de pagamento."), Edt_Meio);
        return;
    }
    // The row is posted before the form goes away. accept() must come before close(): a QDialog
    // closed while still visible rejects itself, and the caller would see a cancelled form.
    FazApplyUpdates();
    accept();
    close();
}

// Expects the checks of TFrame21Btn_SalvarClick to have passed, because both InteiroParcVendas
// results are read without testing that they hold a number. The fields must be set between append
// or edit and the final post.
void TFrm_DetalhesParcVendas::FazApplyUpdates()
{
    MemTable& t = cabecalho_.TabelaParcelas();
    if (Inclusao())
        t.append();
    else
        t.edit();
    t.fieldByName(QStringLiteral("DTITULO")) = cabecalho_.DataDaVenda();
    t.fieldByName(QStringLiteral("NBOLETO")) = cabecalho_.NumeroDaVenda();
    if (Inclusao())
        t.fieldByName(QStringLiteral("NPARCELA")) = *InteiroParcVendas(Edt_Parcela->text());
    t.fieldByName(QStringLiteral("CDLOJA")) = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    t.fieldByName(QStringLiteral("CODCONTA")) = *InteiroParcVendas(Edt_Conta->text());
    t.fieldByName(QStringLiteral("DTVENC")) = Dtp_Venc->date();
    t.fieldByName(QStringLiteral("VALOR")) = ValorDoCampoVenda(Edt_Valor->ValorExato(2)).toDouble();
    t.fieldByName(QStringLiteral("HISTORICO")) = Edt_Historico->text();
    t.fieldByName(QStringLiteral("CDMPG")) = Edt_Meio->text().trimmed();
    t.fieldByName(QStringLiteral("NDOCUM")) = Edt_Documento->text();
    // Stores 0 to 3 in the order of the group's captions, so "Inferior" is 1; a means that is no
    // cheque stores -1. Reordering the captions would change what the numbers mean.
    t.fieldByName(QStringLiteral("TIPOCHEQUE")) = EhMeioDeCheque() ? RgCheque->ItemIndex() : -1;
    // Called before post, so the fields of a derived form land in the same row.
    GravaCamposProprios(t);
    t.post();
}

void TFrm_DetalhesParcVendas::GravaCamposProprios(MemTable& t)
{
    t.fieldByName(QStringLiteral("DUPLICATA")) = Edt_Duplicata->text();
}

void TFrm_DetalhesParcVendas::TFrame21_SairGrpClick()
{
    close();
}

void TFrm_DetalhesParcVendas::BtnMeioClick()
{
    BuscaTelaCampo b{DmQuiroval->Qr_MeioPg, QStringLiteral("select * from MeioPgto"), QStringLiteral("MeioPgto"), {}, {},
                     QStringLiteral(" order by CdMpg"),
                     {{QStringLiteral("CDMPG"), QStringLiteral("Código")}, {QStringLiteral("DESCRMEIO"), QStringLiteral("Descrição"), 820}},
                     QStringLiteral("cdMpg"), QStringLiteral("DescrMeio"), QStringLiteral("Meios de Pagamento"),
                     QStringLiteral("MeioPgto"), false, {}};
    // The search window takes the focus from the field; without the flag, that focus-out would
    // check the half-typed code and warn.
    const QScopedValueRollback<bool> buscando(avisando_, true);
    AbreBusca(b, Edt_Meio, LblMeio);
    // Needed after the pick because the new means may be a cheque, and the cheque group must
    // appear or vanish with it.
    descricoesF2();
}

void TFrm_DetalhesParcVendas::BtnContaClick()
{
    const QString loja = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    // The store is a bound parameter; the column search keeps the same condition.
    BuscaTelaCampo b{DmQuiroval->Qr_Conta, QStringLiteral("select * from Conta where CDLOJA = :CDLOJA"), QStringLiteral("Conta"),
                     {}, QStringLiteral("where CDLOJA = :CDLOJA"),
                     QStringLiteral(" order by CODCONTA"),
                     {{QStringLiteral("CODCONTA"), QStringLiteral("Código")}, {QStringLiteral("DESCRCONTA"), QStringLiteral("Conta corrente"), 820}},
                     QStringLiteral("CodConta"), QStringLiteral("DescrConta"), QStringLiteral("Conta corrente"),
                     QStringLiteral("Conta"), false, {}};
    // Qr_Conta is shared through the data module, so any earlier result is closed first; the store
    // is bound after the SQL that names :CDLOJA.
    DmQuiroval->Qr_Conta->close();
    DmQuiroval->Qr_Conta->setSql(b.sql);
    DmQuiroval->Qr_Conta->setParam(QStringLiteral("CDLOJA"), loja);
    const QScopedValueRollback<bool> buscando(avisando_, true);
    AbreBusca(b, Edt_Conta, LblConta);
}

bool TFrm_DetalhesParcVendas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (watched == Edt_Conta && tecla->key() == Qt::Key_F2) {
            protegido([&] { BtnContaClick(); });
            return true;
        }
        if (TeclaDeEntrada(watched, tecla, {[this] { focusNextChild(); }, {}, {}, {}}))
            return true;
    }
    CorDeEdicaoVenda(watched, event);
    if (event->type() == QEvent::FocusOut && !avisando_) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup is not leaving the field, so neither
        // starts a check.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // An unknown means warns and sends the focus back, taking it from the account field
            // the user had reached; without the flag that second focus-out would check and warn
            // again.
            const QScopedValueRollback<bool> saindoDoCampo(avisando_, true);
            protegido([&] {
                if (watched == Edt_Parcela)
                    Edt_ParcelaExit();
                else if (watched == Edt_Meio || watched == Edt_Conta)
                    descricoesF2();
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}
