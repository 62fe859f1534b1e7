/*
 * Drives the window of a sales return made against one sale. For a new return, leaving the sale's
 * field checks the sale, copies what is left to return of its items into the item table and locks
 * the field so that the load happens once. For a stored return, AoAbrir switches the window to
 * alteration and FormShow reopens the data module's two queries and copies their rows into the
 * same in-memory tables. Totals, grid and save checks work on those tables in both cases. The
 * window's title tells the two modes apart, so it must be set before anything that asks
 * Inclusao().
 */
#include "returns/Unt_CabDevVendas.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "fiscal/nfe/NotaDevolucaoVendaNfe.h"
#include "platform/Dialogs.h"
#include "returns/TabelasDevolucaoVenda.h"
#include "returns/Unt_detalhesDevMercVendas.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <functional>
#include <map>

TFrm_CabDevVendas* Frm_CabDevVendas = nullptr;

namespace {

void AvisoDevVendas(const QString& texto, const QString& icone = QStringLiteral("I"))
{
    AvisoUsuario(texto, QStringLiteral("OK"), icone);
}

// The rows of a sale's or a stored return's items, from the query's current row on, appended to
// the item table (a colour not given is empty text).
// Every row of the query appended; `quanto`, when given, says how much of a row to take (none at
// or below zero).
void AcrescentaItensDevVendas(Query& q, MemTable& t,
                              const std::function<double(const QString& produto, const QString& cor, double quantidade)>& quanto = {})
{
    {
        // The guard lives in this inner block, so the attached views are enabled again before
        // first() moves the cursor and can follow it.
        const DataSet::ControlsDisabled parado(t);
        for (; !q.eof(); q.next()) {
            double quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
            if (quanto) {
                quantidade = quanto(q.fieldByName(QStringLiteral("CDMRC")).asString().trimmed(),
                                    q.fieldByName(QStringLiteral("COR")).asString().trimmed(), quantidade);
                // Quantities are doubles, so a rest that should be zero can keep a trace: 0.8 less
                // 0.7 less 0.1 leaves about 8e-17. The tolerance keeps such a trace from becoming
                // an item.
                if (quantidade <= 1e-9)
                    continue;
            }
            t.append();
            t.fieldByName(QStringLiteral("item")) = q.fieldByName(QStringLiteral("ITEM")).asInteger();
            t.fieldByName(QStringLiteral("CdMrc")) = q.fieldByName(QStringLiteral("CDMRC")).asString();
            const QString cor = q.fieldByName(QStringLiteral("COR")).asString().trimmed();
            t.fieldByName(QStringLiteral("cor")) = cor.isNull() ? QStringLiteral("") : cor;
            // Cut to the 40 characters that the table's DescrMerc field is declared with.
            t.fieldByName(QStringLiteral("DescrMerc")) = q.fieldByName(QStringLiteral("DESCRMERC")).asString().left(40);
            t.fieldByName(QStringLiteral("PrUnit")) = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
            // Writes the quantity allowed by `quanto`, which may be less than the one in the
            // query's row.
            t.fieldByName(QStringLiteral("Qtde")) = quantidade;
            t.fieldByName(QStringLiteral("Desconto")) = q.fieldByName(QStringLiteral("DESCONTO")).asFloat();
            t.fieldByName(QStringLiteral("cfop")) = q.fieldByName(QStringLiteral("CFOP")).asString();
            t.fieldByName(QStringLiteral("ICMS")) = q.fieldByName(QStringLiteral("ICMS")).asFloat();
            // A stored return's row keeps the sale it came from, part of its key.
            if (const Field* venda = q.findField(QStringLiteral("NBOLETOVENDA")); venda && venda->asInteger() > 0)
                t.fieldByName(QStringLiteral("Venda")) = QString::number(venda->asInteger());
            t.post();
        }
    }
    t.first();
}

} // namespace

