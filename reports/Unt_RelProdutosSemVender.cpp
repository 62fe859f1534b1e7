/*
 * Lists active products for sale whose last sale lies before a cutoff date, or that have none. The
 * constructor builds the form and lays out the report once, bound to Qr_Produtos. The list button
 * checks the number of days, writes the title and runs the query with the date from DataDeCorte.
 * As a line prints, its callback puts the stock into estoque_, and an expression in the same band
 * reads it from there.
 */
#include "reports/Unt_RelProdutosSemVender.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariantMap>

TFrm_RelProdutosSemVender* Frm_RelProdutosSemVender = nullptr;

TFrm_RelProdutosSemVender::TFrm_RelProdutosSemVender(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelProdutosSemVender"));
    setWindowTitle(QStringLiteral("Produtos sem vender à mais de X dias"));
    resize(665, 170);
    Panel1->setGeometry(0, 69, 665, 101);
    auto* dias = new QGroupBox(QStringLiteral("Produtos não vendiddos a mais de "), Panel1);
    dias->setGeometry(8, 8, 260, 56);
    EdtQtde = new QLineEdit(dias);
    EdtQtde->setObjectName(QStringLiteral("EdtQtde"));
    EdtQtde->setGeometry(10, 24, 70, 21);
    // Five characters allow at most 99999, which keeps the later toInt well within the range of
    // int.
    EdtQtde->setMaxLength(5);
    AceitaSoNumeros(EdtQtde);
    auto* rotulo = new QLabel(QStringLiteral("Dias"), dias);
    rotulo->setGeometry(88, 26, 40, 17);
    Controla(EdtQtde);
    NovoAviso(8, 72, 500);

    // The form is the query's parent and deletes it. It has to exist before MontaRelatorio, whose
    // bands and callbacks keep a reference to it.
    Qr_Produtos = new Query(DmQuiroval->DbQuiroval, this);
    Qr_Produtos->setObjectName(QStringLiteral("Qr_Produtos"));
    MontaRelatorio();
}

TFrm_RelProdutosSemVender::~TFrm_RelProdutosSemVender()
{
    // Another form may have taken the global pointer, so it is cleared only if it still points
    // here.
    if (Frm_RelProdutosSemVender == this)
        Frm_RelProdutosSemVender = nullptr;
}

void TFrm_RelProdutosSemVender::FormShow()
{
    move(105, 113);
    EdtQtde->setFocus();
}

void TFrm_RelProdutosSemVender::closeEvent(QCloseEvent* event)
{
    // The main form may be absent, in which case only the base class handles the closing. Its
    // calls come before the base handler, while this form is still open.
    if (Frm_principal) {
        Frm_principal->FechaTabelasAuxiliares();
        Frm_principal->GravaBanco();
    }
    TFiltroRelatorio::closeEvent(event);
}

QDate TFrm_RelProdutosSemVender::DataDeCorte(int dias, const QDate& hoje)
{
    // With 30 days on 31 March the result is 1 March: a product last sold on 1 March is left out,
    // one sold the day before is listed. With 0 days the cutoff is today itself.
    return hoje.addDays(-dias);
}

void TFrm_RelProdutosSemVender::TFrame11TbListarClick()
{
    const QString texto = EdtQtde->text().trimmed();
    // An empty box, or one with only spaces, warns and returns the focus before the title or the
    // query is touched.
    if (texto.isEmpty()) {
        AvisoUsuario(QStringLiteral("Digite a quantidade de dias desejada. "), QStringLiteral("OK"), QStringLiteral("I"));
        EdtQtde->setFocus();
        return;
    }
    // Uses the text as typed, so "030" appears in the title as 030 although it counts as 30.
    LblTitulo->setText(QStringLiteral("Relatório com produtos sem vender à mais de ") + texto + QStringLiteral(" dias"));
    // The last sale date is the product's, whatever the store that sold it.
    ConsultaRel c;
    // The null test is needed because a comparison with null is never true in SQL; without it,
    // products with no sale date would vanish from the list.
    c.sql = QStringLiteral("select CDMRC, DESCRMERC, DATULTVND from MERCAD"
                           " where STATUS = 'A' and VENDASN = 'S'"
                           " and (DATULTVND < :DATULTVND or DATULTVND is null)");
    c.parametros = {{QStringLiteral("DATULTVND"), DataDeCorte(texto.toInt())}};
    // The last argument is null because this layout has no label for a filter line.
    ListaRelatorio(*Qr_Produtos, c, QuickRep1, LblEmpresa, nullptr);
}

void TFrm_RelProdutosSemVender::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Produtos sem vender");
    r.paper = report::Paper::Letter;
    r.font = QFont(QStringLiteral("Arial"), 8);
    Query& q = *Qr_Produtos;

    report::Band& cab = r.columnHeader(96);
    cab.name = QStringLiteral("QRBand1");
    LblEmpresa = &cab.addLabel(QString(), 0, 2);
    LblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Página :"), 640, 2);
    cab.addSystemData(report::SysKind::PageNumber, 690, 2);
    cab.addLabel(QStringLiteral("Data :"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    cab.addLabel(QStringLiteral("Hora: "), 0, 18);
    cab.addSystemData(report::SysKind::Time, 40, 18);
    LblTitulo = &cab.addLabel(QString(), 0, 26);
    LblTitulo->fullWidth().alignCenter().bold().fontSize(10);
    cab.addHLine(0, 60);
    cab.addLabel(QStringLiteral("Código"), 0, 66).bold();
    cab.addLabel(QStringLiteral("Produto"), 120, 66).bold();
    cab.addLabel(QStringLiteral("Data Ult Venda"), 520, 66).bold();
    cab.addLabel(QStringLiteral("Estoque"), 710, 66).alignRight().bold();
    cab.addHLine(0, 84);

    report::Band& det = r.detail(q, 16);
    det.name = QStringLiteral("BandaDetalhe");
    det.addField(QStringLiteral("CDMRC"), 0, 0, 116);
    det.addField(QStringLiteral("DESCRMERC"), 120, 0, 390);
    det.addField(QStringLiteral("DATULTVND"), 520, 0, 90).format(QStringLiteral("dd/mm/yyyy"));
    // Reads estoque_ at printing time, not now, so beforePrint has to store the line's value
    // before the band's expressions are evaluated.
    det.addExpression([this] { return estoque_; }, 710, 0).alignRight().named(QStringLiteral("lblestoque"));
    det.beforePrint = [this, &q](report::Band&, bool&) {
        // The product's first colour in the current store; nothing without a row there.
        const QVariantMap l = BuscaLinha(DmQuiroval->DbQuiroval,
                                         QStringLiteral("select first 1 SDATEST from MERLOJ where CDMRC = :CDMRC"
                                                        " and LOJA = :LOJA order by COR"),
                                         {{QStringLiteral("CDMRC"), q.fieldByName(QStringLiteral("CDMRC")).asString()},
                                          {QStringLiteral("LOJA"), LojaAtual()}});
        // No row in the store gives a blank, which keeps that case apart from a stock of 0. The
        // assignment happens for each line, so the previous product's figure does not carry over.
        estoque_ = l.isEmpty() ? QString() : br::general(dbvalue::toDouble(l.value(QStringLiteral("SDATEST"))));
    };

    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 4).bold();
    // Evaluated when the summary prints, so it counts the rows of the current listing and not
    // those present when the layout was made.
    sumario.addExpression([&q] { return QString::number(q.recordCount()); }, 160, 4);
}
