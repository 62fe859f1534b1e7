#pragma once
// "Exibição do documento": an item's data-sheet document. The document goes to the program the
// desktop associates with its type (the desktop's opener), never run as a program of its own;
// the window names the file while it is open elsewhere. Created for one use by its caller.
#include <QDialog>

class QFrame;
class QLabel;
class TBotaoPainel;

class TFrm_fichaTecnica : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_fichaTecnica(QWidget* parent = nullptr);
    ~TFrm_fichaTecnica() override;

    QLabel* LblDocumento;
    QFrame* Panel1;
    TBotaoPainel* Btn_Sair;

    // Hands the document (a path as the product row keeps it) to the desktop's opener. A missing
    // file or one the desktop cannot open is told to the user; false then.
    bool CarregaDocumento(const QString& caminho);
};

extern TFrm_fichaTecnica* Frm_fichaTecnica;
