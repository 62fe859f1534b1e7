/*
 * Builds and runs the tabbed editor of one row of LOJA: company data, the products held there,
 * selling-cost and payroll percentages, the accountant, and logo and slogans. The page builders
 * also fill shared lists of edits (digits only, decimals, lookup codes, percentages) that the key
 * filter, the totals and the save walk later, so an edit left out of a list misses that treatment.
 * The window caption decides between inserting and altering and must be set before the form is
 * shown. An alteration also needs PreencheDaLista first, which keeps the row as read for the
 * stale-row check. Saving validates, writes the row and any copied products in one transaction,
 * commits, and then refreshes the list.
 */
#include "registers/DetalhesLoja.h"

#include "core/MontaTela.h"
#include "core/Contadores.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/PesqGeral.h"
#include "core/CamposTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/Links.h"
#include "registers/CodigosEndereco.h"
#include "registers/CopiaProdutosLoja.h"
#include "registers/Local.h"
#include "registers/TelaBai.h"
#include "registers/TelaCid.h"
#include "registers/TelaGrupoEmpresas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

// The form deletes itself on closing and its destructor resets this pointer, so test it for null
// before each use.
TFrm_DetalhesLoja* Frm_DetalhesLoja = nullptr;

namespace {

// The products page's query in the parts the column search rebuilds it from.
const QString kCamposProdutosLoja = QStringLiteral(
    "Merloj.*, MERCAD.DESCRMERC,FORNEC.FANTASIAFORNEC,MERCAD.CDMRCFRN,MERCAD.VALIDADE,Mercad.Marca as MarcaMercad,"
    "IMPOSTOMERC.IPI,MERCAD.CDSGRUP,mercad.exercito,mercad.civil,mercad.federal,mercad.atualizado,mercad.dataatualizado ");
// The left joins keep a product that has no supplier or no tax row; an inner join would drop it
// from the page. MERLOJ and MERCAD are joined by the where clause of kCondicaoProdutosLoja, so
// this text must not be used without that one.
const QString kTabelasProdutosLoja = QStringLiteral(
    "MERLOJ,MERCAD LEFT JOIN FORNEC ON MERCAD.CDFRN=FORNEC.CDFRN  LEFT JOIN IMPOSTOMERC ON MERCAD.CDMRC=IMPOSTOMERC.CDMRC ");
// Limits the page to active stock rows of one store and to products of type 'P'. The :LOJA
// parameter has to be set before the query is opened. The leading blank matters, because the text
// is glued straight after the table list.
const QString kCondicaoProdutosLoja = QStringLiteral(
    " where merloj.status='A' and Mercad.CdMrc=Merloj.CdMrc  and MERLOJ.LOJA = :LOJA and MERCAD.TIPOPRODUTO='P'");
// Built from the three constants above, which must stay above it: globals of one source file are
// initialised in the order they are written.
const QString kSqlProdutos = QStringLiteral("SELECT ") + kCamposProdutosLoja + QStringLiteral(" FROM ") +
                             kTabelasProdutosLoja + kCondicaoProdutosLoja;

// What CriaEdit does to the letters being typed; Normal leaves them as they are.
enum class CaixaLetras { Normal, Maiusculas, Minusculas };

// Makes a named edit with its length limit and letter case. The object name is set here so that
// every edit made this way can be found by name.
QLineEdit* CriaEdit(QWidget* pai, const QString& nome, int limite, CaixaLetras caixa = CaixaLetras::Normal)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    // A limit of 0 leaves QLineEdit's own maximum in force, which is how Edt_Percentual is made.
    if (limite > 0)
        e->setMaxLength(limite);
    if (caixa == CaixaLetras::Minusculas) {
        ForcaMinusculas(e);
    } else if (caixa == CaixaLetras::Maiusculas) {
        // textEdited fires for the user's typing and not for setText. The setText below therefore
        // does not call this handler again, and a value loaded from the database keeps the case it
        // was stored in.
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const QString novo = br::maiusculas(t);
            // setText sends the cursor to the end, so its place is saved and put back. Without
            // that, a letter typed in the middle of "ABCD" would throw the cursor behind the D.
            if (novo != t) {
                const int pos = e->cursorPosition();
                e->setText(novo);
                e->setCursorPosition(pos);
            }
        });
    }
    return e;
}

// Makes an edit with an input mask. No length limit is set, because the mask itself fixes how many
// characters fit.
QLineEdit* CriaMascara(QWidget* pai, const QString& nome, const QString& mascara)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    // The part after the semicolon is the mask's blank character, here a space, so unfilled
    // positions show as spaces rather than another filler.
    e->setInputMask(mascara + QStringLiteral("; "));
    return e;
}

// The masked text with its blanks, as the classic mask edits give it ("   .   .   -  " when empty),
// which the routines of documents and formats expect.
QString Mascarado(const QLineEdit* e)
{
    // text() would drop the unfilled positions and shift what follows them; displayText keeps
    // every character in its mask position.
    return e->displayText();
}

// True when nothing but separators and blanks is in the mask, as in "     -   " for a postal code.
// It serves the CPF and CEP masks as well as the CNPJ ones.
bool MascaraVazia(const QLineEdit* e)
{
    return CaracteresCnpj(Mascarado(e)).isEmpty();   // a CNPJ's letters count
}

// As the button never takes the focus, clicking it does not make the code edit lose its own, and
// so starts no leaving check before the lookup opens.
QPushButton* CriaBotao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);   // the lookup buttons are no tab stops
    return b;
}

// An initially empty label for the name that belongs to a code; the minimum width keeps room for
// it while it is still blank.
QLabel* CriaRotulo(QWidget* pai, const QString& nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    l->setMinimumWidth(180);
    return l;
}

// A code edit with its lookup button and its name label, in one row.
QWidget* Endereco(QWidget* pai, QLineEdit* edit, QPushButton* botao, QLabel* rotulo)
{
    auto* w = new QWidget(pai);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    edit->setParent(w);
    botao->setParent(w);
    rotulo->setParent(w);
    // The code's width: the name beside it gives way, never the code.
    edit->setFixedWidth(70);
    botao->setMaximumWidth(30);
    h->addWidget(edit);
    h->addWidget(botao);
    // The stretch of 1 hands the row's spare width to the name, the one part of the row meant to
    // grow.
    h->addWidget(rotulo, 1);
    return w;
}

// An edit with its button beside it ("Enviar email", "Visitar Site"), in one row.
QWidget* ComBotaoLoja(QWidget* pai, QLineEdit* edit, QPushButton* botao)
{
    auto* w = new QWidget(pai);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    edit->setParent(w);
    botao->setParent(w);
    h->addWidget(edit, 1);
    h->addWidget(botao);
    return w;
}

// Places a caption and its control on the grid. A logical column takes two grid columns: column 0
// uses 0 and 1, column 1 uses 2 and 3. Code that adds widgets to the grid directly has to count in
// grid columns.
void Linha(QGridLayout* g, int linha, int coluna, const QString& rotulo, QWidget* controle)
{
    auto* l = new QLabel(rotulo);
    // A long caption ("Inscrição estadual do contribuinte substituto") takes two lines rather than
    // the width its column's fields need.
    l->setWordWrap(rotulo.size() > 30);
    g->addWidget(l, linha, coluna * 2);
    g->addWidget(controle, linha, coluna * 2 + 1);
}

QString Aparado(const QLineEdit* e)
{
    return e->text().trimmed();
}

// A blank or all-space text becomes a null variant, so the database receives NULL and not an empty
// string; other text is trimmed.
QVariant NuloSeVazio(const QString& t)
{
    return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed());
}

} // namespace

TFrm_DetalhesLoja::TFrm_DetalhesLoja(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesLoja"));
    // Closing frees the form, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    // MontaCustos must run before MontaEncargos. It copies whatever percentuais_ holds at that
    // moment into custos_, so payroll percentages registered earlier would be counted against the
    // limit on selling costs. The order of the calls is also the order of the tabs.
    MontaDados();
    MontaProdutos();
    MontaCustos();
    MontaEncargos();
    MontaContador();
    MontaLogo();
    // The NF-e's credit rate of CSOSN 101 is one more percentage of the store (after the selling
    // costs, which MontaCustos took): shown, checked and written with the others.
    percentuais_.append({Edt_Percentual, "PERCENTUAL"});
    // Comes after every page is built and percentuais_ is complete, since it collects the pointers
    // of the edits and the column of each percentage.
    DeclaraCampos();

    Pnl_Botoes = new QFrame(this);
    Pnl_Botoes->setObjectName(QStringLiteral("Pnl_Botoes"));
    Pnl_Botoes->setFrameShape(QFrame::Panel);
    auto* baixo = new QHBoxLayout(Pnl_Botoes);
    Gauge1 = new QProgressBar(Pnl_Botoes);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    LblAguarde = new QLabel(QStringLiteral("Aguarde.  Cadastrando Produtos ..."), Pnl_Botoes);
    LblAguarde->setObjectName(QStringLiteral("LblAguarde"));
    // Alt+S saves and Alt+R leaves, as the buttons underline.
    Btn_Salvar = new QPushButton(QStringLiteral("&Salvar"), Pnl_Botoes);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    Btn_Sair = new QPushButton(QStringLiteral("Sai&r"), Pnl_Botoes);
    Btn_Sair->setObjectName(QStringLiteral("Btn_Sair"));
    // Without this a QDialog presses one of its buttons on Enter. Enter in a field belongs to
    // eventFilter, which decides where it leads.
    for (QPushButton* b : {Btn_Salvar, Btn_Sair}) {
        b->setAutoDefault(false);
        b->setStyleSheet(QStringLiteral("QPushButton { background: #C0DCC0; } QPushButton:hover { background: white; }"));
    }
    baixo->addWidget(LblAguarde);
    baixo->addWidget(Gauge1, 1);
    baixo->addStretch();
    baixo->addWidget(Btn_Salvar);
    baixo->addWidget(Btn_Sair);
    layout->addWidget(Pnl_Botoes);
    Gauge1->hide();
    LblAguarde->hide();

    connect(Btn_Salvar, &QPushButton::clicked, this, &TFrm_DetalhesLoja::Btn_SalvarClick);
    connect(Btn_Sair, &QPushButton::clicked, this, &TFrm_DetalhesLoja::Btn_SairClick);
    // The totals of the payroll page are plain labels that change through Totaliza alone, so they
    // are worked out again whenever that page is opened. The focus then goes to its first field.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (PageControl1->widget(pagina) == TabEncargos) {
            Totaliza();
            Edt_Inss->setFocus();
        }
    });

    // What every new form shows before the list or the user changes it.
    edt_perfil->setText(QStringLiteral("A"));
    Edt_Percentual->setText(QStringLiteral("0,00"));
    RbAtivo->setChecked(true);
    RbRegime[0]->setChecked(true);
    RbTpAtv[1]->setChecked(true);

    // The filter is installed on the edits that exist now, so an edit created after this loop
    // would get no key handling, focus colour or leaving check.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    // Rows close together: every page and the bar fit a 1366 x 768 screen.
    for (QGridLayout* grade : findChildren<QGridLayout*>()) {
        grade->setVerticalSpacing(1);
        grade->setContentsMargins(6, 4, 6, 4);
    }
    layout->setContentsMargins(6, 4, 6, 4);

    setGeometry(105, 111, 922, 640);
}

