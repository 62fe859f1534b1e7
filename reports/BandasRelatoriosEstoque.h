#pragma once
// The bands the stock reports share: the balance line, the page header of a stock position, its
// column headings, optional columns and total lines, the runs by group and sub-group.
#include "reports/RegrasRelatoriosEstoque.h"

#include <QString>

#include <vector>

class Query;

namespace report {
class Band;
class Group;
class Item;
class Label;
class Report;
} // namespace report

// The balance summed by the report's bands over a query of one row per movement (E_S, QUANTIDADE):
// a group on `chave` ("CDMRC", "CDMRC;COR") whose header never prints, the detail never printed
// whose event adds each row's signed quantity to `saldo`, and the group's footer, returned, as the
// line of the product, printed from its last row. After that line (printed or not) `saldo` returns
// to zero. Groups added before this one enclose it. The caller sets the footer's beforePrint and
// leaves its afterPrint alone.
report::Band& LinhaDoSaldoRel(report::Report& r, Query& q, double& saldo, const QString& chave, double altura);

// The printed stock position's frame: A4 landscape in a maximised preview, and the page header
// with the company, the title "Relatório Posição de Estoque", the parameter line, the date, the
// time and the page, ruled under at 56; the caller adds its column headings below.
// Another stock list gives its own title.
report::Band& CabecalhoPosicaoEstoque(report::Report& r, double altura, report::Label*& empresa, report::Label*& parametros,
                                      const QString& titulo = QStringLiteral("Relatório Posição de Estoque"));

// A column heading of a stock report's page header: `cima` at `topo` and `baixo` `entre` under it (an
// empty text is left out), bold, right-aligned over right-aligned values; each label joins `opcao`
// where given, so that the heading shows exactly when its values print.
void TituloColunaRel(report::Band& cab, const char* cima, const char* baixo, double x, double largura, bool direita,
                     std::vector<report::Item*>* opcao = nullptr, double topo = 62, double entre = 14);

// The columns a stock report prints by choice ("Imprimir descrição e fornecedor", "... custo",
// "... venda"): each list shows when its choice says so.
struct ColunasOpcionaisRel {
    std::vector<report::Item*> descricao, custo, venda;
    void Mostra(bool comDescricao, bool comCusto, bool comVenda) const;
};

// Where a stock position's total lines print: the text, and the right-aligned figures (x, width).
struct ColunasTotaisRel {
    double texto;
    double quantidade, larguraQuantidade;
    double custo, larguraCusto;
    double venda, larguraVenda;
    bool comValores = true;   // false: the quantity alone
};
// The group's footer "FooterGrupo" (20 high, `textoGrupo`) and the summary "Sumario" (22, "TOTAL
// GERAL") of a stock position: the text and the quantity, cost and sale totals bold under a rule,
// each line's totals back to zero once it has printed; the cost and sale figures join `opcionais`.
void TotaisPosicaoRel(report::Report& r, report::Group& grupo, const char* textoGrupo, TotaisEstoqueRel& doGrupo,
                      TotaisEstoqueRel& geral, const ColunasTotaisRel& colunas, ColunasOpcionaisRel& opcionais);

// The runs of the lists by group and sub-group (columns DESCRGRUPO and DESCRSGRUPO): the group's
// header "GrupoGrupo" with its description ("Materiais sem definição de grupo" where it has none)
// and, inside it, the sub-group's header "GrupoSubGrupo", 36 high, with its own ("Materiais sem
// definição de subgrupo"); the caller puts its column headings on that header, 20 down.
struct GruposSubgruposRel {
    report::Group* grupo;
    report::Group* subgrupo;
    report::Band* cabecalhoSubgrupo;
};
GruposSubgruposRel GruposESubgruposRel(report::Report& r, Query& q);
