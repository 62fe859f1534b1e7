/*
 * Shows one assembly order and carries out its fulfilment. FormShow takes the header from the
 * current row of Qr_CabOrdemServico, and CarregaClientDataSet copies the items into ClientDataSet,
 * which the grid shows. The two radio groups decide which ModoAtendimento the save hands to
 * TOrdemMontagem::Atende, together with the rows Itens() reads back from the table. Deleting an
 * item commits at once, without waiting for the save; both use the data module's shared
 * transaction and then call RecarregaLista when it is set. somenteLeitura_, set in FormShow,
 * closes the handlers that change the order.
 */
#include "orders/Unt_CabOrdemServico.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "orders/OrdemMontagem.h"
#include "orders/Unt_DetalhesMercOrdemServico.h"
#include "orders/Unt_HistoricoOrdem.h"
#include "platform/Dialogs.h"
#include "registers/FuncBase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

TFrm_CabOrdemServico* Frm_CabOrdemServico = nullptr;
// Empty until something assigns it, so both callers test it first: calling an empty std::function
// throws std::bad_function_call.
std::function<void(int)> TFrm_CabOrdemServico::RecarregaLista;

namespace {

// The main window's user comes first, the data module's login serves when there is no main window,
// and the name is empty when neither exists. Both the item deletion and the fulfilment are made
// under this name.
QString UsuarioCabOrdem()
{
    if (Frm_principal)
        return Frm_principal->UsuarioAtual();
    return DmQuiroval ? DmQuiroval->UsuarioLogado : QString();
}

// Unlike the user, the store has no second source: without the main window the code is empty.
QString LojaCabOrdem()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QLineEdit* ObsCabOrdem(QWidget* pai, const char* nome, const QString& rotulo, int y)
{
    return CriaCaixa(pai, rotulo, nome, 8, y, 500, 60, true);
}

// Grid columns in display order, used twice: the constructor gives them to the model and
// Dbg_GridTitleClick turns a clicked column number into a field name. The order must match the
// headings in setColumns; clicking column 1, "Descrição", sorts by DescrMerc. Obs and ordem are
// kept in the table without a column.
const char* const kCamposItensOrdem[] = {"cdmrc", "DescrMerc", "DtEntrega", "QuantPrev", "quantparcial", "Quantidade",
                                         "Saldo"};

} // namespace

