/*
 * Rebuilds the balances of the active stock rows by handing the program's transaction to
 * TLancamentoEstoque, inside the question, commit and closing message of the base window.
 */
#include "maintenance/Unt_AcertaEstoque.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "stock/LancamentoEstoque.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

TFrm_AcertaEstoque* Frm_AcertaEstoque = nullptr;

namespace {

TJanelaAcerto::Textos acertaestoqueTextos()
{
    TJanelaAcerto::Textos t;
    t.objeto = QStringLiteral("Frm_AcertaEstoque");
    t.titulo = QStringLiteral("Acertar estoque");
    t.iniciar = QStringLiteral("      Iniciar");
    t.pergunta = QStringLiteral("Confirma a consolidação do estoque ?");
    t.aguarde = QStringLiteral("Total de registros : ");
    t.concluido = QStringLiteral("Estoque consolidado.");
    return t;
}

} // namespace

TFrm_AcertaEstoque::TFrm_AcertaEstoque(QWidget* parent) : TJanelaAcerto(parent, acertaestoqueTextos()) {}

TFrm_AcertaEstoque::~TFrm_AcertaEstoque()
{
    if (Frm_AcertaEstoque == this)
        Frm_AcertaEstoque = nullptr;
}

void TFrm_AcertaEstoque::Executa()
{
    // The count is only for the busy text; ConsolidaTodas does not receive it.
    const int total = Frm_principal->TotalRegistros(QStringLiteral("MERLOJ"), QStringLiteral("STATUS = 'A'"));
    LblAviso->setText(QStringLiteral("Total de registros : ") + QString::number(total));
    // Lets the label repaint now, because the consolidation runs on this same thread and the
    // window handles no events of its own meanwhile.
    QCoreApplication::processEvents();
    TLancamentoEstoque(DmQuiroval->IBTransactionQuiroval).ConsolidaTodas();
    Gauge1->setValue(Gauge1->maximum());
}
