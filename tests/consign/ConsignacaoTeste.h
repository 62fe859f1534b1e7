/*
 * Lets a test fill in a consignment member by member and pass it where a GravacaoConsignacao is
 * expected; the conversion operator builds the rule's input at that moment, so later changes to
 * the members do not reach one already converted.
 */
#pragma once
// A consignment as the rule tests save it: each header column named, handed to the rule as the
// editor's field table gives it.
#include "consign/LancamentoConsignacao.h"

#include <QDate>
#include <QString>
#include <QVariant>

struct ConsignacaoTeste {
    int numero = 0;
    QDate data;
    QString origem;
    QString destino;
    QVariant nf;
    QString representante;
    QVariant icms;
    QString cfop;
    QString transportador;
    QString obs;
    QString situacao = QStringLiteral("P");
    QString tipo = QStringLiteral("C");
    QString contaFrete = QStringLiteral("0");
    QString usuario;
    // Not owned: the record pointed to must outlive the save. It is null unless a test sets it.
    const RegistroLido* lido = nullptr;

    operator GravacaoConsignacao() const
    {
        // Optional codes go as null when blank and trimmed otherwise: "  " becomes null, " 5917 "
        // becomes 5917. OBS does not pass through here.
        auto nuloSeVazio = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); };
        GravacaoConsignacao g;
        g.numero = numero;
        g.origem = origem;
        g.usuario = usuario;
        g.lido = lido;
        g.cabecalho = {{QStringLiteral("DTDOCUM"), data},
                       {QStringLiteral("LOJADEST"), destino},
                       {QStringLiteral("NF"), nf},
                       {QStringLiteral("CDCOM"), nuloSeVazio(representante)},
                       {QStringLiteral("ICMS"), icms},
                       {QStringLiteral("CFOP"), nuloSeVazio(cfop)},
                       {QStringLiteral("CDTRANSPORTADOR"), nuloSeVazio(transportador)},
                       {QStringLiteral("OBS"), obs},
                       {QStringLiteral("SITUACAO"), situacao},
                       {QStringLiteral("TIPO"), tipo},
                       {QStringLiteral("CONTAFRETE"), contaFrete}};
        return g;
    }
};