TFrm_CabOrdemServico::TFrm_CabOrdemServico(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_CabOrdemServico"));
    new TGuardaJanela(this);

    auto* rotulo = new QLabel(QStringLiteral("Ordem de montagem nº"), this);
    rotulo->move(8, 8);
    LblOrdemFabricacao = new QLabel(this);
    LblOrdemFabricacao->setObjectName(QStringLiteral("LblOrdemFabricacao"));
    LblOrdemFabricacao->setGeometry(8, 24, 120, 21);
    LblOrdemFabricacao->setStyleSheet(QStringLiteral("color: navy; font-weight: bold"));
    auto* rotuloData = new QLabel(QStringLiteral("Data"), this);
    rotuloData->move(140, 8);
    Dtp_Data = new QDateEdit(this);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setGeometry(140, 24, 110, 21);
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Data->setCalendarPopup(true);
    Edt_ObsEncarregado = ObsCabOrdem(this, "Edt_ObsEncarregado", QStringLiteral("Observação para o encarregado"), 52);
    Edt_ObsMontador = ObsCabOrdem(this, "Edt_ObsMontador", QStringLiteral("Observação para os montadores"), 96);

    RgAtendimento = new TRadioGroup(QStringLiteral("Atendimento"),
                                     {QStringLiteral("Atendimento Parcial"), QStringLiteral("Atendimento Final")}, this);
    RgAtendimento->setObjectName(QStringLiteral("RgAtendimento"));
    RgAtendimento->setGeometry(8, 140, 300, 70);
    RgBaixa = new TRadioGroup(QStringLiteral("Baixa do estoque"),
                               {QStringLiteral("Somente baixar a matéria prima"),
                                QStringLiteral("Baixar a matéria prima e criar os produtos")}, this);
    RgBaixa->setObjectName(QStringLiteral("RgBaixa"));
    RgBaixa->setGeometry(316, 140, 330, 70);
    // The connections follow the creation of the groups because findChildren returns the buttons
    // that exist by then. A button's clicked signal reports a click and not a setChecked made by
    // code.
    for (QRadioButton* b : RgAtendimento->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RgAtendimentoClick(); });
    for (QRadioButton* b : RgBaixa->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RgBaixaClick(); });

    BtnHistorico = CriaBotaoTela(this, "BtnHistorico", QStringLiteral("Histórico"));
    BtnHistorico->setGeometry(660, 176, 120, 30);
    connect(BtnHistorico, &QPushButton::clicked, this, [this] { BtnHistoricoClick(); });

    ClientDataSet = new MemTable(this);
    ClientDataSet->setObjectName(QStringLiteral("ClientDataSet"));
    ClientDataSet->addFieldDef(QStringLiteral("cdmrc"), FieldType::String, 14);
    ClientDataSet->addFieldDef(QStringLiteral("DescrMerc"), FieldType::String, 40);
    ClientDataSet->addFieldDef(QStringLiteral("DtEntrega"), FieldType::Date);
    for (const char* f : {"QuantPrev", "quantparcial", "Quantidade", "Saldo"})
        ClientDataSet->addFieldDef(QLatin1String(f), FieldType::Float);
    ClientDataSet->addFieldDef(QStringLiteral("Obs"), FieldType::String, 30);
    ClientDataSet->addFieldDef(QStringLiteral("ordem"), FieldType::Integer);
    ClientDataSet->createDataSet();
    // The table starts in load order, the 1, 2, 3 that CarregaClientDataSet writes in ordem, until
    // a title click puts another field here.
    ClientDataSet->setIndexFieldNames(QStringLiteral("ordem"));

    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(4, 218, 787, 300);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Modelo = new DataSetModel(ClientDataSet, this);
    QStringList campos;
    for (const char* f : kCamposItensOrdem)
        campos << QLatin1String(f);
    Modelo->setColumns(campos, {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Dt Entrega"),
                                QStringLiteral("Qtde Ped."), QStringLiteral("Qtde Parcial"), QStringLiteral("Sdo Produto"),
                                QStringLiteral("Sdo Mat Prima")});
    Modelo->bindView(Dbg_Grid);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { TFrameBotoesDeBaixo1Btn_AlterarClick(); });
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { Dbg_GridTitleClick(c); });

    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setGeometry(4, 526, 785, 64);
    connect(TFrameBotoesDeBaixo1->Btn_Incluir, &TBotaoPainel::clicked, this, [this] { TFrameBotoesDeBaixo1Btn_IncluirClick(); });
    connect(TFrameBotoesDeBaixo1->Btn_Alterar, &TBotaoPainel::clicked, this, [this] { TFrameBotoesDeBaixo1Btn_AlterarClick(); });
    connect(TFrameBotoesDeBaixo1->Btn_Excluir, &TBotaoPainel::clicked, this, [this] { TFrameBotoesDeBaixo1Btn_ExcluirClick(); });
    connect(TFrameBotoesDeBaixo1->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { TFrameBotoesDeBaixo1Btn_salvarClick(); });
    connect(TFrameBotoesDeBaixo1->Btn_Sair, &TBotaoPainel::clicked, this, [this] { TFrameBotoesDeBaixo1Btn_SairClick(); });

    // Shared by the date and both notes. Once FormShow has set the flag, the test keeps a served
    // order's save disabled even if one of these signals arrives.
    auto habilitaSalvar = [this] {
        if (!somenteLeitura_)
            TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
    };
    connect(Dtp_Data, &QDateEdit::dateChanged, this, habilitaSalvar);
    connect(Edt_ObsEncarregado, &QLineEdit::textEdited, this, habilitaSalvar);
    connect(Edt_ObsMontador, &QLineEdit::textEdited, this, habilitaSalvar);

    setFixedSize(795, 596);
}

// The global is cleared only while it still names this window, so destroying an older instance
// does not drop a newer one.
TFrm_CabOrdemServico::~TFrm_CabOrdemServico()
{
    if (Frm_CabOrdemServico == this)
        Frm_CabOrdemServico = nullptr;
}

