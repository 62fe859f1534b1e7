#pragma once
// What the billing family's document lists share (quotes, sales returns and other movements by
// representative): one line per document and a totals line with the number of documents, their
// average and their total (the family's running sums), on the billing panel; the listing run, the page header and the
// conditions of the client's place.
#include "reports/FiltroFaturamento.h"
#include "platform/Report.h"

#include <functional>
#include <initializer_list>

class Query;
class TRadioGroup;

// One column of the returns' and the other movements' lists: its heading (on two lines where
// `segundaLinha` is given) and, at the same left, the line's field; without a field, the
// representative's name. The last column is the document's value (",0.00" to the right), which
// the totals add up.
struct ColunaDocumentoLista {
    const char* titulo;
    const char* campo;
    double x;
    double largura;
    const char* segundaLinha = nullptr;
};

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
    // The report's footer band of the totals line ("FooterVendas", ruled above and below).
    static report::Band& RodapeLista(report::Report& r, double altura);

    // What the returns and the other movements share: "Imprimir somente boletos com NF-e ?"
    // ("Sim" keeps the documents with a CFOP; "Não" chosen) and the never-shown option that
    // nothing reads.
    void OpcoesNfe(TRadioGroup*& nfe, TRadioGroup*& boletoOculto);
    // Their description: `representante` and the name shown, then a blank, when a representative
    // is given; the family's pieces; the period, after two blanks where asked.
    QString DescricaoDocumentos(const char* representante, bool brancosAntesDoPeriodo) const;
    // Their layout on `q`: the page header with the headings between two rules, one line per
    // document ("bandavendas") with the representative `representante` names, and the totals
    // line with `numero` and `media` before the number and the average.
    void LayoutDocumentos(report::Report& r, Query& q, std::initializer_list<ColunaDocumentoLista> colunas,
                          std::function<QString()> representante, const char* numero, const char* media);
};
