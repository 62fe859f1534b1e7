/*
 * Edits the sale percentages and price types of the price positions, stores them in a single row
 * and, if the user agrees, recalculates the product prices. On first showing, FormShow fills the
 * controls from the stored data. Salva checks the positions, writes the row and calls
 * AtualizaPrecos, which reads the window again through TabelaDaJanela and changes the prices
 * product by product. The window closes after a save only when the commit worked; otherwise it
 * stays with the typed values.
 */
#include "products/Unt_DetalhesPercentuais.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/Percentuais.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>

#include <vector>

TFrm_DetalhesPercentuais* Frm_DetalhesPercentuais = nullptr;

namespace {

// Indexed from 0 while the positions count from 1, so "Um" is entry 0. The list must have a name
// for each of the kPosicoesPreco positions, as an entry left out would be a null pointer.
const char* const kPercentuaisNomesGrupos[kPosicoesPreco] = {
    "Um", "Dois", "Três", "Quatro", "Cinco", "Seis", "Sete", "Oito",
    "Nove", "Dez", "Onze", "Doze", "Treze", "Quatorze", "Quinze"};

constexpr int kPercentuaisAlturaMemo = 110;
// At this height the memo ends at 446 + 59 = 505, just above the label at 510 and the gauge at
// 530, which the full height of 110 covers.
constexpr int kPercentuaisAlturaMemoNaCarga = 59;
// Its caption below the last row of groups (which ends at 424), not on the group's frame.
constexpr int kPercentuaisTopoMemo = 446;

} // namespace

TFrm_DetalhesPercentuais::TFrm_DetalhesPercentuais(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesPercentuais"));
    setWindowTitle(QStringLiteral("Percentuais"));
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);

    Label1 = new QLabel(QStringLiteral("Percentuais de venda"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Label1->setGeometry(10, 6, 300, 20);

    // Arrays are filled from 0, but object names carry n, from 1, in step with the columns PERC1
    // and TIPOPRECO1 that Salva writes.
    for (int i = 0; i < kPosicoesPreco; ++i) {
        const int n = i + 1;
        auto* g = GrpPreco[size_t(i)] = new QGroupBox(QString::fromUtf8("Preço ") + QString::fromUtf8(kPercentuaisNomesGrupos[i]), this);
        g->setObjectName(QStringLiteral("GroupBox%1").arg(n));
        // Three groups to a row: i = 4, the fifth position, falls in column 1 of row 1, at x = 10
        // + 212 = 222 and y = 30 + 80 = 110.
        g->setGeometry(10 + (i % 3) * 212, 30 + (i / 3) * 80, 204, 74);
        auto* rotulo = new QLabel(QStringLiteral("Perc.Venda"), g);
        rotulo->setGeometry(8, 22, 70, 20);
        auto* e = Edt_Perc[size_t(i)] = new TCurencyEdit(g);
        e->setObjectName(QStringLiteral("Edt_Perc%1").arg(n));
        e->setDisplayFormat(QStringLiteral(",0.00"));
        e->setGeometry(80, 20, 90, 22);
        e->installEventFilter(this);
        // Every edit, the fifteenth too, shows the focus colour while it is entered.
        connect(e, &TCurencyEdit::OnEnter, this, [e] { PintaCaixa(e, QStringLiteral("E")); });
        connect(e, &TCurencyEdit::OnExit, this, [e] { PintaCaixa(e, QStringLiteral("S")); });
        auto* pct = new QLabel(QStringLiteral("%"), g);
        pct->setGeometry(174, 22, 20, 20);
        auto* c = CbPreco[size_t(i)] = new QComboBox(g);
        c->setObjectName(QStringLiteral("CbPreco%1").arg(n));
        // The combo's index is later used on TiposPreco(), so the names here and the types there
        // must be in the same order.
        for (const QString& nome : NomesTiposPreco())
            c->addItem(nome);
        // No type is selected at first; an index below zero is how Salva recognises a position
        // without one.
        c->setCurrentIndex(-1);
        c->setGeometry(8, 46, 188, 22);
        c->installEventFilter(this);
    }

    LblMemo = new QLabel(QString::fromUtf8("Observações"), this);
    LblMemo->setObjectName(QStringLiteral("LblMemo"));
    LblMemo->setGeometry(10, kPercentuaisTopoMemo - 20, 200, 18);

    LblAviso2 = new QLabel(QStringLiteral("Atualizando ..."), this);
    LblAviso2->setObjectName(QStringLiteral("LblAviso2"));
    LblAviso2->setGeometry(10, kPercentuaisTopoMemo + 64, 200, 18);
    LblAviso = new QProgressBar(this);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->setGeometry(10, kPercentuaisTopoMemo + 84, 620, 20);
    // A range of 0 to 0 puts the bar in its busy state. It lies under the memo until
    // AtualizaPrecos gives it a real range.
    LblAviso->setRange(0, 0);
    LblAviso->setValue(0);
    LblAviso->setTextVisible(false);

    // The memo lies over the gauge and its label; a run shortens it to uncover them.
    Memo = new QTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setAcceptRichText(false);
    Memo->setGeometry(10, kPercentuaisTopoMemo, 620, kPercentuaisAlturaMemo);
    Memo->raise();

    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    // Placed from the memo's full height, so the buttons stay where they are when a run shortens
    // the memo.
    TFrame21->move(10, kPercentuaisTopoMemo + kPercentuaisAlturaMemo + 8);
    TFrame21->Btn_Salvar->setToolTip(QStringLiteral("Salvar os percentuais."));
    TFrame21->_SairGrp->setToolTip(QStringLiteral("Sair da tabela de percentuais."));
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_DetalhesPercentuais::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_DetalhesPercentuais::TFrame21_SairGrpClick);

    setFixedSize(650, TFrame21->y() + TFrame21->sizeHint().height() + 8);
}

