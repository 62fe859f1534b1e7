#include "orders/Unt_CabOrcVendas1.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/CamposTitulo.h"
#include "orders/ImpressaoOrcamento40.h"
#include "orders/RegrasOrcamentos.h"
#include "orders/Unt_CabOrcVendas.h"
#include "orders/Unt_DetalhesOrcMerc1.h"
#include "platform/BrLocale.h"
#include "platform/Dialogs.h"

#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

TFrm_CabOrcVendas1* Frm_CabOrcVendas1 = nullptr;

namespace {

Transaction& TransacaoCabOrcVendas1()
{
    return DmQuiroval->IBTransactionQuiroval;
}

QString LojaCabOrcVendas1()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QStringLiteral("001");
}

// The line fields, in the grid's order; Embalagem, CdmrcFrn and PrazoEntrega are kept hidden so
// that a quote made in the quote form keeps them when its lines are written again here.
const char* const kCamposCabOrcVendas1[] = {"SeqCadastro", "cdmrc", "Descricao", "QtOrcamento", "PrUnit", "Total", "Marca"};
const char* const kTitulosCabOrcVendas1[] = {"Ítem", "Código", "Descrição", "Qtde", "Preço Unitário", "Total", "Marca"};

void EscreveLinhaCabOrcVendas1(MemTable& t, const LinhaOrcamento& l)
{
    t.fieldByName(QStringLiteral("cdmrc")).setValue(l.produto);
    t.fieldByName(QStringLiteral("Descricao")).setValue(l.descricao);
    t.fieldByName(QStringLiteral("Marca")).setValue(l.marca);
    t.fieldByName(QStringLiteral("QtOrcamento")).setValue(l.quantidade);
    t.fieldByName(QStringLiteral("PrUnit")).setValue(l.prUnit);
    t.fieldByName(QStringLiteral("Desconto")).setValue(l.desconto);
}

QString MoedaCabOrcVendas1(double v)
{
    return br::formatFloat(QStringLiteral("###,##0.00"), v);
}

} // namespace

