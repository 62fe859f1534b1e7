// The product editor: a new item of each kind with a numbered or a typed code, an alteration that
// keeps the stored kind and what other forms keep, the checks of the save, the code counter shared
// by two workstations, the photo row, the import of another product, the lookup's "Incluir", and
// the store row of a product.
#include "tests/registers/AmbienteCadastros.h"

#include "core/PesqGeral.h"
#include "core/UnitTelaCampo.h"
#include "core/UntAjuda.h"
#include "products/AberturaProduto.h"
#include "products/FICHAMRC.h"
#include "products/InclusaoLocalMrc.h"
#include "products/Mercad.h"
#include "products/TelaMrc.h"
#include "products/Unt_TipoProduto.h"
#include "registers/Unt_Detalhescarro.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Fixture of the editor's tests. A test queues what the clerk does in each form through script,
// opens the editor with abre, and then reads the stored rows with gravado. The seeded rows fix the
// numbers the tests expect: the counter stands at 41, so the first numbered product is 42.
class DetalhesMrcTest : public AmbienteCadastros {
protected:
    // GoogleTest builds a fresh fixture for each test, so each one starts from these rows. A test
    // that changes the counter, the parameter or the rates doesn't disturb the next one.
    DetalhesMrcTest()
    {
        // The entry begins with 001, the code that also keys the PARAMETROS row below and the
        // store rows the tests write.
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // PRODAUTOMATICO '0' lets the store number new products and '1' makes the clerk type the
        // code. Group '02 ' is stored with a trailing blank on purpose, for the test that types
        // it. Group 99, supplier 8 and CFOP 5999 are left out, because the refused entries need
        // codes that aren't found.
        tdb.exec("insert into CONFIG (SEQPROD) values (41);"
                 "insert into PARAMETROS (CDLOJA, PRODAUTOMATICO) values ('001', '0');"
                 "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('II', 0);"
                 "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('T1', 17);"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('01', 'REAGENTES');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('02 ', 'VIDRARIA');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('07', 'ACIDOS');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (7, 'QUIMICA SA', 'QUIMICA', 'F');"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5102', 'VENDA', 4)");
        // Has to run before the first abre, which opens the editor through the EditorDeProduto
        // hook.
        RegistraEditorProduto();
        // Some tests compare the whole list of messages, so it has to be empty when the test body
        // begins.
        script.clearMessages();
    }
    // The hook outlives the fixture, so it is emptied here and a later test doesn't find an editor
    // it didn't register.
    ~DetalhesMrcTest() override { EditorDeProduto() = nullptr; }

