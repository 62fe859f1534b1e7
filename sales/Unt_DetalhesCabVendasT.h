#pragma once
// The agency sale header ("Vendas de terceiros"): one sale made for a represented firm, created
// or changed. Opened modally by the agency sales list into its global instance, the mode in the
// caption's first five characters ("Inclu": a new sale, "Alter": a stored one). The items and
// the commission instalments wait in two in-memory tables, filled by the item and instalment
// windows through the global instance, until the save, which writes everything in one
// transaction (sales/LancamentoVendaAgencia.h). Closing writes nothing. The header is the editor's
// field table (core/EditorDocumento.h): the list hands it its row.
#include "core/EditorDocumento.h"
#include "sales/CabecalhoVenda.h"
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>


class MemTable;
class Query;
class QDateEdit;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TBotaoPainel;
class TCurencyEdit;
class TRadioGroup;
struct ParcelaVendaAgencia;

class TFrm_DetalhesCabVendasT : public TCabecalhoVenda, public EditorDocumento {
    Q_OBJECT
public:
    explicit TFrm_DetalhesCabVendasT(QWidget* parent = nullptr);
    ~TFrm_DetalhesCabVendasT() override;

    // ------------------------------------------------------------ the sale
    QLineEdit* Edt_Cliente1;           // "Cliente contas a receber"
    QPushButton* BitBtn3;
    QLabel* lblcliente1;
    QPushButton* BitBtn1;
    TCurencyEdit* Edt_Perc;            // "Comissão representante %"
    QLineEdit* Edt_CdFrn1;             // "Credor"
    QPushButton* BitBtn2;
    QLabel* LblCredor;
    QLineEdit* Edt_CdFrn2;             // hidden: the creditor stored with the sale
    QLabel* LblDescontoCliente;


    // ------------------------------------------------------------ the form's state
    bool ParcelaQuitada = false;
    int ContadorItens = 1;             // the number of the next new item
    bool DataMudou = false;
    bool PrazosMudaram = false;
    bool ValoresMudaram = false;
    bool ProdutosVistos = false;
    bool ParcelasConferem = false;
    bool GerarParcelas = false;
    QDate DataDasParcelas;
    QStringList PrazosAtuais;
    QStringList PrazosOriginais;
    double TotalProdutosAtual = 0;
    double TotalProdutosOriginal = 0;
    double DescontoOriginal = 0;
    double DescontoCliente = 0;

    // The windows the two panels open (the item and instalment lists unless replaced).
    std::function<void(TFrm_DetalhesCabVendasT&, const QString& caption)> ListaItens;
    std::function<void(TFrm_DetalhesCabVendasT&, const QString& caption)> ListaParcelas;

    // ------------------------------------------------------------ handlers and routines
    void FormShow() override;
    bool Descricoesf2() override;
    void Totaliza();
    void MercadoriasClick();
    void ParcelasClick();
    // The instalments of the terms appended to the table; false (told) when a term is no number.
    bool CarregaParcelas();
    // The commission the filled terms give the note total, as CarregaParcelas splits it.
    qint64 ComissaoDevida() const;
    // The shared check, the table left on its first instalment.
    bool VerificaVencimentos();
    void CarregaTemporarios();
    void SalvarClick();
    void Dtp_VendaExit();
    void Edt_PrazoExit(int indice) override;
    void Edt_PercDescontoExit();
    void Edt_DescontoExit();
    void MenuItem2Click();             // buying client
    void BitBtn3Click();               // receivable client
    // The client lookup into `edit`, its code then checked, the focus left on `foco`.
    void BuscaClienteVenda(QLineEdit* edit, QWidget* foco);
    void MenuItem3Click();             // representative
    void MenuItem4Click();             // represented firm
    void BitBtn2Click();               // creditor
    void AjudaF2() override;

    // ------------------------------------------------------------ for the instalment windows
    void ParcelasConferidas(bool conferem) override;

protected:
    void ReabreListaFechada() override;
    QList<QObject*> CamposComAjuda() const override;
    // Enter in the discount goes to the first term.
    bool TeclaDoCampo(QObject* campo, const QKeyEvent* tecla) override;
    void SaidaDoCampo(QObject* campo) override;
    void FechaTabelas() override;
    // The document's flow: the stored sale's number and state, the checks, the question with the
    // first term after it, the rule (the commission only for a sale with a settled instalment).
    void AoAbrir(const DataSet& linha) override;
    bool ConfereDocumento() override;
    bool ConfirmaGravacao() override;
    QVariant GravaDocumento(Transaction& transacao) override;
    QVariant ValorDaChave(const QString& coluna, const QVariant& documento) const override;
    void AposGravar(const QVariant& numero) override;
    void AoRecusar(const std::exception& erro) override;
    void FechaDocumento() override { Fecha(); }

private:
    // The represented firm's or the creditor's lookup, with its include button.
    void BuscaFornecedor(bool credores, QLineEdit* edit, QLabel* rotulo);
    void DeclaraCamposVendaT();
    QString Loja() const;
    // The save under way writes the commission only (a stored sale with a settled instalment).
    bool SoComissao() const { return !Inclusao() && ParcelaQuitada; }
};

extern TFrm_DetalhesCabVendasT* Frm_DetalhesCabVendasT;

// The fields and order of the two in-memory tables.
void DefineTabelaProdutosVendaT(MemTable& tabela);
void DefineTabelaParcelasVendaT(MemTable& tabela);
