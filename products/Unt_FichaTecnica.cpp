#include "products/Unt_FichaTecnica.h"

#include "core/ListaCadastro.h"
#include "core/ProgramasExternos.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "products/DestaqueBotaoUnico.h"

#include <QFileInfo>
#include <QLabel>
#include <QUrl>

TFrm_fichaTecnica* Frm_fichaTecnica = nullptr;

TFrm_fichaTecnica::TFrm_fichaTecnica(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_fichaTecnica"));
    setWindowTitle(QStringLiteral("Exibição do documento"));
    new TGuardaJanela(this);

    LblDocumento = new QLabel(this);
    LblDocumento->setObjectName(QStringLiteral("LblDocumento"));
    LblDocumento->setGeometry(12, 12, 496, 40);
    LblDocumento->setWordWrap(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 60, 520, 44);
    Btn_Sair = new TBotaoPainel(QStringLiteral("      Sair"), Panel1);
    Btn_Sair->setObjectName(QStringLiteral("Btn_Sair"));
    Btn_Sair->setGeometry(408, 6, 100, 32);
    Btn_Sair->setCor(clMoneyGreen);
    new TDestaqueBotaoUnico(Btn_Sair, Panel1);
    connect(Btn_Sair, &TBotaoPainel::clicked, this, &QDialog::close);

    resize(520, 104);
}

TFrm_fichaTecnica::~TFrm_fichaTecnica()
{
    if (Frm_fichaTecnica == this)
        Frm_fichaTecnica = nullptr;
}

bool TFrm_fichaTecnica::CarregaDocumento(const QString& caminho)
{
    const QFileInfo arquivo(caminhos::local(caminho));
    if (caminho.trimmed().isEmpty() || !arquivo.isFile()) {
        AvisoUsuario(QStringLiteral("O arquivo ") + caminho + QStringLiteral(" não foi encontrado."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return false;
    }
    if (!lancadorExterno().abre(QUrl::fromLocalFile(arquivo.absoluteFilePath()))) {
        AvisoUsuario(QStringLiteral("Não foi possível abrir o arquivo ") + caminho + QStringLiteral("."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    LblDocumento->setText(QStringLiteral("Documento aberto: ") + caminho);
    return true;
}
