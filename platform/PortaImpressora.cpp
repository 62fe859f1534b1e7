#include "platform/PortaImpressora.h"

#include "platform/Caminhos.h"

#include <QFile>
#include <QSettings>

const QStringList& PortasImpressora()
{
    static const QStringList portas = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("LPT1"),
                                       QStringLiteral("LPT2")};
    return portas;
}

QString DispositivoDaPorta(const QString& porta)
{
    static const char* const padroes[] = {"/dev/ttyS0", "/dev/ttyS1", "/dev/lp0", "/dev/lp1"};
    const int i = PortasImpressora().indexOf(porta.trimmed().toUpper());
    if (i < 0)
        return {};
    const QSettings s(caminhos::local(QStringLiteral("c:\\tolvar\\conexao.ini")), QSettings::IniFormat);
    return s.value(QStringLiteral("portas/") + PortasImpressora().at(i), QString::fromLatin1(padroes[i])).toString();
}

bool EscrevePorta(const QString& porta, const QByteArray& bytes, QString* erro)
{
    const QString dispositivo = DispositivoDaPorta(porta);
    if (dispositivo.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("A porta ") + porta + QStringLiteral(" não existe.");
        return false;
    }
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
            *erro = QStringLiteral("Erro de entrada/saída na porta ") + porta + QStringLiteral(": ") + f.errorString();
        return false;
    }
    const bool escrito = f.write(bytes) == bytes.size() && f.flush();
    if (!escrito && erro)
        *erro = QStringLiteral("Erro de entrada/saída na porta ") + porta + QStringLiteral(": ") + f.errorString();
    f.close();
    return escrito;
}
