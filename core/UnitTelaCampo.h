#pragma once
// The generic lookup window: next to a code edit, a small button opens it over a query the caller
// chooses. A double click or Enter writes the row's key into the caller's edit and its description
// into the caller's label, and closes. "Incluir" opens the register's detail form.
//
// The caller's protocol:
//   1. Frm_TelaCampo = new TFrm_TelaCampo; create the include form where "Incluir" is wanted.
//   2. Set the main window's search strings (TabelaPesquisa, CondicaoPesquisa, OrdemPesquisa,
//      CamposPesquisa) for a later column search.
//   3. Show or hide spdIncluir and ImgIncluir; set the caption.
//   4. Size and place the window (DefineGeometria gives the usual one).
//   5. Close IBQuery1 or replace it by a shared query (DefineQuery), and give it the SQL.
//   6. LimpaColunas, then AdicionaColuna per shown field.
//   7. CampoChave, CampoDescricao, LabelDestino, NomeTabela, EditDestino or MaskEditDestino;
//      FormInclusao (and PosicaoInclusao, the register's menu position, for the rights check).
//   8. Open the query, usually through Frm_principal->OrdenaPesquisa(" order by ...").
//   9. ui::modal(Frm_TelaCampo); the window frees itself on close and clears Frm_TelaCampo.
//
// How the include form tells that it saved: it ends with QDialog::Accepted (accept()). It may
// also leave the new row's key in its property "ChaveIncluida" (TFrm_TelaCampo::ChaveIncluida);
// the lookup then finds that row in its query (reopening the query when the row is not among the
// fetched ones). Without the property the lookup takes the query's current row, where a register
// form leaves its shared query after saving. Any other end (Esc, "Sair", a refused save) means
// nothing was saved: the lookup writes nothing and stays open for another choice.
#include "core/MenuPrincipal.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <optional>

class DataSetModel;
class DataSource;
class Query;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

class TFrm_TelaCampo : public QDialog {
    Q_OBJECT
public:
    // The name of the include form's property that carries the new row's key.
    static constexpr const char* ChaveIncluida = "ChaveIncluida";
    // The include form's own menu entry (a name PosicaoEntradaMenu knows), which its constructor
    // sets: "Incluir" asks for that entry's right whoever opened the lookup.
    static constexpr const char* EntradaMenu = "EntradaMenu";

    explicit TFrm_TelaCampo(QWidget* parent = nullptr);
    ~TFrm_TelaCampo() override;

    // ------------------------------------------------------------ controls
    QTableView* DBGrid = nullptr;
    QWidget* DBNavigator1 = nullptr;     // First, Prior, Next, Last
    QPushButton* spdIncluir = nullptr;   // "Incluir"
    QLabel* ImgIncluir = nullptr;        // its picture; a click on it includes too
    QPushButton* SpeedButton1 = nullptr; // leaves without a choice
    QLabel* Image3 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* LblComoPesquisar = nullptr;   // under the buttons: how to search the list

    // ------------------------------------------------------------ data
    // The query shown: the window's own one (on DmQuiroval's connection, null without a data
    // module) or the one the caller put in with DefineQuery.
    Query* IBQuery1 = nullptr;
    DataSource* DataSource1 = nullptr;
    // Points IBQuery1, DataSource1 and the grid at the query.
    void DefineQuery(Query* query);

    // ------------------------------------------------------------ the caller's settings
    QString SqlOriginal;        // the SQL before any ORDER BY: the base of the title-click sort
    QString CampoChave;         // field whose text goes into the target edit
    QString CampoDescricao;     // field whose text goes into the target label ('' = none)
    QPointer<QLabel> LabelDestino;
    QPointer<QLineEdit> EditDestino;
    QPointer<QLineEdit> MaskEditDestino;   // takes precedence over EditDestino
    QPointer<QDialog> FormInclusao;
    QString NomeTabela;         // kept for the caller; the window does not read it
    QString TituloPesquisa;     // caption of the column search its titles open; empty: its own
    // The field the list is sorted by (AbreBusca sorts a list opened without an order by its
    // description): the column typing on the grid searches, which the caption names.
    QString ColunaOrdem;
    // The register's entry in the main menu (PosicaoEntradaMenu gives it by name); without it the
    // include form's EntradaMenu property tells it. "Incluir" first asks the main window whether
    // the user may use that entry; a form of no known entry is not opened.
    std::optional<PosicaoMenu> PosicaoInclusao;