TFrm_CabOrcVendas1::TFrm_CabOrcVendas1(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_CabOrcVendas1"));
    setGeometry(105, 113, 922, 613);
    new TGuardaJanela(this);
    RotuloEm(this, QStringLiteral("Nº Orçamento"), 10, 8);
    LblOrcamento = RotuloEm(this, QString(), 100, 8);
    LblOrcamento->setObjectName(QStringLiteral("LblOrcamento"));
    LblOrcamento->setMinimumWidth(80);
    RotuloEm(this, QStringLiteral("Data"), 10, 30);
    Dtp_Data = new QDateEdit(QDate::currentDate(), this);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Data->setGeometry(10, 48, 110, 22);
    Dtp_Data->installEventFilter(this);
    RotuloEm(this, QStringLiteral("Representante"), 130, 30);
    Edt_CdCom = new QLineEdit(this);
    Edt_CdCom->setObjectName(QStringLiteral("Edt_CdCom"));
    Edt_CdCom->setGeometry(130, 48, 50, 22);
    Edt_CdCom->setMaxLength(3);
    Edt_CdCom->installEventFilter(this);
    ForcaMaiusculas(Edt_CdCom);
    BtnComis = new QToolButton(this);
    BtnComis->setObjectName(QStringLiteral("BtnComis"));
    BtnComis->setText(QStringLiteral("..."));
    BtnComis->setToolTip(QStringLiteral("Pesquisa Comissionados"));
    BtnComis->setGeometry(182, 48, 24, 22);
    BtnComis->setFocusPolicy(Qt::NoFocus);
    LblComis = RotuloEm(this, QString(), 212, 52);
    LblComis->setObjectName(QStringLiteral("LblComis"));
    LblComis->setMinimumWidth(260);

    auto* prazos = new QGroupBox(QStringLiteral("Prazo de pagamento (Parcelas)"), this);
    prazos->setGeometry(10, 78, 900, 62);
    for (int i = 1; i <= 12; ++i) {
        RotuloEm(prazos, QStringLiteral("%1ª").arg(i), 10 + (i - 1) * 72, 18);
        auto* e = new QLineEdit(prazos);
        e->setObjectName(QStringLiteral("Edt_prazo%1").arg(i));
        e->setGeometry(34 + (i - 1) * 72, 16, 40, 22);
        e->setMaxLength(3);
        AceitaSoNumeros(e);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, &TFrm_CabOrcVendas1::HabilitaSalvar);
        Edt_prazo << e;
    }
    connect(Edt_CdCom, &QLineEdit::textEdited, this, &TFrm_CabOrcVendas1::HabilitaSalvar);

    auto* totais = new QGroupBox(QStringLiteral("Totais "), this);
    totais->setGeometry(620, 490, 290, 52);
    RotuloEm(totais, QStringLiteral("Sub Total"), 10, 20);
    LBlSub = RotuloEm(totais, QStringLiteral("0,00"), 70, 20);
    LBlSub->setObjectName(QStringLiteral("LBlSub"));
    LBlSub->setMinimumWidth(70);
    RotuloEm(totais, QStringLiteral("Total"), 150, 20);
    lbltotal = RotuloEm(totais, QStringLiteral("0,00"), 190, 20);
    lbltotal->setObjectName(QStringLiteral("lbltotal"));
    lbltotal->setMinimumWidth(90);

    EdtFoco = new QLineEdit(this);
    EdtFoco->setGeometry(-100, -100, 10, 10);

    ClientDataSet = new MemTable(this);
    // The description as wide as the stored column: a quote of the quote form keeps its longer ones.
    DefineCamposDaLinha(*ClientDataSet, {{"SeqCadastro", FieldType::Integer}, {"cdmrc", FieldType::String, 14},
                                         {"Descricao", FieldType::String, 70}, {"Marca", FieldType::String, 20},
                                         {"QtOrcamento", FieldType::Float}, {"PrUnit", FieldType::Float},
                                         {"Desconto", FieldType::Float}, {"Embalagem", FieldType::String, 10},
                                         {"CdmrcFrn", FieldType::String, 25}, {"PrazoEntrega", FieldType::String, 10}});
    ClientDataSet->addCalcField(QStringLiteral("Total"), FieldType::Float);
    ClientDataSet->setOnCalcFields([](DataSet& d) {
        d.fieldByName(QStringLiteral("Total")).setValue(TotalLiquidoDaLinha(d, "PrUnit", "Desconto", "QtOrcamento"));
    });
    ClientDataSet->createDataSet();
    ClientDataSet->setIndexFieldNames(QStringLiteral("SeqCadastro"));
    FormataMoedaDaLinha(*ClientDataSet, {"PrUnit", "Desconto", "Total"});
    if (Frm_principal && !Frm_principal->FormatoDecimais.isEmpty())
        ClientDataSet->setDisplayFormat(QStringLiteral("QtOrcamento"), Frm_principal->FormatoDecimais);
    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(10, 148, 900, 336);
    Modelo = new DataSetModel(ClientDataSet, this);
    QStringList campos, titulos;
    for (int i = 0; i < 7; ++i) {
        campos << QLatin1String(kCamposCabOrcVendas1[i]);
        titulos << QString::fromUtf8(kTitulosCabOrcVendas1[i]);
    }
    Modelo->setColumns(campos, titulos);
    Dbg_Grid->setModel(Modelo);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (Frm_principal && Frm_principal->MostraHint != QLatin1String("N"))
        Dbg_Grid->setToolTip(QStringLiteral("Informação\nClique no título do campo para \ncolocar na ordem desejada"));

    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setGeometry(10, 545, 785, 64);
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(false);

    connect(BtnComis, &QToolButton::clicked, this, &TFrm_CabOrcVendas1::MenuItem1Click);
    connect(TFrameBotoesDeBaixo1->Btn_Incluir, &TBotaoPainel::clicked, this,
            &TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_IncluirClick);
    connect(TFrameBotoesDeBaixo1->Btn_Alterar, &TBotaoPainel::clicked, this,
            &TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_AlterarClick);
    connect(TFrameBotoesDeBaixo1->Btn_Excluir, &TBotaoPainel::clicked, this,
            &TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_ExcluirClick);
    connect(TFrameBotoesDeBaixo1->Btn_Salvar, &TBotaoPainel::clicked, this,
            &TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_SalvarClick);
    connect(TFrameBotoesDeBaixo1->Btn_Sair, &TBotaoPainel::clicked, this,
            &TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_SairClick);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, &TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_AlterarClick);
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrm_CabOrcVendas1::Dbg_GridTitleClick);
}

