/*
 * Lists sales quotes and offers what can be done with the current one: edit, delete, note its
 * result, print, make a PDF, e-mail it or export it to a spreadsheet. The same class works in two
 * modes, told apart by ClienteDaLista: null gives the store's list, a value gives the quotes of
 * one client with their items always in view. Carrega turns the date and situation into bound
 * parameters and reopens Qr_Lista, and each cursor move then hides or reloads the item grid
 * through EscondeItens. Nothing is loaded by the date field or the items until inicializada_ is
 * set at the end of the first show.
 */
#include "orders/Unt_ConsOrcamentos.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/VXSystem.h"
#include "db/Database.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/Query.h"
#include "orders/EntradaTexto.h"
#include "orders/FichaNotas.h"
#include "orders/ImpressaoOrcamento.h"
#include "orders/PlanilhaOrcamento.h"
#include "orders/RegrasOrcamentos.h"
#include "orders/Unt_CabOrcVendas.h"
#include "partners/Unt_ConsultaOrcamentosClientes.h"
#include "db/BrLocale.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "platform/Links.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QUrl>

TFrm_ConsOrcamentos* Frm_ConsOrcamentos = nullptr;

namespace {

// Shared by the list's own text, the client search and the column search, so all of them return
// the same columns.
const char kCamposConsOrcamentos[] = "CABORCVENDAS.*, COMIS.NOMECOMIS, LOJA.FANTASIA";
// The join to LOJA is inner, so a quote needs its store's row to be listed; the left join to COMIS
// keeps quotes without a representative.
const char kTabelasConsOrcamentos[] =
    "CABORCVENDAS join LOJA on LOJA.CDLOJA = CABORCVENDAS.CDLOJA "
    "left join COMIS on COMIS.CDCOM = CABORCVENDAS.CDCOM";

QString TextoEmpresaConsOrcamentos()
{
    return Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
}

// Without a main window the list falls back to store 001.
QString LojaConsOrcamentos()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QStringLiteral("001");
}

// The situation words of the four choices; empty: every situation.
QString StatusDaSituacaoConsOrcamentos(int indice)
{
    switch (indice) {
    case 0: return kOrcamentoPendente;
    case 1: return kOrcamentoAtendido;
    case 2: return kOrcamentoCancelado;
    default: return {};
    }
}

} // namespace

// A null client selects the store's list.
TFrm_ConsOrcamentos::TFrm_ConsOrcamentos(QWidget* parent) : TFrm_ConsOrcamentos(QVariant(), parent) {}

