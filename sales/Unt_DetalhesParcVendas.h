#pragma once
// The instalment form of a sale: adds or changes one row of the sale header's in-memory
// instalment table (the caption gives the mode: "Inclu..." adds, anything else changes the
// current row). It writes nothing to the database; the header's save does.
#include <QDialog>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;
class TFrame2;
class CabecalhoParcelasVenda;
class MemTable;
class TRadioGroup;

class TFrm_DetalhesParcVendas : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesParcVendas(CabecalhoParcelasVenda& cabecalho, QWidget* parent = nullptr);
    ~TFrm_DetalhesParcVendas() override;

    QLineEdit* Edt_Parcela;      // "Nº Parcela"; disabled in alter mode
    QLineEdit* Edt_Meio;         // "Meio de pagamento"
    QPushButton* BtnMeio;
    QLabel* LblMeio;
    QLineEdit* Edt_Documento;    // "Nº Doc meio pgto"
    QLineEdit* Edt_Conta;        // "Conta corrente": digits and the comma
    QPushButton* BtnConta;
    QLabel* LblConta;
    QDateEdit* Dtp_Venc;         // "Vencimento"
    TCurencyEdit* Edt_Valor;     // "Valor"
    QLineEdit* Edt_Historico;    // "Historico"
    TRadioGroup* RgCheque;       // "Cheque": shown only for a cheque means
    QLineEdit* Edt_Duplicata;    // "Duplicata"
    TFrame2* TFrame21;
    QLabel* RotuloValor;         // "Valor"
    QLabel* RotuloDuplicata;     // "Duplicata"

    bool Inclusao() const;
    // Checks the means and the account and shows their descriptions; true when both are valid or empty.
    bool descricoesF2();
    void Edt_ParcelaExit();
    void FazApplyUpdates();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();
    void BtnMeioClick();
    void BtnContaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The fields of the row that only this form has (the ordinary sale's duplicate).
    virtual void GravaCamposProprios(MemTable& parcelas);

private:
    bool EhMeioDeCheque() const;
    CabecalhoParcelasVenda& cabecalho_;
    bool mostrado_ = false;
    bool avisando_ = false;
};

extern TFrm_DetalhesParcVendas* Frm_DetalhesParcVendas;
