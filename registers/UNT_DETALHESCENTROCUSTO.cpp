/*
 * Edits one cost centre, whose code must be unique without regard to case. Leaving the code's edit
 * queues an early check that only warns; Duplicidade repeats the same query for the save and is
 * what refuses the code. The button, Esc and reject all end in QDialog::reject, bypassing the base
 * class's way of closing.
 */
#include "registers/UNT_DETALHESCENTROCUSTO.h"

#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "db/Query.h"
#include "registers/unt_consultacentrocusto.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TFrm_DetalhesCentrocusto* Frm_DetalhesCentrocusto = nullptr;

TFrm_DetalhesCentrocusto::TFrm_DetalhesCentrocusto(QWidget* parent) : TDetalheCodigoDigitado(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesCentrocusto"));
    Edt_Codigo = CriaCampoDetalhe(this, QStringLiteral("Código "), QStringLiteral("Edt_Codigo"), 12, 50, 3);
    // The column holds 40 characters: a longer description is not typed, rather than refused
    // by the database on the save.
    Edt_Nome = CriaCampoDetalhe(this, QStringLiteral("Descrição"), QStringLiteral("Edt_Nome"), 56, 400, 40);
    TFrame21->setGeometry(0, 108, 611, 49);
    resize(611, 157);

    Tabela = QStringLiteral("CENTROCUSTO");
    CampoChave = QStringLiteral("CDCUSTO");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    Campos = {{Edt_Codigo, QStringLiteral("CDCUSTO")}, {Edt_Nome, QStringLiteral("DESCRCUSTO")}};
    Obrigatorios = {{Edt_Codigo, QStringLiteral("O campo código não pode ser deixado em branco.")},
                    {Edt_Nome, QStringLiteral("O campo descrição não pode ser deixado em branco.")}};
    Ordem = OrdemVerificacao::DuplicidadePrimeiro;
    // The list query belongs to the consultation form here, not to the data module; without that
    // form it is not set.
    if (Frm_consultacentrocusto)
        QueryLista = Frm_consultacentrocusto->Qr_Centrocusto;

    // Drops every connection from this button's clicked signal to the dialog, the inherited one
    // included; otherwise the base handler would run as well as the new one.
    disconnect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, nullptr);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_DetalhesCentrocusto::TFrame21_SairGrpClick);
}

TFrm_DetalhesCentrocusto::~TFrm_DetalhesCentrocusto()
{
    if (Frm_DetalhesCentrocusto == this)
        Frm_DetalhesCentrocusto = nullptr;
}

void TFrm_DetalhesCentrocusto::TFrame21_SairGrpClick()
{
    QDialog::reject();
}

void TFrm_DetalhesCentrocusto::reject()
{
    // Names QDialog explicitly to skip the base class's reject. Closing the window also comes
    // through here, since QDialog's close event calls reject.
    QDialog::reject();
}

void TFrm_DetalhesCentrocusto::keyPressEvent(QKeyEvent* event)
{
    // Handled before the base class sees the key, and not passed on.
    if (event->key() == Qt::Key_Escape) {
        TFrame21_SairGrpClick();
        return;
    }
    TDetalheCodigoDigitado::keyPressEvent(event);
}

namespace {
const QString kJaCadastrado = QStringLiteral("O centro de custo já foi cadastrado.");
}

bool TFrm_DetalhesCentrocusto::CodigoCadastrado()
{
    // Both sides go to upper case: typing "a1" finds a stored "A1".
    return Existe(Tabela, QStringLiteral("upper(CDCUSTO) = upper(:CDCUSTO)"),
                  {{QStringLiteral("CDCUSTO"), Edt_Codigo->text().trimmed()}});
}

void TFrm_DetalhesCentrocusto::Edt_CodigoExit()
{
    // The call arrives through the event queue, so the dialog may have been hidden in the
    // meantime; no warning is then shown.
    if (!Inclusao() || !isVisible())
        return;
    // Stays false unless the query completes, so a failed query does not announce a duplicate.
    bool existe = false;
    protegido([&] { existe = CodigoCadastrado(); });
    if (!existe)
        return;
    QApplication::beep();
    AvisoUsuario(kJaCadastrado, QStringLiteral("OK"), QStringLiteral("I"));
    Edt_Codigo->setFocus();
}

bool TFrm_DetalhesCentrocusto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edt_Codigo && event->type() == QEvent::FocusOut) {
        // Only the user's leaving counts, not a message box taking the window's focus.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Queued so that the focus change finishes first: the check may open a message and move
        // the focus back. With the dialog as context, Qt drops the call if the dialog is destroyed
        // before it runs.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, [this] { Edt_CodigoExit(); }, Qt::QueuedConnection);
    }
    return TDetalheCodigoDigitado::eventFilter(watched, event);
}

QString TFrm_DetalhesCentrocusto::Duplicidade()
{
    return Inclusao() && CodigoCadastrado() ? kJaCadastrado : QString();
}

QVariantMap TFrm_DetalhesCentrocusto::Valores()
{
    return {{QStringLiteral("CDCUSTO"), Edt_Codigo->text().trimmed()},
            {QStringLiteral("DESCRCUSTO"), Edt_Nome->text().trimmed()}};
}

void TFrm_DetalhesCentrocusto::PosicionaLista(Query& lista)
{
    // Ignores case, in line with CodigoCadastrado, so a difference in capitals between the edit
    // and the list does not lose the row.
    lista.locate(CampoChave, Edt_Codigo->text().trimmed(), LocateOption::CaseInsensitive);
}
