#pragma once
// The menu entries of the commission reports and the billing lists of the representatives.
void RegistraRelatoriosComissao();
