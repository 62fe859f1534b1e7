#include "core/Programa.h"

#include "core/Aplicacao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/VXSystem.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

const char* const kTituloAplicacao = "TOLVAR FINANCEIRO ORVIK SYSTEM";
TFrm_Tabelas* Frm_Tabelas = nullptr;

TFrm_Tabelas::TFrm_Tabelas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Tabelas"));
    setWindowTitle(QStringLiteral("Tabelas do Sistema"));
}

TSplashForm::TSplashForm(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("Tela de abertura do sistema Tolvar Financeiro"));
    setFixedSize(651, 428);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void TSplashForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0, 0, 128));
    g.setColorAt(1, QColor(70, 130, 180));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"), 30, QFont::Bold);
    p.setFont(f);
    p.drawText(rect().adjusted(0, -40, 0, -40), Qt::AlignCenter, QStringLiteral("Tolvar Financeiro"));
    p.setFont(QFont(QStringLiteral("Arial"), 12));
    p.drawText(rect().adjusted(0, 60, 0, 60), Qt::AlignCenter, QStringLiteral("Orvik System — carregando..."));
}

void RenomeiaBancoAntigo()
{
    const QString antigo = caminhos::local(QStringLiteral("c:\\tolvar\\todasempresas\\dados\\estoque.gdb"));
    if (!QFile::exists(antigo))
        return;
    const QString copia = caminhos::local(QStringLiteral("c:\\tolvar\\todasempresas\\dados\\estoque.old"));
    const QString atual = caminhos::local(QStringLiteral("c:\\tolvar\\todasempresas\\dados\\estoque.fdb"));
    if (!QFile::exists(copia))
        QFile::copy(antigo, copia);
    // Never over an existing current file: the rename fails and the old file stays.
    if (!QFile::exists(atual))
        QFile::rename(antigo, atual);
}

JanelasDoPrograma& janelasDoPrograma()
{
    static JanelasDoPrograma j;
    return j;
}

void EncerraPrograma()
{
    if (!DmQuiroval)
        return;
    DmQuiroval->FechaQuery();
    // What is still uncommitted is rolled back when a connection closes.
    try { DmQuiroval->DbQuiroval.close(); } catch (...) { }
    try { if (DmQuiroval->Banco2.connected()) DmQuiroval->Banco2.close(); } catch (...) { }
}

void TerminaComoSair()
{
    // As the exit entry does: the main window lets itself close and the open tables close; every
    // modal loop then returns, and the shutdown after the run rolls back what was not committed.
    if (Frm_principal) {
        Frm_principal->ContextoMenu = QStringLiteral("Sair");
        protegido([] { Frm_principal->FechaTabelasAuxiliares(); });
    }
    QCoreApplication::exit(0);
}

int ExecutaPrograma()
{
    InstalaTerminoPorSinal(TerminaComoSair);
    IniciaPastaExe();
    auto* splash = new TSplashForm;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();
    QApplication::setApplicationName(QString::fromLatin1(kTituloAplicacao));

    RenomeiaBancoAntigo();
    JanelasDoPrograma& j = janelasDoPrograma();
    QDialog* principal = j.criaPrincipal ? j.criaPrincipal() : nullptr;
    auto* dm = new TDmQuiroval;
    // A database that another program holds, or one the start could not use (its message told
    // what to mend), leaves nothing to log in to.
    const bool ocupado = dm->BancoOcupado || dm->ConexaoFalhou;
    QDialog* login = j.criaLogin && !ocupado ? j.criaLogin() : nullptr;
    Frm_Tabelas = new TFrm_Tabelas;
    Frm_Tabelas->LoginAceito = false;
    splash->hide();
    delete splash;

    if (login) {
        ui::modal(login);
        delete login;
    }
    // Without a login window yet, there is nobody to refuse: the main window is what the run shows.
    const bool aceito = !ocupado && (login ? Frm_Tabelas->LoginAceito : principal != nullptr);
    Frm_Tabelas->LoginAceito = false;
    Frm_Tabelas->close();
    if (aceito && principal)
        ui::modal(principal);

    EncerraPrograma();
    delete Frm_Tabelas;
    Frm_Tabelas = nullptr;
    delete principal;
    delete dm;
    return 0;
}