// ClienteDaLista is set in the initialiser list because the body needs it: CondicaoDaPesquisa
// reads it to build the SQL, and the end of the constructor switches the window to the client's
// layout.
TFrm_ConsOrcamentos::TFrm_ConsOrcamentos(const QVariant& cliente, QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_CabOrcVendas, parent), ClienteDaLista(cliente)
{
    setObjectName(QStringLiteral("Frm_ConsOrcamentos"));
    // Holds the whole join, not a table name, because the columns come from three tables.
    Tabela = QLatin1String(kTabelasConsOrcamentos);
    CampoChave = QStringLiteral("NORCAMENTO");
    TituloBarra = QStringLiteral("Orçamentos ");
    Colunas = {{QStringLiteral("NORCAMENTO"), QStringLiteral("Orc.Nº"), 53},
               {QStringLiteral("STATUS"), QStringLiteral("Status"), 69},
               {QStringLiteral("DTORCAMENTO"), QStringLiteral("Data"), 76},
               {QStringLiteral("TOTALG"), QStringLiteral("Total R$"), 76},
               {QStringLiteral("CDCLIE"), QStringLiteral("Cód."), 40},
               {QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), 353},
               {QStringLiteral("DTACOMPANHAMENTO"), QStringLiteral("Dt.Acomp."), 80},
               {QStringLiteral("RESULTADO"), QStringLiteral("Resultado / Observações"), 237},
               {QStringLiteral("NOMECOMIS"), QStringLiteral("Representante"), 135},
               {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 106,
                [](const QVariant& v) { return TelefoneComMascara(v.toString()); }},
               {QStringLiteral("EMAIL"), QStringLiteral("Email"), 375},
               {QStringLiteral("OBS"), QStringLiteral("Ref.Cliente")},
               {QStringLiteral("USUARIOCADI"), QStringLiteral("Cadastrado")},
               {QStringLiteral("DATACADI"), QStringLiteral("Em"), 92},
               {QStringLiteral("USUARIOALTI"), QStringLiteral("Alterado por")},
               {QStringLiteral("DATAALTI"), QStringLiteral("Em")}};
    Qr_Lista->setDisplayFormat(QStringLiteral("TOTALG"), QStringLiteral(",0.00"));
    GridTop = 150;
    GridAltura = 330;

    auto* rotulo = new QLabel(QStringLiteral("Orçamentos a partir de"), this);
    rotulo->setGeometry(8, 76, 150, 16);   // below the bar, on the window's colours
    Dtp_Data = new QDateEdit(QDate::currentDate().addDays(-90), this);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Data->setGeometry(8, 92, 110, 24);
    RgSituacao = new TRadioGroup(QStringLiteral("Situação dos orçamentos da "),
                                 {QStringLiteral("Pendentes"), QStringLiteral("Atendidos"), QStringLiteral("Cancelados"),
                                  QStringLiteral("Todos")},
                                 this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    // Below the bar: the group's title drawn on the bar's colour would stand half under its edge.
    RgSituacao->setGeometry(156, 76, 400, 40);
    RgSituacao->setItemIndex(0);
    CbExtenso = new QCheckBox(QStringLiteral("Valor Extenso"), this);
    CbExtenso->setGeometry(560, 90, 130, 20);
    CbFabricante = new QCheckBox(QStringLiteral("Cód.Fabricante"), this);
    CbFabricante->setGeometry(560, 86, 130, 20);
    // The store's list keeps this box hidden and checked, so Opcoes passes the option as true
    // there. The client's list shows it, unchecked, for the user to choose.
    CbFabricante->setChecked(true);
    CbFabricante->hide();
    BtnPdf = new QPushButton(QStringLiteral("PDF"), this);
    BtnPdf->setObjectName(QStringLiteral("BtnPdf"));
    BtnPdf->setGeometry(700, 60, 70, 26);
    BtnEmail = new QPushButton(QStringLiteral("Enviar por E-mail"), this);
    BtnEmail->setObjectName(QStringLiteral("BtnEmail"));
    BtnEmail->setGeometry(776, 60, 130, 26);
    BtnExcel = new QPushButton(QStringLiteral("Excel"), this);
    BtnExcel->setObjectName(QStringLiteral("BtnExcel"));
    BtnExcel->setGeometry(700, 90, 70, 26);
    auto* cli = new QLabel(QStringLiteral("Cód. Cliente :"), this);
    cli->setGeometry(8, 118, 90, 22);
    Edt_Cli = new QLineEdit(this);
    Edt_Cli->setObjectName(QStringLiteral("Edt_Cli"));
    Edt_Cli->setGeometry(100, 118, 80, 24);
    // The filter still allows an empty field, which is why BtnPesquisaClick checks the conversion
    // again.
    AceitaSoNumeros(Edt_Cli);
    BtnPesquisa = new QPushButton(QStringLiteral("Pesquisar"), this);
    BtnPesquisa->setObjectName(QStringLiteral("BtnPesquisa"));
    BtnPesquisa->setGeometry(186, 118, 90, 24);
    BtnExibirDetalhes = new QPushButton(QStringLiteral("Exibir Detalhes"), this);
    BtnExibirDetalhes->setObjectName(QStringLiteral("BtnExibirDetalhes"));
    BtnExibirDetalhes->setGeometry(290, 118, 120, 24);
    Button1 = new QPushButton(QStringLiteral("Produtos"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(420, 118, 90, 24);
    auto* itens = new QLabel(QStringLiteral("Qtde. ítens"), this);
    itens->setGeometry(520, 118, 80, 22);
    lblitem = new QLabel(this);
    lblitem->setObjectName(QStringLiteral("lblitem"));
    lblitem->setGeometry(600, 118, 50, 22);
    auto* dica = new QLabel(QStringLiteral("Tecle R para informar Resultado"), this);
    dica->setGeometry(660, 118, 250, 22);

    // Runs on the application's shared transaction, so it sees what that transaction has written,
    // and a rollback elsewhere affects it too.
    qry_Mercad = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    // Mind the case: dbg_grid is the item grid below, Dbg_Grid is the base class's list of quotes.
    dbg_grid = new QTableView(this);
    dbg_grid->setObjectName(QStringLiteral("dbg_grid"));
    dbg_grid->setGeometry(1, 484, 912, 120);
    auto* itensModelo = new DataSetModel(qry_Mercad, this);
    // The item grid's own titles; "Descto" is how far the quoted price lies from the store's base price.
    itensModelo->setColumns({QStringLiteral("NORCAMENTO"), QStringLiteral("SEQCADASTRO"), QStringLiteral("CDMRC"),
                             QStringLiteral("COR"), QStringLiteral("DESCRMERC"), QStringLiteral("MARCA"),
                             QStringLiteral("QTORCAMENTO"), QStringLiteral("PRUNIT"), QStringLiteral("TOTAL"),
                             QStringLiteral("DIF"), QStringLiteral("PRBASE")},
                            {QStringLiteral("Orc.Nº"), QStringLiteral("Item"), QStringLiteral("Ref"),
                             QStringLiteral("Embalagem"), QStringLiteral("Descrição"), QStringLiteral("Marca"),
                             QStringLiteral("Qtde"), QStringLiteral("Pr.Unit"), QStringLiteral("Total R$"),
                             QStringLiteral("Descto"), QStringLiteral("Pr.Venda")});
    dbg_grid->setModel(itensModelo);
    dbg_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_grid->hide();

    // The bar's print button shows the quote document, not a list of quotes.
    disconnect(TFrameBase1->Tblistar, &TBotaoPainel::clicked, nullptr, nullptr);
    // Must come after the disconnect above, which removes every connection of this signal.
    connect(TFrameBase1->Tblistar, &TBotaoPainel::clicked, this, &TFrm_ConsOrcamentos::ImprimirClick);
    connect(BtnPdf, &QPushButton::clicked, this, &TFrm_ConsOrcamentos::BtnPdfClick);
    connect(BtnEmail, &QPushButton::clicked, this, &TFrm_ConsOrcamentos::BtnEmailClick);
    // Despite its name, TblistarClick is the spreadsheet export; the bar's Tblistar button goes to
    // ImprimirClick.
    connect(BtnExcel, &QPushButton::clicked, this, &TFrm_ConsOrcamentos::TblistarClick);
    connect(BtnExibirDetalhes, &QPushButton::clicked, this, &TFrm_ConsOrcamentos::BtnExibirDetalhesClick);
    connect(BtnPesquisa, &QPushButton::clicked, this, &TFrm_ConsOrcamentos::BtnPesquisaClick);
    connect(Button1, &QPushButton::clicked, this, &TFrm_ConsOrcamentos::Button1Click);
    // One connection for each of the four situations. The signal is clicked, so only a click loads
    // the list, not a change of index made by code.
    for (int i = 0; i < 4; ++i)
        connect(RgSituacao->Item(i), &QRadioButton::clicked, this, &TFrm_ConsOrcamentos::Carrega);
    // dateChanged also fires when code sets the date, as the constructor and AbreConsOrcamentos
    // do. Until the first show has finished, those changes load nothing.
    connect(Dtp_Data, &QDateEdit::dateChanged, this, [this] {
        // The client's list takes a new date at the next situation click.
        if (inicializada_ && ClienteDaLista.isNull())
            Carrega();
    });
    // The item count is refreshed by a mouse click on a row; moving with the keyboard leaves the
    // last count in the label. The count comes from the database, not from the item grid, which
    // may be closed.
    connect(Dbg_Grid, &QTableView::clicked, this, [this] {
        EscondeItens();
        if (const int n = NumeroAtual(); n > 0)
            lblitem->setText(QString::number(Frm_principal ? Frm_principal->TotalRegistros(
                                                                 QStringLiteral("MERCORC"), QStringLiteral("NORCAMENTO = :N"),
                                                                 {{QStringLiteral("N"), n}})
                                                           : 0));
    });
    // Without this the item grid would go on showing the items of the quote just left.
    connect(Qr_Lista, &DataSet::currentChanged, this, [this] { EscondeItens(); });

    // The list's text: the store, the date and the situation, all bound.
    SqlOrdenada = QStringLiteral("select ") + QLatin1String(kCamposConsOrcamentos) + QStringLiteral(" from ") +
                  QLatin1String(kTabelasConsOrcamentos) + QStringLiteral(" ") + CondicaoDaPesquisa() +
                  QStringLiteral(" order by ");
    // SqlOrdenada ends in "order by " and is not complete until a column follows. By default the
    // highest quote number comes first.
    SqlLista = SqlOrdenada + QStringLiteral("CABORCVENDAS.NORCAMENTO desc");
    ParametrosLista = {{QStringLiteral("LOJA"), LojaConsOrcamentos()},
                       {QStringLiteral("DATA"), Dtp_Data->date()},
                       {QStringLiteral("STATUS"), kOrcamentoPendente},
                       {QStringLiteral("TODOS"), 0}};
    if (!ClienteDaLista.isNull()) {
        // CondicaoDaPesquisa adds :CDCLIE to the text under the same test, so the parameter has to
        // be supplied here too.
        ParametrosLista.insert(QStringLiteral("CDCLIE"), ClienteDaLista);
        Dtp_Data->setDate(QDate(2019, 7, 7));
        // The map took its copy of the date before the line above changed it, so DATA is renewed.
        // The date handler does not do it, since the window is not yet initialised.
        ParametrosLista[QStringLiteral("DATA")] = Dtp_Data->date();
        CbFabricante->setChecked(false);
        CbFabricante->show();
        BtnExibirDetalhes->hide();
        dbg_grid->show();
    }
}

// The derived client's list passes through here as well; it is not what Frm_ConsOrcamentos points
// to, so an open store's list keeps its pointer.
TFrm_ConsOrcamentos::~TFrm_ConsOrcamentos()
{
    if (Frm_ConsOrcamentos == this)
        Frm_ConsOrcamentos = nullptr;
}

// The first show completes the set-up; later ones only repeat the base's work and the focus.
// inicializada_ is raised after the base's showEvent, so cursor moves during the first load do not
// fetch items one quote after another; the client's list then loads them once, just below.
void TFrm_ConsOrcamentos::showEvent(QShowEvent* event)
{
    if (!inicializada_) {
        CriaFichasOrcamento();
        // The store's whole name, after its code in the store box: ten characters cut most names.
        RgSituacao->setTitle(QStringLiteral("Situação dos orçamentos da ") + TextoEmpresaConsOrcamentos().mid(7).trimmed());
        // The caller may have set the date after construction, when the date handler ignored it,
        // so the parameter is read again before the base loads the list.
        ParametrosLista[QStringLiteral("DATA")] = Dtp_Data->date();
    }
    TListaCadastro::showEvent(event);
    inicializada_ = true;
    if (ClienteDaLista.isNull()) {
        Dbg_Grid->setFocus();
    } else {
        BtnExibirDetalhesClick();
        dbg_grid->setFocus();
    }
}

void TFrm_ConsOrcamentos::done(int resultado)
{
    // These queries belong to the data module and outlive the list, so they are closed on the way
    // out, whatever the result.
    for (Query* q : {DmQuiroval->Qr_Func, DmQuiroval->Qr_Produtos})
        if (q)
            q->close();
    TListaCadastro::done(resultado);
}

QString TFrm_ConsOrcamentos::CondicaoDaPesquisa() const
{
    QString condicao = QStringLiteral("where CABORCVENDAS.CDLOJA = :LOJA and CABORCVENDAS.DTORCAMENTO >= :DATA "
                                      "and (:TODOS = 1 or CABORCVENDAS.STATUS = :STATUS)");
    if (!ClienteDaLista.isNull())
        condicao += QStringLiteral(" and CABORCVENDAS.CDCLIE = :CDCLIE");
    return condicao;
}

QString TFrm_ConsOrcamentos::CamposDaPesquisa() const
{
    return QLatin1String(kCamposConsOrcamentos);
}

// Qualifies the column before the base uses it, as the query joins three tables. NOMECOMIS becomes
// COMIS.NOMECOMIS, the only listed column moved to another table, and DTACOMPANHAMENTO becomes
// "CABORCVENDAS.DTACOMPANHAMENTO desc", so the latest follow-up comes first.
void TFrm_ConsOrcamentos::PreparaPesquisa(const QString& campo)
{
    QString coluna = QStringLiteral("CABORCVENDAS.") + campo;
    if (campo.compare(QLatin1String("NOMECOMIS"), Qt::CaseInsensitive) == 0)
        coluna = QStringLiteral("COMIS.NOMECOMIS");
    if (campo.compare(QLatin1String("DTACOMPANHAMENTO"), Qt::CaseInsensitive) == 0)
        coluna += QStringLiteral(" desc");
    TListaCadastro::PreparaPesquisa(coluna);
}

// Reloads the list from the date and the situation. It puts SqlLista back into the query, so it
// also ends a search made with BtnPesquisaClick or by column.
void TFrm_ConsOrcamentos::Carrega()
{
    // The map is replaced whole, which drops CDCLIE; the client's list needs it inserted again
    // below.
    ParametrosLista = {{QStringLiteral("LOJA"), LojaConsOrcamentos()},
                       {QStringLiteral("DATA"), Dtp_Data->date()},
                       {QStringLiteral("STATUS"), StatusDaSituacaoConsOrcamentos(RgSituacao->ItemIndex())},
                       {QStringLiteral("TODOS"), RgSituacao->ItemIndex() == 3 ? 1 : 0}};
    if (!ClienteDaLista.isNull())
        ParametrosLista.insert(QStringLiteral("CDCLIE"), ClienteDaLista);
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(SqlLista);
        // Bound by name after the new text is set, so the map's own order does not matter.
        for (auto it = ParametrosLista.cbegin(); it != ParametrosLista.cend(); ++it)
            Qr_Lista->setParam(it.key(), it.value());
        Qr_Lista->open();
        Qr_Lista->first();
    });
    EscondeItens();
}

