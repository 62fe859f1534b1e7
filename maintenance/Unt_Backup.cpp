#include "maintenance/Unt_Backup.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

TFrm_Backup* Frm_Backup = nullptr;

namespace {

// The class library's plain message box: the program's title, no icon.
void backupMensagemSimples(const QString& texto)
{
    ui::message(QCoreApplication::applicationName(), texto, ui::Icon::None);
}

} // namespace

BancoDoPrograma BancoAberto()
{
    BancoDoPrograma b;
    b.caminho = Frm_principal && !Frm_principal->CaminhoBanco.isEmpty() ? Frm_principal->CaminhoBanco
                                                                          : (DmQuiroval ? DmQuiroval->CaminhoBanco : QString());
    if (b.caminho.isEmpty())
        return b;
    b.arquivo = caminhos::local(b.caminho);
    b.backup = caminhos::local(ArquivoBackupDoBanco(b.caminho));
    return b;
}

bool EstaNoServidor()
{
    const BancoDoPrograma b = BancoAberto();
    if (!b.caminho.isEmpty() && QFileInfo(b.arquivo).isFile())
        return true;
    AvisoUsuario(QStringLiteral("Este processo somente pode ser executado no servidor."), QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}

void BackupDoBancoAberto(const ServicoBanco::Linha& linha)
{
    const BancoDoPrograma b = BancoAberto();
    ServicoBanco(DmQuiroval->DbQuiroval).backup(b.arquivo, b.backup, linha);
}

PausaConexoes::PausaConexoes()
{
    verificacao_ = DmQuiroval->Timer1->isActive();
    DmQuiroval->Timer1->stop();
    parametros_ = DmQuiroval->Qr_Parametros->active();
    principal_ = DmQuiroval->DbQuiroval.connected();
    banco2_ = DmQuiroval->Banco2.connected();
    // The engine replaces no file that somebody holds open, this program included.
    DmQuiroval->FechaQuery();
    DmQuiroval->Banco2.close();
    DmQuiroval->DbQuiroval.close();
}

PausaConexoes::~PausaConexoes()
{
    try {
        if (principal_)
            DmQuiroval->DbQuiroval.open();
        if (banco2_)
            DmQuiroval->Banco2.open();
        if (parametros_ && Frm_principal)
            Frm_principal->AbreParametros();
    } catch (const std::exception& e) {
        // The connection check tells the user and tries again.
        qWarning("reabertura das conexões: %s", e.what());
    }
    if (verificacao_)
        DmQuiroval->Timer1->start();
}

TFrm_Backup::TFrm_Backup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Backup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tela de otimização do banco de dados"));
    setFixedSize(560, 420);

    auto* log = new QLabel(QStringLiteral("Log"), this);
    log->setObjectName(QStringLiteral("Label1"));
    log->setGeometry(10, 8, 100, 16);
    mmBackup = new QPlainTextEdit(this);
    mmBackup->setObjectName(QStringLiteral("mmBackup"));
    mmBackup->setReadOnly(true);
    mmBackup->setGeometry(10, 26, 540, 300);
    LblStatus = new QLabel(QStringLiteral("Status:"), this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    QFont negrito = LblStatus->font();
    negrito.setBold(true);
    LblStatus->setFont(negrito);
    LblStatus->setGeometry(10, 332, 540, 20);

    Button = new QPushButton(QStringLiteral("Otimizar"), this);
    Button->setObjectName(QStringLiteral("Button"));
    Button->setGeometry(10, 362, 160, 44);
    Button->setAutoDefault(false);
    connect(Button, &QPushButton::clicked, this, [this] { ButtonClick(); });
    _SairGrp = new QPushButton(QStringLiteral("Sair"), this);
    _SairGrp->setObjectName(QStringLiteral("_SairGrp"));
    _SairGrp->setGeometry(390, 362, 160, 44);
    _SairGrp->setAutoDefault(false);
    connect(_SairGrp, &QPushButton::clicked, this, [this] { BtnSairClick(); });
}

TFrm_Backup::~TFrm_Backup()
{
    if (Frm_Backup == this)
        Frm_Backup = nullptr;
}

void TFrm_Backup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(105, 113);
}

void TFrm_Backup::ButtonClick()
{
    LblStatus->setText(QStringLiteral("STATUS: Efetuando o Backup."));
    QCoreApplication::processEvents();
    if (!EstaNoServidor())
        return;
    const auto noMemo = [this](const QString& linha) {
        mmBackup->appendPlainText(linha);
        QCoreApplication::processEvents();
    };
    try {
        BackupDoBancoAberto(noMemo);
        if (!EstaNoServidor())
            return;
        LblStatus->setText(QStringLiteral("STATUS: Restaurando o Backup."));
        QCoreApplication::processEvents();
        const BancoDoPrograma b = BancoAberto();
        ServicoBanco servico(DmQuiroval->DbQuiroval);
        PausaConexoes pausa;
        servico.restore(b.backup, b.arquivo, noMemo);
    } catch (const std::exception&) {
        // The service is detached by the layer below; the backup file made so far stays.
        backupMensagemSimples(QStringLiteral("Ocorreu um problema na otimização do banco de dados, verifique se tem alguem usando o Tolvar."));
        return;
    }
    backupMensagemSimples(QStringLiteral("Otimização efetuada com Sucesso"));
    LblStatus->setText(QStringLiteral("STATUS: Final."));
}

void TFrm_Backup::BtnSairClick()
{
    close();
}
