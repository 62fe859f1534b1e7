#pragma once
// The purchase list: the stored purchases with the items of the current one, the include of a new
// purchase, its print ("Compra de Fornecedor") and its delete with the reversal of everything its
// posting wrote. Opened from the main menu for the current store, or from the supplier form for one
// supplier as a consultation only (no include, delete or print, by button or key).
#include "core/ComandosChaveNfe.h"
#include "core/ListaDaLoja.h"
#include "db/Decimal.h"

class Query;
class QTableView;

class TFrm_ConsultaCabCompras : public TListaDaLoja {
    Q_OBJECT
public:
    explicit TFrm_ConsultaCabCompras(QWidget* parent = nullptr);
    ~TFrm_ConsultaCabCompras() override;

    QTableView* DBGrid1;               // the current purchase's items
    DataSetModel* ModeloItens;
    Query* qry_Mercad;
    QLabel* LblStatus;
    // "Chave NF-e": the key of a purchase stored without it, checked against its header.
    ComandosChaveNfe ComandosChave;
    // The supplier mode: only consultation.
    bool Consulta = false;

    // Loads the list with one supplier's purchases of every store; false when there are none.
    bool CarregaDoFornecedor(int fornecedor);
    // The supplier mode's look: the caption, the hidden buttons, the exit at left 800.
    void ModoConsulta(const QString& fantasia);
    void CarregaItens();

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;

    // The print's queries are opened on the current purchase; false (told) when one cannot be.
    bool PreparaImpressao() override;

    // The print's labels, filled from the current purchase.
    report::Label* LblNota = nullptr;
    report::Label* LblCentro = nullptr;
    report::Label* LblPedido = nullptr;
    report::Label* LblEmissao = nullptr;
    report::Label* LblPagar = nullptr;
    report::Label* LblFornecedor = nullptr;
    report::Label* LblCnpj = nullptr;
    report::Label* LblInscricao = nullptr;
    report::Label* LblIcms = nullptr;
    report::Label* LblEndereco = nullptr;
    report::Label* LblBairro = nullptr;
    report::Label* LblTelefone = nullptr;
    report::Label* LblPrazos = nullptr;
    report::Label* LblTotalLinha = nullptr;
    report::Label* LblTotalProdutos = nullptr;
    report::Label* LblTotalIpi = nullptr;
    report::Label* LblTotalVencimentos = nullptr;
    QList<report::Label*> LblValoresNota;

protected:
    void MontaRelatorio() override;
    QString CondicaoDaPesquisa() const override;
    QString CamposDaPesquisa() const override;
    void showEvent(QShowEvent* event) override;

private:
    // The lines as printed.
    Decimal totalProdutos_ = Decimal(0, 2), totalIpi_ = Decimal(0, 2), totalVencimentos_ = Decimal(0, 2);
};

extern TFrm_ConsultaCabCompras* Frm_ConsultaCabCompras;

// Opens a new purchase as the list's Incluir does (the entry reopens the list query on its save).
void IncluiCompra();
// The menu entry "Recebimento de notas fiscais" and the supplier form's "Compras".
void RegistraJanelasCompras();
