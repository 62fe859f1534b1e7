// What the clerk types is what is stored: the Windows-1252 letters and signs a clerk types, keyed
// into an upper-case edit of each family of editors (client, supplier, product, register dialog)
// opened from its menu entry and its list's "Incluir", are read back from the database as typed.
#include "tests/registers/AmbienteCadastros.h"

#include "app/JanelasPrograma.h"
#include "db/BrLocale.h"

#include <QApplication>
#include <QRadioButton>

namespace {

// The fixture gives the main window a store and the few rows the four editors work with, then lets
// a test type into any editor by the object name of its field. The same typing helper therefore
// serves dialogs of unrelated classes.
class TextosDigitadosTest : public AmbienteCadastros {
protected:
    TextosDigitadosTest()
    {
        RegistraJanelasDoPrograma();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        // Store 001 is the one picked in the combo above, and group 01 is the one the product case
        // types into its own editor.
        tdb.exec("insert into LOJA (CDLOJA, FANTASIA) values ('001', 'LOJA UM');"
                 "insert into CONFIG (SEQPROD) values (0);"
                 "insert into PARAMETROS (CDLOJA, PRODAUTOMATICO) values ('001', '0');"
                 "insert into ALIQUOTA (CODIGO, PERCENTUAL) values ('II', 0);"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('01', 'REAGENTES')");
        principal->AbreParametros();
        script.clearMessages();
    }

    // A click into the edit and the text typed there.
    static void digitaEm(QDialog& editor, const char* nome, const QString& texto)
    {
        auto* edit = editor.findChild<QLineEdit*>(QLatin1String(nome));
        ASSERT_NE(edit, nullptr) << nome;
        QTest::mouseClick(edit, Qt::LeftButton);
        // Sets the focus explicitly, so the typing doesn't depend on the click having moved it.
        edit->setFocus();
        digita(edit, texto);
    }
};

TEST_F(TextosDigitadosTest, TheLettersAndSignsAClerkTypesAreStoredAsTyped)
{
    const QString digitado = QString::fromUtf8("lab 10 µl nº 1ª çÇ ã é € 5°");
    const QString esperado = QString::fromUtf8("LAB 10 µL Nº 1ª ÇÇ Ã É € 5°");
    // Checks the conversion apart from the editors. The µ must stay as it is: Unicode's upper case
    // for it is the Greek capital mu, which Windows-1252 lacks. So "µl" becomes "µL", while º, ª,
    // € and ° have no capital.
    ASSERT_EQ(br::maiusculas(digitado), esperado);
    // No query has a where clause, so each table must end up holding exactly the one row its
    // editor saved.
    const struct {
        const char* entrada;
        const char* edit;                          // the upper-case edit typed into
        std::function<void(QDialog&)> preenche;    // what else the save asks for
        const char* consulta;
    } familias[] = {
        {"Clientes", "Edt_nome",
         [](QDialog& f) {
             // The click lands near the left edge, on the button's indicator, since the middle of
             // a wide radio button can fall outside its clickable part.
             QRadioButton* fisica = f.findChild<QWidget*>(QStringLiteral("DbRgTipoCliente"))->findChildren<QRadioButton*>().at(0);
             QTest::mouseClick(fisica, Qt::LeftButton, {}, QPoint(4, fisica->height() / 2));
         },
         "select NOME from CLIENTES"},
        {"FornecedoresProdutos", "Edt_Razao", [](QDialog& f) { digitaEm(f, "Edt_fantasia", QStringLiteral("vidros")); },
         "select RAZAO from FORNEC"},
        {"Produtos", "Edt_Desc", [](QDialog& f) { digitaEm(f, "Edt_Grupo", QStringLiteral("01")); },
         "select DESCRMERC from MERCAD"},
        {"TiposCompromisso", "Edt_Nome", [](QDialog& f) { digitaEm(f, "Edt_Codigo", QStringLiteral("t1")); },
         "select DESCRTP from TIPOCOMPROMISSO"},
    };
    for (const auto& f : familias) {
        SCOPED_TRACE(f.entrada);
        script.clearMessages();
        QString mostrado;
        // Handlers are queued before the window they serve opens: this one before the menu entry
        // runs, the editor's before "Incluir" is clicked.
        script.onForm([&](QDialog& lista) {
            auto* l = qobject_cast<TListaCadastro*>(&lista);
            ASSERT_NE(l, nullptr);
            script.onForm([&](QDialog& editor) {
                f.preenche(editor);
                digitaEm(editor, f.edit, digitado);
                // Copied before the save, which closes the editor.
                mostrado = editor.findChild<QLineEdit*>(QLatin1String(f.edit))->text();
                // The supplier's spells its button "Btn_salvar".
                QWidget* salvar = nullptr;
                for (QWidget* w : editor.findChildren<QWidget*>())
                    if (!salvar && w->objectName().compare(QLatin1String("Btn_Salvar"), Qt::CaseInsensitive) == 0)
                        salvar = w;
                ASSERT_NE(salvar, nullptr);
                QTest::mouseClick(salvar, Qt::LeftButton);
                EXPECT_FALSE(editor.isVisible()) << script.texts().join(" / ").toStdString();
                // A refused save leaves the editor open; closing it here lets control return to
                // the list.
                if (editor.isVisible())
                    editor.done(QDialog::Rejected);
            });
            QTest::mouseClick(l->TFrameBase1->TbIncluir, Qt::LeftButton);
            lista.close();
        });
        ASSERT_TRUE(ExecutaEntradaMenu(*principal, QString::fromLatin1(f.entrada)));
        // Zero means both the list and the editor really appeared.
        EXPECT_EQ(script.pendingForms(), 0);
        // Carries out pending deleteLater calls now, so closed windows don't linger into the next
        // family.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(mostrado, esperado);
        EXPECT_EQ(gravado(QString::fromLatin1(f.consulta)), QStringList{esperado});
    }
}

} // namespace
