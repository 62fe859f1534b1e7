/*
 * Two modal dialogs let the note editor add or change one item or one instalment. AbreItemNota and
 * AbreParcelaNota build the dialog, put the mode in its caption, load the current row when
 * changing, show it and delete it afterwards. Salvar runs the checks and then writes straight into
 * the editor's in-memory tables; the database is only read here, for descriptions, prices and
 * lookups. On a change the row saved is the table's current one, so the cursor must stay where it
 * was when the dialog opened. The flag `avisando_` is raised around messages and lookups, so that
 * the focus they take does not start the leave checks again.
 */
#include "fiscal/Unt_DetalhesNotas.h"

#include "core/senha.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "fiscal/Unt_CabNotas.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "orders/Unt_EscolhePrecoVenda.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>

// Set by AbreItemNota and AbreParcelaNota to the dialog they have just built, and emptied again by
// that dialog's destructor.
TFrm_DetalhesMercNotas* Frm_DetalhesMercNotas = nullptr;
TFrm_DetalhesParcNotas* Frm_DetalhesParcNotas = nullptr;

namespace {

void AvisoDetalheNota(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// Upper case is forced unless the caller passes false, as the item description does to keep the
// register's own spelling.
QLineEdit* EditDetalheNota(QWidget* pai, const char* nome, int tamanho, bool maiusculas = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

// The edit starts at zero, which ZeradoDetalheNota reads as not given, so an untouched quantity,
// price or instalment value is refused at save. A discount may stay at zero.
TCurencyEdit* MoedaDetalheNota(QWidget* pai, const char* nome, int decimais)
{
    auto* e = new TCurencyEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDecimalPlaces(static_cast<quint16>(decimais));
    e->setMaxLength(16);
    e->setValue(0);
    return e;
}

// Salvar and Sair of a dialog, side by side from (x, y); Sair closes without saving.
void BotoesDetalheNota(QDialog* dialogo, int x, int y, QPushButton*& salvar, QPushButton*& sair)
{
    salvar = new QPushButton(QStringLiteral("Salvar"), dialogo);
    salvar->setObjectName(QStringLiteral("Btn_SalvarGrp"));
    salvar->setGeometry(x, y, 110, 30);
    salvar->setAutoDefault(false);
    sair = new QPushButton(QStringLiteral("Sair"), dialogo);
    sair->setObjectName(QStringLiteral("_SairGrp"));
    sair->setGeometry(x + 120, y, 110, 30);
    sair->setAutoDefault(false);
    QObject::connect(sair, &QPushButton::clicked, dialogo, &QDialog::close);
}

// "0,00" or empty: not given.
bool ZeradoDetalheNota(const TCurencyEdit* e)
{
    // Text that yields no exact value counts as not given, like an empty edit. Four decimals are
    // asked for because a quantity may carry more than a price's two: 0,001 must not be taken for
    // zero.
    const std::optional<Decimal> d = e->ValorExato(4);
    return e->text().trimmed().isEmpty() || !d || d->units() == 0;
}

} // namespace

// ------------------------------------------------------------------ item dialog

TFrm_DetalhesMercNotas::TFrm_DetalhesMercNotas(TFrm_CabNotas& editor, QWidget* parent) : QDialog(parent), Editor(editor)
{
    setObjectName(QStringLiteral("Frm_DetalhesMercNotas"));
    auto* corpo = new QWidget(this);
    corpo->setGeometry(4, 4, 670, 196);
    TGradeTela g(corpo, 2, 3, 120);
    Edt_Mercadoria = EditDetalheNota(corpo, "Edt_Mercadoria", kDigitosCodigoProduto);
    BtnProduto = CriaBotaoTela(corpo, "BtnProduto", QStringLiteral("..."));
    LBlNota = CriaRotuloTela(corpo, "LBlNota", 80);
    // The label beside the product holds the note's number; AbreItemNota fills it on a change and
    // leaves it blank on an inclusion.
    g.codigo(QStringLiteral("Produto"), Edt_Mercadoria, BtnProduto, LBlNota, 1, QStringLiteral("Nota"));
    Edt_Descricao = EditDetalheNota(corpo, "Edt_Descricao", 70, false);
    g.campo(QStringLiteral("Descrição"), Edt_Descricao);
    Edt_CfOp = EditDetalheNota(corpo, "Edt_CfOp", 8);
    BitBtn2 = CriaBotaoTela(corpo, "BitBtn2", QStringLiteral("..."));
    LblOperacao = CriaRotuloTela(corpo, "LblOperacao", 160);
    g.codigo(QStringLiteral("C.F.O.P."), Edt_CfOp, BitBtn2, LblOperacao);
    Edt_SitTributaria = EditDetalheNota(corpo, "Edt_SitTributaria", 3);
    g.campo(QStringLiteral("Sit tributária"), Edt_SitTributaria);
    Edt_classificacao = EditDetalheNota(corpo, "Edt_classificacao", 12);
    Edt_classificacao->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 12 caracteres numéricos. "));
    BitBtn1 = CriaBotaoTela(corpo, "BitBtn1", QStringLiteral("..."));
    LblClassificacao = CriaRotuloTela(corpo, "LblClassificacao", 160);
    g.codigo(QStringLiteral("Classificação fiscal"), Edt_classificacao, BitBtn1, LblClassificacao);
    // The number of decimals is the store's and is read when the dialog is built; AbreItemNota and
    // the save use the same function, so what is shown and what is stored agree.
    Edt_Qtde = MoedaDetalheNota(corpo, "Edt_Qtde", DecimaisQuantidade());
    g.campo(QStringLiteral("Quantidade"), Edt_Qtde);
    Edt_PrUnit = MoedaDetalheNota(corpo, "Edt_PrUnit", 2);
    BtnTabPrecos = CriaBotaoTela(corpo, "BtnTabPrecos", QStringLiteral("$"));
    BtnTabPrecos->setToolTip(QStringLiteral("Clique para selecionar o preço de venda deste produto"));
    auto* precoVazio = CriaRotuloTela(corpo, "LblPreco", 10);
    g.codigo(QStringLiteral("Preço unitário"), Edt_PrUnit, BtnTabPrecos, precoVazio);
    Edt_Desconto = MoedaDetalheNota(corpo, "Edt_Desconto", 2);
    g.campo(QStringLiteral("Desconto"), Edt_Desconto);
    g.fim();
    BotoesDetalheNota(this, 440, 210, Btn_SalvarGrp, _SairGrp);

    // Connects a button to a member function and runs it inside `protegido`, as the show and
    // focus-out handlers do.
    auto liga = [this](QPushButton* b, void (TFrm_DetalhesMercNotas::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    liga(BtnProduto, &TFrm_DetalhesMercNotas::BtnProdutoClick);
    liga(BitBtn2, &TFrm_DetalhesMercNotas::BitBtn2Click);
    liga(BitBtn1, &TFrm_DetalhesMercNotas::BitBtn1Click);
    liga(BtnTabPrecos, &TFrm_DetalhesMercNotas::BtnTabPrecosClick);
    liga(Btn_SalvarGrp, &TFrm_DetalhesMercNotas::Btn_SalvarGrp1Click);
    // Must come after the edits are built, since findChildren sees just the existing ones. The
    // Enter and F2 keys, the focus colours and the leave checks all depend on this filter.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    setFixedSize(678, 248);
}

// The global is emptied only if it still points here; a dialog opened later keeps its own pointer.
TFrm_DetalhesMercNotas::~TFrm_DetalhesMercNotas()
{
    if (Frm_DetalhesMercNotas == this)
        Frm_DetalhesMercNotas = nullptr;
}

// Differs from the base in its object name alone. The wording for a repeated product follows the
// editor's `Familia`, not this class.
TFrm_DetalhesMercNotasOut::TFrm_DetalhesMercNotasOut(TFrm_CabNotas& editor, QWidget* parent)
    : TFrm_DetalhesMercNotas(editor, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMercNotasOut"));
}

// Counts the characters after the point of the main window's number format: "#,##0.000" has 9
// characters and its point at index 5, so 9 - 5 - 1 gives 3. Without a main window, or with a
// format that has no point, the answer is 3.
int TFrm_DetalhesMercNotas::DecimaisQuantidade()
{
    const QString formato = Frm_principal ? Frm_principal->FormatoDecimais : QString();
    const int ponto = formato.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return 3;
    return static_cast<int>(formato.size() - ponto - 1);
}

// "Inclusão de produtos" gives "Inclu" and means a new item; any other caption means a change.
// Rewording the caption in AbreItemNota would therefore switch the mode.
bool TFrm_DetalhesMercNotas::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

QString TFrm_DetalhesMercNotas::MensagemRepetido() const
{
    return Editor.Familia == FamiliaNota::Outras ? QStringLiteral("Este produto já está incluído nesta nota.")
                                                 : QStringLiteral("Este produto já está incluído neste pedido.");
}

// Walks the item table comparing trimmed codes without regard to case, so "ab1 " matches "AB1".
// The loop steps past the match before it ends, which does no harm because the cursor is put back.
bool TFrm_DetalhesMercNotas::JaIncluido(const QString& produto) const
{
    MemTable& p = *Editor.ClientDataSetProd;
    // Keeps the editor's grid from following the walk through the rows.
    const DataSet::ControlsDisabled parado(p);
    const int atual = p.recNo();
    bool achou = false;
    for (p.first(); !p.eof() && !achou; p.next())
        achou = p.fieldByName(QStringLiteral("Cdmrc")).asString().trimmed().compare(produto.trimmed(), Qt::CaseInsensitive) == 0;
    // The row must be restored whether or not a match was found: the editor and this dialog both
    // work on the table's current row.
    p.moveTo(atual);
    return achou;
}

void TFrm_DetalhesMercNotas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can receive more than one show event; a second one must not move the focus or run
    // the checks again while the user is typing.
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

void TFrm_DetalhesMercNotas::FormShow()
{
    // Held for the whole opening, so moving the focus to the first field is not taken as the user
    // leaving another. The first field is the description on a change, because the product code is
    // disabled then.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    (Inclusao() ? Edt_Mercadoria : static_cast<QWidget*>(Edt_Descricao))->setFocus();
    descricoesf2();
}

// Checks product, CFOP and fiscal classification in that order, filling their descriptions, and
// stops at the first refusal with the focus on that field. It serves the opening, the leave checks
// and the save. Without the data module nothing can be looked up and the answer is true.
bool TFrm_DetalhesMercNotas::descricoesf2()
{
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    const QScopedValueRollback<bool> avisando(avisando_, true);
    // Only a new item's product has to be active. An item already on the note can still be changed
    // after its product has left status 'A'.
    if (Inclusao() && !Edt_Mercadoria->text().trimmed().isEmpty()) {
        const QVariantMap m = BuscaLinha(db, QStringLiteral("select DESCRMERC from MERCAD where CDMRC = :CDMRC and STATUS = 'A'"),
                                         {{QStringLiteral("CDMRC"), Edt_Mercadoria->text().trimmed()}});
        if (m.isEmpty()) {
            QApplication::beep();
            AvisoSimples(QStringLiteral("O produto não foi cadastrado."));
            Edt_Mercadoria->setFocus();
            return false;
        }
        Edt_Descricao->setText(dbvalue::toString(m.value(QStringLiteral("DESCRMERC"))).trimmed());
    }
    if (!ConfereCfopNota(Edt_CfOp, LblOperacao))
        return false;
    if (!Edt_classificacao->text().trimmed().isEmpty()) {
        LblClassificacao->setText(BuscaCampo(QStringLiteral("DESCRCLAS"), QStringLiteral("CODIGO"), QStringLiteral("CLASFISC"), db,
                                             Edt_classificacao->text().trimmed()));
        // An empty description is the sign of an unknown code, so a classification registered
        // without a description is refused as well.
        if (LblClassificacao->text().isEmpty()) {
            AvisoDetalheNota(QStringLiteral("o código da classificação fiscal não foi encontrado."));
            Edt_classificacao->setFocus();
            return false;
        }
    } else {
        // Removes the description of a code that has since been erased.
        LblClassificacao->clear();
    }
    return true;
}

// Refuses a product already on the note first, then one that is unknown, and only then brings in
// its price and tax data. It runs when the user leaves the code and after the product lookup; on a
// change, or with an empty code, it does nothing.
void TFrm_DetalhesMercNotas::Edt_MercadoriaExit()
{
    if (!Inclusao() || Edt_Mercadoria->text().trimmed().isEmpty())
        return;
    if (JaIncluido(Edt_Mercadoria->text())) {
        AvisoDetalheNota(MensagemRepetido());
        Edt_Mercadoria->clear();
        Edt_Mercadoria->setFocus();
        return;
    }
    if (descricoesf2())
        PegaPrecoUnitario();
}

// Puts the register's CFOP, classification, tax situation and first sale price into the edits,
// replacing what they held. It does not test the product's status because its caller has just done
// so through descricoesf2.
void TFrm_DetalhesMercNotas::PegaPrecoUnitario()
{
    if (!DmQuiroval)
        return;
    const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select CFOP, CLASFISC, SITTRIBUTARIA, PRVENDA1 from MERCAD where CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), Edt_Mercadoria->text().trimmed()}});
    auto texto = [&m](const char* c) { return dbvalue::toString(m.value(QLatin1String(c))).trimmed(); };
    Edt_CfOp->setText(texto("CFOP"));
    Edt_classificacao->setText(texto("CLASFISC"));
    Edt_SitTributaria->setText(texto("SITTRIBUTARIA"));
    // A missing or unreadable price becomes 0 and shows as "0,00", which the save refuses until a
    // price is typed or chosen.
    const double preco = texto("PRVENDA1").toDouble();
    Edt_PrUnit->setText(preco > 0 ? br::formatFloat(QStringLiteral("###,##0.00"), preco) : QStringLiteral("0,00"));
    const QScopedValueRollback<bool> avisando(avisando_, true);
    // The CFOP and classification have just been replaced, so their labels have to be filled
    // again, and a code in the product's record that is not registered is reported now.
    descricoesf2();
}

