/*
 * Edits one sale item in a dialog and writes it to the header form's in-memory item table, either
 * as a new row or over the current one. The window title decides which, and nothing here loads the
 * current row into the edits, so the opener sets the title and fills the fields first. Leaving the
 * product field looks up its description, then its price and commission, then the total. Saving
 * checks the entry before Insere touches the table. The avisando_ flag is shared by these paths
 * and keeps focus changes caused by notices and pickers from running the exit handlers again.
 */
#include "sales/Unt_DetalhesMercVendasT.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/senha.h"
#include "core/ValorDaLinha.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "orders/RegrasOrcamentos.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "sales/Unt_DetalhesCabVendas.h"
#include "sales/Unt_DetalhesCabVendasT.h"
#include "orders/Unt_EscolhePrecoVenda.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

// The form deletes itself on close, so this pointer is only good while the window exists; the
// destructor sets it back to null.
TFrm_DetalhesMercVendasT* Frm_DetalhesMercVendasT = nullptr;

namespace {

// Two decimals with Brazilian separators: 1234.5 becomes "1.234,50". PegaPrecoUnitario compares
// this text with "0,00", so the format and that test must change together.
QString MoedaMercVendasT(double valor)
{
    return br::formatFloat(QStringLiteral("###,##0.00"), valor);
}

// A figure as typed; none when it is no number ("1,2,3", "--1").
std::optional<double> NumeroMercVendasT(const QString& texto)
{
    return br::leNumero(texto.trimmed());
}

// True for blank text and for a readable zero such as "0,00". Text that is no number gives false,
// so a caller that must refuse "1,2,3" has to test NumeroMercVendasT as well.
bool ZeroMercVendasT(const QString& texto)
{
    const std::optional<double> n = NumeroMercVendasT(texto);
    return texto.trimmed().isEmpty() || (n && *n == 0);
}

QLabel* RotuloMercVendasT(QWidget* pai, const QString& texto, int x, int y)
{
    auto* l = new QLabel(texto, pai);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// A money edit that starts at zero with two decimals; the parent widget owns it.
TCurencyEdit* MoedaEditMercVendasT(QWidget* pai, const char* nome, int x, int y)
{
    auto* e = new TCurencyEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDecimalPlaces(2);
    e->setValue(0);
    e->setGeometry(x, y, 110, 22);
    return e;
}

} // namespace

// The header form is held by reference and used up to closeEvent, so it must outlive this dialog.
TFrm_DetalhesMercVendasT::TFrm_DetalhesMercVendasT(TFrm_DetalhesCabVendasT& cabecalho, QWidget* parent)
    : QDialog(parent), cabecalho_(cabecalho)
{
    setObjectName(QStringLiteral("Frm_DetalhesMercVendasT"));
    // This default title does not start with "Inclu", so the form changes the current row unless
    // the opener gives it another title.
    setWindowTitle(QStringLiteral("Cadastro de mercadorias"));
    new TGuardaJanela(this);
    RotuloMercVendasT(this, QStringLiteral("Produto"), 12, 8);
    Edt_Mercadoria = new QLineEdit(this);
    Edt_Mercadoria->setObjectName(QStringLiteral("Edt_Mercadoria"));
    Edt_Mercadoria->setMaxLength(kDigitosCodigoProduto);
    Edt_Mercadoria->setGeometry(12, 24, 130, 22);
    ForcaMaiusculas(Edt_Mercadoria);
    BtnProduto = CriaBotaoTela(this, "BtnProduto", QStringLiteral("..."));
    BtnProduto->setGeometry(144, 24, 24, 22);
    LblMercadoria = CriaRotuloTela(this, "LblMercadoria", 300);
    LblMercadoria->setGeometry(172, 24, 420, 22);
    RotuloMercVendasT(this, QStringLiteral("Lote"), 12, 54);
    Edt_Lote = new QLineEdit(this);
    Edt_Lote->setObjectName(QStringLiteral("Edt_Lote"));
    Edt_Lote->setMaxLength(15);
    Edt_Lote->setGeometry(12, 70, 130, 22);
    RotuloMercVendasT(this, QStringLiteral("Quantidade"), 160, 54);
    // A plain edit, unlike the two-decimal money edits beside it: a quantity may carry more
    // decimals, and eventFilter restricts the keys typed here.
    Edt_Qtde = new QLineEdit(QStringLiteral("0,00"), this);
    Edt_Qtde->setObjectName(QStringLiteral("Edt_Qtde"));
    Edt_Qtde->setGeometry(160, 70, 110, 22);
    RotuloMercVendasT(this, QStringLiteral("Preço unitário"), 290, 54);
    Edt_PrUnit = MoedaEditMercVendasT(this, "Edt_PrUnit", 290, 70);
    Edt_PrUnit->setMaxLength(10);
    BtnTabPrecos = CriaBotaoTela(this, "BtnTabPrecos", QStringLiteral("$"));
    BtnTabPrecos->setGeometry(402, 70, 24, 22);
    BtnTabPrecos->setToolTip(QStringLiteral("Clique para selecionar o preço de venda deste produto"));
    RotuloMercVendasT(this, QStringLiteral("Desconto"), 440, 54);
    Edt_Desconto = MoedaEditMercVendasT(this, "Edt_Desconto", 440, 70);
    RotuloMercVendasT(this, QStringLiteral("Comissão de venda %"), 12, 100);
    Edt_Comissao = MoedaEditMercVendasT(this, "Edt_Comissao", 12, 116);
    RotuloMercVendasT(this, QStringLiteral("Total"), 160, 100);
    LblPrecoVenda = CriaRotuloTela(this, "LblPrecoVenda", 110);
    LblPrecoVenda->setGeometry(160, 116, 110, 22);
    RotuloMercVendasT(this, QStringLiteral("Ordem de compra"), 290, 100);
    LblOc = CriaRotuloTela(this, "LblOc", 110);
    LblOc->setGeometry(290, 116, 110, 22);
    RotuloMercVendasT(this, QStringLiteral("Pedido"), 440, 100);
    LblPedido = CriaRotuloTela(this, "LblPedido", 80);
    LblPedido->setGeometry(440, 116, 110, 22);

    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 150, 616, 49);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrame21Btn_SalvarClick(); }); });
    // Leaving this way never calls Insere, so what was typed is dropped and the item table keeps
    // its values.
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { close(); });
    connect(BtnProduto, &QPushButton::clicked, this, [this] { protegido([&] { MenuItem2Click(); }); });
    connect(BtnTabPrecos, &QPushButton::clicked, this, [this] { protegido([&] { BtnTabPrecosClick(); }); });
    // The event filter sees a focus-out before the edit itself does, so the total is worked out
    // again once the edit reports its own exit.
    connect(Edt_PrUnit, &TCurencyEdit::OnExit, this, [this] { Totaliza(); });
    connect(Edt_Desconto, &TCurencyEdit::OnExit, this, [this] { Totaliza(); });
    setTabOrder(Edt_Mercadoria, Edt_Lote);
    setTabOrder(Edt_Lote, Edt_Qtde);
    setTabOrder(Edt_Qtde, Edt_PrUnit);
    setTabOrder(Edt_PrUnit, Edt_Desconto);
    setTabOrder(Edt_Desconto, Edt_Comissao);
    // eventFilter compares the watched object with these fields; an edit left out of this list
    // gets no Enter handling, edit colour or exit handling.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Mercadoria, Edt_Lote, Edt_Qtde, Edt_PrUnit, Edt_Desconto, Edt_Comissao})
        w->installEventFilter(this);
    // The dialog must be created with new, and no pointer to it may be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(616, 202);
}

