/*
 * Recomputes the quantities reserved by pending orders through TLancamentoEstoque, with the base
 * window supplying the question, the commit and the closing message.
 */
#include "maintenance/Unt_AcertaPed.h"

#include "core/DTMQUIROVAL.h"
#include "stock/LancamentoEstoque.h"

#include <QLabel>
#include <QProgressBar>

TFrm_AcertaPed* Frm_AcertaPed = nullptr;

namespace {

TJanelaAcerto::Textos acertapedTextos()
{
    TJanelaAcerto::Textos t;
    t.objeto = QStringLiteral("Frm_AcertaPed");
    t.titulo = QStringLiteral("Acertar pedidos");
    t.iniciar = QStringLiteral("      Iniciar");
    t.pergunta = QStringLiteral("Confirma o acerto dos pedidos ?");
    t.aguarde = QStringLiteral("Andamento pedido de vendas");
    t.concluido = QStringLiteral("Pedidos acertados.");
    return t;
}

} // namespace

TFrm_AcertaPed::TFrm_AcertaPed(QWidget* parent) : TJanelaAcerto(parent, acertapedTextos()) {}

TFrm_AcertaPed::~TFrm_AcertaPed()
{
    if (Frm_AcertaPed == this)
        Frm_AcertaPed = nullptr;
}

void TFrm_AcertaPed::Executa()
{
    TLancamentoEstoque::OpcoesReservas o;
    o.fornecedoresCadastrados = true;
    o.limpaPrevisao = true;
    o.linhasComPendencia = true;
    // The temporary object works on the program's transaction, so its changes are committed or
    // taken back with the rest of the base window's work. The options must be filled in before
    // this call, which receives them as its argument.
    TLancamentoEstoque(DmQuiroval->IBTransactionQuiroval).ConsolidaReservasTodas(o);
    LblAviso->setText(QStringLiteral("Andamento pedido de compras"));
    Gauge1->setValue(Gauge1->maximum());
}
