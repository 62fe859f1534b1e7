// The frame every sales and financial report window stands on, through a small report of sales
// on the shared base: the screen clamp and the minimise, the keys, the code checks and lookups of
// the entity tables, the representative restriction, the store choice, the date range, the empty
// result and the text export.
#include "tests/reports/AmbienteRelatorios.h"

#include "core/EntidadesRelatorio.h"
#include "core/FiltroRelatorio.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Report.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>

namespace {

// Drives a small sales report window through the shared report frame and checks what the frame
// does around it. The window lays out one edit for each kind of code, two dates and a store
// choice; its run method turns them into a query and a printed filter line, and records what
// happened in counters and flags. The fixture seeds the entity tables and shows the window above
// the main form. The tests then press keys and buttons, and read the messages, the focus, the open
// query and the report document. A run is reached only after the frame's own checks on codes and
// dates have passed.
class TRelTesteQuadro : public TFiltroRelatorio {
public:
    // The controls are created from top to bottom in the order that the key test expects Return to
    // follow. Button and label names repeat the edit's name after its prefix, and the fixture
    // finds them by that rule.
    TRelTesteQuadro()
    {
        setWindowTitle(QStringLiteral("Relatório de teste"));
        resize(665, 420);
        move(105, 113);
        // Wraps the entity in a callable, so the lookup is put together when it is called and not
        // while the window is being built.
        const auto busca = [](BuscaEntidadeRel e) { return [e] { return BuscaEntidade(e); }; };
        Edt_Cliente = NovoCodigoRel(DescricaoEntidade(DescricaoEntidadeRel::Cliente), busca(BuscaEntidadeRel::Cliente),
                                    "Edt_Cliente", QStringLiteral("Cliente"), 8, 8, 60, 9, "BtnCliente", "LblCliente");
        Edt_Produto = NovoCodigoRel(DescricaoEntidade(DescricaoEntidadeRel::Produto), busca(BuscaEntidadeRel::Produto),
                                    "Edt_Produto", QStringLiteral("Produto"), 8, 34, 120, 14, "BtnProduto", "LblProduto");
        Edt_Grupo = NovoCodigoRel(DescricaoEntidade(DescricaoEntidadeRel::Grupo), busca(BuscaEntidadeRel::Grupo),
                                  "Edt_Grupo", QStringLiteral("Grupo"), 8, 60, 40, 3, "BtnGrupo", "LblGrupo");
        Edt_Repr = NovoCodigoRel(DescricaoEntidade(DescricaoEntidadeRel::Representante),
                                 busca(BuscaEntidadeRel::RepresentanteVendas), "Edt_Repr", QStringLiteral("Representante"),
                                 8, 86, 40, 3, "BtnRepr", "LblRepr");
        // Ties this edit to the user's own representative code: a user who has one is refused any
        // other code, or none, on leaving it.
        RestringeAoSair(Edt_Repr);
        // A copy of the supplier description narrowed to TIPO F. Edt_Credor below uses the
        // description as it comes, so code 22, of type T, is refused in one edit and accepted in
        // the other.
        FiltroCodigoRel fornecedor = DescricaoEntidade(DescricaoEntidadeRel::Fornecedor);
        fornecedor.filtroCampo = QStringLiteral("TIPO");
        fornecedor.filtroValor = QStringLiteral("F");
        Edt_Fornec = NovoCodigoRel(fornecedor, busca(BuscaEntidadeRel::Fornecedor), "Edt_Fornec",
                                   QStringLiteral("Fornecedor"), 8, 112, 60, 9, "BtnFornec", "LblFornec");
        Edt_Credor = NovoCodigoRel(DescricaoEntidade(DescricaoEntidadeRel::Fornecedor),
                                   busca(BuscaEntidadeRel::FornecedorPagar), "Edt_Credor", QStringLiteral("Credor"), 8, 138,
                                   60, 9, "BtnCredor", "LblCredor");
        Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data inicial"), 8, 164);
        Dtp_Data2 = NovaData("Dtp_Data2", QStringLiteral("Data final"), 8, 190);
        RgTodas = NovaTodasEmpresas("RgTodas", 8, 220);
        NovoAviso(8, 300);
        QryRel = new Query(DmQuiroval->DbQuiroval, this);

        // The header labels are kept as pointers because their text is known only when a run has
        // found rows.
        report::Band& cab = QuickRep1.pageHeader(40);
        QrLblEmpresa = &cab.addLabel(QString(), 0, 0);
        QrLblParametros = &cab.addLabel(QString(), 0, 20, 700);
        // The band reads its fields by name from QryRel, so the select in the run must keep
        // returning CDLOJA and NBOLETO.
        report::Band& linha = QuickRep1.detail(*QryRel, 16);
        linha.addField(QStringLiteral("CDLOJA"), 0, 0, 40);
        linha.addField(QStringLiteral("NBOLETO"), 60, 0, 60);
    }

