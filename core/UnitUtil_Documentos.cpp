// CEP, telephone and account-plan texts, e-mail syntax and dates typed in edits; the CPF and CNPJ
// themselves are core/Documentos.
#include "core/UnitUtil.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>

namespace {

// A document column of blanks (a person without CPF is stored as 11 blanks), or its empty mask.
bool documentosTextoVazio(const QString& texto)
{
    // An empty text counts as blank too, since the loop then finds nothing to object to.
    for (const QChar c : texto)
        if (!c.isSpace() && c != u'.' && c != u'-' && c != u'/')
            return false;
    return true;
}
// These masks are compared whole, blanks included: one with a different number of blanks would not
// match and would be treated as typed text.
const QString kCepVazio = QStringLiteral("     -   ");
const QString kPlanoVazio = QStringLiteral("        . ");
const QString kDiaMesVazio = QStringLiteral("  -  ");

void mensagemSimples(const QString& texto)
{
    ui::message(QCoreApplication::applicationName(), texto, ui::Icon::None, ui::Button::Ok);
}

// An index outside the text answers false, so ValidaEmail can ask about the neighbour of a
// character at either end without testing the position first. Only digits and lower-case a to z
// pass; a capital or an accented letter does not.
bool ehUm36(const QString& s, int i)
{
    if (i < 0 || i >= s.size())
        return false;
    const QChar c = s[i];
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
}

} // namespace

// Eleven digits are regrouped whatever literals came with them: "12345678901" becomes
// "123.456.789-01". Only the count is tested here, not the check digits.
QString FormataCpf(const QString& texto)
{
    if (documentosTextoVazio(texto))
        return QString();
    const QString d = SoDigitos(texto);
    if (d.size() != 11) {
        mensagemSimples(QStringLiteral("CPF tem que ter 11 (onze) números."));
        // The refused number is dropped, whereas FormataCnpj hands the text back as it was typed;
        // a caller that shows the result must expect both.
        return QString();
    }
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

namespace {
// Name of the dynamic property through which the next two functions share the number; it lives and
// dies with the edit.
const char* const kDocumentoLido = "documentoLido";
}

void GuardaDocumentoLido(QLineEdit* edit)
{
    if (edit)
        edit->setProperty(kDocumentoLido, CaracteresCnpj(edit->displayText()));
}

bool DocumentoComoLido(const QLineEdit* edit)
{
    if (!edit)
        return false;
    // A property never set reads as an invalid QVariant, which tells an edit never filled apart
    // from one filled with an empty number.
    const QVariant lido = edit->property(kDocumentoLido);
    // The characters compared, not the text: the mask's literals and blanks are no part of the number.
    return lido.isValid() && lido.toString() == CaracteresCnpj(edit->displayText());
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
    // "19987654321" becomes "(19)98765-4321". The return below it is laid out for ten digits:
    // "1934567890" becomes "(19)3456-7890". Neither puts a blank after the parenthesis, as
    // TelefoneComMascara does.
    if (texto.size() == 11)
        return u'(' + texto.mid(0, 2) + u')' + texto.mid(2, 5) + u'-' + texto.mid(7, 4);
    return u'(' + texto.mid(0, 2) + u')' + texto.mid(2, 4) + u'-' + texto.mid(6, 4);
}

QString TelefoneComMascara(const QString& telefone)
{
    // The trimmed copy serves the test and the slicing; a text that fails the test goes back with
    // its blanks.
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
    // Only the layout is made here: "0512" becomes "05/12", and the day and the month are not
    // checked against the calendar.
    const QString d = SoDigitos(texto);
    return d.mid(0, 2) + u'/' + d.mid(2, 2);
}

QString FormataPlano(const QString& texto)
{
    if (texto == kPlanoVazio || texto.trimmed().isEmpty())
        return QString();
    // The groups are cut by position, so the text must arrive without points: "0102030004" becomes
    // "01.02.03.0004".
    return texto.mid(0, 2) + u'.' + texto.mid(2, 2) + u'.' + texto.mid(4, 2) + u'.' + texto.mid(6, 4);
}

// Each test can only refuse, and an address that none refuses is accepted. Capitals matter only
// beside the "@" and beside the last point, the places ehUm36 looks at.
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

// The order of the arguments matters: "BA" with "SP" is true, "SP" with "BA" is false. The
// comparison is exact, so the codes must come in capitals and without blanks.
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

// TextoParaData is the only judge, so the short forms it reads pass as well: "5/3" is a date of
// the current year.
bool EhData(const QString& texto)
{
    try {
        TextoParaData(texto);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}