    // Opens the editor as the product list does, with the context a menu or a document gives.
    bool abre(const QString& modo, const QString& tipo, const QString& codigo, std::function<void(TFrm_DetalhesMrc&)> drive,
              const QString& contexto = QStringLiteral("Tabelas"))
    {
        // The editor's call carries only a parent and a code. Mode, kind and menu context travel
        // through these shared fields, so they have to be set before it.
        principal->ModoEdicao = modo;
        principal->TipoProduto = tipo;
        principal->ContextoMenu = contexto;
        // Queued before the editor opens, because the next call returns only when the form is
        // closed. The drive runs while that call is waiting.
        script.onForm<TFrm_DetalhesMrc>(std::move(drive));
        const bool salvou = EditorDeProduto()(nullptr, codigo);
        // A drive that never ran would skip all of its checks without a failure. An empty queue
        // shows that the editor and the forms nested in it did open.
        EXPECT_EQ(script.pendingForms(), 0);
        // Qt keeps a deleteLater until control returns to an event loop, which a test body doesn't
        // do. Sending these events here removes the closed form before the next one is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return salvou;
    }
    // The least a save needs: a description and group 1.
    static void preencheMinimo(TFrm_DetalhesMrc& f, const QString& descricao)
    {
        // setText sends no key events, so the text goes in as given and callers pass capitals. The
        // tests about typing use digita or QTest::keyClicks instead.
        f.Edt_Desc->setText(descricao);
        f.Edt_Grupo->setText(QStringLiteral("01"));
    }
    // Leaves the form with "Sair", answering its question.
    void sai(TFrm_DetalhesMrc& f)
    {
        // The answer is queued before the click because the question blocks until it is answered.
        // A form left with a refused save needs this, or abre would not return.
        script.answer(ui::Button::Yes);
        f.Btn_Sair->click();
        EXPECT_FALSE(f.isVisible());
    }
    // The product lookup over the list's query, the editor as its "Incluir" form.
    TFrm_TelaCampo* buscaComInclusao(QLineEdit& edit, QLabel& rotulo, const QString& sql)
    {
        // The lookup works on the shared query of the data module, not on one of its own. The SQL
        // is set before the query is opened at the end, and a caller that runs this twice has to
        // close the query in between.
        Query* q = dm->Qr_Produtos;
        auto* t = Frm_TelaCampo = new TFrm_TelaCampo;
        t->DefineQuery(q);
        q->setSql(sql);
        t->LimpaColunas();
        t->AdicionaColuna(QStringLiteral("CDMRC"), QStringLiteral("Código"));
        t->AdicionaColuna(QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"));
        t->CampoChave = QStringLiteral("CDMRC");
        t->CampoDescricao = QStringLiteral("DESCRMERC");
        // Only the addresses are kept here, so the caller's edit and label have to live until the
        // lookup has closed.
        t->EditDestino = &edit;
        t->LabelDestino = &rotulo;
        // This is the form that "Incluir" opens. The global pointer is set along with it, and each
        // call makes a new editor.
        auto* editor = Frm_DetalhesMrc = new TFrm_DetalhesMrc;
        editor->setWindowTitle(QStringLiteral("Inclusão de produtos"));
        t->FormInclusao = editor;
        q->open();
        return t;
    }
    // The text of the option chosen in a group, so the checks read as the clerk sees them.
    static QString escolhido(const GrupoOpcoesMrc& g) { return g.Texto(); }
    int produtos() { return gravado("select count(*) from MERCAD").value(0).toInt(); }
    // Undoes the constructor's '0': the code edit is enabled and the counter is left alone by the
    // save.
    void produtoDigitado() { tdb.exec("update PARAMETROS set PRODAUTOMATICO = '1'"); }
};

// The five kinds run one after the other over the same database, so the codes expected depend on
// the order of the table. Three are numbered, from 42 to 44, and the two typed ones between them
// must not use up a number.
TEST_F(DetalhesMrcTest, ANewItemOfEachKindIsSavedWithItsTaxAndPhotoRowsInOneCommit)
{
    // "luva" is typed in small letters and expected as "LUVA", which covers the upper-casing of a
    // typed code.
    const struct {
        const char* tipo;
        const char* codigo;        // typed; empty: numbered by the store
        const char* esperado;
        const char* caption;
        const char* tipoproduto;
        const char* vende;
        const char* produtoFinal;  // "Sim " chosen where it is offered
        const char* bloco;
    } casos[] = {
        {"Produto", "", "42", "Inclusão de produto para venda ", "P", "S", "N", "Dados do produto"},
        {"Materia Prima", "", "43", "Inclusão de matéria prima", "M", "N", "S", "Dados da matéria prima"},
        {"Serviços", "SRV1", "SRV1", "Inclusão de serviços", "S", "S", "N", "Dados do serviço"},
        {"Consumo", "luva", "LUVA", "Inclusão de material de uso e consumo", "O", "N", "S", "Dados do material de uso e Consumo"},
        {"Ativo Fixo", "", "44", "Inclusão de ativo fixo", "B", "N", "S", "Dados do ativo fixo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        // The table marks a numbered kind with an empty code, so its first character is the
        // terminator.
        const bool digitado = *c.codigo != '\0';
        // Set again in each round, as numbered and typed kinds alternate in the table.
        tdb.exec(digitado ? "update PARAMETROS set PRODAUTOMATICO = '1'" : "update PARAMETROS set PRODAUTOMATICO = '0'");
        // Named after the expected code, so the photo row of one kind can't pass for that of
        // another.
        const QString foto = raiz.filePath(QStringLiteral("foto-") + c.esperado + QStringLiteral(".jpg"));
        EXPECT_TRUE(abre("I", QString::fromUtf8(c.tipo), QString(), [&](TFrm_DetalhesMrc& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(f.GbDados->title(), QString::fromUtf8(c.bloco));
            EXPECT_EQ(f.Edt_codigo->isEnabled(), digitado);
            // The default rate is the seeded "II" with percentage 0, which is why the label
            // further down shows "0,00 %".
            EXPECT_EQ(f.Edt_Aliq->text(), "II");
            EXPECT_EQ(f.Edt_Unidade->text(), "000");
            EXPECT_EQ(f.CbxEspecie->currentText().left(3), "101");
            EXPECT_EQ(f.CbxOrigemMerc->currentText().left(1), "0") << "a Brazilian product until the clerk says otherwise";
            EXPECT_EQ(f.LblAliq->text(), "0,00 %");
            if (digitado) {
                // The code goes in through the keyboard, since the upper-casing belongs to the
                // typing.
                f.Edt_codigo->setFocus();
                digita(f.Edt_codigo, QString::fromUtf8(c.codigo));
            }
            preencheMinimo(f, QStringLiteral("ITEM ") + c.tipo);
            f.Edt_Ipi->setText(QStringLiteral("5,5"));
            f.Edt_Ncm->setText(QStringLiteral("28061000"));
            // The choice is offered only for some kinds. Where it is, the first option gives 'S'
            // in PRODUTOFINAL; where it isn't, the save stores 'N'.
            if (f.ProdutoFinalVisivel())
                f.RgMateriaPrima.DefineItemIndex(0);
            // Gives the file dialog its answer before the click that opens it. With no file queued
            // the dialog counts as cancelled.
            script.chooseFile(foto);
            f.BtnFoto->click();
            f.Btn_Salvar->click();
            EXPECT_FALSE(f.isVisible()) << script.texts().join(" / ").toStdString();
        }));
        const QString codigo = QString::fromUtf8(c.esperado);
        // gravado joins the columns of a row with '|'. For the first kind the row reads
        // P|A|S|N|000|II|5.50|ANA|S|C, where the typed "5,5" has become 5.50 and ANA is the user
        // logged in.
        EXPECT_EQ(gravado("select TIPOPRODUTO, STATUS, VENDASN, PRODUTOFINAL, CDUND, CDALIQUOTA, IPICOMPRA, USUARIO, "
                          "IMPRIMIRNFR, TIPO1 from MERCAD where CDMRC = '" + codigo + "'"),
                  QStringList{QString("%1|A|%2|%3|000|II|5.50|ANA|S|C").arg(c.tipoproduto, c.vende, c.produtoFinal)});
        // The one IPI edit fills two columns, IPICOMPRA in the product's row above and IPI in the
        // tax row here, so both are checked for the same 5.50.
        EXPECT_EQ(gravado("select IPI, ESPECIETRIB, ORIGMERC, CST, TIPOPIS, NCM from IMPOSTOMERC where CDMRC = '" + codigo + "'"),
                  QStringList{"5.50|101|0|00|99|28061000"});
        // No technical sheet file was given, so its path is stored empty and the row ends with the
        // bar.
        EXPECT_EQ(gravado("select CAMINHOFOTO, CAMINHOFICHA from FOTOSPRODUTOS where CDMRC = '" + codigo + "'"),
                  QStringList{foto + "|"});
    }
    // Five saves but only three numbers taken: 41 + 3 = 44.
    EXPECT_EQ(gravado("select SEQPROD from CONFIG"), QStringList{"44"});
}

// Each case changes the rows behind an open editor and then saves. The save has to tell a deleted
// row from a changed one, and has to notice it in the tax row as well as in the product's own row.
TEST_F(DetalhesMrcTest, AProductDeletedOrChangedAtAnotherWorkstationIsNotSavedOverAndLeavesNoTaxRow)
{
    // "depois" holds the price and the count of tax rows, as in "150|1". The cases that touch only
    // the tax row add its NCM as a third part, with "-" when there is none.
    const struct {
        const char* outraEstacao;
        const char* mensagem;
        const char* depois;
    } casos[] = {
        {"delete from IMPOSTOMERC where CDMRC = 'P7'; delete from MERLOJ where CDMRC = 'P7'; delete from MERCAD where CDMRC = 'P7'",
         "Este registro foi excluído em outra estação e não pôde ser gravado.", "0|0"},
        {"update MERCAD set PRVENDA1 = 150, DESCRMERC = 'OUTRA' where CDMRC = 'P7'",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "150|1"},
        // The tax row alone, changed or deleted elsewhere: the product's own row is as shown.
        {"update IMPOSTOMERC set NCM = '28061000' where CDMRC = 'P7'",
         "Este registro foi alterado em outra estação depois que esta tela foi aberta.\r"
         "Nada foi gravado: feche a tela e altere-o de novo.", "100|1|28061000"},
        {"delete from IMPOSTOMERC where CDMRC = 'P7'",
         "Este registro foi excluído em outra estação e não pôde ser gravado.", "100|0|-"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        // Every round rebuilds the same product, since the case before may have deleted or altered
        // it.
        tdb.exec("delete from IMPOSTOMERC; delete from MERLOJ; delete from MERCAD;"
                 "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CDGRUPO, PRVENDA1, CDALIQUOTA) "
                 "values ('P7', 'LIDO', 'P', 'A', '01', 100, 'II');"
                 "insert into IMPOSTOMERC (CDMRC, IPI) values ('P7', 0);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('P7', '', '001', 'A')");
        script.clearMessages();
        EXPECT_FALSE(abre("A", "Produto", "P7", [&](TFrm_DetalhesMrc& f) {
            // Runs after the editor has read the product and before the save, the moment another
            // workstation's change would go unnoticed.
            tdb.exec(c.outraEstacao);
            f.Btn_Salvar->click();
            EXPECT_TRUE(f.isVisible());
            sai(f);
        }));
        // The first message is taken, not the last, because leaving with "Sair" asks its question
        // after the refusal.
        EXPECT_EQ(script.texts().value(0), QString::fromUtf8(c.mensagem));
        const QString depois = QString::fromUtf8(c.depois);
        // A second bar in the expected text means that the case has an NCM part. "150|1" has one
        // bar and gets no extra column, "100|1|28061000" has two and gets it.
        const QString imposto = depois.count(QLatin1Char('|')) > 1
            ? QStringLiteral(" || '|' || coalesce((select max(NCM) from IMPOSTOMERC), '-')")
            : QString();
        // The max makes the query return a row even when MERCAD is empty, and coalesce turns its
        // null into 0. That is how the deleted product reads "0|0" instead of giving no row at
        // all.
        EXPECT_EQ(gravado("select coalesce(max(cast(PRVENDA1 as integer)), 0) || '|' || (select count(*) from IMPOSTOMERC)"
                          + imposto + " from MERCAD"),
                  QStringList{depois});
        // When only the tax row had changed, the product's row matched what was read and could
        // have been written first. The old description and the missing USUARIOALT show that no
        // half of the save was kept.
        if (!imposto.isEmpty())
            EXPECT_EQ(gravado("select DESCRMERC, coalesce(USUARIOALT, '-') from MERCAD"), QStringList{"LIDO|-"});
    }
}

TEST_F(DetalhesMrcTest, AMicroSignInTheDescriptionAndTheTechnicalSheetIsSavedAndReadBack)
{
    // Upper-cased as typed, "µ" stays itself: its Greek capital is no Windows-1252 character.
    EXPECT_TRUE(abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
        // The description stays empty here because it is typed below, where the upper-casing takes
        // place.
        preencheMinimo(f, QString());
        f.Edt_Desc->setFocus();
        digita(f.Edt_Desc, QStringLiteral("pipeta 50µl"));
        EXPECT_EQ(f.Edt_Desc->text(), QStringLiteral("PIPETA 50µL"));
        // The sheet opens inside the editor, so its handler is queued before the click on BitBtn4.
        script.onForm<TFrm_fichaMrc>([](TFrm_fichaMrc& ficha) {
            ficha.MemObs->setFocus();
            digita(ficha.MemObs, QStringLiteral("precisão ±1µl"));
            ficha.Btn_SairClick();
        });
        f.BitBtn4->click();
        f.Btn_Salvar->click();
        EXPECT_FALSE(f.isVisible()) << script.texts().join(" / ").toStdString();
    }));
    // The sheet's text is kept in OBS of the product's own row and is written by the editor's
    // save, not when the sheet is closed.
    EXPECT_EQ(gravado("select DESCRMERC, OBS from MERCAD"), QStringList{QStringLiteral("PIPETA 50µL|PRECISÃO ±1µL")});
}

// The editor is opened as "Produto" on a row stored as 'S', and the stored kind has to win. Price,
// weight, discount and the user who registered the row are not touched by this drive and have to
// come back unchanged.
TEST_F(DetalhesMrcTest, AnAlterationKeepsTheStoredKindAndWhatOtherFormsKeep)
{
    // A service reached through a list of products for sale.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CDGRUPO, PRVENDA1, PESO, DESCONTO, IMPRIMIRNFR, "
             "CDALIQUOTA, DATACAD, USUARIO) values ('S1', 'INSTALACAO', 'S', 'A', '01', 10, 2.5, 8, 'N', 'II', "
             "'2026-01-05 10:30:00', 'BIA');"
             "insert into IMPOSTOMERC (CDMRC, IPI, ESPECIETRIB, ICMS) values ('S1', 0, '00 ', 12);"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('S1', '', '001', 'A');"
             "insert into MERLOJ (CDMRC, COR, LOJA, STATUS) values ('S1', 'AZ', '002', 'A')");
    EXPECT_TRUE(abre("A", "Produto", "S1", [&](TFrm_DetalhesMrc& f) {
        EXPECT_EQ(f.windowTitle(), "Alteração do serviço S1  INSTALACAO");
        EXPECT_EQ(escolhido(f.RgTipoProduto), "Serviços");
        EXPECT_FALSE(f.Edt_codigo->isEnabled());
        // The stored value is '00 ' with a trailing blank, and it still has to find its entry in
        // the list.
        EXPECT_EQ(f.CbxEspecie->currentText(), "00  - Tributada integralmente");
        EXPECT_EQ(f.Edt_Icms->text(), "12");
        EXPECT_EQ(escolhido(f.RgImprimir), "Não");
        EXPECT_EQ(f.LblCadastro->text(), "05/01/2026 10:30");
        EXPECT_EQ(f.LblDescGrupo->text(), "REAGENTES");
        // Taking over another product's data is offered for a new item only; the import test sees
        // the same panel visible.
        EXPECT_FALSE(f.PnlImportaFicha->isVisible());
        f.Edt_Desc->setText(QStringLiteral("INSTALACAO COMPLETA"));
        // The second option makes the product inactive. The save carries this into the store rows
        // too, as the last check shows.
        f.RgStatus.DefineItemIndex(1);
        script.onForm<TFrm_fichaMrc>([](TFrm_fichaMrc& ficha) {
            // The caption shows the description just typed, not the stored one, which is still
            // "INSTALACAO" at this point.
            EXPECT_EQ(ficha.windowTitle(), "PRODUTO: INSTALACAO COMPLETA");
            // Put in without key events and in small letters. It is still stored in capitals, so
            // the upper-casing of the sheet doesn't depend on the keyboard.
            ficha.MemObs->setPlainText("inclui cabos");
            ficha.Btn_SairClick();
        });
        f.BitBtn4->click();
        f.Btn_Salvar->click();
        EXPECT_FALSE(f.isVisible());
    }));
    // USUARIO stays BIA, who registered the product, while ANA goes into USUARIOALT.
    EXPECT_EQ(gravado("select DESCRMERC, TIPOPRODUTO, STATUS, PRVENDA1, PESO, DESCONTO, IMPRIMIRNFR, USUARIO, USUARIOALT "
                      "from MERCAD"),
              QStringList{"INSTALACAO COMPLETA|S|I|10.000|2.5|8.000|N|BIA|ANA"});
    // The blank after "00" has survived being shown in the list and saved again.
    EXPECT_EQ(gravado("select ESPECIETRIB, ICMS from IMPOSTOMERC"), QStringList{"00 |12.00"});
    EXPECT_EQ(gravado("select cast(OBS as varchar(40)) from MERCAD"), QStringList{"INCLUI CABOS"});
    // Both rows turn inactive, although only store 001 is chosen in the main window and the row of
    // store 002 has a colour.
    EXPECT_EQ(gravado("select LOJA, STATUS from MERLOJ order by LOJA"), (QStringList{"001|I", "002|I"}));
}

