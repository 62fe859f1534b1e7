/*
 * Connects the stock and purchase menu keys to their report windows. RegistraRelatoriosEstoque
 * only registers handlers; the work starts when one is called with the main window and hands a
 * global and its texts to AbreRelatorioEstoque. That template creates the window, settles its
 * title (text plus store, fixed text, or the window's own), writes the bar label and shows it
 * modally. Two entries pass a named function directly, and the last two share one window and tell
 * it which way to compare through CondicaoEstoque on the main window.
 */
#include "reports/JanelasRelatoriosEstoque.h"

#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UntFrameRelatorios.h"
#include "platform/Dialogs.h"
#include "reports/RelEstoqueAtual.h"
#include "reports/Unt_Rel1posicaoEstoque.h"
#include "reports/Unt_Rel2posicaoEstoque.h"
#include "reports/Unt_RelComposicaoProdutos.h"
#include "reports/Unt_RelComprasPorProdutos3.h"
#include "reports/Unt_RelComprasRealizadas.h"
#include "reports/Unt_RelEstoqueCondicional.h"
#include "reports/Unt_RelFornecedoresSemComprar.h"
#include "reports/Unt_RelModeloP7.h"
#include "reports/Unt_RelModelop3.h"
#include "reports/Unt_RelMovimentacaoEstoque.h"
#include "reports/Unt_Rel4PosicaoEstoque.h"
#include "reports/Unt_RelPedidosPendentes.h"
#include "reports/Unt_RelPosicaoEstoque.h"
#include "reports/Unt_RelPosicaoEstoque3.h"
#include "reports/Unt_RelPosicaoEstoque5.h"
#include "reports/Unt_RelPosicaoEstoque8.h"
#include "reports/Unt_RelPosicaoEstoqueTodas.h"
#include "reports/Unt_RelPosicaoEstoque10.h"
#include "reports/Unt_RelPosicaoEstoque12.h"
#include "reports/Unt_RelPosicaoEstoque16.h"
#include "reports/Unt_RelPosicaoEstoque7.h"
#include "reports/Unt_RelPosicaoEstoque9.h"
#include "reports/Unt_RelPrecosProdutos.h"
#include "reports/Unt_RelProdPedidos33.h"
#include "reports/Unt_RelRefMrc.h"

#include <QComboBox>
#include <QLabel>

namespace {

// The menu's launch of a report window: created into its global, its caption (the store box's
// text after `empresa`, when given) and its bar's label, shown modally; it frees itself on closing.
// A caption without the store's text is `titulo` whole, when given.
template <class Janela>
void AbreRelatorioEstoque(Janela*& global, TFrm_principal& principal, const QString& empresa, const QString& barra,
                          const QString& titulo = {})
{
    // A new window is built at each launch and stored in the caller's global, which is taken by
    // reference so that the assignment reaches it. Whatever the constructor may read from the main
    // window has to be set before this call, as the two conditional stock entries do.
    global = new Janela;
    // The store caption wins: when both texts are given, titulo is ignored. With "Loja 1"
    // selected, "Compras realizadas da empresa: " becomes "Compras realizadas da empresa: Loja 1".
    // With both empty no title is set and the window keeps its own.
    if (!empresa.isEmpty())
        global->setWindowTitle(empresa + principal.ComboEmpresa->currentText());
    else if (!titulo.isEmpty())
        global->setWindowTitle(titulo);
    // Unlike the title, the label is written without a test, so an empty text would blank it; each
    // entry below passes one. A window class without a TFrame11 holding a Label1 does not compile
    // here.
    global->TFrame11->Label1->setText(barra);
    // Comes last so that the title and the bar are in place when the window appears. As the window
    // frees itself on closing, nothing after this line may use the pointer.
    ui::modal(global);
}

} // namespace

