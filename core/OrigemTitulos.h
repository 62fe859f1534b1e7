#pragma once
// Receivables written before the postings marked them (CONTASARECEBER.ORIGEM empty). The agency
// sale and the ordinary sale number their documents in two series but write them into the same
// NBOLETO of the same store, and the same client may buy and owe through one representative in
// both: only the history each posting writes (HISTCR) tells their rows apart for certain. The
// ordinary sale, its paper note and the store exchange write a fixed text ("VENDA DE PRODUTO...",
// "...FRETE DE ...", the future-delivery texts) or the sale's instalment history; the agency sale
// writes the buying client's name.
#include <QString>

// The condition on CONTASARECEBER `r` that an unmarked receivable is the one the agency sale of its
// store and number posted: that sale's stored note number, receivable client, representative and
// one of its instalment numbers, with a history no ordinary sale writes.
QString CondicaoTituloSemMarcaDaVendaAgencia(const QString& r);
