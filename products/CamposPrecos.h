#pragma once
// What the forms that show a product's prices and taxes share (the sale-price-1 editor and the
// reference window, the product editor for its codes and tax boxes): the tax code combo boxes and
// their choice by code, the exit of an amount edit, the margin price with its difference to price 1,
// the help of the price tab, the checks of the product's codes, and the base of the two price forms.
#include "core/ConfereCodigos.h"
#include "core/UnitTelaCampo.h"
#include "core/MontaTela.h"
#include "products/TelaMrc.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class Database;
class QCheckBox;
class QComboBox;
class QDialog;
class QEvent;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class Query;
class QTabWidget;
class QWidget;
class TBotaoPainel;
class TDestaqueBotoes;

// The product page's code, description and the coded fields with their lookup buttons and
// description labels that both forms show, under the forms' own names.
struct CamposCodigosProduto {
    QLineEdit* Edt_codigo = nullptr;
    QLineEdit* Edt_Desc = nullptr;
    QLineEdit* Edt_CdFrn = nullptr;
    QPushButton* BtnFornec = nullptr;
    QLabel* LblFantasia = nullptr;
    QLineEdit* Edt_Ref = nullptr;
    QLineEdit* Edt_Grupo = nullptr;
    QPushButton* BtnGrupo = nullptr;
    QLabel* LblDescGrupo = nullptr;
    QLineEdit* Edt_SGrupo = nullptr;
    QPushButton* BtnSGrupo = nullptr;
    QLabel* LblDescSubGrupo = nullptr;
    QLineEdit* Edt_Linha = nullptr;
    QPushButton* BtnLinha = nullptr;
    QLabel* LblLinha = nullptr;
    QLineEdit* Edt_Unidade = nullptr;
    QPushButton* BtnUnidade = nullptr;
    QLabel* LblDescUnd = nullptr;
    QLineEdit* Edt_Aliq = nullptr;
    QPushButton* BtnProduto = nullptr;        // the rate lookup
    QLabel* LblAliq = nullptr;
};

// The controls of the price page both forms show, under the forms' own names.
struct CamposPaginaPrecos {
    QWidget* TsOutros = nullptr;
    QLineEdit* Edt_Custo = nullptr;
    QLabel* Edt_CustoInt = nullptr;           // "Custo fixo ", not typed
    QLabel* LblCustoComerc = nullptr;
    QLineEdit* Edt_Percentual = nullptr;
    QLabel* LblTotal = nullptr;               // the margin price
    QLabel* LblDif = nullptr;                 // price 1 minus the margin price
    std::array<QLineEdit*, 15> Edt_Preco{};   // Edt_Preco1 .. Edt_Preco15
    QLineEdit* Edt_desconto = nullptr;
    QLabel* lblcustomedio = nullptr;
    QLineEdit* Edt_PesoBruto = nullptr;
    QLineEdit* Edt_PesoLiq = nullptr;
    QLineEdit* Edt_Comissao = nullptr;
    QLineEdit* Edt_PlanoDeContas = nullptr;   // hidden, with its button and description
    QPushButton* BtnPlano = nullptr;
    QLabel* LblPlano = nullptr;
};

// What one form's price page has of its own.
struct ModeloPaginaPrecos {
    const char* rotuloCusto;        // the cost edit's label
    int tamanhoValor;               // the length of the margin, promotional price and weight edits
    int tamanhoComissao;
    const char* rotuloPreco10;      // the tenth price's label
    // Rows of the form's own in the costs box: after the average cost and after the commission.
    std::function<void(TGradeTela&, QWidget*)> aposCustoMedio = {};
    std::function<void(TGradeTela&, QWidget*)> aposComissao = {};
};

// The amount edits under the numeric key filter, and those formatted on exit with their decimals.
using ValoresPreco = QList<QLineEdit*>;
using FormatosPreco = QList<std::pair<QLineEdit*, int>>;

// Adds the page "   Preços / Peso" to `abas`: the costs box (cost, fixed cost, commercial cost,
// margin, margin price and difference, promotional price, average cost, weights, commission, the
// hidden account plan) beside the fifteen sale prices.
void MontaPaginaPrecos(CamposPaginaPrecos& campos, QTabWidget* abas, const ModeloPaginaPrecos& modelo, ValoresPreco& valores,
                       FormatosPreco& formatados);

