#pragma once
// The header of one other movement ("Outras movimentações"): created by the other-movement list
// into its global instance and shown modally, the mode in the caption's first five characters
// ("Inclu": "Inclusão de outras saídas da empresa: ...", "Alter": "Alteração de outras saídas ").
// The items wait in an in-memory table until the save, which writes the header, undoes a stored
// movement, writes the items and posts the stock in one transaction (sales/OutrasMovimentacoes.h).
// The only change before a save is the deletion of a stored item, committed at once. The header
// is the editor's field table (core/EditorDocumento.h): the list hands it its row.
#include "core/DialogoComSaida.h"
#include "core/EditorDocumento.h"

#include <QString>

class DataSetModel;
class MemTable;
class Query;
class QComboBox;
class QDateEdit;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCurencyEdit;
class TFrameBotoesDeBaixo;
class TImagem;
class TRadioGroup;
struct ItemOutraMovimentacao;

class TFrm_CabCortesia : public TDialogoComSaida, public EditorDocumento {
    Q_OBJECT
public:
    explicit TFrm_CabCortesia(QWidget* parent = nullptr);
    ~TFrm_CabCortesia() override;

    // ------------------------------------------------------------ the header
    QLabel* LblBoleto;                 // "Boleto nº": "0" until the first save
    QDateEdit* Dtp_Venda;              // "Data"
    QLineEdit* Edt_cliente;            // "Cliente"
    QPushButton* BtnCliente;
    QLabel* LblCliente;
    QLineEdit* LblNotaFiscal;          // "Nota fiscal"
    TRadioGroup* rg1;                  // "Movimentar produtos ?": "Sim", "Não"
    TRadioGroup* RgTipoNfe;            // "Tipo de NF-e": "Entrada", "Saída"
    TRadioGroup* RgCliFor;             // "Nf-e para": "Cliente", "Fornecedor"
    QLabel* LblTotal;                  // "Total dos produtos R$"
    QLineEdit* Edt_CfOp;               // "C.F.O.P"
    QPushButton* BtnCfop;
    QLabel* LblOperacao;
    QLineEdit* Edt_Icms;               // "ICMS %"
    QLineEdit* edt_cdloja3;            // "Gerar NF-e em"
    QPushButton* btnBtnLocal1;
    QLabel* lbllocal;
    QComboBox* Cbx_Finalidade;         // "Finalidade da emissão da NF-e"
    QLineEdit* Edt_Motivo;             // "Tipo de movimentação"
    QPushButton* BtnMovim;
    QLabel* LblDsMotivo;
    QLineEdit* Edt_Transportador;      // "Transportador"
    QPushButton* BtnTransp;
    QLabel* LblNome;                   // "Nome / Razão Social"
    TRadioGroup* RgCusto;              // "Preço dos produtos ?": "Custo", "Venda"
    QLineEdit* Edt_CdFrn;              // "Fornecedor"
    QPushButton* BitBtn1;
    QLabel* LblFornecedor;
    QLineEdit* Edt_CdCom;              // "Representante"
    QPushButton* BtnComis;
    QLabel* LblComis;
    TRadioGroup* RgFretePorConta;      // "Frete por Conta": "Emitente", "Destinatário"
    QLineEdit* edt_QtdeVolume;         // "Qtde Volumes"
    QLineEdit* edt_EspecieVolume;      // "Espécie"
    QLineEdit* edt_MarcaVolume;        // "Marca"
    QLineEdit* edt_NumeroVolume;       // "Numeração"
    TCurencyEdit* Edt_Pbruto;          // "Peso Bruto"
    TCurencyEdit* Edt_Pliquido;        // "Peso Líquido"
    QLineEdit* edt_NfeRef[4];          // "Chaves das Notas Fiscais Referenciadas"
    QLineEdit* Dt_Saida;               // "Data da saída", 99/99/9999
    QLineEdit* Edt_Horasaida;          // "Hora da saída", 90:00
    TCurencyEdit* Edt_Frete;           // "Frete"
    TCurencyEdit* Edt_Ipi;             // "IPI devolvido"

    // ------------------------------------------------------------ items and bar
    MemTable* ClientDataSet;           // indexed on cdmrc
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;
    TFrameBotoesDeBaixo* TFrameBotoesDeBaixo1;
    TImagem* ImgObs;                   // the notes window

    Query* Qr_MercCortesia = nullptr;  // the stored items of the movement opened (a change)

    int ProximoItem = 1;

    bool Inclusao() const;
    int NumeroBoleto() const;
    QString Loja() const;
    // The item table as the save reads it.
    QList<ItemOutraMovimentacao> Itens() const;

    // ------------------------------------------------------------ handlers
    void FormShow();
    void CarregaClientDataSet();
    void Totaliza();
    // The codes in their order; false at the first not found (told, the focus on it).
    bool DescricoesF2();
    void Edt_CfOpExit();
    void Dtp_VendaExit();
    void Edt_IcmsExit();
    void BtnClienteClick();
    void BtnComisClick();
    void BtnCfopClick();
    void BtnMovimClick();
    void BitBtn1Click();
    void BtnTranspClick();
    void btnBtnLocal1Click();
    void IncluirClick();
    void AlterarClick();
    void ExcluirClick();
    void TFrameBotoesDeBaixo1Btn_SalvarClick();
    void SairClick();
    void ImgObsClick();

signals:
    // "Deseja imprimir agora ?" answered yes: the mirror of the saved movement (the list prints it).
    void ImprimeEspelho(int numero);

protected:
    void PedeSaida() override { SairClick(); }
    void AoFechar() override { deleteLater(); }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The document's flow: the stored movement's number and items, the checks, no question, the
    // rule, the mirror after the commit.
    void AoAbrir(const DataSet& linha) override;
    bool ConfereDocumento() override;
    bool ConfirmaGravacao() override { return true; }
    QVariant GravaDocumento(Transaction& transacao) override;
    QVariant ValorDaChave(const QString& coluna, const QVariant& documento) const override;
    void AposGravar(const QVariant& numero) override;
    void FechaDocumento() override { Fecha(); }

private:
    // The item form on a fresh or the current row.
    void AbreItem(bool inclusao);
    void DeclaraCamposCortesia();
    bool mostrado_ = false;
    bool avisando_ = false;
};

extern TFrm_CabCortesia* Frm_CabCortesia;

// The fields and index of the item table.
void DefineTabelaCortesia(MemTable& tabela);
