/*
 * Edits a supplier, another creditor or a carrier, stored as one FORNEC row plus an ENDFORNEC row
 * for the delivery and billing addresses, and builds the supplier lookups used by other forms. The
 * constructor creates the widgets first and then the lists that point to them: codes, CEPs, lookup
 * links and field-to-column pairs. PreparaInclusao or PreencheDaLista prepares the data, and
 * FormShow makes the first code check. Leaving a field goes through SaidaDeCampo to the check for
 * that field; Salva checks again and calls Grava, which writes both rows in one transaction. lido_
 * carries the row as read to the save, and recusa_ carries the reason of a refusal to
 * Btn_SalvarClick.
 */
#include "partners/TelaForn.h"

#include "core/CamposTela.h"
#include "core/ConcluiEdicao.h"
#include "core/ConfereCodigos.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "partners/EditorParceiro.h"
#include "partners/TelaRam.h"
#include "partners/Unt_ConsultaContasAPagarFornec.h"
#include "partners/Unt_CredorFornecedor.h"
#include "partners/Unt_ProdutosCompra.h"
#include "partners/Unt_ProdutosEmAberto.h"
#include "partners/Unit_ConsultaReceitaf.h"
#include "platform/Dialogs.h"
#include "registers/FuncBase.h"
#include "registers/CodigosEndereco.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The constructor does not set this pointer; whoever creates an editor assigns it, as
// AbreBuscaFornecedores does. The destructor resets it.
TFrm_DetalhesFornec* Frm_DetalhesFornec = nullptr;

namespace {

// What the CNPJ field displays when nothing is typed: 14 blanks and four separators, 18
// characters. Edt_CgcExit compares the whole string, so the spacing must stay exactly as it is.
const QString kCnpjVazioFornec = QStringLiteral("  .   .   /    -  ");
// The same for an empty CEP, five blanks, a hyphen and three blanks, compared in CepExit.
const QString kCepVazioFornec = QStringLiteral("     -   ");

// The descriptions beside the supplier's codes.
constexpr int kLarguraRotuloFornec = 110;

// A contact of the party: name, telephones, radio and position.
struct ContatoFornec {
    // Each entry joins a reference to one of the form's widget pointers with the object name for
    // that widget. Assigning to membro therefore fills the form's own pointer, even through a
    // const struct.
    CampoParceiro<QLineEdit> nome, telefone, celular, fax, radio, cargo;
};

// Creates the widgets and stores them in the form's pointers, without placing them. It must run
// before PoeContatoFornec, which reads those pointers. By Qt's default the order of creation is
// also the Tab order, so moving a line here changes how the keyboard walks the contact.
void CriaContatoFornec(QWidget* p, const ContatoFornec& c)
{
    c.nome.membro = EdtParceiro(p, c.nome.nome, 40);
    // The telephone and fax masks have room for ten digits (2+4+4), the mobile one for eleven
    // (2+5+4).
    c.telefone.membro = CriaMascaraTela(p, c.telefone.nome, "(00) 0000-0000");
    c.celular.membro = CriaMascaraTela(p, c.celular.nome, "(00) 00000-0000");
    c.fax.membro = CriaMascaraTela(p, c.fax.nome, "(00) 0000-0000");
    c.radio.membro = EdtParceiro(p, c.radio.nome, 15);
    c.cargo.membro = EdtParceiro(p, c.cargo.nome, 20);
}

// Only places the widgets made by CriaContatoFornec in the grid; the sequence of calls is the
// sequence on the page.
void PoeContatoFornec(TGradeTela& g, const ContatoFornec& c, const QString& titulo)
{
    g.titulo(titulo);
    g.campo(QStringLiteral("Nome"), c.nome.membro);
    g.campo(QStringLiteral("Telefone"), c.telefone.membro);
    g.campo(QStringLiteral("Celular"), c.celular.membro);
    g.campo(QStringLiteral("Fax"), c.fax.membro);
    g.campo(QStringLiteral("Rádio"), c.radio.membro);
    g.campo(QStringLiteral("Cargo"), c.cargo.membro);
}

// The delivery or the billing address of the party, with its contact.
struct OutroEnderecoFornec {
    // The address part has its own description type, shared with the main address; the contact
    // part is smaller than ContatoFornec, with no position.
    EnderecoParceiro endereco;
    CampoParceiro<QLineEdit> contato, fone, celular, fax, radio;
};

// Same split as for the contacts: this step creates and fills the form's pointers,
// PoeOutroEnderecoFornec lays out. The CEP is ordered after the district here, while the main
// address in MontaFornecedor asks for it after the state.
void CriaOutroEnderecoFornec(QWidget* p, const OutroEnderecoFornec& o)
{
    CriaEnderecoParceiro(p, o.endereco, OrdemCepParceiro::DepoisDoBairro, 12, kLarguraRotuloFornec);
    o.contato.membro = EdtParceiro(p, o.contato.nome, 25);
    o.fone.membro = CriaMascaraTela(p, o.fone.nome, "(00) 0000-0000");
    o.celular.membro = CriaMascaraTela(p, o.celular.nome, "(00) 00000-0000");
    o.fax.membro = CriaMascaraTela(p, o.fax.nome, "(00) 0000-0000");
    o.radio.membro = EdtParceiro(p, o.radio.nome, 15);
}

void PoeOutroEnderecoFornec(TGradeTela& g, const OutroEnderecoFornec& o, const QString& titulo)
{
    g.titulo(titulo);
    PoeEnderecoParceiro(g, o.endereco, {.rotuloEstado = "Estado"});
    g.campo(QStringLiteral("Contato"), o.contato.membro);
    g.campo(QStringLiteral("Telefone"), o.fone.membro);
    g.campo(QStringLiteral("Celular"), o.celular.membro);
    g.campo(QStringLiteral("Fax"), o.fax.membro);
    g.campo(QStringLiteral("Rádio"), o.radio.membro);
}

} // namespace

// ------------------------------------------------------------------ construction

TFrm_DetalhesFornec::TFrm_DetalhesFornec(QWidget* parent) : TEditorParceiro(parent, "Frm_DetalhesFornec")
{
    // As a lookup's "Incluir" form it asks for the supplier register's right (a carrier or
    // creditor lookup names its own entry).
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("FornecedoresProdutos"));
    // The order of these steps matters. Panel1 enters the layout before the pages are created, and
    // the pages appear as tabs in the order of their NovaPagina calls: supplier, complementary
    // information, remarks.
    MontaBarra();
    layout_->addWidget(Panel1);
    CriaPaginas();
    MontaFornecedor();
    MontaInformacoes();
    NovaPagina(TabSheet1, "TabSheet1", QStringLiteral("Observações"));
    auto* obs = new QVBoxLayout(TabSheet1);
    Edt_Obs = new QPlainTextEdit(TabSheet1);
    Edt_Obs->setObjectName(QStringLiteral("Edt_Obs"));
    obs->addWidget(Edt_Obs);

    // Codes take only digits and Backspace; the CNPJ's mask takes letters too.
    for (QLineEdit* e : {Edt_Cep, Edt_CepEntr, Edt_CepCob, edt_Bairro, Edt_Baientr, Edt_Baicob, Edt_Cidade,
                         Edt_CidEntr, Edt_CidCob})
        e->setProperty(kSoDigitos, true);
    // These are the eleven edits that DescricoesF2 checks, five on the first page and six on the
    // second. SaidaDeCampo uses the list to decide that leaving a field needs that check. It
    // copies pointers, so it can be filled only after both Monta methods have created the edits.
    codigos_ = {Edt_Ramo, Edt_PlanoDeContas, edt_Bairro, Edt_Cidade, Edt_Estado, Edt_Baientr, Edt_Baicob,
                Edt_CidEntr, Edt_CidCob, Edt_EstEntr, Edt_EstCob};
    // Leaving one of these goes to CepExit instead of the code check.
    ceps_ = {Edt_Cep, Edt_CepEntr, Edt_CepCob};
    // From here on the steps read the widget pointers, so none of them may move above the Monta
    // methods. DeclaraCampos fills the lists that PreencheDaLista and Grava depend on.
    LigaBuscas();
    VigiaCampos();
    Dicas();
    DeclaraCampos();
    resize(922, 613);
}

TFrm_DetalhesFornec::~TFrm_DetalhesFornec()
{
    // The comparison keeps an older editor, destroyed late, from clearing a global that already
    // points to a newer one.
    if (Frm_DetalhesFornec == this)
        Frm_DetalhesFornec = nullptr;
}

