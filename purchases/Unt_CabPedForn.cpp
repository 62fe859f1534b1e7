/*
 * Edits one supplier purchase order, with the items kept in an in-memory table until the save.
 * PreparaPedidoFornecedor fills the header and fixes the mode through the caption, and the first
 * show then loads the stored items and the total. The item buttons open a dialog that is handed
 * this window, and the total is recomputed when it closes. The save validates the header, collects
 * the lines and writes both in one transaction. Deleting a stored item commits at once, so leaving
 * without a save still rewrites the stored total.
 */
#include "purchases/Unt_CabPedForn.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/senha.h"
#include "core/ValorDaLinha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "purchases/BuscasCompras.h"
#include "purchases/FICHAFRN.h"
#include "purchases/PedidosFornecedor.h"
#include "purchases/TeclasCabecalhoCompra.h"
#include "purchases/Unt_DetalhesPedForn.h"
#include "registers/TelaBai.h"
#include "registers/TelaCid.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

TFrm_CabPedForn* Frm_CabPedForn = nullptr;

namespace {

// Every read and write of orders here shares the data module's single transaction, so a commit or
// rollback covers whatever is pending in it. DmQuiroval must exist before the first call.
Transaction& TransacaoCabPedForn()
{
    return DmQuiroval->IBTransactionQuiroval;
}

// A plain notice whose answer is ignored. Questions call AvisoUsuario directly with SN and P and
// test the result.
void AvisoCabPedForn(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// Grid columns by position: the constructor pairs entry i with title i, and Dbg_GridTitleClick
// turns a clicked column back into a field name. A new column needs an entry in both arrays and a
// new count in both places that use 14.
const char* const kCamposCabPedForn[] = {"Situacao", "CDMRC", "cdmrcfrn", "cor", "DescrMerc", "QuantPed", "QuantAtend",
                                         "Saldo", "PrUnit", "TOTAL", "IPIPERC", "IPI", "DtPrevEntr", "DtUltAtend"};
const char* const kTitulosCabPedForn[] = {"Sit", "Ref.", "Cód.Fabric.", "Embalagem", "Descrição", "Qt.Ped.", "Qt.Atend.",
                                          "Saldo", "Pr.Unitário", "Total", "IPI %", "IPI R$", "Dt Prev Entr", "Dt Ult Atend"};

// The lookup buttons of the header, by the order of Busca's cases.
enum BuscaCabPedForn { BuscaFornecedorPed, BuscaTransportadorPed, BuscaEstadoPed, BuscaCidadePed, BuscaBairroPed, BuscaCentroPed };

// A tamanho of 0 sets no length limit, as for Edt_Frete. The two flags install the upper-case and
// digits-only input rules.
QLineEdit* EditCabPedForn(QWidget* pai, const char* nome, int tamanho, bool maiusculas, bool numeros)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    if (maiusculas)
        ForcaMaiusculas(e);
    // Codes and terms are whole numbers: a comma would only make the save fail.
    if (numeros)
        AceitaSoNumeros(e);
    return e;
}

} // namespace

