// A grid and its data set share one current record, and the grid fetches as it scrolls.
#include "db/DataSetModel.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(DataSetModelTest, GridAndQueryMoveTogetherAndFetchInPages)
{
    TestDatabase tdb(false);
    tdb.exec("create table P (ID integer, PRECO numeric(15,2), DT date);"
             "set term ^ ;"
             "execute block as declare i integer = 1; begin while (i <= 1000) do begin "
             "insert into P values (:i, :i * 1.5, '2024-01-01'); i = i + 1; end end^"
             "set term ; ^");
    Query q(tdb.db());
    q.setSql("select ID, PRECO, DT from P order by ID");
    q.setDisplayFormat("PRECO", "#,##0.00");
    q.setDisplayLabel("PRECO", "Preço");
    q.open();
    DataSetModel model(&q);
    QTableView view;
    model.bindView(&view);
    view.resize(400, 300);
    view.show();
    QCoreApplication::processEvents();

    // Not everything at open: a page, more as the grid scrolls to the end of it.
    const int aberto = model.rowCount();
    EXPECT_EQ(aberto, DataSetModel::kFetchRows);
    EXPECT_EQ(q.fetchedCount(), aberto);
    ASSERT_TRUE(model.canFetchMore(QModelIndex()));
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), aberto + DataSetModel::kFetchRows);
    view.scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_GT(model.rowCount(), aberto + DataSetModel::kFetchRows);
    EXPECT_LT(model.rowCount(), 1000);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Preço");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "1,50");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "01/01/2024");

    // The grid moves the data set.
    view.setCurrentIndex(model.index(5, 0));
    EXPECT_EQ(q.recNo(), 5);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 6);
    // The data set moves the grid, also to rows it had to fetch.
    ASSERT_TRUE(q.locate("ID", 700));
    EXPECT_EQ(view.currentIndex().row(), 699);
    EXPECT_GE(model.rowCount(), 700);
    q.last();
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(view.currentIndex().row(), 999);
    q.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(DataSetModelTest, MemoryTableRowsAppearAndDisappear)
{
    MemTable t;
    t.addFieldDef("CDMRC", FieldType::String, 13);
    t.addFieldDef("VALOR", FieldType::Decimal, 0, 2);
    t.createDataSet();
    DataSetModel model(&t);
    model.setColumns({"VALOR"});
    QTableView view;
    model.bindView(&view);
    for (int i = 0; i < 3; ++i) {
        t.append();
        t.fieldByName("CDMRC") = QString::number(i);
        t.fieldByName("VALOR") = 1000.5 + i;
        t.post();
    }
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "1000,50");
    EXPECT_EQ(view.currentIndex().row(), 2);
    view.setCurrentIndex(model.index(0, 0));
    t.remove();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(t.fieldByName("CDMRC").asString(), "1");
    EXPECT_EQ(view.currentIndex().row(), 0);
}

// A walk over a query the grid shows (a total, a count, a search) does not drag the grid along row
// by row: the grid learns of the rows once, when the walk ends, and stands on the data set's record.
TEST(DataSetModelTest, AWalkOverAShownQueryLeavesTheGridRight)
{
    TestDatabase tdb(false);
    tdb.exec("create table W (ID integer, VALOR numeric(15,2));"
             "set term ^ ;"
             "execute block as declare i integer = 1; begin while (i <= 1000) do begin "
             "insert into W values (:i, :i * 0.5); i = i + 1; end end^"
             "set term ; ^");
    Query q(tdb.db());
    q.setSql("select ID, VALOR from W order by ID");
    q.open();
    DataSetModel model(&q);
    QTableView view;
    model.bindView(&view);
    view.resize(400, 300);
    view.show();
    QCoreApplication::processEvents();
    int insercoes = 0, mudancas = 0, movidas = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++insercoes; });
    QObject::connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, [&] { ++mudancas; });
    QObject::connect(&q, &DataSet::currentChanged, [&] { ++movidas; });

    struct Caso {
        const char* nome;
        std::function<void()> percorre;
        int linha;       // the data set's record afterwards, and the grid's current row
        int notados;     // currentChanged told to the data set's followers
    };
    Field& valor = q.fieldByName("VALOR");
    double soma = 0;
    const std::vector<Caso> casos = {
        {"walk to the end",
         [&] {
             const DataSet::ControlsDisabled percurso(q);
             for (q.first(); !q.eof(); q.next())
                 soma += valor.asFloat();
         },
         999, 1},
        {"walk, then back to the first row",
         [&] {
             const DataSet::ControlsDisabled percurso(q);
             for (q.first(); !q.eof(); q.next())
                 soma += valor.asFloat();
             q.first();
         },
         0, 1},
        {"nested walks stop at the row the outer one left",
         [&] {
             const DataSet::ControlsDisabled fora(q);
             {
                 const DataSet::ControlsDisabled dentro(q);
                 q.moveTo(500);
             }
             EXPECT_EQ(view.currentIndex().row(), 0) << "the inner walk ended, the outer one runs";
             q.moveTo(700);
         },
         700, 1},
        {"count of every record", [&] { EXPECT_EQ(q.recordCount(), 1000); }, 0, 0},
        {"locate far down", [&] { ASSERT_TRUE(q.locate("ID", 901)); }, 900, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        q.close();
        q.open();
        soma = 0;
        insercoes = mudancas = movidas = 0;
        c.percorre();
        EXPECT_EQ(q.recNo(), c.linha);
        EXPECT_EQ(view.currentIndex().row(), c.linha);
        EXPECT_EQ(movidas, c.notados);
        EXPECT_LE(mudancas, 1) << "the grid moved once at most";
        if (soma > 0) {
            EXPECT_DOUBLE_EQ(soma, 1000 * 1001 / 2 * 0.5);
            EXPECT_EQ(model.rowCount(), 1000);
            EXPECT_EQ(insercoes, 1);
        }
        EXPECT_EQ(model.rowCount(), q.fetchedCount());
        EXPECT_TRUE(view.selectionModel()->isRowSelected(c.linha, QModelIndex()));
    }

    // Rows that moves inside a walk fetched show up when it ends.
    q.close();
    q.open();
    {
        const DataSet::ControlsDisabled percurso(q);
        q.moveTo(300);
        q.moveTo(0);
        EXPECT_EQ(model.rowCount(), DataSetModel::kFetchRows);
    }
    EXPECT_EQ(model.rowCount(), q.fetchedCount());
    EXPECT_EQ(model.data(model.index(299, 0)).toString(), "300");
    EXPECT_EQ(view.currentIndex().row(), 0);
}

} // namespace

