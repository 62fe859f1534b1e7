#pragma once
// A small database for the NF-e writers: two states, their capitals and a district each, a store in
// RJ, a company client in RJ, one sale of that store to that client and one product, each field
// with a value of its own; a clock fixed at 10/03/2024 14:05:09 in Brasília time (UTC-3).
#include "core/ErroAplicacao.h"
#include "db/Field.h"
#include "db/Query.h"
#include "fiscal/nfe/FormasNfe.h"
#include "fiscal/nfe/NotaVendaNfe.h"
#include "tests/fiscal/ConferenciaLayoutNfe.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QVariantMap>

class AmbienteNfe : public ::testing::Test {
protected:
    AmbienteNfe()
    {
        banco.exec(QStringLiteral(
            "insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('RJ', '33', 'RIO DE JANEIRO');"
            "insert into ESTADO (CDEST, CDIBGE, DESCREST) values ('SP', '35', 'SAO PAULO');"
            "insert into CIDADE (CODCID, CIDADE, CODNFE) values (1, 'RIO DE JANEIRO', 3304557);"
            "insert into CIDADE (CODCID, CIDADE, CODNFE) values (2, 'SAO PAULO', 3550308);"
            "insert into BAIRRO (CODBAI, BAIRRO) values (1, 'CENTRO');"
            "insert into BAIRRO (CODBAI, BAIRRO) values (2, 'BELA VISTA');"
            "insert into OPFISCAL (CFOP, DESCROP) values ('5102', 'VENDA DE MERCADORIA');"
            "insert into LOJA (CDLOJA, RAZAO, FANTASIA, INSCEST, CGC, ENDERECO, NUMERO, COMPLEMENTO, CODBAI, CODCID,"
            " ESTADO, CEP, TELEFONE, TP1, PROXNFE) values ('001', 'LUMBRANO QUIMICA LTDA', 'LUMBRANO', '77123456',"
            " '12.345.678/0001-95', ' AV RIO BRANCO ', 156, ' SALA 4 ', 1, 1, 'RJ', '20040-002', '2122334455', '1', 41);"
            "insert into CLIENTES (CDCLIE, NOME, TIPO, CGC, CPF, INSCEST, INDIEDEST, EMAIL4, LOGRADOURO, ENDRES, NUMERO,"
            " COMPLEMENTO, BAIRES, CIDRES, ESTRES, CEPRES, FONERES, CONSUMIDOR, CDCOM, INDPRES) values (10,"
            " 'ACME INDUSTRIA LTDA', 'J', '98765432000110', '12345678909', '88765432', '1', 'compras@acme.com.br',"
            " 'RUA', ' DAS FLORES ', ' 12 ', ' LOJA B ', 2, 2, 'RJ', '22041001', '2133445566', 'N', '003', '1');"
            "insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, CDCLIE, CFOP, DTSAIDA, HORASAIDA, TIPO, NFE) values"
            " ('001', 100, 'V', 10, '5102', '2024-03-05', '    ', '1', 0);"
            "insert into MERCAD (CDMRC, DESCRMERC, CDUND) values ('A1', 'ACIDO', 'LT');"
            "insert into IMPOSTOMERC (CDMRC, NCM, CST, ESPECIETRIB, ORIGMERC, TIPOPIS, ESPECIECOFINS) values ('A1',"
            " '28070010', '00', '101', '0', '01', '02')"));
    }

