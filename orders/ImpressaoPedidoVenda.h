#pragma once
// The printed sales order: the order's header, client, addresses and terms on every page, one line
// per order item with its open quantity and value, and the totals, the freight, the carrier and
// the notes at the end. Letter paper, portrait, 10 mm margins. Printed from the order list and
// after the editor's save.
#include "db/Decimal.h"
#include "db/Query.h"
#include "platform/Report.h"

#include <QVariantMap>

class Database;

class TImpressaoPedidoVenda {
public:
    explicit TImpressaoPedidoVenda(Database& db);

    // Reads the order and its items; false when the order has no item.
    bool Prepara(int numero, const QString& razaoEmpresa);

    Query Qr_MercPedVendas;        // the order's items with their products
    report::Report QuickRep1;
    report::Label* LblEmpresa = nullptr;

    // The open units and value of the lines printed so far in this run.
    double UnidadesAbertas = 0;
    Decimal ValorAberto = Decimal(0, 2);   // the open lines as printed

private:
    void MontaRelatorio();
    QString Valor(const char* coluna) const;
    QString Endereco(const char* logradouro, const char* endereco, const char* numero, const char* complemento,
                     const char* bairro, const char* cidade, const char* estado, const char* cep) const;
    Database& db_;
    QVariantMap pedido_;           // the order's header with its client's columns
    QString representante_, meioPagamento_, transportadora_;
};

// Prints the order through the preview: "Arquivo vazio." when it has no item.
void ImprimePedidoVenda(int numero, QWidget* parent = nullptr);
