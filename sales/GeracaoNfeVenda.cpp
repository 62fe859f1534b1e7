/*
 * Keeps two separate tables of NF-e writers, one for sales and one for other movements, both
 * indexed by the button's model, and stores or looks up a writer there.
 */
#include "sales/GeracaoNfeVenda.h"

#include <array>

namespace {

std::array<GeradorNfeVenda, kModelosNfeVenda>& GeradoresNfeVenda()
{
    // Built on first use, so a writer registered while another source file's globals are
    // initialised finds the table ready, filled with empty functions.
    static std::array<GeradorNfeVenda, kModelosNfeVenda> geradores;
    return geradores;
}

std::array<GeradorNfeVenda, kModelosNfeVenda>& GeradoresNfeOutraMovimentacao()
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

void RegistraGeradorNfeOutraMovimentacao(ModeloNfeVenda modelo, GeradorNfeVenda gerador)
{
    GeradoresNfeOutraMovimentacao()[static_cast<size_t>(modelo)] = std::move(gerador);
}

const GeradorNfeVenda& GeradorNfeOutraMovimentacaoDe(ModeloNfeVenda modelo)
{
    return GeradoresNfeOutraMovimentacao()[static_cast<size_t>(modelo)];
}
