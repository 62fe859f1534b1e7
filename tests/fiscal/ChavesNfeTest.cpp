// The keys of the notes the store issued, on a real database: each kind of document takes the key of
// the note its list exported, every part of the key checked (nothing recorded on a refusal), one key
// a document and one document a key, also from two workstations at once; the issuing program's
// folder of authorised files read with authorised, rejected, foreign and broken files, and the
// cancellation that keeps the key; a purchase's key checked against its own header.
#include "core/ErroAplicacao.h"
#include "core/NotasEmitidas.h"
#include "core/Sessao.h"
#include "db/Database.h"
#include "db/Query.h"
#include "consign/DevolucaoConsignacao.h"
#include "consign/LancamentoConsignacao.h"
#include "fiscal/nfe/ChavesNfe.h"
#include "returns/DevolucaoVenda.h"
#include "returns/LancamentoDevCompras.h"
#include "sales/ExclusaoVenda.h"
#include "sales/OutrasMovimentacoes.h"
#include "tests/purchases/NotaXmlTeste.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// The digits of store 001's CNPJ, which the fixture writes into LOJA with punctuation
// (11.222.333/0001-81): a key fits the store only if the comparison looks at the digits alone. The
// other two are stored bare, for store 002 and supplier 3.
const char* const kLoja = "11222333000181";
const char* const kOutraLoja = "33000167000101";
const char* const kFornecedor = "60701190000104";

// The key the issuing program gives the store's note of that number (series 0, model 55).
QString chave(int numero, const char* emitente = kLoja, int serie = 0, const char* modelo = "55")
{
    // The "2612" is fixed, so the same arguments always give the same key, and a test rebuilds the
    // key it expects with chave(12) instead of storing it.
    return ChaveNotaXml(emitente, numero, "2612", serie, modelo);
}

// The authorised file the issuing program writes: the note with its protocol.
QByteArray autorizada(const QString& chaveNota, int numero, const char* emitente = kLoja, const char* situacao = "100",
                      const char* motivo = "Autorizado o uso da NF-e")
{
    // The key goes into both the Id of infNFe and chNFe, and the number into both nNF and the end
    // of the protocol: note 12 has protocol 135260000012. Model 55 and series 0 are written as
    // they are, whatever the key says, so a key of another series makes a file that contradicts
    // itself.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc versao=\"4.00\" "
                          "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe versao=\"4.00\" Id=\"NFe%1\"><ide>"
                          "<mod>55</mod><serie>0</serie><nNF>%2</nNF></ide><emit><CNPJ>%3</CNPJ></emit><dest>"
                          "<CPF>12345678909</CPF></dest></infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb>"
                          "<chNFe>%1</chNFe><dhRecbto>2026-12-17T10:20:30-03:00</dhRecbto><nProt>1352600000%2</nProt>"
                          "<cStat>%4</cStat><xMotivo>%5</xMotivo></infProt></protNFe></nfeProc>")
        .arg(chaveNota)
        .arg(numero)
        .arg(QLatin1String(emitente), QLatin1String(situacao), QString::fromUtf8(motivo))
        .toUtf8();
}

QByteArray cancelamento(const QString& chaveNota, const char* situacao = "135")
{
    // With the default 135 the reader records the cancellation; the folder test passes 573 to get
    // one that it must leave out.
    return CancelamentoNotaXml(chaveNota, situacao);
}

