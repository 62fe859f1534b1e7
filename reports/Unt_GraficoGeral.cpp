/*
 * Charts receivables or payables by month, as columns or as a pie, for the account plans that
 * share the chosen code's first two characters. BtnConsultaClick checks the filters, queries the
 * titles by due date and adds the days into months in the in-memory ClientDataSet; Desenha redraws
 * both series from that table. A change of year, month or plan runs the query again through Muda.
 * Both series stay hidden unless ativo_ is set, which a click on a chart format does. Printing
 * renders the chart view as it stands.
 */
#include "reports/Unt_GraficoGeral.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QValueAxis>

#include <algorithm>
#include <vector>

TFrm_GraficoGeral* Frm_GraficoGeral = nullptr;

const char* const TFrm_GraficoGeral::kMeses[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                                   "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

// A replaceable hook that receives the printer just before the chart is drawn on it; by default it
// changes nothing.
std::function<void(QPrinter&)> TFrm_GraficoGeral::PreparaImpressora = [](QPrinter&) {};

namespace Unt_GraficoGeral {

QLabel* Legenda(const QString& texto, QWidget* pai, int x, int y)
{
    auto* l = new QLabel(texto, pai);
    l->move(x, y);
    return l;
}

QComboBox* Lista(const char* nome, QWidget* pai, int x, int y, int largura, bool editavel)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setGeometry(x, y, largura, 22);
    c->setEditable(editavel);
    // Otherwise pressing Enter in the field would add the typed text to the list.
    if (editavel)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// The widget or one of its own (a list's drop-down too) holds the focus.
bool Dentro(const QWidget* w, const QWidget* de)
{
    // Climbs from the widget through its parents. A null widget gives false, so FocoMudou can pass
    // it the absence of a previous focus.
    for (; w; w = w->parentWidget())
        if (w == de)
            return true;
    return false;
}

// A whole number typed in a list; none for anything else.
std::optional<int> Numero(const QComboBox* c)
{
    bool ok = false;
    const int n = c->currentText().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace Unt_GraficoGeral

// Tries the longest month first and takes the first day that exists: for February 2023 the days
// 31, 30 and 29 are refused and 28 is returned. A month outside 1 to 12, or the year 0, gives
// none.
std::optional<QDate> UltimoDiaDoMes(int ano, int mes)
{
    for (int dia : {31, 30, 29, 28})
        if (QDate d(ano, mes, dia); d.isValid())
            return d;
    return std::nullopt;
}

TFrm_GraficoGeral::TFrm_GraficoGeral(QWidget* parent) : QDialog(parent)
{
    using namespace Unt_GraficoGeral;
    // The window frees itself when closed, so whoever opens it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    setObjectName(QStringLiteral("Frm_GraficoGeral"));
    setWindowTitle(QStringLiteral("Gráfico mensal"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // 45 pixels less than designed: with its title bar it fits a 768-pixel screen, no scroll bar in front.
    resize(1028, 730);

    Legenda(QStringLiteral("Ano"), this, 10, 8);
    CbAno = Lista("CbAno", this, 10, 26, 80, true);
    // Every year of the range: the list once skipped 1987, 1997, 2000 and 2005.
    for (int ano = 1980; ano <= 2060; ++ano)
        CbAno->addItem(QString::number(ano));
    Legenda(QStringLiteral("Mês 1"), this, 100, 8);
    CbMes1 = Lista("CbMes1", this, 100, 26, 60, true);
    Legenda(QStringLiteral("Mês 2"), this, 170, 8);
    CbMes2 = Lista("CbMes2", this, 170, 26, 60, true);
    for (int mes = 1; mes <= 12; ++mes) {
        CbMes1->addItem(QString::number(mes));
        CbMes2->addItem(QString::number(mes));
    }
    Legenda(QStringLiteral("Plano de contas"), this, 240, 8);
    CbPlano = Lista("CbPlano", this, 240, 26, 320, false);
    RgOpcao = new TRadioGroup(QStringLiteral("Os dados do gráfico são de"), {QStringLiteral("Receita"), QStringLiteral("Custo")}, this);
    RgOpcao->setObjectName(QStringLiteral("RgOpcao"));
    RgOpcao->setGeometry(575, 4, 170, 64);
    RgOpcao->setItemIndex(0);
    RgGrafico = new TRadioGroup(QStringLiteral("Formato do gráfico"), {QStringLiteral("Colunas"), QStringLiteral("Pizza")}, this);
    RgGrafico->setObjectName(QStringLiteral("RgGrafico"));
    RgGrafico->setGeometry(755, 4, 140, 64);
    RgGrafico->setItemIndex(0);
    BtnConsulta = new QPushButton(QStringLiteral("Consultar"), this);
    BtnConsulta->setObjectName(QStringLiteral("BtnConsulta"));
    BtnConsulta->setGeometry(905, 8, 110, 26);
    BitBtn1 = new QPushButton(QStringLiteral("Imprimir"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(905, 40, 110, 26);

    auto* grafico = new QChart;
    grafico->setTitle(QStringLiteral("Gráfico Mensal"));
    Colunas = new QBarSeries;
    Colunas->setName(QStringLiteral("Colunas"));
    Colunas->setLabelsVisible(true);
    Colunas->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    Pizza = new QPieSeries;
    Pizza->setName(QStringLiteral("Pizza"));
    // The order matters to Qt: a series can attach only an axis of the chart it is already in, so
    // the series and the axes are added before attachAxis. The pie uses no axes.
    grafico->addSeries(Colunas);
    grafico->addSeries(Pizza);
    EixoMeses = new QBarCategoryAxis;
    EixoValores = new QValueAxis;
    EixoValores->setLabelFormat(QStringLiteral("%.2f"));
    grafico->addAxis(EixoMeses, Qt::AlignBottom);
    grafico->addAxis(EixoValores, Qt::AlignLeft);
    Colunas->attachAxis(EixoMeses);
    Colunas->attachAxis(EixoValores);
    grafico->legend()->setAlignment(Qt::AlignRight);
    Grafico = new QChartView(grafico, this);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->setRenderHint(QPainter::Antialiasing);
    Grafico->setGeometry(4, 76, 1020, 650);

    // One row per month: the running sum, the three-letter month name, and a six-digit key of
    // month and year by which the row is found again.
    ClientDataSet.addFieldDef(QStringLiteral("Valor"), FieldType::Decimal, 0, 2);
    ClientDataSet.addFieldDef(QStringLiteral("MesExtenso"), FieldType::String, 3);
    ClientDataSet.addFieldDef(QStringLiteral("MesEAno"), FieldType::String, 6);

    // This signal also fires when the code sets the text, so showEvent raises montando_ while it
    // fills in the defaults.
    for (QComboBox* c : {CbAno, CbMes1, CbMes2})
        connect(c, &QComboBox::currentTextChanged, this, [this] {
            if (!montando_)
                Muda();
        });
    // Only the clerk's choice counts: rebuilding the list changes nothing.
    connect(CbPlano, &QComboBox::activated, this, [this] { Muda(); });
    for (int i = 0; i < 2; ++i)
        connect(RgGrafico->Item(i), &QRadioButton::clicked, this, [this] { RgGraficoClick(); });
    // An exception must not escape from a Qt slot, so the handlers that reach the database run
    // inside protegido.
    connect(BtnConsulta, &QPushButton::clicked, this, [this] { protegido([&] { BtnConsultaClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { protegido([&] { BitBtn1Click(); }); });
    // The signal covers the whole application; FocoMudou discards what happens in other windows.
    connect(qApp, &QApplication::focusChanged, this, &TFrm_GraficoGeral::FocoMudou);
    // The table is not open yet, so this first drawing only clears and hides the series.
    Desenha();
}

TFrm_GraficoGeral::~TFrm_GraficoGeral()
{
    if (Frm_GraficoGeral == this)
        Frm_GraficoGeral = nullptr;
}

void TFrm_GraficoGeral::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The defaults are set on the first show only; a later show event keeps what was chosen.
    if (mostrada_)
        return;
    mostrada_ = true;
    move(0, 0);
    // Without the flag each list set below would run Muda, which would ask for a plan before the
    // user had done anything.
    montando_ = true;
    // The list's own item, so that the arrows move from it; the text too, for a year past the list.
    CbAno->setCurrentIndex(CbAno->findText(QString::number(QDate::currentDate().year())));
    CbAno->setCurrentText(QString::number(QDate::currentDate().year()));
    // Item 0 is month 1 and item 11 is month 12, so the period starts as the whole year.
    CbMes1->setCurrentIndex(0);
    CbMes2->setCurrentIndex(11);
    montando_ = false;
    RecriaTabela();
}

void TFrm_GraficoGeral::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    QDialog::closeEvent(event);
}

void TFrm_GraficoGeral::FocoMudou(QWidget* antes, QWidget* agora)
{
    using Unt_GraficoGeral::Dentro;
    // The new focus is null when the application itself loses it.
    if (!agora || agora->window() != this)
        return;
    // Only entry from outside counts. Moving between a control and its own children, such as the
    // list's drop-down, must not rebuild the list under the user.
    if (Dentro(agora, CbPlano) && !Dentro(antes, CbPlano))
        protegido([&] { CbPlanoEnter(); });
    else if (Dentro(agora, RgOpcao) && !Dentro(antes, RgOpcao))
        protegido([&] { RgOpcaoEnter(); });
}

void TFrm_GraficoGeral::MontaPlanos()
{
    Query q(DmQuiroval->DbQuiroval);
    q.setSql(QStringLiteral("select CDPLAN, DESCRPLAN from PLANODECONTAS where CABECALHO = '0' and RECEITA = :RECEITA"
                            " order by CDPLAN"));
    q.setParam(QStringLiteral("RECEITA"), RgOpcao->ItemIndex() == 1 ? QStringLiteral("N") : QStringLiteral("S"));
    q.open();
    QStringList itens;
    // The code has to start the item's text: Titulo and BtnConsultaClick cut it by position,
    // taking the first two characters as the code.
    for (q.first(); !q.eof(); q.next())
        itens << q.fieldByName(QStringLiteral("CDPLAN")).asString().trimmed() + QStringLiteral("  ")
                     + q.fieldByName(QStringLiteral("DESCRPLAN")).asString().trimmed();
    q.close();
    CbPlano->clear();
    CbPlano->addItems(itens);
    // Filling an empty list selects its first item, so the selection is removed to make the user
    // choose. Setting it here does not emit activated, so no query runs.
    CbPlano->setCurrentIndex(-1);
}

void TFrm_GraficoGeral::CbPlanoEnter()
{
    MontaPlanos();
}

void TFrm_GraficoGeral::RgOpcaoEnter()
{
    // With no plan chosen there is neither a selection nor a result to discard.
    if (CbPlano->currentIndex() < 0)
        return;
    // Going from receipts to costs changes which plans apply, so the figures and the chosen plan
    // are dropped as soon as the group takes the focus. The list is rebuilt for the new option
    // when CbPlano is next entered.
    RecriaTabela();
    Desenha();
    MontaPlanos();
}

QString TFrm_GraficoGeral::Titulo() const
{
    const QString ano = CbAno->currentText();
    // Skips the two characters of the code and keeps up to 40 of the rest: "12  Vendas" with
    // months 1 and 12 of 2024 gives "  Vendas Entre 1/2024 a 12/2024".
    return CbPlano->currentText().mid(2, 40) + QStringLiteral(" Entre ") + CbMes1->currentText() + QLatin1Char('/') + ano
           + QStringLiteral(" a ") + CbMes2->currentText() + QLatin1Char('/') + ano;
}

void TFrm_GraficoGeral::Muda()
{
    // The title changes first, so it follows the filters even when the query below refuses them.
    Grafico->chart()->setTitle(Titulo());
    protegido([&] { BtnConsultaClick(); });
}

void TFrm_GraficoGeral::RgGraficoClick()
{
    // Set before drawing, because Desenha keeps both series hidden without it.
    ativo_ = true;
    if (CbPlano->currentIndex() >= 0)
        protegido([&] { BtnConsultaClick(); });
    else
        Desenha();
}

void TFrm_GraficoGeral::RecriaTabela()
{
    // Closing and creating the table again is what empties it.
    ClientDataSet.close();
    ClientDataSet.createDataSet();
    // The rows are ordered by the month's name, not by its number: "Abr" comes before "Jan". The
    // pie's slices follow this order.
    ClientDataSet.setIndexFieldNames(QStringLiteral("MesExtenso"));
}

void TFrm_GraficoGeral::BtnConsultaClick()
{
    using Unt_GraficoGeral::Numero;
    RecriaTabela();
    // Whatever is refused, the chart shows the empty table.
    struct Redesenha {
        TFrm_GraficoGeral* j;
        // The destructor runs on each return and also when the query throws, so the drawing always
        // matches what the table then holds.
        ~Redesenha() { j->Desenha(); }
    } redesenha{this};
    const auto recusa = [](const char* texto, QWidget* controle) {
        ui::message(QCoreApplication::applicationName(), QString::fromUtf8(texto), ui::Icon::None);
        controle->setFocus();
    };
    if (CbPlano->currentIndex() < 0 || CbPlano->currentText().isEmpty())
        return recusa("Informe o plano.", CbPlano);
    // A year or month typed that gives no date is refused as an empty one.
    const std::optional<int> ano = Numero(CbAno);
    // Building 1 January also refuses numbers that are no calendar year, such as 0.
    if (!ano || !QDate(*ano, 1, 1).isValid())
        return recusa("Informe o ano.", CbAno);
    const std::optional<int> mes1 = Numero(CbMes1);
    if (!mes1 || *mes1 < 1 || *mes1 > 12)
        return recusa("Informe os meses.", CbMes1);
    const std::optional<int> mes2 = Numero(CbMes2);
    if (!mes2 || *mes2 < 1 || *mes2 > 12)
        return recusa("Informe os meses.", CbMes2);
    // Both months belong to the same year. With the first after the second, such as 5 and 3, the
    // range is empty and no title is found.
    Data1 = QDate(*ano, *mes1, 1);
    // Always has a value here, since the year and the month have passed the checks above.
    Data2 = *UltimoDiaDoMes(*ano, *mes2);

    const bool receita = RgOpcao->ItemIndex() != 1;
    // The due date has a different column name in each of the two tables.
    const QString vencimento = receita ? QStringLiteral("DTVNC") : QStringLiteral("DTVENC");
    // A title without discount or interest still counts its value.
    Query q(DmQuiroval->DbQuiroval);
    // A null in a subtraction makes the whole result null, hence the coalesce: a title of 100 with
    // no discount and an interest of 5 counts 105. The names put into the text come from fixed
    // pairs, and the dates are bound.
    q.setSql(QStringLiteral("select CDPLAN, %1 as VENCIMENTO,"
                            " sum(coalesce(VLTIT, 0) - coalesce(DESCONTO, 0) + coalesce(JUROS, 0)) as TOTAL"
                            " from %2 where %1 between :Data1 and :Data2 group by CDPLAN, %1 order by CDPLAN, %1")
                 .arg(vencimento, receita ? QStringLiteral("CONTASARECEBER") : QStringLiteral("CONTASAPAGAR")));
    q.setParam(QStringLiteral("Data1"), Data1);
    q.setParam(QStringLiteral("Data2"), Data2);
    q.open();
    const QString cabeca = CbPlano->currentText().left(2);
    MemTable& t = ClientDataSet;
    for (q.first(); !q.eof(); q.next()) {
        // The query returns every plan of the period and the choice is made here, by the first two
        // characters: the choice "12" also takes in a plan "1201".
        if (q.fieldByName(QStringLiteral("CDPLAN")).asString().left(2) != cabeca)
            continue;
        const QDate dia = q.fieldByName(QStringLiteral("VENCIMENTO")).asDate();
        // Zero padding keeps the key at six characters and lets its first two be read back as the
        // month: March 2024 becomes "032024".
        const QString chave = QStringLiteral("%1%2").arg(dia.month(), 2, 10, QLatin1Char('0')).arg(dia.year(), 4, 10, QLatin1Char('0'));
        // The month adds its days' sums exactly.
        if (t.locate(QStringLiteral("MesEAno"), chave)) {
            t.edit();
        } else {
            t.append();
            t.fieldByName(QStringLiteral("MesEAno")).setValue(chave);
            t.fieldByName(QStringLiteral("MesExtenso")).setValue(QString::fromLatin1(kMeses[chave.left(2).toInt() - 1]));
        }
        AcumulaRel(t.fieldByName(QStringLiteral("Valor")), ExatoRel(q.fieldByName(QStringLiteral("TOTAL"))));
        t.post();
    }
    q.close();
}

void TFrm_GraficoGeral::Desenha()
{
    struct Linha {
        QString mes;
        Decimal exato;   // what the labels print
        double valor;    // where the chart draws it
    };
    // The rows are copied once, in the table's order, and the columns, the slices and the legend
    // all work from this copy.
    std::vector<Linha> linhas;
    if (ClientDataSet.active())
        for (ClientDataSet.first(); !ClientDataSet.eof(); ClientDataSet.next()) {
            const Decimal v = ExatoRel(ClientDataSet.fieldByName(QStringLiteral("Valor")));
            linhas.push_back({ClientDataSet.fieldByName(QStringLiteral("MesExtenso")).asString(), v, v.toDouble()});
        }
    const bool colunas = RgGrafico->Item(0)->isChecked() && ativo_;
    const bool pizza = RgGrafico->Item(1)->isChecked() && ativo_;
    QChart* grafico = Grafico->chart();

    // Both series are emptied on each call, including the one not shown, so nothing from an
    // earlier query remains.
    Colunas->clear();
    EixoMeses->clear();
    if (colunas && !linhas.empty()) {
        std::vector<Linha> ordem = linhas;
        // Columns go from the smallest value to the largest, and equal values keep the table's
        // order. Whole rows are sorted, so each value keeps its month, and the comparison uses the
        // exact decimals instead of the doubles.
        std::stable_sort(ordem.begin(), ordem.end(), [](const Linha& a, const Linha& b) { return a.exato < b.exato; });
        auto* valores = new QBarSet(QStringLiteral("Colunas"));
        QStringList meses;
        double maior = 0;
        for (const Linha& l : ordem) {
            *valores << l.valor;
            meses << l.mes;
            maior = std::max(maior, l.valor);
        }
        Colunas->append(valores);
        EixoMeses->append(meses);
        // The axis includes zero, reaches down to the lowest negative value and leaves a tenth
        // above the highest for its label: -50 and 200 give -50 to 220. With nothing above zero
        // the top is 1, so the range never has zero height.
        EixoValores->setRange(std::min(0.0, ordem.front().valor), maior > 0 ? maior * 1.1 : 1);
    }
    Colunas->setVisible(colunas);
    EixoMeses->setVisible(colunas);
    EixoValores->setVisible(colunas);
    // All the columns form one set, whose single legend entry would say nothing about the months.
    for (QLegendMarker* m : grafico->legend()->markers(Colunas))
        m->setVisible(false);

    Pizza->clear();
    if (pizza)
        for (const Linha& l : linhas) {
            // The slice's own label carries only the value; the month is added in the legend
            // below.
            QPieSlice* fatia = Pizza->append(ValorRel(l.exato), l.valor);
            fatia->setLabelVisible(true);
        }
    Pizza->setVisible(pizza);
    // Read after the slices are added, because each slice brings its own marker. Markers follow
    // the order of the slices, so the same index finds the row; in column mode there are no slices
    // and the loop does nothing.
    const QList<QLegendMarker*> marcas = grafico->legend()->markers(Pizza);
    for (int i = 0; i < marcas.size() && i < static_cast<int>(linhas.size()); ++i) {
        marcas[i]->setLabel(linhas[i].mes + QLatin1Char(' ') + ValorRel(linhas[i].exato));
        marcas[i]->setVisible(pizza);
    }
}

void TFrm_GraficoGeral::BitBtn1Click()
{
    if (CbPlano->currentIndex() < 0 || CbPlano->currentText().isEmpty()) {
        ui::message(QCoreApplication::applicationName(), QStringLiteral("Escolha um plano de contas."), ui::Icon::None);
        CbPlano->setFocus();
        return;
    }
    QPrinter impressora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    impressora.setPageOrientation(QPageLayout::Landscape);
    // Called after the default printer and the orientation are set, so the hook can still change
    // either.
    PreparaImpressora(impressora);
    Imprime(impressora);
}

void TFrm_GraficoGeral::Imprime(QPrinter& impressora)
{
    QPainter pintor;
    // Starting to paint fails when the printer cannot be opened; nothing has been drawn by then.
    if (!pintor.begin(&impressora)) {
        ui::message(QCoreApplication::applicationName(), QStringLiteral("Não foi possível imprimir o gráfico."), ui::Icon::None);
        return;
    }
    // The painter's origin is already the corner of the printable area, so only the size of the
    // page rectangle is used. Keeping its offset would count the margins twice.
    const QRectF pagina(QPointF(0, 0), impressora.pageRect(QPrinter::DevicePixel).size());
    // Scales the visible view to the page and keeps its proportions, so a part of the page may
    // stay blank.
    Grafico->render(&pintor, pagina, Grafico->viewport()->rect());
    pintor.end();
}

void GrficoCustosReceitas1Click(TFrm_principal&)
{
    // Not deleted here: closing the window frees it, and its destructor clears the global.
    Frm_GraficoGeral = new TFrm_GraficoGeral;
    ui::modal(Frm_GraficoGeral);
}
