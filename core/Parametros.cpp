/*
 * Shows and saves the parameter row of the current store, the colours and hint choice of the
 * logged user, and one switch of the installation. The constructor builds five tabs; the first
 * show fills them, keeping in `lido_` the row as it was read so that the save can be checked
 * against it. Codes come from typing or from a lookup window, and are checked when the focus
 * leaves them. The colour buttons change the shared `Cores` object at once and repaint the
 * preview. The save writes parameters and colours in one transaction, and only after the commit
 * refreshes the main window and writes the installation's switch.
 */
#include "core/Parametros.h"

#include "core/Contadores.h"
#include "core/Cores.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/ParametrosLoja.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/DataSetModel.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

// The form deletes itself when closed, so its destructor resets this pointer; test it before use.
TFrm_Parametros* Frm_Parametros = nullptr;

namespace {

// "Sim" goes first in every group built from these two texts: loading and saving both take index 0
// as yes.
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");

// The code of a chart-of-accounts edit: its ten digits, or empty for the empty mask.
QString codigoPlano(const QLineEdit* edit)
{
    // The displayed text keeps the mask's dots and blanks, which TiraMascara takes away:
    // 01.02.03.0004 is stored as 0102030004.
    return TiraMascara(edit->displayText(), QStringLiteral("Plano"));
}

// A whole number typed in an integer column's edit: no value when empty; anything else that is
// not a whole number stops the save before anything is committed.
QVariant inteiro(const QLineEdit* edit, const QVariant& vazio = QVariant())
{
    const QString t = edit->text().trimmed();
    // The caller chooses what empty means: a null by default, or 0 for the lines per note and the
    // last note number.
    if (t.isEmpty())
        return vazio;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Text such as "12a", or a number above 2147483647, ends here. The exception reaches the save
    // button's handler, and as the values are converted before the first statement is run, no
    // parameter has been written by then.
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' não é um número inteiro válido").arg(t).toStdString());
    return n;
}

// Used before a lookup by a numeric key. It reads 64 bits, a wider range than `inteiro` accepts at
// the save, because it only has to tell digits from other text.
bool ehInteiro(const QString& t)
{
    bool ok = false;
    t.trimmed().toLongLong(&ok);
    return ok;
}

// The 38 columns the save writes, each bound by its own name.
const char* const kColunas[] = {
    "VALIDADE", "CONDICAO", "FATMINIMO", "CDMPGRECNF", "CDMPGVENDA", "CHAVE", "CODCONTACOMPRA", "CODCONTAVENDA",
    "CHEQUEVISTA", "CHEQUEPRE", "DECIMAIS", "CDLOJA", "CDPLANCOMPRA", "GERARFINANCEIRO", "REGISTROSNOTAFISCAL",
    "NUMERONOTAFISCAL", "NOTAFISCAL1", "NOTAFISCAL2", "DIASCHEQUESUPERIOR", "DIASCHEQUEINFERIOR", "TIPONOTA",
    "DIASCHEQUEINTERESTADUALSUP", "DIASCHEQUEINTERESTADUALINF", "MODELO", "MODELOIMPRESSORA", "CLIENTESDIVERSOS",
    "CODCONTACAIXA", "MONTAPRODUTOS", "TIPONOTACFOP", "CDPLANFRETE", "ALTERAORC", "MOSTRAPEDIDOS", "PRAZOENTREGA",
    "RATEIOCOMPRAS", "EXECUTAALTERADADOS", "TAMDESCRPRODUTO", "MARCAEMPRESAS", "PRODAUTOMATICO",
};

// In the order of the options of Rdg_Casas, so that the index serves both ways: option 1, "Três",
// is ",0.000". A new option needs its format at the same place here.
const char* const kFormatosDecimais[] = {",0.00", ",0.000", ",0.0000"};

QString simNao(const TRadioGroup* g)
{
    // An index other than 0 gives "N", and that includes -1, a group with nothing chosen.
    return g->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
}

void pintaEdit(QLineEdit* edit, const QColor& cor)
{
    QPalette p = edit->palette();
    // An invalid colour, as when none was set, falls back to white instead of reaching the
    // palette.
    p.setColor(QPalette::Base, cor.isValid() ? cor : QColor(Qt::white));
    edit->setPalette(p);
}

} // namespace

int ProximoNumeroNotaFiscal(Database& db, const QString& loja)
{
    // The increment and the reading are one statement, so two workstations asking together cannot
    // get the same number. A null counter counts as 0 and gives 1. Nothing is committed here: the
    // number stands or falls with the transaction the query runs in.
    Query q(db);
    q.setSql(QStringLiteral("update PARAMETROS set NUMERONOTAFISCAL = coalesce(NUMERONOTAFISCAL, 0) + 1"
                            " where CDLOJA = :CDLOJA returning NUMERONOTAFISCAL"));
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.open();
    // 0 means that the store has no parameter row, so no number was taken; the caller has to tell
    // it from a real one.
    const int numero = q.eof() || q.field(0).isNull() ? 0 : q.field(0).asInteger();
    q.close();
    return numero;
}

// ------------------------------------------------------------------ radio groups

// ------------------------------------------------------------------ construction

struct TFrm_Parametros::Busca {
    // A pointer to member names the query without needing the data module, so the constants below
    // can be built at program start; abreBusca applies it to DmQuiroval when the button is
    // pressed.
    Query* TDmQuiroval::*consulta;
    const char* titulo;
    const char* sql;
    const char* ordem;          // appended through the main window's sort, or empty
    const char* tabela;         // the column search's table
    const char* nomeTabela;
    const char* campos;         // the column search's fields
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    std::vector<Coluna> colunas;
    const char* chave;
    const char* descricao;      // empty: the key only
    // True for the chart of accounts alone, whose codes go into the two edits that have an input
    // mask.
    bool mascara;
};

namespace {
using Busca = TFrm_Parametros::Busca;
}

TFrm_Parametros::TFrm_Parametros(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Parametros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    // Closing destroys the form, so each opening loads the row and the colours again, and nothing
    // typed before survives.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(727, 606);
    move(105, 113);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages create the edits and groups that the rest of the constructor and the loading use,
    // so they are built first.
    TabIniciar = criaPaginaIniciar();
    TabCores = criaPaginaCores();
    TabNotaFiscal = criaPaginaNotaFiscal();
    TabCheques = criaPaginaCheques();
    TabOutros = criaPaginaOutros();
    // The pages were created without a parent; addTab hands them to the tab widget, which destroys
    // them with itself.
    PageControl1->addTab(TabIniciar, QStringLiteral("Iniciar Variáveis"));
    PageControl1->addTab(TabCores, QStringLiteral("Cores"));
    PageControl1->addTab(TabNotaFiscal, QStringLiteral("Nota Fiscal Saída"));
    PageControl1->addTab(TabCheques, QStringLiteral("Compensação de Cheques"));
    PageControl1->addTab(TabOutros, QStringLiteral("Outros"));

    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_Parametros::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_Parametros::TFrame21_SairGrpClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(TFrame21, 0, Qt::AlignHCenter);

    // The edits whose keys pass through RecusaTeclaNumerica in the event filter. The list copies
    // the pointers, so it must be filled after the pages exist. The payment codes stay out: their
    // columns take text.
    numericos_ = {Edt_ContaCompra, Med_PlanoFrete, Med_PlanoCompra, Edt_ContaVenda, Edt_Cliente, Edt_ContaPdv,
                  Edt_LinhasNota, Edt_UltimaNota, Edt_Impressora, Edt_DiasSuperior, Edt_DiasInferior,
                  Edt_DiasInterSuperior, Edt_DiasInterInferior};

    // Coming back to the first tab checks the codes again and refreshes their descriptions.
    // `mostrado_` holds this back until the first show, when the edits are still empty. The
    // connection is made after the tabs are added, since adding the first one already changes the
    // current page.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (mostrado_ && PageControl1->currentWidget() == TabIniciar)
            DescricoesF2();
    });
}

TFrm_Parametros::~TFrm_Parametros()
{
    // The pointer is reset only when it still names this form, so the end of one instance does not
    // hide another.
    if (Frm_Parametros == this)
        Frm_Parametros = nullptr;
}

QLineEdit* TFrm_Parametros::novoEdit(const char* nome, int tamanho, QWidget* pai, bool comFoco)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // A size of 0 sets no limit and leaves Qt's own maximum.
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    // The filter brings the focus colour, Enter as a move to the next control, the numeric keys
    // and the code check. The edits of the last tab are created without it and keep the plain
    // behaviour of a line edit.
    if (comFoco)
        e->installEventFilter(this);
    return e;
}

