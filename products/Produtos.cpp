/*
 * Shows the product register as a searchable list for one kind of item, with the store rows of the
 * current item in a grid below. The kind, read from the main window at construction, fixes the
 * titles, the help and the TIPOPRODUTO value of the main select. Moving in the list changes a
 * hidden edit, and that change reopens the store-row query, which other windows share and may
 * leave closed. Each change of filter closes the list query, replaces its text, binds its
 * parameter and opens it again. Free functions here also build the selects, delete an item, extend
 * the report and export to the shop scale.
 */
#include "products/Produtos.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/MAIN.h"
#include "core/Unt_FrameBase.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "products/AberturaProduto.h"
#include "products/ConsultaCotacao.h"
#include "products/ArquivosBalanca.h"
#include "products/FICHAMRC.h"
#include "products/Unt_Recebprod.h"
#include "products/Unt_RelMercad.h"
#include "registers/FuncBase.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

// The destructor sets this back to null, but only when it points to the window being destroyed, so
// a second window is not lost by the first one's end.
TFrm_Produtos* Frm_Produtos = nullptr;

namespace {

const QString kAjudaProdutosVenda = QStringLiteral(
    "Esta tela é para o cadastro de produtos de venda.\rNesta tela você informa o código, a descrição os preços e "
    "todos os outros dados do produto.\r\rAqui você vê se o seu preço de venda está correto. Através de uma fórmula "
    "colocada no sistema. \r\rAqui você define a unidade e o grupo a que ele pertence. O grupo é importante para a "
    "ordem de montagem\rque é feita logo após o pedido do cliente.\r\rAqui você monta a composição do seu produto. "
    "Para compôr, você deve incluir uma ou mais matérias primas.\rSempre que a matéria prima contiver composição, "
    "esta, também fará parte da composição do produto.");
const QString kAjudaMateriaPrima = QStringLiteral(
    "Esta tela é para o cadastro de matéria prima.\rNesta tela você informa o código, a descrição, os preços e todos "
    "os outros dados da matéria prima.\rA matéria prima é usada para ser parte da composição do produto de venda. Ela "
    "também pode ser composta \rcom outras matérias primas aqui cadastradas. Quando a matéria prima é incluída na "
    "composição do produto,  o TOLVAR \rverifica se ela tem composição, se tiver, esta também fará parte da "
    "composição do produto.\r\rAGORA MUITA ATENÇÃO: A baixa da matéria prima no estoque de cada empresa somente "
    "ocorre \rquando o usuário atender uma ordem de montagem."
    "\r\rExemplo: se a composição de um produto consome 250 gramas de uma matéria prima, cadastre essa matéria prima "
    "em gramas,\rcom o custo de um grama, e compre em gramas (1 quilo são 1000 gramas). Assim o estoque fica certo.");
const QString kAjudaConsumo = QStringLiteral(
    "Esta tela é para o cadastro de produtos de consumo.\rQuando precisar comprar produtos de embalagem, limpeza e "
    "etc é aqui que o TOLVAR vem procurar.");

// The first entry is the one ModoDoTipoProduto falls back on, so it must stay first. The help
// texts are copied in here and have to be defined above, since objects of one source file are
// initialised in order. The last two kinds have an empty help text, and F2 shows nothing for them.
const ModoListaProdutos kModosListaProdutos[] = {
    {QStringLiteral("Produto"), QStringLiteral("P"), QStringLiteral("Cadastro de produtos para venda"),
     QStringLiteral("Produtos para venda "), QStringLiteral("Relatório de produtos"), kAjudaProdutosVenda},
    {QStringLiteral("Materia Prima"), QStringLiteral("M"), QStringLiteral("Cadastro de Matéria prima"),
     QStringLiteral("Materia prima "), QStringLiteral("Relatório de matéria prima"), kAjudaMateriaPrima},
    {QStringLiteral("Consumo"), QStringLiteral("O"), QStringLiteral("Cadastro de Materiais de uso e consumo"),
     QStringLiteral("Uso e consumo "), QStringLiteral("Relatório de materiais de consumo"), kAjudaConsumo},
    {QStringLiteral("Serviços"), QStringLiteral("S"), QStringLiteral("Cadastro de serviços"),
     QStringLiteral("Serviços "), QStringLiteral("Relatório de serviços"), QString()},
    {QStringLiteral("Ativo Fixo"), QStringLiteral("B"), QStringLiteral("Cadastro de Ativo Fixo"),
     QStringLiteral("Ativo Fixo "), QStringLiteral("Relatório de produtos"), QString()},
};

// The rates the sale uses (the tax register's), under names no other table of the list has: an unqualified
// CDMRC or STATUS stays the item's.
const QString kImpostosDaLista = QStringLiteral(
    "(select CDMRC as CDMRCIMPOSTO, ICMSVENDA, IPI from IMPOSTOMERC) IMPOSTOLISTA ON "
    "IMPOSTOLISTA.CDMRCIMPOSTO=MERCAD.CDMRC");
// Not complete by itself: it selects SUBGRUPO.DESCRSGRUPO, but the join of SUBGRUPO comes at the
// head of CondicaoListaProdutos. The left joins keep items that have no supplier, tax row or
// group.
const QString kSelectListaProdutos =
    QStringLiteral("SELECT MERCAD.*,FORNEC.FANTASIAFORNEC,GRUPO.DESCRGRUPO,SUBGRUPO.DESCRSGRUPO,IMPOSTOLISTA.ICMSVENDA,"
                   "IMPOSTOLISTA.IPI FROM MERCAD LEFT JOIN FORNEC ON MERCAD.CDFRN=FORNEC.CDFRN \nLEFT JOIN ")
    + kImpostosDaLista + QStringLiteral(" LEFT JOIN GRUPO ON MERCAD.CDGRUPO=GRUPO.CDGRUPO \n");
// The item columns and the supplier's name, joined as the column search joins them.
const QString kSelectPesquisaProdutos =
    QStringLiteral("SELECT MERCAD.*,FORNEC.FANTASIAFORNEC,IMPOSTOLISTA.ICMSVENDA,IMPOSTOLISTA.IPI FROM MERCAD LEFT JOIN "
                   "FORNEC ON MERCAD.CDFRN=FORNEC.CDFRN \nLEFT JOIN ")
    + kImpostosDaLista + QStringLiteral(" \nLEFT JOIN SUBGRUPO ON SUBGRUPO.CDSGRUPO= MERCAD.CDSGRUP \n");
// The store rows of one item with the item's place and the store's name. Both joins are explicit:
// Firebird does not let a JOIN's condition name a table listed before it with a comma.
const QString kSqlMerlojProduto = QStringLiteral(
    "SELECT Merloj.*, MERCAD.DescrMerc,MERCAD.PRAT,MERCAD.PALET, LOJA.FANTASIA FROM MERLOJ JOIN LOJA ON "
    "MERLOJ.LOJA=LOJA.CDLOJA \n"
    " Join MERCAD  on  MERLOJ.CDMRC = MERCAD.CDMRC  WHERE MERLOJ.CDMRC = :produto");

// The status line of the filter: "Ativos", "Inativos", "Todos".
QString StatusListaProdutos(int situacao, const char* ativos, const char* inativos)
{
    // Any value other than 0 and 1 adds no condition, so items of every status are listed. The
    // callers pass texts that begin with a blank and "and", ready to follow an existing where
    // clause.
    if (situacao == 0)
        return QString::fromLatin1(ativos);
    if (situacao == 1)
        return QString::fromLatin1(inativos);
    return QString();
}

// Without a focus policy for clicks, the button leaves the keyboard focus where it was, so the
// user can go on with the keys in the grid or the search boxes. The parent widget owns the button.
QPushButton* BotaoListaProdutos(QWidget* pai, const char* nome, const QString& caption, const QRect& lugar)
{
    auto* b = new QPushButton(caption, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(lugar);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// An empty or unknown kind gives the first entry, products for sale. The reference points into a
// table that lasts as long as the program.
const ModoListaProdutos& ModoDoTipoProduto(const QString& tipoProduto)
{
    for (const ModoListaProdutos& m : kModosListaProdutos)
        if (m.tipoProduto == tipoProduto)
            return m;
    return kModosListaProdutos[0];
}

// Starts with a join, not with "where", so it must come right after the from part of a select that
// does not join SUBGRUPO itself. For situation 0 it ends in " AND Mercad.STATUS='A'".
QString CondicaoListaProdutos(int situacao)
{
    return QStringLiteral("LEFT JOIN SUBGRUPO ON SUBGRUPO.CDSGRUPO= MERCAD.CDSGRUP WHERE TIPOPRODUTO = :TIPOPRODUTO")
         + StatusListaProdutos(situacao, " AND Mercad.STATUS='A'", " AND Mercad.STATUS='I'");
}

// The text still holds the :TIPOPRODUTO parameter, which has to be bound after setSql and before
// the query is opened.
QString SqlListaProdutos(int situacao)
{
    return kSelectListaProdutos + CondicaoListaProdutos(situacao) + QStringLiteral("\n order by CdMrc ");
}

// Prepares the same search twice: as separate pieces left in the main window, and as the text of
// `lista`. The list's query is only closed and given its new text; binding TIPOPRODUTO and opening
// are the caller's part, as PreparaPesquisa does. `campo` goes into the order clause as it stands,
// so it must name a column of these joined tables.
void PesquisaListaProdutos(Query& lista, int situacao, const QString& campo)
{
    const QString tipo = QStringLiteral("TIPOPRODUTO = :TIPOPRODUTO");
    if (Frm_principal) {
        Frm_principal->TabelaPesquisa = QStringLiteral(
            "MERCAD LEFT JOIN FORNEC ON MERCAD.CDFRN=FORNEC.CDFRN LEFT JOIN ") + kImpostosDaLista
            + QStringLiteral(" LEFT JOIN SUBGRUPO ON SUBGRUPO.CDSGRUPO= MERCAD.CDSGRUP ");
        Frm_principal->CondicaoPesquisa = QStringLiteral("Where ") + tipo
            + StatusListaProdutos(situacao, " and Mercad.status='A'", " and Mercad.status='I'")
            + (situacao == 2 ? QStringLiteral(" ") : QString());
        Frm_principal->CamposPesquisa =
            QStringLiteral("MERCAD.*,FORNEC.FANTASIAFORNEC,FORNEC.RAZAO,IMPOSTOLISTA.ICMSVENDA,IMPOSTOLISTA.IPI");
        Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
    }
    lista.close();
    lista.setSql(kSelectPesquisaProdutos + QStringLiteral(" Where ") + tipo + QLatin1Char('\n')
                 + StatusListaProdutos(situacao, " and Mercad.status='A' \n", " and Mercad.status='I' \n")
                 + QStringLiteral("Order by ") + campo);
}

QString ColunaPesquisaProdutos(const QString& campo)
{
    // The supplier's table has a STATUS too: the item's column is named with its table.
    if (campo == QLatin1String("CDGRUPO") || campo == QLatin1String("STATUS"))
        return QStringLiteral("Mercad.") + campo;
    // Both columns come from the tax sub-select, so they take its alias and not the name of
    // IMPOSTOMERC, which is visible only inside it.
    if (campo == QLatin1String("ICMSVENDA") || campo == QLatin1String("IPI"))
        return QStringLiteral("IMPOSTOLISTA.") + campo;
    return campo;
}

// A status other than "I" and "A" gives an invalid QColor, meaning no colour of its own.
QColor CorTextoProduto(const QString& status)
{
    if (status == QLatin1String("I"))
        return QColor(Qt::red);
    if (status == QLatin1String("A"))
        return clNavy;
    return {};
}

// The kind is taken from the main window once, here; changing TipoProduto later does not turn an
// open list into another kind. DmQuiroval must already exist, because its product query is handed
// to the base class.
TFrm_Produtos::TFrm_Produtos(QWidget* parent)
    : TListaCadastro(*DmQuiroval->Qr_Produtos, parent),
      Modo(ModoDoTipoProduto(Frm_principal ? Frm_principal->TipoProduto : QString()))
{
    setObjectName(QStringLiteral("Frm_Produtos"));
    Tabela = QStringLiteral("MERCAD");
    CampoChave = QStringLiteral("CDMRC");
    CampoDescricao = QStringLiteral("DESCRMERC");
    TituloBarra = Modo.rotulo;
    TituloRelatorio = Modo.tituloRelatorio;
    // Titles are read as UTF-8 because they carry accents; the field names are plain ASCII.
    auto col = [](const char* campo, const char* titulo) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo)};
    };
    // The order carries meaning for the user: each of the two columns titled "Em" is a date that
    // belongs to the user column just before it.
    Colunas = {col("CDMRC", "Referência"), col("CDMRCFRN", "Código Fabricante"), col("DESCRMERC", "Descrição"),
               col("MARCA", "Marca"), col("FANTASIAFORNEC", "Fornecedor"), col("ICMSVENDA", "ICMS"),
               col("IPI", "IPI"), col("EXERCITO", "Exército"), col("CIVIL", "Civil"), col("FEDERAL", "Federal"),
               col("CDGRUPO", "Grupo 1"), col("CDSET", "Grupo 2"), col("CDSGRUP", "SubGrupo"),
               col("OBS1", "Observação"), col("CFOP", ""), col("PALET", "Palet"), col("PRAT", "Prat"),
               col("VALIDADE", "Validade"), col("ATUALIZADO", "Preços Atualizados"),
               col("DATAATUALIZADO", "Dt. Atualização"), col("ONU", "Onu Class"), col("ONUSUB", "Onu Sub-Class"),
               col("USUARIO", "Cadastrado por"), col("DATACAD", "Em"), col("USUARIOALT", "Alterado por"),
               col("DATAUA", "Em"), col("NOMECONTROLADO", "Nome controlado"), col("PRCD", "Exportar ?"),
               col("STATUS", "Status"), col("IMPRIMIRNFR", "Imprimir Campos na NF-e ?"),
               col("CONCENTRACAO", "Concentração"), col("DENSIDADE", "Densidade"), col("NCM1", "NCM")};
    ColunasRelatorio = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 90},
                        {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 240},
                        {QStringLiteral("CDUND"), QStringLiteral("Und."), 40}};
    VerificacoesUso = VerificacoesUsoProduto();
    // The list opens with active items only. The letter of the kind is kept in ParametrosLista
    // apart from the text, because every new text needs the value bound again.
    SqlLista = SqlListaProdutos(0);
    ParametrosLista.insert(QStringLiteral("TIPOPRODUTO"), Modo.letra);
    Dbg_Grid->setToolTip(QStringLiteral("Clique no título do campo para colocar na ordem desejada."));
    // The frame's "Imprimir" is not offered: Shift in the grid prints.
    TFrameBase1->Tblistar->hide();
    GridTop = 58;
    GridAltura = 330;

    RgSituacao = CriaSelecaoSituacao(this);
    RgSituacao->setGeometry(1, 392, 260, 40);
    // `clicked` answers the user's own choice; a button checked by code does not emit it, so
    // setting the selection in code does not reload the list.
    for (QRadioButton* b : RgSituacao->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RgSituacaoClick(); });

    auto* rotuloCodigo = new QLabel(QStringLiteral("Ref."), this);
    rotuloCodigo->setGeometry(268, 392, 120, 16);
    Edt_codigo = new QLineEdit(this);
    Edt_codigo->setObjectName(QStringLiteral("Edt_codigo"));
    Edt_codigo->setGeometry(268, 408, 120, 21);
    Edt_codigo->setMaxLength(14);
    ForcaMaiusculas(Edt_codigo);
    auto* rotuloRef = new QLabel(QStringLiteral("Cód.fabricante"), this);
    rotuloRef->setGeometry(394, 392, 180, 16);
    Edt_Ref = new QLineEdit(this);
    Edt_Ref->setObjectName(QStringLiteral("Edt_Ref"));
    Edt_Ref->setGeometry(394, 408, 180, 21);
    Edt_Ref->setMaxLength(25);
    Edt_Ref->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 25 caracteres alfanumerico."));
    ForcaMaiusculas(Edt_Ref);
    // textChanged fires at every keystroke, so each one runs a new query, and only an exact value
    // finds an item.
    connect(Edt_codigo, &QLineEdit::textChanged, this, [this] { Edt_codigoChange(); });
    connect(Edt_Ref, &QLineEdit::textChanged, this, [this] { Edt_RefChange(); });

    BtnPrimeiro = BotaoListaProdutos(this, "BtnPrimeiro", QStringLiteral("|<"), {580, 406, 32, 25});
    BtnAnterior = BotaoListaProdutos(this, "BtnAnterior", QStringLiteral("<"), {612, 406, 32, 25});
    BtnProximo = BotaoListaProdutos(this, "BtnProximo", QStringLiteral(">"), {644, 406, 32, 25});
    BtnUltimo = BotaoListaProdutos(this, "BtnUltimo", QStringLiteral(">|"), {676, 406, 32, 25});
    connect(BtnPrimeiro, &QPushButton::clicked, this, [this] { protegido([&] { Qr_Lista->first(); }); });
    connect(BtnAnterior, &QPushButton::clicked, this, [this] { protegido([&] { Qr_Lista->prior(); }); });
    connect(BtnProximo, &QPushButton::clicked, this, [this] { protegido([&] { Qr_Lista->next(); }); });
    connect(BtnUltimo, &QPushButton::clicked, this, [this] { protegido([&] { Qr_Lista->last(); }); });

    // Holds the code of the current item and is never shown. textChanged fires only when the text
    // really differs, so setting the same code again does not reopen the store rows; where that is
    // needed, DBEdit1Change is called directly.
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->hide();
    connect(DBEdit1, &QLineEdit::textChanged, this, [this] { DBEdit1Change(); });

    BitBtn1 = BotaoListaProdutos(this, "BitBtn1", QStringLiteral("&Ficha"), {1, 438, 100, 27});
    BitBtn2 = BotaoListaProdutos(this, "BitBtn2", QStringLiteral("Embalagem"), {103, 438, 100, 27});
    BitBtn3 = BotaoListaProdutos(this, "BitBtn3", QStringLiteral("Movimento"), {205, 438, 100, 27});
    BitBtn4 = BotaoListaProdutos(this, "BitBtn4", QStringLiteral("Cotação"), {307, 438, 100, 27});
    BitBtn5 = BotaoListaProdutos(this, "BitBtn5", QStringLiteral("&Desmarcar"), {409, 438, 100, 27});
    BitBtn6 = BotaoListaProdutos(this, "BitBtn6", QStringLiteral("&Exportar"), {511, 438, 100, 27});
    BitBtn7 = BotaoListaProdutos(this, "BitBtn7", QStringLiteral("Enviar Prod."), {613, 438, 100, 27});
    BitBtn8 = BotaoListaProdutos(this, "BitBtn8", QStringLiteral("Importar Prod."), {715, 438, 100, 27});
    BitBtn4->hide();
    // The packaging and movement consultation is a stock window, disabled while it is not registered.
    for (QPushButton* b : {BitBtn2, BitBtn3})
        b->setEnabled(static_cast<bool>(EmpresasDoProduto()));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { AbreEmpresasProdutos(QStringLiteral("Empresas")); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { AbreEmpresasProdutos(QStringLiteral("Movim")); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn7, &QPushButton::clicked, this, [] { protegido([] { AbreRelMercad(); }); });
    connect(BitBtn8, &QPushButton::clicked, this, [] { protegido([] { AbreRecebprod(); }); });
    btnExportar = BotaoListaProdutos(this, "btnExportar", QStringLiteral("Balança"), {817, 438, 96, 27});
    btnExportar->setToolTip(QStringLiteral("Incluir um registro na tabela de grupos."));
    connect(btnExportar, &QPushButton::clicked, this, [this] { protegido([&] { btnExportarClick(); }); });

    DBGridEmbalagem = new QTableView(this);
    DBGridEmbalagem->setObjectName(QStringLiteral("DBGridEmbalagem"));
    DBGridEmbalagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEmbalagem->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEmbalagem->setGeometry(1, 470, 912, 140);
    // The grid shows the shared store-row query itself, not a copy, so whatever closes or reopens
    // Qr_Merloj elsewhere shows here too.
    ModeloEmbalagem = new DataSetModel(DmQuiroval->Qr_Merloj, this);
    // Fields and titles are two lists paired by position, sixteen in each; a column added to one
    // needs its title at the same place in the other.
    ModeloEmbalagem->setColumns(
        {QStringLiteral("COR"), QStringLiteral("LOJA"), QStringLiteral("PRBASE"), QStringLiteral("SDATEST"),
         QStringLiteral("Disp1"), QStringLiteral("PEDCLIE"), QStringLiteral("DTULVND"), QStringLiteral("STATUS"),
         QStringLiteral("PEDFORN"), QStringLiteral("ESTMAX"), QStringLiteral("ESTMIN"), QStringLiteral("DTPREV"),
         QStringLiteral("CDSET"), QStringLiteral("DTINPER"), QStringLiteral("PRAT"), QStringLiteral("PALET")},
        {QStringLiteral("Embalagem"), QStringLiteral("Local"), QStringLiteral("Pr.Venda"), QStringLiteral("Estoque"),
         QStringLiteral("Disp."), QStringLiteral("Ped.Clie"), QStringLiteral("Dt.Ult.Venda"), QStringLiteral("Status"),
         QStringLiteral("Ped.Compra em aberto"), QStringLiteral("Est Máx."), QStringLiteral("Est Mín."),
         QStringLiteral("Prev.chegada"), QStringLiteral("Setor"), QStringLiteral("Dt.Início"), QStringLiteral("Prat."),
         QStringLiteral("Palet")});
    ModeloEmbalagem->bindView(DBGridEmbalagem);

    // The current row moves the hidden data-bound edit, whose change reopens the lower grid.
    connect(Dbg_Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { SeguiLinhaAtual(); });
    // A model reset clears the selection without emitting currentRowChanged, so a reopened list
    // needs this second connection to bring the lower grid along.
    connect(Modelo, &QAbstractItemModel::modelReset, this, [this] { SeguiLinhaAtual(); });

    // Asked once, while the window is built: an editor registered later would not enable these
    // buttons.
    const bool comEditor = static_cast<bool>(EditorDeProduto());
    TFrameBase1->TbIncluir->setEnabled(comEditor);
    TFrameBase1->TbAlterar->setEnabled(comEditor);
    TFrameBase1->Image2->setEnabled(comEditor);
    resize(922, 640);
}

