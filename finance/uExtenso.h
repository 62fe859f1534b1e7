#pragma once
// The amount in words of a cheque, in capitals ("UM MIL E DUZENTOS REAIS "): groups of three digits
// with their scale words, "E" or a comma between groups, "DE" before REAIS after a lone million,
// billion or trillion, and the centavos after " E ". The text keeps a blank after its last word.
#include <QString>

// The words of 1 to 999: hundreds, then the tens (or 10 to 19), then the units, joined by " E ".
QString ExtensoGrupo(int n);
// The amount in whole centavos, from 1 to 99.999.999.999.999.999; 0 gives an empty text, and so
// does an amount outside that range.
QString ExtensoCentavos(qint64 centavos);
// The amount rounded to the centavo first (0,29 is twenty-nine centavos).
QString ExtensoValor(double valor);
