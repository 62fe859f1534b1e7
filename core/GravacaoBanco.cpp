#include "core/GravacaoBanco.h"

#include "core/ErroAplicacao.h"
#include "core/Sessao.h"
#include "db/Database.h"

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
    else if (transacao.active())
        transacao.rollbackRetaining();
}

void DesfazTransacao(Transaction& transacao, const std::exception& erro)
{
    DesfazTransacao(transacao);
    TrataErro(erro);
}
