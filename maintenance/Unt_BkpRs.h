#pragma once
// "Rotina de Back Up do arquivo Estoque.Gdb": has the server write the backup beside the database,
// restores it as a copy of the database file into a folder the user picks (never the database's
// own) and logs the copy in BACKUP. The log row and "Operação concluída." come only when the copy
// opened.
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QGroupBox;

class TFrm_BkpRst : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_BkpRst(QWidget* parent = nullptr);
    ~TFrm_BkpRst() override;

    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioItem = nullptr;   // "Cópia de segurança do arquivo Estoque.Gdb"
    QLabel* Panel1 = nullptr;            // the fixed text of the file
    QProgressBar* Animate1 = nullptr;    // busy while copying
    // Where the copy goes, chosen before "Efetuar cópia" (empty: the copy asks for it).
    QLineEdit* Edt_Destino = nullptr;
    QPushButton* BtnDestino = nullptr;   // "Escolher pasta..."
    QPushButton* Image4 = nullptr;       // makes the copy
    QPushButton* Image3 = nullptr;       // closes

    void Image4Click();
    // The folder dialog into Edt_Destino; false when the clerk cancelled it.
    bool EscolheDestino();
    // The destination as typed or chosen, as a folder of this workstation.
    QString PastaDestino() const;
    void Image3Click();
    // A consistent copy of the database file into the folder (a local path) under the file's name,
    // with the question before replacing a file of that name; the copy's path, or empty after the
    // message naming what failed or was cancelled.
    QString Copia(const QString& arquivo, const QString& pasta);

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_BkpRst* Frm_BkpRst;