    // Builds the query and the filter line together, filter by filter, opens the query, and shows
    // or exports the report only if there are rows.
    void TFrame11TbListarClick() override
    {
        // Counted before the query opens, so a run that finds nothing still counts, while one
        // refused by the frame's checks leaves the number as it was.
        ++execucoes;
        // The wait label shows for as long as this object lives. Leaving the method hides it
        // again, through the early return as well.
        Aguarde aguarde(LblAviso);
        // Recorded here because the label is already hidden when control returns to the test.
        avisoDuranteConsulta = LblAviso->isVisible() && LblAviso->text() == Frm_principal->MsgAguardeRelatorio;
        ConsultaRel c;
        // Starting with a condition of its own lets the filters below add theirs to an existing
        // where clause.
        c.sql = QStringLiteral("select CDLOJA, NBOLETO from CABVENDAS where TBOLETO = 'V'");
        c.Datas(QStringLiteral("DTVND"), Dtp_Data1->date(), Dtp_Data2->date(), QStringLiteral(". Período: %1 a %2"));
        // Unless all stores are chosen, the rows are held to the current store.
        c.Loja(QStringLiteral("CDLOJA"), TodasEmpresas(RgTodas));
        const QString cliente = Edt_Cliente->text().trimmed();
        // An empty edit becomes a null value, which leaves out both the condition and its phrase.
        // The phrase prints the label beside the edit, so code 11 reads "Cliente: ARANDU", while
        // the representative below prints as its code.
        c.Igual(QStringLiteral("CDCLIE"), QStringLiteral("CDCLIE"), cliente.isEmpty() ? QVariant() : QVariant(cliente.toLongLong()),
                QStringLiteral(". Cliente: %1"), RotuloDe(Edt_Cliente)->text());
        c.Igual(QStringLiteral("CDCOM"), QStringLiteral("CDCOM"), Edt_Repr->text(), QStringLiteral(". Representante: %1"));
        // Added after the last filter, since a condition placed behind the ordering would break
        // the statement.
        c.sql += QStringLiteral(" order by CDLOJA, NBOLETO");
        // Kept as the filters wrote it, with its leading separator and before LinhaFiltro tidies
        // it, so a test can compare the raw text.
        linha = c.linha;
        // With no rows the message is shown here, and neither the header nor the preview is
        // touched.
        if (!AbreConsultaRelatorio(*QryRel, c.sql, c.parametros, QStringLiteral("Não foram encontrados registros.")))
            return;
        QrLblEmpresa->setText(EmpresaAtual());
        // The filters begin with ". ", so the plain joined text would read "Filtro: . Período";
        // LinhaFiltro takes that first separator out.
        QrLblParametros->setText(LinhaFiltro(QStringLiteral("Filtro: ") + c.linha));
        MostraRelatorio(QuickRep1, exporta);
    }

