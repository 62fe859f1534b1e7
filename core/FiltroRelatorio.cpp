/*
 * Runs the filter window of a report: it creates the fields, looks up and checks the codes typed,
 * builds the SQL conditions and shows or exports the result. Two tables give a kind of code its
 * lookup and its check; NovoCodigo joins both with an edit into an entry of filtros_, which the
 * event filter consults as focus and keys move. Listing passes through Visualiza. ConsultaRel
 * collects SQL, values and the printed filter line, and ListaRelatorio runs them. conferindo_ is
 * shared by the checks, so that focus moved by one starts no other.
 */
#include "core/FiltroRelatorio.h"

#include "core/ClientesRepresentante.h"

#include "core/ConfereCodigos.h"
#include "core/EntidadesRelatorio.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "core/TelaPar.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Report.h"
#include "platform/ReportText.h"

#include "platform/Dialogs.h"
#include "core/senha.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QFont>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <optional>


namespace {

// The lookup of each kind of code: an entity's lookup (`base`) with what the kind changes over it,
// or a row of its own. A field left null keeps the base's.
struct FiltroRelBusca {
    // BuscaCodigoRel stops at the first row with this value, so a second row for the same kind
    // would have no effect.
    TipoCodigoRel tipo{};
    std::optional<BuscaEntidadeRel> base = {};
    LinhaBuscaRel linha = {};
    const char* tituloPesquisa = nullptr;
    const char* parametroLoja = nullptr;   // the parameter bound to the current store
};

// The columns of the client and supplier lookups.
#define FILTROREL_COLUNAS_CLIENTES                                                                                       \
    {{"cdclie", 60, "Código"}, {"Nome", 310, "Nome/Razão Social"}, {"Fantasia", 250, "Nome Fantasia "}, {"CGC", 140, "CNPJ "}, \
     {"CPF", 140, "CPF "}}
// The column names are arguments because the rows spell them in different case, "CDFRN" in one and
// "cdFrn" in another.
#define FILTROREL_COLUNAS_FORNECEDORES(codigo, razao, fantasia)                                                         \
    {{codigo, 60, "Código"}, {razao, 340, "Nome/Razão Social"}, {fantasia, 340, "Nome Fantasia "}, {"CGC", 135, "CNPJ "}}

// The fields of a row must be named in the order of their declaration, as designated initializers
// require. Where a filter stands in both sql and condicao, as TIPO = 'F' does for Fornecedor,
// change the two together. The :CDLOJA in the ContaCorrente row is matched by its parametroLoja,
// so these two must agree as well.
const FiltroRelBusca kFiltroRelBuscas[] = {
    {.tipo = TipoCodigoRel::Estado, .base = BuscaEntidadeRel::Estado, .linha = {.ordem = " order by Cdest"}},
    {.tipo = TipoCodigoRel::Cidade, .base = BuscaEntidadeRel::Cidade, .linha = {.ordem = " order by codcid"}},
    {.tipo = TipoCodigoRel::Bairro, .base = BuscaEntidadeRel::Bairro, .linha = {.ordem = " order by codBai"}},
    {.tipo = TipoCodigoRel::Cliente,
     .linha = {.titulo = "Clientes", .consulta = &TDmQuiroval::Qr_ClientesConsultas,
               .sql = "select cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES from Clientes ", .tabela = "Clientes",
               .campos = "cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES", .colunas = FILTROREL_COLUNAS_CLIENTES,
               .chave = "CdClie", .descricao = "Nome", .ordem = " order by CdClie"}},
    {.tipo = TipoCodigoRel::ClienteAtivo,
     .linha = {.titulo = "Clientes", .consulta = &TDmQuiroval::Qr_ClientesConsultas,
               .sql = "select * from Clientes where status='A' ", .tabela = "Clientes", .condicao = " where status='A' ",
               .colunas = FILTROREL_COLUNAS_CLIENTES, .chave = "CdClie", .descricao = "Nome", .ordem = " order by CdClie"}},
    {.tipo = TipoCodigoRel::Representante, .base = BuscaEntidadeRel::Representante,
     .linha = {.tabela = "Comis", .colunas = {{"cdCom", 0, "Cd. Com"}, {"NomeComis", 900, "Descrição"}}}},
    {.tipo = TipoCodigoRel::Ramo, .base = BuscaEntidadeRel::Ramo,
     .linha = {.colunas = {{"cdRat", 0, "Código"}, {"descrRat", 900, "Descrição"}}, .ordem = " order by CdRat"}},
    {.tipo = TipoCodigoRel::Area,
     .linha = {.titulo = "Areas", .consulta = &TDmQuiroval::Qr_Area, .sql = "select * from Area ", .tabela = "Area",
               .colunas = {{"CdArea", 0, "Código"}, {"descrArea", 900, "Descrição"}}, .chave = "CdArea",
               .descricao = "DescrArea"}},
    {.tipo = TipoCodigoRel::Fornecedor,
     .linha = {.titulo = "Fornecedor", .consulta = &TDmQuiroval::Qr_Fornec, .sql = "select * from Fornec where TIPO = 'F' ",
               .tabela = "Fornec", .condicao = " where TIPO = 'F' ",
               .colunas = FILTROREL_COLUNAS_FORNECEDORES("CDFRN", "RAZAO", "FANTASIAFORNEC"), .chave = "CDFRN",
               .descricao = "FANTASIAFORNEC", .ordem = " order by CdFrn"},
     .tituloPesquisa = "Pesquisa em fornecedores"},
    {.tipo = TipoCodigoRel::Transportadora,
     .linha = {.titulo = "Transportadora", .consulta = &TDmQuiroval::Qr_Fornec,
               .sql = "select * from Fornec where TIPO = 'T' ", .tabela = "Fornec", .condicao = " where TIPO = 'T' ",
               .colunas = FILTROREL_COLUNAS_FORNECEDORES("CDFRN", "RAZAO", "FANTASIAFORNEC"), .chave = "CDFRN",
               .descricao = "FANTASIAFORNEC", .ordem = " order by CdFrn"},
     .tituloPesquisa = "Pesquisa em transportadoras"},
    {.tipo = TipoCodigoRel::FornecedorTodos,
     .linha = {.titulo = "Fornecedores", .consulta = &TDmQuiroval::Qr_Fornec, .sql = "select * from Fornec ",
               .tabela = "Fornec", .colunas = FILTROREL_COLUNAS_FORNECEDORES("cdFrn", "Razao", "FantasiaFornec"),
               .chave = "cdFrn", .descricao = "FantasiaFornec"}},
    {.tipo = TipoCodigoRel::Produto,
     .linha = {.titulo = "Produtos", .consulta = &TDmQuiroval::Qr_Produtos,
               .sql = "select CDMRC, DESCRMERC from Mercad where STATUS = 'A' ", .tabela = "Mercad",
               .condicao = " where STATUS = 'A' ", .campos = "CDMRC, DESCRMERC",
               .colunas = {{"CDMRC", 117, "Código"}, {"DESCRMERC", 530, "Descrição"}}, .chave = "CDMRC",
               .descricao = "DESCRMERC", .ordem = " order by CdMrc"},
     .tituloPesquisa = "Pesquisa em produtos"},
    {.tipo = TipoCodigoRel::Grupo, .base = BuscaEntidadeRel::Grupo, .linha = {.ordem = " order by CdGrupo"},
     .tituloPesquisa = "Pesquisa em grupos"},
    {.tipo = TipoCodigoRel::SubGrupo, .base = BuscaEntidadeRel::SubGrupo,
     .linha = {.titulo = "Grupos", .ordem = " order by CdSGrupo"}, .tituloPesquisa = "Pesquisa em Subgrupos"},
    {.tipo = TipoCodigoRel::PlanoContas, .base = BuscaEntidadeRel::PlanoContas},
    {.tipo = TipoCodigoRel::ContaCorrente,
     .linha = {.titulo = "Conta corrente", .consulta = &TDmQuiroval::Qr_Conta,
               .sql = "select * from Conta where CDLOJA = :CDLOJA ", .tabela = "Conta", .condicao = " where CDLOJA = :CDLOJA ",
               .colunas = {{"codConta", 0, "Código"}, {"DescrConta", 813, "Conta corrente"}}, .chave = "CodConta",
               .descricao = "DescrConta", .ordem = " order by CodConta"},
     .parametroLoja = "CDLOJA"},
    {.tipo = TipoCodigoRel::MeioPagamento, .base = BuscaEntidadeRel::MeioPagamento},
    {.tipo = TipoCodigoRel::CentroCusto, .base = BuscaEntidadeRel::CentroCusto},
    {.tipo = TipoCodigoRel::Movimento,
     .linha = {.titulo = "Movimentação", .consulta = &TDmQuiroval::Qr_Movim, .sql = "select * from Movim ", .tabela = "Movim",
               .colunas = {{"CDMOVIM", 0, "Código"}, {"DESCRMOVIM", 600, "Descrição"}, {"E_S", 0, "E/S"}},
               .chave = "CDMOVIM", .descricao = "DESCRMOVIM", .ordem = " order by CdMovim"}},
    {.tipo = TipoCodigoRel::RepresentanteVendas,
     .linha = {.titulo = "Representantes", .consulta = &TDmQuiroval::Qr_Func, .sql = "select * from comis ", .tabela = "Comis",
               .colunas = {{"cdCom", 0, "Código"}, {"NomeComis", 835, "Nome do representante"}}, .chave = "cdCom",
               .descricao = "NomeComis"}},
    {.tipo = TipoCodigoRel::RepresentantePorCodigo,
     .linha = {.titulo = "Representantes", .consulta = &TDmQuiroval::Qr_Func, .sql = "select * from comis order by cdcom",
               .tabela = "Comis", .colunas = {{"cdCom", 0, "Código"}, {"NomeComis", 835, "Nome do representante"}},
               .chave = "cdCom", .descricao = "NomeComis"}},
    // The lookup window's own caption.
    {.tipo = TipoCodigoRel::RepresentanteSimples,
     .linha = {.consulta = &TDmQuiroval::Qr_Func, .sql = "select * from comis ", .tabela = "Comis",
               .colunas = {{"cdCom", 0, "Código"}, {"NomeComis", 835, "Descrição"}}, .chave = "cdCom",
               .descricao = "NomeComis"}},
    {.tipo = TipoCodigoRel::Gerente,
     .linha = {.titulo = "Gerentes", .consulta = &TDmQuiroval::Qr_Func, .sql = "select * from comis where Gerente='S'",
               .tabela = "Comis", .condicao = " where Gerente='S' ",
               .colunas = {{"cdCom", 0, "Código"}, {"NomeComis", 835, "Nome do gerente"}}, .chave = "cdCom",
               .descricao = "NomeComis"}},
    {.tipo = TipoCodigoRel::Instalador,
     .linha = {.titulo = "Instaladores", .consulta = &TDmQuiroval::Qr_Instalador, .sql = "select * from Instalador ",
               .tabela = "Instalador", .colunas = {{"cdInst", 0, "Código"}, {"NomeInst", 835, "Nome do instalador"}},
               .chave = "cdInst", .descricao = "NomeInst"}},
    {.tipo = TipoCodigoRel::Cfop,
     .linha = {.titulo = "CFOP", .consulta = &TDmQuiroval::Qr_OpFiscal, .sql = "select * from OpFiscal where tipo='4'",
               .tabela = "OpFiscal", .colunas = {{"cfOp", 0, "Código"}, {"DescrOp", 835, "Descrição"}}, .chave = "CfOp",
               .descricao = "DescrOp"}},
    // Its query is the frame's own (FiltroRelUsuarios).
    {.tipo = TipoCodigoRel::Usuario,
     .linha = {.titulo = "Usuários", .sql = "select USUARIO from USUARIO", .tabela = "Usuario", .campos = "USUARIO",
               .colunas = {{"Usuario", 900, "Usuário"}}, .chave = "USUARIO"}},
};

#undef FILTROREL_COLUNAS_CLIENTES
#undef FILTROREL_COLUNAS_FORNECEDORES

// The user names alone, never the stored password hashes. Not the data module's user query: the
// main window reads the logged user's settings from it.
Query* FiltroRelUsuarios()
{
    // One query serves all the windows: it is found again by its object name among the data
    // module's direct children and created at the first request. The data module must exist by
    // then; as the parent it also deletes the query.
    static const QString nomeConsulta = QStringLiteral("Qr_NomesUsuariosRel");
    Query* q = DmQuiroval->findChild<Query*>(nomeConsulta, Qt::FindDirectChildrenOnly);
    if (!q) {
        q = new Query(DmQuiroval->DbQuiroval, DmQuiroval);
        q->setObjectName(nomeConsulta);
    }
    return q;
}

// The check of each kind of code: an entity's check, or a row of its own.
enum class FiltroRelAviso {
    Aviso,   // AvisoUsuario
    Caixa,   // a beep, then the plain information box
};
struct FiltroRelConferencia {
    // The kind after FiltroRelConferidoComo has mapped it, so a row for Gerente, for example,
    // would not be reached.
    TipoCodigoRel tipo{};
    std::optional<DescricaoEntidadeRel> base = {};
    LinhaDescricaoRel linha = {};
    // Read only for a row without a base, since a base brings its own way of telling the error.
    FiltroRelAviso aviso = FiltroRelAviso::Aviso;
    bool semTrim = false;
    // Empties the edit when its code is not found, besides giving it the focus back.
    bool esvazia = false;
};

// Suppliers and carriers share the FORNEC table and are told apart by TIPO: the code of a carrier
// typed into a Fornecedor edit is reported as not registered, although the row exists. STATUS 'A'
// narrows Produto and ClienteAtivo in the same way. Each such filter has to match the one in the
// lookup table, or the lookup would offer codes that this check refuses.
const FiltroRelConferencia kFiltroRelConferencias[] = {
    {.tipo = TipoCodigoRel::Fornecedor,
     .linha = {"FORNEC", "CDFRN", "FANTASIAFORNEC", true, "TIPO", "F", "O fornecedor não foi cadastrado."},
     .aviso = FiltroRelAviso::Caixa},
    {.tipo = TipoCodigoRel::Transportadora,
     .linha = {"FORNEC", "CDFRN", "FANTASIAFORNEC", true, "TIPO", "T", "A transportadora não foi cadastrada."},
     .aviso = FiltroRelAviso::Caixa},
    {.tipo = TipoCodigoRel::Produto,
     .linha = {"MERCAD", "CDMRC", "DESCRMERC", false, "STATUS", "A", "O produto não foi cadastrado."},
     .aviso = FiltroRelAviso::Caixa},
    {.tipo = TipoCodigoRel::ClienteAtivo,
     .linha = {"CLIENTES", "CDCLIE", "NOME", true, "STATUS", "A", "O cliente não foi cadastrado."},
     .aviso = FiltroRelAviso::Caixa},
    {.tipo = TipoCodigoRel::Movimento,
     .linha = {"MOVIM", "CDMOVIM", "DESCRMOVIM", false, "", "", "O movimento não foi cadastrado."},
     .aviso = FiltroRelAviso::Caixa},
    {.tipo = TipoCodigoRel::Grupo, .base = DescricaoEntidadeRel::Grupo, .semTrim = true},
    {.tipo = TipoCodigoRel::SubGrupo, .base = DescricaoEntidadeRel::SubGrupo},
    {.tipo = TipoCodigoRel::PlanoContas, .base = DescricaoEntidadeRel::PlanoContas},
    {.tipo = TipoCodigoRel::ContaCorrente, .base = DescricaoEntidadeRel::Conta},
    {.tipo = TipoCodigoRel::MeioPagamento, .base = DescricaoEntidadeRel::MeioPagamento},
    {.tipo = TipoCodigoRel::CentroCusto, .base = DescricaoEntidadeRel::CentroCusto},
    {.tipo = TipoCodigoRel::Estado, .base = DescricaoEntidadeRel::Estado},
    {.tipo = TipoCodigoRel::Cidade, .base = DescricaoEntidadeRel::Cidade},
    {.tipo = TipoCodigoRel::Bairro, .base = DescricaoEntidadeRel::Bairro},
    {.tipo = TipoCodigoRel::Ramo, .base = DescricaoEntidadeRel::Ramo},
    // Every representative kind, the manager too: the same check and message.
    {.tipo = TipoCodigoRel::Representante,
     .linha = {"COMIS", "CDCOM", "NOMECOMIS", false, "", "", "O código do representante não foi encontrado."}},
    {.tipo = TipoCodigoRel::Instalador,
     .linha = {"INSTALADOR", "CDINST", "NOMEINST", false, "", "", "O código do instalador não foi encontrado."}},
    {.tipo = TipoCodigoRel::FornecedorTodos,
     .linha = {"FORNEC", "CDFRN", "FANTASIAFORNEC", true, "", "", "O código do fornecedor não foi encontrado."}},
    // A code that names nothing is emptied too.
    {.tipo = TipoCodigoRel::Cfop, .linha = {"OPFISCAL", "CFOP", "DESCROP", false, "", "", "Operação não cadastrada."},
     .esvazia = true},
};

// The representative kinds differ in their lookup's query and captions, but their codes all stand
// in COMIS.CDCOM, so one row checks them. Other kinds pass unchanged.
TipoCodigoRel FiltroRelConferidoComo(TipoCodigoRel tipo)
{
    switch (tipo) {
    case TipoCodigoRel::RepresentanteVendas:
    case TipoCodigoRel::RepresentantePorCodigo:
    case TipoCodigoRel::RepresentanteSimples:
    case TipoCodigoRel::Gerente:
        return TipoCodigoRel::Representante;
    default:
        return tipo;
    }
}

} // namespace

