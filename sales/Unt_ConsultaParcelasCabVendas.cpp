/*
 * Modal dialog that edits the instalments a sale header keeps in memory and, on leaving, tells the
 * header whether they agree with the note total. Adding and changing go through an instalment
 * form, deleting is done directly, and TotalizaParcelas then refreshes both total labels. Those
 * labels are also what the closing check compares, so they must be current when ConfereParcelas
 * runs. The form, its extra fields and the comparison are virtual steps, which lets a derived list
 * replace them and keep the rest of the flow.
 */
#include "sales/Unt_ConsultaParcelasCabVendas.h"

#include "core/CurencyEdit.h"
#include "core/ErroAplicacao.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "platform/Dialogs.h"
#include "sales/RegrasVendas.h"
#include "sales/CabecalhoParcelasVenda.h"
#include "sales/Unt_DetalhesCabVendas.h"
#include "sales/Unt_DetalhesParcVendas.h"

#include <QDateEdit>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

// Names only a list opened by MostraParcelasDaVenda; the derived agency list has a pointer of its
// own and leaves this one alone.
TFrm_ConsultaParcelasCabVendas* Frm_ConsultaParcelasCabVendas = nullptr;

// Takes the CabecalhoParcelasVenda interface and not a concrete header, so the same list serves
// both kinds of sale. The header must outlive the window.
TFrm_ConsultaParcelasCabVendas::TFrm_ConsultaParcelasCabVendas(CabecalhoParcelasVenda& cabecalho, QWidget* parent)
    : QDialog(parent), cabecalho_(cabecalho)
{
    setObjectName(QStringLiteral("Frm_ConsultaParcelasCabVendas"));
    TFrameBase1 = new TFrameBase(this);
    TFrameBase1->setGeometry(0, 0, 792, 76);
    TFrameBase1->Tblistar->hide();
    TFrameBase1->TbFechar->setText(QStringLiteral("      Fechar"));
    connect(TFrameBase1->TbIncluir, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrameBase1TbIncluirClick(); }); });
    connect(TFrameBase1->Image2, &TImagem::clicked, this, [this] { protegido([&] { TFrameBase1TbIncluirClick(); }); });
    connect(TFrameBase1->TbAlterar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrameBase1TbAlterarClick(); }); });
    connect(TFrameBase1->TbExcluir, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrameBase1TbExcluirClick(); }); });
    connect(TFrameBase1->TbFechar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrameBase1TbFecharClick(); }); });

    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(4, 80, 912, 440);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Dbg_Grid->setStyleSheet(QStringLiteral("QTableView { background-color: #FFFBF0; }"));
    // The model works on the header's own table, so a row changed by the form or removed here is
    // the header's row.
    Modelo = new DataSetModel(&cabecalho_.TabelaParcelas(), this);
    // Every field of the table in its order, each under the word a clerk reads.
    Modelo->setColumns({"CDLOJA", "NBOLETO", "NPARCELA", "CDPLAN", "NDOCUM", "CDCOM", "CDMPG", "HISTORICO", "DTVENC", "DTITULO",
                        "VALOR", "CODCONTA", "TIPOCHEQUE", "DUPLICATA", "DESCRMEIO"},
                       {QStringLiteral("Empresa"), QStringLiteral("Venda"), QStringLiteral("Parcela"),
                        QStringLiteral("Plano de contas"), QStringLiteral("Documento"), QStringLiteral("Representante"),
                        QStringLiteral("Meio"), QStringLiteral("Histórico"), QStringLiteral("Vencimento"),
                        QStringLiteral("Emissão"), QStringLiteral("Valor"), QStringLiteral("Conta"),
                        QStringLiteral("Tipo de cheque"), QStringLiteral("Duplicata"), QStringLiteral("Meio de pagamento")});
    Modelo->bindView(Dbg_Grid);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { protegido([&] { TFrameBase1TbAlterarClick(); }); });
    if (Frm_principal && Frm_principal->MostraHint != QLatin1String("N"))
        Dbg_Grid->setToolTip(QStringLiteral("Clique no título do campo para\ncolocar na ordem desejada"));

    RotuloTotNota = new QLabel(QStringLiteral("TOTAL NOTA R$"), this);
    RotuloTotNota->setGeometry(8, 530, 150, 22);
    LblTotNota = new QLabel(this);
    LblTotNota->setObjectName(QStringLiteral("LblTotNota"));
    LblTotNota->setGeometry(160, 530, 120, 22);
    RotuloTotParcelas = new QLabel(QStringLiteral("TOTAL DAS PARCELAS R$"), this);
    RotuloTotParcelas->setGeometry(320, 530, 180, 22);
    LblTotParcelas = new QLabel(this);
    LblTotParcelas->setObjectName(QStringLiteral("LblTotParcelas"));
    LblTotParcelas->setGeometry(500, 530, 120, 22);
    new TGuardaJanela(this);
    // The window deletes itself on closing; callers must not use it after the modal run.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(920, 560);
}

