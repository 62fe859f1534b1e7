/*
 * Ties the access key of an authorised NF-e to the document it was issued for, either typed by
 * hand or read from a folder of XML files. Both ways meet in Registra, which locks the document's
 * row, checks the key against it, refuses a key another document holds, and writes the registry
 * NFEAUTORIZADA and the document's header in one transaction. Purchases take a branch of their own
 * that writes CABCOMPRAS alone. A cancellation file marks the registry and the header found
 * through its key, so the note must be registered first. Refusals travel as ErroDeEntrada, and the
 * folder reading turns them into lines of its report.
 */
#include "fiscal/nfe/ChavesNfe.h"

#include "core/Documentos.h"
#include "core/ErroAplicacao.h"
#include "core/Sessao.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "purchases/ImportacaoXmlCompra.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace nfe {

namespace {

// Where each kind of the store's own documents lives: its header, the row of one document, the
// store whose counter numbered its note (the issuer), and the store the list shows it under.
struct TipoNotaEmitida {
    NotaEmitida tipo;
    const char* codigo;      // NFEAUTORIZADA.DOCUMENTO
    const char* tabela;
    const char* numero;      // the document's number column
    const char* loja;        // the list's store column
    const char* filtro;      // the rows of this kind in a shared table
    const char* emissora;    // the issuing store
    bool daLoja;             // the list's store is part of the row's key
};

// The header's row as every rule of the documents reads it, with the kind's code and issuer.
TipoNotaEmitida Tipo(NotaEmitida tipo, const char* codigo, const char* emissora)
{
    // The header's table, columns and filter come from CabecalhoDaNotaEmitida, so this table adds
    // only the kind's code and its issuer.
    const CabecalhoNotaEmitida c = CabecalhoDaNotaEmitida(tipo);
    return {tipo, codigo, c.tabela, c.numero, c.loja, c.filtro, emissora, c.daLoja};
}

// SQL pasted into queries both as a selected column and as a condition: the issuer is CDLOJA3 when
// it holds something other than blanks, otherwise CDLOJA.
const char* const kEmissoraDaVenda = "coalesce(nullif(trim(CDLOJA3), ''), CDLOJA)";
// One entry for each kind kept in NFEAUTORIZADA. The code is stored in DOCUMENTO and read back by
// tipoDoCodigo, so changing one orphans the rows already written. These texts go straight into
// SQL, while values from users and files go in as parameters.
const TipoNotaEmitida kTipos[] = {
    Tipo(NotaEmitida::Venda, "VENDA", kEmissoraDaVenda),
    Tipo(NotaEmitida::OutraMovimentacao, "OUTRAMOV", kEmissoraDaVenda),
    Tipo(NotaEmitida::DevolucaoVenda, "DEVVENDA", "CDLOJA"),
    Tipo(NotaEmitida::DevolucaoCompra, "DEVCOMPRA", "CDLOJA"),
    // A consignment's number is unique across stores; the store that exports it is its origin.
    Tipo(NotaEmitida::Consignacao, "CONSIG", "LOJAORIG"),
    Tipo(NotaEmitida::DevolucaoConsignacao, "DEVCONSIG", "LOJAORIG"),
};

// Answers a reference into kTipos, not a copy: OutroDocumentoComChave recognises the document's
// own kind by comparing addresses. NotaEmitida::Compra has no entry and would be refused here,
// which is why Registra sends it elsewhere first.
const TipoNotaEmitida& tipoDe(NotaEmitida tipo)
{
    for (const TipoNotaEmitida& t : kTipos)
        if (t.tipo == tipo)
            return t;
    throw ErroDeEntrada(QStringLiteral("Este documento não tem NF-e emitida pela loja."));
}

// The way back from a stored DOCUMENTO code to its kind. An unknown code gives nullptr, which the
// callers test before using it.
const TipoNotaEmitida* tipoDoCodigo(const QString& codigo)
{
    for (const TipoNotaEmitida& t : kTipos)
        if (codigo == QLatin1String(t.codigo))
            return &t;
    return nullptr;
}

// Capitalises a document's name to open a sentence. Elsewhere the name is glued to a preposition,
// as in "d%1" and "n%2", so it has to begin with its lower-case article or a word that joins in
// the same way ("n" and "outro documento" give "noutro documento").
QString maiuscula(const QString& s)
{
    return s.left(1).toUpper() + s.mid(1);
}

// The row of the document: "<numero> = :NUMERO and <filtro>", with the list's store where it keys.
QString condicao(const TipoNotaEmitida& k)
{
    // The filter is joined with "and" unconditionally, so each kind needs a non-empty one. :LOJA
    // appears only for kinds whose key includes the store, and parametros sets it under the same
    // test; the two must change together.
    return QStringLiteral("%1 = :NUMERO and %2%3")
        .arg(QLatin1String(k.numero), QLatin1String(k.filtro),
             k.daLoja ? QStringLiteral(" and %1 = :LOJA").arg(QLatin1String(k.loja)) : QString());
}

void parametros(Query& q, const TipoNotaEmitida& k, const QString& loja, int numero)
{
    q.setParam(QStringLiteral("NUMERO"), numero);
    if (k.daLoja)
        q.setParam(QStringLiteral("LOJA"), loja);
}

// Blank text is stored as null, and other text without its outer blanks.
QVariant nuloSeVazio(const QString& s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed());
}

