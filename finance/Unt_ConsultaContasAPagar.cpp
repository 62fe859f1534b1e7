#include "finance/Unt_ConsultaContasAPagar.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/UsuarioFez.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "finance/Unt_DetalhesContasAPagar.h"
#include "finance/Unt_data.h"
#include "platform/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/AgendaComum.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

TFrm_ConsultaContasAPagar* Frm_ConsultaContasAPagar = nullptr;

namespace {

const QString kJuncoesPagar = QStringLiteral(
    " left join PLANODECONTAS on PLANODECONTAS.CDPLAN = CONTASAPAGAR.CDPLAN"
    " left join MEIOPGTO on MEIOPGTO.CDMPG = CONTASAPAGAR.CDMPG"
    " left join CONTA on CONTA.CODCONTA = CONTASAPAGAR.CODCONTA");
const QString kCamposPagar = QStringLiteral(
    "CONTASAPAGAR.*, FORNEC.FANTASIAFORNEC, PLANODECONTAS.DESCRPLAN, MEIOPGTO.DESCRMEIO, CONTA.DESCRCONTA, "
    "(coalesce(CONTASAPAGAR.VLTIT, 0) - coalesce(CONTASAPAGAR.DESCONTO, 0) + coalesce(CONTASAPAGAR.JUROS, 0)"
    " + coalesce(CONTASAPAGAR.TAXAS, 0)) as TOTAL");
const QString kCondicaoPagar = QStringLiteral("CONTASAPAGAR.CDLOJA = :CDLOJA and CONTASAPAGAR.SITUACAO = :SITUACAO");
const QString kValorComTaxasPagar = QStringLiteral(
    "(coalesce(CONTASAPAGAR.VLTIT, 0) - coalesce(CONTASAPAGAR.DESCONTO, 0) + coalesce(CONTASAPAGAR.JUROS, 0)"
    " + coalesce(CONTASAPAGAR.TAXAS, 0))");
const QString kValorSemTaxasPagar = QStringLiteral(
    "(coalesce(CONTASAPAGAR.VLTIT, 0) - coalesce(CONTASAPAGAR.DESCONTO, 0) + coalesce(CONTASAPAGAR.JUROS, 0))");

QString TabelasPagar(bool todosCredores)
{
    return QStringLiteral("CONTASAPAGAR ") + (todosCredores ? QStringLiteral("left ") : QString())
           + QStringLiteral("join FORNEC on FORNEC.CDFRN = CONTASAPAGAR.CDFRN") + kJuncoesPagar;
}

QDate DataDaListaPagar(const QLineEdit* e)
{
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

bool DataVaziaDaListaPagar(const QLineEdit* e)
{
    return SoDigitos(e->text()).isEmpty();
}

std::optional<Decimal> ValorDigitadoPagar(const QLineEdit* e)
{
    QString t = e->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<Decimal> d = Decimal::parse(t);
    return d ? d->rescaled(2) : std::nullopt;
}

QLineEdit* DataDaConsultaPagar(QWidget* pai, const char* nome, int x, int y)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setGeometry(x, y, 84, 21);
    return e;
}

QPushButton* BotaoDaConsultaPagar(QWidget* pai, const QString& texto, const char* nome, int x, int y, int largura)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(x, y, largura, 24);
    return b;
}

void AvisaNaoFeitosPagar(const QString& texto, const QList<qint64>& titulos)
{
    if (titulos.isEmpty())
        return;
    QStringList numeros;
    for (const qint64 s : titulos)
        numeros << QString::number(s);
    AvisoUsuario(texto + numeros.join(QStringLiteral(", ")), QStringLiteral("OK"), QStringLiteral("I"));
}

} // namespace

QString SqlContasAPagar(bool todosCredores, const QString& condicao)
{
    return QStringLiteral("select ") + kCamposPagar + QStringLiteral(" from ") + TabelasPagar(todosCredores)
           + QStringLiteral(" where ") + kCondicaoPagar + (condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao);
}

