/*
 * Checks a laid-out report by geometry and arithmetic, and returns each finding as a line of text,
 * so an empty list means that nothing was found. The two margin checks share one walk over the
 * drawn lines, which works out where the ink of each starts and ends; the overlap check does the
 * same computation itself because it also needs heights. The totals check ignores drawn widths: it
 * parses money into whole cents and compares each total with the lines gathered before it in its
 * column, so it depends on pages, bands and texts coming in print order.
 */
#include "tests/support/MargemRelatorio.h"

#include "platform/ReportLayout.h"
#include "platform/ReportPage.h"

#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Formats with the Brazilian decimal comma and one decimal: 4.3 gives "4,3".
QString Milimetros(double mm)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(mm, 'f', 1);
}

// Where each line of a text starts and ends as drawn.
template <class Visita>
void PercorreLinhas(const report::Page& pagina, report::MetricsCache& medidas, Visita visita)
{
    for (const report::PrintedBand& faixa : pagina.bands) {
        for (const report::TextBox& t : faixa.texts) {
            for (QString l : t.lines) {
                // Trailing spaces leave no ink, so they must not count as text past the right
                // edge.
                while (l.endsWith(QLatin1Char(' ')))
                    l.chop(1);
                if (l.trimmed().isEmpty())
                    continue;
                const double largura = medidas.of(t.font).width(l.trimmed());
                // A left-aligned line is measured with its leading spaces still in it. Subtracting
                // the trimmed width from that right end then leaves the indent before the ink, so
                // the start handed to the visitor is that of the first visible character.
                const double direita = t.align == report::Align::Right    ? t.rect.right()
                                     : t.align == report::Align::Center ? t.rect.center().x() + largura / 2
                                                                        : t.rect.left() + medidas.of(t.font).width(l);
                visita(faixa, l.trimmed(), direita - largura, direita);
            }
        }
    }
}

