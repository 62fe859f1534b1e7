/*
 * Keeps the current record, the begin and end flags, the fields and the calculated values over
 * rows that a subclass stores and fetches. Moves go through setCurrent, which tells the followers
 * through notifyCurrent at once or, while a walk holds the controls off, leaves one notice for
 * enableControls. Reads go through valueAt, which takes data columns from storedValue and
 * calculated ones from a table kept row by row beside them. Fields are rebuilt in a fixed order:
 * clearFields, addField for the data columns, then finishFields for the calculated ones.
 */
#include "db/DataSet.h"

#include "db/DbError.h"

#include <QMetaMethod>

#include <utility>

namespace {
constexpr int kFetchBatch = 64;
}

DataSet::~DataSet() = default;

// Qt calls this on each connection. The counts let notifyCurrent and rowsFollowed answer with an
// integer test instead of a receiver lookup per row.
void DataSet::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&DataSet::rowsFetched))
        ++rowsFetchedReceivers_;
    else if (signal == QMetaMethod::fromSignal(&DataSet::currentChanged))
        ++currentChangedReceivers_;
}

void DataSet::disconnectNotify(const QMetaMethod& signal)
{
    // An invalid method is a disconnection of everything from this object.
    if (!signal.isValid()) {
        // The invalid method does not say which signals were cut, so both counts are taken afresh
        // from Qt.
        rowsFetchedReceivers_ = receivers(SIGNAL(rowsFetched(int, int)));
        currentChangedReceivers_ = receivers(SIGNAL(currentChanged(int)));
    } else if (signal == QMetaMethod::fromSignal(&DataSet::rowsFetched) && rowsFetchedReceivers_ > 0) {
        --rowsFetchedReceivers_;
    } else if (signal == QMetaMethod::fromSignal(&DataSet::currentChanged) && currentChangedReceivers_ > 0) {
        --currentChangedReceivers_;
    }
}

Field* DataSet::findField(const QString& name) const
{
    // A calculated field declared under the name of a selected column stands for it.
    Field* found = nullptr;
    // Among data columns of the same name the first one wins; the scan still goes to the end
    // because calculated fields come after them.
    for (const auto& f : fields_)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0) {
            if (f->calculated())
                return f.get();
            if (!found)
                found = f.get();
        }
    return found;
}

Field& DataSet::fieldByName(const QString& name) const
{
    // Trimming lets locate take a list such as "A; B".
    Field* f = findField(name.trimmed());
    if (!f)
        throw DbError(QStringLiteral("Campo '%1' não encontrado em %2").arg(name, objectName()));
    return *f;
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const auto& f : fields_)
        names << f->name();
    return names;
}

void DataSet::setCurrent(int row)
{
    // Staying on the same row emits nothing.
    if (row == cur_)
        return;
    cur_ = row;
    notifyCurrent();
}

void DataSet::notifyCurrent()
{
    // A report walking a large result has nobody listening, and a walk has them wait for its end:
    // no signal machinery per row.
    if (controlsOff_ > 0)
        movedWhileOff_ = true;
    else if (currentChangedReceivers_ > 0)
        Q_EMIT currentChanged(cur_);
}

void DataSet::enableControls()
{
    // With two nested walks the count goes 2 to 1 and returns here; only the step from 1 to 0
    // notifies. A call with no walk running does nothing.
    if (controlsOff_ == 0 || --controlsOff_ > 0)
        return;
    // This goes first so that a grid has added the fetched rows before it is asked to select one
    // of them.
    Q_EMIT controlsEnabled();
    if (std::exchange(movedWhileOff_, false) && currentChangedReceivers_ > 0 && controlsOff_ == 0)
        Q_EMIT currentChanged(cur_);
}

void DataSet::resetPosition()
{
    if (rowCount() == 0 && hasMoreRows())
        fetchRows(1);
    // Forgetting the old position makes setCurrent see a change even when the record was already
    // row 0, so followers reload the new first record. An empty set goes from -1 to -1 and emits
    // nothing.
    cur_ = -1;
    bof_ = true;
    eof_ = rowCount() == 0;
    setCurrent(rowCount() > 0 ? 0 : -1);
}

void DataSet::first()
{
    if (!active())
        return;
    if (rowCount() == 0 && hasMoreRows())
        fetchRows(1);
    bof_ = true;
    eof_ = rowCount() == 0;
    setCurrent(rowCount() > 0 ? 0 : -1);
}

