/*
 * Shows the store's orders in an upper grid and the current order's items in a lower one, both
 * read-only. The situation choice supplies the values bound to the list query; changing it, or
 * showing the window, reloads the list, and a change of current row then reloads the items.
 * Inclusion and alteration go to a separate modal header form, after which the list is reopened
 * and repositioned. Deleting first checks for served items, then asks, then commits. Printing
 * builds the report layout once and, before each preview, refills its labels and the shared item
 * query that the detail band reads.
 */
#include "purchases/Unt_ConsPedForn.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/ValorDaLinha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "purchases/FICHAFRN.h"
#include "purchases/PedidosFornecedor.h"
#include "purchases/Unt_CabPedForn.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

TFrm_ConsPedForn* Frm_ConsPedForn = nullptr;

namespace {

// It ends in "order by " so that a column can be appended straight after it. Two situation
// placeholders let the same text serve one situation (the same letter bound twice) or both. The
// inner join leaves out an order whose supplier row is absent.
const QString kSelectPedForn = QStringLiteral(
    "select CABPEDFORN.*, FORNEC.RAZAO, FORNEC.FANTASIAFORNEC, FORNEC.CONTATO, FORNEC.EMAIL, FORNEC.FAX "
    "from CABPEDFORN join FORNEC on FORNEC.CDFRN = CABPEDFORN.CDFRN "
    "where CABPEDFORN.CDLOJA = :CDLOJA and CABPEDFORN.SITUACAO in (:SIT1, :SIT2) order by ");

QString LojaConsPedForn()
{
    // Without a main window the store is an empty string, which is then bound like any other store
    // code.
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QString TextoEmpresaConsPedForn()
{
    return Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
}

void AvisoConsPedForn(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

} // namespace

// Puts the day in two digits, the month name and the year together. The month is 1 to 12 and the
// table starts at 0, so March (3) reads index 2. An invalid date returns empty before the table is
// touched, because its month() is 0 and would index position -1.
QString DataPorExtensoPedidoFornecedor(const QDate& data)
{
    static const char* const meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    if (!data.isValid())
        return {};
    return QStringLiteral("%1 de %2 de %3")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(meses[data.month() - 1]))
        .arg(data.year());
}

// Sets up the list's SQL, columns and parameters and creates the controls, but opens no query:
// loading waits for showEvent. DmQuiroval and its Qr_CabPedForn must exist already, since the base
// class receives a reference to that query.
TFrm_ConsPedForn::TFrm_ConsPedForn(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_CabPedForn, parent)
{
    setObjectName(QStringLiteral("Frm_ConsPedForn"));
    Tabela = QStringLiteral("CABPEDFORN, FORNEC");
    SqlOrdenada = kSelectPedForn;
    // The starting order puts the highest order number first; RgSituacaoClick returns to this text
    // after each change of situation.
    SqlLista = kSelectPedForn + QStringLiteral("CABPEDFORN.NPEDIDO desc");
    TituloBarra = QStringLiteral("Pedidos de compra ");
    // Each entry pairs a field of the query with its title. ColunaPesquisa looks up the clicked
    // column in this same sequence, so both the grid and the search follow a change of order here.
    Colunas = {{QStringLiteral("NPEDIDO"), QStringLiteral("Pedido nº")},
               {QStringLiteral("DTPEDIDO"), QStringLiteral("Data")},
               {QStringLiteral("CDFRN"), QStringLiteral("Cód.Frn.")},
               {QStringLiteral("RAZAO"), QStringLiteral("Fornecedor")},
               {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Nome Fantasia")},
               {QStringLiteral("SITUACAO"), QStringLiteral("Sit.")},
               // The items' value with their IPI, as the editor's "Total Pedido R$" makes it.
               {QStringLiteral("TOTPEDIDO"), QStringLiteral("Total do pedido R$")},
               {QStringLiteral("DTENTREGA"), QStringLiteral("Data da entrega")},
               {QStringLiteral("CDCUSTO"), QStringLiteral("Centro de Custo")},
               {QStringLiteral("USUARIOCADI"), QStringLiteral("Cadastrado por")},
               {QStringLiteral("DATACADI"), QStringLiteral("Em")},
               {QStringLiteral("USUARIOALTI"), QStringLiteral("Alterado por")},
               {QStringLiteral("DATAALTI"), QStringLiteral("Em")}};
    CampoChave = QStringLiteral("NPEDIDO");
    CampoDescricao = QStringLiteral("NPEDIDO");
    TextoAjuda = QStringLiteral(
        "Esta tela é para o cadastro dos seus pedidos de compras. Pedido de compra é para ser usado em conjunto com a "
        "própria compra. Não é obrigatório o cadastro de um pedido para efetuar uma compra. A compra pode ser realizada "
        "totalemente indepentente do pedido.\rMas se cadastrar um pedido, quando for fazer a compra pode selecionar o "
        "pedido que estiver pendente. O mesmo se tornará atendido assim que fechar a compra desse pedido.");
    GridTop = 128;
    GridAltura = 242;
    Qr_Lista->setDisplayFormat(QStringLiteral("TOTPEDIDO"), QStringLiteral(",0.00"));
    // Matches the "Pendentes" option selected below. Both placeholders need a value, so the letter
    // is given twice.
    ParametrosLista = {{QStringLiteral("CDLOJA"), LojaConsPedForn()}, {QStringLiteral("SIT1"), QStringLiteral("P")},
                       {QStringLiteral("SIT2"), QStringLiteral("P")}};

    RgSituacao = new TRadioGroup(QStringLiteral("Situação dos Pedidos"),
                                 {QStringLiteral("Pendentes"), QStringLiteral("Atendidos"), QStringLiteral("Todos")}, this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    // Below the bar: the group's title drawn on the bar's colour would stand half under its edge.
    RgSituacao->setGeometry(8, 76, 360, 48);
    // Selected before the buttons are connected, so the first load is left to showEvent.
    RgSituacao->setItemIndex(0);
    // The index runs over the three captions given above. QRadioButton::clicked is not emitted by
    // setChecked(), so a choice made that way in code does not reload the list by itself.
    for (int i = 0; i < 3; ++i)
        connect(RgSituacao->Item(i), &QRadioButton::clicked, this, [this] { protegido([&] { RgSituacaoClick(); }); });
    // The navigator receives a function that returns the list query, and moving with it raises the
    // same currentChanged signal as a click in the grid.
    DBNavigator1 = CriaNavegador(this, "DBNavigator1", QRect(380, 90, 160, 26), [this]() -> DataSet* { return Qr_Lista; });

    qry_Mercad = new Query(DmQuiroval->DbQuiroval, this);
    qry_Mercad->setObjectName(QStringLiteral("qry_Mercad"));
    // The left join keeps an item whose product is no longer registered; its description then
    // comes out null. SEQUENCIA fixes the order on screen, while the printed sheet sorts by
    // product code.
    qry_Mercad->setSql(QStringLiteral("select m.*, d.DESCRMERC from MERCPEDFORNEC m left join MERCAD d on d.CDMRC = m.CDMRC "
                                      "where m.NPEDIDO = :NPEDIDO order by m.SEQUENCIA"));
    // Neither field exists in the table; both are filled in by the function set below for each row
    // read.
    qry_Mercad->addCalcField(QStringLiteral("total"), FieldType::Decimal, 18, 2);
    qry_Mercad->addCalcField(QStringLiteral("Saldo"), FieldType::Float);
    qry_Mercad->setOnCalcFields([](DataSet& d) {
        auto v = [&d](const char* c) { return d.fieldByName(QLatin1String(c)).asFloat(); };
        // The same function makes the printed line total, so the screen and the sheet agree. It
        // also takes DESCONTO, which this grid does not show, so the total can differ from
        // quantity times cost.
        d.fieldByName(QStringLiteral("total")) =
            QVariant::fromValue(ValorLinhaPedidoFornecedor(v("QUANTPED"), v("PRUNIT"), v("DESCONTO"), v("IPI")));
        // What is still to be delivered: 10 ordered with 4 served gives 6.
        d.fieldByName(QStringLiteral("Saldo")) = v("QUANTPED") - v("QUANTATEND");
    });
    FormataMoedaDaLinha(*qry_Mercad, {"PRUNIT", "DESCONTO", "IPI", "total"});
    dbg_grid = new QTableView(this);
    dbg_grid->setObjectName(QStringLiteral("dbg_grid"));
    dbg_grid->setGeometry(1, 376, 912, 200);
    dbg_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_grid->verticalHeader()->hide();
    ModeloItens = new DataSetModel(qry_Mercad, dbg_grid);
    // Fields and titles are matched by position, twelve of each. Adding or moving one needs the
    // same change in the other list.
    ModeloItens->setColumns({"NPEDIDO", "SITUACAO", "CDMRC", "COR", "DESCRMERC", "QUANTPED", "QUANTATEND", "Saldo", "PRUNIT",
                             "total", "IPI", "DTPREVENTR"},
                            {QStringLiteral("Pedido"), QStringLiteral("Sit"), QStringLiteral("Código"), QStringLiteral("Medida"),
                             QStringLiteral("Descrição"), QStringLiteral("Qt.Pedida"), QStringLiteral("Qt.Atend."),
                             QStringLiteral("Saldo"), QStringLiteral("Custo"), QStringLiteral("Total R$"),
                             QStringLiteral("IPI R$"), QStringLiteral("Dt.Entrega")});
    dbg_grid->setModel(ModeloItens);
    ModeloItens->bindView(dbg_grid);

    QryEmpresa = new Query(DmQuiroval->DbQuiroval, this);
    QryEmpresa->setObjectName(QStringLiteral("QryEmpresa"));
    // Left joins again, so a store without a registered district or city still returns its row and
    // prints its other data.
    QryEmpresa->setSql(QStringLiteral("select L.*, B.BAIRRO, C.CIDADE from LOJA L left join BAIRRO B on B.CODBAI = L.CODBAI "
                                      "left join CIDADE C on C.CODCID = L.CODCID where L.CDLOJA = :cdloja"));

    // The items follow the current order, whatever moved it (keys, clicks, the navigator).
    connect(Qr_Lista, &DataSet::currentChanged, this, [this](int) { protegido([&] { edt_pedidoChange(); }); });
    // Reopening the list replaces its rows without necessarily moving the cursor, so a reset also
    // has to reload the items.
    connect(Qr_Lista, &DataSet::dataReset, this, [this] { protegido([&] { edt_pedidoChange(); }); });
}

TFrm_ConsPedForn::~TFrm_ConsPedForn()
{
    // The menu entry sets the global to the newest list. The comparison keeps an older list,
    // destroyed later, from clearing a pointer that already belongs to another one.
    if (Frm_ConsPedForn == this)
        Frm_ConsPedForn = nullptr;
}

void TFrm_ConsPedForn::Situacoes(QString& primeira, QString& segunda) const
{
    switch (RgSituacao->ItemIndex()) {
    case 1: primeira = segunda = QStringLiteral("A"); break;
    case 2:
        primeira = QStringLiteral("A");
        segunda = QStringLiteral("P");
        break;
    default: primeira = segunda = QStringLiteral("P"); break;
    }
}

// Rebuilds the parameters and reopens the list from SqlLista, which also drops an order chosen by
// a title click. The query is closed before its SQL changes, and the parameters are bound after
// the new text is set and before it is opened.
void TFrm_ConsPedForn::RgSituacaoClick()
{
    QString a, b;
    Situacoes(a, b);
    ParametrosLista = {{QStringLiteral("CDLOJA"), LojaConsPedForn()}, {QStringLiteral("SIT1"), a}, {QStringLiteral("SIT2"), b}};
    Qr_Lista->close();
    Qr_Lista->setSql(SqlLista);
    VinculaParametrosLista();
    Qr_Lista->open();
    Dbg_Grid->setFocus();
    // Called directly as well, so that the items match the reopened list even if no signal
    // arrives, for example when the new list is empty.
    edt_pedidoChange();
}

// Reloads the lower grid for the current order. The items are closed first, so an empty or closed
// list leaves that grid empty instead of showing the previous order's lines.
void TFrm_ConsPedForn::edt_pedidoChange()
{
    qry_Mercad->close();
    if (!Qr_Lista->active() || Qr_Lista->eof())
        return;
    qry_Mercad->setParam(QStringLiteral("NPEDIDO"), Qr_Lista->fieldByName(QStringLiteral("NPEDIDO")).asInteger());
    qry_Mercad->open();
}

// Colours a row by its own situation: red while pending, navy otherwise. It reads through valueAt
// with the row's index because painting covers many rows, and moving the cursor to each would fire
// currentChanged and reload the items. The trim lets a value padded with spaces still match.
QColor TFrm_ConsPedForn::CorTextoLinha(int linha) const
{
    const QVariant s = Qr_Lista->valueAt(linha, Qr_Lista->fieldByName(QStringLiteral("SITUACAO")).index());
    return s.toString().trimmed() == QLatin1String("P") ? QColor(Qt::red) : QColor(0, 0, 128);
}

void TFrm_ConsPedForn::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // The supplier form is made as a child of this list when none exists. closeEvent deletes it
    // and clears the global, so the next showing creates it again.
    if (!Frm_fichaFrn)
        Frm_fichaFrn = new TFrm_fichaFrn(this);
    // This is the list's first load, and it runs again whenever the window receives a show event.
    protegido([&] { RgSituacaoClick(); });
}

void TFrm_ConsPedForn::closeEvent(QCloseEvent* event)
{
    qry_Mercad->close();
    // These queries belong to the data module and outlive this window, so they are closed here and
    // do not keep their rows open.
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_MercPedForn, DmQuiroval->Qr_Local, DmQuiroval->Qr_Produtos})
            if (q)
                q->close();
    // Done by hand although the form is a child: Qt would destroy it with the parent but leave the
    // global pointing to freed memory. It comes before the base close, after which this list may
    // be freed.
    delete Frm_fichaFrn;
    Frm_fichaFrn = nullptr;
    TListaCadastro::closeEvent(event);
}