    QLineEdit *Edt_Cliente, *Edt_Produto, *Edt_Grupo, *Edt_Repr, *Edt_Fornec, *Edt_Credor;
    QDateEdit *Dtp_Data1, *Dtp_Data2;
    TRadioGroup* RgTodas;
    Query* QryRel;
    report::Report QuickRep1;
    report::Label* QrLblEmpresa = nullptr;
    report::Label* QrLblParametros = nullptr;
    // False opens the preview; a test sets it to true to send the same report to a text file.
    bool exporta = false;
    int execucoes = 0;
    bool avisoDuranteConsulta = false;
    QString linha;
};

// Owns the seeded rows and the window under test. The helpers lead from an edit to its label and
// button, so the tables of cases need to name only the edit.
class QuadroRelatoriosTest : public AmbienteRelatorios {
protected:
    // The seeds include rows meant to be turned away: client 12 and product P200 are inactive,
    // group G2 has an empty description, and suppliers 22 and 23 are not of type F. The rows are
    // in place before the window is created.
    QuadroRelatoriosTest()
    {
        tdb.exec("insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (11, 'ARANDU COMERCIO LTDA', 'ARANDU', 'A');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (12, 'BORETTI IRMAOS', 'BORETTI', 'I');"
                 "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (13, 'CAVIUNA SA', 'CAVIUNA', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P100', 'PARAFUSO SEXTAVADO', 'A');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS) values ('P200', 'PORCA BORBOLETA', 'I');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G1', 'FERRAGENS');"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G2', '');"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('002', 'DAMIANA ROSA', '001');"
                 "insert into COMIS (CDCOM, NOMECOMIS, CDLOJA) values ('003', 'EVARISTO LIMA', '001');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (21, 'FERROSUL LTDA', 'FERROSUL', 'F');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (22, 'GUARAPE TRANSPORTES', 'GUARAPE', 'T');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (23, 'HIDRA ENERGIA', 'HIDRA', 'C')");
        principal->show();
        janela = new TRelTesteQuadro;
        janela->show();
        QApplication::setActiveWindow(janela);
        janela->activateWindow();
        QCoreApplication::processEvents();
        // Each test starts with no recorded messages, so it can compare the whole list with what
        // it expects.
        script.clearMessages();
    }
    ~QuadroRelatoriosTest() override
    {
        // If the test has already closed and destroyed the window, the pointer is null and the
        // delete does nothing.
        delete janela.data();
    }
    // Swaps the prefix of the object name: Edt_Grupo leads to LblGrupo. An edit whose label does
    // not follow this naming would give a null pointer.
    QLabel* rotulo(QLineEdit* e) const { return janela->findChild<QLabel*>(e->objectName().replace("Edt_", "Lbl")); }
    QPushButton* botao(QLineEdit* e) const
    {
        return janela->findChild<QPushButton*>(e->objectName().replace("Edt_", "Btn"));
    }

    // Turns null by itself when the window is destroyed, which is how the key test sees that
    // Escape closed it.
    QPointer<TRelTesteQuadro> janela;
};

TEST_F(QuadroRelatoriosTest, AMovedWindowComesBackOnTheScreenAndAMinimisedOneIsRestoredInFront)
{
    const QRect tela = janela->screen()->geometry();
    janela->move(-50, -20);
    // The window is put back in answer to its move event, so the events must be delivered before
    // the position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->frameGeometry().topLeft(), QPoint(0, 0));

    // At 665 wide and only 100 from the right edge, most of the window would hang outside. It must
    // be pushed back until its right and bottom edges meet those of the screen.
    janela->move(tela.width() - 100, tela.height() - 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->frameGeometry().right(), tela.right());
    EXPECT_EQ(janela->frameGeometry().bottom(), tela.bottom());

    // Larger than the screen: the title bar and the left edge stay in sight.
    janela->resize(tela.width() + 200, tela.height() + 100);
    // Both pairs of edges cannot fit now. If the right and bottom edges won, the title bar would
    // be pushed out of reach.
    janela->move(-30, -30);
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->frameGeometry().topLeft(), QPoint(0, 0));
    janela->resize(665, 420);

    janela->setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    // The main form remembers which window was minimised, and restoring the main form must bring
    // that window back.
    EXPECT_EQ(principal->FormMinimizado, janela.data());
    principal->setWindowState(Qt::WindowNoState);
    principal->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(janela->isMinimized());
}

TEST_F(QuadroRelatoriosTest, KeysMoveRunAndCloseFromEveryControl)
{
    // The same order as in the constructor. The store choice is not part of this chain.
    const QList<QWidget*> ordem{janela->Edt_Cliente, janela->Edt_Produto, janela->Edt_Grupo, janela->Edt_Repr,
                                janela->Edt_Fornec,  janela->Edt_Credor,  janela->Dtp_Data1, janela->Dtp_Data2};
    // Stops one short of the end because each step looks at the next control: eight controls give
    // seven steps.
    for (int i = 0; i + 1 < ordem.size(); ++i) {
        ordem[i]->setFocus();
        QTest::keyClick(ordem[i], Qt::Key_Return);
        EXPECT_TRUE(ordem[i + 1]->hasFocus()) << i;
        // On the date edits, Up would normally raise the date; here it must move the focus back
        // instead.
        QTest::keyClick(ordem[i + 1], Qt::Key_Up);
        EXPECT_TRUE(ordem[i]->hasFocus()) << i;
    }
    // Page Down runs the report from every control: no sale today.
    for (int i = 0; i < ordem.size(); ++i) {
        ordem[i]->setFocus();
        script.clearMessages();
        QTest::keyClick(ordem[i], Qt::Key_PageDown);
        // The counter adds up over the loop, so i + 1 means that one key press gave exactly one
        // run, neither none nor two.
        EXPECT_EQ(janela->execucoes, i + 1);
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."}) << i;
    }

    // Digits and the comma only in a numeric code.
    janela->Edt_Cliente->setFocus();
    // The letter is dropped and the rest stays, so "1a," leaves "1,".
    digita(janela->Edt_Cliente, QStringLiteral("1a,"));
    EXPECT_EQ(janela->Edt_Cliente->text(), QStringLiteral("1,"));
    janela->Edt_Cliente->clear();

    QTest::keyClick(janela->Dtp_Data2, Qt::Key_Escape);
    // The window is destroyed through a deferred delete, which processEvents alone would not carry
    // out here, so that event is delivered explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
}

