#pragma once
// The work tables of the reports that compute before they print. Every row carries the user who
// ran the report (the main window's current user), so workstations running the same report do not
// disturb each other: every statement on them binds that user as a parameter.
#include <QString>

enum class TabelaTrabalho { CurvaAbc, Planilha, PlanilhaGrupo, Dre };

// TEMPCURVAABC, PLANILHA, PLAGRUPO, DRETEMPORARIA.
QString NomeTabelaTrabalho(TabelaTrabalho tabela);
// The user of the rows a run writes and reads.
QString UsuarioTabelaTrabalho();
class Database;

// Deletes the user's rows of the table, on the caller's transaction (the caller commits).
void ApagaLinhasDoUsuario(Database& db, TabelaTrabalho tabela, const QString& usuario);
// Deletes the current user's rows of the table and commits (GravaBanco). False when the delete or
// the commit failed (told to the user): the run must stop.
bool LimpaTabelaTrabalho(TabelaTrabalho tabela);
