/*
 * Sets the last-sale date of the stock rows from the sales documents with a single update. The
 * base window asks the question, calls Executa and commits, so only the texts and the statement
 * are given here.
 */
#include "maintenance/Unt_AcertaData.h"

#include "core/DTMQUIROVAL.h"
#include "core/ItensDoDocumento.h"
#include "db/Query.h"

#include <QProgressBar>

TFrm_AcertaData* Frm_AcertaData = nullptr;

namespace {

TJanelaAcerto::Textos acertadataTextos()
{
    TJanelaAcerto::Textos t;
    t.objeto = QStringLiteral("Frm_AcertaData");
    t.titulo = QStringLiteral("Acertar data da última venda dos produtos ");
    t.iniciar = QStringLiteral("      Iniciar");
    t.pergunta = QStringLiteral("Confirma a atualização dos valores ?");
    t.aguarde = QStringLiteral("Aguarde, as datas estão sendo atualizados   ...");
    t.concluido = QStringLiteral("Datas atualizadas.");
    return t;
}

} // namespace

TFrm_AcertaData::TFrm_AcertaData(QWidget* parent) : TJanelaAcerto(parent, acertadataTextos()) {}

TFrm_AcertaData::~TFrm_AcertaData()
{
    if (Frm_AcertaData == this)
        Frm_AcertaData = nullptr;
}

void TFrm_AcertaData::Executa()
{
    // The same correlated text serves as the source of the date and as the row filter. With sales
    // on 3 and 10 May the row gets 10 May; without the filter, a row with no dated sale would have
    // its date replaced by null.
    const QString vendas = QStringLiteral("from CABVENDAS C join MERCVENDAS I on ") +
                           JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("I"), QStringLiteral("C")) +
                           QStringLiteral(" where C.CDLOJA = MERLOJ.LOJA and I.CDMRC = MERLOJ.CDMRC and I.COR = MERLOJ.COR");
    Query* q = DmQuiroval->IBQAux2;
    q->close();
    q->setSql(QStringLiteral("update MERLOJ set DTULVND = (select max(C.DTVND) ") + vendas +
              QStringLiteral(") where exists (select 1 ") + vendas + QStringLiteral(" and C.DTVND is not null)"));
    q->execSql();
    q->close();
    Gauge1->setValue(Gauge1->maximum());
}