void TFrm_DetalhesFornec::MontaBarra()
{
    CriaBarra();
    Btn_salvar = BotaoDaBarra("Btn_salvar", QStringLiteral("Salvar"));
    BtnFinanceiro = BotaoDaBarra("BtnFinanceiro", QStringLiteral("Financeiro"));
    BtnPedidos = BotaoDaBarra("BtnPedidos", QStringLiteral("Pedidos"));
    BtnCompras = BotaoDaBarra("BtnCompras", QStringLiteral("Compras"));
    BtnprodCompras = BotaoDaBarra("BtnprodCompras", QStringLiteral("Prd.Compra"));
    Btn_Sair = BotaoDaBarra("Btn_Sair", QStringLiteral("Sair"));
    connect(Btn_salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(Btn_Sair, &QPushButton::clicked, this, &TFrm_DetalhesFornec::Btn_SairClick);
    connect(BtnFinanceiro, &QPushButton::clicked, this, &TFrm_DetalhesFornec::BtnFinanceiroClick);
    connect(BtnPedidos, &QPushButton::clicked, this, &TFrm_DetalhesFornec::BtnPedidosClick);
    connect(BtnCompras, &QPushButton::clicked, this, &TFrm_DetalhesFornec::BtnComprasClick);
    connect(BtnprodCompras, &QPushButton::clicked, this, &TFrm_DetalhesFornec::BtnprodComprasClick);
    // Purchases start disabled; PreencheDaLista enables the button when a function has been
    // installed in ConsultaComprasFornecedor.
    BtnCompras->setEnabled(false);
}

// A single hook for the whole program, created on the first call and returned by reference so that
// another module can assign the purchases window to it. Until then it is empty, and the users here
// test it before calling.
std::function<void(int fornecedor, const QString& fantasia)>& ConsultaComprasFornecedor()
{
    static std::function<void(int, const QString&)> consulta;
    return consulta;
}

// Works in two halves: first every widget is created, then the grid places them. The local
// descriptions contato1, contato2 and endereco serve both halves, so a widget is named once and
// the two halves cannot disagree about it.
void TFrm_DetalhesFornec::MontaFornecedor()
{
    QWidget* p = NovaPagina(TsFornecedor, "TsFornecedor", QStringLiteral("  Fornecedor  "));

    LblCodigo = CriaRotuloTela(p, "LblCodigo", kLarguraRotuloFornec);
    // The position of each item is what gets stored: Grava turns 0, 1 and 2 into F, C and T, and
    // PreencheDaLista does the reverse. Items may be reworded, but inserting or reordering them
    // needs both methods changed.
    Rg_Tipo = new TRadioGroup(QStringLiteral("Tipo"),
                               {QStringLiteral("Fornecedor"), QStringLiteral("Outro fornecedor"), QStringLiteral("Transportador")}, p);
    Rg_Tipo->setObjectName(QStringLiteral("Rg_Tipo"));
    Rg_Tipo->EmLinha();
    Rg_Tipo->setItemIndex(0);
    RgStatus = new TRadioGroup(QStringLiteral("Status "), {QStringLiteral("Ativo"), QStringLiteral("Inativo")}, p);
    RgStatus->setObjectName(QStringLiteral("RgStatus"));
    RgStatus->EmLinha();
    RgStatus->setItemIndex(0);
    Edt_Cgc = CriaMascaraTela(p, "Edt_Cgc", kMascaraCnpjLivre);
    Btn_ConsultaCNPJReceita = CriaBotaoTela(p, "Btn_ConsultaCNPJReceita", QStringLiteral("Consulta CNPJ Receita"));
    connect(Btn_ConsultaCNPJReceita, &QPushButton::clicked, this, &TFrm_DetalhesFornec::Btn_ConsultaCNPJReceitaClick);
    Edt_Cpf = CriaMascaraTela(p, "Edt_Cpf", "000.000.000-00");
    Edt_Razao = EdtParceiro(p, "Edt_Razao", 62);
    Edt_fantasia = EdtParceiro(p, "Edt_fantasia", 62);
    Edt_InscEst = EdtParceiro(p, "Edt_InscEst", 20);
    Edt_InscMuni = EdtParceiro(p, "Edt_InscMuni", 15);
    Edt_Suframa = EdtParceiro(p, "Edt_Suframa", 9);
    // Here too the position counts and not the text: 0, 1 and 2 are saved as "1", "2" and "9". A
    // new party starts at position 0.
    Cbx_IndIeDest = new QComboBox(p);
    Cbx_IndIeDest->setObjectName(QStringLiteral("Cbx_IndIeDest"));
    Cbx_IndIeDest->addItems({QStringLiteral("1=Contribuinte ICMS (informar IE)"), QStringLiteral("2=Contribuinte isento IE"),
                             QStringLiteral("9=Não Contribuinte, que pode ou não possuir inscrição")});
    Cbx_IndIeDest->setCurrentIndex(0);
    // Ten digits in groups of 2, 2, 2 and 4. The dots belong to the display, which is why
    // DescricoesF2 takes the mask off before it searches.
    Edt_PlanoDeContas = CriaMascaraTela(p, "Edt_PlanoDeContas", "00.00.00.0000");
    BtnPlano = CriaBotaoTela(p, "BtnPlano", QStringLiteral("..."));
    LblPlano = CriaRotuloTela(p, "LblPlano", kLarguraRotuloFornec);
    CriaCodigoParceiro(p, {{Edt_Ramo, "Edt_Ramo"}, {BtnSetor, "BtnSetor"}, {LblRamo, "LblRamo"}}, 3, CaixaParceiro::Maiusculas,
                       kLarguraRotuloFornec);
    const ContatoFornec contato1 = {{Edt_Contato, "Edt_Contato"}, {edt_Telef, "edt_Telef"}, {edt_Cel1, "edt_Cel1"},
                                    {edt_Fax, "edt_Fax"}, {Edt_Radio, "Edt_Radio"}, {Edt_Cargo1, "Edt_Cargo1"}};
    CriaContatoFornec(p, contato1);
    const ContatoFornec contato2 = {{Edt_contato2, "Edt_contato2"}, {edt_tel2, "edt_tel2"}, {edt_Cel2, "edt_Cel2"},
                                    {Edt_Fax2, "Edt_Fax2"}, {Edt_Radio1, "Edt_Radio1"}, {Edt_Cargo2, "Edt_Cargo2"}};
    CriaContatoFornec(p, contato2);
    const EnderecoParceiro endereco = {
        {edt_logra, "edt_logra"}, {Edt_End, "Edt_End"}, {edt_numero, "edt_numero"}, {edt_complemento, "edt_complemento"},
        {Edt_Cep, "Edt_Cep"},
        {{edt_Bairro, "edt_Bairro"}, {BtnBaiRes, "BtnBaiRes"}, {LblBaiRes, "LblBaiRes"}},
        {{Edt_Cidade, "Edt_Cidade"}, {BtnCidRes, "BtnCidRes"}, {LblCidRes, "LblCidRes"}},
        {{Edt_Estado, "Edt_Estado"}, {BtnEstRes, "BtnEstRes"}, {LblUfRes, "LblUfRes"}}};
    CriaEnderecoParceiro(p, endereco, OrdemCepParceiro::DepoisDoEstado, 12, kLarguraRotuloFornec);
    Edt_Site = EdtParceiro(p, "Edt_Site", 50);
    BtnSite = CriaBotaoTela(p, "BtnSite", QStringLiteral("Visitar Site"));
    Edt_Email = EdtParceiro(p, "Edt_Email", 50, CaixaParceiro::Minusculas);
    BtnEnviar = CriaBotaoTela(p, "BtnEnviar", QStringLiteral("Enviar email"));

    TGradeTela g(p, 3);
    g.campo(QStringLiteral("Código"), LblCodigo);
    g.sozinho(Rg_Tipo);
    g.sozinho(RgStatus);
    g.campo(QStringLiteral("CNPJ"), Edt_Cgc);
    g.sozinho(Btn_ConsultaCNPJReceita);
    g.campo(QStringLiteral("CPF"), Edt_Cpf);
    g.campo(QStringLiteral("Razão social"), Edt_Razao, 2);
    g.campo(QStringLiteral("Nome fantasia"), Edt_fantasia);
    g.campo(QStringLiteral("Inscrição estadual"), Edt_InscEst);
    g.campo(QStringLiteral("Inscrição municipal"), Edt_InscMuni);
    g.campo(QStringLiteral("Código na Suframa"), Edt_Suframa);
    g.sozinho(Cbx_IndIeDest, 2);
    // An account's name is long ("COMPRAS DE MERCADORIAS PARA REVENDA"): two columns, read whole.
    g.codigo(QStringLiteral("Plano de contas"), Edt_PlanoDeContas, BtnPlano, LblPlano, 2);
    g.codigo(QStringLiteral("Ramo"), Edt_Ramo, BtnSetor, LblRamo);
    PoeContatoFornec(g, contato1, QStringLiteral("1º Contato"));
    PoeContatoFornec(g, contato2, QStringLiteral("2º Contato"));
    g.titulo(QStringLiteral("Endereço"));
    PoeEnderecoParceiro(g, endereco, {.rotuloEstado = "Estado"});
    g.campo(QStringLiteral("Site"), Edt_Site, 2);
    g.sozinho(BtnSite);
    g.campo(QStringLiteral("E-mail"), Edt_Email, 2);
    g.sozinho(BtnEnviar);
    g.fim();
}

// The numbering of the members does not follow the blocks: Edt_Nomeb1 is the name of the second
// bank, while Edt_Radio2 and Edt_Radio3 belong to the delivery and billing contacts. Edt_Radio1 is
// on the first page, with the second contact.
void TFrm_DetalhesFornec::MontaInformacoes()
{
    QWidget* p = NovaPagina(TsInformacoes, "TsInformacoes", QStringLiteral("Informações Complementares"));

    Edt_Banco = EdtParceiro(p, "Edt_Banco", 20);
    Edt_Nomeb = EdtParceiro(p, "Edt_Nomeb", 20);
    Edt_Agencia = EdtParceiro(p, "Edt_Agencia", 20);
    Edt_Conta = EdtParceiro(p, "Edt_Conta", 10);
    Edt_Banco2 = EdtParceiro(p, "Edt_Banco2", 20);
    Edt_Nomeb1 = EdtParceiro(p, "Edt_Nomeb1", 20);
    Edt_Agencia2 = EdtParceiro(p, "Edt_Agencia2", 20);
    Edt_conta2 = EdtParceiro(p, "Edt_conta2", 10);

    // Position in this braced list decides which field each widget serves: street type, street,
    // number, complement and CEP, then the district, city and state groups, then the contact. The
    // button names give no help, since BitBtn1 opens the districts and BitBtn3 the states.
    const OutroEnderecoFornec entrega = {
        {{Edt_LOGRADOUROENTR, "Edt_LOGRADOUROENTR"}, {Edt_EndEntr, "Edt_EndEntr"}, {Edt_NumeroEntr, "Edt_NumeroEntr"},
         {Edt_ComplementoEntr, "Edt_ComplementoEntr"}, {Edt_CepEntr, "Edt_CepEntr"},
         {{Edt_Baientr, "Edt_Baientr"}, {BitBtn1, "BitBtn1"}, {LblBaiEntr, "LblBaiEntr"}},
         {{Edt_CidEntr, "Edt_CidEntr"}, {btncidentr, "btncidentr"}, {LblCidEntr, "LblCidEntr"}},
         {{Edt_EstEntr, "Edt_EstEntr"}, {BitBtn3, "BitBtn3"}, {LblUfEntr, "LblUfEntr"}}},
        {Edt_ContEntr, "Edt_ContEntr"}, {Edt_FoneEntr, "Edt_FoneEntr"}, {Edt_CelEntr, "Edt_CelEntr"},
        {Edt_FaxEntr, "Edt_FaxEntr"}, {Edt_Radio2, "Edt_Radio2"}};
    CriaOutroEnderecoFornec(p, entrega);
    const OutroEnderecoFornec cobranca = {
        {{Edt_LogradouroCob, "Edt_LogradouroCob"}, {Edt_EndCob, "Edt_EndCob"}, {Edt_NumeroCob, "Edt_NumeroCob"},
         {Edt_ComplementoCob, "Edt_ComplementoCob"}, {Edt_CepCob, "Edt_CepCob"},
         {{Edt_Baicob, "Edt_Baicob"}, {BitBtn4, "BitBtn4"}, {LblBaiCob, "LblBaiCob"}},
         {{Edt_CidCob, "Edt_CidCob"}, {BitBtn5, "BitBtn5"}, {LblCidCob, "LblCidCob"}},
         {{Edt_EstCob, "Edt_EstCob"}, {BitBtn6, "BitBtn6"}, {LblUfCob, "LblUfCob"}}},
        {Edt_ContCob, "Edt_ContCob"}, {Edt_FoneCob, "Edt_FoneCob"}, {Edt_CelCob, "Edt_CelCob"},
        {Edt_FaxCob, "Edt_FaxCob"}, {Edt_Radio3, "Edt_Radio3"}};
    CriaOutroEnderecoFornec(p, cobranca);

    TGradeTela g(p, 4);
    g.titulo(QStringLiteral("Dados bancários"));
    g.campo(QStringLiteral("Código do banco"), Edt_Banco);
    g.campo(QStringLiteral("Nome do banco"), Edt_Nomeb);
    g.campo(QStringLiteral("Agência"), Edt_Agencia);
    g.campo(QStringLiteral("Conta"), Edt_Conta);
    g.campo(QStringLiteral("Código do banco"), Edt_Banco2);
    g.campo(QStringLiteral("Nome do banco"), Edt_Nomeb1);
    g.campo(QStringLiteral("Agência"), Edt_Agencia2);
    g.campo(QStringLiteral("Conta"), Edt_conta2);
    PoeOutroEnderecoFornec(g, entrega, QStringLiteral("Endereço de entrega"));
    PoeOutroEnderecoFornec(g, cobranca, QStringLiteral("Endereço de cobrança"));
    g.fim();
}

// Describes every code lookup once, in a table of button, kind, edit and label, and derives from
// it the button clicks, the F2 key and the context menus. A new code field needs a row here, and
// its edit in the popup list if it is to have a menu.
void TFrm_DetalhesFornec::LigaBuscas()
{
    struct LigacaoBuscaFornec {
        QPushButton* botao;
        BuscaFornec tipo;
        QLineEdit* edit;
        QLabel* rotulo;
    };
    const LigacaoBuscaFornec ligacoes[] = {
        {BtnSetor, BuscaFornec::Ramo, Edt_Ramo, LblRamo},
        {BtnPlano, BuscaFornec::Plano, Edt_PlanoDeContas, LblPlano},
        {BtnBaiRes, BuscaFornec::Bairro, edt_Bairro, LblBaiRes},
        {BitBtn1, BuscaFornec::Bairro, Edt_Baientr, LblBaiEntr},
        {BitBtn4, BuscaFornec::Bairro, Edt_Baicob, LblBaiCob},
        {BtnCidRes, BuscaFornec::Cidade, Edt_Cidade, LblCidRes},
        {btncidentr, BuscaFornec::Cidade, Edt_CidEntr, LblCidEntr},
        {BitBtn5, BuscaFornec::Cidade, Edt_CidCob, LblCidCob},
        {BtnEstRes, BuscaFornec::Estado, Edt_Estado, LblUfRes},
        {BitBtn3, BuscaFornec::Estado, Edt_EstEntr, LblUfEntr},
        {BitBtn6, BuscaFornec::Estado, Edt_EstCob, LblUfCob},
    };
    for (const LigacaoBuscaFornec& l : ligacoes) {
        // The lambda copies the kind, the edit and the label, because the row is part of a local
        // array that is gone by the time the button is pressed.
        connect(l.botao, &QPushButton::clicked, this,
                [this, tipo = l.tipo, e = l.edit, r = l.rotulo] { AbreBuscaFornec(tipo, e, r); });
        // F2 in the code opens its lookup, as in the client's and the store's editors.
        TeclaF2AbreBusca(l.edit, l.botao);
    }

    // The popup of a code edit opens the lookup of that very edit, whichever address it belongs to.
    auto popup = [this, &ligacoes](const char* nome, const QString& texto, std::initializer_list<QLineEdit*> edits) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(nome));
        QAction* item = menu->addAction(texto);
        // The menu outlives this method, so its handler takes a copy of the whole table. The
        // enclosing lambda can hold it by reference, since it runs only while LigaBuscas does.
        connect(item, &QAction::triggered, this, [this, ligacoes] {
            // The target is the edit that last asked for the menu. Without one the item does
            // nothing; otherwise the table is searched for its row, so that for Edt_CidCob the
            // city lookup opens with LblCidCob as its label.
            QLineEdit* alvo = alvoPopup_.data();
            if (!alvo)
                return;
            for (const LigacaoBuscaFornec& l : ligacoes)
                if (l.edit == alvo) {
                    AbreBuscaFornec(l.tipo, l.edit, l.rotulo);
                    return;
                }
        });
        for (QLineEdit* e : edits) {
            // With this policy Qt emits a signal in place of showing the line edit's standard
            // menu, so the usual cut and paste entries do not appear on these edits.
            e->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(e, &QWidget::customContextMenuRequested, this, [this, menu, e](const QPoint& ponto) {
                // One menu serves up to three edits, so the edit has to be recorded before the
                // menu opens. popup returns at once and the choice comes later. The signal gives
                // the point in the edit's coordinates, hence the conversion to the screen's.
                alvoPopup_ = e;
                menu->popup(e->mapToGlobal(ponto));
            });
        }
        return menu;
    };
    PopupBairro = popup("PopupBairro", QString(), {edt_Bairro, Edt_Baientr, Edt_Baicob});
    PopupCidade = popup("PopupCidade", QString(), {Edt_Cidade, Edt_CidEntr, Edt_CidCob});
    PopupEstado = popup("PopupEstado", QString(), {Edt_Estado, Edt_EstEntr, Edt_EstCob});
    PopupPlano = popup("PopupPlano", QStringLiteral("Tabela de Plano de Contas "), {Edt_PlanoDeContas});
    PopupRamo = popup("PopupRamo", QString(), {Edt_Ramo});

    connect(BtnSite, &QPushButton::clicked, this, &TFrm_DetalhesFornec::BtnSiteClick);
    connect(BtnEnviar, &QPushButton::clicked, this, &TFrm_DetalhesFornec::BtnEnviarClick);
}

