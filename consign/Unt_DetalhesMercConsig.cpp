/*
 * Builds one consignment item from the typed boxes and hands it to the editor referenced by
 * documento_, then empties the boxes for the next product. Leaving the code box runs
 * VerificaProduto, which reads the product and fills in the proposals; saving repeats that check
 * only when the code differs from codigoAceito_. The lookup window and the check use the same
 * store condition, so a product that can be picked there is also found by the check.
 */
#include "consign/Unt_DetalhesMercConsig.h"

#include "consign/LancamentoConsignacao.h"
#include "consign/Unt_CabConsignacao.h"
#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <optional>

TFrm_DetalhesMercConsig* Frm_DetalhesMercConsig = nullptr;

namespace {

// The products with an active stock row in the store, of the empty colour: a consignment moves that
// row, so a product kept only in colours cannot be consigned.
const char kProdutosDaLojaConsig[] =
    "exists (select 1 from MERLOJ L where L.CDMRC = MERCAD.CDMRC and L.LOJA = :LOJA and L.STATUS = 'A' "
    "and coalesce(L.COR, '') = '')";

// The box starts at "0", so a lone "0" counts as not filled in and gives way to a proposal. "0,00"
// is taken as a typed rate and stays.
bool IcmsVazioConsig(const QLineEdit* e)
{
    const QString t = e->text().trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

} // namespace

// The editor is kept by reference, so it must outlive this dialog.
TFrm_DetalhesMercConsig::TFrm_DetalhesMercConsig(TFrm_CabConsignacao& documento, QWidget* parent)
    : TItemTransferencia(documento, "Frm_DetalhesMercConsig", 230, parent), documento_(documento)
{
    setWindowTitle(QStringLiteral("Inclusão de produtos da consignacao"));
    Edt_Qtde = CriaCaixa(this, QStringLiteral("Qtde"), "Edt_Qtde", 16, 60, 100, 0, false);
    Edt_PrVenda = CriaCaixa(this, QStringLiteral("Pr.Venda Unitário"), "Edt_PrVenda", 130, 60, 120, 0, false);
    for (QLineEdit* e : {Edt_Qtde, Edt_PrVenda}) {
        // The same text "0,00" is what Btn_SalvarClick recognises as an untouched quantity.
        e->setText(QStringLiteral("0,00"));
        AceitaSoNumeros(e, true);
    }
    Edt_Lote = CriaCaixa(this, QStringLiteral("Lote"), "Edt_Lote", 264, 60, 140, 15);
    Edt_Icms = CriaCaixa(this, QStringLiteral("ICMS %"), "Edt_Icms", 16, 108, 60, 5, false);
    Edt_Icms->setText(QStringLiteral("0"));
    Edt_Cfop = CriaCaixa(this, QStringLiteral("CFOP"), "Edt_Cfop", 90, 108, 80, 8);
    BtnCfop = BotaoAoLado(this, "BtnCfop", Edt_Cfop);
    LblCfop = RotuloAoLado(this, BtnCfop, 300);
    LblCfop->setObjectName(QStringLiteral("LblCfop"));
    connect(BtnCfop, &QToolButton::clicked, this, [this] { BuscaCfopConsignacao(Edt_Cfop, LblCfop); });
    AceitaSoNumeros(Edt_Icms, true);   // a rate takes its decimal comma (17,50)
    AceitaSoNumeros(Edt_Cfop);
    CriaBotoesItem(170);
    // Hidden until VerificaProduto has found a product to describe.
    LblDescricao->hide();
    // The exit checks, the entry and exit colours and the Enter shortcut all work through this
    // filter; a box left out of the list would get none of them.
    for (QLineEdit* e : {Edt_codigo, Edt_Qtde, Edt_PrVenda, Edt_Lote, Edt_Icms, Edt_Cfop})
        e->installEventFilter(this);
    Edt_codigo->setFocus();
    Frm_DetalhesMercConsig = this;
}

TFrm_DetalhesMercConsig::~TFrm_DetalhesMercConsig()
{
    // A newer dialog may have taken over the global pointer, and then it must keep it.
    if (Frm_DetalhesMercConsig == this)
        Frm_DetalhesMercConsig = nullptr;
}

// Asks first for a single product of the store, so that a store without any gets a message instead
// of an empty search window.
void TFrm_DetalhesMercConsig::BtnMercClick()
{
    if (!DmQuiroval)
        return;
    Edt_codigo->setFocus();
    QString existe;
    if (!LeCodigoTransferencia(QStringLiteral("select first 1 MERCAD.CDMRC from MERCAD where ")
                                   + QLatin1String(kProdutosDaLojaConsig),
                               {{QStringLiteral("LOJA"), LojaDaTransferencia()}}, &existe)) {
        AvisoUsuario(QStringLiteral("Não existem produtos cadastrados no local de origem."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Produtos;
    busca.campos = QStringLiteral("MERCAD.CDMRC, MERCAD.DESCRMERC, MERCAD.PRVENDA1, MERCAD.CDGRUPO, MERCAD.CDSGRUP");
    busca.tabela = QStringLiteral("MERCAD");
    busca.condicao = QStringLiteral("where ") + QLatin1String(kProdutosDaLojaConsig);
    busca.sql = QStringLiteral("select ") + busca.campos + QStringLiteral(" from MERCAD ") + busca.condicao;
    busca.ordem = QStringLiteral(" order by MERCAD.DESCRMERC");
    busca.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 110},
                     {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 450},
                     {QStringLiteral("PRVENDA1"), QStringLiteral("Pr.Venda 1"), 100},
                     {QStringLiteral("CDGRUPO"), QStringLiteral("Grupo"), 80},
                     {QStringLiteral("CDSGRUP"), QStringLiteral("Sub-Grupo"), 80}};
    busca.chave = QStringLiteral("CDMRC");
    busca.descricao = QStringLiteral("DESCRMERC");
    busca.titulo = QStringLiteral("Produtos");
    busca.tituloPesquisa = QStringLiteral("Pesquisa em produtos");
    // The condition names :LOJA, so the search needs the same store value as the probe above.
    busca.parametros = {{QStringLiteral("LOJA"), LojaDaTransferencia()}};
    protegido([&] { AbreBusca(busca, Edt_codigo, LblDescricao); });
    // With the focus back on the code, a newly picked product is checked like a typed one, on
    // leaving the box or on saving.
    Edt_codigo->setFocus();
}

// Reads the product under the store condition, fills the boxes, and records the code only when
// every test has passed. A refusal tells the user, puts the focus back on the code and returns
// false.
bool TFrm_DetalhesMercConsig::VerificaProduto()
{
    const QString codigo = Edt_codigo->text().trimmed();
    if (codigo.isEmpty())
        return true;
    // A return inside the lambda leaves only the lambda, so its findings come out through these
    // variables.
    bool achou = false, consignado = false;
    QString descricao, cfop, icmsProduto;
    double preco = 0;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // The left join keeps a product that has no IMPOSTOMERC row; an inner join would report it
        // as not registered.
        q.setSql(QStringLiteral("select MERCAD.DESCRMERC, MERCAD.PRVENDA1, MERCAD.CFOP, IMPOSTOMERC.ICMSVENDA from MERCAD "
                                "left join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCAD.CDMRC "
                                "where MERCAD.CDMRC = :CDMRC and ")
                 + QLatin1String(kProdutosDaLojaConsig));
        q.setParam(QStringLiteral("CDMRC"), codigo);
        q.setParam(QStringLiteral("LOJA"), LojaDaTransferencia());
        q.open();
        if (q.eof())
            return;
        achou = true;
        descricao = q.field(0).asString();
        preco = q.field(1).asFloat();
        cfop = q.field(2).asString().trimmed();
        icmsProduto = br::general(q.field(3).asFloat());
        q.close();
        // Only a consignment under alteration that has a number is looked up in the database. Rows
        // not yet stored are left to the TemItem test in Btn_SalvarClick.
        if (documento_.Alteracao() && documento_.Numero > 0)
            consignado = ConsignacaoTemProduto(DmQuiroval->IBTransactionQuiroval, documento_.Numero, codigo);
    });
    if (!achou) {
        // A second query without the colour condition tells two refusals apart. A product whose
        // active rows all carry a colour is found here and gets its own message, while one with no
        // active row at all is told as not registered.
        QString porCor;
        protegido([&] {
            LeCodigoTransferencia(QStringLiteral("select first 1 L.CDMRC from MERLOJ L where L.CDMRC = :CDMRC and L.LOJA = :LOJA "
                                                 "and L.STATUS = 'A'"),
                                  {{QStringLiteral("CDMRC"), codigo}, {QStringLiteral("LOJA"), LojaDaTransferencia()}}, &porCor);
        });
        QApplication::beep();
        AvisoSimplesTransferencia(porCor.isEmpty() ? QStringLiteral("O produto não está cadastrado na empresa.")
                                                   : MensagemProdutoPorCorConsignacao(codigo));
        Edt_codigo->setFocus();
        return false;
    }
    // The price is replaced at each check, whereas ICMS and CFOP below are filled only when still
    // open.
    Edt_PrVenda->setText(br::number(preco, 2));
    LblDescricao->setText(descricao);
    LblDescricao->show();
    // The order of preference is the box, the document's header, then the product. With "0" in the
    // box, "12,50" in the header and 18 on the product, the item gets "12,50"; with "0" in the
    // header too, it gets the product's 18.
    if (IcmsVazioConsig(Edt_Icms))
        Edt_Icms->setText(IcmsVazioConsig(documento_.Edt_Icms) ? icmsProduto : documento_.Edt_Icms->text().trimmed());
    if (Edt_Cfop->text().trimmed().isEmpty())
        Edt_Cfop->setText(documento_.Edt_Cfop->text().trimmed().isEmpty() ? cfop : documento_.Edt_Cfop->text().trimmed());
    // Tested after the boxes are filled, so the refused product still shows its description.
    // Returning before codigoAceito_ is set makes the next exit or save check this code again.
    if (consignado) {
        QApplication::beep();
        AvisoSimplesTransferencia(QStringLiteral("O produto já foi consignado."));
        Edt_codigo->setFocus();
        return false;
    }
    // From here on, leaving the box or saving with the same text skips the queries and keeps what
    // the user typed over the proposals.
    codigoAceito_ = codigo;
    return true;
}

