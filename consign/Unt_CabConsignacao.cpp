/*
 * Lets the user compose or alter one consignment: header fields, a list of items held in memory,
 * and a running total. One of the two Prepara methods has to run first, since it decides between a
 * blank document and a stored one that AoAbrir loads into Itens and Gravados. Added items stay in
 * Itens until the save, when GravaDocumento hands the header and the whole list to
 * GravaConsignacao. Removing a stored item goes through ExcluiItemConsignacao at once instead, and
 * the stamp it writes is put back into the header as read. Field checks run as each field is left,
 * and ConfereDocumento gates the save.
 */
#include "consign/Unt_CabConsignacao.h"

#include "consign/LancamentoConsignacao.h"
#include "consign/Unt_DetalhesMercConsig.h"
#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "partners/TelaForn.h"
#include "platform/Dialogs.h"
#include "registers/Unt_OpFiscal.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <cmath>
#include <initializer_list>
#include <optional>

// Points at the window built last; the destructor resets it, so it is null when that window is
// gone and must be tested before use.
TFrm_CabConsignacao* Frm_CabConsignacao = nullptr;

namespace {

// The in-memory list's fields, in the order the save and the dialog read them.
enum ColunaItemConsignacao { kConsigCdmrc, kConsigDescr, kConsigQtde, kConsigDevol, kConsigCusto, kConsigIcms,
                             // These values index Itens->valueAt, so they must keep the order of
                             // the CriaItens list in the constructor: kConsigQtde is 2 because
                             // Quantidade is the third field declared there. A field inserted in
                             // one place and not in the other would make ItensDaLista read the
                             // wrong column without any error.
                             kConsigCfop, kConsigLote };

QLabel* RotuloConsignacao(QWidget* pai, const QString& texto, int x, int y, int largura = 120)
{
    auto* r = new QLabel(texto, pai);
    r->setGeometry(x, y, largura, 16);
    return r;
}

} // namespace

// Does nothing, focus included, while there is no data module. Otherwise the search works on the
// box and label it is given, and the focus goes back to the box so that leaving it runs the check
// of the code.
void BuscaCfopConsignacao(QLineEdit* edit, QLabel* rotulo)
{
    if (!DmQuiroval)
        return;
    protegido([&] { AbreBusca(BuscaCfop(CfopsBusca::Saidas), edit, rotulo); });
    edit->setFocus();
}

// An empty code is valid and just blanks the label. A code missing from OPFISCAL is erased after
// the warning and the focus returns to the box, so a refused code cannot stay in the field and be
// saved.
bool ConfereCfopConsignacao(QLineEdit* edit, QLabel* rotulo)
{
    const QString cfop = edit->text().trimmed();
    if (cfop.isEmpty()) {
        rotulo->clear();
        return true;
    }
    QString descricao;
    if (LeCodigoTransferencia(QStringLiteral("select DESCROP from OPFISCAL where CFOP = :CFOP"),
                              {{QStringLiteral("CFOP"), cfop}}, &descricao)) {
        rotulo->setText(descricao);
        return true;
    }
    QApplication::beep();
    AvisoUsuario(QStringLiteral("Operação não cadastrada."), QStringLiteral("OK"), QStringLiteral("I"));
    edit->clear();
    rotulo->clear();
    edit->setFocus();
    return false;
}

// Rounds to two decimals by scaling, with halves going away from zero: 7.456 becomes 745.6, then
// 746, then 7.46.
QString IcmsArredondadoConsignacao(double valor)
{
    return br::general(std::round(valor * 100) / 100);
}

// ------------------------------------------------------------------ TFrm_CabConsignacao

