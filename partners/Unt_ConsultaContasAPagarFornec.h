#pragma once
// The payables of a party, from the supplier editor's "Financeiro": every title, open ones red
// when overdue and blue otherwise, paid ones navy, and below the grid the totals overdue, to
// fall due, open and paid (title value plus interest less discount; fees left out).
#include "partners/ConsultaFornecedor.h"

#include <QDate>

class QFrame;
class QLabel;

class TFrm_ConsultaContasAPagarFornec : public TConsultaFornecedor {
    Q_OBJECT
public:
    explicit TFrm_ConsultaContasAPagarFornec(QWidget* parent = nullptr);
    ~TFrm_ConsultaContasAPagarFornec() override;

    QFrame* Panel2;
    QLabel* LblAtrasado;
    QLabel* LblAVencer;
    QLabel* LblAberto;
    QLabel* lblreceb;

    // The four totals of the party as of `hoje`, into the labels.
    void Totais(const QDate& hoje);
    QColor CorTextoLinha(int linha) const override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_ConsultaContasAPagarFornec* Frm_ConsultaContasAPagarFornec;

// Shows the window for the party, or "Arquivo vazio." when it has no payable.
void AbreConsultaContasAPagarFornec(const QVariant& cdfrn, const QString& fantasia);
