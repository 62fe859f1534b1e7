#include "core/ErroNaJanela.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "db/DbError.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QWidget>

namespace {

struct Estilo {
    ui::Buttons botoes;
    ui::Button esperado;
};

// The classic message-box styles 0 to 6 with the answer that counts as agreement. An icon code
// outside the table shifts a style to the next one; the expected answer then follows the buttons
// actually shown, so that no box is left that the user cannot agree to.
Estilo estiloDaCaixa(int estilo)
{
    using ui::Button;
    switch (estilo) {
    case 0: return {Button::Ok, Button::Ok};
    case 1: return {Button::Ok | Button::Cancel, Button::Ok};
    case 2: return {Button::Abort | Button::Retry | Button::Ignore, Button::Ignore};
    case 3: return {Button::Yes | Button::No | Button::Cancel, Button::Yes};
    case 4: return {Button::Yes | Button::No, Button::Yes};
    default: return {Button::Retry | Button::Cancel, Button::Retry};   // 5, and 6 that has no match here
    }
}

bool MostraAvisoUsuario(const QString& texto, const QString& botoes, const QString& icone)
{
    ui::Icon icon = ui::Icon::None;
    int estilo = 0;
    if (icone == QLatin1String("S"))
        icon = ui::Icon::Critical;
    else if (icone == QLatin1String("I"))
        icon = ui::Icon::Information;
    else if (icone == QLatin1String("E") || icone == QLatin1String("A"))
        icon = ui::Icon::Warning;
    else if (icone == QLatin1String("P"))
        icon = ui::Icon::Question;
    else
        estilo = 1;

    if (botoes == QLatin1String("SN"))
        estilo += 4;
    else if (botoes == QLatin1String("RC"))
        estilo += 5;
    else if (botoes == QLatin1String("ARI"))
        estilo += 2;
    else if (botoes != QLatin1String("OK"))
        estilo += 1;   // "OC" and any other code

    const Estilo e = estiloDaCaixa(estilo);
    return ui::message(QStringLiteral("Aviso ao usuário"), texto, icon, e.botoes) == e.esperado;
}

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

void MostraErro(const std::exception& erro)
{
    if (const auto* entrada = dynamic_cast<const ErroDeEntrada*>(&erro)) {
        AvisaEDesfaz(entrada->mensagem());
    } else if (const auto* db = dynamic_cast<const DbError*>(&erro); db && db->isConnectionLost() && DmQuiroval) {
        // The server out of reach: a save is told that nothing of it was saved, a read that the
        // program keeps trying, in the connection check's words; either box is the loss told, so
        // that the check does not stack a second one and tells the return, and a later read adds
        // none until then.
        DmQuiroval->AvisaQueda(db->duringWrite() ? db->userMessage() : DmQuiroval->AvisoDeQueda(db), db->duringWrite());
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

} // namespace

void InstalaErrosNaJanela()
{
    ApresentacaoDeErros a;
    a.mensagem = [](const QString& mensagem) { ui::message(QStringLiteral("Erro"), mensagem, ui::Icon::Critical); };
    a.erro = MostraErro;
    a.aviso = MostraAvisoUsuario;
    DefineApresentacaoDeErros(std::move(a));
}
