#include "db/CriaBanco.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlScript.h"
#include "db/Senhas.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>

// Resources of a static library are registered by hand, from the global namespace (the list of the
// municipalities lives beside this unit, in the rules of the data layer).
static void initDadosResources() { Q_INIT_RESOURCE(dados); }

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

// The operation codes the system's own documents carry, with the nature of the operation as the
// official table words it (upper case, without accents and within 60 characters, as the CFOP register
// stores it). Type 4 puts them in every document's CFOP lookup; the three flags say whether notes of
// the operation carry ICMS, PIS and COFINS.
struct Operacao { const char* cfop; const char* descricao; bool tributada; };
const Operacao kOperacoes[] = {
    // purchases
    {"1102", "COMPRA PARA COMERCIALIZACAO", true},
    {"2102", "COMPRA PARA COMERCIALIZACAO", true},
    {"1403", "COMPRA PARA COMERCIALIZACAO EM OPERACAO COM ST", true},
    {"2403", "COMPRA PARA COMERCIALIZACAO EM OPERACAO COM ST", true},
    // sales
    {"5101", "VENDA DE PRODUCAO DO ESTABELECIMENTO", true},
    {"5102", "VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS", true},
    {"5117", "VENDA MERC. DE TERCEIROS, DE ENCOMENDA P/ ENTREGA FUTURA", true},
    {"5119", "VENDA DE MERC. DE TERCEIROS ENTREGUE POR CONTA E ORDEM", true},
    {"5405", "VENDA MERC. DE TERCEIROS COM ST, CONTRIBUINTE SUBSTITUIDO", true},
    {"5922", "SIMPLES FATURAMENTO DE VENDA PARA ENTREGA FUTURA", true},
    {"6102", "VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS", true},
    {"6108", "VENDA DE MERC. DE TERCEIROS A NAO CONTRIBUINTE", true},
    {"6117", "VENDA MERC. DE TERCEIROS, DE ENCOMENDA P/ ENTREGA FUTURA", true},
    {"6119", "VENDA DE MERC. DE TERCEIROS ENTREGUE POR CONTA E ORDEM", true},
    {"6404", "VENDA DE MERC. COM ST, CUJO IMPOSTO JA TENHA SIDO RETIDO", true},
    {"6922", "SIMPLES FATURAMENTO DE VENDA PARA ENTREGA FUTURA", true},
    // returns
    {"1202", "DEVOLUCAO DE VENDA DE MERC. ADQUIRIDA/RECEBIDA DE TERCEIROS", true},
    {"2202", "DEVOLUCAO DE VENDA DE MERC. ADQUIRIDA/RECEBIDA DE TERCEIROS", true},
    {"5202", "DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO", true},
    {"6202", "DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO", true},
    // the returns of the sales of own production and of those under tax substitution, and of the
    // purchases under it
    {"1201", "DEVOLUCAO DE VENDA DE PRODUCAO DO ESTABELECIMENTO", true},
    {"2201", "DEVOLUCAO DE VENDA DE PRODUCAO DO ESTABELECIMENTO", true},
    {"1411", "DEVOLUCAO DE VENDA DE MERC. DE TERCEIROS EM OPERACAO COM ST", true},
    {"2411", "DEVOLUCAO DE VENDA DE MERC. DE TERCEIROS EM OPERACAO COM ST", true},
    {"5411", "DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO EM OPERACAO COM ST", true},
    {"6411", "DEVOLUCAO DE COMPRA PARA COMERCIALIZACAO EM OPERACAO COM ST", true},
    // consignments
    {"5114", "VENDA MERC. DE TERCEIROS REMETIDA EM CONSIGNACAO MERCANTIL", true},
    {"6114", "VENDA MERC. DE TERCEIROS REMETIDA EM CONSIGNACAO MERCANTIL", true},
    {"5917", "REMESSA DE MERCADORIA EM CONSIGNACAO MERCANTIL OU INDUSTRIAL", false},
    {"6917", "REMESSA DE MERCADORIA EM CONSIGNACAO MERCANTIL OU INDUSTRIAL", false},
    {"1918", "DEVOLUCAO DE MERC. REMETIDA EM CONSIGNACAO MERCANTIL/INDUSTR", false},
    {"2918", "DEVOLUCAO DE MERC. REMETIDA EM CONSIGNACAO MERCANTIL/INDUSTR", false},
    // transfers between the stores
    {"1152", "TRANSFERENCIA PARA COMERCIALIZACAO", false},
    {"5152", "TRANSFERENCIA DE MERC. ADQUIRIDA OU RECEBIDA DE TERCEIROS", false},
    {"5408", "TRANSFERENCIA DE PRODUCAO DO ESTABELECIMENTO COM ST", false},
    {"5409", "TRANSFERENCIA DE MERC. DE TERCEIROS COM ST", false},
    // other movements
    {"5910", "REMESSA EM BONIFICACAO, DOACAO OU BRINDE", false},
    {"5911", "REMESSA DE AMOSTRA GRATIS", false},
    {"5912", "REMESSA DE MERCADORIA OU BEM PARA DEMONSTRACAO", false},
    {"5913", "RETORNO DE MERCADORIA OU BEM RECEBIDO PARA DEMONSTRACAO", false},
    {"5915", "REMESSA DE MERCADORIA OU BEM PARA CONSERTO OU REPARO", false},
    {"5916", "RETORNO DE MERC. OU BEM RECEBIDO PARA CONSERTO OU REPARO", false},
    {"5949", "OUTRA SAIDA DE MERC. OU PRESTACAO DE SERV. NAO ESPECIFICADO", false},
    {"6910", "REMESSA EM BONIFICACAO, DOACAO OU BRINDE", false},
    {"6911", "REMESSA DE AMOSTRA GRATIS", false},
    {"6912", "REMESSA DE MERCADORIA OU BEM PARA DEMONSTRACAO", false},
    {"6913", "RETORNO DE MERCADORIA OU BEM RECEBIDO PARA DEMONSTRACAO", false},
    {"6915", "REMESSA DE MERCADORIA OU BEM PARA CONSERTO OU REPARO", false},
    {"6916", "RETORNO DE MERC. OU BEM RECEBIDO PARA CONSERTO OU REPARO", false},
    {"6949", "OUTRA SAIDA DE MERC. OU PRESTACAO DE SERV. NAO ESPECIFICADO", false},
};

