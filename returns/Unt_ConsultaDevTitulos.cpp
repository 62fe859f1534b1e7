/*
 * Two dialogs keep the list of a purchase's payables that a return is discounted from. Both work
 * on ClientDataSetTit, the in-memory table of the open return editor, and the SQL here only
 * selects from the database. The list shows that table, removes rows itself and opens the second
 * dialog to include or alter one. That dialog looks the instalment up first, keeps what it found
 * in its labels, and on saving checks the amount in cents before posting the row. The window title
 * set by the list decides between inclusion and alteration, so it must be set before anything else
 * runs.
 */
#include "returns/Unt_ConsultaDevTitulos.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/TitulosPagar.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "returns/Unt_DetalhesCabDevCompras.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <cmath>

// Each constructor sets its pointer and the destructor clears it. As the windows go through
// deleteLater, a pointer can stay set for a moment after its window has closed.
TFrm_ConsultaDevTitulos* Frm_ConsultaDevTitulos = nullptr;
TFrm_DetalhesDevTitulos* Frm_DetalhesDevTitulos = nullptr;

namespace {

// Rounds instead of truncating because a double seldom holds cents exactly: 0.29 * 100.0 is
// 28.999999999999996, which a plain cast would turn into 28 and llround turns into 29.
Centavos CentavosDevTitulos(double valor)
{
    return static_cast<Centavos>(std::llround(valor * 100.0));
}

// Binds the three names used in kDaCompraDevTitulos, so every query built on that condition starts
// from this map. The values are read from the editor at each call, so a purchase number changed
// there counts at the next lookup.
QVariantMap ParametrosDevTitulos(const TFrm_DetalhesCabDevCompras& editor)
{
    return {{QStringLiteral("CDFRN"), editor.Fornecedor()},
            {QStringLiteral("NTITULO"), editor.Edt_Compra->text().trimmed()},
            {QStringLiteral("CDLOJA"), editor.Loja()}};
}

// The purchase's own payables: an agency sale's of the same number for the same firm are not.
const QString kDaCompraDevTitulos = QStringLiteral(
    "CONTASAPAGAR.CDFRN = :CDFRN and CONTASAPAGAR.NTITULO = :NTITULO and CONTASAPAGAR.CDLOJA = :CDLOJA and ")
    + CondicaoPagarForaDaVendaAgencia(QStringLiteral("CONTASAPAGAR"));
// Narrows the purchase's payables to those with SITUACAO 'A'. It is built from kDaCompraDevTitulos
// at start-up, and constants of one source file are initialised in the order they are written, so
// it has to stay below it.
const QString kCondicaoDevTitulos = QStringLiteral("where ") + kDaCompraDevTitulos
    + QStringLiteral(" and CONTASAPAGAR.SITUACAO = 'A'");

// Creates a caption with a framed value 16 pixels below it and returns only the value label. The
// caption needs no pointer: `pai` owns both and destroys them.
QLabel* ValorDevTitulos(QWidget* pai, const char* nome, const QString& legenda, int x, int y, int largura = 120)
{
    auto* l = new QLabel(legenda, pai);
    l->setGeometry(x, y, largura, 16);
    auto* v = new QLabel(pai);
    v->setObjectName(QString::fromLatin1(nome));
    v->setGeometry(x, y + 16, largura, 20);
    v->setFrameShape(QFrame::Panel);
    return v;
}

} // namespace

// ------------------------------------------------------------------ the list

