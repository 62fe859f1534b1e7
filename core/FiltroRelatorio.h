#pragma once
// The one base of the report filter windows (client, stock, purchase, billing, sales and financial
// reports): the report bar, the filter panel's code edits with their lookup buttons and description
// labels, the check of the filled codes, the ranges of two edits, the edit colours and the keys
// (Enter, Up arrow, Page Down, Escape).
#include "core/UnitTelaCampo.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <initializer_list>

class QDate;
class QDateEdit;
class TRadioGroup;
namespace report { class Report; class Label; }
class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TFrame1;

// One code filter: the edit, its lookup button and description label, and the lookup that names
// the code (field, key column, table; a numeric key takes only a whole number).
struct FiltroCodigoRel {
    QLineEdit* edit = nullptr;
    QPushButton* botao = nullptr;
    QLabel* rotulo = nullptr;
    QString campo, chave, tabela;
    bool numerico = false;
    QString mensagem;   // shown when the code names nothing
    bool bipa = false;  // a beep before the message
    bool semTrim = false;               // the key as typed, a trailing blank part of it
    QString filtroCampo{}, filtroValor{};   // a further condition on the row (TIPO "F", STATUS "A")
    bool caixaSimples = false;          // the plain information box instead of AvisoUsuario
    QString tituloCaixa{};              // that box's title; empty: the program's name
    bool plano = false;                 // a chart code typed in its mask: looked up by its digits
    bool mantemRotulo = false;          // a refused code keeps the label's previous text
    bool soAoSair = false;              // checked on leaving its own edit only, not by DescricoesF2
    bool esvazia = false;               // a code that names nothing is also emptied (CFOP)
    bool aceitaVirgula = true;          // a numeric code's edit takes the comma too (the sales and financial reports)
};

// The codes the report filters take, each with its check and its lookup.
enum class TipoCodigoRel {
    Estado, Cidade, Bairro, Cliente, ClienteAtivo, Representante, Ramo, Area,
    Fornecedor,       // FORNEC of TIPO "F"
    Transportadora,   // FORNEC of TIPO "T"
    Produto,          // an active product
    Grupo, SubGrupo,
    Movimento,        // a movement code of MOVIM
    PlanoContas,      // a chart code, typed in the mask "99.99.99.9999"
    ContaCorrente,    // a bank account of the current store
    MeioPagamento, CentroCusto,
    // The billing and commission reports' kinds.
    RepresentanteVendas,      // "Nome do representante", as the sales were stored
    RepresentantePorCodigo,   // the same rows in code order
    RepresentanteSimples,     // plain titles, the lookup window's own caption
    Gerente,                  // representatives marked Gerente = 'S'
    Instalador,
    FornecedorTodos,          // every FORNEC row, whatever its TIPO
    Cfop,                     // the sales' fiscal operations (OPFISCAL of TIPO 4)
    Usuario,                  // the user names only, never the stored password hashes
};
// The lookup of a kind of code, at the usual place and size, without "Incluir".
BuscaTelaCampo BuscaCodigoRel(TipoCodigoRel tipo);
// The check of a kind of code for the stock and purchase reports: what is read, from where, and
// what is told when it names nothing ("O fornecedor não foi cadastrado." with a beep in a plain box,
// "O código do grupo não foi encontrado." through AvisoUsuario, ...), and the billing reports'
// checks of their kinds (representative, manager, installer, state, city, district, activity, CFOP,
// every supplier). The plain client kind has no check here: each client report names its own.
FiltroCodigoRel ConferenciaCodigoRel(TipoCodigoRel tipo);

// A range of two code edits on a column: both filled, between the two (both included); only one,
// equal to it; none, nothing. The condition (" and COLUNA between :P1 and :P2") is appended to `sql`
// and its values to `parametros`; the answer tells which edits were filled.
enum class FaixaRel { Nenhuma, Ambas, SoInicial, SoFinal };
FaixaRel CondicaoFaixaRel(const QString& coluna, const QString& parametro, const QString& inicial, const QString& final,
                          QString& sql, QVariantMap& parametros);

