/*
 * Builds the two note windows of a sale on TFichaNotas and creates, renews or frees both together
 * through their global pointers, which each window's destructor resets to null.
 */
#include "sales/FICHAVND1.h"

TFrm_fichaVnd1* Frm_fichaVnd1 = nullptr;
TFrm_fichaVenda* Frm_fichaVenda = nullptr;

TFrm_fichaVnd1::TFrm_fichaVnd1(QWidget* parent)
    : TFichaNotas(QStringLiteral("Frm_fichaVnd1"), QStringLiteral("Observações da venda "), QStringLiteral("MemObs"), true,
                  parent)
{
    MemObs = Memo();
}

TFrm_fichaVnd1::~TFrm_fichaVnd1()
{
    if (Frm_fichaVnd1 == this)
        Frm_fichaVnd1 = nullptr;
}

TFrm_fichaVenda::TFrm_fichaVenda(QWidget* parent)
    : TFichaNotas(QStringLiteral("Frm_fichaVenda"), QStringLiteral("Acompanhamento de venda"),
                  QStringLiteral("Acompanhamento"), true, parent)
{
    Acompanhamento = Memo();
}

TFrm_fichaVenda::~TFrm_fichaVenda()
{
    if (Frm_fichaVenda == this)
        Frm_fichaVenda = nullptr;
}

void CriaFichasVenda()
{
    RenovaFicha(Frm_fichaVnd1);
    RenovaFicha(Frm_fichaVenda);
}

void GaranteFichasVenda()
{
    GaranteFicha(Frm_fichaVnd1);
    GaranteFicha(Frm_fichaVenda);
}

void LiberaFichasVenda()
{
    // Deleting a null pointer does nothing, so no test is needed; the destructors null both
    // pointers, and a second call finds nothing to free.
    delete Frm_fichaVnd1;
    delete Frm_fichaVenda;
}
