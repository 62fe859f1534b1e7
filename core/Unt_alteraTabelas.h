#pragma once
// The schema upgrade: brings a database made by an earlier version of the system to the current
// tables, columns, keys and indexes. It runs at login while a store's PARAMETROS.EXECUTAALTERADADOS
// is "S". Every step looks at the system catalogue first and does only what is missing or
// different, so that a run on an upgraded database changes nothing and a run that stopped half-way
// is finished by the next one; no step drops data. The request is cleared in every store only
// when every step has reached its end state; otherwise the user is told which steps failed and the
// next login tries again.

class Query;

// On the data module's main connection and main transaction, with its scratch query IbqAux.
void AlteraTabelas();

// The same on any connection: statements run through the scratch query on its transaction, which
// is committed retaining after each change of schema.
void AlteraTabelas(Query& aux);