TEST_F(QuadroRelatoriosTest, CodesAreCheckedOnLeavingInTheirEntitysStyle)
{
    // Each row names its edit through a pointer to member, so one loop serves all the edits.
    // Inactive P200 and G2, with its empty description, get the same message as a code that does
    // not exist.
    const struct {
        QLineEdit* TRelTesteQuadro::*edit;
        const char* codigo;
        const char* rotulo;     // the label after leaving
        const char* mensagem;   // empty: none
        const char* titulo;
    } casos[] = {
        {&TRelTesteQuadro::Edt_Cliente, "11", "ARANDU", "", ""},
        {&TRelTesteQuadro::Edt_Cliente, "99", "", "O cliente não foi cadastrado.", "Informação"},
        {&TRelTesteQuadro::Edt_Cliente, "", "", "", ""},
        {&TRelTesteQuadro::Edt_Produto, "P100", "PARAFUSO SEXTAVADO", "", ""},
        {&TRelTesteQuadro::Edt_Produto, "P200", "", "O produto não foi cadastrado.", "Informação"},
        {&TRelTesteQuadro::Edt_Grupo, "G1", "FERRAGENS", "", ""},
        {&TRelTesteQuadro::Edt_Grupo, "G2", "", "O código do grupo não foi encontrado.", "Aviso ao usuário"},
        {&TRelTesteQuadro::Edt_Grupo, "G9", "", "O código do grupo não foi encontrado.", "Aviso ao usuário"},
        {&TRelTesteQuadro::Edt_Repr, "003", "EVARISTO LIMA", "", ""},
        {&TRelTesteQuadro::Edt_Fornec, "22", "", "O fornecedor não foi cadastrado.", "Informação"},
        {&TRelTesteQuadro::Edt_Credor, "22", "GUARAPE", "", ""},
    };
    for (const auto& c : casos) {
        QLineEdit* e = janela->*c.edit;
        SCOPED_TRACE(e->objectName().toStdString() + " " + c.codigo);
        // A marker that no table holds. It shows that leaving the edit rewrites the label even
        // when the result is blank.
        rotulo(e)->setText(QStringLiteral("ANTES"));
        script.clearMessages();
        codigo(e, QString::fromUtf8(c.codigo));
        EXPECT_EQ(rotulo(e)->text(), QString::fromUtf8(c.rotulo));
        if (*c.mensagem) {
            // Stops the test unless there is exactly one message, so reading the first one on the
            // next line is valid.
            ASSERT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(script.messages()[0].message.title, QString::fromUtf8(c.titulo));
            // A refused code keeps the user in its edit, while an accepted or empty one lets the
            // focus go.
            EXPECT_TRUE(e->hasFocus());
        } else {
            EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
            EXPECT_FALSE(e->hasFocus());
        }
        // Otherwise the refused code would still be there, and would be checked again when the
        // next case takes the focus away.
        e->clear();
    }

    // The whole-form check stops at the first unknown code of its order.
    janela->Edt_Grupo->setText(QStringLiteral("G9"));
    // Two unknown codes are in place and the group was filled first, yet the client is the one
    // reported: the check follows its own order and stops there, with a single message.
    janela->Edt_Cliente->setText(QStringLiteral("98"));
    janela->Dtp_Data1->setFocus();
    script.clearMessages();
    EXPECT_FALSE(janela->DescricoesF2());
    EXPECT_EQ(script.texts(), QStringList{"O cliente não foi cadastrado."});
    EXPECT_TRUE(janela->Edt_Cliente->hasFocus());
}

