#pragma once
// One optical prescription of a client (GRAU): every value stored as typed. "Inclusão" inserts,
// "Alteração" updates the row of the client, consultation date and TSO it was opened on.
#include "core/ListaCadastro.h"

#include <QMap>
#include <QVariant>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_Detalhesgrau : public TDetalheCadastro {
    Q_OBJECT
public:
    explicit TFrm_Detalhesgrau(const QVariant& cdclie, QWidget* parent = nullptr);
    ~TFrm_Detalhesgrau() override;

    QDateEdit* Dtp_Data;
    QLineEdit* Edt_Tso;
    QDateEdit* Dtp_DataReceita;
    QLineEdit* Edt_CdCom1;
    QPushButton* BtnComis;
    QLabel* LblComis;
    // Every other edit by its column (ODESFL, CLYL ... OBS3, VENDEDOR).
    QMap<QString, QLineEdit*> Edits;
    QLineEdit* Edit(const QString& coluna) const { return Edits.value(coluna.toUpper()); }

    // The representative's name into LblComis; false (after the message) for an unknown code.
    bool DescricoesF2();
    void BtnComisClick();

    const QVariant Cliente;

protected:
    QVariantMap Valores() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TFrm_Detalhesgrau* Frm_Detalhesgrau;
