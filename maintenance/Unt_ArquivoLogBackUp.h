#pragma once
// "Arquivo de log de Back Up": the viewer of the database copies' log. Its title bar offers no
// command: only "Sair" closes it.
#include "maintenance/Unt_ArquivoLog.h"

class TFrm_ArquivoLogBackUp : public TArquivoLogBase {
    Q_OBJECT
public:
    explicit TFrm_ArquivoLogBackUp(QWidget* parent = nullptr);
    ~TFrm_ArquivoLogBackUp() override;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TFrm_ArquivoLogBackUp* Frm_ArquivoLogBackUp;
