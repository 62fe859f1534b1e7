#pragma once
// The program block: splash, the old database file, the objects that live for the whole run, the
// login and the main window run modally, and the ordered shutdown.
#include <QDialog>
#include <QWidget>

#include <functional>

// The hidden holder of the login's result.
class TFrm_Tabelas : public QWidget {
    Q_OBJECT
public:
    explicit TFrm_Tabelas(QWidget* parent = nullptr);
    bool LoginAceito = false;
};
extern TFrm_Tabelas* Frm_Tabelas;

// The opening picture, shown while the program starts.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

extern const char* const kTituloAplicacao;

// The old name of the database file in the fixed data folder becomes the current one; a copy is
// kept once as "estoque.old". Failures are not reported: the start goes on.
void RenomeiaBancoAntigo();

// The windows of the run, made by the units that build them; until they exist the block skips them.
struct JanelasDoPrograma {
    std::function<QDialog*()> criaPrincipal;   // the main window (created first: it installs the error handler)
    std::function<QDialog*()> criaLogin;       // the login window; it sets Frm_Tabelas->LoginAceito
};
JanelasDoPrograma& janelasDoPrograma();

// Runs the whole program; returns the exit code.
int ExecutaPrograma();
// The end asked from outside the program (a signal): the exit entry's steps, then every modal
// loop returns and the run ends through EncerraPrograma.
void TerminaComoSair();
// The shutdown steps: close the queries and both connections.
void EncerraPrograma();
