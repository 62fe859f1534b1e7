/*
 * Edits one item of an assembly order in a dialog and stores it as a row of the in-memory table
 * owned by the header window, Frm_CabOrdemServico; the SQL written here only reads. To alter an
 * item, CarregaLinha fills the boxes from the table's current row and saving edits that same row,
 * so the table must stay on it in between. To include one, the product code is typed or picked
 * from a search, checked, and appended as a new row. The window title decides which of the two
 * modes applies. The last product loaded or saved is remembered so that closing can put the
 * header's table back on it.
 */
#include "orders/Unt_DetalhesMercOrdemServico.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "orders/OrdemMontagem.h"
#include "orders/Unt_CabOrdemServico.h"
#include "db/BrLocale.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// Not owning: the destructor clears it when it points to the dialog being destroyed.
TFrm_DetalhesMercOrdemServico* Frm_DetalhesMercOrdemServico = nullptr;

namespace {

// The blank pattern of the product code.
const QString kCodigoVazioOrdem = QStringLiteral("   -     ");

QString QuantidadeItemOrdem(double valor)
{
    return br::formatFloat(QStringLiteral("###,##0.00"), valor);
}

// Null while the header window does not exist. A non-null result therefore also proves that
// Frm_CabOrdemServico can be dereferenced, which the callers rely on.
MemTable* ItensDoCabecalhoOrdem()
{
    return Frm_CabOrdemServico ? Frm_CabOrdemServico->ClientDataSet : nullptr;
}

} // namespace

TFrm_DetalhesMercOrdemServico::TFrm_DetalhesMercOrdemServico(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMercOrdemServico"));
    new TGuardaJanela(this);
    Edt_Merc = CriaCaixa(this, QStringLiteral("Produto"), "Edt_Merc", 8, 8, 130, 14, true);
    BtnMerc = BotaoAoLado(this, "BtnMerc", Edt_Merc, QStringLiteral("Tabela de Locais F2"));
    LblDsProduto = RotuloAoLado(this, BtnMerc, 380);
    LblDsProduto->setObjectName(QStringLiteral("LblDsProduto"));
    Edt_QtdePrev = CriaCaixa(this, QStringLiteral("Qtde pedido"), "Edt_QtdePrev", 8, 52, 100, 0, false);
    Edt_Qtde = CriaCaixa(this, QStringLiteral("Sdo produto"), "Edt_Qtde", 116, 52, 100, 0, false);
    // These quantities come from the stored item, so they are read-only and take no focus; Enter,
    // which moves to the next child, passes over them.
    for (QLineEdit* e : {Edt_QtdePrev, Edt_Qtde}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setText(QStringLiteral("0,00"));
    }
    Edt_QtdeParcial = CriaCaixa(this, QStringLiteral("Qtde parcial"), "Edt_QtdeParcial", 224, 52, 100, 0, false);
    for (QLineEdit* e : {Edt_QtdePrev, Edt_Qtde, Edt_QtdeParcial})
        e->setAlignment(Qt::AlignRight);
    auto* rotuloSaldo = new QLabel(QStringLiteral("Saldo mat. prima"), this);
    rotuloSaldo->move(332, 52);
    LblSaldo = new QLabel(QStringLiteral("0,00"), this);
    LblSaldo->setObjectName(QStringLiteral("LblSaldo"));
    LblSaldo->setGeometry(332, 68, 100, 21);
    auto* rotuloData = new QLabel(QStringLiteral("Data de entrega"), this);
    rotuloData->move(8, 96);
    DtEntrega = new QDateEdit(QDate::currentDate(), this);
    DtEntrega->setObjectName(QStringLiteral("DtEntrega"));
    DtEntrega->setGeometry(8, 112, 110, 21);
    DtEntrega->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Edt_Obs = CriaCaixa(this, QStringLiteral("Observação"), "Edt_Obs", 126, 96, 300, 30, true);

    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 146, 520, 49);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { Btn_SalvarGrpClick(); });
    // The frame may come without an exit button, hence the test before connecting.
    if (TFrame21->_SairGrp)
        connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { close(); });
    connect(BtnMerc, &QToolButton::clicked, this, [this] { BtnMercClick(); });
    // Routes the code box's focus events through eventFilter, which runs the product check when
    // the user leaves the box.
    Edt_Merc->installEventFilter(this);
    setFixedSize(520, 195);
}

