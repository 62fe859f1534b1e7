#pragma once
// The fiscal book "Livro Registro de Controle da Produção e do Estoque - Modelo P3" of the current
// store for a period: one section per product with its entries (purchases "01") and its exits
// (sales "51" with a fiscal note), the product's subtotals and the period's totals.
#include "db/Decimal.h"
#include "reports/LivroFiscal.h"
#include "platform/Report.h"

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class Query;

class TFrm_RelModeloP3 : public TFiltroLivroFiscal {
    Q_OBJECT
public:
    explicit TFrm_RelModeloP3(QWidget* parent = nullptr);
    ~TFrm_RelModeloP3() override;

    QDateEdit* DtpData;
    QDateEdit* DtpData2;
    QLineEdit* Edt_MercIni;
    QLineEdit* EDt_MercFim;
    QLabel* LblDsProduto;
    QLabel* LblDsProduto1;
    QLabel* LblStatus;

    std::unique_ptr<Query> Qr_Relatorio;
    std::unique_ptr<Query> Qr_Compras;
    std::unique_ptr<Query> Qr_NotasFiscais;
    report::Report QckP3;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblPeriodo = nullptr;

    void TFrame11TbListarClick() override;

protected:
    void FormShow() override;

private:
    struct Acumulado {
        Decimal valorEntradas = Decimal(0, 2), valorSaidas = Decimal(0, 2);
        double qtdeEntradas = 0, qtdeSaidas = 0;
    };
    void MontaRelatorio();
    // The current product's entries and exits, read as its section begins.
    void LeEntradas();
    void LeSaidas();
    void AbreMovimentos(Query& q, const QString& sql);
    Acumulado produto_, periodo_;
};

extern TFrm_RelModeloP3* Frm_RelModeloP3;
