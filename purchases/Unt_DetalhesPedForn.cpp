/*
 * Edits one product line of a supplier order and posts it to the order header's in-memory table.
 * Leaving the product code checks it against the order's store and brings the reference, IPI rate,
 * packaging, cost and stock figures; the lookup fills the same fields from the chosen row and then
 * runs that same check. Leaving the price compares it with the registered cost, and leaving a
 * quantity, the rate or the price recalculates the IPI. Saving validates everything, refuses a
 * repeated product and packaging, and either clears for the next product or closes. Two flags
 * steer the flow: one silences the exit checks during messages, the other lets the dialog close
 * without asking.
 */
#include "purchases/Unt_DetalhesPedForn.h"

#include "core/ConcluiEdicao.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "purchases/BuscasCompras.h"
#include "purchases/PedidosFornecedor.h"
#include "purchases/RegrasPedidosFornecedor.h"
#include "purchases/Unt_CabPedForn.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

// The destructor resets this pointer; the constructor leaves it alone.
TFrm_DetalhesPedForn* Frm_DetalhesPedForn = nullptr;

namespace {

// Builds a numeric edit that starts at zero, the value the save treats as not informed for
// quantity and price.
TCurencyEdit* NumeroDetPedForn(QWidget* pai, const char* nome, int decimais)
{
    auto* e = new TCurencyEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDecimalPlaces(static_cast<quint16>(decimais));
    e->setValue(0);
    return e;
}

void AvisoDetPedForn(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

QString QuantidadeDetPedForn(double v)
{
    return br::general(v);
}

} // namespace

// Derives the quantity decimals from the main window's number format by counting what follows the
// first point: "0.00" gives 2 and "0.000" gives 3. Without a point, or without a main window, the
// answer is 4. Each character after the point counts, so the format must end with its decimals.
int CasasQuantidadePedidoFornecedor()
{
    const QString formato = Frm_principal ? Frm_principal->FormatoDecimais : QString();
    const int ponto = formato.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return 4;
    return int(formato.size() - ponto - 1);
}

TFrm_DetalhesPedForn::TFrm_DetalhesPedForn(TFrm_CabPedForn& cabecalho, QWidget* parent) : QDialog(parent), cab_(cabecalho)
{
    setObjectName(QStringLiteral("Frm_DetalhesPedForn"));
    new TGuardaJanela(this);
    TGradeTela g(this, 4, 3, 110);
    Dtp_Data = new QDateEdit(QDate::currentDate(), this);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g.campo(QStringLiteral("Previsão de entrega"), Dtp_Data);
    g.quebra();
    Edt_Merc = new QLineEdit(this);
    Edt_Merc->setObjectName(QStringLiteral("Edt_Merc"));
    Edt_Merc->setMaxLength(kDigitosCodigoProduto);
    ForcaMaiusculas(Edt_Merc);
    BtnMerc = CriaBotaoTela(this, "BtnMerc", QStringLiteral("..."));
    LblDsProduto = CriaRotuloTela(this, "LblDsProduto");
    g.codigo(QStringLiteral("Código"), Edt_Merc, BtnMerc, LblDsProduto, 4);
    Edt_Cor = new QLineEdit(this);
    Edt_Cor->setObjectName(QStringLiteral("Edt_Cor"));
    Edt_Cor->setMaxLength(10);
    ForcaMaiusculas(Edt_Cor);
    g.campo(QStringLiteral("Embalagem"), Edt_Cor);
    Edt_Marca = new QLineEdit(this);
    Edt_Marca->setObjectName(QStringLiteral("Edt_Marca"));
    Edt_Marca->setMaxLength(25);
    ForcaMaiusculas(Edt_Marca);
    g.campo(QStringLiteral("Referência"), Edt_Marca);
    // Read once while the dialog is built; a format changed later applies only to dialogs opened
    // after it.
    const int casas = CasasQuantidadePedidoFornecedor();
    Edt_Qtde = NumeroDetPedForn(this, "Edt_Qtde", casas);
    g.campo(QStringLiteral("Qtde Pedida"), Edt_Qtde);
    Edt_QtdeAtend = NumeroDetPedForn(this, "Edt_QtdeAtend", casas);
    g.campo(QStringLiteral("Qtde Atendida"), Edt_QtdeAtend);
    Edt_Preco = NumeroDetPedForn(this, "Edt_Preco", 4);
    g.campo(QStringLiteral("Preço unitário"), Edt_Preco);
    Edt_Desconto = NumeroDetPedForn(this, "Edt_Desconto", 2);
    // The discount has no place on the screen but still counts: an altered row loads it, the IPI
    // calculation uses it and the save writes it back.
    Edt_Desconto->hide();
    Edt_PercIpi = NumeroDetPedForn(this, "Edt_PercIpi", 2);
    Edt_PercIpi->setMaxLength(5);
    g.campo(QStringLiteral("IPI %"), Edt_PercIpi);
    Edt_Ipi = NumeroDetPedForn(this, "Edt_Ipi", 2);
    // The IPI amount is only calculated. Being read-only and outside the focus chain, it needs no
    // event filter and is absent from the list below.
    Edt_Ipi->setReadOnly(true);
    Edt_Ipi->setFocusPolicy(Qt::NoFocus);
    g.campo(QStringLiteral("IPI Total R$"), Edt_Ipi);
    g.quebra();
    LblEstAtual = CriaRotuloTela(this, "LblEstAtual", 60);
    g.campo(QStringLiteral("Estoque atual"), LblEstAtual);
    LblPedCompra = CriaRotuloTela(this, "LblPedCompra", 60);
    g.campo(QStringLiteral("Pedido compra"), LblPedCompra);
    LblPedVenda = CriaRotuloTela(this, "LblPedVenda", 60);
    g.campo(QStringLiteral("Pedido venda"), LblPedVenda);
    LblEstMinimo = CriaRotuloTela(this, "LblEstMinimo", 60);
    g.campo(QStringLiteral("Estoque mínimo"), LblEstMinimo);
    for (QLabel* l : {LblEstAtual, LblPedCompra, LblPedVenda, LblEstMinimo})
        l->setText(QStringLiteral("0"));
    LdsFor = CriaRotuloTela(this, "LdsFor", 60);
    g.campo(QStringLiteral("Fornecedor"), LdsFor);
    NomeFor = CriaRotuloTela(this, "NomeFor");
    g.sozinho(NomeFor);
    Nomeref = CriaRotuloTela(this, "Nomeref");
    g.sozinho(Nomeref, 2);
    auto* ajuda = new QLabel(QStringLiteral("<F3> Pesquisar produtos    <Page Down> Salvar o produto    <Esc> Sair"), this);
    ajuda->setObjectName(QStringLiteral("Label15"));
    ajuda->setStyleSheet(QStringLiteral("color: red"));
    g.sozinho(ajuda, 4);
    TFrame21 = new TFrame2(this);
    g.sozinho(TFrame21, 4);
    g.fim();
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrame21Btn_SalvarClick(); }); });
    // The leave button asks for confirmation before closing, unlike a direct connection to reject.
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_DetalhesPedForn::TFrame21_SairGrpClick);
    connect(BtnMerc, &QPushButton::clicked, this, [this] { protegido([&] { MenuItem2Click(); }); });
    for (QWidget* w : std::initializer_list<QWidget*>{Dtp_Data, Edt_Merc, Edt_Cor, Edt_Marca, Edt_Qtde, Edt_QtdeAtend,
                                                      Edt_Preco, Edt_Desconto, Edt_PercIpi})
        w->installEventFilter(this);
    resize(760, 360);
}

