// The band engine over a list report of 10 000 and 100 000 sale lines (a group band per product
// group with its sums, the grand totals in the summary: the shape of the sales and stock reports),
// against the data layer reading and formatting the same rows, on the same embedded database in
// the same run:
//   - the first page in the preview: the report's preview over every row until its first page is
//     painted, against the same report over only the rows of that page (the data layer fetching
//     them plus the page's layout, in the same preview); the engine streams its pages, so this
//     should not grow with the rows;
//   - every page laid out, and laid out and exported as PDF, against the data layer opening the
//     report's query, reading every row and formatting every printed field. The PDF is written by
//     libharu straight from the page model (layout and PDF took five to nine times the layout
//     alone through QPdfWriter and the general painter, two to three times through cairo's PDF
//     surface), so it should add at most half of the layout's own cost. The PDF's size is
//     printed after each size's rows.
// Prints the median thread CPU time of each and the ratio engine / data layer.
// "bench_relatorio TASK ROWS [RUNS]" repeats one task (1 first page, 2 layout, 3 PDF, 4 the data
// layer) for a profiler.
#include "benchmarks/BancoDeMedida.h"
#include "benchmarks/JanelaDeMedida.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlScript.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/Fontes.h"
#include "platform/Report.h"
#include "platform/ReportPreview.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPixmap>
#include <QScrollArea>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kRodadasRelatorio = 7;
constexpr int kGrupos = 250;

const QString kSqlRelatorio = QStringLiteral(
    "select V.ID, V.DT, V.GRUPO, V.NOMEGRUPO, V.CLIENTE, V.QTDE, V.VALOR from %1 V order by V.GRUPO, V.ID");

// Sale lines spread over the product groups, in a table of `linhas` rows, with the index the
// report's order walks.
void CriaVendasDeMedida(Database& db, const QString& tabela, int linhas)
{
    sqlscript::run(db, QStringLiteral(
        "create table %1 (ID integer not null primary key, DT date, GRUPO integer, NOMEGRUPO varchar(30), "
        "CLIENTE varchar(40), QTDE numeric(15,3), VALOR numeric(15,2));"
        "create index %1_GRUPO on %1 (GRUPO, ID);"
        "set term ^ ;"
        "execute block as declare i integer = 1; begin while (i <= %2) do begin "
        "insert into %1 values (:i, dateadd(mod(:i, 700) day to date '2025-01-01'), mod(:i * 7, %3), "
        "'GRUPO ' || mod(:i * 7, %3), 'CLIENTE ' || mod(:i * 13, 5000), mod(:i, 40) + 0.5, 10 + mod(:i, 500) * 1.25); "
        "i = i + 1; end end^"
        "set term ; ^").arg(tabela).arg(linhas).arg(kGrupos));
}

// The list report as the report windows lay theirs out: page header with the title, the date and
// the page number, column titles; per group a header and a footer with its sums; a line per sale;
// the grand totals and the count in the summary.
class RelatorioDeMedida {
public:
    explicit RelatorioDeMedida(Database& db) : Qr_Vendas(db) { Monta(); }

    Query Qr_Vendas;
    report::Report QuickRep1;

    void Abre(const QString& tabela, int primeiras)
    {
        Qr_Vendas.close();
        QString sql = kSqlRelatorio.arg(tabela);
        if (primeiras > 0)
            sql.replace(QStringLiteral("select "), QStringLiteral("select first %1 ").arg(primeiras));
        Qr_Vendas.setSql(sql);
        Qr_Vendas.open();
        QtdeGrupo = ValorGrupo = QtdeGeral = ValorGeral = 0;
        Linhas = 0;
    }

private:
    double QtdeGrupo = 0, ValorGrupo = 0, QtdeGeral = 0, ValorGeral = 0;
    int Linhas = 0;
    report::Label* LblQtdeGrupo = nullptr;
    report::Label* LblValorGrupo = nullptr;

