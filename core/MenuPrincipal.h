#pragma once
// The main menu `Mnu_principal` and its table of entries. Core knows the tree (captions, order,
// hidden entries, the checks an entry makes before its window) but none of the windows: each
// window of a subsystem registers the function that prepares and shows it under the stable name
// of its entry, so the menu never includes a subsystem above core. An entry without a registered
// window is shown disabled.
//
// The order of the tree is stored data: the rights table addresses entries by position (top menu
// from 1, entry from 0, sub-entry from 0, -1 for "the whole level above"), counting separators and
// hidden entries. Entries of the fourth level have their parent's position.
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMenuBar;
class TFrm_principal;

// Prepares the window of one entry (title, bar colours, context fields, list query) and shows it
// modally. The entry's own check (company, cheque) and the right have already been passed.
using AbreJanela = std::function<void(TFrm_principal&)>;

// Registers the opener of the entry `nome`: the object name of its action in the tree ("Clientes",
// "EspelhoVenda", "RelCurvaAbcProdutos", ... see the tree in MenuPrincipal.cpp) or a desktop-only
// name (NomePesquisaProduto, NomeAvisoFechamento, NomeSairComAviso). Allowed before or after the menu is built;
// entries already on screen become enabled. A later registration replaces an earlier one. False,
// and nothing registered, when no command takes a window under that name (unknown names,
// submenus, the separator, the exit "Sair" and the entry without action "DevolucaoComprasNota").
bool RegistraEntradaMenu(const QString& nome, AbreJanela abre);
// Forgets the opener; the entry is disabled again.
void RemoveEntradaMenu(const QString& nome);
bool EntradaMenuRegistrada(const QString& nome);

// The product search of the desktop button "Pes&quisa Produto" (no menu entry, no right).
inline constexpr char NomePesquisaProduto[] = "PesquisaProduto";
// The counter's price query, which the main window's F8 opens where the installation shows the
// hidden branches (no menu entry, no right: it only reads).
inline constexpr char NomePesquisaPreco[] = "PesquisaPreco";
// Run by the desktop exit button before it closes (the blinking "wait" notice), when registered.
inline constexpr char NomeAvisoFechamento[] = "AvisoFechamento";
// The backup reminder that the desktop's exit button shows, when registered, before the program
// ends: its own exit button ends it (the context becomes "Sair"), the other goes back to the
// program (no menu entry, no right).
inline constexpr char NomeSairComAviso[] = "SairComAvisoBackup";

// The operations that no menu entry offers, listed by the desktop's pop-up menu (right click) in
// this order when registered. One that posts into the database holds the right of the menu entry
// that posts the same (`direito`); the others, like the desktop's buttons, hold none.
struct OperacaoDesktop {
    const char* nome;
    const char* titulo;
    const char* direito = nullptr;
};
inline constexpr OperacaoDesktop OperacoesDesktop[] = {
    {"TransmitirProdutos", "Transmitir produtos"},
    {"TransmitirProdutos1Dia", "Transmitir produtos de 1 dia"},
    {"TransmitirProdutos2Dias", "Transmitir produtos de 2 dias"},
    // The terminals' sales posted as back-office sales, as the menu's own posting of them.
    {"ReceberVendas", "Receber vendas", "ProcessarMovimentoPdv"},
    {"ProdutosComFoto", "Produtos com foto"},
};

struct PosicaoMenu {
    int principal = 0;
    int menu = -1;
    int submenu = -1;
    friend bool operator==(const PosicaoMenu&, const PosicaoMenu&) = default;
};
// The position that the rights table uses for the entry `nome` (for a desktop operation that holds
// a menu entry's right, that entry's); none for the other desktop-only names and unknown names.
std::optional<PosicaoMenu> PosicaoEntradaMenu(const QString& nome);

// The one check of a register's right, for whoever opens its window or editor: the menu, a
// lookup's "Incluir", a button, key or grid of another window. True when the logged-in user may
// use the main-menu entry `nome` (or the position); otherwise, a denied right, an unknown entry
// or no main window, the message (empty: MensagemAcessoNegado) and false.
QString MensagemAcessoNegado();
bool LiberaEntradaMenu(const QString& nome, const QString& mensagem = QString());
// The same check without a message, for a caller that tells the user in its own words.
bool EntradaMenuLiberada(const QString& nome);
bool LiberaPosicaoMenu(const std::optional<PosicaoMenu>& posicao, const QString& mensagem = QString());

// The way to the entry `nome` as the menu bar shows it ("Cadastros > Representantes"), without the
// accelerators' '&' and trailing blanks; empty for a name outside the tree.
QString CaminhoEntradaMenu(const QString& nome);
// The line a "not registered" message ends with, naming the window where the thing is registered:
// "Cadastre-o em Cadastros > Representantes." ("Cadastre-a" when `feminino`).
QString OndeCadastrar(const QString& nome, bool feminino = false);
// "Operação não cadastrada." with the line naming the CFOP register's window.
QString OperacaoNaoCadastrada();

// Builds the whole tree into `barra` (which it does not clear). `escolhe` receives the name of
// every command the user picks; commands without a registered opener are disabled. The hidden
// branches (the fiscal reports, the consignments, the agency sales, the cheque control, the
// assembly orders) are shown with `mostraOcultos`; the manual's entry stays hidden.
void MontaArvoreMenu(QMenuBar* barra, std::function<void(const QString&)> escolhe, bool mostraOcultos = false);
// The installation's setting that shows the hidden branches: `[menu] mostrar_ocultos=sim` in
// conexao.ini ("sim", "s", "1" or "true", in any case); off without it.
bool MostraRamosOcultos();
// Writes that setting (the parameters window's choice): only its line of conexao.ini changes, the
// file kept readable by its owner alone. False when the file could not be written.
bool GravaRamosOcultos(bool mostra);
// The action at the position in a tree built by MontaArvoreMenu; null when it does not exist.
QAction* AcaoNaPosicao(const QMenuBar* barra, int menuPrincipal, int menu, int submenu);

// Runs the entry `nome` for the main window: "Sair" ends the program; any other entry first asks
// the user's right at its position (refused with a message), then makes the entry's own check,
// then calls its opener. True when the opener (or the exit) ran. During an outage already told it
// opens nothing and says so (MensagemSemConexaoMenu).
bool ExecutaEntradaMenu(TFrm_principal& principal, const QString& nome);
QString MensagemSemConexaoMenu();
