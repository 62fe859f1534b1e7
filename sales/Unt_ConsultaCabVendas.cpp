/*
 * Shows the current store's sales from a chosen date, with the items of the selected sale below,
 * and starts what can be done with one: include, alter, delete, print, mark for a collection slip,
 * or hand to an NF-e writer. The list runs on the shared query Qr_CabVendas; a row change writes
 * the sale number into a hidden edit, whose change signal reopens the item query. VendaAtual and
 * LojaAtual identify the document for the other methods, and CdsFicha keeps the marked sales apart
 * from the list. The same print path also serves a single sale through ImprimeVendaDaConsulta,
 * which fills the shared query without showing the window.
 */
#include "sales/Unt_ConsultaCabVendas.h"

#include "core/AbreLista.h"
#include "core/Autorizacao.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ImpressaoVendaUnica.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/PesqGeral.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/Usuarios.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "sales/ExclusaoVenda.h"
#include "sales/FICHAVND1.h"
#include "sales/GeracaoNfeVenda.h"
#include "sales/ImpressaoVenda.h"
#include "sales/Unt_DetalhesCabVendas.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

// AbreLista receives this pointer from the menu entry; the destructor clears it, but only when it
// points to the instance being destroyed.
TFrm_ConsultaCabVendas* Frm_ConsultaCabVendas = nullptr;

// Holds no from clause, so that each user can add its own joins. It must keep starting with
// "select " in exactly that form, because PreparaPesquisa cuts off those seven characters to get
// the bare column list.
const char kSelectCabVendas[] =
    "select CABVENDAS.*, CLIENTES.FANTASIA, CLIENTES.NOME, CLIENTES.CGC, CLIENTES.INSCEST, CLIENTES.FONERES, "
    "CLIENTES.TIPO as TIPO1, CLIENTES.CPF, CLIENTES.CELRES, CLIENTES.COMPLEMENTO, CLIENTES.NUMERO, "
    "CLIENTES.LOGRADOURO, CLIENTES.ENDRES, CLIENTES.CEPRES, CLIENTES.TELEF1, CLIENTES.CIDRES, CLIENTES.BAIRES, "
    "CLIENTES.ESTRES";

namespace {

// The left join keeps a sale in the list when its client row does not exist; the CLIENTES columns
// are then null.
const QString kTabelasConsultaVendas =
    QStringLiteral("CABVENDAS left join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE");
// Both parameters must be bound before the query opens. The start date is inclusive and there is
// no end date, so sales dated in the future are listed too.
const QString kCondicaoConsultaVendas =
    QStringLiteral("where CABVENDAS.TBOLETO = 'V' and CABVENDAS.CDLOJA = :CDLOJA and CABVENDAS.DTVND >= :XDATAT");

QString LojaConsultaVendas()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QString CaixaEmpresaConsultaVendas()
{
    return Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString();
}

// A column absent from the dataset and a null one both come back as an empty string, so callers
// need not know which select filled the dataset.
QString TextoConsultaVendas(const DataSet& d, const char* coluna)
{
    const Field* f = d.findField(QLatin1String(coluna));
    return f && !f->isNull() ? f->asString() : QString();
}

// An absent column counts as 0 instead of raising an error.
double ValorConsultaVendas(const DataSet& d, const char* coluna)
{
    const Field* f = d.findField(QLatin1String(coluna));
    return f ? f->asFloat() : 0;
}

} // namespace

