#pragma once
// The store row of one product: MERLOJ for the product in the store, without a colour, with every
// balance and counter at zero.
#include <QString>

// Inserts the row on the data module's scratch query inside the shared transaction, without
// committing (the caller's GravaBanco keeps it, a rollback removes it). The row starts inactive
// when `inativo`; the current user of the main window signs it. A product that already has its
// row without a colour in that store keeps it as it is: false then.
bool IncluiMerloj(const QString& cdmrc, const QString& loja, bool inativo);