    void Monta()
    {
        QuickRep1.documentTitle = QStringLiteral("Vendas por grupo");
        report::Band& cab = QuickRep1.pageHeader(74);
        cab.addLabel(QStringLiteral("LOJA DE MEDIDA"), 0, 4).fullWidth().alignCenter().bold().fontSize(14);
        cab.addLabel(QStringLiteral("Vendas por grupo de produtos"), 0, 26).fullWidth().alignCenter().bold();
        cab.addLabel(QStringLiteral("Data "), 0, 4);
        cab.addSystemData(report::SysKind::Date, 40, 4);
        cab.addLabel(QStringLiteral("Página :"), 640, 4).alignRight();
        cab.addSystemData(report::SysKind::PageNumber, 690, 4).alignRight();
        cab.addHLine(0, 52);
        for (auto [texto, x] : {std::pair{"Data", 0}, {"Nº", 130}, {"Cliente", 150}, {"Qtde", 560}, {"Valor", 690}})
            cab.addLabel(QString::fromUtf8(texto), x, 56).bold();
        cab.addHLine(0, 72);

        report::Group& grupo = QuickRep1.addGroup(QStringLiteral("GRUPO"));
        report::Band& cabGrupo = grupo.header(20);
        cabGrupo.addField(QStringLiteral("GRUPO"), 0, 2).bold();
        cabGrupo.addField(QStringLiteral("NOMEGRUPO"), 60, 2).bold();

        report::Band& detalhe = QuickRep1.detail(Qr_Vendas, 16);
        detalhe.addField(QStringLiteral("DT"), 0, 0);
        detalhe.addField(QStringLiteral("ID"), 130, 0).alignRight();
        detalhe.addField(QStringLiteral("CLIENTE"), 150, 0, 300);
        detalhe.addField(QStringLiteral("QTDE"), 480, 0, 80).format(QStringLiteral(",0.000")).alignRight();
        detalhe.addField(QStringLiteral("VALOR"), 590, 0, 100).format(QStringLiteral(",0.00")).alignRight();
        detalhe.beforePrint = [this](report::Band&, bool&) {
            QtdeGrupo += Qr_Vendas.fieldByName(QStringLiteral("QTDE")).asFloat();
            ValorGrupo += Qr_Vendas.fieldByName(QStringLiteral("VALOR")).asFloat();
            ++Linhas;
        };

        report::Band& rodGrupo = grupo.footer(22);
        rodGrupo.frame.top = true;
        rodGrupo.addLabel(QStringLiteral("Total do grupo"), 150, 3).bold();
        LblQtdeGrupo = &rodGrupo.addLabel(QString(), 480, 3, 80);
        LblQtdeGrupo->alignRight().bold();
        LblValorGrupo = &rodGrupo.addLabel(QString(), 590, 3, 100);
        LblValorGrupo->alignRight().bold();
        rodGrupo.beforePrint = [this](report::Band&, bool&) {
            LblQtdeGrupo->setText(br::formatFloat(QStringLiteral(",0.000"), QtdeGrupo));
            LblValorGrupo->setText(br::formatFloat(QStringLiteral(",0.00"), ValorGrupo));
        };
        rodGrupo.afterPrint = [this](report::Band&, bool) {
            QtdeGeral += QtdeGrupo;
            ValorGeral += ValorGrupo;
            QtdeGrupo = ValorGrupo = 0;
        };

        report::Band& sumario = QuickRep1.summary(40);
        sumario.frame.top = true;
        sumario.addLabel(QStringLiteral("Total geral"), 150, 4).bold();
        sumario.addExpression([this] { return br::formatFloat(QStringLiteral(",0.000"), QtdeGeral); }, 480, 4, 80)
            .alignRight().bold();
        sumario.addExpression([this] { return br::formatFloat(QStringLiteral(",0.00"), ValorGeral); }, 590, 4, 100)
            .alignRight().bold();
        sumario.addLabel(QStringLiteral("Quantidade de registros :"), 150, 20);
        sumario.addExpression([this] { return QString::number(Linhas); }, 480, 20, 80).alignRight();
    }
};

// The data layer alone: the report's query opened, `linhas` rows read (every row when negative)
// and every field the report prints formatted as it prints it, the group sums kept.
void camadaNuaRelatorio(Database& db, const QString& tabela, int linhas)
{
    Query q(db);
    q.setSql(kSqlRelatorio.arg(tabela));
    q.open();
    Field& dt = q.fieldByName(QStringLiteral("DT"));
    Field& id = q.fieldByName(QStringLiteral("ID"));
    Field& grupo = q.fieldByName(QStringLiteral("GRUPO"));
    Field& nomeGrupo = q.fieldByName(QStringLiteral("NOMEGRUPO"));
    Field& cliente = q.fieldByName(QStringLiteral("CLIENTE"));
    Field& qtde = q.fieldByName(QStringLiteral("QTDE"));
    Field& valor = q.fieldByName(QStringLiteral("VALOR"));
    qsizetype chars = 0;
    double soma = 0;
    qint64 atual = -1;
    for (int i = 0; (linhas < 0 || i < linhas) && !q.eof(); ++i, q.next()) {
        if (grupo.asInt64() != atual) {
            atual = grupo.asInt64();
            chars += grupo.displayText().size() + nomeGrupo.displayText().size();
        }
        chars += dt.displayText().size() + id.displayText().size() + cliente.displayText().size();
        chars += br::formatFloat(QStringLiteral(",0.000"), qtde.asFloat()).size();
        chars += br::formatFloat(QStringLiteral(",0.00"), valor.asFloat()).size();
        soma += valor.asFloat();
    }
    if (chars == 0 || soma < 0)
        std::puts("?");
}

