#pragma once
// The district, city and state codes that every address holds: the check of a typed code and the
// name it shows beside its edit.
#include <QString>

class QLabel;

enum class TipoEndereco { Bairro, Cidade, Estado };

// Puts the name of the typed code into the label; an empty code clears it and passes. A code
// that is not registered shows `mensagem` (the type's usual one when empty: "O código do bairro
// não foi encontrado.", "O código da cidade não foi encontrado.", "A sigla do estado não foi
// encontrada.") and answers false; a database error goes to the error handler and answers false.
// The caller puts the focus back on the edit.
bool ConfereCodigoEndereco(TipoEndereco tipo, const QString& codigo, QLabel* rotulo, const QString& mensagem = {});