TFrm_CabPedForn::TFrm_CabPedForn(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_CabPedForn"));
    setGeometry(105, 113, 922, 613);
    new TGuardaJanela(this);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    raiz->addWidget(GroupBox1);
    TGradeTela g(GroupBox1, 4, 2, 70);
    LblPedido = CriaRotuloTela(GroupBox1, "LblPedido", 60);
    g.campo(QStringLiteral("Pedido nº"), LblPedido);
    Dtp_Data = new QDateEdit(QDate::currentDate(), GroupBox1);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g.campo(QStringLiteral("Data"), Dtp_Data);
    RgSituacao = new TRadioGroup(QString(), {QStringLiteral("Pendente"), QStringLiteral("Atendido")}, GroupBox1);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RgSituacao->setItemIndex(0);
    g.campo(QStringLiteral("Situação"), RgSituacao);
    Comboempresa = EditCabPedForn(GroupBox1, "Comboempresa", 3, true, false);
    Comboempresa->setEnabled(false);
    LblLocal1 = CriaRotuloTela(GroupBox1, "LblLocal1");
    // The store's lookup stays disabled: an order belongs to the store it was made in.
    QPushButton* btnLocal = CriaBotaoTela(GroupBox1, "BtnLocal1", QStringLiteral("..."));
    btnLocal->setEnabled(false);
    g.codigo(QStringLiteral("Empresa"), Comboempresa, btnLocal, LblLocal1);
    Edt_Fornec = EditCabPedForn(GroupBox1, "Edt_Fornec", kDigitosCodigoFornecedor, false, true);
    Btnfornec = CriaBotaoTela(GroupBox1, "Btnfornec", QStringLiteral("..."));
    LblFornecedor1 = CriaRotuloTela(GroupBox1, "LblFornecedor1");
    g.codigo(QStringLiteral("Fornecedor"), Edt_Fornec, Btnfornec, LblFornecedor1, 2);
    Edt_Transportador = EditCabPedForn(GroupBox1, "Edt_Transportador", kDigitosCodigoFornecedor, false, true);
    BitBtn5 = CriaBotaoTela(GroupBox1, "BitBtn5", QStringLiteral("..."));
    LblNome = CriaRotuloTela(GroupBox1, "LblNome");
    g.codigo(QStringLiteral("Transportador"), Edt_Transportador, BitBtn5, LblNome, 2);
    Dt_Entrega = CriaMascaraTela(GroupBox1, "Dt_Entrega", "99/99/9999");
    g.campo(QStringLiteral("Data de entrega"), Dt_Entrega);
    Edt_Centro = EditCabPedForn(GroupBox1, "Edt_Centro", 3, true, false);
    BtnCentro = CriaBotaoTela(GroupBox1, "BtnCentro", QStringLiteral("..."));
    LblCentro = CriaRotuloTela(GroupBox1, "LblCentro");
    g.codigo(QStringLiteral("Centro de custo"), Edt_Centro, BtnCentro, LblCentro, 2);
    Edt_LograF = EditCabPedForn(GroupBox1, "Edt_LograF", 12, true, false);
    g.campo(QStringLiteral("Logradouro"), Edt_LograF);
    Edt_EndRes = EditCabPedForn(GroupBox1, "Edt_EndRes", 40, true, false);
    g.campo(QStringLiteral("Endereço de entrega"), Edt_EndRes, 2);
    Edt_NumeroF = EditCabPedForn(GroupBox1, "Edt_NumeroF", 10, true, false);
    g.campo(QStringLiteral("Número"), Edt_NumeroF);
    Edt_Complementof = EditCabPedForn(GroupBox1, "Edt_Complementof", 20, true, false);
    g.campo(QStringLiteral("Complemento"), Edt_Complementof);
    // Neighbourhood and city codes are numeric: descricoesf2 looks them up as numbers and the save
    // converts them with toInt, hence the digits-only input. State and cost centre are text codes
    // and take letters.
    Edt_BaiRes = EditCabPedForn(GroupBox1, "Edt_BaiRes", kDigitosCodigoNumerado, false, true);
    BtnBaiRes = CriaBotaoTela(GroupBox1, "BtnBaiRes", QStringLiteral("..."));
    LblBaiRes = CriaRotuloTela(GroupBox1, "LblBaiRes");
    g.codigo(QStringLiteral("Bairro"), Edt_BaiRes, BtnBaiRes, LblBaiRes);
    Edt_CidRes = EditCabPedForn(GroupBox1, "Edt_CidRes", kDigitosCodigoNumerado, false, true);
    BtnCidRes = CriaBotaoTela(GroupBox1, "BtnCidRes", QStringLiteral("..."));
    LblCidRes = CriaRotuloTela(GroupBox1, "LblCidRes");
    g.codigo(QStringLiteral("Cidade"), Edt_CidRes, BtnCidRes, LblCidRes);
    Edt_EstRes = EditCabPedForn(GroupBox1, "Edt_EstRes", 2, true, false);
    BtnEstRes = CriaBotaoTela(GroupBox1, "BtnEstRes", QStringLiteral("..."));
    LblUfRes = CriaRotuloTela(GroupBox1, "LblUfRes");
    g.codigo(QStringLiteral("Estado"), Edt_EstRes, BtnEstRes, LblUfRes);
    Edt_CepRes = CriaMascaraTela(GroupBox1, "Edt_CepRes", "99999-999");
    g.campo(QStringLiteral("CEP"), Edt_CepRes);
    Edt_Obs = new QPlainTextEdit(GroupBox1);
    Edt_Obs->setObjectName(QStringLiteral("Edt_Obs"));
    Edt_Obs->setFixedHeight(40);
    g.campo(QStringLiteral("Observações"), Edt_Obs, 4);
    Edt_Frete = EditCabPedForn(GroupBox1, "Edt_Frete", 0, false, false);
    // Never shown to the user, though PreparaPedidoFornecedor still fills it from FRETE of a
    // stored order.
    Edt_Frete->hide();
    g.fim();

    auto* prazos = new QGroupBox(QStringLiteral("Prazo de pagamento (Parcelas)"), this);
    auto* lp = new QHBoxLayout(prazos);
    for (int i = 1; i <= 12; ++i) {
        lp->addWidget(new QLabel(QStringLiteral("%1ª").arg(i), prazos));
        // The temporary byte array behind constData lives until the end of this statement, long
        // enough for EditCabPedForn to copy the name. Keeping the pointer in a variable first
        // would leave it dangling.
        QLineEdit* e = EditCabPedForn(prazos, QStringLiteral("Edt_prazo%1").arg(i).toLatin1().constData(), 3, false, true);
        e->setFixedWidth(36);
        lp->addWidget(e);
        Edt_prazo << e;
        // textEdited fires for typing but not for setText, so filling the terms from a stored
        // order does not bring up the save button.
        connect(e, &QLineEdit::textEdited, this, &TFrm_CabPedForn::MostraSalvar);
    }
    raiz->addWidget(prazos);

    ClientDataSet = new MemTable(this);
    MemTable& t = *ClientDataSet;
    // QuantAtendLida has no grid column. It travels with the line from the load to the save,
    // beside the QuantAtend that the grid shows.
    DefineCamposDaLinha(t, {{"Situacao", FieldType::String, 1}, {"DescrMerc", FieldType::String, 70},
                            {"QuantPed", FieldType::Float}, {"QuantAtend", FieldType::Float},
                            {"QuantAtendLida", FieldType::Float},
                            {"PrUnit", FieldType::Float}, {"Desconto", FieldType::Float}, {"IPI", FieldType::Float},
                            {"IPIPERC", FieldType::Float}, {"CdLoja", FieldType::String, 3},
                            {"Fantasia", FieldType::String, 40}, {"DtPrevEntr", FieldType::Date},
                            {"DtUltAtend", FieldType::Date}, {"Sequencia", FieldType::Integer},
                            {"cdmrcfrn", FieldType::String, 25}, {"CDMRC", FieldType::String, 14},
                            {"cor", FieldType::String, 10}});
    // Saldo and TOTAL are derived from the other fields of the line and are not loaded or saved,
    // which is also why Dbg_GridTitleClick refuses to sort by them.
    t.addCalcField(QStringLiteral("Saldo"), FieldType::Float);
    t.addCalcField(QStringLiteral("TOTAL"), FieldType::Decimal, 18, 2);
    // With 10 ordered and 4 served, Saldo is 6; with 12 served it would be -2, as nothing limits
    // it at zero. TOTAL comes from ValorLinhaPedidoFornecedor, so the line value has one formula
    // outside this window.
    t.setOnCalcFields([](DataSet& d) {
        auto v = [&d](const char* c) { return d.fieldByName(QLatin1String(c)).asFloat(); };
        d.fieldByName(QStringLiteral("Saldo")).setValue(v("QuantPed") - v("QuantAtend"));
        d.fieldByName(QStringLiteral("TOTAL"))
            .setValue(QVariant::fromValue(ValorLinhaPedidoFornecedor(v("QuantPed"), v("PrUnit"), v("Desconto"), v("IPI"))));
    });
    t.createDataSet();
    // Served lines before pending ones.
    t.setIndexFieldNames(QStringLiteral("Situacao"));
    // Four decimals let a unit price such as 0.0375 show in full.
    t.setDisplayFormat(QStringLiteral("PrUnit"), QStringLiteral(",0.0000"));
    FormataMoedaDaLinha(t, {"Desconto", "IPI", "TOTAL", "IPIPERC"});
    // Quantities take the program-wide format only when one is set; otherwise the table's own
    // default applies.
    if (Frm_principal && !Frm_principal->FormatoDecimais.isEmpty())
        for (const char* c : {"QuantPed", "QuantAtend", "Saldo"})
            t.setDisplayFormat(QLatin1String(c), Frm_principal->FormatoDecimais);

    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Modelo = new DataSetModel(ClientDataSet, this);
    QStringList campos, titulos;
    for (int i = 0; i < 14; ++i) {
        campos << QLatin1String(kCamposCabPedForn[i]);
        // The titles hold accented letters as UTF-8 bytes, so they go through fromUtf8. The field
        // names are plain ASCII and can use QLatin1String.
        titulos << QString::fromUtf8(kTitulosCabPedForn[i]);
    }
    Modelo->setColumns(campos, titulos);
    Dbg_Grid->setModel(Modelo);
    Modelo->bindView(Dbg_Grid);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place. A double click goes to the Alterar handler instead, with the
    // same guards as its button.
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->installEventFilter(this);
    if (Frm_principal && Frm_principal->MostraHint != QLatin1String("N"))
        Dbg_Grid->setToolTip(QStringLiteral("Informação\nClique no título do campo para \ncolocar na ordem desejada"));
    // The stretch of 1 gives the grid the spare height when the window grows.
    raiz->addWidget(Dbg_Grid, 1);

    auto* rodape = new QHBoxLayout;
    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setFixedSize(785, 64);
    rodape->addWidget(TFrameBotoesDeBaixo1);
    auto* total = new QGroupBox(QStringLiteral("Total Pedido R$"), this);
    auto* lt = new QVBoxLayout(total);
    LblTotal = new QLabel(QStringLiteral("0,00"), total);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lt->addWidget(LblTotal);
    BtnObservacoes = CriaBotaoTela(total, "BtnObservacoes", QStringLiteral("Observações"));
    lt->addWidget(BtnObservacoes);
    rodape->addWidget(total);
    raiz->addLayout(rodape);
    // The visibility of this button doubles as the mark for unsaved changes: MostraSalvar shows
    // it, and leaving asks for confirmation only while it is visible.
    TFrameBotoesDeBaixo1->Btn_Salvar->hide();

    // Stays off screen because it belongs to no layout; a layout would move it into view. The save
    // hands it to ConcluiEdicao as the place for the focus.
    EdtFoco = new QLineEdit(this);
    EdtFoco->setGeometry(-100, -100, 10, 10);

    // findChildren searches at every depth, so the radio buttons inside RgSituacao are included.
    // Edt_Obs is a QPlainTextEdit and matches none of the casts, so its keys and focus changes do
    // not pass through eventFilter.
    for (QWidget* w : GroupBox1->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QDateEdit*>(w) || qobject_cast<QRadioButton*>(w))
            w->installEventFilter(this);
    // The payment terms sit in a separate group box, out of reach of the search above.
    for (QLineEdit* e : Edt_prazo)
        e->installEventFilter(this);

    // The button's case number is captured by value because the lambda outlives this call. Each
    // lookup runs inside protegido, so a database error does not escape into Qt's event loop.
    auto liga = [this](QPushButton* b, int qual) {
        connect(b, &QPushButton::clicked, this, [this, qual] { protegido([&] { Busca(qual); }); });
    };
    liga(Btnfornec, BuscaFornecedorPed);
    liga(BitBtn5, BuscaTransportadorPed);
    liga(BtnEstRes, BuscaEstadoPed);
    liga(BtnCidRes, BuscaCidadePed);
    liga(BtnBaiRes, BuscaBairroPed);
    liga(BtnCentro, BuscaCentroPed);
    for (int i = 0; i < 2; ++i)
        connect(RgSituacao->Item(i), &QRadioButton::clicked, this, &TFrm_CabPedForn::MostraSalvar);
    // dateChanged also fires when code calls setDate with a different date, which is why
    // PreparaPedidoFornecedor hides the save button again at its end.
    connect(Dtp_Data, &QDateEdit::dateChanged, this, &TFrm_CabPedForn::MostraSalvar);
    connect(BtnObservacoes, &QPushButton::clicked, this, &TFrm_CabPedForn::BtnObservacoesClick);
    connect(TFrameBotoesDeBaixo1->Btn_Incluir, &TBotaoPainel::clicked, this, &TFrm_CabPedForn::TFrameBotoesDeBaixo1Btn_IncluirClick);
    connect(TFrameBotoesDeBaixo1->Btn_Alterar, &TBotaoPainel::clicked, this, &TFrm_CabPedForn::TFrameBotoesDeBaixo1Btn_AlterarClick);
    connect(TFrameBotoesDeBaixo1->Btn_Excluir, &TBotaoPainel::clicked, this, &TFrm_CabPedForn::TFrameBotoesDeBaixo1Btn_ExcluirClick);
    connect(TFrameBotoesDeBaixo1->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_CabPedForn::TFrameBotoesDeBaixo1Btn_SalvarClick);
    connect(TFrameBotoesDeBaixo1->Btn_Sair, &TBotaoPainel::clicked, this, &TFrm_CabPedForn::TFrameBotoesDeBaixo1Btn_SairClick);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, &TFrm_CabPedForn::TFrameBotoesDeBaixo1Btn_AlterarClick);
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrm_CabPedForn::Dbg_GridTitleClick);
}

