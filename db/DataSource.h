#pragma once
// Ties data-aware controls to a data set; callers may point it at another data set at run time.
#include <QObject>
#include <QPointer>

#include "db/DataSet.h"

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(DataSet* dataSet = nullptr, QObject* parent = nullptr) : QObject(parent), dataSet_(dataSet) {}
    DataSet* dataSet() const { return dataSet_; }
    void setDataSet(DataSet* dataSet)
    {
        if (dataSet_ == dataSet)
            return;
        dataSet_ = dataSet;
        Q_EMIT dataSetChanged(dataSet);
    }

Q_SIGNALS:
    void dataSetChanged(DataSet* dataSet);

private:
    QPointer<DataSet> dataSet_;
};
