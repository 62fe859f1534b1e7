#pragma once
// The price-percentages window is filled by the main menu from the one PERCENTUAL row: fifteen
// percentages, fifteen price types and the observation.
#include <array>

class QComboBox;
class QLineEdit;
class QTextEdit;

struct ControlesPercentuais {
    std::array<QLineEdit*, 15> Edt_Perc{};   // Edt_Perc1 .. Edt_Perc15
    std::array<QComboBox*, 15> CbPreco{};    // CbPreco1 .. CbPreco15
    QTextEdit* Memo = nullptr;
};

// Reopens Qr_Percentual and copies its current row into the controls: PERCn as "###,##0.00", the
// price type TIPOPRECOn "1" to "4" as the combo's item 0 to 3 (any other value leaves the combo as
// it is), MEMO into the memo. Without a row the controls stay as they are.
void PreenchePercentuais(const ControlesPercentuais& controles);
