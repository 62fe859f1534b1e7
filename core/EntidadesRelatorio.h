#pragma once
// The entities that the code edits of the sales and financial report filters name, each once: the
// lookup window its button opens (query, select text, search strings, columns, key, description,
// caption, order) and the check of a typed code (table, key, description column, message and the
// style of the message). A report takes the row of its entity and changes only what it does
// differently (another width or caption, no order, active clients only, NOME instead of FANTASIA).
#include "core/FiltroRelatorio.h"

class TDmQuiroval;

// A lookup written as a row of a table (the entities' here, the report frame's kinds): what the row
// names is written over the lookup, what it leaves null stays as it was.
struct LinhaBuscaRel {
    struct Coluna {
        const char* campo = nullptr;
        int largura = 0;   // 0: the grid's default width
        const char* titulo = nullptr;
    };
    const char* titulo = nullptr;
    Query* TDmQuiroval::*consulta = nullptr;   // the data module's query; null: as it was
    const char* sql = nullptr;
    const char* tabela = nullptr;
    const char* condicao = nullptr;
    const char* campos = nullptr;
    Coluna colunas[5] = {};                    // a first column given replaces them all
    const char* chave = nullptr;
    const char* descricao = nullptr;
    const char* ordem = nullptr;
};
void AplicaLinhaBuscaRel(BuscaTelaCampo& busca, const LinhaBuscaRel& linha);

// The check of a typed code written as a row of a table: table, key, description column, whether
// the key is a whole number, a further condition and the message.
struct LinhaDescricaoRel {
    const char* tabela = nullptr;
    const char* chave = nullptr;
    const char* campo = nullptr;
    bool numerico = false;
    const char* filtroCampo = "";
    const char* filtroValor = "";
    const char* mensagem = nullptr;
};
void AplicaLinhaDescricaoRel(FiltroCodigoRel& filtro, const LinhaDescricaoRel& linha);

// The lookup windows.
enum class BuscaEntidadeRel {
    Cliente,               // active clients, every column
    ClienteConsultas,      // active clients, the consultation columns (sales-order and fiscal-note reports)
    Fornecedor,            // FORNEC of TIPO "F"
    FornecedorPagar,       // every row of FORNEC (payables reports)
    Produto,               // every product
    ProdutoVenda,          // products sold and active (sales-order reports, the older sales reports)
    RepresentanteVendas,   // the sales-by-product reports: no caption, no order
    Representante,         // sales-order and financial reports
    Ramo, Grupo, SubGrupo, Estado, Cidade, Bairro, CentroCusto,
    Conta,                 // the current store's bank accounts
    MeioPagamento,
    PlanoContas,           // written into a masked edit as "99.99.99.9999"
};
BuscaTelaCampo BuscaEntidade(BuscaEntidadeRel entidade);

// The checks of a typed code. Dialog style: a beep, then the information box titled "Informação";
// notice style: AvisoUsuario(text, "OK", "I"). Either way a row whose description is empty counts
// as not found.
enum class DescricaoEntidadeRel {
    Cliente,         // FANTASIA, "O cliente não foi cadastrado.", dialog
    ClienteCodigo,   // FANTASIA, "O código do cliente não foi encontrado.", notice
    Fornecedor, Produto, Representante,   // dialog; the product must be active
    Grupo, SubGrupo, Ramo, Estado, Cidade, Bairro, PlanoContas, Conta, MeioPagamento, CentroCusto,   // notice
};
FiltroCodigoRel DescricaoEntidade(DescricaoEntidadeRel entidade);
// The title of the dialog style's box.
QString TituloInformacaoRel();
