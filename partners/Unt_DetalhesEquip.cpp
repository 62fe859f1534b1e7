/*
 * Sets up the shared code-and-name dialog for the EQUIPAMENTOS table and offers it to the
 * classification list. A definition record carries the table, columns, limits and messages to the
 * base class, which works from it with the data module's query. The list reaches the dialog
 * through a factory that RegistraDetalheEquip installs, so that call has to come before the list
 * first needs the form.
 */
#include "partners/Unt_DetalhesEquip.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"
#include "registers/Unt_ConsultaEquipamentos.h"

#include <QLineEdit>

TFrm_DetalhesEquip* Frm_DetalhesEquip = nullptr;

namespace {

DefinicaoCodigoENome DefinicaoEquip()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("EQUIPAMENTOS");
    d.colunaCodigo = QStringLiteral("CDEQUIP");
    d.colunaNome = QStringLiteral("DESCEQUIP");
    d.rotuloCodigo = QStringLiteral("Código ");
    d.limiteCodigo = 3;
    d.rotuloNome = QStringLiteral("Classificação de cliente");
    // The column holds 50: a longer text would only be refused by the database.
    d.limiteNome = 50;
    d.larguraNome = 520;
    d.codigoExistente = QStringLiteral("O código do equipamento já foi cadastrado");
    d.codigoRepetido = d.codigoExistente;
    d.codigoVazio = QStringLiteral("O campo código não pode ser deixado em branco.");
    d.nomeVazio = QStringLiteral("O campo equipamento não pode ser deixado em branco.");
    d.vazioComoDigitado = true;
    return d;
}

} // namespace

TFrm_DetalhesEquip::TFrm_DetalhesEquip(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoEquip(), DmQuiroval ? DmQuiroval->Qr_Equipamentos : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesEquip"));
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("ClassificacaoCliente"));
    Edt_Codigo->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 3 caracteres alfanuméricos."));
    Edt_Nome->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 30 caracteres alfanuméricos."));
}

TFrm_DetalhesEquip::~TFrm_DetalhesEquip()
{
    if (Frm_DetalhesEquip == this)
        Frm_DetalhesEquip = nullptr;
}

void RegistraDetalheEquip()
{
    // Each call builds a new parentless dialog and records it in the global, which the destructor
    // clears again if it still names that instance.
    CriaDetalhesEquip = [] { return Frm_DetalhesEquip = new TFrm_DetalhesEquip; };
}
