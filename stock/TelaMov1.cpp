/*
 * Shows the stock movements of one product, colour and store, and lets the user include, delete,
 * total, sort and search them. AbreMovimentacaoEstoque first loads the rows into the data module's
 * Qr_MovimLoja and then opens the window, whose list works on that same query, so a reload or a
 * cursor move made anywhere shows in the grid. Deleting and consolidating go through
 * TLancamentoEstoque in the query's own transaction, and the list is read again after the commit.
 * A click on a column title reloads the rows in that order and hands the parts of the select to
 * the general search.
 */
#include "stock/TelaMov1.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/MAIN.h"
#include "core/PesqGeral.h"
#include "core/Totalizadores.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "stock/LancamentoEstoque.h"
#include "stock/TelaMov2.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

TFrm_DetalhesMovimento1* Frm_DetalhesMovimento1 = nullptr;

namespace {

// The list's select up to its condition; the column search rebuilds it from these parts.
const char kCamposMovimentos[] =
    "LANCAMOVIM.*, MOVIM.DESCRMOVIM, MOVIM.E_S, FORNEC.FANTASIAFORNEC, CLIENTES.FANTASIA, CLIENTES.NOME, "
    "COMIS.NOMECOMIS";
// Only rows of an existing stock row; a code missing from MOVIM still shows (and can be deleted).
const char kTabelasMovimentos[] =
    "LANCAMOVIM JOIN MERLOJ ON MERLOJ.CDMRC = LANCAMOVIM.CDMRC AND MERLOJ.COR = LANCAMOVIM.COR "
    "AND MERLOJ.LOJA = LANCAMOVIM.LOJAORG "
    "LEFT JOIN MOVIM ON MOVIM.CDMOVIM = LANCAMOVIM.CDMOVIM "
    "LEFT JOIN FORNEC ON FORNEC.CDFRN = LANCAMOVIM.CDFRN "
    "LEFT JOIN CLIENTES ON CLIENTES.CDCLIE = LANCAMOVIM.CDCLIE "
    "LEFT JOIN COMIS ON COMIS.CDCOM = LANCAMOVIM.CDCOM";
// The three parameters tie the list to one stock row. The text starts with a blank because it is
// appended directly to the table list.
const char kCondicaoMovimentos[] =
    " where LANCAMOVIM.CDMRC = :CDMRC AND LANCAMOVIM.COR = :COR AND LANCAMOVIM.LOJAORG = :LOJA";

// A list column as the joined select names it.
QString ColunaQualificadaMovimento(const QString& campo)
{
    // Field names compare in upper case, so "nome" and "NOME" both give CLIENTES.NOME.
    const QString c = campo.toUpper();
    if (c == QLatin1String("DESCRMOVIM") || c == QLatin1String("E_S"))
        return QStringLiteral("MOVIM.") + c;
    if (c == QLatin1String("FANTASIAFORNEC"))
        return QStringLiteral("FORNEC.") + c;
    if (c == QLatin1String("FANTASIA") || c == QLatin1String("NOME"))
        return QStringLiteral("CLIENTES.") + c;
    if (c == QLatin1String("NOMECOMIS"))
        return QStringLiteral("COMIS.") + c;
    // Every other field is taken as a column of the movement table. The prefix is needed because
    // names such as COR and CDMOVIM also exist in the joined tables, where a bare name would be
    // ambiguous.
    return QStringLiteral("LANCAMOVIM.") + c;
}

QString UsuarioMovimentos()
{
    // Without a main window the movement routines get an empty user name.
    return Frm_principal ? Frm_principal->UsuarioAtual() : QString();
}

} // namespace

const char kAvisoSemMovimento[] = "Este produto não tem movimentação de estoque para esta empresa.";

