#pragma once
// What the ordinary and the agency sale headers share: the sale number, date and terms, the
// client, representative and commission edits, the values and notices, the bottom bar with its
// panels, the two in-memory tables, the representative's description, the keys (Enter moves on,
// F2 helps, Esc leaves), the colours and the guarded field exits, and the leaving, which writes
// nothing. Each header builds its page in its own order and keeps its own state, checks and save.
//
// The mode is in the caption's first five characters ("Inclu": a new sale, "Alter": a stored one).
#include "core/DialogoComSaida.h"
#include "sales/CabecalhoParcelasVenda.h"

#include <QDate>
#include <QList>
#include <QString>

class MemTable;
class QDateEdit;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class TBotaoPainel;
class TCurencyEdit;
class TRadioGroup;

class TCabecalhoVenda : public TDialogoComSaida, public CabecalhoParcelasVenda {
    Q_OBJECT
public:
    QLabel* LblBoleto = nullptr;               // the sale number: "0" for a new sale
    QDateEdit* Dtp_Venda = nullptr;            // "Data da venda"
    QLineEdit* LblNotaFiscal = nullptr;        // the note number
    QLineEdit* Edt_cliente = nullptr;          // the buying client
    QPushButton* BtnCliente = nullptr;
    QLabel* LblCliente = nullptr;
    QLabel* lblobscli = nullptr;               // the client's notes
    QLineEdit* Edt_CdCom = nullptr;            // "Representante"
    QPushButton* BtnComis = nullptr;
    QLabel* LblComis = nullptr;
    TCurencyEdit* Edt_PercComis = nullptr;     // the sale's commission %
    QLineEdit* Edt_CdFrn = nullptr;            // "Fornecedor"
    QLabel* LblFornecedor = nullptr;
    QLineEdit* Edt_PedTalao = nullptr;         // "Nº do pedido no talão"
    QLineEdit* Edt_prazo[12] = {};             // "Prazo de pagamento (Dias)"
    TCurencyEdit* Edt_Valor = nullptr;         // "Total dos produtos R$", disabled
    TCurencyEdit* Edt_PercDesconto = nullptr;  // the discount in percent
    TCurencyEdit* Edt_Desconto = nullptr;      // "Desconto  (R$)"
    QLabel* LblTotalNota = nullptr;            // "Total da nota"
    TRadioGroup* RgInativaProduto = nullptr;   // "Inativa produto na venda": "Sim", "Não"
    QLabel* LblStatus = nullptr;               // shown only while the save runs
    QLabel* LblAviso = nullptr;
    QLabel* LblAviso2 = nullptr;
    QLabel* Lblfinanceiro = nullptr;           // where the receivables are made
    TBotaoPainel* Salvar = nullptr;
    TBotaoPainel* Sair = nullptr;
    TBotaoPainel* Mercadorias = nullptr;       // "        Produtos"
    TBotaoPainel* Parcelas = nullptr;          // "        Vencimentos"

    MemTable* ClientDataSetProdutos = nullptr; // in ITEM order
    MemTable* ClientDataSetParcelas = nullptr; // in NPARCELA order

    // "Inclu": a new sale; "Alter": a stored one.
    bool Inclusao() const;
    // The sale number shown (0 before the first save).
    int NumeroBoleto() const;

    virtual void FormShow() = 0;
    // The descriptions of the typed codes; false at one not found (told, focused).
    virtual bool Descricoesf2() = 0;
    virtual void AjudaF2() = 0;
    // The term `indice` (from 0) left: a changed term asks for the instalments again.
    virtual void Edt_PrazoExit(int indice) = 0;
    // Every instalment has an account and a payment means (told which is missing); an empty
    // table is false without a message.
    bool VerificaVencimentos();
    // " Desejar sair sem salvar ?": on Yes the list is open again and the window goes.
    void SairClick();

    // ------------------------------------------------------------ for the instalment windows
    MemTable& TabelaParcelas() override { return *ClientDataSetParcelas; }
    QDate DataDaVenda() const override;
    int NumeroDaVenda() const override { return NumeroBoleto(); }
    QString TotalDaNotaMostrado() const override;

protected:
    explicit TCabecalhoVenda(QWidget* parent);

    // A panel button of the bottom bar `barra`, 34 high at (x, 12).
    static TBotaoPainel* BotaoDaBarra(QWidget* barra, const char* nome, const QString& caption, int x, int largura);
    // Dtp_Venda in `pai` at (x, y), with its calendar.
    void CriaDataDaVenda(QWidget* pai, int x, int y);
    // Asked before the instalments are made again over a changed date, else changed terms
    // (`perguntaPrazos`), else changed values; true on Yes.
    static bool ConfirmaNovosVencimentos(bool dataMudou, bool prazosMudaram, const QString& perguntaPrazos);
    void MostraSalvar(bool mostra);
    // The representative's name, among the active ones for a new sale; a new sale also takes its
    // commission percentage. A code not found is told and focused.
    void DescreveRepresentante();

    // The list the header was opened from, open again for the leaving.
    virtual void ReabreListaFechada() = 0;
    // The fields whose F2 shows the help.
    virtual QList<QObject*> CamposComAjuda() const = 0;
    // A key a field of this header takes before Enter moves on; true when taken.
    virtual bool TeclaDoCampo(QObject* campo, const QKeyEvent* tecla)
    {
        (void)campo;
        (void)tecla;
        return false;
    }
    // The user's leaving a field other than a term (not a message box or a popup taking the
    // focus), run once.
    virtual void SaidaDoCampo(QObject* campo) = 0;
    // What closing closes besides undoing the uncommitted work.
    virtual void FechaTabelas() = 0;

    void PedeSaida() override { SairClick(); }
    void AoFechar() override { FormClose(); }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A field's exit running: the focus its messages move runs no other field's exit.
    bool avisando_ = false;
    // While a field's exit runs: the focus left it for a control the clerk clicked or a command chose
    // (not the next field by Enter or Tab), where it stays.
    bool saidaParaOutroCampo_ = false;

private:
    // Whatever the form left uncommitted is undone, once: closing writes nothing.
    void FormClose();
    bool mostrado_ = false;
    bool fechado_ = false;
};

// The user's focus colour on a field the focus enters, white again when it leaves; the sale
// windows run it from their event filters.
void CorDeEdicaoVenda(QObject* campo, const QEvent* event);
