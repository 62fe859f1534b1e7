/*
 * Modal dialog that edits the rows of the agency sale header's ClientDataSetProdutos in place, so
 * the list and the header work on the same items. Adding and changing are handed to a
 * TFrm_DetalhesMercVendasT run modally, while deleting and renumbering are done here; after each
 * of them the total is worked out again from the rows. Leaving the window by any route passes
 * through TotalNoCabecalho, which writes the total into the header and makes it recalculate. The
 * totalizado_ flag keeps that step to one run per showing.
 */
#include "sales/Unt_ConsultaMercadoriasCabVendasT.h"

#include "core/CurencyEdit.h"
#include "core/ErroAplicacao.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/ValorDaLinha.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "sales/Unt_DetalhesCabVendasT.h"
#include "sales/Unt_DetalhesMercVendasT.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Set by MostraItensDaVendaT and reset by the destructor, so it does not dangle once the closed
// window has deleted itself.
TFrm_ConsultaMercadoriasCabVendasT* Frm_ConsultaMercadoriasCabVendasT = nullptr;

namespace {

// The mask gives grouped thousands, two fixed decimals and at least one digit before the decimal
// mark.
QString MoedaConsMercVendasT(double valor)
{
    return br::formatFloat(QStringLiteral("###,##0.00"), valor);
}

void VazioConsMercVendasT()
{
    AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
}

} // namespace

// The header is held by reference and must outlive this window; its item table is used right up to
// the closing step.
TFrm_ConsultaMercadoriasCabVendasT::TFrm_ConsultaMercadoriasCabVendasT(TFrm_DetalhesCabVendasT& cabecalho, QWidget* parent)
    : QDialog(parent), cabecalho_(cabecalho)
{
    setObjectName(QStringLiteral("Frm_ConsultaMercadoriasCabVendasT"));
    TFrameBase1 = new TFrameBase(this);
    TFrameBase1->setGeometry(0, 0, 792, 76);
    TFrameBase1->Tblistar->hide();
    connect(TFrameBase1->TbIncluir, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrameBase1TbIncluirClick(); }); });
    connect(TFrameBase1->Image2, &TImagem::clicked, this, [this] { protegido([&] { TFrameBase1TbIncluirClick(); }); });
    connect(TFrameBase1->TbAlterar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrameBase1TbAlterarClick(); }); });
    connect(TFrameBase1->TbExcluir, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrameBase1TbExcluirClick(); }); });
    connect(TFrameBase1->TbFechar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrameBase1TbFecharClick(); }); });

    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(4, 80, 912, 480);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Modelo = new DataSetModel(cabecalho_.ClientDataSetProdutos, this);
    Modelo->setColumns({QStringLiteral("ITEM"), QStringLiteral("CDMRC"), QStringLiteral("DESCRMERC"), QStringLiteral("QUANTIDADE"),
                        QStringLiteral("PRUNIT"), QStringLiteral("DESCONTO"), QStringLiteral("TOTAL"), QStringLiteral("LOTE"),
                        QStringLiteral("COMISSAOPRODVENDA")},
                       {QStringLiteral("Nº Item"), QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Qtde"),
                        QStringLiteral("Preço Unit."), QStringLiteral("Desconto"), QStringLiteral("Total"), QStringLiteral("Lote"),
                        QStringLiteral("Comissão %")});
    Modelo->bindView(Dbg_Grid);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { protegido([&] { TFrameBase1TbAlterarClick(); }); });
    if (Frm_principal && Frm_principal->MostraHint != QLatin1String("N"))
        Dbg_Grid->setToolTip(QStringLiteral("Clique no título do campo para\ncolocar na ordem desejada"));
    auto* rotulo = new QLabel(QStringLiteral("Total dos produtos R$"), this);
    rotulo->setGeometry(560, 566, 170, 22);
    LblTotProdutos = new QLabel(this);
    LblTotProdutos->setObjectName(QStringLiteral("LblTotProdutos"));
    LblTotProdutos->setGeometry(740, 566, 170, 22);
    LblTotProdutos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    new TGuardaJanela(this);
    // The window frees itself on closing, so it has to be created with new and not be touched
    // after its modal run.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(922, 600);
}

TFrm_ConsultaMercadoriasCabVendasT::~TFrm_ConsultaMercadoriasCabVendasT()
{
    // The pointer is cleared only if it still names this window; a list opened later may already
    // have taken it over.
    if (Frm_ConsultaMercadoriasCabVendasT == this)
        Frm_ConsultaMercadoriasCabVendasT = nullptr;
}

// The closing flag is reset at every showing, so the total is handed over again each time.
// Colours, title, first total and position are set only on the first showing, guarded by
// mostrado_.
void TFrm_ConsultaMercadoriasCabVendasT::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    totalizado_ = false;
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] {
        if (Frm_principal)
            Frm_principal->CoresDoGrid(Dbg_Grid);
        TFrameBase1->Label1->setText(QStringLiteral("Produtos da venda "));
        TotalizaProdutos();
    });
    move(105, 113);
}

// Returns the sum as well as showing it, so that TotalNoCabecalho gives the header the very figure
// seen on screen. Rows of 10.50 and 4.25 give 14.75.
Decimal TFrm_ConsultaMercadoriasCabVendasT::TotalizaProdutos()
{
    // The lines as the grid shows them, added.
    const Decimal total = SomaDaColunaDaLinha(*cabecalho_.ClientDataSetProdutos, "TOTAL");
    LblTotProdutos->setText(FormataValorDaLinha(total));
    return total;
}

