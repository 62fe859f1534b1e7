/*
 * Holds two constant tables, one of lookup windows and one of typed-code checks, and turns a row
 * of either into the object a report filter uses. BuscaEntidade and DescricaoEntidade find the row
 * by its enum value, copy it over a fresh object through the matching Aplica function, and then
 * add what a row cannot express, such as the current store or the plan mask. The Aplica functions
 * can also be called alone with a row from elsewhere. A caller receives its own object by value,
 * so changing it leaves the tables as they are.
 */
#include "core/EntidadesRelatorio.h"

#include "core/DTMQUIROVAL.h"
#include "core/FiltroRelatorio.h"
#include "core/UnitTelaCampo.h"

#include <QString>


namespace {

// Pairs an entity with its row. The table below writes the row's members without inner braces, in
// the order LinhaBuscaRel declares them, so reordering or inserting a member there shifts the
// values of these rows.
struct EntidadesRelBusca {
    BuscaEntidadeRel entidade;
    LinhaBuscaRel linha;
};

// Width given to a column whose row says 0: the "Código" column of Grupo becomes 64, while its
// description keeps 835.
constexpr int kEntidadesRelPadrao = 64;

// A filter stands twice in a row, inside the select and again as the separate condition, so a
// change to one must be made in the other. An empty string is a value and clears the target,
// whereas nullptr leaves it alone, as with the query of the two product rows. Some rows share a
// query object with different selects: both supplier rows use Qr_Fornec and both representative
// rows use Qr_Func. The select of Conta has a :CdLoja parameter that BuscaEntidade fills.
const EntidadesRelBusca kEntidadesRelBuscas[] = {
    {BuscaEntidadeRel::Cliente, "Clientes", &TDmQuiroval::Qr_Clientes, "select * from Clientes where status='A' ",
     "Clientes", "where status='A'", "",
     {{"cdclie", 60, "Código"}, {"Nome", 310, "Nome/Razão Social"}, {"Fantasia", 250, "Nome Fantasia "},
      {"CGC", 140, "CNPJ "}, {"CPF", 140, "CPF "}},
     "Cdclie", "Nome", " order by CdClie"},
    {BuscaEntidadeRel::ClienteConsultas, "Clientes", &TDmQuiroval::Qr_ClientesConsultas,
     "select cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES from Clientes where status='A' ", "Clientes", "where status='A'",
     "cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES",
     {{"cdclie", 60, "Código"}, {"Nome", 310, "Nome/Razão Social"}, {"Fantasia", 250, "Nome Fantasia "},
      {"CGC", 140, "CNPJ "}, {"CPF", 140, "CPF "}},
     "Cdclie", "Nome", " order by Cdclie"},
    {BuscaEntidadeRel::Fornecedor, "Fornecedor", &TDmQuiroval::Qr_Fornec, "select * from Fornec where TIPO='F'", "fornec",
     "where TIPO='F'", "",
     {{"cdfrn", 60, "Código"}, {"Razao", 340, "Nome/Razão Social"}, {"FantasiaFornec", 335, "Nome Fantasia "},
      {"CGC", 140, "CNPJ "}, {}},
     "cdFrn", "FantasiaFornec", " order by cdFrn"},
    {BuscaEntidadeRel::FornecedorPagar, "Fornecedores", &TDmQuiroval::Qr_Fornec, "select * from Fornec ", "Fornec", "", "",
     {{"cdfrn", 60, "Código"}, {"Razao", 340, "Nome/Razão Social"}, {"FantasiaFornec", 335, "Nome Fantasia "},
      {"CGC", 140, "CNPJ "}, {}},
     "cdFrn", "FantasiaFornec", " order by CdFrn"},
    {BuscaEntidadeRel::Produto, "Produtos", nullptr, "select * from mercad ", "mercad", "", "",
     {{"CDMRC", 117, "Código"}, {"descrMerc", 500, "Descrição"}, {"CdMrcFrn", 300, "Ref.Fornecedor"}, {}, {}},
     "CDMRC", "descrMerc", " order by cdMrc"},
    {BuscaEntidadeRel::ProdutoVenda, "Produtos", nullptr, "select * from mercad where vendasn='S' and  status='A'", "mercad",
     "where vendasn='S' and status='A'", "", {{"CDMRC", 117, "Código"}, {"descrMerc", 800, "Descrição"}, {}, {}, {}},
     "CDMRC", "descrMerc", ""},
    {BuscaEntidadeRel::RepresentanteVendas, "", &TDmQuiroval::Qr_Func, "select * from comis ", "Comis", "", "",
     {{"cdCom", 0, "Código"}, {"NomeComis", 820, "Nome do representante"}, {}, {}, {}}, "cdCom", "NomeComis", ""},
    {BuscaEntidadeRel::Representante, "Representantes", &TDmQuiroval::Qr_Func, "select * from comis ", "comis", "", "",
     {{"cdCom", 0, "Código"}, {"NomeComis", 835, "Nome"}, {}, {}, {}}, "cdCom", "NomeComis", " order by CdCom"},
    {BuscaEntidadeRel::Ramo, "Ramos de Atividades", &TDmQuiroval::Qr_Ramo, "select * from ramo ", "Ramo", "", "",
     {{"cdRat", 0, "Código"}, {"descrRat", 820, "Descrição"}, {}, {}, {}}, "cdRat", "descrRat", ""},
    {BuscaEntidadeRel::Grupo, "Grupos", &TDmQuiroval::Qr_Grupos, "select * from grupo ", "grupo", "", "",
     {{"cdgrupo", 0, "Código"}, {"DescrGrupo", 835, "Descrição"}, {}, {}, {}}, "cdgrupo", "DescrGrupo", ""},
    {BuscaEntidadeRel::SubGrupo, "Subgrupos", &TDmQuiroval::Qr_SGrupos, "select * from Subgrupo ", "subgrupo", "", "",
     {{"cdSgrupo", 0, "Código"}, {"DescrSGrupo", 835, "Descrição"}, {}, {}, {}}, "cdSgrupo", "DescrSGrupo", ""},
    {BuscaEntidadeRel::Estado, "Estados", &TDmQuiroval::Qr_Estado, "select * from estado", "Estado", "", "",
     {{"cdest", 0, "Sigla"}, {"DescrEst", 835, "Estado"}, {}, {}, {}}, "CdEst", "DescrEst", ""},
    {BuscaEntidadeRel::Cidade, "Cidades", &TDmQuiroval::Qr_Cidade, "select * from cidade", "cidade", "", "",
     {{"cidade", 900, "Cidade"}, {}, {}, {}, {}}, "CodCid", "cidade", ""},
    {BuscaEntidadeRel::Bairro, "Bairros", &TDmQuiroval::Qr_Bairro, "select * from Bairro ", "bairro", "", "",
     {{"bairro", 900, "Bairro"}, {}, {}, {}, {}}, "CodBai", "Bairro", ""},
    {BuscaEntidadeRel::CentroCusto, "Centros de custo", &TDmQuiroval::IbqAux, "select * from Centrocusto ", "Centrocusto",
     "", "", {{"cdCusto", 0, "Código"}, {"DescrCusto", 835, "Descrição"}, {}, {}, {}}, "CdCusto", "DescrCusto", ""},
    {BuscaEntidadeRel::Conta, "Conta corrente", &TDmQuiroval::Qr_Conta, "select * from Conta where CdLoja = :CdLoja",
     "Conta", "where CdLoja = :CdLoja", "", {{"codConta", 0, "Código"}, {"DescrConta", 813, "Conta corrente"}, {}, {}, {}},
     "CodConta", "DescrConta", ""},
    {BuscaEntidadeRel::MeioPagamento, "Meios de pagamento", &TDmQuiroval::Qr_MeioPg, "select * from MeioPgto", "Meiopgto",
     "", "", {{"cdMpg", 0, "Código"}, {"descrMeio", 835, "Descrição"}, {}, {}, {}}, "cdMpg", "descrMeio", " order by CdMpg"},
    {BuscaEntidadeRel::PlanoContas, "Plano de contas", &TDmQuiroval::Qr_PlanoDeContas, "select * from PlanodeContas",
     "PlanoDeContas", "", "", {{"cdPlan", 130, "Código"}, {"DescrPlan", 747, "Plano de contas"}, {}, {}, {}}, "CdPlan",
     "DescrPlan", " order by CdPlan"},
};

// Dialogo makes DescricaoEntidade turn on the beep, the simple box and its title; Aviso leaves
// those members at their defaults.
enum class EntidadesRelEstilo { Dialogo, Aviso };

// The style stands outside LinhaDescricaoRel, so AplicaLinhaDescricaoRel does not apply it;
// DescricaoEntidade does.
struct EntidadesRelDescricao {
    DescricaoEntidadeRel entidade;
    LinhaDescricaoRel linha;
    EntidadesRelEstilo estilo;
};

// After the entity, a row reads table, key, description column, whole-number key, extra filter
// column and value, message, style. Product is the one row with an extra filter, STATUS equal to
// A. Cliente and ClienteCodigo check the same columns and differ only in message and style. The
// number flag must follow the key's type: CDCLIE is marked numeric, CDMRC is not.
const EntidadesRelDescricao kEntidadesRelDescricoes[] = {
    {DescricaoEntidadeRel::Cliente, "CLIENTES", "CDCLIE", "FANTASIA", true, "", "", "O cliente não foi cadastrado.",
     EntidadesRelEstilo::Dialogo},
    {DescricaoEntidadeRel::ClienteCodigo, "CLIENTES", "CDCLIE", "FANTASIA", true, "", "",
     "O código do cliente não foi encontrado.", EntidadesRelEstilo::Aviso},
    {DescricaoEntidadeRel::Fornecedor, "FORNEC", "CDFRN", "FANTASIAFORNEC", true, "", "", "O fornecedor não foi cadastrado.",
     EntidadesRelEstilo::Dialogo},
    {DescricaoEntidadeRel::Produto, "MERCAD", "CDMRC", "DESCRMERC", false, "STATUS", "A", "O produto não foi cadastrado.",
     EntidadesRelEstilo::Dialogo},
    {DescricaoEntidadeRel::Representante, "COMIS", "CDCOM", "NOMECOMIS", false, "", "",
     "O representante não foi cadastrado.", EntidadesRelEstilo::Dialogo},
    {DescricaoEntidadeRel::Grupo, "GRUPO", "CDGRUPO", "DESCRGRUPO", false, "", "", "O código do grupo não foi encontrado.",
     EntidadesRelEstilo::Aviso},
    {DescricaoEntidadeRel::SubGrupo, "SUBGRUPO", "CDSGRUPO", "DESCRSGRUPO", false, "", "",
     "O código do subgrupo não foi encontrado.", EntidadesRelEstilo::Aviso},
    {DescricaoEntidadeRel::Ramo, "RAMO", "CDRAT", "DESCRRAT", false, "", "",
     "O código do ramo de atividade não foi encontrado.", EntidadesRelEstilo::Aviso},
    {DescricaoEntidadeRel::Estado, "ESTADO", "CDEST", "DESCREST", false, "", "", "O código do estado não foi encontrado.",
     EntidadesRelEstilo::Aviso},
    {DescricaoEntidadeRel::Cidade, "CIDADE", "CODCID", "CIDADE", true, "", "", "O código da cidade não foi encontrado.",
     EntidadesRelEstilo::Aviso},
    {DescricaoEntidadeRel::Bairro, "BAIRRO", "CODBAI", "BAIRRO", true, "", "", "O código do bairro não foi encontrado.",
     EntidadesRelEstilo::Aviso},
    {DescricaoEntidadeRel::PlanoContas, "PLANODECONTAS", "CDPLAN", "DESCRPLAN", false, "", "",
     "O código do plano de contas não foi encontrado.", EntidadesRelEstilo::Aviso},
    {DescricaoEntidadeRel::Conta, "CONTA", "CODCONTA", "DESCRCONTA", true, "", "",
     "O código da conta corrente não foi encontrado.", EntidadesRelEstilo::Aviso},
    {DescricaoEntidadeRel::MeioPagamento, "MEIOPGTO", "CDMPG", "DESCRMEIO", false, "", "",
     "O código do meio de pagamento não foi encontrado.", EntidadesRelEstilo::Aviso},
    {DescricaoEntidadeRel::CentroCusto, "CENTROCUSTO", "CDCUSTO", "DESCRCUSTO", false, "", "",
     "O código do centro de custo não foi encontrado.", EntidadesRelEstilo::Aviso},
};

} // namespace

