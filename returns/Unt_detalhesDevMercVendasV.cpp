/*
 * Picks an item from the sales of the client in Frm_CabDevVendasv and writes it to that editor's
 * in-memory table. BtnProdutoClick remembers the picked row's product, colour, item and sale, and
 * Edt_ProdutoExit then sets the sale number and has DescricoesF2 propose price, rate and CFOP.
 * Item and Cor give out the remembered values only while the product field still holds the picked
 * product. Btn_SalvarGrpClick checks everything again, then either adds to a row of the same sale
 * item, appends one or changes the current one.
 */
#include "returns/Unt_detalhesDevMercVendasV.h"

#include "core/ConcluiEdicao.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "fiscal/nfe/NotaDevolucaoVendaNfe.h"
#include "fiscal/nfe/NotaVendaNfe.h"
#include "returns/DevolucaoVenda.h"
#include "returns/TabelasDevolucaoVenda.h"
#include "returns/Unt_CabDevVendas.h"
#include "returns/Unt_CabDevVendasv.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>
#include <limits>


TFrm_DetalhesDevMercVendasV* Frm_DetalhesDevMercVendasV = nullptr;

namespace {

void AvisoDevMercVendasV(const QString& texto)
{
    QApplication::beep();
    AvisoSimples(texto);
}

// The product with its first price and sale rate, when some sale holds it.
QVariantMap ProdutoDevMercVendasV(const QString& produto)
{
    // The exists test keeps this to one row per product however many sales hold it. It accepts a
    // sale to any client; the client comes in through the quantity limit. The left join keeps a
    // product without a tax row, whose ICMSVENDA is then null.
    return BuscaLinha(DmQuiroval->DbQuiroval,
                      QStringLiteral("select MERCAD.DESCRMERC, MERCAD.PRVENDA1, IMPOSTOMERC.ICMSVENDA from MERCAD "
                                     "left join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCAD.CDMRC "
                                     "where MERCAD.CDMRC = :CDMRC and exists (select 1 from MERCVENDAS "
                                     "where MERCVENDAS.CDMRC = MERCAD.CDMRC)"),
                      {{QStringLiteral("CDMRC"), produto}});
}

// Some row of the return's table comes from the sale.
bool JaNaDevolucao(MemTable& t, int venda)
{
    // The search moves the cursor of the editor's table, so display controls are held off and the
    // record number is restored before returning.
    const DataSet::ControlsDisabled parado(t);
    const int atual = t.recNo();
    bool achada = false;
    for (t.first(); !t.eof() && !achada; t.next())
        achada = t.fieldByName(QStringLiteral("Venda")).asString().trimmed().toInt() == venda;
    t.moveTo(atual);
    return achada;
}

} // namespace

// DmQuiroval must exist before this dialog is built, since the lookup query is bound to its
// database and transaction here. The sale starts at "0", in the field and in the hidden label
// alike, which stands for no sale.
TFrm_DetalhesDevMercVendasV::TFrm_DetalhesDevMercVendasV(QWidget* parent) : TItemDevolucaoVenda(parent, false)
{
    setObjectName(QStringLiteral("Frm_DetalhesDevMercVendasV"));
    auto* corpo = new QWidget(this);
    corpo->setGeometry(4, 4, 609, 110);
    TGradeTela g(corpo, 2, 3, 120);
    CriaProduto(corpo, g, 2);
    CriaQuantidadeEPreco(corpo, g);
    Edt_Venda = new QLineEdit(corpo);
    Edt_Venda->setObjectName(QStringLiteral("Edt_Venda"));
    Edt_Venda->setMaxLength(15);
    Edt_Venda->setText(QStringLiteral("0"));
    AceitaSoNumeros(Edt_Venda);
    g.campo(QStringLiteral("Nº Venda"), Edt_Venda);
    CriaIcms(corpo, g);
    CriaCfop(corpo, g, 2, false);
    g.fim();
    LblVenda = new QLabel(QStringLiteral("0"), this);
    LblVenda->setObjectName(QStringLiteral("LblVenda"));
    LblVenda->hide();

    QryProdutos = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    QryProdutos->setObjectName(QStringLiteral("QryProdutos"));

    Conclui(360, 118, [this] { Btn_SalvarGrpClick(); }, [this] { BtnProdutoClick(); }, 617, 154);
}

