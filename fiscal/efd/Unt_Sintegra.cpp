/*
 * Runs the window that writes the EFD text file for the current store and a span of days. Showing
 * the window or changing either date calls PropoeApuracao, which fills the settlement fields from
 * the settlements kept with earlier files. "Gerar" checks the store's register, asking for what it
 * lacks through TFrm_DadosEfd, takes a file name, and runs efd::CarregaTxt inside the main
 * transaction, which is committed only if the generator does not fail. Warnings about documents
 * left out, or about a later file now out of date, come after that commit. Closing goes through
 * done, which frees the window.
 */
#include "fiscal/efd/Unt_Sintegra.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/GravacaoBanco.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/VXSystem.h"
#include "core/BuscaCampo.h"
#include "fiscal/efd/CarregaTxt.h"
#include "fiscal/efd/Unt_DadosEfd.h"
#include "platform/Caminhos.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QShowEvent>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

TFrm_Sintegra* Frm_Sintegra = nullptr;

namespace {

const char* const kIntroducaoSintegra[] = {
    "Será gerado um arquivo no formato TEXTO no formato <TXT>, contendo os",
    "lançamentos fiscais do período especificado.  Este",
    "arquivo deverá ser validado pelo Validador do",
    "EFD.",
};

QDateEdit* SintegraData(QWidget* pai, const char* nome, const QString& rotulo, int x)
{
    auto* r = new QLabel(rotulo, pai);
    r->setGeometry(x, 20, 120, 16);
    auto* d = new QDateEdit(QDate::currentDate(), pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setGeometry(x, 36, 110, 21);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    r->setBuddy(d);
    return d;
}

} // namespace

TFrm_Sintegra::TFrm_Sintegra(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Sintegra"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(616, 410);

    GroupBox1 = new QGroupBox(QStringLiteral("Período"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 6, 600, 68);
    Data1 = SintegraData(GroupBox1, "Data1", QStringLiteral("Data Inicial"), 16);
    Data2 = SintegraData(GroupBox1, "Data2", QStringLiteral("Data Final"), 150);
    // An original file unless the user says it replaces one already delivered.
    ChkSubstituto = new QCheckBox(QStringLiteral("Arquivo substituto (de um arquivo já entregue)"), GroupBox1);
    ChkSubstituto->setObjectName(QStringLiteral("ChkSubstituto"));
    ChkSubstituto->setGeometry(290, 36, 300, 21);

    GroupBoxApuracao = new QGroupBox(QStringLiteral("Apuração do ICMS"), this);
    GroupBoxApuracao->setObjectName(QStringLiteral("GroupBoxApuracao"));
    GroupBoxApuracao->setGeometry(8, 78, 600, 76);
    auto* rotuloSaldo = new QLabel(QStringLiteral("Saldo credor anterior"), GroupBoxApuracao);
    rotuloSaldo->setGeometry(16, 18, 130, 16);
    Edt_SaldoAnterior = new TCurencyEdit(GroupBoxApuracao);
    Edt_SaldoAnterior->setObjectName(QStringLiteral("Edt_SaldoAnterior"));
    Edt_SaldoAnterior->setGeometry(16, 34, 110, 21);
    rotuloSaldo->setBuddy(Edt_SaldoAnterior);
    LblOrigemSaldo = new QLabel(GroupBoxApuracao);
    LblOrigemSaldo->setObjectName(QStringLiteral("LblOrigemSaldo"));
    LblOrigemSaldo->setGeometry(16, 56, 570, 16);
    auto* rotuloVencimento = new QLabel(QStringLiteral("Vencimento do ICMS"), GroupBoxApuracao);
    rotuloVencimento->setGeometry(150, 18, 120, 16);
    Dtp_Vencimento = new QDateEdit(GroupBoxApuracao);
    Dtp_Vencimento->setObjectName(QStringLiteral("Dtp_Vencimento"));
    Dtp_Vencimento->setGeometry(150, 34, 110, 21);
    Dtp_Vencimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Vencimento->setCalendarPopup(true);
    rotuloVencimento->setBuddy(Dtp_Vencimento);
    auto* rotuloReceita = new QLabel(QStringLiteral("Código de receita"), GroupBoxApuracao);
    rotuloReceita->setGeometry(284, 18, 120, 16);
    Edt_CodReceita = new QLineEdit(GroupBoxApuracao);
    Edt_CodReceita->setObjectName(QStringLiteral("Edt_CodReceita"));
    Edt_CodReceita->setGeometry(284, 34, 110, 21);
    Edt_CodReceita->setMaxLength(20);
    rotuloReceita->setBuddy(Edt_CodReceita);
    // Connected after the settlement fields exist, since PropoeApuracao writes to them. Data1
    // selects the kept settlements and Data2 the month of the due date, so a change to either
    // proposes all the fields again, over anything typed in them.
    for (QDateEdit* d : {Data1, Data2})
        connect(d, &QDateEdit::dateChanged, this, [this] { protegido([&] { PropoeApuracao(); }); });

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 160, 600, 194);
    Memo1->setReadOnly(true);
    Memo1->setAcceptRichText(false);
    QFont negrito = Memo1->font();
    negrito.setBold(true);
    Memo1->setFont(negrito);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));   // the tooltip colour
    Memo1->setPalette(p);
    QTextOption centrado = Memo1->document()->defaultTextOption();
    centrado.setAlignment(Qt::AlignHCenter);
    Memo1->document()->setDefaultTextOption(centrado);
    // The lines are read as UTF-8 because of their accents. As plain text, "<TXT>" shows as
    // written instead of being taken for a tag.
    QStringList introducao;
    for (const char* linha : kIntroducaoSintegra)
        introducao << QString::fromUtf8(linha);
    Memo1->setPlainText(introducao.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 361, 616, 49);
    TFrame21->Btn_Salvar->setText(QStringLiteral("          Gerar"));
    TFrame21->Btn_Salvar->setToolTip(QStringLiteral("Salvar o TXT"));
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { TFrame21Btn_SalvarClick(); }); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { TFrame21_SairGrpClick(); });
}