// Builds the description of a lookup afresh at each call. The button made for a kind calls it on
// the click, so the store bound here is the one current at that moment and not the one at the
// window's creation.
BuscaTelaCampo BuscaCodigoRel(TipoCodigoRel tipo)
{
    BuscaTelaCampo b;
    for (const FiltroRelBusca& l : kFiltroRelBuscas) {
        if (l.tipo != tipo)
            continue;
        // The base has to come first: the row is laid over it. SubGrupo, for example, starts from
        // the entity's lookup and then gets the title "Grupos" and its own order.
        if (l.base)
            b = BuscaEntidade(*l.base);
        AplicaLinhaBuscaRel(b, l.linha);
        if (l.tituloPesquisa)
            b.tituloPesquisa = QString::fromUtf8(l.tituloPesquisa);
        if (l.parametroLoja)
            b.parametros = {{QString::fromLatin1(l.parametroLoja), TFiltroRelatorio::LojaAtual()}};
        break;
    }
    // Set after the loop because the table is constant and this query exists only at run time.
    if (tipo == TipoCodigoRel::Usuario)
        b.consulta = FiltroRelUsuarios();
    return b;
}

// Answers the check without its widgets; NovoCodigoRel adds edit, label and button. A kind that
// has no row, such as Usuario, comes back with the defaults; user names are checked by
// UsuarioCadastrado instead.
FiltroCodigoRel ConferenciaCodigoRel(TipoCodigoRel tipo)
{
    FiltroCodigoRel f;
    tipo = FiltroRelConferidoComo(tipo);
    for (const FiltroRelConferencia& l : kFiltroRelConferencias) {
        if (l.tipo != tipo)
            continue;
        if (l.base) {
            f = DescricaoEntidade(*l.base);
        } else {
            AplicaLinhaDescricaoRel(f, l.linha);
            // The two settings go together: the plain box is preceded by a beep, AvisoUsuario is
            // not.
            f.bipa = f.caixaSimples = l.aviso == FiltroRelAviso::Caixa;
        }
        // These two are taken from the row even when a base was used, replacing what the base set.
        // That is why the Grupo row has to state semTrim itself.
        f.semTrim = l.semTrim;
        f.esvazia = l.esvazia;
        break;
    }
    return f;
}

