/*
 * Describes the LINHA register to the shared code-and-name dialog, with captions that speak of a
 * restriction message. The base receives the definition and Qr_Linha, or null when there is no
 * data module.
 */
#include "products/TelaLinha.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"

TFrm_DetalhesLinha* Frm_DetalhesLinha = nullptr;

namespace {

DefinicaoCodigoENome DefinicaoLinhaProduto()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("LINHA");
    d.colunaCodigo = QStringLiteral("CDLINHA");
    d.colunaNome = QStringLiteral("DESCRLINHA");
    d.rotuloCodigo = QStringLiteral("Código ");
    d.limiteCodigo = 3;
    d.rotuloNome = QStringLiteral("Mensagem de restrição");
    d.limiteNome = 60;
    d.larguraNome = 420;
    d.codigoExistente = QStringLiteral("O código da mensagem já foi cadastrado");
    // Both messages share one text, which has to be set before it is copied.
    d.codigoRepetido = d.codigoExistente;
    d.codigoVazio = QStringLiteral("O campo código não pode ser deixado em branco.");
    d.nomeVazio = QStringLiteral("O campo mensagem não pode ser deixado em branco.");
    // vazioComoDigitado stays at its default here, unlike in the group and colour dialogs.
    return d;
}

} // namespace

TFrm_DetalhesLinha::TFrm_DetalhesLinha(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoLinhaProduto(), DmQuiroval ? DmQuiroval->Qr_Linha : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesLinha"));
    // The register whose right the lookup's "Incluir" asks for.
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("MensagemRestricao"));
}

TFrm_DetalhesLinha::~TFrm_DetalhesLinha()
{
    // Leaves the global alone when it points at another dialog.
    if (Frm_DetalhesLinha == this)
        Frm_DetalhesLinha = nullptr;
}
