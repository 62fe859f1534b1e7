#pragma once
// The e-mail to clients: the active clients with a usable address (the rows the main menu selected
// into the data module's scratch query), all marked at start; the user marks and unmarks them,
// narrows the list to the persons whose birthday falls in a day-and-month window, and hands one
// "mailto:" with every marked address to the desktop's mail program. Nothing is sent by the
// system and nothing is stored.
#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class DataSetModel;
class MemTable;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TFrame2;

class TFrm_EnviaEmail : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_EnviaEmail(QWidget* parent = nullptr);
    ~TFrm_EnviaEmail() override;

    QLabel* Panel1;                  // "Clientes com email cadastrado"
    QLineEdit* Edt_nome;
    QTableView* DBGrid1;
    DataSetModel* Modelo;
    QGroupBox* GroupBox1;            // "Pesquisar dia/mês entre "
    QLineEdit* Datai;
    QLineEdit* Dataf;
    QPushButton* BtnPesquisa;
    QPushButton* SpeedButton2;       // marks every row
    QPushButton* SpeedButton3;       // clears every mark
    TFrame2* TFrame21;               // its save button sends, its exit closes
    std::unique_ptr<MemTable> ClientDataSet;   // Nome, email, Clica, Aniversario, Tipo

    void Edt_nomeChange();
    void DBGrid1DblClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BtnPesquisaClick();
    void SpeedButton1Click();
    void _SairClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Linha {
        QString email, nome, tipo;
        QDate nascimento;
    };
    // The rows of the opening selection, read once: every search starts again from them.
    QList<Linha> linhas_;
    void LeSelecao();
    void Acrescenta(const Linha& l);
    void MarcaTodos(const QString& marca);
    bool mostrada_ = false;
};

extern TFrm_EnviaEmail* Frm_EnviaEmail;
