#include "returns/Unt_CabDevVendas.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/FiltroCampoEntrada.h"
#include "core/GravacaoBanco.h"
#include "core/ListaCadastro.h"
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
#include "platform/BrLocale.h"
#include "platform/Dialogs.h"
#include "returns/TabelasDevolucaoVenda.h"
#include "returns/Unt_consultaDevTitulosVendas.h"
#include "returns/Unt_detalhesDevMercVendas.h"
#include "sales/Unt_DetalhesCabVendas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

TFrm_CabDevVendas* Frm_CabDevVendas = nullptr;

namespace {

void AvisoDevVendas(const QString& texto, const QString& icone = QStringLiteral("I"))
{
    AvisoUsuario(texto, QStringLiteral("OK"), icone);
}

QLineEdit* EditDevVendas(QWidget* pai, const char* nome, int tamanho, bool maiusculas = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

// The rows of a sale's or a stored return's items, from the query's current row on, appended to
// the item table (a colour not given is empty text).
// Every row of the query appended; `quanto`, when given, says how much of a row to take (none at
// or below zero).
void AcrescentaItensDevVendas(Query& q, MemTable& t,
                              const std::function<double(const QString& produto, const QString& cor, double quantidade)>& quanto = {})
{
    {
        const DataSet::ControlsDisabled parado(t);
        for (; !q.eof(); q.next()) {
            double quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
            if (quanto) {
                quantidade = quanto(q.fieldByName(QStringLiteral("CDMRC")).asString().trimmed(),
                                    q.fieldByName(QStringLiteral("COR")).asString().trimmed(), quantidade);
                if (quantidade <= 1e-9)
                    continue;
            }
            t.append();
            t.fieldByName(QStringLiteral("item")) = q.fieldByName(QStringLiteral("ITEM")).asInteger();
            t.fieldByName(QStringLiteral("CdMrc")) = q.fieldByName(QStringLiteral("CDMRC")).asString();
            const QString cor = q.fieldByName(QStringLiteral("COR")).asString().trimmed();
            t.fieldByName(QStringLiteral("cor")) = cor.isNull() ? QStringLiteral("") : cor;
            t.fieldByName(QStringLiteral("DescrMerc")) = q.fieldByName(QStringLiteral("DESCRMERC")).asString().left(40);
            t.fieldByName(QStringLiteral("PrUnit")) = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
            t.fieldByName(QStringLiteral("Qtde")) = quantidade;
            t.fieldByName(QStringLiteral("Desconto")) = q.fieldByName(QStringLiteral("DESCONTO")).asFloat();
            t.fieldByName(QStringLiteral("cfop")) = q.fieldByName(QStringLiteral("CFOP")).asString();
            t.fieldByName(QStringLiteral("ICMS")) = q.fieldByName(QStringLiteral("ICMS")).asFloat();
            t.post();
        }
    }
    t.first();
}

} // namespace

void AbreDevolucaoVendaGravada(const QString& loja, int numero)
{
    if (!DmQuiroval)
        return;
    Query& itens = *DmQuiroval->Qr_ProdDevVendas;
    itens.close();
    itens.setSql(QStringLiteral(
        "select DEVMERCVENDAS.*, MERCAD.DESCRMERC, LOJA.FANTASIA from DEVMERCVENDAS "
        "left join MERCAD on MERCAD.CDMRC = DEVMERCVENDAS.CDMRC left join LOJA on LOJA.CDLOJA = DEVMERCVENDAS.CDLOJA "
        "where DEVMERCVENDAS.NBOLETO = :NBOLETO and DEVMERCVENDAS.CDLOJA = :CDLOJA "
        "order by DEVMERCVENDAS.ITEM, DEVMERCVENDAS.CDMRC, DEVMERCVENDAS.COR"));
    itens.setParam(QStringLiteral("NBOLETO"), numero);
    itens.setParam(QStringLiteral("CDLOJA"), loja);
    itens.open();
    Query& titulos = *DmQuiroval->Qr_DevTitulosVendas;
    titulos.close();
    titulos.setSql(QStringLiteral(
        "select DEVTITULOSVENDAS.*, CONTASARECEBER.SEQUENCIA from DEVTITULOSVENDAS "
        "left join CONTASARECEBER on CONTASARECEBER.SEQUENCIA = DEVTITULOSVENDAS.SEQCONTASRECEBER "
        "where DEVTITULOSVENDAS.NBOLETO = :NBOLETO and DEVTITULOSVENDAS.CDLOJA = :CDLOJA "
        "order by DEVTITULOSVENDAS.NPARCELA, DEVTITULOSVENDAS.SEQCONTASRECEBER"));
    titulos.setParam(QStringLiteral("NBOLETO"), numero);
    titulos.setParam(QStringLiteral("CDLOJA"), loja);
    titulos.open();
}

TFrm_CabDevVendas::TFrm_CabDevVendas(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_CabDevVendas"));
    setWindowTitle(QStringLiteral("Inclusão de devolução de vendas de uma nota "));
    new TGuardaJanela(this);

    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("PnlCabecalho"));
    corpo->setGeometry(4, 4, 900, 250);
    TGradeTela g(corpo, 2, 2, 90);

