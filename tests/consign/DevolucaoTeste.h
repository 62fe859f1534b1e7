/*
 * Gathers the header of a consignment return in plain members and turns itself into a
 * GravacaoDevConsignacao by implicit conversion, so a filled DevolucaoTeste can stand wherever
 * that type is expected.
 */
#pragma once
// A consignment return as the rule tests save it: each header column named, handed to the rule as
// the editor's field table gives it.
#include "consign/DevolucaoConsignacao.h"

#include <QDate>
#include <QString>
#include <QVariant>

struct DevolucaoTeste {
    int numero = 0;
    int consignacao = 0;
    QDate data;
    QString origem;
    QString destino;
    QString representante;
    QString obs;
    QVariant nf;
    bool vende = false;
    QVariant icms;
    QString cfop;

    operator GravacaoDevConsignacao() const
    {
        // Blank text becomes a null QVariant and the rest is trimmed, so " 5918 " gives "5918" and
        // "  " gives null. Only representante and cfop pass through it: origem, destino and obs go
        // as they stand, even when empty.
        auto nuloSeVazio = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); };
        GravacaoDevConsignacao g;
        g.numero = numero;
        g.cabecalho = {{QStringLiteral("DTDOCUM"), data},
                       {QStringLiteral("NDOCUM1"), consignacao},
                       {QStringLiteral("NF"), nf},
                       {QStringLiteral("LOJAORIG"), origem},
                       {QStringLiteral("LOJADEST"), destino},
                       {QStringLiteral("CDCOM"), nuloSeVazio(representante)},
                       {QStringLiteral("ICMS"), icms},
                       {QStringLiteral("CFOP"), nuloSeVazio(cfop)},
                       {QStringLiteral("VENDE"), vende ? QStringLiteral("S") : QStringLiteral("N")},
                       {QStringLiteral("OBS"), obs}};
        return g;
    }
};
