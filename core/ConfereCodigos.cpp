/*
 * Turns the codes typed in a window into the names written beside them. Both public functions take
 * each code from its fixed value or its edit and leave the look-up to NomeDoCodigo, where an empty
 * name stands for a code not found. ConfereCodigos stops at the first refusal and tells it, while
 * MostraDescricoes goes through the whole list in silence.
 */
#include "core/ConfereCodigos.h"

#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVariantMap>

#include <algorithm>
#include <exception>

namespace {

// A text code with a further condition (an active product, a supplier's kind). The names are the
// caller's fixed ones; both values are bound.
QString NomeComFiltro(const CodigoConferido& c, const QString& codigo, Database& db)
{
    // Without the cast the parameter would take the column's length, and a longer code would raise
    // a truncation error instead of matching nothing. The length follows the code, "0012" giving
    // varchar(4), with a minimum of 1 because varchar(0) is not valid.
    const QVariantMap linha = BuscaLinha(
        db,
        QStringLiteral("select %1 from %2 where %3 = cast(:VALOR as varchar(%4)) and %5 = :EXTRA")
            .arg(c.campo, c.tabela, c.chave, QString::number(std::max<qsizetype>(1, codigo.size())), c.filtroCampo),
        {{QStringLiteral("VALOR"), codigo}, {QStringLiteral("EXTRA"), c.filtroValor}});
    return linha.isEmpty() ? QString() : linha.first().toString();
}

// Picks the look-up by kind and by whether there is a further condition. An empty text would pass
// the digit test below, so callers must screen blank codes first, as both functions here do.
QString NomeDoCodigo(const CodigoConferido& c, const QString& codigo, Database& db)
{
    switch (c.busca) {
    case BuscaCodigo::SemTrim:
        return c.filtroCampo.isEmpty() ? BuscaCampoSemTrim(c.campo, c.chave, c.tabela, db, codigo)
                                       : NomeComFiltro(c, codigo, db);
    case BuscaCodigo::Numero: {
        // "12" is looked up, while "12a", "-5" and "1.5" return empty without reaching the
        // database.
        const QString v = codigo.trimmed();
        // A numeric key takes a whole number only; anything else names nothing.
        if (!std::all_of(v.cbegin(), v.cend(), [](QChar ch) { return ch.isDigit(); }))
            return {};
        return c.filtroCampo.isEmpty() ? BuscaCampoNumerico(c.campo, c.chave, c.tabela, db, v)
                                       : BuscaCampoNumerico(c.campo, c.chave, c.tabela, db, v, c.filtroCampo, c.filtroValor);
    }
    case BuscaCodigo::Texto:
        break;
    }
    return c.filtroCampo.isEmpty() ? BuscaCampo(c.campo, c.chave, c.tabela, db, codigo)
                                   : NomeComFiltro(c, codigo.trimmed(), db);
}

} // namespace

bool ConfereCodigos(const QList<CodigoConferido>& codigos, Database& db, const RecusaCodigo& recusado)
{
    // A callback replaces the default focus move, so a caller that passes one must place the focus
    // itself.
    const auto recusa = [&](const CodigoConferido& c, const QString& motivo) {
        if (recusado)
            recusado(c, motivo);
        else
            c.edit->setFocus();
    };
    for (const CodigoConferido& c : codigos) {
        // Trimming serves only the blank test; the code is passed on as typed, because SemTrim
        // needs its trailing blanks.
        const QString codigo = c.valor ? *c.valor : c.edit->text();
        if (codigo.trimmed().isEmpty()) {
            c.rotulo->clear();
            continue;
        }
        QString nome;
        try {
            nome = NomeDoCodigo(c, codigo, db);
        } catch (const std::exception& e) {
            // A database failure clears the label even when mantemRotulo is set; that flag covers
            // only codes that name nothing.
            c.rotulo->clear();
            TrataErro(e);
            recusa(c, QString::fromUtf8(e.what()));
            return false;
        }
        // A row whose name is blank is refused just like a row that does not exist.
        if (!nome.trimmed().isEmpty()) {
            c.rotulo->setText(nome);
            continue;
        }
        if (!c.mantemRotulo)
            c.rotulo->clear();
        if (c.bipa)
            QApplication::beep();
        if (c.caixaSimples)
            ui::message(c.tituloCaixa.isEmpty() ? QCoreApplication::applicationName() : c.tituloCaixa, c.mensagem,
                        ui::Icon::Information);
        else
            AvisoUsuario(c.mensagem, QStringLiteral("OK"), QStringLiteral("I"));
        recusa(c, c.mensagem);
        return false;
    }
    return true;
}

void MostraDescricoes(const QList<CodigoConferido>& codigos, Database& db)
{
    // A failed look-up leaves nome empty, so its label is cleared and the loop goes on to the next
    // code. mantemRotulo has no effect here.
    for (const CodigoConferido& c : codigos) {
        const QString codigo = c.valor ? *c.valor : c.edit->text();
        QString nome;
        if (!codigo.trimmed().isEmpty()) {
            try {
                nome = NomeDoCodigo(c, codigo, db);
            } catch (const std::exception&) {
                // The check that runs when the clerk leaves the edit or saves tells the failure.
            }
        }
        if (nome.trimmed().isEmpty())
            c.rotulo->clear();
        else
            c.rotulo->setText(nome);
    }
}