TFrm_DetalhesDevMercVendasV::~TFrm_DetalhesDevMercVendasV()
{
    // Only the registered instance clears the global pointer; another one being destroyed leaves
    // it alone.
    if (Frm_DetalhesDevMercVendasV == this)
        Frm_DetalhesDevMercVendasV = nullptr;
}

// The base class fills its own fields first. For a new row the sale number is left as it was, "0"
// in a fresh dialog.
void TFrm_DetalhesDevMercVendasV::Prepara(MemTable& t, bool inclusao)
{
    TItemDevolucaoVenda::Prepara(t, inclusao);
    if (!inclusao)
        Edt_Venda->setText(t.fieldByName(QStringLiteral("Venda")).asString());
}

int TFrm_DetalhesDevMercVendasV::Item() const
{
    const TFrm_CabDevVendasv* cab = Frm_CabDevVendasv;
    if (!Inclusao())
        return cab ? cab->ClientDataSet->fieldByName(QStringLiteral("item")).asInteger() : 0;
    // A product retyped to another code loses the picked item, and retyping the picked code brings
    // it back. Before a pick both texts are empty and match, which gives the initial 0.
    if (Edt_Produto->text().trimmed().compare(produtoEscolhido_, Qt::CaseInsensitive) == 0)
        return itemEscolhido_;
    return 0;
}

QString TFrm_DetalhesDevMercVendasV::Cor() const
{
    const TFrm_CabDevVendasv* cab = Frm_CabDevVendasv;
    if (!Inclusao())
        return cab ? cab->ClientDataSet->fieldByName(QStringLiteral("cor")).asString().trimmed() : QString();
    // The same test as in Item, so colour and item are either both from the pick or both absent.
    if (Edt_Produto->text().trimmed().compare(produtoEscolhido_, Qt::CaseInsensitive) == 0)
        return corEscolhida_;
    return QString();
}

// Reads the sale number from Edt_Venda to find the price paid, so that field must be set before
// the call, as Edt_ProdutoExit does. Returns false when the CFOP or the product was refused; an
// empty product is accepted and clears the description.
bool TFrm_DetalhesDevMercVendasV::DescricoesF2()
{
    if (!DmQuiroval)
        return true;
    // BtnProdutoClick may have raised the flag already; the rollback then restores true, not
    // false, and the outer caller lowers it.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    if (!ConfereCfopDevolucao(Edt_CfOp, LblOperacao, AvisoSimples))
        return false;
    const QString produto = Edt_Produto->text().trimmed();
    if (produto.isEmpty()) {
        LblProduto->clear();
        return true;
    }
    const QVariantMap r = ProdutoDevMercVendasV(produto);
    if (r.isEmpty()) {
        AvisoDevMercVendasV(QStringLiteral("O produto não foi cadastrado na venda."));
        Edt_Produto->setFocus();
        LblProduto->clear();
        return false;
    }
    LblProduto->setText(dbvalue::toString(r.value(QStringLiteral("DESCRMERC"))).trimmed());
    // The price the client paid for each unit in the sale picked, as its note declared it; without
    // one, the product's first price.
    const TFrm_CabDevVendasv* cab = Frm_CabDevVendasv;
    const int venda = Edt_Venda->text().trimmed().toInt();
    const QString lojaDaVenda = LojaDaVenda(venda);
    // Without a sale, or when the sale is not found for the client, no paid price is looked up and
    // the product's PRVENDA1 is proposed.
    const std::optional<Decimal> pago =
        lojaDaVenda.isEmpty() ? std::nullopt
                              : nfe::PrecoPagoNaVendaNfe(DmQuiroval->DbQuiroval, {lojaDaVenda, venda}, Item(), produto, Cor());
    Edt_PrecoUnit->setText(br::formatFloat(QStringLiteral("###,##0.00"),
                                           pago ? pago->toDouble() : dbvalue::toDouble(r.value(QStringLiteral("PRVENDA1")))));
    // Only a plain "0" is replaced, so a typed rate is kept, and so is a field the user emptied. A
    // non-zero header rate wins over the product's; a product with no rate on file leaves the
    // field empty instead of showing 0.
    if (Edt_Icms->text().trimmed() == QLatin1String("0")) {
        const double cabecalho = cab ? br::leNumero(cab->Edt_Icms->text().trimmed()).value_or(0) : 0;
        const QVariant venda = r.value(QStringLiteral("ICMSVENDA"));
        if (cabecalho != 0)
            Edt_Icms->setText(br::number(cabecalho, 2, false));
        else
            Edt_Icms->setText(venda.isNull() ? QString() : br::taxa(dbvalue::toDouble(venda)));
    }
    // Only the header proposes a CFOP here; when it has none the field stays empty.
    if (Edt_CfOp->text().trimmed().isEmpty() && cab && !cab->Edt_CfOp1->text().trimmed().isEmpty())
        Edt_CfOp->setText(cab->Edt_CfOp1->text().trimmed());
    return true;
}

