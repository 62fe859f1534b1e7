/*
 * Prints the selected products with their compositions exploded into levels. Listing reads the
 * products through qr1, then a callback copies each one and its components into the in-memory
 * table Linhas, and the report's detail band runs over Linhas rather than over the query. The
 * filter fields, the table's structure and the report layout are built once in the constructor, so
 * a new listing just refills the table. NIVEL ties the two halves together: the fill writes it,
 * and the band reads it to choose the indentation, the bold type and the number formats.
 */
#include "reports/Unt_RelComposicaoProdutos.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "orders/OrdemMontagem.h"
#include "reports/RegrasRelatoriosEstoque.h"
#include "db/BrLocale.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

TFrm_RelComposicaoProdutos* Frm_RelComposicaoProdutos = nullptr;

namespace {

// Each deeper level's code and description stand further right.
constexpr double kRecuoComposicao = 24;

} // namespace

TFrm_RelComposicaoProdutos::TFrm_RelComposicaoProdutos(QWidget* parent)
    : TFiltroRelatorio(parent),
      qr1(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      Linhas(std::make_unique<MemTable>())
{
    setObjectName(QStringLiteral("Frm_RelComposicaoProdutos"));
    setWindowTitle(QStringLiteral("Produtos com as composições"));
    resize(665, 150);
    TFrame11->Label1->setText(QStringLiteral("Produtos com as composições "));
    Panel1->setGeometry(0, 69, 665, 81);
    Edt_MercIni = NovoCodigo(TipoCodigoRel::Produto, "Edt_MercIni", QStringLiteral("Produto"), 8, 8, 120, kDigitosCodigoProduto, "BtnMercIni",
                             "LblDsProduto", [] {
                                 // The active products that are sold.
                                 BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Produto);
                                 b.condicao = QStringLiteral(" where STATUS = 'A' and VENDASN = 'S' ");
                                 // Built from condicao, so it has to follow the line that sets it;
                                 // the two then carry the same condition. This limits the lookup's
                                 // list, while Monta's own query puts no condition on STATUS or
                                 // VENDASN.
                                 b.sql = QStringLiteral("select CDMRC, DESCRMERC from Mercad") + b.condicao;
                                 return b;
                             });
    Edt_Grupo = NovoCodigo(TipoCodigoRel::Grupo, "Edt_Grupo", QStringLiteral("Grupo"), 8, 36, 50, 3, "BtnGrupo", "LblDescGrupo");
    // The buttons and description labels come from NovoCodigo, so they can be fetched once their
    // edits exist.
    BtnMercIni = BotaoDe(Edt_MercIni);
    BtnGrupo = BotaoDe(Edt_Grupo);
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDescGrupo = RotuloDe(Edt_Grupo);

    // One row per printed line. These names are repeated in the fill inside Monta and in the
    // detail band, so a renamed field has to change in all three places, and the fields are
    // declared before createDataSet.
    Linhas->addFieldDef(QStringLiteral("NIVEL"), FieldType::Integer);
    Linhas->addFieldDef(QStringLiteral("CDMRC"), FieldType::String, 14);
    Linhas->addFieldDef(QStringLiteral("DESCRMERC"), FieldType::String, 70);
    Linhas->addFieldDef(QStringLiteral("QTDE"), FieldType::Float);
    Linhas->addFieldDef(QStringLiteral("CUSTO"), FieldType::Float);
    Linhas->createDataSet();
    // Comes last because the layout keeps a reference to Linhas; it also sets QrLblEmpresa, which
    // Monta hands to ListaRelatorio.
    MontaRelatorio();
}

TFrm_RelComposicaoProdutos::~TFrm_RelComposicaoProdutos()
{
    // Cleared just when it points to this form, so destroying another instance leaves the current
    // pointer intact.
    if (Frm_RelComposicaoProdutos == this)
        Frm_RelComposicaoProdutos = nullptr;
}

