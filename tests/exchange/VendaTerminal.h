#pragma once
// One terminal sale as a terminal's sales file holds it: its header, one item of `quantidade` units
// at one price and one instalment of the whole amount, by payment means "BOL".
#include "exchange/ArquivoMovimento.h"

#include <QByteArray>
#include <QDate>
#include <QString>

inline QByteArray VendaDoTerminal(qint64 numero, const char* produto, double quantidade = 1, const char* loja = "001")
{
    RegistroVendaC c;
    c.loja = QString::fromLatin1(loja);
    c.numeroOrigem = numero;
    c.cliente = 5;
    c.data = QDate(2026, 12, 10);
    c.usuario = QStringLiteral("CX");
    c.terminal = QStringLiteral("T01");
    RegistroVendaP p;
    p.loja = c.loja;
    p.item = 1;
    p.produto = QString::fromLatin1(produto);
    p.quantidade = quantidade;
    p.preco = 1000;
    p.terminal = c.terminal;
    RegistroVendaR r;
    r.loja = c.loja;
    r.parcela = 1;
    r.meio = QStringLiteral("BOL");
    r.vencimento = QDate(2027, 1, 10);
    r.dataTitulo = c.data;
    r.valor = static_cast<Centavos>(p.preco * quantidade);
    r.terminal = c.terminal;
    const auto T = OrigemArquivoMovimento::Terminal;
    return (EscreveRegistroC(c, T) + "\r\n" + EscreveRegistroP(p, T) + "\r\n" + EscreveRegistroR(r, T) + "\r\n").toLatin1();
}
