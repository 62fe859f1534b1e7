/*
 * Lists the users, includes, changes and deletes them, and edits the menu rights of each. The menu
 * is described once as a fixed tree of positions; the form draws it with a mark on each right,
 * clicks flip the marks, and a save reads them back and works out the rows to store. The active
 * tab sets Modo, which decides whether a save creates a user or changes the one on the grid's
 * current row. The form also remembers whose rights the tree shows, because a change writes rights
 * only when they belong to the user being saved. Writes run inside one commit, and the list, menu
 * and fields are refreshed only after it succeeds.
 */
#include "core/Usuarios.h"

#include "core/Confimacao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/PesqGeral.h"
#include "db/Senhas.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/VXSystem.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>


// Set when the menu entry opens the form and set back to null by the destructor, so it points to a
// form only while one exists.
TFrm_Usuarios* Frm_Usuarios = nullptr;

// ------------------------------------------------------------------ rights

namespace {

// In these lists the index of a title is its position in the menu and so part of the right's key:
// "Clientes", the third here, becomes {2, 2, -1}. A title inserted or removed in the middle shifts
// the key of every title after it, and rows already stored would then deny other items. The
// wording itself plays no part in the matching.
const std::vector<const char*> kCadastros = {
    "Agenda de compromissos", "Agenda de endereços", "Clientes", "Consignados", "Contas correntes / Caixa",
    "Fornecedores de produtos", "Outros fornecedores", "Representantes", "Empresas", "Produtos para venda",
    "Serviços", "Ativo fixo", "Matéria prima", "Materiais de uso e consumo", "Mensagens NF", "Usuários"};
const std::vector<const char*> kTabEstoque = {
    "Grupos", "Subgrupos", "Unidades de medida", "Movimentos de estoque", "Setores de produto",
    "Classificação Fiscal", "Mensagem de restrição", "Cores", "Tamanho", "Referências"};
const std::vector<const char*> kTabVenda = {
    "Meios de pagamento", "Áreas de venda", "Código fiscal de operações (CFOP)", "Formas de pagamento"};
const std::vector<const char*> kTabFinanceiro = {
    "Plano de contas gerencial", "Centros de custo", "Descrição de lançamento"};
const std::vector<const char*> kTabGerais = {
    "Bancos", "Ramos de atividade", "Feriados", "Bairros", "Cidades", "Estados", "Percentuais",
    "Transportadoras", "Alíquota de Icms para o PDV Fiscal", "Classificação de cliente",
    "Moedas (Dolar / Euro)", "Carros", "Inicializadores", "Instaladores", "Tipos de compromisso",
    "Impressoras Fiscais (PAF-ECF)"};
// Four items, positions 0 to 3. montaArvore puts "Relatórios" at 4 and the movement with photo at
// 5 as fixed numbers, so a fifth title here would share position 4 unless those are moved too.
const std::vector<const char*> kEstoque = {
    "Posição de estoque", "Movimentação de estoque",
    "Transferência de produtos entre (empresas / embalagens)", "Inventário"};
const std::vector<const char*> kEstoqueRelatorios = {
    "Posição de estoque por período", "Estoque negativo", "Movimentação de estoque",
    "Produtos com estoque menor ou igual a X", "Produtos com estoque maior do que X",
    "Produtos com composição", "Produtos com preços por grupo",
    "Posição de estoque por período por grupo/subgrupo", "Produtos com preços por grupo/subgrupo",
    "Etiquetas de código de barras para jóias ", "Posição de estoque com quantidade <> 0",
    "Posição de estoque com impostor por fornecedor", "Movimentação de estoque por N.F.",
    "Posição de estoque por período <TXT>", "Reposição de estoque", "Etiqueta de jato de tinta", "Planilha",
    "Etiquetas de código de barras para roupas 3 linhas", "Etiquetas de gôndola para mercado ",
    "Produtos com preço por referência ", "Gerar produtos para balança filizola ",
    "Etiquetas de código de barras para roupas 2 linhas",
    "Posição de estoque por período com pedidos em aberto", "Etiquetas Surf Wear",
    "Posição de estoque de todas as empresas", "Estoque disponível para compras"};
const std::vector<const char*> kCompras = {
    "Orçamento de fornecedores", "Pedidos a Fornecedores", "Recebimento de Notas Fiscais"};
const std::vector<const char*> kComprasDevolucoes = {
    "Cadastro", "Nota Fiscal"};
const std::vector<const char*> kComprasRelatorios = {
    "Pedidos Pendentes", "Compras Realizadas", "Compras de produtos por intervalo de código",
    "Fornecedores sem compras a mais de X dias", "Produtos em pedido de compra"};
// Nine items, positions 0 to 8; the reports group and "Orçamentos 40 colunas" follow in
// montaArvore with the fixed positions 9 and 10.
const std::vector<const char*> kVendas = {
    "Orçamentos de clientes", "Pedidos de cliente", "Ordem de montagem", "Consignação",
    "Devolução de consignação", "Espelho Vendas ", "Emissão / Cancelamento N.F.", "Outras movimentações",
    "Devolução de vendas"};
const std::vector<const char*> kVendasRelatorios = {
    "Pedidos de vendas", "Pedidos de vendas com OC", "Estatística de vendas por produtos - Curva ABC",
    "Estatística de vendas por cliente - Curva ABC", "Faturamento por representante",
    "Vendas por produtos por intervalo de código", "Produtos não vendidos a mais de X dias",
    "Clientes que não compram a mais de X dias", "Notas fiscais", "Comissões", "Vendas por fornecedor %",
    "Produtos comprados por cliente", "Aniversariantes", "Consignação de produtos", "Vendas por grupo %",
    "Produtos vendidos com valor diferente do  cadastro", "Vencimentos Boleto de venda",
    "Etiqueta de mala direta de clientes", "Pedidos de venda <Totais>", "Planilha de vendas",
    "Faturamento por instalador", "Produtos devolvidos", "Vendas por produtos por nº de venda",
    "Faturamento do gerente", "Vendas por produtos anual", "Pedidos de venda com saldo <> 0",
    "Devolução por representante", "Outras movimentações por representante",
    "Faturamento por representante <Vendas>", "Fechamento diário 70%", "Fechamento diário 80%",
    "Vendas por produtos com o custo da venda", "Consulta de itens de pedidos por OC"};
// Five items, 0 to 4, so the two groups after them are numbered 5 and 6 in montaArvore. kCompras
// works the same way: its three items leave 3 and 4 for its groups.
const std::vector<const char*> kFinanceiro = {
    "Contas a receber", "Contas a pagar", "Controle de cheques", "Mapa resumo", "Formação de preço"};
const std::vector<const char*> kFinanceiroContas = {
    "Cadastro de Lançamentos", "Transferência entre contas"};
const std::vector<const char*> kFinanceiroRelatorios = {
    "Contas a receber", "Contas a pagar", "Contas correntes / Caixa", "DGR", "Fluxo de caixa",
    "Previsão e provisão de encargos sociais", "Resumo financeiro diário",
    "Contas a pagar todas as empresas (Consolidado)", "Contas a pagar TXT ", "Sangria Impressora fiscal",
    "Contas a receber todas as empresas", "Totais por plano de contas anual",
    "Gráfico mensal de receitas e custos"};
const std::vector<const char*> kFiscais = {
    "Registro de controle da produção e do estoque - Modelo P3", "Livro registro de inventário - Modelo P7",
    "EFD (Escrituração fiscal digital"};
const std::vector<const char*> kDiversos = {
    "Limpeza dos acumuladores de estoque", "Limpeza da movimentação de estoque",
    "Limpeza dos boletos de venda", "Limpeza dos boletos de compra", "Limpeza dos boletos de transferência",
    "Limpeza dos contas a receber", "Limpeza dos contas a pagar",
    "Limpeza da movimentação das contas correntes", "Consolidação do estoque", "Email para clientes",
    "Arquivo de Log de exclusões", "Atualiza Custo dos Produtos", "Otimização do Banco de Dados",
    "Cópia do Banco de Dados", "Arquivo de Log de Back Up", "Atualiza custo médio dos produtos",
    "Enviar produtos para o Pdv Fiscal", "Receber produtos do escritório", "Gerar outras notas fiscais",
    "Limpar produtos por fornecedor", "Atualizar valores da movimentação", "Limpesa do contas correntes",
    "Atualizar preço de custo/venda por fornecedor",
    "Enviar movimento das vendas do Pdv Fiscal para o escritório",
    "Processar movimento das vendas vindo do Pdv Fiscal", "Enviar inventário do Pdv Fiscal para o escritório",
    "Processar inventário vindo do Pdv Fiscal", "Alterar código do produto", "Inativar produtos",
    "Arredondar preço de venda", "Fechamento de turno"};
const std::vector<const char*> kTerceiros = {
    "Venda de terceiros", "Relatório"};

// A heading, which cannot be denied by itself. Its position is stored only when temLinha is true
// and everything under it is denied. The children arrive by value and are moved in, so a list
// built in the call is not copied again.
NoDireito grupo(const char* titulo, PosicaoMenu linha, std::vector<NoDireito> filhos, bool temLinha = true)
{
    NoDireito n;
    n.titulo = QString::fromUtf8(titulo);
    n.posicao = linha;
    n.linhaDoGrupo = temLinha;
    n.filhos = std::move(filhos);
    return n;
}

// A node that can be allowed or denied, and whose position is the key of that right. It starts
// without children; "Configurar" is the one that gets some.
NoDireito direito(const QString& titulo, PosicaoMenu posicao)
{
    NoDireito n;
    n.titulo = titulo;
    n.direito = true;
    n.posicao = posicao;
    return n;
}

// Items of a top-level menu from position `primeiro`: (menu, primeiro + i, -1).
std::vector<NoDireito> itensDoMenu(int menu, const std::vector<const char*>& titulos, int primeiro = 0)
{
    // With menu 2, the sixteen titles of kCadastros get {2, 0, -1} to {2, 15, -1}; the -1 in the
    // third place says that the item is not inside a submenu.
    std::vector<NoDireito> v;
    for (size_t i = 0; i < titulos.size(); ++i)
        v.push_back(direito(QString::fromUtf8(titulos[i]), {menu, primeiro + int(i), -1}));
    return v;
}

// Items of a submenu: (menu, item, i).
std::vector<NoDireito> itensDoGrupo(int menu, int item, const std::vector<const char*>& titulos)
{
    // itensDoGrupo(3, 1, kTabVenda) gives {3, 1, 0} to {3, 1, 3}, while the submenu itself is {3,
    // 1, -1}. The third number is what keeps the two apart.
    std::vector<NoDireito> v;
    for (size_t i = 0; i < titulos.size(); ++i)
        v.push_back(direito(QString::fromUtf8(titulos[i]), {menu, item, int(i)}));
    return v;
}

// Joins only what the tree shows, b after a. Positions are not renumbered, so b's nodes must
// already carry the ones that follow a's.
std::vector<NoDireito> junta(std::vector<NoDireito> a, std::vector<NoDireito> b)
{
    for (NoDireito& n : b)
        a.push_back(std::move(n));
    return a;
}

std::vector<NoDireito> montaArvore()
{
    // "Configurar" is both a right and a group: it can be denied by a click, and it also gets its
    // row when its three children are all denied.
    NoDireito configurar = direito(QStringLiteral("Configurar"), {1, 0, -1});
    configurar.linhaDoGrupo = true;
    configurar.filhos = itensDoGrupo(1, 0, {"Parametros", "Nota Fiscal", "Parametros PDV Fiscal"});
    // "Sair" has neither right nor position: it is shown in the tree, but cannot be denied and
    // never adds a row.
    NoDireito sair;
    sair.titulo = QStringLiteral("Sair");

    // The menus are numbered from 1, and the numbers in the braces must agree with those passed to
    // the item builders beside them. Sistema passes false, so no row for the whole menu is stored
    // even with "Configurar" denied. "Excluir vendas" sits under Vendas although its position is
    // not a menu item; for that reason the row of the whole Vendas menu also needs that right to
    // be denied.
    return {
        grupo("Sistema", {1, -1, -1}, {configurar, sair}, false),
        grupo("Cadastros", {2, -1, -1}, itensDoMenu(2, kCadastros)),
        grupo("Tabelas", {3, -1, -1},
              {grupo("Estoque", {3, 0, -1}, itensDoGrupo(3, 0, kTabEstoque)),
               grupo("Venda", {3, 1, -1}, itensDoGrupo(3, 1, kTabVenda)),
               grupo("Financeiro", {3, 2, -1}, itensDoGrupo(3, 2, kTabFinanceiro)),
               grupo("Gerais", {3, 3, -1}, itensDoGrupo(3, 3, kTabGerais))}),
        grupo("Estoque", {4, -1, -1},
              junta(itensDoMenu(4, kEstoque), {grupo("Relatórios", {4, 4, -1}, itensDoGrupo(4, 4, kEstoqueRelatorios)),
                                              direito(QStringLiteral("Movimentação de estoque com foto"), {4, 5, -1})})),
        grupo("Compras", {5, -1, -1},
              junta(itensDoMenu(5, kCompras), {grupo("Devoluções", {5, 3, -1}, itensDoGrupo(5, 3, kComprasDevolucoes)),
                                              grupo("Relatórios", {5, 4, -1}, itensDoGrupo(5, 4, kComprasRelatorios))})),
        grupo("Vendas", {6, -1, -1},
              junta(itensDoMenu(6, kVendas), {grupo("Relatórios", {6, 9, -1}, itensDoGrupo(6, 9, kVendasRelatorios)),
                                             direito(QStringLiteral("Orçamentos 40 colunas"), {6, 10, -1}),
                                             direito(QStringLiteral("Excluir vendas"), kDireitoExcluiVenda)})),
        grupo("Financeiro", {7, -1, -1},
              junta(itensDoMenu(7, kFinanceiro),
                    {grupo("Contas correntes / Caixa", {7, 5, -1}, itensDoGrupo(7, 5, kFinanceiroContas)),
                     grupo("Relatórios", {7, 6, -1}, itensDoGrupo(7, 6, kFinanceiroRelatorios))})),
        grupo("Relatórios Fiscais", {8, -1, -1}, itensDoMenu(8, kFiscais)),
        grupo("Diversos", {9, -1, -1}, itensDoMenu(9, kDiversos)),
        grupo("Venda de terceiros", {10, -1, -1}, itensDoMenu(10, kTerceiros)),
    };
}

// Keeps the list free of repeats. "Configurar" can arrive twice, once as a group whose children
// are all denied and once as a denied right.
void acrescenta(QList<PosicaoMenu>& linhas, const PosicaoMenu& p)
{
    if (!linhas.contains(p))
        linhas << p;
}

// Adds the rows of the node and below; true when everything it stands for is denied.
bool coletaLinhas(const NoDireito& no, const QList<PosicaoMenu>& negados, QList<PosicaoMenu>& linhas)
{
    bool tudo = true;
    // The recursive call stands on the left of && on purpose: with the operands exchanged, the
    // first allowed child would stop the descent and the denied rights of its later siblings would
    // be lost.
    for (const NoDireito& filho : no.filhos)
        tudo = coletaLinhas(filho, negados, linhas) && tudo;
    // With {7, 5, 0} and {7, 5, 1} denied, their group adds {7, 5, -1}; {7, -1, -1} is added only
    // if everything else under Financeiro is denied as well. A node without children never counts
    // as a denied group.
    if (no.linhaDoGrupo && tudo && !no.filhos.empty())
        acrescenta(linhas, no.posicao);
    // One allowed right makes its node return false, and that false climbs through each group
    // above it, so none of them gets a row and the path to the allowed item stays visible.
    if (no.direito) {
        if (negados.contains(no.posicao))
            acrescenta(linhas, no.posicao);
        else
            tudo = false;
    }
    return tudo;
}

} // namespace

