// The filter panel the stock positions share, window by window on a real database: the panel opens
// with the focus in its first edit and the day today, a supplier and a group typed show their names,
// the product lookup offers the products the report lists, and the lookups close with the window.
#include "tests/reports/AmbienteRelatoriosEstoque.h"

#include "core/DTMQUIROVAL.h"
#include "db/Query.h"
#include "reports/FiltroEstoque.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class PainelEstoqueTest : public AmbienteRelatoriosEstoque {
protected:
    PainelEstoqueTest()
    {
        // A01 is sold and stocked at the store; B02 is not for sale; C03 is stocked elsewhere only.
        tdb.exec("insert into GRUPO (CDGRUPO, DESCRGRUPO) values ('G4', 'LOUCAS');"
                 "insert into SUBGRUPO (CDSGRUPO, DESCRSGRUPO) values ('S4', 'PIAS');"
                 "insert into FORNEC (CDFRN, RAZAO, FANTASIAFORNEC, TIPO) values (31, 'CERAMICA NORTE LTDA', 'CERAMICA NORTE', 'F');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN) values ('A01', 'PIA INOX', 'A', 'P', 'S');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN) values ('B02', 'BALDE', 'A', 'P', 'N');"
                 "insert into MERCAD (CDMRC, DESCRMERC, STATUS, TIPOPRODUTO, VENDASN) values ('C03', 'CUBA', 'A', 'P', 'S');"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('A01', '', '001', 'A', 3);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('B02', '', '001', 'A', 4);"
                 "insert into MERLOJ (CDMRC, COR, LOJA, STATUS, SDATEST) values ('C03', '', '002', 'A', 5)");
        script.clearMessages();
    }
};

TEST_F(PainelEstoqueTest, EachPositionOpensAtItsFirstEditAndNamesTheCodesTyped)
{
    const QStringList todos{"A01", "B02", "C03"};
    const QStringList daLoja{"A01"};
    const struct {
        const char* entrada;
        const char* primeiro;   // the edit with the focus at opening
        bool subgrupo;
        QStringList produtos;   // what the product lookup offers
    } casos[] = {
        {"RelPosicaoPrecoCadastro", "Dtp_Data", true, daLoja},
        {"RelPosicaoImpostos", "Dtp_Data", true, todos},
        {"RelPosicaoGrupo", "Dtp_Data", true, todos},
        {"RelPosicaoQuantidade", "Edt_FornecIni", false, todos},
        {"RelPosicaoPedidosAbertos", "Edt_FornecIni", true, daLoja},
        {"RelPosicaoSaldoAtual", "Edt_FornecIni", true, daLoja},
        {"RelMovimentacaoNota", "Edt_FornecIni", true, {"A01", "C03"}},
        {"RelReposicaoEstoque", "Edt_FornecIni", false, todos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        naJanela<TFiltroEstoque>(c.entrada, [&](TFiltroEstoque& f) {
            ASSERT_TRUE(f.focusWidget());
            EXPECT_EQ(f.focusWidget()->objectName(), QString::fromLatin1(c.primeiro));
            if (f.Dtp_Data)
                EXPECT_EQ(f.Dtp_Data->date(), QDate::currentDate());
            EXPECT_TRUE(f.LblDsFornecedor->text().isEmpty());
            codigo(f.Edt_FornecIni, QStringLiteral("31"));
            EXPECT_EQ(f.LblDsFornecedor->text(), "CERAMICA NORTE");
            codigo(f.Edt_Grupo, QStringLiteral("g4"));
            EXPECT_EQ(f.LblDescGrupo->text(), "LOUCAS");
            EXPECT_EQ(f.Edt_sgrupo != nullptr, c.subgrupo);
            if (f.Edt_sgrupo) {
                codigo(f.Edt_sgrupo, QStringLiteral("S4"));
                EXPECT_EQ(f.LblDescSGrupo->text(), "PIAS");
            }
            EXPECT_EQ(oferecidosNaPesquisa("CDMRC", [&] { f.BtnMercIni->click(); }), c.produtos);
            EXPECT_TRUE(script.messages().empty()) << script.texts().join(" / ").toStdString();
            f.close();
            for (Query* q : {DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Grupos})
                EXPECT_FALSE(q && q->active());
        });
    }
}

} // namespace
