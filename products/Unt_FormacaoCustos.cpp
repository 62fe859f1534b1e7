/*
 * Turns a typed month into a cost factor and writes it over the products' fixed cost per unit. The
 * window passes the digits through PeriodoDoMesAno, and FormaCustosFixos then reads two totals for
 * the store and runs one update inside the transaction it is given. It never commits: Executa does
 * that through GravaBanco, and only when the result is Formados. A total of zero ends the run
 * before anything is written.
 */
#include "products/Unt_FormacaoCustos.h"

#include "core/ItensDoDocumento.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/UntAjuda.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"

#include <QPushButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

TFrm_FormacaoCustos* Frm_FormacaoCustos = nullptr;

namespace {

// Runs one of the two period totals. The statement must use the parameters D1, D2 and CDLOJA and
// give its total in the first column.
double FormacaoCustosSoma(Transaction& t, const QString& sql, const PeriodoFormacao& periodo, const QString& loja)
{
    Query q(t.database(), t);
    q.setSql(sql);
    q.setParam(QStringLiteral("D1"), periodo.inicio);
    q.setParam(QStringLiteral("D2"), periodo.fim);
    q.setParam(QStringLiteral("CDLOJA"), loja);
    q.open();
    return q.eof() ? 0.0 : q.field(0).asFloat();
}

} // namespace

std::optional<PeriodoFormacao> PeriodoDoMesAno(const QString& digitos)
{
    // Both tests are needed: the length fixes where month and year stand, and the comparison
    // refuses six characters that are not all digits.
    if (digitos.size() != 6 || SoDigitos(digitos) != digitos)
        return std::nullopt;
    // For "052026" the year is 2026 and the month 5. QDate does the range check: "132026" or
    // "000000" gives an invalid date and so no period.
    const QDate inicio(digitos.mid(2, 4).toInt(), digitos.left(2).toInt(), 1);
    if (!inicio.isValid())
        return std::nullopt;
    // The end is the last day itself, not the first of the next month, because the queries use
    // BETWEEN, which includes both ends: "022028" gives 1 to 29 February.
    return PeriodoFormacao{inicio, QDate(inicio.year(), inicio.month(), DiasNoMes(inicio))};
}

// A title of 100 with a discount of 5, interest of 2 and empty fees counts as 97. The text range
// takes "07" itself and longer codes that begin with it, such as "0712", and stops before "08".
double CustosFixosDoPeriodo(Transaction& t, const PeriodoFormacao& periodo, const QString& loja)
{
    // A payable whose discount, interest or fees were left empty still costs its value.
    return FormacaoCustosSoma(
        t,
        QStringLiteral("select sum(coalesce(VLTIT, 0) - coalesce(DESCONTO, 0) + coalesce(JUROS, 0) + coalesce(TAXAS, 0))"
                       " from CONTASAPAGAR where CDPLAN >= '07' and CDPLAN < '08' and DTITULO between :D1 and :D2"
                       " and CDLOJA = :CDLOJA"),
        periodo, loja);
}

double CustoDasVendasDoPeriodo(Transaction& t, const PeriodoFormacao& periodo, const QString& loja)
{
    // The aliases M and C passed to JuncaoItensDoDocumento must match those in the FROM clause. An
    // item whose cost or quantity is null adds nothing, since SQL's sum skips nulls; there is no
    // coalesce here as there is for the payables.
    return FormacaoCustosSoma(
        t,
        QStringLiteral("select sum(M.PRCUSTO * M.QUANTIDADE) from CABVENDAS C join MERCVENDAS M on ")
            + JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("M"), QStringLiteral("C"))
            + QStringLiteral(" where C.TBOLETO = 'V' and C.DTVND between :D1 and :D2 and C.CDLOJA = :CDLOJA"),
        periodo, loja);
}