// Only the dialog the global pointer refers to may clear it, so a newer one keeps its pointer.
TFrm_DetalhesPedForn::~TFrm_DetalhesPedForn()
{
    if (Frm_DetalhesPedForn == this)
        Frm_DetalhesPedForn = nullptr;
}

// Reads the mode from the caption's first five letters: "Inclusão" includes, any other beginning
// alters. The save consults it several times, so the caption must not change while the dialog is
// open.
bool TFrm_DetalhesPedForn::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

// Loads the header table's current row for alter mode and locks the product code. It must run
// before the dialog is shown, because showEvent does not read the row; it only completes the
// supplier labels from the code placed here.
void TFrm_DetalhesPedForn::PreencheDaLinha()
{
    MemTable& t = *cab_.ClientDataSet;
    auto f = [&t](const char* c) -> const Field& { return t.fieldByName(QLatin1String(c)); };
    Edt_Merc->setEnabled(false);
    BtnMerc->setEnabled(false);
    // A row without a delivery date keeps today's date, which the constructor put in the edit.
    const QDate previsao = f("DtPrevEntr").asDate();
    if (previsao.isValid())
        Dtp_Data->setDate(previsao);
    Edt_Merc->setText(f("CDMRC").asString());
    Edt_Cor->setText(f("cor").asString());
    Edt_Marca->setText(f("cdmrcfrn").asString());
    Edt_Qtde->setValue(f("QuantPed").asFloat());
    Edt_QtdeAtend->setValue(f("QuantAtend").asFloat());
    Edt_Preco->setValue(f("PrUnit").asFloat());
    Edt_Desconto->setValue(f("Desconto").asFloat());
    // The stored amount is shown as it is until a field that enters the calculation is left. The
    // rate below comes from the product register, so a recalculation uses the register's current
    // rate.
    Edt_Ipi->setValue(f("IPI").asFloat());
    if (!DmQuiroval)
        return;
    // The product's description and purchase IPI rate as the register holds them now.
    const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select DESCRMERC, IPICOMPRA from MERCAD where CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), Edt_Merc->text().trimmed()}});
    LblDsProduto->setText(m.value(QStringLiteral("DESCRMERC")).toString());
    Edt_PercIpi->setValue(dbvalue::toDouble(m.value(QStringLiteral("IPICOMPRA"))));
}

