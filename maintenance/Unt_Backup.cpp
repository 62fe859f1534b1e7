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
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include <exception>
#include <filesystem>
#include <system_error>

TFrm_Backup* Frm_Backup = nullptr;

namespace {

// The class library's plain message box: the program's title, no icon.
void backupMensagemSimples(const QString& texto)
{
    ui::message(QCoreApplication::applicationName(), texto, ui::Icon::None);
}

QString backupMotivo(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->userMessage().isEmpty() ? db->message() : db->userMessage();
    return QString::fromUtf8(e.what());
}

// The caller's callback between the service's lines: what it throws is kept until the service has
// ended, so that no service goes on working on a file the run then moves or removes.
class LinhaDoServicoProtegida {
public:
    explicit LinhaDoServicoProtegida(const ServicoBanco::Linha& linha) : linha_(linha) {}
    ServicoBanco::Linha linha()
    {
        return [this](const QString& texto) {
            if (falha_ || !linha_)
                return;
            try {
                linha_(texto);
            } catch (...) {
                falha_ = std::current_exception();
            }
        };
    }
    bool falhou() const { return static_cast<bool>(falha_); }
    void relanca() const
    {
        if (falha_)
            std::rethrow_exception(falha_);
    }

private:
    const ServicoBanco::Linha& linha_;
    std::exception_ptr falha_;
};

const QString kBackupProblema =
    QStringLiteral("Ocorreu um problema na otimização do banco de dados, verifique se tem alguem usando o Tolvar.");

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

void GravaBackupDoBanco(ServicoBanco& servico, const QString& banco, const QString& arquivoBackup,
                        const ServicoBanco::Linha& linha)
{
    const QString parcial = arquivoBackup + QStringLiteral(".parcial");
    if (QFile::exists(parcial) && !QFile::remove(parcial))
        throw std::runtime_error(
            QStringLiteral("Não foi possível remover o arquivo %1.").arg(QDir::toNativeSeparators(parcial)).toStdString());
    LinhaDoServicoProtegida protegida(linha);
    try {
        servico.backup(banco, parcial, protegida.linha());
        protegida.relanca();
    } catch (...) {
        QFile::remove(parcial);
        throw;
    }
    // Over the previous backup in one step, once this one is whole.
    std::error_code erro;
    std::filesystem::rename(parcial.toStdString(), arquivoBackup.toStdString(), erro);
    if (erro) {
        QFile::remove(parcial);
        throw std::runtime_error(QStringLiteral("Não foi possível gravar a cópia de segurança em %1: %2")
                                     .arg(QDir::toNativeSeparators(arquivoBackup), QString::fromStdString(erro.message()))
                                     .toStdString());
    }
    // Every row of the shop in one file: for its owner alone, whatever the umask gave it.
    QFile::setPermissions(arquivoBackup, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void BackupDoBancoAberto(const ServicoBanco::Linha& linha)
{
    const BancoDoPrograma b = BancoAberto();
    ServicoBanco servico(DmQuiroval->DbQuiroval);
    GravaBackupDoBanco(servico, b.arquivo, b.backup, linha);
}

void OtimizaBanco(ServicoBanco& servico, const BancoDoPrograma& b, const ServicoBanco::Linha& linha,
                  const std::function<void()>& restaurando)
{
    // What a run cut short left is perhaps the only copy of the data: nothing touches it.
    const QString deixado = AnteriorDeixadoNaPasta(b.arquivo);
    if (!deixado.isEmpty())
        throw ErroOtimizacao(QStringLiteral("Existe na pasta do banco de dados o arquivo %1, deixado por uma otimização "
                                            "interrompida: a otimização não foi feita e o arquivo foi mantido.\r"
                                            "Ele pode ser a única cópia dos dados: antes de otimizar de novo, confira com o "
                                            "suporte qual dos arquivos é o banco de dados e tire esse arquivo da pasta.")
                                 .arg(QDir::toNativeSeparators(deixado)));
    const QString backup = QDir::toNativeSeparators(b.backup);
    try {
        servico.desliga(b.arquivo);
    } catch (const std::exception& e) {
        throw ErroOtimizacao(QStringLiteral("Outra estação está usando o banco de dados: a otimização não foi feita e o banco "
                                            "continua como estava.\rPeça a todos que saiam do Tolvar e tente de novo.\r\r")
                             + backupMotivo(e));
    }
    // The working file leaves its name for the run: a workstation that tries to connect meanwhile
    // finds no database, and so can save nothing that the rebuilt file would not hold. Under its
    // run's name it is back at normal work at once, so that a run cut short leaves a database
    // that opens once it has its name again.
    const QString anterior = ArquivoAnteriorDoBanco(b.arquivo);
    const QString novo = b.arquivo + QStringLiteral(".otimizado");
    bool afastado = false;
    bool desligado = true;
    QString texto = kBackupProblema + QStringLiteral("\rO banco de dados continua como estava.");
    // Whatever stopped the run, even a failure of the memo or the status between the service's
    // lines, the working file is back in its place and at work before the message.
    const auto desiste = [&](QString motivo) {
        try {
            if (afastado && !QFile::rename(anterior, b.arquivo))
                throw std::runtime_error(QStringLiteral("o arquivo está em %1").arg(QDir::toNativeSeparators(anterior)).toStdString());
            if (desligado)
                servico.religa(b.arquivo);
        } catch (const std::exception& e2) {
            motivo = QStringLiteral("O banco de dados não pôde voltar ao uso normal: ") + backupMotivo(e2) +
                     QStringLiteral("\r") + motivo;
        }
        throw ErroOtimizacao(texto + QStringLiteral("\r\r") + motivo);
    };
    try {
        afastado = QFile::rename(b.arquivo, anterior);
        if (!afastado)
            throw std::runtime_error(QStringLiteral("Não foi possível renomear o arquivo %1.").arg(b.arquivo).toStdString());
        servico.religa(anterior);
        desligado = false;
        GravaBackupDoBanco(servico, anterior, b.backup, linha);
        texto = kBackupProblema + QStringLiteral("\rO banco de dados continua como estava; a cópia de segurança feita "
                                                 "agora está em ") + backup + QLatin1Char('.');
        if (restaurando)
            restaurando();
        // A rebuilt file left by a run that was cut short is of no use to anybody.
        if (QFile::exists(novo) && !QFile::remove(novo))
            throw std::runtime_error(QStringLiteral("Não foi possível remover o arquivo %1.").arg(novo).toStdString());
        LinhaDoServicoProtegida protegida(linha);
        servico.restauraConferido(b.backup, novo, protegida.linha());
        if (protegida.falhou())
            QFile::remove(novo);
        protegida.relanca();
        if (!QFile::rename(novo, b.arquivo)) {
            QFile::remove(novo);
            throw std::runtime_error(
                QStringLiteral("Não foi possível pôr o arquivo otimizado no lugar de %1.").arg(b.arquivo).toStdString());
        }
    } catch (const std::exception& e) {
        desiste(backupMotivo(e));
    } catch (...) {
        desiste(QStringLiteral("A otimização foi interrompida por um erro inesperado."));
    }
    // The run's own copy of the old file, now that the rebuilt one works in its place.
    QFile::remove(anterior);
}

PausaConexoes::PausaConexoes()
{
    verificacao_ = DmQuiroval->Timer1->isActive();
    DmQuiroval->Timer1->stop();
    parametros_ = Frm_principal && Frm_principal->ParametrosLidos();
    principal_ = DmQuiroval->DbQuiroval.connected();
    banco2_ = DmQuiroval->Banco2.connected();
    // The database is shut down for the run: this program's own connections go too.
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

namespace {

QString LinhaDoServicoEmPortugues(const QString& linha, bool restaurando)
{
    // The server's lines name each table as its data goes: the clerk sees that, in Portuguese; the
    // rest of the log is for support, in the file.
    static const QRegularExpression tabela(QStringLiteral("(writing|restoring) data for table\\s+\"?([^\"\\s]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = tabela.match(linha);
    if (!m.hasMatch())
        return QString();
    return (restaurando ? QStringLiteral("Restaurando a tabela ") : QStringLiteral("Copiando a tabela ")) + m.captured(2);
}

QString ArquivoLogOtimizacao()
{
    return caminhos::local(QStringLiteral("c:\\tolvar\\otimizacao.log"));
}

} // namespace

void TFrm_Backup::ButtonClick()
{
    if (ui::message(QCoreApplication::applicationName(),
                    QStringLiteral("A otimização refaz o banco de dados e pode levar alguns minutos; enquanto ela durar, "
                                   "nenhuma estação poderá usar o Tolvar.\rDeseja otimizar o banco de dados agora?"),
                    ui::Icon::Question, ui::Button::Yes | ui::Button::No, ui::Button::No) != ui::Button::Yes)
        return;
    // A second run tells its own steps only.
    if (!mmBackup->document()->isEmpty())
        mmBackup->clear();
    LblStatus->setText(QStringLiteral("STATUS: Efetuando o Backup."));
    QCoreApplication::processEvents();
    if (!EstaNoServidor()) {
        LblStatus->setText(QStringLiteral("STATUS: Otimização não efetuada."));
        return;
    }
    // The server's own lines, kept whole for support.
    QFile log(ArquivoLogOtimizacao());
    const bool comLog = log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    if (comLog) {
        log.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        log.write(QStringLiteral("---- otimização de %1\n")
                      .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(QDateTime::currentDateTime(),
                                                                                  QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                      .toUtf8());
    }
    bool restaurando = false;
    bool etapaAnunciada = false;
    const auto noMemo = [&](const QString& linha) {
        if (comLog)
            log.write(linha.toUtf8() + '\n');
        // Each step is told once, at its first line: by then the database is shut down.
        if (!etapaAnunciada) {
            etapaAnunciada = true;
            mmBackup->appendPlainText(restaurando ? QStringLiteral("Refazendo o banco de dados a partir da cópia de segurança...")
                                                  : QStringLiteral("Gravando a cópia de segurança do banco de dados..."));
        }
        const QString texto = LinhaDoServicoEmPortugues(linha, restaurando);
        if (!texto.isEmpty())
            mmBackup->appendPlainText(texto);
        QCoreApplication::processEvents();
    };
    QString falha;
    try {
        const BancoDoPrograma b = BancoAberto();
        ServicoBanco servico(DmQuiroval->DbQuiroval);
        PausaConexoes pausa;
        OtimizaBanco(servico, b, noMemo, [&] {
            restaurando = true;
            etapaAnunciada = false;
            LblStatus->setText(QStringLiteral("STATUS: Restaurando o Backup."));
            QCoreApplication::processEvents();
        });
    } catch (const ErroOtimizacao& e) {
        falha = e.mensagem();
    }
    if (comLog) {
        log.write((falha.isEmpty() ? QStringLiteral("concluída\n") : QStringLiteral("não concluída: ") + falha + QLatin1Char('\n')).toUtf8());
        log.close();
    }
    // The status says how it ended before the box does.
    if (!falha.isEmpty()) {
        LblStatus->setText(QStringLiteral("STATUS: Otimização não efetuada."));
        backupMensagemSimples(falha);
        return;
    }
    LblStatus->setText(QStringLiteral("STATUS: Final."));
    backupMensagemSimples(QStringLiteral("Otimização efetuada com Sucesso"));
}

void TFrm_Backup::BtnSairClick()
{
    close();
}
