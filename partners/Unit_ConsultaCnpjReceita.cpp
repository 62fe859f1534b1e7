#include "partners/Unit_ConsultaCnpjReceita.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "partners/TelaClientes.h"
#include "platform/Caminhos.h"
#include "platform/Links.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

TFrm_ConsultaCnpjReceita* Frm_ConsultaCnpjReceita = nullptr;

namespace {

const QString kConexaoIniReceita = QStringLiteral("c:\\tolvar\\conexao.ini");
const QString kHostReceitaPadrao = QStringLiteral("servicos.receita.fazenda.gov.br");
const QString kCaminhoSolicitacaoReceita = QStringLiteral("/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp");

} // namespace

QUrl PaginaCnpjReceita(const QString& host)
{
    // A host name only: no scheme, port, path, user or query can come in through the setting.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    if (!nome.match(host.trimmed()).hasMatch())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host.trimmed());
    url.setPath(kCaminhoSolicitacaoReceita);
    return url;
}

QString HostCnpjReceita()
{
    QSettings s(caminhos::local(kConexaoIniReceita), QSettings::IniFormat);
    return s.value(QStringLiteral("receita/host"), kHostReceitaPadrao).toString();
}

void LeResultadoReceita(const QStringList& linhas, const QList<CampoReceita>& campos)
{
    for (int i = 0; i + 1 < linhas.size(); ++i) {
        const QString linha = linhas[i].trimmed();
        for (const CampoReceita& c : campos) {
            const QString rotulo = c.rotulo.trimmed();
            // The value is plain text: the edit keeps no more than its width.
            if (!rotulo.isEmpty() && rotulo == linha)
                c.edit->setText(linhas[i + 1].trimmed().left(c.edit->maxLength()));
        }
    }
}

