#pragma once
// The receivables a one-note return discounts ("Desconto em títulos "): a list over the return
// editor's in-memory discount table, whose rows the discount dialog adds and changes. Nothing is
// written to the database: the editor's save posts the table.
#include <QDialog>

class DataSetModel;
class QTableView;
class TFrameBase;

class TFrm_ConsultaDevTitulosVendas : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_ConsultaDevTitulosVendas(QWidget* parent = nullptr);
    ~TFrm_ConsultaDevTitulosVendas() override;

    TFrameBase* TFrameBase1;
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;

    void TFrameBase1TbIncluirClick();
    void TFrameBase1TbAlterarClick();
    void TFrameBase1TbExcluirClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_ConsultaDevTitulosVendas* Frm_ConsultaDevTitulosVendas;