void TFrm_DetalhesMercNotas::BtnTabPrecosClick()
{
    EscolhePrecoVenda(Edt_Mercadoria->text().trimmed(), Edt_PrUnit);
}

void TFrm_DetalhesMercNotas::BtnProdutoClick()
{
    // On a change the product edit is disabled, and this keeps the lookup from replacing a code
    // that identifies the row.
    if (!DmQuiroval || !Edt_Mercadoria->isEnabled())
        return;
    // The lookup gets a query of its own, deleted as soon as it closes. The QPointer turns null if
    // the query is destroyed earlier with its parent, and deleting null does nothing.
    QPointer<Query> propria = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    BuscaTelaCampo b{propria.data(), QStringLiteral("select CDMRC, DESCRMERC from mercad where mercad.status='A'"),
                     QStringLiteral("mercad"), QStringLiteral("CDMRC, DESCRMERC"), QStringLiteral("where mercad.status='A'"),
                     QStringLiteral(" order by DESCRMERC"),
                     {{QStringLiteral("CDMRC"), QStringLiteral("Código")}, {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 800}},
                     QStringLiteral("CDMRC"), {}, QStringLiteral("Produtos"), {}, false, {}, QStringLiteral("Pesquisa em produtos")};
    {
        // The lookup takes the focus away from the code edit. The flag holds back that leave
        // check, and the explicit call after the lookup makes it on the code then in the edit,
        // whether chosen or left as it was.
        const QScopedValueRollback<bool> avisando(avisando_, true);
        AbreBusca(b, Edt_Mercadoria, nullptr);
    }
    delete propria.data();
    Edt_MercadoriaExit();
}

