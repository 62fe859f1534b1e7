#pragma once
// The quote list: the quotes of the current store by situation and date on the shared quote
// query, the quote form for a new or the current quote, the deletion of a quote that no sales
// order uses, the result of a quote's follow-up (R in the grid), the items of the current quote,
// the quotes of one client, the quoted products, and the quote document as preview, PDF, e-mail
// and spreadsheet.
#include "core/ListaCadastro.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TRadioGroup;
struct OpcoesImpressaoOrcamento;
class TImpressaoOrcamento;

class TFrm_ConsOrcamentos : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsOrcamentos(QWidget* parent = nullptr);
    // The list of one client's quotes (TFrm_ConsOrcamentos2).
    TFrm_ConsOrcamentos(const QVariant& cliente, QWidget* parent);
    ~TFrm_ConsOrcamentos() override;

    QDateEdit* Dtp_Data;             // "Orçamentos a partir de"
    TRadioGroup* RgSituacao;         // "Pendentes", "Atendidos", "Cancelados", "Todos"
    QPushButton* BtnPdf;             // "PDF"
    QPushButton* BtnEmail;           // "Enviar por E-mail"
    QPushButton* BtnExcel;           // "Excel"
    QCheckBox* CbExtenso;            // "Valor Extenso"
    QCheckBox* CbFabricante;         // "Cód.Fabricante": hidden and on in the company list
    QPushButton* BtnExibirDetalhes;  // "Exibir Detalhes"
    QLineEdit* Edt_Cli;              // "Cód. Cliente :"
    QPushButton* BtnPesquisa;
    QPushButton* Button1;            // "Produtos"
    QLabel* lblitem;                 // the item count of the clicked quote
    QTableView* dbg_grid;            // the items of the current quote
    Query* qry_Mercad;
    report::Report* UltimoRelatorio() const;

    // ------------------------------------------------------------ handlers
    void Carrega();
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    void ImprimirClick();
    void BtnPdfClick();
    void BtnEmailClick();
    void TblistarClick();            // the spreadsheet
    void BtnExibirDetalhesClick();
    void BtnPesquisaClick();
    void Button1Click();
    // R: the result of the current quote, committed at once.
    void InformaResultado();
    // Black for "PENDENTE", blue for "ATENDIDO", red for "CANCELADO", any other word unchanged.
    QColor CorTextoLinha(int linha) const override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString CondicaoDaPesquisa() const override;
    QString CamposDaPesquisa() const override;
    void PreparaPesquisa(const QString& campo) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Closing also closes the staff and product lookups' queries the quote form used.
    void done(int resultado) override;

    // The client of the client's list; null in the company list.
    QVariant ClienteDaLista;

private:
    int NumeroAtual() const;
    OpcoesImpressaoOrcamento Opcoes() const;
    void EscondeItens();
    std::unique_ptr<TImpressaoOrcamento> impressao_;
    bool inicializada_ = false;
};

extern TFrm_ConsOrcamentos* Frm_ConsOrcamentos;

// The quotes of one client, from the client editor: the company list restricted to the client,
// its items always shown under the quotes, the maker's code an option, the document in the
// client's layout.
class TFrm_ConsOrcamentos2 : public TFrm_ConsOrcamentos {
    Q_OBJECT
public:
    explicit TFrm_ConsOrcamentos2(const QVariant& cliente, QWidget* parent = nullptr);
    ~TFrm_ConsOrcamentos2() override;
};

extern TFrm_ConsOrcamentos2* Frm_ConsOrcamentos2;

// The client editor's "Orçamentos": "Arquivo vazio." when the client has no quote in the store.
void AbreConsOrcamentos2(const QVariant& cliente, const QString& fantasia);

// The menu entry's opening: the caption with the store box, the bar's colour, the date 90 days back.
void AbreConsOrcamentos();
// The deletion of a quote from a quote list: refused while a sales order came from it ("Este
// orcamento está no pedido de venda N. Exclusão não permitida."), else asked, deleted with its
// lines and committed. True when deleted.
bool ExcluiOrcamentoDaLista(int numero);
// The quote form on a saved quote (the product search's double click).
void AbreOrcamentoGravado(int numero);
