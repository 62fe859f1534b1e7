#include "core/GravacaoBanco.h"

#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "db/Database.h"

bool GravaTransacao(Transaction& transacao)
{
    if (Frm_principal)
        return Frm_principal->GravaBanco();
    transacao.commitRetaining();
    return true;
}

void DesfazTransacao(Transaction& transacao)
{
    if (Frm_principal)
        Frm_principal->CancelaEVoltaBanco();
    else if (transacao.active())
        transacao.rollbackRetaining();
}

void DesfazTransacao(Transaction& transacao, const std::exception& erro)
{
    DesfazTransacao(transacao);
    TrataErro(erro);
}
