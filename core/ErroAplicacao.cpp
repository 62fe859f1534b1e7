#include "core/ErroAplicacao.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "db/DbError.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QWidget>

namespace {
TratadorDeErro g_tratador;
}

void DefineTratadorDeErro(TratadorDeErro tratador)
{
    g_tratador = std::move(tratador);
}

void TrataErro(const QString& mensagem)
{
    if (g_tratador)
        g_tratador(mensagem);
    else
        ui::message(QStringLiteral("Erro"), mensagem, ui::Icon::Critical);
}

namespace {

void DesfazPrincipal()
{
    if (DmQuiroval && DmQuiroval->IBTransactionQuiroval.active()) {
        try {
            DmQuiroval->IBTransactionQuiroval.rollbackRetaining();
        } catch (const DbError&) {
        }
    }
}

// What the user can act on is said plainly; the work of the failed operation is undone all the
// same, as the handler would.
void AvisaEDesfaz(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
    DesfazPrincipal();
}

} // namespace

void TrataErro(const std::exception& erro)
{
    if (const auto* entrada = dynamic_cast<const ErroDeEntrada*>(&erro)) {
        AvisaEDesfaz(entrada->mensagem());
    } else if (const auto* db = dynamic_cast<const DbError*>(&erro); db && db->isConnectionLost() && DmQuiroval) {
        // The server out of reach: a save is told that nothing of it was saved, a read that the
        // program keeps trying, in the connection check's words; either box is the loss told, so
        // that the check does not stack a second one and tells the return.
        DmQuiroval->AvisaQueda(db->duringWrite() ? db->userMessage() : DmQuiroval->AvisoDeQueda(db));
        DesfazPrincipal();
    } else if (db) {
        // A row in use elsewhere, a text or value the column refuses (a lost connection too, before
        // the data module exists).
        // A text longer than its column names the field of the window being saved.
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela && QApplication::focusWidget())
            janela = QApplication::focusWidget()->window();
        const QString longo = MensagemTextoLongo(*db, janela);
        const QString texto = longo.isEmpty() ? db->userMessage() : longo;
        if (texto.isEmpty())
            TrataErro(db->message());
        else
            AvisaEDesfaz(texto);
    } else
        TrataErro(QString::fromLocal8Bit(erro.what()));
}

void TrataErroDaGravacao(const std::exception& erro)
{
    if (const auto* db = dynamic_cast<const DbError*>(&erro)) {
        DbError daGravacao = *db;
        TrataErro(daGravacao.markWrite());
    } else {
        TrataErro(erro);
    }
}
