/*
 * Multiplies the cost price, the sale price or both for the stock rows of one brand, optionally
 * narrowed by ICMS rate. The save checks the brand, asks for confirmation and then, inside the
 * inherited Executa, counts the matching rows before updating them in one statement. The radio
 * groups decide which columns and parameters that statement has. The window closes only after a
 * success.
 */
#include "maintenance/Unt_AcertaPr.h"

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

TFrm_AcertaPr* Frm_AcertaPr = nullptr;

TFrm_AcertaPr::TFrm_AcertaPr(QWidget* parent)
    : TAcertoProdutos(parent, QStringLiteral("Frm_AcertaPr"), QStringLiteral("Atualizar preço de custo/venda por fornecedor"), 250)
{
    Edt_Marca = NovoEdit("Edt_Marca", QStringLiteral("Marca "), 16, 8, 300, 30);
    Edt_Custo = NovoEdit("Edt_Custo", QStringLiteral("% Custo"), 16, 58, 100, 12, false);
    Edt_Venda = NovoEdit("Edt_Venda", QStringLiteral("% Venda"), 140, 58, 100, 12, false);
    // These are factors in spite of the % in the labels: 1 leaves a price as it is, and 1,1000
    // turns 50 into 55.
    for (QLineEdit* e : {Edt_Custo, Edt_Venda}) {
        e->setText(QStringLiteral("1,0000"));
        ComoFator(e);
    }
    // Takes the addresses of the member pointers so that it can fill them in. The two lists run in
    // step, so there must be a text for each button.
    const auto grupo = [this](const char* nome, const QString& titulo, int x, int largura, std::initializer_list<QRadioButton**> botoes,
                              std::initializer_list<const char*> textos) {
        auto* g = new QGroupBox(titulo, Panel1);
        g->setObjectName(QString::fromLatin1(nome));
        g->setGeometry(x, 110, largura, 110);
        int y = 24;
        auto t = textos.begin();
        for (QRadioButton** b : botoes) {
            *b = new QRadioButton(QString::fromUtf8(*t++), g);
            (*b)->setGeometry(10, y, largura - 20, 20);
            y += 26;
        }
        return g;
    };
    RgCusto = grupo("RgCusto", QStringLiteral("Atualizar preço de custo ?"), 16, 190, {&RgCustoSim, &RgCustoNao}, {"Sim ", "Não"});
    RgVenda = grupo("RgVenda", QStringLiteral("Atualizar preço de venda ?"), 214, 190, {&RgVendaSim, &RgVendaNao}, {"Sim ", "Não"});
    RgIcms = grupo("RgIcms", QStringLiteral("ICMS %"), 412, 180, {&RgIcms4, &RgIcms12, &RgIcmsTodos}, {"4 %", "12 %", "Todos"});
    // The starting choice changes no price, so the user has to pick Sim for each one to be
    // updated.
    RgCustoNao->setChecked(true);
    RgVendaNao->setChecked(true);
    RgIcmsTodos->setChecked(true);
}

TFrm_AcertaPr::~TFrm_AcertaPr()
{
    if (Frm_AcertaPr == this)
        Frm_AcertaPr = nullptr;
}

void TFrm_AcertaPr::showEvent(QShowEvent* event)
{
    TAcertoProdutos::showEvent(event);
    move(105, 113);
}

void TFrm_AcertaPr::TFrame21Btn_SalvarClick()
{
    const QString marca = Edt_Marca->text().trimmed();
    if (marca.isEmpty()) {
        QApplication::beep();
        AvisoUsuario(QStringLiteral("O campo marca não pode ser deixado em branco."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Marca->setFocus();
        return;
    }
    if (!AvisoUsuario(QStringLiteral("Confirma o acerto do(s) valor(es) ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    const QString icms = RgIcms4->isChecked() ? QStringLiteral(" and M.ICMSCONSULTA = 4")
                       : RgIcms12->isChecked() ? QStringLiteral(" and M.ICMSCONSULTA = 12") : QString();
    // Names MERLOJ from the outer statement, so it fits both the count and the update, and both
    // see the same rows.
    const QString dosProdutos = QStringLiteral(" where exists (select 1 from MERCAD M where M.CDMRC = MERLOJ.CDMRC and M.MARCA = :MARCA") + icms +
                                QStringLiteral(")");
    const bool feito = Executa([&] {
        // TotalRegistros takes the condition without its keyword, so mid(7) drops the seven
        // characters of " where ". Returning false here leaves the window open for another brand.
        if (Frm_principal->TotalRegistros(QStringLiteral("MERLOJ"), dosProdutos.mid(7), {{QStringLiteral("MARCA"), marca}}) == 0) {
            AvisoUsuario(QStringLiteral("Não foram achados produtos com esta marca ."), QStringLiteral("OK"), QStringLiteral("I"));
            Edt_Marca->setFocus();
            return false;
        }
        // Each stock row once, by its own key, from its own old values (one statement reads them all
        // before it writes).
        QStringList colunas;
        // With a price of 80 and a factor of 1,05, PRUNITANT becomes 80 and PRUNIT 84.
        if (RgCustoSim->isChecked())
            colunas << QStringLiteral("PRUNITANT = PRUNIT, PRUNIT = PRUNIT * :FATORCUSTO");
        if (RgVendaSim->isChecked())
            colunas << QStringLiteral("PRBASEANT = PRBASE, PRBASE = PRBASE * :FATORVENDA");
        // With both groups on Não the SET list would be empty, which is not valid SQL, so the work
        // ends here.
        if (colunas.isEmpty())
            return true;
        Query* q = DmQuiroval->IBQAux2;
        q->close();
        q->setSql(QStringLiteral("update MERLOJ set ") + colunas.join(QStringLiteral(", ")) + dosProdutos);
        q->setParam(QStringLiteral("MARCA"), marca);
        // Each factor is bound under the same test that put its marker into the text; the two
        // tests must stay in step.
        if (RgCustoSim->isChecked())
            q->setParam(QStringLiteral("FATORCUSTO"), Fator(Edt_Custo));
        if (RgVendaSim->isChecked())
            q->setParam(QStringLiteral("FATORVENDA"), Fator(Edt_Venda));
        q->execSql();
        q->close();
        return true;
    });
    if (!feito)
        return;
    AvisoUsuario(QStringLiteral("Preço(s) atualizado(s)."), QStringLiteral("OK"), QStringLiteral("I"));
    close();
}