// ------------------------------------------------------------------ the title click

QString TFrm_ConsPedForn::ColunaPesquisa(int coluna) const
{
    // Qualifies the field with its table, because names such as CDFRN exist in both and would be
    // ambiguous. Column 3 gives FORNEC.RAZAO and column 0 gives CABPEDFORN.NPEDIDO. A new column
    // taken from FORNEC has to be added to this test.
    const QString campo = Colunas.value(coluna).campo;
    return (campo == QLatin1String("RAZAO") || campo == QLatin1String("FANTASIAFORNEC") ? QStringLiteral("FORNEC.")
                                                                                         : QStringLiteral("CABPEDFORN.")) +
           campo;
}

// Tabela names the two tables separated by a comma, so the join is written here; without the CDFRN
// equality each order would pair with each supplier. The placeholders carry the same names as the
// keys of ParametrosLista.
QString TFrm_ConsPedForn::CondicaoDaPesquisa() const
{
    return QStringLiteral("where CABPEDFORN.CDFRN = FORNEC.CDFRN and CABPEDFORN.SITUACAO in (:SIT1, :SIT2) "
                          "and CABPEDFORN.CDLOJA = :CDLOJA");
}

QVariantMap TFrm_ConsPedForn::ParametrosDaPesquisa() const
{
    return ParametrosLista;
}

