#include "orders/Unt_CabOrcVendas.h"
#include "core/ClientesRepresentante.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/Database.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "orders/FICHAORC.h"
#include "orders/FICHAacompanhamento.h"
#include "orders/Unt_DetalhesOrcMerc.h"
#include "partners/TelaClientes.h"
#include "platform/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/Links.h"
#include "registers/DetalhesFun.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

TFrm_CabOrcVendas* Frm_CabOrcVendas = nullptr;

namespace {

const char* const kCamposLinhaOrcamento[] = {"Item", "CDMRC", "Embalagem", "descricao", "QtOrcamento", "PrUnit",
                                             "Desconto", "Total", "Marca", "Dif", "CdmrcFrn", "SeqCadastro"};
const char* const kTitulosLinhaOrcamento[] = {"Ítem",  "Ref",   "Emb.",   "Descrição",     "Qtde",
                                              "Pr.Unit", "Desconto Unit.", "Total", "Marca", "Descto",
                                              "Cód.Fabricante", "Seq.Cadastro"};

double NumeroCabOrcVendas(const QLineEdit* e)
{
    return br::leNumero(e->text()).value_or(0);
}

QString MoedaCabOrcVendas(double v)
{
    return br::formatFloat(QStringLiteral("###,##0.00"), v);
}

Transaction& TransacaoCabOrcVendas()
{
    return DmQuiroval->IBTransactionQuiroval;
}

QString LojaCabOrcVendas()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QStringLiteral("001");
}

// The store's delivery time, validity, condition and minimum billing.
QVariantMap ParametrosCabOrcVendas()
{
    QVariantMap m;
    Query q(DmQuiroval->DbQuiroval, TransacaoCabOrcVendas());
    q.setSql(QStringLiteral("select VALIDADE, PRAZOENTREGA, CONDICAO, FATMINIMO from PARAMETROS where CDLOJA = :LOJA"));
    q.setParam(QStringLiteral("LOJA"), LojaCabOrcVendas());
    q.open();
    if (!q.eof())
        for (int i = 0; i < q.fieldCount(); ++i)
            m.insert(q.field(i).name(), q.field(i).asString());
    return m;
}

QString DescontoClienteCabOrcVendas(const QString& cliente)
{
    if (cliente.trimmed().isEmpty())
        return QStringLiteral("0,00");
    return MoedaCabOrcVendas(BuscaValor(QStringLiteral("DESCONTO"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"),
                                        DmQuiroval->DbQuiroval, cliente));
}

} // namespace

