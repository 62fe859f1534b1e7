/*
 * Seeds a database for the paper-note editor and works that editor as a user would, with
 * keystrokes and button clicks. A test calls naNota, which builds and prepares the editor, runs it
 * modally and hands it to the test's callback. Inside the callback, incluiItem, incluiParcela and
 * salva press the editor's buttons, while coluna reads back a table in memory. Dialogs are
 * answered through the inherited `script`, so a handler has to be queued before the click that
 * opens its dialog. lancamentos counts the rows of the financial and stock tables, to be compared
 * around a save.
 */
#pragma once
// What the paper-note editor tests share: a store whose counter stands at 41, its sales (one
// with a discount, an other movement, another store's, one with an issued note, one whose note
// was cancelled), clients of each kind, products with weights, payment means, a carrier, and the
// clerk's way into the editor as the note lists open it.
#include "tests/registers/AmbienteCadastros.h"

#include "core/CurencyEdit.h"
#include "core/TelaPar.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameBase.h"
#include "db/MemTable.h"
#include "fiscal/Unt_CabNotas.h"
#include "fiscal/Unt_DetalhesNotas.h"
#include "platform/Dialogs.h"
#include "orders/Unt_EscolhePrecoVenda.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTabWidget>

class AmbienteNotas : public AmbienteCadastros {
protected:
    AmbienteNotas()
    {
        // The entry starts with the code of the store inserted below; the seeded rows and the
        // query in naNota use the same '001'.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  CENTRO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        principal->FormatoDecimais = QStringLiteral(",0.000");
        // Sale 100 adds up: 40 x 20 = 800, 50 x (4.50 - 0.50) = 200 and P9 at price 0 make 1000;
        // less the discount of 100 that is 900, the sum of its installments (500 + 400 + 0) and of
        // its two CONTASARECEBER rows. Its odd cases are deliberate data to keep: item 3 is
        // skipped, P9 is not in MERCAD and payment means XX is not in MEIOPGTO. The four ICMS
        // rates differ, so a rate found in a note tells which row and column it came from, such as
        // 7 for SP to RJ under ICMS_VENDA_PJ.
        tdb.exec(
            "insert into LOJA (CDLOJA, FANTASIA, ESTADO) values ('001', 'CENTRO', 'SP');"
            "insert into LOJA (CDLOJA, FANTASIA, ESTADO) values ('002', 'FILIAL', 'SP');"
            "insert into PARAMETROS (CDLOJA, NUMERONOTAFISCAL, TIPONOTA, TIPONOTACFOP, MODELO, GERARFINANCEIRO)"
            " values ('001', 41, '2', 'S', '1', 'N');"
            "insert into ICMS (ESTADO_ORG, ESTADO_DEST, ICMS_VENDA_PJ, ICMS_VENDA_PF, SUBSTITUICAO) values ('SP', 'SP', 12, 18, 0);"
            "insert into ICMS (ESTADO_ORG, ESTADO_DEST, ICMS_VENDA_PJ, ICMS_VENDA_PF, SUBSTITUICAO) values ('SP', 'RJ', 7, 17, 0);"
            "insert into CLIENTES (CDCLIE, NOME, STATUS, TIPO, ESTRES) values (3, 'MARIA COMERCIO LTDA', 'A', 'J', 'SP');"
            "insert into CLIENTES (CDCLIE, NOME, STATUS, TIPO, ESTRES) values (4, 'JOSE PEREIRA', 'A', 'F', 'RJ');"
            "insert into CIDADE (CODCID, CIDADE) values (1, 'CAMPINAS');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO, ENDERECO, CDCID, CDUF, INSCEST)"
            " values (8, 'TRANSPORTES RAPIDO LTDA', 'RAPIDO', 'T', 'RUA B 20', 1, 'SP', '1234');"
            "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (9, 'FORJA INDUSTRIA LTDA', 'FORJA', 'F');"
            "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5101', 'VENDA PRODUCAO', 4);"
            "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5102', 'VENDA MERCADORIA', 4);"
            "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5949', 'OUTRA SAIDA', 4);"
            "insert into CLASFISC (CODIGO, DESCRCLAS) values ('73181500', 'PARAFUSOS');"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('DN', 'DINHEIRO');"
            "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('BO', 'BOLETO');"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, PRVENDA1, PESOB, PESOLIQ, CFOP, CLASFISC, SITTRIBUTARIA)"
            " values ('P1', 'PARAFUSO', 'A', 10, 0.5, 0.4, '5102', '73181500', '000');"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, PRVENDA1, PESOB, PESOLIQ) values ('P2', 'PORCA', 'A', 0, 0.2, 0.1);"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, PRVENDA1, PESOB, PESOLIQ) values ('P3', 'ARRUELA', 'A', 4, 0.1, 0.05);"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, PRVENDA1) values ('P4', 'REBITE', 'A', 2);"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, PRVENDA1) values ('P5', 'PINO', 'A', 3);"
            "insert into MERCAD (CDMRC, DESCRMERC, STATUS, PRVENDA1) values ('P6', 'ARAME', 'I', 3);"
            // Sale 100: 40 x 20,00 + 50 x 4,00, a product no longer registered, a discount of 100,00.
            "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO, FRETE, DESCACRES) values (100, '001', 3, 'V', 12.5, 100);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO) values ('001', 100, 1, 'P1', 40, 20, 0);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT, DESCONTO) values ('001', 100, 2, 'P3', 50, 4.5, 0.5);"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 100, 4, 'P9', 2, 0);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, CODCONTA, DTVENC, VALOR) values ('001', 100, 1, 'DN', 5, '2027-01-10', 500);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, DTVENC, VALOR) values ('001', 100, 2, 'BO', '2027-02-10', 400);"
            "insert into PARCVENDAS (CDLOJA, NBOLETO, NPARCELA, CDMPG, DTVENC, VALOR) values ('001', 100, 3, 'XX', '2027-03-10', 0);"
            "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, VLTIT) values (1, '001', 100, 1, 500);"
            "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, NBOLETO, PARCELA, VLTIT) values (2, '001', 100, 2, 400);"
            // An other movement with its CFOP.
            "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO, CFOP) values (101, '001', 4, 'C', '5949');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 101, 1, 'P4', 3, 2);"
            // A sale with an issued note, one whose note was cancelled, and another store's.
            "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO) values (102, '001', 3, 'V');"
            "insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, STATUS, CDCLIE, SERIE, MODELO) values ('001', 102, 30, 'E', 3, '2', '1');"
            "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO) values (103, '001', 4, 'V');"
            "insert into MERCVENDAS (CDLOJA, NBOLETO, ITEM, CDMRC, QUANTIDADE, PRUNIT) values ('001', 103, 1, 'P5', 7, 3);"
            "insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, STATUS, CDCLIE, SERIE, MODELO) values ('001', 103, 31, 'C', 4, '2', '1');"
            "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO) values (200, '002', 3, 'V')");
        // Stays after the inserts, so that the PARAMETROS row of store 001 exists by the time the
        // parameters are opened.
        principal->AbreParametros();
        // Drops whatever messages the setup produced, so a test sees just its own.
        script.clearMessages();
    }
    // Objects released with deleteLater wait for an event loop, which may not run again once a
    // test ends. Flushing them here destroys them before the base class and the database it holds
    // go away, since a derived destructor runs first.
    ~AmbienteNotas() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The editor of `familia` prepared as its list's Incluir does, or as its Alterar on the
    // stored note `nf` (the editor reads the sale's discount itself); `drive` works in it and closes it.
    void naNota(FamiliaNota familia, int nf, const std::function<void(TFrm_CabNotas&)>& drive)
    {
        TFrm_CabNotas* f = familia == FamiliaNota::Outras ? new TFrm_CabNotasOut : new TFrm_CabNotas;
        // Becomes null by itself when the editor is destroyed, which makes the final delete
        // harmless whether or not the editor has already gone.
        QPointer<TFrm_CabNotas> guarda(f);
        // Declared outside the branches because the editor is prepared from this query and must
        // not outlive it while it runs; for a new note it stays unopened.
        Query lista(dm->DbQuiroval, dm->IBTransactionQuiroval);
        // Zero stands for "no stored note" and takes the inclusion path; another number is looked
        // up in store 001.
        if (nf == 0) {
            PreparaInclusaoNota(*f);
        } else {
            // The header table depends on the family, so the same number can name a different note
            // in each family.
            lista.setSql(QStringLiteral("select * from %1 where CDLOJA = '001' and NF = :NF")
                             .arg(QLatin1String(TabelasDaFamilia(familia).cabecalho)));
            lista.setParam(QStringLiteral("NF"), nf);
            lista.open();
            PreparaAlteracaoNota(*f, lista);
        }
        // Queued before ui::modal, which does not return until the editor closes; the callback is
        // the one chance to act on the open form.
        script.onForm<TFrm_CabNotas>([&](TFrm_CabNotas& e) { drive(e); });
        ui::modal(f);
        // A handler still pending means that its form never showed and `drive` never ran, which
        // would otherwise let the test pass without checking a thing.
        EXPECT_EQ(script.pendingForms(), 0);
        // Carries out a deleteLater first; what is still alive after it is deleted by hand on the
        // next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete guarda.data();
    }
    // Replaces the content of an editor and leaves it with Enter, so that code tied to leaving the
    // field runs as it does for the clerk. Clearing applies to QLineEdit only; other widgets get
    // the text typed over their current state.
    static void digitaESai(QWidget* e, const QString& texto)
    {
        // After a dialog closed its editor is the active window again, as on the screen.
        e->window()->activateWindow();
        // Lets the activation take effect before the focus is set, because a widget gets real
        // keyboard focus only in the active window.
        QCoreApplication::processEvents();
        e->setFocus();
        if (auto* l = qobject_cast<QLineEdit*>(e)) {
            // Selecting everything and pressing Backspace empties the field through key events, so
            // its handlers see an edit, and an empty `texto` leaves it blank.
            l->selectAll();
            QTest::keyClick(l, Qt::Key_Backspace);
        }
        digita(e, texto);
        enter(e);
    }
    static void pagina(TFrm_CabNotas& f, int indice) { f.PageControl1->setCurrentIndex(indice); }
    // "Incluir produto" with the product typed, then `preenche`, then the dialog's Salvar.
    void incluiItem(TFrm_CabNotas& f, const QString& produto, const QString& quantidade, const QString& preco = {},
                    const QString& desconto = {})
    {
        // The same Btn_Incluir serves items and installments; with page 2 in front it opens the
        // item dialog, with page 3 the installment one.
        pagina(f, 2);
        script.onForm<TFrm_DetalhesMercNotas>([&](TFrm_DetalhesMercNotas& d) {
            digitaESai(d.Edt_Mercadoria, produto);
            digitaESai(d.Edt_Qtde, quantidade);
            // An empty price or discount is not typed at all, so the value the dialog itself put
            // there stays. incluiItem(f, "P1", "3") thus types just the product and the quantity.
            if (!preco.isEmpty())
                digitaESai(d.Edt_PrUnit, preco);
            if (!desconto.isEmpty())
                digitaESai(d.Edt_Desconto, desconto);
            d.Btn_SalvarGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        // Fails when the click opened no item dialog, for instance because the editor refused the
        // inclusion.
        EXPECT_EQ(script.pendingForms(), 0);
    }
    void incluiParcela(TFrm_CabNotas& f, const QString& numero, const QString& meio, const QString& valor)
    {
        pagina(f, 3);
        // Fields are filled in the order number, means, value, each left with Enter before the
        // next, and the handler is queued ahead of the click below.
        script.onForm<TFrm_DetalhesParcNotas>([&](TFrm_DetalhesParcNotas& d) {
            digitaESai(d.Edt_Parcela, numero);
            digitaESai(d.Edt_Meio, meio);
            digitaESai(d.Edt_Valor, valor);
            d.Btn_SalvarGrp->click();
        });
        f.TFrameBotoesDeBaixo1->Btn_Incluir->click();
        EXPECT_EQ(script.pendingForms(), 0);
    }
    // The table's column in its order, as text.
    static QStringList coluna(MemTable& t, const char* campo)
    {
        QStringList r;
        // The walk moves the table's current row, which the editor under test shares, so the
        // position is kept here and put back after the loop.
        const int atual = t.recNo();
        for (t.first(); !t.eof(); t.next())
            r << t.fieldByName(QLatin1String(campo)).displayText();
        t.moveTo(atual);
        return r;
    }
    // Just clicks: a test that expects a question or another form from the save has to script the
    // answer beforehand.
    void salva(TFrm_CabNotas& f) { f.TFrameBotoesDeBaixo1->Btn_Salvar->click(); }
    // Every row a note's save might write beside its own tables.
    QStringList lancamentos()
    {
        // Yields one "TABLE=count" text per table, in the fixed order of the list below. The two
        // seeded CONTASARECEBER rows are counted too, so compare with a list taken before the save
        // rather than with zero.
        QStringList r;
        for (const char* t : {"LANCAMOVIM", "CONTASARECEBER", "CONTASAPAGAR", "MOVCCORRENTE"})
            r << QLatin1String(t) + QLatin1Char('=') + gravado(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).value(0);
        return r;
    }
};
