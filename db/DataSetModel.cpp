#include "db/DataSetModel.h"

#include "db/DataSet.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <QItemSelectionModel>

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), dataSet_(dataSet)
{
    rebuildColumns();
    fetchFirstPage();
    connect(dataSet, &DataSet::dataReset, this, [this] {
        beginResetModel();
        rebuildColumns();
        fetchFirstPage();
        endResetModel();
        onCurrentChanged(dataSet_->recNo());
    });
    connect(dataSet, &DataSet::rowsFetched, this, [this] {
        // Rows the data set fetched for a move of its own show up in the grid too.
        if (!resetting_ && !opening_)
            showFetched();
    });
    // A walk fetched without telling: the grid grows once, by every row it brought.
    connect(dataSet, &DataSet::controlsEnabled, this, [this] {
        if (!opening_)
            showFetched();
    });
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        if (row < rows_)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(dataSet, &DataSet::rowRemoved, this, [this](int row) {
        if (row >= rows_)
            return;
        beginRemoveRows(QModelIndex(), row, row);
        --rows_;
        endRemoveRows();
    });
    connect(dataSet, &DataSet::currentChanged, this, [this](int row) {
        if (!opening_)
            onCurrentChanged(row);
    });
}

void DataSetModel::showFetched()
{
    const int fetched = dataSet_ ? dataSet_->fetchedCount() : 0;
    if (rows_ >= fetched)
        return;
    beginInsertRows(QModelIndex(), rows_, fetched - 1);
    rows_ = fetched;
    endInsertRows();
}

void DataSetModel::fetchFirstPage()
{
    // A grid just opened shows its first page at once, without waiting for the view's own
    // request; the rest comes as it scrolls.
    if (!dataSet_ || !dataSet_->active() || dataSet_->fetchedCount() >= kFetchRows)
        return;
    resetting_ = true;
    dataSet_->fetchMore(kFetchRows - dataSet_->fetchedCount());
    resetting_ = false;
    rows_ = dataSet_->fetchedCount();
}

void DataSetModel::setColumns(const QStringList& fieldNames, const QStringList& titles)
{
    beginResetModel();
    wanted_ = fieldNames;
    titles_ = titles;
    rebuildColumns();
    endResetModel();
}

void DataSetModel::rebuildColumns()
{
    columns_.clear();
    columnTitles_.clear();
    rows_ = dataSet_ && dataSet_->active() ? dataSet_->fetchedCount() : 0;
    // A closed data set announces its open with a reset: the row and the move it makes on the
    // way there are left to that reset, so that the grid does the work once.
    opening_ = !dataSet_ || !dataSet_->active();
    if (!dataSet_)
        return;
    if (wanted_.isEmpty()) {
        for (int i = 0; i < dataSet_->fieldCount(); ++i)
            if (dataSet_->field(i).visible)
                columns_.push_back(i);
    } else if (dataSet_->fieldCount() == 0) {
        // A query that never got its fields (its open failed: the server out of reach) shows the
        // grid's own columns, empty, until it opens.
        for (int i = 0; i < wanted_.size(); ++i) {
            columns_.push_back(-1);
            columnTitles_.push_back(i < titles_.size() && !titles_[i].isEmpty() ? titles_[i] : wanted_[i]);
        }
    } else {
        for (int i = 0; i < wanted_.size(); ++i)
            if (Field* f = dataSet_->findField(wanted_[i])) {
                columns_.push_back(f->index());
                columnTitles_.push_back(i < titles_.size() ? titles_[i] : QString());
            }
    }
}