    LblBoleto = CriaRotuloTela(corpo, "LblBoleto", 90);
    g.campo(QStringLiteral("Nº Devolução"), LblBoleto);
    Edt_Venda = EditDevVendas(corpo, "Edt_Venda", 10);
    AceitaSoNumeros(Edt_Venda);
    BtnVenda = CriaBotaoTela(corpo, "BtnVenda", QStringLiteral("..."));
    LblCliente = CriaRotuloTela(corpo, "LblCliente", 200);
    g.codigo(QStringLiteral("Nº Espelho"), Edt_Venda, BtnVenda, LblCliente);

    GpCompra = new QGroupBox(corpo);
    GpCompra->setObjectName(QStringLiteral("GpCompra"));
    auto* linhaCompra = new QHBoxLayout(GpCompra);
    linhaCompra->setContentsMargins(4, 2, 4, 2);
    Dtp_Devolucao = new QDateEdit(GpCompra);
    Dtp_Devolucao->setObjectName(QStringLiteral("Dtp_Devolucao"));
    Dtp_Devolucao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Devolucao->setCalendarPopup(true);
    Dtp_Devolucao->setDate(QDate::currentDate());
    edt_NfeVenda = EditDevVendas(GpCompra, "edt_NfeVenda", 10);
    edt_NfeVenda->setReadOnly(true);
    edt_NfeVenda->setMinimumWidth(100);
    Edt_Nf = EditDevVendas(GpCompra, "Edt_Nf", 10);
    Edt_Nf->setMinimumWidth(100);
    for (auto [rotulo, w] : {std::pair<const char*, QWidget*>{"Data", Dtp_Devolucao}, {"NFe Venda", edt_NfeVenda},
                             {"NFe Entrada", Edt_Nf}}) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), GpCompra);
        linhaCompra->addWidget(l);
        linhaCompra->addWidget(w);
    }
    g.sozinho(GpCompra, 2);

    RgCarregar = new TRadioGroup(QStringLiteral("Carregar produtos"), {QStringLiteral("Sim"), QStringLiteral("Não")}, corpo);
    RgCarregar->setObjectName(QStringLiteral("RgCarregar"));
    RgCarregar->setItemIndex(0);
    g.sozinho(RgCarregar);
    RgFretePorConta = new TRadioGroup(QStringLiteral("Frete por Conta"),
                                      {QStringLiteral("Emitente"), QStringLiteral("Destinatário")}, corpo);
    RgFretePorConta->setObjectName(QStringLiteral("RgFretePorConta"));
    RgFretePorConta->setItemIndex(0);
    g.sozinho(RgFretePorConta);

    Edt_CfOp1 = EditDevVendas(corpo, "Edt_CfOp1", 8);
    BitBtn2 = CriaBotaoTela(corpo, "BitBtn2", QStringLiteral("..."));
    LblOperacao = CriaRotuloTela(corpo, "LblOperacao", 200);
    g.codigo(QStringLiteral("CFOP"), Edt_CfOp1, BitBtn2, LblOperacao);
    Edt_Transportador = EditDevVendas(corpo, "Edt_Transportador", kDigitosCodigoFornecedor, false);
    AceitaSoNumeros(Edt_Transportador);
    BtnTransp = CriaBotaoTela(corpo, "BtnTransp", QStringLiteral("..."));
    LblNome = CriaRotuloTela(corpo, "LblNome", 200);
    g.codigo(QStringLiteral("Transportador"), Edt_Transportador, BtnTransp, LblNome, 1,
             QStringLiteral("Nome / Razão Social"));

    QGroupBox* credito = CriaCreditoDevolucaoVenda(corpo, ChkDesconta, BtnTitulos);
    g.sozinho(credito);
    Edt_Obs = EditDevVendas(corpo, "Edt_Obs", 60);
    g.campo(QStringLiteral("Observação"), Edt_Obs);
    Edt_Pgto = EditDevVendas(this, "Edt_Pgto", 1);
    Edt_Pgto->setText(QStringLiteral("0"));
    Edt_Pgto->hide();
    Edt_Icms = EditDevVendas(this, "Edt_Icms", 6);
    Edt_Icms->setText(QStringLiteral("0,00"));
    Edt_Icms->hide();
    g.fim();

    ClientDataSet = CriaItensDevolucaoVenda(this);
    ClientDataSetTit = CriaTitulosDevolucaoVenda(this);

    Dbg_Grid = CriaGradeDevolucaoVenda(this, ClientDataSet, QRect(4, 260, 900, 250),
                                       {QStringLiteral("item"), QStringLiteral("CdMrc"), QStringLiteral("cor"), QStringLiteral("DescrMerc"),
                                       QStringLiteral("Qtde"), QStringLiteral("PrUnit"), QStringLiteral("Total"), QStringLiteral("cfop"),
                                       QStringLiteral("ICMS")},
                                       {QStringLiteral("Item"), QStringLiteral("Cód Produto"), QStringLiteral("Embalagem"),
                                       QStringLiteral("Descrição"), QStringLiteral("Qtde"), QStringLiteral("Preço Unitário"),
                                       QStringLiteral("Total"), QStringLiteral("CFOP"), QStringLiteral("ICMS %")},
                                       Modelo);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { protegido([this] { AlterarClick(); }); });

    LblTotal = CriaTotalDevolucaoVenda(this, 600, 516);

    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setGeometry(4, 544, 785, 64);

    auto liga = [this](QPushButton* b, void (TFrm_CabDevVendas::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    liga(BtnVenda, &TFrm_CabDevVendas::BtnVendaClick);
    liga(BtnTransp, &TFrm_CabDevVendas::BtnTranspClick);
    liga(BitBtn2, &TFrm_CabDevVendas::BitBtn2Click);
    liga(BtnTitulos, &TFrm_CabDevVendas::BtnTitulosClick);
    connect(ChkDesconta, &QCheckBox::toggled, this, [this] { ChkDescontaClick(); });
    auto painel = [this](TBotaoPainel* b, void (TFrm_CabDevVendas::*acao)()) {
        connect(b, &TBotaoPainel::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    painel(TFrameBotoesDeBaixo1->Btn_Incluir, &TFrm_CabDevVendas::IncluirClick);
    painel(TFrameBotoesDeBaixo1->Btn_Alterar, &TFrm_CabDevVendas::AlterarClick);
    painel(TFrameBotoesDeBaixo1->Btn_Excluir, &TFrm_CabDevVendas::ExcluirClick);
    painel(TFrameBotoesDeBaixo1->Btn_Salvar, &TFrm_CabDevVendas::TFrameBotoesDeBaixo1Btn_SalvarClick);
    painel(TFrameBotoesDeBaixo1->Btn_Sair, &TFrm_CabDevVendas::TFrameBotoesDeBaixo1Btn_SairClick);

    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    Dtp_Devolucao->installEventFilter(this);
    setFixedSize(908, 612);
}

TFrm_CabDevVendas::~TFrm_CabDevVendas()
{
    if (Frm_CabDevVendas == this)
        Frm_CabDevVendas = nullptr;
}

bool TFrm_CabDevVendas::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

bool TFrm_CabDevVendas::VariasNotas() const
{
    if (Inclusao() || !DmQuiroval)
        return false;
    bool numero = false;
    const int venda = Edt_Venda->text().trimmed().toInt(&numero);
    return !numero
        || BuscaLinha(DmQuiroval->DbQuiroval,
                      QStringLiteral("select 1 from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO and TBOLETO = 'V' "
                                     "and CDCLIE = :CDCLIE"),
                      {{QStringLiteral("CDLOJA"), Loja()}, {QStringLiteral("NBOLETO"), venda}, {QStringLiteral("CDCLIE"), CdClie}})
               .isEmpty();
}

int TFrm_CabDevVendas::NumeroDevolucao() const
{
    return LblBoleto->text().trimmed().toInt();
}

QString TFrm_CabDevVendas::Loja() const
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QList<ItemDevolucaoVenda> TFrm_CabDevVendas::Itens() const
{
    return ItensDaTabelaDevolucao(*ClientDataSet);
}

QList<DescontoDevolucaoVenda> TFrm_CabDevVendas::Descontos() const
{
    return DescontosDaTabelaDevolucao(*ClientDataSetTit);
}

// ------------------------------------------------------------------ opening

void TFrm_CabDevVendas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

void TFrm_CabDevVendas::FormShow()
{
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    move(105, 113);
    ClientDataSet->emptyTable();
    ClientDataSetTit->emptyTable();
    BtnTitulos->setEnabled(ChkDesconta->isChecked());
    if (!Inclusao()) {
        if (NumeroDevolucao() > 0)
            AbreDevolucaoVendaGravada(Loja(), NumeroDevolucao());
        CarregaProdutos();
        CarregaTitulos();
    }
    {
        const QScopedValueRollback<bool> avisando(avisando_, true);
        Descricoesf2();
    }
    Totaliza();
    if (Inclusao())
        Edt_Venda->setFocus();
    // A return of several notes shows its own note where a sale's number would be.
    if (VariasNotas())
        for (QLabel* rotulo : findChildren<QLabel*>())
            if (rotulo->buddy() == Edt_Venda)
                rotulo->setText(QStringLiteral("N.F."));
}

void TFrm_CabDevVendas::CarregaProdutos()
{
    if (!DmQuiroval || !DmQuiroval->Qr_ProdDevVendas->active())
        return;
    Query& q = *DmQuiroval->Qr_ProdDevVendas;
    q.first();
    AcrescentaItensDevVendas(q, *ClientDataSet);
}

void TFrm_CabDevVendas::CarregaTitulos()
{
    MemTable& t = *ClientDataSetTit;
    t.emptyTable();
    if (!DmQuiroval || !DmQuiroval->Qr_DevTitulosVendas->active())
        return;
    Query& q = *DmQuiroval->Qr_DevTitulosVendas;
    const DataSet::ControlsDisabled parado(t);
    for (q.first(); !q.eof(); q.next()) {
        t.append();
        t.fieldByName(QStringLiteral("NPARCELA")) = q.fieldByName(QStringLiteral("NPARCELA")).asInteger();
        t.fieldByName(QStringLiteral("SeqContasaReceber")) = q.fieldByName(QStringLiteral("SEQCONTASRECEBER")).asInteger();
        t.fieldByName(QStringLiteral("obs")) = q.fieldByName(QStringLiteral("OBS")).asString();
        t.fieldByName(QStringLiteral("Descontar")) = q.fieldByName(QStringLiteral("VALORADESCONTAR")).asFloat();
        t.fieldByName(QStringLiteral("CdMpg")) = q.fieldByName(QStringLiteral("CDMPG")).asString();
        t.fieldByName(QStringLiteral("dtvnc")) = q.fieldByName(QStringLiteral("DTVENC")).value();
        t.post();
    }
    t.first();
}

void TFrm_CabDevVendas::Totaliza()
{
    LblTotal->setText(FormataCentavos(TotalDevolucaoVenda(Itens())));
}

bool TFrm_CabDevVendas::TotalBateComTotalTitulos() const
{
    return TotaisDevolucaoBatem(*ClientDataSet, *ClientDataSetTit);
}

// ------------------------------------------------------------------ the codes

bool TFrm_CabDevVendas::Descricoesf2()
{
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    const QScopedValueRollback<bool> avisando(avisando_, true);

    if (!ConfereTransportadorDevolucao(Edt_Transportador, LblNome) || !ConfereCfopDevolucao(Edt_CfOp1, LblOperacao))
        return false;

    // A stored return keeps its client: one of several notes carries its own note number, no sale.
    if (!Inclusao()) {
        LblCliente->setText(BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), db,
                                       QString::number(CdClie)));
        return true;
    }
    const QString venda = Edt_Venda->text().trimmed();
    if (venda.isEmpty()) {
        LblCliente->clear();
        return true;
    }
    bool ok = false;
    const int numero = venda.toInt(&ok);
    const QVariantMap r =
        ok ? BuscaLinha(db,
                        QStringLiteral("select CDCLIE from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                                       "and TBOLETO = 'V'"),
                        {{QStringLiteral("CDLOJA"), Loja()}, {QStringLiteral("NBOLETO"), numero}})
           : QVariantMap();
    if (r.isEmpty()) {
        QApplication::beep();
        LblCliente->clear();
        AvisoDevVendas(QStringLiteral("A venda não foi cadastrada."));
        if (Edt_Venda->isEnabled())
            Edt_Venda->setFocus();
        return false;
    }
    CdClie = static_cast<int>(dbvalue::toInt64(r.value(QStringLiteral("CDCLIE"))));
    LblCliente->setText(BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), db,
                                   QString::number(CdClie)));
    return true;
}

