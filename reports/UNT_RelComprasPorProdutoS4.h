#pragma once
// The controlled products' outgoing list as a text file: one line per sale item of the current
// store in a period, with the buyer, the NF-e, the carrier and the product's police-control data.
#include "core/FiltroRelatorio.h"
#include "platform/Report.h"

#include <QString>

#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class Query;

class TFrm_RelComprasPorProdutos4 : public TFiltroRelatorio {
    Q_OBJECT
public:
    explicit TFrm_RelComprasPorProdutos4(QWidget* parent = nullptr);
    ~TFrm_RelComprasPorProdutos4() override;

    QLineEdit *Edt_Cliente, *Edt_MercIni, *Edt_mercfim;
    QDateEdit *data1, *data2;
    QLineEdit *Edt_Grupo, *Edt_sgrupo;
    QLabel *lblcliente, *LblDsProduto, *LblDsProduto1, *LblDescGrupo, *LblDescSGrupo;
    Query* Qr_relatorio;
    report::Report QuickRep1;

    void TFrame11TbListarClick() override;
    // The query of the filters, narrowed to the clients the user may see; nothing (told) when the
    // user's restriction cannot be read.
    std::optional<ConsultaRel> MontaConsulta() const;

private:
    void MontaRelatorio();
};

extern TFrm_RelComprasPorProdutos4* Frm_RelComprasPorProdutos4;