// Lays a row over an existing lookup, so a row that names only a caption changes the caption and
// keeps the rest. The order of calls matters: a later row wins wherever it is not null.
void AplicaLinhaBuscaRel(BuscaTelaCampo& b, const LinhaBuscaRel& l)
{
    // Tests the pointer, not the text: "" empties the target and null keeps it. UTF-8 is needed
    // for the accented captions.
    const auto texto = [](QString& destino, const char* valor) {
        if (valor)
            destino = QString::fromUtf8(valor);
    };
    // The row holds a pointer to a member, so the table can exist before the data module does; the
    // real query is looked up at this call. If the data module is not there, the lookup's query
    // becomes null, even if it had one.
    if (l.consulta)
        b.consulta = DmQuiroval ? DmQuiroval->*l.consulta : nullptr;
    texto(b.titulo, l.titulo);
    texto(b.sql, l.sql);
    texto(b.tabela, l.tabela);
    texto(b.condicao, l.condicao);
    texto(b.campos, l.campos);
    // The first slot decides for all five. When it is filled the old columns are discarded and the
    // filled slots are added in order, so Fornecedor, with four filled and one empty, gives four
    // columns. When it is empty the old columns stay, even if a later slot is filled.
    if (l.colunas[0].campo) {
        b.colunas.clear();
        for (const LinhaBuscaRel::Coluna& c : l.colunas)
            if (c.campo)
                b.colunas << ColunaBusca{QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo),
                                         c.largura > 0 ? c.largura : kEntidadesRelPadrao};
    }
    texto(b.chave, l.chave);
    texto(b.descricao, l.descricao);
    texto(b.ordem, l.ordem);
}

