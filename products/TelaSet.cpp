/*
 * Builds the detail window for one SETOR row, identified by a code and described by a street, a
 * rack and a shelf. The local definition gives the base class the table, the code and name columns
 * and their limits; the constructor then adds the two further fields and the required-field
 * messages. Duplicidade supplies the refusal text for a repeated code.
 */
#include "products/TelaSet.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"

#include <QLineEdit>

TFrm_DetalhesSet* Frm_DetalhesSet = nullptr;

namespace {

DefinicaoCodigoENome DefinicaoLocalizacao()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("SETOR");
    d.colunaCodigo = QStringLiteral("CDSET");
    d.colunaNome = QStringLiteral("DESCRSETOR");
    d.rotuloCodigo = QStringLiteral("Código ");
    d.limiteCodigo = 3;
    d.rotuloNome = QStringLiteral("Rua");
    d.limiteNome = 30;
    d.larguraNome = 240;
    d.codigoExistente = QStringLiteral("O setor já foi cadastrado.");
    d.codigoRepetido = QStringLiteral("O código da localização já foi cadastrado.");
    return d;
}

} // namespace

// Without the data module the base receives a null dataset, so DmQuiroval is not dereferenced.
TFrm_DetalhesSet::TFrm_DetalhesSet(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoLocalizacao(), DmQuiroval ? DmQuiroval->Qr_Setor : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesSet"));
    // The register whose right the lookup's "Incluir" asks for.
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("LocalizacaoProduto"));
    Edt_Estante = CriaCampoDetalhe(this, QStringLiteral("Estante"), QStringLiteral("Edt_Estante"), 100, 240, 30);
    Edt_Prateleira =
        CriaCampoDetalhe(this, QStringLiteral("Prateleira"), QStringLiteral("Edt_Prateleira"), 144, 240, 30);
    setTabOrder(Edt_Nome, Edt_Estante);
    setTabOrder(Edt_Estante, Edt_Prateleira);
    // Appended, so entries already in Campos stay, whereas the assignment to Obrigatorios replaces
    // its whole list.
    Campos << CampoDetalhe{Edt_Estante, QStringLiteral("ESTANTE")}
           << CampoDetalhe{Edt_Prateleira, QStringLiteral("PRATELEIRA")};
    // Both tested once trimmed, before the code is looked for.
    Obrigatorios = {{Edt_Codigo, QStringLiteral("O campo código não pode ser deixado em branco.")},
                    {Edt_Nome, QStringLiteral("O campo descrição não pode ser deixado em branco.")}};
    // The frame ends at 196 + 49 = 245, the window's height; a further field means moving both.
    TFrame21->setGeometry(0, 196, 611, 49);
    resize(611, 245);
}

TFrm_DetalhesSet::~TFrm_DetalhesSet()
{
    // Destroying another instance leaves the global pointer alone.
    if (Frm_DetalhesSet == this)
        Frm_DetalhesSet = nullptr;
}

QString TFrm_DetalhesSet::Duplicidade()
{
    // Checked only on insertion, since a changed row's own code is already in the table.
    if (Inclusao() && CodigoExiste())
        return QStringLiteral("O código da localização já foi cadastrado.");
    return {};
}