QLabel* TFrm_Parametros::novoRotulo(const char* nome, QWidget* pai)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    // The width is reserved even while the description is empty, so the row does not shrink and
    // grow as codes are typed.
    l->setMinimumWidth(200);
    return l;
}

QPushButton* TFrm_Parametros::novoBotaoBusca(const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setFixedWidth(24);
    // Pressing the button leaves the focus in the edit. Otherwise the click would count as leaving
    // the field, and an unfinished code would be refused before the lookup could open.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

namespace {

// One code row of a box: caption, edit, lookup button and description label.
void linha(QGridLayout* g, int r, const QString& titulo, QWidget* edit, QWidget* botao, QWidget* rotulo)
{
    // The columns are fixed: caption 0, edit 1, button 2, description 3. A null button or label
    // leaves its cell empty and the others in place, which keeps the rows of a box aligned.
    g->addWidget(new QLabel(titulo), r, 0);
    g->addWidget(edit, r, 1);
    if (botao)
        g->addWidget(botao, r, 2);
    if (rotulo)
        g->addWidget(rotulo, r, 3);
}

// Returns the box and, through `grade`, its grid. The callers reuse one grid pointer, so each call
// turns it to the new box: the rows of a box must be added before the next box is created. The
// description column takes the spare width.
QGroupBox* caixa(const QString& titulo, QWidget* pai, QGridLayout** grade)
{
    auto* box = new QGroupBox(titulo, pai);
    *grade = new QGridLayout(box);
    (*grade)->setContentsMargins(6, 2, 6, 2);
    (*grade)->setColumnStretch(3, 1);
    return box;
}

const Busca kMeioPg = {&TDmQuiroval::Qr_MeioPg, "Meios de Pagamento", "select * from MeioPgto ", "", "MeioPgto", "MeioPgto", "",
                       {{"cdMpg", "Código", 64}, {"DescrMeio", "Descrição", 820}}, "cdMpg", "DescrMeio", false};
// The same list as the payment means but with no description field, because the two cheque codes
// have no label to show it in.
const Busca kCheque = {&TDmQuiroval::Qr_MeioPg, "Meios de Pagamento", "select * from MeioPgto ", "", "MeioPgto", "MeioPgto", "",
                       {{"cdMpg", "Código", 64}, {"DescrMeio", "Descrição", 820}}, "cdMpg", "", false};
const Busca kConta = {&TDmQuiroval::Qr_Conta, "Conta Corrente", "select * from Conta ", "", "Conta", "Conta", "",
                      {{"codConta", "Código", 64}, {"DescrConta", "Conta corrente", 820}}, "CodConta", "DescrConta", false};
// The only lookup with an order of its own, by code, and with the mask flag set, since its target
// edits show the code with dots.
const Busca kPlano = {&TDmQuiroval::Qr_PlanoDeContas, "Plano de contas", "select * from PlanoDeContas", " order by CdPlan",
                      "PlanoDeContas", "PlanoDeContas", "", {{"CdPlan", "Código", 130}, {"DescrPlan", "Descrição", 747}},
                      "CdPlan", "DescrPlan", true};
const Busca kImpressora = {&TDmQuiroval::Qr_ConfiguraNota, "Modelo Impressora", "select * from ConfiguraNotaFiscal ", "",
                           "ConfiguraNotaFiscal", "ConfiguraNotaFiscal", "",
                           {{"Seq", "Código", 64}, {"ModeloImpressora", "Impressora", 350}}, "Seq", "ModeloImpressora", false};
// Offers only clients whose status is 'A', and reads just the listed fields instead of the whole
// row; the same field list goes to the column search.
const Busca kCliente = {&TDmQuiroval::Qr_ClientesConsultas, "Clientes",
                        "select cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES from Clientes where status='A' ", "", "Clientes",
                        "clientes", "cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES",
                        {{"cdclie", "Código", 60}, {"Nome", "Nome/Razão Social", 310}, {"Fantasia", "Nome Fantasia ", 250},
                         {"CGC", "CNPJ ", 140}, {"CPF", "CPF ", 140}},
                        "Cdclie", "Nome", false};

} // namespace

QWidget* TFrm_Parametros::criaPaginaIniciar()
{
    // The page is built from top to bottom: the boxes with codes, then the radio groups, and last
    // the table that ties each lookup button to its edit and label.
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabIniciar"));
    auto* v = new QVBoxLayout(pagina);
    QGridLayout* g = nullptr;

    QGroupBox* compras = caixa(QStringLiteral("Compras"), pagina, &g);
    Edt_MeioPgCompra = novoEdit("Edt_MeioPgCompra", 3, compras);
    Edt_ContaCompra = novoEdit("Edt_ContaCompra", 0, compras);
    Med_PlanoFrete = novoEdit("Med_PlanoFrete", 0, compras);
    Med_PlanoCompra = novoEdit("Med_PlanoCompra", 0, compras);
    // The mask takes ten digits in groups of 2, 2, 2 and 4. The character after the semicolon
    // makes a space the blank, so an empty edit shows only the dots.
    for (QLineEdit* m : {Med_PlanoFrete, Med_PlanoCompra})
        m->setInputMask(QStringLiteral("99.99.99.9999; "));
    Lbl_MeioPgCompra = novoRotulo("Lbl_MeioPgCompra", compras);
    Lbl_ContaCompra = novoRotulo("Lbl_ContaCompra", compras);
    Lbl_PlanoFrete = novoRotulo("Lbl_PlanoFrete", compras);
    Lbl_PlanoCompra = novoRotulo("Lbl_PlanoCompra", compras);
    Btn_MeioPgCompra = novoBotaoBusca("Btn_MeioPgCompra", compras);
    Btn_ContaCompra = novoBotaoBusca("Btn_ContaCompra", compras);
    Btn_PlanoFrete = novoBotaoBusca("Btn_PlanoFrete", compras);
    Btn_PlanoCompra = novoBotaoBusca("Btn_PlanoCompra", compras);
    linha(g, 0, QStringLiteral("Meio Pagamento Compra"), Edt_MeioPgCompra, Btn_MeioPgCompra, Lbl_MeioPgCompra);
    linha(g, 1, QStringLiteral("Conta Corrente Compra"), Edt_ContaCompra, Btn_ContaCompra, Lbl_ContaCompra);
    linha(g, 2, QStringLiteral("Plano de Contas para Frete"), Med_PlanoFrete, Btn_PlanoFrete, Lbl_PlanoFrete);
    linha(g, 3, QStringLiteral("Plano de Contas para Compras"), Med_PlanoCompra, Btn_PlanoCompra, Lbl_PlanoCompra);
    v->addWidget(compras);

    QGroupBox* vendas = caixa(QStringLiteral("Vendas"), pagina, &g);
    Edt_MeioPgVenda = novoEdit("Edt_MeioPgVenda", 3, vendas);
    Edt_ContaVenda = novoEdit("Edt_ContaVenda", 0, vendas);
    Lbl_MeioPgVenda = novoRotulo("Lbl_MeioPgVenda", vendas);
    Lbl_ContaVenda = novoRotulo("Lbl_ContaVenda", vendas);
    Btn_MeioPgVenda = novoBotaoBusca("Btn_MeioPgVenda", vendas);
    Btn_ContaVenda = novoBotaoBusca("Btn_ContaVenda", vendas);
    linha(g, 0, QStringLiteral("Meio de Pagamento Vendas"), Edt_MeioPgVenda, Btn_MeioPgVenda, Lbl_MeioPgVenda);
    linha(g, 1, QStringLiteral("Conta Corrente Vendas"), Edt_ContaVenda, Btn_ContaVenda, Lbl_ContaVenda);
    v->addWidget(vendas);

    auto* meio = new QHBoxLayout;
    QGroupBox* cheques = caixa(QStringLiteral("Informe o código dos cheques"), pagina, &g);
    Edt_ChequeVista = novoEdit("Edt_ChequeVista", 3, cheques);
    Edt_ChequePre = novoEdit("Edt_ChequePre", 3, cheques);
    Btn_ChequeVista = novoBotaoBusca("Btn_ChequeVista", cheques);
    Btn_ChequePre = novoBotaoBusca("Btn_ChequePre", cheques);
    linha(g, 0, QStringLiteral("Cheque à vista"), Edt_ChequeVista, Btn_ChequeVista, nullptr);
    linha(g, 1, QStringLiteral("Cheque-pré"), Edt_ChequePre, Btn_ChequePre, nullptr);
    meio->addWidget(cheques);
    auto* direita = new QVBoxLayout;
    QGroupBox* cliente = caixa(QStringLiteral("Cliente Default"), pagina, &g);
    Edt_Cliente = novoEdit("Edt_Cliente", 0, cliente);
    Btn_Cliente = novoBotaoBusca("Btn_Cliente", cliente);
    Lbl_Cliente = novoRotulo("Lbl_Cliente", cliente);
    g->addWidget(Edt_Cliente, 0, 1);
    g->addWidget(Btn_Cliente, 0, 2);
    g->addWidget(Lbl_Cliente, 0, 3);
    direita->addWidget(cliente);
    QGroupBox* pdv = caixa(QStringLiteral("Conta corrente para o  PDV"), pagina, &g);
    // Nine digits reach 999999999, below the 2147483647 that `inteiro` can take, so a full edit
    // still converts.
    Edt_ContaPdv = novoEdit("Edt_ContaPdv", kDigitosCodigoNumerado, pdv);
    Btn_ContaPdv = novoBotaoBusca("Btn_ContaPdv", pdv);
    Lbl_ContaPdv = novoRotulo("Lbl_ContaPdv", pdv);
    g->addWidget(Edt_ContaPdv, 0, 1);
    g->addWidget(Btn_ContaPdv, 0, 2);
    g->addWidget(Lbl_ContaPdv, 0, 3);
    direita->addWidget(pdv);
    meio->addLayout(direita, 1);
    v->addLayout(meio);

    // Inside this method the name means this list of options and hides the helper function that
    // reads a group.
    const QStringList simNao{kSim, kNao};
    // This choice belongs to the logged user and not to the store: it is loaded from `Cores` and
    // saved with the colours, outside the parameter row.
    Rdg_MostraHint = new TRadioGroup(QStringLiteral("Mostra legendas de explicação de campos ?"), simNao, pagina);
    // Index 0, the sale, is stored as "V" and the other as "N"; the order of the options therefore
    // has to stay.
    Rdg_GerarFinanceiro = new TRadioGroup(QStringLiteral("Gerar o financeiro quando fizer"),
                                          {QStringLiteral("A Venda"), QStringLiteral("A Nota Fiscal")}, pagina);
    Rdg_Decimais = new TRadioGroup(QStringLiteral("A Empresa usa quantidades com decimais"), simNao, pagina);
    Rdg_Casas = new TRadioGroup(QStringLiteral("Quantas Casas"), {QStringLiteral("Duas"), QStringLiteral("Três"), QStringLiteral("Quatro")},
                                pagina);
    Rdg_MontaProdutos = new TRadioGroup(QStringLiteral("Empresa compõe Produtos ?"), simNao, pagina);
    Rdg_AlteraOrc = new TRadioGroup(QStringLiteral("Alterar descrição do produto no orçamento  ?"), simNao, pagina);
    Rdg_MostraPedidos = new TRadioGroup(QStringLiteral("Buscar pedidos pendentes do cliente na venda ?"), simNao, pagina);
    Rdg_TamDescricao = new TRadioGroup(QStringLiteral("Descrição do produto"),
                                       {QStringLiteral("29 colunas"), QStringLiteral("60 colunas")}, pagina);
    Rdg_ExecutaAltera = new TRadioGroup(QStringLiteral("Executa alteração das tabelas"), simNao, pagina);
    Rdg_Rateio = new TRadioGroup(QStringLiteral("Ratear frete / desconto na compra"), simNao, pagina);
    // Pairs each group with the object name it receives; this order is also the order on the page.
    const std::pair<TRadioGroup*, const char*> grupos[] = {
        {Rdg_MostraHint, "Rdg_MostraHint"},       {Rdg_GerarFinanceiro, "Rdg_GerarFinanceiro"},
        {Rdg_Decimais, "Rdg_Decimais"},           {Rdg_Casas, "Rdg_Casas"},
        {Rdg_MontaProdutos, "Rdg_MontaProdutos"}, {Rdg_AlteraOrc, "Rdg_AlteraOrc"},
        {Rdg_MostraPedidos, "Rdg_MostraPedidos"}, {Rdg_TamDescricao, "Rdg_TamDescricao"},
        {Rdg_ExecutaAltera, "Rdg_ExecutaAltera"}, {Rdg_Rateio, "Rdg_Rateio"},
    };
    auto* radios = new QGridLayout;
    int n = 0;
    for (const auto& [grupo, nome] : grupos) {
        grupo->setObjectName(QString::fromLatin1(nome));
        // Four groups to a row: the seventh, with n = 6, goes to row 1, column 2.
        radios->addWidget(grupo, n / 4, n % 4);
        ++n;
    }
    // Hidden from the user but not dropped: these groups are still filled from the row, and the
    // save reads them and writes their columns, so a hidden setting goes back as it was loaded.
    // Deleting one would break both the loading and the save.
    for (TRadioGroup* oculto : {Rdg_GerarFinanceiro, Rdg_MostraPedidos, Rdg_Rateio})
        oculto->hide();
    v->addLayout(radios);
    v->addStretch(1);

    connect(Rdg_Decimais, &TRadioGroup::escolhido, this, &TFrm_Parametros::Rdg_DecimaisClick);
    // Each entry reads as button, then lookup, then the edit that receives the code and the label
    // for its description. The edits must already exist, because their pointers are copied here.
    const std::pair<QPushButton*, std::pair<const Busca*, std::pair<QLineEdit*, QLabel*>>> buscas[] = {
        {Btn_MeioPgCompra, {&kMeioPg, {Edt_MeioPgCompra, Lbl_MeioPgCompra}}},
        {Btn_MeioPgVenda, {&kMeioPg, {Edt_MeioPgVenda, Lbl_MeioPgVenda}}},
        {Btn_ChequeVista, {&kCheque, {Edt_ChequeVista, nullptr}}},
        {Btn_ChequePre, {&kCheque, {Edt_ChequePre, nullptr}}},
        {Btn_ContaCompra, {&kConta, {Edt_ContaCompra, Lbl_ContaCompra}}},
        {Btn_ContaVenda, {&kConta, {Edt_ContaVenda, Lbl_ContaVenda}}},
        {Btn_ContaPdv, {&kConta, {Edt_ContaPdv, Lbl_ContaPdv}}},
        {Btn_PlanoCompra, {&kPlano, {Med_PlanoCompra, Lbl_PlanoCompra}}},
        {Btn_PlanoFrete, {&kPlano, {Med_PlanoFrete, Lbl_PlanoFrete}}},
        {Btn_Cliente, {&kCliente, {Edt_Cliente, Lbl_Cliente}}},
    };
    for (const auto& [botao, b] : buscas) {
        // The members are copied into plain variables because a lambda cannot portably capture the
        // names of a structured binding. The lookup is held by pointer, which is sound since the
        // constants live as long as the program.
        const Busca* busca = b.first;
        QLineEdit* destino = b.second.first;
        QLabel* rotulo = b.second.second;
        connect(botao, &QPushButton::clicked, this, [this, busca, destino, rotulo] { abreBusca(*busca, destino, rotulo); });
    }
    return pagina;
}

QWidget* TFrm_Parametros::criaPaginaCores()
{
    // Builds the colour buttons and a sample of what they change: a test edit for the focus colour
    // and a small grid for the title and the rows. The grid gets its model only in carregaCores,
    // once the data module can be used.
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabCores"));
    auto* v = new QVBoxLayout(pagina);
    auto* grades = new QGroupBox(QStringLiteral("Cores das grades de Consulta"), pagina);
    auto* g = new QGridLayout(grades);
    Btn_CorLinhaFixa = new QPushButton(QStringLiteral("Escolher cor da linha fixa"), grades);
    Btn_FonteLinhaFixa = new QPushButton(QStringLiteral("Escolher cor da fonte da linha fixa"), grades);
    Btn_FonteLinhas = new QPushButton(QStringLiteral("Escolher cor e fonte das linhas da Grade"), grades);
    Btn_CorTela = new QPushButton(QStringLiteral("Escolher cor da tela principal"), grades);
    g->addWidget(Btn_CorLinhaFixa, 0, 0);
    g->addWidget(Btn_FonteLinhaFixa, 0, 1);
    g->addWidget(Btn_FonteLinhas, 1, 0);
    g->addWidget(Btn_CorTela, 1, 1);
    v->addWidget(grades);

    auto* h = new QHBoxLayout;
    Btn_CoresDefault = new QPushButton(QStringLiteral("Carregar Cores Default"), pagina);
    Edt_Teste = new QLineEdit(QStringLiteral("Teste"), pagina);
    Edt_Teste->setObjectName(QStringLiteral("Edt_Teste"));
    Btn_CorFoco = new QPushButton(QStringLiteral("Escolher cor do campo que recebe foco"), pagina);
    h->addWidget(Btn_CoresDefault);
    h->addWidget(Edt_Teste);
    h->addWidget(Btn_CorFoco);
    v->addLayout(h);

    v->addWidget(new QLabel(QStringLiteral("Visualização das cores escolhidas"), pagina));
    auto* gradeH = new QGridLayout;
    gradeH->addWidget(new QLabel(QStringLiteral("Linha Fixa ----------->"), pagina), 0, 0, Qt::AlignTop);
    gradeH->addWidget(new QLabel(QStringLiteral("Linhas da Grade ---->"), pagina), 1, 0, Qt::AlignTop);
    Dbg_Visualizacao = new QTableView(pagina);
    Dbg_Visualizacao->setObjectName(QStringLiteral("Dbg_Visualizacao"));
    // The preview shows real rows of the Qr_Func query, so typing in it must not change them.
    Dbg_Visualizacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Visualizacao->viewport()->setCursor(Qt::PointingHandCursor);
    // Kept as a member because AtualizaVisualizacao changes its colours and font in place, without
    // building a new delegate.
    coresVisualizacao_ = new TCoresGrade(Dbg_Visualizacao);
    Dbg_Visualizacao->setItemDelegate(coresVisualizacao_);
    // The grid spans three rows, so that the two captions at its left stand near its top, beside
    // the title and the first lines.
    gradeH->addWidget(Dbg_Visualizacao, 0, 1, 3, 1);
    gradeH->setColumnStretch(1, 1);
    v->addLayout(gradeH, 1);

    const std::pair<QPushButton*, const char*> nomes[] = {
        {Btn_CorLinhaFixa, "Btn_CorLinhaFixa"}, {Btn_FonteLinhaFixa, "Btn_FonteLinhaFixa"}, {Btn_FonteLinhas, "Btn_FonteLinhas"},
        {Btn_CorTela, "Btn_CorTela"},           {Btn_CoresDefault, "Btn_CoresDefault"},     {Btn_CorFoco, "Btn_CorFoco"},
    };
    for (const auto& [b, nome] : nomes)
        b->setObjectName(QString::fromLatin1(nome));
    connect(Btn_CorLinhaFixa, &QPushButton::clicked, this, &TFrm_Parametros::Btn_CorLinhaFixaClick);
    connect(Btn_FonteLinhaFixa, &QPushButton::clicked, this, &TFrm_Parametros::Btn_FonteLinhaFixaClick);
    connect(Btn_FonteLinhas, &QPushButton::clicked, this, &TFrm_Parametros::Btn_FonteLinhasClick);
    connect(Btn_CorTela, &QPushButton::clicked, this, &TFrm_Parametros::Btn_CorTelaClick);
    connect(Btn_CorFoco, &QPushButton::clicked, this, &TFrm_Parametros::Btn_CorFocoClick);
    connect(Btn_CoresDefault, &QPushButton::clicked, this, &TFrm_Parametros::Btn_CoresDefaultClick);
    return pagina;
}

QWidget* TFrm_Parametros::criaPaginaNotaFiscal()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabNotaFiscal"));
    auto* v = new QVBoxLayout(pagina);
    QGridLayout* g = nullptr;
    QGroupBox* intervalo = caixa(QStringLiteral("Intervalo de notas atuais"), pagina, &g);
    // The two limits of the range are text of up to ten characters and are saved as typed, with no
    // conversion to a number.
    Edt_NotaInicial = novoEdit("Edt_NotaInicial", 10, intervalo);
    Edt_NotaFinal = novoEdit("Edt_NotaFinal", 10, intervalo);
    linha(g, 0, QStringLiteral("Nota fiscal inicial"), Edt_NotaInicial, nullptr, nullptr);
    linha(g, 1, QStringLiteral("Nota fiscal final"), Edt_NotaFinal, nullptr, nullptr);
    v->addWidget(intervalo);

    auto* outros = new QGridLayout;
    // This grid does not come from `caixa`, so it has to give the spare width to the description
    // column itself.
    outros->setColumnStretch(3, 1);
    Edt_LinhasNota = novoEdit("Edt_LinhasNota", 0, pagina);
    // The counter also moves while the form is open, since ProximoNumeroNotaFiscal advances it, so
    // this edit is saved by a path of its own at the end of gravaParametros.
    Edt_UltimaNota = novoEdit("Edt_UltimaNota", 0, pagina);
    // As long as the note model's field has always been, wider than its column: a longer text
    // is refused by the save.
    Edt_Modelo = novoEdit("Edt_Modelo", 10, pagina);
    Edt_Impressora = novoEdit("Edt_Impressora", 0, pagina);
    Btn_Impressora = novoBotaoBusca("Btn_Impressora", pagina);
    Lbl_Impressora = novoRotulo("Lbl_Impressora", pagina);
    linha(outros, 0, QStringLiteral("Número de linhas em cada nota fiscal"), Edt_LinhasNota, nullptr, nullptr);
    linha(outros, 1, QStringLiteral("Ultima nota gerada automáticamente"), Edt_UltimaNota, nullptr, nullptr);
    linha(outros, 2, QStringLiteral("Modelo da nota"), Edt_Modelo, nullptr, nullptr);
    linha(outros, 3, QStringLiteral("Impressora que vai imprimir a nota fiscal"), Edt_Impressora, Btn_Impressora, Lbl_Impressora);
    v->addLayout(outros);
    Rdg_TipoNota = new TRadioGroup(QStringLiteral("Tipo de nota fiscal que o sistema vai usar"),
                                   {QStringLiteral("Manual"), QStringLiteral("Formulário")}, pagina);
    Rdg_TipoNota->setObjectName(QStringLiteral("Rdg_TipoNota"));
    // The first option is stored as "C" and the second as "S"; when loading, a value other than
    // "C" selects the second.
    Rdg_TipoNotaCfop = new TRadioGroup(QStringLiteral("Tipo de nota fiscal"),
                                       {QStringLiteral("Com CFOP nos produtos"), QStringLiteral("Sem CFOP nos produtos")}, pagina);
    Rdg_TipoNotaCfop->setObjectName(QStringLiteral("Rdg_TipoNotaCfop"));
    v->addWidget(Rdg_TipoNota);
    v->addWidget(Rdg_TipoNotaCfop);
    v->addStretch(1);
    connect(Btn_Impressora, &QPushButton::clicked, this, [this] { abreBusca(kImpressora, Edt_Impressora, Lbl_Impressora); });
    return pagina;
}

