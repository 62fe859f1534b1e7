#pragma once
// The destination share of an item sold to a final consumer in another state (the ICMSUFDest
// group): the destination's FCP and internal rate, the interstate rate and the split of the rate
// difference. These amounts are tax owed to another state, so a record is whole or absent, and
// the note's totals grow only by the records written.
#include "fiscal/nfe/DestinoNfe.h"
#include "fiscal/nfe/RegistroNfe.h"

namespace nfe {

struct EntradaPartilhaNfe {
    QString consumidor;          // CLIENTES.CONSUMIDOR: exactly "S" is a final consumer
    QString ufDestino, ufEmitente;
    QString situacao;            // the item's ICMS situation code
    bool tabelaSessenta = true;  // whether the writer takes the situation-60 table at all
    QString origem;              // IMPOSTOMERC.ORIGMERC
    double aliquotaIcms = 0;     // the item's ICMS rate as the ICMS group settled it
    double base = 0;             // the item's ICMS base (BaseIcmsNfe), its freight included
    DestinoNfe destino;          // the destination lookup of the run
};

struct PartilhaNfe {
    RegistroNfe registro;        // an empty line: the item has no record
    double fcp = 0;              // field 7
    double destino = 0;          // field 8
    double remetente = 0;        // field 9
};

PartilhaNfe RegistroNa(const EntradaPartilhaNfe& e);

} // namespace nfe
