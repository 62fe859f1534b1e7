#include "tests/support/MargemRelatorio.h"

#include "platform/ReportLayout.h"
#include "platform/ReportPage.h"

#include <QLocale>

QStringList ForaDaMargemDireita(const report::Page& pagina)
{
    QStringList fora;
    report::MetricsCache medidas;
    for (const report::PrintedBand& faixa : pagina.bands) {
        for (const report::TextBox& t : faixa.texts) {
            for (QString l : t.lines) {
                while (l.endsWith(QLatin1Char(' ')))
                    l.chop(1);
                const double largura = medidas.of(t.font).width(l.trimmed());
                const double direita = t.align == report::Align::Right    ? t.rect.right()
                                     : t.align == report::Align::Center ? t.rect.center().x() + largura / 2
                                                                        : t.rect.left() + medidas.of(t.font).width(l);
                const double alem = direita - faixa.rect.right();
                if (alem > 0.05)
                    fora << QStringLiteral("%1: \"%2\" %3 mm além da margem")
                                .arg(faixa.name, l.trimmed(), QLocale(QLocale::Portuguese, QLocale::Brazil).toString(alem, 'f', 1));
            }
        }
    }
    return fora;
}

QStringList ForaDaMargemDireita(const report::Document& documento)
{
    QStringList fora;
    for (const report::Page& p : documento.pages)
        fora << ForaDaMargemDireita(p);
    fora.removeDuplicates();
    return fora;
}