// Points the data module's two shared queries at one return and leaves them open, for
// CarregaProdutos and CarregaTitulos to read. Each is closed before its text changes, so the rows
// of a return opened earlier are dropped.
void AbreDevolucaoVendaGravada(const QString& loja, int numero)
{
    if (!DmQuiroval)
        return;
    Query& itens = *DmQuiroval->Qr_ProdDevVendas;
    itens.close();
    // Left joins keep an item in the list even when its product or store is no longer registered;
    // its description is then null. Store and number together pick the return.
    itens.setSql(QStringLiteral(
        "select DEVMERCVENDAS.*, MERCAD.DESCRMERC, LOJA.FANTASIA from DEVMERCVENDAS "
        "left join MERCAD on MERCAD.CDMRC = DEVMERCVENDAS.CDMRC left join LOJA on LOJA.CDLOJA = DEVMERCVENDAS.CDLOJA "
        "where DEVMERCVENDAS.NBOLETO = :NBOLETO and DEVMERCVENDAS.CDLOJA = :CDLOJA "
        "order by DEVMERCVENDAS.ITEM, DEVMERCVENDAS.CDMRC, DEVMERCVENDAS.COR"));
    itens.setParam(QStringLiteral("NBOLETO"), numero);
    itens.setParam(QStringLiteral("CDLOJA"), loja);
    itens.open();
    Query& titulos = *DmQuiroval->Qr_DevTitulosVendas;
    titulos.close();
    // The left join keeps an entry whose receivable no longer exists; SEQUENCIA is then null while
    // SEQCONTASRECEBER still holds the number stored with the return.
    titulos.setSql(QStringLiteral(
        "select DEVTITULOSVENDAS.*, CONTASARECEBER.SEQUENCIA from DEVTITULOSVENDAS "
        "left join CONTASARECEBER on CONTASARECEBER.SEQUENCIA = DEVTITULOSVENDAS.SEQCONTASRECEBER "
        "where DEVTITULOSVENDAS.NBOLETO = :NBOLETO and DEVTITULOSVENDAS.CDLOJA = :CDLOJA "
        "order by DEVTITULOSVENDAS.NPARCELA, DEVTITULOSVENDAS.SEQCONTASRECEBER"));
    titulos.setParam(QStringLiteral("NBOLETO"), numero);
    titulos.setParam(QStringLiteral("CDLOJA"), loja);
    titulos.open();
}

