#pragma once
// The cheques of one bank account: the list, the dialog that enters and changes them, and the
// printed cheque with its amount in words (two copies on one Letter page). Cheques written by a
// payable's settlement (status "P") are listed but not deleted here.
#include "core/ListaCadastro.h"

#include <QDate>

#include <functional>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class TCurencyEdit;

class TFrm_DetalhesCheques : public TDetalheCadastro {
    Q_OBJECT
public:
    // The cheque is written on that account.
    explicit TFrm_DetalhesCheques(int conta, QWidget* parent = nullptr);
    ~TFrm_DetalhesCheques() override;

    QLineEdit* Edt_Cheque;
    TCurencyEdit* Edt_Valor;
    QDateEdit* Dt_Data;
    QLineEdit* Edt_Historico;
    QLineEdit* Edt_Favor1;       // the history's second line
    QLineEdit* Edt_Favor;
    QPlainTextEdit* Edt_Obs;

protected:
    QString Duplicidade() override;
    void GravaRegistro(Transaction& transacao) override;
    void PosicionaLista(Query& lista) override;

private:
    int conta_;
};

class TFrm_ConsultaCheques : public TListaCadastro {
public:
    explicit TFrm_ConsultaCheques(int conta, QWidget* parent = nullptr);
    ~TFrm_ConsultaCheques() override;

    int Conta() const { return conta_; }

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    QColor CorTextoLinha(int linha) const override;

protected:
    TDetalheCadastro* CriaDetalhe() override;
    // A payables' cheque, as stored now (a workstation may have deleted the register's cheque and
    // the payables issued one of the same number).
    QString RecusaExclusao(Transaction& transacao) override;
    QString PerguntaExclusao() override;
    QString CondicaoDaPesquisa() const override;
    // The cheque of the current row, read when it prints.
    void MontaRelatorio() override;

private:
    int conta_;
};

// The texts of the printed cheque.
struct TextosCheque {
    QString banco, agencia, conta, nome;   // the account's, or "banco", "Agencia", "Conta", "Nome"
    QString numero, valor, extenso, favorecido, historico, historico2;
    QString dataSuperior, dataInferior;   // "15 de dezembro de 2026", "15 dezembro de 2026"
};
// The account read by its number, the amount in words and the two dates cut from "dd/mm/yyyy".
TextosCheque TextosDoCheque(int conta, const QString& numero, const QDate& data, qint64 centavos,
                            const QString& favorecido, const QString& historico, const QString& historico2);
// The cheque's page: a Letter page in millimetres, both copies in one detail band.
void MontaImpressaoCheque(report::Report& relatorio, std::function<TextosCheque()> textos);

extern TFrm_ConsultaCheques* Frm_ConsultaCheques;
extern TFrm_DetalhesCheques* Frm_DetalhesCheques;