TFrm_CabPedForn::~TFrm_CabPedForn()
{
    // Clears the global only if it still points to this window, so destroying an older window
    // cannot wipe the pointer to a newer one.
    if (Frm_CabPedForn == this)
        Frm_CabPedForn = nullptr;
}

bool TFrm_CabPedForn::Inclusao() const
{
    // The mode is read from the caption on each call: "Inclusão de pedido..." starts with "Inclu",
    // while "Alteração..." does not. Rewording or translating the caption would turn a new order
    // into a stored one for FormShow, the save and the exit.
    return windowTitle().left(5) == QLatin1String("Inclu");
}

QString TFrm_CabPedForn::Loja() const
{
    return Comboempresa->text().trimmed();
}

// A read-only order never shows the button, so its exit never asks about unsaved changes.
void TFrm_CabPedForn::MostraSalvar()
{
    if (!somenteLeitura_)
        TFrameBotoesDeBaixo1->Btn_Salvar->show();
}

// Copies the table into plain line records for the total and the save. They come in the order the
// grid is sorted by at that moment. The walk moves the table's cursor, so the current row is noted
// first and restored at the end.
QList<LinhaPedidoFornecedor> TFrm_CabPedForn::Linhas() const
{
    QList<LinhaPedidoFornecedor> linhas;
    MemTable& t = *ClientDataSet;
    const int atual = t.recNo();
    // Lives until the method returns, so the grid does not follow the walk and the cursor is back
    // on its row before display updates resume.
    const DataSet::ControlsDisabled percurso(t);
    for (t.first(); !t.eof(); t.next()) {
        auto f = [&t](const char* c) -> const Field& { return t.fieldByName(QLatin1String(c)); };
        LinhaPedidoFornecedor l;
        // A line added on screen and not yet stored has a null Sequencia and goes out as 0. The
        // delete handler uses the same null to tell new lines from stored ones.
        l.sequencia = f("Sequencia").isNull() ? 0 : f("Sequencia").asInteger();
        l.produto = f("CDMRC").asString();
        l.cor = f("cor").asString();
        l.referencia = f("cdmrcfrn").asString();
        l.descricao = f("DescrMerc").asString();
        l.situacao = f("Situacao").asString();
        l.quantidade = f("QuantPed").asFloat();
        l.atendida = f("QuantAtend").asFloat();
        l.atendidaLida = f("QuantAtendLida").asFloat();
        l.preco = f("PrUnit").asFloat();
        l.desconto = f("Desconto").asFloat();
        l.ipi = f("IPI").asFloat();
        // Passed as a variant so that a null percentage stays different from a percentage of zero.
        l.ipiPercentual = f("IPIPERC").value();
        // Joins the line with its stored row as read by CarregaClientDataSet. A sequence without
        // an entry, such as a new line's 0, gets a default record.
        l.lido = LidasLinhas.value(l.sequencia);
        l.previsao = f("DtPrevEntr").asDate();
        l.ultimoAtendimento = f("DtUltAtend").asDate();
        linhas << l;
    }
    if (atual >= 0)
        t.moveTo(atual);
    return linhas;
}

