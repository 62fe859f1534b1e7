// The lookups declared once beside their registers (the CFOP, the representatives, the carriers),
// each opened from the other-movement header and from the sale header as a clerk does: the button,
// the code or the name typed in the grid, Enter; the chosen row's code lands in the window's edit
// and its description in the label, and each window lists the rows of its own filter.
#include "tests/sales/AmbienteCortesia.h"
#include "tests/support/Linhas.h"

#include "core/UnitTelaCampo.h"
#include "sales/FICHAVND1.h"
#include "sales/Unt_DetalhesCabVendas.h"

#include <QPointer>
#include <QTest>

namespace {

struct ControlesBusca {
    QPushButton* botao;
    QLineEdit* edit;
    QLabel* rotulo;
};

struct CasoBusca {
    bool venda;                                 // the sale header, else the other-movement header
    ControlesBusca (*controles)(QDialog& janela);
    const char* titulo;
    int linhas;                                 // the rows the window's filter lists
    const char* digitado;                       // typed in the grid: the start of the first column
    const char* codigo;
    const char* descricao;
};

ControlesBusca NaCortesia(QDialog& janela, QPushButton* TFrm_CabCortesia::*botao, QLineEdit* TFrm_CabCortesia::*edit,
                          QLabel* TFrm_CabCortesia::*rotulo)
{
    auto& f = static_cast<TFrm_CabCortesia&>(janela);
    return {f.*botao, f.*edit, f.*rotulo};
}

ControlesBusca NaVenda(QDialog& janela, QPushButton* TFrm_DetalhesCabVendas::*botao,
                       QLineEdit* TFrm_DetalhesCabVendas::*edit, QLabel* TFrm_DetalhesCabVendas::*rotulo)
{
    auto& f = static_cast<TFrm_DetalhesCabVendas&>(janela);
    return {f.*botao, f.*edit, f.*rotulo};
}

class BuscasCadastrosTest : public AmbienteCortesia {
protected:
    BuscasCadastrosTest()
    {
        // What the sale header needs besides the other movements' store, representatives and codes;
        // an inactive representative of the store and a second carrier.
        tdb.exec("update PARAMETROS set MOSTRAPEDIDOS = 'N', CLIENTESDIVERSOS = 3, CDMPGVENDA = 'DIN', GERARFINANCEIRO = 'V';"
                 "insert into MEIOPGTO (CDMPG, DESCRMEIO) values ('DIN', 'DINHEIRO');"
                 "insert into COMIS (CDCOM, CDLOJA, NOMECOMIS, STATUS) values ('19', '001', 'RENATO', 'I')");
        Fornecedor(6, "TRANSLOG CARGAS LTDA").fantasia("TRANSLOG").tipo("T").grava(tdb);
        principal->AbreParametros();
        script.clearMessages();
    }
    ~BuscasCadastrosTest() override { LiberaFichasVenda(); }

