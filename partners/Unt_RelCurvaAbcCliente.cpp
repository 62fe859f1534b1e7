/*
 * Ranks clients by what they bought in a period and prints each one's share of the grand total.
 * VendasPorClienteAbc reads one summed row per client from the database; Monta copies those rows
 * into the in-memory ClientDataSet, whose index puts the largest totals first, and adds up
 * TotalGeral on the way. The report walks the in-memory table and works out each percentage as the
 * row is printed, so the grand total must be complete before the preview starts.
 */
#include "partners/Unt_RelCurvaAbcCliente.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "partners/RelatoriosClientes.h"
#include "db/BrLocale.h"

#include <QDateEdit>
#include <QLabel>
#include <QShowEvent>

TFrm_RelCurvaAbcCliente* Frm_RelCurvaAbcCliente = nullptr;

// Sums the sales of one store, keeping those with tboleto V, over a period that includes both end
// dates. Clients with no such sale produce no row, and the list comes back in order of client
// code. The rows are copied out, so the result does not depend on the local query.
QList<LinhaCurvaAbc> VendasPorClienteAbc(Database& db, const QString& loja, const QDate& inicio, const QDate& fim,
                                         const RestricaoClientes& restricao)
{
    Query q(db);
    // May be empty, which means no further limit; the "and" is therefore added only together with
    // a condition, as a dangling one would break the SQL.
    const QString condicao = restricao.Condicao();
    q.setSql(QStringLiteral(
        "select clientes.cdclie,clientes.Nome,sum(totboleto) as valor, count(*) as NumeroVendas from cabvendas,clientes"
        " Where CabVendas.tboleto='V' and CabVendas.Cdclie=Clientes.CdClie"
        " and cabvendas.CdLoja=:CdLoja and (CabVendas.DtVnd Between :Data1 and :Data2)")
        + (condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao)
        + QStringLiteral(" Group by clientes.cdclie,clientes.nome order by clientes.cdclie,clientes.nome"));
    // Comes after setSql because the values belong to placeholders inside the condition that was
    // just built into the text.
    restricao.Vincula(q);
    q.setParam(QStringLiteral("CdLoja"), loja);
    q.setParam(QStringLiteral("Data1"), inicio);
    q.setParam(QStringLiteral("Data2"), fim);
    QList<LinhaCurvaAbc> linhas;
    for (q.open(); !q.eof(); q.next())
        linhas.append({q.fieldByName(QStringLiteral("CDCLIE")).asInteger(), q.fieldByName(QStringLiteral("NOME")).asString(),
                       q.fieldByName(QStringLiteral("NUMEROVENDAS")).asInteger(),
                       q.fieldByName(QStringLiteral("VALOR")).asFloat()});
    return linhas;
}

// Gives the share on a scale of 0 to 100: 250 out of 1000 is 250 * 100 / 1000 = 25.
double PercentualCurvaAbc(double total, double totalGeral)
{
    // A period whose sales all total zero has no shares to give.
    return totalGeral == 0 ? 0 : total * 100 / totalGeral;
}

// Builds the window, the table's field definitions and the report layout, in that order.
// ClientDataSet is created in the initializer list because MontaRelatorio binds the detail band to
// it.
TFrm_RelCurvaAbcCliente::TFrm_RelCurvaAbcCliente(QWidget* parent)
    : QDialog(parent), ClientDataSet(std::make_unique<MemTable>())
{
    setObjectName(QStringLiteral("Frm_RelCurvaAbcCliente"));
    setWindowTitle(QString::fromUtf8("Estatística de vendas por clientes - Curva ABC"));
    // Closing the dialog deletes it, so it has to be created with new, and the destructor is what
    // resets the global pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(665, 170);
    new TGuardaJanela(this);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    TFrame11->Label1->setText(QStringLiteral("Estatistica de Clientes "));
    // Makes a caption and its date box as children of the dialog, which frees them. The caption is
    // placed 3 pixels lower than the box to line up the text, so a box at 90 has its caption at
    // 93.
    const auto picker = [this](const char* nome, const char* rotulo, int topo) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), this);
        l->setGeometry(16, topo + 3, 200, 17);
        auto* d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setGeometry(220, topo, 110, 23);
        return d;
    };
    Dtp_Data1 = picker("Dtp_Data1", "Data inicial .......................", 90);
    Dtp_Data2 = picker("Dtp_Data2", "Data final .........................", 122);
    // The keyboard handler gets the same two actions as the buttons connected below, so a listing
    // or a close runs the same code whichever way it is asked for.
    new TTeclasFiltroCliente(this, {Dtp_Data1, Dtp_Data2}, [this] { TFrame11TbListarClick(); },
                             [this] { TFrame11TbFecharClick(); });
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbListarClick(); });
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbFecharClick(); });

    // The definitions must be in place before Monta calls createDataSet. The 60 characters for the
    // name are matched by the cut made when a row is copied in.
    ClientDataSet->addFieldDef(QStringLiteral("Cliente"), FieldType::String, 60);
    ClientDataSet->addFieldDef(QStringLiteral("NumeroVendas"), FieldType::Integer);
    ClientDataSet->addFieldDef(QStringLiteral("Total"), FieldType::Float);
    ClientDataSet->addFieldDef(QStringLiteral("cdclie"), FieldType::Integer);
    // Equal totals keep the order of the client codes.
    ClientDataSet->setIndexFieldNames(QStringLiteral("Total DESC;cdclie"));
    MontaRelatorio();
}

