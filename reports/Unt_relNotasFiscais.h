#pragma once
// The notes printed on forms (CABNOTAFISCAL) of the current store, by status.
#include "reports/RelatorioNotasFiscais.h"

class QCheckBox;

class TFrm_RelNotasFiscais : public TFiltroNotasFiscais {
    Q_OBJECT
public:
    explicit TFrm_RelNotasFiscais(QWidget* parent = nullptr);
    ~TFrm_RelNotasFiscais() override;

    QCheckBox* ChkEmitidas;     // "E"
    QCheckBox* ChkPendentes;    // "P"
    QCheckBox* chkCanceladas;   // "C"

protected:
    QString SelecaoNotas() const override;
    void CondicoesProprias(ConsultaRel& consulta) const override;
    QString TabelaNotas() const override { return QStringLiteral("CABNOTAFISCAL"); }
    QString ColunaData() const override { return QStringLiteral("DTEMISSAO"); }
    Decimal ValorDaLinha() override;
};

extern TFrm_RelNotasFiscais* Frm_RelNotasFiscais;