QWidget* TFrm_Parametros::criaPaginaCheques()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabCheques"));
    auto* v = new QVBoxLayout(pagina);
    // The table holds the addresses of the member pointers, so the loop can create each edit and
    // store it in its member. The first text is the object name, the second the title of the box.
    const std::pair<QLineEdit**, std::pair<const char*, const char*>> dias[] = {
        {&Edt_DiasSuperior, {"Edt_DiasSuperior", "Cheque superior"}},
        {&Edt_DiasInferior, {"Edt_DiasInferior", "Cheque inferior"}},
        {&Edt_DiasInterSuperior, {"Edt_DiasInterSuperior", "Cheque inter estadual superior"}},
        {&Edt_DiasInterInferior, {"Edt_DiasInterInferior", "Cheque inter estadual inferior"}},
    };
    for (const auto& [edit, nomes] : dias) {
        QGridLayout* g = nullptr;
        QGroupBox* box = caixa(QString::fromUtf8(nomes.second), pagina, &g);
        *edit = novoEdit(nomes.first, 0, box);
        linha(g, 0, QStringLiteral("Dias"), *edit, nullptr, nullptr);
        v->addWidget(box);
    }
    v->addStretch(1);
    return pagina;
}

QWidget* TFrm_Parametros::criaPaginaOutros()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabOutros"));
    auto* v = new QVBoxLayout(pagina);
    auto* g = new QGridLayout;
    // The last argument leaves these edits without the event filter. All four are free text, the
    // minimum billing included, and are saved as they stand.
    Edt_Validade = novoEdit("Edt_Validade", 80, pagina, false);
    Edt_Condicao = novoEdit("Edt_Condicao", 20, pagina, false);
    Edt_FatMinimo = novoEdit("Edt_FatMinimo", 20, pagina, false);
    Edt_PrazoEntrega = novoEdit("Edt_PrazoEntrega", 10, pagina, false);
    linha(g, 0, QStringLiteral("Validade da proposta"), Edt_Validade, nullptr, nullptr);
    linha(g, 1, QStringLiteral("Condição de pagamento"), Edt_Condicao, nullptr, nullptr);
    linha(g, 2, QStringLiteral("Faturamento Mínimo"), Edt_FatMinimo, nullptr, nullptr);
    linha(g, 3, QStringLiteral("Prazo de entrega do Produto"), Edt_PrazoEntrega, nullptr, nullptr);
    v->addLayout(g);
    // A store with nothing recorded for this setting is shown as "Sim", so its next save writes
    // "S".
    Rdg_MarcaEmpresas = new TRadioGroup(QStringLiteral("Marcar todas empresas no cadastro de produtos"), {kSim, kNao}, pagina);
    Rdg_MarcaEmpresas->setObjectName(QStringLiteral("Rdg_MarcaEmpresas"));
    Rdg_ProdAutomatico = new TRadioGroup(QStringLiteral("Código automático nos produtos "), {kSim, kNao}, pagina);
    Rdg_ProdAutomatico->setObjectName(QStringLiteral("Rdg_ProdAutomatico"));
    v->addWidget(Rdg_MarcaEmpresas);
    v->addWidget(Rdg_ProdAutomatico);
    // A setting of this installation (conexao.ini), not of the store: the branches the menu keeps
    // hidden unless the shop uses them.
    Rdg_MostraOcultos = new TRadioGroup(QStringLiteral("Mostrar no menu os módulos ocultos (Relatórios Fiscais, consignação, "
                                                       "vendas de terceiros, controle de cheques, ordem de montagem) "
                                                       "nesta instalação"),
                                        {kSim, kNao}, pagina);
    Rdg_MostraOcultos->setObjectName(QStringLiteral("Rdg_MostraOcultos"));
    v->addWidget(Rdg_MostraOcultos);
    v->addStretch(1);
    return pagina;
}

