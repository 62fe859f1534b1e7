#pragma once
// The quote form: a header of client, representative, dates and commercial terms, the grid of the
// offered products kept in an in-memory line table until the save, the total, and the line bar
// (include, alter and remove lines, save, leave). The item dialog writes the table's rows through
// the global instance Frm_CabOrcVendas. The save is TOrcamentosVenda's one step, committed once.
//
// The form tells include from alter by its caption ("Inclu..." / "Alter..."), which the opener
// sets; PreparaNovoOrcamento and PreparaOrcamentoGravado fill it as the quote lists and the
// product search do before showing it.
#include "core/DialogoComSaida.h"
#include "orders/RegrasOrcamentos.h"

class MemTable;
class DataSetModel;
class QComboBox;
class QDateEdit;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TFrameBotoesDeBaixo;
class TRadioGroup;

class TFrm_CabOrcVendas : public TDialogoComSaida {
    Q_OBJECT
public:
    // The stored header as read when the form was prepared for an alteration.
    RegistroLido LidoOrcamento;
    // The stored lines as the form loaded them: the save refuses lines changed elsewhere since.
    LinhasLidasOrcamento LinhasLidas;
    explicit TFrm_CabOrcVendas(QWidget* parent = nullptr);
    ~TFrm_CabOrcVendas() override;

    QLabel* LblOrcamento;             // the quote number; empty while a new quote is not saved
    QDateEdit* Dtp_Data;
    QLineEdit* Dtp_Acompanhamento;    // mask 99/99/9999
    QLineEdit* Edt_CdCom;
    QLabel* LblComis;
    QToolButton* BtnComis;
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
    QList<QLineEdit*> Edt_prazo;      // Edt_prazo1 .. Edt_prazo12
    QLineEdit* edt_fp;
    QLabel* lblFp;
    QLabel* LBlSub;
    QLabel* lblfrete;
    QLabel* LblDescontos;
    QLabel* lbltotal;
    QPushButton* BtnFicha;            // "Ficha"
    QPushButton* Button1;             // "Acompanhamento"
    QTableView* Dbg_Grid;
    MemTable* ClientDataSet;          // the line table, ordered by SeqCadastro
    DataSetModel* Modelo;
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;
    QLineEdit* EdtFoco;               // hidden: takes the focus so that exit checks run first

    QString CodigoCliente;            // CDCLIE of the chosen client
    QString PrazoEntregaPadrao;       // the store's PARAMETROS.PRAZOENTREGA

    bool Inclusao() const;
    // The table's rows in its order.
    QList<LinhaOrcamento> Linhas() const;
    // The item number proposed when no line has it yet, else the next after the highest: the item
    // number is part of a stored line's key.
    int ItemLivre(int proposto) const;
    // Appends a row (the item dialog and the loading).
    void AdicionaLinha(const LinhaOrcamento& linha);
    // RGCIFFOB from a stored CIFFOB: "C" CIF, "F" FOB, anything else "Nenhum".
    void DefineFrete(const QString& ciffob);
    // Writes the current row.
    void AlteraLinhaAtual(const LinhaOrcamento& linha);

    // ------------------------------------------------------------ handlers
    void FormShow();
    void BtnClienteClick();
    void MenuItem1Click();
    void BtnCondPagClick();
    bool Descricoesf2();
    void Dtp_DataExit();
    void Dtp_AcompanhamentoExit();
    void ValorExit(QLineEdit* edit);
    void Edt_CopiaExit();
    void RgRepClieClick();
    void TFrameBotoesDeBaixo1Btn_IncluirClick();
    void TFrameBotoesDeBaixo1Btn_AlterarClick();
    void TFrameBotoesDeBaixo1Btn_ExcluirClick();
    void TFrameBotoesDeBaixo1Btn_SalvarClick();
    void TFrameBotoesDeBaixo1Btn_SairClick();
    void totaliza();
    void BtnEnviarClick();
    void BtnFichaClick();
    void Button1Click();
    // Appends the quote's stored lines to the table; returns them as read.
    QList<LinhaOrcamento> CarregaClientDataSet(int numero, bool comDesconto = true);

protected:
    void PedeSaida() override { TFrameBotoesDeBaixo1Btn_SairClick(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CabecalhoOrcamento Cabecalho() const;
    void HabilitaSalvar();
    bool mostrado_ = false;
};

extern TFrm_CabOrcVendas* Frm_CabOrcVendas;

// Leaving a quote header (both quote forms): a stored quote (`gravado`, its number; 0: never
// saved) left without lines is deleted with them once the clerk confirms; any other quote with
// changes not saved asks "Deseja sair sem gravar ?". True when the header may close.
bool PodeSairDoOrcamento(int gravado, bool semLinhas, bool alterado);

// The representative typed in a quote header (both quote forms): its name into `nome`; a code not
// registered (or, with `soAtivos`, not active) is told, focused and refused. An empty code passes.
bool ConfereRepresentanteOrcamento(QLineEdit* codigo, QLabel* nome, bool soAtivos);

// The edit colour of a field of a quote window entered or left.
void CorDeEdicaoOrcamento(QObject* campo, const QEvent* event);

// The opening contract of the quote form, as the quote lists and the product search fill it.
// A new quote of the current store: today, the store's parameters, "PENDENTE".
void PreparaNovoOrcamento(TFrm_CabOrcVendas& f, const QString& textoEmpresa);
// A saved quote (the current row of DmQuiroval->Qr_CabOrcVendas or the number given).
void PreparaOrcamentoGravado(TFrm_CabOrcVendas& f, int numero, const QString& textoEmpresa);