TEST_F(QuadroRelatoriosTest, LookupsOfferTheirEntitysRowsAndWriteTheChoice)
{
    // The lookups do not always offer what the check accepts. Inactive client 12 is left out, but
    // inactive product P200 is offered although leaving the edit with it is refused. The supplier
    // lookup gives only type F, and the creditor one gives all three.
    const struct {
        QLineEdit* TRelTesteQuadro::*edit;
        const char* coluna;
        QStringList oferecidos;
        const char* titulo;
    } casos[] = {
        {&TRelTesteQuadro::Edt_Cliente, "CDCLIE", {"11", "13"}, "Clientes"},
        {&TRelTesteQuadro::Edt_Produto, "CDMRC", {"P100", "P200"}, "Produtos"},
        {&TRelTesteQuadro::Edt_Fornec, "CDFRN", {"21"}, "Fornecedor"},
        {&TRelTesteQuadro::Edt_Credor, "CDFRN", {"21", "22", "23"}, "Fornecedores"},
    };
    for (const auto& c : casos) {
        QLineEdit* e = janela->*c.edit;
        SCOPED_TRACE(e->objectName().toStdString());
        QString titulo;
        QStringList oferecidos;
        // Queued before the click, since the lookup opens and has to be closed while the click is
        // still being handled.
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            titulo = t.windowTitle();
            for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                oferecidos << t.IBQuery1->fieldByName(QString::fromLatin1(c.coluna)).asString();
            t.close();
        });
        QTest::mouseClick(botao(e), Qt::LeftButton);
        EXPECT_EQ(script.pendingForms(), 0);
        // Only the set of rows is compared, not the order in which the lookup lists them.
        oferecidos.sort();
        EXPECT_EQ(oferecidos, c.oferecidos);
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
        // After the lookup closes, the focus must be in the edit it serves and not on the button
        // that was clicked.
        EXPECT_EQ(janela->focusWidget(), e);
    }

    // A choice writes the key and the description; closing without one leaves both.
    script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) {
        // Row 1 is the second one: with clients 11 and 13 on offer, it is 13.
        t.DBGrid->setCurrentIndex(t.DBGrid->model()->index(1, 0));
        QTest::keyClick(t.DBGrid, Qt::Key_Return);
    });
    QTest::mouseClick(botao(janela->Edt_Cliente), Qt::LeftButton);
    EXPECT_EQ(janela->Edt_Cliente->text(), QStringLiteral("13"));
    // A choice in the lookup writes the client's NOME, whereas typing the code and leaving writes
    // FANTASIA, which would be "CAVIUNA".
    EXPECT_EQ(rotulo(janela->Edt_Cliente)->text(), QStringLiteral("CAVIUNA SA"));
    script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& t) { QTest::keyClick(t.DBGrid, Qt::Key_Escape); });
    QTest::mouseClick(botao(janela->Edt_Cliente), Qt::LeftButton);
    EXPECT_EQ(script.pendingForms(), 0);
    EXPECT_EQ(janela->Edt_Cliente->text(), QStringLiteral("13"));
    EXPECT_EQ(rotulo(janela->Edt_Cliente)->text(), QStringLiteral("CAVIUNA SA"));
}

TEST_F(QuadroRelatoriosTest, ARepresentativeUserIsHeldToTheirOwnCode)
{
    // Set directly on the data module, as if the current user were tied to representative 002.
    dm->CdComUsuario = QStringLiteral("002");
    const QString recusa = QStringLiteral("Código do representante não autorizado.");
    // Page Down from another control runs nothing.
    janela->Dtp_Data1->setFocus();
    QTest::keyClick(janela->Dtp_Data1, Qt::Key_PageDown);
    // The edit is still empty, and for this user an empty code would mean the sales of every
    // representative. The run is refused and the focus is taken to the edit to be filled in.
    EXPECT_EQ(script.texts(), QStringList{recusa});
    EXPECT_EQ(janela->execucoes, 0);
    EXPECT_TRUE(janela->Edt_Repr->hasFocus());
    for (const char* texto : {"", "003"}) {
        SCOPED_TRACE(texto);
        script.clearMessages();
        codigo(janela->Edt_Repr, QString::fromLatin1(texto));
        EXPECT_EQ(script.texts(), QStringList{recusa});
        EXPECT_TRUE(janela->Edt_Repr->hasFocus());
    }
    script.clearMessages();
    codigo(janela->Edt_Repr, QStringLiteral("002"));
    EXPECT_EQ(rotulo(janela->Edt_Repr)->text(), QStringLiteral("DAMIANA ROSA"));
    QTest::mouseClick(janela->TFrame11->TBLISTAR, Qt::LeftButton);
    EXPECT_EQ(janela->execucoes, 1);
    // The raw line still begins with its separator. Both dates are today, so the same mark appears
    // twice and one arg call fills both.
    EXPECT_EQ(janela->linha, QStringLiteral(". Período: %1 a %1. Representante: 002").arg(br::date(QDate::currentDate())));

    // A user without a code may leave the edit empty or choose any representative.
    dm->CdComUsuario.clear();
    for (const char* texto : {"", "003"}) {
        script.clearMessages();
        codigo(janela->Edt_Repr, QString::fromLatin1(texto));
        janela->TFrame11->TBLISTAR->click();
        // The message for no records comes from inside the run, so it proves that the
        // representative check let both texts through.
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."}) << texto;
    }
}

