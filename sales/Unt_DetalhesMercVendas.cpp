/*
 * Runs the dialog that edits one line of a sale, whose product is fixed before it opens. Showing
 * it checks the CFOP and the product and fills in a missing rate or CFOP; leaving the quantity,
 * price or freight reformats the text and brings the total up to date. The save compares the
 * figures with the stock label, then Insere writes them to the current row of the header's
 * ClientDataSetProdutos and the dialog is accepted. Cancelling goes through Fecha, which drops a
 * pending row. The header is reached through the global Frm_DetalhesCabVendas, which must exist
 * for a line to be stored.
 */
#include "sales/Unt_DetalhesMercVendas.h"

#include "sales/RegrasVendas.h"

#include "core/MontaTela.h"
#include "core/BuscaCampo.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/ValorDaLinha.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/Unt_OpFiscal.h"
#include "sales/Unt_DetalhesCabVendas.h"
#include "orders/Unt_EscolhePrecoVenda.h"
#include "core/TelaPar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

#include <optional>

// Cleared by the destructor but not set by the constructor: whoever creates the form assigns it.
TFrm_DetalhesMercVendas* Frm_DetalhesMercVendas = nullptr;

namespace {

void AvisoMercVendas(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// An amount of an edit or a label, the thousands point allowed; none when it is not a number.
std::optional<double> NumeroMercVendas(const QString& texto)
{
    return br::leNumero(texto.trimmed());
}

// Rounds to two places through Decimal before formatting, so 12.5 becomes "12,50"; a value Decimal
// cannot take shows as "0,00".
QString MoedaMercVendas(double valor)
{
    const std::optional<Decimal> d = Decimal::fromDouble(valor, 2);
    return br::number(d ? d->toDouble() : 0, 2, true);
}

// The store code used by the lookups and the saved line; empty without a main window.
QString LojaMercVendas()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

// Re-shows an amount with two decimals (empty: "0,00"); a text that is no number is told and kept.
bool ReformataMercVendas(QLineEdit* e, const QString& vazio)
{
    if (e->text().trimmed().isEmpty()) {
        e->setText(vazio);
        return true;
    }
    // The false result tells the exit handlers to stop, so no total is worked out from a text that
    // could not be read.
    const std::optional<double> v = NumeroMercVendas(e->text());
    if (!v) {
        TrataErro(br::mensagemNumeroInvalido(e->text()));
        return false;
    }
    e->setText(MoedaMercVendas(*v));
    return true;
}

} // namespace

TFrm_DetalhesMercVendas::TFrm_DetalhesMercVendas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMercVendas"));
    setWindowTitle(QStringLiteral("Produtos da venda"));
    setFixedSize(700, 330);
    auto info = [this](const char* nome, int x, int y, int w) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nome));
        l->setGeometry(x, y, w, 22);
        return l;
    };
    auto botao = [this](const char* nome, int x, int y) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(QStringLiteral("..."));
        b->setGeometry(x, y, 24, 22);
        // The button refuses the focus, so clicking it does not count as leaving the edit being
        // typed in.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    RotuloEm(this, QStringLiteral("Produto"), 10, 8);
    Edt_Mercadoria = CaixaEm(this, "Edt_Mercadoria", 10, 26, 120, 14);
    BtnProduto = botao("BtnProduto", 132, 26);
    LblMercadoria = info("LblMercadoria", 160, 26, 330);
    RotuloEm(this, QStringLiteral("Embalagem"), 500, 8);
    Edt_Cor = CaixaEm(this, "Edt_Cor", 500, 26, 80, 10);
    // Skipped by the keyboard, but its text is still part of the MERLOJ key and is stored with the
    // line.
    Edt_Cor->setReadOnly(true);
    Edt_Cor->setFocusPolicy(Qt::NoFocus);
    RotuloEm(this, QStringLiteral("Código Fabricante"), 10, 54);
    edt_CodFabricante = CaixaEm(this, "edt_CodFabricante", 10, 72, 150, 0);
    edt_CodFabricante->setReadOnly(true);
    RotuloEm(this, QStringLiteral("Marca"), 170, 54);
    Edt_Marca = CaixaEm(this, "Edt_Marca", 170, 72, 120, 0);
    Edt_Marca->setReadOnly(true);
    RotuloEm(this, QStringLiteral("Nº do pedido"), 10, 100);
    Edt_xped = CaixaEm(this, "Edt_xped", 10, 118, 100, 10);
    RotuloEm(this, QStringLiteral("Nº do ítem"), 120, 100);
    Edt_nitemPed = CaixaEm(this, "Edt_nitemPed", 120, 118, 70, 6);
    RotuloEm(this, QStringLiteral("(Este campo tem que ser preenchido com 6 digitos. )"), 200, 112);
    RotuloEm(this, QStringLiteral("( Colocar zeros a esquerda senão erro na NF-e)"), 200, 128);
    RotuloEm(this, QStringLiteral("Unidade"), 520, 100);
    Edt_Unidade = CaixaEm(this, "Edt_Unidade", 520, 118, 50, 3);
    RotuloEm(this, QStringLiteral("CFOP"), 10, 146);
    Edt_CfOp = CaixaEm(this, "Edt_CfOp", 10, 164, 80, 8);
    BitBtn2 = botao("BitBtn2", 92, 164);
    LblOperacao = info("LblOperacao", 120, 164, 370);
    RotuloEm(this, QStringLiteral("Quantidade"), 10, 192);
    Edt_Qtde = CaixaEm(this, "Edt_Qtde", 10, 210, 90, 0);
    RotuloEm(this, QStringLiteral("Preço unitário"), 110, 192);
    Edt_Prunit = CaixaEm(this, "Edt_Prunit", 110, 210, 100, 0);
    BtnTabPrecos = botao("BtnTabPrecos", 212, 210);
    BtnTabPrecos->setToolTip(QStringLiteral("Clique para selecionar o preço de venda deste produto"));
    // A narrow stop between the price and the unit that holds no data: Enter here saves the line,
    // while a typed character is dropped and moves the focus on to the unit.
    Edit1 = CaixaEm(this, "Edit1", 240, 210, 12, 0);
    RotuloEm(this, QStringLiteral("Frete total"), 260, 192);
    Edt_Frete = CaixaEm(this, "Edt_Frete", 260, 210, 90, 0);
    RotuloEm(this, QStringLiteral("Total"), 360, 192);
    LblPrecoVenda = info("LblPrecoVenda", 360, 210, 100);
    RotuloEm(this, QStringLiteral("Estoque"), 470, 192);
    LblEstAtual = info("LblEstAtual", 470, 210, 70);
    RotuloEm(this, QStringLiteral("Disponível"), 550, 192);
    LblSaldo = info("LblSaldo", 550, 210, 70);
    RotuloEm(this, QStringLiteral("Pedido"), 630, 192);
    LblPedido = info("LblPedido", 630, 210, 60);
    for (QLineEdit* e : {Edt_Qtde, Edt_Prunit, Edt_Frete})
        e->setAlignment(Qt::AlignRight);
    // Discount, commission, lot and LblOc are hidden below but still in use: Insere stores their
    // texts with the line, and Totaliza needs the discount to be a readable number.
    Edt_Desconto = CaixaEm(this, "Edt_Desconto", 10, 240, 80, 0);
    Edt_Comissao = CaixaEm(this, "Edt_Comissao", 100, 240, 80, 0);
    Edt_Icms = CaixaEm(this, "Edt_Icms", 190, 240, 50, 0);
    Edt_Lote = CaixaEm(this, "Edt_Lote", 250, 240, 100, 15);
    LblOc = info("LblOc", 360, 240, 100);
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Desconto, Edt_Comissao, Edt_Lote, LblOc})
        w->hide();
    // The rate the item is sold at, shown so the clerk sees a taxed item going at 0 %: the client's, or
    // the product's "ICMS Venda %" (its ICMS tab) where the client has none.
    RotuloEm(this, QStringLiteral("ICMS %"), 630, 146);
    Edt_Icms->setGeometry(630, 164, 60, Edt_Icms->height());
    // The user cannot type a rate here; descricoesf2 may replace a "0", and Insere reads the rate
    // back from this text.
    Edt_Icms->setReadOnly(true);
    Edt_Icms->setFocusPolicy(Qt::NoFocus);
    Edt_Icms->setAlignment(Qt::AlignRight);
    Edt_Icms->setToolTip(QStringLiteral("Alíquota de ICMS da venda: a do cliente ou, sem ela, o \"ICMS Venda %\" do produto"));
    RotuloEm(this, QStringLiteral("<F3> Pesquisar produtos    <Page Down> Salvar o produto    <Esc> Sair"), 10, 258);
    TFrame21 = new TFrame2(this);
    // The bar is 49 high and starts at 330 - 49 = 281, so it ends at the bottom of the fixed
    // window; change these figures together with setFixedSize.
    TFrame21->setGeometry(0, 330 - 49, 700, 49);

    // Puts the unit in capitals as it is typed. setText sends the cursor to the end, so its
    // position is noted and restored for typing in the middle. It does not emit textEdited, so the
    // handler does not call itself.
    connect(Edt_Unidade, &QLineEdit::textEdited, Edt_Unidade, [this](const QString& t) {
        const int pos = Edt_Unidade->cursorPosition();
        Edt_Unidade->setText(t.toUpper());
        Edt_Unidade->setCursorPosition(pos);
    });
    AceitaSoNumeros(Edt_CfOp);
    DeclaraColunasTela(this, QStringLiteral("MERCVENDAS"),
                       {{Edt_Mercadoria, "CDMRC"}, {Edt_Cor, "COR"}, {Edt_xped, "XPED"}, {Edt_nitemPed, "NITEMPED"},
                        {Edt_CfOp, "CFOP"}, {Edt_Lote, "LOTE"}});
    // The price and the freight take the thousands point as typed; their exits read the amount.
    for (QLineEdit* e : {Edt_Qtde, Edt_xped, Edt_nitemPed})
        AceitaSoNumeros(e, true);
    // Installed after the key filter, so it sees the minus sign first.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    // Enter moves with focusNextChild and so follows this chain: CFOP, quantity, price, Edit1,
    // unit, order number, item number, freight. Enter in Edit1 or in the freight saves instead, so
    // changing the order changes what a run of Enter keys does.
    setTabOrder(Edt_CfOp, Edt_Qtde);
    setTabOrder(Edt_Qtde, Edt_Prunit);
    setTabOrder(Edt_Prunit, Edit1);
    setTabOrder(Edit1, Edt_Unidade);
    setTabOrder(Edt_Unidade, Edt_xped);
    setTabOrder(Edt_xped, Edt_nitemPed);
    setTabOrder(Edt_nitemPed, Edt_Frete);

    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_DetalhesMercVendas::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_DetalhesMercVendas::TFrame21_SairGrpClick);
    connect(BtnTabPrecos, &QToolButton::clicked, this, &TFrm_DetalhesMercVendas::BtnTabPrecosClick);
    connect(BitBtn2, &QToolButton::clicked, this, &TFrm_DetalhesMercVendas::BitBtn2Click);
    new TGuardaJanela(this);
}