TFrm_Produtos::~TFrm_Produtos()
{
    if (Frm_Produtos == this)
        Frm_Produtos = nullptr;
}

void TFrm_Produtos::showEvent(QShowEvent* event)
{
    // Qt sends a show event each time the window appears again, so the first one is told apart by
    // this flag. It is set before anything else runs, and the title, the colours and the technical
    // sheet are set up only once.
    const bool primeira = !iniciada_;
    iniciada_ = true;
    if (primeira && Frm_principal) {
        setWindowTitle(Modo.caption);
        Frm_principal->CoresDoGrid(DBGridEmbalagem);
    }
    TListaCadastro::showEvent(event);
    if (primeira) {
        // The technical sheet lives as long as the list.
        Frm_ficha = new TFrm_fichaMrc(this);
        // Comes after the base class has handled the event, so that the lower grid starts from the
        // row that is current by then.
        SeguiLinhaAtual();
    }
}

void TFrm_Produtos::RgSituacaoClick()
{
    setWindowTitle(Modo.caption);
    TFrameBase1->Label1->setText(Modo.rotulo);
    // SqlLista is changed as well as the query, so that the text kept for the list agrees with the
    // chosen situation. It is set before the guarded block and keeps the new text even when
    // opening fails.
    SqlLista = SqlListaProdutos(RgSituacao->ItemIndex());
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(SqlLista);
        // The parameter belongs to the text just set, so it is bound after setSql and before open.
        VinculaParametrosLista();
        Qr_Lista->open();
        Qr_Lista->first();
    });
}