void TFrm_DetalhesPedForn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show sets up the labels and the focus; a later show event leaves the user
    // where they were.
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { DescricoesF2(); });
    if (Inclusao())
        Edt_Merc->setFocus();
    else
        Edt_Cor->setFocus();
}

// Fills the reference and supplier labels for the product in the edit. An empty code clears them,
// together with the description. The reference appears whatever the product's status, while the
// supplier's code and name appear only for an active product.
void TFrm_DetalhesPedForn::DescricoesF2()
{
    const QString produto = Edt_Merc->text().trimmed();
    if (produto.isEmpty() || !DmQuiroval) {
        for (QLabel* l : {LblDsProduto, LdsFor, NomeFor, Nomeref})
            l->clear();
        return;
    }
    const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select m.CDMRCFRN, m.CDFRN, m.STATUS, f.FANTASIAFORNEC from MERCAD m "
                                                    "left join FORNEC f on f.CDFRN = m.CDFRN where m.CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), produto}});
    Nomeref->setText(m.value(QStringLiteral("CDMRCFRN")).toString());
    const bool ativo = m.value(QStringLiteral("STATUS")).toString() == QLatin1String("A");
    LdsFor->setText(ativo ? m.value(QStringLiteral("CDFRN")).toString() : QString());
    // The product's own supplier beside its code, rather than the last one chosen elsewhere.
    NomeFor->setText(ativo ? m.value(QStringLiteral("FANTASIAFORNEC")).toString() : QString());
}

