/*
 * Sends raw bytes to a printer port, either by writing to a device file or by piping them to a
 * print queue program. The port name is first turned into a device through the settings, and the
 * form of that value picks the way. Both ways block the caller and report failure as false plus a
 * message, which is skipped when the caller passes no string for it.
 */
#include "platform/PortaImpressora.h"

#include "platform/Caminhos.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

namespace {

const QString kPrefixoFilaPorta = QStringLiteral("fila:");

// A value of the installation's [portas] section.
QString ConfiguracaoPortas(const QString& chave, const QString& padrao)
{
    const QSettings s(caminhos::conexaoIni(), QSettings::IniFormat);
    return s.value(QStringLiteral("portas/") + chave, padrao).toString();
}

// The job on the queue's program's standard input: the queue's name is an argument of its own.
bool EscreveFilaPorta(const QString& porta, const QString& fila, const QByteArray& bytes, QString* erro)
{
    const QString nome = QStringLiteral("A fila de impressão ") + fila + QStringLiteral(" da porta ") + porta;
    // Returns false so that each failure below can fill the message and leave in one statement.
    auto falha = [&](const QString& motivo) {
        if (erro)
            *erro = nome + QStringLiteral(" não recebeu a impressão: ") + motivo;
        return false;
    };
    // A name of its own, never taken for one of the program's options.
    static const QRegularExpression nomeValido(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.@-]*$"));
    // The first character can't be '-', which the program would read as an option. An empty name,
    // from a setting of just "fila:", is refused here too.
    if (!nomeValido.match(fila).hasMatch())
        return falha(QStringLiteral("nome de fila inválido."));
    const QString programa = ConfiguracaoPortas(QStringLiteral("programa"), QStringLiteral("lp"));
    QProcess p;
    p.start(programa, {QStringLiteral("-d"), fila, QStringLiteral("-o"), QStringLiteral("raw")});
    if (!p.waitForStarted(10000))
        return falha(p.errorString());
    p.write(bytes);
    // End of input tells the program that the job is complete; without it, a program reading to
    // the end would wait until the timeout below.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Gives the killed process a moment to end before p is destroyed.
        p.waitForFinished(1000);
        return falha(QStringLiteral("o programa de impressão não terminou."));
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return falha(QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    return true;
}

} // namespace

const QStringList& PortasImpressora()
{
    // The order matters: DispositivoDaPorta uses the index in this list to pick the default
    // device.
    static const QStringList portas = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("LPT1"),
                                       QStringLiteral("LPT2")};
    return portas;
}

QString DispositivoDaPorta(const QString& porta)
{
    static const char* const padroes[] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/lp0", "/dev/lp1"};
    // Case and outer blanks don't count: " com2 " gives index 1, so the key read is COM2 and the
    // default is /dev/ttyS1. A setting that is present but empty gives an empty device, which
    // EscrevePorta reports like an unknown port.
    const int i = PortasImpressora().indexOf(porta.trimmed().toUpper());
    if (i < 0)
        return {};
    return ConfiguracaoPortas(PortasImpressora().at(i), QString::fromLatin1(padroes[i]));
}

bool EscrevePorta(const QString& porta, const QByteArray& bytes, QString* erro)
{
    const QString dispositivo = DispositivoDaPorta(porta);
    if (dispositivo.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("A porta ") + porta + QStringLiteral(" não existe.");
        return false;
    }
    if (dispositivo.startsWith(kPrefixoFilaPorta))
        return EscreveFilaPorta(porta, dispositivo.mid(kPrefixoFilaPorta.size()), bytes, erro);
    QFile f(dispositivo);
    // A device that is not there is told, never created as a file that would "print" with success.
    if (!f.exists()) {
        if (erro)
            *erro = QStringLiteral("A porta ") + porta + QStringLiteral(" (") + dispositivo
                    + QStringLiteral(") não foi encontrada neste computador.");
        return false;
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
        if (erro)
            *erro = QStringLiteral("Erro de entrada/saída na porta ") + porta + QStringLiteral(" (") + dispositivo +
                    QStringLiteral("): ") + f.errorString();
        return false;
    }
    // QFile buffers writes, so a full count alone doesn't show that the device took the bytes; the
    // flush does. The error text is read before close, which clears it.
    const bool escrito = f.write(bytes) == bytes.size() && f.flush();
    if (!escrito && erro)
        *erro = QStringLiteral("Erro de entrada/saída na porta ") + porta + QStringLiteral(" (") + dispositivo +
                QStringLiteral("): ") + f.errorString();
    f.close();
    return escrito;
}
