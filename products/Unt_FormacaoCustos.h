#pragma once
// Price formation from fixed costs: once a month the fixed costs booked as payables (chart branch
// "07") are spread over the products. The factor is the month's fixed costs over the cost of the
// goods the current store sold in that month, and every product for sale or raw material gets as
// its fixed cost per unit (CUSTOINT) its cost (CUSTO) times that factor.
#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class TFrame2;
class Transaction;

// The first and last day of a month typed as its six digits, month first ("052026"); nothing when
// they do not make a month.
struct PeriodoFormacao {
    QDate inicio;
    QDate fim;
};
std::optional<PeriodoFormacao> PeriodoDoMesAno(const QString& digitos);

// The fixed costs of the period: the payables of the store on the branch "07" (every chart code
// from "07" to "08", compared as text), open or paid, each its title value less its discount plus
// its interest and fees. An amount left empty counts as zero.
double CustosFixosDoPeriodo(Transaction& t, const PeriodoFormacao& periodo, const QString& loja);
// The cost of the goods the store sold in the period: cost times quantity of the items of its sales
// (not of its other movements).
double CustoDasVendasDoPeriodo(Transaction& t, const PeriodoFormacao& periodo, const QString& loja);

struct FormacaoDeCustos {
    enum Situacao { SemCustosFixos, SemVendas, Formados };
    Situacao situacao = SemCustosFixos;
    double custosFixos = 0;
    double custoVendas = 0;
    double fator = 0;
    int produtos = 0;      // the rows written
};
// Steps of one run in the transaction, without committing: the two totals, and when both are
// there the update of every product for sale and raw material, in one statement, from its cost
// (so that a second run of the month gives the same figures). The factor goes to the database as
// the number it is, never cut as text.
FormacaoDeCustos FormaCustosFixos(Transaction& t, const PeriodoFormacao& periodo, const QString& loja);

class TFrm_FormacaoCustos : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_FormacaoCustos(QWidget* parent = nullptr);
    ~TFrm_FormacaoCustos() override;

    QGroupBox* GroupBox1;
    QLineEdit* EdtMesAno;       // "!99/9999": month and year, the slash not kept
    QLabel* LblStatus;
    QLabel* Label4;
    TFrame2* TFrame21;

    void FormShow();
    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();
    // The month and year typed, digits only (six when complete).
    QString MesAnoDigitado() const;

    static QString TextoAjuda();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Executa();
    bool mostrada_ = false;
};

extern TFrm_FormacaoCustos* Frm_FormacaoCustos;

// The menu's opening: created and shown modally; the window frees itself when closed.
void AbreFormacaoCustos();