// Another instance may have taken the global pointer by now, so it is cleared only if it still
// refers to this one.
TFrm_DetalhesMercOrdemServico::~TFrm_DetalhesMercOrdemServico()
{
    if (Frm_DetalhesMercOrdemServico == this)
        Frm_DetalhesMercOrdemServico = nullptr;
}

// The mode is read from the window title: "Inclusão" starts with "Inclu" and gives true,
// "Alteração" gives false. The title must be set before the product check or the save runs, and
// rewording it can switch saving from append to edit.
bool TFrm_DetalhesMercOrdemServico::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

// Copies the table's current row into the boxes and locks the code and its search button, because
// an existing item keeps its product.
void TFrm_DetalhesMercOrdemServico::CarregaLinha(MemTable& itens)
{
    Edt_Merc->setText(itens.fieldByName(QStringLiteral("cdmrc")).asString());
    Edt_Merc->setEnabled(false);
    BtnMerc->setEnabled(false);
    LblDsProduto->setText(itens.fieldByName(QStringLiteral("DescrMerc")).asString());
    Edt_QtdePrev->setText(QuantidadeItemOrdem(itens.fieldByName(QStringLiteral("QuantPrev")).asFloat()));
    Edt_Qtde->setText(QuantidadeItemOrdem(itens.fieldByName(QStringLiteral("Quantidade")).asFloat()));
    Edt_QtdeParcial->setText(QuantidadeItemOrdem(itens.fieldByName(QStringLiteral("quantparcial")).asFloat()));
    LblSaldo->setText(br::number(itens.fieldByName(QStringLiteral("Saldo")).asFloat(), 2));
    Edt_Obs->setText(itens.fieldByName(QStringLiteral("Obs")).asString());
    // A null date leaves the date box as it was, which on a new dialog is the day it was built.
    const Field& entrega = itens.fieldByName(QStringLiteral("DtEntrega"));
    if (!entrega.isNull())
        DtEntrega->setDate(entrega.asDate());
    // The delivery date is part of the stored item's key: a stored item keeps its date.
    DtEntrega->setEnabled(false);
    ultimoProduto_ = Edt_Merc->text();
}

// F2 calls this directly from keyPressEvent, so the disabled button alone would not stop a search
// on a locked code; the first test does.
void TFrm_DetalhesMercOrdemServico::BtnMercClick()
{
    if (!Edt_Merc->isEnabled() || !DmQuiroval || !Frm_principal)
        return;
    const QString sql = QStringLiteral("select distinct MERCAD.CDMRC, MERCAD.DESCRMERC from MERCAD join MERLOJ on "
                                       "MERLOJ.CDMRC = MERCAD.CDMRC where MERLOJ.LOJA = :LOJA and MERLOJ.STATUS = 'A'");
    Query& consulta = *DmQuiroval->IbqAux;
    BuscaTelaCampo b;
    b.consulta = &consulta;
    // The fields, table and condition below restate the statement in `sql` piece by piece. Keep
    // both forms in step, including the :LOJA parameter, which is set before the search opens.
    b.sql = sql;
    b.tabela = QStringLiteral("MERCAD join MERLOJ on MERLOJ.CDMRC = MERCAD.CDMRC");
    b.campos = QStringLiteral("distinct MERCAD.CDMRC, MERCAD.DESCRMERC");
    b.condicao = QStringLiteral("where MERLOJ.LOJA = :LOJA and MERLOJ.STATUS = 'A'");
    b.ordem = QStringLiteral(" order by MERCAD.DESCRMERC");
    b.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 100},
                 {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 460}};
    b.chave = QStringLiteral("CDMRC");
    b.descricao = QStringLiteral("DESCRMERC");
    b.titulo = QStringLiteral("Produtos");
    protegido([&] {
        consulta.close();
        consulta.setSql(sql);
        consulta.setParam(QStringLiteral("LOJA"), Frm_principal->CodigoEmpresa());
        AbreBusca(b, Edt_Merc, LblDsProduto);
    });
    // The code now in the box becomes the entry value, so leaving the box later does not check it
    // a second time; the check runs right here instead.
    codigoNaEntrada_ = Edt_Merc->text();
    Edt_MercExit();
}

