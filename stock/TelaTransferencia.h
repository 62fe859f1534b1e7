#pragma once
// The transfers between the stores of the group: the list of the current store's transfers
// (TFrm_ConsultaTransferencias: include, alter, delete with the reversal, print), the document
// form (TFrm_CabTransferencia) with its item dialog (TFrm_DetalhesMercTransf). The document form's
// frame (date, representative, item grid, observations, bottom bar and keys) is shared with the
// transfer between packagings (TDocumentoTransferencia).
#include "core/ListaCadastro.h"
#include "db/Field.h"

#include <QDialog>

#include <functional>
#include <initializer_list>
#include <utility>

class DataSetModel;
class MemTable;
class Query;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class TFrameBotoesDeBaixo;
class TListaTransferencia;
struct BuscaTelaCampo;

// What both transfer documents use: the store box's text and code, a plain information box, a
// step run once the focus has left a field, and a number field read (every "." removed, then the
// decimal comma; a text that does not read goes to the error handler).
QString TextoLojaTransferencia();
QString LojaDaTransferencia();
void AvisoSimplesTransferencia(const QString& texto);
void DepoisDeSairTransferencia(QWidget* form, std::function<void()> acao);
bool LeNumeroTransferencia(const QLineEdit* edit, double* valor);
// The first column of the first row `sql` gives with `parametros` bound, into `valor`; false when
// there is no row (a failure is shown and reads as none).
bool LeCodigoTransferencia(const QString& sql, const QVariantMap& parametros, QString* valor);

// The frame of both transfer documents.
class TDocumentoTransferencia : public QDialog {
    Q_OBJECT
public:
    explicit TDocumentoTransferencia(QWidget* parent = nullptr);
    ~TDocumentoTransferencia() override;

    QLabel* LblTitulo;
    QLabel* LblInstrucao;
    QTabWidget* PageControl1;
    QLabel* LblDocumento;             // the altered document's number; empty while new
    QDateEdit* Edt_Data;
    QLineEdit* Edt_CdCom;
    QToolButton* BtnComis;
    QLabel* LblComis;
    QLineEdit* Edt_Nf;                // hidden
    QTableView* Dbg_Grid;
    QPlainTextEdit* MemoObs;
    TFrameBotoesDeBaixo* FrameBotoes;
    MemTable* Itens;                  // the in-memory items until the save
    DataSetModel* ModeloItens;

    // The mode, from the first five letters of the caption.
    bool Inclusao() const;
    bool Alteracao() const;
    // The number of the document shown (0 while new), and of the one saved.
    int Numero = 0;
    int NumeroGravado = 0;

    // ------------------------------------------------------------ handlers
    virtual void Btn_SalvarClick() = 0;
    virtual void Btn_IncluirClick() = 0;
    virtual void Btn_ExcluirClick() = 0;
    virtual void Btn_SairClick() = 0;
    void BtnComisClick();
    void Edt_CdComExit();

