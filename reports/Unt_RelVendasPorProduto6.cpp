/*
 * Builds an annual month-by-month product listing by netting two queries into one in-memory table
 * that both report layouts read. TFrame11TbListarClick empties the table, checks the year and
 * codes, and prepares the sales and returns statements under the same filters. ListaRelatorio gets
 * the sales statement and a callback, which folds the sales in with sign 1, then opens the returns
 * and folds them in with sign -1. Acumula does the folding, using linhas_ to find the row a
 * product already has. The layouts are laid out once in the constructor, so a run changes just the
 * table's rows.
 */
#include "reports/Unt_RelVendasPorProduto6.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/FiltroVendasProduto.h"
#include "reports/Unt_RelBoletoDev.h"

#include <QCloseEvent>
#include <QDate>
#include <QFocusEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

TFrm_RelVendasPorProduto6* Frm_RelVendasPorProduto6 = nullptr;

// The position is the month minus one, and the texts are also the table's field names. The
// constructor cuts the first three letters to name the "dev" fields, so each name must keep a
// three-letter prefix.
const char* const TFrm_RelVendasPorProduto6::kMesesVenda[12] = {"vndjan", "vndfev", "vndmar", "vndabr", "vndmai", "vndjun",
                                                                "vndjul", "vndago", "vndset", "vndout", "vndnov", "vnddez"};

namespace {

// Column captions, in the same order as kMesesVenda because both are walked with the same index.
const char* const kVendasProduto6Titulos[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                                "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

} // namespace

// The order matters: the filters of the base class come first, since fimDosFiltros_ places the
// controls below them, and the work table must exist before MontaRelatorios takes a reference to
// it.
TFrm_RelVendasPorProduto6::TFrm_RelVendasPorProduto6(QWidget* parent) : TFiltroVendasProduto(parent, FormaFiltroVendas::Anual)
{
    setObjectName(QStringLiteral("Frm_RelVendasPorProduto6"));
    setWindowTitle(QStringLiteral("Venda de produtos anual"));
    // Digits and the comma, as the code edits take; a year that is no year is told at the run.
    Edt_Ano = NovoEdit("Edt_Ano", QStringLiteral("Ano........................."), 8, fimDosFiltros_, 50, 4);
    AceitaSoNumeros(Edt_Ano, true);
    RgVende = new TRadioGroup(QStringLiteral("Txt ?"), {QStringLiteral("Sim "), QStringLiteral("Não")}, Panel1);
    RgVende->setObjectName(QStringLiteral("RgVende"));
    RgVende->setGeometry(8, fimDosFiltros_ + 28, 180, 44);
    RgVende->Item(0)->setGeometry(10, 18, 70, 18);
    RgVende->Item(1)->setGeometry(90, 18, 70, 18);
    // The preview is the default; the text file has to be chosen.
    RgVende->setItemIndex(1);
    LblNota = new QLabel(QStringLiteral("Neste relatório o total vendido de cada produto terá o abatimento das devoluções."), Panel1);
    LblNota->setObjectName(QStringLiteral("LblNota"));
    LblNota->setGeometry(8, fimDosFiltros_ + 78, 640, 17);
    LblAviso->move(200, fimDosFiltros_ + 40);

    ClientDataSetProdutos = std::make_unique<MemTable>();
    MemTable& t = *ClientDataSetProdutos;
    t.setObjectName(QStringLiteral("ClientDataSetProdutos"));
    t.addFieldDef(QStringLiteral("cdmrc"), FieldType::String, 14);
    t.addFieldDef(QStringLiteral("descrmerc"), FieldType::String, 60);
    for (const char* mes : kMesesVenda) {
        t.addFieldDef(QLatin1String(mes), FieldType::Integer);
        // mes + 3 skips "vnd", so "vndjan" gives "devjan".
        t.addFieldDef(QStringLiteral("dev") + QLatin1String(mes + 3), FieldType::Integer);
    }
    t.addFieldDef(QStringLiteral("item"), FieldType::Integer);
    // No index: `item` is never filled, so the rows keep the order they were added in, and a post
    // does not sort the table again.

    Qr_relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_relatorio->setObjectName(QStringLiteral("Qr_relatorio"));
    Qr_Relatorio1 = new Query(DmQuiroval->DbQuiroval, this);
    Qr_Relatorio1->setObjectName(QStringLiteral("Qr_Relatorio1"));
    MontaRelatorios();
}

TFrm_RelVendasPorProduto6::~TFrm_RelVendasPorProduto6()
{
    // The global is cleared just when it still points to this window, so destroying one instance
    // does not lose another that was stored there since.
    if (Frm_RelVendasPorProduto6 == this)
        Frm_RelVendasPorProduto6 = nullptr;
}

void TFrm_RelVendasPorProduto6::FormShow()
{
    move(105, 113);
    // The year goes back to the current one at each showing, before the base class does its own
    // preparation.
    Edt_Ano->setText(QString::number(QDate::currentDate().year()));
    TFiltroVendasProduto::FormShow();
}

void TFrm_RelVendasPorProduto6::closeEvent(QCloseEvent* event)
{
    Qr_relatorio->close();
    Qr_Relatorio1->close();
    ClientDataSetProdutos->close();
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    TFiltroVendasProduto::closeEvent(event);
}

// The base class handles the event first and its answer is returned unchanged; the focus rule
// below is added to it and does not consume the event.
bool TFrm_RelVendasPorProduto6::eventFilter(QObject* watched, QEvent* event)
{
    const bool resultado = TFiltroVendasProduto::eventFilter(watched, event);
    // Left empty, the year keeps the focus.
    if (watched == Edt_Ano && event->type() == QEvent::FocusOut) {
        // Losing the focus to another window or to a popup is let through, otherwise the field
        // would pull it back while the user is merely switching away. The visibility test keeps a
        // closing window from asking for the focus.
        const auto razao = static_cast<QFocusEvent*>(event)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason && Edt_Ano->text().trimmed().isEmpty()
            && isVisible())
            Edt_Ano->setFocus();
    }
    return resultado;
}

