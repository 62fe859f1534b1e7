/*
 * Drives the register windows of the application: a list dialog showing a query in a grid, and an
 * editor dialog that inserts or alters one of its rows. On its first show the list loads the query
 * and sizes its columns; its buttons, keys and title clicks then start an insertion, alteration,
 * deletion, print or search. An alteration rereads the row and hands the editor its key and
 * values, which the save uses to find the row and to notice another workstation's change. List and
 * editor share the list query's transaction, and the list is read again after a save or deletion.
 * A further list class binds the current store as a query parameter and adds document printing.
 */
#include "core/ListaCadastro.h"

#include "core/ConcluiEdicao.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/GravacaoCadastro.h"
#include "core/ListaDaLoja.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MontaTela.h"
#include "core/PesqGeral.h"
#include "core/UnitUtil.h"
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <vector>

namespace {

// Set on a list whose rows a lost connection took while an editor was over it.
const char* const kListaReleAoVoltar = "ListaReleAoVoltar";

// Splits a composite name such as "A;B" into "A" and "B", in order. Empty parts are dropped, so an
// empty string gives an empty list and the loops over it do nothing.
QStringList ListaDeCampos(const QString& lista)
{
    return lista.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Table and column names are joined into the SQL text, where a bound parameter cannot stand, so a
// name is checked here first. The exception is caught by protegido() or by the try block of the
// click that started the work.
void ExigeIdentificador(const QString& nome)
{
    if (!isSqlIdentifier(nome))
        throw std::invalid_argument("nome de tabela ou coluna inválido: " + nome.toStdString());
}

// A column, bare or qualified by its table ("MERCAD.STATUS").
void ExigeColunaQualificada(const QString& nome)
{
    // Empty parts are kept here, unlike in ListaDeCampos(): "MERCAD." is checked as "MERCAD" and
    // an empty name, not taken for a plain column.
    const QStringList partes = nome.split(QLatin1Char('.'));
    if (partes.size() > 2)
        throw std::invalid_argument("nome de coluna inválido: " + nome.toStdString());
    for (const QString& p : partes)
        ExigeIdentificador(p);
}

// Every :NAME of a fixed condition.
QStringList ParametrosDe(const QString& condicao)
{
    // Compiled once and reused. A name that occurs twice is listed once whatever its case: "A =
    // :COD or B = :cod" gives just "COD", so the caller binds it a single time.
    static const QRegularExpression re(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$]*)"));
    QStringList nomes;
    for (auto it = re.globalMatch(condicao); it.hasNext();) {
        const QString n = it.next().captured(1);
        if (!nomes.contains(n, Qt::CaseInsensitive))
            nomes << n;
    }
    return nomes;
}

// Column titles drawn navy and plain, the clicked one red, bold and italic, after a title click.
class TTitulosGrid : public QHeaderView {
public:
    // A QHeaderView built by hand is not clickable by default, and without this sectionClicked
    // would not be emitted and a title click would start no search.
    explicit TTitulosGrid(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) { setSectionsClickable(true); }
    // Index of the highlighted column; -1 matches no section. It has effect only while `marcada`
    // is true.
    int destacada = -1;
    bool marcada = false;

    QFont fonte(int secao) const
    {
        QFont f = font();
        const bool destaque = marcada && secao == destacada;
        f.setBold(destaque);
        f.setItalic(destaque);
        return f;
    }
    QColor cor(int secao) const { return marcada && secao == destacada ? QColor(Qt::red) : clNavy; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int secao) const override
    {
        // Until a title has been marked the standard header is painted. From then on every section
        // takes the drawing below, the unmarked ones in navy, because font and colour now differ
        // from section to section.
        if (!marcada) {
            QHeaderView::paintSection(painter, rect, secao);
            return;
        }
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = secao;
        opt.text = model() ? model()->headerData(secao, orientation()).toString() : QString();
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        opt.palette.setColor(QPalette::ButtonText, cor(secao));
        painter->save();
        painter->setFont(fonte(secao));
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
    }
};

// Rows painted in the user's two colours by record number, with the user's line font (the main
// window fills those in as it does for every grid), the texts of the list's columns, and the text
// colour a list gives a row over the user's one.
class TCoresLinhas : public TCoresGrade {
public:
    TCoresLinhas(TListaCadastro* lista) : TCoresGrade(lista), lista_(lista) {}

protected:
    // Later settings win, so the order is the rule for the text colour: the base grid's, then the
    // model's foreground, then the column's, then the row's.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        TCoresGrade::initStyleOption(option, index);
        option->text = lista_->TextoCelula(index.row(), index.column());
        const QVariant corDaLinha = index.data(Qt::ForegroundRole);
        if (corDaLinha.canConvert<QBrush>())
            option->palette.setBrush(QPalette::Text, corDaLinha.value<QBrush>());
        if (const ColunaLista* coluna = lista_->ColunaDaGrade(index.column())) {
            if (coluna->negrito)
                option->font.setBold(true);
            if (coluna->cor.isValid())
                option->palette.setColor(QPalette::Text, coluna->cor);
        }
        // A selected row stops here and keeps the style's highlight, while the column's bold and
        // colour set above still apply to its options.
        if (option->state & QStyle::State_Selected)
            return;
        const QColor c = lista_->Dbg_GridDrawColumnCell(index.row());
        if (c.isValid())
            option->backgroundBrush = c;
        const QColor texto = lista_->CorTextoLinha(index.row());
        if (texto.isValid())
            option->palette.setColor(QPalette::Text, texto);
    }

private:
    TListaCadastro* lista_;
};

// The unchecked cast holds because the TListaCadastro constructor installs a TTitulosGrid as the
// header. It must not be used on a grid with another header.
TTitulosGrid* Titulos(QTableView* grid)
{
    return static_cast<TTitulosGrid*>(grid->horizontalHeader());
}

// An invalid colour means that the user has none set for this state, and the edit keeps the
// palette it has.
void PintaEdit(QWidget* edit, const QColor& cor)
{
    if (!cor.isValid())
        return;
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, cor);
    edit->setPalette(p);
}

bool EhEdit(const QObject* o)
{
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o)
        || qobject_cast<const QComboBox*>(o) || qobject_cast<const QDateEdit*>(o);
}

} // namespace

// ------------------------------------------------------------------ TGuardaJanela

TGuardaJanela::TGuardaJanela(QWidget* janela) : QObject(janela), janela_(janela)
{
    // The guard is a child of the window it watches, so Qt deletes the two together and the
    // callers need not keep the pointer.
    janela->installEventFilter(this);
}

// Pulls the right and bottom edges in first and the top left corner last. On a 1920 x 1080 screen
// at 0,0 a 922 x 618 window at 1200,600 would end at 2122,1218, so it goes to 998,462.
QPoint TGuardaJanela::DentroDaTela(const QRect& janela, const QRect& tela)
{
    int x = janela.x();
    int y = janela.y();
    if (x + janela.width() > tela.x() + tela.width())
        x = tela.x() + tela.width() - janela.width();
    if (y + janela.height() > tela.y() + tela.height())
        y = tela.y() + tela.height() - janela.height();
    // A window larger than the screen keeps its title bar in sight.
    x = qMax(x, tela.x());
    y = qMax(y, tela.y());
    return {x, y};
}

