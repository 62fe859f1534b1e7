#include "partners/TelaClientes.h"

#include "core/ConcluiEdicao.h"
#include "core/ConfereCodigos.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/Fotos.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "core/ClientesRepresentante.h"
#include "platform/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/FuncBase.h"
#include "registers/TelaBai.h"
#include "registers/TelaCid.h"
#include "partners/Unt_DetalhesEquip.h"
#include "partners/EditorParceiro.h"
#include "partners/TelaRam.h"
#include "partners/Unt_DetalhesAreas.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

TFrm_DetalhesClientes* Frm_DetalhesClientes = nullptr;
std::function<void(const QVariant&, const QString&)> TFrm_DetalhesClientes::AbreOrcamentosCliente;

namespace {

const QString kCaptionInclusaoClientes = QStringLiteral("Inclusão de Clientes");

TGrupoOpcoes* OpcoesCliente(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens)
{
    auto* g = new TGrupoOpcoes(titulo, itens, pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->EmLinha();
    return g;
}

QComboBox* ListaCliente(QWidget* pai, const char* nome, const QStringList& itens)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    return c;
}

QString MascaradoCliente(const QLineEdit* e)
{
    return e->displayText();
}

bool MascaraVaziaCliente(const QLineEdit* e)
{
    return SoDigitos(e->displayText()).isEmpty();
}

// The date of a date mask edit: nothing when blank; an invalid optional when it is no date.
std::optional<QVariant> DataCliente(const QLineEdit* e)
{
    const QString t = e->displayText();
    if (MascaraVaziaCliente(e))
        return QVariant();
    if (!EhData(t))
        return std::nullopt;
    return QVariant(TextoParaData(t));
}

// The text of a stored date or time stamp in the regional date form.
QString DataTextoCliente(const Field& f)
{
    if (f.isNull())
        return {};
    const QVariant v = f.value();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// ------------------------------------------------------------------ construction

TFrm_DetalhesClientes::TFrm_DetalhesClientes(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesClientes"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint
                   | Qt::WindowTitleHint);
    new TGuardaJanela(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    DbRgTipoCliente = OpcoesCliente(this, "DbRgTipoCliente", QString(),
                                    {QStringLiteral("Pessoa Física"), QStringLiteral("Pessoa Jurídica")});
    layout->addWidget(DbRgTipoCliente);
    const QList<QRadioButton*> tipos = DbRgTipoCliente->findChildren<QRadioButton*>();
    for (int i = 0; i < tipos.size(); ++i)
        connect(tipos[i], &QRadioButton::clicked, this, [this, i] { DbRgTipoClienteClick(i); });

    PageControle = new QTabWidget(this);
    PageControle->setObjectName(QStringLiteral("PageControle"));
    layout->addWidget(PageControle, 1);
    // Behind the pages: takes the focus at the start of a save.
    Edt_Focus = new QLineEdit(this);
    Edt_Focus->setObjectName(QStringLiteral("Edt_Focus"));
    Edt_Focus->setFixedSize(1, 1);
    Edt_Focus->move(0, 0);
    Edt_Focus->lower();

    MontaPessoaFisica();
    MontaPessoaJuridica();
    MontaEnderecos();
    MontaOutrosDados();
    MontaOutrasPaginas();
    MontaBarra();
    layout->addWidget(Panel1);

    connect(PageControle, &QTabWidget::currentChanged, this, &TFrm_DetalhesClientes::PageControleChange);

    // The edits that take only digits and backspace, and the amounts.
    for (QLineEdit* e : {Edt_BaiRes, Edt_CidRes, Edt_BaiRes2, Edt_CidRes2, Edt_baiEntr, Edt_CidEntr, Edt_BaiCob, Edt_CidCob,
                         Dtp_DataPol, Dtp_DataMex, Dtp_DataPol1, Dtp_DataMex1, Edt_Transportador, Edt_Transportador1,
                         Edt_Transportador2})
        e->setProperty("soDigitosCliente", true);
    for (QLineEdit* e : {Edt_LimCred, Edt_LimCred2, Edt_Desconto, Edt_Icms})
        FiltroNumerico(e);
    codigos_ = {Edt_EstRes,   Edt_EstRes2, Edt_EstEntr, Edt_EstCob, Edt_BaiRes,  Edt_BaiRes2,        Edt_baiEntr,
                Edt_BaiCob,   Edt_CidRes,  Edt_CidRes2, Edt_CidEntr, Edt_CidCob, Edt_CdArea,         Edt_CdCom,
                Edt_CdCom1,   Edt_CdCom2,  Edt_CdMpg,   Edt_CdLoja, Edt_cla,     Edt_CdRat,          Edt_Fp,
                Edt_Transportador, Edt_Transportador1, Edt_Transportador2};
    cepCampos_ = {Edt_CepRes, Edt_CepRes2, Edt_CepEntr, Edt_CepCob};
    datasRegistro_ = {Dtp_DataPol, Dtp_DataMex, Dtp_DataPol1, Dtp_DataMex1};

    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w))
            w->installEventFilter(this);

    resize(828, 581);
}

TFrm_DetalhesClientes::~TFrm_DetalhesClientes()
{
    if (Frm_DetalhesClientes == this)
        Frm_DetalhesClientes = nullptr;
}

bool TFrm_DetalhesClientes::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

bool TFrm_DetalhesClientes::Alteracao() const
{
    return windowTitle().left(5) == QLatin1String("Alter");
}

QString TFrm_DetalhesClientes::CodigoDoTipo() const
{
    return (DbRgTipoCliente->ItemIndex() == 1 ? LblCodigo2 : LblCodigo)->text().trimmed();
}

QVariant TFrm_DetalhesClientes::CodigoCliente() const
{
    return InteiroParceiro(CodigoDoTipo());
}