    // Places the grid on the item of that product, when it is in the list.
    void PosicionaItem(const QString& produto);
    // The product is a stored item of the altered document.
    bool ItemGravado(const QString& produto) const { return Gravados.contains(produto); }
    // The products stored under the altered document, as it was opened.
    QStringList Gravados;

protected:
    // The in-memory items' fields, created empty, the money ones (`valores`) shown with two
    // decimals; then the grid's columns (field, title) bound, with the widths (column, width).
    struct CampoItemTransferencia {
        const char* nome;
        FieldType tipo;
        int tamanho = 0;
    };
    void CriaItens(std::initializer_list<CampoItemTransferencia> campos, std::initializer_list<const char*> valores);
    void MostraItens(std::initializer_list<std::pair<const char*, const char*>> colunas,
                     std::initializer_list<std::pair<int, int>> larguras);
    // The fields in the order Enter walks them (the header's, then the grid).
    QList<QWidget*> CamposCabecalho;
    // Asks "Deseja sair ?" and, with no items, the emptied-document question; true when the form
    // is to close; `vazioConfirmado` tells the answer to the second question.
    bool ConfirmaSaida(bool* vazioConfirmado);
    // The question of the item removal, and the in-memory item dropped on Yes.
    bool PerguntaExclusaoItem(QString* produto);
    // The removal of the grid's item after its question: a stored one is taken back through
    // `estorna` and committed at once (a failure is undone and shown, and the item stays); then
    // the item leaves the in-memory list. False when nothing changed.
    bool RetiraItem(const std::function<void(const QString& produto)>& estorna);
    // Before the save: some item ("Os produtos não foram incluidos." otherwise) and storable texts.
    bool ProntoParaGravar();
    // Before the save of a document between stores: a destination typed in `destino` and other
    // than the current store (told, the focus on it), then ProntoParaGravar.
    bool DestinoProntoParaGravar(QLineEdit* destino);
    // The hidden invoice number (null when empty).
    QVariant NotaFiscal() const;
    // Runs the save `grava` (the document's number back), commits, reopens `lista` on the new
    // document, offers its print and closes; a failed save is rolled back and shown.
    void ConcluiGravacao(const std::function<int()>& grava, TListaTransferencia* lista);
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A header field of the document's own left by the user (the focus has not moved yet).
    virtual void CampoDeixado(QObject*) { }
    // The store and user of the main window.
    static QString LojaAtual();
    static QString UsuarioAtual();
};

// The list frame of both transfers: the grid's and buttons' hints, the reopening on a document
// (the key field), the deletion with its reversal and the print's run (items and representative
// read, the technical-sheet question, the layout built once) with the layout's shared pieces.
class TListaTransferencia : public TListaCadastro {
    Q_OBJECT
public:
    // `alteravel`: the list alters a stored document (otherwise its button is hidden).
    TListaTransferencia(Query& lista, bool alteravel, QWidget* parent = nullptr);
    ~TListaTransferencia() override;

    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;
    // Reopens the list on the current store's transfers, placed on that document.
    void ReabreNoDocumento(int numero);

    // Running totals of the print, reset at every run of the report.
    double TotalQuantidade = 0, TotalCusto = 0;
    bool FichaTecnica = false;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString PerguntaExclusao() override;
    // Deletes the current document with its reversal, no question asked; false when it failed.
    bool ExcluiDocumento();
    // The database part of the deletion (throws on failure).
    virtual void ExcluiDoBanco(int numero) = 0;
    // Opens the print's items of the current document.
    virtual void AbreItensRelatorio() = 0;
    virtual void ZeraTotais();

    // The report's settings (title, letter paper, `orientacao`, totals reset at every run).
    void PreparaRelatorio(report::Orientation orientacao);
    // A field of the current document, as the list stands on it when the report runs.
    std::function<QString()> CampoDoDocumento(const char* nome);
    // The page header "QRBand1": date, time, store, title, page (label at `xPagina`) and a rule.
    report::Band& CabecalhoTransferencia(double altura, const QString& rotuloPagina, double xPagina);
    // The column heads at 130 and the rule under them.
    static void TitulosTransferencia(report::Band& cab, std::initializer_list<std::pair<const char*, double>> titulos,
                                     double yLinha);
    // The item line "Detalhe" over `itens`, the item's totals added as it prints (SomaLinha).
    report::Band& DetalheTransferencia(Query& itens);
    virtual void SomaLinha(Query& itens);
    // The item's technical sheet under the line, printed when asked and not empty.
    void FichaTecnicaTransferencia(report::Band& linha, Query& itens, double x, double largura);
    // The summary "Sumario": observations, the item count and the quantity's total.
    report::Band& SumarioTransferencia(Query& itens, double larguraObs, double xQuantidade);
    // The quantity times that field of the item, with two decimals.
    static std::function<QString()> TotalDaLinha(Query& itens, const char* campo);

    QString nomeRepresentante_;

private:
    bool relatorioPronto_ = false;
};

// The frame of both item dialogs: the product's code, lookup and description on top, the save and
// exit buttons (made last, for the Enter walk), the keys and the placing of the document's grid.
class TItemTransferencia : public QDialog {
    Q_OBJECT
public:
    TItemTransferencia(TDocumentoTransferencia& documento, const char* nome, int altura, QWidget* parent);
    ~TItemTransferencia() override;