TFrm_CabConsignacao::TFrm_CabConsignacao(QWidget* parent) : TDocumentoTransferencia(parent)
{
    setObjectName(QStringLiteral("Frm_CabConsignacao"));
    resize(922, 640);
    move(105, 113);
    // The bar on top, under its title.
    LblTitulo->setText(QStringLiteral("Consignação entre empresas"));
    LblTitulo->setGeometry(8, 4, 900, 28);
    FrameBotoes->setGeometry(7, 34, 785, 64);
    // The hints are plain char literals with accents, hence fromUtf8 when they are set; a Latin-1
    // conversion would garble them.
    const std::pair<TBotaoPainel*, const char*> dicas[] = {
        {FrameBotoes->Btn_Salvar, "Salvar a consignação."},
        {FrameBotoes->Btn_Incluir, "Incluir um produto na consignação."},
        {FrameBotoes->Btn_Excluir, "Excluir um produto da consignação."},
        {FrameBotoes->Btn_Sair, "Sair da consignação."}};
    for (const auto& [botao, dica] : dicas)
        botao->setToolTip(QString::fromUtf8(dica));
    LblInstrucao->setText(QStringLiteral(
        "Para consignar, informe a empresa de destino e depois clique no botão incluir produto."));
    LblInstrucao->setGeometry(8, 102, 900, 18);
    PageControl1->setGeometry(4, 122, 914, 514);

    // Page 0 holds the header fields and the grid, page 1 the note's text box. Edt_Nf, Edt_Data,
    // Edt_CdCom, Dbg_Grid and MemoObs are not created here: they come from the base class and are
    // only placed or used.
    QWidget* cadastro = PageControl1->widget(0);
    Edt_Loja = CriaCaixa(cadastro, QStringLiteral("Empresa de destino"), "Edt_Loja", 8, 50, 50, 3);
    BtnLocal = BotaoAoLado(cadastro, "BtnLocal", Edt_Loja);
    LblDsFantasia = RotuloAoLado(cadastro, BtnLocal, 400);
    LblDsFantasia->setObjectName(QStringLiteral("LblDsFantasia"));
    connect(BtnLocal, &QToolButton::clicked, this, [this] { BtnLocalClick(); });
    MenuLoja = new QMenu(this);
    MenuLoja->setObjectName(QStringLiteral("MenuLoja"));
    connect(MenuLoja->addAction(QString()), &QAction::triggered, this, [this] { BtnLocalClick(); });
    // The custom policy replaces the line edit's own cut and paste menu with MenuLoja, whose
    // single entry runs the same search as the button.
    Edt_Loja->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edt_Loja, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint& p) { MenuLoja->popup(Edt_Loja->mapToGlobal(p)); });

    RotuloConsignacao(cadastro, QStringLiteral("N.F."), 8, 134);
    Edt_Nf->setParent(cadastro);
    Edt_Nf->setGeometry(8, 150, 100, 22);
    // Nine digits always fit the whole-number column.
    Edt_Nf->setMaxLength(9);
    // Qt hides a widget when its parent changes, so the box moved by setParent above would stay
    // invisible without this call.
    Edt_Nf->show();
    Edt_Icms = CriaCaixa(cadastro, QStringLiteral("ICMS %"), "Edt_Icms", 120, 134, 60, 5, false);
    Edt_Cfop = CriaCaixa(cadastro, QStringLiteral("CFOP"), "Edt_Cfop", 194, 134, 80, 8);
    BtnCfop = BotaoAoLado(cadastro, "BtnCfop", Edt_Cfop);
    LblCfop = RotuloAoLado(cadastro, BtnCfop, 260);
    LblCfop->setObjectName(QStringLiteral("LblCfop"));
    connect(BtnCfop, &QToolButton::clicked, this, [this] { BtnCfopClick(); });
    for (QLineEdit* e : {Edt_Nf, Edt_Cfop})
        AceitaSoNumeros(e);
    AceitaSoNumeros(Edt_Icms, true);   // a rate takes its decimal comma (17,50)
    Edt_Transp = CriaCaixa(cadastro, QStringLiteral("Transportador"), "Edt_Transp", 8, 176, 80, kDigitosCodigoFornecedor);
    BtnTransp = BotaoAoLado(cadastro, "BtnTransp", Edt_Transp);
    LblTransp = RotuloAoLado(cadastro, BtnTransp, 400);
    LblTransp->setObjectName(QStringLiteral("LblTransp"));
    RotuloConsignacao(cadastro, QStringLiteral("Nome / Razão Social"), LblTransp->x(), 176, 200);
    connect(BtnTransp, &QToolButton::clicked, this, [this] { BtnTranspClick(); });

    RgSituacao = new TRadioGroup(QStringLiteral("Situação"), {QStringLiteral("Pendente"), QStringLiteral("Fechada")},
                                 cadastro);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RgSituacao->setGeometry(600, 8, 140, 64);
    RgTipo = new TRadioGroup(QStringLiteral("Tipo"),
                             {QStringLiteral("Consignação"), QStringLiteral("Mostruário"), QStringLiteral("Outros")},
                             cadastro);
    RgTipo->setObjectName(QStringLiteral("RgTipo"));
    RgTipo->setGeometry(600, 80, 140, 90);
    RgFrete = new TRadioGroup(QStringLiteral("Frete por Conta"),
                              {QStringLiteral("Emitente"), QStringLiteral("Destinatário")}, cadastro);
    RgFrete->setObjectName(QStringLiteral("RgFrete"));
    RgFrete->setGeometry(750, 8, 150, 64);
    for (TRadioGroup* g : {RgSituacao, RgTipo, RgFrete})
        g->setItemIndex(0);

    Dbg_Grid->setGeometry(8, 220, 892, 230);
    RotuloConsignacao(cadastro, QStringLiteral("Total da consignação R$"), 600, 460, 160);
    LblTotal = new QLabel(QStringLiteral("0,00"), cadastro);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblTotal->setGeometry(760, 460, 140, 18);
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PageControl1->widget(1)->findChild<QPlainTextEdit*>()->setGeometry(8, 8, 892, 470);

    // The order of these fields is a contract: ColunaItemConsignacao indexes them by position, and
    // the sort on a header click takes the field name at the clicked column's position.
    CriaItens({{"CDMRC", FieldType::String, 14},
               {"DescrMerc", FieldType::String, 70},
               {"Quantidade", FieldType::Float},
               {"QTDE_DEVOL", FieldType::Float},
               {"CUSTO", FieldType::Float},
               {"ICMS", FieldType::Float},
               {"CFOP", FieldType::String, 8},
               // The stored batch's width: a typed batch is kept whole.
               {"Lote", FieldType::String, 15}},
              {"CUSTO"});
    MostraItens({{"CDMRC", "Código"},
                 {"DescrMerc", "Descrição"},
                 {"Quantidade", "Qtde enviada"},
                 {"QTDE_DEVOL", "Qtde Devolvida"},
                 {"CUSTO", "Pr.Venda Unitário"},
                 {"ICMS", "ICMS"},
                 {"CFOP", "CFOP"},
                 {"Lote", "Lote"}},
                {{0, 110}, {1, 300}, {2, 90}, {3, 100}, {4, 120}, {5, 50}, {6, 60}});
    // A click on a column header sorts the list by that field. The column number is used directly
    // as an index into the field names, so MostraItens must show the fields in the order CriaItens
    // declares them: column 2 is Quantidade in both. The range test covers a section with no
    // matching field.
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // The grid shows the list's fields in their order.
        const QStringList campos = Itens->fieldNames();
        if (coluna >= 0 && coluna < campos.size())
            Itens->setIndexFieldNames(campos.at(coluna));
    });
    if (Frm_principal)
        protegido([&] { Frm_principal->CoresDoGrid(Dbg_Grid); });

    // eventFilter colours these boxes as the focus enters and leaves them.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Loja, Edt_Nf, Edt_Icms, Edt_Cfop, Edt_Transp})
        w->installEventFilter(this);
    // The destination comes before the ICMS rate in the tab order, which matters because leaving
    // the destination overwrites the rate.
    setTabOrder(Edt_Data, Edt_Loja);
    setTabOrder(Edt_Loja, Edt_CdCom);
    setTabOrder(Edt_CdCom, Edt_Nf);
    setTabOrder(Edt_Nf, Edt_Icms);
    setTabOrder(Edt_Icms, Edt_Cfop);
    setTabOrder(Edt_Cfop, Edt_Transp);
    setTabOrder(Edt_Transp, Dbg_Grid);
    // The header, declared once: the fill from the list's row, the save's values, the window walk.
    DeclaraCabecalho(this, QStringLiteral("CABCONSIG"), {QStringLiteral("NDOCUM")},
                     {CampoDataEditTela(Edt_Data, "DTDOCUM"),
                      {Edt_Loja, "LOJADEST", FormaCampo::Aparado},
                      {Edt_Nf, "NF", FormaCampo::Inteiro},
                      {Edt_CdCom, "CDCOM", FormaCampo::AparadoOuNulo},
                      {Edt_Icms, "ICMS", FormaCampo::Taxa},
                      {Edt_Cfop, "CFOP", FormaCampo::AparadoOuNulo},
                      {Edt_Transp, "CDTRANSPORTADOR", FormaCampo::AparadoOuNulo},
                      {MemoObs, "OBS", FormaCampo::Observacao},
                      CampoEscolhaTela(RgSituacao, "SITUACAO", {QStringLiteral("P"), QStringLiteral("F")}, 0),
                      CampoEscolhaTela(RgTipo, "TIPO", {QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("O")}, 0),
                      CampoEscolhaTela(RgFrete, "CONTAFRETE", {QStringLiteral("0"), QStringLiteral("1")}, 1)});
    Frm_CabConsignacao = this;
}