TFrm_DetalhesLoja::~TFrm_DetalhesLoja()
{
    // Another form may have taken over the global pointer in the meantime; clearing it
    // unconditionally would lose that one.
    if (Frm_DetalhesLoja == this)
        Frm_DetalhesLoja = nullptr;
}

// The mode is read from the first five letters of the caption, so "Inclusão de ..." means a new
// store. Changing the caption of an open form changes what its save does.
bool TFrm_DetalhesLoja::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

// The counterpart of Inclusao for captions beginning with "Alter". When neither is true,
// Btn_SalvarClick does nothing.
bool TFrm_DetalhesLoja::Alteracao() const
{
    return windowTitle().left(5) == QLatin1String("Alter");
}

// ------------------------------------------------------------------ pages

void TFrm_DetalhesLoja::MontaDados()
{
    TabDados = new QWidget;
    TabDados->setObjectName(QStringLiteral("TabDados"));
    PageControl1->addTab(TabDados, QStringLiteral("Dados cadastrais"));
    auto* g = new QGridLayout(TabDados);
    QWidget* p = TabDados;

    Edt_Loja = CriaEdit(p, QStringLiteral("Edt_Loja"), 3, CaixaLetras::Maiusculas);
    // The legal name and the accountant's street hold what their columns hold (60): a longer value
    // already stored is shown whole and not cut by the next save.
    Edt_Razao = CriaEdit(p, QStringLiteral("Edt_Razao"), 60, CaixaLetras::Maiusculas);
    Edt_Fantasia = CriaEdit(p, QStringLiteral("Edt_Fantasia"), 40, CaixaLetras::Maiusculas);
    Edt_Cgc = CriaMascara(p, QStringLiteral("Edt_Cgc"), QString::fromLatin1(kMascaraCnpj));
    Edt_Cpf = CriaMascara(p, QStringLiteral("Edt_Cpf"), QStringLiteral("999.999.999-99"));
    Edt_InscEst = CriaEdit(p, QStringLiteral("Edt_InscEst"), 15);
    Edt_InscMuni = CriaEdit(p, QStringLiteral("Edt_InscMuni"), 15, CaixaLetras::Maiusculas);
    Edt_Iest = CriaEdit(p, QStringLiteral("Edt_Iest"), 14);
    Edt_Suframa = CriaEdit(p, QStringLiteral("Edt_Suframa"), 9);
    // The phone masks hold ten digits, two for the area code and eight for the number.
    edt_Telef = CriaMascara(p, QStringLiteral("edt_Telef"), QStringLiteral("(99) 9999-9999"));
    Edt_Fax = CriaMascara(p, QStringLiteral("Edt_Fax"), QStringLiteral("(99) 9999-9999"));
    Edt_Contato = CriaEdit(p, QStringLiteral("Edt_Contato"), 40, CaixaLetras::Maiusculas);
    Edt_End = CriaEdit(p, QStringLiteral("Edt_End"), 40, CaixaLetras::Maiusculas);
    Edt_Numero = CriaEdit(p, QStringLiteral("Edt_Numero"), 5, CaixaLetras::Maiusculas);
    Edt_Complemento = CriaEdit(p, QStringLiteral("Edt_Complemento"), 22, CaixaLetras::Maiusculas);
    Edt_Bairro = CriaEdit(p, QStringLiteral("Edt_Bairro"), kDigitosCodigoNumerado);
    Btn_Bairro = CriaBotao(p, QStringLiteral("Btn_Bairro"), QStringLiteral("..."));
    LblBai = CriaRotulo(p, QStringLiteral("LblBai"));
    Edt_Cidade = CriaEdit(p, QStringLiteral("Edt_Cidade"), kDigitosCodigoNumerado);
    Btn_Cidade = CriaBotao(p, QStringLiteral("Btn_Cidade"), QStringLiteral("..."));
    LblCid = CriaRotulo(p, QStringLiteral("LblCid"));
    Edt_Uf = CriaEdit(p, QStringLiteral("Edt_Uf"), 2, CaixaLetras::Maiusculas);
    Btn_Uf = CriaBotao(p, QStringLiteral("Btn_Uf"), QStringLiteral("..."));
    LblUf = CriaRotulo(p, QStringLiteral("LblUf"));
    Edt_Cep = CriaMascara(p, QStringLiteral("Edt_Cep"), QStringLiteral("99999-999"));
    Edt_Email = CriaEdit(p, QStringLiteral("Edt_Email"), 40, CaixaLetras::Minusculas);
    Btn_Email = new QPushButton(QStringLiteral("Enviar email"), p);
    Btn_Email->setObjectName(QStringLiteral("Btn_Email"));
    Edt_Http = CriaEdit(p, QStringLiteral("Edt_Http"), 40);
    Btn_Http = new QPushButton(QStringLiteral("Visitar Site"), p);
    Btn_Http->setObjectName(QStringLiteral("Btn_Http"));
    CbxTipoLoja = new QComboBox(p);
    CbxTipoLoja->setObjectName(QStringLiteral("CbxTipoLoja"));
    // The order is part of the stored data: the index plus 1 goes into TIPOLOJA, so "Estoque" at
    // index 1 is saved as "2". Add new kinds at the end, and widen the ranges tested in
    // PreencheDaLista and ValoresDosCampos.
    CbxTipoLoja->addItems({QStringLiteral("Ponto de Venda"), QStringLiteral("Estoque"), QStringLiteral("Outros")});
    LblGrupo = new QLabel(QStringLiteral("Grupo de empresas"), p);
    Edt_CdTabCli = CriaEdit(p, QStringLiteral("Edt_CdTabCli"), 3, CaixaLetras::Maiusculas);
    Btn_Grupo = CriaBotao(p, QStringLiteral("Btn_Grupo"), QStringLiteral("..."));
    LblDescGrupo = CriaRotulo(p, QStringLiteral("LblDescGrupo"));
    edt_perfil = CriaEdit(p, QStringLiteral("edt_perfil"), 1, CaixaLetras::Maiusculas);
    Edt_Obs = CriaEdit(p, QStringLiteral("Edt_Obs"), 60, CaixaLetras::Maiusculas);
    Edt_ProxNfe = CriaEdit(p, QStringLiteral("Edt_ProxNfe"), 30, CaixaLetras::Maiusculas);
    Edt_Arquivo = CriaEdit(p, QStringLiteral("Edt_Arquivo"), 11, CaixaLetras::Maiusculas);
    Edt_Percentual = CriaEdit(p, QStringLiteral("Edt_Percentual"), 0);
    // The code of the store whose products CopiaProdutos offers to copy into a new one. It is not
    // a column of LOJA, so it stands in neither campos_ nor the save.
    LblLoja1 = new QLabel(QStringLiteral("Empresa para copiar"), p);
    Edt_Loja1 = CriaEdit(p, QStringLiteral("Edt_Loja1"), 3, CaixaLetras::Maiusculas);

    // Two columns, each read from top to bottom: Tab and Enter go down the first and then down the
    // second, so that typing in the order on screen fills each field in turn.
    QWidget* grupo = Endereco(p, Edt_CdTabCli, Btn_Grupo, LblDescGrupo);
    struct CampoDaColuna {
        const char* rotulo;
        QWidget* linha;    // what the row shows
        QWidget* campo;    // what takes the focus
    };
    // Shorthand for a row whose visible widget is also the one that takes the focus; rows with a
    // button or a name label list the two separately.
    auto so = [](const char* rotulo, QWidget* w) { return CampoDaColuna{rotulo, w, w}; };
    // These lists drive both the layout and the tab order, so moving an entry moves the field on
    // screen and in the typing sequence together.
    const QList<CampoDaColuna> colunas[2] = {
        {so("Código", Edt_Loja), so("Razão social", Edt_Razao), so("Nome Fantasia", Edt_Fantasia), so("C.N.P.J.", Edt_Cgc),
         so("CPF", Edt_Cpf), so("Inscrição estadual", Edt_InscEst), so("Inscrição municipal", Edt_InscMuni),
         so("Inscrição estadual do contribuinte substituto", Edt_Iest), so("Código na Suframa", Edt_Suframa),
         so("Telefone", edt_Telef), so("Fax", Edt_Fax), so("Contato", Edt_Contato), so("Tipo de local", CbxTipoLoja),
         so("Perfil (A / B / C)", edt_perfil)},
        {so("Endereço", Edt_End), so("Numero ", Edt_Numero), so("Complemento", Edt_Complemento),
         {"Bairro", Endereco(p, Edt_Bairro, Btn_Bairro, LblBai), Edt_Bairro},
         {"Cidade", Endereco(p, Edt_Cidade, Btn_Cidade, LblCid), Edt_Cidade},
         {"U.F.", Endereco(p, Edt_Uf, Btn_Uf, LblUf), Edt_Uf}, so("CEP", Edt_Cep),
         {"Email", ComBotaoLoja(p, Edt_Email, Btn_Email), Edt_Email}, {"Site", ComBotaoLoja(p, Edt_Http, Btn_Http), Edt_Http},
         so("Observação", Edt_Obs), so("Última NF-e gerada", Edt_ProxNfe), so("Arquivo para inventário", Edt_Arquivo),
         so("% CST 101 NF-E 2.0", Edt_Percentual)}};
    QWidget* anterior = nullptr;
    // Chains each widget after the previous one. The first call has nothing to link to and just
    // remembers its widget.
    auto segue = [&anterior](QWidget* w) {
        if (anterior)
            QWidget::setTabOrder(anterior, w);
        anterior = w;
    };
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < colunas[c].size(); ++i) {
            Linha(g, i, c, QString::fromUtf8(colunas[c][i].rotulo), colunas[c][i].linha);
            segue(colunas[c][i].campo);
            // The mail and site buttons do take the focus, unlike the lookup buttons, so they are
            // chained right after their own edits.
            if (colunas[c][i].campo == Edt_Email)
                segue(Btn_Email);
            else if (colunas[c][i].campo == Edt_Http)
                segue(Btn_Http);
        }
    }
    // The second column has 13 rows, so the copy source goes into grid row 13, directly beneath
    // it, in grid columns 2 and 3.
    int l = static_cast<int>(colunas[1].size());
    g->addWidget(LblLoja1, l, 2);
    g->addWidget(Edt_Loja1, l, 3);
    segue(Edt_Loja1);
    // The next free row below both columns, counting the copy source as one more row of the
    // second: max(14, 13 + 1) gives 14.
    l = static_cast<int>(std::max(colunas[0].size(), colunas[1].size() + 1));
    g->addWidget(LblGrupo, l, 0);
    g->addWidget(grupo, l++, 1);
    // The group travels unchanged through alterations; new stores get none.
    for (QWidget* w : {static_cast<QWidget*>(LblGrupo), grupo})
        w->hide();

    // Radio buttons exclude one another within the same parent, so each set needs its own group
    // box; with a common parent, choosing a status would clear the tax regime.
    RgStatus = new QGroupBox(QStringLiteral("Status"), p);
    RgStatus->setObjectName(QStringLiteral("RgStatus"));
    auto* hs = new QHBoxLayout(RgStatus);
    RbAtivo = new QRadioButton(QStringLiteral("Ativo"), RgStatus);
    RbInativo = new QRadioButton(QStringLiteral("Inativo"), RgStatus);
    hs->addWidget(RbAtivo);
    hs->addWidget(RbInativo);
    // Shares its row with the tax regime box on the right, which is why the row number advances
    // only after that one.
    g->addWidget(RgStatus, l, 0, 1, 2);

    RgRegime = new QGroupBox(QStringLiteral("Regime tributário"), p);
    RgRegime->setObjectName(QStringLiteral("RgRegime"));
    auto* vr = new QVBoxLayout(RgRegime);
    for (const char* t : {"1 - Simples nacional", "2 - Simples nacional - Excesso de sublimite de receita bruta",
                          "3 - Regime normal"}) {
        // The position in RbRegime plus 1 is the value stored in TP1, so the buttons must stay in
        // this order.
        RbRegime << new QRadioButton(QString::fromUtf8(t), RgRegime);
        vr->addWidget(RbRegime.last());
    }
    g->addWidget(RgRegime, l++, 2, 1, 2);

    Rg_TpAtv = new QGroupBox(QStringLiteral("Indicador do tipo de atividade"), p);
    Rg_TpAtv->setObjectName(QStringLiteral("Rg_TpAtv"));
    auto* va = new QVBoxLayout(Rg_TpAtv);
    for (const char* t : {"0 - Industrial ou equiparado a industrial", "1 - Outros"}) {
        // Here the position itself is the value of IND_ATIV: 0 for the first button and 1 for the
        // second.
        RbTpAtv << new QRadioButton(QString::fromUtf8(t), Rg_TpAtv);
        va->addWidget(RbTpAtv.last());
    }
    g->addWidget(Rg_TpAtv, l, 0, 1, 2);

    auto* dias = new QGroupBox(QStringLiteral("Dias Úteis"), p);
    auto* hd = new QHBoxLayout(dias);
    // The order gives the columns: Segunda is DIA1 and Domingo is DIA7. Starting the week on
    // another day would shift the meaning of the stored flags.
    for (const char* d : {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sabado", "Domingo"}) {
        ChkDias << new QCheckBox(QString::fromUtf8(d), dias);
        hd->addWidget(ChkDias.last());
    }
    g->addWidget(dias, l++, 2, 1, 2);

    // Membership in these lists is what eventFilter tests: soDigitos_ and decimais_ restrict the
    // keys accepted, and codigos_ makes F2 open a lookup and has the code checked when the field
    // is left.
    soDigitos_ << Edt_InscEst << Edt_Iest << Edt_Suframa << Edt_Bairro << Edt_Cidade << Edt_Numero;
    decimais_ << Edt_Percentual;
    codigos_ << Edt_Bairro << Edt_Cidade << Edt_Uf;

    LigaBotoes({{Btn_Bairro, Edt_Bairro}, {Btn_Cidade, Edt_Cidade}, {Btn_Uf, Edt_Uf}, {Btn_Grupo, Edt_CdTabCli}},
               Btn_Email, Edt_Email, Btn_Http, Edt_Http);
}

