/*
 * Builds a search statement from parts held by the main window and runs it on the query behind a
 * grid. AbrePesquisaColuna creates the dialog, writes the title and column into its labels and
 * points QueryPesquisa at the query. Typing, the search button, the radio group and Enter then all
 * lead to Pesquisa, which gets its SQL from MontaSqlPesquisa and reopens that query. The hidden
 * label Lbl1_Pesquisa is what decides between date and text handling, so it has to be filled
 * before the user types.
 */
#include "core/PesqGeral.h"
#include "core/senha.h"

#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntAjuda.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrm_PesqGeral* Frm_PesqGeral = nullptr;

namespace {

// These names serve both as placeholders in the SQL and as keys of the parameter map, so the two
// uses have to stay equal.
const QString kTexto = QStringLiteral("TEXTOPESQUISA");
const QString kDia = QStringLiteral("DIAPESQUISA");
const QString kDiaSeguinte = QStringLiteral("DIASEGUINTEPESQUISA");

} // namespace

bool EhColunaData(const QString& coluna)
{
    // Only the prefix counts: "dtvenc" and "DATA" match, "VENCDATA" does not.
    return coluna.startsWith(QLatin1String("DT"), Qt::CaseInsensitive) ||
           coluna.startsWith(QLatin1String("DAT"), Qt::CaseInsensitive);
}

// With campos "*", tabela "CLIENTE", no condition, ordem "order by NOME", coluna "NOME", texto
// "JO" and InicioDoCampo, the result reads: select * from CLIENTE where upper(NOME) starting with
// :TEXTOPESQUISA order by NOME, with "JO" bound to TEXTOPESQUISA.
SqlPesquisa MontaSqlPesquisa(const QString& campos, const QString& tabela, const QString& condicao,
                             const QString& ordem, const QString& coluna, const QString& texto,
                             ModoPesquisa modo, const QDate& data)
{
    SqlPesquisa r;
    r.sql = QStringLiteral("select ") + campos + QStringLiteral(" from ") + tabela + QLatin1Char(' ') + condicao;
    if (!texto.trimmed().isEmpty()) {
        // The test joins an existing condition with "and", which binds tighter than "or", so a
        // condition with "or" at its top level has to come in parentheses.
        r.sql += condicao.trimmed().isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ");
        if (EhColunaData(coluna)) {
            // The whole day, so that a timestamp column matches at any hour.
            r.sql += QStringLiteral("%1 >= :%2 and %1 < :%3").arg(coluna, kDia, kDiaSeguinte);
            r.parametros[kDia] = data;
            // The upper bound is exclusive: for 31/01/2024 it is 01/02/2024, which leaves midnight
            // of the next day out.
            r.parametros[kDiaSeguinte] = data.addDays(1);
        } else {
            // STARTING WITH and CONTAINING take the text as it is: no character of it is a wildcard.
            r.sql += QStringLiteral("upper(%1) %2 :%3")
                         .arg(coluna, modo == ModoPesquisa::InicioDoCampo ? QStringLiteral("starting with")
                                                                          : QStringLiteral("containing"),
                              kTexto);
            // Bound untrimmed and in the case received: only the emptiness test above trims, so a
            // leading space is part of the search, and the caller has to pass upper case to match
            // upper(column).
            r.parametros[kTexto] = texto;
        }
    }
    r.sql += QLatin1Char(' ') + ordem;
    return r;
}

