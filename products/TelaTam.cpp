/*
 * Builds the size dialog from the shared code-and-name detail form, adding no edits or rules of
 * its own. The definition record gives the base the table, columns, limits and messages, and the
 * constructor sets the window's name and the menu entry tied to its rights.
 */
#include "products/TelaTam.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"

TFrm_DetalhesTam* Frm_DetalhesTam = nullptr;

namespace {

DefinicaoCodigoENome DefinicaoTamanho()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("TAMANHO");
    d.colunaCodigo = QStringLiteral("CDTAM");
    d.colunaNome = QStringLiteral("DESCRTAM");
    d.rotuloCodigo = QStringLiteral("Código ");
    d.limiteCodigo = 3;
    d.rotuloNome = QStringLiteral("Tamanho");
    d.limiteNome = 60;
    d.larguraNome = 420;
    d.codigoExistente = QStringLiteral("O código do tamanho já foi cadastrado");
    // Both messages for a code already taken carry one text, so the assignment has to follow the
    // line that sets codigoExistente.
    d.codigoRepetido = d.codigoExistente;
    d.codigoVazio = QStringLiteral("O campo código não pode ser deixado em branco.");
    d.nomeVazio = QStringLiteral("O campo tamanho não pode ser deixado em branco.");
    d.vazioComoDigitado = true;
    return d;
}

} // namespace

// Without a data module the base receives a null query instead of the module being dereferenced.
TFrm_DetalhesTam::TFrm_DetalhesTam(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoTamanho(), DmQuiroval ? DmQuiroval->Qr_Tamanho : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesTam"));
    // The register whose right the lookup's "Incluir" asks for.
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("Tamanho"));
}

TFrm_DetalhesTam::~TFrm_DetalhesTam()
{
    if (Frm_DetalhesTam == this)
        Frm_DetalhesTam = nullptr;
}