bool TGuardaJanela::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != janela_)
        return false;
    // move() raises another Move event, and `ajustando_` keeps that one from being corrected
    // again. The frame's rectangle is compared, not the client area's, because move() places a
    // top-level window by its frame. A widget embedded in another is left alone.
    if (event->type() == QEvent::Move && !ajustando_ && janela_->isWindow() && janela_->isVisible()) {
        if (QScreen* tela = janela_->screen()) {
            const QRect quadro = janela_->frameGeometry();
            const QPoint dentro = DentroDaTela(quadro, tela->geometry());
            if (dentro != quadro.topLeft()) {
                ajustando_ = true;
                janela_->move(dentro);
                ajustando_ = false;
            }
        }
    } else if (event->type() == QEvent::WindowStateChange && janela_->isMinimized()) {
        // Minimising this window takes the main window down with it, and FormMinimizado records
        // which form began it. The comparison with `janela_` keeps the main window from minimising
        // itself a second time when it is the one being watched.
        if (Frm_principal) {
            Frm_principal->FormMinimizado = janela_;
            if (Frm_principal != janela_ && Frm_principal->isVisible())
                Frm_principal->showMinimized();
        }
    }
    // The event is observed and not consumed, so the window still handles its own moves and state
    // changes.
    return false;
}

// ------------------------------------------------------------------ TListaCadastro

TListaCadastro::TListaCadastro(Query& lista, QWidget* parent) : QDialog(parent), Qr_Lista(&lista)
{
    // Closing deletes the window, so it has to be created with new, and a pointer to it must not
    // be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);

    TFrameBase1 = new TFrameBase(this);
    TFrameBase1->setObjectName(QStringLiteral("TFrameBase1"));
    TFrameBase1->setCor(clBtnFace);

    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setHorizontalHeader(new TTitulosGrid(Dbg_Grid));
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Dbg_Grid->setToolTip(QStringLiteral("Clique no titulo do campo para colocar na ordem desejada."));
    Dbg_Grid->setItemDelegate(new TCoresLinhas(this));
    Dbg_Grid->installEventFilter(this);
    Modelo = new DataSetModel(Qr_Lista, this);
    Modelo->bindView(Dbg_Grid);
    // A list left without its rows by a lost connection reads them again at the return; under an
    // editor of its own (whose save may still look at the list's row) once the list is the clerk's
    // window again.
    if (DmQuiroval)
        connect(DmQuiroval, &TDmQuiroval::Reconectado, this, [this] {
            // Only a list that has tried to read its rows and now has none is read again. A window
            // not yet shown is skipped, since FormShow() will open the query anyway.
            if (!listaLida_ || Qr_Lista->active())
                return;
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != this)
                setProperty(kListaReleAoVoltar, true);
            else
                ReabreLista();
        });
    // The dialog filters its own events too, so that eventFilter() sees its WindowActivate and can
    // carry out a reread that was put off.
    installEventFilter(this);

    connect(TFrameBase1->TbIncluir, &TBotaoPainel::clicked, this, &TListaCadastro::TFrameBase1TbIncluirClick);
    connect(TFrameBase1->Image2, &TImagem::clicked, this, &TListaCadastro::TFrameBase1TbIncluirClick);
    // Alterar, the double click and Enter all go through AlteraLinhaRelida(), so the editor is
    // filled from a fresh read and not from rows that may have been on the screen for long.
    connect(TFrameBase1->TbAlterar, &TBotaoPainel::clicked, this, &TListaCadastro::AlteraLinhaRelida);
    connect(TFrameBase1->TbExcluir, &TBotaoPainel::clicked, this, &TListaCadastro::TFrameBase1TbExcluirClick);
    connect(TFrameBase1->Tblistar, &TBotaoPainel::clicked, this, &TListaCadastro::TFrameBase1TbListarClick);
    connect(TFrameBase1->TbFechar, &TBotaoPainel::clicked, this, &TListaCadastro::TFrameBase1TbFecharClick);
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { AlteraLinhaRelida(); });
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TListaCadastro::Dbg_GridTitleClick);

    resize(922, 618);
}

TListaCadastro::~TListaCadastro() = default;

void TListaCadastro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events come again when a hidden or restored window reappears; the flag keeps the set-up
    // to the first one. Doing it here and not in the constructor leaves time for Colunas, SqlLista
    // and the other settings to be filled after construction.
    if (mostrada_)
        return;
    mostrada_ = true;
    FormCreate();
    FormShow();
}

void TListaCadastro::FormCreate()
{
    if (MostraHint() != QLatin1String("N")) {
        CriaJanelaDicas(this);
        AdicionaDica(Dbg_Grid, 1, QStringLiteral("Clique no título do campo para \rcolocar na ordem desejada"),
                     QStringLiteral("Informação"));
    }
}

// Grid column n is Colunas[n]. The title click, TextoCelula() and the search column rely on this
// same index, so the two lists must be built from Colunas in its order.
void TListaCadastro::MontaGrid()
{
    QStringList campos, titulos;
    for (const ColunaLista& c : Colunas) {
        campos << c.campo;
        titulos << c.titulo;
    }
    Modelo->setColumns(campos, titulos);
}

// Gives each column the width it wants and a minimum that shows its title and measured values,
// then, if the sum is too wide, takes the excess from the room between the two in proportion.
// `larguras` may be shorter than the columns or hold zeros; those columns are sized from their
// field.
void AjustaColunasGrade(QTableView* grid, const DataSetModel& modelo, const QList<int>& larguras)
{
    const DataSet* dados = modelo.dataSet();
    if (!grid || !dados)
        return;
    const QFontMetrics fm(grid->font());
    const QFontMetrics fmTitulo(grid->horizontalHeader()->font());
    constexpr int kFolgaCelula = 12;
    constexpr int kLinhasMedidas = 200;
    const int colunas = modelo.columnCount();
    // The grid's width less its row header and a vertical scroll bar.
    const int disponivel = std::max(100, grid->width() - grid->verticalHeader()->width() -
                                             grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2 * grid->frameWidth());
    std::vector<int> quer(static_cast<size_t>(colunas)), minimo(static_cast<size_t>(colunas));
    for (int c = 0; c < colunas; ++c) {
        const int campo = modelo.fieldIndexOf(c);
        const Field* f = campo >= 0 && campo < dados->fieldCount() ? &dados->field(campo) : nullptr;
        // The field's display width comes before its size. A field with neither gets a typical
        // length for its type, such as 10 characters for a date like 31/12/2000. A grid column
        // with no matching field counts as 0 characters and is left to its title and values.
        int caracteres = f ? (f->displayWidth > 0 ? f->displayWidth : f->size()) : 0;
        if (f && caracteres <= 0) {
            switch (f->type()) {
            case FieldType::Date: caracteres = 10; break;
            case FieldType::Time: caracteres = 8; break;
            case FieldType::DateTime: caracteres = 19; break;
            default: caracteres = 12; break;
            }
        }
        const int titulo = fmTitulo.horizontalAdvance(modelo.headerData(c, Qt::Horizontal).toString()) + kFolgaCelula;
        int valores = 0;
        // Only the first 200 rows are measured, so that a long list does not hold up the window; a
        // wider value further down does not widen its column.
        for (int r = 0; r < std::min(modelo.rowCount(), kLinhasMedidas); ++r)
            valores = std::max(valores, fm.horizontalAdvance(modelo.data(modelo.index(r, c)).toString()) + kFolgaCelula);
        const int desenho = c < larguras.size() && larguras[c] > 0 ? larguras[c] : caracteres * fm.averageCharWidth() + kFolgaCelula;
        // Both widths are capped at the grid's width, and the wanted one is never below the
        // minimum, so the room summed in `folga` cannot be negative.
        minimo[size_t(c)] = std::min(std::max(titulo, valores), disponivel);
        quer[size_t(c)] = std::min(std::max(desenho, minimo[size_t(c)]), disponivel);
    }
    long total = 0, folga = 0;
    for (int c = 0; c < colunas; ++c) {
        total += quer[size_t(c)];
        folga += quer[size_t(c)] - minimo[size_t(c)];
    }
    // With 500 pixels for wanted widths 400 and 200 and minimums 300 and 150, the excess is 100
    // and the room 150. The cut of 0.667 takes 66 and 33, leaving 334 and 167. Truncation can
    // leave a pixel or so over. When the minimums alone do not fit, the cut stops at 1, the
    // columns stay at their minimum and the grid scrolls.
    if (total > disponivel && folga > 0) {
        const double corte = std::min(1.0, double(total - disponivel) / double(folga));
        for (int c = 0; c < colunas; ++c)
            quer[size_t(c)] -= int((quer[size_t(c)] - minimo[size_t(c)]) * corte);
    }
    for (int c = 0; c < colunas; ++c)
        grid->setColumnWidth(c, quer[size_t(c)]);
}

