#include "core/Documentos.h"

#include "core/ErroAplicacao.h"

#include <vector>

namespace {

// What a masked edit holds when nothing was typed.
const QString kCnpjVazio = QStringLiteral("  .   .   /    -  ");
const QString kCpfVazio = QStringLiteral("   .   .   -  ");

int valorDoDigito(QChar c)
{
    return c.digitValue();   // the caller took only digits
}

bool ehLetraCnpj(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool ehDigitoAscii(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int digitoVerificador(int soma)
{
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// The two check digits (modulus 11) of the first pesos1.size() characters, compared with the
// characters that follow them.
bool digitosConferem(const QString& s, const std::vector<int>& pesos1, const std::vector<int>& pesos2)
{
    int soma = 0;
    for (size_t i = 0; i < pesos1.size(); ++i)
        soma += valorDoDigito(s[static_cast<int>(i)]) * pesos1[i];
    const int d1 = digitoVerificador(soma);
    soma = 0;
    for (size_t i = 0; i < pesos2.size(); ++i)
        soma += valorDoDigito(s[static_cast<int>(i)]) * pesos2[i];
    const int d2 = digitoVerificador(soma + d1 * 2);
    const int n = static_cast<int>(pesos1.size());
    return s[n] == QChar(u'0' + d1) && s[n + 1] == QChar(u'0' + d2);
}

// Characters from..to (1-based, inclusive) of the text.
QString trecho(const QString& s, int de, int ate)
{
    return s.mid(de - 1, ate - de + 1);
}

} // namespace

QString SoDigitos(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

bool ValidaCpf(const QString& cpf)
{
    const QString s = cpf.trimmed();
    if (s.size() != 11)
        return false;
    // A blank is no digit: a group left blank in the mask would otherwise count as zeros.
    for (const QChar c : s)
        if (!ehDigitoAscii(c))
            return false;
    // Eleven times one digit ("000.000.000-00", "111.111.111-11") meets both check digits and is no
    // one's number, as fourteen times one digit is no CNPJ.
    if (s.count(s[0]) == 11)
        return false;
    return digitosConferem(s, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3});
}

bool ValidaCnpj(const QString& cnpj)
{
    const QString s = cnpj.trimmed().toUpper();
    if (s.size() != 14)
        return false;
    // The first twelve characters are digits or letters (a letter is worth its code less 48, as a
    // digit is), the two check digits digits only.
    for (int i = 0; i < 14; ++i)
        if (!ehDigitoAscii(s[i]) && (i >= 12 || !ehLetraCnpj(s[i])))
            return false;
    // Fourteen times one digit ("00000000000000") meets both check digits and is no one's number.
    if (s.count(s[0]) == 14)
        return false;
    const auto digito = [&](int quantos) {
        int soma = 0;
        for (int i = 0; i < quantos; ++i)
            soma += (s[i].unicode() - u'0') * (2 + (quantos - 1 - i) % 8);
        return digitoVerificador(soma);
    };
    return s[12] == QChar(u'0' + digito(12)) && s[13] == QChar(u'0' + digito(13));
}

QString CaracteresCnpj(const QString& texto)
{
    QString c;
    for (const QChar ch : texto) {
        const QChar m = ch.toUpper();
        if (ehDigitoAscii(m) || ehLetraCnpj(m))
            c += m;
    }
    return c;
}

QString TiraMascara(const QString& texto, const QString& tipo)
{
    const QString& t = texto;
    if (tipo == QLatin1String("Cgc"))
        return (trecho(t, 1, 2) + trecho(t, 4, 6) + trecho(t, 8, 10) + trecho(t, 12, 15) + trecho(t, 17, 18)).toUpper();
    if (tipo == QLatin1String("Cpf"))
        return trecho(t, 1, 3) + trecho(t, 5, 7) + trecho(t, 9, 11) + trecho(t, 13, 14);
    if (tipo == QLatin1String("Cep"))
        return trecho(t, 1, 5) + trecho(t, 7, 9);
    if (tipo == QLatin1String("Plano"))
        return (trecho(t, 1, 2) + trecho(t, 4, 5) + trecho(t, 7, 8) + trecho(t, 10, 13)).trimmed();
    return QString();
}

bool VerificaCpfCnpj(const QString& texto, const QString& tipo)
{
    if (texto.isEmpty())
        return true;
    if (tipo == QLatin1String("Cpf") && texto != kCpfVazio && !ValidaCpf(TiraMascara(texto, tipo))) {
        AvisoUsuario(QStringLiteral("CPF inválido."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    if (tipo == QLatin1String("Cgc") && texto != kCnpjVazio && texto != QLatin1Char(' ') + kCnpjVazio
        && !ValidaCnpj(TiraMascara(texto, tipo))) {
        AvisoUsuario(QStringLiteral("CNPJ inválido."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    return true;
}