// Has to run before the menu looks these keys up. A mistyped key still compiles, so keep each one
// identical to the name the menu uses.
void RegistraRelatoriosEstoque()
{
    // This handler and the next are passed by name, so their titles and bar texts are not set
    // through AbreRelatorioEstoque; a change to the template does not reach them by this route.
    RegistraEntradaMenu(QStringLiteral("RelEstoqueNegativo"), RelEstoqueNegativoClick);
    RegistraEntradaMenu(QStringLiteral("RelEstoqueDisponivel"), RelEstoqueDisponivelClick);
    RegistraEntradaMenu(QStringLiteral("RelPosicaoPrecoCadastro"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelPosicaoEstoque, principal, QStringLiteral("Posição de estoque por período da empresa: "),
                             QStringLiteral("Relatório posição de estoque  "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPosicaoPedidosAbertos"), [](TFrm_principal& principal) {
        // Caption and bar text are the same as for RelPosicaoPrecoCadastro; only the key and the
        // global tell the two entries apart.
        AbreRelatorioEstoque(Frm_RelPosicaoEstoque3, principal, QStringLiteral("Posição de estoque por período da empresa: "),
                             QStringLiteral("Relatório posição de estoque  "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPosicaoTodasEmpresas"), [](TFrm_principal& principal) {
        // The one entry that passes titulo. The empty text before it is required, because a store
        // caption would be tested first and win. The title speaks of all stores, so the selected
        // one is kept out of it.
        AbreRelatorioEstoque(Frm_RelPosicaoEstoqueTodas, principal, QString(), QStringLiteral("Posição de estoque "),
                             QStringLiteral("Posição de estoque por período de todas as empresas"));
    });
    RegistraEntradaMenu(QStringLiteral("RelPosicaoPeriodoTxt"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_Rel4PosicaoEstoque, principal, QStringLiteral("Posição de estoque por período <TXT> da empresa: "),
                             QStringLiteral("Relatório posição de estoque  "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPosicaoSaldoAtual"), [](TFrm_principal& principal) {
        // Shares its caption with RelPosicaoPrecoCadastro and RelPosicaoPedidosAbertos; "saldo
        // atual" appears on the bar only.
        AbreRelatorioEstoque(Frm_RelPosicaoEstoque12, principal, QStringLiteral("Posição de estoque por período da empresa: "),
                             QStringLiteral("Relatório posição de estoque saldo atual "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPosicaoUltimoCusto"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelPosicaoEstoque10, principal,
                             QStringLiteral("Posição de estoque por período com último custo da empresa: "),
                             QStringLiteral("Relatório posição de estoque com ultimo custo "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPosicaoControlados"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelPosicaoEstoque16, principal,
                             QStringLiteral("Posição de estoque por período controlados da empresa: "),
                             QStringLiteral("Relatório posição de estoque com ultimo custo "));
    });
    RegistraEntradaMenu(QStringLiteral("RelMovimentacaoNota"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelPosicaoEstoque8, principal, QStringLiteral("movimentação de estoque por N.F. período da empresa: "),
                             QStringLiteral("Movimentação por N.F. "));
    });
    RegistraEntradaMenu(QStringLiteral("RelReposicaoEstoque"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelPosicaoEstoque5, principal, QStringLiteral("Reposição de estoque por período da empresa: "),
                             QStringLiteral("Reposição de estoque  "));
    });
    RegistraEntradaMenu(QStringLiteral("RelMovimentacaoEstoque"), [](TFrm_principal& principal) {
        // With no store caption and no titulo, the window keeps its own title, and the main window
        // is passed on without being read.
        AbreRelatorioEstoque(Frm_RelMovimentacaoEstoque, principal, QString(), QStringLiteral("Movimentação de estoque  "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPosicaoImpostos"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelPosicaoEstoque7, principal, QStringLiteral("Posição de estoque com impostos da empresa: "),
                             QStringLiteral("Relatório posição de estoque "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPosicaoGrupo"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_Rel1posicaoestoque, principal,
                             QStringLiteral("Relatório posição de estoque por grupo/subgrupo da empresa: "),
                             QStringLiteral("Relatório posição de estoque "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPosicaoQuantidade"), [](TFrm_principal& principal) {
        // The report lists the balances above zero, as its menu entry says.
        AbreRelatorioEstoque(Frm_RelPosicaoEstoque9, principal, QStringLiteral("Posição de estoque com quantidade > 0 da empresa: "),
                             QStringLiteral("Relatório posição de estoque "));
    });
    RegistraEntradaMenu(QStringLiteral("RelComposicaoProdutos"), [](TFrm_principal& principal) {
        // Only the bar label is set, here and in the price list that follows, so the titles of
        // both windows come from the windows themselves.
        AbreRelatorioEstoque(Frm_RelComposicaoProdutos, principal, QString(), QStringLiteral("Produtos com as composições "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPrecosProdutos"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelPrecosProdutos, principal, QString(), QStringLiteral("Relatório produtos com preços  "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPrecosGrupoSubGrupo"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_Rel2posicaoestoque, principal, QStringLiteral("Produtos com preço por grupo / SubGrupo da empresa: "),
                             QStringLiteral("Relatório Produtos com preço "));
    });
    // The fiscal books: their top menu stays hidden, the entries are registered all the same.
    RegistraEntradaMenu(QStringLiteral("ModeloP3"), [](TFrm_principal& principal) {
        // Registration does not look at whether a menu is visible, so the key leads to its handler
        // in either case.
        AbreRelatorioEstoque(Frm_RelModeloP3, principal, QString(), QStringLiteral("Relatório Modelo - P3 "));
    });
    RegistraEntradaMenu(QStringLiteral("ModeloP7"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelModeloP7, principal, QString(), QStringLiteral("Relatório Modelo - P7 "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPedidosPendentes"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelPedidosPendentes, principal, QStringLiteral("Pedidos pendentes da empresa: "),
                             QStringLiteral("Pedidos pendentes  "));
    });
    RegistraEntradaMenu(QStringLiteral("RelComprasRealizadas"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelComprasRealizadas, principal, QStringLiteral("Compras realizadas da empresa: "),
                             QStringLiteral("Compras realizadas  "));
    });
    RegistraEntradaMenu(QStringLiteral("RelComprasPorProduto"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelComprasPorProduto, principal, QStringLiteral("Compras de produtos da empresa: "),
                             QStringLiteral("Compras por produtos "));
    });
    RegistraEntradaMenu(QStringLiteral("RelControladosEntradas"), [](TFrm_principal& principal) {
        // The caption is that of RelComprasPorProduto, and only the bar text adds "controlados".
        // The two globals differ by the final 3, so mixing them up would compile and open the
        // other report.
        AbreRelatorioEstoque(Frm_RelComprasPorProduto3, principal, QStringLiteral("Compras de produtos da empresa: "),
                             QStringLiteral("Compras por produtos controlados "));
    });
    RegistraEntradaMenu(QStringLiteral("RelProdutosPedidosCompra"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelProdPedidos33, principal, QString(), QStringLiteral("Produtos em pedidos de compra "));
    });
    RegistraEntradaMenu(QStringLiteral("RelPrecosReferencia"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelRefMrc, principal, QString(), QStringLiteral("Produtos por referência  "));
    });
    RegistraEntradaMenu(QStringLiteral("RelFornecedoresSemCompras"), [](TFrm_principal& principal) {
        AbreRelatorioEstoque(Frm_RelFornecedoresSemComprar, principal, QString(), QStringLiteral("Fornecedores sem comprar à "));
    });
    // Two passes, one entry each. "Menor" gives maior = false, and with it the key
    // RelEstoqueMenor, the condition "Menor" and the bar "Estoque menor ou igual "; "Maior" gives
    // true and the opposite set. Both entries open Frm_RelEstoqueCondicional.
    for (const char* condicao : {"Menor", "Maior"}) {
        // The QByteArray makes this a comparison of text; == between two char pointers would
        // compare addresses. The match is exact, so any other word put in the list would be
        // handled as "Menor".
        const bool maior = QByteArray(condicao) == "Maior";
        // The flag is captured by value because it is a local of this pass, while the handler runs
        // after the loop has ended.
        RegistraEntradaMenu(maior ? QStringLiteral("RelEstoqueMaior") : QStringLiteral("RelEstoqueMenor"), [maior](TFrm_principal& principal) {
            // Written at launch rather than at registration, because both entries use the same
            // member and the one launched last must decide. It stands before the window is created
            // so that the condition is already there when the constructor runs. The handler does
            // not reset it afterwards.
            principal.CondicaoEstoque = maior ? QStringLiteral("Maior") : QStringLiteral("Menor");
            AbreRelatorioEstoque(Frm_RelEstoqueCondicional, principal, QString(),
                                 maior ? QStringLiteral("Estoque maior ou igual ") : QStringLiteral("Estoque menor ou igual "));
        });
    }
}