void TFrm_RelComposicaoProdutos::FormShow()
{
    move(105, 113);
    // The descriptions are emptied here; the code edits are not touched.
    LblDsProduto->clear();
    LblDescGrupo->clear();
    Edt_MercIni->setFocus();
}

void TFrm_RelComposicaoProdutos::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    // These lookup queries belong to the data module and are shared, so they are closed rather
    // than deleted, and one that does not exist is skipped.
    for (Query* q : {DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Grupos})
        if (q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

bool TFrm_RelComposicaoProdutos::Monta()
{
    // Every product selected is listed, inactive ones and those without components too.
    QString sql = QStringLiteral("select CDMRC, DESCRMERC, CUSTO from MERCAD where CDMRC is not null");
    QVariantMap p;
    // The base query already has a where clause, so each filled filter just appends its "and".
    // With product and group both filled a product must match both; with both empty the whole of
    // MERCAD is listed.
    if (!Edt_MercIni->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and CDMRC = :PRODUTO");
        p.insert(QStringLiteral("PRODUTO"), Edt_MercIni->text().trimmed());
    }
    if (!Edt_Grupo->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and CDGRUPO = :GRUPO");
        p.insert(QStringLiteral("GRUPO"), Edt_Grupo->text().trimmed());
    }
    sql += QStringLiteral(" order by CDMRC");
    // Each product and the levels of its composition into the table the report prints.
    const auto preenche = [&] {
        MemTable& t = *Linhas;
        // The table outlives a listing, so without this the rows of the previous one would print
        // again before the new ones.
        t.emptyTable();
        const auto linha = [&t](int nivel, const QString& codigo, const QString& descricao, double quantidade, double custo) {
            t.append();
            t.fieldByName(QStringLiteral("NIVEL")) = nivel;
            t.fieldByName(QStringLiteral("CDMRC")) = codigo;
            t.fieldByName(QStringLiteral("DESCRMERC")) = descricao;
            t.fieldByName(QStringLiteral("QTDE")) = quantidade;
            t.fieldByName(QStringLiteral("CUSTO")) = custo;
            t.post();
        };
        for (qr1->first(); !qr1->eof(); qr1->next()) {
            const QString produto = qr1->fieldByName(QStringLiteral("CDMRC")).asString();
            // The product itself is level 1 with quantity 1, the base from which its components'
            // quantities are worked out. Its components follow at once, so the order of insertion
            // is the order of printing.
            linha(1, produto, qr1->fieldByName(QStringLiteral("DESCRMERC")).asString(), 1, qr1->fieldByName(QStringLiteral("CUSTO")).asFloat());
            // Levels 3 and 4 multiply the parent's quantity as printed, with six decimals.
            for (const OcorrenciaComposicao& o : ExplodeComposicao(DmQuiroval->IBTransactionQuiroval, produto, 1, 6))
                linha(o.nivel, o.componente, o.descricao, o.quantidade, o.custo);
        }
        // Back to the first row after the appends. The result is true even when no product has
        // components, since the products' own lines are still worth printing.
        t.first();
        return true;
    };
    // The fill goes in as a callback because it walks the rows of qr1, which this method does not
    // open itself. It captures locals by reference, so it must not be kept beyond this call.
    return ListaRelatorio(*qr1, ConsultaRel{sql, p, {}}, QuickRep1, QrLblEmpresa, nullptr, false,
                          QStringLiteral("Não foram encontradas composições para os produtos informados."), preenche);
}

void TFrm_RelComposicaoProdutos::TFrame11TbListarClick()
{
    protegido([&] { Monta(); });
}

void TFrm_RelComposicaoProdutos::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Composição de Produtos");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Landscape;
    r.font.setPointSizeF(8);
    // The lambdas below keep this reference and run at print time, long after this method has
    // returned; it stays valid because Linhas lives as long as the form.
    MemTable& t = *Linhas;

    report::Band& cab = r.pageHeader(64);
    cab.name = QStringLiteral("Cabecalho");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Composição de Produtos"), 0, 20).fullWidth().alignCenter().bold().fontSize(10);
    cab.addLabel(QStringLiteral("Data"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 18);
    cab.addSystemData(report::SysKind::Time, 36, 18);
    cab.addLabel(QStringLiteral("Página :"), 860, 2);
    cab.addSystemData(report::SysKind::PageNumber, 910, 2);
    cab.addHLine(0, 40);
    // The positions and widths are repeated by the detail band's fields below, so a moved column
    // has to move in both places.
    const struct {
        const char* titulo;
        double x, largura;
        bool direita;
    } titulos[] = {{"Código", 0, 120, false}, {"Descrição", 200, 380, false}, {"Qtde", 600, 100, true},
                   {"Pr Unit", 710, 110, true}, {"Total", 830, 130, true}};
    for (const auto& c : titulos) {
        auto& l = cab.addLabel(QString::fromUtf8(c.titulo), c.x, 44, c.largura);
        l.bold();
        if (c.direita)
            l.alignRight();
    }
    cab.addHLine(0, 60);

    const auto nivel = [&t] { return t.fieldByName(QStringLiteral("NIVEL")).asInteger(); };
    const auto numero = [&t](const char* campo) { return t.fieldByName(QString::fromLatin1(campo)).asFloat(); };
    report::Band& det = r.detail(t, 15);
    det.name = QStringLiteral("Linha");
    auto& codigo = det.addField(QStringLiteral("CDMRC"), 0, 0, 120);
    auto& descricao = det.addField(QStringLiteral("DESCRMERC"), 200, 0, 380);
    // Level 1 leaves the quantity blank, as it is the fixed 1 written by the fill.
    det.addExpression([nivel, numero] { return nivel() == 1 ? QString() : br::number(numero("QTDE"), 6); }, 600, 0, 100).alignRight();
    // The level-2 unit cost in the general form; the others with four decimals.
    det.addExpression([nivel, numero] {
        switch (nivel()) {
        case 1:
            return QString();
        case 2:
            return br::general(numero("CUSTO"));
        default:
            return br::number(numero("CUSTO"), 4);
        }
    }, 710, 0, 110).alignRight();
    // Level 1 has no unit price printed, so its own cost appears in this column, with four
    // decimals instead of three.
    det.addExpression([nivel, numero] {
        if (nivel() == 1)
            return br::number(numero("CUSTO"), 4);
        // The cost times the quantity in exact decimals, rounded once to the three places it prints.
        const auto total = ExatoRel(numero("CUSTO")).times(ExatoRel(numero("QTDE")), 3);
        // An empty result means the product could not be represented; the error stops the report
        // instead of letting a wrong total print.
        if (!total)
            throw ErroDeEntrada(QStringLiteral("O custo da composição é grande demais para o relatório."));
        // A cost of 12.5 and a quantity of 0.333333 multiply to 4.1666625, which prints with the
        // value 4.167.
        return DecimalRel(*total, 3);
    }, 830, 0, 130).alignRight();
    // Each level below the first shifts both texts by 24: level 3 gives (3 - 1) * 24 = 48, so the
    // code starts at 48 and the description at 248. The numeric columns stay in place.
    det.beforePrint = [nivel, &codigo, &descricao](report::Band& b, bool&) {
        const double recuo = (nivel() - 1) * kRecuoComposicao;
        codigo.left = recuo;
        descricao.left = 200 + recuo;
        if (nivel() == 1) {
            codigo.bold();
            descricao.bold();
        } else {
            // The same two field objects serve every row, so bold has to be switched off again or
            // it would carry over from the product to its components.
            codigo.bold(false);
            descricao.bold(false);
        }
        // A rule above each level-1 line separates one product's block from the previous one.
        b.frame.top = nivel() == 1;
    };
}
