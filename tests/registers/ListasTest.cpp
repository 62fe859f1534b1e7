// Client classifications, cars and posting descriptions: each list opened from its menu entry and
// printed, its rows included, altered and deleted through its dialog, the classification kept
// while a product carries it, and the two dialogs that other windows reuse as a lookup's include form.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UnitTelaCampo.h"
#include "registers/Unt_Carro.h"
#include "registers/Unt_ConsultaEquipamentos.h"
#include "partners/Unt_DetalhesEquip.h"
#include "registers/Unt_Desclanc.h"
#include "registers/Unt_Detalhescarro.h"
#include "registers/Unt_Detalhesdesclanc.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// What differs between the three lists and their dialogs.
struct Lista {
    // Key of the menu entry that opens the list; the inclusion test also compares it with "Carros"
    // to choose the expected message title.
    const char* entrada;
    const char* tabela;
    // Code column, used both inside the SQL text and as the field name read from the list's query.
    const char* codigo;
    const char* nome;
    const char* inclusao;
    const char* alteracao;
    // Expected on leaving the code edit and also when saving from it, since that save goes through
    // the same exit test.
    const char* repetidoAoSair;
    const char* repetidoAoSalvar;
    const char* codigoVazio;
    const char* nomeVazio;
    // False when the list has no count label; total() then returns its marker text instead of a
    // number.
    bool mostraTotal;
};

// The texts with accents are plain UTF-8 bytes, so the tests turn them into QString with fromUtf8
// before comparing.
const Lista kListas[] = {
    {"ClassificacaoCliente", "EQUIPAMENTOS", "CDEQUIP", "DESCEQUIP", "Inclusão de classificação",
     "Alteração de classificação", "O código do equipamento já foi cadastrado",
     "O código do equipamento já foi cadastrado", "O campo código não pode ser deixado em branco.",
     "O campo equipamento não pode ser deixado em branco.", false},
    {"Carros", "CARRO", "CDCAR", "DESCRCAR", "Inclusão de carro", "Alteração de Carros",
     "O código do carro já foi cadastrado", "O código do carro já foi cadastrado",
     "O campo código não pode ser deixado em branco.", "O campo carro não pode ser deixado em branco.", true},
    {"DescricaoLancamento", "DESCLANC", "SEQUENCIA", "DESCRHIST", "Inclusão de descrições", "Alteração de descrições",
     "A sequencia já foi cadastrada", "A sequência já foi cadastrada",
     "O campo sequência não pode ser deixado em branco.", "O campo descrição não pode ser deixado em branco.", true},
};

// Gives the list tests one row in each of the three tables and typed access to the dialogs' edits.
// The tests handle lists and dialogs through their base classes, so one body can run for several
// entries, and the helpers below do the casts down to the code-and-name classes.
class ListasTest : public AmbienteCadastros {
protected:
    ListasTest()
    {
        RegistraDetalheEquip();   // the clients hand the classification list its dialog
        tdb.exec("insert into EQUIPAMENTOS (CDEQUIP, DESCEQUIP) values ('A1', 'ATACADO');"
                 "insert into CARRO (CDCAR, DESCRCAR) values ('A1', 'FIORINO');"
                 "insert into DESCLANC (SEQUENCIA, DESCRHIST) values ('A1', 'TARIFA BANCARIA')");
    }
    // The placeholder %1 is used twice, for the column and for the order. For the cars it gives
    // "select CDCAR, DESCRCAR from CARRO order by CDCAR", and the fixed order lets callers pick a
    // row by index.
    QString todos(const Lista& c)
    {
        return QStringLiteral("select %1, %2 from %3 order by %1").arg(c.codigo, c.nome, c.tabela);
    }
    static QString total(const TListaCadastro& l)
    {
        // The cast is unchecked, so `l` must really be a TListaCodigoENome. A null label gives a
        // marker text, which keeps "no label" apart from a label that is empty.
        const auto* rotulo = static_cast<const TListaCodigoENome&>(l).lbl_totitens;
        return rotulo ? rotulo->text() : QStringLiteral("<sem total>");
    }
    // Leaves the dialog without saving. The Yes has to be queued before the click, because the
    // click itself asks the question and waits for the answer.
    void sai(TDetalheCadastro& d)
    {
        script.answer(ui::Button::Yes);
        d.TFrame21->_SairGrp->click();
    }
    // Precondition for this and nome(): the dialog is a TDetalheCodigoENome, as static_cast checks
    // nothing at run time. Being static, both can also be stored as plain function pointers, which
    // the refusal table uses for the expected focus.
    static QLineEdit* codigo(TDetalheCadastro& d) { return static_cast<TDetalheCodigoENome&>(d).Edt_Codigo; }
    static QLineEdit* nome(TDetalheCadastro& d) { return static_cast<TDetalheCodigoENome&>(d).Edt_Nome; }
};

