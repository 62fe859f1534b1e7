// The billing family's document lists on a real database, opened from their menu entries and
// driven by keys and clicks: the quotes of every store and status with the client's current
// representative and their text file, the returns with the representative of the returned sale
// (an NF that names no sale included), and the other movements with their movement-code filter
// and its lookup that registers a new movement type.
#include "tests/reports/AmbienteFaturamento.h"

#include "core/UnitTelaCampo.h"
#include "reports/Unt_RelBoletoDev.h"
#include "reports/Unt_RelBoletoOut.h"
#include "reports/Unt_RelBoletoVendas7.h"
#include "stock/TelaMov.h"

#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <optional>

namespace {

// Base of the three list fixtures below. Each of them adds its own documents and a janela
// shortcut; the helpers here open a list on March 2024, compare its rows and totals, and check the
// limit on a user tied to one representative.
class ListasFaturamentoTest : public AmbienteFaturamento {
protected:
    ListasFaturamentoTest()
    {
        // Client 15 is given representative 001 and client 16 representative 007. A document whose
        // own representative differs from its client's can then show which of the two a list
        // prints.
        tdb.exec("update CLIENTES set CDCOM = '001' where CDCLIE = 15;"
                 "update CLIENTES set CDCOM = '007' where CDCLIE = 16;"
                 "insert into USUARIO (USUARIO, DTCADASTRO) values ('JOSE', '2024-01-04');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('90', 'BRINDE', 'S');"
                 "insert into MOVIM (CDMOVIM, DESCRMOVIM, E_S) values ('91', 'AMOSTRA', 'S');");
        script.clearMessages();
    }
    // The preview that `clica` opens, closed at once: its pages.
    report::Document lista(QWidget& janela, report::Report& r, const std::function<void()>& clica)
    {
        // Queued before clica runs, because the preview opens inside that call.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        clica();
        // The window is made active again once the preview has closed, since later steps check
        // focus in it and send it keys.
        janela.activateWindow();
        QApplication::setActiveWindow(&janela);
        EXPECT_EQ(script.pendingForms(), 0) << "no preview: " << script.texts().join(" / ").toStdString();
        // The pages are taken from the report itself, so they can be read after the preview is
        // gone.
        return r.document();
    }
    template <class Janela>
    report::Document lista(Janela& j)
    {
        // For windows that have the common QuickRep1 and TFrame11; another way of starting the
        // list goes through the overload above.
        return lista(j, j.QuickRep1, [&] { j.TFrame11->TBLISTAR->click(); });
    }
    // The list opened from its menu entry on March 2024, driven, then closed by "Sair".
    template <class Janela>
    void emMarco(const char* entrada, const std::function<void(Janela&)>& drive)
    {
        naJanela<Janela>(entrada, [&](Janela& j) {
            // The period is set before drive, so a test that wants another one types over it.
            marco(j);
            drive(j);
            j.TFrame11->TBFECHAR->click();
        });
    }
    // One row per values text into the table's columns.
    void insere(const char* tabelaEColunas, std::initializer_list<const char*> linhas)
    {
        for (const char* l : linhas)
            tdb.exec(QStringLiteral("insert into %1 values (%2)").arg(QLatin1String(tabelaEColunas), QLatin1String(l)));
    }
    // Listed without a message: its lines and totals, and the same totals printed again from the
    // preview (the sums start from zero). The pages.
    template <class Janela>
    report::Document confereLista(Janela& j, const QStringList& linhas, const char* totais)
    {
        // Checked before listing: a filter that was refused while being typed would otherwise
        // appear only as wrong rows.
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
        const report::Document d = lista(j);
        EXPECT_EQ(faixas(d, "bandavendas"), linhas);
        EXPECT_EQ(faixas(d, "FooterVendas"), QStringList{QString::fromUtf8(totais)});
        // Prepares the report a second time. Sums that were not reset would come out doubled, for
        // example 850,00 where 425,00 is expected.
        EXPECT_EQ(faixas(j.QuickRep1.prepare(), "FooterVendas"), QStringList{QString::fromUtf8(totais)});
        return d;
    }
    // Each list refuses another representative to a user tied to 007, on leaving and at listing.
    template <class Janela>
    void restricao(const char* entrada)
    {
        // Set before the window opens, so the limit is in force for the whole run of the window.
        dm->CdComUsuario = QStringLiteral("007");
        naJanela<Janela>(entrada, [&](Janela& j) {
            marco(j);
            script.clearMessages();
            codigo(j.Edt_CdCom, "001");
            EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
            EXPECT_TRUE(j.Edt_CdCom->hasFocus());
            script.clearMessages();
            // The refused code is still in the edit, so the listing has to check it again by
            // itself.
            j.TFrame11->TBLISTAR->click();
            EXPECT_EQ(script.texts(), QStringList{"Código do representante não autorizado."});
            j.TFrame11->TBFECHAR->click();
        });
        // The data module is shared with the windows opened later, which must not inherit the
        // limit.
        dm->CdComUsuario.clear();
    }
};

// ------------------------------------------------------------------ quotes

class OrcamentosTest : public ListasFaturamentoTest {
protected:
    // The typed CLIENTE text differs from the registered names on purpose. The list shows the
    // registered name, so quote 3, which has a typed name but no client code, is printed with
    // client and representative blank.
    OrcamentosTest()
    {
        insere("CABORCVENDAS (NORCAMENTO, CDLOJA, DTORCAMENTO, CDCOM, CDCLIE, CLIENTE, STATUS, TOTALG, USUARIOCADI)", {
            "1, '001', '2024-03-01', '001', 15, 'MERCADO', 'PENDENTE', 100, 'ANA'",
            "2, '001', '2024-03-15', '001', 16, 'PADARIA', 'ATENDIDO', 200, 'ANA'",
            "6, '002', '2024-03-16', '001', 15, 'MERCADO', 'PENDENTE', 800, 'ANA'",   // another store
            "3, '001', '2024-03-31', '001', null, 'AVULSO DIGITADO', 'CANCELADO', 50, 'ANA'",
            "4, '001', '2024-04-01', '001', 15, 'MERCADO', 'PENDENTE', 999, 'ANA'",   // after the period
            "5, '001', '2024-03-10', '002', 15, 'MERCADO', 'PENDENTE', 75, 'BETO'",
        });
    }
    void janela(const std::function<void(TFrm_RelBoletoVendas7&)>& drive) { emMarco<TFrm_RelBoletoVendas7>("RelFaturamentoOrcamentos", drive); }
};

TEST_F(OrcamentosTest, TheStoresQuotesOfEveryStatusWithTheClientsCurrentRepresentative)
{
    const QString l1 = "01/03/2024|1|MERCADO QUINZE LTDA|ANA REPRESENTANTE|100,00|PENDENTE";
    // Quote 2 carries representative 001, but its client 16 belongs to 007, so CARLA SETE is
    // printed.
    const QString l2 = "15/03/2024|2|PADARIA DEZESSEIS ME|CARLA SETE|200,00|ATENDIDO";
    const QString l3 = "31/03/2024|3|||50,00|CANCELADO";
    // The reverse case: the quote carries 002 and is shown with ANA, the representative of client
    // 15. It therefore drops out when 001 is asked for, although her name is on the row.
    const QString l5 = "10/03/2024|5|MERCADO QUINZE LTDA|ANA REPRESENTANTE|75,00|PENDENTE";
    const struct {
        const char* nome;
        // Pointer to the edit that the case fills, or null for no filter. Being a pointer to
        // member, it can be applied to the new window that each case opens.
        QLineEdit* TFrm_RelBoletoVendas7::*filtro;
        const char* valor;
        QStringList linhas;
        const char* totais;
        const char* descricao;
    } casos[] = {
        {"period only", nullptr, nullptr, {l1, l5, l2, l3}, "Total |Qtd Orç. :|4|Média R$|106,25|425,00",
         "Periodo 01/03/2024 a 31/03/2024"},
        // Selected by the quote's own representative, shown with the client's.
        {"representative", &TFrm_RelBoletoVendas7::Edt_CdCom, "001", {l1, l2, l3}, "Total |Qtd Orç. :|3|Média R$|116,67|350,00",
         "Representante = 001.Periodo 01/03/2024 a 31/03/2024"},
        {"user", &TFrm_RelBoletoVendas7::Edt_Usuario, "beto", {l5}, "Total |Qtd Orç. :|1|Média R$|75,00|75,00",
         "Usuário = BETO  Periodo 01/03/2024 a 31/03/2024"},
        // A state needs the client: the quote without one drops out.
        {"state", &TFrm_RelBoletoVendas7::Edt_EstEntr, "SP", {l1, l5}, "Total |Qtd Orç. :|2|Média R$|87,50|175,00",
         "Estado = SP.Periodo 01/03/2024 a 31/03/2024"},
        {"activity", &TFrm_RelBoletoVendas7::Edt_CdRat, "R2", {l2}, "Total |Qtd Orç. :|1|Média R$|200,00|200,00",
         "Ramo de atividade = R2.Periodo 01/03/2024 a 31/03/2024"},
    };
    // The window is opened afresh for each case, so no filter carries over. Without filters the
    // total is 100 + 75 + 200 + 50 = 425,00 over 4 quotes, 106,25 on average, with the rows in
    // order of date.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        janela([&](TFrm_RelBoletoVendas7& j) {
            EXPECT_EQ(j.windowTitle(), "Orçamentos da empresa: 001   -  LOJA UM");
            EXPECT_EQ(j.TFrame11->Label1->text(), "Orçamentos ");
            if (k.filtro)
                codigo(j.*k.filtro, QString::fromLatin1(k.valor));
            const report::Document d = confereLista(j, k.linhas, k.totais);
            EXPECT_TRUE(d.texts().contains(QString::fromUtf8(k.descricao))) << j.QrLblParametros->text().toStdString();
            EXPECT_TRUE(d.texts().contains("Orçamentos por representante"));
        });
    }
}

