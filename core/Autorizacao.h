#pragma once
// The manager's consent on the spot: a small dialog asks for a user name and a password, and the
// operation goes on only when that user's function level allows it.
#include <QDialog>
#include <QSize>

class QFontMetrics;
class QLabel;
class QLineEdit;
class QPushButton;

// The average character size of a font: the width of the 52 letters "A" to "Z" and "a" to "z"
// written together divided by 52, and their height.
QSize LarguraMediaCaractere(const QFontMetrics& metricas);

// The dialog of PedeSenha, laid out in average character units of its font.
class TDlgPedeSenha : public QDialog {
    Q_OBJECT
public:
    TDlgPedeSenha(const QString& titulo, const QString& rotulo, QWidget* parent = nullptr);
    QLabel* Prompt = nullptr;
    QLabel* LblUsuario = nullptr;   // "Usuário:", beside its edit
    QLabel* LblSenha = nullptr;     // "Senha:"
    QLineEdit* EdtUsuario = nullptr;
    QLineEdit* EdtSenha = nullptr;
    QPushButton* BtnConfirmar = nullptr;
    QPushButton* BtnCancelar = nullptr;
};

// The dialog alone: true when it was closed with "Confirmar"; the typed name and password are
// then given back (both upper case, as the edits force them).
bool PedeSenha(const QString& titulo, const QString& rotulo, QString& usuario, QString& senha);

// True when the user typed in the dialog may authorise an operation of this level: "5" always,
// "4" up to level 4. Cancel or an empty password answer false without a message.
bool PedeAutorizacao(int nivel);