// Each test builds its own fixture, with its own database. The exported documents of store 001
// have a note number each, 12 to 17, so chave(n) fits just one of them until a test changes a
// number. Sale 11 has no number, as not yet exported, and store 002 has a sale 10 with note 12
// too, which only the issuer's CNPJ in the key tells from store 001's.
class ChavesNfeTest : public ::testing::Test {
protected:
    ChavesNfeTest()
    {
        // The purchase is the one header with its own MODELO and SERIE (55 and 1), so its key must
        // be built with series 1 while the store's own notes use series 0. Consignment return 8
        // points to consignment 7, which matters for the order of deletion.
        banco.exec(QStringLiteral(
            "insert into LOJA (CDLOJA, RAZAO, CGC) values ('001', 'LUMBRANO LTDA', '11.222.333/0001-81');"
            "insert into LOJA (CDLOJA, RAZAO, CGC) values ('002', 'FILIAL LTDA', '%1');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, CGC) values (3, 'QUIMICA SA', 'QUIMICA', '%2');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, NFE) values ('001', 10, 'V', 1, 12);"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, NFE) values ('001', 11, 'V', 1, null);"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, NFE) values ('001', 20, 'C', 1, 13);"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, NFE) values ('002', 10, 'V', 1, 12);"
            "insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, NFE) values ('001', 5, 1, '10', '2026-12-17', 14);"
            "insert into CABDEVCOMPRAS (CDLOJA, NBOLETO, CDFRN, NF, DTDEVOL, NFE) values ('001', 6, 3, '4321', '2026-12-17', 15);"
            "insert into CABCONSIG (NDOCUM, LOJAORIG, LOJADEST, NFE) values (7, '001', '002', 16);"
            "insert into CABDEVCONSIG (NDOCUM, NDOCUM1, LOJAORIG, LOJADEST, NFE) values (8, 7, '001', '002', 17);"
            "insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, MODELO, SERIE) values (3, '4321', '001', '55', '1');")
                       .arg(QLatin1String(kOutraLoja), QLatin1String(kFornecedor)));
        // Committed so that the rollback after a refusal does not take these rows away, and so
        // that a second connection can see them.
        banco.db().defaultTransaction().commitRetaining();
    }

    Transaction& t() { return banco.db().defaultTransaction(); }

    // A deletion in the default transaction: its refusal's text (rolled back), empty when it went
    // (committed).
    QString excluiNaTransacao(const std::function<void()>& exclui)
    {
        // Only ErroDeEntrada counts as a refusal; an exception of another type leaves the helper
        // and fails the test. Both ways out use the retaining form, so the next case can go on in
        // the same transaction.
        try {
            exclui();
        } catch (const ErroDeEntrada& e) {
            t().rollbackRetaining();
            return e.mensagem();
        }
        t().commitRetaining();
        return QString();
    }
    // The refusal of a deletion while the document's note (number `nfe`) is in force.
    static QString recusaEmVigor(const DocumentoEmitido& d, int nfe)
    {
        // The key is rebuilt with chave(nfe), so this text fits only notes of store 001 with model
        // 55 and series 0, as every one recorded through these cases is.
        return QStringLiteral("A NF-e %1 d%2 foi autorizada (chave %3) e está em vigor: cancele-a no programa emissor e registre "
                              "o cancelamento antes de excluir.")
            .arg(nfe)
            .arg(NomeNotaEmitida(d), chave(nfe));
    }

    // Records in the default transaction and commits; the refusal's text, empty when recorded.
    QString registra(const DocumentoEmitido& d, const QString& c)
    {
        try {
            // Only the key is given, with protocol, date and file left empty, as for a key typed
            // by hand; the folder tests are the ones that fill the rest.
            nfe::RegistraChaveNfe(t(), d, {c, QString(), QDateTime(), QByteArray()});
        } catch (const ErroDeEntrada& e) {
            // The rollback also drops whatever the test left uncommitted in this transaction, so a
            // test that changes rows must commit them before it calls registra.
            t().rollbackRetaining();
            return e.mensagem();
        }
        t().commitRetaining();
        return QString();
    }

    // Each row comes back as one string with its columns joined by "|", the form the expected
    // values are written in.
    QStringList gravado(const QString& sql)
    {
        Query q(banco.db());
        q.setSql(sql);
        q.open();
        return LinhasDaConsulta(q);
    }

    QStringList chaves()
    {
        // A picture of every key in the database, one line a document, with "-" where there is
        // none. The prefix tells the tables apart, and R marks the rows of NFEAUTORIZADA: sale 10
        // with its key gives "V00110V|key" and "RVENDA00110|key". The sort makes two pictures
        // comparable with a plain equality, which is how the tests prove that nothing changed.
        return gravado(QStringLiteral(
            "select 'V' || CDLOJA || NBOLETO || TBOLETO, coalesce(CHV_NFE, '-') from CABVENDAS union all "
            "select 'DV' || NBOLETO, coalesce(CHV_NFE, '-') from CABDEVVENDAS union all "
            "select 'DC' || NBOLETO, coalesce(CHV_NFE, '-') from CABDEVCOMPRAS union all "
            "select 'CG' || NDOCUM, coalesce(CHV_NFE, '-') from CABCONSIG union all "
            "select 'DG' || NDOCUM, coalesce(CHV_NFE, '-') from CABDEVCONSIG union all "
            "select 'C' || NDOCUM, coalesce(CHV_NFE, '-') from CABCOMPRAS union all "
            "select 'R' || DOCUMENTO || CDLOJA || NUMERO, CHV_NFE from NFEAUTORIZADA order by 1"));
    }

    TestDatabase banco;
    UiScript script;
};

// Sale 10 of store 001 was exported as note 12, so chave(12) is the key that fits it.
const DocumentoEmitido kVenda{NotaEmitida::Venda, QStringLiteral("001"), 10};

TEST_F(ChavesNfeTest, EveryKindOfDocumentTakesTheKeyOfTheNoteItsListExported)
{
    struct Caso {
        DocumentoEmitido documento;
        int nfe;
        // The document's label in chaves(), without the key: "DV5" is the sale return 5.
        const char* linha;
        // The label of the row that the recording adds to NFEAUTORIZADA: R, the kind, the store
        // and the number, so return 5 of store 001 is "RDEVVENDA0015".
        const char* registro;
    };
    const Caso casos[] = {
        {kVenda, 12, "V00110V", "RVENDA00110"},
        {{NotaEmitida::OutraMovimentacao, QStringLiteral("001"), 20}, 13, "V00120C", "ROUTRAMOV00120"},
        {{NotaEmitida::DevolucaoVenda, QStringLiteral("001"), 5}, 14, "DV5", "RDEVVENDA0015"},
        {{NotaEmitida::DevolucaoCompra, QStringLiteral("001"), 6}, 15, "DC6", "RDEVCOMPRA0016"},
        {{NotaEmitida::Consignacao, QStringLiteral("001"), 7}, 16, "CG7", "RCONSIG0017"},
        {{NotaEmitida::DevolucaoConsignacao, QStringLiteral("001"), 8}, 17, "DG8", "RDEVCONSIG0018"},
    };
    // The cases share one database and pile up; that works because each note number belongs to one
    // document of the store.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        const QString k = chave(c.nfe);
        EXPECT_EQ(registra(c.documento, k), QString());
        // Taken after the first recording, so it serves twice: to find the key on the header and
        // in the record, and as the state the repeated recording must leave as it is.
        const QStringList todas = chaves();
        EXPECT_TRUE(todas.contains(QLatin1String(c.linha) + QLatin1Char('|') + k)) << todas.join(" / ").toStdString();
        EXPECT_TRUE(todas.contains(QLatin1String(c.registro) + QLatin1Char('|') + k)) << todas.join(" / ").toStdString();
        // The same key again changes nothing and is no refusal.
        EXPECT_EQ(registra(c.documento, k), QString());
        EXPECT_EQ(chaves(), todas);
    }
    // The other store's sale of the same number kept its own row untouched.
    EXPECT_EQ(gravado(QStringLiteral("select coalesce(CHV_NFE, '-') from CABVENDAS where CDLOJA = '002'")), QStringList{"-"});
}