// Sale 0 returns at once without a query. Callers take the empty store as the sign that there is
// no sale to consult.
QString TFrm_DetalhesDevMercVendasV::LojaDaVenda(int venda) const
{
    const TFrm_CabDevVendasv* cab = Frm_CabDevVendasv;
    if (!cab || venda <= 0 || !DmQuiroval)
        return QString();
    return dbvalue::toString(
        nfe::VendaDoClienteNfe(DmQuiroval->DbQuiroval, venda, cab->Cliente(), cab->Loja()).value(QStringLiteral("CDLOJA")));
}

// Ties the sale number to the product field and then refreshes the proposals, in that order
// because the price depends on the sale.
void TFrm_DetalhesDevMercVendasV::Edt_ProdutoExit()
{
    // The sale of the row picked, for the product picked; a code typed by hand comes from no sale.
    const bool escolhido = Edt_Produto->text().trimmed().compare(produtoEscolhido_, Qt::CaseInsensitive) == 0;
    // Taken before the field is overwritten, to tell a new sale from a repeated exit. Going from
    // "0" to sale 120 may give the notice below; leaving the field again finds "120" already there
    // and stays silent.
    const QString antes = Edt_Venda->text().trimmed();
    Edt_Venda->setText(escolhido ? LblVenda->text() : QStringLiteral("0"));
    DescricoesF2();
    // A sale whose note's items were not kept as issued: the return's note takes today's writer's.
    // Told once, when the sale first comes into the return.
    const int venda = Edt_Venda->text().trimmed().toInt();
    TFrm_CabDevVendasv* cab = Frm_CabDevVendasv;
    if (!escolhido || venda <= 0 || !cab || Edt_Venda->text().trimmed() == antes || JaNaDevolucao(*cab->ClientDataSet, venda))
        return;
    const QString loja = LojaDaVenda(venda);
    if (!loja.isEmpty() && nfe::VendaSemItensEmitidosNfe(DmQuiroval->DbQuiroval, loja, venda))
        AvisoDevMercVendasV(nfe::MensagemVendasRefeitasNfe({venda}));
}

