#pragma once
// The cost centre dialog: code (typed, tested when left) and description. It leaves at once on
// "Sair" or Esc, without asking.
#include "registers/DetalhesCadastro.h"

class TFrm_DetalhesCentrocusto : public TDetalheCodigoDigitado {
public:
    explicit TFrm_DetalhesCentrocusto(QWidget* parent = nullptr);
    ~TFrm_DetalhesCentrocusto() override;

    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;

    void TFrame21_SairGrpClick();
    // Leaving the code when including: a code registered already, in any case, is refused.
    void Edt_CodigoExit();

protected:
    QString Duplicidade() override;
    QVariantMap Valores() override;
    void PosicionaLista(Query& lista) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CodigoCadastrado();
};

extern TFrm_DetalhesCentrocusto* Frm_DetalhesCentrocusto;
