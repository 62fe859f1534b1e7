/*
 * Builds the two dialogs that enter one manual stock movement and posts what was typed. The shared
 * base creates the common fields, reacts when the user leaves one of them, checks the input in
 * Duplicidade and posts a single line in GravaRegistro; the subclasses supply the quantity format,
 * the extra fields and the lists to reopen. PreparaInclusao has to run before the dialog is shown,
 * because the product, variant and store that are saved come from it and from no field on the
 * screen. The product update of TFrm_Mov2 uses the same transaction as the posting.
 */
#include "stock/TelaMov2.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "core/MontaTela.h"
#include "registers/FuncBase.h"
#include "stock/LancamentoEstoque.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

TFrm_Mov2* Frm_Mov2 = nullptr;
TFrm_Mov6* Frm_Mov6 = nullptr;

namespace {

// Reopens a data-module list that is open, and places it on the row of the values given.
void ReabreNaLinhaMovimento(Query* lista, const QString& campos, const QVariantList& valores)
{
    // A list that is not open stays closed: a save refreshes what some window has loaded and
    // starts no select of its own.
    if (!lista || !lista->active())
        return;
    // Reopening reads the new balances but loses the current row, so the row is looked up again by
    // its key. The values must come in the order of the field names in campos.
    lista->close();
    lista->open();
    lista->first();
    lista->locate(campos, valores);
}

} // namespace

// ------------------------------------------------------------------ TMovimentoManual

TMovimentoManual::TMovimentoManual(int topo, QWidget* parent) : TDetalheCadastro(parent)
{
    // Vertical positions count from topo, so one block of fields serves both dialogs: the quantity
    // stands at 148 in TFrm_Mov2 (60 + 88) and at 96 in TFrm_Mov6 (8 + 88).
    Edt_Doc = CriaCaixa(this, QStringLiteral("Documento"), "Edt_Doc", 16, topo, 110, 10);
    auto* rotuloData = new QLabel(QStringLiteral("Data"), this);
    rotuloData->setGeometry(140, topo, 110, 16);
    Edt_Data = new QDateEdit(QDate::currentDate(), this);
    Edt_Data->setObjectName(QStringLiteral("Edt_Data"));
    Edt_Data->setCalendarPopup(true);
    Edt_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Edt_Data->setGeometry(140, topo + 16, 110, 22);

    Edt_Motivo = CriaCaixa(this, QStringLiteral("Motivo"), "Edt_Motivo", 16, topo + 44, 40, 2);
    BtnMercIni = BotaoAoLado(this, "BtnMercIni", Edt_Motivo);
    LblDsMotivo = RotuloAoLado(this, BtnMercIni, 400);
    LblDsMotivo->setObjectName(QStringLiteral("LblDsMotivo"));
    // The custom policy replaces the edit's standard context menu, so a right click offers the
    // same code lookup as the button beside the field.
    Edt_Motivo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edt_Motivo, &QWidget::customContextMenuRequested, this, [this](const QPoint& onde) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Tabela de movimentação"), this, [this] { mnuPPTbl_ContaClick(); });
        menu.exec(Edt_Motivo->mapToGlobal(onde));
    });
    connect(BtnMercIni, &QToolButton::clicked, this, [this] { mnuPPTbl_ContaClick(); });

    Edt_Qtde = CriaCaixa(this, QStringLiteral("Quantidade"), "Edt_Qtde", 16, topo + 88, 110, 0, false);
    Edt_Qtde->setText(QStringLiteral("0"));
    FiltroNumerico(Edt_Qtde);
    Edt_Valor = CriaCaixa(this, QStringLiteral("Valor R$ unitário da movimentação"), "Edt_Valor", 140, topo + 88,
                          150, 10, false);
    Edt_Valor->setText(QStringLiteral("0,0000"));
    FiltroNumerico(Edt_Valor);
    Edt_Obs = CriaCaixa(this, QStringLiteral("Obs"), "Edt_Obs", 16, topo + 132, 560, 100);
    // Places the remark for a dialog without further fields; TFrm_Mov2 calls this again from its
    // own constructor once it has added a row.
    PosicionaObs(topo + 132);

    SetaAcimaVolta = true;
    QueryLista = nullptr;   // the lists are reopened by AtualizaListas
}

