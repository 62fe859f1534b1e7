#include "partners/FiltroRelClientes.h"
#include "core/ClientesRepresentante.h"

#include "core/ConfereCodigos.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Query.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>


BuscaTelaCampo BuscaCodigoRel(TipoCodigoRel tipo)
{
    BuscaTelaCampo b;
    const auto coluna = [](const char* campo, const char* titulo, int largura = 64) {
        return ColunaBusca{QString::fromLatin1(campo), QString::fromUtf8(titulo), largura};
    };
    switch (tipo) {
    case TipoCodigoRel::Estado:
        b.consulta = DmQuiroval->Qr_Estado;
        b.sql = QStringLiteral("select * from estado");
        b.tabela = QStringLiteral("Estado");
        b.ordem = QStringLiteral(" order by Cdest");
        b.colunas = {coluna("cdest", "Sigla"), coluna("DescrEst", "Estado", 835)};
        b.chave = QStringLiteral("CdEst");
        b.descricao = QStringLiteral("DescrEst");
        b.titulo = QStringLiteral("Estados");
        break;
    case TipoCodigoRel::Cidade:
        b.consulta = DmQuiroval->Qr_Cidade;
        b.sql = QStringLiteral("select * from cidade");
        b.tabela = QStringLiteral("cidade");
        b.ordem = QStringLiteral(" order by codcid");
        b.colunas = {coluna("cidade", "Cidade", 900)};
        b.chave = QStringLiteral("CodCid");
        b.descricao = QStringLiteral("cidade");
        b.titulo = QStringLiteral("Cidades");
        break;
    case TipoCodigoRel::Bairro:
        b.consulta = DmQuiroval->Qr_Bairro;
        b.sql = QStringLiteral("select * from Bairro ");
        b.tabela = QStringLiteral("bairro");
        b.ordem = QStringLiteral(" order by codBai");
        b.colunas = {coluna("bairro", "Bairro", 900)};
        b.chave = QStringLiteral("CodBai");
        b.descricao = QStringLiteral("Bairro");
        b.titulo = QStringLiteral("Bairros");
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
        b.consulta = DmQuiroval->Qr_Func;
        b.sql = QStringLiteral("select * from comis ");
        b.tabela = QStringLiteral("Comis");
        b.ordem = QStringLiteral(" order by CdCom");
        b.colunas = {coluna("cdCom", "Cd. Com"), coluna("NomeComis", "Descrição", 900)};
        b.chave = QStringLiteral("cdCom");
        b.descricao = QStringLiteral("NomeComis");
        b.titulo = QStringLiteral("Representantes");
        break;
    case TipoCodigoRel::Ramo:
        b.consulta = DmQuiroval->Qr_Ramo;
        b.sql = QStringLiteral("select * from ramo ");
        b.tabela = QStringLiteral("Ramo");
        b.ordem = QStringLiteral(" order by CdRat");
        b.colunas = {coluna("cdRat", "Código"), coluna("descrRat", "Descrição", 900)};
        b.chave = QStringLiteral("cdRat");
        b.descricao = QStringLiteral("descrRat");
        b.titulo = QStringLiteral("Ramos de Atividades");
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
    }
    return b;
}

QString DocumentoRelCliente(const QString& tipo, const QString& cgc, const QString& cpf)
{
    return tipo == QLatin1String("F") ? FormataCpf(cpf) : FormataCnpj(cgc);
}

QString CepRelCliente(const QString& cep)
{
    return cep.left(5) + QLatin1Char('-') + cep.mid(5, 3);
}

QString EnderecoFichaCliente(const QString& logradouro, const QString& endereco, const QString& numero,
                             const QString& complemento)
{
    return logradouro.trimmed() + QStringLiteral("  ") + endereco.trimmed() + QLatin1Char(' ') + numero + QLatin1Char(' ') +
           complemento.trimmed();
}

QString SelectRelClientes()
{
    return QStringLiteral("select CLIENTES.*, BAIRRO.BAIRRO as NOMEBAIRRO, CIDADE.CIDADE as NOMECIDADE,"
                          " ESTADO.DESCREST as NOMEESTADO\n"
                          "from CLIENTES\n"
                          "left join BAIRRO on BAIRRO.CODBAI = CLIENTES.BAIRES\n"
                          "left join CIDADE on CIDADE.CODCID = CLIENTES.CIDRES\n"
                          "left join ESTADO on ESTADO.CDEST = CLIENTES.ESTRES\n");
}

