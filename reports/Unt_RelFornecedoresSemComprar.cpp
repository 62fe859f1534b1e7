/*
 * Builds and runs a filtered supplier list whose cutoff is today minus a typed number of days. The
 * constructor creates the filter fields and lays out the report once, bound to the query object
 * the form owns. Each listing checks the input, refreshes the stored last-purchase dates,
 * assembles the SQL with its parameters and the line describing the filters, and hands them all to
 * ListaRelatorio. The refresh has to come before the select, because the select compares the
 * stored date and does not look at the purchases.
 */
#include "reports/Unt_RelFornecedoresSemComprar.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelFornecedoresSemComprar* Frm_RelFornecedoresSemComprar = nullptr;

// The query is created in the initializer list because MontaRelatorio, called at the end, binds
// the detail band to it.
TFrm_RelFornecedoresSemComprar::TFrm_RelFornecedoresSemComprar(QWidget* parent)
    : TFiltroRelatorio(parent), Qr_For(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelFornecedoresSemComprar"));
    setWindowTitle(QStringLiteral("Fornecedores sem compras a mais de x dias"));
    resize(700, 230);
    Panel1->setGeometry(0, 69, 700, 161);
    QFont barra = TFrame11->Label1->font();
    barra.setPointSize(10);
    TFrame11->Label1->setFont(barra);

    Edt_Estado = NovoCodigo(TipoCodigoRel::Estado, "Edt_Estado", QStringLiteral("Estado ..............."), 8, 8, 40, 2,
                            "BtnEstOutro1", "LblUf");
    Edt_Cidade = NovoCodigo(TipoCodigoRel::Cidade, "Edt_Cidade", QStringLiteral("Cidade................"), 8, 36, 90,
                            kDigitosCodigoNumerado, "BtnCidOutro1", "LblCidade");
    Edt_bairro = NovoCodigo(TipoCodigoRel::Bairro, "Edt_bairro", QStringLiteral("Bairro ................."), 8, 64, 90,
                            kDigitosCodigoNumerado, "BtnBaiOutro1", "LblBairro");
    LblUf = RotuloDe(Edt_Estado);
    LblCidade = RotuloDe(Edt_Cidade);
    LblBairro = RotuloDe(Edt_bairro);
    BtnEstOutro1 = BotaoDe(Edt_Estado);
    BtnCidOutro1 = BotaoDe(Edt_Cidade);
    BtnBaiOutro1 = BotaoDe(Edt_bairro);
    // Every change of the city is checked at once, digit by digit.
    connect(Edt_Cidade, &QLineEdit::textChanged, this, [this] { DescricoesF2(); });

    auto* dias = new QGroupBox(QStringLiteral("Nº de dias sem compra"), Panel1);
    dias->setGeometry(8, 92, 200, 52);
    EdtQtde = new QLineEdit(QStringLiteral("30"), dias);
    EdtQtde->setObjectName(QStringLiteral("EdtQtde"));
    EdtQtde->setGeometry(10, 22, 60, 21);
    // Five digits cap the value at 99999, so the later toInt cannot overflow.
    EdtQtde->setMaxLength(5);
    AceitaSoNumeros(EdtQtde);
    Controla(EdtQtde);

    MontaRelatorio();
}

TFrm_RelFornecedoresSemComprar::~TFrm_RelFornecedoresSemComprar()
{
    // The global is cleared only when it points to this instance, so destroying another instance
    // leaves it intact.
    if (Frm_RelFornecedoresSemComprar == this)
        Frm_RelFornecedoresSemComprar = nullptr;
}

void TFrm_RelFornecedoresSemComprar::FormShow()
{
    DescricoesF2();
    move(105, 113);
    Edt_Estado->setFocus();
}

void TFrm_RelFornecedoresSemComprar::closeEvent(QCloseEvent* event)
{
    if (Frm_principal) {
        Frm_principal->FechaTabelasAuxiliares();
        Frm_principal->GravaBanco();
    }
    TFiltroRelatorio::closeEvent(event);
}

void TFrm_RelFornecedoresSemComprar::AtualizaUltimaCompra()
{
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // The subquery takes the latest issue date per supplier: purchases of 3 March and 10 May store
    // 10 May. Without the exists condition, max over no rows would give null and erase the date of
    // a supplier that has no purchase headers.
    q.setSql(QStringLiteral("update FORNEC set ULTCMP = (select max(CABCOMPRAS.DTEMISSAO) from CABCOMPRAS"
                            " where CABCOMPRAS.CDFRN = FORNEC.CDFRN)"
                            " where exists (select 1 from CABCOMPRAS where CABCOMPRAS.CDFRN = FORNEC.CDFRN)"));
    q.execSql();
    if (Frm_principal)
        Frm_principal->GravaBanco();
}