TFrm_ConsultaDevTitulos::TFrm_ConsultaDevTitulos(QWidget* parent) : QDialog(parent)
{
    Frm_ConsultaDevTitulos = this;
    setObjectName(QStringLiteral("Frm_ConsultaDevTitulos"));
    new TGuardaJanela(this);
    setWindowTitle(QStringLiteral("Desconto em títulos"));
    TFrameBase1 = new TFrameBase(this);
    TFrameBase1->Label1->setText(QStringLiteral("Desconto em títulos "));
    // Hidden because the list connects no action to it.
    TFrameBase1->Tblistar->hide();
    TFrameBase1->setGeometry(0, 0, 800, TFrameBase1->sizeHint().height());
    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(1, TFrameBase1->height() + 2, 798, 330);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->verticalHeader()->hide();
    // The grid shows the editor's own table, not a copy, so a row posted or removed by the dialogs
    // is the row the editor holds. Without an open editor the model gets no table, and the button
    // methods return at once.
    Modelo = new DataSetModel(Frm_DetalhesCabDevCompras ? Frm_DetalhesCabDevCompras->ClientDataSetTit : nullptr, Dbg_Grid);
    Modelo->setColumns({"NPARCELA", "descrmeio", "obs", "Descontar", "dtvenc"},
                       {QStringLiteral("Parc"), QStringLiteral("Meio de Pagamento"), QStringLiteral("Obs"),
                        QStringLiteral("Valor a descontar"), QStringLiteral("Vencimento")});
    Dbg_Grid->setModel(Modelo);
    Modelo->bindView(Dbg_Grid);
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { protegido([&] { TbAlterarClick(); }); });
    connect(TFrameBase1->TbIncluir, &TBotaoPainel::clicked, this, [this] { protegido([&] { TbIncluirClick(); }); });
    connect(TFrameBase1->TbAlterar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TbAlterarClick(); }); });
    connect(TFrameBase1->TbExcluir, &TBotaoPainel::clicked, this, [this] { protegido([&] { TbExcluirClick(); }); });
    // Closing a visible QDialog goes through reject() to done(), so this button and the window's
    // own close button end in the same clean-up.
    connect(TFrameBase1->TbFechar, &TBotaoPainel::clicked, this, [this] { close(); });
    resize(800, TFrameBase1->height() + 336);
}

TFrm_ConsultaDevTitulos::~TFrm_ConsultaDevTitulos()
{
    // The comparison keeps an older window, destroyed late, from clearing the pointer of a newer
    // one that has already replaced it.
    if (Frm_ConsultaDevTitulos == this)
        Frm_ConsultaDevTitulos = nullptr;
}

// The dialog destroys itself, so it has to be created with new and the caller must not use it
// after it closes. deleteLater is needed because done() runs inside the dialog's own events, where
// an immediate delete would pull the object from under them.
void TFrm_ConsultaDevTitulos::done(int resultado)
{
    QDialog::done(resultado);
    deleteLater();
}

