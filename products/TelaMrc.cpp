/*
 * Builds and runs the product editor: three tabs of controls, loading, checks and the save.
 * DeclaraCampos ties the controls to their columns once the pages exist; FormShow then loads the
 * stored product or the defaults of a new one. The event filter restricts keys and queues a check
 * when an edit is left, and Salva validates the form before writing the product, its taxes, photo
 * and store status in one transaction. The mode lives in the main window's ModoEdicao and the kind
 * in tipo_, while fechando_ and salvando_ keep the exit checks quiet during a close or a save.
 */
#include "products/TelaMrc.h"

#include "core/BuscaOrdenada.h"
#include "core/ConfereCodigos.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/Fotos.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntAjuda.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "core/senha.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "partners/TelaForn.h"
#include "products/AberturaProduto.h"
#include "products/CamposPrecos.h"
#include "products/FICHAMRC.h"
#include "products/Mercad.h"
#include "products/TelaCor1.h"
#include "products/TelaGrp.h"
#include "products/TelaLinha.h"
#include "products/TelaSgr.h"
#include "products/TelaTam.h"
#include "products/TelaUnd.h"
#include "products/Unt_TipoProduto.h"
#include "registers/TelaClas.h"
#include "registers/Unt_OpFiscal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

// Set by the opener, not by the constructor. The destructor resets it if it still points at the
// same form.
TFrm_DetalhesMrc* Frm_DetalhesMrc = nullptr;

