#pragma once
// Enter in the last filter of some report windows runs the report instead of moving on: a filter
// installed on that control after the frame's key handling, so it sees the key first.
#include <QObject>

#include <functional>

class TEnterVisualiza : public QObject {
public:
    TEnterVisualiza(QObject* controle, std::function<void()> visualiza);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> visualiza_;
};
