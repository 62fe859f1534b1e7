// What reaches the user from a program without windows (a tool, the rules' tests): the errors go to
// the handler, or to the standard error, and a question nobody can answer is never taken as agreed.
#include "core/ErroAplicacao.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the button letters and icon letter given to AvisoUsuario, and the answer
// expected when no window can ask.
struct CasoAviso {
    const char* botoes;
    const char* icone;
    bool concordou;
};

class ErroAplicacaoSemJanelasTest : public ::testing::TestWithParam<CasoAviso> {};

TEST_P(ErroAplicacaoSemJanelasTest, OnlyABoxWithOkAloneCountsAsAgreedAndItsTextGoesToTheStandardError)
{
    const CasoAviso c = GetParam();
    // Standard error is a process-wide stream, so the capture brackets just the one call and ends
    // before the checks print anything.
    testing::internal::CaptureStderr();
    const bool concordou = AvisoUsuario(QStringLiteral("Deseja excluir a venda 12?"), QString::fromLatin1(c.botoes),
                                        QString::fromLatin1(c.icone));
    const std::string saida = testing::internal::GetCapturedStderr();
    EXPECT_EQ(concordou, c.concordou);
    EXPECT_NE(saida.find("Deseja excluir a venda 12?"), std::string::npos) << saida;
}

// Only "OK" expects true. "OC" expects false, so an O among the letters is not enough.
INSTANTIATE_TEST_SUITE_P(Caixas, ErroAplicacaoSemJanelasTest,
                         ::testing::Values(CasoAviso{"OK", "I", true}, CasoAviso{"SN", "P", false},
                                           CasoAviso{"OC", "A", false}, CasoAviso{"RC", "S", false},
                                           CasoAviso{"ARI", "E", false}));

TEST(ErroAplicacaoTest, AnUncaughtErrorReachesTheHandlerWithTheTextTheClerkReads)
{
    QStringList recebidas;
    DefineTratadorDeErro([&](const QString& m) { recebidas << m; });
    TrataErro(ErroDeEntrada(QStringLiteral("Quantidade maior que o saldo do pedido.")));
    TrataErro(std::runtime_error("falha interna"));
    // Passing nullptr takes the handler out, which sends the next error to standard error. It must
    // happen before the test returns, as the lambda holds a reference to the local list.
    DefineTratadorDeErro(nullptr);

    testing::internal::CaptureStderr();
    TrataErro(QStringLiteral("Sem tratador: vai para a saída de erro."));
    const std::string saida = testing::internal::GetCapturedStderr();

    // Still two after three errors: the last one did not reach the removed handler. ASSERT stops
    // here because the indexing below needs both elements.
    ASSERT_EQ(recebidas.size(), 2);
    EXPECT_EQ(recebidas[0], QStringLiteral("Quantidade maior que o saldo do pedido."));
    EXPECT_EQ(recebidas[1], QStringLiteral("falha interna"));
    EXPECT_NE(saida.find("Sem tratador: vai para a saída de erro."), std::string::npos) << saida;
}

} // namespace
