#include "db/CriaBanco.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlScript.h"
#include "platform/Senhas.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace {

struct Estado { const char* sigla; const char* ibge; const char* nome; };
const Estado kEstados[] = {
    {"AC", "12", "Acre"}, {"AL", "27", "Alagoas"}, {"AP", "16", "Amapá"}, {"AM", "13", "Amazonas"},
    {"BA", "29", "Bahia"}, {"CE", "23", "Ceará"}, {"DF", "53", "Distrito Federal"},
    {"ES", "32", "Espírito Santo"}, {"GO", "52", "Goiás"}, {"MA", "21", "Maranhão"},
    {"MT", "51", "Mato Grosso"}, {"MS", "50", "Mato Grosso do Sul"}, {"MG", "31", "Minas Gerais"},
    {"PA", "15", "Pará"}, {"PB", "25", "Paraíba"}, {"PR", "41", "Paraná"}, {"PE", "26", "Pernambuco"},
    {"PI", "22", "Piauí"}, {"RJ", "33", "Rio de Janeiro"}, {"RN", "24", "Rio Grande do Norte"},
    {"RS", "43", "Rio Grande do Sul"}, {"RO", "11", "Rondônia"}, {"RR", "14", "Roraima"},
    {"SC", "42", "Santa Catarina"}, {"SP", "35", "São Paulo"}, {"SE", "28", "Sergipe"},
    {"TO", "17", "Tocantins"},
};

void exec(Database& db, const QString& sql, const QVariantMap& params = {})
{
    Query q(db);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
}

void primeirasLinhas(Database& db, const QString& senhaMaster)
{
    exec(db, "insert into LOJA (CDLOJA, RAZAO, FANTASIA, TLOJA, PROXNFE) values ('001', :R, :F, 'P', 0)",
         {{"R", QStringLiteral("EMPRESA 001")}, {"F", QStringLiteral("LOJA 001")}});
    exec(db, "insert into PARAMETROS (CDLOJA, EXECUTAALTERADADOS, NUMERONOTAFISCAL) values ('001', 'N', 0)");
    exec(db, "insert into CONFIG (SEQPROD, SEQREF, SEQVENDAST, SEQAGENDA) values (0, 0, 0, 0)");
    exec(db, "insert into USUARIO (USUARIO, SENHA, DTCADASTRO, CDLOJA, GERENTE) values ('MASTER', :S, :D, '001', '5')",
         {{"S", senhas::gerarHash(senhaMaster)}, {"D", QDate::currentDate()}});
    Query uf(db);
    uf.setSql("insert into ESTADO (CDEST, CDIBGE, DESCREST) values (:UF, :IBGE, :NOME)");
    for (const Estado& e : kEstados) {
        uf.setParam("UF", QString::fromLatin1(e.sigla));
        uf.setParam("IBGE", QString::fromLatin1(e.ibge));
        uf.setParam("NOME", QString::fromUtf8(e.nome));
        uf.execSql();
    }
}

} // namespace

void criaBanco(const NovoBanco& novo)
{
    if (novo.arquivo.trimmed().isEmpty())
        throw DbError(QStringLiteral("Informe o arquivo do banco de dados a criar."));
    if (QFileInfo::exists(novo.arquivo))
        throw DbError(QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(novo.arquivo));
    if (novo.senhaMaster.isEmpty())
        throw DbError(QStringLiteral("Informe a senha do usuário MASTER."));
    if (novo.senhaMaster.size() > 10)
        throw DbError(QStringLiteral("A senha do usuário MASTER deve ter no máximo 10 caracteres."));
    Database::create(novo.arquivo, novo.usuario, novo.senhaBanco);
    try {
        Database db;
        db.setDatabaseName(novo.arquivo);
        db.setUserName(novo.usuario);
        db.setPassword(novo.senhaBanco);
        db.open();
        schema::applyBackOffice(db);
        primeirasLinhas(db, novo.senhaMaster);
        if (novo.linhasDosSubsistemas)
            novo.linhasDosSubsistemas(db.defaultTransaction());
        db.defaultTransaction().commit();
        db.close();
    } catch (...) {
        QFile::remove(novo.arquivo);
        throw;
    }
}