// Writes no row itself: the form receives the header and works on it. The total is taken again
// after the form closes, whether or not an item was added.
void TFrm_ConsultaMercadoriasCabVendasT::TFrameBase1TbIncluirClick()
{
    auto* f = Frm_DetalhesMercVendasT = new TFrm_DetalhesMercVendasT(cabecalho_);
    f->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    f->LblOc->clear();
    f->Edt_Mercadoria->clear();
    f->LblPrecoVenda->clear();
    ui::modal(f);
    TotalizaProdutos();
}

void TFrm_ConsultaMercadoriasCabVendasT::TFrameBase1TbAlterarClick()
{
    // Under the "Tabelas" menu context the command, and so the double click too, does nothing and
    // gives no message.
    if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Tabelas"))
        return;
    MemTable& t = *cabecalho_.ClientDataSetProdutos;
    if (t.isEmpty()) {
        VazioConsMercVendasT();
        return;
    }
    // Kept before the form opens, because the form or the recount may leave the table on another
    // row; the locate at the end returns to this item.
    const int item = t.fieldByName(QStringLiteral("ITEM")).asInteger();
    auto texto = [&t](const char* campo) { return t.fieldByName(QLatin1String(campo)).asString(); };
    auto moeda = [&t](const char* campo) { return MoedaConsMercVendasT(t.fieldByName(QLatin1String(campo)).asFloat()); };
    auto* f = Frm_DetalhesMercVendasT = new TFrm_DetalhesMercVendasT(cabecalho_);
    f->setWindowTitle(QStringLiteral("Alteração de produtos"));
    // Code and lookup button are disabled before the form opens, so a change keeps the item's
    // product; lot, quantity, price, discount and commission are filled in for editing.
    f->Edt_Mercadoria->setEnabled(false);
    f->BtnProduto->setEnabled(false);
    f->Edt_Mercadoria->setText(texto("CDMRC").trimmed());
    f->Edt_Lote->setText(texto("LOTE"));
    f->LblOc->setText(texto("OC"));
    f->LblPedido->setText(texto("NPEDIDO"));
    f->Edt_Qtde->setText(moeda("QUANTIDADE"));
    f->Edt_Desconto->setText(moeda("DESCONTO"));
    f->Edt_PrUnit->setText(moeda("PRUNIT"));
    f->Edt_Comissao->setText(moeda("COMISSAOPRODVENDA"));
    ui::modal(f);
    TotalizaProdutos();
    t.locate(QStringLiteral("ITEM"), item);
}

void TFrm_ConsultaMercadoriasCabVendasT::TFrameBase1TbExcluirClick()
{
    MemTable& t = *cabecalho_.ClientDataSetProdutos;
    if (t.isEmpty()) {
        VazioConsMercVendasT();
        return;
    }
    // Read before the removal, since afterwards the current row is no longer the deleted one and
    // the renumbering needs this number.
    const int excluido = t.fieldByName(QStringLiteral("ITEM")).asInteger();
    if (!AvisoUsuario(QStringLiteral("Deseja excluir o item  ") + QString::number(excluido) + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    t.remove();
    // The later items move down one number each, so that they stay 1 to n.
    {
        // Lives only for this block: the attached grid does not follow the cursor during the walk,
        // and is released before the total is shown.
        const DataSet::ControlsDisabled percurso(t);
        // The numbers are gathered first and the rows changed afterwards through locate. Writing
        // ITEM during the walk could move rows under the cursor if the table is ordered by that
        // field.
        QList<int> numeros;
        for (t.first(); !t.eof(); t.next())
            numeros << t.fieldByName(QStringLiteral("ITEM")).asInteger();
        for (const int numero : numeros) {
            // Numbers below the deleted one stay as they are, and a number that is not found is
            // skipped. With items 1, 2, 3, 4 and item 2 deleted, 3 becomes 2 and 4 becomes 3.
            if (numero <= excluido || !t.locate(QStringLiteral("ITEM"), numero))
                continue;
            t.edit();
            t.fieldByName(QStringLiteral("ITEM")) = numero - 1;
            t.post();
        }
        t.first();
    }
    // Lowered once per confirmed deletion, to keep the header's counter in step with the shortened
    // numbering; in the example it goes from 4 to 3.
    --cabecalho_.ContadorItens;
    TotalizaProdutos();
}

void TFrm_ConsultaMercadoriasCabVendasT::TFrameBase1TbFecharClick()
{
    // Done before close(), so that closeEvent finds totalizado_ set and does not repeat it.
    TotalNoCabecalho();
    close();
}

void TFrm_ConsultaMercadoriasCabVendasT::TotalNoCabecalho()
{
    // Set before the work, so a failure below is not tried again by the close events that follow.
    // Edt_Valor is filled before Totaliza because the header's note total follows from it.
    totalizado_ = true;
    cabecalho_.Edt_Valor->setText(FormataValorDaLinha(TotalizaProdutos()));
    cabecalho_.Totaliza();
}

// The Esc route. After the "Sair" button or the title bar the flag is already set and only the
// base class step remains.
void TFrm_ConsultaMercadoriasCabVendasT::reject()
{
    if (!totalizado_)
        protegido([&] { TotalNoCabecalho(); });
    QDialog::reject();
}

// The title bar route. QDialog::closeEvent itself calls reject() on a visible dialog, so without
// the flag the total would be handed over twice.
void TFrm_ConsultaMercadoriasCabVendasT::closeEvent(QCloseEvent* event)
{
    if (!totalizado_)
        protegido([&] { TotalNoCabecalho(); });
    QDialog::closeEvent(event);
}

void MostraItensDaVendaT(TFrm_DetalhesCabVendasT& cabecalho, const QString& caption)
{
    auto* lista = Frm_ConsultaMercadoriasCabVendasT = new TFrm_ConsultaMercadoriasCabVendasT(cabecalho);
    lista->setWindowTitle(caption);
    // The list may already be deleted when this returns, so nothing may use the pointer
    // afterwards.
    ui::modal(lista);
}
