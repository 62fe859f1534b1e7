/*
 * Shows the items of one purchase in a grid and lets the user include, change, delete and sort
 * them. The grid and the item dialogs work on the header form's own ClientDataSetProdutos, reached
 * through cab_, so nothing is copied back on closing and the header form must outlive this window.
 * The bar and the grid's keys are given the same set of actions, which end in the click methods.
 * Inclusion, change and confirmed deletion finish in TotalizaProdutos, which refreshes the labels
 * here and has the header recompute its own total.
 */
#include "purchases/Unt_ConsultaMercadoriasCabCompras.h"

#include "core/MenuPrincipal.h"

#include "core/CurencyEdit.h"
#include "core/ErroAplicacao.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "purchases/GradeDaCompra.h"
#include "purchases/RegrasCompras.h"
#include "purchases/Unt_DetalhesCabCompras.h"
#include "purchases/Unt_DetalhesMercCompras.h"
#include "purchases/Unt_DetalhesMercCompras1.h"
#include "sales/RegrasVendas.h"

#include <QBrush>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

// Set by MostraProdutosDaCompra while the window is open and null again once it is destroyed, so
// test it before use.
TFrm_ConsultaMercadoriasCabCompras* Frm_ConsultaMercadoriasCabCompras = nullptr;

// Decides only whether the variant button is visible; the constructor creates and connects the
// button either way.
bool IncluiVariantesCompra()
{
    return MostraRamosOcultos();
}

namespace {

// One source for the three actions, used by both the bar's wiring and eventFilter, so that a click
// and a key cannot drift apart. The lambdas keep the bare window pointer and must not be called
// after the window is gone.
AcoesGradeDaCompra AcoesProdutosDaCompra(TFrm_ConsultaMercadoriasCabCompras* j)
{
    return {[j] { j->TFrameBase1TbIncluirClick(); }, [j] { j->TFrameBase1TbAlterarClick(); },
            [j] { j->TFrameBase1TbExcluirClick(); }};
}

} // namespace

// The order matters: the bar comes first because the variant button borrows the parent and place
// of its list button, and the grid exists before the model that is bound to it.
TFrm_ConsultaMercadoriasCabCompras::TFrm_ConsultaMercadoriasCabCompras(TFrm_DetalhesCabCompras& cabecalho, QWidget* parent)
    : QDialog(parent), cab_(cabecalho)
{
    setObjectName(QStringLiteral("Frm_ConsultaMercadoriasCabCompras"));
    new TGuardaJanela(this);
    TFrameBase1 = CriaBarraDaCompra(this, QStringLiteral("Produtos da compra "));
    LblTotProdutos = TotalDaCompra(this, QStringLiteral("Total dos produtos R$"), "LblTotProdutos", 8);
    lbldescnota = TotalDaCompra(this, QStringLiteral("Descontos R$"), "lbldescnota", 240);
    LblTotNota = TotalDaCompra(this, QStringLiteral("Total da nota R$"), "LblTotNota", 470);
    // The sum of the quantities, which the caption says: "Itens" read as the number of lines.
    lblit = TotalDaCompra(this, QStringLiteral("Quantidade total :"), "lblit", 680, 100);
    // In the bar, in the place of its list button, which this grid never shows.
    TbIncluir = new TBotaoPainel(QStringLiteral("Variante"), TFrameBase1->Tblistar->parentWidget());
    TbIncluir->setObjectName(QStringLiteral("TbIncluirVariante"));
    TbIncluir->setToolTip(QStringLiteral("Alt+V: incluir um produto pela referência do fornecedor, a cor e o tamanho"));
    // Both buttons have the same parent, so the geometry can be copied without converting
    // coordinates.
    TbIncluir->setGeometry(TFrameBase1->Tblistar->geometry());
    TbIncluir->DefineAtalho(QLatin1Char('V'));
    TbIncluir->setVisible(IncluiVariantesCompra());
    connect(TbIncluir, &TBotaoPainel::clicked, this, [this] { protegido([&] { TbIncluirClick(); }); });

    Dbg_Grid = CriaGradeDaCompra(this);
    Modelo = new DataSetModel(cab_.ClientDataSetProdutos, Dbg_Grid);
    // Fields and titles are paired by position, so a column added, moved or removed in one list
    // needs the same change in the other. COR, for example, is the fourth in both and appears as
    // "Embalagem".
    Modelo->setColumns({"ITEM", "nPedido", "CDMRC", "COR", "CDMRCFRN", "DESCRMERC", "QUANTFAT", "PRUNIT", "FRETEUNIT",
                        "DESCONTO", "DESCONTORATEIO", "FRETE", "TOTAL", "IPI", "PERCIPI", "PERCICMS", "FRETEUNIT", "PRVENDA",
                        "MARGEM", "NCM", "CFOP", "CODBARRAS", "MUDA", "MUDAVENDA", "Lote", "Validade"},
                       {QStringLiteral("Item"), QStringLiteral("Pedido"), QStringLiteral("Ref"), QStringLiteral("Embalagem"),
                        QStringLiteral("Cód.Fornecedor"), QStringLiteral("Descrição "), QStringLiteral("Qtde"),
                        QStringLiteral("Unitário"), QStringLiteral("Frete Unitário"), QStringLiteral("Desconto"),
                        QStringLiteral("Desconto Rateio"), QStringLiteral("Frete Rateio"), QStringLiteral("Total"),
                        QStringLiteral("IPI R$"), QStringLiteral("IPI %"), QStringLiteral("ICMS %"),
                        QStringLiteral("Frete Unitário"), QStringLiteral("Preço de venda"), QStringLiteral("Margem de Venda"),
                        QStringLiteral("NCM"), QStringLiteral("CFOP"), QStringLiteral("Cod.Barras"),
                        QStringLiteral("Alterar preço de compras ?"), QStringLiteral("Alterar preço de venda ?"),
                        QStringLiteral("Lote"), QStringLiteral("Validade do lote")});
    // A row without a product (an unmatched note line) is painted red.
    Modelo->setRoleRule([this](int linha, int papel) -> QVariant {
        // Only the text colour is decided here; for the other roles the rule gives an empty value.
        if (papel != Qt::ForegroundRole)
            return {};
        // The row being painted is read by its number, not through the current record, so painting
        // does not depend on the cursor. A CDMRC holding only spaces counts as empty after
        // trimming and gives red; any other content gives dark blue.
        const MemTable& t = *cab_.ClientDataSetProdutos;
        const int coluna = t.fieldByName(QStringLiteral("CDMRC")).index();
        return t.valueAt(linha, coluna).toString().trimmed().isEmpty() ? QVariant(QBrush(Qt::red)) : QVariant(QBrush(Qt::darkBlue));
    });
    Dbg_Grid->setModel(Modelo);
    Modelo->bindView(Dbg_Grid);
    LigaGradeDaCompra(this, TFrameBase1, Dbg_Grid, AcoesProdutosDaCompra(this));
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { Dbg_GridTitleClick(c); });
    setGeometry(105, 113, 922, 613);
}