TFrm_DetalhesMercVendasT::~TFrm_DetalhesMercVendasT()
{
    // Clears the global only if it still points here, so a newer form registered in the meantime
    // is not lost.
    if (Frm_DetalhesMercVendasT == this)
        Frm_DetalhesMercVendasT = nullptr;
}

// The mode is read from the title each time: a title starting "Inclusão" adds rows, any other
// changes the current one. Rewording a title can therefore switch what a save does.
bool TFrm_DetalhesMercVendasT::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

void TFrm_DetalhesMercVendasT::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can get further show events after being hidden; the lookup, the total and the
    // initial focus belong to the first one only.
    if (mostrado_)
        return;
    mostrado_ = true;
    // Lasts to the end of the method, so neither a notice from descricoesf2 nor the setFocus below
    // sets off the exit handlers.
    const QScopedValueRollback<bool> abrindo(avisando_, true);
    protegido([&] {
        descricoesf2();
        Totaliza();
    });
    (Edt_Mercadoria->isEnabled() ? static_cast<QWidget*>(Edt_Mercadoria) : Edt_Qtde)->setFocus();
}

void TFrm_DetalhesMercVendasT::closeEvent(QCloseEvent* event)
{
    // Back on the row of the product in the edit.
    const QString produto = Edt_Mercadoria->text().trimmed();
    // The cursor moves only while the table is browsing, so a row still being edited or inserted
    // is not left. After an added item the product edit has been cleared, and the cursor stays
    // where the post put it.
    if (!produto.isEmpty() && cabecalho_.ClientDataSetProdutos->state() == MemTable::State::Browse)
        protegido([&] { cabecalho_.ClientDataSetProdutos->locate(QStringLiteral("CDMRC"), produto); });
    QDialog::closeEvent(event);
}