// An invalid date-time stands for "not known" throughout this code and is stored as null.
QVariant nuloSeInvalida(const QDateTime& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Another of the store's own documents that holds the key already (a key typed on its header before
// the registry of authorised notes existed counts too); empty when none.
QString OutroDocumentoComChave(Transaction& t, const QString& chave, const TipoNotaEmitida& meu, const QString& loja,
                               int numero)
{
    // The registry is looked at first. A row that belongs to this same document is no obstacle,
    // and the search then goes on through the headers.
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select DOCUMENTO, CDLOJA, NUMERO from NFEAUTORIZADA where CHV_NFE = :CHAVE"));
    q.setParam(QStringLiteral("CHAVE"), chave);
    q.open();
    if (!q.eof()) {
        const TipoNotaEmitida* k = tipoDoCodigo(q.field(0).asString().trimmed());
        const QString l = q.field(1).asString().trimmed();
        const int n = q.field(2).asInteger();
        // The store counts only where it is part of the row's key; for the other kinds the number
        // alone tells documents apart, so a different store in the registry row does not make it
        // another document.
        if (k != &meu || n != numero || (meu.daLoja && l != loja))
            return k ? NomeNotaEmitida({k->tipo, l, n}) + QStringLiteral(" da loja ") + l
                     : QStringLiteral("outro documento");
    }
    // Now the headers themselves, for keys that were written there without a registry row. All
    // rows with the key are walked, because the first may be the document's own and a later one
    // another's.
    for (const TipoNotaEmitida& k : kTipos) {
        Query h(t.database(), t);
        h.setSql(QStringLiteral("select %1, %2 from %3 where CHV_NFE = :CHAVE and %4")
                     .arg(QLatin1String(k.numero), QLatin1String(k.loja), QLatin1String(k.tabela), QLatin1String(k.filtro)));
        h.setParam(QStringLiteral("CHAVE"), chave);
        for (h.open(); !h.eof(); h.next()) {
            const int n = h.field(0).asInteger();
            const QString l = h.field(1).asString().trimmed();
            if (&k != &meu || n != numero || (meu.daLoja && l != loja))
                return NomeNotaEmitida({k.tipo, l, n}) + QStringLiteral(" da loja ") + l;
        }
    }
    return QString();
}

// The purchase's version of Registra: a purchase is found by supplier, number and store, and its
// key is checked against the supplier's registration instead of a store's. Answers true only when
// the key itself is new to the row.
bool RegistraChaveCompra(Transaction& t, const DocumentoEmitido& d, const AutorizacaoNfe& a)
{
    const QString nome = NomeNotaEmitida(d);
    Query q(t.database(), t);
    // "with lock" holds the row until the transaction ends, so what is checked below is still true
    // when the update runs. A row held by another workstation raises a DbError, which
    // TrataErroDoRegistro words for the user.
    q.setSql(QStringLiteral("select MODELO, SERIE, NDOCUM, CHV_NFE, PROT_NFE, DTAUT_NFE from CABCOMPRAS "
                            "where CDFRN = :CDFRN and NDOCUM = :NDOCUM and CDLOJA = :CDLOJA with lock"));
    q.setParam(QStringLiteral("CDFRN"), d.fornecedor);
    q.setParam(QStringLiteral("NDOCUM"), d.nota.trimmed());
    q.setParam(QStringLiteral("CDLOJA"), d.loja);
    q.open();
    if (q.eof())
        throw ErroDeEntrada(QStringLiteral("%1 não foi encontrada na loja %2: nada foi gravado.").arg(maiuscula(nome), d.loja));
    // The stored key is reduced by CaracteresCnpj before it is compared, while a.chave is compared
    // as given, so callers pass it already in that reduced form.
    const QString atual = CaracteresCnpj(q.fieldByName(QStringLiteral("CHV_NFE")).asString());
    Query f(t.database(), t);
    f.setSql(QStringLiteral("select CGC, CPF from FORNEC where CDFRN = :CDFRN"));
    f.setParam(QStringLiteral("CDFRN"), d.fornecedor);
    f.open();
    // The key must agree with the supplier's CGC or CPF and the purchase's model, series and
    // number. A supplier absent from FORNEC does not stop here: its two registrations go in empty
    // and RecusaChaveNfe decides.
    const QString recusa = RecusaChaveNfe(a.chave, {f.eof() ? QString() : f.field(0).asString(),
                                                    f.eof() ? QString() : f.field(1).asString(),
                                                    q.fieldByName(QStringLiteral("MODELO")).asString(),
                                                    q.fieldByName(QStringLiteral("SERIE")).asString(),
                                                    q.fieldByName(QStringLiteral("NDOCUM")).asString()});
    if (!recusa.isEmpty())
        throw ErroDeEntrada(recusa + QStringLiteral(" Nada foi gravado."));
    // A recorded key is never replaced by a different one; giving the same key again is allowed
    // and may add the protocol or the date.
    if (!atual.isEmpty() && atual != a.chave)
        throw ErroDeEntrada(QStringLiteral("%1 já tem a chave de acesso %2: nada foi gravado.").arg(maiuscula(nome), atual));
    // What the authorisation does not bring is kept from the row, so typing a key alone does not
    // erase a protocol already recorded. Both values are read before q is closed.
    const QString protocolo = a.protocolo.isEmpty() ? q.fieldByName(QStringLiteral("PROT_NFE")).asString() : a.protocolo;
    const QDateTime autorizacao = a.autorizacao.isValid() ? a.autorizacao : q.fieldByName(QStringLiteral("DTAUT_NFE")).asDateTime();
    q.close();
    Query outra(t.database(), t);
    // Looks for the key in other purchases, leaving out this one by its full three-part key;
    // otherwise registering the same key a second time would be refused as a duplicate of itself.
    outra.setSql(QStringLiteral("select CDFRN, NDOCUM, CDLOJA from CABCOMPRAS where CHV_NFE = :CHAVE and not "
                                "(CDFRN = :CDFRN and NDOCUM = :NDOCUM and CDLOJA = :CDLOJA)"));
    outra.setParam(QStringLiteral("CHAVE"), a.chave);
    outra.setParam(QStringLiteral("CDFRN"), d.fornecedor);
    outra.setParam(QStringLiteral("NDOCUM"), d.nota.trimmed());
    outra.setParam(QStringLiteral("CDLOJA"), d.loja);
    outra.open();
    if (!outra.eof())
        throw ErroDeEntrada(QStringLiteral("A chave de acesso %1 já está registrada na compra %2 do fornecedor %3 da loja %4: "
                                           "nada foi gravado.")
                                .arg(a.chave, outra.field(1).asString().trimmed(), outra.field(0).asString(),
                                     outra.field(2).asString().trimmed()));
    outra.close();
    // Same key and nothing to add: no update is made. It comes after the checks, so a repeated key
    // is still refused if another purchase holds it.
    if (atual == a.chave && a.protocolo.isEmpty() && !a.autorizacao.isValid())
        return false;
    Query u(t.database(), t);
    u.setSql(QStringLiteral("update CABCOMPRAS set CHV_NFE = :CHAVE, PROT_NFE = :PROT, DTAUT_NFE = :DTAUT "
                            "where CDFRN = :CDFRN and NDOCUM = :NDOCUM and CDLOJA = :CDLOJA"));
    u.setParam(QStringLiteral("CHAVE"), a.chave);
    u.setParam(QStringLiteral("PROT"), nuloSeVazio(protocolo));
    u.setParam(QStringLiteral("DTAUT"), nuloSeInvalida(autorizacao));
    u.setParam(QStringLiteral("CDFRN"), d.fornecedor);
    u.setParam(QStringLiteral("NDOCUM"), d.nota.trimmed());
    u.setParam(QStringLiteral("CDLOJA"), d.loja);
    u.execSql();
    // A protocol or date added to a key already there is written, yet answers false.
    return atual != a.chave;
}

// The refusal of a row another workstation holds, or of a key it has just recorded.
[[noreturn]] void TrataErroDoRegistro(const DbError& e, const QString& nome, const QString& chave)
{
    if (e.isLockConflict())
        throw ErroDeEntrada(QStringLiteral("%1 está sendo alterada em outra estação neste momento: nada foi gravado. Tente de "
                                           "novo em instantes.")
                                .arg(maiuscula(nome)));
    if (e.isKeyViolation())
        throw ErroDeEntrada(QStringLiteral("A chave de acesso %1 acabou de ser registrada em outro documento, em outra estação: "
                                           "nada foi gravado.")
                                .arg(chave));
    throw e;
}

// Checks everything before the first write, so a refusal leaves the registry and the header as
// they were. The answer tells whether the call added something, which LeArquivo uses to word its
// line; a DbError passes through to the caller.
bool Registra(Transaction& t, const DocumentoEmitido& d, const AutorizacaoNfe& a)
{
    if (d.tipo == NotaEmitida::Compra)
        return RegistraChaveCompra(t, d, a);
    const TipoNotaEmitida& k = tipoDe(d.tipo);
    const QString nome = NomeNotaEmitida(d);
    Query q(t.database(), t);
    // Locks the header's row until the transaction ends, so two workstations cannot both pass the
    // checks below for the same document. The second column is the issuer's expression, not
    // necessarily the list's store.
    q.setSql(QStringLiteral("select NFE, %1, CHV_NFE, PROT_NFE, DTAUT_NFE from %2 where %3 with lock")
                 .arg(QLatin1String(k.emissora), QLatin1String(k.tabela), condicao(k)));
    parametros(q, k, d.loja, d.numero);
    q.open();
    if (q.eof())
        throw ErroDeEntrada(QStringLiteral("%1 não foi encontrada na loja %2: nada foi gravado.").arg(maiuscula(nome), d.loja));
    // Without a note number there is nothing to compare the key's number with, so null and 0 are
    // both refused as not exported.
    if (q.field(0).isNull() || q.field(0).asInteger() == 0)
        throw ErroDeEntrada(QStringLiteral("A NF-e d%1 ainda não foi exportada: exporte-a pelo botão da lista, emita-a no "
                                           "programa emissor e registre então a chave que ele devolver. Nada foi gravado.")
                                .arg(nome));
    const int nfe = q.field(0).asInteger();
    const QString emissora = q.field(1).asString().trimmed();
    const QString atual = CaracteresCnpj(q.field(2).asString());
    const QString protocoloGravado = q.field(3).asString().trimmed();
    // As with purchases, a missing protocol or date keeps the recorded one. The recorded protocol
    // is also held apart, to tell below whether it changed.
    const QString protocolo = a.protocolo.isEmpty() ? protocoloGravado : a.protocolo;
    const QDateTime autorizacao = a.autorizacao.isValid() ? a.autorizacao : q.field(4).asDateTime();
    q.close();

    Query l(t.database(), t);
    l.setSql(QStringLiteral("select CGC from LOJA where CDLOJA = :CDLOJA"));
    l.setParam(QStringLiteral("CDLOJA"), emissora);
    l.open();
    const QString cnpj = l.eof() ? QString() : l.field(0).asString();
    l.close();
    // What the list's export wrote: the store's CNPJ, model 55, series 0 and the document's number.
    const QString recusa = RecusaChaveNfe(a.chave, {cnpj, QString(), QStringLiteral("55"), QStringLiteral("0"),
                                                    QString::number(nfe), QStringLiteral("a loja ") + emissora});
    if (!recusa.isEmpty())
        throw ErroDeEntrada(recusa + QStringLiteral(" Nada foi gravado."));
    // The document keeps its first key; only the same key passes, to complete its protocol, date
    // or XML.
    if (!atual.isEmpty() && atual != a.chave)
        throw ErroDeEntrada(QStringLiteral("%1 já tem a chave de acesso %2: nada foi gravado.").arg(maiuscula(nome), atual));
    // The registry row carries the list's store where that is part of the document's key, and the
    // issuing store otherwise. RegistraCancelamento later rebuilds the document from this column.
    const QString listaLoja = k.daLoja ? d.loja : emissora;
    if (const QString outro = OutroDocumentoComChave(t, a.chave, k, d.loja, d.numero); !outro.isEmpty())
        throw ErroDeEntrada(
            QStringLiteral("A chave de acesso %1 já está registrada n%2: nada foi gravado.").arg(a.chave, outro));

    Query r(t.database(), t);
    // Only whether the XML is null is asked, so the stored file itself is not fetched.
    r.setSql(QStringLiteral("select case when XML is null then 1 else 0 end from NFEAUTORIZADA where CHV_NFE = :CHAVE"));
    r.setParam(QStringLiteral("CHAVE"), a.chave);
    r.open();
    const bool registrada = !r.eof();
    const bool semXml = registrada && r.field(0).asInteger() == 1;
    r.close();
    // Example: a key typed by hand makes a row without XML; reading its file then fills the XML
    // and counts as new; reading the file again finds the same key, protocol and XML, and does
    // not. A changed date alone does not count.
    const bool novo = !registrada || atual != a.chave || (semXml && !a.xml.isEmpty()) || protocolo != protocoloGravado;
    Query w(t.database(), t);
    if (!registrada) {
        w.setSql(QStringLiteral("insert into NFEAUTORIZADA (CHV_NFE, DOCUMENTO, CDLOJA, NUMERO, PROT_NFE, DTAUT_NFE, XML, "
                                "USUARIO, DATACAD) values (:CHAVE, :DOCUMENTO, :CDLOJA, :NUMERO, :PROT, :DTAUT, :XML, "
                                ":USUARIO, :DATACAD)"));
        w.setParam(QStringLiteral("DOCUMENTO"), QString::fromLatin1(k.codigo));
        w.setParam(QStringLiteral("CDLOJA"), listaLoja);
        w.setParam(QStringLiteral("NUMERO"), d.numero);
        w.setParam(QStringLiteral("USUARIO"), sessao::UsuarioAtual().left(10));
        w.setParam(QStringLiteral("DATACAD"), QDateTime::currentDateTime());
    } else {
        // coalesce keeps the XML already stored, so a later reading never replaces the first file,
        // and typing the key again, which brings no XML, does not clear it.
        w.setSql(QStringLiteral("update NFEAUTORIZADA set PROT_NFE = :PROT, DTAUT_NFE = :DTAUT, XML = coalesce(XML, :XML) "
                                "where CHV_NFE = :CHAVE"));
    }
    w.setParam(QStringLiteral("CHAVE"), a.chave);
    w.setParam(QStringLiteral("PROT"), nuloSeVazio(protocolo));
    w.setParam(QStringLiteral("DTAUT"), nuloSeInvalida(autorizacao));
    w.setParam(QStringLiteral("XML"), a.xml.isEmpty() ? QVariant() : QVariant(a.xml));
    w.execSql();

    Query u(t.database(), t);
    // The header repeats the registry's key, protocol and date, under the same condition that
    // locked the row. Both writes belong to one transaction, so they stand or fall together.
    u.setSql(QStringLiteral("update %1 set CHV_NFE = :CHAVE, PROT_NFE = :PROT, DTAUT_NFE = :DTAUT where %2")
                 .arg(QLatin1String(k.tabela), condicao(k)));
    u.setParam(QStringLiteral("CHAVE"), a.chave);
    u.setParam(QStringLiteral("PROT"), nuloSeVazio(protocolo));
    u.setParam(QStringLiteral("DTAUT"), nuloSeInvalida(autorizacao));
    parametros(u, k, d.loja, d.numero);
    u.execSql();
    return novo;
}

// The authorisation's moment as the file writes it ("2026-12-17T10:20:30-03:00"): the store's own
// clock time, without the offset.
QDateTime MomentoDaAutorizacao(const QString& texto)
{
    // The first 19 characters are exactly "2026-12-17T10:20:30"; the "-03:00" after them would
    // otherwise be taken as an offset. An empty or malformed text gives an invalid date-time,
    // which Registra reads as "keep what is recorded".
    return QDateTime::fromString(texto.trimmed().left(19), Qt::ISODate);
}

// The stores by CNPJ, read once for a whole folder. An empty CNPJ matches no store, so a store
// without one is not taken as the issuer of a file that lacks it.
struct Emissoras {
    std::vector<std::pair<QString, QString>> cnpjLoja;   // the CNPJ's characters, the store
    QString loja(const QString& cnpj) const
    {
        for (const auto& [c, l] : cnpjLoja)
            if (!c.isEmpty() && c == cnpj)
                return l;
        return QString();
    }
};

// The order by CDLOJA makes the search repeatable: where stores share a CNPJ, the lowest code is
// the one found.
Emissoras LeEmissoras(Transaction& t)
{
    Emissoras e;
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select CDLOJA, CGC from LOJA order by CDLOJA"));
    for (q.open(); !q.eof(); q.next())
        e.cnpjLoja.emplace_back(CaracteresCnpj(q.field(1).asString()), q.field(0).asString().trimmed());
    return e;
}

// The one document of the store numbered `nfe`; refused when none or more than one is.
DocumentoEmitido DocumentoDaNota(Transaction& t, const QString& emissora, int nfe)
{
    // The file gives only the issuer and the note's number, so each kind's table is searched and
    // all matches are gathered before deciding.
    std::vector<DocumentoEmitido> achados;
    for (const TipoNotaEmitida& k : kTipos) {
        Query q(t.database(), t);
        // The issuer's expression is compared here, not the list's store: a sale with CDLOJA3
        // filled in is found under that store.
        q.setSql(QStringLiteral("select %1, %2 from %3 where NFE = :NFE and %4 and %5 = :EMISSORA")
                     .arg(QLatin1String(k.numero), QLatin1String(k.loja), QLatin1String(k.tabela), QLatin1String(k.filtro),
                          QLatin1String(k.emissora)));
        q.setParam(QStringLiteral("NFE"), nfe);
        q.setParam(QStringLiteral("EMISSORA"), emissora);
        for (q.open(); !q.eof(); q.next())
            achados.push_back({k.tipo, q.field(1).asString().trimmed(), q.field(0).asInteger()});
    }
    if (achados.empty())
        throw ErroDeEntrada(QStringLiteral("nenhum documento da loja %1 foi exportado com a NF-e %2: não foi registrada.")
                                .arg(emissora)
                                .arg(nfe));
    // Choosing one would tie the key to a document that may be the wrong one, so the candidates
    // are named and the choice is left to the user.
    if (achados.size() > 1) {
        QStringList nomes;
        for (const DocumentoEmitido& d : achados)
            nomes << NomeNotaEmitida(d);
        throw ErroDeEntrada(QStringLiteral("a NF-e %1 da loja %2 foi exportada em mais de um documento (%3): registre a chave "
                                           "na lista do documento certo. Não foi registrada.")
                                .arg(nfe)
                                .arg(emissora, nomes.join(QStringLiteral(", "))));
    }
    return achados.front();
}

// A cancellation's event: the document of its key is marked cancelled, its key and its note kept.
QString RegistraCancelamento(Transaction& t, const NoXmlNfe& evento, const QByteArray& bytes)
{
    // Other events share the same root element, so the type is what separates a cancellation
    // (110111) from them.
    const QString tipo = evento.le(QStringLiteral("evento/infEvento/tpEvento")).trimmed();
    if (tipo != QLatin1String("110111"))
        throw ErroDeEntrada(QStringLiteral("é um evento (%1) que não é o cancelamento de uma NF-e: nada foi registrado.")
                                .arg(tipo.isEmpty() ? QStringLiteral("sem tipo") : tipo));
    const QString situacao = evento.le(QStringLiteral("retEvento/infEvento/cStat")).trimmed();
    const QString chave = CaracteresCnpj(evento.le(QStringLiteral("evento/infEvento/chNFe")));
    // Asking for a cancellation is not enough: only these two answers count as registered by
    // Sefaz, and a missing answer is refused like any other.
    if (situacao != QLatin1String("135") && situacao != QLatin1String("155"))
        throw ErroDeEntrada(QStringLiteral("o cancelamento da NF-e de chave %1 não foi registrado pela Sefaz (situação %2: %3): "
                                           "nada foi registrado.")
                                .arg(chave, situacao.isEmpty() ? QStringLiteral("sem situação") : situacao,
                                     evento.le(QStringLiteral("retEvento/infEvento/xMotivo")).trimmed()));
    Query q(t.database(), t);
    q.setSql(QStringLiteral("select DOCUMENTO, CDLOJA, NUMERO from NFEAUTORIZADA where CHV_NFE = :CHAVE with lock"));
    q.setParam(QStringLiteral("CHAVE"), chave);
    q.open();
    // A row whose DOCUMENTO code is not in kTipos is treated like a missing one, since no header
    // could be found for it. Purchases have no registry row, so their cancellations end here too.
    const TipoNotaEmitida* k = q.eof() ? nullptr : tipoDoCodigo(q.field(0).asString().trimmed());
    if (!k)
        throw ErroDeEntrada(QStringLiteral("cancela a NF-e de chave %1, que não está registrada em nenhum documento: leia antes "
                                           "o XML da nota autorizada. Nada foi registrado.")
                                .arg(chave));
    const DocumentoEmitido d{k->tipo, q.field(1).asString().trimmed(), q.field(2).asInteger()};
    q.close();
    Query w(t.database(), t);
    // The whole event file is kept beside the note's own XML, which is left untouched. Reading the
    // same cancellation again writes the same marks.
    w.setSql(QStringLiteral("update NFEAUTORIZADA set CANCELADA = 'S', XMLCANCELAMENTO = :XML where CHV_NFE = :CHAVE"));
    w.setParam(QStringLiteral("XML"), bytes);
    w.setParam(QStringLiteral("CHAVE"), chave);
    w.execSql();
    Query u(t.database(), t);
    // The key is part of the condition as well, so a header that does not hold this key is not
    // marked cancelled.
    u.setSql(QStringLiteral("update %1 set CANCELADO = 'S' where %2 and CHV_NFE = :CHAVE")
                 .arg(QLatin1String(k->tabela), condicao(*k)));
    parametros(u, *k, d.loja, d.numero);
    u.setParam(QStringLiteral("CHAVE"), chave);
    u.execSql();
    return QStringLiteral("cancelamento da NF-e d%1 registrado (a chave %2 fica com o documento)").arg(NomeNotaEmitida(d), chave);
}

// One file: what it recorded, or the refusal (ErroDeEntrada) of why not.
QString LeArquivo(Transaction& t, const Emissoras& emissoras, const QByteArray& bytes)
{
    // The checks go from the file itself to the company's data: kind of file, content,
    // authorisation, environment, key, issuer, number. The database is searched for the document
    // only once the file agrees with itself.
    const NoXmlNfe documento = LeXmlNfe(bytes);
    // A cancellation has a root element of its own and no infNFe, so it must leave before the
    // search for one refuses it.
    if (documento.nome == QLatin1String("procEventoNFe"))
        return RegistraCancelamento(t, documento, bytes);
    const NoXmlNfe* inf = InfNfeDoXml(documento);
    if (!inf)
        throw ErroDeEntrada(QStringLiteral("não é uma NF-e (o elemento principal é <%1>).").arg(documento.nome));
    if (const QString recusa = RecusaConteudoXmlNfe(documento); !recusa.isEmpty())
        throw ErroDeEntrada(recusa);
    const QString numero = inf->le(QStringLiteral("ide/nNF")).trimmed();
    const NoXmlNfe* protocolo = ProtocoloDoXml(documento);
    if (!protocolo)
        throw ErroDeEntrada(QStringLiteral("a NF-e %1 não tem o protocolo de autorização (não é o arquivo autorizado que o "
                                           "programa emissor grava): não foi registrada.")
                                .arg(numero));
    const QString situacao = protocolo->le(QStringLiteral("infProt/cStat")).trimmed();
    // Only situation 100 is taken as authorised. A protocol can also carry a rejection, whose
    // reason is shown in the refusal.
    if (situacao != QLatin1String("100"))
        throw ErroDeEntrada(QStringLiteral("a NF-e %1 não foi autorizada (situação %2: %3): não foi registrada.")
                                .arg(numero, situacao.isEmpty() ? QStringLiteral("sem situação") : situacao,
                                     protocolo->le(QStringLiteral("infProt/xMotivo")).trimmed()));
    const QString chave = CaracteresCnpj(protocolo->le(QStringLiteral("infProt/chNFe")));
    // A note of the test environment is no note of the store's books.
    if (inf->le(QStringLiteral("ide/tpAmb")).trimmed() == QLatin1String("2") ||
        protocolo->le(QStringLiteral("infProt/tpAmb")).trimmed() == QLatin1String("2"))
        throw ErroDeEntrada(QStringLiteral("a NF-e %1 foi autorizada no ambiente de homologação (testes), sem valor fiscal: não "
                                           "foi registrada.")
                                .arg(numero));
    // The file is the note of its protocol's key, whole: its Id, its model and series say the same.
    const QString doId = ChaveDoIdNfe(inf->atributo(QStringLiteral("Id")));
    // Tested before the comparison below: an empty Id and an empty key in the protocol would
    // otherwise be equal and pass.
    if (doId.isEmpty())
        throw ErroDeEntrada(QStringLiteral("a NF-e %1 não tem a chave de acesso no atributo Id de infNFe (não é o arquivo "
                                           "autorizado que o programa emissor grava): não foi registrada.")
                                .arg(numero));
    if (chave != doId)
        throw ErroDeEntrada(QStringLiteral("a chave de acesso da autorização (%1) não é a da nota (%2): não foi registrada.")
                                .arg(chave, doId));
    const QString modelo = inf->le(QStringLiteral("ide/mod")).trimmed();
    const QString serie = inf->le(QStringLiteral("ide/serie")).trimmed();
    // In the 44-character key the model is at offset 20 (two places) and the series at offset 22
    // (three). The series is compared as a number, so "0" agrees with "000"; since an empty text
    // also converts to 0, it is refused separately.
    if (modelo != chave.mid(20, 2) || serie.toInt() != chave.mid(22, 3).toInt() || serie.isEmpty())
        throw ErroDeEntrada(QStringLiteral("a NF-e %1 diz modelo %2 e série %3, e a chave de acesso %4 diz modelo %5 e série %6: "
                                           "não foi registrada.")
                                .arg(numero, modelo.isEmpty() ? QStringLiteral("(vazio)") : modelo,
                                     serie.isEmpty() ? QStringLiteral("(vazia)") : serie, chave, chave.mid(20, 2),
                                     QString::number(chave.mid(22, 3).toInt())));
    const QString cnpj = CaracteresCnpj(inf->le(QStringLiteral("emit/CNPJ")));
    const QString emissora = emissoras.loja(cnpj);
    if (emissora.isEmpty())
        throw ErroDeEntrada(QStringLiteral("a NF-e %1 foi emitida pelo CNPJ %2, que não é de nenhuma loja da empresa: não foi "
                                           "registrada.")
                                .arg(numero, cnpj.isEmpty() ? QStringLiteral("(vazio)") : cnpj));
    bool ok = false;
    // toInt gives 0 on text or on a number too large for an int, and ok tells that apart; zero and
    // negative numbers are refused as well.
    const int nfe = numero.toInt(&ok);
    if (!ok || nfe <= 0)
        throw ErroDeEntrada(QStringLiteral("o número da NF-e (%1) não é um número: não foi registrada.").arg(numero));
    const DocumentoEmitido d = DocumentoDaNota(t, emissora, nfe);
    const QString prot = protocolo->le(QStringLiteral("infProt/nProt")).trimmed();
    // Calls Registra directly, not RegistraChaveNfe, because LeXmlsAutorizadosNfe translates the
    // DbError of everything a file does, the cancellation's included.
    const bool novo =
        Registra(t, d, {chave, prot, MomentoDaAutorizacao(protocolo->le(QStringLiteral("infProt/dhRecbto"))), bytes});
    return QStringLiteral("NF-e %1 d%2 (chave %3, protocolo %4)%5")
        .arg(numero, NomeNotaEmitida(d), chave, prot, novo ? QString() : QStringLiteral(", que já estava registrada"));
}

} // namespace