// The base class works directly on DmQuiroval's query, so DmQuiroval must exist before this window
// is built, and whoever changes that query's text or position changes this list as well.
TFrm_ConsultaCabVendas::TFrm_ConsultaCabVendas(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_CabVendas, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaCabVendas"));
    Tabela = QStringLiteral("CABVENDAS");
    CampoChave = QStringLiteral("NBOLETO");
    CampoDescricao = QStringLiteral("NOME");
    TituloBarra = QStringLiteral("Vendas ");
    // Titles go through fromUtf8 because they carry accents; field names are plain ASCII, for
    // which fromLatin1 is enough.
    auto col = [](const char* campo, const char* titulo) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo)};
    };
    Colunas = {col("SITNFE", "Situação da NF-e?"), col("DTVND", "Data venda"), col("NBOLETO", "Venda nº"),
               col("NFE", "NF-E"), col("DUPLICATA", "NFS-e"), col("NPEDIDO", "Nº do pedido"), col("CFOP", "CFOP"),
               ColunaLista{QStringLiteral("FRETE"), QStringLiteral("Frete R$"), 0,
                           // Money, in reais and centavos, whatever places the column keeps.
                           [](const QVariant& v) { return v.isNull() ? QString() : br::number(dbvalue::toDouble(v), 2); }},
               col("TOTBOLETO", "Total R$"), col("NOME", "Cliente"),
               col("DTSAIDA", "Data saída"), col("HORASAIDA", "Hora da saída"), col("CHV_NFE", "Chave de acesso NF-e"),
               col("USUARIOALT", "Alterado por"), col("DATAALT", "Em"), col("TERMINAL", "Terminal de venda"),
               col("DATACAD", "Em"), col("USUARIOCAD", "Incluído por"), col("CDTRANSPORTADOR", "Transportador"),
               col("PEDIDOCLIENTE", "Pedido no cliente"), col("PLIQUIDO", "Peso Liq."), col("PBRUTO", "Peso Bruto"),
               col("PRAZO1", "Prazo 1"), col("PRAZO2", "Prazo 2"), col("PRAZO3", "Prazo 3"), col("PRAZO4", "Prazo 4"),
               col("CDMPG", "Meio Pgto")};
    // The layout is in fixed pixels: the controls above end by 92, the grid runs from 96 to 346,
    // the button row starts at 352 and the tabs at 382. A change of height here means moving
    // everything below it.
    GridTop = 96;
    GridAltura = 250;
    Dbg_Grid->setToolTip(QStringLiteral("Clique no Titulo do campo para colocar na ordem desejada."));
    // The list always reads its own selection, never the shared query's last text.
    SqlLista = QString::fromLatin1(kSelectCabVendas) + QStringLiteral(" from ") + kTabelasConsultaVendas + QLatin1Char(' ')
             + kCondicaoConsultaVendas + QStringLiteral(" order by CABVENDAS.NBOLETO desc");
    TFrameBase1->TbAlterar->hide();   // a change is opened from the grid

    tbduplicata = CriaBotaoTela(this, "tbduplicata", QStringLiteral("          Duplicata"));
    tbduplicata->setGeometry(4, 60, 130, 30);
    DBNavigator1 = CriaNavegador(this, "DBNavigator1", QRect(140, 62, 200, 26), [this] { return static_cast<DataSet*>(Qr_Lista); });
    auto* rotuloData = new QLabel(QStringLiteral("Mostrar vendas a partir de"), this);
    rotuloData->setGeometry(350, 58, 150, 14);
    Dtp_Data = new QDateEdit(this);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Data->setCalendarPopup(true);
    Dtp_Data->setGeometry(350, 72, 110, 22);
    // Ninety days back is only the starting value. Changing the date does not requery by itself;
    // it is read at the first show and by each PreparaPesquisa.
    Dtp_Data->setDate(QDate::currentDate().addDays(-90));
    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(470, 74, 200, 18);
    LblStatus->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LblStatus->hide();
    // The function reads the store and the sale when it is called, so it follows the current row
    // instead of the one present at construction.
    ComandosChave = InstalaComandosChaveNfe(*this, QPoint(674, 62), [this] {
        return DocumentoEmitido{NotaEmitida::Venda, LojaAtual(), VendaAtual()};
    });
    BtnFichaCobranca = CriaBotaoTela(this, "BtnFichaCobranca", QStringLiteral("&Ficha Cobrança"));
    BtnFichaCobranca->setGeometry(4, 352, 110, 26);

    // The NF-e buttons: each one the door to one writer, disabled until it is registered.
    struct BotaoNfe {
        // A pointer to member lets the loop below create each button and store it in its own field
        // of the window.
        QPushButton* TFrm_ConsultaCabVendas::*botao;
        const char* nome;
        const char* texto;
        ModeloNfeVenda modelo;
        bool visivel;
    };
    // A new model needs a line here and a button field in the class; position, state and click
    // handling follow from the loop.
    const BotaoNfe botoes[] = {
        {&TFrm_ConsultaCabVendas::BitBtn1, "BitBtn1", "Nf-e Simples Nacional Pard.", ModeloNfeVenda::SimplesPardumix, true},
        {&TFrm_ConsultaCabVendas::BitBtn2, "BitBtn2", "Nf-e Simples Nacional Lumb.", ModeloNfeVenda::Simples400, true},
        {&TFrm_ConsultaCabVendas::BitBtn3, "BitBtn3", "Nf-e Simples Nacional Corvanti", ModeloNfeVenda::SimplesCorvanti, true},
        {&TFrm_ConsultaCabVendas::BitBtn4, "BitBtn4", "Nf-e Simples Nacional Fandrovia", ModeloNfeVenda::SimplesFandrovia, true},
        {&TFrm_ConsultaCabVendas::Button1, "Button1", "Nf-e nova 3.10", ModeloNfeVenda::Nova310, false},
        {&TFrm_ConsultaCabVendas::Button3, "Button3", "Nf-e Simples Excesso subLimite (Lumbrano)", ModeloNfeVenda::SubLimite, false},
        {&TFrm_ConsultaCabVendas::Imagem310, "Panel1", "", ModeloNfeVenda::Antiga310, false},
    };
    // Only visible buttons advance x, by 196 of width plus a gap of 2: they land at 120, 318, 516
    // and 714, the last ending at 910 within the window's 922. The hidden ones all share 912, so
    // showing one means giving it a place.
    int x = 120;
    for (const BotaoNfe& b : botoes) {
        QPushButton* botao = this->*b.botao = CriaBotaoTela(this, b.nome, QString::fromUtf8(b.texto));
        botao->setGeometry(x, 352, 196, 26);
        if (b.visivel)
            x += 198;
        botao->setVisible(b.visivel);
        // The registry is consulted once, during construction, so a writer has to be registered
        // before the window is built for its button to be enabled.
        botao->setEnabled(static_cast<bool>(GeradorNfeVendaDe(b.modelo)));
        // The click handler runs long after the local table is gone, so it captures a copy of the
        // model and not the reference b.
        const ModeloNfeVenda modelo = b.modelo;
        connect(botao, &QPushButton::clicked, this, [this, modelo] { GeraNfe(modelo); });
    }

    // This hidden edit is the link between the list and the item panel. Qt emits textChanged only
    // when the text differs, so setting the same sale number again does not reread the items; code
    // that needs a fresh read calls edt_pedidoChange directly.
    edt_pedido = new QLineEdit(this);
    edt_pedido->setObjectName(QStringLiteral("edt_pedido"));
    edt_pedido->hide();
    connect(edt_pedido, &QLineEdit::textChanged, this, [this] { edt_pedidoChange(); });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(1, 382, 912, 230);
    TabProdutos = new QWidget;
    TabFicha = new QWidget;
    PageControl1->addTab(TabProdutos, QStringLiteral("Produtos"));
    PageControl1->addTab(TabFicha, QStringLiteral("Ficha Cobrança"));

    qry_Mercad = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    qry_Mercad->setObjectName(QStringLiteral("qry_Mercad"));
    ColunaValorDaLinha(*qry_Mercad, "Total", "PRUNIT", "DESCONTO", "QUANTIDADE");
    DBGrid1 = new QTableView(TabProdutos);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(0, 0, 906, 200);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ModeloItens = new DataSetModel(qry_Mercad, this);
    ModeloItens->setColumns({QStringLiteral("NBOLETO"), QStringLiteral("NPEDIDO"), QStringLiteral("CFOP"), QStringLiteral("CDMRC"),
                             QStringLiteral("COR"), QStringLiteral("DESCRMERC"), QStringLiteral("MARCA"),
                             QStringLiteral("QUANTIDADE"), QStringLiteral("PRUNIT"), QStringLiteral("FRETE"),
                             QStringLiteral("DESCONTO"), QStringLiteral("Total"), QStringLiteral("ICMS")},
                            {QStringLiteral("Venda"), QStringLiteral("Pedido"), QStringLiteral("Cfop"), QStringLiteral("Ref"),
                             QStringLiteral("Embalagem"), QStringLiteral("Descrição"), QStringLiteral("Marca"),
                             QStringLiteral("Qtde"), QStringLiteral("Pr. venda"), QStringLiteral("Frete R$"),
                             QStringLiteral("Desc."), QStringLiteral("Total R$"), QStringLiteral("ICMS %")});
    ModeloItens->bindView(DBGrid1);

    // The marked sales live only in memory and are discarded when the window closes. Name, total
    // and date are copied into the row, so a mark outlives a new search of the list.
    CdsFicha = new MemTable(this);
    CdsFicha->setObjectName(QStringLiteral("CdsFicha"));
    DefineCamposDaLinha(*CdsFicha, {{"nBoleto", FieldType::Integer}, {"Nome", FieldType::String, 70},
                                    {"TotBoleto", FieldType::Float}, {"DtVnd", FieldType::Date}});
    CdsFicha->createDataSet();
    CdsFicha->setDisplayFormat(QStringLiteral("TotBoleto"), QStringLiteral(",0.00"));
    DBGrid2 = new QTableView(TabFicha);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setGeometry(0, 0, 700, 200);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    ModeloFicha = new DataSetModel(CdsFicha, this);
    ModeloFicha->setColumns({QStringLiteral("nBoleto"), QStringLiteral("DtVnd"), QStringLiteral("Nome"), QStringLiteral("TotBoleto")},
                            {QStringLiteral("Espelho"), QStringLiteral("Dt.Espelho"), QStringLiteral("Nome"),
                             QStringLiteral("Total Espelho")});
    ModeloFicha->bindView(DBGrid2);
    BtnFichaMarca = CriaBotaoTela(TabFicha, "BtnFichaMarca", QStringLiteral("&Marca"));
    BtnFichaDesmarca = CriaBotaoTela(TabFicha, "BtnFichaDesmarca", QStringLiteral("&Desmarca"));
    BtnFichaLimpa = CriaBotaoTela(TabFicha, "BtnFichaLimpa", QStringLiteral("&Limpa"));
    BtnFichaImp = CriaBotaoTela(TabFicha, "BtnFichaImp", QStringLiteral("&Imprime"));
    int y = 4;
    for (QPushButton* b : {BtnFichaMarca, BtnFichaDesmarca, BtnFichaLimpa, BtnFichaImp}) {
        b->setGeometry(710, y, 100, 28);
        y += 34;
    }
    // The handlers of these buttons let database errors out, and protegido at the connection deals
    // with them. BtnFichaCobrancaClick only switches tabs and needs no such wrapping.
    connect(BtnFichaMarca, &QPushButton::clicked, this, [this] { protegido([&] { BtnFichaMarcaClick(); }); });
    connect(BtnFichaDesmarca, &QPushButton::clicked, this, [this] { protegido([&] { BtnFichaDesmarcaClick(); }); });
    connect(BtnFichaLimpa, &QPushButton::clicked, this, [this] { protegido([&] { BtnFichaLimpaClick(); }); });
    connect(BtnFichaImp, &QPushButton::clicked, this, [this] { protegido([&] { BtnFichaImpClick(); }); });
    connect(BtnFichaCobranca, &QPushButton::clicked, this, [this] { BtnFichaCobrancaClick(); });
    connect(tbduplicata, &QPushButton::clicked, this, [this] { protegido([&] { tbduplicataClick(); }); });

    // No fields are defined here; GeraNfe passes the table to the writer as it stands.
    CDSProd = new MemTable(this);
    CDSProd->setObjectName(QStringLiteral("CDSProd"));
    QryEmpresa = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    QryEmpresa->setObjectName(QStringLiteral("QryEmpresa"));

    // The connection belongs to the selection model the grid has now. Giving the grid another
    // model creates a new selection model, and this connection would then have to be made again.
    connect(Dbg_Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        edt_pedido->setText(VendaAtual() > 0 ? QString::number(VendaAtual()) : QString());
    });
    // After a reload the current sale can have the same number but different items. The edit would
    // then emit nothing, hence the explicit call after setText.
    connect(Qr_Lista, &DataSet::dataReset, this, [this] {
        edt_pedido->setText(VendaAtual() > 0 ? QString::number(VendaAtual()) : QString());
        edt_pedidoChange();
    });
    resize(922, 618);
}