// Whether hints exist is decided once, while the editor is being built: changing MostraHint
// affects the next editor and not this one. The hint window is created before the hints are added
// to it.
void TFrm_DetalhesFornec::Dicas()
{
    if (!Frm_principal || Frm_principal->MostraHint == QLatin1String("N"))
        return;
    CriaJanelaDicas(this);
    const QString k40 = QStringLiteral("Este campo deverá ser preenchido \rcom até 40 caracteres alfanuméricos");
    const QString k30 = QStringLiteral("Este campo deverá ser preenchido \rcom até 30 caracteres alfanuméricos");
    const QString k20 = QStringLiteral("Este campo deverá ser preenchido \rcom até 20 caracteres alfanuméricos");
    const QString k10 = QStringLiteral("Este campo deverá ser preenchido \rcom até 10 caracteres alfanuméricos");
    const QString k15 = QStringLiteral("Este campo deverá ser preenchido \rcom até 15 caracteres alfanuméricos");
    // These texts only inform. The lengths and characters a field really accepts come from the
    // calls that create it in the Monta methods.
    const QList<QPair<QWidget*, QString>> dicas = {
        {Edt_Cgc, QStringLiteral("Este campo deverá ser preenchido com 14 caracteres\rnuméricos.     Só será aceito CNPJ correto.")},
        {Edt_InscEst, k15}, {Edt_InscMuni, k15},
        {Edt_Razao, k40}, {Edt_Contato, k40}, {Edt_contato2, k40}, {Edt_End, k40},
        {Edt_fantasia, k30}, {edt_Bairro, k30}, {Edt_Cidade, k30},
        {edt_Telef, k20}, {edt_Cel1, k20}, {edt_Fax, k20}, {Edt_Cargo1, k20}, {edt_tel2, k20}, {edt_Cel2, k20},
        {Edt_Cargo2, k20}, {Edt_Banco, k20}, {Edt_Agencia, k20}, {Edt_Banco2, k20}, {Edt_Agencia2, k20},
        {Edt_Conta, k10}, {Edt_conta2, k10},
        {Edt_PlanoDeContas, QStringLiteral("Este campo deverá ser preenchido com até 12 caracteres numéricos. \r"
                                           "Tecle <F2> ou clique no botão para pesquisar na tabela.")},
        {Edt_Estado, QStringLiteral("Este campo deverá ser preenchido \rcom 2 caracteres alfanuméricos")},
        {Edt_Cep, QStringLiteral("Este campo deverá ser preenchido \rcom 8 caracteres numéricos")},
        {Edt_Ramo, QStringLiteral("Este campo deverá ser preenchido com até 3 caracteres alfanuméricos. \r"
                                  "Tecle <F2> ou clique no botão para pesquisar na tabela.")},
        {Edt_Site, QStringLiteral("Este campo deverá ser preenchido \rcom até 50 caracteres alfanuméricos, não esquecendo do www")},
        {Edt_Email, QStringLiteral("Este campo deverá ser preenchido \rcom até 50 caracteres alfanuméricos não esquecendo do @")},
    };
    for (const auto& [edit, texto] : dicas)
        AdicionaDica(edit, 1, texto, QStringLiteral("Informação"));
}