// ------------------------------------------------------------------ the form

TRelClientesBase::TRelClientesBase(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 69, 665, 300);
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbListarClick(); });
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, [this] { TFrame11TbFecharClick(); });
}

TRelClientesBase::~TRelClientesBase() = default;

QLineEdit* TRelClientesBase::NovoEdit(const char* nome, const QString& legenda, int x, int y, int largura, int tamanho)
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

QLabel* TRelClientesBase::NovoRotulo(const char* nome, QLineEdit* edit)
{
    auto* l = new QLabel(Panel1);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(edit->x() + edit->width() + 30, edit->y() + 2, 300, 17);
    return l;
}

QPushButton* TRelClientesBase::NovoBotao(const char* nome, QLineEdit* edit, TipoCodigoRel tipo, QLabel* rotulo)
{
    return NovoBotao(nome, edit, [tipo] { return BuscaCodigoRel(tipo); }, rotulo);
}

QPushButton* TRelClientesBase::NovoBotao(const char* nome, QLineEdit* edit, std::function<BuscaTelaCampo()> busca,
                                         QLabel* rotulo)
{
    auto* b = new QPushButton(QStringLiteral("..."), Panel1);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(edit->x() + edit->width() + 2, edit->y(), 24, 21);
    connect(b, &QPushButton::clicked, this, [edit, busca, rotulo] {
        protegido([&] {
            BuscaTelaCampo b = busca();
            // A user tied to a representative is offered only that representative's clients.
            const bool clientes = b.tabela.compare(QStringLiteral("Clientes"), Qt::CaseInsensitive) == 0;
            if (!clientes || RestringeBuscaClientes(b))
                AbreBusca(b, edit, rotulo);
        });
    });
    return b;
}

void TRelClientesBase::Controla(QWidget* controle)
{
    controles_.append(controle);
    controle->installEventFilter(this);
}

void TRelClientesBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TRelClientesBase::FormShow()
{
    DescricoesF2();
}

bool TRelClientesBase::DescricoesF2()
{
    // The focus handed back to a refused edit leaves another edit: that exit checks nothing again.
    const bool antes = conferindo_;
    conferindo_ = true;
    const bool ok = ConfereCodigos();
    conferindo_ = antes;
    return ok;
}

bool TRelClientesBase::ConfereCodigos()
{
    QList<CodigoConferido> codigos;
    for (const FiltroCodigoRel& f : filtros_)
        codigos << CodigoConferido{f.edit, f.rotulo, f.campo, f.chave, f.tabela,
                                   f.numerico ? BuscaCodigo::Numero : BuscaCodigo::Texto, f.mensagem, f.filtroCampo,
                                   f.filtroValor, {}, f.bipa};
    return ::ConfereCodigos(codigos, DmQuiroval->DbQuiroval);
}

void TRelClientesBase::TFrame11TbFecharClick()
{
    close();
}

bool TRelClientesBase::eventFilter(QObject* watched, QEvent* event)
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
        const bool codigo = qobject_cast<QLineEdit*>(controle) != nullptr;
        if (codigo && (conferindo_ || !ConfereAoSair(controle)))
            break;
        if (Frm_principal)
            PintaEdicao(controle, Frm_principal->CoresEdicao(QStringLiteral("S")));
        break;
    }
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (indice + 1 < controles_.size())
                controles_[indice + 1]->setFocus(Qt::TabFocusReason);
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
                TFrame11TbListarClick();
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

bool TRelClientesBase::ConfereAoSair(QWidget* controle)
{
    if (!conferidos_.isEmpty() && !conferidos_.contains(controle))
        return true;
    return DescricoesF2();
}

void TRelClientesBase::PintaEdicao(QWidget* controle, const QColor& cor)
{
    if (!cor.isValid())
        return;
    QPalette p = controle->palette();
    p.setColor(QPalette::Base, cor);
    controle->setPalette(p);
}

bool TRelClientesBase::AbreConsultaRelatorio(Query& q, const QStringList& sql, const QVariantMap& parametros,
                                             const QString& semLinhas)
{
    // Only the user's clients, and none when the user's representative cannot be read.
    QStringList linhas = sql;
    QVariantMap todos = parametros;
    if (!RestringeLinhasClientes(linhas, todos))
        return false;
    bool vazia = true;
    bool aberta = false;
    protegido([&] {
        q.close();
        q.setSql(linhas.join(QLatin1Char('\n')));
        for (auto it = todos.cbegin(); it != todos.cend(); ++it)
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
