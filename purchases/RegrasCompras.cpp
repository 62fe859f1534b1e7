#include "purchases/RegrasCompras.h"

#include "core/ErroAplicacao.h"
#include "db/Field.h"
#include "db/MemTable.h"

void RateiaCompra(MemTable& itens, const Decimal& desconto, const Decimal& frete)
{
    const double valorDesconto = desconto.toDouble();
    const double valorFrete = frete.toDouble();
    if (valorDesconto == 0 && valorFrete == 0)
        return;
    DataSet::ControlsDisabled parado(itens);
    const int atual = itens.recNo();
    double base = 0;
    for (itens.first(); !itens.eof(); itens.next()) {
        const double quantidade = itens.fieldByName(QStringLiteral("QUANTFAT")).asFloat();
        if (quantidade == 0) {
            itens.moveTo(atual);
            throw ErroDeEntrada(QStringLiteral("O item %1 está sem quantidade: o frete e o desconto não podem ser rateados.")
                                    .arg(itens.fieldByName(QStringLiteral("ITEM")).asInteger()));
        }
        base += quantidade * itens.fieldByName(QStringLiteral("PRUNIT")).asFloat();
    }
    if (base == 0) {
        itens.moveTo(atual);
        throw ErroDeEntrada(QStringLiteral("Os produtos estão sem preço: o frete e o desconto não podem ser rateados."));
    }
    for (itens.first(); !itens.eof(); itens.next()) {
        const double quantidade = itens.fieldByName(QStringLiteral("QUANTFAT")).asFloat();
        const double peso = quantidade * itens.fieldByName(QStringLiteral("PRUNIT")).asFloat() / base;
        itens.edit();
        if (valorDesconto != 0)
            itens.fieldByName(QStringLiteral("DESCONTORATEIO")) = valorDesconto * peso / quantidade;
        if (valorFrete != 0)
            itens.fieldByName(QStringLiteral("FRETE")) = valorFrete * peso / quantidade;
        itens.post();
    }
    itens.moveTo(atual);
}
