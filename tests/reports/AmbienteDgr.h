/*
 * Prepares a database for the results statement, runs its calculation and reads the outcome back.
 * The constructor lays out the chart of accounts; a test then posts its movements with the insert
 * helpers and calls valores, which goes through calcula and ends in gravados. Movements must be
 * posted before that call, since the lines are filled from what is stored at that moment. The
 * helpers paste their arguments into SQL text, so amounts need a decimal point, dates the form
 * yyyy-mm-dd, and texts may not contain a quote.
 */
#pragma once
// What the results statement tests share: the report tests' store "001" and user "ANA", the financial
// reports in the menu, a small chart of
// accounts with the heads "01" to "18", and helpers that post receivables, payables, bank entries,
// stock movements, purchases and sales, and read the user's lines of DRETEMPORARIA.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/ReportPreview.h"
#include "platform/ReportText.h"
#include "reports/Dgr.h"
#include "reports/JanelasRelatorios.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QMap>
#include <QTest>

// Fixture whose state is the database itself plus one counter for record keys; a test derives from
// it and chooses the movements and the filter.
class AmbienteDgr : public AmbienteRelatoriosEstoque {
protected:
    AmbienteDgr()
    {
        RegistraRelatoriosVendasFinancas();
        // Heads 01 to 18 with distinct names; the sub-heads, accounts and sub-accounts the cases use.
        static const char* const cabecalhos[] = {"RECEITAS", "DEDUCOES", "IMPOSTOS", "RECEITA LIQUIDA", "CUSTOS",
                                                 "LUCRO BRUTO", "DESPESAS", "RESULTADO OPERACIONAL", "FINANCEIRAS",
                                                 "OUTRAS RECEITAS", "RESULTADO", "RESERVA", "FOLHA",
                                                 "MARGEM", "FOLHA SOBRE RESULTADO", "INDICE FOLHA", "PONTO",
                                                 "DIAS"};
        // Turns the index into a two-digit code padded with zeros: 0 gives "01" and 17 gives "18".
        for (int i = 0; i < 18; ++i)
            plano(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), cabecalhos[i], "0");
        // A code extends that of its parent, and the third argument is its depth: "01" is 0,
        // "0101" is 1, "010101" is 2 and "0101010001" is 3, the last step adding four digits.
        plano("0101", "VENDAS", "1");
        plano("010101", "VENDAS A VISTA", "2");
        plano("0101010001", "VENDAS BALCAO", "3");
        // This account has SOMATORIO 'S' and the next one RELATORIO '1'; the others keep the
        // defaults 'N' and '0', so both variants are there to be compared with ordinary accounts.
        plano("0102", "SERVICOS", "1", "0", "S");
        plano("0199", "SO FLUXO", "1", "1");
        plano("0301", "SIMPLES", "1");
        plano("0501", "CMV", "1");
        plano("050101", "ESTOQUE INICIAL", "2");
        plano("050102", "COMPRAS", "2");
        plano("050103", "ESTOQUE FINAL", "2");
        plano("050104", "DIFERENCA", "2");
        plano("0701", "ALUGUEL", "1");
        plano("0901", "JUROS PAGOS", "1");
        plano("1301", "SALARIOS", "1");
        plano("1801", "AJUSTE DIAS", "1");
    }

    void plano(const QString& codigo, const char* descricao, const char* nivel, const char* relatorio = "0",
               const char* somatorio = "N")
    {
        tdb.exec(QStringLiteral("insert into PLANODECONTAS (CDPLAN, DESCRPLAN, CABECALHO, RELATORIO, SOMATORIO)"
                                " values ('%1', '%2', '%3', '%4', '%5')")
                     .arg(codigo, QString::fromUtf8(descricao), QString::fromLatin1(nivel), QString::fromLatin1(relatorio),
                          QString::fromLatin1(somatorio)));
    }
    // Lets the cases pass plain literals. The code is converted to a QString first, which selects
    // the overload above and not this one again.
    void plano(const char* codigo, const char* descricao, const char* nivel, const char* relatorio = "0",
               const char* somatorio = "N")
    {
        plano(QString::fromLatin1(codigo), descricao, nivel, relatorio, somatorio);
    }
    // Updates an account that already exists; for a code missing from the chart the statement
    // changes nothing.
    void percentual(const char* codigo, const char* valor)
    {
        tdb.exec(QStringLiteral("update PLANODECONTAS set PERCENTUAL = %1 where CDPLAN = '%2'")
                     .arg(QString::fromLatin1(valor), QString::fromLatin1(codigo)));
    }

    // A receivable (dates yyyy-mm-dd, an empty receipt date left null).
    void receber(const char* loja, const char* codigo, const char* valor, const char* dtitulo, const char* dtrec = "",
                 const char* juros = "0", const char* desconto = "0", const char* taxas = "0")
    {
        // The first arg fills %1 with the next key, and the remaining values then take %2 to %9 in
        // order. %8 occurs twice, so the title date is also the due date. %9 carries its own
        // quotes, because an empty receipt date must become null.
        tdb.exec(QStringLiteral("insert into CONTASARECEBER (SEQUENCIA, CDLOJA, CDPLAN, VLTIT, JUROS, DESCONTO, TAXAS,"
                                " DTITULO, DTREC, DTVNC, SITUACAO) values (%1, '%2', '%3', %4, %5, %6, %7, '%8', %9, '%8', 'A')")
                     .arg(++sequencia_)
                     .arg(QString::fromLatin1(loja), QString::fromLatin1(codigo), QString::fromLatin1(valor),
                          QString::fromLatin1(juros), QString::fromLatin1(desconto), QString::fromLatin1(taxas),
                          QString::fromLatin1(dtitulo), data(dtrec)));
    }
    // The payable counterpart of receber, with the same argument order, the same defaults and the
    // due date again equal to the title date; an empty payment date is stored as null.
    void pagar(const char* loja, const char* codigo, const char* valor, const char* dtitulo, const char* dtpag = "",
               const char* juros = "0", const char* desconto = "0", const char* taxas = "0")
    {
        tdb.exec(QStringLiteral("insert into CONTASAPAGAR (SEQUENCIA, CDLOJA, CDPLAN, VLTIT, JUROS, DESCONTO, TAXAS,"
                                " DTITULO, DTPAG, DTVENC, SITUACAO) values (%1, '%2', '%3', %4, %5, %6, %7, '%8', %9, '%8', 'A')")
                     .arg(++sequencia_)
                     .arg(QString::fromLatin1(loja), QString::fromLatin1(codigo), QString::fromLatin1(valor),
                          QString::fromLatin1(juros), QString::fromLatin1(desconto), QString::fromLatin1(taxas),
                          QString::fromLatin1(dtitulo), data(dtpag)));
    }
    // A bank entry, posted to bank account 1 in every case. An empty veio is stored as null, not
    // as an empty text, which is why %8 has no quotes in the statement.
    void banco(const char* loja, const char* codigo, const char* valor, const char* dia, const char* dc,
               const char* dre, const char* veio = "")
    {
        tdb.exec(QStringLiteral("insert into MOVCCORRENTE (CODMOV, CDCC, LOJA, CDPLAN, VALOR, DATA, DC, DRE, VEIO)"
                                " values (%1, 1, '%2', '%3', %4, '%5', '%6', '%7', %8)")
                     .arg(++sequencia_)
                     .arg(QString::fromLatin1(loja), QString::fromLatin1(codigo), QString::fromLatin1(valor),
                          QString::fromLatin1(dia), QString::fromLatin1(dc), QString::fromLatin1(dre),
                          *veio ? QStringLiteral("'%1'").arg(QString::fromLatin1(veio)) : QStringLiteral("null")));
    }
    void produto(const char* codigo, const char* custo)
    {
        tdb.exec(QStringLiteral("insert into MERCAD (CDMRC, DESCRMERC, CUSTO, STATUS) values ('%1', 'PRODUTO %1', %2, 'A')")
                     .arg(QString::fromLatin1(codigo), QString::fromLatin1(custo)));
    }
    // The supplier and document number come from the caller, not from the counter, so a test
    // posting several purchases has to vary them itself.
    void compra(const char* loja, int fornecedor, const char* nota, const char* dia, const char* total)
    {
        tdb.exec(QStringLiteral("insert into CABCOMPRAS (CDFRN, NDOCUM, CDLOJA, DTEMISSAO, TOTALNOTA)"
                                " values (%1, '%2', '%3', '%4', %5)")
                     .arg(fornecedor)
                     .arg(QString::fromLatin1(nota), QString::fromLatin1(loja), QString::fromLatin1(dia),
                          QString::fromLatin1(total)));
    }
    // A sale (or another movement, tipo "C") with one item of the product.
    void venda(const char* loja, int numero, const char* tipo, const char* dia, const char* produto,
               const char* quantidade, const char* custo)
    {
        // Two statements in one text: head and item share %1, %2 and %3, so the item always
        // belongs to the sale just written. The item number is fixed at 1, hence one product per
        // sale.
        tdb.exec(QStringLiteral("insert into CABVENDAS (CDLOJA, NBOLETO, TBOLETO, DTVND) values ('%1', %2, '%3', '%4');"
                                "insert into MERCVENDAS (CDLOJA, NBOLETO, TBOLETO, ITEM, CDMRC, QUANTIDADE, PRCUSTO)"
                                " values ('%1', %2, '%3', 1, '%5', %6, %7)")
                     .arg(QString::fromLatin1(loja))
                     .arg(numero)
                     .arg(QString::fromLatin1(tipo), QString::fromLatin1(dia), QString::fromLatin1(produto),
                          QString::fromLatin1(quantidade), QString::fromLatin1(custo)));
    }

    // The period's run as the window makes it: the user's rows deleted, the lines laid out and
    // committed, then filled.
    bool calcula(TCalculoDgr& c)
    {
        // The order matters: without the deletion a second run in the same test would meet the
        // lines of the first, and Acumula fills lines that must already have been laid out.
        c.ApagaTemporario();
        c.CarregaTemporario();
        principal->GravaBanco();
        return c.Acumula();
    }
    // March 2026 of the current store on the basis; the user's values by code afterwards.
    QMap<QString, QString> valores(int base = 0, int abrangencia = 0, const QString& usuario = QStringLiteral("ANA"))
    {
        // The filter runs from month 3 of 2026 to month 3 of 2026, a single month. A failed
        // calculation is reported, but the lines are still read, so the test also shows what was
        // written.
        TCalculoDgr c(dm->DbQuiroval, usuario, QStringLiteral("001"));
        c.filtro = {3, 2026, 3, 2026, base, abrangencia, 22};
        EXPECT_TRUE(calcula(c));
        return gravados(usuario);
    }
    // What another workstation sees of the user's lines: code -> VALOR.
    QMap<QString, QString> gravados(const QString& usuario = QStringLiteral("ANA"))
    {
        // Each row arrives as "code|value" and is split at the bar. The values stay texts, so
        // comparisons see the stored decimals exactly; if a code occurred twice, the later row
        // would replace the earlier one.
        QMap<QString, QString> r;
        for (const QString& l : gravado(QStringLiteral("select CDPLAN, VALOR from DRETEMPORARIA where USUARIO = '%1'")
                                            .arg(usuario))) {
            const QStringList p = l.split(QLatin1Char('|'));
            r.insert(p.at(0), p.at(1));
        }
        return r;
    }

    // A month typed over what the mask edit holds ("" empties it).
    static void mesAno(QLineEdit* edit, const char* digitos)
    {
        // End followed by Shift+Home selects the whole content whatever the cursor position was;
        // Backspace empties it and leaves the cursor at the start, ready for the digits.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromLatin1(digitos));
    }

private:
    // Gives an SQL date literal with its quotes, or the bare word null for an empty text. The
    // pointer itself must not be null, as its first character is read.
    static QString data(const char* dia)
    {
        return *dia ? QStringLiteral("'%1'").arg(QString::fromLatin1(dia)) : QStringLiteral("null");
    }
    // Last key used, raised before each use, so the first record gets 1. Receivables, payables and
    // bank entries share it, so their keys do not repeat within a test.
    int sequencia_ = 0;
};
