/*
 * Lists the components of one product and keeps two totals under the grid. The window works on the
 * shared query Qr_ComposicaoMrc: the constructor gives it its SQL and product, searches and
 * sorting rebuild that SQL, and the totals are summed by walking the same query. Including,
 * altering, deleting and sorting therefore end with a new totalling, which leaves the query on its
 * last row. The kit flag read at construction picks the texts of the line editor.
 */
#include "products/CONSULTACOMPOSICAOMRC.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/PesqGeral.h"
#include "core/UnitUtil.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "products/ComposicaoMRC.h"

#include <QLabel>

TFrm_ConsultacomposicaoMrc* Frm_ConsultacomposicaoMrc = nullptr;

namespace {

// The cost comes from the component's MERCAD row and the sale price from the composition row. The
// aliases C and M must stay in step with ColunaPesquisa and with the pieces PreparaPesquisa hands
// to the main window.
const QString kComposicaoSelect = QStringLiteral(
    "SELECT C.CDMRC,C.CDMRC1,C.QTDE,M.PESOB,M.CDUND,M.PESO,M.PESOLIQ,M.CUSTO,M.DESCRMERC,M.INCIDECUSTO,C.PRVENDA ");
const QString kComposicaoFrom = QStringLiteral(" FROM COMPOSICAOMRC C, MERCAD M WHERE C.CDMRC1=M.CDMRC and C.CDMRC=:CDMRC");

} // namespace

// A query that is not open gives zero totals. With 2 units at cost 3,00 and sale 5,00 marked "S",
// and 1 unit at cost 4,00 and sale 6,00 marked "N", the cost is 6,00 and the sale 16,00.
TotaisComposicao TotalizaComposicao(Query& composicao)
{
    TotaisComposicao t;
    if (!composicao.active())
        return t;
    const DataSet::ControlsDisabled percurso(composicao);   // the grid catches up once
    for (composicao.first(); !composicao.eof(); composicao.next()) {
        const double qtde = composicao.fieldByName(QStringLiteral("QTDE")).asFloat();
        if (composicao.fieldByName(QStringLiteral("INCIDECUSTO")).asString() == QLatin1String("S"))
            t.custo += qtde * composicao.fieldByName(QStringLiteral("CUSTO")).asFloat();
        t.venda += qtde * composicao.fieldByName(QStringLiteral("PRVENDA")).asFloat();
    }
    composicao.last();
    return t;
}

bool ProdutoEhKitCombo(Database& db, const QString& produto)
{
    return BuscaCampoSemTrim(QStringLiteral("KITCOMBO"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"), db, produto) ==
           QLatin1String("S");
}

TFrm_ConsultacomposicaoMrc::TFrm_ConsultacomposicaoMrc(const QString& produto, QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_ComposicaoMrc, parent), produto_(produto)
{
    setObjectName(QStringLiteral("Frm_ConsultacomposicaoMrc"));
    Tabela = QStringLiteral("COMPOSICAOMRC");
    TituloBarra = QStringLiteral("Composicao do produto ");
    Colunas = {{QStringLiteral("CDMRC1"), QStringLiteral("Código")},
               {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 380},
               {QStringLiteral("QTDE"), QStringLiteral("Qtde")},
               {QStringLiteral("CUSTO"), QStringLiteral("Preço  Custo")},
               {QStringLiteral("total"), QStringLiteral("Total Custo")},
               {QStringLiteral("PRVENDA"), QStringLiteral("Preço Venda")}};
    CampoChave = QStringLiteral("CDMRC;CDMRC1");
    CampoDescricao = QStringLiteral("DESCRMERC");
    LimitePesquisa = {{QStringLiteral("Código"), 13}, {QStringLiteral("Descrição"), 50}};
    DestacaTitulos = false;

    const auto rotulo = [this](const char* nome, const QString& texto, int x) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setGeometry(x, 590, 130, 20);
        return l;
    };
    Label1 = rotulo("Label1", QStringLiteral("Custo Total R$"), 420);
    LblTotal = rotulo("LblTotal", QStringLiteral("0,00"), 520);
    Label2 = rotulo("Label2", QStringLiteral("Venda Total R$"), 660);
    LblTotalVenda = rotulo("LblTotalVenda", QStringLiteral("0,00"), 760);
    for (QLabel* l : {LblTotal, LblTotalVenda})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));

    // The query only gets its text and parameter here and is not opened by this block. It is
    // closed first because it is shared and may still hold another product's rows.
    protegido([&] {
        kit_ = ProdutoEhKitCombo(DmQuiroval->DbQuiroval, produto_);
        Qr_Lista->close();
        Qr_Lista->setSql(kComposicaoSelect + kComposicaoFrom + QStringLiteral(" ORDER BY C.CDMRC1"));
        Qr_Lista->setParam(QStringLiteral("CDMRC"), produto_);
    });
}

// The global is cleared only while it still points at this window, so destroying an older one does
// not lose a newer one.
TFrm_ConsultacomposicaoMrc::~TFrm_ConsultacomposicaoMrc()
{
    if (Frm_ConsultacomposicaoMrc == this)
        Frm_ConsultacomposicaoMrc = nullptr;
}

void TFrm_ConsultacomposicaoMrc::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // A window can receive several show events; hiding the button and the first totalling belong
    // to the first one.
    if (mostrada_)
        return;
    mostrada_ = true;
    // The list has no printed form.
    TFrameBase1->Tblistar->hide();
    Totaliza();
}

