#pragma once
// The technical sheet of an item (MERCAD.OBS) in a memo: read-only when consulted from the product
// list (a caption beginning with "Consulta"), editable from a product editor, whose save stores the
// memo. While editing, the sheet of a reference item can be copied in. Lines hold at most 57
// characters: a character typed past column 56 becomes a line break.
//
// The caller creates the window once, sets the caption (and the memo) before each show, and frees
// it when it closes itself.
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TBotaoPainel;

class TFrm_fichaMrc : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_fichaMrc(QWidget* parent = nullptr);
    ~TFrm_fichaMrc() override;

    QLabel* Label1;              // "Ficha técnica do produto"
    QPlainTextEdit* MemObs;
    QLabel* Label2;              // "Importar Ficha Referência"
    QLineEdit* Edt_Merc;
    QPushButton* BtnMercIni;
    QLabel* LblDsProduto;
    QLabel* LblPosicao;
    QFrame* Panel1;              // the bottom panel
    TBotaoPainel* Btn_Sair;

    // A caption beginning with "Consulta": the sheet is only shown.
    bool Consulta() const;

    // ------------------------------------------------------------ handlers
    void FormShow();
    void Btn_SairClick();
    void MemObsEnter();
    void MemObsExit();
    // Before each typed character: the caret's place into LblPosicao, and a character at or
    // above "0" typed past column 56 replaced by a line break. True when the character was replaced.
    bool MemObsKeyPress(QChar tecla);
    void BtnMercIniClick();
    void Edt_MercExit();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Replaces the memo by the sheet of the item in Edt_Merc (an unknown code is told and
    // changes nothing).
    void CopiaFichaReferencia();
    bool enterComoTab_ = true;
};

extern TFrm_fichaMrc* Frm_fichaMrc;