TFrm_DetalhesPercentuais::~TFrm_DetalhesPercentuais()
{
    // The query belongs to the data module and outlives the window, so it is closed here; the
    // module is tested first as it may already be gone.
    if (DmQuiroval)
        DmQuiroval->Qr_Percentual->close();
    if (Frm_DetalhesPercentuais == this)
        Frm_DetalhesPercentuais = nullptr;
}

void TFrm_DetalhesPercentuais::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events can come again, for instance after the window was minimised, and a second load
    // would replace what the user has typed. The flag is set before the load, so a load that fails
    // is not repeated either.
    if (mostrada_)
        return;
    mostrada_ = true;
    protegido([this] { FormShow(); });
}

void TFrm_DetalhesPercentuais::FormShow()
{
    // The controls are handed over as pointers in one structure, so PreenchePercentuais fills this
    // window's own edits, combos and memo.
    ControlesPercentuais controles;
    for (size_t i = 0; i < controles.Edt_Perc.size(); ++i) {
        controles.Edt_Perc[i] = Edt_Perc[i];
        controles.CbPreco[i] = CbPreco[i];
    }
    controles.Memo = Memo;
    PreenchePercentuais(controles);
    // The loaded text is read back and set as a number, which makes the edit hold a value and not
    // just a text; a text that is no number becomes 0.
    for (TCurencyEdit* e : Edt_Perc)
        e->setValue(br::leNumero(e->text()).value_or(0));
    Memo->resize(Memo->width(), kPercentuaisAlturaMemo);
    move(105, 113);
    for (TCurencyEdit* e : Edt_Perc)
        e->setFocus(Qt::OtherFocusReason);
    // Has to follow the loop, which leaves the focus on the last position; the user starts at the
    // first.
    Edt_Perc[0]->setFocus(Qt::OtherFocusReason);
}

// Installed on the percentage edits and the combos. A plain Return moves to the next control and
// is consumed; passed on, it could reach QDialog and press a default button.
bool TFrm_DetalhesPercentuais::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && tecla->modifiers() == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Lenient where Salva is strict: an unreadable percentage becomes 0 and a missing type an empty
// text, without a message. AtualizaPrecos calls it after Salva has already refused unreadable
// percentages.
TabelaPercentuais TFrm_DetalhesPercentuais::TabelaDaJanela() const
{
    TabelaPercentuais tabela;
    for (size_t i = 0; i < Edt_Perc.size(); ++i) {
        tabela.percentual[i] = br::leNumero(Edt_Perc[i]->text()).value_or(0);
        const int item = CbPreco[i]->currentIndex();
        tabela.tipo[i] = item >= 0 && item < int(TiposPreco().size()) ? TiposPreco()[size_t(item)] : QString();
    }
    return tabela;
}