// Singles out the right that has a key but no menu entry, for code that must not look for it in
// the menu.
bool DireitoForaDoMenu(const PosicaoMenu& posicao)
{
    return posicao == kDireitoExcluiVenda;
}

const std::vector<NoDireito>& ArvoreDeDireitos()
{
    // Built on first use and kept until the program ends. The items of the tree on screen hold the
    // addresses of these nodes, so the tree must stay a single constant object: a copy or a
    // rebuild would leave them pointing at nothing.
    static const std::vector<NoDireito> arvore = montaArvore();
    return arvore;
}

QList<PosicaoMenu> LinhasDosDireitos(const QList<PosicaoMenu>& negados)
{
    // Turns the denied rights into the full set of rows: the rights themselves, the groups left
    // with nothing allowed, and the separator below. No denied rights gives an empty list, and a
    // position that no right in the tree holds is dropped.
    QList<PosicaoMenu> linhas;
    for (const NoDireito& topo : ArvoreDeDireitos())
        coletaLinhas(topo, negados, linhas);
    // With "Configurar" hidden, the separator after it goes too: Sistema shows only "Sair".
    if (negados.contains(PosicaoMenu{1, 0, -1}))
        acrescenta(linhas, {1, 1, -1});
    return linhas;
}

// Nobody deletes the form here: it schedules its own deletion in done(), and its destructor clears
// the global.
void RegistraJanelaUsuarios()
{
    RegistraEntradaMenu(QStringLiteral("Usuarios"), [](TFrm_principal&) {
        Frm_Usuarios = new TFrm_Usuarios;
        ui::modal(Frm_Usuarios);
    });
}