// Connects the lookup, mail and site buttons. It is shared by the store page and the accountant
// page, so the handlers receive the edit they work on as an argument.
void TFrm_DetalhesLoja::LigaBotoes(const QList<std::pair<QPushButton*, QLineEdit*>>& buscas, QPushButton* email,
                                   QLineEdit* edtEmail, QPushButton* site, QLineEdit* edtSite)
{
    // The edit is captured through an initialiser because C++17 does not let a lambda capture a
    // structured binding directly.
    for (const auto& [botao, edit] : buscas)
        connect(botao, &QPushButton::clicked, this, [this, e = edit] { AbreBusca(e); });
    connect(email, &QPushButton::clicked, this, [this, edtEmail] { Btn_EmailClick(edtEmail); });
    connect(site, &QPushButton::clicked, this, [this, edtSite] { Btn_HttpClick(edtSite); });
}

// Builds the read-only product grid. It shows the data module's own query, which AbreProdutos
// fills once the form is shown.
void TFrm_DetalhesLoja::MontaProdutos()
{
    TabProdutos = new QWidget;
    TabProdutos->setObjectName(QStringLiteral("TabProdutos"));
    PageControl1->addTab(TabProdutos, QStringLiteral("Produtos"));
    auto* v = new QVBoxLayout(TabProdutos);
    v->addWidget(new QLabel(QStringLiteral("Produtos do local"), TabProdutos));
    Dbg_Produtos = new QTableView(TabProdutos);
    Dbg_Produtos->setObjectName(QStringLiteral("Dbg_Produtos"));
    Dbg_Produtos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Produtos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Stays null when there is no data module; Dbg_ProdutosTitleClick tests for that before using
    // it.
    ModeloProdutos = nullptr;
    if (DmQuiroval) {
        ModeloProdutos = new DataSetModel(DmQuiroval->Qr_MerlojAtivas, this);
        // The column order has to match the array of sort fields in Dbg_ProdutosTitleClick, which
        // is indexed by the clicked column.
        ModeloProdutos->setColumns({QStringLiteral("CDMRC"), QStringLiteral("DESCRMERC"), QStringLiteral("SDATEST")},
                                   {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Saldo atual")});
        Dbg_Produtos->setModel(ModeloProdutos);
    }
    connect(Dbg_Produtos->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrm_DetalhesLoja::Dbg_ProdutosTitleClick);
    v->addWidget(Dbg_Produtos, 1);
}

// Creates a percentage edit and registers it with its column. Registration is what makes the value
// get loaded, zeroed when blank, validated and written, so a new percentage needs no further code
// in those steps.
QLineEdit* TFrm_DetalhesLoja::Percent(QWidget* pai, const QString& nome, const char* coluna)
{
    QLineEdit* e = CriaEdit(pai, nome, 12);
    e->setAlignment(Qt::AlignRight);
    percentuais_.append({e, coluna});
    return e;
}

void TFrm_DetalhesLoja::MontaCustos()
{
    TabCustos = new QWidget;
    TabCustos->setObjectName(QStringLiteral("TabCustos"));
    PageControl1->addTab(TabCustos, QStringLiteral("Custo de comercialização"));
    auto* g = new QGridLayout(TabCustos);
    QWidget* p = TabCustos;
    // Makes one titled box of caption and edit pairs, one pair per row. The edits were created on
    // the page and are moved into the box here.
    auto caixa = [&](const QString& titulo, int linha, int coluna,
                     std::initializer_list<std::pair<const char*, QLineEdit*>> campos) {
        auto* box = new QGroupBox(titulo, p);
        auto* bg = new QGridLayout(box);
        int i = 0;
        for (const auto& c : campos) {
            bg->addWidget(new QLabel(QString::fromUtf8(c.first), box), i, 0);
            c.second->setParent(box);
            bg->addWidget(c.second, i++, 1);
        }
        g->addWidget(box, linha, coluna);
    };
    Edt_simples = Percent(p, QStringLiteral("Edt_simples"), "PERCSIMPLES");
    Edt_Irpj = Percent(p, QStringLiteral("Edt_Irpj"), "PERCIRPJ");
    Edt_Pis = Percent(p, QStringLiteral("Edt_Pis"), "PERCPIS");
    Edt_Confins = Percent(p, QStringLiteral("Edt_Confins"), "PERCCONFINS");
    Edt_Csll = Percent(p, QStringLiteral("Edt_Csll"), "PERCCSLL");
    Edt_Ipi = Percent(p, QStringLiteral("Edt_Ipi"), "PERCIPI");
    Edt_Icms = Percent(p, QStringLiteral("Edt_Icms"), "PERCICMS");
    Edt_Iss = Percent(p, QStringLiteral("Edt_Iss"), "PERCISS");
    Edt_Comissoes = Percent(p, QStringLiteral("Edt_Comissoes"), "PERCCOMISSOES");
    Edt_Visa = Percent(p, QStringLiteral("Edt_Visa"), "PERCVISA");
    Edt_Mastercard = Percent(p, QStringLiteral("Edt_Mastercard"), "PERCMASTERCARD");
    Edt_Construcard = Percent(p, QStringLiteral("Edt_Construcard"), "PERCCONSTRUCARD");
    Edt_Ourocard = Percent(p, QStringLiteral("Edt_Ourocard"), "PERCOUROCARD");
    Edt_Credicard = Percent(p, QStringLiteral("Edt_Credicard"), "PERCCREDICARD");
    Edt_VisaEletron = Percent(p, QStringLiteral("Edt_VisaEletron"), "PERCVISAELETRON");
    Edt_Redeshop = Percent(p, QStringLiteral("Edt_Redeshop"), "PERCREDESHOP");
    Edt_Maestro = Percent(p, QStringLiteral("Edt_Maestro"), "PERCMAESTRO");
    caixa(QStringLiteral("Impostos Federais"), 0, 0,
          {{"Simples", Edt_simples}, {"IRPJ", Edt_Irpj}, {"PIS", Edt_Pis}, {"COFINS", Edt_Confins}, {"CSLL", Edt_Csll},
           {"IPI", Edt_Ipi}});
    caixa(QStringLiteral("Crédito de ICMS"), 0, 1, {{"ICMS", Edt_Icms}});
    caixa(QStringLiteral("Imposto Municipal"), 1, 1, {{"ISS", Edt_Iss}});
    caixa(QStringLiteral("Comissões"), 1, 0, {{"", Edt_Comissoes}});
    caixa(QStringLiteral("Taxa de Cartões"), 0, 2,
          {{"Visa", Edt_Visa}, {"Mastercard", Edt_Mastercard}, {"Construcard", Edt_Construcard}, {"Ourocard", Edt_Ourocard},
           {"Credicard", Edt_Credicard}, {"Visa Electron", Edt_VisaEletron}, {"RedeShop", Edt_Redeshop},
           {"Maestro", Edt_Maestro}});
    // At this point percentuais_ holds just the edits created above, so custos_ becomes exactly
    // the set whose total is limited when saving.
    for (const Percentual& c : percentuais_)
        custos_ << c.edit;
    // The commission accepts digits alone; the other selling costs also accept the decimal
    // separator.
    for (QLineEdit* e : custos_)
        (e == Edt_Comissoes ? soDigitos_ : decimais_) << e;
}

// Builds the payroll page: two groups of charges, the figures calculated from them and the FGTS
// fine. The calculated ones are labels, not edits, and are not stored by the save.
void TFrm_DetalhesLoja::MontaEncargos()
{
    TabEncargos = new QWidget;
    TabEncargos->setObjectName(QStringLiteral("TabEncargos"));
    PageControl1->addTab(TabEncargos, QStringLiteral("Encargos Sociais"));
    auto* g = new QGridLayout(TabEncargos);
    QWidget* p = TabEncargos;
    auto caixa = [&](const QString& titulo, int linha, std::initializer_list<std::pair<const char*, QLineEdit*>> campos,
                     QLabel* total) {
        auto* box = new QGroupBox(titulo, p);
        auto* bg = new QGridLayout(box);
        int i = 0;
        for (const auto& c : campos) {
            bg->addWidget(new QLabel(QString::fromUtf8(c.first), box), i, 0);
            c.second->setParent(box);
            bg->addWidget(c.second, i++, 1);
        }
        // The label of the group's total goes in the row after its last field, across both
        // columns. The fine has no total and passes null.
        if (total) {
            total->setParent(box);
            bg->addWidget(total, i, 0, 1, 2);
        }
        g->addWidget(box, linha, 0);
    };
    Edt_Inss = Percent(p, QStringLiteral("Edt_Inss"), "PERCINSS");
    Edt_Senac = Percent(p, QStringLiteral("Edt_Senac"), "PERCSENAC");
    Edt_Sesc = Percent(p, QStringLiteral("Edt_Sesc"), "PERCSESC");
    Edt_Incra = Percent(p, QStringLiteral("Edt_Incra"), "PERCINCRA");
    Edt_Sebrae = Percent(p, QStringLiteral("Edt_Sebrae"), "PERCSEBRAE");
    Edt_SalEducacao = Percent(p, QStringLiteral("Edt_SalEducacao"), "PERCSALEDUCACAO");
    Edt_SegAcidTrab = Percent(p, QStringLiteral("Edt_SegAcidTrab"), "PERCSEGACIDTRAB");
    Edt_Fgts = Percent(p, QStringLiteral("Edt_Fgts"), "PERCFGTS");
    Edt_AvisoPrevio = Percent(p, QStringLiteral("Edt_AvisoPrevio"), "PERCAVISOPREVIO");
    Edt_13Salario = Percent(p, QStringLiteral("Edt_13Salario"), "PERC13SALARIO");
    Edt_Ferias = Percent(p, QStringLiteral("Edt_Ferias"), "PERCFERIAS");
    Edt_Feriados = Percent(p, QStringLiteral("Edt_Feriados"), "PERCFERIADOS");
    Edt_AuxDoenca = Percent(p, QStringLiteral("Edt_AuxDoenca"), "PERCAUXDOENCA");
    Edt_Multa = Percent(p, QStringLiteral("Edt_Multa"), "PERCMULTA");
    LblTotalGrupo1 = CriaRotulo(p, QStringLiteral("LblTotalGrupo1"));
    LblTotalGrupo2 = CriaRotulo(p, QStringLiteral("LblTotalGrupo2"));
    LblReincidencia = CriaRotulo(p, QStringLiteral("LblReincidencia"));
    LblTotalGeral = CriaRotulo(p, QStringLiteral("LblTotalGeral"));
    caixa(QStringLiteral("Grupo 1 - %"), 0,
          {{"INSS", Edt_Inss}, {"SENAC / SENAI", Edt_Senac}, {"SESC / SESI", Edt_Sesc}, {"INCRA", Edt_Incra},
           {"SEBRAE", Edt_Sebrae}, {"Salário Educação", Edt_SalEducacao}, {"Seguro Acidente do Trabalho", Edt_SegAcidTrab},
           {"FGTS", Edt_Fgts}},
          LblTotalGrupo1);
    caixa(QStringLiteral("Grupo 2 - %"), 1,
          {{"Aviso Prévio Indenizado", Edt_AvisoPrevio}, {"13º Salário Proporcional", Edt_13Salario},
           {"Férias Proporcionais", Edt_Ferias}, {"Feriados", Edt_Feriados}, {"Auxílio Doença", Edt_AuxDoenca}},
          LblTotalGrupo2);
    // An empty field list makes a box that holds nothing but its calculated label.
    caixa(QStringLiteral("Reincidência grupo 1 com grupo 2"), 2, {}, LblReincidencia);
    caixa(QStringLiteral("Total geral - %"), 3, {}, LblTotalGeral);
    caixa(QStringLiteral("Multa Compensatória do FGTS - % "), 4, {{"", Edt_Multa}}, nullptr);
    // Totaliza adds up these two lists. Edt_Multa belongs to neither, because the calculation
    // takes it as a separate argument; a new charge must be added to its group here as well as to
    // the box.
    grupo1_ = {Edt_Inss, Edt_Senac, Edt_Sesc, Edt_Incra, Edt_Sebrae, Edt_SalEducacao, Edt_SegAcidTrab, Edt_Fgts};
    grupo2_ = {Edt_AvisoPrevio, Edt_13Salario, Edt_Ferias, Edt_Feriados, Edt_AuxDoenca};
    soDigitos_ << grupo1_ << grupo2_ << Edt_Multa;
}

// Builds the accountant's page with the same masks, lookups and buttons as the store's address.
// Its edits have their own names and their own CONT_ columns, so the two addresses never share a
// value.
void TFrm_DetalhesLoja::MontaContador()
{
    TabContador = new QWidget;
    TabContador->setObjectName(QStringLiteral("TabContador"));
    PageControl1->addTab(TabContador, QStringLiteral("Contador"));
    auto* g = new QGridLayout(TabContador);
    QWidget* p = TabContador;
    Edt_ContNome = CriaEdit(p, QStringLiteral("Edt_ContNome"), 40, CaixaLetras::Maiusculas);
    Edt_ContCpf = CriaMascara(p, QStringLiteral("Edt_ContCpf"), QStringLiteral("999.999.999-99"));
    Edt_ContCnpj = CriaMascara(p, QStringLiteral("Edt_ContCnpj"), QString::fromLatin1(kMascaraCnpj));
    Edt_ContCrc = CriaEdit(p, QStringLiteral("Edt_ContCrc"), 15, CaixaLetras::Maiusculas);
    Edt_ContEnd = CriaEdit(p, QStringLiteral("Edt_ContEnd"), 60);
    Edt_ContNumero = CriaEdit(p, QStringLiteral("Edt_ContNumero"), 5);
    Edt_ContComplemento = CriaEdit(p, QStringLiteral("Edt_ContComplemento"), 22);
    Edt_ContBairro = CriaEdit(p, QStringLiteral("Edt_ContBairro"), kDigitosCodigoNumerado);
    Btn_ContBairro = CriaBotao(p, QStringLiteral("Btn_ContBairro"), QStringLiteral("..."));
    LblContBai = CriaRotulo(p, QStringLiteral("LblContBai"));
    Edt_ContCidade = CriaEdit(p, QStringLiteral("Edt_ContCidade"), kDigitosCodigoNumerado);
    Btn_ContCidade = CriaBotao(p, QStringLiteral("Btn_ContCidade"), QStringLiteral("..."));
    LblContCid = CriaRotulo(p, QStringLiteral("LblContCid"));
    Edt_ContUf = CriaEdit(p, QStringLiteral("Edt_ContUf"), 2, CaixaLetras::Maiusculas);
    Btn_ContUf = CriaBotao(p, QStringLiteral("Btn_ContUf"), QStringLiteral("..."));
    LblContUf = CriaRotulo(p, QStringLiteral("LblContUf"));
    Edt_ContCep = CriaMascara(p, QStringLiteral("Edt_ContCep"), QStringLiteral("99999-999"));
    Edt_ContFone = CriaMascara(p, QStringLiteral("Edt_ContFone"), QStringLiteral("(99) 9999-9999"));
    Edt_ContFax = CriaMascara(p, QStringLiteral("Edt_ContFax"), QStringLiteral("(99) 9999-9999"));
    Edt_ContEmail = CriaEdit(p, QStringLiteral("Edt_ContEmail"), 40, CaixaLetras::Minusculas);
    Btn_ContEmail = new QPushButton(QStringLiteral("Enviar email"), p);
    Btn_ContEmail->setObjectName(QStringLiteral("Btn_ContEmail"));
    Edt_ContHttp = CriaEdit(p, QStringLiteral("Edt_ContHttp"), 40);
    Btn_ContHttp = new QPushButton(QStringLiteral("Visitar Site"), p);
    Btn_ContHttp->setObjectName(QStringLiteral("Btn_ContHttp"));
    int l = 0;
    Linha(g, l++, 0, QStringLiteral("Nome do Contador"), Edt_ContNome);
    Linha(g, l++, 0, QStringLiteral("C.P.F."), Edt_ContCpf);
    Linha(g, l++, 0, QStringLiteral("C.N.P.J. do escritório"), Edt_ContCnpj);
    Linha(g, l++, 0, QStringLiteral("C.R.C."), Edt_ContCrc);
    Linha(g, l++, 0, QStringLiteral("Endereço"), Edt_ContEnd);
    Linha(g, l++, 0, QStringLiteral("Numero "), Edt_ContNumero);
    Linha(g, l++, 0, QStringLiteral("Complemento"), Edt_ContComplemento);
    Linha(g, l++, 0, QStringLiteral("Bairro"), Endereco(p, Edt_ContBairro, Btn_ContBairro, LblContBai));
    Linha(g, l++, 0, QStringLiteral("Cidade"), Endereco(p, Edt_ContCidade, Btn_ContCidade, LblContCid));
    Linha(g, l++, 0, QStringLiteral("U.F."), Endereco(p, Edt_ContUf, Btn_ContUf, LblContUf));
    Linha(g, l++, 0, QStringLiteral("CEP"), Edt_ContCep);
    Linha(g, l++, 0, QStringLiteral("Telefone"), Edt_ContFone);
    Linha(g, l++, 0, QStringLiteral("Fax"), Edt_ContFax);
    // The row number is not advanced here, so that the button goes into the same row, in grid
    // column 2; the site row below does likewise.
    Linha(g, l, 0, QStringLiteral("Email"), Edt_ContEmail);
    g->addWidget(Btn_ContEmail, l++, 2);
    Linha(g, l, 0, QStringLiteral("Site"), Edt_ContHttp);
    g->addWidget(Btn_ContHttp, l++, 2);
    soDigitos_ << Edt_ContBairro << Edt_ContCidade << Edt_ContNumero;
    codigos_ << Edt_ContBairro << Edt_ContCidade << Edt_ContUf;
    LigaBotoes({{Btn_ContBairro, Edt_ContBairro}, {Btn_ContCidade, Edt_ContCidade}, {Btn_ContUf, Edt_ContUf}},
               Btn_ContEmail, Edt_ContEmail, Btn_ContHttp, Edt_ContHttp);
}

// Builds the page of slogans and logo. The image itself is not held in the form's data, just the
// path to its file.
void TFrm_DetalhesLoja::MontaLogo()
{
    TabLogo = new QWidget;
    TabLogo->setObjectName(QStringLiteral("TabLogo"));
    PageControl1->addTab(TabLogo, QStringLiteral("Logotipo e Slogans"));
    auto* v = new QVBoxLayout(TabLogo);
    QWidget* p = TabLogo;
    edt_Slogan = CriaEdit(p, QStringLiteral("edt_Slogan"), 100, CaixaLetras::Maiusculas);
    Edt_Mensagem1 = CriaEdit(p, QStringLiteral("Edt_Mensagem1"), 100, CaixaLetras::Maiusculas);
    Edt_Mensagem2 = CriaEdit(p, QStringLiteral("Edt_Mensagem2"), 100, CaixaLetras::Maiusculas);
    ImgLogo = new QLabel(p);
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    ImgLogo->setMinimumSize(200, 150);
    ImgLogo->setFrameShape(QFrame::Box);
    Edt_CaminhoLogo = CriaEdit(p, QStringLiteral("Edt_CaminhoLogo"), 100);
    Btn_Logo = new QPushButton(QStringLiteral("Clique aqui para escolher o lugar da foto"), p);
    Btn_Logo->setObjectName(QStringLiteral("Btn_Logo"));
    v->addWidget(new QLabel(QStringLiteral("Slogan da Empresa"), p));
    v->addWidget(edt_Slogan);
    v->addWidget(new QLabel(QStringLiteral("Mensagens Promocionais ou de divulgação"), p));
    v->addWidget(Edt_Mensagem1);
    v->addWidget(Edt_Mensagem2);
    v->addWidget(new QLabel(QStringLiteral("Logotipo da Empresa"), p));
    v->addWidget(ImgLogo, 1);
    v->addWidget(Edt_CaminhoLogo);
    v->addWidget(Btn_Logo);
    connect(Btn_Logo, &QPushButton::clicked, this, &TFrm_DetalhesLoja::Btn_LogoClick);
    // The preview follows the path however it changes: typed, chosen with the button, or loaded
    // from the list.
    connect(Edt_CaminhoLogo, &QLineEdit::textChanged, this, &TFrm_DetalhesLoja::Edt_CaminhoLogoChange);
}

// ------------------------------------------------------------------ opening

void TFrm_DetalhesLoja::DeclaraCampos()
{
    using F = FormaCampo;
    // One table of edit, column and form of the value, used both to fill the fields and to collect
    // them for the save, so the two directions cannot drift apart. An entry without a form uses
    // the default one. CDLOJA and PROXNFE are left out because the first is the key and the second
    // is a counter with its own way of being written.
    campos_ = {
        {Edt_Razao, "RAZAO", F::SemAcentos}, {Edt_Fantasia, "FANTASIA", F::SemAcentos}, {Edt_Cgc, "CGC", F::Mascara},
        {Edt_Cpf, "CPF", F::Cpf}, {Edt_InscEst, "INSCEST"}, {Edt_InscMuni, "INSCMUNI"}, {Edt_Iest, "IEST"},
        {Edt_Suframa, "SUFRAMA"}, {edt_Telef, "TELEFONE", F::Digitos}, {Edt_Fax, "FAX", F::Digitos},
        {Edt_Contato, "CONTATO", F::SemAcentos}, {edt_perfil, "PERFIL"}, {Edt_End, "ENDERECO", F::SemAcentos},
        {Edt_Numero, "NUMERO", F::Numero}, {Edt_Complemento, "COMPLEMENTO", F::SemAcentos},
        {Edt_Bairro, "CODBAI", F::Numero}, {Edt_Cidade, "CODCID", F::Numero}, {Edt_Uf, "ESTADO"}, {Edt_Cep, "CEP", F::Mascara},
        {Edt_Email, "EMAIL"}, {Edt_Http, "HTTP"}, {Edt_CdTabCli, "CDTABCLI"}, {Edt_Obs, "OBS"}, {Edt_Arquivo, "ARQUIVO"},
        {Edt_ContNome, "CONT_NOME"}, {Edt_ContCpf, "CONT_CPF", F::Cpf}, {Edt_ContCnpj, "CONT_CNPJ", F::Mascara},
        {Edt_ContCrc, "CONT_CRC"}, {Edt_ContEnd, "CONT_ENDERECO"}, {Edt_ContNumero, "CONT_NUMERO", F::Numero},
        {Edt_ContComplemento, "CONT_COMPLEMENTO"}, {Edt_ContBairro, "CONT_CODBAI", F::Numero},
        {Edt_ContCidade, "CONT_CODCID", F::Numero}, {Edt_ContUf, "CONT_UF"}, {Edt_ContCep, "CONT_CEP", F::Mascara},
        {Edt_ContFone, "CONT_FONE", F::Digitos}, {Edt_ContFax, "CONT_FAX", F::Digitos}, {Edt_ContEmail, "CONT_EMAIL"},
        {Edt_ContHttp, "CONT_HTTP"}, {edt_Slogan, "SLOGAN"}, {Edt_CaminhoLogo, "CAMINHOLOGO"},
        {Edt_Mensagem1, "MENSAGEMPROMOCIONAL1"}, {Edt_Mensagem2, "MENSAGEMPROMOCIONAL2"}};
    // The key and the counter join here, since this list is meant to cover every edit tied to a
    // column of LOJA, including the percentages added below.
    QList<std::pair<QWidget*, const char*>> colunas{{Edt_Loja, "CDLOJA"}, {Edt_ProxNfe, "PROXNFE"}};
    for (const CampoTela& c : campos_)
        colunas.append({c.edit, c.coluna});
    for (const Percentual& c : percentuais_)
        colunas.append({c.edit, c.coluna});
    DeclaraColunasTela(this, QStringLiteral("LOJA"), colunas);
}

// Fills the form from the current row of the list. Call it before showing the form, because
// FormShow uses the store code to open the products and recalculates the totals from the loaded
// percentages.
void TFrm_DetalhesLoja::PreencheDaLista(Query& lista)
{
    auto s = [&](const char* campo) { return lista.fieldByName(QString::fromLatin1(campo)).asString(); };
    // Keeps the row as it was read, identified by its key. Salva passes it on when updating, so
    // that a row changed elsewhere in the meantime is noticed rather than overwritten.
    lido_.Guarda(QStringLiteral("LOJA"), {{QStringLiteral("CDLOJA"), lista.fieldByName(QStringLiteral("CDLOJA")).value()}}, lista);
    Edt_Loja->setText(s("CDLOJA"));
    Edt_ProxNfe->setText(s("PROXNFE"));
    // The last NF-e as read: a save writes it only when the user changed it.
    Edt_ProxNfe->setProperty("ValorLido", lista.fieldByName(QStringLiteral("PROXNFE")).value());
    PreencheCamposTela(campos_, lista);
    // The CNPJs are shown as stored (their field form keeps the mask); the CPFs' form keeps theirs.
    for (QLineEdit* e : {Edt_Cgc, Edt_ContCnpj})
        GuardaDocumentoLido(e);
    // Any value other than "0" ticks the day, a NULL included. The byte array made for the column
    // name is a temporary, but it lives until the end of the full expression, so the pointer
    // passed to s stays valid during the call.
    for (int i = 0; i < ChkDias.size(); ++i)
        ChkDias[i]->setChecked(s(QStringLiteral("DIA%1").arg(i + 1).toLatin1().constData()) != QLatin1String("0"));
    for (const Percentual& c : percentuais_)
        c.edit->setText(MostraPercentual(lista.fieldByName(QString::fromLatin1(c.coluna)).asFloat()));
    // An empty type leaves the box without a selection, and "1" to "3" select index 0 to 2. Any
    // other stored value leaves the selection as it was.
    const QString tipo = s("TIPOLOJA");
    if (tipo.isEmpty())
        CbxTipoLoja->setCurrentIndex(-1);
    else if (tipo == QLatin1String("1") || tipo == QLatin1String("2") || tipo == QLatin1String("3"))
        CbxTipoLoja->setCurrentIndex(tipo.toInt() - 1);
    // "2" and "3" select the second and third button; everything else, an empty value included,
    // falls back to the first. The status and the activity below have defaults too: active unless
    // "I", and the second option unless "0".
    const QString regime = s("TP1");
    RbRegime[regime == QLatin1String("2") ? 1 : regime == QLatin1String("3") ? 2 : 0]->setChecked(true);
    (s("STATUS") == QLatin1String("I") ? RbInativo : RbAtivo)->setChecked(true);
    RbTpAtv[s("IND_ATIV") == QLatin1String("0") ? 0 : 1]->setChecked(true);
}

// Collects the columns and values of a save. The key, the percentages and the NF-e counter are
// missing on purpose: Salva adds them, as each is written in its own way.
ValoresCadastro TFrm_DetalhesLoja::ValoresDosCampos() const
{
    ValoresCadastro valores;
    auto poe = [&](const char* coluna, const QVariant& v) { valores.append({QString::fromLatin1(coluna), v}); };
    // Says which kind of place the row is, 'C' for a consignee and 'P' for a company, according to
    // the list in use and not to a field on this form.
    poe("TLOJA", TFrm_Local::Consignados() ? QStringLiteral("C") : QStringLiteral("P"));
    valores += ValoresCamposTela(campos_);
    for (int i = 0; i < ChkDias.size(); ++i)
        valores.append({QStringLiteral("DIA%1").arg(i + 1), ChkDias[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    const int tipo = CbxTipoLoja->currentIndex();
    // Index 0 to 2 is stored as "1" to "3"; a box without a selection (-1) gives NULL, which
    // PreencheDaLista shows as no selection again.
    poe("TIPOLOJA", tipo >= 0 && tipo < 3 ? QVariant(QString::number(tipo + 1)) : QVariant());
    // Stays null when no button is checked; otherwise the second button, at position 1, gives "2".
    QVariant regime;
    for (int i = 0; i < RbRegime.size(); ++i)
        if (RbRegime[i]->isChecked())
            regime = QString::number(i + 1);
    poe("TP1", regime);
    poe("STATUS", RbAtivo->isChecked() ? QStringLiteral("A") : QStringLiteral("I"));
    poe("IND_ATIV", RbTpAtv[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    return valores;
}

// FormShow must run once. The window can be shown again later, and for a new store a second run
// would clear what the user has already typed.
void TFrm_DetalhesLoja::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (ativada_)
        return;
    ativada_ = true;
    FormShow();
}

// Prepares the form at its first showing, when the caption, and for an alteration the field
// values, are already in place. The order matters: the fields are cleared or zeroed first, then
// the totals and names are worked out from them.
void TFrm_DetalhesLoja::FormShow()
{
    // Hints are given unless the setting says "N". Windows 98 gets plain tooltips in place of the
    // titled ones.
    if (MostraHint() != QLatin1String("N")) {
        if (VersaoWindows() == QLatin1String("98")) {
            Edt_Loja->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 3 caracteres alfanuméricos."));
            Edt_Razao->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 40 caracteres alfanuméricos"));
            Edt_Fantasia->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 20 caracteres alfanuméricos."));
        } else {
            CriaJanelaDicas(this);
            const QString titulo = QStringLiteral("Informação");
            AdicionaDica(Edt_Loja, 1, QStringLiteral("Este campo deverá ser preenchido \rcom até 3 caracteres alfanuméricos"), titulo);
            AdicionaDica(Edt_Razao, 1, QStringLiteral("Este campo deverá ser preenchido \rcom até 40 caracteres alfanuméricos"), titulo);
            AdicionaDica(Edt_Fantasia, 1, QStringLiteral("Este campo deverá ser preenchido \rcom até 20 caracteres alfanuméricos"), titulo);
        }
    }
    if (Inclusao())
        for (const Percentual& c : percentuais_)
            c.edit->setText(QStringLiteral("0,00"));
    PageControl1->setCurrentWidget(TabDados);
    protegido([&] { AbreProdutos(); });
    if (Frm_principal) {
        protegido([&] { Frm_principal->CoresDoGrid(Dbg_Produtos); });
        Frm_principal->DestacaPainel(Pnl_Botoes);
    }
    Gauge1->hide();
    LblAguarde->hide();
    // Resets the position and width but keeps the height the window already has.
    setGeometry(105, 111, 922, height());
    // A new store starts with these fields blank, whatever was put into them before the form was
    // shown. Fields not listed keep their values, such as the profile "A" set by the constructor.
    if (Inclusao()) {
        Edt_Loja->setEnabled(true);
        for (QLineEdit* e : {Edt_Loja, Edt_Razao, Edt_Fantasia, edt_Telef, Edt_Fax, Edt_End, Edt_Bairro, Edt_Cidade, Edt_Uf,
                             Edt_Cep, Edt_Cgc, Edt_InscEst, Edt_Contato})
            e->clear();
        for (QCheckBox* c : ChkDias)
            c->setChecked(false);
        CbxTipoLoja->setCurrentIndex(0);
    }
    // Both work from the final field values, hence their place after the clearing above.
    // DescricoesF2 can move the focus to a code it refuses, but the line after it settles the
    // focus on the code of a new store or on the legal name of an existing one.
    Totaliza();
    DescricoesF2();
    (Inclusao() ? Edt_Loja : Edt_Razao)->setFocus();
}

// Opens the products of the store in Edt_Loja, optionally sorted. `ordem` becomes part of the SQL
// text itself, so pass it nothing but a fixed column name, as Dbg_ProdutosTitleClick does.
void TFrm_DetalhesLoja::AbreProdutos(const QString& ordem)
{
    if (!DmQuiroval)
        return;
    Query& q = *DmQuiroval->Qr_MerlojAtivas;
    // The query is closed before its SQL is replaced, and the parameter is set afterwards because
    // it belongs to the new text.
    q.close();
    q.setSql(kSqlProdutos + (ordem.isEmpty() ? QString() : QStringLiteral(" order by ") + ordem));
    q.setParam(QStringLiteral("LOJA"), Edt_Loja->text().left(3).trimmed());
    q.open();
}

// A click on a column title sorts the grid by that column and opens the search on it. For example,
// "Descrição" is column 1 and sorts by MERCAD.DESCRMERC.
void TFrm_DetalhesLoja::Dbg_ProdutosTitleClick(int coluna)
{
    // The product code is the stock row's: the bare name is ambiguous between the joined tables.
    static const char* const colunas[] = {"MERLOJ.CDMRC", "MERCAD.DESCRMERC", "MERLOJ.SDATEST"};
    // The upper limit is the size of the array above and must grow with it.
    if (!DmQuiroval || !ModeloProdutos || coluna < 0 || coluna >= 3)
        return;
    const QString campo = QString::fromLatin1(colunas[coluna]);
    protegido([&] {
        // The page is reopened in the new order first, so that the search starts on rows already
        // sorted by the column it looks in.
        AbreProdutos(campo);
        if (Frm_principal) {
            // The search stays within the store's active products; the store travels as the
            // query's parameter.
            Frm_principal->TabelaPesquisa = kTabelasProdutosLoja;
            Frm_principal->CamposPesquisa = kCamposProdutosLoja;
            Frm_principal->CondicaoPesquisa = kCondicaoProdutosLoja;
            Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
        }
        // The window's title comes from the grid's own heading, so the user sees the same word
        // that was clicked.
        AbrePesquisaColuna(this, *DmQuiroval->Qr_MerlojAtivas,
                           ModeloProdutos->headerData(coluna, Qt::Horizontal).toString(), campo);
    });
}

// Closes the queries this form used. They belong to the data module, so they are closed and not
// deleted. The flag makes a second call harmless and also stops leaving checks that are still
// queued.
void TFrm_DetalhesLoja::FechaConsultas()
{
    if (fechando_)
        return;
    fechando_ = true;
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_MerlojAtivas, DmQuiroval->Qr_Bairro, DmQuiroval->Qr_Cidade, DmQuiroval->Qr_Estado})
            if (q)
                q->close();
}

// Closing from the title bar arrives here first, and QDialog may then go on to call done;
// FechaConsultas allows for being reached by both ways.
void TFrm_DetalhesLoja::closeEvent(QCloseEvent* event)
{
    FechaConsultas();
    QDialog::closeEvent(event);
}

// accept and reject both end here, so the queries are also closed when the form is left with its
// buttons or with Escape.
void TFrm_DetalhesLoja::done(int resultado)
{
    FechaConsultas();
    QDialog::done(resultado);
}

// ------------------------------------------------------------------ keys and leaving fields

void TFrm_DetalhesLoja::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through the same handler as the Sair button, so a change to how the form is left
    // needs making in one place.
    if (event->key() == Qt::Key_Escape) {
        Btn_SairClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Sees the events of every edit before the edit does. Returning true swallows a key; otherwise the
// event goes on and the edit behaves normally.
bool TFrm_DetalhesLoja::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // The logo path is left out of F2 and of the Enter handling, so those keys reach it as in
        // an ordinary edit.
        if (edit != Edt_CaminhoLogo) {
            // F2 opens the lookup for codes listed in codigos_ alone. The company group is not
            // among them and opens with its button.
            if (k->key() == Qt::Key_F2 && codigos_.contains(edit)) {
                AbreBusca(edit);
                return true;
            }
            // The four actions are passed by position: next field, previous field, save, leave.
            // Saving from the keyboard first requires every address code to be accepted, because
            // DescricoesF2 returns false at the first one refused.
            if (TeclaDeEntrada(edit, k, {[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                  [this] {
                                      if (DescricoesF2())
                                          Btn_SalvarClick();
                                  },
                                  [this] { Btn_SairClick(); }}))
                return true;
        }
        // Comes after the movement keys, which would otherwise be judged as characters. The last
        // argument tells whether a decimal separator is allowed, true for the edits in decimais_.
        if ((decimais_.contains(edit) || soDigitos_.contains(edit)) &&
            RecusaTeclaNumerica(edit, k, decimais_.contains(edit)))
            return true;
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The main window supplies the background for entering ("E") and leaving ("S") a field; an
        // invalid colour leaves the edit's palette alone.
        if (Frm_principal) {
            const QColor cor = Frm_principal->CoresEdicao(event->type() == QEvent::FocusIn ? QStringLiteral("E")
                                                                                         : QStringLiteral("S"));
            if (cor.isValid()) {
                QPalette p = edit->palette();
                p.setColor(QPalette::Base, cor);
                edit->setPalette(p);
            }
        }
        if (event->type() == QEvent::FocusOut) {
            // Only the user's leaving counts, not a message box taking the window's focus.
            // Nor the focus a check puts back on the code it refused: the field it takes the focus
            // from would tell the same refusal again.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
            // The check is queued so that it runs after Qt has finished moving the focus. Run at
            // once, a message box or a setFocus inside it would interfere with the change of focus
            // under way.
            if (!verificando_ && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                QMetaObject::invokeMethod(this, [this, edit] { VerificaSaida(edit); }, Qt::QueuedConnection);
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the check that belongs to the field just left. It arrives through the event queue, so by
// now the form may be closing or hidden, and then nothing is checked.
void TFrm_DetalhesLoja::VerificaSaida(QObject* edit)
{
    if (fechando_ || !isVisible())
        return;
    // While this is set, eventFilter queues no further checks. The small guard object clears it on
    // every way out, including an exception; a flag left set would switch off the leaving checks
    // for the rest of the form's life.
    verificando_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{verificando_};
    if (edit == Edt_Loja)
        Edt_LojaExit();
    else if (edit == Edt_Cgc || edit == Edt_ContCnpj)
        Edt_CnpjExit(static_cast<QLineEdit*>(edit));
    else if (edit == Edt_Cpf || edit == Edt_ContCpf)
        Edt_CpfExit(static_cast<QLineEdit*>(edit));
    else if (codigos_.contains(static_cast<QLineEdit*>(edit)) || edit == Edt_CdTabCli) {
        // The city brings its state with it first, so that the check of all codes just below
        // already sees the new state.
        if (edit == Edt_Cidade || edit == Edt_ContCidade)
            EstadoDaCidadeLoja(static_cast<QLineEdit*>(edit));
        DescricoesF2();
    }
    else if (std::any_of(percentuais_.cbegin(), percentuais_.cend(), [&](const Percentual& c) { return c.edit == edit; }))
        Totaliza();
}

// Warns early that the code of a new store is taken. It is a convenience for the user: Salva makes
// the same check again, since this one does not run in every case.
void TFrm_DetalhesLoja::Edt_LojaExit()
{
    if (!Inclusao() || Aparado(Edt_Loja).isEmpty() || !Frm_principal)
        return;
    // Starts as false, so a count that cannot be made gives no warning.
    bool existe = false;
    protegido([&] {
        existe = Frm_principal->TotalRegistros(QStringLiteral("LOJA"), QStringLiteral("CDLOJA = :CDLOJA"),
                                               {{QStringLiteral("CDLOJA"), Aparado(Edt_Loja)}}) > 0;
    });
    if (!existe)
        return;
    QApplication::beep();
    AvisoUsuario(QStringLiteral("O código já existe em empresas ou em consignados."), QStringLiteral("OK"), QStringLiteral("I"));
    Edt_Loja->setFocus();
}

// Checks a CNPJ when its field is left, and returns false with the focus back on the field when it
// is refused. The store and the accountant share it.
bool TFrm_DetalhesLoja::Edt_CnpjExit(QLineEdit* edit)
{
    // An empty document passes, and so does one still equal to what was loaded, so an old stored
    // value does not hold the user in a field that was never changed.
    if (MascaraVazia(edit) || DocumentoComoLido(edit))
        return true;
    // Formatted before being verified, so the check sees the text in its final shape.
    edit->setText(FormataCnpj(Mascarado(edit)));
    if (!VerificaCpfCnpj(Mascarado(edit), QStringLiteral("Cgc"))) {
        edit->setFocus();
        return false;
    }
    return true;
}

// The CPF counterpart of Edt_CnpjExit, with the same exemptions. Here the order is reversed: the
// number is validated without its mask first and formatted once accepted.
bool TFrm_DetalhesLoja::Edt_CpfExit(QLineEdit* edit)
{
    if (MascaraVazia(edit) || DocumentoComoLido(edit))
        return true;
    if (!ValidaCpf(TiraMascara(Mascarado(edit), QStringLiteral("Cpf")))) {
        AvisoUsuario(QStringLiteral("CPF inválido."), QStringLiteral("OK"), QStringLiteral("I"));
        edit->setFocus();
        return false;
    }
    edit->setText(FormataCpf(Mascarado(edit)));
    // Formatting may leave nothing in the field; that counts as a refusal too.
    if (MascaraVazia(edit)) {
        edit->setFocus();
        return false;
    }
    return true;
}

// Writes the names beside the six address codes and stops at the first code that is not accepted,
// leaving the later labels as they were. Returning true lets the keyboard save go on; without a
// data module nothing can be looked up, and it returns true as well.
bool TFrm_DetalhesLoja::DescricoesF2()
{
    if (!DmQuiroval)
        return true;
    const struct {
        QLineEdit* edit;
        QLabel* rotulo;
        TipoEndereco tipo;
    } codigos[] = {
        {Edt_Bairro, LblBai, TipoEndereco::Bairro},       {Edt_Cidade, LblCid, TipoEndereco::Cidade},
        {Edt_Uf, LblUf, TipoEndereco::Estado},            {Edt_ContBairro, LblContBai, TipoEndereco::Bairro},
        {Edt_ContCidade, LblContCid, TipoEndereco::Cidade}, {Edt_ContUf, LblContUf, TipoEndereco::Estado},
    };
    for (const auto& c : codigos) {
        if (!ConfereCodigoEndereco(c.tipo, Aparado(c.edit), c.rotulo)) {
            // The edit sits inside a row widget inside a tab page, so its parents are climbed
            // until one is found among the tabs. The page must be in front before the edit can
            // visibly take the focus.
            for (QWidget* w = c.edit; w; w = w->parentWidget())
                if (PageControl1->indexOf(w) >= 0) {
                    PageControl1->setCurrentWidget(w);
                    break;
                }
            c.edit->setFocus();
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------------ payroll totals

void TFrm_DetalhesLoja::VerificaValores()
{
    // A percentage left blank counts as zero and is shown as such, which also keeps the later
    // conversion to a number from meeting an empty text.
    for (const Percentual& c : percentuais_)
        if (c.edit->text().trimmed().isEmpty())
            c.edit->setText(QStringLiteral("0,00"));
}

// Recalculates the payroll labels from the edits. It runs when the form or the payroll page is
// shown and when a percentage is left, so the labels can lag while a value is still being typed.
void TFrm_DetalhesLoja::Totaliza()
{
    VerificaValores();
    // A text that is not a number counts as 0 here, because the totals are for display; Salva
    // refuses the same text before anything is written.
    auto valores = [](const QList<QLineEdit*>& edits) {
        QList<double> v;
        for (QLineEdit* e : edits)
            v << LePercentual(e->text()).value_or(0.0);
        return v;
    };
    const EncargosSociais e = CalculaEncargos(valores(grupo1_), valores(grupo2_), LePercentual(Edt_Multa->text()).value_or(0.0));
    LblTotalGrupo1->setText(QStringLiteral("Total  ") + br::number(e.grupo1, 2) + QStringLiteral(" %"));
    LblTotalGrupo2->setText(QStringLiteral("Total  ") + br::number(e.grupo2, 2) + QStringLiteral(" %"));
    LblReincidencia->setText(br::number(e.reincidencia, 2) + QStringLiteral(" %"));
    LblTotalGeral->setText(br::number(e.totalGeral, 2));
}

// ------------------------------------------------------------------ buttons

void TFrm_DetalhesLoja::Btn_SairClick()
{
    // Unsaved changes are dropped without a question.
    reject();
}

// Opens a message to the address in the given edit. An empty address is asked for, and one that
// ValidaEmail does not accept opens nothing.
void TFrm_DetalhesLoja::Btn_EmailClick(QLineEdit* email)
{
    const QString endereco = email->text().trimmed();
    if (endereco.isEmpty()) {
        AvisoUsuario(QStringLiteral("Por favor informe um e-mail válido."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (ValidaEmail(endereco))
        AbreLink(LinkEmail(endereco));
}

void TFrm_DetalhesLoja::Btn_HttpClick(QLineEdit* site)
{
    if (site->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Por favor, digite o endereço do site."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // The typed text is turned into a link first, so an address that cannot form one is reported
    // and not handed on for opening.
    const QUrl link = LinkSite(site->text());
    if (!link.isValid()) {
        AvisoUsuario(QStringLiteral("O endereço do site não é válido."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    AbreLink(link);
}

void TFrm_DetalhesLoja::Btn_LogoClick()
{
    // Choosing a file sets the path alone; the preview follows from the path's change signal.
    const QString arquivo = ui::openFileName(this, QStringLiteral("Logotipo da Empresa"), QString(),
                                             QStringLiteral("Jpge (*.jpg);;Bmp (*.bmp)"));
    // A cancelled dialog keeps the logo the store has.
    if (!arquivo.isEmpty())
        Edt_CaminhoLogo->setText(arquivo);
}

void TFrm_DetalhesLoja::Edt_CaminhoLogoChange()
{
    const QString caminho = Edt_CaminhoLogo->text();
    // While a path is being typed it mostly names no file yet; the picture already shown then
    // stays.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        return;
    QPixmap figura(caminho);
    // A file that cannot be read as an image gives a null pixmap and is ignored. The picture is
    // fitted to the label's present size with its proportions kept.
    if (!figura.isNull())
        ImgLogo->setPixmap(figura.scaled(ImgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ------------------------------------------------------------------ lookups

void TFrm_DetalhesLoja::AbreBusca(QLineEdit* edit)
{
    // The lookups need both the main window and the data module; without either, the button and F2
    // do nothing.
    if (!Frm_principal || !DmQuiroval)
        return;
    BuscaTelaCampo b;
    QLabel* rotulo = nullptr;
    // The editor offered for adding a missing entry. It stays null for the states, whose lookup
    // therefore has no way to add one.
    QDialog* inclusao = nullptr;
    if (edit == Edt_Bairro || edit == Edt_ContBairro) {
        b = BuscaEndereco(TipoEndereco::Bairro, *DmQuiroval);
        rotulo = edit == Edt_Bairro ? LblBai : LblContBai;
        // The new editor is assigned to its global pointer and to the local one in a single step,
        // since the lookup below takes it through the local. The cities and company groups do the
        // same.
        inclusao = Frm_DetalhesBai = new TFrm_DetalhesBai;
        inclusao->setWindowTitle(QStringLiteral("Inclusão de bairros"));
    } else if (edit == Edt_Cidade || edit == Edt_ContCidade) {
        b = BuscaEndereco(TipoEndereco::Cidade, *DmQuiroval);
        rotulo = edit == Edt_Cidade ? LblCid : LblContCid;
        inclusao = Frm_DetalhesCid = new TFrm_DetalhesCid;
        inclusao->setWindowTitle(QStringLiteral("Inclusão de cidades"));
    } else if (edit == Edt_Uf || edit == Edt_ContUf) {
        b = BuscaEndereco(TipoEndereco::Estado, *DmQuiroval);
        rotulo = edit == Edt_Uf ? LblUf : LblContUf;
    } else if (edit == Edt_CdTabCli) {
        // Company groups are no part of the address codes, so BuscaEndereco does not cover them
        // and the lookup is described field by field here.
        b.consulta = DmQuiroval->Qr_GrupoEmpresas;
        b.sql = QStringLiteral("select * from tabcli ");
        b.tabela = QStringLiteral("TabCli");
        b.ordem = QStringLiteral(" order by cdtabcli");
        b.colunas = {{QStringLiteral("cdtabcli"), QStringLiteral("Código"), 64},
                     {QStringLiteral("DESCRTABCLI"), QStringLiteral("Descrição"), 820}};
        b.chave = QStringLiteral("cdtabcli");
        b.descricao = QStringLiteral("DESCRTABCLI");
        b.titulo = QStringLiteral("Grupos de Empresas");
        b.nomeTabela = QStringLiteral("tabcli");
        rotulo = LblDescGrupo;
        inclusao = Frm_DetalhesGrupoempresas = new TFrm_DetalhesGrupoempresas;
        inclusao->setWindowTitle(QStringLiteral("Inclusão de grupos de empresas"));
    } else {
        return;
    }
    // The :: is needed to reach the free function, as the plain name would mean this method. After
    // a city has been chosen, its state is filled in at once, because the code edit may not lose
    // the focus.
    if (::AbreBusca(b, edit, rotulo, inclusao) && (edit == Edt_Cidade || edit == Edt_ContCidade))
        EstadoDaCidadeLoja(edit);
}

// Keeps the two addresses apart: the store's city fills the store's state, and the accountant's
// city the accountant's. Another edit changes nothing.
void TFrm_DetalhesLoja::EstadoDaCidadeLoja(QLineEdit* cidade)
{
    if (cidade == Edt_Cidade)
        EstadoDaCidade(cidade->text(), Edt_Uf, LblUf);
    else if (cidade == Edt_ContCidade)
        EstadoDaCidade(cidade->text(), Edt_ContUf, LblContUf);
}

// ------------------------------------------------------------------ saving

void TFrm_DetalhesLoja::FalhaCampo(QWidget* edit, const QString& mensagem)
{
    // Tells the failure and takes the user to the field. It always brings the first page to the
    // front, so it suits just fields that are on that page.
    QApplication::beep();
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    PageControl1->setCurrentWidget(TabDados);
    edit->setFocus();
}

void TFrm_DetalhesLoja::Btn_SalvarClick()
{
    // A save whatever it meets first: a lost connection on its first read is told as the save's.
    const GravacaoEmCurso emCurso;
    // With a caption that names neither mode, nothing is validated or written.
    if (!Inclusao() && !Alteracao())
        return;
    // The form closes only after a completed save; after a refusal or an error it stays open with
    // everything the user typed.
    if (Salva())
        accept();
}

// Validates, writes and commits, returning true once the data is committed. The validation comes
// entirely before the first statement to the database, so a refusal there has nothing to undo.
bool TFrm_DetalhesLoja::Salva()
{
    if (!TextosGravaveis(this))
        return false;
    // Turns blank percentages into zero first, so that the number check further down stops at
    // wrong text and not at fields left empty.
    VerificaValores();
    // The conditions are evaluated as this table is built. The order of its rows is the order of
    // the messages and decides which field gets the focus. All of these fields are on the first
    // page, as FalhaCampo requires.
    const std::pair<bool, std::pair<QWidget*, const char*>> obrigatorios[] = {
        {Aparado(Edt_Loja).isEmpty(), {Edt_Loja, "O código da empresa não pode ser deixado em branco."}},
        {SoDigitos(Mascarado(edt_Telef)).isEmpty(),
         {edt_Telef, "O telefone tem que ser preenchido por causa do sintegra. Se não tiver coloque do contador ou de um contato."}},
        {Aparado(Edt_Complemento).isEmpty(), {Edt_Complemento, "O complemento tem que ser preenchido por causa do sintegra."}},
        {Aparado(Edt_Bairro).isEmpty(), {Edt_Bairro, "O campo bairro não pode ser deixado em branco ."}},
        {Aparado(Edt_Cidade).isEmpty(), {Edt_Cidade, "O campo cidade não pode ser deixado em branco ."}},
        {Aparado(Edt_Uf).isEmpty(), {Edt_Uf, "O campo UF não pode ser deixado em branco ."}},
        {MascaraVazia(Edt_Cep), {Edt_Cep, "O campo CEP não pode ser deixado em branco ."}},
        {Aparado(Edt_Razao).isEmpty(), {Edt_Razao, "O campo razão não pode ser deixado em branco."}},
        {Aparado(Edt_Fantasia).isEmpty(), {Edt_Fantasia, "O campo fantasia não pode ser deixado em branco."}},
    };
    // Every missing field in one message, the focus on the first of them.
    QStringList faltam;
    QWidget* primeiro = nullptr;
    for (const auto& o : obrigatorios) {
        if (o.first) {
            faltam << QString::fromUtf8(o.second.second);
            if (!primeiro)
                primeiro = o.second.first;
        }
    }
    if (primeiro) {
        // The carriage return puts each missing field's sentence on its own line of the one
        // message.
        FalhaCampo(primeiro, faltam.join(QStringLiteral("\r")));
        return false;
    }

    // Every percentage must be a number before anything is summed or written.
    QMap<QString, double> percentual;
    for (const Percentual& c : percentuais_) {
        // An empty optional means the text is not a number. The first such field stops the save,
        // with its page brought forward and the focus on it; good values are kept by column name
        // for the write below.
        const std::optional<double> v = LePercentual(c.edit->text());
        if (!v) {
            QApplication::beep();
            AvisoUsuario(QStringLiteral("O valor \"") + c.edit->text() + QStringLiteral("\" não é um percentual válido."),
                         QStringLiteral("OK"), QStringLiteral("I"));
            for (QWidget* w = c.edit; w; w = w->parentWidget())
                if (PageControl1->indexOf(w) >= 0) {
                    PageControl1->setCurrentWidget(w);
                    break;
                }
            c.edit->setFocus();
            return false;
        }
        percentual.insert(QString::fromLatin1(c.coluna), *v);
    }
    // Adds up the selling costs alone: the payroll percentages and the NF-e credit rate are not in
    // custos_ and do not count towards the limit.
    QList<double> custos;
    for (QLineEdit* e : custos_)
        custos << LePercentual(e->text()).value_or(0.0);
    if (CustoComercializacaoExcede(custos)) {
        AvisoUsuario(QStringLiteral("Valor total do custo de comercialização não pode passar de 99."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        PageControl1->setCurrentWidget(TabDados);
        return false;
    }

    const QString codigo = Aparado(Edt_Loja);
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    try {
        // The check made on leaving the field is repeated, because another workstation may have
        // registered the code since then, or the field may not have been left in the ordinary way.
        if (Inclusao() && Frm_principal
            && Frm_principal->TotalRegistros(QStringLiteral("LOJA"), QStringLiteral("CDLOJA = :CDLOJA"),
                                             {{QStringLiteral("CDLOJA"), codigo}}) > 0) {
            QApplication::beep();
            AvisoUsuario(QStringLiteral("O código já foi cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
            return false;
        }

        ValoresCadastro valores = ValoresDosCampos();
        // Other workstations advance the last NF-e while the form is open: an alteration leaves it
        // to GravaContadorEditado.
        if (Inclusao())
            valores.append({QStringLiteral("PROXNFE"), NuloSeVazio(Edt_ProxNfe->text())});
        // The percentages are bound as exact decimals below; named here, the stale-row check holds them too.
        for (auto it = percentual.cbegin(); it != percentual.cend(); ++it)
            valores.append({it.key(), it.value()});

        // The statement runs in the shared transaction, so the store's row, its counter and the
        // copied products are committed or undone together.
        Query q(DmQuiroval->DbQuiroval, t);
        // Builds the insert or the update from the table, the key, the values and the row as read;
        // the last one lets an update match only a row that is still as it was loaded.
        PreparaLinhaCadastro(q, {QStringLiteral("LOJA"), {QStringLiteral("CDLOJA")}, {codigo}, Inclusao(), valores, &lido_});
        // Replaces the floating-point values bound above with two-place decimal text, so 1.5 goes
        // as "1.50" and no binary rounding reaches the column. It has to follow
        // PreparaLinhaCadastro, which creates the parameters.
        for (auto it = percentual.cbegin(); it != percentual.cend(); ++it)
            q.paramByName(it.key()).setDecimal(QString::number(it.value(), 'f', 2));
        q.execSql();
        // An update that matched no row means the row was changed or removed after it was read.
        // Throwing leads to the catch below, which undoes the transaction and shows the message.
        if (Alteracao() && q.rowsAffected() == 0)
            throw ErroDeEntrada(lido_.MensagemDesatualizado(t));
        if (q.rowsAffected() == 0)
            AvisoUsuario(Inclusao() ? QStringLiteral("A inclusão não foi executada.") : QStringLiteral("A alteração não foi executada."),
                         QStringLiteral("OK"), QStringLiteral("I"));
        // Written after the row itself was accepted, and given both the value first read and the
        // value now typed, so that it can tell whether the user edited the counter.
        if (Alteracao())
            GravaContadorEditado(t, QStringLiteral("LOJA"), QStringLiteral("PROXNFE"), QStringLiteral("CDLOJA"), codigo,
                                 Edt_ProxNfe->property("ValorLido"), NuloSeVazio(Edt_ProxNfe->text()));

        // Still inside the try, before the commit: an exception while copying undoes the new store
        // as well, rather than leaving it with part of its products.
        if (Inclusao())
            CopiaProdutos(codigo);
    }
    catch (const std::exception& e) {
        // The error may have come from the middle of the copy, with the progress bar still
        // showing.
        Gauge1->hide();
        LblAguarde->hide();
        // The main window undoes the work when there is one; otherwise the transaction is rolled
        // back here, if active, and kept open for further use.
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        else if (t.active())
            t.rollbackRetaining();
        TrataErro(e);
        return false;
    }

    // With a main window, its GravaBanco commits and reports success. Without one, the comma
    // expression commits and then yields false, which here means no failure, so the method goes
    // on.
    if (Frm_principal ? !Frm_principal->GravaBanco() : (t.commitRetaining(), false))
        return false;
    // The list is reopened to show the committed data, and the cursor is put back on the saved
    // store, since reopening loses its place.
    protegido([&] {
        Query& lista = *DmQuiroval->Qr_Local;
        lista.close();
        lista.open();
        lista.locate(QStringLiteral("CDLOJA"), codigo);
    });
    // The main window's store box and what it takes as the store's name follow a company saved
    // here, a new one or a renamed one.
    if (!TFrm_Local::Consignados() && Frm_principal)
        protegido([] {
            // The box is loaded first because the name is taken from its current text. mid(7, 50)
            // skips the first seven characters of that text and takes at most the next fifty.
            Frm_principal->CarregaComboEmpresa();
            Frm_principal->LeDadosDaEmpresa();
            Frm_principal->NomeEmpresa = Frm_principal->ComboEmpresa->currentText().mid(7, 50).trimmed();
        });
    return true;
}

// Offers to copy the products of the store in Edt_Loja1 to the store just inserted. It runs inside
// Salva's transaction and commits nothing itself; every early return leaves the new store saved
// without products.
void TFrm_DetalhesLoja::CopiaProdutos(const QString& lojaNova)
{
    // Only a new company made from the companies list gets a copy; the list's current row tells.
    Query& lista = *DmQuiroval->Qr_Local;
    // A list that is closed or empty has no current row to ask, so nothing is copied then either.
    if (!lista.active() || lista.isEmpty() || lista.fieldByName(QStringLiteral("TLOJA")).asString() != QLatin1String("P"))
        return;
    if (!Frm_principal || Frm_principal->TotalRegistros(QStringLiteral("MERCAD"), QString()) == 0)
        return;
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    // The source's products are read before the question is asked, so that a source with none ends
    // here without bothering the user.
    const QList<ProdutoDaLoja> produtos = ProdutosDaLoja(t, Aparado(Edt_Loja1));
    if (produtos.isEmpty())
        return;
    if (!AvisoUsuario(QStringLiteral("Deseja cadastrar todos os produtos da empresa marcada para copiar ?"), QStringLiteral("SN"),
                      QStringLiteral("I")))
        return;
    Gauge1->show();
    LblAguarde->show();
    // Paints the bar and its label at once: the loop below does not return to the event loop, so
    // an ordinary update request could wait until the copy is over.
    repaint();
    Gauge1->setMinimum(0);
    Gauge1->setValue(0);
    // The larger of the two counts, so the bar cannot run past its end. With 500 products
    // registered and 300 to copy, it stops at 300 of 500.
    Gauge1->setMaximum(std::max(Frm_principal->TotalRegistros(QStringLiteral("mercad"), QString()),
                                static_cast<int>(produtos.size())));
    // The user and the date are taken once, so every row of this copy carries the same ones even
    // if it runs past midnight.
    const QString usuario = Frm_principal->UsuarioAtual();
    const QDate hoje = QDate::currentDate();
    for (const ProdutoDaLoja& p : produtos) {
        Gauge1->setValue(Gauge1->value() + 1);
        // A product that wrote no row is reported and the loop goes on to the next one; an
        // exception, in contrast, leaves the loop and undoes the whole save.
        if (CopiaProdutoParaLoja(t, p, lojaNova, usuario, hoje) == 0)
            AvisoUsuario(QStringLiteral("Não foi possível cadastrar os produtos nesta empresa."), QStringLiteral("OK"),
                         QStringLiteral("I"));
    }
    Gauge1->hide();
    LblAguarde->hide();
}