void TFrm_DetalhesPercentuais::TFrame21Btn_SalvarClick()
{
    // Starts as false so that an error inside Salva, which leaves it unassigned, keeps the window
    // open.
    bool fecha = false;
    protegido([&] { fecha = Salva(); });
    if (fecha)
        close();
}

// Checks, writes the percentage row, offers the recalculation and commits, in that order. Returns
// true when the window may close; a refused position returns false with the focus on the control
// to correct.
bool TFrm_DetalhesPercentuais::Salva()
{
    // Every position is checked before anything is written.
    std::vector<QVariant> percentuais(kPosicoesPreco), tipos(kPosicoesPreco);
    for (int i = 0; i < kPosicoesPreco; ++i) {
        TCurencyEdit* e = Edt_Perc[size_t(i)];
        const std::optional<double> valor = br::leNumero(e->text());
        if (!valor) {
            AvisoUsuario(br::mensagemNumeroInvalido(e->text()), QStringLiteral("OK"), QStringLiteral("I"));
            e->setFocus();
            return false;
        }
        // Zero counts as not filled in, whether typed as "0,00" or "0", and its entry stays an
        // empty QVariant, so the column receives null instead of 0.
        const bool preenchido = e->text().trimmed() != QLatin1String("0,00") && *valor != 0;
        if (preenchido)
            percentuais[size_t(i)] = *valor;
        const int item = CbPreco[size_t(i)]->currentIndex();
        if (item >= 0 && item < int(TiposPreco().size()))
            tipos[size_t(i)] = TiposPreco()[size_t(item)];
        // Only this combination is refused. A type without a percentage is accepted and stored,
        // since it was already copied above.
        if (preenchido && item < 0) {
            AvisoUsuario(QString::fromUtf8("Percentual do preço %1 preenchido sem definição de incidência de preço.").arg(i + 1),
                         QStringLiteral("OK"), QStringLiteral("I"));
            CbPreco[size_t(i)]->setFocus();
            return false;
        }
    }

    Query* atual = DmQuiroval->Qr_Percentual;
    if (!atual->active())
        atual->open();
    QStringList colunas;
    for (int n = 1; n <= kPosicoesPreco; ++n)
        colunas << QStringLiteral("PERC%1").arg(n) << QStringLiteral("TIPOPRECO%1").arg(n);
    colunas << QStringLiteral("MEMO");
    QString sql;
    // No row yet means an insert, otherwise an update. Both statements are built from the same
    // column list and name each parameter after its column, so the setParam calls below serve
    // either one.
    if (atual->eof()) {
        QStringList parametros;
        for (const QString& c : colunas)
            parametros << QLatin1Char(':') + c;
        sql = QStringLiteral("insert into PERCENTUAL (%1) values (%2)").arg(colunas.join(QStringLiteral(", ")),
                                                                           parametros.join(QStringLiteral(", ")));
    } else {
        QStringList atribuicoes;
        for (const QString& c : colunas)
            atribuicoes << c + QStringLiteral(" = :") + c;
        // The table holds one row.
        sql = QStringLiteral("update PERCENTUAL set %1").arg(atribuicoes.join(QStringLiteral(", ")));
    }
    Query* aux = DmQuiroval->IbqAux;
    aux->close();
    aux->setSql(sql);
    // Parameter names count from 1 and the vectors from 0, hence the n - 1.
    for (int n = 1; n <= kPosicoesPreco; ++n) {
        aux->setParam(QStringLiteral("PERC%1").arg(n), percentuais[size_t(n - 1)]);
        aux->setParam(QStringLiteral("TIPOPRECO%1").arg(n), tipos[size_t(n - 1)]);
    }
    aux->setParam(QStringLiteral("MEMO"), Memo->toPlainText());
    aux->execSql();

    // A commit that failed was told and rolled back: the window stays with what was typed.
    const bool gravado = AtualizaPrecos() && Frm_principal->GravaBanco();
    // Reopened after a failed commit as well as a good one, so that the shared product query shows
    // what the database now holds.
    DmQuiroval->Qr_Produtos->close();
    DmQuiroval->Qr_Produtos->open();
    return gravado;
}

