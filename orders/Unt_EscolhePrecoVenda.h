#pragma once
// The sale-price picker: the fifteen sale prices and the promotion price of one product in a
// list, each amount from character 15 of its line. It writes nothing; the line selected when it
// closes is the choice. Item forms take a price through EscolhePrecoVenda.
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TImagem;

class TFrm_EscolhePrecoVenda : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_EscolhePrecoVenda(QWidget* parent = nullptr);

    QComboBox* ComboBox;
    QLabel* Panel2;
    QFrame* Panel1;
    QPushButton* _SairGrp;
    TImagem* Image3;

    // The sixteen lines of the product (the code as given, also empty), line 1 selected.
    void CarregaPrecos(const QString& produto);
    void _SairGrpClick();
};

// Where every line's amount begins (0-based): both prefixes are 14 characters long.
constexpr int InicioValorPrecoVenda = 14;

// The text of one line: "01   -   R$   1.234,50" (linha 1..15) or "Promoção R$   ..." (16).
QString LinhaPrecoVenda(int linha, double valor);

// The caller protocol of every item form: picker made with no owner, loaded with the text of the
// product edit, shown modally; up to 40 characters from the amount's position of the selected line
// go unchanged into the price edit (when given: the show-only callers pass none). The picker is
// freed also when a step fails; a database error goes to the application's error handler.
void EscolhePrecoVenda(const QString& produto, QLineEdit* preco);
