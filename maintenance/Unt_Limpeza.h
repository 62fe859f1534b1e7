#pragma once
// "Limpeza": one window in seven modes, chosen by the caption its menu entry sets, over a range of
// stores and a period: the deletion of old sales (with the point-of-sale tables; a sale or other
// movement whose NF-e is in force stays and is named), purchases,
// transfers, receivables and payables, the closing of a shift, and the bank-account mode that only
// checks, confirms and commits.
#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TFiltroLojasPeriodo;
class TFrame2;

class TFrm_Limpeza : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Limpeza(QWidget* parent = nullptr);
    ~TFrm_Limpeza() override;

    TFiltroLojasPeriodo* Filtro = nullptr;
    QGroupBox* RgCr = nullptr;
    QRadioButton* RgCrAReceber = nullptr;
    QRadioButton* RgCrRecebido = nullptr;
    QRadioButton* RgCrTodos = nullptr;
    QGroupBox* RgCp = nullptr;
    QRadioButton* RgCpAPagar = nullptr;
    QRadioButton* RgCpPagos = nullptr;
    QRadioButton* RgCpTodos = nullptr;
    QLabel* Label3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPushButton* Button1 = nullptr;      // "Parar"
    TFrame2* TFrame21 = nullptr;
    bool Parar = false;

    void TFrame21Btn_SalvarClick();
    void TFrame21_SairGrpClick();
    void Button1Click();

    void LimpaBoletoVenda();
    void LimpaBoletoCompra();
    // False when there was nothing to clean (the message already shown).
    bool LimpaBoletoTransferencia();
    void LimpaContasReceber();
    void LimpaContasPagar();
    void Fechamentodeturno();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool mostrada_ = false;
};

extern TFrm_Limpeza* Frm_Limpeza;

// The captions of the modes, as the menu entries set them.
namespace limpeza {
inline constexpr char kVenda[] = "Limpeza dos boletos de venda";
inline constexpr char kCompra[] = "Limpeza dos boletos de compra";
inline constexpr char kTransferencia[] = "Limpeza dos boletos de transferência";
inline constexpr char kReceber[] = "Limpeza do contas a receber";
inline constexpr char kPagar[] = "Limpeza do contas a pagar";
inline constexpr char kTurno[] = "Fechamento de turno";
inline constexpr char kContasCorrentes[] = "Limpeza de contas correntes";
} // namespace limpeza
