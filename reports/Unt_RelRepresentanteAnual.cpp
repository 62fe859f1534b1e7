/*
 * Asks for a year and prints one line per representative's name with twelve monthly sale totals.
 * FormShow creates the in-memory table and hands it to the report, so it has to run before Monta,
 * which checks the year, builds the query and fills that table. The layout is built once, in the
 * constructor, and its bands read the table by the field names in kMeses. While the lines print,
 * the detail band adds their amounts into meses_ and geral_, which the summary then shows;
 * ZeraTotais clears both around a run.
 */
#include "reports/Unt_RelRepresentanteAnual.h"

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
#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>

TFrm_RelRepresentanteAnual* Frm_RelRepresentanteAnual = nullptr;

// These texts are the field names of the table, so FormShow, Monta and the detail band must all
// take them from here. The printed column titles are a separate list in MontaRelatorio ("Mai"
// there, "Maio" here), and changing a title does not touch a field.
const char* const TFrm_RelRepresentanteAnual::kMeses[12] = {"Jan",   "Fev",   "Mar",    "Abril", "Maio", "Junho",
                                                            "Julho", "Agosto", "Set", "Out",   "Nov",  "Dez"};

TFrm_RelRepresentanteAnual::TFrm_RelRepresentanteAnual(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelRepresentanteAnual"));
    setWindowTitle(QStringLiteral("Vendas por representante -  anual"));
    TFrame11->Label1->setText(QStringLiteral("Vendas por representante -  anual     "));
    resize(665, 150);
    Panel1->setGeometry(0, 69, 665, 81);
    GroupBox1 = new QGroupBox(QStringLiteral("Informe o ano"), Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 200, 60);
    Edt_Ano = new QLineEdit(GroupBox1);
    Edt_Ano->setObjectName(QStringLiteral("Edt_Ano"));
    Edt_Ano->setGeometry(12, 24, 60, 21);
    Edt_Ano->setMaxLength(4);
    // Digits only: a comma would reach the query as no year at all.
    AceitaSoNumeros(Edt_Ano);
    // Routes the keys of the year box through eventFilter before the box itself handles them.
    Edt_Ano->installEventFilter(this);
    MontaRelatorio();
}

TFrm_RelRepresentanteAnual::~TFrm_RelRepresentanteAnual()
{
    // The global is cleared only when it points to this form, so destroying another instance
    // leaves it as it was.
    if (Frm_RelRepresentanteAnual == this)
        Frm_RelRepresentanteAnual = nullptr;
}

void TFrm_RelRepresentanteAnual::FormShow()
{
    // Each show makes a new table and destroys the previous one. The report was given a plain
    // pointer to the old table, so the setDataSet call below has to follow every replacement.
    ClientDataSet = std::make_unique<MemTable>();
    ClientDataSet->addFieldDef(QStringLiteral("Vendedor"), FieldType::String, 40);
    for (const char* m : kMeses) {
        ClientDataSet->addFieldDef(QLatin1String(m), FieldType::Decimal, 0, 2);
        ClientDataSet->setDisplayFormat(QLatin1String(m), QStringLiteral(",0.00"));
    }
    ClientDataSet->createDataSet();
    // Monta finds a representative's line by this field, while its query comes in order of CDCOM.
    ClientDataSet->setIndexFieldNames(QStringLiteral("Vendedor"));
    QuickRep1.setDataSet(ClientDataSet.get());
    move(105, 113);
    Edt_Ano->setFocus();
}

void TFrm_RelRepresentanteAnual::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    TFiltroRelatorio::closeEvent(event);
}

bool TFrm_RelRepresentanteAnual::eventFilter(QObject* watched, QEvent* event)
{
    // A key answered with true goes no further: Page Down lists the report, Escape closes the
    // form, and Enter just beeps. Other keys and other widgets go on to the base class.
    if (watched == Edt_Ano && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageDown:
            TFrame11TbListarClick();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            QApplication::beep();
            return true;
        default:
            break;
        }
    }
    return TFiltroRelatorio::eventFilter(watched, event);
}

