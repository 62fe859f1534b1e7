/*
 * Shows the product list with a panel below it giving the current item's photo, first sale price,
 * unit, group and stock in the current store. A change of row or a reload of the grid copies the
 * row's code into a hidden edit, and that edit's handler refills the panel, partly from the list's
 * row and partly by fresh reads of the database. The status buttons and the column search replace
 * the text of the list's query, bind its parameters again and reopen it. List and panel work on
 * queries owned by the data module, so it must exist before the window is built. A constructor
 * flag chooses between the reduced list and a variant that keeps the register's buttons.
 */
#include "products/Produtos1.h"

#include "core/Cores.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "products/FICHAMRC.h"
#include "products/Produtos.h"
#include "products/TelaMrc.h"
#include "products/TelaMrc1.h"
#include "registers/FuncBase.h"

#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

// Set by the menu entry just before the window is shown, and put back to null by the destructor of
// the window it points to.
TFrm_Produtos1* Frm_Produtos1 = nullptr;

// ------------------------------------------------------------------ the side panel

TPainelProduto::TPainelProduto(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PnlProduto"));
    auto* g = new QGridLayout(this);
    auto* quadro = new QFrame(this);
    quadro->setFrameShape(QFrame::Box);
    // The frame leaves two pixels around the photo on each side: 2 + 300 + 2 = 304 wide and 2 +
    // 225 + 2 = 229 high.
    quadro->setFixedSize(304, 229);
    Image1 = new QLabel(quadro);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(2, 2, 300, 225);
    LblNaoTem = new QLabel(QString::fromUtf8("Este produto não tem foto"), quadro);
    LblNaoTem->setObjectName(QStringLiteral("LblNaoTem"));
    LblNaoTem->setGeometry(60, 100, 200, 20);
    // The photo beside the values, not over them: the panel is as tall as the photo.
    g->addWidget(quadro, 0, 2, 9, 1, Qt::AlignTop);
    // Each field takes two grid rows, the label in `linha` and the edit below it, so calls must
    // step by two: "Est Max" at row 2 has its edit in row 3, and "Unidade" starts at row 4.
    const auto valor = [&](const char* nome, const char* rotulo, int linha, int coluna) {
        auto* e = new TCurencyEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, coluna);
        g->addWidget(e, linha + 1, coluna);
        return e;
    };
    const auto texto = [&](const char* nome, const char* rotulo, int linha) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0, 1, 2);
        g->addWidget(e, linha + 1, 0, 1, 2);
        return e;
    };
    edt_Preco1 = valor("edt_Preco1", "Preço venda 1", 0, 0);
    edt_QtdAtual = valor("edt_QtdAtual", "Qtd atual Estoque", 0, 1);
    edt_EstMin = valor("edt_EstMin", "Est Min", 2, 0);
    edt_EstMax = valor("edt_EstMax", "Est Max", 2, 1);
    edt_Unidade = texto("edt_Unidade", "Unidade", 4);
    edt_Grupo = texto("edt_Grupo", "Grupo", 6);
    // The last edit sits in row 7; the empty row 8 takes the spare height and keeps the fields
    // together at the top.
    g->setRowStretch(8, 1);
}