// A document whose note the authority holds in force is not deleted, by any of the deletion rules
// the lists run: the refusal names the note and its key and nothing is deleted; once its
// cancellation is read from the issuing program's folder, the deletion goes on.
TEST_F(ChavesNfeTest, ADocumentWhoseNoteIsInForceIsDeletedOnlyOnceItsCancellationIsRecorded)
{
    struct Caso {
        DocumentoEmitido documento;
        int nfe;
        const char* linha;
        // Kept as a function because each case is run twice, first to be refused and later to go
        // through.
        std::function<void()> exclui;
    };
    // Sale return 5 is listed twice because two deletion rules can remove it and both must respect
    // the note. The order matters too: the last loop walks the list backwards, so a document that
    // others return must stand before its returns.
    const Caso casos[] = {
        {kVenda, 12, "V00110V", [&] { ExcluiVendaGravada(t(), QStringLiteral("001"), 10, QStringLiteral("ANA")); }},
        {{NotaEmitida::OutraMovimentacao, QStringLiteral("001"), 20}, 13, "V00120C",
         [&] { ExcluiOutraMovimentacao(t(), QStringLiteral("001"), 20); }},
        {{NotaEmitida::DevolucaoVenda, QStringLiteral("001"), 5}, 14, "DV5",
         [&] { ExcluiDevolucaoVenda(t(), QStringLiteral("001"), 5); }},
        {{NotaEmitida::DevolucaoVenda, QStringLiteral("001"), 5}, 14, "DV5",
         [&] { RemoveDevolucaoVendaSemItens(t(), QStringLiteral("001"), 5); }},
        {{NotaEmitida::DevolucaoCompra, QStringLiteral("001"), 6}, 15, "DC6",
         [&] { ExcluiDevolucaoCompra(t(), QStringLiteral("001"), 6); }},
        {{NotaEmitida::Consignacao, QStringLiteral("001"), 7}, 16, "CG7", [&] { ExcluiConsignacao(t(), 7, QStringLiteral("ANA")); }},
        {{NotaEmitida::DevolucaoConsignacao, QStringLiteral("001"), 8}, 17, "DG8", [&] { ExcluiDevConsignacao(t(), 8); }},
    };
    const auto exclui = [&](const Caso& c) { return excluiNaTransacao(c.exclui); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        const QString k = chave(c.nfe);
        // On the second entry of return 5 the key is already there; recording the same key again
        // is no refusal, so the assertion still holds.
        ASSERT_EQ(registra(c.documento, k), QString());
        const QStringList antes = chaves();
        EXPECT_EQ(exclui(c), recusaEmVigor(c.documento, c.nfe));
        EXPECT_EQ(chaves(), antes) << "nothing deleted";
    }
    // The cancellations read from the folder: each document may go.
    QTemporaryDir pasta;
    // One file for each note from 12 to 17. The QFile ends with each turn of the loop, which
    // closes it and writes its content out before the folder is read.
    for (int nfe = 12; nfe <= 17; ++nfe) {
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("canc-%1.xml").arg(nfe)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cancelamento(chave(nfe)));
    }
    // Six files for seven cases, since both entries of return 5 share note 14.
    ASSERT_EQ(nfe::LeXmlsAutorizadosNfe(t(), pasta.path()).registrados.size(), 6);
    // The returns before the sale and the consignment they return.
    for (auto it = std::rbegin(casos); it != std::rend(casos); ++it) {
        const Caso& c = *it;
        SCOPED_TRACE(c.linha);
        // Walking backwards, RemoveDevolucaoVendaSemItens deletes return 5 first, and
        // ExcluiDevolucaoVenda then meets a document that is already gone: this too must end
        // without a refusal.
        EXPECT_EQ(exclui(c), QString());
        // The "|" after the label keeps the match to the header's own line. The R lines have other
        // labels, so a record left in NFEAUTORIZADA would not disturb this check.
        EXPECT_FALSE(chaves().join(u' ').contains(QLatin1String(c.linha) + QLatin1Char('|'))) << "deleted";
    }
}

