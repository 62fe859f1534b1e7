#pragma once
// The quote form: a header of client, representative, dates and commercial terms, the grid of the
// offered products kept in an in-memory line table until the save, the total, and the line bar
// (include, alter and remove lines, save, leave). The item dialog writes the table's rows through
// the global instance Frm_CabOrcVendas. The save is TOrcamentosVenda's one step, committed once.
//
// The form tells include from alter by its caption ("Inclu..." / "Alter..."), which the opener
// sets; PreparaNovoOrcamento and PreparaOrcamentoGravado fill it as the quote lists and the
// product search do before showing it.
#include "orders/CabOrcamento.h"

class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

class TFrm_CabOrcVendas : public TCabOrcamento {
    Q_OBJECT
public:
    explicit TFrm_CabOrcVendas(QWidget* parent = nullptr);
    ~TFrm_CabOrcVendas() override;

    QLineEdit* Dtp_Acompanhamento;    // mask 99/99/9999
    QLineEdit* Edt_Cliente;
    QToolButton* BtnCliente;
    QLineEdit* Edt_Email;
    QToolButton* BtnEnviar;
    QLineEdit* Edt_Telefone;
    QComboBox* edt_Status;
    QLineEdit* edt_DescontoCliente;
    QLineEdit* Edt_Copia;
    QLineEdit* Edt_resultado;
    QLineEdit* edt_AosCuidados;
    QLineEdit* Edt_Obs;
    QLineEdit* edt_Condicao;
    QToolButton* BtnCondPag;
    QLineEdit* Edt_Validade;
    QLineEdit* edt_FatMinimo;
    TRadioGroup* RGCIFFOB;            // "CIF", "FOB", "Nenhum"
    TRadioGroup* RgRepClie;           // the client's representatives, when there are several
    // Kept hidden; loaded, copied and saved.
    QLineEdit* Edt_FRETE;
    QLineEdit* EDT_DESCONTO;
    QLineEdit* edt_fp;
    QLabel* lblFp;
    QLabel* lblfrete;
    QLabel* LblDescontos;
    QPushButton* BtnFicha;            // "Ficha"
    QPushButton* Button1;             // "Acompanhamento"

    QString CodigoCliente;            // CDCLIE of the chosen client
    QString PrazoEntregaPadrao;       // the store's PARAMETROS.PRAZOENTREGA

    void AdicionaLinha(const LinhaOrcamento& linha) override;
    // RGCIFFOB from a stored CIFFOB: "C" CIF, "F" FOB, anything else "Nenhum".
    void DefineFrete(const QString& ciffob);
    void AlteraLinhaAtual(const LinhaOrcamento& linha) override;
    // The header of a stored quote, read to be altered or copied, into every field but the number
    // and the date.
    void MostraCabecalho(const OrcamentoLido& orcamento);

    // ------------------------------------------------------------ handlers
    void BtnClienteClick();
    void MenuItem1Click();
    void BtnCondPagClick();
    void Dtp_DataExit();
    void Dtp_AcompanhamentoExit();
    void ValorExit(QLineEdit* edit);
    void Edt_CopiaExit();
    void RgRepClieClick();
    void TFrameBotoesDeBaixo1Btn_IncluirClick() override;
    void TFrameBotoesDeBaixo1Btn_AlterarClick() override;
    void TFrameBotoesDeBaixo1Btn_SalvarClick() override;
    void totaliza() override;
    void BtnEnviarClick();
    void BtnFichaClick();
    void Button1Click();

protected:
    // The position numbers stay 1, 2, 3 ... in the grid's order; the item numbers keep their value.
    void RemoveLinhaAtual() override;
    // The note windows: empty for a new quote.
    void AoMostrar() override;
    QWidget* CampoInicial() const override;
    void SaidaDoCampo(QObject* campo) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CabecalhoOrcamento Cabecalho() const;
    // The payment form's condition and terms into the header; false when it is not registered.
    bool MostraFormaPagamento(const QString& fp);
    // Every column of the line, its item and position numbers and its difference too.
    void EscreveLinhaCompleta(const LinhaOrcamento& linha);
};

extern TFrm_CabOrcVendas* Frm_CabOrcVendas;

// The opening contract of the quote form, as the quote lists and the product search fill it.
// A new quote of the current store: today, the store's parameters, "PENDENTE".
void PreparaNovoOrcamento(TFrm_CabOrcVendas& f, const QString& textoEmpresa);
// A saved quote (the current row of DmQuiroval->Qr_CabOrcVendas or the number given).
void PreparaOrcamentoGravado(TFrm_CabOrcVendas& f, int numero, const QString& textoEmpresa);
