/*
 * Lists the sales orders of the current store by situation and date, and starts from the current
 * order its items, editor, deletion, print and assembly order. The list's query is the data
 * module's shared one: the situation filter, the column search and the assembly choice each put
 * their own text into it, and RgSituacaoClick brings the normal filter back. The hidden edt_pedido
 * carries the current order's number, and a change of its text closes the items, so they never
 * stay under another order. The first show loads the list, creates the note windows and starts the
 * timer that offers the assembly order; closing stops the timer before the queries are closed.
 */
#include "orders/Unt_ConsPedVendas.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "orders/FichaNotas.h"
#include "orders/ImpressaoPedidoVenda.h"
#include "orders/OrdemMontagem.h"
#include "orders/RegrasPedidos.h"
#include "orders/Unt_CabPedVendas.h"
#include "products/EscolhaLocal.h"
#include "platform/Dialogs.h"
#include "registers/FuncBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

TFrm_ConsPedVendas* Frm_ConsPedVendas = nullptr;

namespace {

// The left join keeps an order whose client row is missing, with NOME null. The line break at the
// end separates this text from the WHERE that each user appends.
const QString kSelectConsPedVendas = QStringLiteral(
    "SELECT CABPEDVENDAS.*, CLIENTES.NOME FROM CABPEDVENDAS LEFT JOIN CLIENTES ON CLIENTES.CDCLIE = CABPEDVENDAS.CDCLIE\n");

QString LojaConsPedVendas()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

} // namespace

// Turns the radio index into a situation and a first date: 0 gives pending orders of the last 120
// days, while 3, or an index outside the list such as -1, gives an empty situation and 90 days.
// Callers must leave the SITUACAO condition out when the situation is empty.
FiltroPedidos FiltroDaSituacaoPedidos(int escolha, const QDate& hoje)
{
    switch (escolha) {
    case 0: return {kPedidoPendente, hoje.addDays(-120)};
    case 1: return {kPedidoAtendido, hoje.addDays(-120)};
    case 2: return {kPedidoCancelado, hoje.addDays(-120)};
    default: return {QString(), hoje.addDays(-90)};
    }
}