// Unlike the lookup version, this overwrites each member it handles, so a row without an extra
// filter erases one set before. The beep, box, title and plan members are not touched.
void AplicaLinhaDescricaoRel(FiltroCodigoRel& f, const LinhaDescricaoRel& l)
{
    f.tabela = QString::fromLatin1(l.tabela);
    f.chave = QString::fromLatin1(l.chave);
    f.campo = QString::fromLatin1(l.campo);
    f.numerico = l.numerico;
    f.filtroCampo = QString::fromLatin1(l.filtroCampo);
    f.filtroValor = QString::fromLatin1(l.filtroValor);
    f.mensagem = QString::fromUtf8(l.mensagem);
}

BuscaTelaCampo BuscaEntidade(BuscaEntidadeRel entidade)
{
    // An entity without a row in the table would come back as this default lookup, with no error,
    // so a new enum value needs its row too.
    BuscaTelaCampo b;
    for (const EntidadesRelBusca& l : kEntidadesRelBuscas) {
        if (l.entidade != entidade)
            continue;
        AplicaLinhaBuscaRel(b, l.linha);
        break;
    }
    // The store is taken when the lookup is built. The parameter name must match the :CdLoja in
    // the row's select and condition.
    if (entidade == BuscaEntidadeRel::Conta)
        b.parametros.insert(QStringLiteral("CdLoja"), TFiltroRelatorio::LojaAtual());
    if (entidade == BuscaEntidadeRel::PlanoContas)
        b.mascara = true;
    return b;
}

FiltroCodigoRel DescricaoEntidade(DescricaoEntidadeRel entidade)
{
    FiltroCodigoRel f;
    for (const EntidadesRelDescricao& l : kEntidadesRelDescricoes) {
        if (l.entidade != entidade)
            continue;
        AplicaLinhaDescricaoRel(f, l.linha);
        // Only dialog rows set these three members; a notice row keeps what FiltroCodigoRel starts
        // with.
        if (l.estilo == EntidadesRelEstilo::Dialogo) {
            f.bipa = f.caixaSimples = true;
            f.tituloCaixa = TituloInformacaoRel();
        }
        break;
    }
    // Set from the entity itself, outside the loop, so it does not depend on a row being found.
    f.plano = entidade == DescricaoEntidadeRel::PlanoContas;
    return f;
}

QString TituloInformacaoRel()
{
    return QStringLiteral("Informação");
}
