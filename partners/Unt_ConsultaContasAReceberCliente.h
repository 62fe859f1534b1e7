#pragma once
// A client's receivables of every store, by situation and due date, with the overdue, due, open
// and received totals.
#include "partners/HistoricoCliente.h"

#include <QDate>

class QLabel;

// The four sums of VLTIT + JUROS - DESCONTO over a client's titles; a missing value counts as zero.
struct TotaisContasAReceber {
    double atrasado = 0;   // open, due before `hoje`
    double aVencer = 0;    // open, due on or after `hoje`
    double aberto = 0;     // open, with or without a due date
    double recebido = 0;
};
TotaisContasAReceber SomaContasAReceber(Query& consulta, const QVariant& cdclie, const QDate& hoje);

class TFrm_ConsultaContasAReceberCliente : public THistoricoCliente {
    Q_OBJECT
public:
    explicit TFrm_ConsultaContasAReceberCliente(const QVariant& cdclie, QWidget* parent = nullptr);
    ~TFrm_ConsultaContasAReceberCliente() override;
    static ConsultaHistorico Consulta();

    QLabel* LblAtrasado;
    QLabel* LblAVencer;
    QLabel* LblAberto;
    QLabel* lblreceb;

    QColor CorTextoLinha(int linha) const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QDate hoje_;
};

extern TFrm_ConsultaContasAReceberCliente* Frm_ConsultaContasAReceberCliente;
