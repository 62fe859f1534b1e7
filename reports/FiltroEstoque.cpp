/*
 * Builds the filter panels of the stock reports and turns what is typed there into SQL conditions
 * and the matching description line. CodigoEstoque makes a code edit with its lookup, and
 * CodigoDoPainel places the usual ones and keeps their pointers. A window may create only some of
 * them, so FormShow and closeEvent test each pointer before using it. Option groups are stacked
 * through a shared position that ColunaDeOpcoes sets and each visible group moves down, so it has
 * to be called before the groups are added.
 */
#include "reports/FiltroEstoque.h"

#include "core/DTMQUIROVAL.h"
#include "core/GrupoRadio.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "db/Query.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

BuscaTelaCampo BuscaProdutosEstoque(ProdutosBuscaEstoque tipo)
{
    // Starts from the general product lookup and changes what the chosen kind needs. The three
    // sale kinds leave the switch with break and share the SQL put together below; the other two
    // return early and keep the text they received, Ativos with its own columns.
    BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Produto);
    // A left join, so a product without a registered supplier still appears, with the name empty.
    const QString fornecedor = QStringLiteral(" left join Fornec on Fornec.CdFrn = Mercad.CdFrn");
    const ColunaBusca codigo{QStringLiteral("CDMRC"), QStringLiteral("Código"), 117};
    const ColunaBusca nomeFornecedor{QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor"), 140};
    const ColunaBusca referencia{QStringLiteral("CDMRCFRN"), QStringLiteral("Referência"), 140};
    const auto descricao = [](int largura) { return ColunaBusca{QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), largura}; };
    switch (tipo) {
    case ProdutosBuscaEstoque::VendaDaLoja:
        // Each product once, however many colours the store keeps of it.
        b.tabela = QStringLiteral("Mercad") + fornecedor;
        b.condicao = QStringLiteral(" where Mercad.Status = 'A' and Mercad.VendaSN = 'S' and exists (select 1 from Merloj"
                                    " where Merloj.CdMrc = Mercad.CdMrc and Merloj.Loja = :LOJA) ");
        b.campos = QStringLiteral("Mercad.CdMrc, Mercad.DescrMerc, Fornec.FantasiaFornec, Mercad.CdMrcFrn");
        b.colunas = {codigo, descricao(530), nomeFornecedor, referencia};
        break;
    // Joined to the store's stock records, so a product kept in three colours appears three times
    // here, against once in VendaDaLoja.
    case ProdutosBuscaEstoque::VendaDaLojaPorCor:
        b.tabela = QStringLiteral("Merloj join Mercad on Mercad.CdMrc = Merloj.CdMrc") + fornecedor;
        b.condicao = QStringLiteral(" where Merloj.Loja = :LOJA and Mercad.VendaSN = 'S' and Mercad.Status = 'A' ");
        b.campos = QStringLiteral("Mercad.CdMrc, Mercad.DescrMerc, Fornec.FantasiaFornec, Mercad.CdMrcFrn");
        b.colunas = {codigo, descricao(530), nomeFornecedor, referencia};
        break;
    // Not tied to a store. The reference is neither selected nor shown, and the description takes
    // more width, 620 instead of 530.
    case ProdutosBuscaEstoque::VendaTodasLojas:
        b.tabela = QStringLiteral("Mercad") + fornecedor;
        b.condicao = QStringLiteral(" where Mercad.VendaSN = 'S' and Mercad.Status = 'A' ");
        b.campos = QStringLiteral("Mercad.CdMrc, Mercad.DescrMerc, Fornec.FantasiaFornec");
        b.colunas = {codigo, descricao(620), nomeFornecedor};
        break;
    case ProdutosBuscaEstoque::Ativos:
        b.colunas = {codigo, descricao(800)};
        return b;
    case ProdutosBuscaEstoque::Cadastro:
        return b;
    }
    b.sql = QStringLiteral("select ") + b.campos + QStringLiteral(" from ") + b.tabela + b.condicao;
    b.ordem = QStringLiteral(" order by Mercad.CdMrc");
    // Bound only when the condition names it: VendaTodasLojas has no :LOJA to receive the value.
    if (b.condicao.contains(QLatin1String(":LOJA")))
        b.parametros = {{QStringLiteral("LOJA"), TFiltroRelatorio::LojaAtual()}};
    return b;
}

