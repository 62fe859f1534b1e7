/*
 * Runs the dialog that adds or changes one item of a purchase held in the header dialog's
 * in-memory table. Leaving an edit reads the product's data or recalculates the figures, and
 * saving writes them all to one row of that table, which stays in memory until the header deals
 * with it. The window title decides between inserting and changing, so it has to be set before the
 * dialog is shown; a change also needs the edits filled from the current row. Two apportioned
 * amounts live only as label text, and one flag keeps the exit handlers quiet while messages or
 * code move the focus.
 */
#include "purchases/Unt_DetalhesMercCompras.h"

#include "core/CurencyEdit.h"
#include "core/Documentos.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/BrLocale.h"
#include "products/TelaMrc.h"
#include "purchases/BuscasCompras.h"
#include "purchases/RegrasCompras.h"
#include "purchases/Unt_DetalhesCabCompras.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

// Null means that no item dialog is available. The product callback set in the constructor reads
// this pointer on each call, and the destructor resets it, so the callback cannot hand out an edit
// of a destroyed dialog.
TFrm_DetalhesMercCompras* Frm_DetalhesMercCompras = nullptr;

namespace {

// The edit starts at 0 and belongs to its parent widget. The decimals follow the use: 4 for
// quantity, unit cost and sale price, 2 for rates and the other amounts.
TCurencyEdit* NumeroMercCompras(QWidget* pai, const char* nome, int decimais)
{
    auto* e = new TCurencyEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDecimalPlaces(static_cast<quint16>(decimais));
    e->setValue(0);
    return e;
}

// The length given here is also a limit for code: PropoeCfop cuts its proposal to the maxLength of
// the CFOP edit.
QLineEdit* TextoMercCompras(QWidget* pai, const char* nome, int tamanho, bool maiusculas)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

// Text for the amount labels. Two of those labels are read back as numbers, so what is not in
// these two decimals is lost to later sums.
QString DuasCasasMercCompras(double v)
{
    return br::number(v, 2);
}

// Reads an amount back from its label. Empty or unreadable text counts as 0, so the totals work
// for a new item that has no apportionment yet.
double RotuloMercCompras(const QLabel* l)
{
    return br::leNumero(l->text()).value_or(0);
}

} // namespace

