#pragma once
// Products in purchase orders: the items of the current store's purchase orders of a period,
// pending, served or all, each with what is still to be delivered, its ordered price and the
// store's current stock and quantity on order.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TRadioGroup;

class TFrm_RelProdPedidos33 : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelProdPedidos33(QWidget* parent = nullptr);
    ~TFrm_RelProdPedidos33() override;

    QLineEdit* Edt_MercIni;
    QDateEdit* Data1;
    QDateEdit* Data2;
    TRadioGroup* RgPedidos;   // "Pendentes", "Atendidos", "Todos"
    QLineEdit* Edt_FornecIni;
    QLabel* LblDsProduto;
    QLabel* LblFornecedor1;
    QPushButton* BtnMercIni;
    QPushButton* BtnfornecIni;

    std::unique_ptr<Query> QrRelatorio;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    report::Label* LblPedidos = nullptr;

    void TFrame11TbListarClick() override;
    // Builds the query and the filter line; none after its message.
    std::optional<ConsultaRel> Monta();
    QString Parametros() const { return parametros_; }

protected:
    void FormShow() override;

private:
    void MontaRelatorio();
    std::unique_ptr<Query> QrProdutos;   // the product lookup's own rows
    QString parametros_;
};

extern TFrm_RelProdPedidos33* Frm_RelProdPedidos33;
