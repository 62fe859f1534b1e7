/*
 * Describes the product group register to the shared code-and-name dialog: the definition is built
 * once per dialog and given to the base with Qr_Grupos, or with null when there is no data module.
 */
#include "products/TelaGrp.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"

TFrm_DetalhesGrp* Frm_DetalhesGrp = nullptr;

namespace {

DefinicaoCodigoENome DefinicaoGrupoProdutos()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("GRUPO");
    d.colunaCodigo = QStringLiteral("CDGRUPO");
    d.colunaNome = QStringLiteral("DESCRGRUPO");
    d.rotuloCodigo = QStringLiteral("Código ");
    d.limiteCodigo = 3;
    d.rotuloNome = QStringLiteral("Grupo ");
    d.limiteNome = 60;
    d.larguraNome = 420;
    d.codigoExistente = QStringLiteral("O código do grupo já foi cadastrado");
    // Takes the text just assigned, so the order of these two lines matters.
    d.codigoRepetido = d.codigoExistente;
    d.codigoVazio = QStringLiteral("O campo código não pode ser deixado em branco.");
    d.nomeVazio = QStringLiteral("O campo grupo não pode ser deixado em branco.");
    // As in the colour dialog, a text of blanks is kept as typed.
    d.vazioComoDigitado = true;
    return d;
}

} // namespace

TFrm_DetalhesGrp::TFrm_DetalhesGrp(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoGrupoProdutos(), DmQuiroval ? DmQuiroval->Qr_Grupos : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesGrp"));
    // The register whose right the lookup's "Incluir" asks for.
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("Grupos"));
}

TFrm_DetalhesGrp::~TFrm_DetalhesGrp()
{
    // Leaves the global alone when it points at another dialog.
    if (Frm_DetalhesGrp == this)
        Frm_DetalhesGrp = nullptr;
}
