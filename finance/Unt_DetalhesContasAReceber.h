#pragma once
// The receivable entry form: one title of CONTASARECEBER entered, changed, settled or reopened.
// The save writes the title and, by the answer to its question, settles it through the finance
// rules (a receipt that differs from the amount due may leave a new open title for the
// difference) or reopens it; everything in one transaction.
#include "core/ListaCadastro.h"
#include "finance/RegrasFinanceiras.h"

class DataSet;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TCurencyEdit;
class TRadioGroup;

class TFrm_DetalhesContasAReceber : public TDetalheCadastro {
    Q_OBJECT
public:
    explicit TFrm_DetalhesContasAReceber(QWidget* parent = nullptr);
    ~TFrm_DetalhesContasAReceber() override;

    QTabWidget* PageControl1;
    QWidget* TabDetalhes;          // " Detalhes"
    QWidget* TabSheet2;            // "Negociação"
    QLineEdit* Edt_cliente;
    QPushButton* BtnCliente;
    QLabel* LblCliente;
    QLabel* LblSituacao;           // "Aberto" red, "Recebido" navy
    QLineEdit* Edt_MeioPgto;
    QPushButton* BtnMeio;
    QLabel* LblMpg;
    QLabel* LblBoleto;             // "Nº da venda"
    QLineEdit* Edt_Duplicata;      // "Espelho nº" (NDUPLIC)
    QLineEdit* Edt_Banco;
    QDateEdit* Dtp_DataVencimento;
    QLineEdit* Dt_Rec;             // "99/99/9999"
    QLineEdit* Edt_Nota;           // "Doc / Nota fiscal" (NTITULO)
    TCurencyEdit* Edt_VlrTit;
    TCurencyEdit* Edt_Desconto;
    TCurencyEdit* Edt_Juros;
    TCurencyEdit* Edt_Taxas;
    QLabel* LblReceber;            // "A Receber"
    TCurencyEdit* Edt_ValRecebido;
    TRadioGroup* RgCheque;
    QLineEdit* Edt_Dupl;           // "NFS-e" (DUPLICATA)
    QLineEdit* Edt_Conta;
    QPushButton* BtnConta;
    QLabel* LblConta;
    QLineEdit* Edt_PlanoDeContas;  // "99.99.99.9999"
    QPushButton* BtnPlano;
    QLabel* LblPlano;
    TRadioGroup* RgDuvidoso;       // "Sim", "Não"
    QLineEdit* Edt_Centro;
    QPushButton* BtnCentro;
    QLabel* LblCentro;
    QLineEdit* Edt_Historico;
    QLabel* LblDataTitulo;
    QPlainTextEdit* MemoNegociacao;

    // The title being altered (0 on include) and the one the last save wrote.
    qint64 Sequencia = 0;

    // ------------------------------------------------------------ what the list prepares
    void PreparaInclusao();
    void Preenche(const DataSet& titulo);

    // ------------------------------------------------------------ handlers
    // The descriptions of the typed codes; false at the first code not found (after its message,
    // with the focus on it).
    bool DescricoesF2();
    // The amount due into LblReceber, and the received value it proposes.
    void Totaliza();
    void Dt_RecExit();
    void BtnClienteClick();
    void BtnMeioClick();
    void BtnContaClick();
    void BtnPlanoClick();
    void BtnCentroClick();

    bool Recebido() const;
    // The amount due of the edits with the sign of the typed means' fee.
    Centavos AReceber() const;

protected:
    QString Duplicidade() override;
    void GravaRegistro(Transaction& transacao) override;
    void PosicionaLista(Query& lista) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The message of the first typed code not found (its label cleared, the focus on it), or empty.
    QString CodigoNaoEncontrado();
    bool EhCheque() const;
    void MostraSituacao(bool recebido);
    void AbreAjuda();
    qint64 InsereDiferenca(Transaction& transacao, Centavos diferenca, const AutorFinanceiro& autor);
    void AtualizaTitulo(Transaction& transacao, const QString& situacaoLida, const AutorFinanceiro& autor);
    bool avisando_ = false;
    bool mostrado_ = false;
};

extern TFrm_DetalhesContasAReceber* Frm_DetalhesContasAReceber;