// "1.234,56" as cents; nullopt for any other text.
std::optional<qint64> Centavos(const QString& texto)
{
    // Two decimals and dotted thousands are both required: "1.234,56" passes, while "1234,56" and
    // "12,5" do not count as money.
    static const QRegularExpression dinheiro(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    if (!dinheiro.match(texto).hasMatch())
        return std::nullopt;
    QString digitos = texto;
    // With exactly two decimals guaranteed, dropping the separators leaves the cents: "1.234,56"
    // becomes 123456. Whole cents keep the sums exact, and a figure too large for 64 bits gives
    // nullopt.
    digitos.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    bool ok = false;
    const qint64 c = digitos.toLongLong(&ok);
    return ok ? std::optional<qint64>(c) : std::nullopt;
}

QString Reais(qint64 centavos)
{
    // The sign is set apart first, so that it is neither grouped with the digits nor lost below
    // one real: -5 gives "-0,05".
    const qint64 a = centavos < 0 ? -centavos : centavos;
    QString inteiro = QString::number(a / 100);
    // Dots go in from the right, so earlier insertions do not shift the later positions: 1234567
    // cents has "12345" as its whole part and becomes "12.345,67".
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return (centavos < 0 ? QStringLiteral("-") : QString()) + inteiro + QLatin1Char(',')
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

bool EhLinha(report::BandKind k)
{
    return k == report::BandKind::Detail || k == report::BandKind::SubDetail;
}

bool EhTotal(report::BandKind k)
{
    return k == report::BandKind::GroupFooter || k == report::BandKind::SectionFooter || k == report::BandKind::Summary;
}

} // namespace

QStringList ForaDaMargemDireita(const report::Page& pagina)
{
    QStringList fora;
    report::MetricsCache medidas;
    PercorreLinhas(pagina, medidas, [&](const report::PrintedBand& faixa, const QString& texto, double, double direita) {
        const double alem = direita - faixa.rect.right();
        // An excess up to 0.05 mm is tolerated, so whatever is reported shows at least "0,1" once
        // rounded to one decimal.
        if (alem > 0.05)
            fora << QStringLiteral("%1: \"%2\" %3 mm além da margem").arg(faixa.name, texto, Milimetros(alem));
    });
    return fora;
}

QStringList ForaDaMargemDireita(const report::Document& documento)
{
    QStringList fora;
    for (const report::Page& p : documento.pages)
        fora << ForaDaMargemDireita(p);
    // The messages carry no page number, so a band that overruns alike on several pages yields
    // equal lines, which collapse into one here.
    fora.removeDuplicates();
    return fora;
}

QStringList ForaDaMargemEsquerda(const report::Document& documento)
{
    QStringList fora;
    report::MetricsCache medidas;
    for (const report::Page& p : documento.pages)
        PercorreLinhas(p, medidas, [&](const report::PrintedBand& faixa, const QString& texto, double esquerda, double) {
            const double antes = faixa.rect.left() - esquerda;
            if (antes > 0.05)
                fora << QStringLiteral("%1: \"%2\" %3 mm antes da margem").arg(faixa.name, texto, Milimetros(antes));
        });
    fora.removeDuplicates();
    return fora;
}

QStringList TextosSobrepostos(const report::Document& documento)
{
    struct Caixa {
        QString texto;
        int dono;        // the text box it belongs to: its own lines never count against each other
        QRectF rect;
    };
    QStringList sobre;
    report::MetricsCache medidas;
    for (const report::Page& p : documento.pages) {
        for (const report::PrintedBand& faixa : p.bands) {
            // Boxes are gathered afresh for each band, so texts of different bands are never
            // compared.
            std::vector<Caixa> caixas;
            for (size_t n = 0; n < faixa.texts.size(); ++n) {
                const report::TextBox& t = faixa.texts[n];
                const report::TextMetrics& m = medidas.of(t.font);
                const double altura = t.lineHeight > 0 ? t.lineHeight : m.lineHeight();
                for (qsizetype i = 0; i < t.lines.size(); ++i) {
                    QString l = t.lines[i];
                    while (l.endsWith(QLatin1Char(' ')))
                        l.chop(1);
                    if (l.trimmed().isEmpty())
                        continue;
                    const double largura = m.width(l.trimmed());
                    const double direita = t.align == report::Align::Right    ? t.rect.right()
                                         : t.align == report::Align::Center ? t.rect.center().x() + largura / 2
                                                                            : t.rect.left() + m.width(l);
                    // The index counts blank lines too, although they get no box, so the lines
                    // after a blank one keep their drawn height.
                    const double topo = t.rect.top() + t.drop + i * altura;
                    caixas.push_back({l.trimmed(), static_cast<int>(n), QRectF(direita - largura, topo, largura, altura)});
                }
            }
            for (size_t a = 0; a < caixas.size(); ++a)
                for (size_t b = a + 1; b < caixas.size(); ++b) {
                    if (caixas[a].dono == caixas[b].dono)
                        continue;
                    // Boxes that do not meet give an empty rectangle, whose zero width fails the
                    // test below.
                    const QRectF x = caixas[a].rect.intersected(caixas[b].rect);
                    // A touch at the edges (a tenth of a millimetre across, a quarter of a line
                    // down) is no overprint.
                    if (x.width() > 0.1 && x.height() > 0.25 * std::min(caixas[a].rect.height(), caixas[b].rect.height()))
                        sobre << QStringLiteral("%1: \"%2\" sobre \"%3\"").arg(faixa.name, caixas[a].texto, caixas[b].texto);
                }
        }
    }
    sobre.removeDuplicates();
    return sobre;
}

QStringList TotaisForaDaSoma(const report::Document& documento, const QStringList& outros)
{
    // The money lines in print order, each in its column (the right edge of a right-aligned figure,
    // to a tenth of a millimetre) with its band, and where each total last printed.
    struct Linha {
        qint64 centavos;
        QString faixa;
    };
    // `ultimoTotal` is a position in `linhas`, not an amount: how many lines stood there when a
    // total was last checked, hence the index of the first line after it.
    struct Coluna {
        std::vector<Linha> linhas;
        size_t ultimoTotal = 0;
    };
    // Kept across pages, so a group broken by a page change is still added whole.
    QMap<int, Coluna> colunas;
    QMap<QString, QMap<int, size_t>> ultimaDoTotal;   // by the total's band and column
    QStringList fora;
    for (const report::Page& p : documento.pages) {
        for (const report::PrintedBand& faixa : p.bands) {
            const bool linha = EhLinha(faixa.kind), total = EhTotal(faixa.kind);
            if (!linha && !total)
                continue;
            for (const report::TextBox& t : faixa.texts) {
                if (t.align != report::Align::Right)
                    continue;
                const std::optional<qint64> c = Centavos(t.text.trimmed());
                // A skipped total leaves the start marks where they were, so the next one still
                // adds from the earlier mark. Zeros are dropped only among totals; a zero line is
                // kept.
                if (!c || (total && (*c == 0 || outros.contains(t.item))))
                    continue;
                // The right edge in tenths of a millimetre is the column's key: 187.34 gives 1873.
                const int chave = static_cast<int>(std::lround(t.rect.right() * 10));
                Coluna& coluna = colunas[chave];
                if (linha) {
                    coluna.linhas.push_back({*c, faixa.name});
                    continue;
                }
                const size_t proprio = ultimaDoTotal[faixa.name].value(chave, 0);
                bool confere = false;
                std::optional<qint64> somaPropria;
                for (const size_t desde : {proprio, coluna.ultimoTotal}) {
                    if (desde >= coluna.linhas.size())
                        continue;
                    QMap<QString, qint64> porFaixa;
                    for (size_t i = desde; i < coluna.linhas.size(); ++i)
                        porFaixa[coluna.linhas[i].faixa] += coluna.linhas[i].centavos;
                    // Lines of several bands in one column (a document and its items, entries and exits,
                    // accounts and banks): which of them a total adds the page does not tell.
                    if (porFaixa.size() > 1) {
                        // Counts as agreement, so the total is not reported even if the shorter
                        // span holds a single band and differs.
                        confere = true;
                        continue;
                    }
                    // The span since the total's own previous print comes first, so that is the
                    // sum quoted in a reported mismatch.
                    if (!somaPropria)
                        somaPropria = porFaixa.first();
                    confere = confere || porFaixa.first() == *c;
                }
                // Without lines in either span there is no sum to compare, and nothing is
                // reported.
                if (somaPropria && !confere)
                    fora << QStringLiteral("%1: %2 e as linhas somam %3").arg(faixa.name, t.text.trimmed(), Reais(*somaPropria));
                // Both marks move even after a mismatch, so the next print of this footer starts
                // from the lines that follow.
                ultimaDoTotal[faixa.name][chave] = coluna.linhas.size();
                coluna.ultimoTotal = coluna.linhas.size();
            }
        }
    }
    fora.removeDuplicates();
    return fora;
}
