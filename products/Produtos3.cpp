/*
 * Builds the product register on top of the sale-price-1 list: inclusion, alteration, deletion,
 * printing and a row of buttons that open side windows. The actions on one product read the
 * current row of Qr_Lista, so their click handlers first leave on an empty list. The product
 * editor and the per-store window are reached through callables that may be unset, and then those
 * actions do nothing. After either window returns, SegueLinhaAtual is called so that the panel
 * follows the current row again.
 */
#include "products/Produtos3.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/UsuarioFez.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "products/AberturaProduto.h"
#include "products/ConsultaCotacao.h"
#include "products/FICHAMRC.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

TFrm_Produtos3* Frm_Produtos3 = nullptr;

// The true passed to the base picks its protected constructor, the variant of the list that
// carries the register's actions.
TFrm_Produtos3::TFrm_Produtos3(QWidget* parent) : TFrm_Produtos1(true, parent)
{
    TituloRelatorio = QStringLiteral("Relatório de produtos");
    ColunasRelatorio = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 90},
                        {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 240},
                        {QStringLiteral("CDUND"), QStringLiteral("Und."), 40}};
    VerificacoesUso = VerificacoesUsoProduto();
    // The x positions step by 102 for buttons 100 wide, which leaves a gap of 2: 410, 512, 614,
    // 716, 818.
    const auto botao = [this](const char* nome, const char* texto, int x) {
        auto* b = CriaBotaoTela(this, nome, QString::fromUtf8(texto));
        b->setGeometry(x, 70, 100, 28);
        return b;
    };
    BtnFicha = botao("BtnFicha", "Ficha", 410);
    BtnEmpresas = botao("BtnEmpresas", "Empresas", 512);
    BtnMovimentacao = botao("BtnMovimentacao", "Movimentação", 614);
    BtnCotacao = botao("BtnCotacao", "Cotação", 716);
    btnExportar = botao("btnExportar", "Balança", 818);
    btnExportar->setToolTip(QString::fromUtf8("Exporta os produtos pesados para a balança"));
    // The per-store window is a stock window: without it the two buttons stay disabled.
    for (QPushButton* b : {BtnEmpresas, BtnMovimentacao})
        b->setEnabled(static_cast<bool>(EmpresasDoProduto()));
    // Qt does not support an exception leaving a slot, so each handler runs inside protegido.
    connect(BtnFicha, &QPushButton::clicked, this, [this] { protegido([this] { BtnFichaClick(); }); });
    connect(BtnEmpresas, &QPushButton::clicked, this, [this] { protegido([this] { AbreEmpresas(QStringLiteral("Empresas")); }); });
    connect(BtnMovimentacao, &QPushButton::clicked, this, [this] { protegido([this] { AbreEmpresas(QStringLiteral("Movim")); }); });
    connect(BtnCotacao, &QPushButton::clicked, this, [this] { protegido([this] { BtnCotacaoClick(); }); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { protegido([this] { ExportaBalancaProdutos(*Qr_Lista); }); });
}

TFrm_Produtos3::~TFrm_Produtos3()
{
    // Cleared only when it still points here, so destroying an older list leaves a newer one's
    // pointer alone.
    if (Frm_Produtos3 == this)
        Frm_Produtos3 = nullptr;
}

// Shared by inclusion (mode "I", empty code) and alteration (mode "A", the row's code). The mode
// and the property are set before the editor is called, because it is opened from inside that
// call.
void TFrm_Produtos3::AbreEditor(const QString& modo, const QString& codigo)
{
    const AbreEditorProduto& abre = EditorDeProduto();
    if (!abre)
        return;
    // The desktop opens this list without a right; its register actions hold the products' own.
    if (!LiberaEntradaMenu(QStringLiteral("Produtos")))
        return;
    Frm_principal->ModoEdicao = modo;
    // A new product has no card, stores or movements yet: the editor leaves their buttons out.
    setProperty("inclusaoSemBotoesProduto", modo == QLatin1String("I"));
    protegido([&] { abre(this, codigo); });
    // Dropped once the editor is back, so the mark does not outlast the inclusion it was set for.
    setProperty("inclusaoSemBotoesProduto", false);
    SegueLinhaAtual();
}

void TFrm_Produtos3::TFrameBase1TbIncluirClick()
{
    AbreEditor(QStringLiteral("I"), QString());
}