// ------------------------------------------------------------------ the form

TFiltroRelatorio::TFiltroRelatorio(QWidget* parent) : QDialog(parent)
{
    // The window deletes itself when it closes, so it must be created with new, and a pointer to
    // it is dead afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 69, 665, 300);
    // The list button goes through Visualiza and not straight to the listing, so that the
    // representative and the periods are checked first, as they are for Page Down.
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { Visualiza(); });
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbFecharClick(); });
}

TFiltroRelatorio::~TFiltroRelatorio()
{
    // The queries registered by FechaAoSair may belong to others and be deleted before this
    // window; the QPointer is null then and the query is skipped.
    for (const QPointer<Query>& q : fechaAoSair_)
        if (q)
            q->close();
}

// Puts a label of 170 pixels at x and the edit 172 pixels to its right, so x = 10 sets the edit at
// 182. A tamanho of 0 leaves Qt's own length limit. The edit joins the walk of the keys here, so
// the order of creation is the order in which Enter visits the fields.
QLineEdit* TFiltroRelatorio::NovoEdit(const char* nome, const QString& legenda, int x, int y, int largura, int tamanho)
{
    auto* l = new QLabel(legenda, Panel1);
    l->setGeometry(x, y + 2, 170, 17);
    auto* e = new QLineEdit(Panel1);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(x + 172, y, largura, 21);
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    Controla(e);
    return e;
}

