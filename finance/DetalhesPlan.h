#pragma once
// The chart-account dialog: the code typed through the mask "99.99.99.9999", normalised and
// stored as digits, its level derived from the code, the report it belongs to, whether it sums
// other accounts and whether it is a revenue.
#include "core/ListaCadastro.h"

class DataSet;
class QLineEdit;
class TRadioGroup;

class TFrm_DetalhesPlan : public TDetalheCadastro {
    Q_OBJECT
public:
    explicit TFrm_DetalhesPlan(QWidget* parent = nullptr);
    ~TFrm_DetalhesPlan() override;

    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Nome;
    QLineEdit* Edt_Percentual;
    TRadioGroup* RgCabecalho;      // "Cabeçalho", "Sub Cabeçalho", "Conta", "Sub Conta"
    TRadioGroup* RgLancamento;     // the three reports
    TRadioGroup* RgSomatorio;      // "Sim", "Não"
    TRadioGroup* RgReceita;        // "Sim", "Não"

    // Fills the dialog from a chart row (the list's current one).
    void Preenche(const DataSet& plano);

    // ------------------------------------------------------------ handlers
    // Leaving the code: normalised, refused on include when it exists, then the level derived.
    void Edt_CodigoExit();
    // The level follows the code; a different choice is corrected with a notice.
    void RgCabecalhoClick();
    void RgReceitaClick();

protected:
    QString Duplicidade() override;
    QVariantMap Valores() override;
    void GravaRegistro(Transaction& transacao) override;
    void PosicionaLista(Query& lista) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString codigo() const;        // the digits of the code edit
    bool saindoDoCodigo_ = false;
};

extern TFrm_DetalhesPlan* Frm_DetalhesPlan;