// Answers the preview: paints its first page the moment it has one (or, when it comes whole, at
// its modal opening), notes the time and closes it.
class PreviewDeMedida : public RespostaDeMedida {
public:
    double pintada = -1;   // thread CPU time when the first page was painted
    int paginas = 0;       // pages the preview had then
    int modal(QDialog* form) override
    {
        if (pintada < 0)
            pinta(form);
        return 0;
    }
    bool showEarly(QDialog* form) override
    {
        form->show();
        pinta(form);
        form->close();
        return true;
    }

private:
    void pinta(QDialog* form)
    {
        auto* p = qobject_cast<report::ReportPreview*>(form);
        QScrollArea* area = form->findChild<QScrollArea*>();
        if (!p || !area || area->widget()->grab().isNull())
            std::puts("?");
        paginas = p ? p->document().pageCount() : 0;
        pintada = MsDeCpu();
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The layout measures with the program's own fonts, as the program and the PDF do.
    fontes::preparaFontes();
    QApplication app(argc, argv);
    PreviewDeMedida resposta;
    ui::setHandler(&resposta);
    QTemporaryDir dir;
    Database db;
    CriaBancoDeMedida(dir, db, 1);
    const std::vector<std::pair<int, QString>> tamanhos = {{10000, QStringLiteral("V10")},
                                                            {100000, QStringLiteral("V100")}};
    for (const auto& [linhas, tabela] : tamanhos)
        CriaVendasDeMedida(db, tabela, linhas);
    const QString pdf = dir.filePath(QStringLiteral("relatorio.pdf"));

    RelatorioDeMedida rel(db);
    // The first page in the preview: the time from asking for the preview to its first page painted.
    auto primeiraPagina = [&](const QString& tabela, int primeiras) {
        rel.Abre(tabela, primeiras);
        resposta.pintada = -1;
        const double inicio = MsDeCpu();
        rel.QuickRep1.preview();
        return resposta.pintada - inicio;
    };
    auto leiaute = [&](const QString& tabela) {
        rel.Abre(tabela, 0);
        return MedeMs([&] { rel.QuickRep1.prepare(); });
    };
    auto comPdf = [&](const QString& tabela) {
        rel.Abre(tabela, 0);
        return MedeMs([&] {
            if (!rel.QuickRep1.exportPdf(pdf))
                std::puts("?");
        });
    };

    if (argc > 2) {
        const int tarefa = std::atoi(argv[1]);
        const QString tabela = std::atoi(argv[2]) > 10000 ? QStringLiteral("V100") : QStringLiteral("V10");
        const int vezes = argc > 3 ? std::atoi(argv[3]) : 5;
        for (int r = 0; r < vezes; ++r) {
            switch (tarefa) {
            case 1: primeiraPagina(tabela, 0); break;
            case 2: leiaute(tabela); break;
            case 3: comPdf(tabela); break;
            default: MedeMs([&] { camadaNuaRelatorio(db, tabela, -1); }); break;
            }
        }
        return 0;
    }

    std::printf("%-46s %11s %11s %7s\n", "task (median thread CPU time)", "engine (ms)", "layer (ms)", "ratio");
    for (const auto& [linhas, tabela] : tamanhos) {
        // The rows of the first page: those the full report printed on it.
        rel.Abre(tabela, 0);
        const report::Document& doc = rel.QuickRep1.prepare();
        const int naPrimeira = static_cast<int>(doc.pages.front().bandsNamed(QStringLiteral("Detalhe")).size());
        const int paginas = doc.pageCount();
        std::printf("%d rows: %d pages, %d rows on the first\n", linhas, paginas, naPrimeira);

        struct Tarefa {
            QString nome;
            std::function<double()> motor;
            std::function<double()> camada;
        };
        const std::vector<Tarefa> tarefas = {
            {QStringLiteral("first page in the preview"), [&] { return primeiraPagina(tabela, 0); },
             [&] { return primeiraPagina(tabela, naPrimeira); }},
            {QStringLiteral("every page laid out"), [&] { return leiaute(tabela); },
             [&] { return MedeMs([&] { camadaNuaRelatorio(db, tabela, -1); }); }},
            {QStringLiteral("every page laid out, PDF written"), [&] { return comPdf(tabela); },
             [&] { return MedeMs([&] { camadaNuaRelatorio(db, tabela, -1); }); }},
        };
        const int rodadas = linhas > 10000 ? kRodadasRelatorio / 2 + 2 : kRodadasRelatorio;
        for (const Tarefa& t : tarefas) {
            t.motor();
            t.camada();
            std::vector<double> a, b;
            for (int r = 0; r < rodadas; ++r) {
                if (r % 2) {
                    a.push_back(t.motor());
                    b.push_back(t.camada());
                } else {
                    b.push_back(t.camada());
                    a.push_back(t.motor());
                }
                QCoreApplication::processEvents();
            }
            const double ma = MedianaDasMedidas(a), mb = MedianaDasMedidas(b);
            std::printf("%-46s %11.2f %11.2f %7.2f\n", qPrintable(QStringLiteral("%1, %2 rows").arg(t.nome).arg(linhas)),
                        ma, mb, ma / mb);
        }
        std::printf("%-46s %11s %11.2f\n", qPrintable(QStringLiteral("data layer, first page's rows (%1)").arg(naPrimeira)),
                    "", MedeMs([&] { camadaNuaRelatorio(db, tabela, naPrimeira); }));
        std::printf("PDF of %d rows: %lld bytes\n", linhas, static_cast<long long>(QFileInfo(pdf).size()));
    }
    return 0;
}
