#pragma once
// What a query and a memory table share: fields, a current record, navigation, locate and
// calculated fields, so that grids and edits can bind to either.
#include "db/Field.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QObject* parent = nullptr) : QObject(parent) {}
    ~DataSet() override;

    virtual bool active() const = 0;

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int i) { return *fields_.at(i); }
    const Field& field(int i) const { return *fields_.at(i); }
    Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name) const;   // throws DbError when there is none
    QStringList fieldNames() const;

    // Navigation over the records; rows are fetched as far as a move needs.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty();
    int recNo() const { return cur_; }               // 0-based; -1 when there is no record
    bool moveTo(int row);
    int recordCount();                                // all records (fetches the rest)
    int fetchedCount() const { return rowCount(); }
    bool allFetched() const { return !hasMoreRows(); }
    int fetchMore(int count);                         // returns the rows fetched

    // Moves to the first record whose fields (separated by ';') equal the values.
    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& fieldName, const QVariant& value, LocateOptions options = {})
    {
        return locate(fieldName, QVariantList{value}, options);
    }

    // Calculated fields are declared before the data set opens and computed for each record.
    void addCalcField(const QString& name, FieldType type, int size = 0, int scale = 0);
    void setOnCalcFields(std::function<void(DataSet&)> rule) { onCalc_ = std::move(rule); }

    // The value at any fetched row, for item models.
    QVariant valueAt(int row, int column) const;

    // Display formats kept by field name, so that they survive a reopen.
    void setDisplayFormat(const QString& fieldName, const QString& format);
    void setDisplayLabel(const QString& fieldName, const QString& label);

    // While a walk runs (a total, a search, a report over a list's query), the grids and other
    // followers of the data set are not told of every row fetched and every move: they catch up
    // once when the outermost walk ends (controlsEnabled, then currentChanged when the current
    // record moved). The data set itself is always right. Walks nest.
    void disableControls() { ++controlsOff_; }
    void enableControls();
    bool controlsDisabled() const { return controlsOff_ > 0; }
    // disableControls for as long as it lives.
    class ControlsDisabled {
    public:
        explicit ControlsDisabled(DataSet& ds) : ds_(&ds) { ds.disableControls(); }
        ~ControlsDisabled() { ds_->enableControls(); }
        ControlsDisabled(const ControlsDisabled&) = delete;
        ControlsDisabled& operator=(const ControlsDisabled&) = delete;

    private:
        DataSet* ds_;
    };

Q_SIGNALS:
    void currentChanged(int row);
    void dataReset();                        // opened, closed, emptied or re-sorted
    void rowsFetched(int first, int last);   // new rows at the end
    void rowChanged(int row);
    void rowRemoved(int row);
    void controlsEnabled();                  // the outermost walk ended: followers catch up

protected:
    friend class Field;
    virtual int rowCount() const = 0;
    virtual bool hasMoreRows() const = 0;
    virtual int fetchRows(int count) = 0;                       // appends, returns the rows added
    virtual QVariant storedValue(int row, int column) const = 0;
    virtual QVariant currentValue(int column) const;            // memory tables override while editing
    virtual void writeValue(int column, const QVariant& v);     // memory tables override
    // Typed reads of the current record that skip the QVariant a report walking many rows would
    // build and drop for every field. False when the value cannot be read that way (an edited row,
    // a calculated field, a type that needs the general conversion): the caller converts
    // currentValue instead, so both paths give the same value.
    virtual bool readNull(int, bool&) const { return false; }
    virtual bool readString(int, QString&) const { return false; }
    virtual bool readInt64(int, qint64&) const { return false; }
    virtual bool readDecimal(int, int, Decimal&) const { return false; }
    virtual bool readDate(int, QDate&) const { return false; }

    // Field definitions: data columns first, then calculated columns.
    void clearFields();
    Field& addField(const QString& name, FieldType type, int size, int scale, bool calculated);
    void applyFieldSettings(Field& f);
    void finishFields();                      // appends the calculated fields after the data fields
    int dataFieldCount() const { return dataFields_; }

    // Calculated values live beside the rows, one vector per row.
    void computeCalcFields(int row);
    void resetCalcStorage() { calcValues_.clear(); }
    void removeCalcRow(int row);
    void insertCalcRow(int row);
    void setCurrent(int row);                 // emits currentChanged, when anyone listens
    void notifyCurrent();                     // currentChanged now, or when the walk ends
    void resetPosition();                     // after open or reload: first record
    bool hasCalcFields() const { return !calcDefs_.empty(); }
    // Someone (a grid's model) follows the fetched rows, now: not while a walk runs.
    bool rowsFollowed() const { return rowsFetchedReceivers_ > 0 && controlsOff_ == 0; }
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;
    bool computingCalcFields() const { return calcRow_ >= 0; }

    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;

private:
    struct CalcDef { QString name; FieldType type; int size; int scale; };
    std::vector<std::unique_ptr<Field>> fields_;
    int dataFields_ = 0;
    std::vector<CalcDef> calcDefs_;
    std::vector<std::vector<QVariant>> calcValues_;
    std::function<void(DataSet&)> onCalc_;
    int calcRow_ = -1;                         // row being computed, or -1
    int rowsFetchedReceivers_ = 0;
    int currentChangedReceivers_ = 0;
    int controlsOff_ = 0;
    bool movedWhileOff_ = false;
    std::map<QString, QString> formats_;
    std::map<QString, QString> labels_;
};
