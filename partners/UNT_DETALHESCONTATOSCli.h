#pragma once
// One contact (service call) of a client: includes ("Inclusão") or alters ("Alteração") a
// CONTATOSCLI row of the client the contact list was opened for.
#include "core/ListaCadastro.h"

#include <QVariant>

class QDateEdit;
class QLineEdit;
class TRadioGroup;

class TFrm_DETALHESCONTATOSCLI : public TDetalheCadastro {
    Q_OBJECT
public:
    explicit TFrm_DETALHESCONTATOSCLI(const QVariant& cdclie, QWidget* parent = nullptr);
    ~TFrm_DETALHESCONTATOSCLI() override;

    QLineEdit* Edt_Seq;
    QLineEdit* Edt_Assunto;
    QLineEdit* Edt_Analista;
    QLineEdit* Edt_Obs1;
    QLineEdit* Edt_Obs2;
    QLineEdit* Edt_Obs3;
    QLineEdit* Edt_Obs4;
    QLineEdit* Edt_Obs5;
    QDateEdit* Dtp_Dataa;
    QLineEdit* Edt_Obs6;
    QLineEdit* Edt_Obs7;
    QLineEdit* Dtp_Datat;     // "99/99/9999": may stay empty
    TRadioGroup* RgFechado;  // "Sim", "Não"
    QLineEdit* Edt_Hora;      // "90:00"

    const QVariant Cliente;

protected:
    QString Duplicidade() override;
    QVariantMap Valores() override;
    void showEvent(QShowEvent* event) override;
};

extern TFrm_DETALHESCONTATOSCLI* Frm_DETALHESCONTATOSCLI;