void CondicoesPosicaoEstoque(const PainelPosicaoEstoque& painel, QString& sql, QVariantMap& p, QString& linha)
{
    // The conditions name both MERCAD and MERLOJ, so the caller's query must include the two
    // tables and already hold its where. `linha` grows in the order of these calls, which is the
    // order the reader sees in the description.
    AplicaCondicoesRel({{painel.fornecedor, " and MERCAD.CDFRN = :FORNECEDOR", "FORNECEDOR", true, ". Fornecedor ", painel.nomeFornecedor},
                        {painel.produto, " and MERLOJ.CDMRC = :PRODUTO", "PRODUTO", false, " e produto "},
                        {painel.marca, " and MERCAD.MARCA = :MARCA", "MARCA", false, ". Marca = "},
                        {painel.palet, " and MERCAD.PALET = :PALET", "PALET", false, ". Palet = "},
                        {painel.prateleira, " and MERCAD.PRAT = :PRAT", "PRAT", false, ". Prateleira = "}},
                       sql, p, &linha);
    // Both ranges read "Grupos entre" when both ends are filled.
    const auto faixa = [&](const char* coluna, const char* parametro, QLineEdit* ini, QLineEdit* fim, const char* um) {
        // CondicaoFaixaRel adds the condition and tells which ends were filled; only the wording
        // is chosen here. For the group, 10 and 20 give ". Grupos entre  10 e 20", 10 alone gives
        // ". Grupo 10" and a final 20 alone gives ", Grupo 20".
        switch (CondicaoFaixaRel(QString::fromLatin1(coluna), QString::fromLatin1(parametro), ini->text(), fim->text(), sql, p)) {
        case FaixaRel::Ambas:
            linha += QStringLiteral(". Grupos entre  ") + ini->text().trimmed() + QStringLiteral(" e ") + fim->text().trimmed();
            break;
        case FaixaRel::SoInicial:
            linha += QStringLiteral(". ") + QString::fromLatin1(um) + QLatin1Char(' ') + ini->text().trimmed();
            break;
        case FaixaRel::SoFinal:
            linha += QStringLiteral(", ") + QString::fromLatin1(um) + QLatin1Char(' ') + fim->text().trimmed();
            break;
        case FaixaRel::Nenhuma:
            break;
        }
    };
    // The two ranges use different parameter names because their values share the map `p`, where
    // equal names would overwrite each other.
    faixa("MERCAD.CDGRUPO", "GRUPO", painel.grupo, painel.grupoFinal, "Grupo");
    faixa("MERCAD.CDSGRUP", "SUBGRUPO", painel.subgrupo, painel.subgrupoFinal, "SubGrupo");
    if (painel.consignado) {
        sql += QStringLiteral(" and MERCAD.MAT_CONSIGNADO = 'S'");
        linha += QStringLiteral(" Material consignado ");
    }
    // Kept apart from the first list so that its text comes after the ranges and the consigned
    // material.
    AplicaCondicoesRel({{painel.referencia, " and MERCAD.CDMRCFRN = :REFERENCIA", "REFERENCIA", false, " e Ref : "}}, sql, p, &linha);
}

TFiltroEstoque::TFiltroEstoque(QWidget* parent) : TFiltroRelatorio(parent) {}

QLineEdit* TFiltroEstoque::CodigoEstoque(TipoCodigoRel tipo, const char* nome, const QString& legenda, int x, int y,
                                         const char* nomeBotao, const char* nomeRotulo, ProdutosBuscaEstoque produtos,
                                         std::function<void(BuscaTelaCampo&)> ajusta)
{
    // The sizes for the kinds not named in the switch, such as group and subgroup. `busca` left
    // empty means no lookup of its own is passed to NovoCodigo.
    int largura = 50, tamanho = 3;
    std::function<BuscaTelaCampo()> busca;
    switch (tipo) {
    case TipoCodigoRel::Fornecedor:
        largura = 90;
        tamanho = kDigitosCodigoFornecedor;
        break;
    case TipoCodigoRel::Produto:
        // The whole product code: a code chosen in the lookup is never cut.
        largura = 120;
        tamanho = kDigitosCodigoProduto;
        // The lookup is built when it is called, not when the window is, so the store it binds is
        // the one current at that moment.
        if (produtos != ProdutosBuscaEstoque::Cadastro)
            busca = [produtos] { return BuscaProdutosEstoque(produtos); };
        break;
    case TipoCodigoRel::Movimento:
        largura = 40;
        tamanho = 2;
        busca = [] {
            BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Movimento);
            b.titulo = QStringLiteral("Movimentação de estoque");
            b.colunas = {{QStringLiteral("CDMOVIM"), QStringLiteral("Código"), 64},
                         {QStringLiteral("DESCRMOVIM"), QStringLiteral("Descrição"), 780},
                         {QStringLiteral("E_S"), QStringLiteral("E/S"), 64}};
            return b;
        };
        break;
    default:
        break;
    }
    // `ajusta` needs a lookup to work on, so the general one is supplied where the switch chose
    // none. The new function captures the former `busca` by copy before the assignment replaces
    // it; a capture by reference would make it call itself endlessly.
    if (ajusta) {
        if (!busca)
            busca = [tipo] { return BuscaCodigoRel(tipo); };
        busca = [busca, ajusta] {
            BuscaTelaCampo b = busca();
            ajusta(b);
            return b;
        };
    }
    QLineEdit* e = NovoCodigo(tipo, nome, legenda, x, y, largura, tamanho, nomeBotao, nomeRotulo, std::move(busca));
    // Possible only now, since the edit's filter is found through the edit that NovoCodigo has
    // just created.
    if (tipo == TipoCodigoRel::Produto)
        Filtro(e)->mensagem = QStringLiteral("O produto não foi cadastrado");
    return e;
}

