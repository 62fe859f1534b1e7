/*
 * Shows the discount rows kept in the memory table of the return editor that is open, and lets the
 * user append, change or remove them. The grid is bound to that table once, in the constructor,
 * while each button handler asks DevolucaoAbertaDosTitulos again for the editor's tables, client,
 * store and sale. Appending first checks the database for something left to discount and then the
 * totals in memory, and only then opens the detail dialog. Changing fills the same dialog from the
 * current row, and removing works on the current row directly.
 */
#include "returns/Unt_consultaDevTitulosVendas.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "returns/DevolucaoVenda.h"
#include "returns/TabelasDevolucaoVenda.h"
#include "returns/Unt_CabDevVendas.h"
#include "returns/Unt_CabDevVendasv.h"
#include "returns/Unt_DetalhesDevTitulosVendas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

TFrm_ConsultaDevTitulosVendas* Frm_ConsultaDevTitulosVendas = nullptr;

namespace {

void AvisoConsDevTitulos(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

} // namespace

DevolucaoDosTitulos DevolucaoAbertaDosTitulos()
{
    DevolucaoDosTitulos d;
    // When both editors exist the several-note one wins, because the one-note pointer is looked at
    // only if this one is null. With neither open the tables stay null, so aberta() is false and
    // the handlers return without doing anything.
    if (TFrm_CabDevVendasv* v = Frm_CabDevVendasv) {
        d.titulos = v->ClientDataSetTit;
        d.itens = v->ClientDataSet;
        d.cliente = v->Cliente();
        d.loja = v->Loja();
        d.numero = v->NumeroDevolucao();
        d.variasNotas = true;
    } else if (TFrm_CabDevVendas* u = Frm_CabDevVendas) {
        d.titulos = u->ClientDataSetTit;
        d.itens = u->ClientDataSet;
        d.cliente = u->CdClie;
        d.loja = u->Loja();
        d.numero = u->NumeroDevolucao();
        d.variasNotas = u->VariasNotas();
        // A return of several notes has no single sale, so it carries 0. Otherwise the typed text
        // is trimmed and converted: " 152 " gives 152, and a blank or non-numeric text gives 0.
        d.venda = d.variasNotas ? 0 : u->Edt_Venda->text().trimmed().toInt();
    }
    return d;
}

// The condition and the parameters from ParametrosTitulosDaDevolucao must be built from the same
// structure, since variasNotas chooses the form of both. Mixing two returns could leave a
// placeholder without its value.
QString CondicaoTitulosDaDevolucao(const DevolucaoDosTitulos& dev)
{
    return CondicaoTitulosDevolucaoVenda(dev.variasNotas);
}

QVariantMap ParametrosTitulosDaDevolucao(const DevolucaoDosTitulos& dev)
{
    return ParametrosTitulosDevolucaoVenda(dev.variasNotas, dev.cliente, dev.loja, dev.venda);
}

TFrm_ConsultaDevTitulosVendas::TFrm_ConsultaDevTitulosVendas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaDevTitulosVendas"));
    setWindowTitle(QStringLiteral("Desconto em títulos"));
    new TGuardaJanela(this);
    TFrameBase1 = new TFrameBase(this);
    TFrameBase1->setGeometry(0, 0, 780, TFrameBase1->sizeHint().height());
    TFrameBase1->Label1->setText(QStringLiteral("Desconto em títulos "));
    TFrameBase1->Tblistar->hide();
    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(0, TFrameBase1->sizeHint().height() + 2, 780, 300);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Modelo = new DataSetModel(DevolucaoAbertaDosTitulos().titulos, this);
    Modelo->setColumns({QStringLiteral("NPARCELA"), QStringLiteral("descrmeio"), QStringLiteral("Descontar"), QStringLiteral("obs")},
                       {QStringLiteral("Parc"), QStringLiteral("Meio de Pagamento"), QStringLiteral("Valor a descontar"),
                        QStringLiteral("Obs")});
    // Only the text colour is ruled here; for other roles an empty QVariant is returned.
    Modelo->setRoleRule([](int, int papel) -> QVariant {
        if (papel == Qt::ForegroundRole)
            return QBrush(QColor(0, 0, 128));
        return {};
    });
    Modelo->bindView(Dbg_Grid);
    const int larguras[] = {44, 257, 165, 279};
    for (int i = 0; i < 4; ++i)
        Dbg_Grid->setColumnWidth(i, larguras[i]);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { protegido([&] { TFrameBase1TbAlterarClick(); }); });
    connect(TFrameBase1->TbIncluir, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrameBase1TbIncluirClick(); }); });
    connect(TFrameBase1->TbAlterar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrameBase1TbAlterarClick(); }); });
    connect(TFrameBase1->TbExcluir, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrameBase1TbExcluirClick(); }); });
    connect(TFrameBase1->TbFechar, &TBotaoPainel::clicked, this, [this] { reject(); });
    // The extra 304 pixels are the 2 above the grid, its height of 300 and 2 below it.
    setFixedSize(780, TFrameBase1->sizeHint().height() + 304);
}

