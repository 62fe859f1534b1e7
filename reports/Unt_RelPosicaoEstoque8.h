#pragma once
// The stock movement of the current store in a date range by fiscal-note number: the net quantity
// of each note's movements (entries minus exits) under a range of movement codes, and the net
// quantity of them all.
#include "reports/FiltroEstoque.h"
#include "platform/Report.h"

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;

class TFrm_RelPosicaoEstoque8 : public TFiltroEstoque {
    Q_OBJECT
public:
    explicit TFrm_RelPosicaoEstoque8(QWidget* parent = nullptr);
    ~TFrm_RelPosicaoEstoque8() override;

    QLineEdit* Edt_Movim1;
    QLineEdit* Edt_Movim2;
    // Dtp_Data is the first day.
    QDateEdit* Dtp_Data1;   // the last day
    QPushButton* BtnMovim1;
    QPushButton* BitBtn1;   // the last movement code's lookup
    QLabel* LblDsMovim1;
    QLabel* LblDsMovim2;

    std::unique_ptr<Query> IBQryPosicaoEstoque;
    report::Report QckRelPosicao;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;
    QString Parametros() const { return parametros_; }

protected:
    void FormShow() override;

private:
    std::optional<ConsultaRel> Monta();
    void MontaRelatorio();
    double produto_ = 0, nota_ = 0, total_ = 0;
    QString parametros_;
};

extern TFrm_RelPosicaoEstoque8* Frm_RelPosicaoEstoque8;