// The caller passes what the list's row already holds; photo path, unit and group descriptions and
// stock are looked up here. With an empty code the photo and stock lookups are skipped, so the
// stock fields show zero instead of the previous item's values.
void TPainelProduto::Mostra(const QString& cdmrc, double preco1, const QString& cdund, const QString& cdgrupo)
{
    Database& db = DmQuiroval->DbQuiroval;
    const QString caminho = cdmrc.isEmpty()
        ? QString()
        : BuscaCampo(QStringLiteral("CAMINHOFOTO"), QStringLiteral("CDMRC"), QStringLiteral("FOTOSPRODUTOS"), db, cdmrc);
    // A path whose file cannot be read shows the missing photo, as no path does.
    const bool temFoto = MostraFotoMrc(Image1, {LblNaoTem}, caminho);
    Image1->setVisible(temFoto);
    edt_Preco1->setValue(preco1);
    edt_Unidade->setText(BuscaCampo(QStringLiteral("DescrUnd"), QStringLiteral("CdUnd"), QStringLiteral("UNIDADE"), db, cdund));
    edt_Grupo->setText(BuscaCampo(QStringLiteral("DescrGrupo"), QStringLiteral("CdGrupo"), QStringLiteral("GRUPO"), db, cdgrupo));
    // These zeros stay when the item has no MERLOJ row for the current store.
    double saldo = 0, minimo = 0, maximo = 0;
    if (!cdmrc.isEmpty()) {
        // An auxiliary query of the data module, not one of the panel's own: it is closed before
        // its text is replaced and again once the values are read, so nothing may rely on its
        // earlier contents.
        Query& q = *DmQuiroval->IbqAux;
        q.close();
        // Only the first row is read, so the order decides which one is shown: rows with a null or
        // empty COR come first, then the others by COR. With one row at COR null and 5 in stock
        // and another at COR "B" and 8, the panel shows 5, not 13.
        q.setSql(QStringLiteral("select SDATEST, ESTMIN, ESTMAX from MERLOJ where CDMRC = :CDMRC and LOJA = :LOJA"
                                " order by case when coalesce(COR, '') = '' then 0 else 1 end, COR"));
        q.setParam(QStringLiteral("CDMRC"), cdmrc);
        q.setParam(QStringLiteral("LOJA"), Frm_principal->CodigoEmpresa());
        q.open();
        if (!q.eof()) {
            saldo = q.field(0).asFloat();
            minimo = q.field(1).asFloat();
            maximo = q.field(2).asFloat();
        }
        q.close();
    }
    edt_QtdAtual->setValue(saldo);
    edt_EstMin->setValue(minimo);
    edt_EstMax->setValue(maximo);
}

// ------------------------------------------------------------------ the list

TFrm_Produtos1::TFrm_Produtos1(QWidget* parent) : TFrm_Produtos1(false, parent) {}

// The base works directly on the data module's Qr_Produtos, so this window shares that query's
// state with any other user of it. The public constructor passes false, which gives the reduced
// list.
TFrm_Produtos1::TFrm_Produtos1(bool comAcoesDoCadastro, QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Produtos, parent)
{
    setObjectName(comAcoesDoCadastro ? QStringLiteral("Frm_Produtos3") : QStringLiteral("Frm_Produtos1"));
    const ModoListaProdutos& modo = ModoDoTipoProduto(QStringLiteral("Produto"));
    Tabela = QStringLiteral("MERCAD");
    CampoChave = QStringLiteral("CDMRC");
    CampoDescricao = QStringLiteral("DESCRMERC");
    TituloBarra = modo.rotulo;
    TextoAjuda = modo.ajuda;
    const auto col = [](const char* campo, const char* titulo) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo)};
    };
    // The name in bold maroon; the list for changing price 1 marks the supplier's reference too.
    const QColor marrom = CorQt(cores::clMaroon);
    // Finished before the column list is built, because the list takes a copy and a later change
    // to this variable would not reach it.
    ColunaLista referencia = col("CDMRCFRN", "Referência do fornecedor");
    if (!comAcoesDoCadastro)
        referencia.destaca(marrom);
    // The order matters beyond the display: the register variant retitles the price by its
    // position, 4 counting from 0. A column inserted before PRVENDA1 needs that index changed too.
    Colunas = {col("CDMRC", "Código"), col("DESCRMERC", "Descrição").destaca(marrom), col("FANTASIAFORNEC", "Fornecedor"),
               referencia, col("PRVENDA1", "Preço de venda 1"), col("CDUND", "Unidade"),
               col("CDALIQUOTA", "Aliquota de ICMS"), col("CLASFISC", "Classificação Fiscal"),
               col("CDMRCREDUZIDO", "Cód Reduzido"), col("CDGRUPO", "Grupo"), col("CDSGRUP", "SubGrupo"),
               col("CUSTO", "Pr.Custo"), col("CUSTOMED", "Custo Médio"), col("COMISSAOPRODVENDA", "Comissão do produto"),
               col("BALANCA", "Balança"), col("OBS1", "Observação"), col("VALIDADE", "Data de validade"),
               col("MARCA", "Marca"), col("MODELO", "Modelo"), col("USUARIO", "Cadastrado por"), col("DATACAD", "Em"),
               col("USUARIOALT", "Alterado por"), col("DATAUA", "Em")};
    SqlLista = SqlListaProdutos(0);
    ParametrosLista.insert(QStringLiteral("TIPOPRODUTO"), modo.letra);
    // The grid ends at 108 + 199 = 307, just above the status buttons at 312; those end at 352 and
    // the panel starts at 356. A taller grid means moving both down. The first show applies the
    // same two numbers again.
    GridTop = 108;
    GridAltura = 199;
    if (comAcoesDoCadastro) {
        Colunas[4].titulo = QStringLiteral("Pr. venda 1");
        Colunas.append(col("DESCONTO", "Preço promocional"));
    } else {
        TFrameBase1->TbIncluir->hide();
        TFrameBase1->TbExcluir->hide();
        TFrameBase1->Tblistar->hide();
    }
    if (MostraHint() != QLatin1String("N"))
        AdicionaDica(Dbg_Grid, 1, QStringLiteral("Clique no título do campo para \rcolocar na ordem desejada"),
                     QString::fromUtf8("Informação"));
    Dbg_Grid->setToolTip(QString::fromUtf8("Clique no título do campo para colocar na ordem desejada."));

    RgSituacao = CriaSelecaoSituacao(this);
    RgSituacao->setTitle(QStringLiteral("Selecionar os registros "));
    RgSituacao->setGeometry(1, 312, 260, 40);
    // The clicked signal comes from the user's action and not from setChecked, so selecting a
    // button in code does not reload the list.
    for (QRadioButton* b : RgSituacao->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RgSituacaoClick(); });
    // The navigator gets a function instead of the pointer, so it asks for the list's query when
    // it needs it.
    DBNavigator1 = CriaNavegador(this, "DBNavigator1", {268, 320, 128, 25}, [this]() -> DataSet* { return Qr_Lista; });

    db_Codigo = new QLineEdit(this);
    db_Codigo->setObjectName(QStringLiteral("db_Codigo"));
    db_Codigo->hide();
    connect(db_Codigo, &QLineEdit::textChanged, this, [this] { db_CodigoChange(); });
    Painel = new TPainelProduto(this);
    Painel->setGeometry(1, 356, 920, 260);

    // Both signals are needed: when the model is reset, the selection model clears itself without
    // reporting a row change, and the panel would keep the old item. They are connected last
    // because the handler uses the hidden edit and the panel.
    connect(Dbg_Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { SegueLinhaAtual(); });
    connect(Modelo, &QAbstractItemModel::modelReset, this, [this] { SegueLinhaAtual(); });
    resize(922, 640);
}

