/*
 * Gives the shared window TJanelaAcerto its texts and options for clearing bank-account entries,
 * and its work in Executa, which hands the filter's stores and dates to
 * LimpaLancamentosPorPeriodo.
 */
#include "maintenance/Unt_LimpConta.h"

#include "core/DTMQUIROVAL.h"
#include "finance/RegrasFinanceiras.h"
#include "maintenance/FiltroLojasPeriodo.h"

#include <QProgressBar>

TFrm_LimpConta* Frm_LimpConta = nullptr;

namespace {

// A free function because its result is an argument of the base constructor, when no member
// function of the window may be called yet.
TJanelaAcerto::Textos limpcontaTextos()
{
    TJanelaAcerto::Textos t;
    t.objeto = QStringLiteral("Frm_LimpConta");
    t.titulo = QStringLiteral("Limpeza da movimentação da conta corrente");
    t.iniciar = QStringLiteral("      Iniciar");
    t.pergunta = QStringLiteral("Todos os registros do período escolhido serão apagados. Confirma ?");
    t.aguarde = QStringLiteral("Aguarde, limpando a movimentação das contas ...");
    t.concluido = QStringLiteral("Limpeza realizada com sucesso.");
    t.lojas = true;
    t.confereLojas = true;
    t.fechaNoNao = false;
    return t;
}

} // namespace

TFrm_LimpConta::TFrm_LimpConta(QWidget* parent) : TJanelaAcerto(parent, limpcontaTextos()) {}

TFrm_LimpConta::~TFrm_LimpConta()
{
    if (Frm_LimpConta == this)
        Frm_LimpConta = nullptr;
}

void TFrm_LimpConta::Executa()
{
    LimpaLancamentosPorPeriodo(DmQuiroval->IBTransactionQuiroval, Filtro->LojaInicial(), Filtro->LojaFinal(), Filtro->DataInicial(),
                               Filtro->DataFinal(), AutorAtual());
    // Reached only when the clearing returned normally; an exception leaves the gauge where it
    // was.
    Gauge1->setValue(Gauge1->maximum());
}