// Refuses to open the dialog in two cases, each with its own message: nothing is left to discount
// on the purchase's payables, or the entries already match the return's total.
void TFrm_ConsultaDevTitulos::TbIncluirClick()
{
    TFrm_DetalhesCabDevCompras* editor = Frm_DetalhesCabDevCompras;
    if (!editor)
        return;
    // The coalesce is essential: VLTIT minus a null DESCONTO is null and sum skips nulls, so
    // payables that were never discounted would drop out of the balance. SITUACAO is not filtered
    // here; the dialog tests it for the instalment chosen.
    const QVariantMap aberto = BuscaLinha(
        DmQuiroval->DbQuiroval,
        QStringLiteral("select sum(VLTIT - coalesce(DESCONTO, 0)) as ABERTO from CONTASAPAGAR where ") + kDaCompraDevTitulos,
        ParametrosDevTitulos(*editor));
    // Compared in whole cents, so no fraction of a double can pass for a balance. Payables of
    // 100.00 and 50.00 with discounts of 100.00 and 50.00 sum to 0 and stop here.
    if (CentavosDe(aberto.value(QStringLiteral("ABERTO"))) == 0) {
        AvisoUsuario(QStringLiteral("Os títulos desta compra já foram todos devolvidos."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (editor->TotalBateComTotalTitulos()) {
        AvisoUsuario(QStringLiteral("Os títulos cadastrados já cobriram o total dos produtos devolvidos."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    auto* d = new TFrm_DetalhesDevTitulos;
    // More than a caption: Inclusao() reads its first five letters, so rewording it would turn the
    // inclusion into an alteration.
    d->setWindowTitle(QStringLiteral("Inclusão de Títulos"));
    ui::modal(d);
}

// Gives the table positioned on the grid's current entry, or null when there is no editor or no
// entry. The empty case has already been told to the user, so callers just return.
MemTable* TFrm_ConsultaDevTitulos::Entradas()
{
    TFrm_DetalhesCabDevCompras* editor = Frm_DetalhesCabDevCompras;
    if (!editor)
        return nullptr;
    if (editor->ClientDataSetTit->isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return nullptr;
    }
    return editor->ClientDataSetTit;
}

// Loads the current entry into the dialog. The table must stay on that row until the dialog
// closes, because saving edits whatever row is current.
void TFrm_ConsultaDevTitulos::TbAlterarClick()
{
    MemTable* entradas = Entradas();
    if (!entradas)
        return;
    MemTable& t = *entradas;
    auto* d = new TFrm_DetalhesDevTitulos;
    d->setWindowTitle(QStringLiteral("Alteração de Títulos"));
    d->Edt_Valor->setValue(t.fieldByName(QStringLiteral("Descontar")).asFloat());
    d->Edt_Parcela->setText(t.fieldByName(QStringLiteral("NPARCELA")).asString());
    // The instalment is locked so that the entry stays tied to its payable; another instalment
    // means removing this entry and including a new one.
    d->Edt_Parcela->setEnabled(false);
    d->BtnParcela->setEnabled(false);
    d->Edt_Historico->setText(t.fieldByName(QStringLiteral("obs")).asString());
    // Called by hand because the disabled box never loses focus. It fills the labels and sets
    // achado_, without which saving is refused. The title is already set, so the stored amount and
    // text loaded above are not replaced by the proposals of an inclusion.
    d->Edt_ParcelaExit();
    ui::modal(d);
}

// Removes the entry from the editor's table only, after confirmation; no SQL is run here against a
// stored return.
void TFrm_ConsultaDevTitulos::TbExcluirClick()
{
    MemTable* entradas = Entradas();
    if (!entradas)
        return;
    MemTable& t = *entradas;
    if (AvisoUsuario(QStringLiteral("Deseja excluir o título  ") + t.fieldByName(QStringLiteral("SeqContasPagar")).asString()
                         + QStringLiteral(" ?"),
                     QStringLiteral("SN"), QStringLiteral("P")))
        t.remove();
}

// ------------------------------------------------------------------ the dialog

TFrm_DetalhesDevTitulos::TFrm_DetalhesDevTitulos(QWidget* parent) : QDialog(parent)
{
    Frm_DetalhesDevTitulos = this;
    setObjectName(QStringLiteral("Frm_DetalhesDevTitulos"));
    new TGuardaJanela(this);
    Edt_Parcela = CriaCaixa(this, QStringLiteral("Nº  da parcela do contas a pagar"), "Edt_Parcela", 10, 8, 80, 4);
    BtnParcela = BotaoAoLado(this, "BtnParcela", Edt_Parcela, QStringLiteral("Tabela de Locais F2"));
    LblParcela = ValorDevTitulos(this, "LblParcela", QStringLiteral("Parcela"), 10, 52, 60);
    LblVencimento = ValorDevTitulos(this, "LblVencimento", QStringLiteral("Vencimento"), 80, 52, 100);
    LblValor = ValorDevTitulos(this, "LblValor", QStringLiteral("Valor do Título"), 190, 52);
    LblDesconto = ValorDevTitulos(this, "LblDesconto", QStringLiteral("Desconto"), 320, 52);
    LblAPagar = ValorDevTitulos(this, "LblAPagar", QStringLiteral("Sdo A Pagar"), 450, 52);
    LblCdMpg = ValorDevTitulos(this, "LblCdMpg", QStringLiteral("Meio de pagamento"), 10, 96, 60);
    LblDescricao = new QLabel(this);
    LblDescricao->setObjectName(QStringLiteral("LblDescricao"));
    LblDescricao->setGeometry(80, 112, 300, 20);
    for (QLabel* l : {LblValor, LblDesconto, LblAPagar})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Never shown: it carries the payable's SEQUENCIA from the lookup to Btn_SalvarClick, which
    // stores it as SeqContasPagar.
    LblSequencia = new QLabel(this);
    LblSequencia->setObjectName(QStringLiteral("LblSequencia"));
    LblSequencia->hide();
    auto* legenda = new QLabel(QStringLiteral("Valor a descontar"), this);
    legenda->setGeometry(10, 140, 150, 16);
    Edt_Valor = new TCurencyEdit(this);
    Edt_Valor->setObjectName(QStringLiteral("Edt_Valor"));
    Edt_Valor->setGeometry(10, 156, 130, 21);
    legenda->setBuddy(Edt_Valor);
    Edt_Historico = CriaCaixa(this, QStringLiteral("Histórico"), "Edt_Historico", 150, 140, 420, 40);
    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 190, 600, 44);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { Btn_SalvarClick(); }); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { close(); });
    connect(BtnParcela, &QToolButton::clicked, this, [this] { protegido([&] { BtnParcelaClick(); }); });
    // These three boxes share eventFilter for the Enter key, the colours and the checks on
    // leaving. A box added later needs the filter too, and a branch there if it has a check of its
    // own.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Parcela, Edt_Valor, Edt_Historico})
        w->installEventFilter(this);
    setFixedSize(600, 240);
}

TFrm_DetalhesDevTitulos::~TFrm_DetalhesDevTitulos()
{
    if (Frm_DetalhesDevTitulos == this)
        Frm_DetalhesDevTitulos = nullptr;
}

// The mode has no field of its own. Any title that does not begin with "Inclu", an empty one
// included, counts as an alteration.
bool TFrm_DetalhesDevTitulos::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

// Drops the previous payable completely. Were achado_ or the labels kept after a failed lookup,
// saving could store the earlier payable under the instalment just typed.
void TFrm_DetalhesDevTitulos::LimpaTitulo()
{
    achado_ = false;
    for (QLabel* l : {LblParcela, LblVencimento, LblValor, LblDesconto, LblAPagar, LblCdMpg, LblDescricao, LblSequencia})
        l->clear();
}

// Reads the balance back from the label, so br::leNumero has to understand what FormataCentavos
// writes. Text that is not a number counts as 0, which leaves nothing to discount.
Centavos TFrm_DetalhesDevTitulos::APagar() const
{
    const std::optional<double> v = br::leNumero(LblAPagar->text().trimmed());
    return v ? CentavosDevTitulos(*v) : 0;
}

// Looks up the typed instalment among the purchase's open payables and fills the labels. It
// returns true only when one was found; an empty box returns false silently and keeps what the
// labels show. In an inclusion it also proposes the history text and the amount.
bool TFrm_DetalhesDevTitulos::Edt_ParcelaExit()
{
    TFrm_DetalhesCabDevCompras* editor = Frm_DetalhesCabDevCompras;
    const QString parcela = Edt_Parcela->text().trimmed();
    if (!editor || parcela.isEmpty())
        return false;
    QVariantMap p = ParametrosDevTitulos(*editor);
    // toInt gives 0 for text that is not a whole number, so such text searches for instalment 0.
    p[QStringLiteral("PARCELA")] = parcela.toInt();
    const QVariantMap titulo = BuscaLinha(
        DmQuiroval->DbQuiroval,
        QStringLiteral("select CONTASAPAGAR.*, m.DESCRMEIO from CONTASAPAGAR left join MEIOPGTO m on m.CDMPG = CONTASAPAGAR.CDMPG ")
            + kCondicaoDevTitulos + QStringLiteral(" and CONTASAPAGAR.PARCELA = :PARCELA"),
        p);
    if (titulo.isEmpty()) {
        LimpaTitulo();
        // A paid instalment exists: the clerk is told it is paid, not that it is missing.
        const QVariantMap paga = BuscaLinha(
            DmQuiroval->DbQuiroval,
            QStringLiteral("select first 1 CONTASAPAGAR.SEQUENCIA from CONTASAPAGAR where ") + kDaCompraDevTitulos
                + QStringLiteral(" and CONTASAPAGAR.PARCELA = :PARCELA and CONTASAPAGAR.SITUACAO = 'P'"),
            p);
        AvisoUsuario(paga.isEmpty() ? QStringLiteral("O código de contas a pagar não foi cadastrado.")
                                    : QStringLiteral("A parcela %1 desta compra já foi paga e não pode ser descontada.").arg(parcela),
                     QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Parcela->setFocus();
        return false;
    }
    const Centavos valor = CentavosDe(titulo.value(QStringLiteral("VLTIT")));
    const Centavos desconto = CentavosDe(titulo.value(QStringLiteral("DESCONTO")));
    LblValor->setText(FormataCentavos(valor));
    LblDesconto->setText(FormataCentavos(desconto));
    // The balance that APagar() reads: a payable of 500.00 already discounted by 120.00 shows
    // 380.00.
    LblAPagar->setText(FormataCentavos(valor - desconto));
    LblVencimento->setText(br::date(titulo.value(QStringLiteral("DTVENC")).toDate()));
    // Taken from the row found, not from the box, so typing "03" still shows and stores 3.
    LblParcela->setText(titulo.value(QStringLiteral("PARCELA")).toString());
    LblCdMpg->setText(titulo.value(QStringLiteral("CDMPG")).toString().trimmed());
    LblSequencia->setText(titulo.value(QStringLiteral("SEQUENCIA")).toString());
    LblDescricao->setText(titulo.value(QStringLiteral("DESCRMEIO")).toString().trimmed());
    achado_ = true;
    if (Inclusao()) {
        Edt_Historico->setText(QStringLiteral("Devolução da parcela nº ") + LblParcela->text());
        MemTable& t = *editor->ClientDataSetTit;
        // The scan below moves the cursor of the table the grid is showing, so the position is
        // kept and restored afterwards.
        const int atual = t.recNo();
        bool naLista = false;
        Centavos lancado = 0;
        for (t.first(); !t.eof(); t.next()) {
            if (t.fieldByName(QStringLiteral("NPARCELA")).asInteger() == parcela.toInt() && !naLista) {
                naLista = true;
                Edt_Valor->setValue(t.fieldByName(QStringLiteral("Descontar")).asFloat());
                AvisoUsuario(QStringLiteral("Este título já está nesta devolução."), QStringLiteral("OK"), QStringLiteral("I"));
                Edt_Parcela->setFocus();
            }
            // Sums every entry, the repeated one included, to know how much of the return's total
            // is already taken.
            lancado += CentavosDevTitulos(t.fieldByName(QStringLiteral("Descontar")).asFloat());
        }
        if (atual >= 0)
            t.moveTo(atual);
        // What is left of the return's total to discount, up to what this payable owes; a value
        // the clerk typed stays.
        const Centavos digitado = CentavosDevTitulos(Edt_Valor->Value());
        if (!naLista && (digitado == 0 || digitado == proposto_)) {
            // With a return of 300.00, entries of 120.00 and a payable owing 250.00, the proposal
            // is min(180.00, 250.00) = 180.00. Entries of 320.00 would leave -20.00, which becomes
            // 0. Remembering the proposal lets another instalment replace an untouched 180.00,
            // while a typed 100.00 is kept.
            proposto_ = std::max<Centavos>(0, std::min(editor->TotalMostrado() - lancado, valor - desconto));
            Edt_Valor->setValue(static_cast<double>(proposto_) / 100.0);
        }
    }
    PintaCaixa(Edt_Parcela, QStringLiteral("S"));
    return true;
}

// Searches the purchase's open payables, then runs the same lookup as leaving the box, so a chosen
// instalment and a typed one fill the dialog alike.
void TFrm_DetalhesDevTitulos::BtnParcelaClick()
{
    TFrm_DetalhesCabDevCompras* editor = Frm_DetalhesCabDevCompras;
    if (!editor)
        return;
    BuscaTelaCampo b{DmQuiroval->Qr_ContasAPagar,
                     QStringLiteral("select CONTASAPAGAR.*, FORNEC.RAZAO, PLANODECONTAS.DESCRPLAN, MEIOPGTO.DESCRMEIO, "
                                    "CONTA.DESCRCONTA from CONTASAPAGAR join FORNEC on FORNEC.CDFRN = CONTASAPAGAR.CDFRN "
                                    "left join PLANODECONTAS on PLANODECONTAS.CDPLAN = CONTASAPAGAR.CDPLAN "
                                    "left join MEIOPGTO on MEIOPGTO.CDMPG = CONTASAPAGAR.CDMPG "
                                    "left join CONTA on CONTA.CODCONTA = CONTASAPAGAR.CODCONTA ")
                         + kCondicaoDevTitulos,
                     QStringLiteral("CONTASAPAGAR"),
                     {},
                     kCondicaoDevTitulos,
                     QStringLiteral(" order by CONTASAPAGAR.PARCELA"),
                     {{QStringLiteral("PARCELA"), QStringLiteral("Parc"), 40},
                      {QStringLiteral("DTVENC"), QStringLiteral("Vencimento"), 190},
                      {QStringLiteral("VLTIT"), QStringLiteral("Valor titulo"), 190}},
                     QStringLiteral("PARCELA"),
                     {},
                     QStringLiteral("Contas a pagar da compra ") + editor->Edt_Compra->text().trimmed(),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em contas a pagar")};
    // kCondicaoDevTitulos, used in the search's SQL, needs these values, so they must be set
    // before AbreBusca.
    b.parametros = ParametrosDevTitulos(*editor);
    AbreBusca(b, Edt_Parcela, nullptr);
    Edt_Parcela->setFocus();
    // A message from the lookup takes the focus from the box. With avisando_ set, eventFilter
    // ignores that exit and does not run the lookup a second time.
    const QScopedValueRollback<bool> semSaida(avisando_, true);
    Edt_ParcelaExit();
}

// Only warns; the amount stays in the box and the refusal belongs to Btn_SalvarClick. Without a
// payable found there is no balance to compare with, so the check is skipped.
void TFrm_DetalhesDevTitulos::Edt_ValorExit()
{
    if (achado_ && CentavosDevTitulos(Edt_Valor->Value()) > APagar())
        AvisoUsuario(kDescontoAcimaDoSaldoDevCompra, QStringLiteral("OK"), QStringLiteral("I"));
    else
        PintaCaixa(Edt_Valor, QStringLiteral("S"));
}

// Every check comes before append() or edit(), so a refusal leaves no half-written row in the
// editor's table. A successful save posts the row and closes the dialog.
void TFrm_DetalhesDevTitulos::Btn_SalvarClick()
{
    TFrm_DetalhesCabDevCompras* editor = Frm_DetalhesCabDevCompras;
    if (!editor)
        return;
    if (Edt_Parcela->text().trimmed().isEmpty() || !achado_) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("Informe o número do título do contas a pagar. "));
        Edt_Parcela->setFocus();
        return;
    }
    const std::optional<Decimal> lido = Edt_Valor->ValorExato(2);
    if (!lido) {
        AvisoUsuario(br::mensagemNumeroInvalido(Edt_Valor->text()), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Valor->setFocus();
        return;
    }
    // The amount was read with two decimals, so its units are cents: 12.34 gives 1234, with no
    // double in between.
    const Centavos valor = lido->units();
    MemTable& t = *editor->ClientDataSetTit;
    const int parcela = LblParcela->text().toInt();
    const qint64 sequencia = LblSequencia->text().toLongLong();
    // In an alteration the entry's own discount, once stored, is part of the payable's discount.
    Centavos proprio = 0;
    // Only a return that already has a number can have a stored entry to look up; otherwise
    // `proprio` stays 0.
    if (!Inclusao() && DmQuiroval && editor->Numero() > 0) {
        const QVariantMap gravado = BuscaLinha(DmQuiroval->DbQuiroval,
                                               QStringLiteral("select VALORADESCONTAR from DEVTITULOS where NBOLETO = :NBOLETO "
                                                              "and CDLOJA = :CDLOJA and SEQCONTASPAGAR = :SEQ"),
                                               {{QStringLiteral("NBOLETO"), editor->Numero()},
                                                {QStringLiteral("CDLOJA"), editor->Loja()},
                                                {QStringLiteral("SEQ"), sequencia}});
        proprio = CentavosDe(gravado.value(QStringLiteral("VALORADESCONTAR")));
    }
    // For a payable of 500.00 whose 120.00 discount is this entry's own, the label shows 380.00
    // and the limit is 380.00 + 120.00 = 500.00. Without the second part, an entry could not be
    // raised up to what the payable really allows.
    if (valor > APagar() + proprio) {
        AvisoUsuario(kDescontoAcimaDoSaldoDevCompra, QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Valor->setFocus();
        return;
    }
    // The duplicate scan is for inclusions only. In an alteration the entry would match itself,
    // and the scan would move the cursor off the row that edit() must change.
    if (Inclusao()) {
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("SeqContasPagar")).asInteger() == sequencia
                || t.fieldByName(QStringLiteral("NPARCELA")).asInteger() == parcela) {
                AvisoUsuario(QStringLiteral("Este título já está nesta devolução."), QStringLiteral("OK"), QStringLiteral("I"));
                Edt_Parcela->setFocus();
                return;
            }
        t.append();
    } else {
        t.edit();
    }
    t.fieldByName(QStringLiteral("NPARCELA")) = parcela;
    t.fieldByName(QStringLiteral("SeqContasPagar")) = sequencia;
    t.fieldByName(QStringLiteral("CdMpg")) = LblCdMpg->text();
    t.fieldByName(QStringLiteral("descrmeio")) = LblDescricao->text().left(40);
    t.fieldByName(QStringLiteral("obs")) = Edt_Historico->text().left(40);
    // Reads back the date written by br::date, so the two formats must agree; text in another form
    // would give an invalid date.
    t.fieldByName(QStringLiteral("dtvenc")) = QDate::fromString(LblVencimento->text(), QStringLiteral("dd/MM/yyyy"));
    // Turned into a double only at the end. CentavosDevTitulos rounds it back to the same cents
    // when the entries are summed.
    t.fieldByName(QStringLiteral("Descontar")) = static_cast<double>(valor) / 100.0;
    t.post();
    close();
}

void TFrm_DetalhesDevTitulos::done(int resultado)
{
    // Set before QDialog::done because hiding the window takes the focus from the current box, and
    // the exit check could then raise a message over a closing dialog.
    fechando_ = true;
    if (DmQuiroval && DmQuiroval->Qr_ContasAPagar)
        DmQuiroval->Qr_ContasAPagar->close();
    QDialog::done(resultado);
    deleteLater();
}

// Handles the keys, colours and exit checks of the three boxes. Keys it acts on are consumed;
// focus events are passed on, since the boxes need them for their own cursor and selection.
bool TFrm_DetalhesDevTitulos::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (watched == Edt_Parcela && tecla->key() == Qt::Key_F2) {
            protegido([&] { BtnParcelaClick(); });
            return true;
        }
        // Enter moves to the next control. Returning true keeps the key from QDialog, which would
        // otherwise use it to press a default button.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn)
        PintaCaixa(static_cast<QWidget*>(watched), QStringLiteral("E"));
    if (event->type() == QEvent::FocusOut && !fechando_ && !avisando_ && SaidaDoUsuario(event)) {
        // A check may open a message, which takes the focus again; the flag stops that second exit
        // from starting another check. The rollback restores it on every way out, an exception
        // included.
        const QScopedValueRollback<bool> saindo(avisando_, true);
        // A locked or empty instalment box has nothing to look up and falls through to the last
        // branch, which only repaints it.
        if (watched == Edt_Parcela && Edt_Parcela->isEnabled() && !Edt_Parcela->text().trimmed().isEmpty())
            protegido([&] { Edt_ParcelaExit(); });
        else if (watched == Edt_Valor)
            protegido([&] { Edt_ValorExit(); });
        else
            PintaCaixa(static_cast<QWidget*>(watched), QStringLiteral("S"));
    }
    return QDialog::eventFilter(watched, event);
}