QColor TFrm_ConsOrcamentos::CorTextoLinha(int linha) const
{
    // The column's position is looked up once and the value read by row, so painting does not move
    // the cursor.
    const int coluna = Qr_Lista->fieldByName(QStringLiteral("STATUS")).index();
    const QString status = Qr_Lista->valueAt(linha, coluna).toString();
    if (status == kOrcamentoPendente)
        return Qt::black;
    if (status == kOrcamentoAtendido)
        return Qt::blue;
    if (status == kOrcamentoCancelado)
        return Qt::red;
    return {};
}

// Returns 0 when there is no current quote; callers such as BtnExibirDetalhesClick and
// InformaResultado take that as nothing to do.
int TFrm_ConsOrcamentos::NumeroAtual() const
{
    if (!Qr_Lista->active() || Qr_Lista->recNo() < 0)
        return 0;
    return Qr_Lista->fieldByName(QStringLiteral("NORCAMENTO")).asInteger();
}

// In the store's list this hides the grid and closes its query. In the client's list it does the
// opposite and loads the items of the current quote, so call it after any change of row in either
// mode.
void TFrm_ConsOrcamentos::EscondeItens()
{
    // The client's list shows the items of every quote it moves to.
    if (!ClienteDaLista.isNull()) {
        // Before the first show has finished, the load is left to showEvent.
        if (inicializada_)
            BtnExibirDetalhesClick();
        return;
    }
    dbg_grid->hide();
    qry_Mercad->close();
}