void TFrm_RelFornecedoresSemComprar::TFrame11TbListarClick()
{
    // An empty or blank quantity stops here, before anything is updated; zero is accepted and
    // makes today the cutoff.
    const QString texto = EdtQtde->text().trimmed();
    if (texto.isEmpty()) {
        AvisoUsuario(QStringLiteral("Digite a quantidade de dias desejada. "), QStringLiteral("OK"), QStringLiteral("I"));
        EdtQtde->setFocus();
        return;
    }
    protegido([&] {
        // This return leaves only the lambda, and it comes before the update, so unreadable codes
        // change no supplier.
        if (!CodigosNumericosLegiveis())
            return;
        AtualizaUltimaCompra();
        Lbltitulo->setText(QStringLiteral("Relatório com fornecedores sem compras à mais de ") + texto + QStringLiteral(" dias"));
        ConsultaRel c;
        // The comparison is strict: with 30 days on 31 March the cutoff is 1 March, so a last
        // purchase on 1 March is left out and one on 28 February is listed.
        c.parametros = {{QStringLiteral("ULTCMP"), QDate::currentDate().addDays(-texto.toInt())}};
        // The parentheses around the "or" are needed because further "and" conditions are
        // appended; without them a supplier with a null date would pass whatever the filters say.
        // The left joins keep suppliers that have no matching state, city or district.
        c.sql = QStringLiteral(
            "select FORNEC.CDFRN, FORNEC.FANTASIAFORNEC, FORNEC.TELEFONE, FORNEC.ULTCMP\n"
            "from FORNEC left join ESTADO on ESTADO.CDEST = FORNEC.CDUF\n"
            "left join CIDADE on CIDADE.CODCID = FORNEC.CDCID\n"
            "left join BAIRRO on BAIRRO.CODBAI = FORNEC.CDBAI\n"
            "where (FORNEC.ULTCMP < :ULTCMP or FORNEC.ULTCMP is null)");
        AplicaCondicoesRel({{Edt_bairro, " and FORNEC.CDBAI = :CDBAI", "CDBAI", true},
                            {Edt_Cidade, " and FORNEC.CDCID = :CDCID", "CDCID", true},
                            {Edt_Estado, " and FORNEC.CDUF = :CDUF", "CDUF"}},
                           c.sql, c.parametros);
        // The ordering must be added after the filter conditions, which extend the where clause.
        // The code breaks ties between equal names.
        c.sql += QStringLiteral("\norder by FORNEC.FANTASIAFORNEC, FORNEC.CDFRN");
        if (!Edt_bairro->text().trimmed().isEmpty())
            c.linha += QStringLiteral("Bairro= ") + LblBairro->text();
        if (!Edt_Cidade->text().trimmed().isEmpty())
            c.linha += QStringLiteral(". Cidade= ") + LblCidade->text();
        if (!Edt_Estado->text().trimmed().isEmpty())
            c.linha += QStringLiteral(". Estado= ") + LblUf->text();
        // Kept so that Parametros() returns the filter text of the latest run.
        parametros_ = c.linha;
        ListaRelatorio(*Qr_For, c, QuickRep1, LblEmpresa, LblParametros);
    });
}

// Runs once per form. The header labels created empty here are stored in members, since their text
// is known only when a listing runs.
void TFrm_RelFornecedoresSemComprar::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Fornecedores sem compras");
    r.paper = report::Paper::Letter;
    r.font.setPointSizeF(8);
    Query& q = *Qr_For;

    report::Band& cab = r.columnHeader(96);
    cab.name = QStringLiteral("QRBand1");
    LblEmpresa = &cab.addLabel(QString(), 0, 2);
    LblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Data :"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    cab.addLabel(QStringLiteral("Hora: "), 0, 18);
    cab.addSystemData(report::SysKind::Time, 40, 18);
    cab.addLabel(QStringLiteral("Página :"), 640, 2);
    cab.addSystemData(report::SysKind::PageNumber, 690, 2);
    Lbltitulo = &cab.addLabel(QString(), 0, 22);
    Lbltitulo->fullWidth().alignCenter().bold().fontSize(10);
    LblParametros = &cab.addLabel(QString(), 0, 42);
    cab.addHLine(0, 60);
    cab.addLabel(QStringLiteral("Código"), 0, 66, 60).bold();
    cab.addLabel(QStringLiteral("Fornecedor"), 64, 66).bold();
    cab.addLabel(QStringLiteral("Telefone"), 420, 66).bold();
    cab.addLabel(QStringLiteral("Dt Ultima Compra"), 600, 66).bold();
    cab.addHLine(0, 84);

    // The fields start at the same horizontal positions as their headings (0, 64, 420 and 600), so
    // a column has to be moved in both bands.
    report::Band& det = r.detail(q, 16);
    det.name = QStringLiteral("BandaDetalhe");
    det.addField(QStringLiteral("CDFRN"), 0, 0, 60);
    det.addField(QStringLiteral("FANTASIAFORNEC"), 64, 0, 350);
    det.addField(QStringLiteral("TELEFONE"), 420, 0, 170);
    det.addField(QStringLiteral("ULTCMP"), 600, 0, 100).format(QStringLiteral("dd/mm/yyyy"));

    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("QRBand5");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 4).bold();
    // The count is read when the expression is evaluated, not while the layout is built. The
    // lambda refers to the query object itself, so Qr_For must not be replaced after this point.
    sumario.addExpression([&q] { return QString::number(q.recordCount()); }, 160, 4);
}
