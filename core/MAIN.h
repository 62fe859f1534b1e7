#pragma once
// The main window: the hub of the user's work and the place where every form finds what forms
// share: the commit and cancel points of the one main transaction, the scratch-query clean-up,
// the colours and geometry of list forms, the lookup helpers, small parameter checks, the store
// box, the current user and the context fields through which one form tells another how to behave.
// Every form reaches it through Frm_principal.
#include "core/ParametrosLoja.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <QVariantMap>

#include <functional>
#include <optional>

class Query;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;
class QDate;
class QTimer;
class QAction;

// Paints a grid's rows in the user's two alternating colours by record number (odd records the
// first colour) with the user's line font and colour. CoresDoGrid installs it on a grid whose
// delegate is the plain one; a form with a delegate of its own derives it from this one to keep
// the row colours.
class TCoresGrade : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TCoresGrade(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    QColor CorLinha1;
    QColor CorLinha2;
    QFont Fonte;
    QColor CorFonte;
    bool usaFonte = false;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

class TFrm_principal : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_principal(QWidget* parent = nullptr);
    ~TFrm_principal() override;

    // ------------------------------------------------------------ current store and user
    QComboBox* ComboEmpresa = nullptr;    // items: code, "   -  ", trade name
    QLabel* Lblusuario = nullptr;         // hidden; the logged-in user
    QLabel* lblestacao = nullptr;         // hidden; the computer's name
    QLabel* LocalBd1 = nullptr;
    QLabel* LocalPath = nullptr;
    QLineEdit* edt_focus1 = nullptr;      // focus holder behind the desktop
    QFrame* PnlEmpresaCor = nullptr;
    QFrame* PnlDesktop = nullptr;
    QLabel* ImageBarra = nullptr;         // the turning globe
    QLabel* ImgFundo = nullptr;           // the desktop's stretched background picture
    QLabel* Lbl_Titulo = nullptr;         // "Tolvar Financeiro"
    QLabel* Image1 = nullptr;             // the edition's logo, handed over by the login
    QLabel* Lbl_Hora = nullptr;           // hidden; written by Timer_Sis
    QLabel* Lbl_Memoria = nullptr;        // hidden; written by Timer_Sis
    // Characters 1 to 3 of the store box, trimmed.
    QString CodigoEmpresa() const;
    // The caption of Lblusuario.
    QString UsuarioAtual() const;

    // ------------------------------------------------------------ context fields
    QString ContextoMenu;
    QString ModoEdicao;
    QString TipoProduto;
    QString ContextoProduto;
    QString TipoFornecedor;
    QString CondicaoEstoque;
    QString MsgAguardeRelatorio;
    QString NomeEmpresa;
    QString FormatoDecimais;
    QString MostraHint;
    QColor CorLinha1;
    QColor CorLinha2;
    QString TabelaPesquisa;
    QString CondicaoPesquisa;
    // Values of the parameters CondicaoPesquisa names beyond those its list's text has (bound by name).
    QVariantMap ParametrosPesquisa;
    QString CamposPesquisa;
    QString OrdemPesquisa;
    Query* QueryPesquisa = nullptr;
    QString RazaoEmpresa;
    QString FantasiaEmpresa;
    QString EmailEmpresa;
    QString PastaLocal;
    QString CaminhoBanco;
    QPointer<QWidget> FormMinimizado;

    // Store identity (RazaoEmpresa, FantasiaEmpresa, EmailEmpresa) of the current store; read at
    // the first showing and again at every store switch.
    void LeDadosDaEmpresa();

    // ------------------------------------------------------------ transaction points
    // Commits retaining; on failure shows the message, rolls back fully and returns false, so that
    // the caller keeps its window open and shows nothing as saved.
    bool GravaBanco();
    void CancelaEVoltaBanco();
    void AbreTransacao();
    void FechaTabelasAuxiliares();

    // ------------------------------------------------------------ colours and geometry
    QColor CoresEdicao(const QString& modo);
    void CoresDoGrid(QTableView* grid);
    void configTela(QWidget* form, QTableView* grid, QWidget* relatorio = nullptr);
    void configTela1(QWidget* form, QTableView* grid, QWidget* relatorio = nullptr);
    void TrataFrames(QWidget* frame, QWidget* incluir, QWidget* alterar, QWidget* excluir, QWidget* listar,
                     QWidget* fechar, QWidget* painel);
    void DestacaPainel(QFrame* painel);

    // ------------------------------------------------------------ lookup and help routines
    // The lookup window's sort: keeps the query's current SQL in sqlOriginal, makes the query the
    // QueryPesquisa, appends the clause (a fixed text such as " order by CdCom") as a new line and
    // opens it.
    void OrdenaPesquisa(Query* consulta, QString& sqlOriginal, const QString& clausula);
    // The same on the lookup window that registered itself as the current one (nothing when none).
    void OrdenaPesquisa(const QString& clausula);
    // The lookup window registers its query and its saved-SQL text while it is shown, and
    // registers null when it closes.
    void RegistraPesquisaAtual(Query* consulta, QString* sqlOriginal);
    void AjudaGenericaConsulta(const QString& tela, const QString& primeiraLinha);

    // ------------------------------------------------------------ values and checks
    QString AplicaDecimal(double valor);
    // The table and the condition are fixed texts of the caller; the condition's values come as
    // parameters (":NAME" in the condition, NAME in the map).
    int TotalRegistros(const QString& tabela, const QString& condicao, const QVariantMap& parametros = {});
    bool VerLocalDoProduto(const QString& loja, const QString& cdmrc);
    QString VerificaCep(const QString& texto);
    int VeCompensacao(const QString& tipoCheque);
    bool CadastrouDiasCheque();
    bool VerificaCheque();
    bool verificaEmpresa();
    // Reads the current store's parameters: at the login, at a change of store and after a save of
    // the settings or a note; the windows then take them from ParametrosLidos.
    void AbreParametros();
    // The parameters as last read; nullptr before the first reading and after a failed save, whose
    // rollback is followed by a new reading.
    const ParametrosLoja* ParametrosLidos() const { return parametros_ ? &*parametros_ : nullptr; }

    // ------------------------------------------------------------ start-up and activation
    void FormShow();
    void FormActivate();
    void CarregaComboEmpresa();
    void TrataParametrosUsuario();
    void ComboEmpresaChange();
    // The application's error handler.
    void appexception(const QString& mensagem);
    void TimerGloboTimer();
    void Timer_SisTimer();
    QTimer* TimerGlobo = nullptr;
    QTimer* Timer_Sis = nullptr;
    // The title's "Data do computador" follows the day: past midnight it shows `hoje`; the timer
    // runs it at each midnight.
    void AtualizaDataDoTitulo(const QDate& hoje);
    QTimer* TimerData = nullptr;
    int FrameGlobo = 1;
    // The support contact of the failed-commit and error messages (a setting of the installation).
    static QString ContatoSuporte();
    // A key of the installation's [suporte] settings: "telefone", "email", "site".
    static QString ConfiguracaoSuporte(const QString& chave);
    // The application's message hook: run for every event the application delivers; once
    // ContextoMenu is "Sair" it ends the run.
    void ChamaProg(QEvent* evento);

    // ------------------------------------------------------------ main menu and desktop
    QMenuBar* Mnu_principal = nullptr;
    QPushButton* BtnSair = nullptr;
    QPushButton* BtnEmpresas = nullptr;
    QPushButton* BtnClientes = nullptr;
    QPushButton* BtnFornecedores = nullptr;
    QPushButton* BtnContasareceber = nullptr;
    QPushButton* BtnContasapagar = nullptr;
    QPushButton* BtnRecNota = nullptr;
    QPushButton* BtnPedidoCompra = nullptr;
    QPushButton* BtnContacorrente = nullptr;
    QPushButton* BtnProdutos = nullptr;
    QPushButton* BtnOrcamento = nullptr;
    QPushButton* BtnPedidoCliente = nullptr;
    QPushButton* BtnVendas = nullptr;
    QPushButton* BtnPesquisaProduto = nullptr;
    // Builds the menu tree and the quick buttons (called once by the constructor, after the desktop
    // widgets exist). The window has a QVBoxLayout; when Mnu_principal exists after CriaMenu and
    // the layout has no menu bar yet, the constructor puts it there. The exit entry writes "Sair"
    // into ContextoMenu and calls close(): only then does the window let itself close.
    void CriaMenu();
    // The top-level menu at 1-based position, the entry at 0-based position (separators and hidden
    // entries count), and the sub-entry; null when the position does not exist.
    QAction* AcaoMenu(int menuPrincipal, int menu = -1, int submenu = -1) const;

    // ------------------------------------------------------------ rights
    // Hides the menu entries and quick buttons the user's rights deny (MASTER sees all).
    void Monta_Menu(const QString& usuario);
    // True when the logged-in user may use the entry at this position (checked where a window is
    // opened, not only by hiding its entry).
    bool DireitoLiberado(int menuPrincipal, int menu, int submenu) const;

    // ------------------------------------------------------------ keys, outside programs, actions
    // The function keys, previewed for any control of this window: F1 help, F4 spreadsheet, F5
    // word processor, F6 calendar, F7 calculator, F8 "Opção não disponivel". The key goes on to
    // the control afterwards.
    void TrataTecla(int tecla);
    // The desktop's pop-up menu: the registered operations that no menu entry offers.
    QMenu* MontaMenuDesktop();
    QLabel* LblStatus = nullptr;          // "Aguarde o fechamento das tabelas", blinks by TimerStatus
    QFrame* PnlComunica = nullptr;        // what the terminal exchange is doing
    QLabel* LblComunica = nullptr;
    QPushButton* BtnNfe = nullptr;        // hidden glyph button "Nota fiscal eletrônica"
    QTimer* TimerStatus = nullptr;
    QTimer* TimerLimpamemoria = nullptr;
    QTimer* TimerQuery = nullptr;
    void TimerStatusTimer();
    // Gives the memory the allocator holds and does not use back to the system; never fails.
    void TimerLimpamemoriaTimer();
    // The manual (top menu "Manual") and the NF-e issuing program (when CONFIG.USANFE is "S").
    void AbreManual();
    void BtnNfeClick();
    // Zeroes the six stock accumulators of every store row, after the question; the commit goes
    // through GravaBanco.
    void LimpezaAcumuladoresClick();
    // The active clients with an e-mail address into IbqAux, by name; false, after the message,
    // when there is none.
    bool SelecionaClientesEmail();
    // The lot movements of products with stock in the movement's origin store into Qr_Validade,
    // by validity; false, after the message, when there is none.
    bool PreencheValidade();
    static QString AjustaStrZeros(const QString& texto, int tamanho);
    static QString AjustaStr(const QString& texto, int tamanho);
    static double PercentualDiferenca(double referencia, double valor);
    static QString TextoVertical(const QString& texto);
    // A second help hook of eight list windows; it does nothing.
    void Ajuda2GenericaConsulta(const QString& tela, const QString& primeiraLinha);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AplicaMarca();
    // The status label, the exchange panel, the NF-e button and the timers of the actions.
    void CriaComponentesDasAcoes();
    bool mostrada_ = false;
    bool ativando_ = false;
    bool voltaDeMensagem_ = false;
    int estiloTitulo_ = 0;     // the font style CoresDoGrid applied last (1 bold, 2 italic)
    int estiloLinhas_ = 0;
    QPointer<Query> pesquisaAtual_;
    QString* sqlPesquisaAtual_ = nullptr;
    std::optional<ParametrosLoja> parametros_;
};

extern TFrm_principal* Frm_principal;
