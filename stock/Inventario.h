#pragma once
// The inventory of one store, held in MERLOJ.ESTFISICO (the counted quantity) and
// MERLOJ.DTBALANCO (the count date; a row with a date takes part in the next adjustment). These
// are the database steps of the inventory window; none commits, the caller does.
#include <QDate>
#include <QList>
#include <QString>

class Transaction;

// One row of the store in the inventory (DTBALANCO set, of any status).
struct LinhaInventario {
    QString produto;   // CDMRC
    QString cor;       // COR
    QString loja;      // LOJA
    double contagem = 0;   // ESTFISICO
    double estoque = 0;    // SDATEST
    QDate data;            // DTBALANCO
};

// What the adjustment did to one row.
enum class AjusteLinha { SemMovimento, Entrada, Saida };

class TInventario {
public:
    TInventario(Transaction& transacao, const QString& loja);

    // The count of one active row: its date and quantity. False when no active row matched.
    bool GravaContagem(const QString& produto, const QString& cor, const QDate& data, double quantidade);
    // The count date of every active row of the store (the counts stay). The rows updated.
    int DefineDataContagem(const QDate& data);
    // Every row of the store, whatever its status, outside the inventory: no date, count 0.
    void ZeraContagem();
    // One piece read by the bar-code reader: the first active row's count, rounded to the
    // nearest whole number (a half to the even one), plus one, into every active row of the
    // product in the store. False when the product has no active row in the store.
    bool ContaPeca(const QString& produto);

    // The rows in the inventory, by product and variant.
    QList<LinhaInventario> LinhasEmInventario();
    // Books the difference between the ledger up to the count date and the count as a movement
    // "60" (more booked than counted) or "10" (more counted), dated the day before the count, and
    // sets the balance to the count plus the movements dated after the count date (which the
    // count did not see). A row without any movement gets a "10" of the whole count. A row whose
    // ledger equals its count is left as it is.
    AjusteLinha AjustaLinha(const LinhaInventario& linha, const QString& usuario);

private:
    Transaction& transacao_;
    QString loja_;
};