TConsultaCnpj::TConsultaCnpj(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Consulta CNPJ na Receita Federal"));
    auto* layout = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Cnpj"), this));
    Edit_CNPJ = new QLineEdit(this);
    Edit_CNPJ->setObjectName(QStringLiteral("Edit_CNPJ"));
    Edit_CNPJ->setMaxLength(14);
    AceitaSoNumeros(Edit_CNPJ);
    topo->addWidget(Edit_CNPJ);
    auto botao = [&](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    BitBtn_Home = botao("BitBtn_Home", "Acessar");
    BitBtn_Dados = botao("BitBtn_Dados", "Dados");
    BitBtn1 = botao("BitBtn1", "Sair");
    topo->addWidget(BitBtn_Home);
    topo->addWidget(BitBtn_Dados);
    topo->addStretch();
    topo->addWidget(BitBtn1);
    layout->addLayout(topo);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabSheet_Receita = new QWidget;
    TabSheet_Receita->setObjectName(QStringLiteral("TabSheet_Receita"));
    auto* receita = new QVBoxLayout(TabSheet_Receita);
    auto* instrucao = new QLabel(QStringLiteral("A página da Receita Federal abre no navegador. Depois da consulta, selecione todo o "
                                                "texto da página do comprovante, copie-o, cole-o na aba \"Dados\" e clique em \"Dados\"."),
                                 TabSheet_Receita);
    instrucao->setWordWrap(true);
    receita->addWidget(instrucao);
    Edit_url = new QLineEdit(TabSheet_Receita);
    Edit_url->setObjectName(QStringLiteral("Edit_url"));
    Edit_url->setReadOnly(true);
    receita->addWidget(Edit_url);
    receita->addStretch();
    PageControl->addTab(TabSheet_Receita, QStringLiteral("Receita Federal"));
    TabSheet_Dados = new QWidget;
    TabSheet_Dados->setObjectName(QStringLiteral("TabSheet_Dados"));
    auto* dados = new QVBoxLayout(TabSheet_Dados);
    Memo_Dados = new QPlainTextEdit(TabSheet_Dados);
    Memo_Dados->setObjectName(QStringLiteral("Memo_Dados"));
    dados->addWidget(Memo_Dados);
    PageControl->addTab(TabSheet_Dados, QStringLiteral("Dados"));
    layout->addWidget(PageControl, 1);

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel_Cadastro"));
    auto* g = new QGridLayout(painel);
    struct EditReceita {
        QLineEdit** edit;
        const char* nome;
        const char* legenda;
        const char* rotulo;
        int largura;
    };
    // The widths are those of the client editor's edits the values go to.
    const EditReceita edits[] = {
        {&Edit_Nome, "Edit_Nome", "Nome", "NOME EMPRESARIAL", 60},
        {&Edit_Inscricao, "Edit_Inscricao", "CNPJ", "NÚMERO DE INSCRIÇÃO", 18},
        {&Edit_Endereco, "Edit_Endereco", "Endereço", "LOGRADOURO", 53},
        {&Edit_Numero, "Edit_Numero", "Nº", "NÚMERO", 10},
        {&Edit_Complemento, "Edit_Complemento", "Compl.", "COMPLEMENTO", 20},
        {&Edit_Cep, "Edit_Cep", "Cep", "CEP", 10},
        {&Edit_Bairro, "Edit_Bairro", "Bairro", "BAIRRO/DISTRITO", 60},
        {&Edit_Minicipio, "Edit_Minicipio", "Municipio", "MUNICÍPIO", 60},
        {&Edit_UF, "Edit_UF", "UF", "UF", 2},
        {&edt_Fantasia, "edt_Fantasia", "Fantasia", "TÍTULO DO ESTABELECIMENTO (NOME DE FANTASIA)", 60},
        {&edt_email, "edt_email", "E-mail", "ENDEREÇO ELETRÔNICO", 50},
        {&Edit4, "Edit4", "Dt.Abertura", "COMPROVANTE DE INSCRIÇÃO E DE SITUAÇÃO CADASTRAL DATA DE ABERTURA", 10},
        {&edt_fone, "edt_fone", "Telefone", "TELEFONE", 40},
        {&Edit6, "Edit6", "Situção Cadastral", "SITUAÇÃO CADASTRAL", 40},
        {&Edit7, "Edit7", "Dt.Situação cadastral", "DATA DA SITUAÇÃO CADASTRAL", 10},
        {&Edit8, "Edit8", "CNAE Principal", "CÓDIGO E DESCRIÇÃO DA ATIVIDADE ECONÔMICA PRINCIPAL", 200},
        {&Edit9, "Edit9", "CNAE Secundário", "CÓDIGO E DESCRIÇÃO DAS ATIVIDADES ECONÔMICAS SECUNDÁRIAS", 200},
    };
    int i = 0;
    for (const EditReceita& e : edits) {
        auto* edit = new QLineEdit(painel);
        edit->setObjectName(QString::fromLatin1(e.nome));
        edit->setReadOnly(true);
        edit->setMaxLength(e.largura);
        edit->setToolTip(QString::fromUtf8(e.rotulo));
        *e.edit = edit;
        const int linha = i / 3, coluna = (i % 3) * 2;
        g->addWidget(new QLabel(QString::fromUtf8(e.legenda), painel), linha, coluna);
        g->addWidget(edit, linha, coluna + 1);
        ++i;
    }
    BitBtn2 = new QPushButton(QStringLiteral("Importar Dados"), painel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    g->addWidget(BitBtn2, i / 3 + 1, 5);
    layout->addWidget(painel);

    connect(BitBtn_Home, &QPushButton::clicked, this, &TConsultaCnpj::BitBtn_HomeClick);
    connect(BitBtn_Dados, &QPushButton::clicked, this, &TConsultaCnpj::BitBtn_DadosClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TConsultaCnpj::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    resize(980, 640);
}

TConsultaCnpj::~TConsultaCnpj() = default;

QList<CampoReceita> TConsultaCnpj::CamposReceita() const
{
    QList<CampoReceita> campos;
    for (QLineEdit* e : {Edit_Nome, Edit_Inscricao, Edit_Endereco, Edit_Numero, Edit_Complemento, Edit_Cep, Edit_Bairro,
                         Edit_Minicipio, Edit_UF, edt_Fantasia, edt_email, Edit4, edt_fone, Edit6, Edit7, Edit8, Edit9})
        campos.append({e, e->toolTip()});
    return campos;
}

void TConsultaCnpj::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    if (!Edit_CNPJ->text().isEmpty())
        BitBtn_HomeClick();
}

void TConsultaCnpj::BitBtn_HomeClick()
{
    const QUrl pagina = PaginaCnpjReceita(HostCnpjReceita());
    if (!pagina.isValid()) {
        AvisoUsuario(QStringLiteral("O endereço da página da Receita Federal nas configurações não é válido."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    Edit_url->setText(pagina.toString());
    if (!AbreLink(pagina))
        AvisoUsuario(QStringLiteral("Não foi possível abrir a página da Receita Federal no navegador."), QStringLiteral("OK"),
                     QStringLiteral("I"));
    PageControl->setCurrentWidget(TabSheet_Dados);
    Memo_Dados->setFocus();
}

void TConsultaCnpj::BitBtn_DadosClick()
{
    LeResultadoReceita(Memo_Dados->toPlainText().split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))), CamposReceita());
}

void TConsultaCnpj::BitBtn2Click()
{
    ImportaDados();
    accept();
}

QString TConsultaCnpj::Rua() const
{
    const QString endereco = Edit_Endereco->text();
    const int branco = static_cast<int>(endereco.indexOf(QLatin1Char(' ')));
    return branco < 0 ? endereco : endereco.mid(branco + 1, 60);
}

QString TConsultaCnpj::TipoDeRua() const
{
    const QString endereco = Edit_Endereco->text();
    const int branco = static_cast<int>(endereco.indexOf(QLatin1Char(' ')));
    return branco < 0 ? QString() : endereco.left(branco + 1);
}

QString TConsultaCnpj::CodigoDoNome(const QString& campo, const QString& chave, const QString& tabela, const QString& nome)
{
    QString codigo;
    protegido([&] { codigo = BuscaCampo(campo, chave, tabela, DmQuiroval->DbQuiroval, RemoveAcentos(nome.toUpper())); });
    return codigo;
}

TFrm_ConsultaCnpjReceita::TFrm_ConsultaCnpjReceita(TFrm_DetalhesClientes* editor, QWidget* parent)
    : TConsultaCnpj(parent), editor_(editor)
{
    setObjectName(QStringLiteral("Frm_ConsultaCnpjReceita"));
}

TFrm_ConsultaCnpjReceita::~TFrm_ConsultaCnpjReceita()
{
    if (Frm_ConsultaCnpjReceita == this)
        Frm_ConsultaCnpjReceita = nullptr;
}

void TFrm_ConsultaCnpjReceita::ImportaDados()
{
    if (!editor_)
        return;
    TFrm_DetalhesClientes& e = *editor_;
    e.Edt_Cgc->setText(Edit_Inscricao->text());
    e.Edt_Nome2->setText(Edit_Nome->text());
    e.Edt_fantasia->setText(edt_Fantasia->text());
    e.Edt_EndRes2->setText(Rua());
    e.Edt_Lograj->setEditText(TipoDeRua());
    e.Edt_Numeroj->setText(Edit_Numero->text());
    e.Edt_Complementoj->setText(Edit_Complemento->text());
    e.Edt_CepRes2->setText(RemoveCaractere(Edit_Cep->text(), QStringLiteral(".")));
    e.Edt_EstRes2->setText(Edit_UF->text());
    e.Edt_Email2->setText(edt_email->text());
    e.Edt_Foneres2->setText(edt_fone->text().mid(0, 15));
    e.Edt_CelRes2->setText(edt_fone->text().mid(17, 15));
    e.LblCidJur->setText(Edit_Minicipio->text());
    e.LblBaiJur->setText(Edit_Bairro->text());
    e.LblUfJur->setText(CodigoDoNome(QStringLiteral("DescrEst"), QStringLiteral("CdEst"), QStringLiteral("Estado"), Edit_UF->text()));
    e.Edt_BaiRes2->setText(CodigoDoNome(QStringLiteral("CodBai"), QStringLiteral("Bairro"), QStringLiteral("Bairro"), Edit_Bairro->text()));
    e.Edt_CidRes2->setText(CodigoDoNome(QStringLiteral("CodCid"), QStringLiteral("Cidade"), QStringLiteral("Cidade"), Edit_Minicipio->text()));
}
