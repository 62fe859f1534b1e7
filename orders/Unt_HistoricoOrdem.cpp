/*
 * Fills a memo once, while the dialog is being built, with the OBSATENDIMENTO text of the current
 * assembly order; a later move of the query does not refresh it.
 */
#include "orders/Unt_HistoricoOrdem.h"

#include "core/DTMQUIROVAL.h"
#include "core/ListaCadastro.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QPlainTextEdit>
#include <QPushButton>

TFrm_HistoricoOrdem::TFrm_HistoricoOrdem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_HistoricoOrdem"));
    new TGuardaJanela(this);
    setWindowTitle(QStringLiteral("Histórico de operações da ordem de montagem"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 8, 584, 300);
    BtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setGeometry(500, 316, 92, 28);
    BtnSair->setAutoDefault(false);
    connect(BtnSair, &QPushButton::clicked, this, [this] { close(); });
    // The field is read only from an open query standing on a row; otherwise the memo stays empty.
    if (DmQuiroval && DmQuiroval->Qr_CabOrdemServico->active() && DmQuiroval->Qr_CabOrdemServico->recNo() >= 0)
        Memo1->setPlainText(DmQuiroval->Qr_CabOrdemServico->fieldByName(QStringLiteral("OBSATENDIMENTO")).asString());
    setFixedSize(600, 352);
}
