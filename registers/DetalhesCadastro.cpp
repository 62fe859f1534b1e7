/*
 * Implements the shared steps of three kinds of detail dialog, all built on TDetalheCadastro. With
 * a generated key, GravaRegistro remembers the key of the saved row and PosicionaLista later moves
 * the list to it. With a typed code, the code edit decides which row is altered. With codes of
 * other registers, the checks run before a Page Down save and after a box is left.
 */
#include "registers/DetalhesCadastro.h"

#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>

// With topo 50 the caption covers 50 to 66 and the edit 66 to 87. Both belong to the dialog, which
// deletes them.
QLineEdit* CriaCampoDetalhe(QWidget* dialogo, const QString& rotulo, const QString& nome, int topo, int largura,
                            int limite, bool maiusculas)
{
    auto* legenda = new QLabel(rotulo, dialogo);
    legenda->setGeometry(16, topo, largura, 16);
    auto* edit = new QLineEdit(dialogo);
    edit->setObjectName(nome);
    edit->setGeometry(16, topo + 16, largura, 21);
    edit->setMaxLength(limite);
    legenda->setBuddy(edit);
    if (maiusculas)
        ForcaMaiusculas(edit);
    return edit;
}

// ------------------------------------------------------------------ TDetalheChaveGerada

void TDetalheChaveGerada::GravaRegistro(Transaction& transacao)
{
    if (!Inclusao()) {
        TDetalheCadastro::GravaRegistro(transacao);
        // An alteration takes no new key, so the first value of ChaveAlterada is remembered; an
        // empty list gives a null one.
        chaveGravada_ = ChaveAlterada.value(0);
        return;
    }
    const QVariantMap valores = Valores();
    QStringList colunas;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (it.key().compare(CampoChave, Qt::CaseInsensitive) != 0)
            colunas << it.key();
    Query q(transacao.database(), transacao);
    // The key is left to the table's trigger; RETURNING tells which one it took.
    q.setSql(insertStatement(Tabela, colunas, CampoChave));
    for (const QString& c : colunas)
        q.setParam(c, valores.value(c));
    q.execSql();
    chaveGravada_ = q.fieldByName(CampoChave).value();
}

void TDetalheChaveGerada::PosicionaLista(Query& lista)
{
    // With no key known, the list stays where it is and the lookup is told nothing.
    if (chaveGravada_.isNull())
        return;
    lista.locate(CampoChave, chaveGravada_);
    // Left on the dialog as a property, where the lookup that opened it can read the key.
    setProperty(TFrm_TelaCampo::ChaveIncluida, chaveGravada_);
}

// ------------------------------------------------------------------ TDetalheCodigoDigitado

bool TDetalheCodigoDigitado::CodigoExiste()
{
    if (!Edt_Chave)
        return false;
    // The key column's name doubles as the parameter's name, giving for a column X the condition
    // "X = :X".
    return Existe(Tabela, CampoChave + QStringLiteral(" = :") + CampoChave, {{CampoChave, Texto(Edt_Chave)}});
}

void TDetalheCodigoDigitado::GravaRegistro(Transaction& transacao)
{
    // Must be set before the base's save, so that the row written is the one shown in the code
    // edit.
    if (Alteracao() && Edt_Chave)
        ChaveAlterada = {Texto(Edt_Chave)};
    TDetalheCadastro::GravaRegistro(transacao);
}

// ------------------------------------------------------------------ TDetalheComCodigos

void TDetalheComCodigos::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageDown) {
        if (Descricoesf2())
            Salvar();
        // Page Down ends here even when a code was not found, so the base never sees the key.
        return;
    }
    TDetalheCadastro::keyPressEvent(event);
}

void TDetalheComCodigos::ConfereAoSairDoCodigo(QWidget* caixa)
{
    // Queued to run after the current event. By then the box may be gone, which the QPointer
    // shows, or the dialog may be closed, which isVisible tests; if the dialog itself is
    // destroyed, Qt drops the call.
    QMetaObject::invokeMethod(
        this,
        [this, caixa = QPointer<QWidget>(caixa)] {
            if (caixa && isVisible() && Descricoesf2())
                PintaCaixa(caixa, QStringLiteral("S"));
        },
        Qt::QueuedConnection);
}
