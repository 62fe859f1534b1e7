#pragma once
// The check the editors and the report filters run on their code edits: each filled code is looked
// up in its table and the name found is written beside it; the first code that names nothing is
// told and ends the check.
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Database;
class QLabel;
class QLineEdit;

enum class BuscaCodigo {
    Texto,     // the code trimmed (BuscaCampo)
    SemTrim,   // the code as typed: a trailing blank is part of it (BuscaCampoSemTrim)
    Numero,    // a whole number; any other text names nothing (BuscaCampoNumerico)
};
// The further condition (`filtroCampo` = `filtroValor`) applies to every kind of lookup.

// One code edit: the field read (`campo`) from `tabela` where `chave` equals the code, into `rotulo`.
struct CodigoConferido {
    QLineEdit* edit = nullptr;
    QLabel* rotulo = nullptr;
    QString campo, chave, tabela;
    BuscaCodigo busca = BuscaCodigo::Texto;
    QString mensagem;                    // told when the code names nothing
    QString filtroCampo;                 // a further condition on the row (`filtroCampo` = `filtroValor`)
    QString filtroValor;
    std::optional<QString> valor;        // the code looked up (a masked edit's digits); none: the edit's text
    bool bipa = false;                   // a beep before the message
    bool caixaSimples = false;           // the plain information box instead of AvisoUsuario
    QString tituloCaixa{};               // that box's title; empty: the program's name
    bool mantemRotulo = false;           // refused, the label keeps its previous text
};

// What a refused code leads to besides the message: the caller moves the focus (default: the
// edit takes it). `motivo` is the message told, or the database error's text.
using RecusaCodigo = std::function<void(const CodigoConferido& codigo, const QString& motivo)>;

// Checks the codes in order. An empty code clears its label and passes. A code whose name is found
// (not blank) writes it into the label. The first code that names nothing clears its label, shows
// its message ("OK", information), calls `recusado` and answers false; a database error goes to
// the error handler, calls `recusado` and answers false too.
bool ConfereCodigos(const QList<CodigoConferido>& codigos, Database& db, const RecusaCodigo& recusado = {});

// The same look-ups without a word, for a window that opens or loads a row before the clerk typed:
// each name found is written beside its code, a code that names nothing (or a failed look-up)
// leaves its label empty. The check above tells it when the clerk leaves the edit or saves.
void MostraDescricoes(const QList<CodigoConferido>& codigos, Database& db);
