// The creation tool: a new back-office database with its schema and first rows.
//   criabanco [--usuario NOME] [--senha-banco] ARQUIVO
//   criabanco --caminho-servidor [--drive D] [--pasta P]   the path workstations ask a server for
//   criabanco --verifica HOST [--drive D] [--pasta P]      connects to it as the program would
// The password of the user MASTER comes from TOLVAR_SENHA_MASTER or is asked on the terminal.
#include "core/ConexaoServidor.h"
#include "core/DTMQUIROVAL.h"
#include "db/CriaBanco.h"
#include "db/DbError.h"
#include "platform/Caminhos.h"
#include "stock/LancamentoEstoque.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The text goes to standard error, so the standard output of --caminho-servidor carries nothing
// but the path. The caller picks the exit code: 0 when help was asked for, 2 when the arguments
// were wrong.
void uso()
{
    std::fputs("Uso: criabanco [--usuario NOME] [--senha-banco] ARQUIVO.fdb\n"
               "Cria um banco de dados novo com todas as tabelas, a loja 001 (ponto de venda), seus\n"
               "parâmetros, a configuração, os estados, as cidades com os códigos do IBGE, os CFOPs dos\n"
               "documentos do sistema, as alíquotas isentas dos terminais e o usuário MASTER. Não grava\n"
               "sobre um arquivo existente.\n"
               "A senha do MASTER (até 10 caracteres, guardada em maiúsculas, como o sistema a digita)\n"
               "vem da variável TOLVAR_SENHA_MASTER ou é perguntada no terminal.\n"
               "A senha do banco vem da variável TOLVAR_SENHA_BANCO, ou é perguntada no terminal\n"
               "com --senha-banco; nunca na linha de comando, onde outros usuários a veriam.\n"
               "\n"
               "criabanco --caminho-servidor [--drive D] [--pasta P]\n"
               "Escreve o caminho que as estações pedem ao servidor (o apelido do databases.conf),\n"
               "com as linhas 4 e 5 do Tolvar.ini dadas por --drive e --pasta (vazias: o padrão).\n"
               "\n"
               "criabanco --verifica HOST [--drive D] [--pasta P]\n"
               "Conecta-se ao banco no servidor HOST como o programa faria e diz o que está errado.\n"
               "O usuário e a senha vêm de TOLVAR_USUARIO_BANCO e TOLVAR_SENHA_BANCO, ou do conexao.ini\n"
               "da instalação ($TOLVAR_RAIZ, padrão ~/.tolvar); drive e pasta, sem as opções, do Tolvar.ini dela.\n",
               stderr);
}

// The installation's settings file, as the program reads it.
QString arquivoDaInstalacao(const char* nome)
{
    // Unset and empty are treated alike here. With neither a root given nor anything but
    // HOME=/home/u, Tolvar.ini resolves to /home/u/.tolvar/C/tolvar/Tolvar.ini.
    QString raiz = qEnvironmentVariable("TOLVAR_RAIZ");
    if (raiz.isEmpty())
        raiz = qEnvironmentVariable("HOME") + QStringLiteral("/.tolvar");
    return raiz + QStringLiteral("/C/tolvar/") + QString::fromLatin1(nome);
}

