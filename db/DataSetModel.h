#pragma once
// A table model over a query or a memory table, so that a grid and its data set share one
// current record: moving in the grid moves the data set, and moving the data set moves the grid.
#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class DataSet;
class QAbstractItemView;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);

    DataSet* dataSet() const { return dataSet_; }
    // The columns shown, by field name; empty shows every visible field.
    void setColumns(const QStringList& fieldNames);
    int fieldIndexOf(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Ties a view's current row to the data set's current record, both ways.
    void bindView(QAbstractItemView* view);

private:
    void rebuildColumns();
    void onCurrentChanged(int row);
    QPointer<DataSet> dataSet_;
    QStringList wanted_;
    std::vector<int> columns_;
    int rows_ = 0;
    QList<QPointer<QAbstractItemView>> views_;
    bool syncing_ = false;
};
