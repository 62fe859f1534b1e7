/*
 * Runs a modal lookup: a grid over a query where the clerk types to reach a row, clicks a heading
 * to sort and search by it, and picks a row whose key and description go into the caller's
 * controls. AbreBusca does the complete set-up; MostraBuscaOrdenada sorts and shows a window
 * already prepared. IBQuery1, SqlOriginal and ColunaOrdem are the state they share: the query, the
 * statement a heading click starts again from, and the column typing searches. Setting a query
 * builds the grid's model, whose reset sets the column widths.
 */
#include "core/UnitTelaCampo.h"
#include "core/BuscaOrdenada.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/PesqGeral.h"
#include "core/UnitUtil.h"
#include "db/DataSetModel.h"
#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>

#include <algorithm>

TFrm_TelaCampo* Frm_TelaCampo = nullptr;

namespace {

// The lookup whose query and SQL the main window's OrdenaPesquisa works on.
TFrm_TelaCampo* g_registrada = nullptr;

// A label sends no click signal: the picture reacts because the constructor installs the event
// filter on it.
QLabel* figura(QWidget* parent, QStyle::StandardPixmap qual, const QString& nome)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nome);
    l->setPixmap(parent->style()->standardIcon(qual).pixmap(24, 24));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}


// The user's row colours and fonts (CoresDoGrid fills them in), and over them the text colour the
// model gives, which the products lookup paints by stock.
class TCoresTelaCampo : public TCoresGrade {
public:
    using TCoresGrade::TCoresGrade;

protected:
    // The base goes first, since it sets the user's colours and would otherwise overwrite this
    // one. A row without a model colour gives an empty variant, which fails the test and keeps the
    // user's colour.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        TCoresGrade::initStyleOption(option, index);
        const QVariant cor = index.data(Qt::ForegroundRole);
        if (cor.canConvert<QColor>() && cor.value<QColor>().isValid())
            option->palette.setColor(QPalette::Text, cor.value<QColor>());
    }
};

// The column of an order by one column (" order by m.CIDADE": "CIDADE"), the one typing searches;
// empty for any other order.
QString ColunaDaOrdemTelaCampo(const QString& ordem)
{
    // The table prefix is dropped. Two columns, as in " order by m.CIDADE, m.NOME", or a trailing
    // "desc" do not match and give an empty name.
    static const QRegularExpression umaColuna(QStringLiteral("^\\s*order\\s+by\\s+(?:\\w+\\.)?(\\w+)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = umaColuna.match(ordem);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

TFrm_TelaCampo::TFrm_TelaCampo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_TelaCampo"));
    // The window frees itself once closed, so it is created with new and must not be used after
    // ui::modal returns.
    setAttribute(Qt::WA_DeleteOnClose);

    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->horizontalHeader()->setSectionsClickable(true);
    DBGrid->horizontalHeader()->setHighlightSections(false);
    DBGrid->verticalHeader()->setDefaultSectionSize(DBGrid->fontMetrics().height() + 4);
    // The filter sees Enter, Esc and letters before the grid does, which would otherwise run its
    // own keyboard search.
    DBGrid->installEventFilter(this);
    DBGrid->setItemDelegate(new TCoresTelaCampo(DBGrid));
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { DBGridDblClick(); });
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { DBGridTitleClick(c); });

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Panel);

    // The navigator asks for the query at each use, so it follows a later DefineQuery to the
    // caller's query.
    DBNavigator1 = CriaNavegador(Panel2, "DBNavigator1", {8, 8, 160, 28}, [this]() -> DataSet* { return IBQuery1; });

    ImgIncluir = figura(Panel2, QStyle::SP_FileDialogNewFolder, QStringLiteral("ImgIncluir"));
    ImgIncluir->setGeometry(400, 6, 28, 32);
    ImgIncluir->installEventFilter(this);
    spdIncluir = new QPushButton(QStringLiteral("Incluir"), Panel2);
    spdIncluir->setObjectName(QStringLiteral("spdIncluir"));
    spdIncluir->setAutoDefault(false);
    spdIncluir->setGeometry(430, 6, 80, 32);
    connect(spdIncluir, &QPushButton::clicked, this, [this] { spdIncluirClick(); });

    Image3 = figura(Panel2, QStyle::SP_DialogCloseButton, QStringLiteral("Image3"));
    Image3->installEventFilter(this);
    SpeedButton1 = new QPushButton(QStringLiteral("Sair"), Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    LblComoPesquisar = new QLabel(this);
    LblComoPesquisar->setObjectName(QStringLiteral("LblComoPesquisar"));
    LblComoPesquisar->setWordWrap(true);

    DataSource1 = new DataSource(nullptr, this);
    // Connected before the first DefineQuery, whose setDataSet is what builds the model through
    // this signal.
    connect(DataSource1, &DataSource::dataSetChanged, this, [this] { ligaGrade(); });
    // Without the data module there is no query of the window's own, and IBQuery1 must come from
    // the caller through DefineQuery.
    if (DmQuiroval) {
        propria_ = new Query(DmQuiroval->DbQuiroval, this);
        propria_->setObjectName(QStringLiteral("IBQuery1"));
        DefineQuery(propria_);
    }
    DefineGeometria();
}

