/*
 * Edits one item row of the sales order held in Frm_CabPedVendas->ClientDataSet. The window title
 * decides between adding a row and altering the current one, so it has to be set before the dialog
 * is shown and left alone until the save. In alter mode CarregaLinha fills the fields before the
 * first show, and FormShow then refreshes the store's data around them. Leaving a field runs its
 * exit handler through eventFilter: the product goes through DescricoesF2, PegaPrecoUnitario and
 * PropoeUnidade, and quantities and prices end in Totaliza. The save repeats the product check
 * when needed, validates, and only then writes the row; closing recalculates the order's totals.
 */
#include "orders/Unt_DetalhesPedVendas.h"

#include "core/MontaTela.h"
#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "orders/RegrasPedidos.h"
#include "orders/Unt_CabPedVendas.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/FuncBase.h"
#include "orders/Unt_EscolhePrecoVenda.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <algorithm>
#include <tuple>

// Cleared by the destructor, but only while it still points at the dialog being destroyed, so
// destroying an older instance does not wipe the pointer to a newer one.
TFrm_DetalhesPedVendas* Frm_DetalhesPedVendas = nullptr;

namespace {

// The store code that every MERLOJ query here filters by. Without a main window it is empty, and
// the queries then run with an empty LOJA instead of failing on a null pointer.
QString LojaItemPedido()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

// Builds a caption at (x, y) and its field 16 pixels below. Edt_Merc, placed at y 8, therefore
// sits at y 24, the same y the lookup button next to it is given by hand. A tamanho of 0 leaves
// Qt's own length limit in force.
QLineEdit* EditItemPedido(QWidget* pai, const char* nome, const QString& rotulo, int x, int y, int largura,
                          int tamanho = 0)
{
    auto* l = new QLabel(rotulo, pai);
    l->move(x, y);
    l->adjustSize();
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setGeometry(x, y + 16, largura, 21);
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

// Same layout as EditItemPedido, but the value is a sunken label the user cannot type in. Only the
// value gets the object name; the caption stays unnamed.
QLabel* ValorItemPedido(QWidget* pai, const char* nome, const QString& rotulo, int x, int y, int largura)
{
    auto* l = new QLabel(rotulo, pai);
    l->move(x, y);
    l->adjustSize();
    auto* v = new QLabel(pai);
    v->setObjectName(QLatin1String(nome));
    v->setGeometry(x, y + 16, largura, 21);
    v->setFrameShape(QFrame::Panel);
    v->setFrameShadow(QFrame::Sunken);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return v;
}

// LeValor's result is ignored and v starts at 0, so text that leaves v untouched counts as zero.
// It suits totals and comparisons; the typed numbers that get stored as quantities and price go
// through LeNumeroDoCampo instead, which can refuse them.
double ValorItemPedidoOuZero(const QString& texto)
{
    double v = 0;
    LeValor(texto, &v);
    return v;
}

// Tests the text and not a parsed number: blank, "0" and "0,00" count as not filled in. Totaliza
// and the save share it, so a quantity shown with a zero total for this reason is also the one the
// save refuses.
bool QuantidadeVaziaItemPedido(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() || t == QLatin1String("0,00") || t == QLatin1String("0");
}

} // namespace

// Uses the main window's decimal format, and falls back to br::general when there is no main
// window or it gives back an empty text, so a quantity is never shown blank for lack of a format.
QString TFrm_DetalhesPedVendas::TextoQuantidade(double valor)
{
    if (Frm_principal) {
        const QString texto = Frm_principal->AplicaDecimal(valor);
        if (!texto.isEmpty())
            return texto;
    }
    return br::general(valor);
}

// Creation order matters here: Qt's default tab order follows it, and Enter and Up walk the fields
// through that order. Edit1 is created after the input fields so that it is the last stop before
// the save.
TFrm_DetalhesPedVendas::TFrm_DetalhesPedVendas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesPedVendas"));
    new TGuardaJanela(this);

