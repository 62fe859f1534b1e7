/*
 * Builds or alters one product line for the quote form Frm_CabOrcVendas1. Leaving the product code
 * checks it against the product table, the store and the quote, then PegaPrecoUnitario proposes
 * the price from the client's price column. Two dynamic properties carry the state between calls:
 * "lido" on Edt_Merc is the code last priced, and "produto" on Edt_Descricao is the code whose
 * description is shown; whoever empties the boxes has to reset both. The window title picks
 * include or alter mode and must be set before the first show.
 */
#include "orders/Unt_DetalhesOrcMerc1.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/CamposTitulo.h"
#include "orders/RegrasOrcamentos.h"
#include "orders/Unt_CabOrcVendas.h"
#include "orders/Unt_CabOrcVendas1.h"
#include "db/BrLocale.h"
#include "orders/Unt_EscolhePrecoVenda.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

TFrm_DetalhesOrcMerc1* Frm_DetalhesOrcMerc1 = nullptr;

namespace {

// Without the main form there is no current store, and "001" stands in for it.
QString LojaDetalhesOrcMerc1()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QStringLiteral("001");
}

} // namespace

// Builds the boxes at fixed coordinates and connects the buttons. The global pointer is not set
// here; whoever creates the dialog does that.
TFrm_DetalhesOrcMerc1::TFrm_DetalhesOrcMerc1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesOrcMerc1"));
    setFixedSize(560, 230);
    new TGuardaJanela(this);
    RotuloEm(this, QStringLiteral("Produto"), 10, 10);
    // As long as a product code: the lookup writes whole codes into it.
    Edt_Merc = CaixaEm(this, "Edt_Merc", 10, 28, 130, 14, this);
    BtnMerc = new QToolButton(this);
    BtnMerc->setObjectName(QStringLiteral("BtnMerc"));
    BtnMerc->setText(QStringLiteral("..."));
    BtnMerc->setGeometry(142, 28, 24, 22);
    // Clicking it leaves the focus where it was, so the click does not run the exit check on a
    // half-typed code before the lookup opens.
    BtnMerc->setFocusPolicy(Qt::NoFocus);
    RotuloEm(this, QStringLiteral("Descrição"), 10, 58);
    Edt_Descricao = CaixaEm(this, "Edt_Descricao", 10, 76, 400, 40, this);
    RotuloEm(this, QStringLiteral("Marca"), 420, 58);
    Edt_Marca = CaixaEm(this, "Edt_Marca", 420, 76, 130, 20, this);
    RotuloEm(this, QStringLiteral("Quantidade"), 10, 106);
    Edt_Qtde = CaixaEm(this, "Edt_Qtde", 10, 124, 110, 0, this);
    RotuloEm(this, QStringLiteral("Preço unitário"), 130, 106);
    Edt_Preco = CaixaEm(this, "Edt_Preco", 130, 124, 110, 0, this);
    BtnTabPrecos = new QToolButton(this);
    BtnTabPrecos->setObjectName(QStringLiteral("BtnTabPrecos"));
    BtnTabPrecos->setText(QStringLiteral("$"));
    BtnTabPrecos->setGeometry(242, 124, 24, 22);
    BtnTabPrecos->setToolTip(QStringLiteral("Clique para selecionar o preço de venda deste produto"));
    // It has to take the focus on a click: Edt_PrecoExit recognises by this that the user is going
    // to the price choice and holds back its cost warning.
    BtnTabPrecos->setFocusPolicy(Qt::ClickFocus);
    auto* rotuloDesconto = RotuloEm(this, QStringLiteral("Desconto"), 280, 106);
    Edt_Desconto = CaixaEm(this, "Edt_Desconto", 280, 124, 110, 0, this);
    rotuloDesconto->hide();
    Edt_Desconto->hide();
    // These start as "0,00" so that they are readable numbers from the beginning. The hidden
    // discount needs this too, because the save refuses to go on without a number in it.
    for (QLineEdit* e : {Edt_Qtde, Edt_Preco, Edt_Desconto}) {
        e->setText(QStringLiteral("0,00"));
        AceitaSoNumeros(e, true);
    }
    for (QLineEdit* e : {Edt_Merc, Edt_Descricao, Edt_Marca})
        ForcaMaiusculas(e);
    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 230 - 49, 560, 49);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_DetalhesOrcMerc1::Btn_SalvarGrpClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &QDialog::reject);
    connect(BtnMerc, &QToolButton::clicked, this, &TFrm_DetalhesOrcMerc1::MenuItem2Click);
    connect(BtnTabPrecos, &QToolButton::clicked, this, &TFrm_DetalhesOrcMerc1::BtnTabPrecosClick);
}