TFrm_CabConsignacao::~TFrm_CabConsignacao()
{
    // Another window built later may have taken the pointer over; resetting it unconditionally
    // would lose that one.
    if (Frm_CabConsignacao == this)
        Frm_CabConsignacao = nullptr;
}

// Locks what an alteration leaves as stored, such as date, destination, representative and note,
// together with the ICMS, CFOP and carrier fields and the search buttons. The three radio groups
// and the observation are left out on purpose of this list, so they can still be edited in a
// stored consignment.
void TFrm_CabConsignacao::HabilitaCabecalho(bool habilitado)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Data, Edt_Loja, BtnLocal, Edt_CdCom, BtnComis, Edt_Nf, Edt_Icms,
                                                      Edt_Cfop, BtnCfop, Edt_Transp, BtnTransp})
        w->setEnabled(habilitado);
}

// Resets the window for a new consignment, since it may still show an earlier one. Gravados is
// emptied with Itens because it names the products already stored, and a new consignment has none.
// The header is enabled again in case an alteration had locked it.
void TFrm_CabConsignacao::PreparaInclusao(Query* lista)
{
    setWindowTitle(QStringLiteral("Inclusão de Consignação de estoque da empresa ") + TextoLojaTransferencia());
    IncluiDocumento(lista);
    Numero = 0;
    HabilitaCabecalho(true);
    PageControl1->setCurrentIndex(0);
    Edt_Data->setDate(QDate::currentDate());
    Edt_Loja->clear();
    LblDsFantasia->clear();
    Edt_Nf->clear();
    Edt_Cfop->clear();
    LblCfop->clear();
    // The same text Edt_IcmsExit puts in an emptied box, so the rate starts as a number.
    Edt_Icms->setText(QStringLiteral("0"));
    LblComis->clear();
    LblDocumento->hide();
    LblDocumento->clear();
    Gravados.clear();
    Itens->emptyTable();
    RecalculaTotal();
    Edt_Data->setFocus();
}

