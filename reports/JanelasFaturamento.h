#pragma once
// The menu entries of the billing reports.
void RegistraRelatoriosFaturamento();