// One item of a document whose note is in force is no more deleted than the document: the other
// movement's and the consignment's item deletion and a return's save that leaves a stored item out
// are refused with the same words and keep the item; once the cancellation is read, it goes.
TEST_F(ChavesNfeTest, AnItemOfADocumentWhoseNoteIsInForceIsDeletedOnlyOnceItsCancellationIsRecorded)
{
    // Each of the four documents gets exactly one item, so the counts below can only go from 1 to
    // 0.
    banco.exec(QStringLiteral(
        "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('A1', 'ACIDO', 'LT');"
        "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT) values"
        " ('001', 20, 'C', 1, 'A1', '', 1, 10);"
        "insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL) values (7, 'A1', 2, 0);"
        "insert into DEVMERCVENDAS (NBOLETO, CDLOJA, ITEM, CDMRC, COR, QUANTIDADE, PRUNIT, NBOLETOVENDA) values"
        " (5, '001', 1, 'A1', '', 1, 10, 10);"
        "insert into DEVMERC (NBOLETO, CDMRC, COR, QUANTIDADE, PRUNIT, CDLOJA) values (6, 'A1', '', 1, 10, '001');"));
    t().commitRetaining();
    // A fixed moment instead of the clock, so a run does not depend on the day it is made.
    const QDateTime agora(QDate(2026, 12, 17), QTime(11, 0));
    // The return's header is filled only as far as its save needs here; the item is deleted by
    // saving the return with empty lists, not by a deletion call.
    CabecalhoDevolucaoVenda devolucao;
    devolucao.numero = 5;
    devolucao.loja = QStringLiteral("001");
    devolucao.usuario = QStringLiteral("ANA");
    DevolucaoCompra devolucaoCompra;
    devolucaoCompra.numero = 6;
    devolucaoCompra.loja = QStringLiteral("001");
    struct Caso {
        DocumentoEmitido documento;
        int nfe;
        const char* itens;   // the document's items
        std::function<void()> exclui;
    };
    const Caso casos[] = {
        {{NotaEmitida::OutraMovimentacao, QStringLiteral("001"), 20}, 13,
         "select count(*) from MERCVENDAS where NBOLETO = 20 and TBOLETO = 'C'",
         [&] { ExcluiItemOutraMovimentacao(t(), QStringLiteral("001"), 20, 1, nullptr, QStringLiteral("ANA"), agora); }},
        {{NotaEmitida::DevolucaoVenda, QStringLiteral("001"), 5}, 14, "select count(*) from DEVMERCVENDAS where NBOLETO = 5",
         [&] { GravaDevolucaoVenda(t(), devolucao, {}, {}); }},
        {{NotaEmitida::DevolucaoCompra, QStringLiteral("001"), 6}, 15, "select count(*) from DEVMERC where NBOLETO = 6",
         [&] {
             // The first list is empty and the second holds A1 as it is stored (quantity 1, price
             // 10), so this save leaves the stored item out, which amounts to deleting it.
             GravaProdutosDevCompra(t(), devolucaoCompra, {}, {{QStringLiteral("A1"), QString(), QString(), 1, 10, 0}},
                                    QStringLiteral("ANA"), agora);
         }},
        {{NotaEmitida::Consignacao, QStringLiteral("001"), 7}, 16, "select count(*) from CONSIG_ITENS where NDOCUM = 7",
         [&] { ExcluiItemConsignacao(t(), 7, QStringLiteral("A1"), nullptr, QStringLiteral("ANA"), agora); }},
    };
    const auto exclui = [&](const Caso& c) { return excluiNaTransacao(c.exclui); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.itens);
        const QString k = chave(c.nfe);
        ASSERT_EQ(registra(c.documento, k), QString());
        EXPECT_EQ(exclui(c), recusaEmVigor(c.documento, c.nfe));
        // Read after the helper has rolled back, so this shows what the caller is left with once a
        // refusal has been handled.
        EXPECT_EQ(gravado(QLatin1String(c.itens)), QStringList{"1"}) << "the item kept";
    }
    QTemporaryDir pasta;
    for (const Caso& c : casos) {
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("canc-%1.xml").arg(c.nfe)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cancelamento(chave(c.nfe)));
    }
    ASSERT_EQ(nfe::LeXmlsAutorizadosNfe(t(), pasta.path()).registrados.size(), 4);
    // Here the cases can run in the listed order: only items go, the documents stay, and no case
    // removes what a later one needs.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.itens);
        EXPECT_EQ(exclui(c), QString());
        EXPECT_EQ(gravado(QLatin1String(c.itens)), QStringList{"0"}) << "the item deleted";
    }
}

// Each case spoils one part of a key that is otherwise right, so the refusal can only be about
// that part. The keys of another store, model, series or number come from chave() with a valid
// check digit; otherwise they would be refused for the digit before the part under test was
// reached.
TEST_F(ChavesNfeTest, EachPartOfTheKeyThatIsNotTheExportedNoteIsNamedAndNothingIsRecorded)
{
    const QString certa = chave(12);
    QString digitoErrado = certa;
    // The check digit is the last of the 44 places, index 43. Adding 1 modulo 10 always gives a
    // different digit (4 becomes 5, 9 becomes 0) and leaves the other parts right.
    digitoErrado[43] = QChar(u'0' + (certa[43].digitValue() + 1) % 10);
    struct Caso {
        const char* nome;
        QString chave;
        // The text without its last sentence: " Nada foi gravado." is the same for all cases and
        // is added at the comparison.
        QString recusa;
    };
    const Caso casos[] = {
        {"faltando um dígito", certa.left(43),
         QStringLiteral("A chave de acesso da NF-e tem 44 dígitos (a informada tem 43 caracteres: %1).").arg(certa.left(43))},
        {"dígito verificador", digitoErrado,
         QStringLiteral("O dígito verificador da chave de acesso %1 não confere: a chave foi digitada ou lida errada.")
             .arg(digitoErrado)},
        {"CNPJ de outra loja", chave(12, kOutraLoja),
         QStringLiteral("O CNPJ/CPF do emitente na chave de acesso (%1) não é o da loja 001 (%2).")
             .arg(QLatin1String(kOutraLoja), QLatin1String(kLoja))},
        {"modelo 65", chave(12, kLoja, 0, "65"), QStringLiteral("O modelo na chave de acesso (65) não é o modelo da nota (55).")},
        {"série 1", chave(12, kLoja, 1), QStringLiteral("A série na chave de acesso (1) não é a série da nota (0).")},
        {"outro número", chave(13), QStringLiteral("O número na chave de acesso (13) não é o número da nota (12).")},
    };
    const QStringList antes = chaves();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(registra(kVenda, c.chave), c.recusa + QStringLiteral(" Nada foi gravado."));
        EXPECT_EQ(chaves(), antes);
    }
    // Typed in groups of four, or read with the reader's blanks: the same 44 places.
    QString emGrupos;
    // Eleven groups of four, each followed by a blank, so the text has 55 characters and ends in a
    // blank that ChaveDigitadaNfe must drop as well.
    for (int i = 0; i < 44; i += 4)
        emGrupos += certa.mid(i, 4) + QLatin1Char(' ');
    EXPECT_EQ(ChaveDigitadaNfe(emGrupos), certa);
    // The sale still accepts its key after all the refusals, so none of them left anything behind
    // that blocks a later recording.
    EXPECT_EQ(registra(kVenda, ChaveDigitadaNfe(emGrupos)), QString());
}

