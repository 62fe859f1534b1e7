#include "core/ConfereCodigos.h"

#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"

#include <QApplication>
#include <QVariantMap>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <exception>

namespace {

QString NomeDoCodigo(const CodigoConferido& c, const QString& codigo, Database& db)
{
    switch (c.busca) {
    case BuscaCodigo::SemTrim:
        return BuscaCampoSemTrim(c.campo, c.chave, c.tabela, db, codigo);
    case BuscaCodigo::Numero: {
        const QString v = codigo.trimmed();
        // A numeric key takes a whole number only; anything else names nothing.
        if (!std::all_of(v.cbegin(), v.cend(), [](QChar ch) { return ch.isDigit(); }))
            return {};
        return c.filtroCampo.isEmpty() ? BuscaCampoNumerico(c.campo, c.chave, c.tabela, db, v)
                                       : BuscaCampoNumerico(c.campo, c.chave, c.tabela, db, v, c.filtroCampo, c.filtroValor);
    }
    case BuscaCodigo::Texto:
        // The further condition on the row (an active product), bound as the code is.
        if (!c.filtroCampo.isEmpty()) {
            const QVariantMap linha = BuscaLinha(db,
                                                 QStringLiteral("select ") + c.campo + QStringLiteral(" from ") + c.tabela
                                                     + QStringLiteral(" where ") + c.chave + QStringLiteral(" = :VALOR and ")
                                                     + c.filtroCampo + QStringLiteral(" = :FILTRO"),
                                                 {{QStringLiteral("VALOR"), codigo.trimmed()},
                                                  {QStringLiteral("FILTRO"), c.filtroValor}});
            return linha.isEmpty() ? QString() : linha.first().toString().trimmed();
        }
        break;
    }
    return BuscaCampo(c.campo, c.chave, c.tabela, db, codigo);
}

} // namespace

bool ConfereCodigos(const QList<CodigoConferido>& codigos, Database& db, const RecusaCodigo& recusado)
{
    const auto recusa = [&](const CodigoConferido& c, const QString& motivo) {
        if (recusado)
            recusado(c, motivo);
        else
            c.edit->setFocus();
    };
    for (const CodigoConferido& c : codigos) {
        const QString codigo = c.valor ? *c.valor : c.edit->text();
        if (codigo.trimmed().isEmpty()) {
            c.rotulo->clear();
            continue;
        }
        QString nome;
        try {
            nome = NomeDoCodigo(c, codigo, db);
        } catch (const std::exception& e) {
            c.rotulo->clear();
            TrataErro(e);
            recusa(c, QString::fromUtf8(e.what()));
            return false;
        }
        if (!nome.trimmed().isEmpty()) {
            c.rotulo->setText(nome);
            continue;
        }
        c.rotulo->clear();
        if (c.bipa)
            QApplication::beep();
        AvisoUsuario(c.mensagem, QStringLiteral("OK"), QStringLiteral("I"));
        recusa(c, c.mensagem);
        return false;
    }
    return true;
}
