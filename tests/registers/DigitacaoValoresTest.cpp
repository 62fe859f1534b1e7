// The register dialogs whose columns hold amounts and rates, as a clerk uses them: the keys typed
// and the save started at once, by a mouse click on "Salvar" or by Page Down, without leaving the
// field, store what was typed; a rate written the foreign way ("1.5") is refused, not read as 15.
#include "tests/registers/AmbienteCadastros.h"

#include "core/Unt_FrameSalvaESai.h"

#include <QApplication>

namespace {

enum class SalvaRegistro { Clique, PageDown };

struct ValorDigitado {
    const char* entrada;                  // the register's menu entry
    std::vector<std::pair<const char*, const char*>> antes;   // other fields typed first
    const char* campo;                    // the amount's edit
    const char* digitado;
    SalvaRegistro modo;
    const char* consulta;
    const char* gravado;                  // nullptr: refused, nothing written
};

class DigitacaoValoresTest : public AmbienteCadastros {
protected:
    // Into the field (its text selected, as entering it does) and the keys typed.
    static void digita(QDialog& d, const char* nome, const QString& texto)
    {
        auto* campo = d.findChild<QLineEdit*>(QLatin1String(nome));
        ASSERT_TRUE(campo) << nome;
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClicks(campo, texto);
    }
    // The "Salvar" the dialog shows: the common bar's panel or a button of its own.
    static QWidget* salvar(QDialog& d)
    {
        if (auto* detalhe = qobject_cast<TDetalheCadastro*>(&d); detalhe && detalhe->TFrame21->isVisible())
            return detalhe->TFrame21->Btn_Salvar->Cobertura;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->isVisible() && b->text().remove(u'&') == QLatin1String("Salvar"))
                return b;
        return nullptr;
    }
};

TEST_F(DigitacaoValoresTest, TheAmountTypedAndSavedAtOnceIsWhatTheRegisterStores)
{
    const ValorDigitado casos[] = {
        {"Moedas", {}, "Edt_Dolar", "5,4321", SalvaRegistro::Clique, "select DOLAR from MOEDAS", "5.4321"},
        {"Moedas", {}, "Edt_Euro", "1.006,5", SalvaRegistro::PageDown, "select EURO from MOEDAS", "1006.5000"},
        {"Moedas", {}, "Edt_Dolar", "1.5", SalvaRegistro::Clique, "select DOLAR from MOEDAS", nullptr},
        {"AliquotasIcmsPdv", {{"Edt_Codigo", "T1"}}, "Edt_aliquota", "17,5", SalvaRegistro::Clique,
         "select PERCENTUAL from ALIQUOTA", "17.50"},
        {"AliquotasIcmsPdv", {{"Edt_Codigo", "T2"}}, "Edt_aliquota", "7", SalvaRegistro::PageDown,
         "select PERCENTUAL from ALIQUOTA", "7.00"},
        // The point of the numeric keypad is the decimal comma in a rate.
        {"AliquotasIcmsPdv", {{"Edt_Codigo", "T3"}}, "Edt_aliquota", "1.5", SalvaRegistro::Clique,
         "select PERCENTUAL from ALIQUOTA", "1.50"},
        {"ClassificacaoFiscal", {{"Edt_Codigo", "73181500"}, {"Edt_Nome", "PARAFUSOS"}}, "Edt_Ipi", "12,5",
         SalvaRegistro::Clique, "select ALIQIPI from CLASFISC", "12.50"},
        {"ClassificacaoFiscal", {{"Edt_Codigo", "73181600"}, {"Edt_Nome", "PORCAS"}}, "Edt_Reduzida", "4,75",
         SalvaRegistro::PageDown, "select ALIQRED from CLASFISC", "4.75"},
    };
    for (const ValorDigitado& c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + " " + c.campo + " " + c.digitado);
        tdb.exec("delete from MOEDAS; delete from ALIQUOTA; delete from CLASFISC");
        script.clearMessages();
        naLista<TListaCadastro>(QString::fromLatin1(c.entrada), [&](TListaCadastro& l) {
            script.onForm([&](QDialog& d) {
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                for (const auto& [nome, texto] : c.antes)
                    digita(d, nome, QString::fromUtf8(texto));
                digita(d, c.campo, QString::fromUtf8(c.digitado));
                QWidget* campo = QApplication::focusWidget();
                if (c.modo == SalvaRegistro::Clique) {
                    QWidget* botao = salvar(d);
                    ASSERT_TRUE(botao);
                    QTest::mouseClick(botao, Qt::LeftButton);
                } else {
                    QTest::keyClick(campo, Qt::Key_PageDown);
                }
                if (!c.gravado) {
                    EXPECT_TRUE(d.isVisible());
                    EXPECT_FALSE(script.texts().isEmpty());
                    d.done(QDialog::Rejected);
                } else {
                    EXPECT_FALSE(d.isVisible()) << script.texts().join(" | ").toStdString();
                }
            });
            l.TFrameBase1->TbIncluir->click();
            EXPECT_EQ(script.pendingForms(), 0);
            l.close();
        });
        EXPECT_EQ(gravado(QString::fromLatin1(c.consulta)), c.gravado ? QStringList{QString::fromUtf8(c.gravado)} : QStringList());
    }
}

} // namespace
