// The stock posting service against the same statements written directly on the data layer, on the
// same embedded database in the same run: a 50-line sale posted and then reversed, each side in
// its own document (statements prepared afresh, as each save does). Prints the median time of
// each, their ratio, and the posting of the 50 lines alone.
#include "db/Database.h"
#include "db/Query.h"
#include "db/SqlScript.h"
#include "stock/LancamentoEstoque.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kLinhas = 50;
// An odd count gives the median a true middle: of 41 sorted timings it is the one at index 20,
// with 20 on each side.
constexpr int kRodadas = 41;

// Takes the vector by value, so sorting leaves the caller's series in the order of the rounds. It
// needs at least one element. With an even count it returns the upper of the two middle values,
// such as index 2 of 4, and not their average.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall-clock time of one call in milliseconds: 2,500,000 ns gives 2.5. Time spent waiting counts
// too, which is one reason to compare medians.
double mede(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

QList<LinhaEstoque> Documento()
{
    QList<LinhaEstoque> linhas;
    for (int i = 0; i < kLinhas; ++i) {
        LinhaEstoque l;
        l.produto = QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
        l.cor = QStringLiteral("UN");
        l.loja = QStringLiteral("001");
        l.data = QDate(2026, 12, 15);
        l.documento = QStringLiteral("123456");
        l.codigo = QStringLiteral("51");
        l.quantidade = 2;
        // The value is the total of the line, 39.80 for two units at 19.90.
        l.valor = 19.9 * 2;
        l.cliente = 7;
        l.representante = QStringLiteral("001");
        l.usuario = QStringLiteral("ANA");
        l.servePedido = true;
        l.inativaNaVenda = false;
        linhas << l;
    }
    return linhas;
}

// Posts and reverses the document through the service. The caller times the whole call, while
// lancamento receives the time of the posting alone.
void PeloServico(Transaction& t, const QList<LinhaEstoque>& doc, double* lancamento)
{
    TLancamentoEstoque servico(t);
    // value(0) gives a default line for an empty list, where indexing would be out of range.
    const DocumentoEstoque documento{QStringLiteral("VENDA"), QStringLiteral("001"), doc.value(0).documento};
    *lancamento = mede([&] { servico.Lanca(documento, doc); });
    servico.Estorna(documento, doc);
}

// The statements the service runs for these lines, written out on the data layer.
void NaCamadaDeDados(Database& db, Transaction& t, const QList<LinhaEstoque>& doc, double* lancamento)
{
    // Both queries are created before the inner timer starts, just as the service object is in
    // PeloServico, so the posting figure leaves their construction out on either side.
    Query ins(db, t);
    ins.setSql(QStringLiteral(
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, LOJADES, DTMVMRC, NDCASS, CDMOVIM, QUANTIDADE, VALOR, "
        "USUARIO, DATAUSUARIO, CDCLIE, CDFRN, CDCOM, NF, OBS, PALET, PRAT, LOTE, VALIDADE) values (:CDMRC, :COR, "
        ":LOJAORG, :LOJADES, :DTMVMRC, :NDCASS, :CDMOVIM, :QUANTIDADE, :VALOR, :USUARIO, :DATAUSUARIO, :CDCLIE, "
        ":CDFRN, :CDCOM, :NF, :OBS, :PALET, :PRAT, :LOTE, :VALIDADE)"));
    Query up(db, t);
    // The coalesce makes a null balance count as zero, since null plus a number stays null in SQL.
    // For a seeded row the posting takes SDATEST from 100 to 98, VNDPER from 0 to 2 and PEDCLIE
    // from 10 to 8.
    up.setSql(QStringLiteral(
        "update MERLOJ set SDATEST = coalesce(SDATEST, 0) + :SDATEST, VNDPER = coalesce(VNDPER, 0) + :VNDPER, "
        "PEDCLIE = coalesce(PEDCLIE, 0) + :PEDCLIE, DTULVND = :DTULVND, STATUS = :STATUS "
        "where CDMRC = :CDMRC_ and COR = :COR_ and LOJA = :LOJA_"));
    *lancamento = mede([&] {
        for (const LinhaEstoque& l : doc) {
            ins.setParam(QStringLiteral("CDMRC"), l.produto);
            ins.setParam(QStringLiteral("COR"), l.cor);
            ins.setParam(QStringLiteral("LOJAORG"), l.loja);
            ins.setParam(QStringLiteral("LOJADES"), QVariant());
            ins.setParam(QStringLiteral("DTMVMRC"), l.data);
            ins.setParam(QStringLiteral("NDCASS"), l.documento);
            ins.setParam(QStringLiteral("CDMOVIM"), l.codigo);
            ins.setParam(QStringLiteral("QUANTIDADE"), l.quantidade);
            ins.setParam(QStringLiteral("VALOR"), l.valor);
            ins.setParam(QStringLiteral("USUARIO"), l.usuario);
            ins.setParam(QStringLiteral("DATAUSUARIO"), QDateTime::currentDateTime());
            ins.setParam(QStringLiteral("CDCLIE"), l.cliente);
            ins.setParam(QStringLiteral("CDFRN"), QVariant());
            ins.setParam(QStringLiteral("CDCOM"), l.representante);
            // These six complete the 20 parameters of the insert, so each line sets all of them
            // afresh.
            for (const char* vazio : {"NF", "OBS", "PALET", "PRAT", "LOTE", "VALIDADE"})
                ins.setParam(QString::fromLatin1(vazio), QVariant());
            ins.execSql();
            up.setParam(QStringLiteral("SDATEST"), -l.quantidade);
            up.setParam(QStringLiteral("VNDPER"), l.quantidade);
            up.setParam(QStringLiteral("PEDCLIE"), -l.quantidade);
            up.setParam(QStringLiteral("DTULVND"), l.data);
            up.setParam(QStringLiteral("STATUS"), QStringLiteral("A"));
            up.setParam(QStringLiteral("CDMRC_"), l.produto);
            up.setParam(QStringLiteral("COR_"), l.cor);
            up.setParam(QStringLiteral("LOJA_"), l.loja);
            up.execSql();
        }
    });
    Query del(db, t);
    // Comparing with "is not distinct from" lets a null match a null, which "=" would not.
    // Document 123456 with movement 51 keeps the delete away from the seeded rows, which have
    // movement 01.
    del.setSql(QStringLiteral(
        "delete from LANCAMOVIM where CDMRC = :CDMRC and COR is not distinct from :COR and LOJAORG = :LOJAORG "
        "and NDCASS is not distinct from :NDCASS and CDMOVIM = :CDMOVIM"));
    Query volta(db, t);
    // The opposite signs bring the quantities back, 98 to 100, 2 to 0 and 8 to 10, so rounds don't
    // drift. DTULVND and STATUS stay as the posting set them.
    volta.setSql(QStringLiteral(
        "update MERLOJ set SDATEST = coalesce(SDATEST, 0) + :SDATEST, VNDPER = coalesce(VNDPER, 0) + :VNDPER, "
        "PEDCLIE = coalesce(PEDCLIE, 0) + :PEDCLIE where CDMRC = :CDMRC_ and COR = :COR_ and LOJA = :LOJA_"));
    for (const LinhaEstoque& l : doc) {
        del.setParam(QStringLiteral("CDMRC"), l.produto);
        del.setParam(QStringLiteral("COR"), l.cor);
        del.setParam(QStringLiteral("LOJAORG"), l.loja);
        del.setParam(QStringLiteral("NDCASS"), l.documento);
        del.setParam(QStringLiteral("CDMOVIM"), l.codigo);
        del.execSql();
        volta.setParam(QStringLiteral("SDATEST"), l.quantidade);
        volta.setParam(QStringLiteral("VNDPER"), -l.quantidade);
        volta.setParam(QStringLiteral("PEDCLIE"), l.quantidade);
        volta.setParam(QStringLiteral("CDMRC_"), l.produto);
        volta.setParam(QStringLiteral("COR_"), l.cor);
        volta.setParam(QStringLiteral("LOJA_"), l.loja);
        volta.execSql();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the database object, so it is destroyed after it and the folder outlives the
    // connection.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("estoque.fdb"));
    Database::create(path, QStringLiteral("SYSDBA"), QString());
    Database db;
    db.setDatabaseName(path);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.open();
    schema::applyBackOffice(db);
    Transaction& t = db.defaultTransaction();
    SemeiaTiposDeMovimentacao(t);
    // A ledger of some size, so that the reversal's lookups by product meet other rows.
    sqlscript::run(db, QStringLiteral(
        "set term ^ ;"
        "execute block as declare i integer = 0; declare j integer; begin while (i < 2000) do begin "
        "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST, VNDPER, PEDCLIE) "
        "values ('P' || lpad(:i, 4, '0'), 'UN', '001', 'A', 100, 0, 10); j = 0; while (j < 20) do begin "
        "insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, NDCASS, QUANTIDADE) "
        "values ('P' || lpad(:i, 4, '0'), 'UN', '001', '01', :j, 5); j = j + 1; end i = i + 1; end end^"
        "set term ; ^"));
    // The script makes 2,000 balances and 20 ledger rows for each, 40,000 in all. The commit comes
    // before the first posting, and the retaining form keeps t usable for the rounds.
    t.commitRetaining();

    const QList<LinhaEstoque> doc = Documento();
    std::vector<double> servico, camada, lancServico, lancCamada;
    // Both sides write their posting time here, and each call overwrites the last.
    double l = 0;
    PeloServico(t, doc, &l);   // warm the cache
    NaCamadaDeDados(db, t, doc, &l);
    t.commitRetaining();
    // Alternate which side runs first, so that neither inherits the other's warm state.
    for (int r = 0; r < kRodadas; ++r) {
        // The value of l is read right after the measured call, before the other side can replace
        // it. The outer timing covers posting and reversal together.
        auto a = [&] { servico.push_back(mede([&] { PeloServico(t, doc, &l); })); lancServico.push_back(l); };
        auto b = [&] { camada.push_back(mede([&] { NaCamadaDeDados(db, t, doc, &l); })); lancCamada.push_back(l); };
        // Even rounds start with the data layer, so of the 41 rounds it goes first in 21 and the
        // service in 20.
        if (r % 2) { a(); b(); } else { b(); a(); }
        // Commits outside both timings, so its cost falls on neither side.
        t.commitRetaining();
    }
    // The ratio divides service by layer: 6 ms against 4 ms prints 1.50, and above 1 the service
    // is the slower.
    const double ms = mediana(servico), mc = mediana(camada);
    std::printf("%-48s %12s %12s %8s\n", "task", "service (ms)", "layer (ms)", "ratio");
    std::printf("%-48s %12.2f %12.2f %8.2f\n", "post a 50-line sale and reverse it", ms, mc, ms / mc);
    const double ls = mediana(lancServico), lc = mediana(lancCamada);
    std::printf("%-48s %12.2f %12.2f %8.2f\n", "post the 50 lines alone", ls, lc, ls / lc);
    db.close();
    return 0;
}