TFrm_TelaCampo::~TFrm_TelaCampo()
{
    // The window's own query goes first, while the grid and its model still stand.
    if (modelo_)
        disconnect(modelo_, nullptr, this, nullptr);
    // A model reset caused by this delete no longer reaches larguras(), as the connection was cut
    // above. A query given by a caller is not freed here.
    delete propria_;
    if (Frm_TelaCampo == this)
        Frm_TelaCampo = nullptr;
    // A lookup opened later may have registered itself meanwhile; its registration must survive
    // the closing of this one.
    if (g_registrada == this) {
        g_registrada = nullptr;
        if (Frm_principal)
            Frm_principal->RegistraPesquisaAtual(nullptr, nullptr);
    }
}

void TFrm_TelaCampo::DefineGeometria(int topo, int altura, int largura)
{
    setGeometry(105, topo, largura, altura);
    DBGrid->setGeometry(0, 0, 915, 532);
    Panel2->setGeometry(0, 530, 908, 44);
    Image3->move(785, 6);
    SpeedButton1->setGeometry(815, 6, 80, 32);
    // The hint takes what is left below the buttons, with 20 pixels as the least: a height of 640
    // leaves it 64, a height of 580 leaves it 20.
    LblComoPesquisar->setGeometry(8, 576, 900, std::max(altura - 576, 20));
}

void TFrm_TelaCampo::DefineQuery(Query* query)
{
    IBQuery1 = query;
    // Callers sort through the main window before they show the window (OrdenaPesquisa).
    if (Frm_principal) {
        // The main window is handed the address of a member, so the destructor has to withdraw the
        // registration before this object is gone.
        Frm_principal->RegistraPesquisaAtual(query, &SqlOriginal);
        g_registrada = this;
    }
    if (DataSource1->dataSet() == query)
        ligaGrade();
    else
        DataSource1->setDataSet(query);   // ligaGrade through dataSetChanged
}

void TFrm_TelaCampo::ligaGrade()
{
    DataSet* ds = DataSource1->dataSet();
    // The same dataset keeps its model, so a repeated call does not rebuild the grid.
    if (modelo_ && modelo_->dataSet() == ds)
        return;
    DataSetModel* antigo = modelo_;
    // Emptied while the change is under way, so that larguras() finds no model. The old one is
    // deleted further down, after the grid has been given its new model or none, and the view is
    // not left on a freed model.
    modelo_ = nullptr;
    if (ds) {
        modelo_ = new DataSetModel(ds, this);
        modelo_->setRoleRule([this](int linha, int papel) { return corDaLinha(linha, papel); });
        modelo_->bindView(DBGrid);
        connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { larguras(); });
    } else {
        DBGrid->setModel(nullptr);
    }
    delete antigo;
    // A new model knows nothing of the columns chosen so far, so they are applied again.
    aplicaColunas();
}

