#include "finance/Unt_consultaContasAReceber.h"

#include "core/ClientesRepresentante.h"
#include "core/Unt_FrameBase.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/UsuarioFez.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "finance/Unt_DetalhesContasAReceber.h"
#include "finance/Unt_data.h"
#include "platform/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "registers/AgendaComum.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

TFrm_ConsultaContasAReceber* Frm_ConsultaContasAReceber = nullptr;

namespace {

const QString kTabelasReceber = QStringLiteral(
    "CONTASARECEBER join CLIENTES on CLIENTES.CDCLIE = CONTASARECEBER.CDCLIE"
    " left join PLANODECONTAS on PLANODECONTAS.CDPLAN = CONTASARECEBER.CDPLAN"
    " left join MEIOPGTO on MEIOPGTO.CDMPG = CONTASARECEBER.CDMPG"
    " left join CONTA on CONTA.CODCONTA = CONTASARECEBER.CODCONTA");
const QString kCamposReceber = QStringLiteral(
    "CONTASARECEBER.*, CLIENTES.NOME, CLIENTES.FANTASIA, PLANODECONTAS.DESCRPLAN, MEIOPGTO.DESCRMEIO, CONTA.DESCRCONTA");
// What every query of the list shows: the current store's titles in the chosen situation.
const QString kCondicaoReceber = QStringLiteral("CONTASARECEBER.CDLOJA = :CDLOJA and CONTASARECEBER.SITUACAO = :SITUACAO");
// The amount the value searches compare, an empty amount counting as 0.
const QString kValorComTaxasReceber = QStringLiteral(
    "(coalesce(CONTASARECEBER.VLTIT, 0) - coalesce(CONTASARECEBER.DESCONTO, 0) + coalesce(CONTASARECEBER.JUROS, 0)"
    " + coalesce(CONTASARECEBER.TAXAS, 0))");
const QString kValorSemTaxasReceber = QStringLiteral(
    "(coalesce(CONTASARECEBER.VLTIT, 0) - coalesce(CONTASARECEBER.DESCONTO, 0) + coalesce(CONTASARECEBER.JUROS, 0))");

QDate DataDaListaReceber(const QLineEdit* e)
{
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

bool DataVaziaDaListaReceber(const QLineEdit* e)
{
    return SoDigitos(e->text()).isEmpty();
}

QLineEdit* DataDaConsultaReceber(QWidget* pai, const char* nome, int x, int y)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setGeometry(x, y, 84, 21);
    return e;
}

QPushButton* BotaoDaConsultaReceber(QWidget* pai, const QString& texto, const char* nome, int x, int y, int largura)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(x, y, largura, 24);
    return b;
}

QString MoedaDoBoleto(Centavos c)
{
    return FormataCentavos(c);
}

} // namespace

QString SqlContasAReceber(const QString& restricaoClientes, const QString& condicao)
{
    QString where = kCondicaoReceber;
    if (!restricaoClientes.isEmpty())
        where += QStringLiteral(" and ") + restricaoClientes;
    if (!condicao.isEmpty())
        where += QStringLiteral(" and ") + condicao;
    return QStringLiteral("select ") + kCamposReceber + QStringLiteral(" from ") + kTabelasReceber + QStringLiteral(" where ")
           + where;
}

