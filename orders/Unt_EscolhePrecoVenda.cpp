/*
 * Lets the user pick one of a product's sale prices and copies the chosen amount, as text, into a
 * price edit. EscolhePrecoVenda drives it: it builds the dialog, has CarregaPrecos read the
 * product row into sixteen combo lines, shows the dialog modally and cuts the amount out of the
 * selected line. The line text is the only carrier of the price, so the prefixes made by
 * LinhaPrecoVenda and the cut position InicioValorPrecoVenda must change together.
 */
#include "orders/Unt_EscolhePrecoVenda.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/Unt_FrameBase.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

QString LinhaPrecoVenda(int linha, double valor)
{
    const QString prefixo = linha >= 16 ? QStringLiteral("Promoção R$   ")
                                        : QStringLiteral("%1   -   R$   ").arg(linha, 2, 10, QLatin1Char('0'));
    // The columns keep three decimals; the line shows two, rounded half away from zero.
    const std::optional<Decimal> d = Decimal::fromDouble(valor, 2);
    // A value that Decimal cannot take is shown as zero instead of stopping the list.
    return prefixo + br::number(d ? d->toDouble() : 0, 2, true);
}

TFrm_EscolhePrecoVenda::TFrm_EscolhePrecoVenda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_EscolhePrecoVenda"));
    setWindowTitle(QStringLiteral("Preços de venda"));
    setFixedSize(320, 130);
    Panel2 = new QLabel(QStringLiteral("Selecione o preço de venda desejado."), this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(10, 6, 300, 22);
    Panel2->setAlignment(Qt::AlignCenter);
    ComboBox = new QComboBox(this);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->setEditable(false);
    ComboBox->setGeometry(10, 34, 300, 24);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 70, 320, 60);
    Panel1->setFrameShape(QFrame::Panel);
    Image3 = new TImagem(Panel1);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(110, 14, 32, 32);
    _SairGrp = new QPushButton(QStringLiteral("&Sair"), Panel1);
    _SairGrp->setObjectName(QStringLiteral("_SairGrp"));
    _SairGrp->setGeometry(146, 16, 80, 28);
    connect(_SairGrp, &QPushButton::clicked, this, &TFrm_EscolhePrecoVenda::_SairGrpClick);
    connect(Image3, &TImagem::clicked, this, &TFrm_EscolhePrecoVenda::_SairGrpClick);
    new TGuardaJanela(this);
}

void TFrm_EscolhePrecoVenda::CarregaPrecos(const QString& produto)
{
    if (Frm_principal)
        Frm_principal->DestacaPainel(Panel1);
    ComboBox->clear();
    // Starts at zero, so an unknown product still gets its sixteen lines, each with a zero amount.
    double valores[16] = {};
    if (DmQuiroval && DmQuiroval->IbqAux) {
        Query& q = *DmQuiroval->IbqAux;
        q.close();
        QString campos;
        // Each name brings its own trailing comma, so DESCONTO can follow directly: "select
        // PRVENDA1, ..., PRVENDA15, DESCONTO".
        for (int i = 1; i <= 15; ++i)
            campos += QStringLiteral("PRVENDA%1, ").arg(i);
        q.setSql(QStringLiteral("select %1DESCONTO from MERCAD where CDMRC = :CdMrc").arg(campos));
        q.setParam(QStringLiteral("CdMrc"), produto);
        // Left open: the caller's FechaTabelasAuxiliares closes it.
        q.open();
        if (!q.eof()) {
            for (int i = 0; i < 15; ++i)
                valores[i] = q.fieldByName(QStringLiteral("PRVENDA%1").arg(i + 1)).asFloat();
            valores[15] = q.fieldByName(QStringLiteral("DESCONTO")).asFloat();
        }
    }
    for (int i = 0; i < 16; ++i)
        ComboBox->addItem(LinhaPrecoVenda(i + 1, valores[i]));
    ComboBox->setCurrentIndex(0);
}

void TFrm_EscolhePrecoVenda::_SairGrpClick()
{
    close();
}

void EscolhePrecoVenda(const QString& produto, QLineEdit* preco)
{
    // Declared outside the protected block, so it is destroyed on leaving the function, whether or
    // not a step threw.
    std::unique_ptr<TFrm_EscolhePrecoVenda> janela;
    protegido([&] {
        janela = std::make_unique<TFrm_EscolhePrecoVenda>(nullptr);
        janela->CarregaPrecos(produto);
        ui::modal(janela.get());
        if (preco)
            preco->setText(janela->ComboBox->currentText().mid(InicioValorPrecoVenda, 40));
    });
}