// Loads and shows the items of the current quote. With no current quote it returns early and
// leaves the grid as it is.
void TFrm_ConsOrcamentos::BtnExibirDetalhesClick()
{
    const int n = NumeroAtual();
    if (n == 0)
        return;
    protegido([&] {
        qry_Mercad->close();
        // TOTAL takes a missing DESCONTO as 0: price 10, discount 1 and quantity 3 give 27. DIF is
        // a percentage of the base price: 90 against 100 gives -10, and 120 gives 20. Equal prices
        // give 0, and that test comes first, so 0 against 0 is 0 too; otherwise a missing or zero
        // PRBASE gives 100, which also avoids a division by zero. The left joins keep items whose
        // product or store price is missing.
        qry_Mercad->setSql(QStringLiteral(
            "select O.NORCAMENTO, O.SEQCADASTRO, O.CDMRC, O.COR, M.DESCRMERC, O.MARCA, O.QTORCAMENTO, O.PRUNIT, "
            "(O.PRUNIT - coalesce(O.DESCONTO, 0)) * O.QTORCAMENTO as TOTAL, "
            "case when O.PRUNIT = L.PRBASE then 0e0 when coalesce(L.PRBASE, 0) = 0 then 100e0 "
            "else (cast(O.PRUNIT as double precision) - L.PRBASE) / L.PRBASE * 100 end as DIF, L.PRBASE from MERCORC O "
            "join CABORCVENDAS C on C.NORCAMENTO = O.NORCAMENTO left join MERCAD M on M.CDMRC = O.CDMRC "
            "left join MERLOJ L on L.CDMRC = O.CDMRC and L.COR = O.COR and L.LOJA = C.CDLOJA "
            "where O.NORCAMENTO = :N order by O.SEQCADASTRO"));
        qry_Mercad->setParam(QStringLiteral("N"), n);
        qry_Mercad->open();
        FormataMoedaDaLinha(*qry_Mercad, {"PRUNIT", "TOTAL", "DIF", "PRBASE"});
        // The client's list has its own widths for the number and the quantity.
        const bool doCliente = !ClienteDaLista.isNull();
        int coluna = 0;
        // Eleven widths in the order of the columns given to the model in the constructor; a
        // column added there needs its width at the same place here.
        for (const int largura : {doCliente ? 66 : 60, 45, 81, 97, 517, 136, doCliente ? 47 : 79, 76, 89, 65, 81})
            dbg_grid->setColumnWidth(coluna++, largura);
        dbg_grid->show();
    });
}