// ------------------------------------------------------------------ what the list prepares

void TFrm_DetalhesFornec::PreparaInclusao()
{
    // Drops a row kept from an earlier reading, so that an inclusion has no stored row to be
    // compared with. The code label is cleared too, since Grava gives the new party its number
    // only at the save.
    lido_.Limpa();
    LblCodigo->clear();
    for (QPushButton* b : {BtnFinanceiro, BtnPedidos, BtnCompras, BtnprodCompras})
        b->hide();
}

void TFrm_DetalhesFornec::DeclaraCampos()
{
    using C = FormaCampo;
    // These pairs drive both directions: PreencheDaLista fills the widgets from them and Grava
    // collects the values to write. A field added here is thus loaded and saved without further
    // code. The third item, where present, chooses how the value is converted. STATUS, TIPO and
    // INDIEDEST are missing because they come from choices by position, which those two methods
    // translate themselves.
    campos_ = {
        {Edt_fantasia, "FANTASIAFORNEC"}, {Edt_Razao, "RAZAO"}, {Edt_End, "ENDERECO"}, {edt_Bairro, "CDBAI", C::Inteiro},
        {Edt_Cidade, "CDCID", C::Inteiro}, {Edt_Cep, "CEP", C::Cep}, {Edt_Cgc, "CGC", C::Cnpj}, {Edt_Obs, "OBS", C::Observacao},
        {Edt_Radio, "RADIO"}, {Edt_Radio1, "RADIO1"}, {Edt_Suframa, "SUFRAMA"}, {Edt_Cpf, "CPF", C::Cpf},
        {Edt_Nomeb, "NOMEB"}, {Edt_Nomeb1, "NOMEB1"}, {Edt_InscEst, "INSCEST"}, {edt_Fax, "FAX", C::Digitos},
        {Edt_Fax2, "FAX2", C::Digitos}, {Edt_Contato, "CONTATO"}, {edt_Cel1, "CELULAR", C::Digitos},
        {edt_Telef, "TELEFONE", C::Digitos}, {Edt_Cargo1, "CARGO"}, {Edt_contato2, "CONTATO2"},
        {edt_Cel2, "CELULAR2", C::Digitos}, {Edt_Cargo2, "CARGO2"}, {edt_tel2, "TELEFONE2", C::Digitos},
        {Edt_Banco, "BANCO"}, {Edt_Agencia, "AGENCIA"}, {Edt_Conta, "CONTA"}, {Edt_Banco2, "BANCO2"},
        {Edt_Agencia2, "AGENCIA2"}, {Edt_conta2, "CONTA2"}, {Edt_Estado, "CDUF"}, {Edt_Site, "SITE"},
        {Edt_Email, "EMAIL"}, {Edt_InscMuni, "INSCMUNI"}, {Edt_Ramo, "CDRAT"}, {Edt_PlanoDeContas, "CDPLAN", C::Plano},
        {edt_logra, "LOGRADOURO", C::Lista}, {edt_complemento, "COMPLEMENTO"}, {edt_numero, "NUMERO"}};
    // The columns of the ENDFORNEC row. RADIO1 here is another column than the RADIO1 of FORNEC
    // above: this one holds the delivery radio, the other the second contact's. The two lists must
    // stay separate, because each is read from and written to its own table.
    camposEndereco_ = {
        {Edt_LOGRADOUROENTR, "LOGRADOUROENTR", C::Lista}, {Edt_EndEntr, "ENDENTR"}, {Edt_NumeroEntr, "NUMEROENTR"},
        {Edt_ComplementoEntr, "COMPLEMENTOENTR"}, {Edt_Baientr, "BAIENTR", C::Inteiro}, {Edt_CepEntr, "CEPENTR", C::Mascara},
        {Edt_CidEntr, "CIDENTR", C::Inteiro}, {Edt_EstEntr, "ESTENTR"}, {Edt_ContEntr, "CONTENTR"},
        {Edt_FoneEntr, "FONEENTR", C::Digitos}, {Edt_CelEntr, "CELENTR", C::Digitos}, {Edt_FaxEntr, "FAXENTR", C::Digitos},
        {Edt_LogradouroCob, "LOGRADOUROCOB", C::Lista}, {Edt_EndCob, "ENDCOB"}, {Edt_NumeroCob, "NUMEROCOB"},
        {Edt_ComplementoCob, "COMPLEMENTOCOB"}, {Edt_Baicob, "BAICOB", C::Inteiro}, {Edt_CepCob, "CEPCOB", C::Mascara},
        {Edt_CidCob, "CIDCOB", C::Inteiro}, {Edt_EstCob, "ESTCOB"}, {Edt_ContCob, "CONTCOB"},
        {Edt_FoneCob, "FONECOB", C::Digitos}, {Edt_CelCob, "CELCOB", C::Digitos}, {Edt_FaxCob, "FAXCOB", C::Digitos},
        {Edt_Radio2, "RADIO1"}, {Edt_Radio3, "RADIO2"}};
    DeclaraColunasCamposTela(this, QStringLiteral("FORNEC"), campos_);
    DeclaraColunasCamposTela(this, QStringLiteral("ENDFORNEC"), camposEndereco_);
}