// Opens a consignment by number alone. The query is a child of the window, so the row handed to
// the other overload outlives this call. FANTASIA is joined in because AoAbrir reads it from the
// row, and the left join keeps a consignment whose destination has no LOJA row. When the number
// does not exist or belongs to another store, the window is left as it was and no message appears
// here.
void TFrm_CabConsignacao::PreparaAlteracao(int numero)
{
    // The consignment of the current store only, as its list shows them: a list of one row.
    auto* linha = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    linha->setSql(QStringLiteral("select C.*, L.FANTASIA from CABCONSIG C left join LOJA L on L.CDLOJA = C.LOJADEST "
                                 "where C.NDOCUM = :NDOCUM and C.LOJAORIG = :LOJAORIG"));
    linha->setParam(QStringLiteral("NDOCUM"), numero);
    linha->setParam(QStringLiteral("LOJAORIG"), LojaAtual());
    bool achou = false;
    protegido([&] {
        linha->open();
        achou = !linha->eof();
    });
    if (achou)
        PreparaAlteracao(*linha);
}

// Takes the consignment from the current row of `lista`, which needs the CABCONSIG columns plus
// FANTASIA. The total comes last because it is summed from the list that AoAbrir fills.
void TFrm_CabConsignacao::PreparaAlteracao(Query& lista)
{
    setWindowTitle(QStringLiteral("Alteração de Consignação da empresa ") + TextoLojaTransferencia());
    PageControl1->setCurrentIndex(0);
    protegido([&] { AbreDocumento(lista); });
    HabilitaCabecalho(false);
    RecalculaTotal();
}

