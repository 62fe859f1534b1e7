/*
 * Builds report bands on a report object that the caller passes in, and hands back references or
 * pointers into it for further layout. Nothing is calculated while the bands are laid out. The
 * lambdas hold the caller's query, balance and totals by reference and read them when a band
 * prints, so those objects must outlive the printing. Running figures are cleared in afterPrint
 * handlers, which a caller must not replace.
 */
#include "reports/BandasRelatoriosEstoque.h"

#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Report.h"

// Nests a hidden detail band in a group on the key and shows only the group's footer. If one
// product has a row of 10 with sign +1 and a row of 3 with sign -1, its footer finds 7 in the
// balance.
report::Band& LinhaDoSaldoRel(report::Report& r, Query& q, double& saldo, const QString& chave, double altura)
{
    report::Group& produto = r.addGroup(chave);
    produto.name = QStringLiteral("GrupoProduto");
    report::Band& cabecalho = produto.header(0);
    cabecalho.name = QStringLiteral("GrupoProduto");
    cabecalho.visible = false;
    report::Band& detalhe = r.detail(q, 0);
    detalhe.name = QStringLiteral("BandaDetalhe");
    detalhe.visible = false;
    // The sum hangs on beforePrint because the detail band is invisible and has no printed output
    // to hang it on.
    detalhe.beforePrint = [&q, &saldo](report::Band&, bool&) {
        saldo += SinalMovimentoRel(q.fieldByName(QStringLiteral("E_S")).asString()) *
                 q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
    };
    report::Band& linha = produto.footer(altura);
    linha.name = QStringLiteral("FooterProduto");
    // Clearing only after the footer lets its own expressions still read the balance; without it
    // the next product would start from this one's.
    linha.afterPrint = [&saldo](report::Band&, bool) { saldo = 0; };
    return linha;
}

// The two label pointers are outputs: they point at empty labels inside the header band, for the
// caller to fill.
report::Band& CabecalhoPosicaoEstoque(report::Report& r, double altura, report::Label*& empresa, report::Label*& parametros,
                                      const QString& titulo)
{
    r.documentTitle = titulo;
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Landscape;
    r.previewMaximized = true;
    r.font.setPointSizeF(8);
    report::Band& cab = r.pageHeader(altura);
    cab.name = QStringLiteral("Cabecalho");
    empresa = &cab.addLabel(QString(), 0, 2);
    empresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(titulo, 0, 20).fullWidth().alignCenter().bold().fontSize(10);
    parametros = &cab.addLabel(QString(), 0, 38);
    cab.addLabel(QStringLiteral("Data :"), 860, 2);
    cab.addSystemData(report::SysKind::Date, 910, 2);
    cab.addLabel(QStringLiteral("Hora: "), 860, 18);
    cab.addSystemData(report::SysKind::Time, 910, 18);
    cab.addLabel(QStringLiteral("Página :"), 860, 34);
    cab.addSystemData(report::SysKind::PageNumber, 910, 34);
    cab.addHLine(0, 56);
    return cab;
}

void TituloColunaRel(report::Band& cab, const char* cima, const char* baixo, double x, double largura, bool direita,
                     std::vector<report::Item*>* opcao, double topo, double entre)
{
    for (const auto& [texto, y] : {std::pair{cima, topo}, std::pair{baixo, topo + entre}}) {
        // This tests the first character, so an omitted line must be passed as an empty string and
        // not as a null pointer. With the default spacing the two lines stand at 62 and 76.
        if (!*texto)
            continue;
        auto& l = cab.addLabel(QString::fromUtf8(texto), x, y, largura);
        l.bold();
        if (direita)
            l.alignRight();
        if (opcao)
            opcao->push_back(&l);
    }
}

// Const because only the pointed-to items change, not the lists. An item that joined no list keeps
// its visibility.
void ColunasOpcionaisRel::Mostra(bool comDescricao, bool comCusto, bool comVenda) const
{
    for (const auto& [itens, visivel] : {std::pair{&descricao, comDescricao}, std::pair{&custo, comCusto}, std::pair{&venda, comVenda}})
        for (report::Item* i : *itens)
            i->visible = visivel;
}

void TotaisPosicaoRel(report::Report& r, report::Group& grupo, const char* textoGrupo, TotaisEstoqueRel& doGrupo,
                      TotaisEstoqueRel& geral, const ColunasTotaisRel& c, ColunasOpcionaisRel& opcionais)
{
    // The helper runs only within this call, but the handlers it installs run at print time; they
    // refer to the caller's totals, not to anything local.
    const auto linha = [&](report::Band& b, const char* texto, TotaisEstoqueRel& t) {
        b.frame.top = true;
        // The text is read as Latin-1, unlike the column headings, which are read as UTF-8, so
        // keep it to plain ASCII.
        b.addLabel(QString::fromLatin1(texto), c.texto, 3).bold();
        b.addExpression([&t] { return QuantidadeRel(t.quantidade); }, c.quantidade, 3, c.larguraQuantidade).alignRight().bold();
        if (c.comValores) {
            opcionais.custo.push_back(&b.addExpression([&t] { return ValorRel(t.custo); }, c.custo, 3, c.larguraCusto).alignRight().bold());
            opcionais.venda.push_back(&b.addExpression([&t] { return ValorRel(t.venda); }, c.venda, 3, c.larguraVenda).alignRight().bold());
        }
        // Each line clears just its own totals, so the general total survives the group footers.
        b.afterPrint = [&t](report::Band&, bool) { t = TotaisEstoqueRel{}; };
    };
    report::Band& rodape = grupo.footer(20);
    rodape.name = QStringLiteral("FooterGrupo");
    linha(rodape, textoGrupo, doGrupo);
    report::Band& sumario = r.summary(22);
    sumario.name = QStringLiteral("Sumario");
    linha(sumario, "TOTAL GERAL", geral);
}

GruposSubgruposRel GruposESubgruposRel(report::Report& r, Query& q)
{
    const auto descricao = [&q](const char* campo, const char* semNada) {
        // The two text pointers are copied because this lambda outlives the call that made it;
        // they must point at literals. The query is read at print time, on the current row.
        return [&q, campo, semNada] {
            const QString d = q.fieldByName(QString::fromLatin1(campo)).asString();
            return d.trimmed().isEmpty() ? QString::fromUtf8(semNada) : d;
        };
    };
    GruposSubgruposRel g{};
    g.grupo = &r.addGroup(QStringLiteral("DESCRGRUPO"));
    report::Band& cabGrupo = g.grupo->header(18);
    cabGrupo.name = QStringLiteral("GrupoGrupo");
    cabGrupo.addExpression(descricao("DESCRGRUPO", "Materiais sem definição de grupo"), 0, 2, 600).bold();
    // The key repeats the group's column so that a sub-group description shared by two adjacent
    // groups still starts a new run when the group changes.
    g.subgrupo = &r.addGroup(QStringLiteral("DESCRGRUPO;DESCRSGRUPO"));
    g.cabecalhoSubgrupo = &g.subgrupo->header(36);
    g.cabecalhoSubgrupo->name = QStringLiteral("GrupoSubGrupo");
    g.cabecalhoSubgrupo->addExpression(descricao("DESCRSGRUPO", "Materiais sem definição de subgrupo"), 20, 2, 600).bold();
    return g;
}
