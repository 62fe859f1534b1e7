/*
 * Looks up a product code and shows its sale price and its balances in the current store. Enter in
 * the edit, or leaving it, leads through Edt_MercExit to Pesquisa, which cleans the code, reads
 * the database through PesquisaPrecoProduto and fills the labels. F2 opens the product lookup,
 * which only supplies a code; the figures still wait for Enter or the loss of focus. The flag
 * pesquisando_ is shared by both paths and stops a focus change they cause themselves from
 * starting another search. After each search the edit is emptied and focused again, ready for the
 * next code.
 */
#include "products/Unt_pesquisaPreco.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include <cmath>

TFrm_pesquisaPreco* Frm_pesquisaPreco = nullptr;

namespace {

// Builds one titled box of the bottom row and returns the label inside it; both belong to their Qt
// parents, so the caller only keeps the pointer. The boxes are 124 wide and the callers step `x`
// by 131, which leaves a gap of 7.
QLabel* PesquisaPrecoValor(QWidget* pai, const char* nomeGrupo, const QString& titulo, const char* nome, int x)
{
    auto* grupo = new QGroupBox(titulo, pai);
    grupo->setObjectName(QString::fromLatin1(nomeGrupo));
    grupo->setGeometry(x, 144, 124, 58);
    auto* rotulo = new QLabel(grupo);
    rotulo->setObjectName(QString::fromLatin1(nome));
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rotulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    rotulo->setGeometry(6, 24, 112, 24);
    return rotulo;
}

QString PesquisaPrecoQuantidade(double valor)
{
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3. Each figure is rounded by itself, so
    // the labels need not add up: a stock of 10.4 with 0.6 promised shows 10 and 1, and 9.8
    // available shows 10.
    return br::number(std::round(valor), 0, true);
}

} // namespace

QString CodigoPesquisaPreco(const QString& texto)
{
    // A scan such as "12-345;" is searched as "12345".
    return RemoveCaractere(RemoveCaractere(texto, QStringLiteral(";")), QStringLiteral("-")).trimmed();
}

PrecoDoProduto PesquisaPrecoProduto(Database& db, const QString& codigo, const QString& loja)
{
    PrecoDoProduto r;
    Query m(db);
    // There is no condition on STATUS, so a typed code also finds an inactive product, although
    // the F2 lookup lists only those with status 'A'.
    m.setSql(QStringLiteral("select DESCRMERC, PRVENDA1 from MERCAD where CDMRC = :CDMRC"));
    m.setParam(QStringLiteral("CDMRC"), codigo);
    m.open();
    if (m.eof())
        return r;
    // Set only once a row was read; until then the caller gets the defaults, with `cadastrado`
    // false and zero figures.
    r.cadastrado = true;
    r.descricao = m.field(0).asString().trimmed();
    r.preco = m.field(1).asFloat();
    m.close();

    // A product kept in several packagings shows its first one, in the packagings' order.
    Query l(db);
    l.setSql(QStringLiteral("select SDATEST, PEDCLIE, PEDFORN from MERLOJ where LOJA = :LOJA and CDMRC = :CDMRC order by COR"));
    l.setParam(QStringLiteral("LOJA"), loja);
    l.setParam(QStringLiteral("CDMRC"), codigo);
    l.open();
    // Only the first row is read and packagings are not summed. Without a row in the store the
    // balances stay zero, but the product still counts as registered and keeps its price.
    if (!l.eof()) {
        r.estoque = l.field(0).asFloat();
        r.pedidosClientes = l.field(1).asFloat();
        r.pedidosCompra = l.field(2).asFloat();
    }
    return r;
}

// ------------------------------------------------------------------ the window