TEST_F(ListasTest, EachMenuEntryOpensItsListAndPrintsIt)
{
    const struct {
        const char* entrada;
        const char* titulo;
        const char* barra;
        const char* sql;
        QStringList grade;
        const char* total;
        const char* relatorio;
        QStringList cabecalhos;
        const char* linha;
    } casos[] = {
        {"ClassificacaoCliente", "Observações de cliente", "Classificação de cliente ", "Select * from Equipamentos",
         {"Código", "Classificação do cliente"}, "<sem total>", "Relatório de classificação de cliente",
         {"Código", "Classificação"}, "A1|ATACADO"},
        {"Carros", "Cadastro de carros", "Carros ", "Select * from carro", {"Código", "Descrição"}, "1",
         "Relatório de carros", {"Código", "Descrição"}, "A1|FIORINO"},
        {"DescricaoLancamento", "Lançamentos de conta corrente", "Descrições ", "Select * from DescLanc",
         {"Seq.", "Descrição"}, "1", "Relatório de descrições", {"Código", "Descrição"}, "A1|TARIFA BANCARIA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        // Opening through the base type lets one handler serve the three list classes.
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            confereAbertura(l, QString::fromUtf8(c.titulo), QString::fromUtf8(c.barra), c.sql, c.grade);
            EXPECT_EQ(total(l), c.total);

            // The car list has no grid keys: its print goes through the bar.
            script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
            // The preview handler is already queued at this point; without it nothing would close
            // the preview that the click opens.
            l.TFrameBase1->Tblistar->click();
            // The document belongs to the list's own report, so it is read before the list is
            // closed.
            const report::Document& doc = l.QuickRep1.document();
            confereImpressao(doc, QString::fromUtf8(c.relatorio), c.cabecalhos);
            EXPECT_EQ(faixas(doc, "Detalhe"), QStringList{c.linha});
            l.close();
        });
    }
}

TEST_F(ListasTest, TheCarListAnswersNoGridKeysWhileTheOtherListsDo)
{
    // The keys cover inclusion, alteration, deletion and closing. No form handler or answer is
    // queued, since none of them may open a window or ask anything, and the list must still be
    // visible afterwards.
    naLista<TFrm_Carro>("Carros", [&](TFrm_Carro& l) {
        for (const Qt::Key k : {Qt::Key_Insert, Qt::Key_Return, Qt::Key_Delete, Qt::Key_Shift, Qt::Key_Escape})
            QTest::keyClick(l.Dbg_Grid, k);
        EXPECT_TRUE(script.texts().isEmpty());
        EXPECT_TRUE(l.isVisible());
        l.close();
    });
    naLista<TFrm_DescLanc>("DescricaoLancamento", [&](TFrm_DescLanc& l) {
        script.onForm<TFrm_DetalhesDesclanc>([&](TFrm_DetalhesDesclanc& d) {
            EXPECT_EQ(d.windowTitle(), "Inclusão de descrições");
            sai(d);
        });
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Insert);
        // Here Escape closes the list, so this handler needs no close() of its own.
        QTest::keyClick(l.Dbg_Grid, Qt::Key_Escape);
        EXPECT_FALSE(l.isVisible());
    });
}

