/*
 * Helpers for the item lines of a document held in a data set: checks before editing or deleting,
 * renumbering after a deletion, field definitions, and the calculated value column with its total.
 * They act on the data set's current row or walk it from the first row, so the cursor matters to
 * callers.
 */
#include "core/LinhasDoDocumento.h"

#include "core/UnitUtil.h"
#include "core/ValorDaLinha.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "db/MemTable.h"

#include <QString>

bool TemLinhaParaEditar(MemTable& linhas)
{
    if (!linhas.isEmpty())
        return true;
    AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}

bool ConfirmaExclusaoDoProduto(const QString& produto)
{
    return AvisoUsuario(QStringLiteral("Deseja excluir o produto ") + produto.trimmed() +
                            QStringLiteral(" ?, este registro será definitivamente excluído. Confirma ?"),
                        QStringLiteral("SN"), QStringLiteral("P"));
}

void RemoveLinhaNumerada(MemTable& linhas, const QString& campoNumero)
{
    // Read before the removal, which moves the cursor to another row. Deleting 2 from 1, 2, 3, 4
    // turns 3 into 2 and 4 into 3, so the numbering stays without gaps.
    const int excluido = linhas.fieldByName(campoNumero).asInteger();
    linhas.remove();
    {
        // Its own block, so that the controls are live again before the final move to the first
        // row.
        const DataSet::ControlsDisabled parado(linhas);
        for (linhas.first(); !linhas.eof(); linhas.next()) {
            const int n = linhas.fieldByName(campoNumero).asInteger();
            if (n > excluido) {
                linhas.edit();
                linhas.fieldByName(campoNumero).setValue(n - 1);
                linhas.post();
            }
        }
    }
    linhas.first();
}

void DefineCamposDaLinha(MemTable& linhas, std::initializer_list<CampoDaLinha> campos)
{
    // Cleared first, so the list given replaces earlier definitions instead of adding to them.
    linhas.clearFieldDefs();
    for (const CampoDaLinha& c : campos)
        linhas.addFieldDef(QLatin1String(c.nome), c.tipo, c.tamanho);
}

void FormataMoedaDaLinha(DataSet& linhas, std::initializer_list<const char*> campos)
{
    for (const char* c : campos)
        linhas.setDisplayFormat(QLatin1String(c), QStringLiteral(",0.00"));
}

void ColunaValorDaLinha(DataSet& linhas, const char* total, const char* preco, const char* desconto,
                        const char* quantidade, std::function<void(DataSet&)> mais, int casasDoPreco)
{
    linhas.addCalcField(QLatin1String(total), FieldType::Decimal, 18, 2);
    // The handler keeps the name pointers, not copies of the text, so they must outlive it, as
    // string literals do. `mais` runs after the total is set and can read it.
    linhas.setOnCalcFields([=, mais = std::move(mais)](DataSet& d) {
        d.fieldByName(QLatin1String(total)).setValue(QVariant::fromValue(ValorDaLinha(d, preco, desconto, quantidade, casasDoPreco)));
        if (mais)
            mais(d);
    });
    linhas.setDisplayFormat(QLatin1String(total), QStringLiteral(",0.00"));
}

Decimal SomaDaColunaDaLinha(DataSet& linhas, const char* coluna)
{
    Decimal soma(0, 2);
    // The scan moves the cursor, so the row is noted first and restored while the controls are
    // still disabled.
    const int atual = linhas.recNo();
    const DataSet::ControlsDisabled percurso(linhas);   // the grid catches up once
    for (linhas.first(); !linhas.eof(); linhas.next())
        SomaDaLinha(soma, ExatoDaLinha(linhas.fieldByName(QLatin1String(coluna))));
    if (atual >= 0)
        linhas.moveTo(atual);
    return soma;
}