// One condition of a report's query: when its edit holds something, `condicao` (" and COLUNA =
// :NOME") joins the query with the edit's value (a whole number for a numeric code) under
// `parametro`, and the parameter line gets `texto` followed by the code, or by the name `nome`
// shows. Without `texto` the parameter line does not name it.
struct CondicaoRel {
    QLineEdit* edit = nullptr;
    const char* condicao = nullptr;
    const char* parametro = nullptr;
    bool numerico = false;
    const char* texto = nullptr;
    QLabel* nome = nullptr;
};
// The filled conditions in order, into the query, its values and the parameter line (when given).
void AplicaCondicoesRel(std::initializer_list<CondicaoRel> condicoes, QString& sql, QVariantMap& parametros,
                        QString* linha = nullptr);

// The parameter line as it prints: the separator the first filled filter brings along (". ", ", ",
// " e ") does not follow "Filtro: " ("Filtro: . A Receber" prints "Filtro: A Receber").
QString LinhaFiltro(const QString& linha);

// A report's query as its filters build it: the text, the bound values and the parameter line
// (`linha`, for QrLblParametros). Every value is a bound parameter; an empty filter adds nothing.
struct ConsultaRel {
    QString sql;
    QVariantMap parametros;
    QString linha;

    // A filled value: " and COLUNA = :PARAMETRO"; the line gets `peca` with %1 as `mostra` (the
    // value when empty). A text value is trimmed.
    void Igual(const QString& coluna, const QString& parametro, const QVariant& valor, const QString& peca = {},
               const QString& mostra = {});
    // A code range of two edits: both filled, between the two (both included), the line `pecaAmbas`
    // with %1 and %2; only the initial one, equal to it, the line `pecaInicial` with %1; only the
    // final one, likewise with `pecaFinal` (empty: `pecaInicial`). `numerico`: whole-number codes.
    FaixaRel Faixa(const QString& coluna, const QString& parametro, const QString& inicial, const QString& final,
                   const QString& pecaAmbas = {}, const QString& pecaInicial = {}, const QString& pecaFinal = {},
                   bool numerico = false);
    // A closed range of days, both included: " and COLUNA between :Data1 and :Data2"; the line
    // `peca` with %1 and %2 as dd/mm/yyyy.
    void Datas(const QString& coluna, const QDate& de, const QDate& ate, const QString& peca = {},
               const QString& primeiro = QStringLiteral("Data1"), const QString& segundo = QStringLiteral("Data2"));
    // The current store (" and COLUNA = :CdLoja"), left out when every store is asked.
    void Loja(const QString& coluna, bool todas = false);
    // Only the clients the user may see (the query joins CLIENTES): a user tied to a representative
    // gets that representative's clients. False, after its message, when the user's restriction
    // cannot be read: the run then lists nothing.
    bool ClientesVisiveis();
};

class TFiltroRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TFiltroRelatorio(QWidget* parent = nullptr);
    ~TFiltroRelatorio() override;

    TFrame1* TFrame11 = nullptr;
    QWidget* Panel1 = nullptr;

    // Checks the filled codes in order: an empty one clears its label; a code found writes its
    // name; the first one not found shows its message, takes the focus back and answers false.
    bool DescricoesF2();
    virtual void TFrame11TbListarClick() = 0;
    void TFrame11TbFecharClick();

    // Opens the report's query on the text with its parameters: false when it failed (the error
    // shown) or found no row (after `semLinhas`, "OK" and information).
    static bool AbreConsultaRelatorio(Query& q, const QString& sql, const QVariantMap& parametros,
                                      const QString& semLinhas);
    // Opens a further query of the report (a section's totals) on the text and those of the values
    // it names; false after the error. An empty section is no fault.
    static bool AbreSecaoRelatorio(Query& q, const QString& sql, const QVariantMap& parametros);
    // The current store (the first three characters of the main window's store box, trimmed).
    static QString LojaAtual();
    // The company name of the report headers.
    static QString EmpresaAtual();
    // The whole number an edit of digits holds; a pasted text that is not one counts as empty.
    static std::optional<int> InteiroDoEdit(const QLineEdit* edit);

    // A user tied to a representative (CdComUsuario) lists that representative only: an edit
    // holding anything else, nothing too, is told "Código do representante não autorizado." and
    // takes the focus back: false. A user without one is never restricted.
    static bool RepresentanteAutorizado(QLineEdit* edit);
    // The user check of the billing filters: a filled user name that no USUARIO row holds (the
    // case aside) is told "O usuário não foi cadastrado." and takes the focus: false. Found, the
    // edit gets the name as stored.
    static bool UsuarioCadastrado(QLineEdit* edit);
    // The shown wait notice (the main window's text) and the window repainted, hidden again on
    // every way out of the run that holds it.
    class Aguarde {
    public:
        explicit Aguarde(QLabel* aviso, const QString& texto = {});
        ~Aguarde();
        Aguarde(const Aguarde&) = delete;
        Aguarde& operator=(const Aguarde&) = delete;

    private:
        QLabel* aviso_;
    };