// ------------------------------------------------------------------ loading

void TFrm_Parametros::showEvent(QShowEvent* event)
{
    // The base class runs first, so the dialog is already laid out when the data arrives and a
    // message box can appear over it.
    QDialog::showEvent(event);
    // Only the first show loads. A form hidden and shown again keeps what the user has typed.
    if (!mostrado_)
        FormShow();
}

void TFrm_Parametros::FormShow()
{
    // Set before the loading, so that a show event arriving while a message box is open does not
    // start it a second time.
    mostrado_ = true;
    PageControl1->setCurrentWidget(TabIniciar);
    carregaParametros();
    carregaCores();
    // Runs last, because it reads the codes just placed in the edits. A stored code that no longer
    // exists is therefore told as soon as the form opens, with the focus on it.
    DescricoesF2();
}

void TFrm_Parametros::carregaParametros()
{
    // The row kept against a change at another workstation is read before the one shown: a change
    // between the two readings refuses the save rather than being written over.
    lido_.Limpa();
    // Without the data module or the main window the edits are filled from this object's initial
    // values, and the save does nothing.
    ParametrosLoja p;
    if (DmQuiroval && Frm_principal) {
        Transaction& transacao = DmQuiroval->DbQuiroval.defaultTransaction();
        const QString loja = Frm_principal->CodigoEmpresa();
        try {
            // Takes the copy by the store's key. When it cannot be taken because the row is not
            // there, `lido_` stays empty and the save skips the comparison.
            lido_.Le(transacao, QStringLiteral("PARAMETROS"), {{QStringLiteral("CDLOJA"), loja}});
        } catch (const ErroDeEntrada&) {
            lido_.Limpa();   // no row yet: the save inserts it
        }
        p = LeParametrosLoja(transacao, loja);
    }
    // Each edit with its value as text; TextoDoParametro turns the numeric ones into text. The two
    // plan edits are filled apart, because of their masks.
    const std::pair<QLineEdit*, QString> textos[] = {
        {Edt_MeioPgCompra, p.cdMpgRecNf},
        {Edt_ContaCompra, TextoDoParametro(p.codContaCompra)},
        {Edt_MeioPgVenda, p.cdMpgVenda},
        {Edt_ContaVenda, TextoDoParametro(p.codContaVenda)},
        {Edt_ChequeVista, p.chequeVista},
        {Edt_ChequePre, p.chequePre},
        {Edt_Cliente, TextoDoParametro(p.clientesDiversos)},
        {Edt_ContaPdv, TextoDoParametro(p.codContaCaixa)},
        {Edt_NotaInicial, p.notaFiscal1},
        {Edt_NotaFinal, p.notaFiscal2},
        {Edt_LinhasNota, TextoDoParametro(p.registrosNotaFiscal)},
        {Edt_UltimaNota, TextoDoParametro(p.numeroNotaFiscal)},
        {Edt_Modelo, p.modelo},
        {Edt_Impressora, TextoDoParametro(p.modeloImpressora)},
        {Edt_DiasSuperior, TextoDoParametro(p.diasChequeSuperior)},
        {Edt_DiasInferior, TextoDoParametro(p.diasChequeInferior)},
        {Edt_DiasInterSuperior, p.diasChequeInterestadualSup},
        {Edt_DiasInterInferior, p.diasChequeInterestadualInf},
        {Edt_Validade, p.validade},
        {Edt_Condicao, p.condicao},
        {Edt_FatMinimo, p.fatMinimo},
        {Edt_PrazoEntrega, p.prazoEntrega},
    };
    for (const auto& [edit, valor] : textos)
        edit->setText(valor);
    // The last note's number as read: a save writes it only when the user changed it.
    Edt_UltimaNota->setProperty("ValorLido", TextoDoParametro(p.numeroNotaFiscal));
    // The padding is cut before the mask sees it; the stored digits then fall into their places,
    // 0102030004 showing as 01.02.03.0004.
    Med_PlanoCompra->setText(p.cdPlanCompra.trimmed());
    Med_PlanoFrete->setText(p.cdPlanFrete.trimmed());

    // Index 0 is "Sim", so true becomes 0. It is the inverse of `simNao`, which the save uses.
    auto sim = [](bool s) { return s ? 0 : 1; };
    // The codes below are read as the save writes them, and a value that is not the one tested
    // selects the second option. Any change to the order of the options must be made in both
    // places.
    Rdg_TipoNota->setItemIndex(p.tipoNota == QLatin1String("1") ? 0 : 1);
    // An empty value counts as yes here, unlike the settings around it, so a store that never
    // saved it starts with all companies marked.
    Rdg_MarcaEmpresas->setItemIndex(p.marcaEmpresas.isEmpty() || p.marcaEmpresas == QLatin1String("S") ? 0 : 1);
    Rdg_Rateio->setItemIndex(sim(p.rateioCompras));
    Rdg_AlteraOrc->setItemIndex(sim(p.alteraOrc));
    Rdg_MontaProdutos->setItemIndex(sim(p.montaProdutos));
    Rdg_MostraPedidos->setItemIndex(sim(p.mostraPedidos));
    Rdg_ExecutaAltera->setItemIndex(sim(p.executaAlteraDados));
    Rdg_TamDescricao->setItemIndex(p.tamDescrProduto == QLatin1String("0") ? 0 : 1);
    Rdg_ProdAutomatico->setItemIndex(p.prodAutomatico == QLatin1String("0") ? 0 : 1);
    // Comes from the installation and not from the row in `p`, so it is the same for every store
    // opened here.
    Rdg_MostraOcultos->setItemIndex(MostraRamosOcultos() ? 0 : 1);
    const QString& decimais = p.decimais;
    // The format text carries both answers: empty means whole quantities, and a format means that
    // decimals are in use.
    Rdg_Decimais->setItemIndex(decimais.isEmpty() ? 1 : 0);
    // The stored text must equal one of the three formats: ",0.0000" gives 2, "Quatro". With
    // another text the group stays at -1, nothing chosen, and the save asks for a choice before
    // writing.
    int casas = -1;
    for (int i = 0; i < 3; ++i)
        if (decimais == QLatin1String(kFormatosDecimais[i]))
            casas = i;
    Rdg_Casas->setItemIndex(casas);
    Rdg_Casas->setEnabled(!decimais.isEmpty());
    Rdg_TipoNotaCfop->setItemIndex(p.tipoNotaCfop == QLatin1String("C") ? 0 : 1);
    Rdg_GerarFinanceiro->setItemIndex(p.gerarFinanceiro == QLatin1String("V") ? 0 : 1);
}

