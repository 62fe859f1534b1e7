/*
 * Builds or alters one product line of a quote and hands it to Frm_CabOrcVendas as a
 * LinhaOrcamento; the queries here only read the database. Leaving a box runs its exit handler
 * through eventFilter: the code brings the description, colour, stock figures and price, the
 * percentage reworks the price, and CalculaTotalItem refreshes the total and the difference.
 * produtoLido_, descricaoDe_ and percAplicado_ keep a box that is left twice from being processed
 * twice, so code that replaces the product or its price has to reset them. The window title picks
 * include or alter mode and must be set before the first show.
 */
#include "orders/Unt_DetalhesOrcMerc.h"

#include "core/MontaTela.h"
#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/Unt_FrameSalvaESai.h"
#include "finance/CamposTitulo.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "orders/Unt_CabOrcVendas.h"
#include "products/TelaMrc.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

#include <algorithm>

// Nothing here sets this pointer, so whoever creates the dialog has to; the destructor empties it.
TFrm_DetalhesOrcMerc* Frm_DetalhesOrcMerc = nullptr;

namespace {

// Text that is no number counts as 0 here. The save therefore has LeNumeroDoCampo look at
// quantity, price and discount first, so that a typing error does not end up in the quote as 0.
double NumeroDetalhesOrcMerc(const QLineEdit* e)
{
    return br::leNumero(e->text()).value_or(0);
}

} // namespace