// Loads the party from the list's current row, then reads its address row with a query of its own.
// The code label has to be filled before that query, which takes its key from it.
void TFrm_DetalhesFornec::PreencheDaLista(Query& linha)
{
    auto texto = [&](const char* coluna) { return linha.fieldByName(QString::fromLatin1(coluna)).asString(); };
    // Keeps the row as it was read. Grava hands it to PreparaLinhaParceiro, and asks it for the
    // message when the update touches no row.
    lido_.Guarda(QStringLiteral("FORNEC"), {{QStringLiteral("CDFRN"), linha.fieldByName(QStringLiteral("CDFRN")).value()}}, linha);
    const QString tipo = texto("TIPO");
    // "C" selects position 1 and "T" position 2; anything else, "F" included, selects 0. A row
    // with an unexpected letter is therefore shown as a supplier and saved as "F".
    Rg_Tipo->setItemIndex(tipo == QLatin1String("C") ? 1 : tipo == QLatin1String("T") ? 2 : 0);
    LblCodigo->setText(texto("CDFRN"));
    // Removes the descriptions of the main address before the new codes arrive; DescricoesF2 looks
    // them up again when the form is shown.
    for (QLabel* l : {LblBaiRes, LblCidRes, LblUfRes})
        l->clear();

    PreencheCamposTela(campos_, linha);
    const QString status = texto("STATUS");
    // Only "I" counts as inactive; any other content shows as active and is saved as "A".
    RgStatus->setItemIndex(status == QLatin1String("I") ? 1 : 0);
    const QString ind = texto("INDIEDEST");
    // "1" gives position 0 and "2" position 1. Everything else, an empty column included, gives
    // position 2 and is saved as "9".
    Cbx_IndIeDest->setCurrentIndex(ind == QLatin1String("1") ? 0 : ind == QLatin1String("2") ? 1 : 2);

    MostraPagina(TsFornecedor);
    if (DmQuiroval) {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("Select * from EndFornec where cdFrn=:CdFrn"));
        q.setParam(QStringLiteral("CdFrn"), InteiroParceiro(LblCodigo->text()));
        q.open();
        // A party may have no address row. The fields of the second page are then left as they
        // were.
        if (!q.eof()) {
            PreencheCamposTela(camposEndereco_, q);
        }
    }

    // Other creditors have payables only; suppliers and carriers their orders and products too.
    const bool outros = Frm_principal && Frm_principal->TipoFornecedor == QLatin1String("Outros Fornecedores");
    BtnFinanceiro->setEnabled(true);
    for (QPushButton* b : {BtnPedidos, BtnCompras, BtnprodCompras})
        b->setVisible(!outros);
    BtnPedidos->setEnabled(true);
    // Enabled only if the hook holds a function. std::function converts to bool explicitly, so the
    // cast is required in an argument.
    BtnCompras->setEnabled(static_cast<bool>(ConsultaComprasFornecedor()));
    BtnprodCompras->setEnabled(true);
}

// ------------------------------------------------------------------ showing

void TFrm_DetalhesFornec::FormShow()
{
    // Shown from a menu context other than "Tabelas", the editor first runs the creditor window.
    // It is modal, so the mode and the party type tested further down are read after it has
    // closed.
    if (Frm_principal) {
        Frm_principal->DestacaPainel(Panel1);
        if (Frm_principal->ContextoMenu != QLatin1String("Tabelas")) {
            Frm_CredorFornecedor = new TFrm_CredorFornecedor;
            ui::modal(Frm_CredorFornecedor);
            // Must come after PreencheDaLista, which enables these buttons. Disabling them also
            // stops their Ctrl keys, because TeclaDoEditor tests isEnabled.
            for (QPushButton* b : {BtnFinanceiro, BtnPedidos, BtnCompras})
                b->setEnabled(false);
        }
    }
    if (Inclusao()) {
        // No party yet: nothing to consult.
        for (QPushButton* b : {BtnFinanceiro, BtnPedidos, BtnCompras, BtnprodCompras})
            b->hide();
    }
    // Brings the first page forward before the code check below, because DescricoesF2 looks only
    // at the page in front.
    MostraPagina(TsFornecedor);
    if (Frm_principal && Frm_principal->TipoFornecedor == QLatin1String("Transportadores"))
        PageControle->setTabText(PageControle->indexOf(TsFornecedor), QStringLiteral("Transportador"));
    // An altered party whose line of business is unknown is not shown: the check has told why.
    if (!DescricoesF2() && Alteracao() && !Edt_Ramo->text().trimmed().isEmpty() && LblRamo->text().isEmpty()) {
        // DescricoesF2 stands first in the condition so that the label is tested as the check left
        // it. A wrong city with a known line of business therefore keeps the editor open; a filled
        // Edt_Ramo whose label stays empty closes it.
        saindo_ = true;
        // The form is still being shown at this point, so the closing is queued and runs when
        // control is back in the event loop.
        QMetaObject::invokeMethod(this, [this] { Fecha(); }, Qt::QueuedConnection);
        return;
    }
    Edt_Cgc->setFocus();
    setGeometry(105, 113, 922, 613);
}

void TFrm_DetalhesFornec::PageControleChange(int pagina)
{
    // Acts when the complementary page comes forward, and not while mudandoPagina_ is set. Going
    // to another page checks nothing here.
    if (mudandoPagina_ || PageControle->widget(pagina) != TsInformacoes)
        return;
    Edt_LOGRADOUROENTR->setFocus();
    // The delivery and billing codes are not covered by the check made in FormShow, so their
    // descriptions are looked up when their page opens.
    DescricoesF2();
}

// ------------------------------------------------------------------ keys and field exits

bool TFrm_DetalhesFornec::TeclaDoEditor(QWidget* campo, const QKeyEvent* k)
{
    // Returns true for a key it has handled and false for the rest. Ctrl with F, P, C or R stands
    // for the Financeiro, Pedidos, Compras and Prd.Compra buttons.
    if (k->modifiers() & Qt::ControlModifier) {
        // The consultations by key, only while their button is there to press.
        QPushButton* botao = k->key() == Qt::Key_F   ? BtnFinanceiro
                             : k->key() == Qt::Key_P ? BtnPedidos
                             : k->key() == Qt::Key_C ? BtnCompras
                             : k->key() == Qt::Key_R ? BtnprodCompras
                                                     : nullptr;
        // isVisibleTo asks whether the button itself was hidden, as for a new party or another
        // creditor, regardless of whether the form is on screen. Going through click keeps the key
        // and the mouse on the same path.
        if (botao && botao->isVisibleTo(this) && botao->isEnabled()) {
            botao->click();
            return true;
        }
    }
    if (k->key() == Qt::Key_F2 && campo == Edt_PlanoDeContas) {
        AbreBuscaFornec(BuscaFornec::Plano, Edt_PlanoDeContas, LblPlano);
        return true;
    }
    return false;
}

void TFrm_DetalhesFornec::SaidaDeCampo(QWidget* edit)
{
    // The cast gives null for a combo box, a memo or a button, and for those there is nothing to
    // check on leaving.
    auto* e = qobject_cast<QLineEdit*>(edit);
    if (!e)
        return;
    if (e == Edt_Cgc)
        Edt_CgcExit();
    else if (e == Edt_Cpf)
        Edt_CpfExit();
    else if (ceps_.contains(e))
        CepExit(e);
    else if (codigos_.contains(e)) {
        // The state is derived first so that the check that follows sees the state belonging to
        // the city just typed. For a code that is not a city this call does nothing.
        EstadoDaCidadeFornec(e);
        DescricoesF2();
    }
}

