#pragma once
// The edition the login window chose: its colour paints the list bars and the desktop strip, its
// name captions the list bars' band.
#include <QColor>
#include <QString>

extern QColor CorMarca;
extern QString NomeMarca;