// Each case starts from an entry that would be accepted and spoils one thing. The message
// therefore belongs to that one thing, and the tab shown afterwards is the one expected for it.
TEST_F(DetalhesMrcTest, ARefusedEntryIsToldAndWritesNothing)
{
    // X1 serves the repeated code and is also the one product that must remain, so a count of 1
    // after each case means nothing was written.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO) values ('X1', 'EXISTENTE', 'P')");
    produtoDigitado();
    const struct {
        const char* caso;
        std::function<void(TFrm_DetalhesMrc&)> preenche;
        const char* mensagem;
        const char* aba;   // the tab shown afterwards (the save starts on the photo tab)
    } casos[] = {
        {"ipi duplo",
         [](TFrm_DetalhesMrc& f) {
             f.Edt_Ipi->setText("2,00");
             f.Edt_ValorIpi->setText("1,50");
         },
         "Inválida dupla tributação de IPI. Favor optar por uma única condição de Percentual ou Valor.", "TsImpostos"},
        {"grupo desconhecido", [](TFrm_DetalhesMrc& f) { f.Edt_Grupo->setText("99"); },
         "O código do grupo não foi encontrado.\rCadastre-o em Tabelas > Estoque > Grupos.", "TsProduto"},
        {"fornecedor desconhecido", [](TFrm_DetalhesMrc& f) { f.Edt_CdFrn->setText("8"); },
         "O código do fornecedor não foi encontrado.", "TsProduto"},
        {"cfop desconhecido", [](TFrm_DetalhesMrc& f) { f.Edt_CfOp->setText("5999"); }, "Operação não cadastrada.",
         "TsImpostos"},
        {"sem código", [](TFrm_DetalhesMrc& f) { f.Edt_codigo->clear(); }, "Por favor, informe o código do produto.",
         "TsProduto"},
        {"sem grupo", [](TFrm_DetalhesMrc& f) { f.Edt_Grupo->setText(" "); }, "Por favor, informe o grupo 1 do produto.\rUm grupo novo se cadastra em Tabelas > Estoque > Grupos.",
         "TsProduto"},
        {"sem descrição", [](TFrm_DetalhesMrc& f) { f.Edt_Desc->clear(); }, "Por favor, informe a descrição do produto.",
         "TsProduto"},
        {"data inválida", [](TFrm_DetalhesMrc& f) { f.edt_Validade->setText("31/02/2026"); },
         "Data da última validade incorreta.", "TsProduto"},
        {"código repetido", [](TFrm_DetalhesMrc& f) { f.Edt_codigo->setText("X1"); }, "O código do produto já foi cadastrado.",
         "TabSheet1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        script.clearMessages();
        abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
            f.Edt_codigo->setText("NOVO");
            preencheMinimo(f, "NOVO ITEM");
            // Has to come after the valid values, or they would overwrite what the case spoils.
            c.preenche(f);
            // The save begins away from the tabs of the edits, so finding "TsProduto" or
            // "TsImpostos" in front shows that the refusal led the clerk there.
            f.PageControle->setCurrentIndex(2);
            f.Btn_Salvar->click();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(script.lastText(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(f.PageControle->currentWidget()->objectName(), c.aba);
            // A refusal must not clear either of the two IPI values, as the clerk has to choose
            // which one to keep.
            if (QString::fromUtf8(c.caso) == "ipi duplo") {
                EXPECT_EQ(f.Edt_Ipi->text(), "2,00");
                EXPECT_EQ(f.Edt_ValorIpi->text(), "1,50");
            }
            sai(f);
        });
        EXPECT_EQ(produtos(), 1);
    }
    // The codes were typed and the saves refused, so the counter has not moved from 41.
    EXPECT_EQ(gravado("select SEQPROD from CONFIG"), QStringList{"41"});
}

// The first part covers what an edit accepts and how it looks once left. The second covers a typed
// code that exists already, which is told on leaving the edit, before any save.
TEST_F(DetalhesMrcTest, NumberEditsTakeADecimalCommaAndATypedCodeIsCheckedWhenLeft)
{
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO) values ('X1', 'EXISTENTE', 'P')");
    produtoDigitado();
    abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
        // In "5.5x" the point becomes a comma and the letter is dropped, giving "5,5", and leaving
        // the edit completes it to "5,50". The density gets three decimals. The supplier's "7,"
        // stays as typed, so that edit is filtered but not formatted.
        const struct {
            QLineEdit* edit;
            const char* teclas;
            const char* formatado;   // after the edit is left
        } casos[] = {
            {f.Edt_Ipi, "5.5x", "5,50"},
            {f.Edt_IcmsConsulta, "18a", "18"},
            {f.Edt_Densidade, "1.2", "1,200"},
            {f.Edt_Concentracao, "-5b", "-5"},
            {f.Edt_CdFrn, "7.", "7,"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.edit->objectName().toStdString());
            c.edit->clear();
            c.edit->setFocus();
            digita(c.edit, QString::fromLatin1(c.teclas));
            // Enter moves on to the next edit, and it is the leaving that formats the number.
            enter(c.edit);
            EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.formatado));
        }
        // Removes the "7," left by the last case, so the check of the code runs without a
        // half-typed supplier.
        f.Edt_CdFrn->clear();
        f.Edt_codigo->setFocus();
        digita(f.Edt_codigo, "x1");
        enter(f.Edt_codigo);
        // This wording belongs to the check on leaving the edit; the save has its own message for
        // the same code.
        EXPECT_EQ(script.lastText(), "O código já foi cadastrado.");
        // The focus has to come back to the code, so the clerk can't go on with one that is taken.
        EXPECT_TRUE(f.Edt_codigo->hasFocus());
        // The title follows the typed code, already in capitals. The description is still empty,
        // which leaves the two blanks at the end.
        EXPECT_EQ(f.windowTitle(), "Inclusão do Produto X1  ");
        sai(f);
    });
    EXPECT_EQ(produtos(), 1);
}

