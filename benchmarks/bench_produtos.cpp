// The item list over 100 000 products kept in two stores (200 000 store rows), against the bare
// data layer fetching the same rows, on the same embedded database in the same run: the window
// opened from nothing with its first page painted, the status filter changed, and a quick filter
// by code. The bare side opens the grid's query, fetches and formats the page the grid showed,
// and reads the current item's store rows, as the lower grid does. Prints the time of each and
// the ratio list / bare layer.
#include "benchmarks/BancoDeMedida.h"
#include "benchmarks/JanelaDeMedida.h"
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlScript.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "products/Produtos.h"
#include "registers/FuncBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kProdutos = 100000;
constexpr int kRodadas = 11;

// The grid's query, its first `linhas` rows fetched and every cell formatted, and the store rows
// of the first of them.
void camadaNua(Database& db, const QString& sql, const QVariantMap& parametros, int linhas)
{
    Query q(db);
    q.setSql(sql);
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QString primeiro;
    qsizetype chars = 0;
    for (int i = 0; i < linhas && !q.eof(); ++i, q.next()) {
        if (i == 0)
            primeiro = q.fieldByName("CDMRC").asString();
        for (int c = 0; c < q.fieldCount(); ++c)
            chars += q.field(c).displayText().size();
    }
    Query lojas(db);
    lojas.setSql("SELECT Merloj.*, MERCAD.DescrMerc,MERCAD.PRAT,MERCAD.PALET, LOJA.FANTASIA FROM MERLOJ JOIN LOJA ON "
                 "MERLOJ.LOJA=LOJA.CDLOJA Join MERCAD on MERLOJ.CDMRC = MERCAD.CDMRC WHERE MERLOJ.CDMRC = :produto");
    lojas.setParam("produto", primeiro);
    for (lojas.open(); !lojas.eof(); lojas.next())
        for (int c = 0; c < lojas.fieldCount(); ++c)
            chars += lojas.field(c).displayText().size();
    if (chars == 0)
        std::puts("?");
}

void pinta(TFrm_Produtos& l)
{
    const QPixmap a = l.Dbg_Grid->viewport()->grab();
    const QPixmap b = l.DBGridEmbalagem->viewport()->grab();
    if (a.isNull() || b.isNull())
        std::puts("?");
}

void abreLista()
{
    auto* l = new TFrm_Produtos;
    l->show();
    QCoreApplication::processEvents();
    pinta(*l);
    l->close();
    delete l;
}

void escolheSituacao(TFrm_Produtos& l, int item)
{
    l.RgSituacao->findChildren<QRadioButton*>().at(item)->click();
    pinta(l);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RespostaDeMedida resposta;
    ui::setHandler(&resposta);
    QTemporaryDir dir;
    const QString path = CriaBancoDoSistema(dir, QStringLiteral(
        "insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
        "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'BAIRRO');"
        "set term ^ ;"
        "execute block as declare i integer = 1; begin while (i <= %1) do begin "
        "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CDMRCFRN, CDUND, CUSTO, PRVENDA1, MARCA) "
        "values (:i, 'PRODUTO ' || :i, 'P', iif(mod(:i, 10) = 0, 'I', 'A'), 'F' || :i, 'UN', :i * 0.1, :i * 0.2, "
        "'MARCA'); "
        "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, PEDCLIE, PRBASE) values (:i, '', '001', 10, 1, :i * 0.2); "
        "insert into MERLOJ (CDMRC, COR, LOJA, SDATEST, PEDCLIE, PRBASE) values (:i, '', '002', 5, 0, :i * 0.2); "
        "i = i + 1; end end^"
        "set term ; ^").arg(kProdutos));

    TDmQuiroval dm;
    dm.DbQuiroval.setDatabaseName(path);
    dm.DbQuiroval.setUserName("SYSDBA");
    dm.DbQuiroval.open();
    TFrm_principal principal;
    principal.TipoProduto = QStringLiteral("Produto");
    Database& db = dm.DbQuiroval;

    auto* aberta = new TFrm_Produtos;
    aberta->show();
    QCoreApplication::processEvents();
    const int pagina = aberta->Modelo->rowCount();
    const QString sqlAtivos = aberta->Qr_Lista->sqlText();
    escolheSituacao(*aberta, 2);
    const QString sqlTodos = aberta->Qr_Lista->sqlText();
    escolheSituacao(*aberta, 0);
    aberta->Edt_codigo->setText(QStringLiteral("54321"));
    const QString sqlCodigo = aberta->Qr_Lista->sqlText();
    aberta->Edt_codigo->clear();
    escolheSituacao(*aberta, 0);

    int codigo = 50000;
    struct Tarefa {
        const char* nome;
        std::function<void()> lista;
        std::function<void()> nua;
    };
    const std::vector<Tarefa> tarefas = {
        {"open the list: window, first page painted", [&] { abreLista(); },
         [&] { camadaNua(db, sqlAtivos, {}, pagina); }},
        {"status filter \"Todos\": first page painted",
         [&] {
             escolheSituacao(*aberta, 2);
             escolheSituacao(*aberta, 0);
         },
         [&] {
             camadaNua(db, sqlTodos, {}, pagina);
             camadaNua(db, sqlAtivos, {}, pagina);
         }},
        {"quick filter by code: its row painted",
         [&] {
             aberta->Edt_codigo->setText(QString::number(++codigo));
             pinta(*aberta);
         },
         [&] { camadaNua(db, sqlCodigo, {{"CDMRC", QString::number(++codigo)}}, pagina); }},
    };
    // Qt's first windows of a process pay for its caches: a few are opened before measuring.
    for (int i = 0; i < 10; ++i)
        abreLista();
    std::printf("%d products in 2 stores; first page: %d rows\n", kProdutos, pagina);
    std::printf("%-46s %10s %10s %7s\n", "task", "list (ms)", "bare (ms)", "ratio");
    for (const Tarefa& t : tarefas) {
        t.lista();
        t.nua();
        std::vector<double> a, b;
        for (int r = 0; r < kRodadas; ++r) {
            if (r % 2) {
                a.push_back(MedeMs(t.lista));
                b.push_back(MedeMs(t.nua));
            } else {
                b.push_back(MedeMs(t.nua));
                a.push_back(MedeMs(t.lista));
            }
            QCoreApplication::processEvents();
        }
        const double ma = MedianaDasMedidas(a), mb = MedianaDasMedidas(b);
        std::printf("%-46s %10.2f %10.2f %7.2f\n", t.nome, ma, mb, ma / mb);
    }
    aberta->close();
    delete aberta;
    return 0;
}