// Builds the widgets and then declares which header column each one stands for. The window starts
// as a new return and stays so until AoAbrir changes its title.
TFrm_CabDevVendas::TFrm_CabDevVendas(QWidget* parent) : TEditorDevolucaoVenda(parent)
{
    setObjectName(QStringLiteral("Frm_CabDevVendas"));
    // The title is also the window's mode: Inclusao() looks for its first five letters, so
    // rewording it can turn a new return into an alteration.
    setWindowTitle(QStringLiteral("Inclusão de devolução de vendas de uma nota "));

    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("PnlCabecalho"));
    corpo->setGeometry(4, 4, 900, 250);
    TGradeTela g(corpo, 2, 2, 90);

    CriaNumero(corpo, g);
    Edt_Venda = EditCabecalho(corpo, "Edt_Venda", 10);
    AceitaSoNumeros(Edt_Venda);
    BtnVenda = CriaBotaoTela(corpo, "BtnVenda", QStringLiteral("..."));
    LblCliente = CriaRotuloTela(corpo, "LblCliente", 200);
    g.codigo(QStringLiteral("Nº Espelho"), Edt_Venda, BtnVenda, LblCliente);

    QHBoxLayout* linhaCompra = CriaGrupoDaData(corpo);
    edt_NfeVenda = EditCabecalho(GpCompra, "edt_NfeVenda", 10);
    // Read only because the number comes from the sale: CarregaProdDaVenda fills it.
    edt_NfeVenda->setReadOnly(true);
    edt_NfeVenda->setMinimumWidth(100);
    Edt_Nf = EditCabecalho(GpCompra, "Edt_Nf", 10);
    Edt_Nf->setMinimumWidth(100);
    PoeNaLinha(linhaCompra, {{"Data", Dtp_Devolucao}, {"NFe Venda", edt_NfeVenda}, {"NFe Entrada", Edt_Nf}});
    g.sozinho(GpCompra, 2);

    RgCarregar = new TRadioGroup(QStringLiteral("Carregar produtos"), {QStringLiteral("Sim"), QStringLiteral("Não")}, corpo);
    RgCarregar->setObjectName(QStringLiteral("RgCarregar"));
    // Index 0 is "Sim", the value Edt_VendaExit tests before it loads the sale's items.
    RgCarregar->setItemIndex(0);
    g.sozinho(RgCarregar);
    CriaFrete(corpo, g);
    CriaCfop(corpo, g);
    CriaTransportador(corpo, g, 1);

    QGroupBox* credito = CriaCreditoDevolucaoVenda(corpo, ChkDesconta, BtnTitulos);
    g.sozinho(credito);
    Edt_Obs = EditCabecalho(corpo, "Edt_Obs", 60);
    g.campo(QStringLiteral("Observação"), Edt_Obs);
    // Hidden fields that still stand for header columns: Edt_Pgto supplies TIPO, "0" unless a
    // stored return brings another value, and Edt_Icms holds the place of ICMS.
    Edt_Pgto = EditCabecalho(this, "Edt_Pgto", 2);
    Edt_Pgto->setText(QStringLiteral("0"));
    Edt_Pgto->hide();
    Edt_Icms = EditCabecalho(this, "Edt_Icms", 6);
    Edt_Icms->setText(QStringLiteral("0,00"));
    Edt_Icms->hide();
    g.fim();

    CriaGrade(QRect(4, 260, 900, 250), {QStringLiteral("cfop"), QStringLiteral("ICMS")},
              {QStringLiteral("CFOP"), QStringLiteral("ICMS %")}, 600, 516, 544);
    Liga(BtnVenda, [this] { BtnVendaClick(); });
    Conclui(908, 612);
    // The date group opens once a sale is chosen.
    GpCompra->setEnabled(false);
    // The sale's number is kept in the column NF and the entry note in NF1. The entries with their
    // own functions have one that takes the stored value and one that gives the value to write; a
    // null client is read as 0.
    DeclaraCabecalhoDevolucao({
        CampoTela{Edt_Venda, "NF", FormaCampo::Aparado},
        CampoTela{Edt_Nf, "NF1", FormaCampo::Aparado},
        CampoTela{Edt_Obs, "OBS", FormaCampo::Aparado},
        CampoTela{Edt_Pgto, "TIPO", FormaCampo::Aparado},
        // The client of the sale (or of the stored return), shown only by its name.
        CampoProprioTela(
            nullptr, "CDCLIE", [this](const QVariant& v) { CdClie = v.isNull() ? 0 : static_cast<int>(dbvalue::toInt64(v)); },
            [this]() -> QVariant { return CdClie; }),
        // This editor keeps no header rate: a return of several notes altered here is saved with 0.
        CampoProprioTela(
            Edt_Icms, "ICMS", [](const QVariant&) {}, []() -> QVariant { return QVariant::fromValue(Decimal(0, 2)); }),
    });
}

TFrm_CabDevVendas::~TFrm_CabDevVendas()
{
    // Clears the global pointer just when it still points here, so that destroying an older window
    // does not lose a newer one.
    if (Frm_CabDevVendas == this)
        Frm_CabDevVendas = nullptr;
}

// "Inclusão de devolução..." gives true and "Alteração de devolução..." gives false. No separate
// flag is kept.
bool TFrm_CabDevVendas::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

