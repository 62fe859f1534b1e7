// The creation tool: a new back-office database with its schema and first rows.
//   criabanco [--usuario NOME] [--senha-banco] ARQUIVO
// The password of the user MASTER comes from TOLVAR_SENHA_MASTER or is asked on the terminal.
#include "db/CriaBanco.h"
#include "db/DbError.h"
#include "stock/LancamentoEstoque.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

void uso()
{
    std::fputs("Uso: criabanco [--usuario NOME] [--senha-banco] ARQUIVO.fdb\n"
               "Cria um banco de dados novo com todas as tabelas, a loja 001, seus parâmetros,\n"
               "a configuração, os estados e o usuário MASTER. Não grava sobre um arquivo existente.\n"
               "A senha do MASTER (até 10 caracteres, guardada em maiúsculas, como o sistema a digita)\n"
               "vem da variável TOLVAR_SENHA_MASTER ou é perguntada no terminal.\n"
               "A senha do banco vem da variável TOLVAR_SENHA_BANCO, ou é perguntada no terminal\n"
               "com --senha-banco; nunca na linha de comando, onde outros usuários a veriam.\n",
               stderr);
}

QString perguntaSenha(const char* texto)
{
    std::fputs(texto, stderr);
    termios antes{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios sem = antes;
        sem.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sem);
    }
    std::string linha;
    std::getline(std::cin, linha);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &antes);
        std::fputs("\n", stderr);
    }
    return QString::fromStdString(linha);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    NovoBanco novo;
    novo.usuario = QStringLiteral("SYSDBA");
    // The movement codes the documents post, with their signs, before any document is posted.
    novo.linhasDosSubsistemas = SemeiaTiposDeMovimentacao;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--help" || a == "-h") {
            uso();
            return 0;
        } else if (a == "--usuario" && i + 1 < args.size()) {
            novo.usuario = args[++i];
        } else if (a == "--senha-banco") {
            novo.senhaBanco = isatty(STDIN_FILENO) ? perguntaSenha("Senha do banco de dados: ") : QString();
        } else if (!a.startsWith("--") && novo.arquivo.isEmpty()) {
            novo.arquivo = a;
        } else {
            uso();
            return 2;
        }
    }
    if (novo.arquivo.isEmpty()) {
        uso();
        return 2;
    }
    if (novo.senhaBanco.isEmpty())
        novo.senhaBanco = qEnvironmentVariable("TOLVAR_SENHA_BANCO");
    novo.senhaMaster = qEnvironmentVariable("TOLVAR_SENHA_MASTER");
    if (novo.senhaMaster.isEmpty() && isatty(STDIN_FILENO)) {
        const QString primeira = perguntaSenha("Senha do usuário MASTER: ");
        const QString segunda = perguntaSenha("Repita a senha: ");
        if (primeira != segunda) {
            std::fputs("As senhas não conferem; nada foi criado.\n", stderr);
            return 1;
        }
        novo.senhaMaster = primeira;
    }
    novo.senhaMaster = novo.senhaMaster.toUpper();
    try {
        criaBanco(novo);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(stderr, "Banco de dados criado: %s\n", novo.arquivo.toLocal8Bit().constData());
    return 0;
}
