#include "core/Documentos.h"

#include "core/ErroAplicacao.h"

#include <QRegularExpression>

#include <algorithm>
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

int DigitoChaveNfe(const QString& chave43)
{
    if (chave43.size() != 43)
        return -1;
    int soma = 0;
    for (int i = 0; i < 43; ++i) {
        const QChar c = chave43[i];
        // cUF and AAMM come before the issuer's fourteen places: only those may hold letters.
        if (!ehDigitoAscii(c) && !(ehLetraCnpj(c) && i >= 6 && i < 20))
            return -1;
        soma += (c.unicode() - u'0') * (2 + (42 - i) % 8);
    }
    return digitoVerificador(soma);
}

QString RecusaChaveNfe(const QString& chave, const NotaDaChaveNfe& nota)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9]{6}[0-9A-Z]{14}[0-9]{24}$"));
    if (!forma.match(chave).hasMatch())
        return QStringLiteral("A chave de acesso da NF-e tem 44 dígitos (a informada tem %1 caracteres: %2).")
            .arg(chave.size())
            .arg(chave);
    if (DigitoChaveNfe(chave.left(43)) != chave[43].digitValue())
        return QStringLiteral("O dígito verificador da chave de acesso %1 não confere: a chave foi digitada ou lida errada.")
            .arg(chave);
    // cUF (2), AAMM (4), the issuer (14), the model (2), the series (3), the number (9).
    const QString emitente = chave.mid(6, 14);
    const QString cnpj = CaracteresCnpj(nota.cnpj);
    const QString cpf = SoDigitos(nota.cpf);
    const QString doFornecedor = !cnpj.isEmpty() ? cnpj : cpf.isEmpty() ? QString() : QStringLiteral("000") + cpf;
    // "o fornecedor" as a subject ("O fornecedor") and after "de" ("do fornecedor").
    const QString quem = nota.emitente.trimmed();
    const QString sujeito = quem.left(1).toUpper() + quem.mid(1);
    const QString deQuem = QStringLiteral("d") + quem;
    if (doFornecedor.isEmpty())
        return QStringLiteral("%1 não tem CNPJ nem CPF cadastrado para conferir com o da chave de acesso (%2).")
            .arg(sujeito, emitente);
    if (emitente != doFornecedor)
        return QStringLiteral("O CNPJ/CPF do emitente na chave de acesso (%1) não é o %2 (%3).")
            .arg(emitente, deQuem, !cnpj.isEmpty() ? cnpj : cpf);
    const QString modelo = chave.mid(20, 2);
    if (nota.modelo.trimmed() != modelo)
        return QStringLiteral("O modelo na chave de acesso (%1) não é o modelo da nota (%2).")
            .arg(modelo, nota.modelo.trimmed().isEmpty() ? QStringLiteral("vazio") : nota.modelo.trimmed());
    // The series and the number are compared as numbers: the key writes them with leading zeros.
    const auto numeroDe = [](const QString& texto, bool* ok) {
        const QString t = texto.trimmed();
        *ok = t.isEmpty() || std::all_of(t.cbegin(), t.cend(), [](QChar c) { return ehDigitoAscii(c); });
        return t.isEmpty() ? 0LL : t.toLongLong();
    };
    bool serieOk = false;
    const qint64 serie = numeroDe(nota.serie, &serieOk);
    if (!serieOk || serie != chave.mid(22, 3).toLongLong())
        return QStringLiteral("A série na chave de acesso (%1) não é a série da nota (%2).")
            .arg(chave.mid(22, 3).toLongLong())
            .arg(nota.serie.trimmed().isEmpty() ? QStringLiteral("vazia") : nota.serie.trimmed());
    const QString digitosNumero = SoDigitos(nota.numero);
    if (digitosNumero.isEmpty() || digitosNumero.toLongLong() != chave.mid(25, 9).toLongLong())
        return QStringLiteral("O número na chave de acesso (%1) não é o número da nota (%2).")
            .arg(chave.mid(25, 9).toLongLong())
            .arg(nota.numero.trimmed());
    return QString();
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