// Completes the window from a stored row: number, names beside the codes, and items. The code
// boxes must already hold the header's values, because the names are looked up from their text and
// not from `linha`.
void TFrm_CabConsignacao::AoAbrir(const DataSet& linha)
{
    Numero = linha.fieldByName(QStringLiteral("NDOCUM")).asInteger();
    LblDocumento->setText(QString::number(Numero));
    LblDocumento->show();
    LblDsFantasia->setText(linha.fieldByName(QStringLiteral("FANTASIA")).asString());
    QString nome;
    // `nome` is shared by the three lookups and cleared at each one, so a code that is not found
    // shows an empty label and never the previous name. Unlike the checks made on leaving a field,
    // this gives no warning: an old consignment may carry a code that no longer exists.
    auto rotulo = [&nome](QLabel* r, const char* sql, QLineEdit* codigo) {
        nome.clear();
        const QString c = codigo->text().trimmed();
        r->setText(!c.isEmpty() && LeCodigoTransferencia(QString::fromLatin1(sql), {{QStringLiteral("C"), c}}, &nome) ? nome
                                                                                                                   : QString());
    };
    rotulo(LblComis, "select NOMECOMIS from COMIS where CDCOM = :C", Edt_CdCom);
    rotulo(LblCfop, "select DESCROP from OPFISCAL where CFOP = :C", Edt_Cfop);
    rotulo(LblTransp, "select RAZAO from FORNEC where CDFRN = :C and TIPO = 'T'", Edt_Transp);

    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // The left join keeps an item whose product has no MERCAD row, with an empty description. The
    // loop below reads the columns by position, so this list and the indexes 0 to 7 must change
    // together.
    q.setSql(QStringLiteral(
        "select I.CDMRC, M.DESCRMERC, I.QUANTIDADE, I.QTDE_DEVOL, I.CUSTO, I.ICMS, I.CFOP, I.LOTE "
        "from CONSIG_ITENS I left join MERCAD M on M.CDMRC = I.CDMRC where I.NDOCUM = :NDOCUM order by I.CDMRC"));
    q.setParam(QStringLiteral("NDOCUM"), QString::number(Numero));
    // Both lists are emptied before the loop, or opening a second consignment would add its items
    // to those of the first.
    Itens->emptyTable();
    Gravados.clear();
    for (q.open(); !q.eof(); q.next()) {
        ItemConsignacao i;
        i.produto = q.field(0).asString();
        i.descricao = q.field(1).asString();
        i.quantidade = q.field(2).asFloat();
        i.qtdeDevol = q.field(3).asFloat();
        i.custo = q.field(4).asFloat();
        i.icms = q.field(5).isNull() ? QVariant() : QVariant(q.field(5).asInteger());
        i.cfop = q.field(6).asString();
        i.lote = q.field(7).asString();
        AdicionaItem(i);
        Gravados << i.produto;
    }
    // Appending leaves the last item current; the deletion button acts on the current row, so the
    // list starts at its first one.
    Itens->first();
}

// Adds one row in memory and writes nothing to the database. It neither looks for a repeated
// product nor refreshes the total: TemItem answers the first, and the caller has to run
// RecalculaTotal afterwards.
void TFrm_CabConsignacao::AdicionaItem(const ItemConsignacao& item)
{
    Itens->append();
    Itens->fieldByName(QStringLiteral("CDMRC")).setValue(item.produto);
    Itens->fieldByName(QStringLiteral("DescrMerc")).setValue(item.descricao);
    Itens->fieldByName(QStringLiteral("Quantidade")).setValue(item.quantidade);
    Itens->fieldByName(QStringLiteral("QTDE_DEVOL")).setValue(item.qtdeDevol);
    Itens->fieldByName(QStringLiteral("CUSTO")).setValue(item.custo);
    Itens->fieldByName(QStringLiteral("ICMS")).setValue(item.icms);
    Itens->fieldByName(QStringLiteral("CFOP")).setValue(item.cfop);
    Itens->fieldByName(QStringLiteral("Lote")).setValue(item.lote);
    Itens->post();
}

// Compares the code exactly, case and spaces included. A product should appear once per
// consignment, because stored items are found and removed by consignment number and product alone,
// and two rows of the same product could not be told apart.
bool TFrm_CabConsignacao::TemItem(const QString& produto) const
{
    for (int i = 0; i < Itens->fetchedCount(); ++i)
        if (Itens->valueAt(i, kConsigCdmrc).toString() == produto)
            return true;
    return false;
}

