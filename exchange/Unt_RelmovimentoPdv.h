#pragma once
// The office posts the stores' files: the ".PDV" files of a chosen folder are copied into the
// program's "recep\" folder and each sale is posted as a back-office sale (one commit per sale);
// after an import without failure the files are deleted.
#include "exchange/JanelaTroca.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TFrm_RelmovimentoPdv : public TJanelaTroca {
    Q_OBJECT
public:
    explicit TFrm_RelmovimentoPdv(QWidget* parent = nullptr);
    ~TFrm_RelmovimentoPdv() override;

    QLineEdit* EdtPasta;          // the folder that holds the store files (a Windows path)
    QPushButton* BtnPasta;
    QPlainTextEdit* memLista;     // the files, full paths, one a line
    QProgressBar* ProgressBar1;
    QLabel* Label6;
    QLabel* Label1;

    // The program's import folder, PastaExe + "recep\".
    static QString PastaImportacao();
    void ListarArquivos(const QString& pastaWindows);
    void TFrame11TbListarClick() override;
    void BtnPastaClick();
};

void AbreRelmovimentoPdv();