// The base class gives the bare field name; the table or alias is added here because the search
// joins several tables.
QString TFrm_Produtos::ColunaPesquisa(int coluna) const
{
    return ColunaPesquisaProdutos(TListaCadastro::ColunaPesquisa(coluna));
}

// Takes the situation chosen at the moment, so a search stays within it, and orders by the
// searched column. SqlLista is left alone. There is no protegido here: an error goes on to the
// caller.
void TFrm_Produtos::PreparaPesquisa(const QString& campo)
{
    PesquisaListaProdutos(*Qr_Lista, RgSituacao->ItemIndex(), campo);
    VinculaParametrosLista();
    Qr_Lista->open();
    Qr_Lista->first();
    Dbg_Grid->resize(Dbg_Grid->width(), 442);
}

// `coluna` serves as column and as parameter name, so it must be a bare column of MERCAD. For
// CDMRC with active items the clause reads "Where MERCAD.CDMRC = :CDMRC and Mercad.status='A'".
// The kind is not part of it, so the item found may be of another kind and no TIPOPRODUTO is
// bound.
void TFrm_Produtos::FiltroRapido(const QString& coluna, const QString& texto)
{
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(kSelectPesquisaProdutos + QStringLiteral("Where MERCAD.") + coluna + QStringLiteral(" = :")
                         + coluna
                         + StatusListaProdutos(RgSituacao->ItemIndex(), " and Mercad.status='A' ",
                                               " and Mercad.status='I' "));
        Qr_Lista->setParam(coluna, texto);
        Qr_Lista->open();
        Qr_Lista->first();
    });
    // Lets the main window's search work on this list's query; the pointer stays owned by the
    // list.
    if (Frm_principal)
        Frm_principal->QueryPesquisa = Qr_Lista;
}