// Copies every row, stored ones as well as new ones. The save can be given the whole list because
// GravaProdutos skips the items the consignment already holds.
QList<ItemConsignacao> TFrm_CabConsignacao::ItensDaLista() const
{
    QList<ItemConsignacao> itens;
    for (int i = 0; i < Itens->fetchedCount(); ++i) {
        ItemConsignacao item;
        item.produto = Itens->valueAt(i, kConsigCdmrc).toString();
        item.descricao = Itens->valueAt(i, kConsigDescr).toString();
        item.quantidade = Itens->valueAt(i, kConsigQtde).toDouble();
        item.qtdeDevol = Itens->valueAt(i, kConsigDevol).toDouble();
        item.custo = Itens->valueAt(i, kConsigCusto).toDouble();
        // Kept as a QVariant, without a conversion to a number, so that an item with no rate
        // reaches the save as null and not as 0.
        item.icms = Itens->valueAt(i, kConsigIcms);
        item.cfop = Itens->valueAt(i, kConsigCfop).toString();
        item.lote = Itens->valueAt(i, kConsigLote).toString();
        itens << item;
    }
    return itens;
}

// Sums unit price times quantity sent; returned quantities are not subtracted. Three units at
// 10.50 and two at 4.25 give 31.50 + 8.50 = 40.00. The label is not bound to the list, so each
// change to Itens has to be followed by this call.
void TFrm_CabConsignacao::RecalculaTotal()
{
    double total = 0;
    for (const ItemConsignacao& i : ItensDaLista())
        total += i.custo * i.quantidade;
    LblTotal->setText(br::number(total, 2));
}

// Offers active stores other than the current one, which is narrower than Edt_LojaExit: a typed
// code is accepted whatever its STATUS. The name is cleared before the search, and leaving the box
// with a valid code writes it again.
void TFrm_CabConsignacao::BtnLocalClick()
{
    if (!DmQuiroval)
        return;
    LblDsFantasia->clear();
    BuscaTelaCampo busca;
    // The filter stands both in `sql` and in `condicao`, and each uses the :CDLOJA given in
    // `parametros`; a change to one must be made in the other.
    busca.consulta = DmQuiroval->Qr_Local;
    // The store is a parameter.
    busca.sql = QStringLiteral("select * from LOJA where STATUS = 'A' and CDLOJA <> :CDLOJA");
    busca.tabela = QStringLiteral("LOJA");
    busca.condicao = QStringLiteral("where STATUS = 'A' and CDLOJA <> :CDLOJA");
    busca.ordem = QStringLiteral(" order by CDLOJA");
    busca.colunas = {{QStringLiteral("CDLOJA"), QStringLiteral("Código")},
                     {QStringLiteral("RAZAO"), QStringLiteral("Nome/Razão Social"), 300},
                     {QStringLiteral("FANTASIA"), QStringLiteral("Nome fantasia"), 250},
                     {QStringLiteral("CGC"), QStringLiteral("CNPJ"), 130},
                     {QStringLiteral("CPF"), QStringLiteral("CPF"), 100}};
    busca.chave = QStringLiteral("CDLOJA");
    busca.descricao = QStringLiteral("FANTASIA");
    busca.titulo = QStringLiteral("Pesquisar por Loja");
    busca.parametros = {{QStringLiteral("CDLOJA"), LojaAtual()}};
    protegido([&] { AbreBusca(busca, Edt_Loja, LblDsFantasia); });
    Edt_Loja->setFocus();
}

void TFrm_CabConsignacao::BtnCfopClick()
{
    BuscaCfopConsignacao(Edt_Cfop, LblCfop);
}

void TFrm_CabConsignacao::BtnTranspClick()
{
    if (!DmQuiroval)
        return;
    BuscaTelaCampo busca = BuscaFornecedoresDocumento(SelecaoFornec::Transportadores, ColunasBuscaFornec::Razao);
    busca.titulo = QStringLiteral("Transportador");
    protegido([&] { AbreBusca(busca, Edt_Transp, LblTransp); });
    Edt_Transp->setFocus();
}