// Qt sends a show event again when a hidden window returns, so mostrado_ limits the load to the
// first one. A second FormShow would reload the items and lose the partial quantities typed.
void TFrm_CabOrdemServico::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

// Loads the header and sets the screen for one of two states, pending or read-only. Without the
// data module, an open query or a current row it returns early and the window stays blank with
// order 0.
void TFrm_CabOrdemServico::FormShow()
{
    if (!DmQuiroval)
        return;
    Query& q = *DmQuiroval->Qr_CabOrdemServico;
    if (!q.active() || q.recNo() < 0)
        return;
    ordem_ = static_cast<int>(q.fieldByName(QStringLiteral("ORDEM")).asInteger());
    LblOrdemFabricacao->setText(QString::number(ordem_));
    Edt_ObsEncarregado->setText(q.fieldByName(QStringLiteral("OBS")).asString());
    Edt_ObsMontador->setText(q.fieldByName(QStringLiteral("OBSMONTADOR")).asString());
    {
        // dateChanged also fires for setDate, unlike textEdited for the notes' setText, and
        // somenteLeitura_ still holds its old value here. Unblocked, the load itself would count
        // as a change and enable the save.
        const QSignalBlocker bloqueio(Dtp_Data);
        Dtp_Data->setDate(q.fieldByName(QStringLiteral("DTORDEM")).asDate());
    }
    // Only the status "P", ignoring blanks around it, can be changed; another status or a blank
    // one opens read-only.
    somenteLeitura_ = q.fieldByName(QStringLiteral("STATUS")).asString().trimmed() != QLatin1String("P");
    if (Frm_principal) {
        Frm_principal->CoresDoGrid(Dbg_Grid);
        const QString formato = Frm_principal->FormatoDecimais.isEmpty() ? QStringLiteral(",0.00") : Frm_principal->FormatoDecimais;
        for (const char* f : {"QuantPrev", "quantparcial", "Quantidade", "Saldo"})
            ClientDataSet->setDisplayFormat(QLatin1String(f), formato);
    }
    // A served order shows the final choice and hides the stock choice. Histórico and Sair are not
    // in the list below, so they stay usable.
    if (somenteLeitura_) {
        RgAtendimento->setItemIndex(1);
        RgBaixa->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{TFrameBotoesDeBaixo1->Btn_Incluir, TFrameBotoesDeBaixo1->Btn_Alterar,
                                                          TFrameBotoesDeBaixo1->Btn_Excluir, TFrameBotoesDeBaixo1->Btn_Salvar,
                                                          Dtp_Data, Edt_ObsEncarregado, Edt_ObsMontador, Dbg_Grid,
                                                          RgAtendimento})
            w->setEnabled(false);
    } else {
        RgAtendimento->setItemIndex(0);
        // -1 leaves the stock choice unmade, and the save refuses a partial fulfilment until the
        // user makes it.
        RgBaixa->setItemIndex(-1);
        RgBaixa->show();
        HabilitaItens(true);
        TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
    }
    protegido([&] { CarregaClientDataSet(); });
}

// Rebuilds the table from the database. It is emptied first so that a second load does not repeat
// rows, and the partial quantity starts at 0.0, which the save reads as nothing typed.
void TFrm_CabOrdemServico::CarregaClientDataSet()
{
    ClientDataSet->emptyTable();
    const QList<ItemOrdemMontagem> itens = CarregaItensOrdem(DmQuiroval->IBTransactionQuiroval, ordem_);
    int n = 0;
    for (const ItemOrdemMontagem& i : itens) {
        ClientDataSet->append();
        ClientDataSet->fieldByName(QStringLiteral("ordem")) = ++n;
        ClientDataSet->fieldByName(QStringLiteral("cdmrc")) = i.produto;
        // Cut to the field's 40 characters, as Obs is to its 30 below.
        ClientDataSet->fieldByName(QStringLiteral("DescrMerc")) = i.descricao.left(40);
        // An item without a delivery date leaves the field null; Itens() and the deletion turn
        // that back into an invalid QDate.
        if (i.entrega.isValid())
            ClientDataSet->fieldByName(QStringLiteral("DtEntrega")) = i.entrega;
        ClientDataSet->fieldByName(QStringLiteral("Quantidade")) = i.quantidade;
        ClientDataSet->fieldByName(QStringLiteral("QuantPrev")) = i.quantPrev;
        ClientDataSet->fieldByName(QStringLiteral("Saldo")) = i.saldo;
        ClientDataSet->fieldByName(QStringLiteral("quantparcial")) = 0.0;
        ClientDataSet->fieldByName(QStringLiteral("Obs")) = i.obs.left(30);
        ClientDataSet->post();
    }
    ClientDataSet->first();
}

