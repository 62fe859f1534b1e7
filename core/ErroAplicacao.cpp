/*
 * Sends messages, errors and questions to whichever handler or presentation is installed, and to
 * standard error when there is none. GravacaoEmCurso objects mark the span of a save, and while
 * one is alive TrataErro reports a lost connection once and marks database errors as belonging to
 * a write.
 */
#include "core/ErroAplicacao.h"

#include "db/DbError.h"

#include <cstdio>

namespace {
TratadorDeErro g_tratador;
// Nesting depth of the live GravacaoEmCurso objects; above zero, a save is under way.
int g_gravacoes = 0;
bool g_quedaDaGravacaoAvisada = false;   // the save under way already told its lost connection
bool g_gravacaoInterrompida = false;     // an outage's box was shown during the save under way
// Not reset by a new save, so a caller can compare the count before and after a step.
int g_quedasAvisadas = 0;                // the outage's boxes shown so far
ApresentacaoDeErros g_apresentacao;

void NaSaidaDeErro(const QString& texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}
} // namespace

void DefineTratadorDeErro(TratadorDeErro tratador)
{
    g_tratador = std::move(tratador);
}

void DefineApresentacaoDeErros(ApresentacaoDeErros apresentacao)
{
    g_apresentacao = std::move(apresentacao);
}

void TrataErro(const QString& mensagem)
{
    // The handler takes precedence over the presentation's message function.
    if (g_tratador)
        g_tratador(mensagem);
    else if (g_apresentacao.mensagem)
        g_apresentacao.mensagem(mensagem);
    else
        NaSaidaDeErro(mensagem);
}

GravacaoEmCurso::GravacaoEmCurso()
{
    // Only the outermost save clears the flags; one opened inside it (count 1 to 2) keeps what was
    // already told.
    if (g_gravacoes++ == 0) {
        g_quedaDaGravacaoAvisada = false;
        g_gravacaoInterrompida = false;
    }
}

GravacaoEmCurso::~GravacaoEmCurso()
{
    --g_gravacoes;
}

bool GravacaoEmCurso::Ativa()
{
    return g_gravacoes > 0;
}

void GravacaoEmCurso::QuedaAvisada()
{
    ++g_quedasAvisadas;
    if (Ativa())
        g_gravacaoInterrompida = true;
}

int GravacaoEmCurso::QuedasAvisadas()
{
    return g_quedasAvisadas;
}

bool GravacaoEmCurso::Interrompida()
{
    return Ativa() && g_gravacaoInterrompida;
}

void TrataErro(const std::exception& erro)
{
    // One save, one word of its lost connection, whichever of its statements met it first.
    if (const auto* db = dynamic_cast<const DbError*>(&erro); db && GravacaoEmCurso::Ativa() && db->isConnectionLost()) {
        if (g_quedaDaGravacaoAvisada)
            return;
        g_quedaDaGravacaoAvisada = true;
        GravacaoEmCurso::QuedaAvisada();
    }
    if (const auto* db = dynamic_cast<const DbError*>(&erro); db && GravacaoEmCurso::Ativa() && !db->duringWrite()) {
        // The error arrives const, so a copy is marked; the return below keeps it from being shown
        // twice.
        DbError daGravacao = *db;
        daGravacao.markWrite();
        if (g_apresentacao.erro)
            g_apresentacao.erro(daGravacao);
        else
            TrataErro(daGravacao.userMessage().isEmpty() ? daGravacao.message() : daGravacao.userMessage());
        return;
    }
    if (g_apresentacao.erro) {
        g_apresentacao.erro(erro);
    } else if (const auto* entrada = dynamic_cast<const ErroDeEntrada*>(&erro)) {
        TrataErro(entrada->mensagem());
    } else if (const auto* db = dynamic_cast<const DbError*>(&erro)) {
        TrataErro(db->userMessage().isEmpty() ? db->message() : db->userMessage());
    } else {
        TrataErro(QString::fromLocal8Bit(erro.what()));
    }
}

void TrataErroDaGravacao(const std::exception& erro)
{
    if (const auto* db = dynamic_cast<const DbError*>(&erro)) {
        DbError daGravacao = *db;
        TrataErro(daGravacao.markWrite());
    } else {
        TrataErro(erro);
    }
}

bool AvisoUsuario(const QString& texto, const QString& botoes, const QString& icone)
{
    if (g_apresentacao.aviso)
        return g_apresentacao.aviso(texto, botoes, icone);
    NaSaidaDeErro(texto);
    // With nobody to ask, a plain "OK" notice counts as accepted and a question such as "SN" as
    // refused.
    return botoes == QLatin1String("OK");
}