// Checks the code, shows the product's description and returns false when the code must not be
// saved. A blank code returns true, since leaving the box empty is allowed; the save tests for
// blank on its own.
bool TFrm_DetalhesMercOrdemServico::Edt_MercExit()
{
    const QString codigo = Edt_Merc->text().trimmed();
    // The blank pattern is compared with the raw text because trimming would reduce it to "-",
    // which matches neither test.
    if (codigo.isEmpty() || Edt_Merc->text() == kCodigoVazioOrdem) {
        LblDsProduto->clear();
        return true;
    }
    const QString descricao = BuscaCampo(QStringLiteral("DESCRMERC"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"),
                                         DmQuiroval->DbQuiroval, codigo);
    // Looks up the code itself rather than testing `descricao`, so that a product with an empty
    // description is not reported as missing.
    if (BuscaCampo(QStringLiteral("CDMRC"), QStringLiteral("CDMRC"), QStringLiteral("MERCAD"), DmQuiroval->DbQuiroval, codigo)
            .isEmpty()) {
        AvisoUsuario(QStringLiteral("O código do produto não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
        LblDsProduto->clear();
        Edt_Merc->setFocus();
        return false;
    }
    LblDsProduto->setText(descricao);
    MemTable* itens = ItensDoCabecalhoOrdem();
    // Only an inclusion is compared with the order's items; when altering, the product is
    // naturally already among them.
    if (Inclusao() && itens) {
        bool ja = false;
        for (const ItemOrdemMontagem& i : Frm_CabOrdemServico->Itens())
            ja = ja || i.produto == codigo;
        if (ja) {
            AvisoUsuario(QStringLiteral("Este produto já está incluso nesta ordem de fabricação."), QStringLiteral("OK"),
                         QStringLiteral("I"));
            // A duplicate code is wiped, while a code that was not found stays in the box to be
            // corrected.
            Edt_Merc->clear();
            LblDsProduto->clear();
            Edt_Merc->setFocus();
            return false;
        }
    }
    return true;
}

// Validates the boxes, then appends or edits a row of the header's table. Without a header window
// there is nowhere to store the item, and it returns at once.
void TFrm_DetalhesMercOrdemServico::Btn_SalvarGrpClick()
{
    MemTable* itens = ItensDoCabecalhoOrdem();
    if (!itens)
        return;
    const QString codigo = Edt_Merc->text().trimmed();
    if (codigo.isEmpty() || Edt_Merc->text() == kCodigoVazioOrdem) {
        AvisoUsuario(QStringLiteral("O código do produto não foi informado."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Merc->setFocus();
        return;
    }
    // PageDown saves while the code box may still have the focus, so its exit check may not have
    // run yet. An alteration skips this because its code is locked.
    if (Inclusao() && !Edt_MercExit())
        return;
    const std::optional<double> parcial = br::leNumero(Edt_QtdeParcial->text().trimmed());
    if (!parcial) {
        AvisoUsuario(br::mensagemNumeroInvalido(Edt_QtdeParcial->text()), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_QtdeParcial->setFocus();
        return;
    }
    protegido([&] {
        double quantidade = 0, prevista = 0;
        if (Inclusao()) {
            Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            // Picks up the quantities already stored for the same order, product and delivery
            // date; with no such row both stay 0. "is not distinct from" also matches when both
            // dates are null, which "=" would not.
            q.setSql(QStringLiteral("select QUANTIDADE, QUANTPREV from MERCORDEMSERVICO where ORDEM = :ORDEM and CDMRC = :CDMRC "
                                    "and DTENTREGA is not distinct from :DTENTREGA"));
            q.setParam(QStringLiteral("ORDEM"), Frm_CabOrdemServico->Ordem());
            q.setParam(QStringLiteral("CDMRC"), codigo);
            q.setParam(QStringLiteral("DTENTREGA"), DtEntrega->date());
            q.open();
            if (!q.eof()) {
                quantidade = q.field(0).asFloat();
                prevista = q.field(1).asFloat();
            }
            q.close();
            // Counted before append so the new row is left out: with 3 items the new one gets
            // ordem 4.
            const int ultimo = itens->recordCount();
            itens->append();
            itens->fieldByName(QStringLiteral("ordem")) = ultimo + 1;
            itens->fieldByName(QStringLiteral("Quantidade")) = quantidade;
            itens->fieldByName(QStringLiteral("QuantPrev")) = prevista;
            itens->fieldByName(QStringLiteral("Saldo")) = 0.0;
        } else {
            // Edits whatever row the table stands on, which must be the one CarregaLinha read.
            // Quantidade, QuantPrev and Saldo keep their values.
            itens->edit();
        }
        itens->fieldByName(QStringLiteral("cdmrc")) = codigo;
        itens->fieldByName(QStringLiteral("quantparcial")) = *parcial;
        // Keeps at most 40 characters: a description of 45 loses its last 5.
        itens->fieldByName(QStringLiteral("DescrMerc")) = LblDsProduto->text().left(40);
        itens->fieldByName(QStringLiteral("Obs")) = Edt_Obs->text();
        itens->fieldByName(QStringLiteral("DtEntrega")) = DtEntrega->date();
        itens->post();
        ultimoProduto_ = codigo;
    });
    // An alteration ends here; an inclusion clears the boxes and stays open for the next item,
    // keeping the delivery date.
    if (!Inclusao()) {
        close();
        return;
    }
    Edt_Merc->setText(kCodigoVazioOrdem);
    // Matches the entry value to the blank pattern, so leaving the box untouched triggers no
    // check.
    codigoNaEntrada_ = Edt_Merc->text();
    LblDsProduto->clear();
    Edt_QtdePrev->setText(QStringLiteral("0,00"));
    Edt_Qtde->setText(QStringLiteral("0,00"));
    Edt_QtdeParcial->clear();
    Edt_Obs->clear();
    Edt_Merc->setFocus();
    Edt_Merc->selectAll();
}

// The handled keys return without reaching QDialog, whose own handling of Enter would press a
// default button. Escape goes through close() so that closeEvent repositions the header's table.
void TFrm_DetalhesMercOrdemServico::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    case Qt::Key_F2:
        BtnMercClick();
        return;
    case Qt::Key_PageDown:
        Btn_SalvarGrpClick();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

bool TFrm_DetalhesMercOrdemServico::eventFilter(QObject* watched, QEvent* event)
{
    // The code is checked when it changed since the field was entered (the upper-case rule
    // rewrites the text, so the edit's own modified flag does not tell).
    if (watched == Edt_Merc && event->type() == QEvent::FocusIn)
        codigoNaEntrada_ = Edt_Merc->text();
    if (watched == Edt_Merc && event->type() == QEvent::FocusOut && SaidaDoUsuario(event) && Edt_Merc->isEnabled()
        && Edt_Merc->text() != codigoNaEntrada_) {
        // Updated before the check, which can show a message and move the focus back: a rejected
        // code left unchanged is not reported again on each exit, and an inclusion still checks it
        // on saving.
        codigoNaEntrada_ = Edt_Merc->text();
        Edt_MercExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_DetalhesMercOrdemServico::closeEvent(QCloseEvent* event)
{
    // The header's table stands on the item of the code shown.
    if (MemTable* itens = ItensDoCabecalhoOrdem(); itens && !ultimoProduto_.isEmpty())
        itens->locate(QStringLiteral("cdmrc"), ultimoProduto_);
    QDialog::closeEvent(event);
}