void TFrm_ConsPedForn::PreparaPesquisa(const QString& campo)
{
    // The store and the situation stay bound values, whatever the order.
    QString a, b;
    // Read again at each search so that ParametrosDaPesquisa returns the situation and store in
    // force now, not those of the last load. It has to happen before the base prepares the search.
    Situacoes(a, b);
    ParametrosLista = {{QStringLiteral("CDLOJA"), LojaConsPedForn()}, {QStringLiteral("SIT1"), a}, {QStringLiteral("SIT2"), b}};
    TListaCadastro::PreparaPesquisa(campo);
}

// ------------------------------------------------------------------ include and alter

void TFrm_ConsPedForn::AbreCabecalho(bool inclusao)
{
    // Created without a parent and deleted below, once the modal loop has ended. For an inclusion
    // no source query is passed; for an alteration the list goes in, standing on the order to
    // edit.
    auto* f = Frm_CabPedForn = new TFrm_CabPedForn;
    PreparaPedidoFornecedor(*f, inclusao ? nullptr : Qr_Lista, TextoEmpresaConsPedForn());
    ui::modal(f);
    // Copied out before the delete, since the number lives in the form.
    const int numero = f->NumeroGravado;
    delete f;
    protegido([&] {
        ReabreLista();
        // Returns to the order just saved. With no number saved, or when the order is not in the
        // list under the present situation (one not pending while "Pendentes" is chosen), the
        // cursor goes to the last row.
        if (numero <= 0 || !Qr_Lista->locate(QStringLiteral("NPEDIDO"), numero))
            Qr_Lista->last();
    });
}

