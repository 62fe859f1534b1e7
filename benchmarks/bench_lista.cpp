// A list window's grid over 100 000 rows against the bare data layer, on the same embedded
// database in the same run. Rows come as the grid scrolls, never all at open: the grid's data
// work for its first page (query, model, current record) should cost about what fetching and
// formatting that page with a query alone costs; creating and painting the view is Qt's share
// and is shown on its own lines. Prints the time of each and the ratio grid / bare layer.
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Query.h"
#include "benchmarks/BancoDeMedida.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 15;
const char* const kSql = "select ID, NOME, VALOR, DT from B";

// What a grid must do for its first page, with the bare layer: open, fetch the page and
// format every cell of it for display.
void bareFirstPage(Database& db, int rows)
{
    Query q(db);
    q.setSql(kSql);
    q.setDisplayFormat("VALOR", "#,##0.00");
    q.open();
    qsizetype chars = 0;
    for (int i = 0; i < rows && !q.eof(); ++i, q.next())
        for (int c = 0; c < q.fieldCount(); ++c)
            chars += q.field(c).displayText().size();
    if (chars == 0) std::puts("?");
}

// A list window reopening its grid's query: the same query, model and view, the page painted.
struct Lista {
    Query q;
    DataSetModel model{&q};
    QTableView view;
    explicit Lista(Database& db) : q(db)
    {
        q.setSql(kSql);
        q.setDisplayFormat("VALOR", "#,##0.00");
        model.bindView(&view);
        view.resize(900, 500);
        view.show();
        QCoreApplication::processEvents();
        q.open();
    }
    void reopen()
    {
        q.close();
        q.open();
        paint();
    }
    void paint()
    {
        // Paints the viewport now, so that every visible cell is asked for and drawn.
        const QPixmap page = view.viewport()->grab();
        if (page.isNull()) std::puts("?");
    }
};

// A list window opened from nothing: query, model and view created, shown and painted.
void openList(Database& db)
{
    Lista l(db);
    l.paint();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Database db;
    CriaBancoDeMedida(dir, db, kRows);

    Lista reaberta(db);
    const int page = reaberta.model.rowCount();   // what the grid fetched for its first page

    struct Task { const char* name; std::function<void()> grid; };
    const std::vector<Task> tasks = {
        {"open a list: query, model, view, painted", [&] { openList(db); }},
        {"reopen its query: first page painted", [&] { reaberta.reopen(); }},
        {"reopen its query: rows + current record", [&] { reaberta.q.close(); reaberta.q.open(); }},
    };
    // The first windows of a process pay for Qt's own caches (about 12 ms each for the first ten
    // here); a program at work has opened windows before, so those are run and told apart.
    const double frio = MedeMs([&] { openList(db); });
    for (int i = 0; i < 20; ++i) {
        openList(db);
        QCoreApplication::processEvents();
    }
    std::printf("first page: %d rows of %d; first list of the process: %.2f ms\n", page, kRows, frio);
    std::printf("%-42s %10s %10s %7s\n", "task", "grid (ms)", "bare (ms)", "ratio");
    for (const Task& t : tasks) {
        t.grid();   // warm the cache
        bareFirstPage(db, page);
        std::vector<double> a, b;
        // Alternate which side runs first, so that neither inherits the other's warm state.
        for (int r = 0; r < kRounds; ++r) {
            if (r % 2) {
                a.push_back(MedeMs(t.grid));
                b.push_back(MedeMs([&] { bareFirstPage(db, page); }));
            } else {
                b.push_back(MedeMs([&] { bareFirstPage(db, page); }));
                a.push_back(MedeMs(t.grid));
            }
            QCoreApplication::processEvents();   // back in the event loop between two openings
        }
        const double ma = MedianaDasMedidas(a), mb = MedianaDasMedidas(b);
        std::printf("%-42s %10.2f %10.2f %7.2f\n", t.name, ma, mb, ma / mb);
    }
    // What a grid that fetched everything at open would cost, for scale.
    const double todas = MedeMs([&] { bareFirstPage(db, kRows); });
    std::printf("%-42s %10s %10.2f\n", "bare layer, all rows formatted", "", todas);
    return 0;
}
