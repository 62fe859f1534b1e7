/*
 * Supplies the pieces from which the purchase's grid windows are put together: bar, totals, grid
 * and the wiring of their actions. The positions are fixed in pixels, so the window has to suit
 * them. The same set of actions serves the buttons, the double click and the keys, the keys
 * arriving through the window's own event filter.
 */
#include "purchases/GradeDaCompra.h"

#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/Unt_FrameBase.h"

#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>

TFrameBase* CriaBarraDaCompra(QDialog* janela, const QString& titulo)
{
    auto* barra = new TFrameBase(janela);
    barra->Label1->setText(titulo);
    barra->Tblistar->hide();
    barra->setGeometry(0, 0, 922, barra->height());
    return barra;
}

namespace {

// The totals line under the bar (76 high), the grid under the totals.
constexpr int kTopoTotaisDaCompra = 80;
// The grid's height is worked from this value to end at 606: 606 - 102 = 504. Moving the top keeps
// the bottom in place.
constexpr int kTopoGradeDaCompra = 102;

} // namespace

// The value label starts 6 pixels after the caption's natural width: a caption 60 wide at x = 10
// puts it at 76. It takes the caption's height so both stand on one line.
QLabel* TotalDaCompra(QDialog* janela, const QString& titulo, const char* nome, int x, int largura)
{
    auto* t = new QLabel(titulo, janela);
    const int altura = t->sizeHint().height();
    t->move(x, kTopoTotaisDaCompra);
    auto* l = new QLabel(janela);
    l->setObjectName(QLatin1String(nome));
    l->setGeometry(x + t->sizeHint().width() + 6, kTopoTotaisDaCompra, largura, altura);
    return l;
}

QTableView* CriaGradeDaCompra(QDialog* janela)
{
    auto* grade = new QTableView(janela);
    grade->setObjectName(QStringLiteral("Dbg_Grid"));
    grade->setGeometry(1, kTopoGradeDaCompra, 916, 606 - kTopoGradeDaCompra);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->verticalHeader()->hide();
    return grade;
}

void LigaGradeDaCompra(QDialog* janela, TFrameBase* barra, QTableView* grade, const AcoesGradeDaCompra& acoes)
{
    grade->installEventFilter(janela);
    // Each connection keeps its own copy of the action, so `acoes` may go away after the call.
    // What the actions capture must still live as long as the window. All three must be set, since
    // calling an empty std::function throws.
    auto guardada = [](const std::function<void()>& acao) { return [acao] { protegido([&] { acao(); }); }; };
    QObject::connect(grade, &QTableView::doubleClicked, janela, guardada(acoes.alterar));
    QObject::connect(barra->TbIncluir, &TBotaoPainel::clicked, janela, guardada(acoes.incluir));
    QObject::connect(barra->TbAlterar, &TBotaoPainel::clicked, janela, guardada(acoes.alterar));
    QObject::connect(barra->TbExcluir, &TBotaoPainel::clicked, janela, guardada(acoes.excluir));
    QObject::connect(barra->TbFechar, &TBotaoPainel::clicked, janela, [janela] { janela->close(); });
}

bool TeclaDaGradeDaCompra(QDialog* janela, const QObject* watched, const QEvent* event, const QTableView* grade,
                          const AcoesGradeDaCompra& acoes, const QString& ajuda)
{
    // The type is tested before the cast below, which is valid only for key events.
    if (watched != grade || event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<const QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:
        janela->close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        protegido([&] { acoes.alterar(); });
        return true;
    case Qt::Key_Insert:
        protegido([&] { acoes.incluir(); });
        return true;
    case Qt::Key_Delete:
        protegido([&] { acoes.excluir(); });
        return true;
    // F2 counts as taken even when there is no main window to show the help.
    case Qt::Key_F2:
        if (Frm_principal)
            Frm_principal->AjudaGenericaConsulta(janela->windowTitle(), ajuda);
        return true;
    default:
        return false;
    }
}
