#pragma once
// The stock movement report: the movements of the current store in a date range, one group per
// product, each with its quantity, value and unit value and the product's running balance in
// whole units from zero at the first date.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class Query;

class TFrm_RelMovimentacaoEstoque : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelMovimentacaoEstoque(QWidget* parent = nullptr);
    ~TFrm_RelMovimentacaoEstoque() override;

    QDateEdit* Dtp_Data1;
    QDateEdit* Dtp_Data2;
    QLineEdit* Edt_MercIni;
    QLineEdit* Edt_Grupo;
    QLineEdit* Edt_sgrupo;
    QLineEdit* Edt_Movim1;
    QLineEdit* Edt_Cliente;
    QLineEdit* Edt_FornecIni;
    QLabel* LblDsProduto;
    QLabel* LblDescGrupo;
    QLabel* LblDescSGrupo;
    QLabel* LblDsMovim1;
    QLabel* LblCliente;
    QLabel* LblDsFornecedor;

    std::unique_ptr<Query> IBQryMovimentacaoEstoque;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;

    void TFrame11TbListarClick() override;
    // Builds the query and the parameter line; none after its message.
    std::optional<ConsultaRel> Monta();
    QString Parametros() const { return parametros_; }

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    double saldo_ = 0;
    QString parametros_;
};

extern TFrm_RelMovimentacaoEstoque* Frm_RelMovimentacaoEstoque;
