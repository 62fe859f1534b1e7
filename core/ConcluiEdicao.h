#pragma once
// A save may start without the field being typed losing the focus: a click on a bar panel (which
// takes no focus), Page Down, a function key. Before such a save reads anything, the field is left
// as Tab leaves it, so that its exit checks run and what it shows is what the save reads.
#include <optional>

class DbError;
class QLineEdit;
class QString;
class QWidget;

// Leaves the field being typed inside `janela` (its exit handlers run, queued ones included) by
// moving the focus to `foco` (a hidden field of the window that checks nothing; nullptr: one the
// window keeps for this), then gives the focus back to the field. False when an exit refused what
// was typed: it kept or put the focus on a field of its own (after its message), and the save
// must stop.
bool ConcluiEdicao(QWidget* janela, QWidget* foco = nullptr);

// Called by an exit that only warns (a duplicate CPF, a representative not found but kept) and
// still puts the focus back on its field: the save that left the field goes on.
void SaidaSoAvisa(QWidget* janela);

// The number typed in a field (br::leNumero); for text that is not one, nullopt after the message
// that says how to type it, with the focus on the field.
std::optional<double> LeNumeroDoCampo(QLineEdit* campo);

// The name a clerk knows a field by: the text of the label whose buddy it is (without "&" and the
// closing ":"), else its accessible name, else its object name without "Edt_".
QString NomeDoCampo(const QWidget* campo);

// The message of a text longer than its column (DbError::textTooLong), naming the field of `janela`
// that writes that column (the edit whose "colunaCadastro" property names it, else the edit
// "Edt_<column>"), which takes the focus: "O campo "Nome" aceita no máximo 40 caracteres.". No such
// field: the column's name. Empty for any other error.
QString MensagemTextoLongo(const DbError& erro, QWidget* janela);
