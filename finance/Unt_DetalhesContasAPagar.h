#pragma once
// The payable entry form: one title of CONTASAPAGAR changed, settled or reopened, or a new one
// entered as one or several monthly instalments. A settlement by cheque also writes the cheque.
// Everything a save writes is one transaction: a stop half-way leaves nothing of it.
#include "finance/DetalheTitulo.h"
#include "finance/TitulosPagar.h"

class DataSet;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;

class TFrm_DetalhesContasAPagar : public TDetalheTitulo {
    Q_OBJECT
public:
    explicit TFrm_DetalhesContasAPagar(QWidget* parent = nullptr);
    ~TFrm_DetalhesContasAPagar() override;

    // The shared edits come from the base; here PageControl1 holds "Detalhes " and "Negociação",
    // Edt_Duplicata is "Nº Doc do meio pgto" (NDUPLIC), Edt_Nota "Nota fiscal" (NTITULO), and
    // LblSituacao reads "Aberto" red or "Pago" navy.
    QGroupBox* GbContasAPagar;
    QLineEdit* Edt_Credor;
    QPushButton* BtnCredor;
    QLabel* LblCredor;
    QLabel* LblVezes;
    QLineEdit* Edt_Vezes;          // "Parcelas"
    QDateEdit* Dtp_Titulo;
    QLineEdit* Dt_pag;             // "99/99/9999"
    QLabel* LblTotal;              // "A Pagar"
    TCurencyEdit* Edt_ValPago;

    void PreparaInclusao();
    void Preenche(const DataSet& titulo);

    void Totaliza() override;
    bool Pago() const;
    Centavos APagar() const;
    void BtnCredorClick();
    void BtnMeioClick();
    void BtnContaClick();
    void BtnPlanoClick();

protected:
    QString Duplicidade() override;
    void GravaRegistro(Transaction& transacao) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString CodigoNaoEncontrado() override;
    bool Liquidado() const override;
    void MostraSituacao(bool pago);
    TituloPagar TituloDoForm(const QDate& vencimento) const;
    void AtualizaTitulo(Transaction& transacao, const QString& situacaoLida, const AutorFinanceiro& autor);
};

extern TFrm_DetalhesContasAPagar* Frm_DetalhesContasAPagar;