TFrm_ConsultaMercadoriasCabCompras::~TFrm_ConsultaMercadoriasCabCompras()
{
    // The global is cleared only if it still points to this window, so a newer one registered
    // there would keep its pointer.
    if (Frm_ConsultaMercadoriasCabCompras == this)
        Frm_ConsultaMercadoriasCabCompras = nullptr;
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
}

void TFrm_ConsultaMercadoriasCabCompras::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    // The labels get their first figures here, and get them again whenever the window is shown.
    TotalizaProdutos();
}

// Call this after anything that changes the items. It also updates the header form, through
// cab_.Totaliza, so it is more than a repaint of the labels.
void TFrm_ConsultaMercadoriasCabCompras::TotalizaProdutos()
{
    MemTable& t = *cab_.ClientDataSetProdutos;
    double quantidade = 0;
    {
        // The inner block limits how long the controls stay disabled: the walk through the rows
        // does not drag the grid along, and the user's row is restored before they are enabled
        // again.
        DataSet::ControlsDisabled parado(t);
        const int atual = t.recNo();
        for (t.first(); !t.eof(); t.next())
            quantidade += t.fieldByName(QStringLiteral("QUANTFAT")).asFloat();
        t.moveTo(atual);
    }
    LblTotProdutos->setText(FormataValorVenda(TotalDosItensCompra(t)));
    // The note's total as the header has it now (a products total left empty takes the items' sum),
    // so that the window shows the figure the instalments will be made of.
    cab_.Totaliza();
    // Read only after Totaliza, otherwise the label would show the total from before the last
    // change.
    LblTotNota->setText(cab_.LblTotalNota->text());
    // Up to six significant digits with the Brazilian decimal comma and no trailing zeros: 12.5
    // shows as "12,5" and 3 as "3".
    lblit->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(quantidade, 'g', 6));
    lbldescnota->setText(cab_.Edt_Desconto->text());
}