// Keeps a reference to the header, which must therefore outlive this dialog. The order in the body
// matters: the widgets are created and placed first, and the event filter goes in afterwards, over
// the edits that exist by then.
TFrm_DetalhesMercCompras::TFrm_DetalhesMercCompras(TFrm_DetalhesCabCompras& cabecalho, QWidget* parent)
    : QDialog(parent), cab_(cabecalho)
{
    setObjectName(QStringLiteral("Frm_DetalhesMercCompras"));
    // Captures nothing and goes through the global pointer, so it may be called after this dialog
    // is gone and then gives null.
    ProdutoDoItemDeCompra = [] { return Frm_DetalhesMercCompras ? Frm_DetalhesMercCompras->Edt_Mercadoria : nullptr; };
    new TGuardaJanela(this);
    TGradeTela g(this, 4, 3, 110);
    Edt_Mercadoria = TextoMercCompras(this, "Edt_Mercadoria", kDigitosCodigoProduto, true);
    BtnProduto = CriaBotaoTela(this, "BtnProduto", QStringLiteral("..."));
    LblMercadoria = CriaRotuloTela(this, "LblMercadoria");
    g.codigo(QStringLiteral("Produto"), Edt_Mercadoria, BtnProduto, LblMercadoria, 2);
    LblMercadoria->hide();
    Edt_Descricao = TextoMercCompras(this, "Edt_Descricao", 60, true);
    g.campo(QStringLiteral("Descrição"), Edt_Descricao, 2);
    Edt_Cor = TextoMercCompras(this, "Edt_Cor", 10, true);
    g.campo(QStringLiteral("Embalagem"), Edt_Cor);
    Edt_QtdeFat = NumeroMercCompras(this, "Edt_QtdeFat", 4);
    g.campo(QStringLiteral("Quantidade"), Edt_QtdeFat);
    Edt_PercIPI = NumeroMercCompras(this, "Edt_PercIPI", 2);
    g.campo(QStringLiteral("IPI %"), Edt_PercIPI);
    eDT_iCMS = NumeroMercCompras(this, "eDT_iCMS", 2);
    g.campo(QStringLiteral("ICMS %"), eDT_iCMS);
    Edt_PrUnit = NumeroMercCompras(this, "Edt_PrUnit", 4);
    g.campo(QStringLiteral("Custo unitário"), Edt_PrUnit);
    Edt_Perc = NumeroMercCompras(this, "Edt_Perc", 2);
    g.campo(QStringLiteral("Frete %"), Edt_Perc);
    Edt_FreteUnit = NumeroMercCompras(this, "Edt_FreteUnit", 2);
    g.campo(QStringLiteral("Frete unitário"), Edt_FreteUnit);
    Edt_Desconto = NumeroMercCompras(this, "Edt_Desconto", 2);
    g.campo(QStringLiteral("Desconto"), Edt_Desconto);
    Edt_Ipi = NumeroMercCompras(this, "Edt_Ipi", 2);
    g.campo(QStringLiteral("IPI total"), Edt_Ipi);
    edt_cfop = TextoMercCompras(this, "edt_cfop", 8, false);
    AceitaSoNumeros(edt_cfop);
    g.campo(QStringLiteral("CFOP"), edt_cfop);
    Edt_Palet = TextoMercCompras(this, "Edt_Palet", 2, true);
    g.campo(QStringLiteral("Palet"), Edt_Palet);
    Edt_Prat = TextoMercCompras(this, "Edt_Prat", 2, true);
    g.campo(QStringLiteral("Prateleira"), Edt_Prat);
    edt_Lote = TextoMercCompras(this, "edt_Lote", 12, true);
    g.campo(QStringLiteral("Lote"), edt_Lote);
    // Save parses this text as dd/MM/yyyy, so the mask and that format must change together.
    edt_Validade = CriaMascaraTela(this, "edt_Validade", "99/99/9999");
    g.campo(QStringLiteral("Validade"), edt_Validade);
    edt_CodFabricante = TextoMercCompras(this, "edt_CodFabricante", 25, false);
    // Read-only because the value comes from the product's MERCAD row when the code is read. The
    // same holds for the brand below.
    edt_CodFabricante->setReadOnly(true);
    g.campo(QStringLiteral("Código Fabricante"), edt_CodFabricante);
    Edt_Marca = TextoMercCompras(this, "Edt_Marca", 30, false);
    Edt_Marca->setReadOnly(true);
    g.campo(QStringLiteral("Marca"), Edt_Marca);
    LblTitPedido = new QLabel(QStringLiteral("Pedido"), this);
    LblPedido = CriaRotuloTela(this, "LblPedido");
    g.campo(QStringLiteral("Pedido"), LblPedido);
    LblDescontoRateado = CriaRotuloTela(this, "LblDescontoRateado");
    g.campo(QStringLiteral("Desconto rateado"), LblDescontoRateado);
    LblFreteRateado = CriaRotuloTela(this, "LblFreteRateado");
    g.campo(QStringLiteral("Frete rateado"), LblFreteRateado);
    LblPrecoVenda = CriaRotuloTela(this, "LblPrecoVenda");
    g.campo(QStringLiteral("Total sem IPI"), LblPrecoVenda);
    LblTitPedido->hide();
    // The margin, the sale price and the update flags travel with the row, out of sight; they have
    // their places (and captions) in the grid, for the dialog of variants that shows them.
    Edt_Margem = NumeroMercCompras(this, "Edt_Margem", 2);
    g.campo(QStringLiteral("Margem de venda"), Edt_Margem);
    Edt_Venda = NumeroMercCompras(this, "Edt_Venda", 4);
    g.campo(QStringLiteral("Preço de venda 1"), Edt_Venda);
    Edt_Margem->hide();
    Edt_Venda->hide();
    // The positions carry meaning: index 0 is stored as "S" and index 1 as "N", so reordering
    // these captions would invert the three flags in the row.
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Nâo")};
    Edt_Muda = new TRadioGroup(QStringLiteral("Atualizar preço de custo ?"), simNao, this);
    Edt_MudaVenda = new TRadioGroup(QStringLiteral("Atualizar preço de venda ?"), simNao, this);
    Edt_Mudaforn = new TRadioGroup(QStringLiteral("Atualizar fornecedor ?"), simNao, this);
    g.quebra();
    // Each group starts at index 1, so a new item is stored with "N" in MUDA, MUDAVENDA and
    // MUDAFORN unless something changes the selection.
    for (TRadioGroup* r : {Edt_Muda, Edt_MudaVenda, Edt_Mudaforn}) {
        r->setItemIndex(1);
        g.sozinho(r);
        r->hide();
    }
    auto* ajuda = new QLabel(QStringLiteral("<F3> Pesquisar produtos    <Page Down> Salvar o produto    <Esc> Sair"), this);
    ajuda->setStyleSheet(QStringLiteral("color: red"));
    g.sozinho(ajuda, 4);
    Frame21 = new TFrame2(this);
    g.sozinho(Frame21, 4);
    g.fim();
    connect(Frame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { Frame21Btn_SalvarClick(); }); });
    connect(Frame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { reject(); });
    connect(BtnProduto, &QPushButton::clicked, this, [this] { protegido([&] { BtnProdutoClick(); }); });
    // Has to come after the last edit is created: the filter brings the shortcuts and the
    // recalculation on leaving, and an edit added below this loop would have neither. The currency
    // edits are line edits too, so the search finds them.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText, so an IPI amount filled in by
    // the code is not mistaken for one typed from the note.
    connect(Edt_Ipi, &QLineEdit::textEdited, this, [this] { ipiDigitado_ = true; });
    // Typing a new rate gives up the typed amount, and the next CalculaTotal works the IPI out
    // from the rate again.
    connect(Edt_PercIPI, &QLineEdit::textEdited, this, [this] { ipiDigitado_ = false; });
    resize(760, 460);
}

