#pragma once
// The payable entry form: one title of CONTASAPAGAR changed, settled or reopened, or a new one
// entered as one or several monthly instalments. A settlement by cheque also writes the cheque.
// Everything a save writes is one transaction: a stop half-way leaves nothing of it.
#include "core/ListaCadastro.h"
#include "finance/TitulosPagar.h"

class DataSet;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TCurencyEdit;
class TRadioGroup;

class TFrm_DetalhesContasAPagar : public TDetalheCadastro {
    Q_OBJECT
public:
    explicit TFrm_DetalhesContasAPagar(QWidget* parent = nullptr);
    ~TFrm_DetalhesContasAPagar() override;

    QGroupBox* GbContasAPagar;
    QTabWidget* PageControl1;      // "Detalhes ", "Negociação"
    QLineEdit* Edt_Credor;
    QPushButton* BtnCredor;
    QLabel* LblCredor;
    QLabel* LblSituacao;           // "Aberto" red, "Pago" navy
    QLineEdit* Edt_MeioPgto;
    QPushButton* BtnMeio;
    QLabel* LblMpg;
    QLineEdit* Edt_Duplicata;      // "Nº Doc do meio pgto" (NDUPLIC)
    QLabel* LblVezes;
    QLineEdit* Edt_Vezes;          // "Parcelas"
    QDateEdit* Dtp_Titulo;
    QDateEdit* Dtp_DataVencimento;
    QLineEdit* Dt_pag;             // "99/99/9999"
    TCurencyEdit* Edt_VlrTit;
    TCurencyEdit* Edt_Desconto;
    TCurencyEdit* Edt_Juros;
    TCurencyEdit* Edt_Taxas;
    QLabel* LblTotal;              // "A Pagar"
    TCurencyEdit* Edt_ValPago;
    QLineEdit* Edt_Nota;           // "Nota fiscal" (NTITULO)
    TRadioGroup* RgCheque;
    QLineEdit* Edt_Conta;
    QPushButton* BtnConta;
    QLabel* LblConta;
    QLineEdit* Edt_PlanoDeContas;
    QPushButton* BtnPlano;
    QLabel* LblPlano;
    TRadioGroup* RgDuvidoso;       // "Sim", "Não"
    QLineEdit* Edt_Centro;
    QPushButton* BtnCentro;
    QLabel* LblCentro;
    QLineEdit* Edt_Historico;
    QPlainTextEdit* MemoNegociacao;

    qint64 Sequencia = 0;          // the title altered, or the last one the save wrote

    void PreparaInclusao();
    void Preenche(const DataSet& titulo);

    bool DescricoesF2();
    void Totaliza();
    bool Pago() const;
    Centavos APagar() const;
    void BtnCredorClick();
    void BtnMeioClick();
    void BtnContaClick();
    void BtnPlanoClick();
    void BtnCentroClick();

protected:
    QString Duplicidade() override;
    void GravaRegistro(Transaction& transacao) override;
    void PosicionaLista(Query& lista) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString CodigoNaoEncontrado();
    bool EhCheque() const;
    void MostraSituacao(bool pago);
    TituloPagar TituloDoForm(const QDate& vencimento) const;
    void AtualizaTitulo(Transaction& transacao, const QString& situacaoLida, const AutorFinanceiro& autor);
    bool avisando_ = false;
    bool mostrado_ = false;
};

extern TFrm_DetalhesContasAPagar* Frm_DetalhesContasAPagar;
