#pragma once
// What the instalment list and form of a sale reach in their header: the in-memory instalments,
// the sale date and number, the note total as shown, and where the closing check leaves its answer.
// The ordinary sale header and the agency sale header both give it.
#include <QDate>
#include <QString>

class MemTable;

class CabecalhoParcelasVenda {
public:
    virtual MemTable& TabelaParcelas() = 0;
    virtual QDate DataDaVenda() const = 0;
    virtual int NumeroDaVenda() const = 0;
    virtual QString TotalDaNotaMostrado() const = 0;
    // The list's closing check: agree, or a disagreement that asks for the instalments again.
    virtual void ParcelasConferidas(bool conferem) = 0;

protected:
    ~CabecalhoParcelasVenda() = default;
};
