#pragma once
// The cutting programme: the raw materials each cutting equipment has to prepare for the store's
// assembly orders whose items are due in a period, the open balances exploded through their
// composition and summed per component, one page per equipment against the component's stock.
#include "platform/Report.h"

#include <QDialog>

#include <memory>

class QDateEdit;
class QLabel;
class Query;
class TFrame1;

class TFrm_RelProgramaDeCorte : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_RelProgramaDeCorte(QWidget* parent = nullptr);
    ~TFrm_RelProgramaDeCorte() override;

    TFrame1* TFrame11;
    QDateEdit* DtInicial;
    QDateEdit* DtFinal;
    QLabel* LblAguarde;     // "AGUARDE: Selecionando dados para impressão ...."
    std::unique_ptr<Query> Qr_Relatorio;
    report::Report QuickRep1;
    report::Label* LblEmpresa = nullptr;
    report::Label* LblAtencao = nullptr;

    void TFrame11TbListarClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MontaRelatorio();
};

// The menu entry's window, shown modally.
void AbreRelProgramaDeCorte();
