#include "maintenance/JanelasManutencao.h"

#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "maintenance/Unt_ArquivoLog.h"
#include "maintenance/Unt_ArquivoLogBackUp.h"
#include "maintenance/Unt_AvisoBackup.h"
#include "maintenance/Unt_Backup.h"
#include "maintenance/Unt_BkpRs.h"
#include "maintenance/Unt_Limpaprod.h"
#include "maintenance/Unt_Limpeza.h"
#include "platform/Dialogs.h"

#include <utility>

namespace {

// The menu's pattern: the window into its global variable, shown modally, freed when it closes.
template <class Janela>
void janelasManutencaoAbre(TFrm_principal& principal, Janela*& global, const QString& titulo = QString())
{
    global = new Janela(&principal);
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
    RegistraEntradaMenu(QStringLiteral("OtimizacaoBanco"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_Backup); });
    RegistraEntradaMenu(QStringLiteral("CopiaBanco"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_BkpRst); });
    RegistraEntradaMenu(QStringLiteral("LogExclusoes"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_ArquivoLog); });
    RegistraEntradaMenu(QStringLiteral("LogBackup"), [](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_ArquivoLogBackUp); });
    for (const auto& [entrada, titulo] : kJanelasManutencaoLimpezas) {
        const QString caption = QString::fromUtf8(titulo);
        RegistraEntradaMenu(QString::fromLatin1(entrada), [caption](TFrm_principal& p) { janelasManutencaoAbre(p, Frm_Limpeza, caption); });
    }
    RegistraEntradaMenu(QStringLiteral("LimpezaProdutosFornecedor"), [](TFrm_principal& p) {
        janelasManutencaoAbre(p, Frm_Limpaprod, QStringLiteral("Limpeza dos produtos de venda por fornecedor "));
    });
    RegistraEntradaMenu(QString::fromLatin1(NomeSairComAviso), [](TFrm_principal& p) { BtnSairClick(p); });
}
