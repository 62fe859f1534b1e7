#include "core/Marca.h"

QColor CorMarca = QColor(0, 0, 128);
QString NomeMarca;