void TFrm_DetalhesFornec::EstadoDaCidadeFornec(QLineEdit* cidade)
{
    // The city gives its state, as in the client's and the store's editors.
    const std::pair<QLineEdit*, std::pair<QLineEdit*, QLabel*>> enderecos[] = {
        {Edt_Cidade, {Edt_Estado, LblUfRes}},
        {Edt_CidEntr, {Edt_EstEntr, LblUfEntr}},
        {Edt_CidCob, {Edt_EstCob, LblUfCob}},
    };
    // Looks for the address the edit belongs to: Edt_CidCob, for example, fills Edt_EstCob and
    // LblUfCob. An edit that is not one of the three cities matches no row and changes nothing.
    for (const auto& [edit, estado] : enderecos)
        if (edit == cidade)
            EstadoDaCidade(cidade->text(), estado.first, estado.second);
}

void TFrm_DetalhesFornec::Edt_CgcExit()
{
    const QString texto = Edt_Cgc->displayText();
    // Two cases pass without a check: the empty mask, so that the user can walk through the field,
    // and a number still equal to the stored one, so that an old record does not trap the focus.
    if (texto == kCnpjVazioFornec || DocumentoComoLido(Edt_Cgc))
        return;
    // The number is formatted before the check, which reads it back from the field's display. A
    // refused number stays in the field and the focus returns to it.
    Edt_Cgc->setText(FormataCnpj(texto));
    if (!VerificaCpfCnpj(Edt_Cgc->displayText(), QStringLiteral("Cgc")))
        Edt_Cgc->setFocus();
}

void TFrm_DetalhesFornec::Edt_CpfExit()
{
    SaidaCpfParceiro(Edt_Cpf);
}

void TFrm_DetalhesFornec::CepExit(QLineEdit* edit)
{
    const QString texto = edit->displayText();
    // An empty CEP is accepted for all three addresses.
    if (texto == kCepVazioFornec)
        return;
    // The result serves as answer and value: empty means refused, and the focus goes back;
    // otherwise it is the text to show in the field.
    const QString cep = CepVerificadoParceiro(texto);
    if (cep.isEmpty())
        edit->setFocus();
    else
        edit->setText(cep);
}

// ------------------------------------------------------------------ the code check

bool TFrm_DetalhesFornec::DescricoesF2()
{
    // Checks the codes of the page in front and returns false when one is refused. With the
    // remarks page in front the list stays empty. A caller that needs the main codes checked has
    // to bring TsFornecedor forward first, as FormShow does.
    const QString kBairro = QStringLiteral("O código do bairro não foi encontrado.");
    const QString kCidade = QStringLiteral("O código da cidade não foi encontrado.");
    // Mind the order: the lambda takes the table before the key, while CodigoConferido is built
    // with the key before the table. District and city codes are searched as numbers, the others
    // as text.
    const auto codigo = [](QLineEdit* e, QLabel* r, const char* campo, const char* tabela, const char* chave, bool numerico,
                           const QString& mensagem) {
        return CodigoConferido{e, r, QString::fromLatin1(campo), QString::fromLatin1(chave), QString::fromLatin1(tabela),
                               numerico ? BuscaCodigo::Numero : BuscaCodigo::Texto, mensagem};
    };
    QList<CodigoConferido> codigos;
    if (PageControle->currentWidget() == TsFornecedor) {
        CodigoConferido plano = codigo(Edt_PlanoDeContas, LblPlano, "DescrPlan", "PlanoDeContas", "CdPlan", false,
                                       QStringLiteral("o código do plano de contas não foi encontrado."));
        // The display text includes the dots of the mask: 11.01.02.0003 shows thirteen characters,
        // ten of them digits. The search value is therefore set separately, without the mask, and
        // trimmed so that an empty field counts as empty.
        plano.valor = TiraMascara(Edt_PlanoDeContas->displayText(), QStringLiteral("Plano")).trimmed();
        codigos = {codigo(Edt_Ramo, LblRamo, "DescrRat", "Ramo", "CdRat", false,
                          QStringLiteral("o código do ramo de atividade não foi encontrado.")),
                   plano,
                   codigo(Edt_Estado, LblUfRes, "DescrEst", "Estado", "CdEst", false,
                          QStringLiteral("A sigla do estado não foi encontrada.")),
                   codigo(edt_Bairro, LblBaiRes, "Bairro", "Bairro", "CodBai", true, kBairro),
                   codigo(Edt_Cidade, LblCidRes, "Cidade", "Cidade", "CodCid", true, kCidade)};
    } else if (PageControle->currentWidget() == TsInformacoes) {
        const QString kEstado = QStringLiteral("O código do estado não foi encontrado.");
        codigos = {codigo(Edt_Baientr, LblBaiEntr, "Bairro", "Bairro", "CodBai", true, kBairro),
                   codigo(Edt_Baicob, LblBaiCob, "Bairro", "Bairro", "CodBai", true, kBairro),
                   codigo(Edt_CidEntr, LblCidEntr, "Cidade", "Cidade", "CodCid", true, kCidade),
                   codigo(Edt_CidCob, LblCidCob, "Cidade", "Cidade", "CodCid", true, kCidade),
                   codigo(Edt_EstEntr, LblUfEntr, "DescrEst", "Estado", "CdEst", false, kEstado),
                   codigo(Edt_EstCob, LblUfCob, "DescrEst", "Estado", "CdEst", false, kEstado)};
    }
    // Called for a code that is refused. Storing the reason matters to Salva, which returns false
    // after this check without setting a reason itself.
    return ConfereDescricoes(codigos, [this](const CodigoConferido& c, const QString& motivo) {
        recusa_ = motivo;
        c.edit->setFocus();
    });
}

// ------------------------------------------------------------------ lookups

void TFrm_DetalhesFornec::AbreBuscaFornec(BuscaFornec tipo, QLineEdit* edit, QLabel* rotulo)
{
    // Describes the lookup for the given kind in b, then opens it for the edit and label received.
    // The same method serves the buttons, F2 and the context menus, and needs both the data module
    // and the main form.
    if (!DmQuiroval || !Frm_principal)
        return;
    TDmQuiroval& dm = *DmQuiroval;
    BuscaTelaCampo b;
    // Stays null for the chart of accounts, so that lookup comes without a form for including a
    // new entry.
    QDialog* inclusao = nullptr;
    switch (tipo) {
    case BuscaFornec::Ramo:
        b = {dm.Qr_Ramo, "select * from Ramo ", "Ramo", {}, {}, " order by CdRat",
             {{"cdRat", "Código"}, {"descrRat", "Descrição", 900}}, "cdRat", "DescrRat", "Ramos de atividade", {}, false,
             "RamosAtividade", "Pesquisa em ramos de atividade"};
        inclusao = InclusaoParceiro(new TFrm_DetalhesRam, "Inclusão de ramo");
        break;
    case BuscaFornec::Plano:
        b = {dm.Qr_PlanoDeContas, "select * from PlanoDeContas ", "PlanoDeContas", {}, {}, {},
             {{"cdPlan", "Código", 130}, {"DescrPlan", "Descrição", 747}}, "CdPlan", "DescrPlan", "Plano de contas", {}, true, {},
             "Pesquisa em plano de contas"};
        break;
    case BuscaFornec::Bairro:
        b = BuscaEnderecoParceiro(dm, TipoEndereco::Bairro, inclusao);
        break;
    case BuscaFornec::Cidade:
        b = BuscaEnderecoParceiro(dm, TipoEndereco::Cidade, inclusao, edit == Edt_CidEntr ? QString() : QStringLiteral(" order by Cidade"));
        break;
    case BuscaFornec::Estado:
        b = BuscaEnderecoParceiro(dm, TipoEndereco::Estado, inclusao);
        break;
    }
    // A city picked in the window changes the edit without the user leaving the field, so its
    // state is filled here as SaidaDeCampo would do.
    protegido([&] {
        if (AbreBusca(b, edit, rotulo, inclusao) && tipo == BuscaFornec::Cidade)
            EstadoDaCidadeFornec(edit);
    });
}

// ------------------------------------------------------------------ links

void TFrm_DetalhesFornec::BtnSiteClick()
{
    VisitaSite(Edt_Site->text());
}

void TFrm_DetalhesFornec::BtnEnviarClick()
{
    EnviaEmail(Edt_Email->text(), QStringLiteral("Por favor informe um e-mail válido."));
}

// ------------------------------------------------------------------ consultations