TEST_F(ListasTest, EachListIncludesAltersAndDeletesThroughItsDialog)
{
    for (const Lista& c : kListas) {
        SCOPED_TRACE(c.entrada);
        // The three stages run in one visit and build on each other: N9 is included, then renamed,
        // then deleted, each time as the current row of the list.
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            // Inclusion: each refusal is its message alone and leaves the dialog open.
            script.onForm<TDetalheCadastro>([&](TDetalheCadastro& d) {
                EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.inclusao));
                EXPECT_TRUE(codigo(d)->hasFocus());
                const struct {
                    const char* codigo;
                    const char* nome;
                    bool sai;            // Enter in the code edit before the save
                    QStringList mensagens;
                    // Says which edit must hold the focus after the refusal, as one of the two
                    // static helpers above.
                    QLineEdit* (*foco)(TDetalheCadastro&);
                } recusas[] = {
                    // Saved from the code edit, its exit test runs first, as on leaving it.
                    {"a1", "X", true, {QString::fromUtf8(c.repetidoAoSair), QString::fromUtf8(c.repetidoAoSair)},
                     codigo},
                    {"A1", "", false, {QString::fromUtf8(c.repetidoAoSair)}, codigo},
                    {"", "X", false, {QString::fromUtf8(c.codigoVazio)}, codigo},
                    {"N9", "", false, {QString::fromUtf8(c.nomeVazio)}, nome},
                };
                // The rows also fix the order of the checks: "A1" with a blank name is told about
                // the taken code, not the name, and "N9" with a blank name reaches the name check
                // because its code is free.
                for (const auto& r : recusas) {
                    SCOPED_TRACE(r.codigo);
                    script.clearMessages();
                    // The focus goes back to the code edit so that each attempt is saved from
                    // there, wherever the previous refusal left it.
                    codigo(d)->setFocus();
                    codigo(d)->clear();
                    nome(d)->setText(r.nome);
                    digita(codigo(d), r.codigo);
                    if (r.sai)
                        enter(codigo(d));
                    // click() does not move the focus, so the code edit still holds it during the
                    // save. For "a1" the Enter gives one message and this save the second, hence
                    // two in that row.
                    d.TFrame21->Btn_Salvar->click();
                    EXPECT_EQ(script.texts(), r.mensagens);
                    // The car dialog tells its refusals in plain boxes, the others as notices to the user.
                    for (const auto& m : script.messages())
                        EXPECT_EQ(m.message.title, QString::fromLatin1(c.entrada) == "Carros"
                                                       ? QCoreApplication::applicationName()
                                                       : QStringLiteral("Aviso ao usuário"));
                    EXPECT_TRUE(r.foco(d)->hasFocus());
                    EXPECT_TRUE(d.isVisible());
                }
                // The No keeps the dialog open after Escape, so the successful inclusion below can
                // go on in the same handler.
                script.answer(ui::Button::No);
                QTest::keyClick(nome(d), Qt::Key_Escape);
                EXPECT_EQ(script.lastText(), "Deseja sair ?");
                EXPECT_TRUE(d.isVisible());

                codigo(d)->clear();
                // Typed in lower case on purpose: the stored row is expected as "N9|NOVO NOME".
                digita(codigo(d), "n9");
                nome(d)->clear();
                digita(nome(d), "novo nome");
                d.TFrame21->Btn_Salvar->click();
            });
            l.TFrameBase1->TbIncluir->click();
            // value(1) returns an empty string when there is no second row, so a failed insert
            // shows as a mismatch and not as an index out of range.
            EXPECT_EQ(gravado(todos(c)).value(1), "N9|NOVO NOME");
            // The list must stand on the new row, because the alteration and the deletion below
            // act on the current one without selecting it.
            EXPECT_EQ(l.Qr_Lista->fieldByName(c.codigo).asString(), "N9");
            EXPECT_EQ(total(l), c.mostraTotal ? "2" : "<sem total>");

            // Alteration: the code stays, only the text changes.
            script.onForm<TDetalheCadastro>([&](TDetalheCadastro& d) {
                EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.alteracao));
                EXPECT_EQ(codigo(d)->text(), "N9");
                EXPECT_FALSE(codigo(d)->isEnabled());
                EXPECT_TRUE(nome(d)->hasFocus());
                script.clearMessages();
                nome(d)->clear();
                d.TFrame21->Btn_Salvar->click();
                // Exactly one message: with the code locked, the blank name is what is left to
                // refuse.
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.nomeVazio)});
                // The trailing blank is deliberate. It must survive in the table, while the
                // deletion question further down shows the name without it.
                digita(nome(d), "outro nome ");
                d.TFrame21->Btn_Salvar->click();
            });
            l.TFrameBase1->TbAlterar->click();
            EXPECT_EQ(gravado(todos(c)).value(1), "N9|OUTRO NOME ") << "stored as typed";
            EXPECT_EQ(l.Qr_Lista->fieldByName(c.codigo).asString(), "N9");

            // Deletion: No keeps the row, Yes deletes it.
            script.clearMessages();
            // The same row is asked about twice, first kept and then deleted. A No that deleted it
            // would change the second question.
            script.answer(ui::Button::No);
            l.TFrameBase1->TbExcluir->click();
            script.answer(ui::Button::Yes);
            l.TFrameBase1->TbExcluir->click();
            // The name is stored as "OUTRO NOME " but the question has a single blank before the
            // question mark, so the name is trimmed for display.
            EXPECT_EQ(script.texts(), QStringList(2, "Deseja Excluir OUTRO NOME ?"));
            // The remaining row is the seeded A1.
            EXPECT_EQ(gravado(todos(c)).size(), 1);
            EXPECT_EQ(total(l), c.mostraTotal ? "1" : "<sem total>");
            // None of the three operations may leave an entry in USUARIOFEZ.
            EXPECT_TRUE(gravado("select OBS from USUARIOFEZ").isEmpty());
            l.close();
        });
    }
}

