#pragma once
// The lines under a document list: a read-only grid of the current document's lines that follows
// the list's current row, whatever moves it (keys, clicks, the navigator, the list read again).
#include <QStringList>

#include <functional>

class DataSet;
class DataSetModel;
class QRect;
class QTableView;
class QWidget;

// The grid `nome` on `lista` at `geometria` over `linhas`, with `colunas` under `titulos`, no row
// numbers (`modelo` gets its model); `carrega` reads the lines of the current document each time
// the current row of `cabecalhos` moves or the list is read again, its error shown, the list kept.
QTableView* CriaLinhasDaLista(QWidget* lista, DataSet* cabecalhos, DataSet* linhas, const char* nome, const QRect& geometria,
                              const QStringList& colunas, const QStringList& titulos, DataSetModel*& modelo,
                              const std::function<void()>& carrega);