// Builds the boxes at fixed coordinates in a window of fixed size. Captions are separate labels,
// so a box that is moved or hidden needs the same done to its caption.
TFrm_DetalhesOrcMerc::TFrm_DetalhesOrcMerc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesOrcMerc"));
    setFixedSize(640, 330);
    RotuloEm(this, QStringLiteral("Produto"), 10, 10);
    Edt_Merc = CaixaEm(this, "Edt_Merc", 10, 28, 130, 14, this);
    BtnMerc = new QToolButton(this);
    BtnMerc->setObjectName(QStringLiteral("BtnMerc"));
    BtnMerc->setText(QStringLiteral("..."));
    BtnMerc->setGeometry(142, 28, 24, 22);
    BtnMerc->setToolTip(QStringLiteral("Pesquisa Produtos"));
    RotuloEm(this, QStringLiteral("Ítem"), 175, 10);
    Edt_Item = CaixaEm(this, "Edt_Item", 175, 28, 50, 5, this);
    RotuloEm(this, QStringLiteral("Emb."), 235, 10);
    Edt_Cor = CaixaEm(this, "Edt_Cor", 235, 28, 80, 10, this);
    RotuloEm(this, QStringLiteral("Prazo Entrega"), 325, 10);
    edt_PrazoEntrega = CaixaEm(this, "edt_PrazoEntrega", 325, 28, 100, 10, this);
    RotuloEm(this, QStringLiteral("Descrição"), 10, 58);
    // Short of the stock figures at its right.
    Edt_Descricao = CaixaEm(this, "Edt_Descricao", 10, 76, 420, 70, this);
    RotuloEm(this, QStringLiteral("Marca"), 10, 106);
    Edt_Marca = CaixaEm(this, "Edt_Marca", 10, 124, 150, 20, this);
    RotuloEm(this, QStringLiteral("Cód.Fabricante"), 170, 106);
    edt_CodFabricante = CaixaEm(this, "edt_CodFabricante", 170, 124, 200, 25, this);
    RotuloEm(this, QStringLiteral("Qtde"), 10, 154);
    Edt_Qtde = CaixaEm(this, "Edt_Qtde", 10, 172, 100, 0, this);
    RotuloEm(this, QStringLiteral("Preço"), 120, 154);
    Edt_Preco = CaixaEm(this, "Edt_Preco", 120, 172, 100, 0, this);
    // The unit discount stays hidden under the percentage, its caption with it.
    QLabel* rotuloDesconto = RotuloEm(this, QStringLiteral("Desconto Unit."), 230, 154);
    Edt_Desconto = CaixaEm(this, "Edt_Desconto", 230, 172, 100, 0, this);
    Edt_Desconto->hide();
    rotuloDesconto->hide();
    // Takes the place of the hidden unit discount. Edt_Desconto still counts in the total and in
    // the saved line, so its text must stay a readable number: without one CalculaTotalItem
    // changes nothing and the save stops.
    RotuloEm(this, QStringLiteral("% Desconto"), 230, 154);
    Edt_perc = CaixaEm(this, "Edt_perc", 230, 172, 70, 0, this);
    Edt_perc->setText(QStringLiteral("0,00"));
    RotuloEm(this, QStringLiteral("Total Item"), 310, 154);
    edt_TotalItem = CaixaEm(this, "edt_TotalItem", 310, 172, 100, 0, this);
    edt_TotalItem->setEnabled(false);
    RotuloEm(this, QStringLiteral("Dif. Preço"), 420, 154);
    edt_Dif = CaixaEm(this, "edt_Dif", 420, 172, 80, 0, this);
    // Derived by CalculaTotalItem from the base price and the typed one, so it is neither typed
    // nor reached with Tab. The save still reads its text into the line's dif.
    edt_Dif->setReadOnly(true);
    edt_Dif->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* e : {Edt_Descricao, Edt_Marca, edt_CodFabricante, Edt_Cor, Edt_Merc})
        ForcaMaiusculas(e);
    AceitaSoNumeros(Edt_Item);
    DeclaraColunasTela(this, QStringLiteral("MERCORC"),
                       {{Edt_Merc, "CDMRC"}, {Edt_Cor, "COR"}, {edt_PrazoEntrega, "PRAZOENTREGA"}, {Edt_Descricao, "DESCRICAO"},
                        {Edt_Marca, "MARCA"}, {edt_CodFabricante, "CDMRCFRN"}});
    for (QLineEdit* e : {Edt_Qtde, Edt_Preco, Edt_Desconto, Edt_perc})
        AceitaSoNumeros(e, true);
    RotuloEm(this, QStringLiteral("Cadastrado em:"), 440, 10);
    LblAt = RotuloEm(this, QString(), 540, 10);
    LblAt->setMinimumWidth(90);
    RotuloEm(this, QStringLiteral("Preço de venda:"), 440, 30);
    LblPrecoVenda = RotuloEm(this, QString(), 540, 30);
    LblPrecoVenda->setMinimumWidth(90);
    RotuloEm(this, QStringLiteral("Disponível:"), 440, 50);
    LblEstMinimo = RotuloEm(this, QString(), 540, 50);
    LblEstMinimo->setMinimumWidth(90);
    RotuloEm(this, QStringLiteral("Estoque atual:"), 440, 70);
    LblEstAtual = RotuloEm(this, QString(), 540, 70);
    LblEstAtual->setMinimumWidth(90);
    // The four share one object name, so a search by name cannot tell them apart; use the members.
    for (QLabel* l : {LblAt, LblPrecoVenda, LblEstMinimo, LblEstAtual})
        l->setObjectName(QStringLiteral("LblInfo"));
    TFrame21 = new TFrame2(this);
    // The bar is 49 high and ends flush with the window: 330 - 49 puts its top at 281. Both 640
    // and 330 repeat setFixedSize and have to change with it.
    TFrame21->setGeometry(0, 330 - 49, 640, 49);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_DetalhesOrcMerc::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_DetalhesOrcMerc::TFrame21_SairGrpClick);
    connect(BtnMerc, &QToolButton::clicked, this, &TFrm_DetalhesOrcMerc::BtnMercClick);
}

TFrm_DetalhesOrcMerc::~TFrm_DetalhesOrcMerc()
{
    // Emptied only when it still points to this dialog, so destroying an older instance does not
    // drop a newer one.
    if (Frm_DetalhesOrcMerc == this)
        Frm_DetalhesOrcMerc = nullptr;
}

// The mode is read from the title each time, not stored: a title starting with "Inclu" means
// include, any other means alter. Changing the title's first five letters changes what the checks
// and the save do.
bool TFrm_DetalhesOrcMerc::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