// Tells whether product and colour are already on the order, ignoring outer spaces but not letter
// case. With excetoAtual the current row does not count: on the row A1/PRETO, asking for A1/PRETO
// gives false unless another row repeats it.
bool TFrm_CabPedForn::TemLinha(const QString& produto, const QString& cor, bool excetoAtual) const
{
    MemTable& t = *ClientDataSet;
    const int atual = t.recNo();
    bool tem = false;
    {
        // The inner block ends this guard only after the cursor is back on its row, so the grid
        // never shows the row where the search stopped.
        const DataSet::ControlsDisabled percurso(t);
        for (t.first(); !t.eof() && !tem; t.next())
            tem = (!excetoAtual || t.recNo() != atual) &&
                  t.fieldByName(QStringLiteral("CDMRC")).asString().trimmed() == produto.trimmed() &&
                  t.fieldByName(QStringLiteral("cor")).asString().trimmed() == cor.trimmed();
        if (atual >= 0)
            t.moveTo(atual);
    }
    return tem;
}

void TFrm_CabPedForn::showEvent(QShowEvent* event)
{
    // Qt can send further show events, for example when a minimized window is restored. The flag
    // keeps the load and the initial focus to the first one, and it is set before FormShow so that
    // a show event during the load cannot start it again.
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    FormShow();
}

void TFrm_CabPedForn::FormShow()
{
    // CarregaClientDataSet appends without clearing, so the empty check is what prevents duplicate
    // lines. A new order has nothing to load.
    if (!Inclusao() && NumeroGravado > 0 && ClientDataSet->isEmpty())
        protegido([&] { CarregaClientDataSet(NumeroGravado); });
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    // The notes window is shared, so it may still hold the text of the order opened before. It is
    // refilled from this one, or blanked for a new order.
    if (Frm_fichaFrn)
        Frm_fichaFrn->MemObs->setPlainText(Inclusao() ? QString() : Edt_Obs->toPlainText());
    // Totaliza returns to the row it started from, which after a load is the last one appended.
    // Only the first() that follows puts the user on the top row.
    Totaliza();
    ClientDataSet->first();
    // PreparaPedidoFornecedor disables the whole header of a read-only order, so a header field
    // could not take the focus.
    if (somenteLeitura_)
        Dbg_Grid->setFocus();
    else
        Edt_Fornec->setFocus();
}

// Appends the stored items to the table. It expects the table to be empty and LblLocal1 to hold
// the store's name already, which descricoesf2 sets while the window is being prepared.
void TFrm_CabPedForn::CarregaClientDataSet(int numero)
{
    MemTable& t = *ClientDataSet;
    const QString fantasia = LblLocal1->text();
    for (const LinhaPedidoFornecedor& l : CarregaItensPedidoFornecedor(TransacaoCabPedForn(), numero)) {
        t.append();
        t.fieldByName(QStringLiteral("Situacao")).setValue(l.situacao);
        // An invalid date goes in as null rather than as an invalid QDate, so the column reads as
        // empty.
        t.fieldByName(QStringLiteral("DtPrevEntr")).setValue(l.previsao.isValid() ? QVariant(l.previsao) : QVariant());
        t.fieldByName(QStringLiteral("DtUltAtend")).setValue(l.ultimoAtendimento.isValid() ? QVariant(l.ultimoAtendimento) : QVariant());
        t.fieldByName(QStringLiteral("CDMRC")).setValue(l.produto);
        t.fieldByName(QStringLiteral("cor")).setValue(l.cor);
        t.fieldByName(QStringLiteral("cdmrcfrn")).setValue(l.referencia);
        t.fieldByName(QStringLiteral("DescrMerc")).setValue(l.descricao);
        // The store and its name come from the header, not from the item: an order has one store
        // for all its lines.
        t.fieldByName(QStringLiteral("CdLoja")).setValue(Loja());
        t.fieldByName(QStringLiteral("Fantasia")).setValue(fantasia);
        t.fieldByName(QStringLiteral("PrUnit")).setValue(l.preco);
        t.fieldByName(QStringLiteral("Desconto")).setValue(l.desconto);
        t.fieldByName(QStringLiteral("QuantPed")).setValue(l.quantidade);
        t.fieldByName(QStringLiteral("QuantAtend")).setValue(l.atendida);
        t.fieldByName(QStringLiteral("QuantAtendLida")).setValue(l.atendidaLida);
        t.fieldByName(QStringLiteral("IPI")).setValue(l.ipi);
        t.fieldByName(QStringLiteral("Sequencia")).setValue(l.sequencia);
        t.post();
        // Keeps the row as read under its sequence, outside the table. Linhas attaches it again
        // when the lines go to the save.
        LidasLinhas.insert(l.sequencia, l.lido);
    }
}

// Sums the same records the save would receive, so unsaved lines count. The sum is turned into a
// two-place decimal; if that conversion gives no value, the label shows zero.
void TFrm_CabPedForn::Totaliza()
{
    LblTotal->setText(FormataValorDaLinha(Decimal::fromDouble(TotalPedidoFornecedor(Linhas()), 2).value_or(Decimal(0, 2))));
}

