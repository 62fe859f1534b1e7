#pragma once
// The item list: one window for the five kinds of item of MERCAD (products for sale, raw material,
// consumption material, services, fixed assets), the kind taken from the main window's TipoProduto
// when the window is created. Active / inactive / all filter, the two quick filters by code and by
// maker's code, the item's store rows in the lower grid, the deletion with its checks and audit
// row, the printed list (Shift in the grid), the technical sheet and the export marks. Include and
// alter go to the product editor through EditorDeProduto(); without an editor they stay disabled.
#include "core/ListaCadastro.h"

#include <QColor>

class DataSetModel;
class Query;
class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrm_fichaMrc;
class TRadioGroup;
class Transaction;
struct VerificacaoUso;
namespace report {
class Report;
} // namespace report

// What the kind of item decides: MERCAD.TIPOPRODUTO, the texts of the window and its help.
struct ModoListaProdutos {
    QString tipoProduto;       // the main window's TipoProduto ("Produto", "Materia Prima", ...)
    QString letra;             // MERCAD.TIPOPRODUTO
    QString caption;
    QString rotulo;            // the bar's Label1
    QString tituloRelatorio;
    QString ajuda;             // F2 help; empty: none
};
// The mode of a TipoProduto; an unknown one is the product mode.
const ModoListaProdutos& ModoDoTipoProduto(const QString& tipoProduto);

struct ItemBalanca;
// The product list's scale items: the active products of the groups marked for the scale whose
// unit (or, when theirs is not "KG", their parent's) is "KG", in the order of their codes, with
// the first sale price. `selecionados` gets the number of active products of the marked groups.
QList<ItemBalanca> ItensBalancaProdutos(Database& db, int* selecionados = nullptr);

// The two lines of the grid query after the joins: the kind (the parameter :TIPOPRODUTO) and, for
// "Ativos" (0) and "Inativos" (1), the status ("Todos" is 2).
QString CondicaoListaProdutos(int situacao);
// The grid query of the product lists for the status filter, in the order of the codes.
QString SqlListaProdutos(int situacao);
// The column search of the product lists: the main window's search strings (the kind, the status
// of the filter) and the list's text rebuilt on the same joins and filter, ordered by `campo`; the
// caller binds the list's parameters and opens it.
void PesquisaListaProdutos(Query& lista, int situacao, const QString& campo);
// The column a title click orders by: the item's group and status named with their table.
QString ColunaPesquisaProdutos(const QString& campo);
// The text colour of a product row by its STATUS: red inactive, navy active, else the grid's own.
QColor CorTextoProduto(const QString& status);

// ------------------------------------------------------------------ what the product lists share

// The deletion of a product: what keeps it (a row in any store, order items; their messages, read
// again at the deletion), the refusal of a product with a row in any store told before the question
// (a beep and the message; false), and the statements that take it
// out of MERCAD, of every composition (as composed product and as component) and of FOTOSPRODUTOS.
// Its IMPOSTOMERC row stays.
QList<VerificacaoUso> VerificacoesUsoProduto();
bool ProdutoSemEmpresas(const QVariant& cdmrc);
void ExcluiProduto(Transaction& transacao, const QVariant& cdmrc);

// The printed list's columns after the code, description and unit: cost, price, "Margem" (cost
// over price, as a percentage) and the NCM, PIS and COFINS codes of IMPOSTOMERC read for each row.
struct ImpostosLinhaProduto {
    QString ncm, pis, cofins;
};
void ColunasRelatorioProdutos(report::Report& relatorio, Query& lista, ImpostosLinhaProduto& linha);

// "Exporta para Balança": the question with its six lines (No by default), the three files of the
// shop scale into "c:\filizola\tsc\" and the closing message. `lista` is counted for the question.
void ExportaBalancaProdutos(Query& lista);

class TFrm_Produtos : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_Produtos(QWidget* parent = nullptr);
    ~TFrm_Produtos() override;

    const ModoListaProdutos& Modo;

    QTableView* DBGridEmbalagem;
    DataSetModel* ModeloEmbalagem;
    TRadioGroup* RgSituacao;           // "Ativos", "Inativos", "Todos"
    QLineEdit* Edt_codigo;              // "Ref."
    QLineEdit* Edt_Ref;                 // "Cód.fabricante"
    QLineEdit* DBEdit1;                 // hidden; follows the current row's CDMRC
    QPushButton* BitBtn1;               // "&Ficha"
    QPushButton* BitBtn2;               // "Embalagem"
    QPushButton* BitBtn3;               // "Movimento"
    QPushButton* BitBtn4;               // "Cotação" (hidden)
    QPushButton* BitBtn5;               // "&Desmarcar"
    QPushButton* BitBtn6;               // "&Exportar"
    QPushButton* BitBtn7;               // "Enviar Prod."
    QPushButton* BitBtn8;               // "Importar Prod."
    // "Balança": the shop scale's files (a button of its own, beside the exchange file's).
    QPushButton* btnExportar;
    QPushButton* BtnPrimeiro;           // the navigator: first, prior, next, last
    QPushButton* BtnAnterior;
    QPushButton* BtnProximo;
    QPushButton* BtnUltimo;
    TFrm_fichaMrc* Frm_ficha = nullptr; // the technical sheet, created at the first show

    // ------------------------------------------------------------ handlers
    void RgSituacaoClick();
    void Edt_codigoChange();
    void Edt_RefChange();
    void DBEdit1Change();
    // "Embalagem" ("Empresas") and "Movimento" ("Movim"): the current product's rows per store.
    void AbreEmpresasProdutos(const QString& contexto);
    void BitBtn1Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    // Writes the shop scale's three files into the folder "c:\filizola\tsc\" after the question.
    void btnExportarClick();
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;

    QColor CorTextoLinha(int linha) const override;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;
    bool PodeExcluir() override;
    RegistroAuditoria AuditoriaExclusao() override;
    void ExcluiRegistro(Transaction& transacao) override;
    void MontaRelatorio() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The quick filter on one column, a named parameter with the edit's text.
    void FiltroRapido(const QString& coluna, const QString& texto);
    // The current row's CDMRC into DBEdit1 (whose change reopens the lower grid).
    void SeguiLinhaAtual();
    // Runs the export mark's update (the code, when valid, as :cdmrc), commits and reopens.
    void GravaMarcaExportacao(const QString& sql, const QVariant& codigo);
    // Opens the product editor in the mode given; false when it saved nothing.
    bool AbreEditor(const QString& modo, const QString& codigo);
    // The tax codes the printed line shows, read for its row.
    ImpostosLinhaProduto impostosLinha_;
    bool iniciada_ = false;
};

extern TFrm_Produtos* Frm_Produtos;
