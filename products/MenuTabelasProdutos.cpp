// The menu entries of the product tables.
#include "products/TabelasProdutos.h"

#include "core/MenuPrincipal.h"
#include "products/Cor.h"
#include "products/Linha.h"
#include "products/Unt_Recebprod.h"
#include "products/Unt_RelMercad.h"
#include "core/MAIN.h"
#include "products/Grupo2.h"
#include "products/Produtos.h"
#include "products/SGRUPOS.h"
#include "products/Setor.h"
#include "products/Refer.h"
#include "products/Tamanho.h"
#include "products/Unidade.h"
#include "registers/Cadastros.h"

namespace {

// The item list in the kind of `tipo`; the raw and consumption material lists keep the bar's own
// colour.
void AbreListaProdutos(TFrm_principal& p, const QString& tipo, bool coresEdicao)
{
    // The main window's context is set before the list opens, so whatever reads it during the
    // opening already finds the new kind.
    p.ContextoMenu = QStringLiteral("Tabelas");
    p.TipoProduto = tipo;
    // The same for every kind, so a value left by another menu entry does not carry over.
    p.TipoFornecedor = QStringLiteral("Fornecedores");
    // The kinds share the one Frm_Produtos; the caption is looked up from the kind's text.
    AbreLista(Frm_Produtos, ModoDoTipoProduto(tipo).caption, coresEdicao);
}

} // namespace

// Registers the handlers by entry name. Each one runs only when called, so the lists are not
// created here.
void RegistraJanelasTabelasProdutos()
{
    // The first text names the menu entry and the second is the kind of item. They are not
    // interchangeable: "MateriaPrima" opens the kind "Materia Prima", and "Servicos" the kind
    // "Serviços", with its accent.
    RegistraEntradaMenu(QStringLiteral("Produtos"),
                        [](TFrm_principal& p) { AbreListaProdutos(p, QStringLiteral("Produto"), true); });
    // False here, as for the consumption materials, while products, services and fixed assets pass
    // true.
    RegistraEntradaMenu(QStringLiteral("MateriaPrima"),
                        [](TFrm_principal& p) { AbreListaProdutos(p, QStringLiteral("Materia Prima"), false); });
    RegistraEntradaMenu(QStringLiteral("MateriaisConsumo"),
                        [](TFrm_principal& p) { AbreListaProdutos(p, QStringLiteral("Consumo"), false); });
    RegistraEntradaMenu(QStringLiteral("Servicos"),
                        [](TFrm_principal& p) { AbreListaProdutos(p, QStringLiteral("Serviços"), true); });
    RegistraEntradaMenu(QStringLiteral("AtivoFixo"),
                        [](TFrm_principal& p) { AbreListaProdutos(p, QStringLiteral("Ativo Fixo"), true); });
    // Simple tables need no context from the main window, so their handlers leave its parameter
    // unnamed and go straight to AbreLista with their own global and caption.
    RegistraEntradaMenu(QStringLiteral("Grupos"),
                        [](TFrm_principal&) { AbreLista(Frm_Grupo, QStringLiteral("Cadastro de grupos")); });
    RegistraEntradaMenu(QStringLiteral("SubGrupos"),
                        [](TFrm_principal&) { AbreLista(Frm_SGrupo, QStringLiteral("Cadastro de subgrupos")); });
    RegistraEntradaMenu(QStringLiteral("Unidades"),
                        [](TFrm_principal&) { AbreLista(Frm_Unidade, QStringLiteral("Cadastro de unidades")); });
    RegistraEntradaMenu(QStringLiteral("LocalizacaoProduto"), [](TFrm_principal&) {
        AbreLista(Frm_Setor, QStringLiteral("Cadastro de Localização do produto"));
    });
    // The colour and size lists keep their own bar colour and the band's "Empresa": their entries
    // paint neither.
    RegistraEntradaMenu(QStringLiteral("Cores"),
                        [](TFrm_principal&) { AbreLista(Frm_Cor, QStringLiteral("Cadastro de cores"), false); });
    // From here to the references, each window has its own opening function, which takes no
    // argument. For this entry the caption is set in AbreLinhasProdutos, so change it there.
    RegistraEntradaMenu(QStringLiteral("MensagemRestricao"), [](TFrm_principal&) { AbreLinhasProdutos(); });
    RegistraEntradaMenu(QStringLiteral("EnviarProdutos"), [](TFrm_principal&) { AbreRelMercad(); });
    RegistraEntradaMenu(QStringLiteral("ReceberProdutos"), [](TFrm_principal&) { AbreRecebprod(); });
    RegistraEntradaMenu(QStringLiteral("Referencia"), [](TFrm_principal&) { AbreReferencias(); });
    RegistraEntradaMenu(QStringLiteral("Tamanho"), [](TFrm_principal&) {
        AbreLista(Frm_Tamanho, QStringLiteral("Cadastro de tamanhos"), false);
    });
}