    Edt_Merc = EditItemPedido(this, "Edt_Merc", QStringLiteral("Produto"), 8, 8, 120, 14);
    ForcaMaiusculas(Edt_Merc);
    BtnMercIni = new QPushButton(QStringLiteral("..."), this);
    BtnMercIni->setObjectName(QStringLiteral("BtnMercIni"));
    BtnMercIni->setGeometry(130, 24, 24, 21);
    // Without focus the button leaves Edt_Merc focused when clicked, so the click itself does not
    // set off the product's exit check before the lookup opens. BtnTabPrecos is set up the same
    // way for the price.
    BtnMercIni->setFocusPolicy(Qt::NoFocus);
    BtnMercIni->setAutoDefault(false);
    LblDsProduto = new QLabel(this);
    LblDsProduto->setObjectName(QStringLiteral("LblDsProduto"));
    LblDsProduto->setGeometry(160, 24, 420, 21);
    Edt_Cor = EditItemPedido(this, "Edt_Cor", QStringLiteral("Embalagem"), 8, 52, 100, 10);
    // The packaging is not typed: it comes from the lookup's row, from the store's first packaging
    // in Edt_MercExit, or from the row loaded by CarregaLinha.
    Edt_Cor->setEnabled(false);
    edt_CodFabricante = EditItemPedido(this, "edt_CodFabricante", QStringLiteral("Código Fabricante"), 116, 52, 180);
    edt_CodFabricante->setReadOnly(true);
    Edt_Marca = EditItemPedido(this, "Edt_Marca", QStringLiteral("Marca"), 304, 52, 160);
    Edt_Marca->setReadOnly(true);
    LBLNCM = new QLabel(this);
    LBLNCM->setObjectName(QStringLiteral("LBLNCM"));
    LBLNCM->setGeometry(472, 68, 150, 21);

    Edt_Qtde = EditItemPedido(this, "Edt_Qtde", QStringLiteral("Qtde Pedida"), 8, 96, 100);
    Edt_Qtde->setText(QStringLiteral("1"));
    Edt_QtdeAtend = EditItemPedido(this, "Edt_QtdeAtend", QStringLiteral("Qtde Atendida"), 116, 96, 100);
    Edt_Preco = EditItemPedido(this, "Edt_Preco", QStringLiteral("Preço unitário"), 224, 96, 100);
    for (QLineEdit* e : {Edt_Qtde, Edt_QtdeAtend, Edt_Preco}) {
        e->setAlignment(Qt::AlignRight);
        FiltroNumerico(e);
    }
    BtnTabPrecos = new QPushButton(QStringLiteral("$"), this);
    BtnTabPrecos->setObjectName(QStringLiteral("BtnTabPrecos"));
    BtnTabPrecos->setGeometry(326, 112, 24, 21);
    BtnTabPrecos->setToolTip(QStringLiteral("Clique para selecionar o preço de venda deste produto"));
    BtnTabPrecos->setFocusPolicy(Qt::NoFocus);
    BtnTabPrecos->setAutoDefault(false);
    LblTotal = ValorItemPedido(this, "LblTotal", QStringLiteral("Preço total"), 358, 96, 110);
    LblPrecoVenda = ValorItemPedido(this, "LblPrecoVenda", QStringLiteral("Pr.Venda"), 476, 96, 100);
    edt_Dif = EditItemPedido(this, "edt_Dif", QStringLiteral("Desconto"), 8, 140, 80);
    edt_Dif->setReadOnly(true);
    edt_Dif->setAlignment(Qt::AlignRight);
    LblEstAtual = ValorItemPedido(this, "LblEstAtual", QStringLiteral("Estoque"), 96, 140, 90);
    LblEstMinimo = ValorItemPedido(this, "LblEstMinimo", QStringLiteral("Disponível"), 194, 140, 90);
    LblAt = ValorItemPedido(this, "LblAt", QStringLiteral("Ult.Alt.Custo"), 292, 140, 90);
    Dt_Entrega = EditItemPedido(this, "Dt_Entrega", QStringLiteral("Data da entrega"), 390, 140, 90);
    Dt_Entrega->setInputMask(QStringLiteral("99/99/9999;_"));
    Dt_Entrega->setEnabled(false);

    Edt_xped = EditItemPedido(this, "Edt_xped", QStringLiteral("Nº do pedido"), 8, 184, 100, 10);
    Edt_nitemPed = EditItemPedido(this, "Edt_nitemPed", QStringLiteral("Nº do ítem"), 116, 184, 70, 6);
    auto* nota1 = new QLabel(QStringLiteral("(Este campo tem que ser preenchido com 6 digitos. )"), this);
    nota1->move(194, 196);
    nota1->adjustSize();
    auto* nota2 = new QLabel(QStringLiteral("( Colocar zeros a esquerda senão erro na NF-e)"), this);
    nota2->move(194, 212);
    nota2->adjustSize();
    Edt_Unidade = EditItemPedido(this, "Edt_Unidade", QStringLiteral("Unidade"), 500, 184, 60, 3);
    ForcaMaiusculas(Edt_Unidade);
    Edt_Unidade->setText(QStringLiteral("UND"));

