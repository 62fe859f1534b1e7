#pragma once
// The menu entries of the commission reports and of the yearly sales by representative.
void RegistraRelatoriosComissao();