protected:
    enum class Teclas { Completas, SoEnter, ListaSemConferir };
    // A caption, an edit (and its button and label) on a row of the panel.
    QLineEdit* NovoEdit(const char* nome, const QString& legenda, int x, int y, int largura, int tamanho);
    QPushButton* NovoBotao(const char* nome, QLineEdit* edit, TipoCodigoRel tipo, QLabel* rotulo);
    // A lookup button whose lookup the form sets up itself.
    // `inclusao` makes the register form its "Incluir" shows (none: no "Incluir").
    QPushButton* NovoBotao(const char* nome, QLineEdit* edit, std::function<BuscaTelaCampo()> busca, QLabel* rotulo,
                           std::function<QDialog*()> inclusao = {});
    QLabel* NovoRotulo(const char* nome, QLineEdit* edit);
    void AdicionaFiltro(const FiltroCodigoRel& filtro) { filtros_.append(filtro); }
    // A whole code filter of a kind: its edit (a numeric code takes digits only, any other
    // is upper case), its description label, its lookup button and its check, in the order of the
    // check. `busca` replaces the kind's lookup where the report offers other rows.
    QLineEdit* NovoCodigo(TipoCodigoRel tipo, const char* nome, const QString& legenda, int x, int y, int largura,
                          int tamanho, const char* nomeBotao, const char* nomeRotulo,
                          std::function<BuscaTelaCampo()> busca = {});
    // A text code kept as typed (codes compared with their case): NovoCodigo's upper case undone.
    static void MantemCaixa(QLineEdit* edit);
    // A date picker dd/MM/yyyy with today's date, in the keys' order. The pickers (and the masked
    // dates) made one after the other pair up as periods, first with second, third with fourth:
    // Visualizar refuses a period whose end comes before its start.
    QDateEdit* NovaData(const char* nome, const QString& legenda, int x, int y);
    // The check runs the filters in this order, whatever the order they were made in.
    void OrdemDaConferencia(std::initializer_list<QLineEdit*> edits);
    // Leaving this edit after a passing check runs the representative restriction; refused, the
    // edit keeps the focus colour. A failed code check still paints it white (the focus has gone
    // to the failing edit).
    void RestringeAoSair(QLineEdit* edit);
    // Leaving this edit runs the user check instead of the code check.
    void ConfereUsuarioAoSair(QLineEdit* edit);
    // A masked date dd/mm/yyyy, empty, in the keys' order.
    QLineEdit* NovaDataMascara(const char* nome, const QString& legenda, int x, int y);
    // The date of a masked date edit: an empty mask is a null date; a complete, valid date is that
    // date; anything else is told ("... não é uma data válida.") with the focus on the edit: false,
    // and the run stops there.
    static bool DataDaMascaraRel(QLineEdit* edit, QDate& data);
    // The month and year of a "99/9999" mask edit; false when it holds no month 01-12 of a
    // four-digit year (an empty mask included).
    static bool MesAnoDaMascaraRel(const QLineEdit* edit, int& mes, int& ano);
    // The filter of an edit made by NovoCodigo (or added), to change its message or label.
    FiltroCodigoRel* Filtro(QLineEdit* edit);
    QLabel* RotuloDe(QLineEdit* edit);
    QPushButton* BotaoDe(QLineEdit* edit);
    // F2 in the code edit, or its pop-up item "Tabela de Locais F2", opens the edit's lookup.
    void LookupPorF2(QLineEdit* edit);
    // Every control of the panel enters the colour and key handling (in the order added).
    void Controla(QWidget* controle);
    // A control whose keys are its own (Enter, Up arrow, Page Down and Esc do nothing of the
    // frame's); it keeps its colours, its exit check and its place in the keys' order.
    void SemTeclas(QWidget* controle) { semTeclas_.append(controle); }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void FormShow();
    // A numeric code filter holding something that is no whole number (a comma typed) is told with
    // its filter's message and takes the focus: false. The run then builds no query.
    bool CodigosNumericosLegiveis();

    // A code edit of a checked entity: the edit (digits and the comma for a numeric code, upper
    // case otherwise), its description label, its lookup button and its check, in the order of the
    // check.
    QLineEdit* NovoCodigoRel(FiltroCodigoRel filtro, std::function<BuscaTelaCampo()> busca, const char* nome,
                             const QString& legenda, int x, int y, int largura, int tamanho, const char* nomeBotao,
                             const char* nomeRotulo, std::function<QDialog*()> inclusao = {});
    // True when no period of the panel ends before it starts; else "A data final é anterior à data
    // inicial.", the focus on that end, false. Masked dates count only when both hold a date.
    bool PeriodosEmOrdem();
    // True when every restricted edit (RestringeAoSair) holds what RepresentanteAutorizado allows;
    // else its message, the focus in that edit, false. Visualizar, from the bar or Page Down, runs it
    // before anything else.
    bool RepresentantesAutorizados();
    // The wait label (LblAviso), hidden until a run shows it through Aguarde.
    QLabel* NovoAviso(int x, int y, int largura = 400);
    // The radio group "Todas empresa": "Não" (the current store, the default) and "Sim".
    TRadioGroup* NovaTodasEmpresas(const char* nome, int x, int y);
    static bool TodasEmpresas(const TRadioGroup* grupo);
    // The report shown in the preview, or exported as text (the save dialog, the question before
    // replacing a file); false when nothing was shown or written.
    bool MostraRelatorio(report::Report& relatorio, bool exporta = false);
    // The usual end of a run once its query is built: the store's name and the parameter line into
    // the report's header labels (either may be absent), the query opened (`semLinhas` when it finds
    // nothing), `depoisDeAbrir` (what the report does with the rows found before it is shown: its
    // sections' queries, the table it prints filled from them; false, already told, ends the run),
    // then the report shown, or exported as text. False when nothing was shown or written.
    bool ListaRelatorio(Query& consulta, const ConsultaRel& c, report::Report& relatorio, report::Label* empresa,
                        report::Label* parametros, bool exporta = false,
                        const QString& semLinhas = QStringLiteral("Não foram encontrados registros."),
                        const std::function<bool()>& depoisDeAbrir = {});
    // The working set released after a long report.
    static void LimpaMemoria();
    // The data-module queries the window's lookups use, closed when the window goes.
    void FechaAoSair(std::initializer_list<Query*> consultas);

