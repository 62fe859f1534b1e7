/*
 * Prints one line per fiscal note with the net quantity moved in a date range, and a total of
 * pieces at the end. Monta composes the SQL from the filters, and ListaRelatorio receives it with
 * the query and the report. Quantities climb through three members: the balance band keeps
 * produto_, its beforePrint adds that to nota_ and total_, and the note's footer and the summary
 * print them. The rows must arrive ordered by note, since the note's group decides when a line is
 * printed.
 */
#include "reports/Unt_RelPosicaoEstoque8.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelPosicaoEstoque8* Frm_RelPosicaoEstoque8 = nullptr;

// The controls are created from top to bottom, because each call to y() takes the next row.
// MontaRelatorio closes the constructor and relies on the query made in the initializer list.
TFrm_RelPosicaoEstoque8::TFrm_RelPosicaoEstoque8(QWidget* parent)
    : TFiltroEstoque(parent), IBQryPosicaoEstoque(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelPosicaoEstoque8"));
    setWindowTitle(QStringLiteral("Posição de Estoque por Período"));
    resize(1080, 360);
    Panel1->setGeometry(0, 69, 1080, 291);
    int linha = 0;
    // Gives the current row's position and moves on: 8, 36, 64 and so on. The order of the calls
    // is thus the order on screen, and a field inserted between two others pushes the later ones
    // down.
    const auto y = [&linha] { return 8 + 28 * linha++; };
    const auto usual = [&](TipoCodigoRel t, const char* legenda) {
        CodigoDoPainel(t, QString::fromUtf8(legenda), y(), ProdutosBuscaEstoque::VendaTodasLojas);
    };
    usual(TipoCodigoRel::Fornecedor, "Fornecedor ...................");
    usual(TipoCodigoRel::Produto, "Produto ........................");
    usual(TipoCodigoRel::Grupo, "Grupo  ..........................");
    usual(TipoCodigoRel::SubGrupo, "SubGrupo  ....................");
    Edt_Movim1 = CodigoEstoque(TipoCodigoRel::Movimento, "Edt_Movim1", QStringLiteral("Movimentação Inicial .."), 8, y(), "BtnMovim1",
                               "LblDsMovim1");
    Edt_Movim2 = CodigoEstoque(TipoCodigoRel::Movimento, "Edt_Movim2", QStringLiteral("Movimentação Inicial .."), 8, y(), "BitBtn1",
                               "LblDsMovim2");
    DataDoPainel(QStringLiteral("Data inicial .................."), y());
    Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data final......................"), 8, y());
    // Eight rows have been taken by now, so the notice lands at 8 + 28 x 8 + 8 = 240, just below
    // the last date.
    CriaAviso(8, 8 + 28 * linha + 8);
    // The labels and buttons are looked up from their edits, so the edits must already exist.
    LblDsMovim1 = RotuloDe(Edt_Movim1);
    LblDsMovim2 = RotuloDe(Edt_Movim2);
    BtnMovim1 = BotaoDe(Edt_Movim1);
    BitBtn1 = BotaoDe(Edt_Movim2);
    TipoProdutoEstoque({QStringLiteral("Produtos venda"), QStringLiteral("Matéria prima"), QStringLiteral("Uso e consumo"),
                        QStringLiteral("Todos")},
                       3, 640, 4, 430);
    MontaRelatorio();
}

// The global is left alone when it points to another instance.
TFrm_RelPosicaoEstoque8::~TFrm_RelPosicaoEstoque8()
{
    if (Frm_RelPosicaoEstoque8 == this)
        Frm_RelPosicaoEstoque8 = nullptr;
}

// Resets only what this form adds to the base filter, after the base has done its own part. Each
// showing therefore starts with the last day set to today and no movement descriptions left from
// before.
void TFrm_RelPosicaoEstoque8::FormShow()
{
    TFiltroEstoque::FormShow();
    for (QLabel* l : {LblDsMovim1, LblDsMovim2})
        l->clear();
    Dtp_Data1->setDate(QDate::currentDate());
}