// Runs the exit handler of the box that lost the focus and routes the entry keys. FocusOut is
// still passed on to the base class, while a key that TeclaDeEntrada has handled stops here.
bool TFrm_DetalhesOrcMerc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !saindo_) {
        // The handlers open messages and set the focus, which makes boxes lose the focus again
        // while one is still running. The flag keeps those nested events from starting a second
        // handler, and the rollback restores it on every way out.
        const QScopedValueRollback<bool> saindo(saindo_, true);
        protegido([&] {
            if (watched == Edt_Merc)
                Edt_MercExit();
            else if (watched == Edt_Preco)
                Edt_PrecoExit();
            else if (watched == Edt_perc)
                Edt_percExit();
            else if (watched == Edt_Qtde)
                Edt_QtdeExit();
            else if (watched == Edt_Desconto || watched == Edt_Item)
                CalculaTotalItem();
        });
    }
    if (event->type() == QEvent::KeyPress) {
        // The actions for the entry keys: next box, previous box and save; the fourth is left
        // empty here.
        const TeclasTela teclas{[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                [&] {
                                    // From the product code: only a product its checks accept (the
                                    // exit has not run yet).
                                    const QScopedValueRollback<bool> saindo(saindo_, true);
                                    bool aceito = true;
                                    // Saving by key leaves the focus in the code box, so its exit
                                    // handler has to be called by hand. The flag set above keeps
                                    // the messages and focus moves of the check and of the save
                                    // from starting exit handlers.
                                    if (watched == Edt_Merc)
                                        protegido([&] { aceito = Edt_MercExit(); });
                                    if (aceito)
                                        TFrame21Btn_SalvarClick();
                                },
                                {}};
        if (TeclaDeEntrada(watched, static_cast<QKeyEvent*>(event), teclas))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// A window gets a show event each time it reappears, for instance after being minimised. Only the
// first one may prepare the form; a later one would move the focus while the user is typing.
void TFrm_DetalhesOrcMerc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    // Set before FormShow, since FormShow may open a message and so let further events in.
    mostrado_ = true;
    FormShow();
}

// In include mode the focus starts in the product code. In alter mode DescricoesF2 returns at
// once, so the line's own description stays as it was loaded.
void TFrm_DetalhesOrcMerc::FormShow()
{
    if (Inclusao())
        Edt_Merc->setFocus();
    protegido([&] {
        Edt_Descricao->setEnabled(ParametrosDaLojaAtual().alteraOrc);
        DescricoesF2();
    });
    CalculaTotalItem();
}

// Looks the code up in MERCAD and fills in the description and the maker's code. Alter mode
// accepts without looking, and an empty code is accepted with the boxes cleared, because the save
// is what demands a code. Without a database the answer is false and nothing is told.
bool TFrm_DetalhesOrcMerc::DescricoesF2()
{
    if (!Inclusao())
        return true;
    const QString produto = Edt_Merc->text().trimmed();
    if (produto.isEmpty()) {
        Edt_Descricao->clear();
        Edt_Marca->clear();
        descricaoDe_.clear();
        return true;
    }
    if (!DmQuiroval)
        return false;
    // STATUS is fetched rather than filtered on, so that an inactive product and an unknown code
    // get different messages.
    const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select DESCRMERC, CDMRCFRN, STATUS from MERCAD where CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), produto}});
    const char* recusa = nullptr;
    if (m.isEmpty())
        recusa = "O código do produto não foi encontrado.";
    else if (m.value(QStringLiteral("STATUS")).toString().trimmed() == QLatin1String("I"))
        recusa = "O produto está inativo";
    if (recusa) {
        AvisoUsuario(QString::fromUtf8(recusa), QStringLiteral("OK"), QStringLiteral("I"));
        // Both memories are dropped with the refusal, so the next code typed, even the same one,
        // goes through the whole check again.
        descricaoDe_.clear();
        produtoLido_.clear();
        Edt_Merc->setFocus();
        return false;
    }
    // Filled only when the code has changed. With product A shown and its description typed over,
    // leaving the code box again finds descricaoDe_ equal to A and keeps the typed text; changing
    // to B replaces it.
    if (descricaoDe_ != produto) {
        Edt_Descricao->setText(m.value(QStringLiteral("DESCRMERC")).toString().left(Edt_Descricao->maxLength()));
        edt_CodFabricante->setText(m.value(QStringLiteral("CDMRCFRN")).toString());
        descricaoDe_ = produto;
    }
    return true;
}