// ------------------------------------------------------------------ Config.INI

void ApagaSecaoConfigIni(const QString& usuario)
{
    // Removes the user's section from Config.INI. The empty name has to be refused, since it would
    // match a header "[]" and erase that section. A file that cannot be opened is passed over
    // without a message.
    QFile arquivo(caminhos::local(PastaExe + QStringLiteral("Dados\\Config.INI")));
    if (usuario.isEmpty() || !arquivo.open(QIODevice::ReadOnly))
        return;
    const QByteArray conteudo = arquivo.readAll();
    arquivo.close();
    // Line by line, so that the other sections stay byte for byte as they were.
    QByteArray resto;
    bool dentro = false, apagou = false;
    qsizetype inicio = 0;
    while (inicio < conteudo.size()) {
        // Each piece keeps its own line ending. A last line without '\n' runs to the end of the
        // content, so it is neither lost nor given an ending it did not have.
        qsizetype fim = conteudo.indexOf('\n', inicio);
        fim = fim < 0 ? conteudo.size() : fim + 1;
        const QByteArray linha = conteudo.mid(inicio, fim - inicio);
        inicio = fim;
        const QByteArray limpa = linha.trimmed();
        // Each header decides anew, so the removal runs from the user's header to the next one of
        // another name. For the user CAIXA1 both "[CAIXA1]" and "[ caixa1 ]" match, and a second
        // section with the same name goes too.
        if (limpa.startsWith('[') && limpa.endsWith(']')) {
            const QString secao = QString::fromLatin1(limpa.mid(1, limpa.size() - 2)).trimmed();
            dentro = secao.compare(usuario, Qt::CaseInsensitive) == 0;
            apagou = apagou || dentro;
        }
        if (!dentro)
            resto += linha;
    }
    // The file is opened for writing only if a matching header was found; otherwise it is not
    // touched at all.
    if (apagou && arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        arquivo.write(resto);
}

// ------------------------------------------------------------------ the users form

namespace {

constexpr int kPapelNo = Qt::UserRole;         // the node's NoDireito, as a number
constexpr int kPapelIcone = Qt::UserRole + 1;  // 0 denied, 1 allowed, 2 and 3 a group

// The stored number is the address of a node of ArvoreDeDireitos(), which outlives the form. A
// null item gives null, so callers test the result before using it.
const NoDireito* noDoItem(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<const NoDireito*>(item->data(0, kPapelNo).value<quintptr>()) : nullptr;
}

// A maximo of zero or less leaves Qt's own limit on the length. The form's edits, the password
// ones included, are made here and so all pass through ForcaMaiusculas.
QLineEdit* novoEdit(QWidget* pai, const char* nome, int x, int y, int largura, int maximo)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(x, y, largura, 22);
    if (maximo > 0)
        e->setMaxLength(maximo);
    ForcaMaiusculas(e);
    return e;
}

QLabel* novoRotulo(QWidget* pai, const QString& texto, int x, int y, int largura = 120)
{
    auto* l = new QLabel(texto, pai);
    l->setGeometry(x, y, largura, 20);
    return l;
}

QPushButton* botaoDeBusca(QWidget* pai, const char* nome, int x, int y)
{
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(x, y, 24, 22);
    // In a QDialog, Enter in an edit would press an auto-default button; turned off, Enter does
    // not open the search.
    b->setAutoDefault(false);
    b->setToolTip(QStringLiteral("F2 - Pesquisa"));
    return b;
}

QGroupBox* grupoFuncao(QWidget* pai, const char* nome, int x, int y)
{
    auto* g = new QGroupBox(QStringLiteral("Função ?"), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setGeometry(x, y, 170, 96);
    // The ids 0, 1 and 2 are the indexes into kNiveis, so the order of the options, of the codes
    // and of indiceDoNivel must stay the same. The first option starts checked, so the group has
    // an answer from the beginning.
    auto* botoes = new QButtonGroup(g);
    const char* opcoes[] = {"Gerente <5>", "Sub-Gerente <4>", "Outros <N>"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(opcoes[i]), g);
        r->setGeometry(10, 20 + 24 * i, 150, 20);
        botoes->addButton(r, i);
    }
    botoes->button(0)->setChecked(true);
    return g;
}

const char* const kNiveis[] = {"5", "4", "2"};

// Inverse of kNiveis for "5" and "4". Any other code, an empty one included, selects the third
// option, which nivelDaFuncao reads back as "2".
int indiceDoNivel(const QString& gerente)
{
    return gerente == QLatin1String("5") ? 0 : gerente == QLatin1String("4") ? 1 : 2;
}

// The GERENTE code of a "Função ?" group's option.
QString nivelDaFuncao(QGroupBox* grupo)
{
    return QString::fromLatin1(kNiveis[TFrm_Usuarios::IndiceFuncao(grupo)]);
}

// Reads from the current row of the users' query. A closed query, no row or an unknown column all
// give an empty text, which the callers take as no user selected.
QString campoDoUsuario(const char* campo)
{
    Query* q = DmQuiroval->Qr_Usuarios;
    if (!q->active() || q->recNo() < 0)
        return QString();
    const Field* f = q->findField(QString::fromLatin1(campo));
    return f ? f->asString() : QString();
}

// Draws the four icons of the rights tree.
QPixmap desenhaIcone(int indice)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Indexes 0 and 1 are discs, red with a cross for denied and green with a tick for allowed; 2
    // and 3 are folders, closed and open.
    if (indice <= 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(indice == 0 ? QColor(200, 30, 30) : QColor(30, 150, 50));
        p.drawEllipse(1, 1, 14, 14);
        p.setPen(QPen(Qt::white, 2));
        if (indice == 0) {
            p.drawLine(5, 5, 11, 11);
            p.drawLine(11, 5, 5, 11);
        } else {
            p.drawLine(4, 8, 7, 11);
            p.drawLine(7, 11, 12, 5);
        }
    } else {
        p.setPen(QColor(150, 110, 20));
        p.setBrush(QColor(240, 200, 80));
        if (indice == 2) {
            p.drawRect(1, 4, 14, 10);
            p.drawRect(1, 2, 6, 2);
        } else {
            QPainterPath aberta;
            aberta.moveTo(1, 3);
            aberta.lineTo(7, 3);
            aberta.lineTo(8, 5);
            aberta.lineTo(15, 5);
            aberta.lineTo(13, 14);
            aberta.lineTo(1, 14);
            aberta.closeSubpath();
            p.drawPath(aberta);
        }
    }
    return pm;
}


