/*
 * Lets the user fill in one returned item and writes it to the in-memory item table of the
 * one-note editor, Frm_CabDevVendas. LinhaDaVenda resolves the typed product to a row of the sale,
 * and the field proposals, the refusals and the quantity limit start from that row. DescricoesF2
 * fills the fields, and Btn1_SalvarGrpClick repeats the product and quantity checks before it
 * touches the table. Sale number, client and the header's rate and CFOP are read from the editor
 * at each use, so for an alteration its table must stand on the row being changed.
 */
#include "returns/Unt_detalhesDevMercVendas.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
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
#include "fiscal/nfe/NotaVendaNfe.h"
#include "returns/DevolucaoVenda.h"
#include "returns/TabelasDevolucaoVenda.h"
#include "returns/Unt_CabDevVendas.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>


TFrm_DetalhesDevMercVendas* Frm_DetalhesDevMercVendas = nullptr;

namespace {

void AvisoDevMercVendas(const QString& texto)
{
    QApplication::beep();
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// Empty or unreadable text counts as 0, so a caller cannot tell a typed zero from a field it could
// not read.
double NumeroDevMercVendas(const QString& texto)
{
    return br::leNumero(texto.trimmed()).value_or(0);
}

// The store is asked for at each call; without a main window it is empty.
QString LojaDevMercVendas()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

} // namespace

// The Cria calls share the grid g, which is closed before Conclui receives the two actions, the
// save and the product lookup, as callbacks.
TFrm_DetalhesDevMercVendas::TFrm_DetalhesDevMercVendas(QWidget* parent) : TItemDevolucaoVenda(parent, true)
{
    setObjectName(QStringLiteral("Frm_DetalhesDevMercVendas"));
    auto* corpo = new QWidget(this);
    corpo->setGeometry(4, 4, 640, 170);
    TGradeTela g(corpo, 1, 3, 140);
    CriaProduto(corpo, g, 1);
    CriaQuantidadeEPreco(corpo, g);
    CriaIcms(corpo, g);
    CriaCfop(corpo, g, 1, true);
    g.fim();
    Conclui(380, 182, [this] { Btn1_SalvarGrpClick(); }, [this] { MenuItem2Click(); }, 648, 220);
}

TFrm_DetalhesDevMercVendas::~TFrm_DetalhesDevMercVendas()
{
    // Only the registered instance clears the global pointer, so destroying another instance
    // leaves the registered one reachable.
    if (Frm_DetalhesDevMercVendas == this)
        Frm_DetalhesDevMercVendas = nullptr;
}

// Reads the sale's rows of the product in item order, then chooses one by item and colour. With a
// red item 1 and a blue item 2 sold and item 1 already in the table, a new row gets item 2. With
// both in the table it gets item 1 and "livre" false.
QVariantMap TFrm_DetalhesDevMercVendas::LinhaDaVenda(bool* livre) const
{
    // Set before the early returns, so "livre" stays true when there is no row at all;
    // RecusaProduto tells that case by the empty map.
    if (livre)
        *livre = true;
    const TFrm_CabDevVendas* cab = Frm_CabDevVendas;
    if (!DmQuiroval || !cab || Edt_Produto->text().trimmed().isEmpty())
        return {};
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    q.setSql(QStringLiteral(
        "select MERCVENDAS.ITEM, MERCVENDAS.COR, MERCVENDAS.QUANTIDADE, MERCVENDAS.PRUNIT, MERCVENDAS.CFOP, "
        "MERCAD.DESCRMERC, IMPOSTOMERC.ICMSVENDA from MERCVENDAS join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC "
        "left join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCVENDAS.CDMRC where MERCVENDAS.CDLOJA = :CDLOJA "
        "and MERCVENDAS.NBOLETO = :NBOLETO and coalesce(MERCVENDAS.TBOLETO, 'V') = 'V' "
        "and MERCVENDAS.CDMRC = :CDMRC order by MERCVENDAS.ITEM"));
    q.setParam(QStringLiteral("CDLOJA"), LojaDevMercVendas());
    q.setParam(QStringLiteral("NBOLETO"), cab->Edt_Venda->text().trimmed().toInt());
    q.setParam(QStringLiteral("CDMRC"), Edt_Produto->text().trimmed());
    q.open();
    QList<QVariantMap> linhas;
    for (; !q.eof(); q.next()) {
        QVariantMap l;
        for (const QString& f : q.fieldNames())
            l.insert(f, q.fieldByName(f).value());
        // Replaces the raw colour put in by the loop with trimmed text, because the comparison
        // below trims only the table's side.
        l.insert(QStringLiteral("COR"), q.fieldByName(QStringLiteral("COR")).asString().trimmed());
        linhas << l;
    }
    if (linhas.isEmpty())
        return {};
    MemTable& t = *cab->ClientDataSet;
    // Item and colour together identify a sale row; the colour is compared without regard to case.
    auto mesma = [](const QVariantMap& l, int item, const QString& cor) {
        return static_cast<int>(dbvalue::toInt64(l.value(QStringLiteral("ITEM")))) == item
            && l.value(QStringLiteral("COR")).toString().compare(cor.trimmed(), Qt::CaseInsensitive) == 0;
    };
    if (!Inclusao()) {
        const int item = t.fieldByName(QStringLiteral("item")).asInteger();
        const QString cor = t.fieldByName(QStringLiteral("cor")).asString();
        for (const QVariantMap& l : linhas)
            if (mesma(l, item, cor))
                return l;
        // When no sale row has the item and colour of the table's row, the first row of the
        // product stands in for it.
        return linhas.first();
    }
    // The rows of the product the table holds already.
    QList<std::pair<int, QString>> tomadas;
    {
        // The scan moves the table's cursor, so display controls are held off and the record
        // number is put back afterwards; the editor's current row must be the same after this
        // const method as before it.
        const DataSet::ControlsDisabled parado(t);
        const int atual = t.recNo();
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName(QStringLiteral("CdMrc")).asString().trimmed().compare(Edt_Produto->text().trimmed(),
                                                                                    Qt::CaseInsensitive) == 0)
                tomadas.append({t.fieldByName(QStringLiteral("item")).asInteger(), t.fieldByName(QStringLiteral("cor")).asString()});
        t.moveTo(atual);
    }
    for (const QVariantMap& l : linhas) {
        bool tomada = false;
        for (const auto& [item, cor] : tomadas)
            tomada = tomada || mesma(l, item, cor);
        if (!tomada)
            return l;
    }
    if (livre)
        *livre = false;
    return linhas.first();
}