void TFrm_Produtos::Edt_codigoChange()
{
    FiltroRapido(QStringLiteral("CDMRC"), Edt_codigo->text());
}

void TFrm_Produtos::Edt_RefChange()
{
    FiltroRapido(QStringLiteral("CDMRCFRN"), Edt_Ref->text());
}

// Copies the current item's code into the hidden edit, which reopens the store rows when the code
// differs. With a closed query, no current row or no CDMRC field the text becomes empty, and the
// rows of the former item leave the lower grid.
void TFrm_Produtos::SeguiLinhaAtual()
{
    QString codigo;
    if (Qr_Lista->active() && Qr_Lista->recNo() >= 0)
        if (const Field* f = Qr_Lista->findField(QStringLiteral("CDMRC")))
            codigo = f->asString();
    DBEdit1->setText(codigo);
}

void TFrm_Produtos::AbreEmpresasProdutos(const QString& contexto)
{
    if (!EmpresasDoProduto() || ListaVazia())
        return;
    // A field the current select does not bring gives an empty text instead of an error.
    auto campo = [this](const char* nome) {
        const Field* f = Qr_Lista->findField(QString::fromLatin1(nome));
        return f ? f->asString() : QString();
    };
    // The values are taken into a record of their own before the window opens, so it does not
    // depend on the list's current row.
    const ProdutoConsultado produto{campo("CDMRC"), campo("CDMRCFRN"), campo("DESCRMERC"), campo("MARCA")};
    EmpresasDoProduto()(contexto, produto,
                        contexto == QLatin1String("Movim")
                            ? QStringLiteral("Movimento do Produto")
                            : QStringLiteral("Cadastramento de Embalagens do Produto: ") + produto.descricao);
    // The window leaves the shared store-row query closed: the grid below shows the product again.
    DBEdit1Change();
}

