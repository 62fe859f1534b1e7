/*
 * Lists a store's stock movements between two dates, grouped by product, with a running balance
 * after each movement. Monta turns the filter fields into SQL, parameters and a readable filter
 * line; TFrame11TbListarClick passes that result to ListaRelatorio together with the report laid
 * out by the constructor. The balance is a single member of the window: the product header sets it
 * to zero, each detail band updates it before printing, and the balance cell then reads it. This
 * works only while rows arrive ordered by product and date.
 */
#include "reports/Unt_RelMovimentacaoEstoque.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

// Reset by the destructor, so a test for null tells whether the window it pointed to still exists.
TFrm_RelMovimentacaoEstoque* Frm_RelMovimentacaoEstoque = nullptr;

// Builds the filter fields from top to bottom, keeps pointers to their description labels, and
// lays out the report last, when the query that the bands refer to is in place.
TFrm_RelMovimentacaoEstoque::TFrm_RelMovimentacaoEstoque(QWidget* parent)
    : TFiltroRelatorio(parent),
      IBQryMovimentacaoEstoque(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelMovimentacaoEstoque"));
    setWindowTitle(QStringLiteral("Movimentação de estoque"));
    resize(760, 330);
    TFrame11->Label1->setText(QStringLiteral("Movimentação de estoque  "));
    Panel1->setGeometry(0, 69, 760, 261);

    int linha = 0;
    // Each call returns the next row's position and moves on by 28: 8, 36, 64, up to 204 for the
    // eighth field. It must be called exactly once per field, and a field inserted between two
    // others shifts those below it.
    const auto y = [&linha] { return 8 + 28 * linha++; };
    Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data inicial"), 8, y());
    Dtp_Data2 = NovaData("Dtp_Data2", QStringLiteral("Data final"), 8, y());
    Edt_MercIni = NovoCodigo(TipoCodigoRel::Produto, "Edt_MercIni", QStringLiteral("Produto"), 8, y(), 120, kDigitosCodigoProduto, "BtnMercIni",
                             "LblDsProduto");
    Edt_Grupo = NovoCodigo(TipoCodigoRel::Grupo, "Edt_Grupo", QStringLiteral("Grupo"), 8, y(), 50, 3, "BtnGrupo", "LblDescGrupo");
    Edt_sgrupo = NovoCodigo(TipoCodigoRel::SubGrupo, "Edt_sgrupo", QStringLiteral("SubGrupo"), 8, y(), 50, 3, "BtnSubgrupo",
                            "LblDescSGrupo");
    Edt_Movim1 = NovoCodigo(TipoCodigoRel::Movimento, "Edt_Movim1", QStringLiteral("Código de movimentação"), 8, y(), 50, 2,
                            "BtnMovim1", "LblDsMovim1");
    Edt_Cliente = NovoCodigo(TipoCodigoRel::ClienteAtivo, "Edt_Cliente", QStringLiteral("Cliente"), 8, y(), 120, kDigitosCodigoNumerado, "Btncliente",
                             "LblCliente", [] {
                                 // Starts from the standard client search and replaces only its
                                 // columns, adding trade name and both tax numbers to help pick
                                 // the right client.
                                 BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::ClienteAtivo);
                                 b.colunas = {{QStringLiteral("CDCLIE"), QStringLiteral("Código"), 60},
                                              {QStringLiteral("NOME"), QStringLiteral("Nome/Razão Social"), 310},
                                              {QStringLiteral("FANTASIA"), QStringLiteral("Nome Fantasia "), 250},
                                              {QStringLiteral("CGC"), QStringLiteral("CNPJ "), 140},
                                              {QStringLiteral("CPF"), QStringLiteral("CPF "), 140}};
                                 return b;
                             });
    Edt_FornecIni = NovoCodigo(TipoCodigoRel::Fornecedor, "Edt_FornecIni", QStringLiteral("Fornecedor"), 8, y(), 90,
                               kDigitosCodigoFornecedor, "BtnfornecIni", "LblDsFornecedor");
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDescGrupo = RotuloDe(Edt_Grupo);
    LblDescSGrupo = RotuloDe(Edt_sgrupo);
    LblDsMovim1 = RotuloDe(Edt_Movim1);
    LblCliente = RotuloDe(Edt_Cliente);
    LblDsFornecedor = RotuloDe(Edt_FornecIni);
    MontaRelatorio();
}