TFrm_ConsultaParcelasCabVendas::~TFrm_ConsultaParcelasCabVendas()
{
    // Leaves the pointer alone if a newer list has already replaced this one.
    if (Frm_ConsultaParcelasCabVendas == this)
        Frm_ConsultaParcelasCabVendas = nullptr;
}

// Every showing calls for a new closing check, so conferido_ is reset each time, while FormShow
// runs only on the first.
void TFrm_ConsultaParcelasCabVendas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    conferido_ = false;
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

void TFrm_ConsultaParcelasCabVendas::FormShow()
{
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    TotalizaParcelas();
    TFrameBase1->Label1->setText(QStringLiteral("Recebimentos da venda "));
    move(105, 113);
}

// Adds VALOR in whole cents, so no binary rounding builds up: 33.33 + 33.33 + 33.34 is 3333 + 3333
// + 3334 = 10000 cents, exactly 100.00. The note total is read from the header again each time, so
// both labels belong to the same moment.
void TFrm_ConsultaParcelasCabVendas::TotalizaParcelas()
{
    MemTable& t = cabecalho_.TabelaParcelas();
    qint64 centavos = 0;
    // The walk moves the cursor, so the current row is noted and restored; a negative position
    // means there is no row to return to.
    const int atual = t.recNo();
    for (t.first(); !t.eof(); t.next())
        centavos += dbvalue::toDecimal(t.fieldByName(QStringLiteral("VALOR")).value(), 2).units();
    if (atual >= 0)
        t.moveTo(atual);
    LblTotParcelas->setText(FormataValorVenda(CentavosVenda(centavos)));
    LblTotNota->setText(cabecalho_.TotalDaNotaMostrado());
}

// Value and account are not touched here, so they keep what the new form starts with. The due date
// starts at today.
void TFrm_ConsultaParcelasCabVendas::TFrameBase1TbIncluirClick()
{
    auto* f = CriaParcela(QStringLiteral("Inclusão de Parcelas de Venda"));
    for (QLineEdit* e : {f->Edt_Parcela, f->Edt_Meio, f->Edt_Historico, f->Edt_Duplicata, f->Edt_Documento})
        e->clear();
    f->Dtp_Venc->setDate(QDate::currentDate());
    ui::modal(f);
    TotalizaParcelas();
}

void TFrm_ConsultaParcelasCabVendas::TFrameBase1TbAlterarClick()
{
    MemTable& t = cabecalho_.TabelaParcelas();
    // Stops here when the table has no row to edit, before a form is created.
    if (!TemLinhaParaEditar(t))
        return;
    auto* f = CriaParcela(QStringLiteral("Alteração de Parcelas de Venda"));
    // The number is locked on a change, so the edited row keeps its NPARCELA.
    f->Edt_Parcela->setEnabled(false);
    auto texto = [&](const char* campo) { return t.fieldByName(QLatin1String(campo)).asString(); };
    f->Edt_Parcela->setText(texto("NPARCELA"));
    f->Edt_Meio->setText(texto("CDMPG").trimmed());
    f->Edt_Conta->setText(texto("CODCONTA"));
    f->Dtp_Venc->setDate(t.fieldByName(QStringLiteral("DTVENC")).asDate());
    // Taken to two decimals first, the same way TotalizaParcelas reads it, so the form shows the
    // cents that the total counts.
    f->Edt_Valor->setValue(dbvalue::toDecimal(t.fieldByName(QStringLiteral("VALOR")).value(), 2).toDouble());
    f->Edt_Historico->setText(texto("HISTORICO"));
    f->Edt_Documento->setText(texto("NDOCUM"));
    const Field& cheque = t.fieldByName(QStringLiteral("TIPOCHEQUE"));
    // A null cheque type is passed as -1; read as an integer it could pass for option 0, which is
    // a choice of its own.
    f->RgCheque->setItemIndex(cheque.isNull() ? -1 : cheque.asInteger());
    // Called after the common fields and before the form opens, so a derived list can fill the
    // fields only its form has.
    PreencheParcela(*f, t);
    ui::modal(f);
    TotalizaParcelas();
}