// Checks the typed product and brings its data. The steps are: supplier reference, store
// registration, description and IPI rate, then stock and cost, then the supplier labels. The
// lookup calls it too, so a chosen product passes the same test as a typed one. False means a
// message was shown and the focus is back on the code.
bool TFrm_DetalhesPedForn::Edt_MercExit()
{
    const QString produto = Edt_Merc->text().trimmed();
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    const QVariantMap m = BuscaLinha(db, QStringLiteral("select DESCRMERC, CDMRCFRN, IPICOMPRA from MERCAD where CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), produto}});
    // Replaced before any check, so an empty or unknown code also empties the reference left by
    // the previous product.
    Edt_Marca->setText(m.value(QStringLiteral("CDMRCFRN")).toString());
    // With no code or no store there is nothing to check against, and leaving the field is
    // allowed.
    if (produto.isEmpty() || cab_.Loja().isEmpty())
        return true;
    // The messages take the focus; without this the event filter would run an exit check while one
    // is already open.
    const QScopedValueRollback<bool> aviso(avisando_, true);
    if (!Frm_principal || !Frm_principal->VerLocalDoProduto(cab_.Loja(), produto)) {
        AvisoDetPedForn(QStringLiteral("Este produto não foi cadastrado na empresa acima."));
        LblDsProduto->clear();
        Edt_Merc->clear();
        Edt_Marca->clear();
        Edt_PercIpi->setValue(0);
        // The price must go back to zero with the product, because the registered cost is only
        // brought in over a zero price.
        Edt_Preco->setValue(0);
        Edt_Merc->setFocus();
        return false;
    }
    // The old amount belonged to the previous product; it is calculated again when the quantity,
    // price or rate is left.
    Edt_Ipi->setValue(0);
    LblDsProduto->setText(m.value(QStringLiteral("DESCRMERC")).toString());
    // The purchase IPI rate, as the purchase item reads it (VALORIPI is an amount per unit).
    Edt_PercIpi->setValue(dbvalue::toDouble(m.value(QStringLiteral("IPICOMPRA"))));
    // An empty description is taken as a product missing from the register. The code is kept for
    // correction here, while the store refusal above clears it.
    if (LblDsProduto->text().trimmed().isEmpty()) {
        AvisoDetPedForn(QStringLiteral("O código do produto não foi encontrado."));
        Edt_Merc->setFocus();
        return false;
    }
    MostraEstoqueDaLoja(produto);
    DescricoesF2();
    return true;
}

// A typed code shows what the lookup shows for its row: the stock row of the store in the colour
// typed (the first one while none is), its price when none was typed, and its quantities.
void TFrm_DetalhesPedForn::MostraEstoqueDaLoja(const QString& produto)
{
    // The colour typed decides which stock row is read. With "AZ" only that row will do; with
    // nothing typed, the first active row in colour order is taken and its colour fills the edit.
    const QString cor = Edt_Cor->text().trimmed();
    QVariantMap parametros{{QStringLiteral("LOJA"), cab_.Loja()}, {QStringLiteral("CDMRC"), produto}};
    // The parameter is added under the same condition as its clause in the select, so the two stay
    // matched.
    if (!cor.isEmpty())
        parametros.insert(QStringLiteral("COR"), cor);
    const QVariantMap l = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select first 1 COR, PRUNIT, ESTMIN, SDATEST, PEDFORN, PEDCLIE from MERLOJ "
                                                    "where LOJA = :LOJA and CDMRC = :CDMRC and STATUS = 'A' ") +
                                         (cor.isEmpty() ? QString() : QStringLiteral("and coalesce(COR, '') = :COR ")) +
                                         QStringLiteral("order by COR"),
                                     parametros);
    // Without an active row in the store the price, colour and stock labels stay as they were.
    if (l.isEmpty())
        return;
    const auto numero = [&l](const char* c) { return dbvalue::toDouble(l.value(QLatin1String(c))); };
    if (cor.isEmpty())
        Edt_Cor->setText(l.value(QStringLiteral("COR")).toString());
    // Zero stands for no price typed; a typed one is kept. The cost is read with the colour set
    // just above, so these two steps cannot change places.
    if (Edt_Preco->Value() == 0)
        Edt_Preco->setValue(LeProdutoDoItemCompra(DmQuiroval->DbQuiroval, cab_.Loja(), produto, Edt_Cor->text()).custo);
    LblEstMinimo->setText(QuantidadeDetPedForn(numero("ESTMIN")));
    LblEstAtual->setText(QuantidadeDetPedForn(numero("SDATEST")));
    LblPedCompra->setText(QuantidadeDetPedForn(numero("PEDFORN")));
    LblPedVenda->setText(QuantidadeDetPedForn(numero("PEDCLIE")));
}