void TFrm_TelaCampo::LimpaColunas()
{
    colunas_.clear();
    aplicaColunas();
}

// Columns may be added before there is a query: they wait in colunas_ until ligaGrade makes the
// model and applies them.
void TFrm_TelaCampo::AdicionaColuna(const QString& campo, const QString& titulo, int largura)
{
    colunas_.push_back({campo, titulo, largura});
    aplicaColunas();
}

void TFrm_TelaCampo::aplicaColunas()
{
    if (!modelo_)
        return;
    QStringList campos, titulos;
    for (const Coluna& c : colunas_) {
        campos << c.campo;
        titulos << c.titulo;
    }
    modelo_->setColumns(campos, titulos);   // larguras through modelReset
    mostraComoPesquisar();
}

// Two passes, so that the description field wins wherever it stands and the headings are tried
// after it. Gives -1 when neither finds a column; callers then search the sorted column alone.
int TFrm_TelaCampo::ColunaDoNome() const
{
    if (!modelo_)
        return -1;
    DataSet* ds = modelo_->dataSet();
    if (!ds)
        return -1;
    auto campoDa = [&](int c) {
        const int fi = modelo_->fieldIndexOf(c);
        return fi >= 0 && fi < ds->fieldCount() ? ds->field(fi).name() : QString();
    };
    // The empty test matters: a column without a field has an empty name, which would match an
    // empty CampoDescricao.
    for (int c = 0; !CampoDescricao.isEmpty() && c < modelo_->columnCount(); ++c)
        if (campoDa(c).compare(CampoDescricao, Qt::CaseInsensitive) == 0)
            return c;
    // Without a description field, the column headed as a name or a description.
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        // Accents and case are removed first, so a heading "Descrição" becomes "DESCRICAO" and
        // matches "DESCRI".
        const QString titulo = RemoveAcentos(modelo_->headerData(c, Qt::Horizontal).toString().trimmed()).toUpper();
        if (campoDa(c).compare(QLatin1String("NOME"), Qt::CaseInsensitive) == 0 || titulo.startsWith(QLatin1String("NOME"))
            || titulo.startsWith(QLatin1String("DESCRI")))
            return c;
    }
    return -1;
}

// Falls back to the first column when the order is unknown or its field is not shown, so that
// typing still has a column to search. Gives -1 when there is no model or no column.
int TFrm_TelaCampo::ColunaOrdenada() const
{
    if (!modelo_ || modelo_->columnCount() == 0)
        return -1;
    DataSet* ds = modelo_->dataSet();
    for (int c = 0; ds && !ColunaOrdem.isEmpty() && c < modelo_->columnCount(); ++c) {
        const int fi = modelo_->fieldIndexOf(c);
        if (fi >= 0 && fi < ds->fieldCount() && ds->field(fi).name().compare(ColunaOrdem, Qt::CaseInsensitive) == 0)
            return c;
    }
    return 0;
}

void TFrm_TelaCampo::mostraComoPesquisar()
{
    // A long list is searched, not scrolled: the clerk is told how, in the column it is sorted by.
    const int coluna = ColunaOrdenada();
    const QString titulo = coluna >= 0 && modelo_ ? modelo_->headerData(coluna, Qt::Horizontal).toString().trimmed() : QString();
    // Sorted by another column (the code), the typed letters find the name too: the clerk is told so.
    const int nome = ColunaDoNome();
    const QString oQue = nome >= 0 && nome != coluna ? QStringLiteral("o começo do texto ou do nome") : QStringLiteral("o começo do texto");
    LblComoPesquisar->setText(
        titulo.isEmpty()
            ? QStringLiteral("Para pesquisar, clique no título da coluna e digite o começo do texto.")
            : QStringLiteral("Lista em ordem de %1: digite %2 para ir à linha. Para pesquisar em outra "
                             "coluna, clique no título dela.")
                  .arg(titulo.toLower(), oQue));
}

