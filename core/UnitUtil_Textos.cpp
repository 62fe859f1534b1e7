// Text routines, dates in the short date format and amounts written in words.
#include "core/UnitUtil.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>

#include <cmath>
#include <stdexcept>

// "F" puts the filling in front and "A" after the text: "7" filled with "0" at "F" to 3 gives
// "007". A text already long enough comes back uncut.
QString CompletaStr(const QString& texto, const QString& preenchimento, const QString& lado, int tamanho)
{
    const bool frente = lado == QLatin1String("F");
    if (!frente && lado != QLatin1String("A")) {
        AvisoUsuario(QStringLiteral("Favor indicar se deseja completar para a (F)rente ou para (T)rás"),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return QString();
    }
    // An empty filling would never lengthen the text, and the loop below would not end.
    if (preenchimento.isEmpty())
        return texto;
    QString r = texto;
    // The whole filling is added each time, so one of several characters can pass the requested
    // size: "abc" filled with "xy" to 4 comes out with 5.
    while (r.size() < tamanho)
        r = frente ? preenchimento + r : r + preenchimento;
    return r;
}

QString RemoveCaractere(const QString& texto, const QString& caractere)
{
    if (caractere.isEmpty())
        return texto;
    return QString(texto).remove(caractere);
}

QString TrocaCaractere(const QString& texto, const QString& velho, const QString& novo)
{
    // Qt takes an empty search text as matching between the characters, and would insert the new
    // text throughout.
    if (velho.isEmpty())
        return texto;
    return QString(texto).replace(velho, novo);
}

// Accented letters become plain ones first, then the signs in the second list are deleted, not
// replaced by blanks, so the result can be shorter: "AÇÃO nº 5" gives "ACAO n 5". The deleted
// signs include "@" and "_", which makes this unfit for e-mail addresses.
QString RemoveAcentos(const QString& texto)
{
    struct Troca { const char16_t* de; char16_t para; };
    // In this order. Upper-case U with an accent becomes an upper-case U, as every other capital.
    static const Troca trocas[] = {
        {u"áàãâä", u'a'}, {u"ÁÀÃÂÄ", u'A'}, {u"éè", u'e'}, {u"ÉÈ", u'E'}, {u"íì", u'i'},
        {u"ÍÌ", u'I'}, {u"Ê", u'E'}, {u"ê", u'e'}, {u"óòöõô", u'o'}, {u"ÓÒÖÕÔ", u'O'},
        {u"úùü", u'u'}, {u"ÚÙÜ", u'U'}, {u"ç", u'c'}, {u"Ç", u'C'}, {u"ñ", u'n'}, {u"Ñ", u'N'},
    };
    static const QString apagados = QString::fromUtf16(
        u"<>!@#$%¨&*()_+={}[]?;:|*\"~^´`¨æÆøØ£ƒªº¿®½¼ßµþýÝ");
    QString r = texto;
    // Each list of accented letters is walked one UTF-16 unit at a time up to its closing zero, so
    // a letter added to it must fit in a single unit.
    for (const Troca& t : trocas)
        for (const char16_t* c = t.de; *c; ++c)
            r.replace(QChar(*c), QChar(t.para));
    for (QChar c : apagados)
        r.remove(c);
    return r;
}

// Takes the month with or without its leading zero, "3" or "03", and gives the name in lower case.
// Anything else, such as "13", "003" or a number with blanks around it, gives an empty text.
QString NomeDoMes(const QString& mes)
{
    static const char* const nomes[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                        "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
    for (int m = 1; m <= 12; ++m) {
        if (mes == QString::number(m) || (m < 10 && mes == QLatin1Char('0') + QString::number(m)))
            return QString::fromUtf8(nomes[m - 1]);
    }
    return QString();
}

// Leap years count, so February 2024 gives 29; an invalid date gives 0.
int DiasNoMes(const QDate& data)
{
    return data.daysInMonth();
}

QDate TextoParaData(const QString& texto)
{
    // dd/MM/yyyy, also accepting one-digit days and months and two-digit years, as typed dates are
    // read; the day and month alone take the current year.
    const QStringList partes = texto.trimmed().split(u'/');
    // Only builds the exception, quoting the text as it was received; each place that refuses
    // throws it.
    auto erro = [&] {
        return std::invalid_argument(
            QStringLiteral("'%1' não é uma data válida").arg(texto).toStdString());
    };
    if (partes.size() < 2 || partes.size() > 3)
        throw erro();
    // Day, month and year in typed order. The year starts as the current one and stays so when
    // only two parts were given.
    int numeros[3] = {0, 0, QDate::currentDate().year()};
    for (int i = 0; i < partes.size(); ++i) {
        const QString p = partes[i].trimmed();
        bool ok = false;
        const int n = p.toInt(&ok);
        // The length limit refuses "005/03/2024", which toInt would read as a good number; the
        // sign tests do the same for "+5" and "-5".
        if (p.isEmpty() || !ok || p.size() > (i == 2 ? 4 : 2) || p.startsWith(u'+') || p.startsWith(u'-'))
            throw erro();
        numeros[i] = n;
        if (i == 2 && p.size() <= 2) {
            // Two-digit years fall within fifty years of the current one.
            const int atual = QDate::currentDate().year();
            // With 2025 as the current year the window opens at 1975: 80 gives 1980 and stays,
            // while 30 gives 1930, falls before the window and becomes 2030. A year typed with
            // three or four digits is taken literally.
            int ano = (atual - 50) / 100 * 100 + n;
            if (ano < atual - 50)
                ano += 100;
            numeros[2] = ano;
        }
    }
    // QDate checks the calendar, so "31/02/2024" ends as an error, and "29/02" alone is accepted
    // only in a leap year.
    const QDate d(numeros[2], numeros[1], numeros[0]);
    if (!d.isValid())
        throw erro();
    return d;
}

QDate SomaDias(int dias, const QDate& data)
{
    return data.addDays(dias);
}

QDate SomaDias(int dias, const QString& data)
{
    return TextoParaData(data).addDays(dias);
}

int DiasEntre(const QString& dataA, const QString& dataB)
{
    const QDate a = TextoParaData(dataA);
    const QDate b = TextoParaData(dataB);
    // Counts from the second date to the first: "10/03/2024" and "01/03/2024" give 9, and the
    // reverse order gives -9.
    return static_cast<int>(b.daysTo(a));
}

// Reads hundreds, tens and units from the left, so the caller must pad with zeros: "005" is five,
// but "5" alone would be read as five hundred. A missing position or a character that is not a
// digit counts as zero, and "000" gives an empty text, on which ValorPorExtenso relies.
QString CentenaPorExtenso(const QString& digitos)
{
    static const char* const unidades[] = {"Um", "Dois", "Três", "Quatro", "Cinco", "Seis", "Sete", "Oito", "Nove"};
    static const char* const onzeADezenove[] = {"Onze", "Doze", "Treze", "Quatorze", "Quinze", "Dezesseis",
                                                "Dezessete", "Dezoito", "Dezenove"};
    static const char* const dezenas[] = {"Dez", "Vinte", "Trinta", "Quarenta", "Cinquenta", "Sessenta",
                                          "Setenta", "Oitenta", "Noventa"};
    static const char* const centenas[] = {"Cento", "Duzentos", "Trezentos", "Quatrocentos", "Quinhentos",
                                           "Seiscentos", "Setecentos", "Oitocentos", "Novecentos"};
    auto digito = [&](int i) {
        const QChar c = i < digitos.size() ? digitos[i] : QChar(u'0');
        return c.isDigit() ? c.digitValue() : 0;
    };
    const int c = digito(0), d = digito(1), u = digito(2);
    auto palavra = [](const char* const* tabela, int n) {
        return n > 0 ? QString::fromUtf8(tabela[n - 1]) : QString();
    };

    QString parteDezena, parteUnidade;
    // Eleven to nineteen are one word, kept in the units part with the tens left empty, so that no
    // " e " is put inside them: "115" gives "Cento e Quinze". Ten itself goes through the other
    // branch.
    if (d == 1 && u != 0) {
        parteUnidade = palavra(onzeADezenove, u);
    } else {
        parteDezena = palavra(dezenas, d);
        parteUnidade = palavra(unidades, u);
    }
    QString parteCentena;
    // One hundred exactly has its own word; with anything after it, "Cento" from the table is
    // used.
    if (c == 1 && parteDezena.isEmpty() && parteUnidade.isEmpty())
        parteCentena = QStringLiteral("cem");
    else
        parteCentena = palavra(centenas, c);

    QString r = parteCentena;
    if (!parteCentena.isEmpty() && (!parteDezena.isEmpty() || !parteUnidade.isEmpty()))
        r += QStringLiteral(" e ");
    r += parteDezena;
    if (!parteDezena.isEmpty() && !parteUnidade.isEmpty())
        r += QStringLiteral(" e ");
    r += parteUnidade;
    return r;
}

QString ValorPorExtenso(double valor)
{
    // The range is tested on the amount rounded to the cent, the form in which it is written, so
    // that 999.999,99 reached by a sum with a trace of binary error is still written.
    const double centavosTotais = std::round(valor * 100.0);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!(centavosTotais >= 0 && centavosTotais <= 99999999.0)) {
        ui::message(QCoreApplication::applicationName(),
                    QStringLiteral("O valor está fora do intervalo permitido.")
                        + QStringLiteral("O número deve ser maior ou igual a zero e menor que 999.999,99.")
                        + QStringLiteral(" Se não for corrigido o número não será escrito por extenso."),
                    ui::Icon::None, ui::Button::Ok);
        return QString();
    }
    // 1234.56 makes a total of 123456 cents, split into "001", "234" and "56", and comes out as
    // "Um Mil, Duzentos e Trinta e Quatro Reais, e Cinquenta e Seis Centavos". Whole cents keep
    // binary fractions out of the divisions.
    const qint64 total = static_cast<qint64>(centavosTotais);
    // "000000.00": thousands group, units group, cents.
    const QString milhar = QStringLiteral("%1").arg(total / 100000, 3, 10, QLatin1Char('0'));
    const QString unidade = QStringLiteral("%1").arg(total / 100 % 1000, 3, 10, QLatin1Char('0'));
    const QString centavos = QStringLiteral("%1").arg(total % 100, 2, 10, QLatin1Char('0'));

    const QString m = CentenaPorExtenso(milhar);
    const QString u = CentenaPorExtenso(unidade);
    // The added zero fills the hundreds position, so the two digits of the cents are read as tens
    // and units.
    const QString c = CentenaPorExtenso(QLatin1Char('0') + centavos);

    QString r = m;
    // With no units the currency name must come here, as the tests below add none for "000":
    // 1000.00 gives "Um Mil Reais".
    if (!m.isEmpty())
        r += unidade == QLatin1String("000") ? QStringLiteral(" Mil Reais") : QStringLiteral(" Mil, ");
    if (!m.isEmpty() || !u.isEmpty())
        r += u;
    if (m.isEmpty() && unidade == QLatin1String("001"))
        r += QStringLiteral(" Real");
    else if (unidade != QLatin1String("000"))
        r += QStringLiteral(" Reais");
    if (!c.isEmpty()) {
        // Without whole reais there is nothing to join with ", e ": 0.01 gives just "Um Centavo".
        // An amount of zero skips this block too and returns an empty text without a message.
        if (m.isEmpty() && u.isEmpty())
            r = c;
        else
            r += QStringLiteral(", e ") + c;
        r += centavos == QLatin1String("01") ? QStringLiteral(" Centavo") : QStringLiteral(" Centavos");
    }
    return r;
}

// QLineEdit emits textEdited for the user's changes and not for setText, so the correction below
// does not call the slot again, and a text set by code is left as it is.
void ForcaMinusculas(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString minusculas = texto.toLower();
        if (minusculas == texto)
            return;
        // setText sends the cursor to the end; without restoring it, a capital typed in the middle
        // of an address would throw the clerk out of place. The position is held within the new
        // length.
        const int posicao = edit->cursorPosition();
        edit->setText(minusculas);
        edit->setCursorPosition(qMin(posicao, minusculas.size()));
    });
}