void TFrm_DetalhesMercNotas::BitBtn2Click()
{
    const QScopedValueRollback<bool> avisando(avisando_, true);
    BuscaCfopNota(Edt_CfOp, LblOperacao);
}

void TFrm_DetalhesMercNotas::BitBtn1Click()
{
    // No register form handed over: the lookup offers no include.
    BuscaTelaCampo b{DmQuiroval->Qr_Clasfisc, QStringLiteral("select * from clasfisc"), QStringLiteral("clasfisc"), {}, {},
                     QStringLiteral(" order by Codigo"),
                     {{QStringLiteral("codigo"), QStringLiteral("Código")}, {QStringLiteral("Descrclas"), QStringLiteral("Descrição"), 700}},
                     QStringLiteral("codigo"), QStringLiteral("Descrclas"), QStringLiteral("Classificação fiscal"), {}, false, {},
                     QStringLiteral("Pesquisa em grupos")};
    const QScopedValueRollback<bool> avisando(avisando_, true);
    AbreBusca(b, Edt_classificacao, LblClassificacao);
}

// Every refusal comes before the table is touched, so a failed check leaves no half-filled row and
// the dialog stays open on the field at fault.
void TFrm_DetalhesMercNotas::Btn_SalvarGrp1Click()
{
    if (ZeradoDetalheNota(Edt_Qtde)) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O campo quantidade não foi preenchido."));
        Edt_Qtde->setFocus();
        return;
    }
    if (ZeradoDetalheNota(Edt_PrUnit)) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O campo preço unitário não foi preenchido."));
        Edt_PrUnit->setFocus();
        return;
    }
    if (Inclusao()) {
        // The leave check may not have run before Salvar, so the repeat is tested again. An empty
        // code is let through here to get its own message from the next test.
        if (JaIncluido(Edt_Mercadoria->text()) && !Edt_Mercadoria->text().trimmed().isEmpty()) {
            AvisoDetalheNota(MensagemRepetido());
            Edt_Mercadoria->clear();
            Edt_Mercadoria->setFocus();
            return;
        }
        if (CampoEmBranco(Edt_Mercadoria, QStringLiteral("O campo produto não pode ser deixado em branco.")))
            return;
    }
    // The CFOP of an item is compulsory only when the installation keeps CFOPs by item; otherwise
    // it may stay empty.
    if (Editor.CfopPorItem() && Edt_CfOp->text().trimmed().isEmpty()) {
        AvisoDetalheNota(QStringLiteral("Informe o CFOP do produto."));
        Edt_CfOp->setFocus();
        return;
    }
    // What leaving a field refuses is refused here too.
    if (!descricoesf2())
        return;
    // Takes the quantity exactly as shown at the store's decimals; with three of them, 0,125 is
    // stored as 0.125. The edit's plain value serves if no exact one can be read.
    const std::optional<Decimal> quantidade = Edt_Qtde->ValorExato(DecimaisQuantidade());
    MemTable& p = *Editor.ClientDataSetProd;
    if (Inclusao()) {
        // Taken before append so the row being added cannot be counted: a note with two items
        // gives the new one number 3.
        const int proximo = p.recordCount() + 1;
        p.append();
        p.fieldByName(QStringLiteral("ITEM")) = proximo;
        p.fieldByName(QStringLiteral("Cdmrc")) = Edt_Mercadoria->text().trimmed();
    } else {
        // Changes the current row, the one AbreItemNota loaded. Item number and product code are
        // not written again, since they identify it.
        p.edit();
    }
    p.fieldByName(QStringLiteral("cfop")) = Edt_CfOp->text().trimmed();
    // A description longer than 40 characters is cut here, although the edit takes up to 70.
    p.fieldByName(QStringLiteral("DescrMerc")) = Edt_Descricao->text().left(40);
    p.fieldByName(QStringLiteral("PrUnit")) = Edt_PrUnit->Value();
    p.fieldByName(QStringLiteral("Desconto")) = Edt_Desconto->Value();
    p.fieldByName(QStringLiteral("quantidade")) = quantidade ? quantidade->toDouble() : Edt_Qtde->Value();
    p.fieldByName(QStringLiteral("SitTributaria")) = Edt_SitTributaria->text().trimmed();
    p.fieldByName(QStringLiteral("clasfiscal")) = Edt_classificacao->text().trimmed();
    p.post();
    close();
}