TFrm_DetalhesMercCompras::~TFrm_DetalhesMercCompras()
{
    // The check against this keeps the destruction of one dialog from clearing a pointer that
    // already refers to another.
    if (Frm_DetalhesMercCompras == this)
        Frm_DetalhesMercCompras = nullptr;
}

// The mode is not stored anywhere: it is read from the first five letters of the title each time.
// "Inclusão de item" means a new row, and any other beginning means a change to the current row.
// Letter case counts.
bool TFrm_DetalhesMercCompras::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

// Loads the header table's current row, so the table must already stand on the item to change. The
// order of the lines matters for the IPI: the amount and its rate are set before the test that
// decides whether the amount was typed.
void TFrm_DetalhesMercCompras::PreencheDaLinha()
{
    MemTable& t = *cab_.ClientDataSetProdutos;
    auto texto = [&t](const char* c) { return t.fieldByName(QLatin1String(c)).asString(); };
    auto numero = [&t](const char* c) { return t.fieldByName(QLatin1String(c)).asFloat(); };
    edt_cfop->setText(texto("CFOP"));
    Edt_Descricao->setText(texto("DESCRMERC"));
    Edt_Cor->setText(texto("COR"));
    Edt_Mercadoria->setText(texto("CDMRC"));
    Edt_Palet->setText(texto("Palet"));
    Edt_Prat->setText(texto("Prat"));
    edt_Lote->setText(texto("Lote"));
    // A row without a valid date leaves the masked edit untouched.
    const QDate validade = t.fieldByName(QStringLiteral("Validade")).asDate();
    if (validade.isValid())
        edt_Validade->setText(br::date(validade));
    Edt_Margem->setValue(numero("MARGEM"));
    Edt_Venda->setValue(numero("PRVENDA"));
    // The quantity with the four decimals the dialog keeps: a row saved unchanged keeps 0,125.
    Edt_QtdeFat->setValue(numero("QUANTFAT"));
    Edt_Desconto->setValue(numero("DESCONTO"));
    Edt_FreteUnit->setValue(numero("FRETEUNIT"));
    Edt_Ipi->setValue(numero("IPI"));
    Edt_PercIPI->setValue(numero("PERCIPI"));
    // A stored amount other than its rate's was the paper's: it stays unless the figures change.
    ipiDigitado_ = numero("IPI") != 0 && Edt_Ipi->ValorExato(2) != IpiDoItemCompra(numero("QUANTFAT"), numero("PRUNIT"), numero("DESCONTO"), numero("PERCIPI"));
    eDT_iCMS->setValue(numero("PERCICMS"));
    Edt_PrUnit->setValue(numero("PRUNIT"));
    // The apportioned freight and discount have no edits of their own. These labels hold them for
    // the totals and for Save, which writes them back to the row.
    LblFreteRateado->setText(DuasCasasMercCompras(numero("FRETE")));
    LblDescontoRateado->setText(DuasCasasMercCompras(numero("DESCONTORATEIO")));
    // Anything but "S", an empty field included, selects index 1 and is therefore saved back as
    // "N".
    Edt_Muda->setItemIndex(texto("MUDA") == QLatin1String("S") ? 0 : 1);
    Edt_MudaVenda->setItemIndex(texto("MUDAVENDA") == QLatin1String("S") ? 0 : 1);
    Edt_Mudaforn->setItemIndex(texto("MUDAFORN") == QLatin1String("S") ? 0 : 1);
}

// Qt may send a show event more than once in a window's life. The flag limits FormShow to the
// first one and is set before the call, so an event arriving while FormShow has a message open
// does not run it again.
void TFrm_DetalhesMercCompras::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