// To reach the rule under test, each document is first given the note number of the key it is
// offered. Without that the refusal would be about the number and would say nothing of who holds
// the key.
TEST_F(ChavesNfeTest, ADocumentKeepsOneKeyAndAKeyBelongsToOneDocument)
{
    // A return numbered like the sale (a number typed by hand): the key of one is refused on the other.
    banco.exec(QStringLiteral("insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, NFE) values "
                              "('001', 9, 1, '10', '2026-12-17', 12)"));
    t().commitRetaining();
    ASSERT_EQ(registra(kVenda, chave(12)), QString());
    EXPECT_EQ(registra({NotaEmitida::DevolucaoVenda, QStringLiteral("001"), 9}, chave(12)),
              QStringLiteral("A chave de acesso %1 já está registrada na venda 10 da loja 001: nada foi gravado.").arg(chave(12)));
    // A key typed on a header before (by an older program): the same refusal.
    banco.exec(QStringLiteral("update CABDEVVENDAS set CHV_NFE = '%1' where NBOLETO = 5").arg(chave(14)));
    // This key stands only on the header of return 5, with no row in NFEAUTORIZADA, so looking in
    // that table alone would not find its owner.
    t().commitRetaining();
    // Return 9 moves from note 12 to 14, so that chave(14) fits it in every part and only the
    // key's owner is left to object.
    banco.exec(QStringLiteral("update CABDEVVENDAS set NFE = 14 where NBOLETO = 9"));
    t().commitRetaining();
    EXPECT_EQ(registra({NotaEmitida::DevolucaoVenda, QStringLiteral("001"), 9}, chave(14)),
              QStringLiteral("A chave de acesso %1 já está registrada na devolução de venda 5 da loja 001: nada foi gravado.")
                  .arg(chave(14)));
    // The sale's key stays; another is refused.
    banco.exec(QStringLiteral("update CABVENDAS set NFE = 12 where NBOLETO = 11 and CDLOJA = '001'"));
    t().commitRetaining();
    EXPECT_EQ(registra({NotaEmitida::Venda, QStringLiteral("001"), 11}, chave(12)),
              QStringLiteral("A chave de acesso %1 já está registrada na venda 10 da loja 001: nada foi gravado.").arg(chave(12)));
    // The header of sale 10 now says chave(99), while NFEAUTORIZADA still holds chave(12) for it.
    // The recording of chave(12) must be refused on account of the header's key and must not
    // overwrite it.
    banco.exec(QStringLiteral("update CABVENDAS set CHV_NFE = '%1' where NBOLETO = 10 and CDLOJA = '001'").arg(chave(99)));
    t().commitRetaining();
    EXPECT_EQ(registra(kVenda, chave(12)),
              QStringLiteral("A venda 10 já tem a chave de acesso %1: nada foi gravado.").arg(chave(99)));
    EXPECT_EQ(gravado(QStringLiteral("select coalesce(CHV_NFE, '-') from CABDEVVENDAS where NBOLETO = 9")), QStringList{"-"});
    // Not exported yet: nothing to record.
    banco.exec(QStringLiteral("update CABVENDAS set NFE = null where NBOLETO = 11 and CDLOJA = '001'"));
    t().commitRetaining();
    // chave(12) is also held by sale 10, yet the refusal speaks of the export: a document without
    // a note number is turned away before anyone looks for the key's owner.
    EXPECT_EQ(registra({NotaEmitida::Venda, QStringLiteral("001"), 11}, chave(12)),
              QStringLiteral("A NF-e da venda 11 ainda não foi exportada: exporte-a pelo botão da lista, emita-a no programa "
                             "emissor e registre então a chave que ele devolver. Nada foi gravado."));
    // Of all the attempts above only the first recording went through, so a single row may exist.
    EXPECT_EQ(gravado(QStringLiteral("select DOCUMENTO || NUMERO from NFEAUTORIZADA")), QStringList{"VENDA10"});
}