// The ICMS rates are rates with two decimals: leaving their edits keeps them, a whole rate shows none.
// The tab "Produto"'s rate rounded 17,50 to 18 when left, while the tab "ICMS/IPI"'s kept it.
TEST_F(DetalhesMrcTest, TheIcmsRateKeepsItsDecimalsWhenItsEditIsLeft)
{
    abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
        const struct {
            const char* teclas;
            const char* formatado;
        } casos[] = {{"17,5", "17,50"}, {"17,50", "17,50"}, {"12", "12"}, {"7,255", "7,26"}, {"0,00", "0"}};
        // Runs the same five entries over three edits on two tabs, so that one of them can't round
        // differently from the others. "7,255" becomes "7,26", and "0,00" is a whole rate and
        // shows as "0".
        for (const auto& [aba, edit] : {std::pair<QWidget*, QLineEdit*>{f.TsImpostos, f.Edt_Icms},
                                        std::pair<QWidget*, QLineEdit*>{f.TsImpostos, f.Edt_IcmsVenda},
                                        std::pair<QWidget*, QLineEdit*>{f.TsProduto, f.Edt_IcmsConsulta}}) {
            SCOPED_TRACE(edit->objectName().toStdString());
            // An edit on a tab that isn't in front is hidden and can't take the focus, so its tab
            // is shown first.
            f.PageControle->setCurrentWidget(aba);
            for (const auto& c : casos) {
                SCOPED_TRACE(c.teclas);
                edit->setFocus();
                edit->clear();
                digita(edit, QString::fromLatin1(c.teclas));
                enter(edit);
                EXPECT_EQ(edit->text(), QString::fromLatin1(c.formatado));
            }
        }
        sai(f);
    });
}

// Of the product's three rates, the ICMS tab shows the one a sale takes, under a caption that says
// so, and the save keeps it where the sale reads it.
TEST_F(DetalhesMrcTest, TheSalesRateIsTypedWhereTheEditorSaysItIsTheSales)
{
    // With numbering by the store the product becomes 42, the code the final query looks for.
    tdb.exec("update PARAMETROS set PRODAUTOMATICO = '0'");
    EXPECT_TRUE(abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
        preencheMinimo(f, QStringLiteral("ITEM TRIBUTADO"));
        f.PageControle->setCurrentWidget(f.TsImpostos);
        ASSERT_TRUE(f.Edt_IcmsVenda->isVisible());
        bool legenda = false;
        // Finds the caption through its buddy, the edit it belongs to, so a label that merely
        // stands near the edit doesn't count.
        for (const QLabel* l : f.TsImpostos->findChildren<QLabel*>())
            legenda = legenda || (l->buddy() == f.Edt_IcmsVenda && l->text().contains(QStringLiteral("vendas")));
        EXPECT_TRUE(legenda) << "the caption names it the sales' rate";
        digita(f.Edt_Ncm, QStringLiteral("28061000"));
        digita(f.Edt_IcmsVenda, QStringLiteral("17,5"));
        enter(f.Edt_IcmsVenda);
        f.Btn_Salvar->click();
        EXPECT_FALSE(f.isVisible()) << script.texts().join(" / ").toStdString();
    }));
    // Only the rate and the NCM were typed on this tab. The origin 0 is the editor's default and
    // has to be stored without the clerk touching it.
    EXPECT_EQ(gravado("select ICMSVENDA, ORIGMERC from IMPOSTOMERC where CDMRC = '42'"), QStringList{"17.50|0"});
}

