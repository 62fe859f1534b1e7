#pragma once
// The ABC curve of product sales: the products the current store sold in a period, summed into
// the user's rows of the work table TEMPCURVAABC, ranked by value or by quantity, each with its
// share of the period's value.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class Query;
class TRadioGroup;

class TFrm_RelCurvaAbc : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelCurvaAbc(QWidget* parent = nullptr);
    ~TFrm_RelCurvaAbc() override;

    QDateEdit *Dtp_Data1, *Dtp_Data2;
    QLineEdit *Edt_cliente, *Edt_FornecIni, *Edt_Grupo, *Edt_sgrupo, *Edt_Grupofinal, *Edt_sgrupoFinal;
    QLabel *LblCliente, *LblDsFornecedor, *LblDescGrupo, *LblDescSGrupo, *LblDescGrupofinal, *LblDescSGrupofinal;
    TRadioGroup* RgOrdem;   // "Quantidade", "Valor"
    Query* Qr_Vendas;
    Query* Qr_Temporaria;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    Decimal TotalValor = Decimal(0, 2);
    double TotalQtde = 0;

    void TFrame11TbListarClick() override;

private:
    void MontaRelatorio();
    // The sales open on Qr_Vendas into the user's work table, committed; false after the error.
    bool Preenche();
};

extern TFrm_RelCurvaAbc* Frm_RelCurvaAbc;
