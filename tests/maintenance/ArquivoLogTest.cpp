// The deletion-log and backup-log viewers: the period on the date part, the optional user with its
// exact check, the empty period's message and the twins' manners.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameRelatorios.h"
#include "maintenance/JanelasManutencao.h"
#include "maintenance/Unt_ArquivoLog.h"
#include "maintenance/Unt_ArquivoLogBackUp.h"

#include <QDateEdit>

namespace {

// Each test queues a handler for the window it expects, then runs the menu entry that opens it;
// the handler does the clerk's typing and clicking while the entry is still running.
class ArquivoLogTest : public AmbienteCadastros {
protected:
    ArquivoLogTest()
    {
        RegistraJanelasManutencao();
        // The deletion rows sit on both sides of the edges of 01/12 to 05/12: one second before
        // the first day, its first instant, the last minute of the last day and one second into
        // the next. The two users differ in capitals, 'Bruno' and 'CARLA', so that an exact check
        // can be told from a loose one.
        tdb.exec(
            "insert into USUARIO (USUARIO, DTCADASTRO) values ('Bruno', '2026-01-02');"
            "insert into USUARIO (USUARIO, DTCADASTRO) values ('CARLA', '2026-01-03');"
            "insert into USUARIOFEZ (DATA, USUARIO, TELA, OBS) values ('2026-11-30 23:59:59', 'CARLA', 'Compras', 'Antes do periodo');"
            "insert into USUARIOFEZ (DATA, USUARIO, TELA, OBS) values ('2026-12-01 00:00:00', 'CARLA', 'Vendas', 'Excluiu a venda 12');"
            "insert into USUARIOFEZ (DATA, USUARIO, TELA, OBS) values ('2026-12-05 23:59:00', 'Bruno', 'Clientes', 'Excluiu o cliente 40');"
            "insert into USUARIOFEZ (DATA, USUARIO, TELA, OBS) values ('2026-12-06 00:00:01', 'Bruno', 'Produtos', 'Depois do periodo');"
            "insert into BACKUP (DATA, USUARIO, TELA, OBS) values ('2026-12-03 18:30:00', 'CARLA', 'Tela de cópia do Estoque.fdb', 'Cópia de segurança do sistema ')");
        // The tests compare the messages with exact lists, so each must start from an empty one.
        script.clearMessages();
    }

    static void digitaData(QDateEdit* d, const char* texto)
    {
        // The digits carry no separators: typing starts in the day section and moves on as each
        // section fills, so "05122026" becomes 05/12/2026. Without selecting the day first, they
        // would land in whichever section was current.
        d->setFocus();
        d->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(d, QString::fromLatin1(texto));
    }

