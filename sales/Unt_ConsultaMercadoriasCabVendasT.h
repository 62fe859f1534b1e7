#pragma once
// The items of the agency sale being entered: the header's in-memory items with the products
// total. Leaving it ("Sair", Esc or the title bar) writes that total into the header, whose note
// total follows.
#include "db/Decimal.h"
#include <QDialog>

class DataSetModel;
class QLabel;
class QTableView;
class TFrameBase;
class TFrm_DetalhesCabVendasT;

class TFrm_ConsultaMercadoriasCabVendasT : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_ConsultaMercadoriasCabVendasT(TFrm_DetalhesCabVendasT& cabecalho, QWidget* parent = nullptr);
    ~TFrm_ConsultaMercadoriasCabVendasT() override;

    TFrameBase* TFrameBase1;
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    QLabel* LblTotProdutos;      // "Total dos produtos R$"

    Decimal TotalizaProdutos();   // the grid's lines added
    void TFrameBase1TbIncluirClick();
    void TFrameBase1TbAlterarClick();
    // Deletes the current item; the later items move down by one, and so does the counter.
    void TFrameBase1TbExcluirClick();
    void TFrameBase1TbFecharClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void TotalNoCabecalho();
    TFrm_DetalhesCabVendasT& cabecalho_;
    bool mostrado_ = false;
    bool totalizado_ = false;
};

extern TFrm_ConsultaMercadoriasCabVendasT* Frm_ConsultaMercadoriasCabVendasT;

// What the agency header's "Produtos" shows: the list, created with that caption, modally.
void MostraItensDaVendaT(TFrm_DetalhesCabVendasT& cabecalho, const QString& caption);