QLabel* TFiltroRelatorio::NovoRotulo(const char* nome, QLineEdit* edit)
{
    auto* l = new QLabel(Panel1);
    l->setObjectName(QString::fromLatin1(nome));
    // Starts 30 pixels after the edit to leave room for the lookup button, which begins 2 pixels
    // after it and is 24 wide.
    l->setGeometry(edit->x() + edit->width() + 30, edit->y() + 2, 300, 17);
    return l;
}

QPushButton* TFiltroRelatorio::NovoBotao(const char* nome, QLineEdit* edit, TipoCodigoRel tipo, QLabel* rotulo)
{
    // Wrapped in a function so that the lookup is built on the click and not now.
    return NovoBotao(nome, edit, [tipo] { return BuscaCodigoRel(tipo); }, rotulo);
}

QPushButton* TFiltroRelatorio::NovoBotao(const char* nome, QLineEdit* edit, std::function<BuscaTelaCampo()> busca,
                                         QLabel* rotulo, std::function<QDialog*()> inclusao)
{
    auto* b = new QPushButton(QStringLiteral("..."), Panel1);
    b->setObjectName(QString::fromLatin1(nome));
    // Buttons in a QDialog are auto-default unless told otherwise, and would then answer Enter,
    // which moves between the fields here.
    b->setAutoDefault(false);
    // Without this a click would take the focus from the edit and run its exit check on a
    // half-typed code before the lookup opens.
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(edit->x() + edit->width() + 2, edit->y(), 24, 21);
    // Everything is captured by value because the arguments are gone by the time of the click. The
    // work runs in protegido, since an exception must not leave a slot into Qt's event loop.
    connect(b, &QPushButton::clicked, this, [edit, busca, rotulo, inclusao] {
        protegido([&] {
            BuscaTelaCampo b = busca();
            // A user tied to a representative is offered only that representative's clients.
            const bool clientes = b.tabela.compare(QStringLiteral("Clientes"), Qt::CaseInsensitive) == 0;
            // A false answer from RestringeBuscaClientes opens no lookup. The inclusion window,
            // where there is one, is created only once the lookup is really going to open.
            if (!clientes || RestringeBuscaClientes(b))
                AbreBusca(b, edit, rotulo, inclusao ? inclusao() : nullptr);
        });
    });
    return b;
}

void TFiltroRelatorio::Controla(QWidget* controle)
{
    // The position in this list is the field's place for Enter and Up, and membership is what
    // makes eventFilter handle it.
    controles_.append(controle);
    controle->installEventFilter(this);
}

void TFiltroRelatorio::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends this event again when a hidden or minimised window returns; the flag keeps FormShow
    // to the first time.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFiltroRelatorio::FormShow()
{
    // Gives codes already filled in before the window appears their descriptions.
    DescricoesF2();
}

bool TFiltroRelatorio::DescricoesF2()
{
    // The focus handed back to a refused edit leaves another edit: that exit checks nothing again.
    const bool antes = conferindo_;
    conferindo_ = true;
    const bool ok = ConfereCodigos();
    conferindo_ = antes;
    return ok;
}

bool TFiltroRelatorio::ConfereCodigos(const QWidget* so)
{
    // With an edit given, that edit's filter alone is checked, even one marked soAoSair; without
    // one, all the filters are except those marked so. Callers set conferindo_ around the call,
    // because the callback below moves the focus and would otherwise start the exit check of the
    // edit being left.
    QList<CodigoConferido> codigos;
    for (const FiltroCodigoRel& f : filtros_) {
        if (so ? f.edit != so : f.soAoSair)
            continue;
        // Numeric wins over semTrim: a filter with both set is looked up as a number.
        const BuscaCodigo busca = f.numerico ? BuscaCodigo::Numero : f.semTrim ? BuscaCodigo::SemTrim : BuscaCodigo::Texto;
        std::optional<QString> valor;
        // An account-plan code is shown through a mask; its punctuation is taken out here so that
        // the bare code is compared. For the other filters no value is given.
        if (f.plano)
            valor = TiraMascara(f.edit->displayText(), QStringLiteral("Plano"));
        codigos << CodigoConferido{f.edit,          f.rotulo,      f.campo, f.chave, f.tabela, busca,         f.mensagem,
                                   f.filtroCampo, f.filtroValor, valor,   f.bipa,  f.caixaSimples, f.tituloCaixa,
                                   f.mantemRotulo};
    }
    // A code to be emptied (CFOP) leaves nothing behind to be listed by.
    return ::ConfereCodigos(codigos, DmQuiroval->DbQuiroval, [this](const CodigoConferido& c, const QString&) {
        const FiltroCodigoRel* f = Filtro(c.edit);
        if (f && f->esvazia)
            c.edit->clear();
        c.edit->setFocus();
    });
}

void TFiltroRelatorio::TFrame11TbFecharClick()
{
    close();
}