void TListaCadastro::FormShow()
{
    // The grid's own columns first: a read that fails (the server out of reach) leaves them, empty,
    // and the list reads again with them when the connection is back.
    MontaGrid();
    protegido([&] {
        // The query is closed before its SQL changes, and the parameters are bound between the new
        // text and the open. An empty SqlLista leaves the query the SQL it came with.
        Qr_Lista->close();
        if (!SqlLista.isEmpty())
            Qr_Lista->setSql(SqlLista);
        VinculaParametrosLista();
        // Set before open(), so that a read that fails still counts as tried and the Reconectado
        // handler reads the list again.
        listaLida_ = true;
        Qr_Lista->open();
        Qr_Lista->first();
    });
    // Kept apart from the read: the window is laid out and its buttons set up even when the rows
    // could not be loaded.
    protegido([&] {
        if (Frm_principal) {
            Frm_principal->configTela(this, Dbg_Grid, nullptr);
            Frm_principal->TrataFrames(TFrameBase1, TFrameBase1->TbIncluir, TFrameBase1->TbAlterar,
                                       TFrameBase1->TbExcluir, TFrameBase1->Tblistar, TFrameBase1->TbFechar,
                                       TFrameBase1->Panel1);
        } else {
            resize(922, 618);
        }
    });
    TFrameBase1->Label1->setText(TituloBarra);
    TFrameBase1->setGeometry(0, 0, width(), TFrameBase1->height());
    Dbg_Grid->setGeometry(1, GridTop, 912, GridAltura);
    // At the grid's font, which configTela has just given it.
    QList<int> larguras;
    for (const ColunaLista& c : Colunas)
        larguras << c.largura;
    AjustaColunasGrade(Dbg_Grid, *Modelo, larguras);
}

void TListaCadastro::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The bar spans the form, as a bar aligned to the top does.
    // (its parent's width: on a small screen the form's content scrolls inside the form)
    TFrameBase1->resize(TFrameBase1->parentWidget()->width(), TFrameBase1->height());
}

QColor TListaCadastro::Dbg_GridDrawColumnCell(int linha) const
{
    // An invalid colour tells the delegate to leave the row's background as it is.
    if (!Frm_principal)
        return {};
    // Record numbers count from 1: the first row is odd.
    return linha % 2 == 0 ? Frm_principal->CorLinha1 : Frm_principal->CorLinha2;
}

void TListaCadastro::Dbg_GridTitleClick(int coluna)
{
    if (coluna < 0 || coluna >= Colunas.size())
        return;
    const ColunaLista& c = Colunas[coluna];
    if (DestacaTitulos)
        MarcaTitulo(coluna);
    protegido([&] {
        // The column name will be joined into an ORDER BY, so it is checked before anything
        // changes. When the check throws, the query is still open in its former order and
        // protegido() reports the error.
        const QString campo = ColunaPesquisa(coluna);
        ExigeColunaQualificada(campo);
        PreparaPesquisa(campo);
        AbrePesquisaColuna(this, *Qr_Lista, c.titulo, campo, LimitePesquisa.value(c.titulo));
    });
}

void TListaCadastro::MarcaTitulo(int coluna)
{
    TTitulosGrid* titulos = Titulos(Dbg_Grid);
    titulos->marcada = true;
    titulos->destacada = coluna;
    titulos->viewport()->update();
}

QString TListaCadastro::ColunaPesquisa(int coluna) const
{
    return Colunas.value(coluna).campo;
}

// Leaves the table, condition, parameters, order and columns of the search in the main window,
// then reopens the list sorted by `campo`. SqlOrdenada must end where a column name can follow.
// The query keeps this SQL, so a later ReabreLista() keeps the chosen order too.
void TListaCadastro::PreparaPesquisa(const QString& campo)
{
    if (Frm_principal) {
        Frm_principal->TabelaPesquisa = Tabela;
        Frm_principal->CondicaoPesquisa = CondicaoDaPesquisa();
        Frm_principal->ParametrosPesquisa = ParametrosDaPesquisa();
        Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
        Frm_principal->CamposPesquisa = CamposDaPesquisa();
    }
    Qr_Lista->close();
    Qr_Lista->setSql(SqlOrdenada + campo);
    VinculaParametrosLista();
    Qr_Lista->open();
    Qr_Lista->first();
}

void TListaCadastro::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers)
{
    switch (tecla) {
    case Qt::Key_Escape: TFrameBase1TbFecharClick(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: AlteraLinhaRelida(); break;
    case Qt::Key_Shift: TFrameBase1TbListarClick(); break;
    case Qt::Key_Insert: TFrameBase1TbIncluirClick(); break;
    case Qt::Key_Delete: TFrameBase1TbExcluirClick(); break;
    case Qt::Key_F2:
        if (!TextoAjuda.isEmpty() && Frm_principal)
            Frm_principal->AjudaGenericaConsulta(windowTitle(), TextoAjuda);
        break;
    default: break;
    }
}

bool TListaCadastro::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::WindowActivate && property(kListaReleAoVoltar).toBool()) {
        // Cleared before the read, so that a read that fails is not tried again at each activation
        // of the window.
        setProperty(kListaReleAoVoltar, false);
        if (!Qr_Lista->active())
            ReabreLista();
    }
    // Returning true keeps the key from the grid's own handling. F2 is taken only when there is a
    // help text; otherwise it goes on like any other key.
    if (watched == Dbg_Grid && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Shift:
        case Qt::Key_Insert:
        case Qt::Key_Delete:
            Dbg_GridKeyDown(k->key(), k->modifiers());
            return true;
        case Qt::Key_F2:
            if (TextoAjuda.isEmpty())
                break;
            Dbg_GridKeyDown(k->key(), k->modifiers());
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Values of the current row in the order of CampoChave: "A;B" gives A's value and then B's.
// Callers pair them with the names by position. The query must be open and on a row.
QVariantList TListaCadastro::ChaveAtual() const
{
    QVariantList valores;
    for (const QString& campo : ListaDeCampos(CampoChave))
        valores << Qr_Lista->fieldByName(campo).value();
    return valores;
}

// A column with its own formatter receives the raw value (EditRole), so that it does not have to
// parse text already formatted; the others show the model's display text.
QString TListaCadastro::TextoCelula(int linha, int coluna) const
{
    const QModelIndex indice = Modelo->index(linha, coluna);
    if (coluna >= 0 && coluna < Colunas.size() && Colunas[coluna].texto)
        return Colunas[coluna].texto(Modelo->data(indice, Qt::EditRole));
    return Modelo->data(indice, Qt::DisplayRole).toString();
}

QString TListaCadastro::DescricaoAtual() const
{
    return CampoDescricao.isEmpty() ? QString() : Qr_Lista->fieldByName(CampoDescricao).asString();
}

// A closed query counts as empty, for instance after a lost connection. The notice is given here,
// so callers simply return.
bool TListaCadastro::ListaVazia()
{
    if (Qr_Lista->active() && !Qr_Lista->isEmpty())
        return false;
    AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
    return true;
}

void TListaCadastro::VinculaParametrosLista()
{
    for (auto it = ParametrosLista.cbegin(); it != ParametrosLista.cend(); ++it)
        Qr_Lista->setParam(it.key(), it.value());
}

// Closes and opens without setting the SQL or the parameters, so the current order and filter
// stay; the position goes to the first row.
void TListaCadastro::ReabreLista()
{
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->open();
        Qr_Lista->first();
    });
}