// Checks that the packaging exists for the product in the order's store. Without a store, a
// product or the data module it passes.
bool TFrm_DetalhesPedForn::Edt_CorExit()
{
    const QString produto = Edt_Merc->text().trimmed();
    if (cab_.Loja().isEmpty() || produto.isEmpty() || !DmQuiroval)
        return true;
    // The coalesce lets an empty edit match a row whose colour is null. The status is not part of
    // this test, so an inactive row is enough to accept the packaging.
    const QVariantMap l = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select first 1 CDMRC from MERLOJ where LOJA = :LOJA and CDMRC = :CDMRC "
                                                    "and coalesce(COR, '') = :COR"),
                                     {{QStringLiteral("LOJA"), cab_.Loja()},
                                      {QStringLiteral("CDMRC"), produto},
                                      {QStringLiteral("COR"), Edt_Cor->text().trimmed()}});
    if (!l.isEmpty())
        return true;
    const QScopedValueRollback<bool> aviso(avisando_, true);
    AvisoDetPedForn(QStringLiteral("Este Embalagem não cadastrado no produto acima acima."));
    // The focus returns while the flag is still up, so moving it does not start another exit
    // check.
    Edt_Cor->clear();
    Edt_Cor->setFocus();
    return false;
}

// Uses the same function as the save with the same five inputs less the product, so the amount on
// the screen follows the rule of the amount stored.
void TFrm_DetalhesPedForn::CalculaIpi()
{
    Edt_Ipi->setValue(
        IpiLinhaPedidoFornecedor(Edt_Qtde->Value(), Edt_Preco->Value(), Edt_Desconto->Value(), Edt_PercIpi->Value()));
}

// Compares the price with the registered cost and warns on either side: with a cost of 10.00, both
// 9.50 and 10.50 give a message and 10.00 gives none. The warning does not change or refuse the
// price, and the IPI is calculated in each case.
void TFrm_DetalhesPedForn::Edt_PrecoExit()
{
    if (DmQuiroval && !Edt_Merc->text().trimmed().isEmpty()) {
        // The same registered cost the code brought into the price.
        const double custo =
            LeProdutoDoItemCompra(DmQuiroval->DbQuiroval, cab_.Loja(), Edt_Merc->text(), Edt_Cor->text()).custo;
        const double preco = Edt_Preco->Value();
        const QScopedValueRollback<bool> aviso(avisando_, true);
        if (preco < custo)
            AvisoDetPedForn(QStringLiteral("O preço digitado, está inferior ao preço de custo que é: ") + br::number(custo, 2));
        else if (preco > custo)
            AvisoDetPedForn(QStringLiteral("O preço digitado, está superior ao preço de custo que é: ") + br::number(custo, 2));
    }
    CalculaIpi();
}

void TFrm_DetalhesPedForn::MenuItem2Click()
{
    // An altered line has its code locked, and F3 comes here without passing through the disabled
    // button, so the edit's state is tested.
    if (!DmQuiroval || !Edt_Merc->isEnabled())
        return;
    if (Frm_principal)
        Frm_principal->TipoProduto.clear();
    const bool escolhido = BuscaProdutoDaLojaCompras(
        Edt_Merc, LblDsProduto, cab_.Loja(),
        QStringLiteral("left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO left join SUBGRUPO on SUBGRUPO.CDSGRUPO = MERCAD.CDSGRUP "
                       "left join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCAD.CDMRC"),
        QStringLiteral("MERLOJ.*, MERCAD.DESCRMERC, FORNEC.FANTASIAFORNEC, MERCAD.CDMRCFRN, MERCAD.VALIDADE, "
                       "MERCAD.MARCA as MarcaMercad, IMPOSTOMERC.IPI, MERCAD.CDSGRUP, MERCAD.EXERCITO, MERCAD.CIVIL, "
                       "MERCAD.FEDERAL, MERCAD.ATUALIZADO, MERCAD.DATAATUALIZADO"),
        {{QStringLiteral("CDMRC"), QStringLiteral("Referência"), 60},
         {QStringLiteral("COR"), QStringLiteral("Embalagem"), 80},
         {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 460},
         {QStringLiteral("CdMrcFrn"), QStringLiteral("Cód.Fornecedor"), 95},
         {QStringLiteral("MarcaMercad"), QStringLiteral("Marca"), 130},
         {QStringLiteral("PrUnit"), QStringLiteral("Pr.Unit"), 80},
         {QStringLiteral("SdatEst"), QStringLiteral("Estoque"), 60},
         {QStringLiteral("Disponivel"), QStringLiteral("Disponivel"), 60},
         {QStringLiteral("Pedforn"), QStringLiteral("Ped.Compra"), 60},
         {QStringLiteral("PedClie"), QStringLiteral("Ped.Venda"), 60},
         {QStringLiteral("FantasiaFornec"), QStringLiteral("Fornecedor"), 100}});
    // Only a chosen row fills the line: a lookup closed without a choice changes nothing.
    if (!escolhido)
        return;
    // The lookup leaves this query on the chosen row, which supplies the price and the stock
    // figures without another select.
    Query& q = *DmQuiroval->Qr_MerlojAtivas;
    if (q.active() && !q.eof()) {
        auto numero = [&q](const char* c) { return q.fieldByName(QLatin1String(c)).asFloat(); };
        // Set before Edt_MercExit below, which would otherwise find the colour empty and show the
        // first stock row instead of the chosen one.
        Edt_Cor->setText(q.fieldByName(QStringLiteral("COR")).asString());
        Edt_Preco->setValue(numero("PRUNIT"));
        LblEstMinimo->setText(QuantidadeDetPedForn(numero("ESTMIN")));
        LblEstAtual->setText(QuantidadeDetPedForn(numero("SDATEST")));
        LblPedCompra->setText(QuantidadeDetPedForn(numero("PEDFORN")));
        LblPedVenda->setText(QuantidadeDetPedForn(numero("PEDCLIE")));
    }
    // Edt_MercExit can change the price: it zeroes it on a refusal and replaces a zero with the
    // registered cost. Keeping the text and putting it back makes the chosen row's price stand.
    const QString preco = Edt_Preco->text();
    Edt_MercExit();
    Edt_Preco->setText(preco);
    Edt_Qtde->setFocus();
}

