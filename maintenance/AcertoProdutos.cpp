/*
 * Builds a fixed-size dialog, a panel over a bar of buttons, and gives its edits a common
 * behaviour. A derived window makes its controls with the Novo helpers and hands them to the Como
 * methods, which keep the pointers that ConfereAoSair later compares to pick a check. The edits
 * made by NovoEdit send their events through eventFilter, which runs that check on Enter and on
 * loss of focus. conferindo_ and fechando_ keep checks from nesting and from running while the
 * window closes. Executa runs the derived window's statements and commits them, or rolls them back
 * when they throw.
 */
#include "maintenance/AcertoProdutos.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Query.h"
#include "partners/TelaForn.h"
#include "products/TelaUnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

// `altura` is the panel's height and the bar takes the 50 pixels below it: with 300 the dialog is
// 350 high and the bar starts at 301. The window deletes itself on closing, so it has to be
// created with new and its pointer not used afterwards.
TAcertoProdutos::TAcertoProdutos(QWidget* parent, const QString& objeto, const QString& titulo, int altura) : QDialog(parent)
{
    setObjectName(objeto);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    setFixedSize(611, altura + 50);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 611, altura);
    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    TFrame21->move(0, altura + 1);
    TFrame21->Btn_Salvar->setText(QStringLiteral("Ok"));
    // The lambda calls the pure virtual at click time, when the derived window is complete, so the
    // derived version runs.
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { TFrame21Btn_SalvarClick(); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { close(); });
    // Minimising it minimises the program.
    new TGuardaJanela(this);
}

// The three lookup queries belong to the shared data module and outlive this window, so they are
// closed here; the test covers a data module that is already gone.
TAcertoProdutos::~TAcertoProdutos()
{
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Grupos, DmQuiroval->Qr_Unidade})
            q->close();
}

