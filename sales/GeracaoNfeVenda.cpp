#include "sales/GeracaoNfeVenda.h"

#include <array>

namespace {

std::array<GeradorNfeVenda, kModelosNfeVenda>& GeradoresNfeVenda()
{
    static std::array<GeradorNfeVenda, kModelosNfeVenda> geradores;
    return geradores;
}

} // namespace

void RegistraGeradorNfeVenda(ModeloNfeVenda modelo, GeradorNfeVenda gerador)
{
    GeradoresNfeVenda()[static_cast<size_t>(modelo)] = std::move(gerador);
}

const GeradorNfeVenda& GeradorNfeVendaDe(ModeloNfeVenda modelo)
{
    return GeradoresNfeVenda()[static_cast<size_t>(modelo)];
}