// Salvar and Sair both end in close(), so either way the editor's table is asked to stand on the
// product shown here. With no code there is nothing to look for.
void TFrm_DetalhesMercNotas::closeEvent(QCloseEvent* event)
{
    const QString produto = Edt_Mercadoria->text().trimmed();
    if (!produto.isEmpty())
        Editor.ClientDataSetProd->locate(QStringLiteral("Cdmrc"), produto);
    QDialog::closeEvent(event);
}

bool TFrm_DetalhesMercNotas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // F2 in the product code does the same as the button beside it, and the key goes no
        // further.
        if (watched == Edt_Mercadoria && k->key() == Qt::Key_F2) {
            protegido([this] { BtnProdutoClick(); });
            return true;
        }
        // Other keys go to the shared key handling, which is given a step to the next field; a key
        // it uses does not reach the edit.
        if (TeclaDeEntrada(watched, k, {[this] { focusNextChild(); }, {}, {}, {}}))
            return true;
    }
    if (event->type() == QEvent::FocusIn)
        PintaCaixa(qobject_cast<QWidget*>(watched), QStringLiteral("E"));
    if (event->type() == QEvent::FocusOut) {
        PintaCaixa(qobject_cast<QWidget*>(watched), QStringLiteral("S"));
        // Checks run when the user leaves a field, not when a message or lookup takes the focus.
        // Holding the flag during the check stops a refusal, which moves the focus itself, from
        // starting another one.
        if (!avisando_ && SaidaDoUsuario(event)) {
            const QScopedValueRollback<bool> saindo(avisando_, true);
            protegido([&] {
                if (watched == Edt_Mercadoria)
                    Edt_MercadoriaExit();
                else if (watched == Edt_CfOp || watched == Edt_classificacao)
                    descricoesf2();
            });
        }
    }
    // Focus events are passed on after the checks, because the edit still has to do its own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ instalment dialog