TEST_F(QuadroRelatoriosTest, ARunCoversTheDaysAndTheStoresAsked)
{
    EXPECT_EQ(janela->Dtp_Data1->date(), QDate::currentDate());
    EXPECT_EQ(janela->Dtp_Data2->date(), QDate::currentDate());
    const QDate dia(2026, 3, 10);
    // Sales on the day before and the day after surround the chosen day. With both dates on 10
    // March, only that day may come out, which shows that both ends are included and nothing
    // beyond them.
    venda("001", 501, dia.addDays(-1));
    venda("001", 502, dia, {{"CDCLIE", 11}});
    venda("002", 503, dia);
    venda("001", 504, dia.addDays(1));
    venda("001", 505, dia, {}, "O");   // another kind of document
    digitaData(janela->Dtp_Data1, dia);
    digitaData(janela->Dtp_Data2, dia);

    // Reads the rows from the query the run left open, going back to the first row whatever
    // position the report left it in.
    const auto lojasENumeros = [&] {
        QStringList r;
        for (janela->QryRel->first(); !janela->QryRel->eof(); janela->QryRel->next())
            r << janela->QryRel->fieldByName("CDLOJA").asString() + "/" + janela->QryRel->fieldByName("NBOLETO").asString();
        return r;
    };
    visualiza(janela->TFrame11);
    EXPECT_EQ(lojasENumeros(), QStringList{"001/502"});
    // The wait label was showing during the query and is hidden once the run is over.
    EXPECT_TRUE(janela->avisoDuranteConsulta);
    EXPECT_FALSE(janela->LblAviso->isVisible());
    EXPECT_TRUE(linhas(janela->QuickRep1.document()).contains("LOJA EXEMPLO"));

    // Choice 1 takes in all the stores, so sale 503 of store 002 joins 502.
    marca(janela->RgTodas, 1);
    visualiza(janela->TFrame11);
    EXPECT_EQ(lojasENumeros(), (QStringList{"001/502", "002/503"}));

    // All stores are still chosen, so it is the client filter that drops 503, which has no client.
    codigo(janela->Edt_Cliente, QStringLiteral("11"));
    visualiza(janela->TFrame11);
    EXPECT_EQ(lojasENumeros(), QStringList{"001/502"});
    EXPECT_TRUE(linhas(janela->QuickRep1.document()).contains("Filtro: Período: 10/03/2026 a 10/03/2026. Cliente: ARANDU"));

    // Nothing found: the message, no preview, the wait label hidden.
    codigo(janela->Edt_Cliente, QStringLiteral("13"));
    script.clearMessages();
    // Clicked directly and not through visualiza, because no preview is expected to open.
    janela->TFrame11->TBLISTAR->click();
    EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros."});
    EXPECT_FALSE(janela->LblAviso->isVisible());
}

