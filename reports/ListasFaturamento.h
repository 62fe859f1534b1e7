#pragma once
// What the billing family's document lists share (quotes, sales returns and other movements by
// representative): one line per document and a totals line with the number of documents, their
// average and their total (the family's running sums), on the billing panel; the listing run, the page header and the
// conditions of the client's place.
#include "reports/FiltroFaturamento.h"
#include "platform/Report.h"

class Query;

class TListaFaturamento : public TFiltroFaturamento {
    Q_OBJECT
public:
    ~TListaFaturamento() override;

    report::Label* QrLblEmpresa = nullptr;
    report::Label* LblTipoRel = nullptr;
    report::Label* QrLblParametros = nullptr;

protected:
    explicit TListaFaturamento(QWidget* parent = nullptr);

    // The run: the representative restriction, the sums from zero, the company, the query (no row:
    // "Não foram encontrados registros. Verifique."), the title and the description, then the text
    // file of `texto` when given, else the preview of `previa`.
    void ListaDocumentos(Query& q, const QString& sql, const QVariantMap& parametros, const QString& titulo,
                         const QString& descricao, report::Report& previa, report::Report* texto = nullptr);
    // The client's state, city, district and activity conditions on CLIENTES; true when one is filled.
    bool CondicoesLugarCliente(QString& sql, QVariantMap& parametros) const;
    // The page header of the lists: date, time and page, the company, the title and the description.
    report::Band& CabecalhoLista(report::Report& r, double altura);
    // The totals line: each caption (empty: none) before its figure, the number (no decimals), the
    // average and the total (2 decimals), the total ending at `direita`; the sums then start again.
    void TotaisLista(report::Band& rodape, const char* numero, const char* media, const char* total, double direita);
};
