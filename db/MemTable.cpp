/*
 * Keeps the records in storage_ in their order of entry and shows them through order_, a list of
 * positions, so that a new index rearranges only that list. append and edit fill pending_ and
 * change the state; data fields are then read from and written to pending_ until post copies it
 * into storage_ or cancel drops it. After a post the rows are sorted, the calculated fields
 * computed again and the posted record found in its new place. Fields are defined with the table
 * closed, and createDataSet then opens it empty.
 */
#include "db/MemTable.h"

#include "db/DbError.h"

#include <algorithm>

void MemTable::requireActive() const
{
    if (!active())
        throw DbError(QStringLiteral("A tabela '%1' não está aberta").arg(objectName()));
}

void MemTable::addFieldDef(const QString& name, FieldType type, int size, int scale)
{
    if (active())
        throw DbError(QStringLiteral("Campos de '%1' só podem ser definidos com a tabela fechada").arg(objectName()));
    // The definition takes effect at the next createDataSet; the name is kept in upper case.
    defs_.push_back({name.toUpper(), type, size, scale});
}

void MemTable::clearFieldDefs()
{
    if (active())
        close();
    defs_.clear();
}

void MemTable::createDataSet()
{
    if (active())
        close();
    // close leaves the fields and defs_ in place, so the old fields go before the definitions are
    // added again.
    clearFields();
    for (const Def& d : defs_)
        addField(d.name, d.type, d.size, d.scale, false);
    finishFields();
    storage_.clear();
    order_.clear();
    state_ = State::Browse;
    resetPosition();
    Q_EMIT dataReset();
}

void MemTable::close()
{
    storage_.clear();
    order_.clear();
    pending_.clear();
    resetCalcStorage();
    state_ = State::Inactive;
    cur_ = -1;
    eof_ = bof_ = true;
    Q_EMIT dataReset();
}

QVariant MemTable::storedValue(int row, int column) const
{
    // With order_ holding 2, 0, 1, row 0 reads storage_[2].
    return storage_[order_[static_cast<size_t>(row)]][static_cast<size_t>(column)];
}

QVariant MemTable::currentValue(int column) const
{
    // Calculated columns are numbered after the data columns and go to the base class even during
    // an edit.
    if ((state_ == State::Insert || state_ == State::Edit) && column < dataFieldCount())
        return pending_[static_cast<size_t>(column)];
    return DataSet::currentValue(column);
}

void MemTable::writeValue(int column, const QVariant& v)
{
    if ((state_ == State::Insert || state_ == State::Edit) && column < dataFieldCount()) {
        pending_[static_cast<size_t>(column)] = v;
        return;
    }
    if (state_ == State::Browse && column < dataFieldCount())
        throw DbError(QStringLiteral("A tabela '%1' não está em edição").arg(objectName()));
    DataSet::writeValue(column, v);
}

void MemTable::append()
{
    requireActive();
    if (state_ != State::Browse)
        post();
    pending_.assign(static_cast<size_t>(dataFieldCount()), QVariant());
    state_ = State::Insert;
}

void MemTable::edit()
{
    requireActive();
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (cur_ < 0)
        throw DbError(QStringLiteral("A tabela '%1' está vazia").arg(objectName()));
    // The stored record stays untouched until post, so cancel has only to drop this copy.
    pending_ = storage_[order_[static_cast<size_t>(cur_)]];
    // post writes to this row and not to cur_, which may have moved by then.
    editRow_ = cur_;
    state_ = State::Edit;
}

void MemTable::post()
{
    requireActive();
    if (state_ == State::Browse)
        return;
    size_t at;
    if (state_ == State::Insert) {
        storage_.push_back(pending_);
        at = storage_.size() - 1;
        order_.push_back(at);
    } else {
        // A position in storage_ survives sorting, a row number does not; positionOf turns it back
        // into a row at the end.
        at = order_[static_cast<size_t>(editRow_)];
        storage_[at] = pending_;
    }
    pending_.clear();
    state_ = State::Browse;
    sort();
    recomputeAll();
    eof_ = bof_ = false;
    cur_ = -1;
    setCurrent(positionOf(at));
    Q_EMIT dataReset();
}