void TFrm_CabDevVendas::CarregaProdDaVenda()
{
    if (!DmQuiroval)
        return;
    Database& db = DmQuiroval->DbQuiroval;
    const QVariantMap cab = BuscaLinha(db,
                                       QStringLiteral("select NFE from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                                                      "and TBOLETO = 'V'"),
                                       {{QStringLiteral("CDLOJA"), Loja()}, {QStringLiteral("NBOLETO"), Edt_Venda->text().trimmed().toInt()}});
    edt_NfeVenda->setText(dbvalue::toString(cab.value(QStringLiteral("NFE"))).trimmed());
    Query q(db, DmQuiroval->IBTransactionQuiroval);
    q.setSql(QStringLiteral(
        "select MERCVENDAS.ITEM, MERCVENDAS.CDMRC, MERCVENDAS.COR, MERCVENDAS.QUANTIDADE, MERCVENDAS.PRUNIT, "
        "MERCVENDAS.DESCONTO, MERCVENDAS.CFOP, MERCVENDAS.ICMS, MERCAD.DESCRMERC from MERCVENDAS "
        "left join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC where MERCVENDAS.CDLOJA = :CDLOJA "
        "and MERCVENDAS.NBOLETO = :NBOLETO and coalesce(MERCVENDAS.TBOLETO, 'V') = 'V' order by MERCVENDAS.ITEM"));
    q.setParam(QStringLiteral("CDLOJA"), Loja());
    q.setParam(QStringLiteral("NBOLETO"), Edt_Venda->text().trimmed().toInt());
    q.open();
    if (q.eof())
        return;
    // Each row brings what is left of it: what earlier returns of either kind took back is not
    // offered again.
    std::map<QString, double> restos;
    AcrescentaItensDevVendas(q, *ClientDataSet, [&](const QString& produto, const QString& cor, double quantidade) {
        const QString chave = produto.toUpper() + QLatin1Char('\x1f') + cor.toUpper();
        if (!restos.count(chave))
            restos[chave] = QuantidadeADevolver(DmQuiroval->IBTransactionQuiroval, Loja(), Edt_Venda->text(), CdClie, produto,
                                                cor, 0)
                                .resto;
        const double leva = std::min(quantidade, restos[chave]);
        restos[chave] -= leva;
        return leva;
    });
    if (ClientDataSet->isEmpty())
        AvisoDevVendas(QStringLiteral("Os produtos desta venda já foram todos devolvidos."));
}

void TFrm_CabDevVendas::TravaVenda()
{
    Edt_Venda->setEnabled(false);
    BtnVenda->setEnabled(false);
}

bool TFrm_CabDevVendas::Edt_VendaExit()
{
    if (!Descricoesf2())
        return false;
    if (Inclusao() && Edt_Venda->isEnabled() && !Edt_Venda->text().trimmed().isEmpty()) {
        // A sale whose items were loaded is locked: leaving the field again never loads them twice.
        if (RgCarregar->ItemIndex() == 0) {
            CarregaProdDaVenda();
            TravaVenda();
        }
        Totaliza();
        GpCompra->setEnabled(true);
    }
    return true;
}

void TFrm_CabDevVendas::Dtp_DevolucaoExit()
{
    DataDevolucaoAceita(Dtp_Devolucao);
}

// ------------------------------------------------------------------ lookups

void TFrm_CabDevVendas::BtnVendaClick()
{
    BuscaTelaCampo b{DmQuiroval->Qr_CabVendas,
                     QStringLiteral("select CABVENDAS.NBOLETO, CABVENDAS.NF, CABVENDAS.NFE, CABVENDAS.DTVND, CLIENTES.FANTASIA "
                                    "from CABVENDAS left join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE "
                                    "left join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM "
                                    "where CABVENDAS.TBOLETO = 'V' and CABVENDAS.CDLOJA = :CDLOJA"),
                     QStringLiteral("CABVENDAS left join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE "
                                    "left join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM"),
                     QStringLiteral("CABVENDAS.NBOLETO, CABVENDAS.NF, CABVENDAS.NFE, CABVENDAS.DTVND, CLIENTES.FANTASIA"),
                     QStringLiteral("where CABVENDAS.TBOLETO = 'V' and CABVENDAS.CDLOJA = :CDLOJA"),
                     QStringLiteral(" order by CABVENDAS.NBOLETO desc"),
                     {{QStringLiteral("NBoleto"), QStringLiteral("Numero da Venda"), 145},
                      {QStringLiteral("Nf"), QStringLiteral("Nota Fiscal"), 113},
                      {QStringLiteral("Nfe"), QStringLiteral("Nf-e"), 113},
                      {QStringLiteral("DtVnd"), QStringLiteral("Data venda")},
                      {QStringLiteral("Fantasia"), QStringLiteral("Cliente"), 615}},
                     QStringLiteral("NBoleto"),
                     {},
                     QStringLiteral("Venda"),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em vendas"),
                     {{QStringLiteral("CDLOJA"), Loja()}}};
    {
        const QScopedValueRollback<bool> avisando(avisando_, true);
        AbreBusca(b, Edt_Venda, nullptr);
    }
    if (Edt_Venda->text().trimmed().isEmpty() || !Edt_VendaExit() || !Inclusao())
        return;
    {
        TravaVenda();
        CarregaTitulos();
        GpCompra->setEnabled(true);
    }
}

void TFrm_CabDevVendas::BtnTranspClick()
{
    BuscaTransportadorDevolucaoVenda(Edt_Transportador, LblNome);
}

void TFrm_CabDevVendas::BitBtn2Click()
{
    BuscaCfopDevolucaoVenda(Edt_CfOp1, LblOperacao);
}

void BuscaCfopDevolucaoVenda(QLineEdit* destino, QLabel* rotulo)
{
    BuscaTelaCampo b{DmQuiroval->Qr_OpFiscal, QStringLiteral("select * from OpFiscal where TIPO = 4"), QStringLiteral("OpFiscal"),
                     {}, QStringLiteral("where TIPO = 4"), QStringLiteral(" order by CfOp"),
                     {{QStringLiteral("cfOp"), QStringLiteral("Código")}, {QStringLiteral("DescrOp"), QStringLiteral("Descrição"), 835}},
                     QStringLiteral("CfOp"), QStringLiteral("DescrOp"), QStringLiteral("CFOP"), {}, false, {},
                     QStringLiteral("Pesquisa em CFOP")};
    AbreBusca(b, destino, rotulo);
}

// ------------------------------------------------------------------ discounts

void TFrm_CabDevVendas::ChkDescontaClick()
{
    BtnTitulos->setEnabled(ChkDesconta->isChecked());
}

void TFrm_CabDevVendas::BtnTitulosClick()
{
    AbreTitulosDevolucaoVenda(this, LblTotal, ChkDesconta);
}

// ------------------------------------------------------------------ items

void TFrm_CabDevVendas::AbreItem(bool inclusao)
{
    MemTable& t = *ClientDataSet;
    auto* d = Frm_DetalhesDevMercVendas = new TFrm_DetalhesDevMercVendas(this);
    QPointer<TFrm_DetalhesDevMercVendas> guarda(d);
    PreparaItemDevolucao(d, {d->Edt_Produto, d->BtnProduto, d->Edt_Qtde, d->Edt_PrecoUnit, d->Edt_CfOp, d->Edt_Icms}, t, inclusao,
                         true);
    ui::modal(d);
    delete guarda.data();
    Totaliza();
}

void TFrm_CabDevVendas::IncluirClick()
{
    AbreItem(true);
}

void TFrm_CabDevVendas::AlterarClick()
{
    if (ClientDataSet->isEmpty()) {
        AvisoDevVendas(QStringLiteral("Arquivo vazio."));
        return;
    }
    AbreItem(false);
}

void TFrm_CabDevVendas::ExcluirClick()
{
    if (ExcluiItensSelecionadosDevolucao(Dbg_Grid, *ClientDataSet))
        Totaliza();
}

// ------------------------------------------------------------------ save

void TFrm_CabDevVendas::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    // What leaving a field refuses is refused here too, whichever field was typed last.
    if (!DevolucaoProntaParaGravar(ChkDesconta, *ClientDataSet, *ClientDataSetTit, Edt_Venda,
                                   QStringLiteral("Informe o número da venda."),
                                   [this] { return Descricoesf2(); }, Dtp_Devolucao))
        return;
    if (!ConfirmaGravacaoDevolucao(ChkDesconta->isChecked(), *ClientDataSet, *ClientDataSetTit))
        return;
    if (!DmQuiroval)
        return;

    CabecalhoDevolucaoVenda c;
    c.numero = Inclusao() ? 0 : NumeroDevolucao();
    c.loja = Loja();
    c.nf = Edt_Venda->text().trimmed();
    c.data = Dtp_Devolucao->date();
    c.cliente = CdClie;
    c.descontaTitulos = ChkDesconta->isChecked();
    c.nf1 = Edt_Nf->text().trimmed();
    c.icms = 0;
    c.contaFrete = RgFretePorConta->ItemIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0");
    c.cfop = Edt_CfOp1->text().trimmed();
    c.tipo = Edt_Pgto->text().trimmed().isEmpty() ? QStringLiteral("0") : Edt_Pgto->text().trimmed();
    c.obs = Edt_Obs->text();
    c.transportador = Edt_Transportador->text().trimmed();
    c.usuario = Frm_principal ? Frm_principal->UsuarioAtual() : QString();

    Transaction& tr = DmQuiroval->IBTransactionQuiroval;
    const QString rotuloAntes = LblBoleto->text();
    int numero = 0;
    try {
        numero = GravaDevolucaoVenda(tr, c, Itens(), Descontos());
    } catch (const std::exception& erro) {
        DesfazTransacao(tr, erro);
        LblBoleto->setText(rotuloAntes);
        return;
    }
    LblBoleto->setText(QString::number(numero));
    if (!GravaTransacao(tr)) {
        // The return was not saved: the window is what it was before the save.
        LblBoleto->setText(rotuloAntes);
        return;
    }
    ReabreLista(numero);
    Fecha();
}