void TFrm_Parametros::carregaCores()
{
    if (DmQuiroval) {
        Query* u = DmQuiroval->Qr_Usuarios;
        // Closing and opening runs the query again, so the colours are the stored ones and not
        // those of an earlier reading.
        u->close();
        u->open();
        // The name is compared without regard to case. If the user is not found, `Cores` keeps
        // what it already holds.
        if (u->locate(QStringLiteral("USUARIO"), DmQuiroval->UsuarioLogado, LocateOption::CaseInsensitive))
            Cores.Le(*u);
    }
    Rdg_MostraHint->setItemIndex(Cores.MostraHint ? 0 : 1);

    // The model is made once and then kept: a second call only repaints. The query is opened if it
    // was closed and is left open, because the model goes on reading from it.
    if (DmQuiroval && !modeloVisualizacao_) {
        Query* func = DmQuiroval->Qr_Func;
        if (!func->active())
            func->open();
        modeloVisualizacao_ = new DataSetModel(func, this);
        modeloVisualizacao_->setColumns({QStringLiteral("NOME"), QStringLiteral("ENDERECO")},
                                        {QStringLiteral("Nome"), QStringLiteral("Endereço")});
        Dbg_Visualizacao->setModel(modeloVisualizacao_);
        Dbg_Visualizacao->setColumnWidth(0, 68);
        Dbg_Visualizacao->setColumnWidth(1, 449);
    }
    AtualizaVisualizacao();
}

