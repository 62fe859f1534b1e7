#pragma once
// The grid windows of the purchase being entered (its products, its instalments): the list bar
// across the top, the read-only grid of the entry's in-memory table under the totals line, the
// bar's buttons and the grid's keys.
#include <QString>

#include <functional>

class QDialog;
class QEvent;
class QLabel;
class QObject;
class QTableView;
class TFrameBase;

struct AcoesGradeDaCompra {
    std::function<void()> incluir;
    std::function<void()> alterar;
    std::function<void()> excluir;
};

// The bar captioned `titulo` (without its list button) across the top of `janela`.
TFrameBase* CriaBarraDaCompra(QDialog* janela, const QString& titulo);
// One total of the line between the bar and the grid: its caption at `x` and its value label (named
// `nome`) after it, both on the window's own face, below the bar. Returns the value label.
QLabel* TotalDaCompra(QDialog* janela, const QString& titulo, const char* nome, int x, int largura = 90);
// The grid: whole rows, no editing in place, no row numbers. Its model is the caller's.
QTableView* CriaGradeDaCompra(QDialog* janela);
// The bar's include, alter and delete (their errors told) and its close; a double click on a row
// alters it; the grid's keys go to the window's event filter, which calls TeclaDaGradeDaCompra.
void LigaGradeDaCompra(QDialog* janela, TFrameBase* barra, QTableView* grade, const AcoesGradeDaCompra& acoes);
// The grid's keys: Esc closes the window, Enter alters, Insert includes, Delete removes and F2
// shows the window's help `ajuda`. True when the key was taken.
bool TeclaDaGradeDaCompra(QDialog* janela, const QObject* watched, const QEvent* event, const QTableView* grade,
                          const AcoesGradeDaCompra& acoes, const QString& ajuda);