TFrm_RelCurvaAbcCliente::~TFrm_RelCurvaAbcCliente()
{
    if (Frm_RelCurvaAbcCliente == this)
        Frm_RelCurvaAbcCliente = nullptr;
}

// Qt sends a show event again when a hidden or minimized window comes back, so mostrada_ limits
// the setup to the first time; otherwise the dates chosen by the user would jump back to today.
void TFrm_RelCurvaAbcCliente::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    move(105, 113);
    Dtp_Data1->setDate(QDate::currentDate());
    Dtp_Data2->setDate(QDate::currentDate());
    Dtp_Data1->setFocus();
}

// The auxiliary tables are closed first, if there is a main window, and the dialog then handles
// the event as usual.
void TFrm_RelCurvaAbcCliente::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    QDialog::closeEvent(event);
}

void TFrm_RelCurvaAbcCliente::MontaRelatorio()
{
    QuickRep1.documentTitle = QString::fromUtf8("Estatística de Vendas por Clientes Curva ABC");
    QuickRep1.paper = report::Paper::A4;
    QuickRep1.margins = {19, 10, 10, 7};

    report::Band& cab = QuickRep1.columnHeader(110);
    cab.name = QStringLiteral("QRBand2");
    cab.addLabel(QStringLiteral("Data "), 0, 4);
    cab.addSystemData(report::SysKind::Date, 40, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 22);
    cab.addSystemData(report::SysKind::Time, 40, 22);
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QString::fromUtf8("Estatística de Vendas por Clientes Curva ABC"), 0, 28)
        .fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QString::fromUtf8("Página :"), 640, 4);
    cab.addSystemData(report::SysKind::PageNumber, 725, 4).alignRight();
    QrLblParametros = &cab.addLabel(QString(), 0, 54);
    QrLblParametros->fullWidth().alignCenter().bold().fontSize(11);
    cab.addHLine(0, 80);
    // For right-aligned headings x is the right edge, and it equals the right edge of the column
    // below: 420 + 90 = 510 for the quantity, 520 + 110 = 630 for the amount, 645 + 80 = 725 for
    // the percentage. Widening a column means moving its heading as well.
    for (auto [texto, x, direita] : {std::tuple{"Código", 64, true}, {"Cliente", 70, false}, {"Qtde Vendas", 510, true},
                                     {"Faturado", 630, true}, {"% ", 725, true}}) {
        report::Label& l = cab.addLabel(QString::fromUtf8(texto), x, 84);
        l.bold().fontSize(12);
        if (direita)
            l.alignRight();
    }
    cab.addHLine(0, 106);

    // The rows are printed in the order of the table's index, so no sorting is needed here.
    report::Band& det = QuickRep1.detail(*ClientDataSet, 18);
    det.name = QStringLiteral("BandaDetalhes");
    det.font = QuickRep1.font;
    det.font->setPointSizeF(9);
    // The code's column is as wide as its heading, which would otherwise start left of the margin.
    det.addField(QStringLiteral("cdclie"), 0, 0, 64).alignRight();
    det.addField(QStringLiteral("Cliente"), 70, 0, 340);
    det.addField(QStringLiteral("NumeroVendas"), 420, 0, 90).alignRight();
    det.addField(QStringLiteral("Total"), 520, 0, 110).format(QStringLiteral(",0.00")).alignRight();
    LblPerc = &det.addLabel(QString(), 645, 0, 80);
    LblPerc->alignRight();
    det.beforePrint = [this](report::Band&, bool&) { BandaDetalhesBeforePrint(); };

    report::Band& sum = QuickRep1.summary(28);
    sum.name = QStringLiteral("BandaSumario");
    sum.addHLine(0, 2);
    sum.addLabel(QStringLiteral("Total Geral"), 60, 8).bold();
    // Ends at 480 + 150 = 630, directly under the amounts that it totals.
    Lbltotal = &sum.addLabel(QString(), 480, 8, 150);
    Lbltotal->alignRight().bold();
    sum.beforePrint = [this](report::Band&, bool&) { BandaSumarioBeforePrint(); };
}