// Runs the writes and commits them together; an error is told and nothing of them remains.
template <class F>
bool gravaJunto(F&& escritas)
{
    // Callers must stop on false, which covers both an error in the writes and a commit that did
    // not go through. The cancel comes before the error is reported, so the half-done writes are
    // already undone by then.
    try {
        escritas();
        return Frm_principal->GravaBanco();
    } catch (const std::exception& e) {
        Frm_principal->CancelaEVoltaBanco();
        TrataErro(e);
        return false;
    }
}

} // namespace

QIcon TFrm_Usuarios::IconeDoDireito(int indice)
{
    // Drawn on first use and then shared by all the items. A QPixmap needs the running
    // application, so the icons cannot be made as globals at program start. An index outside 0 to
    // 3 gives an empty icon.
    static QIcon icones[4];
    if (indice < 0 || indice > 3)
        return QIcon();
    if (icones[indice].isNull())
        icones[indice] = QIcon(desenhaIcone(indice));
    return icones[indice];
}

int TFrm_Usuarios::IndiceFuncao(QGroupBox* grupo)
{
    auto* botoes = grupo ? grupo->findChild<QButtonGroup*>() : nullptr;
    // checkedId() is -1 when nothing is checked; raising it to 0 keeps the result a valid index
    // into kNiveis.
    return botoes ? qMax(0, botoes->checkedId()) : 0;
}

void TFrm_Usuarios::DefineFuncao(QGroupBox* grupo, int indice)
{
    // button() returns null for an id that does not exist, so an index out of range leaves the
    // choice as it was.
    if (auto* botoes = grupo ? grupo->findChild<QButtonGroup*>() : nullptr)
        if (QAbstractButton* b = botoes->button(indice))
            b->setChecked(true);
}

// The order of building matters: the tabs create the fields that DeclaraCampos then collects, and
// signals and event filters are connected only when what they use exists. No data is loaded here;
// that waits for the first showing.
TFrm_Usuarios::TFrm_Usuarios(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Usuarios"));
    setWindowTitle(QStringLiteral("Cadastro de usuários"));
    resize(922, 600);
    new TGuardaJanela(this);

    DBG_Usuarios = new QTableView(this);
    DBG_Usuarios->setObjectName(QStringLiteral("DBG_Usuarios"));
    DBG_Usuarios->setGeometry(8, 8, 450, 300);
    DBG_Usuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_Usuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_Usuarios->setSelectionMode(QAbstractItemView::SingleSelection);
    DBG_Usuarios->horizontalHeader()->setSectionsClickable(true);
    connect(DBG_Usuarios->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { protegido([&] { DBG_UsuariosTitleClick(c); }); });
    if (DmQuiroval) {
        ModeloUsuarios = new DataSetModel(DmQuiroval->Qr_Usuarios, this);
        ModeloUsuarios->setColumns({QStringLiteral("USUARIO"), QStringLiteral("GERENTE"), QStringLiteral("CDLOJA"),
                                    QStringLiteral("CDCOM"), QStringLiteral("DTCADASTRO"), QStringLiteral("ULTACESSO")},
                                   {QStringLiteral("Usuário"), QStringLiteral("Função"), QStringLiteral("Empresa"),
                                    QStringLiteral("Representante"), QStringLiteral("Cadastrado em"),
                                    QStringLiteral("Ultimo Acesso")});
        ModeloUsuarios->bindView(DBG_Usuarios);
        // Moving through the grid opens the user in the Alteração tab, but only while the grid has
        // the focus. Moves made by the code, such as reopening the list from the save button,
        // would otherwise change the tab by themselves.
        connect(DmQuiroval->Qr_Usuarios, &DataSet::currentChanged, this, [this] {
            if (DBG_Usuarios->hasFocus())
                protegido([&] { DBG_UsuariosRowChanged(); });
        });
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 316, 450, 230);
    TabInclusao = CriaAba(false);
    TabAlteracao = CriaAba(true);
    DeclaraCampos();
    PageControl1->addTab(TabInclusao, QStringLiteral(" &Inclusão"));
    PageControl1->addTab(TabAlteracao, QStringLiteral(" &Alteração"));
    // Connected after both addTab calls, because adding the first tab already raises
    // currentChanged, and PageControl1Change would then load a TreeView1 that has not been
    // created.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { protegido([&] { PageControl1Change(); }); });

    DBText1 = new QLabel(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setGeometry(470, 8, 300, 20);
    DBText1->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    DBText1->setCursor(Qt::PointingHandCursor);
    DBText1->installEventFilter(this);
    LblAguarde = new QLabel(QStringLiteral("Aguarde....."), this);
    LblAguarde->setGeometry(780, 8, 120, 20);
    LblAguarde->hide();

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setGeometry(470, 32, 440, 514);
    TreeView1->setHeaderHidden(true);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* no) { TreeView1Click(no); });
    // Opening and closing changes only the folder icons. A right's icon is its state, so expanding
    // "Configurar", a right with children, must leave its 0 or 1 alone or the choice would be
    // lost.
    auto icone = [](QTreeWidgetItem* no, int indice) {
        if (noDoItem(no) && !noDoItem(no)->direito) {
            no->setData(0, kPapelIcone, indice);
            no->setIcon(0, IconeDoDireito(indice));
        }
    };
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [icone](QTreeWidgetItem* no) { icone(no, 3); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this, [icone](QTreeWidgetItem* no) { icone(no, 2); });

    Btb_Salvar = new QPushButton(QStringLiteral("Salva&r"), this);
    Btb_Salvar->setObjectName(QStringLiteral("Btb_Salvar"));
    Btb_Salvar->setGeometry(560, 556, 100, 32);
    Btb_Excluir = new QPushButton(QStringLiteral("&Excluir"), this);
    Btb_Excluir->setObjectName(QStringLiteral("Btb_Excluir"));
    Btb_Excluir->setGeometry(670, 556, 100, 32);
    Btb_Sair = new QPushButton(QStringLiteral("&Sair"), this);
    Btb_Sair->setObjectName(QStringLiteral("Btb_Sair"));
    Btb_Sair->setGeometry(780, 556, 100, 32);
    for (QPushButton* b : {Btb_Salvar, Btb_Excluir, Btb_Sair})
        b->setAutoDefault(false);
    connect(Btb_Salvar, &QPushButton::clicked, this, [this] { Btb_SalvarClick(); });
    connect(Btb_Excluir, &QPushButton::clicked, this, [this] { Btb_ExcluirClick(); });
    connect(Btb_Sair, &QPushButton::clicked, this, [this] { Btb_SairClick(); });

    // Has to come after the tabs were added: until then they have no parent, and findChildren
    // would not reach their edits.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
}

