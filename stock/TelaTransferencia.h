#pragma once
// The transfers between the stores of the group: the list of the current store's transfers
// (TFrm_ConsultaTransferencias: include, alter, delete with the reversal, print), the document
// form (TFrm_CabTransferencia) with its item dialog (TFrm_DetalhesMercTransf). The document form's
// frame (date, representative, item grid, observations, bottom bar and keys) is shared with the
// transfer between packagings (TDocumentoTransferencia).
#include "core/ListaCadastro.h"

#include <QDialog>

#include <functional>

class DataSetModel;
class MemTable;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class TFrameBotoesDeBaixo;

// What both transfer documents use: the store box's text and code, a plain information box, a
// step run once the focus has left a field, and a number field read (every "." removed, then the
// decimal comma; a text that does not read goes to the error handler).
QString TextoLojaTransferencia();
QString LojaDaTransferencia();
void AvisoSimplesTransferencia(const QString& texto);
void DepoisDeSairTransferencia(QWidget* form, std::function<void()> acao);
bool LeNumeroTransferencia(const QLineEdit* edit, double* valor);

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

protected:
    // The fields in the order Enter walks them (the header's, then the grid).
    QList<QWidget*> CamposCabecalho;
    // Asks "Deseja sair ?" and, with no items, the emptied-document question; true when the form
    // is to close; `vazioConfirmado` tells the answer to the second question.
    bool ConfirmaSaida(bool* vazioConfirmado);
    // The question of the item removal, and the in-memory item dropped on Yes.
    bool PerguntaExclusaoItem(QString* produto);
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A header field of the document's own left by the user (the focus has not moved yet).
    virtual void CampoDeixado(QObject*) { }
    // The store and user of the main window.
    static QString LojaAtual();
    static QString UsuarioAtual();
    // Commit through the main window; on failure the save is rolled back and shown.
    static bool GravaTransacaoTransferencia();
    static void DesfazTransacaoTransferencia(const std::exception& e);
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
    // The product is a stored item of the altered document.
    bool ItemGravado(const QString& produto) const;

protected:
    void CampoDeixado(QObject* campo) override;

private:
    QStringList gravados_;
};

class TFrm_DetalhesMercTransf : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMercTransf(TFrm_CabTransferencia& documento, QWidget* parent = nullptr);
    ~TFrm_DetalhesMercTransf() override;

    QLineEdit* Edt_codigo;
    QToolButton* BtnMerc;
    QLabel* LblDescricao;
    QLineEdit* Edt_Qtde;
    QLineEdit* Edt_Custo;
    QLineEdit* Edt_PrVenda;
    QLineEdit* Edt_Cor;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Sair;

    void BtnMercClick();
    // Leaving the code or a number field with a code: the product must be in the store.
    bool VerificaProduto();
    void Btn_SalvarClick();
    void Btn_SairClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int resultado) override;

private:
    TFrm_CabTransferencia& documento_;
};

class TFrm_ConsultaTransferencias : public TListaCadastro {
    Q_OBJECT
public:
    explicit TFrm_ConsultaTransferencias(QWidget* parent = nullptr);
    ~TFrm_ConsultaTransferencias() override;

    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override;
    void TFrameBase1TbExcluirClick() override;
    void TFrameBase1TbListarClick() override;
    // Deletes the current transfer with its reversal, no question asked; false when it failed.
    bool ExcluiTransferencia();
    // Reopens the list on the current store's transfers, placed on that document.
    void ReabreNoDocumento(int numero);

    // Running totals of the print, reset at every run of the report.
    double TotalQuantidade = 0, TotalCusto = 0, TotalVenda = 0;
    bool FichaTecnica = false;

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString ColunaPesquisa(int coluna) const override;
    QString CondicaoDaPesquisa() const override;
    QString CamposDaPesquisa() const override;
    QString PerguntaExclusao() override;
    void MontaRelatorio() override;

private:
    void AbreDocumento(bool inclusao);
    QString nomeRepresentante_;
    bool relatorioPronto_ = false;
};

extern TFrm_ConsultaTransferencias* Frm_ConsultaTransferencias;
extern TFrm_CabTransferencia* Frm_CabTransferencia;
extern TFrm_DetalhesMercTransf* Frm_DetalhesMercTransf;

// The main menu's opening of the list (caption, bar label, edition colour and name).
void AbreConsultaTransferencias();