    // These three are hidden but still live: CarregaLinha fills them from the row and the save
    // writes them back, so removing one would lose that column's value on an alteration.
    // Edt_Desconto also enters the total.
    Edt_Desconto = new QLineEdit(QStringLiteral("0,00"), this);
    Edt_Desconto->setObjectName(QStringLiteral("Edt_Desconto"));
    Edt_Oc = new QLineEdit(this);
    Edt_Oc->setObjectName(QStringLiteral("Edt_Oc"));
    Edt_Oc->setMaxLength(10);
    Edt_Comissao = new QLineEdit(QStringLiteral("0,00"), this);
    Edt_Comissao->setObjectName(QStringLiteral("Edt_Comissao"));
    for (QLineEdit* e : {Edt_Desconto, Edt_Oc, Edt_Comissao})
        e->hide();
    auto* ajuda = new QLabel(QStringLiteral("<F3> Pesquisar produtos    <Page Down> Salvar o produto    <Esc> Sair"), this);
    ajuda->move(8, 240);
    ajuda->adjustSize();
    // A narrow field that takes no data. It marks the end of the walk through the fields: Enter on
    // it saves the item, see keyPressEvent.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(590, 240, 8, 18);

    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 266, 611, 49);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { TFrame21Btn_SalvarClick(); });
    if (TFrame21->_SairGrp)
        connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { close(); });
    connect(BtnMercIni, &QPushButton::clicked, this, [this] { BtnMercIniClick(); });
    connect(BtnTabPrecos, &QPushButton::clicked, this, [this] {
        // The picker writes into Edt_Preco from code and the button takes no focus, so no exit
        // handler follows; the total has to be recalculated here.
        EscolhePrecoVenda(Edt_Merc->text().trimmed(), Edt_Preco);
        Totaliza();
    });
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Merc, Edt_Qtde, Edt_QtdeAtend, Edt_Preco, Edit1})
        w->installEventFilter(this);

    // The walk over the windows holds these against the item's columns.
    DeclaraColunasTela(this, QStringLiteral("MERCPEDVENDAS"),
                       {{Edt_Merc, "CDMRC"}, {Edt_Cor, "COR"}, {Edt_xped, "XPED"}, {Edt_nitemPed, "NITEMPED"}, {Edt_Oc, "OC"}});
    setFixedSize(611, 315);
}

TFrm_DetalhesPedVendas::~TFrm_DetalhesPedVendas()
{
    if (Frm_DetalhesPedVendas == this)
        Frm_DetalhesPedVendas = nullptr;
}

// The mode is read from the first five characters of the title on each call, so a title such as
// "Inclusão de produto" means include and one not starting with "Inclu" means alter. Changing the
// title's wording changes how the save behaves.
bool TFrm_DetalhesPedVendas::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

// Copies the row t stands on into the fields. The product and its lookup button are locked,
// because product and packaging identify the row. The save later edits the table's current row, so
// the cursor must stay on this row while the dialog is open.
void TFrm_DetalhesPedVendas::CarregaLinha(MemTable& t)
{
    Edt_Merc->setText(t.fieldByName(QStringLiteral("CDMRC")).asString());
    Edt_Merc->setEnabled(false);
    BtnMercIni->setEnabled(false);
    Edt_Cor->setText(t.fieldByName(QStringLiteral("Cor")).asString());
    // A row with an ordered quantity of 0 is treated as not filled in yet: it takes the price and
    // balances from the store's register, and the other fields keep what they had, such as the
    // quantity "1" set by the constructor.
    if (t.fieldByName(QStringLiteral("QtPedida")).asFloat() != 0) {
        const QDate entrega = t.fieldByName(QStringLiteral("DtEntrega")).asDate();
        Dt_Entrega->setText(entrega.isValid() ? entrega.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        Edt_Oc->setText(t.fieldByName(QStringLiteral("OC")).asString());
        Edt_xped->setText(t.fieldByName(QStringLiteral("xped")).asString());
        Edt_nitemPed->setText(t.fieldByName(QStringLiteral("NITEMPED")).asString());
        Edt_Unidade->setText(t.fieldByName(QStringLiteral("UNIDADE")).asString());
        // In the store's quantity format: a quantity with decimals is shown, and saved, as it is.
        Edt_Qtde->setText(TextoQuantidade(t.fieldByName(QStringLiteral("QtPedida")).asFloat()));
        Edt_QtdeAtend->setText(TextoQuantidade(t.fieldByName(QStringLiteral("QtAtend")).asFloat()));
        Edt_Preco->setText(FormataValor(t.fieldByName(QStringLiteral("PrUnit")).asFloat()));
        edt_Dif->setText(FormataValor(t.fieldByName(QStringLiteral("Dif")).asFloat()));
        Edt_Comissao->setText(FormataValor(t.fieldByName(QStringLiteral("COMISSAOPRODVENDA")).asFloat()));
        Edt_Desconto->setText(FormataValor(t.fieldByName(QStringLiteral("Desconto")).asFloat()));
    } else {
        protegido([&] { PegaPrecoUnitario(); });
    }
}

void TFrm_DetalhesPedVendas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event again when a hidden window is shown once more. Without this flag
    // FormShow would run again, move the focus and fetch the store's data over what is being
    // typed.
    if (mostrado_)
        return;
    mostrado_ = true;
    FormShow();
}

