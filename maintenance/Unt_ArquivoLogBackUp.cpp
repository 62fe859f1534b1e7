#include "maintenance/Unt_ArquivoLogBackUp.h"

#include <QCloseEvent>

TFrm_ArquivoLogBackUp* Frm_ArquivoLogBackUp = nullptr;

TFrm_ArquivoLogBackUp::TFrm_ArquivoLogBackUp(QWidget* parent)
    : TArquivoLogBase(parent, QStringLiteral("BACKUP"), QStringLiteral("Arquivo de log de Back Up "),
                      QStringLiteral("Arquivo de log de Back Up"))
{
    setObjectName(QStringLiteral("Frm_ArquivoLogBackUp"));
    // No command of the title bar: it is neither moved, minimised nor closed from there.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    teclasRestritas_ = true;
}

TFrm_ArquivoLogBackUp::~TFrm_ArquivoLogBackUp()
{
    if (Frm_ArquivoLogBackUp == this)
        Frm_ArquivoLogBackUp = nullptr;
}

void TFrm_ArquivoLogBackUp::reject()
{
    // Escape closes nothing: only "Sair" does.
}

void TFrm_ArquivoLogBackUp::closeEvent(QCloseEvent* event)
{
    // "Sair" ends the dialog without a close event; what arrives here came from the title bar.
    event->ignore();
}