TFrm_Usuarios::~TFrm_Usuarios()
{
    // Clears the global only if it still points to this form; deletion is deferred, and a newer
    // form may have taken its place.
    if (Frm_Usuarios == this)
        Frm_Usuarios = nullptr;
}

QWidget* TFrm_Usuarios::CriaAba(bool alteracao)
{
    // The two tabs hold the same fields under their own names; only the rest differs.
    auto* aba = new QWidget;
    // Names of the Alteração tab end in "1". The lambda returns a temporary, so its constData() is
    // good only within the same statement; the helpers turn it into a QString at once.
    auto nome = [alteracao](const char* base) { return QByteArray(base) + (alteracao ? "1" : ""); };
    novoRotulo(aba, QStringLiteral("Usuário"), 8, 10);
    // A reference to the member itself, so that creating the edit below fills the field of the
    // right tab. The same is done for the other fields, which lets one routine build both tabs.
    QLineEdit*& usuario = alteracao ? Dbe_Usuario : Ed_Usuario;
    usuario = novoEdit(aba, alteracao ? "Dbe_Usuario" : "Ed_Usuario", 110, 8, 110, alteracao ? 15 : 10);
    // The name is the key of the record, so on the Alteração tab it can only be read; a save there
    // takes it from the grid's row.
    usuario->setReadOnly(alteracao);
    // A code with its lookup button and the name it stands for.
    auto codigo = [&](const QString& titulo, int y, const char* edit, const char* botao, QLineEdit*& e, QPushButton*& b,
                      QLabel*& l) {
        novoRotulo(aba, titulo, 8, y + 2);
        e = novoEdit(aba, nome(edit).constData(), 110, y, 40, 3);
        b = botaoDeBusca(aba, nome(botao).constData(), 152, y);
        l = novoRotulo(aba, QString(), 180, y + 2, 250);
    };
    QPushButton*& buscaCom = alteracao ? BtnCdCom1 : BtnCdCom;
    QPushButton*& buscaLoja = alteracao ? BtnEmpresa1 : BtnEmpresa;
    codigo(QStringLiteral("Representante"), 34, "Edt_CdCom", "BtnCdCom", alteracao ? Edt_CdCom1 : Edt_CdCom, buscaCom,
           alteracao ? LblNomeCom1 : LblNomeCom);
    codigo(QStringLiteral("Empresa"), 60, "ComboEmpresa", "BtnEmpresa", alteracao ? ComboEmpresa1 : ComboEmpresa, buscaLoja,
           alteracao ? LblEmpresa1 : LblEmpresa);
    novoRotulo(aba, QStringLiteral("Senha"), 8, 88);
    QLineEdit*& senha = alteracao ? Med_Senha : Med_Senha_Inclusao;
    senha = novoEdit(aba, alteracao ? "Med_Senha" : "Med_Senha_Inclusao", 110, 86, 110, 10);
    senha->setEchoMode(QLineEdit::Password);
    senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    (alteracao ? RgGerente1 : RgGerente) = grupoFuncao(aba, nome("RgGerente").constData(), 260, 84);
    novoRotulo(aba, QStringLiteral("Gerente ou Sub-Gerente não pedem senha para cancelar ítem/venda no PDV"), 8, 182, 430);
    connect(buscaCom, &QPushButton::clicked, this, [this, alteracao] { protegido([&] { BtnCdComClick(alteracao); }); });
    connect(buscaLoja, &QPushButton::clicked, this, [this, alteracao] { protegido([&] { BtnEmpresaClick(alteracao); }); });

    if (alteracao) {
        BtnSelecionarMenu = new QPushButton(QStringLiteral("Selecionar Menu"), aba);
        BtnSelecionarMenu->setObjectName(QStringLiteral("BtnSelecionarMenu"));
        BtnSelecionarMenu->setGeometry(8, 120, 130, 28);
        BtnSelecionarMenu->setAutoDefault(false);
        connect(BtnSelecionarMenu, &QPushButton::clicked, this, [this] { protegido([&] { BtnSelecionarMenuClick(); }); });
    } else {
        novoRotulo(aba, QStringLiteral("Copiar usuário"), 8, 114);
        Edt_UsuarioCopia = novoEdit(aba, "Edt_UsuarioCopia", 110, 112, 110, 15);
    }
    return aba;
}

void TFrm_Usuarios::DeclaraCampos()
{
    // The two tabs write the same columns from their own fields.
    auto campos = [](QLineEdit* usuario, QLineEdit* cdcom, QLineEdit* cdloja, QGroupBox* funcao) -> QList<CampoTela> {
        // The option group is not an edit, so it brings its own pair of functions, one to show a
        // GERENTE code and one to read it. They capture the pointer by value, because they are
        // kept in the list after this lambda has returned.
        return {{usuario, "USUARIO"},
                {cdcom, "CDCOM", FormaCampo::Numero},
                {cdloja, "CDLOJA", FormaCampo::Numero},
                CampoProprioTela(
                    funcao, "GERENTE", [funcao](const QVariant& v) { DefineFuncao(funcao, indiceDoNivel(v.toString())); },
                    [funcao] { return QVariant(nivelDaFuncao(funcao)); })};
    };
    // Both lists copy the field pointers as they are now, so CriaAba must already have run for the
    // two tabs.
    camposInclusao_ = campos(Ed_Usuario, Edt_CdCom, ComboEmpresa, RgGerente);
    camposAlteracao_ = campos(Dbe_Usuario, Edt_CdCom1, ComboEmpresa1, RgGerente1);
    DeclaraColunasCamposTela(this, QStringLiteral("USUARIO"), camposInclusao_);
    DeclaraColunasCamposTela(this, QStringLiteral("USUARIO"), camposAlteracao_);
    // The name is born here, at most 10 characters of the column's 15.
    setProperty("chaveCadastro", QStringLiteral("USUARIO"));
}

// ------------------------------------------------------------------ showing and closing

void TFrm_Usuarios::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog receives a show event each time it is shown again; the flag keeps the loading to
    // the first one.
    if (!mostrado_) {
        mostrado_ = true;
        protegido([&] { FormShow(); });
    }
}

void TFrm_Usuarios::FormShow()
{
    // The list is opened first, because the tab change at the end may read its current row.
    // Normally the first tab is current, so the form starts in inclusion with everything allowed
    // in the tree.
    ReabreLista(QString());
    if (Frm_principal)
        Frm_principal->CoresDoGrid(DBG_Usuarios);
    setGeometry(105, 113, 922, height());
    PageControl1Change();
}

void TFrm_Usuarios::done(int resultado)
{
    // Runs however the dialog ends, the window's close button included, so the queries are closed
    // here and not in Btb_SairClick.
    protegido([&] {
        if (Frm_principal)
            Frm_principal->FechaTabelasAuxiliares();
        if (DmQuiroval)
            DmQuiroval->Qr_Usuarios->close();
    });
    QDialog::done(resultado);
    // Deferred because the call comes from inside the form's own events; deleting at once would
    // destroy the object while its methods are still running.
    deleteLater();
}

void TFrm_Usuarios::Btb_SairClick()
{
    close();
}

void TFrm_Usuarios::ReabreLista(const QString& usuario)
{
    Query* q = DmQuiroval->Qr_Usuarios;
    // Goes back to the order by user, dropping any order chosen by a click on a title. With a name
    // given, the cursor is put on that user; without one it stays where open() leaves it.
    q->close();
    q->setSql(QStringLiteral("Select * from usuario order by usuario"));
    q->open();
    if (!usuario.isEmpty())
        q->locate(QStringLiteral("USUARIO"), usuario, LocateOption::CaseInsensitive);
    DBText1->setText(campoDoUsuario("USUARIO"));
}

