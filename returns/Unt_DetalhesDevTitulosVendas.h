#pragma once
// One discounted receivable of a one-note return: the sale's open instalment of the editor's
// client at the current store and the amount taken off it, into the editor's discount table
// ("Inclusão de Títulos" appends, "Alteração de Títulos" changes the current row). The amount
// may not exceed what the receivable still owes (counting back what this return already took of
// it), and a receivable no longer open cannot be chosen or changed.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;
class TFrame2;

class TFrm_DetalhesDevTitulosVendas : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesDevTitulosVendas(QWidget* parent = nullptr);
    ~TFrm_DetalhesDevTitulosVendas() override;

    QLineEdit* Edt_Parcela;            // "Nº Parcela do contas a receber"
    QPushButton* BtnTitulo;
    QLabel* LblSequencia;              // hidden
    QLabel* LblParcela;                // "Parcela"
    QLabel* LblVencimento;             // "Vencimento"
    QLabel* LblValor;                  // "Valor do Título"
    QLabel* LblDesconto;               // "Desconto"
    QLabel* LblSaldo;                  // "Saldo "
    QLabel* LblCdMpg;                  // "Meio de Pagamento"
    QLabel* LblDescrMeio;
    TCurencyEdit* Edt_Valor;           // "Valor a descontar"
    QLineEdit* Edt_Historico;          // "Histórico"
    TFrame2* Frame21;

    bool Inclusao() const;
    void FormShow();
    // The receivable of the instalment (or, for a change, of the row's sequence); false (told)
    // when it is not open any more.
    // `propoeHistorico`: the history proposed again (not when the save reads the receivable again).
    bool Edt_ParcelaExit(bool propoeHistorico = true);
    void Edt_ValorExit();
    void mnuPPTbl_ContaClick();
    void Frame21Btn_SalvarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool mostrado_ = false;
    bool avisando_ = false;
    bool achado_ = false;
    qint64 sequenciaEscolhida_ = 0;   // the receivable picked in the lookup
    QString parcelaEscolhida_;
};

extern TFrm_DetalhesDevTitulosVendas* Frm_DetalhesDevTitulosVendas;
