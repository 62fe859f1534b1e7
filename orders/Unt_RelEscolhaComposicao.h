#pragma once
// The printout of the assembly order on which Qr_CabOrdemServico stands (the list's current row):
// "Encarregado (Soma dos insumos dos pedidos)" previews the supplies summary "INSUMOS", every raw
// material of the order summed per component against the store's stock; "Ordem de montagem"
// hands over to the order chooser, which prints the order by product groups. Nothing here posts
// stock: the fulfilment posts its own (orders/OrdemMontagem.h).
#include "platform/Report.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPushButton;
class Query;
class TRadioGroup;

class TFrm_RelEscolhaComposicao : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_RelEscolhaComposicao(QWidget* parent = nullptr);
    ~TFrm_RelEscolhaComposicao() override;

    TRadioGroup* RgImprime;        // none chosen when the form opens
    QPushButton* spdImprimir;       // "&Listar"
    QPushButton* spdSair;           // "&Sair"
    std::unique_ptr<Query> Qr_Relatorio;
    report::Report QuickRep2;
    report::Label* LblEmpresa = nullptr;
    report::Label* LblOrdem = nullptr;
    report::Label* LblPedidos = nullptr;
    report::Label* QRMemo1 = nullptr;

    void spdImprimirClick();

private:
    void MontaRelatorio();
    QString usuario() const;
};

// From the assembly-order list: shown modally.
void AbreRelEscolhaComposicao();
