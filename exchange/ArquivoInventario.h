#pragma once
// The store inventory file: one record per stock row, the store, the count date, the product and
// its balance at fixed positions (1-47), then, after a comma, the row's colour as stored (no
// padding; a row without colour ends in the comma). A record of 47 characters (an earlier
// installation's) carries no colour and counts every row of the product in the store.
#include <QDate>
#include <QString>

struct RegistroInventario {
    QString loja;
    QDate data;
    QString produto;
    double quantidade = 0;
    QString status;
    bool comCor = false;        // the record names its row's colour
    QString cor;
};

// The record's line; a balance that needs more than 8 characters before the comma is refused
// (ErroArquivoMovimento naming the product).
QString EscreveRegistroInventario(const RegistroInventario& r);
// The record of a line; a date or quantity that cannot be read throws ErroArquivoMovimento.
RegistroInventario LeRegistroInventario(const QString& linha);
