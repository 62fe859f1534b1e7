/*
 * Shows the instalments of a purchase being entered and lets the clerk include, alter or delete
 * them one at a time. The grid window and the dialog work on one in-memory table,
 * ClientDataSetParcelas, owned by the purchase form that both receive by reference. The grid opens
 * the dialog, the dialog checks its edits and posts one row, and the grid then adds the values up
 * again. The dialog tells an inclusion from an alteration by its window title, so the title is set
 * before it is shown, and an alteration also needs PreencheDaLinha first. Leaving the grid may
 * give warnings but is not held back.
 */
#include "purchases/Unt_ConsultaParcelasCabCompras.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "finance/CamposTitulo.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "purchases/GradeDaCompra.h"
#include "purchases/Unt_DetalhesCabCompras.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

TFrm_ConsultaParcelasCabCompras* Frm_ConsultaParcelasCabCompras = nullptr;
TFrm_DetalhesParcCompras* Frm_DetalhesParcCompras = nullptr;

namespace {

void AvisoParcCompras(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// One set of actions serves both the button bar and the key filter, so a key and its button run
// the same handler. The lambdas hold a plain pointer to the window and must not outlive it.
AcoesGradeDaCompra AcoesParcelasDaCompra(TFrm_ConsultaParcelasCabCompras* j)
{
    return {[j] { j->TFrameBase1TbIncluirClick(); }, [j] { j->TFrameBase1TbAlterarClick(); },
            [j] { j->TFrameBase1TbExcluirClick(); }};
}

} // namespace

// ------------------------------------------------------------------ the grid

TFrm_ConsultaParcelasCabCompras::TFrm_ConsultaParcelasCabCompras(TFrm_DetalhesCabCompras& cabecalho, QWidget* parent)
    : QDialog(parent), cab_(cabecalho)
{
    setObjectName(QStringLiteral("Frm_ConsultaParcelasCabCompras"));
    new TGuardaJanela(this);
    TFrameBase1 = CriaBarraDaCompra(this, QStringLiteral("Vencimentos da compra "));
    LblTotNota = TotalDaCompra(this, QStringLiteral("Total da nota R$"), "LblTotNota", 8, 120);
    LblTotParcelas = TotalDaCompra(this, QStringLiteral("Total das parcelas R$"), "LblTotParcelas", 300, 120);
    Dbg_Grid = CriaGradeDaCompra(this);
    // DescrMeio and DescrConta are calculated fields of the table: the row itself stores just the
    // codes CDMPG and CODCONTA, and the names shown here are looked up from them.
    Modelo = new DataSetModel(cab_.ClientDataSetParcelas, Dbg_Grid);
    Modelo->setColumns({"NPARCELA", "DescrMeio", "DescrConta", "DTVENCIM", "VALOR"},
                       {QStringLiteral("Prc"), QStringLiteral("Meio de Pagamento"), QStringLiteral("Conta corrente"),
                        QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    Dbg_Grid->setModel(Modelo);
    Modelo->bindView(Dbg_Grid);
    LigaGradeDaCompra(this, TFrameBase1, Dbg_Grid, AcoesParcelasDaCompra(this));
    setGeometry(105, 113, 922, 613);
}

TFrm_ConsultaParcelasCabCompras::~TFrm_ConsultaParcelasCabCompras()
{
    // The global is cleared only while it still points to this window, so that destroying an older
    // window does not wipe the pointer to a newer one.
    if (Frm_ConsultaParcelasCabCompras == this)
        Frm_ConsultaParcelasCabCompras = nullptr;
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
}

void TFrm_ConsultaParcelasCabCompras::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    // The rows may have been generated by the header just before the window opened, so the totals
    // are made on showing and not in the constructor.
    TotalizaParcelas();
}

// Adds up VALOR by walking the table the grid is showing. The controls are disabled so that the
// grid does not follow the walk, and the record number is kept and restored so that the clerk's
// selected row stays selected. An empty table gives a sum of zero.
void TFrm_ConsultaParcelasCabCompras::TotalizaParcelas()
{
    MemTable& t = *cab_.ClientDataSetParcelas;
    DataSet::ControlsDisabled parado(t);
    const int atual = t.recNo();
    double soma = 0;
    for (t.first(); !t.eof(); t.next())
        soma += t.fieldByName(QStringLiteral("VALOR")).asFloat();
    t.moveTo(atual);
    LblTotParcelas->setText(br::number(soma, 2));
    // The note's total is copied as the text the header already shows, not worked out again here.
    // ConfereParcelas compares the two labels as text, so both must keep the same format with two
    // decimals.
    LblTotNota->setText(cab_.LblTotalNota->text());
}

void TFrm_ConsultaParcelasCabCompras::TFrameBase1TbIncluirClick()
{
    auto* d = Frm_DetalhesParcCompras = new TFrm_DetalhesParcCompras(cab_, this);
    // The guard turns null if the dialog is destroyed while it is open, for instance together with
    // its parent, and the delete below then does nothing instead of freeing it twice.
    QPointer<TFrm_DetalhesParcCompras> guarda(d);
    // The first five letters of this title are what Inclusao() reads; another wording would make
    // the save edit the current row instead of appending one.
    d->setWindowTitle(QStringLiteral("Inclusão de Parcelas"));
    ui::modal(d);
    delete guarda.data();
    TotalizaParcelas();
}

void TFrm_ConsultaParcelasCabCompras::TFrameBase1TbAlterarClick()
{
    // Without a row to edit the handler stops here, before PreencheDaLinha reads the current row.
    if (!TemLinhaParaEditar(*cab_.ClientDataSetParcelas))
        return;
    auto* d = Frm_DetalhesParcCompras = new TFrm_DetalhesParcCompras(cab_, this);
    QPointer<TFrm_DetalhesParcCompras> guarda(d);
    d->setWindowTitle(QStringLiteral("Alteração de Parcelas"));
    // The edits are filled before the dialog is shown because its first showEvent looks up the
    // descriptions of the codes found in them.
    d->PreencheDaLinha();
    ui::modal(d);
    delete guarda.data();
    TotalizaParcelas();
}

void TFrm_ConsultaParcelasCabCompras::TFrameBase1TbExcluirClick()
{
    MemTable& t = *cab_.ClientDataSetParcelas;
    if (!TemLinhaParaEditar(t))
        return;
    // The question names the current row and the removal acts on that same row. The remaining
    // instalments keep their numbers: deleting 2 out of 1, 2 and 3 leaves 1 and 3.
    if (AvisoUsuario(QStringLiteral("Deseja excluir a Parcela ") + t.fieldByName(QStringLiteral("NPARCELA")).asString()
                         + QStringLiteral(" ?"),
                     QStringLiteral("SN"), QStringLiteral("P")))
        t.remove();
    TotalizaParcelas();
}

void TFrm_ConsultaParcelasCabCompras::ConfereParcelas()
{
    // Both checks only warn: the header's save decides.
    if (avisado_)
        return;
    // Raised before the first message, because one closing can come through here twice:
    // QDialog::closeEvent itself calls reject().
    avisado_ = true;
    MemTable& t = *cab_.ClientDataSetParcelas;
    bool semMeio = false;
    {
        DataSet::ControlsDisabled parado(t);
        for (t.first(); !t.eof(); t.next())
            semMeio = semMeio || t.fieldByName(QStringLiteral("CDMPG")).asString().trimmed().isEmpty();
        // Unlike TotalizaParcelas, this walk leaves the table on its first row and does not return
        // to the row that was selected.
        t.first();
    }
    if (semMeio)
        AvisoParcCompras(QStringLiteral("Você não informou os meios de pagamento."));
    // The sum is refreshed before the comparison below, which reads the labels and not the table.
    // Instalments adding up to 99,99 against a note of 100,00 give the warning; three of 33,33,
    // 33,33 and 33,34 do not.
    TotalizaParcelas();
    if (LblTotNota->text() != LblTotParcelas->text())
        AvisoParcCompras(QStringLiteral("O total da nota está diferente do total das parcelas."));
}

void TFrm_ConsultaParcelasCabCompras::reject()
{
    protegido([&] { ConfereParcelas(); });
    QDialog::reject();
}

// The title bar arrives here first. The base class then calls reject(), which runs ConfereParcelas
// again, and avisado_ keeps that second pass silent.
void TFrm_ConsultaParcelasCabCompras::closeEvent(QCloseEvent* event)
{
    protegido([&] { ConfereParcelas(); });
    QDialog::closeEvent(event);
}

// The grid's keys are offered to the shared helper with the same actions as the buttons; true
// stops the event there, and what the helper does not take goes on to QDialog.
bool TFrm_ConsultaParcelasCabCompras::eventFilter(QObject* watched, QEvent* event)
{
    if (TeclaDaGradeDaCompra(this, watched, event, Dbg_Grid, AcoesParcelasDaCompra(this),
                             QStringLiteral("Esta tela é para o cadastro das parcelas da compra.")))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Returns once the window has closed and been destroyed. ParcelasClick relies on this: it marks
// the instalments as confirmed right after the call.
void MostraParcelasDaCompra(TFrm_DetalhesCabCompras& cabecalho, const QString& caption)
{
    auto* g = Frm_ConsultaParcelasCabCompras = new TFrm_ConsultaParcelasCabCompras(cabecalho, &cabecalho);
    QPointer<TFrm_ConsultaParcelasCabCompras> guarda(g);
    g->setWindowTitle(caption);
    ui::modal(g);
    delete guarda.data();
}

// ------------------------------------------------------------------ the dialog

TFrm_DetalhesParcCompras::TFrm_DetalhesParcCompras(TFrm_DetalhesCabCompras& cabecalho, QWidget* parent)
    : QDialog(parent), cab_(cabecalho)
{
    setObjectName(QStringLiteral("Frm_DetalhesParcCompras"));
    new TGuardaJanela(this);
    TGradeTela g(this, 2, 3, 60);
    // Makes a text edit of limited length. The lengths follow the table's columns: 3 for CDMPG, 10
    // for CHEQUE and 50 for OBS, so a typed text fits the field it is saved in.
    auto texto = [this](const char* nome, int tamanho, bool maiusculas) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(tamanho);
        if (maiusculas)
            ForcaMaiusculas(e);
        return e;
    };
    Edt_Parcela = texto("Edt_Parcela", 3, false);
    AceitaSoNumeros(Edt_Parcela);
    g.campo(QStringLiteral("Nº parcela"), Edt_Parcela);
    g.quebra();
    Edt_Meio = texto("Edt_Meio", 3, true);
    BtnMeio = CriaBotaoTela(this, "BtnMeio", QStringLiteral("..."));
    LblMeio = CriaRotuloTela(this, "LblMeio");
    g.codigo(QStringLiteral("Meio de pagamento"), Edt_Meio, BtnMeio, LblMeio, 2);
    Edt_Documento = texto("Edt_Documento", 10, true);
    g.campo(QStringLiteral("Nº doc do meio pgto"), Edt_Documento);
    g.quebra();
    Edt_Conta = texto("Edt_Conta", 3, false);
    AceitaSoNumeros(Edt_Conta);
    BtnConta = CriaBotaoTela(this, "BtnConta", QStringLiteral("..."));
    LblConta = CriaRotuloTela(this, "LblConta");
    g.codigo(QStringLiteral("Conta corrente"), Edt_Conta, BtnConta, LblConta, 2);
    Dtp_Venc = new QDateEdit(this);
    Dtp_Venc->setObjectName(QStringLiteral("Dtp_Venc"));
    Dtp_Venc->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Venc->setDate(QDate::currentDate());
    g.campo(QStringLiteral("Vencimento"), Dtp_Venc);
    Edt_valor = new TCurencyEdit(this);
    Edt_valor->setObjectName(QStringLiteral("Edt_valor"));
    Edt_valor->setValue(0);
    g.campo(QStringLiteral("Valor"), Edt_valor);
    Edt_Historico = texto("Edt_Historico", 50, true);
    // The same text CarregaParcelas gives the instalments it generates, so one typed by hand
    // starts out alike. An alteration replaces it with the row's own.
    Edt_Historico->setText(QStringLiteral("PAGAMENTO DE DUPLICATA"));
    g.campo(QStringLiteral("Histórico"), Edt_Historico, 2);
    RgCheque = new TRadioGroup(QStringLiteral("Cheque"),
                               {QStringLiteral("Superior"), QStringLiteral("Inferior"), QStringLiteral("Superior InterEstadual"),
                                QStringLiteral("Inferior InterEstadual")},
                               this);
    RgCheque->setObjectName(QStringLiteral("RgCheque"));
    // No option marked means that no cheque type was chosen. The save can ask for one on that
    // account, and otherwise stores -1 in TIPOCHEQUE.
    RgCheque->setItemIndex(-1);
    g.sozinho(RgCheque, 2);
    TFrame21 = new TFrame2(this);
    g.sozinho(TFrame21, 2);
    g.fim();
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrame21Btn_SalvarClick(); }); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { reject(); });
    connect(BtnMeio, &QPushButton::clicked, this, [this] { protegido([&] { mnuPPTbl_ContaClick(); }); });
    connect(BtnConta, &QPushButton::clicked, this, [this] { protegido([&] { MenuItem1Click(); }); });
    // Has to come after the last edit is created: an edit added below this loop would miss the
    // Enter, F2 and exit handling of eventFilter.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    Dtp_Venc->installEventFilter(this);
    resize(620, 360);
}