bool TFiltroRelatorio::eventFilter(QObject* watched, QEvent* event)
{
    // Handles the focus and key events of the controls registered by Controla and passes those of
    // other objects on. Focus events are always passed on after the painting, since the control
    // needs them for its cursor; a key that is taken answers true and does not reach the control.
    auto* controle = qobject_cast<QWidget*>(watched);
    const int indice = controle ? static_cast<int>(controles_.indexOf(controle)) : -1;
    if (indice < 0)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (Frm_principal)
            PintaEdicao(controle, Frm_principal->CoresEdicao(QStringLiteral("E")));
        break;
    case QEvent::FocusOut: {
        const auto razao = static_cast<QFocusEvent*>(event)->reason();
        // Another window coming to the front or a popup opening is not the user leaving the field,
        // so it is neither checked nor repainted.
        if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
            break;
        // A date picker is painted without a check; an edit only once its codes are found.
        auto* codigo = qobject_cast<QLineEdit*>(controle);
        // A refused edit usually has the focus back by now; the exit colour would hide that it is
        // still being edited.
        if (codigo && !SaiDoCodigo(codigo))
            break;
        if (Frm_principal)
            PintaEdicao(controle, Frm_principal->CoresEdicao(QStringLiteral("S")));
        break;
    }
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Tested before semTeclas_, so F2 opens the lookup even in a control that keeps its other
        // keys. The key is eaten although no button may be found.
        if (tecla == Qt::Key_F2 && comF2_.contains(controle)) {
            if (QPushButton* botao = BotaoDe(qobject_cast<QLineEdit*>(controle)))
                botao->click();
            return true;
        }
        // These controls keep Enter, the arrow, Page Down and Escape for themselves.
        if (semTeclas_.contains(controle))
            break;
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // From the last control the focus goes round to the first, as a dialog's next control does.
            controles_[(indice + 1) % controles_.size()]->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (teclas_ == Teclas::SoEnter)
            break;
        if (tecla == Qt::Key_Up) {
            // On the first control there is nowhere to go back to; the key is eaten all the same
            // and the focus stays.
            if (indice > 0)
                controles_[indice - 1]->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        if (tecla == Qt::Key_PageDown) {
            // Page Down leaves the focus where it is, so the exit check of the current edit has
            // not run; the codes are checked here before the listing unless the window's mode
            // skips that.
            if (teclas_ == Teclas::ListaSemConferir || DescricoesF2())
                Visualiza();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            close();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Answers whether the edit may be painted as left. During a check the answer is false at once,
// since that focus change is the check's own work and not the user's.
bool TFiltroRelatorio::SaiDoCodigo(QLineEdit* edit)
{
    if (conferindo_)
        return false;
    // User names have their own check and go no further: neither the code filters nor the
    // representative rule is applied to them.
    if (usuarios_.contains(edit)) {
        const bool antes = conferindo_;
        conferindo_ = true;
        const bool ok = UsuarioCadastrado(edit);
        conferindo_ = antes;
        return ok;
    }
    if (!ConfereAoSair(edit))
        return restritos_.contains(edit);
    if (!restritos_.contains(edit))
        return true;
    // Asked after the code has been found, so that an unknown code is told as unknown and not as
    // unauthorized. The guard is needed here as well, because a refusal sets the focus back.
    const bool antes = conferindo_;
    conferindo_ = true;
    const bool ok = RepresentanteAutorizado(edit);
    conferindo_ = antes;
    return ok;
}

bool TFiltroRelatorio::ConfereAoSair(QWidget* controle)
{
    // An empty conferidos_ means that every edit is checked on leaving; once it holds one, edits
    // outside it pass unchecked.
    if (!conferidos_.isEmpty() && !conferidos_.contains(controle))
        return true;
    const FiltroCodigoRel* proprio = Filtro(qobject_cast<QLineEdit*>(controle));
    // The edit is checked alone when the window works edit by edit, when it is listed for that, or
    // when its filter is soAoSair. The last must go this way, because the common check of
    // DescricoesF2 leaves such filters out.
    if (conferePorEdit_ || confereSozinhos_.contains(controle) || (proprio && proprio->soAoSair)) {
        const bool antes = conferindo_;
        conferindo_ = true;
        const bool ok = ConfereCodigos(controle);
        conferindo_ = antes;
        return ok;
    }
    return DescricoesF2();
}

void TFiltroRelatorio::PintaEdicao(QWidget* controle, const QColor& cor)
{
    // An invalid colour means that none is set, and the control keeps the one it has.
    if (!cor.isValid())
        return;
    QPalette p = controle->palette();
    p.setColor(QPalette::Base, cor);
    controle->setPalette(p);
}

namespace {

// The query opened on the text with the values given (with `soNomeados`, only those the text
// names), `vazia` told whether it found a row; false after the error.
bool AbreComValoresRel(Query& q, const QString& sql, const QVariantMap& parametros, bool soNomeados, bool* vazia)
{
    bool aberta = false;
    protegido([&] {
        // Closed before its text changes, then given its values, then opened. aberta becomes true
        // only after open() returns, so an error, which protegido has already shown, reaches the
        // caller as false.
        q.close();
        q.setSql(sql);
        if (soNomeados) {
            q.setParamsUsed(parametros);
        } else {
            for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
                q.setParam(it.key(), it.value());
        }
        q.open();
        aberta = true;
        if (vazia)
            *vazia = q.isEmpty();
    });
    return aberta;
}

} // namespace

bool TFiltroRelatorio::AbreConsultaRelatorio(Query& q, const QString& sql, const QVariantMap& parametros,
                                             const QString& semLinhas)
{
    // False has two causes, and both have been told to the user: the error box came from
    // AbreComValoresRel, or semLinhas is shown here for a query without rows. Callers just stop
    // and add no message.
    bool vazia = true;
    if (!AbreComValoresRel(q, sql, parametros, false, &vazia))
        return false;
    if (vazia) {
        AvisoUsuario(semLinhas, QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    return true;
}

QString TFiltroRelatorio::LojaAtual()
{
    // Empty until the main window exists. Lookups and ConsultaRel::Loja both take the store from
    // here, so that they agree on it.
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

bool TFiltroRelatorio::AbreSecaoRelatorio(Query& q, const QString& sql, const QVariantMap& parametros)
{
    // A section may have no rows without stopping the report, so emptiness is not asked for and no
    // message follows. The text may name just some of the values given.
    return AbreComValoresRel(q, sql, parametros, true, nullptr);
}

QString TFiltroRelatorio::EmpresaAtual()
{
    return Frm_principal ? Frm_principal->NomeEmpresa : QString();
}

std::optional<int> TFiltroRelatorio::InteiroDoEdit(const QLineEdit* edit)
{
    // Nine digits at most keeps toInt within range: 999999999 fits an int, while ten digits may
    // pass 2147483647. A sign, a comma or a digit outside 0 to 9 gives no value, the same as an
    // empty edit; "007" gives 7.
    const QString v = edit->text().trimmed();
    if (v.isEmpty() || v.size() > 9 || !std::all_of(v.cbegin(), v.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return v.toInt();
}

QLineEdit* TFiltroRelatorio::NovoCodigo(TipoCodigoRel tipo, const char* nome, const QString& legenda, int x, int y,
                                        int largura, int tamanho, const char* nomeBotao, const char* nomeRotulo,
                                        std::function<BuscaTelaCampo()> busca)
{
    // The caller's own lookup replaces that of the kind, while the check still follows the kind.
    if (!busca)
        busca = [tipo] { return BuscaCodigoRel(tipo); };
    // A whole-number code takes digits only: a comma would name nothing and stop the query.
    FiltroCodigoRel f = ConferenciaCodigoRel(tipo);
    f.aceitaVirgula = false;
    return NovoCodigoRel(f, std::move(busca), nome, legenda, x, y, largura, tamanho, nomeBotao, nomeRotulo);
}

QLineEdit* TFiltroRelatorio::NovoCodigoRel(FiltroCodigoRel f, std::function<BuscaTelaCampo()> busca, const char* nome,
                                           const QString& legenda, int x, int y, int largura, int tamanho,
                                           const char* nomeBotao, const char* nomeRotulo,
                                           std::function<QDialog*()> inclusao)
{
    // The edit comes first because the label and button are placed from its geometry, and the
    // label before the button, whose lookup receives it. The filter is handed to AdicionaFiltro
    // once all three are in it.
    QLineEdit* e = NovoEdit(nome, legenda, x, y, largura, tamanho);
    // A plan code is left alone in both ways: it is neither limited to digits nor forced to upper
    // case.
    if (f.numerico)
        AceitaSoNumeros(e, f.aceitaVirgula);
    else if (!f.plano)
        ForcaMaiusculas(e);
    f.edit = e;
    f.rotulo = NovoRotulo(nomeRotulo, e);
    f.botao = NovoBotao(nomeBotao, e, std::move(busca), f.rotulo, std::move(inclusao));
    AdicionaFiltro(f);
    // From the first such edit on conferidos_ is no longer empty, so an edit outside the list is
    // not checked on leaving (ConfereAoSair).
    conferidos_.append(e);
    return e;
}

QDateEdit* TFiltroRelatorio::NovaData(const char* nome, const QString& legenda, int x, int y)
{
    auto* l = new QLabel(legenda, Panel1);
    l->setGeometry(x, y + 2, 170, 17);
    auto* d = new QDateEdit(QDate::currentDate(), Panel1);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setGeometry(x + 172, y, 110, 21);
    Controla(d);
    // PeriodosEmOrdem reads this list in pairs, so the start date of a period has to be created
    // just before its end date.
    datas_.append(d);
    return d;
}

// Lets an edit keep the case typed. Call it after NovoCodigo, which makes the connection;
// connections of textEdited to other receivers stay.
void TFiltroRelatorio::MantemCaixa(QLineEdit* edit)
{
    // ForcaMaiusculas is the edit's own answer to its textEdited.
    QObject::disconnect(edit, &QLineEdit::textEdited, edit, nullptr);
}

QLineEdit* TFiltroRelatorio::NovaDataMascara(const char* nome, const QString& legenda, int x, int y)
{
    auto* l = new QLabel(legenda, Panel1);
    l->setGeometry(x, y + 2, 170, 17);
    QLineEdit* e = CriaMascaraTela(Panel1, nome, "99/99/9999");
    e->setGeometry(x + 172, y, 80, 21);
    Controla(e);
    // Paired like datas_ but in a list of its own, so a period cannot mix a masked date with a
    // picker.
    datasMascara_.append(e);
    return e;
}

bool TFiltroRelatorio::DataDaMascaraRel(QLineEdit* edit, QDate& data)
{
    // True does not mean that there is a date: a mask left unfilled is accepted with a null date,
    // and the caller has to test data.isValid(). A filled one that is no day of the calendar, such
    // as 31/02/2024, is reported, gets the focus and answers false.
    data = QDate();
    if (!TextoDaMascaraTela(edit).isValid())
        return true;
    data = QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
    if (data.isValid())
        return true;
    AvisoUsuario(QStringLiteral("'%1' não é uma data válida.").arg(edit->text()), QStringLiteral("OK"), QStringLiteral("E"));
    edit->setFocus();
    return false;
}

bool TFiltroRelatorio::MesAnoDaMascaraRel(const QLineEdit* edit, int& mes, int& ano)
{
    // "03/2024" leaves the digits 032024, so month 3 and year 2024. Fewer digits leave mes and ano
    // untouched; six digits are written to them even when the answer is false, as for month 13, so
    // use them only after true.
    const QString digitos = SoDigitos(edit->text());
    if (digitos.size() != 6)
        return false;
    mes = digitos.left(2).toInt();
    ano = digitos.mid(2).toInt();
    return mes >= 1 && mes <= 12 && ano >= 1000;
}

// The pointer leads into filtros_ and is good only until the list changes, as in
// OrdemDaConferencia. Null is answered for an edit without a filter, and the callers test for it.
FiltroCodigoRel* TFiltroRelatorio::Filtro(QLineEdit* edit)
{
    for (FiltroCodigoRel& f : filtros_)
        if (f.edit == edit)
            return &f;
    return nullptr;
}

QLabel* TFiltroRelatorio::RotuloDe(QLineEdit* edit)
{
    const FiltroCodigoRel* f = Filtro(edit);
    return f ? f->rotulo : nullptr;
}

QPushButton* TFiltroRelatorio::BotaoDe(QLineEdit* edit)
{
    const FiltroCodigoRel* f = Filtro(edit);
    return f ? f->botao : nullptr;
}

void TFiltroRelatorio::LookupPorF2(QLineEdit* edit)
{
    // The edit needs its filter and button already, so call this after NovoCodigo; otherwise
    // nothing is added and F2 stays without effect.
    QPushButton* botao = BotaoDe(edit);
    if (!botao)
        return;
    // The key itself is taken by the key handler (eventFilter), as the window's other keys are.
    auto* tabela = new QAction(QStringLiteral("Tabela de Locais F2"), edit);
    connect(tabela, &QAction::triggered, botao, &QPushButton::click);
    edit->addAction(tabela);
    // Shows the edit's actions as its context menu, in place of the standard one with copy and
    // paste.
    edit->setContextMenuPolicy(Qt::ActionsContextMenu);
    comF2_.append(edit);
}

bool TFiltroRelatorio::CodigosNumericosLegiveis()
{
    for (const FiltroCodigoRel& f : filtros_) {
        if (!f.numerico)
            continue;
        // Finds the first numeric code that holds something other than digits, tells it in the way
        // its filter asks for, and stops there with the focus on it. Empty edits pass, since they
        // filter nothing. It reads the text alone and does not ask the database.
        const QString v = f.edit->text().trimmed();
        if (v.isEmpty() || std::all_of(v.cbegin(), v.cend(), [](QChar c) { return c.isDigit(); }))
            continue;
        if (f.bipa)
            QApplication::beep();
        if (f.caixaSimples)
            ui::message(f.tituloCaixa.isEmpty() ? QCoreApplication::applicationName() : f.tituloCaixa, f.mensagem,
                        ui::Icon::Information);
        else
            AvisoUsuario(f.mensagem, QStringLiteral("OK"), QStringLiteral("I"));
        f.edit->setFocus();
        return false;
    }
    return true;
}

QString LinhaFiltro(const QString& linha)
{
    // Drops the joiners left at the start when the first condition was not used: "Filtro:, e
    // Cidade: X" becomes "Filtro: Cidade: X". A line that does not begin with "Filtro:" is
    // returned unchanged.
    static const QString inicio = QStringLiteral("Filtro:");
    if (!linha.startsWith(inicio))
        return linha;
    // Only the start is tidied: the rest keeps its blanks as the pieces gave them.
    qsizetype i = inicio.size();
    const auto brancos = [&] {
        while (i < linha.size() && linha.at(i) == QLatin1Char(' '))
            ++i;
    };
    // Blanks are skipped before every test, so blanks and joiners may alternate. "e" counts only
    // with a blank after it, which keeps words such as "estado" whole. Past the end mid() gives an
    // empty text and the loop stops.
    for (brancos();; brancos()) {
        if (linha.mid(i, 1) == QLatin1String(".") || linha.mid(i, 1) == QLatin1String(","))
            i += 1;
        else if (linha.mid(i, 2) == QLatin1String("e "))
            i += 2;
        else
            break;
    }
    return inicio + QLatin1Char(' ') + linha.mid(i);
}

void AplicaCondicoesRel(std::initializer_list<CondicaoRel> condicoes, QString& sql, QVariantMap& parametros, QString* linha)
{
    for (const CondicaoRel& c : condicoes) {
        if (!c.edit)   // a filter the window does not have
            continue;
        // An edit left empty adds neither condition nor value, so that filter is simply absent
        // from the query.
        const QString v = c.edit->text().trimmed();
        if (v.isEmpty())
            continue;
        sql += QString::fromLatin1(c.condicao);
        // The name must be the one used in the condition's text. toLongLong answers 0 for text
        // that is no number, so a numeric edit must hold digits by now (CodigosNumericosLegiveis).
        parametros.insert(QString::fromLatin1(c.parametro), c.numerico ? QVariant(v.toLongLong()) : QVariant(v));
        // The printed line shows the description beside the code where the filter has one, and the
        // code itself otherwise.
        if (linha && c.texto)
            *linha += QString::fromUtf8(c.texto) + (c.nome ? c.nome->text() : v);
    }
}

FaixaRel CondicaoFaixaRel(const QString& coluna, const QString& parametro, const QString& inicial, const QString& final,
                          QString& sql, QVariantMap& parametros)
{
    // Both ends give a range: column CDEST with parameter UF, from MG to SP, adds " and CDEST
    // between :UF_1 and :UF_2". A single end, whichever it is, means equality with it and not an
    // open range: " and CDEST = :UF". The answer tells which case applied, so that the caller can
    // word its filter line.
    const bool ini = !inicial.trimmed().isEmpty();
    const bool fim = !final.trimmed().isEmpty();
    if (ini && fim) {
        sql += QStringLiteral(" and %1 between :%2_1 and :%2_2").arg(coluna, parametro);
        parametros.insert(parametro + QStringLiteral("_1"), inicial.trimmed());
        parametros.insert(parametro + QStringLiteral("_2"), final.trimmed());
        return FaixaRel::Ambas;
    }
    if (!ini && !fim)
        return FaixaRel::Nenhuma;
    sql += QStringLiteral(" and %1 = :%2").arg(coluna, parametro);
    parametros.insert(parametro, (ini ? inicial : final).trimmed());
    return ini ? FaixaRel::SoInicial : FaixaRel::SoFinal;
}

// ------------------------------------------------------------------ the sales and financial reports

void ConsultaRel::Igual(const QString& coluna, const QString& parametro, const QVariant& valor, const QString& peca,
                        const QString& mostra)
{
    // Text is trimmed before the test, so blanks alone count as no filter. A number 0 does count,
    // since its text is "0".
    const QVariant v = valor.typeId() == QMetaType::QString ? QVariant(valor.toString().trimmed()) : valor;
    if (!v.isValid() || v.isNull() || v.toString().isEmpty())
        return;
    // The column and parameter names become part of the SQL text, while the value is bound. The
    // same parameter name used twice would overwrite the first value.
    sql += QStringLiteral(" and %1 = :%2").arg(coluna, parametro);
    parametros.insert(parametro, v);
    // The piece needs a %1, filled with mostra where given, such as a description, and otherwise
    // with the value.
    if (!peca.isEmpty())
        linha += peca.arg(mostra.isEmpty() ? v.toString() : mostra);
}

FaixaRel ConsultaRel::Faixa(const QString& coluna, const QString& parametro, const QString& inicial,
                            const QString& final, const QString& pecaAmbas, const QString& pecaInicial,
                            const QString& pecaFinal, bool numerico)
{
    const FaixaRel f = CondicaoFaixaRel(coluna, parametro, inicial, final, sql, parametros);
    // CondicaoFaixaRel binds text, so the values are turned into numbers afterwards. It may have
    // used the plain name or the _1 and _2 pair; names that are not there are skipped, as
    // assigning to them would add parameters that the SQL does not have.
    if (numerico)
        for (const QString& nome : {parametro, parametro + QStringLiteral("_1"), parametro + QStringLiteral("_2")})
            if (parametros.contains(nome))
                parametros[nome] = parametros.value(nome).toString().toLongLong();
    // Without a piece for the end alone, the one for the start serves both.
    const QString& final1 = pecaFinal.isEmpty() ? pecaInicial : pecaFinal;
    if (f == FaixaRel::Ambas && !pecaAmbas.isEmpty())
        linha += pecaAmbas.arg(inicial.trimmed(), final.trimmed());
    else if (f == FaixaRel::SoInicial && !pecaInicial.isEmpty())
        linha += pecaInicial.arg(inicial.trimmed());
    else if (f == FaixaRel::SoFinal && !final1.isEmpty())
        linha += final1.arg(final.trimmed());
    return f;
}

void ConsultaRel::Datas(const QString& coluna, const QDate& de, const QDate& ate, const QString& peca,
                        const QString& primeiro, const QString& segundo)
{
    // Both days are included, and the condition is added without testing the dates, so the caller
    // must have valid ones. primeiro and segundo have to differ, or the second date would replace
    // the first.
    sql += QStringLiteral(" and %1 between :%2 and :%3").arg(coluna, primeiro, segundo);
    parametros.insert(primeiro, de);
    parametros.insert(segundo, ate);
    if (!peca.isEmpty())
        linha += peca.arg(br::date(de), br::date(ate));
}

void ConsultaRel::Loja(const QString& coluna, bool todas)
{
    // With all the stores wanted there is no condition at all; otherwise the current store is
    // bound as CdLoja, a name that the report's own conditions must not use for something else.
    if (todas)
        return;
    sql += QStringLiteral(" and %1 = :CdLoja").arg(coluna);
    parametros.insert(QStringLiteral("CdLoja"), TFiltroRelatorio::LojaAtual());
}

bool ConsultaRel::ClientesVisiveis()
{
    // False means that the listing must not go on, which is different from true without a
    // condition, where the user may see all the clients. When a restriction is active its
    // condition expects the parameter cdcom, which is bound here.
    const std::optional<RestricaoClientes> r = RestricaoClientes::ParaListar();
    if (!r)
        return false;
    if (r->Ativa()) {
        sql += QStringLiteral(" and ") + r->Condicao();
        parametros.insert(QStringLiteral("cdcom"), r->cdcom);
    }
    return true;
}

void TFiltroRelatorio::OrdemDaConferencia(std::initializer_list<QLineEdit*> edits)
{
    // Puts the filters of the given edits first and keeps the others behind them in their old
    // order: A, B, C with {C, A} becomes C, A, B. Edits without a filter are passed over. Pointers
    // taken from Filtro before this call are no longer good.
    QList<FiltroCodigoRel> ordem;
    for (QLineEdit* e : edits)
        if (const FiltroCodigoRel* f = Filtro(e))
            ordem.append(*f);
    for (const FiltroCodigoRel& f : filtros_)
        if (!std::any_of(ordem.cbegin(), ordem.cend(), [&f](const FiltroCodigoRel& o) { return o.edit == f.edit; }))
            ordem.append(f);
    filtros_ = ordem;
}

void TFiltroRelatorio::RestringeAoSair(QLineEdit* edit)
{
    // The edit is then tested when it is left and again before each listing
    // (RepresentantesAutorizados).
    restritos_.append(edit);
}

void TFiltroRelatorio::ConfereUsuarioAoSair(QLineEdit* edit)
{
    usuarios_.append(edit);
    // Added only to a list already in use: putting the edit into an empty one would end the
    // checking of all the others, since empty stands for every edit.
    if (!conferidos_.isEmpty() && !conferidos_.contains(edit))
        conferidos_.append(edit);
}

bool TFiltroRelatorio::RepresentanteAutorizado(QLineEdit* edit)
{
    // A user without a representative code may list anyone. One who has a code must type exactly
    // that: with the code 12, an empty edit is refused as well as 13, since empty would list
    // everybody.
    const QString usuario = DmQuiroval ? DmQuiroval->CdComUsuario.trimmed() : QString();
    if (usuario.isEmpty() || edit->text().trimmed() == usuario)
        return true;
    AvisoUsuario(QStringLiteral("Código do representante não autorizado."), QStringLiteral("OK"), QStringLiteral("I"));
    edit->setFocus();
    return false;
}

bool TFiltroRelatorio::UsuarioCadastrado(QLineEdit* edit)
{
    const QString nome = edit->text().trimmed();
    if (nome.isEmpty())
        return true;
    QVariantMap linha;
    // Tells an error, which protegido has already shown, from a name that was not found: both keep
    // the focus in the edit, but only the second adds a message.
    bool lida = false;
    protegido([&] {
        linha = BuscaLinha(DmQuiroval->DbQuiroval,
                           QStringLiteral("select first 1 USUARIO from USUARIO where upper(USUARIO) = upper(:USUARIO)"),
                           {{QStringLiteral("USUARIO"), nome}});
        lida = true;
    });
    if (lida && !linha.isEmpty()) {
        // The search ignores case, and the edit then takes the stored spelling, so that what is
        // listed by matches the table exactly.
        edit->setText(linha.first().toString().trimmed());
        return true;
    }
    if (lida)
        ui::message(QCoreApplication::applicationName(), QStringLiteral("O usuário não foi cadastrado."), ui::Icon::Information);
    edit->setFocus();
    return false;
}

TFiltroRelatorio::Aguarde::Aguarde(QLabel* aviso, const QString& texto) : aviso_(aviso)
{
    // Shows the notice for as long as the object lives; without a label it does nothing. An empty
    // text falls back on the main window's message.
    if (!aviso_)
        return;
    aviso_->setText(!texto.isEmpty() ? texto : Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    aviso_->show();
    // Painted at once, because the work that follows keeps the event loop from doing it.
    aviso_->window()->repaint();
}

TFiltroRelatorio::Aguarde::~Aguarde()
{
    // Hides the notice on every way out of the block, an early return or an exception included.
    if (aviso_)
        aviso_->hide();
}

bool TFiltroRelatorio::RepresentantesAutorizados()
{
    // Repeated at listing time because a code can get there without its edit being left, as with
    // Page Down. Stops at the first refusal, so one message appears.
    for (QWidget* w : restritos_)
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !RepresentanteAutorizado(e))
            return false;
    return true;
}

void TFiltroRelatorio::Visualiza()
{
    // Both checks report and set the focus themselves, so a refusal just returns. Code that calls
    // TFrame11TbListarClick directly skips them.
    if (!RepresentantesAutorizados() || !PeriodosEmOrdem())
        return;
    TFrame11TbListarClick();
}

bool TFiltroRelatorio::PeriodosEmOrdem()
{
    const auto recusa = [](QWidget* fim) {
        AvisoUsuario(QStringLiteral("A data final é anterior à data inicial."), QStringLiteral("OK"), QStringLiteral("I"));
        fim->setFocus();
        return false;
    };
    // Compares the dates two by two in the order of creation: 0 with 1, then 2 with 3. With three
    // pickers the last has no partner and is passed over. Equal dates are accepted as a period of
    // one day.
    for (qsizetype i = 0; i + 1 < datas_.size(); i += 2)
        if (datas_[i + 1]->date() < datas_[i]->date())
            return recusa(datas_[i + 1]);
    for (qsizetype i = 0; i + 1 < datasMascara_.size(); i += 2) {
        const QDate de = QDate::fromString(datasMascara_[i]->text(), QStringLiteral("dd/MM/yyyy"));
        const QDate ate = QDate::fromString(datasMascara_[i + 1]->text(), QStringLiteral("dd/MM/yyyy"));
        // An empty or unfinished mask gives an invalid date and its pair is not compared;
        // DataDaMascaraRel is what reports a wrong date.
        if (de.isValid() && ate.isValid() && ate < de)
            return recusa(datasMascara_[i + 1]);
    }
    return true;
}

QLabel* TFiltroRelatorio::NovoAviso(int x, int y, int largura)
{
    LblAviso = new QLabel(Panel1);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->setGeometry(x, y, largura, 17);
    QFont f = LblAviso->font();
    f.setBold(true);
    LblAviso->setFont(f);
    // Stays hidden until an Aguarde shows it.
    LblAviso->hide();
    return LblAviso;
}

TRadioGroup* TFiltroRelatorio::NovaTodasEmpresas(const char* nome, int x, int y)
{
    auto* g = new TRadioGroup(QStringLiteral("Todas empresa"), {QStringLiteral("Não"), QStringLiteral("Sim")}, Panel1);
    g->setObjectName(QString::fromLatin1(nome));
    g->setGeometry(x, y, 120, 64);
    // Starts at "Não", so without the user's choice the report covers the current store alone. The
    // order of the two items matters: TodasEmpresas takes index 1 as "Sim".
    g->setItemIndex(0);
    return g;
}

bool TFiltroRelatorio::TodasEmpresas(const TRadioGroup* grupo)
{
    // A window without this group passes null and gets false, the current store alone.
    return grupo && grupo->ItemIndex() == 1;
}

bool TFiltroRelatorio::MostraRelatorio(report::Report& relatorio, bool exporta)
{
    // Stays false when an error was shown. A preview counts as done once it returns, while an
    // export answers for itself.
    bool ok = false;
    protegido([&] {
        if (exporta) {
            ok = report::exportTextAs(relatorio, this);
        } else {
            relatorio.preview(this);
            ok = true;
        }
    });
    return ok;
}

bool TFiltroRelatorio::ListaRelatorio(Query& consulta, const ConsultaRel& c, report::Report& relatorio,
                                      report::Label* empresa, report::Label* parametros, bool exporta,
                                      const QString& semLinhas, const std::function<bool()>& depoisDeAbrir)
{
    // Fills the labels, opens the query and only then shows the report, since the pages are laid
    // out from the open query. Either label may be null for a report that does not have it.
    // Without rows nothing is shown except semLinhas.
    if (empresa)
        empresa->setText(EmpresaAtual());
    if (parametros)
        parametros->setText(LinhaFiltro(c.linha));
    if (!AbreConsultaRelatorio(consulta, c.sql, c.parametros, semLinhas))
        return false;
    // The place for what needs the open query, such as opening further sections. A false answer
    // ends the listing without a message, so the function must have told the reason itself.
    if (depoisDeAbrir && !depoisDeAbrir())
        return false;
    return MostraRelatorio(relatorio, exporta);
}

void TFiltroRelatorio::FechaAoSair(std::initializer_list<Query*> consultas)
{
    // For queries that outlive the window, which would otherwise stay open after it. Null entries
    // are ignored.
    for (Query* q : consultas)
        if (q)
            fechaAoSair_.append(q);
}

void TFiltroRelatorio::LimpaMemoria()
{
    // Runs the step of the main window's timer at once; without a main window nothing happens.
    if (Frm_principal)
        Frm_principal->TimerLimpamemoriaTimer();
}
