/*
 * Seeds a small database and then works the other-movement screens through clicks and typed keys,
 * checking the result in the tables. The screens nest: the list opens the header, the header opens
 * the item form, and the item form opens the product lookup. For each step the handler of the next
 * form, or the answer to the next question, is queued in the script before the click that brings
 * it up. The query helpers then read stock, ledger and whole tables as text, so a test can compare
 * them before and after.
 */
#pragma once
// What the other-movement tests share: a store with two products in stock, movement codes of
// each sign, clients of two representatives, and the clerk's way through the list, the header
// and the item form.
#include "tests/registers/AmbienteCadastros.h"
#include "fiscal/nfe/EscritoresNfe.h"

#include "core/CurencyEdit.h"
#include "core/TelaPar.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameBase.h"
#include "db/MemTable.h"
#include "sales/FICHACORTESIA.h"
#include "sales/Unt_CabCortesia.h"
#include "sales/Unt_ConsCabCortesias.h"
#include "sales/Unt_DetalhesMercCortesia.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

class AmbienteCortesia : public AmbienteCadastros {
protected:
    // Registers the windows, selects the store and seeds the tables before a test body starts. The
    // combo text begins with 001, the code of the first store inserted below.
    AmbienteCortesia()
    {
        RegistraJanelasOutrasMovimentacoes();
        nfe::RegistraEscritoresNfe();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  CENTRO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        tdb.exec(
            "insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
            "insert into LOJA (CDLOJA, FANTASIA) values ('002', 'FILIAL');"
            "insert into PARAMETROS (CDLOJA) values ('001');"
            "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('55', 'BRINDE', 'S');"
            "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('02', 'AMOSTRA RECEBIDA', 'E');"
            "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('57', 'PERDA', 'X');"
            "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('11', '001', 'ROBERTO', 'A');"
            "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('12', '001', 'RITA', 'A');"
            "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('17', '002', 'RAUL', 'A');"
            "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM, ICMS, CGC, ENDRES, TELEF1)"
            " values (3, 'MARIA DA SILVA ME', 'MARIA', 'A', '11', 12, '11222333000144', 'RUA A 10', '1133330000');"
            "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS, CDCOM, ICMS) values (4, 'JOSE SOUZA', 'JOSE', 'A', '12', 7);"
            "insert into OPFISCAL (CFOP, DESCROP) values ('5949', 'OUTRA SAIDA');"
            "insert into OPFISCAL (CFOP, DESCROP) values ('5910', 'BONIFICACAO');"
            "insert into OPFISCAL (CFOP, DESCROP) values ('5102', 'VENDA');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (8, 'TRANSPORTES RAPIDO LTDA', 'RAPIDO', 'T');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'FORJA INDUSTRIA LTDA', 'FORJA', 'F');"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO, PRVENDA1, CDMRCFRN, MARCA, CFOP, PALET, PRAT)"
            " values ('P1', 'PARAFUSO', 'A', 2.5, 4, 'F-P1', 'ACME', '5910', 'L1', '11');"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO, PRVENDA1) values ('P3', 'ARRUELA', 'A', 1.2, 1.9);"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CUSTO, PRVENDA1) values ('P2', 'PORCA', 'I', 1.1, 1.7);"
            "insert into IMPOSTOMERC (CDMRC, NCM, ICMSVENDA) values ('P1', '73181500', 18);"
            "insert into IMPOSTOMERC (CDMRC, NCM, ICMSVENDA) values ('P3', '73182200', 4);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'AZ', '001', 'A', 100);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'VM', '001', 'A', 40);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P3', 'UN', '001', 'A', 50);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P2', 'UN', '001', 'A', 20);"
            "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', 'AZ', '002', 'A', 30)");
        // Called once the PARAMETROS row of store 001 has been inserted.
        principal->AbreParametros();
        // Drops whatever the setup made the script record, so that a test finds only its own
        // messages.
        script.clearMessages();
    }
    // Runs the deletions that deleteLater left waiting. This body executes before the base
    // destructor, so the forms go while the members of the base fixture still exist.
    ~AmbienteCortesia() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The list from its menu entry; `drive` works in it and the fixture closes it.
    void naListaCortesias(const std::function<void(TFrm_ConsCabCortesias&)>& drive)
    {
        // A failed ASSERT inside drive returns from drive alone, so the list is closed even then.
        naLista<TFrm_ConsCabCortesias>(QStringLiteral("OutrasMovimentacoes"), [&](TFrm_ConsCabCortesias& l) {
            drive(l);
            l.close();
        });
    }
    // "Incluir" (or "Alterar") of the list, the header handed to `drive`, which closes it.
    static void abreCabecalho(UiScript& script, TFrm_ConsCabCortesias& l, bool inclusao,
                              std::function<void(TFrm_CabCortesia&)> drive)
    {
        // The handler must be queued before the click, as the header opens during it. The function
        // is static and therefore receives the script as a parameter.
        script.onForm<TFrm_CabCortesia>(std::move(drive));
        (inclusao ? l.TFrameBase1->TbIncluir : l.TFrameBase1->TbAlterar)->click();
        // Zero pending forms proves that the header did open and its handler ran; otherwise the
        // checks inside drive would be skipped unnoticed.
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // Replaces the content of a field and leaves it, as the clerk does. A line edit is emptied
    // first, because typed keys would otherwise join the text already there; other widgets are
    // typed into as they are.
    static void digitaESai(QWidget* e, const QString& texto)
    {
        e->setFocus();
        if (auto* l = qobject_cast<QLineEdit*>(e)) {
            l->selectAll();
            QTest::keyClick(l, Qt::Key_Backspace);
        }
        digita(e, texto);
        enter(e);
    }
    // The header's required codes: client, movement code, representative.
    static void codigos(TFrm_CabCortesia& f, const QString& movimento)
    {
        // Client 3 has representative 11 in the seed, so the code typed last agrees with the
        // client's own. Only the movement code varies between tests.
        digitaESai(f.Edt_cliente, QStringLiteral("3"));
        digitaESai(f.Edt_Motivo, movimento);
        digitaESai(f.Edt_CdCom, QStringLiteral("11"));
    }
    // "Incluir produto": the product and colour chosen in the lookup, the quantity typed, saved.
    void incluiItem(TFrm_CabCortesia& f, const QString& produto, const QString& cor, const QString& quantidade,
                    const std::function<void(TFrm_DetalhesMercCortesia&)>& antes = {})
    {
        // The lambda captures by reference, which holds because it runs during the click on
        // Btn_Incluir, before this function returns. The optional antes runs with product and
        // quantity filled in and nothing saved yet, the moment to inspect or change the form.
        script.onForm<TFrm_DetalhesMercCortesia>([&](TFrm_DetalhesMercCortesia& d) {
            escolheProduto(d, produto, cor);
            digitaESai(d.Edt_Qtde, quantidade);
            if (antes)
                antes(d);
            d.Btn_SalvarGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
    void escolheProduto(TFrm_DetalhesMercCortesia& d, const QString& produto, const QString& cor)
    {
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            // Both columns are needed to find the row, since P1 has the colours AZ and VM. If the
            // row is missing, the ASSERT leaves this handler before Escolha, so no other product
            // is picked by mistake.
            ASSERT_TRUE(t.IBQuery1->locate(QStringLiteral("CDMRC;COR"), {produto, cor})) << produto.toStdString();
            t.Escolha();
        });
        d.BtnProduto->click();
    }
    // "Salvar", not printing.
    void salva(TFrm_CabCortesia& f)
    {
        // The answer is queued first because the question comes up during the click. Checking the
        // last text afterwards makes sure that the No went to the print question and not to some
        // other message.
        script.answer(ui::Button::No);
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
        EXPECT_EQ(script.lastText(), "Deseja imprimir agora ?");
    }
    // A new movement of one item saved through the list; its number.
    int gravaMovimento(const QString& movimento, const QString& quantidade, bool movimenta = true,
                       const QString& produto = QStringLiteral("P1"), const QString& cor = QStringLiteral("AZ"))
    {
        // Filled inside the innermost handler, while the header form still exists, and returned
        // after the list has closed. It is 0 if the label never showed a number.
        int numero = 0;
        naListaCortesias([&](TFrm_ConsCabCortesias& l) {
            abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
                codigos(f, movimento);
                // The option is clicked only to turn the stock movement off; otherwise the form
                // keeps the choice it opened with.
                if (!movimenta)
                    f.rg1->Item(1)->click();
                incluiItem(f, produto, cor, quantidade);
                salva(f);
                numero = f.LblBoleto->text().toInt();
            });
        });
        return numero;
    }
    // The balance comes back as text, and as an empty text when there is no such row, so a missing
    // row is not mistaken for zero.
    QString saldo(const char* produto, const char* cor, const char* loja = "001")
    {
        return gravado(QStringLiteral("select SDATEST from MERLOJ where CDMRC = '%1' and COR = '%2' and LOJA = '%3'")
                           .arg(QLatin1String(produto), QLatin1String(cor), QLatin1String(loja)))
            .value(0);
    }
    // Sorted by product, colour and movement code, so expected rows can be listed without regard
    // to the order they were written in.
    QStringList razao()
    {
        return gravado(QStringLiteral("select CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, NDCASS, CDCLIE, CDCOM, CHAVEDOC "
                                      "from LANCAMOVIM order by CDMRC, COR, CDMOVIM"));
    }
    // A DDL statement of the test (a trigger that forces a failure), committed.
    void ddl(const QString& sql)
    {
        Query q(tdb.db());
        // Parameter parsing is off before the text is set, so that a colon in a trigger body is
        // not taken for a query parameter.
        q.setParamCheck(false);
        q.setSql(sql);
        q.execSql();
        tdb.db().defaultTransaction().commit();
    }
    // Every row of the tables a movement writes, to compare before and after a failure.
    QStringList tudo()
    {
        // The results are appended to one list, always in the same table and row order, so that
        // comparing two lists compares the tables.
        QStringList r;
        for (const char* sql : {"select * from CABVENDAS order by NBOLETO", "select * from MERCVENDAS order by NBOLETO, ITEM",
                                "select CDMRC, COR, LOJAORG, CDMOVIM, QUANTIDADE, CHAVEDOC from LANCAMOVIM order by 1, 2, 4",
                                "select CDMRC, COR, LOJA, SDATEST from MERLOJ order by 1, 2, 3"})
            r << gravado(QLatin1String(sql));
        return r;
    }
};
