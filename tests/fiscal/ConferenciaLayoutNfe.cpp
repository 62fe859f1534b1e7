#include "tests/fiscal/ConferenciaLayoutNfe.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace conferencialayoutnfe {

using Campos = QHash<QString, QStringList>;   // the record's tag as written -> its fields in order

Campos le(const char* arquivo)
{
    QFile f(QStringLiteral(TOLVAR_SOURCE_DIR "/tests/fiscal/dados/") + QLatin1String(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Campos c;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        QStringList partes = it.value().toString().split(QLatin1Char('|'));
        const QString tag = partes.takeFirst();
        partes.removeLast();   // after the closing "|"
        c.insert(tag, partes);
    }
    return c;
}

const Campos& layout(nfe::LayoutNfe l)
{
    static const Campos v400 = [] {
        Campos c = le("nfe-txt-400.json");
        c[QStringLiteral("W02")] = le("nfe-txt-400-w02-schema-order.json").value(QStringLiteral("W02"));
        return c;
    }();
    static const Campos simples = le("nfe-txt-400-sebrae.json");
    static const Campos v310 = le("nfe-txt-310.json");
    // 2.00: the tags of 3.10, whose first fields 2.00 shares; W02 as these writers give it.
    static const Campos v200 = [] {
        Campos c = le("nfe-txt-310.json");
        c[QStringLiteral("W02")] = QStringLiteral("vBC vICMS vBCST vST vProd vFrete vSeg vDesc vII vIPI vPIS vCOFINS vOutro vNF")
                                       .split(QLatin1Char(' '));
        return c;
    }();
    switch (l) {
    case nfe::LayoutNfe::V400: return v400;
    case nfe::LayoutNfe::V400Simples: return simples;
    case nfe::LayoutNfe::V310: return v310;
    case nfe::LayoutNfe::V200: break;
    }
    return v200;
}

QStringList campos(const QString& linha, nfe::LayoutNfe l)
{
    QStringList partes = linha.split(QLatin1Char('|'));
    partes.removeFirst();
    if (l != nfe::LayoutNfe::V200 && !partes.isEmpty())
        partes.removeLast();
    return partes;
}

} // namespace conferencialayoutnfe

QStringList ProblemasDeLayoutNfe(const QStringList& linhas, nfe::LayoutNfe l)
{
    using namespace conferencialayoutnfe;
    const Campos& registros = layout(l);
    QStringList problemas;
    if (registros.isEmpty())
        return {QStringLiteral("layout não encontrado em tests/fiscal/dados")};
    int notas = 0;
    QString declaradas;
    for (int n = 0; n < linhas.size(); ++n) {
        const QString& linha = linhas[n];
        const QString tag = linha.section(QLatin1Char('|'), 0, 0);
        const auto problema = [&](const QString& texto) {
            problemas << QStringLiteral("linha %1 (%2): %3").arg(n + 1).arg(linha, texto);
        };
        if (!registros.contains(tag)) {
            problema(QStringLiteral("registro desconhecido"));
            continue;
        }
        if (tag == QLatin1String("A"))
            ++notas;
        if (tag == QLatin1String("NOTAFISCAL"))
            declaradas = linha.section(QLatin1Char('|'), 1, 1);
        if (l == nfe::LayoutNfe::V200)
            continue;
        if (!linha.endsWith(QLatin1Char('|')))
            problema(QStringLiteral("sem o \"|\" após o último campo"));
        const int esperados = static_cast<int>(registros.value(tag).size());
        const int escritos = static_cast<int>(campos(linha, l).size());
        if (escritos != esperados)
            problema(QStringLiteral("%1 campos, o layout tem %2 (%3)")
                         .arg(escritos)
                         .arg(esperados)
                         .arg(registros.value(tag).join(QLatin1Char('|'))));
    }
    if (declaradas != QString::number(notas))
        problemas << QStringLiteral("NOTAFISCAL declara \"%1\" notas, o arquivo tem %2").arg(declaradas).arg(notas);
    return problemas;
}

QStringList ProblemasDeTotaisNfe(const QStringList& linhas, nfe::LayoutNfe l)
{
    using namespace conferencialayoutnfe;
    const Campos& registros = layout(l);
    // The field of a line by its name in the record's layout, as a number (0 when absent or empty).
    const auto valor = [&](const QString& linha, const char* nome) {
        const QString tag = linha.section(QLatin1Char('|'), 0, 0);
        const qsizetype i = registros.value(tag).indexOf(QLatin1String(nome));
        return i < 0 ? 0.0 : campos(linha, l).value(i).trimmed().toDouble();
    };
    double produtos = 0, nota = 0;
    QString w02;
    for (const QString& linha : linhas) {
        const QString tag = linha.section(QLatin1Char('|'), 0, 0);
        if (tag == QLatin1String("I")) {
            produtos += valor(linha, "vProd");
            nota += valor(linha, "vProd") - valor(linha, "vDesc") + valor(linha, "vFrete") + valor(linha, "vSeg") +
                    valor(linha, "vOutro");
        } else if (tag.startsWith(QLatin1Char('N')) && tag != QLatin1String("NA") && tag != QLatin1String("NOTAFISCAL")) {
            nota += valor(linha, "vICMSST") + valor(linha, "vFCPST") - valor(linha, "vICMSDeson");
        } else if (tag == QLatin1String("UA") || tag == QLatin1String("UA03")) {
            nota += valor(linha, "vIPIDevol");
        } else if (tag == QLatin1String("O07") || tag == QLatin1String("P")) {
            nota += valor(linha, "vIPI") + valor(linha, "vII");
        } else if (tag == QLatin1String("W02")) {
            w02 = linha;
        }
    }
    if (w02.isEmpty())
        return {QStringLiteral("o arquivo não tem W02")};
    QStringList problemas;
    const auto confere = [&](const char* nome, double soma) {
        if (std::abs(valor(w02, nome) - soma) >= 0.005)
            problemas << QStringLiteral("W02 %1 %2, os itens somam %3").arg(QLatin1String(nome)).arg(valor(w02, nome)).arg(soma, 0, 'f', 2);
    };
    confere("vProd", produtos);
    confere("vNF", nota);
    return problemas;
}

::testing::AssertionResult Nenhum(const QStringList& problemas)
{
    if (problemas.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problemas.join(QLatin1Char('\n')).toStdString();
}