// Fills the shared query and returns true when at least one row came, leaving the cursor on the
// first. False means either no movements or a failed load; after a failure the query stays closed.
// ordem is a single field name, not a whole clause: "NF" gives ORDER BY LANCAMOVIM.NF, ascending.
// When it is empty the newest movements come first, and the higher id goes first among those of
// the same date.
bool CarregaMovimentosProduto(const ProdutoMovimentado& produto, const QString& ordem)
{
    Query& q = *DmQuiroval->Qr_MovimLoja;
    try {
        q.close();
        q.setSql(QStringLiteral("SELECT ") + QLatin1String(kCamposMovimentos) + QStringLiteral(" FROM ")
                 + QLatin1String(kTabelasMovimentos) + QLatin1String(kCondicaoMovimentos)
                 + QStringLiteral(" ORDER BY ")
                 + (ordem.isEmpty() ? QStringLiteral("LANCAMOVIM.DTMVMRC DESC, LANCAMOVIM.IDLANCAMOVIM DESC") : ColunaQualificadaMovimento(ordem)));
        q.setParam(QStringLiteral("CDMRC"), produto.produto);
        q.setParam(QStringLiteral("COR"), produto.cor);
        q.setParam(QStringLiteral("LOJA"), produto.loja);
        q.open();
        if (Frm_principal && !Frm_principal->FormatoDecimais.isEmpty())
            q.fieldByName(QStringLiteral("QUANTIDADE")).displayFormat = Frm_principal->FormatoDecimais;
        q.first();
        return !q.isEmpty();
    } catch (const std::exception&) {
        // Not shown: the opener tells of a product without movements.
        q.close();
        return false;
    }
}

// Adds the quantities marked "E" and subtracts the others, over the rows the list holds. An entry
// of 10 and an exit of 3 give 2 records and a balance of 7. A closed query is not walked and gives
// zero for both.
QString TotalSaldo(Query& lista)
{
    int registros = 0;
    double saldo = 0;
    if (lista.active()) {
        const DataSet::ControlsDisabled percurso(lista);   // the grid catches up once
        for (lista.first(); !lista.eof(); lista.next()) {
            ++registros;
            const double q = lista.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
            saldo += lista.fieldByName(QStringLiteral("E_S")).asString() == QLatin1String("E") ? q : -q;
        }
        // The walk ends with the cursor on the last row, not on the one the user had selected.
        lista.last();
    }
    return QStringLiteral("Registros: ") + QString::number(registros) + QStringLiteral("  Saldo: ")
           + br::number(saldo, 2, true);
}

// ------------------------------------------------------------------ TListaMovimentos

