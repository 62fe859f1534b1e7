#include "core/LinhasDoDocumento.h"

#include "core/UnitUtil.h"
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
    const int excluido = linhas.fieldByName(campoNumero).asInteger();
    linhas.remove();
    {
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
    linhas.clearFieldDefs();
    for (const CampoDaLinha& c : campos)
        linhas.addFieldDef(QLatin1String(c.nome), c.tipo, c.tamanho);
}

void FormataMoedaDaLinha(DataSet& linhas, std::initializer_list<const char*> campos)
{
    for (const char* c : campos)
        linhas.setDisplayFormat(QLatin1String(c), QStringLiteral(",0.00"));
}

double TotalLiquidoDaLinha(DataSet& linha, const char* preco, const char* desconto, const char* quantidade)
{
    return (linha.fieldByName(QLatin1String(preco)).asFloat() - linha.fieldByName(QLatin1String(desconto)).asFloat()) *
           linha.fieldByName(QLatin1String(quantidade)).asFloat();
}
