#pragma once
// The entries of one account: the list with its count and balance, the manual entry dialog, and the
// cash receipt of an entry that concerns a representative.
#include "core/ListaCadastro.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TCurencyEdit;
class TRadioGroup;

class TFrm_CadMovCCorrente : public TDetalheCadastro {
    Q_OBJECT
public:
    // The entry is kept on that account.
    explicit TFrm_CadMovCCorrente(int conta, QWidget* parent = nullptr);
    ~TFrm_CadMovCCorrente() override;

    TCurencyEdit* Edt_Valor;
    QLineEdit* Edt_Historico;
    QPushButton* BtnUnidade;
    QDateEdit* Dtp_Data;
    QLineEdit* Edt_Documento;
    QLineEdit* Edt_Vendedor;
    QPushButton* Btn_Vendedor;
    QLabel* LblVendedor;
    TRadioGroup* RgDc;            // "Débito", "Crédito"
    QLineEdit* Edt_PlanoDeContas;
    QPushButton* BtnPlano;
    QLabel* LblPlano;
    TRadioGroup* RgDre;           // "DGR": "Sim", "Não"; shown, not changed

    // The stored entry into the controls (the debit or credit choice too).
    void Preenche(const DataSet& entrada);
    // The chart and representative names into their labels; false (after the message, the focus
    // on it) at the first code that does not exist.
    bool DescricoesF2();
    // CODMOV of the entry the last save wrote.
    qint64 CodigoGravado() const { return codigoGravado_; }

protected:
    QString Duplicidade() override;
    void GravaRegistro(Transaction& transacao) override;
    void PosicionaLista(Query& lista) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // After the save: the receipt is offered, then the dialog closes.
    void accept() override;

private:
    QString Plano() const;
    int conta_;
    qint64 codigoGravado_ = 0;
    bool avisando_ = false;
};

class TFrm_MovCCorrente : public TListaCadastro {
public:
    TFrm_MovCCorrente(int conta, const QString& descricaoConta, QWidget* parent = nullptr);
    ~TFrm_MovCCorrente() override;

    QPushButton* BtnTotal;       // "Total de registros e saldo"
    QWidget* Navegador;          // first, prior, next, last
    report::Report Recibo;

    int Conta() const { return conta_; }

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    QColor CorTextoLinha(int linha) const override;
    void BtnTotalClick();
    // "Deseja imprimir o recibo ?" over the current row.
    void ImprimirClick();
    // The cash receipt of that entry, when it names a representative; false (after the message)
    // when it does not.
    bool ImprimeRecibo(qint64 codmov, const QString& semRepresentante);

protected:
    TDetalheCadastro* CriaDetalhe() override;
    bool PodeExcluir() override;
    QString PerguntaExclusao() override;
    RegistroAuditoria AuditoriaExclusao() override;
    QString CondicaoDaPesquisa() const override;
    QVariantMap ParametrosDaPesquisa() const override;

private:
    // A settlement's entry (VEIO set) is refused with the message naming its title; `acao` is
    // "alterado" or "excluído".
    bool LancamentoDeBaixa(const QString& acao);
    void MontaRecibo();
    int conta_;
    QString descricaoConta_;
    bool reciboMontado_ = false;
    // What the receipt prints.
    struct DadosRecibo {
        qint64 codmov = 0;
        QString funcionario, historico, valor, documento;
    } recibo_;
};

// Opens the entry list of the account modally (the entry keeping's Enter).
void AbreMovimentacaoConta(int conta, const QString& descricao);

extern TFrm_MovCCorrente* Frm_MovCCorrente;
extern TFrm_CadMovCCorrente* Frm_CadMovCCorrente;
