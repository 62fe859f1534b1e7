#pragma once
// The menu entries of the maintenance windows: database optimisation and copy, the logs, the
// clean-ups, purges and fix-ups of stored data; and the desktop's exit with the backup reminder.
void RegistraJanelasManutencao();
