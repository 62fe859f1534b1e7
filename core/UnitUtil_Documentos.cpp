// CPF, CNPJ, CEP, telephone and account-plan texts, e-mail syntax and dates typed in edits.
#include "core/UnitUtil.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// What a masked edit holds when nothing was typed.
const QString kCnpjVazio = QStringLiteral("  .   .   /    -  ");
const QString kCpfVazio = QStringLiteral("   .   .   -  ");

// A document column of blanks (a person without CPF is stored as 11 blanks), or its empty mask.
bool documentosTextoVazio(const QString& texto)
{
    for (const QChar c : texto)
        if (!c.isSpace() && c != u'.' && c != u'-' && c != u'/')
            return false;
    return true;
}
const QString kCepVazio = QStringLiteral("     -   ");
const QString kPlanoVazio = QStringLiteral("        . ");
const QString kDiaMesVazio = QStringLiteral("  -  ");

void mensagemSimples(const QString& texto)
{
    ui::message(QCoreApplication::applicationName(), texto, ui::Icon::None, ui::Button::Ok);
}

int valorDoDigito(QChar c)
{
    return c.isDigit() ? c.digitValue() : 0;   // a non-digit counts as 0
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

bool ehUm36(const QString& s, int i)
{
    if (i < 0 || i >= s.size())
        return false;
    const QChar c = s[i];
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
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

QString FormataCpf(const QString& texto)
{
    if (documentosTextoVazio(texto))
        return QString();
    const QString d = SoDigitos(texto);
    if (d.size() != 11) {
        mensagemSimples(QStringLiteral("CPF tem que ter 11 (onze) números."));
        return QString();
    }
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

QString FormataCnpj(const QString& texto)
{
    if (documentosTextoVazio(texto))
        return QString();
    const QString d = CaracteresCnpj(texto);
    if (d.size() != 14) {
        mensagemSimples(QStringLiteral("CNPJ tem que ter 14 (quatorze) numeros."));
        return texto;
    }
    return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
}

QString FormataCep(const QString& texto)
{
    if (texto == kCepVazio || texto == QLatin1String("    -  ") || texto.trimmed().isEmpty())
        return QString();
    const QString d = SoDigitos(texto);
    if (d.size() != 8) {
        mensagemSimples(QStringLiteral("CEP tem que ter 8 (oito) numeros e o digitado está assim: ") + texto);
        return QString();
    }
    return d.mid(0, 5) + u'-' + d.mid(5, 3);
}

QString FormataTelefone(const QString& texto)
{
    // A number stored already masked ("(19) 98765-4321") is shown as it is, not masked again; an
    // eleven-digit mobile keeps its five-digit prefix.
    if (SoDigitos(texto) != texto)
        return texto;
    if (texto.size() == 11)
        return u'(' + texto.mid(0, 2) + u')' + texto.mid(2, 5) + u'-' + texto.mid(7, 4);
    return u'(' + texto.mid(0, 2) + u')' + texto.mid(2, 4) + u'-' + texto.mid(6, 4);
}

QString TelefoneComMascara(const QString& telefone)
{
    const QString t = telefone.trimmed();
    if (t.size() != 10 || !std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }))
        return telefone;
    return QStringLiteral("(") + t.mid(0, 2) + QStringLiteral(") ") + t.mid(2, 4) + QStringLiteral("-") + t.mid(6, 4);
}

QString FormataDiaMes(const QString& texto)
{
    // The day-month edit's mask is 99/99: its empty form is "  /  " as well as the "  -  " of the
    // old date separator; either would otherwise be stored as a lone "/".
    if (texto == kDiaMesVazio || texto == QLatin1String("  /  ") || texto.trimmed().isEmpty())
        return QString();
    const QString d = SoDigitos(texto);
    return d.mid(0, 2) + u'/' + d.mid(2, 2);
}

QString FormataPlano(const QString& texto)
{
    if (texto == kPlanoVazio || texto.trimmed().isEmpty())
        return QString();
    return texto.mid(0, 2) + u'.' + texto.mid(2, 2) + u'.' + texto.mid(4, 2) + u'.' + texto.mid(6, 4);
}

bool ValidaEmail(const QString& email)
{
    const QString& s = email;
    if (s.size() > 50 || s.isEmpty())
        return false;
    if (s[0] == u'@' || s[0] == u'.' || s[0] == u'-')
        return false;
    if (s.count(u'@') != 1)
        return false;
    const int arroba = s.indexOf(u'@');
    if (!ehUm36(s, arroba - 1) || !ehUm36(s, arroba + 1))
        return false;
    for (int i = 1; i < s.size(); ++i) {
        const bool anteriorPontoOuHifen = s[i - 1] == u'.' || s[i - 1] == u'-';
        if ((s[i] == u'-' || s[i] == u'.') && anteriorPontoOuHifen)
            return false;
    }
    const int ultimoPonto = s.lastIndexOf(u'.');
    if (ultimoPonto < 0)
        return false;
    if (s[s.size() - 1] == u'.' || (s.size() >= 2 && s[s.size() - 2] == u'.'))
        return false;
    const int pontosAposArroba = static_cast<int>(s.mid(arroba + 1).count(u'.'));
    if (pontosAposArroba > 2)
        return false;
    const int finais = static_cast<int>(s.size()) - ultimoPonto - 1;
    const bool finalValido = (finais == 3 && pontosAposArroba == 1)
                          || (finais == 2 && (pontosAposArroba == 1 || pontosAposArroba == 2));
    if (!finalValido)
        return false;
    return ehUm36(s, ultimoPonto - 1) && ehUm36(s, ultimoPonto + 1);
}

bool VerificaUfInterestadual(const QString& ufA, const QString& ufB)
{
    static const QStringList origens = {
        QStringLiteral("SP"), QStringLiteral("BA"), QStringLiteral("AC"), QStringLiteral("AM"),
        QStringLiteral("AP"), QStringLiteral("CE"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RN"), QStringLiteral("RO"),
        QStringLiteral("RR"), QStringLiteral("SE"), QStringLiteral("TO")};
    return origens.contains(ufA) && (ufB == QLatin1String("RJ") || ufB == QLatin1String("SP"));
}

bool EhData(const QString& texto)
{
    try {
        TextoParaData(texto);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}
