#pragma once
// The finance windows on the register tests' environment: a fresh database, the data module and
// the main window, with the finance entries in the menu's table.
#include "tests/registers/AmbienteCadastros.h"

#include "core/TelaPar.h"
#include "core/UntAjuda.h"
#include "finance/Financas.h"
#include "finance/TitulosPagar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

class AmbienteFinancas : public AmbienteCadastros {
protected:
    AmbienteFinancas()
    {
        RegistraJanelasFinancas();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA EXEMPLO"));
        principal->ComboEmpresa->setCurrentIndex(0);
        script.clearMessages();
    }

    // Types a chart code into its mask edit group by group, as the user moves through the groups;
    // "1 .1 .  .    " leaves the blanks unfilled.
    static void digitaPlano(QLineEdit* edit, const QString& grupos)
    {
        edit->setFocus();
        edit->setCursorPosition(0);
        for (const int inicio : {0, 3, 6, 9}) {
            const QString g = grupos.mid(inicio, inicio == 9 ? 4 : 2).trimmed();
            if (g.isEmpty())
                continue;
            edit->setCursorPosition(inicio);
            QTest::keyClicks(edit, g);
        }
    }
    // An open payable of supplier 5 in the current store (history "COMPRA" on chart 0201010001, account 3,
    // means BOL, due 20/12/2026), committed: the fixture of the payable windows' tests.
    qint64 tituloPagarAberto(Centavos valor, Centavos desconto = 0, Centavos juros = 0, Centavos taxas = 0)
    {
        TituloPagar p;
        p.fornecedor = 5;
        p.ntitulo = QStringLiteral("NF77");
        p.valor = valor;
        p.desconto = desconto;
        p.juros = juros;
        p.taxas = taxas;
        p.meio = QStringLiteral("BOL");
        p.conta = 3;
        p.plano = QStringLiteral("0201010001");
        p.historico = QStringLiteral("COMPRA");
        p.dtitulo = QDate(2026, 12, 1);
        p.vencimento = QDate(2026, 12, 20);
        Transaction& t = tdb.db().defaultTransaction();
        const qint64 s = InsereTituloPagar(t, p, autorTitulos());
        t.commit();
        return s;
    }
    // Who writes the fixture's titles: store 001, user ANA, now.
    static AutorFinanceiro autorTitulos()
    {
        return {QStringLiteral("001"), QStringLiteral("ANA"), QDateTime::currentDateTime()};
    }
    static void clica(TRadioGroup* grupo, int item) { grupo->Item(item)->click(); }
    static void substituiTexto(QLineEdit* edit, const QString& texto)
    {
        edit->selectAll();
        edit->del();
        digita(edit, texto);
    }
    void sai(TDetalheCadastro& d)
    {
        script.answer(ui::Button::Yes);
        d.TFrame21->_SairGrp->click();
    }
    void tecla(TListaCadastro& l, Qt::Key k) { QTest::keyClick(l.Dbg_Grid, k); }
    // F2 in the grid: the help window's caption and the first line of its text.
    QStringList ajuda(TListaCadastro& l)
    {
        QStringList visto;
        script.onForm<TFrmAjuda>([&](TFrmAjuda& a) {
            visto << a.windowTitle() << a.Texto->toPlainText().section(QLatin1Char('\n'), 0, 0);
            a.close();
        });
        tecla(l, Qt::Key_F2);
        EXPECT_EQ(script.pendingForms(), 0);
        return visto;
    }
};
