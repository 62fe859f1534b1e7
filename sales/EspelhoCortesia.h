#pragma once
// The printed mirror of one other movement ("Espelho de outras movimentações", A4 portrait): the
// header with the client, the movement code and the notes, one line per item with its value
// (price + freight) x quantity, and the sums with the IPI returned.
#include "db/Decimal.h"
#include "db/Query.h"
#include "platform/Report.h"

class Database;
class QWidget;

class TEspelhoCortesia {
public:
    explicit TEspelhoCortesia(Database& db);

    Query Qr_Cabecalho;
    Query Qr_MercCortesia;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;

    // Opens the movement and its items; "Não tem produtos" (false) when it has none.
    bool Monta(const QString& loja, int numero);
    // Monta, then the preview.
    void Imprime(const QString& loja, int numero, QWidget* parent = nullptr);

private:
    void MontaRelatorio();
    double SomaQuantidade = 0;
    Decimal SomaValor = Decimal(0, 2);   // the lines as printed
};
