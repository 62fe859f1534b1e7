/*
 * Marks as inactive the products of one brand together with their rows in MERLOJ. The constructor
 * builds the fields through the helpers of TAcertoProdutos, and the save handler checks the brand,
 * asks for confirmation and passes the database work to Executa as a lambda. The lambda's false
 * keeps the window open for another brand; success shows a message and closes it.
 */
#include "maintenance/Unt_InativaProd.h"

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

TFrm_InativaProd* Frm_InativaProd = nullptr;

TFrm_InativaProd::TFrm_InativaProd(QWidget* parent)
    : TAcertoProdutos(parent, QStringLiteral("Frm_InativaProd"), QStringLiteral("Inativar produtos"), 230)
{
    Edt_Ref = NovoEdit("Edt_Ref", QStringLiteral("Marca / Referência do fornecedor "), 16, 8, 260, 25);
    Edt_CdFrn = NovoEdit("Edt_CdFrn", QStringLiteral("Fornecedor"), 16, 58, 80, 9, false);
    BtnFornec = NovoBotao("BtnFornec", 100, 76);
    LblFantasia = NovoRotulo("LblFantasia", 132, 80, 460);
    ComoFornecedor(Edt_CdFrn, BtnFornec, LblFantasia);
    Edt_Grupo = NovoEdit("Edt_Grupo", QStringLiteral("Grupo "), 16, 108, 60, 3);
    BtnGrupo = NovoBotao("BtnGrupo", 80, 126);
    LblDescGrupo = NovoRotulo("LblDescGrupo", 112, 130, 480);
    ComoGrupo(Edt_Grupo, BtnGrupo, LblDescGrupo);
    Edt_Marca = NovoEdit("Edt_Marca", QStringLiteral("Marca "), 16, 158, 300, 30);
}

TFrm_InativaProd::~TFrm_InativaProd()
{
    if (Frm_InativaProd == this)
        Frm_InativaProd = nullptr;
}

void TFrm_InativaProd::showEvent(QShowEvent* event)
{
    TAcertoProdutos::showEvent(event);
    move(105, 113);
}

void TFrm_InativaProd::TFrame21Btn_SalvarClick()
{
    // The brand comes from the first field alone; the others filter nothing.
    const QString marca = Edt_Ref->text().trimmed();
    // Stops before the question, so a field holding nothing but spaces never reaches the updates.
    if (marca.isEmpty()) {
        AvisoUsuario(QStringLiteral("O campo marca não pode ser deixado em branco."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Ref->setFocus();
        return;
    }
    if (!AvisoUsuario(QStringLiteral("Confirma a inativação dos produtos ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    const bool feito = Executa([&] {
        // Counting first tells an unknown brand from a successful run: the updates would simply
        // change no row and the success message would mislead. The comparison is by equality, so
        // part of a brand name finds nothing.
        if (Frm_principal->TotalRegistros(QStringLiteral("MERCAD"), QStringLiteral("MARCA = :MARCA"), {{QStringLiteral("MARCA"), marca}}) == 0) {
            AvisoUsuario(QStringLiteral("Não foram achados produtos com esta marca ."), QStringLiteral("OK"), QStringLiteral("I"));
            Edt_Ref->setFocus();
            return false;
        }
        Query* q = DmQuiroval->IBQAux2;
        q->close();
        // The MERLOJ rows are reached through the product code CDMRC, taken from the MERCAD rows
        // of the brand.
        q->setSql(QStringLiteral("update MERLOJ set STATUS = 'I' where CDMRC in (select CDMRC from MERCAD where MARCA = :MARCA)"));
        q->setParam(QStringLiteral("MARCA"), marca);
        q->execSql();
        q->setSql(QStringLiteral("update MERCAD set STATUS = 'I' where MARCA = :MARCA"));
        // The parameter is set again because the query now holds a different statement.
        q->setParam(QStringLiteral("MARCA"), marca);
        q->execSql();
        q->close();
        return true;
    });
    if (!feito)
        return;
    AvisoUsuario(QStringLiteral("Produtos inativados com sucesso."), QStringLiteral("OK"), QStringLiteral("I"));
    close();
}