// Registers one key in the caller's transaction and does not commit: the caller does, or rolls
// back on a refusal. Database errors for a held row or a repeated key become messages that name
// the document.
void RegistraChaveNfe(Transaction& transacao, const DocumentoEmitido& documento, const AutorizacaoNfe& autorizacao)
{
    try {
        Registra(transacao, documento, autorizacao);
    } catch (const DbError& e) {
        TrataErroDoRegistro(e, NomeNotaEmitida(documento), autorizacao.chave);
    }
}

// Reads a folder file by file, each with its own commit, so a refused file does not undo those
// before it. The commits are of the given transaction, so work the caller left pending in it is
// committed with the first file recorded.
LeituraXmlNfe LeXmlsAutorizadosNfe(Transaction& t, const QString& pasta)
{
    const QDir dir(pasta);
    if (pasta.trimmed().isEmpty() || !dir.exists())
        throw ErroDeEntrada(QStringLiteral("A pasta %1 não existe: nada foi registrado.").arg(pasta));
    LeituraXmlNfe r;
    // The transaction must be active before the stores are read and the first savepoint is set.
    t.ensureStarted();
    const Emissoras emissoras = LeEmissoras(t);
    // Files are taken in name order. A cancellation whose name comes before its note's is refused
    // in this run and has to be read again once the note is registered.
    for (const QFileInfo& arquivo : dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        const QString nome = arquivo.fileName();
        try {
            // The size is checked before readAll, so an oversized file is never loaded into
            // memory.
            if (arquivo.size() > kTamanhoMaximoXmlNfe)
                throw ErroDeEntrada(QStringLiteral("o arquivo é grande demais para uma NF-e."));
            QFile f(arquivo.filePath());
            if (!f.open(QIODevice::ReadOnly))
                throw ErroDeEntrada(QStringLiteral("o arquivo não pôde ser lido (%1).").arg(f.errorString()));
            const QByteArray bytes = f.readAll();
            QString feito;
            {
                // A refused file takes back its own writes only, in the transaction given.
                Savepoint arquivoLido(t, QStringLiteral("XML_AUTORIZADO"));
                // Translated inside the savepoint's scope, so the error leaves as an ErroDeEntrada
                // that says what happened, and the savepoint is left unreleased on the way out.
                try {
                    feito = LeArquivo(t, emissoras, bytes);
                } catch (const DbError& e) {
                    TrataErroDoRegistro(e, QStringLiteral("a nota do arquivo"), QString());
                }
                // Reached only when LeArquivo succeeded; any exception skips it and the file's
                // writes are taken back.
                arquivoLido.release();
            }
            // Each file is committed by itself, in the transaction given: the session's commit
            // point is the main transaction's, which need not be this one.
            try {
                // commitRetaining makes the file's writes permanent and keeps the transaction open
                // for the next file. If it fails, the transaction is rolled back and the reading
                // stops, since the following files would have nothing to run in; a failure of the
                // rollback itself is ignored so the report still reaches the user.
                t.commitRetaining();
            } catch (const DbError&) {
                try {
                    t.rollback();
                } catch (const DbError&) {
                }
                r.naoRegistrados << nome + QStringLiteral(": a gravação falhou; a leitura parou aqui.");
                break;
            }
            // Listed only after the commit, so the report names no file as registered whose writes
            // were not made permanent.
            r.registrados << nome + QStringLiteral(": ") + feito;
        } catch (const std::exception& e) {
            // Only an ErroDeEntrada carries its text as a QString; other exceptions offer what(),
            // in the local encoding. Either way the loop goes on to the next file.
            const auto* erro = dynamic_cast<const ErroDeEntrada*>(&e);
            r.naoRegistrados << nome + QStringLiteral(": ") + (erro ? erro->mensagem() : QString::fromLocal8Bit(e.what()));
        }
    }
    return r;
}

