#pragma once
// "Pesquisa": the small modal window a click on a grid's column title opens. The user types a
// text; the window rewrites the main window's QueryPesquisa (the query behind the calling grid)
// so that the grid shows the rows whose column begins with, or contains, that text, in the order
// of the clicked column. The typed text is always a bound parameter.
#include <QDate>
#include <QDialog>
#include <QString>
#include <QVariantMap>

class Query;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The search statement built from the caller's parts and the typed text.
struct SqlPesquisa {
    QString sql;
    QVariantMap parametros;   // the typed text or date, by parameter name
};

enum class ModoPesquisa { InicioDoCampo = 0, ContendoNoCampo = 1 };

// True when the column holds dates: its name starts with "DT" or "DAT", in any case.
bool EhColunaData(const QString& coluna);

// The select list, FROM table, condition ("" or starting with "where"), the test and the order.
// An empty (trimmed) text gives the whole list in the order. A date column gets the whole day of
// `data`, so that timestamp columns match at any hour.
SqlPesquisa MontaSqlPesquisa(const QString& campos, const QString& tabela, const QString& condicao,
                             const QString& ordem, const QString& coluna, const QString& texto,
                             ModoPesquisa modo, const QDate& data = QDate());

class TFrm_PesqGeral : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_PesqGeral(QWidget* parent = nullptr);
    ~TFrm_PesqGeral() override;

    QLabel* Label1 = nullptr;          // "Pesq. pela coluna:"
    QLabel* Lbl_Pesquisa = nullptr;    // the column's title
    QLabel* Lbl1_Pesquisa = nullptr;   // hidden: the database column searched
    QLineEdit* Ed_pesquisa = nullptr;  // upper case, 30 characters unless the caller says otherwise
    QGroupBox* RgPesquisa = nullptr;   // "Pesquisar Pelo"
    QGroupBox* RgPesquisa2 = nullptr;  // "Iniciar Pesquisa"
    QPushButton* BtnProcura = nullptr;
    QPushButton* BtnSair = nullptr;    // "Sair"
    QFrame* Panel1 = nullptr;          // the bottom panel

    // The chosen option of each radio group (0 or 1).
    int RgPesquisaIndice() const;
    void DefineRgPesquisa(int indice);
    int RgPesquisa2Indice() const;
    void DefineRgPesquisa2(int indice);

    // ------------------------------------------------------------ handlers
    void FormShow();
    void Ed_pesquisaChange();
    void BtnProcuraClick();
    void RgPesquisa2Click();
    void BtnSairClick();
    // Runs the search; from the button (or Enter) it runs whatever RgPesquisa2 says. False when
    // the text of a date column is not a date (the edit is emptied, the query untouched).
    bool Pesquisa(bool doBotao);
    // Opens the help window on this screen's text.
    void MostraAjuda();

    // The help window's caption and text ("\r" breaks the line).
    static QString TituloAjuda();
    static QString TextoAjuda();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* opcoes_ = nullptr;
    QButtonGroup* inicio_ = nullptr;
};

extern TFrm_PesqGeral* Frm_PesqGeral;

// A title click's search: the window over `consulta` (the main window's QueryPesquisa from now
// on) for the column's title and its database column, shown modally and freed. The caller has
// set the main window's search strings and opened the query in the clicked order. `limite` is
// the search text's length (0: the window's own).
void AbrePesquisaColuna(QWidget* pai, Query& consulta, const QString& titulo, const QString& coluna, int limite = 0);