TFrm_CabOrcVendas::TFrm_CabOrcVendas(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_CabOrcVendas"));
    setFixedSize(1010, 660);
    auto botao = [this](const char* nome, const QString& dica, int x, int y) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(QStringLiteral("..."));
        b->setToolTip(dica);
        b->setGeometry(x, y, 24, 22);
        return b;
    };
    RotuloEm(this, QStringLiteral("Orçamento Nº "), 10, 8);
    LblOrcamento = RotuloEm(this, QString(), 100, 8);
    LblOrcamento->setObjectName(QStringLiteral("LblOrcamento"));
    LblOrcamento->setMinimumWidth(80);
    RotuloEm(this, QStringLiteral("Data"), 10, 30);
    Dtp_Data = new QDateEdit(QDate::currentDate(), this);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Data->setGeometry(10, 48, 110, 22);
    Dtp_Data->installEventFilter(this);
    RotuloEm(this, QStringLiteral("Dt.Acompanhamento"), 130, 30);
    Dtp_Acompanhamento = CaixaEm(this, "Dtp_Acompanhamento", 130, 48, 110, 0, this);
    Dtp_Acompanhamento->setInputMask(QStringLiteral("99/99/9999;_"));
    RotuloEm(this, QStringLiteral("Representante"), 250, 30);
    Edt_CdCom = CaixaEm(this, "Edt_CdCom", 250, 48, 50, 3, this);
    BtnComis = botao("BtnComis", QStringLiteral("Pesquisa Comissionados"), 302, 48);
    LblComis = RotuloEm(this, QString(), 330, 52);
    LblComis->setObjectName(QStringLiteral("LblComis"));
    LblComis->setMinimumWidth(220);
    RotuloEm(this, QStringLiteral("Status"), 560, 30);
    edt_Status = new QComboBox(this);
    edt_Status->setObjectName(QStringLiteral("edt_Status"));
    edt_Status->setEditable(true);
    edt_Status->addItems(StatusDeOrcamento());
    edt_Status->setGeometry(560, 48, 130, 22);
    RotuloEm(this, QStringLiteral("Telefone"), 700, 30);
    Edt_Telefone = CaixaEm(this, "Edt_Telefone", 700, 48, 120, 0, this);
    Edt_Telefone->setInputMask(QStringLiteral("(99) 9999-9999;_"));
    RotuloEm(this, QStringLiteral("Cliente"), 10, 76);
    Edt_Cliente = CaixaEm(this, "Edt_Cliente", 10, 94, 440, 62, this);
    BtnCliente = botao("BtnCliente", QStringLiteral("Pesquisa Clientes"), 452, 94);
    RotuloEm(this, QStringLiteral("Email"), 490, 76);
    Edt_Email = CaixaEm(this, "Edt_Email", 490, 94, 300, 40, this);
    ForcaMinusculas(Edt_Email);
    BtnEnviar = botao("BtnEnviar", QStringLiteral("Enviar email"), 792, 94);
    RotuloEm(this, QStringLiteral("Desconto Cadastro"), 830, 76);
    edt_DescontoCliente = CaixaEm(this, "edt_DescontoCliente", 830, 94, 100, 0, this);
    edt_DescontoCliente->setReadOnly(true);
    edt_DescontoCliente->setFocusPolicy(Qt::ClickFocus);
    edt_DescontoCliente->setText(QStringLiteral("0,00"));
    RotuloEm(this, QStringLiteral("Copiar Orç. nº"), 10, 122);
    Edt_Copia = CaixaEm(this, "Edt_Copia", 10, 140, 110, 20, this);
    AceitaSoNumeros(Edt_Copia);
    RotuloEm(this, QStringLiteral("Resultado"), 130, 122);
    Edt_resultado = CaixaEm(this, "Edt_resultado", 130, 140, 420, 70, this);
    ForcaMinusculas(Edt_resultado);
    RotuloEm(this, QStringLiteral("a/c"), 560, 122);
    edt_AosCuidados = CaixaEm(this, "edt_AosCuidados", 560, 140, 200, 25, this);
    RotuloEm(this, QStringLiteral("Ref.Cliente"), 770, 122);
    Edt_Obs = CaixaEm(this, "Edt_Obs", 770, 140, 230, 60, this);
    RotuloEm(this, QStringLiteral("Condição Pagto"), 10, 168);
    edt_Condicao = CaixaEm(this, "edt_Condicao", 10, 186, 180, 25, this);
    BtnCondPag = botao("BtnCondPag", QStringLiteral("Formas de Pagamento"), 192, 186);
    RotuloEm(this, QStringLiteral("Validade"), 230, 168);
    Edt_Validade = CaixaEm(this, "Edt_Validade", 230, 186, 300, 40, this);
    RotuloEm(this, QStringLiteral("Fat. Mínimo"), 540, 168);
    edt_FatMinimo = CaixaEm(this, "edt_FatMinimo", 540, 186, 150, 25, this);
    RGCIFFOB = new TRadioGroup(QStringLiteral("Tipo de frete"), {QStringLiteral("CIF"), QStringLiteral("FOB"),
                                                                 QStringLiteral("Nenhum")}, this);
    RGCIFFOB->setObjectName(QStringLiteral("RGCIFFOB"));
    RGCIFFOB->setGeometry(700, 162, 300, 50);
    RGCIFFOB->setItemIndex(2);
    RgRepClie = new TRadioGroup(QStringLiteral("Selecione Representante deste Cliente"), {}, this);
    RgRepClie->setObjectName(QStringLiteral("RgRepClie"));
    RgRepClie->hide();

    // Hidden values of the quote.
    Edt_FRETE = CaixaEm(this, "Edt_FRETE", 0, 0, 80, 0, this);
    EDT_DESCONTO = CaixaEm(this, "EDT_DESCONTO", 0, 0, 80, 0, this);
    for (QLineEdit* e : {Edt_FRETE, EDT_DESCONTO}) {
        e->setText(QStringLiteral("0,00"));
        e->hide();
        AceitaSoNumeros(e, true);
    }
    for (int i = 1; i <= 12; ++i) {
        QLineEdit* e = CaixaEm(this, QStringLiteral("Edt_prazo%1").arg(i).toLatin1().constData(), 0, 0, 40, 3, this);
        e->hide();
        AceitaSoNumeros(e);
        Edt_prazo << e;
    }
    edt_fp = CaixaEm(this, "edt_fp", 0, 0, 40, 3, this);
    edt_fp->hide();
    lblFp = new QLabel(this);
    lblFp->hide();
    LBlSub = new QLabel(this);
    lblfrete = new QLabel(this);
    LblDescontos = new QLabel(this);
    for (QLabel* l : {LBlSub, lblfrete, LblDescontos})
        l->hide();
    EdtFoco = new QLineEdit(this);
    EdtFoco->setGeometry(-100, -100, 10, 10);

    BtnFicha = new QPushButton(QStringLiteral("Ficha"), this);
    BtnFicha->setObjectName(QStringLiteral("BtnFicha"));
    BtnFicha->setGeometry(10, 218, 110, 26);
    Button1 = new QPushButton(QStringLiteral("Acompanhamento"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(130, 218, 130, 26);
    RotuloEm(this, QStringLiteral("Total"), 800, 224);
    lbltotal = RotuloEm(this, QStringLiteral("0,00"), 860, 224);
    lbltotal->setObjectName(QStringLiteral("lbltotal"));
    lbltotal->setMinimumWidth(130);
    lbltotal->setAlignment(Qt::AlignRight);

    ClientDataSet = new MemTable(this);
    DefineCamposDaLinha(*ClientDataSet, {{"Item", FieldType::Integer}, {"SeqCadastro", FieldType::Integer},
                                         {"CDMRC", FieldType::String, 14}, {"Embalagem", FieldType::String, 10},
                                         {"descricao", FieldType::String, 70}, {"Marca", FieldType::String, 20},
                                         {"CdmrcFrn", FieldType::String, 25}, {"PrazoEntrega", FieldType::String, 10},
                                         {"QtOrcamento", FieldType::Float}, {"PrUnit", FieldType::Float},
                                         {"Desconto", FieldType::Float}, {"Dif", FieldType::Float}});
    ClientDataSet->addCalcField(QStringLiteral("Total"), FieldType::Float);
    ClientDataSet->setOnCalcFields([](DataSet& d) {
        d.fieldByName(QStringLiteral("Total")).setValue(TotalLiquidoDaLinha(d, "PrUnit", "Desconto", "QtOrcamento"));
    });
    ClientDataSet->createDataSet();
    ClientDataSet->setIndexFieldNames(QStringLiteral("SeqCadastro"));
    FormataMoedaDaLinha(*ClientDataSet, {"PrUnit", "Desconto", "Total", "Dif"});
    if (Frm_principal && !Frm_principal->FormatoDecimais.isEmpty())
        ClientDataSet->setDisplayFormat(QStringLiteral("QtOrcamento"), Frm_principal->FormatoDecimais);
    for (int i = 0; i < 12; ++i)
        ClientDataSet->setDisplayLabel(QLatin1String(kCamposLinhaOrcamento[i]), QString::fromUtf8(kTitulosLinhaOrcamento[i]));
    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(10, 250, 990, 330);
    Modelo = new DataSetModel(ClientDataSet, this);
    Dbg_Grid->setModel(Modelo);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (Frm_principal && !Frm_principal->MostraHint.isEmpty() && Frm_principal->MostraHint != QLatin1String("N"))
        Dbg_Grid->setToolTip(QStringLiteral("Informação\nClique no título do campo para \ncolocar na ordem desejada"));
    // The columns in the form's order.
    for (int i = 0; i < 12; ++i) {
        const int campo = ClientDataSet->fieldByName(QLatin1String(kCamposLinhaOrcamento[i])).index();
        const int visual = Dbg_Grid->horizontalHeader()->visualIndex(campo);
        Dbg_Grid->horizontalHeader()->moveSection(visual, i);
    }

    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setGeometry(10, 590, 785, 64);
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(false);

    connect(BtnCliente, &QToolButton::clicked, this, &TFrm_CabOrcVendas::BtnClienteClick);
    connect(BtnComis, &QToolButton::clicked, this, &TFrm_CabOrcVendas::MenuItem1Click);
    connect(BtnCondPag, &QToolButton::clicked, this, &TFrm_CabOrcVendas::BtnCondPagClick);
    connect(BtnEnviar, &QToolButton::clicked, this, &TFrm_CabOrcVendas::BtnEnviarClick);
    connect(BtnFicha, &QPushButton::clicked, this, &TFrm_CabOrcVendas::BtnFichaClick);
    connect(Button1, &QPushButton::clicked, this, &TFrm_CabOrcVendas::Button1Click);
    connect(TFrameBotoesDeBaixo1->Btn_Incluir, &TBotaoPainel::clicked, this,
            &TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_IncluirClick);
    connect(TFrameBotoesDeBaixo1->Btn_Alterar, &TBotaoPainel::clicked, this,
            &TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_AlterarClick);
    connect(TFrameBotoesDeBaixo1->Btn_Excluir, &TBotaoPainel::clicked, this,
            &TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_ExcluirClick);
    connect(TFrameBotoesDeBaixo1->Btn_Salvar, &TBotaoPainel::clicked, this,
            &TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_SalvarClick);
    connect(TFrameBotoesDeBaixo1->Btn_Sair, &TBotaoPainel::clicked, this,
            &TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_SairClick);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, &TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_AlterarClick);
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        if (ClientDataSet->field(secao).name() == QLatin1String("Total")) {
            AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        ClientDataSet->setIndexFieldNames(QStringLiteral("Item"));
    });
    // A change in a header edit is a change of the quote.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != Dtp_Acompanhamento && e != EdtFoco && e != edt_DescontoCliente)
            connect(e, &QLineEdit::textEdited, this, &TFrm_CabOrcVendas::HabilitaSalvar);
    for (QLineEdit* e : {Edt_Cliente, edt_AosCuidados, Edt_Obs, edt_Condicao, Edt_Validade, edt_FatMinimo, Edt_CdCom})
        ForcaMaiusculas(e);
    // A name typed over the looked-up client is another client: the quote no longer names that one,
    // so its print, its e-mail, the client's quotes and an order made from it follow the name shown.
    connect(Edt_Cliente, &QLineEdit::textEdited, this, [this] {
        if (CodigoCliente.isEmpty())
            return;
        CodigoCliente.clear();
        edt_DescontoCliente->setText(QStringLiteral("0,00"));
    });
    connect(edt_Status->lineEdit(), &QLineEdit::textEdited, edt_Status, [this](const QString& t) {
        edt_Status->lineEdit()->setText(br::maiusculas(t));
    });
    for (int i = 0; i < 3; ++i)
        if (QRadioButton* r = RGCIFFOB->Item(i))
            r->installEventFilter(this);
    DeclaraColunasTela(this, QStringLiteral("CABORCVENDAS"),
                       {{Edt_Validade, "VALIDADE"}, {edt_Condicao, "CONDICAO"}, {edt_FatMinimo, "FATMINIMO"},
                        {edt_AosCuidados, "AOSCUIDADOS"}, {Edt_Cliente, "CLIENTE"}, {Edt_Email, "EMAIL"},
                        {Edt_resultado, "RESULTADO"}, {Edt_CdCom, "CDCOM"}, {Edt_Obs, "OBS"}});
}