TFrm_DetalhesParcNotas::TFrm_DetalhesParcNotas(TFrm_CabNotas& editor, QWidget* parent) : QDialog(parent), Editor(editor)
{
    setObjectName(QStringLiteral("Frm_DetalhesParcNotas"));
    auto* corpo = new QWidget(this);
    corpo->setGeometry(4, 4, 548, 116);
    TGradeTela g(corpo, 2, 3, 60);
    Edt_Parcela = EditDetalheNota(corpo, "Edt_Parcela", 3);
    AceitaSoNumeros(Edt_Parcela);
    Edt_Parcela->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 3 caracteres alfanumerico."));
    g.campo(QStringLiteral("Nº parcela"), Edt_Parcela);
    // A date edit always holds a valid date, so the save needs no check for a missing due date.
    Dtp_Venc = new QDateEdit(corpo);
    Dtp_Venc->setObjectName(QStringLiteral("Dtp_Venc"));
    Dtp_Venc->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Venc->setCalendarPopup(true);
    // A new instalment starts today.
    Dtp_Venc->setDate(QDate::currentDate());
    g.campo(QStringLiteral("Vencimento"), Dtp_Venc);
    Edt_Meio = EditDetalheNota(corpo, "Edt_Meio", 3);
    BtnLocal = CriaBotaoTela(corpo, "BtnLocal", QStringLiteral("..."));
    LblMeio = CriaRotuloTela(corpo, "LblMeio", 160);
    g.codigo(QStringLiteral("Meio de pagamento"), Edt_Meio, BtnLocal, LblMeio);
    Edt_Valor = MoedaDetalheNota(corpo, "Edt_Valor", 2);
    g.campo(QStringLiteral("Valor"), Edt_Valor);
    g.fim();
    BotoesDetalheNota(this, 320, 128, Btn_SalvarGrp, _SairGrp);
    connect(BtnLocal, &QPushButton::clicked, this, [this] { protegido([this] { BtnLocalClick(); }); });
    connect(Btn_SalvarGrp, &QPushButton::clicked, this, [this] { protegido([this] { Btn1_SalvarGrpClick(); }); });
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    setFixedSize(556, 168);
}