const QList<ColunaLista>& ColunasDosMovimentos()
{
    // The order matters: Dbg_GridTitleClick uses the number of the clicked grid column as an index
    // into this list. The names must be fields of the select in kCamposMovimentos.
    static const QList<ColunaLista> colunas = {
        {QStringLiteral("COR"), QStringLiteral("Medida")},
        {QStringLiteral("DTMVMRC"), QStringLiteral("Data")},
        {QStringLiteral("LOJAORG"), QStringLiteral("Empresa ativa")},
        {QStringLiteral("CDMOVIM"), QStringLiteral("Motivo")},
        {QStringLiteral("DESCRMOVIM"), QStringLiteral("Movimento")},
        {QStringLiteral("E_S"), QStringLiteral("E/S")},
        {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde")},
        {QStringLiteral("NDCASS"), QStringLiteral("Documento")},
        {QStringLiteral("NF"), QStringLiteral("N.F./NF-e")},
        {QStringLiteral("PALET"), QStringLiteral("Palet")},
        {QStringLiteral("PRAT"), QStringLiteral("Prat")},
        {QStringLiteral("VALIDADE"), QStringLiteral("Validade")},
        {QStringLiteral("LOTE"), QStringLiteral("Lote")},
        {QStringLiteral("OBS"), QStringLiteral("Obs")},
        {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor")},
        {QStringLiteral("FANTASIA"), QStringLiteral("Cliente")},
        {QStringLiteral("USUARIO"), QStringLiteral("Cadastrado por")},
        {QStringLiteral("LOJADES"), QStringLiteral("Empresa passiva")},
        {QStringLiteral("DATAUSUARIO"), QStringLiteral("Em")}};
    return colunas;
}

// The data module must exist by now, since its query is handed to the base. The constructor runs
// no select; the rows are those CarregaMovimentosProduto loaded before. The product is kept for
// later reloads, inclusions and consolidation.
TListaMovimentos::TListaMovimentos(const ProdutoMovimentado& produto, QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_MovimLoja, parent), produto_(produto)
{
    // The table is the whole join, not just LANCAMOVIM, because the columns shown also come from
    // the joined tables.
    Tabela = QLatin1String(kTabelasMovimentos);
    Colunas = ColunasDosMovimentos();
    CampoChave = QStringLiteral("IDLANCAMOVIM");
    Dbg_Grid->setToolTip(QStringLiteral("Tecle na coluna desejada e será aberta a tela de pesquisa."));
    TFrameBase1->TbAlterar->hide();
    TFrameBase1->Tblistar->hide();

    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 590, 700, 20);
    BtnSaldo = new QPushButton(QStringLiteral("Calcula Saldo e Registros"), this);
    BtnSaldo->setObjectName(QStringLiteral("BtnSaldo"));
    BtnSaldo->setToolTip(QStringLiteral(
        "Ao clicar neste botão, você verá a passagem nos registros. Pode demorar se tiver muitos."));
    connect(BtnSaldo, &QPushButton::clicked, this, &TListaMovimentos::BtnSaldoClick);
}

void TListaMovimentos::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers)
{
    // The keys run the handlers of the buttons, shown or not, on the list's own product.
    switch (tecla) {
    case Qt::Key_Escape: TFrameBase1TbFecharClick(); break;
    case Qt::Key_Insert: TFrameBase1TbIncluirClick(); break;
    case Qt::Key_Delete: TFrameBase1TbExcluirClick(); break;
    default: break;
    }
}

void TListaMovimentos::AtualizaListas()
{
    protegido([&] {
        // Closing and opening runs the same SQL with the same parameters, so the product and the
        // chosen order are kept.
        Qr_Lista->close();
        Qr_Lista->open();
        Qr_Lista->first();
        // The stock browser's query is refreshed too, but only if it was already open. Reopening
        // loses its position, so it is placed again on this product by code, colour and store.
        if (Query* ativas = DmQuiroval->Qr_MerlojAtivas; ativas && ativas->active()) {
            ativas->close();
            ativas->open();
            ativas->locate(QStringLiteral("CDMRC;COR;LOJA"), {produto_.produto, produto_.cor, produto_.loja});
        }
    });
}

void TListaMovimentos::TFrameBase1TbExcluirClick()
{
    if (!Qr_Lista->active() || Qr_Lista->isEmpty())
        return;
    // Read before the question, so the row deleted is the one that was current when the user asked
    // for it.
    const qint64 id = Qr_Lista->fieldByName(QStringLiteral("IDLANCAMOVIM")).asInt64();
    QApplication::beep();
    // "No" is the default button, so a hasty Enter deletes nothing.
    if (ui::message(QStringLiteral("Exclusão de Registro"), QStringLiteral("Deseja Excluir este Registro ?"),
                    ui::Icon::Question, ui::Button::Yes | ui::Button::No, ui::Button::No) != ui::Button::Yes)
        return;
    Transaction& t = Qr_Lista->transaction();
    try {
        // The reversal, the deletion and its audit row, in one transaction.
        TLancamentoEstoque(t).ExcluiMovimento(id, UsuarioMovimentos());
    } catch (const std::exception& e) {
        // A failure undoes the reversal together with the deletion, and the list is read again
        // before leaving.
        DesfazTransacao(t, e);
        AtualizaListas();
        return;
    }
    // Committed before the refresh, so both lists are read after the change is stored.
    GravaTransacao(t);
    AtualizaListas();
}