void TListaCadastro::TFrameBase1TbIncluirClick()
{
    TDetalheCadastro* detalhe = CriaDetalhe();
    if (!detalhe)
        return;
    // The title is more than text: Inclusao() and Alteracao() read its first five letters, and the
    // save depends on them. CaptionInclusao must therefore begin with "Inclu" and CaptionAlteracao
    // with "Alter".
    detalhe->setWindowTitle(CaptionInclusao);
    detalhe->QueryLista = Qr_Lista;
    for (const CampoDetalhe& c : detalhe->Campos)
        TDetalheCadastro::DefineTexto(c.edit, QVariant());
    ui::modal(detalhe);
}

bool TListaCadastro::ReleLinhaAtual()
{
    // With no key, no open query or no row there is nothing to find again. True lets the
    // alteration go on, and its own ListaVazia() gives the notice if the list is empty.
    if (CampoChave.isEmpty() || !Qr_Lista->active() || Qr_Lista->isEmpty())
        return true;
    const QVariantList chave = ChaveAtual();
    // Two flags because two things can stop the alteration: `lida` stays false when the read
    // failed, which protegido() has already reported, while `achou` false after a good read means
    // that the row is gone and needs its own message. The key is taken before close(), which loses
    // the position.
    bool lida = false, achou = false;
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->open();
        achou = Qr_Lista->locate(CampoChave, chave);
        lida = true;
    });
    if (!lida)
        return false;   // the error handler told what failed
    if (!achou) {
        // Gone, or changed by another workstation so that the list's condition leaves it out.
        AvisoUsuario(QStringLiteral("Este registro foi excluído ou alterado em outra estação e não está mais nesta lista."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        Qr_Lista->first();
    }
    return achou;
}

void TListaCadastro::AlteraLinhaRelida()
{
    // When AlteraOsMarcados() answers true the row is not reread. Otherwise the editor opens only
    // if ReleLinhaAtual() allows it.
    if (AlteraOsMarcados() || ReleLinhaAtual())
        TFrameBase1TbAlterarClick();
}

void TListaCadastro::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    TDetalheCadastro* detalhe = CriaDetalhe();
    if (!detalhe)
        return;
    detalhe->setWindowTitle(CaptionAlteracao);
    detalhe->QueryLista = Qr_Lista;
    // The key as it was before any typing. The save finds the row by it, even if one of the
    // editor's fields changes a key column.
    detalhe->ChaveAlterada = ChaveAtual();
    detalhe->ValoresLidos.clear();
    for (const CampoDetalhe& c : detalhe->Campos) {
        // The columns the dialog writes, as the list read them.
        const Field* f = Qr_Lista->findField(c.coluna);
        // Calculated columns have no stored value to compare with. The names are upper-cased as in
        // GuardaLinhaLida(), so that both fill ValoresLidos under the same keys.
        if (f && !f->calculated())
            detalhe->ValoresLidos.insert(c.coluna.toUpper(), f->value());
    }
    PreencheDetalhe(*detalhe);
    ui::modal(detalhe);
}

void TListaCadastro::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    for (const CampoDetalhe& c : detalhe.Campos)
        TDetalheCadastro::DefineTexto(c.edit, Qr_Lista->fieldByName(c.coluna).value());
}

