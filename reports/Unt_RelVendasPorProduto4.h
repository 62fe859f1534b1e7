#pragma once
// The sale items of the current store whose net unit price differs from the product's first sale
// price in the register, with the difference of each item and its total.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class Query;

// The difference of one item against the register price, exact in thousandths: the unit
// difference (price less discount less the register price) and the item's (times the quantity).
// An item prints only when both the unit difference and the quantity are not zero.
struct DiferencaPreco {
    double liquido = 0;      // price less discount
    double total = 0;        // quantity x (liquido - register price), exact and rounded half up to the cent
    bool imprime = false;
};
DiferencaPreco CalculaDiferencaPreco(double quantidade, double preco, double desconto, double precoCadastro);

class TFrm_RelVendasPorProduto4 : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelVendasPorProduto4(QWidget* parent = nullptr);
    ~TFrm_RelVendasPorProduto4() override;

    QLineEdit *Edt_FornecIni, *Edt_FornecFim, *Edt_MercIni, *Edt_mercfim, *Edt_clienteini, *Edt_CdCom1, *Edt_CdRat;
    QDateEdit *data1, *data2;
    QLabel *LblDsFornecedor, *LblDsFornecedor1, *LblDsProduto, *LblDsProduto1, *LblDsClienteIni, *LblDsVendedor1, *LblRamo;
    Query* Qr_relatorio;
    report::Report QckRelPosicao;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    Decimal TotalDiferenca = Decimal(0, 2);   // the lines' differences as printed

    void TFrame11TbListarClick() override;

private:
    void MontaRelatorio();
    DiferencaPreco linha_;
    QString fornecedor_;
};

extern TFrm_RelVendasPorProduto4* Frm_RelVendasPorProduto4;