// Needs the table on the row being printed and TotalGeral already final. Each share is rounded to
// two decimals by itself, so three equal clients show 33.33 each and the column adds up to 99.99.
void TFrm_RelCurvaAbcCliente::BandaDetalhesBeforePrint()
{
    const double total = ClientDataSet->fieldByName(QStringLiteral("Total")).asFloat();
    LblPerc->setText(br::number(PercentualCurvaAbc(total, TotalGeral), 2));
}

void TFrm_RelCurvaAbcCliente::BandaSumarioBeforePrint()
{
    Lbltotal->setText(br::number(TotalGeral, 2));
}

// Refills the table for the chosen period and returns true only when there are rows to preview.
// The old rows and total are cleared first, so a listing that stops early leaves none of the
// previous data behind.
bool TFrm_RelCurvaAbcCliente::Monta()
{
    QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    // The table is created on the first listing and only emptied on later ones, which keeps its
    // fields and index.
    if (ClientDataSet->active())
        ClientDataSet->emptyTable();
    else
        ClientDataSet->createDataSet();
    TotalGeral = 0;
    // No value at all means that the listing must not go on; a value with an empty condition means
    // that it goes on without a limit.
    const std::optional<RestricaoClientes> restricao = RestricaoClientes::ParaListar();
    if (!restricao)
        return false;
    const QList<LinhaCurvaAbc> linhas = VendasPorClienteAbc(DmQuiroval->DbQuiroval,
                                                            Frm_principal ? Frm_principal->CodigoEmpresa() : QString(),
                                                            Dtp_Data1->date(), Dtp_Data2->date(), *restricao);
    if (linhas.isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    // Rows arrive by client code and the index reorders them: totals of 100, 300 and 300 for codes
    // 1, 2 and 3 are printed as 2, 3, 1.
    for (const LinhaCurvaAbc& l : linhas) {
        TotalGeral += l.total;
        ClientDataSet->append();
        ClientDataSet->fieldByName(QStringLiteral("cdclie")).setValue(l.cdclie);
        // Cut to the size given in the field definition, so a longer name still fits.
        ClientDataSet->fieldByName(QStringLiteral("Cliente")).setValue(l.cliente.left(60));
        ClientDataSet->fieldByName(QStringLiteral("NumeroVendas")).setValue(l.numeroVendas);
        ClientDataSet->fieldByName(QStringLiteral("Total")).setValue(l.total);
        ClientDataSet->post();
    }
    // After the last post the table does not stand on its top row, so it is moved there for the
    // report.
    ClientDataSet->first();
    QrLblParametros->setText(QStringLiteral("Periodo de ") + br::date(Dtp_Data1->date()) + QStringLiteral(" a ")
                             + br::date(Dtp_Data2->date()));
    return true;
}

void TFrm_RelCurvaAbcCliente::TFrame11TbListarClick()
{
    // A date being typed is taken before the listing.
    Dtp_Data2->setFocus();
    // Two moves are needed because either box may hold the focus: if it is the first date, the
    // line above takes the focus away; if it is the second, that line changes nothing and this one
    // does.
    Dtp_Data1->setFocus();
    protegido([&] {
        if (Monta())
            QuickRep1.preview(this);
    });
}

void TFrm_RelCurvaAbcCliente::TFrame11TbFecharClick()
{
    // Goes through closeEvent, after which Qt deletes the dialog, so no pointer to it may be used
    // later.
    close();
}