BoletoBancario LeBoletoBancario(Transaction& transacao, qint64 sequencia)
{
    BoletoBancario b;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "select r.DTVNC, r.DTITULO, r.DUPLICATA, r.NTITULO, r.VLTIT, r.DESCONTO, r.JUROS, r.TAXAS, c.CDCLIE as CLIENTE, "
        "c.NOME, c.TIPO, c.CGC, c.CPF, c.LOGRADOURO, c.ENDRES, c.NUMERO, c.COMPLEMENTO, c.ESTRES, c.CEPRES, "
        "ba.BAIRRO, ci.CIDADE, m.DEBCREDITO from CONTASARECEBER r left join CLIENTES c on c.CDCLIE = r.CDCLIE "
        "left join MEIOPGTO m on m.CDMPG = r.CDMPG "
        "left join BAIRRO ba on ba.CODBAI = c.BAIRES left join CIDADE ci on ci.CODCID = c.CIDRES "
        "where r.SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    if (q.eof())
        return b;
    b.existe = true;
    auto texto = [&](const char* c) { return q.fieldByName(QString::fromLatin1(c)).asString(); };
    auto data = [&](const char* c) {
        const QDate d = q.fieldByName(QString::fromLatin1(c)).asDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    auto centavos = [&](const char* c) { return CentavosDe(q.fieldByName(QString::fromLatin1(c)).value()); };
    b.vencimento = data("DTVNC");
    b.dataTitulo = data("DTITULO");
    b.nfse = texto("DUPLICATA");
    b.nfe = QStringLiteral("NF-e : ") + texto("NTITULO");
    // The amount due: a means that deducts its fee ("D") lowers it, as everywhere else.
    const Centavos valor = ValorAReceber(centavos("VLTIT"), centavos("DESCONTO"), centavos("JUROS"), centavos("TAXAS"),
                                         texto("DEBCREDITO"));
    b.valor = MoedaDoBoleto(valor);
    b.multa = QStringLiteral("Apos o vencimento cobrar Multa de R$ 6.90");
    // 12 % a month over 30 days, rounded to the centavo.
    const Centavos dobro = valor * 12 * 2 / 3000;
    const Centavos diario = (dobro + (dobro >= 0 ? 1 : -1)) / 2;
    b.jurosDia = QStringLiteral("e juros de R$ ") + MoedaDoBoleto(diario) + QStringLiteral(" ao dia");
    if (!q.fieldByName(QStringLiteral("CLIENTE")).isNull()) {
        const QString nome = texto("NOME");
        if (texto("TIPO").trimmed() == QLatin1String("J"))
            b.cliente = nome + QStringLiteral(" CNPJ : ") + FormataCnpj(texto("CGC").trimmed());
        else
            b.cliente = nome + QStringLiteral(" CPF : ") + FormataCpf(texto("CPF").trimmed());
        const QString cep = texto("CEPRES");
        b.endereco = texto("LOGRADOURO") + QLatin1Char(' ') + texto("ENDRES") + QLatin1Char(' ') + texto("NUMERO")
                     + QLatin1Char(' ') + texto("COMPLEMENTO") + QLatin1Char(' ') + texto("BAIRRO").trimmed()
                     + QStringLiteral(" - ") + texto("CIDADE").trimmed() + QStringLiteral(" - ") + texto("ESTRES")
                     + QStringLiteral(" CEP: ") + cep.left(5) + QLatin1Char('-') + cep.mid(5, 3);
    }
    q.close();
    q.setSql(QStringLiteral("select CORPO3, CORPO4 from CONFIG"));
    q.open();
    if (!q.eof()) {
        b.linha3 = q.field(0).asString().trimmed();
        b.linha4 = q.field(1).asString().trimmed();
    }
    q.close();
    return b;
}

TFrm_ConsultaContasAReceber::TFrm_ConsultaContasAReceber(QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_ContasAReceber, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaContasAReceber"));
    Tabela = kTabelasReceber;
    TituloBarra = QStringLiteral("Contas a receber ");
    GridTop = 158;
    GridAltura = 430;
    CampoChave = QStringLiteral("SEQUENCIA");
    auto plano = [](const QVariant& v) { return FormataPlano(v.toString().trimmed()); };
    Colunas = {{QStringLiteral("NBOLETO"), QStringLiteral("Espelho nº")},
               {QStringLiteral("NTITULO"), QStringLiteral("N.F/NF-E")},
               {QStringLiteral("DUPLICATA"), QStringLiteral("NFS-e")},
               {QStringLiteral("NOME"), QStringLiteral("Cliente Razão Social/Nome")},
               {QStringLiteral("DTITULO"), QStringLiteral("Dt.Título")},
               {QStringLiteral("DTVNC"), QStringLiteral("Dt.Venc.")},
               {QStringLiteral("VLTIT"), QStringLiteral("Vlr Título ")},
               {QStringLiteral("JUROS"), QStringLiteral("Juros ")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("TAXAS"), QStringLiteral("Taxas R$")},
               {QStringLiteral("DTREC"), QStringLiteral("Dt.Receb.")},
               {QStringLiteral("CDPLAN"), QStringLiteral("Plano de Contas"), 0, plano},
               {QStringLiteral("DESCRPLAN"), QStringLiteral("Descrição do plano de contas")},
               {QStringLiteral("CDCUSTO"), QStringLiteral("Centro de custo")},
               {QStringLiteral("BANCO"), QStringLiteral("Banco")},
               {QStringLiteral("DESCRMEIO"), QStringLiteral("Meio de Pagamento")},
               {QStringLiteral("USUARIOCAD"), QStringLiteral("Incluído por")},
               {QStringLiteral("DATACAD"), QStringLiteral("Em")},
               {QStringLiteral("USUARIOALT"), QStringLiteral("Alterado por ")},
               {QStringLiteral("DATAALT"), QStringLiteral("Em")},
               {QStringLiteral("HISTCR"), QStringLiteral("Histórico")},
               {QStringLiteral("SEQUENCIA"), QStringLiteral("Seq")}};
    for (const char* c : {"VLTIT", "DESCONTO", "JUROS", "TAXAS"})
        Qr_Lista->setDisplayFormat(QString::fromLatin1(c), QStringLiteral(",0.00"));
    TextoAjuda = QStringLiteral(
        "Para marcar vários títulos use a tecla Shift com as setas, ou a tecla Ctrl com um clique. Com vários títulos "
        "marcados, o botão Alterar oferece a baixa múltipla, que pede a data, o meio de pagamento e o documento comuns a "
        "todos; deixando o meio de pagamento e o documento em branco, cada título mantém os seus.");

    Dbg_Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette creme = Dbg_Grid->palette();
    creme.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
    Dbg_Grid->setPalette(creme);

    auto* valores = new QLabel(QStringLiteral("Pesquisar valores R$ entre "), this);
    valores->setGeometry(8, 64, 300, 16);
    Edt_inicial = new QLineEdit(this);
    Edt_inicial->setObjectName(QStringLiteral("Edt_inicial"));
    Edt_inicial->setGeometry(8, 82, 90, 21);
    Edt_inicial->setAlignment(Qt::AlignRight);
    (new QLabel(QStringLiteral("E"), this))->setGeometry(104, 84, 12, 16);
    Edt_final = new QLineEdit(this);
    Edt_final->setObjectName(QStringLiteral("Edt_final"));
    Edt_final->setGeometry(118, 82, 90, 21);
    Edt_final->setAlignment(Qt::AlignRight);
    BtnPesquisa = BotaoDaConsultaReceber(this, QStringLiteral("Pesquisar"), "BtnPesquisa", 214, 80, 80);

    auto* datas = new QLabel(QStringLiteral("Pesquisar vencimentos entre as datas / meio de pagamento"), this);
    datas->setGeometry(310, 64, 400, 16);
    Data1 = DataDaConsultaReceber(this, "Data1", 310, 82);
    (new QLabel(QStringLiteral("E"), this))->setGeometry(398, 84, 12, 16);
    Data2 = DataDaConsultaReceber(this, "Data2", 412, 82);
    Edt_MeioPgto = new QLineEdit(this);
    Edt_MeioPgto->setObjectName(QStringLiteral("Edt_MeioPgto"));
    Edt_MeioPgto->setMaxLength(3);
    Edt_MeioPgto->setGeometry(502, 82, 40, 21);
    btnBtnMeio = BotaoDaConsultaReceber(this, QStringLiteral("..."), "btnBtnMeio", 544, 80, 24);
    btnBtnMeio->setFocusPolicy(Qt::NoFocus);
    BtnPesquisa2 = BotaoDaConsultaReceber(this, QStringLiteral("Pesquisar"), "BtnPesquisa2", 572, 80, 80);
    LblMpg = new QLabel(this);
    LblMpg->setObjectName(QStringLiteral("LblMpg"));
    LblMpg->setGeometry(502, 106, 200, 16);

    RgSituacao = new TRadioGroup(QStringLiteral("Selecionar os registros "), {QStringLiteral("A receber"), QStringLiteral("Quitados")},
                                 this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RgSituacao->setGeometry(664, 62, 240, 44);
    RgSituacao->Item(0)->setGeometry(10, 20, 100, 18);
    RgSituacao->Item(1)->setGeometry(120, 20, 100, 18);
    RgSituacao->setItemIndex(0);

    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(8, 126, 200, 26);
    auto* navegacao = new QHBoxLayout(DBNavigator1);
    navegacao->setContentsMargins(0, 0, 0, 0);
    navegacao->setSpacing(2);
    const struct {
        const char* texto;
        const char* nome;
        void (DataSet::*anda)();
    } botoes[] = {{"|<", "BtnPrimeiro", &DataSet::first}, {"<", "BtnAnterior", &DataSet::prior},
                  {">", "BtnProximo", &DataSet::next}, {">|", "BtnUltimo", &DataSet::last}};
    for (const auto& b : botoes) {
        auto* botao = new QPushButton(QString::fromLatin1(b.texto), DBNavigator1);
        botao->setObjectName(QString::fromLatin1(b.nome));
        navegacao->addWidget(botao);
        auto anda = b.anda;
        connect(botao, &QPushButton::clicked, this, [this, anda] {
            protegido([&] {
                if (Qr_Lista->active())
                    (Qr_Lista->*anda)();
            });
        });
    }
    BtnEspelho = BotaoDaConsultaReceber(this, QStringLiteral("Espelho de venda"), "BtnEspelho", 220, 126, 130);
    BtnImprimir = BotaoDaConsultaReceber(this, QStringLiteral("Imprimir"), "BtnImprimir", 360, 126, 100);

    connect(BtnPesquisa, &QPushButton::clicked, this, &TFrm_ConsultaContasAReceber::BtnPesquisaClick);
    connect(BtnPesquisa2, &QPushButton::clicked, this, &TFrm_ConsultaContasAReceber::BtnPesquisa2Click);
    connect(btnBtnMeio, &QPushButton::clicked, this, &TFrm_ConsultaContasAReceber::btnBtnMeioClick);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrm_ConsultaContasAReceber::BtnImprimirClick);
    connect(BtnEspelho, &QPushButton::clicked, this, &TFrm_ConsultaContasAReceber::BtnEspelhoClick);
    for (int i = 0; i < 2; ++i)
        connect(RgSituacao->Item(i), &QRadioButton::clicked, this, [this] { BaseQuery(); });
    for (QLineEdit* e : {Edt_inicial, Edt_final, Data1, Data2, Edt_MeioPgto})
        e->installEventFilter(this);

    // The marks in the order the user made them; a reopened list has none.
    connect(Dbg_Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& novos, const QItemSelection& desfeitos) {
                for (const QModelIndex& i : desfeitos.indexes())
                    marcados_.removeAll(i.row());
                for (const QModelIndex& i : novos.indexes())
                    if (!marcados_.contains(i.row()))
                        marcados_ << i.row();
            });
    connect(Modelo, &QAbstractItemModel::modelReset, this, [this] { marcados_.clear(); });
}