// Both connections run on one thread, and the first commits only after the loop. The second
// recording must therefore give up when it meets the other's uncommitted work: if it waited for
// that commit, the commit could never come.
TEST_F(ChavesNfeTest, TwoWorkstationsRecordingAtOnceGiveNoDocumentTwoKeysAndNoKeyTwoDocuments)
{
    banco.exec(QStringLiteral("insert into CABDEVVENDAS (CDLOJA, NBOLETO, CDCLIE, NF, DTDEVOL, NFE) values "
                              "('001', 9, 1, '10', '2026-12-17', 12)"));
    t().commitRetaining();
    std::unique_ptr<Database> outra = banco.connectAgain();
    Transaction& t2 = outra->defaultTransaction();
    // Started before this side records, so that both transactions are open when the key is
    // written.
    t2.ensureStarted();
    // This workstation holds the sale, not yet committed.
    nfe::RegistraChaveNfe(t(), kVenda, {chave(12), QString(), QDateTime(), QByteArray()});
    struct Caso {
        const char* nome;
        DocumentoEmitido documento;
    };
    // The first case clashes on the sale's own row. The second touches another header, return 9,
    // which has the same note number 12, so the key itself is the only thing the two workstations
    // have in common.
    const Caso casos[] = {
        {"o mesmo documento", kVenda},
        {"a mesma chave em outro documento", {NotaEmitida::DevolucaoVenda, QStringLiteral("001"), 9}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            // Called directly because registra works in the first connection's transaction and
            // would commit or undo the recording held there.
            nfe::RegistraChaveNfe(t2, c.documento, {chave(12), QString(), QDateTime(), QByteArray()});
            ADD_FAILURE() << "the other workstation recorded";
        } catch (const ErroDeEntrada& e) {
            // The refusal speaks of another workstation, not of the document that holds the key as
            // in the test before, because that recording is not committed yet.
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("outra estação"))) << e.mensagem().toStdString();
        }
        // Ends the failed attempt so that the second case starts with nothing pending on this
        // connection.
        t2.rollbackRetaining();
    }
    t().commitRetaining();
    EXPECT_EQ(gravado(QStringLiteral("select NBOLETO || '|' || coalesce(CHV_NFE, '-') from CABDEVVENDAS order by NBOLETO")),
              (QStringList{"5|-", "9|-"}));
    EXPECT_EQ(gravado(QStringLiteral("select DOCUMENTO || NUMERO from NFEAUTORIZADA")), QStringList{"VENDA10"});
}

// An authorised file is the note of its protocol's key as a whole: one without the Id of infNFe, or
// whose Id, model or series say another note than the protocol's key, or of the test environment,
// is named and nothing of it is recorded.
TEST_F(ChavesNfeTest, AFileThatIsNotWhollyTheNoteOfItsProtocolsKeyIsNamedAndNotRecorded)
{
    const QString boa = QString::fromUtf8(autorizada(chave(12), 12));
    // Each case changes one fragment of a good file, on a copy, because replace() edits the string
    // in place. The fragments must match the text of autorizada() exactly: if one is not found,
    // the file stays good, is recorded, and the case fails.
    const struct {
        const char* nome;
        QString conteudo;
        QString motivo;
    } casos[] = {
        {"sem Id", QString(boa).replace(QStringLiteral(" Id=\"NFe%1\"").arg(chave(12)), QString()),
         QStringLiteral("a NF-e 12 não tem a chave de acesso no atributo Id de infNFe (não é o arquivo autorizado que o "
                        "programa emissor grava): não foi registrada.")},
        {"Id de outra nota", QString(boa).replace(QStringLiteral("Id=\"NFe%1\"").arg(chave(12)),
                                                  QStringLiteral("Id=\"NFe%1\"").arg(chave(13))),
         QStringLiteral("a chave de acesso da autorização (%1) não é a da nota (%2): não foi registrada.").arg(chave(12), chave(13))},
        {"série de outra", QString(boa).replace(QStringLiteral("<serie>0</serie>"), QStringLiteral("<serie>1</serie>")),
         QStringLiteral("a NF-e 12 diz modelo 55 e série 1, e a chave de acesso %1 diz modelo 55 e série 0: não foi registrada.")
             .arg(chave(12))},
        {"modelo de outro", QString(boa).replace(QStringLiteral("<mod>55</mod>"), QStringLiteral("<mod>65</mod>")),
         QStringLiteral("a NF-e 12 diz modelo 65 e série 0, e a chave de acesso %1 diz modelo 55 e série 0: não foi registrada.")
             .arg(chave(12))},
        {"homologação", QString(boa).replace(QStringLiteral("<tpAmb>1</tpAmb>"), QStringLiteral("<tpAmb>2</tpAmb>")),
         QStringLiteral("a NF-e 12 foi autorizada no ambiente de homologação (testes), sem valor fiscal: não foi registrada.")},
    };
    const QStringList antes = chaves();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new folder for each case, so the lists of the reading speak of one file only.
        QTemporaryDir pasta;
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("12-procNFe.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo.toUtf8());
        // The file object is still alive when the folder is read, so it must be closed here for
        // its content to be on the disk.
        f.close();
        const nfe::LeituraXmlNfe l = nfe::LeXmlsAutorizadosNfe(t(), pasta.path());
        EXPECT_EQ(l.registrados, QStringList());
        EXPECT_EQ(l.naoRegistrados, QStringList{QStringLiteral("12-procNFe.xml: ") + c.motivo});
        EXPECT_EQ(chaves(), antes);
    }
}