// The check made before the question is asked, to spare the user a pointless confirmation.
// RecusaExclusao() runs again under the row's lock, and that second answer decides.
bool TListaCadastro::PodeExcluir()
{
    const QString recusa = RecusaExclusao(Qr_Lista->transaction());
    if (recusa.isEmpty())
        return true;
    AvisoUsuario(recusa, QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}

// Looks for rows elsewhere that still use the current record, and returns the message of the first
// check that finds one, or an empty string. Only the first key column's value is used, bound to
// every parameter the condition names.
QString TListaCadastro::RecusaExclusao(Transaction& transacao)
{
    const QVariant chave = ChaveAtual().value(0);
    Query q(transacao.database(), transacao);
    for (const VerificacaoUso& v : VerificacoesUso) {
        ExigeIdentificador(v.tabela);
        // Asks whether a row exists without counting them: "select first 1 1 from T where C =
        // :COD" returns the constant 1 from at most one row.
        q.setSql(QStringLiteral("select first 1 1 from ") + v.tabela + QStringLiteral(" where ") + v.condicao);
        for (const QString& nome : ParametrosDe(v.condicao))
            q.setParam(nome, chave);
        q.open();
        const bool emUso = !q.eof();
        q.close();
        if (emUso)
            return v.mensagem;
    }
    return {};
}

// Locks the current row until the transaction ends, with SQL such as "select COD from T where COD
// = :COD with lock"; closing the query does not release it. False means the row no longer exists.
// Without a plain table name or a key nothing can be locked, and true lets the deletion go on.
bool TListaCadastro::TravaLinhaExcluida(Transaction& transacao)
{
    const QStringList chaves = ListaDeCampos(CampoChave);
    if (!isSqlIdentifier(Tabela.trimmed()) || chaves.isEmpty())
        return true;
    QStringList condicoes;
    for (const QString& k : chaves) {
        ExigeIdentificador(k);
        condicoes << k + QStringLiteral(" = :") + k;
    }
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select ") + chaves.join(QStringLiteral(", ")) + QStringLiteral(" from ") + Tabela.trimmed()
             + QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and ")) + QStringLiteral(" with lock"));
    const QVariantList valores = ChaveAtual();
    for (int i = 0; i < chaves.size(); ++i)
        q.setParam(chaves[i], valores.value(i));
    q.open();
    const bool existe = !q.eof();
    q.close();
    return existe;
}

// Deletes by the full key and does not commit; the caller does. With an empty CampoChave the
// statement would end at "where" and be refused as a syntax error, not run over the whole table.
void TListaCadastro::ExcluiRegistro(Transaction& transacao)
{
    ExigeIdentificador(Tabela);
    const QStringList chaves = ListaDeCampos(CampoChave);
    QStringList condicoes;
    for (const QString& k : chaves) {
        ExigeIdentificador(k);
        condicoes << k + QStringLiteral(" = :") + k;
    }
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("delete from ") + Tabela + QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and ")));
    const QVariantList valores = ChaveAtual();
    for (int i = 0; i < chaves.size(); ++i)
        q.setParam(chaves[i], valores.value(i));
    q.execSql();
}

void TListaCadastro::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    // Starts false, so a check that throws inside protegido() ends the deletion just as a refusal
    // does.
    bool pode = false;
    protegido([&] { pode = PodeExcluir(); });
    if (!pode)
        return;
    if (!AvisoUsuario(PerguntaExclusao(), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Transaction& t = Qr_Lista->transaction();
    try {
        // Read again after the answer, under the row's lock: a use another workstation saved while
        // the question waited keeps the row, and nothing is deleted.
        if (!TravaLinhaExcluida(t))
            throw ErroDeEntrada(RegistroLido::MensagemExcluido());
        const QString recusa = RecusaExclusao(t);
        if (!recusa.isEmpty())
            throw ErroDeEntrada(recusa);
        // The audit row and the deletion it records are committed together, or not at all.
        const RegistroAuditoria auditoria = AuditoriaExclusao();
        // An empty audit record means that this list keeps no trail, and the row is deleted
        // without one.
        if (!auditoria.vazio())
            GravaUsuarioFez(t, auditoria, Frm_principal ? Frm_principal->UsuarioAtual() : QString());
        ExcluiRegistro(t);
    }
    catch (const std::exception& e) {
        // The rollback comes before the message, so that the row's lock is not held while the user
        // reads it. The list shares this transaction and is read again afterwards.
        DesfazTransacao(t);
        TrataErro(e);
        ReabreLista();
        return;
    }
    // The list is reread whatever the commit answered, so the grid shows what the database really
    // holds.
    GravaTransacao(t);
    ReabreLista();
}

QString TListaCadastro::PerguntaExclusao()
{
    return QStringLiteral("Deseja Excluir ") + DescricaoAtual().trimmed() + QStringLiteral(" ?");
}

report::Band& TListaCadastro::CabecalhoRelatorio()
{
    QuickRep1.documentTitle = TituloRelatorio;
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.orientation = report::Orientation::Portrait;

    report::Band& cab = QuickRep1.pageHeader(96);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Página :"), 600, 4);
    cab.addSystemData(report::SysKind::PageNumber, 660, 4);
    cab.addLabel(QStringLiteral("Data"), 0, 4);
    cab.addSystemData(report::SysKind::Date, 40, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 22);
    cab.addSystemData(report::SysKind::Time, 40, 22);
    cab.addLabel(TituloRelatorio, 0, 40).fullWidth().alignCenter().bold().fontSize(12);
    cab.addHLine(0, 72);
    cab.addHLine(0, 94);
    // The report is built once per window, but the company name is read at each print, so a change
    // in the main window appears in the next one.
    cab.beforePrint = [this](report::Band&, bool&) {
        QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    };
    return cab;
}

// Titles and fields step through the same widths, with 300 for a column that has none: widths 100,
// 0 and 80 start at 0, 100 and 400. The two loops must keep the same step, or the titles no longer
// stand over their values. Fields are 4 narrower to leave a gap.
void TListaCadastro::MontaRelatorio()
{
    report::Band& cab = CabecalhoRelatorio();
    double x = 0;
    for (const ColunaLista& c : ColunasRelatorio) {
        cab.addLabel(c.titulo, x, 76).bold();
        x += c.largura > 0 ? c.largura : 300;
    }

    report::Band& linha = QuickRep1.detail(*Qr_Lista, 18);
    linha.name = QStringLiteral("Detalhe");
    x = 0;
    for (const ColunaLista& c : ColunasRelatorio) {
        const double largura = c.largura > 0 ? c.largura : 300;
        linha.addField(c.campo, x, 0, largura - 4);
        x += largura;
    }

    SumarioRelatorio();
}

report::Band& TListaCadastro::SumarioRelatorio()
{
    report::Band& sumario = QuickRep1.summary(24);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 4).bold();
    // An expression and not a fixed text, because the report is built once while the list may be
    // read again between prints.
    sumario.addExpression([this] { return QString::number(Qr_Lista->recordCount()); }, 200, 4);
    return sumario;
}

void TListaCadastro::TFrameBase1TbListarClick()
{
    if (ListaVazia())
        return;
    // Building adds bands to QuickRep1, so a second run would add them again. After the first
    // print, changes to ColunasRelatorio have no effect.
    if (!relatorioMontado_) {
        MontaRelatorio();
        relatorioMontado_ = true;
    }
    // The report walks the list's own query: the clerk's row is found again afterwards, so that
    // Alterar and Excluir act on it and not on the last one printed.
    const QVariantList chave = ChaveAtual();
    protegido([&] { QuickRep1.preview(this); });
    if (Qr_Lista->active() && !CampoChave.isEmpty())
        Qr_Lista->locate(CampoChave, chave);
}

void TListaCadastro::TFrameBase1TbFecharClick()
{
    close();
}

void TListaCadastro::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TListaCadastro::done(int resultado)
{
    FormClose();
    QDialog::done(resultado);
}

void TListaCadastro::FormClose()
{
    // One closing can come here twice: QDialog::closeEvent() rejects a visible dialog, which leads
    // to done(). The flag makes the second call do nothing.
    if (fechada_)
        return;
    fechada_ = true;
    if (Frm_principal)
        protegido([] { Frm_principal->FechaTabelasAuxiliares(); });
    Qr_Lista->close();
}

// ------------------------------------------------------------------ TListaDaLoja

TListaDaLoja::TListaDaLoja(Query& lista, const QString& parametroLoja, QWidget* parent)
    : TListaCadastro(lista, parent), parametroLoja_(parametroLoja)
{
    ParametrosLista = {{parametroLoja_, LojaAtual()}};
}

QString TListaDaLoja::LojaAtual()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

void TListaDaLoja::CarregaDaLoja()
{
    // Replaces the whole parameter map, so a value added to it earlier is dropped.
    // PreparaPesquisa() instead changes just the store's entry and keeps the rest.
    ParametrosLista = {{parametroLoja_, LojaAtual()}};
    CarregaLista();
}

void TListaDaLoja::AbreDaLoja(const QString& titulo)
{
    setWindowTitle(titulo);
    CarregaDaLoja();
    TFrameBase1->setCor(CorMarca);
    TFrameBase1->PnlCor->setText(NomeMarca);
    // Nothing touches the window after this call, since WA_DeleteOnClose may have deleted it by
    // the time the call returns.
    ui::modal(this);
}

void TListaDaLoja::CarregaLista()
{
    Qr_Lista->close();
    Qr_Lista->setSql(SqlLista);
    VinculaParametrosLista();
    Qr_Lista->open();
}

// Any open result is dropped and the parameters are bound after the new SQL and before the open.
// Errors are not caught here and reach the caller.
void TListaDaLoja::AbreConsulta(Query& consulta, const QString& sql, const QVariantMap& parametros)
{
    consulta.close();
    consulta.setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        consulta.setParam(it.key(), it.value());
    consulta.open();
}

// Returns the query prepared but not open. The window is its parent and deletes it, so the caller
// must not. DmQuiroval must already exist.
Query* TListaDaLoja::NovaConsulta(const char* nome, const QString& sql)
{
    auto* q = new Query(DmQuiroval->DbQuiroval, this);
    q->setObjectName(QLatin1String(nome));
    q->setSql(sql);
    return q;
}

void TListaDaLoja::PreparaPesquisa(const QString& campo)
{
    // The store may have been changed in the main window since the list was loaded.
    ParametrosLista[parametroLoja_] = LojaAtual();
    TListaCadastro::PreparaPesquisa(campo);
}

// The column is qualified by its table so that a name found in several joined tables is not
// ambiguous in the ORDER BY. With MERCAD registered for STATUS the result is "MERCAD.STATUS"; a
// column not in TabelaDaColuna gets TabelaDocumento.
QString TListaDaLoja::ColunaPesquisa(int coluna) const
{
    const QString campo = Colunas.value(coluna).campo;
    return TabelaDaColuna.value(campo, TabelaDocumento) + QLatin1Char('.') + campo;
}

void TListaDaLoja::closeEvent(QCloseEvent* event)
{
    for (Query* q : ConsultasAoFechar)
        if (q)
            q->close();
    TListaCadastro::closeEvent(event);
}

// ------------------------------------------------------------------ the print

void TListaDaLoja::TFrameBase1TbListarClick()
{
    if (ListaVazia())
        return;
    if (!impressaoMontada_) {
        MontaRelatorio();
        impressaoMontada_ = true;
    }
    // The preview runs only if PreparaImpressao() answers true; when it throws, `pronta` stays
    // false and the error has already been reported.
    bool pronta = false;
    protegido([&] { pronta = PreparaImpressao(); });
    if (pronta)
        protegido([&] { QuickRep1.preview(this); });
}

// Sets up the page and the header shared by the document prints, with Data and Hora 16 apart from
// `topo` down. Unlike CabecalhoRelatorio(), it sets no beforePrint, so the company label stays
// empty until other code gives it its text.
report::Band& TListaDaLoja::CabecalhoDocumento(const QString& titulo, report::Paper papel, double altura, double topo,
                                               const QString& pagina)
{
    report::Report& r = QuickRep1;
    r.documentTitle = titulo;
    r.paper = papel;
    r.orientation = report::Orientation::Portrait;

    report::Band& cab = r.pageHeader(altura);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Data"), 0, topo);
    cab.addSystemData(report::SysKind::Date, 40, topo);
    cab.addLabel(QStringLiteral("Hora"), 0, topo + 16);
    cab.addSystemData(report::SysKind::Time, 40, topo + 16);
    cab.addLabel(pagina, 620, topo);
    cab.addSystemData(report::SysKind::PageNumber, 680, topo);
    return cab;
}

// Returns the empty value label, for the caller to keep and fill for each document. The label
// belongs to the band and must not be deleted.
report::Label* TListaDaLoja::Rotulado(report::Band& faixa, const QString& titulo, double x, double y, double xValor)
{
    faixa.addLabel(titulo, x, y).bold();
    return &faixa.addLabel(QString(), xValor, y);
}

// ------------------------------------------------------------------ the NF-e text

void TListaDaLoja::CriaBotaoDuplicata(int topo)
{
    Panel1 = CriaBotaoTela(this, "Panel1", QStringLiteral("          Duplicata"));
    Panel1->setGeometry(4, topo, 130, 28);
    // Wrapped in protegido() because an exception must not leave a slot and pass through Qt's
    // event loop.
    connect(Panel1, &QPushButton::clicked, this, [this] { protegido([&] { DuplicataClick(); }); });
    DBNavigator1 = CriaNavegador(this, "DBNavigator1", QRect(140, topo + 2, 200, 26),
                                 [this] { return static_cast<DataSet*>(Qr_Lista); });
}

void TListaDaLoja::DuplicataClick()
{
    if (ListaVazia())
        return;
    if (AvisoUsuario(QStringLiteral("Gerar Nf-E ?"), QStringLiteral("SN"), QStringLiteral("P")))
        GeraNfeTxt();
}

// ------------------------------------------------------------------ TDetalheCadastro

TDetalheCadastro::TDetalheCadastro(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TDetalheCadastro::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TDetalheCadastro::TFrame21_SairGrpClick);
}

