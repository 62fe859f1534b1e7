#pragma once
// The instalment list of the sale being entered: the header's in-memory instalments with their
// total beside the note total. "Fechar" tells the header whether the two agree (the header shows
// its save only then); closing by the title bar leaves the header's flags as they were.
#include <QDialog>

class DataSetModel;
class QLabel;
class QTableView;
class TFrameBase;
class TFrm_DetalhesCabVendas;

class TFrm_ConsultaParcelasCabVendas : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_ConsultaParcelasCabVendas(TFrm_DetalhesCabVendas& cabecalho, QWidget* parent = nullptr);
    ~TFrm_ConsultaParcelasCabVendas() override;

    TFrameBase* TFrameBase1;
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    QLabel* LblTotNota;          // "TOTAL NOTA R$"
    QLabel* LblTotParcelas;      // "TOTAL DAS PARCELAS R$"

    void FormShow();
    void TotalizaParcelas();
    void TFrameBase1TbIncluirClick();
    void TFrameBase1TbAlterarClick();
    void TFrameBase1TbExcluirClick();
    // The closing check; the header's save runs it without showing the window.
    void TFrameBase1TbFecharClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFrm_DetalhesCabVendas& cabecalho_;
    bool mostrado_ = false;
};

extern TFrm_ConsultaParcelasCabVendas* Frm_ConsultaParcelasCabVendas;

// What the header's instalment command shows: the list, created with that caption, modally.
void MostraParcelasDaVenda(TFrm_DetalhesCabVendas& cabecalho, const QString& caption);
