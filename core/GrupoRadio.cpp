/*
 * Builds exclusive radio buttons in a group box and derives their places from one setting,
 * colunas_. The constructor, a resize and a change of columns all end in OrganizaItens, which
 * places the buttons for the current size; sizeHint works out the room wanted from the same
 * setting. A button's position in itens_ is its index in the signal and in reading or setting the
 * choice.
 */
#include "core/GrupoRadio.h"

#include <QRadioButton>
#include <QResizeEvent>

#include <algorithm>

TRadioGroup::TRadioGroup(const QString& titulo, const QStringList& itens, QWidget* parent) : QGroupBox(titulo, parent)
{
    int topo = 18;
    for (const QString& texto : itens) {
        auto* b = new QRadioButton(texto, this);
        b->setGeometry(10, topo, 120, 18);
        // Taken before the button joins itens_, so the first one gets 0; the lambda keeps its own
        // copy.
        const int indice = static_cast<int>(itens_.size());
        // clicked, unlike toggled, is not emitted by setChecked, so setItemIndex does not raise
        // escolhido.
        connect(b, &QRadioButton::clicked, this, [this, indice] { Q_EMIT escolhido(indice); });
        itens_ << b;
        topo += 20;
    }
    OrganizaItens();
}

namespace {
// The group's frame around its choices: the title's line above, a margin at each side.
constexpr int kMargemGrupoEscolhas = 8;
constexpr int kPassoGrupoEscolhas = 20;
int TopoGrupoEscolhas(const QGroupBox* g)
{
    return g->fontMetrics().height() + 4;
}
} // namespace

QSize TRadioGroup::sizeHint() const
{
    const int n = static_cast<int>(itens_.size());
    // With colunas_ at 0 the hint counts a single column, whatever the present height would give;
    // the lower bound of 1 keeps the division valid for an empty group.
    const int colunas = colunas_ > 0 ? std::max(1, std::min(n, colunas_)) : 1;
    const int linhas = (n + colunas - 1) / colunas;
    int maisLarga = 0;
    for (const QRadioButton* b : itens_)
        maisLarga = std::max(maisLarga, b->sizeHint().width());
    const int largura = std::max(fontMetrics().horizontalAdvance(title()) + 2 * kMargemGrupoEscolhas + 8,
                                 colunas * maisLarga + 2 * kMargemGrupoEscolhas);
    return QSize(largura, TopoGrupoEscolhas(this) + linhas * kPassoGrupoEscolhas + 4);
}

void TRadioGroup::EmLinha()
{
    EmColunas(static_cast<int>(itens_.size()));
}

void TRadioGroup::EmColunas(int colunas)
{
    // Kept at 1 or more, because 0 would bring back the automatic columns.
    colunas_ = std::max(1, colunas);
    OrganizaItens();
    updateGeometry();
}

QSize TRadioGroup::minimumSizeHint() const
{
    return sizeHint();
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    OrganizaItens();
}

void TRadioGroup::OrganizaItens()
{
    if (itens_.isEmpty())
        return;
    const int topo = TopoGrupoEscolhas(this);
    const int altura = itens_.first()->sizeHint().height();
    const int n = static_cast<int>(itens_.size());
    const int cabem = std::max(1, (height() - topo - 2) / std::max(1, altura));
    // Rounded up: 5 choices with room for 2 rows give (5 + 1) / 2 = 3 columns, then (5 + 2) / 3 =
    // 2 rows, holding choices 0-1, 2-3 and 4.
    const int colunas = colunas_ > 0 ? std::min(n, colunas_) : std::min(n, (n + cabem - 1) / cabem);
    const int linhas = (n + colunas - 1) / colunas;
    // Rows close up from the usual step when the height is short, but never below a button's
    // height, so they do not overlap.
    const int passo = linhas > 1 ? std::max(altura, std::min(kPassoGrupoEscolhas, (height() - topo - 2) / linhas)) : altura;
    const int larguraColuna = std::max(0, (width() - 2 * kMargemGrupoEscolhas) / colunas);
    for (int i = 0; i < n; ++i) {
        const int coluna = i / linhas;
        const int linha = i % linhas;
        // As wide as its mark and caption (a click beside them is no click on the choice), within its column.
        const int largura = std::min(larguraColuna, itens_[i]->sizeHint().width());
        itens_[i]->setGeometry(kMargemGrupoEscolhas + coluna * larguraColuna, topo + linha * passo, largura, altura);
    }
}

int TRadioGroup::ItemIndex() const
{
    for (int i = 0; i < itens_.size(); ++i)
        if (itens_[i]->isChecked())
            return i;
    return -1;
}

void TRadioGroup::setItemIndex(int indice)
{
    // value() gives null outside the list, so -1 and any other index out of range clear the
    // choice.
    if (QRadioButton* b = itens_.value(indice)) {
        b->setChecked(true);
        return;
    }
    // No choice: an exclusive button is only unchecked while it is not exclusive.
    for (QRadioButton* b : itens_) {
        if (b->isChecked()) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    }
}