// The controls of the tax page both forms show, under the forms' own names.
struct CamposPaginaImpostos {
    QWidget* TsImpostos = nullptr;
    QLineEdit* Edt_Icms = nullptr;
    QLineEdit* Edt_IcmsVenda = nullptr;
    QLineEdit* Edt_CfOp = nullptr;
    QLabel* LblOperacao = nullptr;
    QComboBox* CbxTipoSubst = nullptr;
    QComboBox* CbxOrigemMerc = nullptr;
    QComboBox* CbxEspecie = nullptr;
    QComboBox* CbxCofins = nullptr;
    QComboBox* CbxPis = nullptr;
    QComboBox* cbXmodicms = nullptr;
    QLineEdit* Edt_IcmsSubstituicao = nullptr;
    QLineEdit* Edt_VlrIcmsSt = nullptr;
    QLineEdit* Edt_CustoSubst = nullptr;
    QLineEdit* Edt_Ipi = nullptr;
    QLineEdit* Edt_ValorIpi = nullptr;
    QLineEdit* Edt_PercIpi = nullptr;
    QComboBox* CbxTribIpi = nullptr;
    QComboBox* CbxClasIpi = nullptr;
    QLineEdit* Edt_CodBarras = nullptr;
    QLineEdit* Edt_Ncm = nullptr;
    QLineEdit* Edt_Ministerio = nullptr;
    QLineEdit* Edt_classificacao = nullptr;
    QLabel* LblClassificacao = nullptr;
    QLineEdit* Edt_SitTributaria = nullptr;
    QCheckBox* ChkConfins = nullptr;          // hidden
    QCheckBox* ChkPis = nullptr;              // hidden
};

// The tax page's combo boxes in their rows: the substitution, origin, situation, COFINS, PIS and
// ICMS modality codes (`MontaCombosSituacao`), and the IPI's taxation and class (`MontaCombosIpi`).
void MontaCombosSituacao(CamposPaginaImpostos& campos, TGradeTela& grade, QWidget* pagina);
void MontaCombosIpi(CamposPaginaImpostos& campos, TGradeTela& grade, QWidget* pagina);
// The hidden ticks "Incide COFINS" and "Incide PIS".
void CriaMarcasPisCofins(CamposPaginaImpostos& campos, QWidget* pagina);

// A code edit, its lookup button and its description label in one row of the grid.
struct CodigoPreco {
    const char* rotulo;
    QLineEdit*& edit;
    const char* nomeEdit;
    int limite;
    bool maiusculas;
    QPushButton*& botao;
    const char* nomeBotao;
    QLabel*& descricao;
    const char* nomeDescricao;
};
void CriaCodigoPreco(TGradeTela& grade, QWidget* pai, const CodigoPreco& codigo);

// A page of `abas` named `nome`, captioned `titulo`.
QWidget* CriaPaginaProduto(QTabWidget* abas, const char* nome, const QString& titulo);

// The plain controls the product forms lay out: an edit (`limite` > 0: its length; upper case on
// request), a description label of a minimum width, and the "..." lookup button beside a code edit.
QLineEdit* CriaEditPreco(QWidget* pai, const char* nome, int limite = 0, bool maiusculas = false);
QLabel* CriaRotuloPreco(QWidget* pai, const char* nome, int largura = 160);
QPushButton* CriaBotaoBuscaPreco(QWidget* pai, const char* nome);

// A combo box of the tax column's code list (ListaCodigosImpostoPreco), nothing chosen.
// A tax code box as wide as a code and the start of its text, the open list showing each text whole,
// so that the tax page fits the screen beside its captions.
void EncurtaComboImposto(QComboBox* combo);
QComboBox* CriaComboImposto(QWidget* pai, const char* nome, const char* coluna);
// The item a stored code selects; a code outside the list leaves the combo box as it was.
void DefineComboImposto(QComboBox* combo, const QString& codigo);
// The stored code of the chosen item (empty for none): "00 " and "102" for ESPECIETRIB.
QString CodigoComboImposto(const QComboBox* combo);

enum class ValorVazio { Zero, Vazio };
// The exit of an amount edit: the text (thousands points removed) rewritten with `casas` decimals;
// an empty text becomes "0,00" or stays empty. A text that is not a number shows the number message,
// keeps its text and takes the focus back: false then.
bool FormataValorPreco(QLineEdit* edit, int casas, ValorVazio vazio = ValorVazio::Zero);