FormacaoDeCustos FormaCustosFixos(Transaction& t, const PeriodoFormacao& periodo, const QString& loja)
{
    FormacaoDeCustos r;
    r.custosFixos = CustosFixosDoPeriodo(t, periodo, loja);
    // Tested before the sales are read: with no fixed costs the factor would be 0 and the update
    // would set CUSTOINT to zero wherever a product has a cost.
    if (r.custosFixos == 0) {
        r.situacao = FormacaoDeCustos::SemCustosFixos;
        return r;
    }
    r.custoVendas = CustoDasVendasDoPeriodo(t, periodo, loja);
    // Keeps the division below from having a zero divisor.
    if (r.custoVendas == 0) {
        r.situacao = FormacaoDeCustos::SemVendas;
        return r;
    }
    // With fixed costs of 5000 and goods sold at a cost of 20000 the factor is 0.25, so a product
    // with CUSTO 8 gets CUSTOINT 2.
    r.fator = r.custosFixos / r.custoVendas;
    // The update has no store condition: the factor comes from one store's figures, but it is
    // written to the whole of MERCAD for types P and M.
    Query u(t.database(), t);
    // Cast, so that the server takes the factor whole instead of giving it the cost's five decimals.
    u.setSql(QStringLiteral("update MERCAD set CUSTOINT = CUSTO * cast(:FATOR as double precision)"
                            " where TIPOPRODUTO = 'P' or TIPOPRODUTO = 'M'"));
    u.setParam(QStringLiteral("FATOR"), r.fator);
    u.execSql();
    r.produtos = u.rowsAffected();
    r.situacao = FormacaoDeCustos::Formados;
    return r;
}

// ------------------------------------------------------------------ the window