TFrm_ConsPedVendas::TFrm_ConsPedVendas(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_CabPedVendas, parent)
{
    setObjectName(QStringLiteral("Frm_ConsPedVendas"));
    Tabela = QStringLiteral("CABPEDVENDAS");
    CampoChave = QStringLiteral("NPEDIDO");
    CampoDescricao = QStringLiteral("NOME");
    TituloBarra = QStringLiteral("Pedidos de venda de clientes ");
    auto col = [](const char* campo, const char* titulo) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo)};
    };
    Colunas = {col("NPEDIDO", "Pedido"), col("NOME", "Cliente"), col("DTPEDIDO", "Dt.pedido"), col("SITUACAO", "Sit."),
               col("PEDIDOCLIENTE", "Nº do pedido no cliente"), col("NORCAMENTO", "Orçamento"),
               col("DTACOMPANHAMENTO", "Dt.Acompanhamento"), col("CONTATO", "Comprador"), col("OBSS1", "Observação"),
               col("CDCOM", "Representante"), col("USUARIOCADI", "Cadastrado por"), col("DATACADI", "Em"),
               col("USUARIOALTI", "Alterado por"), col("DATAALTI", "Em")};
    GridTop = 58;
    GridAltura = 300;
    // Left empty because this list sets its text on Qr_Lista itself, in showEvent and
    // RgSituacaoClick.
    SqlLista.clear();

    RgSituacao = new TRadioGroup(QStringLiteral("Situação dos Pedidos"), {QStringLiteral("Pendentes"),
                                  QStringLiteral("Atendidos"), QStringLiteral("Cancelados"), QStringLiteral("Todos")}, this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RgSituacao->setGeometry(1, 362, 420, 42);
    RgSituacao->EmLinha();
    RgSituacao->setItemIndex(0);
    // Qt emits clicked for the user's click but not when a button is checked by code, so code that
    // sets the index must call RgSituacaoClick itself, as showEvent does.
    for (QRadioButton* b : RgSituacao->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RgSituacaoClick(); });
    BtnExibirDetalhes = new QPushButton(QStringLiteral("Exibir Detalhes"), this);
    BtnExibirDetalhes->setObjectName(QStringLiteral("BtnExibirDetalhes"));
    BtnExibirDetalhes->setGeometry(430, 372, 120, 27);
    // Without focus of its own, the button leaves the keyboard in the grid when it is clicked.
    BtnExibirDetalhes->setFocusPolicy(Qt::NoFocus);
    connect(BtnExibirDetalhes, &QPushButton::clicked, this, [this] { BtnExibirDetalhesClick(); });
    LblAtencao = new QLabel(QStringLiteral("ATENÇÃO: Criar ordem de montagem --->"), this);
    LblAtencao->setObjectName(QStringLiteral("LblAtencao"));
    LblAtencao->setGeometry(560, 376, 220, 20);
    LblAtencao->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LblAtencao->hide();
    BtnTransfere = new QPushButton(QStringLiteral("&Criar Ordem Montagem"), this);
    BtnTransfere->setObjectName(QStringLiteral("BtnTransfere"));
    BtnTransfere->setGeometry(780, 372, 132, 27);
    BtnTransfere->setToolTip(QStringLiteral("Criar ordem de montagem"));
    BtnTransfere->setFocusPolicy(Qt::NoFocus);
    BtnTransfere->hide();
    connect(BtnTransfere, &QPushButton::clicked, this, [this] { BtnTransfereClick(); });
    edt_pedido = new QLineEdit(this);
    edt_pedido->setObjectName(QStringLiteral("edt_pedido"));
    edt_pedido->hide();
    // textChanged fires only when the text really differs, so setting the same order number again
    // leaves the items open.
    connect(edt_pedido, &QLineEdit::textChanged, this, [this] { EscondeItens(); });

    qry_Mercad = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    qry_Mercad->setObjectName(QStringLiteral("qry_Mercad"));
    qry_Mercad->addCalcField(QStringLiteral("Saldo"), FieldType::Float);
    // Total comes from the price, discount and ordered quantity, and the lambda adds the open
    // quantity to the same calculation: 10 ordered and 4 served give a Saldo of 6. Saldo must
    // already be declared as a calculated field, as done above.
    ColunaValorDaLinha(*qry_Mercad, "Total", "PRUNIT", "DESCONTO", "QTPEDIDA", [](DataSet& d) {
        d.fieldByName(QStringLiteral("Saldo")) =
            d.fieldByName(QStringLiteral("QTPEDIDA")).asFloat() - d.fieldByName(QStringLiteral("QTATEND")).asFloat();
    });
    qry_Mercad->setDisplayFormat(QStringLiteral("PRUNIT"), QStringLiteral(",0.00"));
    dbg_grid = new QTableView(this);
    dbg_grid->setObjectName(QStringLiteral("dbg_grid"));
    dbg_grid->setGeometry(1, 408, 912, 200);
    dbg_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ModeloItens = new DataSetModel(qry_Mercad, this);
    ModeloItens->setColumns({QStringLiteral("SITUACAO"), QStringLiteral("CDMRC"), QStringLiteral("COR"),
                             QStringLiteral("DESCRMERC"), QStringLiteral("MARCA"), QStringLiteral("QTPEDIDA"),
                             QStringLiteral("QTATEND"), QStringLiteral("Saldo"), QStringLiteral("PRUNIT"),
                             QStringLiteral("DIFPRECO"), QStringLiteral("Total"), QStringLiteral("DTENTREGA")},
                            {QStringLiteral("Sit"), QStringLiteral("Ref"), QStringLiteral("Embalagem"),
                             QStringLiteral("Descrição"), QStringLiteral("Marca"), QStringLiteral("Qt.Pedida"),
                             QStringLiteral("Qt.Atend"), QStringLiteral("Saldo"), QStringLiteral("Pr.Unit"),
                             QStringLiteral("Descto"), QStringLiteral("Total R$"), QStringLiteral("Dt.Entrega")});
    ModeloItens->bindView(dbg_grid);
    dbg_grid->hide();

    // Removes the connections from this button to this window before adding the order print, so
    // that one click does not also run the handler connected earlier.
    disconnect(TFrameBase1->Tblistar, nullptr, this, nullptr);
    connect(TFrameBase1->Tblistar, &TBotaoPainel::clicked, this, [this] { Imprime(); });
    // The connection is to the selection model the grid has at this moment; giving the grid
    // another model later would replace it and leave edt_pedido without updates.
    connect(Dbg_Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        edt_pedido->setText(PedidoAtual() > 0 ? QString::number(PedidoAtual()) : QString());
    });

    // Only prepared here; the first show starts it, after the list has been loaded.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    resize(922, 618);
}

