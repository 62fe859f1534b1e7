/*
 * Asks for the kind of a new product and leaves the answer in the main window. One table drives it
 * all: a row's position is the radio button's id, the value of ItemIndex and the index TipoDoItem
 * translates, so the three agree only while they share that order. Saving writes the main window's
 * fields and closes the dialog, which then frees itself.
 */
#include "products/Unt_TipoProduto.h"

#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "platform/Dialogs.h"
#include "core/DestaqueBotaoUnico.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

TFrm_TipoProduto* Frm_TipoProduto = nullptr;

namespace {

// `titulo` is the text on the button and `tipo` the value stored for it; they differ, as item 1
// shows "Matéria prima" but stores "Materia Prima" without the accent.
struct EscolhaTipoProduto {
    const char* titulo;
    const char* tipo;
};

const EscolhaTipoProduto kEscolhasTipoProduto[] = {
    {"Para venda", "Produto"},
    {"Matéria prima", "Materia Prima"},
    {"Consumo", "Consumo"},
};

} // namespace

TFrm_TipoProduto::TFrm_TipoProduto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_TipoProduto"));
    setWindowTitle(QStringLiteral("Tipo de produto"));
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);

    RgProduto = new QGroupBox(QStringLiteral("Indique o tipo de produto"), this);
    RgProduto->setObjectName(QStringLiteral("RgProduto"));
    RgProduto->setGeometry(12, 10, 260, 110);
    auto* itens = new QVBoxLayout(RgProduto);
    ItensProduto = new QButtonGroup(this);
    // The ids are given explicitly from 0, because they must match the table's rows.
    int i = 0;
    for (const EscolhaTipoProduto& item : kEscolhasTipoProduto) {
        auto* r = new QRadioButton(QString::fromUtf8(item.titulo), RgProduto);
        itens->addWidget(r);
        ItensProduto->addButton(r, i++);
    }
    // Needs the buttons already in the group; it makes "Para venda" the preset choice.
    DefineItemIndex(0);

    Btn_Salvar = CriaPainelBotaoUnico(this, Panel1, {0, 128, 284, 44}, "Btn_Salvar", QStringLiteral("      Salvar"), 92);
    connect(Btn_Salvar, &TBotaoPainel::clicked, this, [this] { Btn_SalvarClick(); });

    resize(284, 172);
}

TFrm_TipoProduto::~TFrm_TipoProduto()
{
    if (Frm_TipoProduto == this)
        Frm_TipoProduto = nullptr;
}

int TFrm_TipoProduto::ItemIndex() const
{
    // checkedId returns -1 when no button is checked, which TipoDoItem turns into an empty text.
    return ItensProduto->checkedId();
}

void TFrm_TipoProduto::DefineItemIndex(int indice)
{
    // An index without a button, such as -1, gives null here and falls through to clearing the
    // choice.
    if (QAbstractButton* b = ItensProduto->button(indice)) {
        b->setChecked(true);
        return;
    }
    // No item: the exclusive group lets go of its checked button only while not exclusive.
    ItensProduto->setExclusive(false);
    for (QAbstractButton* b : ItensProduto->buttons())
        b->setChecked(false);
    ItensProduto->setExclusive(true);
}

QString TFrm_TipoProduto::TipoDoItem(int indice)
{
    // Indexes outside 0 to 2 yield an empty text rather than a read beyond the table.
    if (indice < 0 || indice >= int(std::size(kEscolhasTipoProduto)))
        return {};
    return QString::fromUtf8(kEscolhasTipoProduto[indice].tipo);
}

void TFrm_TipoProduto::Btn_SalvarClick()
{
    // With no item chosen TipoProduto is emptied, the message appears and the dialog closes all
    // the same, so whoever opened it has to test for an empty kind. Closing without this button
    // leaves the main window's fields untouched.
    const int indice = ItemIndex();
    if (Frm_principal) {
        Frm_principal->ModoEdicao = QStringLiteral("I");
        Frm_principal->ContextoMenu = QStringLiteral("Tabelas");
        Frm_principal->TipoProduto = TipoDoItem(indice);
    }
    if (indice < 0)
        AvisoUsuario(QStringLiteral("Indique o tipo do produto."), QStringLiteral("OK"), QStringLiteral("I"));
    close();
}
