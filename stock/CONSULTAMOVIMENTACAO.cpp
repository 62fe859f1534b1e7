/*
 * Shows the stock rows of one product in a modal grid and runs the commands of its buttons and
 * keys on the current row. AbreConsultaMovimentacao builds the window, loads the list and shows
 * it; the context text then decides in each command whether rows are maintained or the movements
 * of the chosen one are opened. Loading and reordering both go through CarregaLista, which
 * rebuilds the select and binds the product again. Deleting tests for stock and movements twice,
 * before the question and inside the statement, and then reloads the list.
 */
#include "stock/CONSULTAMOVIMENTACAO.h"

#include "core/Cores.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "products/CotacaoMRC.h"
#include "stock/TelaMovProd.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>

// Set by AbreConsultaMovimentacao and cleared by the destructor, so it is null while no window is
// open.
TFrm_ConsultaMovimentacao* Frm_ConsultaMovimentacao = nullptr;

const char kAvisoEmbalagemComEstoque[] =
    "Esta embalagem tem estoque ou movimentação de estoque nesta empresa. A exclusão não será realizada.";

namespace {

// The delete question reads DESCRMERC and FANTASIA from the current row, so both must stay in this
// select along with the MERLOJ columns.
const char kCamposConsultaMovimentacao[] = "MERLOJ.*, MERCAD.DESCRMERC, MERCAD.PRAT, MERCAD.PALET, LOJA.FANTASIA";
// The left join keeps a stock row whose store has no LOJA record; its FANTASIA is then null. The
// join on MERCAD is an inner one, so a row without its product does not appear.
const char kTabelasConsultaMovimentacao[] =
    "MERLOJ JOIN MERCAD ON MERCAD.CDMRC = MERLOJ.CDMRC LEFT JOIN LOJA ON LOJA.CDLOJA = MERLOJ.LOJA";
// The leading space matters: the text is appended straight after the table list.
const char kCondicaoConsultaMovimentacao[] = " where MERLOJ.CDMRC = :produto";

} // namespace

TFrm_ConsultaMovimentacao::TFrm_ConsultaMovimentacao(const QString& contexto, const ProdutoConsultado& produto,
                                                     QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_Merloj, parent), contexto_(contexto), produto_(produto)
{
    setObjectName(QStringLiteral("Frm_ConsultaMovimentacao"));
    // No system-menu buttons: the bar's "Sair" or Escape closes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The select is fixed to one product, but its rows differ by variant and store, so it takes
    // all three columns to identify one.
    Tabela = QLatin1String(kTabelasConsultaMovimentacao);
    CampoChave = QStringLiteral("CDMRC;COR;LOJA");
    TituloBarra = QStringLiteral("Embalagens ");
    QFont f = TFrameBase1->Label1->font();
    f.setPointSize(18);
    TFrameBase1->Label1->setFont(f);
    TFrameBase1->Tblistar->hide();
    // ColunaPesquisa takes each of these as a MERLOJ column, except FANTASIA. A column from
    // another table added here needs its own case there, or ordering by it will fail in the
    // database.
    Colunas = {{QStringLiteral("COR"), QStringLiteral("Embalagem"), 96},
               {QStringLiteral("LOJA"), QStringLiteral("Empresa"), 105},
               {QStringLiteral("SDATEST"), QStringLiteral("Estoque"), 88},
               {QStringLiteral("DISPONIVEL"), QStringLiteral("Disponível")},
               {QStringLiteral("FANTASIA"), QStringLiteral("Fantasia")},
               {QStringLiteral("STATUS"), QStringLiteral("Status")},
               {QStringLiteral("PEDCLIE"), QStringLiteral("Ped.Cliente em aberto"), 206},
               {QStringLiteral("VNDPER"), QStringLiteral("Vendas"), 84},
               {QStringLiteral("CMPPER"), QStringLiteral("Compras")},
               {QStringLiteral("DEVPER"), QStringLiteral("Dev.Vendas"), 119},
               {QStringLiteral("DEVFOR"), QStringLiteral("Dev.Compras"), 131},
               {QStringLiteral("QTFABRIC"), QStringLiteral("Fabricação"), 113},
               {QStringLiteral("DTINPER"), QStringLiteral("Dt.Início")},
               {QStringLiteral("DTULVND"), QStringLiteral("Dt.Ult.Venda")},
               {QStringLiteral("PEDFORN"), QStringLiteral("Ped.Compra  em aberto"), 220},
               {QStringLiteral("ESTMAX"), QStringLiteral("Est Máximo")},
               {QStringLiteral("ESTMIN"), QStringLiteral("Est Mínimo"), 95},
               {QStringLiteral("CDSET"), QStringLiteral("Setor")}};
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectItems);

    const std::pair<const char*, int> rotulos[] = {{"Cod.:", 8}, {"Ref.:", 230}, {"Marca:", 470}};
    for (const auto& [texto, x] : rotulos)
        (new QLabel(QString::fromUtf8(texto), this))->setGeometry(x, 62, 50, 18);
    (new QLabel(QStringLiteral("Descrição:"), this))->setGeometry(8, 84, 70, 18);
    // The object name lets a label be found by name among the window's children; the captions
    // created above have none.
    auto rotulo = [this](const char* nome, const QString& texto, QRect onde) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setGeometry(onde);
        return l;
    };
    // "Cod.:" shows the manufacturer's code, while "Ref.:" shows produto.codigo, the one the
    // queries bind as CDMRC.
    lblcod = rotulo("lblcod", produto.codigoFabricante, {60, 62, 165, 18});
    LblRef = rotulo("LblRef", produto.codigo, {280, 62, 185, 18});
    LblMarca = rotulo("LblMarca", produto.marca, {530, 62, 380, 18});
    LblDesc = rotulo("LblDesc", produto.descricao, {80, 84, 830, 18});
    LblStatus = rotulo("LblStatus", QString(), {8, 592, 700, 20});
    // The grid starts under the second line of labels (84 + 18 = 102) and ends at 106 + 480 = 586,
    // just above LblStatus at 592.
    GridTop = 106;
    GridAltura = 480;
}