    QLineEdit* Edt_codigo;
    QToolButton* BtnMerc;
    QLabel* LblDescricao;
    QPushButton* Btn_Salvar = nullptr;
    QPushButton* Btn_Sair = nullptr;

    virtual void BtnMercClick() = 0;
    virtual void Btn_SalvarClick() = 0;
    void Btn_SairClick();

protected:
    void CriaBotoesItem(int y);
    // Enter, Up, PageDown and Esc of the dialog; true when the key was taken.
    bool TeclaDoItem(int tecla);
    // The product must be active in the store: its description shown, or the message; an empty
    // code passes.
    bool ProdutoDaLoja();
    // The product lookup `busca` (its text, table, condition and columns set) over the current
    // store's products, :CDMRC bound to `codigo` when given; `escolhido` reads the row the lookup
    // stands on, however it closed; the focus goes to the quantity `qtde` after.
    void BuscaProdutoDaLoja(BuscaTelaCampo& busca, const QString& codigo, const std::function<void(Query&)>& escolhido,
                            QWidget* qtde);
    // The message of a refused line, the focus on the field to mend.
    static void RecusaItem(const QString& texto, QWidget* foco);
    void done(int resultado) override;

private:
    TDocumentoTransferencia& documentoItem_;
};

class TFrm_CabTransferencia : public TDocumentoTransferencia {
    Q_OBJECT
public:
    explicit TFrm_CabTransferencia(QWidget* parent = nullptr);
    ~TFrm_CabTransferencia() override;

    QLineEdit* Edt_Loja;
    QToolButton* BtnLocal;
    QLabel* LblDsFantasia;

    // The list's part: a new document, or the stored one `numero` (header fields fixed).
    void PreparaInclusao();
    void PreparaAlteracao(int numero);

    void Btn_SalvarClick() override;
    void Btn_IncluirClick() override;
    void Btn_ExcluirClick() override;
    void Btn_SairClick() override;
    void BtnLocalClick();
    void Edt_LojaExit();

    // Appends an item from the dialog.
    void AdicionaItem(const QString& produto, const QString& cor, const QString& descricao, double quantidade,
                      double custo, double prVenda);
    bool TemItem(const QString& produto);

protected:
    void CampoDeixado(QObject* campo) override;
};

class TFrm_DetalhesMercTransf : public TItemTransferencia {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMercTransf(TFrm_CabTransferencia& documento, QWidget* parent = nullptr);
    ~TFrm_DetalhesMercTransf() override;

    QLineEdit* Edt_Qtde;
    QLineEdit* Edt_Custo;
    QLineEdit* Edt_PrVenda;
    QLineEdit* Edt_Cor;

    void BtnMercClick() override;
    // Leaving the code or a number field with a code: the product must be in the store.
    bool VerificaProduto();
    void Btn_SalvarClick() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrm_CabTransferencia& documento_;
};

class TFrm_ConsultaTransferencias : public TListaTransferencia {
    Q_OBJECT
public:
    explicit TFrm_ConsultaTransferencias(QWidget* parent = nullptr);
    ~TFrm_ConsultaTransferencias() override;

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    // Deletes the current transfer with its reversal, no question asked; false when it failed.
    bool ExcluiTransferencia();

    // The sale's running total of the print, beside the quantity's and the cost's.
    double TotalVenda = 0;

protected:
    QString ColunaPesquisa(int coluna) const override;
    QString CondicaoDaPesquisa() const override;
    QString CamposDaPesquisa() const override;
    void MontaRelatorio() override;
    void ExcluiDoBanco(int numero) override;
    void AbreItensRelatorio() override;
    void ZeraTotais() override;
    void SomaLinha(Query& itens) override;

private:
    void AbreDocumento(bool inclusao);
};

extern TFrm_ConsultaTransferencias* Frm_ConsultaTransferencias;
extern TFrm_CabTransferencia* Frm_CabTransferencia;
extern TFrm_DetalhesMercTransf* Frm_DetalhesMercTransf;

// The main menu's opening of the list (caption, bar label, edition colour and name).
void AbreConsultaTransferencias();