TFrm_FormacaoCustos::TFrm_FormacaoCustos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_FormacaoCustos"));
    setWindowTitle(QStringLiteral("Formação de preços"));
    // Closing destroys the window, so it must be created on the heap and not used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);

    GroupBox1 = new QGroupBox(QStringLiteral("Informe o mês e o ano"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(12, 10, 200, 58);
    EdtMesAno = new QLineEdit(GroupBox1);
    EdtMesAno->setObjectName(QStringLiteral("EdtMesAno"));
    // Each 9 demands a digit and "_" marks an empty place. The slash remains in text(), which is
    // why MesAnoDigitado strips it before the value is parsed.
    EdtMesAno->setInputMask(QStringLiteral("99/9999;_"));
    EdtMesAno->setGeometry(12, 24, 90, 24);
    // Lets eventFilter see Enter and F1 before the field or the dialog acts on them.
    EdtMesAno->installEventFilter(this);

    LblStatus = new QLabel(QStringLiteral("AGUARDE: FORMANDO CUSTOS  ........"), this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LblStatus->setGeometry(230, 34, 370, 20);
    LblStatus->hide();

    Label4 = new QLabel(QStringLiteral("F1 - Ajuda"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(12, 76, 120, 18);

    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    TFrame21->move(0, 100);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_FormacaoCustos::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_FormacaoCustos::TFrame21_SairGrpClick);

    setFixedSize(TFrame21->sizeHint().width(), 100 + TFrame21->sizeHint().height());
}

TFrm_FormacaoCustos::~TFrm_FormacaoCustos()
{
    if (Frm_FormacaoCustos == this)
        Frm_FormacaoCustos = nullptr;
}

void TFrm_FormacaoCustos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show fills in the current month; showing the window again must not overwrite
    // a month already typed.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFrm_FormacaoCustos::FormShow()
{
    // The text is given without the slash, since the input mask puts it in: "052026" shows as
    // 05/2026.
    EdtMesAno->setText(QDate::currentDate().toString(QStringLiteral("MMyyyy")));
    EdtMesAno->setFocus();
}

QString TFrm_FormacaoCustos::MesAnoDigitado() const
{
    return SoDigitos(EdtMesAno->text());
}

bool TFrm_FormacaoCustos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdtMesAno && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            TFrame21Btn_SalvarClick();
            // Returning true consumes the key. Passed on, Enter could reach the dialog and press
            // its default button as well.
            return true;
        }
        if (tecla == Qt::Key_F1) {
            FrmAjuda = new TFrmAjuda;
            FrmAjuda->BtnEnviar->hide();
            FrmAjuda->setWindowTitle(QStringLiteral("Tela de ajuda: Formação de custos"));
            FrmAjuda->DefineLinhas(TextoAjuda().split(QLatin1Char('\n')));
            ui::modal(FrmAjuda);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TFrm_FormacaoCustos::TextoAjuda()
{
    return QStringLiteral(
        "Esta tela altera o custo fixo de todos os produtos a partir da movimentação financeira da empresa: os custos "
        "fixos do mês (contas a pagar do plano 07) divididos pelo custo das mercadorias vendidas no mês.\n"
        " \n"
        "Forme os custos somente quando todas as vendas e despesas do mês estiverem lançadas: uma formação no meio do "
        "mês trabalha com valores em aberto.");
}

void TFrm_FormacaoCustos::TFrame21Btn_SalvarClick()
{
    protegido([this] { Executa(); });
    // Executa can leave by an exception after showing the label, past its own hide calls, so the
    // label is hidden again once protegido has returned.
    LblStatus->hide();
}

void TFrm_FormacaoCustos::Executa()
{
    const QString digitos = MesAnoDigitado();
    // An untouched field gets a plain reminder; digits that make no month are raised below as
    // ErroDeEntrada. The focus is set before the throw because nothing after it runs.
    if (digitos.isEmpty()) {
        AvisoUsuario(QStringLiteral("informe o mês e o ano."), QStringLiteral("OK"), QStringLiteral("I"));
        EdtMesAno->setFocus();
        return;
    }
    const std::optional<PeriodoFormacao> periodo = PeriodoDoMesAno(digitos);
    if (!periodo) {
        EdtMesAno->setFocus();
        throw ErroDeEntrada(QStringLiteral("O mês e o ano informados (%1) não são válidos: informe o mês de 01 a 12 e o "
                                           "ano com quatro dígitos.")
                                .arg(EdtMesAno->text()));
    }
    LblStatus->show();
    // The calculation blocks the event loop, so show() alone would leave the label unpainted until
    // the work was over; repaint() draws it at once.
    LblStatus->repaint();
    const FormacaoDeCustos r = FormaCustosFixos(DmQuiroval->IBTransactionQuiroval, *periodo, Frm_principal->CodigoEmpresa());
    // In this case and the next the update has not run, so there is nothing to commit. The label
    // is hidden before the notice, otherwise it would go on asking the user to wait while the
    // notice is open.
    if (r.situacao == FormacaoDeCustos::SemCustosFixos) {
        LblStatus->hide();
        AvisoUsuario(QString::fromUtf8("Para formar preços é necessario que os custos fixos do mês informado estejam lançados "
                                       "no contas a pagar e até o momento nenhum custo foi cadastrado."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (r.situacao == FormacaoDeCustos::SemVendas) {
        LblStatus->hide();
        AvisoUsuario(QString::fromUtf8("Para formar custos é necessario que tenha vendido pelo menos um produto no mês "
                                       "informado e até o momento nenhum produto foi vendido."),
                     QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // Makes the update permanent. Its result decides the success notice, so a failed commit is not
    // announced as done.
    const bool gravou = Frm_principal->GravaBanco();
    LblStatus->hide();
    if (gravou)
        AvisoUsuario(QStringLiteral("A formação dos custos fixos dos produtos foram efetuados com sucesso."), QStringLiteral("OK"),
                     QStringLiteral("I"));
}

void TFrm_FormacaoCustos::TFrame21_SairGrpClick()
{
    close();
}

void AbreFormacaoCustos()
{
    Frm_FormacaoCustos = new TFrm_FormacaoCustos;
    // The pointer is not used after this call, because closing deletes the window and the
    // destructor resets the global.
    ui::modal(Frm_FormacaoCustos);
}
