/*
 * Turns the table and column names held in documento_ into one query over the period, then writes
 * the rows found as text columns. The constructor creates the query and lays the columns out once;
 * each listing click builds the SQL anew from the filters and runs it through that same layout.
 * Row by row, LeLinha fills linha_ with the looked-up and computed values, while the other columns
 * read the query's current record directly. The layout therefore depends on LeLinha having run for
 * a row before its columns are read.
 */
#include "reports/DocumentosComProdutos.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QVariantMap>

#include <vector>

TFiltroDocumentosComProdutos::TFiltroDocumentosComProdutos(const DocumentoComProdutos& documento, QWidget* parent)
    : TFiltroVendasProduto(parent, FormaFiltroVendas::Documentos), documento_(documento)
{
    // The query has to exist before MontaRelatorio runs, because the column functions made there
    // keep a reference to this very object; replacing it later would leave them dangling.
    Qr_relatorio = new Query(DmQuiroval->DbQuiroval, this);
    Qr_relatorio->setObjectName(QStringLiteral("Qr_relatorio"));
    MontaRelatorio();
}

TFiltroDocumentosComProdutos::~TFiltroDocumentosComProdutos() = default;

std::optional<ConsultaRel> TFiltroDocumentosComProdutos::MontaConsulta() const
{
    const QString cab = QString::fromLatin1(documento_.cabecalho);
    const QString itens = QString::fromLatin1(documento_.itens);
    const QString numero = QString::fromLatin1(documento_.numero);
    // Table and column names cannot be bound as parameters, so they go into the text itself and
    // must come from constants, not from typed input. The column of %4 carries no table prefix
    // here, so documento_.marca brings its own where the name would be ambiguous. The joins are
    // inner ones: an item whose product or client is not registered is left out. The closing "1 =
    // 1" lets further conditions be appended with "and".
    ConsultaRel c;
    // No store and no situation: every quote or order of the period is listed.
    c.sql = QStringLiteral("select %1.*, MERCAD.DESCRMERC, MERCAD.CDMRCFRN as REFERENCIAFORNECEDOR, %4 as MARCADOITEM,"
                           " %2.%5 as DATADOCUMENTO, %2.CDCLIE as CLIENTEDOCUMENTO, %2.CDCOM as REPRESENTANTEDOCUMENTO,"
                           " CLIENTES.ESTRES"
                           " from %1 join %2 on %2.%3 = %1.%3"
                           " join MERCAD on MERCAD.CDMRC = %1.CDMRC"
                           " join CLIENTES on CLIENTES.CDCLIE = %2.CDCLIE"
                           " where 1 = 1")
                .arg(itens, cab, numero, QString::fromLatin1(documento_.marca), QString::fromLatin1(documento_.data));
    c.Datas(cab + QLatin1Char('.') + QString::fromLatin1(documento_.data), data1->date(), data2->date());
    AplicaFiltrosDocumento(c, documento_.cabecalho, documento_.itens);
    if (!c.ClientesVisiveis())
        return std::nullopt;
    // The order goes in last, since the calls above still add to the where. Sorting by number
    // first keeps the items of one document together.
    c.sql += QStringLiteral(" order by %1.%2, %1.CDMRC").arg(itens, numero);
    return c;
}

void TFiltroDocumentosComProdutos::TFrame11TbListarClick()
{
    if (!CodigosNumericosLegiveis())
        return;
    // Lives until the function ends, so it is also destroyed on the early return below.
    Aguarde aguarde(LblAviso);
    const std::optional<ConsultaRel> c = MontaConsulta();
    if (!c)
        return;
    // Set at each run, because the column "Qtde" prints displayText and so follows the main
    // window's decimal format; without a main window the field keeps its own.
    if (Frm_principal)
        Qr_relatorio->setDisplayFormat(QString::fromLatin1(documento_.quantidade), Frm_principal->FormatoDecimais);
    ListaRelatorio(*Qr_relatorio, *c, QuickRep1, nullptr, nullptr, true);
    // Also after a cancelled save dialog.
    LimpaMemoria();
}

