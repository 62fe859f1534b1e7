#pragma once
// What the stock report tests share: the current store "001", the stock reports in the menu, the
// movement codes with their signs, and the helpers that open a report from its entry, run it and
// read the laid-out pages.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameRelatorios.h"
#include "platform/ReportText.h"
#include "registers/FuncBase.h"
#include "reports/JanelasRelatoriosEstoque.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>

class AmbienteRelatoriosEstoque : public AmbienteCadastros {
protected:
    AmbienteRelatoriosEstoque()
    {
        RegistraRelatoriosEstoque();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA UM"));
        principal->ComboEmpresa->setCurrentIndex(0);
        principal->FormatoDecimais = QStringLiteral("0.00");
        principal->MsgAguardeRelatorio = QStringLiteral("Aguarde, verificando dados para o relatório ...");
        // "77" has no sign; "88" is used by movements but missing in the register.
        tdb.exec("insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('01', 'COMPRA', 'E');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('51', 'VENDA', 'S');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('60', 'AJUSTE SAIDA', 'S');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('77', 'SEM SINAL', '')");
        script.clearMessages();
    }

    // A movement of the store on the date (yyyy-mm-dd).
    void movimento(const char* produto, const char* cor, const char* loja, const char* codigo, const char* data,
                   const char* quantidade, const char* valor = "0")
    {
        tdb.exec(QStringLiteral("insert into LANCAMOVIM (CDMRC, COR, LOJAORG, CDMOVIM, DTMVMRC, QUANTIDADE, VALOR)"
                                " values ('%1', '%2', '%3', '%4', '%5', %6, %7)")
                     .arg(produto, cor, loja, codigo, data, quantidade, valor));
    }

    // Opens the entry's window and hands it to `drive`, which closes it.
    template <class Janela>
    void naJanela(const char* entrada, std::function<void(Janela&)> drive)
    {
        script.onForm<Janela>(std::move(drive));
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, QString::fromLatin1(entrada))) << entrada;
        EXPECT_EQ(script.pendingForms(), 0) << entrada;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // "Visualizar" clicked where a preview must open: it is closed at once.
    void visualiza(TFrame1* barra)
    {
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        barra->TBLISTAR->click();
        // The preview took the activation; closed, it hands it back to the window, whose edits
        // then see their focus leave again.
        barra->window()->activateWindow();
        QApplication::setActiveWindow(barra->window());
        ASSERT_EQ(script.pendingForms(), 0) << "no preview opened: " << script.texts().join(" / ").toStdString();
    }
    // The lines of the laid-out pages with their blanks folded, as the text export gives them.
    static QStringList linhas(const report::Document& doc)
    {
        QStringList r;
        for (const QString& l : report::textLines(doc))
            r << l.simplified();
        return r;
    }
    static void escolhe(TRadioGroup* g, int item) { g->findChildren<QRadioButton*>().at(item)->click(); }
    // The date typed into the picker, day, month and year.
    static void digitaData(QDateEdit* d, const QDate& data)
    {
        d->setFocus();
        const std::pair<QDateTimeEdit::Section, const char*> partes[] = {
            {QDateTimeEdit::DaySection, "dd"}, {QDateTimeEdit::MonthSection, "MM"}, {QDateTimeEdit::YearSection, "yyyy"}};
        for (const auto& [secao, formato] : partes) {
            d->setSelectedSection(secao);
            QTest::keyClicks(d, data.toString(QString::fromLatin1(formato)));
        }
        EXPECT_EQ(d->date(), data);
    }
    // The code typed and Enter pressed: its check has run.
    static void codigo(QLineEdit* edit, const QString& texto)
    {
        edit->setFocus();
        edit->clear();
        digita(edit, texto);
        enter(edit);
    }
};
