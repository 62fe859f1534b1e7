#pragma once
// The store range and the period of the clean-up and purge windows: the two store edits (upper
// case, three characters, the current store at the start) with their names and lookups, and the
// two date pickers (digits, the comma and Backspace; Enter moves on). Built onto the host's panel.
#include <QObject>

class QDate;
class QDateEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TFiltroLojasPeriodo : public QObject {
    Q_OBJECT
public:
    // The controls in a block of 560 x 110 at (x, y) of the panel; `comDatas` false leaves the
    // pickers out.
    TFiltroLojasPeriodo(QDialog* janela, QWidget* painel, int x, int y, bool comDatas = true);

    QLineEdit* Edt_LocIni = nullptr;
    QLineEdit* Edt_LocFim = nullptr;
    QLabel* LblLocal1 = nullptr;
    QLabel* LblLocal2 = nullptr;
    QPushButton* BtnLocal1 = nullptr;
    QPushButton* BtnLocal2 = nullptr;
    QDateEdit* Data1 = nullptr;
    QDateEdit* data2 = nullptr;

    QString LojaInicial() const;
    QString LojaFinal() const;
    QDate DataInicial() const;
    QDate DataFinal() const;

    // The store of one edit: an empty edit empties its label; a store found writes its name;
    // otherwise the beep, "A empresa não foi cadastrada.", the focus back and false.
    bool DescricoesF2(QLineEdit* edit);
    // Both edits checked, the first one first.
    bool DescricoesF2();
    // "Os campos local inicial e local final são obrigatórios." with the focus on the first empty one.
    bool LojasPreenchidas();
    // "A data inicial está maior que a data final."
    bool DatasEmOrdem();
    // The lookup of the stores into the edit, the focus back to it.
    void BtnLocalClick(QLineEdit* edit);
    // The start of the window: the current store in both edits, their names.
    void Inicia();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* janela_;
    bool conferindo_ = false;
    bool fechando_ = false;   // leaving the window checks no edit
};