TFrm_DetalhesMercVendas::~TFrm_DetalhesMercVendas()
{
    // The test keeps a form being destroyed from clearing the pointer of another one that has
    // taken its place.
    if (Frm_DetalhesMercVendas == this)
        Frm_DetalhesMercVendas = nullptr;
}

// Shows the store's figures for this product and packaging, then the manufacturer code and brand
// from MERCAD. PRBASE goes to LblPrecoVenda and Edt_Prunit is not touched; Totaliza later puts the
// line's total in that same label.
void TFrm_DetalhesMercVendas::PegaPrecoUnitario()
{
    if (!DmQuiroval)
        return;
    const QVariantMap l = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select DESCRICAO, PRBASE, ESTMIN, SDATEST, DISPONIVEL, PEDCLIE, PEDFORN, DTINC "
                                                    "from MERLOJ where LOJA = :LOJA and CDMRC = :CDMRC and COR = :COR"),
                                     {{QStringLiteral("LOJA"), LojaMercVendas()},
                                      {QStringLiteral("CDMRC"), Edt_Mercadoria->text()},
                                      {QStringLiteral("COR"), Edt_Cor->text()}});
    auto num = [&l](const char* c) { return dbvalue::toDouble(l.value(QLatin1String(c))); };
    LblMercadoria->setText(dbvalue::toString(l.value(QStringLiteral("DESCRICAO"))).trimmed());
    LblPrecoVenda->setText(MoedaMercVendas(num("PRBASE")));
    const double estoque = num("SDATEST");
    // The quantity exit and the save read the stock back from this label, so its text has to stay
    // readable as a number.
    LblEstAtual->setText(Frm_principal ? Frm_principal->AplicaDecimal(estoque) : br::general(estoque));
    LblPedido->setText(Frm_principal ? Frm_principal->AplicaDecimal(num("PEDCLIE")) : br::general(num("PEDCLIE")));
    // SDATEST plus PEDFORN minus PEDCLIE, without decimals: 10 + 5 - 3 shows "12". No check in
    // this form reads this label.
    LblSaldo->setText(br::number(estoque + num("PEDFORN") - num("PEDCLIE"), 0, true));
    const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select CDMRCFRN, MARCA, DATACAD, DATAUA, CFOP from MERCAD where CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), Edt_Mercadoria->text()}});
    edt_CodFabricante->setText(dbvalue::toString(m.value(QStringLiteral("CDMRCFRN"))).trimmed());
    Edt_Marca->setText(dbvalue::toString(m.value(QStringLiteral("MARCA"))).trimmed());
}

