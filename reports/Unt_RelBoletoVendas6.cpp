/*
 * Prints one month's sales as a grid of 31 day values with a total. A click on list runs Monta,
 * which reads the month and year, makes a fresh table with one field per day, and gives
 * ListaRelatorio the query and a callback that adds each sale to its day. The layout is built
 * once, in the constructor, and finds the fields by name, so table, callback and layout must all
 * take their names from CampoDoDia. totalMes_ keeps the month's total, and geral_ is the copy that
 * each printing uses up.
 */
#include "reports/Unt_RelBoletoVendas6.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TFrm_RelBoletoVendas6* Frm_RelBoletoVendas6 = nullptr;

TFrm_RelBoletoVendas6::TFrm_RelBoletoVendas6(QWidget* parent)
    : TFiltroRelatorio(parent), IBQryRelatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelBoletoVendas6"));
    setWindowTitle(QStringLiteral("Faturamento diário"));
    TFrame11->Label1->setText(QStringLiteral("Faturamento diário    "));
    resize(665, 140);
    Panel1->setGeometry(0, 69, 665, 71);
    const auto edit = [this](const char* nome, const char* legenda, int y, int tamanho, const char* inicial) {
        auto* l = new QLabel(QString::fromUtf8(legenda), Panel1);
        l->setGeometry(8, y + 2, 170, 17);
        auto* e = new QLineEdit(QString::fromLatin1(inicial), Panel1);
        e->setObjectName(QString::fromLatin1(nome));
        e->setGeometry(180, y, 50, 21);
        e->setMaxLength(tamanho);
        // Digits only: anything else would reach the query as no month or year.
        AceitaSoNumeros(e);
        // Qt runs the filter installed last first, so this window sees a key before any filter
        // installed on the edit earlier.
        e->installEventFilter(this);
        return e;
    };
    Edt_Mes = edit("Edt_Mes", "Mês.......................", 10, 2, "01");
    Edt_Ano = edit("Edt_Ano", "Ano.......................", 38, 4, "2013");
    MontaRelatorio();
}

TFrm_RelBoletoVendas6::~TFrm_RelBoletoVendas6()
{
    if (Frm_RelBoletoVendas6 == this)
        Frm_RelBoletoVendas6 = nullptr;
}

// Gives the field name for a day from 1 to 31, with two digits: 1 gives "Valor01", 3 gives
// "valor03" and 31 gives "valor31". The capital letter is kept for days 1 and 2 only.
QString TFrm_RelBoletoVendas6::CampoDoDia(int dia)
{
    return (dia < 3 ? QStringLiteral("Valor") : QStringLiteral("valor")) + QStringLiteral("%1").arg(dia, 2, 10, QLatin1Char('0'));
}

void TFrm_RelBoletoVendas6::FormShow()
{
    move(105, 113);
    Edt_Mes->setFocus();
}

void TFrm_RelBoletoVendas6::closeEvent(QCloseEvent* event)
{
    // The main window may be absent; the base class gets the close event either way.
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    TFiltroRelatorio::closeEvent(event);
}

bool TFrm_RelBoletoVendas6::eventFilter(QObject* watched, QEvent* event)
{
    // The edits take no Enter: it is dropped with a beep, as any key that is not a digit.
    if ((watched == Edt_Mes || watched == Edt_Ano) && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main keyboard's key and Key_Enter the keypad's, so both are tested.
        // Returning true keeps the key from the edit and from the base filter.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            QApplication::beep();
            return true;
        }
    }
    return TFiltroRelatorio::eventFilter(watched, event);
}

