#pragma once
// A table model over a query or a memory table, so that a grid and its data set share one
// current record: moving in the grid moves the data set, and moving the data set moves the grid.
#include "db/DataSet.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QTableView;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);

    DataSet* dataSet() const { return dataSet_; }
    // The columns shown, by field name; empty shows every visible field. A title given here is the
    // grid's own and leaves the field's display label alone (shared queries serve many grids).
    void setColumns(const QStringList& fieldNames, const QStringList& titles = {});
    // The roles a grid paints by data (row colours, text colours): the rule gets the row and the
    // role and returns an invalid QVariant to leave the default.
    void setRoleRule(std::function<QVariant(int row, int role)> rule) { roleRule_ = std::move(rule); }
    // Rows fetched when the data set opens, and each time the view scrolls to the end of those it has.
    static constexpr int kFetchRows = 100;
    int fieldIndexOf(int column) const;
    // Whether the column's heading was given (by the grid or the field's label), not its field's name.
    bool hasTitle(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Ties a view's current row to the data set's current record, both ways. A table view's columns
    // are kept at least as wide as their headings and their widest fetched value.
    void bindView(QAbstractItemView* view);
    void widenColumns(QTableView* view) const;

private:
    void rebuildColumns();
    void fetchFirstPage();
    void showFetched();   // announces the rows the data set fetched beyond those the grid has
    void onCurrentChanged(int row);
    QPointer<DataSet> dataSet_;
    QStringList wanted_;
    QStringList titles_;
    std::function<QVariant(int, int)> roleRule_;
    std::vector<int> columns_;
    std::vector<QString> columnTitles_;
    int rows_ = 0;
    QList<QPointer<QAbstractItemView>> views_;
    bool syncing_ = false;
    bool resetting_ = false;
    bool opening_ = false;
};
