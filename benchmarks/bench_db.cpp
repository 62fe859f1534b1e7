// The data layer against the bare Firebird API, on the same embedded database in the same run.
// Prints the time of each and the ratio data layer / bare API for each task.
#include "db/Database.h"
#include "db/FbClient.h"
#include "db/Query.h"
#include "benchmarks/BancoDeMedida.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <ibase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

using namespace Firebird;

namespace {

constexpr int kRows = 100000;
constexpr int kInserts = 10000;
constexpr int kRounds = 15;

struct Bare {
    IAttachment* att;
    ITransaction* tra;
};

// ---- open a query over 100 000 rows and fetch the first 100
void layerFirst100(Database& db)
{
    Query q(db);
    q.setSql("select ID, NOME, VALOR, DT from B");
    q.open();
    Field& id = q.fieldByName("ID");
    qint64 sum = 0;
    for (int i = 0; i < 100 && !q.eof(); ++i, q.next())
        sum += id.asInt64();
    if (sum == 0) std::puts("?");
}

void bareFetch(Bare& b, int limit)
{
    fb::Status st;
    IStatement* stmt = b.att->prepare(&st, b.tra, 0, "select ID, NOME, VALOR, DT from B", 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    const unsigned idOff = meta->getOffset(&st, 0);
    IResultSet* rs = stmt->openCursor(&st, b.tra, nullptr, nullptr, meta, 0);
    qint64 sum = 0;
    int n = 0;
    while ((limit < 0 || n < limit) && rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
        ISC_LONG id;
        std::memcpy(&id, buf.data() + idOff, sizeof(id));
        sum += id;
        ++n;
    }
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    if (sum == 0) std::puts("?");
}

// ---- fetch all of them
void layerAll(Database& db)
{
    Query q(db);
    q.setSql("select ID, NOME, VALOR, DT from B");
    q.open();
    Field& id = q.fieldByName("ID");
    qint64 sum = 0;
    for (; !q.eof(); q.next())
        sum += id.asInt64();
    if (sum == 0) std::puts("?");
}

// ---- walk all rows reading five fields of mixed types, as a report does
void layerWalk(Database& db)
{
    Query q(db);
    q.setSql("select ID, NOME, VALOR, DT, CD from B");
    q.open();
    Field& id = q.fieldByName("ID");
    Field& nome = q.fieldByName("NOME");
    Field& valor = q.fieldByName("VALOR");
    Field& dt = q.fieldByName("DT");
    Field& cd = q.fieldByName("CD");
    qint64 sum = 0;
    for (; !q.eof(); q.next()) {
        sum += id.asInteger();
        sum += nome.asString().size();
        sum += valor.asDecimal().units();
        sum += dt.asDate().day();
        sum += cd.asString().size();
    }
    if (sum == 0) std::puts("?");
}

// The same values as a caller gets them: texts as QString (fixed text trimmed), the decimal as its
// units, the date as a QDate.
void bareWalk(Bare& b)
{
    fb::Status st;
    IStatement* stmt = b.att->prepare(&st, b.tra, 0, "select ID, NOME, VALOR, DT, CD from B", 3,
                                      IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    unsigned off[5], nul[5];
    for (unsigned i = 0; i < 5; ++i) {
        off[i] = meta->getOffset(&st, i);
        nul[i] = meta->getNullOffset(&st, i);
    }
    const unsigned cdLen = meta->getLength(&st, 4);
    IResultSet* rs = stmt->openCursor(&st, b.tra, nullptr, nullptr, meta, 0);
    auto isNull = [&](int i) { short n; std::memcpy(&n, buf.data() + nul[i], sizeof(n)); return n != 0; };
    qint64 sum = 0;
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
        if (!isNull(0)) {
            ISC_LONG id;
            std::memcpy(&id, buf.data() + off[0], sizeof(id));
            sum += id;
        }
        if (!isNull(1)) {
            unsigned short len;
            std::memcpy(&len, buf.data() + off[1], sizeof(len));
            sum += QString::fromUtf8(reinterpret_cast<const char*>(buf.data() + off[1] + 2), len).size();
        }
        if (!isNull(2)) {
            ISC_INT64 v;
            std::memcpy(&v, buf.data() + off[2], sizeof(v));
            sum += v;
        }
        if (!isNull(3)) {
            ISC_DATE d;
            std::memcpy(&d, buf.data() + off[3], sizeof(d));
            unsigned y, m, day;
            fb::util()->decodeDate(d, &y, &m, &day);
            sum += QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(day)).day();
        }
        if (!isNull(4)) {
            unsigned len = cdLen;
            const char* p = reinterpret_cast<const char*>(buf.data() + off[4]);
            while (len > 0 && p[len - 1] == ' ')
                --len;
            sum += QString::fromUtf8(p, static_cast<qsizetype>(len)).size();
        }
    }
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    if (sum == 0) std::puts("?");
}

// ---- insert 10 000 rows with parameters in one transaction
void layerInsert(Database& db)
{
    Query q(db);
    q.setSql("insert into B (ID, NOME, VALOR, DT) values (:ID, :NOME, :VALOR, :DT)");
    const QDate d(2024, 1, 1);
    for (int i = 0; i < kInserts; ++i) {
        // Named as the system's code names them, by literals built at compile time.
        q.setParam(QStringLiteral("ID"), kRows + 1 + i);
        q.setParam(QStringLiteral("NOME"), QStringLiteral("Produto %1").arg(i));
        q.setParam(QStringLiteral("VALOR"), i * 0.25);
        q.setParam(QStringLiteral("DT"), d);
        q.execSql();
    }
    db.defaultTransaction().rollbackRetaining();
}

void bareInsert(Bare& b)
{
    fb::Status st;
    IStatement* stmt = b.att->prepare(&st, b.tra, 0, "insert into B (ID, NOME, VALOR, DT) values (?, ?, ?, ?)", 3,
                                      IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getInputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    unsigned off[4], nul[4];
    for (unsigned i = 0; i < 4; ++i) {
        off[i] = meta->getOffset(&st, i);
        nul[i] = meta->getNullOffset(&st, i);
        short z = 0;
        std::memcpy(buf.data() + nul[i], &z, sizeof(z));
    }
    const ISC_DATE d = fb::util()->encodeDate(2024, 1, 1);
    for (int i = 0; i < kInserts; ++i) {
        ISC_LONG id = kRows + 1 + i;
        std::memcpy(buf.data() + off[0], &id, sizeof(id));
        QByteArray name = QStringLiteral("Produto %1").arg(i).toUtf8();
        unsigned short len = static_cast<unsigned short>(name.size());
        std::memcpy(buf.data() + off[1], &len, sizeof(len));
        std::memcpy(buf.data() + off[1] + 2, name.constData(), len);
        ISC_INT64 v = static_cast<ISC_INT64>(i) * 25;   // NUMERIC(15,2): i * 0.25
        std::memcpy(buf.data() + off[2], &v, sizeof(v));
        std::memcpy(buf.data() + off[3], &d, sizeof(d));
        stmt->execute(&st, b.tra, meta, buf.data(), nullptr, nullptr);
    }
    meta->release();
    stmt->free(&st);
    b.tra->rollbackRetaining(&st);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Database db;
    const QString path = CriaBancoDeMedida(dir, db, kRows);

    // The bare API on its own attachment, with the same transaction parameters.
    fb::Status st;
    IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    Bare bare;
    bare.att = fb::provider()->attachDatabase(&st, path.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    IXpbBuilder* tpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    tpb->insertTag(&st, isc_tpb_nowait);
    tpb->insertTag(&st, isc_tpb_write);
    bare.tra = bare.att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    tpb->dispose();

    struct Task { const char* name; std::function<void()> layer; std::function<void()> api; };
    std::vector<Task> tasks = {
        {"open 100 000 rows, fetch the first 100", [&] { layerFirst100(db); }, [&] { bareFetch(bare, 100); }},
        {"fetch all 100 000 rows", [&] { layerAll(db); }, [&] { bareFetch(bare, -1); }},
        {"walk 100 000 rows reading five fields", [&] { layerWalk(db); }, [&] { bareWalk(bare); }},
        // Last: the rows it inserts and rolls back are garbage that the next reader of the table
        // collects, on whichever attachment comes first, which would blur the reading tasks.
        {"insert 10 000 rows with parameters", [&] { layerInsert(db); }, [&] { bareInsert(bare); }},
    };
    // "bench_db TASK [layer|bare [RUNS]]" repeats one task (numbered from 1) for a profiler.
    if (argc > 1) {
        const size_t n = static_cast<size_t>(std::atoi(argv[1])) - 1;
        const bool bareSide = argc > 2 && std::strcmp(argv[2], "bare") == 0;
        // Three seconds, or as many runs as the third argument says.
        const int runs = argc > 3 ? std::atoi(argv[3]) : -1;
        const double until = MsDeCpu() + 3000;
        for (int r = 0; n < tasks.size() && (runs < 0 ? MsDeCpu() < until : r < runs); ++r)
            bareSide ? tasks[n].api() : tasks[n].layer();
        bare.tra->rollback(&st);
        bare.att->detach(&st);
        db.close();
        return 0;
    }
    std::printf("%-42s %12s %12s %8s %10s\n", "task (median thread CPU time)", "layer (ms)", "bare (ms)", "ratio", "min ratio");
    for (Task& t : tasks) {
        t.layer();  // warm the cache
        t.api();
        std::vector<double> a, b;
        // Alternate which side runs first, so that neither inherits the other's warm state.
        for (int r = 0; r < kRounds; ++r) {
            if (r % 2) {
                a.push_back(MedeMs(t.layer));
                b.push_back(MedeMs(t.api));
            } else {
                b.push_back(MedeMs(t.api));
                a.push_back(MedeMs(t.layer));
            }
        }
        const double ma = MedianaDasMedidas(a), mb = MedianaDasMedidas(b);
        const double fa = *std::min_element(a.begin(), a.end()), fb = *std::min_element(b.begin(), b.end());
        std::printf("%-42s %12.2f %12.2f %8.2f %10.2f\n", t.name, ma, mb, ma / mb, fa / fb);
    }
    bare.tra->rollback(&st);
    bare.att->detach(&st);
    db.close();
    return 0;
}