    // Opens the case's window as its list does, hands it to `drive` and leaves it without saving.
    void naJanela(bool venda, const std::function<void(QDialog&)>& drive)
    {
        if (!venda) {
            naListaCortesias([&](TFrm_ConsCabCortesias& l) {
                abreCabecalho(script, l, true, [&](TFrm_CabCortesia& f) {
                    drive(f);
                    script.answer(ui::Button::Yes);
                    f.TFrameBotoesDeBaixo1->Btn_Sair->click();
                });
            });
            return;
        }
        CriaFichasVenda();
        auto* f = Frm_DetalhesCabVendas = new TFrm_DetalhesCabVendas;
        QPointer<TFrm_DetalhesCabVendas> guarda(f);
        f->setWindowTitle(QStringLiteral("Inclusão de vendas da empresa: ") + principal->ComboEmpresa->currentText());
        f->DataBaseVencimentos = f->Dtp_Venda->date();
        script.onForm<TFrm_DetalhesCabVendas>([&](TFrm_DetalhesCabVendas& v) {
            drive(v);
            script.answer(ui::Button::Yes);
            v.Sair->click();
        });
        ui::modal(f);
        EXPECT_EQ(script.pendingForms(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guarda.isNull());
    }

    void confere(const CasoBusca& c)
    {
        SCOPED_TRACE(c.venda ? "venda" : "outra movimentação");
        naJanela(c.venda, [&](QDialog& janela) {
            const ControlesBusca k = c.controles(janela);
            script.onForm<TFrm_TelaCampo>([&](TFrm_TelaCampo& t) {
                EXPECT_EQ(t.windowTitle(), c.titulo);
                EXPECT_EQ(t.IBQuery1->recordCount(), c.linhas);
                QTest::keyClicks(t.DBGrid, QString::fromUtf8(c.digitado));
                QTest::keyClick(t.DBGrid, Qt::Key_Return);
            });
            k.botao->click();
            EXPECT_EQ(script.pendingForms(), 0);
            EXPECT_EQ(k.edit->text(), c.codigo);
            EXPECT_EQ(k.rotulo->text(), QString::fromUtf8(c.descricao));
        });
    }
};

TEST_F(BuscasCadastrosTest, TheCfopLookupOfEachWindowFillsTheCodeAndTheDescription)
{
    const CasoBusca casos[] = {
        {false,
         [](QDialog& j) { return NaCortesia(j, &TFrm_CabCortesia::BtnCfop, &TFrm_CabCortesia::Edt_CfOp, &TFrm_CabCortesia::LblOperacao); },
         "CFOP", 3, "591", "5910", "BONIFICACAO"},
        {true,
         [](QDialog& j) {
             return NaVenda(j, &TFrm_DetalhesCabVendas::BitBtn2, &TFrm_DetalhesCabVendas::Edt_CfOp1,
                            &TFrm_DetalhesCabVendas::LblOperacao1);
         },
         "CFOP", 3, "5949", "5949", "OUTRA SAIDA"},
    };
    for (const CasoBusca& c : casos)
        confere(c);
}

TEST_F(BuscasCadastrosTest, TheRepresentativeLookupOfEachWindowListsItsOwnAndFillsTheCodeAndTheName)
{
    const CasoBusca casos[] = {
        // The other movements list the store's representatives, the inactive one too.
        {false,
         [](QDialog& j) { return NaCortesia(j, &TFrm_CabCortesia::BtnComis, &TFrm_CabCortesia::Edt_CdCom, &TFrm_CabCortesia::LblComis); },
         "Representantes", 3, "19", "19", "RENATO"},
        // The sale lists the active ones of every store.
        {true,
         [](QDialog& j) {
             return NaVenda(j, &TFrm_DetalhesCabVendas::BtnComis, &TFrm_DetalhesCabVendas::Edt_CdCom,
                            &TFrm_DetalhesCabVendas::LblComis);
         },
         "Representantes", 3, "17", "17", "RAUL"},
    };
    for (const CasoBusca& c : casos)
        confere(c);
}

TEST_F(BuscasCadastrosTest, TheCarrierLookupOfEachWindowListsTheCarriersAndFillsTheCodeAndTheLegalName)
{
    const CasoBusca casos[] = {
        {false,
         [](QDialog& j) {
             return NaCortesia(j, &TFrm_CabCortesia::BtnTransp, &TFrm_CabCortesia::Edt_Transportador, &TFrm_CabCortesia::LblNome);
         },
         "Transportador", 2, "TRANSP", "8", "TRANSPORTES RAPIDO LTDA"},
        {true,
         [](QDialog& j) {
             return NaVenda(j, &TFrm_DetalhesCabVendas::BtnTransp, &TFrm_DetalhesCabVendas::Edt_Transportador,
                            &TFrm_DetalhesCabVendas::LblNome);
         },
         "Transportadores", 2, "TRANSL", "6", "TRANSLOG CARGAS LTDA"},
    };
    for (const CasoBusca& c : casos)
        confere(c);
}

} // namespace