TFrm_DetalhesParcCompras::~TFrm_DetalhesParcCompras()
{
    if (Frm_DetalhesParcCompras == this)
        Frm_DetalhesParcCompras = nullptr;
}

// The mode is kept in the window title alone: "Inclusão de Parcelas" begins with "Inclu" and gives
// true, "Alteração de Parcelas" gives false. Changing a title therefore changes what the save
// does.
bool TFrm_DetalhesParcCompras::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

void TFrm_DetalhesParcCompras::PreencheDaLinha()
{
    MemTable& t = *cab_.ClientDataSetParcelas;
    Edt_Parcela->setText(t.fieldByName(QStringLiteral("NPARCELA")).asString());
    // The number is locked in an alteration. Edt_ParcelaExit looks for repeated numbers only in an
    // inclusion, so an altered number would go unchecked.
    Edt_Parcela->setEnabled(false);
    Edt_Meio->setText(t.fieldByName(QStringLiteral("CDMPG")).asString().trimmed());
    Edt_Conta->setText(t.fieldByName(QStringLiteral("CODCONTA")).asString());
    Dtp_Venc->setDate(t.fieldByName(QStringLiteral("DTVENCIM")).asDate());
    Edt_valor->setValue(t.fieldByName(QStringLiteral("VALOR")).asFloat());
    Edt_Historico->setText(t.fieldByName(QStringLiteral("OBS")).asString());
    Edt_Documento->setText(t.fieldByName(QStringLiteral("CHEQUE")).asString());
    const Field& tipo = t.fieldByName(QStringLiteral("TIPOCHEQUE"));
    // A null or negative type is shown as the first option: -1 becomes 0, "Superior", while 2
    // stays 2, "Superior InterEstadual". Saving the alteration then stores the option shown.
    RgCheque->setItemIndex(tipo.isNull() || tipo.asInteger() < 0 ? 0 : tipo.asInteger());
}