// Checks the CFOP, then the product, then fills the proposals. Returns false when a value was
// refused. An empty product is accepted here and only clears the description.
bool TFrm_DetalhesDevMercVendas::DescricoesF2()
{
    if (!DmQuiroval)
        return true;
    // The flag is up during the whole check, messages included, and each return path puts back the
    // value it had before.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    if (!ConfereCfopDevolucao(Edt_CfOp, LblOperacao))
        return false;
    if (Edt_Produto->text().trimmed().isEmpty()) {
        LblProduto->clear();
        return true;
    }
    bool livre = true;
    const QVariantMap linha = LinhaDaVenda(&livre);
    const TFrm_CabDevVendas* cab = Frm_CabDevVendas;
    // With no sale row there is nothing to propose, so the refusal comes before any field is
    // filled. A product whose rows are all in the table is refused only at the end, after its
    // description and price are shown.
    if (linha.isEmpty())
        return !RecusaProduto(linha, livre);
    LblProduto->setText(dbvalue::toString(linha.value(QStringLiteral("DESCRMERC"))).trimmed());
    // The price the client paid for each unit as the sale's note declared it (its discounts and
    // charges shared on the item), or the sale's price where the note cannot say.
    const std::optional<Decimal> pago =
        cab ? nfe::PrecoPagoNaVendaNfe(DmQuiroval->DbQuiroval, {LojaDevMercVendas(), cab->Edt_Venda->text().trimmed().toInt()},
                                       static_cast<int>(dbvalue::toInt64(linha.value(QStringLiteral("ITEM")))),
                                       Edt_Produto->text(), linha.value(QStringLiteral("COR")).toString())
            : std::nullopt;
    // The price is set again on each run that gets here, while the rate and CFOP below are
    // proposed only where the field holds none.
    Edt_PrecoUnit->setText(br::formatFloat(QStringLiteral("###,##0.00"),
                                           pago ? pago->toDouble() : dbvalue::toDouble(linha.value(QStringLiteral("PRUNIT")))));
    // Both "0" and an empty field mean that no rate was chosen. The header's rate wins when it is
    // not zero: with 18 in the header and 17,5 on the product, 18 is proposed; with 0 in the
    // header, the product's rate is.
    if (Edt_Icms->text().trimmed() == QLatin1String("0") || Edt_Icms->text().trimmed().isEmpty()) {
        const double cabecalho = cab ? NumeroDevMercVendas(cab->Edt_Icms->text()) : 0;
        const double icms = cabecalho != 0 ? cabecalho : dbvalue::toDouble(linha.value(QStringLiteral("ICMSVENDA")));
        // As the rate is kept: a whole one "18", a product's 17,5 % "17,50" (shown whole it went in as 18).
        Edt_Icms->setText(br::taxa(icms));
    }
    // The header's CFOP comes first, then the one the sale row was sold under; a typed CFOP is
    // kept.
    if (Edt_CfOp->text().trimmed().isEmpty()) {
        const QString cabecalho = cab ? cab->Edt_CfOp1->text().trimmed() : QString();
        Edt_CfOp->setText(cabecalho.isEmpty() ? dbvalue::toString(linha.value(QStringLiteral("CFOP"))).trimmed() : cabecalho);
    }
    return !RecusaProduto(linha, livre);
}

