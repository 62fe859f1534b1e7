/*
 * Builds the unit dialog: the shared code-and-name detail form plus a numeric factor. LeFator
 * turns the typed text into a value and TextoFator turns a stored value back into text, so both
 * directions follow the Brazilian notation. Duplicidade refuses a text that LeFator cannot read,
 * and Valores puts the value it reads next to those of the base.
 */
#include "products/TelaUnd.h"

#include "core/DTMQUIROVAL.h"
#include "db/Field.h"
#include "db/BrLocale.h"
#include "registers/FuncBase.h"
#include "core/UnitTelaCampo.h"

#include <QLineEdit>

TFrm_DetalhesUnd* Frm_DetalhesUnd = nullptr;

namespace {

DefinicaoCodigoENome DefinicaoUnidadeMedida()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("UNIDADE");
    d.colunaCodigo = QStringLiteral("CDUND");
    d.colunaNome = QStringLiteral("DESCRUND");
    d.rotuloCodigo = QStringLiteral("Código ");
    d.limiteCodigo = 3;
    d.rotuloNome = QStringLiteral("Unidade");
    d.limiteNome = 30;
    d.larguraNome = 240;
    d.codigoExistente = QStringLiteral("A unidade já foi cadastrada.");
    d.codigoRepetido = d.codigoExistente;
    d.codigoVazio = QStringLiteral("O campo código não pode ser deixado em branco.");
    d.nomeVazio = QStringLiteral("O campo Unidade não pode ser deixado em branco.");
    d.vazioComoDigitado = true;
    return d;
}

} // namespace

TFrm_DetalhesUnd::TFrm_DetalhesUnd(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoUnidadeMedida(), DmQuiroval ? DmQuiroval->Qr_Unidade : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesUnd"));
    // The register whose right the lookup's "Incluir" asks for.
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("Unidades"));
    Edt_Fator = CriaCampoDetalhe(this, QStringLiteral("Fator"), QStringLiteral("Edt_Fator"), 100, 120, 32767, false);
    // LeFator reads this text as 1: the comma is the decimal mark, not a thousands separator.
    Edt_Fator->setText(QStringLiteral("1,000000"));
    FiltroNumerico(Edt_Fator);
    setTabOrder(Edt_Nome, Edt_Fator);
    Campos << CampoDetalhe{Edt_Fator, QStringLiteral("FATOR")};
    TFrame21->setGeometry(0, 152, 611, 49);
    resize(611, 201);
    PerguntaSair.clear();
}

TFrm_DetalhesUnd::~TFrm_DetalhesUnd()
{
    if (Frm_DetalhesUnd == this)
        Frm_DetalhesUnd = nullptr;
}

// Three results must be kept apart: blank text gives a filled optional holding a null QVariant, a
// readable text such as "1,5" gives 1.5, and anything else gives an empty optional. Testing the
// optional itself therefore asks whether the text is acceptable, not whether there is a factor.
std::optional<QVariant> TFrm_DetalhesUnd::LeFator(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return QVariant();
    // As Brazil writes a number, through the one reader: "1.5" is refused, not read as 15.
    const std::optional<double> v = br::leNumero(texto);
    if (!v)
        return std::nullopt;
    return QVariant(*v);
}

QString TFrm_DetalhesUnd::TextoFator(const QVariant& valor)
{
    // Null has to be caught before the conversion to double, or a factor that was not filled in
    // could not be told from a number.
    return valor.isNull() || !valor.isValid() ? QString() : br::general(dbvalue::toDouble(valor));
}

void TFrm_DetalhesUnd::showEvent(QShowEvent* event)
{
    if (Inclusao() && !isVisible()) {
        Edt_Nome->clear();
        Edt_Fator->clear();
    }
    TDetalheCodigoENome::showEvent(event);
}

// Returns the message of the first test that fails, or an empty text when all pass, and puts the
// focus on the edit at fault in its own two tests. The name is tested here first on an alteration,
// ahead of the base's tests.
QString TFrm_DetalhesUnd::Duplicidade()
{
    if (Alteracao() && Edt_Nome->text().isEmpty()) {
        Edt_Nome->setFocus();
        return QStringLiteral("O campo unidade não pode ser deixado em branco.");
    }
    QString mensagem = TDetalheCodigoENome::Duplicidade();
    // The factor is looked at only when the base found nothing, so that its message does not
    // replace an earlier one.
    if (mensagem.isEmpty() && !LeFator(Edt_Fator->text())) {
        Edt_Fator->setFocus();
        mensagem = QStringLiteral("O fator digitado não é um número válido.");
    }
    return mensagem;
}

QVariantMap TFrm_DetalhesUnd::Valores()
{
    QVariantMap valores = TDetalheCodigoENome::Valores();
    // An unreadable text would become null here just like an empty one; the refusal with a message
    // is made in Duplicidade, not at this point.
    valores.insert(QStringLiteral("FATOR"), LeFator(Edt_Fator->text()).value_or(QVariant()));
    return valores;
}
