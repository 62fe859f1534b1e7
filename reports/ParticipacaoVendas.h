#pragma once
// How the current store's sales of a period divide among suppliers or among product groups: per
// supplier's corporate name (or group) the value, the quantity and the share of the store's whole
// sales of the period (every document, no filter).
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class Query;

class TFiltroParticipacaoVendas : public TFiltroRelatorio {
    Q_OBJECT
public:
    enum class Por { Fornecedor, Grupo };
    TFiltroParticipacaoVendas(Por por, QWidget* parent = nullptr);
    ~TFiltroParticipacaoVendas() override;

    QLineEdit* Edt_FornecIni = nullptr;   // by supplier
    QLineEdit* Edt_Grupo = nullptr;       // by group
    QLineEdit* Edt_MercIni;
    QDateEdit *data1, *data2;
    QLabel *LblDsFornecedor = nullptr, *LblDescGrupo = nullptr, *LblDsProduto;
    Query* Qr_relatorio;
    report::Report QckRelPosicao;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    Decimal TotalLoja = Decimal(0, 2), TotalValor = Decimal(0, 2), TotalPercentual = Decimal(0, 2);
    double TotalItens = 0;

    void TFrame11TbListarClick() override;

private:
    void MontaRelatorio();
    Por por_;
    Decimal percentual_ = Decimal(0, 2);
};