TEST_F(OrcamentosTest, TheTextFileHoldsTheColumnsAndTotalsAndACancelledDialogWritesNothing)
{
    const QString arquivo = raiz.filePath("orcamentos.txt");
    janela([&](TFrm_RelBoletoVendas7& j) {
        escolhe(j.RgTXT, 0);
        // An empty name is the script's answer for a dialog that was cancelled.
        script.chooseFile(QString());
        j.TFrame11->TBLISTAR->click();
        EXPECT_FALSE(QFile::exists(arquivo));
        EXPECT_TRUE(script.texts().isEmpty());
        // Tried again in the same window, so the cancelled attempt must leave it able to list.
        script.chooseFile(arquivo);
        j.TFrame11->TBLISTAR->click();
    });
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList linhas;
    // Lines end in CR LF. simplified reduces the padding between columns to one space, so the
    // words are compared and not the column widths; a blank column disappears, as in the line of
    // quote 3.
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        linhas << l.simplified();
    EXPECT_EQ(linhas, (QStringList{"Data N. Orçamento Cliente Representante Valor R$ Status",
                                   "01/03/2024 1 MERCADO QUINZE LTDA ANA REPRESENTANTE 100,00 PENDENTE",
                                   "10/03/2024 5 MERCADO QUINZE LTDA ANA REPRESENTANTE 75,00 PENDENTE",
                                   "15/03/2024 2 PADARIA DEZESSEIS ME CARLA SETE 200,00 ATENDIDO",
                                   "31/03/2024 3 50,00 CANCELADO", "Totais Qtd Orç. : 4 Média R$ 106,25 425,00"}));
}