QString TFrm_DetalhesClientes::FantasiaCliente() const
{
    const QVariant codigo = CodigoCliente();
    QString fantasia;
    protegido([&] {
        if (!codigo.isNull())
            fantasia = BuscaCampoNumerico(QStringLiteral("FANTASIA"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"),
                                          DmQuiroval->DbQuiroval, codigo.toString());
    });
    if (fantasia.isEmpty())
        fantasia = (DbRgTipoCliente->ItemIndex() == 1 ? Edt_fantasia : Edt_fantasia2)->text().trimmed();
    return fantasia;
}

QList<TFrm_DetalhesClientes::TextoDoTipo> TFrm_DetalhesClientes::TextosDosTipos() const
{
    return {{Edt_nome, Edt_Nome2, "NOME"},        {Edt_fantasia2, Edt_fantasia, "FANTASIA"},
            {Edt_EndRes, Edt_EndRes2, "ENDRES"},   {Edt_NumeroF, Edt_Numeroj, "NUMERO"},
            {Edt_Complementof, Edt_Complementoj, "COMPLEMENTO"},
            {Edt_BaiRes, Edt_BaiRes2, "BAIRES"},   {Edt_CidRes, Edt_CidRes2, "CIDRES"},
            {Edt_EstRes, Edt_EstRes2, "ESTRES"},   {Edt_ContRes, Edt_ContRes2, "CONTRES"},
            {Edt_Foneres, Edt_Foneres2, "FONERES"}, {edt_FONE20A, Edt_fONE20, "FONE20"},
            {Edt_FONE21A, edt_FONE21, "FONE21"},   {Edt_FaxRes, Edt_FaxRes2, "FAXRES"},
            {Edt_Celres, Edt_CelRes2, "CELRES"},   {Edt_Radio1, Edt_Radio2, "RADIO"},
            {Edt_Email, Edt_Email2, "EMAIL"},      {Edt_Http, Edt_Http2, "HTTP"}};
}

void TFrm_DetalhesClientes::MontaPessoaFisica()
{
    TsPessoaFisica = new QWidget;
    TsPessoaFisica->setObjectName(QStringLiteral("TsPessoaFisica"));
    PageControle->addTab(TsPessoaFisica, QStringLiteral("Pessoa Física   "));
    auto* v = new QVBoxLayout(TsPessoaFisica);
    v->setContentsMargins(0, 0, 0, 0);
    PnlPessoaFisica = new QFrame(TsPessoaFisica);
    PnlPessoaFisica->setObjectName(QStringLiteral("PnlPessoaFisica"));
    v->addWidget(PnlPessoaFisica);
    QWidget* p = PnlPessoaFisica;

    LblCodigo = CriaRotuloTela(p, "LblCodigo");
    Edt_Cpf = CriaMascaraTela(p, "Edt_Cpf", "000.000.000-00");
    Edt_nome = EdtParceiro(p, "Edt_nome", 62);
    Edt_fantasia2 = EdtParceiro(p, "Edt_fantasia2", 62);
    Edt_LimCred = EdtParceiro(p, "Edt_LimCred", 18, CaixaParceiro::Normal);
    Edt_Identidade = EdtParceiro(p, "Edt_Identidade", 15);
    Edt_DtEmis = CriaMascaraTela(p, "Edt_DtEmis", "00/00/0000");
    Edt_Nascimento = CriaMascaraTela(p, "Edt_Nascimento", "00/00/0000");
    Edt_LograF = LogradouroParceiro(p, "Edt_LograF", 12);
    Edt_EndRes = EdtParceiro(p, "Edt_EndRes", 40);
    Edt_NumeroF = EdtParceiro(p, "Edt_NumeroF", 10);
    Edt_Complementof = EdtParceiro(p, "Edt_Complementof", 20);
    Edt_CepRes = CriaMascaraTela(p, "Edt_CepRes", "00000-000");
    Edt_BaiRes = EdtParceiro(p, "Edt_BaiRes", 9, CaixaParceiro::Normal);
    BtnBaiRes = CriaBotaoTela(p, "BtnBaiRes", QStringLiteral("..."));
    LblBaiRes = CriaRotuloTela(p, "LblBaiRes");
    Edt_CidRes = EdtParceiro(p, "Edt_CidRes", 9, CaixaParceiro::Normal);
    BtnCidRes = CriaBotaoTela(p, "BtnCidRes", QStringLiteral("..."));
    LblCidRes = CriaRotuloTela(p, "LblCidRes");
    Edt_EstRes = EdtParceiro(p, "Edt_EstRes", 2);
    BtnEstRes = CriaBotaoTela(p, "BtnEstRes", QStringLiteral("..."));
    LblUfRes = CriaRotuloTela(p, "LblUfRes");
    Edt_Celres = CriaMascaraTela(p, "Edt_Celres", "(00) 00000-0000");
    Edt_Radio1 = EdtParceiro(p, "Edt_Radio1", 15);
    Edt_ContRes = EdtParceiro(p, "Edt_ContRes", 25);
    Edt_Foneres = CriaMascaraTela(p, "Edt_Foneres", "(00) 0000-0000");
    edt_FONE20A = EdtParceiro(p, "edt_FONE20A", 15);
    Edt_FONE21A = EdtParceiro(p, "Edt_FONE21A", 15);
    Edt_FaxRes = EdtParceiro(p, "Edt_FaxRes", 15);
    Edt_Email = EdtParceiro(p, "Edt_Email", 50, CaixaParceiro::Minusculas);
    BtnEnviar = CriaBotaoTela(p, "BtnEnviar", QStringLiteral("Enviar"));
    Edt_Http = EdtParceiro(p, "Edt_Http", 40, CaixaParceiro::Minusculas);
    BtnSite = CriaBotaoTela(p, "BtnSite", QStringLiteral("Site"));
    RgStatus = OpcoesCliente(p, "RgStatus", QStringLiteral("Status"), {QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    Rg_Sexo = OpcoesCliente(p, "Rg_Sexo", QStringLiteral("Sexo"), {QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    Cbx_IndIeDest1 = ListaCliente(p, "Cbx_IndIeDest1",
                                  {QStringLiteral("1=Contribuinte ICMS (informar IE)"), QStringLiteral("2=Contribuinte isento IE"),
                                   QStringLiteral("9=Não Contribuinte, que pode ou não possuir inscrição")});
    Cbx_IndIeDest1->setCurrentIndex(1);
    LblDtCadastro = CriaRotuloTela(p, "LblDtCadastro");
    LblUltCompra = CriaRotuloTela(p, "LblUltCompra");
    LblUltAtual = CriaRotuloTela(p, "LblUltAtual");

    TGradeTela g(p, 3, 2, 70);
    g.campo(QStringLiteral("Código"), LblCodigo);
    g.titulo(QStringLiteral("Identificação"));
    g.campo(QStringLiteral("CPF"), Edt_Cpf);
    g.campo(QStringLiteral("Cliente"), Edt_nome, 2);
    g.campo(QStringLiteral("Nome fantasia"), Edt_fantasia2, 2);
    g.campo(QStringLiteral("Limite de crédito"), Edt_LimCred);
    g.campo(QStringLiteral("Identidade nº"), Edt_Identidade);
    g.campo(QStringLiteral("Data de emissão"), Edt_DtEmis);
    g.campo(QStringLiteral("Data de nascimento"), Edt_Nascimento);
    g.titulo(QStringLiteral("Endereço residencial"));
    g.campo(QStringLiteral("Logradouro"), Edt_LograF);
    g.campo(QStringLiteral("Endereço"), Edt_EndRes, 2);
    g.campo(QStringLiteral("Número"), Edt_NumeroF);
    g.campo(QStringLiteral("Complemento"), Edt_Complementof);
    g.campo(QStringLiteral("Cep"), Edt_CepRes);
    g.codigo(QStringLiteral("Bairro"), Edt_BaiRes, BtnBaiRes, LblBaiRes);
    g.codigo(QStringLiteral("Cidade"), Edt_CidRes, BtnCidRes, LblCidRes);
    g.codigo(QStringLiteral("UF"), Edt_EstRes, BtnEstRes, LblUfRes);
    g.campo(QStringLiteral("Celular"), Edt_Celres);
    g.campo(QStringLiteral("Rádio"), Edt_Radio1);
    g.campo(QStringLiteral("Contato"), Edt_ContRes);
    g.campo(QStringLiteral("Telefone 1"), Edt_Foneres);
    g.campo(QStringLiteral("Telefone 2"), edt_FONE20A);
    g.campo(QStringLiteral("Telefone 3"), Edt_FONE21A);
    g.campo(QStringLiteral("Fax"), Edt_FaxRes);
    g.campo(QStringLiteral("E-mail"), Edt_Email);
    g.sozinho(BtnEnviar);
    g.campo(QStringLiteral("Site"), Edt_Http);
    g.sozinho(BtnSite);
    g.quebra();
    g.sozinho(RgStatus);
    g.sozinho(Rg_Sexo);
    g.sozinho(Cbx_IndIeDest1);
    g.titulo(QStringLiteral("Outros dados"));
    g.campo(QStringLiteral("Cadastrado em"), LblDtCadastro);
    g.campo(QStringLiteral("Data da última compra"), LblUltCompra);
    g.campo(QStringLiteral("Data da última atualização"), LblUltAtual);
    g.fim();
}

void TFrm_DetalhesClientes::MontaPessoaJuridica()
{
    TsPessoaJuridica = new QWidget;
    TsPessoaJuridica->setObjectName(QStringLiteral("TsPessoaJuridica"));
    PageControle->addTab(TsPessoaJuridica, QStringLiteral("Pessoa Jurídica   "));
    auto* v = new QVBoxLayout(TsPessoaJuridica);
    v->setContentsMargins(0, 0, 0, 0);
    PnlPessoaJuridica = new QFrame(TsPessoaJuridica);
    PnlPessoaJuridica->setObjectName(QStringLiteral("PnlPessoaJuridica"));
    v->addWidget(PnlPessoaJuridica);
    QWidget* p = PnlPessoaJuridica;

    LblCodigo2 = CriaRotuloTela(p, "LblCodigo2");
    Edt_Cgc = CriaMascaraTela(p, "Edt_Cgc", "00.000.000/0000-00");
    Btn_ConsultaCNPJReceita = CriaBotaoTela(p, "Btn_ConsultaCNPJReceita", QStringLiteral("Consulta CNPJ Receita"));
    Edt_Nome2 = EdtParceiro(p, "Edt_Nome2", 62);
    Edt_fantasia = EdtParceiro(p, "Edt_fantasia", 62);
    Edt_LimCred2 = EdtParceiro(p, "Edt_LimCred2", 18, CaixaParceiro::Normal);
    Edt_InscEst = EdtParceiro(p, "Edt_InscEst", 18);
    Edt_InscMun = EdtParceiro(p, "Edt_InscMun", 18);
    Cbx_IndIeDest = ListaCliente(p, "Cbx_IndIeDest",
                                 {QStringLiteral("1=Contribuinte ICMS (informar IE)"), QStringLiteral("2=Contribuinte isento IE"),
                                  QStringLiteral("9=Não Contribuinte, que pode ou não possuir inscrição")});
    Cbx_IndIeDest->setCurrentIndex(0);
    Edt_Lograj = LogradouroParceiro(p, "Edt_Lograj", 12);
    Edt_EndRes2 = EdtParceiro(p, "Edt_EndRes2", 40);
    Edt_Numeroj = EdtParceiro(p, "Edt_Numeroj", 10);
    Edt_Complementoj = EdtParceiro(p, "Edt_Complementoj", 20);
    Edt_CepRes2 = CriaMascaraTela(p, "Edt_CepRes2", "00000-000");
    Edt_BaiRes2 = EdtParceiro(p, "Edt_BaiRes2", 9, CaixaParceiro::Normal);
    BtnBaiJur = CriaBotaoTela(p, "BtnBaiJur", QStringLiteral("..."));
    LblBaiJur = CriaRotuloTela(p, "LblBaiJur");
    Edt_CidRes2 = EdtParceiro(p, "Edt_CidRes2", 9, CaixaParceiro::Normal);
    BtnCidJur = CriaBotaoTela(p, "BtnCidJur", QStringLiteral("..."));
    LblCidJur = CriaRotuloTela(p, "LblCidJur");
    Edt_EstRes2 = EdtParceiro(p, "Edt_EstRes2", 2);
    BtnEstJur = CriaBotaoTela(p, "BtnEstJur", QStringLiteral("..."));
    LblUfJur = CriaRotuloTela(p, "LblUfJur");
    Edt_CelRes2 = CriaMascaraTela(p, "Edt_CelRes2", "(00) 00000-0000");
    Edt_Radio2 = EdtParceiro(p, "Edt_Radio2", 15);
    Edt_ContRes2 = EdtParceiro(p, "Edt_ContRes2", 25);
    Edt_Foneres2 = CriaMascaraTela(p, "Edt_Foneres2", "(00) 0000-0000");
    Edt_fONE20 = EdtParceiro(p, "Edt_fONE20", 15);
    edt_FONE21 = EdtParceiro(p, "edt_FONE21", 15);
    Edt_FaxRes2 = EdtParceiro(p, "Edt_FaxRes2", 15);
    Edt_Email2 = EdtParceiro(p, "Edt_Email2", 50, CaixaParceiro::Minusculas);
    BtnEnviar2 = CriaBotaoTela(p, "BtnEnviar2", QStringLiteral("Enviar"));
    Edt_Http2 = EdtParceiro(p, "Edt_Http2", 40, CaixaParceiro::Minusculas);
    BtnSite2 = CriaBotaoTela(p, "BtnSite2", QStringLiteral("Site"));
    RgStatus2 = OpcoesCliente(p, "RgStatus2", QStringLiteral("Status"), {QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    RgSuframa = OpcoesCliente(p, "RgSuframa", QStringLiteral("Suframa"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    RgSuframa->setItemIndex(1);
    Edt_Iest = EdtParceiro(p, "Edt_Iest", 14);
    Edt_Suframa = EdtParceiro(p, "Edt_Suframa", 12);
    Edt_Iest->hide();
    Edt_Suframa->hide();
    LblDtCadastro2 = CriaRotuloTela(p, "LblDtCadastro2");
    LblUltCompra2 = CriaRotuloTela(p, "LblUltCompra2");
    LblUltAtual2 = CriaRotuloTela(p, "LblUltAtual2");

    TGradeTela g(p, 3, 2, 70);
    g.campo(QStringLiteral("Código"), LblCodigo2);
    g.titulo(QStringLiteral("Identificação"));
    g.campo(QStringLiteral("CNPJ"), Edt_Cgc);
    g.sozinho(Btn_ConsultaCNPJReceita);
    g.quebra();
    g.campo(QStringLiteral("Razão Social"), Edt_Nome2, 2);
    g.campo(QStringLiteral("Nome fantasia"), Edt_fantasia, 2);
    g.campo(QStringLiteral("Limite de crédito"), Edt_LimCred2);
    g.campo(QStringLiteral("Inscrição estadual"), Edt_InscEst);
    g.campo(QStringLiteral("Inscrição municipal"), Edt_InscMun);
    g.sozinho(Cbx_IndIeDest);
    g.titulo(QStringLiteral("Endereço da empresa"));
    g.campo(QStringLiteral("Logradouro"), Edt_Lograj);
    g.campo(QStringLiteral("Endereço"), Edt_EndRes2, 2);
    g.campo(QStringLiteral("Número"), Edt_Numeroj);
    g.campo(QStringLiteral("Complemento"), Edt_Complementoj);
    g.campo(QStringLiteral("Cep"), Edt_CepRes2);
    g.codigo(QStringLiteral("Bairro"), Edt_BaiRes2, BtnBaiJur, LblBaiJur);
    g.codigo(QStringLiteral("Cidade"), Edt_CidRes2, BtnCidJur, LblCidJur);
    g.codigo(QStringLiteral("UF"), Edt_EstRes2, BtnEstJur, LblUfJur);
    g.campo(QStringLiteral("Celular"), Edt_CelRes2);
    g.campo(QStringLiteral("Rádio"), Edt_Radio2);
    g.campo(QStringLiteral("Contato"), Edt_ContRes2);
    g.campo(QStringLiteral("Telefone 1"), Edt_Foneres2);
    g.campo(QStringLiteral("Telefone 2"), Edt_fONE20);
    g.campo(QStringLiteral("Telefone 3"), edt_FONE21);
    g.campo(QStringLiteral("Fax"), Edt_FaxRes2);
    g.campo(QStringLiteral("E-mail"), Edt_Email2);
    g.sozinho(BtnEnviar2);
    g.campo(QStringLiteral("Site"), Edt_Http2);
    g.sozinho(BtnSite2);
    g.quebra();
    g.sozinho(RgStatus2);
    g.sozinho(RgSuframa);
    g.titulo(QStringLiteral("Outros dados"));
    g.campo(QStringLiteral("Cadastrado em"), LblDtCadastro2);
    g.campo(QStringLiteral("Data da última compra"), LblUltCompra2);
    g.campo(QStringLiteral("Data da última atualização"), LblUltAtual2);
    g.fim();
}

void TFrm_DetalhesClientes::MontaEnderecos()
{
    TsEnderecos = new QWidget;
    TsEnderecos->setObjectName(QStringLiteral("TsEnderecos"));
    PageControle->addTab(TsEnderecos, QStringLiteral("Outros endereços   "));
    QWidget* p = TsEnderecos;

    Edt_Cgc1 = CriaMascaraTela(p, "Edt_Cgc1", "00.000.000/0000-00");
    Edt_InscEst1 = EdtParceiro(p, "Edt_InscEst1", 18);
    Edt_RegPol = EdtParceiro(p, "Edt_RegPol", 15);
    Dtp_DataPol = CriaMascaraTela(p, "Dtp_DataPol", "00/00/0000");
    Edt_RegMex = EdtParceiro(p, "Edt_RegMex", 15);
    Dtp_DataMex = CriaMascaraTela(p, "Dtp_DataMex", "00/00/0000");
    // The delivery street type and telephones also go into COMPLCLI, whose columns are narrower.
    edt_lograentr = LogradouroParceiro(p, "edt_lograentr", 10);
    Edt_EndEntr = EdtParceiro(p, "Edt_EndEntr", 40);
    edt_numeroentr = EdtParceiro(p, "edt_numeroentr", 10);
    edt_complementoentr = EdtParceiro(p, "edt_complementoentr", 20);
    Edt_CepEntr = CriaMascaraTela(p, "Edt_CepEntr", "00000-000");
    Edt_baiEntr = EdtParceiro(p, "Edt_baiEntr", 9, CaixaParceiro::Normal);
    BtnBaiOutro1 = CriaBotaoTela(p, "BtnBaiOutro1", QStringLiteral("..."));
    LblBaiOutros1 = CriaRotuloTela(p, "LblBaiOutros1");
    Edt_CidEntr = EdtParceiro(p, "Edt_CidEntr", 9, CaixaParceiro::Normal);
    BtnCidOutro1 = CriaBotaoTela(p, "BtnCidOutro1", QStringLiteral("..."));
    LblCidadeOutros1 = CriaRotuloTela(p, "LblCidadeOutros1");
    Edt_EstEntr = EdtParceiro(p, "Edt_EstEntr", 2);
    BtnEstOutro1 = CriaBotaoTela(p, "BtnEstOutro1", QStringLiteral("..."));
    LblUfOutros1 = CriaRotuloTela(p, "LblUfOutros1");
    Edt_Transportador1 = EdtParceiro(p, "Edt_Transportador1", kDigitosCodigoFornecedor, CaixaParceiro::Normal);
    BitBtn7 = CriaBotaoTela(p, "BitBtn7", QStringLiteral("..."));
    Lblnome1 = CriaRotuloTela(p, "Lblnome1");
    Edt_ContEntr = EdtParceiro(p, "Edt_ContEntr", 25);
    Edt_FoneEntr = EdtParceiro(p, "Edt_FoneEntr", 25);
    Edt_CelEntr = EdtParceiro(p, "Edt_CelEntr", 15);
    Edt_Radio3 = EdtParceiro(p, "Edt_Radio3", 15);
    Edt_FaxEntr = EdtParceiro(p, "Edt_FaxEntr", 15);
    Edt_Tipop1 = EdtParceiro(p, "Edt_Tipop1", 1);
    Edt_Tipop2 = EdtParceiro(p, "Edt_Tipop2", 1);
    Edt_Tipop3 = EdtParceiro(p, "Edt_Tipop3", 1);

    Edt_Cgc2 = CriaMascaraTela(p, "Edt_Cgc2", "00.000.000/0000-00");
    Edt_Inscest2 = EdtParceiro(p, "Edt_Inscest2", 18);
    Edt_RegPol1 = EdtParceiro(p, "Edt_RegPol1", 15);
    Dtp_DataPol1 = CriaMascaraTela(p, "Dtp_DataPol1", "00/00/0000");
    Edt_RegMex1 = EdtParceiro(p, "Edt_RegMex1", 15);
    Dtp_DataMex1 = CriaMascaraTela(p, "Dtp_DataMex1", "00/00/0000");
    Edt_LograCob = LogradouroParceiro(p, "Edt_LograCob", 12);
    Edt_EndCob = EdtParceiro(p, "Edt_EndCob", 40);
    Edt_numeroCob = EdtParceiro(p, "Edt_numeroCob", 10);
    Edt_ComplementoCob = EdtParceiro(p, "Edt_ComplementoCob", 20);
    Edt_CepCob = CriaMascaraTela(p, "Edt_CepCob", "00000-000");
    Edt_BaiCob = EdtParceiro(p, "Edt_BaiCob", 9, CaixaParceiro::Normal);
    BtnBaiOutro2 = CriaBotaoTela(p, "BtnBaiOutro2", QStringLiteral("..."));
    LblBaiOutros2 = CriaRotuloTela(p, "LblBaiOutros2");
    Edt_CidCob = EdtParceiro(p, "Edt_CidCob", 9, CaixaParceiro::Normal);
    BtnCidOutro2 = CriaBotaoTela(p, "BtnCidOutro2", QStringLiteral("..."));
    LblCidadeOutros2 = CriaRotuloTela(p, "LblCidadeOutros2");
    Edt_EstCob = EdtParceiro(p, "Edt_EstCob", 2);
    BtnEstOutro2 = CriaBotaoTela(p, "BtnEstOutro2", QStringLiteral("..."));
    LblUfOutros2 = CriaRotuloTela(p, "LblUfOutros2");
    Edt_Transportador2 = EdtParceiro(p, "Edt_Transportador2", kDigitosCodigoFornecedor, CaixaParceiro::Normal);
    BitBtn8 = CriaBotaoTela(p, "BitBtn8", QStringLiteral("..."));
    lblnome2 = CriaRotuloTela(p, "lblnome2");
    Edt_ContCob = EdtParceiro(p, "Edt_ContCob", 25);
    Edt_FoneCob = CriaMascaraTela(p, "Edt_FoneCob", "(00) 0000-0000");
    Edt_CelCob = EdtParceiro(p, "Edt_CelCob", 15);
    Edt_Radio4 = EdtParceiro(p, "Edt_Radio4", 15);
    Edt_FaxCob = EdtParceiro(p, "Edt_FaxCob", 15);
    Edt_Tipopp1 = EdtParceiro(p, "Edt_Tipopp1", 1);
    Edt_Tipopp2 = EdtParceiro(p, "Edt_Tipopp2", 1);
    Edt_Tipopp3 = EdtParceiro(p, "Edt_Tipopp3", 1);
    // Only the delivery group's delivery mark and the billing group's billing mark are shown.
    for (QLineEdit* e : {Edt_Tipop1, Edt_Tipop2, Edt_Tipopp1, Edt_Tipopp3})
        e->hide();

    TGradeTela g(p, 3, 2, 70);
    g.titulo(QStringLiteral("Endereço entrega"));
    g.campo(QStringLiteral("CNPJ"), Edt_Cgc1);
    g.campo(QStringLiteral("Inscrição estadual"), Edt_InscEst1);
    g.campo(QStringLiteral("Reg. Pol."), Edt_RegPol);
    g.campo(QStringLiteral("Data"), Dtp_DataPol);
    g.campo(QStringLiteral("Reg. Mex"), Edt_RegMex);
    g.campo(QStringLiteral("Data"), Dtp_DataMex);
    g.campo(QStringLiteral("Logradouro"), edt_lograentr);
    g.campo(QStringLiteral("Endereço"), Edt_EndEntr);
    g.campo(QStringLiteral("Número"), edt_numeroentr);
    g.campo(QStringLiteral("Entrega"), Edt_Tipop3);
    g.campo(QStringLiteral("Complemento"), edt_complementoentr);
    g.campo(QStringLiteral("Cep"), Edt_CepEntr);
    g.codigo(QStringLiteral("Bairro"), Edt_baiEntr, BtnBaiOutro1, LblBaiOutros1);
    g.codigo(QStringLiteral("Cidade"), Edt_CidEntr, BtnCidOutro1, LblCidadeOutros1);
    g.codigo(QStringLiteral("UF"), Edt_EstEntr, BtnEstOutro1, LblUfOutros1);
    g.codigo(QStringLiteral("Transportador"), Edt_Transportador1, BitBtn7, Lblnome1, 2, QStringLiteral("Nome / Razão Social"));
    g.campo(QStringLiteral("Contato"), Edt_ContEntr);
    g.campo(QStringLiteral("Telefone"), Edt_FoneEntr);
    g.campo(QStringLiteral("Celular"), Edt_CelEntr);
    g.campo(QStringLiteral("Rádio"), Edt_Radio3);
    g.campo(QStringLiteral("Fax"), Edt_FaxEntr);
    g.titulo(QStringLiteral("Endereço cobrança"));
    g.campo(QStringLiteral("CNPJ"), Edt_Cgc2);
    g.campo(QStringLiteral("Inscrição estadual"), Edt_Inscest2);
    g.campo(QStringLiteral("Reg. Pol."), Edt_RegPol1);
    g.campo(QStringLiteral("Data"), Dtp_DataPol1);
    g.campo(QStringLiteral("Reg. Mex"), Edt_RegMex1);
    g.campo(QStringLiteral("Data"), Dtp_DataMex1);
    g.campo(QStringLiteral("Logradouro"), Edt_LograCob);
    g.campo(QStringLiteral("Endereço"), Edt_EndCob);
    g.campo(QStringLiteral("Número"), Edt_numeroCob);
    g.campo(QStringLiteral("Cobrança"), Edt_Tipopp2);
    g.campo(QStringLiteral("Complemento"), Edt_ComplementoCob);
    g.campo(QStringLiteral("Cep"), Edt_CepCob);
    g.codigo(QStringLiteral("Bairro"), Edt_BaiCob, BtnBaiOutro2, LblBaiOutros2);
    g.codigo(QStringLiteral("Cidade"), Edt_CidCob, BtnCidOutro2, LblCidadeOutros2);
    g.codigo(QStringLiteral("UF"), Edt_EstCob, BtnEstOutro2, LblUfOutros2);
    g.codigo(QStringLiteral("Transportador"), Edt_Transportador2, BitBtn8, lblnome2, 2, QStringLiteral("Nome / Razão Social"));
    g.campo(QStringLiteral("Contato"), Edt_ContCob);
    g.campo(QStringLiteral("Telefone"), Edt_FoneCob);
    g.campo(QStringLiteral("Celular"), Edt_CelCob);
    g.campo(QStringLiteral("Rádio"), Edt_Radio4);
    g.campo(QStringLiteral("Fax"), Edt_FaxCob);
    g.fim();
}

void TFrm_DetalhesClientes::MontaOutrosDados()
{
    TsOutrosDados = new QWidget;
    TsOutrosDados->setObjectName(QStringLiteral("TsOutrosDados"));
    PageControle->addTab(TsOutrosDados, QStringLiteral("Outros dados   "));
    QWidget* p = TsOutrosDados;

    Edt_Contato1 = EdtParceiro(p, "Edt_Contato1", 20);
    Edt_telef1 = EdtParceiro(p, "Edt_telef1", 20);
    Edt_Contato2 = EdtParceiro(p, "Edt_Contato2", 20);
    Edt_Telef2 = EdtParceiro(p, "Edt_Telef2", 20);
    Edt_Ref1 = EdtParceiro(p, "Edt_Ref1", 40);
    Edt_Contato3 = EdtParceiro(p, "Edt_Contato3", 20);
    Edt_Telef3 = EdtParceiro(p, "Edt_Telef3", 20);
    Edt_Ref2 = EdtParceiro(p, "Edt_Ref2", 40);
    Edt_Contato4 = EdtParceiro(p, "Edt_Contato4", 20);
    Edt_Telef4 = EdtParceiro(p, "Edt_Telef4", 20);
    Edt_Propriet1 = EdtParceiro(p, "Edt_Propriet1", 30);
    Edt_Aniver1 = CriaMascaraTela(p, "Edt_Aniver1", "00/00");
    Edt_Fone1 = CriaMascaraTela(p, "Edt_Fone1", "(00) 00000-0000");
    Edt_Propriet2 = EdtParceiro(p, "Edt_Propriet2", 30);
    Edt_Aniver2 = CriaMascaraTela(p, "Edt_Aniver2", "00/00");
    Edt_Fone2 = CriaMascaraTela(p, "Edt_Fone2", "(00) 00000-0000");
    Edt_Propriet3 = EdtParceiro(p, "Edt_Propriet3", 30);
    Edt_Aniver3 = CriaMascaraTela(p, "Edt_Aniver3", "00/00");
    Edt_Fone3 = CriaMascaraTela(p, "Edt_Fone3", "(00) 00000-0000");
    CbOperacaoNfe = ListaCliente(p, "CbOperacaoNfe",
                                 {QStringLiteral("0-Não se aplica (complementar ou ajuste)"), QStringLiteral("1-Operação presencial"),
                                  QStringLiteral("2-Não presencial, internet"), QStringLiteral("3-Não presencial, teleatendimento"),
                                  QStringLiteral("9-Não presencial, outros")});
    CbOperacaoNfe->setCurrentIndex(3);
    RgConsumidor = OpcoesCliente(p, "RgConsumidor", QStringLiteral("Consumidor final / Partilha"),
                                 {QStringLiteral("Sim"), QStringLiteral("Não")});
    RgConsumidor->setItemIndex(0);
    Edt_CdArea = EdtParceiro(p, "Edt_CdArea", 3);
    BtnArea = CriaBotaoTela(p, "BtnArea", QStringLiteral("..."));
    LblArea = CriaRotuloTela(p, "LblArea");
    Edt_CdCom = EdtParceiro(p, "Edt_CdCom", 3);
    BtnComis = CriaBotaoTela(p, "BtnComis", QStringLiteral("..."));
    LblComis = CriaRotuloTela(p, "LblComis");
    Edt_CdCom1 = EdtParceiro(p, "Edt_CdCom1", 3);
    BitBtn5 = CriaBotaoTela(p, "BitBtn5", QStringLiteral("..."));
    LblComis1 = CriaRotuloTela(p, "LblComis1");
    Edt_CdCom2 = EdtParceiro(p, "Edt_CdCom2", 3);
    BitBtn6 = CriaBotaoTela(p, "BitBtn6", QStringLiteral("..."));
    LblComis2 = CriaRotuloTela(p, "LblComis2");
    Edt_CdMpg = EdtParceiro(p, "Edt_CdMpg", 3);
    BitBtn1 = CriaBotaoTela(p, "BitBtn1", QStringLiteral("..."));
    LblMpg = CriaRotuloTela(p, "LblMpg");
    Edt_Fp = EdtParceiro(p, "Edt_Fp", 3);
    BitBtn9 = CriaBotaoTela(p, "BitBtn9", QStringLiteral("..."));
    lblfpg = CriaRotuloTela(p, "lblfpg");
    Edt_CdRat = EdtParceiro(p, "Edt_CdRat", 3);
    BitBtn3 = CriaBotaoTela(p, "BitBtn3", QStringLiteral("..."));
    LblRamo = CriaRotuloTela(p, "LblRamo");
    Edt_CdLoja = EdtParceiro(p, "Edt_CdLoja", 3);
    BitBtn2 = CriaBotaoTela(p, "BitBtn2", QStringLiteral("..."));
    LblLocal = CriaRotuloTela(p, "LblLocal");
    QStringList precos;
    for (int i = 1; i <= 15; ++i)
        precos << QStringLiteral("Preço Venda %1").arg(i);
    Cbx_Preco = ListaCliente(p, "Cbx_Preco", precos);
    Cbx_Preco->setCurrentIndex(-1);
    Edt_ObsCli = EdtParceiro(p, "Edt_ObsCli", 80);
    Edt_cla = EdtParceiro(p, "Edt_cla", 10);
    BitBtn4 = CriaBotaoTela(p, "BitBtn4", QStringLiteral("..."));
    lblcla = CriaRotuloTela(p, "lblcla");
    Edt_Icms = EdtParceiro(p, "Edt_Icms", 14, CaixaParceiro::Normal);
    Edt_Desconto = EdtParceiro(p, "Edt_Desconto", 9, CaixaParceiro::Normal);

    TGradeTela g(p, 3, 2, 70);
    g.titulo(QStringLiteral("Outros Contatos"));
    g.campo(QStringLiteral("Contato"), Edt_Contato1);
    g.campo(QStringLiteral("Telefone"), Edt_telef1);
    g.quebra();
    g.campo(QStringLiteral("Contato"), Edt_Contato2);
    g.campo(QStringLiteral("Telefone"), Edt_Telef2);
    g.titulo(QStringLiteral("Referências comerciais"));
    g.campo(QStringLiteral("Empresa"), Edt_Ref1);
    g.campo(QStringLiteral("Contato"), Edt_Contato3);
    g.campo(QStringLiteral("Telefone"), Edt_Telef3);
    g.campo(QStringLiteral("Empresa"), Edt_Ref2);
    g.campo(QStringLiteral("Contato"), Edt_Contato4);
    g.campo(QStringLiteral("Telefone"), Edt_Telef4);
    g.titulo(QStringLiteral("Dados do proprietário"));
    g.campo(QStringLiteral("1º Proprietário"), Edt_Propriet1);
    g.campo(QStringLiteral("Aniversário"), Edt_Aniver1);
    g.campo(QStringLiteral("Celular"), Edt_Fone1);
    g.campo(QStringLiteral("2º Proprietário"), Edt_Propriet2);
    g.campo(QStringLiteral("Aniversário"), Edt_Aniver2);
    g.campo(QStringLiteral("Celular"), Edt_Fone2);
    g.campo(QStringLiteral("3º Proprietário"), Edt_Propriet3);
    g.campo(QStringLiteral("Aniversário"), Edt_Aniver3);
    g.campo(QStringLiteral("Celular"), Edt_Fone3);
    g.campo(QStringLiteral("Indicador de Presença do Comprador"), CbOperacaoNfe, 2);
    g.sozinho(RgConsumidor);
    g.titulo(QStringLiteral("Dados complementares"));
    g.codigo(QStringLiteral("Área de vendas"), Edt_CdArea, BtnArea, LblArea);
    g.codigo(QStringLiteral("Representante 1"), Edt_CdCom, BtnComis, LblComis);
    g.codigo(QStringLiteral("Representante 2"), Edt_CdCom1, BitBtn5, LblComis1);
    g.codigo(QStringLiteral("Representante 3"), Edt_CdCom2, BitBtn6, LblComis2);
    g.codigo(QStringLiteral("Meio de pagamento"), Edt_CdMpg, BitBtn1, LblMpg);
    g.codigo(QStringLiteral("Forma de pagamento"), Edt_Fp, BitBtn9, lblfpg);
    g.codigo(QStringLiteral("Ramo de atividade"), Edt_CdRat, BitBtn3, LblRamo);
    g.codigo(QStringLiteral("Empresa"), Edt_CdLoja, BitBtn2, LblLocal);
    g.sozinho(Cbx_Preco);
    g.campo(QStringLiteral("Observação para vendas"), Edt_ObsCli, 2);
    g.codigo(QStringLiteral("Classificação do cliente"), Edt_cla, BitBtn4, lblcla);
    g.campo(QStringLiteral("ICMS %"), Edt_Icms);
    g.campo(QStringLiteral("Desconto %"), Edt_Desconto);
    g.fim();
    // The store and the price column travel unchanged with the client.
    for (QWidget* w : {static_cast<QWidget*>(Edt_CdLoja), static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(LblLocal),
                       static_cast<QWidget*>(Cbx_Preco)})
        w->hide();
    BitBtn2->setEnabled(false);
}

void TFrm_DetalhesClientes::MontaOutrasPaginas()
{
    TsObs = new QWidget;
    TsObs->setObjectName(QStringLiteral("TsObs"));
    PageControle->addTab(TsObs, QStringLiteral("Observações   "));
    auto* vo = new QVBoxLayout(TsObs);
    Edt_Obs = new QPlainTextEdit(TsObs);
    Edt_Obs->setObjectName(QStringLiteral("Edt_Obs"));
    vo->addWidget(Edt_Obs);

    TsProdutos = new QWidget;
    TsProdutos->setObjectName(QStringLiteral("TsProdutos"));
    PageControle->addTab(TsProdutos, QStringLiteral("Produtos   "));
    auto* vp = new QVBoxLayout(TsProdutos);
    Label102 = new QLabel(TsProdutos);
    Label102->setObjectName(QStringLiteral("Label102"));
    vp->addWidget(Label102);
    Dbg_Grid = new QTableView(TsProdutos);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    vp->addWidget(Dbg_Grid, 1);
    Qr_ProdCli = nullptr;
    ModeloProdCli = nullptr;
    if (DmQuiroval) {
        Qr_ProdCli = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
        Qr_ProdCli->setObjectName(QStringLiteral("Qr_ProdCli"));
        ModeloProdCli = new DataSetModel(Qr_ProdCli, this);
        ModeloProdCli->setColumns({QStringLiteral("CDMRC"), QStringLiteral("DESCRMERC")},
                                  {QStringLiteral("Código"), QStringLiteral("Descrição")});
        ModeloProdCli->bindView(Dbg_Grid);
    }
    auto* hp = new QHBoxLayout;
    // The products of a client are kept by their own window, not built yet.
    BtnIncluirProduto = CriaBotaoTela(TsProdutos, "BtnIncluirProduto", QStringLiteral("Incluir"));
    BtnExcluirProduto = CriaBotaoTela(TsProdutos, "BtnExcluirProduto", QStringLiteral("Excluir"));
    hp->addWidget(BtnIncluirProduto);
    hp->addWidget(BtnExcluirProduto);
    hp->addStretch();
    vp->addLayout(hp);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControle->addTab(TabSheet1, QStringLiteral("Foto   "));
    auto* vf = new QVBoxLayout(TabSheet1);
    auto* hf = new QHBoxLayout;
    hf->addWidget(new QLabel(QStringLiteral("Caminho da foto"), TabSheet1));
    Edt_CaminhoFoto = EdtParceiro(TabSheet1, "Edt_CaminhoFoto", 100, CaixaParceiro::Normal);
    hf->addWidget(Edt_CaminhoFoto, 1);
    BtnFoto = CriaBotaoTela(TabSheet1, "BtnFoto", QStringLiteral("..."));
    hf->addWidget(BtnFoto);
    vf->addLayout(hf);
    Image31 = new QLabel(TabSheet1);
    Image31->setObjectName(QStringLiteral("Image31"));
    Image31->setMinimumSize(300, 300);
    Image31->setAlignment(Qt::AlignCenter);
    vf->addWidget(Image31, 1);
    connect(BtnFoto, &QPushButton::clicked, this, &TFrm_DetalhesClientes::BtnFotoClick);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControle->addTab(TabSheet2, QStringLiteral("Veículo / Frete / E-mails   "));
    QWidget* p = TabSheet2;
    Edt_Veiculo = EdtParceiro(p, "Edt_Veiculo", 15);
    Edt_Placa = EdtParceiro(p, "Edt_Placa", 8);
    RgFrete = OpcoesCliente(p, "RgFrete", QStringLiteral("Frete"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    RGCIFFOB = OpcoesCliente(p, "RGCIFFOB", QStringLiteral("Tipo de frete"),
                             {QStringLiteral("CIF"), QStringLiteral("FOB"), QStringLiteral("Nenhum")});
    RGCIFFOB->setItemIndex(2);
    RGREDESPACHO = OpcoesCliente(p, "RGREDESPACHO", QStringLiteral("Redespacho"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    Edt_Transportador = EdtParceiro(p, "Edt_Transportador", kDigitosCodigoFornecedor, CaixaParceiro::Normal);
    BtnTransp = CriaBotaoTela(p, "BtnTransp", QStringLiteral("..."));
    LblNome = CriaRotuloTela(p, "LblNome");
    Edt_Dias = EdtParceiro(p, "Edt_Dias", 2);
    Edt_EmaiL4 = EdtParceiro(p, "Edt_EmaiL4", 85, CaixaParceiro::Minusculas);
    btn1 = CriaBotaoTela(p, "btn1", QStringLiteral("Enviar"));
    Edt_Campoe1 = EdtParceiro(p, "Edt_Campoe1", 15);
    Edt_Email5 = EdtParceiro(p, "Edt_Email5", 50, CaixaParceiro::Minusculas);
    btn2 = CriaBotaoTela(p, "btn2", QStringLiteral("Enviar"));
    edt_campoe2 = EdtParceiro(p, "edt_campoe2", 15);
    Edt_Email6 = EdtParceiro(p, "Edt_Email6", 50, CaixaParceiro::Minusculas);
    btn3 = CriaBotaoTela(p, "btn3", QStringLiteral("Enviar"));
    edt_campoe3 = EdtParceiro(p, "edt_campoe3", 15);
    Edt_Email7 = EdtParceiro(p, "Edt_Email7", 50, CaixaParceiro::Minusculas);
    BitBtn10 = CriaBotaoTela(p, "BitBtn10", QStringLiteral("Enviar"));
    edt_campoe4 = EdtParceiro(p, "edt_campoe4", 15);
    Edt_Email8 = EdtParceiro(p, "Edt_Email8", 50, CaixaParceiro::Minusculas);
    BitBtn11 = CriaBotaoTela(p, "BitBtn11", QStringLiteral("Enviar"));
    edt_campoe5 = EdtParceiro(p, "edt_campoe5", 15);

    TGradeTela g(p, 3, 2, 70);
    g.campo(QStringLiteral("Modelo do veículo"), Edt_Veiculo);
    g.campo(QStringLiteral("Placa"), Edt_Placa);
    g.quebra();
    g.sozinho(RgFrete);
    g.sozinho(RGCIFFOB);
    g.sozinho(RGREDESPACHO);
    g.codigo(QStringLiteral("Transportador"), Edt_Transportador, BtnTransp, LblNome, 2, QStringLiteral("Nome / Razão Social"));
    g.campo(QStringLiteral("Forma de pagamento (Nº DE DIAS)"), Edt_Dias);
    g.titulo(QStringLiteral("E-mails"));
    const struct {
        const char* rotulo;
        QLineEdit* email;
        QPushButton* botao;
        QLineEdit* contato;
    } emails[] = {{"E-mail do XML Nf-e 4.0 (85 posicoes)", Edt_EmaiL4, btn1, Edt_Campoe1},
                  {"E-mail", Edt_Email5, btn2, edt_campoe2},
                  {"E-mail", Edt_Email6, btn3, edt_campoe3},
                  {"E-mail", Edt_Email7, BitBtn10, edt_campoe4},
                  {"E-mail", Edt_Email8, BitBtn11, edt_campoe5}};
    for (const auto& e : emails) {
        g.campo(QString::fromUtf8(e.rotulo), e.email);
        g.sozinho(e.botao);
        g.campo(QStringLiteral("Contato"), e.contato);
    }
    g.fim();
}

void TFrm_DetalhesClientes::MontaBarra()
{
    Panel1 = CriaBarraParceiro(this);
    auto* h = new QHBoxLayout(Panel1);
    auto botao = [&](const char* nome, const QString& texto) {
        QPushButton* b = CriaBotaoTela(Panel1, nome, texto);
        h->addWidget(b);
        return b;
    };
    Btn_Salvar = botao("Btn_Salvar", QStringLiteral("Salvar"));
    BtnFinanceiro = botao("BtnFinanceiro", QStringLiteral("Financeiro"));
    BtnPedidos = botao("BtnPedidos", QStringLiteral("Pedidos"));
    Btn_Contatos = botao("Btn_Contatos", QStringLiteral("Contatos"));
    Btn_Devol = botao("Btn_Devol", QStringLiteral("Devoluções"));
    BtnVendas = botao("BtnVendas", QStringLiteral("Vendas"));
    Btn_Sair = botao("Btn_Sair", QStringLiteral("Sair"));
    Button1 = botao("Button1", QStringLiteral("Pesquisa"));
    Button2 = botao("Button2", QStringLiteral("Orçamentos"));
    PintaBarraParceiro(this, {Btn_Salvar, BtnFinanceiro, BtnPedidos, BtnVendas, Btn_Sair});
    connect(Btn_Salvar, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Btn_SalvarClick);
    connect(Btn_Sair, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Btn_SairClick);

    // The client's quotes open once the quote windows registered their list.
    Button2->setEnabled(bool(AbreOrcamentosCliente));
    connect(Button2, &QPushButton::clicked, this, [this] {
        // The client's quotes are the quotes' register: its right holds here too.
        if (AbreOrcamentosCliente && LiberaEntradaMenu(QStringLiteral("OrcamentosClientes")))
            AbreOrcamentosCliente(CodigoCliente(), FantasiaCliente());
    });
    connect(BtnFinanceiro, &QPushButton::clicked, this, &TFrm_DetalhesClientes::BtnFinanceiroClick);
    connect(BtnPedidos, &QPushButton::clicked, this, &TFrm_DetalhesClientes::BtnPedidosClick);
    connect(BtnVendas, &QPushButton::clicked, this, &TFrm_DetalhesClientes::BtnVendasClick);
    connect(Btn_Devol, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Btn_DevolClick);
    connect(Btn_Contatos, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Btn_ContatosClick);
    connect(Button1, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Button1Click);
    connect(BtnIncluirProduto, &QPushButton::clicked, this, &TFrm_DetalhesClientes::TFrameBase1TbIncluirClick);
    connect(Btn_ConsultaCNPJReceita, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Btn_ConsultaCNPJReceitaClick);
    struct AtalhoCliente {
        QKeySequence teclas;
        void (TFrm_DetalhesClientes::*acao)();
    };
    const AtalhoCliente atalhos[] = {{QKeySequence(Qt::CTRL | Qt::Key_F), &TFrm_DetalhesClientes::BtnFinanceiroClick},
                                     {QKeySequence(Qt::CTRL | Qt::Key_P), &TFrm_DetalhesClientes::BtnPedidosClick},
                                     {QKeySequence(Qt::CTRL | Qt::Key_V), &TFrm_DetalhesClientes::BtnVendasClick},
                                     {QKeySequence(Qt::CTRL | Qt::Key_G), &TFrm_DetalhesClientes::AbreGrau}};
    for (const AtalhoCliente& a : atalhos) {
        auto* atalho = new QShortcut(a.teclas, this);
        atalho->setContext(Qt::WindowShortcut);
        connect(atalho, &QShortcut::activated, this, [this, acao = a.acao] {
            // Only what the editor's buttons would open: not while they are hidden or disabled.
            QPushButton* botao = acao == &TFrm_DetalhesClientes::BtnFinanceiroClick ? BtnFinanceiro
                                 : acao == &TFrm_DetalhesClientes::BtnPedidosClick  ? BtnPedidos
                                 : acao == &TFrm_DetalhesClientes::BtnVendasClick   ? BtnVendas
                                                                                    : nullptr;
            if (botao && (!botao->isEnabled() || botao->isHidden()))
                return;
            (this->*acao)();
        });
    }
    connect(BtnExcluirProduto, &QPushButton::clicked, this, &TFrm_DetalhesClientes::TFrameBase1TbExcluirClick);
    LigaBuscasCliente();
    // The column each edit writes (the person's and the firm's pages share theirs).
    QList<std::pair<QWidget*, const char*>> colunas = {
        {Edt_LograF, "LOGRADOURO"}, {Edt_Lograj, "LOGRADOURO"}, {Edt_CepRes, "CEPRES"}, {Edt_CepRes2, "CEPRES"},
        {Edt_LimCred, "LIMCRED"}, {Edt_LimCred2, "LIMCRED"}, {Edt_Cpf, "CPF"}, {Edt_Identidade, "IDENTIDADE"},
        {Edt_DtEmis, "DTEMIS"}, {Edt_Nascimento, "NASCIMENTO"}, {Edt_Cgc, "CGC"}, {Edt_InscEst, "INSCEST"},
        {Edt_Iest, "IEST"}, {Edt_Suframa, "CODSUFRAMA"}, {Edt_InscMun, "INSCMUN"}, {Edt_CdLoja, "CDLOJA"},
        {Edt_CaminhoFoto, "CAMINHOFOTO"}, {edt_lograentr, "LOGRADOUROENTR"}, {Edt_EndEntr, "ENDENTR"},
        {edt_numeroentr, "NUMEROENTR"}, {edt_complementoentr, "COMPLEMENTOENTR"}, {Edt_baiEntr, "BAIENTR"},
        {Edt_CidEntr, "CIDENTR"}, {Edt_EstEntr, "ESTENTR"}, {Edt_CepEntr, "CEPENTR"}, {Edt_ContEntr, "CONTENTR"},
        {Edt_FoneEntr, "FONEENTR"}, {Edt_CelEntr, "CELENTR"}, {Edt_FaxEntr, "FAXENTR"}, {Edt_Radio3, "RADIO1"},
        {Edt_Transportador1, "CDFRN1"}, {Edt_Tipop1, "TIPOP1"}, {Edt_Tipop2, "TIPOP2"}, {Edt_Tipop3, "TIPOP3"},
        {Edt_LograCob, "LOGRADOUROCOB"}, {Edt_EndCob, "ENDCOB"}, {Edt_numeroCob, "NUMEROCOB"},
        {Edt_ComplementoCob, "COMPLEMENTOCOB"}, {Edt_BaiCob, "BAICOB"}, {Edt_CidCob, "CIDCOB"},
        {Edt_EstCob, "ESTCOB"}, {Edt_CepCob, "CEPCOB"}, {Edt_ContCob, "CONTCOB"}, {Edt_FoneCob, "FONECOB"},
        {Edt_CelCob, "CELCOB"}, {Edt_FaxCob, "FAXCOB"}, {Edt_Radio4, "RADIO2"}, {Edt_Transportador2, "CDFRN2"},
        {Edt_Tipopp1, "TIPOPP1"}, {Edt_Tipopp2, "TIPOPP2"}, {Edt_Tipopp3, "TIPOPP3"}, {Edt_Cgc2, "CGC2"},
        {Edt_Inscest2, "INSCEST2"}, {Edt_RegPol1, "REGPOL2"}, {Edt_RegMex1, "REGMEX2"}, {Edt_Icms, "ICMS"},
        {Edt_CdCom, "CDCOM"}, {Edt_CdCom1, "CDCOM1"}, {Edt_CdCom2, "CDCOM2"}, {Edt_CdArea, "CDAREA"},
        {Edt_CdMpg, "CDMPG"}, {Edt_Fp, "FP"}, {Edt_Dias, "DIAS"}, {Edt_CdRat, "CDRAT"}, {Edt_cla, "CLASCLI"},
        {Edt_Transportador, "CDFRN"}, {Edt_Veiculo, "VEICULO"}, {Edt_Placa, "PLACA"}, {Edt_ObsCli, "OBSCLI"},
        {Edt_Obs, "OBS"}, {Edt_Contato1, "CONTATO1"}, {Edt_Contato2, "CONTATO2"}, {Edt_Contato3, "CONTATO3"},
        {Edt_Contato4, "CONTATO4"}, {Edt_Propriet1, "PROPRIET1"}, {Edt_Propriet2, "PROPRIET2"},
        {Edt_Propriet3, "PROPRIET3"}, {Edt_telef1, "TELEF1"}, {Edt_Telef2, "TELEF2"}, {Edt_Telef3, "TELEF3"},
        {Edt_Telef4, "TELEF4"}, {Edt_Ref1, "REF1"}, {Edt_Ref2, "REF2"}, {Edt_EmaiL4, "EMAIL4"},
        {Edt_Email5, "EMAIL5"}, {Edt_Email6, "EMAIL6"}, {Edt_Email7, "EMAIL7"}, {Edt_Email8, "EMAIL8"},
        {Edt_Campoe1, "CAMPOE1"}, {edt_campoe2, "CAMPOE2"}, {edt_campoe3, "CAMPOE3"}, {edt_campoe4, "CAMPOE4"},
        {edt_campoe5, "CAMPOE5"}, {Edt_Fone1, "FONE1"}, {Edt_Fone2, "FONE2"}, {Edt_Fone3, "FONE3"},
        {Edt_Aniver1, "ANIVER1"}, {Edt_Aniver2, "ANIVER2"}, {Edt_Aniver3, "ANIVER3"}
    };
    for (const TextoDoTipo& t : TextosDosTipos())
        colunas << std::pair<QWidget*, const char*>{t.fisica, t.coluna} << std::pair<QWidget*, const char*>{t.juridica, t.coluna};
    DeclaraColunasTela(this, QStringLiteral("CLIENTES"), colunas);
}

void TFrm_DetalhesClientes::LigaBuscasCliente()
{
    struct LigacaoBuscaCliente {
        QPushButton* botao;
        BuscaCliente tipo;
        QLineEdit* edit;
        QLabel* rotulo;
    };
    const LigacaoBuscaCliente ligacoes[] = {
        {BtnBaiRes, BuscaCliente::Bairro, Edt_BaiRes, LblBaiRes},
        {BtnBaiJur, BuscaCliente::Bairro, Edt_BaiRes2, LblBaiJur},
        {BtnBaiOutro1, BuscaCliente::Bairro, Edt_baiEntr, LblBaiOutros1},
        {BtnBaiOutro2, BuscaCliente::Bairro, Edt_BaiCob, LblBaiOutros2},
        {BtnCidRes, BuscaCliente::Cidade, Edt_CidRes, LblCidRes},
        {BtnCidJur, BuscaCliente::Cidade, Edt_CidRes2, LblCidJur},
        {BtnCidOutro1, BuscaCliente::Cidade, Edt_CidEntr, LblCidadeOutros1},
        {BtnCidOutro2, BuscaCliente::Cidade, Edt_CidCob, LblCidadeOutros2},
        {BtnEstRes, BuscaCliente::Estado, Edt_EstRes, LblUfRes},
        {BtnEstJur, BuscaCliente::Estado, Edt_EstRes2, LblUfJur},
        {BtnEstOutro1, BuscaCliente::Estado, Edt_EstEntr, LblUfOutros1},
        {BtnEstOutro2, BuscaCliente::Estado, Edt_EstCob, LblUfOutros2},
        {BtnArea, BuscaCliente::Area, Edt_CdArea, LblArea},
        {BtnComis, BuscaCliente::Representante, Edt_CdCom, LblComis},
        {BitBtn5, BuscaCliente::Representante, Edt_CdCom1, LblComis1},
        {BitBtn6, BuscaCliente::Representante, Edt_CdCom2, LblComis2},
        {BitBtn1, BuscaCliente::MeioPagamento, Edt_CdMpg, LblMpg},
        {BitBtn9, BuscaCliente::FormaPagamento, Edt_Fp, lblfpg},
        {BitBtn3, BuscaCliente::Ramo, Edt_CdRat, LblRamo},
        {BitBtn4, BuscaCliente::Classificacao, Edt_cla, lblcla},
        {BitBtn2, BuscaCliente::Empresa, Edt_CdLoja, LblLocal},
        {BtnTransp, BuscaCliente::Transportador, Edt_Transportador, LblNome},
        {BitBtn7, BuscaCliente::Transportador, Edt_Transportador1, Lblnome1},
        {BitBtn8, BuscaCliente::Transportador, Edt_Transportador2, lblnome2},
    };
    for (const LigacaoBuscaCliente& l : ligacoes) {
        connect(l.botao, &QPushButton::clicked, this,
                [this, tipo = l.tipo, e = l.edit, r = l.rotulo] { AbreBuscaCliente(tipo, e, r); });
    }

    struct LigacaoEmailCliente {
        QPushButton* botao;
        QLineEdit* edit;
        const char* vazio;
    };
    const char* const kEmailVazio = "Por favor informe um e-mail válido.";
    const LigacaoEmailCliente emails[] = {
        {BtnEnviar, Edt_Email, kEmailVazio}, {BtnEnviar2, Edt_Email2, "Por favor informe um email válido."},
        {btn1, Edt_EmaiL4, kEmailVazio},     {btn2, Edt_Email5, kEmailVazio},
        {btn3, Edt_Email6, kEmailVazio},     {BitBtn10, Edt_Email7, kEmailVazio},
        {BitBtn11, Edt_Email8, kEmailVazio},
    };
    for (const LigacaoEmailCliente& l : emails) {
        connect(l.botao, &QPushButton::clicked, this,
                [e = l.edit, vazio = QString::fromUtf8(l.vazio)] { EnviaEmail(e->text(), vazio); });
    }
    for (auto [botao, edit] : {std::pair{BtnSite, Edt_Http}, std::pair{BtnSite2, Edt_Http2}})
        connect(botao, &QPushButton::clicked, this, [e = edit] { VisitaSite(e->text()); });
}

void TFrm_DetalhesClientes::TFrameBase1TbExcluirClick()
{
    if (!Qr_ProdCli || !DmQuiroval || !Frm_principal)
        return;
    protegido([&] {
        if (!Qr_ProdCli->active() || Qr_ProdCli->isEmpty()) {
            AvisoUsuario(QStringLiteral("Este cliente não tem produtos cadastrados."), QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        if (!AvisoUsuario(QStringLiteral("Confirma exclusão do produto ") + Qr_ProdCli->fieldByName(QStringLiteral("DESCRMERC")).asString()
                              + QStringLiteral(" ?"),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return;
        Query* q = DmQuiroval->IbqAux;
        q->close();
        q->setSql(QStringLiteral("Delete from produtoscliente where cdclie=:Cdclie and Cdmrc=:Cdmrc"));
        q->setParam(QStringLiteral("Cdclie"), InteiroParceiro(CodigoDoTipo()));
        q->setParam(QStringLiteral("Cdmrc"), Qr_ProdCli->fieldByName(QStringLiteral("CDMRC")).asString());
        q->execSql();
        Frm_principal->GravaBanco();
        Qr_ProdCli->close();
        Qr_ProdCli->open();
    });
}

void TFrm_DetalhesClientes::AbreBuscaCliente(BuscaCliente tipo, QLineEdit* edit, QLabel* rotulo)
{
    if (!DmQuiroval)
        return;
    TDmQuiroval& dm = *DmQuiroval;
    BuscaTelaCampo b;
    QDialog* inclusao = nullptr;
    switch (tipo) {
    case BuscaCliente::Bairro:
        b = BuscaBairroParceiro(dm);
        inclusao = InclusaoParceiro(new TFrm_DetalhesBai, "Inclusão de Bairros");
        break;
    case BuscaCliente::Cidade:
        b = BuscaCidadeParceiro(dm, QStringLiteral(" order by Cidade"));
        inclusao = InclusaoParceiro(new TFrm_DetalhesCid, "Inclusão de Cidades");
        break;
    case BuscaCliente::Estado:
        b = BuscaEstadoParceiro(dm);
        break;
    case BuscaCliente::Area:
        b = {dm.Qr_Area, "select * from Area ", "Area", {}, {}, " order by CdArea",
             {{"CdArea", "Código"}, {"descrArea", "Descrição", 900}}, "CdArea", "DescrArea", "Areas", {}, false, "AreasVenda",
             "Pesquisa em área"};
        inclusao = InclusaoParceiro(new TFrm_DetalhesArea, "Inclusão de Areas");
        break;
    case BuscaCliente::Representante:
        b = {dm.Qr_Func, "select * from comis ", "comis", {}, {}, " order by CdCom",
             {{"cdCom", "Código"}, {"NomeComis", "Descrição", 900}}, "cdCom", "NomeComis", "Representantes", {}, false, {},
             "Pesquisa em representantes"};
        break;
    case BuscaCliente::MeioPagamento:
        b = {dm.Qr_MeioPg, "select * from MeioPgto", "MeioPgto", {}, {}, " order by CdMpg",
             {{"cdMpg", "Código"}, {"descrMeio", "Descrição", 900}}, "cdMpg", "descrMeio", "Meios de Pagamento", {}, false, {},
             "Pesquisa em meios de pagamento"};
        break;
    case BuscaCliente::FormaPagamento:
        b = {dm.Qr_Forma, "select * from FormaPgto", "FormaPgto", {}, {}, " order by CdFpg",
             {{"cdFpg", "Código"}, {"descricao", "Descrição", 900}}, "cdFpg", "descricao", "Formas de Pagamento", {}, false, {},
             "Pesquisa em formas de pagamento"};
        break;
    case BuscaCliente::Ramo:
        b = {dm.Qr_Ramo, "select * from ramo", "ramo", {}, {}, " order by CdRat",
             {{"cdRat", "Código"}, {"descrRat", "Descrição", 900}}, "cdRat", "descrRat", "Ramos de Atividades", {}, false, "RamosAtividade",
             "Pesquisa em ramos de atividade"};
        inclusao = InclusaoParceiro(new TFrm_DetalhesRam, "Inclusão de Ramos de Atividade");
        break;
    case BuscaCliente::Classificacao:
        b = {dm.Qr_Equipamentos, "select * from equipamentos", "equipamentos", {}, {}, " order by Cdequip",
             {{"cdequip", "Código"}, {"descequip", "Classificação", 900}}, "cdequip", "descequip", "Classificação", {}, false,
             "ClassificacaoCliente", "Pesquisa em classificação do cliente"};
        inclusao = InclusaoParceiro(new TFrm_DetalhesEquip, "Inclusão de classificação de cliente");
        break;
    case BuscaCliente::Empresa:
        b = {dm.Qr_Local, "select * from Loja ", "Loja", {}, {}, " order by CdLoja",
             {{"cdLoja", "Código"}, {"Fantasia", "Nome Fantasia", 900}}, "cdLoja", "Fantasia", "Empresas", {}, false, {},
             "Pesquisa em empresas"};
        break;
    case BuscaCliente::Transportador:
        b = {dm.Qr_Fornec, "select * from Fornec where tipo='T'", "Fornec", {}, "where tipo='T'", {},
             {{"Razao", "Razao"}, {"FantasiaFornec", "Nome Fantasia"}}, "CdFrn", "Razao", "Transportadores", {}, false, {},
             "Pesquisa em transportadores"};
        break;
    }
    if (tipo != BuscaCliente::Transportador)
        protegido([&] { CorCampoParceiro(edit, Frm_principal ? Frm_principal->CoresEdicao(QStringLiteral("E")) : QColor()); });
    protegido([&] { AbreBusca(b, edit, rotulo, inclusao); });
}

// ------------------------------------------------------------------ what the list prepares

void TFrm_DetalhesClientes::PreparaInclusao()
{
    lido_.Limpa();
    RGREDESPACHO->setItemIndex(1);
    RgFrete->setItemIndex(1);
    RGCIFFOB->setItemIndex(2);
    RgStatus->setItemIndex(0);
    RgStatus2->setItemIndex(0);
    DbRgTipoCliente->setItemIndex(-1);
    LblCodigo->clear();
    LblCodigo2->clear();
    Edt_CdLoja->setText(Frm_principal ? Frm_principal->ComboEmpresa->currentText().left(3) : QString());
    Edt_LimCred->setText(QStringLiteral("0,00"));
    Edt_Icms->setText(QStringLiteral("0,00"));
    for (QPushButton* b : {BtnFinanceiro, BtnPedidos, BtnVendas, Btn_Contatos, Btn_Devol})
        b->hide();
}

void TFrm_DetalhesClientes::PreencheDaLista(Query& linha)
{
    auto texto = [&](const char* coluna) { return linha.fieldByName(QString::fromLatin1(coluna)).asString(); };
    auto campo = [&](const char* coluna) -> const Field& { return linha.fieldByName(QString::fromLatin1(coluna)); };
    auto escolhe = [](const QString& valor, const QStringList& codigos, int outro) {
        const int i = static_cast<int>(codigos.indexOf(valor));
        return i >= 0 ? i : outro;
    };
    auto numero = [&](const char* coluna) { return br::number(campo(coluna).asFloat(), 2, true); };
    const bool pessoa = texto("TIPO") == QLatin1String("F");
    lido_.Guarda(QStringLiteral("CLIENTES"), {{QStringLiteral("CDCLIE"), campo("CDCLIE").value()}}, linha);

    for (const TextoDoTipo& t : TextosDosTipos())
        (pessoa ? t.fisica : t.juridica)->setText(texto(t.coluna));
    (pessoa ? Edt_LograF : Edt_Lograj)->setEditText(texto("LOGRADOURO"));
    (pessoa ? Edt_CepRes : Edt_CepRes2)->setText(FormataCep(texto("CEPRES")));
    (pessoa ? Edt_LimCred : Edt_LimCred2)->setText(numero("LIMCRED"));
    (pessoa ? LblCodigo : LblCodigo2)->setText(texto("CDCLIE"));
    (pessoa ? LblDtCadastro : LblDtCadastro2)->setText(DataTextoCliente(campo("CADASTRO")));
    (pessoa ? LblUltCompra : LblUltCompra2)->setText(DataTextoCliente(campo("ULTCMP")));
    (pessoa ? LblUltAtual : LblUltAtual2)->setText(DataTextoCliente(campo("ULTATUAL")));
    (pessoa ? RgStatus : RgStatus2)->setItemIndex(texto("STATUS") == QLatin1String("A") ? 0 : 1);
    RGREDESPACHO->setItemIndex(texto("REDESPACHO") == QLatin1String("S") ? 0 : 1);
    if (pessoa) {
        Edt_Nascimento->setText(DataTextoCliente(campo("NASCIMENTO")));
        Edt_DtEmis->setText(DataTextoCliente(campo("DTEMIS")));
        Edt_Identidade->setText(texto("IDENTIDADE"));
        Edt_Cpf->setText(FormataCpf(texto("CPF")));
        Rg_Sexo->setItemIndex(texto("SEXO") == QLatin1String("M") ? 0 : 1);
        Cbx_IndIeDest1->setCurrentIndex(escolhe(texto("INDIEDEST"), {QStringLiteral("1"), QStringLiteral("2")}, 2));
    } else {
        Edt_Iest->setText(texto("IEST"));
        Edt_Suframa->setText(texto("CODSUFRAMA"));
        Edt_InscEst->setText(texto("INSCEST"));
        Edt_Cgc->setText(FormataCnpj(texto("CGC")));
        RGCIFFOB->setItemIndex(texto("CIFFOB") == QLatin1String("C") ? 0 : 1);
    }

    RgConsumidor->setItemIndex(texto("CONSUMIDOR") == QLatin1String("S") ? 0 : 1);
    CbOperacaoNfe->setCurrentIndex(escolhe(texto("INDPRES"), {"0", "1", "2", "3"}, 4));
    Cbx_IndIeDest->setCurrentIndex(escolhe(texto("INDIEDEST"), {QStringLiteral("1"), QStringLiteral("2")}, 2));
    Edt_Fp->setText(texto("FP"));
    Edt_Dias->setText(texto("DIAS"));
    Edt_Radio3->setText(texto("RADIO1"));
    Edt_Radio4->setText(texto("RADIO2"));
    Edt_CaminhoFoto->setText(texto("CAMINHOFOTO"));
    const struct {
        QLineEdit* edit;
        const char* coluna;
    } textos[] = {
        {Edt_EmaiL4, "EMAIL4"},  {Edt_Email5, "EMAIL5"},   {Edt_Email6, "EMAIL6"},     {Edt_Email7, "EMAIL7"},
        {Edt_Email8, "EMAIL8"},  {Edt_Veiculo, "VEICULO"}, {Edt_Placa, "PLACA"},       {Edt_Propriet1, "PROPRIET1"},
        {Edt_Propriet2, "PROPRIET2"}, {Edt_Propriet3, "PROPRIET3"}, {Edt_Fone1, "FONE1"}, {Edt_Fone2, "FONE2"},
        {Edt_Fone3, "FONE3"},    {edt_numeroentr, "NUMEROENTR"}, {edt_complementoentr, "COMPLEMENTOENTR"},
        {Edt_numeroCob, "NUMEROCOB"}, {Edt_ComplementoCob, "COMPLEMENTOCOB"}, {Edt_ObsCli, "OBSCLI"},
        {Edt_cla, "CLASCLI"},    {Edt_EndCob, "ENDCOB"},   {Edt_BaiCob, "BAICOB"},     {Edt_CidCob, "CIDCOB"},
        {Edt_EstCob, "ESTCOB"},  {Edt_FoneCob, "FONECOB"}, {Edt_ContCob, "CONTCOB"},   {Edt_FaxCob, "FAXCOB"},
        {Edt_CelCob, "CELCOB"},  {Edt_EndEntr, "ENDENTR"}, {Edt_baiEntr, "BAIENTR"},   {Edt_CidEntr, "CIDENTR"},
        {Edt_EstEntr, "ESTENTR"}, {Edt_FoneEntr, "FONEENTR"}, {Edt_FaxEntr, "FAXENTR"}, {Edt_CelEntr, "CELENTR"},
        {Edt_ContEntr, "CONTENTR"}, {Edt_CdRat, "CDRAT"},  {Edt_CdCom, "CDCOM"},       {Edt_CdCom1, "CDCOM1"},
        {Edt_CdCom2, "CDCOM2"},  {Edt_CdMpg, "CDMPG"},     {Edt_CdArea, "CDAREA"},     {Edt_CdLoja, "CDLOJA"},
        {Edt_InscMun, "INSCMUN"}, {Edt_Contato1, "CONTATO1"}, {Edt_Contato2, "CONTATO2"}, {Edt_Contato3, "CONTATO3"},
        {Edt_Contato4, "CONTATO4"}, {Edt_telef1, "TELEF1"}, {Edt_Telef2, "TELEF2"},     {Edt_Telef3, "TELEF3"},
        {Edt_Telef4, "TELEF4"},  {Edt_Ref1, "REF1"},       {Edt_Ref2, "REF2"},         {Edt_Icms, "ICMS"},
        {Edt_Transportador, "CDFRN"}, {Edt_Transportador1, "CDFRN1"}, {Edt_Transportador2, "CDFRN2"},
        {Edt_InscEst1, "INSCEST1"}, {Edt_Inscest2, "INSCEST2"}, {Edt_RegPol, "REGPOL1"}, {Edt_RegPol1, "REGPOL2"},
        {Edt_RegMex, "REGMEX1"}, {Edt_RegMex1, "REGMEX2"}, {Edt_Tipop1, "TIPOP1"},     {Edt_Tipop2, "TIPOP2"},
        {Edt_Tipop3, "TIPOP3"},  {Edt_Tipopp1, "TIPOPP1"}, {Edt_Tipopp2, "TIPOPP2"},   {Edt_Tipopp3, "TIPOPP3"},
        {Edt_Campoe1, "CAMPOE1"}, {edt_campoe2, "CAMPOE2"}, {edt_campoe3, "CAMPOE3"},  {edt_campoe4, "CAMPOE4"},
        {edt_campoe5, "CAMPOE5"},
    };
    for (const auto& t : textos)
        t.edit->setText(texto(t.coluna));
    for (QLineEdit* e : {Edt_Aniver1, Edt_Aniver2, Edt_Aniver3})
        e->setText(FormataDiaMes(texto(e == Edt_Aniver1 ? "ANIVER1" : e == Edt_Aniver2 ? "ANIVER2" : "ANIVER3")));
    edt_lograentr->setEditText(texto("LOGRADOUROENTR"));
    Edt_LograCob->setEditText(texto("LOGRADOUROCOB"));
    if (!texto("CEPCOB").trimmed().isEmpty())
        Edt_CepCob->setText(FormataCep(texto("CEPCOB")));
    if (!texto("CEPENTR").trimmed().isEmpty())
        Edt_CepEntr->setText(FormataCep(texto("CEPENTR")));
    Edt_Desconto->setText(br::number(campo("DESCONTO").asFloat(), 2, false));
    RgSuframa->setItemIndex(texto("SUFRAMA") == QLatin1String("S") ? 0 : 1);
    RgFrete->setItemIndex(texto("FRETE") == QLatin1String("S") ? 0 : 1);
    const int ciffob = static_cast<int>(QStringList{"C", "F", "N"}.indexOf(texto("CIFFOB")));
    if (ciffob >= 0)
        RGCIFFOB->setItemIndex(ciffob);
    RgStatus->setItemIndex(texto("STATUS") == QLatin1String("A") ? 0 : 1);
    Edt_Http->setText(texto("HTTP"));
    Edt_Email->setText(texto("EMAIL"));
    Edt_Obs->setPlainText(texto("OBS"));
    Edt_Cgc1->setText(FormataCnpj(texto("CGC1")));
    Edt_Cgc2->setText(FormataCnpj(texto("CGC2")));
    Dtp_DataPol->setText(DataTextoCliente(campo("DATAP1")));
    Dtp_DataPol1->setText(DataTextoCliente(campo("DATAP2")));
    Dtp_DataMex->setText(DataTextoCliente(campo("DATAM1")));
    Dtp_DataMex1->setText(DataTextoCliente(campo("DATAM2")));
    const QString preco = texto("CDPRECO").trimmed();
    bool ok = false;
    const int indicePreco = preco.toInt(&ok);
    Cbx_Preco->setCurrentIndex(ok && indicePreco >= 1 && indicePreco <= 15 ? indicePreco - 1 : -1);
    DbRgTipoCliente->setItemIndex(pessoa ? 0 : 1);
    MostraPagina(pessoa ? TsPessoaFisica : TsPessoaJuridica);

    // The client's complement row holds the delivery group in place of the client row's columns.
    Query q(linha.database(), linha.transaction());
    q.setSql(QStringLiteral("Select * from complcli where cdclie=:cdclie"));
    q.setParam(QStringLiteral("cdclie"), campo("CDCLIE").asInteger());
    q.open();
    if (!q.eof()) {
        auto c = [&](const char* coluna) { return q.fieldByName(QString::fromLatin1(coluna)).asString(); };
        Edt_Cgc1->setText(FormataCnpj(c("CNPJ")));
        Edt_InscEst1->setText(c("INSCEST"));
        Edt_RegPol->setText(c("REGPOL"));
        if (!q.fieldByName(QStringLiteral("DATA1")).isNull())
            Dtp_DataPol->setText(DataTextoCliente(q.fieldByName(QStringLiteral("DATA1"))));
        Edt_RegMex->setText(c("REGMEX"));
        Dtp_DataMex->setText(DataTextoCliente(q.fieldByName(QStringLiteral("DATA2"))));
        edt_lograentr->setEditText(c("LOGRCOM"));
        Edt_EndEntr->setText(c("ENDCOM"));
        edt_numeroentr->setText(c("NUMCOM"));
        edt_complementoentr->setText(c("COMPLCOM"));
        Edt_baiEntr->setText(c("BAICOM"));
        Edt_CidEntr->setText(c("CIDCOM"));
        Edt_EstEntr->setText(c("ESTCOM"));
        Edt_CepEntr->setText(c("CEPCOM"));
        Edt_FoneEntr->setText(c("FONECOM"));
        Edt_CelEntr->setText(c("FONECOME"));
        Edt_Transportador1->setText(c("TRANSPORT"));
    }
}

// ------------------------------------------------------------------ opening, pages and kind

void TFrm_DetalhesClientes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    FormShow();
}

void TFrm_DetalhesClientes::FormShow()
{
    move(105, 113);
    if (Alteracao()) {
        CarregaFoto();
        DbRgTipoCliente->setEnabled(false);
    } else if (Inclusao()) {
        Edt_CdLoja->setText(Frm_principal ? Frm_principal->ComboEmpresa->currentText().left(3) : QString());
        BtnFinanceiro->setEnabled(false);
        BtnPedidos->setEnabled(false);
        // A user tied to a representative registers that representative's clients.
        protegido([&] {
            const RestricaoClientes r = RestricaoClientes::DoUsuario();
            if (r.Ativa() && Edt_CdCom->text().trimmed().isEmpty())
                Edt_CdCom->setText(r.cdcom);
        });
    }
    // The page of the kind, with the descriptions of its codes.
    switch (DbRgTipoCliente->ItemIndex()) {
    case 0: MostraPagina(TsPessoaFisica); FocaCampo(Edt_Cpf); DescricoesF2(); break;
    case 1: MostraPagina(TsPessoaJuridica); FocaCampo(Edt_Cgc); DescricoesF2(); break;
    default: {
        // The clerk starts with the kind, then its page: the person's page waits for the choice.
        MostraPagina(TsPessoaFisica);
        const QList<QRadioButton*> tipos = DbRgTipoCliente->findChildren<QRadioButton*>();
        if (!tipos.isEmpty() && DbRgTipoCliente->isEnabled())
            tipos.first()->setFocus();
        break;
    }
    }
    tipoAnterior_ = DbRgTipoCliente->ItemIndex();
    if (Frm_principal)
        Frm_principal->DestacaPainel(Panel1);
}

void TFrm_DetalhesClientes::CarregaFoto()
{
    const QString caminho = Edt_CaminhoFoto->text().trimmed();
    if (caminho.isEmpty()) {
        Image31->clear();
        return;
    }
    // The stored path may be a migrated Windows one: the one photo reader maps it.
    const QPixmap figura = QPixmap::fromImage(LeFoto(caminho));
    if (figura.isNull()) {
        // An unreadable photo is told, and the rest of the client stays workable.
        Image31->clear();
        AvisoUsuario(QStringLiteral("Não foi possível abrir a foto ") + caminho + QStringLiteral("."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    Image31->setPixmap(figura.scaled(Image31->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrm_DetalhesClientes::MostraPagina(QWidget* pagina)
{
    mudandoPagina_ = true;
    PageControle->setCurrentWidget(pagina);
    paginaAnterior_ = PageControle->currentIndex();
    mudandoPagina_ = false;
}

void TFrm_DetalhesClientes::FocaCampo(QWidget* edit)
{
    if (edit->isEnabled())
        edit->setFocus();
}

void TFrm_DetalhesClientes::PageControleChange(int pagina)
{
    if (mudandoPagina_)
        return;
    QWidget* nova = PageControle->widget(pagina);
    const int tipo = DbRgTipoCliente->ItemIndex();
    if (tipo < 0) {
        AvisoUsuario(QStringLiteral("Assinale o tipo de pessoa."), QStringLiteral("OK"), QStringLiteral("I"));
        if (paginaAnterior_ >= 0)
            MostraPagina(PageControle->widget(paginaAnterior_));
        return;
    }
    if (tipo == 1 && nova == TsPessoaFisica) {
        MostraPagina(TsPessoaJuridica);
        AvisoUsuario(QStringLiteral("Pessoa Jurídica está assinaldo."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (tipo == 0 && nova == TsPessoaJuridica) {
        MostraPagina(TsPessoaFisica);
        AvisoUsuario(QStringLiteral("Pessoa Física está assinalado."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    paginaAnterior_ = pagina;
    if (nova == TsProdutos) {
        if (!Alteracao()) {
            AvisoUsuario(QStringLiteral("Os produtos só poderão ser incluídos após o cliente ter sido cadastrado. "),
                         QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        ProdutosDoCliente();
        return;
    }
    if (nova == TsObs) {
        Edt_Obs->setFocus();
        return;
    }
    if (nova == TsPessoaFisica)
        FocaCampo(Edt_Cpf);
    else if (nova == TsPessoaJuridica)
        FocaCampo(Edt_Cgc);
    else if (nova == TsEnderecos)
        FocaCampo(Edt_Cgc1);
    else if (nova == TsOutrosDados)
        FocaCampo(Edt_Contato1);
    DescricoesF2();
}

void TFrm_DetalhesClientes::ProdutosDoCliente()
{
    if (!Qr_ProdCli)
        return;
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    Label102->setText(QStringLiteral("Produtos que o cliente compra "));
    protegido([&] {
        Qr_ProdCli->close();
        Qr_ProdCli->setSql(QStringLiteral("select produtoscliente.*,  mercad.descrmerc from produtoscliente, mercad,clientes"
                                          " where produtoscliente.cdclie=Clientes.cdclie And produtoscliente.CdMrc=Mercad.cdmrc"
                                          " and produtoscliente.cdclie=:cdclie"));
        Qr_ProdCli->setParam(QStringLiteral("cdclie"), InteiroParceiro(CodigoDoTipo()));
        Qr_ProdCli->open();
    });
}

void TFrm_DetalhesClientes::DbRgTipoClienteClick(int item)
{
    PageControle->setEnabled(true);
    QWidget* atual = PageControle->currentWidget();
    const int anterior = tipoAnterior_;
    // The kind's page comes to the front on its first edit (after the question, when it clears the other's).
    const auto mostraTipo = [this] {
        tipoAnterior_ = DbRgTipoCliente->ItemIndex();
        QWidget* pagina = tipoAnterior_ == 1 ? TsPessoaJuridica : TsPessoaFisica;
        if (PageControle->currentWidget() != pagina)
            PageControle->setCurrentWidget(pagina);
        else
            FocaCampo(tipoAnterior_ == 1 ? static_cast<QWidget*>(Edt_Cgc) : Edt_Cpf);
    };
    if (anterior < 0 || anterior == item || (atual != TsPessoaFisica && atual != TsPessoaJuridica)) {
        mostraTipo();
        return;
    }
    if (item == 1 && atual == TsPessoaFisica) {
        if (AvisoUsuario(QStringLiteral("Você tinha assinalado pessoa física, se mudar para pessoa jurídica os dados de pessoa "
                                        "física serão apagados. Confirma ?"),
                         QStringLiteral("SN"), QStringLiteral("P"))) {
            LimpaPainel(PnlPessoaFisica);
            RgStatus->setItemIndex(-1);
            Rg_Sexo->setItemIndex(-1);
            MostraPagina(TsPessoaJuridica);
        } else {
            MostraPagina(TsPessoaFisica);
            DbRgTipoCliente->setItemIndex(0);
        }
    } else if (item == 0 && atual == TsPessoaJuridica) {
        if (AvisoUsuario(QStringLiteral("Você tinha assinalado pessoa jurídica, se mudar para pessoa física os dados de pessoa "
                                        "jurídica serão apagados. Confirma ?"),
                         QStringLiteral("SN"), QStringLiteral("P"))) {
            LimpaPainel(PnlPessoaJuridica);
            RgStatus2->setItemIndex(-1);
            RgSuframa->setItemIndex(-1);
            MostraPagina(TsPessoaFisica);
        } else {
            MostraPagina(TsPessoaJuridica);
            DbRgTipoCliente->setItemIndex(1);
        }
    }
    mostraTipo();
}

// ------------------------------------------------------------------ keys, colours, exits

bool TFrm_DetalhesClientes::eventFilter(QObject* watched, QEvent* event)
{
    // The bottom buttons: the one under the mouse white, the other four money green.
    if (RealcaBarraParceiro(Panel1, watched, event, {Btn_Salvar, BtnFinanceiro, BtnPedidos, BtnVendas, Btn_Sair}))
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    // Edt_Focus takes the focus at the start of a save: leaving it checks nothing.
    FocoCampoParceiro(this, w, event, !saindo_ && w != Edt_Focus, [this] { return !saindo_ && !fechada_; },
                      [this](QWidget* campo) { SaidaDeCampo(campo); });
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (RecusaNaoDigitoParceiro(w, k, "soDigitosCliente"))
            return true;
        if (TeclaDeEntrada(w, k, {[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                  [this] {
                                      if (DescricoesF2())
                                          Btn_SalvarClick();
                                  },
                                  [this] { Btn_SairClick(); }}))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_DetalhesClientes::SaidaDeCampo(QWidget* edit)
{
    auto* e = qobject_cast<QLineEdit*>(edit);
    if (!e)
        return;
    if (cepCampos_.contains(e))
        CepExit(e);
    else if (e == Edt_LimCred || e == Edt_LimCred2)
        ValorExit(e, 2, true);
    else if (e == Edt_Desconto || e == Edt_Icms)
        ValorExit(e, 2, false);
    else if (e == Edt_Cpf)
        Edt_CpfExit();
    else if (e == Edt_Cgc || e == Edt_Cgc1 || e == Edt_Cgc2)
        Edt_CgcExit();
    else if (e == Edt_Nascimento || e == Edt_Aniver1 || e == Edt_Aniver2 || e == Edt_Aniver3)
        Edt_NascimentoExit();
    else if (e == Edt_DtEmis)
        Edt_DtEmisExit();
    else if (datasRegistro_.contains(e))
        DataRegistroExit(e);
    else if (codigos_.contains(e))
        DescricoesF2();
}

void TFrm_DetalhesClientes::CepExit(QLineEdit* edit)
{
    if (MascaraVaziaCliente(edit))
        return;
    const QString cep = CepVerificadoParceiro(MascaradoCliente(edit));
    edit->setText(cep);
    if (cep.isEmpty())
        edit->setFocus();
}

void TFrm_DetalhesClientes::ValorExit(QLineEdit* edit, int precisao, bool milhares)
{
    if (edit->text().trimmed().isEmpty()) {
        edit->setText(QStringLiteral("0,00"));
        return;
    }
    double v = 0;
    if (!LeValor(edit->text(), &v)) {
        AvisoUsuario(QStringLiteral("Valor inválido."), QStringLiteral("OK"), QStringLiteral("I"));
        edit->setFocus();
        return;
    }
    edit->setText(br::number(v, precisao, milhares));
}

void TFrm_DetalhesClientes::Edt_CpfExit()
{
    if (MascaraVaziaCliente(Edt_Cpf))
        return;
    const QString digitos = TiraMascara(MascaradoCliente(Edt_Cpf), QStringLiteral("Cpf"));
    if (!CpfValidoParceiro(Edt_Cpf, digitos))
        return;
    Edt_Cpf->setText(FormataCpf(digitos));
    AvisoDuplicado(QStringLiteral("CPF"), digitos, QStringLiteral("Este CPF já existe para o cliente "));
}

void TFrm_DetalhesClientes::Edt_CgcExit()
{
    if (MascaraVaziaCliente(Edt_Cgc))
        return;
    if (!VerificaCpfCnpj(MascaradoCliente(Edt_Cgc), QStringLiteral("Cgc"))) {
        Edt_Cgc->setFocus();
        return;
    }
    AvisoDuplicado(QStringLiteral("CGC"), TiraMascara(MascaradoCliente(Edt_Cgc), QStringLiteral("Cgc")),
                   QStringLiteral("Este CNPJ já existe para o cliente "));
}

void TFrm_DetalhesClientes::AvisoDuplicado(const QString& coluna, const QString& valor, const QString& inicio)
{
    if (!DmQuiroval)
        return;
    QString mensagem;
    protegido([&] {
        const bool inclusao = windowTitle() == kCaptionInclusaoClientes;
        QVariant codigo = InteiroParceiro(CodigoDoTipo());
        if (!inclusao && codigo.isNull() && DmQuiroval->Qr_Clientes->active() && !DmQuiroval->Qr_Clientes->isEmpty())
            codigo = DmQuiroval->Qr_Clientes->fieldByName(QStringLiteral("CDCLIE")).asInteger();
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("Select CdClie, Nome, CdCom from Clientes where ") + coluna + QStringLiteral("=:valor")
                 + (inclusao ? QString() : QStringLiteral(" and CdClie<>:cdclie")));
        q.setParam(QStringLiteral("valor"), valor);
        if (!inclusao)
            q.setParam(QStringLiteral("cdclie"), codigo);
        q.open();
        if (q.eof())
            return;
        // A user tied to a representative is told of a client of another one without its name.
        const RestricaoClientes r = RestricaoClientes::DoUsuario();
        if (r.Ativa() && q.fieldByName(QStringLiteral("CDCOM")).asString().trimmed() != r.cdcom)
            mensagem = inicio.left(inicio.size() - QStringLiteral("o cliente ").size())
                       + QStringLiteral("um cliente de outro representante.");
        else
            mensagem = inicio + q.fieldByName(QStringLiteral("CDCLIE")).asString() + QStringLiteral(" - ")
                       + q.fieldByName(QStringLiteral("NOME")).asString();
    });
    if (mensagem.isEmpty())
        return;
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    // A warning: a save started from the field goes on.
    SaidaSoAvisa(this);
    if (coluna == QLatin1String("CPF"))
        Edt_Cpf->setFocus();
}

void TFrm_DetalhesClientes::Edt_NascimentoExit()
{
    if (!MascaraVaziaCliente(Edt_Nascimento) && !EhData(MascaradoCliente(Edt_Nascimento))) {
        AvisoUsuario(QStringLiteral("Data inválida."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Nascimento->setFocus();
    }
}

void TFrm_DetalhesClientes::Edt_DtEmisExit()
{
    if (!MascaraVaziaCliente(Edt_DtEmis) && !EhData(MascaradoCliente(Edt_DtEmis))) {
        AvisoUsuario(QStringLiteral("Data inválida."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_DtEmis->setFocus();
    }
}

void TFrm_DetalhesClientes::DataRegistroExit(QLineEdit* edit)
{
    if (!MascaraVaziaCliente(edit) && !EhData(MascaradoCliente(edit))) {
        AvisoUsuario(QStringLiteral("Data incorreta."), QStringLiteral("OK"), QStringLiteral("I"));
        edit->clear();
    }
}

void TFrm_DetalhesClientes::BtnFotoClick()
{
    const QString caminho = ui::openFileName(this, QStringLiteral("Foto do cliente"), QString(),
                                             QStringLiteral("Jpge (*.jpg);;Bmp (*.bmp)"));
    // A cancelled dialog changes nothing.
    if (caminho.isEmpty())
        return;
    if (!CaminhoDeFotoCabe(caminho, Edt_CaminhoFoto->maxLength()))
        return;
    Edt_CaminhoFoto->setText(caminho);
    CarregaFoto();
}

// ------------------------------------------------------------------ the code check

bool TFrm_DetalhesClientes::DescricoesF2()
{
    if (verificando_ || !DmQuiroval)
        return true;
    verificando_ = true;
    const QString kEstado = QStringLiteral("A sigla do estado não foi encontrada.");
    const QString kBairro = QStringLiteral("O código do bairro não foi encontrado.");
    const QString kCidade = QStringLiteral("O código da cidade não foi encontrado.");
    const QString kComis = QStringLiteral("O código do representante não foi encontrado.");
    const QString kTransp = QStringLiteral("O código do transportador não foi encontrado.");
    const auto texto = [](QLineEdit* e, QLabel* r, const char* campo, const char* tabela, const char* chave,
                          const QString& mensagem) {
        return CodigoConferido{e, r, QString::fromLatin1(campo), QString::fromLatin1(chave), QString::fromLatin1(tabela),
                               BuscaCodigo::Texto, mensagem};
    };
    const auto numero = [&](QLineEdit* e, QLabel* r, const char* campo, const char* tabela, const char* chave,
                            const QString& mensagem) {
        CodigoConferido c = texto(e, r, campo, tabela, chave, mensagem);
        c.busca = BuscaCodigo::Numero;
        return c;
    };
    const auto transportador = [&](QLineEdit* e, QLabel* r) {
        // Only carriers.
        CodigoConferido c = numero(e, r, "RAZAO", "FORNEC", "CDFRN", kTransp);
        c.filtroCampo = QStringLiteral("TIPO");
        c.filtroValor = QStringLiteral("T");
        return c;
    };
    QList<CodigoConferido> codigos = {
        texto(Edt_cla, lblcla, "DescEquip", "Equipamentos", "CdEquip", QStringLiteral("A classificação do cliente não foi encontrada.")),
        texto(Edt_EstRes, LblUfRes, "DescrEst", "Estado", "CdEst", kEstado),
        texto(Edt_EstRes2, LblUfJur, "DescrEst", "Estado", "CdEst", kEstado),
        texto(Edt_EstEntr, LblUfOutros1, "DescrEst", "Estado", "CdEst", kEstado),
        texto(Edt_EstCob, LblUfOutros2, "DescrEst", "Estado", "CdEst", kEstado),
        numero(Edt_BaiRes, LblBaiRes, "Bairro", "Bairro", "CodBai", kBairro),
        numero(Edt_BaiRes2, LblBaiJur, "Bairro", "Bairro", "CodBai", kBairro),
        numero(Edt_baiEntr, LblBaiOutros1, "Bairro", "Bairro", "CodBai", kBairro),
        numero(Edt_BaiCob, LblBaiOutros2, "Bairro", "Bairro", "CodBai", QStringLiteral("O código do Bairro não foi encontrado.")),
        numero(Edt_CidRes, LblCidRes, "Cidade", "Cidade", "CodCid", kCidade),
        numero(Edt_CidRes2, LblCidJur, "Cidade", "Cidade", "CodCid", kCidade),
    };
    // The delivery and billing cities only while their page shows, the other data's codes likewise.
    if (PageControle->currentWidget() == TsEnderecos)
        codigos << numero(Edt_CidEntr, LblCidadeOutros1, "Cidade", "Cidade", "CodCid", kCidade)
                << numero(Edt_CidCob, LblCidadeOutros2, "Cidade", "Cidade", "CodCid", kCidade);
    if (PageControle->currentWidget() == TsOutrosDados)
        codigos << texto(Edt_CdArea, LblArea, "DescrArea", "Area", "CdArea", QStringLiteral("O código da área não foi encontrado."))
                << texto(Edt_CdCom, LblComis, "nomeComis", "comis", "CDCOM", kComis)
                << texto(Edt_CdCom1, LblComis1, "nomeComis", "comis", "CDCOM", kComis)
                << texto(Edt_CdCom2, LblComis2, "nomeComis", "comis", "CDCOM", kComis)
                << texto(Edt_CdMpg, LblMpg, "DescrMeio", "MeioPgto", "CDMPG",
                         QStringLiteral("O código do meio de pagamento não foi encontrado."))
                << texto(Edt_Fp, lblfpg, "Descricao", "FormaPgto", "CDFPG",
                         QStringLiteral("O código da forma de pagamento não foi encontrado."))
                << texto(Edt_CdLoja, LblLocal, "Fantasia", "Loja", "CDLOJA", QStringLiteral("O código da empresa não foi encontrado."))
                << texto(Edt_CdRat, LblRamo, "DescrRat", "Ramo", "CdRat",
                         QStringLiteral("O código do ramo de atividade não foi encontrado."));
    codigos << transportador(Edt_Transportador1, Lblnome1) << transportador(Edt_Transportador2, lblnome2)
            << transportador(Edt_Transportador, LblNome);
    const bool passou = ConfereCodigos(codigos, DmQuiroval->DbQuiroval, [this](const CodigoConferido& c, const QString&) {
        // The refused edit's page comes to the front.
        for (QWidget* pagina = c.edit->parentWidget(); pagina; pagina = pagina->parentWidget())
            if (PageControle->indexOf(pagina) >= 0) {
                if (PageControle->currentWidget() != pagina)
                    MostraPagina(pagina);
                break;
            }
        c.edit->setFocus();
    });
    verificando_ = false;
    return passou;
}

// ------------------------------------------------------------------ the save

int TFrm_DetalhesClientes::PegaCodigoGerado()
{
    return static_cast<int>(DmQuiroval->DbQuiroval.nextValue(QStringLiteral("GEN_CLIENTE")));
}

void TFrm_DetalhesClientes::Btn_SalvarClick()
{
    if (!Inclusao() && !Alteracao())
        return;
    const int tipo = DbRgTipoCliente->ItemIndex();
    auto falha = [&](QWidget* edit, const QString& mensagem) {
        AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
        for (QWidget* pagina = edit->parentWidget(); pagina; pagina = pagina->parentWidget())
            if (PageControle->indexOf(pagina) >= 0) {
                MostraPagina(pagina);
                break;
            }
        edit->setFocus();
        return;
    };
    // 1. The document of the kind chosen.
    if (tipo == 1 && !MascaraVaziaCliente(Edt_Cgc) && !VerificaCpfCnpj(MascaradoCliente(Edt_Cgc), QStringLiteral("Cgc"))) {
        Edt_Cgc->setFocus();
        return;
    }
    if (tipo == 0 && !MascaraVaziaCliente(Edt_Cpf) && !VerificaCpfCnpj(MascaradoCliente(Edt_Cpf), QStringLiteral("Cpf"))) {
        Edt_Cpf->setFocus();
        return;
    }
    // 2. The field being typed is left through Edt_Focus, so that its exit check runs (a
    // half-typed CEP is told) before anything is read.
    if (!ConcluiEdicao(this, Edt_Focus))
        return;
    if (!DescricoesF2())
        return;
    if (tipo < 0) {
        AvisoUsuario(QStringLiteral("Informe se o tipo do cliente é pessoa física ou pessoa jurídica."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        DbRgTipoCliente->setFocus();
        return;
    }
    if (tipo == 0 && Edt_nome->text().trimmed().isEmpty())
        return falha(Edt_nome, QStringLiteral("Nome da pessoa física não foi preenchido."));
    if (tipo == 1 && Edt_Nome2->text().trimmed().isEmpty())
        return falha(Edt_Nome2, QStringLiteral("O campo razão social não foi preenchido."));
    // Numbers and dates are read before anything is written: a wrong one is told, and nothing lost.
    for (QLineEdit* e : {tipo == 0 ? Edt_LimCred : Edt_LimCred2, Edt_Desconto, Edt_Icms}) {
        double v = 0;
        if (!LeValor(e->text(), &v))
            return falha(e, QStringLiteral("Valor inválido."));
    }
    QList<QLineEdit*> datas = {Dtp_DataPol, Dtp_DataMex, Dtp_DataPol1, Dtp_DataMex1};
    if (tipo == 0)
        datas << Edt_Nascimento << Edt_DtEmis;
    for (QLineEdit* e : datas)
        if (!DataCliente(e))
            return falha(e, QStringLiteral("Data inválida."));
    // A user tied to a representative keeps the clients of that representative.
    RestricaoClientes restricao;
    bool leu = true;
    try {
        restricao = RestricaoClientes::DoUsuario();
    }
    catch (const std::exception& e) {
        TrataErro(e);
        leu = false;
    }
    if (!leu)
        return;
    if (restricao.Ativa() && Edt_CdCom->text().trimmed() != restricao.cdcom)
        return falha(Edt_CdCom, QStringLiteral("O representante 1 do cliente tem que ser o seu representante (")
                                    + restricao.cdcom + QStringLiteral(")."));

    int codigo = 0;
    if (!Grava(codigo))
        return;
    if (Frm_principal ? !Frm_principal->GravaBanco() : (DmQuiroval->IBTransactionQuiroval.commitRetaining(), false))
        return;
    setProperty(TFrm_TelaCampo::ChaveIncluida, codigo);
    protegido([&] {
        Query& lista = *DmQuiroval->Qr_Clientes;
        lista.close();
        lista.open();
        if (lista.isEmpty()) {
            lista.close();
            lista.setSql(QStringLiteral("Select * from Clientes ")
                         + (restricao.Ativa() ? QStringLiteral("where ") + restricao.Condicao() : QString()));
            restricao.Vincula(lista);
            lista.open();
        }
        lista.locate(QStringLiteral("CDCLIE"), codigo);
    });
    // An optician's installation takes the new client's prescriptions at once.
    if (Inclusao()) {
        QString grau;
        protegido([&] {
            Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            q.setSql(QStringLiteral("Select Grau from Config"));
            q.open();
            if (!q.eof())
                grau = q.field(0).asString().trimmed();
            q.close();
        });
        if (grau == QLatin1String("S"))
            AbreGrau();
    }
    saindo_ = true;
    FormClose();
    accept();
}

bool TFrm_DetalhesClientes::Grava(int& codigo)
{
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    const bool pessoa = DbRgTipoCliente->ItemIndex() == 0;
    try {
        if (Inclusao()) {
            codigo = PegaCodigoGerado();
            (pessoa ? LblCodigo : LblCodigo2)->setText(QString::number(codigo));
        } else {
            codigo = CodigoDoTipo().toInt();
        }

        QList<QPair<QString, QVariant>> valores;
        auto poe = [&](const char* coluna, const QVariant& v) { valores.append({QString::fromLatin1(coluna), v}); };
        // Every text as typed, accents and signs included: Windows-1252 holds them.
        auto comoDigitado = [](const QLineEdit* e) { return e->text(); };
        auto cep = [](const QLineEdit* e) { return TiraMascara(MascaradoCliente(e), QStringLiteral("Cep")); };
        auto valor = [](const QLineEdit* e) {
            double v = 0;
            LeValor(e->text(), &v);
            return v;
        };
        auto sim = [](const TGrupoOpcoes* g) { return g->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N"); };
        auto data = [](const QLineEdit* e) { return DataCliente(e).value_or(QVariant()); };
        const QVariant nulo;

        // The page of the kind chosen; the other kind's own columns are cleared.
        poe("TIPO", pessoa ? QStringLiteral("F") : QStringLiteral("J"));
        poe("STATUS", (pessoa ? RgStatus : RgStatus2)->ItemIndex() == 0 ? QStringLiteral("A") : QStringLiteral("I"));
        poe("NOME", comoDigitado(pessoa ? Edt_nome : Edt_Nome2));
        if (pessoa)
            poe("FANTASIA", comoDigitado(Edt_fantasia2));
        else
            poe("FANTASIA", Edt_fantasia->text().trimmed().isEmpty() ? comoDigitado(Edt_Nome2) : comoDigitado(Edt_fantasia));
        poe("LOGRADOURO", (pessoa ? Edt_LograF : Edt_Lograj)->currentText());
        poe("ENDRES", comoDigitado(pessoa ? Edt_EndRes : Edt_EndRes2));
        poe("NUMERO", comoDigitado(pessoa ? Edt_NumeroF : Edt_Numeroj));
        poe("COMPLEMENTO", comoDigitado(pessoa ? Edt_Complementof : Edt_Complementoj));
        poe("BAIRES", InteiroParceiro((pessoa ? Edt_BaiRes : Edt_BaiRes2)->text()));
        poe("CIDRES", InteiroParceiro((pessoa ? Edt_CidRes : Edt_CidRes2)->text()));
        poe("ESTRES", (pessoa ? Edt_EstRes : Edt_EstRes2)->text());
        poe("CEPRES", cep(pessoa ? Edt_CepRes : Edt_CepRes2));
        poe("CONTRES", comoDigitado(pessoa ? Edt_ContRes : Edt_ContRes2));
        poe("FONERES", SoDigitos(MascaradoCliente(pessoa ? Edt_Foneres : Edt_Foneres2)));
        poe("FONE20", (pessoa ? edt_FONE20A : Edt_fONE20)->text());
        poe("FONE21", (pessoa ? Edt_FONE21A : edt_FONE21)->text());
        poe("FAXRES", (pessoa ? Edt_FaxRes : Edt_FaxRes2)->text());
        poe("CELRES", TextoDaMascaraTela(pessoa ? Edt_Celres : Edt_CelRes2));
        poe("RADIO", (pessoa ? Edt_Radio1 : Edt_Radio2)->text());
        poe("EMAIL", (pessoa ? Edt_Email : Edt_Email2)->text());
        poe("HTTP", (pessoa ? Edt_Http : Edt_Http2)->text());
        poe("LIMCRED", valor(pessoa ? Edt_LimCred : Edt_LimCred2));
        poe("INDIEDEST", QStringList{"1", "2"}.value((pessoa ? Cbx_IndIeDest1 : Cbx_IndIeDest)->currentIndex(),
                                                     QStringLiteral("9")));
        poe("CPF", pessoa ? QVariant(TiraMascara(MascaradoCliente(Edt_Cpf), QStringLiteral("Cpf"))) : nulo);
        poe("IDENTIDADE", pessoa ? QVariant(Edt_Identidade->text()) : nulo);
        poe("DTEMIS", pessoa ? data(Edt_DtEmis) : nulo);
        poe("NASCIMENTO", pessoa ? data(Edt_Nascimento) : nulo);
        poe("SEXO", pessoa ? QVariant(Rg_Sexo->ItemIndex() == 0 ? QStringLiteral("M") : QStringLiteral("F")) : nulo);
        poe("CGC", pessoa ? nulo : QVariant(TiraMascara(MascaradoCliente(Edt_Cgc), QStringLiteral("Cgc"))));
        poe("INSCEST", pessoa ? nulo : QVariant(Edt_InscEst->text()));
        poe("IEST", pessoa ? nulo : QVariant(Edt_Iest->text()));
        poe("CODSUFRAMA", pessoa ? nulo : QVariant(Edt_Suframa->text()));
        poe("INSCMUN", Edt_InscMun->text());
        poe("SUFRAMA", sim(RgSuframa));
        poe("CONSUMIDOR", sim(RgConsumidor));
        poe("INDPRES", CbOperacaoNfe->currentText().left(1));
        poe("CDLOJA", Edt_CdLoja->text());
        poe("CAMINHOFOTO", Edt_CaminhoFoto->text());

        // Delivery and billing addresses; the billing group's registrations have their columns too.
        poe("LOGRADOUROENTR", edt_lograentr->currentText());
        poe("ENDENTR", comoDigitado(Edt_EndEntr));
        poe("NUMEROENTR", comoDigitado(edt_numeroentr));
        poe("COMPLEMENTOENTR", comoDigitado(edt_complementoentr));
        poe("BAIENTR", InteiroParceiro(Edt_baiEntr->text()));
        poe("CIDENTR", InteiroParceiro(Edt_CidEntr->text()));
        poe("ESTENTR", Edt_EstEntr->text());
        poe("CEPENTR", cep(Edt_CepEntr));
        poe("CONTENTR", Edt_ContEntr->text());
        poe("FONEENTR", Edt_FoneEntr->text());
        poe("CELENTR", Edt_CelEntr->text());
        poe("FAXENTR", Edt_FaxEntr->text());
        poe("RADIO1", Edt_Radio3->text());
        poe("CDFRN1", InteiroParceiro(Edt_Transportador1->text()));
        poe("TIPOP1", Edt_Tipop1->text());
        poe("TIPOP2", Edt_Tipop2->text());
        poe("TIPOP3", Edt_Tipop3->text());
        poe("LOGRADOUROCOB", Edt_LograCob->currentText());
        poe("ENDCOB", comoDigitado(Edt_EndCob));
        poe("NUMEROCOB", comoDigitado(Edt_numeroCob));
        poe("COMPLEMENTOCOB", comoDigitado(Edt_ComplementoCob));
        poe("BAICOB", InteiroParceiro(Edt_BaiCob->text()));
        poe("CIDCOB", InteiroParceiro(Edt_CidCob->text()));
        poe("ESTCOB", Edt_EstCob->text());
        poe("CEPCOB", cep(Edt_CepCob));
        poe("CONTCOB", Edt_ContCob->text());
        poe("FONECOB", TextoDaMascaraTela(Edt_FoneCob));
        poe("CELCOB", Edt_CelCob->text());
        poe("FAXCOB", Edt_FaxCob->text());
        poe("RADIO2", Edt_Radio4->text());
        poe("CDFRN2", InteiroParceiro(Edt_Transportador2->text()));
        poe("TIPOPP1", Edt_Tipopp1->text());
        poe("TIPOPP2", Edt_Tipopp2->text());
        poe("TIPOPP3", Edt_Tipopp3->text());
        poe("CGC2", MascaraVaziaCliente(Edt_Cgc2) ? QVariant() : QVariant(TiraMascara(MascaradoCliente(Edt_Cgc2), QStringLiteral("Cgc"))));
        poe("INSCEST2", Edt_Inscest2->text());
        poe("REGPOL2", Edt_RegPol1->text());
        poe("DATAP2", data(Dtp_DataPol1));
        poe("REGMEX2", Edt_RegMex1->text());
        poe("DATAM2", data(Dtp_DataMex1));

        // Commercial terms; the discount is bound as an exact decimal below.
        poe("DESCONTO", nulo);
        if (Edt_Icms->text().trimmed().isEmpty())
            poe("ICMS", nulo);
        else
            poe("ICMS", static_cast<int>(std::trunc(valor(Edt_Icms))));   // a typed fraction is not kept
        poe("CDPRECO", Cbx_Preco->currentIndex() >= 0 ? QVariant(QString::number(Cbx_Preco->currentIndex() + 1)) : nulo);
        poe("CDCOM", Edt_CdCom->text());
        poe("CDCOM1", Edt_CdCom1->text());
        poe("CDCOM2", Edt_CdCom2->text());
        poe("CDAREA", Edt_CdArea->text());
        poe("CDMPG", Edt_CdMpg->text());
        poe("FP", Edt_Fp->text());
        poe("DIAS", Edt_Dias->text());
        poe("CDRAT", Edt_CdRat->text());
        poe("CLASCLI", Edt_cla->text());
        const int ciffob = RGCIFFOB->ItemIndex();
        poe("CIFFOB", ciffob >= 0 && ciffob < 3 ? QVariant(QStringList{"C", "F", "N"}.at(ciffob)) : nulo);
        poe("FRETE", sim(RgFrete));
        poe("REDESPACHO", sim(RGREDESPACHO));
        poe("CDFRN", InteiroParceiro(Edt_Transportador->text()));
        poe("VEICULO", Edt_Veiculo->text());
        poe("PLACA", Edt_Placa->text());
        poe("OBSCLI", Edt_ObsCli->text());
        poe("OBS", Edt_Obs->toPlainText());

        // Contacts, references, owners and e-mails.
        for (QLineEdit* e : {Edt_Contato1, Edt_Contato2, Edt_Contato3, Edt_Contato4, Edt_Propriet1, Edt_Propriet2, Edt_Propriet3})
            valores.append({e->objectName().mid(4).toUpper(), e->text()});
        const struct {
            const char* coluna;
            QLineEdit* edit;
        } simples[] = {{"TELEF1", Edt_telef1},   {"TELEF2", Edt_Telef2},   {"TELEF3", Edt_Telef3},   {"TELEF4", Edt_Telef4},
                       {"REF1", Edt_Ref1},       {"REF2", Edt_Ref2},       {"EMAIL4", Edt_EmaiL4},   {"EMAIL5", Edt_Email5},   {"EMAIL6", Edt_Email6},
                       {"EMAIL7", Edt_Email7},   {"EMAIL8", Edt_Email8},   {"CAMPOE1", Edt_Campoe1}, {"CAMPOE2", edt_campoe2},
                       {"CAMPOE3", edt_campoe3}, {"CAMPOE4", edt_campoe4}, {"CAMPOE5", edt_campoe5}};
        for (const auto& s : simples)
            poe(s.coluna, s.edit->text());
        for (QLineEdit* e : {Edt_Fone1, Edt_Fone2, Edt_Fone3})
            valores.append({e->objectName().mid(4).toUpper(), TextoDaMascaraTela(e)});
        for (QLineEdit* e : {Edt_Aniver1, Edt_Aniver2, Edt_Aniver3})
            valores.append({QStringLiteral("ANIVER") + e->objectName().right(1), MascaradoCliente(e)});

        const QString usuario = Frm_principal ? Frm_principal->UsuarioAtual() : QString();
        const QDateTime agora = QDateTime::currentDateTime();
        QStringList colunas;
        for (const auto& v : valores)
            colunas << v.first;
        Query q(DmQuiroval->DbQuiroval, t);
        if (Inclusao()) {
            colunas << QStringLiteral("CDCLIE") << QStringLiteral("CADASTRO") << QStringLiteral("USUARIOCAD") << QStringLiteral("ULTCMP");
            q.setSql(QStringLiteral("insert into CLIENTES (") + colunas.join(QStringLiteral(", ")) + QStringLiteral(") values (:")
                     + colunas.join(QStringLiteral(", :")) + QStringLiteral(")"));
            q.setParam(QStringLiteral("CDCLIE"), codigo);
            q.setParam(QStringLiteral("CADASTRO"), agora);
            q.setParam(QStringLiteral("USUARIOCAD"), usuario);
            q.setParam(QStringLiteral("ULTCMP"), QVariant());
        } else {
            colunas << QStringLiteral("ULTATUAL") << QStringLiteral("USUARIOALT");
            QStringList sets;
            for (const QString& c : colunas)
                sets << c + QStringLiteral(" = :") + c;
            q.setSql(QStringLiteral("update CLIENTES set ") + sets.join(QStringLiteral(", "))
                     + QStringLiteral(" where CDCLIE = :OLD_CDCLIE"));
            q.setParam(QStringLiteral("ULTATUAL"), agora);
            q.setParam(QStringLiteral("USUARIOALT"), usuario);
            q.setParam(QStringLiteral("OLD_CDCLIE"), codigo);
            // Only over the client as shown: one deleted or changed elsewhere is refused.
            if (lido_.Guardado() && lido_.Chave().value(QStringLiteral("CDCLIE")).toInt() == codigo)
                lido_.Confere(t, colunas);
        }
        for (const auto& v : valores)
            q.setParam(v.first, v.second);
        double desconto = 0;
        LeValor(Edt_Desconto->text(), &desconto);
        q.paramByName(QStringLiteral("DESCONTO")).setDecimal(QString::number(desconto, 'f', 2));
        q.execSql();
        if (q.rowsAffected() == 0) {
            // Nothing of the save may stay when the client row was not written.
            if (Frm_principal)
                Frm_principal->CancelaEVoltaBanco();
            else if (t.active())
                t.rollbackRetaining();
            AvisoUsuario(Inclusao() ? QStringLiteral("A inclusão não foi feita, por favor, verifique o código do cliente.")
                                    : QStringLiteral("A alteração não foi feita, por favor, verifique o código do cliente."),
                         QStringLiteral("OK"), QStringLiteral("I"));
            return false;
        }

        // The complement row: the delivery group as shown.
        Query c(DmQuiroval->DbQuiroval, t);
        c.setSql(QStringLiteral("Select cdclie from complcli where cdclie=:cdclie "));
        c.setParam(QStringLiteral("cdclie"), codigo);
        c.open();
        const bool existe = !c.eof();
        c.close();
        const QList<QPair<QString, QVariant>> complemento = {
            {QStringLiteral("CNPJ"), MascaradoCliente(Edt_Cgc1)},
            {QStringLiteral("INSCEST"), Edt_InscEst1->text()},
            {QStringLiteral("REGPOL"), Edt_RegPol->text()},
            {QStringLiteral("DATA1"), data(Dtp_DataPol)},
            {QStringLiteral("REGMEX"), Edt_RegMex->text()},
            {QStringLiteral("DATA2"), data(Dtp_DataMex)},
            {QStringLiteral("LOGRCOM"), edt_lograentr->currentText()},
            {QStringLiteral("ENDCOM"), comoDigitado(Edt_EndEntr)},
            {QStringLiteral("NUMCOM"), comoDigitado(edt_numeroentr)},
            {QStringLiteral("COMPLCOM"), comoDigitado(edt_complementoentr)},
            {QStringLiteral("BAICOM"), InteiroParceiro(Edt_baiEntr->text())},
            {QStringLiteral("CIDCOM"), InteiroParceiro(Edt_CidEntr->text())},
            {QStringLiteral("ESTCOM"), Edt_EstEntr->text()},
            {QStringLiteral("CEPCOM"), MascaradoCliente(Edt_CepEntr)},
            {QStringLiteral("FONECOM"), Edt_FoneEntr->text()},
            {QStringLiteral("FONECOME"), Edt_CelEntr->text()},
            {QStringLiteral("TRANSPORT"), InteiroParceiro(Edt_Transportador1->text())},
        };
        QStringList cc;
        for (const auto& v : complemento)
            cc << v.first;
        if (!existe) {
            cc << QStringLiteral("TIPO1") << QStringLiteral("TIPO2") << QStringLiteral("TIPO3");
            c.setSql(QStringLiteral("insert into COMPLCLI (CDCLIE, ") + cc.join(QStringLiteral(", "))
                     + QStringLiteral(") values (:cdclie, :") + cc.join(QStringLiteral(", :")) + QStringLiteral(")"));
            for (const char* n : {"TIPO1", "TIPO2", "TIPO3"})
                c.setParam(QString::fromLatin1(n), QVariant());
        } else {
            QStringList sets;
            for (const QString& n : cc)
                sets << n + QStringLiteral("=:") + n;
            c.setSql(QStringLiteral("Update complcli set ") + sets.join(QStringLiteral(", "))
                     + QStringLiteral(" where cdclie=:cdclie "));
        }
        c.setParam(QStringLiteral("cdclie"), codigo);
        for (const auto& v : complemento)
            c.setParam(v.first, v.second);
        c.execSql();
    }
    catch (const std::exception& e) {
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        else if (t.active())
            t.rollbackRetaining();
        if (Inclusao())
            (pessoa ? LblCodigo : LblCodigo2)->clear();
        TrataErro(e);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ leaving

void TFrm_DetalhesClientes::Btn_SairClick()
{
    // Asked only while there is something to save.
    if (ConfirmaSaidaParceiro(Btn_Salvar->isEnabled()))
        Fecha();
}

void TFrm_DetalhesClientes::FormClose()
{
    if (fechada_)
        return;
    fechada_ = true;
    FechaTabelasParceiro({&TDmQuiroval::Qr_Bairro, &TDmQuiroval::Qr_Cidade, &TDmQuiroval::Qr_Estado,
                          &TDmQuiroval::Qr_Area, &TDmQuiroval::Qr_Func, &TDmQuiroval::Qr_Local, &TDmQuiroval::Qr_MeioPg,
                          &TDmQuiroval::Qr_Ramo, &TDmQuiroval::Qr_Grau},
                         [this] {
                             if (Qr_ProdCli)
                                 Qr_ProdCli->close();
                         });
}

// ------------------------------------------------------------------ the document forms' lookup

void BuscaClientes(QLineEdit* edit, QLabel* rotulo, bool documentos)
{
    if (!Frm_principal || !DmQuiroval)
        return;
    RestricaoClientes r;
    bool leu = true;
    try {
        r = RestricaoClientes::DoUsuario();
    }
    catch (const std::exception& e) {
        TrataErro(e);
        leu = false;
    }
    if (!leu)
        return;
    Frm_DetalhesClientes = new TFrm_DetalhesClientes;
    Frm_DetalhesClientes->setWindowTitle(kCaptionInclusaoClientes);
    QPointer<QDialog> inclusao(Frm_DetalhesClientes);
    auto* tela = new TFrm_TelaCampo;
    Frm_TelaCampo = tela;
    TFrm_principal& p = *Frm_principal;
    const QString condicao = r.Junta(QStringLiteral("Status='A'"));
    p.TabelaPesquisa = QStringLiteral("Clientes");
    p.CondicaoPesquisa = QStringLiteral(" where ") + condicao;
    p.OrdemPesquisa.clear();
    p.CamposPesquisa.clear();
    tela->setWindowTitle(QStringLiteral("Clientes"));
    tela->DefineGeometria();
    tela->DefineQuery(DmQuiroval->Qr_Clientes);
    tela->IBQuery1->close();
    tela->IBQuery1->setSql(QStringLiteral("select * from Clientes where ") + condicao);
    r.Vincula(*tela->IBQuery1);
    tela->LimpaColunas();
    tela->AdicionaColuna(QStringLiteral("CdClie"), QStringLiteral("Código"), 64);
    if (documentos) {
        tela->AdicionaColuna(QStringLiteral("Nome"), QStringLiteral("Nome/Razão Social"), 330);
        tela->AdicionaColuna(QStringLiteral("Fantasia"), QStringLiteral("Nome Fantasia "), 220);
        tela->AdicionaColuna(QStringLiteral("Cgc"), QStringLiteral("CNPJ "), 130);
        tela->AdicionaColuna(QStringLiteral("Cpf"), QStringLiteral("CPF "), 110);
        tela->TituloPesquisa = QStringLiteral("Pesquisa em clientes");
    } else {
        tela->AdicionaColuna(QStringLiteral("Nome"), QStringLiteral("Nome"), 420);
        tela->AdicionaColuna(QStringLiteral("Fantasia"), QStringLiteral("Nome Fantasia"), 400);
    }
    tela->CampoChave = QStringLiteral("CdClie");
    tela->CampoDescricao = QStringLiteral("Nome");
    tela->LabelDestino = rotulo;
    tela->EditDestino = edit;
    tela->NomeTabela = QStringLiteral("Clientes");
    tela->FormInclusao = inclusao;
    tela->PosicaoInclusao = PosicaoEntradaMenu(QStringLiteral("Clientes"));
    bool aberta = true;
    try {
        p.OrdenaPesquisa(tela->IBQuery1, tela->SqlOriginal, QStringLiteral(" order by Nome"));
    }
    catch (const std::exception& e) {
        TrataErro(e);
        aberta = false;
    }
    if (aberta)
        ui::modal(tela);
    else
        delete tela;
    delete inclusao.data();
    edit->setFocus();
}
