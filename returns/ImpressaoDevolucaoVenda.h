#pragma once
// The printed sales return ("Devolução de vendas", A4 portrait): the return's header on every
// page, its items with the sums of quantity and value, the headings of the discounted
// receivables, then their lines (left out when none) with their sum. One print of a return
// number at a store, which the returns list and the client's returns window both call.
#include "db/Decimal.h"
#include <QString>

#include <memory>

class Database;
class Query;
class QWidget;
namespace report {
class Report;
class Label;
}

class TImpressaoDevolucaoVenda {
public:
    // `variasNotas`: the several-note list's page header, "Boleto de Venda:" over NF and no
    // observation line.
    explicit TImpressaoDevolucaoVenda(Database& db, bool variasNotas = false);
    ~TImpressaoDevolucaoVenda();
    TImpressaoDevolucaoVenda(const TImpressaoDevolucaoVenda&) = delete;
    TImpressaoDevolucaoVenda& operator=(const TImpressaoDevolucaoVenda&) = delete;

    // Opens the return's rows; false (the error told) when the return or its items cannot be read.
    bool Prepara(const QString& loja, int numero, const QString& empresa);
    // Prepara, then the preview.
    void Imprime(const QString& loja, int numero, const QString& empresa, QWidget* parent = nullptr);

    std::unique_ptr<Query> QrCabecalho;
    std::unique_ptr<Query> QrItens;
    std::unique_ptr<Query> QrTitulos;
    std::unique_ptr<report::Report> QuickRep1;

private:
    void MontaRelatorio();
    bool variasNotas_ = false;
    report::Label* LblEmpresa_ = nullptr;
    report::Label* LblTotalQtde_ = nullptr;
    report::Label* LblTotalValor_ = nullptr;
    report::Label* LblLinha_ = nullptr;
    report::Label* LblTotalParcelas_ = nullptr;
    double somaQtde_ = 0;
    Decimal somaValor_ = Decimal(0, 2);      // the item lines as printed
    Decimal somaParcelas_ = Decimal(0, 2);
};