TEST_F(OrcamentosTest, NoQuoteIsToldAndARepresentativeUserIsKeptToHisCode)
{
    janela([&](TFrm_RelBoletoVendas7& j) {
        // January 2023 has no quotes, so the refusal comes from the period alone, without any
        // other filter.
        digitaData(j.Dtp_Data1, QDate(2023, 1, 1));
        digitaData(j.Dtp_Data2, QDate(2023, 1, 31));
        script.clearMessages();
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros. Verifique."});
    });
    restricao<TFrm_RelBoletoVendas7>("RelFaturamentoOrcamentos");
}

// ------------------------------------------------------------------ returns

class DevolucoesTest : public ListasFaturamentoTest {
protected:
    // Three sales and eight returns that refer to them by the text in NF. Returns 1 and 2 find
    // their sale in store 001; the others show what happens when the NF is unknown, not a number,
    // empty or belongs to another store.
    DevolucoesTest()
    {
        venda({.nboleto = 10, .cdcom = "'001'"});
        venda({.nboleto = 11, .cdcom = "'002'", .cdclie = 16});
        venda({.nboleto = 12, .loja = "002", .cdcom = "'001'"});   // only in store 002
        insere("CABDEVVENDAS (NBOLETO, CDLOJA, NF, DTDEVOL, TOTBOLETO, CDCLIE, USUARIOCAD, NFE, CFOP)", {
            "1, '001', '10', '2024-03-01', 30, 15, 'JOSE', 77, '1202'",
            "2, '001', '11', '2024-03-05', 40, 16, 'ANA', 88, null",   // an NF-e, no CFOP
            "3, '001', '999', '2024-03-06', 10, 15, 'ANA', null, '1202'",   // names no sale; a CFOP, no NF-e
            "4, '001', 'ABC', '2024-03-07', 5, 15, 'ANA', null, ''",
            "5, '001', '', '2024-03-31', 7, 15, 'ANA', null, null",
            "6, '001', '12', '2024-03-08', 9, 15, 'ANA', null, null",   // the sale of another store
            "7, '002', '10', '2024-03-02', 500, 15, 'ANA', null, '1202'",   // another store
            "8, '001', '10', '2024-03-03', 600, 99, 'ANA', null, '1202'",   // an unregistered client
        });
    }
    void janela(const std::function<void(TFrm_RelBoletoDev&)>& drive) { emMarco<TFrm_RelBoletoDev>("RelDevolucaoRepresentante", drive); }
};

