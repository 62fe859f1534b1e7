// A save in each kind of editor while the workstation's server is gone (the tests' private server,
// reached through the tests' relay, which the test ends as a server stopping would): after the
// outage box, every "Salvar" says that nothing of that save was saved, each time, whatever its
// save meets first (the product editor reads its row before it writes), keeps what was typed and
// writes nothing.
#include "tests/registers/AmbienteCadastros.h"
#include "tests/support/ReleTeste.h"

#include "core/Unt_FrameBase.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "fiscal/JanelasNotasFiscais.h"
#include "fiscal/ListaNotasFiscais.h"
#include "fiscal/Unt_CabNotas.h"
#include "products/AberturaProduto.h"
#include "products/Grupo2.h"
#include "products/TabelasProdutos.h"
#include "products/TelaGrp.h"
#include "products/TelaMrc.h"
#include "registers/DetalhesLoja.h"
#include "registers/Local.h"

#include <QProcess>

namespace {

const QString kNadaSalvo = QStringLiteral("A conexão com o banco de dados foi perdida e nada desta gravação foi salvo.\r"
                                          "Verifique a rede e grave de novo.");

class ServidorEditores;

struct EditorNaQueda {
    const char* editor;
    // Opens the editor as a clerk does and hands `naQueda` the field to type in and the save.
    std::function<void(ServidorEditores&, const std::function<void(QLineEdit*, QWidget*)>& naQueda)> abre;
    // What was stored, read from another connection after the outage's end.
    const char* consulta;
    const char* guardado;
};

void PrintTo(const EditorNaQueda& e, std::ostream* os)
{
    *os << e.editor;
}

class ServidorEditores : public AmbienteCadastros, public ::testing::WithParamInterface<EditorNaQueda> {
public:
    ServidorEditores()
    {
        RegistraJanelasTabelasProdutos();
        RegistraJanelasNotasFiscais();
        RegistraEditorProduto();
        principal->ComboEmpresa->addItem(QStringLiteral("001   -  MATRIZ"));
        principal->ComboEmpresa->setCurrentIndex(0);
        tdb.exec("insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                 "insert into LOJA (CDLOJA, TLOJA, STATUS, RAZAO, FANTASIA, ESTADO) values ('001', 'P', 'A', 'MATRIZ LTDA', 'MATRIZ', 'SP');"
                 "insert into PARAMETROS (CDLOJA, PRODAUTOMATICO, NUMERONOTAFISCAL, TIPONOTA, TIPONOTACFOP, MODELO, GERARFINANCEIRO)"
                 " values ('001', '0', 41, '2', 'S', '1', 'N');"
                 "insert into CONFIG (SEQPROD) values (41);"
                 "insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('01', 'FERRAGENS');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, CDGRUPO) values ('P1', 'PARAFUSO', 'A', 'P', '01');"
                 "insert into CLIENTES (CDCLIE, NOME, STATUS, TIPO, ESTRES) values (3, 'MARIA COMERCIO LTDA', 'A', 'J', 'SP');"
                 "insert into OPFISCAL (CFOP, DESCROP, TIPO) values ('5102', 'VENDA MERCADORIA', 4);"
                 "insert into CABVENDAS (NBOLETO, CDLOJA, CDCLIE, TBOLETO) values (900, '001', 3, 'V');"
                 "insert into CABNOTAFISCAL (CDLOJA, NBOLETO, NF, CDCLIE, CFOP, DTEMISSAO, ESPECIE, E_S, MARCA, STATUS, TIPONOTA)"
                 " values ('001', 900, 123, 3, '5102', '2026-11-03', 'CAIXA', 'S', 'ACME', 'P', '2')");
        principal->AbreParametros();
        script.clearMessages();
    }
    ~ServidorEditores() override { EditorDeProduto() = nullptr; }
    // For the table's openers.
    using AmbienteCadastros::naLista;
    using AmbienteCadastros::principal;
    using AmbienteCadastros::script;

    void SetUp() override
    {
        ASSERT_NE(TestDatabase::servidor(), nullptr) << "this test needs the tests' Firebird server: TOLVAR_TESTE_SERVIDOR (ctest -L servidor)";
        // The workstation's connection goes through the relay.
        ASSERT_NO_FATAL_FAILURE(LigaPeloRele(dm->DbQuiroval, rele_));
    }
    void TearDown() override
    {
        ParaORele(rele_);
    }

    // The server gone from the workstation's side (its port refuses, as a stopped server's does),
    // and the check's box that tells it.
    QStringList paraOServidor()
    {
        script.clearMessages();
        ParaORele(rele_);
        dm->Timer1Timer();
        const QStringList caixa = script.texts();
        script.clearMessages();
        return caixa;
    }