// Sets the date and the keys only. Document, code, quantity, value and remark keep what they hold,
// so a new movement needs a newly created dialog, as TFrm_Telamovprod does it.
void TMovimentoManual::PreparaInclusao(const QString& produto, const QString& cor, const QString& loja)
{
    setWindowTitle(QStringLiteral("Inclusão de movimentação"));
    Edt_Data->setDate(QDate::currentDate());
    ProdutoMovimento = produto;
    CorMovimento = cor;
    LojaMovimento = loja;
}

void TMovimentoManual::PosicionaObs(int topo)
{
    // No member keeps the remark's label, so it is found through its buddy link to the edit.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == Edt_Obs)
            l->move(16, topo);
    Edt_Obs->move(16, topo + 16);
    // The bar starts 50 below topo and is 49 high, so a height of topo + 99 ends exactly at its
    // lower edge. For TFrm_Mov2 topo is 236: the bar stands at 286 and the dialog is 335 high.
    TFrame21->setGeometry(0, topo + 50, 600, 49);
    resize(600, topo + 99);
}

// Maps the loss of focus of four fields to their exit handlers. The event itself is still passed
// to the base in every case, so its own filtering goes on.
bool TMovimentoManual::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && SaidaDoUsuario(event)) {
        // After the focus has moved, as leaving a field does; never while the dialog closes.
        auto depois = [this](void (TMovimentoManual::*acao)()) {
            // The call is queued because the handlers open messages and set the focus again, which
            // would interfere with a focus change still under way. Visibility is tested when the
            // call runs, not when it is queued, and with this as context a pending call is dropped
            // if the dialog is destroyed first.
            QMetaObject::invokeMethod(this, [this, acao] { if (isVisible()) (this->*acao)(); }, Qt::QueuedConnection);
        };
        if (watched == Edt_Motivo)
            depois(&TMovimentoManual::descricoesf2);
        else if (watched == Edt_Qtde)
            depois(&TMovimentoManual::Edt_QtdeExit);
        else if (watched == Edt_Valor)
            depois(&TMovimentoManual::Edt_ValorExit);
        else if (watched == Edt_Data)
            depois(&TMovimentoManual::Edt_DataExit);
    }
    return TDetalheCadastro::eventFilter(watched, event);
}

void TMovimentoManual::mnuPPTbl_ContaClick()
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval ? DmQuiroval->Qr_Movim : nullptr;
    busca.sql = QStringLiteral("select * from MOVIM");
    busca.tabela = QStringLiteral("movim");
    busca.ordem = QStringLiteral(" order by cdmovim");
    busca.colunas = {{QStringLiteral("CDMOVIM"), QStringLiteral("Código")},
                     {QStringLiteral("DESCRMOVIM"), QStringLiteral("Descrição"), 788},
                     {QStringLiteral("E_S"), QStringLiteral("E/S")}};
    busca.chave = QStringLiteral("CDMOVIM");
    busca.descricao = QStringLiteral("DESCRMOVIM");
    busca.titulo = QStringLiteral("Movimentação");
    protegido([&] { AbreBusca(busca, Edt_Motivo, LblDsMotivo); });
}

