/*
 * Sets up the dialog for one company group, kept in TABCLI. The constructor gives the base class
 * the table, the two fields and their messages, and Duplicidade supplies the test for a code
 * already in use.
 */
#include "registers/TelaGrupoEmpresas.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"

#include <QLineEdit>

TFrm_DetalhesGrupoempresas* Frm_DetalhesGrupoempresas = nullptr;

TFrm_DetalhesGrupoempresas::TFrm_DetalhesGrupoempresas(QWidget* parent) : TDetalheCodigoDigitado(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesGrupoempresas"));
    // The groups have no menu entry: they belong to the store register.
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("Empresas"));
    Edt_Codigo = CriaCampoDetalhe(this, QStringLiteral("Código "), QStringLiteral("Edt_Codigo"), 12, 50, 3);
    Edt_Nome = CriaCampoDetalhe(this, QStringLiteral("Grupo de empresas"), QStringLiteral("Edt_Nome"), 56, 520, 60);
    TFrame21->setGeometry(0, 108, 611, 49);
    resize(611, 157);

    Tabela = QStringLiteral("TABCLI");
    CampoChave = QStringLiteral("CDTABCLI");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    Campos = {{Edt_Codigo, QStringLiteral("CDTABCLI")}, {Edt_Nome, QStringLiteral("DESCRTABCLI")}};
    Obrigatorios = {{Edt_Codigo, QStringLiteral("O campo código não pode ser deixado em branco.")},
                    {Edt_Nome, QStringLiteral("O campo grupo não pode ser deixado em branco.")}};
    MensagemChaveExistente = QStringLiteral("O código do grupo de empresas já foi cadastrado");
    // Asks for the duplicate test ahead of the required-field tests, so a code in use is reported
    // even while the name is blank.
    Ordem = OrdemVerificacao::DuplicidadePrimeiro;
    CampoLocaliza = QStringLiteral("CDTABCLI");
    SetaAcimaVolta = true;
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_GrupoEmpresas;
}

TFrm_DetalhesGrupoempresas::~TFrm_DetalhesGrupoempresas()
{
    // Only the dialog the global points to may clear it; another instance leaves it alone.
    if (Frm_DetalhesGrupoempresas == this)
        Frm_DetalhesGrupoempresas = nullptr;
}

QString TFrm_DetalhesGrupoempresas::Duplicidade()
{
    // The && is evaluated before the ?:, and CodigoExiste is not called in an alteration, where
    // the group's own code would be found.
    return Inclusao() && CodigoExiste() ? MensagemChaveExistente : QString();
}
