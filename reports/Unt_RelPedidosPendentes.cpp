/*
 * Lists the items of pending purchase orders whose ordered and served quantities differ, grouped
 * by order, with the value still to come. The constructor creates the filter fields and then the
 * layout around IBQryRelatorio; QrPedidos serves just the order lookup. On a click Monta turns the
 * filters into SQL, parameters and a filter line, or returns nothing, and MostraValores shows or
 * hides the money items before ListaRelatorio runs. While printing, the detail hook feeds the
 * order sums and the grand sum, and the order footer clears the order sums once it has printed.
 */
#include "reports/Unt_RelPedidosPendentes.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelPedidosPendentes* Frm_RelPedidosPendentes = nullptr;

namespace {

// The pending orders of the lookup, of the typed supplier only when one is filled.
BuscaTelaCampo PedidosPendentesBusca(Query* consulta, const QString& fornecedor)
{
    BuscaTelaCampo b;
    b.consulta = consulta;
    b.tabela = QStringLiteral("CABPEDFORN join FORNEC on FORNEC.CDFRN = CABPEDFORN.CDFRN");
    b.campos = QStringLiteral("CABPEDFORN.NPEDIDO, CABPEDFORN.DTPEDIDO, FORNEC.FANTASIAFORNEC");
    b.condicao = QStringLiteral(" where CABPEDFORN.SITUACAO = 'P' ");
    bool numero = false;
    // Empty or non-numeric text leaves numero false, and the lookup then covers the pending orders
    // of all suppliers; "12" adds the condition with 12 bound as a parameter.
    const qlonglong codigo = fornecedor.trimmed().toLongLong(&numero);
    if (numero) {
        b.condicao += QStringLiteral(" and CABPEDFORN.CDFRN = :FORNECEDOR ");
        b.parametros = {{QStringLiteral("FORNECEDOR"), codigo}};
    }
    // Assembled after the supplier condition has been appended to condicao, otherwise the text
    // would lack it; the ordering is kept apart in ordem.
    b.sql = QStringLiteral("select ") + b.campos + QStringLiteral(" from ") + b.tabela + b.condicao;
    b.ordem = QStringLiteral(" order by CABPEDFORN.NPEDIDO");
    b.colunas = {{QStringLiteral("NPEDIDO"), QStringLiteral("Pedido"), 80},
                 {QStringLiteral("DTPEDIDO"), QStringLiteral("Data do Pedido"), 110},
                 {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fantasia"), 500}};
    b.chave = QStringLiteral("NPEDIDO");
    b.titulo = QStringLiteral("Pedidos Pendentes");
    return b;
}

} // namespace

// Both queries are created before the body runs, because the order lookup is given QrPedidos and
// MontaRelatorio binds the detail band to IBQryRelatorio.
TFrm_RelPedidosPendentes::TFrm_RelPedidosPendentes(QWidget* parent)
    : TFiltroRelatorio(parent),
      IBQryRelatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      QrPedidos(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelPedidosPendentes"));
    setWindowTitle(QStringLiteral("Pedidos Pendentes"));
    resize(760, 250);
    TFrame11->Label1->setText(QStringLiteral("Pedidos pendentes  "));
    Panel1->setGeometry(0, 69, 760, 181);

    Edt_FornecIni = NovoCodigo(TipoCodigoRel::Fornecedor, "Edt_FornecIni", QStringLiteral("Fornecedor"), 8, 8, 90,
                               kDigitosCodigoFornecedor, "BtnfornecIni", "LblFornecedor1");
    // NovoCodigo has just created the label and the button under the names given to it; these two
    // lines fetch them, so they must follow it.
    LblFornecedor1 = RotuloDe(Edt_FornecIni);
    BtnfornecIni = BotaoDe(Edt_FornecIni);
    Edt_PedIni = NovoEdit("Edt_PedIni", QStringLiteral("Pedido"), 8, 36, 90, 9);
    AceitaSoNumeros(Edt_PedIni, true);
    conferidos_.append(Edt_PedIni);
    // The lambda reads the supplier field each time it runs, so the lookup follows what is typed
    // at that moment and not the text at construction.
    BtnPed1 = NovoBotao("BtnPed1", Edt_PedIni, [this] { return PedidosPendentesBusca(QrPedidos.get(), Edt_FornecIni->text()); }, nullptr);
    Edt_Data1 = NovaDataMascara("Edt_Data1", QStringLiteral("Data do pedido inicial"), 8, 64);
    Edt_Data2 = NovaDataMascara("Edt_Data2", QStringLiteral("Data do pedido final"), 8, 92);

    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    rg1 = new TRadioGroup(QStringLiteral("Todas as empresas ?"), simNao, Panel1);
    rg1->setObjectName(QStringLiteral("rg1"));
    rg1->setGeometry(500, 8, 220, 44);
    rg1->EmLinha();
    // Index 1 is "Não", so by default the listing is limited to the current store; Monta tests for
    // this index, and changing the order of simNao would reverse its meaning.
    rg1->setItemIndex(1);
    RgImprimir = new TRadioGroup(QStringLiteral("Imprimir valores ?"), simNao, Panel1);
    RgImprimir->setObjectName(QStringLiteral("RgImprimir"));
    RgImprimir->setGeometry(500, 58, 220, 44);
    RgImprimir->EmLinha();
    // Index 0 is "Sim": values are printed unless the user chooses otherwise.
    RgImprimir->setItemIndex(0);

    // Fills valores_, so it has to run before the first call to MostraValores.
    MontaRelatorio();
}

TFrm_RelPedidosPendentes::~TFrm_RelPedidosPendentes()
{
    // Leaves the global alone when it already points at another instance.
    if (Frm_RelPedidosPendentes == this)
        Frm_RelPedidosPendentes = nullptr;
}

void TFrm_RelPedidosPendentes::FormShow()
{
    move(105, 113);
    LblFornecedor1->clear();
    Edt_FornecIni->setFocus();
}

void TFrm_RelPedidosPendentes::closeEvent(QCloseEvent* event)
{
    // Either object may be null, and that must not keep the base class from handling the close
    // event.
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    if (DmQuiroval->Qr_Fornec)
        DmQuiroval->Qr_Fornec->close();
    TFiltroRelatorio::closeEvent(event);
}

// The filters are checked in turn and the first unreadable one ends the method. parametros_ and
// the display formats are touched only after all the checks, so a refused attempt leaves the
// previous parameter line as it was.
std::optional<ConsultaRel> TFrm_RelPedidosPendentes::Monta()
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    const QString pedido = Edt_PedIni->text().trimmed();
    bool pedidoInteiro = pedido.isEmpty();
    const qlonglong numeroPedido = pedido.toLongLong(&pedidoInteiro);
    // toLongLong reports failure for empty text as well, hence the separate test: an empty field
    // means no order filter, while "12a" stops here with a message and the focus back in the
    // field.
    if (!pedido.isEmpty() && !pedidoInteiro) {
        AvisoUsuario(QStringLiteral("O número do pedido deve ser um número inteiro."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_PedIni->setFocus();
        return std::nullopt;
    }
    QDate data1, data2;
    // Passing this check does not mean that a date was given; the branches below test isValid on
    // each one.
    if (!DataDaMascaraRel(Edt_Data1, data1) || !DataDaMascaraRel(Edt_Data2, data2))
        return std::nullopt;

    QVariantMap p;
    // The comparison is <>, so an item with 10 ordered and 10 served drops out, while one with 10
    // ordered and 4 served stays.
    QString sql = QStringLiteral(
        "select CABPEDFORN.NPEDIDO, CABPEDFORN.DTPEDIDO, CABPEDFORN.CDLOJA, CABPEDFORN.CDFRN, FORNEC.FANTASIAFORNEC,"
        " MERCPEDFORNEC.CDMRC, MERCPEDFORNEC.COR, MERCAD.DESCRMERC, MERCPEDFORNEC.CDMRCFRN, MERCPEDFORNEC.QUANTPED,"
        " MERCPEDFORNEC.QUANTATEND, MERCPEDFORNEC.PRUNIT, MERCPEDFORNEC.DESCONTO, MERCPEDFORNEC.DTPREVENTR\n"
        "from CABPEDFORN join MERCPEDFORNEC on ") +
                  JuncaoItensDoDocumento(DocumentoComItens::PedidoCompra, QStringLiteral("MERCPEDFORNEC"), QStringLiteral("CABPEDFORN")) +
                  QStringLiteral("\njoin MERCAD on MERCAD.CDMRC = MERCPEDFORNEC.CDMRC\n"
                                 "join FORNEC on FORNEC.CDFRN = MERCPEDFORNEC.CDFRN\n"
                                 "where CABPEDFORN.SITUACAO = 'P' and MERCPEDFORNEC.QUANTPED <> MERCPEDFORNEC.QUANTATEND");
    // With "Sim" no store condition is added, and the CDLOJA column of each line tells which store
    // it belongs to.
    if (rg1->ItemIndex() == 1) {
        sql += QStringLiteral(" and CABPEDFORN.CDLOJA = :LOJA");
        p.insert(QStringLiteral("LOJA"), LojaAtual());
    }
    QString linha = QStringLiteral("Filtro: ");
    // Condition, parameter name and caption travel in one entry, so the SQL, the bound values and
    // the filter line stay in step.
    AplicaCondicoesRel({{Edt_FornecIni, " and CABPEDFORN.CDFRN = :FORNECEDOR", "FORNECEDOR", true, " Fornecedor "}}, sql, p,
                       &linha);
    if (!pedido.isEmpty()) {
        sql += QStringLiteral(" and CABPEDFORN.NPEDIDO = :PEDIDO");
        p.insert(QStringLiteral("PEDIDO"), numeroPedido);
        linha += QStringLiteral(" pedido ") + pedido;
    }
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // Two dates make a range that includes both ends, and a reversed pair matches nothing. A
    // single date, in whichever field, matches that day alone and is not an open-ended range. With
    // neither, no date condition is added.
    if (data1.isValid() && data2.isValid()) {
        sql += QStringLiteral(" and MERCPEDFORNEC.DTPREVENTR between :DATA1 and :DATA2");
        p.insert(QStringLiteral("DATA1"), data1);
        p.insert(QStringLiteral("DATA2"), data2);
        linha += QStringLiteral(". Data  entre  ") + data1.toString(formato);
    } else if (data1.isValid()) {
        sql += QStringLiteral(" and MERCPEDFORNEC.DTPREVENTR = :DATA1");
        p.insert(QStringLiteral("DATA1"), data1);
        linha += QStringLiteral(". Data ") + data1.toString(formato);
    } else if (data2.isValid()) {
        sql += QStringLiteral(" and MERCPEDFORNEC.DTPREVENTR = :DATA2");
        p.insert(QStringLiteral("DATA2"), data2);
        linha += QStringLiteral(", Data ") + data2.toString(formato);
    }
    // The order number comes first because the report groups on it: rows of one order must be
    // adjacent, or its header and footer would print more than once with partial sums.
    sql += QStringLiteral("\norder by CABPEDFORN.NPEDIDO, MERCAD.CDMRCFRN, MERCPEDFORNEC.CDMRC");
    parametros_ = linha;
    const QString decimais = Frm_principal ? Frm_principal->FormatoDecimais : QString();
    IBQryRelatorio->setDisplayFormat(QStringLiteral("QUANTPED"), decimais);
    IBQryRelatorio->setDisplayFormat(QStringLiteral("QUANTATEND"), decimais);
    return ConsultaRel{sql, p, linha};
}

void TFrm_RelPedidosPendentes::TFrame11TbListarClick()
{
    // The return inside the lambda leaves only the lambda, which is enough here because nothing
    // follows the protegido call.
    protegido([&] {
        const std::optional<ConsultaRel> c = Monta();
        if (!c)
            return;
        // Set before each listing and in both directions, since the same layout is reused and
        // would otherwise keep the choice of the previous run.
        MostraValores(RgImprimir->ItemIndex() == 0);
        ListaRelatorio(*IBQryRelatorio, *c, QuickRep1, QrLblEmpresa, QrLblParametros, false,
                       QStringLiteral("Não foram encontrados pedidos pendentes."));
    });
}

// Hides the money captions, fields and totals collected in valores_ while the quantities stay. The
// summary band holds nothing but the grand total, so it is switched as a whole and not item by
// item.
void TFrm_RelPedidosPendentes::MostraValores(bool mostra)
{
    for (report::Item* i : valores_)
        i->visible = mostra;
    if (report::Band* sumario = QuickRep1.band(report::BandKind::Summary))
        sumario->visible = mostra;
}

void TFrm_RelPedidosPendentes::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Pedidos de Compra Pendentes");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Landscape;
    r.font.setPointSizeF(8);
    // A second printing from the preview starts its sums again.
    r.beforePrint = [this](report::Report&, bool&) {
        // The grand sum is cleared nowhere else; the order sums are also cleared after each order
        // footer.
        quantidadePedido_ = 0;
        valorPedido_ = valorGeral_ = ZeroRel();
    };
    Query& q = *IBQryRelatorio;
    // The bands keep these lambdas after this method returns. q refers to the form's own query and
    // stays valid, but numero and totalLinha are locals, so whatever uses them later must capture
    // them by value.
    const auto numero = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asFloat(); };
    // The net unit price times the whole quantity still pending, in exact decimals, rounded once.
    const auto totalLinha = [&q, numero] {
        // Each quantity is rounded before the subtraction, so floating-point residue in the fields
        // does not reach the product.
        const double pendente =
            ArredondaQuantidadeRel(numero("QUANTPED")) - ArredondaQuantidadeRel(numero("QUANTATEND"));
        // DESCONTO is an amount per unit, not a percentage: 10 ordered, 4 served, price 2.50 and
        // discount 0.50 give 6 x 2.00 = 12.00.
        return ProdutoRel(MenosRel(ExatoRel(q.fieldByName(QStringLiteral("PRUNIT"))), ExatoRel(q.fieldByName(QStringLiteral("DESCONTO")))),
                          ExatoRel(pendente));
    };

    report::Band& cab = r.columnHeader(100);
    cab.name = QStringLiteral("QRBand1");
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 18);
    cab.addSystemData(report::SysKind::Time, 36, 18);
    // This label and QrLblParametros start blank and are handed to ListaRelatorio at each listing.
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Pedidos de Compra Pendentes"), 0, 22).fullWidth().alignCenter().bold().fontSize(10);
    cab.addLabel(QStringLiteral("Página :"), 900, 2);
    cab.addSystemData(report::SysKind::PageNumber, 950, 2);
    QrLblParametros = &cab.addLabel(QString(), 0, 42);
    cab.addHLine(0, 60);
    // direita right-aligns a caption over a numeric column and valor marks the money columns. x
    // and largura repeat the positions of the detail fields below, so the two sets must be changed
    // together.
    const struct {
        const char* titulo;
        double x, largura;
        bool direita, valor;
    } titulos[] = {{"Local", 0, 34, false, false},       {"Cód.", 36, 96, false, false},
                   {"Embal.", 134, 60, false, false},    {"Descrição", 196, 300, false, false},
                   {"Referência", 498, 130, false, false}, {"Qtde Ped", 630, 66, true, false},
                   {"Qtde Atend", 698, 66, true, false}, {"Pr Unit", 766, 70, true, true},
                   {"Desconto", 838, 60, true, true},    {"Pr Total", 900, 80, true, true}};
    for (const auto& t : titulos) {
        auto& l = cab.addLabel(QString::fromUtf8(t.titulo), t.x, 66, t.largura);
        l.bold();
        if (t.direita)
            l.alignRight();
        // A new money column has to be registered in valores_ here and in the detail band, or it
        // would stay visible when values are switched off.
        if (t.valor)
            valores_ << &l;
    }
    cab.addHLine(0, 84);