// iniciada_ tells whether showEvent ran CriaFichasVenda. An instance that was never shown, such as
// the one built in ImprimeVendaDaConsulta, must not release what it did not create, and must leave
// the global pointer to another open list alone.
TFrm_ConsultaCabVendas::~TFrm_ConsultaCabVendas()
{
    if (iniciada_)
        LiberaFichasVenda();
    if (Frm_ConsultaCabVendas == this)
        Frm_ConsultaCabVendas = nullptr;
}

// Returns 0 when the list is closed, has no current row or is past its end; callers treat 0 or
// less as no sale.
int TFrm_ConsultaCabVendas::VendaAtual() const
{
    if (!Qr_Lista->active() || Qr_Lista->recNo() < 0 || Qr_Lista->eof())
        return 0;
    const Field* f = Qr_Lista->findField(QStringLiteral("NBOLETO"));
    return f ? f->asInteger() : 0;
}

// With a current row the store comes from the row itself, so items, instalments and deletion
// address that document even if the company chosen in the main window differs. Without a row the
// main window's company is used.
QString TFrm_ConsultaCabVendas::LojaAtual() const
{
    if (!Qr_Lista->active() || Qr_Lista->recNo() < 0 || Qr_Lista->eof())
        return LojaConsultaVendas();
    return Qr_Lista->fieldByName(QStringLiteral("CDLOJA")).asString();
}