TFrm_ConsPedVendas::~TFrm_ConsPedVendas()
{
    // The note windows it made for the order editor go with it.
    if (iniciada_)
        LiberaFichasPedido();
    if (Frm_ConsPedVendas == this)
        Frm_ConsPedVendas = nullptr;
}

// Gives 0 for a closed query, no current row or a text without NPEDIDO; callers treat 0 as no
// order.
int TFrm_ConsPedVendas::PedidoAtual() const
{
    if (!Qr_Lista->active() || Qr_Lista->recNo() < 0)
        return 0;
    const Field* f = Qr_Lista->findField(QStringLiteral("NPEDIDO"));
    return f ? f->asInteger() : 0;
}

// The loading runs on the first show only, so hiding and showing the window again keeps the user's
// filter and row.
void TFrm_ConsPedVendas::showEvent(QShowEvent* event)
{
    const bool primeira = !iniciada_;
    iniciada_ = true;
    if (primeira) {
        // The list reads its orders through its own filter, never the shared query's last text.
        const FiltroPedidos f = FiltroDaSituacaoPedidos(0);
        // The shared query must hold this list's text and parameters before the base's showEvent
        // runs. SqlLista is emptied again afterwards, so the pending filter does not stay behind
        // as the list's fixed text.
        SqlLista = kSelectConsPedVendas
                 + QStringLiteral("WHERE CABPEDVENDAS.CDLOJA = :LOJA AND CABPEDVENDAS.SITUACAO = :SITUACAO "
                                  "AND CABPEDVENDAS.DTPEDIDO >= :DESDE\nORDER BY CABPEDVENDAS.NPEDIDO DESC");
        Qr_Lista->close();
        Qr_Lista->setSql(SqlLista);
        Qr_Lista->setParam(QStringLiteral("LOJA"), LojaConsPedVendas());
        Qr_Lista->setParam(QStringLiteral("SITUACAO"), f.situacao);
        Qr_Lista->setParam(QStringLiteral("DESDE"), f.desde);
        SqlLista.clear();
    }
    TListaCadastro::showEvent(event);
    if (primeira) {
        if (Frm_principal)
            Frm_principal->CoresDoGrid(dbg_grid);
        // Replaces the constructor's fixed width of 912 with the width the order grid has now, so
        // that both grids line up.
        dbg_grid->setGeometry(1, 408, Dbg_Grid->width(), 200);
        RgSituacao->setItemIndex(0);
        RgSituacaoClick();
        CriaFichasPedido();
        Timer1->start();
    }
}

void TFrm_ConsPedVendas::closeEvent(QCloseEvent* event)
{
    // The timer goes first, so that no tick looks at the list while the window is closing.
    Timer1->stop();
    qry_Mercad->close();
    TListaCadastro::closeEvent(event);
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_MercPedVendas, DmQuiroval->Qr_Clientes})
            if (q)
                q->close();
}

