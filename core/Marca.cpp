/*
 * Dresses a list bar in the edition's colour and name: navy and an empty caption until they are
 * set.
 */
#include "core/Marca.h"

#include "core/AbreLista.h"
#include "core/Unt_FrameBase.h"

#include <QLabel>

QColor CorMarca = QColor(0, 0, 128);
QString NomeMarca;

void CoresDaEdicao(TFrameBase* barra)
{
    barra->setCor(CorMarca);
    barra->PnlCor->setText(NomeMarca);
}
