/*
 * Runs the filter panel of an invoice report, turns its fields into a query and prints the rows
 * through one of two layouts: grouped by client with subtotals, or a plain list. Both layouts are
 * built once with the form and share the query, the running totals and the record count. Listing
 * clears those totals, builds the query and picks the layout from the chosen order. During
 * printing, the detail band's handler works out the line's value and adds it up before the columns
 * and footers read the members.
 */
#include "reports/RelatorioNotasFiscais.h"

#include "core/DTMQUIROVAL.h"
#include "core/EntidadesRelatorio.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QByteArrayView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include <utility>

// With formulario set, the window and panel are 70 pixels taller (330 against 260, 260 against
// 190), and the layouts gain the model and status columns.
TFiltroNotasFiscais::TFiltroNotasFiscais(bool formulario, QWidget* parent)
    : TFiltroRelatorio(parent), formulario_(formulario)
{
    resize(665, formulario ? 330 : 260);
    move(105, 113);
    Panel1->resize(665, formulario ? 260 : 190);
    FiltroCodigoRel cliente = DescricaoEntidade(DescricaoEntidadeRel::Cliente);
    cliente.filtroCampo = QStringLiteral("STATUS");
    cliente.filtroValor = QStringLiteral("A");
    Edt_Cliente = NovoCodigoRel(cliente, [] {
        BuscaTelaCampo b = BuscaEntidade(BuscaEntidadeRel::ClienteConsultas);
        b.ordem.clear();
        return b;
    }, "Edt_Cliente", QStringLiteral("Cliente ..........."), 8, 8, 70, 9, "BtnClienteIni", "LblDsCliente1");
    LblDsCliente1 = RotuloDe(Edt_Cliente);
    Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data inicial ...."), 8, 36);
    Dtp_Data2 = NovaData("Dtp_Data2", QStringLiteral("Data final ....."), 8, 64);
    RgOrdem = new TRadioGroup(QStringLiteral("Imprime por ordem de:"), {QStringLiteral("Nota Fiscal"), QStringLiteral("Cliente")},
                              Panel1);
    RgOrdem->setObjectName(QStringLiteral("RgOrdem"));
    RgOrdem->setGeometry(8, 96, 200, 64);
    RgOrdem->setItemIndex(0);
    NovoAviso(220, 130, 380);

    // Must exist before the MontaRelatorio calls below, which dereference it and bind their detail
    // bands to it.
    Qr_Relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_Relatorio->setObjectName(QStringLiteral("Qr_Relatorio"));
    FechaAoSair({DmQuiroval->Qr_ClientesConsultas});
    MontaRelatorio(QuickRep1, true);
    MontaRelatorio(QuickRep2, false);
}

TFiltroNotasFiscais::~TFiltroNotasFiscais() = default;

void TFiltroNotasFiscais::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    TFiltroRelatorio::closeEvent(event);
}

// Builds the select, then its conditions, then the order. The order by is appended to the same
// text, so a new condition has to go in before it. Returns nullopt when ClientesVisiveis refuses,
// and the caller then lists nothing.
std::optional<ConsultaRel> TFiltroNotasFiscais::MontaConsulta() const
{
    const QString tabela = TabelaNotas();
    ConsultaRel c;
    c.sql = SelecaoNotas();
    c.Loja(tabela + QStringLiteral(".CDLOJA"));
    c.Datas(tabela + QLatin1Char('.') + ColunaData(), Dtp_Data1->date(), Dtp_Data2->date(),
            QStringLiteral("Filtro: Data entre  %1 e %2"));
    const QString codigo = Edt_Cliente->text().trimmed();
    // An empty code is passed as a null QVariant, not as 0, so "no client chosen" stays distinct
    // from a number. toLongLong gives 0 for unreadable text, hence the code check at the start of
    // the listing.
    c.Igual(tabela + QStringLiteral(".CDCLIE"), QStringLiteral("CDCLIE"), codigo.isEmpty() ? QVariant() : QVariant(codigo.toLongLong()),
            QStringLiteral(". Clientes %1"));
    CondicoesProprias(c);
    if (!c.ClientesVisiveis())
        return std::nullopt;
    // The grouped layout breaks on FANTASIA, so that column has to lead the sort; NF then orders
    // the notes inside each client. SelecaoNotas must therefore bring in CLIENTES.
    if (RgOrdem->ItemIndex() == 1)
        c.sql += QStringLiteral(" order by CLIENTES.FANTASIA, %1.NF").arg(tabela);
    else
        c.sql += QStringLiteral(" order by %1.NF").arg(tabela);
    return c;
}

void TFiltroNotasFiscais::TFrame11TbListarClick()
{
    if (!CodigosNumericosLegiveis())
        return;
    TotalCliente = TotalGeral = ZeroRel();
    Registros = 0;
    const QString empresa = Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString();
    // Both layouts get the heading, as the choice between them comes only at the end.
    QrLblEmpresa->setText(empresa);
    LblEmpresa2->setText(empresa);
    const std::optional<ConsultaRel> c = MontaConsulta();
    if (!c)
        return;
    // Set here because the call below is handed only the other layout's filter label.
    LblParametros2->setText(c->linha);
    ListaRelatorio(*Qr_Relatorio, *c, RgOrdem->ItemIndex() == 1 ? QuickRep1 : QuickRep2, nullptr, QrLblParametros);
}

// Runs before each detail line prints, so valorLinha_ is ready when the value column asks for it.
// Lines of 10.00 and 5.50 leave TotalGeral at 15.50 and Registros at 2; the client total moves
// only in the grouped layout.
void TFiltroNotasFiscais::SomaLinha(bool porCliente)
{
    valorLinha_ = ValorDaLinha();
    // The totals add the values as printed, to the cent.
    SomaRel(TotalGeral, valorLinha_);
    if (porCliente)
        SomaRel(TotalCliente, valorLinha_);
    ++Registros;
}

