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
#include "platform/BrLocale.h"
#include "platform/Report.h"
#include "platform/ReportText.h"

#include "platform/Dialogs.h"
#include "core/senha.h"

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


BuscaTelaCampo BuscaCodigoRel(TipoCodigoRel tipo)
{
    BuscaTelaCampo b;
    const auto coluna = [](const char* campo, const char* titulo, int largura = 64) {
        return ColunaBusca{QString::fromLatin1(campo), QString::fromUtf8(titulo), largura};
    };
    switch (tipo) {
    case TipoCodigoRel::Estado:
        b = BuscaEntidade(BuscaEntidadeRel::Estado);
        b.ordem = QStringLiteral(" order by Cdest");
        break;
    case TipoCodigoRel::Cidade:
        b = BuscaEntidade(BuscaEntidadeRel::Cidade);
        b.ordem = QStringLiteral(" order by codcid");
        break;
    case TipoCodigoRel::Bairro:
        b = BuscaEntidade(BuscaEntidadeRel::Bairro);
        b.ordem = QStringLiteral(" order by codBai");
        break;
    case TipoCodigoRel::Cliente:
    case TipoCodigoRel::ClienteAtivo:
        b.consulta = DmQuiroval->Qr_ClientesConsultas;
        if (tipo == TipoCodigoRel::Cliente) {
            b.sql = QStringLiteral("select cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES from Clientes ");
            b.campos = QStringLiteral("cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES");
        } else {
            b.sql = QStringLiteral("select * from Clientes where status='A' ");
            b.condicao = QStringLiteral(" where status='A' ");
        }
        b.tabela = QStringLiteral("Clientes");
        b.ordem = QStringLiteral(" order by CdClie");
        b.colunas = {coluna("cdclie", "Código", 60), coluna("Nome", "Nome/Razão Social", 310),
                     coluna("Fantasia", "Nome Fantasia ", 250), coluna("CGC", "CNPJ ", 140), coluna("CPF", "CPF ", 140)};
        b.chave = QStringLiteral("CdClie");
        b.descricao = QStringLiteral("Nome");
        b.titulo = QStringLiteral("Clientes");
        break;
    case TipoCodigoRel::Representante:
        b = BuscaEntidade(BuscaEntidadeRel::Representante);
        b.tabela = QStringLiteral("Comis");
        b.colunas = {coluna("cdCom", "Cd. Com"), coluna("NomeComis", "Descrição", 900)};
        break;
    case TipoCodigoRel::Ramo:
        b = BuscaEntidade(BuscaEntidadeRel::Ramo);
        b.ordem = QStringLiteral(" order by CdRat");
        b.colunas = {coluna("cdRat", "Código"), coluna("descrRat", "Descrição", 900)};
        break;
    case TipoCodigoRel::Area:
        b.consulta = DmQuiroval->Qr_Area;
        b.sql = QStringLiteral("select * from Area ");
        b.tabela = QStringLiteral("Area");
        b.colunas = {coluna("CdArea", "Código"), coluna("descrArea", "Descrição", 900)};
        b.chave = QStringLiteral("CdArea");
        b.descricao = QStringLiteral("DescrArea");
        b.titulo = QStringLiteral("Areas");
        break;
    case TipoCodigoRel::Fornecedor:
    case TipoCodigoRel::Transportadora: {
        const bool fornecedor = tipo == TipoCodigoRel::Fornecedor;
        b.consulta = DmQuiroval->Qr_Fornec;
        b.condicao = fornecedor ? QStringLiteral(" where TIPO = 'F' ") : QStringLiteral(" where TIPO = 'T' ");
        b.sql = QStringLiteral("select * from Fornec") + b.condicao;
        b.tabela = QStringLiteral("Fornec");
        b.ordem = QStringLiteral(" order by CdFrn");
        b.colunas = {coluna("CDFRN", "Código", 60), coluna("RAZAO", "Nome/Razão Social", 340),
                     coluna("FANTASIAFORNEC", "Nome Fantasia ", 340), coluna("CGC", "CNPJ ", 135)};
        b.chave = QStringLiteral("CDFRN");
        b.descricao = QStringLiteral("FANTASIAFORNEC");
        b.titulo = fornecedor ? QStringLiteral("Fornecedor") : QStringLiteral("Transportadora");
        b.tituloPesquisa = fornecedor ? QStringLiteral("Pesquisa em fornecedores") : QStringLiteral("Pesquisa em transportadoras");
        break;
    }
    case TipoCodigoRel::Produto:
        b.consulta = DmQuiroval->Qr_Produtos;
        b.condicao = QStringLiteral(" where STATUS = 'A' ");
        b.sql = QStringLiteral("select CDMRC, DESCRMERC from Mercad") + b.condicao;
        b.campos = QStringLiteral("CDMRC, DESCRMERC");
        b.tabela = QStringLiteral("Mercad");
        b.ordem = QStringLiteral(" order by CdMrc");
        b.colunas = {coluna("CDMRC", "Código", 117), coluna("DESCRMERC", "Descrição", 530)};
        b.chave = QStringLiteral("CDMRC");
        b.descricao = QStringLiteral("DESCRMERC");
        b.titulo = QStringLiteral("Produtos");
        b.tituloPesquisa = QStringLiteral("Pesquisa em produtos");
        break;
    case TipoCodigoRel::Grupo:
        b = BuscaEntidade(BuscaEntidadeRel::Grupo);
        b.ordem = QStringLiteral(" order by CdGrupo");
        b.tituloPesquisa = QStringLiteral("Pesquisa em grupos");
        break;
    case TipoCodigoRel::SubGrupo:
        b = BuscaEntidade(BuscaEntidadeRel::SubGrupo);
        b.ordem = QStringLiteral(" order by CdSGrupo");
        b.titulo = QStringLiteral("Grupos");
        b.tituloPesquisa = QStringLiteral("Pesquisa em Subgrupos");
        break;
    case TipoCodigoRel::PlanoContas:
        b.consulta = DmQuiroval->Qr_PlanoDeContas;
        b.sql = QStringLiteral("select * from PlanodeContas");
        b.tabela = QStringLiteral("PlanoDeContas");
        b.ordem = QStringLiteral(" order by CdPlan");
        b.colunas = {coluna("cdPlan", "Código", 130), coluna("DescrPlan", "Plano de contas", 747)};
        b.chave = QStringLiteral("CdPlan");
        b.descricao = QStringLiteral("DescrPlan");
        b.titulo = QStringLiteral("Plano de contas");
        b.mascara = true;
        break;
    case TipoCodigoRel::ContaCorrente:
        b.consulta = DmQuiroval->Qr_Conta;
        b.condicao = QStringLiteral(" where CDLOJA = :CDLOJA ");
        b.sql = QStringLiteral("select * from Conta") + b.condicao;
        b.parametros = {{QStringLiteral("CDLOJA"), TFiltroRelatorio::LojaAtual()}};
        b.tabela = QStringLiteral("Conta");
        b.ordem = QStringLiteral(" order by CodConta");
        b.colunas = {coluna("codConta", "Código"), coluna("DescrConta", "Conta corrente", 813)};
        b.chave = QStringLiteral("CodConta");
        b.descricao = QStringLiteral("DescrConta");
        b.titulo = QStringLiteral("Conta corrente");
        break;
    case TipoCodigoRel::MeioPagamento:
        b.consulta = DmQuiroval->Qr_MeioPg;
        b.sql = QStringLiteral("select * from MeioPgto");
        b.tabela = QStringLiteral("Meiopgto");
        b.ordem = QStringLiteral(" order by CdMpg");
        b.colunas = {coluna("cdMpg", "Código"), coluna("descrMeio", "Descrição", 835)};
        b.chave = QStringLiteral("cdMpg");
        b.descricao = QStringLiteral("descrMeio");
        b.titulo = QStringLiteral("Meios de pagamento");
        break;
    case TipoCodigoRel::CentroCusto:
        b.consulta = DmQuiroval->IbqAux;
        b.sql = QStringLiteral("select * from Centrocusto ");
        b.tabela = QStringLiteral("Centrocusto");
        b.colunas = {coluna("cdCusto", "Código"), coluna("DescrCusto", "Descrição", 835)};
        b.chave = QStringLiteral("CdCusto");
        b.descricao = QStringLiteral("DescrCusto");
        b.titulo = QStringLiteral("Centros de custo");
        break;
    case TipoCodigoRel::Movimento:
        b.consulta = DmQuiroval->Qr_Movim;
        b.sql = QStringLiteral("select * from Movim ");
        b.tabela = QStringLiteral("Movim");
        b.ordem = QStringLiteral(" order by CdMovim");
        b.colunas = {coluna("CDMOVIM", "Código"), coluna("DESCRMOVIM", "Descrição", 600), coluna("E_S", "E/S")};
        b.chave = QStringLiteral("CDMOVIM");
        b.descricao = QStringLiteral("DESCRMOVIM");
        b.titulo = QStringLiteral("Movimentação");
        break;
    case TipoCodigoRel::RepresentanteVendas:
    case TipoCodigoRel::RepresentantePorCodigo:
    case TipoCodigoRel::RepresentanteSimples:
    case TipoCodigoRel::Gerente: {
        const bool gerente = tipo == TipoCodigoRel::Gerente;
        b.consulta = DmQuiroval->Qr_Func;
        b.condicao = gerente ? QStringLiteral(" where Gerente='S' ") : QString();
        b.sql = tipo == TipoCodigoRel::RepresentantePorCodigo ? QStringLiteral("select * from comis order by cdcom")
                : gerente                                     ? QStringLiteral("select * from comis where Gerente='S'")
                                                              : QStringLiteral("select * from comis ");
        b.tabela = QStringLiteral("Comis");
        const char* nome = gerente                                     ? "Nome do gerente"
                           : tipo == TipoCodigoRel::RepresentanteSimples ? "Descrição"
                                                                         : "Nome do representante";
        b.colunas = {coluna("cdCom", "Código"), coluna("NomeComis", nome, 835)};
        b.chave = QStringLiteral("cdCom");
        b.descricao = QStringLiteral("NomeComis");
        b.titulo = gerente ? QStringLiteral("Gerentes")
                   : tipo == TipoCodigoRel::RepresentanteSimples ? QString()
                                                                 : QStringLiteral("Representantes");
        break;
    }
    case TipoCodigoRel::Instalador:
        b.consulta = DmQuiroval->Qr_Instalador;
        b.sql = QStringLiteral("select * from Instalador ");
        b.tabela = QStringLiteral("Instalador");
        b.colunas = {coluna("cdInst", "Código"), coluna("NomeInst", "Nome do instalador", 835)};
        b.chave = QStringLiteral("cdInst");
        b.descricao = QStringLiteral("NomeInst");
        b.titulo = QStringLiteral("Instaladores");
        break;
    case TipoCodigoRel::FornecedorTodos:
        b.consulta = DmQuiroval->Qr_Fornec;
        b.sql = QStringLiteral("select * from Fornec ");
        b.tabela = QStringLiteral("Fornec");
        b.colunas = {coluna("cdFrn", "Código", 60), coluna("Razao", "Nome/Razão Social", 340),
                     coluna("FantasiaFornec", "Nome Fantasia ", 340), coluna("CGC", "CNPJ ", 135)};
        b.chave = QStringLiteral("cdFrn");
        b.descricao = QStringLiteral("FantasiaFornec");
        b.titulo = QStringLiteral("Fornecedores");
        break;
    case TipoCodigoRel::Cfop:
        b.consulta = DmQuiroval->Qr_OpFiscal;
        b.sql = QStringLiteral("select * from OpFiscal where tipo='4'");
        b.tabela = QStringLiteral("OpFiscal");
        b.colunas = {coluna("cfOp", "Código"), coluna("DescrOp", "Descrição", 835)};
        b.chave = QStringLiteral("CfOp");
        b.descricao = QStringLiteral("DescrOp");
        b.titulo = QStringLiteral("CFOP");
        break;
    case TipoCodigoRel::Usuario: {
        // Not the data module's user query: the main window reads the logged user's settings
        // from it. This one holds the names alone, as does its column search.
        static const QString nomeConsulta = QStringLiteral("Qr_NomesUsuariosRel");
        Query* q = DmQuiroval->findChild<Query*>(nomeConsulta, Qt::FindDirectChildrenOnly);
        if (!q) {
            q = new Query(DmQuiroval->DbQuiroval, DmQuiroval);
            q->setObjectName(nomeConsulta);
        }
        b.consulta = q;
        b.sql = QStringLiteral("select USUARIO from USUARIO");
        b.campos = QStringLiteral("USUARIO");
        b.tabela = QStringLiteral("Usuario");
        b.colunas = {coluna("Usuario", "Usuário", 900)};
        b.chave = QStringLiteral("USUARIO");
        b.titulo = QStringLiteral("Usuários");
        break;
    }
    }
    return b;
}

