#pragma once
// Sales per product of the current store in a period, whatever the CFOP, with the cost the sales
// recorded; single supplier, product, representative, client and branch filters.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QString>

#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class Query;
class TFrm_principal;
class TRadioGroup;

class TFrm_RelVendasPorProduto : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelVendasPorProduto(QWidget* parent = nullptr);
    ~TFrm_RelVendasPorProduto() override;

    QLineEdit *Edt_clienteini, *Edt_FornecIni, *Edt_MercIni, *Edt_CdCom1;
    QDateEdit *data1, *data2;
    QLineEdit* Edt_CdRat;
    QLabel *LblDsClienteIni, *LblDsFornecedor, *LblDsProduto, *LblDsVendedor1, *LblRamo;
    TRadioGroup* RgCusto;   // "Imprime Custo ?"
    Query* Qr_relatorio;
    report::Report QckRelPosicao;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    Decimal TotalCusto = Decimal(0, 2), TotalVenda = Decimal(0, 2);

    void TFrame11TbListarClick() override;
    // None when the user's clients cannot be read.
    std::optional<ConsultaRel> MontaConsulta() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MontaRelatorio();
    QString fornecedor_;
};

extern TFrm_RelVendasPorProduto* Frm_RelVendasPorProduto;

// The main window's command that opens the window (no menu item carries it).
void VendasporProdutos1Click(TFrm_principal& principal);
