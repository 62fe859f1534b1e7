/*
 * Ties menu entry names to the maintenance windows. RegistraJanelasManutencao hands
 * RegistraEntradaMenu a name and a small lambda; nothing is built until that lambda is run with
 * the main window. It then goes through janelasManutencaoAbre, which makes the window a child of
 * the main one and keeps it in its global pointer. The clean-up entries share a single window
 * class and differ only in the caption passed to it, while the exit entry goes straight to
 * BtnSairClick.
 */
#include "maintenance/JanelasManutencao.h"

#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "maintenance/Unt_AcertaCodigo.h"
#include "maintenance/Unt_AcertaData.h"
#include "maintenance/Unt_AcertaEstoque.h"
#include "maintenance/Unt_AcertaMov.h"
#include "maintenance/Unt_AcertaPr.h"
#include "maintenance/Unt_AcertaUnd.h"
#include "maintenance/Unt_Arredonda.h"
#include "maintenance/Unt_InativaProd.h"
#include "maintenance/Unt_AcertaPed.h"
#include "maintenance/Unt_AcertaRef.h"
#include "maintenance/Unt_ArquivoLog.h"
#include "maintenance/Unt_ArquivoLogBackUp.h"
#include "maintenance/Unt_AvisoBackup.h"
#include "maintenance/Unt_Backup.h"
#include "maintenance/Unt_BkpRs.h"
#include "maintenance/Unt_Limpaprod.h"
#include "maintenance/Unt_Limpeza.h"
#include "maintenance/Unt_LimpConta.h"
#include "maintenance/Unt_LimpMov.h"
#include "platform/Dialogs.h"

#include <utility>

namespace {

// The menu's pattern: the window into its global variable, shown modally, freed when it closes.
template <class Janela>
void janelasManutencaoAbre(TFrm_principal& principal, Janela*& global, const QString& titulo = QString())
{
    // The earlier value of the global is overwritten unread. Window destructors such as that of
    // TFrm_AcertaCodigo therefore clear it only while it still points to themselves.
    global = new Janela(&principal);
    // Set after the constructor, so it replaces the design caption, and before the window is
    // shown; an empty titulo leaves the constructor's caption in place.
    if (!titulo.isEmpty())
        global->setWindowTitle(titulo);
    ui::modal(global);
}

// The clean-up window's modes: the menu entry and the caption that chooses the work.
const std::pair<const char*, const char*> kJanelasManutencaoLimpezas[] = {
    {"LimpezaBoletosVenda", limpeza::kVenda},         {"LimpezaBoletosCompra", limpeza::kCompra},
    {"LimpezaBoletosTransferencia", limpeza::kTransferencia}, {"LimpezaContasReceber", limpeza::kReceber},
    {"LimpezaContasPagar", limpeza::kPagar},          {"FechamentoTurno", limpeza::kTurno},
    {"LimpezaContasCorrentes", limpeza::kContasCorrentes},
};

} // namespace

void RegistraJanelasManutencao()
{
    // The type of the global pointer picks the class to build, so an entry needs no other type
    // name. The lambdas capture nothing here: the global is reached when the entry runs, not when
    // it is registered.
    RegistraEntradaMenu(QStringLiteral("OtimizacaoBanco"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_Backup); });
    RegistraEntradaMenu(QStringLiteral("CopiaBanco"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_BkpRst); });
    RegistraEntradaMenu(QStringLiteral("LogExclusoes"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_ArquivoLog); });
    RegistraEntradaMenu(QStringLiteral("LogBackup"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_ArquivoLogBackUp); });
    for (const auto& [entrada, titulo] : kJanelasManutencaoLimpezas) {
        // Made into a QString of its own so that the lambda can hold a copy; the loop variables
        // are gone by the time the entry runs. For example, "LimpezaContasPagar" opens Frm_Limpeza
        // with the caption limpeza::kPagar.
        const QString caption = QString::fromUtf8(titulo);
        RegistraEntradaMenu(QString::fromLatin1(entrada), [caption](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_Limpeza, caption); });
    }
    RegistraEntradaMenu(QStringLiteral("LimpezaProdutosFornecedor"), [](TFrm_principal& p) {
        janelasManutencaoAbre(p, Frm_Limpaprod, QStringLiteral("Limpeza dos produtos de venda por fornecedor "));
    });
    RegistraEntradaMenu(QStringLiteral("LimpezaMovimentacaoEstoque"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_LimpMov); });
    RegistraEntradaMenu(QStringLiteral("LimpezaMovimentacaoConta"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_LimpConta); });
    RegistraEntradaMenu(QStringLiteral("ConsolidacaoEstoque"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_AcertaEstoque); });
    RegistraEntradaMenu(QStringLiteral("AtualizaValorMovimentacao"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_AcertaMov); });
    RegistraEntradaMenu(QStringLiteral("AcertarDataVenda"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_AcertaData); });
    RegistraEntradaMenu(QStringLiteral("AcertarReferenciaCompras"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_AcertaRef); });
    RegistraEntradaMenu(QStringLiteral("AcertarPedidos"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_AcertaPed); });
    RegistraEntradaMenu(QStringLiteral("AlterarCodigoProduto"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_AcertaCodigo); });
    RegistraEntradaMenu(QStringLiteral("InativarProdutos"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_InativaProd); });
    RegistraEntradaMenu(QStringLiteral("ArredondarPrecoVenda"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_Arredonda); });
    RegistraEntradaMenu(QStringLiteral("AtualizaPrecoFornecedor"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_AcertaPr); });
    RegistraEntradaMenu(QStringLiteral("AlterarUnidadeMedida"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_AcertaUnd); });
    RegistraEntradaMenu(QString::fromLatin1(NomeSairComAviso), [](TFrm_principal& p) { BtnSairClick(p); });
}
