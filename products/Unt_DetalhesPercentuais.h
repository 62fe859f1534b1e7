#pragma once
// The price table: the fifteen percentages and price types of PERCENTUAL with its observation,
// and after each save the offer to recompute the fifteen sale prices of every product.
#include "products/RegrasPrecos.h"

#include <QDialog>

#include <array>

class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QProgressBar;
class QTextEdit;
class TCurencyEdit;
class TFrame2;

class TFrm_DetalhesPercentuais : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesPercentuais(QWidget* parent = nullptr);
    ~TFrm_DetalhesPercentuais() override;

    QLabel* Label1;                                   // "Percentuais de venda"
    std::array<QGroupBox*, kPosicoesPreco> GrpPreco{};
    std::array<TCurencyEdit*, kPosicoesPreco> Edt_Perc{};   // Edt_Perc1 .. Edt_Perc15
    std::array<QComboBox*, kPosicoesPreco> CbPreco{};       // CbPreco1 .. CbPreco15
    QLabel* LblMemo;                                  // "Observações"
    QTextEdit* Memo;
    QProgressBar* LblAviso;                           // the gauge under the memo
    QLabel* LblAviso2;                                // "Atualizando ..."
    TFrame2* TFrame21;

    // The updates a lock refused in the last recalculation.
    int PrecosMantidos = 0;

    void FormShow();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();
    // False when the commit failed (told and rolled back by GravaBanco).
    bool AtualizaPrecos();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Salva();
    // The table as the window holds it now.
    TabelaPercentuais TabelaDaJanela() const;
    bool mostrada_ = false;
};

extern TFrm_DetalhesPercentuais* Frm_DetalhesPercentuais;

// The menu entry "Percentuais".
void RegistraJanelaPercentuais();