// Recognises a stored return of several notes by its key not being a sale of its own client. With
// 1234 in the field, it is a return of one sale if the store has sale 1234 for CdClie; if that
// sale is missing or belongs to another client, or the text is not a number, the answer is true.
// CdClie must therefore be loaded before this is asked.
bool TFrm_CabDevVendas::VariasNotas() const
{
    if (Inclusao() || !DmQuiroval)
        return false;
    bool numero = false;
    const int venda = Edt_Venda->text().trimmed().toInt(&numero);
    return !numero
        || BuscaLinha(DmQuiroval->DbQuiroval,
                      QStringLiteral("select 1 from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO and TBOLETO = 'V' "
                                     "and CDCLIE = :CDCLIE"),
                      {{QStringLiteral("CDLOJA"), Loja()}, {QStringLiteral("NBOLETO"), venda}, {QStringLiteral("CDCLIE"), CdClie}})
               .isEmpty();
}

// ------------------------------------------------------------------ opening

void TFrm_CabDevVendas::AoAbrir(const DataSet& linha)
{
    // Changed first because it takes the window out of inclusion mode, which FormShow,
    // ConfereChave and Edt_VendaExit all consult.
    setWindowTitle(QStringLiteral("Alteração de devolução de vendas"));
    LblBoleto->setText(linha.fieldByName(QStringLiteral("NBOLETO")).asString().trimmed());
    // A stored return keeps its sale and date.
    GpCompra->setEnabled(false);
    Edt_Venda->setEnabled(false);
    BtnVenda->setEnabled(false);
    Dtp_Devolucao->setEnabled(false);
    // A stored return with an empty TIPO goes on with "0", the same value a new return starts
    // with.
    if (Edt_Pgto->text().trimmed().isEmpty())
        Edt_Pgto->setText(QStringLiteral("0"));
}

void TFrm_CabDevVendas::FormShow()
{
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    move(105, 113);
    // The item loader appends without emptying, so the tables are cleared here; otherwise showing
    // the window again would list every stored item twice.
    ClientDataSet->emptyTable();
    ClientDataSetTit->emptyTable();
    BtnTitulos->setEnabled(ChkDesconta->isChecked());
    if (!Inclusao()) {
        // The queries must be reopened for this return before the two loads below, which copy
        // whatever rows are open.
        if (NumeroDevolucao() > 0)
            AbreDevolucaoVendaGravada(Loja(), NumeroDevolucao());
        CarregaProdutos();
        CarregaTitulos();
    }
    {
        // The flag is raised just for this call and goes back to its earlier value when the block
        // ends, even through an exception.
        const QScopedValueRollback<bool> avisando(avisando_, true);
        Descricoesf2();
    }
    // Comes after the loads, so the total covers the stored items.
    Totaliza();
    if (Inclusao())
        Edt_Venda->setFocus();
    // A return of several notes shows its own note where a sale's number would be.
    if (VariasNotas())
        for (QLabel* rotulo : findChildren<QLabel*>())
            if (rotulo->buddy() == Edt_Venda)
                rotulo->setText(QStringLiteral("N.F."));
}

// Copies the stored return's rows with their full quantities, since no limit is passed. Does
// nothing when the query was not opened.
void TFrm_CabDevVendas::CarregaProdutos()
{
    if (!DmQuiroval || !DmQuiroval->Qr_ProdDevVendas->active())
        return;
    Query& q = *DmQuiroval->Qr_ProdDevVendas;
    // The append starts at the query's current row, so the query is taken back to its first row
    // before the copy.
    q.first();
    AcrescentaItensDevVendas(q, *ClientDataSet);
}