// Validates, writes the row and then either prepares for another product or closes. Each refusal
// returns before the table is touched, so the row is not left half edited.
void TFrm_DetalhesPedForn::TFrame21Btn_SalvarClick()
{
    const QScopedValueRollback<bool> aviso(avisando_, true);
    // Ends the edit in progress so that the values tested below are final.
    if (!ConcluiEdicao(this))
        return;
    if (Edt_Qtde->Value() == 0) {
        AvisoDetPedForn(QStringLiteral("A quantidade não foi informada."));
        Edt_Qtde->setFocus();
        return;
    }
    if (Edt_Preco->Value() == 0) {
        AvisoDetPedForn(QStringLiteral("O preço não foi informado."));
        Edt_Preco->setFocus();
        return;
    }
    const QString produto = Edt_Merc->text().trimmed();
    if (produto.isEmpty()) {
        AvisoDetPedForn(QStringLiteral("o código do produto não foi informado."));
        Edt_Merc->setFocus();
        return;
    }
    // Checked again at this point because the code may not have passed its exit check, for
    // instance when the messages were silenced. An altered line keeps its locked product and skips
    // this.
    if (Inclusao() && (!Frm_principal || !Frm_principal->VerLocalDoProduto(cab_.Loja(), produto))) {
        AvisoDetPedForn(QStringLiteral("Este produto não foi cadastrado na empresa acima."));
        Edt_Merc->setFocus();
        return;
    }
    // One line per product and colour: a second one would be stored over the first.
    if (cab_.TemLinha(produto, Edt_Cor->text(), !Inclusao())) {
        AvisoDetPedForn(QStringLiteral("Este produto com esta embalagem já está no pedido."));
        (Inclusao() ? Edt_Merc : Edt_Cor)->setFocus();
        return;
    }
    // Read once, so the columns, the situation and the IPI are all worked out from the same
    // numbers.
    const double qtde = Edt_Qtde->Value(), atendida = Edt_QtdeAtend->Value(), preco = Edt_Preco->Value(),
                 desconto = Edt_Desconto->Value(), perc = Edt_PercIpi->Value();
    MemTable& t = *cab_.ClientDataSet;
    if (Inclusao()) {
        t.append();
        t.fieldByName(QStringLiteral("Situacao")).setValue(QStringLiteral("P"));
    } else {
        t.edit();
    }
    auto poe = [&t](const char* c, const QVariant& v) { t.fieldByName(QLatin1String(c)).setValue(v); };
    poe("CDMRC", produto);
    poe("cor", Edt_Cor->text().trimmed());
    poe("DescrMerc", LblDsProduto->text());
    poe("CdLoja", cab_.Loja());
    poe("DtPrevEntr", Dtp_Data->date());
    poe("Fantasia", Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString());
    poe("PrUnit", preco);
    poe("cdmrcfrn", Edt_Marca->text().trimmed());
    poe("Desconto", desconto);
    poe("QuantPed", qtde);
    poe("QuantAtend", atendida);
    // Worked out from the ordered and the attended quantity, replacing the initial "P" of a new
    // row.
    poe("Situacao", SituacaoItemPedidoFornecedor(qtde, atendida));
    // Calculated afresh instead of copied from Edt_Ipi, so it does not depend on an exit event
    // having updated the screen.
    poe("IPI", IpiLinhaPedidoFornecedor(qtde, preco, desconto, perc));
    poe("IPIPERC", perc);
    t.post();
    LimpaParaProximo();
    if (Inclusao()) {
        Edt_Merc->setFocus();
    } else {
        // Raised before closing, so a reject arriving from here on does not ask whether to leave.
        saindo_ = true;
        accept();
    }
}

