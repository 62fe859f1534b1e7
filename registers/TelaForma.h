#pragma once
// The payment form dialog: code, description and the days of up to twelve instalments. An
// alteration never writes the code, although its edit stays enabled.
#include "registers/DetalhesCadastro.h"

#include <array>

class TFrm_DetalhesForma : public TDetalheCadastro {
public:
    static constexpr int kPrazos = 12;

    explicit TFrm_DetalhesForma(QWidget* parent = nullptr);
    ~TFrm_DetalhesForma() override;

    QLineEdit* Edt_CdFpg;
    QLineEdit* Edt_Descricao;
    std::array<QLineEdit*, kPrazos> Edt_prazo{};   // Edt_prazo1 ... Edt_prazo12

protected:
    QString Duplicidade() override;
    // An empty term is null; a term that is not a whole number of days makes the save fail.
    QVariantMap Valores() override;
    void PosicionaLista(Query& lista) override;
};

extern TFrm_DetalhesForma* Frm_DetalhesForma;
