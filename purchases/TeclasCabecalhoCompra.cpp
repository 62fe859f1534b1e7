/*
 * Routes a key press in a purchase header to the callbacks its form supplies, taking Insert first,
 * then the grid's own keys, and passing the rest to the shared entry-key handling.
 */
#include "purchases/TeclasCabecalhoCompra.h"

#include "core/ErroAplicacao.h"
#include "core/MontaTela.h"

#include <QKeyEvent>

bool TeclaDoCabecalhoCompra(QObject* alvo, const QKeyEvent* tecla, const QObject* grade, const TeclasCabecalhoCompra& t)
{
    const int k = tecla->key();
    if (k == Qt::Key_Insert) {
        t.incluir();
        return true;
    }
    if (alvo == grade) {
        if (k == Qt::Key_Delete) {
            t.excluir();
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            t.alterar();
            return true;
        }
        // False leaves the arrow to the grid itself.
        if (k == Qt::Key_Up && t.setasNaGrade)
            return false;
    }
    const TeclasTela entrada{t.proximo, t.anterior,
                             [&t] {
                                 // Starts false, so a check that throws never reaches the save.
                                 bool passou = false;
                                 protegido([&] { passou = t.confere(); });
                                 if (passou)
                                     t.salva();
                             },
                             t.sai};
    return TeclaDeEntrada(alvo, tecla, entrada);
}