TEST_F(DevolucoesTest, ReturnsShowTheRepresentativeOfTheReturnedSaleAndAnNfNamingNoneListsOnlyUnfiltered)
{
    const QString d1 = "01/03/2024|1|10|77|1202|MERCADO QUINZE LTDA|ANA REPRESENTANTE|30,00";
    const QString d2 = "05/03/2024|2|11|88||PADARIA DEZESSEIS ME|BRUNO VENDAS|40,00";
    const QString d3 = "06/03/2024|3|999||1202|MERCADO QUINZE LTDA||10,00";
    const QString d4 = "07/03/2024|4|ABC|||MERCADO QUINZE LTDA||5,00";
    // NF 12 is a sale of store 002, so the return made in store 001 gets no representative from
    // it.
    const QString d6 = "08/03/2024|6|12|||MERCADO QUINZE LTDA||9,00";
    const QString d5 = "31/03/2024|5||||MERCADO QUINZE LTDA||7,00";
    const struct {
        const char* nome;
        const char* representante;
        const char* usuario;
        // Item chosen in RgNfe: 0 is "Sim" and 1 puts no condition on the CFOP.
        int nfe;
        QStringList linhas;
        const char* totais;
        const char* descricao;
    } casos[] = {
        {"period only", nullptr, nullptr, 1, {d1, d2, d3, d4, d6, d5},
         "Número de devoluções :|6|Média de devoluções R$|16,83|Total R$|101,00", "Periodo 01/03/2024 a 31/03/2024"},
        {"representative", "001", nullptr, 1, {d1}, "Número de devoluções :|1|Média de devoluções R$|30,00|Total R$|30,00",
         "Representante = ANA REPRESENTANTE Periodo 01/03/2024 a 31/03/2024"},
        {"representative and user", "001", "jose", 1, {d1}, "Número de devoluções :|1|Média de devoluções R$|30,00|Total R$|30,00",
         "Representante = ANA REPRESENTANTE Usuário = JOSE  Periodo 01/03/2024 a 31/03/2024"},
        {"another representative", "002", nullptr, 1, {d2}, "Número de devoluções :|1|Média de devoluções R$|40,00|Total R$|40,00",
         "Representante = BRUNO VENDAS Periodo 01/03/2024 a 31/03/2024"},
        // "Sim" tests the CFOP, not the NF-e number.
        {"with a CFOP", nullptr, nullptr, 0, {d1, d3}, "Número de devoluções :|2|Média de devoluções R$|20,00|Total R$|40,00",
         "Periodo 01/03/2024 a 31/03/2024"},
    };
    // The unfiltered total is 30 + 40 + 10 + 5 + 9 + 7 = 101,00 over 6 returns, 16,83 on average.
    // The 500 of the other store and the 600 of the unregistered client must not be in it.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        janela([&](TFrm_RelBoletoDev& j) {
            EXPECT_EQ(j.windowTitle(), "Devoluções da empresa: 001   -  LOJA UM");
            EXPECT_FALSE(j.RgBoleto->isVisible());
            if (k.representante)
                codigo(j.Edt_CdCom, QString::fromLatin1(k.representante));
            if (k.usuario)
                codigo(j.Edt_Usuario, QString::fromLatin1(k.usuario));
            // With item 0 returns 1 and 3 remain. Return 4 has an empty CFOP and return 2 a null
            // one, and both count as having none.
            escolhe(j.RgNfe, k.nfe);
            confereLista(j, k.linhas, k.totais);
            EXPECT_EQ(j.QrLblParametros->text(), QString::fromUtf8(k.descricao));
        });
    }
}