TFrm_ConsultaMovimentacao::~TFrm_ConsultaMovimentacao()
{
    // A window opened later may already own the pointer; clearing it without this test would lose
    // that one.
    if (Frm_ConsultaMovimentacao == this)
        Frm_ConsultaMovimentacao = nullptr;
}

// Rebuilds the whole select at each call, as the order is part of its text. A column cannot be a
// bound parameter, so `ordem` is concatenated and must be a column name chosen by the code, not
// something typed by the user.
void TFrm_ConsultaMovimentacao::CarregaLista(const QString& ordem)
{
    Qr_Lista->close();
    Qr_Lista->setSql(QStringLiteral("SELECT ") + QLatin1String(kCamposConsultaMovimentacao) + QStringLiteral(" FROM ")
                     + QLatin1String(kTabelasConsultaMovimentacao) + QLatin1String(kCondicaoConsultaMovimentacao)
                     + QStringLiteral(" order by ")
                     + (ordem.isEmpty() ? QStringLiteral("MERLOJ.COR, MERLOJ.LOJA") : ordem));
    // Bound after setSql, because the parameter belongs to the text just set.
    Qr_Lista->setParam(QStringLiteral("produto"), produto_.codigo);
    Qr_Lista->open();
    Qr_Lista->first();
}

// Qualifies a grid field for the order clause: "SDATEST" gives "MERLOJ.SDATEST" and "FANTASIA"
// gives "LOJA.FANTASIA". A bare STATUS would be ambiguous, since MERCAD has a column of that name
// too. The index must be a valid column: outside the list the field name comes back empty.
QString TFrm_ConsultaMovimentacao::ColunaPesquisa(int coluna) const
{
    const QString campo = Colunas.value(coluna).campo;
    return campo == QLatin1String("FANTASIA") ? QStringLiteral("LOJA.FANTASIA") : QStringLiteral("MERLOJ.") + campo;
}

