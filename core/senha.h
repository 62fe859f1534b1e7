#pragma once
// The login window: user name and password checked against USUARIO, the access stamp that keeps
// one log-in of a user at a time, and what the run needs before the main window is shown. Its
// creation chooses the edition of the installation (logo, colour and name of the list windows).
#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// A line edit whose text is kept in upper case as it is typed.
void ForcaMaiusculas(QLineEdit* edit);

// One entry of the edition table: the store CNPJ (as LOJA.CGC writes it, with its punctuation)
// that selects it, its logo picture, colour and name.
struct EntradaEdicao {
    QString cnpj;
    QString logo;       // Windows path of the picture; empty: no picture
    QColor cor;
    QString nome;
};

// The edition table of the installation, from "c:\tolvar\edicoes.ini" (sections [edicao1],
// [edicao2], ... with cnpj, logo, cor and nome; a key the file lacks keeps its default). The three
// standard entries have no CNPJ until the installation gives them one.
QList<EntradaEdicao> TabelaDeEdicoes();
// The edition used when no entry matches the store.
EntradaEdicao EdicaoPadrao();
// The index of the first entry whose CNPJ is the store's, compared by their characters (upper case,
// no punctuation), or -1 when none is (then the default applies; an entry without a CNPJ never
// matches).
int EscolheEdicao(const QString& cgc, const QList<EntradaEdicao>& tabela);

// What the login shows after an accepted log-in, provided by the unit that owns it; an empty
// function shows nothing.
struct ServicosDoLogin {
    // The birthday list: creates it, labels its bar "Aniversariantes do dia ", captions it
    // "Aniversariantes do dia" and shows it modally (Qr_Func is already set and open).
    std::function<void()> mostraAniversariantes;
};
ServicosDoLogin& servicosDoLogin();

class TFrm_Senha : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Senha(QWidget* parent = nullptr);
    ~TFrm_Senha() override;

    QLabel* Image1 = nullptr;           // the background picture
    QLabel* Label1 = nullptr;           // "Tolvar Financeiro"
    QLineEdit* edt_Usuario = nullptr;
    QLineEdit* edt_Senha = nullptr;
    QPushButton* Image2 = nullptr;      // "Entrar"
    QPushButton* Image3 = nullptr;      // "Sair"
    QLabel* ImgLumb = nullptr;          // the logos of the edition table, hidden
    QLabel* ImgPard = nullptr;
    QLabel* ImgCorva = nullptr;

    // The edition chosen at creation.
    EntradaEdicao Edicao;

    void Image2Click();                 // Entrar
    void Image3Click();                 // Sair

protected:
    void done(int resultado) override;

private:
    void EscolheEdicaoDaLoja();
    void AcrescentaColunasDaLoja();
    void MarcaAniversariantes();
};

extern TFrm_Senha* Frm_Senha;

// Creates the login window into Frm_Senha (the program block's login entry).
QDialog* CriaFrmSenha();