// Returns true when the product is refused. The empty row is tested first because "livre" is still
// true in that case. An alteration ignores "livre", since its own row is naturally in the table.
bool TFrm_DetalhesDevMercVendas::RecusaProduto(const QVariantMap& linha, bool livre)
{
    if (linha.isEmpty()) {
        AvisoDevMercVendas(QStringLiteral("O produto não foi cadastrado na venda."));
        LblProduto->clear();
    } else if (Inclusao() && !livre) {
        AvisoDevMercVendas(QStringLiteral("Este produto já está nesta devolução."));
    } else {
        return false;
    }
    Edt_Produto->setFocus();
    return true;
}

// Returns true when there is no sale row to measure against; the missing product is
// RecusaProduto's to report, so the user gets one message and not two.
bool TFrm_DetalhesDevMercVendas::QuantidadeCabe()
{
    const QVariantMap linha = LinhaDaVenda();
    if (linha.isEmpty() || !DmQuiroval || !Frm_CabDevVendas)
        return true;
    // What is left of the product and colour, less what the table's other rows of it take.
    const QString produto = Edt_Produto->text().trimmed();
    const QString cor = linha.value(QStringLiteral("COR")).toString().trimmed();
    const TFrm_CabDevVendas* cab = Frm_CabDevVendas;
    const double resto = QuantidadeADevolver(DmQuiroval->IBTransactionQuiroval, LojaDevMercVendas(), cab->Edt_Venda->text(),
                                             cab->CdClie, produto, cor, cab->NumeroDevolucao())
                             .resto;
    const double limite = resto - QuantidadeNaTabela(*cab->ClientDataSet, produto, cor);
    // The margin absorbs binary rounding: 0.3 less 0.1 gives slightly under 0.2, and a typed 0,2
    // would be refused without it. With 5 left and 2 in the table, 3 passes and 3,5 does not.
    if (NumeroDevMercVendas(Edt_Qtde->text()) > limite + 1e-9) {
        AvisoUsuario(QStringLiteral("A quantidade devolvida não pode ser maior do que a quantidade comprada."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Qtde->setFocus();
        return false;
    }
    return true;
}

// The result is dropped on purpose of leaving the field: the user is told and sent back, while the
// save makes the same check and stops on it.
void TFrm_DetalhesDevMercVendas::Edt_QtdeExit()
{
    QuantidadeCabe();
}

// Lists the rows of the editor's sale. Store, sale number and TBOLETO are filtered as in
// LinhaDaVenda, and the two must stay in step, or the list would offer products that are then
// refused as not in the sale.
void TFrm_DetalhesDevMercVendas::MenuItem2Click()
{
    const QString venda = Frm_CabDevVendas ? Frm_CabDevVendas->Edt_Venda->text().trimmed() : QString();
    BuscaTelaCampo b{DmQuiroval->Qr_MercVendas,
                     QStringLiteral("select MERCVENDAS.CDMRC, MERCAD.DESCRMERC, MERCVENDAS.PRUNIT from MERCVENDAS "
                                    "join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC where MERCVENDAS.CDLOJA = :CDLOJA "
                                    "and MERCVENDAS.NBOLETO = :NBOLETO and coalesce(MERCVENDAS.TBOLETO, 'V') = 'V'"),
                     QStringLiteral("MERCVENDAS join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC"),
                     QStringLiteral("MERCVENDAS.CDMRC, MERCAD.DESCRMERC, MERCVENDAS.PRUNIT"),
                     QStringLiteral("where MERCVENDAS.CDLOJA = :CDLOJA and MERCVENDAS.NBOLETO = :NBOLETO "
                                    "and coalesce(MERCVENDAS.TBOLETO, 'V') = 'V'"),
                     QStringLiteral(" order by MERCVENDAS.ITEM"),
                     {{QStringLiteral("CDMRC"), QStringLiteral("Código")},
                      {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 625},
                      {QStringLiteral("PrUnit"), QStringLiteral("Pr.Venda"), 170}},
                     QStringLiteral("CDMRC"),
                     QStringLiteral("DESCRMERC"),
                     QStringLiteral("Produtos da venda ") + venda,
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em produtos"),
                     {{QStringLiteral("CDLOJA"), LojaDevMercVendas()}, {QStringLiteral("NBOLETO"), venda.toInt()}}};
    AbreBusca(b, Edt_Produto, LblProduto);
}

// A failed check returns with the dialog open and the table untouched; accept comes only after the
// row is posted.
void TFrm_DetalhesDevMercVendas::Btn1_SalvarGrpClick()
{
    if (!QuantidadeEPrecoPreenchidos(AvisoDevMercVendas, Edt_Qtde))
        return;
    TFrm_CabDevVendas* cab = Frm_CabDevVendas;
    if (!cab)
        return;
    // What leaving the fields refuses is refused here too.
    bool livre = true;
    const QVariantMap linha = LinhaDaVenda(&livre);
    if (RecusaProduto(linha, livre) || !QuantidadeCabe())
        return;
    MemTable& t = *cab->ClientDataSet;
    // Item and colour are written only for a new row. An alteration keeps the ones it has, which
    // are what ties it to its sale row.
    if (Inclusao()) {
        t.append();
        t.fieldByName(QStringLiteral("item")) = static_cast<int>(dbvalue::toInt64(linha.value(QStringLiteral("ITEM"))));
        t.fieldByName(QStringLiteral("cor")) = linha.value(QStringLiteral("COR")).toString();
    } else {
        t.edit();
    }
    t.fieldByName(QStringLiteral("CdMrc")) = Edt_Produto->text().trimmed();
    // The table receives at most the first 40 characters of the description.
    t.fieldByName(QStringLiteral("DescrMerc")) = LblProduto->text().left(40);
    t.fieldByName(QStringLiteral("PrUnit")) = NumeroDevMercVendas(Edt_PrecoUnit->text());
    t.fieldByName(QStringLiteral("Qtde")) = NumeroDevMercVendas(Edt_Qtde->text());
    t.fieldByName(QStringLiteral("cfop")) = Edt_CfOp->text().trimmed();
    t.fieldByName(QStringLiteral("ICMS")) = NumeroDevMercVendas(Edt_Icms->text());
    t.post();
    accept();
}

// The quantity has its own check here; the other fields keep the base class's handling.
void TFrm_DetalhesDevMercVendas::SaidaDoCampo(QObject* campo)
{
    if (campo == Edt_Qtde)
        Edt_QtdeExit();
    else
        TItemDevolucaoVenda::SaidaDoCampo(campo);
}
