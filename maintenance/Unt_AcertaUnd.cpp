/*
 * Moves products from one unit of measure to another with a single update on MERCAD. The
 * constructor builds two code edits, each with a button and a description label, and passes the
 * six widgets to ComoUnidades. Saving reads both codes, checks them, asks for confirmation and
 * runs the update through the inherited Executa. Its result decides whether the form is emptied
 * for another pair or left as it was.
 */
#include "maintenance/Unt_AcertaUnd.h"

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

TFrm_AcertaUnd* Frm_AcertaUnd = nullptr;

TFrm_AcertaUnd::TFrm_AcertaUnd(QWidget* parent)
    : TAcertoProdutos(parent, QStringLiteral("Frm_AcertaUnd"), QStringLiteral("Alteração da unidade de medida dos produtos"), 120)
{
    Edt_Unidade = NovoEdit("Edt_Unidade", QStringLiteral("Unidade Atual"), 16, 8, 60, 3);
    BtnUnidade = NovoBotao("BtnUnidade", 80, 26);
    LblDescUnd = NovoRotulo("LblDescUnd", 112, 30, 480);
    Edt_Unidade1 = NovoEdit("Edt_Unidade1", QStringLiteral("Unidade final"), 16, 58, 60, 3);
    BitBtn1 = NovoBotao("BitBtn1", 80, 76);
    LblDescUnd1 = NovoRotulo("LblDescUnd1", 112, 80, 480);
    ComoUnidades(Edt_Unidade, BtnUnidade, LblDescUnd, Edt_Unidade1, BitBtn1, LblDescUnd1);
}

TFrm_AcertaUnd::~TFrm_AcertaUnd()
{
    // The global is reset just when it still points at this window, so destroying an older
    // instance cannot wipe the pointer to a newer one.
    if (Frm_AcertaUnd == this)
        Frm_AcertaUnd = nullptr;
}

void TFrm_AcertaUnd::showEvent(QShowEvent* event)
{
    TAcertoProdutos::showEvent(event);
    move(105, 113);
}

void TFrm_AcertaUnd::TFrame21Btn_SalvarClick()
{
    const QString atual = Edt_Unidade->text().trimmed(), nova = Edt_Unidade1->text().trimmed();
    if (atual.isEmpty()) {
        AvisoUsuario(QStringLiteral("O campo <unidade atual> não poder ser deixado em branco."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Unidade->setFocus();
        return;
    }
    if (nova.isEmpty()) {
        AvisoUsuario(QStringLiteral("O campo <unidade final> não poder ser deixado em branco."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Unidade1->setFocus();
        return;
    }
    if (!ConfereUnidades())
        return;
    if (!AvisoUsuario(QStringLiteral("Confirma a troca da unidade de medida ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    const bool feito = Executa([&] {
        Query* q = DmQuiroval->IBQAux2;
        q->close();
        // With KG as current and UN as final, the rows whose CDUND is KG become UN; if no row
        // matches, the statement changes nothing and still counts as done.
        q->setSql(QStringLiteral("update MERCAD set CDUND = :NOVA where CDUND = :ATUAL"));
        q->setParam(QStringLiteral("NOVA"), nova);
        q->setParam(QStringLiteral("ATUAL"), atual);
        q->execSql();
        q->close();
        return true;
    });
    // A run that did not finish keeps both codes on screen, ready for another try without
    // retyping.
    if (!feito)
        return;
    for (QLineEdit* e : {Edt_Unidade, Edt_Unidade1})
        e->clear();
    LblDescUnd->clear();
    LblDescUnd1->clear();
    Edt_Unidade->setFocus();
}