TFrm_CabOrcVendas::~TFrm_CabOrcVendas()
{
    if (Frm_CabOrcVendas == this)
        Frm_CabOrcVendas = nullptr;
}

bool TFrm_CabOrcVendas::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

void TFrm_CabOrcVendas::HabilitaSalvar()
{
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
}

void TFrm_CabOrcVendas::DefineFrete(const QString& ciffob)
{
    RGCIFFOB->setItemIndex(ciffob == QLatin1String("C") ? 0 : ciffob == QLatin1String("F") ? 1 : 2);
}

QList<LinhaOrcamento> TFrm_CabOrcVendas::Linhas() const
{
    QList<LinhaOrcamento> linhas;
    MemTable& t = *ClientDataSet;
    const int atual = t.recNo();
    const DataSet::ControlsDisabled percurso(t);   // the grid catches up once
    for (t.first(); !t.eof(); t.next()) {
        LinhaOrcamento l;
        l.item = t.fieldByName(QStringLiteral("Item")).asInteger();
        l.seqCadastro = t.fieldByName(QStringLiteral("SeqCadastro")).asInteger();
        l.produto = t.fieldByName(QStringLiteral("CDMRC")).asString();
        l.embalagem = t.fieldByName(QStringLiteral("Embalagem")).asString();
        l.descricao = t.fieldByName(QStringLiteral("descricao")).asString();
        l.marca = t.fieldByName(QStringLiteral("Marca")).asString();
        l.codigoFabricante = t.fieldByName(QStringLiteral("CdmrcFrn")).asString();
        l.prazoEntrega = t.fieldByName(QStringLiteral("PrazoEntrega")).asString();
        l.quantidade = t.fieldByName(QStringLiteral("QtOrcamento")).asFloat();
        l.prUnit = t.fieldByName(QStringLiteral("PrUnit")).asFloat();
        l.desconto = t.fieldByName(QStringLiteral("Desconto")).asFloat();
        l.dif = t.fieldByName(QStringLiteral("Dif")).asFloat();
        linhas << l;
    }
    if (atual >= 0)
        t.moveTo(atual);
    return linhas;
}

