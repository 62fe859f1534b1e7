#pragma once
// The NF-e import text files the writers produce, read back against the public record layouts kept
// in tests/fiscal/dados (4.00, the free issuer's 4.00 with W02 in the schema's order, 3.10): every
// line a known record with exactly its layout's fields, each followed by "|"; codes, documents and
// registrations without punctuation, every W02 total a number (empty only where it may be absent),
// indIntermed where the sale is not in person, no registration for an exempt recipient; NOTAFISCAL counting
// the notes of the file; and W02's products and note total equal to what the items add up to.
// Layout 2.00 has no public description at hand: its lines are only checked for known tags, the
// note count and the totals.
#include "fiscal/nfe/RegistroNfe.h"

#include <gtest/gtest.h>

#include <QStringList>

// One text per line that breaks its layout; empty when the file conforms.
QStringList ProblemasDeLayoutNfe(const QStringList& linhas, nfe::LayoutNfe layout);
// One text per total of W02 (vProd, vNF) that differs from the items' sum.
QStringList ProblemasDeTotaisNfe(const QStringList& linhas, nfe::LayoutNfe layout);
// Passes on an empty list; otherwise fails with its texts, one a line.
::testing::AssertionResult Nenhum(const QStringList& problemas);
