/*
 * Sets up the shared window TJanelaAcerto for clearing stock movements: limpmovTextos supplies
 * texts and options to the base constructor, and Executa passes the filter's stores and dates,
 * with the current user, to the stock ledger service.
 */
#include "maintenance/Unt_LimpMov.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "maintenance/FiltroLojasPeriodo.h"
#include "stock/LancamentoEstoque.h"

#include <QProgressBar>

TFrm_LimpMov* Frm_LimpMov = nullptr;

namespace {

TJanelaAcerto::Textos limpmovTextos()
{
    TJanelaAcerto::Textos t;
    t.objeto = QStringLiteral("Frm_LimpMov");
    t.titulo = QStringLiteral("Limpeza da movimentação de estoque");
    t.iniciar = QStringLiteral("      Iniciar");
    t.pergunta = QStringLiteral("Confirma a limpeza da movimentação do estoque ?");
    t.aguarde = QStringLiteral("Aguarde, limpando a movimentação do estoque ...");
    t.concluido = QStringLiteral("Limpeza realizada com sucesso.");
    t.lojas = true;
    // Together with fechaNoNao below, the opposite of what the bank-account window sets, so the
    // two text functions are not interchangeable.
    t.confereLojas = false;
    t.fechaNoNao = true;
    return t;
}

} // namespace

TFrm_LimpMov::TFrm_LimpMov(QWidget* parent) : TJanelaAcerto(parent, limpmovTextos()) {}

TFrm_LimpMov::~TFrm_LimpMov()
{
    if (Frm_LimpMov == this)
        Frm_LimpMov = nullptr;
}

void TFrm_LimpMov::Executa()
{
    // The balancing is one statement: the gauge reaches its end in one step.
    TLancamentoEstoque(DmQuiroval->IBTransactionQuiroval)
        .LimpaMovimentacao(Filtro->LojaInicial(), Filtro->LojaFinal(), Filtro->DataInicial(), Filtro->DataFinal(),
                           Frm_principal->UsuarioAtual());
    // Set after the service returns, so a full gauge means that the call ended without an
    // exception.
    Gauge1->setValue(Gauge1->maximum());
}