// Shows all the quotes of the typed client in the current store, with no regard to date or
// situation. SqlLista is not touched, so the next click on a situation returns to the normal list.
void TFrm_ConsOrcamentos::BtnPesquisaClick()
{
    bool ok = false;
    const int cliente = Edt_Cli->text().trimmed().toInt(&ok);
    // Conversion fails on an empty field and on a number too large for an int; both get the
    // message and return the focus to the field.
    if (!ok) {
        AvisoUsuario(QStringLiteral("Informe o código do cliente."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Cli->setFocus();
        return;
    }
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(QStringLiteral("select ") + QLatin1String(kCamposConsOrcamentos) + QStringLiteral(" from ") +
                         QLatin1String(kTabelasConsOrcamentos) +
                         QStringLiteral(" where CABORCVENDAS.CDLOJA = :LOJA and CABORCVENDAS.CDCLIE = :CDCLIE "
                                        "order by CABORCVENDAS.CDCLIE, CABORCVENDAS.DTORCAMENTO desc"));
        Qr_Lista->setParam(QStringLiteral("LOJA"), LojaConsOrcamentos());
        Qr_Lista->setParam(QStringLiteral("CDCLIE"), cliente);
        Qr_Lista->open();
        Qr_Lista->first();
    });
    EscondeItens();
}

