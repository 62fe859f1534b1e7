/*
 * Lists the stock rows of the current store by product type and, below them, the movements of the
 * current row. TNavegadorEstoque builds the select from the marked type, runs it in CarregaLista
 * and then calls ListaCarregada; TFrm_DetalhesMovimento answers that call, and each change of row,
 * by loading Qr_MovimLoja. Both lists are queries of the data module, so DmQuiroval must exist
 * before a window is created, and other windows work on the same data. With CarregaSoMostrando
 * set, nothing is loaded until the first showEvent.
 */
#include "stock/TelaMovi.h"

#include "core/Cores.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/PesqGeral.h"
#include "core/TelaPar.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

TFrm_DetalhesMovimento* Frm_DetalhesMovimento = nullptr;

const TipoProdutoEstoque kTiposProdutoEstoque[6] = {
    {"Venda", "P"}, {"Serviços", "S"}, {"Ativo Fixo", "B"}, {"Mat.Prima", "M"}, {"Consumo", "O"}, {"Todos", ""}};

namespace {

// The list's select, as the data module's Qr_MerlojAtivas reads it; the product's sub-group is
// named apart from the stock row's own CDSGRUP column.
const char kCamposNavegadorEstoque[] =
    "MERLOJ.*, MERCAD.DESCRMERC, FORNEC.FANTASIAFORNEC, MERCAD.CDMRCFRN, MERCAD.VALIDADE, "
    "MERCAD.MARCA AS MARCAMERCAD, IMPOSTOMERC.IPI, MERCAD.CDSGRUP AS CDSGRUPMERCAD, MERCAD.EXERCITO, MERCAD.CIVIL, "
    "MERCAD.FEDERAL, MERCAD.ATUALIZADO, MERCAD.DATAATUALIZADO";
// The inner join drops stock rows without a product, while the left joins keep products that have
// no supplier or no IMPOSTOMERC row.
const char kTabelasNavegadorEstoque[] =
    "MERLOJ JOIN MERCAD ON MERCAD.CDMRC = MERLOJ.CDMRC "
    "LEFT JOIN FORNEC ON FORNEC.CDFRN = MERCAD.CDFRN "
    "LEFT JOIN IMPOSTOMERC ON IMPOSTOMERC.CDMRC = MERCAD.CDMRC";
// The column search may name the product's group and sub-group as well.
const char kTabelasPesquisaNavegadorEstoque[] =
    "MERLOJ JOIN MERCAD ON MERCAD.CDMRC = MERLOJ.CDMRC "
    "LEFT JOIN FORNEC ON FORNEC.CDFRN = MERCAD.CDFRN "
    "LEFT JOIN GRUPO ON GRUPO.CDGRUPO = MERCAD.CDGRUPO "
    "LEFT JOIN SUBGRUPO ON SUBGRUPO.CDSGRUPO = MERCAD.CDSGRUP "
    "LEFT JOIN IMPOSTOMERC ON IMPOSTOMERC.CDMRC = MERCAD.CDMRC";

// A grid field as the joined select names it.
QString ColunaNavegadorEstoque(const QString& campo)
{
    // The joined tables share column names such as CDMRC, so an unqualified name would be
    // ambiguous in "order by" or in a search. Names not listed below are taken as columns of the
    // stock row: "sdatest" becomes "MERLOJ.SDATEST".
    const QString c = campo.toUpper();
    if (c == QLatin1String("DESCRMERC") || c == QLatin1String("CDMRCFRN") || c == QLatin1String("VALIDADE")
        || c == QLatin1String("CDSGRUP"))
        return QStringLiteral("MERCAD.") + c;
    if (c == QLatin1String("MARCAMERCAD"))
        return QStringLiteral("MERCAD.MARCA");
    if (c == QLatin1String("FANTASIAFORNEC"))
        return QStringLiteral("FORNEC.FANTASIAFORNEC");
    if (c == QLatin1String("IPI"))
        return QStringLiteral("IMPOSTOMERC.IPI");
    // The calculated available stock orders as the stored one.
    if (c == QLatin1String("DISP1"))
        return QStringLiteral("MERLOJ.DISPONIVEL");
    return QStringLiteral("MERLOJ.") + c;
}

QString LojaNavegadorEstoque()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

} // namespace

