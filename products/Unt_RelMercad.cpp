/*
 * Writes the current store's products to a text file of fixed-width records. The Listar button
 * checks the typed rate code when it is going to be used, opens Qr_Relatorio for the store and
 * hands QuickRep1 to the text export. Before a detail band is printed, QRBand7BeforePrint gathers
 * the query's current row into a ProdutoTroca and puts the finished record into the band's only
 * label. The layout itself lives in RegistroTrocaProduto, which touches neither the window nor the
 * database. The window frees itself on close, and its destructor clears the global pointer.
 */
#include "products/Unt_RelMercad.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/ReportText.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

TFrm_RelMercad* Frm_RelMercad = nullptr;

namespace {

// A text field: left-aligned, blanks up to its width; `corta` cuts a longer value to the width.
QString CampoTextoTroca(const QString& valor, int largura, bool corta)
{
    // With `corta` false a longer value stays whole and pushes the later fields to the right, so
    // such a field keeps the layout only while its value fits; leftJustified pads but does not cut
    // here.
    const QString v = corta ? valor.left(largura) : valor;
    return v.leftJustified(largura, QLatin1Char(' '));
}

// A number with a decimal comma and no thousands separator, right-aligned in 15 characters.
QString CampoNumeroTroca(double valor, int decimais)
{
    // QString::number ignores the system locale, so the point it writes is the decimal one: 12.5
    // with 2 decimals becomes "12.50", then "12,50" behind ten blanks. A number longer than 15
    // characters is not cut.
    return QString::number(valor, 'f', decimais).replace(QLatin1Char('.'), QLatin1Char(',')).rightJustified(15, QLatin1Char(' '));
}

} // namespace

// Joins 31 fields with 30 commas: the widths add up to 253, which gives the 283 of
// kLarguraRegistroTrocaProduto, so a change to a field must be carried into that constant. Prices
// and stock have a decimal comma too, so the fields can only be told apart by position, not by
// splitting at commas.
QString RegistroTrocaProduto(const ProdutoTroca& p, const QString& aliquota, const QString& loja)
{
    // Without a tax row the value is replaced by blanks of the same width, so the fields that
    // follow stay in their columns.
    const auto imposto = [&](const QString& v, int largura) {
        return CampoTextoTroca(p.temImposto ? v : QString(), largura, true);
    };
    // The order here is the file's column order. The description is cut to 59 characters inside a
    // field of 60, so at least one blank stands before its comma.
    const QStringList campos = {
        CampoTextoTroca(p.cdmrc, 14, false),
        CampoTextoTroca(p.descrmerc.left(59), 60, false),
        CampoTextoTroca(p.cdund, 3, false),
        CampoTextoTroca(p.cdmrcfrn, 25, false),
        // The rate field is two characters wide: a longer code would move every later field.
        CampoTextoTroca(aliquota, 2, true),
        CampoTextoTroca(loja, 3, false),
        CampoNumeroTroca(p.prunit, 2),
        CampoNumeroTroca(p.estoque, 6),
        QStringLiteral("I"),
        imposto(p.tiposubst, 1),
        imposto(p.origmerc, 1),
        imposto(p.especietrib, 3),
        imposto(p.tribipi, 1),
        imposto(p.classipi, 1),
        imposto(p.especiecofins, 2),
        imposto(p.tipopis, 2),
        imposto(p.ncm, 8),
        imposto(p.icmsmod, 1),
        QString(7, QLatin1Char(' ')),
        QStringLiteral(" "),
        CampoTextoTroca(p.cor, 10, false),
        CampoTextoTroca(p.marca, 30, false),
        CampoTextoTroca(p.grupo, 3, false),
        CampoTextoTroca(p.cdset, 3, false),
        CampoTextoTroca(p.cdsgrup, 3, false),
        CampoTextoTroca(p.exercito, 1, false),
        CampoTextoTroca(p.civil, 1, false),
        CampoTextoTroca(p.federal, 1, false),
        CampoTextoTroca(p.onu, 10, false),
        CampoTextoTroca(p.onusub, 10, false),
        CampoNumeroTroca(p.prbase, 2),
    };
    return campos.join(QLatin1Char(','));
}