QString TFrm_Usuarios::UsuarioAtualDaLista() const
{
    return campoDoUsuario("USUARIO");
}

// ------------------------------------------------------------------ tabs and grid

void TFrm_Usuarios::PageControl1Change()
{
    // Modo is what Btb_SalvarClick goes by. Entering Inclusão resets the tree to all allowed, so
    // marks made for another user do not pass to the new one.
    if (PageControl1->currentWidget() == TabInclusao) {
        Modo = QStringLiteral("Inclui");
        CarregaArvore(QString());
    } else {
        Modo = QStringLiteral("Altera");
        // The tree is not loaded here. It keeps showing what it had until "Selecionar Menu" is
        // pressed, and arvoreDe_ keeps a save from writing it to the wrong user.
        PreencheAlteracao(true);
    }
}

void TFrm_Usuarios::DBG_UsuariosRowChanged()
{
    // If the Inclusão tab was in front, the tab change on the next line also runs
    // PageControl1Change, which sets Modo and fills the fields a second time, now with soAtivos
    // true.
    PreencheAlteracao(false);
    PageControl1->setCurrentWidget(TabAlteracao);
}

void TFrm_Usuarios::PreencheAlteracao(bool soAtivos)
{
    Query& lista = *DmQuiroval->Qr_Usuarios;
    // With no current row the name is empty: the fields are cleared and lido_ emptied, so nothing
    // of the previous user stays behind for a save.
    const QString usuario = UsuarioAtualDaLista();
    DBText1->setText(usuario);
    if (!usuario.isEmpty()) {
        PreencheCamposTela(camposAlteracao_, lista);
        // Keeps the row as it was shown, under its key; a later save hands it to AlteraUsuario
        // together with the new values.
        lido_.Guarda(QStringLiteral("USUARIO"), {{QStringLiteral("USUARIO"), usuario}}, lista);
    } else {
        for (const CampoTela& c : camposAlteracao_)
            MostraCampoTela(c, QVariant());
        lido_.Limpa();
    }
    const QString cdcom = Edt_CdCom1->text();
    const QString cdloja = ComboEmpresa1->text();
    Database& db = DmQuiroval->DbQuiroval;
    // With soAtivos, a representative whose STATUS is not 'A' leaves the label blank, although the
    // code stays in the field. Otherwise the name is shown whatever the status.
    if (soAtivos) {
        QString nome;
        if (!cdcom.trimmed().isEmpty()) {
            Query q(db);
            q.setSql(QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM and STATUS = 'A'"));
            q.setParam(QStringLiteral("CDCOM"), cdcom.trimmed());
            q.open();
            if (!q.isEmpty())
                nome = q.fieldByName(QStringLiteral("NOMECOMIS")).asString();
        }
        LblNomeCom1->setText(nome);
    } else {
        LblNomeCom1->setText(BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), db, cdcom));
        LblEmpresa1->setText(BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDLOJA"), QStringLiteral("LOJA"), db, cdloja));
    }
    // The password is never shown. An empty field at the save means that no new one was typed, and
    // the confirmation is then not asked for.
    Med_Senha->clear();
}

void TFrm_Usuarios::DBG_UsuariosTitleClick(int coluna)
{
    if (!ModeloUsuarios || !Frm_principal)
        return;
    // Turns the grid's column into the query's field; a column without a field gives a negative
    // index and the click does nothing.
    const int indice = ModeloUsuarios->fieldIndexOf(coluna);
    if (indice < 0)
        return;
    Query* q = DmQuiroval->Qr_Usuarios;
    const QString campo = q->field(indice).name();
    const QString titulo = ModeloUsuarios->headerData(coluna, Qt::Horizontal).toString();
    q->close();
    q->setSql(QStringLiteral("Select * from usuario order by ") + campo);
    q->open();

    TFrm_principal& p = *Frm_principal;
    // The search form takes its table, order and query from these members of the main form, so
    // they must be set before it opens.
    p.TabelaPesquisa = QStringLiteral("usuario");
    p.CamposPesquisa = QStringLiteral("*");
    p.CondicaoPesquisa.clear();
    p.OrdemPesquisa = QStringLiteral(" order by ") + campo;
    p.QueryPesquisa = q;
    auto* pesquisa = new TFrm_PesqGeral;
    Frm_PesqGeral = pesquisa;
    // The form may delete itself when it closes. The QPointer then becomes null, which avoids a
    // second deletion.
    QPointer<TFrm_PesqGeral> guarda(pesquisa);
    pesquisa->Lbl_Pesquisa->setText(titulo);
    pesquisa->Lbl1_Pesquisa->setText(campo);
    ui::modal(pesquisa);
    if (guarda)
        guarda->deleteLater();
    // These members are shared with other searches; the order is cleared so that it does not carry
    // over to the next one.
    p.OrdemPesquisa.clear();
}

// ------------------------------------------------------------------ the rights tree

void TFrm_Usuarios::CarregaArvore(const QString& usuario)
{
    // Stays empty for an empty name, so the tree of an inclusion shows everything as allowed.
    QList<PosicaoMenu> linhas;
    if (!usuario.isEmpty()) {
        Query q(DmQuiroval->DbQuiroval);
        linhas = LeDireitosNegados(q, usuario);
    }
    TreeView1->clear();
    // A std::function because the lambda calls itself. The node must come by reference: its
    // address is stored in the item, and a copy's address would be dead after the call.
    std::function<void(QTreeWidgetItem*, const NoDireito&)> acrescenta = [&](QTreeWidgetItem* pai, const NoDireito& no) {
        auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(TreeView1);
        item->setText(0, no.titulo);
        item->setData(0, kPapelNo, QVariant::fromValue(reinterpret_cast<quintptr>(&no)));
        // Only rights look at the stored rows. For a group the rows are ignored and the folder is
        // shown, since DireitosDaArvore and LinhasDosDireitos work the group rows out again at a
        // save.
        const int icone = no.direito ? (linhas.contains(no.posicao) ? 0 : 1) : 2;
        item->setData(0, kPapelIcone, icone);
        item->setIcon(0, IconeDoDireito(icone));
        for (const NoDireito& filho : no.filhos)
            acrescenta(item, filho);
    };
    for (const NoDireito& topo : ArvoreDeDireitos())
        acrescenta(nullptr, topo);
    // Records whose rights are now on screen, empty for an inclusion. RecusaDaAlteracao and
    // Btb_SalvarClick compare it with the user being saved.
    arvoreDe_ = usuario;
}

// Searches collapsed branches too, and returns null when no right has that position; groups are
// skipped even if theirs is equal.
QTreeWidgetItem* TFrm_Usuarios::NoDoDireito(const PosicaoMenu& posicao) const
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if (const NoDireito* no = noDoItem(*it); no && no->direito && no->posicao == posicao)
            return *it;
    return nullptr;
}

int TFrm_Usuarios::IconeDoNo(const QTreeWidgetItem* no)
{
    return no ? no->data(0, kPapelIcone).toInt() : -1;
}

QList<PosicaoMenu> TFrm_Usuarios::DireitosDaArvore() const
{
    // The marks on the items are the only record of the changes made by clicking, so this must run
    // before CarregaArvore clears them.
    QList<PosicaoMenu> negados;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if (const NoDireito* no = noDoItem(*it); no && no->direito && IconeDoNo(*it) == 0)
            negados << no->posicao;
    return negados;
}

