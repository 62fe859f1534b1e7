#pragma once
// The users and their menu rights. A right is a row of ACESSO naming a menu position the user
// may not use; the users form shows the rights as a tree of the main menu, every node allowed or
// denied, and writes the rows from it. The main window applies them (Monta_Menu) and asks them
// again wherever a window is opened (DireitoLiberado).
#include "core/CamposTela.h"
#include "core/GravacaoUsuario.h"
#include "core/MenuPrincipal.h"
#include "core/RegistroLido.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>

#include <vector>

class DataSetModel;
class Query;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// ------------------------------------------------------------------ rights

// The rows are read and written by core/GravacaoUsuario.h (LeDireitosNegados, PosicaoNegada).

// Rights that open no menu entry are kept as the menu rights are, at a position no entry has,
// under the entry of their window: denying that entry denies them too. MASTER always holds them.
// The right to delete a sale ("Excluir vendas", under "&Espelho venda").
inline constexpr PosicaoMenu kDireitoExcluiVenda{6, 5, 0};
bool DireitoForaDoMenu(const PosicaoMenu& posicao);

// One node of the rights tree: its caption, and the ACESSO row it stands for.
struct NoDireito {
    QString titulo;
    bool direito = false;         // can be denied (groups and "Sair" cannot)
    PosicaoMenu posicao;          // the right's row, or the row a group gets when all it holds is denied
    bool linhaDoGrupo = false;    // the group has such a row
    std::vector<NoDireito> filhos;
};
// The tree in the order of the main menu: one node per top-level menu that carries rights.
const std::vector<NoDireito>& ArvoreDeDireitos();
// The ACESSO rows a set of denied nodes gives: each denied node's row, the row of every group
// whose items are all denied, the top-level row where everything under it is denied (not for
// Sistema), and (1, 1, -1) for the separator after a denied "Configurar".
QList<PosicaoMenu> LinhasDosDireitos(const QList<PosicaoMenu>& negados);

// ------------------------------------------------------------------ the users form

class TFrm_Usuarios : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Usuarios(QWidget* parent = nullptr);
    ~TFrm_Usuarios() override;

    // The icons of the tree: 0 denied, 1 allowed, 2 and 3 a group (closed and open).
    static QIcon IconeDoDireito(int indice);

    QTableView* DBG_Usuarios = nullptr;
    DataSetModel* ModeloUsuarios = nullptr;
    QLabel* DBText1 = nullptr;          // the current user's name, above the tree
    QLabel* LblAguarde = nullptr;       // "Aguarde....."
    QTreeWidget* TreeView1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabInclusao = nullptr;
    QWidget* TabAlteracao = nullptr;

    // Inclusão
    QLineEdit* Ed_Usuario = nullptr;
    QLineEdit* Edt_CdCom = nullptr;
    QPushButton* BtnCdCom = nullptr;
    QLabel* LblNomeCom = nullptr;
    QLineEdit* ComboEmpresa = nullptr;
    QPushButton* BtnEmpresa = nullptr;
    QLabel* LblEmpresa = nullptr;
    QLineEdit* Med_Senha_Inclusao = nullptr;
    QLineEdit* Edt_UsuarioCopia = nullptr;
    QGroupBox* RgGerente = nullptr;

    // Alteração
    QLineEdit* Dbe_Usuario = nullptr;
    QLineEdit* Edt_CdCom1 = nullptr;
    QPushButton* BtnCdCom1 = nullptr;
    QLabel* LblNomeCom1 = nullptr;
    QLineEdit* ComboEmpresa1 = nullptr;
    QPushButton* BtnEmpresa1 = nullptr;
    QLabel* LblEmpresa1 = nullptr;
    QLineEdit* Med_Senha = nullptr;
    QGroupBox* RgGerente1 = nullptr;
    QPushButton* BtnSelecionarMenu = nullptr;

    QPushButton* Btb_Salvar = nullptr;
    QPushButton* Btb_Excluir = nullptr;
    QPushButton* Btb_Sair = nullptr;

    // "Inclui" on the Inclusão tab, "Altera" on the Alteração tab.
    QString Modo;
    // Written by the password confirmation dialog.
    bool SenhaConfirmada = false;

    // The chosen "Função ?" option (0 "5", 1 "4", 2 "2") of a radio group of this form.
    static int IndiceFuncao(QGroupBox* grupo);
    static void DefineFuncao(QGroupBox* grupo, int indice);

    // The tree node of a right, and its icon (0 denied, 1 allowed, 2 or 3 a group).
    QTreeWidgetItem* NoDoDireito(const PosicaoMenu& posicao) const;
    static int IconeDoNo(const QTreeWidgetItem* no);
    // The rights the tree denies (each denied node's own row).
    QList<PosicaoMenu> DireitosDaArvore() const;
    // Rebuilds the tree with the user's rows (an empty name: every right allowed).
    void CarregaArvore(const QString& usuario);

    // ------------------------------------------------------------ handlers
    void FormShow();
    void PageControl1Change();
    void DBG_UsuariosRowChanged();
    void BtnSelecionarMenuClick();
    void TreeView1Click(QTreeWidgetItem* no);
    void DBText1Click();
    void Btb_SalvarClick();
    void Btb_ExcluirClick();
    void Btb_SairClick();
    void DBG_UsuariosTitleClick(int coluna);
    // Leaving a representative edit; false (after the message) when the code does not exist.
    bool Edt_CdComExit(QLineEdit* codigo, QLabel* nome);
    // Leaving either store edit checks both; false (after the message) at the first unknown code.
    bool ComboEmpresaExit();
    void BtnCdComClick(bool alteracao);
    void BtnEmpresaClick(bool alteracao);

protected:
    void showEvent(QShowEvent* event) override;
    // Every way out (Sair, Esc, the window's close) ends here: the form cleans up and frees itself.
    void done(int resultado) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CriaAba(bool alteracao);
    // The USUARIO columns of each tab's fields, from which the fill, the save and the declared
    // columns come. The password is none of them: the rule writes only its hash, and an
    // alteration only when one was typed.
    void DeclaraCampos();
    void PreencheAlteracao(bool soAtivos);
    void ReabreLista(const QString& usuario);
    QString UsuarioAtualDaLista() const;
    // The refusal of RecusaAlteracaoDeUsuario for the user altered with this level.
    QString RecusaDaAlteracao(const QString& usuario, const QString& nivelNovo);
    QList<CampoTela> camposInclusao_;
    QList<CampoTela> camposAlteracao_;
    RegistroLido lido_;   // the user the Alteração tab was filled from
    bool mostrado_ = false;
    QString arvoreDe_;   // the user whose rights the tree shows (empty: all allowed)
};

extern TFrm_Usuarios* Frm_Usuarios;

// Registers the menu entry "&Usuários": the form, owned by the application, shown modally.
void RegistraJanelaUsuarios();

// The section of the user in the program folder's "Dados\Config.INI" is erased; the rest of the
// file stays as it was. Nothing happens when there is no such file or section.
void ApagaSecaoConfigIni(const QString& usuario);