void TFrm_ConsOrcamentos::Button1Click()
{
    Frm_ConsultaOrcamentosClientes = new TFrm_ConsultaOrcamentosClientes(this);
    ui::modal(Frm_ConsultaOrcamentosClientes);
}

void TFrm_ConsOrcamentos::TFrameBase1TbIncluirClick()
{
    // Set before the editor is created, so the mode is already in place while it is built and
    // filled.
    if (Frm_principal)
        Frm_principal->ModoEdicao = QStringLiteral("I");
    auto* f = Frm_CabOrcVendas = new TFrm_CabOrcVendas(this);
    PreparaNovoOrcamento(*f, TextoEmpresaConsOrcamentos());
    ui::modal(f);
    // The editor is not freed by the modal call here, so it is deleted before the list is
    // reopened.
    delete f;
    ReabreLista();
}

void TFrm_ConsOrcamentos::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    // Kept before the editor opens, because reopening the list loses the current row. A quote
    // whose new situation falls outside the filter is not found again, as locate looks only at the
    // listed rows.
    const int n = NumeroAtual();
    auto* f = Frm_CabOrcVendas = new TFrm_CabOrcVendas(this);
    PreparaOrcamentoGravado(*f, n, TextoEmpresaConsOrcamentos());
    ui::modal(f);
    delete f;
    ReabreLista();
    Qr_Lista->locate(QStringLiteral("NORCAMENTO"), n);
}