TEST_F(DevolucoesTest, NoReturnIsToldAndARepresentativeUserIsKeptToHisCode)
{
    janela([&](TFrm_RelBoletoDev& j) {
        // Code 007 is accepted as a representative, but none of the returned sales is his, so the
        // listing finds nothing.
        codigo(j.Edt_CdCom, "007");
        script.clearMessages();
        j.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros. Verifique."});
    });
    restricao<TFrm_RelBoletoDev>("RelDevolucaoRepresentante");
}

// ------------------------------------------------------------------ other movements

// Each message shown as the program shows it, a modal box that takes the activation from the
// window until the clerk closes it, and recorded by the script.
class CaixaVisivelMovimento : public ui::Handler {
public:
    // Takes the place of the current handler for as long as the object lives. script_ is declared
    // before anterior_ and so is set before setHandler makes this object reachable.
    explicit CaixaVisivelMovimento(UiScript& script) : script_(script), anterior_(ui::setHandler(this)) {}
    // Puts the earlier handler back, so objects of this class have to end in the reverse order of
    // their creation.
    ~CaixaVisivelMovimento() override { ui::setHandler(anterior_); }
    ui::Button message(const ui::Message& m) override
    {
        // A guarded pointer, because the window could be destroyed while the box is running; it is
        // then null and the activation is skipped.
        QPointer<QWidget> janela = QApplication::activeWindow();
        QMessageBox caixa(janela);
        caixa.setText(m.text);
        // Started before exec, which does not return until the box is closed. Return presses the
        // box's button after 50 ms, and with the box as context the timer cannot fire on one
        // already destroyed.
        QTimer::singleShot(50, &caixa, [&caixa] { QTest::keyClick(&caixa, Qt::Key_Return); });
        caixa.exec();
        // The window manager gives the window back its activation once the box is gone.
        if (janela)
            janela->activateWindow();
        // The script records the message and gives the answer only after the box is gone, so the
        // caller continues with the focus already disturbed, as in real use.
        return script_.message(m);
    }
    // Dialogs and file requests go straight to the script; messages are the one thing handled
    // differently here.
    int modal(QDialog* form) override { return script_.modal(form); }
    QString file(const ui::FileRequest& pedido) override { return script_.file(pedido); }

private:
    UiScript& script_;
    // Not owned, merely kept for the destructor.
    ui::Handler* anterior_;
};