// F2 does two things depending on the edit: on the tax boxes it opens an explanation, on the group
// it opens the lookup.
TEST_F(DetalhesMrcTest, F2ExplainsTheTaxBoxesAndALookupsColumnSearchCarriesItsCaption)
{
    abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
        for (QLineEdit* edit : {f.Edt_CustoSubst, f.Edt_SitTributaria}) {
            SCOPED_TRACE(edit->objectName().toStdString());
            // The help opens from the key press and blocks until closed, so its handler is queued
            // first and closes it.
            script.onForm<TFrmAjuda>([&](TFrmAjuda& a) {
                EXPECT_EQ(a.windowTitle(), "Tela de ajuda: " + f.windowTitle());
                EXPECT_TRUE(a.BtnEnviar->isHidden());
                EXPECT_FALSE(a.Texto->toPlainText().isEmpty());
                a.close();
            });
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_F2);
            EXPECT_EQ(script.pendingForms(), 0);
        }
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& w) {
            // Queued from inside the lookup's handler, because the search form opens only when a
            // column title is clicked there.
            script.onForm<TFrm_PesqGeral>([](TFrm_PesqGeral& p) {
                EXPECT_EQ(p.windowTitle(), "Pesquisa em grupos");
                EXPECT_EQ(p.Lbl_Pesquisa->text(), "Descrição");
                p.reject();
            });
            // Column 1 is the second one, counted from 0. The search has to carry its caption,
            // "Descrição".
            w.DBGridTitleClick(1);
            w.reject();
        });
        f.Edt_Grupo->setFocus();
        QTest::keyClick(f.Edt_Grupo, Qt::Key_F2);
        EXPECT_EQ(script.pendingForms(), 0);
        sai(f);
    });
}

// From 41 the counter would give 42, but 42 and 43 are held by typed products, so the first save
// gets 44. The second goes on from there to 45.
TEST_F(DetalhesMrcTest, TheCounterSkipsANumberATypedCodeAlreadyHolds)
{
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO) values ('42', 'DIGITADO ANTES', 'P');"
             "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO) values ('43', 'DIGITADO TAMBEM', 'P')");
    for (const char* esperado : {"44", "45"}) {
        EXPECT_TRUE(abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
            preencheMinimo(f, "NUMERADO");
            f.Btn_Salvar->click();
            EXPECT_FALSE(f.isVisible()) << script.texts().join(" / ").toStdString();
        }));
        EXPECT_EQ(gravado(QStringLiteral("select DESCRMERC from MERCAD where CDMRC = '") + esperado + "'"),
                  QStringList{"NUMERADO"});
    }
    // The counter keeps the number really given. Had it gone up by one for each save, it would
    // stand at 43 and meet the taken codes again.
    EXPECT_EQ(gravado("select SEQPROD from CONFIG"), QStringList{"45"});
}

// Two saves overlap on the counter. The first holds it in an open transaction, and the second must
// neither get the same number nor leave anything behind when it is refused.
TEST_F(DetalhesMrcTest, TwoWorkstationsNeverReceiveTheSameCode)
{
    // A second connection stands for the other workstation, as two saves on one connection would
    // not block each other. It has to stay alive as long as deLa, which refers to its transaction.
    auto outra = tdb.connectAgain();
    Transaction& deLa = outra->defaultTransaction();
    // The number is taken but not committed, so this transaction keeps the counter until the
    // commit below.
    EXPECT_EQ(NovoCodigoProduto(deLa), "42");   // the other workstation's save is under way
    EXPECT_TRUE(abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
        preencheMinimo(f, "CONCORRENTE");
        f.Btn_Salvar->click();
        // The counter is held by the other save: this one is refused and rolled back.
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(script.texts().isEmpty());
        // The refused save must leave no number in the edit, so that the next attempt asks for a
        // new one.
        EXPECT_TRUE(f.Edt_codigo->text().isEmpty());
        // Releases the counter at 42. The same form, still open with its data, can now save and
        // gets 43.
        deLa.commit();
        f.Btn_Salvar->click();
        EXPECT_FALSE(f.isVisible()) << script.texts().join(" / ").toStdString();
    }));
    // The other workstation took 42 without writing a product, so a gap in the codes is accepted;
    // the same code twice is not.
    EXPECT_EQ(gravado("select CDMRC, DESCRMERC from MERCAD"), QStringList{"43|CONCORRENTE"});
    EXPECT_EQ(gravado("select SEQPROD from CONFIG"), QStringList{"43"});
}

// The row of FOTOSPRODUTOS lasts as long as it has a path to keep. With both paths empty it is
// deleted, with a sheet left it stays with an empty photo, and with a new photo it is updated.
TEST_F(DetalhesMrcTest, ThePhotoRowFollowsThePathAndACancelledDialogChangesNothing)
{
    const struct {
        const char* ficha;
        const char* novoCaminho;   // typed over the stored one
        QStringList linha;
    } casos[] = {
        {"", "", {}},
        {"ficha.pdf", "", {"|ficha.pdf"}},
        {"", "nova.jpg", {"nova.jpg|"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.novoCaminho + std::string("/") + c.ficha);
        // The photo 'velha.jpg' is stored in every round, so only the sheet and the path typed
        // later make the difference between the cases.
        tdb.exec(QStringLiteral("delete from FOTOSPRODUTOS; delete from MERCAD;"
                                "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, CDGRUPO, CDALIQUOTA) "
                                "values ('F1', 'FRASCO', 'P', '01', 'II');"
                                "insert into FOTOSPRODUTOS (CDMRC, CAMINHOFOTO, CAMINHOFICHA) values ('F1', 'velha.jpg', '%1')")
                     .arg(c.ficha));
        EXPECT_TRUE(abre("A", "Produto", "F1", [&](TFrm_DetalhesMrc& f) {
            EXPECT_EQ(f.Edt_CaminhoFoto->text(), "velha.jpg");
            EXPECT_FALSE(f.AvisoSemFoto.first()->isHidden()) << "a picture that does not load keeps the notice";
            // No file was queued, so the dialog ends without a choice and the stored path has to
            // stay in the edit.
            f.BtnFoto->click();   // cancelled
            EXPECT_EQ(f.Edt_CaminhoFoto->text(), "velha.jpg");
            f.Edt_CaminhoFoto->setText(QString::fromUtf8(c.novoCaminho));
            f.Btn_Salvar->click();
            EXPECT_FALSE(f.isVisible());
        }));
        // For the first case the expected list is empty: the row has to be gone, not stored with
        // two empty paths, which would read "|".
        EXPECT_EQ(gravado("select CAMINHOFOTO, CAMINHOFICHA from FOTOSPRODUTOS"), c.linha);
    }
}

// A code that isn't found must leave the editor as it was. A found one fills the product, tax,
// photo and sheet data, but leaves the code for the clerk to type.
TEST_F(DetalhesMrcTest, ANewProductStartsFromAnotherOnesData)
{
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CDGRUPO, CDFRN, MARCA, OBS) "
             "values ('M1', 'MODELO', 'P', 'A', '01', 7, 'ACME', 'FICHA DO MODELO');"
             "insert into IMPOSTOMERC (CDMRC, IPI, TIPOPIS) values ('M1', 3.25, '01');"
             "insert into FOTOSPRODUTOS (CDMRC, CAMINHOFOTO) values ('M1', 'modelo.jpg')");
    produtoDigitado();
    EXPECT_TRUE(abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
        EXPECT_TRUE(f.PnlImportaFicha->isVisible());
        f.Edt_ImportaMerc->setText("ZZ");
        // The handler of leaving the edit is called directly, so the test doesn't depend on where
        // the focus stands.
        f.Edt_ImportaMercExit();
        EXPECT_EQ(script.lastText(), "O produto a ser importado não foi encontrado");
        EXPECT_TRUE(f.Edt_Desc->text().isEmpty());
        f.Edt_ImportaMerc->setText("M1");
        f.Edt_ImportaMercExit();
        EXPECT_TRUE(f.Edt_codigo->text().isEmpty());
        EXPECT_EQ(f.Edt_Desc->text(), "MODELO");
        // The model stores only supplier 7, so the name shown has to be looked up again after the
        // import.
        EXPECT_EQ(f.LblFantasia->text(), "QUIMICA");
        EXPECT_EQ(f.Edt_Ipi->text(), "3,25");
        EXPECT_EQ(f.CbxPis->currentText().left(2), "01");
        EXPECT_EQ(f.Edt_CaminhoFoto->text(), "modelo.jpg");
        // The sheet form was not opened in this test, yet it already holds the imported text,
        // because the save takes OBS from there.
        EXPECT_EQ(Frm_fichaMrc->MemObs->toPlainText(), "FICHA DO MODELO");
        f.Edt_codigo->setText("M2");
        f.Btn_Salvar->click();
        EXPECT_FALSE(f.isVisible());
    }));
    // Plain joins return nothing when the tax or photo row is missing, so this one line also shows
    // that all three rows of M2 were written.
    EXPECT_EQ(gravado("select m.DESCRMERC, m.CDFRN, m.MARCA, cast(m.OBS as varchar(50)), i.IPI, i.TIPOPIS, f.CAMINHOFOTO "
                      "from MERCAD m join IMPOSTOMERC i on i.CDMRC = m.CDMRC join FOTOSPRODUTOS f on f.CDMRC = m.CDMRC "
                      "where m.CDMRC = 'M2'"),
              QStringList{"MODELO|7|ACME|FICHA DO MODELO|3.25|01|modelo.jpg"});
}