// Gives the shared query its text each time, so it does not matter which statement another window
// left in it. It runs on a change of the hidden edit and directly after windows that use the same
// query, when the code has not changed and no signal would come.
void TFrm_Produtos::DBEdit1Change()
{
    if (!DmQuiroval)
        return;
    Query& merloj = *DmQuiroval->Qr_Merloj;
    protegido([&] {
        merloj.close();
        merloj.setSql(kSqlMerlojProduto);
        merloj.setParam(QStringLiteral("produto"), DBEdit1->text());
        merloj.open();
    });
}

QColor TFrm_Produtos::CorTextoLinha(int linha) const
{
    // The status is read by row number with valueAt, not through the current record, so colouring
    // a row does not move the list. A closed query or a select without STATUS gives no colour.
    const Field* status = Qr_Lista->active() ? Qr_Lista->findField(QStringLiteral("STATUS")) : nullptr;
    return status ? CorTextoProduto(dbvalue::toString(Qr_Lista->valueAt(linha, status->index()))) : QColor();
}

void TFrm_Produtos::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // F2 ends here even when the kind has no help text; other keys go on to the base class.
    if (tecla == Qt::Key_F2) {
        if (!Modo.ajuda.isEmpty() && Frm_principal)
            Frm_principal->AjudaGenericaConsulta(windowTitle(), Modo.ajuda);
        return;
    }
    TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

