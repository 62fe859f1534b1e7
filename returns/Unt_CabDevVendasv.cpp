#include "returns/Unt_CabDevVendasv.h"

#include "core/ClientesRepresentante.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/FiltroCampoEntrada.h"
#include "core/GravacaoBanco.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "partners/TelaClientes.h"
#include "platform/BrLocale.h"
#include "platform/Dialogs.h"
#include "returns/TabelasDevolucaoVenda.h"
#include "returns/Unt_CabDevVendas.h"
#include "returns/Unt_consultaDevTitulosVendas.h"
#include "returns/Unt_detalhesDevMercVendasV.h"
#include "sales/Unt_DetalhesCabVendas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

#include <cmath>

TFrm_CabDevVendasv* Frm_CabDevVendasv = nullptr;

namespace {

void AvisoCabDevVendasv(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

QLineEdit* EditCabDevVendasv(QWidget* pai, const char* nome, int tamanho, bool maiusculas = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

} // namespace

TFrm_CabDevVendasv::TFrm_CabDevVendasv(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_CabDevVendasv"));
    setWindowTitle(QStringLiteral("Inclusão de devolução de vendas de várias notas "));
    new TGuardaJanela(this);

    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("PnlCabecalho"));
    corpo->setGeometry(4, 4, 785, 236);
    TGradeTela g(corpo, 2, 2, 90);

    LblBoleto = CriaRotuloTela(corpo, "LblBoleto", 90);
    g.campo(QStringLiteral("Nº Devolução"), LblBoleto);
    Edt_Cliente = EditCabDevVendasv(corpo, "Edt_Cliente", kDigitosCodigoNumerado);
    AceitaSoNumeros(Edt_Cliente);
    BtnCliente = CriaBotaoTela(corpo, "BtnCliente", QStringLiteral("..."));
    LblCliente = CriaRotuloTela(corpo, "LblCliente", 200);
    g.codigo(QStringLiteral("Cliente"), Edt_Cliente, BtnCliente, LblCliente);

    GpCompra = new QGroupBox(corpo);
    GpCompra->setObjectName(QStringLiteral("GpCompra"));
    auto* linhaCompra = new QHBoxLayout(GpCompra);
    linhaCompra->setContentsMargins(4, 2, 4, 2);
    Dtp_Devolucao = new QDateEdit(GpCompra);
    Dtp_Devolucao->setObjectName(QStringLiteral("Dtp_Devolucao"));
    Dtp_Devolucao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Devolucao->setCalendarPopup(true);
    Dtp_Devolucao->setDate(QDate::currentDate());
    AceitaSoNumeros(Dtp_Devolucao);
    Edt_Nf = EditCabDevVendasv(GpCompra, "Edt_Nf", 10);
    Edt_Nf->setMinimumWidth(100);
    Edt_Icms = EditCabDevVendasv(GpCompra, "Edt_Icms", 5);
    Edt_Icms->setText(QStringLiteral("0,00"));
    Edt_Icms->setMinimumWidth(60);
    AceitaSoNumeros(Edt_Icms, true);
    for (auto [rotulo, w] : {std::pair<const char*, QWidget*>{"Data", Dtp_Devolucao}, {"N.F.", Edt_Nf}, {"ICMS %", Edt_Icms}}) {
        linhaCompra->addWidget(new QLabel(QString::fromUtf8(rotulo), GpCompra));
        linhaCompra->addWidget(w);
    }
    QGroupBox* credito = CriaCreditoDevolucaoVenda(GpCompra, ChkDesconta, BtnTitulos);
    linhaCompra->addWidget(credito);
    GpCompra->setEnabled(false);
    g.sozinho(GpCompra, 2);

    RgFretePorConta = new TRadioGroup(QStringLiteral("Frete por Conta"),
                                      {QStringLiteral("Emitente"), QStringLiteral("Destinatário")}, corpo);
    RgFretePorConta->setObjectName(QStringLiteral("RgFretePorConta"));
    RgFretePorConta->setItemIndex(0);
    g.sozinho(RgFretePorConta);
    auto* pagamento = new QWidget(corpo);
    pagamento->setObjectName(QStringLiteral("PnlPgto"));
    auto* linhaPgto = new QHBoxLayout(pagamento);
    linhaPgto->setContentsMargins(0, 0, 0, 0);
    Edt_Pgto = EditCabDevVendasv(pagamento, "Edt_Pgto", 1);
    Edt_Pgto->setText(QStringLiteral("0"));
    Edt_Pgto->setFixedWidth(30);
    auto* rotuloPgto = new QLabel(QStringLiteral("Pgto a vista <0>/ Pgto a Prazo <1> NF-E"), pagamento);
    rotuloPgto->setBuddy(Edt_Pgto);
    linhaPgto->addWidget(rotuloPgto);
    linhaPgto->addWidget(Edt_Pgto);
    linhaPgto->addStretch();
    g.sozinho(pagamento);
    Edt_CfOp1 = EditCabDevVendasv(corpo, "Edt_CfOp1", 8);
    BitBtn2 = CriaBotaoTela(corpo, "BitBtn2", QStringLiteral("..."));
    LblOperacao = CriaRotuloTela(corpo, "LblOperacao", 200);
    g.codigo(QStringLiteral("CFOP"), Edt_CfOp1, BitBtn2, LblOperacao);
    Edt_Transportador = EditCabDevVendasv(corpo, "Edt_Transportador", kDigitosCodigoFornecedor, false);
    AceitaSoNumeros(Edt_Transportador);
    BtnTransp = CriaBotaoTela(corpo, "BtnTransp", QStringLiteral("..."));
    LblNome = CriaRotuloTela(corpo, "LblNome", 200);
    g.codigo(QStringLiteral("Transportador"), Edt_Transportador, BtnTransp, LblNome, 2,
             QStringLiteral("Nome / Razão Social"));
    g.fim();

    ClientDataSet = CriaItensDevolucaoVenda(this);
    ClientDataSetTit = CriaTitulosDevolucaoVenda(this);

    Dbg_Grid = CriaGradeDevolucaoVenda(this, ClientDataSet, QRect(4, 244, 785, 230),
                                       {QStringLiteral("item"), QStringLiteral("CdMrc"), QStringLiteral("cor"), QStringLiteral("DescrMerc"),
                                       QStringLiteral("Qtde"), QStringLiteral("PrUnit"), QStringLiteral("Total"), QStringLiteral("Venda"),
                                       QStringLiteral("ICMS"), QStringLiteral("cfop")},
                                       {QStringLiteral("Item"), QStringLiteral("Cód Produto"), QStringLiteral("Embalagem"),
                                       QStringLiteral("Descrição"), QStringLiteral("Qtde"), QStringLiteral("Preço Unitário"),
                                       QStringLiteral("Total"), QStringLiteral("Venda"), QStringLiteral("ICMS %"), QStringLiteral("CFOP")},
                                       Modelo);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { protegido([this] { AlterarClick(); }); });