void TFrm_Usuarios::TreeView1Click(QTreeWidgetItem* no)
{
    // -1 means no item, and 2 and 3 are groups: none of them can be switched. Only the clicked
    // right changes; denying "Configurar" does not mark its children.
    const int icone = IconeDoNo(no);
    if (icone != 0 && icone != 1)
        return;
    no->setData(0, kPapelIcone, 1 - icone);
    no->setIcon(0, IconeDoDireito(1 - icone));
}

void TFrm_Usuarios::BtnSelecionarMenuClick()
{
    LblAguarde->show();
    // Lets the label be painted before the loading, which holds the event loop until it ends.
    QCoreApplication::processEvents();
    CarregaArvore(UsuarioAtualDaLista());
    LblAguarde->hide();
}

void TFrm_Usuarios::DBText1Click()
{
    // The tree has ten top groups, so the last two, Diversos and Venda de terceiros, are left as
    // they are. Submenus inside the opened groups are not expanded.
    const int abertos = 8;   // Sistema to Relatórios Fiscais
    for (int i = 0; i < abertos && i < TreeView1->topLevelItemCount(); ++i)
        TreeView1->topLevelItem(i)->setExpanded(true);
}

QString TFrm_Usuarios::RecusaDaAlteracao(const QString& usuario, const QString& nivelNovo)
{
    // The rights count only when the tree is the user's own, which is when a save writes it.
    const QList<PosicaoMenu> direitos = LinhasDosDireitos(DireitosDaArvore());
    // An empty answer means there is no objection; any other is the text Btb_SalvarClick shows
    // before giving up. The list passed is a local, good only during this call.
    return RecusaDoUsuarioGravado(DmQuiroval->IBTransactionQuiroval, DmQuiroval->UsuarioLogado, usuario, nivelNovo,
                                  arvoreDe_ == usuario ? &direitos : nullptr);
}

// ------------------------------------------------------------------ checks while typing