QLineEdit* TFiltroEstoque::CodigoDoPainel(TipoCodigoRel tipo, const QString& legenda, int y, ProdutosBuscaEstoque produtos,
                                          std::function<void(BuscaTelaCampo&)> ajusta)
{
    struct Lugar {
        const char* nome;
        const char* botao;
        const char* rotulo;
        QLineEdit** edit;
        QPushButton** botaoMembro;
        QLabel** rotuloMembro;
    };
    // Gathers the names of each kind with the addresses of the members to fill, so that the
    // creation below is written once. A kind without a place in the panel returns null and creates
    // nothing.
    Lugar l{};
    switch (tipo) {
    case TipoCodigoRel::Fornecedor:
        l = {"Edt_FornecIni", "BtnfornecIni", "LblDsFornecedor", &Edt_FornecIni, &BtnfornecIni, &LblDsFornecedor};
        break;
    case TipoCodigoRel::Produto:
        l = {"Edt_MercIni", "BtnMercIni", "LblDsProduto", &Edt_MercIni, &BtnMercIni, &LblDsProduto};
        break;
    case TipoCodigoRel::Grupo:
        l = {"Edt_Grupo", "BtnGrupo", "LblDescGrupo", &Edt_Grupo, &BtnGrupo, &LblDescGrupo};
        break;
    case TipoCodigoRel::SubGrupo:
        l = {"Edt_sgrupo", "BtnSubgrupo", "LblDescSGrupo", &Edt_sgrupo, &BtnSubgrupo, &LblDescSGrupo};
        break;
    default:
        return nullptr;
    }
    QLineEdit* e = CodigoEstoque(tipo, l.nome, legenda, 8, y, l.botao, l.rotulo, produtos, std::move(ajusta));
    *l.edit = e;
    *l.botaoMembro = BotaoDe(e);
    *l.rotuloMembro = RotuloDe(e);
    // Only the first control created is remembered, and FormShow gives it the focus; the order of
    // creation thus decides where the user starts.
    if (!primeiro_)
        primeiro_ = e;
    return e;
}

QDateEdit* TFiltroEstoque::DataDoPainel(const QString& legenda, int y)
{
    Dtp_Data = NovaData("Dtp_Data", legenda, 8, y);
    if (!primeiro_)
        primeiro_ = Dtp_Data;
    return Dtp_Data;
}

void TFiltroEstoque::PainelSimples(bool data, bool subgrupo)
{
    int linha = 0;
    // Each call takes the next line, 28 below the last. With date and subgroup the five controls
    // stand at 8, 36, 64, 92 and 120, and the notice at 8 + 140 + 8 = 156; without both, the three
    // stand at 8, 36 and 64, and the notice at 100. Call it only for a control that is really
    // created, or a gap is left.
    const auto y = [&linha] { return 8 + 28 * linha++; };
    if (data)
        DataDoPainel(QStringLiteral("Data até"), y());
    CodigoDoPainel(TipoCodigoRel::Fornecedor, QStringLiteral("Fornecedor"), y());
    CodigoDoPainel(TipoCodigoRel::Produto, QStringLiteral("Produto"), y());
    CodigoDoPainel(TipoCodigoRel::Grupo, QStringLiteral("Grupo"), y());
    if (subgrupo)
        CodigoDoPainel(TipoCodigoRel::SubGrupo, QStringLiteral("SubGrupo"), y());
    CriaAviso(8, 8 + 28 * linha + 8);
}

TRadioGroup* TFiltroEstoque::OpcoesSimples()
{
    // Must come before the groups, which take their place from it. The type group is kept in
    // RgTipo, while the order group is returned for the caller to keep.
    ColunaDeOpcoes(720, 4, 270, 4);
    RgTipo = OpcaoNaColuna("RgTipo", QStringLiteral("Tipo de produto "),
                           {QStringLiteral("Produtos venda"), QStringLiteral("Matéria prima"), QStringLiteral("Uso e consumo"),
                            QStringLiteral("Ativo fixo"), QStringLiteral("Todos")},
                           0, false);
    return OpcaoNaColuna("RgOrdem", QStringLiteral("Ordem do relatório"), {QStringLiteral("Código material"), QStringLiteral("Descrição")}, 0);
}

