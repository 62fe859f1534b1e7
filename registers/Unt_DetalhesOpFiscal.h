#pragma once
// The CFOP dialog: includes or alters one fiscal operation (code, description, observation, type,
// and whether it uses ICMS, PIS and COFINS). An alteration writes its audit row in the same
// transaction as the update.
#include "registers/DetalhesCadastro.h"
#include "registers/FuncBase.h"

class QPlainTextEdit;

class TFrm_DetalhesOpFiscal : public TDetalheCodigoDigitado {
public:
    explicit TFrm_DetalhesOpFiscal(QWidget* parent = nullptr);
    ~TFrm_DetalhesOpFiscal() override;

    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Descricao;
    QPlainTextEdit* Edt_Obs;
    QLineEdit* Edt_Tipo;
    TRadioGroup* RgIcms;
    TRadioGroup* RgPis;
    TRadioGroup* RgCofins;

protected:
    QString Duplicidade() override;
    QVariantMap Valores() override;
    void GravaRegistro(Transaction& transacao) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFrm_DetalhesOpFiscal* Frm_DetalhesOpFiscal;
