/*
 * Configures the shared code-and-text dialog for the table DESCLANC, whose key is SEQUENCIA and
 * whose text is DESCRHIST. The checks and the saving come from TDetalheCodigoENome; only the
 * definition, the list query and the lookup property are set here.
 */
#include "registers/Unt_Detalhesdesclanc.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"

TFrm_DetalhesDesclanc* Frm_DetalhesDesclanc = nullptr;

namespace {

DefinicaoCodigoENome DefinicaoDesclanc()
{
    // The two switches keep their defaults: Up goes back and Page Down saves, unlike in the car
    // dialog, and a code or text of blanks counts as empty.
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("DESCLANC");
    d.colunaCodigo = QStringLiteral("SEQUENCIA");
    d.colunaNome = QStringLiteral("DESCRHIST");
    d.rotuloCodigo = QStringLiteral("Sequência");
    d.limiteCodigo = 5;
    d.rotuloNome = QStringLiteral("Descrição");
    d.limiteNome = 50;
    d.larguraNome = 520;
    // The two texts differ on purpose: the one on leaving the code has no accent.
    d.codigoExistente = QStringLiteral("A sequencia já foi cadastrada");
    d.codigoRepetido = QStringLiteral("A sequência já foi cadastrada");
    d.codigoVazio = QStringLiteral("O campo sequência não pode ser deixado em branco.");
    d.nomeVazio = QStringLiteral("O campo descrição não pode ser deixado em branco.");
    return d;
}

} // namespace

// Given a null list when there is no data module, so the dialog can still be built.
TFrm_DetalhesDesclanc::TFrm_DetalhesDesclanc(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoDesclanc(), DmQuiroval ? DmQuiroval->Qr_DescLanc : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesDesclanc"));
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("DescricaoLancamento"));
}

TFrm_DetalhesDesclanc::~TFrm_DetalhesDesclanc()
{
    if (Frm_DetalhesDesclanc == this)
        Frm_DetalhesDesclanc = nullptr;
}
