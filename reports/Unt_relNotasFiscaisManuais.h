#pragma once
// The manual notes of the current store: the sales and other movements carrying a typed note
// number that no CABNOTAFISCAL row of any store holds, each valued by its items.
#include "reports/RelatorioNotasFiscais.h"

class TFrm_RelNotasFiscaisManuais : public TFiltroNotasFiscais {
    Q_OBJECT
public:
    explicit TFrm_RelNotasFiscaisManuais(QWidget* parent = nullptr);
    ~TFrm_RelNotasFiscaisManuais() override;

    // The current line's items, quantity times the unit price less its discount, to the cent.
    Decimal CalculaTotal();

protected:
    QString SelecaoNotas() const override;
    void CondicoesProprias(ConsultaRel& consulta) const override;
    QString TabelaNotas() const override { return QStringLiteral("CABVENDAS"); }
    QString ColunaData() const override { return QStringLiteral("DTVND"); }
    Decimal ValorDaLinha() override { return CalculaTotal(); }
};

extern TFrm_RelNotasFiscaisManuais* Frm_RelNotasFiscaisManuais;