void TFrm_DetalhesMercCompras::FormShow()
{
    // The code and packaging of an existing item are locked, as they identify the product of the
    // row. A new item starts at the code, with the CFOP already proposed.
    if (!Inclusao()) {
        Edt_Mercadoria->setEnabled(false);
        Edt_Cor->setEnabled(false);
        BtnProduto->setEnabled(false);
        edt_CodFabricante->setFocus();
    } else {
        Edt_Mercadoria->setFocus();
        PropoeCfop();
    }
    // The description comes before the total, and both run in either mode. With an existing item
    // the total is built on the figures loaded from the row.
    Descricoesf2();
    const QString pedido = cab_.Edt_Pedido->text().trimmed();
    LblPedido->setText(pedido);
    LblPedido->setVisible(!pedido.isEmpty());
    CalculaTotal();
}

// Returns whether the caller may go on. The one false result is a new item whose store, code and
// packaging have no row in MERLOJ; a missing database, a blank new code or an existing item
// without a store row all give true. A blank code is left for Save to report.
bool TFrm_DetalhesMercCompras::Descricoesf2()
{
    if (!DmQuiroval)
        return true;
    const QString produto = Edt_Mercadoria->text().trimmed();
    if (Inclusao() && produto.isEmpty()) {
        LblMercadoria->clear();
        return true;
    }
    const QVariantMap linha =
        BuscaLinha(DmQuiroval->DbQuiroval,
                   QStringLiteral("select DESCRICAO, PRBASE from MERLOJ where LOJA = :LOJA and CDMRC = :CDMRC and COR = :COR"),
                   {{QStringLiteral("LOJA"), cab_.Loja()},
                    {QStringLiteral("CDMRC"), produto},
                    {QStringLiteral("COR"), Edt_Cor->text()}});
    if (linha.isEmpty()) {
        // An item already in the purchase keeps its data even when its store row is no longer
        // found.
        if (!Inclusao())
            return true;
        // The message and setFocus take the focus away from the edit. The raised flag stops that
        // from starting the exit handlers again, and its old value returns on every way out.
        const QScopedValueRollback<bool> aviso(avisando_, true);
        QApplication::beep();
        AvisoSimples(QStringLiteral("O produto não foi cadastrado."));
        Edt_Mercadoria->setFocus();
        return false;
    }
    // A store row without a description of its own leaves the one the item has.
    const QString descricao = dbvalue::toString(linha.value(QStringLiteral("DESCRICAO"))).trimmed();
    if (!descricao.isEmpty()) {
        LblMercadoria->setText(descricao);
        Edt_Descricao->setText(descricao);
    }
    // The store's base price is the first sale price of a new item. A change keeps the price and
    // margin loaded from the row.
    if (Inclusao()) {
        Edt_Venda->setValue(dbvalue::toDouble(linha.value(QStringLiteral("PRBASE"))));
        Edt_Margem->setValue(0);
    }
    return true;
}