void DataSet::next()
{
    if (!active() || cur_ < 0) {
        eof_ = true;
        return;
    }
    // A reader walking on takes the rows one by one (the client library already brings them from the
    // server in packets), so one that stops early fetched nothing it did not read; while a grid shows the
    // data set they come in batches, so that the grid grows once per batch and not once per row (a
    // walk that has its grids wait reads as a bare reader does).
    if (cur_ + 1 >= rowCount() && hasMoreRows())
        fetchRows(rowsFollowed() ? kFetchBatch : 1);
    if (cur_ + 1 < rowCount()) {
        bof_ = false;
        setCurrent(cur_ + 1);
    } else {
        // The current record stays on the last row: with 3 rows, next on row 2 sets only the flag,
        // so a loop must test eof and not recNo.
        eof_ = true;
    }
}

void DataSet::prior()
{
    if (!active() || cur_ <= 0) {
        bof_ = true;
        return;
    }
    eof_ = false;
    setCurrent(cur_ - 1);
}

void DataSet::last()
{
    if (!active())
        return;
    // Lives until after setCurrent, so followers hear of all the rows and the move once, at the
    // return.
    const ControlsDisabled walk(*this);
    while (hasMoreRows())
        fetchRows(1000);
    eof_ = true;
    bof_ = rowCount() == 0;
    // Gives -1, no record, when the set is empty.
    setCurrent(rowCount() - 1);
}

bool DataSet::isEmpty()
{
    if (!active())
        return true;
    if (rowCount() == 0 && hasMoreRows())
        fetchRows(1);
    return rowCount() == 0;
}

bool DataSet::moveTo(int row)
{
    if (!active() || row < 0)
        return false;
    // With 100 rows fetched, row 350 asks for max(100, 251) = 251 rows, and row 120 asks for 100.
    // When the rows run out first, the current record stays where it was.
    while (row >= rowCount() && hasMoreRows())
        fetchRows(std::max(100, row + 1 - rowCount()));
    if (row >= rowCount())
        return false;
    // Moving to row 0 from another row does not set the begin flag; it only survives if already
    // set.
    bof_ = row == 0 && bof_;
    eof_ = false;
    setCurrent(row);
    return true;
}

int DataSet::recordCount()
{
    if (!active())
        return 0;
    const ControlsDisabled walk(*this);
    while (hasMoreRows())
        fetchRows(1000);
    return rowCount();
}

int DataSet::fetchMore(int count)
{
    if (!active() || !hasMoreRows())
        return 0;
    return fetchRows(count);
}

bool DataSet::locate(const QString& names, const QVariantList& values, LocateOptions options)
{
    if (!active())
        return false;
    const QStringList parts = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.size() != values.size())
        throw DbError(QStringLiteral("Locate: %1 campos e %2 valores").arg(parts.size()).arg(values.size()));
    std::vector<Field*> fs;
    for (const QString& n : parts)
        fs.push_back(&fieldByName(n));
    const bool ci = options.testFlag(LocateOption::CaseInsensitive);
    const bool partial = options.testFlag(LocateOption::PartialKey);
    const ControlsDisabled walk(*this);
    auto matches = [&](int row) {
        for (size_t i = 0; i < fs.size(); ++i) {
            const QVariant have = valueAt(row, fs[i]->index());
            const QVariant& want = values[static_cast<int>(i)];
            // Prefix matching holds for text only; numbers, dates and a null wanted value go on to
            // the full comparison.
            if (partial && have.typeId() == QMetaType::QString && !want.isNull()) {
                if (!have.toString().startsWith(dbvalue::toString(want), ci ? Qt::CaseInsensitive : Qt::CaseSensitive))
                    return false;
                continue;
            }
            // The wanted value takes the field's type and scale first, so that both sides compare
            // alike.
            QVariant w = want.isNull() ? want : dbvalue::coerce(want, fs[i]->type(), fs[i]->scale());
            if (dbvalue::compare(have, w, ci) != 0)
                return false;
        }
        return true;
    };
    // The search starts at row 0 whatever the current record is, and a failed one leaves that
    // record in place.
    for (int row = 0;; ++row) {
        if (row >= rowCount()) {
            if (!hasMoreRows() || fetchRows(100) == 0)
                return false;
        }
        if (matches(row)) {
            eof_ = false;
            bof_ = row == 0;
            setCurrent(row);
            return true;
        }
    }
}

