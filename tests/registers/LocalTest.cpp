// The list of stores and consignees: the two menu entries and the kind each shows, the printed
// list, the store form reached only once its unit provides it, the deletion with its checks, and
// the column search kept within the kind.
#include "tests/registers/AmbienteCadastros.h"

#include "core/PesqGeral.h"
#include "core/UntAjuda.h"
#include "registers/Local.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Runs the list of stores for its two kinds, own stores (TLOJA 'P') and consignees ('C'), through
// printing, help, forms, deletion and column search. The seeded rows mix both kinds in LOJA, so a
// list that lost its filter would show extra rows. Handlers and answers are queued on `script`
// before the key or click that needs them. The store form is reached through the global factory
// CriaDetalhesLoja, which a test may replace, so the destructor resets it.
class LocalTest : public AmbienteCadastros {
protected:
    // Store 001 is filled in fully for the formatting checks, while 002 has no contact and C01
    // neither phone nor contact, which must print as empty columns. The two own stores have a
    // PARAMETROS row, so the deletion can show that one goes and the other stays.
    LocalTest()
    {
        tdb.exec("insert into LOJA (CDLOJA, TLOJA, STATUS, RAZAO, FANTASIA, CGC, PROXNFE, PERCENTUAL, ARQUIVO, TELEFONE, CONTATO)"
                 " values ('001', 'P', 'A', 'LOJA CENTRO LTDA', 'LOJA CENTRO', '11.222.333/0001-81', 15, 12.5, 'INV001.TXT', '1932345678', 'ANA');"
                 "insert into LOJA (CDLOJA, TLOJA, STATUS, FANTASIA, TELEFONE) values ('002', 'P', 'A', 'FILIAL', '(19) 3333-4444');"
                 "insert into LOJA (CDLOJA, TLOJA, STATUS, FANTASIA) values ('C01', 'C', 'A', 'CONSIGNADO UM');"
                 "insert into PARAMETROS (CDLOJA) values ('001');"
                 "insert into PARAMETROS (CDLOJA) values ('002')");
    }
    // One test installs a factory that holds a reference to its local list of requests; left in
    // place, it would point to a variable that no longer exists.
    ~LocalTest() override { CriaDetalhesLoja = nullptr; }
    void tecla(TListaCadastro& l, Qt::Key k) { QTest::keyClick(l.Dbg_Grid, k); }
};