void TFrm_DetalhesParcCompras::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for instance after being minimised; the lookup and its
    // possible messages belong to the first time.
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { descricoesF2(); });
}

// An empty code is ruled out first. Otherwise a store whose cheque parameters are blank would
// match it, and an instalment without a payment means would be treated as a cheque.
bool TFrm_DetalhesParcCompras::MeioDeChequeCompras(const QString& meio) const
{
    const ParametrosLoja p = ParametrosDaLojaAtual();
    return !meio.isEmpty() && (meio == p.chequeVista.trimmed() || meio == p.chequePre.trimmed());
}

// Looks up the names of the payment means and the account, and returns false at the first code
// that is not found, with the cursor on it. The keyboard save depends on that result. An empty
// code is accepted here and just clears its label.
bool TFrm_DetalhesParcCompras::descricoesF2()
{
    if (!DmQuiroval)
        return true;
    // The message box takes the focus away from the edit; while this flag is up, that loss of
    // focus does not start the exit checks again. It returns to its former value on each way out.
    const QScopedValueRollback<bool> aviso(avisando_, true);
    Database& db = DmQuiroval->DbQuiroval;
    const QString meio = Edt_Meio->text().trimmed();
    if (!meio.isEmpty()) {
        // The cheque type is offered just for the store's cheque means. With an empty code this
        // line is not reached and the group stays as it was.
        RgCheque->setVisible(MeioDeChequeCompras(meio));
        LblMeio->setText(BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"), db, meio));
        if (LblMeio->text().isEmpty()) {
            AvisoParcCompras(QStringLiteral("O código do meio de pagamento não foi encontrado."));
            Edt_Meio->setFocus();
            return false;
        }
    } else {
        LblMeio->clear();
    }
    const QString conta = Edt_Conta->text().trimmed();
    if (conta.isEmpty()) {
        LblConta->clear();
        return true;
    }
    // Only an account of the current store.
    LblConta->setText(BuscaCampoNumerico(QStringLiteral("DESCRCONTA"), QStringLiteral("CODCONTA"), QStringLiteral("CONTA"), db,
                                         conta, QStringLiteral("CDLOJA"),
                                         Frm_principal ? Frm_principal->CodigoEmpresa() : cab_.Loja()));
    if (LblConta->text().isEmpty()) {
        AvisoParcCompras(QStringLiteral("O código da conta corrente não foi encontrado."));
        Edt_Conta->setFocus();
        return false;
    }
    return true;
}

// Refuses an empty number and, in an inclusion, one already in the table. Numbers are compared as
// integers, so "01" repeats instalment 1. The walk ends at the first match, and moveTo brings the
// table back to the row it was on.
void TFrm_DetalhesParcCompras::Edt_ParcelaExit()
{
    const QScopedValueRollback<bool> aviso(avisando_, true);
    const QString numero = Edt_Parcela->text().trimmed();
    if (numero.isEmpty()) {
        AvisoParcCompras(QStringLiteral("O nº da parcela não pode ficar em branco."));
        Edt_Parcela->clear();
        Edt_Parcela->setFocus();
        return;
    }
    if (!Inclusao())
        return;
    MemTable& t = *cab_.ClientDataSetParcelas;
    const int atual = t.recNo();
    bool repetido = false;
    {
        DataSet::ControlsDisabled parado(t);
        for (t.first(); !t.eof() && !repetido; t.next())
            repetido = t.fieldByName(QStringLiteral("NPARCELA")).asInteger() == numero.toInt();
        t.moveTo(atual);
    }
    if (repetido) {
        Edt_Parcela->clear();
        Edt_Parcela->setFocus();
    }
}

// Checks the edits in turn, stopping at the first refusal with the cursor on its field, and writes
// to the table only after the last check. A refused save therefore leaves the rows as they were.
void TFrm_DetalhesParcCompras::TFrame21Btn_SalvarClick()
{
    const QScopedValueRollback<bool> aviso(avisando_, true);
    auto recusa = [](const QString& texto, QWidget* campo) {
        AvisoParcCompras(texto);
        campo->setFocus();
    };
    if (Edt_Parcela->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Informe o número da parcela."), Edt_Parcela);
    const QString meio = Edt_Meio->text().trimmed();
    if (MeioDeChequeCompras(meio)) {
        // The cheque type is required only where the main window reports the cheque days as
        // registered; elsewhere the instalment is saved without it.
        if (Frm_principal && Frm_principal->CadastrouDiasCheque() && RgCheque->ItemIndex() < 0)
            return recusa(QStringLiteral("O tipo do cheque não foi informado."), RgCheque);
        if (DmQuiroval
            && BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"),
                          DmQuiroval->DbQuiroval, meio)
                   .isEmpty())
            return recusa(QStringLiteral("O código do meio de pagamento não foi encontrado."), Edt_Meio);
    }
    // A missing value and zero are refused alike. Comparing the units of the exact decimal avoids
    // testing a floating-point number against zero.
    const std::optional<Decimal> valor = Edt_valor->ValorExato(2);
    if (!valor || valor->units() == 0)
        return recusa(QStringLiteral("Informe o valor."), Edt_valor);
    if (Edt_Historico->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Informe o histórico que vai para o contas a pagar."), Edt_Historico);
    if (meio.isEmpty())
        return recusa(QStringLiteral("Informe o meio de pagamento."), Edt_Meio);
    MemTable& t = *cab_.ClientDataSetParcelas;
    // An alteration edits the table's current row, the one PreencheDaLinha read, so nothing in the
    // dialog may leave the table on another row.
    if (Inclusao())
        t.append();
    else
        t.edit();
    t.fieldByName(QStringLiteral("CDFRN")) = cab_.Edt_Fornec->text().trimmed().toInt();
    t.fieldByName(QStringLiteral("NDOCUM")) = cab_.Edt_nota->text().trimmed();
    t.fieldByName(QStringLiteral("NPARCELA")) = Edt_Parcela->text().trimmed().toInt();
    t.fieldByName(QStringLiteral("CDLOJA")) = cab_.Loja();
    // An empty account is stored as null and not as 0, which the calculated DescrConta would
    // otherwise look up as a code.
    t.fieldByName(QStringLiteral("CODCONTA")) =
        Edt_Conta->text().trimmed().isEmpty() ? QVariant() : QVariant(Edt_Conta->text().trimmed().toInt());
    t.fieldByName(QStringLiteral("DTVENCIM")) = Dtp_Venc->date();
    t.fieldByName(QStringLiteral("VALOR")) = valor->toDouble();
    t.fieldByName(QStringLiteral("OBS")) = Edt_Historico->text().trimmed();
    t.fieldByName(QStringLiteral("CDMPG")) = meio;
    t.fieldByName(QStringLiteral("CHEQUE")) = Edt_Documento->text().trimmed();
    t.fieldByName(QStringLiteral("TIPOCHEQUE")) = RgCheque->ItemIndex();
    t.post();
    // Comes after the post: if posting throws, the dialog is not accepted and the typed values are
    // still there.
    accept();
}

void TFrm_DetalhesParcCompras::mnuPPTbl_ContaClick()
{
    BuscaTelaCampo b{DmQuiroval->Qr_MeioPg, QStringLiteral("select * from MEIOPGTO"), QStringLiteral("MeioPgto"), {}, {},
                     QStringLiteral(" order by CdMpg"),
                     {{QStringLiteral("cdMpg"), QStringLiteral("Código")}, {QStringLiteral("DescrMeio"), QStringLiteral("Descrição"), 820}},
                     QStringLiteral("cdMpg"), QStringLiteral("DescrMeio"), QStringLiteral("Meios de Pagamento"), {}, false, {},
                     QStringLiteral("Pesquisa em meios de pagamento")};
    AbreBusca(b, Edt_Meio, LblMeio);
}

void TFrm_DetalhesParcCompras::MenuItem1Click()
{
    // The store stays a bound value, in the lookup and in its column search.
    BuscaTelaCampo b{DmQuiroval->Qr_Conta, QStringLiteral("select * from CONTA where CDLOJA = :CDLOJA"), QStringLiteral("Conta"),
                     {}, QStringLiteral("where cdloja = :CDLOJA"), QStringLiteral(" order by CodConta"),
                     {{QStringLiteral("codConta"), QStringLiteral("Código")},
                      {QStringLiteral("DescrConta"), QStringLiteral("Conta corrente"), 820}},
                     QStringLiteral("CodConta"), QStringLiteral("DescrConta"), QStringLiteral("Conta corrente"), {}, false, {},
                     QStringLiteral("Pesquisa em conta corrente")};
    // The same store that descricoesF2 checks against: the main window's, or the purchase's when
    // there is no main window. The list and the later check thus agree on which accounts are
    // valid.
    b.parametros = {{QStringLiteral("CDLOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : cab_.Loja()}};
    AbreBusca(b, Edt_Conta, LblConta);
}

void TFrm_DetalhesParcCompras::keyPressEvent(QKeyEvent* event)
{
    // The third action is the keyboard's way to save. It checks the codes first, so a code without
    // a description stops the save before the other checks.
    if (TeclaDeEntrada(focusWidget(), event,
                       {[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                        [this] {
                            if (descricoesF2())
                                protegido([&] { TFrame21Btn_SalvarClick(); });
                        },
                        [this] { reject(); }}))
        return;
    QDialog::keyPressEvent(event);
}

bool TFrm_DetalhesParcCompras::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // F2 opens the search that belongs to the field: payment means or account. In the other
        // fields the key takes the ordinary path below.
        if (tecla->key() == Qt::Key_F2 && (watched == Edt_Meio || watched == Edt_Conta)) {
            protegido([&] { watched == Edt_Meio ? mnuPPTbl_ContaClick() : MenuItem1Click(); });
            return true;
        }
        if (TeclaDeEntrada(watched, tecla,
                           {[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                            [this] {
                                if (descricoesF2())
                                    protegido([&] { TFrame21Btn_SalvarClick(); });
                            },
                            [this] { reject(); }}))
            return true;
    }
    // Exit checks run when the clerk leaves a field, but not while avisando_ is up, since a check
    // that shows a message or moves the cursor causes focus losses of its own.
    if (event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event)) {
        protegido([&] {
            if (watched == Edt_Parcela)
                Edt_ParcelaExit();
            else if (watched == Edt_Meio || watched == Edt_Conta)
                descricoesF2();
        });
    }
    return QDialog::eventFilter(watched, event);
}
