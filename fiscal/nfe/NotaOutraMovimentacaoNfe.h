#pragma once
// The NF-e import text file of an other movement (a CABVENDAS row of TBOLETO "C"): its issuing
// store, its recipient (the client, or the supplier when CLIFOR is "F"), its items with their ICMS,
// PIS, COFINS and IPI-returned records, totals, transport and the additional information. The
// records the sales export builds alike come from the shared builders; `confere` refuses, before
// anything is numbered, a movement that would give a wrong note.
#include "fiscal/nfe/FichaEfdNfe.h"
#include "fiscal/nfe/NotaVendaNfe.h"
#include "fiscal/nfe/TotaisNfe.h"

namespace nfe {

class NotaOutraMovimentacaoNfe {
public:
    // Every writer of the other-movement list: Pardumix, Corvanti and Fandrovia (layout 4.00), the
    // Simples Nacional writers Nfe400 and SubLimite, and the 3.10 writers Nfe310 and Nfe310Nova.
    NotaOutraMovimentacaoNfe(EscritorNfe escritor, Database& db, VendaNfe movimento, const RelogioNfe* relogio = nullptr);

    // Reads the movement, its stores, its recipient and its items; refuses (ErroDeEntrada) a movement
    // not found, a recipient without its row or whose indicator writes no E record, and an item whose
    // ICMS code has no record. Writes nothing.
    void confere();
    ArquivoNfe monta(const QString& numero);
    // After `monta`: what the fiscal books declare of the note it wrote (its issue and departure
    // days, its direction, no payment, its transport mode, its items' figures by situation, CFOP
    // and rate).
    FichaEfdNfe ficha() const;

    const QVariantMap& cabecalho() const { return cabecalho_; }
    const std::vector<QVariantMap>& itens() const { return itens_; }

private:
    void le();
    QString indicadorDoDestinatario() const;
    // The item's ICMS code: IMPOSTOMERC.ESPECIETRIB, or its CST in the sub-limit writer of a store of
    // regime "2".
    QString codigoIcms(const QVariantMap& linha) const;
    void destinatario(ArquivoNfe& arquivo) const;
    void item(ArquivoNfe& arquivo, int n, const QVariantMap& linha);
    void totais(ArquivoNfe& arquivo) const;
    bool simples() const;
    bool notaInternaRj() const;

    EscritorNfe escritor_;
    Database& db_;
    VendaNfe movimento_;
    const RelogioNfe* relogio_;
    QVariantMap cabecalho_, loja_, lojaAtual_, destinatario_, operacao_;
    bool fornecedor_ = false;
    std::vector<QVariantMap> itens_;
    QString ufDestino_;
    std::vector<ValoresItemNfe> valores_;   // each item's figures as its records wrote them
    std::vector<QString> unidades_;         // each item's uCom as written
    QDate emissao_, saida_;                 // the days the note written carries
};

} // namespace nfe