TEST_F(DetalhesMrcTest, ALookupsIncluirRegistersTheProductAndChoosesIt)
{
    // A document's item form: no kind given, its own menu context.
    principal->ContextoMenu = QStringLiteral("Vendas");
    // Starts as an alteration on purpose, so the "I" seen in the editor shows that "Incluir" has
    // changed the mode.
    principal->ModoEdicao = QStringLiteral("A");
    principal->TipoProduto.clear();
    QLineEdit edit;
    QLabel rotulo;
    TFrm_TelaCampo* t = buscaComInclusao(edit, rotulo, QStringLiteral("select * from MERCAD"));
    // The handlers are queued in the order the forms open: the lookup, the editor that its button
    // opens, and the choice of kind that the editor's save asks for.
    script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& w) { w.spdIncluir->click(); });
    script.onForm<TFrm_DetalhesMrc>([&](TFrm_DetalhesMrc& f) {
        EXPECT_EQ(principal->ModoEdicao, "I");
        EXPECT_TRUE(f.Edt_Desc->text().isEmpty());
        preencheMinimo(f, "ACIDO NOVO");
        f.Btn_Salvar->click();
    });
    // The save asks for the kind, and keeps the form's own "Tipo de produto" as the stored one.
    script.onForm<TFrm_TipoProduto>([](TFrm_TipoProduto& c) {
        // The second entry, "Materia Prima", goes into the main window's kind, while the product
        // is stored as 'P'. The two checks at the end keep this difference.
        c.DefineItemIndex(1);
        c.Btn_SalvarClick();
    });
    // No handler chooses a row or accepts the lookup. It closes as accepted by itself once the new
    // product is saved.
    EXPECT_EQ(ui::modal(t), QDialog::Accepted);
    EXPECT_EQ(script.pendingForms(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(edit.text() + "|" + rotulo.text(), "42|ACIDO NOVO");
    EXPECT_EQ(principal->TipoProduto, "Materia Prima");
    EXPECT_EQ(gravado("select CDMRC, TIPOPRODUTO from MERCAD"), QStringList{"42|P"});
}

// While a purchase item dialog is open (its hook answers its product edit) the lookup's "Incluir"
// writes the new code and the dialog's product text, and the editor's save leaves the product list
// where it stands; without one the label gets the description and the list stands on the new row.
TEST_F(DetalhesMrcTest, APurchaseItemDialogOpenTakesTheIncludedCodeItselfAndTheListStaysPut)
{
    // CDMRC '10' sorts before 42 and 43, so it is the row the ordered list stands on when it is
    // opened.
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('10', 'ACIDO VELHO', 'A')");
    QLineEdit produtoDoItem;
    produtoDoItem.setText(QStringLiteral("TEXTO DO ITEM"));
    // The hook below is a lambda that captures nothing, so the edit it returns has to be held in a
    // static variable.
    static QLineEdit* itemAberto = nullptr;
    const struct {
        bool dialogoAberto;
        const char* escrito;
        const char* linhaDaLista;
    } casos[] = {{true, "42|TEXTO DO ITEM", "10"}, {false, "43|ACIDO NOVO", "43"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dialogoAberto);
        itemAberto = c.dialogoAberto ? &produtoDoItem : nullptr;
        // The hook is shared by the whole program. It is kept here and put back at the end of the
        // round, because the test's own hook hands out an edit that lives only as long as this
        // test.
        const ProdutoItemCompraAberto antes = ProdutoDoItemDeCompra;
        ProdutoDoItemDeCompra = [] { return itemAberto; };
        principal->ContextoMenu = QStringLiteral("Compras");
        principal->ModoEdicao = QStringLiteral("A");
        principal->TipoProduto.clear();
        QLineEdit edit;
        QLabel rotulo;
        Query* q = dm->Qr_Produtos;
        // The query may still be open from the round before, and buscaComInclusao gives it new SQL
        // and opens it again.
        q->close();
        TFrm_TelaCampo* t = buscaComInclusao(edit, rotulo, QStringLiteral("select * from MERCAD order by CDMRC"));
        QString linha;
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& w) { w.spdIncluir->click(); });
        script.onForm<TFrm_DetalhesMrc>([&](TFrm_DetalhesMrc& f) {
            preencheMinimo(f, "ACIDO NOVO");
            f.Btn_Salvar->click();
            // The row the product list stands on once the editor has saved.
            linha = q->active() && !q->eof() ? q->fieldByName(QStringLiteral("CDMRC")).asString() : QString();
        });
        script.onForm<TFrm_TipoProduto>([](TFrm_TipoProduto& k) {
            k.DefineItemIndex(1);
            k.Btn_SalvarClick();
        });
        EXPECT_EQ(ui::modal(t), QDialog::Accepted);
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // With the item dialog open the label takes over the text of the item's edit, "TEXTO DO
        // ITEM", instead of the description of the new product.
        EXPECT_EQ(edit.text() + "|" + rotulo.text(), QString::fromUtf8(c.escrito));
        EXPECT_EQ(linha, QString::fromLatin1(c.linhaDaLista));
        ProdutoDoItemDeCompra = antes;
        Frm_DetalhesMrc = nullptr;
    }
}