TFrm_CabOrcVendas1::~TFrm_CabOrcVendas1()
{
    if (Frm_CabOrcVendas1 == this)
        Frm_CabOrcVendas1 = nullptr;
}

bool TFrm_CabOrcVendas1::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

void TFrm_CabOrcVendas1::HabilitaSalvar()
{
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
}

QList<LinhaOrcamento> TFrm_CabOrcVendas1::Linhas() const
{
    QList<LinhaOrcamento> linhas;
    MemTable& t = *ClientDataSet;
    const int atual = t.recNo();
    const DataSet::ControlsDisabled percurso(t);
    for (t.first(); !t.eof(); t.next()) {
        LinhaOrcamento l;
        l.seqCadastro = l.item = t.fieldByName(QStringLiteral("SeqCadastro")).asInteger();
        l.produto = t.fieldByName(QStringLiteral("cdmrc")).asString();
        l.descricao = t.fieldByName(QStringLiteral("Descricao")).asString();
        l.marca = t.fieldByName(QStringLiteral("Marca")).asString();
        l.quantidade = t.fieldByName(QStringLiteral("QtOrcamento")).asFloat();
        l.prUnit = t.fieldByName(QStringLiteral("PrUnit")).asFloat();
        l.desconto = t.fieldByName(QStringLiteral("Desconto")).asFloat();
        l.embalagem = t.fieldByName(QStringLiteral("Embalagem")).asString();
        l.codigoFabricante = t.fieldByName(QStringLiteral("CdmrcFrn")).asString();
        l.prazoEntrega = t.fieldByName(QStringLiteral("PrazoEntrega")).asString();
        linhas << l;
    }
    if (atual >= 0)
        t.moveTo(atual);
    return linhas;
}

bool TFrm_CabOrcVendas1::TemProduto(const QString& produto) const
{
    const QList<LinhaOrcamento> linhas = Linhas();
    return std::any_of(linhas.begin(), linhas.end(), [&](const LinhaOrcamento& l) { return l.produto == produto; });
}

void TFrm_CabOrcVendas1::AdicionaLinha(const LinhaOrcamento& l)
{
    int maior = 0;
    for (const LinhaOrcamento& existente : Linhas())
        maior = std::max(maior, existente.seqCadastro);
    MemTable& t = *ClientDataSet;
    t.append();
    t.fieldByName(QStringLiteral("SeqCadastro")).setValue(maior + 1);
    t.fieldByName(QStringLiteral("Embalagem")).setValue(l.embalagem);
    t.fieldByName(QStringLiteral("CdmrcFrn")).setValue(l.codigoFabricante);
    t.fieldByName(QStringLiteral("PrazoEntrega")).setValue(l.prazoEntrega);
    EscreveLinhaCabOrcVendas1(t, l);
    t.post();
    t.locate(QStringLiteral("SeqCadastro"), maior + 1);
}

void TFrm_CabOrcVendas1::AlteraLinhaAtual(const LinhaOrcamento& l)
{
    ClientDataSet->edit();
    EscreveLinhaCabOrcVendas1(*ClientDataSet, l);
    ClientDataSet->post();
    ClientDataSet->locate(QStringLiteral("cdmrc"), l.produto);
}

void TFrm_CabOrcVendas1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TFrm_CabOrcVendas1::FormShow()
{
    bool ok = false;
    const int numero = LblOrcamento->text().trimmed().toInt(&ok);
    if (!Inclusao() && ok && ClientDataSet->isEmpty())
        protegido([&] { LinhasLidas = CarregaClientDataSet(numero); });
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    Descricoesf2();
    totaliza();
    ClientDataSet->first();
    Dtp_Data->setFocus();
}

QList<LinhaOrcamento> TFrm_CabOrcVendas1::CarregaClientDataSet(int numero)
{
    const QList<LinhaOrcamento> linhas = TOrcamentosVenda(TransacaoCabOrcVendas1()).CarregaLinhas(numero, LojaCabOrcVendas1());
    for (const LinhaOrcamento& l : linhas)
        AdicionaLinha(l);
    ClientDataSet->first();
    return linhas;
}