TEST_F(ChavesNfeTest, TheFolderOfAuthorisedFilesRecordsEachNoteOnItsDocumentAndNamesWhatItCouldNot)
{
    QTemporaryDir pasta;
    // The file is closed when the lambda ends, so it is complete before the next step. ASSERT_TRUE
    // leaves only the lambda: after a failed open the test goes on with that file empty or absent.
    const auto grava = [&](const char* nome, const QByteArray& conteudo) {
        QFile f(QDir(pasta.path()).filePath(QLatin1String(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    const QByteArray daVenda = autorizada(chave(12), 12);
    grava("12-procNFe.xml", daVenda);
    // The extension in capitals must be read like the others: this file is expected among those
    // named as not recorded.
    grava("14-procNFe.XML", autorizada(chave(14), 14, kLoja, "302", "Uso Denegado"));
    // It has the same number 12 as the sale's note but the supplier's CNPJ, so matching by number
    // alone would put it on sale 10.
    grava("alheia.xml", autorizada(chave(12, kFornecedor), 12, kFornecedor));
    grava("pagina.xml", "<?xml version=\"1.0\"?><html><body>erro</body></html>");
    grava("cortado.xml", daVenda.left(daVenda.size() / 2));
    grava("hostil.xml", "<?xml version=\"1.0\"?><!DOCTYPE nfeProc [<!ENTITY x \"y\">]><nfeProc>&x;</nfeProc>");
    grava("sem-protocolo.xml", "<?xml version=\"1.0\"?><NFe><infNFe Id=\"NFe1\"><ide><nNF>13</nNF></ide></infNFe></NFe>");
    grava("13.TXT", "B|33||VENDA|");

    const QStringList antes = chaves();
    const nfe::LeituraXmlNfe l = nfe::LeXmlsAutorizadosNfe(t(), pasta.path());
    EXPECT_EQ(l.registrados, QStringList{QStringLiteral("12-procNFe.xml: NF-e 12 da venda 10 (chave %1, protocolo 135260000012)")
                                             .arg(chave(12))});
    // Eight files were written, one is recorded and six are named; 13.TXT is in neither list, as
    // it is not an XML file.
    ASSERT_EQ(l.naoRegistrados.size(), 6) << l.naoRegistrados.join(" / ").toStdString();
    // In order of file name, not in the order they were written, because the loop compares by
    // position. For the cut file and the one with a DOCTYPE only the name is fixed, so their
    // reasons may change without breaking the test.
    const QStringList esperados = {
        QStringLiteral("14-procNFe.XML: a NF-e 14 não foi autorizada (situação 302: Uso Denegado): não foi registrada."),
        QStringLiteral("alheia.xml: a NF-e 12 foi emitida pelo CNPJ %1, que não é de nenhuma loja da empresa: não foi "
                       "registrada.")
            .arg(QLatin1String(kFornecedor)),
        QStringLiteral("cortado.xml: "),
        QStringLiteral("hostil.xml: "),
        QStringLiteral("pagina.xml: não é uma NF-e (o elemento principal é <html>)."),
        QStringLiteral("sem-protocolo.xml: a NF-e 13 não tem o protocolo de autorização (não é o arquivo autorizado que o "
                       "programa emissor grava): não foi registrada."),
    };
    for (int i = 0; i < esperados.size(); ++i)
        EXPECT_TRUE(l.naoRegistrados.value(i).startsWith(esperados[i])) << l.naoRegistrados.value(i).toStdString();
    // The protocol is 1352600000 followed by the note's 12. The file says 10:20:30-03:00 and the
    // column keeps 10:20:30, the clock time as written, without the offset.
    EXPECT_EQ(gravado(QStringLiteral("select CHV_NFE, PROT_NFE, DTAUT_NFE from CABVENDAS where CDLOJA = '001' and NBOLETO = 10")),
              QStringList{chave(12) + QStringLiteral("|135260000012|2026-12-17 10:20:30.000")});
    Query xml(banco.db());
    xml.setSql(QStringLiteral("select XML from NFEAUTORIZADA where CHV_NFE = :C"));
    xml.setParam(QStringLiteral("C"), chave(12));
    xml.open();
    ASSERT_FALSE(xml.eof());
    // Compared byte by byte with what was written to the folder, so a text rebuilt from the parsed
    // XML would not pass.
    EXPECT_EQ(xml.field(0).asBytes(), daVenda) << "the authorised file kept whole";
    xml.close();
    // Nothing else changed: the rejected return and every other document as they were.
    QStringList semVenda = chaves();
    // Takes out the two lines that were meant to change, the sale's and its new record. The
    // picture from before had no R line yet, so there only the sale's line has to go.
    semVenda.removeIf([](const QString& s) { return s.startsWith(QLatin1String("V00110V")) || s.startsWith(QLatin1String("RVENDA")); });
    QStringList antesSemVenda = antes;
    antesSemVenda.removeIf([](const QString& s) { return s.startsWith(QLatin1String("V00110V")); });
    EXPECT_EQ(semVenda, antesSemVenda);

    // Read again: the note is already there and nothing changes; then its cancellation keeps the key.
    const QStringList registradas = chaves();
    // A note that is already there is listed among the recorded ones, with a remark, and not among
    // those that failed.
    EXPECT_EQ(nfe::LeXmlsAutorizadosNfe(t(), pasta.path()).registrados,
              QStringList{QStringLiteral("12-procNFe.xml: NF-e 12 da venda 10 (chave %1, protocolo 135260000012), que já "
                                         "estava registrada")
                              .arg(chave(12))});
    EXPECT_EQ(chaves(), registradas);
    // Empties the folder so that only the cancellations are read next. removeRecursively deletes
    // the folder itself too, so it has to be made again.
    QDir(pasta.path()).removeRecursively();
    QDir().mkpath(pasta.path());
    grava("canc.xml", cancelamento(chave(12)));
    grava("canc-recusado.xml", cancelamento(chave(14), "573"));
    const nfe::LeituraXmlNfe c = nfe::LeXmlsAutorizadosNfe(t(), pasta.path());
    EXPECT_EQ(c.registrados,
              QStringList{QStringLiteral("canc.xml: cancelamento da NF-e da venda 10 registrado (a chave %1 fica com o documento)")
                              .arg(chave(12))});
    EXPECT_EQ(c.naoRegistrados.size(), 1) << c.naoRegistrados.join(" / ").toStdString();
    // The cancellation marks both the header and the NFEAUTORIZADA row, and the key stays on the
    // sale.
    EXPECT_EQ(gravado(QStringLiteral("select CHV_NFE, CANCELADO from CABVENDAS where CDLOJA = '001' and NBOLETO = 10")),
              QStringList{chave(12) + QStringLiteral("|S")});
    EXPECT_EQ(gravado(QStringLiteral("select CANCELADA from NFEAUTORIZADA")), QStringList{"S"});
}

// The folder is read in the transaction it is given, whatever the session's commit point: a refused
// file leaves the caller's own work there as it was, a recorded one is committed there, and the
// session's main transaction is neither committed nor undone.
TEST_F(ChavesNfeTest, TheFolderIsReadAndCommittedInTheTransactionGivenNotTheSessions)
{
    // The session's commit and undo are replaced by counters; both must still be 0 at the end,
    // whatever the reading did in the transaction it was given.
    int gravacoesDaSessao = 0;
    int desfeitasDaSessao = 0;
    FonteSessao fonte;
    fonte.gravaBanco = [&] {
        ++gravacoesDaSessao;
        return true;
    };
    fonte.cancelaEVoltaBanco = [&] { ++desfeitasDaSessao; };
    sessao::Define(fonte);
    // The session's functions are global and hold references to the counters of this test. The
    // guard removes them on every way out, also when an ASSERT returns early, and being declared
    // after the counters it runs before they disappear.
    struct Limpa {
        ~Limpa() { sessao::Limpa(); }
    } limpa;
    auto outra = banco.connectAgain();
    Transaction& dada = outra->defaultTransaction();
    Query minha(*outra, dada);
    // Work of the caller, left uncommitted on purpose: the 31 is there to be lost if the reading
    // of a refused file rolls back the transaction given.
    minha.setSql(QStringLiteral("update CABVENDAS set NFE = 31 where CDLOJA = '001' and NBOLETO = 11"));
    minha.execSql();

    QTemporaryDir pasta;
    const auto grava = [&](const char* nome, const QByteArray& conteudo) {
        QFile f(QDir(pasta.path()).filePath(QLatin1String(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    grava("14-procNFe.xml", autorizada(chave(14), 14, kLoja, "302", "Uso Denegado"));
    const nfe::LeituraXmlNfe recusada = nfe::LeXmlsAutorizadosNfe(dada, pasta.path());
    EXPECT_EQ(recusada.naoRegistrados.size(), 1);
    // Reads through the same connection and transaction as the update, where the uncommitted 31 is
    // visible.
    Query le(*outra, dada);
    le.setSql(QStringLiteral("select NFE from CABVENDAS where CDLOJA = '001' and NBOLETO = 11"));
    le.open();
    EXPECT_EQ(le.field(0).asInteger(), 31) << "the caller's work kept";
    le.close();

    QDir(pasta.path()).removeRecursively();
    QDir().mkpath(pasta.path());
    grava("12-procNFe.xml", autorizada(chave(12), 12));
    EXPECT_EQ(nfe::LeXmlsAutorizadosNfe(dada, pasta.path()).registrados.size(), 1);
    // Seen from another connection: committed in the transaction given.
    EXPECT_EQ(gravado(QStringLiteral("select CHV_NFE from CABVENDAS where CDLOJA = '001' and NBOLETO = 10")), QStringList{chave(12)});
    // Checked after both a refused and a recorded file, so neither way through the reading touched
    // the session's transaction.
    EXPECT_EQ(gravacoesDaSessao, 0);
    EXPECT_EQ(desfeitasDaSessao, 0);
}

TEST_F(ChavesNfeTest, APurchaseStoredWithoutItsKeyGetsOneCheckedAgainstItsHeader)
{
    // A purchase is found by its supplier and document, 3 and 4321, so the number that identifies
    // the other kinds stays 0.
    const DocumentoEmitido compra{NotaEmitida::Compra, QStringLiteral("001"), 0, 3, QStringLiteral("4321")};
    EXPECT_EQ(registra(compra, ChaveNotaXml(kFornecedor, 4322, "2612", 1)),
              QStringLiteral("O número na chave de acesso (4322) não é o número da nota (4321). Nada foi gravado."));
    // On a purchase the issuer is the supplier, so even the CNPJ of one of the company's own
    // stores is refused.
    EXPECT_EQ(registra(compra, ChaveNotaXml(kOutraLoja, 4321, "2612", 1)),
              QStringLiteral("O CNPJ/CPF do emitente na chave de acesso (%1) não é o do fornecedor (%2). Nada foi gravado.")
                  .arg(QLatin1String(kOutraLoja), QLatin1String(kFornecedor)));
    EXPECT_EQ(gravado(QStringLiteral("select coalesce(CHV_NFE, '-') from CABCOMPRAS")), QStringList{"-"});
    // Series 1 matches the SERIE of the purchase's header; the series 0 that the store's notes use
    // would not fit here.
    EXPECT_EQ(registra(compra, ChaveNotaXml(kFornecedor, 4321, "2612", 1)), QString());
    EXPECT_EQ(gravado(QStringLiteral("select CHV_NFE from CABCOMPRAS")), QStringList{ChaveNotaXml(kFornecedor, 4321, "2612", 1)});
}

} // namespace