void TFrm_DetalhesPedVendas::FormShow()
{
    protegido([&] {
        DescricoesF2();
        if (!Inclusao()) {
            Edt_Qtde->setFocus();
            // PegaPrecoUnitario overwrites Edt_Preco with the store's base price, so the text is
            // kept first and put back after. For a row sold at 9,50 whose base price is now 10,00,
            // Edt_Preco shows 9,50 and LblPrecoVenda 10,00, and Totaliza computes the difference
            // from those two.
            const QString preco = Edt_Preco->text();
            PegaPrecoUnitario();
            // The row's own price stays; only the store's data is shown again.
            if (!preco.isEmpty())
                Edt_Preco->setText(preco);
        } else {
            Edt_Merc->setFocus();
        }
    });
    Totaliza();
}

// Checks the product in order: it exists and is active, it has an NCM, and it is registered in the
// current store. The first failure tells the user, sets produtoRecusado_ and returns false; the
// save relies on that flag. An empty code is no refusal: it clears the description and returns
// true, so callers must test for the empty code themselves.
bool TFrm_DetalhesPedVendas::DescricoesF2()
{
    const QString produto = Edt_Merc->text().trimmed();
    produtoRecusado_ = false;
    if (produto.isEmpty()) {
        LblDsProduto->clear();
        return true;
    }
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // The left join keeps a product that has no tax row. Its NCM then comes back blank and gets
    // the NCM message below, not the one for an unknown product.
    q.setSql(QStringLiteral("select M.DESCRMERC, T.NCM from MERCAD M left join IMPOSTOMERC T on T.CDMRC = M.CDMRC "
                            "where M.CDMRC = :CDMRC and M.STATUS = 'A'"));
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.open();
    if (q.eof()) {
        LblDsProduto->clear();
        AvisoUsuario(QStringLiteral("O código do produto não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
        produtoRecusado_ = true;
        return false;
    }
    LblDsProduto->setText(q.field(0).asString());
    // Kept in a member because the save stores it in the row; it belongs to the product last
    // looked up here.
    ncm_ = q.field(1).asString().trimmed();
    q.close();
    if (ncm_.isEmpty()) {
        AvisoUsuario(QStringLiteral("NCM em branco.\rColoque o NCM no cadastro do produto, em ") +
                         CaminhoEntradaMenu(QStringLiteral("Produtos")) + QLatin1Char('.'),
                     QStringLiteral("OK"), QStringLiteral("I"));
        produtoRecusado_ = true;
        return false;
    }
    LBLNCM->setText(QStringLiteral("NCM : ") + ncm_);
    if (Frm_principal && !Frm_principal->VerLocalDoProduto(LojaItemPedido(), produto)) {
        AvisoUsuario(QStringLiteral("Este produto não foi cadastrado na empresa atual."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        // Emptying the field is what lets the save notice this refusal later: the code it captured
        // beforehand no longer matches the field.
        Edt_Merc->clear();
        LblDsProduto->clear();
        Edt_Merc->setFocus();
        produtoRecusado_ = true;
        return false;
    }
    Query p(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    p.setSql(QStringLiteral("select DTPREV from MERLOJ where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"));
    p.setParam(QStringLiteral("CDMRC"), produto);
    p.setParam(QStringLiteral("COR"), Edt_Cor->text());
    p.setParam(QStringLiteral("LOJA"), LojaItemPedido());
    p.open();
    // A forecast date in the store's row replaces the one on screen; with no row or a null date,
    // Dt_Entrega keeps what it holds.
    if (!p.eof() && !p.field(0).isNull())
        Dt_Entrega->setText(p.field(0).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    return true;
}

// Fetches the store's price and balances for the product and packaging on screen, so Edt_Cor has
// to be settled first. The left join still brings the maker's code and brand when the store has no
// row for that packaging. An unknown product leaves the fields as they were.
void TFrm_DetalhesPedVendas::PegaPrecoUnitario()
{
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    q.setSql(QStringLiteral("select L.PRBASE, L.SDATEST, L.DTINC, L.DISPONIVEL, M.CDMRCFRN, M.MARCA from MERCAD M "
                            "left join MERLOJ L on L.CDMRC = M.CDMRC and L.COR = :COR and L.LOJA = :LOJA "
                            "where M.CDMRC = :CDMRC"));
    q.setParam(QStringLiteral("CDMRC"), Edt_Merc->text().trimmed());
    q.setParam(QStringLiteral("COR"), Edt_Cor->text());
    q.setParam(QStringLiteral("LOJA"), LojaItemPedido());
    q.open();
    if (q.eof())
        return;
    const double base = q.fieldByName(QStringLiteral("PRBASE")).asFloat();
    Edt_Preco->setText(FormataValor(base));
    // The base price is kept on its own label because Edt_Preco can be changed afterwards;
    // Totaliza measures the difference against this label, and the save stores it as PrecoVenda.
    LblPrecoVenda->setText(FormataValor(base));
    LblEstAtual->setText(TextoQuantidade(q.fieldByName(QStringLiteral("SDATEST")).asFloat()));
    LblAt->setText(br::date(q.fieldByName(QStringLiteral("DTINC")).asDate()));
    LblEstMinimo->setText(TextoQuantidade(q.fieldByName(QStringLiteral("DISPONIVEL")).asFloat()));
    edt_CodFabricante->setText(q.fieldByName(QStringLiteral("CDMRCFRN")).asString());
    Edt_Marca->setText(q.fieldByName(QStringLiteral("MARCA")).asString());
}

// Recalculates from the texts on screen, so it must run after any change to them made from code.
// The total is (price - discount) x quantity: 10,00 with a discount of 1,00 and 3 units gives
// 27,00. The difference compares the typed price, before that discount, with LblPrecoVenda.
void TFrm_DetalhesPedVendas::Totaliza()
{
    const double preco = ValorItemPedidoOuZero(Edt_Preco->text());
    if (QuantidadeVaziaItemPedido(Edt_Qtde->text()))
        LblTotal->setText(QStringLiteral("0,00"));
    else
        LblTotal->setText(FormataValor((preco - ValorItemPedidoOuZero(Edt_Desconto->text()))
                                       * ValorItemPedidoOuZero(Edt_Qtde->text())));
    edt_Dif->setText(FormataValor(TFrm_principal::PercentualDiferenca(ValorItemPedidoOuZero(LblPrecoVenda->text()), preco)));
}

// Opens the product search on the store's active products, or on the packagings of the typed code
// alone. It does nothing while Edt_Merc is locked, so neither F3 nor Enter can swap the product of
// a row being altered.
void TFrm_DetalhesPedVendas::BtnMercIniClick()
{
    if (!Edt_Merc->isEnabled() || !DmQuiroval)
        return;
    const QString produto = Edt_Merc->text().trimmed();
    QString sql = QStringLiteral(
        "select MERLOJ.CDMRC, MERLOJ.COR, MERCAD.DESCRMERC, MERCAD.CDMRCFRN, MERCAD.MARCA as MARCAMERCAD, MERLOJ.PRBASE, "
        "MERLOJ.SDATEST, MERLOJ.DISPONIVEL, FORNEC.FANTASIAFORNEC from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC "
        "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN where MERLOJ.LOJA = :LOJA and MERCAD.STATUS = 'A'");
    if (!produto.isEmpty())
        sql += QStringLiteral(" and MERLOJ.CDMRC = :CDMRC");
    Query& consulta = *DmQuiroval->Qr_Merloj;
    BuscaTelaCampo b{&consulta, sql, QStringLiteral("MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC"), {}, {},
                     QStringLiteral(" order by MERCAD.DESCRMERC"),
                     {{QStringLiteral("CDMRC"), QStringLiteral("Referência"), 60}, {QStringLiteral("COR"), QStringLiteral("Embalagem"), 80},
                      {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 460},
                      {QStringLiteral("CdMrcFrn"), QStringLiteral("Cód.Fornecedor"), 95},
                      {QStringLiteral("MarcaMercad"), QStringLiteral("Marca"), 130}, {QStringLiteral("PrBase"), QStringLiteral("Pr.Unit"), 80},
                      {QStringLiteral("SdatEst"), QStringLiteral("Estoque"), 60}, {QStringLiteral("Disponivel"), QStringLiteral("Disp"), 60},
                      {QStringLiteral("FantasiaFornec"), QStringLiteral("Fornecedor"), 100}},
                     QStringLiteral("CDMRC"), QStringLiteral("DESCRMERC"), QStringLiteral("Pesquisa em Produtos"),
                     QStringLiteral("Mercad"), false, {}};
    protegido([&] {
        consulta.close();
        consulta.setSql(sql);
        consulta.setParam(QStringLiteral("LOJA"), LojaItemPedido());
        // The parameter exists in the SQL only when the clause was added above, so both tests on
        // produto have to stay alike.
        if (!produto.isEmpty())
            consulta.setParam(QStringLiteral("CDMRC"), produto);
        AbreBusca(b, Edt_Merc, LblDsProduto);
        // The packaging of the row chosen (the first row when none was).
        if (consulta.active() && !consulta.isEmpty()) {
            if (consulta.recNo() < 0)
                consulta.first();
            // Has to be set before Edt_MercExit below, which picks the store's first packaging
            // whenever this field is blank and would override the user's choice of row.
            Edt_Cor->setText(consulta.fieldByName(QStringLiteral("COR")).asString());
        }
    });
    Edt_MercExit();
    Edt_Qtde->setFocus();
}

// Runs after a typed product, after the lookup and, when needed, from the save. The order matters:
// the product is validated, then the packaging is settled, and only then are the price and the
// unit sought, since both read Edt_Cor.
void TFrm_DetalhesPedVendas::Edt_MercExit()
{
    protegido([&] {
        if (DescricoesF2() && !Edt_Merc->text().trimmed().isEmpty()) {
            // A code typed brings what the lookup's row brings: the store's first active packaging
            // of it, whose price and balances follow.
            if (Edt_Cor->text().trimmed().isEmpty() && DmQuiroval) {
                Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
                // Ordering by COR makes the choice repeatable: of packagings "CX" and "UN", a
                // typed code gets "CX".
                q.setSql(QStringLiteral("select first 1 L.COR from MERLOJ L join MERCAD M on M.CDMRC = L.CDMRC "
                                        "where L.CDMRC = :CDMRC and L.LOJA = :LOJA and M.STATUS = 'A' order by L.COR"));
                q.setParam(QStringLiteral("CDMRC"), Edt_Merc->text().trimmed());
                q.setParam(QStringLiteral("LOJA"), LojaItemPedido());
                q.open();
                if (!q.eof())
                    Edt_Cor->setText(q.field(0).asString());
            }
            PegaPrecoUnitario();
            PropoeUnidade();
        }
        Totaliza();
    });
}

void TFrm_DetalhesPedVendas::PropoeUnidade()
{
    // "UND" stands for no unit: the product's unit of letters ("UN", "KG") where its register has
    // one, else the packaging it is counted in.
    const QString atual = Edt_Unidade->text().trimmed();
    // Only an include with a blank or "UND" unit gets a proposal, so a unit the user typed, or one
    // stored in a row, is not replaced.
    if (!Inclusao() || (!atual.isEmpty() && atual != QLatin1String("UND")) || !DmQuiroval)
        return;
    const QString codigo = BuscaCampo(QStringLiteral("CDUND"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"),
                                      DmQuiroval->DbQuiroval, Edt_Merc->text().trimmed())
                               .trimmed();
    // One digit is enough to reject the register's code. "KG" is used as it is; "12" falls back to
    // the packaging, and a packaging "CAIXA" is cut to "CAI" by the field's limit of 3. If both
    // are blank, the unit stays as it was.
    const bool letras = !codigo.isEmpty() && std::none_of(codigo.begin(), codigo.end(), [](QChar c) { return c.isDigit(); });
    const QString unidade = letras ? codigo : Edt_Cor->text().trimmed();
    if (!unidade.isEmpty())
        Edt_Unidade->setText(unidade.left(Edt_Unidade->maxLength()));
}

void TFrm_DetalhesPedVendas::Edt_QtdeExit()
{
    Totaliza();
    const double qtde = ValorItemPedidoOuZero(Edt_Qtde->text());
    // Warns only when the quantity exceeds both the stock and the available balance, and does not
    // block the item. With 10 in stock and 6 available, 8 passes silently and 11 brings the
    // message.
    if (qtde > ValorItemPedidoOuZero(LblEstAtual->text()) && qtde > ValorItemPedidoOuZero(LblEstMinimo->text()))
        AvisoUsuario(QStringLiteral("A quantidade pedida passou o estoque mínimo do produto."), QStringLiteral("OK"),
                     QStringLiteral("I"));
}

void TFrm_DetalhesPedVendas::Edt_PrecoExit()
{
    protegido([&] {
        const QString custo = BuscaCampo(QStringLiteral("CUSTO"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"),
                                         DmQuiroval->DbQuiroval, Edt_Merc->text());
        if (!custo.isEmpty() && ValorItemPedidoOuZero(Edt_Preco->text()) < custo.toDouble())
            AvisoUsuario(QStringLiteral("O preço digitado, está inferior ao preço de custo."), QStringLiteral("OK"),
                         QStringLiteral("I"));
    });
    Totaliza();
}

// Prepares the dialog for the next product of an include. Emptying Edt_Cor matters most:
// Edt_MercExit picks a packaging only when it is blank, so a leftover one would be carried over to
// the next product.
void TFrm_DetalhesPedVendas::LimpaCampos()
{
    for (QLineEdit* e : {Edt_Merc, Edt_Cor, Edt_Qtde, edt_CodFabricante, Edt_Marca, Edt_xped, Edt_nitemPed, Edt_Oc,
                         Dt_Entrega})
        e->clear();
    Edt_QtdeAtend->setText(QStringLiteral("0"));
    for (QLineEdit* e : {Edt_Preco, Edt_Comissao, Edt_Desconto})
        e->setText(QStringLiteral("0,00"));
    edt_Dif->setText(QStringLiteral("0"));
    Edt_Unidade->setText(QStringLiteral("UND"));
    for (QLabel* l : {LblDsProduto, LblEstMinimo, LblEstAtual, LblTotal, LblPrecoVenda, LBLNCM})
        l->clear();
}

// Each check that fails tells the user, puts the focus on a field and leaves the table's rows
// unchanged; the row is written only after all of them pass. An include then empties the fields
// for the next item, while an alteration closes the dialog.
void TFrm_DetalhesPedVendas::TFrame21Btn_SalvarClick()
{
    if (!Frm_CabPedVendas)
        return;
    MemTable& t = *Frm_CabPedVendas->ClientDataSet;
    if (Edt_Cor->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("O campo embalagem não pode ficar em branco.\rAs embalagens de um produto se cadastram no botão "
                                    "\"Embalagem\" do seu cadastro, em ") +
                         CaminhoEntradaMenu(QStringLiteral("Produtos")) + QLatin1Char('.'),
                     QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Merc->setFocus();
        return;
    }
    // Both are captured before the exit handlers run, since a refusal can empty Edt_Merc. The
    // packaging stays valid as well: it is not blank at this point, and Edt_MercExit fills it only
    // when it is.
    const QString produto = Edt_Merc->text().trimmed();
    const QString cor = Edt_Cor->text();
    // Product and packaging together identify a row, so the same product in another packaging is
    // accepted. Inclusao() is tested first for a reason: locate moves the cursor, and in alter
    // mode the row to edit must remain the current one.
    if (Inclusao() && t.locate(QStringLiteral("CDMRC;Cor"), {produto, cor})) {
        AvisoUsuario(QStringLiteral("Este produto e Embalagem já estão neste pedido."), QStringLiteral("OK"), QStringLiteral("I"));
        LimpaCampos();
        Edt_Merc->setFocus();
        return;
    }
    // Moving the focus makes the field being edited run its exit handler before the values are
    // read. When the price already has the focus nothing fires, which is why Totaliza is called
    // again below.
    Edt_Preco->setFocus();
    // A product typed and saved at once is checked as its leaving would: one refused (told
    // already) is not stored with the packaging and price of the product before it.
    if (Edt_Merc->isModified()) {
        // Cleared before the check, so that a later loss of focus does not repeat the look-up and
        // its messages.
        Edt_Merc->setModified(false);
        Edt_MercExit();
    }
    // The refusal empties the product (so the flag of a later look-up of nothing no longer tells).
    if (produtoRecusado_ || Edt_Merc->text().trimmed() != produto) {
        Edt_Merc->setFocus();
        return;
    }
    Totaliza();
    if (produto.isEmpty()) {
        AvisoUsuario(QStringLiteral("O código do produto não foi informado."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Merc->setFocus();
        return;
    }
    if (QuantidadeVaziaItemPedido(Edt_Qtde->text())) {
        AvisoUsuario(QStringLiteral("A quantidade não foi informada."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Qtde->setFocus();
        return;
    }
    const auto pedida = LeNumeroDoCampo(Edt_Qtde);
    // Each number is read only if the one before it was accepted, so one bad field stops the
    // chain. A value in preco therefore means pedida and atendida hold values too, and they can be
    // dereferenced below.
    const auto atendida = pedida ? LeNumeroDoCampo(Edt_QtdeAtend) : std::nullopt;
    const auto preco = atendida ? LeNumeroDoCampo(Edt_Preco) : std::nullopt;
    if (!preco)
        return;
    // An order has no negative quantities or prices: -5 ordered would reserve -5.
    for (const auto& [valor, edit, nome] : {std::tuple{*pedida, Edt_Qtde, "Qtde Pedida"},
                                            std::tuple{*atendida, Edt_QtdeAtend, "Qtde Atendida"},
                                            std::tuple{*preco, Edt_Preco, "Preço unitário"}}) {
        if (valor < 0) {
            AvisoUsuario(QStringLiteral("O campo \"%1\" não pode ser negativo.").arg(QString::fromUtf8(nome)),
                         QStringLiteral("OK"), QStringLiteral("I"));
            edit->setFocus();
            return;
        }
    }
    // With nothing typed, the input mask leaves just the separators, "//", which is no valid date;
    // the row then gets a null delivery date.
    const QDate entrega = QDate::fromString(Dt_Entrega->text(), QStringLiteral("dd/MM/yyyy"));
    protegido([&] {
        if (Inclusao())
            t.append();
        else
            t.edit();
        t.fieldByName(QStringLiteral("NCM")) = ncm_;
        t.fieldByName(QStringLiteral("CDMRC")) = produto;
        t.fieldByName(QStringLiteral("Cor")) = cor;
        t.fieldByName(QStringLiteral("DescrMerc")) = LblDsProduto->text().left(40);
        t.fieldByName(QStringLiteral("DtEntrega")) = entrega.isValid() ? QVariant(entrega) : QVariant();
        t.fieldByName(QStringLiteral("OC")) = Edt_Oc->text();
        t.fieldByName(QStringLiteral("PrUnit")) = *preco;
        t.fieldByName(QStringLiteral("PrecoVenda")) = ValorItemPedidoOuZero(LblPrecoVenda->text());
        t.fieldByName(QStringLiteral("Desconto")) = ValorItemPedidoOuZero(Edt_Desconto->text());
        t.fieldByName(QStringLiteral("QtPedida")) = *pedida;
        // The served quantity typed is kept, on an include too: the order's save stores it.
        t.fieldByName(QStringLiteral("QtAtend")) = *atendida;
        t.fieldByName(QStringLiteral("COMISSAOPRODVENDA")) = ValorItemPedidoOuZero(Edt_Comissao->text());
        t.fieldByName(QStringLiteral("Dif")) = ValorItemPedidoOuZero(edt_Dif->text());
        t.fieldByName(QStringLiteral("xped")) = Edt_xped->text();
        t.fieldByName(QStringLiteral("NITEMPED")) = Edt_nitemPed->text();
        t.fieldByName(QStringLiteral("UNIDADE")) = Edt_Unidade->text();
        // Derived from the two quantities being stored, so it has to be set again whenever either
        // of them changes.
        t.fieldByName(QStringLiteral("Situacao")) = SituacaoItemPedido(*pedida, *atendida);
        // Only a new row is marked; altering an item leaves its existing mark as it is.
        if (Inclusao())
            t.fieldByName(QStringLiteral("Selecionado")) = QStringLiteral("X");
        t.post();
    });
    // Remembered so that FormClose can put the order's cursor on the last item saved, even after
    // an include has emptied the fields.
    ultimoProduto_ = produto;
    ultimaCor_ = cor;
    if (Inclusao()) {
        LimpaCampos();
        Edt_Merc->setFocus();
    } else {
        close();
    }
}

// Recalculates the order's totals and returns the cursor to the last item saved. With nothing
// saved the cursor is not moved. fechado_ keeps a repeated close event from doing this twice.
void TFrm_DetalhesPedVendas::FormClose()
{
    if (fechado_)
        return;
    fechado_ = true;
    if (!Frm_CabPedVendas)
        return;
    Frm_CabPedVendas->Totaliza();
    if (!ultimoProduto_.isEmpty())
        Frm_CabPedVendas->ClientDataSet->locate(QStringLiteral("CDMRC;Cor"), {ultimoProduto_, ultimaCor_});
}

void TFrm_DetalhesPedVendas::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// Return and Enter are consumed here, so QDialog does not press a default button with them. They
// move to the next field, and save when the focus is on Edit1.
void TFrm_DetalhesPedVendas::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // A product typed without its packaging: the lookup lists its packagings to choose from.
        if (Edt_Merc->isEnabled() && !Edt_Merc->text().trimmed().isEmpty() && Edt_Cor->text().trimmed().isEmpty()) {
            // The lookup puts the focus on the quantity itself, so the key must not move it a
            // second time.
            BtnMercIniClick();
            return;
        }
        if (event->key() == Qt::Key_Tab)
            break;
        if (focusWidget() == Edit1)
            TFrame21Btn_SalvarClick();
        else
            focusNextChild();
        return;
    case Qt::Key_Up:
        focusPreviousChild();
        return;
    case Qt::Key_PageDown:
        TFrame21Btn_SalvarClick();
        return;
    case Qt::Key_F3:
        BtnMercIniClick();
        return;
    case Qt::Key_Escape:
        // Goes through close() instead of QDialog's own handling of Escape, so that closeEvent
        // runs FormClose as it does for the exit button.
        close();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

// Stands in for the fields' exit events. It only observes: the event still goes on to the field,
// which needs it to finish losing the focus.
bool TFrm_DetalhesPedVendas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window, a message box or a context menu does not count as leaving
        // the field. Otherwise a warning opened by a handler could set off the handler again.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // isModified is true only for text the user typed, since setText resets it, so passing
            // through an unchanged product costs no query and keeps the price already entered.
            if (watched == Edt_Merc && Edt_Merc->isEnabled() && Edt_Merc->isModified()) {
                Edt_Merc->setModified(false);
                Edt_MercExit();
            } else if (watched == Edt_Qtde) {
                Edt_QtdeExit();
            } else if (watched == Edt_Preco || watched == Edt_QtdeAtend) {
                Edt_PrecoExit();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