// Returns true for a blank product too, since that is no error, so Edt_MercadoriaExit tests for
// blank before it asks for a price. Only active products count; an unknown, inactive or
// undescribed one gives an empty label, the notice and false.
bool TFrm_DetalhesMercVendasT::descricoesf2()
{
    const QString produto = Edt_Mercadoria->text().trimmed();
    if (produto.isEmpty()) {
        LblMercadoria->clear();
        return true;
    }
    LblMercadoria->setText(DmQuiroval ? BuscaLinha(DmQuiroval->DbQuiroval,
                                                   QStringLiteral("select DESCRMERC from MERCAD where STATUS = 'A' and CDMRC = :CDMRC"),
                                                   {{QStringLiteral("CDMRC"), produto}})
                                            .value(QStringLiteral("DESCRMERC"))
                                            .toString()
                                            .trimmed()
                                      : QString());
    if (LblMercadoria->text().isEmpty()) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O Produto não foi cadastrado."));
        Edt_Mercadoria->setFocus();
        return false;
    }
    return true;
}

// Puts the price and commission of the product in the edits, replacing what was there. The client
// typed in the header decides the price column, so the client should be filled in before the
// items.
void TFrm_DetalhesMercVendasT::PegaPrecoUnitario()
{
    if (!DmQuiroval)
        return;
    Database& db = DmQuiroval->DbQuiroval;
    // The client's price table picks one of the fifteen columns through a fixed table: the stored
    // text never reaches the statement.
    const QString tabela = BuscaLinha(db, QStringLiteral("select CDPRECO from CLIENTES where CDCLIE = :CDCLIE"),
                                      {{QStringLiteral("CDCLIE"), cabecalho_.Edt_cliente->text().trimmed().toLongLong()}})
                               .value(QStringLiteral("CDPRECO"))
                               .toString();
    // Only the column name is joined into the text, because a column cannot be a bound parameter;
    // the product code is bound.
    const QVariantMap m = BuscaLinha(db,
                                     QStringLiteral("select ") + ColunaPrecoDoCliente(tabela)
                                         + QStringLiteral(" as PRECO, PRVENDA1, COMISSAOPRODVENDA from MERCAD "
                                                          "where CDMRC = :CDMRC and STATUS = 'A'"),
                                     {{QStringLiteral("CDMRC"), Edt_Mercadoria->text().trimmed()}});
    QString preco = MoedaMercVendasT(dbvalue::toDouble(m.value(QStringLiteral("PRECO"))));
    // A price that rounds to zero at two decimals counts as missing and PRVENDA1 is used: with
    // PRECO 0 and PRVENDA1 12.5 the edit shows "12,50".
    if (preco == QLatin1String("0,00"))
        preco = MoedaMercVendasT(dbvalue::toDouble(m.value(QStringLiteral("PRVENDA1"))));
    Edt_PrUnit->setText(preco);
    Edt_Comissao->setText(MoedaMercVendasT(dbvalue::toDouble(m.value(QStringLiteral("COMISSAOPRODVENDA")))));
    Totaliza();
}

void TFrm_DetalhesMercVendasT::Totaliza()
{
    // Blank or unreadable text counts as zero here, so a half-typed figure gives a total without a
    // notice; refusing it is left to the save.
    auto valor = [](const QString& texto) { return ZeroMercVendasT(texto) ? 0.0 : NumeroMercVendasT(texto).value_or(0); };
    // The line as the grid shows it.
    const auto exato = [](double v, int casas) { return Decimal::fromDouble(v, casas).value_or(Decimal(0, casas)); };
    // The figures become exact decimals first, two places for price and discount and six for
    // quantity, so binary fractions don't shift the last cent away from the grid.
    LblPrecoVenda->setText(FormataValorDaLinha(ValorDaLinha(exato(valor(Edt_PrUnit->text()), 2), exato(valor(Edt_Desconto->text()), 2),
                                                            exato(valor(Edt_Qtde->text()), 6))));
}