// Returns nothing when a numeric code cannot be read; otherwise it hands back the text, the
// parameters and the filter line, leaving the query unopened.
std::optional<ConsultaRel> TFrm_RelPosicaoEstoque8::Monta()
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    // Both days belong to the range, as SQL's between includes its ends. A first day later than
    // the last one matches no row.
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}, {QStringLiteral("DATA1"), Dtp_Data->date()},
                  {QStringLiteral("DATA2"), Dtp_Data1->date()}};
    // Every movement counts, two alike in every column too (one product in two colours).
    QString sql = QStringLiteral(
        "select L.CDMRC, MERCAD.CDSGRUP, MOVIM.E_S, L.DTMVMRC, L.QUANTIDADE, L.NF, L.LOJAORG, L.CDMOVIM, L.VALOR,"
        " MOVIM.DESCRMOVIM\n"
        "from LANCAMOVIM L\n"
        "join MOVIM on MOVIM.CDMOVIM = L.CDMOVIM\n"
        "join MERCAD on MERCAD.CDMRC = L.CDMRC\n"
        "where L.LOJAORG = :LOJA and L.DTMVMRC between :DATA1 and :DATA2");
    const QString tipo = TipoEscolhido();
    if (!tipo.isEmpty()) {
        sql += QStringLiteral(" and MERCAD.TIPOPRODUTO = :TIPO");
        p.insert(QStringLiteral("TIPO"), tipo);
    }
    QString linha = QStringLiteral("Filtro: Data entre ") + Dtp_Data->date().toString(QStringLiteral("dd/MM/yyyy")) +
                    QStringLiteral(" e ") + Dtp_Data1->date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString m1 = Edt_Movim1->text().trimmed(), m2 = Edt_Movim2->text().trimmed();
    // The call extends the SQL and its parameters and reports which ends were filled in; the
    // switch only words the filter line. Codes are trimmed beforehand, so a field with nothing but
    // blanks counts as empty.
    switch (CondicaoFaixaRel(QStringLiteral("L.CDMOVIM"), QStringLiteral("MOVIM"), m1, m2, sql, p)) {
    case FaixaRel::Ambas:
        linha += QStringLiteral(". Movimentação entre ") + m1 + QStringLiteral(" e ") + m2;
        break;
    case FaixaRel::SoInicial:
        linha += QStringLiteral(". Movimentação ") + m1;
        break;
    case FaixaRel::SoFinal:
        linha += QStringLiteral(", Movimentação ") + m2;
        break;
    case FaixaRel::Nenhuma:
        break;
    }
    // Added after the movement range and before the sort, since each piece continues the where
    // clause.
    AplicaCondicoesRel({{Edt_FornecIni, " and MERCAD.CDFRN = :FORNECEDOR", "FORNECEDOR", true, ". Fornecedor ", LblDsFornecedor},
                        {Edt_MercIni, " and MERCAD.CDMRC = :PRODUTO", "PRODUTO", false, " e produto "},
                        {Edt_Grupo, " and MERCAD.CDGRUPO = :GRUPO", "GRUPO", false, " e Grupo "},
                        {Edt_sgrupo, " and MERCAD.CDSGRUP = :SUBGRUPO", "SUBGRUPO", false, " e SubGrupo "}},
                       sql, p, &linha);
    // The note's line shows its last row: fixed by date, code and product after the note.
    sql += QStringLiteral("\norder by L.NF, L.DTMVMRC, L.CDMOVIM, L.CDMRC");
    parametros_ = linha;
    return ConsultaRel{sql, p, linha};
}

void TFrm_RelPosicaoEstoque8::TFrame11TbListarClick()
{
    MostraAviso(Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    protegido([&] {
        const std::optional<ConsultaRel> c = Monta();
        if (!c)
            return;
        // The report has no start hook here, so the sums are cleared before each listing; one that
        // stopped halfway would otherwise leave its quantities in the next.
        produto_ = nota_ = total_ = 0;
        ListaRelatorio(*IBQryPosicaoEstoque, *c, QckRelPosicao, QrLblEmpresa, QrLblParametros);
    });
    LblAviso->hide();
}

// Builds the bands once, in the constructor. Their expressions read the sums and the query at
// printing time, through this and q.
void TFrm_RelPosicaoEstoque8::MontaRelatorio()
{
    report::Report& r = QckRelPosicao;
    Query& q = *IBQryPosicaoEstoque;
    report::Band& cab = CabecalhoPosicaoEstoque(r, 96, QrLblEmpresa, QrLblParametros, QStringLiteral("Movimentação de estoque  por N.F."));
    cab.name = QStringLiteral("PageHeaderBand1");
    cab.addLabel(QStringLiteral("Documento"), 0, 62).bold();
    cab.addLabel(QStringLiteral("Data"), 110, 62).bold();
    cab.addLabel(QStringLiteral("Qtde"), 200, 62, 80).alignRight().bold();
    cab.addLabel(QStringLiteral("Tipo"), 300, 62).bold();
    cab.addHLine(0, 80);

    auto& nota = r.addGroup(QStringLiteral("NF"));
    nota.name = QStringLiteral("GrupoGrupo");
    report::Band& cabNota = nota.header(0);
    // The note's header stays hidden because its line can be written only when the whole note has
    // been summed, in the footer.
    cabNota.visible = false;
    // The band keeps its balance in produto_, which the form itself only sets to zero before a
    // listing.
    report::Band& produto = LinhaDoSaldoRel(r, q, produto_, QStringLiteral("CDMRC"), 0);
    produto.visible = false;
    // The band shows nothing; it carries its balance upwards. Balances of 5 and -2 within a note
    // leave 3 in nota_, and add the same 3 to total_.
    produto.beforePrint = [this](report::Band&, bool&) {
        nota_ += produto_;
        total_ += produto_;
    };

    report::Band& linha = nota.footer(16);
    linha.name = QStringLiteral("FooterGrupo");
    linha.addField(QStringLiteral("NF"), 0, 0, 105);
    linha.addExpression([&q] { return q.fieldByName(QStringLiteral("DTMVMRC")).asDate().toString(QStringLiteral("dd/MM/yyyy")); }, 110, 0, 85);
    linha.addExpression([this] { return InteiroRel(nota_); }, 200, 0, 80).alignRight();
    linha.addField(QStringLiteral("CDMOVIM"), 300, 0, 30);
    linha.addField(QStringLiteral("DESCRMOVIM"), 335, 0, 250);
    // Emptied after printing, so the next note does not start with this one's quantity; total_ is
    // left to grow.
    linha.afterPrint = [this](report::Band&, bool) { nota_ = 0; };

    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("TOTAL DE PEÇAS :"), 0, 3).bold();
    sumario.addExpression([this] { return InteiroRel(total_); }, 200, 3, 80).alignRight().bold();
    sumario.afterPrint = [this](report::Band&, bool) { total_ = 0; };
}