// Hands the pieces of the select to the main window for the search, then reloads the list in the
// same order. Without a main window the list is still reordered.
void TFrm_ConsultaMovimentacao::PreparaPesquisa(const QString& campo)
{
    if (Frm_principal) {
        // Limited to the product, which travels as the list's parameter.
        Frm_principal->TabelaPesquisa = QLatin1String(kTabelasConsultaMovimentacao);
        Frm_principal->CondicaoPesquisa = QLatin1String(kCondicaoConsultaMovimentacao);
        Frm_principal->CamposPesquisa = QLatin1String(kCamposConsultaMovimentacao);
        Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
    }
    CarregaLista(campo);
}

// Rows whose STATUS is "I" are written in red and the others in navy, an empty status included.
// With the list closed, or without a STATUS column, the returned colour is invalid, which means no
// colour of its own.
QColor TFrm_ConsultaMovimentacao::CorTextoLinha(int linha) const
{
    if (!Qr_Lista->active())
        return {};
    // valueAt takes a column index, so STATUS is looked up by name; its position depends on the
    // column order of MERLOJ.*.
    for (int i = 0; i < Qr_Lista->fieldCount(); ++i)
        if (Qr_Lista->field(i).name().compare(QLatin1String("STATUS"), Qt::CaseInsensitive) == 0)
            return CorQt(Qr_Lista->valueAt(linha, i).toString() == QLatin1String("I") ? cores::clRed : cores::clNavy);
    return {};
}