void TFrm_CabOrcVendas1::totaliza()
{
    double total = 0;
    for (const LinhaOrcamento& l : Linhas())
        total += l.total();
    LBlSub->setText(br::number(total, 2));
    lbltotal->setText(br::number(total, 2));
}

bool TFrm_CabOrcVendas1::Descricoesf2()
{
    return ConfereRepresentanteOrcamento(Edt_CdCom, LblComis, Inclusao());
}

void TFrm_CabOrcVendas1::MenuItem1Click()
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Func;
    busca.sql = QStringLiteral("select * from COMIS where STATUS = 'A'");
    busca.tabela = QStringLiteral("COMIS");
    busca.condicao = QStringLiteral("where STATUS = 'A'");
    busca.colunas = {{QStringLiteral("CDCOM"), QStringLiteral("Código")},
                     {QStringLiteral("NOMECOMIS"), QStringLiteral("Descrição"), 820}};
    busca.chave = QStringLiteral("CDCOM");
    busca.descricao = QStringLiteral("NOMECOMIS");
    busca.titulo = QStringLiteral("Representantes");
    busca.tituloPesquisa = QStringLiteral("Pesquisa em representante");
    protegido([&] { AbreBusca(busca, Edt_CdCom, LblComis); });
    Edt_CdCom->setFocus();
}

void TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_IncluirClick()
{
    auto* d = Frm_DetalhesOrcMerc1 = new TFrm_DetalhesOrcMerc1(this);
    d->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    ui::modal(d);
    delete d;
    HabilitaSalvar();
    totaliza();
}

void TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_AlterarClick()
{
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    MemTable& t = *ClientDataSet;
    auto* d = Frm_DetalhesOrcMerc1 = new TFrm_DetalhesOrcMerc1(this);
    d->setWindowTitle(QStringLiteral("Alteração de produtos"));
    d->Edt_Merc->setText(t.fieldByName(QStringLiteral("cdmrc")).asString());
    d->Edt_Merc->setEnabled(false);
    d->BtnMerc->setEnabled(false);
    d->Edt_Descricao->setText(t.fieldByName(QStringLiteral("Descricao")).asString());
    d->Edt_Descricao->setProperty("completa", t.fieldByName(QStringLiteral("Descricao")).asString());
    d->Edt_Marca->setText(t.fieldByName(QStringLiteral("Marca")).asString());
    d->Edt_Qtde->setText(MoedaCabOrcVendas1(t.fieldByName(QStringLiteral("QtOrcamento")).asFloat()));
    d->Edt_Preco->setText(MoedaCabOrcVendas1(t.fieldByName(QStringLiteral("PrUnit")).asFloat()));
    d->Edt_Desconto->setText(MoedaCabOrcVendas1(t.fieldByName(QStringLiteral("Desconto")).asFloat()));
    ui::modal(d);
    delete d;
    HabilitaSalvar();
    totaliza();
}

void TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_ExcluirClick()
{
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    MemTable& t = *ClientDataSet;
    if (ConfirmaExclusaoDoProduto(t.fieldByName(QStringLiteral("Descricao")).asString())) {
        RemoveLinhaNumerada(t, QStringLiteral("SeqCadastro"));
        HabilitaSalvar();
    }
    totaliza();
}

