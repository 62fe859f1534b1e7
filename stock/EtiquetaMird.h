#pragma once
// The brand's hang tag on an ordinary printer: the brand label window's list, one tag per line,
// laid out two tags across on a 93 x 65 mm sheet and shown in the preview, from which the user
// prints.
#include "platform/Report.h"

class DataSet;

class TfrmEtiquetaMird {
public:
    // The report reads the list directly (cdmrc, descrmerc, cdmrcfrn, prunit of each line).
    explicit TfrmEtiquetaMird(DataSet& etiquetas);

    report::Report QuickRep1;

private:
    void MontaRelatorio(DataSet& etiquetas);
};
