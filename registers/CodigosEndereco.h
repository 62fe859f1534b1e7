#pragma once
// The district, city and state codes that every address holds: the check of a typed code, the
// name it shows beside its edit, and the lookup that picks one.
#include <QString>

class QLabel;
class QLineEdit;
class TDmQuiroval;
struct BuscaTelaCampo;

enum class TipoEndereco { Bairro, Cidade, Estado };

// Puts the name of the typed code into the label; an empty code clears it and passes. A code
// that is not registered shows `mensagem` (the type's usual one when empty: "O código do bairro
// não foi encontrado.", "O código da cidade não foi encontrado.", "A sigla do estado não foi
// encontrada.") and answers false; a database error goes to the error handler and answers false.
// The caller puts the focus back on the edit.
bool ConfereCodigoEndereco(TipoEndereco tipo, const QString& codigo, QLabel* rotulo, const QString& mensagem = {});

// A city chosen fills its state: the letters of the state of the city whose code is `cidade` go
// into `estado` and the state's name into `rotuloEstado`. Nothing changes for an empty or unknown
// city, or a city whose state is not registered; a database error goes to the error handler.
void EstadoDaCidade(const QString& cidade, QLineEdit* estado, QLabel* rotuloEstado);

// The lookup of an address code as the address editors open it: the register's query of the data
// module over all its rows, the name's columns, key and description, the caption and the register's
// menu entry for the right of its "Incluir" (the states have no "Incluir"). A caller adds the order
// and the search caption its lookup has.
BuscaTelaCampo BuscaEndereco(TipoEndereco tipo, TDmQuiroval& dm);