// Reads the table back into the structures the fulfilment takes. RgBaixaClick and the save call it
// while the user is working on the grid, so the view is held still during the walk and the current
// row is put back at the end; otherwise the selection would be left past the last row.
QList<ItemOrdemMontagem> TFrm_CabOrdemServico::Itens()
{
    QList<ItemOrdemMontagem> itens;
    const DataSet::ControlsDisabled parado(*ClientDataSet);
    const int atual = ClientDataSet->recNo();
    for (ClientDataSet->first(); !ClientDataSet->eof(); ClientDataSet->next()) {
        ItemOrdemMontagem i;
        i.produto = ClientDataSet->fieldByName(QStringLiteral("cdmrc")).asString();
        i.descricao = ClientDataSet->fieldByName(QStringLiteral("DescrMerc")).asString();
        const Field& entrega = ClientDataSet->fieldByName(QStringLiteral("DtEntrega"));
        i.entrega = entrega.isNull() ? QDate() : entrega.asDate();
        i.quantPrev = ClientDataSet->fieldByName(QStringLiteral("QuantPrev")).asFloat();
        i.quantParcial = ClientDataSet->fieldByName(QStringLiteral("quantparcial")).asFloat();
        i.quantidade = ClientDataSet->fieldByName(QStringLiteral("Quantidade")).asFloat();
        i.saldo = ClientDataSet->fieldByName(QStringLiteral("Saldo")).asFloat();
        i.obs = ClientDataSet->fieldByName(QStringLiteral("Obs")).asString();
        itens.append(i);
    }
    ClientDataSet->moveTo(atual);
    return itens;
}

// Switches the three item buttons and the grid together, since the grid's double click opens the
// same window as Btn_Alterar.
void TFrm_CabOrdemServico::HabilitaItens(bool habilita)
{
    TFrameBotoesDeBaixo1->Btn_Incluir->setEnabled(habilita);
    TFrameBotoesDeBaixo1->Btn_Alterar->setEnabled(habilita);
    TFrameBotoesDeBaixo1->Btn_Excluir->setEnabled(habilita);
    Dbg_Grid->setEnabled(habilita);
}

// Keeps the two groups consistent. The final choice implies taking the raw material and making the
// products, so RgBaixa goes to 1 and is hidden, and the items are locked. Returning to partial
// unlocks the items and shows RgBaixa with choice 1 still in it.
void TFrm_CabOrdemServico::RgAtendimentoClick()
{
    if (somenteLeitura_)
        return;
    if (RgAtendimento->ItemIndex() == 1) {
        if (RgBaixa->ItemIndex() != 1) {
            RgBaixa->setItemIndex(1);
            // Called by hand so that the notice about missing balance also appears when the choice
            // is made here, and only when the index really changes.
            RgBaixaClick();
        }
        RgBaixa->hide();
        // The final fulfilment makes what is left: partial quantities typed before count for nothing.
        const DataSet::ControlsDisabled parado(*ClientDataSet);
        for (ClientDataSet->first(); !ClientDataSet->eof(); ClientDataSet->next()) {
            ClientDataSet->edit();
            ClientDataSet->fieldByName(QStringLiteral("quantparcial")) = 0.0;
            ClientDataSet->post();
        }
        ClientDataSet->first();
        HabilitaItens(false);
    } else {
        HabilitaItens(true);
        RgBaixa->show();
    }
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
}

