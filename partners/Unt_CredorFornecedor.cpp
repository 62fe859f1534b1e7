/*
 * Asks which of three supplier kinds applies and hands the answer to the main window as a text in
 * TipoFornecedor. The constructor builds the radio group with the first kind already chosen; Ok
 * runs Btn_SairClick, which turns the chosen index into its text and then accepts the dialog. The
 * dialog deletes itself on closing, so the answer outlives it only in the main window.
 */
#include "partners/Unt_CredorFornecedor.h"

#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "registers/FuncBase.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_CredorFornecedor* Frm_CredorFornecedor = nullptr;

TFrm_CredorFornecedor::TFrm_CredorFornecedor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_CredorFornecedor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    new TGuardaJanela(this);
    auto* v = new QVBoxLayout(this);
    RgCredor = new TRadioGroup(QStringLiteral("Assinale se é um"),
                                {QStringLiteral("Fornecedor"), QStringLiteral("Outro fornecedor"), QStringLiteral("Transportadores")},
                                this);
    RgCredor->setObjectName(QStringLiteral("RgCredor"));
    RgCredor->EmLinha();
    RgCredor->setItemIndex(0);
    v->addWidget(RgCredor);
    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    auto* h = new QVBoxLayout(painel);
    Btn_Sair = new QPushButton(QStringLiteral("      Ok"), painel);
    Btn_Sair->setObjectName(QStringLiteral("Btn_Sair"));
    Btn_Sair->setAutoDefault(false);
    Btn_Sair->setAttribute(Qt::WA_Hover);
    Btn_Sair->installEventFilter(this);
    Btn_Sair->setStyleSheet(QStringLiteral("background-color: #c0dcc0"));
    h->addWidget(Btn_Sair);
    v->addWidget(painel);
    connect(Btn_Sair, &QPushButton::clicked, this, &TFrm_CredorFornecedor::Btn_SairClick);
    if (Frm_principal)
        Frm_principal->DestacaPainel(painel);
    resize(420, 130);
}

TFrm_CredorFornecedor::~TFrm_CredorFornecedor()
{
    // Clears the global only while it still points here, so destroying an old instance leaves a
    // newer one reachable.
    if (Frm_CredorFornecedor == this)
        Frm_CredorFornecedor = nullptr;
}

void TFrm_CredorFornecedor::Btn_SairClick()
{
    // Indexed by the radio button's position, so the order must follow the captions given to
    // RgCredor. The texts differ from those captions: index 1 shows "Outro fornecedor" but stores
    // "Outros Fornecedores".
    static const char* const kTiposCredor[] = {"Fornecedores", "Outros Fornecedores", "Transportadores"};
    const int i = RgCredor->ItemIndex();
    // An index outside 0 to 2 would read past the table; TipoFornecedor then keeps its former
    // value.
    if (Frm_principal && i >= 0 && i < 3)
        Frm_principal->TipoFornecedor = QString::fromLatin1(kTiposCredor[i]);
    accept();
}

bool TFrm_CredorFornecedor::eventFilter(QObject* watched, QEvent* event)
{
    // White under the mouse, money green otherwise.
    if (watched == Btn_Sair && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        Btn_Sair->setStyleSheet(event->type() == QEvent::Enter ? QStringLiteral("background-color: white")
                                                               : QStringLiteral("background-color: #c0dcc0"));
    return QDialog::eventFilter(watched, event);
}