TFrm_ConsultaDevTitulosVendas::~TFrm_ConsultaDevTitulosVendas()
{
    // The pointer is cleared only while it still refers to this window, so destroying an older one
    // does not drop a newer one.
    if (Frm_ConsultaDevTitulosVendas == this)
        Frm_ConsultaDevTitulosVendas = nullptr;
}

void TFrm_ConsultaDevTitulosVendas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    move(105, 113);
}

void TFrm_ConsultaDevTitulosVendas::TFrameBase1TbIncluirClick()
{
    const DevolucaoDosTitulos dev = DevolucaoAbertaDosTitulos();
    if (!dev.aberta() || !DmQuiroval)
        return;
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // Adds what the receivables still owe. Titles of 100.00 with 30.00 discounted and 50.00 with
    // 50.00 discounted give 70.00. The inner coalesce keeps a null amount from losing its row in
    // the sum, and the outer one turns the null sum of no rows into 0, so a return without
    // receivables gets the same notice as one fully discounted. Rows waiting in the editor's table
    // are not counted here.
    q.setSql(QStringLiteral("select coalesce(sum(coalesce(VLTIT, 0) - coalesce(DESCONTO, 0)), 0) from CONTASARECEBER where ")
             + CondicaoTitulosDaDevolucao(dev));
    const QVariantMap parametros = ParametrosTitulosDaDevolucao(dev);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    if (CentavosDe(q.field(0).value()) == 0) {
        AvisoConsDevTitulos(dev.variasNotas ? QStringLiteral("Os títulos deste cliente já foram todos devolvidos.")
                                            : QStringLiteral("Os títulos desta venda já foram todos devolvidos."));
        return;
    }
    q.close();
    // This is the check that does see the rows in memory: once the discounts match the returned
    // items, another title would exceed them.
    if (TotaisDevolucaoBatem(*dev.itens, *dev.titulos)) {
        AvisoConsDevTitulos(QStringLiteral("Os títulos cadastrados já cobriram o total dos produtos devolvidos."));
        return;
    }
    auto* d = Frm_DetalhesDevTitulosVendas = new TFrm_DetalhesDevTitulosVendas(this);
    // The modal loop may end with the dialog already destroyed. The QPointer is null in that case
    // and deleting null does nothing, while a plain pointer would be freed twice.
    QPointer<TFrm_DetalhesDevTitulosVendas> guarda(d);
    d->setWindowTitle(QStringLiteral("Inclusão de Títulos"));
    ui::modal(d);
    delete guarda.data();
}

void TFrm_ConsultaDevTitulosVendas::TFrameBase1TbAlterarClick()
{
    const DevolucaoDosTitulos dev = DevolucaoAbertaDosTitulos();
    if (!dev.aberta())
        return;
    MemTable& t = *dev.titulos;
    // A double click on the grid also leads here, so the table may have no current row to read.
    if (t.isEmpty()) {
        AvisoConsDevTitulos(QStringLiteral("Arquivo vazio."));
        return;
    }
    auto* d = Frm_DetalhesDevTitulosVendas = new TFrm_DetalhesDevTitulosVendas(this);
    QPointer<TFrm_DetalhesDevTitulosVendas> guarda(d);
    d->setWindowTitle(QStringLiteral("Alteração de Títulos"));
    d->Edt_Valor->setText(br::formatFloat(QStringLiteral("###,##0.00"), t.fieldByName(QStringLiteral("Descontar")).asFloat()));
    d->Edt_Parcela->setText(t.fieldByName(QStringLiteral("NPARCELA")).asString());
    // A change stays on the receivable already chosen: instalment and lookup are locked, and the
    // hidden sequence label carries the key. All the fields are filled before the modal loop
    // starts.
    d->Edt_Parcela->setEnabled(false);
    d->BtnTitulo->setEnabled(false);
    d->LblSequencia->setText(t.fieldByName(QStringLiteral("SeqContasaReceber")).asString());
    d->Edt_Historico->setText(t.fieldByName(QStringLiteral("obs")).asString());
    ui::modal(d);
    delete guarda.data();
}

void TFrm_ConsultaDevTitulosVendas::TFrameBase1TbExcluirClick()
{
    const DevolucaoDosTitulos dev = DevolucaoAbertaDosTitulos();
    if (!dev.aberta())
        return;
    MemTable& t = *dev.titulos;
    if (t.isEmpty()) {
        AvisoConsDevTitulos(QStringLiteral("Arquivo vazio."));
        return;
    }
    // The question names the sequence of the current row and remove() takes that same row. Only
    // the memory table changes.
    if (AvisoUsuario(QStringLiteral("Deseja excluir o título  ") + t.fieldByName(QStringLiteral("SeqContasaReceber")).asString()
                         + QStringLiteral(" ?"),
                     QStringLiteral("SN"), QStringLiteral("P")))
        t.remove();
}