// Serves both inclusion and change with the same dialog; the flag picks the title and the starting
// values.
void TFrm_ConsultaMercadoriasCabCompras::AbreDialogo(bool inclusao)
{
    auto* d = Frm_DetalhesMercCompras = new TFrm_DetalhesMercCompras(cab_, this);
    // The QPointer turns null if the dialog is destroyed while it runs, and deleting null does
    // nothing, so the delete after the modal call cannot free it twice.
    QPointer<TFrm_DetalhesMercCompras> guarda(d);
    if (inclusao) {
        d->setWindowTitle(QStringLiteral("Inclusão de produtos da nota fiscal nº ") + cab_.Edt_nota->text().trimmed()
                          + QStringLiteral(" do fornecedor ") + cab_.LblFornecedor1->text());
        d->Edt_PrUnit->setValue(0);
    } else {
        d->setWindowTitle(QStringLiteral("Alteração de produtos"));
        d->PreencheDaLinha();
        // Only a change puts the current row in edit state, after its values were loaded into the
        // dialog. An inclusion must not do so, as it would open an existing item.
        cab_.ClientDataSetProdutos->edit();
    }
    ui::modal(d);
    delete guarda.data();
    TotalizaProdutos();
}

// The variant button's inclusion uses a dialog of its own, TFrm_DetalhesMercCompras1, unlike the
// bar's include, which goes through AbreDialogo. The fields are emptied or zeroed before it opens.
void TFrm_ConsultaMercadoriasCabCompras::TbIncluirClick()
{
    auto* d = Frm_DetalhesMercCompras1 = new TFrm_DetalhesMercCompras1(cab_, this);
    QPointer<TFrm_DetalhesMercCompras1> guarda(d);
    d->setWindowTitle(QStringLiteral("Inclusão de produtos da nota fiscal nº ") + cab_.Edt_nota->text().trimmed()
                      + QStringLiteral(" do fornecedor ") + cab_.LblFornecedor1->text());
    d->Edt_Mercadoria->clear();
    d->LblDescontoRateado->clear();
    d->LblFreteRateado->clear();
    d->LblPrecoVenda->clear();
    d->Edt_PrUnit->setValue(0);
    d->Edt_FreteUnit->setValue(0);
    d->Edt_Margem->setValue(0);
    ui::modal(d);
    delete guarda.data();
    TotalizaProdutos();
}

void TFrm_ConsultaMercadoriasCabCompras::TFrameBase1TbIncluirClick()
{
    AbreDialogo(true);
}

void TFrm_ConsultaMercadoriasCabCompras::TFrameBase1TbAlterarClick()
{
    if (!TemLinhaParaEditar(*cab_.ClientDataSetProdutos))
        return;
    AbreDialogo(false);
}

void TFrm_ConsultaMercadoriasCabCompras::TFrameBase1TbExcluirClick()
{
    MemTable& t = *cab_.ClientDataSetProdutos;
    // Checked before the question, which names the product of the current row and so needs one.
    if (!TemLinhaParaEditar(t))
        return;
    if (!AvisoUsuario(QStringLiteral("Deseja excluir o produto ") + t.fieldByName(QStringLiteral("CDMRC")).asString().trimmed()
                          + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // The items after it move up one number, and the next inclusion follows the last.
    RemoveLinhaNumerada(t, QStringLiteral("ITEM"));
    // With five items, deleting item 2 turns 3, 4 and 5 into 2, 3 and 4; four rows remain and the
    // next number is 5.
    cab_.ProximoItem = t.recordCount() + 1;
    TotalizaProdutos();
}

// Sorts the items by the clicked column. A column without a field gives a negative index and is
// ignored, and so is a calculated field, which is not used as an index.
void TFrm_ConsultaMercadoriasCabCompras::Dbg_GridTitleClick(int coluna)
{
    const int campo = Modelo->fieldIndexOf(coluna);
    if (campo < 0)
        return;
    const Field& f = cab_.ClientDataSetProdutos->field(campo);
    if (f.calculated())
        return;
    cab_.ClientDataSetProdutos->setIndexFieldNames(f.name());
}

// Keys handled as grid actions are consumed here by returning true; everything else goes on to
// QDialog.
bool TFrm_ConsultaMercadoriasCabCompras::eventFilter(QObject* watched, QEvent* event)
{
    if (TeclaDaGradeDaCompra(this, watched, event, Dbg_Grid, AcoesProdutosDaCompra(this),
                             QStringLiteral("Esta tela é para o cadastro de produtos na compra.")))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Returns only when the window has been closed, so the caller can then read the items as the user
// left them. The header is passed both as the data source and as the Qt parent.
void MostraProdutosDaCompra(TFrm_DetalhesCabCompras& cabecalho, const QString& caption)
{
    auto* g = Frm_ConsultaMercadoriasCabCompras = new TFrm_ConsultaMercadoriasCabCompras(cabecalho, &cabecalho);
    QPointer<TFrm_ConsultaMercadoriasCabCompras> guarda(g);
    g->setWindowTitle(caption);
    ui::modal(g);
    delete guarda.data();
}