// Checks each code of the header against its table and shows the description beside it. Blank
// codes pass and clear their label, so required fields are checked by the save itself. It stops at
// the first unknown code with a message and returns false. It runs when the window is prepared,
// when the user leaves a field and before a save.
bool TFrm_CabPedForn::descricoesf2()
{
    // Without the data module there is nothing to look up, and the check does not block.
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    // One lookup: campo is the column shown in rotulo, chave the column compared with the typed
    // code. For city 15, that is CIDADE from table CIDADE where CODCID is 15. numerico picks the
    // lookup that treats the code as a number.
    struct Passo {
        QLineEdit* edit;
        QLabel* rotulo;
        const char* campo;
        const char* chave;
        const char* tabela;
        bool numerico;
        const char* mensagem;
    };
    const Passo passos[] = {
        {Edt_CidRes, LblCidRes, "CIDADE", "CODCID", "CIDADE", true, "O código da cidade não foi encontrado."},
        {Edt_BaiRes, LblBaiRes, "BAIRRO", "CODBAI", "BAIRRO", true, "O código do bairro não foi encontrado."},
        {Edt_EstRes, LblUfRes, "DESCREST", "CDEST", "ESTADO", false, "A sigla do estado não foi encontrada."},
        {Edt_Centro, LblCentro, "DESCRCUSTO", "CDCUSTO", "CENTROCUSTO", false,
         "O código do centro de custo não foi encontrado."},
    };
    for (const Passo& p : passos) {
        const QString codigo = p.edit->text().trimmed();
        if (codigo.isEmpty()) {
            p.rotulo->clear();
            continue;
        }
        const QString nome = p.numerico ? BuscaCampoNumerico(QLatin1String(p.campo), QLatin1String(p.chave),
                                                             QLatin1String(p.tabela), db, codigo)
                                        : BuscaCampo(QLatin1String(p.campo), QLatin1String(p.chave), QLatin1String(p.tabela),
                                                     db, codigo);
        // For these four tables a blank description counts as a missing row, so a registered code
        // with no description is refused as well.
        if (nome.isEmpty()) {
            p.rotulo->clear();
            AvisoCabPedForn(QString::fromUtf8(p.mensagem));
            p.edit->setFocus();
            return false;
        }
        p.rotulo->setText(nome);
    }
    const QString fornecedor = Edt_Fornec->text().trimmed();
    if (fornecedor.isEmpty()) {
        LblFornecedor1->clear();
    } else {
        // Suppliers and carriers share the FORNEC table. The TIPO filter F accepts only suppliers
        // in this field; the carrier lookup below has no such filter.
        const QString nome = BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"),
                                                QStringLiteral("FORNEC"), db, fornecedor, QStringLiteral("TIPO"),
                                                QStringLiteral("F"));
        // A second lookup, on the key itself, decides whether the supplier exists. The trade name
        // may be blank, and testing it alone would reject a registered supplier.
        const bool existe = !BuscaCampoNumerico(QStringLiteral("CDFRN"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"), db,
                                                fornecedor, QStringLiteral("TIPO"), QStringLiteral("F"))
                                 .isEmpty();
        if (!existe) {
            LblFornecedor1->clear();
            QApplication::beep();
            AvisoSimples(QStringLiteral("O fornecedor não foi cadastrado."));
            Edt_Fornec->setFocus();
            return false;
        }
        LblFornecedor1->setText(nome);
    }
    const QString transportador = Edt_Transportador->text().trimmed();
    if (transportador.isEmpty()) {
        LblNome->clear();
    } else {
        // Reads the whole row, so an empty map means the carrier does not exist, while a blank
        // trade name still passes and shows an empty label.
        const QVariantMap linha = BuscaLinha(db, QStringLiteral("select FANTASIAFORNEC from FORNEC where CDFRN = :CDFRN"),
                                             {{QStringLiteral("CDFRN"), transportador.toLongLong()}});
        if (linha.isEmpty()) {
            LblNome->clear();
            AvisoCabPedForn(QStringLiteral("Transportador não cadastrado."));
            Edt_Transportador->setFocus();
            return false;
        }
        LblNome->setText(linha.value(QStringLiteral("FANTASIAFORNEC")).toString());
    }
    const QString loja = Loja();
    if (loja.isEmpty()) {
        LblLocal1->clear();
    } else {
        const QVariantMap linha = BuscaLinha(db, QStringLiteral("select FANTASIA from LOJA where CDLOJA = :CDLOJA"),
                                             {{QStringLiteral("CDLOJA"), loja}});
        // No focus change here, unlike the other failures: the store field is disabled and could
        // not receive it.
        if (linha.isEmpty()) {
            QApplication::beep();
            AvisoSimples(QStringLiteral("A empresa não foi cadastrada."));
            return false;
        }
        LblLocal1->setText(linha.value(QStringLiteral("FANTASIA")).toString());
    }
    return true;
}

// Opens the lookup for one header button; the chosen code and description go to the edit and label
// passed along. An unknown case number does nothing.
void TFrm_CabPedForn::Busca(int qual)
{
    QLineEdit* destino = nullptr;
    switch (qual) {
    case BuscaFornecedorPed:
        BuscaFornecedorCompras(Edt_Fornec, LblFornecedor1, {false, false, true, QStringLiteral("Fornecedores")});
        destino = Edt_Fornec;
        break;
    case BuscaTransportadorPed:
        BuscaFornecedorCompras(Edt_Transportador, LblNome, {true, true, true, QStringLiteral("Transportadores")});
        destino = Edt_Transportador;
        break;
    case BuscaEstadoPed: {
        BuscaTelaCampo b{DmQuiroval->Qr_Estado, QStringLiteral("select * from ESTADO"), QStringLiteral("ESTADO"), {}, {},
                         QStringLiteral(" order by CdEst"),
                         {{QStringLiteral("cdest"), QStringLiteral("Sigla")}, {QStringLiteral("DescrEst"), QStringLiteral("Estado"), 800}},
                         QStringLiteral("CdEst"), QStringLiteral("DescrEst"), QStringLiteral("Estados"), {}, false, {},
                         QStringLiteral("Pesquisa em estados")};
        AbreBusca(b, Edt_EstRes, LblUfRes);
        destino = Edt_EstRes;
        break;
    }
    case BuscaCidadePed: {
        // The city registration window is created with its inclusion caption before the lookup
        // opens and is handed to AbreBusca as the last argument. Neighbourhoods work the same way;
        // states and cost centres pass no such window.
        Frm_DetalhesCid = new TFrm_DetalhesCid;
        Frm_DetalhesCid->setWindowTitle(QStringLiteral("Inclusão de Cidades"));
        BuscaTelaCampo b{DmQuiroval->Qr_Cidade, QStringLiteral("select * from CIDADE"), QStringLiteral("CIDADE"), {}, {},
                         QStringLiteral(" order by Cidade"), {{QStringLiteral("cidade"), QStringLiteral("Cidade"), 880}},
                         QStringLiteral("CodCid"), QStringLiteral("cidade"), QStringLiteral("Cidades"), {}, false,
                         QStringLiteral("Cidades"), QStringLiteral("Pesquisa em cidade")};
        AbreBusca(b, Edt_CidRes, LblCidRes, Frm_DetalhesCid);
        destino = Edt_CidRes;
        break;
    }
    case BuscaBairroPed: {
        Frm_DetalhesBai = new TFrm_DetalhesBai;
        Frm_DetalhesBai->setWindowTitle(QStringLiteral("Inclusão de Bairros"));
        BuscaTelaCampo b{DmQuiroval->Qr_Bairro, QStringLiteral("select * from BAIRRO"), QStringLiteral("BAIRRO"), {}, {},
                         QStringLiteral(" order by Bairro"), {{QStringLiteral("bairro"), QStringLiteral("Bairro"), 880}},
                         QStringLiteral("CodBai"), QStringLiteral("Bairro"), QStringLiteral("Bairros"), {}, false,
                         QStringLiteral("Bairros"), QStringLiteral("Pesquisa em bairro")};
        AbreBusca(b, Edt_BaiRes, LblBaiRes, Frm_DetalhesBai);
        destino = Edt_BaiRes;
        break;
    }
    case BuscaCentroPed: {
        BuscaTelaCampo b{DmQuiroval->IBQuery1, QStringLiteral("select * from CENTROCUSTO"), QStringLiteral("CENTROCUSTO"), {}, {},
                         {}, {{QStringLiteral("cdCusto"), QStringLiteral("Código")},
                              {QStringLiteral("DescrCusto"), QStringLiteral("Descrição"), 800}},
                         QStringLiteral("CdCusto"), QStringLiteral("DescrCusto"), QStringLiteral("Centros de custo"), {}, false,
                         {}, QStringLiteral("Pesquisa em centro de custo")};
        AbreBusca(b, Edt_Centro, LblCentro);
        destino = Edt_Centro;
        break;
    }
    default:
        return;
    }
    // Focus goes to the code field whatever the lookup returned. Leaving that field then runs
    // descricoesf2 on the code.
    if (destino)
        destino->setFocus();
}