// The margin price of the cost, fixed-cost and margin texts into `total` (left as it was when one
// of them cannot give it).
void MostraPrecoMargem(const QLineEdit* custo, const QLabel* custoFixo, const QLineEdit* margem, QLabel* total);
// Price 1 minus the margin price into `diferenca`; the margin price itself when price 1 is empty.
void MostraDiferencaPreco1(const QLineEdit* custo, const QLabel* custoFixo, const QLineEdit* margem, const QLineEdit* preco1,
                           const QLabel* total, QLabel* diferenca);

// The help window of the price tab, titled "Tela de ajuda: " and the form's caption.
void MostraAjudaPrecos(QWidget* janela);

// The code checks both forms run alike. The fiscal printer's rate: an empty code clears the label
// and passes; a known one shows its percentage and " %"; an unknown one beeps, clears the label,
// tells "O código da aliquota não foi cadastrado." and answers false (the caller moves the focus).
bool ConfereAliquotaPdv(QLineEdit* aliquota, QLabel* rotulo, Database& db);
// The hidden chart-of-accounts edit, the one check of the price tab: the empty mask passes.
bool ConferePlanoPrecos(QLineEdit* plano, QLabel* rotulo, Database& db, const RecusaCodigo& recusa);
// The CFOP's check, beeping and telling "Operação não cadastrada."; none (the label cleared) for
// an empty code or the " 0.00000" of an old row.
std::optional<CodigoConferido> CfopConferido(QLineEdit* cfop, QLabel* rotulo);

// The product's coded fields, each checked against the same table, key and message in every
// product form.
enum class CodigoProduto { Grupo, SubGrupo, Cor, Tamanho, Linha, Unidade, Fornecedor, Setor, Classificacao };
CodigoConferido ConferenciaProduto(CodigoProduto codigo, QLineEdit* edit, QLabel* rotulo);

// One lookup of a price form: the button that opens it, the edit and label it fills, the query
// and the texts of its window, and the register form of its "Incluir".
struct ColunaPreco {
    const char* campo;
    const char* titulo;
    int largura = 64;
};
struct BuscaPreco {
    enum class Rotulo { Fica, Mostra, Limpa };   // what the description label does before the lookup
    QPushButton* botao = nullptr;
    QLineEdit* edit = nullptr;
    QLabel* rotulo = nullptr;
    Query* consulta = nullptr;
    const char* sql = "";
    const char* tabela = "";
    const char* condicao = "";
    const char* ordem = "";
    QList<ColunaPreco> colunas = {};
    const char* chave = "";
    const char* descricao = "";
    const char* titulo = "";
    const char* pesquisa = "";
    const char* entrada = "";                  // the register's menu entry, for the right of "Incluir"
    std::function<QDialog*()> inclusao = {};   // null: no "Incluir"
    const char* captionInclusao = "";
    Rotulo antes = Rotulo::Fica;
    const char* nomeTabela = "";
    // The register's own lookup, declared beside it: it stands for the query and the texts above.
    std::function<BuscaTelaCampo()> declarada = {};
};

// What the code page of one price form has of its own.
struct ModeloPaginaProduto {
    int tamanhoCodigo;
    bool maiusculas;                  // the texts and codes type upper case (never the supplier and the unit)
    const char* rotuloReferencia;     // the supplier's reference's label
    // Rows of the form's own between the collection and the unit.
    std::function<void(TGradeTela&, QWidget*)> aposColecao = {};
};

// A button of a form's bar, the caption as shown.
struct BotaoBarraPrecos {
    TBotaoPainel*& botao;
    const char* nome;
    QString texto;
};

// The sale-price-1 editor and the reference window: the controls of their three pages, their bar
// and tabs, and the rules they run alike on them (the code checks, the exit of an amount edit, the
// keys, the columns a product and a reference share). The form calls its Monta... and, once built,
// PreparaEdicao; its event filter passes the keys to TeclaPrecos.
class TelaPrecos : public CamposCodigosProduto, public CamposPaginaPrecos, public CamposPaginaImpostos {
public:
    virtual ~TelaPrecos() = default;

    QFrame* PnlBotoes = nullptr;
    TBotaoPainel* Btn_Salvar = nullptr;
    TBotaoPainel* Btn_Sair = nullptr;
    TDestaqueBotoes* Destaque = nullptr;
    QTabWidget* PageControle = nullptr;
    QWidget* TsProduto = nullptr;

