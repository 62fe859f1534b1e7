#pragma once
// "Totais por plano de contas Anual": the paid payables of the current store in one year, summed per
// supplier and chart code into twelve month columns, always written as a text file (A4 landscape).
// The window is centred and has no border icons; it sees the keys first: Enter the next control, F11
// the calculator, F10 the calendar.
#include "core/FiltroRelatorio.h"
#include "db/MemTable.h"
#include "platform/Report.h"

class QLabel;
class QLineEdit;

class TFrm_Totalplano : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_Totalplano(QWidget* parent = nullptr);
    ~TFrm_Totalplano() override;

    QLabel* Label2;          // "Ano"
    QLineEdit* Edt_Ano;
    // cdfrn, cdplan and the twelve months vndjan ... vnddez, one row per supplier and chart code
    // in the order each pair first comes.
    MemTable ClientDataSetCp;
    report::Report QckRelPosicao;

    // The table's month fields, January first.
    static const char* const kMeses[12];

    void TFrame11TbListarClick() override;
    // Fills the table from the paid titles of the year and writes it; false when nothing was written.
    bool Monta();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MontaRelatorio();
};

extern TFrm_Totalplano* Frm_Totalplano;