// Adds four buttons that move the cursor of the given list. The list is held by reference, so it
// must outlive pai; the callers pass queries of the data module.
void CriaNavegadorEstoque(QWidget* pai, Query& lista, int x, int y)
{
    const std::pair<const char*, void (DataSet::*)()> passos[] = {
        {"|<", &DataSet::first}, {"<", &DataSet::prior}, {">", &DataSet::next}, {">|", &DataSet::last}};
    for (const auto& [texto, passo] : passos) {
        auto* b = new QToolButton(pai);
        b->setText(QString::fromLatin1(texto));
        b->setGeometry(x, y, 28, 24);
        // Without a focus of their own, the buttons leave the keyboard with the grid.
        b->setFocusPolicy(Qt::NoFocus);
        // The init capture copies the method pointer out of the structured binding, which a lambda
        // cannot capture by plain name before C++20.
        QObject::connect(b, &QToolButton::clicked, pai, [&lista, passo = passo] {
            protegido([&] {
                if (lista.active())
                    (lista.*passo)();
            });
        });
        x += 30;
    }
}

// ------------------------------------------------------------------ TNavegadorEstoque

TNavegadorEstoque::TNavegadorEstoque(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_MerlojAtivas, parent)
{
    TabelasPesquisa = QLatin1String(kTabelasPesquisaNavegadorEstoque);
    CampoChave = QStringLiteral("CDMRC;COR;LOJA");
    for (TBotaoPainel* b : {TFrameBase1->TbIncluir, TFrameBase1->TbAlterar, TFrameBase1->TbExcluir, TFrameBase1->Tblistar})
        b->hide();

    QStringList titulos;
    for (const TipoProdutoEstoque& t : kTiposProdutoEstoque)
        titulos << QString::fromUtf8(t.titulo);
    RgSituacao = new TRadioGroup(QStringLiteral("Tipo de produto"), titulos, this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    // Below the bar: the group's title drawn on the bar's colour would stand half under its edge.
    RgSituacao->setGeometry(1, 76, 600, 44);
    // The six options in one row.
    for (int i = 0; i < 6; ++i) {
        QRadioButton* b = RgSituacao->Item(i);
        // Steps of 98 with a width of 96 leave gaps of 2; the sixth option runs from 498 to 594,
        // inside the group's 600.
        b->setGeometry(8 + i * 98, 18, 96, 20);
        // toggled is also emitted by the option that loses its mark. Reacting only to the marked
        // one keeps a change of type to a single select, and setItemIndex from code takes the same
        // path as a click.
        connect(b, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                RgSituacaoClick();
        });
    }
    CriaNavegadorEstoque(this, *Qr_Lista, 610, 90);

    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 592, 700, 20);
    GridTop = 122;
    GridAltura = 462;
}

