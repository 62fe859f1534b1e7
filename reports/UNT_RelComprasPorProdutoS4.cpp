/*
 * Builds a filter window and a 17-column landscape report over one query that joins sale items to
 * their product, sale and client. The constructor creates the filters, then the query, then the
 * report layout that is tied to that query. Listing checks the numeric codes, turns the filters
 * into SQL and parameters, and hands both with the report to ListaRelatorio. As each detail line
 * prints, a callback reads the carrier's code from the current row and fills the two carrier
 * columns.
 */
#include "reports/UNT_RelComprasPorProdutoS4.h"

#include "core/DTMQUIROVAL.h"
#include "core/EntidadesRelatorio.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/TransportadorControlados.h"

#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <optional>

TFrm_RelComprasPorProdutos4* Frm_RelComprasPorProdutos4 = nullptr;

TFrm_RelComprasPorProdutos4::TFrm_RelComprasPorProdutos4(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelComprasPorProdutos4"));
    setWindowTitle(QStringLiteral("Vendas de produtos controlados"));
    resize(665, 300);
    move(105, 113);
    Panel1->resize(665, 230);
    conferePorEdit_ = true;
    using D = DescricaoEntidadeRel;
    using E = BuscaEntidadeRel;
    Edt_Cliente = NovoCodigoRel(DescricaoEntidade(D::ClienteCodigo), {}, "Edt_Cliente",
                                QStringLiteral("Cliente ..................."), 8, 8, 70, 9, "BtnCliente", "lblcliente");
    // The client has no lookup window.
    BotaoDe(Edt_Cliente)->hide();
    Edt_MercIni = NovoCodigoRel(DescricaoEntidade(D::Produto), [] { return BuscaEntidade(E::Produto); }, "Edt_MercIni",
                                QStringLiteral("Produto Inicial  ....."), 8, 34, 120, 14, "BtnMercIni", "LblDsProduto");
    Edt_mercfim = NovoCodigoRel(DescricaoEntidade(D::Produto), [] { return BuscaEntidade(E::Produto); }, "Edt_mercfim",
                                QStringLiteral("Produto Final ........."), 8, 60, 120, 14, "BtnMercFim", "LblDsProduto1");
    LookupPorF2(Edt_MercIni);
    LookupPorF2(Edt_mercfim);
    data1 = NovaData("data1", QStringLiteral("Data Inicial............"), 8, 86);
    data2 = NovaData("data2", QStringLiteral("Data Final.............."), 8, 112);
    Edt_Grupo = NovoCodigoRel(DescricaoEntidade(D::Grupo), [] { return BuscaEntidade(E::Grupo); }, "Edt_Grupo",
                              QStringLiteral("Grupo  ...................."), 8, 138, 40, 3, "BtnGrupo", "LblDescGrupo");
    Edt_sgrupo = NovoCodigoRel(DescricaoEntidade(D::SubGrupo), [] { return BuscaEntidade(E::SubGrupo); }, "Edt_sgrupo",
                               QStringLiteral("SubGrupo  .............."), 8, 164, 40, 3, "BtnSubgrupo", "LblDescSGrupo");
    // The description labels belong to the code fields made above, so they can be fetched only
    // once those fields exist.
    lblcliente = RotuloDe(Edt_Cliente);
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDsProduto1 = RotuloDe(Edt_mercfim);
    LblDescGrupo = RotuloDe(Edt_Grupo);
    LblDescSGrupo = RotuloDe(Edt_sgrupo);
    NovoAviso(8, 196, 640);
    // Must exist before MontaRelatorio, which binds the detail band and the carrier callback to
    // it. The window is its parent and frees it.
    Qr_relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_relatorio->setObjectName(QStringLiteral("Qr_relatorio"));
    FechaAoSair({DmQuiroval->Qr_Grupos, DmQuiroval->Qr_SGrupos});
    MontaRelatorio();
}

TFrm_RelComprasPorProdutos4::~TFrm_RelComprasPorProdutos4()
{
    // The global may already name another window, so it is cleared only when it points at this
    // one.
    if (Frm_RelComprasPorProdutos4 == this)
        Frm_RelComprasPorProdutos4 = nullptr;
}

// Each filter adds its condition and its value to the same ConsultaRel, so the text and the
// parameters stay in step. The select ends inside an open where clause, which the filters extend.
std::optional<ConsultaRel> TFrm_RelComprasPorProdutos4::MontaConsulta() const
{
    ConsultaRel c;
    // The joins are inner: an item whose product, sale or client row is missing does not appear in
    // the list.
    c.sql = QStringLiteral("select MERCVENDAS.CDLOJA, MERCVENDAS.CDMRC, MERCVENDAS.COR, MERCVENDAS.QUANTIDADE,"
                           " CABVENDAS.DTVND, CABVENDAS.NFE, CABVENDAS.CDTRANSPORTADOR, MERCAD.CDMRCFRN, MERCAD.DESCRMERC,"
                           " MERCAD.NOMECONTROLADO, MERCAD.CONCENTRACAO, MERCAD.DENSIDADE, MERCAD.UNIDADE1, MERCAD.TIPO1,"
                           " MERCAD.NCM1, CLIENTES.NOME, CLIENTES.CGC"
                           " from MERCVENDAS join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC"
                           " join CABVENDAS on %1"
                           " join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE"
                           " where MERCVENDAS.CDLOJA = :CdLoja")
                .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS")));
    c.parametros.insert(QStringLiteral("CdLoja"), LojaAtual());
    c.Datas(QStringLiteral("CABVENDAS.DTVND"), data1->date(), data2->date());
    const QString cliente = Edt_Cliente->text().trimmed();
    // An empty field goes in as an invalid QVariant, because toLongLong on empty text would give 0
    // and ask for client 0.
    c.Igual(QStringLiteral("CABVENDAS.CDCLIE"), QStringLiteral("CDCLIE"), cliente.isEmpty() ? QVariant() : QVariant(cliente.toLongLong()));
    c.Igual(QStringLiteral("MERCAD.CDGRUPO"), QStringLiteral("CDGRUPO"), Edt_Grupo->text());
    c.Igual(QStringLiteral("MERCAD.CDSGRUP"), QStringLiteral("CDSGRUP"), Edt_sgrupo->text());
    c.Faixa(QStringLiteral("MERCVENDAS.CDMRC"), QStringLiteral("CDMRC"), Edt_MercIni->text(), Edt_mercfim->text());
    if (!c.ClientesVisiveis())
        return std::nullopt;
    // Has to come last: a condition appended after the order by would be invalid SQL.
    c.sql += QStringLiteral(" order by MERCVENDAS.CDLOJA, MERCVENDAS.CDMRC, MERCVENDAS.COR");
    return c;
}