bool TFrm_Produtos::eventFilter(QObject* watched, QEvent* event)
{
    // F2 is taken before the grid sees it, since a Qt item view treats it as its edit key.
    // Returning true ends the event, so the help is not asked for a second time by the base
    // class's filter.
    if (watched == Dbg_Grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        Dbg_GridKeyDown(Qt::Key_F2, static_cast<QKeyEvent*>(event)->modifiers());
        return true;
    }
    return TListaCadastro::eventFilter(watched, event);
}

// Returns whether the editor saved. `salvou` starts as false and keeps that value when the editor
// fails inside protegido. Without a registered editor nothing is changed, not even the mode.
bool TFrm_Produtos::AbreEditor(const QString& modo, const QString& codigo)
{
    const AbreEditorProduto& abre = EditorDeProduto();
    if (!abre)
        return false;
    // Set before the call, so that the mode is already there when the editor opens: "I" comes with
    // an empty code, "A" with the code of the current item.
    if (Frm_principal)
        Frm_principal->ModoEdicao = modo;
    bool salvou = false;
    protegido([&] { salvou = abre(this, codigo); });
    // The editor's per-store window may have left the shared store-row query closed.
    DBEdit1Change();
    return salvou;
}

void TFrm_Produtos::TFrameBase1TbIncluirClick()
{
    AbreEditor(QStringLiteral("I"), QString());
}

void TFrm_Produtos::TFrameBase1TbAlterarClick()
{
    // The empty list is refused before fieldByName reads the code from the current row.
    if (!EditorDeProduto() || ListaVazia())
        return;
    AbreEditor(QStringLiteral("A"), Qr_Lista->fieldByName(QStringLiteral("CDMRC")).asString());
}

bool TFrm_Produtos::PodeExcluir()
{
    // The store rows are checked first, and the base class is asked only when there are none, so a
    // product still held by a store is refused with a single message.
    if (!ProdutoSemEmpresas(ChaveAtual().value(0)) || !TListaCadastro::PodeExcluir())
        return false;
    QApplication::beep();
    return true;
}

// Code and description come from the list's current row, so the record has to be built while the
// list still stands on the item to be deleted.
RegistroAuditoria TFrm_Produtos::AuditoriaExclusao()
{
    return AuditoriaExclusaoProduto(Qr_Lista->fieldByName(QStringLiteral("CDMRC")).asString(), DescricaoAtual());
}

void TFrm_Produtos::ExcluiRegistro(Transaction& transacao)
{
    ExcluiProduto(transacao, ChaveAtual().value(0));
}

// ------------------------------------------------------------------ what the product lists share

QList<VerificacaoUso> VerificacoesUsoProduto()
{
    // A row of any store (active or not) keeps the item.
    return {{QStringLiteral("Merloj"), QStringLiteral("CdMrc = :CdMrc"),
             QStringLiteral("Existem empresas com este produto. A exclusão não será realizada.")},
            {QStringLiteral("MercPedfornec"), QStringLiteral("CdMrc = :CdMrc"),
             QStringLiteral("Existem pedidos de compra com este produto. A exclusão não será realizada.")},
            {QStringLiteral("MercPedVendas"), QStringLiteral("CdMrc = :CdMrc"),
             QStringLiteral("Existem pedidos de venda com este produto. A exclusão não será realizada.")}};
}

// The count goes through the main window, and one row is enough to refuse. The function shows the
// refusal itself, so a caller that gets false only has to stop.
bool ProdutoSemEmpresas(const QVariant& cdmrc)
{
    // A row of any store (active or not) keeps the item.
    if (Frm_principal
        && Frm_principal->TotalRegistros(QStringLiteral("Merloj"), QStringLiteral("CdMrc = :CdMrc"), {{QStringLiteral("CdMrc"), cdmrc}})
               > 0) {
        QApplication::beep();
        ui::message(QCoreApplication::applicationName(),
                    QStringLiteral("Existem empresas com este produto. A exclusão não será realizada."),
                    ui::Icon::Information, ui::Button::Ok);
        return false;
    }
    return true;
}

// The three deletes share the caller's transaction and nothing is committed here, so an error in
// one lets the caller undo them all.
void ExcluiProduto(Transaction& transacao, const QVariant& codigo)
{
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from MERCAD where CDMRC = :OLD_CDMRC"));
    q.setParam(QStringLiteral("OLD_CDMRC"), codigo);
    q.execSql();
    // The item's own composition, and every composition it is a part of.
    q.setSql(QStringLiteral("delete from COMPOSICAOMRC where CDMRC = :OLD_CDMRC OR CDMRC1=:OLD_CDMRC "));
    // The name stands twice in the statement and is set once. For item 10 it removes the rows
    // where 10 is the composed product and those where it is a component.
    q.setParam(QStringLiteral("OLD_CDMRC"), codigo);
    q.execSql();
    q.setSql(QStringLiteral("Delete from FotosProdutos where CDMRC=:CDMRC"));
    q.setParam(QStringLiteral("CDMRC"), codigo);
    q.execSql();
}

// The base class goes first, since the columns below are added to the report it prepares. The tax
// values live in a member because the report's expressions read them later, while printing.
void TFrm_Produtos::MontaRelatorio()
{
    TListaCadastro::MontaRelatorio();
    ColunasRelatorioProdutos(QuickRep1, *Qr_Lista, impostosLinha_);
}