TFrm_RelMovimentacaoEstoque::~TFrm_RelMovimentacaoEstoque()
{
    // Another instance may own the global pointer by now, so it is cleared only when it refers to
    // this one.
    if (Frm_RelMovimentacaoEstoque == this)
        Frm_RelMovimentacaoEstoque = nullptr;
}

void TFrm_RelMovimentacaoEstoque::FormShow()
{
    move(105, 113);
    Dtp_Data1->setFocus();
}

void TFrm_RelMovimentacaoEstoque::closeEvent(QCloseEvent* event)
{
    // These lookup queries belong to the shared data module, not to this window, so they are
    // closed but not deleted. Entries that are null are skipped.
    for (Query* q : {DmQuiroval->Qr_Movim, DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Grupos, DmQuiroval->Qr_SGrupos,
                     DmQuiroval->Qr_ClientesConsultas, DmQuiroval->Qr_Fornec})
        if (q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

// Returns nothing when the numeric codes typed cannot be read, and the caller then lists nothing.
// Otherwise it returns the complete query. It also stores the filter line and sets the quantity
// format on the report's query, so it is not a pure builder.
std::optional<ConsultaRel> TFrm_RelMovimentacaoEstoque::Monta()
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()},
                  {QStringLiteral("DATA1"), Dtp_Data1->date()},
                  {QStringLiteral("DATA2"), Dtp_Data2->date()}};
    // Product and movement type are inner joins, so a movement lacking either is not listed.
    // Client and supplier are left joins, because a movement may have neither and must still count
    // in the balance. The movement's supplier is renamed CDFRN1 since the product's own CDFRN is
    // already selected.
    QString sql = QStringLiteral(
        "select LANCAMOVIM.CDMRC, MERCAD.DESCRMERC, MERCAD.CDFRN, MERCAD.CDGRUPO, MERCAD.CDSGRUP, MOVIM.DESCRMOVIM, MOVIM.E_S,"
        " LANCAMOVIM.DTMVMRC, LANCAMOVIM.QUANTIDADE, LANCAMOVIM.CDMOVIM, LANCAMOVIM.LOJAORG, LANCAMOVIM.VALOR,"
        " LANCAMOVIM.NDCASS, LANCAMOVIM.NF, LANCAMOVIM.OBS, MERCAD.CLASFISC, LANCAMOVIM.CDCLIE, LANCAMOVIM.CDFRN as CDFRN1,"
        " CLIENTES.NOME as NOMECLIENTE, FORNEC.FANTASIAFORNEC\n"
        "from LANCAMOVIM join MERCAD on MERCAD.CDMRC = LANCAMOVIM.CDMRC\n"
        "join MOVIM on MOVIM.CDMOVIM = LANCAMOVIM.CDMOVIM\n"
        "left join CLIENTES on CLIENTES.CDCLIE = LANCAMOVIM.CDCLIE\n"
        "left join FORNEC on FORNEC.CDFRN = LANCAMOVIM.CDFRN\n"
        "where LANCAMOVIM.LOJAORG = :LOJA and LANCAMOVIM.DTMVMRC between :DATA1 and :DATA2");
    QString linha = QStringLiteral("Filtro: . Periodo entre ") + Dtp_Data1->date().toString(formato) + QStringLiteral(" e ") +
                    Dtp_Data2->date().toString(formato);
    // Each row ties a field to its SQL condition, its parameter and the words for the filter line.
    // The name after the colon in the condition must equal the parameter name beside it. The SQL,
    // the parameters and the line are all handed over to be extended, so the fixed part of each
    // has to be ready first.
    AplicaCondicoesRel({{Edt_MercIni, " and LANCAMOVIM.CDMRC = :PRODUTO", "PRODUTO", false, " e produto "},
                        {Edt_Grupo, " and MERCAD.CDGRUPO = :GRUPO", "GRUPO", false, " e Grupo "},
                        {Edt_sgrupo, " and MERCAD.CDSGRUP = :SUBGRUPO", "SUBGRUPO", false, " e SubGrupo "},
                        {Edt_Movim1, " and LANCAMOVIM.CDMOVIM = :MOVIMENTO", "MOVIMENTO", false, " e movimento "},
                        {Edt_Cliente, " and LANCAMOVIM.CDCLIE = :CLIENTE", "CLIENTE", true, " Cliente ", LblCliente},
                        {Edt_FornecIni, " and LANCAMOVIM.CDFRN = :FORNECEDOR", "FORNECEDOR", true, " Fornecedor ", LblDsFornecedor}},
                       sql, p, &linha);
    // Product comes first for the group break, then date for the running balance. The movement's
    // own id settles ties, so two movements of the same day and code keep their order, and the
    // balances printed between them do not vary from one run to the next.
    sql += QStringLiteral("\norder by LANCAMOVIM.CDMRC, LANCAMOVIM.DTMVMRC, LANCAMOVIM.CDMOVIM, LANCAMOVIM.IDLANCAMOVIM");
    parametros_ = linha;
    // The quantity column prints through the field, so its format is set on the query. Without a
    // main window the format is left empty.
    IBQryMovimentacaoEstoque->setDisplayFormat(QStringLiteral("QUANTIDADE"),
                                               Frm_principal ? Frm_principal->FormatoDecimais : QString());
    return ConsultaRel{sql, p, linha};
}