// Rebuilds the list from the chosen situation, and also serves as its reload after a deletion, an
// edit or an assembly order. Clearing edt_pedido first closes the items and makes the setText at
// the end count as a change, even when the same order is current again.
void TFrm_ConsPedVendas::RgSituacaoClick()
{
    edt_pedido->clear();
    const FiltroPedidos f = FiltroDaSituacaoPedidos(RgSituacao->ItemIndex());
    QString sql = kSelectConsPedVendas + QStringLiteral("WHERE CABPEDVENDAS.CDLOJA = :LOJA AND CABPEDVENDAS.DTPEDIDO >= :DESDE");
    if (!f.situacao.isEmpty())
        sql += QStringLiteral(" AND CABPEDVENDAS.SITUACAO = :SITUACAO");
    sql += QStringLiteral("\nORDER BY CABPEDVENDAS.NPEDIDO DESC");
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(sql);
        Qr_Lista->setParam(QStringLiteral("LOJA"), LojaConsPedVendas());
        Qr_Lista->setParam(QStringLiteral("DESDE"), f.desde);
        if (!f.situacao.isEmpty())
            Qr_Lista->setParam(QStringLiteral("SITUACAO"), f.situacao);
        Qr_Lista->open();
        Qr_Lista->first();
    });
    Dbg_Grid->setFocus();
    edt_pedido->setText(PedidoAtual() > 0 ? QString::number(PedidoAtual()) : QString());
}

// Reloads with the current filter and then looks for the order. An order that no longer fits, such
// as one just changed from pending to attended while "Pendentes" is chosen, is not in the list and
// cannot be found.
void TFrm_ConsPedVendas::PosicionaPedido(int numero)
{
    RgSituacaoClick();
    protegido([&] { Qr_Lista->locate(QStringLiteral("NPEDIDO"), numero); });
}