std::optional<int> TFrm_RelVendasPorProduto6::Ano() const
{
    const QString v = Edt_Ano->text().trimmed();
    // The edit also lets the comma through, so the length alone is not enough: "2,24" has four
    // characters and is refused. The range test accepts the plain digits 0 to 9 and no other
    // script's digits, and an empty field fails on its length.
    if (v.size() != 4 || !std::all_of(v.cbegin(), v.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return v.toInt();
}

// Table and row map are emptied together: a row number left from the previous run would point into
// a table that no longer has that row.
void TFrm_RelVendasPorProduto6::CriaTabela()
{
    ClientDataSetProdutos->close();
    ClientDataSetProdutos->createDataSet();
    linhas_.clear();
}

// Adds one line to the month of its date, creating the product's row at first sight. With 10 units
// sold in March and 3 returned in April, vndmar holds 10 and vndabr holds -3: a return lowers the
// month it came back in, not the month of the sale. A product that has just returns in the year
// gets a row with negative months.
void TFrm_RelVendasPorProduto6::Acumula(const QString& produto, const QString& descricao, const QDate& data,
                                        double quantidade, int sinal)
{
    // An invalid QDate has month 0, so a line without a date is left out instead of indexing
    // before the first month.
    const int mes = data.month();
    if (mes < 1 || mes > 12)
        return;
    // Each line is made whole before it is added, so a month is a sum of whole units and not a
    // rounded sum of fractions. The sign comes after, which treats a sale and a return of the same
    // quantity alike.
    const qint64 unidades = br::wholeEven(quantidade) * sinal;
    MemTable& t = *ClientDataSetProdutos;
    const auto achada = linhas_.constFind(produto);
    if (achada != linhas_.constEnd()) {
        t.moveTo(*achada);
        t.edit();
        Field& f = t.fieldByName(QLatin1String(kMesesVenda[mes - 1]));
        f.setValue(f.asInteger() + unidades);
    } else {
        t.append();
        t.fieldByName(QStringLiteral("cdmrc")).setValue(produto);
        // Cut to the 60 characters the descrmerc field was defined with.
        t.fieldByName(QStringLiteral("descrmerc")).setValue(descricao.left(60));
        // The other months start at zero, so later lines add to a number and the report prints 0
        // for a month without movement.
        for (int i = 0; i < 12; ++i)
            t.fieldByName(QLatin1String(kMesesVenda[i])).setValue(i == mes - 1 ? unidades : 0);
        // The new row is the last one, so the count is its number. This holds while rows are only
        // appended and the table has no index; sorting or deleting during a run would make the map
        // point to wrong rows.
        linhas_.insert(produto, t.recordCount());
    }
    t.post();
}

// The date field's name is a parameter because the sales call it DTVND and the returns DTDEVOL;
// the other three fields have the same names in both queries.
void TFrm_RelVendasPorProduto6::AcumulaConsulta(Query& q, const char* data, int sinal)
{
    // Held for the whole loop and released on leaving the method, also when a line throws.
    const DataSet::ControlsDisabled parado(*ClientDataSetProdutos);
    for (q.first(); !q.eof(); q.next())
        Acumula(q.fieldByName(QStringLiteral("CDMRC")).asString(), q.fieldByName(QStringLiteral("DESCRMERC")).asString(),
                q.fieldByName(QLatin1String(data)).asDate(), q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(), sinal);
}

void TFrm_RelVendasPorProduto6::TFrame11TbListarClick()
{
    // Done before the checks, so a refused year leaves an empty table and not the previous run's
    // figures.
    CriaTabela();
    const std::optional<int> ano = Ano();
    if (!ano) {
        AvisoUsuario(QStringLiteral("Informe o ano."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Ano->setFocus();
        return;
    }
    if (!CodigosNumericosLegiveis())
        return;
    Aguarde aguarde(LblAviso);
    // The filter controls are gathered once, so that sales and returns are restricted by the same
    // choices.
    const EditsVendasProduto edits{Edt_FornecIni, Edt_FornecFim, Edt_MercIni, Edt_mercfim, Edt_clienteini, Edt_CdCom1,
                                   Edt_CdRat, Edt_Grupo, Edt_sgrupo, LblDsClienteIni, LblDsVendedor1, LblRamo};

    ConsultaRel vendas;
    vendas.sql = QStringLiteral("select MERCVENDAS.CDLOJA, MERCVENDAS.CDMRC, MERCAD.DESCRMERC, CABVENDAS.DTVND,"
                                " MERCVENDAS.QUANTIDADE from MERCVENDAS join CABVENDAS on %1"
                                " join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC"
                                " join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE"
                                " where CABVENDAS.TBOLETO = 'V' and extract(year from CABVENDAS.DTVND) = :ANO")
                     .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"),
                                                 QStringLiteral("CABVENDAS")));
    vendas.parametros.insert(QStringLiteral("ANO"), *ano);
    vendas.linha = QStringLiteral("Ano : ") + Edt_Ano->text();
    vendas.Loja(QStringLiteral("MERCVENDAS.CDLOJA"));
    AplicaFiltrosVendasProduto(vendas, edits);
    vendas.sql += QStringLiteral(" order by MERCVENDAS.CDLOJA, MERCVENDAS.CDMRC");
    // Every return counts, whatever its kind; for a representative, the returns of his sales (the
    // return header keeps no representative of its own).
    ConsultaRel devolucoes;
    devolucoes.sql = QStringLiteral("select DEVMERCVENDAS.CDMRC, MERCAD.DESCRMERC, CABDEVVENDAS.DTDEVOL,"
                                    " DEVMERCVENDAS.QUANTIDADE, DEVMERCVENDAS.CDLOJA from DEVMERCVENDAS"
                                    " join MERCAD on MERCAD.CDMRC = DEVMERCVENDAS.CDMRC"
                                    " join CABDEVVENDAS on %1"
                                    " join CLIENTES on CLIENTES.CDCLIE = CABDEVVENDAS.CDCLIE"
                                    " where extract(year from CABDEVVENDAS.DTDEVOL) = :ANO")
                         .arg(JuncaoItensDoDocumento(DocumentoComItens::DevolucaoVenda, QStringLiteral("DEVMERCVENDAS"),
                                                     QStringLiteral("CABDEVVENDAS")));
    devolucoes.parametros.insert(QStringLiteral("ANO"), *ano);
    devolucoes.Loja(QStringLiteral("DEVMERCVENDAS.CDLOJA"));
    // A copy with just the table names changed: the same filters then address the return header
    // and its items.
    EditsVendasProduto editsDevolucao = edits;
    editsDevolucao.cabecalho = "CABDEVVENDAS";
    editsDevolucao.itens = "DEVMERCVENDAS";
    AplicaFiltrosVendasProduto(devolucoes, editsDevolucao, CondicaoVendaDoRepresentante());
    devolucoes.sql += QStringLiteral(" order by DEVMERCVENDAS.CDLOJA, DEVMERCVENDAS.CDMRC");

    // The sales found, the year's returns are read and both fill the months.
    const auto meses = [&] {
        // Stays false if the reading is interrupted by an exception, so a half-filled table is not
        // reported as ready. The lambda holds this method's locals by reference and must run
        // before the method returns.
        bool lido = false;
        protegido([&] {
            AcumulaConsulta(*Qr_relatorio, "DTVND", 1);
            Qr_Relatorio1->close();
            Qr_Relatorio1->setSql(devolucoes.sql);
            for (auto it = devolucoes.parametros.cbegin(); it != devolucoes.parametros.cend(); ++it)
                Qr_Relatorio1->setParam(it.key(), it.value());
            Qr_Relatorio1->open();
            AcumulaConsulta(*Qr_Relatorio1, "DTDEVOL", -1);
            lido = true;
        });
        // The folding leaves the table on the last row touched; the report starts from the first.
        if (lido)
            ClientDataSetProdutos->first();
        return lido;
    };
    const bool texto = RgVende->ItemIndex() == 0;
    ListaRelatorio(*Qr_relatorio, vendas, texto ? QuickRep1 : QckRelPosicao, QrLblEmpresa, QrLblParametros, texto,
                   QStringLiteral("Não foram encontrados registros."), meses);
}

// Takes the month from 0 to 11, unlike Acumula, which works from the date's 1 to 12.
QString TFrm_RelVendasPorProduto6::Mes(int mes) const
{
    return QString::number(ClientDataSetProdutos->fieldByName(QLatin1String(kMesesVenda[mes])).asInteger());
}

// Called once, by the constructor. The bands keep references to the table and expressions that
// read its current row, so later runs need no new layout.
void TFrm_RelVendasPorProduto6::MontaRelatorios()
{
    MemTable& t = *ClientDataSetProdutos;
    constexpr double xDescricao = 100, xMes = 470, largura = 47;
    // Shared by both layouts to keep their columns equal. December starts at 470 + 11 * 47 = 987
    // and is 45 wide, ending at 1032, within the 1040 given to the page header.
    const auto linhaProduto = [this, &t](report::Band& b) {
        b.addField(QStringLiteral("cdmrc"), 0, 0, xDescricao - 4);
        b.addField(QStringLiteral("descrmerc"), xDescricao, 0, xMes - xDescricao - 4);
        // The index is captured by value because the expression is evaluated while printing, long
        // after this loop has ended.
        for (int i = 0; i < 12; ++i)
            b.addExpression([this, i] { return Mes(i); }, xMes + i * largura, 0, largura - 2);
    };
    {
        report::Report& r = QckRelPosicao;
        r.documentTitle = QStringLiteral("Relatório Vendas por produto anual");
        r.orientation = report::Orientation::Landscape;
        r.font = QFont(QStringLiteral("Arial"), 8);
        report::Band& cab = CabecalhoRelatorio(r, QStringLiteral("Relatório Vendas por produto anual"), 1040, QrLblEmpresa,
                                               QrLblParametros);
        cab.name = QStringLiteral("PageHeaderBand1");
        cab.addLabel(QStringLiteral("Código"), 0, 80).bold();
        cab.addLabel(QStringLiteral("Descrição"), xDescricao, 80).bold();
        for (int i = 0; i < 12; ++i)
            cab.addLabel(QLatin1String(kVendasProduto6Titulos[i]), xMes + i * largura, 80).bold();
        cab.addHLine(0, 98);
        report::Band& linha = r.detail(t, 16);
        linha.name = QStringLiteral("BandaDetalhe");
        linhaProduto(linha);
        r.summary(4).name = QStringLiteral("Sumario");
    }
    {
        report::Report& r = QuickRep1;
        r.documentTitle = QStringLiteral("Vendas por produto anual");
        r.orientation = report::Orientation::Landscape;
        r.font = QFont(QStringLiteral("Arial"), 8);
        report::Band& titulo = r.title(32);
        titulo.name = QStringLiteral("QRBand1");
        titulo.addLabel(QStringLiteral("Vendas por produto anual"), xDescricao, 0);
        titulo.addLabel(QStringLiteral("Código"), 0, 16);
        titulo.addLabel(QStringLiteral("Descricao"), xDescricao, 16);
        for (int i = 0; i < 12; ++i)
            titulo.addLabel(QLatin1String(kVendasProduto6Titulos[i]), xMes + i * largura, 16);
        report::Band& linha = r.detail(t, 16);
        linha.name = QStringLiteral("QRBand2");
        linhaProduto(linha);
        r.summary(4).name = QStringLiteral("QRBand3");
    }
}