TFrm_DetalhesOrcMerc1::~TFrm_DetalhesOrcMerc1()
{
    // Left alone when it already points to a newer dialog.
    if (Frm_DetalhesOrcMerc1 == this)
        Frm_DetalhesOrcMerc1 = nullptr;
}

// Any title that does not start with "Inclu" counts as alter mode. It is read anew on each call,
// so the title must not change while the dialog is open.
bool TFrm_DetalhesOrcMerc1::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

void TFrm_DetalhesOrcMerc1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later show events, such as the one after minimising, must not move the focus or repeat the
    // checks.
    if (mostrado_)
        return;
    mostrado_ = true;
    FormShow();
}

// Whether the description can be typed over is decided once, from the store's parameters. In alter
// mode DescricoesF2 returns at once and the loaded line stays untouched.
void TFrm_DetalhesOrcMerc1::FormShow()
{
    protegido([&] {
        Edt_Descricao->setEnabled(ParametrosDaLojaAtual().alteraOrc);
        if (Inclusao())
            Edt_Merc->setFocus();
        DescricoesF2();
    });
}

// Runs the exit handlers, opens the lookup with F3 from the code box and routes the entry keys. An
// emptied quantity or discount goes back to "0,00", so the boxes hold a number again.
bool TFrm_DetalhesOrcMerc1::eventFilter(QObject* watched, QEvent* event)
{
    CorDeEdicaoOrcamento(watched, event);
    if (event->type() == QEvent::FocusOut && !saindo_) {
        // Messages and focus changes inside a handler cause further FocusOut events; the flag
        // keeps them from starting another handler.
        const QScopedValueRollback<bool> saindo(saindo_, true);
        if (watched == Edt_Merc)
            protegido([&] { Edt_MercExit(); });
        else if (watched == Edt_Preco)
            protegido([&] { Edt_PrecoExit(); });
        else if ((watched == Edt_Qtde || watched == Edt_Desconto) && static_cast<QLineEdit*>(watched)->text().trimmed().isEmpty())
            static_cast<QLineEdit*>(watched)->setText(QStringLiteral("0,00"));
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_F3 && watched == Edt_Merc) {
            MenuItem2Click();
            return true;
        }
        const TeclasTela teclas{[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                [this] {
                                    // Starts as false, so a check that is cut short before giving
                                    // its answer does not lead to a save. The check runs whichever
                                    // box has the focus.
                                    bool aceito = false;
                                    protegido([&] { aceito = DescricoesF2(); });
                                    if (aceito)
                                        Btn_SalvarGrpClick();
                                },
                                [this] { reject(); }};
        if (TeclaDeEntrada(watched, tecla, teclas))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Fills the description for a new code; alter mode accepts without looking. An unknown code, an
// inactive product and a product with a blank description all end in the same refusal, because the
// query takes only active rows and the test is on the text.
bool TFrm_DetalhesOrcMerc1::DescricoesF2()
{
    if (!Inclusao())
        return true;
    const QString produto = Edt_Merc->text().trimmed();
    if (produto.isEmpty()) {
        Edt_Descricao->clear();
        // Forgets the code along with the text, so typing that code again brings its description
        // back.
        Edt_Descricao->setProperty("produto", QString());
        return true;
    }
    const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select DESCRMERC, CDMRCFRN from MERCAD where CDMRC = :CDMRC and STATUS = 'A'"),
                                     {{QStringLiteral("CDMRC"), produto}});
    const QString descricao = m.value(QStringLiteral("DESCRMERC")).toString().trimmed();
    if (descricao.isEmpty()) {
        AvisoUsuario(QStringLiteral("O código do produto não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Descricao->clear();
        Edt_Merc->setFocus();
        return false;
    }
    // A description typed over (ALTERAORC "S") stays while the code is the same.
    if (Edt_Descricao->property("produto").toString() != produto) {
        Edt_Descricao->setText(descricao.left(Edt_Descricao->maxLength()));
        Edt_Marca->setText(m.value(QStringLiteral("CDMRCFRN")).toString().left(Edt_Marca->maxLength()));
        Edt_Descricao->setProperty("produto", produto);
    }
    return true;
}

// Checks the code and, once it is accepted, proposes its price. Unlike the description, the price
// is asked for only once per code: with "lido" equal to the code it returns early, and a price
// typed by hand survives leaving the box again.
void TFrm_DetalhesOrcMerc1::Edt_MercExit()
{
    if (!Edt_Merc->isEnabled() || !DescricoesF2())
        return;
    const QString produto = Edt_Merc->text().trimmed();
    if (produto.isEmpty() || Edt_Merc->property("lido").toString() == produto)
        return;
    if (Frm_principal && !Frm_principal->VerLocalDoProduto(LojaDetalhesOrcMerc1(), produto)) {
        AvisoUsuario(QStringLiteral("Este produto não foi cadastrado na empresa acima."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Merc->clear();
        Edt_Descricao->clear();
        // The box is now empty, so the mark must go too; otherwise the same code typed again would
        // be accepted without its description.
        Edt_Descricao->setProperty("produto", QString());
        Edt_Merc->setFocus();
        return;
    }
    // A product already in the quote is refused here, not just warned about. In alter mode the
    // test is skipped, since the line being altered is itself in the quote.
    if (Inclusao() && Frm_CabOrcVendas1 && Frm_CabOrcVendas1->TemProduto(produto)) {
        AvisoUsuario(QStringLiteral("Este produto já está incluso neste orçamento."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Merc->clear();
        Edt_Descricao->clear();
        Edt_Descricao->setProperty("produto", QString());
        Edt_Merc->setFocus();
        return;
    }
    // Marked only after every check has passed, so a refused code is checked again the next time.
    Edt_Merc->setProperty("lido", produto);
    PegaPrecoUnitario();
}

// Proposes the unit price for the code in the box and overwrites what was there. If no active
// product is found, the box keeps its value.
void TFrm_DetalhesOrcMerc1::PegaPrecoUnitario()
{
    // The stored client's price table; a new quote has no client and takes PRVENDA1.
    QString coluna = ColunaPrecoDoCliente(QString());
    if (Frm_CabOrcVendas1 && !Frm_CabOrcVendas1->ClienteDoOrcamento.isNull())
        coluna = ColunaPrecoDoCliente(BuscaLinha(DmQuiroval->DbQuiroval,
                                                 QStringLiteral("select CDPRECO from CLIENTES where CDCLIE = :CDCLIE"),
                                                 {{QStringLiteral("CDCLIE"), Frm_CabOrcVendas1->ClienteDoOrcamento}})
                                          .value(QStringLiteral("CDPRECO"))
                                          .toString());
    // The column's name comes from the fixed table, never from the stored text.
    const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select ") + coluna +
                                         QStringLiteral(" as PRECO, PRVENDA1 from MERCAD where CDMRC = :CDMRC and STATUS = 'A'"),
                                     {{QStringLiteral("CDMRC"), Edt_Merc->text().trimmed()}});
    if (m.isEmpty())
        return;
    // The test is on the formatted text, so a price that rounds to zero counts as missing: 0,004
    // becomes "0,00" and PRVENDA1 is taken, just as for an empty column.
    QString preco = br::formatFloat(QStringLiteral("###,##0.00"), dbvalue::toDouble(m.value(QStringLiteral("PRECO"))));
    if (preco == QLatin1String("0,00"))
        preco = br::formatFloat(QStringLiteral("###,##0.00"), dbvalue::toDouble(m.value(QStringLiteral("PRVENDA1"))));
    Edt_Preco->setText(preco);
}

// Warns about a price below cost but neither changes nor refuses it. A blank becomes "0,00", which
// the save then refuses.
void TFrm_DetalhesOrcMerc1::Edt_PrecoExit()
{
    if (Edt_Preco->text().trimmed().isEmpty())
        Edt_Preco->setText(QStringLiteral("0,00"));
    if (QApplication::focusWidget() == BtnTabPrecos)
        return;
    const std::optional<double> preco = br::leNumero(Edt_Preco->text());
    const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select CUSTO from MERCAD where STATUS = 'A' and CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), Edt_Merc->text().trimmed()}});
    if (preco && !m.isEmpty() && *preco < dbvalue::toDouble(m.value(QStringLiteral("CUSTO"))))
        AvisoUsuario(QStringLiteral("O preço digitado, está inferior ao preço de custo."), QStringLiteral("OK"),
                     QStringLiteral("I"));
}

// Opens the product lookup for the current store, from the button or from F3. It offers only
// active products marked for sale, then treats the result as if the code had been typed.
void TFrm_DetalhesOrcMerc1::MenuItem2Click()
{
    if (!Edt_Merc->isEnabled())
        return;
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Produtos;
    const QString juncao = QStringLiteral("MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC "
                                          "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN");
    const QString condicao = QStringLiteral("where MERLOJ.LOJA = :LOJA and MERCAD.VENDASN = 'S' and MERCAD.STATUS = 'A'");
    busca.sql = QStringLiteral("select MERCAD.CDMRC, MERCAD.DESCRMERC, FORNEC.FANTASIAFORNEC from ") + juncao +
                QLatin1Char(' ') + condicao;
    busca.tabela = juncao;
    busca.campos = QStringLiteral("MERCAD.CDMRC, MERCAD.DESCRMERC, FORNEC.FANTASIAFORNEC");
    busca.condicao = condicao;
    busca.parametros = {{QStringLiteral("LOJA"), LojaDetalhesOrcMerc1()}};
    busca.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 117},
                     {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 620},
                     {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor"), 140}};
    busca.chave = QStringLiteral("CDMRC");
    busca.titulo = QStringLiteral("Produtos");
    busca.tituloPesquisa = QStringLiteral("Pesquisa em produtos");
    // A local label that the user never sees; in include mode the description box is filled by the
    // check below.
    QLabel semRotulo;
    protegido([&] { AbreBusca(busca, Edt_Merc, &semRotulo); });
    // Clears the mark so that choosing the same code again also proposes its price again.
    Edt_Merc->setProperty("lido", QString());
    {
        // The check may open messages or move the focus, and the flag keeps that from running the
        // exit handler a second time. The inner block ends the guard before the focus goes on to
        // the next box.
        const QScopedValueRollback<bool> saindo(saindo_, true);
        protegido([&] { Edt_MercExit(); });
    }
    (Edt_Descricao->isEnabled() ? Edt_Descricao : Edt_Marca)->setFocus();
}

void TFrm_DetalhesOrcMerc1::BtnTabPrecosClick()
{
    EscolhePrecoVenda(Edt_Merc->text().trimmed(), Edt_Preco);
}

// Readies the dialog for the next line after an include save.
void TFrm_DetalhesOrcMerc1::Limpa()
{
    Edt_Merc->setEnabled(true);
    BtnMerc->setEnabled(true);
    for (QLineEdit* e : {Edt_Merc, Edt_Descricao, Edt_Marca})
        e->clear();
    for (QLineEdit* e : {Edt_Qtde, Edt_Preco, Edt_Desconto})
        e->setText(QStringLiteral("0,00"));
    // If the mark stayed, the same code typed for the next line would count as already read and
    // get past the refusal of duplicates.
    Edt_Merc->setProperty("lido", QString());
    Edt_Descricao->setProperty("produto", QString());
    Edt_Merc->setFocus();
}

// Stops at the first box that fails, with the focus in it. Otherwise it passes one LinhaOrcamento
// to the quote form, then empties the dialog in include mode or closes it in alter mode. Item and
// sequence numbers are not set here.
void TFrm_DetalhesOrcMerc1::Btn_SalvarGrpClick()
{
    auto numero = [](const QLineEdit* e) { return br::leNumero(e->text()).value_or(0); };
    struct Falta { QLineEdit* edit; bool falta; const char* mensagem; };
    const Falta faltas[] = {
        {Edt_Merc, Edt_Merc->text().trimmed().isEmpty(), "O código do produto não foi informado."},
        {Edt_Descricao, Edt_Descricao->text().trimmed().isEmpty(), "A descrição deste produto não foi informada."},
        // A quantity or price that is no number is refused too, never saved as 0.
        {Edt_Qtde, numero(Edt_Qtde) <= 0, "A quantidade não foi informada."},
        {Edt_Preco, numero(Edt_Preco) <= 0, "O preço  não foi informado."},
    };
    for (const Falta& f : faltas) {
        // A text that is no number is told as such, not as a missing quantity or price.
        if ((f.edit == Edt_Qtde || f.edit == Edt_Preco) && !LeNumeroDoCampo(f.edit))
            return;
        if (f.falta) {
            AvisoUsuario(QString::fromUtf8(f.mensagem), QStringLiteral("OK"), QStringLiteral("I"));
            f.edit->setFocus();
            return;
        }
    }
    if (!LeNumeroDoCampo(Edt_Desconto))
        return;
    TFrm_CabOrcVendas1* cab = Frm_CabOrcVendas1;
    // Without the quote form nothing is saved and the dialog stays open.
    if (!cab)
        return;
    LinhaOrcamento l;
    l.produto = Edt_Merc->text().trimmed();
    l.descricao = Edt_Descricao->text().trimmed();
    // An altered line keeps a longer description of the quote form unless it was typed over.
    const QString completa = Edt_Descricao->property("completa").toString();
    // The box may hold just the start of a longer text. If "completa" begins with what is shown
    // and the user has not typed in the box, the whole text is saved. An empty "completa" cannot
    // begin with a description, which is required above, so the box's text is then used.
    if (!Inclusao() && !Edt_Descricao->isModified() && completa.startsWith(l.descricao))
        l.descricao = completa.trimmed();
    // Only the first ten characters go into the line, even though the box can show more.
    l.marca = Edt_Marca->text().trimmed().left(10);
    l.quantidade = numero(Edt_Qtde);
    l.prUnit = numero(Edt_Preco);
    l.desconto = br::leNumero(Edt_Desconto->text()).value_or(0);
    if (Inclusao()) {
        cab->AdicionaLinha(l);
        Limpa();
    } else {
        cab->AlteraLinhaAtual(l);
        accept();
    }
}