void TFrm_CabDevVendas::ReabreLista(int numero)
{
    ReabreListaDevolucao(Qr_CabDevVendas, numero);
}

// ------------------------------------------------------------------ leaving, keys

void TFrm_CabDevVendas::TFrameBotoesDeBaixo1Btn_SairClick()
{
    const int numero = NumeroDevolucao();
    if (numero > 0 && DmQuiroval && ItensDaDevolucaoVenda(DmQuiroval->IBTransactionQuiroval, Loja(), numero).isEmpty()) {
        if (!AvisoUsuario(QStringLiteral("A devolução está sem produtos. Se sair este boleto será excluido. Confirma ? "),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return;
        Transaction& tr = DmQuiroval->IBTransactionQuiroval;
        try {
            RemoveDevolucaoVendaSemItens(tr, Loja(), numero);
        } catch (const std::exception& erro) {
            DesfazTransacao(tr, erro);
            return;
        }
        if (!GravaTransacao(tr))
            return;
        ReabreLista(0);
        Fecha();
        return;
    }
    // What the tables hold unsaved is left unsaved: the header never says what its rows do not.
    if (!AvisoUsuario(QStringLiteral("Deseja sair ? "), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Fecha();
}

void TFrm_CabDevVendas::AoFechar()
{
    if (DmQuiroval)
        DesfazTransacao(DmQuiroval->IBTransactionQuiroval);
}

void TFrm_CabDevVendas::keyPressEvent(QKeyEvent* event)
{
    if (TeclaDeEntrada(focusWidget(), event, {[this] { focusNextChild(); }, {}, {}, [this] { reject(); }}))
        return;
    QDialog::keyPressEvent(event);
}

bool TFrm_CabDevVendas::eventFilter(QObject* watched, QEvent* event)
{
    if (FiltraCampoDeEntrada(watched, event, {[this] { focusNextChild(); }, {}, {}, {}}, avisando_, saindo_,
                             CorDeEdicaoVenda, [&] {
            if (watched == Edt_Venda)
                Edt_VendaExit();
            else if (watched == Dtp_Devolucao)
                Dtp_DevolucaoExit();
            else if (watched == Edt_CfOp1 || watched == Edt_Transportador)
                Descricoesf2();
        }))
        return true;
    return QDialog::eventFilter(watched, event);
}