// Goes through DepoisDeSairTransferencia because the checks show messages and may send the focus
// back to the field being left. The carrier and the CFOP share one check, so leaving either
// verifies both.
void TFrm_CabConsignacao::CampoDeixado(QObject* campo)
{
    if (campo == Edt_Data)
        DepoisDeSairTransferencia(this, [this] { Edt_DataExit(); });
    else if (campo == Edt_Loja)
        DepoisDeSairTransferencia(this, [this] { Edt_LojaExit(); });
    else if (campo == Edt_Icms)
        DepoisDeSairTransferencia(this, [this] { Edt_IcmsExit(); });
    else if (campo == Edt_Transp || campo == Edt_Cfop)
        DepoisDeSairTransferencia(this, [this] { Edt_TranspExit(); });
}

// Today is accepted. A later date only brings the warning and the focus back, and the date stays
// in the box, which is why ConfereDocumento tests it again before a new consignment is saved.
void TFrm_CabConsignacao::Edt_DataExit()
{
    if (Edt_Data->date() <= QDate::currentDate())
        return;
    AvisoSimplesTransferencia(QStringLiteral("A data da consignação não pode ser maior do que a data do sistema."));
    Edt_Data->setFocus();
}

// An empty code passes silently here; Btn_IncluirClick asks for it before an item is added. A code
// must exist and differ from the current store before its name and rate are shown. Each valid exit
// writes the store's PERCICMS over Edt_Icms, 0 when it is null, so a different rate has to be
// typed after the destination.
void TFrm_CabConsignacao::Edt_LojaExit()
{
    const QString codigo = Edt_Loja->text().trimmed();
    if (codigo.isEmpty())
        return;
    QString fantasia, percIcms;
    // Any kind of LOJA row: a consignee or a store of the group.
    const bool achou = LeCodigoTransferencia(QStringLiteral("select FANTASIA from LOJA where CDLOJA = :CDLOJA"),
                                             {{QStringLiteral("CDLOJA"), codigo}}, &fantasia);
    if (!achou) {
        QApplication::beep();
        AvisoSimplesTransferencia(QStringLiteral("A empresa não foi cadastrada."));
        Edt_Loja->setFocus();
        return;
    }
    if (codigo == LojaAtual()) {
        QApplication::beep();
        AvisoSimplesTransferencia(QStringLiteral("A empresa de destino não pode ser igual a de origem. "));
        Edt_Loja->setFocus();
        return;
    }
    LblDsFantasia->setText(fantasia);
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("select coalesce(PERCICMS, 0) from LOJA where CDLOJA = :CDLOJA"));
        q.setParam(QStringLiteral("CDLOJA"), codigo);
        q.open();
        if (!q.eof())
            Edt_Icms->setText(br::general(q.field(0).asFloat()));
    });
}

// An empty box becomes 0 and a readable rate is shown with at most two decimals. Text that
// br::leTaxa cannot read stays as typed.
void TFrm_CabConsignacao::Edt_IcmsExit()
{
    const QString texto = Edt_Icms->text().trimmed();
    if (texto.isEmpty()) {
        Edt_Icms->setText(QStringLiteral("0"));
        return;
    }
    if (const std::optional<double> v = br::leTaxa(texto))
        Edt_Icms->setText(IcmsArredondadoConsignacao(*v));
}

// Checks the carrier first and the CFOP only when the carrier is empty or found, so the user gets
// one warning at a time. A FORNEC row whose TIPO is not T counts as not found. The wrong carrier
// code stays in the box for correction, while ConfereCfopConsignacao erases a wrong CFOP.
void TFrm_CabConsignacao::Edt_TranspExit()
{
    const QString transp = Edt_Transp->text().trimmed();
    if (transp.isEmpty()) {
        LblTransp->clear();
    } else {
        QString razao;
        if (!LeCodigoTransferencia(QStringLiteral("select RAZAO from FORNEC where CDFRN = :CDFRN and TIPO = 'T'"),
                                   {{QStringLiteral("CDFRN"), transp}}, &razao)) {
            AvisoUsuario(QStringLiteral("O código do transportador não foi encontrado."), QStringLiteral("OK"),
                         QStringLiteral("I"));
            Edt_Transp->setFocus();
            return;
        }
        LblTransp->setText(razao);
    }
    ConfereCfopConsignacao(Edt_Cfop, LblCfop);
}

void TFrm_CabConsignacao::Btn_SalvarClick()
{
    SalvaDocumento();
}

