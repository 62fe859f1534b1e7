/*
 * Builds a fixed-size window from top to bottom: a title, a memo for the order's notes and a
 * raised strip with the exit button. The memo starts empty, so whoever opens the window puts the
 * text in it. The button only dismisses the window and nothing here stores the memo.
 */
#include "purchases/FICHAFRN.h"

#include "core/ListaCadastro.h"
#include "core/Unt_FrameBase.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// Null until an opener assigns it; the constructor does not set it.
TFrm_fichaFrn* Frm_fichaFrn = nullptr;

TFrm_fichaFrn::TFrm_fichaFrn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_fichaFrn"));
    setFixedSize(725, 447);
    new TGuardaJanela(this);
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Ficha Técnica do Produto"), this);
    titulo->setObjectName(QStringLiteral("Panel1"));
    titulo->setStyleSheet(QStringLiteral("background: silver; font-weight: bold"));
    titulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(titulo);
    raiz->addWidget(new QLabel(QStringLiteral("Observações do pedido "), this));
    MemObs = new QPlainTextEdit(this);
    MemObs->setObjectName(QStringLiteral("MemObs"));
    MemObs->setFont(QFont(QStringLiteral("Arial")));
    // The stretch of 1 gives the memo the height the other rows leave free.
    raiz->addWidget(MemObs, 1);
    auto* baixo = new QFrame(this);
    baixo->setObjectName(QStringLiteral("Panel2"));
    baixo->setFrameShape(QFrame::Panel);
    baixo->setFrameShadow(QFrame::Raised);
    baixo->setLineWidth(2);
    auto* hb = new QHBoxLayout(baixo);
    Btn_Sair = new TBotaoPainel(QStringLiteral("      Sair"), baixo);
    Btn_Sair->setObjectName(QStringLiteral("Btn_Sair"));
    Btn_Sair->setCor(QColor(0xC0, 0xDC, 0xC0));
    Btn_Sair->setFixedSize(100, 36);
    hb->addStretch();
    hb->addWidget(Btn_Sair);
    raiz->addWidget(baixo);
    // The button ends the dialog as rejected, so exec() does not return Accepted through it.
    connect(Btn_Sair, &TBotaoPainel::clicked, this, &QDialog::reject);
}

// Clears the global only when it points to this window, so destroying a second instance leaves the
// pointer to the first one intact.
TFrm_fichaFrn::~TFrm_fichaFrn()
{
    if (Frm_fichaFrn == this)
        Frm_fichaFrn = nullptr;
}
