#pragma once
// The instalment list of the sale being entered: the header's in-memory instalments with their
// total beside the note total. Leaving it tells the header whether the two agree (the header shows
// its save only then), by "Fechar", Esc or the title bar alike. The agency
// sale's list is its twin with its own columns, form and check.
#include <QDialog>

class DataSetModel;
class QLabel;
class QTableView;
class TFrameBase;
class CabecalhoParcelasVenda;
class MemTable;
class TFrm_DetalhesCabVendas;
class TFrm_DetalhesParcVendas;

class TFrm_ConsultaParcelasCabVendas : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_ConsultaParcelasCabVendas(CabecalhoParcelasVenda& cabecalho, QWidget* parent = nullptr);
    ~TFrm_ConsultaParcelasCabVendas() override;

    TFrameBase* TFrameBase1;
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    QLabel* LblTotNota;          // "TOTAL NOTA R$"
    QLabel* LblTotParcelas;      // "TOTAL DAS PARCELAS R$"
    QLabel* RotuloTotNota;
    QLabel* RotuloTotParcelas;

    void FormShow();
    void TotalizaParcelas();
    void TFrameBase1TbIncluirClick();
    void TFrameBase1TbAlterarClick();
    void TFrameBase1TbExcluirClick();
    // The closing check, then the window closes; the header's save runs it without showing the window.
    void TFrameBase1TbFecharClick();

protected:
    void showEvent(QShowEvent* event) override;
    // Esc and the title bar leave through the same check as "Fechar".
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    // The instalment form of this list, with its caption.
    virtual TFrm_DetalhesParcVendas* CriaParcela(const QString& caption);
    // The current row's fields that only this list's form has, into the form for a change.
    virtual void PreencheParcela(TFrm_DetalhesParcVendas& form, MemTable& parcelas);
    // The closing check's comparison, once the totals are shown.
    virtual bool ParcelasConferem();
    CabecalhoParcelasVenda& cabecalho_;

private:
    void ConfereParcelas();
    bool mostrado_ = false;
    bool conferido_ = false;
};

extern TFrm_ConsultaParcelasCabVendas* Frm_ConsultaParcelasCabVendas;

// What the header's instalment command shows: the list, created with that caption, modally.
void MostraParcelasDaVenda(TFrm_DetalhesCabVendas& cabecalho, const QString& caption);