// Checks the CFOP, then the product in the store, then the active product in MERCAD, and returns
// false at the first that fails. A rate of "0" and an empty CFOP are filled in once these checks
// have passed, so a refused product leaves both as they were.
bool TFrm_DetalhesMercVendas::descricoesf2()
{
    if (!DmQuiroval)
        return false;
    Database& db = DmQuiroval->DbQuiroval;
    if (!Edt_CfOp->text().trimmed().isEmpty()) {
        const QVariantMap op = BuscaLinha(db, QStringLiteral("select CFOP, DESCROP from OPFISCAL where CFOP = :CFOP"),
                                          {{QStringLiteral("CFOP"), Edt_CfOp->text().trimmed()}});
        if (op.isEmpty()) {
            QApplication::beep();
            AvisoMercVendas(QStringLiteral("Operação não cadastrada."));
            Edt_CfOp->clear();
            LblOperacao->clear();
            Edt_CfOp->setFocus();
            return false;
        }
        LblOperacao->setText(dbvalue::toString(op.value(QStringLiteral("DESCROP"))).trimmed());
    } else {
        LblOperacao->clear();
    }
    // The line's product is fixed here: one no longer active is told and the line kept as it is.
    const QString produto = Edt_Mercadoria->text();
    // The store check belongs to the main window and is skipped without it; the MERCAD query below
    // still asks for STATUS 'A'.
    if (Frm_principal && !Frm_principal->VerLocalDoProduto(LojaMercVendas(), produto)) {
        AvisoMercVendas(QStringLiteral("Este produto não foi cadastrado na empresa atual ou esta inativo."));
        return false;
    }
    const QVariantMap m = BuscaLinha(db, QStringLiteral("select CDMRC, DESCRMERC, CFOP from MERCAD where STATUS = 'A' and CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), produto}});
    if (m.isEmpty()) {
        QApplication::beep();
        AvisoMercVendas(QStringLiteral("O Produto não foi cadastrado ou esta inativo."));
        return false;
    }
    LblMercadoria->setText(dbvalue::toString(m.value(QStringLiteral("DESCRMERC"))).trimmed());
    // Just the text "0" asks for the product's rate. Another rate is kept, and an empty text stays
    // empty, which makes Insere leave the ICMS field alone.
    if (Edt_Icms->text().trimmed() == QLatin1String("0")) {
        // The product's rate in the form the clerk types it ("17,5"), as the save reads it back.
        const double icms = AliquotaIcmsDoItemVenda(db, 0, produto);
        Edt_Icms->setText(icms > 0 ? br::general(icms) : QStringLiteral("0"));
    }
    if (Edt_CfOp->text().trimmed().isEmpty()) {
        // The header's CFOP comes before the product's; a code already in the line is not
        // replaced.
        const QString doCabecalho = Frm_DetalhesCabVendas ? Frm_DetalhesCabVendas->Edt_CfOp1->text().trimmed() : QString();
        Edt_CfOp->setText(doCabecalho.isEmpty() ? dbvalue::toString(m.value(QStringLiteral("CFOP"))).trimmed() : doCabecalho);
    }
    return true;
}

// Works from the texts of the edits. When one of the four cannot be read, the label keeps its last
// total instead of showing one built on a wrong figure.
void TFrm_DetalhesMercVendas::Totaliza()
{
    const auto preco = NumeroMercVendas(Edt_Prunit->text());
    const auto desconto = NumeroMercVendas(Edt_Desconto->text());
    const auto qtde = NumeroMercVendas(Edt_Qtde->text());
    const auto frete = NumeroMercVendas(Edt_Frete->text());
    if (!preco || !desconto || !qtde || !frete)
        return;
    // The line as the grid shows it, plus the item's freight.
    const auto exato = [](double v, int casas) { return Decimal::fromDouble(v, casas).value_or(Decimal(0, casas)); };
    // The quantity goes in with 6 decimals and the amounts with 2; a value Decimal cannot hold
    // counts as 0.
    Decimal total = ValorDaLinha(exato(*preco, 2), exato(*desconto, 2), exato(*qtde, 6));
    SomaDaLinha(total, exato(*frete, 2));
    LblPrecoVenda->setText(FormataValorDaLinha(total));
}

// Runs when the user leaves the quantity: an empty text becomes "0", a number is reformatted, and
// one above the stock is warned about. After an unreadable text or a warning the total is not
// refreshed.
void TFrm_DetalhesMercVendas::Edt_QtdeExit()
{
    if (Edt_Qtde->text().trimmed().isEmpty()) {
        Edt_Qtde->setText(QStringLiteral("0"));
    } else if (!ReformataMercVendas(Edt_Qtde, QStringLiteral("0"))) {
        return;
    }
    // Read back after the reformatting: "3" is now "3,00", and with 2 in stock it gives the
    // warning. The typed quantity stays, the focus returns to it, and the save decides whether it
    // is accepted.
    const auto qtde = NumeroMercVendas(Edt_Qtde->text());
    const auto estoque = NumeroMercVendas(LblEstAtual->text());
    if (qtde && estoque && *qtde > *estoque) {
        QApplication::beep();
        AvisoMercVendas(QStringLiteral("Quantidade maior que o estoque."));
        Edt_Qtde->setFocus();
        return;
    }
    Totaliza();
}

// Leaving the price also sets the discount: a header percentage of 10 on 50,00 puts "5,00" in the
// hidden Edt_Desconto. With a percentage of 0, or no header, the discount stays as it was. The
// total comes last because it reads the discount.
void TFrm_DetalhesMercVendas::Edt_PrunitExit()
{
    if (!ReformataMercVendas(Edt_Prunit, QStringLiteral("0,00")))
        return;
    const TCurencyEdit* percentual = Frm_DetalhesCabVendas ? Frm_DetalhesCabVendas->Edt_DescProd : nullptr;
    if (percentual && percentual->Value() != 0) {
        const double preco = NumeroMercVendas(Edt_Prunit->text()).value_or(0);
        Edt_Desconto->setText(MoedaMercVendas(preco * percentual->Value() / 100));
    }
    Totaliza();
}

void TFrm_DetalhesMercVendas::Edt_FreteExit()
{
    // A freight that cannot be read stays in the edit, and the label keeps the former total until
    // it is corrected.
    if (ReformataMercVendas(Edt_Frete, QStringLiteral("0,00")))
        Totaliza();
}

// Copies the edits to the current row of the header's product table and posts it. It makes no
// checks of its own and turns an unreadable amount into 0, so it must run after those of
// TFrame21Btn_SalvarClick. Without a header it does nothing.
void TFrm_DetalhesMercVendas::Insere()
{
    TFrm_DetalhesCabVendas* cab = Frm_DetalhesCabVendas;
    if (!cab)
        return;
    MemTable& t = *cab->ClientDataSetProdutos;
    // A row already in edit or insert is used as it stands; from Browse the table has to be put in
    // edit before its fields can be set.
    if (t.state() == MemTable::State::Browse)
        t.edit();
    const double qtde = NumeroMercVendas(Edt_Qtde->text()).value_or(0);
    auto campo = [&t](const char* nome) -> Field& { return t.fieldByName(QLatin1String(nome)); };
    // Takes the header's next item number without advancing it here.
    campo("ITEM") = cab->ProximoItem;
    // The description is looked up again by product code and cut to 40 characters, not taken from
    // the label.
    campo("DESCRMERC") = DmQuiroval ? DmQuiroval->BuscaMercVendas(Edt_Mercadoria->text()).left(40) : QString();
    campo("Cor") = Edt_Cor->text();
    campo("cdund") = Edt_Unidade->text().left(3);
    campo("LOTE") = Edt_Lote->text();
    campo("NBOLETO") = cab->LblBoleto->text().trimmed().toInt();
    campo("cdmrc") = Edt_Mercadoria->text();
    campo("CDLOJA") = LojaMercVendas();
    campo("CFOP") = Edt_CfOp->text();
    campo("XPED") = Edt_xped->text();
    campo("NITEMPED") = Edt_nitemPed->text();
    // An empty rate text leaves the value the row already has.
    if (!Edt_Icms->text().trimmed().isEmpty())
        campo("ICMS") = br::leTaxa(Edt_Icms->text().trimmed()).value_or(0);
    campo("QUANTIDADE") = qtde;
    campo("PRUNIT") = NumeroMercVendas(Edt_Prunit->text()).value_or(0);
    // Total is the table's calculated field; the freight is kept apart in `frete`.
    campo("frete") = NumeroMercVendas(Edt_Frete->text()).value_or(0);
    campo("COMISSAOPRODVENDA") = NumeroMercVendas(Edt_Comissao->text()).value_or(0);
    campo("DESCONTO") = NumeroMercVendas(Edt_Desconto->text()).value_or(0);
    campo("TBOLETO") = QStringLiteral("V");
    campo("OC") = LblOc->text();
    // The sign of the quantity decides the type: -2 is stored as "T" and 2 as "V".
    campo("TIPOOPER") = qtde < 0 ? QStringLiteral("T") : QStringLiteral("V");
    // Once posted the row is no longer pending, so Fecha would find nothing to cancel.
    t.post();
}

// Goes from blank fields to unreadable ones to the stock rules and returns at the first refusal;
// nothing is written before the last check has passed. It is reached from the button, from Enter
// in the freight or Edit1, and from Page Down in the price and some other edits.
void TFrm_DetalhesMercVendas::TFrame21Btn_SalvarClick()
{
    auto recusa = [](QLineEdit* e, const QString& texto) {
        QApplication::beep();
        AvisoMercVendas(texto);
        e->setFocus();
    };
    // A key can start the save before an exit has reformatted the text, so both "0" and "0,00" are
    // taken as a quantity not filled.
    const QString qt = Edt_Qtde->text().trimmed();
    if (qt.isEmpty() || qt == QLatin1String("0,00") || qt == QLatin1String("0"))
        return recusa(Edt_Qtde, QStringLiteral("O campo quantidade não foi preenchido."));
    const QString pr = Edt_Prunit->text().trimmed();
    if (pr.isEmpty() || pr == QLatin1String("0,00"))
        return recusa(Edt_Prunit, QStringLiteral("O campo preço unitário não foi preenchido."));
    // A figure that cannot be read stops the save: a line of quantity 0 would be stored otherwise.
    const std::optional<double> qtde = NumeroMercVendas(qt);
    if (!qtde)
        return recusa(Edt_Qtde, br::mensagemNumeroInvalido(qt));
    // The stock is a label and cannot be corrected by the user, so an unreadable figure is
    // reported with the focus on the quantity.
    const std::optional<double> estoque = NumeroMercVendas(LblEstAtual->text());
    if (!estoque)
        return recusa(Edt_Qtde, br::mensagemNumeroInvalido(LblEstAtual->text()));
    // A hidden edit cannot take the focus, so a discount or commission that cannot be read sends
    // the user to the price.
    for (QLineEdit* e : {Edt_Prunit, Edt_Frete, Edt_Desconto, Edt_Comissao})
        if (!NumeroMercVendas(e->text()))
            return recusa(e == Edt_Desconto || e == Edt_Comissao ? Edt_Prunit : e, br::mensagemNumeroInvalido(e->text()));
    // Item 0 of the header's rg1 makes the stock a limit: 5 against a stock of 3 is refused. With
    // another item, or no header, the quantity may go above it.
    const bool movimenta = Frm_DetalhesCabVendas && Frm_DetalhesCabVendas->rg1->ItemIndex() == 0;
    if (movimenta && *qtde > *estoque)
        return recusa(Edt_Qtde, QStringLiteral("Quantidade maior que o estoque."));
    // The stock figure is compared as a number: with the store's decimals zero reads "0,00".
    const QString cfop = Edt_CfOp->text().trimmed();
    // Applies whatever rg1 says. With a stock of 0 and rg1 on another item, CFOP 5102 stops here
    // and 5117 goes on; with rg1 on item 0, a quantity of 1 was already refused above, even under
    // 5117.
    if (*estoque <= 0 && cfop != QLatin1String("5117") && cfop != QLatin1String("6117")) {
        QApplication::beep();
        AvisoMercVendas(QStringLiteral("Saldo indisponível para venda"));
        return;
    }
    // An exception from Insere skips accept(), so the dialog stays open with the values as typed.
    protegido([&] {
        Insere();
        if (Frm_principal)
            Frm_principal->FechaTabelasAuxiliares();
        accept();
    });
}

void TFrm_DetalhesMercVendas::TFrame21_SairGrpClick()
{
    // Through reject(), as for Esc, so that Fecha runs before the dialog closes.
    reject();
}

void TFrm_DetalhesMercVendas::BtnTabPrecosClick()
{
    EscolhePrecoVenda(Edt_Mercadoria->text(), Edt_Prunit);
    // With the focus back on the price, leaving it runs Edt_PrunitExit, which brings the discount
    // and the total in line with the price chosen.
    Edt_Prunit->setFocus();
}

void TFrm_DetalhesMercVendas::BitBtn2Click()
{
    if (!DmQuiroval)
        return;
    // The exits listed as they are stored; the column search looks at every operation.
    BuscaTelaCampo busca = BuscaCfop(CfopsBusca::Saidas);
    busca.condicao.clear();
    busca.ordem.clear();
    busca.tituloPesquisa.clear();
    protegido([&] { AbreBusca(busca, Edt_CfOp, LblOperacao); });
    // The focus returns to the CFOP whether or not the search brought a code.
    Edt_CfOp->setFocus();
}

// The focus is placed before the checks, so a refused CFOP can still take it from the quantity.
// The lookups are repeated if the dialog is shown again.
void TFrm_DetalhesMercVendas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Edt_Qtde->setFocus();
    // A message opened by descricoesf2 takes the focus from the quantity; the flag keeps
    // Edt_QtdeExit from answering with a stock warning on top of it.
    const QScopedValueRollback<bool> mostrando(avisando_, true);
    // The result is not used: a refused code is told and the dialog stays open, with the save's
    // own checks still to come.
    protegido([this] { descricoesf2(); });
    Totaliza();
}

// The common end for leaving without saving: drops a row still in edit or insert and puts the
// header's table on this product.
void TFrm_DetalhesMercVendas::Fecha()
{
    // Closing the window comes here twice, from closeEvent and then from reject(), which
    // QDialog::closeEvent calls on a visible dialog. The flag lets the first pass do the work and
    // also silences the exit checks while the dialog closes.
    if (fechando_)
        return;
    fechando_ = true;
    // The header's table is left on the line's product; a line not saved keeps its values.
    if (TFrm_DetalhesCabVendas* cab = Frm_DetalhesCabVendas) {
        MemTable& t = *cab->ClientDataSetProdutos;
        // The cancel has to come before the locate, which would otherwise move away from a row
        // still being edited.
        if (t.state() == MemTable::State::Edit || t.state() == MemTable::State::Insert)
            t.cancel();
        protegido([&] { t.locate(QStringLiteral("cdmrc"), Edt_Mercadoria->text()); });
    }
}

void TFrm_DetalhesMercVendas::closeEvent(QCloseEvent* event)
{
    Fecha();
    QDialog::closeEvent(event);
}

// Esc, the exit button and QDialog's own handling of a window close all come through here.
void TFrm_DetalhesMercVendas::reject()
{
    Fecha();
    QDialog::reject();
}

// Handles the keys and the exits of the edits. Returning true keeps a key from the edit and from
// the dialog, so Enter does not press a default button as well.
bool TFrm_DetalhesMercVendas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const int tecla = k->key();
        const bool comSinal = watched == Edt_Qtde || watched == Edt_xped || watched == Edt_nitemPed;
        // The sign is put in by hand because the event ends here. insert() places it at the
        // cursor, replaces a selection and respects the maximum length; for the quantity, a
        // negative number makes Insere store type "T".
        if (comSinal && k->text() == QLatin1String("-")) {
            static_cast<QLineEdit*>(watched)->insert(QStringLiteral("-"));
            return true;
        }
        if (tecla == Qt::Key_F3)
            return true;   // the line's product is fixed: no product lookup here
        // Enter saves from these two edits and moves to the next field from the others.
        const bool enterSalva = watched == Edt_Frete || watched == Edit1;
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (enterSalva)
                TFrame21Btn_SalvarClick();
            else
                focusNextChild();
            return true;
        }
        // Keys that carry no text, such as the arrows, do not move the focus on from here.
        if (watched == Edit1 && !k->text().isEmpty()) {
            focusNextChild();
            return true;
        }
        // Just the edits in this list give Up and Page Down a meaning of their own: back one
        // field, and save.
        const bool teclasDePreco = watched == Edt_Prunit || watched == Edt_Icms || watched == Edt_Lote
                                   || watched == Edt_Comissao || watched == Edt_CfOp || watched == Edt_Unidade;
        if (teclasDePreco && tecla == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
        if (teclasDePreco && tecla == Qt::Key_PageDown) {
            TFrame21Btn_SalvarClick();
            return true;
        }
    }
    CorDeEdicaoVenda(watched, event);
    // avisando_ is set while a check or the opening lookups run and fechando_ once Fecha has
    // begun; in both cases the focus is moved by the form and not by the user.
    if (event->type() == QEvent::FocusOut && !avisando_ && !fechando_) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a context menu takes the focus for a while
        // without leaving the field, so no reformatting or stock warning should follow.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // A check can open a message and call setFocus, which would send another FocusOut
            // here; the flag stops that second round and is reset even if the check throws.
            const QScopedValueRollback<bool> saindoDoCampo(avisando_, true);
            protegido([&] {
                if (watched == Edt_Qtde)
                    Edt_QtdeExit();
                else if (watched == Edt_Prunit)
                    Edt_PrunitExit();
                else if (watched == Edt_Frete)
                    Edt_FreteExit();
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}