QString RelatorioXmlsNfe(const LeituraXmlNfe& leitura)
{
    // Both lists empty means no *.xml file was found, because each file read ends in one list or
    // the other.
    if (leitura.registrados.isEmpty() && leitura.naoRegistrados.isEmpty())
        return QStringLiteral("Nenhum arquivo XML foi encontrado na pasta.");
    QString texto;
    // Lines are separated by a carriage return alone. When nothing was registered the first part
    // says so, and the refusals, if there are any, still follow with their reasons.
    texto += leitura.registrados.isEmpty() ? QStringLiteral("Nenhuma NF-e foi registrada.")
                                           : QStringLiteral("Registradas:\r") + leitura.registrados.join(QStringLiteral("\r"));
    if (!leitura.naoRegistrados.isEmpty())
        texto += QStringLiteral("\r\rNão registrados:\r") + leitura.naoRegistrados.join(QStringLiteral("\r"));
    return texto;
}

// Hands the two operations to the service declared elsewhere, so its users reach them without
// calling this code directly.
void RegistraChavesNfe()
{
    RegistraServicoChavesNfe({[](Transaction& t, const DocumentoEmitido& d, const QString& chave) {
                                  // A typed key comes without protocol, date or XML; the empty
                                  // values tell Registra to keep whatever is already recorded.
                                  RegistraChaveNfe(t, d, {chave, QString(), QDateTime(), QByteArray()});
                              },
                              [](Transaction& t, const QString& pasta) {
                                  return RelatorioXmlsNfe(LeXmlsAutorizadosNfe(t, pasta));
                              }});
}

} // namespace nfe
