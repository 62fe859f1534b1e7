#pragma once
// The posting of a sales movement file (terminal or store) as back-office sales, without windows:
// each C record a header of CABVENDAS numbered by GEN_BOLETOVENDAS, each P record an item with
// its stock movement "51" and the product's last sale date, each R record its receivable or
// account entry (by MEIOPGTO.FINMEIO) and its instalment, as the sale entry leaves them.
//
// A sale (its C record with the P and R records that follow it) is one unit: it is posted inside
// a savepoint of the caller's transaction and the caller's `confirma` runs after its last line.
// Any failure takes the whole sale back, logs the step's text with the line and passes over the
// sale's remaining lines; the file's other sales go on. So a file with a failed sale, read again,
// skips the sales already posted (found by their number at origin) and tries the failed one.
//
// The file comes from outside: a sale whose store is not in LOJA, whose payment means is not in
// MEIOPGTO, or whose account entry names an account CONTA does not hold is not posted. Every value
// reaches SQL as a parameter.
//
// The sold quantity moves one stock row of the product in the item's store: the row without
// colour or, when there is none, the first in colour order; the movement and the item carry that
// row's colour. A product without a row there gets its movement and no stock change.
#include "exchange/ArquivoMovimento.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class Transaction;

struct OpcoesRecebeVendas {
    OrigemArquivoMovimento origem = OrigemArquivoMovimento::Terminal;
    // The lines of the log grid: "Processando Arquivo ", the errors, "Importado Arquivo ".
    std::function<void(const QString&)> registra;
    // The status panel: " - Importando Boleto N* " … or " já importado do terminal ".
    std::function<void(const QString&)> situacao;
    // Before each line (index from 0, count of lines): the import's labels and progress bar.
    std::function<void(int, int)> progresso;
    // After each sale's last line: the caller's commit.
    std::function<void()> confirma;
    // Checks a sale's header before anything of it is posted; a throw (ErroArquivoMovimento) refuses
    // the sale. The store import checks the file's own store.
    std::function<void(const RegistroVendaC&, int linha)> confereCabecalho;
    // The store import: the first failure ends the run (ErroArquivoMovimento with the step's text
    // and the line); the sale is taken back first.
    bool paraNaFalha = false;
    // The moment the status texts show; invalid: now.
    std::function<QDateTime()> relogio;
};

struct ResultadoRecebeVendas {
    int postadas = 0;
    int jaImportadas = 0;
    int falhas = 0;
    bool completo() const { return falhas == 0; }
};

// Posts the lines of one file (`arquivo` is the path the log names). The sale's own statements run
// in `transacao`; confirma commits each sale.
ResultadoRecebeVendas RecebeVendas(Transaction& transacao, const QString& arquivo, const QStringList& linhas,
                                   const OpcoesRecebeVendas& opcoes);