// Tells the user when no item has a balance left. One positive balance is enough to stay quiet: 0,
// 0 and 2.5 give no notice, 0 and 0 give it. It only informs; the choice stays made.
void TFrm_CabOrdemServico::RgBaixaClick()
{
    bool temSaldo = false;
    for (const ItemOrdemMontagem& i : Itens())
        temSaldo = temSaldo || i.saldo > 0;
    if (!temSaldo)
        AvisoUsuario(QStringLiteral("Esta ordem de montagem já deu baixa em todas as matérias primas. Somente o atendimento "
                                    "final pode ser feito a fim de criar os produtos que estão no saldo."),
                     QStringLiteral("OK"), QStringLiteral("I"));
}

void TFrm_CabOrdemServico::TFrameBotoesDeBaixo1Btn_IncluirClick()
{
    if (somenteLeitura_)
        return;
    auto* d = Frm_DetalhesMercOrdemServico = new TFrm_DetalhesMercOrdemServico(this);
    d->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    ui::modal(d);
    delete d;
    // Enabled whatever the item window's outcome, even if nothing was added.
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
}

// Also the grid's double click, so the read-only and current-row tests are made here and not left
// to the button's state.
void TFrm_CabOrdemServico::TFrameBotoesDeBaixo1Btn_AlterarClick()
{
    if (somenteLeitura_)
        return;
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    auto* d = Frm_DetalhesMercOrdemServico = new TFrm_DetalhesMercOrdemServico(this);
    d->setWindowTitle(QStringLiteral("Alteração de produtos"));
    d->CarregaLinha(*ClientDataSet);
    ui::modal(d);
    delete d;
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
}