// Returns false only when its commit fails. When the user declines the recalculation it returns
// true, and Salva goes on to commit the percentages alone; after a run the commit has been made
// here and Salva calls GravaBanco once more.
bool TFrm_DetalhesPercentuais::AtualizaPrecos()
{
    // Reset before the question, so the count of an earlier save is not carried over when the user
    // declines.
    PrecosMantidos = 0;
    Query* produtos = DmQuiroval->Qr_Produtos;
    produtos->close();
    produtos->open();
    produtos->first();
    if (!AvisoUsuario(QString::fromUtf8("Deseja que o programa recalcule os preços dos produtos com os percentuais acima informados ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return true;
    // Uncovers the label and the gauge that lie under the memo; the repaint shows them before the
    // long work starts.
    Memo->resize(Memo->width(), kPercentuaisAlturaMemoNaCarga);
    repaint();
    LblAviso->setRange(0, Frm_principal->TotalRegistros(QStringLiteral("MERCAD"), QString()));
    LblAviso->setValue(0);

    // Every product by code, whatever filter a list left on the shared product query.
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    t.ensureStarted();
    struct Produto {
        QString cdmrc;
        CustosDoProduto custos;
    };
    // The products are read completely, and the query goes out of scope, before the first price is
    // changed, so the loop does not write to a table it is still reading.
    std::vector<Produto> todos;
    {
        Query q(t.database(), t);
        q.setSql(QStringLiteral("select CDMRC, CUSTO, CUSTOINT, PERCVENDA from MERCAD order by CDMRC"));
        for (q.open(); !q.eof(); q.next())
            todos.push_back({q.field(0).asString(),
                             {q.field(1).asFloat(), q.field(2).asFloat(), q.field(3).asFloat()}});
    }
    // Read once ahead of the loop, so the whole run uses the same percentages.
    const TabelaPercentuais tabela = TabelaDaJanela();
    for (const Produto& p : todos) {
        // Limited to the maximum because the count and the list come from separate queries:
        // QProgressBar ignores a value above its range.
        LblAviso->setValue(std::min(LblAviso->value() + 1, LblAviso->maximum()));
        // Keeps the window painted during the run while holding back keys and clicks, so that the
        // user cannot close it or start a second save halfway.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const auto precos = NovosPrecos(p.custos, tabela);
        // A position without a new price is passed over. When TrocaPreco returns false the old
        // price stays and is counted, per price and not per product: one product in use with 4 new
        // prices can add 4.
        for (int n = 1; n <= kPosicoesPreco; ++n)
            if (const auto& preco = precos[size_t(n - 1)]; preco && !TrocaPreco(t, p.cdmrc, n, *preco))
                ++PrecosMantidos;
    }
    // Tested before the completion message, so a failed commit does not announce a finished
    // update. The false result also makes Salva skip its own commit and keep the window open.
    if (!Frm_principal->GravaBanco()) {
        LblAviso->setValue(0);
        return false;
    }
    QString aviso = QString::fromUtf8("Atualização concluída !");
    if (PrecosMantidos > 0)
        aviso += QString::fromUtf8("\n%1 preço(s) mantido(s): produto em uso em outro terminal.").arg(PrecosMantidos);
    AvisoUsuario(aviso, QStringLiteral("OK"), QStringLiteral("I"));
    LblAviso->setValue(0);
    return true;
}

void TFrm_DetalhesPercentuais::TFrame21_SairGrpClick()
{
    // The question belongs to the exit button alone; a successful save calls close() directly and
    // does not ask.
    if (AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("P")))
        close();
}

void RegistraJanelaPercentuais()
{
    // Only stores the opener under its menu name; the window is created when the entry is called,
    // and closing it deletes it.
    RegistraEntradaMenu(QStringLiteral("Percentuais"), [](TFrm_principal&) {
        Frm_DetalhesPercentuais = new TFrm_DetalhesPercentuais;
        ui::modal(Frm_DetalhesPercentuais);
    });
}
