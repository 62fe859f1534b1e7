/*
 * Sets up the dialog for one state. The constructor creates the three edits, then fills in the
 * table, key, field map and messages that the inherited code works from; no save step is
 * overridden here.
 */
#include "registers/TelaEst.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitTelaCampo.h"

#include <QLineEdit>

TFrm_DetalhesEst* Frm_DetalhesEst = nullptr;

TFrm_DetalhesEst::TFrm_DetalhesEst(QWidget* parent) : TDetalheCodigoDigitado(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesEst"));
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("Estados"));
    Edt_Codigo = CriaCampoDetalhe(this, QStringLiteral("Sigla"), QStringLiteral("Edt_Codigo"), 12, 40, 2);
    Edt_Nome = CriaCampoDetalhe(this, QStringLiteral("Estado"), QStringLiteral("Edt_Nome"), 56, 300, 30);
    Edt_CdIbge = CriaCampoDetalhe(this, QStringLiteral("Código do IBGE"), QStringLiteral("Edt_CdIbge"), 100, 40, 2);
    TFrame21->setGeometry(0, 152, 611, 49);
    resize(611, 201);

    Tabela = QStringLiteral("ESTADO");
    CampoChave = QStringLiteral("CDEST");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    Campos = {{Edt_Codigo, QStringLiteral("CDEST")},
              {Edt_Nome, QStringLiteral("DESCREST")},
              {Edt_CdIbge, QStringLiteral("CDIBGE")}};
    Obrigatorios = {{Edt_Nome, QStringLiteral("O campo estado não pode ser deixado em branco.")}};
    MensagemChaveExistente = QStringLiteral("Estado já Cadastrado");
    CampoLocaliza = QStringLiteral("CDEST");
    SetaAcimaVolta = true;
    // Without the data module the dialog can still be built, but QueryLista is left as the base
    // class set it.
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_Estado;
}

TFrm_DetalhesEst::~TFrm_DetalhesEst()
{
    // A dialog destroyed after another has taken the global must not clear the newer one's
    // pointer.
    if (Frm_DetalhesEst == this)
        Frm_DetalhesEst = nullptr;
}