// The parameter line as it prints: the separator of its first filter does not follow "Filtro: ";
// what comes after keeps its own blanks; a line of a report's own phrase is left alone.
TEST(LinhaFiltroTest, TheFirstFiltersSeparatorDoesNotFollowFiltro)
{
    // The separators removed are ". ", ", " and " e ", and only right after "Filtro: ". In the
    // third case the first " e " goes and the one before "grupo" stays. "estoque" shows that a
    // word merely beginning with e is not cut, and a line without "Filtro: " comes back unchanged.
    const std::pair<const char*, const char*> casos[] = {
        {"Filtro: . A Receber. Data entre  01/03/2024 e 31/03/2024", "Filtro: A Receber. Data entre  01/03/2024 e 31/03/2024"},
        {"Filtro: , Grupo G2", "Filtro: Grupo G2"},
        {"Filtro:  e consignado LOJA DOIS e grupo PAPEL", "Filtro: consignado LOJA DOIS e grupo PAPEL"},
        {"Filtro: Data Igual a 15/01/2026 Material consignado ", "Filtro: Data Igual a 15/01/2026 Material consignado "},
        {"Filtro: estoque mínimo", "Filtro: estoque mínimo"},
        {"Filtro: ", "Filtro: "},
        {"Periodo de 01/03/2024 a 31/03/2024", "Periodo de 01/03/2024 a 31/03/2024"},
    };
    for (const auto& [linha, impressa] : casos)
        EXPECT_EQ(LinhaFiltro(QString::fromUtf8(linha)), QString::fromUtf8(impressa)) << linha;
}

TEST_F(QuadroRelatoriosTest, AnEndBeforeTheStartIsRefusedBeforeAnyQuery)
{
    const QDate dia(2026, 3, 10);
    digitaData(janela->Dtp_Data1, dia);
    digitaData(janela->Dtp_Data2, dia.addDays(-1));
    // The button and Page Down are two ways into a run, and both must meet the same date check.
    for (const auto& roda : std::initializer_list<std::function<void()>>{
             [&] { janela->TFrame11->TBLISTAR->click(); },
             [&] { QTest::keyClick(janela->Dtp_Data1, Qt::Key_PageDown); }}) {
        script.clearMessages();
        roda();
        EXPECT_EQ(script.texts(), QStringList{"A data final é anterior à data inicial."});
        // The run method was not entered at all, so the refusal comes from the frame before any
        // query is built.
        EXPECT_EQ(janela->execucoes, 0);
        EXPECT_TRUE(janela->Dtp_Data2->hasFocus());
    }
    // A period of one day runs.
    digitaData(janela->Dtp_Data2, dia);
    script.clearMessages();
    janela->TFrame11->TBLISTAR->click();
    // Equal dates are a valid period. The run counts even though no sale is found on that day.
    EXPECT_EQ(janela->execucoes, 1);
}

TEST_F(QuadroRelatoriosTest, TheTextExportReplacesAFileOnlyWhenAsked)
{
    // Dated today because the date edits start on today. Without a sale in the period the run
    // would end before it reached the export.
    venda("001", 601, QDate::currentDate());
    janela->exporta = true;
    const QString arquivo = raiz.filePath("vendas.txt");
    // Puts known content in the file. The file is closed when the lambda ends, before the window
    // gets to work on it.
    const auto escreve = [&](const QByteArray& texto) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    };

    escreve("antigo\r\n");
    // The file choice and the answer are queued before the click, as both are asked for during the
    // export.
    script.chooseFile(arquivo);
    script.answer(ui::Button::No);
    janela->TFrame11->TBLISTAR->click();
    // Answering No must leave the old content untouched.
    EXPECT_EQ(linhasDoArquivo(arquivo), QStringList{"antigo"});
    EXPECT_EQ(script.texts().size(), 1);   // the question only

    script.clearMessages();
    script.chooseFile(arquivo);
    script.answer(ui::Button::Yes);
    janela->TFrame11->TBLISTAR->click();
    EXPECT_EQ(script.messages()[0].message.title, QStringLiteral("Aviso"));
    const QStringList escritas = linhasDoArquivo(arquivo);
    // The exported line holds the two fields of the detail band, the store and the sale number.
    // The old text must be gone, which shows that the file was replaced and not added to.
    EXPECT_TRUE(escritas.contains("001 601")) << escritas.join(" / ").toStdString();
    EXPECT_FALSE(escritas.contains("antigo"));

    // A cancelled dialog writes nothing anywhere.
    const QStringList antes = QDir(raiz.path()).entryList(QDir::Files);
    script.clearMessages();
    script.chooseFile(QString());
    janela->TFrame11->TBLISTAR->click();
    // Comparing the whole folder listing also catches a file written under some other name.
    EXPECT_EQ(QDir(raiz.path()).entryList(QDir::Files), antes);
    EXPECT_TRUE(script.texts().isEmpty());
}

} // namespace