void TFrm_Produtos3::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    AbreEditor(QStringLiteral("A"), Qr_Lista->fieldByName(QStringLiteral("CDMRC")).asString());
}

// The tests run from left to right and stop at the first refusal: the right to the products, then
// the product's stores, then the base list's own checks. The beep sounds only when all of them let
// the deletion go on.
bool TFrm_Produtos3::PodeExcluir()
{
    if (!LiberaEntradaMenu(QStringLiteral("Produtos")))
        return false;
    if (!ProdutoSemEmpresas(ChaveAtual().value(0)) || !TFrm_Produtos1::PodeExcluir())
        return false;
    QApplication::beep();
    return true;
}

RegistroAuditoria TFrm_Produtos3::AuditoriaExclusao()
{
    return AuditoriaExclusaoProduto(Qr_Lista->fieldByName(QStringLiteral("CDMRC")).asString(), DescricaoAtual());
}

void TFrm_Produtos3::ExcluiRegistro(Transaction& transacao)
{
    // Works in the caller's transaction and does not commit here.
    ExcluiProduto(transacao, ChaveAtual().value(0));
}

void TFrm_Produtos3::MontaRelatorio()
{
    // The base builds the report first; the product columns are then added to that same QuickRep1.
    // The tax values are held in a member, so they outlive this call.
    TFrm_Produtos1::MontaRelatorio();
    ColunasRelatorioProdutos(QuickRep1, *Qr_Lista, impostosLinha_);
}

void TFrm_Produtos3::BtnFichaClick()
{
    if (ListaVazia() || !Frm_ficha)
        return;
    // The text and title are renewed at each click, since the one Frm_ficha serves every product.
    Frm_ficha->MemObs->setPlainText(Qr_Lista->fieldByName(QStringLiteral("OBS")).asString());
    Frm_ficha->setWindowTitle(QStringLiteral("PRODUTO: ") + Qr_Lista->fieldByName(QStringLiteral("DESCRMERC")).asString());
    ui::modal(Frm_ficha);
}

void TFrm_Produtos3::AbreEmpresas(const QString& contexto)
{
    if (!EmpresasDoProduto() || ListaVazia())
        return;
    const auto campo = [this](const char* nome) { return Qr_Lista->fieldByName(QString::fromLatin1(nome)).asString(); };
    // Filled by position: code, supplier's code, description, brand. Reordering the struct's
    // fields would silently swap these texts.
    const ProdutoConsultado produto{campo("CDMRC"), campo("CDMRCFRN"), campo("DESCRMERC"), campo("MARCA")};
    QString caption = QStringLiteral("PRODUTO: ") + produto.descricao;
    if (contexto == QLatin1String("Empresas")) {
        Query q(DmQuiroval->DbQuiroval);
        // A sum over no rows is NULL, and coalesce turns it into 0. There is no store condition:
        // balances of 10 in one store and 2.5 in another give 12.5 in the caption.
        q.setSql(QStringLiteral("select coalesce(sum(SDATEST), 0) from MERLOJ where CDMRC = :CDMRC"));
        q.setParam(QStringLiteral("CDMRC"), produto.codigo);
        q.open();
        caption = produto.descricao.trimmed() + QStringLiteral("  Saldo : ") + br::number(q.field(0).asFloat(), 2);
    }
    EmpresasDoProduto()(contexto, produto, caption);
    SegueLinhaAtual();
}

void TFrm_Produtos3::BtnCotacaoClick()
{
    if (ListaVazia())
        return;
    AbreConsultaCotacao(Qr_Lista->fieldByName(QStringLiteral("CDMRC")).asString(),
                        Qr_Lista->fieldByName(QStringLiteral("DESCRMERC")).asString());
}

void RegistraListaProdutosComFoto()
{
    // The context fields are set before the list is constructed, so its constructor and the
    // windows opened from it find them in place.
    RegistraEntradaMenu(QStringLiteral("ProdutosComFoto"), [](TFrm_principal& p) {
        p.ContextoMenu = QStringLiteral("Tabelas");
        p.TipoProduto = QStringLiteral("Produto");
        p.TipoFornecedor = QStringLiteral("Fornecedores");
        Frm_Produtos3 = new TFrm_Produtos3;
        ui::modal(Frm_Produtos3);
    });
}
