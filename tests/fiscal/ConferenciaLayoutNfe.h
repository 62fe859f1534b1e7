#pragma once
// The NF-e import text files the writers produce, read back against the public record layouts kept
// in tests/fiscal/dados (4.00, the free issuer's 4.00, 3.10): every
// line a known record with exactly its layout's fields, each followed by "|"; documents and
// registrations without punctuation, codes in their fixed width (orig, CST, CSOSN, modBC, modFrete,
// indPres, finNFe ...), every amount, rate, quantity and weight of every record a number in the
// schema's form, every W02 total present (empty only where it may be absent), indIntermed where the
// sale is not in person, the recipient's registration only with indIEDest 1 in 4.00 (never
// "ISENTO"); the retained substitution's base, rate and ICMS all three or none; NOTAFISCAL counting the notes of the file; and every W02 total equal to what the items
// add up to.
// Layout 2.00 has no public description at hand: its lines are only checked for known tags, the
// note count and the totals.
#include "fiscal/nfe/RegistroNfe.h"

#include <gtest/gtest.h>

#include <QStringList>

// One text per line that breaks its layout; empty when the file conforms.
QStringList ProblemasDeLayoutNfe(const QStringList& linhas, nfe::LayoutNfe layout);
// One text per total of W02 that differs from the sum of the same field of the items (vProd, vDesc,
// vFrete, vSeg, vOutro, vTotTrib, vBC, vICMS, vFCP, vBCST, vST, vIPI, vPIS, vCOFINS, vIPIDevol) and a vNF that
// differs from vProd - vDesc - vICMSDeson + vST + vFCPST + vFrete + vSeg + vOutro + vII + vIPI + vIPIDevol.
QStringList ProblemasDeTotaisNfe(const QStringList& linhas, nfe::LayoutNfe layout);
// Passes on an empty list; otherwise fails with its texts, one a line.
::testing::AssertionResult Nenhum(const QStringList& problemas);