void TListaMovimentos::BtnSaldoClick()
{
    QString texto;
    // Totals are worked out before the box is created. They cover the rows now in the list, so
    // after a search they may be those of fewer movements.
    protegido([&] { texto = TotalSaldo(*Qr_Lista); });
    auto* caixa = new TFrm_Totalizadores(this);
    Frm_Totalizadores = caixa;
    caixa->Panel1->setText(texto);
    ui::modal(caixa);
}

void TListaMovimentos::Dbg_GridTitleClick(int coluna)
{
    // A column number outside the list is ignored, as it would index past the end of Colunas.
    if (coluna < 0 || coluna >= Colunas.size())
        return;
    const ColunaLista& c = Colunas[coluna];
    // The movement code and its description are refused before anything is reloaded, so the
    // current order stays.
    if (c.campo == QLatin1String("CDMOVIM") || c.campo == QLatin1String("DESCRMOVIM")) {
        AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // Set by TFrm_DetalhesMovimento1; a list that leaves it off sorts without marking the title.
    if (marcaTitulo_)
        MarcaTitulo(coluna);
    LblStatus->setText(QStringLiteral("ATENÇÃO:  Aguarde o final da ordenação dos movimentos deste produto.."));
    // Reloads the same query the grid shows, now ordered by the clicked column. This comes before
    // the search opens, so the parameters are already bound when the search reuses the condition.
    CarregaMovimentosProduto(produto_, c.campo);
    const QString qualificada = ColunaQualificadaMovimento(c.campo);
    if (Frm_principal) {
        // The search keeps the list's join and condition (its values stay bound as parameters).
        Frm_principal->TabelaPesquisa = QLatin1String(kTabelasMovimentos);
        Frm_principal->CondicaoPesquisa = QLatin1String(kCondicaoMovimentos);
        Frm_principal->CamposPesquisa = QLatin1String(kCamposMovimentos);
        Frm_principal->OrdemPesquisa = QStringLiteral(" order by ") + qualificada;
        Frm_principal->QueryPesquisa = Qr_Lista;
    }
    LblStatus->clear();
    Frm_PesqGeral = new TFrm_PesqGeral(this);
    // The pointer turns null if the dialog is destroyed while it is open, so the deletion below
    // runs only on one that still exists.
    QPointer<TFrm_PesqGeral> pesquisa(Frm_PesqGeral);
    pesquisa->Lbl_Pesquisa->setText(c.titulo);
    pesquisa->Lbl1_Pesquisa->setText(qualificada);
    ui::modal(pesquisa);
    if (pesquisa)
        delete pesquisa.data();
}

// ------------------------------------------------------------------ TFrm_DetalhesMovimento1

TFrm_DetalhesMovimento1::TFrm_DetalhesMovimento1(const ProdutoMovimentado& produto, QWidget* parent)
    : TListaMovimentos(produto, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMovimento1"));
    // Makes a title click in this window also mark the column, see Dbg_GridTitleClick.
    marcaTitulo_ = true;
    GridTop = 118;
    GridAltura = 425;
    const std::pair<const char*, int> rotulos[] = {{"Ref.:", 8}, {"Embalagem:", 220}};
    for (const auto& [texto, x] : rotulos) {
        auto* r = new QLabel(QString::fromUtf8(texto), this);
        r->setGeometry(x, 62, 80, 18);
    }
    lblMercadoria = new QLabel(produto.produto, this);
    lblMercadoria->setObjectName(QStringLiteral("lblMercadoria"));
    lblMercadoria->setGeometry(60, 62, 150, 18);
    lblcor = new QLabel(produto.cor, this);
    lblcor->setObjectName(QStringLiteral("lblcor"));
    lblcor->setGeometry(300, 62, 150, 18);
    auto* rotuloDesc = new QLabel(QStringLiteral("Descrição:"), this);
    rotuloDesc->setGeometry(8, 84, 80, 18);
    LblDesc = new QLabel(produto.descricao, this);
    LblDesc->setObjectName(QStringLiteral("LblDesc"));
    LblDesc->setGeometry(90, 84, 420, 18);

    // The navigator: first, previous, next, last.
    const std::pair<const char*, void (DataSet::*)()> passos[] = {
        {"|<", &DataSet::first}, {"<", &DataSet::prior}, {">", &DataSet::next}, {">|", &DataSet::last}};
    // Four buttons 28 wide, one every 30, start at 520, 550, 580 and 610. The last ends at 638,
    // clear of the balance button at 650.
    int x = 520;
    for (const auto& [texto, passo] : passos) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromLatin1(texto));
        b->setGeometry(x, 62, 28, 24);
        // A click leaves the keyboard focus where it was, so the grid's Esc, Insert and Delete
        // keys go on working.
        b->setFocusPolicy(Qt::NoFocus);
        // The step is copied into the handler because the loop variable is gone by the time of the
        // click. It moves the list's own query, and the grid follows.
        connect(b, &QToolButton::clicked, this, [this, passo = passo] { protegido([&] { (Qr_Lista->*passo)(); }); });
        x += 30;
    }
    BtnSaldo->setGeometry(650, 60, 160, 26);
    BitBtn1 = new QPushButton(QStringLiteral("Consolida registro atual"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(BtnSaldo->toolTip());
    BitBtn1->setGeometry(650, 88, 160, 26);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrm_DetalhesMovimento1::BitBtn1Click);
}

