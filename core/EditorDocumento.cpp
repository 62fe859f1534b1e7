#include "core/EditorDocumento.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QVariantMap>

#include <utility>

EditorDocumento::~EditorDocumento() = default;

void EditorDocumento::DeclaraCabecalho(QWidget* janela, const QString& tabela, const QStringList& chave,
                                       QList<CampoTela> campos)
{
    tabela_ = tabela;
    chave_ = chave;
    campos_ = std::move(campos);
    DeclaraColunasCamposTela(janela, tabela_, campos_);
}

void EditorDocumento::AbreDocumento(Query& lista)
{
    lista_ = &lista;
    PreencheCamposTela(campos_, lista);
    QVariantMap chave;
    for (const QString& coluna : chave_)
        chave.insert(coluna, lista.fieldByName(coluna).value());
    lido_.Guarda(tabela_, chave, lista);
    AoAbrir(lista);
}

void EditorDocumento::IncluiDocumento(Query* lista)
{
    lista_ = lista;
    lido_.Limpa();
}

void EditorDocumento::ReleCabecalho(Transaction& transacao)
{
    if (lido_.Guardado())
        lido_.Le(transacao, tabela_, lido_.Chave());
}

ValoresCadastro EditorDocumento::ValoresCabecalho() const
{
    return ValoresCamposTela(campos_);
}

void EditorDocumento::MostraNoCabecalho(const char* coluna, const QVariant& valor) const
{
    if (const CampoTela* c = CampoDaColunaTela(campos_, QString::fromLatin1(coluna)))
        MostraCampoTela(*c, valor);
}

void EditorDocumento::AoAbrir(const DataSet&) {}

bool EditorDocumento::ConfirmaGravacao()
{
    return AvisoUsuario(QStringLiteral("Confirma a gravação ?"), QStringLiteral("SN"), QStringLiteral("P"));
}

void EditorDocumento::AposGravar(const QVariant&) {}

void EditorDocumento::AposReabrir(const QVariant&) {}

void EditorDocumento::AoRecusar(const std::exception&) {}

QString EditorDocumento::ColunaLocalizada() const
{
    return chave_.isEmpty() ? QString() : chave_.last();
}

Transaction& EditorDocumento::TransacaoDocumento()
{
    if (!DmQuiroval)
        throw ErroDeEntrada(QStringLiteral("A base de dados não está aberta."));
    return DmQuiroval->IBTransactionQuiroval;
}

bool EditorDocumento::DocumentoJaGravado(Transaction&, const QVariant&)
{
    return false;
}

void EditorDocumento::AvisaDocumentoJaGravado(const QVariant&)
{
    AvisoUsuario(QStringLiteral("A gravação anterior foi feita: nada foi gravado de novo."), QStringLiteral("OK"),
                 QStringLiteral("I"));
}

bool EditorDocumento::GravacaoIncertaFeita(Transaction& transacao, bool& falhou)
{
    falhou = false;
    if (!gravacaoIncerta_)
        return false;
    bool feita = false;
    try {
        feita = DocumentoJaGravado(transacao, documentoIncerto_);
    } catch (const std::exception& erro) {
        // Still in doubt: the next save asks again.
        DesfazTransacao(transacao, erro);
        falhou = true;
        return false;
    }
    gravacaoIncerta_ = false;
    const QVariant documento = std::exchange(documentoIncerto_, QVariant());
    if (!feita)
        return false;
    AvisaDocumentoJaGravado(documento);
    ConcluiDocumento(documento);
    return true;
}

bool EditorDocumento::SalvaDocumento()
{
    if (gravacaoIncerta_) {
        // Before the checks: a sale found done would meet itself in them (its own stock, its debt).
        bool falhou = false;
        if (GravacaoIncertaFeita(TransacaoDocumento(), falhou))
            return true;
        if (falhou)
            return false;
    }
    if (!ConfereDocumento() || !ConfirmaGravacao())
        return false;
    Transaction& transacao = TransacaoDocumento();
    QVariant documento;
    try {
        documento = GravaDocumento(transacao);
    } catch (const std::exception& erro) {
        // Nothing of the save stays; the form keeps what the clerk typed.
        DesfazTransacao(transacao, erro);
        AoRecusar(erro);
        return false;
    }
    if (!GravaTransacao(transacao)) {
        gravacaoIncerta_ = transacao.lastCommitUncertain();
        documentoIncerto_ = gravacaoIncerta_ ? documento : QVariant();
        return false;
    }
    ConcluiDocumento(documento);
    return true;
}

void EditorDocumento::ConcluiDocumento(const QVariant& documento)
{
    AposGravar(documento);
    ReabreListaDocumento(documento);
    AposReabrir(documento);
    FechaDocumento();
}

void EditorDocumento::ReabreListaDocumento(const QVariant& documento)
{
    Query* lista = lista_.data();
    if (!lista || lista->sql().join(QLatin1Char(' ')).trimmed().isEmpty())
        return;
    try {
        lista->close();
        lista->open();
        const QString coluna = ColunaLocalizada();
        if (!coluna.isEmpty() && documento.isValid() && !documento.isNull())
            lista->locate(coluna, documento);
    } catch (const std::exception&) {
        // The list shows what it can; the document is saved.
    }
}