void TFrm_RelComprasPorProdutos4::TFrame11TbListarClick()
{
    // Runs before the query is built, since MontaConsulta converts the client's code without
    // checking the conversion itself.
    if (!CodigosNumericosLegiveis())
        return;
    Aguarde aguarde(LblAviso);
    const std::optional<ConsultaRel> c = MontaConsulta();
    if (!c)
        return;
    if (Frm_principal)
        Qr_relatorio->setDisplayFormat(QStringLiteral("QUANTIDADE"), Frm_principal->FormatoDecimais);
    ListaRelatorio(*Qr_relatorio, *c, QuickRep1, nullptr, nullptr, true);
}

void TFrm_RelComprasPorProdutos4::MontaRelatorio()
{
    Query& q = *Qr_relatorio;
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Vendas de produtos controlados");
    r.orientation = report::Orientation::Landscape;
    r.font = QFont(QStringLiteral("Arial"), 8);
    // Columns are laid out in this order; `caracteres` is the width of the data in characters, not
    // in report units.
    const struct {
        const char* titulo;
        const char* campo;   // empty: the carrier's name or CNPJ
        int caracteres;
    } colunas[] = {{"Refer.", "CDMRC", 14},          {"Cod Fabricante", "CDMRCFRN", 25},
                   {"Embalagem", "COR", 10},         {"Descricao Item", "DESCRMERC", 70},
                   {"Cliente", "NOME", 62},          {"Qtde", "QUANTIDADE", 12},
                   {"CNPJ", "CGC", 14},              {"Data emissao", "DTVND", 10},
                   {"NF-e", "NFE", 9},               {"Transportador", "", 62},
                   {"CNPJ Transp.", "", 18},         {"Nome controlado", "NOMECONTROLADO", 40},
                   {"Concentracao", "CONCENTRACAO", 9}, {"Densidade", "DENSIDADE", 10},
                   {"Unidade", "UNIDADE1", 3},       {"Tipo de controle", "TIPO1", 1},
                   {"NCM", "NCM1", 8}};
    report::Band& titulo = r.title(16);
    titulo.name = QStringLiteral("QRBand1");
    report::Band& det = r.detail(q, 16);
    det.name = QStringLiteral("BandaDetalhe");
    report::Label* transportador = nullptr;
    report::Label* cnpj = nullptr;
    constexpr double celula = 6.3;
    double x = 0;
    for (const auto& c : colunas) {
        titulo.addLabel(QString::fromLatin1(c.titulo), x, 0);
        // A column with a field name prints that field of the current row; one without gets an
        // empty label that the callback below fills.
        if (*c.campo) {
            auto& f = det.addField(QString::fromLatin1(c.campo), x, 0);
            if (QByteArray(c.campo) == "DTVND")
                f.format(QStringLiteral("dd/mm/yyyy"));
        } else {
            // The first column without a field becomes the carrier's name and the second its CNPJ,
            // so their order in the table above matters.
            auto& l = det.addLabel(QString(), x, 0);
            (transportador ? cnpj : transportador) = &l;
        }
        // A column is as wide as the longer of its data and its title, plus one character of
        // space. "Refer." takes (14 + 1) * 6.3 = 94.5, so the next column starts there; "Tipo de
        // controle" holds one character of data but its 16-letter title gives 17 * 6.3 = 107.1.
        x += (std::max<int>(c.caracteres, static_cast<int>(std::strlen(c.titulo))) + 1) * celula;
    }
    // The sale's carrier is a supplier's code kept as text: one that is no number, or that names
    // no supplier, leaves both columns empty.
    det.beforePrint = [&q, transportador, cnpj](report::Band&, bool&) {
        // This runs while the report prints, long after MontaRelatorio has returned, so it holds
        // the label pointers by value and refers to the window's own query.
        const QString codigo = q.fieldByName(QStringLiteral("CDTRANSPORTADOR")).asString().trimmed();
        // Only the digits 0 to 9 are accepted: " 12 " is trimmed and looks up supplier 12, while
        // "12A", "-3" and an empty code look up nothing.
        const bool numero = !codigo.isEmpty() &&
                            std::all_of(codigo.cbegin(), codigo.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        PreencheTransportador(*transportador, *cnpj, numero ? std::optional<qint64>(codigo.toLongLong()) : std::nullopt);
    };
}
