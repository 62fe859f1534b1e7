/*
 * Gives a stock fiscal book its product edits and the store's lines for the heading. AbreLoja
 * fills Qr_Loja, and the expressions that CabecalhoLoja puts on the band read the row only when
 * they are evaluated, so the layout can be built before the query is opened.
 */
#include "reports/LivroFiscal.h"

#include "core/DTMQUIROVAL.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Report.h"

#include <QCloseEvent>

TFiltroLivroFiscal::TFiltroLivroFiscal(QWidget* parent)
    : TFiltroRelatorio(parent), Qr_Loja(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
}

TFiltroLivroFiscal::~TFiltroLivroFiscal() = default;

QLineEdit* TFiltroLivroFiscal::NovoProduto(const char* nome, const QString& legenda, int x, int y, const char* nomeBotao,
                                           const char* nomeRotulo)
{
    // A product code reaches 14 characters, and the lookup writes it whole: the edit holds them all.
    return NovoCodigo(TipoCodigoRel::Produto, nome, legenda, x, y, 120, kDigitosCodigoProduto, nomeBotao, nomeRotulo, [] {
        // The lookup keeps what BuscaCodigoRel sets, except the columns and the description column
        // replaced here.
        BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Produto);
        b.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código")}, {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 800}};
        b.descricao = QStringLiteral("descrMerc");
        return b;
    });
}

void TFiltroLivroFiscal::AbreLoja()
{
    Qr_Loja->close();
    Qr_Loja->setSql(QStringLiteral("select FANTASIA, INSCEST, CGC from LOJA where CDLOJA = :LOJA"));
    Qr_Loja->setParam(QStringLiteral("LOJA"), LojaAtual());
    Qr_Loja->open();
}

void TFiltroLivroFiscal::CabecalhoLoja(report::Band& banda, double y)
{
    Query& loja = *Qr_Loja;
    // The expressions hold a reference to Qr_Loja, which must live as long as the band, and the
    // bare name pointer, which is fine for string literals. A closed query or a missing store row
    // prints blanks.
    const auto campo = [&loja](const char* nome) {
        return [&loja, nome] { return loja.active() && !loja.eof() ? loja.fieldByName(QString::fromLatin1(nome)).asString() : QString(); };
    };
    banda.addLabel(QStringLiteral("Firma"), 0, y).bold();
    banda.addExpression(campo("FANTASIA"), 60, y, 400);
    banda.addLabel(QStringLiteral("Inscrição Estadual"), 0, y + 16).bold();
    banda.addExpression(campo("INSCEST"), 130, y + 16, 200);
    banda.addLabel(QStringLiteral("CNPJ"), 400, y + 16).bold();
    banda.addExpression(campo("CGC"), 450, y + 16, 200);
}

void TFiltroLivroFiscal::closeEvent(QCloseEvent* event)
{
    // Qr_Produtos belongs to the data module, not to this form, so it would stay open after the
    // window closes.
    if (DmQuiroval->Qr_Produtos)
        DmQuiroval->Qr_Produtos->close();
    TFiltroRelatorio::closeEvent(event);
}
