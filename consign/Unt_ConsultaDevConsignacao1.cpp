/*
 * Binds the several-note return list to its own editor class and keeps a global pointer to the
 * newest such window, which only that window clears when it is destroyed.
 */
#include "consign/Unt_ConsultaDevConsignacao1.h"

#include "consign/Unt_CabDevConsignacao1.h"

TFrm_ConsultaDevConsignacao1* Frm_ConsultaDevConsignacao1 = nullptr;

TFrm_ConsultaDevConsignacao1::TFrm_ConsultaDevConsignacao1(QWidget* parent) : TFrm_ConsultaDevConsignacao(true, parent)
{
    Frm_ConsultaDevConsignacao1 = this;
}

TFrm_ConsultaDevConsignacao1::~TFrm_ConsultaDevConsignacao1()
{
    if (Frm_ConsultaDevConsignacao1 == this)
        Frm_ConsultaDevConsignacao1 = nullptr;
}

TFrm_CabDevConsignacao* TFrm_ConsultaDevConsignacao1::CriaEditor()
{
    return Frm_CabDevConsignacao1 = new TFrm_CabDevConsignacao1;
}
