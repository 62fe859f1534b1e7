/*
 * Works out a stock position from the recorded movements up to a date, for reports that bring
 * their own extra columns and order. ConsultaMovimentos turns the panel into SQL, parameters and a
 * filter line; MontaQuantidades lays out bands in which the movement rows of a product close into
 * one line. The balance travels through saldo_: LinhaDoProduto values it and adds it to bloco_ and
 * geral_, which the group footer and the summary print and then clear. AplicaDescricao only hides
 * and moves items already laid out, so the layout comes first.
 */
#include "reports/PosicaoMovimentos.h"

#include "core/DTMQUIROVAL.h"
#include "core/GrupoRadio.h"
#include "core/senha.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

TPosicaoMovimentos::TPosicaoMovimentos(ProdutosBuscaEstoque produtos, bool referencia, QWidget* parent,
                                       std::function<void(BuscaTelaCampo&)> ajusta)
    : TFiltroEstoque(parent),
      IBQryPosicaoEstoque(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    int linha = 0;
    // Each call takes the next row of the panel: 8, 36, 64, 92, 120 and, with the reference edit,
    // 148. The notice is placed from the final count, at 156 or 184, so a new row added with y()
    // pushes it down by itself.
    const auto y = [&linha] { return 8 + 28 * linha++; };
    CodigoDoPainel(TipoCodigoRel::Fornecedor, QStringLiteral("Fornecedor ........................"), y(), produtos, ajusta);
    CodigoDoPainel(TipoCodigoRel::Produto, QStringLiteral("Produto ............................."), y(), produtos, ajusta);
    CodigoDoPainel(TipoCodigoRel::Grupo, QStringLiteral("Grupo  ................................"), y(), produtos, ajusta);
    CodigoDoPainel(TipoCodigoRel::SubGrupo, QStringLiteral("SubGrupo  .........................."), y(), produtos, ajusta);
    DataDoPainel(QStringLiteral("Data até  ..........................."), y());
    if (referencia) {
        Edt_Ref = NovoEdit("Edt_Ref", QStringLiteral("Referência do fornecedor.."), 8, y(), 200, 25);
        ForcaMaiusculas(Edt_Ref);
    }
    CriaAviso(8, 8 + 28 * linha + 8);
}

TPosicaoMovimentos::~TPosicaoMovimentos() = default;

// Returns nullopt, with parametros_ unchanged, when a numeric code cannot be read; the caller must
// then not open the query. c.colunas is glued to the select list, so when not empty it has to
// start with a comma, and c.ordem must not be empty because a comma follows it.
std::optional<ConsultaRel> TPosicaoMovimentos::ConsultaMovimentos(const Consulta& c)
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}, {QStringLiteral("DATA"), Dtp_Data->date()}};
    // One row per movement, each counted once however many colours the product keeps at the
    // store; the product is in when it has an active stock row at the current store.
    QString sql = QStringLiteral(
                      "select L.LOJAORG, L.CDMRC, MERCAD.DESCRMERC, MERCAD.PRVENDA1, MERCAD.CDMRCREDUZIDO, MERCAD.CDMRCFRN,"
                      " MERCAD.CUSTO, MERCAD.CDGRUPO, MERCAD.CDSGRUP, MOVIM.E_S, L.DTMVMRC, L.QUANTIDADE, MERCAD.CDFRN,"
                      " GRUPO.DESCRGRUPO, FORNEC.FANTASIAFORNEC") +
                  c.colunas +
                  QStringLiteral("\nfrom LANCAMOVIM L\n"
                                 "join MOVIM on MOVIM.CDMOVIM = L.CDMOVIM\n"
                                 "join MERCAD on MERCAD.CDMRC = L.CDMRC\n"
                                 "left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO\n"
                                 "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
                                 "where exists (select 1 from MERLOJ A where A.LOJA = :LOJA and A.CDMRC = L.CDMRC and A.STATUS = 'A')");
    // Taking in all stores widens only the movements; the product must still have its active stock
    // row at the current store.
    if (!c.todasLojas)
        sql += QStringLiteral(" and L.LOJAORG = :LOJA");
    const QString tipo = TipoEscolhido();
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" and MERCAD.TIPOPRODUTO = :TIPO");
        p.insert(QStringLiteral("TIPO"), tipo);
    }
    QString linha = QStringLiteral("Filtro: Data Igual a ") + Dtp_Data->date().toString(QStringLiteral("dd/MM/yyyy"));
    QLabel* fornecedor = c.nomesNaLinha ? LblDsFornecedor : nullptr;
    QLabel* grupo = c.nomesNaLinha ? LblDescGrupo : nullptr;
    QLabel* subgrupo = c.nomesNaLinha ? LblDescSGrupo : nullptr;
    AplicaCondicoesRel({{Edt_FornecIni, " and MERCAD.CDFRN = :FORNECEDOR", "FORNECEDOR", true, ". Fornecedor ", fornecedor},
                        {Edt_MercIni, " and L.CDMRC = :PRODUTO", "PRODUTO", false, " e produto "},
                        {Edt_Grupo, " and MERCAD.CDGRUPO = :GRUPO", "GRUPO", false, " e Grupo ", grupo},
                        {Edt_sgrupo, " and MERCAD.CDSGRUP = :SUBGRUPO", "SUBGRUPO", false, " e SubGrupo ", subgrupo}},
                       sql, p, &linha);
    // The edit exists only when the constructor was asked for the reference. The condition goes
    // into the same SQL, parameters and filter line as the ones above.
    if (Edt_Ref)
        AplicaCondicoesRel({{Edt_Ref, " and MERCAD.CDMRCFRN = :REFERENCIA", "REFERENCIA", false, " e Ref : "}}, sql, p, &linha);
    // There is no starting date: a balance at the chosen day needs all the earlier movements too.
    sql += QStringLiteral(" and L.DTMVMRC <= :DATA");
    // The product code closes the order: two products alike in the order's keys never interleave.
    sql += QStringLiteral("\norder by ") + c.ordem + QStringLiteral(", L.CDMRC");
    parametros_ = linha;
    return ConsultaRel{sql, p, linha};
}