void TFrm_TelaCampo::larguras()
{
    // By shown column: fields the query does not have are left out of the grid.
    DataSet* ds = modelo_ ? modelo_->dataSet() : nullptr;
    if (!ds)
        return;
    // Counts grid sections, not entries of colunas_. With widths 50, 80 and 30 and the second
    // field missing from the query, section 0 gets 50 and section 1 gets 30.
    int coluna = 0;
    for (const Coluna& c : colunas_)
        if (ds->findField(c.campo))
            DBGrid->horizontalHeader()->resizeSection(coluna++, c.largura);
    // A width given narrower than the heading or the values would cut them.
    modelo_->widenColumns(DBGrid);
}

// The colouring hangs on the exact window title, so a caller that changes that text turns it off.
// Values are read by row number, without moving the current record while the grid paints. An empty
// variant means that the model adds no colour.
QVariant TFrm_TelaCampo::corDaLinha(int linha, int papel) const
{
    if (papel != Qt::ForegroundRole || windowTitle() != QLatin1String("Pesquisa em Produtos") || !IBQuery1)
        return QVariant();
    const Field* grupo = IBQuery1->findField(QStringLiteral("CDSGRUP"));
    const Field* estoque = IBQuery1->findField(QStringLiteral("SDATEST"));
    if (!grupo || !estoque)
        return QVariant();
    // Group "07" with 3 in stock is red and with none dark green; another group is blue with stock
    // and black without.
    const bool doGrupo07 = IBQuery1->valueAt(linha, grupo->index()).toString().trimmed() == QLatin1String("07");
    const bool temEstoque = IBQuery1->valueAt(linha, estoque->index()).toDouble() > 0;
    if (doGrupo07)
        return QColor(temEstoque ? Qt::red : Qt::darkGreen);
    return QColor(temEstoque ? Qt::blue : Qt::black);
}

void TFrm_TelaCampo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrm_TelaCampo::FormShow()
{
    move(105, y());
    // IBQuery1 may have been assigned directly, without DefineQuery; the grid is attached to it
    // here.
    if (IBQuery1 && DataSource1->dataSet() != IBQuery1)
        DefineQuery(IBQuery1);
    // The user's grid settings live in the user's row of the data module.
    if (Frm_principal && DmQuiroval)
        protegido([&] { Frm_principal->CoresDoGrid(DBGrid); });
    // The colours go to the delegate the constructor installed; with a delegate of another kind
    // the cast gives null and the step is skipped.
    if (auto* cores = qobject_cast<TCoresGrade*>(DBGrid->itemDelegate()); cores && Frm_principal) {
        cores->CorLinha1 = Frm_principal->CorLinha1;
        cores->CorLinha2 = Frm_principal->CorLinha2;
    }
    Panel2->setFrameShadow(QFrame::Raised);
    Panel2->setLineWidth(2);
    // Filled when still empty: a window sorted before being shown already has its base statement,
    // which must not be replaced by the sorted one.
    if (SqlOriginal.isEmpty() && IBQuery1)
        SqlOriginal = IBQuery1->sqlText();
    spdIncluir->setEnabled(!FormInclusao.isNull());
    DBGrid->setFocus();
}

void TFrm_TelaCampo::Escolha()
{
    // An empty text stands for no query, a closed one, no current row or a field the query lacks.
    // Choosing on an empty list therefore passes an empty key to escreveChave and still accepts.
    auto texto = [this](const QString& campo) -> QString {
        if (!IBQuery1 || !IBQuery1->active() || IBQuery1->recNo() < 0)
            return QString();
        const Field* f = IBQuery1->findField(campo);
        return f ? f->asString() : QString();
    };
    escreveChave(texto(CampoChave));
    if (!CampoDescricao.isEmpty() && LabelDestino)
        LabelDestino->setText(texto(CampoDescricao));
    accept();
}