// The labels show 0,00 while the query is closed, since the totals then stay at their initial
// zeros.
void TFrm_ConsultacomposicaoMrc::Totaliza()
{
    TotaisComposicao t;
    protegido([&] { t = TotalizaComposicao(*Qr_Lista); });
    LblTotal->setText(br::number(t.custo, 2, true));
    LblTotalVenda->setText(br::number(t.venda, 2, true));
}

// Hands the editor the product, the kit flag and the list's query; the window caption is left to
// the callers.
TDetalheCadastro* TFrm_ConsultacomposicaoMrc::CriaDetalhe()
{
    auto* d = Frm_ComposicaoMrc = new TFrm_ComposicaoMrc(produto_, kit_);
    d->QueryLista = Qr_Lista;
    return d;
}

void TFrm_ConsultacomposicaoMrc::TFrameBase1TbIncluirClick()
{
    TDetalheCadastro* d = CriaDetalhe();
    d->setWindowTitle(TextosDaComposicao(kit_).inclusaoLista);
    ui::modal(d);
    // Totals are summed again however the editor was left.
    Totaliza();
}

void TFrm_ConsultacomposicaoMrc::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    TDetalheCadastro* d = CriaDetalhe();
    d->setWindowTitle(TextosDaComposicao(kit_).alteracao);
    // The key is taken from the current row before the editor opens, so the editor knows which row
    // it alters.
    d->ChaveAlterada = ChaveAtual();
    // The cast holds because CriaDetalhe creates a TFrm_ComposicaoMrc.
    static_cast<TFrm_ComposicaoMrc*>(d)->PreencheDaLinha(*Qr_Lista);
    ui::modal(d);
    Totaliza();
}

void TFrm_ConsultacomposicaoMrc::TFrameBase1TbExcluirClick()
{
    TListaCadastro::TFrameBase1TbExcluirClick();
    Totaliza();
}

// "total" is a grid column that the SELECT does not return, so it cannot go into an ORDER BY and
// is refused before the base class sorts. Other columns sort there, and the totals follow.
void TFrm_ConsultacomposicaoMrc::Dbg_GridTitleClick(int coluna)
{
    if (Colunas.value(coluna).campo == QLatin1String("total")) {
        AvisoUsuario(QStringLiteral("A coluna de <TOTAL> não pode ser ordenada por ser um campo apenas de exibição, ele "
                                    "não existe na tabela."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    TListaCadastro::Dbg_GridTitleClick(coluna);
    Totaliza();
}

QColor TFrm_ConsultacomposicaoMrc::CorTextoLinha(int) const
{
    return clNavy;
}

// Only the listed keys reach the base class; the others are dropped here, so shortcuts the base
// may have do not act in this window.
void TFrm_ConsultacomposicaoMrc::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    switch (tecla) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Insert:
    case Qt::Key_Delete: TListaCadastro::Dbg_GridKeyDown(tecla, modificadores); break;
    default: break;
    }
}

// Qualifies a grid column with the alias of its table, because the query joins two: QTDE becomes
// "C.QTDE" and CUSTO becomes "M.CUSTO". A new column read from COMPOSICAOMRC must be added to this
// test.
QString TFrm_ConsultacomposicaoMrc::ColunaPesquisa(int coluna) const
{
    const QString campo = Colunas.value(coluna).campo;
    const bool daComposicao = campo == QLatin1String("CDMRC1") || campo == QLatin1String("QTDE") ||
                              campo == QLatin1String("PRVENDA");
    return (daComposicao ? QStringLiteral("C.") : QStringLiteral("M.")) + campo;
}

// Stores the search pieces in the main window and then runs the list again ordered by campo. Both
// versions of the SQL use the :CDMRC parameter and must return the columns the grid and the totals
// read.
void TFrm_ConsultacomposicaoMrc::PreparaPesquisa(const QString& campo)
{
    // The search keeps to this product's composition, whatever the kind of its components (the
    // components of a kit combo are sale products), and keeps the sale price the totals read.
    if (Frm_principal) {
        Frm_principal->TabelaPesquisa = QStringLiteral("COMPOSICAOMRC C, MERCAD M");
        Frm_principal->CondicaoPesquisa = QStringLiteral("where C.CDMRC1 = M.CDMRC and C.CDMRC = :CDMRC");
        Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
        Frm_principal->CamposPesquisa = QStringLiteral(
            " C.CDMRC,C.CDMRC1,C.QTDE,M.PESO,M.PESOB,M.PESOLIQ,M.CUSTO,M.cdund,M.DESCRMERC,M.INCIDECUSTO,C.PRVENDA");
        Frm_principal->QueryPesquisa = Qr_Lista;
    }
    Qr_Lista->close();
    Qr_Lista->setSql(kComposicaoSelect + kComposicaoFrom + QStringLiteral(" ORDER BY ") + campo);
    // Set again after the new SQL and before opening, since the statement cannot select the
    // product's rows without it.
    Qr_Lista->setParam(QStringLiteral("CDMRC"), produto_);
    Qr_Lista->open();
    Qr_Lista->first();
}

// The context is cleared after ui::modal returns, so it keeps its value while the window is in
// use. The window's global is not read after that point, as the destructor may have reset it.
void AbreComposicaoProduto(const QString& produto, const QString& descricao)
{
    Frm_ConsultacomposicaoMrc = new TFrm_ConsultacomposicaoMrc(produto);
    Frm_ConsultacomposicaoMrc->setWindowTitle(QStringLiteral("PRODUTO: ") + descricao);
    ui::modal(Frm_ConsultacomposicaoMrc);
    if (Frm_principal)
        Frm_principal->ContextoProduto.clear();
}
