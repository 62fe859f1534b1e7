#pragma once
// An in-memory table for a document's items and instalments until the document is saved:
// field definitions, append, edit, post, delete, an index by one or more fields that may change
// at run time, calculated fields.
#include "db/DataSet.h"

#include <vector>

class MemTable : public DataSet {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };

    explicit MemTable(QObject* parent = nullptr) : DataSet(parent) {}

    // Definitions are made while the table is closed.
    void addFieldDef(const QString& name, FieldType type, int size = 0, int scale = 0);
    void clearFieldDefs();
    void createDataSet();          // opens the table empty with the defined fields
    void close();
    bool active() const override { return state_ != State::Inactive; }
    State state() const { return state_; }

    void append();                 // a new record; its values are set, then posted
    void edit();
    void post();
    void cancel();
    void remove();                 // deletes the current record
    void emptyTable();

    // Order by fields separated by ';'; a field followed by " DESC" (or all, with descending)
    // sorts downwards. An empty text keeps the order of entry.
    void setIndexFieldNames(const QString& names, bool descending = false);
    const QString& indexFieldNames() const { return indexFields_; }

protected:
    int rowCount() const override { return static_cast<int>(order_.size()); }
    bool hasMoreRows() const override { return false; }
    int fetchRows(int) override { return 0; }
    QVariant storedValue(int row, int column) const override;
    QVariant currentValue(int column) const override;
    void writeValue(int column, const QVariant& v) override;

private:
    struct Def { QString name; FieldType type; int size; int scale; };
    void requireActive() const;
    void sort();
    void recomputeAll();
    int positionOf(size_t storageIndex) const;

    std::vector<Def> defs_;
    std::vector<std::vector<QVariant>> storage_;   // records in order of entry
    std::vector<size_t> order_;                    // the index: positions into storage_
    std::vector<QVariant> pending_;                // the record being inserted or edited
    State state_ = State::Inactive;
    QString indexFields_;
    bool indexDescending_ = false;
    int editRow_ = -1;
};
