#pragma once
// "Gráfico mensal": the monthly totals of the receivables ("Receita") or payables ("Custo") of one
// head of the chart of accounts over a range of months of a year, of every store and situation,
// drawn as bars or a pie and printed on the default printer. Every change of a choice queries again.
#include "db/MemTable.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QPrinter;
class QPushButton;
class TFrm_principal;
class TRadioGroup;

QT_BEGIN_NAMESPACE
class QBarCategoryAxis;
class QBarSeries;
class QChart;
class QChartView;
class QPieSeries;
class QValueAxis;
QT_END_NAMESPACE

// The last day of the month: 31, 30, 29 and 28 tried in turn; none for a month or year that gives
// no date.
std::optional<QDate> UltimoDiaDoMes(int ano, int mes);

class TFrm_GraficoGeral : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_GraficoGeral(QWidget* parent = nullptr);
    ~TFrm_GraficoGeral() override;

    QComboBox* CbAno;            // "Ano": 1980 to 2060, the current year
    QComboBox* CbMes1;           // "Mês 1": "1" to "12", "1"
    QComboBox* CbMes2;           // "Mês 2": "12"
    QComboBox* CbPlano;          // "Plano de contas": the heads, "CDPLAN  DESCRPLAN"
    TRadioGroup* RgOpcao;        // "Os dados do gráfico são de": "Receita", "Custo"
    TRadioGroup* RgGrafico;      // "Formato do gráfico": "Colunas", "Pizza"
    QPushButton* BtnConsulta;    // "Consultar"
    QPushButton* BitBtn1;        // "Imprimir"
    QChartView* Grafico;
    QBarSeries* Colunas;         // bars in ascending order of Valor
    QPieSeries* Pizza;
    QBarCategoryAxis* EixoMeses;
    QValueAxis* EixoValores;
    // Valor, MesExtenso ("Jan" ... "Dez") and MesEAno (the month's two digits and the year), kept in
    // the order of MesExtenso.
    MemTable ClientDataSet;
    // The period of the last query (Data1 to Data2).
    QDate Data1, Data2;

    // The months' abbreviations, January first.
    static const char* const kMeses[12];
    // The printer "Imprimir" draws on is the system's default one; a test points it at a file.
    static std::function<void(QPrinter&)> PreparaImpressora;

    void BtnConsultaClick();
    void BitBtn1Click();
    // Draws the chart on the printer's page.
    void Imprime(QPrinter& impressora);
    // The chart's title.
    QString Titulo() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CbPlanoEnter();
    void RgOpcaoEnter();
    void Muda();
    void RgGraficoClick();
    void MontaPlanos();
    void RecriaTabela();
    void Desenha();
    void FocoMudou(QWidget* antes, QWidget* agora);
    bool mostrada_ = false;
    bool montando_ = false;
    bool ativo_ = false;   // no series drawn until a format is clicked
};

extern TFrm_GraficoGeral* Frm_GraficoGeral;

// The main window's command that opens the chart (no menu item carries it).
void GrficoCustosReceitas1Click(TFrm_principal& principal);
