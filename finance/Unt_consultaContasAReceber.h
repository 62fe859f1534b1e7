#pragma once
// The receivables list of the current store: open or received titles, searched by amount, due
// dates and payment means; the entry form of one title, the multiple settlement and reversal of
// several marked ones, the deletion of open titles and the bank collection form of the current
// title.
#include "finance/ListaTitulos.h"
#include "finance/RegrasFinanceiras.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

// The texts of the bank collection form of one title.
struct BoletoBancario {
    bool existe = false;
    QString vencimento;         // dd/MM/yyyy
    QString dataTitulo;
    QString nfse;               // DUPLICATA
    QString nfe;                // "NF-e : " + NTITULO
    QString valor;              // the amount due: the fees added, or deducted by a "D" means
    QString multa;              // "Apos o vencimento cobrar Multa de R$ 6.90"
    QString jurosDia;           // "e juros de R$ ... ao dia": 12 % a month over 30 days
    QString linha3;             // CONFIG.CORPO3
    QString linha4;             // CONFIG.CORPO4
    QString cliente;            // name and tax number
    QString endereco;
};
// Reads the title, its client with district and city, and the configuration row.
BoletoBancario LeBoletoBancario(Transaction& transacao, qint64 sequencia);

// The select of the list: the titles of a store in one situation with their client (whom the user
// may see) and the names of their chart account, means and account; `condicao` adds to the where.
QString SqlContasAReceber(const QString& restricaoClientes, const QString& condicao = QString());

class TFrm_ConsultaContasAReceber : public TListaTitulos {
    Q_OBJECT
public:
    explicit TFrm_ConsultaContasAReceber(QWidget* parent = nullptr);
    ~TFrm_ConsultaContasAReceber() override;

    // Edt_inicial, Edt_final, BtnPesquisa, Data1, Data2, BtnPesquisa2 and RgSituacao ("A receber",
    // "Quitados") come from TListaTitulos.
    QLineEdit* Edt_MeioPgto;
    QPushButton* btnBtnMeio;
    QLabel* LblMpg;
    QWidget* DBNavigator1;
    QPushButton* BtnEspelho;        // "Espelho de venda"
    QPushButton* BtnImprimir;       // "Imprimir"

    // ------------------------------------------------------------ handlers
    void BaseQuery() override;
    void BtnPesquisaClick() override;
    void BtnPesquisa2Click() override;
    void BtnImprimirClick();
    void BtnEspelhoClick();
    bool Edt_MeioPgtoExit();
    void btnBtnMeioClick();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;

    bool Quitados() const;
    // The multiple settlement and reversal of the marked titles, each in one transaction.
    void LiquidaContasAreceber(const QDate& data, const QString& meio, const QString& documento, int conta);
    void VoltaContasaReceber();

protected:
    TDetalheCadastro* CriaDetalhe() override;
    QString CondicaoDaPesquisa() const override;
    QString CamposDaPesquisa() const override;
    QString ColunaPesquisa(int coluna) const override;
    void MontaRelatorio() override;
    void PrimeiraExibicao() override;

private:
    // Reopens the list over a select of SqlContasAReceber with these conditions and parameters.
    void AbreConsulta(const QString& condicao, const QVariantMap& parametros, const QString& ordem);
    bool VerificaData();
    BoletoBancario boleto_;
    bool boletoMontado_ = false;
};

extern TFrm_ConsultaContasAReceber* Frm_ConsultaContasAReceber;
