#pragma once
// A lookup window (TFrm_TelaCampo) its caller fills by hand rather than through AbreBusca: sorted
// through the main window and shown, as AbreBusca shows its own. Kept apart from UnitTelaCampo.h,
// which most windows include, so that the few callers pull in only this.
class QString;
class TFrm_TelaCampo;

// Sorts the window's query through the main window's OrdenaPesquisa by `ordem` (empty: as it is)
// and shows the window modally. A query that cannot be opened goes to the error handler and the
// window is freed without showing: false then.
bool MostraBuscaOrdenada(TFrm_TelaCampo* tela, const QString& ordem);