// Five documents of which two may be listed: 20, complete, and 21, without representative or CFOP.
// The others each miss one condition: 22 has an unregistered client, 23 is a sale and 24 belongs
// to store 002.
class OutrasMovimentacoesTest : public ListasFaturamentoTest {
protected:
    OutrasMovimentacoesTest()
    {
        venda({.nboleto = 20, .data = "2024-03-02", .total = "60", .cdcom = "'001'", .cdclie = 15, .cfop = "'5910'",
               .tboleto = "'C'"});
        venda({.nboleto = 21, .data = "2024-03-03", .total = "40", .cdcom = "null", .cdclie = 16, .cfop = "null", .tboleto = "'C'"});
        venda({.nboleto = 22, .data = "2024-03-04", .total = "70", .cdcom = "'001'", .cdclie = 99, .tboleto = "'C'"});
        venda({.nboleto = 23, .data = "2024-03-05", .total = "80", .cdcom = "'001'"});   // a sale
        venda({.nboleto = 24, .loja = "002", .data = "2024-03-06", .total = "90", .cdcom = "'001'", .tboleto = "'C'"});
        // Sale 23 gets movement 90 as well, so filtering by that code must still not let it in.
        tdb.exec("update CABVENDAS set CDMOVIM = '90' where NBOLETO in (20, 22, 23, 24);"
                 "update CABVENDAS set CDMOVIM = '91' where NBOLETO = 21");
    }
    void janela(const std::function<void(TFrm_RelBoletoOut&)>& drive) { emMarco<TFrm_RelBoletoOut>("RelOutrasMovimentacoes", drive); }
};

TEST_F(OutrasMovimentacoesTest, OtherMovementsUnderTheMovementCodeAndTheirOwnRepresentative)
{
    const QString m20 = "02/03/2024|20|520||5910|MERCADO QUINZE LTDA|ANA REPRESENTANTE|60,00";
    const QString m21 = "03/03/2024|21|521|||PADARIA DEZESSEIS ME||40,00";
    const struct {
        const char* nome;
        const char* movimento;
        const char* representante;
        int nfe;
        QStringList linhas;
        const char* totais;
        const char* descricao;
    } casos[] = {
        {"period only", nullptr, nullptr, 1, {m20, m21},
         "Número de movimentações :|2|Média de movimentações R$|50,00|Total R$|100,00", "  Periodo 01/03/2024 a 31/03/2024"},
        {"movement and representative", "90", "001", 1, {m20},
         "Número de movimentações :|1|Média de movimentações R$|60,00|Total R$|60,00",
         " Movimento BRINDE Representante = ANA REPRESENTANTE   Periodo 01/03/2024 a 31/03/2024"},
        // A movement without a representative drops out once one is given.
        {"representative", nullptr, "001", 1, {m20}, "Número de movimentações :|1|Média de movimentações R$|60,00|Total R$|60,00",
         " Representante = ANA REPRESENTANTE   Periodo 01/03/2024 a 31/03/2024"},
        {"movement", "91", nullptr, 1, {m21}, "Número de movimentações :|1|Média de movimentações R$|40,00|Total R$|40,00",
         " Movimento AMOSTRA  Periodo 01/03/2024 a 31/03/2024"},
        {"with a CFOP", nullptr, nullptr, 0, {m20}, "Número de movimentações :|1|Média de movimentações R$|60,00|Total R$|60,00",
         "  Periodo 01/03/2024 a 31/03/2024"},
    };
    // Without filters the total is 60 + 40 = 100,00 over 2 movements, 50,00 on average.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        janela([&](TFrm_RelBoletoOut& j) {
            EXPECT_EQ(j.windowTitle(), "Outras movimentações da empresa: 001   -  LOJA UM");
            EXPECT_TRUE(j.lblDsMovim1->text().isEmpty());
            if (k.representante)
                codigo(j.Edt_CdCom, QString::fromLatin1(k.representante));
            // Leaving the edit with Tab is what makes the window look the code up.
            if (k.movimento) {
                j.Edt_Movim1->setFocus();
                digita(j.Edt_Movim1, QString::fromLatin1(k.movimento));
                QTest::keyClick(j.Edt_Movim1, Qt::Key_Tab);
            }
            escolhe(j.RgNfe, k.nfe);
            const report::Document d = confereLista(j, k.linhas, k.totais);
            // The whole text is compared, spaces included, so the blanks left by unused filters
            // are part of what is expected.
            EXPECT_EQ(j.QrLblParametros->text(), QString::fromUtf8(k.descricao));
            EXPECT_TRUE(d.texts().contains("Outras movimentações"));
        });
    }
}

