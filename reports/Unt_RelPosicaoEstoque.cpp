/*
 * Lists the current store's stock at a chosen date, valued at cost and sale price, as a printed
 * report or as a text layout. The constructor builds the filter fields and both layouts once; a
 * click on list then runs Monta for the SQL and its values, AplicaColunas for the optional columns
 * and ListaRelatorio for the output. As the detail band runs, LinhaDoProduto works out the row's
 * figures into members that the print expressions read, and adds them to the group and grand
 * totals. Both layouts share one query and one set of totals, so they cannot run at the same time.
 */
#include "reports/Unt_RelPosicaoEstoque.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/senha.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/ReportText.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelPosicaoEstoque* Frm_RelPosicaoEstoque = nullptr;

namespace {

// The layouts hold the query as const, so the cast that fieldByName needs is kept to these two
// helpers. They read the row the query stands on when an expression runs, not when the layout was
// built.
QString PosicaoTexto(const Query& q, const char* campo)
{
    return const_cast<Query&>(q).fieldByName(QString::fromLatin1(campo)).asString();
}

double PosicaoNumero(const Query& q, const char* campo)
{
    return const_cast<Query&>(q).fieldByName(QString::fromLatin1(campo)).asFloat();
}

} // namespace

// MontaRelatorio and MontaTexto dereference the query at the end of the body, so it has to exist
// before them. It must stay the same object for the form's life, because their expressions keep
// references to it.
TFrm_RelPosicaoEstoque::TFrm_RelPosicaoEstoque(QWidget* parent)
    : TFiltroEstoque(parent), IBQryPosicaoEstoque(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoque"));
    setWindowTitle(QStringLiteral("Posição de estoque por período"));
    resize(1080, 540);
    TFrame11->Label1->setText(QStringLiteral("Relatório posição de estoque  "));
    Panel1->setGeometry(0, 69, 1080, 471);

    // Each call of y() takes the next row: 8, 36, 64 and so on. The rows follow the order of the
    // calls, so a field inserted between two others moves the later ones down by 28.
    int linha = 0;
    const auto y = [&linha] { return 8 + 28 * linha++; };
    DataDoPainel(QStringLiteral("Data até"), y());
    CodigoDoPainel(TipoCodigoRel::Fornecedor, QStringLiteral("Fornecedor"), y());
    CodigoDoPainel(TipoCodigoRel::Produto, QStringLiteral("Produto"), y(), ProdutosBuscaEstoque::VendaDaLoja);
    CodigoDoPainel(TipoCodigoRel::Grupo, QStringLiteral("Grupo inicial"), y());
    Edt_Grupofinal = NovoCodigo(TipoCodigoRel::Grupo, "Edt_Grupofinal", QStringLiteral("Grupo  Final"), 8, y(), 50, 3, "BitBtn1",
                                "LblDescGrupofinal");
    CodigoDoPainel(TipoCodigoRel::SubGrupo, QStringLiteral("SubGrupo inicial"), y());
    Edt_sgrupoFinal = NovoCodigo(TipoCodigoRel::SubGrupo, "Edt_sgrupoFinal", QStringLiteral("SubGrupo final"), 8, y(), 50, 3,
                                 "BitBtn2", "LblDescSGrupofinal");
    // Calls y() itself, so each text field takes one row, in the order in which they are created.
    const auto texto = [&](const char* nome, const char* legenda, int largura, int tamanho) {
        QLineEdit* e = NovoEdit(nome, QString::fromUtf8(legenda), 8, y(), largura, tamanho);
        ForcaMaiusculas(e);
        return e;
    };
    Edt_Marca = texto("Edt_Marca", "Marca", 230, 30);
    Edt_Palet = texto("Edt_Palet", "Palet", 40, 2);
    Edt_Prat = texto("Edt_Prat", "Prateleira", 40, 2);
    Edt_Ref = texto("Edt_Ref", "Referência do fornecedor", 200, 25);
    // The button and label come with the code field, so they can be fetched only after NovoCodigo
    // has made it.
    BitBtn1 = BotaoDe(Edt_Grupofinal);
    BitBtn2 = BotaoDe(Edt_sgrupoFinal);
    LblDescGrupofinal = RotuloDe(Edt_Grupofinal);
    LblDescSGrupofinal = RotuloDe(Edt_sgrupoFinal);
    // By now linha is 11, one for each field row, which puts the notice at 8 + 308 + 8 = 324,
    // below the last field at 288.
    CriaAviso(8, 8 + 28 * linha + 8);

    ColunaDeOpcoes(730, 4, 340);
    // Index 0 of the yes/no groups is read as yes throughout this class, so the order of these two
    // captions matters.
    const QStringList simNao = SimNaoEstoque();
    RgTipo = OpcaoNaColuna("RgTipo", QStringLiteral("Tipo de produto "),
                           {QStringLiteral("Produtos venda"), QStringLiteral("Matéria prima"), QStringLiteral("Uso e consumo"),
                            QStringLiteral("Ativo Fixo"), QStringLiteral("Todos")},
                           0, false);
    RgConsig = OpcaoNaColuna("RgConsig", QStringLiteral("Somente material consignado"), simNao, 1);
    // Monta uses the index of this choice to pick from its array ordens: the captions and that
    // array must keep the same order.
    RgOrdem = OpcaoNaColuna("RgOrdem", QStringLiteral("Ordem do relatório"),
                            {QStringLiteral("Referência"), QStringLiteral("Descrição"), QStringLiteral("Cód. Fabricante")}, 2);
    RgEstoque = OpcaoNaColuna("RgEstoque", QStringLiteral("Imprimir somente produtos com estoque <> 0"), simNao, 0);
    RgDesc = OpcaoNaColuna("RgDesc", QStringLiteral("Imprimir descrição e fornecedor"), simNao, 0);
    RgCusto = OpcaoNaColuna("RgCusto", QStringLiteral("Imprimir preços de custo "), simNao, 0);
    RgVenda = OpcaoNaColuna("RgVenda", QStringLiteral("Imprimir preços de venda"), simNao, 1);
    RgValores = OpcaoNaColuna("RgValores", QStringLiteral("TXT"), simNao, 1);

    MontaRelatorio();
    MontaTexto();
}

