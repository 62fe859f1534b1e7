// The client mailing labels: the filter's conditions, the four lines of a label, and the window
// printing seven clients three across.
#include "tests/registers/AmbienteCadastros.h"

#include "core/UntFrameRelatorios.h"
#include "stock/JanelasEstoque.h"
#include "stock/Unt_RelEtiq.h"

namespace {

// Checks the SQL tail and the bound parameters for six filter fillings, then the label text for a
// full client and a nearly empty one. No window or database is needed, because both functions are
// called directly.
TEST(RelEtiqFiltroTest, EachPairGivesARangeAnEqualityOrNothing)
{
    auto filtro = [](std::function<void(FiltroEtiquetasClientes&)> preenche) {
        FiltroEtiquetasClientes f;
        preenche(f);
        return f;
    };
    // A pair with just its upper end filled gives no condition, one with just the lower end gives
    // an equality, and a full pair gives a between with numbered parameters. City codes are typed
    // as text but bound as integers: "10" becomes 10LL.
    const struct { FiltroEtiquetasClientes filtro; const char* condicao; QVariantMap parametros; } casos[] = {
        {filtro([](auto& f) { f.estado.ate = "SP"; }), "", {}},
        {filtro([](auto& f) { f.cidade = {"10", "20"}; }), " and CLIENTES.CIDRES between :CIDRES1 and :CIDRES2",
         {{"CIDRES1", 10LL}, {"CIDRES2", 20LL}}},
        {filtro([](auto& f) { f.cidade.de = "10"; }), " and CLIENTES.CIDRES = :CIDRES", {{"CIDRES", 10LL}}},
        {filtro([](auto& f) { f.estado.de = "SP"; f.cliente = {"ANA", "BIA"}; }),
         " and CLIENTES.ESTRES = :ESTRES and CLIENTES.NOME between :NOME1 and :NOME2",
         {{"ESTRES", "SP"}, {"NOME1", "ANA"}, {"NOME2", "BIA"}}},
        {filtro([](auto& f) { f.veiculo = "MOTO"; f.placa = "ABC1234"; }),
         " and CLIENTES.VEICULO = :VEICULO and CLIENTES.PLACA = :PLACA", {{"VEICULO", "MOTO"}, {"PLACA", "ABC1234"}}},
    };
    for (const auto& c : casos) {
        QVariantMap p;
        const QString sql = SqlEtiquetasClientes(c.filtro, &p);
        const QString base = "CLIENTES.STATUS = 'A'";
        // Comparing from the end of the status condition leaves the select list and joins free to
        // change, while the order of the conditions and the final sort stay fixed.
        EXPECT_EQ(sql.mid(sql.indexOf(base) + base.size()), QString(c.condicao) + " order by CLIENTES.NOME");
        EXPECT_EQ(p, c.parametros) << c.condicao;
    }
    // The stored "RUA " ends in a space, yet one space separates it from the street name. The
    // postal code gets its hyphen after the fifth digit: 13010123 prints as 13010-123.
    EXPECT_EQ(LinhasEtiquetaCliente({{"NOME", "ANA"}, {"LOGRADOURO", "RUA "}, {"ENDRES", "DAS FLORES"}, {"NUMERO", "12"},
                                     {"COMPLEMENTO", "AP 3"}, {"BAIRRO", "CENTRO"}, {"CIDADE", "CAMPINAS"},
                                     {"ESTRES", "SP"}, {"CEPRES", "13010123"}}),
              (QStringList{"ANA", "RUA DAS FLORES 12 AP 3", "CENTRO - CAMPINAS", "SP - CEP: 13010-123"}));
    // Missing fields print as blanks but their separators stay, so the address line is three
    // spaces and the postal code a lone hyphen.
    EXPECT_EQ(LinhasEtiquetaCliente({{"NOME", "BIA"}, {"ESTRES", "RJ"}}),
              (QStringList{"BIA", "   ", " - ", "RJ - CEP: -"}));
}

class RelEtiqTest : public AmbienteCadastros {
protected:
    // The stock windows have to be registered before a test can open one through its menu entry.
    RelEtiqTest() { RegistraJanelasEstoque(); }
};

TEST_F(RelEtiqTest, SevenClientsPrintThreeRowsAndUnknownCodesKeepTheFocus)
{
    QString sql = "insert into ESTADO (CDEST, DESCREST) values ('SP', 'SAO PAULO');"
                  "insert into CIDADE (CODCID, CIDADE) values (10, 'CAMPINAS');";
    // One arg() call fills all three %1 places, so client 7 is named CLIENTE 7 and has postal code
    // 13010007.
    for (int i = 1; i <= 7; ++i)
        sql += QString("insert into CLIENTES (CDCLIE, NOME, STATUS, ESTRES, CIDRES, CEPRES) values (%1, 'CLIENTE %1', "
                       "'A', 'SP', 10, '1301000%1');").arg(i);
    // The inactive client would fill a cell of the third row if the status condition were lost,
    // and the exact comparison of that row would then fail.
    sql += "insert into CLIENTES (CDCLIE, NOME, STATUS, ESTRES) values (8, 'INATIVO', 'I', 'SP')";
    tdb.exec(sql);
    // This body is queued here and runs when the menu entry further down opens the window.
    script.onForm<TFrm_RelEtiq>([&](TFrm_RelEtiq& r) {
        script.clearMessages();
        r.Edt_EstEntr->setText("XX");
        EXPECT_FALSE(r.VerificaCodigos());
        EXPECT_EQ(script.texts(), QStringList{"O código do estado não foi encontrado."});
        r.Edt_EstEntr->setText("SP");
        r.Edt_CidEntr->setText("10");
        EXPECT_TRUE(r.VerificaCodigos());
        EXPECT_EQ(r.LblCidadeOutros1->text(), "CAMPINAS");
        // The list button opens the preview during its click, so the handler that closes it must
        // already be queued.
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        r.TFrame11->TBLISTAR->click();
        const QStringList linhas = faixas(r.QuickRep1.document(), "Detalhe");
        // Seven clients at three to a row give three rows. A failed ASSERT leaves just this
        // handler, before linhas[2] is read.
        ASSERT_EQ(linhas.size(), 3);
        EXPECT_TRUE(linhas[0].startsWith("CLIENTE 1|   | - CAMPINAS|SP - CEP: 13010-001|CLIENTE 2|")) << linhas[0].toStdString();
        // A label has four texts, so the two unused cells of the last row add eight empty ones,
        // seen as eight trailing bars.
        EXPECT_EQ(linhas[2], "CLIENTE 7|   | - CAMPINAS|SP - CEP: 13010-007||||||||");
        script.clearMessages();
        r.Edt_Placa->setText("NENHUMA");
        r.TFrame11->TBLISTAR->click();
        EXPECT_EQ(script.texts(), QStringList{"Não foram encontrados clientes com os dados informados."});
        r.TFrame11->TBFECHAR->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, "EtiquetaMalaDireta"));
    EXPECT_EQ(script.pendingForms(), 0);
}


TEST_F(RelEtiqTest, AUserTiedToARepresentativePrintsOnlyThatRepresentativesClients)
{
    // The user BETO carries representative R1 in CDCOM. No filter field is filled in this test, so
    // the restriction can come from the user alone.
    tdb.exec("insert into USUARIO (USUARIO, DTCADASTRO, CDCOM) values ('BETO', '2026-01-01', 'R1');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, ESTRES, CDCOM) values (1, 'ANA DO R1', 'A', 'SP', 'R1');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, ESTRES, CDCOM) values (2, 'BIA DO R2', 'A', 'RJ', 'R2');"
             "insert into CLIENTES (CDCLIE, NOME, STATUS, ESTRES, CDCOM) values (3, 'CAIO DO R1', 'A', 'MG', 'R1')");
    principal->Lblusuario->setText("BETO");
    script.onForm<TFrm_RelEtiq>([&](TFrm_RelEtiq& r) {
        script.onForm<report::ReportPreview>([](report::ReportPreview& p) { p.BtnFechar->click(); });
        r.TFrame11->TBLISTAR->click();
        const QStringList linhas = faixas(r.QuickRep1.document(), "Detalhe");
        ASSERT_EQ(linhas.size(), 1);
        // Both R1 clients share the single row in name order, and R2's BIA, who would sort between
        // them, is absent.
        EXPECT_TRUE(linhas[0].startsWith("ANA DO R1|")) << linhas[0].toStdString();
        EXPECT_TRUE(linhas[0].contains("|CAIO DO R1|")) << linhas[0].toStdString();
        EXPECT_FALSE(linhas[0].contains("BIA")) << linhas[0].toStdString();
        r.TFrame11->TBFECHAR->click();
    });
    EXPECT_TRUE(ExecutaEntradaMenu(*principal, "EtiquetaMalaDireta"));
    EXPECT_EQ(script.pendingForms(), 0);
}

} // namespace
