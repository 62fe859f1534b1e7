/*
 * Rounds the sale price PRVENDA1 in MERCAD to one decimal with a single update, once the user has
 * confirmed. The work runs as a lambda given to the inherited Executa, and the lambda returns
 * false when there are no products. A true result brings the success message and closes the
 * window, while a false one leaves it open.
 */
#include "maintenance/Unt_Arredonda.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Query.h"

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

TFrm_Arredonda* Frm_Arredonda = nullptr;

TFrm_Arredonda::TFrm_Arredonda(QWidget* parent)
    : TAcertoProdutos(parent, QStringLiteral("Frm_Arredonda"), QStringLiteral("Arredondar preços de venda"), 120)
{
    Edt_CdFrn = NovoEdit("Edt_CdFrn", QStringLiteral("Fornecedor"), 16, 8, 80, 9, false);
    BtnFornec = NovoBotao("BtnFornec", 100, 26);
    LblFantasia = NovoRotulo("LblFantasia", 132, 30, 460);
    ComoFornecedor(Edt_CdFrn, BtnFornec, LblFantasia);
    Edt_Ref = NovoEdit("Edt_Ref", QStringLiteral("Marca / Referência do fornecedor "), 16, 58, 260, 25);
}

TFrm_Arredonda::~TFrm_Arredonda()
{
    if (Frm_Arredonda == this)
        Frm_Arredonda = nullptr;
}

void TFrm_Arredonda::showEvent(QShowEvent* event)
{
    TAcertoProdutos::showEvent(event);
    // Runs after the base's showEvent so that this position is the last one set. Without a primary
    // screen the window stays where the base left it.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TFrm_Arredonda::TFrame21Btn_SalvarClick()
{
    if (!AvisoUsuario(QStringLiteral("Confirma o arredondamento dos preços de venda ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    const bool feito = Executa([&] {
        // Returning false here keeps the success message from following this one.
        if (Frm_principal->TotalRegistros(QStringLiteral("MERCAD"), QString()) == 0) {
            AvisoUsuario(QStringLiteral("Não foram achados produtos."), QStringLiteral("OK"), QStringLiteral("I"));
            return false;
        }
        // For example, 12.34 becomes 12.3 and 12.37 becomes 12.4. Null prices are skipped and stay
        // null, and a second run changes nothing because the values already have one decimal.
        Query* q = DmQuiroval->IBQAux2;
        q->close();
        // Halves go away from zero, as the number's text with one decimal has it.
        q->setSql(QStringLiteral("update MERCAD set PRVENDA1 = round(PRVENDA1, 1) where PRVENDA1 is not null"));
        q->execSql();
        q->close();
        return true;
    });
    if (!feito)
        return;
    AvisoUsuario(QStringLiteral("Peços atualizados com sucesso."), QStringLiteral("OK"), QStringLiteral("I"));
    close();
}
