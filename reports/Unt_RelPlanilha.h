#pragma once
// The product spreadsheet as a text file: for every active product its purchases, its stock in
// store "001" and in the other stores, its sales and its sales at each of its three prices and at
// any other, filled into the user's rows of the work table PLANILHA and written one line a product.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <QString>

// The wait notice of the spreadsheets, which fill their work table before they write a line.
inline constexpr const char kAvisoPlanilha[] = "Aguarde, o relatório está sendo emitido e isto pode levar alguns minutos  ...";

class QLabel;
class QLineEdit;
class Query;

class TFrm_RelPlanilha : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelPlanilha(QWidget* parent = nullptr);
    ~TFrm_RelPlanilha() override;

    QLineEdit *Edt_Grupo, *Edt_sgrupo;
    QLabel *LblDescGrupo, *LblDescSGrupo;
    Query* IBQryPosicaoEstoque;   // the user's rows with their products
    report::Report QckRelPlanilha;

    void TFrame11TbListarClick() override;
    // The user's rows of PLANILHA replaced by the sheet of every active product and committed:
    // false when a statement or a commit failed (told).
    bool Preenche();

private:
    void MontaRelatorio();
};

extern TFrm_RelPlanilha* Frm_RelPlanilha;