void TFrm_Parametros::AtualizaVisualizacao()
{
    // Shows the focus colour on a sample edit, white when none can be read from the text.
    pintaEdit(Edt_Teste, CorDoTexto(Cores.CorFoco, Qt::white));
    const QColor fixa = CorDoTexto(Cores.CorBarraFixa);
    const QColor corTitulo = CorDoTexto(Cores.Titulo.Cor);
    // Only valid colours enter the rule, for example "QHeaderView::section { background-color:
    // #000080; color: #ffffff; }". With neither of them the style sheet is emptied, which brings
    // back the normal look of the header.
    QStringList regra;
    if (fixa.isValid())
        regra << QStringLiteral("background-color: %1;").arg(fixa.name());
    if (corTitulo.isValid())
        regra << QStringLiteral("color: %1;").arg(corTitulo.name());
    QHeaderView* titulo = Dbg_Visualizacao->horizontalHeader();
    titulo->setFont(Cores.Titulo.fonte());
    titulo->setStyleSheet(regra.isEmpty() ? QString() : QStringLiteral("QHeaderView::section { %1 }").arg(regra.join(QLatin1Char(' '))));
    coresVisualizacao_->CorLinha1 = CorDoTexto(Cores.CorLinha1);
    coresVisualizacao_->CorLinha2 = CorDoTexto(Cores.CorLinha2);
    coresVisualizacao_->Fonte = Cores.Linhas.fonte();
    coresVisualizacao_->CorFonte = CorDoTexto(Cores.Linhas.Cor);
    coresVisualizacao_->usaFonte = true;
    Dbg_Visualizacao->setFont(Cores.Linhas.fonte());
    // Changing the delegate's fields tells the view nothing, so the repaint has to be asked for.
    Dbg_Visualizacao->viewport()->update();
}

void TFrm_Parametros::Rdg_DecimaisClick()
{
    const bool usa = Rdg_Decimais->ItemIndex() == 0;
    // Without decimals a number of places has no meaning, so the choice is cleared and the group
    // disabled. Turning decimals on again does not choose for the user: the save refuses until a
    // number of places is picked.
    if (!usa)
        Rdg_Casas->setItemIndex(-1);
    Rdg_Casas->setEnabled(usa);
}

// ------------------------------------------------------------------ code check