void TFiltroDocumentosComProdutos::LeLinha()
{
    Query& q = *Qr_relatorio;
    Database& db = DmQuiroval->DbQuiroval;
    const auto texto = [&q](const char* campo) { return q.fieldByName(QLatin1String(campo)).asString(); };
    LinhaDocumento l;
    // Looked up only when the column "Pr Cadastro" exists; MontaRelatorio tests the same flag, and
    // the two tests must stay in step.
    if (documento_.precoCadastro) {
        // The record of the current store: each store keeps its own registered price.
        const QVariantMap preco = BuscaLinha(
            db, QStringLiteral("select PRBASE from MERLOJ where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"),
            {{QStringLiteral("CDMRC"), texto("CDMRC")}, {QStringLiteral("COR"), texto("COR")}, {QStringLiteral("LOJA"), LojaAtual()}});
        l.precoCadastro = dbvalue::toDouble(preco.value(QStringLiteral("PRBASE")));
    }
    // Quantity times price in exact decimals, rounded once to the cent.
    l.venda = ProdutoRel(ExatoRel(q.fieldByName(QLatin1String(documento_.quantidade))), ExatoRel(q.fieldByName(QStringLiteral("PRUNIT"))))
                  .toDouble();
    l.vendedor = BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), db,
                            texto("REPRESENTANTEDOCUMENTO"));
    // Read through the alias of the header's CDCLIE, so a column of the same name among the item's
    // own cannot be taken instead.
    const QString cliente = texto("CLIENTEDOCUMENTO");
    l.cgc = BuscaCampoNumerico(QStringLiteral("CGC"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), db, cliente);
    l.cpf = BuscaCampoNumerico(QStringLiteral("CPF"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), db, cliente);
    l.nome = BuscaCampoNumerico(QStringLiteral("NOME"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), db, cliente);
    l.data = br::date(q.fieldByName(QStringLiteral("DATADOCUMENTO")).asDate());
    // Replaced as a whole from a fresh structure, so nothing of the preceding row remains.
    linha_ = l;
}

void TFiltroDocumentosComProdutos::MontaRelatorio()
{
    Query& q = *Qr_relatorio;
    report::Report& r = QuickRep1;
    r.documentTitle = windowTitle();
    r.orientation = report::Orientation::Landscape;
    r.font = QFont(QStringLiteral("Courier"), 8);
    // The returned function keeps the pointer, not a copy of the name, and runs only when a row is
    // printed. Names passed here must outlive the report, as string literals do.
    const auto campo = [&q](const char* nome) {
        return [&q, nome] { return q.fieldByName(QLatin1String(nome)).asString(); };
    };
    std::vector<ColunaTextoRel> colunas = {
        {"Codigo", campo("REFERENCIAFORNECEDOR"), 25},
        {"Descricao", campo("DESCRMERC"), 70},
        {"Data", [this] { return linha_.data; }, 10},
        {"CNPJ", [this] { return linha_.cgc; }, 14},
        {"Cliente", [this] { return linha_.nome; }, 62},
        {"UF", campo("ESTRES"), 2},
        {"Qtde", [&q, f = QString::fromLatin1(documento_.quantidade)] { return q.fieldByName(f).displayText(); }, 12},
        {"Preco de venda", [this] { return br::numberPrecision(linha_.venda, 12, 2); }, 14},
        {"Marca", campo("MARCADOITEM"), 30},
        {"CPF", [this] { return linha_.cpf; }, 11},
        {"Referencia", campo("CDMRC"), 14},
        {"Vendedor", [this] { return linha_.vendedor; }, 40},
    };
    // Added between the fixed columns and the last two, so "Embalagem" and the document's number
    // close the line with or without the price.
    if (documento_.precoCadastro)
        colunas.push_back({"Pr Cadastro", [this] { return br::numberPrecision(linha_.precoCadastro, 12, 2); }, 12});
    colunas.push_back({"Embalagem", campo("COR"), 10});
    colunas.push_back({documento_.tituloNumero, campo(documento_.numero), 9});
    MontaLayoutTexto(r, q, colunas, [this] { LeLinha(); });
}