TFrm_Produtos1::~TFrm_Produtos1()
{
    // Deleted here, while this object's members still exist; left to the parent's clean-up, the
    // editor would be destroyed only after them.
    delete Frm_DetalhesMrc1;
    // A newer list may already have taken the global pointer, so only the window it points to
    // clears it.
    if (Frm_Produtos1 == this)
        Frm_Produtos1 = nullptr;
}

void TFrm_Produtos1::showEvent(QShowEvent* event)
{
    // A window can receive several show events. The flag keeps the title, the note window and the
    // grid's placing to the first one.
    const bool primeira = !iniciada_;
    iniciada_ = true;
    if (primeira)
        setWindowTitle(ModoDoTipoProduto(QStringLiteral("Produto")).caption);
    TListaCadastro::showEvent(event);
    if (primeira) {
        // The note window the editor's "Ficha" shows lives as long as the list.
        Frm_ficha = Frm_fichaMrc = new TFrm_fichaMrc(this);
        Dbg_Grid->move(Dbg_Grid->x(), 108);
        Dbg_Grid->resize(Dbg_Grid->width(), 199);
        SegueLinhaAtual();
    }
}

void TFrm_Produtos1::RgSituacaoClick()
{
    const ModoListaProdutos& modo = ModoDoTipoProduto(QStringLiteral("Produto"));
    setWindowTitle(modo.caption);
    TFrameBase1->Label1->setText(modo.rotulo);
    // The text is kept in SqlLista as well as given to the query. Parameters are bound after
    // setSql because they belong to the new text, and before the opening that uses them.
    SqlLista = SqlListaProdutos(RgSituacao->ItemIndex());
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(SqlLista);
        VinculaParametrosLista();
        Qr_Lista->open();
        Qr_Lista->first();
    });
}

QString TFrm_Produtos1::ColunaPesquisa(int coluna) const
{
    return ColunaPesquisaProdutos(TListaCadastro::ColunaPesquisa(coluna));
}