TFrm_DetalhesParcNotas::~TFrm_DetalhesParcNotas()
{
    if (Frm_DetalhesParcNotas == this)
        Frm_DetalhesParcNotas = nullptr;
}

// Only the object name differs from the base dialog.
TFrm_DetalhesParcNotasOut::TFrm_DetalhesParcNotasOut(TFrm_CabNotas& editor, QWidget* parent)
    : TFrm_DetalhesParcNotas(editor, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesParcNotasOut"));
}

bool TFrm_DetalhesParcNotas::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

void TFrm_DetalhesParcNotas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

// On a change the instalment number is disabled, so the focus goes to the payment method. The
// check that follows also fills its description, which AbreParcelaNota does not load.
void TFrm_DetalhesParcNotas::FormShow()
{
    const QScopedValueRollback<bool> avisando(avisando_, true);
    (Inclusao() ? Edt_Parcela : Edt_Meio)->setFocus();
    descricoesF2();
}

// An empty payment method clears the label and is accepted here, so the user may pass through the
// field; the save is what demands one. An unknown code is told and focused but left in the edit
// for correction.
bool TFrm_DetalhesParcNotas::descricoesF2()
{
    if (Edt_Meio->text().trimmed().isEmpty()) {
        LblMeio->clear();
        return true;
    }
    if (!DmQuiroval)
        return true;
    LblMeio->setText(BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"),
                                DmQuiroval->DbQuiroval, Edt_Meio->text().trimmed()));
    if (LblMeio->text().isEmpty()) {
        const QScopedValueRollback<bool> avisando(avisando_, true);
        AvisoDetalheNota(QStringLiteral("O código do meio de pagamento não foi encontrado."));
        Edt_Meio->setFocus();
        return false;
    }
    return true;
}