// The untaxed rate codes of the point-of-sale terminals (exempt, tax substitution, not levied):
// the product editor offers "II" to every new product. The taxed rates are the shop's own.
const char* const kAliquotasDoTerminal[] = {"II", "FF", "NN"};

// The register's form of a name: without accents, in upper case. The list's names carry only the
// accents of Portuguese, which the decomposition separates from their letters.
QString semAcentosMaiusculas(const QString& nome)
{
    QString r;
    for (QChar c : nome.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.toUpper();
}

// The municipalities of IBGE's list (the resource's lines: the 7-digit code, a tab, the name), in
// the order of their codes: the database numbers them from 1 and its generator stands past the
// last, where the city register's next code comes from.
void cidades(Database& db)
{
    initDadosResources();
    QFile arquivo(QStringLiteral(":/dados/municipios-ibge.tsv"));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("A lista de municípios do IBGE não está no programa."));
    QHash<QString, QString> siglas;
    for (const Estado& e : kEstados)
        siglas.insert(QString::fromLatin1(e.ibge), QString::fromLatin1(e.sigla));
    Query q(db);
    q.setSql("insert into CIDADE (CIDADE, CODNFE, ESTADO) values (:CIDADE, :CODNFE, :ESTADO)");
    arquivo.readLine();   // the heading
    while (!arquivo.atEnd()) {
        const QString linha = QString::fromUtf8(arquivo.readLine()).trimmed();
        if (linha.isEmpty())
            continue;
        const QString codigo = linha.section(QLatin1Char('\t'), 0, 0);
        const QString sigla = siglas.value(codigo.left(2));
        if (codigo.size() != 7 || sigla.isEmpty())
            throw DbError(QStringLiteral("Linha inválida na lista de municípios do IBGE: %1").arg(linha));
        q.setParam("CIDADE", semAcentosMaiusculas(linha.section(QLatin1Char('\t'), 1)));
        q.setParam("CODNFE", codigo.toInt());
        q.setParam("ESTADO", sigla);
        q.execSql();
    }
}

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
    exec(db, "insert into LOJA (CDLOJA, RAZAO, FANTASIA, TLOJA, TIPOLOJA, STATUS, PROXNFE) values ('001', :R, :F, 'P', '1', 'A', 0)",
         {{"R", QStringLiteral("EMPRESA 001")}, {"F", QStringLiteral("LOJA 001")}});
    // The sale makes its receivables: issuing notes on forms asks first for a printer model, which a
    // new installation does not have.
    exec(db, "insert into PARAMETROS (CDLOJA, EXECUTAALTERADADOS, NUMERONOTAFISCAL, GERARFINANCEIRO) values ('001', 'N', 0, 'V')");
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
    cidades(db);
    Query op(db);
    op.setSql("insert into OPFISCAL (CFOP, DESCROP, TIPO, USAICMS, USAPIS, USACOFINS) "
              "values (:CFOP, :DESCR, 4, :T, :T, :T)");
    for (const Operacao& o : kOperacoes) {
        op.setParam("CFOP", QString::fromLatin1(o.cfop));
        op.setParam("DESCR", QString::fromLatin1(o.descricao));
        op.setParam("T", o.tributada ? QStringLiteral("S") : QStringLiteral("N"));
        op.execSql();
    }
    Query aliq(db);
    aliq.setSql("insert into ALIQUOTA (CODIGO, PERCENTUAL) values (:C, 0)");
    for (const char* codigo : kAliquotasDoTerminal) {
        aliq.setParam("C", QString::fromLatin1(codigo));
        aliq.execSql();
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