TFrm_Sintegra::~TFrm_Sintegra()
{
    // Only the window the global points to clears it: if another has been opened since, its
    // pointer stays.
    if (Frm_Sintegra == this)
        Frm_Sintegra = nullptr;
}

void TFrm_Sintegra::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored;
    // running FormShow then would put the dates back to today and replace the settlement fields.
    if (!event->spontaneous())
        FormShow();
}

void TFrm_Sintegra::FormShow()
{
    Data1->setDate(QDate::currentDate());
    Data2->setDate(QDate::currentDate());
    // Called directly because dateChanged is not emitted when the date set is the one already
    // there, as on a first show the same day the window was built.
    PropoeApuracao();
    move(105, 113);
}

// Works from three kept settlements, all looked up by the first day: the one of the period just
// before, the one of this same period, and the latest. The credit comes from the first, or else
// the second; the revenue code and due date come from the second, or else the third.
void TFrm_Sintegra::PropoeApuracao()
{
    if (!DmQuiroval)
        return;
    Database& db = DmQuiroval->DbQuiroval;
    const QString loja = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    const QDate inicio = Data1->date();
    const std::optional<efd::ApuracaoGuardadaEfd> anterior = efd::ApuracaoAnteriorEfd(db, loja, inicio);
    const std::optional<efd::ApuracaoGuardadaEfd> doPeriodo = efd::ApuracaoDoPeriodoEfd(db, loja, inicio);
    const std::optional<efd::ApuracaoGuardadaEfd> ultima = efd::UltimaApuracaoEfd(db, loja, inicio);
    if (anterior) {
        // The file of the period before was written here: its credit stands.
        Edt_SaldoAnterior->setValue(anterior->credorTransportar.toDouble());
        // The other branch has to undo this, because the same window goes from one case to the
        // other as the dates change.
        Edt_SaldoAnterior->setReadOnly(true);
        LblOrigemSaldo->setText(QStringLiteral("Saldo credor a transportar do arquivo de %1 a %2.")
                                    .arg(br::date(anterior->inicio), br::date(anterior->fim)));
    } else {
        // The first period the system writes (or one after a gap): the balance of the last file
        // delivered, as typed the last time this period was written.
        Edt_SaldoAnterior->setValue(doPeriodo ? doPeriodo->saldoCredorAnterior.toDouble() : 0.0);
        Edt_SaldoAnterior->setReadOnly(false);
        LblOrigemSaldo->setText(QStringLiteral("Nenhum arquivo do período anterior foi gerado: informe o saldo credor a "
                                               "transportar do último arquivo entregue."));
    }
    // A period already written proposes its own code again; otherwise the latest file's code is
    // used, and blank when there is none.
    const std::optional<efd::ApuracaoGuardadaEfd>& proposta = doPeriodo ? doPeriodo : ultima;
    Edt_CodReceita->setText(proposta ? proposta->codigoReceita : QString());
    // The due day of the latest file, in the month after the period; the 10th without one.
    const QDate mesSeguinte = Data2->date().addMonths(1);
    QDate vencimento;
    // Writing a period again proposes its stored due date whole, whatever Data2 says; only without
    // one is a date worked out.
    if (doPeriodo && doPeriodo->vencimento.isValid())
        vencimento = doPeriodo->vencimento;
    else {
        // The day is cut to the length of the month: with the latest due on the 31st and a period
        // ending on 31/01/2023, min(31, 28) gives 28/02/2023. Without the cut the QDate would be
        // invalid.
        const int dia = ultima && ultima->vencimento.isValid() ? ultima->vencimento.day() : 10;
        vencimento = QDate(mesSeguinte.year(), mesSeguinte.month(), std::min(dia, mesSeguinte.daysInMonth()));
    }
    Dtp_Vencimento->setDate(vencimento);
}