bool TFrm_Usuarios::Edt_CdComExit(QLineEdit* codigo, QLabel* nome)
{
    // An empty code is accepted and clears the name. The result tells a save whether it may go on;
    // when the focus leaves the field, the message and the return to it are what count.
    const QString cdcom = codigo->text().trimmed();
    if (cdcom.isEmpty()) {
        nome->clear();
        return true;
    }
    const QString achado =
        BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), DmQuiroval->DbQuiroval, cdcom);
    // The name doubles as the test of existence: an empty one counts as a code that was not found.
    if (achado.isEmpty()) {
        AvisoUsuario(QStringLiteral("O código do representante não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
        codigo->setFocus();
        return false;
    }
    nome->setText(achado);
    return true;
}

bool TFrm_Usuarios::ComboEmpresaExit()
{
    // Both tabs are checked whichever is in front, and the first unknown code stops the check and
    // takes the focus.
    const std::pair<QLineEdit*, QLabel*> lojas[] = {{ComboEmpresa, LblEmpresa}, {ComboEmpresa1, LblEmpresa1}};
    for (const auto& [codigo, nome] : lojas) {
        const QString cdloja = codigo->text().trimmed();
        if (cdloja.isEmpty()) {
            nome->clear();
            continue;
        }
        const QString fantasia =
            BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDLOJA"), QStringLiteral("LOJA"), DmQuiroval->DbQuiroval, cdloja);
        // Existence is asked of the key itself and not of FANTASIA, because a registered store may
        // have no trade name and must still be accepted.
        const bool existe = !BuscaCampo(QStringLiteral("CDLOJA"), QStringLiteral("CDLOJA"), QStringLiteral("LOJA"),
                                        DmQuiroval->DbQuiroval, cdloja)
                                 .isEmpty();
        if (!existe) {
            QApplication::beep();
            AvisoUsuario(QStringLiteral("A empresa não foi cadastrada."), QStringLiteral("OK"), QStringLiteral("I"));
            codigo->setFocus();
            return false;
        }
        nome->setText(fantasia);
    }
    return true;
}

bool TFrm_Usuarios::eventFilter(QObject* watched, QEvent* event)
{
    // A QLabel has no click signal, so the release of the mouse over it is caught here and not
    // passed on.
    if (watched == DBText1 && event->type() == QEvent::MouseButtonRelease) {
        DBText1Click();
        return true;
    }
    // Everything that is not an editable field goes straight to the dialog; the read-only name in
    // the Alteração tab therefore gets no highlight.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || edit->isReadOnly())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool entrando = event->type() == QEvent::FocusIn;
        protegido([&] {
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, entrando && Frm_principal ? Frm_principal->CoresEdicao(QStringLiteral("E")) : QColor(Qt::white));
            edit->setPalette(p);
        });
        // Focus that goes to a message box or another window is no exit from the edit.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        const bool saiu = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        // No check is made once the window is hidden, so closing the form with a wrong code in the
        // field does not bring up a message.
        if (!entrando && saiu && !edit->window()->isHidden()) {
            if (edit == Edt_CdCom || edit == Edt_CdCom1)
                protegido([&] { Edt_CdComExit(edit, edit == Edt_CdCom ? LblNomeCom : LblNomeCom1); });
            else if (edit == ComboEmpresa || edit == ComboEmpresa1)
                protegido([&] { ComboEmpresaExit(); });
        }
    } else if (event->type() == QEvent::KeyPress && (edit == Edt_CdCom || edit == Edt_CdCom1)) {
        // Enter moves on to the next field and is consumed. The move raises the focus-out above,
        // so the code is checked the same way as with Tab.
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ lookups

namespace {

// What differs between the lookups; abreBusca does the rest, so another lookup needs only another
// constant of this type.
struct Busca {
    Query* TDmQuiroval::*consulta;   // the data module's query of that table
    const char* titulo;
    const char* sql;
    const char* ordem;
    const char* tabela;
    const char* chave;
    const char* tituloChave;
    const char* descricao;
    const char* tituloDescricao;
};
// A pointer to member needs no object, so these constants can be initialised at program start,
// before the data module exists; it is applied to DmQuiroval only when the search opens.
const Busca kRepresentantes = {&TDmQuiroval::Qr_Func, "Representantes", "select * from comis ", " order by CdCom", "comis",
                               "cdCom", "Código", "NomeComis", "Nome"};
const Busca kEmpresas = {&TDmQuiroval::Qr_Local, "Empresas", "select * from Loja ", " order by CdLoja", "Loja",
                         "cdLoja", "Código", "Fantasia", "Nome fantasia"};

void abreBusca(const Busca& b, QLineEdit* destino, QLabel* rotulo)
{
    if (!Frm_principal || !DmQuiroval)
        return;
    auto* tela = new TFrm_TelaCampo;
    Frm_TelaCampo = tela;
    TFrm_principal& p = *Frm_principal;
    // Sets the shared search state anew, the condition included, so that nothing from an earlier
    // search narrows this one.
    p.TabelaPesquisa = QString::fromLatin1(b.tabela);
    p.CamposPesquisa = QStringLiteral("*");
    p.CondicaoPesquisa.clear();
    p.OrdemPesquisa = QString::fromLatin1(b.ordem);
    tela->spdIncluir->hide();
    tela->ImgIncluir->hide();
    tela->setWindowTitle(QString::fromUtf8(b.titulo));
    tela->DefineGeometria();
    tela->DefineQuery(DmQuiroval->*b.consulta);
    // The query belongs to the data module and may still be open with another text, so it is
    // closed before the new SQL is set.
    tela->IBQuery1->close();
    tela->IBQuery1->setSql(QString::fromLatin1(b.sql));
    tela->LimpaColunas();
    tela->AdicionaColuna(QString::fromLatin1(b.chave), QString::fromUtf8(b.tituloChave));
    tela->AdicionaColuna(QString::fromLatin1(b.descricao), QString::fromUtf8(b.tituloDescricao), 300);
    tela->CampoChave = QString::fromLatin1(b.chave);
    tela->CampoDescricao = QString::fromLatin1(b.descricao);
    // The edit and the label that receive the chosen code and its name; they must belong to the
    // same tab.
    tela->LabelDestino = rotulo;
    tela->EditDestino = destino;
    p.OrdenaPesquisa(tela->IBQuery1, tela->SqlOriginal, QString::fromLatin1(b.ordem));
    ui::modal(tela);
}

// The Inclusão tab's buttons make that tab active first; the Alteração tab's keep the grid on
// its user.
void buscaNaAba(TFrm_Usuarios& f, bool alteracao, const Busca& b, QLineEdit* destino, QLabel* rotulo)
{
    // Noted before the search opens, so that the grid can be put back on the same user when it
    // closes.
    const QString usuario = campoDoUsuario("USUARIO");
    if (!alteracao)
        f.PageControl1->setCurrentWidget(f.TabInclusao);
    abreBusca(b, destino, rotulo);
    if (alteracao)
        DmQuiroval->Qr_Usuarios->locate(QStringLiteral("USUARIO"), usuario);
}

} // namespace

void TFrm_Usuarios::BtnCdComClick(bool alteracao)
{
    buscaNaAba(*this, alteracao, kRepresentantes, alteracao ? Edt_CdCom1 : Edt_CdCom, alteracao ? LblNomeCom1 : LblNomeCom);
}

void TFrm_Usuarios::BtnEmpresaClick(bool alteracao)
{
    buscaNaAba(*this, alteracao, kEmpresas, alteracao ? ComboEmpresa1 : ComboEmpresa, alteracao ? LblEmpresa1 : LblEmpresa);
}

// ------------------------------------------------------------------ Salvar and Excluir

void TFrm_Usuarios::Btb_SalvarClick()
{
    // A save whatever it meets first: a lost connection on its first read is told as the save's.
    const GravacaoEmCurso emCurso;
    // Everything up to gravaJunto only reads and asks, so any return before it leaves the database
    // as it was.
    const bool inclui = Modo == QLatin1String("Inclui");
    // A new name is stored trimmed and in capitals: " caixa1 " becomes "CAIXA1". A change takes
    // the name from the grid's row, so it cannot rename a user.
    const QString nome = inclui ? Ed_Usuario->text().trimmed().toUpper() : UsuarioAtualDaLista();
    QLineEdit* senha = inclui ? Med_Senha_Inclusao : Med_Senha;
    const bool novaSenha = !senha->text().isEmpty();
    ValoresCadastro valores;
    try {
        if (inclui && senha->text().isEmpty()) {
            AvisoUsuario(QStringLiteral("Digite uma senha."), QStringLiteral("OK"), QStringLiteral("I"));
            senha->setFocus();
            return;
        }
        // The fields' values, with the text rule, before anything is looked up or asked for.
        valores = ValoresCamposTela(inclui ? camposInclusao_ : camposAlteracao_);
        if (inclui) {
            if (nome.isEmpty()) {
                AvisoUsuario(QStringLiteral("O campo usuário não pode ser deixado em branco."), QStringLiteral("OK"),
                             QStringLiteral("I"));
                Ed_Usuario->setFocus();
                return;
            }
            // Checked before the password is asked for again, so that a name already taken is
            // refused without that extra step.
            if (UsuarioJaCadastrado(DmQuiroval->IBTransactionQuiroval, nome)) {
                AvisoUsuario(QStringLiteral("Usuário já cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
                Ed_Usuario->setFocus();
                return;
            }
        } else if (nome.isEmpty()) {
            // A change with no user on the grid has nothing to save and ends without a message.
            return;
        } else {
            // Judged with the function chosen on screen, not the stored one, so a lowered level is
            // refused before anything is written.
            const QString recusa = RecusaDaAlteracao(nome, nivelDaFuncao(RgGerente1));
            if (!recusa.isEmpty()) {
                AvisoUsuario(recusa, QStringLiteral("OK"), QStringLiteral("I"));
                return;
            }
        }
        // Codes typed but never left are checked here as well: nothing unknown is saved.
        if (!Edt_CdComExit(inclui ? Edt_CdCom : Edt_CdCom1, inclui ? LblNomeCom : LblNomeCom1) || !ComboEmpresaExit())
            return;
        if (inclui || novaSenha) {
            // Cleared first, so that a confirmation from an earlier save cannot count for this
            // one; if the dialog is left without confirming, it stays false and the save stops. A
            // change without a new password skips the dialog.
            SenhaConfirmada = false;
            auto* confirmacao = new TFrm_Confirmacao(this);
            ui::modal(confirmacao);
            delete confirmacao;
            if (!SenhaConfirmada)
                return;
        }
    } catch (const std::exception& e) {
        TrataErro(e);
        return;
    }

    UsuarioGravado usuario;
    usuario.usuario = nome;
    usuario.valores = valores;
    usuario.senha = senha->text();
    // The tree is written only to the user whose rights it shows: a tree left from another user
    // (or the all-allowed tree of an inclusion) must not replace them.
    usuario.gravaDireitos = inclui || arvoreDe_ == nome;
    // Filled in every case; gravaDireitos tells whether these rows are meant to be written.
    usuario.direitos = LinhasDosDireitos(DireitosDaArvore());
    if (inclui)
        usuario.copia = Edt_UsuarioCopia->text();
    else
        usuario.lido = &lido_;
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    const QString logado = DmQuiroval->UsuarioLogado;
    // Both functions take the same arguments, so only the choice of function differs. `usuario`
    // holds a pointer to lido_ in a change, and both stay alive until the commit has ended.
    const bool gravou = gravaJunto([&] { (inclui ? IncluiUsuario : AlteraUsuario)(t, logado, usuario); });
    if (!gravou)
        return;

    protegido([&] {
        // The list is reopened on the saved user before the fields are filled, so that the fields
        // and lido_ take the values just written and a second save starts from them.
        ReabreLista(nome);
        // The menu is rebuilt for whoever is logged in, who may be the very user whose rights were
        // changed.
        Frm_principal->Monta_Menu(DmQuiroval->UsuarioLogado);
        if (inclui) {
            Ed_Usuario->clear();
            Med_Senha_Inclusao->clear();
            PageControl1->setCurrentWidget(TabAlteracao);
        }
        // Needed after a change, when the tab stays the same and no tab signal fills the fields.
        // It also clears the password just saved.
        PreencheAlteracao(true);
    });
}

void TFrm_Usuarios::Btb_ExcluirClick()
{
    QApplication::beep();
    // MASTER is never deleted from here; for it, and for an empty list, the beep is the only
    // answer. "No" is the default button of the question that follows, so a hasty Enter deletes
    // nothing.
    const QString usuario = UsuarioAtualDaLista();
    if (usuario.isEmpty() || usuario == QLatin1String("MASTER"))
        return;
    if (ui::message(QStringLiteral("Exclusão de Registro"), QStringLiteral("Deseja excluir esse registro ?"), ui::Icon::Question,
                    ui::Button::Yes | ui::Button::No, ui::Button::No) != ui::Button::Yes)
        return;
    // Committed at once, as every other deletion.
    if (!gravaJunto([&] { ExcluiUsuario(DmQuiroval->IBTransactionQuiroval, DmQuiroval->UsuarioLogado, usuario); }))
        return;
    // Only after the commit: a change to the file cannot be rolled back, and a failed deletion
    // must leave the user's settings in place.
    ApagaSecaoConfigIni(usuario);
    protegido([&] { ReabreLista(QString()); });
}