// The remaining instalments keep their numbers, unlike the items of a sale: deleting 2 from 1, 2,
// 3 leaves 1 and 3. The recount also runs after a "no", where the total stays the same.
void TFrm_ConsultaParcelasCabVendas::TFrameBase1TbExcluirClick()
{
    MemTable& t = cabecalho_.TabelaParcelas();
    if (!TemLinhaParaEditar(t))
        return;
    if (AvisoUsuario(QStringLiteral("Deseja excluir a parcela ") + t.fieldByName(QStringLiteral("NPARCELA")).asString() + QStringLiteral(" ?"),
                     QStringLiteral("SN"), QStringLiteral("P")))
        t.remove();
    TotalizaParcelas();
}

void TFrm_ConsultaParcelasCabVendas::TFrameBase1TbFecharClick()
{
    // Checked before close(), which would otherwise start the same check from closeEvent.
    ConfereParcelas();
    close();
}

// Esc runs the check unless "Fechar" or the title bar has already done so in this showing.
void TFrm_ConsultaParcelasCabVendas::reject()
{
    if (!conferido_)
        protegido([&] { ConfereParcelas(); });
    QDialog::reject();
}

// QDialog::closeEvent calls reject() on a visible dialog; conferido_ keeps the messages from
// appearing a second time.
void TFrm_ConsultaParcelasCabVendas::closeEvent(QCloseEvent* event)
{
    if (!conferido_)
        protegido([&] { ConfereParcelas(); });
    QDialog::closeEvent(event);
}

// Neither message stops the window from closing. A missing means of payment is only pointed out,
// while the comparison of totals alone decides the answer given to the header. The flag goes up
// first, so a close event arriving meanwhile does not start the check again.
void TFrm_ConsultaParcelasCabVendas::ConfereParcelas()
{
    conferido_ = true;
    MemTable& t = cabecalho_.TabelaParcelas();
    bool semMeio = false;
    for (t.first(); !t.eof(); t.next())
        semMeio = semMeio || t.fieldByName(QStringLiteral("CDMPG")).asString().trimmed().isEmpty();
    t.first();
    if (semMeio)
        AvisoUsuario(QStringLiteral("Você não informou os meios de pagamento."), QStringLiteral("OK"), QStringLiteral("I"));
    if (!ParcelasConferem()) {
        AvisoUsuario(QStringLiteral("O total da nota está diferente do total das parcelas."), QStringLiteral("OK"), QStringLiteral("I"));
        cabecalho_.ParcelasConferidas(false);
    } else {
        cabecalho_.ParcelasConferidas(true);
    }
}

// Creates the form for both adding and changing. A derived list returns its own form type here,
// and the callers fill it through the base fields.
TFrm_DetalhesParcVendas* TFrm_ConsultaParcelasCabVendas::CriaParcela(const QString& caption)
{
    auto* f = Frm_DetalhesParcVendas = new TFrm_DetalhesParcVendas(cabecalho_);
    f->setWindowTitle(caption);
    return f;
}

void TFrm_ConsultaParcelasCabVendas::PreencheParcela(TFrm_DetalhesParcVendas& form, MemTable& parcelas)
{
    // Kept apart from the common fields because the agency form shows another amount in the place
    // of the duplicate.
    form.Edt_Duplicata->setText(parcelas.fieldByName(QStringLiteral("DUPLICATA")).asString());
}

// Compares the shown texts, so both must be formatted alike, and a gap of one cent is already a
// mismatch. TotalizaParcelas must have run before: two labels never filled are both empty and
// would compare as equal.
bool TFrm_ConsultaParcelasCabVendas::ParcelasConferem()
{
    return LblTotNota->text() == LblTotParcelas->text();
}

void MostraParcelasDaVenda(TFrm_DetalhesCabVendas& cabecalho, const QString& caption)
{
    auto* lista = Frm_ConsultaParcelasCabVendas = new TFrm_ConsultaParcelasCabVendas(cabecalho);
    lista->setWindowTitle(caption);
    // Blocks until the list is left; by then the header has received the result through
    // ParcelasConferidas.
    ui::modal(lista);
}