// Fills the item from a typed or chosen code: store check, packaging, description, rates, cost,
// then the total. A code equal to the last one read is skipped, so passing through the edit again
// does not overwrite a cost or rate the clerk has changed.
void TFrm_DetalhesMercCompras::Edt_MercadoriaExit()
{
    const QString produto = Edt_Mercadoria->text().trimmed();
    if (produto.isEmpty() || !DmQuiroval || produto == produtoLido_)
        return;
    const QScopedValueRollback<bool> aviso(avisando_, true);
    // A product unknown to this store is refused before anything is read, and the code is cleared
    // so that it cannot be saved.
    if (!Frm_principal || !Frm_principal->VerLocalDoProduto(cab_.Loja(), produto)) {
        AvisoUsuario(QStringLiteral("Este produto não foi cadastrado na empresa atual."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Mercadoria->clear();
        Edt_Mercadoria->setFocus();
        return;
    }
    Database& db = DmQuiroval->DbQuiroval;
    // The packaging is typed after the code: until then the store's first one stands for it, so
    // that the description and the cost come with the code.
    const ProdutoDoItemCompra item = LeProdutoDoItemCompra(db, cab_.Loja(), produto, Edt_Cor->text());
    // Only a blank packaging is filled, and this must precede Descricoesf2, which looks the store
    // row up by the packaging in the edit.
    if (Edt_Cor->text().trimmed().isEmpty() && item.existe)
        Edt_Cor->setText(item.cor);
    if (!Descricoesf2()) {
        AvisoSimples(QStringLiteral("produto não cadastrado."));
        Edt_Mercadoria->setFocus();
        return;
    }
    // Comes after Descricoesf2 so that the description of this packaging is the one that remains.
    if (item.existe) {
        Edt_Descricao->setText(item.descricao);
        LblMercadoria->setText(item.descricao);
    }
    const QVariantMap m = BuscaLinha(db, QStringLiteral("select IPICOMPRA, CDMRCFRN, MARCA from MERCAD where CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), produto}});
    Edt_PercIPI->setValue(dbvalue::toDouble(m.value(QStringLiteral("IPICOMPRA"))));
    edt_CodFabricante->setText(dbvalue::toString(m.value(QStringLiteral("CDMRCFRN"))));
    Edt_Marca->setText(dbvalue::toString(m.value(QStringLiteral("MARCA"))));
    Edt_PrUnit->setValue(item.custo);
    // The ICMS rate is found by product alone, whatever the store or packaging.
    const QVariantMap i = BuscaLinha(db, QStringLiteral("select ICMS from IMPOSTOMERC where CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), produto}});
    eDT_iCMS->setValue(dbvalue::toDouble(i.value(QStringLiteral("ICMS"))));
    // Remembered only when the whole reading has succeeded. After a failure the same code is read
    // again on the next exit.
    produtoLido_ = produto;
    CalculaTotal();
}

// Works for new items only. A packaging that is unknown, or the same as the last one read, changes
// nothing, so a cost typed by hand survives a mere pass through the edit.
void TFrm_DetalhesMercCompras::Edt_CorExit()
{
    // Another packaging typed: its own description and cost.
    const QString produto = Edt_Mercadoria->text().trimmed();
    if (produto.isEmpty() || !DmQuiroval || !Inclusao())
        return;
    const ProdutoDoItemCompra item = LeProdutoDoItemCompra(DmQuiroval->DbQuiroval, cab_.Loja(), produto, Edt_Cor->text());
    if (!item.existe || item.cor == corLida_)
        return;
    corLida_ = item.cor;
    Edt_Descricao->setText(item.descricao);
    LblMercadoria->setText(item.descricao);
    Edt_PrUnit->setValue(item.custo);
    CalculaTotal();
}

// An amount typed by the clerk wins over the calculation until a rate is typed or the form is
// cleared for the next item.
void TFrm_DetalhesMercCompras::CalculaIpi()
{
    if (!ipiDigitado_)
        Edt_Ipi->setValue(IpiDoItemCompra(Edt_QtdeFat->Value(), Edt_PrUnit->Value(), Edt_Desconto->Value(), Edt_PercIPI->Value()).toDouble());
}

void TFrm_DetalhesMercCompras::CalculaTotal()
{
    CalculaIpi();
    const double p = Edt_PrUnit->Value(), d = Edt_Desconto->Value(), fu = Edt_FreteUnit->Value(), q = Edt_QtdeFat->Value();
    const double dr = RotuloMercCompras(LblDescontoRateado), fr = RotuloMercCompras(LblFreteRateado);
    LblPrecoVenda->setText(DuasCasasMercCompras((p - d - dr + fr + fu) * q));
    // Writing both amounts back gives an empty label a proper zero with two decimals.
    LblFreteRateado->setText(DuasCasasMercCompras(fr));
    LblDescontoRateado->setText(DuasCasasMercCompras(dr));
}

void TFrm_DetalhesMercCompras::Edt_PercExit()
{
    // The percentage is of the unit cost, rounded to cents: 12.50 at 3% gives 37.5, rounded to 38,
    // so 0.38 per unit. A percentage of 0 leaves a freight typed by hand as it is.
    const double perc = Edt_Perc->Value();
    if (perc > 0)
        Edt_FreteUnit->setValue(std::round(Edt_PrUnit->Value() * perc) / 100.0);
    CalculaTotal();
}

void TFrm_DetalhesMercCompras::CalculaVenda()
{
    // The same net unit cost that CalculaTotal multiplies by the quantity. The margin is added on
    // top of it: 9.50 with 30% gives 9.50 + 2.85 = 12.35, rounded to cents.
    const double c = Edt_PrUnit->Value() - Edt_Desconto->Value() - RotuloMercCompras(LblDescontoRateado)
                     + RotuloMercCompras(LblFreteRateado) + Edt_FreteUnit->Value();
    // The test is for blank text, not for zero: a margin of 0 still counts and makes the sale
    // price equal to the net unit cost.
    if (!Edt_Margem->text().trimmed().isEmpty())
        Edt_Venda->setValue(std::round((c * Edt_Margem->Value() / 100 + c) * 100) / 100.0);
}

// Only informs: the typed cost stays and saving is not blocked. Equal values give no message.
void TFrm_DetalhesMercCompras::AvisoCusto()
{
    const QString produto = Edt_Mercadoria->text().trimmed();
    if (!DmQuiroval || produto.isEmpty())
        return;
    // The same registered cost the code brought into the edit.
    const double custo = LeProdutoDoItemCompra(DmQuiroval->DbQuiroval, cab_.Loja(), produto, Edt_Cor->text()).custo;
    const double p = Edt_PrUnit->Value();
    const QScopedValueRollback<bool> aviso(avisando_, true);
    if (p < custo)
        AvisoUsuario(QStringLiteral("O preço digitado, está inferior ao preço de custo que é: ") + DuasCasasMercCompras(custo),
                     QStringLiteral("OK"), QStringLiteral("I"));
    else if (p > custo)
        AvisoUsuario(QStringLiteral("O preço digitado, está superior ao preço de custo que é: ") + DuasCasasMercCompras(custo),
                     QStringLiteral("OK"), QStringLiteral("I"));
}

// Checks the item, recalculates, writes the row and posts it. A new item leaves the dialog open
// and cleared for the next one, while a change closes it. Each refusal returns before the table is
// touched, with the focus on the edit to correct.
void TFrm_DetalhesMercCompras::Frame21Btn_SalvarClick()
{
    const QScopedValueRollback<bool> aviso(avisando_, true);
    if (Edt_Mercadoria->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe o produto."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Mercadoria->setFocus();
        return;
    }
    if (Edt_Descricao->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe a descrição do produto."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Descricao->setFocus();
        return;
    }
    // Read once as an exact decimal with four places, and this same checked value goes into the
    // row below. Text that gives no number is treated like a missing quantity.
    const std::optional<Decimal> quantidade = Edt_QtdeFat->ValorExato(4);
    if (!quantidade || quantidade->units() <= 0) {
        // A quantity of 0 or below would reach the apportionment's division and the posting.
        QApplication::beep();
        AvisoSimples(QStringLiteral("O campo quantidade não foi preenchido."));
        Edt_QtdeFat->setFocus();
        return;
    }
    // Page Down saves without the focus leaving the current edit, so its exit handler has not run.
    // Without this call the IPI could be stored from older figures.
    CalculaTotal();
    MemTable& t = *cab_.ClientDataSetProdutos;
    const bool inclusao = Inclusao();
    // A new item gets its own row. A change opens the current row for editing only from Browse,
    // since a table already in edit state needs no second call.
    if (inclusao)
        t.append();
    else if (t.state() == MemTable::State::Browse)
        t.edit();
    // Only a new row takes a number from the header; a changed item keeps the one it has.
    if (inclusao)
        t.fieldByName(QStringLiteral("ITEM")) = cab_.ProximoItem;
    t.fieldByName(QStringLiteral("CDFRN")) = cab_.Edt_Fornec->text().trimmed().toInt();
    t.fieldByName(QStringLiteral("NDOCUM")) = cab_.Edt_nota->text().trimmed();
    t.fieldByName(QStringLiteral("CDLOJA")) = cab_.Loja();
    t.fieldByName(QStringLiteral("CDMRC")) = Edt_Mercadoria->text().trimmed();
    t.fieldByName(QStringLiteral("COR")) = Edt_Cor->text();
    // DESCRMERC takes the catalogue's description, while DESCRICAO below keeps the text of the
    // edit. Without a database both get the edit's text.
    t.fieldByName(QStringLiteral("DESCRMERC")) =
        DmQuiroval ? BuscaCampo(QStringLiteral("DESCRMERC"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"),
                                DmQuiroval->DbQuiroval, Edt_Mercadoria->text().trimmed())
                   : Edt_Descricao->text();
    t.fieldByName(QStringLiteral("DESCRICAO")) = Edt_Descricao->text();
    // Has to run before the CFOP is written, so that a CFOP the clerk blanked out is replaced by
    // the note's.
    PropoeCfop();
    t.fieldByName(QStringLiteral("CFOP")) = edt_cfop->text().trimmed();
    t.fieldByName(QStringLiteral("QUANTFAT")) = quantidade->toDouble();
    t.fieldByName(QStringLiteral("PRUNIT")) = Edt_PrUnit->Value();
    t.fieldByName(QStringLiteral("DESCONTO")) = Edt_Desconto->Value();
    t.fieldByName(QStringLiteral("FRETEUNIT")) = Edt_FreteUnit->Value();
    t.fieldByName(QStringLiteral("IPI")) = Edt_Ipi->Value();
    t.fieldByName(QStringLiteral("PERCIPI")) = Edt_PercIPI->Value();
    t.fieldByName(QStringLiteral("PERCICMS")) = eDT_iCMS->Value();
    t.fieldByName(QStringLiteral("MARGEM")) = Edt_Margem->Value();
    t.fieldByName(QStringLiteral("PRVENDA")) = Edt_Venda->Value();
    t.fieldByName(QStringLiteral("DESCONTORATEIO")) = RotuloMercCompras(LblDescontoRateado);
    t.fieldByName(QStringLiteral("FRETE")) = RotuloMercCompras(LblFreteRateado);
    t.fieldByName(QStringLiteral("MUDA")) = Edt_Muda->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
    t.fieldByName(QStringLiteral("MUDAVENDA")) = Edt_MudaVenda->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
    t.fieldByName(QStringLiteral("MUDAFORN")) = Edt_Mudaforn->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
    t.fieldByName(QStringLiteral("Palet")) = Edt_Palet->text().trimmed();
    t.fieldByName(QStringLiteral("Prat")) = Edt_Prat->text().trimmed();
    t.fieldByName(QStringLiteral("Lote")) = edt_Lote->text().trimmed();
    // An incomplete mask or an impossible date such as 31/02/2024 gives an invalid QDate, and the
    // field is then not written.
    const QDate validade = QDate::fromString(edt_Validade->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (validade.isValid())
        t.fieldByName(QStringLiteral("Validade")) = validade;
    t.post();
    // The counter moves only after the post, so a post that fails by exception does not use up an
    // item number.
    if (inclusao)
        ++cab_.ProximoItem;
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    // The code stays in its edit here, because accept() leads to done(), which uses it to find the
    // row again.
    if (!inclusao) {
        LblMercadoria->clear();
        accept();
        return;
    }
    LimpaParaProximo();
}

// Forgetting the last code and packaging read lets the same product be entered twice in a row and
// still be looked up the second time.
void TFrm_DetalhesMercCompras::LimpaParaProximo()
{
    for (QLineEdit* e : {Edt_Mercadoria, Edt_Cor, Edt_Descricao, edt_cfop, Edt_Palet, Edt_Prat, edt_Lote, edt_Validade})
        e->clear();
    LblMercadoria->clear();
    produtoLido_.clear();
    corLida_.clear();
    // Otherwise an IPI amount typed for the previous item would stop the calculation for this one.
    ipiDigitado_ = false;
    for (TCurencyEdit* e : {Edt_QtdeFat, Edt_PrUnit, Edt_Venda, Edt_Desconto, Edt_FreteUnit, Edt_Ipi, eDT_iCMS, Edt_PercIPI})
        e->setValue(0);
    // Must follow the clearing above, as a proposal is made only for a blank CFOP.
    PropoeCfop();
    Edt_Mercadoria->setFocus();
}

// Never replaces a CFOP already there. The header's text is reduced to its digits and cut to the
// edit's length, so "1.102" is proposed as 1102.
void TFrm_DetalhesMercCompras::PropoeCfop()
{
    // A new item is of the note's operation unless the clerk types another: an item kept without
    // one could not be declared in the fiscal books.
    if (edt_cfop->text().trimmed().isEmpty())
        edt_cfop->setText(SoDigitos(cab_.Edt_CfOp->text()).left(edt_cfop->maxLength()));
}

// Opens the product lookup, limited to active products of the header's store, and then takes the
// chosen row through the same reading as a typed code.
void TFrm_DetalhesMercCompras::BtnProdutoClick()
{
    if (!DmQuiroval)
        return;
    BuscaTelaCampo b{DmQuiroval->Qr_MerlojAtivas,
                     QStringLiteral("select l.*, m.DESCRMERC, m.CDMRCFRN, m.MARCA as MarcaMercad, f.FANTASIAFORNEC "
                                    "from MERLOJ l join MERCAD m on m.CDMRC = l.CDMRC left join FORNEC f on f.CDFRN = m.CDFRN "
                                    "where l.STATUS = 'A' and l.LOJA = :LOJA"),
                     QStringLiteral("MERLOJ l join MERCAD m on m.CDMRC = l.CDMRC"),
                     {},
                     // The column search lists the same store's products the lookup opens with.
                     QStringLiteral("where l.STATUS = 'A' and l.LOJA = :LOJA"),
                     {},
                     {{QStringLiteral("CDMRC"), QStringLiteral("Referência"), 60},
                      {QStringLiteral("COR"), QStringLiteral("Embalagem"), 80},
                      {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 460},
                      {QStringLiteral("CdMrcFrn"), QStringLiteral("Cód.Fornecedor"), 95},
                      {QStringLiteral("MarcaMercad"), QStringLiteral("Marca"), 130},
                      {QStringLiteral("PrBase"), QStringLiteral("Pr.Unit"), 80},
                      {QStringLiteral("SdatEst"), QStringLiteral("Estoque"), 60},
                      {QStringLiteral("Disponivel"), QStringLiteral("Disp"), 60},
                      {QStringLiteral("FantasiaFornec"), QStringLiteral("Fornecedor"), 100}},
                     QStringLiteral("CDMRC"),
                     QStringLiteral("descrmerc"),
                     QStringLiteral("Produtos"),
                     QStringLiteral("MERCAD"),
                     false,
                     QStringLiteral("Produtos"),
                     QStringLiteral("Pesquisa em produtos")};
    // Gives the store to the :LOJA in the conditions above, so the list follows the header's store
    // at the moment of the click.
    b.parametros = {{QStringLiteral("LOJA"), cab_.Loja()}};
    // The old text is how a choice is recognised afterwards: if the code is unchanged, nothing
    // below runs and the packaging stays.
    const QString antes = Edt_Mercadoria->text();
    AbreBusca(b, Edt_Mercadoria, LblMercadoria, new TFrm_DetalhesMrc);
    // Price and colour come only from a row the clerk chose.
    Query* q = DmQuiroval->Qr_MerlojAtivas;
    if (Edt_Mercadoria->text() != antes && q->active() && !q->eof()) {
        // Set before the reading below, so that the cost and description are those of the chosen
        // packaging and not of the store's first one.
        Edt_Cor->setText(q->fieldByName(QStringLiteral("COR")).asString());
        // The chosen row's product checked once, as leaving the code does.
        const QScopedValueRollback<bool> saida(avisando_, true);
        Edt_MercadoriaExit();
        // Marks this packaging as read, so leaving its edit later does not load the cost again
        // over a typed one.
        corLida_ = Edt_Cor->text().trimmed();
        Edt_QtdeFat->setFocus();
    }
}

// ------------------------------------------------------------------ keys and exits

void TFrm_DetalhesMercCompras::keyPressEvent(QKeyEvent* event)
{
    // Serves the keys that reach the dialog itself. The actions are next edit, previous edit, save
    // and leave, the same four the event filter passes for keys pressed in an edit.
    if (TeclaDeEntrada(focusWidget(), event,
                       {[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                        [this] {
                            // The product is checked again before saving: a new item whose code
                            // and packaging have no store row stops here, with its message already
                            // shown.
                            if (Descricoesf2())
                                protegido([&] { Frame21Btn_SalvarClick(); });
                        },
                        [this] { reject(); }}))
        return;
    QDialog::keyPressEvent(event);
}

// Sees the events of the edits before they do. It takes the shortcut keys out of the stream and
// turns a loss of focus into the reading or calculation that belongs to that edit.
bool TFrm_DetalhesMercCompras::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_F3) {
            protegido([&] { BtnProdutoClick(); });
            return true;
        }
        if (TeclaDeEntrada(watched, tecla,
                           {[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                            [this] {
                                if (Descricoesf2())
                                    protegido([&] { Frame21Btn_SalvarClick(); });
                            },
                            [this] { reject(); }}))
            return true;
    }
    // The flag shuts out focus changes caused by messages or by the handlers' own setFocus calls,
    // which would otherwise run a handler inside another.
    if (event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event)) {
        const QScopedValueRollback<bool> saida(avisando_, true);
        protegido([&] {
            if (watched == Edt_Mercadoria) {
                Edt_MercadoriaExit();
                // The packaging may just have been filled in from the code. Recording it here
                // keeps Edt_CorExit from reading the same product once more.
                corLida_ = Edt_Cor->text().trimmed();
            } else if (watched == Edt_Cor) {
                Edt_CorExit();
            } else if (watched == Edt_Desconto || watched == Edt_FreteUnit || watched == Edt_Ipi || watched == Edt_PercIPI
                       || watched == Edt_QtdeFat) {
                CalculaTotal();
            } else if (watched == Edt_Margem || watched == edt_cfop) {
                CalculaVenda();
            } else if (watched == Edt_PrUnit || watched == Edt_Venda) {
                // AvisoCusto raises the flag itself around its messages, and the rollback above
                // still restores the earlier value at the end.
                avisando_ = false;
                AvisoCusto();
                CalculaTotal();
            } else if (watched == Edt_Perc) {
                Edt_PercExit();
            } else if (watched == Edt_Descricao) {
                LblMercadoria->setText(Edt_Descricao->text());
            }
        });
    }
    // The loss of focus is passed on after the handlers, so the edit still does its own work for
    // it.
    return QDialog::eventFilter(watched, event);
}

// accept() and reject() both end here, so saving a change, the exit button and Esc share this
// closing work.
void TFrm_DetalhesMercCompras::done(int resultado)
{
    // The header's table returns to the product of the dialog, and stays out of edit state.
    MemTable& t = *cab_.ClientDataSetProdutos;
    // A row left in edit or insert state is dropped. This comes before the search below, which
    // moves the table to another row.
    if (t.state() != MemTable::State::Browse && t.active())
        t.cancel();
    // The search goes by product code alone, without the packaging or the item number. After a new
    // item was saved the code is blank, and the table stays where it is.
    if (!Edt_Mercadoria->text().trimmed().isEmpty())
        t.locate(QStringLiteral("CDMRC"), Edt_Mercadoria->text().trimmed());
    if (DmQuiroval && DmQuiroval->Qr_Produtos)
        DmQuiroval->Qr_Produtos->close();
    QDialog::done(resultado);
}