int DataSetModel::fieldIndexOf(int column) const
{
    if (column < 0 || column >= static_cast<int>(columns_.size()) || !dataSet_)
        return -1;
    // A data set that lost its fields (its statement dropped with a lost connection) before it
    // announced a reset has no field behind the column any more.
    const int fi = columns_[static_cast<size_t>(column)];
    return fi < dataSet_->fieldCount() ? fi : -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !dataSet_ || index.row() >= dataSet_->fetchedCount())
        return QVariant();
    const int fi = fieldIndexOf(index.column());
    if (fi < 0)
        return QVariant();
    const Field& f = dataSet_->field(fi);
    if (roleRule_ && role != Qt::DisplayRole && role != Qt::EditRole) {
        QVariant v = roleRule_(index.row(), role);
        if (v.isValid())
            return v;
    }
    switch (role) {
    case Qt::DisplayRole:
        return f.displayTextOf(dataSet_->valueAt(index.row(), fi));
    case Qt::EditRole:
        return dataSet_->valueAt(index.row(), fi);
    case Qt::TextAlignmentRole:
        return f.isNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool DataSetModel::hasTitle(int column) const
{
    if (column < 0 || column >= columnCount())
        return false;
    const size_t c = static_cast<size_t>(column);
    if (c < columnTitles_.size() && !columnTitles_[c].isEmpty())
        return true;
    const int fi = fieldIndexOf(column);
    return fi >= 0 && !dataSet_->field(fi).displayLabel.isEmpty();
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return QVariant();
    const size_t c = static_cast<size_t>(section);
    if (c < columnTitles_.size() && !columnTitles_[c].isEmpty())
        return columnTitles_[c];
    const int fi = fieldIndexOf(section);
    if (fi < 0)
        return c < static_cast<size_t>(wanted_.size()) ? QVariant(wanted_[section]) : QVariant();
    const Field& f = dataSet_->field(fi);
    return f.displayLabel.isEmpty() ? f.name() : f.displayLabel;
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && dataSet_ && dataSet_->active() &&
           (!dataSet_->allFetched() || rows_ < dataSet_->fetchedCount());
}

void DataSetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !dataSet_)
        return;
    if (rows_ < dataSet_->fetchedCount()) {
        showFetched();
        return;
    }
    dataSet_->fetchMore(kFetchRows);
    showFetched();   // told already, unless a walk runs (a box it opened lets the grid paint)
}

void DataSetModel::widenColumns(QTableView* view) const
{
    if (!view || view->model() != this)
        return;
    const QHeaderView* header = view->horizontalHeader();
    const int headerRoom = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    // A cell's text sits between the grid's focus margins.
    const int cellRoom = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 4;
    const QFontMetrics headerFont(header->font());
    const QFontMetrics cellFont(view->font());
    const int rows = std::min(rows_, kFetchRows);
    for (int c = 0; c < columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        int need = headerFont.horizontalAdvance(headerData(c, Qt::Horizontal).toString()) + headerRoom;
        for (int r = 0; r < rows; ++r)
            need = std::max(need, cellFont.horizontalAdvance(data(index(r, c)).toString()) + cellRoom);
        if (view->columnWidth(c) < need)
            view->setColumnWidth(c, need);
    }
}

void DataSetModel::bindView(QAbstractItemView* view)
{
    view->setModel(this);
    views_.append(view);
    // A heading or a value cut to "1..." tells the clerk nothing: each time the rows come in, a
    // column narrower than its heading or its widest first value is widened to it (never narrowed).
    if (auto* table = qobject_cast<QTableView*>(view)) {
        connect(this, &QAbstractItemModel::modelReset, table, [this, table] { widenColumns(table); });
        connect(this, &QAbstractItemModel::rowsInserted, table, [this, table] { widenColumns(table); });
        widenColumns(table);
    }
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (syncing_ || !current.isValid() || !dataSet_)
                    return;
                syncing_ = true;
                dataSet_->moveTo(current.row());
                syncing_ = false;
            });
    onCurrentChanged(dataSet_ ? dataSet_->recNo() : -1);
}

void DataSetModel::onCurrentChanged(int row)
{
    if (syncing_)
        return;
    syncing_ = true;
    for (const auto& v : views_) {
        if (!v)
            continue;
        if (row < 0) {
            v->selectionModel()->clearCurrentIndex();
        } else if (row < rows_) {
            int col = v->currentIndex().isValid() ? v->currentIndex().column() : 0;
            v->selectionModel()->setCurrentIndex(index(row, col), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    syncing_ = false;
}
