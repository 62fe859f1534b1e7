/*
 * Seeds the state that return tests start from and drives the return windows as a clerk would. A
 * test either goes through the list and editor helpers, which queue their handlers and answers in
 * the script before the click that needs them, or posts directly with devolve. The results are
 * read back with saldo, situacao, devolvido and estadoDevConsig. Consignment 12 goes in by plain
 * SQL, so its stock balances are seeded apart from it and the two must be kept in step by hand.
 */
#pragma once
// What the consignment-return tests share: store 001 consigning to the consignee C01 (and to store
// 002), representative 005, the return CFOP, products P1 to P4 and their balances, consignment 12
// from 001 to C01 with P1 (10 sent, 3 returned) and P2 (4 sent, 4 returned), and the movement
// codes. The main window stands on the consignee, as the clerk who returns goods has it.
#include "tests/consign/DevolucaoTeste.h"
#include "tests/registers/AmbienteCadastros.h"

#include "consign/DevolucaoConsignacao.h"
#include "consign/Unt_CabDevConsignacao.h"
#include "consign/Unt_ConsultaDevConsignacao.h"
#include "consign/Unt_DetalhesMercdevConsig.h"
#include "core/TelaPar.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/MemTable.h"
#include "db/Query.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

class AmbienteDevConsig : public AmbienteCadastros {
protected:
    AmbienteDevConsig()
    {
        // The consignee is added first because index 0 is the one selected below.
        principal->ComboEmpresa->addItem(QStringLiteral("C01   -  CONSIGNATARIO UM"));
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // Each kind of refusal has its row: store 009 and representative 006 are inactive, and so
        // is P4's stock row at C01. P3 is active at C01 with a balance of 5 but is not part of
        // consignment 12, and it alone has an ICMS rate of its own, 7.
        tdb.exec("insert into LOJA (CDLOJA, RAZAO, FANTASIA, STATUS) values ('001', 'LOJA UM LTDA', 'LOJA UM', 'A');"
                 "insert into LOJA (CDLOJA, RAZAO, FANTASIA, STATUS) values ('002', 'LOJA DOIS LTDA', 'LOJA DOIS', 'A');"
                 "insert into LOJA (CDLOJA, RAZAO, FANTASIA, STATUS, TLOJA) values ('C01', 'JOAO CONSIGNADO ME', "
                 "'CONSIGNATARIO UM', 'A', 'C');"
                 "insert into LOJA (CDLOJA, RAZAO, FANTASIA, STATUS) values ('009', 'LOJA FECHADA SA', 'LOJA FECHADA', 'I');"
                 "insert into PARAMETROS (CDLOJA, DECIMAIS) values ('C01', '2');"
                 "insert into PARAMETROS (CDLOJA, DECIMAIS) values ('001', 2);"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('005', '001', 'MARIA REPRESENTANTE', 'A');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('006', '001', 'JOSE INATIVO', 'I');"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5918', 'DEVOLUCAO DE CONSIGNACAO', 4);"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('1918', 'RETORNO DE CONSIGNACAO', 4);"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CFOP, OBS) values ('P1', 'PARAFUSO', 'A', '5102', "
                 "'ACO INOX');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CFOP) values ('P2', 'PORCA', 'A', '5103');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CFOP) values ('P3', 'ARRUELA', 'A', '5104');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, CFOP) values ('P4', 'REBITE', 'A', '5105');"
                 "insert into IMPOSTOMERC (CDMRC, ICMSVENDA) values ('P3', 7);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', '', '001', 'A', 20);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P1', '', 'C01', 'A', 10);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P2', '', '001', 'A', 8);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P2', '', 'C01', 'A', 4);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P3', '', 'C01', 'A', 5);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('P4', '', 'C01', 'I', 2);"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('22', 'DEVOLUCAO CONSIGNACAO ENTRADA', 'E');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('72', 'DEVOLUCAO CONSIGNACAO SAIDA', 'S')");
        // P1 still has 10 - 3 = 7 to return, while P2 has 4 - 4 = 0, so the consignment holds one
        // open and one finished item.
        consignacao(12, "001", "C01", "P", {{"P1", 10, 3, 2.5, "L1"}, {"P2", 4, 4, 1.25, "L2"}}, 345);
        principal->AbreParametros();
        // Set after the parameters are opened, so that this format is the one in force when the
        // tests read the grid.
        principal->FormatoDecimais = QStringLiteral(",0.00");   // the store's quantity decimals
        RegistraJanelasDevolucaoConsignacao();
        // Messages given during the set-up are dropped, so a test sees its own and no others.
        script.clearMessages();
    }

    // The one-note list opened from its menu entry, handed to `drive`, which closes it.
    void naListaDevConsig(std::function<void(TFrm_ConsultaDevConsignacao&)> drive)
    {
        naLista<TFrm_ConsultaDevConsignacao>(QStringLiteral("DevolucaoConsignacaoUmaNota"),
                                             [&](TFrm_ConsultaDevConsignacao& l) {
                                                 drive(l);
                                                 // A drive that returns with the list still open does
                                                 // not leave it so: the list is closed here. One that
                                                 // has already closed it is not clicked again.
                                                 if (l.isVisible())
                                                     l.TFrameBase1->TbFechar->click();
                                             });
    }
    // A new return opened by the list's "Incluir" and handed to `drive`, which closes it.
    void novaDevolucao(std::function<void(TFrm_CabDevConsignacao&)> drive)
    {
        naListaDevConsig([&](TFrm_ConsultaDevConsignacao& l) {
            // A QPointer turns null when its object is destroyed, which lets the check below see
            // whether the editor is gone without touching freed memory.
            QPointer<TFrm_CabDevConsignacao> guarda;
            // The handler has to be queued before "Incluir" is clicked, because the editor runs
            // inside that click.
            script.onForm<TFrm_CabDevConsignacao>([&](TFrm_CabDevConsignacao& f) {
                guarda = &f;
                drive(f);
            });
            l.TFrameBase1->TbIncluir->click();
            // Zero pending forms proves that the editor did open and that drive ran. Otherwise a
            // click that did nothing would pass unnoticed.
            EXPECT_EQ(script.pendingForms(), 0);
            // deleteLater only posts an event. Sending the deferred deletions here makes the
            // editor go now, so the check that follows does not depend on when the event loop next
            // runs.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(guarda.isNull()) << "the editor frees itself when it closes";
        });
    }
    // Clears the box, types the text and presses Enter (leaving the box runs its checks).
    static void digitaESai(QLineEdit* e, const QString& texto)
    {
        // The old text is removed with a key press and not with setText, so the box sees the same
        // edits as from a clerk, including when the new text is empty.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        digita(e, texto);
        enter(e);
    }
    // The consignment typed and left: its outstanding items load.
    static void digitaConsignacao(TFrm_CabDevConsignacao& f, const char* numero)
    {
        digitaESai(f.Edt_Consig, QString::fromLatin1(numero));
    }
    // The editor's list as "code|description|quantity|price|batch|ICMS|CFOP" in the grid's texts.
    static QStringList linhas(TFrm_CabDevConsignacao& f)
    {
        // The texts come from the model's display role, so quantities and prices appear as the
        // grid formats them and not as raw field values.
        QStringList r;
        for (int i = 0; i < f.Modelo->rowCount(); ++i) {
            QStringList c;
            for (int j = 0; j < f.Modelo->columnCount(); ++j)
                c << f.Modelo->index(i, j).data().toString();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // "Salvar", with the print question answered No.
    void salvaDevConsig(TFrm_CabDevConsignacao& f, ui::Button imprime = ui::Button::No)
    {
        // The answer is queued before the click, since the print question is asked while the click
        // is still running.
        script.answer(imprime);
        f.TFrameBotoesDeBaixo1->Btn_Salvar->click();
    }
    // "Sair" answered Yes (and Yes again for an empty list).
    void saiDevConsig(TFrm_CabDevConsignacao& f)
    {
        script.answer(ui::Button::Yes);
        // The second Yes is queued only for an empty list. With items present it would stay in the
        // queue and answer some later question.
        if (f.ClientDataSet->isEmpty())
            script.answer(ui::Button::Yes);
        f.TFrameBotoesDeBaixo1->Btn_Sair->click();
    }
    // Places the editor's grid on the row of that product.
    static void naLinha(TFrm_CabDevConsignacao& f, const char* produto)
    {
        // Ctrl+Home goes to the first row and Down moves one row at a time. The product is read
        // from the dataset and not from the grid, so the dataset's current record is what ends up
        // on the row that the next button acts on.
        f.Dbg_Grid->setFocus();
        QTest::keyClick(f.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < f.Modelo->rowCount(); ++i) {
            if (f.ClientDataSet->fieldByName(QStringLiteral("CdMrc")).asString() == QLatin1String(produto))
                return;
            QTest::keyClick(f.Dbg_Grid, Qt::Key_Down);
        }
        // This failure does not stop the test: the caller goes on with the grid wherever the last
        // Down left it. An empty list comes here at once.
        ADD_FAILURE() << "no row of " << produto;
    }
    // Returns the highest return number, or 0 when none is stored, because the null maximum does
    // not convert to a number.
    int ultimaDevConsig()
    {
        return gravado("select max(NDOCUM) from CABDEVCONSIG").value(0).toInt();
    }

    // One line of a seeded consignment. What is still outstanding is enviado minus devolvido. The
    // texts are kept as pointers, so they must outlive the call; string literals do.
    struct ItemConsig {
        const char* produto;
        double enviado;
        double devolvido;
        double custo;
        const char* lote;
    };
    // A consignment header and its items, as the consignment editor leaves them.
    void consignacao(int numero, const char* origem, const char* destino, const char* situacao,
                     const QList<ItemConsig>& itens, int nf = 0)
    {
        // The date, the representative, the rate and the CFOP are fixed. An nf of 0 is stored as
        // null, that is, a consignment without an invoice number.
        QString sql = QStringLiteral("insert into CABCONSIG (NDOCUM, DTDOCUM, LOJAORIG, LOJADEST, NF, NFE, TIPO, CDCOM, "
                                     "SITUACAO, ICMS, CFOP) values (%1, '2026-02-01', '%2', '%3', %4, 0, 'C', '005', '%5', "
                                     "18, '5918');")
                          .arg(numero)
                          .arg(QLatin1String(origem), QLatin1String(destino))
                          .arg(nf ? QString::number(nf) : QStringLiteral("null"))
                          .arg(QLatin1String(situacao));
        // QString::arg writes the numbers with a decimal point whatever the locale, as SQL needs:
        // 2.5 goes in as 2.5 and not as 2,5.
        for (const ItemConsig& i : itens)
            sql += QStringLiteral("insert into CONSIG_ITENS (NDOCUM, CDMRC, QUANTIDADE, QTDE_DEVOL, CUSTO, LOTE, CFOP, ICMS) "
                                  "values ('%1', '%2', %3, %4, %5, '%6', '5918', 12);")
                       .arg(numero)
                       .arg(QLatin1String(i.produto))
                       .arg(i.enviado)
                       .arg(i.devolvido)
                       .arg(i.custo)
                       .arg(QLatin1String(i.lote));
        // The statements are separated by semicolons, and the last one is cut off so that the
        // script does not end in an empty statement. With no items it is the header's semicolon
        // that goes.
        sql.chop(1);
        tdb.exec(sql);
    }

    // The default transaction of the data module's database. Postings made through it stay open
    // until the caller commits or rolls back.
    Transaction& transacao() { return dm->DbQuiroval.defaultTransaction(); }
    // A statement of the test's own (a trigger that forces a failure), committed at once.
    void ddl(const char* sql)
    {
        // Runs on the test database's own connection and commits there, because a trigger takes
        // effect for other connections once its creation is committed.
        Query q(tdb.db(), tdb.db().defaultTransaction());
        q.setSql(QString::fromUtf8(sql));
        q.execSql();
        tdb.db().defaultTransaction().commit();
    }

    // A one-note return of consignment `consig` from C01 to 001, saved and committed.
    int devolve(int consig, const QList<ItemDevConsignacao>& itens, const QDate& data = QDate(2026, 3, 2))
    {
        // The return goes from C01 back to 001, the reverse of consignment 12. The consignment's
        // number is set on the header, and the items are passed on as given.
        DevolucaoTeste d;
        d.consignacao = consig;
        d.data = data;
        d.origem = QStringLiteral("C01");
        d.destino = QStringLiteral("001");
        d.representante = QStringLiteral("005");
        d.nf = 77;
        d.icms = 18;
        d.cfop = QStringLiteral("5918");
        // The time of recording is fixed at 5 March 2026, 9:30, so that a test can compare stored
        // stamps exactly.
        const int n = GravaDevolucaoConsignacao(transacao(), d, itens, QStringLiteral("ANA"), QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        // Without this commit the return would be visible to its own transaction alone and would
        // vanish with a rollback.
        transacao().commitRetaining();
        return n;
    }
    // Builds a return item with CFOP 5918 and ICMS 12, the same values the seeded consignment
    // items have. A consig of 0 leaves the item without a consignment number of its own.
    static ItemDevConsignacao item(const char* produto, double quantidade, double preco, int consig = 0)
    {
        ItemDevConsignacao i;
        i.produto = QString::fromLatin1(produto);
        i.quantidade = quantidade;
        i.prunit = preco;
        i.consignacao = consig;
        i.cfop = QStringLiteral("5918");
        i.icms = 12;
        return i;
    }

    // Everything a return posts, for a check that a failed save or deletion left all as it was.
    QStringList estadoDevConsig()
    {
        // Taken before and after an operation, the two lists must be equal. They hold the
        // balances, the returned quantities, the consignments' situations and the movements, and
        // the two return tables by their row counts. The sort orders keep unchanged data from
        // comparing as different.
        QStringList r;
        r << gravado("select LOJA, CDMRC, COR, SDATEST, STATUS from MERLOJ order by LOJA, CDMRC");
        r << gravado("select NDOCUM, CDMRC, QTDE_DEVOL from CONSIG_ITENS order by NDOCUM, CDMRC");
        r << gravado("select NDOCUM, SITUACAO from CABCONSIG order by NDOCUM");
        r << gravado("select CDMRC, LOJAORG, CDMOVIM, QUANTIDADE from LANCAMOVIM order by IDLANCAMOVIM");
        r << gravado("select count(*) from CABDEVCONSIG");
        r << gravado("select count(*) from DEVCONSIG_ITENS");
        return r;
    }
    // Reads the empty-colour row of the product at that store. A missing row gives an empty text,
    // which differs from the "0" of a row whose stock has run out.
    QString saldo(const char* loja, const char* produto)
    {
        return gravado(QStringLiteral("select SDATEST from MERLOJ where LOJA = '%1' and CDMRC = '%2' and COR = ''")
                           .arg(QLatin1String(loja), QLatin1String(produto)))
            .value(0);
    }
    // An unknown consignment gives an empty text, not a failure.
    QString situacao(int consig)
    {
        return gravado(QStringLiteral("select SITUACAO from CABCONSIG where NDOCUM = %1").arg(consig)).value(0);
    }
    // The number is quoted here but not in situacao, in the same way as the inserts above write it
    // to the two tables. A product that is not in the consignment gives an empty text.
    QString devolvido(int consig, const char* produto)
    {
        return gravado(QStringLiteral("select QTDE_DEVOL from CONSIG_ITENS where NDOCUM = '%1' and CDMRC = '%2'")
                           .arg(consig)
                           .arg(QLatin1String(produto)))
            .value(0);
    }
};
