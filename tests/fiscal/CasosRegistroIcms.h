#pragma once
// Every ICMS code a product's register may hold, with the record a note of each regime writes for it
// (empty: the note is refused), as the NF-e item's ICMS line begins: the record's tag and the origin;
// the item of a contributor buying to resell (CFOP 5102), which takes the credit of 101 and 201.
// The decision's own test and every writer's test read this one table.
#include "fiscal/nfe/RegistrosComunsNfe.h"

#include <QString>

struct CasoRegistroIcms {
    const char* codigo;
    const char* simples;   // a Simples store (CRT 1): its CSOSN
    const char* cst;       // a store over the sub-limit or of the normal regime: its CST
    QString registro(nfe::RegimeNfe regime) const
    {
        return QLatin1String(regime == nfe::RegimeNfe::Simples ? simples : cst);
    }
};

inline constexpr CasoRegistroIcms kCasosRegistroIcms[] = {
    {"00", "", "N02"},    {"10", "", "N03"},     {"20", "", ""},        {"30", "", ""},        {"40", "", "N06"},
    {"41", "", "N06"},    {"50", "", "N06"},     {"51", "", ""},        {"60", "", "N08"},     {"70", "", ""},
    {"90", "", "N10"},    {" 40", "", "N06"},    {"00 ", "", "N02"},    {"101", "N10c", ""},   {"102", "N10d", ""},
    {"103", "N10d", ""},  {"201", "N10e", ""},   {"202", "N10f", ""},   {"203", "N10f", ""},   {"300", "N10d", ""},
    {"400", "N10d", ""},  {"500", "N10g", ""},   {"900", "N10h", ""},
    {"", "", ""},         {"999", "", ""},
};

inline constexpr nfe::RegimeNfe kRegimesNfe[] = {nfe::RegimeNfe::Simples, nfe::RegimeNfe::SubLimite, nfe::RegimeNfe::Normal};