// Numbers are compared as integers, so "01" and "1" are the same instalment. locate moves the
// cursor when it finds one, hence the return to the earlier row before anything else happens.
void TFrm_DetalhesParcNotas::Edt_ParcelaExit()
{
    if (!Inclusao() || Edt_Parcela->text().trimmed().isEmpty())
        return;
    MemTable& v = *Editor.ClientDataSetParc;
    const int atual = v.recNo();
    const bool repetido = v.locate(QStringLiteral("Nparcela"), Edt_Parcela->text().trimmed().toInt());
    v.moveTo(atual);
    if (repetido) {
        const QScopedValueRollback<bool> avisando(avisando_, true);
        AvisoDetalheNota(QStringLiteral("Este número de parcela já foi cadastrado."));
        Edt_Parcela->clear();
        Edt_Parcela->setFocus();
    }
}

void TFrm_DetalhesParcNotas::BtnLocalClick()
{
    BuscaTelaCampo b{DmQuiroval->Qr_MeioPg, QStringLiteral("select * from MeioPgto"), QStringLiteral("MeioPgto"), {}, {},
                     QStringLiteral(" order by CdMpg"),
                     {{QStringLiteral("cdMpg"), QStringLiteral("Código")}, {QStringLiteral("DescrMeio"), QStringLiteral("Descrição"), 290}},
                     QStringLiteral("CdMpg"), QStringLiteral("DescrMeio"), QStringLiteral("Meios de Pagamento"), {}, false, {},
                     QStringLiteral("Pesquisa em meios de pagamento")};
    const QScopedValueRollback<bool> avisando(avisando_, true);
    AbreBusca(b, Edt_Meio, LblMeio);
}

// Refuses in turn an unknown payment method, a zero value, an empty or repeated number and an
// empty payment method. The table is written only after all of them pass.
void TFrm_DetalhesParcNotas::Btn1_SalvarGrpClick()
{
    // An empty method skips this test because descricoesF2 would accept it; it is refused further
    // down with its own message.
    if (!Edt_Meio->text().trimmed().isEmpty() && !descricoesF2())
        return;
    if (ZeradoDetalheNota(Edt_Valor)) {
        AvisoDetalheNota(QStringLiteral("Informe o valor."));
        Edt_Valor->setFocus();
        return;
    }
    MemTable& v = *Editor.ClientDataSetParc;
    if (Inclusao()) {
        if (Edt_Parcela->text().trimmed().isEmpty()) {
            AvisoDetalheNota(QStringLiteral("Informe o número da parcela."));
            Edt_Parcela->setFocus();
            return;
        }
        // Repeats the test of Edt_ParcelaExit, as that one runs only when the user leaves the
        // number. The row is restored here too, found or not.
        const int atual = v.recNo();
        const bool repetido = v.locate(QStringLiteral("Nparcela"), Edt_Parcela->text().trimmed().toInt());
        v.moveTo(atual);
        if (repetido) {
            AvisoDetalheNota(QStringLiteral("Este número de parcela já foi cadastrado."));
            Edt_Parcela->clear();
            Edt_Parcela->setFocus();
            return;
        }
    }
    if (Edt_Meio->text().trimmed().isEmpty()) {
        AvisoDetalheNota(QStringLiteral("Informe o meio de pagamento."));
        Edt_Meio->setFocus();
        return;
    }
    if (Inclusao()) {
        v.append();
        v.fieldByName(QStringLiteral("Nparcela")) = Edt_Parcela->text().trimmed().toInt();
    } else {
        // Rewrites the current row, the one loaded at opening; its instalment number stays as it
        // was.
        v.edit();
    }
    v.fieldByName(QStringLiteral("DtVenc")) = Dtp_Venc->date();
    v.fieldByName(QStringLiteral("Valor")) = Edt_Valor->Value();
    v.fieldByName(QStringLiteral("CdMpg")) = Edt_Meio->text().trimmed();
    // The description is stored beside the code, from the label descricoesF2 has just filled, and
    // cut to 40 characters.
    v.fieldByName(QStringLiteral("DescrMeio")) = LblMeio->text().left(40);
    v.post();
    close();
}