    // Sets columns of one row through bound values (the table and key are the test's own).
    void altera(const QString& tabela, const QString& chave, const QVariantMap& valores)
    {
        QStringList sets;
        for (auto it = valores.begin(); it != valores.end(); ++it)
            sets << QStringLiteral("%1 = :%1").arg(it.key());
        Query q(banco.db());
        q.setSql(QStringLiteral("update %1 set %2 where %3").arg(tabela, sets.join(QStringLiteral(", ")), chave));
        for (auto it = valores.begin(); it != valores.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execSql();
        banco.db().defaultTransaction().commitRetaining();
    }
    void cliente(const QVariantMap& valores) { altera(QStringLiteral("CLIENTES"), QStringLiteral("CDCLIE = 10"), valores); }
    void venda(const QVariantMap& valores)
    {
        altera(QStringLiteral("CABVENDAS"), QStringLiteral("CDLOJA = '001' and NBOLETO = 100"), valores);
    }
    void loja(const QVariantMap& valores) { altera(QStringLiteral("LOJA"), QStringLiteral("CDLOJA = '001'"), valores); }

    // One item of the sale: 2.5 x 10 of A1 in colour 1L, unit UN, CFOP 5102, then the changes.
    void item(int numero, const QVariantMap& mudancas = {})
    {
        QVariantMap v{{QStringLiteral("CDLOJA"), QStringLiteral("001")}, {QStringLiteral("NBOLETO"), 100},
                      {QStringLiteral("TBOLETO"), QStringLiteral("V")},  {QStringLiteral("ITEM"), numero},
                      {QStringLiteral("CDMRC"), QStringLiteral("A1")},   {QStringLiteral("COR"), QStringLiteral("1L")},
                      {QStringLiteral("QUANTIDADE"), 2.5},               {QStringLiteral("PRUNIT"), 10},
                      {QStringLiteral("UNIDADE"), QStringLiteral("UN")}, {QStringLiteral("CFOP"), QStringLiteral("5102")}};
        for (auto it = mudancas.begin(); it != mudancas.end(); ++it)
            v.insert(it.key(), it.value());
        QStringList nomes = v.keys();
        QStringList marcas;
        for (const QString& n : nomes)
            marcas << QLatin1Char(':') + n;
        Query q(banco.db());
        q.setSql(QStringLiteral("insert into MERCVENDAS (%1) values (%2)").arg(nomes.join(u','), marcas.join(u',')));
        for (auto it = v.begin(); it != v.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execSql();
        banco.db().defaultTransaction().commitRetaining();
    }
    QStringList registros(const nfe::ArquivoNfe& arquivo, const QString& tag)
    {
        QStringList l;
        for (const nfe::RegistroNfe& r : arquivo.registros())
            if (!r.linhaVazia() && r.tag() == tag)
                l << r.linha();
        return l;
    }

    // Every file a writer builds in these tests is read back against its layout.
    static nfe::ArquivoNfe conferido(nfe::ArquivoNfe arquivo)
    {
        EXPECT_TRUE(Nenhum(ProblemasDeLayoutNfe(arquivo.linhas(), arquivo.layout())));
        return arquivo;
    }
    // A sale's note, its totals too: each W02 total the sum of its items' fields, vNF by the formula.
    static nfe::ArquivoNfe conferidaVenda(nfe::ArquivoNfe arquivo)
    {
        EXPECT_TRUE(Nenhum(ProblemasDeTotaisNfe(arquivo.linhas(), arquivo.layout())));
        return conferido(std::move(arquivo));
    }
    // The sub-limit button is the one of a store over the sub-limit: its note takes the regime from
    // the store's register, so these tests register the store so before they press it.
    void regimeDoBotao(nfe::EscritorNfe escritor)
    {
        if (escritor == nfe::EscritorNfe::SubLimite) {
            loja({{QStringLiteral("TP1"), QStringLiteral("2")}});
            subLimite_ = true;
        } else if (subLimite_) {
            loja({{QStringLiteral("TP1"), QStringLiteral("1")}});
            subLimite_ = false;
        }
    }
    bool subLimite_ = false;
    nfe::ArquivoNfe nota(nfe::EscritorNfe escritor, const QString& numero = QStringLiteral("42"))
    {
        regimeDoBotao(escritor);
        nfe::NotaVendaNfe n(escritor, banco.db(), {QStringLiteral("001"), 100}, &relogio);
        return conferidaVenda(n.monta(numero));
    }
    // The message with which the writer refuses the sale, before and while building the note alike;
    // empty when it takes it.
    QString recusa(nfe::EscritorNfe escritor)
    {
        regimeDoBotao(escritor);
        nfe::NotaVendaNfe n(escritor, banco.db(), {QStringLiteral("001"), 100}, &relogio);
        QString naConferencia, naMontagem;
        try {
            n.confere();
        } catch (const ErroDeEntrada& e) {
            naConferencia = e.mensagem();
        }
        try {
            conferidaVenda(n.monta(QStringLiteral("42")));
        } catch (const ErroDeEntrada& e) {
            naMontagem = e.mensagem();
        }
        EXPECT_EQ(naConferencia, naMontagem);
        EXPECT_TRUE(naMontagem.isEmpty() || n.produtos().empty()) << "nothing kept of a refused sale";
        return naConferencia;
    }

    // The first column of each row as another workstation reads it (what is committed).
    QStringList gravado(const QString& sql)
    {
        auto outra = banco.connectAgain();
        outra->open();
        Query q(*outra);
        q.setSql(sql);
        q.open();
        QStringList l;
        for (; !q.eof(); q.next())
            l << q.field(0).asString();
        return l;
    }

    TestDatabase banco;
    nfe::RelogioFixoNfe relogio{QDateTime(QDate(2024, 3, 10), QTime(14, 5, 9), Qt::OffsetFromUTC, -3 * 3600)};
};