public:
    QLabel* LblAviso = nullptr;

protected:

    Teclas teclas_ = Teclas::Completas;
    QList<FiltroCodigoRel> filtros_;
    QList<QWidget*> controles_;
    // The edits whose exit runs the check (empty: every edit of the panel).
    QList<QWidget*> conferidos_;
    // Leaving a code edit checks that edit alone (one exit handler per edit) instead of the whole form.
    bool conferePorEdit_ = false;
    // Edits in the whole-form check that, left, check only themselves.
    QList<QWidget*> confereSozinhos_;
    // Controls with the colours and checks but without the keys (Enter, Up, Page Down, Escape).
    QList<QWidget*> semTeclas_;
    QList<QWidget*> restritos_;
    QList<QWidget*> usuarios_;
    QList<QWidget*> comF2_;   // code edits whose F2 opens their lookup

    // Visualizar from the bar, Page Down or a window's own key: the representative restriction and
    // the periods' order first.
    void Visualiza();

private:
    QList<QPointer<Query>> fechaAoSair_;
    QList<QDateEdit*> datas_;
    QList<QLineEdit*> datasMascara_;
    bool ConfereAoSair(QWidget* controle);
    // The exit of a code edit: its check, the user check or the restriction; true to paint it white.
    bool SaiDoCodigo(QLineEdit* edit);
    bool ConfereCodigos(const QWidget* so = nullptr);
    static void PintaEdicao(QWidget* controle, const QColor& cor);
    bool mostrada_ = false;
    bool conferindo_ = false;
};