QString TFrm_DetalhesFornec::CodigoParte() const
{
    // The label is the one place where the code is kept: PreencheDaLista and Grava write it,
    // PreparaInclusao and a failed inclusion clear it. An empty result means a party not yet
    // saved.
    return LblCodigo->text().trimmed();
}

QString TFrm_DetalhesFornec::FantasiaParte() const
{
    // Prefers the name stored in the table, so that a consultation is titled with the saved name
    // and not with one being typed. Without a data module, without a code or with nothing found,
    // the name in the field is used.
    QString nome;
    if (DmQuiroval && !CodigoParte().isEmpty())
        protegido([&] {
            nome = BuscaCampoNumerico(QStringLiteral("FantasiaFornec"), QStringLiteral("CdFrn"), QStringLiteral("Fornec"),
                                      DmQuiroval->DbQuiroval, CodigoParte());
        });
    return nome.isEmpty() ? Edt_fantasia->text() : nome;
}

void TFrm_DetalhesFornec::BtnFinanceiroClick()
{
    AbreConsultaContasAPagarFornec(InteiroParceiro(CodigoParte()), FantasiaParte());
}

void TFrm_DetalhesFornec::BtnPedidosClick()
{
    AbreProdutosEmAberto(InteiroParceiro(CodigoParte()), FantasiaParte());
}

void TFrm_DetalhesFornec::BtnComprasClick()
{
    // Tested again although the button is disabled without a function, because calling an empty
    // std::function throws. The hook takes a plain int, hence the conversion.
    if (ConsultaComprasFornecedor())
        ConsultaComprasFornecedor()(static_cast<int>(InteiroParceiro(CodigoParte()).toLongLong()), FantasiaParte());
}

void TFrm_DetalhesFornec::BtnprodComprasClick()
{
    AbreProdutosCompra(InteiroParceiro(CodigoParte()), FantasiaParte());
}

// ------------------------------------------------------------------ the save

void TFrm_DetalhesFornec::Recusa(QWidget* edit, const QString& mensagem, bool simples)
{
    // Keeps the reason for a caller without a screen, then tells the user in one of two styles: a
    // beep with a simple notice, or the standard message box.
    recusa_ = mensagem;
    if (simples) {
        QApplication::beep();
        AvisoSimples(mensagem);
    } else {
        AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    }
    // The fields refused through this method are all on the first page, and a field on a hidden
    // page cannot take the focus, so the page comes forward first.
    MostraPagina(TsFornecedor);
    edit->setFocus();
}

void TFrm_DetalhesFornec::Btn_SalvarClick()
{
    // Salva runs in either case; visibility matters only after a failure. A user at the screen
    // stays in the form. The general text in the exception covers a refusal that left no reason,
    // such as a missing data module.
    if (Salva() || isVisible())
        return;
    // Called from code on a form that is not shown: the caller learns that nothing was saved.
    throw ErroDeEntrada(recusa_.isEmpty() ? QStringLiteral("O fornecedor não foi gravado.") : recusa_);
}

bool TFrm_DetalhesFornec::Salva()
{
    // Returns true only after the commit, with the dialog accepted. The reason of an earlier
    // attempt is cleared first so that it is not reported for this one. The checks go from cheap
    // to costly, and nothing is written until all have passed.
    recusa_.clear();
    // The editor must have been put in inclusion or alteration mode before a save, because Grava
    // chooses between a new number and the existing code by that mode.
    if (!Inclusao() && !Alteracao()) {
        recusa_ = QStringLiteral("O modo da tela não foi informado.");
        return false;
    }
    // A click on "Salvar" or Page Down leaves the field being typed as Tab would: its exit check
    // runs before anything is read.
    if (isVisible() && !ConcluiEdicao(this)) {
        recusa_ = QStringLiteral("O fornecedor não foi gravado.");
        return false;
    }
    // A number stored as it is stays; one typed or changed is checked.
    if (!DocumentoComoLido(Edt_Cgc) && !VerificaCpfCnpj(Edt_Cgc->displayText(), QStringLiteral("Cgc"))) {
        Recusa(Edt_Cgc, QStringLiteral("CNPJ Inválido."), false);
        return false;
    }
    if (Edt_Razao->text().isEmpty()) {
        Recusa(Edt_Razao, QStringLiteral("O campo razão não pode ser deixado em branco."), true);
        return false;
    }
    if (Edt_fantasia->text().isEmpty()) {
        Recusa(Edt_fantasia, QStringLiteral("O campo fantasia não pode ser deixado em branco."), true);
        return false;
    }
    // No reason is set here because the check has already stored its own. It covers the page in
    // front at the moment of saving.
    if (!DescricoesF2())
        return false;
    if (!DmQuiroval)
        return false;

    // Filled by Grava with the new or existing code, and declared outside the try because the
    // steps after the commit need it.
    QString codigo;
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    try {
        Grava(codigo);
    }
    catch (const std::exception& e) {
        // Nothing of the party stays when either of its rows could not be written.
        DesfazTransacao(t);
        // Grava had already shown the new number, but no such party exists after the rollback.
        // With the label empty the editor is again an unsaved party, and the next attempt draws
        // another number.
        if (Inclusao())
            LblCodigo->clear();
        // An ErroDeEntrada carries a text meant for the user, so it becomes the reason and, on a
        // visible form, the message. Other errors go to TrataErro, with the general text as the
        // reason. On a form that is not shown both kinds go to TrataErro.
        const auto* entrada = dynamic_cast<const ErroDeEntrada*>(&e);
        recusa_ = entrada ? entrada->mensagem() : QStringLiteral("O fornecedor não foi gravado.");
        if (entrada && isVisible())
            AvisoUsuario(entrada->mensagem(), QStringLiteral("OK"), QStringLiteral("I"));
        else
            TrataErro(e);
        return false;
    }
    // Both rows of the party are committed together, or neither.
    if (!GravaTransacao(t)) {
        // A failed commit also leaves the new party without a row, so its number is taken off the
        // label as in the handler above.
        if (Inclusao())
            LblCodigo->clear();
        recusa_ = QStringLiteral("O fornecedor não foi gravado.");
        return false;
    }
    // The property is set before accept ends the dialog, so whoever opened the editor can read
    // from it which code was saved. This happens for alterations as well as inclusions.
    setProperty(TFrm_TelaCampo::ChaveIncluida, codigo.toInt());
    // Works on the list's query and comes after the commit, when the saved row is final.
    LocalizaGravadoParceiro(*DmQuiroval->Qr_Fornec, QStringLiteral("CDFRN"), codigo.toInt(),
                            QStringLiteral("select * from fornec "));
    saindo_ = true;
    FormClose();
    accept();
    return true;
}

void TFrm_DetalhesFornec::Grava(QString& codigo)
{
    // Writes the two rows and reports a failure by throwing. It neither commits nor rolls back:
    // Salva does that, so a call from elsewhere must end the transaction itself.
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    Database& db = DmQuiroval->DbQuiroval;
    if (Inclusao()) {
        // The number is drawn before anything is written, because the FORNEC row and its ENDFORNEC
        // row both need it as their key.
        codigo = QString::number(db.nextValue(QStringLiteral("GEN_FORNECEDOR")));
        LblCodigo->setText(codigo);
    } else {
        codigo = LblCodigo->text().trimmed();
    }

    // Takes the columns declared in DeclaraCampos, then adds the three that come from choices by
    // position. These must mirror the conversions in PreencheDaLista, or a party would change
    // merely by being opened and saved.
    ValoresParceiro valores = ValoresCamposTela(campos_);
    valores.append({QStringLiteral("STATUS"), RgStatus->ItemIndex() == 1 ? QStringLiteral("I") : QStringLiteral("A")});
    // value returns its second argument for an index outside the list. Position 2 gives "T", while
    // no selection (-1) gives "F" and does not fail.
    valores.append({QStringLiteral("TIPO"), QStringList{"F", "C", "T"}.value(Rg_Tipo->ItemIndex(), QStringLiteral("F"))});
    // Position 1 gives "2" and position 2 gives "9"; with nothing selected the result is also "9".
    valores.append({QStringLiteral("INDIEDEST"),
                    QStringList{"1", "2", "9"}.value(Cbx_IndIeDest->currentIndex(), QStringLiteral("9"))});

    Query q(db, t);
    // The row kept in lido_ goes along with the new values, and the mode decides whether the row
    // is inserted or updated.
    PreparaLinhaParceiro(q, QStringLiteral("FORNEC"), QStringLiteral("CDFRN"), InteiroParceiro(codigo), Inclusao(), valores,
                         &lido_);
    q.execSql();
    // An update that matches no row is not an error to the database, so the count has to be
    // tested. If a row was kept on reading, the message comes from it; otherwise the general text
    // is used. Throwing here makes Salva undo the transaction before the address row is touched.
    if (q.rowsAffected() == 0)
        throw ErroDeEntrada(Alteracao() && lido_.Guardado() ? lido_.MensagemDesatualizado(t)
                                                            : QStringLiteral("A alteração não foi feita, por favor, verifique o código do fornecedor."));

    // The delivery and billing row of the party, in the same transaction.
    Query e(db, t);
    // Comes after the count test, so the address row is written only for a party whose main row
    // was accepted. If this step throws, the main row is undone with it.
    GravaComplementoParceiro(e, QStringLiteral("ENDFORNEC"), QStringLiteral("CDFRN"), InteiroParceiro(codigo),
                             ValoresCamposTela(camposEndereco_));
}