TFrm_pesquisaPreco::TFrm_pesquisaPreco(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_pesquisaPreco"));
    setWindowTitle(QStringLiteral("Tela de pesquisa de preços de venda"));
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);

    TFrame11 = new TFrame1(this);
    TFrame11->setObjectName(QStringLiteral("TFrame11"));
    TFrame11->move(0, 0);
    TFrame11->Label1->setText(QStringLiteral("Pesquisa de Preços"));
    TFrame11->TBLISTAR->hide();
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, &TFrm_pesquisaPreco::TFrame11TbFecharClick);

    auto* grupoProduto = new QGroupBox(QStringLiteral("Produto - F2 Pesquisa"), this);
    grupoProduto->setObjectName(QStringLiteral("GroupBox1"));
    grupoProduto->setGeometry(8, 78, 649, 58);
    Edt_Merc = new QLineEdit(grupoProduto);
    Edt_Merc->setObjectName(QStringLiteral("Edt_Merc"));
    Edt_Merc->setMaxLength(20);
    Edt_Merc->setGeometry(8, 24, 150, 24);
    ForcaMaiusculas(Edt_Merc);
    // The filter sees the keys before the edit and the dialog do, which lets Enter, F2 and Esc be
    // handled in one place.
    Edt_Merc->installEventFilter(this);
    LblProduto = new QLabel(grupoProduto);
    LblProduto->setObjectName(QStringLiteral("LblProduto"));
    LblProduto->setGeometry(166, 24, 475, 24);

    LblPreco = PesquisaPrecoValor(this, "GroupBox2", QStringLiteral("Preço unitário R$"), "LblPreco", 8);
    LblEstoque = PesquisaPrecoValor(this, "GroupBox3", QStringLiteral("Estoque "), "LblEstoque", 139);
    lblped1 = PesquisaPrecoValor(this, "GroupBox4", QStringLiteral("Ped.Cliente"), "lblped1", 270);
    lbldisp = PesquisaPrecoValor(this, "GroupBox5", QStringLiteral("Disponível"), "lbldisp", 401);
    lblcompra1 = PesquisaPrecoValor(this, "GroupBox6", QStringLiteral("Ped.Compra"), "lblcompra1", 532);

    // The height leaves 10 below the value boxes, which end at 144 + 58 = 202.
    setFixedSize(TFrame11->width(), 212);
}

TFrm_pesquisaPreco::~TFrm_pesquisaPreco()
{
    // Clears the pointer only when it refers to this very window, so another instance's pointer
    // survives.
    if (Frm_pesquisaPreco == this)
        Frm_pesquisaPreco = nullptr;
}

void TFrm_pesquisaPreco::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A later show event of the same window must not wipe the figures on display, so FormShow runs
    // only on the first.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFrm_pesquisaPreco::FormShow()
{
    // Empty labels mean that nothing was searched yet; an unknown code shows "0,00" instead.
    for (QLabel* l : {LblProduto, LblPreco, LblEstoque, lblped1, lbldisp, lblcompra1})
        l->clear();
    move(105, 113);
    Edt_Merc->setFocus();
}

