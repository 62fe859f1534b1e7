#pragma once
// The commit point and the undo of a window's own work on the main transaction. In the program
// they are the session's commit point, the main window's GravaBanco (a failed commit is told and
// rolled back there) and CancelaEVoltaBanco; without one the transaction given is committed or
// rolled back retaining.
#include <exception>

class Transaction;

// False when the commit failed (already told and undone).
bool GravaTransacao(Transaction& transacao);
void DesfazTransacao(Transaction& transacao);
// The undo of a failed save, then its error told.
void DesfazTransacao(Transaction& transacao, const std::exception& erro);