void MemTable::cancel()
{
    if (state_ == State::Insert || state_ == State::Edit) {
        pending_.clear();
        state_ = State::Browse;
    }
}

void MemTable::remove()
{
    requireActive();
    cancel();
    if (cur_ < 0)
        return;
    const size_t at = order_[static_cast<size_t>(cur_)];
    storage_.erase(storage_.begin() + static_cast<std::ptrdiff_t>(at));
    order_.erase(order_.begin() + cur_);
    // Records after the erased one moved down by one. Removing row 1 of order_ 2, 0, 1 erases
    // storage_[0] and leaves 2, 1, which becomes 1, 0.
    for (size_t& o : order_)
        if (o > at)
            --o;
    // The calculated values lose the row before the signal, so that a listener reads both in step.
    removeCalcRow(cur_);
    const int row = cur_;
    Q_EMIT rowRemoved(row);
    cur_ = -1;
    if (order_.empty()) {
        eof_ = bof_ = true;
        notifyCurrent();
    } else {
        // The following record takes the place; after removing row 4 of 5 rows, row 3 becomes
        // current.
        setCurrent(std::min(row, rowCount() - 1));
    }
}

void MemTable::emptyTable()
{
    requireActive();
    cancel();
    storage_.clear();
    order_.clear();
    resetCalcStorage();
    resetPosition();
    Q_EMIT dataReset();
}

void MemTable::setIndexFieldNames(const QString& names, bool descending)
{
    indexFields_ = names;
    indexDescending_ = descending;
    if (!active())
        return;
    // The current record is remembered by its place in storage_, which the new order does not
    // change.
    const size_t keep = cur_ >= 0 ? order_[static_cast<size_t>(cur_)] : 0;
    const bool had = cur_ >= 0;
    sort();
    recomputeAll();
    Q_EMIT dataReset();
    cur_ = -1;
    setCurrent(had ? positionOf(keep) : -1);
}

void MemTable::sort()
{
    std::vector<size_t> natural(storage_.size());
    for (size_t i = 0; i < natural.size(); ++i)
        natural[i] = i;
    if (indexFields_.trimmed().isEmpty()) {
        order_ = natural;
        return;
    }
    struct Key { int column; bool desc; bool caseInsensitive; };
    std::vector<Key> keys;
    for (QString part : indexFields_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool desc = indexDescending_;
        // A suffix on the field wins over the descending flag of the whole index.
        if (part.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            desc = true;
            part.chop(5);
        } else if (part.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            desc = false;
            part.chop(4);
        }
        Field& f = fieldByName(part.trimmed());
        // The comparison reads storage_ directly, and calculated values are not kept there.
        if (f.calculated())
            throw DbError(QStringLiteral("O índice não pode usar o campo calculado '%1'").arg(f.name()));
        keys.push_back({f.index(), desc, false});
    }
    // Starting from the order of entry, a stable sort keeps that order among records with equal
    // keys.
    std::stable_sort(natural.begin(), natural.end(), [&](size_t a, size_t b) {
        for (const Key& k : keys) {
            int c = dbvalue::compare(storage_[a][static_cast<size_t>(k.column)], storage_[b][static_cast<size_t>(k.column)]);
            if (c != 0)
                return k.desc ? c > 0 : c < 0;
        }
        return false;
    });
    order_ = natural;
}

void MemTable::recomputeAll()
{
    // Calculated values are held by row number, so a new order makes the old ones wrong.
    resetCalcStorage();
    if (!hasCalcFields())
        return;
    for (int r = 0; r < rowCount(); ++r)
        computeCalcFields(r);
}

int MemTable::positionOf(size_t storageIndex) const
{
    for (size_t i = 0; i < order_.size(); ++i)
        if (order_[i] == storageIndex)
            return static_cast<int>(i);
    return -1;
}