// The first show binds store and date before the base class handles the event, and fills the item
// panel after it, once the list has had its chance to open. Later shows leave parameters, tab and
// marks as they are.
void TFrm_ConsultaCabVendas::showEvent(QShowEvent* event)
{
    const bool primeira = !iniciada_;
    iniciada_ = true;
    if (primeira) {
        ParametrosLista = {{QStringLiteral("CDLOJA"), LojaConsultaVendas()}, {QStringLiteral("XDATAT"), Dtp_Data->date()}};
        CriaFichasVenda();
    }
    TListaCadastro::showEvent(event);
    if (primeira) {
        if (Frm_principal) {
            Frm_principal->CoresDoGrid(DBGrid1);
            Frm_principal->CoresDoGrid(DBGrid2);
        }
        PageControl1->setCurrentWidget(TabProdutos);
        edt_pedido->setText(VendaAtual() > 0 ? QString::number(VendaAtual()) : QString());
        edt_pedidoChange();
    }
}

// Besides its own queries the window closes several that belong to DmQuiroval, so code that shares
// them must not count on their rows after this window closes. DmQuiroval and each query are tested
// for null first.
void TFrm_ConsultaCabVendas::closeEvent(QCloseEvent* event)
{
    qry_Mercad->close();
    QryEmpresa->close();
    TListaCadastro::closeEvent(event);
    CdsFicha->emptyTable();
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_MercVendas, DmQuiroval->Qr_ParcVendas, DmQuiroval->Qr_MeioPg, DmQuiroval->Qr_Conta,
                         DmQuiroval->Qr_Config, DmQuiroval->Qr_CabPedVendas})
            if (q)
                q->close();
}