TEST_F(OutrasMovimentacoesTest, AnUnknownMovementIsToldOnLeavingWithTheFocusBackAndMatchesNothingWhenListed)
{
    // However the clerk leaves the code, it is told once and the focus comes back to it: the
    // control he was going to checks nothing meanwhile (the representative edit would refuse its
    // empty code to a user bound to 007).
    const struct {
        const char* nome;
        // The action that takes the clerk out of the movement code; it starts with the focus in
        // that edit.
        std::function<void(TFrm_RelBoletoOut&)> sai;
    } saidas[] = {
        {"Tab", [](TFrm_RelBoletoOut& j) { QTest::keyClick(j.Edt_Movim1, Qt::Key_Tab); }},
        {"Shift+Tab", [](TFrm_RelBoletoOut& j) { QTest::keyClick(j.Edt_Movim1, Qt::Key_Tab, Qt::ShiftModifier); }},
        {"a click on the representative", [](TFrm_RelBoletoOut& j) { QTest::mouseClick(j.Edt_CdCom, Qt::LeftButton); }},
    };
    janela([&](TFrm_RelBoletoOut& j) {
        j.Edt_Movim1->setFocus();
        digita(j.Edt_Movim1, "ZZ");   // "77" is a movement the database is created with
        // No key handling of the panel here: Page Down neither lists nor leaves.
        QTest::keyClick(j.Edt_Movim1, Qt::Key_PageDown);
        EXPECT_TRUE(script.texts().isEmpty());
        EXPECT_EQ(script.pendingForms(), 0);
        dm->CdComUsuario = QStringLiteral("007");
        // The message as the program shows it, a box that takes the activation for a while, and
        // only recorded, with the focus change still going on.
        for (const bool caixaVisivel : {true, false}) {
            for (const auto& s : saidas) {
                SCOPED_TRACE(testing::Message() << s.nome << (caixaVisivel ? ", box shown" : ", box recorded"));
                script.clearMessages();
                // Lives for one round; its destructor hands the messages back to the plain script
                // before the next one.
                std::optional<CaixaVisivelMovimento> caixa;
                if (caixaVisivel)
                    caixa.emplace(script);
                s.sai(j);
                // Gives focus changes still waiting in the event queue time to happen, so that a
                // second message or a focus moving on late would be caught below.
                QTest::qWait(20);
                EXPECT_EQ(script.texts(), QStringList{"O movimento não foi cadastrado."});
                EXPECT_TRUE(j.Edt_Movim1->hasFocus());
            }
        }
        // Lifted before listing: with the limit on, the empty representative would be refused and
        // the search for "ZZ" not reached.
        dm->CdComUsuario.clear();
        // Listed with Page Down from another filter, the code simply matches nothing.
        script.clearMessages();
        // Sent to the date field because Page Down does nothing in the movement code; "ZZ" is
        // still in its edit.
        QTest::keyClick(j.Dtp_Data2, Qt::Key_PageDown);
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados registros. Verifique."});
        // A registered code names its movement and lets the clerk go on.
        j.Edt_Movim1->setFocus();
        script.clearMessages();
        // One Backspace for each letter of "ZZ".
        QTest::keyClick(j.Edt_Movim1, Qt::Key_Backspace);
        QTest::keyClick(j.Edt_Movim1, Qt::Key_Backspace);
        digita(j.Edt_Movim1, "91");
        QTest::keyClick(j.Edt_Movim1, Qt::Key_Tab);
        EXPECT_TRUE(script.texts().isEmpty());
        EXPECT_EQ(j.lblDsMovim1->text(), "AMOSTRA");
        EXPECT_FALSE(j.Edt_Movim1->hasFocus());
    });
    restricao<TFrm_RelBoletoOut>("RelOutrasMovimentacoes");
}