// Deletes the item from the database in a commit of its own, independent of a later save. The row
// leaves the table only after that commit succeeds, so after a failure the grid still shows the
// item.
void TFrm_CabOrdemServico::TFrameBotoesDeBaixo1Btn_ExcluirClick()
{
    if (somenteLeitura_)
        return;
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    const QString descricao = ClientDataSet->fieldByName(QStringLiteral("DescrMerc")).asString().trimmed();
    if (!AvisoUsuario(QStringLiteral("Deseja excluir ") + descricao
                          + QStringLiteral(" ?, este registro será definitivamente excluído. Confirma ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // Order, product and delivery date are what ExcluiItem receives to find the item, so they are
    // read before the row is removed.
    const QString produto = ClientDataSet->fieldByName(QStringLiteral("cdmrc")).asString();
    const Field& campoEntrega = ClientDataSet->fieldByName(QStringLiteral("DtEntrega"));
    const QDate entrega = campoEntrega.isNull() ? QDate() : campoEntrega.asDate();
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    try {
        TOrdemMontagem(t, UsuarioCabOrdem()).ExcluiItem(ordem_, produto, entrega);
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        return;
    }
    if (!GravaTransacao(t))
        return;
    ClientDataSet->remove();
    if (RecarregaLista)
        RecarregaLista(ordem_);
}

// Chooses the mode, asks for confirmation and then fulfils in one transaction. The final choice
// gives Final; the partial one gives ParcialMateria with stock choice 0 and ParcialProdutos with
// 1. An error or a failed commit leaves the window open with what was typed.
void TFrm_CabOrdemServico::TFrameBotoesDeBaixo1Btn_salvarClick()
{
    if (somenteLeitura_ || !TFrameBotoesDeBaixo1->Btn_Salvar->isEnabled())
        return;
    ModoAtendimento modo = ModoAtendimento::Final;
    if (RgAtendimento->ItemIndex() == 1) {
        if (!AvisoUsuario(QStringLiteral("Esta operação vai dar BAIXA NA MATÉRIA PRIMA E CRIAR OS PRODUTOS DE VENDA NO ESTOQUE "
                                         "pela quantidade FINAL, confirma ?"),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return;
    } else {
        if (RgBaixa->ItemIndex() < 0) {
            AvisoUsuario(QStringLiteral("Informe como vai fazer a baixa do estoque."), QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        // A partial fulfilment needs at least one positive partial quantity: 0, 0 and 3 pass, 0, 0
        // and 0 stop here.
        bool digitou = false;
        for (const ItemOrdemMontagem& i : Itens())
            digitou = digitou || i.quantParcial > 0;
        if (!digitou) {
            AvisoUsuario(QStringLiteral("Você clicou em atendimento parcial, mas não digitou quantidade parcial num dos produtos."),
                         QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        if (RgBaixa->ItemIndex() == 0) {
            if (!AvisoUsuario(QStringLiteral("Esta operação vai dar BAIXA SOMENTE na matéria prima pela quantidade PARCIAL, confirma ?"),
                              QStringLiteral("SN"), QStringLiteral("P")))
                return;
            modo = ModoAtendimento::ParcialMateria;
        } else {
            if (!AvisoUsuario(QStringLiteral("Esta operação PARCIAL vai dar BAIXA NA MATÉRIA PRIMA E CRIAR OS PRODUTOS DE VENDA NO "
                                             "ESTOQUE pela quantidade PARCIAL, confirma ?"),
                              QStringLiteral("SN"), QStringLiteral("P")))
                return;
            modo = ModoAtendimento::ParcialProdutos;
        }
    }
    // Catches an empty table in the final mode; a partial one has already stopped for lack of
    // quantities.
    if (ClientDataSet->isEmpty()) {
        AvisoUsuario(QStringLiteral("Ordem de montagem sem produtos."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    CabecalhoOrdemMontagem cab;
    cab.ordem = ordem_;
    cab.loja = LojaCabOrdem();
    cab.data = Dtp_Data->date();
    cab.obs = Edt_ObsEncarregado->text();
    cab.obsMontador = Edt_ObsMontador->text();
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    bool atendida = false;
    try {
        atendida = TOrdemMontagem(t, UsuarioCabOrdem()).Atende(cab, Itens(), modo);
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        return;
    }
    if (!GravaTransacao(t))
        return;
    HabilitaItens(true);
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(false);
    AvisoUsuario(atendida ? QStringLiteral("Ordem de montagem totalmente atendida e finalizada.")
                          : QStringLiteral("Atendimento realizado com sucesso."),
                 QStringLiteral("OK"), QStringLiteral("I"));
    // The list reloads after the commit, so it can read the saved state, and before accept()
    // closes the window.
    if (RecarregaLista)
        RecarregaLista(ordem_);
    accept();
}

// After a yes, the rollback drops what is still uncommitted in the shared transaction. Item
// deletions were committed on their own and stay.
void TFrm_CabOrdemServico::TFrameBotoesDeBaixo1Btn_SairClick()
{
    if (!AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    if (DmQuiroval)
        DesfazTransacao(DmQuiroval->IBTransactionQuiroval);
    reject();
}

void TFrm_CabOrdemServico::BtnHistoricoClick()
{
    auto* h = new TFrm_HistoricoOrdem(this);
    ui::modal(h);
    delete h;
}

void TFrm_CabOrdemServico::Dbg_GridTitleClick(int coluna)
{
    if (coluna >= 0 && coluna < static_cast<int>(std::size(kCamposItensOrdem)))
        ClientDataSet->setIndexFieldNames(QLatin1String(kCamposItensOrdem[coluna]));
}

// Enter walks through the fields unless the grid has the focus. Escape takes the same path as
// Sair, with its question and rollback, where QDialog by itself would close the window straight
// away.
void TFrm_CabOrdemServico::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() != Dbg_Grid) {
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        TFrameBotoesDeBaixo1Btn_SairClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Holds the window for its whole life: created without a parent, run modally and deleted here,
// with the destructor clearing the global. The store's FANTASIA is looked up just for the caption,
// which ends without it when the main window or the data module is missing.
void AbreCabOrdemServico()
{
    auto* f = Frm_CabOrdemServico = new TFrm_CabOrdemServico;
    QString fantasia;
    if (Frm_principal && DmQuiroval)
        fantasia = BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDLOJA"), QStringLiteral("LOJA"),
                              DmQuiroval->DbQuiroval, Frm_principal->CodigoEmpresa());
    f->setWindowTitle(QStringLiteral("Alteração da ordem de montagem ") + fantasia);
    ui::modal(f);
    delete f;
}