// Closing comes before the test, so with no current sale the panel ends up empty instead of
// keeping the previous items. The select also accepts items whose TBOLETO is null, counting them
// as sale items through the coalesce to 'V'.
void TFrm_ConsultaCabVendas::edt_pedidoChange()
{
    protegido([&] {
        qry_Mercad->close();
        const int venda = VendaAtual();
        if (venda <= 0)
            return;
        // The items of this sale only: the same number in another store or of another kind is
        // another document.
        qry_Mercad->setSql(QStringLiteral("select MERCVENDAS.*, MERCAD.DESCRMERC, MERCAD.MARCA from MERCVENDAS "
                                          "left join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC "
                                          "where MERCVENDAS.NBOLETO = :Pedido and MERCVENDAS.CDLOJA = :CDLOJA "
                                          "and coalesce(MERCVENDAS.TBOLETO, 'V') = 'V' order by MERCVENDAS.ITEM"));
        qry_Mercad->setParam(QStringLiteral("Pedido"), venda);
        qry_Mercad->setParam(QStringLiteral("CDLOJA"), LojaAtual());
        qry_Mercad->open();
    });
}

// The select joins two tables, so a search column must be qualified: DTVND becomes
// CABVENDAS.DTVND, while NOME is taken from the client. Another grid column coming from CLIENTES
// would need its own case here, or it would be looked for in CABVENDAS.
QString TFrm_ConsultaCabVendas::ColunaPesquisa(int coluna) const
{
    const QString campo = TListaCadastro::ColunaPesquisa(coluna);
    if (campo == QLatin1String("NOME"))
        return QStringLiteral("CLIENTES.NOME");
    return QStringLiteral("CABVENDAS.") + campo;
}

void TFrm_ConsultaCabVendas::PreparaPesquisa(const QString& campo)
{
    // The date picker takes effect here: the search lists the sales from the date it shows.
    const QVariantMap parametros{{QStringLiteral("CDLOJA"), LojaConsultaVendas()}, {QStringLiteral("XDATAT"), Dtp_Data->date()}};
    // Stored before the query is reopened, so that the list and the search data handed to the main
    // window use the same store and date.
    ParametrosLista = parametros;
    const QString ordem = QStringLiteral("order by ") + campo;
    // The main window receives the same query in pieces: tables, condition, columns, parameters
    // and order. They have to stay in step with the text set on Qr_Lista below, otherwise the two
    // would select different sales.
    if (Frm_principal) {
        Frm_principal->TabelaPesquisa = kTabelasConsultaVendas;
        Frm_principal->CondicaoPesquisa = kCondicaoConsultaVendas;
        // Dropping the seven characters of "select " leaves "CABVENDAS.*, CLIENTES.FANTASIA, ..."
        // as the column list.
        Frm_principal->CamposPesquisa = QString::fromLatin1(kSelectCabVendas).mid(7);
        Frm_principal->ParametrosPesquisa = parametros;
        Frm_principal->OrdemPesquisa = ordem;
        Frm_principal->QueryPesquisa = Qr_Lista;
    }
    // Only the text of the query changes here; SqlLista keeps the opening order by descending
    // number. Parameters are bound after setSql because they belong to the new text.
    Qr_Lista->close();
    Qr_Lista->setSql(QString::fromLatin1(kSelectCabVendas) + QStringLiteral(" from ") + kTabelasConsultaVendas + QLatin1Char(' ')
                     + kCondicaoConsultaVendas + QLatin1Char(' ') + ordem);
    VinculaParametrosLista();
    Qr_Lista->open();
    Qr_Lista->first();
}

// If handling the key left the window hidden, the item query is not opened again after closeEvent
// has closed it.
void TFrm_ConsultaCabVendas::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
    if (isVisible())
        edt_pedidoChange();
}

