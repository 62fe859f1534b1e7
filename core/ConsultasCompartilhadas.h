#pragma once
// The shared queries of the data module: most list grids and detail edits are bound to them.
// Each holds the SQL below until a form replaces it; the forms often do, so these texts only
// decide the fields a query has before its first replacement.
#include <vector>

struct ConsultaCompartilhada {
    const char* nome;   // as the forms name the query, e.g. "Qr_PlanoDeContas", "QR_IB3"
    const char* sql;    // parameters as :NAME, bound by the data layer
};

// All of them, in the data module's order.
const std::vector<ConsultaCompartilhada>& consultasCompartilhadas();