    QProcess rele_;
};

TEST_P(ServidorEditores, EverySaveAfterTheOutageBoxSaysNothingOfItWasSavedAndKeepsWhatWasTyped)
{
    const EditorNaQueda& c = GetParam();
    QStringList caixa, naGravacao;
    QString digitado;
    bool aberto = false;
    c.abre(*this, [&](QLineEdit* campo, QWidget* salvar) {
        aberto = true;
        caixa = paraOServidor();
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, QStringLiteral("NOVO TEXTO"));
        for (int i = 0; i < 2; ++i) {
            // A question the save asks first gets its first button (yes): the save is the point.
            QTest::mouseClick(salvar, Qt::LeftButton);
            EXPECT_TRUE(campo->window()->isVisible()) << "the editor stays with what was typed";
        }
        for (const QString& t : script.texts())
            if (t.startsWith(QStringLiteral("A conexão com o banco de dados")))
                naGravacao << t;
        digitado = campo->text();
        script.clearMessages();
    });
    ASSERT_TRUE(aberto) << c.editor;
    ASSERT_EQ(caixa.size(), 1) << caixa.join('|').toStdString();
    EXPECT_TRUE(caixa[0].startsWith(QStringLiteral("A conexão com o banco de dados foi perdida.\r"))) << caixa[0].toStdString();
    EXPECT_EQ(naGravacao, (QStringList{kNadaSalvo, kNadaSalvo})) << c.editor;
    EXPECT_EQ(digitado, QStringLiteral("NOVO TEXTO"));
    EXPECT_EQ(gravado(QString::fromLatin1(c.consulta)), QStringList{QString::fromLatin1(c.guardado)});
}

// Closes the editor without its questions: the test's end, not the clerk's.
void fecha(QDialog& d)
{
    d.done(QDialog::Rejected);
}

INSTANTIATE_TEST_SUITE_P(
    Servidor, ServidorEditores,
    ::testing::Values(
        // The product editor: its save reads the stored row before it writes.
        EditorNaQueda{"produto",
                      [](ServidorEditores& t, const auto& naQueda) {
                          t.principal->ModoEdicao = QStringLiteral("A");
                          t.principal->TipoProduto = QStringLiteral("Produto");
                          t.principal->ContextoMenu = QStringLiteral("Tabelas");
                          t.script.onForm<TFrm_DetalhesMrc>([&](TFrm_DetalhesMrc& f) {
                              naQueda(f.Edt_Desc, f.Btn_Salvar);
                              fecha(f);
                          });
                          EditorDeProduto()(nullptr, QStringLiteral("P1"));
                      },
                      "select DESCRMERC from MERCAD where CDMRC = 'P1'", "PARAFUSO"},
        // A register of the common list-and-editor flow.
        EditorNaQueda{"grupo de produtos",
                      [](ServidorEditores& t, const auto& naQueda) {
                          t.naLista<TFrm_Grupo>(QStringLiteral("Grupos"), [&](TFrm_Grupo& l) {
                              t.script.onForm<TFrm_DetalhesGrp>([&](TFrm_DetalhesGrp& d) {
                                  naQueda(d.Edt_Nome, d.TFrame21->Btn_Salvar);
                                  fecha(d);
                              });
                              l.TFrameBase1->TbAlterar->click();
                              l.close();
                          });
                      },
                      "select DESCRGRUPO from GRUPO where CDGRUPO = '01'", "FERRAGENS"},
        // A plain button's save: the store.
        EditorNaQueda{"empresa",
                      [](ServidorEditores& t, const auto& naQueda) {
                          t.naLista<TFrm_Local>(QStringLiteral("Empresas"), [&](TFrm_Local& l) {
                              t.script.onForm<TFrm_DetalhesLoja>([&](TFrm_DetalhesLoja& f) {
                                  naQueda(f.Edt_Fantasia, f.Btn_Salvar);
                                  fecha(f);
                              });
                              ASSERT_TRUE(l.Qr_Lista->locate("CDLOJA", "001"));
                              l.TFrameBase1->TbAlterar->click();
                              l.close();
                          });
                      },
                      "select FANTASIA from LOJA where CDLOJA = '001'", "MATRIZ"},
        // A document on the document editors' one save flow: the fiscal note.
        EditorNaQueda{"nota fiscal",
                      [](ServidorEditores& t, const auto& naQueda) {
                          t.naLista<TFrm_NotasFiscais>(QStringLiteral("EmissaoNotaFiscal"), [&](TFrm_NotasFiscais& l) {
                              t.script.onForm<TFrm_CabNotas>([&](TFrm_CabNotas& f) {
                                  naQueda(f.Edt_Marca, f.TFrameBotoesDeBaixo1->Btn_Salvar);
                                  fecha(f);
                              });
                              QTest::keyClick(l.Dbg_Grid, Qt::Key_Home, Qt::ControlModifier);
                              l.TFrameBase1->TbAlterar->click();
                              l.close();
                          });
                      },
                      "select MARCA from CABNOTAFISCAL where NF = 123", "ACME"}),
    [](const ::testing::TestParamInfo<EditorNaQueda>& i) { return std::to_string(i.index); });

} // namespace