FiltroCodigoRel ConferenciaCodigoRel(TipoCodigoRel tipo)
{
    FiltroCodigoRel f;
    const auto define = [&f](const char* campo, const char* chave, const char* tabela, const char* mensagem) {
        f.campo = QString::fromLatin1(campo);
        f.chave = QString::fromLatin1(chave);
        f.tabela = QString::fromLatin1(tabela);
        f.mensagem = QString::fromUtf8(mensagem);
    };
    switch (tipo) {
    case TipoCodigoRel::Fornecedor:
    case TipoCodigoRel::Transportadora:
        define("FANTASIAFORNEC", "CDFRN", "FORNEC",
               tipo == TipoCodigoRel::Fornecedor ? "O fornecedor não foi cadastrado." : "A transportadora não foi cadastrada.");
        f.numerico = true;
        f.filtroCampo = QStringLiteral("TIPO");
        f.filtroValor = tipo == TipoCodigoRel::Fornecedor ? QStringLiteral("F") : QStringLiteral("T");
        f.bipa = f.caixaSimples = true;
        break;
    case TipoCodigoRel::Produto:
        define("DESCRMERC", "CDMRC", "MERCAD", "O produto não foi cadastrado.");
        f.filtroCampo = QStringLiteral("STATUS");
        f.filtroValor = QStringLiteral("A");
        f.bipa = f.caixaSimples = true;
        break;
    case TipoCodigoRel::Grupo:
        define("DESCRGRUPO", "CDGRUPO", "GRUPO", "O código do grupo não foi encontrado.");
        f.semTrim = true;
        break;
    case TipoCodigoRel::SubGrupo:
        define("DESCRSGRUPO", "CDSGRUPO", "SUBGRUPO", "O código do subgrupo não foi encontrado.");
        break;
    case TipoCodigoRel::Movimento:
        define("DESCRMOVIM", "CDMOVIM", "MOVIM", "O movimento não foi cadastrado.");
        f.bipa = f.caixaSimples = true;
        break;
    case TipoCodigoRel::PlanoContas:
        define("DESCRPLAN", "CDPLAN", "PLANODECONTAS", "O código do plano de contas não foi encontrado.");
        f.plano = true;
        break;
    case TipoCodigoRel::ContaCorrente:
        define("DESCRCONTA", "CODCONTA", "CONTA", "O código da conta corrente não foi encontrado.");
        f.numerico = true;
        break;
    case TipoCodigoRel::MeioPagamento:
        define("DESCRMEIO", "CDMPG", "MEIOPGTO", "O código do meio de pagamento não foi encontrado.");
        break;
    case TipoCodigoRel::CentroCusto:
        define("DESCRCUSTO", "CDCUSTO", "CENTROCUSTO", "O código do centro de custo não foi encontrado.");
        break;
    case TipoCodigoRel::ClienteAtivo:
        define("NOME", "CDCLIE", "CLIENTES", "O cliente não foi cadastrado.");
        f.numerico = true;
        f.filtroCampo = QStringLiteral("STATUS");
        f.filtroValor = QStringLiteral("A");
        f.bipa = f.caixaSimples = true;
        break;
    case TipoCodigoRel::Representante:
    case TipoCodigoRel::RepresentanteVendas:
    case TipoCodigoRel::RepresentantePorCodigo:
    case TipoCodigoRel::RepresentanteSimples:
    case TipoCodigoRel::Gerente:
        // A manager is a representative: the same check and message.
        define("NOMECOMIS", "CDCOM", "COMIS", "O código do representante não foi encontrado.");
        break;
    case TipoCodigoRel::Instalador:
        define("NOMEINST", "CDINST", "INSTALADOR", "O código do instalador não foi encontrado.");
        break;
    case TipoCodigoRel::FornecedorTodos:
        define("FANTASIAFORNEC", "CDFRN", "FORNEC", "O código do fornecedor não foi encontrado.");
        f.numerico = true;
        break;
    case TipoCodigoRel::Estado:
        define("DESCREST", "CDEST", "ESTADO", "O código do estado não foi encontrado.");
        break;
    case TipoCodigoRel::Cidade:
        define("CIDADE", "CODCID", "CIDADE", "O código da cidade não foi encontrado.");
        f.numerico = true;
        break;
    case TipoCodigoRel::Bairro:
        define("BAIRRO", "CODBAI", "BAIRRO", "O código do bairro não foi encontrado.");
        f.numerico = true;
        break;
    case TipoCodigoRel::Ramo:
        define("DESCRRAT", "CDRAT", "RAMO", "O código do ramo de atividade não foi encontrado.");
        break;
    case TipoCodigoRel::Cfop:
        define("DESCROP", "CFOP", "OPFISCAL", "Operação não cadastrada.");
        f.esvazia = true;
        break;
    default:
        break;
    }
    return f;
}

