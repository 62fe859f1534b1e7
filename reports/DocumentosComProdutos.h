#pragma once
// The items of the sales quotes or of the sales orders of a period, of every store and situation,
// one text line per item with the product, the client, the quantity, the value, the representative
// and the document's number, written to a text file; the two windows differ only in the tables
// and columns described by DocumentoComProdutos.
#include "reports/FiltroVendasProduto.h"
#include "platform/Report.h"

#include <QString>

#include <optional>

class Query;

struct DocumentoComProdutos {
    const char* cabecalho;       // CABORCVENDAS, CABPEDVENDAS
    const char* itens;           // MERCORC, MERCPEDVENDAS
    const char* numero;          // the key joining the items to their header
    const char* data;            // the header's date, of the period and of the column "Data"
    const char* quantidade;      // the item's quantity
    const char* marca;           // the column "Marca": the item's or the product's brand
    bool precoCadastro;          // the column "Pr Cadastro": the registered price of the store
    const char* tituloNumero;    // the caption of the last column
};

class TFiltroDocumentosComProdutos : public TFiltroVendasProduto {
    Q_OBJECT
public:
    TFiltroDocumentosComProdutos(const DocumentoComProdutos& documento, QWidget* parent = nullptr);
    ~TFiltroDocumentosComProdutos() override;

    Query* Qr_relatorio;
    report::Report QuickRep1;   // the text layout

    void TFrame11TbListarClick() override;
    // The query's text and values for the filters as they stand; none when the user's clients
    // cannot be read.
    std::optional<ConsultaRel> MontaConsulta() const;

private:
    struct LinhaDocumento {
        QString cgc, cpf, nome, vendedor, data;
        double venda = 0, precoCadastro = 0;
    };
    void MontaRelatorio();
    // The detail band's handler: the row's looked-up and computed values.
    void LeLinha();
    DocumentoComProdutos documento_;
    LinhaDocumento linha_;
};