// True means that no block was found and the sale may be altered or deleted, the reverse of what
// the name suggests. When there is a block, the user is told the reason, and devolucao goes into
// the message along with it.
bool TFrm_ConsultaCabVendas::VerSeTemParcelaQuitada()
{
    BloqueioVenda b = BloqueioVenda::Nenhum;
    int devolucao = 0;
    protegido([&] { b = BloqueioDaVenda(DmQuiroval->IBTransactionQuiroval, LojaAtual(), VendaAtual(), &devolucao); });
    if (b == BloqueioVenda::Nenhum)
        return true;
    AvisoUsuario(MensagemBloqueioVenda(b, devolucao), QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}

// ------------------------------------------------------------------ the header

void TFrm_ConsultaCabVendas::MostraCabecalho(TFrm_DetalhesCabVendas* cabecalho)
{
    // This method owns the form it is given. The QPointer turns null if the form is destroyed
    // while it is open, which avoids deleting it twice; callers must not use their pointer after
    // this returns.
    QPointer<TFrm_DetalhesCabVendas> guarda(cabecalho);
    ui::modal(cabecalho);
    if (guarda)
        delete guarda.data();
}

// The form works on the list's own query, and the items are read again afterwards because the
// sale's number alone would not reveal a change in them.
void TFrm_ConsultaCabVendas::TFrameBase1TbIncluirClick()
{
    auto* f = Frm_DetalhesCabVendas = new TFrm_DetalhesCabVendas;
    f->setWindowTitle(QStringLiteral("Inclusão de vendas da empresa: ") + CaixaEmpresaConsultaVendas());
    f->PreparaInclusao(Qr_Lista);
    MostraCabecalho(f);
    edt_pedidoChange();
}

void TFrm_ConsultaCabVendas::TFrameBase1TbAlterarClick()
{
    if (ListaVazia() || !VerSeTemParcelaQuitada())
        return;
    // Kept now because the form receives the list's query and may leave it on another row or
    // closed.
    const int venda = VendaAtual();
    auto* f = Frm_DetalhesCabVendas = new TFrm_DetalhesCabVendas;
    f->setWindowTitle(QStringLiteral("Alteração de vendas da empresa: ") + CaixaEmpresaConsultaVendas());
    f->AbreDocumento(*Qr_Lista);
    MostraCabecalho(f);
    // Back on the sale, with what its save wrote.
    protegido([&] {
        // The locate below needs an open dataset, so the list is reopened only if the form left it
        // closed.
        if (!Qr_Lista->active())
            ReabreLista();
        Qr_Lista->locate(QStringLiteral("NBOLETO"), venda);
    });
    // The sale is usually the same as before, so the hidden edit emits no change and the items
    // have to be reread explicitly.
    edt_pedidoChange();
}

// Every condition is checked before anything is written: the user's right, a current row, the
// authorisation, blocks on the sale, an existing return and finally the confirmation. Leaving at
// any of these points changes nothing in the database.
void TFrm_ConsultaCabVendas::TFrameBase1TbExcluirClick()
{
    // The right of the user logged in, never the text of a label.
    if (!Frm_principal || !Frm_principal->DireitoLiberado(kDireitoExcluiVenda.principal, kDireitoExcluiVenda.menu,
                                                          kDireitoExcluiVenda.submenu)) {
        AvisoUsuario(QStringLiteral("Para excluir fale com a gerência."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (ListaVazia())
        return;
    if (!PedeAutorizacao(5)) {
        AvisoUsuario(QStringLiteral("Exclusão não autorizada"), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (!VerSeTemParcelaQuitada())
        return;
    // Number and store are fixed before the dialogs, so the return check, the question and the
    // deletion all refer to the same document.
    const int venda = VendaAtual();
    const QString loja = LojaAtual();
    // Told before the question when it is already so; the deletion reads it again under its locks.
    bool lida = false, devolvida = false;
    protegido([&] {
        devolvida = VendaTemDevolucao(DmQuiroval->IBTransactionQuiroval, loja, venda);
        lida = true;
    });
    // lida stays false when the read failed, so an error ends the deletion here instead of passing
    // for a sale without returns.
    if (!lida)
        return;
    if (devolvida) {
        AvisoUsuario(kVendaComDevolucao, QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (!AvisoUsuario(QStringLiteral("Deseja excluir a venda nº %1 ?").arg(venda), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    LblStatus->setText(QStringLiteral("STATUS: Aguarde, o sistema está excluindo a venda e atualizando estoque !"));
    LblStatus->show();
    // The deletion runs on this thread and holds up the event loop; repaint draws the message at
    // once, where a mere update would wait until the work was over.
    LblStatus->repaint();
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    // A plain try is used here because a failure needs its own steps: undo the transaction, take
    // away the status text and reload the list. ExcluiVendaGravada leaves the commit to this
    // method, so its changes stand or fall together.
    try {
        ExcluiVendaGravada(t, loja, venda, DmQuiroval->UsuarioLogado);
    } catch (const std::exception& e) {
        DesfazTransacao(t, e);
        LblStatus->hide();
        protegido([&] { ReabreLista(); });
        return;
    }
    GravaTransacao(t);
    protegido([&] { ReabreLista(); });
    LblStatus->hide();
}

// ------------------------------------------------------------------ printouts

bool TFrm_ConsultaCabVendas::PreparaImpressao()
{
    if (ListaVazia())
        return false;
    // Company data follows the main window, while the instalments follow the store and number of
    // the current row. Errors are left to the caller, whose protegido handles them.
    AbreEmpresaVenda(*QryEmpresa, LojaConsultaVendas());
    AbreParcelasImpressaoVenda(*DmQuiroval->Qr_ParcVendas, LojaAtual(), VendaAtual());
    return true;
}

// Also called by ImprimeVendaDaConsulta on a window that was not shown, so it must rely only on
// the queries and not on anything prepared in showEvent.
void TFrm_ConsultaCabVendas::TFrameBase1TbListarClick()
{
    protegido([&] {
        if (!PreparaImpressao())
            return;
        Query& itens = *DmQuiroval->Qr_MercVendas;
        // A failed item query leaves the mirror without items.
        try {
            AbreItensImpressaoVenda(itens, LojaAtual(), VendaAtual(), true);
        } catch (const std::exception&) {
            itens.close();
        }
        TImpressaoVenda impressao(DmQuiroval->DbQuiroval, *Qr_Lista, itens, *DmQuiroval->Qr_ParcVendas, *QryEmpresa);
        impressao.RazaoEmpresa = Frm_principal ? Frm_principal->RazaoEmpresa : QString();
        impressao.MostraEspelho(this);
    });
}

// Has no protection of its own and depends on the protegido at its connection. As with the mirror,
// a failed item query does not stop the printout; the items are just closed.
void TFrm_ConsultaCabVendas::tbduplicataClick()
{
    if (!PreparaImpressao())
        return;
    Query& itens = *DmQuiroval->Qr_MercVendas;
    try {
        AbreItensImpressaoVenda(itens, LojaAtual(), VendaAtual(), false);
    } catch (const std::exception&) {
        itens.close();
    }
    TImpressaoVenda impressao(DmQuiroval->DbQuiroval, *Qr_Lista, itens, *DmQuiroval->Qr_ParcVendas, *QryEmpresa);
    impressao.MostraDuplicata(this);
}

// The button toggles: from the collection tab it goes back to the products, from the products to
// the collection tab.
void TFrm_ConsultaCabVendas::BtnFichaCobrancaClick()
{
    PageControl1->setCurrentWidget(PageControl1->currentWidget() == TabFicha ? TabProdutos : TabFicha);
}

// Each click appends a row without looking for an earlier mark, so a sale marked twice has two
// rows and yields two slips.
void TFrm_ConsultaCabVendas::BtnFichaMarcaClick()
{
    if (ListaVazia())
        return;
    CdsFicha->append();
    CdsFicha->fieldByName(QStringLiteral("nBoleto")) = VendaAtual();
    CdsFicha->fieldByName(QStringLiteral("Nome")) = TextoConsultaVendas(*Qr_Lista, "NOME");
    CdsFicha->fieldByName(QStringLiteral("TotBoleto")) = ValorConsultaVendas(*Qr_Lista, "TOTBOLETO");
    CdsFicha->fieldByName(QStringLiteral("DtVnd")) = Qr_Lista->fieldByName(QStringLiteral("DTVND")).value();
    CdsFicha->post();
}

void TFrm_ConsultaCabVendas::BtnFichaDesmarcaClick()
{
    // Removes the current row of the marked table, not the sale selected in the list above.
    if (!CdsFicha->isEmpty())
        CdsFicha->remove();
}

void TFrm_ConsultaCabVendas::BtnFichaLimpaClick()
{
    CdsFicha->emptyTable();
}

// Walks through all the marks and looks each one up in the list. If 10, 12 and 15 are marked and a
// new search left only 10 and 15, those two get slips with full client data, and 12 gets one from
// its stored name and date.
void TFrm_ConsultaCabVendas::BtnFichaImpClick()
{
    if (CdsFicha->isEmpty()) {
        AvisoUsuario(QStringLiteral("Não há espelhos marcados"), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    AbreEmpresaVenda(*QryEmpresa, LojaConsultaVendas());
    // The loop moves the cursors of both the list and the marked table, so both positions are
    // noted first and restored before printing.
    const int atual = VendaAtual();
    QList<FichaCobrancaVenda> fichas;
    const int marcada = CdsFicha->recNo();
    for (CdsFicha->first(); !CdsFicha->eof(); CdsFicha->next()) {
        // A marked sale the list no longer holds (searched again since) is printed from what was
        // marked of it, without its client's details.
        const int venda = CdsFicha->fieldByName(QStringLiteral("nBoleto")).asInteger();
        if (Qr_Lista->locate(QStringLiteral("NBOLETO"), venda)) {
            fichas << FichaDaVenda(DmQuiroval->DbQuiroval, *Qr_Lista, *QryEmpresa);
        } else {
            FichaCobrancaVenda f;
            f.boleto = venda;
            f.nome = CdsFicha->fieldByName(QStringLiteral("Nome")).asString();
            f.data = CdsFicha->fieldByName(QStringLiteral("DtVnd")).asDate();
            fichas << f;
        }
    }
    if (marcada >= 0)
        CdsFicha->moveTo(marcada);
    // Zero means the list had no current sale, so there is no position to go back to.
    if (atual > 0)
        Qr_Lista->locate(QStringLiteral("NBOLETO"), atual);
    const QString razao = QryEmpresa->active() && !QryEmpresa->eof() ? TextoConsultaVendas(*QryEmpresa, "RAZAO") : QString();
    if (!ImprimeFichaCobranca(DocumentoFichaCobranca(PaginasFichaCobranca(razao, fichas))))
        AvisoUsuario(QStringLiteral("A ficha de cobrança não pôde ser impressa na impressora padrão."), QStringLiteral("OK"),
                     QStringLiteral("I"));
}

// The writer and the current row are checked here again, independently of the button's state. The
// writer receives the datasets themselves, positioned on the current sale, and so must find the
// list on the row that was confirmed.
void TFrm_ConsultaCabVendas::GeraNfe(ModeloNfeVenda modelo)
{
    const GeradorNfeVenda& gerador = GeradorNfeVendaDe(modelo);
    if (!gerador || ListaVazia())
        return;
    if (!AvisoUsuario(QStringLiteral("Gerar Nf-E ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    protegido([&] {
        AbreEmpresaVenda(*QryEmpresa, LojaConsultaVendas());
        VendaParaNfe dados{*Qr_Lista, *QryEmpresa, *CDSProd, this};
        gerador(dados);
    });
}

// ------------------------------------------------------------------ the menu entry

void ImprimeVendaDaConsulta(const QString& condicao, const QVariantMap& parametros, QWidget* parent)
{
    // This window is built but not shown here, so showEvent does not set its parameters; the
    // shared query it reads is filled by hand below and must be open on the sale before the print
    // is called.
    TFrm_ConsultaCabVendas lista(parent);
    Query& cabecalho = *DmQuiroval->Qr_CabVendas;
    protegido([&] {
        // The condition is appended directly after "and", so it must be a complete, non-empty SQL
        // condition, with its values passed by name: for example "CABVENDAS.NBOLETO = :N" with N
        // set to 123. No start date applies, so old sales are found too.
        cabecalho.close();
        cabecalho.setSql(QString::fromLatin1(kSelectCabVendas)
                         + QStringLiteral(", COMIS.NOMECOMIS from CABVENDAS"
                                          " left join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE"
                                          " left join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM"
                                          " where CABVENDAS.TBOLETO = 'V' and CABVENDAS.CDLOJA = :CdLoja and ")
                         + condicao);
        cabecalho.setParam(QStringLiteral("CdLoja"), LojaConsultaVendas());
        // These are bound after CdLoja, so an entry with that same name would replace the store
        // set above.
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            cabecalho.setParam(it.key(), it.value());
        cabecalho.open();
        cabecalho.first();
    });
    // The list's own print: its empty header says "Arquivo vazio.".
    lista.TFrameBase1TbListarClick();
    cabecalho.close();
}

void RegistraConsultaVendas()
{
    // The function is placed in a slot declared in core, which lets other code print a sale
    // without depending on this window's class.
    ImprimeVendaUnica() = ImprimeVendaDaConsulta;
    // The cheque parameters are checked by the entry itself before this runs.
    RegistraEntradaMenu(QStringLiteral("EspelhoVenda"), [](TFrm_principal& principal) {
        principal.ContextoMenu = QStringLiteral("Vendas");
        // The title takes the company selected when the entry is chosen, not the one at
        // registration.
        AbreLista(Frm_ConsultaCabVendas, QStringLiteral("Espelho de venda  da empresa: ") + principal.ComboEmpresa->currentText());
    });
}
