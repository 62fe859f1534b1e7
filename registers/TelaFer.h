#pragma once
// The holiday dialog: the holiday's date (typed, tested when left) and its name.
#include "registers/DetalhesCadastro.h"

class QDateEdit;

class TFrm_DetalhesFer : public TDetalheCodigoDigitado {
public:
    explicit TFrm_DetalhesFer(QWidget* parent = nullptr);
    ~TFrm_DetalhesFer() override;

    QDateEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;

    // The picker's "zero" date, which counts as no date.
    static bool DataVazia(const QDate& data);

protected:
    QString Duplicidade() override;
};

extern TFrm_DetalhesFer* Frm_DetalhesFer;
