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

// What the user can act on is said plainly; the work of the failed operation is undone all the
// same, as the handler would.
void AvisaEDesfaz(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
    if (DmQuiroval && DmQuiroval->IBTransactionQuiroval.active()) {
        try {
            DmQuiroval->IBTransactionQuiroval.rollbackRetaining();
        } catch (const DbError&) {
        }
    }
}

} // namespace

void TrataErro(const std::exception& erro)
{
    if (const auto* entrada = dynamic_cast<const ErroDeEntrada*>(&erro)) {
        AvisaEDesfaz(entrada->mensagem());
    } else if (const auto* db = dynamic_cast<const DbError*>(&erro)) {
        // A row in use elsewhere, a lost connection, a text or value the column refuses.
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