// Returns false after a notice when the month or year gives no number; otherwise the result is
// ListaRelatorio's. The caller may use ClientDataSetCp only after true, since an early return
// leaves it as it was, perhaps null.
bool TFrm_RelBoletoVendas6::Monta()
{
    const std::optional<int> mes = InteiroDoEdit(Edt_Mes);
    const std::optional<int> ano = InteiroDoEdit(Edt_Ano);
    if (!mes || !ano) {
        AvisoUsuario(QStringLiteral("Informe o mês e o ano do relatório."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    // This destroys the previous listing's table, which QuickRep1 may still refer to, so
    // setDataSet below must come before the report is laid out again.
    ClientDataSetCp = std::make_unique<MemTable>();
    // All 31 fields are made whatever the month's length, because the layout names all of them; in
    // a 30-day month the last one is simply never written.
    for (int dia = 1; dia <= 31; ++dia) {
        ClientDataSetCp->addFieldDef(CampoDoDia(dia), FieldType::Decimal, 0, 2);
        ClientDataSetCp->setDisplayFormat(CampoDoDia(dia), QStringLiteral(",0.00"));
    }
    ClientDataSetCp->createDataSet();
    QuickRep1.setDataSet(ClientDataSetCp.get());
    Query& q = *IBQryRelatorio;
    // One row comes back per sale, in no set order; the sums below do not depend on one.
    const QString sql = QStringLiteral("select DTVND, TOTBOLETO from CABVENDAS where TBOLETO = 'V' and CDLOJA = :LOJA"
                                       " and extract(month from DTVND) = :MES and extract(year from DTVND) = :ANO");
    const QString descricao = QStringLiteral("Filtro: ") + QStringLiteral("Mês : ") + Edt_Mes->text() + QStringLiteral("  Ano :")
                              + Edt_Ano->text();
    // The month's sales, day by day, into the table the report prints.
    const auto preenche = [&] {
        MemTable& t = *ClientDataSetCp;
        // The member outlives a listing, so it starts again from zero here.
        totalMes_ = ZeroRel();
        for (q.first(); !q.eof(); q.next()) {
            const Decimal valor = ExatoRel(q.fieldByName(QStringLiteral("TOTBOLETO")));
            SomaRel(totalMes_, valor);
            // The table holds a single record: the first sale appends it and each later one edits
            // it.
            if (t.isEmpty())
                t.append();
            else
                t.edit();
            // The day of the month picks the field: sales of 100.00 and 50.00 on the 15th leave
            // 150.00 in valor15. DTVND cannot be null here, as the query compares its month and
            // year.
            Field& f = t.fieldByName(CampoDoDia(q.fieldByName(QStringLiteral("DTVND")).asDate().day()));
            AcumulaRel(f, valor);
            t.post();
        }
        return true;
    };
    const ConsultaRel c{sql, {{QStringLiteral("LOJA"), LojaAtual()}, {QStringLiteral("MES"), *mes}, {QStringLiteral("ANO"), *ano}},
                        descricao};
    return ListaRelatorio(q, c, QuickRep1, QrLblEmpresa, QrLblParametros, false, QStringLiteral("Não foram encontrados registros."),
                          preenche);
}

void TFrm_RelBoletoVendas6::TFrame11TbListarClick()
{
    protegido([&] {
        // When nothing was listed, neither the commit nor the move to the first record takes
        // place.
        if (!Monta())
            return;
        // The report writes nothing; the transaction is committed as the window always did.
        if (Frm_principal)
            Frm_principal->GravaBanco();
        ClientDataSetCp->first();
    });
}

void TFrm_RelBoletoVendas6::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Faturamento diário");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Portrait;
    // Each layout (the preview, then a print from it) starts from the month's total: the summary
    // empties the running total once it has printed it.
    r.beforePrint = [this](report::Report&, bool&) { geral_ = totalMes_; };
    // Each column has the day at its x and the value 50 further on, 180 wide, so the values end at
    // 230, 480 and 730.
    const double xColuna[3] = {0, 250, 500}, xValor = 50, largura = 180;
    report::Band& cab = r.pageHeader(100);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Faturamento diário"), 0, 26).fullWidth().alignCenter().bold().fontSize(14);
    QrLblParametros = &cab.addLabel(QString(), 0, 48);
    QrLblParametros->fullWidth().alignCenter().bold();
    cab.addLabel(QStringLiteral("Data "), 0, 4);
    cab.addSystemData(report::SysKind::Date, 36, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 20);
    cab.addSystemData(report::SysKind::Time, 36, 20);
    cab.addLabel(QStringLiteral("Página :"), 620, 4);
    cab.addSystemData(report::SysKind::PageNumber, 680, 4);
    for (double x : xColuna) {
        cab.addLabel(QStringLiteral("Dia"), x, 76).bold();
        cab.addLabel(QStringLiteral("Valor"), x + xValor, 76, largura).alignRight().bold();
    }
    cab.addHLine(0, 96);

    // The days row by row across the three columns: 01 02 03, 04 05 06, ... and 31 alone.
    report::Band& det = r.detail(11 * 20 + 4);
    det.name = QStringLiteral("BandaDetalhe");
    for (int dia = 1; dia <= 31; ++dia) {
        // Day 5 gives column 4 % 3 = 1 (x 250) and row 4 / 3 = 1 (y 22). Day 31 gives column 0 and
        // row 10 (y 202), the eleventh row, which is why the band is 11 * 20 + 4 = 224 high.
        const double x = xColuna[(dia - 1) % 3], y = 2 + ((dia - 1) / 3) * 20;
        det.addLabel(QStringLiteral("%1").arg(dia, 2, 10, QLatin1Char('0')), x, y).named(QStringLiteral("Dia%1").arg(dia));
        det.addField(CampoDoDia(dia), x + xValor, y, largura).alignRight();
    }

    report::Band& sumario = r.summary(24);
    sumario.name = QStringLiteral("BandaSumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("TOTAL GERAL"), xColuna[2] - 110, 4).bold();
    // Starts at 500 + 50 = 550 with the same width as the day values, so the total stands under
    // the third column.
    report::Label* total = &sumario.addLabel(QString(), xColuna[2] + xValor, 4, largura);
    total->alignRight().bold();
    // The text is set at print time because the layout is built before any month has been read.
    sumario.beforePrint = [this, total](report::Band&, bool&) { total->setText(ValorRel(geral_)); };
    sumario.afterPrint = [this](report::Band&, bool) { geral_ = ZeroRel(); };
}