    auto& pedido = r.addGroup(QStringLiteral("NPEDIDO"));
    pedido.name = QStringLiteral("GrupoPedido");
    report::Band& cabPedido = pedido.header(20);
    cabPedido.name = QStringLiteral("GrupoPedido");
    cabPedido.addLabel(QStringLiteral("Pedido nº"), 0, 2).bold();
    cabPedido.addField(QStringLiteral("NPEDIDO"), 60, 2, 70).bold();
    cabPedido.addLabel(QStringLiteral("Fornecedor"), 140, 2).bold();
    cabPedido.addField(QStringLiteral("FANTASIAFORNEC"), 210, 2, 300);
    cabPedido.addLabel(QStringLiteral("Dt. Pedido"), 520, 2).bold();
    cabPedido.addField(QStringLiteral("DTPEDIDO"), 590, 2, 70).format(QStringLiteral("dd/mm/yyyy"));
    cabPedido.addLabel(QStringLiteral("Dt. Prevista de entrega"), 680, 2).bold();
    // The group header prints on the order's first row: the date of its first listed item.
    cabPedido.addField(QStringLiteral("DTPREVENTR"), 830, 2, 70).format(QStringLiteral("dd/mm/yyyy"));

    report::Band& det = r.detail(q, 16);
    det.name = QStringLiteral("BandaDetalhe");
    det.addField(QStringLiteral("CDLOJA"), 0, 0, 34);
    det.addField(QStringLiteral("CDMRC"), 36, 0, 96);
    det.addField(QStringLiteral("COR"), 134, 0, 60);
    det.addField(QStringLiteral("DESCRMERC"), 196, 0, 300);
    det.addField(QStringLiteral("CDMRCFRN"), 498, 0, 130);
    det.addField(QStringLiteral("QUANTPED"), 630, 0, 66).alignRight();
    det.addField(QStringLiteral("QUANTATEND"), 698, 0, 66).alignRight();
    valores_ << &det.addField(QStringLiteral("PRUNIT"), 766, 0, 70).format(QStringLiteral(",0.0000")).alignRight();
    valores_ << &det.addField(QStringLiteral("DESCONTO"), 838, 0, 60).format(QStringLiteral(",0.00")).alignRight();
    // The same function serves the printed amount and the sums in beforePrint, so a line and its
    // share of the total agree.
    valores_ << &det.addExpression([totalLinha] { return ValorRel(totalLinha()); }, 900, 0, 80).alignRight();
    // Line totals of 12.00 and 8.00 give 20.00 in the order footer; the next order starts again
    // from zero while valorGeral_ goes on from 20.00.
    det.beforePrint = [this, numero, totalLinha](report::Band&, bool&) {
        const Decimal total = totalLinha();
        SomaRel(valorPedido_, total);
        SomaRel(valorGeral_, total);
        // Adds up the ordered quantity, not the pending one, to match the "Qtde Ped" column under
        // which the footer prints it.
        quantidadePedido_ += ArredondaQuantidadeRel(numero("QUANTPED"));
    };

    report::Band& rodape = pedido.footer(20);
    rodape.name = QStringLiteral("FooterPedido");
    rodape.frame.top = true;
    rodape.addExpression([&q] { return QStringLiteral("TOTAL DO PEDIDO ") + q.fieldByName(QStringLiteral("NPEDIDO")).asString(); },
                         196, 3).bold();
    rodape.addExpression([this] { return InteiroRel(quantidadePedido_); }, 630, 3, 66).alignRight().bold();
    valores_ << &rodape.addExpression([this] { return ValorRel(valorPedido_); }, 900, 3, 80).alignRight().bold();
    // The sums are cleared after the footer because its own expressions still read them; clearing
    // them earlier would print zeros. valorGeral_ is left alone for the summary.
    rodape.afterPrint = [this](report::Band&, bool) {
        quantidadePedido_ = 0;
        valorPedido_ = ZeroRel();
    };

    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("TOTAL GERAL"), 196, 4).bold();
    // 880 plus 100 ends at 980, as does the "Pr Total" column with 900 plus 80, so the
    // right-aligned amounts line up while the grand total has more room.
    sumario.addExpression([this] { return ValorRel(valorGeral_); }, 880, 4, 100).alignRight().bold();
}