void TFrm_RelMovimentacaoEstoque::TFrame11TbListarClick()
{
    protegido([&] {
        const std::optional<ConsultaRel> c = Monta();
        // Leaves only the lambda, before the query or the report has been touched.
        if (!c)
            return;
        saldo_ = 0;
        ListaRelatorio(*IBQryMovimentacaoEstoque, *c, QuickRep1, QrLblEmpresa, QrLblParametros);
    });
}

void TFrm_RelMovimentacaoEstoque::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Movimentação de Estoque");
    r.paper = report::Paper::Letter;
    r.font.setPointSizeF(7);
    // Covers each print of the report, including a repeat that does not pass through the list
    // button.
    r.beforePrint = [this](report::Report&, bool&) { saldo_ = 0; };
    Query& q = *IBQryMovimentacaoEstoque;
    const auto numero = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asFloat(); };
    const auto texto = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asString(); };

    report::Band& cab = r.columnHeader(96);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Movimentação de Estoque"), 0, 20).fullWidth().alignCenter().bold().fontSize(10);
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 18);
    cab.addSystemData(report::SysKind::Time, 36, 18);
    cab.addLabel(QStringLiteral("Página :"), 640, 2);
    cab.addSystemData(report::SysKind::PageNumber, 690, 2);
    QrLblParametros = &cab.addLabel(QString(), 0, 38);
    cab.addHLine(0, 56);
    const struct {
        const char* titulo;
        double x, largura;
        bool direita;
    } titulos[] = {{"Data", 0, 58, false},       {"Documento", 62, 60, false}, {"N.F.", 126, 50, false},
                   {"Movimento", 180, 150, false}, {"E/S", 334, 20, false},     {"Qtde", 356, 55, true},
                   {"Saldo", 414, 50, true},     {"Vl.Unit.", 468, 62, true},  {"Vl.Total", 534, 66, true},
                   {"Origem/Dest.", 606, 134, false}};
    // Titles use the x positions of the detail cells, and numeric columns are right-aligned like
    // the figures below them. Moving a column means changing both places.
    for (const auto& t : titulos) {
        // fromLatin1 suffices because these titles are plain ASCII; an accented one would need
        // fromUtf8.
        auto& l = cab.addLabel(QString::fromLatin1(t.titulo), t.x, 62, t.largura);
        l.bold();
        if (t.direita)
            l.alignRight();
    }
    cab.addHLine(0, 80);

    // Breaks on a change of product code. The header's beforePrint is what restarts the balance,
    // so removing this group would let one product's balance run into the next.
    auto& produto = r.addGroup(QStringLiteral("CDMRC"));
    produto.name = QStringLiteral("GrupoProduto");
    report::Band& cabProduto = produto.header(32);
    cabProduto.name = QStringLiteral("GrupoProduto");
    cabProduto.addLabel(QStringLiteral("Produto :"), 0, 2).bold();
    cabProduto.addField(QStringLiteral("CDMRC"), 60, 2, 120).bold();
    cabProduto.addLabel(QStringLiteral("Código fiscal :"), 400, 2).bold();
    cabProduto.addField(QStringLiteral("CLASFISC"), 490, 2, 120);
    cabProduto.addField(QStringLiteral("DESCRMERC"), 60, 16, 500);
    // Each product's balance starts from zero: no stock before the first date is brought forward.
    cabProduto.beforePrint = [this](report::Band&, bool&) { saldo_ = 0; };

    report::Band& det = r.detail(q, 28);
    det.name = QStringLiteral("BandaDetalhe");
    det.addField(QStringLiteral("DTMVMRC"), 0, 0, 58).format(QStringLiteral("dd/mm/yyyy"));
    det.addField(QStringLiteral("NDCASS"), 62, 0, 60);
    det.addField(QStringLiteral("NF"), 126, 0, 50);
    det.addExpression([texto] { return texto("CDMOVIM") + QLatin1Char(' ') + texto("DESCRMOVIM"); }, 180, 0, 150);
    det.addField(QStringLiteral("E_S"), 334, 0, 20);
    det.addField(QStringLiteral("QUANTIDADE"), 356, 0, 55).alignRight();
    // Shows the balance after this movement, because the band's beforePrint has already added it
    // when the cell is evaluated.
    det.addExpression([this] { return InteiroRel(saldo_); }, 414, 0, 50).alignRight();
    // A movement of no quantity has no unit value: the cell stays blank.
    det.addExpression([numero] {
        // The unit value is derived from the row: a value of 100.00 over 8 units prints 12.50. The
        // test for zero comes first to avoid the division.
        const double quantidade = numero("QUANTIDADE");
        return quantidade == 0 ? QString() : ValorRel(numero("VALOR") / quantidade);
    }, 468, 0, 62).alignRight();
    det.addExpression([numero] { return ValorRel(numero("VALOR")); }, 534, 0, 66).alignRight();
    det.addField(QStringLiteral("OBS"), 606, 0, 134);
    // The second line of the band. Both captions are fixed labels, so they print even when the
    // left join found no client or supplier and the name is blank.
    det.addLabel(QStringLiteral("Cliente :"), 62, 13);
    det.addField(QStringLiteral("NOMECLIENTE"), 110, 13, 300);
    det.addLabel(QStringLiteral("Fornecedor :"), 420, 13);
    det.addField(QStringLiteral("FANTASIAFORNEC"), 485, 13, 255);
    // Only the sign of the code decides: "E" adds, any other (empty too) subtracts, each quantity
    // in whole units.
    det.beforePrint = [this, numero, texto](report::Band&, bool&) {
        // Rounding happens per movement, before adding. Quantities of 10 in, 4 out and 2.6 in give
        // balances of 10, 6 and 9. Two entries of 1.4 give 2, although their plain sum of 2.8
        // would round to 3.
        const double quantidade = ArredondaQuantidadeRel(numero("QUANTIDADE"));
        // The comparison is exact, so a lower-case "e" also subtracts.
        saldo_ += texto("E_S") == QLatin1String("E") ? quantidade : -quantidade;
    };

    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 4).bold();
    // Counts movements, not products, and is evaluated when the summary prints, by which time the
    // query is open.
    sumario.addExpression([&q] { return QString::number(q.recordCount()); }, 160, 4);
}
