#pragma once
// The sales list: the current store's sales from a date on (the menu opens it on the last 90
// days), newest first, with the current sale's items below and the sales marked for the
// collection sheet on a second tab. From it a sale is opened in the sale header for a new sale or
// a change, deleted with every reversal of its posting (the right, the supervisor and the guard
// first), printed (mirror, trade bill, collection sheet) and handed to the NF-e writers.
#include "core/ComandosChaveNfe.h"
#include "core/ListaCadastro.h"

class DataSetModel;
class MemTable;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TFrm_DetalhesCabVendas;
enum class ModeloNfeVenda;

// The select of the listed sales: every CABVENDAS column and the client's columns the printouts
// and the NF-e writers read (CLIENTES.TIPO as TIPO1).
extern const char kSelectCabVendas[];

class TFrm_ConsultaCabVendas : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsultaCabVendas(QWidget* parent = nullptr);
    ~TFrm_ConsultaCabVendas() override;

    QPushButton* tbduplicata;          // "          Duplicata"
    QWidget* DBNavigator1;
    QDateEdit* Dtp_Data;               // "Mostrar vendas a partir de"
    QLabel* LblStatus;
    QPushButton* BtnFichaCobranca;     // "&Ficha Cobrança"
    QPushButton* BitBtn1;              // the NF-e buttons
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* Button1;              // hidden
    QPushButton* Button3;              // hidden
    QPushButton* Imagem310;            // the picture of the hidden panel Panel1
    QLineEdit* edt_pedido;             // hidden: the current sale number
    QTabWidget* PageControl1;
    QWidget* TabProdutos;              // "Produtos"
    QWidget* TabFicha;                 // "Ficha Cobrança"
    QTableView* DBGrid1;               // the current sale's items
    DataSetModel* ModeloItens;
    Query* qry_Mercad;
    QTableView* DBGrid2;               // the marked sales
    DataSetModel* ModeloFicha;
    MemTable* CdsFicha;                // nBoleto, Nome, TotBoleto, DtVnd
    MemTable* CDSProd;                 // the NF-e writers' working table
    Query* QryEmpresa;                 // the current store with its district and city
    QPushButton* BtnFichaMarca;        // "&Marca"
    QPushButton* BtnFichaDesmarca;     // "&Desmarca"
    QPushButton* BtnFichaLimpa;        // "&Limpa"
    QPushButton* BtnFichaImp;          // "&Imprime"

    // ------------------------------------------------------------ handlers
    void edt_pedidoChange();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;   // the mirror
    void tbduplicataClick();                     // the trade bill
    void BtnFichaCobrancaClick();
    void BtnFichaMarcaClick();
    void BtnFichaDesmarcaClick();
    void BtnFichaLimpaClick();
    void BtnFichaImpClick();
    void GeraNfe(ModeloNfeVenda modelo);
    // The guard of change and deletion on the current sale (told when it refuses).
    bool VerSeTemParcelaQuitada();

    // "Chave NF-e" and "XML autorizados": the key of the sale's authorised note.
    ComandosChaveNfe ComandosChave;

    // The sale number on the current row (0 on an empty list).
    int VendaAtual() const;
    QString LojaAtual() const;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Opens QryEmpresa on the current store and the sale's items and instalments for a printout.
    bool PreparaImpressao();
    // Shows the sale header modally, then frees it.
    void MostraCabecalho(TFrm_DetalhesCabVendas* cabecalho);
    bool iniciada_ = false;
};

extern TFrm_ConsultaCabVendas* Frm_ConsultaCabVendas;

// The print of one sale of the current store for the consultations of other subsystems: the
// sales list, made without showing it, previews the sale that `condicao` names (on CABVENDAS)
// with its items and instalments, or tells "Arquivo vazio.".
void ImprimeVendaDaConsulta(const QString& condicao, const QVariantMap& parametros, QWidget* parent);

// The menu entry "&Espelho venda", and the print of one sale for the other subsystems.
void RegistraConsultaVendas();