bool TFrm_Parametros::DescricoesF2()
{
    // A missing code opens a message box, which moves the focus and could start this check again
    // from the event filter. The flag makes the inner call return true at once, so the user gets
    // one message and not a chain of them.
    if (!DmQuiroval || verificando_)
        return true;
    verificando_ = true;
    // Lowers the flag on every way out, an early return or a database exception alike. A flag left
    // raised would turn the check off for the rest of the form's life.
    struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{verificando_};
    Database& db = DmQuiroval->DbQuiroval;

    struct Codigo {
        QLineEdit* edit;
        QLabel* rotulo;
        const char* campo;
        const char* chave;
        const char* tabela;
        // The key column is a number: the value must look like one, and the numeric lookup is
        // used.
        bool numerico;
        // The edit has a mask, so the code is taken by codigoPlano without its dots.
        bool plano;
        // Null marks the printer, which is told in another way and stands on another tab.
        const char* mensagem;
    };
    // The order decides what the user hears first: the loop stops at the first code not found. Two
    // rows have no label because the cheque codes show no description.
    const Codigo codigos[] = {
        {Edt_ChequeVista, nullptr, "DESCRMEIO", "CDMPG", "MEIOPGTO", false, false, "O código do Cheque a vista não foi encontrado."},
        {Edt_ChequePre, nullptr, "DESCRMEIO", "CDMPG", "MEIOPGTO", false, false, "O código do Cheque pré não foi encontrado."},
        {Edt_MeioPgCompra, Lbl_MeioPgCompra, "DESCRMEIO", "CDMPG", "MEIOPGTO", false, false,
         "O código do meio de pagamento não foi encontrado."},
        {Edt_MeioPgVenda, Lbl_MeioPgVenda, "DESCRMEIO", "CDMPG", "MEIOPGTO", false, false,
         "O código do meio de pagamento não foi encontrado."},
        {Edt_ContaCompra, Lbl_ContaCompra, "DESCRCONTA", "CODCONTA", "CONTA", true, false, "O código da conta corrente não foi encontrado."},
        {Edt_ContaVenda, Lbl_ContaVenda, "DESCRCONTA", "CODCONTA", "CONTA", true, false, "O código da conta corrente não foi encontrado."},
        {Edt_ContaPdv, Lbl_ContaPdv, "DESCRCONTA", "CODCONTA", "CONTA", true, false, "O código da conta corrente não foi encontrado."},
        {Med_PlanoCompra, Lbl_PlanoCompra, "DESCRPLAN", "CDPLAN", "PLANODECONTAS", false, true,
         "O código do plano de contas não foi encontrado."},
        {Med_PlanoFrete, Lbl_PlanoFrete, "DESCRPLAN", "CDPLAN", "PLANODECONTAS", false, true,
         "O código do plano de contas não foi encontrado."},
        {Edt_Impressora, Lbl_Impressora, "MODELOIMPRESSORA", "SEQ", "CONFIGURANOTAFISCAL", true, false, nullptr},
        {Edt_Cliente, Lbl_Cliente, "NOME", "CDCLIE", "CLIENTES", true, false, "O código do cliente não foi encontrado."},
    };
    for (const Codigo& c : codigos) {
        const QString valor = c.plano ? codigoPlano(c.edit) : c.edit->text().trimmed();
        // An empty code is accepted. Its label is cleared, so that the description of a code just
        // erased does not stay beside an empty edit.
        if (valor.isEmpty()) {
            if (c.rotulo)
                c.rotulo->clear();
            continue;
        }
        QString descricao;
        bool achou = false;
        // A key that cannot be a number finds no row (the lookup itself would refuse it).
        if (!c.numerico || ehInteiro(valor)) {
            const QString campo = QString::fromLatin1(c.campo);
            const QString chave = QString::fromLatin1(c.chave);
            const QString tabela = QString::fromLatin1(c.tabela);
            // The key column itself tells whether the row exists (a description may be empty).
            const QString existe = c.numerico ? BuscaCampoNumerico(chave, chave, tabela, db, valor) : BuscaCampo(chave, chave, tabela, db, valor);
            // Asking the key column for itself returns the key when the row is there, so empty
            // means no such row; a second lookup then brings the description.
            achou = !existe.isEmpty();
            if (achou)
                descricao = c.numerico ? BuscaCampoNumerico(campo, chave, tabela, db, valor) : BuscaCampo(campo, chave, tabela, db, valor);
        }
        // Also done when nothing was found: the text is then empty, and the old description goes
        // away before the message appears.
        if (c.rotulo)
            c.rotulo->setText(descricao);
        if (achou)
            continue;
        if (c.mensagem) {
            AvisoUsuario(QString::fromUtf8(c.mensagem), QStringLiteral("OK"), QStringLiteral("I"));
        } else {
            QApplication::beep();
            ui::message(QCoreApplication::applicationName(), QStringLiteral("A impressora não foi cadastrada."), ui::Icon::Information,
                        ui::Button::Ok);
            // The printer's edit is on the invoice tab, and an edit on a hidden page cannot show
            // the focus, so the tab is changed first.
            PageControl1->setCurrentWidget(TabNotaFiscal);
        }
        // The codes after this one are not looked at in this pass; they get their turn once this
        // one is corrected or emptied.
        c.edit->setFocus();
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ lookups

void TFrm_Parametros::abreBusca(const Busca& b, QLineEdit* destino, QLabel* rotulo)
{
    if (!DmQuiroval)
        return;
    // Turns the constant into the structure the shared lookup takes. Field names and SQL are plain
    // ASCII and read as Latin-1; the titles have accents and must be read as UTF-8, or "Código"
    // would come out garbled.
    BuscaTelaCampo busca;
    // Resolves the pointer to member on the data module that is alive now.
    busca.consulta = DmQuiroval->*b.consulta;
    busca.sql = QString::fromLatin1(b.sql);
    busca.tabela = QString::fromLatin1(b.tabela);
    busca.campos = QString::fromLatin1(b.campos);
    busca.ordem = QString::fromLatin1(b.ordem);
    for (const Busca::Coluna& c : b.colunas)
        busca.colunas.append({QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura});
    busca.chave = QString::fromLatin1(b.chave);
    busca.descricao = QString::fromLatin1(b.descricao);
    busca.titulo = QString::fromUtf8(b.titulo);
    busca.nomeTabela = QString::fromLatin1(b.nomeTabela);
    busca.mascara = b.mascara;
    AbreBusca(busca, destino, rotulo);
}

// ------------------------------------------------------------------ keys and focus

bool TFrm_Parametros::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Objects that are not line edits go straight to the dialog's own handling.
    if (!edit)
        return QDialog::eventFilter(watched, event);
    const QEvent::Type tipo = event->type();
    // "E" paints the edit on entering and "S" on leaving. The event is not consumed here, so the
    // edit still does its own focus work.
    if ((tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) && Frm_principal)
        pintaEdit(edit, Frm_principal->CoresEdicao(tipo == QEvent::FocusIn ? QStringLiteral("E") : QStringLiteral("S")));
    if (tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // The codes of the first tab that are checked on leaving. The printer is not among them:
        // it is checked along with them whenever DescricoesF2 reaches it.
        const bool verificado = edit == Edt_MeioPgCompra || edit == Edt_MeioPgVenda || edit == Edt_ContaCompra ||
                                edit == Edt_ContaVenda || edit == Edt_ContaPdv || edit == Med_PlanoCompra ||
                                edit == Med_PlanoFrete || edit == Edt_ChequeVista || edit == Edt_ChequePre || edit == Edt_Cliente;
        // Leaving for a message box or the lookup window is not leaving the field.
        if (verificado && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && isVisible())
            DescricoesF2();
    } else if (tipo == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // The key is consumed after the move. Passed on, Enter would reach the dialog, which
            // may press its default button.
            focusNextChild();
            return true;
        }
        // Only a refused key is consumed; an accepted one goes on to the edit and is typed as
        // usual.
        if (numericos_.contains(edit) && RecusaTeclaNumerica(edit, tecla, false))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ colours and fonts

void TFrm_Parametros::Btn_CorLinhaFixaClick()
{
    QString cor;
    // False means that no colour was chosen; the current one then stays and nothing is repainted.
    if (!EscolheCor(this, Cores.CorBarraFixa, &cor))
        return;
    // The shared object changes now and the preview follows; the user's stored colours change only
    // when the form is saved.
    Cores.CorBarraFixa = cor;
    Cores.ReiniciaLinhas();
    AtualizaVisualizacao();
}

void TFrm_Parametros::Btn_FonteLinhaFixaClick()
{
    TDialogoFonte dialogo(Cores.Titulo, this);
    // Leaving the dialog without accepting keeps the present font, since the choice is read only
    // after this test.
    if (ui::modal(&dialogo) != QDialog::Accepted)
        return;
    const TFonteUsuario f = dialogo.Escolha();
    // The title keeps its family: only colour, size and style are taken.
    Cores.Titulo.Cor = f.Cor;
    Cores.Titulo.Tamanho = f.Tamanho;
    Cores.Titulo.Estilo = f.Estilo;
    Cores.ReiniciaLinhas();
    AtualizaVisualizacao();
}

void TFrm_Parametros::Btn_FonteLinhasClick()
{
    TDialogoFonte dialogo(Cores.Linhas, this);
    if (ui::modal(&dialogo) != QDialog::Accepted)
        return;
    // The rows take the whole choice, family included, unlike the title.
    Cores.Linhas = dialogo.Escolha();
    Cores.ReiniciaLinhas();
    AtualizaVisualizacao();
}

void TFrm_Parametros::Btn_CorTelaClick()
{
    QString cor;
    // This colour has no place in the preview: the main window is painted with it once the save
    // has committed.
    if (EscolheCor(this, Cores.CorTelaPrincipal, &cor))
        Cores.CorTelaPrincipal = cor;
}

void TFrm_Parametros::Btn_CorFocoClick()
{
    QString cor;
    if (!EscolheCor(this, Cores.CorFoco, &cor))
        return;
    Cores.CorFoco = cor;
    // Only the sample edit depends on this colour, so the grid preview is not touched.
    pintaEdit(Edt_Teste, CorDoTexto(Cores.CorFoco, Qt::white));
}

void TFrm_Parametros::Btn_CoresDefaultClick()
{
    // Replaces the scheme in memory with the defaults for the Windows version found; the user's
    // own is overwritten only by a save.
    Cores.CarregaPadrao(VersaoWindows());
    AtualizaVisualizacao();
}

// ------------------------------------------------------------------ save

void TFrm_Parametros::gravaParametros()
{
    // Runs inside the transaction the save button opened and commits nothing. Any error leaves as
    // an exception, and the caller deals with the colours and the parameters as one unit.
    const QString loja = Frm_principal->CodigoEmpresa();
    Database& db = DmQuiroval->DbQuiroval;
    // Values by column name. A column listed in kColunas but missing from this map would be bound
    // to an empty value, wiping what is stored, so a new column must be added in both places.
    QVariantMap v;
    auto txt = [](const QLineEdit* e) { return e->text(); };
    v[QStringLiteral("VALIDADE")] = txt(Edt_Validade);
    v[QStringLiteral("CONDICAO")] = txt(Edt_Condicao);
    v[QStringLiteral("FATMINIMO")] = txt(Edt_FatMinimo);
    v[QStringLiteral("CDMPGRECNF")] = txt(Edt_MeioPgCompra);
    v[QStringLiteral("CDMPGVENDA")] = txt(Edt_MeioPgVenda);
    v[QStringLiteral("CHAVE")] = 1;
    // An empty account becomes a null and not 0, so the column does not point at an account
    // numbered zero.
    v[QStringLiteral("CODCONTACOMPRA")] = inteiro(Edt_ContaCompra);
    v[QStringLiteral("CODCONTAVENDA")] = inteiro(Edt_ContaVenda);
    v[QStringLiteral("CHEQUEVISTA")] = txt(Edt_ChequeVista);
    v[QStringLiteral("CHEQUEPRE")] = txt(Edt_ChequePre);
    const int casas = Rdg_Casas->ItemIndex();
    // With decimals on and option 2 chosen this is ",0.0000"; with decimals off it is empty, which
    // is how the loading recognises whole quantities.
    v[QStringLiteral("DECIMAIS")] =
        Rdg_Decimais->ItemIndex() == 0 && casas >= 0 ? QString::fromLatin1(kFormatosDecimais[casas]) : QString();
    v[QStringLiteral("CDLOJA")] = loja;
    // Stored without the mask's dots, the same form in which DescricoesF2 looks the code up.
    v[QStringLiteral("CDPLANCOMPRA")] = codigoPlano(Med_PlanoCompra);
    v[QStringLiteral("GERARFINANCEIRO")] = Rdg_GerarFinanceiro->ItemIndex() == 0 ? QStringLiteral("V") : QStringLiteral("N");
    // Here an empty edit is stored as 0 and not as a null, and so is the note number below.
    v[QStringLiteral("REGISTROSNOTAFISCAL")] = inteiro(Edt_LinhasNota, 0);
    v[QStringLiteral("NUMERONOTAFISCAL")] = inteiro(Edt_UltimaNota, 0);
    v[QStringLiteral("NOTAFISCAL1")] = txt(Edt_NotaInicial);
    v[QStringLiteral("NOTAFISCAL2")] = txt(Edt_NotaFinal);
    v[QStringLiteral("DIASCHEQUESUPERIOR")] = inteiro(Edt_DiasSuperior);
    v[QStringLiteral("DIASCHEQUEINFERIOR")] = inteiro(Edt_DiasInferior);
    v[QStringLiteral("TIPONOTA")] = Rdg_TipoNota->ItemIndex() == 0 ? QStringLiteral("1") : QStringLiteral("2");
    v[QStringLiteral("DIASCHEQUEINTERESTADUALSUP")] = txt(Edt_DiasInterSuperior);
    v[QStringLiteral("DIASCHEQUEINTERESTADUALINF")] = txt(Edt_DiasInterInferior);
    v[QStringLiteral("MODELO")] = txt(Edt_Modelo);
    v[QStringLiteral("MODELOIMPRESSORA")] = inteiro(Edt_Impressora);
    v[QStringLiteral("CLIENTESDIVERSOS")] = inteiro(Edt_Cliente);
    v[QStringLiteral("CODCONTACAIXA")] = inteiro(Edt_ContaPdv);
    v[QStringLiteral("MONTAPRODUTOS")] = simNao(Rdg_MontaProdutos);
    v[QStringLiteral("TIPONOTACFOP")] = Rdg_TipoNotaCfop->ItemIndex() == 0 ? QStringLiteral("C") : QStringLiteral("S");
    v[QStringLiteral("CDPLANFRETE")] = codigoPlano(Med_PlanoFrete);
    v[QStringLiteral("ALTERAORC")] = simNao(Rdg_AlteraOrc);
    v[QStringLiteral("MOSTRAPEDIDOS")] = simNao(Rdg_MostraPedidos);
    v[QStringLiteral("PRAZOENTREGA")] = txt(Edt_PrazoEntrega);
    v[QStringLiteral("RATEIOCOMPRAS")] = simNao(Rdg_Rateio);
    v[QStringLiteral("EXECUTAALTERADADOS")] = simNao(Rdg_ExecutaAltera);
    // "0" stands for 29 columns and "1" for 60, by the position of the option; PRODAUTOMATICO
    // below has "0" for yes.
    v[QStringLiteral("TAMDESCRPRODUTO")] = Rdg_TamDescricao->ItemIndex() == 0 ? QStringLiteral("0") : QStringLiteral("1");
    v[QStringLiteral("MARCAEMPRESAS")] = simNao(Rdg_MarcaEmpresas);
    v[QStringLiteral("PRODAUTOMATICO")] = Rdg_ProdAutomatico->ItemIndex() == 0 ? QStringLiteral("0") : QStringLiteral("1");

    Query existe(db);
    existe.setSql(QStringLiteral("Select Cdloja from parametros where cdloja=:cdloja"));
    existe.setParam(QStringLiteral("cdloja"), loja);
    existe.open();
    // The choice between insert and update rests on the row as it is now, not on what was there
    // when the form opened.
    const bool inclui = existe.eof();
    existe.close();

    const QString nota = QStringLiteral("NUMERONOTAFISCAL");
    QStringList colunas;
    for (const char* c : kColunas) {
        const QString nome = QString::fromLatin1(c);
        // The note counter advances at other workstations while this form is open.
        if (!inclui && nome == nota)
            continue;
        colunas << nome;
    }
    Query grava(db);
    if (inclui) {
        grava.setSql(insertStatement(QStringLiteral("PARAMETROS"), colunas));
    } else {
        // The store is the key: it leaves the list of changed columns and returns in the condition
        // as OLD_CDLOJA, the parameter bound below.
        colunas.removeAll(QStringLiteral("CDLOJA"));
        grava.setSql(updateStatement(QStringLiteral("PARAMETROS"), colunas, {QStringLiteral("CDLOJA")}));
        grava.setParam(QStringLiteral("OLD_CDLOJA"), loja);
    }
    // Binds only the columns that are in the statement; a skipped counter has no parameter to
    // receive a value.
    for (const QString& nome : colunas)
        grava.setParam(nome, v.value(nome));
    // A row shown and since deleted elsewhere is told, not inserted again.
    if (lido_.Guardado())
        lido_.Confere(db.defaultTransaction(), grava);
    // Comes after the comparison with the copy read at opening, so a row changed elsewhere stops
    // the save before it is written.
    grava.execSql();
    // The counter is written only if the user changed it. Say 120 was read and invoices have since
    // taken it to 123: with the edit untouched, 120 equals 120 and 123 stays. When it was changed,
    // both the value read and the new one are passed on. An inserted row already carries its
    // number.
    if (!inclui && Edt_UltimaNota->text().trimmed() != Edt_UltimaNota->property("ValorLido").toString().trimmed())
        GravaContadorEditado(db.defaultTransaction(), QStringLiteral("PARAMETROS"), nota, QStringLiteral("CDLOJA"), loja,
                             Edt_UltimaNota->property("ValorLido"), v.value(nota));
}

void TFrm_Parametros::TFrame21Btn_SalvarClick()
{
    if (!Frm_principal || !DmQuiroval)
        return;
    // Asked before the transaction is opened, so a text that cannot be stored costs nothing to
    // refuse.
    if (!TextosGravaveis(this))
        return;
    // Decimals on with no number of places would be saved as an empty format, which means no
    // decimals at all; the user has to choose first.
    if (Rdg_Decimais->ItemIndex() == 0 && Rdg_Casas->ItemIndex() < 0) {
        AvisoUsuario(QStringLiteral("Informe o número de casas decimais que usa nas quantidades."), QStringLiteral("OK"), QStringLiteral("I"));
        PageControl1->setCurrentWidget(TabIniciar);
        Rdg_Casas->setFocus();
        return;
    }
    TFrm_principal& p = *Frm_principal;
    // Set before the colours are written, because Cores.Grava below stores it with them.
    Cores.MostraHint = Rdg_MostraHint->ItemIndex() == 0;
    try {
        // Opened before either write, so that parameters and colours are committed together by
        // GravaBanco or not at all.
        p.AbreTransacao();
        gravaParametros();
        Cores.Grava(DmQuiroval->DbQuiroval, DmQuiroval->UsuarioLogado);
    } catch (const std::exception& e) {
        // Neither the parameters nor the user's settings may stay half written.
        TrataErro(e);
        return;
    }
    if (!p.GravaBanco())
        return;   // rolled back and reported; the form keeps what the user typed
    // From here on the data is committed, so the running program may take the new settings. Doing
    // this earlier would leave the main window showing values that a failed commit had thrown
    // away.
    p.MostraHint = Cores.MostraHint ? QStringLiteral("S") : QStringLiteral("N");
    DefineMostraHint(p.MostraHint);
    Query* u = DmQuiroval->Qr_Usuarios;
    // Running the query again brings in the colours just stored; the cursor does not keep its row
    // through that, so the user is located once more.
    u->close();
    u->open();
    u->locate(QStringLiteral("USUARIO"), DmQuiroval->UsuarioLogado, LocateOption::CaseInsensitive);
    // Read back from the database instead of taken from the radio groups, so the main window uses
    // exactly what was stored.
    p.FormatoDecimais = LeParametrosLoja(DmQuiroval->IBTransactionQuiroval, p.CodigoEmpresa()).decimais;
    PintaFundo(&p, CorDoTexto(Cores.CorTelaPrincipal));
    const bool ocultos = Rdg_MostraOcultos->ItemIndex() == 0;
    // Written only when it differs from the present setting. It lives in a file outside the
    // transaction, which is why it waits for the commit; a failure here is told to the user but
    // undoes nothing, and the form still closes.
    if (ocultos != MostraRamosOcultos()) {
        if (!GravaRamosOcultos(ocultos))
            AvisoUsuario(QStringLiteral("Não foi possível gravar a opção dos módulos ocultos em ") +
                             QDir::toNativeSeparators(caminhos::conexaoIni()) + QStringLiteral("."),
                         QStringLiteral("OK"), QStringLiteral("I"));
        else
            AvisoUsuario(ocultos ? QStringLiteral("Os módulos ocultos aparecerão no menu a partir da próxima vez que o Tolvar "
                                                  "for aberto nesta instalação.")
                                 : QStringLiteral("Os módulos ocultos deixarão o menu a partir da próxima vez que o Tolvar for "
                                                  "aberto nesta instalação."),
                         QStringLiteral("OK"), QStringLiteral("I"));
    }
    // Last step, since closing also destroys the form.
    close();
}

void TFrm_Parametros::TFrame21_SairGrpClick()
{
    // Leaves without saving and without asking; the parameters typed are lost with the form.
    close();
}