namespace {

// The left joins let a product come back even when its supplier, group or sub-group is missing,
// with null names. The text has to end in its where clause: the import appends " and
// MERCAD.TIPOPRODUTO = :TIPOPRODUTO" to it.
const QString kSqlProdutoMrc = QStringLiteral(
    "select MERCAD.*, FORNEC.FANTASIAFORNEC, GRUPO.DESCRGRUPO, SUBGRUPO.DESCRSGRUPO from MERCAD"
    " left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO"
    " left join SUBGRUPO on SUBGRUPO.CDSGRUPO = MERCAD.CDSGRUP where MERCAD.CDMRC = :CDMRC");

// Entries with neither a validity nor a lot are left out, and the rest come oldest first. FormShow
// binds the product's code, and does so for an existing product only.
const QString kSqlEntradasMrc = QStringLiteral(
    "select dtmvmrc,validade, prat, palet, lote from lancamovim where cdmrc=:cdmrc and ((validade is not null) or "
    "(lote is not null)) order by dtmvmrc ");

// The kinds: the main window's TipoProduto, the stored code, the item of "Tipo de produto" and the
// texts the form shows for each.
struct TipoMrc {
    // Compared with the main window's TipoProduto and with tipo_, accents included, so the
    // spelling is a key and not just a caption.
    const char* nome;
    // The letter stored in TIPOPRODUTO, also placed in the import's statement.
    const char* codigo;
    // The position in RgTipoProduto, whose items MontaImpostos creates in the same order.
    // Reordering one without the other would store the wrong letter.
    int item;
    const char* captionInclusao;     // at opening
    const char* captionCodigo;       // when the typed code is left
    const char* captionAlteracao;
    const char* bloco;               // the title of the data block
    // The starting choice of RgVende for a new item: true picks item 0, false item 1.
    bool vende;
};

// One row carries a kind through the whole form. The letter "M" gives "Materia Prima", which
// selects item 3, titles the block "Dados da matéria prima" and starts RgVende at item 1; on
// saving, item 3 leads back to "M".
const TipoMrc kTiposMrc[] = {
    {"Produto", "P", 0, "Inclusão de produto para venda ", "Inclusão do Produto ", "Alteração do produto  ",
     "Dados do produto", true},
    {"Serviços", "S", 1, "Inclusão de serviços", "Inclusão do serviço ", "Alteração do serviço ", "Dados do serviço", true},
    {"Ativo Fixo", "B", 2, "Inclusão de ativo fixo", "Inclusão do ativo fixo ", "Alteração do ativo fixo ",
     "Dados do ativo fixo", false},
    {"Materia Prima", "M", 3, "Inclusão de matéria prima", "Inclusão da matéria prima ", "Alteração da matéria prima  ",
     "Dados da matéria prima", false},
    {"Consumo", "O", 4, "Inclusão de material de uso e consumo", "Inclusão do material de uso e consumo ",
     "Alteração do material de consumo ", "Dados do material de uso e Consumo", false},
};

// The result points into the static table, so it stays valid and is not to be deleted. An unknown
// or empty name gives null, which the callers test for.
const TipoMrc* TipoMrcPorNome(const QString& nome)
{
    for (const TipoMrc& t : kTiposMrc)
        if (nome == QString::fromUtf8(t.nome))
            return &t;
    return nullptr;
}

// Where the fiscal-printer rates are registered, as the menu shows it.
QString CaminhoMenuAliquotas()
{
    return CaminhoEntradaMenu(QStringLiteral("AliquotasIcmsPdv"));
}

QString Ok() { return QStringLiteral("OK"); }
QString Info() { return QStringLiteral("I"); }

QLineEdit* CriaDataMrc(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // A 9 takes a digit, and the blank after the semicolon fills the empty places. The slashes are
    // part of the text even when nothing was typed, which is why DataMrc counts digits.
    e->setInputMask(QStringLiteral("99/99/9999; "));
    return e;
}

// A date mask: nothing while blank; an invalid date is reported by `valida` false.
std::optional<QDate> DataMrc(const QLineEdit* e, bool* valida = nullptr)
{
    QString digitos;
    for (const QChar c : e->text())
        if (c.isDigit())
            digitos += c;
    if (valida)
        *valida = true;
    // No digit at all is an empty date, and valid. A single digit already makes it a date to be
    // parsed, so a half-typed one and "31/02/2024" both return nothing and set `valida` to false.
    if (digitos.isEmpty())
        return std::nullopt;
    // displayText keeps the blanks of unfilled places, so the string has the full width of the
    // format and an unfinished date fails to parse.
    const QDate d = QDate::fromString(e->displayText(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid() && valida)
        *valida = false;
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

QPushButton* CriaBotaoMrc(QWidget* pai, const char* nome, const QString& texto, bool foco = false)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // With autoDefault left on, Enter in an edit of the dialog could press a button.
    b->setAutoDefault(false);
    // A button that takes no focus can be clicked while an edit keeps it, so the click causes no
    // FocusOut and no exit check. Salva therefore makes its own checks of codes, numbers and
    // dates.
    if (!foco)
        b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A code edit, its "..." lookup button and its description label.
void CriaCodigoMrc(QWidget* pai, QLineEdit*& edit, const char* nomeEdit, int limite, bool maiusculas, QPushButton*& botao,
                   const char* nomeBotao, QLabel*& rotulo, const char* nomeRotulo)
{
    // The three pointers are references to the form's members and are filled here. Layout calls
    // that read them, such as CodigoComBuscaMrc, have to come after this one.
    edit = CriaEditPreco(pai, nomeEdit, limite, maiusculas);
    botao = CriaBotaoMrc(pai, nomeBotao, QStringLiteral("..."));
    rotulo = CriaRotuloPreco(pai, nomeRotulo);
}

GrupoOpcoesMrc CriaGrupoMrc(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens)
{
    return CriaGrupoOpcoesMrc(pai, nome, titulo, itens);
}

// A code box of the tax row; its items come with its field (CampoComboMrc).
QComboBox* CriaComboMrc(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// The code stored for the combo box's choice.
QString CodigoComboMrc(const QComboBox* c)
{
    // The box carries the name of its column in a property that CampoComboMrc sets, so the choice
    // can't be translated into a code before DeclaraCampos has run.
    return CodigoDoItemImposto(ListaCodigosImposto(c->property("colunaImposto").toString()), c->currentIndex());
}

// A stored code chooses its item; a code outside the list leaves the box as it is.
void DefineComboMrc(QComboBox* c, const QString& codigo)
{
    const int i = ItemDoCodigoImposto(ListaCodigosImposto(c->property("colunaImposto").toString()), codigo);
    if (i >= 0)
        c->setCurrentIndex(i);
}

// The default item of a new product: the one whose stored code is `codigo`.
void PadraoComboMrc(QComboBox* c, const char* codigo)
{
    // Unlike DefineComboMrc this has no guard: a code that the list lacks leaves the box with no
    // choice instead of the previous one. The items must be there already, which DeclaraCampos
    // sees to.
    c->setCurrentIndex(ItemDoCodigoImposto(ListaCodigosImposto(c->property("colunaImposto").toString()),
                                           QString::fromLatin1(codigo)));
}

void PoeCampoMrc(QGridLayout* g, int linha, int coluna, const QString& titulo, QWidget* controle, QLabel** rotulo = nullptr)
{
    // A field column takes two grid columns, the label at 2n and the control at 2n + 1, so field
    // column 1 fills grid columns 2 and 3. Code that adds a widget to the grid directly has to
    // count in grid columns. The label gets its parent when the layout takes it.
    auto* l = new QLabel(titulo);
    l->setBuddy(controle);
    g->addWidget(l, linha, coluna * 2);
    g->addWidget(controle, linha, coluna * 2 + 1);
    if (rotulo)
        *rotulo = l;
}

// Each edit as wide as the characters its column holds (at most forty shown at once), not
// stretched over its column of the grid: the form fits the screen and its captions line up.
void LarguraDasLetrasMrc(QWidget* janela)
{
    for (QLineEdit* e : janela->findChildren<QLineEdit*>()) {
        // An edit whose width is already limited keeps it: CodigoComBuscaMrc sets 110 for the code
        // edits. The sizing therefore has to run after the pages are built.
        if (e->maximumWidth() < QWIDGETSIZE_MAX)
            continue;
        // The masked edits of this form are dates, ten characters wide with their slashes.
        const int letras = e->inputMask().isEmpty() ? e->maxLength() : 10;
        // 32767 is QLineEdit's own default maximum and means that no limit was set; such an edit
        // stays free to stretch.
        if (letras <= 0 || letras >= 32767)
            continue;
        const QFontMetrics fm = e->fontMetrics();
        // The width is counted in letters N, at least three and at most forty, plus 14 pixels. A
        // limit of 1 gives the width of 3 letters, a limit of 70 that of 40.
        e->setMaximumWidth(fm.horizontalAdvance(QLatin1Char('N')) * std::clamp(letras, 3, 40) + 14);
    }
}

// A code edit with its lookup button and its description label, in one row.
QWidget* CodigoComBuscaMrc(QLineEdit* edit, QPushButton* botao, QLabel* rotulo)
{
    // The wrapper has no parent until a grid takes it, and the three controls move from their page
    // into it. The label alone has a stretch factor, so it gets the spare width of the row.
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    edit->setMaximumWidth(110);
    botao->setMaximumWidth(30);
    h->addWidget(edit);
    h->addWidget(botao);
    h->addWidget(rotulo, 1);
    return w;
}

// ------------------------------------------------------------------ the fields' forms of this form

// A code box of the tax row: it lists its column's codes and stores the chosen one's (empty for
// none); a stored code outside the list leaves the box as it is.
CampoTela CampoComboMrc(QComboBox* c, const char* coluna)
{
    // Adding items to an empty box makes the first one current. The -1 below takes that choice
    // back, so a box that nobody has set yet stands for no code instead of the first in the list.
    c->addItems(ListaCodigosImposto(QString::fromLatin1(coluna)).itens);
    EncurtaComboImposto(c);
    c->setProperty("colunaImposto", QString::fromLatin1(coluna));
    c->setCurrentIndex(-1);
    if (qstrcmp(coluna, "ESPECIETRIB") == 0)
        if (auto* vista = qobject_cast<QListView*>(c->view())) {
            // The Simples store's situation offers its CSOSN codes only: the CST codes of the list
            // stay items (a product stored with one still shows it) but are not offered.
            const CodigosImposto& lista = ListaCodigosImposto(QString::fromLatin1(coluna));
            auto* modelo = qobject_cast<QStandardItemModel*>(c->model());
            for (int i = 0; i < c->count(); ++i) {
                // The length tells the two families apart: a two-character code such as "00" is
                // hidden, a three-character one such as "101" stays. The row is hidden in the list
                // view, and the item is disabled as well when the model allows it.
                const bool cst = CodigoDoItemImposto(lista, i).trimmed().size() < 3;
                vista->setRowHidden(i, cst);
                if (modelo && cst)
                    modelo->item(i)->setEnabled(false);   // nor reached by the arrow keys
            }
        }
    // Both closures keep the plain pointer of the box, so the field can be used for as long as the
    // box lives.
    return CampoProprioTela(
        c, coluna, [c](const QVariant& v) { DefineComboMrc(c, dbvalue::toString(v)); },
        [c]() -> QVariant { return CodigoComboMrc(c); });
}

// What an empty number edit writes: the product's row has always kept a zero, its tax row a null.
enum class VazioMrc { Zero, Nulo };

// A number edit shown as its exit leaves it: `casas` decimals, a null as zero, with thousands points
// only where `milhar`.
void MostraNumeroMrc(QLineEdit* e, const QVariant& v, int casas, bool milhar)
{
    e->setText(br::number(dbvalue::toDouble(v), casas, milhar));
}

// The exact decimal of a number edit (the save refused a malformed one before reading it).
QVariant LeNumeroCampoMrc(const QLineEdit* e, int casas, VazioMrc vazio)
{
    // Nulo is the one case settled here; with Zero an empty text goes on to the reader below.
    if (vazio == VazioMrc::Nulo && e->text().trimmed().isEmpty())
        return {};
    const std::optional<double> v = LeNumeroMrc(e->text());
    // The number read becomes a Decimal with `casas` places, so no binary fraction reaches the
    // database. Text that is no number gives a null value.
    const std::optional<Decimal> d = v ? Decimal::fromDouble(*v, casas) : std::nullopt;
    return d ? QVariant::fromValue(*d) : QVariant();
}

CampoTela CampoNumeroMrc(QLineEdit* e, const char* coluna, int casas, VazioMrc vazio, bool milhar = false)
{
    // The same `casas` goes to the showing and to the reading side, so a converter shown with 4
    // places is also written with 4.
    return CampoProprioTela(
        e, coluna, [e, casas, milhar](const QVariant& v) { MostraNumeroMrc(e, v, casas, milhar); },
        [e, casas, vazio] { return LeNumeroCampoMrc(e, casas, vazio); });
}

// A whole number typed as any number and written rounded (an empty edit 0); a null shows `nulo`.
CampoTela CampoInteiroMrc(QLineEdit* e, const char* coluna, const char* nulo)
{
    // Typing "12,6" stores 13. The concentration passes an empty `nulo`, so an unset value shows
    // as an empty edit; a save then writes 0 for it, and it shows as 0 from there on.
    return CampoProprioTela(
        e, coluna,
        [e, nulo](const QVariant& v) {
            e->setText(v.isNull() ? QString::fromLatin1(nulo) : QString::number(dbvalue::toInt64(v)));
        },
        [e]() -> QVariant { return qRound64(LeNumeroMrc(e->text()).value_or(0.0)); });
}

// A radio group storing the code of its choice: a stored code none of `codigos` is shows item
// `seOutro`; none chosen writes the code of item `seNenhum`.
CampoTela CampoGrupoMrc(GrupoOpcoesMrc& g, const char* coluna, const QStringList& codigos, int seOutro, int seNenhum)
{
    // The closures keep the address of the form's member, not a copy, so the member must stay
    // where it is for as long as the field list is used. Its radio box must exist already, because
    // g.caixa is read right below.
    GrupoOpcoesMrc* grupo = &g;
    return CampoProprioTela(
        g.caixa, coluna,
        [grupo, codigos, seOutro](const QVariant& v) {
            // The stored text is compared exactly. For STATUS, "I" shows item 1 and so does an
            // unknown "X"; saving that product without touching the group then writes "I".
            const int i = codigos.indexOf(dbvalue::toString(v));
            grupo->DefineItemIndex(i >= 0 ? i : seOutro);
        },
        [grupo, codigos, seNenhum]() -> QVariant {
            const int i = grupo->ItemIndex();
            // With nothing chosen the index is -1, and the range test turns that into `seNenhum`.
            // RgImprimir uses different items for the two cases: an unknown code shows item 1,
            // "N", while no choice writes item 0, "S".
            return codigos.value(i >= 0 && i < codigos.size() ? i : seNenhum);
        });
}

// The "Sim " / "Não" groups: "S" or "N", any other stored value and no choice "N".
CampoTela CampoSimNaoMrc(GrupoOpcoesMrc& g, const char* coluna)
{
    return CampoGrupoMrc(g, coluna, {QStringLiteral("S"), QStringLiteral("N")}, 1, 1);
}

// A check box of the tax row: "S" ticked, empty not; any stored value ticks it.
CampoTela CampoMarcaMrc(QCheckBox* m, const char* coluna)
{
    return CampoProprioTela(
        m, coluna, [m](const QVariant& v) { m->setChecked(!dbvalue::toString(v).isEmpty()); },
        [m]() -> QVariant { return m->isChecked() ? QStringLiteral("S") : QString(); });
}

} // namespace

// ------------------------------------------------------------------ pieces of the product forms

GrupoOpcoesMrc CriaGrupoOpcoesMrc(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens)
{
    // The struct is a handle: the radio box belongs to `pai`, and copies of the struct point at
    // the same box.
    GrupoOpcoesMrc g;
    g.caixa = new TRadioGroup(titulo, itens, pai);
    g.caixa->setObjectName(QString::fromLatin1(nome));
    g.caixa->EmLinha();
    return g;
}

QuadroFotoMrc CriaQuadroFotoMrc(QWidget* pai)
{
    QuadroFotoMrc f;
    f.quadro = new QFrame(pai);
    f.quadro->setFrameShape(QFrame::Box);
    // The picture's 380 by 285 plus 2 pixels on each side: 380 + 4 = 384 and 285 + 4 = 289. A
    // change of the picture's size has to reach this frame and the two notices that name the size.
    f.quadro->setFixedSize(384, 289);
    f.ImgFoto = new QLabel(f.quadro);
    f.ImgFoto->setObjectName(QStringLiteral("ImgFoto"));
    f.ImgFoto->setGeometry(2, 2, 380, 285);
    const std::tuple<const char*, const char*, QRect> avisos[] = {
        {"LblSemFoto", "Este produto não tem foto", {100, 110, 200, 20}},
        {"LblLargura", "Larg 380 Pixels", {140, 140, 120, 20}},
        {"LblX", "X", {185, 160, 20, 20}},
        {"LblAltura", "Alt 285 Pixels", {140, 180, 120, 20}},
    };
    // The notices are children of the frame, placed at fixed spots over the picture label.
    // Collecting them in one list lets MostraFotoMrc show or hide them together.
    for (const auto& [nome, texto, r] : avisos) {
        auto* l = new QLabel(QString::fromUtf8(texto), f.quadro);
        l->setObjectName(QString::fromLatin1(nome));
        l->setGeometry(r);
        f.AvisoSemFoto << l;
    }
    return f;
}

bool MostraFotoMrc(QLabel* imagem, const QList<QLabel*>& avisos, const QString& caminho)
{
    // The stored path may be a migrated Windows one: the one photo reader maps it.
    const QPixmap figura = QPixmap::fromImage(LeFoto(caminho.trimmed()));
    // Without a readable picture the label is cleared, so the photo of a product shown earlier
    // does not stay on view, and the notices come back. The result tells the caller which of the
    // two it was.
    if (figura.isNull()) {
        imagem->clear();
        for (QLabel* l : avisos)
            l->show();
        return false;
    }
    // The picture is fitted into the label without distortion: 760 by 380 becomes 380 by 190. A
    // smaller one is enlarged in the same way, 190 by 100 to 380 by 200.
    imagem->setPixmap(figura.scaled(imagem->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    for (QLabel* l : avisos)
        l->hide();
    return true;
}

// ------------------------------------------------------------------ radio groups

int GrupoOpcoesMrc::ItemIndex() const
{
    // A group whose box was not built yet answers -1, as if nothing were chosen.
    return caixa ? caixa->ItemIndex() : -1;
}

void GrupoOpcoesMrc::DefineItemIndex(int indice)
{
    if (caixa)
        caixa->setItemIndex(indice);
}

QString GrupoOpcoesMrc::Texto() const
{
    const QRadioButton* b = caixa ? caixa->Item(caixa->ItemIndex()) : nullptr;
    return b ? b->text() : QString();
}

// ------------------------------------------------------------------ plain routines

QString TipoProdutoDoCodigo(const QString& tipoproduto)
{
    // The stored code is trimmed, so a padded "S " still gives "Serviços". Case counts, and an
    // unknown code gives an empty name, for which TipoMrcPorNome in turn returns null.
    for (const TipoMrc& t : kTiposMrc)
        if (tipoproduto.trimmed() == QLatin1String(t.codigo))
            return QString::fromUtf8(t.nome);
    return {};
}

std::optional<double> LeNumeroMrc(const QString& texto)
{
    // The one Brazilian reader: "1.5" pasted into a tax field is refused, not read as 15.
    return br::leNumero(texto);
}

// ------------------------------------------------------------------ the form

void TFrm_DetalhesMrc::DeclaraCampos()
{
    using F = FormaCampo;
    // The list copies the control pointers, so the three Monta methods have to run first. It
    // serves both directions: PreencheCamposTela shows a row through it and ValoresCamposTela
    // reads the controls back for the save, so a new column of the product's row is added here
    // once.
    campos_ = {
        {Edt_codigo, "CDMRC"},   // the key: written by an inclusion only
        {Edt_Desc, "DESCRMERC"}, {Edt_Ref, "CDMRCFRN"}, {Edt_Marca, "MARCA"}, {Edt_Obs1, "OBS1"},
        {Edt_PrConc, "PRCONC"}, {Edt_Palet, "PALET"}, {Edt_Prat, "PRAT"}, {Edt_OnuClass, "ONU"},
        {Edt_OnuSub, "ONUSUB"}, {Edt_Risco, "RISCO"}, {Edt_GrupoEmb, "GRUPOEMB"},
        {Edt_Nomecontrolado, "NOMECONTROLADO"}, {Edt_Unidade1, "UNIDADE1"}, {Edt_NCM1, "NCM1"},
        {Edt_Exercito, "EXERCITO"}, {Edt_Civil, "CIVIL"}, {Edt_Federal, "FEDERAL"}, {Edt_Prcd, "PRCD"},
        {edt_Tipo, "TIPO"}, {Edt_Ministerio, "MINISTERIO"}, {Edt_classificacao, "CLASFISC"},
        {Edt_SitTributaria, "SITTRIBUTARIA"}, {Edt_CfOp, "CFOP"}, {Edt_Grupo, "CDGRUPO"}, {Edt_SGrupo, "CDSGRUP"},
        {Edt_Grupo2, "CDSET"}, {Edt_Linha, "CDLINHA"}, {Edt_Unidade, "CDUND"}, {Edt_Aliq, "CDALIQUOTA"},
        {Edt_Transf, "CDMRC1"}, {Edt_CdFrn, "CDFRN", F::Inteiro},
        CampoProprioTela(
            Edt_Reduzido, "CDMRCREDUZIDO", [this](const QVariant& v) { Edt_Reduzido->setText(dbvalue::toString(v)); },
            [this]() -> QVariant {
                // The short code of the notes has at least five places, zeros on the left.
                const QString reduzido = Edt_Reduzido->text().trimmed();
                // Padding lengthens and does not cut: "123" becomes "00123", while a code of 7
                // characters stays whole. An empty one is stored as null.
                return reduzido.isEmpty() ? QVariant() : QVariant(reduzido.rightJustified(5, QLatin1Char('0')));
            }),
        {edt_Validade, "VALIDADE", F::Data}, {Dt_Conc, "DATACONC", F::Data},
        CampoInteiroMrc(Edt_Concentracao, "CONCENTRACAO", ""),
        // The rate of the tab "Produto" keeps its decimals (17,50), as the tab "ICMS/IPI"'s does; empty is 0.
        CampoProprioTela(
            Edt_IcmsConsulta, "ICMSCONSULTA",
            [this](const QVariant& v) { Edt_IcmsConsulta->setText(br::taxa(v.isNull() ? 0.0 : dbvalue::toDouble(v))); },
            [this]() -> QVariant { return br::taxaGravada(LeNumeroMrc(Edt_IcmsConsulta->text()).value_or(0.0)); }),
        CampoNumeroMrc(Edt_Conversor, "CONVERSOR", 4, VazioMrc::Zero), CampoNumeroMrc(Edt_Densidade, "DENSIDADE", 3, VazioMrc::Zero),
        CampoNumeroMrc(Edt_ValorIpi, "VALORIPI", 2, VazioMrc::Zero, true),
        // The purchase IPI is the percentage typed for the tax row, kept here too; the hidden edit shows it.
        CampoProprioTela(
            Edt_PercIpi, "IPICOMPRA", [this](const QVariant& v) { MostraNumeroMrc(Edt_PercIpi, v, 2, false); },
            [this] { return LeNumeroCampoMrc(Edt_Ipi, 2, VazioMrc::Zero); }),
        // An alteration shows the stored kind; an imported product keeps the kind of the new one.
        CampoProprioTela(
            RgTipoProduto.caixa, "TIPOPRODUTO",
            [this](const QVariant& v) {
                // The letter goes through the name to its row in the table: "B" to "Ativo Fixo" to
                // item 2. A letter that no kind has leaves the group as it was.
                if (!Inclusao())
                    if (const TipoMrc* t = TipoMrcPorNome(TipoProdutoDoCodigo(dbvalue::toString(v))))
                        RgTipoProduto.DefineItemIndex(t->item);
            },
            [this]() -> QVariant {
                // The way back, from the chosen item to its letter. With nothing chosen no row
                // matches, and the fallback below is stored.
                for (const TipoMrc& k : kTiposMrc)
                    if (k.item == RgTipoProduto.ItemIndex())
                        return QString::fromLatin1(k.codigo);
                return QString::fromLatin1(tipoproduto::Venda);
            }),
        CampoGrupoMrc(RgStatus, "STATUS", {QStringLiteral("A"), QStringLiteral("I")}, 1, 1),
        CampoGrupoMrc(RgTipo1, "TIPO1", {QStringLiteral("C"), QStringLiteral("E")}, 0, 0),
        CampoGrupoMrc(RgImprimir, "IMPRIMIRNFR", {QStringLiteral("S"), QStringLiteral("N")}, 1, 0),
        // "Produto final" counts only where the kind offers it, and a new product keeps its default.
        CampoProprioTela(
            RgMateriaPrima.caixa, "PRODUTOFINAL",
            [this](const QVariant& v) {
                // During an import the source's value is ignored, and the choice that FormShow
                // made stays.
                if (ProdutoFinalVisivel() && !Inclusao())
                    RgMateriaPrima.DefineItemIndex(dbvalue::toString(v) == QLatin1String("S") ? 0 : 1);
            },
            [this]() -> QVariant {
                // A kind that does not offer the group writes "N", whatever the group holds.
                return ProdutoFinalVisivel() && RgMateriaPrima.ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
            }),
        CampoSimNaoMrc(RgVende, "VENDASN"), CampoSimNaoMrc(RgKitCombo, "KITCOMBO"), CampoSimNaoMrc(RgBalanca, "BALANCA"),
        CampoSimNaoMrc(RgConsig, "MAT_CONSIGNADO"),
        // The technical sheet, behind its button, is kept in upper case.
        CampoProprioTela(
            BitBtn4, "OBS",
            [](const QVariant& v) {
                // The text lives in the separate sheet form, which FormShow therefore creates
                // before it loads a product.
                if (Frm_fichaMrc)
                    Frm_fichaMrc->MemObs->setPlainText(dbvalue::toString(v));
            },
            []() -> QVariant { return Frm_fichaMrc ? br::maiusculas(Frm_fichaMrc->MemObs->toPlainText()) : QString(); }),
    };
    // Building this list also fills the combo boxes, so no default can be chosen before it.
    // Edt_Ipi is read twice on saving: into IPI here, where an empty edit is a null, and into the
    // product's IPICOMPRA.
    camposImposto_ = {
        {Edt_Icms, "ICMS", F::Taxa},
        CampoNumeroMrc(Edt_IcmsVenda, "ICMSVENDA", 2, VazioMrc::Nulo),
        CampoNumeroMrc(Edt_IcmsSubstituicao, "ICMSSUBSTITUICAO", 2, VazioMrc::Nulo),
        CampoNumeroMrc(Edt_VlrIcmsSt, "VLRICMSST", 2, VazioMrc::Nulo),
        CampoNumeroMrc(Edt_CustoSubst, "CUSTOSUBST", 2, VazioMrc::Nulo),
        CampoNumeroMrc(Edt_Ipi, "IPI", 2, VazioMrc::Nulo),
        CampoComboMrc(CbxTipoSubst, "TIPOSUBST"), CampoComboMrc(CbxOrigemMerc, "ORIGMERC"),
        CampoComboMrc(CbxTribIpi, "TRIBIPI"), CampoComboMrc(CbxClasIpi, "CLASSIPI"), CampoComboMrc(cbXmodicms, "ICMSMOD"),
        CampoComboMrc(CbxEspecie, "ESPECIETRIB"), CampoComboMrc(CbxCST, "CST"), CampoComboMrc(CbxCofins, "ESPECIECOFINS"),
        CampoComboMrc(CbxPis, "TIPOPIS"),
        CampoMarcaMrc(ChkPis, "PIS"), CampoMarcaMrc(ChkConfins, "CONFINS"),
        {Edt_Ncm, "NCM"}, {Edt_CodBarras, "CODBARRAS"}, {Edt_Cor, "CDCOR"}, {Edt_Tamanho, "CDTAM"},
    };
    // The photo path stands apart from the two lists because GravaFotos saves it to a table of its
    // own.
    campoFoto_.edit = Edt_CaminhoFoto;
    DeclaraColunasCamposTela(this, QStringLiteral("MERCAD"), campos_);
    setProperty("chaveCadastro", QStringLiteral("CDMRC"));
    DeclaraColunasCamposTela(this, QStringLiteral("IMPOSTOMERC"), camposImposto_);
    DeclaraColunasCamposTela(this, QStringLiteral("FOTOSPRODUTOS"), {campoFoto_});
}

TFrm_DetalhesMrc::TFrm_DetalhesMrc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMrc"));
    // The register whose right the lookup's "Incluir" asks for.
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("Produtos"));
    // The form deletes itself once closed, so its pointer must not be used after the modal call
    // has returned.
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    resize(1000, 660);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);

    // Top: the import panel and the three buttons at the right.
    auto* topo = new QHBoxLayout;
    PnlImportaFicha = new QGroupBox(QStringLiteral("Importar dados outra Referência"), this);
    PnlImportaFicha->setObjectName(QStringLiteral("PnlImportaFicha"));
    auto* imp = new QHBoxLayout(PnlImportaFicha);
    CriaCodigoMrc(PnlImportaFicha, Edt_ImportaMerc, "Edt_ImportaMerc", 14, true, BtnImportaMerc, "BtnImportaMerc", LblDsProduto,
                  "LblDsProduto");
    imp->addWidget(CodigoComBuscaMrc(Edt_ImportaMerc, BtnImportaMerc, LblDsProduto));
    topo->addWidget(PnlImportaFicha, 1);
    BitBtn4 = CriaBotaoMrc(this, "BitBtn4", QStringLiteral("Ficha"), true);
    BitBtn5 = CriaBotaoMrc(this, "BitBtn5", QStringLiteral("Embalagem"), true);
    BitBtn6 = CriaBotaoMrc(this, "BitBtn6", QStringLiteral("Movimento"), true);
    for (QPushButton* b : {BitBtn4, BitBtn5, BitBtn6})
        topo->addWidget(b);
    layout->addLayout(topo);

    PageControle = new QTabWidget(this);
    PageControle->setObjectName(QStringLiteral("PageControle"));
    layout->addWidget(PageControle, 1);
    // The order matters: the pages create the controls, then DeclaraCampos copies their pointers.
    // The event filter and the widths further down search the finished form for its edits.
    MontaProduto();
    MontaImpostos();
    MontaFoto();
    DeclaraCampos();

    PnlBotoes = new QFrame(this);
    PnlBotoes->setObjectName(QStringLiteral("PnlBotoes"));
    PnlBotoes->setFrameShape(QFrame::Panel);
    auto* baixo = new QHBoxLayout(PnlBotoes);
    Btn_Salvar = CriaBotaoMrc(PnlBotoes, "Btn_Salvar", QStringLiteral("Salvar"));
    BtnEmpresas = CriaBotaoMrc(PnlBotoes, "BtnEmpresas", QStringLiteral("Empresas"));
    BtnFicha = CriaBotaoMrc(PnlBotoes, "BtnFicha", QStringLiteral("Ficha"));
    BtnMovimentacao = CriaBotaoMrc(PnlBotoes, "BtnMovimentacao", QStringLiteral("Movimentação"));
    Btn_Sair = CriaBotaoMrc(PnlBotoes, "Btn_Sair", QStringLiteral("Sair"));
    baixo->addStretch();
    for (QPushButton* b : {Btn_Salvar, BtnEmpresas, BtnFicha, BtnMovimentacao, Btn_Sair}) {
        b->setStyleSheet(QStringLiteral("QPushButton { background: #C0DCC0; } QPushButton:hover { background: white; }"));
        baixo->addWidget(b);
    }
    BtnFicha->hide();
    BtnMovimentacao->hide();
    layout->addWidget(PnlBotoes);

    // The per-store window is a stock window: without it the buttons stay in sight, disabled.
    for (QPushButton* b : {BtnEmpresas, BtnMovimentacao, BitBtn5, BitBtn6})
        b->setEnabled(static_cast<bool>(EmpresasDoProduto()));
    // The caption is put together at the click, so it has the description as it is typed at that
    // moment and not as it was loaded.
    connect(BtnEmpresas, &QPushButton::clicked, this, [this] {
        AbreEmpresasMrc(QStringLiteral("Empresas"), QStringLiteral("POSIÇÃO DE ESTOQUE DO PRODUTO ") + Edt_Desc->text());
    });
    connect(BitBtn5, &QPushButton::clicked, this, [this] {
        AbreEmpresasMrc(QStringLiteral("Empresas"), QStringLiteral("Cadastramento de Embalagens do Produto: ") + Edt_Desc->text());
    });
    for (QPushButton* b : {BitBtn6, BtnMovimentacao})
        connect(b, &QPushButton::clicked, this,
                [this] { AbreEmpresasMrc(QStringLiteral("Movim"), QStringLiteral("PRODUTO: ") + Edt_Desc->text()); });

    connect(Btn_Salvar, &QPushButton::clicked, this, &TFrm_DetalhesMrc::Btn_SalvarClick);
    connect(Btn_Sair, &QPushButton::clicked, this, &TFrm_DetalhesMrc::Btn_SairClick);
    connect(BitBtn4, &QPushButton::clicked, this, &TFrm_DetalhesMrc::BitBtn4Click);
    connect(BtnFicha, &QPushButton::clicked, this, &TFrm_DetalhesMrc::BitBtn4Click);
    connect(BtnFoto, &QPushButton::clicked, this, &TFrm_DetalhesMrc::BtnFotoClick);
    connect(BtnImportaMerc, &QPushButton::clicked, this, &TFrm_DetalhesMrc::BtnImportaMercClick);
    const std::pair<QPushButton*, QLineEdit*> buscas[] = {
        {BtnGrupo, Edt_Grupo}, {BtnSetor, Edt_Grupo2},   {BtnSGrupo, Edt_SGrupo}, {BtnUnidade, Edt_Unidade},
        {BtnLinha, Edt_Linha}, {BtnFornec, Edt_CdFrn},   {BtnClas, Edt_classificacao}, {BitBtn2, Edt_CfOp},
        {BitBtn1, Edt_Cor},    {BitBtn3, Edt_Tamanho},
    };
    for (const auto& [botao, edit] : buscas) {
        // Copied into a plain pointer that the lambda takes by value, since the lambda outlives
        // this loop and the local array.
        QLineEdit* e = edit;
        connect(botao, &QPushButton::clicked, this, [this, e] { AbreBusca(e); });
    }

    // F2 opens the lookup in these edits, and leaving one of them checks its code, with the two
    // exceptions made in VerificaSaidaMrc.
    codigos_ = {Edt_Aliq, Edt_Grupo, Edt_Grupo2, Edt_SGrupo, Edt_Cor, Edt_Tamanho,
                Edt_Linha, Edt_CdFrn, Edt_Unidade, Edt_classificacao, Edt_CfOp};
    // These accept digits and commas from the keyboard, a typed point becoming a comma. Some hold
    // codes instead of amounts, such as Edt_Ncm: Salva passes over those when it checks the
    // numbers, and FormataNumeroMrc leaves their text alone.
    numericos_ = {Edt_CdFrn,      Edt_Icms,       Edt_IcmsConsulta, Edt_IcmsVenda,        Edt_IcmsSubstituicao,
                  Edt_VlrIcmsSt,  Edt_CustoSubst, Edt_Ipi,          Edt_ValorIpi,         Edt_PercIpi,
                  Edt_CfOp,       Edt_Ncm,        Edt_NCM1,         Edt_CodBarras,        Edt_Ministerio,
                  Edt_classificacao, Edt_indice,  Edt_Densidade,    Edt_Conversor};
    datas_ = {Dt_Conc, edt_Validade};
    // Reaches the edits built so far, the hidden ones included. One created after this loop would
    // have neither the key rules nor the exit check.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    LarguraDasLetrasMrc(this);

    // The form's own copy of the configuration row.
    if (DmQuiroval && DmQuiroval->Qr_Config)
        protegido([] {
            // The query belongs to the data module and may be open from an earlier use, so it is
            // closed before its text changes. It is then left open on the fresh row.
            Query& c = *DmQuiroval->Qr_Config;
            c.close();
            c.setSql(QStringLiteral("select * from CONFIG"));
            c.open();
        });
}

TFrm_DetalhesMrc::~TFrm_DetalhesMrc()
{
    // closeEvent may have done this already; fechando_ then makes this second call return at once.
    FechaConsultasMrc();
    if (Frm_DetalhesMrc == this)
        Frm_DetalhesMrc = nullptr;
}

void TFrm_DetalhesMrc::MontaProduto()
{
    TsProduto = CriaPaginaProduto(PageControle, "TsProduto", QStringLiteral("Produto"));
    auto* v = new QVBoxLayout(TsProduto);
    GbDados = new QGroupBox(QStringLiteral("Dados do produto"), TsProduto);
    GbDados->setObjectName(QStringLiteral("GbDados"));
    v->addWidget(GbDados);
    auto* g = new QGridLayout(GbDados);
    g->setVerticalSpacing(2);
    QWidget* p = GbDados;

    Edt_codigo = CriaEditPreco(p, "Edt_codigo", 14, true);
    Edt_Desc = CriaEditPreco(p, "Edt_Desc", 70, true);
    CriaCodigoMrc(p, Edt_CdFrn, "Edt_CdFrn", 9, false, BtnFornec, "BtnFornec", LblFantasia, "LblFantasia");
    Edt_Ref = CriaEditPreco(p, "Edt_Ref", 25);
    CriaCodigoMrc(p, Edt_Grupo, "Edt_Grupo", 3, true, BtnGrupo, "BtnGrupo", LblDescGrupo, "LblDescGrupo");
    CriaCodigoMrc(p, Edt_Grupo2, "Edt_Grupo2", 3, true, BtnSetor, "BtnSetor", lbldescgrupo2, "lbldescgrupo2");
    CriaCodigoMrc(p, Edt_SGrupo, "Edt_SGrupo", 3, true, BtnSGrupo, "BtnSGrupo", LblDescSubGrupo, "LblDescSubGrupo");
    Edt_Marca = CriaEditPreco(p, "Edt_Marca", 30);
    Edt_PrConc = CriaEditPreco(p, "Edt_PrConc", 25);
    Dt_Conc = CriaDataMrc(p, "Dt_Conc");
    Edt_Palet = CriaEditPreco(p, "Edt_Palet", 2);
    Edt_Prat = CriaEditPreco(p, "Edt_Prat", 2);
    edt_Validade = CriaDataMrc(p, "edt_Validade");
    Edt_IcmsConsulta = CriaEditPreco(p, "Edt_IcmsConsulta", 9);
    Edt_Exercito = CriaEditPreco(p, "Edt_Exercito", 1, true);
    Edt_Civil = CriaEditPreco(p, "Edt_Civil", 1, true);
    Edt_Federal = CriaEditPreco(p, "Edt_Federal", 1, true);
    Edt_Obs1 = CriaEditPreco(p, "Edt_Obs1", 40);
    Edt_OnuClass = CriaEditPreco(p, "Edt_OnuClass", 10);
    Edt_OnuSub = CriaEditPreco(p, "Edt_OnuSub", 10);
    Edt_Risco = CriaEditPreco(p, "Edt_Risco", 3);
    Edt_GrupoEmb = CriaEditPreco(p, "Edt_GrupoEmb", 3);
    Edt_Prcd = CriaEditPreco(p, "Edt_Prcd", 1, true);
    edt_Tipo = CriaEditPreco(p, "edt_Tipo", 1, true);
    Edt_Reduzido = CriaEditPreco(p, "Edt_Reduzido", 7);
    RgStatus = CriaGrupoMrc(p, "RgStatus", QStringLiteral("Status"), {QStringLiteral("Ativo"), QStringLiteral("Inativo")});

    // The row counter moves on with the second field of a pair: `l` in the first call and `l++` in
    // the second put both on the same row.
    int l = 0;
    PoeCampoMrc(g, l, 0, QStringLiteral("Referência"), Edt_codigo);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Descrição"), Edt_Desc);
    PoeCampoMrc(g, l, 0, QStringLiteral("Fornecedor"), CodigoComBuscaMrc(Edt_CdFrn, BtnFornec, LblFantasia));
    PoeCampoMrc(g, l++, 1, QStringLiteral("Código do fabricante"), Edt_Ref, &LblRef);
    PoeCampoMrc(g, l, 0, QStringLiteral("Grupo 1"), CodigoComBuscaMrc(Edt_Grupo, BtnGrupo, LblDescGrupo));
    PoeCampoMrc(g, l++, 1, QStringLiteral("Grupo 2"), CodigoComBuscaMrc(Edt_Grupo2, BtnSetor, lbldescgrupo2), &LblGrupo2);
    PoeCampoMrc(g, l, 0, QStringLiteral("Sub-Grupo"), CodigoComBuscaMrc(Edt_SGrupo, BtnSGrupo, LblDescSubGrupo));
    PoeCampoMrc(g, l++, 1, QStringLiteral("Marca"), Edt_Marca);
    PoeCampoMrc(g, l, 0, QStringLiteral("Pr. Concorrência"), Edt_PrConc);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Data da concorrência"), Dt_Conc);
    PoeCampoMrc(g, l, 0, QStringLiteral("Palet"), Edt_Palet);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Prateleira"), Edt_Prat);
    PoeCampoMrc(g, l, 0, QStringLiteral("Última Validade"), edt_Validade);
    PoeCampoMrc(g, l++, 1, QStringLiteral("ICMS consulta % (não é o da venda)"), Edt_IcmsConsulta);
    PoeCampoMrc(g, l, 0, QStringLiteral("Exército"), Edt_Exercito);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Civil"), Edt_Civil);
    PoeCampoMrc(g, l, 0, QStringLiteral("Federal"), Edt_Federal);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Observação"), Edt_Obs1);
    PoeCampoMrc(g, l, 0, QStringLiteral("Onu Class"), Edt_OnuClass);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Onu Sub-Class"), Edt_OnuSub);
    PoeCampoMrc(g, l, 0, QStringLiteral("Risco"), Edt_Risco);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Grupo Emb."), Edt_GrupoEmb);
    PoeCampoMrc(g, l, 0, QStringLiteral("Exportar"), Edt_Prcd);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Tipo"), edt_Tipo);
    PoeCampoMrc(g, l, 0, QStringLiteral("Cód Reduzido NF"), Edt_Reduzido);
    // The group fills the right half of the last row, grid columns 2 and 3, beside Edt_Reduzido in
    // 0 and 1.
    g->addWidget(RgStatus.caixa, l++, 2, 1, 2);

    // The controlled product's data beside its entries: the page fits a 1366 x 768 screen.
    auto* baixo = new QHBoxLayout;
    auto* pf = new QGroupBox(QStringLiteral("Polícia Federal"), TsProduto);
    baixo->addWidget(pf);
    auto* gp = new QGridLayout(pf);
    Edt_Nomecontrolado = CriaEditPreco(pf, "Edt_Nomecontrolado", 40);
    Edt_Concentracao = CriaEditPreco(pf, "Edt_Concentracao", 3);
    Edt_Densidade = CriaEditPreco(pf, "Edt_Densidade", 12);
    Edt_Unidade1 = CriaEditPreco(pf, "Edt_Unidade1", 3);
    Edt_Conversor = CriaEditPreco(pf, "Edt_Conversor", 12);
    Edt_NCM1 = CriaEditPreco(pf, "Edt_NCM1", 8);
    PoeCampoMrc(gp, 0, 0, QStringLiteral("Nome controlado"), Edt_Nomecontrolado);
    PoeCampoMrc(gp, 0, 1, QStringLiteral("Concentração"), Edt_Concentracao);
    PoeCampoMrc(gp, 0, 2, QStringLiteral("Densidade"), Edt_Densidade);
    PoeCampoMrc(gp, 1, 0, QStringLiteral("Unidade"), Edt_Unidade1);
    PoeCampoMrc(gp, 1, 1, QStringLiteral("Conversor"), Edt_Conversor);
    PoeCampoMrc(gp, 1, 2, QStringLiteral("NCM"), Edt_NCM1);
    RgTipo1 = CriaGrupoMrc(pf, "RgTipo1", QStringLiteral("Tipo de controle"),
                           {QStringLiteral("Compra/Venda"), QStringLiteral("Exportação")});
    RgImprimir = CriaGrupoMrc(pf, "RgImprimir", QStringLiteral("Imprimir campos na NF-e?"),
                              {QStringLiteral("Sim"), QStringLiteral("Não")});
    // Three fields per row make six grid columns in this box. Each group takes half of them, 0 to
    // 2 and 3 to 5.
    gp->addWidget(RgTipo1.caixa, 2, 0, 1, 3);
    gp->addWidget(RgImprimir.caixa, 2, 3, 1, 3);

    auto* ge = new QGroupBox(QStringLiteral("Entradas"), TsProduto);
    auto* ve = new QVBoxLayout(ge);
    DBGrid1 = new QTableView(ge);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both stay null without a data module, and the code that opens or closes the query tests for
    // that. Here the statement is just set; FormShow binds the code and opens it.
    Qr_Entradas = nullptr;
    ModeloEntradas = nullptr;
    if (DmQuiroval) {
        Qr_Entradas = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
        Qr_Entradas->setSql(kSqlEntradasMrc);
        ModeloEntradas = new DataSetModel(Qr_Entradas, this);
        // Fields and captions are paired by position, so a column added to one list needs its
        // caption at the same place in the other.
        ModeloEntradas->setColumns({QStringLiteral("DTMVMRC"), QStringLiteral("VALIDADE"), QStringLiteral("LOTE"),
                                    QStringLiteral("PALET"), QStringLiteral("PRAT")},
                                   {QStringLiteral("Dia"), QStringLiteral("Validade"), QStringLiteral("Lote"),
                                    QStringLiteral("Palet"), QStringLiteral("Prateleira")});
        DBGrid1->setModel(ModeloEntradas);
    }
    ve->addWidget(DBGrid1);
    baixo->addWidget(ge, 1);
    auto* datas = new QVBoxLayout;
    LblCadastro = CriaRotuloPreco(TsProduto, "LblCadastro");
    LblUltVnd = CriaRotuloPreco(TsProduto, "LblUltVnd");
    LblAt = CriaRotuloPreco(TsProduto, "LblAt");
    const std::pair<const char*, QLabel*> rotulos[] = {
        {"Cadastrado em", LblCadastro}, {"Última venda", LblUltVnd}, {"Última atualização", LblAt}};
    for (const auto& [titulo, rotulo] : rotulos) {
        datas->addWidget(new QLabel(QString::fromUtf8(titulo), TsProduto));
        datas->addWidget(rotulo);
    }
    datas->addStretch();
    baixo->addLayout(datas);
    v->addLayout(baixo, 1);
}

void TFrm_DetalhesMrc::MontaImpostos()
{
    TsImpostos = CriaPaginaProduto(PageControle, "TsImpostos", QStringLiteral("ICMS / IPI"));
    auto* g = new QGridLayout(TsImpostos);
    QWidget* p = TsImpostos;
    Edt_Icms = CriaEditPreco(p, "Edt_Icms", 9);
    CriaCodigoMrc(p, Edt_CfOp, "Edt_CfOp", 8, false, BitBtn2, "BitBtn2", LblOperacao, "LblOperacao");
    CbxTipoSubst = CriaComboMrc(p, "CbxTipoSubst");
    CbxOrigemMerc = CriaComboMrc(p, "CbxOrigemMerc");
    CbxEspecie = CriaComboMrc(p, "CbxEspecie");
    CbxCST = CriaComboMrc(p, "CbxCST");
    CbxCofins = CriaComboMrc(p, "CbxCofins");
    CbxPis = CriaComboMrc(p, "CbxPis");
    cbXmodicms = CriaComboMrc(p, "cbXmodicms");
    Edt_IcmsSubstituicao = CriaEditPreco(p, "Edt_IcmsSubstituicao", 12);
    Edt_VlrIcmsSt = CriaEditPreco(p, "Edt_VlrIcmsSt", 15);
    Edt_CustoSubst = CriaEditPreco(p, "Edt_CustoSubst", 15);
    Edt_Ipi = CriaEditPreco(p, "Edt_Ipi", 12);
    Edt_ValorIpi = CriaEditPreco(p, "Edt_ValorIpi", 12);
    CbxTribIpi = CriaComboMrc(p, "CbxTribIpi");
    CbxClasIpi = CriaComboMrc(p, "CbxClasIpi");
    Edt_CodBarras = CriaEditPreco(p, "Edt_CodBarras", 14);
    Edt_Ncm = CriaEditPreco(p, "Edt_Ncm", 8);
    Edt_Ministerio = CriaEditPreco(p, "Edt_Ministerio", 15);
    CriaCodigoMrc(p, Edt_classificacao, "Edt_classificacao", 12, false, BtnClas, "BtnClas", LblClassificacao, "LblClassificacao");
    Edt_SitTributaria = CriaEditPreco(p, "Edt_SitTributaria", 3);
    // The position of an item here is the `item` number in kTiposMrc, through which TIPOPRODUTO is
    // stored. The two have to change together.
    RgTipoProduto = CriaGrupoMrc(p, "RgTipoProduto", QStringLiteral("Tipo de produto"),
                                 {QStringLiteral("Produtos para venda"), QStringLiteral("Serviços"),
                                  QStringLiteral("Ativo fixo"), QStringLiteral("Materia Prima"),
                                  QStringLiteral("Uso e consumo")});
    RgTipoProduto.DefineItemIndex(0);
    Edt_IcmsVenda = CriaEditPreco(p, "Edt_IcmsVenda", 12);
    Edt_PercIpi = CriaEditPreco(p, "Edt_PercIpi", 12);
    ChkPis = new QCheckBox(QStringLiteral("Incide PIS"), p);
    ChkPis->setObjectName(QStringLiteral("ChkPis"));
    ChkConfins = new QCheckBox(QStringLiteral("Incide COFINS"), p);
    ChkConfins->setObjectName(QStringLiteral("ChkConfins"));
    // Hidden but still in the field lists, so their columns are read and written with the others.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_PercIpi, ChkPis, ChkConfins})
        w->hide();

    int l = 0;
    PoeCampoMrc(g, l, 0, QStringLiteral("ICMS Compra %"), Edt_Icms);
    PoeCampoMrc(g, l++, 1, QStringLiteral("C.F.O.P."), CodigoComBuscaMrc(Edt_CfOp, BitBtn2, LblOperacao));
    // Of the product's three rates, this is the one a sale takes (unless the client has its own).
    PoeCampoMrc(g, l++, 0, QStringLiteral("ICMS Venda % (alíquota das vendas)"), Edt_IcmsVenda);
    PoeCampoMrc(g, l, 0, QStringLiteral("Tipo de substituição"), CbxTipoSubst);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Origem da mercadoria"), CbxOrigemMerc);
    PoeCampoMrc(g, l, 0, QStringLiteral("CSOSN: situação tributária\nda loja do Simples Nacional"), CbxEspecie);
    PoeCampoMrc(g, l++, 1, QStringLiteral("CST: situação tributária da loja do regime\nnormal ou acima do sublimite do Simples"),
                CbxCST);
    PoeCampoMrc(g, l, 0, QStringLiteral("Espécie de Cofins"), CbxCofins);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Espécie de Pis"), CbxPis);
    PoeCampoMrc(g, l, 0, QStringLiteral("Modalidade do ICMS"), cbXmodicms);
    PoeCampoMrc(g, l++, 1, QStringLiteral("ICMS substituição %"), Edt_IcmsSubstituicao);
    PoeCampoMrc(g, l, 0, QStringLiteral("Substituição  tributária R$"), Edt_VlrIcmsSt);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Custo Substituição tributária"), Edt_CustoSubst);
    auto* ipi = new QGroupBox(QStringLiteral("Dados do IPI"), p);
    auto* gi = new QGridLayout(ipi);
    // The captions as the form has always shown them, each on the other's edit.
    // Each caption names its own box: the percentage and the amount.
    PoeCampoMrc(gi, 0, 0, QStringLiteral("IPI %"), Edt_Ipi);
    PoeCampoMrc(gi, 0, 1, QStringLiteral("IPI R$"), Edt_ValorIpi);
    PoeCampoMrc(gi, 1, 0, QStringLiteral("Tributação de IPI"), CbxTribIpi);
    // The IPI's own classification, on the list of the origins: named for what it holds.
    PoeCampoMrc(gi, 1, 1, QStringLiteral("Classificação de IPI:\norigem da mercadoria para o IPI"), CbxClasIpi);
    // Four grid columns are the full width of the page, two field columns.
    g->addWidget(ipi, l++, 0, 1, 4);
    PoeCampoMrc(g, l, 0, QStringLiteral("Código de barras"), Edt_CodBarras);
    PoeCampoMrc(g, l++, 1, QStringLiteral("NCM"), Edt_Ncm);
    PoeCampoMrc(g, l, 0, QStringLiteral("Registro no ministério da saúde"), Edt_Ministerio);
    PoeCampoMrc(g, l++, 1, QStringLiteral("Classificação fiscal"), CodigoComBuscaMrc(Edt_classificacao, BtnClas, LblClassificacao));
    PoeCampoMrc(g, l++, 0, QStringLiteral("Situação tributária"), Edt_SitTributaria);
    g->addWidget(RgTipoProduto.caixa, l++, 0, 1, 4);
    g->addWidget(Edt_PercIpi, l, 1);
    g->addWidget(ChkPis, l, 2);
    g->addWidget(ChkConfins, l++, 3);
    // By now `l` is the row below the last one. Giving that empty row the stretch keeps the fields
    // together at the top when the window grows.
    g->setRowStretch(l, 1);
}

void TFrm_DetalhesMrc::MontaFoto()
{
    TabSheet1 = CriaPaginaProduto(PageControle, "TabSheet1", QStringLiteral("Foto"));
    auto* v = new QVBoxLayout(TabSheet1);
    QWidget* p = TabSheet1;
    auto* linha = new QHBoxLayout;
    Edt_CaminhoFoto = CriaEditPreco(p, "Edt_CaminhoFoto", 100);
    BtnFoto = CriaBotaoMrc(p, "BtnFoto", QStringLiteral("Clique aqui para escolher o lugar da foto"));
    linha->addWidget(Edt_CaminhoFoto, 1);
    linha->addWidget(BtnFoto);
    v->addLayout(linha);
    // The struct ends with this method, but its widgets belong to the page. The form keeps the two
    // pointers that CarregaFoto needs.
    const QuadroFotoMrc foto = CriaQuadroFotoMrc(p);
    ImgFoto = foto.ImgFoto;
    AvisoSemFoto = foto.AvisoSemFoto;
    QFrame* quadro = foto.quadro;
    v->addWidget(quadro);

    // Fields the form keeps without showing them.
    auto* ocultos = new QWidget(p);
    ocultos->setObjectName(QStringLiteral("PnlOcultos"));
    auto* g = new QGridLayout(ocultos);
    CriaCodigoMrc(ocultos, Edt_Unidade, "Edt_Unidade", 3, true, BtnUnidade, "BtnUnidade", LblDescUnd, "LblDescUnd");
    Edt_Aliq = CriaEditPreco(ocultos, "Edt_Aliq", 2, true);
    LblAliq = CriaRotuloPreco(ocultos, "LblAliq");
    CriaCodigoMrc(ocultos, Edt_Cor, "Edt_Cor", 5, true, BitBtn1, "BitBtn1", LblCor, "LblCor");
    CriaCodigoMrc(ocultos, Edt_Tamanho, "Edt_Tamanho", 3, true, BitBtn3, "BitBtn3", LblTamanho, "LblTamanho");
    CriaCodigoMrc(ocultos, Edt_Linha, "Edt_Linha", 3, true, BtnLinha, "BtnLinha", LblLinha, "LblLinha");
    Edt_Transf = CriaEditPreco(ocultos, "Edt_Transf", 13, true);
    Edt_indice = CriaEditPreco(ocultos, "Edt_indice", 12);
    Edt_Obs = CriaEditPreco(ocultos, "Edt_Obs", 40);
    const QStringList simNao{QStringLiteral("Sim "), QStringLiteral("Não")};
    RgConsig = CriaGrupoMrc(ocultos, "RgConsig", QStringLiteral("Material consignado"), simNao);
    RgBalanca = CriaGrupoMrc(ocultos, "RgBalanca", QStringLiteral("Balança"), simNao);
    RgKitCombo = CriaGrupoMrc(ocultos, "RgKitCombo", QStringLiteral("Kit Combo?"), simNao);
    RgVende = CriaGrupoMrc(ocultos, "RgVende", QStringLiteral("Vende ?"), simNao);
    // Its parent is the page and not the hidden panel, so FormShow can show it for the kinds that
    // offer a final product.
    RgMateriaPrima = CriaGrupoMrc(p, "RgMateriaPrima", QStringLiteral("Produto final"), simNao);
    PoeCampoMrc(g, 0, 0, QStringLiteral("Unidade"), CodigoComBuscaMrc(Edt_Unidade, BtnUnidade, LblDescUnd));
    PoeCampoMrc(g, 0, 1, QStringLiteral("Alíquota Icms (%) - Pdv Fiscal"), Edt_Aliq);
    g->addWidget(LblAliq, 0, 4);
    PoeCampoMrc(g, 1, 0, QStringLiteral("Côr"), CodigoComBuscaMrc(Edt_Cor, BitBtn1, LblCor));
    PoeCampoMrc(g, 1, 1, QStringLiteral("Tamanho"), CodigoComBuscaMrc(Edt_Tamanho, BitBtn3, LblTamanho));
    PoeCampoMrc(g, 2, 0, QStringLiteral("Coleção"), CodigoComBuscaMrc(Edt_Linha, BtnLinha, LblLinha));
    PoeCampoMrc(g, 2, 1, QStringLiteral("Mercadoria de transformação"), Edt_Transf);
    PoeCampoMrc(g, 3, 0, QStringLiteral("Índice"), Edt_indice);
    PoeCampoMrc(g, 3, 1, QStringLiteral("Observação"), Edt_Obs);
    g->addWidget(RgConsig.caixa, 4, 0, 1, 2);
    g->addWidget(RgBalanca.caixa, 4, 2, 1, 2);
    g->addWidget(RgKitCombo.caixa, 5, 0, 1, 2);
    g->addWidget(RgVende.caixa, 5, 2, 1, 2);
    v->addWidget(ocultos);
    // Hiding the panel hides its controls together, but does not take them out of the form: the
    // unit, the rate, the colour and others are still loaded, given defaults and saved through the
    // field lists.
    ocultos->hide();
    v->addWidget(RgMateriaPrima.caixa);
    RgMateriaPrima.caixa->hide();
    v->addStretch();
}

bool TFrm_DetalhesMrc::ProdutoFinalVisivel() const
{
    // Decided by exclusion: a kind other than these two offers the group, and so does an empty
    // kind.
    return tipo_ != QLatin1String("Produto") && tipo_ != QStringLiteral("Serviços");
}

bool TFrm_DetalhesMrc::Inclusao() const
{
    // Without a main window the form acts as an inclusion. "I" is the one mode that includes; "C",
    // for which FormShow disables saving, counts as an existing product here.
    return !Frm_principal || Frm_principal->ModoEdicao == QLatin1String("I");
}

void TFrm_DetalhesMrc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event comes again when a hidden window is shown once more. Loading a second time
    // would overwrite what the user has typed.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

// ------------------------------------------------------------------ opening

void TFrm_DetalhesMrc::FormShow()
{
    mostrado_ = true;
    if (!Frm_principal || !DmQuiroval)
        return;
    TFrm_principal& p = *Frm_principal;
    // Opened outside the "Tabelas" context, the form registers a new product, whatever mode was
    // left in the main window. The tests through Inclusao below depend on this coming first.
    if (p.ContextoMenu != QLatin1String("Tabelas"))
        p.ModoEdicao = QStringLiteral("I");
    // The flag records that this form made the sheet, and FechaConsultasMrc deletes it in that
    // case alone. The sheet has to exist before the fields load, because OBS is shown in it.
    if (!Frm_fichaMrc) {
        Frm_fichaMrc = new TFrm_fichaMrc;
        fichaPropria_ = true;
    }
    // Recorded so that Salva can give the product list its statement back after an alteration.
    if (DmQuiroval->Qr_Produtos)
        sqlProdutosOriginal_ = DmQuiroval->Qr_Produtos->sqlText();
    PageControle->setCurrentIndex(0);
    move(105, 48);
    p.ContextoProduto.clear();

    // Declared ahead of the branch because its row is used again further down, for the snapshot
    // and for filling the controls.
    Query produto(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    if (!Inclusao()) {
        // The kind of an existing item is the one it was stored with, whatever list reached it.
        bool achou = false;
        protegido([&] {
            produto.setSql(kSqlProdutoMrc);
            produto.setParam(QStringLiteral("CDMRC"), CodigoAlterado);
            produto.open();
            achou = !produto.eof();
        });
        if (!achou) {
            AvisoUsuario(QStringLiteral("Produto não encontrado."), Ok(), Info());
            // Queued, because the form is still inside its own show event; the rejection runs once
            // the event loop has control again. Calling QDialog's version directly also avoids the
            // exit question of the override.
            QMetaObject::invokeMethod(this, [this] { QDialog::reject(); }, Qt::QueuedConnection);
            return;
        }
        tipo_ = TipoProdutoDoCodigo(produto.fieldByName(QStringLiteral("TIPOPRODUTO")).asString());
    } else {
        tipo_ = p.TipoProduto;
    }

    // Services enter this branch too and get the group shown; AjustaPorTipo, called near the end,
    // hides it again for them. Item 1, "Não", is the starting choice.
    if (tipo_ != QLatin1String("Produto")) {
        RgMateriaPrima.caixa->show();
        RgMateriaPrima.DefineItemIndex(1);
    } else {
        RgMateriaPrima.caixa->hide();
        RgMateriaPrima.DefineItemIndex(-1);
    }

    // Emptied first, so that the form starts with no row recorded as read.
    lido_.Limpa();
    impostoLido_.Limpa();
    if (!Inclusao()) {
        PnlImportaFicha->hide();
        // The row is recorded as it was read, under its stored key. Salva passes it on, and the
        // write is then refused if the product was changed elsewhere while it was being edited.
        lido_.Guarda(QStringLiteral("MERCAD"), {{QStringLiteral("CDMRC"), produto.fieldByName(QStringLiteral("CDMRC")).value()}}, produto);
        PegaDadosAlteracao(produto);
        Edt_codigo->setEnabled(false);
        // The disabled button also stops a save started from the keyboard, since Btn_SalvarClick
        // tests it, and it spares the user the question on leaving.
        if (p.ModoEdicao == QLatin1String("C"))
            Btn_Salvar->setEnabled(false);
    } else {
        PnlImportaFicha->show();
        Frm_fichaMrc->MemObs->clear();
        // These work on a stored code, which a new product does not have yet.
        BitBtn5->hide();
        BitBtn6->hide();
        DBGrid1->hide();
        if (const TipoMrc* t = TipoMrcPorNome(tipo_)) {
            // The kind decides the starting value of RgVende, and DefaultsInclusao, called below,
            // does not touch that group.
            RgTipoProduto.DefineItemIndex(t->item);
            setWindowTitle(QString::fromUtf8(t->captionInclusao));
            RgVende.DefineItemIndex(t->vende ? 0 : 1);
        }
        // Stays false if the numbering can't be read, and the user then types the code.
        bool automatica = false;
        protegido([&] { automatica = NumeracaoAutomaticaProdutos(DmQuiroval->IBTransactionQuiroval, p.CodigoEmpresa()); });
        Edt_codigo->setEnabled(!automatica);
        BtnFicha->setEnabled(false);
        BtnEmpresas->setEnabled(false);
        BtnMovimentacao->setEnabled(false);
        DefaultsInclusao();
        // Comes after the defaults, because the descriptions are looked up from the codes just
        // placed in the edits. No warning is given for a missing one.
        DescricoesF2(false);
    }

    if (Qr_Entradas) {
        Qr_Entradas->close();
        if (!Inclusao())
            protegido([&] {
                Qr_Entradas->setParam(QStringLiteral("cdmrc"), CodigoAlterado);
                Qr_Entradas->open();
            });
    }
    // Runs after RgMateriaPrima was shown and the fields were loaded, so what it hides for a
    // service stays hidden.
    AjustaPorTipo();
    p.DestacaPainel(PnlBotoes);
    CarregaFoto();
    // Automatic numbering leaves the code's edit disabled, and a disabled edit can't take the
    // focus, so the description gets it.
    if (Inclusao())
        (Edt_codigo->isEnabled() ? Edt_codigo : Edt_Desc)->setFocus();
}

void TFrm_DetalhesMrc::DefaultsInclusao()
{
    // The numbers are positions in the captions given when each group was created: 0 is "Ativo"
    // for the status and "Sim" for a yes-or-no group.
    RgStatus.DefineItemIndex(0);
    RgKitCombo.DefineItemIndex(1);
    RgTipo1.DefineItemIndex(0);
    RgImprimir.DefineItemIndex(0);
    RgConsig.DefineItemIndex(1);
    RgBalanca.DefineItemIndex(1);
    // Edits with a starting value of their own are missing from this list and are set below the
    // loop.
    const QList<QLineEdit*> vazios = {Edt_codigo,   Edt_Desc,       Edt_CdFrn,     Edt_Ref,           Edt_Grupo,
                                      Edt_Grupo2,   Edt_SGrupo,     Edt_Marca,     Edt_PrConc,        Edt_Palet,
                                      Edt_Prat,     Edt_Exercito,   Edt_Civil,     Edt_Federal,       Edt_Obs1,
                                      Edt_OnuClass, Edt_OnuSub,     Edt_Risco,     Edt_GrupoEmb,      Edt_Prcd,
                                      edt_Tipo,     Edt_Reduzido,   Edt_Nomecontrolado, Edt_Concentracao, Edt_Densidade,
                                      Edt_Unidade1, Edt_NCM1,       Edt_CfOp,      Edt_CodBarras,     Edt_Ncm,
                                      Edt_Ministerio, Edt_classificacao, Edt_SitTributaria, Edt_CaminhoFoto, Edt_Cor,
                                      Edt_Tamanho,  Edt_Linha,      Edt_Transf,    Edt_Obs,           Edt_PercIpi,
                                      Dt_Conc,      edt_Validade};
    for (QLineEdit* e : vazios)
        e->clear();
    Edt_Conversor->setText(QStringLiteral("0,0000"));
    // Rate and unit sit in the hidden panel, so the user can't change these codes here. The save
    // looks "II" up in ALIQUOTA and refuses the product if the table lacks it.
    Edt_Aliq->setText(QStringLiteral("II"));
    Edt_Unidade->setText(QStringLiteral("000"));
    // The exact text matters to the save: its IPI check takes "0,00" as not filled, so a new
    // product passes it untouched.
    for (QLineEdit* e : {Edt_Icms, Edt_IcmsConsulta, Edt_IcmsSubstituicao, Edt_Ipi, Edt_ValorIpi, Edt_VlrIcmsSt, Edt_CustoSubst})
        e->setText(QStringLiteral("0,00"));
    Edt_IcmsVenda->setText(QStringLiteral("0"));
    Edt_indice->setText(QStringLiteral("0,0000"));
    ChkPis->setChecked(false);
    ChkConfins->setChecked(false);
    // These are stored codes, not positions. PadraoComboMrc finds the item of each, so a list can
    // be reordered without touching this table.
    const std::pair<QComboBox*, const char*> padroes[] = {
        {CbxTipoSubst, "0"}, {CbxOrigemMerc, "0"}, {CbxEspecie, "101"}, {CbxCST, "00"}, {CbxTribIpi, "1"},
        {CbxClasIpi, "0"},   {cbXmodicms, "3"},    {CbxPis, "99"},      {CbxCofins, "99"},
    };
    for (const auto& [combo, codigo] : padroes)
        PadraoComboMrc(combo, codigo);
}

void TFrm_DetalhesMrc::AjustaPorTipo()
{
    const bool servico = tipo_ == QStringLiteral("Serviços");
    // Labels and buttons are named along with their edits, because each is a widget of its own and
    // would stay behind. Hidden controls keep their values and take part in the save as before.
    if (servico) {
        for (QWidget* w : std::initializer_list<QWidget*>{Edt_Transf, Edt_indice, RgConsig.caixa, RgMateriaPrima.caixa, Edt_Cor,
                                                         Edt_Grupo2, Edt_Ref, Edt_Tamanho, LblRef, LblGrupo2, BtnSetor,
                                                         BitBtn1, BitBtn3, lbldescgrupo2})
            w->hide();
    }
    const TipoMrc* t = TipoMrcPorNome(tipo_);
    // An unknown or empty kind falls back to the title used for a product.
    GbDados->setTitle(t ? QString::fromUtf8(t->bloco) : QStringLiteral("Dados do produto"));
}

void TFrm_DetalhesMrc::PegaDadosAlteracao(Query& produto)
{
    // Taken from the row handed in and not from CodigoAlterado: an import passes the source
    // product, and it is that product's taxes and photo that have to be read.
    const QString codigo = produto.fieldByName(QStringLiteral("CDMRC")).asString();

    Query imposto(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    imposto.setSql(QStringLiteral("Select * from ImpostoMerc where cdmrc=:CdMrc"));
    imposto.setParam(QStringLiteral("CdMrc"), codigo);
    imposto.open();
    if (!imposto.eof()) {
        // The tax row is recorded under its key while the query stands on it. GravaImposto hands
        // the record on together with the new values.
        impostoLido_.Guarda(QStringLiteral("IMPOSTOMERC"), {{QStringLiteral("CDMRC"), imposto.fieldByName(QStringLiteral("CDMRC")).value()}},
                            imposto);
        PreencheCamposTela(camposImposto_, imposto);
    } else {
        // A product without a tax row shows the new one's: zeros, no codes (the boxes as they are).
        for (const CampoTela& c : camposImposto_)
            MostraCampoTela(c, QVariant());
        Edt_Icms->setText(QStringLiteral("0,00"));
        Edt_IcmsVenda->setText(QStringLiteral("0"));
    }

    // Fills Edt_Obs1 among others, which is copied right after, so the two steps can't change
    // places.
    PreencheCamposTela(campos_, produto);
    // Shown only: the hidden observation repeats the product's, and the index is kept elsewhere.
    Edt_Obs->setText(Edt_Obs1->text());
    MostraNumeroMrc(Edt_indice, produto.fieldByName(QStringLiteral("INDICE")).value(), 4, false);

    Query foto(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    foto.setSql(QStringLiteral("Select * from FotosProdutos WHERE CDMRC=:CDMRC"));
    foto.setParam(QStringLiteral("CDMRC"), codigo);
    foto.open();
    // Without a photo row a null is shown in its place, so the field is set in both cases and not
    // left to what an earlier load put there.
    MostraCampoTela(campoFoto_, foto.eof() ? QVariant() : foto.fieldByName(QString::fromLatin1(campoFoto_.coluna)).value());

    // An import also comes through here, while including. It skips this part and so keeps the
    // title of an inclusion and the disabled button.
    if (!Inclusao()) {
        BtnFicha->setEnabled(true);
        if (const TipoMrc* t = TipoMrcPorNome(tipo_))
            setWindowTitle(QString::fromUtf8(t->captionAlteracao) + codigo + QStringLiteral("  ") + Edt_Desc->text());
    }
    auto momento = [&](const char* coluna) {
        // A moment that is not valid, such as that of a column never filled, gives an empty label.
        const QDateTime m = produto.fieldByName(QString::fromLatin1(coluna)).asDateTime();
        return m.isValid() ? m.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
    };
    LblCadastro->setText(momento("DATACAD"));
    LblAt->setText(momento("DATAUA"));
    const QDate ultima = produto.fieldByName(QStringLiteral("DATULTVND")).asDate();
    LblUltVnd->setText(ultima.isValid() ? br::date(ultima) : QString());
    if (isVisible())
        Edt_Desc->setFocus();
    // Without warnings, so a stored code that is gone from its table does not stop the product
    // from opening. Its label is filled where a description exists.
    DescricoesF2(false);
}

// ------------------------------------------------------------------ codes and their descriptions

bool TFrm_DetalhesMrc::DescricoesF2(bool avisa, const QLineEdit* deixado)
{
    // The method has two modes. With `avisa` false it fills the labels and returns true; with it
    // true a refused code is told, its page comes forward with the focus on it, and the result is
    // false. Without a data module nothing can be checked, and the answer is true.
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    // A refused code's tab comes to the front.
    const auto recusa = [this](QLineEdit* edit) {
        // The photo page is the fallback, as it holds the hidden panel with the remaining code
        // edits.
        QWidget* tab = TabSheet1;
        for (QWidget* t : {TsProduto, TsImpostos})
            if (t->isAncestorOf(edit))
                tab = t;
        PageControle->setCurrentWidget(tab);
        edit->setFocus();
    };

    // The fiscal-printer rate shows its percentage, which no plain lookup formats. The clerk types
    // it nowhere: leaving another edit does not tell it, the save does.
    const bool avisaAliquota = avisa && (!deixado || deixado == Edt_Aliq);
    // An empty rate is accepted and just clears its label. A typed one is read here by a query of
    // its own, apart from the list of codes below.
    if (Edt_Aliq->text().trimmed().isEmpty()) {
        LblAliq->clear();
    } else {
        bool achou = false;
        try {
            Query q(db, DmQuiroval->IBTransactionQuiroval);
            q.setSql(QStringLiteral("select PERCENTUAL from ALIQUOTA where CODIGO = :CODIGO"));
            q.setParam(QStringLiteral("CODIGO"), Edt_Aliq->text().trimmed());
            q.open();
            achou = !q.eof();
            if (achou)
                LblAliq->setText(br::number(q.fieldByName(QStringLiteral("PERCENTUAL")).asFloat(), 2) + QStringLiteral(" %"));
        } catch (const std::exception& e) {
            // A failed read is told when the rate itself is being checked. Otherwise the error
            // goes no further: `achou` is still false and the label is cleared below.
            if (avisaAliquota) {
                TrataErro(e);
                recusa(Edt_Aliq);
                return false;
            }
        }
        // Three outcomes remain: found, with the label already set; missing while nobody asked,
        // cleared in silence; missing while the rate is checked, refused with the place where it
        // can be registered.
        if (!achou && !avisaAliquota) {
            LblAliq->clear();
        } else if (!achou) {
            QApplication::beep();
            LblAliq->clear();
            // The rate is no edit of this form: the clerk is told where to register it.
            AvisoUsuario(QStringLiteral("O código da aliquota não foi cadastrado.\rCadastre a alíquota \"%1\" em %2.")
                             .arg(Edt_Aliq->text().trimmed(), CaminhoMenuAliquotas()),
                         Ok(), Info());
            recusa(Edt_Aliq);
            return false;
        }
    }

    // An entry ties an edit to its table and to the label of its description. Both group edits are
    // looked up among the groups, although the second one is stored in CDSET.
    QList<CodigoConferido> codigos = {
        ConferenciaProduto(CodigoProduto::Grupo, Edt_Grupo, LblDescGrupo),
        ConferenciaProduto(CodigoProduto::Grupo, Edt_Grupo2, lbldescgrupo2),
        ConferenciaProduto(CodigoProduto::SubGrupo, Edt_SGrupo, LblDescSubGrupo),
        ConferenciaProduto(CodigoProduto::Cor, Edt_Cor, LblCor),
        ConferenciaProduto(CodigoProduto::Tamanho, Edt_Tamanho, LblTamanho),
        ConferenciaProduto(CodigoProduto::Linha, Edt_Linha, LblLinha),
        ConferenciaProduto(CodigoProduto::Fornecedor, Edt_CdFrn, LblFantasia),
    };
    // The empty CFOP of an old row counts as no CFOP.
    if (const std::optional<CodigoConferido> cfop = CfopConferido(Edt_CfOp, LblOperacao))
        codigos << *cfop;
    if (!avisa) {
        // The answer is true even when a code has no description, since here the labels are the
        // whole purpose.
        MostraDescricoes(codigos, db);
        return true;
    }
    // A refused code comes back through the callback with its reason. A CFOP that is not
    // registered, recognised by its own message, is cleared, while one refused for another reason
    // stays in its edit. The callback then brings the page forward and sets the focus.
    return ConfereCodigos(codigos, db, [&](const CodigoConferido& c, const QString& motivo) {
        // A CFOP the table lacks is emptied.
        if (c.edit == Edt_CfOp && motivo == c.mensagem)
            Edt_CfOp->clear();
        recusa(c.edit);
    });
}

// ------------------------------------------------------------------ lookups

void TFrm_DetalhesMrc::AbreBusca(QLineEdit* edit)
{
    if (!Frm_principal || !DmQuiroval)
        return;
    TDmQuiroval& dm = *DmQuiroval;
    // One row describes one lookup. It either gives the statement, columns and titles itself or
    // sets `declarada`, which then supplies them. The edit, the label, the include form and the
    // three flags are read from the row in both cases.
    struct BuscaMrc {
        QLineEdit* edit = nullptr;
        QLabel* rotulo = nullptr;
        const char* titulo = "";
        Query* consulta = nullptr;
        const char* sql = "";
        QList<std::tuple<const char*, const char*, int>> colunas{};
        const char* chave = "";
        const char* descricao = "";
        const char* tabela = "";
        const char* condicao = "";
        const char* pesquisa = "";   // the column search's caption
        const char* ordem = "";
        bool comInclusao = false;                // the lookup offers "Incluir"
        // Called before the lookup opens, so the form it returns is created even if "Incluir" goes
        // unused.
        std::function<QDialog*()> inclusao = {};   // the register's detail form it opens
        const char* captionInclusao = "";
        bool mostraRotulo = false;
        bool voltaAoEdit = false;
        // The register's own lookup, declared beside it: it stands for the texts above.
        std::function<BuscaTelaCampo()> declarada = {};
    };
    const QList<std::tuple<const char*, const char*, int>> colunasGrupo = {{"cdgrupo", "Código", 64}, {"DescrGrupo", "Descrição", 830}};
    const auto criaGrupo = []() -> QDialog* { return Frm_DetalhesGrp = new TFrm_DetalhesGrp; };
    // The rows without member names have to follow the order of BuscaMrc exactly. Their two
    // closing flags are mostraRotulo and voltaAoEdit, so "true, false" shows the label and does
    // not send the focus back to the edit.
    const BuscaMrc buscas[] = {
        {Edt_Grupo, LblDescGrupo, "Grupos", dm.Qr_Grupos, "select * from grupo ", colunasGrupo, "cdgrupo", "DescrGrupo",
         "Grupo", "", "Pesquisa em grupos", " order by CdGrupo", true, criaGrupo, "Inclusão de grupos", true, false},
        {Edt_Grupo2, lbldescgrupo2, "Grupos", dm.Qr_Grupos, "select * from grupo ", colunasGrupo, "cdgrupo", "DescrGrupo",
         "Grupo", "", "Pesquisa em grupos", " order by CdGrupo", true, criaGrupo, "Inclusão de grupos", true, false},
        {Edt_SGrupo, LblDescSubGrupo, "Sub Grupos", dm.Qr_SGrupos, "select * from Subgrupo ",
         {{"cdSgrupo", "Código", 64}, {"DescrsGrupo", "Descrição", 830}}, "cdsgrupo", "DescrsGrupo", "SubGrupo", "",
         "Pesquisa em subGrupos", " order by CdSGrupo", true,
         [] { return Frm_DetalhesSgr = new TFrm_DetalhesSgr; }, "Inclusão de SubGrupos", true, false},
        {Edt_Unidade, LblDescUnd, "Unidade de medida", dm.Qr_Unidade, "select * from unidade ",
         {{"CdUnd", "Código", 64}, {"DescrUnd", "Descrição", 820}}, "CdUnd", "DescrUnd", "unidade", "",
         "Pesquisa em unidades", "", true,
         [] { return Frm_DetalhesUnd = new TFrm_DetalhesUnd; }, "Inclusão de unidades", true, true},
        {Edt_Linha, LblLinha, "Coleção do produto", dm.Qr_Linha, "select * from Linha ",
         {{"cdLinha", "Código", 64}, {"descrLinha", "Coleção", 820}}, "cdLinha", "DescrLinha", "Linha", "",
         "Pesquisa em coleção", "", true,
         [] { return Frm_DetalhesLinha = new TFrm_DetalhesLinha; }, "Inclusão de coleção", false, true},
        {.edit = Edt_CdFrn, .rotulo = LblFantasia, .comInclusao = true,
         .inclusao = [] { return Frm_DetalhesFornec = new TFrm_DetalhesFornec; }, .captionInclusao = "Inclusão de Fornecedor",
         .mostraRotulo = false, .voltaAoEdit = true, .declarada = [] {
             BuscaTelaCampo b = BuscaFornecedoresDocumento(SelecaoFornec::Fornecedores, ColunasBuscaFornec::Documentos);
             b.ordem.clear();   // as the suppliers are stored
             return b;
         }},
        {Edt_classificacao, LblClassificacao, "Classificação fiscal", dm.Qr_Clasfisc, "select * from ClasFisc ",
         {{"codigo", "Código", 64}, {"Descrclas", "Descrição", 815}}, "codigo", "Descrclas", "clasfisc", "",
         "Pesquisa em classificação", " order by Codigo", true,
         [] { return Frm_DetalhesClas = new TFrm_DetalhesClas; }, "Inclusão de classificação", true, true},
        // Only the exits are listed, as they are stored; the column search looks at every operation.
        {.edit = Edt_CfOp, .rotulo = LblOperacao, .comInclusao = false, .mostraRotulo = false, .voltaAoEdit = false,
         .declarada = [] {
             BuscaTelaCampo b = BuscaCfop(CfopsBusca::Saidas);
             b.condicao.clear();
             b.ordem.clear();
             return b;
         }},
        {Edt_Cor, LblCor, "Cores", dm.Qr_Cor, "select * from Cor ", {{"CdCor", "Código", 64}, {"DescrCor", "Descrição", 830}},
         "CdCor", "DescrCor", "Cor", "", "Pesquisa em cores", " order by CdCor", true,
         [] { return Frm_DetalhesCor1 = new TFrm_DetalhesCor1; }, "Inclusão de cores", false, false},
        {Edt_Tamanho, LblTamanho, "Tamanhos", dm.Qr_Tamanho, "select * from Tamanho ",
         {{"CdTam", "Código", 64}, {"DescrTam", "Descrição", 830}}, "CdTam", "DescrTam", "Tamanho", "",
         "Pesquisa em tamanhos", " order by CdTam", true,
         [] { return Frm_DetalhesTam = new TFrm_DetalhesTam; }, "Inclusão de tamanhos", false, false},
    };
    const BuscaMrc* b = nullptr;
    // Rows are matched by the edit's own address, and an edit without a row opens nothing.
    for (const BuscaMrc& c : buscas)
        if (c.edit == edit)
            b = &c;
    if (!b)
        return;
    BuscaTelaCampo busca;
    if (b->declarada) {
        busca = b->declarada();
    } else {
        // Titles are read as UTF-8 because they carry accents; the names of tables and fields are
        // plain Latin letters.
        busca.consulta = b->consulta;
        busca.sql = QString::fromLatin1(b->sql);
        busca.tabela = QString::fromLatin1(b->tabela);
        busca.condicao = QString::fromLatin1(b->condicao);
        busca.ordem = QString::fromLatin1(b->ordem);
        for (const auto& [campo, titulo, largura] : b->colunas)
            busca.colunas.append(ColunaBusca{QString::fromLatin1(campo), QString::fromUtf8(titulo), largura});
        busca.chave = QString::fromLatin1(b->chave);
        busca.descricao = QString::fromLatin1(b->descricao);
        busca.titulo = QString::fromUtf8(b->titulo);
        busca.tituloPesquisa = QString::fromUtf8(b->pesquisa);
    }
    // A lookup without a query is given up here, before a window or an include form has been
    // created.
    if (!busca.consulta)
        return;

    TFrm_principal& p = *Frm_principal;
    // The include form is built ahead and watched through a QPointer. If it is destroyed while the
    // lookup is open, the pointer turns null and the delete at the end does nothing.
    QPointer<QDialog> inclusao = b->inclusao ? b->inclusao() : nullptr;
    if (inclusao)
        inclusao->setWindowTitle(QString::fromUtf8(b->captionInclusao));
    auto* tela = Frm_TelaCampo = new TFrm_TelaCampo;
    // These are shared members of the main window, so what an earlier search left there, such as
    // the import's list of fields, has to be replaced or emptied.
    p.TabelaPesquisa = busca.tabela;
    p.CondicaoPesquisa = busca.condicao;
    p.CamposPesquisa.clear();
    p.OrdemPesquisa.clear();
    tela->spdIncluir->setVisible(b->comInclusao);
    tela->ImgIncluir->setVisible(b->comInclusao);
    tela->setWindowTitle(busca.titulo);
    tela->DefineGeometria();
    // The lookup works on a query of the data module, which is closed before it gets the new
    // statement. FechaConsultasMrc closes those queries again when the editor ends.
    tela->DefineQuery(busca.consulta);
    tela->IBQuery1->close();
    tela->IBQuery1->setSql(busca.sql);
    tela->LimpaColunas();
    for (const ColunaBusca& c : busca.colunas)
        tela->AdicionaColuna(c.campo, c.titulo, c.largura);
    tela->CampoChave = busca.chave;
    tela->CampoDescricao = busca.descricao;
    tela->LabelDestino = b->rotulo;
    tela->EditDestino = edit;
    tela->NomeTabela = busca.tabela;
    tela->TituloPesquisa = busca.tituloPesquisa;
    tela->FormInclusao = inclusao.data();
    if (b->mostraRotulo)
        b->rotulo->show();
    // Cleared ahead, so the former supplier's name does not stand beside a code that is about to
    // change.
    if (edit == Edt_CdFrn)
        LblFantasia->clear();
    MostraBuscaOrdenada(tela, busca.ordem);
    delete inclusao.data();
    if (b->voltaAoEdit && edit->isVisible())
        edit->setFocus();
}

// ------------------------------------------------------------------ importing another product

void TFrm_DetalhesMrc::BtnImportaMercClick()
{
    if (!Frm_principal || !DmQuiroval)
        return;
    TFrm_principal& p = *Frm_principal;
    // The letter is the register's own constant, never typed.
    const QString tipo = QStringLiteral("MERCAD.TIPOPRODUTO = '") + LetraDoTipo() + QLatin1Char('\'');
    auto* tela = Frm_TelaCampo = new TFrm_TelaCampo;
    p.TabelaPesquisa = QStringLiteral("MERCAD LEFT JOIN FORNEC ON MERCAD.CDFRN = FORNEC.CDFRN");
    // The same restriction, active products of this form's kind, stands here and in the statement
    // below, so a search and the plain list agree. For a service both end in MERCAD.TIPOPRODUTO =
    // 'S'.
    p.CondicaoPesquisa = QStringLiteral("where MERCAD.STATUS = 'A' and ") + tipo;
    p.CamposPesquisa = QStringLiteral("MERCAD.CDMRC, MERCAD.DESCRMERC, MERCAD.CDMRCFRN, MERCAD.MARCA, FORNEC.FANTASIAFORNEC");
    p.OrdemPesquisa.clear();
    tela->spdIncluir->hide();
    tela->ImgIncluir->hide();
    tela->setWindowTitle(QStringLiteral("Produtos"));
    tela->DefineGeometria();
    tela->IBQuery1->close();
    // The technical sheet is cut to its first 500 characters and cast to varchar, so the list gets
    // an ordinary text column instead of the full text.
    tela->IBQuery1->setSql(QStringLiteral(
        "select MERCAD.CDMRC, MERCAD.DESCRMERC, MERCAD.CDMRCFRN, MERCAD.MARCA, FORNEC.FANTASIAFORNEC,"
        " cast(substring(MERCAD.OBS from 1 for 500) as varchar(500)) as FICHA from MERCAD"
        " left join FORNEC on MERCAD.CDFRN = FORNEC.CDFRN where MERCAD.STATUS = 'A' and ") + tipo);
    tela->LimpaColunas();
    tela->AdicionaColuna(QStringLiteral("CDMRC"), QStringLiteral("Código"), 60);
    tela->AdicionaColuna(QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 460);
    tela->AdicionaColuna(QStringLiteral("CdMrcFrn"), QStringLiteral("Cód.Fornecedor"), 95);
    tela->AdicionaColuna(QStringLiteral("MARCA"), QStringLiteral("Marca"), 130);
    tela->AdicionaColuna(QStringLiteral("FantasiaFornec"), QStringLiteral("Fornecedor"), 100);
    tela->AdicionaColuna(QStringLiteral("FICHA"), QStringLiteral("Ficha"), 500);
    tela->CampoChave = QStringLiteral("CDMRC");
    tela->CampoDescricao = QStringLiteral("DESCRMERC");
    tela->EditDestino = Edt_ImportaMerc;
    tela->LabelDestino = LblDsProduto;
    tela->NomeTabela = QStringLiteral("MERCAD");
    // A confirmed choice starts the import at once, without waiting for the user to leave the
    // edit.
    if (MostraBuscaOrdenada(tela, QStringLiteral(" order by MERCAD.CDMRC")))
        Edt_ImportaMercExit();
}

QString TFrm_DetalhesMrc::LetraDoTipo() const
{
    // An editor opened without a kind registers a product for sale.
    const TipoMrc* t = TipoMrcPorNome(tipo_);
    // The answer is one of the letters of kTiposMrc, "P" for a kind the table lacks. It restricts
    // the import's list and is bound again when the chosen product is read.
    return QString::fromLatin1(t ? t->codigo : "P");
}

void TFrm_DetalhesMrc::Edt_ImportaMercExit()
{
    const QString codigo = Edt_ImportaMerc->text().trimmed();
    // An empty box asks for no import, and the focus goes on to the code, or to the description
    // when the code is numbered automatically.
    if (codigo.isEmpty()) {
        (Edt_codigo->isEnabled() ? Edt_codigo : Edt_Desc)->setFocus();
        return;
    }
    if (!DmQuiroval)
        return;
    protegido([&] {
        Query produto(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // A code that belongs to another kind counts as not found, so typing it by hand gets no
        // further than the list would.
        produto.setSql(kSqlProdutoMrc + QStringLiteral(" and MERCAD.TIPOPRODUTO = :TIPOPRODUTO"));
        produto.setParam(QStringLiteral("CDMRC"), codigo);
        produto.setParam(QStringLiteral("TIPOPRODUTO"), LetraDoTipo());
        produto.open();
        if (produto.eof()) {
            ui::message(QCoreApplication::applicationName(), QStringLiteral("O produto a ser importado não foi encontrado"),
                        ui::Icon::Information);
            return;
        }
        // Runs while Inclusao is true, so the fields that test it keep the new item's kind and its
        // final-product choice. The load also wrote the source's code into the edit, which is why
        // that is emptied next: the new product needs its own.
        PegaDadosAlteracao(produto);
        Edt_codigo->clear();
        // The source's photo path came along with its data, so the picture has to be drawn anew.
        CarregaFoto();
        Edt_Desc->setFocus();
    });
}

// ------------------------------------------------------------------ keys and leaving fields

void TFrm_DetalhesMrc::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the same way out as the exit button, question included.
    if (event->key() == Qt::Key_Escape) {
        Btn_SairClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrm_DetalhesMrc::MostraAjudaImpostos()
{
    FrmAjuda = new TFrmAjuda(this);
    FrmAjuda->BtnEnviar->hide();
    FrmAjuda->setWindowTitle(QStringLiteral("Tela de ajuda: ") + windowTitle());
    FrmAjuda->DefineLinhas({
        QStringLiteral("Impostos do produto"),
        QStringLiteral(" "),
        QStringLiteral("ICMS substituição %: a alíquota do ICMS retido por substituição tributária na compra deste produto."),
        QStringLiteral(" "),
        QStringLiteral("Substituição tributária R$: o valor do ICMS retido por unidade, quando o fornecedor o destaca em valor."),
        QStringLiteral(" "),
        QStringLiteral("Custo Substituição tributária: a base de cálculo do ICMS retido antes, por unidade: a nota de venda "
                       "de um item já substituído (CST 60, CSOSN 500) declara essa base vezes a quantidade (vBCSTRet)."),
        QStringLiteral(" "),
        QStringLiteral("Situação tributária: o código que a impressora fiscal usa para este produto."),
        QStringLiteral(" "),
        QStringLiteral("Os valores aceitam números com vírgula (o ponto digitado vira vírgula) e são gravados com duas casas decimais."),
    });
    ui::modal(FrmAjuda);
}

bool TFrm_DetalhesMrc::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the form's edits. Returning true swallows the event, so a refused key does not
    // reach the edit; what is not handled here goes on to the base class.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // F2 has two uses: the lookup in an edit that holds a code, and the help text in four of
        // the tax edits. Elsewhere it passes on like another key.
        if (k->key() == Qt::Key_F2) {
            if (codigos_.contains(edit)) {
                AbreBusca(edit);
                return true;
            }
            if (edit == Edt_IcmsSubstituicao || edit == Edt_VlrIcmsSt || edit == Edt_CustoSubst || edit == Edt_SitTributaria) {
                MostraAjudaImpostos();
                return true;
            }
        }
        // The four actions are next edit, previous edit, save and leave. The save action checks
        // the codes first, so a wrong one is told before Btn_SalvarClick starts.
        if (TeclaDeEntrada(edit, k, {[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                  [this] {
                                      if (DescricoesF2())
                                          Btn_SalvarClick();
                                  },
                                  [this] { Btn_SairClick(); }}))
            return true;
        // Keys without printable text, such as the arrows and Backspace, are left to the edit. The
        // rules below concern typed characters.
        const QString t = k->text();
        if (t.isEmpty() || !t.at(0).isPrint())
            break;
        const QChar c = t.at(0);
        // Typing "12.5" gives "12,5", as the point is replaced on its way in. The minus sign is
        // accepted in the concentration alone. Pasted text does not pass through here, which is
        // one reason why Salva reads the numbers again.
        if (numericos_.contains(edit) || edit == Edt_Concentracao) {
            if (c == QLatin1Char('.')) {
                edit->insert(QStringLiteral(","));
                return true;
            }
            const bool aceito = c.isDigit() || c == QLatin1Char(',') || (edit == Edt_Concentracao && c == QLatin1Char('-'));
            if (!aceito) {
                QApplication::beep();
                return true;
            }
        } else if (datas_.contains(edit) && !c.isDigit()) {
            QApplication::beep();
            return true;
        } else if (edit == edt_Tipo && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('E'))) {
            // The type is one letter from A to E, tested in upper case so that a small letter is
            // accepted too.
            QApplication::beep();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (Frm_principal) {
            // The colour is asked for under "E" on entering and "S" on leaving. An invalid one
            // leaves the edit's palette alone.
            const QColor cor = Frm_principal->CoresEdicao(event->type() == QEvent::FocusIn ? QStringLiteral("E") : QStringLiteral("S"));
            if (cor.isValid()) {
                QPalette pal = edit->palette();
                pal.setColor(QPalette::Base, cor);
                edit->setPalette(pal);
            }
        }
        if (event->type() == QEvent::FocusOut) {
            // Only the user's leaving counts, not a message box taking the window's focus.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
                // The check is queued so that it runs after the focus change is complete, since it
                // may open a message or move the focus itself. The QPointer covers an edit that is
                // destroyed before the call arrives.
                QPointer<QLineEdit> alvo(edit);
                QMetaObject::invokeMethod(this, [this, alvo] {
                    if (alvo)
                        VerificaSaidaMrc(alvo);
                }, Qt::QueuedConnection);
            }
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_DetalhesMrc::FormataNumeroMrc(QLineEdit* edit)
{
    const std::optional<double> v = LeNumeroMrc(edit->text());
    if (!v)
        return;   // the save tells the user
    // The ICMS rates have two decimals, shown as the rates are.
    if (edit == Edt_Icms || edit == Edt_IcmsConsulta || edit == Edt_IcmsVenda) {
        edit->setText(br::taxa(*v));
        return;
    }
    // Two places unless the edit is named below: three for the density, four for the converter and
    // the index. Codes made of digits end in the return and keep their text, because formatting an
    // NCM as a number would lose its leading zeros.
    int casas = 2;
    if (edit == Edt_Densidade)
        casas = 3;
    else if (edit == Edt_Conversor || edit == Edt_indice)
        casas = 4;
    else if (!(edit == Edt_Ipi || edit == Edt_ValorIpi || edit == Edt_IcmsSubstituicao || edit == Edt_VlrIcmsSt
               || edit == Edt_CustoSubst))
        return;
    // Written back without thousands points: 1234,5 becomes 1234,50.
    edit->setText(br::number(*v, casas, false));
}

void TFrm_DetalhesMrc::VerificaSaidaMrc(QLineEdit* edit)
{
    // The check was queued, so by now the form may be closing, saving or hidden, and a warning
    // would come at the wrong moment.
    if (fechando_ || salvando_ || !isVisible())
        return;
    // An edit takes the first branch that fits, and the order counts: Edt_CdFrn and Edt_CfOp are
    // in both lists and are checked as codes instead of being formatted as numbers.
    if (edit == Edt_codigo)
        Edt_codigoExit();
    else if (edit == Edt_ImportaMerc)
        Edt_ImportaMercExit();
    else if (edit == Dt_Conc) {
        bool valida = true;
        // Called for its verdict alone; the date itself is not used. The other date, edt_Validade,
        // is not tested on leaving but by Salva.
        DataMrc(Dt_Conc, &valida);
        if (!valida) {
            AvisoUsuario(QStringLiteral("Data da concorrência incorreta."), Ok(), Info());
            Dt_Conc->clear();
        }
    } else if (codigos_.contains(edit) && edit != Edt_Unidade && edit != Edt_classificacao)
        DescricoesF2(true, edit);
    else if (numericos_.contains(edit))
        FormataNumeroMrc(edit);
}

void TFrm_DetalhesMrc::DefineCaptionInclusao()
{
    // The title is composed when the code is left, so it shows code and description as they stand
    // then. An unknown kind keeps the title it had.
    if (const TipoMrc* t = TipoMrcPorNome(tipo_))
        setWindowTitle(QString::fromUtf8(t->captionCodigo) + Edt_codigo->text() + QStringLiteral("  ") + Edt_Desc->text());
}

void TFrm_DetalhesMrc::Edt_codigoExit()
{
    // A disabled edit holds a stored code or waits for an automatic one, and neither needs this
    // check.
    if (!Edt_codigo->isEnabled() || !Frm_principal)
        return;
    DefineCaptionInclusao();
    const QString codigo = Edt_codigo->text();
    if (!Inclusao() || codigo.trimmed().isEmpty())
        return;
    // Stays false when the read fails. Nothing is lost by that, because Salva asks the database
    // again before it writes.
    bool existe = false;
    protegido([&] {
        existe = Frm_principal->TotalRegistros(QStringLiteral("MERCAD"), QStringLiteral("CDMRC = :CDMRC"),
                                               {{QStringLiteral("CDMRC"), codigo}}) > 0;
    });
    if (!existe)
        return;
    QApplication::beep();
    ui::message(QCoreApplication::applicationName(), QStringLiteral("O código já foi cadastrado."), ui::Icon::Information);
    // The repeated code is left in place to be corrected, and the focus goes back to it.
    Edt_codigo->setFocus();
}

// ------------------------------------------------------------------ photo and technical sheet

void TFrm_DetalhesMrc::BtnFotoClick()
{
    // The chosen path also has to fit the maximum length of its edit. One that does not leaves the
    // present photo, as a cancelled dialog does.
    const QString arquivo = ui::openFileName(this, QStringLiteral("Foto do produto"), QString(),
                                             QStringLiteral("Jpge (*.jpg);;Bmp (*.bmp)"));
    // A cancelled dialog leaves the photo the product has.
    if (arquivo.isEmpty() || !CaminhoDeFotoCabe(arquivo, Edt_CaminhoFoto->maxLength()))
        return;
    // CarregaFoto reads the path from the edit, so the text has to be set first.
    Edt_CaminhoFoto->setText(arquivo);
    CarregaFoto();
}

void TFrm_DetalhesMrc::CarregaFoto()
{
    MostraFotoMrc(ImgFoto, AvisoSemFoto, Edt_CaminhoFoto->text());
}

void TFrm_DetalhesMrc::AbreEmpresasMrc(const QString& contexto, const QString& caption)
{
    if (!EmpresasDoProduto())
        return;
    // An existing product is known by the code it was opened with. A new one has none, and the
    // typed code serves instead.
    const QString codigo = CodigoAlterado.isEmpty() ? Edt_codigo->text().trimmed() : CodigoAlterado;
    EmpresasDoProduto()(contexto, {codigo, Edt_Ref->text(), Edt_Desc->text(), Edt_Marca->text()}, caption);
}

void TFrm_DetalhesMrc::BitBtn4Click()
{
    // FormShow returns early without a main window or data module, and then the sheet does not
    // exist yet. The flag makes this form delete it at the end.
    if (!Frm_fichaMrc) {
        Frm_fichaMrc = new TFrm_fichaMrc;
        fichaPropria_ = true;
    }
    Frm_fichaMrc->setWindowTitle(QStringLiteral("PRODUTO: ") + Edt_Desc->text());
    ui::modal(Frm_fichaMrc);
}

// ------------------------------------------------------------------ saving

void TFrm_DetalhesMrc::FalhaCampoMrc(QWidget* tab, QWidget* edit, const QString& mensagem)
{
    // Message, then page, then focus: an edit can't take the focus while its page is behind
    // another. A null `tab` leaves the current page in front.
    AvisoUsuario(mensagem, Ok(), Info());
    if (tab)
        PageControle->setCurrentWidget(tab);
    edit->setFocus();
}

void TFrm_DetalhesMrc::Btn_SalvarClick()
{
    // A save whatever it meets first: a lost connection on its first read is told as the save's.
    const GravacaoEmCurso emCurso;
    // The keyboard reaches this method without the button, so the button's state is tested here as
    // well. salvando_ stops a second save while a message of the first is open, and it silences
    // the exit checks meanwhile.
    if (salvando_ || !Btn_Salvar->isEnabled())
        return;
    salvando_ = true;
    const bool salvou = Salva();
    // Reset after a refusal too, so the user can correct the field and save again.
    salvando_ = false;
    if (salvou)
        accept();
}

bool TFrm_DetalhesMrc::Salva()
{
    // No row of the product is written until the checks have passed, and a failed check returns
    // false with the form still open. The writes then share one transaction, which is confirmed
    // once after the last of them.
    if (!Frm_principal || !DmQuiroval)
        return false;
    TFrm_principal& p = *Frm_principal;
    // 1. The kind of item, asked for when the opener gave none.
    while (p.TipoProduto.isEmpty()) {
        // Asked again until the main window has a kind.
        auto* escolha = Frm_TipoProduto = new TFrm_TipoProduto;
        ui::modal(escolha);
    }
    // The one text rule of the forms that save their own statements, the technical sheet included.
    if (!TextosGravaveis(this) || (Frm_fichaMrc && !TextosGravaveis(Frm_fichaMrc)))
        return false;
    // 2. IPI as a percentage or as an amount, never both.
    auto preenchido = [](const QLineEdit* e) {
        // The text is compared, not the number: empty and "0,00" count as not filled. A percentage
        // of "5,00" with an amount of "0,00" passes, while "5,00" with "1,00" is refused.
        const QString t = e->text().trimmed();
        return !t.isEmpty() && t != QLatin1String("0,00");
    };
    if (preenchido(Edt_Ipi) && preenchido(Edt_ValorIpi)) {
        FalhaCampoMrc(TsImpostos, Edt_Ipi,
                      QStringLiteral("Inválida dupla tributação de IPI. Favor optar por uma única condição de Percentual ou Valor."));
        return false;
    }
    // 3. Every typed code exists.
    if (!DescricoesF2())
        return false;
    bool automatica = false;
    protegido([&] { automatica = NumeracaoAutomaticaProdutos(DmQuiroval->IBTransactionQuiroval, p.CodigoEmpresa()); });
    // Automatic numbering concerns an inclusion; an existing product keeps its code.
    automatica = automatica && Inclusao();
    // 4 to 6. Code, group and description.
    if (!automatica && Edt_codigo->text().trimmed().isEmpty()) {
        FalhaCampoMrc(TsProduto, Edt_codigo, QStringLiteral("Por favor, informe o código do produto."));
        return false;
    }
    if (Edt_Grupo->text().trimmed().isEmpty()) {
        FalhaCampoMrc(TsProduto, Edt_Grupo,
                      QStringLiteral("Por favor, informe o grupo 1 do produto.\rUm grupo novo se cadastra em ") +
                          CaminhoEntradaMenu(QStringLiteral("Grupos")) + QLatin1Char('.'));
        return false;
    }
    if (Edt_Desc->text().trimmed().isEmpty()) {
        FalhaCampoMrc(TsProduto, Edt_Desc, QStringLiteral("Por favor, informe a descrição do produto."));
        return false;
    }
    // Numbers and dates are checked before anything is written: a bad one is told, and nothing is lost.
    for (QLineEdit* e : numericos_ + QList<QLineEdit*>{Edt_Concentracao}) {
        if (e == Edt_CdFrn || e == Edt_CfOp || e == Edt_Ncm || e == Edt_NCM1 || e == Edt_CodBarras || e == Edt_Ministerio
            || e == Edt_classificacao)
            continue;   // codes made of digits, stored as typed
        if (!LeNumeroMrc(e->text())) {
            // The list mixes edits of the three pages, so the page that holds this one has to be
            // found before it can take the focus.
            QWidget* tab = TsProduto->isAncestorOf(e) ? TsProduto : TsImpostos->isAncestorOf(e) ? TsImpostos : TabSheet1;
            FalhaCampoMrc(tab, e, QStringLiteral("O valor \"") + e->text() + QStringLiteral("\" não é um número válido."));
            return false;
        }
    }
    const std::pair<QLineEdit*, const char*> datas[] = {
        {Dt_Conc, "Data da concorrência incorreta."},
        {edt_Validade, "Data da última validade incorreta."},
    };
    for (const auto& [edit, mensagem] : datas) {
        bool valida = true;
        // An empty date passes; an unfinished or impossible one is refused.
        DataMrc(edit, &valida);
        if (!valida) {
            FalhaCampoMrc(TsProduto, edit, QString::fromUtf8(mensagem));
            return false;
        }
    }
    // 7. A typed code that is already registered.
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    auto existe = [&](const QString& codigo) {
        return p.TotalRegistros(QStringLiteral("MERCAD"), QStringLiteral("CDMRC = :CDMRC"), {{QStringLiteral("CDMRC"), codigo}}) > 0;
    };
    bool repetido = false;
    // The check on leaving the code only warns, and a click on the save button does not leave the
    // edit. The code is therefore looked up again here, where a repeated one stops the save.
    protegido([&] { repetido = Inclusao() && !automatica && existe(Edt_codigo->text()); });
    if (repetido) {
        QApplication::beep();
        ui::message(QCoreApplication::applicationName(), QStringLiteral("O código do produto já foi cadastrado."),
                    ui::Icon::Information);
        return false;
    }

    // Kept for the case that the save fails: the edit then goes back to what the user saw instead
    // of showing an automatic code that was not stored.
    const QString codigoDigitado = Edt_codigo->text();
    try {
        if (automatica)
            Edt_codigo->setText(NovoCodigoProduto(t));
        const QString codigo = Edt_codigo->text();
        // Collected after an automatic code is in its edit, because CDMRC is read from there like
        // the other columns.
        ValoresCadastro valores = ValoresCamposTela(campos_);
        // Who registered the product and who changed it last, and when: the save's own stamps.
        const QString usuario = p.UsuarioAtual().left(10);
        // One moment serves both stamps, so a new product starts with equal DATAUA and DATACAD.
        const QDateTime agora = QDateTime::currentDateTime();
        valores.append({QStringLiteral("DATAUA"), agora});
        if (Inclusao()) {
            valores.append({QStringLiteral("USUARIO"), usuario});
            valores.append({QStringLiteral("DATACAD"), agora});
        } else {
            valores.append({QStringLiteral("USUARIOALT"), usuario});
        }
        // Only over the product as shown: one deleted or changed elsewhere is refused before
        // anything (its taxes, photos, stores) is written.
        GravaLinhaCadastro(t, {QStringLiteral("MERCAD"), {QStringLiteral("CDMRC")}, {codigo}, Inclusao(), valores, &lido_});

        // The product's own row has gone first, as it is the one that can be refused for a change
        // made elsewhere. These three take the code from Edt_codigo, which by now holds the final
        // one.
        GravaImposto();
        GravaFotos();
        AtualizaMerloj();
    } catch (const std::exception& e) {
        if (automatica)
            Edt_codigo->setText(codigoDigitado);
        // The transaction is undone before the message, so it is not held open while the user
        // reads.
        p.CancelaEVoltaBanco();
        TrataErro(e);
        return false;
    }
    // The last step can fail after the rows were accepted, and it is treated like a failed write:
    // the typed code returns and the form stays open.
    if (!p.GravaBanco()) {
        if (automatica)
            Edt_codigo->setText(codigoDigitado);
        return false;
    }
    const QString codigo = Edt_codigo->text();
    // The list or lookup that opened the editor stands on the product just saved.
    protegido([&] {
        Query& lista = *DmQuiroval->Qr_Produtos;
        // An alteration puts back the statement that FormShow recorded; an inclusion keeps the one
        // the list has now.
        if (!Inclusao() && !sqlProdutosOriginal_.isEmpty())
            lista.setSql(sqlProdutosOriginal_);
        if (lista.sqlText().trimmed().isEmpty())
            return;
        // Closed and opened again so that the list reads the row just saved.
        lista.close();
        lista.open();
        // Registered from inside the purchase item dialog: that dialog takes the code itself.
        if (!ItemDeCompraAberto())
            lista.locate(QStringLiteral("CDMRC"), codigo);
    });
    // Leaves the saved code on the form itself, for the lookup that opened it.
    setProperty(TFrm_TelaCampo::ChaveIncluida, codigo);
    return true;
}

void TFrm_DetalhesMrc::GravaImposto()
{
    // Hands over the code, the tax values, whether the product existed before, and the tax row as
    // it was read. The code comes from the edit, so this can't run before an automatic one is set.
    GravaImpostoProduto(DmQuiroval->IBTransactionQuiroval,
                        {Edt_codigo->text(), ValoresCamposTela(camposImposto_), !Inclusao(), &impostoLido_});
}

void TFrm_DetalhesMrc::GravaFotos()
{
    GravaFotoProduto(DmQuiroval->IBTransactionQuiroval, Edt_codigo->text(), ValorCampoTela(campoFoto_).toString());
}

void TFrm_DetalhesMrc::AtualizaMerloj()
{
    // The stores get "A" for item 0 and "I" otherwise, no choice included, which matches what the
    // STATUS field writes.
    DefineStatusLojasProduto(DmQuiroval->IBTransactionQuiroval, Edt_codigo->text(),
                             RgStatus.ItemIndex() == 0 ? QStringLiteral("A") : QStringLiteral("I"));
}

// ------------------------------------------------------------------ leaving

void TFrm_DetalhesMrc::Btn_SairClick()
{
    if (fechando_)
        return;
    // With saving disabled nothing typed could be kept, so the question is skipped. A "no" leaves
    // the form open.
    if (Btn_Salvar->isEnabled() && !AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    if (DmQuiroval && DmQuiroval->Qr_Produtos)
        protegido([&] {
            Query& lista = *DmQuiroval->Qr_Produtos;
            // A list that was closed meanwhile is opened again, so that it can stand on the
            // product. One without a statement is left closed.
            if (!lista.active() && !lista.sqlText().trimmed().isEmpty())
                lista.open();
            if (lista.active()) {
                // A pending change in the list is dropped before its cursor moves, so that moving
                // does not act on it.
                if (lista.state() == Query::State::Edit || lista.state() == Query::State::Insert)
                    lista.cancel();
                // The code in the edit comes first. With neither an edit's text nor an opening
                // code, as in a new product left early, the list stays where it is.
                const QString codigo = Edt_codigo->text().isEmpty() ? CodigoAlterado : Edt_codigo->text();
                if (!codigo.isEmpty())
                    lista.locate(QStringLiteral("CDMRC"), codigo);
            }
        });
    // The base version is named explicitly, since the override would lead back here.
    QDialog::reject();
}

// Reached through QDialog's own ways of closing. Once FechaConsultasMrc has set fechando_ the base
// version ends the form; before that the request goes through Btn_SairClick and its question.
void TFrm_DetalhesMrc::reject()
{
    // The close box ends the form without a question.
    if (fechando_)
        QDialog::reject();
    else
        Btn_SairClick();
}

void TFrm_DetalhesMrc::FechaConsultasMrc()
{
    // closeEvent and the destructor both call this. The first call does the work and the second
    // returns here.
    if (fechando_)
        return;
    fechando_ = true;
    if (Qr_Entradas)
        Qr_Entradas->close();
    if (TDmQuiroval* dm = DmQuiroval) {
        // These queries belong to the data module and outlive the form, so they are closed and not
        // deleted.
        for (Query* q : {dm->Qr_Grupos, dm->Qr_SGrupos, dm->Qr_Unidade, dm->Qr_Fornec, dm->Qr_Linha, dm->Qr_Clasfisc, dm->Qr_Setor,
                         dm->Qr_PlanoDeContas, dm->Qr_Aliquota, dm->Qr_Cor, dm->Qr_Tamanho, dm->Qr_OpFiscal})
            if (q)
                q->close();
    }
    // A sheet that existed before this form opened is left to whoever made it.
    if (fichaPropria_)
        delete Frm_fichaMrc;
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
}

void TFrm_DetalhesMrc::closeEvent(QCloseEvent* event)
{
    // Has to come first: it sets fechando_, and QDialog's close handler calls reject, which would
    // otherwise ask the exit question.
    FechaConsultasMrc();
    QDialog::closeEvent(event);
}

// ------------------------------------------------------------------ the list's opener

void RegistraEditorProduto()
{
    // Other code opens the editor through this function and needs to know nothing of the form's
    // class. It answers true after a completed save, the one place where the form accepts.
    EditorDeProduto() = [](QWidget* pai, const QString& codigo) {
        auto* editor = Frm_DetalhesMrc = new TFrm_DetalhesMrc(pai);
        // Set between construction and the first show, because FormShow reads it to find the
        // product. Setting it later would load nothing.
        editor->CodigoAlterado = codigo;
        // A list that includes without the product's card, stores and movements says so on itself.
        if (pai && pai->property("inclusaoSemBotoesProduto").toBool())
            for (QPushButton* b : {editor->BtnFicha, editor->BtnEmpresas, editor->BtnMovimentacao})
                b->hide();
        // The form deletes itself when it closes, so `editor` is not used after this call.
        return ui::modal(editor) == QDialog::Accepted;
    };
}
