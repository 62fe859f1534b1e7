#pragma once
// The agency sales of the current store ("Vendas de terceiros"): opens the agency header for a new
// sale (showing the next number without taking it) or a change, deletes a sale with what its save
// posted and its audit row (the right, the supervisor and the guard first), and prints the sheet
// "Venda para Cliente" of the current sale.
#include "core/ListaCadastro.h"
#include "db/Decimal.h"

class QLabel;
class TFrm_DetalhesCabVendasT;

class TFrm_ConsultaCabVendasT : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsultaCabVendasT(QWidget* parent = nullptr);
    ~TFrm_ConsultaCabVendasT() override;

    QLabel* LblStatus;
    Query* QryEmpresa;                 // the current store with its district and city
    report::Report Ficha;              // "Venda para Cliente"
    report::Label* LblFichaEmpresa = nullptr;

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;   // the sheet
    // The guard of change and deletion on the current sale (told when it refuses).
    bool VerSeTemParcelaQuitada();
    // Opens the sheet's data sets on the current sale; false on an empty list.
    bool PreparaFicha();

    int VendaAtual() const;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaFicha();
    void MostraCabecalho(TFrm_DetalhesCabVendasT* cabecalho);
    double somaQuantidade_ = 0;
    Decimal somaItens_ = Decimal(0, 2);   // the items' lines as printed
    Decimal somaReceber_ = Decimal(0, 2);
    Decimal somaPagar_ = Decimal(0, 2);
};

extern TFrm_ConsultaCabVendasT* Frm_ConsultaCabVendasT;

// The menu entries "Venda de terceiros" and "Relatório" of the agency sales.
void RegistraVendasTerceiros();