// Today is accepted and any later date sends the user back. eventFilter calls this when the user
// leaves the date field.
void TFrm_CabPedForn::Dtp_DataExit()
{
    if (Dtp_Data->date() > QDate::currentDate()) {
        AvisoSimples(QStringLiteral("A data do pedido não pode ser maior do que a data do sistema."));
        Dtp_Data->setFocus();
    }
}

void TFrm_CabPedForn::BtnObservacoesClick()
{
    // The notes window is the list's; opened alone, the header makes one for the moment.
    const bool propria = !Frm_fichaFrn;
    // FormShow fills the shared window only if it existed then, so one made here has to receive
    // the notes now.
    if (propria) {
        Frm_fichaFrn = new TFrm_fichaFrn(this);
        Frm_fichaFrn->MemObs->setPlainText(Edt_Obs->toPlainText());
    }
    Frm_fichaFrn->setWindowTitle(QStringLiteral("Pedido nº: ") + LblPedido->text());
    ui::modal(Frm_fichaFrn);
    if (propria) {
        // The pointer must return to null after the delete: FormShow and the next click take a
        // non-null value for a live window.
        delete Frm_fichaFrn;
        Frm_fichaFrn = nullptr;
    }
}

void TFrm_CabPedForn::TFrameBotoesDeBaixo1Btn_IncluirClick()
{
    if (somenteLeitura_)
        return;
    if (Loja().isEmpty()) {
        AvisoCabPedForn(QStringLiteral("Informe a empresa."));
        Comboempresa->setFocus();
        return;
    }
    // The dialog receives this window by reference, so it has to be closed and deleted while this
    // window lives. The modal call followed by delete ensures that.
    auto* d = Frm_DetalhesPedForn = new TFrm_DetalhesPedForn(*this, this);
    d->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    d->Dtp_Data->setDate(QDate::currentDate());
    ui::modal(d);
    delete d;
    MostraSalvar();
    Totaliza();
}

void TFrm_CabPedForn::TFrameBotoesDeBaixo1Btn_AlterarClick()
{
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    // Once Atendido is picked the lines are locked, even before that choice has been saved.
    if (somenteLeitura_ || RgSituacao->ItemIndex() == 1)
        return;
    MemTable& t = *ClientDataSet;
    auto* d = Frm_DetalhesPedForn = new TFrm_DetalhesPedForn(*this, this);
    d->setWindowTitle(QStringLiteral("Alteração de produtos"));
    // Fills the dialog from the current row of the table, so the cursor must stay on the line
    // being changed until the dialog closes.
    d->PreencheDaLinha();
    ui::modal(d);
    delete d;
    if (!t.isEmpty())
        MostraSalvar();
    Totaliza();
}

