#pragma once
// The serial and parallel ports of the workstation that label printers hang on, "opened as files":
// each port name the windows offer ("COM1", "COM2", "LPT1", "LPT2") is the device of the
// installation's setting ([portas] in conexao.ini, e.g. COM1=/dev/ttyS0), with the usual Linux
// device as the default. A setting "fila:NAME" sends the port's bytes to the raw print queue NAME
// instead, through the queue program ([portas] programa, default "lp") run with arguments, never a
// shell. Only those names are accepted; the device path and the queue are never taken from what a
// user types.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The port names a label window offers.
const QStringList& PortasImpressora();

// The device of the port name ("fila:NAME" for a queue); empty for a name that is not a port.
QString DispositivoDaPorta(const QString& porta);

// Writes the bytes to the port's device, opened for writing, then closes it. False with the
// reason (naming the device or queue) when the name is no port, its device does not exist (it is
// never created) or cannot be opened or written, or the queue refuses the job.
bool EscrevePorta(const QString& porta, const QByteArray& bytes, QString* erro);
