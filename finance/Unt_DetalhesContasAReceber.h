#pragma once
// The receivable entry form: one title of CONTASARECEBER entered, changed, settled or reopened.
// The save writes the title and, by the answer to its question, settles it through the finance
// rules (a receipt that differs from the amount due may leave a new open title for the
// difference) or reopens it; everything in one transaction.
#include "finance/DetalheTitulo.h"
#include "finance/RegrasFinanceiras.h"

class DataSet;
class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;

class TFrm_DetalhesContasAReceber : public TDetalheTitulo {
    Q_OBJECT
public:
    explicit TFrm_DetalhesContasAReceber(QWidget* parent = nullptr);
    ~TFrm_DetalhesContasAReceber() override;

    // The shared edits come from the base; here Edt_Duplicata is "Espelho nº" (NDUPLIC), Edt_Nota
    // "Doc / Nota fiscal" (NTITULO), and LblSituacao reads "Aberto" red or "Recebido" navy.
    QWidget* TabDetalhes;          // " Detalhes"
    QWidget* TabSheet2;            // "Negociação"
    QLineEdit* Edt_cliente;
    QPushButton* BtnCliente;
    QLabel* LblCliente;
    QLabel* LblBoleto;             // "Nº da venda"
    QLineEdit* Edt_Banco;
    QLineEdit* Dt_Rec;             // "99/99/9999"
    QLabel* LblReceber;            // "A Receber"
    TCurencyEdit* Edt_ValRecebido;
    QLineEdit* Edt_Dupl;           // "NFS-e" (DUPLICATA)
    QLabel* LblDataTitulo;

    // ------------------------------------------------------------ what the list prepares
    void PreparaInclusao();
    void Preenche(const DataSet& titulo);

    // ------------------------------------------------------------ handlers
    // The amount due into LblReceber, and the received value it proposes.
    void Totaliza() override;
    void Dt_RecExit();
    void BtnClienteClick();
    void BtnMeioClick();
    void BtnContaClick();
    void BtnPlanoClick();

    bool Recebido() const;
    // The amount due of the edits with the sign of the typed means' fee.
    Centavos AReceber() const;

protected:
    QString Duplicidade() override;
    void GravaRegistro(Transaction& transacao) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString CodigoNaoEncontrado() override;
    bool Liquidado() const override;
    void MostraSituacao(bool recebido);
    void AbreAjuda();
    qint64 InsereDiferenca(Transaction& transacao, Centavos diferenca, const AutorFinanceiro& autor);
    void AtualizaTitulo(Transaction& transacao, const QString& situacaoLida, const AutorFinanceiro& autor);
};

extern TFrm_DetalhesContasAReceber* Frm_DetalhesContasAReceber;
