#pragma once
// The assembly sheet "MONTAGEM": the items of one assembly order (of the product groups the
// chooser marked) for the assemblers, with an empty box for the quantity made.
#include "platform/Report.h"

#include <QObject>

#include <memory>

class Query;

class TFrm_RelSemDadosOrdemServico : public QObject {
    Q_OBJECT
public:
    explicit TFrm_RelSemDadosOrdemServico(QObject* parent = nullptr);
    ~TFrm_RelSemDadosOrdemServico() override;

    std::unique_ptr<Query> QrOrdemServico;
    report::Report QuickRep1;
    report::Label* LblOrdem = nullptr;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblPedidos = nullptr;
    report::Label* QRMemo1 = nullptr;

    // Opens the sheet's query on the order's items of the groups given; false when none.
    bool AbreItens(int ordem, const QStringList& grupos);
};
