/*
 * Lists purchase items one by one, with the product's control data, the supplier and the carrier,
 * on one very wide line each. It reuses the filters, the conditions and the query object of the
 * purchases by product form, but selects its own columns and has its own report layout. Nothing is
 * summed here, so a listing goes straight from Monta to ListaRelatorio with no totals to reset.
 */
#include "reports/Unt_RelComprasPorProdutos3.h"

#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/ReportText.h"
#include "reports/TransportadorControlados.h"

#include <QLabel>

#include <optional>

TFrm_RelComprasPorProduto3* Frm_RelComprasPorProduto3 = nullptr;

TFrm_RelComprasPorProduto3::TFrm_RelComprasPorProduto3(QWidget* parent) : TFrm_RelComprasPorProduto(parent)
{
    setObjectName(QStringLiteral("Frm_RelComprasPorProduto3"));
    setWindowTitle(QStringLiteral("Compras por produto controlados "));
    // The base constructor has already created the filters and Qr_relatorio, to which this layout
    // is bound.
    MontaTexto();
}

TFrm_RelComprasPorProduto3::~TFrm_RelComprasPorProduto3()
{
    if (Frm_RelComprasPorProduto3 == this)
        Frm_RelComprasPorProduto3 = nullptr;
}

std::optional<ConsultaRel> TFrm_RelComprasPorProduto3::Monta()
{
    // The same guard as in the base form: OrigemECondicoes converts the supplier codes to numbers
    // and relies on their being readable.
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    // There is no grouping, so a product bought three times gives three rows. The order goes down
    // to the item number, which keeps the rows of one document in sequence. The null passed to
    // OrigemECondicoes says that no filter line is wanted.
    QVariantMap p;
    // Column by column: the control type is the product's own (MERCAD.TIPO1), never the purchase's TIPO.
    const QString sql = QStringLiteral(
                            "select MERCCOMPRAS.CDLOJA, MERCCOMPRAS.CDMRC, MERCCOMPRAS.CDMRCFRN, MERCCOMPRAS.COR,"
                            " MERCCOMPRAS.QUANTFAT, MERCCOMPRAS.NDOCUM, CABCOMPRAS.DTEMISSAO, CABCOMPRAS.DTENTR,"
                            " CABCOMPRAS.CDFRNFRETE, MERCAD.DESCRMERC, MERCAD.NOMECONTROLADO, MERCAD.CONCENTRACAO,"
                            " MERCAD.DENSIDADE, MERCAD.UNIDADE1, MERCAD.TIPO1 as TIPO1, MERCAD.NCM1, FORNEC.RAZAO, FORNEC.CGC\n") +
                        OrigemECondicoes(p, nullptr) +
                        QStringLiteral("\norder by MERCCOMPRAS.CDLOJA, MERCCOMPRAS.CDMRC, MERCCOMPRAS.COR, CABCOMPRAS.DTENTR,"
                                       " MERCCOMPRAS.CDFRN, MERCCOMPRAS.NDOCUM, MERCCOMPRAS.ITEM");
    Qr_relatorio->setDisplayFormat(QStringLiteral("QUANTFAT"), Frm_principal ? Frm_principal->FormatoDecimais : QString());
    return ConsultaRel{sql, p, {}};
}

void TFrm_RelComprasPorProduto3::TFrame11TbListarClick()
{
    Aguarde aviso(LblAviso);
    protegido([&] {
        // The two null pointers stand for the company and filter labels, which this layout does
        // not have.
        if (const std::optional<ConsultaRel> c = Monta())
            ListaRelatorio(*Qr_relatorio, *c, QckRelControlados, nullptr, nullptr, true);
    });
}

// Builds heading and detail from one table, so a column's heading and value share position and
// width. Adding a column means adding one entry, plus its field in the select of Monta.
void TFrm_RelComprasPorProduto3::MontaTexto()
{
    report::Report& r = QckRelControlados;
    r.documentTitle = QStringLiteral("Compras por produto controlados");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Landscape;
    r.font.setPointSizeF(8);
    Query& q = *Qr_relatorio;
    const struct {
        const char* titulo;
        const char* campo;   // empty: the carrier's name or CNPJ
        double x, largura;
    } colunas[] = {{"Refer.", "CDMRC", 0, 53},
                   {"Cod Fabricante", "CDMRCFRN", 65, 144},
                   {"Embalagem", "COR", 217, 81},
                   {"Descricao Item", "DESCRMERC", 317, 492},
                   {"Fornecedor", "RAZAO", 819, 518},
                   {"Qtde", "QUANTFAT", 1352, 66},
                   {"CNPJ", "CGC", 1452, 143},
                   {"Data emissao", "DTEMISSAO", 1612, 143},
                   {"Data entrada", "DTENTR", 1770, 143},
                   {"NF-e", "NDOCUM", 1929, 143},
                   {"Transportador", "", 2091, 518},
                   {"CNPJ Transp.", "", 2620, 143},
                   {"Nome controlado", "NOMECONTROLADO", 2772, 413},
                   {"Concentracao", "CONCENTRACAO", 3196, 109},
                   {"Densidade", "DENSIDADE", 3316, 109},
                   {"Unidade", "UNIDADE1", 3441, 72},
                   {"Tipo de controle", "TIPO1", 3526, 139},
                   {"NCM", "NCM1", 3673, 104}};

    // The headings stand in the title band, not in a page header, whatever the band's name
    // suggests.
    report::Band& titulo = r.title(16);
    titulo.name = QStringLiteral("PageHeaderBand1");
    report::Band& det = r.detail(q, 16);
    det.name = QStringLiteral("BandaDetalhe");
    report::Label* transportador = nullptr;
    report::Label* cnpj = nullptr;
    for (const auto& c : colunas) {
        const bool qtde = QByteArray(c.campo) == "QUANTFAT";
        // The headings are written without accents, which suits fromLatin1; an accented one would
        // need fromUtf8, as the base form uses.
        auto& t = titulo.addLabel(QString::fromLatin1(c.titulo), c.x, 0, c.largura);
        if (qtde)
            t.alignRight();
        if (*c.campo) {
            auto& f = det.addField(QString::fromLatin1(c.campo), c.x, 0, c.largura);
            // Date columns are recognised by the "DT" prefix of their field name, here DTEMISSAO
            // and DTENTR; a date field named otherwise would not get this format.
            if (qtde)
                f.alignRight();
            else if (QByteArray(c.campo).startsWith("DT"))
                f.format(QStringLiteral("dd/mm/yyyy"));
        } else {
            // Entries without a field are told apart by order: the first becomes the carrier's
            // name, the next its CNPJ. The table must hold both, in that order, because the two
            // pointers are used unchecked below.
            auto& l = det.addLabel(QString(), c.x, 0, c.largura);
            (transportador ? cnpj : transportador) = &l;
        }
    }
    transportador->name = QStringLiteral("lbltransp");
    cnpj->name = QStringLiteral("lblcgc");
    // A purchase without a carrier, or with one no longer registered, leaves both columns empty.
    det.beforePrint = [&q, transportador, cnpj](report::Band&, bool&) {
        // A null code is passed on as no value rather than as a number, so it cannot be mistaken
        // for a carrier with code 0.
        const Field& codigo = q.fieldByName(QStringLiteral("CDFRNFRETE"));
        PreencheTransportador(*transportador, *cnpj, codigo.isNull() ? std::nullopt : std::optional<qint64>(codigo.asInt64()));
    };
}
