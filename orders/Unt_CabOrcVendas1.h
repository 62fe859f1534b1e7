#pragma once
// The 40-column quote: a short quote for walk-in customers, of the store's generic client, with a
// representative, twelve terms and its lines kept in an in-memory table until the save, which
// writes header and lines in one commit (TOrcamentosVenda::Grava40Colunas). The mode comes from the
// caption the 40-column list sets ("Inclu..." / "Alter..."). An altered quote keeps its client
// (and everything this form does not show); the generic client is written on inclusion only.
#include "core/DialogoComSaida.h"
#include "core/RegistroLido.h"

#include <QList>
#include <QVariant>

class DataSetModel;
class MemTable;
class QDateEdit;
class QEvent;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class TFrameBotoesDeBaixo;
struct LinhaOrcamento;

class TFrm_CabOrcVendas1 : public TDialogoComSaida {
    Q_OBJECT
public:
    explicit TFrm_CabOrcVendas1(QWidget* parent = nullptr);
    ~TFrm_CabOrcVendas1() override;

    QLabel* LblOrcamento;             // empty until a new quote is saved
    QDateEdit* Dtp_Data;
    QLineEdit* Edt_CdCom;
    QToolButton* BtnComis;
    QLabel* LblComis;
    QList<QLineEdit*> Edt_prazo;      // Edt_prazo1 .. Edt_prazo12
    QLabel* LBlSub;
    QLabel* lbltotal;
    QTableView* Dbg_Grid;
    MemTable* ClientDataSet;          // ordered by SeqCadastro
    DataSetModel* Modelo;
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;
    QLineEdit* EdtFoco;               // hidden: takes the focus so that exit checks run first

    // The stored quote's client (the price rule of the items); null for a new quote.
    QVariant ClienteDoOrcamento;
    // The stored header as read when the quote was opened for an alteration.
    RegistroLido LidoOrcamento;
    // The stored lines as the form loaded them: the save refuses lines changed elsewhere since.
    LinhasLidasOrcamento LinhasLidas;

    bool Inclusao() const;
    QList<LinhaOrcamento> Linhas() const;
    bool TemProduto(const QString& produto) const;
    // A new line numbered after the highest, whatever the table's order.
    void AdicionaLinha(const LinhaOrcamento& linha);
    void AlteraLinhaAtual(const LinhaOrcamento& linha);

    // ------------------------------------------------------------ handlers
    void FormShow();
    // Appends the quote's stored lines to the table; returns them as read.
    QList<LinhaOrcamento> CarregaClientDataSet(int numero);
    void totaliza();
    bool Descricoesf2();
    void MenuItem1Click();
    void TFrameBotoesDeBaixo1Btn_IncluirClick();
    void TFrameBotoesDeBaixo1Btn_AlterarClick();
    void TFrameBotoesDeBaixo1Btn_ExcluirClick();
    void TFrameBotoesDeBaixo1Btn_SalvarClick();
    void TFrameBotoesDeBaixo1Btn_SairClick();
    void Dbg_GridTitleClick(int coluna);

protected:
    void PedeSaida() override { TFrameBotoesDeBaixo1Btn_SairClick(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void HabilitaSalvar();
    bool mostrado_ = false;
};

extern TFrm_CabOrcVendas1* Frm_CabOrcVendas1;

// The opening contract, as the 40-column list fills the header before showing it: `numero` 0 is a
// new quote of today with the first term "0"; otherwise the stored quote (number, date,
// representative, terms, client) with Salvar enabled.
void PreparaOrcamento40(TFrm_CabOrcVendas1& f, int numero, const QString& textoEmpresa);
