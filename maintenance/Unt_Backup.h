#pragma once
// "Tela de otimização do banco de dados": the database is shut down for the run (refused while
// another workstation holds it), backed up into "Backup.fbk" beside it, restored into a new file
// there, checked, and only then put in the working file's place. The clerk is asked first; the
// memo tells each step and table in Portuguese while the server's own lines go to
// c:\tolvar\otimizacao.log for support, and the status ends with how the run ended. Also the pieces the copy window shares: where the program's database lies, the server check
// and the backup.
#include "db/ServicoBanco.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <stdexcept>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The database the program opened, as the main window keeps it (CaminhoBanco, a Windows path),
// with its local file and the backup file beside it.
struct BancoDoPrograma {
    QString caminho;
    QString arquivo;
    QString backup;
};
BancoDoPrograma BancoAberto();

// True when the program's database is a file of this machine; otherwise the message, false.
bool EstaNoServidor();

// The server's backup of `banco` into `arquivoBackup`, written under a name of its own beside it
// and renamed over the previous backup only once the service ended well: a backup cut short or
// failed leaves the last good one as it was. Each output line goes to `linha`. Throws DbError
// when the service fails.
void GravaBackupDoBanco(ServicoBanco& servico, const QString& banco, const QString& arquivoBackup,
                        const ServicoBanco::Linha& linha);
// That backup of the program's database into its backup file.
void BackupDoBancoAberto(const ServicoBanco::Linha& linha);

// The rebuild of the program's database file `b` (the program's own connections closed): shut
// down, the working file renamed "<file>.anterior" for the run, backup, restore into a new file
// beside it, check, swap. Refused, touching nothing, while a ".anterior" file that a run cut short
// left is there. Throws ErroOtimizacao with the user's message, whatever failed (the callbacks
// too); the working file is then the one it was, back at work.
class ErroOtimizacao : public std::runtime_error {
public:
    explicit ErroOtimizacao(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};
void OtimizaBanco(ServicoBanco& servico, const BancoDoPrograma& b, const ServicoBanco::Linha& linha,
                  const std::function<void()>& restaurando);

// Closes the program's own connections (the connection check paused) for as long as it lives and
// opens again those that were open, whatever happened meanwhile.
class PausaConexoes {
public:
    PausaConexoes();
    ~PausaConexoes();
    PausaConexoes(const PausaConexoes&) = delete;
    PausaConexoes& operator=(const PausaConexoes&) = delete;

private:
    bool principal_ = false;
    bool banco2_ = false;
    bool verificacao_ = false;
    bool parametros_ = false;
};

class TFrm_Backup : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Backup(QWidget* parent = nullptr);
    ~TFrm_Backup() override;

    QPlainTextEdit* mmBackup = nullptr;
    QLabel* LblStatus = nullptr;
    QPushButton* Button = nullptr;       // the optimisation
    QPushButton* _SairGrp = nullptr;

    void ButtonClick();
    void BtnSairClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_Backup* Frm_Backup;
