/*
 * Deletes the products of one supplier and their rows in MERLOJ. The save handler runs
 * LimpaProdutos inside protegido and closes the window if no exception came out of it;
 * LimpaProdutos does the two deletes, each followed by GravaBanco.
 */
#include "maintenance/Unt_Limpaprod.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Query.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_Limpaprod* Frm_Limpaprod = nullptr;

TFrm_Limpaprod::TFrm_Limpaprod(QWidget* parent)
    : TAcertoProdutos(parent, QStringLiteral("Frm_Limpaprod"), QStringLiteral("Limpeza de produtos por fornecedor"), 90)
{
    TFrame21->Btn_Salvar->setText(QStringLiteral("      Limpar"));
    Edt_CdFrn = NovoEdit("Edt_CdFrn", QStringLiteral("Fornecedor"), 16, 16, 80, 9, false);
    BtnFornec = NovoBotao("BtnFornec", 100, 34);
    LblFantasia = NovoRotulo("LblFantasia", 134, 38, 460);
    ComoFornecedor(Edt_CdFrn, BtnFornec, LblFantasia);
}

TFrm_Limpaprod::~TFrm_Limpaprod()
{
    if (Frm_Limpaprod == this)
        Frm_Limpaprod = nullptr;
}

void TFrm_Limpaprod::showEvent(QShowEvent* event)
{
    TAcertoProdutos::showEvent(event);
    DescricoesF2();
}

bool TFrm_Limpaprod::DescricoesF2()
{
    return ConfereAoSair(Edt_CdFrn);
}

void TFrm_Limpaprod::TFrame21Btn_SalvarClick()
{
    bool ok = false;
    protegido([&] {
        LimpaProdutos();
        // Reached only if LimpaProdutos did not throw, so after an exception the window stays
        // open.
        ok = true;
    });
    if (ok)
        close();
}

void TFrm_Limpaprod::LimpaProdutos()
{
    const QString texto = Edt_CdFrn->text().trimmed();
    bool numero = false;
    const qint64 fornecedor = texto.toLongLong(&numero);
    // toLongLong gives 0 for text such as "" or "12a"; the flag turns that into an empty QVariant,
    // so supplier 0 is not addressed by mistake.
    const QVariant codigo = numero ? QVariant(fornecedor) : QVariant();
    Query* q = DmQuiroval->IBQAux2;
    q->close();
    // MERLOJ goes first: its rows are found through the supplier's products in MERCAD, and with
    // those gone the subselect would find none.
    q->setSql(QStringLiteral("delete from MERLOJ where CDMRC in (select CDMRC from MERCAD where CDFRN = :CDFRN)"));
    q->setParam(QStringLiteral("CDFRN"), codigo);
    q->execSql();
    if (!Frm_principal->GravaBanco())
        return;
    q->close();
    q->setSql(QStringLiteral("delete from MERCAD where CDFRN = :CDFRN"));
    q->setParam(QStringLiteral("CDFRN"), codigo);
    q->execSql();
    if (!Frm_principal->GravaBanco())
        return;
    AvisoUsuario(windowTitle() + QStringLiteral(", efetuada com sucesso !"), QStringLiteral("OK"), QStringLiteral("I"));
}