void TFiltroEstoque::FormShow()
{
    move(105, 113);
    for (QLabel* l : {LblDsFornecedor, LblDsProduto, LblDescGrupo, LblDescSGrupo})
        if (l)
            l->clear();
    if (Dtp_Data)
        Dtp_Data->setDate(QDate::currentDate());
    if (primeiro_)
        primeiro_->setFocus();
}

void TFiltroEstoque::closeEvent(QCloseEvent* event)
{
    const std::pair<QLineEdit*, Query*> consultas[] = {{Edt_FornecIni, DmQuiroval->Qr_Fornec},
                                                       {Edt_MercIni, DmQuiroval->Qr_Produtos},
                                                       {Edt_Grupo, DmQuiroval->Qr_Grupos},
                                                       {Edt_sgrupo, DmQuiroval->Qr_SGrupos}};
    // Closes only the lookup queries whose edit this window has; the others are left as they are,
    // since they belong to the shared data module.
    for (const auto& [edit, q] : consultas)
        if (edit && q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

TRadioGroup* TFiltroEstoque::TipoProdutoEstoque(const QStringList& itens, int padrao, int x, int y, int largura)
{
    // Keeps the captions in the group's order, so that TipoEscolhido can go from the chosen
    // position back to its text.
    tipos_ = itens;
    RgTipo = new TRadioGroup(QStringLiteral("Tipo de produto "), itens, Panel1);
    RgTipo->setObjectName(QStringLiteral("RgTipo"));
    // Five kinds do not fit one line of the panel's column: three to a line.
    RgTipo->setGeometry(x, y, largura, itens.size() > 3 ? 62 : 44);
    RgTipo->EmColunas(3);
    RgTipo->setItemIndex(padrao);
    return RgTipo;
}

void TFiltroEstoque::ColunaDeOpcoes(int x, int topo, int largura, int espaco)
{
    colunaX_ = x;
    colunaTopo_ = topo;
    colunaLargura_ = largura;
    colunaEspaco_ = espaco;
}

TRadioGroup* TFiltroEstoque::OpcaoNaColuna(const char* nome, const QString& titulo, const QStringList& itens, int padrao,
                                            bool emLinha, bool visivel)
{
    auto* g = new TRadioGroup(titulo, itens, Panel1);
    g->setObjectName(QString::fromLatin1(nome));
    // A stacked group takes 18 for each choice plus 24: five choices give 114. In a column
    // starting at 4 with a space of 4, the next group then stands at 4 + 114 + 4 = 122.
    const int altura = emLinha ? 44 : 18 * static_cast<int>(itens.size()) + 24;
    g->setGeometry(colunaX_, colunaTopo_, colunaLargura_, altura);
    if (emLinha)
        g->EmLinha();
    g->setItemIndex(padrao);
    // A hidden group takes no space, so the next one gets the same top. It still exists with its
    // default chosen, and code reading its choice works unchanged.
    if (visivel)
        colunaTopo_ += altura + colunaEspaco_;
    else
        g->hide();
    return g;
}

TRadioGroup* TFiltroEstoque::TipoProdutoNaColuna(const QStringList& itens, int padrao, bool visivel)
{
    // The height is read back from the group afterwards, because TipoProdutoEstoque chooses
    // between 44 and 62 by the number of kinds.
    TipoProdutoEstoque(itens, padrao, colunaX_, colunaTopo_, colunaLargura_);
    if (visivel)
        colunaTopo_ += RgTipo->height() + colunaEspaco_;
    else
        RgTipo->hide();
    return RgTipo;
}

QStringList TFiltroEstoque::SimNaoEstoque()
{
    return {QStringLiteral("Sim"), QStringLiteral("Não")};
}

QString TFiltroEstoque::TipoEscolhido() const
{
    if (!RgTipo || RgTipo->ItemIndex() < 0)
        return {};
    const QString t = tipos_.value(RgTipo->ItemIndex());
    if (t == QLatin1String("Produtos venda"))
        return QStringLiteral("P");
    if (t == QStringLiteral("Matéria prima"))
        return QStringLiteral("M");
    if (t == QLatin1String("Uso e consumo"))
        return QStringLiteral("O");
    if (t == QLatin1String("Ativo Fixo"))
        return QStringLiteral("B");
    return {};
}

void TFiltroEstoque::CriaAviso(int x, int y)
{
    // Has to be called before MostraAviso, which uses the label without testing it. It starts
    // hidden and appears with the first notice.
    LblAviso = new QLabel(Panel1);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->setGeometry(x, y, 600, 20);
    LblAviso->hide();
}

void TFiltroEstoque::MostraAviso(const QString& texto)
{
    LblAviso->setText(texto);
    LblAviso->show();
    // Lets the label be painted now, since a long query afterwards would keep the event loop from
    // running. Keys and clicks are held back until later, so they cannot start a second run in the
    // middle of this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