TFrm_ConsultaContasAReceber::~TFrm_ConsultaContasAReceber()
{
    if (Frm_ConsultaContasAReceber == this)
        Frm_ConsultaContasAReceber = nullptr;
}

bool TFrm_ConsultaContasAReceber::Quitados() const
{
    return RgSituacao->ItemIndex() == 1;
}

void TFrm_ConsultaContasAReceber::showEvent(QShowEvent* event)
{
    const bool primeira = !consultaPronta_;
    if (primeira)
        BaseQuery();   // only the select: the list's first show opens it
    consultaPronta_ = true;
    TListaCadastro::showEvent(event);
    if (primeira) {
        TFrameBase1->Tblistar->hide();
        BtnEspelho->setEnabled(EntradaMenuRegistrada(QStringLiteral("EspelhoVenda")));
    }
}

void TFrm_ConsultaContasAReceber::AbreConsulta(const QString& condicao, const QVariantMap& parametros, const QString& ordem)
{
    RestricaoClientes r;
    protegido([&] { r = RestricaoClientes::DoUsuario(); });
    ParametrosLista = parametros;
    ParametrosLista.insert(QStringLiteral("CDLOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : QString());
    ParametrosLista.insert(QStringLiteral("SITUACAO"), Quitados() ? kTituloRecebido : kTituloAberto);
    if (r.Ativa())
        ParametrosLista.insert(QStringLiteral("cdcom"), r.cdcom);
    const QString sql = SqlContasAReceber(r.Condicao(), condicao);
    SqlLista = sql + ordem;
    SqlOrdenada = sql + QStringLiteral(" order by ");
    if (!consultaPronta_)
        return;
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(SqlLista);
        for (auto it = ParametrosLista.cbegin(); it != ParametrosLista.cend(); ++it)
            Qr_Lista->setParam(it.key(), it.value());
        Qr_Lista->open();
        Qr_Lista->first();
    });
}