void TFrm_Sintegra::TFrame21Btn_SalvarClick()
{
    // The file needs the store's profile and its accountant: a register without them is completed
    // first, or nothing is written.
    const QString loja = Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
    const QVariantMap registro = BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select * from LOJA where CDLOJA = :cdloja"),
                                            {{QStringLiteral("cdloja"), loja}});
    if (!efd::FaltasDaLojaEfd(registro).isEmpty()) {
        TFrm_DadosEfd dados(loja, this);
        // Accepted comes only after TFrm_DadosEfd commits its data, so the register is not read
        // again. On any other result nothing was saved, and the gaps listed from registro, read
        // before the dialog opened, still hold.
        if (ui::modal(&dados) != QDialog::Accepted) {
            AvisoUsuario(QStringLiteral("O arquivo não foi gerado: falta no cadastro da loja %1.")
                             .arg(efd::FaltasDaLojaEfd(registro).join(QStringLiteral(", "))),
                         QStringLiteral("OK"), QStringLiteral("A"));
            return;
        }
    }
    // The file is replaced without a question, as the window always did.
    const QString arquivo = ui::saveFileName(this, QStringLiteral("Salvando arquivo magnético..."), caminhos::local(PastaExe),
                                             QStringLiteral("Arquivos de Texto (*.txt);;Todos os Arquivos (*)"),
                                             QStringLiteral("txt"), false);
    // Cancelling the file choice ends here, before the log is cleared and the generator built.
    // Data saved through TFrm_DadosEfd stays saved, as that was its own commit.
    if (arquivo.isEmpty())
        return;
    const Decimal saldo = Edt_SaldoAnterior->LeValor(QStringLiteral("Saldo credor anterior"), 2, true);
    Memo1->clear();
    efd::CarregaTxt gerador(DmQuiroval->DbQuiroval, Frm_principal ? Frm_principal->CodigoEmpresa() : QString(), Data1->date(),
                            Data2->date());
    // These are set before Gera, which takes no argument but the file name. The balance goes in
    // whether it was typed or came locked from the period before.
    gerador.substituto = ChkSubstituto->isChecked();
    gerador.saldoCredorInformado = saldo;
    gerador.vencimentoIcms = Dtp_Vencimento->date();
    gerador.codigoReceita = Edt_CodReceita->text().trimmed();
    gerador.progresso = [this](const QString& linha) { Memo1->append(linha); };
    // The period's settlement is kept with its file, in the main transaction: a file not written
    // keeps no settlement.
    Transaction& transacao = DmQuiroval->DbQuiroval.defaultTransaction();
    try {
        gerador.Gera(arquivo);
    } catch (const std::exception& erro) {
        DesfazTransacao(transacao, erro);
        return;
    }
    // A failed commit stops here too, before the messages that tell the user the file was
    // generated.
    if (!GravaTransacao(transacao))
        return;
    // Asked again after the commit so that the fields reflect the settlement just kept.
    PropoeApuracao();
    AvisoUsuario(QStringLiteral("O txt foi gerado na pasta solicitada. Não se esqueça de usar o validador da receita para "
                                "envia-lo corretamente."),
                 QStringLiteral("OK"), QStringLiteral("I"));
    // An NF-e is declared by its access key: the purchases kept without one are not in the file.
    if (!gerador.ComprasSemChave().isEmpty())
        AvisoUsuario(QStringLiteral("As compras abaixo não têm a chave de acesso da NF-e gravada e ficaram fora do bloco C do "
                                    "arquivo:\r%1").arg(gerador.ComprasSemChave().join(QLatin1Char('\r'))),
                     QStringLiteral("OK"), QStringLiteral("A"));
    if (!gerador.NotasSemChave().isEmpty())
        AvisoUsuario(QStringLiteral("As notas abaixo foram exportadas e não têm a chave de acesso da NF-e gravada: ficaram fora "
                                    "do bloco C do arquivo. Grave a chave de cada uma e gere o arquivo de novo.\r%1")
                         .arg(gerador.NotasSemChave().join(QLatin1Char('\r'))),
                     QStringLiteral("OK"), QStringLiteral("A"));
    // The next period's file opened with the credit this one carried at the time. If that file has
    // 100,00 as its earlier balance and this period now carries 80,00, both amounts are shown; the
    // user has to write it again, since nothing here changes it.
    if (const auto& seguinte = gerador.SeguinteDesatualizado())
        AvisoUsuario(QStringLiteral("O arquivo de %1 a %2 já foi gerado com o saldo credor anterior de R$ %3, e este período "
                                    "transporta agora R$ %4. Gere aquele arquivo de novo.")
                         .arg(br::date(seguinte->inicio), br::date(seguinte->fim),
                              br::number(seguinte->saldoCredorAnterior.toDouble(), 2),
                              br::number(Decimal(gerador.Apuracao().credorTransportar, 2).toDouble(), 2)),
                     QStringLiteral("OK"), QStringLiteral("A"));
}

void TFrm_Sintegra::TFrame21_SairGrpClick()
{
    close();
}

void TFrm_Sintegra::done(int resultado)
{
    // QDialog::done hides the window and ends its modal loop. deleteLater then waits for the event
    // loop, so the object outlives the calls still running on it. The window must therefore be
    // created with new, unlike TFrm_DadosEfd, which lives on the stack and does not delete itself.
    QDialog::done(resultado);
    deleteLater();
}

void RegistraJanelaEfd()
{
    // Each choice of the menu entry builds a new window with no parent. It has scheduled its own
    // deletion by the time ui::modal returns, so janela must not be used after that call.
    RegistraEntradaMenu(QStringLiteral("Efd"), [](TFrm_principal&) {
        auto* janela = Frm_Sintegra = new TFrm_Sintegra;
        janela->setWindowTitle(QStringLiteral("EFD - Escrituração Fiscal Digital"));
        ui::modal(janela);   // the window frees itself when it closes
    });
}
