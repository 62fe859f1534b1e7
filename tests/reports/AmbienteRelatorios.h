#pragma once
// What the sales and financial report tests share: the database, the data module and the main
// window of the register tests, the store box "001   -  LOJA EXEMPLO", the user ANA with a USUARIO
// row, the reports in the menu, and helpers to insert sales, orders, titles and account entries,
// to open a report from its entry, to close its preview, and to read an exported file as lines.
#include "tests/registers/AmbienteCadastros.h"

#include "core/DTMQUIROVAL.h"
#include "core/TelaPar.h"
#include "core/UntFrameRelatorios.h"
#include "db/Query.h"
#include "platform/Report.h"
#include "platform/ReportPreview.h"
#include "platform/ReportText.h"
#include "reports/JanelasRelatorios.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class AmbienteRelatorios : public AmbienteCadastros {
protected:
    using Colunas = std::initializer_list<std::pair<const char*, QVariant>>;

    AmbienteRelatorios()
    {
        RegistraRelatoriosVendasFinancas();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  LOJA EXEMPLO"));
        principal->ComboEmpresa->addItem(QStringLiteral("002   -  LOJA OUTRA"));
        principal->ComboEmpresa->setCurrentIndex(0);
        principal->FormatoDecimais = QStringLiteral("0.00");
        principal->MsgAguardeRelatorio = QStringLiteral("Aguarde, verificando dados para o relatório ...");
        tdb.exec("insert into USUARIO (USUARIO, SENHA, DTCADASTRO) values ('ANA', 'x', '2024-01-02');"
                 "insert into LOJA (CDLOJA, FANTASIA, STATUS) values ('001', 'LOJA EXEMPLO', 'A');"
                 "insert into LOJA (CDLOJA, FANTASIA, STATUS) values ('002', 'LOJA OUTRA', 'A')");
        script.clearMessages();
    }

    // One row of a table: the columns named, their values bound.
    void insere(const char* tabela, Colunas colunas)
    {
        insereLista(tabela, std::vector<std::pair<const char*, QVariant>>(colunas));
    }
    // A sale (CABVENDAS) of the store and its kind on the date, with further columns.
    void venda(const char* loja, int numero, const QDate& data, Colunas outras = {}, const char* tipo = "V")
    {
        std::vector<std::pair<const char*, QVariant>> c{
            {"CDLOJA", QString::fromLatin1(loja)}, {"NBOLETO", numero}, {"TBOLETO", QString::fromLatin1(tipo)}, {"DTVND", data}};
        c.insert(c.end(), outras.begin(), outras.end());
        insereLista("CABVENDAS", c);
    }
    // A sale item (MERCVENDAS): quantity, unit price, discount and cost.
    void itemVenda(const char* loja, int numero, int item, const char* produto, double quantidade, double preco,
                   double desconto = 0, double custo = 0, Colunas outras = {}, const char* tipo = "V")
    {
        std::vector<std::pair<const char*, QVariant>> c{
            {"CDLOJA", QString::fromLatin1(loja)}, {"NBOLETO", numero},     {"ITEM", item},
            {"TBOLETO", QString::fromLatin1(tipo)}, {"CDMRC", QString::fromLatin1(produto)}, {"QUANTIDADE", quantidade},
            {"PRUNIT", preco},  {"DESCONTO", desconto}, {"PRCUSTO", custo}};
        c.insert(c.end(), outras.begin(), outras.end());
        insereLista("MERCVENDAS", c);
    }
    // A sales order (CABPEDVENDAS) and an item of it (MERCPEDVENDAS).
    void pedido(int numero, const char* loja, const QDate& data, Colunas outras = {})
    {
        std::vector<std::pair<const char*, QVariant>> c{
            {"NPEDIDO", numero}, {"CDLOJA", QString::fromLatin1(loja)}, {"DTPEDIDO", data}};
        c.insert(c.end(), outras.begin(), outras.end());
        insereLista("CABPEDVENDAS", c);
    }
    void itemPedido(int numero, const char* produto, const char* cor, double quantidade, double preco, Colunas outras = {})
    {
        std::vector<std::pair<const char*, QVariant>> c{
            {"NPEDIDO", numero}, {"CDMRC", QString::fromLatin1(produto)}, {"COR", QString::fromLatin1(cor)},
            {"QTPEDIDA", quantidade}, {"PRUNIT", preco}};
        c.insert(c.end(), outras.begin(), outras.end());
        insereLista("MERCPEDVENDAS", c);
    }
    // A receivable or payable title of the store, due on the date.
    void receber(int sequencia, const char* loja, const QDate& vencimento, double valor, Colunas outras = {})
    {
        std::vector<std::pair<const char*, QVariant>> c{
            {"SEQUENCIA", sequencia}, {"CDLOJA", QString::fromLatin1(loja)}, {"DTVNC", vencimento}, {"VLTIT", valor}};
        c.insert(c.end(), outras.begin(), outras.end());
        insereLista("CONTASARECEBER", c);
    }
    void pagar(int sequencia, const char* loja, const QDate& vencimento, double valor, Colunas outras = {})
    {
        std::vector<std::pair<const char*, QVariant>> c{
            {"SEQUENCIA", sequencia}, {"CDLOJA", QString::fromLatin1(loja)}, {"DTVENC", vencimento}, {"VLTIT", valor}};
        c.insert(c.end(), outras.begin(), outras.end());
        insereLista("CONTASAPAGAR", c);
    }
    // A bank-account entry (MOVCCORRENTE) of the account on the date.
    void lancamento(int codigo, int conta, const char* loja, const QDate& data, double valor, const char* dc,
                    Colunas outras = {})
    {
        std::vector<std::pair<const char*, QVariant>> c{
            {"CODMOV", codigo}, {"CDCC", conta},   {"LOJA", QString::fromLatin1(loja)},
            {"DATA", data},     {"VALOR", valor}, {"DC", QString::fromLatin1(dc)}};
        c.insert(c.end(), outras.begin(), outras.end());
        insereLista("MOVCCORRENTE", c);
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
    // The next preview is closed at once; the caller then runs the report.
    void fechaPreview()
    {
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
    }
    // "Visualizar" clicked where a preview must open: it is closed at once.
    void visualiza(TFrame1* barra)
    {
        fechaPreview();
        barra->TBLISTAR->click();
        barra->window()->activateWindow();
        QApplication::setActiveWindow(barra->window());
        ASSERT_EQ(script.pendingForms(), 0) << "no preview opened: " << script.texts().join(" / ").toStdString();
    }
    // The lines of the laid-out pages with their blanks folded.
    static QStringList linhas(const report::Document& doc)
    {
        QStringList r;
        for (const QString& l : report::textLines(doc))
            r << l.simplified();
        return r;
    }
    // The lines of an exported text file (Windows-1252, CR LF) with their blanks folded.
    static QStringList linhasDoArquivo(const QString& caminho)
    {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList r;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            r << l.simplified();
        return r;
    }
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
    // The period typed into the window's two pickers, data1 and data2.
    template <class Janela>
    static void periodo(Janela& j, const QDate& de, const QDate& ate)
    {
        digitaData(j.data1, de);
        digitaData(j.data2, ate);
    }
    // A click on the item of a radio group, on its round button.
    static void marca(TRadioGroup* g, int item)
    {
        QRadioButton* b = g->Item(item);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        EXPECT_TRUE(b->isChecked());
    }
    // The code typed and Enter pressed: its check has run.
    static void codigo(QLineEdit* edit, const QString& texto)
    {
        edit->setFocus();
        edit->clear();
        digita(edit, texto);
        enter(edit);
    }

private:
    void insereLista(const char* tabela, const std::vector<std::pair<const char*, QVariant>>& colunas)
    {
        QStringList nomes, marcas;
        for (const auto& c : colunas) {
            nomes << QString::fromLatin1(c.first);
            marcas << QLatin1Char(':') + QString::fromLatin1(c.first);
        }
        Query q(dm->DbQuiroval);
        q.setSql(QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(QString::fromLatin1(tabela), nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))));
        for (const auto& c : colunas)
            q.setParam(QString::fromLatin1(c.first), c.second);
        q.execSql();
        dm->IBTransactionQuiroval.commitRetaining();
    }
};
