/*
 * Sums a year's paid titles by account plan and supplier into one column a month, and writes the
 * result as text. Monta checks the year, recreates the work table and passes ListaRelatorio a
 * callback that folds the query's rows into it. The report reads that table, not the query, and
 * looks up the supplier and plan names as each row is written. The layout is built once in the
 * constructor, after the table's fields are defined.
 */
#include "reports/Unt_TotalPlano.h"

#include "core/Calend.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/ProgramasExternos.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "platform/Janela.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QDate>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

TFrm_Totalplano* Frm_Totalplano = nullptr;

// Names of the month fields, indexed by the month minus one: March, month 3, is kMeses[2],
// "vndmar".
const char* const TFrm_Totalplano::kMeses[12] = {"vndjan", "vndfev", "vndmar", "vndabr", "vndmai", "vndjun",
                                                 "vndjul", "vndago", "vndset", "vndout", "vndnov", "vnddez"};

TFrm_Totalplano::TFrm_Totalplano(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_Totalplano"));
    setWindowTitle(QStringLiteral("Totais por plano de contas"));
    // No border icons: the bar's "Sair" closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(665, 150);
    Panel1->setGeometry(0, 69, 665, 81);
    Label2 = new QLabel(QStringLiteral("Ano"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 12, 40, 16);
    Edt_Ano = new QLineEdit(Panel1);
    Edt_Ano->setObjectName(QStringLiteral("Edt_Ano"));
    Edt_Ano->setGeometry(16, 30, 60, 21);
    Edt_Ano->setMaxLength(4);
    AceitaSoNumeros(Edt_Ano);
    // A fixed year would hand a clerk who does not look an old year's totals.
    Edt_Ano->setText(QString::number(QDate::currentDate().year()));
    // The filter sits on the edit as well as on the window, because a key pressed in the edit goes
    // to the edit first.
    Edt_Ano->installEventFilter(this);
    installEventFilter(this);
    NovoAviso(100, 32);

    ClientDataSetCp.addFieldDef(QStringLiteral("cdfrn"), FieldType::Integer);
    // Supplier and plan together identify a row; the twelve amounts follow with two decimals.
    ClientDataSetCp.addFieldDef(QStringLiteral("cdplan"), FieldType::String, 14);
    for (const char* m : kMeses)
        ClientDataSetCp.addFieldDef(QLatin1String(m), FieldType::Decimal, 0, 2);
    MontaRelatorio();
}

TFrm_Totalplano::~TFrm_Totalplano()
{
    if (Frm_Totalplano == this)
        Frm_Totalplano = nullptr;
}

void TFrm_Totalplano::FormShow()
{
    const QRect tela = ui::screenArea(this);
    move(tela.center() - rect().center());
    Edt_Ano->setFocus();
}

// The keys handled here return true, so they are consumed and do not also reach the control or the
// base class.
bool TFrm_Totalplano::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == this || watched == Edt_Ano) && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter moves on to the next control, as Tab does.
            focusNextChild();
            return true;
        case Qt::Key_F11:
            // Only the installation's calculator command; nothing of the window goes with it.
            AbreProgramaExterno(QStringLiteral("calculadora"));
            return true;
        case Qt::Key_F10: {
            TFrm_Calend calendario(this);
            ui::modal(&calendario);
            return true;
        }
        default:
            break;
        }
    }
    return TFiltroRelatorio::eventFilter(watched, event);
}

