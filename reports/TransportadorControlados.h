#pragma once
// The carrier columns of the controlled products' lists (purchases and sales): the supplier row
// (FORNEC) the document's carrier code names gives its company name and CNPJ.
#include <QtGlobal>

#include <optional>

namespace report { class Label; }

// Both labels emptied, then filled from the FORNEC row of the code; no code, or one that names no
// supplier, leaves them empty.
void PreencheTransportador(report::Label& nome, report::Label& cnpj, std::optional<qint64> codigo);
