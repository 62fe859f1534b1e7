#pragma once
// The pending purchase orders report: the items still to be delivered of the pending orders, one
// group per order, with what each order and the whole report still await in money.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TRadioGroup;

class TFrm_RelPedidosPendentes : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelPedidosPendentes(QWidget* parent = nullptr);
    ~TFrm_RelPedidosPendentes() override;

    QLineEdit* Edt_FornecIni;
    QLineEdit* Edt_PedIni;
    QLineEdit* Edt_Data1;
    QLineEdit* Edt_Data2;
    QLabel* LblFornecedor1;
    QPushButton* BtnfornecIni;
    QPushButton* BtnPed1;
    TRadioGroup* rg1;          // "Todas as empresas ?"
    TRadioGroup* RgImprimir;   // "Imprimir valores ?"

    std::unique_ptr<Query> IBQryRelatorio;
    std::unique_ptr<Query> QrPedidos;   // the order lookup's own rows
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;
    // Builds the query and the parameter line; none after its message.
    std::optional<ConsultaRel> Monta();
    QString Parametros() const { return parametros_; }

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    void MostraValores(bool mostra);
    QList<report::Item*> valores_;   // what "Imprimir valores ?" = "Não" leaves out
    double quantidadePedido_ = 0;
    Decimal valorPedido_ = Decimal(0, 2);
    Decimal valorGeral_ = Decimal(0, 2);
    QString parametros_;
};

extern TFrm_RelPedidosPendentes* Frm_RelPedidosPendentes;