TDetalheCadastro::~TDetalheCadastro() = default;

// The window title is the editor's mode. With a title that begins with neither "Inclu" nor "Alter"
// the save does nothing, and changing the title while the editor is open changes how the row is
// written.
bool TDetalheCadastro::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

bool TDetalheCadastro::Alteracao() const
{
    return windowTitle().left(5) == QLatin1String("Alter");
}

// Reads the edit as text whatever its kind. A date comes as dd/MM/yyyy, or empty when invalid, and
// a widget of another kind gives an empty string, which the required-field check treats as not
// filled in.
QString TDetalheCadastro::Texto(const QWidget* edit)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(edit))
        return e->text();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(edit))
        return e->toPlainText();
    if (const auto* e = qobject_cast<const QComboBox*>(edit))
        return e->currentText();
    if (const auto* e = qobject_cast<const QDateEdit*>(edit))
        return e->date().isValid() ? e->date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    return {};
}

void TDetalheCadastro::DefineTexto(QWidget* edit, const QVariant& valor)
{
    // The currency edit is tested before the plain line edit so that it receives a number and
    // formats it itself.
    if (auto* e = qobject_cast<TCurencyEdit*>(edit))
        e->setValue(dbvalue::toDouble(valor));
    else if (auto* e = qobject_cast<QLineEdit*>(edit))
        e->setText(dbvalue::toString(valor));
    else if (auto* e = qobject_cast<QPlainTextEdit*>(edit))
        e->setPlainText(dbvalue::toString(valor));
    else if (auto* e = qobject_cast<QComboBox*>(edit)) {
        // A fixed list can show only its own items: findText() gives -1 for a value it lacks, and
        // the combo is then left with nothing selected.
        if (e->isEditable())
            e->setEditText(dbvalue::toString(valor));
        else
            e->setCurrentIndex(e->findText(dbvalue::toString(valor)));
    } else if (auto* e = qobject_cast<QDateEdit*>(edit)) {
        e->setDate(dbvalue::toDate(valor));
    }
}

void TDetalheCadastro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (ativada_)
        return;
    ativada_ = true;
    FormActivate();
}

void TDetalheCadastro::FormActivate()
{
    // The search is recursive and runs once, so an edit created after the first show gets no focus
    // colours and no key check.
    for (QWidget* w : findChildren<QWidget*>())
        if (EhEdit(w))
            w->installEventFilter(this);
    // Each edit names the column it saves into, so that a check can hold it against the column.
    setProperty("tabelaCadastro", Tabela);
    setProperty("chaveCadastro", CampoChave);
    for (const CampoDetalhe& c : Campos)
        c.edit->setProperty("colunaCadastro", c.coluna);
    // isVisible() is true for a child only once its window is being shown, which is why this runs
    // from showEvent() and not from the constructor.
    QWidget* primeiro = nullptr;
    for (const CampoDetalhe& c : Campos)
        if (c.edit->isEnabled() && c.edit->isVisible() && !primeiro)
            primeiro = c.edit;
    if (Inclusao()) {
        // In an insertion the cursor starts on the key, which is enabled and emptied even if the
        // form was designed with it disabled. Without a key edit the first usable field takes its
        // place.
        QWidget* alvo = Edt_Chave ? Edt_Chave : primeiro;
        if (alvo) {
            alvo->setEnabled(true);
            DefineTexto(alvo, QVariant());
            alvo->setFocus();
        }
    } else if (Alteracao()) {
        // The key is disabled before the loop looks for a field to focus, so the cursor goes to
        // the first field that may be altered.
        if (Edt_Chave)
            Edt_Chave->setEnabled(false);
        for (const CampoDetalhe& c : Campos) {
            if (c.edit->isEnabled() && c.edit->isVisible()) {
                c.edit->setFocus();
                break;
            }
        }
    }
}

