/*
 * Describes the colour register to the shared code-and-name dialog: one function fills in the
 * table, columns, limits and messages, and the constructor passes them on with Qr_Cor, or with
 * null when there is no data module.
 */
#include "products/TelaCor1.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"

TFrm_DetalhesCor1* Frm_DetalhesCor1 = nullptr;

namespace {

DefinicaoCodigoENome DefinicaoCor()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("COR");
    d.colunaCodigo = QStringLiteral("CDCOR");
    d.colunaNome = QStringLiteral("DESCRCOR");
    d.rotuloCodigo = QStringLiteral("Código ");
    d.limiteCodigo = 5;
    d.rotuloNome = QStringLiteral("Côr");
    d.limiteNome = 60;
    d.larguraNome = 420;
    d.codigoExistente = QStringLiteral("O código da Côr já foi cadastrado");
    // Copied from the line above, so that text has to be set first.
    d.codigoRepetido = d.codigoExistente;
    d.codigoVazio = QStringLiteral("O campo código não pode ser deixado em branco.");
    d.nomeVazio = QStringLiteral("O campo Côr não pode ser deixado em branco.");
    // Code and name are stored as typed: a text of blanks is a text.
    d.vazioComoDigitado = true;
    return d;
}

} // namespace

TFrm_DetalhesCor1::TFrm_DetalhesCor1(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoCor(), DmQuiroval ? DmQuiroval->Qr_Cor : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesCor1"));
    // The register whose right the lookup's "Incluir" asks for.
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("Cores"));
}

TFrm_DetalhesCor1::~TFrm_DetalhesCor1()
{
    // A newer dialog may have taken the global; then it is left alone.
    if (Frm_DetalhesCor1 == this)
        Frm_DetalhesCor1 = nullptr;
}