// The caption sits at y and the edit 18 pixels lower, so a field takes 42 pixels of height: at y =
// 10 it ends at 52.
QLineEdit* TAcertoProdutos::NovoEdit(const char* nome, const QString& legenda, int x, int y, int largura, int tamanho, bool maiusculas)
{
    auto* l = new QLabel(legenda, Panel1);
    l->setGeometry(x, y, 260, 16);
    auto* e = new QLineEdit(Panel1);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(tamanho);
    e->setGeometry(x, y + 18, largura, 24);
    // Without the filter the edit would have no Enter handling, no colours and no check on
    // leaving.
    e->installEventFilter(this);
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

QLabel* TAcertoProdutos::NovoRotulo(const char* nome, int x, int y, int largura)
{
    auto* l = new QLabel(Panel1);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(x, y, largura, 16);
    return l;
}

QPushButton* TAcertoProdutos::NovoBotao(const char* nome, int x, int y)
{
    auto* b = new QPushButton(QStringLiteral("..."), Panel1);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(x, y, 26, 24);
    // A QDialog lets Enter press an auto-default button, which would open a lookup. Without focus
    // of its own, the button also leaves the focus in the edit when clicked, so no check runs
    // before the lookup opens.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The window holds one supplier edit: a second call would replace the pointers, and the first edit
// would no longer be recognised by ConfereAoSair.
void TAcertoProdutos::ComoFornecedor(QLineEdit* edit, QPushButton* botao, QLabel* rotulo)
{
    fornecedor_ = edit;
    rotuloFornecedor_ = rotulo;
    AceitaSoNumeros(edit, true);
    connect(botao, &QPushButton::clicked, this, [this, edit, rotulo] {
        protegido([&] { BuscaFornecedores(edit, rotulo, SelecaoFornec::Fornecedores, QStringLiteral("Inclusão de Fornecedor")); });
        // The check runs on whatever the edit holds after the lookup, so the label agrees with the
        // code even when nothing was chosen.
        ConfereAoSair(edit);
        edit->setFocus();
    });
}

void TAcertoProdutos::ComoGrupo(QLineEdit* edit, QPushButton* botao, QLabel* rotulo)
{
    grupo_ = edit;
    rotuloGrupo_ = rotulo;
    connect(botao, &QPushButton::clicked, this, [edit, rotulo] {
        BuscaTelaCampo busca;
        busca.consulta = DmQuiroval->Qr_Grupos;
        busca.tabela = QStringLiteral("GRUPO");
        busca.sql = QStringLiteral("select * from GRUPO");
        busca.colunas = {{QStringLiteral("CDGRUPO"), QStringLiteral("Código"), 64}, {QStringLiteral("DESCRGRUPO"), QStringLiteral("Descrição"), 835}};
        busca.chave = QStringLiteral("CDGRUPO");
        busca.descricao = QStringLiteral("DESCRGRUPO");
        busca.titulo = QStringLiteral("Grupos");
        protegido([&] {
            DmQuiroval->Qr_Grupos->close();
            DmQuiroval->Qr_Grupos->setSql(busca.sql);
            AbreBusca(busca, edit, rotulo);
        });
        edit->setFocus();
    });
}

// Index 0 is the current unit and index 1 the final one in both arrays; ConfereUnidades relies on
// edit and label sharing the index.
void TAcertoProdutos::ComoUnidades(QLineEdit* atual, QPushButton* botaoAtual, QLabel* rotuloAtual, QLineEdit* final,
                                   QPushButton* botaoFinal, QLabel* rotuloFinal)
{
    unidade_[0] = atual;
    unidade_[1] = final;
    rotuloUnidade_[0] = rotuloAtual;
    rotuloUnidade_[1] = rotuloFinal;
    for (int i = 0; i < 2; ++i) {
        QLineEdit* edit = unidade_[i];
        QLabel* rotulo = rotuloUnidade_[i];
        connect(i == 0 ? botaoAtual : botaoFinal, &QPushButton::clicked, this, [edit, rotulo] {
            BuscaTelaCampo busca;
            busca.consulta = DmQuiroval->Qr_Unidade;
            busca.tabela = QStringLiteral("UNIDADE");
            busca.sql = QStringLiteral("select * from UNIDADE");
            busca.colunas = {{QStringLiteral("CDUND"), QStringLiteral("Código"), 64}, {QStringLiteral("DESCRUND"), QStringLiteral("Descrição"), 400}};
            busca.chave = QStringLiteral("CDUND");
            busca.descricao = QStringLiteral("DESCRUND");
            busca.titulo = QStringLiteral("Unidade de medida");
            busca.entradaInclusao = QStringLiteral("Unidades");
            protegido([&] {
                DmQuiroval->Qr_Unidade->close();
                DmQuiroval->Qr_Unidade->setSql(busca.sql);
                Frm_DetalhesUnd = new TFrm_DetalhesUnd;
                Frm_DetalhesUnd->setWindowTitle(QStringLiteral("Inclusão de unidades"));
                AbreBusca(busca, edit, rotulo, Frm_DetalhesUnd);
            });
            edit->setFocus();
        });
    }
}

void TAcertoProdutos::ComoFator(QLineEdit* edit)
{
    fatores_ << edit;
    AceitaSoNumeros(edit, true);
}

// Reads Brazilian notation: the dots go first as thousands separators, then the comma becomes the
// decimal point. "1.234,5" turns into "1234.5" and gives 1234.5; in the other order the decimal
// point would be removed too. Text that is no number gives 0.
double TAcertoProdutos::Fator(const QLineEdit* edit)
{
    QString t = edit->text();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

// Empty codes pass and only clear their label, so a window that requires a unit has to test for it
// itself. The first unknown code ends the loop, and the second label then keeps what it showed.
bool TAcertoProdutos::ConfereUnidades()
{
    for (int i = 0; i < 2; ++i) {
        const QString codigo = unidade_[i]->text().trimmed();
        if (codigo.isEmpty()) {
            rotuloUnidade_[i]->clear();
            continue;
        }
        const QVariantMap linha = BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select DESCRUND from UNIDADE where CDUND = :CDUND"),
                                             {{QStringLiteral("CDUND"), codigo}});
        if (linha.isEmpty()) {
            rotuloUnidade_[i]->clear();
            AvisoUsuario(QStringLiteral("O código da unidade de medida não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
            unidade_[i]->setFocus();
            return false;
        }
        rotuloUnidade_[i]->setText(linha.value(QStringLiteral("DESCRUND")).toString());
    }
    return true;
}

// Picks the check by comparing the pointer with those the Como methods stored; an edit that none
// of them registered is accepted. The result decides whether Enter may move on.
bool TAcertoProdutos::ConfereAoSair(QLineEdit* edit)
{
    if (fatores_.contains(edit)) {
        // The rewritten text may carry thousands dots, which Fator strips again, so a repeated
        // check changes nothing: "1234,5" becomes "1.234,5000" and stays so.
        edit->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(Fator(edit), 'f', 4));
        return true;
    }
    if (edit == unidade_[0] || edit == unidade_[1])
        return ConfereUnidades();
    const bool ehFornecedor = edit == fornecedor_;
    if (!ehFornecedor && edit != grupo_)
        return true;
    QLabel* rotulo = ehFornecedor ? rotuloFornecedor_ : rotuloGrupo_;
    const QString codigo = edit->text().trimmed();
    if (codigo.isEmpty()) {
        rotulo->clear();
        return true;
    }
    // An empty name is what counts as not found, for the supplier as for the group.
    const QString nome = ehFornecedor ? BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"),
                                                          DmQuiroval->DbQuiroval, codigo)
                                      : BuscaCampo(QStringLiteral("DESCRGRUPO"), QStringLiteral("CDGRUPO"), QStringLiteral("GRUPO"),
                                                   DmQuiroval->DbQuiroval, codigo);
    rotulo->setText(nome);
    if (!nome.isEmpty())
        return true;
    AvisoUsuario(ehFornecedor ? QStringLiteral("O código do fornecedor não foi encontrado.") : QStringLiteral("O código do grupo não foi encontrado."),
                 QStringLiteral("OK"), QStringLiteral("I"));
    edit->setFocus();
    return false;
}

// When `trabalho` returns false there is neither a commit nor a rollback here, so it must refuse
// before its first write.
bool TAcertoProdutos::Executa(const std::function<bool()>& trabalho)
{
    bool rodou = false;
    protegido([&] {
        try {
            rodou = trabalho();
        } catch (...) {
            // Nothing of a failed run stays.
            Frm_principal->CancelaEVoltaBanco();
            // Rethrown after the rollback, so that protegido gets the error with the transaction
            // already undone; `rodou` is still false and GravaBanco is not reached.
            throw;
        }
    });
    return rodou && Frm_principal->GravaBanco();
}

void TAcertoProdutos::closeEvent(QCloseEvent* event)
{
    // Set before the base class hides the dialog, since hiding takes the focus from the current
    // edit and would otherwise start its check.
    fechando_ = true;
    QDialog::closeEvent(event);
}

bool TAcertoProdutos::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* e = qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Enter leaves the edit: its check runs even where no other control takes the focus.
                conferindo_ = true;
                const bool aceito = ConfereAoSair(e);
                conferindo_ = false;
                // Moving on brings a FocusOut with the flag already down, so an accepted edit is
                // checked a second time. A check added by a derived window must bear being
                // repeated.
                if (aceito)
                    focusNextChild();
                // Enter is consumed even when the edit is refused, so it does not reach the dialog
                // and press a default button.
                return true;
            }
        } else if (event->type() == QEvent::FocusIn && !fatores_.contains(e)) {
            e->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(Frm_principal->CoresEdicao(QStringLiteral("E")).name()));
        } else if (event->type() == QEvent::FocusOut) {
            e->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(Frm_principal->CoresEdicao(QStringLiteral("S")).name()));
            if (isVisible() && !conferindo_ && !fechando_) {
                conferindo_ = true;
                ConfereAoSair(e);
                conferindo_ = false;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
