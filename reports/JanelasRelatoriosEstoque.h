#pragma once
// The menu entries of the stock reports.
void RegistraRelatoriosEstoque();