// ------------------------------------------------------------------ the form

TFiltroRelatorio::TFiltroRelatorio(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 69, 665, 300);
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { Visualiza(); });
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbFecharClick(); });
}

TFiltroRelatorio::~TFiltroRelatorio()
{
    for (const QPointer<Query>& q : fechaAoSair_)
        if (q)
            q->close();
}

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
    l->setGeometry(edit->x() + edit->width() + 30, edit->y() + 2, 300, 17);
    return l;
}

QPushButton* TFiltroRelatorio::NovoBotao(const char* nome, QLineEdit* edit, TipoCodigoRel tipo, QLabel* rotulo)
{
    return NovoBotao(nome, edit, [tipo] { return BuscaCodigoRel(tipo); }, rotulo);
}

QPushButton* TFiltroRelatorio::NovoBotao(const char* nome, QLineEdit* edit, std::function<BuscaTelaCampo()> busca,
                                         QLabel* rotulo, std::function<QDialog*()> inclusao)
{
    auto* b = new QPushButton(QStringLiteral("..."), Panel1);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(edit->x() + edit->width() + 2, edit->y(), 24, 21);
    connect(b, &QPushButton::clicked, this, [edit, busca, rotulo, inclusao] {
        protegido([&] {
            BuscaTelaCampo b = busca();
            // A user tied to a representative is offered only that representative's clients.
            const bool clientes = b.tabela.compare(QStringLiteral("Clientes"), Qt::CaseInsensitive) == 0;
            if (!clientes || RestringeBuscaClientes(b))
                AbreBusca(b, edit, rotulo, inclusao ? inclusao() : nullptr);
        });
    });
    return b;
}

