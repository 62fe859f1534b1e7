/*
 * Lists the store's returns of purchases to suppliers, with the items of the current return in a
 * second grid, and from there opens the editor, deletes a return, generates its NF-e text and
 * prints it. The constructor gives the base list its SQL, columns and key; the base calls back for
 * the search and the commands. For the print, MontaRelatorio creates the bands and labels, and
 * PreparaImpressao opens the detail queries, fills those labels and zeroes the totals. The
 * report's hooks then add up the totals row by row, so the two methods share the data module's
 * queries, the label pointers and three running sums.
 */
#include "returns/Unt_ConsultaDevCompras.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDaLista.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/ValorDaLinha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/NotaDevolucaoCompraNfe.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "returns/LancamentoDevCompras.h"
#include "returns/Unt_DetalhesCabDevCompras.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QTableView>
#include <QToolButton>

// Set by the constructor itself, so creating a second list makes the global point to the newer
// one.
TFrm_ConsultaDevCompras* Frm_ConsultaDevCompras = nullptr;

namespace {

// FORNEC is an inner join, so a return whose supplier is not in that table is not listed; LOJA is
// a left join, so a missing store only leaves FANTASIA null. The text ends in the where clause,
// which lets the constructor append an order by.
const QString kSelectDevCompras = QStringLiteral(
    "select CABDEVCOMPRAS.NBOLETO, CABDEVCOMPRAS.CDLOJA, CABDEVCOMPRAS.NF, CABDEVCOMPRAS.DTDEVOL, CABDEVCOMPRAS.TOTBOLETO, "
    "CABDEVCOMPRAS.CDFRN, CABDEVCOMPRAS.TIPOCRED, CABDEVCOMPRAS.USUARIOCAD, CABDEVCOMPRAS.DATACAD, CABDEVCOMPRAS.DATAALT, "
    "CABDEVCOMPRAS.USUARIOALT, CABDEVCOMPRAS.NF1, CABDEVCOMPRAS.NFE, CABDEVCOMPRAS.CFOP, CABDEVCOMPRAS.ICMS, "
    "CABDEVCOMPRAS.MOTIVO1, CABDEVCOMPRAS.MOTIVO2, LOJA.FANTASIA, FORNEC.RAZAO "
    "from CABDEVCOMPRAS join FORNEC on FORNEC.CDFRN = CABDEVCOMPRAS.CDFRN "
    "left join LOJA on LOJA.CDLOJA = CABDEVCOMPRAS.CDLOJA where CABDEVCOMPRAS.CDLOJA = :CDLOJA");

} // namespace

