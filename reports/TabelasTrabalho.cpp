/*
 * Maps each report work table to its database name and deletes one user's rows from it.
 * LimpaTabelaTrabalho, the entry for a run, deletes through ApagaLinhasDoUsuario and then commits
 * with GravaBanco, and its result depends on both steps.
 */
#include "reports/TabelasTrabalho.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "db/Query.h"

QString NomeTabelaTrabalho(TabelaTrabalho tabela)
{
    switch (tabela) {
    case TabelaTrabalho::CurvaAbc:
        return QStringLiteral("TEMPCURVAABC");
    case TabelaTrabalho::Planilha:
        return QStringLiteral("PLANILHA");
    case TabelaTrabalho::PlanilhaGrupo:
        return QStringLiteral("PLAGRUPO");
    case TabelaTrabalho::Dre:
        return QStringLiteral("DRETEMPORARIA");
    }
    return {};
}

QString UsuarioTabelaTrabalho()
{
    return Frm_principal ? Frm_principal->UsuarioAtual() : QString();
}

void ApagaLinhasDoUsuario(Database& db, TabelaTrabalho tabela, const QString& usuario)
{
    Query q(db);
    // A table name cannot be a bound parameter, so it comes from the fixed enum names.
    q.setSql(QStringLiteral("delete from %1 where USUARIO = :USUARIO").arg(NomeTabelaTrabalho(tabela)));
    q.setParam(QStringLiteral("USUARIO"), usuario);
    q.execSql();
}

bool LimpaTabelaTrabalho(TabelaTrabalho tabela)
{
    if (!DmQuiroval || !Frm_principal)
        return false;
    // Set only after the delete has returned: when it throws, the flag stays false and GravaBanco
    // is not reached.
    bool apagou = false;
    protegido([&] {
        ApagaLinhasDoUsuario(DmQuiroval->DbQuiroval, tabela, UsuarioTabelaTrabalho());
        apagou = true;
    });
    return apagou && Frm_principal->GravaBanco();
}