// Adds the price and tax columns to a list report. The expressions keep references to `lista` and
// `impostos`, so both must live until the report has been printed. They are worked out for each
// row from the query's current record.
void ColunasRelatorioProdutos(report::Report& relatorio, Query& lista, ImpostosLinhaProduto& impostos)
{
    report::Band& cab = relatorio.pageHeader();
    cab.addLabel(QStringLiteral("Custo"), 370, 76).bold();
    cab.addLabel(QStringLiteral("Venda"), 450, 76).bold();
    cab.addLabel(QStringLiteral("Margem"), 540, 76).bold();

    // Two lines of print per item: cost, sale price and margin at height 0, the tax data at height
    // 18.
    report::Band& linha = relatorio.detail(36);
    linha.addExpression(
             [&lista] {
                 const double custo = lista.fieldByName(QStringLiteral("CUSTO")).asFloat();
                 return custo > 0 ? br::number(custo, 4, true) : QStringLiteral("0,0000");
             },
             370, 0, 76)
        .alignRight();
    linha.addLabel(QStringLiteral("R$"), 450, 0);
    linha.addField(QStringLiteral("PRVENDA1"), 466, 0, 64).format(QStringLiteral("#,##0.00")).alignRight();
    linha.addLabel(QStringLiteral("%"), 540, 0);
    // The figure is the cost as a percentage of the sale price: a cost of 50 and a price of 80
    // give 62.5. Both must be above zero, which also keeps the division from a zero price;
    // otherwise a fixed zero is printed.
    linha.addExpression(
             [&lista] {
                 const double custo = lista.fieldByName(QStringLiteral("CUSTO")).asFloat();
                 const double venda = lista.fieldByName(QStringLiteral("PRVENDA1")).asFloat();
                 return custo > 0 && venda > 0 ? br::number(custo / venda * 100, 2, true) : QStringLiteral("0,00");
             },
             552, 0, 60)
        .alignRight();
    linha.addLabel(QStringLiteral("NCM :"), 90, 18);
    linha.addExpression([&impostos] { return impostos.ncm; }, 130, 18, 100);
    linha.addLabel(QStringLiteral("Pis :"), 240, 18);
    linha.addExpression([&impostos] { return impostos.pis; }, 275, 18, 40);
    linha.addLabel(QStringLiteral("Cofins :"), 330, 18);
    linha.addExpression([&impostos] { return impostos.cofins; }, 385, 18, 40);
    // Runs before each item's band and refills the three values, which the expressions above then
    // print. Each one is a lookup of its own in IMPOSTOMERC, so an item costs three queries.
    linha.beforePrint = [&impostos, &lista](report::Band&, bool&) {
        const QString codigo = lista.fieldByName(QStringLiteral("CDMRC")).asString();
        Database& db = lista.database();
        impostos.ncm = BuscaCampoSemTrim(QStringLiteral("NCM"), QStringLiteral("CDMRC"), QStringLiteral("IMPOSTOMERC"), db, codigo);
        impostos.pis = BuscaCampoSemTrim(QStringLiteral("TIPOPIS"), QStringLiteral("CDMRC"), QStringLiteral("IMPOSTOMERC"), db, codigo);
        impostos.cofins = BuscaCampoSemTrim(QStringLiteral("ESPECIECOFINS"), QStringLiteral("CDMRC"),
                                         QStringLiteral("IMPOSTOMERC"), db, codigo);
    };
}

void TFrm_Produtos::BitBtn1Click()
{
    // Frm_ficha is created at the window's first show, so the pointer is tested as well as the
    // list.
    if (ListaVazia() || !Frm_ficha)
        return;
    Frm_ficha->MemObs->setPlainText(Qr_Lista->fieldByName(QStringLiteral("OBS")).asString());
    Frm_ficha->setWindowTitle(QStringLiteral("Consulta Produto: ") + DescricaoAtual());
    ui::modal(Frm_ficha);
}

void TFrm_Produtos::BitBtn4Click()
{
    if (ListaVazia())
        return;
    AbreConsultaCotacao(ChaveAtual().value(0).toString(), DescricaoAtual());
}

