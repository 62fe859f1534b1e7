#pragma once
// What the tests of the returns' and consignments' writers share: the program's folder "C:\tolvar\Sistema\" with
// its NF_E folder under a temporary root, the files read back, the message script, and the lines
// of a note picked by their record.
#include "tests/fiscal/AmbienteNfe.h"

#include "core/VXSystem.h"
#include "platform/Caminhos.h"
#include "tests/support/UiScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class AmbienteNfe200 : public AmbienteNfe {
protected:
    AmbienteNfe200()
    {
        caminhos::defineRaiz(raiz.path());
        PastaExe = QStringLiteral("C:\\tolvar\\Sistema\\");
        QDir(raiz.path()).mkpath(QStringLiteral("C/TOLVARNFE/TODASEMPRESAS/NF_E"));
    }
    ~AmbienteNfe200() override { caminhos::defineRaiz(QString()); }

    QString pasta() const { return raiz.path() + QStringLiteral("/C/TOLVARNFE/TODASEMPRESAS/NF_E"); }
    QString arquivo(int numero) const { return pasta() + QStringLiteral("/%1.TXT").arg(numero); }
    QByteArray bytes(int numero) const
    {
        QFile f(arquivo(numero));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList comTag(const QStringList& linhas, const QString& tag)
    {
        QStringList r;
        for (const QString& l : linhas)
            if (l.section(QLatin1Char('|'), 0, 0) == tag)
                r << l;
        return r;
    }
    // The lines of the first item after its N, up to the next H or the W.
    static QStringList aposN(const QStringList& l)
    {
        int n = l.indexOf(QStringLiteral("N"));
        if (n < 0)
            n = l.indexOf(QStringLiteral("N|"));
        QStringList r;
        for (int i = n + 1; n >= 0 && i < l.size() && !l[i].startsWith(QStringLiteral("H|")) && l[i] != QLatin1String("W") &&
                            l[i] != QLatin1String("W|");
             ++i)
            r << l[i];
        return r;
    }
    void sql(const QString& comandos)
    {
        banco.exec(comandos);
        banco.db().defaultTransaction().commitRetaining();
    }

    QTemporaryDir raiz;
    UiScript script;
};