namespace {

void EscreveLinhaCabOrcVendas(MemTable& t, const LinhaOrcamento& l)
{
    t.fieldByName(QStringLiteral("Item")).setValue(l.item);
    t.fieldByName(QStringLiteral("SeqCadastro")).setValue(l.seqCadastro);
    t.fieldByName(QStringLiteral("CDMRC")).setValue(l.produto);
    t.fieldByName(QStringLiteral("Embalagem")).setValue(l.embalagem);
    t.fieldByName(QStringLiteral("descricao")).setValue(l.descricao);
    t.fieldByName(QStringLiteral("Marca")).setValue(l.marca);
    t.fieldByName(QStringLiteral("CdmrcFrn")).setValue(l.codigoFabricante);
    t.fieldByName(QStringLiteral("PrazoEntrega")).setValue(l.prazoEntrega);
    t.fieldByName(QStringLiteral("QtOrcamento")).setValue(l.quantidade);
    t.fieldByName(QStringLiteral("PrUnit")).setValue(l.prUnit);
    t.fieldByName(QStringLiteral("Desconto")).setValue(l.desconto);
    t.fieldByName(QStringLiteral("Dif")).setValue(l.dif);
}

} // namespace

void TFrm_CabOrcVendas::AdicionaLinha(const LinhaOrcamento& l)
{
    ClientDataSet->append();
    EscreveLinhaCabOrcVendas(*ClientDataSet, l);
    ClientDataSet->post();
    ClientDataSet->locate(QStringLiteral("SeqCadastro"), l.seqCadastro);
}

void TFrm_CabOrcVendas::AlteraLinhaAtual(const LinhaOrcamento& l)
{
    ClientDataSet->edit();
    EscreveLinhaCabOrcVendas(*ClientDataSet, l);
    ClientDataSet->post();
    ClientDataSet->locate(QStringLiteral("CDMRC;Embalagem"), {l.produto, l.embalagem});
}

void TFrm_CabOrcVendas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TFrm_CabOrcVendas::FormShow()
{
    GaranteFichasOrcamento();
    if (Inclusao()) {
        Frm_fichaOrc->DefineTexto(QString());
        Frm_fichaAcompanhamento->DefineTexto(QString());
    } else {
        bool ok = false;
        const int numero = LblOrcamento->text().trimmed().toInt(&ok);
        if (ok && ClientDataSet->isEmpty())
            protegido([&] { LinhasLidas = CarregaClientDataSet(numero); });
    }
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    Descricoesf2();
    totaliza();
    ClientDataSet->first();
    Edt_Cliente->setFocus();
}

QList<LinhaOrcamento> TFrm_CabOrcVendas::CarregaClientDataSet(int numero, bool comDesconto)
{
    const QList<LinhaOrcamento> linhas =
        TOrcamentosVenda(TransacaoCabOrcVendas()).CarregaLinhas(numero, LojaCabOrcVendas(), comDesconto);
    int proxima = Linhas().size();
    for (LinhaOrcamento l : linhas) {
        // Copied lines come after those already in the table, with item numbers of their own.
        if (proxima > 0) {
            l.seqCadastro = ++proxima;
            l.item = ItemLivre(l.seqCadastro);
        }
        AdicionaLinha(l);
    }
    return linhas;
}

int TFrm_CabOrcVendas::ItemLivre(int proposto) const
{
    int maior = 0;
    bool ocupado = false;
    for (const LinhaOrcamento& l : Linhas()) {
        maior = std::max(maior, l.item);
        ocupado = ocupado || l.item == proposto;
    }
    return ocupado ? maior + 1 : proposto;
}

bool TFrm_CabOrcVendas::Descricoesf2()
{
    return ConfereRepresentanteOrcamento(Edt_CdCom, LblComis, Inclusao());
}

bool ConfereRepresentanteOrcamento(QLineEdit* codigo, QLabel* nome, bool soAtivos)
{
    const QString cdcom = codigo->text().trimmed();
    if (cdcom.isEmpty()) {
        nome->clear();
        return true;
    }
    QString lido;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, TransacaoCabOrcVendas());
        q.setSql(soAtivos ? QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM and STATUS = 'A'")
                          : QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM"));
        q.setParam(QStringLiteral("CDCOM"), cdcom);
        q.open();
        if (!q.eof())
            lido = q.field(0).asString();
    });
    nome->setText(lido);
    if (lido.isEmpty()) {
        AvisoUsuario(QStringLiteral("O código do representante não foi encontrado ou então ele pode estar como inativo."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        if (codigo->isEnabled())
            codigo->setFocus();
        return false;
    }
    return true;
}

void TFrm_CabOrcVendas::BtnClienteClick()
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Clientes;
    busca.sql = QStringLiteral("select * from CLIENTES where STATUS = 'A'");
    busca.tabela = QStringLiteral("Clientes");
    busca.condicao = QStringLiteral("where status ='A'");
    busca.colunas = {{QStringLiteral("cdclie"), QStringLiteral("Código"), 60},
                     {QStringLiteral("Nome"), QStringLiteral("Nome/Razão Social"), 295},
                     {QStringLiteral("Fantasia"), QStringLiteral("Nome Fantasia "), 240},
                     {QStringLiteral("CGC"), QStringLiteral("CNPJ "), 140},
                     {QStringLiteral("CPF"), QStringLiteral("CPF "), 140}};
    busca.chave = QStringLiteral("nome");
    busca.titulo = QStringLiteral("Clientes");
    busca.entradaInclusao = QStringLiteral("Clientes");
    // Only the user's clients, as everywhere clients are looked up.
    bool restrita = false;
    protegido([&] { restrita = RestringeBuscaClientes(busca); });
    if (!restrita)
        return;
    auto* inclusao = new TFrm_DetalhesClientes;
    inclusao->setWindowTitle(QStringLiteral("Inclusão de Clientes"));
    QLabel semRotulo;
    protegido([&] { AbreBusca(busca, Edt_Cliente, &semRotulo, inclusao); });
    Query& c = *DmQuiroval->Qr_Clientes;
    int representantes = 0;
    try {
        if (!c.active() || c.eof())
            throw std::runtime_error("sem cliente");
        auto campo = [&c](const char* n) { return c.fieldByName(QLatin1String(n)).asString(); };
        CodigoCliente = campo("CDCLIE");
        Edt_Email->setText(campo("EMAIL").toLower());
        Edt_Telefone->setText(SoDigitos(campo("FONERES")));
        edt_AosCuidados->setText(campo("CONTRES"));
        edt_DescontoCliente->setText(MoedaCabOrcVendas(c.fieldByName(QStringLiteral("DESCONTO")).asFloat()));
        QStringList itens;
        for (const char* col : {"CDCOM", "CDCOM1", "CDCOM2"}) {
            const QString cod = campo(col).trimmed();
            if (!cod.isEmpty())
                itens << cod + QStringLiteral(" - ") +
                             BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"),
                                        DmQuiroval->DbQuiroval, cod);
        }
        representantes = int(itens.size());
        Edt_CdCom->setText(campo("CDCOM"));
        delete RgRepClie;
        RgRepClie = new TRadioGroup(QStringLiteral("Selecione Representante deste Cliente"), itens, this);
        RgRepClie->setObjectName(QStringLiteral("RgRepClie"));
        RgRepClie->setGeometry(560, 0, 440, 30 + 22 * int(itens.size()));
        for (int i = 0; i < itens.size(); ++i)
            connect(RgRepClie->Item(i), &QRadioButton::clicked, this, &TFrm_CabOrcVendas::RgRepClieClick);
        if (representantes == 1) {
            Edt_CdCom->setText(itens[0].left(3).trimmed());
            RgRepClie->hide();
        } else {
            RgRepClie->setVisible(representantes > 1);
            RgRepClie->raise();
        }
        DefineFrete(campo("CIFFOB") == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("F"));
        const QString fp = campo("FP").trimmed();
        if (!fp.isEmpty()) {
            Query f(DmQuiroval->DbQuiroval, TransacaoCabOrcVendas());
            f.setSql(QStringLiteral("select * from FORMAPGTO where CDFPG = :CDFPG"));
            f.setParam(QStringLiteral("CDFPG"), fp);
            f.open();
            if (!f.eof()) {
                edt_Condicao->setText(f.fieldByName(QStringLiteral("DESCRICAO")).asString().left(20));
                for (int i = 0; i < 12; ++i)
                    Edt_prazo[i]->setText(f.fieldByName(QStringLiteral("PRAZO%1").arg(i + 1)).asString());
            }
        }
        Descricoesf2();
        HabilitaSalvar();
    } catch (const std::exception&) {
        CodigoCliente.clear();
        edt_DescontoCliente->setText(QStringLiteral("0,00"));
    }
    if (representantes > 1)
        RgRepClie->setFocus();
    else
        Edt_Cliente->setFocus();
}