void TFrm_ConsultaMovimentacao::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers)
{
    // The keys run the commands of the buttons, and only those the context allows (the handlers
    // themselves refuse what it does not).
    switch (tecla) {
    case Qt::Key_Escape: TFrameBase1TbFecharClick(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: AlteraLinhaRelida(); break;
    case Qt::Key_Insert: TFrameBase1TbIncluirClick(); break;
    case Qt::Key_Delete: TFrameBase1TbExcluirClick(); break;
    default: break;
    }
}

namespace {
// The result is filled by position: code, brand, description, manufacturer's code. A change in the
// field order of ProdutoNoLocal must be repeated here.
ProdutoNoLocal ProdutoDoLocal(const ProdutoConsultado& p)
{
    return {p.codigo, p.marca, p.descricao, p.codigoFabricante};
}
} // namespace

void TFrm_ConsultaMovimentacao::TFrameBase1TbIncluirClick()
{
    // In the movement context nothing is included.
    if (ContextoMovimento())
        return;
    // The list is reopened just when something was included, so giving up keeps the current row.
    if (IncluiProdutoNoLocal(ProdutoDoLocal(produto_)))
        ReabreLista();
}

// One command with two meanings: outside the movement context it alters the current row, inside it
// opens the movements and writes nothing itself. An empty list does nothing in either case.
void TFrm_ConsultaMovimentacao::TFrameBase1TbAlterarClick()
{
    if (!ContextoMovimento()) {
        if (!ListaVazia())
            AlteraProdutoNoLocal(ProdutoDoLocal(produto_), *Qr_Lista);
        return;
    }
    if (ListaVazia())
        return;
    ProdutoMovimentado p;
    p.produto = produto_.codigo;
    p.cor = Qr_Lista->fieldByName(QStringLiteral("COR")).asString();
    p.loja = Frm_principal ? Frm_principal->CodigoEmpresa() : Qr_Lista->fieldByName(QStringLiteral("LOJA")).asString();
    p.descricao = produto_.descricao;
    // The notice stays on the status label until AbreMovimentacaoProduto returns.
    LblStatus->setText(QStringLiteral("ATENÇÃO:  Aguarde o final da seleção dos movimentos deste produto.."));
    AbreMovimentacaoProduto(p);
    LblStatus->clear();
}

void TFrm_ConsultaMovimentacao::TFrameBase1TbExcluirClick()
{
    // Consulting the movements changes nothing, whatever key is pressed.
    if (ContextoMovimento())
        return;
    if (ListaVazia())
        return;
    // The key is copied before any message is shown, so the movement test, the question and the
    // delete all speak of the same row.
    const QString produto = Qr_Lista->fieldByName(QStringLiteral("CDMRC")).asString();
    const QString cor = Qr_Lista->fieldByName(QStringLiteral("COR")).asString();
    const QString loja = Qr_Lista->fieldByName(QStringLiteral("LOJA")).asString();
    // Tested against zero and not for greater than zero: a negative balance, say -2, also blocks
    // the deletion.
    const bool temEstoque = Qr_Lista->fieldByName(QStringLiteral("SDATEST")).asFloat() != 0;
    // Stays false if the read below does not finish; the delete statement repeats the test and has
    // the last word.
    bool temMovimentos = false;
    protegido([&] {
        Query q(Qr_Lista->database(), Qr_Lista->transaction());
        // One row is enough to know that movements exist, so the select stops at the first.
        q.setSql(QStringLiteral("select first 1 1 from LANCAMOVIM where CDMRC = :CDMRC and COR = :COR and LOJAORG = :LOJA"));
        q.setParam(QStringLiteral("CDMRC"), produto);
        q.setParam(QStringLiteral("COR"), cor);
        q.setParam(QStringLiteral("LOJA"), loja);
        q.open();
        temMovimentos = !q.eof();
    });
    // A row whose stock or ledger would be left without its balance is never deleted.
    if (temEstoque || temMovimentos) {
        AvisoUsuario(QString::fromUtf8(kAvisoEmbalagemComEstoque), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    QApplication::beep();
    const QString pergunta = QStringLiteral("Deseja excluir o produto: ")
                             + Qr_Lista->fieldByName(QStringLiteral("DESCRMERC")).asString().trimmed()
                             + QStringLiteral("\nEmbalagem: ") + cor + QStringLiteral("\nLoja ")
                             + Qr_Lista->fieldByName(QStringLiteral("FANTASIA")).asString().trimmed() + QStringLiteral(" ?");
    if (!AvisoUsuario(pergunta, QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Transaction& t = Qr_Lista->transaction();
    int apagadas = 0;
    try {
        // The same test again in the statement: stock or a movement posted meanwhile keeps the row.
        Query q(Qr_Lista->database(), t);
        // A null SDATEST counts as zero and lets the row go; a balance of 3 makes the statement
        // match no row.
        q.setSql(QStringLiteral(
            "delete from MERLOJ where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA and coalesce(SDATEST, 0) = 0 "
            "and not exists (select 1 from LANCAMOVIM L where L.CDMRC = MERLOJ.CDMRC and L.COR = MERLOJ.COR "
            "and L.LOJAORG = MERLOJ.LOJA)"));
        q.setParam(QStringLiteral("CDMRC"), produto);
        q.setParam(QStringLiteral("COR"), cor);
        q.setParam(QStringLiteral("LOJA"), loja);
        q.execSql();
        // Read while the query still exists, as it is destroyed at the end of the try block; the
        // count is needed after the commit.
        apagadas = q.rowsAffected();
    } catch (const std::exception& e) {
        // After the rollback the list is read again, so the grid shows the row as the database
        // holds it.
        DesfazTransacao(t, e);
        ReabreLista();
        return;
    }
    GravaTransacao(t);
    // Matching no row is not an SQL error and raises no exception, so the count is the one sign
    // that the row was kept.
    if (apagadas == 0)
        AvisoUsuario(QString::fromUtf8(kAvisoEmbalagemComEstoque), QStringLiteral("OK"), QStringLiteral("I"));
    ReabreLista();
}

// Prepares everything before showing: the context goes to the main window, the buttons are set,
// the rows are loaded, and then ui::modal runs the window.
void AbreConsultaMovimentacao(const QString& contexto, const ProdutoConsultado& produto, const QString& caption)
{
    if (Frm_principal)
        Frm_principal->ContextoProduto = contexto;
    auto* janela = new TFrm_ConsultaMovimentacao(contexto, produto);
    Frm_ConsultaMovimentacao = janela;
    // Hiding the buttons does not stop the keys: Insert and Delete still reach their handlers,
    // which test the context themselves.
    if (janela->ContextoMovimento()) {
        for (TBotaoPainel* b : {janela->TFrameBase1->TbIncluir, janela->TFrameBase1->TbAlterar, janela->TFrameBase1->TbExcluir})
            b->hide();
    }
    protegido([&] { janela->CarregaLista(); });
    janela->setWindowTitle(caption);
    ui::modal(janela);
}
