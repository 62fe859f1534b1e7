#pragma once
// What a list's grid draws each cell with, read where the grid's delegate hands the cell to the
// style: whether its font is bold and its text colour.
#include "core/ListaCadastro.h"
#include "db/DataSetModel.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

struct EstiloCelulaLista {
    bool negrito = false;
    QColor cor;
};

class GravaEstiloCelulas : public QProxyStyle {
public:
    void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor, const QWidget* w) const override
    {
        if (elemento == CE_ItemViewItem)
            if (const auto* celula = qstyleoption_cast<const QStyleOptionViewItem*>(opcao))
                ultima = {celula->font.bold(), celula->palette.color(QPalette::Text)};
        QProxyStyle::drawControl(elemento, opcao, pintor, w);
    }
    mutable EstiloCelulaLista ultima;
};

// Paints every cell of the grid's `linha` through its own delegate and returns, column by column,
// what each was drawn with.
inline QList<EstiloCelulaLista> EstiloDaLinha(TListaCadastro& lista, int linha)
{
    QTableView* grade = lista.Dbg_Grid;
    GravaEstiloCelulas estilo;
    grade->setStyle(&estilo);
    QList<EstiloCelulaLista> colunas;
    QImage tela(160, 20, QImage::Format_RGB32);
    QPainter pintor(&tela);
    for (int c = 0; c < lista.Modelo->columnCount(); ++c) {
        QStyleOptionViewItem opcao;
        opcao.initFrom(grade);
        opcao.widget = grade;
        opcao.rect = tela.rect();
        opcao.font = grade->font();
        estilo.ultima = {};
        grade->itemDelegate()->paint(&pintor, opcao, lista.Modelo->index(linha, c));
        colunas << estilo.ultima;
    }
    pintor.end();
    grade->setStyle(nullptr);
    return colunas;
}
