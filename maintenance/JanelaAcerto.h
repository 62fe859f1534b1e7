#pragma once
// What the purge and fix-up windows share: the question, the busy text and the progress panel
// "ANDAMENTO", the work in the program's one transaction committed once at its end (a failure takes
// all of it back), the closing message and the window closed; the store range and period where the
// window has them. Each window gives its texts and its work.
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QProgressBar;
class TFiltroLojasPeriodo;
class TFrame2;

class TJanelaAcerto : public QDialog {
    Q_OBJECT
public:
    struct Textos {
        QString objeto;           // the window's object name
        QString titulo;           // design caption (the menu sets the shown one)
        QString iniciar;          // the start button's caption
        QString pergunta;         // the confirmation ("SN", "P")
        QString aguarde;          // the busy text
        QString concluido;        // the closing message
        bool lojas = false;       // the store range and period
        bool confereLojas = false;   // both stores required and the dates in order before the question
        bool fechaNoNao = false;  // "Não" closes the window
    };
    TJanelaAcerto(QWidget* parent, const Textos& textos);
    ~TJanelaAcerto() override;

    TFiltroLojasPeriodo* Filtro = nullptr;    // null without stores
    QLabel* LblAviso = nullptr;               // the busy text
    QFrame* PnlStatus = nullptr;
    QProgressBar* Gauge1 = nullptr;
    TFrame2* TFrame21 = nullptr;

    void TFrame21Btn_SalvarClick();

protected:
    // The work, its statements in the program's transaction; it may move the gauge.
    virtual void Executa() = 0;
    void showEvent(QShowEvent* event) override;

private:
    Textos textos_;
    bool mostrada_ = false;
};
