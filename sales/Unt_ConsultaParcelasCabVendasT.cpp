/*
 * Adapts the sale's instalment form and list to agency sales, where each instalment carries a
 * commission to receive (VALOR) and one to pay (VALORC). The base classes keep the flow of adding,
 * changing, deleting and closing; the overrides here supply the form, load and store VALORC, and
 * replace the closing comparison. The list measures the commission to receive against what the
 * agency header says is due, not against the total sold.
 */
#include "sales/Unt_ConsultaParcelasCabVendasT.h"

#include "core/CurencyEdit.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "platform/Dialogs.h"
#include "sales/RegrasVendas.h"
#include "sales/Unt_DetalhesCabVendasT.h"

#include <QLabel>
#include <QLineEdit>

TFrm_ConsultaParcelasCabVendasT* Frm_ConsultaParcelasCabVendasT = nullptr;
TFrm_DetalhesParcVendasT* Frm_DetalhesParcVendasT = nullptr;

// The duplicate field is hidden, not removed, because the base list still clears it when adding;
// the new amount field takes over its place on the form.
TFrm_DetalhesParcVendasT::TFrm_DetalhesParcVendasT(TFrm_DetalhesCabVendasT& cabecalho, QWidget* parent)
    : TFrm_DetalhesParcVendas(cabecalho, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesParcVendasT"));
    RotuloValor->setText(QStringLiteral("Comissão a receber"));
    RotuloValor->adjustSize();
    Edt_Duplicata->hide();
    RotuloDuplicata->setText(QStringLiteral("Comissão a pagar"));
    RotuloDuplicata->adjustSize();
    Edt_Valorc = new TCurencyEdit(Edt_Duplicata->parentWidget());
    Edt_Valorc->setObjectName(QStringLiteral("Edt_Valorc"));
    Edt_Valorc->setDecimalPlaces(2);
    Edt_Valorc->setValue(0);
    Edt_Valorc->setGeometry(Edt_Duplicata->geometry());
    setTabOrder(Edt_Valor, Edt_Valorc);
    setTabOrder(Edt_Valorc, Edt_Historico);
    // Installed here because the field did not exist yet when the base constructor ran.
    Edt_Valorc->installEventFilter(this);
}

TFrm_DetalhesParcVendasT::~TFrm_DetalhesParcVendasT()
{
    if (Frm_DetalhesParcVendasT == this)
        Frm_DetalhesParcVendasT = nullptr;
}

// Only sets the field, at two decimals; it neither opens the row for editing nor posts it, so the
// caller must do both.
void TFrm_DetalhesParcVendasT::GravaCamposProprios(MemTable& parcelas)
{
    parcelas.fieldByName(QStringLiteral("VALORC")) = ValorDoCampoVenda(Edt_Valorc->ValorExato(2)).toDouble();
}

// agencia_ is the same header the base holds, kept under its full type because the form and
// ComissaoDevida need it.
TFrm_ConsultaParcelasCabVendasT::TFrm_ConsultaParcelasCabVendasT(TFrm_DetalhesCabVendasT& cabecalho, QWidget* parent)
    : TFrm_ConsultaParcelasCabVendas(cabecalho, parent), agencia_(cabecalho)
{
    setObjectName(QStringLiteral("Frm_ConsultaParcelasCabVendasT"));
    // Replaces the columns the base constructor set; field names and captions are paired by
    // position, so both lists must stay in the same order.
    Modelo->setColumns({QStringLiteral("NPARCELA"), QStringLiteral("DESCRMEIO"), QStringLiteral("NDOCUM"), QStringLiteral("DTVENC"),
                        QStringLiteral("VALOR"), QStringLiteral("VALORC")},
                       {QStringLiteral("Parc"), QStringLiteral("Meio de pagamento"), QStringLiteral("Documento"),
                        QStringLiteral("Data venc."), QStringLiteral("Comissão a receber"), QStringLiteral("Comissão a pagar")});
    RotuloTotNota->setText(QStringLiteral("Total vendido R$"));
    RotuloTotParcelas->setText(QStringLiteral("Comissão a receber R$"));
}

TFrm_ConsultaParcelasCabVendasT::~TFrm_ConsultaParcelasCabVendasT()
{
    if (Frm_ConsultaParcelasCabVendasT == this)
        Frm_ConsultaParcelasCabVendasT = nullptr;
}

// Handed back as the base type, so the inherited add and change commands fill it without knowing
// the agency form.
TFrm_DetalhesParcVendas* TFrm_ConsultaParcelasCabVendasT::CriaParcela(const QString& caption)
{
    auto* f = Frm_DetalhesParcVendasT = new TFrm_DetalhesParcVendasT(agencia_);
    f->setWindowTitle(caption);
    return f;
}

void TFrm_ConsultaParcelasCabVendasT::PreencheParcela(TFrm_DetalhesParcVendas& form, MemTable& parcelas)
{
    // The base hands over its general form type; a form of another type would simply be left
    // without this amount.
    if (auto* f = dynamic_cast<TFrm_DetalhesParcVendasT*>(&form))
        f->Edt_Valorc->setValue(dbvalue::toDecimal(parcelas.fieldByName(QStringLiteral("VALORC")).value(), 2).toDouble());
}

bool TFrm_ConsultaParcelasCabVendasT::ParcelasConferem()
{
    // The commission to receive against the commission the note total owes under the filled
    // terms and the sale's percentage (the note total and the commission agree only at 100 %).
    const std::optional<Decimal> receber = ValorDoTextoVenda(LblTotParcelas->text());
    // Text that does not parse counts as a mismatch. Otherwise whole units are compared, without
    // tolerance: instalments of 60.00 and 40.00 show 100.00, which at two decimals is 10000 units,
    // and the commission due must be the same number.
    return receber && receber->units() == agencia_.ComissaoDevida();
}

void MostraParcelasDaVendaT(TFrm_DetalhesCabVendasT& cabecalho, const QString& caption)
{
    auto* lista = Frm_ConsultaParcelasCabVendasT = new TFrm_ConsultaParcelasCabVendasT(cabecalho);
    lista->setWindowTitle(caption);
    // The list deletes itself on closing, so the pointer must not be used after this call.
    ui::modal(lista);
}