void TFrm_CabOrcVendas::RgRepClieClick()
{
    const int i = RgRepClie->ItemIndex();
    if (i < 0)
        return;
    Edt_CdCom->setText(RgRepClie->Item(i)->text().left(3).trimmed());
    RgRepClie->hide();
    Descricoesf2();
    Edt_Cliente->setFocus();
}

void TFrm_CabOrcVendas::MenuItem1Click()
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Func;
    busca.sql = QStringLiteral("select * from COMIS where STATUS = 'A'");
    busca.tabela = QStringLiteral("Comis");
    busca.condicao = QStringLiteral("where status='A' ");
    busca.colunas = {{QStringLiteral("cdCom"), QStringLiteral("Código")},
                     {QStringLiteral("NomeComis"), QStringLiteral("Descrição"), 820}};
    busca.chave = QStringLiteral("cdCom");
    busca.descricao = QStringLiteral("NomeComis");
    busca.titulo = QStringLiteral("Representantes");
    auto* inclusao = new TFrm_DetalhesFun;
    inclusao->setWindowTitle(QStringLiteral("Inclusão de representantes"));
    protegido([&] { AbreBusca(busca, Edt_CdCom, LblComis, inclusao); });
    Edt_CdCom->setFocus();
}

void TFrm_CabOrcVendas::BtnCondPagClick()
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Forma;
    busca.sql = QStringLiteral("select * from FORMAPGTO");
    busca.tabela = QStringLiteral("Formapgto");
    busca.ordem = QStringLiteral(" order by CdFpg");
    busca.colunas = {{QStringLiteral("cdFpg"), QStringLiteral("Código")},
                     {QStringLiteral("descricao"), QStringLiteral("Descrição"), 900}};
    busca.chave = QStringLiteral("cdFpg");
    busca.descricao = QStringLiteral("descricao");
    busca.titulo = QStringLiteral("Formas de Pagamento");
    edt_fp->clear();
    protegido([&] { AbreBusca(busca, edt_fp, lblFp); });
    if (!edt_fp->text().trimmed().isEmpty())
        protegido([&] {
            Query f(DmQuiroval->DbQuiroval, TransacaoCabOrcVendas());
            f.setSql(QStringLiteral("select * from FORMAPGTO where CDFPG = :CDFPG"));
            f.setParam(QStringLiteral("CDFPG"), edt_fp->text().trimmed());
            f.open();
            if (!f.eof()) {
                edt_Condicao->setText(f.fieldByName(QStringLiteral("DESCRICAO")).asString().left(20));
                for (int i = 0; i < 12; ++i)
                    Edt_prazo[i]->setText(f.fieldByName(QStringLiteral("PRAZO%1").arg(i + 1)).asString());
                HabilitaSalvar();
            }
        });
    edt_Condicao->setFocus();
}

void TFrm_CabOrcVendas::Dtp_DataExit()
{
    if (Dtp_Data->date() > QDate::currentDate()) {
        ui::message(QString(), QStringLiteral("A data do orçamento não pode ser maior do que a data do sistema."));
        Dtp_Data->setFocus();
    }
}

void TFrm_CabOrcVendas::Dtp_AcompanhamentoExit()
{
    const QString t = Dtp_Acompanhamento->text();
    if (SoDigitos(t).isEmpty())
        return;
    if (!EhData(t)) {
        AvisoUsuario(QStringLiteral("Data de saída incorreta."), QStringLiteral("OK"), QStringLiteral("I"));
        Dtp_Acompanhamento->clear();
    }
}

void TFrm_CabOrcVendas::ValorExit(QLineEdit* edit)
{
    // A discount or freight that is not a number is told, not turned into 0.
    if (!LeNumeroDoCampo(edit))
        return;
    edit->setText(MoedaCabOrcVendas(NumeroCabOrcVendas(edit)));
}

