#pragma once
// The financial reports in the main menu's table of entries.
void RegistraRelatoriosFinanceiros();