QString TPosicaoMovimentos::FornecedorDaLinha() const
{
    return IBQryPosicaoEstoque->fieldByName(QStringLiteral("FANTASIAFORNEC")).asString().left(15);
}

// Expects saldo_ to hold the product's balance already. A balance of 10 at cost 2.50 and price
// 4.00 gives 25.00 and 40.00, which go into both the block and the general totals. The result
// tells the band whether to print: false only for a zero balance while the first option of
// RgEstoque is chosen; without that radio group every product prints.
bool TPosicaoMovimentos::LinhaDoProduto(double custoUnitario, double precoVenda)
{
    custoUnitario_ = custoUnitario;
    precoVenda_ = precoVenda;
    custoTotal_ = ProdutoRel(ExatoRel(saldo_), ExatoRel(custoUnitario));
    vendaTotal_ = ProdutoRel(ExatoRel(saldo_), ExatoRel(precoVenda));
    // A product hidden by the choice still passes through the totals.
    for (Totais* t : {&bloco_, &geral_})
        t->Soma(saldo_, custoTotal_, vendaTotal_);
    return !(RgEstoque && RgEstoque->ItemIndex() == 0 && saldo_ == 0);
}

// Meant to be called once per form: the item lists grow with push_back, and a second call would
// leave the items of the earlier layout in them. The two label references hand the company and
// filter labels back to the caller, which fills them at each run.
void TPosicaoMovimentos::MontaQuantidades(report::Report& r, report::Label*& empresa, report::Label*& parametros, bool titulo)
{
    r.documentTitle = QStringLiteral("Relatório Posição de Estoque");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Portrait;
    r.margins.left = r.margins.right = 5;
    r.previewMaximized = true;
    r.font.setPointSizeF(8);
    report::Band& cab = r.pageHeader(96);
    cab.name = QStringLiteral("QRBand1");
    empresa = &cab.addLabel(QString(), 0, 2);
    empresa->fullWidth().alignCenter().bold().fontSize(11);
    if (titulo)
        cab.addLabel(QStringLiteral("Relatório Posição de Estoque"), 0, 20).fullWidth().alignCenter().bold().fontSize(10);
    parametros = &cab.addLabel(QString(), 0, 38);
    cab.addLabel(QStringLiteral("Data :"), 600, 2);
    cab.addSystemData(report::SysKind::Date, 650, 2);
    cab.addLabel(QStringLiteral("Hora: "), 600, 18);
    cab.addSystemData(report::SysKind::Time, 650, 18);
    cab.addLabel(QStringLiteral("Página :"), 600, 34);
    cab.addSystemData(report::SysKind::PageNumber, 650, 34);
    cab.addHLine(0, 56);
    cab.addLabel(QStringLiteral("Grupo"), 0, 60).bold();
    cab.addLabel(QStringLiteral("Código"), 0, 76).bold();
    // The pointers are kept so that AplicaDescricao can later hide or move these items, which the
    // report owns.
    colunasDescricao_.push_back(&cab.addLabel(QStringLiteral("Descrição"), 130, 76).bold());
    colunasDescricao_.push_back(&cab.addLabel(QStringLiteral("Fornecedor"), 440, 76).bold());
    qtdeTitulo_ = &cab.addLabel(QStringLiteral("Qtde"), 715, 76).bold();
    cab.addHLine(0, 93);

    // The block breaks when DESCRGRUPO changes, so the order given to ConsultaMovimentos must keep
    // the rows of a group together, or its total would print in pieces.
    auto& run = r.addGroup(QStringLiteral("DESCRGRUPO"));
    run.name = QStringLiteral("QRGroup1");
    report::Band& cabRun = run.header(18);
    cabRun.name = QStringLiteral("QRGroup1");
    cabRun.addField(QStringLiteral("DESCRGRUPO"), 0, 2, 500).bold();

    // Movement rows with the same CDMRC make up one printed line, which is why the query's order
    // ends with the product code. The member saldo_ is handed over for the balance that the
    // expressions below read.
    report::Band& linha = LinhaDoSaldoRel(r, *IBQryPosicaoEstoque, saldo_, QStringLiteral("CDMRC"), 15);
    linha.name = QStringLiteral("FooterProduto2");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 125);
    colunasDescricao_.push_back(
        &linha.addExpression([this] { return IBQryPosicaoEstoque->fieldByName(QStringLiteral("DESCRMERC")).asString().left(40); }, 130, 0, 305));
    colunasDescricao_.push_back(&linha.addExpression([this] { return FornecedorDaLinha(); }, 440, 0, 110));
    qtdeLinha_ = &linha.addExpression([this] { return QuantidadeRel(saldo_); }, 680, 0);
    // The totals are added here rather than in an after-print step, because a line that is not
    // printed must be counted as well.
    linha.beforePrint = [this](report::Band&, bool& imprime) {
        imprime = LinhaDoProduto(IBQryPosicaoEstoque->fieldByName(QStringLiteral("CUSTO")).asFloat(),
                                 IBQryPosicaoEstoque->fieldByName(QStringLiteral("PRVENDA1")).asFloat());
    };

    report::Band& rodRun = run.footer(20);
    rodRun.name = QStringLiteral("Footer2Produtos");
    rodRun.frame.top = true;
    rodRun.addLabel(QStringLiteral("TOTAL GRUPO"), 0, 3).bold();
    qtdeTotais_.push_back(&rodRun.addExpression([this] { return QuantidadeRel(bloco_.quantidade); }, 660, 3).bold());
    // Only the block's sums restart here; geral_ runs on across the groups until the summary has
    // printed it.
    rodRun.afterPrint = [this](report::Band&, bool) { bloco_ = Totais{}; };
    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("QRBand4");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("TOTAL GERAL"), 0, 3).bold();
    qtdeTotais_.push_back(&sumario.addExpression([this] { return QuantidadeRel(geral_.quantidade); }, 660, 3).bold());
    // Cleared after printing so that another pass over the same report starts from zero.
    sumario.afterPrint = [this](report::Band&, bool) { geral_ = Totais{}; };
}

void TPosicaoMovimentos::AplicaDescricao()
{
    // Without the RgDesc choice the description and supplier columns stay visible.
    const bool descricao = !RgDesc || RgDesc->ItemIndex() == 0;
    for (report::Item* i : colunasDescricao_)
        i->visible = descricao;
    // Without the two columns the quantities move left beside the code.
    if (qtdeTitulo_)
        qtdeTitulo_->left = descricao ? 715 : 170;
    if (qtdeLinha_)
        qtdeLinha_->left = descricao ? 680 : 130;
    for (report::Item* i : qtdeTotais_)
        i->left = descricao ? 660 : 110;
}