// Replaces the discount table's contents. It is emptied before the query is tested, so with no
// open query the result is an empty table and not the earlier rows.
void TFrm_CabDevVendas::CarregaTitulos()
{
    MemTable& t = *ClientDataSetTit;
    t.emptyTable();
    if (!DmQuiroval || !DmQuiroval->Qr_DevTitulosVendas->active())
        return;
    Query& q = *DmQuiroval->Qr_DevTitulosVendas;
    const DataSet::ControlsDisabled parado(t);
    for (q.first(); !q.eof(); q.next()) {
        t.append();
        t.fieldByName(QStringLiteral("NPARCELA")) = q.fieldByName(QStringLiteral("NPARCELA")).asInteger();
        t.fieldByName(QStringLiteral("SeqContasaReceber")) = q.fieldByName(QStringLiteral("SEQCONTASRECEBER")).asInteger();
        t.fieldByName(QStringLiteral("obs")) = q.fieldByName(QStringLiteral("OBS")).asString();
        t.fieldByName(QStringLiteral("Descontar")) = q.fieldByName(QStringLiteral("VALORADESCONTAR")).asFloat();
        t.fieldByName(QStringLiteral("CdMpg")) = q.fieldByName(QStringLiteral("CDMPG")).asString();
        t.fieldByName(QStringLiteral("dtvnc")) = q.fieldByName(QStringLiteral("DTVENC")).value();
        t.post();
    }
    t.first();
}

// ------------------------------------------------------------------ the codes

bool TFrm_CabDevVendas::ConfereChave()
{
    Database& db = DmQuiroval->DbQuiroval;
    // A stored return keeps its client: one of several notes carries its own note number, no sale.
    if (!Inclusao()) {
        // The name comes from the client kept with the return, not from the text in Edt_Venda,
        // which may be a note number and no sale.
        LblCliente->setText(BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), db,
                                       QString::number(CdClie)));
        return true;
    }
    const QString venda = Edt_Venda->text().trimmed();
    // An empty field may be left freely; the missing number is refused at the save by
    // DevolucaoProntaParaGravar.
    if (venda.isEmpty()) {
        LblCliente->clear();
        return true;
    }
    bool ok = false;
    const int numero = venda.toInt(&ok);
    // Text that does not fit an int gives an empty row without a query and is told as a sale not
    // registered.
    const QVariantMap r =
        ok ? BuscaLinha(db,
                        QStringLiteral("select CDCLIE from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                                       "and TBOLETO = 'V'"),
                        {{QStringLiteral("CDLOJA"), Loja()}, {QStringLiteral("NBOLETO"), numero}})
           : QVariantMap();
    if (r.isEmpty()) {
        QApplication::beep();
        LblCliente->clear();
        AvisoDevVendas(QStringLiteral("A venda não foi cadastrada."));
        // A disabled widget cannot take the focus, and the field is disabled once the sale is
        // locked.
        if (Edt_Venda->isEnabled())
            Edt_Venda->setFocus();
        return false;
    }
    // Keeps the sale's client for the header's CDCLIE column and for the search of what is left to
    // return. A refused sale returns above and leaves CdClie as it was.
    CdClie = static_cast<int>(dbvalue::toInt64(r.value(QStringLiteral("CDCLIE"))));
    LblCliente->setText(BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), db,
                                   QString::number(CdClie)));
    return true;
}

