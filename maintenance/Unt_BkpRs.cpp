/*
 * Builds the window that copies the program's database file into a folder, and runs the copy.
 * Image4Click drives the run: question, server check, destination folder, Copia, then the row in
 * BACKUP and the closing message. Copia signals failure or cancellation by an empty path after
 * showing its own message, so the caller just stops. EscolheDestino and PastaDestino share the
 * text of Edt_Destino, which is the one place where the destination is kept.
 */
#include "maintenance/Unt_BkpRs.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/ServicoBanco.h"
#include "maintenance/Unt_Backup.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <system_error>

TFrm_BkpRst* Frm_BkpRst = nullptr;

TFrm_BkpRst::TFrm_BkpRst(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_BkpRst"));
    // Closing the window destroys it, which is why the destructor resets the global pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The file the program works on, by its own name (a ".fdb"), wherever it lies.
    const BancoDoPrograma banco = BancoAberto();
    // With no local file known, a fixed name keeps the title and the option text readable; the
    // copy itself takes its name from the path given to Copia.
    const QString arquivo = banco.arquivo.isEmpty() ? QStringLiteral("Estoque.fdb") : QFileInfo(banco.arquivo).fileName();
    setWindowTitle(QStringLiteral("Rotina de Back Up do arquivo ") + arquivo);
    setFixedSize(520, 250);

    RadioGroup1 = new QGroupBox(QStringLiteral("Selecione a unidade de destino da cópia de segurança"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(10, 8, 500, 60);
    RadioItem = new QRadioButton(QStringLiteral("Cópia de segurança do arquivo ") + arquivo, RadioGroup1);
    RadioItem->setObjectName(QStringLiteral("RadioItem"));
    RadioItem->setChecked(true);
    RadioItem->setGeometry(10, 26, 480, 22);

    Panel1 = new QLabel(QDir::toNativeSeparators(banco.arquivo.isEmpty() ? arquivo : banco.arquivo), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setGeometry(10, 78, 500, 26);
    Panel1->setAlignment(Qt::AlignCenter);

    Animate1 = new QProgressBar(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    // A range of 0 to 0 makes Qt show a busy bar without a percentage, since the length of the
    // copy is not known beforehand.
    Animate1->setRange(0, 0);
    Animate1->setTextVisible(false);
    Animate1->setGeometry(10, 116, 500, 20);
    Animate1->hide();

    // The destination, as the group's caption asks, before the copy is made.
    auto* rotuloDestino = new QLabel(QStringLiteral("Pasta de destino:"), this);
    rotuloDestino->setGeometry(10, 146, 110, 26);
    Edt_Destino = new QLineEdit(this);
    Edt_Destino->setObjectName(QStringLiteral("Edt_Destino"));
    // Typed or chosen with the button: a folder of the workstation, or of the system's drives ("C:\\copias").
    Edt_Destino->setGeometry(122, 146, 268, 26);
    rotuloDestino->setBuddy(Edt_Destino);
    BtnDestino = new QPushButton(QStringLiteral("Escolher &pasta..."), this);
    BtnDestino->setObjectName(QStringLiteral("BtnDestino"));
    BtnDestino->setGeometry(396, 146, 114, 26);
    // Buttons in a QDialog are auto-default, so without this Enter in the folder field could press
    // one of them; the same goes for the other two.
    BtnDestino->setAutoDefault(false);
    connect(BtnDestino, &QPushButton::clicked, this, [this] { EscolheDestino(); });

    Image4 = new QPushButton(QStringLiteral("Efetuar cópia"), this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setGeometry(10, 190, 160, 44);
    Image4->setAutoDefault(false);
    connect(Image4, &QPushButton::clicked, this, [this] { Image4Click(); });
    Image3 = new QPushButton(QStringLiteral("Sair"), this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(350, 190, 160, 44);
    Image3->setAutoDefault(false);
    connect(Image3, &QPushButton::clicked, this, [this] { Image3Click(); });
}

TFrm_BkpRst::~TFrm_BkpRst()
{
    // The global is cleared only while it still points to this window, so a newer instance keeps
    // its pointer.
    if (Frm_BkpRst == this)
        Frm_BkpRst = nullptr;
}

void TFrm_BkpRst::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed after the base handler, because QDialog may position the window itself on showing and
    // would otherwise have the last word.
    move(105, 113);
}

QString TFrm_BkpRst::Copia(const QString& arquivo, const QString& pasta)
{
    // The copy keeps the database's file name: "/dados/Estoque.fdb" into "/copias" gives
    // "/copias/Estoque.fdb", built first as "/copias/Estoque.fdb.parcial".
    const QString destino = QDir(pasta).filePath(QFileInfo(arquivo).fileName());
    // Common exit for each refusal and failure: shows the reason and returns the empty string that
    // callers read as "no copy".
    const auto falhou = [&](const QString& motivo) {
        AvisoUsuario(QStringLiteral("Não foi possível copiar o banco de dados para a pasta ") + QDir::toNativeSeparators(pasta) +
                         QStringLiteral(".\r") + motivo,
                     QStringLiteral("OK"), QStringLiteral("A"));
        return QString();
    };
    // The copy beside the database would be renamed over the file every workstation has open.
    const QString pastaBanco = QFileInfo(arquivo).canonicalPath();
    // Canonical paths resolve links and "..", so another spelling of the database's folder is
    // recognised too. The result is empty for a path that does not exist; that case passes on to
    // the folder check below. The second comparison catches the database file itself given as the
    // folder.
    const QString escolhida = QFileInfo(pasta).canonicalFilePath();
    if (!escolhida.isEmpty() && (escolhida == pastaBanco || escolhida == QFileInfo(arquivo).canonicalFilePath()))
        return falhou(QStringLiteral("Essa é a pasta do próprio banco de dados; escolha outra pasta para a cópia."));
    if (!QFileInfo(pasta).isDir())
        return falhou(QStringLiteral("A pasta não existe."));
    if (QFileInfo::exists(destino) &&
        ui::message(QStringLiteral("Aviso"), QStringLiteral("Atenção esse arquivo já exite deseja substituir?\r\r") + destino,
                    ui::Icon::Question, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return falhou(QStringLiteral("A cópia foi cancelada."));
    // The file itself changes while other workstations write: the copy is the server's backup,
    // taken in one snapshot, restored under a name of its own and renamed over the target only
    // once it opens.
    const QString parcial = destino + QStringLiteral(".parcial");
    try {
        // A partial file left by an earlier run is removed before the server starts working, so a
        // file that cannot be removed ends the copy at once.
        if (QFile::exists(parcial) && !QFile::remove(parcial))
            return falhou(QStringLiteral("Não foi possível remover o arquivo ") + QDir::toNativeSeparators(parcial) +
                          QLatin1Char('.'));
        // Each output line of the service lets pending events run, so the window repaints and the
        // busy bar moves during the long calls.
        const auto andamento = [](const QString&) { QCoreApplication::processEvents(); };
        // The order matters: this call writes the backup file that the restore on the next line
        // reads through BancoAberto().backup. The partial name keeps an existing copy in the
        // folder untouched until the restore has ended without an exception.
        BackupDoBancoAberto(andamento);
        ServicoBanco(DmQuiroval->DbQuiroval).restauraConferido(BancoAberto().backup, parcial, andamento);
    } catch (const DbError& e) {
        // The text meant for the user is preferred; the technical message stands in when there is
        // none.
        return falhou(e.userMessage().isEmpty() ? e.message() : e.userMessage());
    } catch (const std::exception& e) {
        return falhou(QString::fromUtf8(e.what()));
    }
    std::error_code erro;
    // Both names lie in the same folder, so this is a plain rename, and it replaces an existing
    // file, which QFile::rename would refuse to do. The error_code overload reports failure
    // without throwing; the partial file is then removed.
    std::filesystem::rename(parcial.toStdString(), destino.toStdString(), erro);
    if (erro) {
        QFile::remove(parcial);
        return falhou(QString::fromStdString(erro.message()));
    }
    return destino;
}

void TFrm_BkpRst::Image4Click()
{
    const QString item = RadioItem->text();
    if (ui::message(QCoreApplication::applicationName(),
                    QStringLiteral("Antes de confirmar esta operação certifique-se que todos os usuários estão fora do sistema. ") +
                        QStringLiteral("\r\r") + QString(33, QLatin1Char(' ')) + QStringLiteral("Deseja efetuar ") + item +
                        QStringLiteral("?"),
                    ui::Icon::Question, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    // A workstation of a server has no database file of its own to copy: the optimisation's answer.
    if (!EstaNoServidor())
        return;
    const BancoDoPrograma banco = BancoAberto();
    // The folder typed in "Pasta de destino" is the destination; the dialog only when none was.
    if (Edt_Destino->text().trimmed().isEmpty() && !EscolheDestino())
        return;
    // Read again after the dialog, so a typed folder and a chosen one go through the same
    // translation.
    const QString pasta = PastaDestino();
    const QFileInfo info(pasta);
    // Checked here as well as in Copia so that the message can tell a file from a missing folder
    // and the cursor returns to the field for correction.
    if (!info.isDir()) {
        AvisoUsuario(QStringLiteral("A pasta de destino ") + Edt_Destino->text().trimmed() +
                         (info.exists() ? QStringLiteral(" é um arquivo, não uma pasta")
                                        : QStringLiteral(" não existe")) +
                         QStringLiteral(": digite outra ou escolha-a com o botão \"Escolher pasta...\"."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Destino->setFocus();
        return;
    }
    Animate1->show();
    QCoreApplication::processEvents();
    // Hides the bar on every way out of the method from here on, including the early returns and
    // an exception.
    struct Esconde {
        QProgressBar* barra;
        ~Esconde() { barra->hide(); }
    } esconde{Animate1};
    const QString destino = Copia(banco.arquivo, pasta);
    if (destino.isEmpty())
        return;
    Query* q = DmQuiroval->IBQAux2;
    q->close();
    q->setSql(QStringLiteral("insert into BACKUP (DATA, USUARIO, TELA, OBS) values (:DATA, :USUARIO, :TELA, :OBS)"));
    q->setParam(QStringLiteral("DATA"), QDateTime::currentDateTime());
    q->setParam(QStringLiteral("USUARIO"), Frm_principal->UsuarioAtual());
    q->setParam(QStringLiteral("TELA"), QStringLiteral("Tela de cópia do Estoque.fdb"));
    q->setParam(QStringLiteral("OBS"), QStringLiteral("Cópia de segurança do sistema "));
    q->execSql();
    // The log row is written after the copy is in place; if GravaBanco answers false the closing
    // message is skipped, but the copied file stays in the folder.
    if (!Frm_principal->GravaBanco())
        return;
    QCoreApplication::processEvents();
    // Hidden before the message, since the guard above would act only after the clerk had closed
    // it.
    Animate1->hide();
    AvisoUsuario(QStringLiteral("Operação concluída.\rA cópia foi gravada em ") + QDir::toNativeSeparators(destino) +
                     QLatin1Char('.'),
                 QStringLiteral("OK"), QStringLiteral("I"));
}

QString TFrm_BkpRst::PastaDestino() const
{
    const QString texto = Edt_Destino->text().trimmed();
    // A folder named by its drive letter lies in the system's tree of drives.
    if (QRegularExpression(QStringLiteral("^[A-Za-z]:")).match(texto).hasMatch())
        return caminhos::local(texto);
    return QDir::fromNativeSeparators(texto);
}

bool TFrm_BkpRst::EscolheDestino()
{
    // The dialog opens at the folder already entered, or at the local place of drive C when the
    // field is empty.
    const QString inicio = Edt_Destino->text().trimmed().isEmpty() ? caminhos::local(QStringLiteral("C:\\")) : PastaDestino();
    const QString pasta = ui::directory(this, QStringLiteral("Pasta de destino da cópia de segurança"), inicio);
    // Cancelling leaves the earlier text of the field as it was.
    if (pasta.isEmpty())
        return false;
    Edt_Destino->setText(QDir::toNativeSeparators(pasta));
    return true;
}

void TFrm_BkpRst::Image3Click()
{
    close();
}