    // ------------------------------------------------------------ "Produto" (beside CamposCodigosProduto);
    // the reference window keeps the reduced code, index, transformation and dates hidden, as loaded
    QLineEdit* Edt_Reduzido = nullptr;
    QLineEdit* Edt_indice = nullptr;
    QLineEdit* Edt_Transf = nullptr;
    QLabel* LblCadastro = nullptr;
    QLabel* LblAt = nullptr;
    GrupoOpcoesMrc RgMateriaPrima;    // "Produto final": hidden for products
    GrupoOpcoesMrc RgIncideCusto;     // "Sim ", "Não" (on the price page of the sale-price-1 editor)
    GrupoOpcoesMrc RgVende;
    GrupoOpcoesMrc RgConsig;          // "Sim", "Não"
    GrupoOpcoesMrc RgTipoProduto;     // on the tax page

    // The code checks of the tab in view; false at the first missing code, after its message.
    virtual bool DescricoesF2() = 0;
    virtual void TsOutrosShow() = 0;
    virtual void Btn_SalvarClick() = 0;
    // The margin price from the cost, fixed-cost and margin texts into LblTotal.
    void CalculaPrecoMargem();
    // The lookup of a button of BuscasPrecos (none, or without its query: nothing happens); the
    // focus ends in its edit.
    void AbreBuscaPreco(const QPushButton* botao);

protected:
    // The form's lookups, each opened by its button.
    virtual QList<BuscaPreco> BuscasPrecos() const = 0;
    // The bar PnlBotoes of panel buttons `largura` wide, in the order given, with their highlight.
    void MontaBarraBotoes(QWidget* janela, int largura, std::initializer_list<BotaoBarraPrecos> botoes);
    // The page "   Produto   " with its box "Dados do produto" (`dados`, in the row `linha`): the code
    // (never typed), the description and the coded fields both forms show. The grid goes on with
    // the form's own rows and ends with its fim().
    struct PaginaProduto {
        QHBoxLayout* linha;
        QWidget* dados;
        TGradeTela grade;
    };
    PaginaProduto MontaPaginaProduto(const ModeloPaginaProduto& modelo);
    // Once every page is built: the lookup buttons, the price page's check on showing it, the amount
    // edits under the numeric key filter, the description as long as the store's parameters say,
    // and every edit and combo box under the form's event filter.
    void PreparaEdicao(QWidget* janela);

    // The checks of the tab in view. The price tab: the hidden account plan alone. The others: the
    // rate, then the coded fields (CodigosPrecos; a CFOP the table lacks is emptied). A refused
    // code's edit takes the focus where it can.
    bool ConfereCodigosPrecos();
    // The coded fields in the order of their messages: group, sub-group, the form's own after the
    // sub-group, collection, unit, supplier, the form's own after the supplier, fiscal
    // classification, and the CFOP when it is one.
    QList<CodigoConferido> CodigosPrecos() const;
    virtual QList<CodigoConferido> CodigosAposSubGrupo() const { return {}; }
    virtual QList<CodigoConferido> CodigosAposFornecedor() const { return {}; }
    // The edits formatted on their exit.
    bool Formatado(const QLineEdit* edit) const;
    // The exit of one of them: a tax amount emptied stays empty; the index shares the exit of price
    // 1 (leaving it formats price 1); leaving the margin gives the margin price.
    void SaiDoValor(QLineEdit* edit);
    // The keys both forms answer. F2 on the cost and the substitution amounts (or `outraAjuda`) opens
    // the price help. Without a modifier: Enter and the up arrow as `movimento` moves (the up arrow
    // of a combo box is the box's own), Page Down saves after the code checks. True when taken.
    bool TeclaPrecos(QWidget* janela, QObject* alvo, const QEvent* event, const TeclasTela& movimento,
                     const QObject* outraAjuda = nullptr);

    // The supplier lookup of BtnFornec: suppliers only, the name emptied first.
    BuscaPreco BuscaFornecedor() const;

    // The columns a product's and a reference's rows share, into the code, price and tax pages,
    // and the margin price with its difference.
    void MostraColunasPreco(Query& linha);
    // The tax row's columns both forms show alike (the combo boxes, IPI, substitution, bar code, NCM,
    // the PIS and COFINS ticks).
    void MostraImpostoPreco(Query& imposto);

    bool mostrado_ = false;
    bool conferindo_ = false;        // the checks of an exit are running
    ValoresPreco valores_;           // the amount edits under the key filter
    FormatosPreco formatados_;       // amount edits and their decimals on exit
    QList<QLineEdit*> impostos_;     // the tax amounts an emptied one stays empty of
};
