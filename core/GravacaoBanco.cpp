/*
 * Ends or undoes a save through the session when it has a commit point, else on the given
 * transaction, which the retaining calls keep usable afterwards.
 */
#include "core/GravacaoBanco.h"

#include "core/ErroAplicacao.h"
#include "core/Sessao.h"
#include "db/Database.h"
#include "db/DbError.h"

bool GravaTransacao(Transaction& transacao)
{
    if (sessao::TemPontoDeGravacao())
        return sessao::GravaBanco();
    transacao.commitRetaining();
    return true;
}

void DesfazTransacao(Transaction& transacao)
{
    if (sessao::TemPontoDeGravacao())
        sessao::CancelaEVoltaBanco();
    else if (transacao.active()) {
        try {
            transacao.rollbackRetaining();
        } catch (const DbError& e) {
            // As the main window's undo: a lost connection's work is the server's to undo.
            if (!e.isConnectionLost())
                throw;
        }
    }
}

void DesfazTransacao(Transaction& transacao, const std::exception& erro)
{
    // The undo runs first; if it throws, `erro` is not told here.
    DesfazTransacao(transacao);
    TrataErroDaGravacao(erro);
}
