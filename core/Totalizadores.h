#pragma once
// The small box that shows one line of totals computed by the calling list. It has no title-bar
// buttons: only its exit picture closes it, and then it frees itself.
#include <QDialog>

class QLabel;

class TFrm_Totalizadores : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Totalizadores(QWidget* parent = nullptr);
    ~TFrm_Totalizadores() override;

    QLabel* Panel1;     // the caller's text
    QLabel* Image3;     // the exit picture

    void Image3Click();

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool saindo_ = false;
};

// The box while it is shown; cleared when it frees itself.
extern TFrm_Totalizadores* Frm_Totalizadores;