// Empties the line after a save. The delivery date stays for the next product, and the IPI rate is
// replaced when the next code is checked.
void TFrm_DetalhesPedForn::LimpaParaProximo()
{
    Edt_Merc->clear();
    Edt_Cor->clear();
    Edt_Marca->clear();
    Edt_Qtde->setValue(0);
    // A price left here would look typed, and the next product would not receive its own cost.
    Edt_Preco->setValue(0);
    Edt_Desconto->setValue(0);
    Edt_Ipi->setValue(0);
    LblDsProduto->clear();
    for (QLabel* l : {LblEstAtual, LblPedCompra, LblPedVenda, LblEstMinimo})
        l->setText(QStringLiteral("0"));
}

// Asks before leaving; a refusal changes nothing. On a yes it moves the header table's cursor to
// the product in the edit and closes.
void TFrm_DetalhesPedForn::TFrame21_SairGrpClick()
{
    if (!AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    cab_.ClientDataSet->locate(QStringLiteral("CDMRC"), Edt_Merc->text().trimmed());
    // Set before the close so that the overridden reject lets it through. The base version is
    // called by name, which avoids coming back to the question.
    saindo_ = true;
    QDialog::reject();
}

// Qt sends both Esc and the window's close button through reject, so overriding it puts the same
// question on those ways out. Once leaving is decided, the flag passes the call to the base.
void TFrm_DetalhesPedForn::reject()
{
    if (saindo_)
        QDialog::reject();
    else
        TFrame21_SairGrpClick();
}

// Chooses the exit check by the edit being left and handles the dialog's keys. The price has its
// own branch because it also compares the cost; the quantities and the rate only recalculate the
// IPI.
bool TFrm_DetalhesPedForn::eventFilter(QObject* watched, QEvent* event)
{
    // Focus lost to one of the dialog's own messages is ignored through the flag; otherwise a
    // warning would set off the check of the field beneath it.
    if (event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event)) {
        protegido([&] {
            // A locked code belongs to an altered line and is not checked again, which would
            // overwrite the row's reference with the register's.
            if (watched == Edt_Merc && Edt_Merc->isEnabled())
                Edt_MercExit();
            else if (watched == Edt_Cor)
                Edt_CorExit();
            else if (watched == Edt_Preco)
                Edt_PrecoExit();
            else if (watched == Edt_Qtde || watched == Edt_QtdeAtend || watched == Edt_PercIpi)
                CalculaIpi();
        });
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_F3) {
            protegido([&] { MenuItem2Click(); });
            return true;
        }
        // Given by position: next field, previous field, save, leave. Leaving goes to the
        // confirmation, the same as the button.
        TeclasTela teclas{[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                          [this] { protegido([&] { TFrame21Btn_SalvarClick(); }); },
                          [this] { TFrame21_SairGrpClick(); }};
        if (TeclaDeEntrada(watched, k, teclas))
            return true;
    }
    // Focus events reach the base as well, since the edits must still see them to update their own
    // state.
    return QDialog::eventFilter(watched, event);
}
