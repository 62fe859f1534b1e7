/*
 * Supplies the table, columns, limits and messages for a code-and-name dialog over RAMO, leaving
 * the editing itself to the base class TDetalheCodigoENome. The constructor passes that definition
 * up together with the data module's query, then adds the menu property, the tooltip and the
 * required-field list.
 */
#include "partners/TelaRam.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"

#include <QLineEdit>

TFrm_DetalhesRam* Frm_DetalhesRam = nullptr;

namespace {

DefinicaoCodigoENome DefinicaoRamoAtividade()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("RAMO");
    d.colunaCodigo = QStringLiteral("CDRAT");
    d.colunaNome = QStringLiteral("DESCRRAT");
    d.rotuloCodigo = QStringLiteral("Código ");
    // The tooltip on Edt_Codigo also states this limit of 3, so the two must change together.
    d.limiteCodigo = 3;
    d.rotuloNome = QStringLiteral("Ramo de atividade");
    d.limiteNome = 30;
    d.larguraNome = 240;
    d.codigoExistente = QStringLiteral("Ramo de atividade já cadastrado");
    d.codigoRepetido = QStringLiteral("Ramo de atividade já foi cadastrado.");
    d.codigoVazio = QStringLiteral("O campo código não pode ser deixado em branco.");
    d.nomeVazio = QStringLiteral("O campo ramo de atividade não pode ser deixado em branco.");
    return d;
}

} // namespace

// Without a data module the base receives a null query, which avoids dereferencing a null
// DmQuiroval.
TFrm_DetalhesRam::TFrm_DetalhesRam(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoRamoAtividade(), DmQuiroval ? DmQuiroval->Qr_Ramo : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesRam"));
    // The register whose right the lookup's "Incluir" asks for.
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("RamosAtividade"));
    Edt_Codigo->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 3 caracteres alfanumerico."));
    // Both texts are required (trimmed) before the code is tested against the table.
    Obrigatorios = {{Edt_Codigo, QStringLiteral("O campo código não pode ser deixado em branco.")},
                    {Edt_Nome, QStringLiteral("O campo ramo de atividade não pode ser deixado em branco.")}};
}

TFrm_DetalhesRam::~TFrm_DetalhesRam()
{
    // Another instance may have taken over the global pointer, so it is cleared only when it still
    // refers to this one.
    if (Frm_DetalhesRam == this)
        Frm_DetalhesRam = nullptr;
}