// The list runs on a query of the data module, not on one of its own, so DmQuiroval must exist
// before this window is created.
TFrm_ConsultaDevCompras::TFrm_ConsultaDevCompras(QWidget* parent)
    : TListaDaLoja(*DmQuiroval->Qr_CabDevCompras, QStringLiteral("CDLOJA"), parent)
{
    Frm_ConsultaDevCompras = this;
    setObjectName(QStringLiteral("Frm_ConsultaDevCompras"));
    // The same joins as in kSelectDevCompras: the names LOJA.FANTASIA and FORNEC.RAZAO in
    // CamposDaPesquisa depend on them, so a change to one has to be made in the other.
    Tabela = QStringLiteral("CABDEVCOMPRAS left join LOJA on LOJA.CDLOJA = CABDEVCOMPRAS.CDLOJA "
                            "join FORNEC on FORNEC.CDFRN = CABDEVCOMPRAS.CDFRN");
    SqlLista = kSelectDevCompras;
    // Left open after "order by": it is a valid statement only once a column has been appended.
    SqlOrdenada = kSelectDevCompras + QStringLiteral(" order by ");
    TituloBarra = QStringLiteral("Devolução de compras ");
    // Field names are plain ASCII, but the titles carry accents ("Devolução nº") and must be read
    // as UTF-8.
    auto col = [](const char* campo, const char* titulo) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo)};
    };
    Colunas = {col("DTDEVOL", "Data da devolução"), col("NBOLETO", "Devolução nº"), col("NF", "NF Compra"),
               col("NF1", "N.F. Devolução"),       col("NFE", "N-Fe"),           col("TOTBOLETO", "Valor (R$)"),
               col("CFOP", "CFOP"),                col("ICMS", "ICMS"),          col("USUARIOCAD", "Cadastro por"),
               col("DATACAD", "Em "),              col("USUARIOALT", "Alterado por"), col("DATAALT", "Em"),
               col("MOTIVO1", "Motivo"),           col("MOTIVO2", "Motivo")};
    CampoChave = QStringLiteral("NBOLETO");
    CampoDescricao = QStringLiteral("NBOLETO");
    TabelaDocumento = QStringLiteral("CABDEVCOMPRAS");
    // The main grid ends at 92 + 305 = 397, just above the item grid, which starts at 402; change
    // these together with the rectangle given to DBGrid1.
    GridTop = 92;
    GridAltura = 305;
    // The hint is shown unless the main window's setting is "N", and also when there is no main
    // window.
    if (!Frm_principal || Frm_principal->MostraHint != QLatin1String("N"))
        Dbg_Grid->setToolTip(QStringLiteral("<b>Informação</b><br>Clique no título do campo para <br>colocar na ordem desejada"));

    CriaBotaoDuplicata(60);
    Panel1->setToolTip(QStringLiteral("Gera o arquivo texto da NF-e da devolução, que referencia a NF-e da compra"));
    // The lambda reads the store and the number when it is called, so it follows the current row;
    // a blank number becomes 0.
    ComandosChave = InstalaComandosChaveNfe(*this, QPoint(350, 60), [this] {
        return DocumentoEmitido{NotaEmitida::DevolucaoCompra, LojaAtual(), TextoNaLinhaDaLista(*this, QStringLiteral("NBOLETO")).toInt()};
    });

    // Each line's total is cast to two decimals by the database: 3 x 1.2345 = 3.7035 is shown as
    // 3.70. The left join keeps items whose product is not in MERCAD, with an empty description.
    qry_Mercad = NovaConsulta("qry_Mercad",
                              QStringLiteral("select v.NBOLETO, v.CDMRC, d.DESCRMERC, v.QUANTIDADE, v.PRUNIT, "
                                             "cast(v.QUANTIDADE * v.PRUNIT as numeric(18,2)) as TOTAL from DEVMERC v "
                                             "left join MERCAD d on d.CDMRC = v.CDMRC "
                                             "where v.NBOLETO = :NBOLETO and v.CDLOJA = :CDLOJA order by v.CDMRC, v.COR"));
    // Four places for the price, since rounding it to cents on the screen would hide part of the
    // cost that the total was computed from.
    qry_Mercad->setDisplayFormat(QStringLiteral("PRUNIT"), QStringLiteral(",0.0000"));
    qry_Mercad->setDisplayFormat(QStringLiteral("TOTAL"), QStringLiteral(",0.00"));
    // A return to the supplier goes at the purchase's cost, which the column is.
    DBGrid1 = CriaLinhasDaLista(this, Qr_Lista, qry_Mercad, "DBGrid1", QRect(1, 402, 912, 180),
                                {"NBOLETO", "CDMRC", "DESCRMERC", "QUANTIDADE", "PRUNIT", "TOTAL"},
                                {QStringLiteral("Devolução nº"), QStringLiteral("Código"), QStringLiteral("Descrição"),
                                 QStringLiteral("Qtde"), QStringLiteral("Preço de custo"), QStringLiteral("Total R$")},
                                ModeloItens, [this] { CarregaItens(); });
    if (Frm_principal)
        Frm_principal->CoresDoGrid(DBGrid1);
    // Includes the two data module queries that only the print opens, so that they are not
    // forgotten when the list closes.
    ConsultasAoFechar = {DmQuiroval->Qr_CabDevCompras, DmQuiroval->Qr_ProdDevCompras, DmQuiroval->Qr_DevTitulos, qry_Mercad};
}

TFrm_ConsultaDevCompras::~TFrm_ConsultaDevCompras()
{
    // Another list may have taken the global since; only the window it points to may clear it.
    if (Frm_ConsultaDevCompras == this)
        Frm_ConsultaDevCompras = nullptr;
}

// Runs as the callback given to CriaLinhasDaLista, to show the items of the list's current row.
void TFrm_ConsultaDevCompras::CarregaItens()
{
    // Closed first, so that with no current row the grid is left empty instead of showing the
    // items of the previous return.
    qry_Mercad->close();
    if (!Qr_Lista->active() || Qr_Lista->eof())
        return;
    qry_Mercad->setParam(QStringLiteral("NBOLETO"), Qr_Lista->fieldByName(QStringLiteral("NBOLETO")).value());
    // The number alone does not identify a return: the store is part of the key here, in the print
    // queries and in the deletion.
    qry_Mercad->setParam(QStringLiteral("CDLOJA"), LojaAtual());
    qry_Mercad->open();
}