// Returns false when the year is refused, otherwise what ListaRelatorio answers. Errors are not
// caught here but in TFrame11TbListarClick.
bool TFrm_Totalplano::Monta()
{
    // Exactly four plain digits, so an empty or shorter year is stopped before it reaches the
    // query.
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    const QString ano = Edt_Ano->text().trimmed();
    if (!quatroDigitos.match(ano).hasMatch()) {
        AvisoUsuario(QStringLiteral("Informe o ano."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Ano->setFocus();
        return false;
    }
    // Closing and creating again empties the table; without it a second listing would add to the
    // first one's amounts.
    ClientDataSetCp.close();
    ClientDataSetCp.createDataSet();
    for (const char* m : kMeses)
        ClientDataSetCp.setDisplayFormat(QLatin1String(m), QStringLiteral(",0.00"));
    // The wait notice covers the reading, not the saving of the file.
    std::optional<Aguarde> aguarde;
    aguarde.emplace(LblAviso);
    Query q(DmQuiroval->DbQuiroval);
    // Paid titles of the current store, with the year taken from the payment date. The order
    // decides the order in which rows are appended, and so the order of the file: by plan, then by
    // supplier.
    const ConsultaRel c{QStringLiteral("select CDFRN, CDPLAN, DTPAG, VLTIT, JUROS, DESCONTO from CONTASAPAGAR"
                                       " where SITUACAO = 'P' and CDLOJA = :cdloja"
                                       " and extract(year from DTPAG) = :ano order by CDPLAN, CDFRN"),
                        {{QStringLiteral("cdloja"), LojaAtual()}, {QStringLiteral("ano"), ano.toInt()}},
                        {}};
    // The paid titles by plan, supplier and month into the table the report writes.
    const auto acumula = [&] {
        MemTable& t = ClientDataSetCp;
        for (q.first(); !q.eof(); q.next()) {
            const auto valor = [&q](const char* campo) { return ExatoRel(q.fieldByName(QLatin1String(campo))); };
            // The fees are not the supplier's: they stay out.
            const Decimal total = MenosRel(MaisRel(valor("VLTIT"), valor("JUROS")), valor("DESCONTO"));
            // The query's condition on the year already leaves out titles without a payment date,
            // so the month is from 1 to 12 and the index below stays in range.
            const int mes = q.fieldByName(QStringLiteral("DTPAG")).asDate().month();
            const QVariant fornecedor = q.fieldByName(QStringLiteral("CDFRN")).asInteger();
            // Trimmed before both the search and the storing, so padding cannot split one plan
            // over two rows.
            const QString plano = q.fieldByName(QStringLiteral("CDPLAN")).asString().trimmed();
            // Both fields must match: the same supplier under two plans gets two rows.
            if (t.locate(QStringLiteral("cdfrn;cdplan"), {fornecedor, plano})) {
                t.edit();
            } else {
                t.append();
                t.fieldByName(QStringLiteral("cdfrn")).setValue(fornecedor);
                t.fieldByName(QStringLiteral("cdplan")).setValue(plano);
                // Every month starts at zero, so the amount below is added to a number and months
                // without payments show 0,00.
                for (const char* m : kMeses)
                    t.fieldByName(QLatin1String(m)).setValue(QVariant::fromValue(ZeroRel()));
            }
            Field& f = t.fieldByName(QLatin1String(kMeses[mes - 1]));
            AcumulaRel(f, total);
            t.post();
        }
        q.close();
        t.first();
        // Ended here, once the reading is complete and before control goes back to ListaRelatorio
        // for the output.
        aguarde.reset();
        return true;
    };
    // No company or parameter label is passed because this layout has neither; the true asks for
    // the text output.
    return ListaRelatorio(q, c, QckRelPosicao, nullptr, nullptr, true, QStringLiteral("Não foram encontrados registros."),
                          acumula);
}

void TFrm_Totalplano::TFrame11TbListarClick()
{
    protegido([&] { Monta(); });
}

// Binds the report to the work table once; Monta refills that same object, so the binding stays
// valid between listings.
void TFrm_Totalplano::MontaRelatorio()
{
    report::Report& r = QckRelPosicao;
    r.documentTitle = QStringLiteral("Totais por plano de contas");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Landscape;
    r.font = QFont(QStringLiteral("Arial"), 7);
    r.setDataSet(&ClientDataSetCp);
    const double xFornecedor = 40, xPlano = 190, xDescricao = 280, xMes = 410, largura = 57;
    report::Band& titulo = r.title(18);
    titulo.name = QStringLiteral("Titulo");
    const std::pair<const char*, double> colunas[] = {
        {"Codigo", 0}, {"Fornecedor", xFornecedor}, {"Plano de contas", xPlano}, {"Descricao", xDescricao}};
    for (const auto& [texto, x] : colunas)
        titulo.addLabel(QString::fromLatin1(texto), x, 2).bold();
    // The captions as the layout has always written them ("Feveiro", no cedilla).
    const char* meses[12] = {"Janeiro", "Feveiro", "Marco",    "Abril",   "Maio",     "Junho",
                             "Julho",   "Agosto",  "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int i = 0; i < 12; ++i)
        titulo.addLabel(QString::fromLatin1(meses[i]), xMes + i * largura, 2, largura - 2).alignRight().bold();

    report::Band& det = r.detail(14);
    det.name = QStringLiteral("Detalhe");
    MemTable& t = ClientDataSetCp;
    det.addField(QStringLiteral("cdfrn"), 0, 0, xFornecedor - 4);
    // The table keeps just the supplier's code; the name is fetched when the row is written, from
    // the row current at that moment.
    det.addExpression(
        [&t] {
            return BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"),
                                      DmQuiroval->DbQuiroval, t.fieldByName(QStringLiteral("cdfrn")).asString());
        },
        xFornecedor, 0, xPlano - xFornecedor - 4);
    // The formatting is for display alone; the description beside it is looked up with the code as
    // stored.
    det.addExpression([&t] { return FormataPlano(t.fieldByName(QStringLiteral("cdplan")).asString()); }, xPlano, 0,
                      xDescricao - xPlano - 4);
    det.addExpression(
        [&t] {
            return BuscaCampo(QStringLiteral("DESCRPLAN"), QStringLiteral("CDPLAN"), QStringLiteral("PLANODECONTAS"),
                              DmQuiroval->DbQuiroval, t.fieldByName(QStringLiteral("cdplan")).asString());
        },
        xDescricao, 0, xMes - xDescricao - 4);
    // Uses the same positions and width as the captions, so both must change together. December
    // starts at 410 + 11 * 57 = 1037 and ends at 1092.
    for (int i = 0; i < 12; ++i)
        det.addField(QLatin1String(kMeses[i]), xMes + i * largura, 0, largura - 2).alignRight();
    r.summary(4).name = QStringLiteral("Sumario");
}