TEST_F(LocalTest, EachEntryListsItsKindAndPrintsIt)
{
    const struct {
        const char* entrada;
        const char* titulo;
        const char* barra;
        // True when the title bar must carry the brand's colour and name, false when it must carry
        // neither.
        bool coresEdicao;
        const char* relatorio;
        QStringList linhas;
    } casos[] = {
        {"Empresas", "Cadastro de empresas", "Empresas      ", true, "Relatório de empresas",
         {"001|LOJA CENTRO|ANA|(19) 3234-5678", "002|FILIAL||(19) 3333-4444"}},
        {"Consignados", "Cadastro de consignados", "Consignados ", false, "Relatório de Consignados", {"C01|CONSIGNADO UM||"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        naLista<TFrm_Local>(c.entrada, [&](TFrm_Local& l) {
            EXPECT_EQ(principal->ContextoMenu, c.entrada);
            EXPECT_EQ(l.windowTitle(), c.titulo);
            EXPECT_EQ(l.TFrameBase1->Label1->text(), c.barra);
            // Compares two truth values, so the consignee list also fails if it does show the
            // brand colour.
            EXPECT_EQ(l.TFrameBase1->cor() == CorMarca, c.coresEdicao);
            EXPECT_EQ(l.TFrameBase1->PnlCor->text() == NomeMarca, c.coresEdicao);
            // The list works on the data module's shared query, which is why that query can stay
            // open after the window is gone.
            EXPECT_EQ(l.Qr_Lista, dm->Qr_Local);
            EXPECT_EQ(titulosGrade(l), (QStringList{"Código", "Razão Social", "Nome Fantasia", "CNPJ", "Última NF-e emitida",
                                            "Percentual NF-e 2.0", "Arquivo para inventário"}));

            const report::Document& doc = imprime(l);
            const QStringList cabecalho = faixas(doc, "QRBand1");
            // ASSERT stops here if the band is missing, as the next checks index element 0.
            ASSERT_EQ(cabecalho.size(), 1);
            EXPECT_TRUE(cabecalho[0].contains(QString::fromUtf8(c.relatorio)));
            EXPECT_TRUE(cabecalho[0].endsWith("Código|Nome Fantasia|Telefone|Contato")) << cabecalho[0].toStdString();
            // The phone stored as 1932345678 prints as "(19) 3234-5678", and the one already
            // stored with its mask prints unchanged.
            EXPECT_EQ(faixas(doc, "Detalhe"), c.linhas);
            EXPECT_EQ(faixas(doc, "Sumario"), QStringList{QString("Quantidade de Registros :|%1").arg(c.linhas.size())});

            script.onForm<TFrmAjuda>([&](TFrmAjuda& a) {
                EXPECT_EQ(a.windowTitle(), QString::fromUtf8("Tela de ajuda: ") + c.titulo);
                EXPECT_TRUE(a.Texto->toPlainText().startsWith("Esta tela é para o cadastro de suas filiais ou lojas."));
                a.reject();
            });
            tecla(l, Qt::Key_F2);
            tecla(l, Qt::Key_Escape);
        });
        EXPECT_TRUE(dm->Qr_Local->active());   // other windows read it after the list closes
    }
    naLista<TFrm_Local>("Empresas", [&](TFrm_Local& l) {
        // Row 0 is store 001 and column 5 its percentage: 12.5 is shown with a comma and two
        // decimals.
        EXPECT_EQ(l.Modelo->data(l.Modelo->index(0, 5)).toString(), "12,50");
        l.close();
    });
}

TEST_F(LocalTest, TheStoreFormOpensOnlyOnceItsUnitProvidesIt)
{
    CriaDetalhesLoja = nullptr;   // as before the store register's unit registers its form
    naLista<TFrm_Local>("Empresas", [&](TFrm_Local& l) {
        EXPECT_FALSE(l.TFrameBase1->TbIncluir->isEnabled());
        EXPECT_FALSE(l.TFrameBase1->TbAlterar->isEnabled());
        for (Qt::Key k : {Qt::Key_Insert, Qt::Key_Return})
            tecla(l, k);   // no form may open
        // The signal is emitted directly to cover the double click as a further way into the
        // alteration. Like the keys, it must do nothing, not even show a message.
        Q_EMIT l.Dbg_Grid->doubleClicked(l.Dbg_Grid->currentIndex());
        EXPECT_TRUE(script.texts().isEmpty());
        l.close();
    });

    QStringList pedidos;
    // Records the request as "I " or "A " plus the caption, then returns a bare dialog. It is
    // created without a parent and deletes itself on close, so the test keeps no pointer to it.
    CriaDetalhesLoja = [&](bool inclusao, const QString& caption) -> QDialog* {
        pedidos << QString(inclusao ? "I " : "A ") + caption;
        auto* d = new QDialog;
        d->setAttribute(Qt::WA_DeleteOnClose);
        return d;
    };
    for (const char* entrada : {"Empresas", "Consignados"}) {
        naLista<TFrm_Local>(entrada, [&](TFrm_Local& l) {
            EXPECT_TRUE(l.TFrameBase1->TbIncluir->isEnabled());
            // One handler for each form opened below: by Insert, by Return and by the alter
            // button.
            for (int i = 0; i < 3; ++i)
                script.onForm([](QDialog& d) { d.close(); });
            tecla(l, Qt::Key_Insert);
            // Moves from 001 to 002 among the own stores. The consignee list has one row, so there
            // it stays on C01.
            tecla(l, Qt::Key_Down);
            tecla(l, Qt::Key_Return);
            l.TFrameBase1->TbAlterar->click();
            l.close();
        });
    }
    EXPECT_EQ(pedidos, (QStringList{"I Inclusão de empresa", "A Alteração da empresa : 002", "A Alteração da empresa : 002",
                                    "I Inclusão de consignado", "A Alteração do consignado : C01",
                                    "A Alteração do consignado : C01"}));
}

TEST_F(LocalTest, DeletionIsRefusedWhileTheStoreHasProductsOrAccountsAndTakesItsParameters)
{
    const struct {
        const char* entrada;
        const char* uso;
        const char* mensagem;
    } recusas[] = {
        {"Empresas", "insert into MERLOJ (CDMRC, LOJA, STATUS, SDATEST) values ('P1', '001', 'I', 0)",
         "Existem produtos cadastrados nesta empresa. A exclusão não será realizada."},
        {"Consignados", "insert into CONTASARECEBER (CDLOJA) values ('C01')",
         "Existem contas a receber com esta empresa. A exclusão não será realizada."},
        {"Empresas", "insert into CONTASAPAGAR (CDLOJA) values ('001')",
         "Existem contas a pagar com esta empresa. A exclusão não será realizada."},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.mensagem);
        // The row in use is inserted just for this case and removed after it, so each refusal
        // comes from its own table.
        tdb.exec(r.uso);
        script.clearMessages();
        naLista<TFrm_Local>(r.entrada, [&](TFrm_Local& l) {
            tecla(l, Qt::Key_Delete);
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(r.mensagem)});
            l.close();
        });
        tdb.exec("delete from MERLOJ; delete from CONTASARECEBER; delete from CONTASAPAGAR");
    }
    // The three refusals have left the stores untouched.
    EXPECT_EQ(gravado("select CDLOJA from LOJA order by CDLOJA"), (QStringList{"001", "002", "C01"}));

    // Filled before the deletion and not reloaded by the test, so the drop from three entries to
    // two must come from the deletion itself.
    principal->CarregaComboEmpresa();
    ASSERT_EQ(principal->ComboEmpresa->count(), 3);
    script.clearMessages();
    naLista<TFrm_Local>("Empresas", [&](TFrm_Local& l) {
        // The key is answered No and the button Yes, which covers both ways in. Two identical
        // questions show that the No kept store 001 current.
        script.answer(ui::Button::No);
        tecla(l, Qt::Key_Delete);
        script.answer(ui::Button::Yes);
        l.TFrameBase1->TbExcluir->click();
        // With 001 gone, the list must stand on the next store.
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDLOJA").asString(), "002");
        l.close();
    });
    EXPECT_EQ(script.texts(), (QStringList{"Deseja excluir LOJA CENTRO ?", "Deseja excluir LOJA CENTRO ?"}));
    EXPECT_EQ(gravado("select CDLOJA from LOJA order by CDLOJA"), (QStringList{"002", "C01"}));
    // The parameters of 001 went with it, while those of 002 remain.
    EXPECT_EQ(gravado("select CDLOJA from PARAMETROS"), QStringList{"002"});
    for (int i = 0; i < principal->ComboEmpresa->count(); ++i)
        EXPECT_FALSE(principal->ComboEmpresa->itemText(i).startsWith("001"));
    EXPECT_EQ(principal->ComboEmpresa->count(), 2);
}