// The masked edit comes before the plain one when both are set. CampoChave must be spelt exactly
// "CdPlan" for the points to be added, as the comparison heeds case.
void TFrm_TelaCampo::escreveChave(const QString& chave)
{
    // The chart-of-accounts code goes into its masked edit with its points.
    if (MaskEditDestino)
        MaskEditDestino->setText(CampoChave == QLatin1String("CdPlan") ? FormataPlano(chave) : chave);
    else if (EditDestino)
        EditDestino->setText(chave);
}

void TFrm_TelaCampo::DBGridDblClick()
{
    protegido([&] { Escolha(); });
}

bool TFrm_TelaCampo::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Esc are settled before the typed search. Keys that search does not take, such as
    // the arrows, go on to the grid.
    if (watched == DBGrid && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            protegido([&] { Escolha(); });
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (ProcuraDigitado(*static_cast<QKeyEvent*>(event)))
            return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == ImgIncluir) {
            ImgIncluirClick();
            return true;
        }
        if (watched == Image3) {
            SpeedButton1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The result says whether the key was used up, not whether a row was found: a search that fails
// also returns true.
bool TFrm_TelaCampo::ProcuraDigitado(const QKeyEvent& tecla)
{
    // Shift is not in the mask, so capital letters still search, while shortcuts go on to the
    // grid.
    if (tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool apaga = tecla.key() == Qt::Key_Backspace;
    const QString texto = tecla.text();
    if (!apaga && (texto.isEmpty() || !texto.at(0).isPrint()))
        return false;
    // Letters typed together make one beginning; after a pause a new one starts.
    if (!digitadoHa_.isValid() || digitadoHa_.elapsed() > 1500)
        digitado_.clear();
    // Restarted at each key, so the 1500 ms run between keys: M, then A one second later, then R
    // one more second later still search "MAR".
    digitadoHa_.start();
    if (apaga)
        digitado_.chop(1);
    else
        digitado_ += texto;
    // Blanks are used up without a search, because an empty beginning would match the first row.
    if (digitado_.trimmed().isEmpty())
        return true;
    const int linha = LinhaQueComeca(digitado_);
    if (linha < 0) {
        // The text is kept after a miss, so further letters extend it until Backspace shortens it
        // or a pause clears it.
        QApplication::beep();
        return true;
    }
    protegido([&] { IBQuery1->moveTo(linha); });
    return true;
}

int TFrm_TelaCampo::LinhaQueComeca(const QString& inicio)
{
    // A name typed on a list sorted by its code still finds the row: the sorted column first, then
    // the name.
    const int ordenada = ColunaOrdenada();
    // A miss here has read the query to its end, so the second search goes over rows already
    // fetched.
    const int linha = LinhaQueComeca(inicio, ordenada);
    const int nome = ColunaDoNome();
    if (linha >= 0 || nome < 0 || nome == ordenada)
        return linha;
    return LinhaQueComeca(inicio, nome);
}

int TFrm_TelaCampo::LinhaQueComeca(const QString& inicio, int coluna)
{
    if (!IBQuery1 || !IBQuery1->active() || !modelo_ || coluna < 0)
        return -1;
    // The grid column is turned into a field index, since hidden or missing fields make the two
    // differ.
    const int fi = modelo_->fieldIndexOf(coluna);
    if (fi < 0 || fi >= IBQuery1->fieldCount())
        return -1;
    // As the clerk reads the cell: without regard to case or accents, blanks at the left ignored.
    auto comparavel = [](const QString& t) { return RemoveAcentos(t.trimmed()).toUpper(); };
    const QString procurado = comparavel(inicio);
    // Lasts until the function returns, so it covers the whole walk and both ways out of the loop.
    const DataSet::ControlsDisabled caminhada(*IBQuery1);
    // Rows are fetched 200 at a time as the walk needs them. With 200 fetched and the match at
    // index 350, one more block is read and the rest stays unread. The end is reached when a fetch
    // brings nothing.
    for (int linha = 0;; ++linha) {
        if (linha >= IBQuery1->fetchedCount() && (IBQuery1->allFetched() || IBQuery1->fetchMore(200) == 0))
            return -1;
        // "joao" finds "João Silva", as both sides are compared as "JOAO" and "JOAO SILVA".
        if (comparavel(dbvalue::toString(IBQuery1->valueAt(linha, fi))).startsWith(procurado))
            return linha;
    }
}

void TFrm_TelaCampo::DBGridTitleClick(int coluna)
{
    if (!IBQuery1 || !modelo_)
        return;
    const int fi = modelo_->fieldIndexOf(coluna);
    if (fi < 0)
        return;
    // Name and heading are taken now, while the query is as the grid shows it; below it is closed
    // and given another statement.
    const QString campo = IBQuery1->field(fi).name();
    const QString titulo = modelo_->headerData(coluna, Qt::Horizontal).toString();
    protegido([&] {
        if (SqlOriginal.isEmpty())
            SqlOriginal = IBQuery1->sqlText();
        auto* pesquisa = new TFrm_PesqGeral;
        Frm_PesqGeral = pesquisa;
        // The search window may free itself on closing; the guard then turns null and the
        // deleteLater below is skipped.
        QPointer<TFrm_PesqGeral> guarda(pesquisa);
        IBQuery1->close();
        // Each click starts again from the kept statement, so the orders of successive clicks do
        // not pile up.
        IBQuery1->setSql(SqlOriginal);
        pesquisa->Lbl_Pesquisa->setText(titulo);
        // The plain field name, not the qualified one made below: ColunaOrdenada compares it with
        // field names, and "mercad.Marca" would match none.
        ColunaOrdem = campo;
        mostraComoPesquisar();
        if (!TituloPesquisa.isEmpty())
            pesquisa->setWindowTitle(TituloPesquisa);

        // The products lookup joins MERCAD with other tables: its code and brand are qualified.
        QString coluna = campo;
        if (campo.compare(QLatin1String("CDMRC"), Qt::CaseInsensitive) == 0)
            coluna = QStringLiteral("mercad.Cdmrc");
        else if (campo.compare(QLatin1String("MARCAMERCAD"), Qt::CaseInsensitive) == 0)
            coluna = QStringLiteral("mercad.Marca");
        pesquisa->Lbl1_Pesquisa->setText(coluna);
        if (Frm_principal) {
            Frm_principal->QueryPesquisa = IBQuery1;
            Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + coluna;
        }
        IBQuery1->sql().append(QStringLiteral(" order by ") + coluna);

        // Opened before the search window is shown, so the grid behind it already stands in the
        // new order.
        IBQuery1->open();
        ui::modal(pesquisa);
        if (guarda)
            guarda->deleteLater();
        if (Frm_principal)
            Frm_principal->OrdemPesquisa.clear();
    });
}

void TFrm_TelaCampo::spdIncluirClick()
{
    QPointer<QDialog> form = FormInclusao;
    if (!form)
        return;
    // A position set on the lookup comes before the entry named in the form's own property.
    std::optional<PosicaoMenu> posicao = PosicaoInclusao;
    if (!posicao)
        posicao = PosicaoEntradaMenu(form->property(EntradaMenu).toString());
    // The register's right holds through every lookup that offers its form; a form whose entry
    // is unknown cannot be checked, so it is refused rather than let through.
    if (!LiberaPosicaoMenu(posicao, QStringLiteral("Acesso negado.\rVocê não tem permissão para incluir neste cadastro.")))
        return;
    // The same form can serve several inclusions; without this, a key left by an earlier one could
    // pass for the new one.
    form->setProperty(ChaveIncluida, QVariant());
    // The include form may free itself when it closes: its answer is taken as it finishes.
    QVariant chave;
    // Declared after chave and so destroyed before it: the connection ends while the variable it
    // writes to still exists.
    QObject contexto;
    connect(form, &QDialog::finished, &contexto, [&chave, form] {
        if (form)
            chave = form->property(ChaveIncluida);
    });
    const int resultado = ui::modal(form);
    // If the form is still there it is read once more, which also takes in a key set after the
    // finished signal.
    if (form)
        chave = form->property(ChaveIncluida);
    if (resultado != QDialog::Accepted)
        return;   // nothing saved: nothing goes into the caller's controls
    protegido([&] {
        if (QLineEdit* itemCompra = ItemDeCompraAberto(); itemCompra && !CampoDescricao.isEmpty()) {
            // From inside the purchase item dialog: the new code goes into the edit and the
            // dialog's product text into the label, whatever row the grid stands on.
            if (chave.isValid() && !chave.isNull())
                escreveChave(chave.toString());
            if (LabelDestino)
                LabelDestino->setText(itemCompra->text());
            accept();
            return;
        }
        if (chave.isValid() && !chave.isNull() && IBQuery1 && !CampoChave.isEmpty()) {
            const Field* f = IBQuery1->active() ? IBQuery1->findField(CampoChave) : nullptr;
            // A grid already on the new row needs no search. Otherwise the open rows are tried
            // first, and the query is opened again if they lack the key.
            const bool naLinha = f && IBQuery1->recNo() >= 0 && f->asString() == chave.toString();
            if (!naLinha && !(IBQuery1->active() && IBQuery1->locate(CampoChave, chave))) {
                // Opened before the insert: the new row is only seen by a new open.
                IBQuery1->close();
                IBQuery1->open();
                if (!IBQuery1->locate(CampoChave, chave)) {
                    // Not a row of this lookup (its condition leaves it out): the key alone.
                    escreveChave(chave.toString());
                    accept();
                    return;
                }
            }
        }
        // Here the grid stands on the included row or, when the form left no key, on the row it
        // was on before.
        Escolha();
    });
}

ProdutoItemCompraAberto ProdutoDoItemDeCompra = nullptr;

// Null both when no function was installed and when the installed one reports no open dialog, so
// callers test the result alone.
QLineEdit* ItemDeCompraAberto()
{
    return ProdutoDoItemDeCompra ? ProdutoDoItemDeCompra() : nullptr;
}

void TFrm_TelaCampo::ImgIncluirClick()
{
    spdIncluirClick();
}

void TFrm_TelaCampo::SpeedButton1Click()
{
    reject();
}

// ------------------------------------------------------------------ the usual set-up

bool MostraBuscaOrdenada(TFrm_TelaCampo* tela, const QString& ordem)
{
    // A window that fails to sort was not shown, so closing cannot free it and it is deleted by
    // hand. Either way the caller must not touch tela afterwards. The result tells whether it was
    // shown, not whether a row was chosen.
    try {
        Frm_principal->OrdenaPesquisa(tela->IBQuery1, tela->SqlOriginal, ordem);
        tela->ColunaOrdem = ColunaDaOrdemTelaCampo(ordem);
        tela->mostraComoPesquisar();
    } catch (const std::exception& e) {
        TrataErro(e);
        delete tela;
        return false;
    }
    ui::modal(tela);
    return true;
}

// Takes over inclusao, which must come from new: it is deleted at the end even if no lookup could
// be opened. True means that a row was accepted; a refusal, a failed opening and a missing main
// window all give false.
bool AbreBusca(const BuscaTelaCampo& busca, QLineEdit* destino, QLabel* rotulo, QDialog* inclusao)
{
    // The form can free itself during an inclusion; the guarded pointer then prevents a second
    // delete.
    QPointer<QDialog> formInclusao(inclusao);
    bool escolhida = false;
    if (Frm_principal && (busca.consulta || DmQuiroval)) {
        TFrm_principal& p = *Frm_principal;
        p.TabelaPesquisa = busca.tabela;
        p.CondicaoPesquisa = busca.condicao;
        p.ParametrosPesquisa = busca.parametros;
        // An order left by an earlier lookup must not reach this one.
        p.OrdemPesquisa.clear();
        p.CamposPesquisa = busca.campos;

        auto* tela = new TFrm_TelaCampo;
        Frm_TelaCampo = tela;
        tela->spdIncluir->setVisible(inclusao != nullptr && !busca.inclusaoPelaImagem);
        tela->ImgIncluir->setVisible(inclusao != nullptr);
        tela->setWindowTitle(busca.titulo);
        tela->DefineGeometria();
        // Done before the statement is set, so that the lines below act on the caller's query.
        if (busca.consulta)
            tela->DefineQuery(busca.consulta);
        // Not null here: the test above requires the caller's query or the data module, and with
        // the latter the constructor has made one.
        tela->IBQuery1->close();
        tela->IBQuery1->setSql(busca.sql);
        // Bound after setSql, since the names belong to the statement just given.
        for (auto it = busca.parametros.cbegin(); it != busca.parametros.cend(); ++it)
            tela->IBQuery1->setParam(it.key(), it.value());
        tela->LimpaColunas();
        for (const ColunaBusca& c : busca.colunas)
            tela->AdicionaColuna(c.campo, c.titulo, c.largura);
        tela->CampoChave = busca.chave;
        tela->CampoDescricao = busca.descricao;
        // One of the two destinations is set, and that choice decides whether escreveChave may
        // format the key.
        if (busca.mascara)
            tela->MaskEditDestino = destino;
        else
            tela->EditDestino = destino;
        tela->LabelDestino = rotulo;
        tela->NomeTabela = busca.nomeTabela.isEmpty() ? busca.tabela : busca.nomeTabela;
        tela->TituloPesquisa = busca.tituloPesquisa;
        tela->FormInclusao = inclusao;
        if (inclusao && !busca.entradaInclusao.isEmpty())
            tela->PosicaoInclusao = PosicaoEntradaMenu(busca.entradaInclusao);
        // A list without an order of its own opens sorted by its description (the name), where
        // the clerk looks a row up.
        QString ordem = busca.ordem;
        // A statement without an order and the description NOME gives " order by NOME". One that
        // already has its order is opened as it is, since a second clause would break it.
        if (ordem.isEmpty() && !busca.descricao.isEmpty() && !busca.sql.contains(QLatin1String("order by"), Qt::CaseInsensitive))
            ordem = QStringLiteral(" order by ") + busca.descricao;
        tela->ColunaOrdem = ColunaDaOrdemTelaCampo(ordem);
        bool aberta = true;
        try {
            if (ordem.isEmpty()) {
                // Kept as the base for later heading clicks; in the other branch SqlOriginal is
                // handed to OrdenaPesquisa.
                tela->SqlOriginal = busca.sql;
                tela->IBQuery1->open();
            } else {
                p.OrdenaPesquisa(tela->IBQuery1, tela->SqlOriginal, ordem);
            }
            tela->mostraComoPesquisar();
        }
        catch (const std::exception& e) {
            TrataErro(e);
            aberta = false;
        }
        // After an error the window was not shown and so will not free itself: it is deleted here.
        if (aberta)
            escolhida = ui::modal(tela) == QDialog::Accepted;
        else
            delete tela;
    }
    // Left until the lookup has closed, because its include button uses the form while it is open.
    if (formInclusao)
        delete formInclusao.data();
    // The clerk goes on typing in the field the lookup was opened from, with or without a choice.
    if (destino)
        destino->setFocus();
    return escolhida;
}