void TFrm_CabOrcVendas1::Dbg_GridTitleClick(int coluna)
{
    const QString campo = coluna >= 0 && coluna < 7 ? QLatin1String(kCamposCabOrcVendas1[coluna]) : QString();
    if (campo.isEmpty())
        return;
    if (campo == QLatin1String("Total")) {
        AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    ClientDataSet->setIndexFieldNames(campo);
}

void TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    const QList<LinhaOrcamento> linhas = Linhas();
    if (linhas.isEmpty()) {
        AvisoUsuario(QStringLiteral("Você não cadastrou nenhum produto."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (!ConcluiEdicao(this, EdtFoco))
        return;
    if (Edt_prazo[0]->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Digite o primeiro prazo."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_prazo[0]->setFocus();
        return;
    }
    CabecalhoOrcamento c;
    c.lido = LidoOrcamento;
    c.data = Dtp_Data->date();
    c.representante = Edt_CdCom->text().trimmed();
    for (QLineEdit* e : Edt_prazo)
        c.prazos << e->text().trimmed();
    bool ok = false;
    const int numero = LblOrcamento->text().trimmed().toInt(&ok);
    const bool inclusao = Inclusao() || !ok;
    int gravado = 0;
    try {
        if (inclusao) {
            // Only a new quote takes the store's generic client.
            bool numerico = false;
            const int diversos = ParametroDoTitulo("CLIENTESDIVERSOS").toInt(&numerico);
            c.cliente = numerico ? QVariant(diversos) : QVariant();
            c.nomeCliente = QStringLiteral("Clientes diversos");
        }
        gravado = TOrcamentosVenda(TransacaoCabOrcVendas1()).Grava40Colunas(inclusao ? 0 : numero, c, linhas, LojaCabOrcVendas1(),
                                                                            LinhasLidas);
        if (!GravaTransacao(TransacaoCabOrcVendas1()))
            return;
    } catch (const std::exception& e) {
        DesfazTransacao(TransacaoCabOrcVendas1(), e);
        return;
    }
    LblOrcamento->setText(QString::number(gravado));
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(false);
    if (AvisoUsuario(QStringLiteral("Deseja imprimir o orçamento agora ?"), QStringLiteral("SN"), QStringLiteral("P")))
        protegido([&] {
            ImprimeOrcamento40(TransacaoCabOrcVendas1(), gravado, LojaCabOrcVendas1(),
                               Frm_principal ? Frm_principal->NomeEmpresa : QString());
        });
    saindo_ = true;
    accept();
}

void TFrm_CabOrcVendas1::TFrameBotoesDeBaixo1Btn_SairClick()
{
    bool ok = false;
    const int numero = LblOrcamento->text().trimmed().toInt(&ok);
    if (!PodeSairDoOrcamento(ok ? numero : 0, ClientDataSet->isEmpty(), TFrameBotoesDeBaixo1->Btn_Salvar->isEnabled()))
        return;
    saindo_ = true;
    QDialog::reject();
}

bool TFrm_CabOrcVendas1::eventFilter(QObject* watched, QEvent* event)
{
    CorDeEdicaoOrcamento(watched, event);
    if (event->type() == QEvent::FocusOut && watched == Edt_CdCom)
        Descricoesf2();
    if (event->type() == QEvent::KeyPress) {
        const TeclasTela teclas{[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                [this] {
                                    if (Descricoesf2())
                                        TFrameBotoesDeBaixo1Btn_SalvarClick();
                                },
                                [this] { TFrameBotoesDeBaixo1Btn_SairClick(); }};
        if (TeclaDeEntrada(watched, static_cast<QKeyEvent*>(event), teclas))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PreparaOrcamento40(TFrm_CabOrcVendas1& f, int numero, const QString& textoEmpresa)
{
    if (numero == 0) {
        f.setWindowTitle(QStringLiteral("Inclusão de orçamento da empresa: ") + textoEmpresa);
        f.Dtp_Data->setDate(QDate::currentDate());
        f.Edt_prazo[0]->setText(QStringLiteral("0"));
        return;
    }
    f.setWindowTitle(QStringLiteral("Alteração de orçamento da empresa ") + textoEmpresa);
    f.LblOrcamento->setText(QString::number(numero));
    protegido([&] {
        const std::optional<OrcamentoLido> o = TOrcamentosVenda(TransacaoCabOrcVendas1()).Le(numero);
        if (!o)
            return;
        const CabecalhoOrcamento& c = o->cabecalho;
        f.LidoOrcamento = c.lido;
        f.ClienteDoOrcamento = c.cliente;
        if (c.data.isValid())
            f.Dtp_Data->setDate(c.data);
        f.Edt_CdCom->setText(c.representante);
        f.LblComis->setText(o->nomeRepresentante);
        for (int i = 0; i < 12; ++i)
            f.Edt_prazo[i]->setText(c.prazos.value(i));
    });
    f.TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
}
