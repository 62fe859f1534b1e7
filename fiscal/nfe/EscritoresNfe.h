#pragma once
// The NF-e text writers as the lists' buttons reach them: each button's writer, folder and message,
// registered on the sales list's and the other-movement list's doors (sales/GeracaoNfeVenda.h).
#include "fiscal/nfe/FichaEfdNfe.h"
#include "sales/GeracaoNfeVenda.h"

namespace nfe {

enum class EscritorNfe;
class NotaVendaNfe;

// After a sale's note is built: what the fiscal books declare of it, from its items as written.
FichaEfdNfe FichaDaNotaVendaNfe(const NotaVendaNfe& nota);

// The writer a button of the lists runs.
EscritorNfe EscritorDoModelo(ModeloNfeVenda modelo);

// The export of the sale on the list's row: number, stamps (the sale, its receivables, its "51"
// movements), the file, the closing message and the list read again on the sale. `SubLimite` adds
// the mirror's audit row. Refused with a message, before anything is taken: no sale on the row, a
// sale without items, or what the writer's check refuses.
void GeraNfeVenda(ModeloNfeVenda modelo, VendaParaNfe& dados);

// The export of the other movement on the list's row: number, stamps (the movement and its own
// stock rows), the file, the message and the list read again on the movement. The seven
// writers of the sale's buttons serve it too, with the other movement's records.
void GeraNfeOutraMovimentacao(ModeloNfeVenda modelo, VendaParaNfe& dados);

// Registers every writer on both lists.
void RegistraEscritoresNfe();

} // namespace nfe
