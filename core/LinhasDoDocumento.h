#pragma once
// The line table of a document editor whose lines wait in an in-memory table until the save (a
// quote's products, a sale's or a purchase's products and instalments): its columns written as a
// table, the line total, the checks before altering or removing a line and the removal that keeps
// the lines numbered 1 to n.
#include "db/Decimal.h"
#include "db/Field.h"

#include <functional>
#include <initializer_list>

class DataSet;
class MemTable;
class QString;

// One stored column of a line table: its name, type and (for text) size.
struct CampoDaLinha {
    const char* nome;
    FieldType tipo;
    int tamanho = 0;
};
// Replaces the table's columns by `campos`, in their order; calculated columns are added after.
void DefineCamposDaLinha(MemTable& linhas, std::initializer_list<CampoDaLinha> campos);
// Shows the columns as money (",0.00").
void FormataMoedaDaLinha(DataSet& linhas, std::initializer_list<const char*> campos);
// Adds the calculated column `total` to the line table: the line's value (core/ValorDaLinha.h) of
// the three columns named (the price and discount at `casasDoPreco`), an exact decimal of two
// places shown as money; `mais` computes the table's other calculated columns.
void ColunaValorDaLinha(DataSet& linhas, const char* total, const char* preco, const char* desconto,
                        const char* quantidade, std::function<void(DataSet&)> mais = {}, int casasDoPreco = 2);

// The sum of the money column `coluna` over every line, the table left on the line it was on.
Decimal SomaDaColunaDaLinha(DataSet& linhas, const char* coluna);

// False, after "Arquivo vazio.", when the table has no line to alter or remove.
bool TemLinhaParaEditar(MemTable& linhas);
// Asks "Deseja excluir o produto <produto> ?, este registro será definitivamente excluído.
// Confirma ?"; true when the clerk confirms.
bool ConfirmaExclusaoDoProduto(const QString& produto);
// Removes the current line; the lines numbered above it in `campoNumero` move down one, so that the
// numbers have no gap. The table is left on its first line.
void RemoveLinhaNumerada(MemTable& linhas, const QString& campoNumero);