// The line leaves the screen only after each stage agrees: the refusal rule, the user's
// confirmation and, for a stored item, a committed delete. Any failure on the way returns with the
// line still in the table.
void TFrm_CabPedForn::TFrameBotoesDeBaixo1Btn_ExcluirClick()
{
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    if (somenteLeitura_)
        return;
    MemTable& t = *ClientDataSet;
    const double atendida = t.fieldByName(QStringLiteral("QuantAtend")).asFloat();
    QString recusa;
    // Stays false if protegido caught an error before the answer arrived. Without it, a failed
    // query would leave recusa empty and look like permission to delete.
    bool lido = false;
    protegido([&] {
        recusa = RecusaExclusaoItemPedidoFornecedor(TransacaoCabPedForn(), NumeroGravado, atendida);
        lido = true;
    });
    if (!lido)
        return;
    if (!recusa.isEmpty()) {
        AvisoCabPedForn(recusa);
        return;
    }
    if (!AvisoUsuario(QStringLiteral("Deseja excluir ") + t.fieldByName(QStringLiteral("DescrMerc")).asString().trimmed() +
                          QStringLiteral(" ?, este registro será definitivamente excluído. Confirma ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    const Field& sequencia = t.fieldByName(QStringLiteral("Sequencia"));
    // The item is in the database only if the order has a number and the line a sequence.
    // Otherwise the line exists just in memory, and removing it from the table is enough.
    if (NumeroGravado > 0 && !sequencia.isNull()) {
        // The delete of a stored item keeps its own commit, with its balance reversal.
        Transaction& tr = TransacaoCabPedForn();
        try {
            ExcluiItemPedidoFornecedor(tr, NumeroGravado, sequencia.asInteger(),
                                       t.fieldByName(QStringLiteral("DtPrevEntr")).asDate());
            // If the commit fails the method returns before t.remove(), so the grid keeps showing
            // an item that is still stored.
            if (!GravaTransacao(tr))
                return;
        } catch (const std::exception& e) {
            DesfazTransacao(tr, e);
            return;
        }
        if (Frm_principal)
            Frm_principal->FechaTabelasAuxiliares();
        MostraSalvar();
    }
    t.remove();
    Totaliza();
}

void TFrm_CabPedForn::Dbg_GridTitleClick(int coluna)
{
    // The header index picks the sort field from kCamposCabPedForn, so the bounds must match its
    // 14 entries. Clicking column 3, for example, sorts by cor.
    if (coluna < 0 || coluna >= 14)
        return;
    const QString campo = QLatin1String(kCamposCabPedForn[coluna]);
    if (campo == QLatin1String("TOTAL") || campo == QLatin1String("Saldo")) {
        AvisoCabPedForn(QStringLiteral("Esta coluna não pode ser ordenada."));
        return;
    }
    ClientDataSet->setIndexFieldNames(campo);
}

// Checks run first, then header and lines are written in one transaction, and the window closes
// only after the commit. Each refusal or database failure returns with everything still on screen,
// so the user can correct it and save again.
void TFrm_CabPedForn::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    if (somenteLeitura_)
        return;
    // Pending input is settled before any field is read; if that is refused, the save stops.
    if (!ConcluiEdicao(this, EdtFoco))
        return;
    // A null result means no delivery date was given, which is allowed. Only a date that was
    // filled in has to pass EhData, and a wrong one is cleared for retyping.
    const QVariant entrega = TextoDaMascaraTela(Dt_Entrega);
    if (!entrega.isNull() && !EhData(Dt_Entrega->text())) {
        AvisoCabPedForn(QStringLiteral("O prazo de entrega está incorreto."));
        Dt_Entrega->clear();
        return;
    }
    // descricoesf2 accepts a blank supplier, so the requirement is enforced here.
    if (Edt_Fornec->text().trimmed().isEmpty()) {
        AvisoCabPedForn(QStringLiteral("Informe o fornecedor."));
        Edt_Fornec->setFocus();
        return;
    }
    if (Loja().isEmpty()) {
        AvisoCabPedForn(QStringLiteral("Informe a empresa."));
        return;
    }
    const QList<LinhaPedidoFornecedor> linhas = Linhas();
    if (linhas.isEmpty()) {
        AvisoCabPedForn(QStringLiteral("Pedido sem produtos."));
        return;
    }
    // Starts as false so that an error caught by protegido during the lookups blocks the save just
    // as an unknown code does.
    bool valido = false;
    protegido([&] { valido = descricoesf2(); });
    if (!valido)
        return;
    CabecalhoPedidoFornecedor c;
    c.fornecedor = Edt_Fornec->text().trimmed().toInt();
    c.loja = Loja();
    c.data = Dtp_Data->date();
    // The first option is stored as P and the second as A. When the order is opened again, any
    // value other than P makes it read-only.
    c.situacao = RgSituacao->ItemIndex() == 0 ? QStringLiteral("P") : QStringLiteral("A");
    // Blank terms are added too, so the list has twelve entries and each position stays tied to
    // its installment: 30, blank, 60 remains first, second and third.
    for (QLineEdit* e : Edt_prazo)
        c.prazos << e->text().trimmed();
    c.obs = Edt_Obs->toPlainText();
    if (!entrega.isNull())
        c.entrega = QDate::fromString(Dt_Entrega->text(), QStringLiteral("dd/MM/yyyy"));
    // toInt on blank text would give 0, so a blank carrier is skipped and the member keeps its
    // default. The neighbourhood and city codes below follow the same rule.
    if (!Edt_Transportador->text().trimmed().isEmpty())
        c.transportador = Edt_Transportador->text().trimmed().toInt();
    c.logradouro = Edt_LograF->text().trimmed();
    c.endereco = Edt_EndRes->text().trimmed();
    c.numero = Edt_NumeroF->text().trimmed();
    c.complemento = Edt_Complementof->text().trimmed();
    if (!Edt_BaiRes->text().trimmed().isEmpty())
        c.bairro = Edt_BaiRes->text().trimmed().toInt();
    if (!Edt_CidRes->text().trimmed().isEmpty())
        c.cidade = Edt_CidRes->text().trimmed().toInt();
    c.estado = Edt_EstRes->text().trimmed();
    // The code goes to the save without its mask; PreparaPedidoFornecedor puts the mask back with
    // FormataCep when the order is opened.
    c.cep = TiraMascara(Edt_CepRes->text(), QStringLiteral("Cep")).trimmed();
    c.centro = Edt_Centro->text().trimmed();
    // The header row as it was read when the order was opened. In a new order nothing was
    // captured, so it is still a default record.
    c.lido = LidoPedido;
    Transaction& t = TransacaoCabPedForn();
    int numero = 0;
    try {
        // Passing 0 asks for a new order; otherwise the stored number identifies the one to
        // change. The return value is the order's number in both cases.
        numero = GravaPedidoFornecedor(t, Inclusao() ? 0 : NumeroGravado, c, linhas,
                                       Frm_principal ? Frm_principal->UsuarioAtual() : QString());
        if (!GravaTransacao(t))
            return;
    } catch (const std::exception& e) {
        DesfazTransacao(t, e);
        return;
    }
    // Taken over only after the commit, so a failed save leaves the window without a number that
    // does not exist in the database.
    NumeroGravado = numero;
    LblPedido->setText(QString::number(numero));
    saindo_ = true;
    accept();
}

// A stored order left with no items is deleted after confirmation. Otherwise the user confirms
// losing unsaved changes, if there are any, and the total of a stored order is written again.
// Answering no, or a database failure, keeps the window open.
void TFrm_CabPedForn::TFrameBotoesDeBaixo1Btn_SairClick()
{
    // A new order that was never saved has nothing in the database, so leaving it neither deletes
    // nor updates anything.
    const bool gravado = !Inclusao() && NumeroGravado > 0;
    Transaction& t = TransacaoCabPedForn();
    // This can happen because each delete of a stored item commits at once: removing the last one
    // leaves a stored header without lines, whether or not the user saves.
    if (gravado && ClientDataSet->isEmpty() && !somenteLeitura_) {
        if (!AvisoUsuario(QStringLiteral("Você não cadastrou nenhum produto. Se sair agora este pedido será excluído. "
                                         "Confirma a exclusão ?"),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return;
        try {
            ExcluiPedidoFornecedor(t, NumeroGravado);
            if (!GravaTransacao(t))
                return;
        } catch (const std::exception& e) {
            DesfazTransacao(t, e);
            return;
        }
        // The order no longer exists, so the number is reset for whoever reads it after the window
        // closes.
        NumeroGravado = 0;
    } else {
        if (TFrameBotoesDeBaixo1->Btn_Salvar->isVisible() &&
            !AvisoUsuario(QStringLiteral("Deseja sair sem gravar ?"), QStringLiteral("SN"), QStringLiteral("P")))
            return;
        // The stored total follows the stored items (a deleted item is gone already); the lines on
        // screen that were not saved are not the order's.
        if (gravado && !somenteLeitura_) {
            try {
                GravaTotalGravadoPedidoFornecedor(t, NumeroGravado);
                if (!GravaTransacao(t))
                    return;
            } catch (const std::exception& e) {
                DesfazTransacao(t, e);
                return;
            }
        }
    }
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    // Set before closing, as on the save path.
    saindo_ = true;
    // Calls the QDialog version by name, past any override in the base dialog.
    QDialog::reject();
}

bool TFrm_CabPedForn::eventFilter(QObject* watched, QEvent* event)
{
    // Null for the date field, the radio buttons and the grid, so the painting and code checks
    // below apply to line edits alone.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn && edit)
        PintaCaixa(edit, QStringLiteral("E"));
    if (event->type() == QEvent::FocusOut && SaidaDoUsuario(event)) {
        // Leaving the date checks the date. Leaving any other line edit runs all the lookups of
        // the header, not just its own, except for the two masked fields, which hold no code to
        // look up.
        if (watched == Dtp_Data)
            Dtp_DataExit();
        else if (edit && edit != Dt_Entrega && edit != Edt_CepRes) {
            // Remains false after an unknown code or a caught error. The field then keeps its
            // entry colour; for an unknown header code descricoesf2 has already moved the focus to
            // the field at fault.
            bool passou = false;
            protegido([&] { passou = descricoesf2(); });
            if (passou)
                PintaCaixa(edit, QStringLiteral("S"));
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // The callbacks are matched by position, so their order has to follow the members of
        // TeclasCabecalhoCompra. Shortcuts call the same handlers as the buttons and so meet the
        // same read-only guards.
        TeclasCabecalhoCompra teclas{[this] { focusNextChild(); },
                                     [this] { focusPreviousChild(); },
                                     [this] { TFrameBotoesDeBaixo1Btn_IncluirClick(); },
                                     [this] { TFrameBotoesDeBaixo1Btn_AlterarClick(); },
                                     [this] { TFrameBotoesDeBaixo1Btn_ExcluirClick(); },
                                     [this] { return descricoesf2(); },
                                     [this] { TFrameBotoesDeBaixo1Btn_SalvarClick(); },
                                     [this] { TFrameBotoesDeBaixo1Btn_SairClick(); }};
        teclas.setasNaGrade = true;
        // Returning true consumes the key, so the focused widget does not act on it a second time.
        if (TeclaDoCabecalhoCompra(watched, k, Dbg_Grid, teclas))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Fills the window before it is shown. FormShow depends on the caption, NumeroGravado, the store
// name and somenteLeitura_ set here.
void PreparaPedidoFornecedor(TFrm_CabPedForn& f, const Query* pedido, const QString& textoEmpresa)
{
    // A null query, a closed one or one with no current row means a new order; otherwise the
    // current row is the order to open.
    const bool alteracao = pedido && pedido->active() && !pedido->eof();
    if (!alteracao) {
        f.setWindowTitle(QStringLiteral("Inclusão de pedido de compra da empresa: ") + textoEmpresa);
        f.LblPedido->clear();
        f.Comboempresa->setText(Frm_principal ? Frm_principal->CodigoEmpresa() : QString());
        f.Dtp_Data->setDate(QDate::currentDate());
        f.RgSituacao->setItemIndex(0);
    } else {
        const Query& q = *pedido;
        auto texto = [&q](const char* c) { return q.fieldByName(QLatin1String(c)).asString().trimmed(); };
        f.setWindowTitle(QStringLiteral("Alteração de pedido de compra da empresa: ") + textoEmpresa);
        f.NumeroGravado = q.fieldByName(QStringLiteral("NPEDIDO")).asInteger();
        // Captures the row before the user can change anything, keyed by the order number, for the
        // save to pass on.
        f.LidoPedido.Guarda(QStringLiteral("CABPEDFORN"), {{QStringLiteral("NPEDIDO"), f.NumeroGravado}}, q);
        f.LblPedido->setText(QString::number(f.NumeroGravado));
        // If the stored date is missing, the field keeps today's date from the constructor, since
        // a QDateEdit cannot be empty.
        if (q.fieldByName(QStringLiteral("DTPEDIDO")).asDate().isValid())
            f.Dtp_Data->setDate(q.fieldByName(QStringLiteral("DTPEDIDO")).asDate());
        f.Edt_Frete->setText(br::formatFloat(QStringLiteral("###,##0.00"), q.fieldByName(QStringLiteral("FRETE")).asFloat()));
        f.Edt_Fornec->setText(texto("CDFRN"));
        f.Edt_Centro->setText(texto("CDCUSTO"));
        f.Comboempresa->setText(texto("CDLOJA"));
        // Index 0 reads PRAZO1 and index 11 reads PRAZO12, matching the order in which the
        // constructor added the fields.
        for (int i = 0; i < 12; ++i)
            f.Edt_prazo[i]->setText(texto(QStringLiteral("PRAZO%1").arg(i + 1).toLatin1().constData()));
        f.Edt_Obs->setPlainText(q.fieldByName(QStringLiteral("OBS")).asString());
        f.Edt_LograF->setText(texto("LOGRADOURO"));
        f.Edt_EndRes->setText(texto("ENDENT"));
        f.Edt_NumeroF->setText(texto("NUMERO"));
        f.Edt_Complementof->setText(texto("COMPLEMENTO"));
        f.Edt_BaiRes->setText(texto("BAIENT"));
        f.Edt_CidRes->setText(texto("CIDENT"));
        f.Edt_EstRes->setText(texto("ESTENT"));
        f.Edt_CepRes->setText(FormataCep(texto("CEPENT")));
        f.Edt_Transportador->setText(texto("CDFRNFRETE"));
        const QDate entrega = q.fieldByName(QStringLiteral("DTENTREGA")).asDate();
        if (entrega.isValid())
            f.Dt_Entrega->setText(br::date(entrega));
        // Anything but P, a blank included, opens the order as served and read-only.
        if (texto("SITUACAO") != QLatin1String("P")) {
            f.RgSituacao->setItemIndex(1);
            f.somenteLeitura_ = true;
            for (TBotaoPainel* b : {f.TFrameBotoesDeBaixo1->Btn_Incluir, f.TFrameBotoesDeBaixo1->Btn_Alterar,
                                    f.TFrameBotoesDeBaixo1->Btn_Excluir})
                b->setEnabled(false);
            // Disabling the group box also disables the fields and lookup buttons inside it. The
            // payment terms belong to another box and are disabled one by one.
            f.GroupBox1->setEnabled(false);
            for (QLineEdit* e : f.Edt_prazo)
                e->setEnabled(false);
        } else {
            f.RgSituacao->setItemIndex(0);
        }
    }
    // Setting the date above is no change of the user's.
    f.TFrameBotoesDeBaixo1->Btn_Salvar->hide();
    // Fills the descriptions, including the store name that CarregaClientDataSet copies into each
    // line. The result is ignored: an outdated code gives its message, but the order still opens
    // so that it can be corrected.
    protegido([&] { f.descricoesf2(); });
}