TFrm_RelPosicaoEstoque::~TFrm_RelPosicaoEstoque()
{
    // The global is cleared just when it points at this form, so destroying another instance does
    // not lose the current one.
    if (Frm_RelPosicaoEstoque == this)
        Frm_RelPosicaoEstoque = nullptr;
}

void TFrm_RelPosicaoEstoque::FormShow()
{
    TFiltroEstoque::FormShow();
    for (QLabel* l : {LblDescGrupofinal, LblDescSGrupofinal})
        l->clear();
}

// ------------------------------------------------------------------ the query

std::optional<ConsultaRel> TFrm_RelPosicaoEstoque::Monta()
{
    // An unreadable code ends the work before any SQL is built; the caller gets nullopt and lists
    // nothing.
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    // The map travels with the SQL, so a :NAME added to the text needs its value put in here too.
    // The inner join drops a stock row that has no match in E, while the left joins keep a product
    // without a group, tax or supplier record.
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}, {QStringLiteral("DATA"), Dtp_Data->date()}};
    // Every stock row with movements up to the date is in scope, whatever its balance today: a
    // product sold out since then still had stock at the date.
    QString sql = QStringLiteral(
                      "select MERLOJ.LOJA, MERLOJ.CDMRC, MERLOJ.COR, MERCAD.DESCRMERC, MERCAD.CDMRCFRN, MERCAD.CDGRUPO,"
                      " MERCAD.CDSGRUP, GRUPO.DESCRGRUPO, MERLOJ.PRUNIT, MERLOJ.PRBASE, MERCAD.CDFRN, MERCAD.VALIDADE,"
                      " MERCAD.MARCA, MERCAD.PRAT, MERCAD.PALET, MERCAD.DATACAD, MERCAD.CDMRCREDUZIDO, E.ESTOQUE,"
                      " IMPOSTOMERC.NCM, FORNEC.FANTASIAFORNEC\n"
                      "from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC\n"
                      "join ") +
                  SqlEstoqueNaData(EstoqueNaData::PorLinha) +
                  QStringLiteral(" E on E.LOJAORG = MERLOJ.LOJA and E.CDMRC = MERLOJ.CDMRC and E.COR = MERLOJ.COR\n"
                                 "left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO\n"
                                 "left join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCAD.CDMRC\n"
                                 "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
                                 "where MERCAD.STATUS = 'A' and MERLOJ.LOJA = :LOJA");
    // The readable filter line, which grows along with the conditions. Qt's date mask needs MM for
    // the month, since mm means minutes.
    QString linha = QStringLiteral("Filtro: Data Igual a ") + Dtp_Data->date().toString(QStringLiteral("dd/MM/yyyy"));
    // An empty type means no restriction, and then neither the condition nor its value is added.
    const QString tipo = TipoProdutoRel(RgTipo->ItemIndex());
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" and MERCAD.TIPOPRODUTO = :TIPO");
        p.insert(QStringLiteral("TIPO"), tipo);
    }
    // Has to run before the order by is appended, since a condition after that clause would not be
    // valid SQL.
    CondicoesPosicaoEstoque({Edt_FornecIni, LblDsFornecedor, Edt_MercIni, Edt_Marca, Edt_Palet, Edt_Prat, Edt_Grupo, Edt_Grupofinal,
                             Edt_sgrupo, Edt_sgrupoFinal, RgConsig->ItemIndex() == 0, Edt_Ref},
                            sql, p, linha);
    const char* ordens[] = {"MERLOJ.CDMRC", "MERCAD.DESCRMERC", "MERCAD.CDMRCFRN"};
    // With nothing chosen the index is -1 and the order falls back to 2, MERCAD.CDMRCFRN. Choice 1
    // gives: order by GRUPO.DESCRGRUPO, MERCAD.DESCRMERC, MERLOJ.CDMRC, MERLOJ.COR.
    const int ordem = RgOrdem->ItemIndex() < 0 ? 2 : RgOrdem->ItemIndex();
    // The group's description must come first because both layouts break on it; otherwise one
    // group would come back in several blocks, each with a partial total. Product and colour at
    // the end settle the order where the chosen column repeats.
    sql += QStringLiteral("\norder by GRUPO.DESCRGRUPO, %1, MERLOJ.CDMRC, MERLOJ.COR").arg(QString::fromLatin1(ordens[ordem]));
    parametros_ = linha;
    return ConsultaRel{sql, p, linha};
}

