#pragma once
// The instalments of the purchase being entered: the grid over the entry's in-memory instalment
// table with its totals and the warnings on closing, and the dialog that includes or alters one
// instalment. Neither writes to the database; the rows become payables at the purchase's save.
#include <QDialog>

class DataSetModel;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCurencyEdit;
class TFrame2;
class TFrameBase;
class TFrm_DetalhesCabCompras;
class TRadioGroup;

class TFrm_ConsultaParcelasCabCompras : public QDialog {
    Q_OBJECT
public:
    TFrm_ConsultaParcelasCabCompras(TFrm_DetalhesCabCompras& cabecalho, QWidget* parent = nullptr);
    ~TFrm_ConsultaParcelasCabCompras() override;

    TFrameBase* TFrameBase1;
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    QLabel* LblTotNota;
    QLabel* LblTotParcelas;

    void TotalizaParcelas();
    void TFrameBase1TbIncluirClick();
    void TFrameBase1TbAlterarClick();
    void TFrameBase1TbExcluirClick();
    // The warnings on leaving, once: "Fechar", Esc and the title bar all pass through them.
    void ConfereParcelas();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrm_DetalhesCabCompras& cab_;
    bool avisado_ = false;
};

class TFrm_DetalhesParcCompras : public QDialog {
    Q_OBJECT
public:
    TFrm_DetalhesParcCompras(TFrm_DetalhesCabCompras& cabecalho, QWidget* parent = nullptr);
    ~TFrm_DetalhesParcCompras() override;
    bool Inclusao() const;

    QLineEdit* Edt_Parcela;
    QLineEdit* Edt_Meio;
    QPushButton* BtnMeio;
    QLabel* LblMeio;
    QLineEdit* Edt_Documento;
    QLineEdit* Edt_Conta;
    QPushButton* BtnConta;
    QLabel* LblConta;
    QDateEdit* Dtp_Venc;
    TCurencyEdit* Edt_valor;
    QLineEdit* Edt_Historico;
    TRadioGroup* RgCheque;
    TFrame2* TFrame21;

    // Fills the edits from the table's current row (alteration).
    void PreencheDaLinha();
    bool descricoesF2();
    void Edt_ParcelaExit();
    void TFrame21Btn_SalvarClick();
    void mnuPPTbl_ContaClick();        // payment means
    void MenuItem1Click();             // the store's accounts

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MeioDeChequeCompras(const QString& meio) const;
    TFrm_DetalhesCabCompras& cab_;
    bool mostrado_ = false;
    bool avisando_ = false;
};

extern TFrm_ConsultaParcelasCabCompras* Frm_ConsultaParcelasCabCompras;
extern TFrm_DetalhesParcCompras* Frm_DetalhesParcCompras;

// The header's instalment window: the grid above, modal.
void MostraParcelasDaCompra(TFrm_DetalhesCabCompras& cabecalho, const QString& caption);