void TFrm_CabOrcVendas::Edt_CopiaExit()
{
    const QString texto = Edt_Copia->text().trimmed();
    if (texto.isEmpty())
        return;
    bool numero = false;
    const int copiado = texto.toInt(&numero);
    if (!numero || copiado <= 0) {
        AvisoUsuario(QStringLiteral("O campo \"Copiar Orç. nº\" deve ter o número de um orçamento."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        Edt_Copia->setFocus();
        return;
    }
    protegido([&] {
        TOrcamentosVenda orcamentos(TransacaoCabOrcVendas());
        const std::optional<OrcamentoLido> o = orcamentos.Le(copiado);
        if (!o)
            return;
        const CabecalhoOrcamento& c = o->cabecalho;
        Dtp_Data->setDate(QDate::currentDate());
        Dtp_Acompanhamento->setText(c.dataAcompanhamento.isValid() ? br::date(c.dataAcompanhamento) : QString());
        GaranteFichasOrcamento();
        Frm_fichaAcompanhamento->DefineTexto(c.acompanhamento);
        Frm_fichaOrc->DefineTexto(c.observacoes);
        Edt_FRETE->setText(MoedaCabOrcVendas(c.frete));
        EDT_DESCONTO->setText(MoedaCabOrcVendas(c.desconto));
        Edt_Validade->setText(c.validade);
        Edt_Obs->setText(c.referencia);
        Edt_Email->setText(c.email);
        edt_Condicao->setText(c.condicao);
        edt_FatMinimo->setText(c.fatMinimo);
        edt_AosCuidados->setText(c.aosCuidados);
        edt_Status->setCurrentText(c.status);
        Edt_Telefone->setText(c.telefone);
        Edt_Cliente->setText(c.nomeCliente);
        Edt_CdCom->setText(c.representante);
        LblComis->setText(o->nomeRepresentante);
        for (int i = 0; i < 12; ++i)
            Edt_prazo[i]->setText(c.prazos.value(i));
        Edt_resultado->setText(c.resultado);
        CodigoCliente = c.cliente.isNull() ? QString() : c.cliente.toString();
        DefineFrete(c.ciffob);
        PrazoEntregaPadrao = ParametrosCabOrcVendas().value(QStringLiteral("PRAZOENTREGA")).toString();
        CarregaClientDataSet(o->numero, false);
        totaliza();
        HabilitaSalvar();
    });
}

void TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_IncluirClick()
{
    auto* d = Frm_DetalhesOrcMerc = new TFrm_DetalhesOrcMerc(this);
    d->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    d->edt_PrazoEntrega->setText(PrazoEntregaPadrao);
    d->Edt_Preco->setText(QStringLiteral("0,00"));
    d->Edt_Qtde->setText(QStringLiteral("0"));
    d->Edt_Desconto->setText(QStringLiteral("0,00"));
    ui::modal(d);
    delete d;
    HabilitaSalvar();
    totaliza();
}

void TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_AlterarClick()
{
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    MemTable& t = *ClientDataSet;
    auto* d = Frm_DetalhesOrcMerc = new TFrm_DetalhesOrcMerc(this);
    d->setWindowTitle(QStringLiteral("Alteração de produtos"));
    d->Edt_Merc->setText(t.fieldByName(QStringLiteral("CDMRC")).asString());
    d->Edt_Merc->setEnabled(false);
    d->BtnMerc->setEnabled(false);
    d->Edt_Item->setText(t.fieldByName(QStringLiteral("Item")).asString());
    d->Edt_Cor->setText(t.fieldByName(QStringLiteral("Embalagem")).asString());
    d->edt_PrazoEntrega->setText(t.fieldByName(QStringLiteral("PrazoEntrega")).asString());
    d->Edt_Descricao->setText(t.fieldByName(QStringLiteral("descricao")).asString());
    d->Edt_Marca->setText(t.fieldByName(QStringLiteral("Marca")).asString());
    d->edt_CodFabricante->setText(t.fieldByName(QStringLiteral("CdmrcFrn")).asString());
    // The quantity in the store's decimals: a whole-number view would round 2,6 to 3 and the save
    // would store the rounded quantity.
    const double qt = t.fieldByName(QStringLiteral("QtOrcamento")).asFloat();
    d->Edt_Qtde->setText(Frm_principal ? Frm_principal->AplicaDecimal(qt) : br::general(qt));
    const double preco = t.fieldByName(QStringLiteral("PrUnit")).asFloat();
    // The price negotiated for the line stays; the client's discount is proposed on new lines only.
    d->Edt_Preco->setText(MoedaCabOrcVendas(preco));
    d->Edt_Desconto->setText(MoedaCabOrcVendas(t.fieldByName(QStringLiteral("Desconto")).asFloat()));
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, TransacaoCabOrcVendas());
        q.setSql(QStringLiteral("select PRBASE, ESTMIN, SDATEST, DISPONIVEL, DTINC from MERLOJ "
                                "where LOJA = :LOJA and CDMRC = :CDMRC and COR = :COR"));
        q.setParam(QStringLiteral("LOJA"), LojaCabOrcVendas());
        q.setParam(QStringLiteral("CDMRC"), d->Edt_Merc->text());
        q.setParam(QStringLiteral("COR"), d->Edt_Cor->text());
        q.open();
        const double base = q.eof() ? 0 : q.fieldByName(QStringLiteral("PRBASE")).asFloat();
        d->edt_Dif->setText(MoedaCabOrcVendas(TFrm_principal::PercentualDiferenca(base, preco)));
        if (!q.eof()) {
            d->LblAt->setText(br::date(q.fieldByName(QStringLiteral("DTINC")).asDate()));
            d->LblPrecoVenda->setText(MoedaCabOrcVendas(base));
            if (Frm_principal) {
                d->LblEstMinimo->setText(Frm_principal->AplicaDecimal(q.fieldByName(QStringLiteral("DISPONIVEL")).asFloat()));
                d->LblEstAtual->setText(Frm_principal->AplicaDecimal(q.fieldByName(QStringLiteral("SDATEST")).asFloat()));
            }
        }
    });
    ui::modal(d);
    delete d;
    HabilitaSalvar();
    totaliza();
}

void TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_ExcluirClick()
{
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    MemTable& t = *ClientDataSet;
    if (ConfirmaExclusaoDoProduto(t.fieldByName(QStringLiteral("descricao")).asString())) {
        t.remove();
        // The position numbers stay 1, 2, 3 ... without a gap; the item numbers keep their value.
        int posicao = 0;
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            t.fieldByName(QStringLiteral("SeqCadastro")).setValue(++posicao);
            t.post();
        }
        t.first();
        HabilitaSalvar();
    }
    totaliza();
}

void TFrm_CabOrcVendas::totaliza()
{
    double sub = 0;
    for (const LinhaOrcamento& l : Linhas())
        sub += l.total();
    const double desconto = NumeroCabOrcVendas(EDT_DESCONTO);
    const double frete = NumeroCabOrcVendas(Edt_FRETE);
    LBlSub->setText(br::number(sub, 2));
    lblfrete->setText(br::number(frete, 2));
    LblDescontos->setText(br::number(desconto, 2));
    lbltotal->setText(br::number(sub - desconto + frete, 2));
}

CabecalhoOrcamento TFrm_CabOrcVendas::Cabecalho() const
{
    CabecalhoOrcamento c;
    c.lido = LidoOrcamento;
    c.data = Dtp_Data->date();
    c.frete = NumeroCabOrcVendas(Edt_FRETE);
    c.desconto = NumeroCabOrcVendas(EDT_DESCONTO);
    c.totalGeral = br::leNumero(lbltotal->text()).value_or(0);
    c.validade = Edt_Validade->text().trimmed();
    c.condicao = edt_Condicao->text().trimmed();
    c.fatMinimo = edt_FatMinimo->text().trimmed();
    c.aosCuidados = edt_AosCuidados->text().trimmed();
    bool ok = false;
    const int cliente = CodigoCliente.trimmed().toInt(&ok);
    c.cliente = ok ? QVariant(cliente) : QVariant();
    c.nomeCliente = Edt_Cliente->text().trimmed();
    c.email = Edt_Email->text().trimmed();
    c.status = edt_Status->currentText().trimmed();
    c.telefone = SoDigitos(Edt_Telefone->text());
    c.resultado = Edt_resultado->text().trimmed();
    c.representante = Edt_CdCom->text().trimmed();
    c.referencia = Edt_Obs->text().trimmed();
    c.observacoes = Frm_fichaOrc ? Frm_fichaOrc->Texto() : QString();
    c.acompanhamento = Frm_fichaAcompanhamento ? Frm_fichaAcompanhamento->Texto() : QString();
    c.dataAcompanhamento = EhData(Dtp_Acompanhamento->text()) ? TextoParaData(Dtp_Acompanhamento->text()) : QDate();
    for (QLineEdit* e : Edt_prazo)
        c.prazos << e->text().trimmed();
    const int frete = RGCIFFOB->ItemIndex();
    c.ciffob = frete == 0 ? QStringLiteral("C") : frete == 1 ? QStringLiteral("F") : QStringLiteral("N");
    return c;
}

void TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    const QList<LinhaOrcamento> linhas = Linhas();
    if (linhas.isEmpty()) {
        AvisoUsuario(QStringLiteral("Você não cadastrou nenhum produto."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // The exit checks of the field being edited run before the save reads it; one that refuses
    // what was typed stops the save.
    QWidget* antes = focusWidget();
    if (!ConcluiEdicao(this, EdtFoco))
        return;
    if (antes == Dtp_Acompanhamento)
        Dtp_AcompanhamentoExit();
    totaliza();
    const CabecalhoOrcamento c = Cabecalho();
    const ProblemaOrcamento p = ChecaOrcamento(c, linhas);
    if (!p.vazio()) {
        if (p.campo == QLatin1String("data")) {
            ui::message(QString(), p.mensagem);
            Dtp_Data->setFocus();
        } else {
            AvisoUsuario(p.mensagem, QStringLiteral("OK"), QStringLiteral("I"));
            (p.campo == QLatin1String("cliente") ? static_cast<QWidget*>(Edt_Cliente) : Dbg_Grid)->setFocus();
        }
        return;
    }
    bool ok = false;
    const int numero = LblOrcamento->text().trimmed().toInt(&ok);
    try {
        TOrcamentosVenda orcamentos(TransacaoCabOrcVendas());
        const int gravado = orcamentos.Grava(Inclusao() || !ok ? 0 : numero, c, linhas, LojaCabOrcVendas(),
                                             Frm_principal ? Frm_principal->UsuarioAtual() : QString(), LinhasLidas);
        if (!GravaTransacao(TransacaoCabOrcVendas()))
            return;
        LblOrcamento->setText(QString::number(gravado));
        if (Query* lista = DmQuiroval->Qr_CabOrcVendas; lista && lista->active()) {
            lista->close();
            lista->open();
            lista->locate(QStringLiteral("NORCAMENTO"), gravado);
        }
    } catch (const std::exception& e) {
        DesfazTransacao(TransacaoCabOrcVendas());
        TrataErro(e);
        return;
    }
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(false);
    saindo_ = true;
    accept();
}

bool PodeSairDoOrcamento(int gravado, bool semLinhas, bool alterado)
{
    if (gravado > 0 && semLinhas) {
        if (!AvisoUsuario(QStringLiteral("Você não cadastrou nenhum produto, se sair agora este orçamento será "
                                         "excluído, confirma exclusão ?"),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return false;
        Transaction& t = DmQuiroval->IBTransactionQuiroval;
        try {
            TOrcamentosVenda(t).Exclui(gravado);
            if (!GravaTransacao(t))
                return false;
        } catch (const std::exception& e) {
            DesfazTransacao(t, e);
            return false;
        }
    } else if (alterado &&
               !AvisoUsuario(QStringLiteral("Deseja sair sem gravar ?"), QStringLiteral("SN"), QStringLiteral("P"))) {
        return false;
    }
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    return true;
}

void TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_SairClick()
{
    bool ok = false;
    const int numero = LblOrcamento->text().trimmed().toInt(&ok);
    if (!PodeSairDoOrcamento(ok && !Inclusao() ? numero : 0, ClientDataSet->isEmpty(),
                             TFrameBotoesDeBaixo1->Btn_Salvar->isEnabled()))
        return;
    saindo_ = true;
    QDialog::reject();
}

void TFrm_CabOrcVendas::BtnEnviarClick()
{
    const QString email = Edt_Email->text().trimmed();
    if (email.isEmpty() || !ValidaEmail(email)) {
        AvisoUsuario(QStringLiteral("Por favor informe um email válido."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    AbreLink(LinkEmail(email));
}

void TFrm_CabOrcVendas::BtnFichaClick()
{
    GaranteFichasOrcamento();
    MostraFicha(Frm_fichaOrc, QStringLiteral("Orçamento nº: ") + LblOrcamento->text());
}

void TFrm_CabOrcVendas::Button1Click()
{
    GaranteFichasOrcamento();
    MostraFicha(Frm_fichaAcompanhamento, QStringLiteral("Orçamento nº: ") + LblOrcamento->text());
}

void CorDeEdicaoOrcamento(QObject* campo, const QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return;
    auto* e = qobject_cast<QLineEdit*>(campo);
    if (!e || !Frm_principal || e->isReadOnly())
        return;
    QPalette p = e->palette();
    p.setColor(QPalette::Base,
               Frm_principal->CoresEdicao(event->type() == QEvent::FocusIn ? QStringLiteral("E") : QStringLiteral("S")));
    e->setPalette(p);
}

bool TFrm_CabOrcVendas::eventFilter(QObject* watched, QEvent* event)
{
    CorDeEdicaoOrcamento(watched, event);
    if (event->type() == QEvent::FocusOut) {
        if (watched == Dtp_Data)
            Dtp_DataExit();
        else if (watched == Dtp_Acompanhamento)
            Dtp_AcompanhamentoExit();
        else if (watched == Edt_FRETE || watched == EDT_DESCONTO)
            ValorExit(static_cast<QLineEdit*>(watched));
        else if (watched == Edt_Copia)
            Edt_CopiaExit();
        else if (watched == Edt_CdCom)
            Descricoesf2();
    }
    if (event->type() == QEvent::KeyPress && watched != Dtp_Acompanhamento) {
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

void PreparaNovoOrcamento(TFrm_CabOrcVendas& f, const QString& textoEmpresa)
{
    f.setWindowTitle(QStringLiteral("Inclusão de orçamento da empresa: ") + textoEmpresa);
    f.LidoOrcamento.Limpa();
    f.LinhasLidas.reset();
    f.LblOrcamento->clear();
    f.Dtp_Data->setDate(QDate::currentDate());
    for (QLineEdit* e : {f.Edt_CdCom, f.Edt_Validade, f.Edt_Obs, f.Edt_Email, f.Edt_Telefone, f.Edt_Cliente})
        e->clear();
    f.Edt_FRETE->setText(QStringLiteral("0,00"));
    f.Edt_prazo[0]->setText(QStringLiteral("00"));
    for (int i = 1; i < 12; ++i)
        f.Edt_prazo[i]->clear();
    protegido([&] {
        const QVariantMap p = ParametrosCabOrcVendas();
        f.Edt_Validade->setText(p.value(QStringLiteral("VALIDADE")).toString().left(40));
        f.PrazoEntregaPadrao = p.value(QStringLiteral("PRAZOENTREGA")).toString();
        f.edt_Condicao->setText(p.value(QStringLiteral("CONDICAO")).toString());
        f.edt_FatMinimo->setText(p.value(QStringLiteral("FATMINIMO")).toString());
    });
    f.edt_Status->setCurrentText(kOrcamentoPendente);
}

void PreparaOrcamentoGravado(TFrm_CabOrcVendas& f, int numero, const QString& textoEmpresa)
{
    f.setWindowTitle(QStringLiteral("Alteração de orçamento da empresa ") + textoEmpresa);
    protegido([&] {
        const std::optional<OrcamentoLido> o = TOrcamentosVenda(TransacaoCabOrcVendas()).Le(numero);
        if (!o)
            return;
        const CabecalhoOrcamento& c = o->cabecalho;
        f.LidoOrcamento = c.lido;
        f.LblOrcamento->setText(QString::number(numero));
        f.Dtp_Data->setDate(c.data.isValid() ? c.data : QDate::currentDate());
        f.Dtp_Acompanhamento->setText(c.dataAcompanhamento.isValid() ? br::date(c.dataAcompanhamento) : QString());
        GaranteFichasOrcamento();
        Frm_fichaAcompanhamento->DefineTexto(c.acompanhamento);
        Frm_fichaOrc->DefineTexto(c.observacoes);
        f.Edt_FRETE->setText(MoedaCabOrcVendas(c.frete));
        f.EDT_DESCONTO->setText(MoedaCabOrcVendas(c.desconto));
        f.Edt_Validade->setText(c.validade);
        f.Edt_Obs->setText(c.referencia);
        f.Edt_Email->setText(c.email);
        f.edt_Condicao->setText(c.condicao);
        f.edt_FatMinimo->setText(c.fatMinimo);
        f.edt_AosCuidados->setText(c.aosCuidados);
        f.edt_Status->setCurrentText(c.status);
        f.Edt_Telefone->setText(c.telefone);
        f.Edt_Cliente->setText(c.nomeCliente);
        f.Edt_CdCom->setText(c.representante);
        for (int i = 0; i < 12; ++i)
            f.Edt_prazo[i]->setText(c.prazos.value(i));
        f.Edt_resultado->setText(c.resultado);
        f.CodigoCliente = c.cliente.isNull() ? QString() : c.cliente.toString();
        f.DefineFrete(c.ciffob);
        f.PrazoEntregaPadrao = ParametrosCabOrcVendas().value(QStringLiteral("PRAZOENTREGA")).toString();
        f.edt_DescontoCliente->setText(DescontoClienteCabOrcVendas(f.CodigoCliente));
    });
    f.TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
}