TFrm_PesqGeral::TFrm_PesqGeral(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_PesqGeral"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    // The window can free itself on closing, so code that goes on after the modal run must not
    // assume that the pointer still holds.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Pesq. pela coluna:"), this);
    Lbl_Pesquisa = new QLabel(this);
    Lbl_Pesquisa->setObjectName(QStringLiteral("Lbl_Pesquisa"));
    QFont negrito = Lbl_Pesquisa->font();
    negrito.setBold(true);
    Lbl_Pesquisa->setFont(negrito);
    Lbl1_Pesquisa = new QLabel(this);
    Lbl1_Pesquisa->setObjectName(QStringLiteral("Lbl1_Pesquisa"));
    Lbl1_Pesquisa->hide();
    linha->addWidget(Label1);
    linha->addWidget(Lbl_Pesquisa, 1);
    layout->addLayout(linha);

    auto* busca = new QHBoxLayout;
    Ed_pesquisa = new QLineEdit(this);
    Ed_pesquisa->setObjectName(QStringLiteral("Ed_pesquisa"));
    Ed_pesquisa->setMaxLength(30);
    // The dialog filters the edit's events, so eventFilter sees each key before the edit does.
    Ed_pesquisa->installEventFilter(this);
    BtnProcura = new QPushButton(this);
    BtnProcura->setObjectName(QStringLiteral("BtnProcura"));
    BtnProcura->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BtnProcura->setToolTip(QStringLiteral("Manda procurar o texto digitado"));
    // With auto-default off, QDialog does not pick this as the button that Enter presses; Enter
    // belongs to keyPressEvent.
    BtnProcura->setAutoDefault(false);
    busca->addWidget(Ed_pesquisa, 1);
    busca->addWidget(BtnProcura);
    layout->addLayout(busca);

    // Builds a box with two radio buttons whose ids are 0 and 1 in the order of the texts, the
    // first one checked. The button group comes back through the reference, which is how opcoes_
    // and inicio_ get their values. The index methods return these ids, so swapping two texts
    // would swap their meaning.
    auto grupo = [this](const QString& titulo, const QString& a, const QString& b, const QString& nome,
                        QButtonGroup*& botoes) {
        auto* g = new QGroupBox(titulo, this);
        g->setObjectName(nome);
        auto* l = new QVBoxLayout(g);
        botoes = new QButtonGroup(g);
        int id = 0;
        for (const QString& texto : {a, b}) {
            auto* r = new QRadioButton(texto, g);
            l->addWidget(r);
            botoes->addButton(r, id++);
        }
        botoes->button(0)->setChecked(true);
        return g;
    };
    auto* grupos = new QHBoxLayout;
    RgPesquisa = grupo(QStringLiteral("Pesquisar Pelo"), QStringLiteral("Inicio do Campo"),
                       QStringLiteral("Contendo no Campo"), QStringLiteral("RgPesquisa"), opcoes_);
    RgPesquisa2 = grupo(QStringLiteral("Iniciar Pesquisa"), QStringLiteral("Ao final da digitação"),
                        QStringLiteral("Letra a Letra digitada"), QStringLiteral("RgPesquisa2"), inicio_);
    grupos->addWidget(RgPesquisa);
    grupos->addWidget(RgPesquisa2);
    layout->addLayout(grupos);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    auto* rodape = new QHBoxLayout(Panel1);
    rodape->addWidget(new QLabel(QStringLiteral("ENTER - PROCURAR"), Panel1));
    rodape->addWidget(new QLabel(QStringLiteral("ESC - Sair"), Panel1));
    rodape->addStretch();
    BtnSair = new QPushButton(QStringLiteral("Sair"), Panel1);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    BtnSair->setToolTip(QStringLiteral("Sair da pesquisa"));
    BtnSair->setAutoDefault(false);
    rodape->addWidget(BtnSair);
    layout->addWidget(Panel1);

    // The edit forces upper case, so that the test on the upper-cased column ignores case.
    ForcaMaiusculas(Ed_pesquisa);
    connect(Ed_pesquisa, &QLineEdit::textChanged, this, [this] { Ed_pesquisaChange(); });
    connect(BtnProcura, &QPushButton::clicked, this, [this] { BtnProcuraClick(); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { BtnSairClick(); });
    // idClicked comes from a user's click and not from setChecked, so Pesquisa can change the
    // options by code without calling itself again.
    connect(inicio_, &QButtonGroup::idClicked, this, [this] { RgPesquisa2Click(); });
    resize(420, 210);
}

TFrm_PesqGeral::~TFrm_PesqGeral()
{
    // The global is cleared only if it still points here; a window created later keeps its own
    // pointer.
    if (Frm_PesqGeral == this)
        Frm_PesqGeral = nullptr;
}

int TFrm_PesqGeral::RgPesquisaIndice() const { return opcoes_->checkedId(); }
// indice has to be 0 or 1, the ids given in the constructor; the group has no button for another
// value.
void TFrm_PesqGeral::DefineRgPesquisa(int indice) { opcoes_->button(indice)->setChecked(true); }
int TFrm_PesqGeral::RgPesquisa2Indice() const { return inicio_->checkedId(); }
void TFrm_PesqGeral::DefineRgPesquisa2(int indice) { inicio_->button(indice)->setChecked(true); }

void TFrm_PesqGeral::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrm_PesqGeral::FormShow()
{
    BtnProcura->setEnabled(true);
    Panel1->setFrameShadow(QFrame::Raised);
    Ed_pesquisa->setFocus();
}

void TFrm_PesqGeral::Ed_pesquisaChange()
{
    // Runs at every change of the text; Pesquisa itself stops here unless "Letra a Letra digitada"
    // is chosen.
    Pesquisa(false);
}

void TFrm_PesqGeral::BtnProcuraClick()
{
    Pesquisa(true);
}

void TFrm_PesqGeral::RgPesquisa2Click()
{
    BtnProcura->setEnabled(true);
    // Choosing letter by letter searches at once with the text already typed, while choosing the
    // other option makes Pesquisa return early.
    Pesquisa(false);
}

void TFrm_PesqGeral::BtnSairClick()
{
    reject();
}

// The result tells whether the window may close, not whether a search ran. Only an invalid date
// gives false; a search skipped by the options, a missing main window and a database error after
// TrataErro returns all give true.
bool TFrm_PesqGeral::Pesquisa(bool doBotao)
{
    const QString coluna = Lbl1_Pesquisa->text();
    const QString texto = Ed_pesquisa->text();
    const bool data = EhColunaData(coluna);
    QDate dia;
    if (data) {
        // A date column puts both options back at every call. Option 0 of RgPesquisa2 keeps a
        // half-typed date such as "10/0" from being searched; the other setting has no effect on
        // the SQL, since MontaSqlPesquisa ignores the mode for dates.
        DefineRgPesquisa2(0);
        DefineRgPesquisa(1);
        if (doBotao && !texto.isEmpty()) {
            if (EhData(texto)) {
                dia = TextoParaData(texto);
            } else {
                // clear() fires textChanged and with it a nested Pesquisa(false), which returns
                // early because option 0 was set above, so the query is not touched.
                Ed_pesquisa->clear();
                ui::message(QCoreApplication::applicationName(), QStringLiteral("Data inválida."), ui::Icon::None);
                return false;
            }
        }
    }
    if (RgPesquisa2Indice() == 0 && !doBotao)
        return true;
    if (!Frm_principal || !Frm_principal->QueryPesquisa)
        return true;
    TFrm_principal& p = *Frm_principal;
    if (p.CamposPesquisa.isEmpty())
        p.CamposPesquisa = QStringLiteral("*");
    // The cast relies on the radio ids being equal to the ModoPesquisa values. An invalid dia does
    // no harm with an empty text, as no date test is added then.
    const SqlPesquisa s = MontaSqlPesquisa(p.CamposPesquisa, p.TabelaPesquisa, p.CondicaoPesquisa, p.OrdemPesquisa,
                                           coluna, texto.trimmed().isEmpty() ? QString() : texto,
                                           static_cast<ModoPesquisa>(RgPesquisaIndice()), dia);
    Query& q = *p.QueryPesquisa;
    try {
        // The new text and both sets of parameters, the search's own and the main window's
        // ParametrosPesquisa, are in place before open() runs the statement.
        q.close();
        q.setSql(s.sql);
        for (auto it = s.parametros.begin(); it != s.parametros.end(); ++it)
            q.setParam(it.key(), it.value());
        q.setParamsUsed(p.ParametrosPesquisa);
        q.open();
    } catch (const std::exception& e) {
        TrataErro(e);
    }
    return true;
}

// The query is kept by address in QueryPesquisa and not reset on return, so it has to outlive any
// later use through the main window.
void AbrePesquisaColuna(QWidget* pai, Query& consulta, const QString& titulo, const QString& coluna, int limite)
{
    Frm_PesqGeral = new TFrm_PesqGeral(pai);
    // The QPointer turns null if the window is destroyed during the modal run, which prevents a
    // second delete below.
    QPointer<TFrm_PesqGeral> pesquisa(Frm_PesqGeral);
    pesquisa->Lbl_Pesquisa->setText(titulo);
    pesquisa->Lbl1_Pesquisa->setText(coluna);
    if (limite > 0)
        pesquisa->Ed_pesquisa->setMaxLength(limite);
    if (Frm_principal)
        Frm_principal->QueryPesquisa = &consulta;
    ui::modal(pesquisa);
    if (pesquisa)
        delete pesquisa.data();
}

QString TFrm_PesqGeral::TituloAjuda()
{
    return QStringLiteral("Tela de ajuda: Tela principal");
}

QString TFrm_PesqGeral::TextoAjuda()
{
    return QStringLiteral(
        "Esta tela é para pesquisar na grade pelo campo escolhido.\r"
        "A tela de pesquisa funciona de maneira completa e simples. Repare que tem quatro cliques disponiveis. "
        "Os dois primeiros determinam se a pesquisa é feita pelo inicio do campo e o outro por contendo no campo.\r"
        "Inicio do campo vai selecionar os registros que comecem com as letras digitadas. Já o Contendo no campo "
        "vai selecionar os registros que contenham em qualquer lugar da frase o conjunto das letras digitadas.\r"
        "Agora se embaixo estiver marcado ao final da digitação ele somente vai iniciar a procura quando clicar na "
        "lupa (Esta opção foi criada, porque quando uma rede é lenta ou tem muitos micros, se fizer a busca letra a "
        "letra o acesso\rao servidor fará com que a sua pesquisa fique muito lenta). Caso esteja marcado Letra a "
        "letra digitada, então conforme for digitando ele já vai selecionando.");
}

void TFrm_PesqGeral::MostraAjuda()
{
    FrmAjuda = new TFrmAjuda;
    FrmAjuda->BtnEnviar->hide();
    FrmAjuda->setWindowTitle(TituloAjuda());
    FrmAjuda->DefineLinhas(TextoAjuda().split(QLatin1Char('\r')));
    ui::modal(FrmAjuda);
}

// Reached by normal dispatch and also called directly from eventFilter for keys typed in the edit.
void TFrm_PesqGeral::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // As from the button, whatever RgPesquisa2 says; then the window closes. An invalid date
        // keeps it open for another try.
        BtnProcura->setEnabled(true);
        BtnProcura->setFocus();
        if (Pesquisa(true))
            accept();
        else
            Ed_pesquisa->setFocus();
        return;
    case Qt::Key_Escape:
        // Nothing here restores the query: a search that already ran stays in the grid.
        reject();
        return;
    case Qt::Key_F2:
        MostraAjuda();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Returning true consumes the key. For Enter, Escape and F2 this keeps the dialog from receiving
// the same key a second time after keyPressEvent has handled it here.
bool TFrm_PesqGeral::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Ed_pesquisa && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_F2:
            keyPressEvent(k);
            return true;
        case Qt::Key_Backspace:
            return false;
        default:
            break;
        }
        // A date column takes digits and "/" only.
        const QString t = k->text();
        // Keys without printable text, such as arrows or Ctrl+V, pass. Pasted text is therefore
        // not filtered here and meets its check in Pesquisa, through EhData.
        if (EhColunaData(Lbl1_Pesquisa->text()) && !t.isEmpty() && t[0].isPrint() && !t[0].isDigit() &&
            t != QLatin1String("/")) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