void TFiltroRelatorio::Controla(QWidget* controle)
{
    controles_.append(controle);
    controle->installEventFilter(this);
}

void TFiltroRelatorio::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFiltroRelatorio::FormShow()
{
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
    QList<CodigoConferido> codigos;
    for (const FiltroCodigoRel& f : filtros_) {
        if (so ? f.edit != so : f.soAoSair)
            continue;
        const BuscaCodigo busca = f.numerico ? BuscaCodigo::Numero : f.semTrim ? BuscaCodigo::SemTrim : BuscaCodigo::Texto;
        std::optional<QString> valor;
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
        if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
            break;
        // A date picker is painted without a check; an edit only once its codes are found.
        auto* codigo = qobject_cast<QLineEdit*>(controle);
        if (codigo && !SaiDoCodigo(codigo))
            break;
        if (Frm_principal)
            PintaEdicao(controle, Frm_principal->CoresEdicao(QStringLiteral("S")));
        break;
    }
    case QEvent::KeyPress: {
        if (semTeclas_.contains(controle))
            break;
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // From the last control the focus goes round to the first, as a dialog's next control does.
            controles_[(indice + 1) % controles_.size()]->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (teclas_ == Teclas::SoEnter)
            break;
        if (tecla == Qt::Key_Up) {
            if (indice > 0)
                controles_[indice - 1]->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        if (tecla == Qt::Key_PageDown) {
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

bool TFiltroRelatorio::SaiDoCodigo(QLineEdit* edit)
{
    if (conferindo_)
        return false;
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
    const bool antes = conferindo_;
    conferindo_ = true;
    const bool ok = RepresentanteAutorizado(edit);
    conferindo_ = antes;
    return ok;
}

bool TFiltroRelatorio::ConfereAoSair(QWidget* controle)
{
    if (!conferidos_.isEmpty() && !conferidos_.contains(controle))
        return true;
    const FiltroCodigoRel* proprio = Filtro(qobject_cast<QLineEdit*>(controle));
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
    if (!cor.isValid())
        return;
    QPalette p = controle->palette();
    p.setColor(QPalette::Base, cor);
    controle->setPalette(p);
}

bool TFiltroRelatorio::AbreConsultaRelatorio(Query& q, const QString& sql, const QVariantMap& parametros,
                                             const QString& semLinhas)
{
    bool vazia = true;
    bool aberta = false;
    protegido([&] {
        q.close();
        q.setSql(sql);
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        aberta = true;
        vazia = q.isEmpty();
    });
    if (!aberta)
        return false;
    if (vazia) {
        AvisoUsuario(semLinhas, QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    return true;
}

QString TFiltroRelatorio::LojaAtual()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QString TFiltroRelatorio::EmpresaAtual()
{
    return Frm_principal ? Frm_principal->NomeEmpresa : QString();
}

std::optional<int> TFiltroRelatorio::InteiroDoEdit(const QLineEdit* edit)
{
    const QString v = edit->text().trimmed();
    if (v.isEmpty() || v.size() > 9 || !std::all_of(v.cbegin(), v.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return v.toInt();
}

QLineEdit* TFiltroRelatorio::NovoCodigo(TipoCodigoRel tipo, const char* nome, const QString& legenda, int x, int y,
                                        int largura, int tamanho, const char* nomeBotao, const char* nomeRotulo,
                                        std::function<BuscaTelaCampo()> busca)
{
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
    QLineEdit* e = NovoEdit(nome, legenda, x, y, largura, tamanho);
    if (f.numerico)
        AceitaSoNumeros(e, f.aceitaVirgula);
    else if (!f.plano)
        ForcaMaiusculas(e);
    f.edit = e;
    f.rotulo = NovoRotulo(nomeRotulo, e);
    f.botao = NovoBotao(nomeBotao, e, std::move(busca), f.rotulo, std::move(inclusao));
    AdicionaFiltro(f);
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
    return d;
}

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
    return e;
}

bool TFiltroRelatorio::DataDaMascaraRel(QLineEdit* edit, QDate& data)
{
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

bool TFiltroRelatorio::CodigosNumericosLegiveis()
{
    for (const FiltroCodigoRel& f : filtros_) {
        if (!f.numerico)
            continue;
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

void AplicaCondicoesRel(std::initializer_list<CondicaoRel> condicoes, QString& sql, QVariantMap& parametros, QString* linha)
{
    for (const CondicaoRel& c : condicoes) {
        if (!c.edit)   // a filter the window does not have
            continue;
        const QString v = c.edit->text().trimmed();
        if (v.isEmpty())
            continue;
        sql += QString::fromLatin1(c.condicao);
        parametros.insert(QString::fromLatin1(c.parametro), c.numerico ? QVariant(v.toLongLong()) : QVariant(v));
        if (linha && c.texto)
            *linha += QString::fromUtf8(c.texto) + (c.nome ? c.nome->text() : v);
    }
}

FaixaRel CondicaoFaixaRel(const QString& coluna, const QString& parametro, const QString& inicial, const QString& final,
                          QString& sql, QVariantMap& parametros)
{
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
    const QVariant v = valor.typeId() == QMetaType::QString ? QVariant(valor.toString().trimmed()) : valor;
    if (!v.isValid() || v.isNull() || v.toString().isEmpty())
        return;
    sql += QStringLiteral(" and %1 = :%2").arg(coluna, parametro);
    parametros.insert(parametro, v);
    if (!peca.isEmpty())
        linha += peca.arg(mostra.isEmpty() ? v.toString() : mostra);
}

FaixaRel ConsultaRel::Faixa(const QString& coluna, const QString& parametro, const QString& inicial,
                            const QString& final, const QString& pecaAmbas, const QString& pecaInicial,
                            const QString& pecaFinal, bool numerico)
{
    const FaixaRel f = CondicaoFaixaRel(coluna, parametro, inicial, final, sql, parametros);
    if (numerico)
        for (const QString& nome : {parametro, parametro + QStringLiteral("_1"), parametro + QStringLiteral("_2")})
            if (parametros.contains(nome))
                parametros[nome] = parametros.value(nome).toString().toLongLong();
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
    sql += QStringLiteral(" and %1 between :%2 and :%3").arg(coluna, primeiro, segundo);
    parametros.insert(primeiro, de);
    parametros.insert(segundo, ate);
    if (!peca.isEmpty())
        linha += peca.arg(br::date(de), br::date(ate));
}

void ConsultaRel::Loja(const QString& coluna, bool todas)
{
    if (todas)
        return;
    sql += QStringLiteral(" and %1 = :CdLoja").arg(coluna);
    parametros.insert(QStringLiteral("CdLoja"), TFiltroRelatorio::LojaAtual());
}

void TFiltroRelatorio::OrdemDaConferencia(std::initializer_list<QLineEdit*> edits)
{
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
    restritos_.append(edit);
}

void TFiltroRelatorio::ConfereUsuarioAoSair(QLineEdit* edit)
{
    usuarios_.append(edit);
    if (!conferidos_.isEmpty() && !conferidos_.contains(edit))
        conferidos_.append(edit);
}

bool TFiltroRelatorio::RepresentanteAutorizado(QLineEdit* edit)
{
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
    bool lida = false;
    protegido([&] {
        linha = BuscaLinha(DmQuiroval->DbQuiroval,
                           QStringLiteral("select first 1 USUARIO from USUARIO where upper(USUARIO) = upper(:USUARIO)"),
                           {{QStringLiteral("USUARIO"), nome}});
        lida = true;
    });
    if (lida && !linha.isEmpty()) {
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
    if (!aviso_)
        return;
    aviso_->setText(!texto.isEmpty() ? texto : Frm_principal ? Frm_principal->MsgAguardeRelatorio : QString());
    aviso_->show();
    aviso_->window()->repaint();
}

TFiltroRelatorio::Aguarde::~Aguarde()
{
    if (aviso_)
        aviso_->hide();
}

bool TFiltroRelatorio::RepresentantesAutorizados()
{
    for (QWidget* w : restritos_)
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !RepresentanteAutorizado(e))
            return false;
    return true;
}

void TFiltroRelatorio::Visualiza()
{
    if (!RepresentantesAutorizados())
        return;
    TFrame11TbListarClick();
}

QLabel* TFiltroRelatorio::NovoAviso(int x, int y, int largura)
{
    LblAviso = new QLabel(Panel1);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->setGeometry(x, y, largura, 17);
    QFont f = LblAviso->font();
    f.setBold(true);
    LblAviso->setFont(f);
    LblAviso->hide();
    return LblAviso;
}

TRadioGroup* TFiltroRelatorio::NovaTodasEmpresas(const char* nome, int x, int y)
{
    auto* g = new TRadioGroup(QStringLiteral("Todas empresa"), {QStringLiteral("Não"), QStringLiteral("Sim")}, Panel1);
    g->setObjectName(QString::fromLatin1(nome));
    g->setGeometry(x, y, 120, 64);
    g->setItemIndex(0);
    return g;
}

bool TFiltroRelatorio::TodasEmpresas(const TRadioGroup* grupo)
{
    return grupo && grupo->ItemIndex() == 1;
}

bool TFiltroRelatorio::MostraRelatorio(report::Report& relatorio, bool exporta)
{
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

void TFiltroRelatorio::FechaAoSair(std::initializer_list<Query*> consultas)
{
    for (Query* q : consultas)
        if (q)
            fechaAoSair_.append(q);
}

void TFiltroRelatorio::LimpaMemoria()
{
    if (Frm_principal)
        Frm_principal->TimerLimpamemoriaTimer();
}