// ------------------------------------------------------------------ the title click

QString TFrm_ConsultaDevCompras::CondicaoDaPesquisa() const
{
    // Keeps the parameter name of the main select, so the search stays within the store and the
    // base can fill both in the same way.
    return QStringLiteral("where CABDEVCOMPRAS.CDLOJA = :CDLOJA");
}

// The asterisk covers the columns of the grid, which all come from CABDEVCOMPRAS; a grid column
// from another table would have to be added here and in kSelectDevCompras.
QString TFrm_ConsultaDevCompras::CamposDaPesquisa() const
{
    return QStringLiteral("CABDEVCOMPRAS.*, LOJA.FANTASIA, FORNEC.RAZAO");
}

// ------------------------------------------------------------------ include and alter

void TFrm_ConsultaDevCompras::TFrameBase1TbIncluirClick()
{
    // The editor receives the list's query itself, not a row, since a new return has none yet.
    auto* f = Frm_DetalhesCabDevCompras = new TFrm_DetalhesCabDevCompras;
    f->IncluiDocumento(Qr_Lista);
    ui::modal(f);
}

void TFrm_ConsultaDevCompras::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    auto* f = Frm_DetalhesCabDevCompras = new TFrm_DetalhesCabDevCompras;
    // Opens the row the list stands on, so nothing may move the query between the click and this
    // call.
    f->AbreDocumento(*Qr_Lista);
    ui::modal(f);
}

// ------------------------------------------------------------------ the deletion

void TFrm_ConsultaDevCompras::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    // Read once, before the question, so that the number the user confirms is the number that gets
    // deleted.
    const int numero = Qr_Lista->fieldByName(QStringLiteral("NBOLETO")).asInteger();
    Transaction& t = DmQuiroval->DbQuiroval.defaultTransaction();
    if (AvisoUsuario(QStringLiteral("Deseja excluir a devolução nº ") + QString::number(numero) + QStringLiteral(" ?"),
                     QStringLiteral("SN"), QStringLiteral("P"))) {
        try {
            // A failure inside the deletion is undone as a whole, the list is read again and the
            // method ends, so the commit below is not reached with half a return removed.
            ExcluiDevolucaoCompra(t, LojaAtual(), numero);
        } catch (const std::exception& erro) {
            DesfazTransacao(t, erro);
            ReabreLista();
            return;
        }
    }
    // Reached after a "no" as well: the transaction is ended and the list read again whether or
    // not something was deleted.
    GravaTransacao(t);
    ReabreLista();
}

// ------------------------------------------------------------------ the NF-e text

void TFrm_ConsultaDevCompras::GeraNfeTxt()
{
    nfe::GeraNfeDevolucaoCompra(*Qr_Lista, LojaAtual());
}

// ------------------------------------------------------------------ the print

bool TFrm_ConsultaDevCompras::PreparaImpressao()
{
    // MontaRelatorio must have run before this, because the labels filled below are the ones it
    // creates. The header values come from the list's current row.
    Query& c = *Qr_Lista;
    const QVariant numero = c.fieldByName(QStringLiteral("NBOLETO")).value();
    // One set of parameters serves both queries; in the second, :CDLOJA appears twice and is
    // filled by the same value.
    const QVariantMap devolucao = {{QStringLiteral("NBOLETO"), numero}, {QStringLiteral("CDLOJA"), LojaAtual()}};
    // Takes the whole DEVMERC row because the report also needs IPI, which the query of the item
    // grid does not select.
    AbreConsulta(*DmQuiroval->Qr_ProdDevCompras,
                 QStringLiteral("select v.*, d.DESCRMERC, l.FANTASIA from DEVMERC v left join MERCAD d on d.CDMRC = v.CDMRC "
                                "left join LOJA l on l.CDLOJA = v.CDLOJA where v.NBOLETO = :NBOLETO and v.CDLOJA = :CDLOJA "
                                "order by v.CDMRC, v.COR"),
                 devolucao);
    // An inner join on sequence and store: a discount whose payable is not in CONTASAPAGAR is
    // neither printed nor added to the titles' total.
    AbreConsulta(*DmQuiroval->Qr_DevTitulos,
                 QStringLiteral("select d.*, c.VLTIT, c.DESCONTO, c.NTITULO from DEVTITULOS d "
                                "join CONTASAPAGAR c on c.SEQUENCIA = d.SEQCONTASPAGAR and c.CDLOJA = :CDLOJA "
                                "where d.NBOLETO = :NBOLETO and d.CDLOJA = :CDLOJA order by d.NPARCELA"),
                 devolucao);
    // The company label may not exist, unlike the labels below, which are used without a test.
    if (QrLblEmpresa)
        QrLblEmpresa->setText(Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString());
    LblNota->setText(c.fieldByName(QStringLiteral("NF")).asString().trimmed());
    LblData->setText(br::date(c.fieldByName(QStringLiteral("DTDEVOL")).asDate()));
    // The print shows FANTASIAFORNEC, while the list's row carries only RAZAO, hence the extra
    // read by supplier code.
    LblFornecedor->setText(BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"),
                                              DmQuiroval->DbQuiroval, c.fieldByName(QStringLiteral("CDFRN")).asString()));
    LblMotivo1->setText(c.fieldByName(QStringLiteral("MOTIVO1")).asString().trimmed());
    LblMotivo2->setText(c.fieldByName(QStringLiteral("MOTIVO2")).asString().trimmed());
    // Zero with two decimals, set again for each print so that an earlier one that stopped halfway
    // leaves nothing in the sums.
    totalProdutos_ = totalIpi_ = totalTitulos_ = Decimal(0, 2);
    return true;
}