void TFrm_Produtos::BitBtn5Click()
{
    if (!AvisoUsuario(QStringLiteral("Deseja desmarcar todos os produtos ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // Every item of every kind: the exchange file takes the marked ones of all kinds.
    GravaMarcaExportacao(QStringLiteral("update mercad set prcd='' "), QVariant());
}

void TFrm_Produtos::BitBtn6Click()
{
    if (ListaVazia())
        return;
    if (!AvisoUsuario(QStringLiteral("Deseja exportar este produto ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // Marks only the current item; the mark stays on the others, so repeated use gathers several
    // products.
    GravaMarcaExportacao(QStringLiteral("update mercad set prcd='X' where cdmrc=:cdmrc "), ChaveAtual().value(0));
}

// Runs in the list's own transaction, in the order write, commit, reopen, so the grid shows the
// marks as saved. When the statement fails the function returns before the commit and the list is
// not reopened.
void TFrm_Produtos::GravaMarcaExportacao(const QString& sql, const QVariant& codigo)
{
    Transaction& t = Qr_Lista->transaction();
    try {
        Query q(t.database(), t);
        q.setSql(sql);
        // An invalid QVariant means that the statement has no :cdmrc, as in the one that clears
        // every mark.
        if (codigo.isValid())
            q.setParam(QStringLiteral("cdmrc"), codigo);
        q.execSql();
    }
    catch (const std::exception& e) {
        // The cancelling comes before the error is handled, so the failed write is not left
        // pending meanwhile.
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        TrataErro(e);
        return;
    }
    GravaTransacao(t);
    ReabreLista();
}

// Closes the shared queries the product windows use, the store rows among them, once the base
// class has handled the event. The module, or a query in it, may be null and is then passed over.
void TFrm_Produtos::closeEvent(QCloseEvent* event)
{
    TListaCadastro::closeEvent(event);
    if (!DmQuiroval)
        return;
    for (Query* q : {DmQuiroval->Qr_Grupos, DmQuiroval->Qr_SGrupos, DmQuiroval->Qr_Setor, DmQuiroval->Qr_PlanoDeContas,
                     DmQuiroval->Qr_Unidade, DmQuiroval->Qr_Aliquota, DmQuiroval->Qr_Clasfisc, DmQuiroval->Qr_OpFiscal,
                     DmQuiroval->Qr_Merloj, DmQuiroval->Qr_CotacaoMrc, DmQuiroval->Qr_ComposicaoMrc})
        if (q)
            q->close();
}

// ------------------------------------------------------------------ the shop scale's files

QList<ItemBalanca> ItensBalancaProdutos(Database& db, int* selecionados)
{
    Query q(db);
    // The plain join on GRUPO leaves out items without a group, and only active items of groups
    // marked 'S' come through. Unit, parent and parent's unit are left joins, so an item lacking
    // them still arrives and is judged by the loop.
    q.setSql(QStringLiteral(
        "select M.CDMRC, M.DESCRMERC, M.CDMRCPAI, M.PRVENDA1, G.DESCRGRUPO, U.DESCRUND, UP.DESCRUND as DESCRUNDPAI"
        " from MERCAD M join GRUPO G on G.CDGRUPO = M.CDGRUPO"
        " left join UNIDADE U on U.CDUND = M.CDUND"
        " left join MERCAD P on P.CDMRC = M.CDMRCPAI"
        " left join UNIDADE UP on UP.CDUND = P.CDUND"
        " where G.EXPORTABALANCA = 'S' and M.STATUS = 'A'"
        " order by M.CDMRC"));
    QList<ItemBalanca> itens;
    int linhas = 0;
    for (q.open(); !q.eof(); q.next()) {
        // Counted before the unit is looked at, so `selecionados` may be larger than the list
        // returned.
        ++linhas;
        QString unidade = q.fieldByName(QStringLiteral("DESCRUND")).asString();
        // An item weighed as a variant of another takes its parent's unit.
        if (unidade != QLatin1String("KG") && !q.fieldByName(QStringLiteral("CDMRCPAI")).asString().trimmed().isEmpty())
            unidade = q.fieldByName(QStringLiteral("DESCRUNDPAI")).asString();
        // An item in "KG" keeps its unit; one in "UN" whose parent is in "KG" is taken as "KG";
        // one in "UN" without a parent is left out, though it was counted. The comparison is
        // exact, so another spelling of the unit does not pass.
        if (unidade != QLatin1String("KG"))
            continue;
        const QString cdmrc = q.fieldByName(QStringLiteral("CDMRC")).asString();
        const Field& preco = q.fieldByName(QStringLiteral("PRVENDA1"));
        // A missing price goes out as zero with two decimals instead of dropping the item. The
        // field values are copied into the entry before the query moves on.
        itens.append({cdmrc, CodigoBalancaProduto(cdmrc), q.fieldByName(QStringLiteral("DESCRMERC")).asString(),
                      preco.isNull() ? Decimal(0, 2) : preco.asDecimal(),
                      q.fieldByName(QStringLiteral("DESCRGRUPO")).asString(), unidade});
    }
    // The count is optional: a caller that needs only the items passes null.
    if (selecionados)
        *selecionados = linhas;
    return itens;
}

void TFrm_Produtos::btnExportarClick()
{
    ExportaBalancaProdutos(*Qr_Lista);
}

// Asks for confirmation with both totals before any file is written. It needs DmQuiroval for the
// database, and `lista` only for the first total.
void ExportaBalancaProdutos(Query& lista)
{
    const QString pasta = QString::fromLatin1(kPastaBalancaProdutos);
    // The count is read with the query at its end, then the list goes back to the first row, so
    // the user's former position is not kept. It covers the rows of the list as it is filtered
    // now.
    lista.last();
    const int noEstoque = lista.recordCount();
    lista.first();
    int aExportar = 0;
    // The items are gathered before the question because it shows their count. That count includes
    // items the unit check drops, so fewer may be written.
    const QList<ItemBalanca> itens = ItensBalancaProdutos(DmQuiroval->DbQuiroval, &aExportar);
    const QString pergunta = QStringList{
        QStringLiteral("Confirma exportacao de Produtos para Balanca Filizola?"),
        QStringLiteral("Pasta destino = ") + pasta,
        QStringLiteral("Serão exportados grupos marcados com \"S\" no"),
        QStringLiteral("cadastro de Grupos e que tenham a unidade como KG"),
        QStringLiteral("Total de itens no estoque: ") + QString::number(noEstoque),
        QStringLiteral("Total de itens a exportar: ") + QString::number(aExportar),
    }.join(QLatin1Char('\r'));
    // No is the default button, so a hasty Enter does not export.
    if (ui::message(QStringLiteral("Exporta para Balança"), pergunta, ui::Icon::Question, ui::Button::Yes | ui::Button::No,
                    ui::Button::No) != ui::Button::Yes)
        return;
    QString erro;
    // On failure the reason comes back in `erro`, is shown to the user, and the closing message is
    // not reached.
    if (!GravaArquivosBalanca(itens, pasta, LinhaItemBalanca::ComBrancosNoFim, &erro)) {
        AvisoUsuario(erro, QStringLiteral("OK"), QStringLiteral("E"));
        return;
    }
    // The file name is joined to the folder with nothing between them, so kPastaBalancaProdutos
    // has to end in a separator for the path shown to be right.
    AvisoUsuario(QStringLiteral("Exportacao de Produtos para Balanca Encerrada\rDestino = ") + pasta
                     + QStringLiteral("cadtxt.txt\rVerifique sistema na Balanca"),
                 QStringLiteral("OK"), QStringLiteral("I"));
}