    // ------------------------------------------------------------ grid columns
    void LimpaColunas();
    void AdicionaColuna(const QString& campo, const QString& titulo, int largura = 64);
    // The usual place and size of a lookup: left 105, top 114, 920 x 615, grid 915 x 532,
    // Panel2 908 wide at top 530, the exit button at left 815.
    void DefineGeometria(int topo = 114, int altura = 615, int largura = 920);

    // ------------------------------------------------------------ handlers
    void FormShow();
    // Writes the current row's key and description into the caller's controls and closes.
    void Escolha();
    void DBGridDblClick();
    // Sorts by the column's field and opens the column search on it.
    void DBGridTitleClick(int coluna);
    // The grid's column of ColunaOrdem (the first column without one), -1 without columns.
    int ColunaOrdenada() const;
    // The caption under the buttons, for the column the list is sorted by.
    void mostraComoPesquisar();
    void spdIncluirClick();
    void ImgIncluirClick();
    void SpeedButton1Click();

    // Letters typed on the grid: the first row, in the list's order, whose cell of the sorted column
    // begins with the letters typed so far (a pause starts again, Backspace takes one back); a
    // beep when none does. Enter then takes the row. False for a key that is no letter.
    bool ProcuraDigitado(const QKeyEvent& tecla);
    // The first row whose sorted column begins with `inicio` (case and accents aside); failing that,
    // the first whose name does (ColunaDoNome); -1 for none.
    int LinhaQueComeca(const QString& inicio);
    // The grid's column of the rows' name: CampoDescricao's, else the one headed "Nome..." or
    // "Descrição..." (or of the field NOME); -1 without one.
    int ColunaDoNome() const;


protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Coluna {
        QString campo;
        QString titulo;
        int largura;
    };
    void aplicaColunas();
    void larguras();
    void escreveChave(const QString& chave);
    void ligaGrade();
    int LinhaQueComeca(const QString& inicio, int coluna);
    QVariant corDaLinha(int linha, int papel) const;
    QVector<Coluna> colunas_;
    QString digitado_;            // the beginning typed on the grid
    QElapsedTimer digitadoHa_;
    DataSetModel* modelo_ = nullptr;
    Query* propria_ = nullptr;
};

extern TFrm_TelaCampo* Frm_TelaCampo;

// The product edit of the purchase item dialog while one is open, else null. The purchases set
// it, so this layer does not depend on them: a product included from inside that dialog leaves its
// code in the lookup's label, and the product editor's save leaves the product list where it is.
using ProdutoItemCompraAberto = QLineEdit* (*)();
extern ProdutoItemCompraAberto ProdutoDoItemDeCompra;
QLineEdit* ItemDeCompraAberto();

// ------------------------------------------------------------------ the usual set-up

struct ColunaBusca {
    QString campo;
    QString titulo;
    int largura = 64;
};

// One lookup over a data-module query, at the usual place and size, as the caller's protocol
// above goes: the search strings get the table, the select list and the condition, the order is
// left to the title clicks.
struct BuscaTelaCampo {
    Query* consulta = nullptr; // null: the lookup window's own query on the data module's connection
    QString sql;
    QString tabela;            // the column search's FROM part
    QString campos;            // the column search's select list ("": every column)
    QString condicao;          // the column search's condition
    QString ordem;             // appended through OrdenaPesquisa; empty: by `descricao`, when the SQL has no order
    QList<ColunaBusca> colunas;
    QString chave;
    QString descricao;
    QString titulo;
    QString nomeTabela;        // NomeTabela; empty: the search table
    bool mascara = false;      // the target is a masked edit (MaskEditDestino)
    QString entradaInclusao;   // the register's menu entry, for the right of its "Incluir"
    QString tituloPesquisa{};  // TituloPesquisa: the caption of its column search; empty: its own
    // The values of the :NAME parameters of the text and the condition (the current store, ...):
    // bound on the query and handed to the column search.
    QVariantMap parametros{};
    bool inclusaoPelaImagem{};   // the "Incluir" button hidden, its picture alone includes
};

// Shows the lookup modally into the edit and the label; `inclusao` is the register form of its
// "Incluir" (null: the button is hidden) and is freed afterwards when nothing showed it. A query
// that cannot be opened goes to the error handler and no window shows. The focus ends in the edit.
// True when a row was chosen (written into the edit and the label).
bool AbreBusca(const BuscaTelaCampo& busca, QLineEdit* destino, QLabel* rotulo, QDialog* inclusao = nullptr);