namespace {

// A stock quantity or a heading wider than the grid's default column is not cut to "1...": the
// column takes the width of its heading and of its widest value, when the rows open and as items
// are added; a column the host made wider stays so.
TEST(DataSetModelTest, ColumnsAreAsWideAsTheirHeadingsAndValues)
{
    TestDatabase tdb(false);
    tdb.exec("create table E (CDMRC varchar(14), QTDE numeric(15,3));"
             "insert into E values ('P1', 1234567.125);"
             "insert into E values ('P2', 1);");
    Query q(tdb.db());
    q.setSql("select CDMRC, QTDE from E order by CDMRC");
    q.setDisplayFormat("QTDE", "#,##0.000");
    q.setDisplayLabel("CDMRC", "Código do produto no fornecedor");
    DataSetModel model(&q);
    QTableView view;
    model.bindView(&view);
    view.resize(600, 300);
    view.show();
    q.open();
    QCoreApplication::processEvents();
    const QFontMetrics fm(view.font());
    const QFontMetrics titulos(view.horizontalHeader()->font());
    EXPECT_GT(view.columnWidth(1), fm.horizontalAdvance(QStringLiteral("1.234.567,125")));
    EXPECT_GT(view.columnWidth(0), titulos.horizontalAdvance(QStringLiteral("Código do produto no fornecedor")));

    // Items typed into a memory table widen their column as they come in.
    MemTable itens;
    itens.addFieldDef("QTDE", FieldType::Float);
    itens.createDataSet();
    DataSetModel modeloItens(&itens);
    QTableView grade;
    modeloItens.bindView(&grade);
    grade.setColumnWidth(0, 40);
    itens.append();
    itens.fieldByName("QTDE") = 98765432.5;
    itens.post();
    QCoreApplication::processEvents();
    EXPECT_GT(grade.columnWidth(0), QFontMetrics(grade.font()).horizontalAdvance(modeloItens.data(modeloItens.index(0, 0)).toString()));
}

// A grid whose query lost its statement with its connection, or never had one (its open failed),
// keeps the columns it was given, with their titles, and nothing it shows reaches a field that is
// not there.
TEST(DataSetModelTest, AQueryWithoutItsFieldsLeavesTheGridItsOwnColumns)
{
    TestDatabase tdb(false);
    tdb.exec("create table CID (CODCID integer, CIDADE varchar(40)); insert into CID values (1, 'CAMPINAS')");
    const QStringList campos{QStringLiteral("CODCID"), QStringLiteral("CIDADE")};
    const QStringList titulos{QStringLiteral("Código"), QStringLiteral("Cidade")};
    auto cabecalhos = [](const DataSetModel& m) {
        QStringList t;
        for (int c = 0; c < m.columnCount(); ++c)
            t << m.headerData(c, Qt::Horizontal).toString();
        return t;
    };
    struct Caso {
        const char* nome;
        bool abreAntes;   // the grid showed rows before the connection went
    };
    for (const Caso& c : {Caso{"nunca aberta", false}, Caso{"conexão perdida", true}}) {
        SCOPED_TRACE(c.nome);
        Query q(tdb.db());
        q.setSql("select CODCID, CIDADE from CID");
        QTableView view;
        DataSetModel model(&q);
        model.bindView(&view);
        model.setColumns(campos, titulos);
        if (c.abreAntes) {
            q.open();
            ASSERT_EQ(model.rowCount(), 1);
            tdb.db().close();   // the statements go with the connection, after the grid's reset
        }
        EXPECT_EQ(cabecalhos(model), titulos);
        EXPECT_EQ(model.fieldIndexOf(0), -1);
        EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
        view.resize(300, 200);
        view.grab();
        // Opened again, the rows come under the same columns.
        q.open();
        EXPECT_EQ(cabecalhos(model), titulos);
        ASSERT_EQ(model.rowCount(), 1);
        EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("CAMPINAS"));
        q.close();
    }
}

} // namespace