// A blank code only clears the description, without a message, so the user can leave the field
// empty for the moment; Duplicidade refuses the blank when saving.
void TMovimentoManual::descricoesf2()
{
    const QString codigo = Edt_Motivo->text().trimmed();
    if (codigo.isEmpty()) {
        LblDsMotivo->clear();
        return;
    }
    QString descricao;
    bool achou = false;
    protegido([&] {
        // A query of its own leaves DmQuiroval->Qr_Movim, which the lookup works with, untouched.
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("select DESCRMOVIM from MOVIM where CDMOVIM = :CDMOVIM"));
        q.setParam(QStringLiteral("CDMOVIM"), codigo);
        q.open();
        achou = !q.eof();
        if (achou)
            descricao = q.field(0).asString();
    });
    if (achou) {
        LblDsMotivo->setText(descricao);
        return;
    }
    QApplication::beep();
    AvisoUsuario(QStringLiteral("O código de movimentação não foi cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
    Edt_Motivo->setFocus();
}

// Today is accepted and only a later date is refused. The date stays as typed and the focus
// returns to it for correction.
void TMovimentoManual::Edt_DataExit()
{
    if (Edt_Data->date() <= QDate::currentDate())
        return;
    AvisoUsuario(QStringLiteral("A data do documento não pode ser maior do que a data do sistema."), QStringLiteral("OK"),
                 QStringLiteral("I"));
    Edt_Data->setFocus();
}

void TMovimentoManual::Edt_QtdeExit()
{
    Edt_Qtde->setText(QuantidadeMostrada(Edt_Qtde->text()));
}

// A blank becomes "0,00" and a readable number is rewritten with four decimals. Text that LeValor
// cannot read stays as it is, so the user still sees it when Duplicidade refuses it.
void TMovimentoManual::Edt_ValorExit()
{
    if (Edt_Valor->text().trimmed().isEmpty()) {
        Edt_Valor->setText(QStringLiteral("0,00"));
        return;
    }
    double v = 0;
    if (LeValor(Edt_Valor->text(), &v))
        Edt_Valor->setText(br::number(v, 4, true));
}

// Returns the message of the first check that fails, in the order code, quantity, unit value; an
// empty result means the input is accepted.
QString TMovimentoManual::Duplicidade()
{
    if (Edt_Motivo->text().trimmed().isEmpty()) {
        Edt_Motivo->setFocus();
        return QStringLiteral("O campo motivo não pode ser deixado em branco.");
    }
    const QString quantidade = Edt_Qtde->text().trimmed();
    double q = 0;
    // Unreadable text is caught before the range test: q could still be 0 after a failed read, and
    // 0 passes that test.
    if (!quantidade.isEmpty() && !LeValor(quantidade, &q))
        return QStringLiteral("Quantidade inválida.");
    // Zero is allowed; only a blank or negative quantity stops the save.
    if (quantidade.isEmpty() || q < 0) {
        Edt_Qtde->setFocus();
        return QStringLiteral("Preecha a quantidade corretamente.");
    }
    double unitario = 0;
    if (!LeValor(Edt_Valor->text(), &unitario)) {
        Edt_Valor->setFocus();
        return QStringLiteral("Valor unitário inválido.");
    }
    return {};
}

// Posts the movement and then lets the subclass write to the product, both through the caller's
// transaction. Nothing is committed here, so the two writes stand or fall together.
void TMovimentoManual::GravaRegistro(Transaction& transacao)
{
    if (!Inclusao())
        return;
    double q = 0, unitario = 0;
    // The results of LeValor are not tested, so this relies on Duplicidade having accepted both
    // texts; a text that failed here could be posted as 0.
    LeValor(Edt_Qtde->text(), &q);
    LeValor(Edt_Valor->text(), &unitario);
    LinhaEstoque l;
    l.regra = LinhaEstoque::Regra::Manual;
    l.produto = ProdutoMovimento;
    l.cor = CorMovimento;
    l.loja = LojaMovimento;
    l.documento = Edt_Doc->text();
    l.codigo = Edt_Motivo->text().trimmed();
    l.data = Edt_Data->date();
    l.quantidade = q;
    // The line carries the total, not the unit price: 3 units at 2,50 give 7,50.
    l.valor = q * unitario;
    l.usuario = Frm_principal ? Frm_principal->UsuarioAtual() : QString();
    l.quando = QDateTime(QDate::currentDate(), QTime(0, 0));   // the date alone, as manual movements store it
    l.obs = Edt_Obs->text();
    // Has to come before Lanca, which receives the finished line. TFrm_Mov2 adds batch, expiry,
    // pallet and shelf here; for TFrm_Mov6 the empty base version runs.
    CompletaLinha(l);
    // A manual movement is a document of its own: only its deletion in the movement list takes it back.
    TLancamentoEstoque(transacao).Lanca({QString::fromLatin1(TipoDocEstoque::MovimentoManual), l.loja, l.documento}, l);
    GravaProduto(transacao);
}

// The lists are refreshed before the base ends the dialog, while the product, variant and store
// members are at hand to find the row again.
void TMovimentoManual::accept()
{
    protegido([&] { AtualizaListas(); });
    TDetalheCadastro::accept();
}

// ------------------------------------------------------------------ TFrm_Mov2

TFrm_Mov2::TFrm_Mov2(QWidget* parent) : TMovimentoManual(60, parent)
{
    // The base gets 60 as its top, which leaves room for two rows of labels at 8 and 28, the lower
    // one ending at 46.
    setObjectName(QStringLiteral("Frm_Mov2"));
    const std::pair<const char*, int> rotulos[] = {{"Descrição:", 8}, {"Ref.:", 28}};
    for (const auto& [texto, y] : rotulos) {
        auto* r = new QLabel(QString::fromUtf8(texto), this);
        r->setGeometry(16, y, 70, 18);
    }
    LblDesc = new QLabel(this);
    LblDesc->setObjectName(QStringLiteral("LblDesc"));
    LblDesc->setGeometry(90, 8, 490, 18);
    lblMercadoria = new QLabel(this);
    lblMercadoria->setObjectName(QStringLiteral("lblMercadoria"));
    lblMercadoria->setGeometry(90, 28, 150, 18);
    auto* rotuloCor = new QLabel(QStringLiteral("Embalagem:"), this);
    rotuloCor->setGeometry(260, 28, 80, 18);
    lblcor = new QLabel(this);
    lblcor->setObjectName(QStringLiteral("lblcor"));
    lblcor->setGeometry(340, 28, 150, 18);

    // The extra row takes the place the base gave to the remark (60 + 132 = 192); PosicionaObs
    // below then moves the remark to 236.
    const int topo = 60 + 132;
    Edt_Palet = CriaCaixa(this, QStringLiteral("Palet"), "Edt_Palet", 16, topo, 40, 2);
    Edt_Prat = CriaCaixa(this, QStringLiteral("Prateleira"), "Edt_Prat", 80, topo, 40, 2);
    edt_Lote = CriaCaixa(this, QStringLiteral("Lote"), "edt_Lote", 144, topo, 130, 12);
    edt_Validade = CriaCaixa(this, QStringLiteral("Validade"), "edt_Validade", 290, topo, 90, 0, false);
    // With an input mask, text() leaves out the blank characters, so an untouched field reads "//"
    // and not an empty string. That is why Duplicidade looks for digits instead of calling
    // isEmpty.
    edt_Validade->setInputMask(QStringLiteral("99/99/9999;_"));
    // Tab order follows creation by default, which would put these four fields after the remark.
    // The chain places them between the unit value and the remark.
    QWidget::setTabOrder(Edt_Valor, Edt_Palet);
    QWidget::setTabOrder(Edt_Palet, Edt_Prat);
    QWidget::setTabOrder(Edt_Prat, edt_Lote);
    QWidget::setTabOrder(edt_Lote, edt_Validade);
    QWidget::setTabOrder(edt_Validade, Edt_Obs);
    PosicionaObs(topo + 44);
}

TFrm_Mov2::~TFrm_Mov2()
{
    // The pointer is cleared only while it still names this dialog, so destroying an older one
    // does not lose a newer one.
    if (Frm_Mov2 == this)
        Frm_Mov2 = nullptr;
}

// Callers have to test isValid(): a half-typed expiry and an impossible one such as 31 February
// also come back invalid, not just a blank one.
QDate TFrm_Mov2::Validade() const
{
    return QDate::fromString(edt_Validade->text(), QStringLiteral("dd/MM/yyyy"));
}

QString TFrm_Mov2::Duplicidade()
{
    // The common checks go first and their message wins. After them, an expiry without digits
    // counts as not given, while one with digits must form a real date.
    QString falta = TMovimentoManual::Duplicidade();
    if (!falta.isEmpty())
        return falta;
    // A typed expiry that is no calendar date is refused here, before anything is written.
    if (!SoDigitos(edt_Validade->text()).isEmpty() && !Validade().isValid()) {
        edt_Validade->setFocus();
        return QStringLiteral("Data de validade inválida.");
    }
    return {};
}

// Removes the thousands points and keeps a decimal comma: "1.500" is shown as "1500" and "2,5"
// stays "2,5".
QString TFrm_Mov2::QuantidadeMostrada(const QString& texto) const
{
    QString t = texto;
    t.remove(QLatin1Char('.'));
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// An expiry that was not given goes into the line as an invalid QDate.
void TFrm_Mov2::CompletaLinha(LinhaEstoque& linha) const
{
    linha.palet = Edt_Palet->text();
    linha.prat = Edt_Prat->text();
    linha.lote = edt_Lote->text();
    linha.validade = Validade();
}

// Only filled fields enter the update, so a blank one keeps the value the product already has.
// With just the pallet typed, the statement is "update MERCAD set PALET = :PALET where CDMRC =
// :CDMRC".
void TFrm_Mov2::GravaProduto(Transaction& transacao)
{
    QStringList sets;
    QVariantMap valores;
    if (Validade().isValid()) {
        sets << QStringLiteral("VALIDADE = :VALIDADE");
        valores.insert(QStringLiteral("VALIDADE"), Validade());
    }
    if (!Edt_Palet->text().isEmpty()) {
        sets << QStringLiteral("PALET = :PALET");
        valores.insert(QStringLiteral("PALET"), Edt_Palet->text());
    }
    if (!Edt_Prat->text().isEmpty()) {
        sets << QStringLiteral("PRAT = :PRAT");
        valores.insert(QStringLiteral("PRAT"), Edt_Prat->text());
    }
    // Without a filled field the set list would be empty and the statement would not be valid SQL.
    if (sets.isEmpty())
        return;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update MERCAD set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where CDMRC = :CDMRC"));
    // The map holds exactly the parameters named in sets, so each one bound here exists in the
    // statement. CDMRC is bound apart because it is always there.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.setParam(QStringLiteral("CDMRC"), ProdutoMovimento);
    q.execSql();
}

void TFrm_Mov2::AtualizaListas()
{
    // The variant is part of the key, so the browser returns to the same packaging of the product
    // and not just to the same reference.
    ReabreNaLinhaMovimento(DmQuiroval->Qr_MerlojAtivas, QStringLiteral("CDMRC;COR;LOJA"),
                           {ProdutoMovimento, CorMovimento, LojaMovimento});
}

// ------------------------------------------------------------------ TFrm_Mov6

TFrm_Mov6::TFrm_Mov6(QWidget* parent) : TMovimentoManual(8, parent)
{
    // This dialog has no product labels, so its fields start at 8, near the top edge.
    setObjectName(QStringLiteral("Frm_Mov6"));
}

TFrm_Mov6::~TFrm_Mov6()
{
    if (Frm_Mov6 == this)
        Frm_Mov6 = nullptr;
}

// Shows a readable quantity with two decimals. Unreadable text is returned unchanged, so that
// Duplicidade can refuse it instead of a silent 0 being posted.
QString TFrm_Mov6::QuantidadeMostrada(const QString& texto) const
{
    if (texto.trimmed().isEmpty())
        return QStringLiteral("0");
    double q = 0;
    return LeValor(texto, &q) ? br::number(q, 2, true) : texto;
}

void TFrm_Mov6::AtualizaListas()
{
    // The same two values serve three lists, but the movement list names its store column LOJAORG,
    // so the field names differ while the order of the values must not.
    const QVariantList produtoELoja{ProdutoMovimento, LojaMovimento};
    ReabreNaLinhaMovimento(DmQuiroval->Qr_Merloj, QStringLiteral("CDMRC;LOJA"), produtoELoja);
    ReabreNaLinhaMovimento(DmQuiroval->Qr_MovimLoja, QStringLiteral("CDMRC;LOJAORG"), produtoELoja);
    ReabreNaLinhaMovimento(DmQuiroval->Qr_MerlojAtivas, QStringLiteral("CDMRC;LOJA"), produtoELoja);
}