void TFrm_Produtos1::PreparaPesquisa(const QString& campo)
{
    // Passing the current filter keeps a search among inactive items on inactive items. The call
    // only prepares the text, so binding and opening must follow it here.
    PesquisaListaProdutos(*Qr_Lista, RgSituacao->ItemIndex(), campo);
    VinculaParametrosLista();
    Qr_Lista->open();
    Qr_Lista->first();
}

QColor TFrm_Produtos1::CorTextoLinha(int linha) const
{
    // Painting can ask for a colour while the query is closed or lacks STATUS; an invalid QColor
    // then stands for no colour of its own.
    const Field* status = Qr_Lista->active() ? Qr_Lista->findField(QStringLiteral("STATUS")) : nullptr;
    return status ? CorTextoProduto(dbvalue::toString(Qr_Lista->valueAt(linha, status->index()))) : QColor();
}

void TFrm_Produtos1::SegueLinhaAtual()
{
    // Stays empty when the list is closed or has no current record, which empties the panel.
    QString codigo;
    if (Qr_Lista->active() && Qr_Lista->recNo() >= 0)
        if (const Field* f = Qr_Lista->findField(QStringLiteral("CDMRC")))
            codigo = f->asString();
    // QLineEdit sends no textChanged when the text stays the same, so the handler is called
    // directly. Otherwise, after altering item "10" from price 5 to 6, the panel would still show
    // 5.
    if (db_Codigo->text() == codigo)
        db_CodigoChange();
    else
        db_Codigo->setText(codigo);
}

void TFrm_Produtos1::db_CodigoChange()
{
    protegido([&] {
        // Without a row the fields are not touched, and the panel gets empty texts and a zero
        // price.
        const bool linha = Qr_Lista->active() && !db_Codigo->text().isEmpty();
        const auto campo = [&](const char* c) { return linha ? Qr_Lista->fieldByName(QString::fromLatin1(c)).asString() : QString(); };
        Painel->Mostra(db_Codigo->text(), linha ? Qr_Lista->fieldByName(QStringLiteral("PRVENDA1")).asFloat() : 0.0,
                       campo("CDUND"), campo("CDGRUPO"));
    });
}

void TFrm_Produtos1::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    // Set before the editor is created, so the mode is already in place when its constructor runs.
    Frm_principal->ModoEdicao = QStringLiteral("A");
    Frm_DetalhesMrc1 = new TFrm_DetalhesMrc1(this);
    ui::modal(Frm_DetalhesMrc1);
    // The row is usually the same after the editor closes, but its photo or stock may have
    // changed, so the panel is filled again.
    SegueLinhaAtual();
}

void TFrm_Produtos1::closeEvent(QCloseEvent* event)
{
    TListaCadastro::closeEvent(event);
    // The data module may already be gone when the window closes, and its queries must not be
    // reached through a null pointer.
    if (!DmQuiroval)
        return;
    for (Query* q : {DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Grupos, DmQuiroval->Qr_SGrupos, DmQuiroval->Qr_Setor,
                     DmQuiroval->Qr_PlanoDeContas, DmQuiroval->Qr_Unidade, DmQuiroval->Qr_Aliquota, DmQuiroval->Qr_Clasfisc,
                     DmQuiroval->Qr_OpFiscal, DmQuiroval->Qr_Merloj, DmQuiroval->Qr_CotacaoMrc, DmQuiroval->Qr_ComposicaoMrc})
        if (q)
            q->close();
    // The global pointer is dropped only if it still names this list's note window; the window
    // itself remains a child of the list and goes with it.
    if (Frm_fichaMrc == Frm_ficha)
        Frm_fichaMrc = nullptr;
}

void RegistraListaPrecoVenda1()
{
    // Only the entry is registered here. The window is built when the entry is chosen, since its
    // constructor needs the data module, and the main window's context and types are set before
    // that.
    RegistraEntradaMenu(QStringLiteral("AlterarPrecoVenda1"), [](TFrm_principal& p) {
        p.ContextoMenu = QStringLiteral("Tabelas");
        p.TipoProduto = QStringLiteral("Produto");
        p.TipoFornecedor = QStringLiteral("Fornecedores");
        Frm_Produtos1 = new TFrm_Produtos1;
        ui::modal(Frm_Produtos1);
    });
}