// Checks in order: the product itself, its place in the current store, its presence in the quote.
// Only then does it read the store's figures and propose a price. False means that the code was
// refused and the focus set back; a duplicate still gives true.
bool TFrm_DetalhesOrcMerc::Edt_MercExit()
{
    if (!Edt_Merc->isEnabled() || !DmQuiroval)
        return true;
    if (!DescricoesF2())
        return false;
    const QString produto = Edt_Merc->text().trimmed();
    // The key is code plus colour, so changing either reads the product again. An empty code also
    // stops here, as there is nothing to read.
    if (produto.isEmpty() || produto + Edt_Cor->text() == produtoLido_)
        return true;
    if (Frm_principal && !Frm_principal->VerLocalDoProduto(Frm_principal->CodigoEmpresa(), produto)) {
        AvisoUsuario(QStringLiteral("Este produto não foi cadastrado na empresa acima ou esta inativo."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        // Everything tied to the refused code goes, including both memories. Otherwise typing the
        // same code again could pass as already read.
        Edt_Merc->clear();
        Edt_Cor->clear();
        Edt_Descricao->clear();
        descricaoDe_.clear();
        produtoLido_.clear();
        Edt_Merc->setFocus();
        return false;
    }
    // Noted before the duplicate message and the query, so leaving the box again with the same
    // code and colour neither repeats the warning nor reads again, even if the query brought no
    // row.
    produtoLido_ = produto + Edt_Cor->text();
    TFrm_CabOrcVendas* f = Frm_CabOrcVendas;
    if (f) {
        for (const LinhaOrcamento& l : f->Linhas())
            if (l.produto == produto && l.embalagem == Edt_Cor->text().trimmed()) {
                // A warning only: the same product may be quoted twice.
                AvisoUsuario(QStringLiteral("Este produto já está incluso neste orçamento."), QStringLiteral("OK"),
                             QStringLiteral("I"));
                break;
            }
    }
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval);
        // The left join keeps the product's row even when the store has none in MERLOJ; the L
        // columns are then null. With several colours there is one row for each, in colour order.
        q.setSql(QStringLiteral("select M.DESCRMERC, M.CDMRCFRN, L.COR, L.PRBASE, L.DISPONIVEL, L.SDATEST, L.DTINC "
                                "from MERCAD M left join MERLOJ L on L.CDMRC = M.CDMRC and L.LOJA = :LOJA "
                                "where M.CDMRC = :CDMRC order by L.COR"));
        q.setParam(QStringLiteral("LOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : QString());
        q.setParam(QStringLiteral("CDMRC"), produto);
        q.open();
        if (q.eof())
            return;
        // A typed colour selects its own row. With none typed the cursor stays on the first row,
        // and that row's colour is put into the box.
        const QString cor = Edt_Cor->text().trimmed();
        if (!cor.isEmpty())
            q.locate(QStringLiteral("COR"), cor);
        if (cor.isEmpty())
            Edt_Cor->setText(q.fieldByName(QStringLiteral("COR")).asString());
        // With the colour it brought: passing through the code again does not propose the price anew.
        produtoLido_ = produto + Edt_Cor->text();
        const double base = q.fieldByName(QStringLiteral("PRBASE")).asFloat();
        LblPrecoVenda->setText(br::formatFloat(QStringLiteral("###,##0.00"), base));
        LblAt->setText(br::date(q.fieldByName(QStringLiteral("DTINC")).asDate()));
        if (Frm_principal) {
            LblEstMinimo->setText(Frm_principal->AplicaDecimal(q.fieldByName(QStringLiteral("DISPONIVEL")).asFloat()));
            LblEstAtual->setText(Frm_principal->AplicaDecimal(q.fieldByName(QStringLiteral("SDATEST")).asFloat()));
        }
        // A new line is offered at the base price less the client's discount (of 1 % or more).
        if (Inclusao()) {
            const double desconto = f ? br::leNumero(f->edt_DescontoCliente->text()).value_or(0) : 0;
            // Base 100 with a client discount of 10 gives 100 - 100 * 10 / 100 = 90. A discount of
            // 0,5 is under the limit: the price stays 100 and the stored figure is 0, which keeps
            // Edt_PrecoExit from warning about any price of zero or more.
            PrecoComDescontoCliente = desconto >= 1 ? base - base * desconto / 100 : 0;
            Edt_Preco->setText(br::formatFloat(QStringLiteral("###,##0.00"), desconto >= 1 ? PrecoComDescontoCliente : base));
            // The proposed price is a new starting point, so the percentage may be applied to it
            // again.
            percAplicado_.clear();
        }
        CalculaTotalItem();
    });
    return true;
}

// Opens the product lookup, then runs the same check as leaving the code box. A disabled code box
// means that the product is fixed, so nothing opens.
void TFrm_DetalhesOrcMerc::BtnMercClick()
{
    if (!DmQuiroval || !Edt_Merc->isEnabled())
        return;
    // Started by the button: every active product of the store; otherwise the code typed.
    const bool doBotao = sender() == BtnMerc;
    const QString codigo = Edt_Merc->text().trimmed();
    QString sql = QStringLiteral(
        "select MERLOJ.*, MERCAD.DESCRMERC, FORNEC.FANTASIAFORNEC, MERCAD.CDMRCFRN, MERCAD.VALIDADE, "
        "MERCAD.MARCA as MARCAMERCAD, IMPOSTOMERC.IPI, MERCAD.CDSGRUP, MERCAD.EXERCITO, MERCAD.CIVIL, MERCAD.FEDERAL, "
        "MERCAD.ATUALIZADO, MERCAD.DATAATUALIZADO from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC "
        "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN left join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCAD.CDMRC "
        "where MERLOJ.STATUS = 'A' and MERLOJ.LOJA = :LOJA");
    // The same condition decides on the SQL text here and on the CDMRC parameter below. The two
    // have to stay together, or the query would have a parameter without a value or a value
    // without a parameter.
    const bool filtra = !doBotao && !codigo.isEmpty();
    if (filtra)
        sql += QStringLiteral(" and MERLOJ.CDMRC = :CDMRC");
    // The query belongs to the data module, not to this dialog. The lookup works on this same
    // object, which is why the chosen row can be read from it afterwards.
    Query* produtos = DmQuiroval->Qr_MerlojAtivas;
    BuscaTelaCampo busca;
    busca.consulta = produtos;
    busca.sql = sql;
    busca.tabela = QStringLiteral("MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC "
                                  "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN "
                                  "left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO "
                                  "left join SUBGRUPO on SUBGRUPO.CDSGRUPO = MERCAD.CDSGRUP "
                                  "left join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCAD.CDMRC");
    busca.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Ref"), 60},
                     {QStringLiteral("CDMRCFRN"), QStringLiteral("Cód.Fornecedor"), 95},
                     {QStringLiteral("COR"), QStringLiteral("Embalagem"), 50},
                     {QStringLiteral("VALIDADE"), QStringLiteral("Dt.Validade"), 80},
                     {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 280},
                     {QStringLiteral("MARCAMERCAD"), QStringLiteral("Marca"), 90},
                     {QStringLiteral("PRBASE"), QStringLiteral("Pr.Unit"), 80},
                     {QStringLiteral("SDATEST"), QStringLiteral("Estoque"), 50},
                     {QStringLiteral("DISPONIVEL"), QStringLiteral("Disp"), 50},
                     {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor"), 90},
                     {QStringLiteral("DTINC"), QStringLiteral("Data Ult.Alt.Custo"), 100},
                     {QStringLiteral("EXERCITO"), QStringLiteral("Exercito"), 50},
                     {QStringLiteral("CIVIL"), QStringLiteral("Civil"), 40},
                     {QStringLiteral("FEDERAL"), QStringLiteral("Federal"), 50},
                     {QStringLiteral("ATUALIZADO"), QStringLiteral("Preços Atualizados"), 100},
                     {QStringLiteral("DATAATUALIZADO"), QStringLiteral("Dt.Atualizacao"), 100}};
    busca.chave = QStringLiteral("CDMRC");
    busca.descricao = QStringLiteral("descrmerc");
    // With this caption the lookup colours its rows by stock.
    busca.titulo = QStringLiteral("Pesquisa em Produtos");
    busca.nomeTabela = QStringLiteral("MERCAD");
    busca.entradaInclusao = QStringLiteral("Produtos");
    QLabel descricao;
    protegido([&] {
        produtos->close();
        produtos->setSql(sql);
        produtos->setParam(QStringLiteral("LOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : QString());
        if (filtra)
            produtos->setParam(QStringLiteral("CDMRC"), codigo);
        Edt_Merc->setFocus();
        AbreBusca(busca, Edt_Merc, &descricao, new TFrm_DetalhesMrc);
        // Copies price and colour only when the query is open and stands on a row. In include mode
        // Edt_MercExit then replaces this PRUNIT price with the base price less the client's
        // discount; in alter mode it stays.
        if (produtos->active() && !produtos->isEmpty() && produtos->recNo() >= 0) {
            Edt_Preco->setText(br::formatFloat(QStringLiteral("###,##0.00"), produtos->fieldByName(QStringLiteral("PRUNIT")).asFloat()));
            Edt_Cor->setText(produtos->fieldByName(QStringLiteral("COR")).asString());
        }
    });
    // Forces a fresh read even when the lookup returned the code already shown.
    produtoLido_.clear();
    Edt_MercExit();
    Edt_Qtde->setFocus();
}

// Readies the dialog for the next line after an include save: the boxes, the product figures and
// the memories all go back to their starting state. precoAntesDoPerc_ can stay, since an empty
// percAplicado_ makes Edt_percExit set it anew before using it.
void TFrm_DetalhesOrcMerc::Limpa()
{
    for (QLineEdit* e : {Edt_Merc, Edt_Item, Edt_Cor, Edt_Descricao, Edt_Marca, edt_CodFabricante, edt_Dif})
        e->clear();
    for (QLabel* l : {LblAt, LblPrecoVenda, LblEstMinimo, LblEstAtual})
        l->clear();
    // The delivery term is not emptied but goes back to the quote form's default.
    edt_PrazoEntrega->setText(Frm_CabOrcVendas ? Frm_CabOrcVendas->PrazoEntregaPadrao : QString());
    Edt_Qtde->setText(QStringLiteral("0"));
    Edt_Preco->setText(QStringLiteral("0,00"));
    Edt_Desconto->setText(QStringLiteral("0,00"));
    Edt_perc->setText(QStringLiteral("0,00"));
    edt_TotalItem->setText(QStringLiteral("0,00"));
    percAplicado_.clear();
    PrecoComDescontoCliente = 0;
    // Without this the same product typed for the next line would count as already read and would
    // bring neither price nor description.
    produtoLido_.clear();
    descricaoDe_.clear();
    Edt_Merc->setFocus();
}

// Checks the boxes from top to bottom and stops at the first one that fails, with the focus in it.
// Then it fills one LinhaOrcamento and either appends it and empties the dialog, or replaces the
// current line and closes.
void TFrm_DetalhesOrcMerc::TFrame21Btn_SalvarClick()
{
    struct Falta { QLineEdit* edit; bool falta; const char* mensagem; };
    const Falta faltas[] = {
        {Edt_Merc, Edt_Merc->text().trimmed().isEmpty(), "O código do produto não foi informado."},
        {Edt_Descricao, Edt_Descricao->text().trimmed().isEmpty(), "A descrição deste produto não foi informada."},
        {Edt_Qtde, NumeroDetalhesOrcMerc(Edt_Qtde) <= 0, "A quantidade não foi informada."},
        {Edt_Preco, NumeroDetalhesOrcMerc(Edt_Preco) <= 0, "O preço  não foi informado."},
    };
    for (const Falta& f : faltas) {
        // A text that is no number is told as such, not as a missing quantity or price.
        if ((f.edit == Edt_Qtde || f.edit == Edt_Preco) && !LeNumeroDoCampo(f.edit))
            return;
        if (f.falta) {
            QApplication::beep();
            AvisoUsuario(QString::fromUtf8(f.mensagem), QStringLiteral("OK"), QStringLiteral("I"));
            f.edit->setFocus();
            return;
        }
    }
    // The hidden discount is saved too, so it has to be a number as well; 0 is accepted.
    if (!LeNumeroDoCampo(Edt_Desconto))
        return;
    TFrm_CabOrcVendas* f = Frm_CabOrcVendas;
    // Without the quote form there is nowhere to put the line: the dialog stays open with its
    // contents.
    if (!f)
        return;
    LinhaOrcamento l;
    l.produto = Edt_Merc->text().trimmed();
    l.embalagem = Edt_Cor->text().trimmed();
    l.descricao = Edt_Descricao->text().trimmed();
    l.marca = Edt_Marca->text().trimmed();
    l.codigoFabricante = edt_CodFabricante->text().trimmed();
    l.prazoEntrega = edt_PrazoEntrega->text().trimmed();
    l.quantidade = NumeroDetalhesOrcMerc(Edt_Qtde);
    l.prUnit = NumeroDetalhesOrcMerc(Edt_Preco);
    l.desconto = NumeroDetalhesOrcMerc(Edt_Desconto);
    l.dif = NumeroDetalhesOrcMerc(edt_Dif);
    bool ok = false;
    // An empty or non-numeric item leaves ok false, and a number is then chosen below according to
    // the mode.
    const int item = Edt_Item->text().trimmed().toInt(&ok);
    if (Inclusao()) {
        const QList<LinhaOrcamento> linhas = f->Linhas();
        int maior = 0;
        for (const LinhaOrcamento& existente : linhas)
            maior = std::max(maior, existente.seqCadastro);
        // One above the highest number in use, not the count of lines: with 1, 2 and 4 left in the
        // quote the new line gets 5, where counting would give 4 a second time.
        l.seqCadastro = maior + 1;
        l.item = ok ? item : f->ItemLivre(l.seqCadastro);
        f->AdicionaLinha(l);
        Limpa();
    } else {
        const QList<LinhaOrcamento> linhas = f->Linhas();
        const int atual = f->ClientDataSet->recNo();
        // recNo is used as an index into Linhas, so that list must keep the order of the table.
        // The line keeps its own sequence number when altered; 1 is used only when there is no
        // current row.
        l.seqCadastro = atual >= 0 && atual < linhas.size() ? linhas[atual].seqCadastro : 1;
        l.item = ok ? item : l.seqCadastro;
        f->AlteraLinhaAtual(l);
        accept();
    }
}

// Drops only what is in the boxes. Lines appended by earlier saves are already in the quote form
// and stay there.
void TFrm_DetalhesOrcMerc::TFrame21_SairGrpClick()
{
    reject();
}

// The discount is per unit: price 10, discount 1 and quantity 3 give (10 - 1) * 3 = 27. The price
// difference compares the typed price with the base and leaves the unit discount out. If one of
// the four texts is no number, both results keep their previous values.
void TFrm_DetalhesOrcMerc::CalculaTotalItem()
{
    const auto preco = br::leNumero(Edt_Preco->text());
    const auto desconto = br::leNumero(Edt_Desconto->text());
    const auto qtde = br::leNumero(Edt_Qtde->text());
    // The base price is read back from the label, so the label must hold nothing but a number in
    // the format that leNumero reads.
    const auto base = br::leNumero(LblPrecoVenda->text());
    if (!preco || !desconto || !qtde || !base)
        return;
    edt_TotalItem->setText(br::number((*preco - *desconto) * *qtde, 2, false));
    edt_Dif->setText(br::formatFloat(QStringLiteral("###,##0.00"), TFrm_principal::PercentualDiferenca(*base, *preco)));
}

// Formats the price and warns when it is below the client's discounted price or below cost. Both
// are warnings only: the price stays and can be saved. A text that is no number is left as typed
// for the save to refuse.
void TFrm_DetalhesOrcMerc::Edt_PrecoExit()
{
    if (Edt_Preco->text().trimmed().isEmpty())
        Edt_Preco->setText(QStringLiteral("0,00"));
    const std::optional<double> preco = br::leNumero(Edt_Preco->text());
    if (!preco)
        return;
    Edt_Preco->setText(br::formatFloat(QStringLiteral("###,##0.00"), *preco));
    if (*preco < PrecoComDescontoCliente)
        AvisoUsuario(QStringLiteral("O preço digitado está inferior ao preço com desconto do cliente\n"
                                    "Preco com desconto do cliente: ")
                         + br::formatFloat(QStringLiteral("###,##0.00"), PrecoComDescontoCliente)
                         + QStringLiteral("\nPreco digitado: ") + Edt_Preco->text(),
                     QStringLiteral("OK"), QStringLiteral("I"));
    if (DmQuiroval) {
        const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                         QStringLiteral("select CUSTO from MERCAD where STATUS = 'A' and CDMRC = :CDMRC"),
                                         {{QStringLiteral("CDMRC"), Edt_Merc->text().trimmed()}});
        if (!m.isEmpty() && *preco < dbvalue::toDouble(m.value(QStringLiteral("CUSTO"))))
            AvisoUsuario(QStringLiteral("O preço digitado, está inferior ao preço de custo."), QStringLiteral("OK"),
                         QStringLiteral("I"));
    }
    CalculaTotalItem();
}

// Turns the percentage into a new unit price, counted from the price before any percentage. With
// 100 in the box, 10 gives 90; changing it to 20 gives 80, not 72; going back to 0 restores 100.
void TFrm_DetalhesOrcMerc::Edt_percExit()
{
    if (Edt_perc->text().trimmed().isEmpty())
        Edt_perc->setText(QStringLiteral("0,00"));
    const std::optional<double> perc = br::leNumero(Edt_perc->text());
    if (!perc)
        return;
    // Formatted before the comparison below, so "10" and "10,00" count as the same percentage.
    Edt_perc->setText(br::formatFloat(QStringLiteral("###,##0.00"), *perc));
    // Applied once to the price it was first applied to: leaving the field again with the same
    // percentage does not take it off a second time (100 -> 90, never 81).
    if (Edt_perc->text() == percAplicado_ || (percAplicado_.isEmpty() && *perc == 0))
        return CalculaTotalItem();
    const std::optional<double> preco = br::leNumero(Edt_Preco->text());
    if (!preco)
        return;
    // Only the first percentage records the starting price. Recording it on later changes would
    // stack one percentage on another.
    if (percAplicado_.isEmpty())
        precoAntesDoPerc_ = *preco;
    // The percentage is already in the price; a unit discount left here would be taken off a
    // second time in the total.
    Edt_Desconto->setText(QStringLiteral("0,00"));
    Edt_Preco->setText(br::number(precoAntesDoPerc_ - precoAntesDoPerc_ * *perc / 100, 2, false));
    // Zero empties the memory: the price is back at its start, and the next percentage records
    // whatever price is there then.
    percAplicado_ = *perc == 0 ? QString() : Edt_perc->text();
    CalculaTotalItem();
}

// Sends the focus back when the quantity is missing. Only the blank, "0" and "0,00" texts are
// caught here; other forms of zero, such as "0,000", are refused by the save, which compares the
// number.
void TFrm_DetalhesOrcMerc::Edt_QtdeExit()
{
    const QString t = Edt_Qtde->text().trimmed();
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("0,00")) {
        AvisoUsuario(QStringLiteral("A quantidade não foi informada."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Qtde->setFocus();
        return;
    }
    // In the store's quantity decimals: a whole-number view would save 2,5 as 3.
    const std::optional<double> qtde = br::leNumero(t);
    if (qtde && Frm_principal)
        Edt_Qtde->setText(Frm_principal->AplicaDecimal(*qtde));
    CalculaTotalItem();
}