bool TFrm_DetalhesParcNotas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress
        && TeclaDeEntrada(watched, static_cast<QKeyEvent*>(event), {[this] { focusNextChild(); }, {}, {}, {}}))
        return true;
    if (event->type() == QEvent::FocusIn)
        PintaCaixa(qobject_cast<QWidget*>(watched), QStringLiteral("E"));
    if (event->type() == QEvent::FocusOut) {
        PintaCaixa(qobject_cast<QWidget*>(watched), QStringLiteral("S"));
        if (!avisando_ && SaidaDoUsuario(event)) {
            const QScopedValueRollback<bool> saindo(avisando_, true);
            protegido([&] {
                if (watched == Edt_Parcela)
                    Edt_ParcelaExit();
                else if (watched == Edt_Meio) {
                    // descricoesF2 raises the flag itself around its message, so the message stays
                    // covered with the flag lowered here. When the handler ends, `saindo` puts
                    // back the earlier value, false.
                    avisando_ = false;
                    descricoesF2();
                }
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ from the editor

void AbreItemNota(TFrm_CabNotas& editor, bool inclusao)
{
    // The note's family picks the class. The editor is passed twice: as the reference whose tables
    // are written and as the parent window.
    TFrm_DetalhesMercNotas* d = editor.Familia == FamiliaNota::Outras ? new TFrm_DetalhesMercNotasOut(editor, &editor)
                                                                      : new TFrm_DetalhesMercNotas(editor, &editor);
    Frm_DetalhesMercNotas = d;
    // The dialog may be destroyed while it is open, for instance along with its parent; the guard
    // is then null and the final delete does nothing.
    QPointer<TFrm_DetalhesMercNotas> guarda(d);
    if (inclusao) {
        // The caption must be set before the dialog is shown, because FormShow already asks for
        // the mode.
        d->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    } else {
        MemTable& p = *editor.ClientDataSetProd;
        d->setWindowTitle(QStringLiteral("Alteração de produtos"));
        d->Edt_Mercadoria->setText(p.fieldByName(QStringLiteral("Cdmrc")).asString());
        // The code identifies the item and the save does not write it on a change, so neither
        // typing nor the lookup may alter it.
        d->Edt_Mercadoria->setEnabled(false);
        d->BtnProduto->setEnabled(false);
        d->Edt_CfOp->setText(p.fieldByName(QStringLiteral("cfop")).asString());
        d->Edt_SitTributaria->setText(p.fieldByName(QStringLiteral("SitTributaria")).asString());
        d->Edt_classificacao->setText(p.fieldByName(QStringLiteral("clasfiscal")).asString());
        d->Edt_Descricao->setText(p.fieldByName(QStringLiteral("DescrMerc")).asString());
        // The quantity at the store's decimals: an unchanged save keeps 0,125.
        d->Edt_Qtde->setText(br::number(p.fieldByName(QStringLiteral("quantidade")).asFloat(),
                                        TFrm_DetalhesMercNotas::DecimaisQuantidade(), true));
        d->Edt_PrUnit->setText(br::formatFloat(QStringLiteral("###,##0.00"), p.fieldByName(QStringLiteral("PrUnit")).asFloat()));
        d->Edt_Desconto->setText(br::formatFloat(QStringLiteral("###,##0.00"), p.fieldByName(QStringLiteral("Desconto")).asFloat()));
        d->LBlNota->setText(editor.Edt_NumeroNota->text());
    }
    ui::modal(d);
    delete guarda.data();
}

// Works as AbreItemNota does, on the instalment table. For a change the caller must have the
// wanted row current, since it is read here and written by the save.
void AbreParcelaNota(TFrm_CabNotas& editor, bool inclusao)
{
    TFrm_DetalhesParcNotas* d = editor.Familia == FamiliaNota::Outras ? new TFrm_DetalhesParcNotasOut(editor, &editor)
                                                                      : new TFrm_DetalhesParcNotas(editor, &editor);
    Frm_DetalhesParcNotas = d;
    QPointer<TFrm_DetalhesParcNotas> guarda(d);
    if (inclusao) {
        d->setWindowTitle(QStringLiteral("Inclusão de Vencimentos"));
    } else {
        MemTable& v = *editor.ClientDataSetParc;
        d->setWindowTitle(QStringLiteral("Alteração de Vencimentos"));
        d->Edt_Parcela->setText(v.fieldByName(QStringLiteral("Nparcela")).asString());
        // The number identifies the instalment: it is fixed on a change, and the repeat check is
        // skipped.
        d->Edt_Parcela->setEnabled(false);
        const QDate venc = v.fieldByName(QStringLiteral("DtVenc")).asDate();
        // A row without a valid due date keeps the current date the constructor put in the edit.
        if (venc.isValid())
            d->Dtp_Venc->setDate(venc);
        d->Edt_Valor->setText(br::formatFloat(QStringLiteral("###,##0.00"), v.fieldByName(QStringLiteral("Valor")).asFloat()));
        d->Edt_Meio->setText(v.fieldByName(QStringLiteral("CdMpg")).asString());
    }
    ui::modal(d);
    delete guarda.data();
}
