/*
 * Creates a read-only grid with its model and ties its reloading to two signals of the header data
 * set. The model is a child of the grid and the connections end with `lista`.
 */
#include "core/LinhasDaLista.h"

#include "core/ErroAplicacao.h"
#include "db/DataSet.h"
#include "db/DataSetModel.h"

#include <QHeaderView>
#include <QRect>
#include <QTableView>

QTableView* CriaLinhasDaLista(QWidget* lista, DataSet* cabecalhos, DataSet* linhas, const char* nome, const QRect& geometria,
                              const QStringList& colunas, const QStringList& titulos, DataSetModel*& modelo,
                              const std::function<void()>& carrega)
{
    auto* grade = new QTableView(lista);
    grade->setObjectName(QLatin1String(nome));
    grade->setGeometry(geometria);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    modelo = new DataSetModel(linhas, grade);
    modelo->setColumns(colunas, titulos);
    grade->setModel(modelo);
    modelo->bindView(grade);
    // Each lambda holds its own copy of `carrega`, but whatever that captures must live as long as
    // `lista`. Nothing is loaded here: the first read waits for a signal.
    QObject::connect(cabecalhos, &DataSet::currentChanged, lista, [carrega](int) { protegido(carrega); });
    QObject::connect(cabecalhos, &DataSet::dataReset, lista, [carrega] { protegido(carrega); });
    return grade;
}