// The query is created before the body runs because the report's detail band is bound to it below.
// It is declared ahead of QuickRep1, so the report is destroyed first and the query outlasts it.
TFrm_RelMercad::TFrm_RelMercad(QWidget* parent)
    : QDialog(parent), Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelMercad"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(665, 160);
    new TGuardaJanela(this);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    RgAliq = new QGroupBox(QStringLiteral("Usar aliquota de ICMS do cadastro de produtos"), this);
    RgAliq->setGeometry(8, 76, 300, 70);
    RgAliqSim = new QRadioButton(QStringLiteral("Sim "), RgAliq);
    RgAliqSim->setGeometry(10, 22, 80, 20);
    RgAliqNao = new QRadioButton(QStringLiteral("Não"), RgAliq);
    RgAliqNao->setGeometry(10, 44, 80, 20);
    RgAliqSim->setChecked(true);
    Edt_Aliq = new QLineEdit(QStringLiteral("II"), this);
    Edt_Aliq->setObjectName(QStringLiteral("Edt_Aliq"));
    Edt_Aliq->setGeometry(320, 100, 40, 21);
    // ALIQUOTA.CODIGO and the record's field are both two characters.
    Edt_Aliq->setMaxLength(2);
    // textEdited fires for the user's typing but not for setText, so putting the upper-case text
    // back does not call this handler again.
    connect(Edt_Aliq, &QLineEdit::textEdited, Edt_Aliq, [this](const QString& t) {
        if (t != t.toUpper())
            Edt_Aliq->setText(t.toUpper());
    });
    connect(Edt_Aliq, &QLineEdit::editingFinished, this, [this] { DescricoesF2(); });
    btnBtnProduto = new QPushButton(QStringLiteral("..."), this);
    btnBtnProduto->setObjectName(QStringLiteral("btnBtnProduto"));
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in the rate edit
    // could then open the lookup.
    btnBtnProduto->setAutoDefault(false);
    btnBtnProduto->setGeometry(362, 100, 24, 21);
    connect(btnBtnProduto, &QPushButton::clicked, this, [this] { protegido([&] { btnBtnProdutoClick(); }); });
    LblAliq = new QLabel(this);
    LblAliq->setGeometry(392, 100, 120, 21);

    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbListarClick(); });
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbFecharClick(); });

    // The inner join gives one row, and so one record, per MERLOJ row of the store. The left join
    // keeps products without a tax row, for which IMPOSTO comes back null. LOJA is left open here
    // and set just before the query is opened.
    Qr_Relatorio->setSql(QStringLiteral(
        "select M.CDMRC, M.DESCRMERC, M.CDUND, M.CDMRCFRN, M.MARCA, M.GRUPO, M.CDSET, M.CDSGRUP,"
        " M.EXERCITO, M.CIVIL, M.FEDERAL, M.ONU, M.ONUSUB, L.COR, L.PRUNIT, L.PRBASE, L.SDATEST,"
        " I.CDMRC as IMPOSTO, I.TIPOSUBST, I.ORIGMERC, I.ESPECIETRIB, I.TRIBIPI, I.CLASSIPI,"
        " I.ESPECIECOFINS, I.TIPOPIS, I.NCM, I.ICMSMOD"
        " from MERCAD M join MERLOJ L on L.CDMRC = M.CDMRC"
        " left join IMPOSTOMERC I on I.CDMRC = M.CDMRC"
        " where M.STATUS = 'A' and M.TIPOPRODUTO = 'P' and M.PRCD = 'X' and L.LOJA = :LOJA"
        " order by L.CDMRC, L.COR"));

    // The record starts at the page's left edge, column 1 of the text file.
    QuickRep1.margins = {0, 0, 0, 0};
    // One label on the detail band, the record itself; the text export puts each band on a line.
    report::Band& QRBand7 = QuickRep1.detail(*Qr_Relatorio, 14);
    // The label is created empty; this callback gives it the text of the row about to be printed,
    // so it must be in place before the export starts.
    QRBand7.name = QStringLiteral("QRBand7");
    QRLabel3 = &QRBand7.addLabel(QString(), 0, 0);
    QRBand7.beforePrint = [this](report::Band&, bool&) { QRBand7BeforePrint(); };
}

TFrm_RelMercad::~TFrm_RelMercad()
{
    // The comparison keeps an old window that is destroyed late from clearing the pointer to a
    // newer one.
    if (Frm_RelMercad == this)
        Frm_RelMercad = nullptr;
}

void TFrm_RelMercad::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt can send further show events for the same window, for example after it was minimised;
    // only the first may position it and look the rate up.
    if (mostrada_)
        return;
    mostrada_ = true;
    move(105, 113);
    DescricoesF2();
}

QString TFrm_RelMercad::AliquotaEscolhida() const
{
    // With "Sim " the edit's content is ignored, and the empty string ends up as two blanks in the
    // record.
    return RgAliqSim->isChecked() ? QString() : Edt_Aliq->text().toUpper();
}