// Rewrites a readable price with two decimals, "7,5" as "7,50". Empty or unreadable text stays as
// typed, for the save to deal with.
void TFrm_DetalhesMercConsig::Edt_PrVendaExit()
{
    if (const std::optional<double> v = br::leNumero(Edt_PrVenda->text().trimmed());
        v && !Edt_PrVenda->text().trimmed().isEmpty())
        Edt_PrVenda->setText(br::number(*v, 2));
}

// An empty box goes back to "0", which IcmsVazioConsig treats as open to a proposal. Text that is
// not a rate is left as it is.
void TFrm_DetalhesMercConsig::Edt_IcmsExit()
{
    const QString texto = Edt_Icms->text().trimmed();
    if (texto.isEmpty())
        Edt_Icms->setText(QStringLiteral("0"));
    else if (const std::optional<double> v = br::leTaxa(texto))
        Edt_Icms->setText(br::general(*v));
}

// Each refusal returns before AdicionaItem, so the editor's list is untouched and the typed values
// remain for correction.
void TFrm_DetalhesMercConsig::Btn_SalvarClick()
{
    const QString codigo = Edt_codigo->text().trimmed();
    if (codigo.isEmpty()) {
        RecusaItem(QStringLiteral("o código do produto está vazio."), Edt_codigo);
        return;
    }
    // A code typed and not yet left is checked now, as leaving it would.
    if (codigo != codigoAceito_ && !VerificaProduto())
        return;
    const QString textoQtde = Edt_Qtde->text().trimmed();
    // Compares the text, so it catches an empty box and the initial "0,00". Other spellings of
    // zero, such as "0", go on to the numeric test below.
    if (textoQtde.isEmpty() || textoQtde == QLatin1String("0,00")) {
        RecusaItem(QStringLiteral("A quantidade está vazia."), Edt_Qtde);
        return;
    }
    const std::optional<double> quantidade = LeNumeroDoCampo(Edt_Qtde);
    if (!quantidade)
        return;
    // A negative quantity would raise the sender's stock.
    if (!(*quantidade > 0)) {
        RecusaItem(QStringLiteral("A quantidade está vazia."), Edt_Qtde);
        return;
    }
    // VerificaProduto asks only about the stored consignment, so the editor is asked here before a
    // second row for the same product could be added.
    if (documento_.TemItem(codigo)) {
        RecusaItem(QStringLiteral("Produto já consignado."), Edt_codigo);
        return;
    }
    // An empty price is accepted and goes in as 0, while a price that cannot be read stops the
    // save.
    double preco = 0;
    if (!Edt_PrVenda->text().trimmed().isEmpty()) {
        const std::optional<double> v = LeNumeroDoCampo(Edt_PrVenda);
        if (!v)
            return;
        preco = *v;
    }
    // The item's custo takes the price from the sale price box. Its icms is assigned only from a
    // readable rate and otherwise keeps the value the structure starts with.
    ItemConsignacao item;
    item.produto = codigo;
    item.lote = Edt_Lote->text().trimmed();
    item.descricao = LblDescricao->text();
    item.quantidade = *quantidade;
    item.custo = preco;
    item.cfop = Edt_Cfop->text().trimmed();
    // The rate keeps its two decimals, as leaving the edit shows it.
    if (const std::optional<double> icms = br::leTaxa(Edt_Icms->text().trimmed());
        icms && !Edt_Icms->text().trimmed().isEmpty())
        item.icms = *icms;
    documento_.AdicionaItem(item);
    // The price box is not reset, because the next product's check overwrites it. ICMS is left
    // empty, which counts as open to a proposal just as "0" does.
    Edt_Qtde->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {Edt_Lote, Edt_codigo, Edt_Icms, Edt_Cfop})
        e->clear();
    LblDescricao->clear();
    LblCfop->clear();
    // Without this, typing the same code again would pass as already checked, with its description
    // and proposals gone.
    codigoAceito_.clear();
    Edt_codigo->setFocus();
}

