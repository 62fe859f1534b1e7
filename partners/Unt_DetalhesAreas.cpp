/*
 * Sets up the shared code-and-name dialog for the AREA table. A definition record supplies the
 * table, columns, limits and messages, and the base class does the work from it with the data
 * module's area query. The one step changed here is the duplicate check, which looks at the
 * description first.
 */
#include "partners/Unt_DetalhesAreas.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"

#include <QLineEdit>

TFrm_DetalhesArea* Frm_DetalhesArea = nullptr;

namespace {

// Shared by the definition and by Duplicidade, so both report an empty description in the same
// words.
const QString kAreaDescricaoVazia = QStringLiteral("O campo descrição não pode ser deixado em branco.");

DefinicaoCodigoENome DefinicaoAreaVenda()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("AREA");
    d.colunaCodigo = QStringLiteral("CDAREA");
    d.colunaNome = QStringLiteral("DESCRAREA");
    d.rotuloCodigo = QStringLiteral("Código ");
    d.limiteCodigo = 3;
    d.rotuloNome = QStringLiteral("Área");
    d.limiteNome = 40;
    d.larguraNome = 320;
    d.codigoExistente = QStringLiteral("O código da área já foi cadastrado");
    d.codigoRepetido = QStringLiteral("O código da área já foi cadastrada.");
    d.codigoVazio = QStringLiteral("O campo código não pode ser deixado em branco.");
    d.nomeVazio = kAreaDescricaoVazia;
    d.vazioComoDigitado = true;
    return d;
}

} // namespace

TFrm_DetalhesArea::TFrm_DetalhesArea(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoAreaVenda(), DmQuiroval ? DmQuiroval->Qr_Area : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesArea"));
    // The register whose right the lookup's "Incluir" asks for.
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("AreasVenda"));
    Edt_Nome->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 30 caracteres alfanumérico."));
    Obrigatorios = {{Edt_Codigo, QStringLiteral("O campo código não pode ser deixado em branco.")}};
}

TFrm_DetalhesArea::~TFrm_DetalhesArea()
{
    if (Frm_DetalhesArea == this)
        Frm_DetalhesArea = nullptr;
}

QString TFrm_DetalhesArea::Duplicidade()
{
    // The text is not trimmed: a description of blanks alone passes, while a truly empty one gets
    // the focus and its message is returned before the base class looks for the code.
    if (Edt_Nome->text().isEmpty()) {
        Edt_Nome->setFocus();
        return kAreaDescricaoVazia;
    }
    return TDetalheCodigoENome::Duplicidade();
}