TFrm_DetalhesMovimento1::~TFrm_DetalhesMovimento1()
{
    // A window opened later may already have taken the global pointer, so it is cleared only when
    // it is this one.
    if (Frm_DetalhesMovimento1 == this)
        Frm_DetalhesMovimento1 = nullptr;
}

void TFrm_DetalhesMovimento1::TFrameBase1TbIncluirClick()
{
    auto* dialogo = new TFrm_Mov2;
    Frm_Mov2 = dialogo;
    // The inclusion is fixed to this list's product, colour and store; the labels filled below
    // only show them.
    dialogo->PreparaInclusao(produto_.produto, produto_.cor, produto_.loja);
    dialogo->LblDesc->setText(produto_.descricao);
    dialogo->lblMercadoria->setText(produto_.produto);
    dialogo->lblcor->setText(produto_.cor);
    ui::modal(dialogo);
    // Back to the stock browser, placed on the product.
    close();
}

void TFrm_DetalhesMovimento1::BitBtn1Click()
{
    Transaction& t = Qr_Lista->transaction();
    try {
        // Works on the product, colour and store of the window, not on the row selected in the
        // grid.
        TLancamentoEstoque(t).ConsolidaRegistro(produto_.produto, produto_.cor, produto_.loja, UsuarioMovimentos());
    } catch (const std::exception& e) {
        DesfazTransacao(t, e);
        return;
    }
    // If the commit does not succeed, neither the refresh nor the message of success follows.
    if (!GravaTransacao(t))
        return;
    AtualizaListas();
    AvisoUsuario(QStringLiteral("Saldo de Estoque consolidado."), QStringLiteral("OK"), QStringLiteral("I"));
}

void AbreMovimentacaoEstoque(const ProdutoMovimentado& produto, const QString& caption)
{
    // Must come before the window is created, as its list takes over the query loaded here. The
    // result is kept so that the notice appears once the window is built.
    const bool temMovimentos = CarregaMovimentosProduto(produto);
    auto* lista = new TFrm_DetalhesMovimento1(produto);
    Frm_DetalhesMovimento1 = lista;
    lista->setWindowTitle(caption);
    lista->DefineTituloBarra(QStringLiteral("Movimentação de estoque  "));
    QFont f = lista->TFrameBase1->Label1->font();
    f.setPointSize(18);
    lista->TFrameBase1->Label1->setFont(f);
    // The window opens even without movements, so the first one can be included from it. A load
    // that failed gives this same notice.
    if (!temMovimentos)
        AvisoUsuario(QString::fromUtf8(kAvisoSemMovimento), QStringLiteral("OK"), QStringLiteral("I"));
    ui::modal(lista);
}