bool TFrm_pesquisaPreco::eventFilter(QObject* watched, QEvent* event)
{
    // Keys handled here return true and go no further, so the dialog does not act on the same
    // Enter or Esc again. A focus loss is passed on to the base class, because the edit still has
    // to process it.
    if (watched == Edt_Merc) {
        if (event->type() == QEvent::FocusOut) {
            // Leaving the edit for another control of the window, not the window itself going
            // away or under a message box.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
            // Tab or a click on another control gets this far and starts the search; switching to
            // another window or opening a popup menu does not.
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                Edt_MercExit();
        } else if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // Enter searches without moving the focus. The search empties the edit, so leaving
                // it afterwards finds no text and does nothing.
                Edt_MercExit();
                return true;
            }
            if (tecla == Qt::Key_F2) {
                PesquisaProdutos();
                return true;
            }
            if (tecla == Qt::Key_Escape) {
                close();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_pesquisaPreco::Edt_MercExit()
{
    // The message box of an unknown code takes the focus from the edit: no second lookup then.
    if (pesquisando_ || Edt_Merc->text().isEmpty())
        return;
    // Stays raised for the whole search, including its message box, and is lowered once protegido
    // returns.
    pesquisando_ = true;
    protegido([this] { Pesquisa(); });
    pesquisando_ = false;
}

void TFrm_pesquisaPreco::Pesquisa()
{
    // The code is taken before anything else, since both outcomes below empty the edit.
    const QString codigo = CodigoPesquisaPreco(Edt_Merc->text());
    const QString loja = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    const PrecoDoProduto p = PesquisaPrecoProduto(DmQuiroval->DbQuiroval, codigo, loja);
    // The old description goes before the message and the old figures after it, so once the box is
    // closed nothing of the previous product remains on screen.
    if (!p.cadastrado) {
        LblProduto->clear();
        AvisoUsuario(QStringLiteral("Produto não cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
        MostraZeros();
        Edt_Merc->clear();
        Edt_Merc->setFocus();
        return;
    }
    LblProduto->setText(p.descricao);
    LblPreco->setText(br::number(p.preco, 2, true));
    Edt_Merc->clear();
    Edt_Merc->setFocus();
    LblEstoque->setText(PesquisaPrecoQuantidade(p.estoque));
    lblped1->setText(PesquisaPrecoQuantidade(p.pedidosClientes));
    lblcompra1->setText(PesquisaPrecoQuantidade(p.pedidosCompra));
    // Computed from the unrounded stock and client orders and rounded only for display; supplier
    // orders do not enter into it.
    lbldisp->setText(PesquisaPrecoQuantidade(p.disponivel()));
}

void TFrm_pesquisaPreco::MostraZeros()
{
    // LblProduto is left out because it holds text; the caller clears it.
    for (QLabel* l : {LblPreco, LblEstoque, lblped1, lbldisp, lblcompra1})
        l->setText(QStringLiteral("0,00"));
}

void TFrm_pesquisaPreco::PesquisaProdutos()
{
    // Both are used below without further checks: the data module provides the query and the main
    // window holds TipoProduto.
    if (!DmQuiroval || !Frm_principal)
        return;
    // This is the main window's own field, and it is not put back after the lookup.
    Frm_principal->TipoProduto.clear();
    BuscaTelaCampo b;
    b.consulta = DmQuiroval->Qr_Merc8;
    // The same selection is given twice, whole here and in pieces in `tabela`, `condicao` and
    // `campos` below, so a change to one must be made in the other. The left join keeps products
    // whose supplier is not found.
    b.sql = QStringLiteral(
        "select MERCAD.CDMRC, MERCAD.DESCRMERC, MERCAD.CDMRCFRN, MERCAD.PRVENDA1, FORNEC.FANTASIAFORNEC, MERCAD.STATUS"
        " from MERCAD left join FORNEC on MERCAD.CDFRN = FORNEC.CDFRN where MERCAD.STATUS = 'A'");
    b.tabela = QStringLiteral("mercad LEFT JOIN FORNEC ON MERCAD.CDFRN=FORNEC.CDFRN ");
    b.condicao = QStringLiteral("where Mercad.status='A' ");
    b.campos = QStringLiteral(" Mercad.cdmrc,Mercad.DescrMerc,Mercad.CdMrcFrn,Mercad.PrVenda1,Fornec.FantasiaFornec,Mercad.Status");
    b.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 117},
                 {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 460},
                 {QStringLiteral("CdMrcFrn"), QStringLiteral("Referência"), 140},
                 {QStringLiteral("PrVenda1"), QStringLiteral("Preço de venda"), 140},
                 {QStringLiteral("FantasiaFornec"), QStringLiteral("Fornecedor"), 140}};
    b.chave = QStringLiteral("CDMRC");
    b.descricao = QStringLiteral("descrmerc");
    b.titulo = QStringLiteral("Produtos");
    b.nomeTabela = QStringLiteral("MERCAD");
    // The price and balances come when the edit is left or Enter is pressed.
    pesquisando_ = true;
    AbreBusca(b, Edt_Merc, LblProduto);
    pesquisando_ = false;
}

void TFrm_pesquisaPreco::TFrame11TbFecharClick()
{
    close();
}

void RegistraPesquisaPreco()
{
    // Stores only the name and the action; a new window is created each time the entry is run, so
    // nothing carries over from an earlier query. The main window passed to the action is not
    // needed, as the form reaches it through Frm_principal.
    RegistraEntradaMenu(QString::fromLatin1(NomePesquisaPreco), [](TFrm_principal&) {
        // The window frees itself when it closes.
        ui::modal(new TFrm_pesquisaPreco);
    });
}