// Colours the box on entry and exit, picks the check that belongs to the box being left, and turns
// some keys into actions before the box sees them.
bool TFrm_DetalhesMercConsig::eventFilter(QObject* watched, QEvent* event)
{
    auto* caixa = qobject_cast<QLineEdit*>(watched);
    if (caixa && event->type() == QEvent::FocusIn)
        PintaCaixa(caixa, QStringLiteral("E"));
    if (caixa && event->type() == QEvent::FocusOut && SaidaDoUsuario(event)) {
        // A code that was already accepted is not checked again, since the check would overwrite a
        // price the user has changed. The checks are handed to DepoisDeSairTransferencia instead
        // of being called directly in the focus event.
        if (watched == Edt_codigo && Edt_codigo->text().trimmed() != codigoAceito_)
            DepoisDeSairTransferencia(this, [this] { VerificaProduto(); });
        else if (watched == Edt_PrVenda)
            DepoisDeSairTransferencia(this, [this] { Edt_PrVendaExit(); });
        else if (watched == Edt_Icms)
            DepoisDeSairTransferencia(this, [this] { Edt_IcmsExit(); });
        else if (watched == Edt_Cfop)
            DepoisDeSairTransferencia(this, [this] {
                if (ConfereCfopConsignacao(Edt_Cfop, LblCfop))
                    PintaCaixa(Edt_Cfop, QStringLiteral("S"));
            });
        // The CFOP keeps the entry colour while it is refused.
        if (watched != Edt_Cfop)
            PintaCaixa(caixa, QStringLiteral("S"));
    }
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Enter in the price or the lot saves the item. Returning true consumes the key, so
        // neither the box nor the dialog acts on it as well.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && (watched == Edt_PrVenda || watched == Edt_Lote)) {
            Btn_SalvarClick();
            return true;
        }
        if (TeclaDoItem(tecla))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