TEST_F(LocalTest, TheColumnSearchStaysWithinTheListsKind)
{
    naLista<TFrm_Local>("Consignados", [&](TFrm_Local& l) {
        script.onForm<TFrm_PesqGeral>([&](TFrm_PesqGeral& p) {
            EXPECT_EQ(principal->TabelaPesquisa, "loja");
            // The kind is bound, never written into the text.
            EXPECT_EQ(principal->CondicaoPesquisa, "where tloja=:TLOJA");
            EXPECT_EQ(principal->OrdemPesquisa, " Order by FANTASIA");
            // An empty search could bring back the whole table, so this is where losing the kind
            // would show.
            p.BtnProcura->click();   // an empty text: the whole list in the clicked order
            p.reject();
        });
        // Column 2 is "Nome Fantasia", hence the order by FANTASIA expected inside the search
        // window.
        l.Dbg_GridTitleClick(2);
        // Proves that the search window opened; otherwise the checks in its handler would be
        // skipped unnoticed.
        EXPECT_EQ(script.pendingForms(), 0);
        // LOJA holds three rows and one is a consignee, so a count of 1 means the kind still
        // applies after the search.
        EXPECT_EQ(l.Qr_Lista->recordCount(), 1);
        EXPECT_EQ(l.Qr_Lista->fieldByName("CDLOJA").asString(), "C01");
        l.close();
    });
}

} // namespace