// Both tables are in the query, so each name gets its table: NOME becomes CLIENTES.NOME, whatever
// its case, and DTPEDIDO becomes CABPEDVENDAS.DTPEDIDO.
QString TFrm_ConsPedVendas::ColunaPesquisa(int coluna) const
{
    const QString campo = TListaCadastro::ColunaPesquisa(coluna);
    if (campo.compare(QLatin1String("NOME"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CLIENTES.NOME");
    return QStringLiteral("CABPEDVENDAS.") + campo;
}

// Prepares the search by one column: the main window receives table, condition and order, and the
// list is reopened with the same condition and order. The situation still applies but the first
// date does not, so older orders can be found. The join is an inner one here, so orders without a
// client row drop out.
void TFrm_ConsPedVendas::PreparaPesquisa(const QString& campo)
{
    const FiltroPedidos f = FiltroDaSituacaoPedidos(RgSituacao->ItemIndex());
    QString condicao = QStringLiteral("where CLIENTES.CDCLIE = CABPEDVENDAS.CDCLIE and CABPEDVENDAS.CDLOJA = :LOJA");
    if (!f.situacao.isEmpty())
        condicao += QStringLiteral(" and CABPEDVENDAS.SITUACAO = :SITUACAO");
    // The follow-up date is sorted newest first and other columns ascending. The comparison
    // expects the qualified name that ColunaPesquisa builds.
    const QString ordem = campo == QLatin1String("CABPEDVENDAS.DTACOMPANHAMENTO")
                              ? QStringLiteral("order by dtacompanhamento desc")
                              : QStringLiteral("order by ") + campo;
    if (Frm_principal) {
        Frm_principal->TabelaPesquisa = QStringLiteral("CabPedVendas, Clientes");
        Frm_principal->CondicaoPesquisa = condicao;
        Frm_principal->CamposPesquisa.clear();
        Frm_principal->OrdemPesquisa = ordem;
    }
    // The store is taken from the current row and must be read before the query is closed; without
    // a row the main window's store is used.
    const QString loja = Qr_Lista->active() && Qr_Lista->recNo() >= 0
                             ? Qr_Lista->fieldByName(QStringLiteral("CDLOJA")).asString()
                             : LojaConsPedVendas();
    Qr_Lista->close();
    Qr_Lista->setSql(QStringLiteral("SELECT CABPEDVENDAS.*, CLIENTES.NOME FROM CABPEDVENDAS, CLIENTES ") + condicao
                     + QLatin1Char(' ') + ordem);
    Qr_Lista->setParam(QStringLiteral("LOJA"), loja);
    if (!f.situacao.isEmpty())
        Qr_Lista->setParam(QStringLiteral("SITUACAO"), f.situacao);
    Qr_Lista->open();
    Qr_Lista->first();
}

// Reads the situation of the row being painted by its number, not from the current record. Another
// word, or a query without SITUACAO, gives an invalid QColor, meaning no colour of its own.
QColor TFrm_ConsPedVendas::CorTextoLinha(int linha) const
{
    const Field* s = Qr_Lista->active() ? Qr_Lista->findField(QStringLiteral("SITUACAO")) : nullptr;
    if (!s)
        return {};
    const QString sit = dbvalue::toString(Qr_Lista->valueAt(linha, s->index()));
    if (sit == kPedidoPendente)
        return QColor(Qt::red);
    if (sit == kPedidoAtendido)
        return clNavy;
    if (sit == kPedidoCancelado)
        return QColor(Qt::blue);
    return {};
}

void TFrm_ConsPedVendas::EscondeItens()
{
    qry_Mercad->close();
    dbg_grid->hide();
}

// Loads the items on request only; moving to another order hides them again through edt_pedido.
// The left join keeps an item whose product is missing from MERCAD, with no description or brand.
// The grid is shown after the open, so an exception there leaves it hidden.
void TFrm_ConsPedVendas::BtnExibirDetalhesClick()
{
    protegido([&] {
        qry_Mercad->close();
        qry_Mercad->setSql(QStringLiteral("select MERCPEDVENDAS.*, MERCAD.DESCRMERC, MERCAD.MARCA from MERCPEDVENDAS "
                                          "left join MERCAD on MERCAD.CDMRC = MERCPEDVENDAS.CDMRC "
                                          "where MERCPEDVENDAS.NPEDIDO = :NPEDIDO order by MERCPEDVENDAS.CDMRC"));
        qry_Mercad->setParam(QStringLiteral("NPEDIDO"), PedidoAtual());
        qry_Mercad->open();
        dbg_grid->show();
    });
}

// Offers the assembly order when the current order has MONTAPRODUTO "S", no ORDEM yet and the
// store's parameters allow assembly. With "S" and ORDEM 0 the offer appears; with ORDEM 12 it
// goes. It is decided anew at each tick, so it follows the current row within half a second.
void TFrm_ConsPedVendas::Timer1Timer()
{
    bool monta = false;
    if (Qr_Lista->active() && Qr_Lista->recNo() >= 0 && DmQuiroval) {
        const Field* m = Qr_Lista->findField(QStringLiteral("MONTAPRODUTO"));
        const Field* o = Qr_Lista->findField(QStringLiteral("ORDEM"));
        if (m && o && m->asString() == QLatin1String("S") && o->asInteger() <= 0) {
            // As read, never read here: a tick must not wait on the database.
            const ParametrosLoja* p = Frm_principal ? Frm_principal->ParametrosLidos() : nullptr;
            monta = p && p->montaProdutos;
        }
    }
    if (monta) {
        // The label changes at each 500 ms tick, one full blink per second, while the button stays
        // visible so that it can be clicked.
        piscando_ = !piscando_;
        LblAtencao->setVisible(piscando_);
        BtnTransfere->show();
    } else {
        LblAtencao->hide();
        BtnTransfere->hide();
    }
}

// A key press in the grid closes the items first, even when the row does not change. Shift prints
// and returns, so the base does not handle that key as well.
void TFrm_ConsPedVendas::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    EscondeItens();
    if (tecla == Qt::Key_Shift) {
        Imprime();
        return;
    }
    TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

void TFrm_ConsPedVendas::TFrameBase1TbIncluirClick()
{
    if (Frm_principal)
        Frm_principal->ModoEdicao = QStringLiteral("I");
    auto* editor = Frm_CabPedVendas = new TFrm_CabPedVendas;
    // The guard turns null if the editor deletes itself while closing, which keeps the delete
    // below from running twice on one object.
    QPointer<TFrm_CabPedVendas> guarda(editor);
    editor->PreparaInclusao(Qr_Lista);
    ui::modal(editor);
    if (guarda)
        delete guarda.data();
}

void TFrm_ConsPedVendas::TFrameBase1TbAlterarClick()
{
    if (Frm_principal)
        Frm_principal->ModoEdicao = QStringLiteral("A");
    if (ListaVazia())
        return;
    // Noted before the editor opens, since the editor is filled from the list's own query and the
    // reload afterwards loses the current row.
    const int numero = PedidoAtual();
    auto* editor = Frm_CabPedVendas = new TFrm_CabPedVendas;
    QPointer<TFrm_CabPedVendas> guarda(editor);
    protegido([&] { editor->PreparaAlteracao(*Qr_Lista); });
    ui::modal(editor);
    if (guarda)
        delete guarda.data();
    PosicionaPedido(numero);
}

// Deletes in a fixed order: refuse when something was served, ask, ask about the quote, delete,
// commit, reload. Number and quote are read first, while the list still stands on the order.
void TFrm_ConsPedVendas::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    const int numero = PedidoAtual();
    const QVariant orcamento = Qr_Lista->fieldByName(QStringLiteral("NORCAMENTO")).value();
    bool servido = false;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // One served line is enough to refuse: three lines with QTATEND 0, 2 and 0 give a count of
        // 1.
        q.setSql(QStringLiteral("select count(*) from MERCPEDVENDAS where NPEDIDO = :NPEDIDO and QTATEND > 0"));
        q.setParam(QStringLiteral("NPEDIDO"), numero);
        q.open();
        servido = q.field(0).asInteger() > 0;
    });
    QApplication::beep();
    if (servido) {
        AvisoUsuario(kPedidoComAtendidos, QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (!AvisoUsuario(QStringLiteral("Deseja excluir o pedido de venda número: %1 ?").arg(numero), QStringLiteral("SN"),
                      QStringLiteral("P")))
        return;
    // The second question appears only for an order with a NORCAMENTO other than 0. Answering No
    // still deletes the order and leaves the quote's status out of it.
    const bool voltaOrcamento =
        dbvalue::toInt64(orcamento) != 0
        && AvisoUsuario(QStringLiteral("Deseja colocar o status do orçamento %1 para PENDENTE ?").arg(dbvalue::toInt64(orcamento)),
                        QStringLiteral("SN"), QStringLiteral("P"));
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    // Exclui does not commit: an exception goes to the rollback, the message and a reload, and the
    // commit below is reached only after success.
    try {
        TPedidosVenda(t).Exclui(numero, Frm_principal ? Frm_principal->UsuarioAtual() : QString(), voltaOrcamento);
    } catch (const std::exception& e) {
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        TrataErro(e);
        ReabreLista();
        return;
    }
    if (Frm_principal)
        Frm_principal->GravaBanco();
    else
        t.commitRetaining();
    RgSituacaoClick();
}

void TFrm_ConsPedVendas::Imprime()
{
    if (ListaVazia())
        return;
    ImprimePedidoVenda(PedidoAtual(), this);
}

// Opens the editor on an order by number, without the list window. If loading throws, carregado
// stays false and the half-filled editor is not shown, but it is still deleted.
void MostraPedidoVenda(int numero)
{
    if (Frm_principal)
        Frm_principal->ModoEdicao = QStringLiteral("A");
    auto* editor = Frm_CabPedVendas = new TFrm_CabPedVendas;
    QPointer<TFrm_CabPedVendas> guarda(editor);
    bool carregado = false;
    protegido([&] {
        editor->PreencheDoPedido(numero);
        carregado = true;
    });
    if (carregado)
        ui::modal(editor);
    if (guarda)
        delete guarda.data();
}

namespace {

// The chooser's Ok in the "Pedidos" context: one assembly order of the marked orders, in one commit.
bool CriaOrdemMontagem(const TFrm_EscolhaLocal& escolha)
{
    QList<int> pedidos;
    // The first 11 characters of a chooser entry hold the order number, padded with blanks: "
    // 1234" becomes 1234. A change of that layout in the chooser must be matched here.
    for (const QString& e : escolha.EntradasMarcadas())
        pedidos << e.left(11).trimmed().toInt();
    if (pedidos.isEmpty()) {
        AvisoUsuario(QStringLiteral("Você não selecionou nenhum pedido."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    int ordem = 0;
    QStringList avisos;
    // All marked orders go into one transaction, so a failure on one of them undoes the whole
    // assembly order. False tells the chooser that nothing was created.
    try {
        ordem = CriaOrdemDosPedidos(t, Frm_principal->UsuarioAtual(), Frm_principal->CodigoEmpresa(), pedidos, &avisos);
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        return false;
    }
    if (!GravaTransacao(t))
        return false;
    // The notices wait until the commit has succeeded, so they never speak of an order that was
    // undone, and no message box holds the transaction open.
    for (const QString& aviso : avisos)
        AvisoUsuario(aviso, QStringLiteral("OK"), QStringLiteral("I"));
    AvisoUsuario(QStringLiteral("Os pedidos que foram selecionados estão na ordem de montagem de numero: ")
                     + QString::number(ordem) + QStringLiteral(" da empresa: ") + Frm_principal->ComboEmpresa->currentText(),
                 QStringLiteral("OK"), QStringLiteral("I"));
    return true;
}

} // namespace

// Loads the shared list query with the orders that may be assembled, opens the chooser on them and
// restores the normal list at the end, whether or not an order was created.
void TFrm_ConsPedVendas::BtnTransfereClick()
{
    if (!Frm_principal || !DmQuiroval)
        return;
    Frm_principal->ContextoMenu = QStringLiteral("Pedidos");
    const FiltroPedidos f = FiltroDaSituacaoPedidos(RgSituacao->ItemIndex());
    // Keeps the list's situation and first date but takes only orders whose FABRICACAO is null or
    // blank; coalesce and trim make both compare equal to ''. The order is ascending here, unlike
    // in the list.
    QString sql = kSelectConsPedVendas
                  + QStringLiteral("WHERE CABPEDVENDAS.CDLOJA = :LOJA AND CABPEDVENDAS.DTPEDIDO >= :DESDE "
                                   "AND coalesce(trim(CABPEDVENDAS.FABRICACAO), '') = ''");
    if (!f.situacao.isEmpty())
        sql += QStringLiteral(" AND CABPEDVENDAS.SITUACAO = :SITUACAO");
    sql += QStringLiteral("\nORDER BY CABPEDVENDAS.NPEDIDO");
    bool temPedidos = false;
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(sql);
        Qr_Lista->setParam(QStringLiteral("LOJA"), LojaConsPedVendas());
        Qr_Lista->setParam(QStringLiteral("DESDE"), f.desde);
        if (!f.situacao.isEmpty())
            Qr_Lista->setParam(QStringLiteral("SITUACAO"), f.situacao);
        Qr_Lista->open();
        temPedidos = !Qr_Lista->isEmpty();
    });
    if (!temPedidos)
        AvisoUsuario(QStringLiteral("Não existem pedidos para montar."), QStringLiteral("OK"), QStringLiteral("I"));
    else {
        auto* escolha = Frm_EscolhaLocal = new TFrm_EscolhaLocal(this);
        escolha->SituacaoPedidos = Frm_ConsPedVendas ? Frm_ConsPedVendas->RgSituacao->ItemIndex() : 0;
        // The chooser calls this function on Ok, so the assembly order is created while the
        // chooser is still open.
        escolha->AoConfirmar = CriaOrdemMontagem;
        ui::modal(escolha);
        delete escolha;
    }
    // The query still holds the assembly filter at this point, also after the "Não existem
    // pedidos" message, so the reload is needed on both paths.
    RgSituacaoClick();
}
