#pragma once
// The store communicator: exchanges files with the point-of-sale terminals of the store through
// two folders beside the database. The send step writes the products with prices and stock into
// the product file of the "Trans" folder; the receive step posts the terminals' sales files of the
// "Recep" folder as back-office sales and moves each fully posted file into "Recep\Processado".
// A cycle (send, then receive) runs when the window is shown and then at its interval; each step
// runs on the communicator's own connection (DM), never on the main program's.
//
// Run on its own (the program's "--comunicador") it keeps an icon in the notification area; run
// from the main window for one job it has none.
#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QSystemTrayIcon;
class QTableWidget;
class QTimer;
class Query;

class TFrmComunicador : public QDialog {
    Q_OBJECT
public:
    // `doPrincipal`: created by the main window for one job (no icon).
    explicit TFrmComunicador(bool doPrincipal = false, QWidget* parent = nullptr);
    ~TFrmComunicador() override;

    Query* Qr_Relatorio = nullptr;
    QTableWidget* StringGrid = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Painel0 = nullptr;        // panel 0: progress
    QLabel* Painel1 = nullptr;        // panel 1: the times of the last reception
    QStringList memLista;
    QTimer* TimerGeral = nullptr;
    QTimer* TimerTransmitir = nullptr;
    QTimer* TimerRecebe = nullptr;
    QFrame* Panel1 = nullptr;
    QLineEdit* EdtRecebe = nullptr;
    QLabel* LblReg = nullptr;
    QPushButton* BtnTransmitir = nullptr;
    QPushButton* BtnReceber = nullptr;
    QPushButton* Button1 = nullptr;
    QCheckBox* ChkProd = nullptr;
    QCheckBox* ChkDiasAtua = nullptr;
    QFrame* Panel3 = nullptr;
    QLineEdit* EdtDias = nullptr;
    QSystemTrayIcon* Icone = nullptr;

    // The paths LeConfiguracao builds, upper-cased Windows paths.
    QString PathBanco, PathTrans, PathRecep, PathProcessado;
    bool DoPrincipal = false;

    // The moment every step reads (tests fix it).
    static std::function<QDateTime()> Relogio;

    void TimerGeralTimer();
    void TimerTransmitirTimer();
    void TimerRecebeTimer();
    void GravaEnviaProdutos();
    void InserirStringGrid(const QString& quando, const QString& mensagem);
    // Reads "..\Tolvar.ini"; false (logged, the window closed) when it is missing or names no terminal.
    bool LeConfiguracao();
    void EdtRecebeExit();
    void EdtDiasExit();
    void ChkProdClick();
    void ChkDiasAtuaClick();
    void Button1Click();

    // The log's messages, in order.
    QStringList Mensagens() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QDateTime Agora() const;
    void Registra(const QString& mensagem);
    // Closes and reopens the connection; false when it fails.
    bool Conecta();
    void Recebe();
    bool exibida_ = false;
    bool encerrando_ = false;
};