bool TFrm_RelMercad::DescricoesF2()
{
    Query q(DmQuiroval->DbQuiroval);
    q.setSql(QStringLiteral("select PERCENTUAL from ALIQUOTA where CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), Edt_Aliq->text().toUpper());
    q.open();
    // An unknown code also empties LblAliq, so the percentage of an earlier code does not stay
    // beside it.
    if (q.eof()) {
        QApplication::beep();
        AvisoUsuario(QStringLiteral("O código da aliquota não foi cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Aliq->setFocus();
        LblAliq->clear();
        return false;
    }
    LblAliq->setText(br::number(q.fieldByName(QStringLiteral("PERCENTUAL")).asFloat(), 2) + QStringLiteral(" %"));
    return true;
}

void TFrm_RelMercad::btnBtnProdutoClick()
{
    BuscaTelaCampo b;
    b.consulta = DmQuiroval->Qr_Aliquota;
    b.sql = QStringLiteral("select * from ALIQUOTA");
    b.tabela = QStringLiteral("ALIQUOTA");
    b.ordem = QStringLiteral(" order by codigo");
    b.colunas = {{QStringLiteral("Codigo"), QStringLiteral("Codigo")},
                 {QStringLiteral("Percentual"), QStringLiteral("Alíquota Icms <PDV Fiscal>"), 820}};
    // The key column goes to the rate edit and the description column to the label next to it.
    b.chave = QStringLiteral("Codigo");
    b.descricao = QStringLiteral("Percentual");
    b.titulo = QStringLiteral("ALIQUOTAS");
    AbreBusca(b, Edt_Aliq, LblAliq);
}

// Runs once per detail band and reads only the row the query stands on; it must not move the
// cursor, which the report advances.
void TFrm_RelMercad::QRBand7BeforePrint()
{
    Query& q = *Qr_Relatorio;
    const auto texto = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asString(); };
    ProdutoTroca p;
    p.cdmrc = texto("CDMRC");
    p.descrmerc = texto("DESCRMERC");
    p.cdund = texto("CDUND");
    p.cdmrcfrn = texto("CDMRCFRN");
    p.prunit = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
    // The packaging's own stock in the store.
    p.estoque = q.fieldByName(QStringLiteral("SDATEST")).asFloat();
    p.prbase = q.fieldByName(QStringLiteral("PRBASE")).asFloat();
    // IMPOSTO is the tax row's own product code, the join key, so it is null exactly when no tax
    // row matched. The tax columns themselves could not tell a missing row from one with empty
    // fields.
    p.temImposto = !q.fieldByName(QStringLiteral("IMPOSTO")).isNull();
    p.tiposubst = texto("TIPOSUBST");
    p.origmerc = texto("ORIGMERC");
    p.especietrib = texto("ESPECIETRIB");
    p.tribipi = texto("TRIBIPI");
    p.classipi = texto("CLASSIPI");
    p.especiecofins = texto("ESPECIECOFINS");
    p.tipopis = texto("TIPOPIS");
    p.ncm = texto("NCM");
    p.icmsmod = texto("ICMSMOD");
    p.cor = texto("COR");
    p.marca = texto("MARCA");
    p.grupo = texto("GRUPO");
    p.cdset = texto("CDSET");
    p.cdsgrup = texto("CDSGRUP");
    p.exercito = texto("EXERCITO");
    p.civil = texto("CIVIL");
    p.federal = texto("FEDERAL");
    p.onu = texto("ONU");
    p.onusub = texto("ONUSUB");
    QRLabel3->setText(RegistroTrocaProduto(p, AliquotaEscolhida(), Frm_principal ? Frm_principal->CodigoEmpresa() : QString()));
}

void TFrm_RelMercad::TFrame11TbListarClick()
{
    // The code matters only with "Não", so an unknown one stops the export there and is not
    // checked with "Sim ".
    if (RgAliqNao->isChecked() && !DescricoesF2())
        return;
    // Closing first makes a second click run the query again with the store chosen now, instead of
    // continuing from the previous result.
    Qr_Relatorio->close();
    Qr_Relatorio->setParam(QStringLiteral("LOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : QString());
    Qr_Relatorio->open();
    // Stopping here keeps an empty result from reaching the export.
    if (Qr_Relatorio->eof()) {
        AvisoUsuario(QStringLiteral("Não foram encontrados Produtos."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // The stores' programs read the records in the Windows code page, as their layout says.
    report::exportTextAs(QuickRep1, this, true);
}

void TFrm_RelMercad::TFrame11TbFecharClick()
{
    close();
}

void AbreRelMercad()
{
    // The window deletes itself on close, so the pointer must not be used after ui::modal; the
    // captions are therefore set before it.
    Frm_RelMercad = new TFrm_RelMercad;
    const QString empresa = Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
    Frm_RelMercad->setWindowTitle(QStringLiteral("Gerar arquivo txt produtos do local: ") + empresa);
    Frm_RelMercad->TFrame11->Label1->setText(QStringLiteral("Gerar arquivo txt produtos  "));
    ui::modal(Frm_RelMercad);
}