void TFrm_RelPosicaoEstoque::TFrame11TbListarClick()
{
    MostraAviso(Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    protegido([&] {
        // The return below leaves just the lambda, so the notice is still hidden at the end of the
        // click.
        const std::optional<ConsultaRel> c = Monta();
        if (!c)
            return;
        // Visibility is set again at each listing, before the report runs, because the choices may
        // have changed since the last one.
        AplicaColunas();
        // The text layout has no parameter line.
        const bool texto = RgValores->ItemIndex() == 0;
        ListaRelatorio(*IBQryPosicaoEstoque, *c, texto ? QuickRep1 : QckRelPosicao, QrLblEmpresa,
                       texto ? nullptr : QrLblParametros, texto);
    });
    LblAviso->hide();
}

// ------------------------------------------------------------------ the layouts

bool TFrm_RelPosicaoEstoque::LinhaDoProduto()
{
    // Runs before each detail line of either layout: the expressions then print the three members
    // filled here, and false leaves the line out. It must run once a row, since it also adds to
    // the totals. A stock of 12 at a cost of 3,50 and a price of 5,00 gives 42,00 and 60,00.
    const Query& q = *IBQryPosicaoEstoque;
    estoque_ = PosicaoNumero(q, "ESTOQUE");
    // The factors pass through ExatoRel and the products are kept as Decimal, so the totals do not
    // gather binary rounding errors.
    custoTotal_ = ProdutoRel(ExatoRel(estoque_), ExatoRel(PosicaoNumero(q, "PRUNIT")));
    vendaTotal_ = ProdutoRel(ExatoRel(estoque_), ExatoRel(PosicaoNumero(q, "PRBASE")));
    // Tests for exactly zero: a negative balance still prints and lowers the totals. When zero
    // rows are wanted too, they print and add nothing to the sums.
    if (RgEstoque->ItemIndex() == 0 && estoque_ == 0)
        return false;
    // Reached just by rows that print, so the totals match the lines above them. The grand total
    // is summed from the rows, not from the group totals, so clearing a group does not touch it.
    for (Totais* t : {&grupo_, &geral_})
        t->Soma(estoque_, custoTotal_, vendaTotal_);
    return true;
}

// Sets both layouts, whichever is about to run. Nothing is ever put in texto_.venda, so the sale
// price choice has no effect on the text layout.
void TFrm_RelPosicaoEstoque::AplicaColunas()
{
    for (const ColunasOpcionaisRel* c : {&colunas_, &texto_})
        c->Mostra(RgDesc->ItemIndex() == 0, RgCusto->ItemIndex() == 0, RgVenda->ItemIndex() == 0);
}

void TFrm_RelPosicaoEstoque::MontaRelatorio()
{
    report::Report& r = QckRelPosicao;
    // Clears the sums at the start of a run, so that listing again does not add to the previous
    // figures.
    r.beforePrint = [this](report::Report&, bool&) { grupo_ = geral_ = Totais{}; };

    // The expressions use this reference long after the method returns. It holds because the query
    // is declared before the reports in the class and is therefore destroyed after them.
    const Query& q = *IBQryPosicaoEstoque;
    report::Band& cab = CabecalhoPosicaoEstoque(r, 100, QrLblEmpresa, QrLblParametros);
    // Headings: a column's heading shows exactly when its values print.
    const auto titulo = [&](const char* cima, const char* baixo, double x, double largura, bool direita,
                            std::vector<report::Item*>* coluna) { TituloColunaRel(cab, cima, baixo, x, largura, direita, coluna); };
    // Each column starts 4 after the end of the one before: 0 + 90 + 4 = 94, then 94 + 95 + 4 =
    // 193, up to the last one, which ends at 975 + 70 = 1045. The detail items repeat these
    // positions and widths, so the two must change together.
    titulo("Código", "", 0, 90, false, nullptr);
    titulo("Referência", "", 94, 95, false, nullptr);
    titulo("Embalagem", "", 193, 65, false, nullptr);
    titulo("Descrição", "", 262, 250, false, &colunas_.descricao);
    titulo("Fornecedor", "", 516, 105, false, &colunas_.descricao);
    titulo("Dt.Validade", "", 625, 65, false, nullptr);
    titulo("Qtde", "", 694, 70, true, nullptr);
    titulo("Pr Custo", "Unitário", 768, 65, true, &colunas_.custo);
    titulo("Pr Custo", "Total", 837, 70, true, &colunas_.custo);
    titulo("Pr Venda", "Unitário", 911, 60, true, &colunas_.venda);
    titulo("Pr Venda", "Total", 975, 70, true, &colunas_.venda);
    cab.addHLine(0, 94);

    // The break is on the description, not the code: two groups with the same description form one
    // block with one total.
    auto& porGrupo = r.addGroup(QStringLiteral("DESCRGRUPO"));
    porGrupo.name = QStringLiteral("GrupoGrupo");
    report::Band& cabGrupo = porGrupo.header(18);
    cabGrupo.name = QStringLiteral("HeaderGrupo");
    cabGrupo.addLabel(QStringLiteral("Grupo :"), 0, 2).bold();
    cabGrupo.addField(QStringLiteral("DESCRGRUPO"), 50, 2, 500).bold();

    report::Band& det = r.detail(*IBQryPosicaoEstoque, 15);
    det.name = QStringLiteral("FooterProduto");
    det.addField(QStringLiteral("CDMRCFRN"), 0, 0, 90);
    det.addField(QStringLiteral("CDMRC"), 94, 0, 95);
    det.addField(QStringLiteral("COR"), 193, 0, 65);
    // Optional values go into the same list as their heading, so one call of Mostra switches both.
    // The lists keep plain addresses of items that belong to the report.
    colunas_.descricao.push_back(&det.addField(QStringLiteral("DESCRMERC"), 262, 0, 250));
    colunas_.descricao.push_back(&det.addExpression([&q] { return PosicaoTexto(q, "FANTASIAFORNEC").left(15); }, 516, 0, 105));
    det.addField(QStringLiteral("VALIDADE"), 625, 0, 65).format(QStringLiteral("dd/mm/yyyy"));
    det.addExpression([this] { return QuantidadeRel(estoque_); }, 694, 0, 70).alignRight();
    colunas_.custo.push_back(&det.addExpression([&q] { return ValorRel(PosicaoNumero(q, "PRUNIT")); }, 768, 0, 65).alignRight());
    colunas_.custo.push_back(&det.addExpression([this] { return ValorRel(custoTotal_); }, 837, 0, 70).alignRight());
    colunas_.venda.push_back(&det.addExpression([&q] { return ValorRel(PosicaoNumero(q, "PRBASE")); }, 911, 0, 60).alignRight());
    colunas_.venda.push_back(&det.addExpression([this] { return ValorRel(vendaTotal_); }, 975, 0, 70).alignRight());
    // The quantity and total expressions read members that this call fills, so they are right just
    // after it has run for the current row.
    det.beforePrint = [this](report::Band&, bool& imprime) { imprime = LinhaDoProduto(); };

    // The numbers repeat the columns above: the description's left edge, then position and width
    // of the quantity, the cost total and the sale total.
    TotaisPosicaoRel(r, porGrupo, "TOTAL GRUPO", grupo_, geral_, {262, 694, 70, 837, 70, 975, 70}, colunas_);
}

void TFrm_RelPosicaoEstoque::MontaTexto()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Relatório Posição de Estoque");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Landscape;
    r.font.setPointSizeF(6);
    r.beforePrint = [this](report::Report&, bool&) { grupo_ = geral_ = Totais{}; };
    const Query& q = *IBQryPosicaoEstoque;

    // One column a field, in the order of the file; the text export moves a column right past a
    // value that would run into it.
    struct Coluna {
        const char* titulo;
        double x;
        // The list that hides or shows the column; null for a column that has no choice.
        std::vector<report::Item*>* escolha;
    };
    // Columns counted in characters of the text's grid (6 points: about 4,7 pixels each), one
    // blank at least between the widest values.
    const auto x = [](int caracteres) { return caracteres * 4.71; };
    // A column's room is the gap to the next start: the description has 93 - 52 = 41 characters
    // for a value cut to 40, the supplier 109 - 93 = 16 for one cut to 15. Codigo starts at 15 *
    // 4.71 = 70.65.
    const Coluna colunas[] = {{"Ref.", x(0), nullptr},          {"Codigo", x(15), nullptr},
                              {"Embal.", x(41), nullptr},       {"Descricao", x(52), &texto_.descricao},
                              {"Fornecedor", x(93), &texto_.descricao}, {"Qtde", x(109), nullptr},
                              {"Validade", x(122), nullptr},    {"Cst Unitario", x(133), &texto_.custo},
                              {"Cst total", x(146), &texto_.custo}, {"NCM", x(160), nullptr},
                              {"Marca", x(171), nullptr},       {"Prateleira", x(202), nullptr},
                              {"Pallet", x(213), nullptr}};
    report::Band& titulo = r.title(14);
    titulo.name = QStringLiteral("Titulo");
    // The title is compared as a QByteArray because == on two char pointers would compare
    // addresses, not text.
    for (const Coluna& c : colunas) {
        auto& l = titulo.addLabel(QString::fromLatin1(c.titulo), c.x, 0);
        // The supplier's heading follows the description's choice; the description's own always shows.
        if (c.escolha == &texto_.custo || (c.escolha == &texto_.descricao && QByteArray(c.titulo) == "Fornecedor"))
            c.escolha->push_back(&l);
    }

    auto& porGrupo = r.addGroup(QStringLiteral("DESCRGRUPO"));
    report::Band& cabGrupo = porGrupo.header(14);
    cabGrupo.name = QStringLiteral("GrupoTexto");
    cabGrupo.addField(QStringLiteral("DESCRGRUPO"), 0, 0);

    report::Band& det = r.detail(*IBQryPosicaoEstoque, 14);
    det.name = QStringLiteral("FooterProduto2");
    // The reference comes first here and the maker's code second, the reverse of the printed
    // layout, to match the titles Ref. and Codigo.
    det.addField(QStringLiteral("CDMRC"), x(0), 0);
    det.addField(QStringLiteral("CDMRCFRN"), x(15), 0);
    det.addField(QStringLiteral("COR"), x(41), 0);
    texto_.descricao.push_back(&det.addExpression([&q] { return PosicaoTexto(q, "DESCRMERC").left(40); }, x(52), 0));
    texto_.descricao.push_back(&det.addExpression([&q] { return PosicaoTexto(q, "FANTASIAFORNEC").left(15); }, x(93), 0));
    det.addExpression([this] { return QuantidadeRel(estoque_); }, x(109), 0);
    det.addField(QStringLiteral("VALIDADE"), x(122), 0).format(QStringLiteral("dd/mm/yyyy"));
    texto_.custo.push_back(&det.addExpression([&q] { return ValorRel(PosicaoNumero(q, "PRUNIT")); }, x(133), 0));
    texto_.custo.push_back(&det.addExpression([this] { return ValorRel(custoTotal_); }, x(146), 0));
    det.addField(QStringLiteral("NCM"), x(160), 0);
    det.addField(QStringLiteral("MARCA"), x(171), 0);
    det.addField(QStringLiteral("PRAT"), x(202), 0);
    det.addField(QStringLiteral("PALET"), x(213), 0);
    det.beforePrint = [this](report::Band&, bool& imprime) { imprime = LinhaDoProduto(); };

    // The text's total lines always carry the sale total.
    const auto totais = [&, x](report::Band& b, const char* texto, const Totais& t) {
        // The expressions keep a reference to the total itself and read it when the band prints,
        // so t must be a member such as grupo_ or geral_, never a temporary.
        b.addLabel(QString::fromLatin1(texto), x(52), 0);
        b.addExpression([&t] { return QuantidadeRel(t.quantidade); }, x(109), 0);
        texto_.custo.push_back(&b.addExpression([&t] { return ValorRel(t.custo); }, x(146), 0));
        // The detail has no sale column, so this total stands at the position of Marca.
        b.addExpression([&t] { return ValorRel(t.venda); }, x(171), 0);
    };
    report::Band& rodGrupo = porGrupo.footer(14);
    rodGrupo.name = QStringLiteral("TotalGrupoTexto");
    totais(rodGrupo, "TOTAL GRUPO", grupo_);
    // Cleared after the footer has printed, so the next group starts at zero; clearing it earlier
    // would print an empty total.
    rodGrupo.afterPrint = [this](report::Band&, bool) { grupo_ = Totais{}; };
    report::Band& sumario = r.summary(14);
    sumario.name = QStringLiteral("QRBand4");
    totais(sumario, "TOTAL GERAL", geral_);
    sumario.afterPrint = [this](report::Band&, bool) { geral_ = Totais{}; };
}
