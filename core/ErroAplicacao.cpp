#include "core/ErroAplicacao.h"

#include "db/DbError.h"
#include "platform/Dialogs.h"

namespace {
TratadorDeErro g_tratador;
}

void DefineTratadorDeErro(TratadorDeErro tratador)
{
    g_tratador = std::move(tratador);
}

void TrataErro(const QString& mensagem)
{
    if (g_tratador)
        g_tratador(mensagem);
    else
        ui::message(QStringLiteral("Erro"), mensagem, ui::Icon::Critical);
}

void TrataErro(const std::exception& erro)
{
    if (const auto* db = dynamic_cast<const DbError*>(&erro))
        TrataErro(db->message());
    else
        TrataErro(QString::fromLocal8Bit(erro.what()));
}
