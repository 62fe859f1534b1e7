// The menu entries of the stock windows.
#include "stock/JanelasEstoque.h"

#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/Unt_FrameBase.h"
#include "products/AberturaProduto.h"
#include "registers/Cadastros.h"
#include "stock/CONSULTAMOVIMENTACAO.h"
#include "stock/DetalhesCont.h"
#include "stock/Movim.h"
#include "stock/TelaEsto.h"
#include "stock/TelaMovi.h"
#include "stock/TelaMovi9.h"
#include "stock/Validade.h"
#include "stock/TelaEtiquetas.h"
#include "stock/TelaTransferencia.h"
#include "stock/TelaTransferenciaEmb.h"
#include "stock/Unt_RelEtiq.h"
#include "stock/Unt_RelFilizola.h"

// Fills the menu's table of callbacks; no stock window is built here, since each lambda runs only
// when its entry is chosen. RegistraEtiquetasPpla adds six more entries through the same
// RegistraEntradaMenu.
void RegistraJanelasEstoque()
{
    RegistraEntradaMenu(QStringLiteral("MovimentosEstoque"), [](TFrm_principal&) {
        // The global must point to the new window before the next lines set its caption and colour
        // through it. The constructor dereferences DmQuiroval, so the data module has to exist by
        // the time the entry is chosen.
        Frm_Movim = new TFrm_Movim;
        Frm_Movim->setWindowTitle(QStringLiteral("Cadastro de movimentação de estoque"));
        Frm_Movim->TFrameBase1->setCor(CorMarca);
        ui::modal(Frm_Movim);
    });
    RegistraEntradaMenu(QStringLiteral("MovimentacaoEstoque"), [](TFrm_principal&) { AbreDetalhesMovimento(); });
    RegistraEntradaMenu(QStringLiteral("MovimentacaoEstoqueFoto"), [](TFrm_principal&) { AbreDetalhesMovimento9(); });
    RegistraEntradaMenu(QStringLiteral("PosicaoEstoque"), [](TFrm_principal&) { AbreDetalhesEstoque(); });
    RegistraEntradaMenu(QStringLiteral("ValidadeLotes"), [](TFrm_principal&) { AbreValidadeLotes(); });
    RegistraEntradaMenu(QStringLiteral("Inventario"), [](TFrm_principal&) { AbreInventario(); });
    // Not a menu entry: the function is stored in the variable that EmpresasDoProduto() returns by
    // reference, so callers going through it reach the stock window without including its header.
    EmpresasDoProduto() = AbreConsultaMovimentacao;
    RegistraEntradaMenu(QStringLiteral("TransferenciaEmpresas"), [](TFrm_principal&) { AbreConsultaTransferencias(); });
    RegistraEntradaMenu(QStringLiteral("TransferenciaEmbalagens"), [](TFrm_principal&) { AbreConsultaTransfEmb(); });
    RegistraEtiquetasPpla();
    RegistraExportacaoFilizola();
    RegistraEtiquetasMalaDireta();
}