bool TFrm_RelRepresentanteAnual::Monta()
{
    // Without a number in the box the user gets a message and the method ends before the database
    // is touched.
    const std::optional<int> ano = InteiroDoEdit(Edt_Ano);
    if (!ano) {
        AvisoUsuario(QStringLiteral("Informe o ano do relatório"), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    // The query brings one row per sale with its month already extracted; the summing is done in
    // preenche.
    QString sql = QStringLiteral("select CDCOM, extract(month from DTVND) as MES, TOTBOLETO from CABVENDAS"
                                 " where TBOLETO = 'V' and extract(year from DTVND) = :ANO");
    QVariantMap p{{QStringLiteral("ANO"), *ano}};
    // A user tied to a representative sees his own sales only.
    const QString proprio = DmQuiroval->CdComUsuario.trimmed();
    // The condition and its parameter are added together, so the map holds a value for exactly the
    // names present in the SQL text.
    if (!proprio.isEmpty()) {
        sql += QStringLiteral(" and CDCOM = :CDCOM");
        p.insert(QStringLiteral("CDCOM"), proprio);
    }
    sql += QStringLiteral(" order by CDCOM, DTVND");
    Query& q = *DmQuiroval->IbqAux;
    // The sales by representative and month into the table the report prints.
    const auto preenche = [&] {
        MemTable& t = *ClientDataSet;
        // Rows are added to or edited below, so amounts left from an earlier run would otherwise
        // be counted in this year.
        t.emptyTable();
        QHash<QString, QString> nomes;
        bool algum = false;
        for (q.first(); !q.eof(); q.next()) {
            const QString cdcom = q.fieldByName(QStringLiteral("CDCOM")).asString();
            // Testing for the key rather than for a name also remembers the codes that have none.
            // A code with 300 sales is looked up once, with or without a name.
            if (!nomes.contains(cdcom))
                nomes.insert(cdcom, BuscaCampo(QStringLiteral("NomeComis"), QStringLiteral("CDCOM"), QStringLiteral("comis"),
                                               DmQuiroval->DbQuiroval, cdcom)
                                        .trimmed());
            const QString nome = nomes.value(cdcom);
            // A sale whose code leads to no name is left out of the lines and so of the totals,
            // and does not set algum.
            if (nome.isEmpty())
                continue;
            const int mes = q.fieldByName(QStringLiteral("MES")).asInteger();
            // Keeps mes - 1 inside the twelve entries of kMeses.
            if (mes < 1 || mes > 12)
                continue;
            algum = true;
            // Lines are keyed by name, not by code. If codes 3 and 8 are both "Ana" and sold
            // 100.00 and 50.00 in March, the table gets one line with 150.00 in "Mar".
            if (t.locate(QStringLiteral("Vendedor"), nome))
                t.edit();
            else {
                t.append();
                t.fieldByName(QStringLiteral("Vendedor")).setValue(nome);
            }
            Field& f = t.fieldByName(QLatin1String(kMeses[mes - 1]));
            AcumulaRel(f, ExatoRel(q.fieldByName(QStringLiteral("TOTBOLETO"))));
            t.post();
        }
        q.close();
        // Sales were found but none could be put on a line. This is a different message from the
        // one handed to ListaRelatorio for a year without sales.
        if (!algum) {
            AvisoUsuario(QStringLiteral("Todas as vendas do ano informado estão sem representante associado. "), QStringLiteral("OK"),
                         QStringLiteral("I"));
            return false;
        }
        QrLblParametros->setText(Edt_Ano->text().trimmed());
        LblTipoRel->setText(QStringLiteral("Vendas"));
        return true;
    };
    // preenche captures local variables by reference, q and ano's query among them, so it may be
    // called only while this call is running.
    return ListaRelatorio(q, ConsultaRel{sql, p, {}}, QuickRep1, QrLblEmpresa, nullptr, false,
                          QStringLiteral("Não foram encontradas vendas no ano informado."), preenche);
}

void TFrm_RelRepresentanteAnual::TFrame11TbListarClick()
{
    protegido([&] { Monta(); });
}

void TFrm_RelRepresentanteAnual::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Vendas por representante");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Landscape;
    // Starts each run at zero, even if the one before stopped ahead of its summary.
    r.beforePrint = [this](report::Report&, bool&) { ZeraTotais(); };
    // The year total ends inside the right margin of the landscape page.
    const double xNome = 0, xMes = 170, largura = 60, xTotal = xMes + 12 * largura + 4;
    report::Band& cab = r.pageHeader(96);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    LblTipoRel = &cab.addLabel(QString(), 0, 26);
    LblTipoRel->fullWidth().alignCenter().bold().fontSize(14);
    QrLblParametros = &cab.addLabel(QString(), 0, 48);
    QrLblParametros->fullWidth().alignCenter().bold();
    cab.addLabel(QStringLiteral("Data "), 0, 4);
    cab.addSystemData(report::SysKind::Date, 36, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 20);
    cab.addSystemData(report::SysKind::Time, 36, 20);
    cab.addLabel(QStringLiteral("Página :"), 900, 4);
    cab.addSystemData(report::SysKind::PageNumber, 960, 4);
    cab.addLabel(QStringLiteral("Representante"), xNome, 74).bold();
    const char* titulos[] = {"Jan", "Fev", "Mar", "Abril", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    for (int i = 0; i < 12; ++i)
        cab.addLabel(QLatin1String(titulos[i]), xMes + i * largura, 74, largura - 2).alignRight().bold();
    cab.addLabel(QStringLiteral("Total"), xTotal, 74, 80).alignRight().bold();
    cab.addHLine(0, 92);

    report::Band& det = r.detail(18);
    det.name = QStringLiteral("BandaDetalhe");
    det.font = QFont(r.font.family(), 8);
    det.addField(QStringLiteral("Vendedor"), xNome, 0, xMes - 4);
    for (int i = 0; i < 12; ++i)
        det.addField(QLatin1String(kMeses[i]), xMes + i * largura, 0, largura - 2).alignRight();
    report::Label* total = &det.addLabel(QString(), xTotal, 0, 80);
    total->alignRight();
    // Runs before each line prints and does two jobs: it sets the line total and feeds the
    // summary. A line with 100.00 in January and 50.00 in March prints 150.00, adding 100.00 to
    // meses_[0], 50.00 to meses_[2] and 150.00 to geral_.
    det.beforePrint = [this, total](report::Band&, bool&) {
        Decimal linha = ZeroRel();
        for (int i = 0; i < 12; ++i) {
            const Field& f = ClientDataSet->fieldByName(QLatin1String(kMeses[i]));
            // A month in which the representative sold nothing was never written by Monta, so its
            // null counts as zero.
            const Decimal v = f.isNull() ? ZeroRel() : ExatoRel(f);
            SomaRel(meses_[i], v);
            SomaRel(linha, v);
        }
        total->setText(ValorRel(linha));
        // The grand total adds the line totals as printed.
        SomaRel(geral_, linha);
    };

    // The months' totals on two rows, each month a row apart from its neighbours: a total too wide
    // for its column prints whole over its neighbour's empty place, never over its figure.
    report::Band& sumario = r.summary(34);
    sumario.name = QStringLiteral("Sumario");
    sumario.font = QFont(r.font.family(), 8);
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Total Geral"), xNome, 4).bold();
    QList<report::Label*> somas;
    for (int i = 0; i < 12; ++i) {
        // Even indexes print at height 4 and odd ones at 18: January above, February below, March
        // above again.
        somas << &sumario.addLabel(QString(), xMes + i * largura, 4 + (i % 2) * 14, largura - 2);
        somas.last()->alignRight().bold();
    }
    report::Label* geral = &sumario.addLabel(QString(), xTotal, 4, 80);
    geral->alignRight().bold();
    // The texts are set here because the sums are complete only after the last detail line. The
    // list of labels is captured by value, since the local one ends with MontaRelatorio.
    sumario.beforePrint = [this, somas, geral](report::Band&, bool&) {
        for (int i = 0; i < 12; ++i)
            somas[i]->setText(ValorRel(meses_[i]));
        geral->setText(ValorRel(geral_));
    };
    // Cleared again once shown, so another pass over the lines does not add to these sums.
    sumario.afterPrint = [this](report::Band&, bool) { ZeraTotais(); };
}

void TFrm_RelRepresentanteAnual::ZeraTotais()
{
    // Also gives meses_ its zero values before the detail band first adds to it.
    for (Decimal& m : meses_)
        m = ZeroRel();
    geral_ = ZeroRel();
}