bool TDetalheCadastro::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && EhEdit(watched) && Frm_principal) {
        auto* edit = static_cast<QWidget*>(watched);
        const QString modo = event->type() == QEvent::FocusIn ? QStringLiteral("E") : QStringLiteral("S");
        protegido([&] { PintaEdit(edit, Frm_principal->CoresEdicao(modo)); });
    }
    if (event->type() == QEvent::FocusOut && watched == Edt_Chave) {
        // Only the user's leaving counts, not a message box taking the window's focus.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Queued so that the focus change finishes first: the check may open a message and move
        // the focus back to the key. With the dialog as context, the call is dropped if the window
        // has been deleted meanwhile.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, [this] { VerificaChaveDigitada(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// An early warning that the typed key is taken, with a condition such as "COD = :COD". It covers
// just the first column of CampoChave, and is skipped when the register has no message for it or
// the window is already closing.
void TDetalheCadastro::VerificaChaveDigitada()
{
    if (!Inclusao() || !Edt_Chave || MensagemChaveExistente.isEmpty() || saindo_)
        return;
    const QString campo = ListaDeCampos(CampoChave).value(0);
    bool existe = false;
    protegido([&] {
        ExigeIdentificador(campo);
        existe = Existe(Tabela, campo + QStringLiteral(" = :") + campo, {{campo, Texto(Edt_Chave)}});
    });
    if (!existe)
        return;
    QApplication::beep();
    AvisaRecusa(MensagemChaveExistente);
    Edt_Chave->setFocus();
}

void TDetalheCadastro::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    case Qt::Key_Up:
        if (SetaAcimaVolta) {
            focusPreviousChild();
            return;
        }
        break;
    case Qt::Key_PageDown:
        if (PageDownSalva) {
            TFrame21Btn_SalvarClick();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (EscSai)
            TFrame21_SairGrpClick();
        // Returns even when EscSai is false, since QDialog's default for Escape is to reject the
        // window.
        return;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

// Escape or the title bar's button can call this directly, so the first pass goes through the exit
// question. A yes sets `saindo_` and calls back here, and the second pass really closes; a no
// leaves the editor open.
void TDetalheCadastro::reject()
{
    if (saindo_)
        QDialog::reject();
    else
        TFrame21_SairGrpClick();
}

void TDetalheCadastro::TFrame21_SairGrpClick()
{
    if (!PerguntaSair.isEmpty() && !AvisoUsuario(PerguntaSair, QStringLiteral("SN"), QStringLiteral("P")))
        return;
    saindo_ = true;
    reject();
}

bool TDetalheCadastro::Existe(const QString& tabela, const QString& condicao, const QVariantMap& parametros)
{
    return Frm_principal && Frm_principal->TotalRegistros(tabela, condicao, parametros) > 0;
}

// Collects what will be saved, column by column. Nothing is written when a field is refused,
// because the exception leaves before the map is returned. If two fields name the same column, the
// later one in Campos wins.
QVariantMap TDetalheCadastro::Valores()
{
    QVariantMap valores;
    for (const CampoDetalhe& c : Campos) {
        QVariant v;
        // Amounts are read with at least two decimal places: an edit that shows none is read at 2,
        // one that shows 4 at 4.
        if (auto* moeda = qobject_cast<TCurencyEdit*>(c.edit)) {
            // Exact, as shown: a text that is not a number is refused, naming the field.
            v = QVariant::fromValue(moeda->LeValor(QString(), std::max<int>(2, moeda->DecimalPlaces())));
        } else {
            QString recusados;
            // Characters are checked on the text as typed, before accents are removed or letters
            // raised, and the focus goes to the refused field before the exception carries the
            // message to the save.
            QString texto = br::textoGravavel(Texto(c.edit), &recusados);
            if (!recusados.isEmpty()) {
                c.edit->setFocus();
                throw ErroDeEntrada(br::mensagemCaracteresRecusados(recusados));
            }
            if (c.opcoes & CampoDetalhe::SemAcentos)
                texto = RemoveAcentos(texto);
            if (c.opcoes & CampoDetalhe::Maiusculas)
                texto = br::maiusculas(texto);
            // With NuloSeVazio a text of blanks only is left as an invalid QVariant, meaning null.
            // Without the option the column receives the text itself, even when empty.
            if (!((c.opcoes & CampoDetalhe::NuloSeVazio) && texto.trimmed().isEmpty()))
                v = texto;
        }
        valores.insert(c.coluna, v);
    }
    return valores;
}

// Writes the row without committing it, and keeps in `linhaGravada_` what was written, so that a
// commit whose outcome is unknown can be checked at the next save.
void TDetalheCadastro::GravaRegistro(Transaction& transacao)
{
    const QVariantMap valores = Valores();
    LinhaCadastro linha;
    linha.tabela = Tabela;
    linha.chaves = ListaDeCampos(CampoChave);
    linha.inclusao = Inclusao();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        linha.valores.append({it.key(), it.value()});
    if (linha.inclusao) {
        // A typed key goes with the row; the trigger's is left to the table.
        if (!ChaveDoBanco)
            for (const QString& c : linha.chaves)
                for (auto it = valores.cbegin(); it != valores.cend(); ++it)
                    if (it.key().compare(c, Qt::CaseInsensitive) == 0)
                        linha.chave << it.value();
        // The key goes complete or not at all. If CampoChave is "A;B" and only A is among the
        // fields, one value for two names would identify the wrong rows, so the list is emptied.
        if (linha.chave.size() != linha.chaves.size())
            linha.chave.clear();
    } else {
        // The row is found by the key it had when it was read, not by what the fields now show.
        linha.chave = ChaveAlterada;
    }
    const RegistroLido lido = RegistroAlterado();
    linha.lido = &lido;
    // The row's own key: after a commit whose answer was lost, another workstation's row of the
    // same values is not taken for this one.
    const QVariantList escrita = GravaLinhaCadastro(transacao, linha);
    // `lido` is a local of this method while `linhaGravada_` outlives it, so the pointer is
    // cleared before the copy; otherwise the copy would point at a destroyed object.
    linha.lido = nullptr;
    linhaGravada_ = linha;
    // A key the database assigned is known only from what GravaLinhaCadastro() returned; without
    // it a later check could not tell this row from another with the same values.
    if (linhaGravada_->inclusao && linhaGravada_->chave.isEmpty())
        linhaGravada_->chave = escrita;
}

// Settles a commit whose answer was lost. True means that the insertion is already stored and must
// not be repeated. False means that the save should run: nothing was in doubt, the write did not
// happen, or an alteration did happen and can be written over again.
bool TDetalheCadastro::GravacaoIncertaFeita(Transaction& transacao)
{
    if (!gravacaoIncerta_)
        return false;
    // Still in doubt while this read fails: the next save asks again.
    const bool feita = linhaGravada_ && LinhaJaGravada(transacao, *linhaGravada_);
    gravacaoIncerta_ = false;
    const std::optional<LinhaCadastro> incerta = std::move(linhaGravada_);
    // Moving from an optional leaves it holding a moved-from value, so it is emptied explicitly.
    linhaGravada_.reset();
    if (!feita)
        return false;   // not done: saved again as it stands
    if (incerta->inclusao)
        return true;    // the row is in: a second insert would save it twice
    // The alteration was done: the row as it now stands is this editor's own save, and the save
    // goes on over it.
    QStringList condicoes;
    const QStringList chaves = ListaDeCampos(CampoChave);
    for (const QString& c : chaves)
        condicoes << c + QStringLiteral(" = :") + c;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select * from %1 where %2").arg(Tabela, condicoes.join(QStringLiteral(" and "))));
    for (int i = 0; i < chaves.size(); ++i)
        q.setParam(chaves[i], ChaveAlterada.value(i));
    q.open();
    if (!q.eof())
        GuardaLinhaLida(q);
    q.close();
    return false;
}

// Pairs key names and values by position and joins them with the values read, to be compared with
// the row as it stands in the database at the save.
RegistroLido TDetalheCadastro::RegistroAlterado() const
{
    const QStringList chaves = ListaDeCampos(CampoChave);
    QVariantMap chave;
    for (int i = 0; i < chaves.size(); ++i)
        chave.insert(chaves[i], ChaveAlterada.value(i));
    RegistroLido lido;
    lido.Guarda(Tabela, chave, ValoresLidos);
    return lido;
}

// Replaces the whole set of compared values by this row's, so the next save is checked against it
// and not against the list's earlier read.
void TDetalheCadastro::GuardaLinhaLida(const DataSet& linha)
{
    ValoresLidos.clear();
    for (int i = 0; i < linha.fieldCount(); ++i)
        if (!linha.field(i).calculated())
            ValoresLidos.insert(linha.field(i).name().toUpper(), linha.field(i).value());
}

QString TDetalheCadastro::MensagemRegistroDesatualizado(Transaction& transacao) const
{
    return RegistroAlterado().MensagemDesatualizado(transacao);
}

// CampoLocaliza comes first, searched by the text now in its field, so a renamed row is found
// under its new name. Otherwise an altered row is found by its key. After an insertion with no
// CampoLocaliza the list stays on the first row.
void TDetalheCadastro::PosicionaLista(Query& lista)
{
    if (!CampoLocaliza.isEmpty()) {
        for (const CampoDetalhe& c : Campos) {
            if (c.coluna.compare(CampoLocaliza, Qt::CaseInsensitive) == 0) {
                lista.locate(CampoLocaliza, Texto(c.edit));
                return;
            }
        }
    }
    if (Alteracao() && !ChaveAlterada.isEmpty())
        lista.locate(CampoChave, ChaveAlterada);
}

// Stops at the first empty field in the order of Obrigatorios, so the user gets one message and
// the cursor is where it is needed. Blanks count as empty.
bool TDetalheCadastro::CamposObrigatoriosPreenchidos()
{
    for (const CampoObrigatorio& o : Obrigatorios) {
        if (Texto(o.edit).trimmed().isEmpty()) {
            QApplication::beep();
            AvisaRecusa(o.mensagem);
            o.edit->setFocus();
            return false;
        }
    }
    return true;
}

// A check that could not run counts as a refusal: the error is reported and the save stops, so
// nothing is saved unchecked.
bool TDetalheCadastro::SemDuplicidade()
{
    QString duplicado;
    try {
        duplicado = Duplicidade();
    }
    catch (const std::exception& e) {
        // The save's own check: what it met is the save's.
        TrataErroDaGravacao(e);
        return false;
    }
    if (duplicado.isEmpty())
        return true;
    QApplication::beep();
    AvisaRecusa(duplicado);
    return false;
}

void TDetalheCadastro::AvisaRecusa(const QString& texto)
{
    if (AvisosSimples)
        ui::message(QCoreApplication::applicationName(), texto, ui::Icon::Information, ui::Button::Ok);
    else
        AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

void TDetalheCadastro::TFrame21Btn_SalvarClick()
{
    if (!Inclusao() && !Alteracao())
        return;
    // A click on the bar or Page Down leaves the field being typed as Tab would.
    if (!ConcluiEdicao(this))
        return;
    // The && stops at the first failure, so one message appears at a time; Ordem decides which
    // check speaks first.
    const bool verificado = Ordem == OrdemVerificacao::DuplicidadePrimeiro
                                ? SemDuplicidade() && CamposObrigatoriosPreenchidos()
                                : CamposObrigatoriosPreenchidos() && SemDuplicidade();
    if (!verificado)
        return;

    // The list's own transaction when there is one, so that the list reread after the commit works
    // in the transaction that wrote the row.
    Transaction& t = QueryLista ? QueryLista->transaction() : DmQuiroval->IBTransactionQuiroval;
    // Whatever the save reads or writes first, a lost connection is told as the save's; what
    // follows its commit (the list read again) is not.
    std::optional<GravacaoEmCurso> emCurso(std::in_place);
    bool jaFeita = false;
    try {
        jaFeita = GravacaoIncertaFeita(t);
        if (!jaFeita)
            GravaRegistro(t);
    }
    catch (const ErroDeEntrada& e) {
        DesfazTransacao(t);
        AvisoUsuario(e.mensagem(), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    catch (const DbError& e) {
        // Undone before any message, so that locks are not held while it waits for an answer. A
        // lost connection is handled apart because its message is that of an interrupted save.
        DesfazTransacao(t);
        if (e.isConnectionLost()) {
            TrataErroDaGravacao(e);
            return;
        }
        // The register's own "já existe" only for what the key refused; the rest as the user can
        // act on it, or through the error handler.
        const QString longo = MensagemTextoLongo(e, this);
        // A text too long for its column has its own message, which comes first. Then comes what
        // userMessage() makes of the error, and only when both are empty does the general handler
        // take it.
        const QString texto = longo.isEmpty() ? e.userMessage(MensagemFalhaGravacao) : longo;
        if (!texto.isEmpty())
            AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
        else
            TrataErro(e);
        return;
    }
    catch (const std::exception& e) {
        DesfazTransacao(t);
        TrataErro(e);
        return;
    }
    // An insertion already found in the database is not committed again. When a commit fails the
    // editor stays open with what was typed, and an uncertain outcome is remembered so that the
    // next click asks the database before writing.
    if (!jaFeita && !GravaTransacao(t)) {
        gravacaoIncerta_ = t.lastCommitUncertain();
        return;
    }
    emCurso.reset();
    if (QueryLista) {
        // The row is already committed here, so an error in the list's reread is only reported and
        // the editor still closes.
        protegido([&] {
            QueryLista->close();
            QueryLista->open();
            QueryLista->first();
            PosicionaLista(*QueryLista);
        });
    }
    // Set before closing so that a key check still queued by the focus change does nothing and
    // reject() would not ask the exit question.
    saindo_ = true;
    accept();
}