    // Opens the viewer of the entry, types the period and the user, clicks "Visualizar" and gives
    // the preview's texts (empty when none showed).
    template <class Janela>
    QStringList lista(const QString& entrada, const char* de, const char* ate, const QString& usuario)
    {
        QStringList textos;
        // Only queued here; it runs inside ExecutaEntradaMenu below, which is why it can fill the
        // local textos by reference before the return.
        script.onForm<Janela>([&](Janela& f) {
            digitaData(f.Data1, de);
            digitaData(f.Data2, ate);
            f.Edt_Usuario->setFocus();
            QTest::keyClicks(f.Edt_Usuario, usuario);
            // Queued before the click on TBLISTAR, because the preview opens during that click. If
            // none opens, textos stays empty.
            script.onForm<report::ReportPreview>([&](report::ReportPreview& p) {
                textos = f.QuickRep1.document().texts();
                p.BtnFechar->click();
            });
            f.TFrame11->TBLISTAR->click();
            f.TFrame11->TBFECHAR->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, entrada));
        return textos;
    }
};

TEST_F(ArquivoLogTest, ThePeriodIsOnTheDatePartAndAnEmptyUserListsEveryUser)
{
    const QStringList textos = lista<TFrm_ArquivoLog>(QStringLiteral("LogExclusoes"), "01122026", "05122026", QString());
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join("; ").toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Arquivo de log de exclusões")));
    for (const char* c : {"Data / hora", "Usuário", "Tela", "Descrição"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(c))) << c;
    // indexOf gives -1 for a missing text, so the two checks prove that both rows are there and
    // that the sale of 01/12 comes before the client of 05/12.
    const int venda = textos.indexOf(QStringLiteral("Excluiu a venda 12"));
    const int cliente = textos.indexOf(QStringLiteral("Excluiu o cliente 40"));
    EXPECT_GE(venda, 0);
    EXPECT_GT(cliente, venda);
    // A row late on the last day would be lost if the end of the period were compared as 05/12 at
    // midnight.
    EXPECT_TRUE(textos.contains(QStringLiteral("05/12/2026 23:59:00")));
    EXPECT_FALSE(textos.contains(QStringLiteral("Antes do periodo")));
    EXPECT_FALSE(textos.contains(QStringLiteral("Depois do periodo")));
}

TEST_F(ArquivoLogTest, OneUserAsStoredListsOnlyTheirRowsAndOtherCapitalsAreRefused)
{
    QStringList textos = lista<TFrm_ArquivoLog>(QStringLiteral("LogExclusoes"), "01122026", "05122026", QStringLiteral("Bruno"));
    EXPECT_TRUE(textos.contains(QStringLiteral("Excluiu o cliente 40")));
    // This row is inside the period, so only the user filter can have left it out.
    EXPECT_FALSE(textos.contains(QStringLiteral("Excluiu a venda 12")));

    script.onForm<TFrm_ArquivoLog>([&](TFrm_ArquivoLog& f) {
        f.Edt_Usuario->setFocus();
        QTest::keyClicks(f.Edt_Usuario, QStringLiteral("BRUNO"));
        // Leaving the field triggers the check, which gives the message and keeps the focus there.
        QTest::keyClick(f.Edt_Usuario, Qt::Key_Tab);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("O usuário não foi cadastrado.")});
        EXPECT_TRUE(f.Edt_Usuario->hasFocus());
        // "Visualizar" refuses it too: no preview.
        f.TFrame11->TBLISTAR->click();
        f.TFrame11->TBFECHAR->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("LogExclusoes")));
}

TEST_F(ArquivoLogTest, APeriodWithoutRowsGivesTheMessageAndNoPreview)
{
    // Each day is the one after the table's last row: 06/12 for the deletions, 03/12 for the
    // copies.
    const std::pair<const char*, const char*> casos[] = {{"LogExclusoes", "07122026"}, {"LogBackup", "04122026"}};
    for (const auto& [entrada, dia] : casos) {
        script.clearMessages();
        script.onForm([&](QDialog& d) {
            // The common base lets one handler drive both viewers; the reference cast throws if
            // the window is of another type.
            auto& f = dynamic_cast<TArquivoLogBase&>(d);
            digitaData(f.Data1, dia);
            digitaData(f.Data2, dia);
            f.TFrame11->TBLISTAR->click();
            f.TFrame11->TBFECHAR->click();
        });
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QString::fromLatin1(entrada)));
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Não foram encontrados registro com os dados informados.")}) << entrada;
        // Nothing left pending shows that the viewer did open and its handler was used.
        EXPECT_EQ(script.pendingForms(), 0);
    }
}

TEST_F(ArquivoLogTest, TheBackupLogListsTheCopiesAndOnlySairClosesIt)
{
    // A period of a single day still takes in the copy made at 18:30.
    const QStringList textos = lista<TFrm_ArquivoLogBackUp>(QStringLiteral("LogBackup"), "03122026", "03122026", QStringLiteral("CARLA"));
    EXPECT_TRUE(textos.contains(QStringLiteral("Arquivo de log de Back Up")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Cópia de segurança do sistema ")));

    bool aberta = false;
    script.onForm<TFrm_ArquivoLogBackUp>([&](TFrm_ArquivoLogBackUp& f) {
        // A letter in a date is dropped; Escape and the title bar close nothing.
        f.Data1->setFocus();
        const QString antes = f.Data1->text();
        QTest::keyClicks(f.Data1, QStringLiteral("x"));
        EXPECT_EQ(f.Data1->text(), antes);
        QTest::keyClick(&f, Qt::Key_Escape);
        f.close();
        // Read before the exit button is clicked; as aberta starts false, the final check also
        // fails if the handler never ran.
        aberta = f.isVisible();
        f.TFrame11->TBFECHAR->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, QStringLiteral("LogBackup")));
    EXPECT_TRUE(aberta);
}

} // namespace
