/*
 * Hands a product's data-sheet document to the desktop's opener and names it in a small window
 * with a single exit button. CarregaDocumento tells the user about each refusal itself, so its
 * caller only has to look at the returned bool.
 */
#include "products/Unt_FichaTecnica.h"

#include "core/ListaCadastro.h"
#include "core/ProgramasExternos.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "core/DestaqueBotaoUnico.h"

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

    Btn_Sair = CriaPainelBotaoUnico(this, Panel1, {0, 60, 520, 44}, "Btn_Sair", QStringLiteral("      Sair"), 408);
    connect(Btn_Sair, &TBotaoPainel::clicked, this, &QDialog::close);

    resize(520, 104);
}

TFrm_fichaTecnica::~TFrm_fichaTecnica()
{
    // The global is cleared only while it still points to this window; another window stored there
    // meanwhile keeps its pointer.
    if (Frm_fichaTecnica == this)
        Frm_fichaTecnica = nullptr;
}

bool TFrm_fichaTecnica::CarregaDocumento(const QString& caminho)
{
    // The translated path is for disk access only; the messages and the label show the path as it
    // was passed in.
    const QFileInfo arquivo(caminhos::local(caminho));
    if (caminho.trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Nenhum documento foi gravado para este produto: escolha o arquivo na aba \"Ficha técnica do "
                                    "arquivo\" e salve o produto."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    // isFile also refuses a path that names a folder.
    if (!arquivo.isFile()) {
        AvisoUsuario(QStringLiteral("O arquivo ") + caminho + QStringLiteral(" não foi encontrado."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return false;
    }
    if (!lancadorExterno().abre(QUrl::fromLocalFile(arquivo.absoluteFilePath()))) {
        AvisoUsuario(QStringLiteral("Não foi possível abrir o arquivo ") + caminho + QStringLiteral("."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    // Reached only after the opener accepted the file, so the label names no document that was
    // refused.
    LblDocumento->setText(QStringLiteral("Documento aberto: ") + caminho);
    return true;
}