    LblTotal = CriaTotalDevolucaoVenda(this, 470, 480);

    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setGeometry(4, 508, 785, 64);

    auto liga = [this](QPushButton* b, void (TFrm_CabDevVendasv::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    liga(BtnCliente, &TFrm_CabDevVendasv::BtnClienteClick);
    liga(BtnTransp, &TFrm_CabDevVendasv::BtnTranspClick);
    liga(BitBtn2, &TFrm_CabDevVendasv::BitBtn2Click);
    liga(BtnTitulos, &TFrm_CabDevVendasv::BtnTitulosClick);
    connect(ChkDesconta, &QCheckBox::toggled, this, [this] { ChkDescontaClick(); });
    auto painel = [this](TBotaoPainel* b, void (TFrm_CabDevVendasv::*acao)()) {
        connect(b, &TBotaoPainel::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    painel(TFrameBotoesDeBaixo1->Btn_Incluir, &TFrm_CabDevVendasv::IncluirClick);
    painel(TFrameBotoesDeBaixo1->Btn_Alterar, &TFrm_CabDevVendasv::AlterarClick);
    painel(TFrameBotoesDeBaixo1->Btn_Excluir, &TFrm_CabDevVendasv::ExcluirClick);
    painel(TFrameBotoesDeBaixo1->Btn_Salvar, &TFrm_CabDevVendasv::TFrameBotoesDeBaixo1Btn_SalvarClick);
    painel(TFrameBotoesDeBaixo1->Btn_Sair, &TFrm_CabDevVendasv::TFrameBotoesDeBaixo1Btn_SairClick);

    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    Dtp_Devolucao->installEventFilter(this);
    // A little wider than the old window, so that the bottom bar's "Sair" is within reach.
    setFixedSize(793, 579);
}

TFrm_CabDevVendasv::~TFrm_CabDevVendasv()
{
    if (Frm_CabDevVendasv == this)
        Frm_CabDevVendasv = nullptr;
}

int TFrm_CabDevVendasv::NumeroDevolucao() const
{
    return LblBoleto->text().trimmed().toInt();
}

int TFrm_CabDevVendasv::Cliente() const
{
    return Edt_Cliente->text().trimmed().toInt();
}

QString TFrm_CabDevVendasv::Loja() const
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QList<ItemDevolucaoVenda> TFrm_CabDevVendasv::Itens() const
{
    return ItensDaTabelaDevolucao(*ClientDataSet);
}

QList<DescontoDevolucaoVenda> TFrm_CabDevVendasv::Descontos() const
{
    return DescontosDaTabelaDevolucao(*ClientDataSetTit);
}

// ------------------------------------------------------------------ opening

void TFrm_CabDevVendasv::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

void TFrm_CabDevVendasv::FormShow()
{
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    move(105, 113);
    {
        const QScopedValueRollback<bool> avisando(avisando_, true);
        Descricoesf2();
    }
    BtnTitulos->setEnabled(ChkDesconta->isChecked());
    ClientDataSet->emptyTable();
    CarregaTitulos();
    Totaliza();
    Edt_Cliente->setFocus();
}

void TFrm_CabDevVendasv::CarregaTitulos()
{
    // A new return has no stored discounts: the table starts empty.
    if (NumeroDevolucao() == 0)
        ClientDataSetTit->emptyTable();
}

void TFrm_CabDevVendasv::Totaliza()
{
    LblTotal->setText(FormataCentavos(TotalDevolucaoVenda(Itens())));
}

bool TFrm_CabDevVendasv::TotalBateComTotalTitulos() const
{
    return TotaisDevolucaoBatem(*ClientDataSet, *ClientDataSetTit);
}

// ------------------------------------------------------------------ the codes

bool TFrm_CabDevVendasv::Descricoesf2()
{
    if (!DmQuiroval)
        return true;
    const QScopedValueRollback<bool> avisando(avisando_, true);
    if (!ConfereTransportadorDevolucao(Edt_Transportador, LblNome) || !ConfereCfopDevolucao(Edt_CfOp1, LblOperacao))
        return false;
    const QString codigo = Edt_Cliente->text().trimmed();
    if (codigo.isEmpty()) {
        LblCliente->clear();
        return true;
    }
    // A user tied to a representative takes only that representative's clients, typed or looked up.
    const QString nome = NomeClienteVisivel(codigo);
    LblCliente->setText(nome);
    if (nome.isEmpty()) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O cliente não foi cadastrado."));
        Edt_Cliente->setFocus();
        return false;
    }
    return true;
}

void TFrm_CabDevVendasv::Edt_ClienteExit()
{
    Descricoesf2();
    Totaliza();
    GpCompra->setEnabled(true);
}

void TFrm_CabDevVendasv::Dtp_DevolucaoExit()
{
    DataDevolucaoAceita(Dtp_Devolucao);
}

void TFrm_CabDevVendasv::Edt_IcmsExit()
{
    const QString t = Edt_Icms->text().trimmed();
    const std::optional<double> v = br::leNumero(t);
    Edt_Icms->setText(br::number(t.isEmpty() || !v ? 0.0 : *v, 2, false));
}

// ------------------------------------------------------------------ lookups

void TFrm_CabDevVendasv::BtnClienteClick()
{
    BuscaTelaCampo b{DmQuiroval->Qr_Clientes,
                     QStringLiteral("select * from Clientes where Clientes.STATUS = 'A'"),
                     QStringLiteral("Clientes"),
                     {},
                     QStringLiteral("where Clientes.STATUS = 'A'"),
                     QStringLiteral(" order by Nome"),
                     {{QStringLiteral("cdclie"), QStringLiteral("Código"), 60},
                      {QStringLiteral("Nome"), QStringLiteral("Nome/Razão Social"), 310},
                      {QStringLiteral("Fantasia"), QStringLiteral("Nome Fantasia "), 250},
                      {QStringLiteral("CGC"), QStringLiteral("CNPJ "), 140},
                      {QStringLiteral("CPF"), QStringLiteral("CPF "), 140},
                      {QStringLiteral("CdCom"), QStringLiteral("Representante ")},
                      {QStringLiteral("Logradouro"), QStringLiteral("Logradouro"), 140},
                      {QStringLiteral("EndRes"), QStringLiteral("Endereço"), 310},
                      {QStringLiteral("Numero"), QStringLiteral("Número"), 250},
                      {QStringLiteral("Complemento"), QStringLiteral("Complemento"), 250}},
                     QStringLiteral("CdClie"),
                     {},
                     QStringLiteral("Clientes"),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em clientes")};
    if (!RestringeBuscaClientes(b))
        return;
    QPointer<QDialog> inclusao(Frm_DetalhesClientes = new TFrm_DetalhesClientes);
    inclusao->setWindowTitle(QStringLiteral("Inclusão de Clientes"));
    Frm_DetalhesClientes->PreparaInclusao();
    {
        const QScopedValueRollback<bool> avisando(avisando_, true);
        AbreBusca(b, Edt_Cliente, nullptr, inclusao.data());
        delete inclusao.data();
        Edt_Cliente->setFocus();
    }
}

void TFrm_CabDevVendasv::BtnTranspClick()
{
    BuscaTransportadorDevolucaoVenda(Edt_Transportador, LblNome);
}

void TFrm_CabDevVendasv::BitBtn2Click()
{
    BuscaCfopDevolucaoVenda(Edt_CfOp1, LblOperacao);
}

// ------------------------------------------------------------------ discounts

void TFrm_CabDevVendasv::ChkDescontaClick()
{
    BtnTitulos->setEnabled(ChkDesconta->isChecked());
}

void TFrm_CabDevVendasv::BtnTitulosClick()
{
    AbreTitulosDevolucaoVenda(this, LblTotal, ChkDesconta);
}

// ------------------------------------------------------------------ items

void TFrm_CabDevVendasv::AbreItem(bool inclusao)
{
    MemTable& t = *ClientDataSet;
    auto* d = Frm_DetalhesDevMercVendasV = new TFrm_DetalhesDevMercVendasV(this);
    QPointer<TFrm_DetalhesDevMercVendasV> guarda(d);
    PreparaItemDevolucao(d, {d->Edt_Produto, d->BtnProduto, d->Edt_Qtde, d->Edt_PrecoUnit, d->Edt_CfOp, d->Edt_Icms}, t, inclusao,
                         false);
    if (!inclusao)
        d->Edt_Venda->setText(t.fieldByName(QStringLiteral("Venda")).asString());
    ui::modal(d);
    delete guarda.data();
    Totaliza();
    TravaClienteComItens();
}

void TFrm_CabDevVendasv::TravaClienteComItens()
{
    const bool livre = ClientDataSet->isEmpty();
    Edt_Cliente->setEnabled(livre);
    BtnCliente->setEnabled(livre);
}

void TFrm_CabDevVendasv::IncluirClick()
{
    AbreItem(true);
}

void TFrm_CabDevVendasv::AlterarClick()
{
    if (ClientDataSet->isEmpty()) {
        AvisoCabDevVendasv(QStringLiteral("Arquivo vazio."));
        return;
    }
    AbreItem(false);
}

void TFrm_CabDevVendasv::ExcluirClick()
{
    if (ExcluiItensSelecionadosDevolucao(Dbg_Grid, *ClientDataSet))
        Totaliza();
    TravaClienteComItens();
}

// ------------------------------------------------------------------ save

void TFrm_CabDevVendasv::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    // What leaving a field refuses is refused here too, the client the user may not see included.
    if (!DevolucaoProntaParaGravar(ChkDesconta, *ClientDataSet, *ClientDataSetTit, Edt_Cliente,
                                   QStringLiteral("Informe o código do cliente."),
                                   [this] { return Descricoesf2(); }, Dtp_Devolucao))
        return;
    const QString icms = Edt_Icms->text().trimmed();
    const std::optional<double> taxa = icms.isEmpty() ? std::optional<double>(0) : br::leNumero(icms);
    if (!taxa) {
        AvisoCabDevVendasv(QStringLiteral("O ICMS % não é um número."));
        Edt_Icms->setFocus();
        return;
    }
    if (!ConfirmaGravacaoDevolucao(ChkDesconta->isChecked(), *ClientDataSet, *ClientDataSetTit))
        return;
    if (!DmQuiroval)
        return;

    CabecalhoDevolucaoVenda c;
    c.loja = Loja();
    c.nf = Edt_Nf->text().trimmed();
    c.data = Dtp_Devolucao->date();
    c.cliente = Cliente();
    c.descontaTitulos = ChkDesconta->isChecked();
    c.icms = static_cast<int>(std::lround(*taxa));
    c.icmsVazio = icms.isEmpty();
    c.contaFrete = RgFretePorConta->ItemIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0");
    c.cfop = Edt_CfOp1->text().trimmed();
    c.tipo = Edt_Pgto->text().trimmed();
    c.transportador = Edt_Transportador->text().trimmed();
    c.usuario = Frm_principal ? Frm_principal->UsuarioAtual() : QString();
    c.variasNotas = true;

    Transaction& tr = DmQuiroval->IBTransactionQuiroval;
    int numero = 0;
    try {
        numero = GravaDevolucaoVenda(tr, c, Itens(), c.descontaTitulos ? Descontos() : QList<DescontoDevolucaoVenda>{});
    } catch (const std::exception& erro) {
        DesfazTransacao(tr, erro);
        // Nothing was kept: no number to offer for deletion on leaving.
        LblBoleto->clear();
        return;
    }
    LblBoleto->setText(QString::number(numero));
    if (!GravaTransacao(tr)) {
        LblBoleto->clear();
        return;
    }
    ReabreLista(numero);
    Fecha();
}

void TFrm_CabDevVendasv::ReabreLista(int numero)
{
    ReabreListaDevolucao(Qr_CabDevVendas, numero);
}

// ------------------------------------------------------------------ leaving, keys

void TFrm_CabDevVendasv::TFrameBotoesDeBaixo1Btn_SairClick()
{
    // A failed save keeps nothing and empties the number: only a question remains.
    if (!AvisoUsuario(QStringLiteral("Deseja sair ? "), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Fecha();
}

void TFrm_CabDevVendasv::AoFechar()
{
    if (DmQuiroval)
        DesfazTransacao(DmQuiroval->IBTransactionQuiroval);
}

void TFrm_CabDevVendasv::keyPressEvent(QKeyEvent* event)
{
    if (TeclaDeEntrada(focusWidget(), event, {[this] { focusNextChild(); }, {}, {}, [this] { reject(); }}))
        return;
    QDialog::keyPressEvent(event);
}

bool TFrm_CabDevVendasv::eventFilter(QObject* watched, QEvent* event)
{
    if (FiltraCampoDeEntrada(watched, event, {[this] { focusNextChild(); }, {}, {}, {}}, avisando_, saindo_,
                             CorDeEdicaoVenda, [&] {
            if (watched == Edt_Cliente)
                Edt_ClienteExit();
            else if (watched == Dtp_Devolucao)
                Dtp_DevolucaoExit();
            else if (watched == Edt_Icms)
                Edt_IcmsExit();
            else if (watched == Edt_CfOp1 || watched == Edt_Transportador)
                Descricoesf2();
        }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void NovaDevolucaoVariasNotas(Query* lista, QWidget* pai)
{
    auto* f = Frm_CabDevVendasv = new TFrm_CabDevVendasv(pai);
    QPointer<TFrm_CabDevVendasv> guarda(f);
    f->Qr_CabDevVendas = lista;
    f->LblBoleto->clear();
    f->Dtp_Devolucao->setDate(QDate::currentDate());
    f->GpCompra->setEnabled(false);
    ui::modal(f);
    delete guarda.data();
}