void TFrm_ConsultaContasAReceber::BaseQuery()
{
    AbreConsulta(QString(), {}, QString());
}

bool TFrm_ConsultaContasAReceber::VerificaData()
{
    QString mensagem;
    QLineEdit* foco = Data1;
    if (DataVaziaDaListaReceber(Data1)) {
        mensagem = QStringLiteral("Digite a data inicial.");
    } else if (!DataDaListaReceber(Data1).isValid()) {
        mensagem = QStringLiteral("A Data inicial está incorreta.");
    } else if (!DataVaziaDaListaReceber(Data2) && !DataDaListaReceber(Data2).isValid()) {
        mensagem = QStringLiteral("A Data final está incorreta.");
        Data2->clear();
        foco = Data2;
    }
    if (mensagem.isEmpty())
        return true;
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    foco->setFocus();
    return false;
}

namespace {

// A typed amount with the point as its decimal separator; nullopt when it is no number.
std::optional<Decimal> ValorDigitadoReceber(const QLineEdit* e)
{
    QString t = e->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t);
}

// The amount condition of a search: between both, or equal to the one given.
bool CondicaoDeValorReceber(const QLineEdit* inicial, const QLineEdit* final, const QString& expressao, QString* condicao,
                            QVariantMap* parametros)
{
    const bool temInicial = !inicial->text().trimmed().isEmpty();
    const bool temFinal = !final->text().trimmed().isEmpty();
    const std::optional<Decimal> a = temInicial ? ValorDigitadoReceber(inicial) : std::optional<Decimal>();
    const std::optional<Decimal> b = temFinal ? ValorDigitadoReceber(final) : std::optional<Decimal>();
    if ((temInicial && !a) || (temFinal && !b)) {
        AvisoUsuario(QStringLiteral("O valor informado não é um número."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    if (a && b) {
        *condicao = expressao + QStringLiteral(" between :VALOR1 and :VALOR2");
        parametros->insert(QStringLiteral("VALOR1"), QVariant::fromValue(*a->rescaled(2)));
        parametros->insert(QStringLiteral("VALOR2"), QVariant::fromValue(*b->rescaled(2)));
    } else if (a || b) {
        *condicao = expressao + QStringLiteral(" = :VALOR1");
        parametros->insert(QStringLiteral("VALOR1"), QVariant::fromValue(*(a ? *a : *b).rescaled(2)));
    }
    return true;
}

} // namespace

void TFrm_ConsultaContasAReceber::BtnPesquisaClick()
{
    if (Edt_inicial->text().trimmed().isEmpty() && Edt_final->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe os valores."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_inicial->setFocus();
        return;
    }
    QString condicao;
    QVariantMap parametros;
    if (!CondicaoDeValorReceber(Edt_inicial, Edt_final, kValorComTaxasReceber, &condicao, &parametros))
        return;
    const QDate d1 = DataDaListaReceber(Data1);
    const QDate d2 = DataDaListaReceber(Data2);
    if (d1.isValid() && d2.isValid()) {
        condicao += QStringLiteral(" and CONTASARECEBER.DTVNC between :DATA1 and :DATA2");
        parametros.insert(QStringLiteral("DATA1"), d1);
        parametros.insert(QStringLiteral("DATA2"), d2);
    } else if (d1.isValid() && DataVaziaDaListaReceber(Data2)) {
        condicao += QStringLiteral(" and CONTASARECEBER.DTVNC = :DATA1");
        parametros.insert(QStringLiteral("DATA1"), d1);
    }
    AbreConsulta(condicao, parametros, QStringLiteral(" order by CONTASARECEBER.DTVNC, CONTASARECEBER.SEQUENCIA"));
}

void TFrm_ConsultaContasAReceber::BtnPesquisa2Click()
{
    if (!VerificaData())
        return;
    QString condicao;
    QVariantMap parametros;
    const QDate d1 = DataDaListaReceber(Data1);
    const QDate d2 = DataDaListaReceber(Data2);
    if (d2.isValid()) {
        condicao = QStringLiteral("CONTASARECEBER.DTVNC between :DATA1 and :DATA2");
        parametros.insert(QStringLiteral("DATA2"), d2);
    } else {
        condicao = QStringLiteral("CONTASARECEBER.DTVNC = :DATA1");
    }
    parametros.insert(QStringLiteral("DATA1"), d1);
    const QString meio = Edt_MeioPgto->text().trimmed();
    if (!meio.isEmpty()) {
        condicao += QStringLiteral(" and CONTASARECEBER.CDMPG = :CDMPG");
        parametros.insert(QStringLiteral("CDMPG"), br::maiusculas(meio));
    }
    QString valor;
    if (!CondicaoDeValorReceber(Edt_inicial, Edt_final, kValorSemTaxasReceber, &valor, &parametros))
        return;
    if (!valor.isEmpty())
        condicao += QStringLiteral(" and ") + valor;
    AbreConsulta(condicao, parametros, QStringLiteral(" order by CONTASARECEBER.DTVNC, CONTASARECEBER.SEQUENCIA"));
}

QColor TFrm_ConsultaContasAReceber::CorTextoLinha(int linha) const
{
    const int situacao = Qr_Lista->findField(QStringLiteral("SITUACAO")) ? Qr_Lista->fieldByName(QStringLiteral("SITUACAO")).index() : -1;
    const int vencimento = Qr_Lista->findField(QStringLiteral("DTVNC")) ? Qr_Lista->fieldByName(QStringLiteral("DTVNC")).index() : -1;
    if (situacao < 0 || vencimento < 0)
        return {};
    if (Qr_Lista->valueAt(linha, situacao).toString().trimmed() != kTituloAberto)
        return clNavy;
    const QDate dtvnc = Qr_Lista->valueAt(linha, vencimento).toDate();
    return dtvnc.isValid() && dtvnc < QDate::currentDate() ? QColor(Qt::red) : QColor(Qt::blue);
}

QString TFrm_ConsultaContasAReceber::CondicaoDaPesquisa() const
{
    RestricaoClientes r;
    try {
        r = RestricaoClientes::DoUsuario();
    } catch (const std::exception&) {
    }
    return QStringLiteral("where ") + r.Junta(kCondicaoReceber);
}

QString TFrm_ConsultaContasAReceber::CamposDaPesquisa() const
{
    return kCamposReceber;
}

QString TFrm_ConsultaContasAReceber::ColunaPesquisa(int coluna) const
{
    // Every column qualified by its table: the client's and the title's tables share names.
    const QString campo = TListaCadastro::ColunaPesquisa(coluna);
    if (campo == QLatin1String("NOME"))
        return QStringLiteral("CLIENTES.NOME");
    if (campo == QLatin1String("DESCRPLAN"))
        return QStringLiteral("PLANODECONTAS.DESCRPLAN");
    if (campo == QLatin1String("DESCRMEIO"))
        return QStringLiteral("MEIOPGTO.DESCRMEIO");
    return QStringLiteral("CONTASARECEBER.") + campo;
}

QList<qint64> TFrm_ConsultaContasAReceber::Marcados() const
{
    QList<qint64> s;
    const Field* seq = Qr_Lista->findField(QStringLiteral("SEQUENCIA"));
    if (!seq)
        return s;
    for (const int linha : marcados_)
        s << Qr_Lista->valueAt(linha, seq->index()).toLongLong();
    return s;
}

TDetalheCadastro* TFrm_ConsultaContasAReceber::CriaDetalhe()
{
    return Frm_DetalhesContasAReceber = new TFrm_DetalhesContasAReceber;
}

void TFrm_ConsultaContasAReceber::TFrameBase1TbIncluirClick()
{
    if (Frm_principal)
        Frm_principal->ContextoMenu = QStringLiteral("CRManutencao");
    auto* d = static_cast<TFrm_DetalhesContasAReceber*>(CriaDetalhe());
    d->QueryLista = Qr_Lista;
    d->PreparaInclusao();
    ui::modal(d);
}

void TFrm_ConsultaContasAReceber::TFrameBase1TbAlterarClick()
{
    const QList<qint64> marcados = Marcados();
    if (marcados.size() >= 2) {
        if (!Quitados()) {
            if (!AvisoUsuario(QStringLiteral("Você marcou vários registros. Deseja dar baixa múltipla nos registros marcados ?"),
                              QStringLiteral("SN"), QStringLiteral("P")))
                return;
            auto* dialogo = Frm_Data = new TFrm_Data;
            QPointer<TFrm_Data> guarda(dialogo);
            ui::modal(dialogo);
            if (guarda && guarda->Confirmado)
                LiquidaContasAreceber(guarda->Data(), guarda->Meio(), guarda->Documento(), guarda->Conta());
            delete guarda.data();
            Frm_Data = nullptr;
        } else if (AvisoUsuario(QStringLiteral("Você marcou vários registros. Deseja dar estorno múltiplo nos registros marcados ?"),
                                QStringLiteral("SN"), QStringLiteral("P"))) {
            VoltaContasaReceber();
        }
        return;
    }
    if (ListaVazia())
        return;
    auto* d = static_cast<TFrm_DetalhesContasAReceber*>(CriaDetalhe());
    d->QueryLista = Qr_Lista;
    d->Preenche(*Qr_Lista);
    ui::modal(d);
}

void TFrm_ConsultaContasAReceber::LiquidaContasAreceber(const QDate& data, const QString& meio, const QString& documento,
                                                        int conta)
{
    Transaction& t = Qr_Lista->transaction();
    QList<qint64> naoLiquidados;
    try {
        naoLiquidados = LiquidaTitulosReceber(t, Marcados(), data, br::maiusculas(meio), br::maiusculas(documento),
                                              AutorAtual(), conta);
    } catch (const ErroFinanceiro& e) {
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        AvisoUsuario(e.mensagem(), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    } catch (const std::exception& e) {
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        TrataErro(e);
        return;
    }
    const bool gravou = Frm_principal ? Frm_principal->GravaBanco() : (t.commitRetaining(), true);
    BaseQuery();
    if (gravou && !naoLiquidados.isEmpty()) {
        QStringList numeros;
        for (const qint64 s : naoLiquidados)
            numeros << QString::number(s);
        AvisoUsuario(QStringLiteral("Os títulos abaixo não estavam mais em aberto e não foram liquidados novamente "
                                    "(foram liquidados ou estão sendo alterados em outra estação):\r")
                         + numeros.join(QStringLiteral(", ")),
                     QStringLiteral("OK"), QStringLiteral("I"));
    }
}

void TFrm_ConsultaContasAReceber::VoltaContasaReceber()
{
    Transaction& t = Qr_Lista->transaction();
    QList<qint64> naoEstornados;
    try {
        const AutorFinanceiro autor = AutorAtual();
        for (const qint64 s : Marcados()) {
            try {
                EstornaTituloReceber(t, s, false, autor);
            } catch (const ErroFinanceiro&) {
                // Reopened meanwhile at another workstation: nothing left to reverse.
                naoEstornados << s;
            }
        }
    } catch (const std::exception& e) {
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        TrataErro(e);
        return;
    }
    const bool gravou = Frm_principal ? Frm_principal->GravaBanco() : (t.commitRetaining(), true);
    BaseQuery();
    if (gravou && !naoEstornados.isEmpty()) {
        QStringList numeros;
        for (const qint64 s : naoEstornados)
            numeros << QString::number(s);
        AvisoUsuario(QStringLiteral("Os títulos abaixo não estavam mais liquidados e não foram estornados:\r")
                         + numeros.join(QStringLiteral(", ")),
                     QStringLiteral("OK"), QStringLiteral("I"));
    }
}

void TFrm_ConsultaContasAReceber::TFrameBase1TbExcluirClick()
{
    if (Quitados()) {
        AvisoUsuario(QStringLiteral("Título quitado não pode ser excluído."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (ListaVazia())
        return;
    const qint64 seq = Qr_Lista->fieldByName(QStringLiteral("SEQUENCIA")).asInt64();
    if (!AvisoUsuario(QStringLiteral("Deseja excluir o contas a receber com o código ") + QString::number(seq) + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Transaction& t = Qr_Lista->transaction();
    try {
        const double valor = Qr_Lista->fieldByName(QStringLiteral("VLTIT")).asFloat();
        GravaUsuarioFez(t,
                        AuditoriaExclusaoContaReceber(Qr_Lista->fieldByName(QStringLiteral("NBOLETO")).asString(),
                                                      Qr_Lista->fieldByName(QStringLiteral("FANTASIA")).asString(), valor),
                        Frm_principal ? Frm_principal->UsuarioAtual() : QString());
        ExcluiTituloReceber(t, seq);
    } catch (const ErroFinanceiro& e) {
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        AvisoUsuario(e.mensagem(), QStringLiteral("OK"), QStringLiteral("I"));
        BaseQuery();
        return;
    } catch (const std::exception& e) {
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        TrataErro(e);
        return;
    }
    if (Frm_principal)
        Frm_principal->GravaBanco();
    else
        t.commitRetaining();
    ReabreLista();
}

void TFrm_ConsultaContasAReceber::MontaRelatorio()
{
    // The bank's form is printed already on the paper: only the title's data, at the form's places.
    QuickRep1.documentTitle = QStringLiteral("Boleto bancário");
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.orientation = report::Orientation::Portrait;
    QuickRep1.units = report::Units::Millimetres;
    QuickRep1.margins = {10, 10, 10, 10};
    QuickRep1.previewMaximized = true;
    report::Band& b = QuickRep1.pageHeader(82.3);
    b.name = QStringLiteral("QRBand1");
    b.addHLine(0, 0.5, 195.8);
    const struct {
        QString BoletoBancario::*campo;
        double x, y;
        bool tahoma;
        const char* nome;
    } itens[] = {
        {nullptr, 0, 2.1, false, "QrLblAgencia"},
        {&BoletoBancario::vencimento, 157.2, 1.6, false, "QrVencimento"},
        {&BoletoBancario::dataTitulo, 2.6, 12.2, false, "QrDataTitulo"},
        {&BoletoBancario::nfse, 41.5, 12.2, false, "QrDuplicata"},
        {&BoletoBancario::nfe, 66.1, 11.4, false, "QrNfe"},
        {&BoletoBancario::valor, 157.4, 12.2, false, "QrValor"},
        {&BoletoBancario::multa, 2.1, 26.2, true, "QrLinha1"},
        {&BoletoBancario::jurosDia, 2.1, 34.7, true, "QrLinha2"},
        {&BoletoBancario::linha3, 2.1, 43.4, true, "QrLinha3"},
        {&BoletoBancario::linha4, 2.1, 50.3, true, "QrLinha4"},
        {&BoletoBancario::cliente, 2.1, 60.9, true, "QrLinha5"},
        {&BoletoBancario::endereco, 2.1, 68.8, true, "QrLinha6"},
    };
    for (const auto& i : itens) {
        report::TextItem* t = nullptr;
        if (!i.campo) {
            t = &b.addLabel(QStringLiteral("QUALQUER AGÊNCIA ATE O VCTO. APÓS ÍTAU."), i.x, i.y);
        } else {
            auto campo = i.campo;
            t = &b.addExpression([this, campo] { return boleto_.*campo; }, i.x, i.y);
        }
        t->named(QString::fromLatin1(i.nome));
        t->bold().fontSize(10).fontFamily(i.tahoma ? QStringLiteral("Tahoma") : QStringLiteral("Arial"));
    }
    b.beforePrint = [this](report::Band&, bool&) {
        protegido([&] {
            boleto_ = LeBoletoBancario(Qr_Lista->transaction(), Qr_Lista->fieldByName(QStringLiteral("SEQUENCIA")).asInt64());
        });
    };
    QuickRep1.detail(0);
}

void TFrm_ConsultaContasAReceber::BtnImprimirClick()
{
    if (ListaVazia())
        return;
    if (!AvisoUsuario(QStringLiteral("Imprimir o boleto bancário do banco Itaú ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    if (!boletoMontado_) {
        MontaRelatorio();
        boletoMontado_ = true;
    }
    protegido([&] { QuickRep1.preview(this); });
}

void TFrm_ConsultaContasAReceber::BtnEspelhoClick()
{
    if (Frm_principal && Frm_principal->VerificaCheque())
        ExecutaEntradaMenu(*Frm_principal, QStringLiteral("EspelhoVenda"));
}

bool TFrm_ConsultaContasAReceber::Edt_MeioPgtoExit()
{
    const QString codigo = Edt_MeioPgto->text().trimmed();
    if (codigo.isEmpty()) {
        LblMpg->clear();
        return true;
    }
    QString nome;
    protegido([&] {
        nome = BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"), DmQuiroval->DbQuiroval,
                          codigo);
    });
    LblMpg->setText(nome);
    if (!nome.isEmpty())
        return true;
    avisando_ = true;
    AvisoUsuario(QStringLiteral("O código do meio de pagamento não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
    avisando_ = false;
    Edt_MeioPgto->setFocus();
    return false;
}

void TFrm_ConsultaContasAReceber::btnBtnMeioClick()
{
    const BuscaFinanceira b{QStringLiteral("Meios de Pagamento"), QStringLiteral("MeioPgto"), QStringLiteral("select * from MeioPgto"),
                      QStringLiteral(" order by CdMpg"),
                      {{QStringLiteral("CdMpg"), QStringLiteral("Código"), 64},
                       {QStringLiteral("DescrMeio"), QStringLiteral("Descrição"), 800}},
                      QStringLiteral("CdMpg"), QStringLiteral("DescrMeio")};
    protegido([&] { AbreBuscaFinanceira(b, Edt_MeioPgto, LblMpg, QStringLiteral("Pesquisa em meios de pagamento")); });
    Edt_MeioPgto->setFocus();
}

void TFrm_ConsultaContasAReceber::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // No printed list here: Shift only marks rows.
    if (tecla == Qt::Key_Shift)
        return;
    TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

bool TFrm_ConsultaContasAReceber::eventFilter(QObject* watched, QEvent* event)
{
    const bool filtro = watched == Edt_inicial || watched == Edt_final || watched == Data1 || watched == Data2
                        || watched == Edt_MeioPgto;
    if (filtro && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_F2) {
            Dbg_GridKeyDown(Qt::Key_F2, k->modifiers());
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (watched == Edt_inicial || watched == Edt_final) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                BtnPesquisaClick();
                return true;
            }
            const QString t = k->text();
            if (t.size() == 1 && t[0].isPrint()) {
                auto* edit = static_cast<QLineEdit*>(watched);
                if (t[0] == QLatin1Char(',')) {
                    edit->insert(QStringLiteral("."));
                    return true;
                }
                if (!t[0].isDigit() && t[0] != QLatin1Char('.')) {
                    QApplication::beep();
                    return true;
                }
            }
        }
    }
    if (watched == Edt_MeioPgto && event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event))
        QMetaObject::invokeMethod(this, [this] { if (isVisible()) Edt_MeioPgtoExit(); }, Qt::QueuedConnection);
    return TListaCadastro::eventFilter(watched, event);
}
