#pragma once
// The management results statement (DGR): a range of months, the basis, the working days and the
// store scope; Visualizar marks the settlements' bank entries out of the statement, has the
// statement computed into the user's rows of DRETEMPORARIA and previews it as heads, sub-heads,
// accounts and sub-accounts with their amounts and their share of the revenue.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <memory>

class QLabel;
class QLineEdit;
class Query;
class TCalculoDgr;
class TRadioGroup;

class TFrm_RelDre : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelDre(QWidget* parent = nullptr);
    ~TFrm_RelDre() override;

    QLineEdit* MskMesAno1;       // "99/9999", read as its six digits
    QLineEdit* MskMesAno2;
    TRadioGroup* RgRel;         // "Competência (Data do título)", "Caixa (Data do pagamento)"
    QLineEdit* Edt_Dias;         // working days, "22"
    TRadioGroup* RgConsolida;   // "Empresa selecionada", "Todas as empresas"
    QLabel* LblStatus;

    std::unique_ptr<TCalculoDgr> Calculo;
    std::unique_ptr<Query> Qr_Dre;
    std::unique_ptr<Query> Qr_Plano;
    report::Report QckDre;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblPeriodo = nullptr;
    report::Label* QrLblTipo = nullptr;
    // The percentage base: the user's head line 01.
    double Base = 0;

    void TFrame11TbListarClick() override;
    // v x 100 / base, five significant digits and two decimals; "0,00" when v or the base is 0.
    QString Percentual(double valor) const;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio();
    double SomaDoSubCabecalho();
};

extern TFrm_RelDre* Frm_RelDre;