// Opens the lookup and, on a pick, copies what identifies the row into the dialog. Leaving the
// lookup without a pick keeps the previous one.
void TFrm_DetalhesDevMercVendasV::BtnProdutoClick()
{
    const int cliente = Frm_CabDevVendasv ? Frm_CabDevVendasv->Cliente() : 0;
    const QString juncao = JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MercVendas"), QStringLiteral("CabVendas"));
    // One condition serves both the full select and the separate condition passed below, so the
    // two cannot drift apart.
    const QString condicao = QStringLiteral("where CabVendas.CdClie = :CDCLIE and ") + juncao +
                             QStringLiteral(" and Mercad.CdMrc = MercVendas.CdMrc");
    BuscaTelaCampo b{QryProdutos,
                     QStringLiteral("select MercVendas.CdMrc, Mercad.DescrMerc, MercVendas.PrUnit, CabVendas.Nf, CabVendas.Nfe, "
                                    "CabVendas.NBoleto, MercVendas.Cor, MercVendas.Item from CabVendas, Mercad, MercVendas ") + condicao,
                     QStringLiteral("CabVendas,Mercad,MercVendas "),
                     QStringLiteral("Mercad.CdMrc,Mercad.DescrMerc,CabVendas.Nf,CabVendas.Nfe,MercVendas.PrUnit,CabVendas.NBoleto"),
                     condicao,
                     QStringLiteral(" order by CabVendas.NBoleto, MercVendas.Item"),
                     {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 120},
                      {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 353},
                      {QStringLiteral("PRUNIT"), QStringLiteral("Pr.Venda"), 100},
                      {QStringLiteral("NF"), QStringLiteral("Nota Fiscal"), 100},
                      {QStringLiteral("NFE"), QStringLiteral("NF-e"), 100},
                      {QStringLiteral("NBOLETO"), QStringLiteral("Venda nº"), 100}},
                     QStringLiteral("CDMRC"),
                     {},
                     QStringLiteral("Produtos do cliente "),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em produtos"),
                     {{QStringLiteral("CDCLIE"), cliente}}};
    Edt_Produto->setFocus();
    bool escolhido = false;
    {
        const QScopedValueRollback<bool> avisando(avisando_, true);
        // No description label is passed; DescricoesF2 fills it when the pick is taken below.
        escolhido = AbreBusca(b, Edt_Produto, nullptr);
    }
    if (!escolhido || !QryProdutos->active() || QryProdutos->eof())
        return;
    // The product is stored along with colour, item and sale because it is the key that later
    // tells whether those three still apply. All four must be set before Edt_ProdutoExit runs,
    // which reads them.
    produtoEscolhido_ = QryProdutos->fieldByName(QStringLiteral("CDMRC")).asString().trimmed();
    corEscolhida_ = QryProdutos->fieldByName(QStringLiteral("COR")).asString().trimmed();
    itemEscolhido_ = QryProdutos->fieldByName(QStringLiteral("ITEM")).asInteger();
    LblVenda->setText(QryProdutos->fieldByName(QStringLiteral("NBOLETO")).asString().trimmed());
    // The pick is taken at once, as leaving the edit takes it.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    Edt_ProdutoExit();
}

// Takes the smaller of two limits. If the client may still return 10 over all sales and the table
// holds 4, 6 are left; if sale 120 has 5 left and the table holds 1 from it, 4 are left there, and
// the result is 4. Without an editor the result is 0, which refuses any positive quantity.
double TFrm_DetalhesDevMercVendasV::QuantidadeDisponivel(const QString& produto, const QString& cor, int venda) const
{
    TFrm_CabDevVendasv* cab = Frm_CabDevVendasv;
    if (!cab || !DmQuiroval)
        return 0;
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    const double resto = QuantidadeADevolver(t, cab->Loja(), QString(), cab->Cliente(), produto, cor, 0).resto
                         - QuantidadeNaTabela(*cab->ClientDataSet, produto, cor);
    if (venda <= 0)
        return resto;
    const double daVenda = QuantidadeADevolver(t, cab->Loja(), QString::number(venda), cab->Cliente(), produto, cor, 0).resto
                           - QuantidadeNaTabela(*cab->ClientDataSet, produto, cor, venda);
    return std::min(resto, daVenda);
}