TEST_F(OutrasMovimentacoesTest, TheLookupsIncludePictureRegistersANewMovementTypeThatComesBackChosen)
{
    // Under the movement types register's right: a user denied it gets no dialog.
    const std::optional<PosicaoMenu> registro = PosicaoEntradaMenu("MovimentosEstoque");
    // An ASSERT, because the position is dereferenced below to write the access row.
    ASSERT_TRUE(registro);
    dm->UsuarioLogado = QStringLiteral("BETO");
    // A row in ACESSO withholds the entry from the user it names. The position is taken from the
    // menu itself, so the row follows the entry if it moves.
    tdb.exec(QStringLiteral("insert into ACESSO (USUARIO, MENU_PRINCIPAL, MENU, SUBMENU) values ('BETO', %1, %2, %3)")
                 .arg(registro->principal)
                 .arg(registro->menu)
                 .arg(registro->submenu));
    janela([&](TFrm_RelBoletoOut& j) {
        // The lookup runs inside the click on the button below, so its steps are queued first.
        // After the refusal it must still be open, and it is then closed without a choice.
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            QTest::mouseClick(t.ImgIncluir, Qt::LeftButton);
            EXPECT_TRUE(t.isVisible());
            t.SpeedButton1->click();
        });
        j.btnBtnMovim1->click();
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_TRUE(script.lastText().startsWith("Acesso negado.")) << script.lastText().toStdString();
        EXPECT_TRUE(j.Edt_Movim1->text().isEmpty());
    });
    // The access row names BETO alone, so ANA may register a movement type.
    dm->UsuarioLogado = QStringLiteral("ANA");
    script.clearMessages();
    janela([&](TFrm_RelBoletoOut& j) {
        // Declared outside both dialog callbacks, so the result is still there after the dialogs
        // have closed.
        bool salvo = false;
        script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
            EXPECT_EQ(t.windowTitle(), "Movimentação");
            EXPECT_FALSE(t.spdIncluir->isVisible());
            ASSERT_TRUE(t.ImgIncluir->isVisible());
            // Queued from within the lookup's own callback, just before the click that opens the
            // registration form on top of it.
            script.onForm<TFrm_DetalhesMov>([&](TFrm_DetalhesMov& d) {
                EXPECT_EQ(d.windowTitle(), "Inclusão de movimentação");
                EXPECT_TRUE(d.Edt_Codigo->hasFocus());
                digita(d.Edt_Codigo, "bx");
                enter(d.Edt_Codigo);
                digita(d.Edt_Nome, "baixa por avaria");
                d.Edt_ES->setCurrentIndex(1);
                // Page Down saves and closes the form. If a field were refused the form would stay
                // visible, salvo would remain false, and the messages printed with the failed
                // check would tell why.
                QTest::keyClick(d.Edt_Nome, Qt::Key_PageDown);
                salvo = !d.isVisible();
            });
            QTest::mouseClick(t.ImgIncluir, Qt::LeftButton);
        });
        j.btnBtnMovim1->click();
        EXPECT_EQ(script.pendingForms(), 0);
        EXPECT_TRUE(salvo) << script.texts().join(" / ").toStdString();
        // The code and the name were typed in small letters and are stored in capitals; the second
        // item of the list is stored as S.
        EXPECT_EQ(gravado("select CDMOVIM, DESCRMOVIM, E_S from MOVIM where CDMOVIM = 'BX'"),
                  QStringList{"BX|BAIXA POR AVARIA|S"});
        EXPECT_EQ(j.Edt_Movim1->text(), "BX");
        EXPECT_EQ(j.lblDsMovim1->text(), "BAIXA POR AVARIA");
        // A widget has the focus only within the active window, so the window is made active again
        // after the two dialogs before the focus is checked.
        QApplication::setActiveWindow(&j);
        EXPECT_TRUE(j.Edt_Movim1->hasFocus());
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(" / ").toStdString();
    });
}

} // namespace
