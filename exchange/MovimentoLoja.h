#pragma once
// Store files between two installations of the system: a store's sales of a period written as
// the records of a sales movement file without terminal ("LOJA" + store + ddmmyyyy + hhnnss +
// ".PDV"), and the name rule the office checks before posting one.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class Transaction;

// The chosen folder (a Windows path; a "\" added when missing) and the file's name.
QString NomeArquivoMovimentoLoja(const QString& pastaWindows, const QString& loja, const QDateTime& quando);
// The store a file's name declares ("LOJA" + store + 14 digits + ".PDV", case ignored); empty when the
// name is not of that form.
QString LojaDoArquivoMovimentoLoja(const QString& nomeArquivo);

// The store's sales (TBOLETO "V") dated in the period, by date and number: each header's C record, its
// items' P records and its instalments' R records. `progresso` runs before each header (index, count).
// A value that does not fit its field refuses the run (ErroArquivoMovimento naming the sale).
QStringList LinhasMovimentoLoja(Transaction& transacao, const QString& loja, const QDate& de, const QDate& ate,
                                const std::function<void(int, int)>& progresso = {});