void TFiltroNotasFiscais::MontaRelatorio(report::Report& r, bool porCliente)
{
    Query& q = *Qr_Relatorio;
    r.documentTitle = QStringLiteral("Notas fiscais");
    r.paper = report::Paper::Letter;
    r.font = QFont(QStringLiteral("Arial"), 8);
    // A second print from the preview starts again from zero.
    r.beforePrint = [this](report::Report&, bool&) {
        TotalCliente = TotalGeral = ZeroRel();
        Registros = 0;
    };
    constexpr double largura = 720;
    report::Band& cab = r.columnHeader(100);
    cab.name = porCliente ? QStringLiteral("Cabecalho") : QStringLiteral("Cabecalho2");
    // References to the member pointers, so the labels created below are the ones the listing
    // later fills.
    report::Label*& empresa = porCliente ? QrLblEmpresa : LblEmpresa2;
    report::Label*& parametros = porCliente ? QrLblParametros : LblParametros2;
    empresa = &cab.addLabel(QString(), 0, 2);
    empresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 18);
    cab.addSystemData(report::SysKind::Time, 36, 18);
    cab.addLabel(QStringLiteral("Página :"), largura - 70, 2);
    cab.addSystemData(report::SysKind::PageNumber, largura - 20, 2);
    cab.addLabel(QStringLiteral("Notas fiscais"), 0, 24).fullWidth().alignCenter().bold().fontSize(10);
    parametros = &cab.addLabel(QString(), 0, 46, largura);
    cab.addHLine(0, 66);
    // The columns of the line: number, (trade name,) date, (model, status,) value.
    struct ColunaNota {
        const char* titulo;
        double x;
        const char* campo;   // null: the line's value
        bool soFormulario, soLista;
    };
    // The list puts the trade name at 70 with width 280, ending at 350, so its date starts at 360.
    // The grouped layout has the name in the group header and moves the date up to 90.
    const ColunaNota colunas[] = {
        {"NF", 0, "NF", false, false},
        {"Fantasia", 70, "FANTASIA", false, true},
        {"Emissão", porCliente ? 90.0 : 360.0, formulario_ ? "DTEMISSAO" : "DTVND", false, false},
        {"Modelo", porCliente ? 190.0 : 450.0, "MODELO", true, false},
        {"Status", porCliente ? 260.0 : 520.0, "STATUS", true, false},
        {"Valor", largura, nullptr, false, false},
    };
    report::Band& linha = r.detail(q, 16);
    linha.name = porCliente ? QStringLiteral("BandaDetalhe") : QStringLiteral("QRBand4");
    for (const ColunaNota& c : colunas) {
        // For example, the grouped layout without formulario_ keeps just number, date and value.
        if ((c.soFormulario && !formulario_) || (c.soLista && porCliente))
            continue;
        auto& titulo = cab.addLabel(QString::fromUtf8(c.titulo), c.x, 76);
        titulo.bold();
        if (!c.campo) {
            titulo.alignRight();
            linha.addExpression([this] { return ValorRel(valorLinha_); }, c.x, 0).alignRight();
        } else if (QByteArrayView(c.campo) == "FANTASIA") {
            linha.addField(QString::fromLatin1(c.campo), c.x, 0, 280);
        } else {
            auto& campo = linha.addField(QString::fromLatin1(c.campo), c.x, 0);
            // Covers both possible date columns, DTEMISSAO and DTVND.
            if (QByteArrayView(c.campo).startsWith("DT"))
                campo.format(QStringLiteral("dd/mm/yyyy"));
        }
    }
    cab.addHLine(0, 94);
    linha.beforePrint = [this, porCliente](report::Band&, bool&) { SomaLinha(porCliente); };

    // The total is taken by reference and read at print time; a copy would stay at its value from
    // when the layout was built. Pass only members, since the expression outlives this call.
    const auto total = [](report::Band& banda, const Decimal& valor) {
        banda.addLabel(QStringLiteral("Total (R$)"), largura - 200, 4).bold();
        banda.addExpression([&valor] { return ValorRel(valor); }, largura, 4).alignRight().bold();
    };
    if (porCliente) {
        report::Group& grupo = r.addGroup(QStringLiteral("FANTASIA"));
        grupo.name = QStringLiteral("GrupoCliente");
        report::Band& cabGrupo = grupo.header(20);
        cabGrupo.name = QStringLiteral("HeaderCliente");
        cabGrupo.addField(QStringLiteral("FANTASIA"), 0, 2).bold();
        report::Band& rodape = grupo.footer(22);
        rodape.name = QStringLiteral("FooterCliente");
        rodape.frame.top = true;
        total(rodape, TotalCliente);
        // Cleared after the footer prints, because the footer reads it: a client with 10.00 and
        // 5.00 shows 15.00, and the next one starts from zero.
        rodape.afterPrint = [this](report::Band&, bool) { TotalCliente = ZeroRel(); };
    }
    report::Band& sumario = r.summary(24);
    sumario.name = porCliente ? QStringLiteral("QRBand5") : QStringLiteral("QRBand6");
    sumario.frame.top = true;
    if (porCliente) {
        sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 4).bold();
        sumario.addExpression([this] { return QString::number(Registros); }, 160, 4).bold();
        sumario.addExpression([this] { return ValorRel(TotalGeral); }, largura, 4).alignRight().bold();
    } else {
        total(sumario, TotalGeral);
    }
    // TotalCliente needs no reset here: the last group footer has cleared it, and the plain list
    // never adds to it.
    sumario.afterPrint = [this](report::Band&, bool) {
        TotalGeral = ZeroRel();
        Registros = 0;
    };
}