// ------------------------------------------------------------------ leaving

void TFrm_DetalhesFornec::Btn_SairClick()
{
    // Without the confirmation the editor simply stays open with its data.
    if (ConfirmaSaidaParceiro(true))
        Fecha();
}

void TFrm_DetalhesFornec::FechaTabelas()
{
    // The queries are named by pointers to members, so nothing here touches DmQuiroval itself.
    // Qr_Fornec is not in the list: it belongs to the supplier list, and Salva positions it on the
    // saved row.
    FechaTabelasParceiro({&TDmQuiroval::Qr_Bairro, &TDmQuiroval::Qr_Cidade, &TDmQuiroval::Qr_Estado,
                          &TDmQuiroval::Qr_Ramo, &TDmQuiroval::Qr_PlanoDeContas});
}

// ------------------------------------------------------------------ the document forms' lookup

void BuscaFornecedores(QLineEdit* edit, QLabel* rotulo, SelecaoFornec selecao, const QString& captionInclusao,
                       bool credores)
{
    // Starts from the description built by BuscaFornecedoresDocumento and then replaces its titles
    // and description column for the finance forms.
    if (!Frm_principal || !DmQuiroval)
        return;
    // The carriers offered to the finance forms are the active ones.
    BuscaTelaCampo b = BuscaFornecedoresDocumento(selecao, credores ? ColunasBuscaFornec::Documentos : ColunasBuscaFornec::Nomes,
                                                  selecao == SelecaoFornec::Transportadores);
    // Needed for the creditors, whose column set has chosen FANTASIAFORNEC; here the label shows
    // the RAZAO in both cases.
    b.descricao = QStringLiteral("RAZAO");
    // The creditor title wins over the selection but does not change the rows: credores with
    // Transportadores is titled "Credores" and still lists carriers, active ones only.
    b.titulo = credores ? QStringLiteral("Credores")
               : selecao == SelecaoFornec::Transportadores ? QStringLiteral("Transportadores")
                                                           : QStringLiteral("Fornecedores");
    b.tituloPesquisa = credores ? QStringLiteral("Pesquisa em credores") : QString();
    // The last argument is false, so the inclusion editor is opened without the preparation that
    // the list gives it.
    protegido([&] { AbreBuscaFornecedores(b, edit, rotulo, selecao, captionInclusao, false); });
}

// Only composes the description of a lookup and opens nothing. The selection decides the rows and
// titles, colunas decides what is shown, and soAtivos narrows the rows to active parties.
BuscaTelaCampo BuscaFornecedoresDocumento(SelecaoFornec selecao, ColunasBuscaFornec colunas, bool soAtivos)
{
    BuscaTelaCampo b;
    // Null without the data module; BuscaFornecedores returns before reaching this point in that
    // case.
    b.consulta = DmQuiroval ? DmQuiroval->Qr_Fornec : nullptr;
    QString tipo;
    switch (selecao) {
    case SelecaoFornec::Fornecedores:
        tipo = QStringLiteral("F");
        b.titulo = QStringLiteral("Fornecedores");
        b.tituloPesquisa = QStringLiteral("Pesquisa em fornecedores");
        break;
    case SelecaoFornec::Transportadores:
        tipo = QStringLiteral("T");
        b.titulo = QStringLiteral("Transportadores");
        b.tituloPesquisa = QStringLiteral("Pesquisa em transportadores");
        break;
    case SelecaoFornec::OutrosCredores:
        tipo = QStringLiteral("C");
        b.titulo = QStringLiteral("Outros Fornecedores");
        b.tituloPesquisa = QStringLiteral("Pesquisa em outros fornecedores");
        break;
    // Leaves tipo empty, which means no condition on the type. The titles are those of the
    // suppliers.
    case SelecaoFornec::Todos:
        b.titulo = QStringLiteral("Fornecedores");
        b.tituloPesquisa = QStringLiteral("Pesquisa em fornecedores");
        break;
    }
    QStringList condicoes;
    if (!tipo.isEmpty())
        condicoes << QStringLiteral("TIPO = '%1'").arg(tipo);
    if (soAtivos)
        condicoes << QStringLiteral("STATUS = 'A'");
    if (!condicoes.isEmpty())
        b.condicao = QStringLiteral("where ") + condicoes.join(QStringLiteral(" and "));
    // The condition is kept both on its own in b.condicao and inside the statement, so a change to
    // one must be made to the other. The order stays in its own field, outside the statement.
    b.sql = b.condicao.isEmpty() ? QStringLiteral("select * from FORNEC") : QStringLiteral("select * from FORNEC ") + b.condicao;
    b.tabela = QStringLiteral("FORNEC");
    b.ordem = QStringLiteral(" order by RAZAO");
    b.chave = QStringLiteral("CDFRN");
    b.descricao = QStringLiteral("RAZAO");
    // Must come after the default description above, because the Documentos case replaces it.
    switch (colunas) {
    case ColunasBuscaFornec::Documentos:
        b.colunas = {{QStringLiteral("CDFRN"), QStringLiteral("Código"), 60},
                     {QStringLiteral("RAZAO"), QStringLiteral("Nome/Razão Social"), 340},
                     {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Nome Fantasia"), 340},
                     {QStringLiteral("CGC"), QStringLiteral("CNPJ"), 135}};
        b.descricao = QStringLiteral("FANTASIAFORNEC");
        break;
    case ColunasBuscaFornec::Nomes:
        b.colunas = {{QStringLiteral("CDFRN"), QStringLiteral("Código"), 60},
                     {QStringLiteral("RAZAO"), QStringLiteral("Nome/Razão Social"), 420},
                     {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Nome Fantasia"), 400}};
        break;
    // This set and the next do not show the code, but the key remains CDFRN, so the edit still
    // receives the code of the chosen row.
    case ColunasBuscaFornec::Transporte:
        b.colunas = {{QStringLiteral("RAZAO"), QStringLiteral("Razao"), 360},
                     {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Nome Fantasia"), 300},
                     {QStringLiteral("CGC"), QStringLiteral("CNPJ"), 140}};
        break;
    case ColunasBuscaFornec::Razao:
        b.colunas = {{QStringLiteral("RAZAO"), QStringLiteral("Razao"), 569}};
        break;
    }
    return b;
}

bool AbreBuscaFornecedores(const BuscaTelaCampo& busca, QLineEdit* edit, QLabel* rotulo, SelecaoFornec cadastro,
                           const QString& captionInclusao, bool comoNaLista)
{
    // A fresh editor is made for each opening of the lookup, before it is known whether the user
    // will include anybody. The global points to it from the start.
    auto* inclusao = Frm_DetalhesFornec = new TFrm_DetalhesFornec;
    inclusao->setWindowTitle(captionInclusao);
    inclusao->setProperty(TFrm_TelaCampo::EntradaMenu, cadastro == SelecaoFornec::Transportadores ? QStringLiteral("Transportadoras")
                                                       : cadastro == SelecaoFornec::OutrosCredores
                                                           ? QStringLiteral("OutrosFornecedores")
                                                           : QStringLiteral("FornecedoresProdutos"));
    // On request the editor starts as it would from the list: no kept row, an empty code and the
    // consultation buttons hidden.
    if (comoNaLista)
        inclusao->PreparaInclusao();
    // AbreBusca frees the editor when nothing showed it.
    return AbreBusca(busca, edit, rotulo, inclusao);
}

void TFrm_DetalhesFornec::Btn_ConsultaCNPJReceitaClick()
{
    // The window receives the editor as its first argument, and the global is assigned before the
    // lookup starts. Edt_Cgc is the field handed over with it.
    AbreConsultaCnpjParceiro(Frm_ConsultaReceitaf = new TFrm_ConsultaReceitaf(this, this), Edt_Cgc);
}