TFrm_ConsultaContasAPagar::TFrm_ConsultaContasAPagar(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_ContasAPagar, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaContasAPagar"));
    Tabela = TabelasPagar(false);
    TituloBarra = QStringLiteral("Contas a pagar ");
    GridTop = 158;
    GridAltura = 430;
    CampoChave = QStringLiteral("SEQUENCIA");
    auto plano = [](const QVariant& v) { return FormataPlano(v.toString().trimmed()); };
    Colunas = {{QStringLiteral("SEQUENCIA"), QStringLiteral("Seq")},
               {QStringLiteral("NTITULO"), QStringLiteral("Doc.")},
               {QStringLiteral("DTITULO"), QStringLiteral("Data do Título")},
               {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Credor")},
               {QStringLiteral("DTVENC"), QStringLiteral("Dt.Vencimento")},
               {QStringLiteral("VLTIT"), QStringLiteral("Valor do Título (R$)")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto (R$)")},
               {QStringLiteral("JUROS"), QStringLiteral("Juros (R$)")},
               {QStringLiteral("TAXAS"), QStringLiteral("Txs Banc. (R$)")},
               {QStringLiteral("NDUPLIC"), QStringLiteral("Nº Doc Meio Pgto")},
               {QStringLiteral("TOTAL"), QStringLiteral("Vlr Total (R$)")},
               {QStringLiteral("DTPAG"), QStringLiteral("Dt.Pagamento")},
               {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
               {QStringLiteral("DESCRMEIO"), QStringLiteral("Meio de Pagamento")},
               {QStringLiteral("CDPLAN"), QStringLiteral("Plano de Contas"), 0, plano},
               {QStringLiteral("DESCRPLAN"), QStringLiteral("Descrição do plano de contas")},
               {QStringLiteral("CDCUSTO"), QStringLiteral("Centro de custo")},
               {QStringLiteral("USUARIOCAD"), QStringLiteral("Cadastrado por")},
               {QStringLiteral("DATACAD"), QStringLiteral("Em")},
               {QStringLiteral("USUARIOALT"), QStringLiteral("Alterado por")},
               {QStringLiteral("DATAALT"), QStringLiteral("Em")},
               {QStringLiteral("DUVIDOSO"), QStringLiteral("Duvidoso ?")}};
    for (const char* c : {"VLTIT", "DESCONTO", "JUROS", "TAXAS", "TOTAL"})
        Qr_Lista->setDisplayFormat(QString::fromLatin1(c), QStringLiteral(",0.00"));
    TextoAjuda = QStringLiteral(
        "Para marcar vários títulos use a tecla Shift com as setas, ou a tecla Ctrl com um clique. Com vários títulos "
        "marcados, o botão Alterar oferece a baixa múltipla, que pede a data, o meio de pagamento e o documento comuns a "
        "todos; deixando o meio de pagamento e o documento em branco, cada título mantém os seus.");
    Dbg_Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);

    (new QLabel(QStringLiteral("Pesquisar valores R$ entre "), this))->setGeometry(8, 64, 300, 16);
    Edt_inicial = new QLineEdit(this);
    Edt_inicial->setObjectName(QStringLiteral("Edt_inicial"));
    Edt_inicial->setGeometry(8, 82, 90, 21);
    Edt_inicial->setAlignment(Qt::AlignRight);
    (new QLabel(QStringLiteral("E"), this))->setGeometry(104, 84, 12, 16);
    Edt_final = new QLineEdit(this);
    Edt_final->setObjectName(QStringLiteral("Edt_final"));
    Edt_final->setGeometry(118, 82, 90, 21);
    Edt_final->setAlignment(Qt::AlignRight);
    BtnPesquisa = BotaoDaConsultaPagar(this, QStringLiteral("Pesquisar"), "BtnPesquisa", 214, 80, 80);

    (new QLabel(QStringLiteral("Pesquisar vencimentos entre as data  |  Centro de custo"), this))->setGeometry(310, 64, 400, 16);
    Data1 = DataDaConsultaPagar(this, "Data1", 310, 82);
    (new QLabel(QStringLiteral("E"), this))->setGeometry(398, 84, 12, 16);
    Data2 = DataDaConsultaPagar(this, "Data2", 412, 82);
    Edt_Centro = new QLineEdit(this);
    Edt_Centro->setObjectName(QStringLiteral("Edt_Centro"));
    Edt_Centro->setMaxLength(3);
    Edt_Centro->setGeometry(502, 82, 40, 21);
    BtnCentro = BotaoDaConsultaPagar(this, QStringLiteral("..."), "BtnCentro", 544, 80, 24);
    BtnCentro->setFocusPolicy(Qt::NoFocus);
    BtnPesquisa2 = BotaoDaConsultaPagar(this, QStringLiteral("Pesquisar"), "BtnPesquisa2", 572, 80, 80);
    LblCentro = new QLabel(this);
    LblCentro->setObjectName(QStringLiteral("LblCentro"));
    LblCentro->setGeometry(502, 106, 200, 16);

    RgSituacao = new TRadioGroup(QStringLiteral("Selecionar os registros "), {QStringLiteral("A pagar"), QStringLiteral("pagos")}, this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RgSituacao->setGeometry(664, 62, 240, 44);
    RgSituacao->Item(0)->setGeometry(10, 20, 100, 18);
    RgSituacao->Item(1)->setGeometry(120, 20, 100, 18);
    RgSituacao->setItemIndex(0);

    connect(BtnPesquisa, &QPushButton::clicked, this, &TFrm_ConsultaContasAPagar::BtnPesquisaClick);
    connect(BtnPesquisa2, &QPushButton::clicked, this, &TFrm_ConsultaContasAPagar::BtnPesquisa2Click);
    connect(BtnCentro, &QPushButton::clicked, this, &TFrm_ConsultaContasAPagar::BtnCentroClick);
    for (int i = 0; i < 2; ++i)
        connect(RgSituacao->Item(i), &QRadioButton::clicked, this, [this] { BaseQuery(); });
    for (QLineEdit* e : {Edt_inicial, Edt_final, Data1, Data2, Edt_Centro})
        e->installEventFilter(this);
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

TFrm_ConsultaContasAPagar::~TFrm_ConsultaContasAPagar()
{
    if (Frm_ConsultaContasAPagar == this)
        Frm_ConsultaContasAPagar = nullptr;
}

bool TFrm_ConsultaContasAPagar::Pagos() const
{
    return RgSituacao->ItemIndex() == 1;
}

void TFrm_ConsultaContasAPagar::showEvent(QShowEvent* event)
{
    const bool primeira = !consultaPronta_;
    if (primeira)
        BaseQuery();   // only the select: the list's first show opens it
    consultaPronta_ = true;
    TListaCadastro::showEvent(event);
    if (primeira)
        TFrameBase1->Tblistar->hide();
}

void TFrm_ConsultaContasAPagar::AbreConsulta(bool todosCredores, const QString& condicao, const QVariantMap& parametros,
                                             const QString& ordem)
{
    ParametrosLista = parametros;
    ParametrosLista.insert(QStringLiteral("CDLOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : QString());
    ParametrosLista.insert(QStringLiteral("SITUACAO"), Pagos() ? kTituloPago : kTituloAberto);
    SqlLista = SqlContasAPagar(todosCredores, condicao) + ordem;
    SqlOrdenada = SqlContasAPagar(false) + QStringLiteral(" order by ");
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

void TFrm_ConsultaContasAPagar::BaseQuery()
{
    AbreConsulta(false, QString(), {}, QStringLiteral(" order by CONTASAPAGAR.DTVENC, CONTASAPAGAR.SEQUENCIA"));
}

bool TFrm_ConsultaContasAPagar::VerificaData()
{
    QString mensagem;
    QLineEdit* foco = Data1;
    if (DataVaziaDaListaPagar(Data1)) {
        mensagem = QStringLiteral("Digite a data inicial.");
    } else if (!DataDaListaPagar(Data1).isValid()) {
        mensagem = QStringLiteral("A data inicial está incorreta.");
    } else if (!DataVaziaDaListaPagar(Data2) && !DataDaListaPagar(Data2).isValid()) {
        mensagem = QStringLiteral("A data final está incorreta.");
        Data2->clear();
        foco = Data2;
    }
    if (mensagem.isEmpty())
        return true;
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    foco->setFocus();
    return false;
}

void TFrm_ConsultaContasAPagar::BtnPesquisaClick()
{
    const bool temInicial = !Edt_inicial->text().trimmed().isEmpty();
    const bool temFinal = !Edt_final->text().trimmed().isEmpty();
    if (!temInicial && !temFinal) {
        AvisoUsuario(QStringLiteral("Informe os valores."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_inicial->setFocus();
        return;
    }
    const std::optional<Decimal> a = temInicial ? ValorDigitadoPagar(Edt_inicial) : std::nullopt;
    const std::optional<Decimal> b = temFinal ? ValorDigitadoPagar(Edt_final) : std::nullopt;
    if ((temInicial && !a) || (temFinal && !b)) {
        AvisoUsuario(QStringLiteral("O valor informado não é um número."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    QString condicao;
    QVariantMap parametros;
    if (a && b) {
        condicao = kValorComTaxasPagar + QStringLiteral(" between :VALOR1 and :VALOR2");
        parametros = {{QStringLiteral("VALOR1"), QVariant::fromValue(*a)}, {QStringLiteral("VALOR2"), QVariant::fromValue(*b)}};
    } else if (a) {
        // The first value alone is compared without the fees.
        condicao = kValorSemTaxasPagar + QStringLiteral(" = :VALOR1");
        parametros = {{QStringLiteral("VALOR1"), QVariant::fromValue(*a)}};
    } else {
        condicao = kValorComTaxasPagar + QStringLiteral(" = :VALOR1");
        parametros = {{QStringLiteral("VALOR1"), QVariant::fromValue(*b)}};
    }
    const QDate d1 = DataDaListaPagar(Data1);
    const QDate d2 = DataDaListaPagar(Data2);
    if (d1.isValid() && d2.isValid()) {
        condicao += QStringLiteral(" and CONTASAPAGAR.DTVENC between :DATA1 and :DATA2");
        parametros.insert(QStringLiteral("DATA1"), d1);
        parametros.insert(QStringLiteral("DATA2"), d2);
    } else if (d1.isValid() && DataVaziaDaListaPagar(Data2)) {
        condicao += QStringLiteral(" and CONTASAPAGAR.DTVENC = :DATA1");
        parametros.insert(QStringLiteral("DATA1"), d1);
    }
    AbreConsulta(true, condicao, parametros, QStringLiteral(" order by CONTASAPAGAR.SEQUENCIA"));
}

void TFrm_ConsultaContasAPagar::BtnPesquisa2Click()
{
    if (!VerificaData())
        return;
    QVariantMap parametros{{QStringLiteral("DATA1"), DataDaListaPagar(Data1)}};
    QString condicao;
    if (DataDaListaPagar(Data2).isValid()) {
        condicao = QStringLiteral("CONTASAPAGAR.DTVENC between :DATA1 and :DATA2");
        parametros.insert(QStringLiteral("DATA2"), DataDaListaPagar(Data2));
    } else {
        condicao = QStringLiteral("CONTASAPAGAR.DTVENC = :DATA1");
    }
    const bool temInicial = !Edt_inicial->text().trimmed().isEmpty();
    const bool temFinal = !Edt_final->text().trimmed().isEmpty();
    const std::optional<Decimal> a = temInicial ? ValorDigitadoPagar(Edt_inicial) : std::nullopt;
    const std::optional<Decimal> b = temFinal ? ValorDigitadoPagar(Edt_final) : std::nullopt;
    if ((temInicial && !a) || (temFinal && !b)) {
        AvisoUsuario(QStringLiteral("O valor informado não é um número."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (a && b) {
        condicao += QStringLiteral(" and ") + kValorSemTaxasPagar + QStringLiteral(" between :VALOR1 and :VALOR2");
        parametros.insert(QStringLiteral("VALOR1"), QVariant::fromValue(*a));
        parametros.insert(QStringLiteral("VALOR2"), QVariant::fromValue(*b));
    } else if (a || b) {
        condicao += QStringLiteral(" and ") + kValorSemTaxasPagar + QStringLiteral(" = :VALOR1");
        parametros.insert(QStringLiteral("VALOR1"), QVariant::fromValue(a ? *a : *b));
    }
    const QString centro = Edt_Centro->text().trimmed();
    if (!centro.isEmpty()) {
        condicao += QStringLiteral(" and CONTASAPAGAR.CDCUSTO = :CDCUSTO");
        parametros.insert(QStringLiteral("CDCUSTO"), br::maiusculas(centro));
    }
    AbreConsulta(false, condicao, parametros, QStringLiteral(" order by CONTASAPAGAR.SEQUENCIA"));
}

QColor TFrm_ConsultaContasAPagar::CorTextoLinha(int linha) const
{
    const Field* situacao = Qr_Lista->findField(QStringLiteral("SITUACAO"));
    const Field* vencimento = Qr_Lista->findField(QStringLiteral("DTVENC"));
    if (!situacao || !vencimento)
        return {};
    if (Qr_Lista->valueAt(linha, situacao->index()).toString().trimmed() != kTituloAberto)
        return clNavy;
    const QDate d = Qr_Lista->valueAt(linha, vencimento->index()).toDate();
    return d.isValid() && d < QDate::currentDate() ? QColor(Qt::red) : QColor(Qt::blue);
}

void TFrm_ConsultaContasAPagar::Dbg_GridTitleClick(int coluna)
{
    if (Colunas.value(coluna).campo == QLatin1String("TOTAL")) {
        AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    TListaCadastro::Dbg_GridTitleClick(coluna);
}

QString TFrm_ConsultaContasAPagar::CondicaoDaPesquisa() const
{
    return QStringLiteral("where ") + kCondicaoPagar;
}

QString TFrm_ConsultaContasAPagar::CamposDaPesquisa() const
{
    return kCamposPagar;
}

QString TFrm_ConsultaContasAPagar::ColunaPesquisa(int coluna) const
{
    const QString campo = TListaCadastro::ColunaPesquisa(coluna);
    if (campo == QLatin1String("FANTASIAFORNEC"))
        return QStringLiteral("FORNEC.FANTASIAFORNEC");
    if (campo == QLatin1String("DESCRPLAN"))
        return QStringLiteral("PLANODECONTAS.DESCRPLAN");
    if (campo == QLatin1String("DESCRMEIO"))
        return QStringLiteral("MEIOPGTO.DESCRMEIO");
    return QStringLiteral("CONTASAPAGAR.") + campo;
}

void TFrm_ConsultaContasAPagar::PreparaPesquisa(const QString& campo)
{
    TListaCadastro::PreparaPesquisa(campo);
    // The list stays in due-date order; the search keeps no order of its own.
    if (Frm_principal)
        Frm_principal->OrdemPesquisa.clear();
    BaseQuery();
}

QList<qint64> TFrm_ConsultaContasAPagar::Marcados() const
{
    QList<qint64> s;
    const Field* seq = Qr_Lista->findField(QStringLiteral("SEQUENCIA"));
    if (!seq)
        return s;
    for (const int linha : marcados_)
        s << Qr_Lista->valueAt(linha, seq->index()).toLongLong();
    return s;
}

TDetalheCadastro* TFrm_ConsultaContasAPagar::CriaDetalhe()
{
    return Frm_DetalhesContasAPagar = new TFrm_DetalhesContasAPagar;
}

void TFrm_ConsultaContasAPagar::TFrameBase1TbIncluirClick()
{
    auto* d = static_cast<TFrm_DetalhesContasAPagar*>(CriaDetalhe());
    d->QueryLista = Qr_Lista;
    d->PreparaInclusao();
    ui::modal(d);
}

void TFrm_ConsultaContasAPagar::TFrameBase1TbAlterarClick()
{
    const QList<qint64> marcados = Marcados();
    if (marcados.size() >= 2) {
        if (!Pagos()) {
            if (!AvisoUsuario(QStringLiteral("Você marcou vários registros. Deseja dar baixa múltipla nos registros marcados ?"),
                              QStringLiteral("SN"), QStringLiteral("P")))
                return;
            auto* dialogo = Frm_Data = new TFrm_Data;
            QPointer<TFrm_Data> guarda(dialogo);
            ui::modal(dialogo);
            if (guarda && guarda->Confirmado)
                LiquidaContasAPagar(guarda->Data(), guarda->Meio(), guarda->Documento(), guarda->Conta());
            delete guarda.data();
            Frm_Data = nullptr;
        } else if (AvisoUsuario(QStringLiteral("Você marcou vários registros. Deseja dar estorno múltiplo nos registros marcados ?"),
                                QStringLiteral("SN"), QStringLiteral("P"))) {
            VoltaContasAPagar();
        }
        return;
    }
    if (ListaVazia())
        return;
    auto* d = static_cast<TFrm_DetalhesContasAPagar*>(CriaDetalhe());
    d->QueryLista = Qr_Lista;
    d->Preenche(*Qr_Lista);
    ui::modal(d);
}

void TFrm_ConsultaContasAPagar::LiquidaContasAPagar(const QDate& data, const QString& meio, const QString& documento, int conta)
{
    Transaction& t = Qr_Lista->transaction();
    QList<qint64> naoLiquidados;
    try {
        naoLiquidados = LiquidaTitulosPagar(t, Marcados(), data, br::maiusculas(meio), br::maiusculas(documento), AutorAtual(), conta);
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
    if (gravou)
        AvisaNaoFeitosPagar(QStringLiteral("Os títulos abaixo não estavam mais em aberto e não foram liquidados novamente "
                                           "(foram liquidados ou estão sendo alterados em outra estação):\r"),
                            naoLiquidados);
}

void TFrm_ConsultaContasAPagar::VoltaContasAPagar()
{
    Transaction& t = Qr_Lista->transaction();
    QList<qint64> naoEstornados;
    try {
        const AutorFinanceiro autor = AutorAtual();
        for (const qint64 s : Marcados()) {
            try {
                EstornaTituloPagar(t, s, false, autor);
            } catch (const ErroFinanceiro&) {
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
    if (gravou)
        AvisaNaoFeitosPagar(QStringLiteral("Os títulos abaixo não estavam mais pagos e não foram estornados:\r"), naoEstornados);
}

void TFrm_ConsultaContasAPagar::TFrameBase1TbExcluirClick()
{
    if (Pagos()) {
        AvisoUsuario(QStringLiteral("Título quitado não pode ser excluído."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (ListaVazia())
        return;
    const qint64 seq = Qr_Lista->fieldByName(QStringLiteral("SEQUENCIA")).asInt64();
    if (!AvisoUsuario(QStringLiteral("Deseja excluir o contas a pagar com o código ") + QString::number(seq) + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Transaction& t = Qr_Lista->transaction();
    try {
        GravaUsuarioFez(t,
                        AuditoriaExclusaoContaPagar(Qr_Lista->fieldByName(QStringLiteral("NTITULO")).asString(),
                                                    Qr_Lista->fieldByName(QStringLiteral("FANTASIAFORNEC")).asString(),
                                                    Qr_Lista->fieldByName(QStringLiteral("TOTAL")).asFloat()),
                        Frm_principal ? Frm_principal->UsuarioAtual() : QString());
        ExcluiTituloPagar(t, seq);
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

bool TFrm_ConsultaContasAPagar::Edt_CentroExit()
{
    const QString codigo = Edt_Centro->text().trimmed();
    if (codigo.isEmpty()) {
        LblCentro->clear();
        return true;
    }
    QString nome;
    protegido([&] {
        nome = BuscaCampo(QStringLiteral("DESCRCUSTO"), QStringLiteral("CDCUSTO"), QStringLiteral("CENTROCUSTO"),
                          DmQuiroval->DbQuiroval, codigo);
    });
    LblCentro->setText(nome);
    if (!nome.isEmpty())
        return true;
    avisando_ = true;
    AvisoUsuario(QStringLiteral("O código do centro de custo não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
    avisando_ = false;
    Edt_Centro->setFocus();
    return false;
}

void TFrm_ConsultaContasAPagar::BtnCentroClick()
{
    const BuscaFinanceira b{QStringLiteral("Centros de custo"), QStringLiteral("CentroCusto"), QStringLiteral("select * from CentroCusto"),
                            QStringLiteral(" order by CdCusto"),
                            {{QStringLiteral("CdCusto"), QStringLiteral("Código"), 64},
                             {QStringLiteral("DescrCusto"), QStringLiteral("Descrição"), 800}},
                            QStringLiteral("CdCusto"), QStringLiteral("DescrCusto")};
    protegido([&] { AbreBuscaFinanceira(b, Edt_Centro, LblCentro, QStringLiteral("Pesquisa em centro de custo")); });
    Edt_Centro->setFocus();
}

void TFrm_ConsultaContasAPagar::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (tecla == Qt::Key_Shift)
        return;
    TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

bool TFrm_ConsultaContasAPagar::eventFilter(QObject* watched, QEvent* event)
{
    const bool filtro = watched == Edt_inicial || watched == Edt_final || watched == Data1 || watched == Data2 || watched == Edt_Centro;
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
                if (t[0] == QLatin1Char(',')) {
                    static_cast<QLineEdit*>(watched)->insert(QStringLiteral("."));
                    return true;
                }
                if (!t[0].isDigit() && t[0] != QLatin1Char('.')) {
                    QApplication::beep();
                    return true;
                }
            }
        }
    }
    if (watched == Edt_Centro && event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event))
        QMetaObject::invokeMethod(this, [this] { if (isVisible()) Edt_CentroExit(); }, Qt::QueuedConnection);
    return TListaCadastro::eventFilter(watched, event);
}