TEST_F(ListasTest, AClassificationIsKeptWhileAProductCarriesItButNotForClients)
{
    const struct {
        const char* uso;
        const char* mensagem;
        // Rows expected afterwards. It also tells the two outcomes apart: 1 means a refusal
        // without a question, 0 a question to be answered with Yes.
        int restantes;
    } casos[] = {
        {"insert into MERCAD (CDMRC, CDEQUIP) values ('P1', 'A1')",
         "Existem produtos com este equipamento. A exclusão não será realizada.", 1},
        {"insert into CLIENTES (CDCLIE, NOME, CLASCLI) values (1, 'ANA', 'A1')", "Deseja Excluir ATACADO ?", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uso);
        // Both using tables are emptied, or the product of the first case would still block the
        // deletion in the second.
        tdb.exec("delete from MERCAD; delete from CLIENTES; delete from EQUIPAMENTOS;"
                 "insert into EQUIPAMENTOS (CDEQUIP, DESCEQUIP) values ('A1', 'ATACADO')");
        tdb.exec(c.uso);
        script.clearMessages();
        naLista<TFrm_ConsultaEquipamentos>("ClassificacaoCliente", [&](TFrm_ConsultaEquipamentos& l) {
            // The answer is queued just for the case that asks; a refusal would leave it untaken.
            if (c.restantes == 0)
                script.answer(ui::Button::Yes);
            QTest::keyClick(l.Dbg_Grid, Qt::Key_Delete);
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            l.close();
        });
        EXPECT_EQ(gravado("select CDEQUIP from EQUIPAMENTOS").size(), c.restantes);
    }
}

TEST_F(ListasTest, AClassificationCodeOfBlanksIsACodeWhileACarNeedsOne)
{
    const struct {
        const char* entrada;
        const char* recusa;   // null: saved
    } casos[] = {
        {"ClassificacaoCliente", nullptr},
        {"Carros", "O campo código não pode ser deixado em branco."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        script.clearMessages();
        // No code is typed but blanks, and the two dialogs must disagree: the classification saves
        // them, the car dialog refuses them.
        naLista<TListaCadastro>(c.entrada, [&](TListaCadastro& l) {
            script.onForm<TDetalheCadastro>([&](TDetalheCadastro& d) {
                // Two blanks, not an empty edit: these are the characters expected back from the
                // table.
                digita(codigo(d), "  ");
                digita(nome(d), "brancos");
                d.TFrame21->Btn_Salvar->click();
                if (c.recusa) {
                    EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.recusa)});
                    // After the refusal the dialog is still open and has to be left, or the click
                    // on the include button would not return. In the other branch the save has
                    // closed it.
                    sai(d);
                } else {
                    EXPECT_TRUE(script.texts().isEmpty()) << script.lastText().toStdString();
                }
            });
            l.TFrameBase1->TbIncluir->click();
            l.close();
        });
    }
    // The brackets make the blanks visible: "[  ]" shows that both were stored untrimmed.
    EXPECT_EQ(gravado("select '[' || CDEQUIP || ']' from EQUIPAMENTOS where DESCEQUIP = 'BRANCOS'"),
              QStringList{"[  ]"});
    // The single car is the seeded one, so the refused dialog wrote nothing.
    EXPECT_EQ(gravado("select CDCAR from CARRO").size(), 1);
}

TEST_F(ListasTest, TheClassificationAndDescriptionDialogsAreTheIncludeFormOfALookup)
{
    // Each case names the shared query as a pointer to a member of the data module, its SQL, the
    // code and name columns, a factory for the dialog and the expected caption. The factory also
    // assigns the dialog's global pointer before returning it.
    const InclusaoPelaPesquisa casos[] = {
        {&TDmQuiroval::Qr_Equipamentos, "select * from Equipamentos order by DESCEQUIP", "CDEQUIP", "DESCEQUIP",
         [] { return Frm_DetalhesEquip = new TFrm_DetalhesEquip; }, "Inclusão de classificação de cliente"},
        {&TDmQuiroval::Qr_DescLanc, "select * from DescLanc order by DescrHist", "SEQUENCIA", "DESCRHIST",
         [] { return Frm_DetalhesDesclanc = new TFrm_DetalhesDesclanc; }, "Inclusão de descrições"},
    };
    for (const auto& c : casos)
        incluiCodigoENomePelaPesquisa(c);
    // The factories set these pointers, so null here shows that they were reset once the include
    // was over.
    EXPECT_EQ(Frm_DetalhesEquip, nullptr);
    EXPECT_EQ(Frm_DetalhesDesclanc, nullptr);
}

} // namespace
