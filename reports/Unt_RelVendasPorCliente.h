#pragma once
// The products each client bought from the current store in a period: per client name and product
// the quantity (the items' quantities each rounded to a whole number), and on request the value
// and the cost, with client footers and grand totals.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class Query;
class TRadioGroup;

class TFrm_RelVendasPorCliente : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelVendasPorCliente(QWidget* parent = nullptr);
    ~TFrm_RelVendasPorCliente() override;

    QLineEdit *Edt_Cliente, *Edt_MercIni, *Edt_FornecIni, *Edt_CdCom1;
    QDateEdit *data1, *data2;
    QLineEdit *Edt_CdRat, *Edt_Estado, *Edt_Cidade, *Edt_bairro;
    QLabel *LblCliente, *LblDsProduto, *LblDsFornecedor, *LblDsVendedor1, *LblRamo, *LblUf, *LblCidade, *LblBairro;
    TRadioGroup* RgCusto;   // "Imprimir preço de Custo ?"
    TRadioGroup* RgVenda;   // "Imprimir preço de venda ?"
    Query* Qr_relatorio;
    report::Report QckRelPosicao;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    double QtdeCliente = 0, QtdeGeral = 0;
    Decimal CustoCliente = Decimal(0, 2), VendaCliente = Decimal(0, 2), CustoGeral = Decimal(0, 2), VendaGeral = Decimal(0, 2);

    void TFrame11TbListarClick() override;

private:
    void MontaRelatorio();
    // The row's printed quantity: its items' quantities, each rounded to the even whole number.
    qint64 QuantidadeArredondada() const;
    qint64 qtdeLinha_ = 0;
};

extern TFrm_RelVendasPorCliente* Frm_RelVendasPorCliente;
