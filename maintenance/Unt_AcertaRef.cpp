/*
 * Copies the supplier's reference from the product register into the items of the supplier orders,
 * replacing what they held, within the base window's question and commit.
 */
#include "maintenance/Unt_AcertaRef.h"

#include "core/DTMQUIROVAL.h"
#include "db/Query.h"

#include <QProgressBar>

TFrm_AcertaRef* Frm_AcertaRef = nullptr;

namespace {

TJanelaAcerto::Textos acertarefTextos()
{
    TJanelaAcerto::Textos t;
    t.objeto = QStringLiteral("Frm_AcertaRef");
    t.titulo = QStringLiteral("Acertar referência produtos na compra ");
    t.iniciar = QStringLiteral("      Iniciar");
    t.pergunta = QStringLiteral("Confirma a atualização dos valores ?");
    t.aguarde = QStringLiteral("Aguarde, as datas estão sendo atualizados   ...");
    t.concluido = QStringLiteral("Referências atualizadas.");
    return t;
}

} // namespace

TFrm_AcertaRef::TFrm_AcertaRef(QWidget* parent) : TJanelaAcerto(parent, acertarefTextos()) {}

TFrm_AcertaRef::~TFrm_AcertaRef()
{
    if (Frm_AcertaRef == this)
        Frm_AcertaRef = nullptr;
}

void TFrm_AcertaRef::Executa()
{
    // This query object is shared through the data module, so it is closed before its text is
    // replaced and again after use.
    Query* q = DmQuiroval->IBQAux2;
    q->close();
    // A product that is gone gives the empty reference, as the one-field lookup does.
    q->setSql(QStringLiteral("update MERCPEDFORNEC I set CDMRCFRN = coalesce((select M.CDMRCFRN from MERCAD M where M.CDMRC = I.CDMRC), '')"));
    q->execSql();
    q->close();
    // The update is one statement with no steps to report, so the gauge goes straight to its end.
    Gauge1->setValue(Gauge1->maximum());
}