// Only lays the report out: no row is read here. The lambdas run later, while printing, and reach
// the labels and sums through this object, which must therefore outlive the report.
void TFrm_ConsultaDevCompras::MontaRelatorio()
{
    const QString titulo = QStringLiteral("Devolução de compra de fornecedor");
    report::Band& cab = CabecalhoDocumento(titulo, report::Paper::A4, 200, 44);
    report::Report& r = QuickRep1;
    r.margins = {};   // 10 mm each side
    cab.addLabel(titulo, 0, 24).fullWidth().alignCenter().bold();
    LblNota = Rotulado(cab, QStringLiteral("Nota Fiscal"), 0, 84, 100);
    LblData = Rotulado(cab, QStringLiteral("Data Devolução"), 260, 84, 370);
    LblFornecedor = Rotulado(cab, QStringLiteral("Fornecedor :"), 0, 102, 100);
    LblMotivo1 = &cab.addLabel(QString(), 0, 120);
    LblMotivo2 = &cab.addLabel(QString(), 0, 138);
    cab.addHLine(0, 160);
    // The positions repeat those of the detail fields below (0, 110, 400, 470, 560, 660); moving a
    // column means changing both.
    const std::pair<const char*, double> titulos[] = {{"Código", 0},     {"Descrição", 110}, {"Qtde", 400},
                                                      {"Pr.Unit.", 470}, {"Total R$", 560},  {"IPI Total", 660}};
    for (const auto& [texto, x] : titulos)
        cab.addLabel(QString::fromUtf8(texto), x, 170).bold();
    cab.addHLine(0, 190);

    report::Band& linha = r.detail(*DmQuiroval->Qr_ProdDevCompras, 18);
    linha.name = QStringLiteral("DetalheLinhas");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 108);
    linha.addField(QStringLiteral("DESCRMERC"), 110, 0, 288);
    linha.addField(QStringLiteral("QUANTIDADE"), 400, 0, 66).alignRight();
    // Printed with two places although the total is computed from four: a price of 1.2345 for 100
    // units prints as 1,23, but the line comes to 123.45, not 123.00.
    linha.addField(QStringLiteral("PRUNIT"), 470, 0, 86).format(QStringLiteral(",0.00")).alignRight();
    LblTotalLinha = &linha.addLabel(QString(), 560, 0, 96);
    LblTotalLinha->alignRight();
    LblIpiLinha = &linha.addLabel(QString(), 660, 0, 56);   // to the right margin
    LblIpiLinha->alignRight();
    // Runs once for each item, with the query standing on its row. The amounts are computed here,
    // not read from a field, so that the figures printed and the figures summed are the same.
    linha.beforePrint = [this](report::Band&, bool&) {
        Query& l = *DmQuiroval->Qr_ProdDevCompras;
        // The price and the unit IPI at the four places the return keeps them.
        const Decimal total = ValorDaLinha(l, "PRUNIT", nullptr, "QUANTIDADE", 4);
        const Decimal ipi = ValorDaLinha(l, "IPI", nullptr, "QUANTIDADE", 4);
        SomaDaLinha(totalProdutos_, total);
        SomaDaLinha(totalIpi_, ipi);
        LblTotalLinha->setText(FormataValorDaLinha(total));
        LblIpiLinha->setText(FormataValorDaLinha(ipi));
    };

    // Besides the item totals, this footer holds the heading and column names of the titles, whose
    // rows come in the section added below; the positions 0, 110 and 300 match the fields there.
    report::Band& rodape = r.main().footer(64);
    rodape.name = QStringLiteral("RodapeLinhas");
    rodape.frame.top = true;
    rodape.addLabel(QStringLiteral("TOTAL A DESCONTAR (R$)"), 0, 4).bold();
    LblTotalProdutos = &rodape.addLabel(QString(), 560, 4, 96);
    LblTotalProdutos->alignRight();
    LblTotalIpi = &rodape.addLabel(QString(), 660, 4, 56);
    LblTotalIpi->alignRight();
    rodape.addLabel(QStringLiteral("TÍTULOS"), 0, 26).bold();
    const std::pair<const char*, double> colunas[] = {{"PARCELA", 0}, {"DT VENCIMENTO", 110}, {"VALOR DESCONTADO", 300}};
    for (const auto& [texto, x] : colunas)
        rodape.addLabel(QString::fromLatin1(texto), x, 44).bold();
    // The sums are complete only after the last item, so the labels are filled just before the
    // footer prints.
    rodape.beforePrint = [this](report::Band&, bool&) {
        LblTotalProdutos->setText(FormataValorDaLinha(totalProdutos_));
        LblTotalIpi->setText(FormataValorDaLinha(totalIpi_));
    };
    // Zeroed once printed, so that a further run over the same report does not add to the previous
    // sums; PreparaImpressao is not needed in between.
    rodape.afterPrint = [this](report::Band&, bool) { totalProdutos_ = totalIpi_ = Decimal(0, 2); };

    // A second run of rows after the items, over the discounted titles; with no titles, neither
    // its rows nor its total are printed.
    report::Section& entradas = r.addSection(*DmQuiroval->Qr_DevTitulos);
    entradas.printIfEmpty = false;
    report::Band& entrada = entradas.detail(18);
    entrada.name = QStringLiteral("DetalheTitulos");
    entrada.addField(QStringLiteral("NPARCELA"), 0, 0, 100);
    entrada.addField(QStringLiteral("DTVENC"), 110, 0, 120);
    entrada.addField(QStringLiteral("VALORADESCONTAR"), 300, 0, 100).format(QStringLiteral(",0.00")).alignRight();
    // The amount is printed by the field itself; this hook only adds it to the sum, as an exact
    // decimal and not as floating point.
    entrada.beforePrint = [this](report::Band&, bool&) {
        SomaDaLinha(totalTitulos_, ExatoDaLinha(DmQuiroval->Qr_DevTitulos->fieldByName(QStringLiteral("VALORADESCONTAR"))));
    };
    report::Band& rodapeEntradas = entradas.footer(24);
    rodapeEntradas.name = QStringLiteral("RodapeTitulos");
    rodapeEntradas.frame.top = true;
    rodapeEntradas.addLabel(QStringLiteral("TOTAL TITULOS (R$)"), 0, 4).bold();
    LblTotalTitulos = &rodapeEntradas.addLabel(QString(), 300, 4, 100);
    LblTotalTitulos->alignRight();
    rodapeEntradas.beforePrint = [this](report::Band&, bool&) { LblTotalTitulos->setText(FormataValorDaLinha(totalTitulos_)); };
    // The same reset as in the items' footer, kept apart because this section has its own sum.
    rodapeEntradas.afterPrint = [this](report::Band&, bool) { totalTitulos_ = Decimal(0, 2); };
}

// ------------------------------------------------------------------ the entry

void RegistraJanelasDevolucaoCompras()
{
    // Registers only the action: the window is created when the entry is chosen, by which time the
    // data module its constructor uses must be there. Each choice creates a new list, titled with
    // the company code of that moment.
    RegistraEntradaMenu(QStringLiteral("DevolucaoComprasCadastro"), [](TFrm_principal& principal) {
        (new TFrm_ConsultaDevCompras)->AbreDaLoja(QStringLiteral("Devolução de compras da empresa: ") + principal.CodigoEmpresa());
    });
}