// Fills the item table from the sale typed in Edt_Venda, each row limited to what can still be
// returned. CdClie must already hold the sale's client, which ConfereChave sets, because the
// search for the rest uses it.
void TFrm_CabDevVendas::CarregaProdDaVenda()
{
    if (!DmQuiroval)
        return;
    Database& db = DmQuiroval->DbQuiroval;
    const QVariantMap cab = BuscaLinha(db,
                                       QStringLiteral("select NFE from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                                                      "and TBOLETO = 'V'"),
                                       {{QStringLiteral("CDLOJA"), Loja()}, {QStringLiteral("NBOLETO"), Edt_Venda->text().trimmed().toInt()}});
    edt_NfeVenda->setText(dbvalue::toString(cab.value(QStringLiteral("NFE"))).trimmed());
    Query q(db, DmQuiroval->IBTransactionQuiroval);
    // A row with a null TBOLETO counts as a sale's row, through the coalesce; rows of other kinds
    // under the same number are left out.
    q.setSql(QStringLiteral(
        "select MERCVENDAS.ITEM, MERCVENDAS.CDMRC, MERCVENDAS.COR, MERCVENDAS.QUANTIDADE, MERCVENDAS.PRUNIT, "
        "MERCVENDAS.DESCONTO, MERCVENDAS.CFOP, MERCVENDAS.ICMS, MERCAD.DESCRMERC from MERCVENDAS "
        "left join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC where MERCVENDAS.CDLOJA = :CDLOJA "
        "and MERCVENDAS.NBOLETO = :NBOLETO and coalesce(MERCVENDAS.TBOLETO, 'V') = 'V' order by MERCVENDAS.ITEM"));
    q.setParam(QStringLiteral("CDLOJA"), Loja());
    q.setParam(QStringLiteral("NBOLETO"), Edt_Venda->text().trimmed().toInt());
    q.open();
    // A sale without items ends here with no message, which keeps it apart from one whose items
    // were all returned.
    if (q.eof())
        return;
    // Each row brings what is left of it: what earlier returns of either kind took back is not
    // offered again.
    std::map<QString, double> restos;
    AcrescentaItensDevVendas(q, *ClientDataSet, [&](const QString& produto, const QString& cor, double quantidade) {
        // The separator keeps product "AB" with colour "C" apart from product "A" with colour
        // "BC". Upper case lets rows that differ in letter case share one rest.
        const QString chave = produto.toUpper() + QLatin1Char('\x1f') + cor.toUpper();
        // The rest is fetched once for each product and colour and then used up by the rows in
        // order. With rows of 5 and 3 and a rest of 4, the first takes min(5, 4) = 4 and leaves 0;
        // the second takes 0 and is skipped. Asking again for the second row would offer 3 more
        // than can be returned.
        if (!restos.count(chave))
            restos[chave] = QuantidadeADevolver(DmQuiroval->IBTransactionQuiroval, Loja(), Edt_Venda->text(), CdClie, produto,
                                                cor, 0)
                                .resto;
        const double leva = std::min(quantidade, restos[chave]);
        restos[chave] -= leva;
        return leva;
    });
    // The query had rows, so a table still empty means that none of them had anything left.
    if (ClientDataSet->isEmpty()) {
        AvisoDevVendas(QStringLiteral("Os produtos desta venda já foram todos devolvidos."));
        return;
    }
    // A sale whose note's items were not kept as issued: the return's note takes today's writer's.
    const int venda = Edt_Venda->text().trimmed().toInt();
    if (nfe::VendaSemItensEmitidosNfe(db, Loja(), venda))
        AvisoDevVendas(nfe::MensagemVendasRefeitasNfe({venda}));
}

// Disabling the field is more than looks: Edt_VendaExit tests isEnabled() before loading, so this
// is what stops a second load.
void TFrm_CabDevVendas::TravaVenda()
{
    Edt_Venda->setEnabled(false);
    BtnVenda->setEnabled(false);
}

// Gives false when a check refuses, which BtnVendaClick uses to stop. The loading part is for a
// new return whose sale is filled in and not yet locked; in other cases the checks are all that
// happens.
bool TFrm_CabDevVendas::Edt_VendaExit()
{
    if (!Descricoesf2())
        return false;
    if (Inclusao() && Edt_Venda->isEnabled() && !Edt_Venda->text().trimmed().isEmpty()) {
        // A sale whose items were loaded is locked: leaving the field again never loads them twice.
        if (RgCarregar->ItemIndex() == 0) {
            CarregaProdDaVenda();
            // Follows the load, which wrote each row's CFOP from the sale.
            CfopDoCabecalhoNosItens();
            TravaVenda();
        }
        // Reached with "Não" as well: the items are then left for the user to enter, the sale
        // stays unlocked and the date group opens all the same.
        Totaliza();
        GpCompra->setEnabled(true);
    }
    return true;
}

// ------------------------------------------------------------------ lookups

void TFrm_CabDevVendas::BtnVendaClick()
{
    // The search is described twice, as a whole statement and as its tables, columns, filter and
    // order. A change to one has to be repeated in the others so that they describe the same rows.
    // CDLOJA is bound at the end and limits the search to the return's store.
    BuscaTelaCampo b{DmQuiroval->Qr_CabVendas,
                     QStringLiteral("select CABVENDAS.NBOLETO, CABVENDAS.NF, CABVENDAS.NFE, CABVENDAS.DTVND, CLIENTES.FANTASIA "
                                    "from CABVENDAS left join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE "
                                    "left join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM "
                                    "where CABVENDAS.TBOLETO = 'V' and CABVENDAS.CDLOJA = :CDLOJA"),
                     QStringLiteral("CABVENDAS left join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE "
                                    "left join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM"),
                     QStringLiteral("CABVENDAS.NBOLETO, CABVENDAS.NF, CABVENDAS.NFE, CABVENDAS.DTVND, CLIENTES.FANTASIA"),
                     QStringLiteral("where CABVENDAS.TBOLETO = 'V' and CABVENDAS.CDLOJA = :CDLOJA"),
                     QStringLiteral(" order by CABVENDAS.NBOLETO desc"),
                     {{QStringLiteral("NBoleto"), QStringLiteral("Numero da Venda"), 145},
                      {QStringLiteral("Nf"), QStringLiteral("Nota Fiscal"), 113},
                      {QStringLiteral("Nfe"), QStringLiteral("Nf-e"), 113},
                      {QStringLiteral("DtVnd"), QStringLiteral("Data venda")},
                      {QStringLiteral("Fantasia"), QStringLiteral("Cliente"), 615}},
                     QStringLiteral("NBoleto"),
                     {},
                     QStringLiteral("Venda"),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em vendas"),
                     {{QStringLiteral("CDLOJA"), Loja()}}};
    {
        // Raised while the search window is open and restored when the block ends, before
        // Edt_VendaExit runs its checks below.
        const QScopedValueRollback<bool> avisando(avisando_, true);
        AbreBusca(b, Edt_Venda, nullptr);
    }
    // Edt_VendaExit runs inside this condition, so the sale is checked and its items loaded before
    // the lock. An empty field, a refused sale or a stored return stops here.
    if (Edt_Venda->text().trimmed().isEmpty() || !Edt_VendaExit() || !Inclusao())
        return;
    {
        // Locks the sale even when its products were not loaded, unlike a typed number, which is
        // locked just after a load.
        TravaVenda();
        CarregaTitulos();
        GpCompra->setEnabled(true);
    }
}

// ------------------------------------------------------------------ items

TItemDevolucaoVenda* TFrm_CabDevVendas::NovoItem()
{
    // The new window is kept in its global pointer as well as returned, and has this editor as its
    // parent.
    return Frm_DetalhesDevMercVendas = new TFrm_DetalhesDevMercVendas(this);
}

// ------------------------------------------------------------------ save

void TFrm_CabDevVendas::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    SalvaDocumento();
}

// The field checks go in as a function, so their database searches run just when the discounts,
// the sale's number and the items have passed.
bool TFrm_CabDevVendas::ConfereDocumento()
{
    // What leaving a field refuses is refused here too, whichever field was typed last.
    return DevolucaoProntaParaGravar(ChkDesconta, *ClientDataSet, *ClientDataSetTit, Edt_Venda,
                                     QStringLiteral("Informe o número da venda."), [this] { return Descricoesf2(); },
                                     Dtp_Devolucao);
}

// ------------------------------------------------------------------ keys

void TFrm_CabDevVendas::SaidaDoCampo(QObject* campo)
{
    // The sale's field is handled here because leaving it may also load items, lock the field and
    // open the date group. The result is not used: a refusal has already been told.
    if (campo == Edt_Venda)
        Edt_VendaExit();
    else
        TEditorDevolucaoVenda::SaidaDoCampo(campo);
}