void TFrm_ConsPedForn::TFrameBase1TbIncluirClick()
{
    AbreCabecalho(true);
}

void TFrm_ConsPedForn::TFrameBase1TbAlterarClick()
{
    // With no current order there is nothing to hand to the header form.
    if (ListaVazia())
        return;
    AbreCabecalho(false);
}

// ------------------------------------------------------------------ the delete

void TFrm_ConsPedForn::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    // The number and name are copied now, before the question and the deletion, so the later steps
    // do not depend on the list's cursor.
    const int numero = Qr_Lista->fieldByName(QStringLiteral("NPEDIDO")).asInteger();
    const QString fantasia = Qr_Lista->fieldByName(QStringLiteral("FANTASIAFORNEC")).asString();
    Transaction& t = Qr_Lista->transaction();
    QApplication::beep();
    // Starts as true so that a check that fails midway counts as served and the order is kept.
    bool atendido = true;
    protegido([&] { atendido = PedidoFornecedorTemAtendidos(t, numero); });
    if (atendido) {
        AvisoConsPedForn(kPedidoFornecedorComAtendidos);
        return;
    }
    // "SN" asks for yes or no; any answer but yes leaves here with nothing changed.
    if (!AvisoUsuario(QStringLiteral("Deseja excluir o pedido número: ") + QString::number(numero) + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // The deletion and the commit use the list's own transaction. If the deletion throws,
    // everything done in it is rolled back and the list is read again, so the grid shows what the
    // database holds.
    try {
        ExcluiPedidoFornecedor(t, numero, Frm_principal ? Frm_principal->UsuarioAtual() : QString(), fantasia);
        if (!GravaTransacao(t))
            return;
    } catch (const std::exception& e) {
        DesfazTransacao(t, e);
        protegido([&] { ReabreLista(); });
        return;
    }
    protegido([&] { ReabreLista(); });
}

// ------------------------------------------------------------------ the purchase-order sheet

bool TFrm_ConsPedForn::PreparaImpressao()
{
    // Opens the items, supplier and store of the current order and fills the report's labels. The
    // labels must exist already, so MontaRelatorio has to run first; TFrameBase1TbListarClick sees
    // to that.
    Query& c = *Qr_Lista;
    const int numero = c.fieldByName(QStringLiteral("NPEDIDO")).asInteger();
    // This is the query the detail band is bound to, not the one behind the lower grid. Being
    // shared by the data module, it gets its full SQL again at each print.
    Query& itens = *DmQuiroval->Qr_MercPedForn;
    itens.close();
    itens.setSql(QStringLiteral("select m.*, d.DESCRMERC, d.CDUND, d.MARCA, d.CDMRCFRN as CODFABRICANTE, l.FANTASIA "
                                "from MERCPEDFORNEC m left join MERCAD d on d.CDMRC = m.CDMRC "
                                "left join LOJA l on l.CDLOJA = m.CDLOJA where m.NPEDIDO = :NPEDIDO order by m.CDMRC"));
    itens.setParam(QStringLiteral("NPEDIDO"), numero);
    itens.open();
    Query& fornec = *DmQuiroval->Qr_Fornec;
    fornec.close();
    fornec.setSql(QStringLiteral("select * from FORNEC where CDFRN = :CDFRN"));
    fornec.setParam(QStringLiteral("CDFRN"), c.fieldByName(QStringLiteral("CDFRN")).value());
    fornec.open();
    QryEmpresa->close();
    QryEmpresa->setParam(QStringLiteral("cdloja"), LojaConsPedForn());
    QryEmpresa->open();

    auto doPedido = [&c](const char* n) { return c.fieldByName(QLatin1String(n)).asString().trimmed(); };
    // A supplier that is not found gives empty text in each label instead of a read past the end;
    // daLoja does the same for the store.
    auto doFornecedor = [&fornec](const char* n) {
        return fornec.eof() ? QString() : fornec.fieldByName(QLatin1String(n)).asString().trimmed();
    };
    auto daLoja = [this](const char* n) {
        return QryEmpresa->eof() ? QString() : QryEmpresa->fieldByName(QLatin1String(n)).asString().trimmed();
    };
    // A number the store has not registered prints empty, not as the mask's "()-".
    auto telefone = [](const QString& t) { return t.isEmpty() ? QString() : FormataTelefone(t); };
    const QString empresa = Frm_principal ? Frm_principal->NomeEmpresa : QString();
    LblEmpresaTitulo->setText(QStringLiteral("Pedido de compra da ") + empresa);
    LblPedido->setText(QString::number(numero));
    QStringList prazos{doPedido("PRAZO1")};
    for (int i = 2; i <= 12; ++i) {
        // The field name is built from the counter, PRAZO2 to PRAZO12. The temporary byte array
        // lives until the whole expression ends, so the pointer stays valid during the call. Empty
        // terms are skipped: 30, 60 and nothing more prints "30 / 60".
        const QString p = doPedido(QStringLiteral("PRAZO%1").arg(i).toLatin1().constData());
        if (!p.isEmpty())
            prazos << p;
    }
    LblPrazos->setText(prazos.join(QStringLiteral(" / ")));
    // The place is the store's own city; the date is today's, by its parts.
    LblLocalData->setText(QLatin1Char(' ') + daLoja("CIDADE") + QStringLiteral(", ") +
                          DataPorExtensoPedidoFornecedor(QDate::currentDate()));
    // Just the parts that are filled in are joined, so a store without a complement leaves no
    // double space between them.
    QStringList endereco;
    for (const char* n : {"ENDERECO", "NUMERO", "COMPLEMENTO"})
        if (!daLoja(n).isEmpty())
            endereco << daLoja(n);
    LblEndereco->setText(endereco.join(QLatin1Char(' ')) + QLatin1Char(' ') + daLoja("BAIRRO") + QStringLiteral("  ") +
                         QStringLiteral(" Cep : ") + FormataCep(daLoja("CEP")) + QStringLiteral(" - ") + daLoja("CIDADE") +
                         QStringLiteral(" - ") + daLoja("ESTADO") + QLatin1Char(' '));
    LblCnpj->setText(QStringLiteral("CNPJ: ") + FormataCnpj(daLoja("CGC")) +
                     QStringLiteral("                                       Telefone: ") + telefone(daLoja("TELEFONE")) +
                     QStringLiteral(" Fax:") + telefone(daLoja("FAX")));
    LblInscricao->setText(QStringLiteral("I.E.: ") + daLoja("INSCEST"));
    LblFornecedor->setText(doFornecedor("RAZAO"));
    LblContato->setText(doFornecedor("CONTATO"));
    LblFax->setText(doFornecedor("FAX"));
    LblEmail->setText(doFornecedor("EMAIL"));
    QString transportadora;
    // The carrier is optional and is itself a row of FORNEC. With no code, or a code not found,
    // the text stays empty; it is still set below, so the previous order's carrier does not remain
    // on the sheet.
    if (!doPedido("CDFRNFRETE").isEmpty()) {
        const QVariantMap t = BuscaLinha(DmQuiroval->DbQuiroval,
                                         QStringLiteral("select RAZAO, TELEFONE from FORNEC where CDFRN = :CDFRN"),
                                         {{QStringLiteral("CDFRN"), c.fieldByName(QStringLiteral("CDFRNFRETE")).value()}});
        if (!t.isEmpty())
            transportadora = dbvalue::toString(t.value(QStringLiteral("RAZAO"))).trimmed() + QStringLiteral(" Tel : ") +
                             dbvalue::toString(t.value(QStringLiteral("TELEFONE"))).trimmed();
    }
    LblTransportadora->setText(transportadora);
    MemoObs->setText(c.fieldByName(QStringLiteral("OBS")).asString());
    // Each print starts its sum from zero, even if an earlier one stopped before the summary band
    // reset it.
    acumulado_ = Decimal(0, 2);
    return true;
}

void TFrm_ConsPedForn::TFrameBase1TbListarClick()
{
    if (ListaVazia())
        return;
    // LblPedido doubles as the mark that the layout exists. Building it a second time would add
    // the bands to the same report again.
    if (!LblPedido)
        MontaRelatorio();
    // Stays false if the preparation throws, so no preview opens with half-filled labels.
    bool pronta = false;
    protegido([&] { pronta = PreparaImpressao(); });
    if (pronta)
        protegido([&] { QuickRep1.preview(this); });
}

// Lays out the bands once and keeps pointers to the labels whose text changes. PreparaImpressao
// fills the header ones before each preview; the line and total labels are filled by the band
// callbacks while the report prints.
void TFrm_ConsPedForn::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Pedido de compra");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Portrait;

    report::Band& cab = r.pageHeader(300);
    cab.name = QStringLiteral("BandaTitulo");
    LblEmpresaTitulo = &cab.addLabel(QString(), 0, 4);
    LblEmpresaTitulo->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Data :"), 560, 24);
    cab.addSystemData(report::SysKind::Date, 610, 24);
    LblEndereco = &cab.addLabel(QString(), 0, 28);
    LblCnpj = &cab.addLabel(QString(), 0, 44);
    LblInscricao = &cab.addLabel(QString(), 0, 60);
    cab.addLabel(QStringLiteral("Pedido nº :"), 560, 60).bold();
    LblPedido = &cab.addLabel(QString(), 640, 60);
    LblLocalData = &cab.addLabel(QString(), 0, 84);
    // Adds a bold caption and an empty value label 126 units to its right, storing the latter
    // through the reference: the caption at 360 has its value at 486.
    auto par = [&cab](const QString& titulo, double x, double y, report::Label*& valor) {
        cab.addLabel(titulo, x, y).bold();
        valor = &cab.addLabel(QString(), x + 126, y);   // past "Cond. Pagamento :" in bold
    };
    par(QStringLiteral("A "), 0, 108, LblFornecedor);
    cab.addLabel(QStringLiteral("At. Depto de vendas"), 0, 124);
    par(QStringLiteral("A /C"), 0, 140, LblContato);
    par(QStringLiteral("FAX :"), 0, 156, LblFax);
    par(QStringLiteral("E-MAIL :"), 360, 156, LblEmail);
    par(QStringLiteral("Cond. Pagamento :"), 0, 180, LblPrazos);
    par(QStringLiteral("Transportadora :"), 0, 196, LblTransportadora);
    cab.addHLine(0, 222);
    // The columns end at the right margin (734), the delivery date last.
    const std::pair<const char*, double> titulos[] = {{"Ref", 0},          {"Descrição", 90}, {"Embl.", 302},
                                                      {"Qt.Ped.", 356},    {"Qt.Atend.", 412}, {"Unitário", 476},
                                                      {"Ipi R$", 538},     {"Total", 594},     {"Dt.Entrega", 672}};
    for (const auto& [texto, x] : titulos)
        cab.addLabel(QString::fromUtf8(texto), x, 228).bold();
    cab.addHLine(0, 248);

    // The band repeats for each row of the shared item query, so its field names must exist in the
    // SQL set by PreparaImpressao.
    report::Band& linha = r.detail(*DmQuiroval->Qr_MercPedForn, 40);
    linha.name = QStringLiteral("BandaDetalhe");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 88);
    linha.addField(QStringLiteral("DESCRMERC"), 90, 0, 210);
    linha.addField(QStringLiteral("COR"), 302, 0, 50);
    linha.addField(QStringLiteral("QUANTPED"), 356, 0, 52).alignRight();
    linha.addField(QStringLiteral("QUANTATEND"), 412, 0, 52).alignRight();
    linha.addField(QStringLiteral("PRUNIT"), 468, 0, 66).format(QStringLiteral(",0.00")).alignRight();
    linha.addField(QStringLiteral("IPI"), 538, 0, 52).format(QStringLiteral(",0.00")).alignRight();
    LblTotalLinha = &linha.addLabel(QString(), 594, 0, 76);
    LblTotalLinha->alignRight();
    linha.addField(QStringLiteral("DTPREVENTR"), 672, 0, 62);
    linha.addLabel(QStringLiteral("Marca :"), 90, 18);
    LblMarca = &linha.addLabel(QString(), 140, 18, 180);
    linha.addLabel(QStringLiteral("Cód.:"), 330, 18);
    LblCodigo = &linha.addLabel(QString(), 370, 18, 200);
    // Runs before each item line: computes its total, adds it to the running sum and sets the
    // labels that are not plain fields. The sum relies on one call per printed line.
    linha.beforePrint = [this](report::Band& b, bool&) {
        Query& i = *DmQuiroval->Qr_MercPedForn;
        auto v = [&i](const char* c) { return i.fieldByName(QLatin1String(c)).asFloat(); };
        b.height = 40;
        const Decimal total = ValorLinhaPedidoFornecedor(v("QUANTPED"), v("PRUNIT"), v("DESCONTO"), v("IPI"));
        LblTotalLinha->setText(FormataValorDaLinha(total));
        SomaDaLinha(acumulado_, total);
        LblMarca->setText(i.fieldByName(QStringLiteral("MARCA")).asString());
        LblCodigo->setText(i.fieldByName(QStringLiteral("CODFABRICANTE")).asString());
    };

    report::Band& sumario = r.summary(60);
    sumario.name = QStringLiteral("BandaSumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("TOTAL DO PEDIDO (R$)"), 0, 4).bold();
    LblTotalPedido = &sumario.addLabel(QString(), 594, 4, 76);
    LblTotalPedido->alignRight();
    MemoObs = &sumario.addMemo(QString(), 0, 24, 760);
    // The text is set here rather than in PreparaImpressao because the sum is complete only after
    // the last item line.
    sumario.beforePrint = [this](report::Band&, bool&) { LblTotalPedido->setText(FormataValorDaLinha(acumulado_)); };
    // Rendering the same report again would otherwise add to the old sum: lines of 100.00 and
    // 50.00 would print 150.00 and then 300.00.
    sumario.afterPrint = [this](report::Band&, bool) { acumulado_ = Decimal(0, 2); };
}

// ------------------------------------------------------------------ the entry

void RegistraJanelasPedidosFornecedor()
{
    // Each use of the menu entry builds a new list and points the global at it; the destructor
    // clears that pointer.
    RegistraEntradaMenu(QStringLiteral("PedidosFornecedores"), [](TFrm_principal& principal) {
        auto* lista = Frm_ConsPedForn = new TFrm_ConsPedForn;
        principal.ContextoMenu = QStringLiteral("Pedidosfornecedores");
        lista->setWindowTitle(QStringLiteral("Pedidos a fornecedores "));
        lista->TFrameBase1->setCor(CorMarca);
        lista->TFrameBase1->PnlCor->setText(NomeMarca);
        ui::modal(lista);   // the list frees itself when it closes
    });
}
