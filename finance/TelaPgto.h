#pragma once
// The payment-means dialog: code and description, the fee with its sign and kind, the card kind,
// whether the means posts a title or an account entry, the standard entry text, the chart
// account, the point-of-sale flags and, for a card, its administrator (a registered supplier).
#include "core/ListaCadastro.h"
#include "registers/DetalhesCadastro.h"

#include <functional>

class DataSet;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

class TFrm_DetalhesMeio : public TDetalheCodigoDigitado {
    Q_OBJECT
public:
    explicit TFrm_DetalhesMeio(QWidget* parent = nullptr);
    ~TFrm_DetalhesMeio() override;

    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;
    QLineEdit* Edt_Taxa;
    TRadioGroup* RgDebCRedito;     // "Débito", "Crédito"
    TRadioGroup* RgValorPerc;      // "Valor", "Percentual"
    TRadioGroup* Rg_CartaoDC;      // "Débito", "Crédito", "Outros"
    TRadioGroup* RgCaixaReceber;   // "Caixa", "Contas a receber / Pagar"
    QLineEdit* Edt_Mensagem;
    QLineEdit* Edt_PlanoDeContas;  // "99.99.99.9999"
    QLabel* LblPlano;
    QPushButton* BtnPlano;
    QLineEdit* Edt_Tef;
    QLineEdit* Edt_Pdv;
    QLineEdit* Edt_Troco;
    QLineEdit* Edt_Administradora;  // the card administrator's supplier code
    QLabel* LblAdministradora;
    QPushButton* BtnAdministradora;

    // Fills the dialog from a means row (the list's current one).
    void Preenche(const DataSet& meio);

    // ------------------------------------------------------------ handlers
    // Leaving the chart code: its description, or a notice and the focus back when it does not exist.
    bool Edt_PlanoDeContasExit();
    void BtnPlanoClick();
    // Leaving the administrator's code: its name, or a notice and the focus back when no supplier has it.
    bool Edt_AdministradoraExit();

protected:
    QString Duplicidade() override;
    QVariantMap Valores() override;
    void PosicionaLista(Query& lista) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString plano() const;         // the digits of the chart code
    // The administrator's name; empty when the code names no supplier.
    QString NomeDaAdministradora() const;
    // A code left: its description in `rotulo`, or the notice and the focus back when it names
    // nothing; an empty code (or `vazio`) clears the label.
    bool ConfereAoSair(QLineEdit* edit, QLabel* rotulo, const std::function<QString()>& descricao,
                       const QString& mensagem, bool vazio = false);
    bool avisando_ = false;
};

extern TFrm_DetalhesMeio* Frm_DetalhesMeio;
