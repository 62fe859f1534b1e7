/*
 * Builds the dialog that includes or alters one row of TIPOCOMPROMISSO and puts its own checks
 * ahead of the common save. The button and Page Down both go through Salvar, which tests the code,
 * then the name, and calls the base save only when both pass. Leaving the code edit runs the same
 * duplicate test early, through a queued call from eventFilter.
 */
#include "registers/Unt_DetalhesTpCompromisso.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MontaTela.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TFrm_DetalhesTpCompromisso* Frm_DetalhesTpCompromisso = nullptr;

namespace {
const QString kCodigoUsado = QStringLiteral("O código do tipo de compromisso já foi cadastrado");
}

TFrm_DetalhesTpCompromisso::TFrm_DetalhesTpCompromisso(QWidget* parent) : TDetalheCodigoDigitado(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesTpCompromisso"));
    Edt_Codigo = CriaCampoDetalhe(this, QStringLiteral("Código "), QStringLiteral("Edt_Codigo"), 12, 50, 3);
    Edt_Nome = CriaCampoDetalhe(this, QStringLiteral("Tipo de compromisso"), QStringLiteral("Edt_Nome"), 56, 420, 60);
    TFrame21->setGeometry(0, 108, 611, 49);
    resize(611, 157);

    Tabela = QStringLiteral("TIPOCOMPROMISSO");
    CampoChave = QStringLiteral("CDTP");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    Campos = {{Edt_Codigo, QStringLiteral("CDTP"), CampoDetalhe::Maiusculas},
              {Edt_Nome, QStringLiteral("DESCRTP"), CampoDetalhe::Maiusculas}};
    CampoLocaliza = QStringLiteral("CDTP");
    SetaAcimaVolta = true;
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_TpCompromisso;

    // The checks of this editor speak in plain boxes; "Salvar" runs them before the common save.
    disconnect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, nullptr);
    // The disconnect above removes the button's click connections to this dialog, so that no click
    // reaches the common save without passing through Salvar first.
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_DetalhesTpCompromisso::Salvar);
}

TFrm_DetalhesTpCompromisso::~TFrm_DetalhesTpCompromisso()
{
    if (Frm_DetalhesTpCompromisso == this)
        Frm_DetalhesTpCompromisso = nullptr;
}

// True means the caller may go on: the dialog is altering, the code is blank or no type uses it. A
// blank code passes here because Salvar refuses it with a message of its own. A failed lookup is
// reported and gives false, so a save stops when uniqueness could not be confirmed.
bool TFrm_DetalhesTpCompromisso::Edt_CodigoExit()
{
    if (!Inclusao() || Edt_Codigo->text().trimmed().isEmpty())
        return true;
    bool existe = false;
    try {
        existe = CodigoExiste();
    }
    catch (const std::exception& e) {
        TrataErro(e);
        return false;
    }
    if (!existe)
        return true;
    QApplication::beep();
    AvisoSimples(kCodigoUsado);
    Edt_Codigo->setFocus();
    return false;
}

void TFrm_DetalhesTpCompromisso::Salvar()
{
    // The code is tested only in an inclusion, first against the existing types and then for being
    // blank; the name is required in both modes. Each failed check leaves before anything is
    // saved.
    if (Inclusao()) {
        if (!Edt_CodigoExit())
            return;
        if (CampoEmBranco(Edt_Codigo, QStringLiteral("O campo código não pode ser deixado em branco.")))
            return;
    }
    if (CampoEmBranco(Edt_Nome, QStringLiteral("O campo tipo de compromisso não pode ser deixado em branco.")))
        return;
    TFrame21Btn_SalvarClick();
}

void TFrm_DetalhesTpCompromisso::keyPressEvent(QKeyEvent* event)
{
    // Handled before the base class sees the key, so the keyboard cannot save without the checks
    // of the button.
    if (event->key() == Qt::Key_PageDown) {
        Salvar();
        return;
    }
    TDetalheCodigoDigitado::keyPressEvent(event);
}

bool TFrm_DetalhesTpCompromisso::eventFilter(QObject* watched, QEvent* event)
{
    // The test is queued so that the focus change finishes before a message box opens and the
    // focus is set back. By then the dialog may have been closed, hence the isVisible test; if it
    // has been destroyed, Qt drops the call because its context object is gone.
    if (watched == Edt_Codigo && event->type() == QEvent::FocusOut && SaidaDoUsuario(event))
        QMetaObject::invokeMethod(this, [this] { if (isVisible()) Edt_CodigoExit(); }, Qt::QueuedConnection);
    return TDetalheCodigoDigitado::eventFilter(watched, event);
}