// Returns 0 when the database opened, 1 when Tolvar.ini could not be read or the connection
// failed, and 2 when there is no file to take the missing credentials from. temDrive and temPasta
// are kept apart from the strings because an option given as empty is a real choice, the default,
// and must not be replaced by the line in Tolvar.ini.
int verifica(QString host, QString drive, QString pasta, bool temDrive, bool temPasta)
{
    // What is said and what failed go out in the order they happen, whatever the output is.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString tolvarIni = arquivoDaInstalacao("Tolvar.ini");
    // The file is read only if at least one option is missing. If it does not exist, drive and
    // pasta stay empty.
    if ((!temDrive || !temPasta) && QFile::exists(tolvarIni)) {
        QStringList linhas;
        try {
            linhas = LeLinhasTolvar(tolvarIni);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        if (!temDrive)
            drive = linhas[3];
        if (!temPasta)
            pasta = linhas[4];
    }
    // The port the program asks for: line 3 of Tolvar.ini ("\\\\host\\3051:C:\\..."), unless the host names one.
    if (QFile::exists(tolvarIni) && !host.contains(QLatin1Char('/'))) {
        // This read stands apart from the one above, which is skipped when both options were
        // given. A failure here is not fatal: the port is optional, and the host is then used as
        // typed.
        try {
            // value(2) gives an empty string for a shorter list, which the digits-only pattern
            // rejects. A host "srv" with a third line of "3051" becomes "srv/3051".
            const QString linha3 = LeLinhasTolvar(tolvarIni).value(2).trimmed();
            static const QRegularExpression soPorta(QStringLiteral("^\\d+$"));
            if (soPorta.match(linha3).hasMatch()) {
                host += QLatin1Char('/') + linha3;
                std::printf("Porta %s, da linha 3 de %s.\n", linha3.toLocal8Bit().constData(), tolvarIni.toLocal8Bit().constData());
            }
        } catch (const std::exception&) {
        }
    }
    QString usuario = qEnvironmentVariable("TOLVAR_USUARIO_BANCO");
    QString senha = qEnvironmentVariable("TOLVAR_SENHA_BANCO");
    // Where a refused user is to be corrected: the variables that gave the user and the password,
    // or the file that did.
    QStringList origem;
    if (!usuario.isEmpty())
        origem << QStringLiteral("TOLVAR_USUARIO_BANCO");
    if (!senha.isEmpty())
        origem << QStringLiteral("TOLVAR_SENHA_BANCO");
    // Each credential is settled on its own: a variable that is set wins, and the file supplies
    // only the one still missing.
    if (usuario.isEmpty() || senha.isEmpty()) {
        // Which file answered is said: on the server itself there is usually none.
        const QString conexao = caminhos::conexaoIni();
        // This must be checked first, because QSettings opens a missing file without complaint and
        // the defaults below, SYSDBA with an empty password, would be tried instead.
        if (!QFile::exists(conexao)) {
            std::fprintf(stderr,
                         "O arquivo %s não existe: sem ele não há usuário nem senha do banco para conferir.\n"
                         "Numa estação, rode antes scripts/run --servidor HOST (ele grava o conexao.ini).\n"
                         "No próprio servidor, como root, scripts/servidor --verifica localhost usa o usuário e a "
                         "senha de /etc/firebird/3.0/tolvar.senha;\n"
                         "ou dê TOLVAR_USUARIO_BANCO e TOLVAR_SENHA_BANCO.\n",
                         conexao.toLocal8Bit().constData());
            return 2;
        }
        std::printf("Usuário e senha do banco lidos de %s.\n", conexao.toLocal8Bit().constData());
        // This has to run before the values are filled in, since it tells from their emptiness
        // which ones the file supplies. With only the user in a variable, the final text names
        // TOLVAR_USUARIO_BANCO and the senha= key, joined by " e ".
        origem << (usuario.isEmpty() && senha.isEmpty() ? QStringLiteral("usuario= e senha= na seção [banco] de %1")
                   : usuario.isEmpty()                  ? QStringLiteral("usuario= na seção [banco] de %1")
                                                        : QStringLiteral("senha= na seção [banco] de %1"))
                      .arg(conexao);
        QSettings s(conexao, QSettings::IniFormat);
        if (usuario.isEmpty())
            usuario = s.value(QStringLiteral("banco/usuario"), QStringLiteral("SYSDBA")).toString();
        if (senha.isEmpty())
            senha = s.value(QStringLiteral("banco/senha")).toString();
    }
    const QString caminho = CaminhoPedidoAoServidor(drive, pasta);
    QString motor;
    // An empty result means success; otherwise it is the message to show, and motor may hold the
    // engine's own text.
    const QString erro =
        VerificaServidor(host, caminho, usuario, senha, &motor, TDmQuiroval::kEsperaReconexao, origem.join(QStringLiteral(" e ")));
    if (erro.isEmpty()) {
        std::printf("O banco de dados %s no servidor %s abriu com o usuário %s.\n", caminho.toLocal8Bit().constData(),
                    host.toLocal8Bit().constData(), usuario.toLocal8Bit().constData());
        return 0;
    }
    // replace() changes the string in place, so it works on a copy. A bare carriage return would
    // make a terminal write one line over another.
    std::fprintf(stderr, "%s\n", QString(erro).replace(QLatin1Char('\r'), QLatin1Char('\n')).toLocal8Bit().constData());
    if (!motor.isEmpty())
        std::fprintf(stderr, "(Firebird: %s)\n", motor.simplified().toLocal8Bit().constData());
    return 1;
}

// Prompts on standard error and reads one line, with echo off when the input is a terminal. Piped
// input is read the same way, and end of input gives an empty string.
QString perguntaSenha(const char* texto)
{
    std::fputs(texto, stderr);
    termios antes{};
    // The settings are changed only if the current ones were obtained, so there is always a valid
    // state to put back.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios sem = antes;
        sem.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sem);
    }
    std::string linha;
    std::getline(std::cin, linha);
    if (terminal) {
        // The Enter that ended the password was not echoed, so the line break is written here.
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
    // Set before the arguments are read, so that --usuario can override it.
    novo.usuario = QStringLiteral("SYSDBA");
    // The movement codes the documents post, with their signs, before any document is posted.
    novo.linhasDosSubsistemas = SemeiaTiposDeMovimentacao;
    const QStringList args = app.arguments().mid(1);
    QString host, drive, pasta;
    bool caminhoServidor = false, temDrive = false, temPasta = false;
    // Options with a value advance i past it. One that comes last without its value, such as a
    // final --drive, fails its own test, is refused as a file name for its dashes, and ends in the
    // usage text.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--help" || a == "-h") {
            uso();
            return 0;
        } else if (a == "--caminho-servidor") {
            caminhoServidor = true;
        } else if (a == "--verifica" && i + 1 < args.size()) {
            host = args[++i];
        } else if (a == "--drive" && i + 1 < args.size()) {
            drive = args[++i];
            temDrive = true;
        } else if (a == "--pasta" && i + 1 < args.size()) {
            pasta = args[++i];
            temPasta = true;
        } else if (a == "--usuario" && i + 1 < args.size()) {
            novo.usuario = args[++i];
        } else if (a == "--senha-banco") {
            // Without a terminal nothing is read here, and the password is left to the environment
            // variable below.
            novo.senhaBanco = isatty(STDIN_FILENO) ? perguntaSenha("Senha do banco de dados: ") : QString();
        } else if (!a.startsWith("--") && novo.arquivo.isEmpty()) {
            // Only the first bare argument is the file; a second one is a usage error.
            novo.arquivo = a;
        } else {
            uso();
            return 2;
        }
    }
    // This mode wins over --verifica and over a file name, and needs no connection.
    if (caminhoServidor) {
        std::printf("%s\n", CaminhoPedidoAoServidor(drive, pasta).toLocal8Bit().constData());
        return 0;
    }
    if (!host.isEmpty())
        return verifica(host, drive, pasta, temDrive, temPasta);
    if (novo.arquivo.isEmpty()) {
        uso();
        return 2;
    }
    // An empty answer at the prompt also falls back to the variable.
    if (novo.senhaBanco.isEmpty())
        novo.senhaBanco = qEnvironmentVariable("TOLVAR_SENHA_BANCO");
    novo.senhaMaster = qEnvironmentVariable("TOLVAR_SENHA_MASTER");
    if (novo.senhaMaster.isEmpty() && isatty(STDIN_FILENO)) {
        const QString primeira = perguntaSenha("Senha do usuário MASTER: ");
        const QString segunda = perguntaSenha("Repita a senha: ");
        // The comparison comes before the change to capitals, so "Abc" and "abc" are refused as
        // different.
        if (primeira != segunda) {
            std::fputs("As senhas não conferem; nada foi criado.\n", stderr);
            return 1;
        }
        novo.senhaMaster = primeira;
    }
    // Applies to both sources, the variable and the prompt: "abc1" is passed on as "ABC1".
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