// Runs all checks before the table is touched; a failed one returns with the dialog open. The
// limit is checked against the quantity typed now, because what the table's rows hold is already
// taken off in QuantidadeDisponivel.
void TFrm_DetalhesDevMercVendasV::Btn_SalvarGrpClick()
{
    if (!QuantidadeEPrecoPreenchidos(AvisoDevMercVendasV, Edt_PrecoUnit))
        return;
    TFrm_CabDevVendasv* cab = Frm_CabDevVendasv;
    if (!cab)
        return;
    // An empty or unknown product would give a row the posting cannot take.
    const QString produto = Edt_Produto->text().trimmed();
    if (produto.isEmpty() || ProdutoDevMercVendasV(produto).isEmpty()) {
        AvisoDevMercVendasV(QStringLiteral("O produto não foi cadastrado na venda."));
        Edt_Produto->setFocus();
        return;
    }
    // The row stores the label's text as its description, so an empty label is filled from the
    // product first.
    if (LblProduto->text().trimmed().isEmpty())
        LblProduto->setText(dbvalue::toString(ProdutoDevMercVendasV(produto).value(QStringLiteral("DESCRMERC"))).trimmed());
    const std::optional<double> quantidade = LeNumeroDoCampo(Edt_Qtde);
    if (!quantidade)
        return;
    const std::optional<double> preco = LeNumeroDoCampo(Edt_PrecoUnit);
    if (!preco)
        return;
    // The limit below is only an upper one, so a negative quantity would pass it; it has to be
    // stopped here.
    if (*quantidade <= 0) {
        AvisoDevMercVendasV(QStringLiteral("A quantidade está vazia."));
        Edt_Qtde->setFocus();
        return;
    }
    const QString cor = Cor();
    bool numerica = false;
    // The field takes up to 15 digits, more than an int holds, so it is read as 64 bits and then
    // checked. 3000000000 is above 2147483647 and counts as 0, no sale, instead of wrapping into
    // another number.
    const qint64 lida = Edt_Venda->text().trimmed().toLongLong(&numerica);
    const int venda = numerica && lida > 0 && lida <= std::numeric_limits<int>::max() ? static_cast<int>(lida) : 0;
    // The item of the row picked, while the sale is the one picked with it.
    const int item = Inclusao() && venda != LblVenda->text().trimmed().toInt() ? 0 : Item();
    // The small margin lets a quantity equal to the limit through when the subtractions leave a
    // binary rounding error.
    if (*quantidade > QuantidadeDisponivel(produto, cor, venda) + 1e-9) {
        AvisoDevMercVendasV(QStringLiteral("A quantidade devolvida não pode ser maior do que a quantidade comprada."));
        Edt_Qtde->setFocus();
        return;
    }
    MemTable& t = *cab->ClientDataSet;
    if (Inclusao()) {
        // One row per sale item: the same item of the same sale again adds its quantity to its row;
        // the product from another sale is a row of its own, with its own price and share.
        bool achada = false;
        // The cursor advances only when the row does not match, so after a hit it still stands on
        // the row that the edit below changes.
        for (t.first(); !t.eof() && !achada; ) {
            if (MesmoItem(t, produto, cor, venda, item))
                achada = true;
            else
                t.next();
        }
        if (achada) {
            t.edit();
            // Only the quantity changes: a row with 2 and a typed 3 becomes 5. The price, rate and
            // CFOP now in the dialog are not written to it.
            t.fieldByName(QStringLiteral("Qtde")) = t.fieldByName(QStringLiteral("Qtde")).asFloat() + *quantidade;
            t.post();
            accept();
            return;
        }
        t.append();
        t.fieldByName(QStringLiteral("item")) = item;
        // Cor gives a null string when no pick applies; the field is given an empty text in its
        // place.
        t.fieldByName(QStringLiteral("cor")) = cor.isNull() ? QStringLiteral("") : cor;
    } else {
        // An alteration changes the row the editor's table stands on and leaves its item and
        // colour as they are.
        t.edit();
    }
    t.fieldByName(QStringLiteral("CdMrc")) = produto;
    t.fieldByName(QStringLiteral("DescrMerc")) = LblProduto->text().left(40);
    t.fieldByName(QStringLiteral("PrUnit")) = *preco;
    t.fieldByName(QStringLiteral("Qtde")) = *quantidade;
    // Stored as text from the checked number, so a row without a sale holds "0", the value
    // JaNaDevolucao and Prepara read back.
    t.fieldByName(QStringLiteral("Venda")) = QString::number(venda);
    t.fieldByName(QStringLiteral("cfop")) = Edt_CfOp->text().trimmed();
    // A rate that cannot be read, such as one left empty, is stored as 0.
    t.fieldByName(QStringLiteral("ICMS")) = br::leTaxa(Edt_Icms->text().trimmed()).value_or(0);
    t.post();
    accept();
}

// Leaving the product goes through Edt_ProdutoExit, so that the sale number is settled before the
// proposals are made; the other fields keep the base class's handling.
void TFrm_DetalhesDevMercVendasV::SaidaDoCampo(QObject* campo)
{
    if (campo == Edt_Produto)
        Edt_ProdutoExit();
    else
        TItemDevolucaoVenda::SaidaDoCampo(campo);
}