// Every run with a valid product fetches price and commission again, so a price typed before
// returning to the product field is replaced.
void TFrm_DetalhesMercVendasT::Edt_MercadoriaExit()
{
    if (Edt_Mercadoria->text().trimmed().isEmpty())
        return;
    if (descricoesf2())
        PegaPrecoUnitario();
}

void TFrm_DetalhesMercVendasT::MenuItem2Click()
{
    // With the product edit disabled the item's product is fixed, and the search does not open.
    if (!DmQuiroval || !Edt_Mercadoria->isEnabled())
        return;
    const QString junta = QStringLiteral("MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC "
                                         "left join FORNEC on MERCAD.CDFRN = FORNEC.CDFRN");
    // The list holds active products marked for sale in the current store. The same join and
    // condition go into both the full statement and the search fields, so the two stay in step.
    const QString condicao = QStringLiteral("where MERCAD.STATUS = 'A' and MERCAD.VENDASN = 'S' and MERLOJ.LOJA = :LOJA");
    BuscaTelaCampo b;
    b.consulta = DmQuiroval->Qr_MerlojAtivas;
    b.sql = QStringLiteral("select * from ") + junta + QLatin1Char(' ') + condicao;
    b.tabela = junta;
    b.condicao = condicao;
    b.parametros = {{QStringLiteral("LOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : QString()}};
    b.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 117},
                 {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 620},
                 {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor"), 140}};
    b.chave = QStringLiteral("CDMRC");
    b.descricao = QStringLiteral("DESCRMERC");
    b.titulo = QStringLiteral("Produtos");
    b.tituloPesquisa = QStringLiteral("Pesquisa em produtos");
    {
        // Ends before Edt_MercadoriaExit is called: the focus change to the search window is
        // ignored, and the exit work is then done once, explicitly.
        const QScopedValueRollback<bool> buscando(avisando_, true);
        AbreBusca(b, Edt_Mercadoria, LblMercadoria);
    }
    Edt_MercadoriaExit();
    Edt_Qtde->setFocus();
}

void TFrm_DetalhesMercVendasT::BtnTabPrecosClick()
{
    const QScopedValueRollback<bool> escolhendo(avisando_, true);
    // The picker is handed the price edit itself; the total is recomputed afterwards because the
    // exit handlers are held off meanwhile.
    EscolhePrecoVenda(Edt_Mercadoria->text().trimmed(), Edt_PrUnit);
    Totaliza();
}

// Checks run in order and the first failure gives its notice, moves the focus and stops with the
// table untouched. A negative quantity passes; only blank, zero and unreadable ones are refused.
void TFrm_DetalhesMercVendasT::TFrame21Btn_SalvarClick()
{
    auto recusa = [this](const QString& texto, QWidget* foco) {
        QApplication::beep();
        AvisoSimples(texto);
        foco->setFocus();
    };
    if (ZeroMercVendasT(Edt_Qtde->text())) {
        recusa(QStringLiteral("O campo quantidade não foi preenchido."), Edt_Qtde);
        return;
    }
    // Several commas or signs make no quantity: refused before anything is posted.
    if (!NumeroMercVendasT(Edt_Qtde->text())) {
        recusa(QStringLiteral("A quantidade informada não é um número válido."), Edt_Qtde);
        return;
    }
    if (ZeroMercVendasT(Edt_PrUnit->text())) {
        recusa(QStringLiteral("O campo preço unitário não foi preenchido."), Edt_PrUnit);
        return;
    }
    if (Inclusao() && Edt_Mercadoria->text().trimmed().isEmpty()) {
        recusa(QStringLiteral("O campo produto não pode ser deixado em branco."), Edt_Mercadoria);
        return;
    }
    // If this throws, the lines below are skipped, so the typed entry stays on screen.
    Insere();
    // When adding, the form stays open and empties for the next item; when changing, it closes.
    if (Inclusao()) {
        Edt_Mercadoria->clear();
        LblMercadoria->clear();
        LblPrecoVenda->clear();
        for (QLineEdit* e : std::initializer_list<QLineEdit*>{Edt_Qtde, Edt_PrUnit, Edt_Comissao, Edt_Desconto})
            e->setText(QStringLiteral("0,00"));
        Edt_Mercadoria->setFocus();
    } else {
        close();
    }
}

// Writes the edits to the item table and posts the row. When changing, it acts on whichever row is
// current, so the cursor must not move while the form is open.
void TFrm_DetalhesMercVendasT::Insere()
{
    MemTable& t = *cabecalho_.ClientDataSetProdutos;
    const double quantidade = NumeroMercVendasT(Edt_Qtde->text()).value_or(0);
    auto valor = [](const QLineEdit* e) { return NumeroMercVendasT(e->text()).value_or(0); };
    if (Inclusao()) {
        t.append();
        // The row takes the counter's present value and the counter then moves on: at 3, this item
        // gets 3 and the next gets 4. A changed row keeps its number.
        t.fieldByName(QStringLiteral("ITEM")) = cabecalho_.ContadorItens++;
    } else {
        t.edit();
    }
    const QString produto = Edt_Mercadoria->text().trimmed();
    // Unlike descricoesf2, this lookup does not ask for an active product, so changing a line
    // whose product was since deactivated keeps its description. It is cut to 40 characters.
    t.fieldByName(QStringLiteral("DESCRMERC")) =
        (DmQuiroval ? BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select DESCRMERC from MERCAD where CDMRC = :CDMRC"),
                                 {{QStringLiteral("CDMRC"), produto}})
                          .value(QStringLiteral("DESCRMERC"))
                          .toString()
                    : QString())
            .left(40);
    t.fieldByName(QStringLiteral("LOTE")) = Edt_Lote->text().trimmed();
    t.fieldByName(QStringLiteral("NBOLETO")) = cabecalho_.NumeroBoleto();
    t.fieldByName(QStringLiteral("CDMRC")) = produto;
    t.fieldByName(QStringLiteral("CDLOJA")) = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    t.fieldByName(QStringLiteral("QUANTIDADE")) = quantidade;
    t.fieldByName(QStringLiteral("PRUNIT")) = valor(Edt_PrUnit);
    t.fieldByName(QStringLiteral("COMISSAOPRODVENDA")) = valor(Edt_Comissao);
    t.fieldByName(QStringLiteral("DESCONTO")) = valor(Edt_Desconto);
    // The sign of the quantity picks the operation: -2 gives "T", 2 gives "V".
    t.fieldByName(QStringLiteral("TIPOOPER")) = quantidade < 0 ? QStringLiteral("T") : QStringLiteral("V");
    t.fieldByName(QStringLiteral("TBOLETO")) = QStringLiteral("V");
    // The label's text is stored as it stands, so when a line is changed the label must already
    // hold its OC or the old value is overwritten.
    t.fieldByName(QStringLiteral("OC")) = LblOc->text();
    t.post();
}

bool TFrm_DetalhesMercVendasT::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // Only printable characters are checked, so Backspace and the like pass through. Pasted
        // text does not come this way character by character, which is why the save checks the
        // number again.
        if (watched == Edt_Qtde && !tecla->text().isEmpty() && tecla->text().at(0).isPrint()) {
            const QChar c = tecla->text().at(0);
            // The numeric keypad's point becomes the decimal comma: typing 1.5 leaves "1,5".
            // Returning true keeps the original key from being inserted as well.
            if (c == u'.') {
                Edt_Qtde->insert(QStringLiteral(","));
                return true;
            }
            if (!c.isDigit() && c != u',' && c != u'-') {
                QApplication::beep();
                return true;
            }
        }
        if (TeclaDeEntrada(watched, tecla, {[this] { focusNextChild(); }, {}, {}, {}}))
            return true;
    }
    CorDeEdicaoVenda(watched, event);
    if (event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event)) {
        // A notice raised by the exit work takes the focus and would cause another focus-out; the
        // flag stops that from running the handlers inside themselves.
        const QScopedValueRollback<bool> saindoDoCampo(avisando_, true);
        protegido([&] {
            if (watched == Edt_Mercadoria)
                Edt_MercadoriaExit();
            else if (watched == Edt_PrUnit || watched == Edt_Desconto)
                Totaliza();
        });
    }
    // The focus-out is passed on rather than consumed, so the edit still does its own handling.
    return QDialog::eventFilter(watched, event);
}