// Returns true only when the deletion was committed. The returns inside the lambda leave just the
// lambda, so a refusal, a "no" or a failed deletion still reaches the lines after it with excluido
// false.
bool ExcluiOrcamentoDaLista(int numero)
{
    bool excluido = false;
    protegido([&] {
        // Told before the question when it is already so; the deletion reads it again under its lock.
        const QString pedido = TOrcamentosVenda(DmQuiroval->IBTransactionQuiroval).PedidoDoOrcamento(numero);
        if (!pedido.isEmpty()) {
            AvisoUsuario(MensagemOrcamentoNoPedido(pedido), QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        if (!AvisoUsuario(QStringLiteral("Deseja excluir o orçamento número: ") + QString::number(numero) + QStringLiteral(" ?"),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return;
        // Caught here and not left to protegido, because the transaction must be rolled back with
        // the error that caused it.
        try {
            TOrcamentosVenda(DmQuiroval->IBTransactionQuiroval).Exclui(numero);
        } catch (const std::exception& e) {
            DesfazTransacao(DmQuiroval->IBTransactionQuiroval, e);
            return;
        }
        excluido = GravaTransacao(DmQuiroval->IBTransactionQuiroval);
    });
    // Done after each of these outcomes, not only after a deletion.
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    return excluido;
}

void TFrm_ConsOrcamentos::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    // The list is read again only when a quote has really gone, so a refusal leaves the cursor
    // where it was.
    if (ExcluiOrcamentoDaLista(NumeroAtual())) {
        ReabreLista();
        EscondeItens();
    }
}

// Asks for the result of the current quote, starting from the stored text, and saves it directly
// without opening the editor. Cancelling gives no value and changes nothing, while an empty answer
// is a value and clears the result.
void TFrm_ConsOrcamentos::InformaResultado()
{
    const int n = NumeroAtual();
    if (n == 0)
        return;
    const std::optional<QString> texto =
        PerguntaTexto(QStringLiteral("Resultado do Orçamento"), QStringLiteral("Resultado:"),
                      Qr_Lista->fieldByName(QStringLiteral("RESULTADO")).asString(), this);
    if (!texto)
        return;
    protegido([&] {
        try {
            Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            q.setSql(QStringLiteral("update CABORCVENDAS set RESULTADO = :R where NORCAMENTO = :N"));
            // Cut to 70 characters first and then put in capitals: of an 80-character answer the
            // last 10 are dropped.
            q.setParam(QStringLiteral("R"), br::maiusculas(texto->left(70)));
            q.setParam(QStringLiteral("N"), n);
            q.execSql();
        } catch (...) {
            // Undoes the failed update before the exception goes on to protegido, so the shared
            // transaction is not left with it pending.
            if (Frm_principal)
                Frm_principal->CancelaEVoltaBanco();
            throw;
        }
        // Committed at once: left open, the result would be lost with the next rollback of any window.
        if (Frm_principal) {
            // When the commit fails the method stops here and the list is not reloaded.
            if (!Frm_principal->GravaBanco())
                return;
        } else {
            // A retaining commit stores the change but keeps the transaction's context, so queries
            // open on it are not closed.
            DmQuiroval->IBTransactionQuiroval.commitRetaining();
        }
        ReabreLista();
        Qr_Lista->locate(QStringLiteral("NORCAMENTO"), n);
    });
}

void TFrm_ConsOrcamentos::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Shift, the lists' print key, mails the quote here.
    if (tecla == Qt::Key_Shift)
        BtnEmailClick();
    else if (tecla == Qt::Key_R)
        InformaResultado();
    else
        TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

// R has to be taken before the grid sees it, since a Qt item view uses letter keys to search its
// rows. Returning true ends the event here; the other keys go to the base's filter.
bool TFrm_ConsOrcamentos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Dbg_Grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_R) {
        Dbg_GridKeyDown(Qt::Key_R, static_cast<QKeyEvent*>(event)->modifiers());
        return true;
    }
    return TListaCadastro::eventFilter(watched, event);
}

// Gathers the choices of the window for printing, PDF and e-mail, so the three produce the same
// document.
OpcoesImpressaoOrcamento TFrm_ConsOrcamentos::Opcoes() const
{
    OpcoesImpressaoOrcamento o;
    o.extenso = CbExtenso->isChecked();
    o.fabricante = CbFabricante->isChecked();
    o.listaDoCliente = !ClienteDaLista.isNull();
    return o;
}

// Null until the first print, PDF or e-mail. The pointer belongs to impressao_ and is no longer
// valid once the next of these actions replaces it.
report::Report* TFrm_ConsOrcamentos::UltimoRelatorio() const
{
    return impressao_ ? &impressao_->Relatorio() : nullptr;
}

// The printout is kept in a member, so its report stays alive after this handler returns. Each run
// builds a new one, reading the quote as it is now, and when Prepara returns false no preview is
// opened.
void TFrm_ConsOrcamentos::ImprimirClick()
{
    if (ListaVazia())
        return;
    protegido([&] {
        impressao_ = std::make_unique<TImpressaoOrcamento>(DmQuiroval->IBTransactionQuiroval);
        if (impressao_->Prepara(NumeroAtual(), LojaConsOrcamentos(), Opcoes()))
            impressao_->Relatorio().preview(this);
    });
}

// Prepares the quote just as ImprimirClick does, then hands it over to be written in the "pdf"
// folder.
void TFrm_ConsOrcamentos::BtnPdfClick()
{
    if (ListaVazia())
        return;
    protegido([&] {
        impressao_ = std::make_unique<TImpressaoOrcamento>(DmQuiroval->IBTransactionQuiroval);
        if (impressao_->Prepara(NumeroAtual(), LojaConsOrcamentos(), Opcoes()))
            PdfDoOrcamento(*impressao_, QStringLiteral("pdf"));
    });
}

// Also reached by the Shift key in the list. Without a main window the store's name and the user
// go out empty.
void TFrm_ConsOrcamentos::BtnEmailClick()
{
    if (ListaVazia())
        return;
    protegido([&] {
        impressao_ = std::make_unique<TImpressaoOrcamento>(DmQuiroval->IBTransactionQuiroval);
        if (impressao_->Prepara(NumeroAtual(), LojaConsOrcamentos(), Opcoes()))
            EnviaOrcamentoPorEmail(*impressao_, Frm_principal ? Frm_principal->FantasiaEmpresa : QString(),
                                   Frm_principal ? Frm_principal->UsuarioAtual() : QString());
    });
}

// Writes the current quote as a spreadsheet and opens it. This path does not use Opcoes or
// impressao_, so the check boxes have no effect on the sheet and UltimoRelatorio still gives the
// earlier report.
void TFrm_ConsOrcamentos::TblistarClick()
{
    if (ListaVazia())
        return;
    protegido([&] {
        const int n = NumeroAtual();
        const PlanilhaOrcamento p =
            MontaPlanilhaOrcamento(DmQuiroval->IBTransactionQuiroval, n, LojaConsOrcamentos(), TextoEmpresaConsOrcamentos());
        // The sheet goes beside the quote PDFs, and the desktop's spreadsheet program opens it.
        const QString pasta = caminhos::local(PastaExe + QStringLiteral("pdf\\"));
        // Creates the folder when needed and does no harm when it is already there.
        QDir().mkpath(pasta);
        // The name depends on the number alone: quote 123 gives "Orcamento 123.xlsx" at each
        // export.
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("Orcamento %1.xlsx").arg(n));
        QString erro;
        // On failure the reason is shown and nothing is opened, so the user is not handed an older
        // or incomplete file.
        if (!GravaPlanilhaXlsx(p, arquivo, &erro)) {
            AvisoUsuario(erro, QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        AbreLink(QUrl::fromLocalFile(arquivo));
    });
}

void AbreConsOrcamentos()
{
    auto* f = Frm_ConsOrcamentos = new TFrm_ConsOrcamentos;
    f->setWindowTitle(QStringLiteral("Orçamentos de venda de cliente da empresa: ") + TextoEmpresaConsOrcamentos());
    f->TFrameBase1->setCor(CorMarca);
    // Set before the window is shown, so it triggers no load; showEvent copies it into the
    // parameters.
    f->Dtp_Data->setDate(QDate::currentDate().addDays(-90));
    // The list frees itself when it closes.
    ui::modal(f);
}

TFrm_ConsOrcamentos2* Frm_ConsOrcamentos2 = nullptr;

// The base constructor has already set up the client's mode; only the columns, their order and
// their widths differ. Replacing Colunas here is in time, because the list is loaded when it is
// first shown.
TFrm_ConsOrcamentos2::TFrm_ConsOrcamentos2(const QVariant& cliente, QWidget* parent)
    : TFrm_ConsOrcamentos(cliente, parent)
{
    setObjectName(QStringLiteral("Frm_ConsOrcamentos2"));
    auto coluna = [](const char* campo, const char* titulo, int largura = 0) {
        return ColunaLista{QLatin1String(campo), QString::fromUtf8(titulo), largura};
    };
    Colunas = {coluna("NORCAMENTO", "Orc.Nº", 59), coluna("STATUS", "Status", 80), coluna("DTORCAMENTO", "Data", 76),
               coluna("CDCLIE", "Cód.Cli", 66), coluna("CLIENTE", "Cliente", 299), coluna("TOTALG", "Total R$", 75),
               coluna("DTACOMPANHAMENTO", "Dt.Acomp.", 96), coluna("RESULTADO", "Resultado / Observações", 325),
               coluna("USUARIOCADI", "Cadastrado"), coluna("DATACADI", "Em", 92),
               coluna("NOMECOMIS", "Representante", 229),
               {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 0,
                [](const QVariant& v) { return TelefoneComMascara(v.toString()); }},
               coluna("EMAIL", "Email", 375), coluna("OBS", "Ref.Cliente"), coluna("USUARIOALTI", "Alterado por"),
               coluna("DATAALTI", "Em")};
}

TFrm_ConsOrcamentos2::~TFrm_ConsOrcamentos2()
{
    // Runs before the base destructor, which looks after Frm_ConsOrcamentos in the same way.
    if (Frm_ConsOrcamentos2 == this)
        Frm_ConsOrcamentos2 = nullptr;
}

void AbreConsOrcamentos2(const QVariant& cliente, const QString& fantasia)
{
    // Checked before any window is built, and the order of the tests matters: Frm_principal is
    // used only once it is known to exist. The count covers every date and situation, while the
    // list opens on "Pendentes", so a client with only cancelled quotes gets past this test to a
    // list without rows.
    if (cliente.isNull() || !Frm_principal ||
        Frm_principal->TotalRegistros(QStringLiteral("CABORCVENDAS"), QStringLiteral("CDLOJA = :LOJA and CDCLIE = :CDCLIE"),
                                      {{QStringLiteral("LOJA"), LojaConsOrcamentos()}, {QStringLiteral("CDCLIE"), cliente}}) == 0) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    auto* f = Frm_ConsOrcamentos2 = new TFrm_ConsOrcamentos2(cliente);
    f->setWindowTitle(QStringLiteral("Orçamentos de venda de : ") + fantasia);
    // The list frees itself when it closes.
    ui::modal(f);
}

// Opens one stored quote without a list behind it. CriaFichasOrcamento is called here because the
// list's showEvent, which otherwise does it, does not run on this path. The editor has no parent,
// so the delete at the end is what frees it.
void AbreOrcamentoGravado(int numero)
{
    CriaFichasOrcamento();
    auto* f = Frm_CabOrcVendas = new TFrm_CabOrcVendas;
    PreparaOrcamentoGravado(*f, numero, TextoEmpresaConsOrcamentos());
    ui::modal(f);
    delete f;
}