bool TFrm_CabConsignacao::ConfereDocumento()
{
    // What is being typed is left first, so that its checks have run.
    if (!ConcluiEdicao(this))
        return false;
    if (!DestinoProntoParaGravar(Edt_Loja))
        return false;
    // Tested for a new consignment alone: an alteration has the date locked and keeps the stored
    // one, so it could not be corrected there. Edt_DataExit is called again for its message and
    // focus.
    if (Inclusao() && Edt_Data->date() > QDate::currentDate()) {
        Edt_DataExit();
        return false;
    }
    return true;
}

// Runs inside the transaction it is given and commits nothing. Number 0 asks GravaConsignacao for
// an insert under a new number; an alteration passes its own number and the header as read, so
// that a change made at another workstation refuses the save. AposGravar takes the returned number
// as an integer.
QVariant TFrm_CabConsignacao::GravaDocumento(Transaction& transacao)
{
    GravacaoConsignacao c;
    c.numero = Alteracao() ? Numero : 0;
    c.origem = LojaAtual();
    c.usuario = UsuarioAtual();
    c.cabecalho = ValoresCabecalho();
    c.lido = Alteracao() ? CabecalhoLido() : nullptr;
    return GravaConsignacao(transacao, c, ItensDaLista());
}

void TFrm_CabConsignacao::AposGravar(const QVariant& numero)
{
    NumeroGravado = numero.toInt();
}

void TFrm_CabConsignacao::Btn_IncluirClick()
{
    if (Edt_Loja->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe a empresa de destino."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Loja->setFocus();
        return;
    }
    // The dialog is a child of this window and could be destroyed with it while the modal loop
    // runs. QPointer then turns null and the delete does nothing, where a plain pointer would be
    // deleted twice.
    QPointer<TFrm_DetalhesMercConsig> dialogo = new TFrm_DetalhesMercConsig(*this, this);
    ui::modal(dialogo);
    delete dialogo.data();
    RecalculaTotal();
}

void TFrm_CabConsignacao::Btn_ExcluirClick()
{
    // The emptiness test comes first because there is no current row to read in an empty list.
    // This uses the quantity loaded into the list; ExcluiItemConsignacao repeats the refusal on
    // the stored item.
    if (!Itens->isEmpty() && Itens->fieldByName(QStringLiteral("QTDE_DEVOL")).asFloat() > 0) {
        AvisoUsuario(MensagemItemConsignacaoDevolvido(), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    QVariantMap escritos;
    // The stamp is read back in the same transaction, right after the deletion that wrote it, and
    // reaches the header only when RetiraItem reports success. Without that step the next save or
    // deletion in this window would find a stamp different from the one it read and be refused as
    // if another workstation had changed the consignment.
    if (RetiraItem([&](const QString& produto) {
            Transaction& t = DmQuiroval->IBTransactionQuiroval;
            ExcluiItemConsignacao(t, Numero, produto, CabecalhoLido(), UsuarioAtual(), QDateTime::currentDateTime());
            escritos = LeDoCabecalho(t, ColunasDaExclusaoItemConsignacao());
        })) {
        // The stamp this deletion wrote is the header's as read from now on.
        GuardaNoCabecalho(escritos);
        RecalculaTotal();
    }
}

void TFrm_CabConsignacao::Btn_SairClick()
{
    // The qualified call runs QDialog's own reject and bypasses overrides, so no further step
    // follows the user's yes.
    if (AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("I")))
        QDialog::reject();
}

// The base handles the event first, so the focus set here prevails. An alteration is left out
// because its date box is disabled and cannot take the focus.
void TFrm_CabConsignacao::showEvent(QShowEvent* event)
{
    TDocumentoTransferencia::showEvent(event);
    if (Inclusao())
        Edt_Data->setFocus();
}

// Colours the box and lets the event go on: the base class decides the result, so its own handling
// of these fields keeps working. Watched objects that are not line edits pass straight through.
bool TFrm_CabConsignacao::eventFilter(QObject* watched, QEvent* event)
{
    auto* caixa = qobject_cast<QLineEdit*>(watched);
    if (caixa && event->type() == QEvent::FocusIn)
        PintaCaixa(caixa, QStringLiteral("E"));
    else if (caixa && event->type() == QEvent::FocusOut)
        PintaCaixa(caixa, QStringLiteral("S"));
    return TDocumentoTransferencia::eventFilter(watched, event);
}
