/*
 * Asks for a quantity, an optional supplier and whether to count zeroed products, and passes them
 * to Relatorio, which produces the list. One form serves both directions of the comparison: Maior
 * reads the direction from the main window, FormShow words the captions by it, and
 * TFrame11TbListarClick reads it again when running.
 */
#include "reports/Unt_RelEstoqueCondicional.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "reports/RelEstoqueAtual.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

TFrm_RelEstoqueCondicional* Frm_RelEstoqueCondicional = nullptr;

TFrm_RelEstoqueCondicional::TFrm_RelEstoqueCondicional(QWidget* parent)
    : TFiltroRelatorio(parent), Relatorio(std::make_unique<TRelEstoqueCondicionalLista>())
{
    setObjectName(QStringLiteral("Frm_RelEstoqueCondicional"));
    resize(665, 180);
    Panel1->setGeometry(0, 69, 665, 111);
    Edtqtde = NovoEdit("Edtqtde", QString(), 8, 8, 90, 9);
    // NovoEdit returns only the edit, so its caption is picked up as the newest label on the
    // panel. This must stay right after NovoEdit, before another field adds a label.
    LblQtde = Panel1->findChildren<QLabel*>().last();
    LblQtde->setObjectName(QStringLiteral("LblQtde"));
    AceitaSoNumeros(Edtqtde);
    ChkZero = new QCheckBox(QStringLiteral("Considerar produtos zerados"), Panel1);
    ChkZero->setObjectName(QStringLiteral("ChkZero"));
    ChkZero->setGeometry(290, 8, 250, 21);
    Edt_FornecIni = NovoCodigo(TipoCodigoRel::Fornecedor, "Edt_FornecIni", QStringLiteral("Fornecedor"), 8, 36, 90,
                               kDigitosCodigoFornecedor, "BtnfornecIni", "LblDsFornecedor");
    BtnfornecIni = BotaoDe(Edt_FornecIni);
    LblDsFornecedor = RotuloDe(Edt_FornecIni);
}

TFrm_RelEstoqueCondicional::~TFrm_RelEstoqueCondicional()
{
    // Another instance may hold the global by now; it is cleared only if it is this one.
    if (Frm_RelEstoqueCondicional == this)
        Frm_RelEstoqueCondicional = nullptr;
}

bool TFrm_RelEstoqueCondicional::Maior() const
{
    // Anything but "Maior" is the list of the lower balances.
    return Frm_principal && Frm_principal->CondicaoEstoque == QLatin1String("Maior");
}

// The captions depend on the main window's condition, so they are set at showing and not in the
// constructor.
void TFrm_RelEstoqueCondicional::FormShow()
{
    move(105, 113);
    setWindowTitle(Maior() ? QStringLiteral("Produtos com estoque maior ou igual a X ")
                           : QStringLiteral("Produtos com estoque menor ou igual a X "));
    LblQtde->setText(Maior() ? QStringLiteral("Quantidade maior ou igual ") : QStringLiteral("Quantidade menor ou igual"));
    ChkZero->setVisible(!Maior());
    LblDsFornecedor->clear();
    Edtqtde->setFocus();
}

void TFrm_RelEstoqueCondicional::closeEvent(QCloseEvent* event)
{
    if (DmQuiroval->Qr_Fornec)
        DmQuiroval->Qr_Fornec->close();
    // Wrapped in protegido so that an error while saving is handled there and the base still gets
    // the close event.
    if (Frm_principal)
        protegido([&] { Frm_principal->GravaBanco(); });
    TFiltroRelatorio::closeEvent(event);
}

void TFrm_RelEstoqueCondicional::TFrame11TbListarClick()
{
    const QString figura = Edtqtde->text().trimmed();
    if (figura.isEmpty()) {
        AvisoUsuario(QStringLiteral("Digite a quantidade desejada. "), QStringLiteral("OK"), QStringLiteral("I"));
        Edtqtde->setFocus();
        return;
    }
    // Runs after the quantity check, so an empty quantity is reported first.
    if (!CodigosNumericosLegiveis())
        return;
    protegido([&] {
        Relatorio->Executa(Maior(), figura.toLongLong(), ChkZero->isChecked(), Edt_FornecIni->text().trimmed(), this);
    });
}
