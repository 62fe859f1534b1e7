/*
 * Takes a document window from opening through to a committed save. AbreDocumento fills the
 * declared fields and keeps the row as read in lido_, while IncluiDocumento empties it, and that
 * difference decides later how keys and stamps are judged. SalvaDocumento first settles any doubt
 * left by an earlier commit, then runs the checks, the write, the stamp reading and the commit.
 * The stamp, the doubt flag and the document value survive from one save to the next only while a
 * commit's outcome is unknown. DeclaraCabecalho has to run first, since the rest relies on its
 * table, key and fields.
 */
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
    // Held through a QPointer, so a list destroyed while the editor is open reads as null in
    // ReabreListaDocumento.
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

QVariantMap EditorDocumento::LeDoCabecalho(Transaction& transacao, const QStringList& colunas) const
{
    return lido_.LeColunas(transacao, colunas);
}

void EditorDocumento::GuardaNoCabecalho(const QVariantMap& escritos)
{
    if (lido_.Guardado())
        lido_.Atualiza(escritos);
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
    // With no presentation installed, AvisoUsuario gives false for "SN", so nothing is saved
    // without someone to answer.
    return AvisoUsuario(QStringLiteral("Confirma a gravação ?"), QStringLiteral("SN"), QStringLiteral("P"));
}

void EditorDocumento::AposGravar(const QVariant&) {}

void EditorDocumento::AposReabrir(const QVariant&) {}

void EditorDocumento::AoRecusar(const std::exception&) {}

QString EditorDocumento::ColunaLocalizada() const
{
    // For a key declared as CDLOJA, NBOLETO, NF this gives NF; GravaDocumento must return that
    // column's value.
    return chave_.isEmpty() ? QString() : chave_.last();
}

Transaction& EditorDocumento::TransacaoDocumento()
{
    if (!DmQuiroval)
        throw ErroDeEntrada(QStringLiteral("A base de dados não está aberta."));
    return DmQuiroval->IBTransactionQuiroval;
}

QVariant EditorDocumento::ValorDaChave(const QString& coluna, const QVariant& documento) const
{
    // The row as read comes before the field, so retyping a key field does not change which row an
    // alteration refers to. The name is looked up in upper case.
    if (lido_.Guardado() && lido_.Chave().contains(coluna.toUpper()))
        return lido_.Chave().value(coluna.toUpper());
    const QVariant campo = ValorCadastro(ValoresCabecalho(), coluna);
    if (!campo.isNull())
        return campo;
    // A key column found nowhere comes back null, which makes GuardaCarimbo give up.
    return coluna.compare(ColunaLocalizada(), Qt::CaseInsensitive) == 0 ? documento : QVariant();
}

namespace {
// The columns that stamp a header row with who saved it and when, as the tables name them.
const QStringList& ColunasDeCarimbo()
{
    static const QStringList colunas{QStringLiteral("USUARIOCAD"),  QStringLiteral("DATACAD"),     QStringLiteral("USUARIOALT"),
                                     QStringLiteral("DATAALT"),     QStringLiteral("USUARIOCADI"), QStringLiteral("DATACADI"),
                                     QStringLiteral("USUARIOALTI"), QStringLiteral("DATAALTI")};
    return colunas;
}
} // namespace

// Runs between GravaDocumento and the commit, in the same transaction, because only there can the
// uncommitted row be read back. Each early return leaves carimbo_ empty, and then
// DocumentoJaGravado answers false.
void EditorDocumento::GuardaCarimbo(Transaction& transacao, const QVariant& documento)
{
    carimbo_.reset();
    // Table and column names are joined into the SQL text, so they must be plain identifiers; the
    // key values are bound as parameters.
    if (!isSqlIdentifier(tabela_) || chave_.isEmpty())
        return;
    LinhaCadastro linha{tabela_, chave_, {}, false, {}, nullptr};
    QStringList condicoes;
    for (const QString& coluna : chave_) {
        // The number the rule just gave wins for the located column, since an inclusion's field
        // may not hold it yet.
        const QVariant valor = coluna.compare(ColunaLocalizada(), Qt::CaseInsensitive) == 0 && documento.isValid()
                                   ? documento
                                   : ValorDaChave(coluna, documento);
        if (valor.isNull() || !isSqlIdentifier(coluna))
            return;
        linha.chave << valor;
        // A key of CDLOJA and NF gives "CDLOJA = :CDLOJA and NF = :NF".
        condicoes << QStringLiteral("%1 = :%1").arg(coluna);
    }
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("select * from %1 where %2").arg(tabela_, condicoes.join(QStringLiteral(" and "))));
    for (int i = 0; i < chave_.size(); ++i)
        q.setParam(chave_[i], linha.chave[i]);
    q.open();
    if (q.eof())
        return;
    // An inclusion has no earlier stamp to compare with, so whatever stamp is found counts as new.
    bool mudou = !lido_.Guardado();
    for (const QString& coluna : ColunasDeCarimbo()) {
        const Field* f = q.findField(coluna);
        // A table may have just some of the stamp columns; those absent or null are left out of
        // the comparison.
        if (!f || f->isNull())
            continue;
        const QVariant valor = f->value();
        linha.valores.append({coluna, valor});
        if (lido_.Guardado() && !(lido_.Valores().value(coluna) == valor))
            mudou = true;
    }
    q.close();
    // A stamp the save did not change tells nothing of it.
    if (!linha.valores.isEmpty() && mudou)
        carimbo_ = std::move(linha);
}

bool EditorDocumento::DocumentoJaGravado(Transaction& transacao, const QVariant&)
{
    return carimbo_ && LinhaJaGravada(transacao, *carimbo_);
}


void EditorDocumento::AvisaDocumentoJaGravado(const QVariant&)
{
    AvisoUsuario(QStringLiteral("A gravação anterior foi feita: nada foi gravado de novo."), QStringLiteral("OK"),
                 QStringLiteral("I"));
}

// True means the earlier save was found done and the editor concluded. False with falhou unset
// lets the save go on and write; false with falhou set means the question could not be answered.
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
    // The doubt is cleared before the message and the hooks run, so they see it as settled.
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
    // The question is asked only once the checks have passed.
    if (!ConfereDocumento() || !ConfirmaGravacao())
        return false;
    Transaction& transacao = TransacaoDocumento();
    QVariant documento;
    try {
        documento = GravaDocumento(transacao);
        // Inside the try, so a stamp that cannot be read undoes the save as well.
        GuardaCarimbo(transacao, documento);
    } catch (const std::exception& erro) {
        // Nothing of the save stays; the form keeps what the clerk typed.
        DesfazTransacao(transacao, erro);
        AoRecusar(erro);
        return false;
    }
    if (!GravaTransacao(transacao)) {
        // A failed commit leaves a doubt only when its answer was lost. Otherwise the document
        // value and the stamp are dropped, and the next save starts afresh.
        gravacaoIncerta_ = transacao.lastCommitUncertain();
        documentoIncerto_ = gravacaoIncerta_ ? documento : QVariant();
        if (!gravacaoIncerta_)
            carimbo_.reset();
        return false;
    }
    carimbo_.reset();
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
        // Without a document value the list is reopened but not positioned.
        if (!coluna.isEmpty() && documento.isValid() && !documento.isNull())
            lista->locate(coluna, documento);
    } catch (const std::exception&) {
        // The list shows what it can; the document is saved.
    }
}