void DataSet::addCalcField(const QString& name, FieldType type, int size, int scale)
{
    if (active())
        throw DbError(QStringLiteral("Campo calculado '%1' deve ser criado com o conjunto fechado").arg(name));
    calcDefs_.push_back({name, type, size, scale});
}

QVariant DataSet::valueAt(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QVariant();
    // With 5 data columns, column 6 is calculated value 1 of its row.
    if (column >= dataFields_) {
        const size_t r = static_cast<size_t>(row);
        if (r >= calcValues_.size())
            return QVariant();
        return calcValues_[r][static_cast<size_t>(column - dataFields_)];
    }
    return storedValue(row, column);
}

QVariant DataSet::currentValue(int column) const
{
    // While the rule runs, fields read the row being computed, though the current record has not
    // moved.
    const int row = calcRow_ >= 0 ? calcRow_ : cur_;
    return valueAt(row, column);
}

void DataSet::writeValue(int column, const QVariant& v)
{
    // Here only the rule may write, and only to calculated fields.
    if (column >= dataFields_ && calcRow_ >= 0) {
        calcValues_[static_cast<size_t>(calcRow_)][static_cast<size_t>(column - dataFields_)] = v;
        return;
    }
    throw DbError(QStringLiteral("O campo '%1' não pode ser alterado neste estado").arg(fields_.at(column)->name()));
}

void DataSet::setDisplayFormat(const QString& fieldName, const QString& format)
{
    // Upper-case keys make the later lookup ignore case, as findField does.
    formats_[fieldName.toUpper()] = format;
    if (Field* f = findField(fieldName))
        f->displayFormat = format;
}

void DataSet::setDisplayLabel(const QString& fieldName, const QString& label)
{
    labels_[fieldName.toUpper()] = label;
    if (Field* f = findField(fieldName))
        f->displayLabel = label;
}

void DataSet::clearFields()
{
    // Destroys the Field objects, so pointers from findField end here; the calculated definitions,
    // formats and labels stay for the next open.
    fields_.clear();
    dataFields_ = 0;
    calcValues_.clear();
}

Field& DataSet::addField(const QString& name, FieldType type, int size, int scale, bool calculated)
{
    auto f = std::make_unique<Field>(this, static_cast<int>(fields_.size()), name, type, size, scale, calculated);
    applyFieldSettings(*f);
    fields_.push_back(std::move(f));
    // Counts the data columns, which holds only if none is added after a calculated one.
    if (!calculated)
        dataFields_ = static_cast<int>(fields_.size());
    return *fields_.back();
}

void DataSet::applyFieldSettings(Field& f)
{
    auto fmt = formats_.find(f.name().toUpper());
    if (fmt != formats_.end())
        f.displayFormat = fmt->second;
    auto lbl = labels_.find(f.name().toUpper());
    if (lbl != labels_.end())
        f.displayLabel = lbl->second;
}

void DataSet::finishFields()
{
    for (const CalcDef& d : calcDefs_)
        addField(d.name, d.type, d.size, d.scale, true);
}

void DataSet::computeCalcFields(int row)
{
    if (calcDefs_.empty())
        return;
    const size_t r = static_cast<size_t>(row);
    if (calcValues_.size() <= r)
        calcValues_.resize(r + 1);
    // Starts from nulls, so a field the rule skips does not keep its earlier value.
    calcValues_[r].assign(calcDefs_.size(), QVariant());
    if (!onCalc_)
        return;
    calcRow_ = row;
    try {
        onCalc_(*this);
    } catch (...) {
        // Without this, currentValue would go on reading this row after a failed rule.
        calcRow_ = -1;
        throw;
    }
    calcRow_ = -1;
}

void DataSet::removeCalcRow(int row)
{
    if (static_cast<size_t>(row) < calcValues_.size())
        calcValues_.erase(calcValues_.begin() + row);
}

void DataSet::insertCalcRow(int row)
{
    if (calcDefs_.empty())
        return;
    // Pads up to the insertion point: with 2 entries and row 4, it grows to 4 and the new one
    // lands at index 4.
    if (static_cast<size_t>(row) > calcValues_.size())
        calcValues_.resize(static_cast<size_t>(row));
    calcValues_.insert(calcValues_.begin() + row, std::vector<QVariant>(calcDefs_.size()));
}
