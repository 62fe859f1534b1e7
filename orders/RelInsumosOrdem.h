#pragma once
// What the two supplies reports of assembly orders print alike (the order's supplies summary and
// the cutting programme): the column titles and the line of one component, with its balance
// (stock − quantity) red when negative.
#include "platform/Report.h"

class Query;

// Letter portrait titled `titulo`; its column header `altura` high with "INSUMOS", the company
// label (into `empresa`), date and time at the right, page below them.
report::Band& CabecalhoInsumosOrdem(report::Report& relatorio, const QString& titulo, double altura, report::Label*& empresa);
// The titles "Código", "Descrição", "Qtde", "Estoque" / "Atual", "Saldo" at `y` of the band.
void TitulosInsumosOrdem(report::Band& banda, double y);
// The detail band of the query's rows (CDMRC, DESCRMERC, QTDE, SDATEST), named "Detalhe".
report::Band& LinhaInsumosOrdem(report::Report& relatorio, Query& consulta);
