#pragma once
// The fiscal notes of the current store in a range of dates, for every client or one: each note's
// value with totals per client and overall, as a list grouped by client (QuickRep1, the order
// "Cliente") or as a flat list with the client on each line (QuickRep2, the order "Nota Fiscal").
// The notes printed on forms (CABNOTAFISCAL, by status) and the manual ones (sales carrying a
// typed note number that no CABNOTAFISCAL row holds) differ only in their query and line value.
#include "core/FiltroRelatorio.h"
#include "db/Decimal.h"
#include "platform/Report.h"

#include <QString>

#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class Query;
class TRadioGroup;

class TFiltroNotasFiscais : public TFiltroRelatorio {
    Q_OBJECT
public:
    // `formulario`: the notes of CABNOTAFISCAL, with their model and status.
    explicit TFiltroNotasFiscais(bool formulario, QWidget* parent = nullptr);
    ~TFiltroNotasFiscais() override;

    QLineEdit* Edt_Cliente;
    QLabel* LblDsCliente1;
    QDateEdit *Dtp_Data1, *Dtp_Data2;
    TRadioGroup* RgOrdem;   // "Nota Fiscal", "Cliente"

    Query* Qr_Relatorio;
    report::Report QuickRep1;   // grouped by client
    report::Report QuickRep2;   // the flat list
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    report::Label* LblEmpresa2 = nullptr;
    report::Label* LblParametros2 = nullptr;
    // The running totals: the client's, the overall one, and the lines counted.
    Decimal TotalCliente = Decimal(0, 2), TotalGeral = Decimal(0, 2);
    int Registros = 0;

    void TFrame11TbListarClick() override;
    // The query's text and values for the filters as they stand, the parameter line in `linha`;
    // none when the user's clients cannot be read.
    std::optional<ConsultaRel> MontaConsulta() const;

protected:
    // The select, from and the window's own conditions, every note of the store in the period.
    virtual QString SelecaoNotas() const = 0;
    virtual void CondicoesProprias(ConsultaRel& consulta) const = 0;
    // The document table whose columns the filters and the order name.
    virtual QString TabelaNotas() const = 0;
    virtual QString ColunaData() const = 0;
    // The value of the current line, as it prints.
    virtual Decimal ValorDaLinha() = 0;
    void closeEvent(QCloseEvent* event) override;

private:
    void MontaRelatorio(report::Report& r, bool porCliente);
    void SomaLinha(bool porCliente);
    bool formulario_;
    Decimal valorLinha_ = Decimal(0, 2);
};
