#pragma once
// "Help do sistema Tolvar Financeiro": a tree of topics and the chosen topic's text. Screens use
// it for their own help too: they hide the mail button, caption it "Tela de ajuda: " + the
// screen's name and put their lines in the text box (DefineLinhas). Frees itself when closed.
#include <QDialog>
#include <QTime>

#include <functional>

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmAjuda : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAjuda(QWidget* parent = nullptr);
    ~TFrmAjuda() override;

    QTreeWidget* TrAjuda = nullptr;
    QTextEdit* Texto = nullptr;
    QLabel* LBlAjuda = nullptr;
    QPushButton* BtnEnviar = nullptr;
    QPushButton* _SairGrp = nullptr;
    QLabel* Image13 = nullptr;
    QTimer* Timer = nullptr;

    // Replaces the text box's content by these lines.
    void DefineLinhas(const QStringList& linhas);
    // The entry of the tree with this caption (the first one, depth first); null when none.
    QTreeWidgetItem* Topico(const QString& titulo) const;
    void TrAjudaClick(QTreeWidgetItem* item);
    void TimerTimer();
    void BtnEnviarClick();

    // "Bom dia, agora são ", "Boa tarde, agora são " or "Boa noite, agora são " and the time.
    static QString Saudacao(const QTime& hora);
    // The workstation's clock; tests put one of their own here.
    static std::function<QTime()> Agora;
};

extern TFrmAjuda* FrmAjuda;
