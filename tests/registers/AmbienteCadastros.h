#pragma once
// What the register tests share: a fresh database, the data module and the main window on it, the
// register windows in the menu's table, and helpers to open a list from its menu entry and read
// what was committed.
#include "core/DTMQUIROVAL.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/UnitTelaCampo.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "platform/Caminhos.h"
#include "platform/Links.h"
#include "platform/ReportPreview.h"
#include "registers/Cadastros.h"
#include "registers/Unt_Detalhescarro.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/UiScript.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QTest>
#include <QPushButton>

#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"


class AmbienteCadastros : public ::testing::Test {
protected:
    AmbienteCadastros()
    {
        caminhos::defineRaiz(raiz.path());   // no settings file; the module waits for the test database
        dm = std::make_unique<TDmQuiroval>(TDmQuiroval::SemConexao{});
        tdb.pointAt(dm->DbQuiroval);
        dm->DbQuiroval.open();
        dm->UsuarioLogado = QStringLiteral("ANA");
        principal = std::make_unique<TFrm_principal>();
        principal->Lblusuario->setText(QStringLiteral("ANA"));
        principal->NomeEmpresa = QStringLiteral("LOJA EXEMPLO");
        CorMarca = QColor(0x12, 0x34, 0x56);
        NomeMarca = QStringLiteral("Edição de teste");
        RegistraJanelasCadastros();
        script.clearMessages();
    }
    ~AmbienteCadastros() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principal.reset();
        dm.reset();
        caminhos::defineRaiz(QString());
    }

    // Opens the list of the menu entry and hands it to `drive`, which closes it.
    template <class Lista>
    void naLista(const QString& entrada, std::function<void(Lista&)> drive)
    {
        script.onForm<Lista>(std::move(drive));
        EXPECT_TRUE(ExecutaEntradaMenu(*principal, entrada)) << entrada.toStdString();
        EXPECT_EQ(script.pendingForms(), 0) << entrada.toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The rows another workstation sees (only what was committed), columns joined by '|'.
    QStringList gravado(const QString& sql)
    {
        auto outra = tdb.connectAgain();
        Query q(*outra);
        q.setSql(sql);
        return LinhasDaConsulta(q);
    }

    // A lookup over the shared query `q` (its SQL, key and description columns) whose "Incluir"
    // opens `inclusao` under `caption`; `preenche` types the new row and saves. Returns what the
    // lookup wrote for its caller, "key|description", or nothing when it ended without a choice.
    QString incluiPelaPesquisa(Query* q, const QString& sql, const QString& chave, const QString& descricao,
                               TDetalheCadastro* inclusao, const QString& caption,
                               std::function<void(TDetalheCadastro&)> preenche)
    {
        QLineEdit edit;
        QLabel rotulo;
        auto* t = Frm_TelaCampo = new TFrm_TelaCampo;
        q->close();
        t->DefineQuery(q);
        q->setSql(sql);
        t->LimpaColunas();
        t->AdicionaColuna(chave, QStringLiteral("Código"));
        t->AdicionaColuna(descricao, QStringLiteral("Descrição"));
        t->CampoChave = chave;
        t->CampoDescricao = descricao;
        t->EditDestino = &edit;
        t->LabelDestino = &rotulo;
        inclusao->setWindowTitle(caption);
        t->FormInclusao = inclusao;
        q->open();
        script.onForm<TFrm_TelaCampo>([](TFrm_TelaCampo& w) { w.spdIncluir->click(); });
        script.onForm<TDetalheCadastro>(std::move(preenche));
        const int resultado = ui::modal(t);
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return resultado == QDialog::Accepted ? edit.text() + QLatin1Char('|') + rotulo.text() : QString();
    }

    // A code-and-text dialog handed to a lookup as its include form: the new row typed in lower
    // case ("b2", "Zeta") is the lookup's choice, in upper case.
    struct InclusaoPelaPesquisa {
        Query* TDmQuiroval::*consulta;
        const char* sql;
        const char* chave;
        const char* descricao;
        std::function<TDetalheCadastro*()> cria;
        const char* caption;
    };
    void incluiCodigoENomePelaPesquisa(const InclusaoPelaPesquisa& c)
    {
        SCOPED_TRACE(c.caption);
        const QString escolha = incluiPelaPesquisa(dm.get()->*c.consulta, QString::fromUtf8(c.sql), QString::fromUtf8(c.chave),
                                                   QString::fromUtf8(c.descricao), c.cria(), QString::fromUtf8(c.caption),
                                                   [&](TDetalheCadastro& d) {
                                                       auto& dialogo = static_cast<TDetalheCodigoENome&>(d);
                                                       EXPECT_TRUE(dialogo.Edt_Codigo->hasFocus());
                                                       digita(dialogo.Edt_Codigo, QStringLiteral("b2"));
                                                       digita(dialogo.Edt_Nome, QStringLiteral("Zeta"));
                                                       d.TFrame21->Btn_Salvar->click();
                                                   });
        EXPECT_EQ(escolha, QStringLiteral("B2|ZETA"));
    }

    // Shift on the grid: the preview of the printed list, closed at once; its laid-out pages.
    const report::Document& imprime(TListaCadastro& lista)
    {
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        QTest::keyClick(lista.Dbg_Grid, Qt::Key_Shift);
        EXPECT_EQ(script.pendingForms(), 0);
        return lista.QuickRep1.document();
    }
    // The codes a lookup that `abre` shows offers (its query's `coluna`, in order); the lookup is
    // closed without a choice.
    QStringList oferecidosNaPesquisa(const char* coluna, const std::function<void()>& abre)
    {
        QStringList oferecidos;
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            for (t.IBQuery1->first(); !t.IBQuery1->eof(); t.IBQuery1->next())
                oferecidos << t.IBQuery1->fieldByName(QString::fromLatin1(coluna)).asString();
            t.close();
        });
        abre();
        EXPECT_EQ(script.pendingForms(), 0);
        return oferecidos;
    }
    // Types the text as key presses, accented letters included.
    static void digita(QWidget* edit, const QString& texto)
    {
        for (const QChar c : texto) {
            if (c.unicode() < 128)
                QTest::keyClick(edit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Enter in a field: the focus moves on, and the test made on leaving it has run.
    static void enter(QWidget* edit)
    {
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // A click into the field, the text typed over what it holds, Tab, and the moment after: the
    // field's exit check runs once the window is free again.
    static void digitaESaiComTab(QLineEdit* edit, const QString& texto)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QCoreApplication::processEvents();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
        QTest::qWait(50);
    }
    static QStringList titulosGrade(const TListaCadastro& lista)
    {
        QStringList titulos;
        for (int i = 0; i < lista.Modelo->columnCount(); ++i)
            titulos << lista.Modelo->headerData(i, Qt::Horizontal).toString();
        return titulos;
    }
    // An editor's mail or site button pressed over the text typed into its edit: the one link it
    // hands to the desktop (null: none), which carries no header or query of its own, and the
    // message told (null: none).
    struct BotaoDeLink {
        QPushButton* botao;
        QLineEdit* edit;
        const char* texto;
        const char* aberto;
        const char* mensagem;
    };
    void confereBotoesDeLink(std::initializer_list<BotaoDeLink> casos)
    {
        QList<QUrl> abertos;
        DefineAbridorDeLinks([&](const QUrl& u) {
            abertos << u;
            return true;
        });
        for (const BotaoDeLink& c : casos) {
            SCOPED_TRACE(c.texto);
            abertos.clear();
            script.clearMessages();
            c.edit->setText(QString::fromUtf8(c.texto));
            c.botao->click();
            if (c.aberto) {
                EXPECT_EQ(abertos.size(), 1);
                EXPECT_EQ(abertos.value(0).toString(QUrl::FullyEncoded), c.aberto);
                EXPECT_TRUE(QUrlQuery(abertos.value(0)).isEmpty());
            } else {
                EXPECT_TRUE(abertos.isEmpty());
            }
            EXPECT_EQ(script.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        }
        DefineAbridorDeLinks({});
    }

    // An editor that leaves only through "Sair": each of `saidas` (its button, Esc, the title
    // bar's close) asks "Deseja sair ?" and, answered no, leaves it open; the title bar's close
    // answered yes closes it.
    void confereSaidaPerguntada(QWidget& janela, std::initializer_list<std::function<void()>> saidas)
    {
        for (const auto& sai : saidas) {
            script.clearMessages();
            script.answer(ui::Button::No);
            sai();
            EXPECT_TRUE(janela.isVisible());
            EXPECT_EQ(script.texts(), QStringList{"Deseja sair ?"});
        }
        script.answer(ui::Button::Yes);
        janela.close();
        EXPECT_FALSE(janela.isVisible());
    }

    // A list as its menu entry opens it: caption, bar title, the edition's colour and name in the
    // bar, its query and its grid's titles.
    void confereAbertura(const TListaCadastro& l, const QString& titulo, const QString& barra, const QString& sql,
                         const QStringList& grade)
    {
        EXPECT_EQ(l.windowTitle(), titulo);
        EXPECT_EQ(l.TFrameBase1->Label1->text(), barra);
        EXPECT_EQ(l.TFrameBase1->cor(), CorMarca);
        EXPECT_EQ(l.TFrameBase1->PnlCor->text(), NomeMarca);
        EXPECT_EQ(l.Qr_Lista->sqlText(), sql);
        EXPECT_EQ(titulosGrade(l), grade);
    }
    // A printed list of one row: one page whose head names the store and the report and ends with
    // the column titles, and whose summary counts the row.
    static void confereImpressao(const report::Document& doc, const QString& relatorio, const QStringList& cabecalhos)
    {
        ASSERT_EQ(doc.pageCount(), 1);
        const QStringList cabecalho = faixas(doc, "QRBand1");
        ASSERT_EQ(cabecalho.size(), 1);
        EXPECT_TRUE(cabecalho[0].startsWith("LOJA EXEMPLO|")) << cabecalho[0].toStdString();
        EXPECT_TRUE(cabecalho[0].contains(relatorio));
        EXPECT_TRUE(cabecalho[0].endsWith(cabecalhos.join('|'))) << cabecalho[0].toStdString();
        EXPECT_EQ(faixas(doc, "Sumario"), QStringList{"Quantidade de Registros :|1"});
    }
    // The texts of every printed band of that name, each band's texts joined by '|'.
    static QStringList faixas(const report::Document& doc, const QString& nome)
    {
        QStringList linhas;
        for (const report::PrintedBand* b : doc.bandsNamed(nome))
            linhas << b->textList().join(QLatin1Char('|'));
        return linhas;
    }

    QTemporaryDir raiz;
    UiScript script;
    TestDatabase tdb;
    std::unique_ptr<TDmQuiroval> dm;
    std::unique_ptr<TFrm_principal> principal;
};