// IncluiMerloj writes inside the transaction of its caller and leaves the commit to it, so a store
// row stands or falls with the rest of the caller's work.
TEST_F(DetalhesMrcTest, AStoreRowStartsAtZeroAndLastsOnlyWithTheCallersCommit)
{
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO) values ('P1', 'PRODUTO', 'P')");
    Transaction& t = dm->IBTransactionQuiroval;
    // The last argument chooses the status: false gives 'A' and true gives 'I', as the rows read
    // below show.
    EXPECT_TRUE(IncluiMerloj("P1", "001", false));
    EXPECT_TRUE(IncluiMerloj("P1", "002", true));
    // Asked again with the other status, the existing row must not be altered: store 001 still
    // reads 'A' below.
    EXPECT_FALSE(IncluiMerloj("P1", "001", true)) << "the existing row is kept";
    // gravado sees only committed rows, so the two inserts are not there for it yet.
    EXPECT_TRUE(gravado("select * from MERLOJ").isEmpty()) << "nothing committed yet";
    t.commitRetaining();
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(gravado("select LOJA, COR, STATUS, SDATEST, DISPONIVEL, PEDCLIE, VNDPER, DTINPER, ULTATUAL, USUARIO, DTBALANCO "
                      "from MERLOJ order by LOJA"),
              (QStringList{"001||A|0|0|0|0|" + hoje + "|" + hoje + "|ANA|<null>",
                           "002||I|0|0|0|0|" + hoje + "|" + hoje + "|ANA|<null>"}));
    // The row is accepted but then rolled back, and the count stays at the two rows committed
    // before.
    EXPECT_TRUE(IncluiMerloj("P1", "003", false));
    t.rollbackRetaining();
    EXPECT_EQ(gravado("select count(*) from MERLOJ").value(0), "2");
}

// A new record is made three forms deep: the editor opens the lookup, the lookup opens the
// register, and the saved code has to travel back into the edit that started it.
TEST_F(DetalhesMrcTest, EachTablesLookupOffersItsRegisterAndTakesTheNewCode)
{
    // Pointers to members let the table name the edits and buttons before there is a form; they
    // are applied to the editor once it is open.
    const struct {
        QLineEdit* TFrm_DetalhesMrc::*edit;
        QPushButton* TFrm_DetalhesMrc::*botao;   // null: the edit is hidden, the lookup opened from code
        const char* inclusao;
        const char* codigo;
        const char* tabela;
    } casos[] = {
        {&TFrm_DetalhesMrc::Edt_Grupo, &TFrm_DetalhesMrc::BtnGrupo, "Inclusão de grupos", "G9", "select DESCRGRUPO from GRUPO where CDGRUPO = 'G9'"},
        {&TFrm_DetalhesMrc::Edt_Grupo2, &TFrm_DetalhesMrc::BtnSetor, "Inclusão de grupos", "G8", "select DESCRGRUPO from GRUPO where CDGRUPO = 'G8'"},
        {&TFrm_DetalhesMrc::Edt_SGrupo, &TFrm_DetalhesMrc::BtnSGrupo, "Inclusão de SubGrupos", "S9",
         "select DESCRSGRUPO from SUBGRUPO where CDSGRUPO = 'S9'"},
        {&TFrm_DetalhesMrc::Edt_Unidade, nullptr, "Inclusão de unidades", "UN9", "select DESCRUND from UNIDADE where CDUND = 'UN9'"},
        {&TFrm_DetalhesMrc::Edt_Linha, nullptr, "Inclusão de coleção", "L9", "select DESCRLINHA from LINHA where CDLINHA = 'L9'"},
        {&TFrm_DetalhesMrc::Edt_Tamanho, nullptr, "Inclusão de tamanhos", "T9", "select DESCRTAM from TAMANHO where CDTAM = 'T9'"},
    };
    abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
        for (const auto& c : casos) {
            QLineEdit* edit = f.*c.edit;
            SCOPED_TRACE(edit->objectName().toStdString());
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                // Asks whether the button would be shown within the lookup, whatever the state of
                // the window itself.
                EXPECT_TRUE(t.spdIncluir->isVisibleTo(&t));
                EXPECT_TRUE(t.spdIncluir->isEnabled());
                script.onForm<TDetalheCodigoENome>([&](TDetalheCodigoENome& d) {
                    EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.inclusao));
                    QTest::keyClicks(d.Edt_Codigo, QString::fromLatin1(c.codigo));
                    QTest::keyClicks(d.Edt_Nome, "novo registro");
                    d.TFrame21->Btn_Salvar->click();
                });
                // The register opens, saves and closes within this click. The handler chooses
                // nothing afterwards, so the lookup itself has to take the new code and close.
                t.spdIncluir->click();
            });
            // Edits without a button are reached through AbreBusca, the way the code opens a
            // lookup for a given edit.
            if (c.botao)
                (f.*c.botao)->click();
            else
                f.AbreBusca(edit);
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.codigo));
            // The record is already stored while the product is still unsaved, and leaving the
            // editor without a save doesn't take it back. The name typed in small letters is in
            // capitals.
            EXPECT_EQ(gravado(QString::fromLatin1(c.tabela)), QStringList{"NOVO REGISTRO"});
        }
        sai(f);
    });
}

// The import is limited to the kind the editor was opened for, both in the lookup's list and when
// a code is typed.
TEST_F(DetalhesMrcTest, AnotherItemIsImportedFromTheRegistersOwnKind)
{
    tdb.exec("insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CDGRUPO) values ('V1', 'PARA VENDA', 'P', 'A', '01');"
             "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CDGRUPO) values ('M1', 'ACIDO BASE', 'M', 'A', '01');"
             "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CDGRUPO) values ('S1', 'MONTAGEM', 'S', 'A', '01')");
    produtoDigitado();
    // Each round uses one item of its own kind and one of another. Both exist in MERCAD, so a
    // refusal can only come from the kind.
    const struct {
        const char* tipo;
        const char* proprio;   // the one item of the register's kind
        const char* alheio;    // an item of another register
    } casos[] = {
        {"Materia Prima", "M1", "V1"},
        {"Serviços", "S1", "M1"},
        {"Produto", "V1", "S1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        abre("I", QString::fromUtf8(c.tipo), QString(), [&](TFrm_DetalhesMrc& f) {
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                // Three products are stored, but only the one of this kind may be listed.
                EXPECT_EQ(t.IBQuery1->recordCount(), 1);
                EXPECT_TRUE(t.IBQuery1->locate(t.CampoChave, QString::fromLatin1(c.proprio)));
                t.Escolha();
            });
            f.BtnImportaMerc->click();
            EXPECT_EQ(script.pendingForms(), 0);
            // The import chosen in the lookup fills the editor at once, without the edit being
            // left.
            EXPECT_EQ(f.Edt_Desc->text(), gravado(QStringLiteral("select DESCRMERC from MERCAD where CDMRC = '%1'").arg(c.proprio)).value(0));
            EXPECT_TRUE(f.Edt_codigo->text().isEmpty());
            // A code of another register is not found.
            script.clearMessages();
            f.Edt_ImportaMerc->setFocus();
            f.Edt_ImportaMerc->clear();
            QTest::keyClicks(f.Edt_ImportaMerc, QString::fromLatin1(c.alheio));
            f.Edt_ImportaMercExit();
            EXPECT_EQ(script.lastText(), "O produto a ser importado não foi encontrado");
            sai(f);
        });
    }
}

