// A port printer set to a raw print queue: the bytes go to the queue program's standard input,
// the queue's name as an argument of its own (no shell), and a refusal is told naming the queue.
#include "platform/Caminhos.h"
#include "platform/PortaImpressora.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"

namespace {

TEST(PortaImpressoraTest, APortSetToAQueueSendsTheBytesThroughTheQueueProgram)
{
    QTemporaryDir raiz;
    caminhos::defineRaiz(raiz.path());
    QDir().mkpath(raiz.path() + "/C/tolvar");
    // A stand-in for lp: it records its arguments and what it received, and fails for "RECUSA".
    const QString programa = raiz.path() + "/fila.sh";
    {
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\ncat > \"$0.out\"\n"
                "[ \"$2\" = RECUSA ] && { echo 'fila parada' >&2; exit 1; }\nexit 0\n");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    auto define = [&](const QString& fila) {
        QSettings s(caminhos::local("c:\\tolvar\\conexao.ini"), QSettings::IniFormat);
        s.setValue("portas/LPT1", fila);
        s.setValue("portas/programa", programa);
    };
    auto le = [](const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray bytes("linha 1\r\nlinha \xE7\r\n");
    define("fila:TERMICA");
    EXPECT_EQ(DispositivoDaPorta("LPT1"), "fila:TERMICA");
    QString erro;
    ASSERT_TRUE(EscrevePorta("LPT1", bytes, &erro)) << erro.toStdString();
    EXPECT_EQ(le(programa + ".args"), "-d\nTERMICA\n-o\nraw\n");
    EXPECT_EQ(le(programa + ".out"), bytes);

    const struct { const char* fila; const char* erro; } recusas[] = {
        {"fila:RECUSA", "A fila de impressão RECUSA da porta LPT1 não recebeu a impressão: fila parada"},
        {"fila:a b;rm", "A fila de impressão a b;rm da porta LPT1 não recebeu a impressão: nome de fila inválido."},
        {"fila:-x", "A fila de impressão -x da porta LPT1 não recebeu a impressão: nome de fila inválido."},
    };
    for (const auto& r : recusas) {
        QFile::remove(programa + ".args");
        define(r.fila);
        EXPECT_FALSE(EscrevePorta("LPT1", bytes, &erro)) << r.fila;
        EXPECT_EQ(erro, QString::fromUtf8(r.erro));
    }
    EXPECT_FALSE(QFile::exists(programa + ".args")) << "an invalid name never reaches the program";
    caminhos::defineRaiz(QString());
}

} // namespace
