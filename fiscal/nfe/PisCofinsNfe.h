#pragma once
// The PIS and COFINS groups of an NF-e item, at the fixed rates of 0.65 % and 3.00 %: the head
// record ("Q" or "S"), the record of the item's situation code and, for code "99", the quantity
// record after it.
#include "fiscal/nfe/RegistroNfe.h"

#include <array>
#include <optional>

namespace nfe {

struct PisCofinsNfe {
    enum Tributo { Pis, Cofins };
    std::array<RegistroNfe, 3> linhas;   // empty lines where the code writes none
    double valorEscrito = 0;             // the value of a Q02 / S02 record, as written
};

// `codigo` is compared exactly ("01", "02" the rated record; "04", "06" ... "09" the untaxed one;
// "99" the other operations; any other code, empty included, no group). `liquido` is the item's
// value after its discount, the base the tax is computed on.
// `declarado`, when given, is the value the rated record writes instead of the base at the rate: the
// share of what another note declared (a return's).
PisCofinsNfe GrupoPisCofins(PisCofinsNfe::Tributo tributo, const QString& codigo, double liquido,
                            std::optional<double> declarado = std::nullopt);

} // namespace nfe