TEST_F(DetalhesMrcTest, TheSaveKeepsTheGroupsBlankFillsTheShortCodeAndReadsTheAmountUnderItsCaption)
{
    // Collects every label that has the control as its buddy. A second caption would show up as a
    // text joined with '|' and make the comparison fail.
    const auto legenda = [](QWidget* janela, QWidget* controle) {
        QStringList textos;
        for (QLabel* l : janela->findChildren<QLabel*>())
            if (l->buddy() == controle)
                textos << l->text();
        return textos.join('|');
    };
    EXPECT_TRUE(abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
        EXPECT_EQ(legenda(&f, f.Edt_Ipi), "IPI %");
        EXPECT_EQ(legenda(&f, f.Edt_ValorIpi), "IPI R$");
        QTest::keyClicks(f.Edt_Desc, "balao volumetrico");
        // A group typed with its trailing blank is stored as typed; a group that is not there stops the save.
        f.Edt_Grupo->setFocus();
        // Group 03 is not registered, so the save has to stop at it. The form stays open and the
        // right group is typed next.
        QTest::keyClicks(f.Edt_Grupo, "03");
        script.clearMessages();
        f.Btn_Salvar->click();
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8("O código do grupo não foi encontrado.\rCadastre-o em Tabelas > Estoque > Grupos.")});
        ASSERT_TRUE(f.isVisible());
        f.Edt_Grupo->clear();
        // Typed with the blank, as the group is stored. If the editor trimmed it, the brackets in
        // the query below would read "[02]".
        QTest::keyClicks(f.Edt_Grupo, "02 ");
        // The short code is filled with zeros to five places: "12" is stored as "00012".
        QTest::keyClicks(f.Edt_Reduzido, "12");
        f.Edt_ValorIpi->setFocus();
        f.Edt_ValorIpi->clear();
        QTest::keyClicks(f.Edt_ValorIpi, "1234,5");
        enter(f.Edt_ValorIpi);
        // Leaving the edit completes the decimals but adds no thousands separator; that appears
        // only when the product is loaded again.
        EXPECT_EQ(f.Edt_ValorIpi->text(), "1234,50");
        script.clearMessages();
        f.Btn_Salvar->click();
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    }));
    // The brackets make the trailing blank visible in the comparison. IPI is 0.00 because the
    // amount was typed under "IPI R$", which goes to VALORIPI and not to the percentage.
    EXPECT_EQ(gravado("select '[' || m.CDGRUPO || ']', m.CDMRCREDUZIDO, m.VALORIPI, i.IPI from MERCAD m "
                      "join IMPOSTOMERC i on i.CDMRC = m.CDMRC"),
              QStringList{"[02 ]|00012|1234.50|0.00"});
    // Loaded again the amount shows its thousands separator, and is saved back as the same number.
    EXPECT_TRUE(abre("A", "Produto", QStringLiteral("42"), [&](TFrm_DetalhesMrc& f) {
        // The risk is in the save that follows: read with the point as a decimal mark, "1.234,50"
        // would not give 1234.50 again.
        EXPECT_EQ(f.Edt_ValorIpi->text(), "1.234,50");
        EXPECT_EQ(f.Edt_Reduzido->text(), "00012");
        f.Btn_Salvar->click();
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    }));
    EXPECT_EQ(gravado("select '[' || CDGRUPO || ']', CDMRCREDUZIDO, VALORIPI from MERCAD"), QStringList{"[02 ]|00012|1234.50"});
}

} // namespace

namespace {

// A new installation: no fiscal-printer rate registered, a stored product whose group is gone.
// The editor opens without a word, on its first page with the focus in its first edit; a code is
// told when the clerk leaves its edit, and the missing default at the save, naming where to register it.
TEST_F(DetalhesMrcTest, NoCheckSpeaksBeforeTheClerkTypedAndAMissingDefaultNamesWhereToRegisterIt)
{
    // P5 uses rate T1, which remains, and group 66, which was never registered. Its opening
    // therefore tests the missing group alone.
    tdb.exec("delete from ALIQUOTA where CODIGO = 'II';"
             "insert into MERCAD (CDMRC, DESCRMERC, TIPOPRODUTO, STATUS, CDGRUPO, CDALIQUOTA) values ('P5', 'FRASCO', 'P', 'A', '66', 'T1')");
    EXPECT_FALSE(abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
        EXPECT_EQ(script.texts(), QStringList());
        EXPECT_EQ(f.PageControle->currentWidget(), f.TsProduto);
        EXPECT_TRUE(f.Edt_Desc->hasFocus());   // the code is numbered at the save
        // With "II" gone there is no percentage to show, and the label stays empty instead of
        // raising a message.
        EXPECT_EQ(f.LblAliq->text(), QString());
        digita(f.Edt_Desc, QStringLiteral("balao volumetrico"));
        f.Edt_Grupo->setFocus();
        digita(f.Edt_Grupo, QStringLiteral("01"));
        enter(f.Edt_Grupo);
        EXPECT_EQ(script.texts(), QStringList());
        // A mouse click is sent to the button here instead of calling click(), so the save starts
        // as it does for a clerk with the mouse.
        QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(script.lastText(), QStringLiteral("O código da aliquota não foi cadastrado.\rCadastre a alíquota \"II\" em "
                                                    "Tabelas > Gerais > Alíquotas de ICMS p/ PDV Fiscal <Paf-ECF>."));
        sai(f);
    }));
    // Only P5 is there: the refused save wrote no product.
    EXPECT_EQ(produtos(), 1);
    // The rate registered, the same typing saves.
    tdb.exec("insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('II', 0)");
    script.clearMessages();
    EXPECT_TRUE(abre("I", "Produto", QString(), [&](TFrm_DetalhesMrc& f) {
        EXPECT_EQ(f.LblAliq->text(), QStringLiteral("0,00 %"));
        digita(f.Edt_Desc, QStringLiteral("balao volumetrico"));
        f.Edt_Grupo->setFocus();
        digita(f.Edt_Grupo, QStringLiteral("01"));
        // Goes from the group straight to the button, without the Enter of the first attempt, so
        // the group's check must not stand in the way of the save.
        QTest::mouseClick(f.Btn_Salvar, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible()) << script.texts().join(" / ").toStdString();
    }));
    // The code is 42, so the refused attempt before did not use up a number.
    EXPECT_EQ(gravado("select DESCRMERC, CDGRUPO, CDALIQUOTA from MERCAD where CDMRC = '42'"),
              QStringList{"BALAO VOLUMETRICO|01|II"});

    // The stored group that is gone is told once the clerk leaves its edit, not at the opening.
    script.clearMessages();
    EXPECT_FALSE(abre("A", "Produto", QStringLiteral("P5"), [&](TFrm_DetalhesMrc& f) {
        EXPECT_EQ(script.texts(), QStringList());
        EXPECT_EQ(f.PageControle->currentWidget(), f.TsProduto);
        EXPECT_TRUE(f.Edt_Desc->hasFocus());
        // The percentage comes from the product's stored rate T1, not from the default "II".
        EXPECT_EQ(f.LblAliq->text(), QStringLiteral("17,00 %"));
        EXPECT_EQ(f.LblDescGrupo->text(), QString());
        f.Edt_Grupo->setFocus();
        enter(f.Edt_Grupo);
        // The whole list is compared: the missing group is told once, and nothing else has been
        // said since the opening.
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("O código do grupo não foi encontrado.\rCadastre-o em Tabelas > Estoque > Grupos.")});
        sai(f);
    }));
}

} // namespace