// Finds the column by name, ignoring case, for any row and not just the current one. A closed list
// or an absent column gives an invalid QVariant, which CorTextoLinha turns into "no colour of its
// own".
QVariant TNavegadorEstoque::ValorNaLinha(int linha, const char* campo) const
{
    if (!Qr_Lista->active())
        return {};
    for (int i = 0; i < Qr_Lista->fieldCount(); ++i)
        if (Qr_Lista->field(i).name().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
            return Qr_Lista->valueAt(linha, i);
    return {};
}

QColor TNavegadorEstoque::CorTextoLinha(int linha) const
{
    const QVariant saldo = ValorNaLinha(linha, "SDATEST");
    if (!saldo.isValid())
        return {};
    const double estoque = saldo.toDouble();
    // Without the promotion colours only the sign matters: -2 is red, while 0 and 5 are navy.
    if (!CorPromocao)
        return CorQt(estoque < 0 ? cores::clRed : cores::clNavy);
    // Sub-group "07" holds the products on promotion.
    if (ValorNaLinha(linha, "CDSGRUPMERCAD").toString().trimmed() == QLatin1String("07"))
        return CorQt(estoque <= 0 ? cores::clGreen : cores::clRed);
    // With the promotion colours, a stock of 5 is red in sub-group "07" and blue elsewhere; a
    // stock of 0 is green in "07" and black elsewhere.
    return CorQt(estoque > 0 ? cores::clBlue : cores::clBlack);
}

// Returns text with parameters, not values, so whoever runs it must bind LOJA, and TIPOPRODUTO
// only for the options 0 to 4. The column search reuses this text to stay within the rows of the
// list.
QString TNavegadorEstoque::CondicaoLista() const
{
    const int opcao = RgSituacao->ItemIndex();
    QString condicao = QStringLiteral(" where MERLOJ.STATUS = 'A' and MERLOJ.LOJA = :LOJA");
    if (opcao >= 0 && opcao < 5)
        condicao += QStringLiteral(" and MERCAD.TIPOPRODUTO = :TIPOPRODUTO");
    return condicao;
}

void TNavegadorEstoque::CarregaLista(const QString& ordem)
{
    const int opcao = RgSituacao->ItemIndex();
    // The row limit applies to the default order only. Sorting by a column reads all rows; a limit
    // of 100 would otherwise show just the first 100 in the new order.
    const bool limitada = ordem.isEmpty() && LimiteLinhas > 0;
    Qr_Lista->close();
    Qr_Lista->setSql(QStringLiteral("SELECT ") + (limitada ? QStringLiteral("FIRST %1 ").arg(LimiteLinhas) : QString())
                     + QLatin1String(kCamposNavegadorEstoque) + QStringLiteral(" FROM ") + QLatin1String(kTabelasNavegadorEstoque)
                     + CondicaoLista() + QStringLiteral(" order by ")
                     + (ordem.isEmpty() ? QStringLiteral("MERLOJ.CDMRC") : ordem));
    Qr_Lista->setParam(QStringLiteral("LOJA"), LojaNavegadorEstoque());
    // This test must match the one in CondicaoLista, or a parameter would be bound that the
    // statement lacks, or left unbound where it is needed.
    if (opcao >= 0 && opcao < 5)
        Qr_Lista->setParam(QStringLiteral("TIPOPRODUTO"), QString::fromLatin1(kTiposProdutoEstoque[opcao].letra));
    Qr_Lista->open();
    Qr_Lista->first();
    // Called last, with the list open and on its first row, so that a subclass can read the
    // current row.
    ListaCarregada();
}

// Before the first display, marking an option only stores the choice if CarregaSoMostrando is set,
// which spares a select whose result nobody would see.
void TNavegadorEstoque::RgSituacaoClick()
{
    if (CarregaSoMostrando && !exibida_)
        return;
    protegido([&] { CarregaLista(); });
}

void TNavegadorEstoque::showEvent(QShowEvent* event)
{
    const bool primeira = !exibida_;
    if (primeira) {
        // The base opens the list with its text: the type filter's, not yet loaded.
        Qr_Lista->close();
        // "where 1 = 0" yields the columns without rows, so the base can open the list and set up
        // the grid without reading the stock.
        Qr_Lista->setSql(QStringLiteral("SELECT ") + QLatin1String(kCamposNavegadorEstoque) + QStringLiteral(" FROM ")
                         + QLatin1String(kTabelasNavegadorEstoque) + QStringLiteral(" where 1 = 0"));
    }
    TListaCadastro::showEvent(event);
    if (!primeira)
        return;
    // Has to be set before the option is handled below, or RgSituacaoClick would still return
    // without loading when CarregaSoMostrando is set.
    exibida_ = true;
    // Marking an option that is already marked emits no toggled signal, so with option 0 the load
    // is called directly; otherwise the change to 0 triggers it.
    if (RgSituacao->ItemIndex() == 0)
        RgSituacaoClick();
    else
        RgSituacao->setItemIndex(0);
}

QString TNavegadorEstoque::ColunaPesquisa(int coluna) const
{
    return ColunaNavegadorEstoque(Colunas.value(coluna).campo);
}

void TNavegadorEstoque::Dbg_GridTitleClick(int coluna)
{
    if (coluna < 0 || coluna >= Colunas.size())
        return;
    MarcaTitulo(coluna);
    protegido([&] {
        const QString campo = ColunaPesquisa(coluna);
        // Passing the column as the order also lifts the row limit, so the search that follows
        // starts from the complete list.
        CarregaLista(campo);
        if (Frm_principal) {
            // The search stays within the store's active rows of the chosen type; the store and
            // the type travel as the list's parameters.
            Frm_principal->TabelaPesquisa = TabelasPesquisa;
            Frm_principal->CamposPesquisa = QLatin1String(kCamposNavegadorEstoque);
            Frm_principal->CondicaoPesquisa = CondicaoLista();
            Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
        }
        // Opened after the main window's search fields are filled. The same qualified name serves
        // order and search: the title "Disponível" works on MERLOJ.DISPONIVEL.
        AbrePesquisaColuna(this, *Qr_Lista, Colunas[coluna].titulo, campo);
    });
}

void TNavegadorEstoque::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers)
{
    // Read-only lists: Escape closes, Enter opens the movement list where the window offers it;
    // no key reaches an include, alter, delete or print.
    switch (tecla) {
    case Qt::Key_Escape: TFrameBase1TbFecharClick(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: TFrameBase1TbAlterarClick(); break;
    default: break;
    }
}

// The alter command is reused to open the movements; Enter and the "&Movimentação" button both
// arrive here. It does nothing unless the window enables AbreMovimentos and the list has a row.
void TNavegadorEstoque::TFrameBase1TbAlterarClick()
{
    if (!AbreMovimentos || !Qr_Lista->active() || Qr_Lista->isEmpty())
        return;
    AbreMovimentacao();
}

// Without a current row all four texts stay empty, which DBEdit2Change takes as the sign to close
// the movements.
ProdutoMovimentado TNavegadorEstoque::ProdutoAtual() const
{
    ProdutoMovimentado p;
    if (!Qr_Lista->active() || Qr_Lista->recNo() < 0)
        return p;
    p.produto = Qr_Lista->fieldByName(QStringLiteral("CDMRC")).asString();
    p.cor = Qr_Lista->fieldByName(QStringLiteral("COR")).asString();
    p.loja = Qr_Lista->fieldByName(QStringLiteral("LOJA")).asString();
    p.descricao = Qr_Lista->fieldByName(QStringLiteral("DESCRMERC")).asString();
    return p;
}

void TNavegadorEstoque::AbreMovimentacao()
{
    LblStatus->setText(QStringLiteral(
        "ATENÇÃO:  Aguarde o final da seleção dos movimentos deste produto .............."));
    AbreMovimentacaoEstoque(ProdutoAtual(), windowTitle());
    LblStatus->clear();
}

// ------------------------------------------------------------------ TFrm_DetalhesMovimento

TFrm_DetalhesMovimento::TFrm_DetalhesMovimento(QWidget* parent) : TNavegadorEstoque(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMovimento"));
    // Set before an opener can mark a type, so that RgSituacaoClick already finds it when
    // AbreDetalhesMovimento does so.
    CarregaSoMostrando = true;
    GridAltura = 232;
    Colunas = {{QStringLiteral("STATUS"), QStringLiteral("Status")},
               {QStringLiteral("CDMRC"), QStringLiteral("Referência"), 102},
               {QStringLiteral("COR"), QStringLiteral("Embalagem"), 92},
               {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 470},
               {QStringLiteral("CDMRCFRN"), QStringLiteral("Código fabricante"), 166},
               {QStringLiteral("SDATEST"), QStringLiteral("Estoque"), 71},
               {QStringLiteral("DISPONIVEL"), QStringLiteral("Disponível")},
               {QStringLiteral("PEDCLIE"), QStringLiteral("Pedido de venda")},
               {QStringLiteral("PEDFORN"), QStringLiteral("Pedido de compra")},
               {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor")}};
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Dbg_Grid->setToolTip(QStringLiteral(
        "Azul = estoque positivo\rVermelho = Promoção c/estoque\rVerde = Promoção sem estoque\rPreto = sem estoque"));

    BtnMovimentacao = new QPushButton(QStringLiteral("&Movimentação"), this);
    BtnMovimentacao->setObjectName(QStringLiteral("BtnMovimentacao"));
    BtnMovimentacao->setGeometry(740, 88, 120, 28);
    connect(BtnMovimentacao, &QPushButton::clicked, this, [this] { TFrameBase1TbAlterarClick(); });

    DBGridMov = new QTableView(this);
    DBGridMov->setObjectName(QStringLiteral("DBGridMov"));
    DBGridMov->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridMov->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridMov->setGeometry(1, 390, 912, 196);
    ModeloMov = new DataSetModel(DmQuiroval->Qr_MovimLoja, this);
    // Fields and titles are matched by position, so both lists must grow together. The value
    // column is added here because the shared column list is also used by the other movement
    // window.
    QStringList campos, titulos;
    for (const ColunaLista& c : ColunasDosMovimentos()) {
        campos << c.campo;
        titulos << c.titulo;
    }
    campos << QStringLiteral("VALOR");
    titulos << QStringLiteral("Valor total R$");
    ModeloMov->setColumns(campos, titulos);
    ModeloMov->bindView(DBGridMov);
    CriaNavegadorEstoque(this, *DmQuiroval->Qr_MovimLoja, 1, 360);
    if (Frm_principal)
        Frm_principal->CoresDoGrid(DBGridMov);

    // The movement grid follows the current row, whatever moved it.
    connect(Qr_Lista, &DataSet::currentChanged, this, [this] { DBEdit2Change(); });
}

TFrm_DetalhesMovimento::~TFrm_DetalhesMovimento()
{
    // The query belongs to the data module and would stay open after the window. A later save in
    // TFrm_Mov6 reopens each of its lists that is open, so closing it spares that work. The null
    // test covers a data module that is already gone.
    if (DmQuiroval && DmQuiroval->Qr_MovimLoja)
        DmQuiroval->Qr_MovimLoja->close();
    if (Frm_DetalhesMovimento == this)
        Frm_DetalhesMovimento = nullptr;
}

// Loads the movements of the current row. Without a row the list is closed, so the movements of
// the previous product do not stay on the screen.
void TFrm_DetalhesMovimento::DBEdit2Change()
{
    const ProdutoMovimentado p = ProdutoAtual();
    if (p.produto.isEmpty() && p.cor.isEmpty()) {
        DmQuiroval->Qr_MovimLoja->close();
        return;
    }
    // A failed selection leaves the grid empty, unannounced.
    CarregaMovimentosProduto(p);
}

// After each load the movement grid is set to the new first row, or emptied if the chosen type has
// no products.
void TFrm_DetalhesMovimento::ListaCarregada()
{
    DBEdit2Change();
}

void TFrm_DetalhesMovimento::AbreMovimentacao()
{
    TNavegadorEstoque::AbreMovimentacao();
    // The movement list opened by the base works on the same Qr_MovimLoja and can sort it by
    // another column, so the grid is loaded again for the current row in its default order.
    DBEdit2Change();
}

void AbreDetalhesMovimento(bool marca)
{
    auto* janela = new TFrm_DetalhesMovimento;
    Frm_DetalhesMovimento = janela;
    janela->setWindowTitle(QStringLiteral("Movimento de estoque da empresa ")
                           + (Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString()));
    // Loads nothing yet, since the window is not shown; the first showEvent then changes to option
    // 0, and that change runs the first select.
    janela->RgSituacao->setItemIndex(3);
    janela->DefineTituloBarraEstoque(QStringLiteral("Movimentação de estoque "));
    if (marca)
        janela->TFrameBase1->setCor(CorMarca);
    ui::modal(janela);
}
