/*
 * Records authorised NF-e keys from a list window, one typed for the current row or many read from
 * a folder of XML files. The buttons and shortcuts placed on the list lead to the same two
 * handlers, which call the functions held by ServicoDeChavesNfe on the data module's main
 * transaction. An exception there undoes the transaction; after success the list is read again on
 * its row. A refused key is remembered in properties of the list, so it lasts between openings of
 * the key's window.
 */
#include "core/ComandosChaveNfe.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/ListaCadastro.h"
#include "core/VXSystem.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TFrm_ChaveNfe::TFrm_ChaveNfe(const QString& documento, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_ChaveNfe"));
    setWindowTitle(QStringLiteral("Chave de acesso da NF-e"));
    auto* layout = new QVBoxLayout(this);
    // The "d" joins the article that `documento` must begin with: "a nota 12" reads "da nota 12".
    LblDocumento = new QLabel(QStringLiteral("Chave de acesso da NF-e autorizada d%1 (44 dígitos, digitados ou lidos pelo "
                                             "leitor de código de barras):")
                                  .arg(documento),
                              this);
    LblDocumento->setObjectName(QStringLiteral("LblDocumento"));
    LblDocumento->setWordWrap(true);
    layout->addWidget(LblDocumento);
    // 44 digits in groups of four are 11 groups and 10 blanks, 54 places, which the limit below
    // leaves room for.
    Edt_Chave = new QLineEdit(this);
    Edt_Chave->setObjectName(QStringLiteral("Edt_Chave"));
    // Room for the groups of four with their blanks.
    Edt_Chave->setMaxLength(60);
    Edt_Chave->setMinimumWidth(420);
    layout->addWidget(Edt_Chave);
    auto* botoes = new QHBoxLayout;
    Btn_Gravar = new QPushButton(QStringLiteral("&Gravar"), this);
    Btn_Gravar->setObjectName(QStringLiteral("Btn_Gravar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    botoes->addStretch();
    botoes->addWidget(Btn_Gravar);
    botoes->addWidget(Btn_Cancelar);
    layout->addLayout(botoes);
    connect(Btn_Gravar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edt_Chave, &QLineEdit::returnPressed, this, &QDialog::accept);
    // QDialog makes its push buttons auto-default, and Enter in the edit would then also click one
    // of them. With both off, returnPressed is the one path from Enter to accept.
    Btn_Gravar->setAutoDefault(false);
    Btn_Cancelar->setAutoDefault(false);
}

namespace {

// Either a number above zero or a note text is enough to identify a document; only the lack of
// both makes it empty.
bool documentoVazio(const DocumentoEmitido& d)
{
    return d.numero <= 0 && d.nota.trimmed().isEmpty();
}

// The list read again, on the row it was on: its key column now shows what was recorded.
void ReabreNaLinha(TListaCadastro& lista)
{
    Query* q = lista.Qr_Lista;
    if (!q || !q->active())
        return;
    // The position has to be taken before close. A position of 3 means three steps from the first
    // row after reopening; if the list came back shorter, the loop stops at its end. The row is
    // found by place, not by key, so rows added or removed before it shift the selection.
    const int linha = q->recNo();
    q->close();
    q->open();
    for (int i = 0; i < linha && !q->eof(); ++i)
        q->next();
}

} // namespace

// Reads without moving the query. A closed query, no current row and a column the query lacks all
// give the same empty text, so a caller cannot tell them from a blank value.
QString TextoNaLinhaDaLista(const TListaCadastro& lista, const QString& campo)
{
    const Query* q = lista.Qr_Lista;
    if (!q || !q->active() || q->eof() || q->recNo() < 0)
        return QString();
    const Field* f = q->findField(campo);
    return f ? f->asString().trimmed() : QString();
}

void RegistraChaveNfeDaLista(TListaCadastro& lista, const DocumentoEmitido& documento)
{
    // Without a registering function or the data module the command ends silently, before any
    // window is opened.
    const ServicoChavesNfe& servico = ServicoDeChavesNfe();
    if (!servico.registra || !DmQuiroval)
        return;
    if (documentoVazio(documento)) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // A key refused for this document comes back in the window, to be corrected rather than typed
    // again; selected, a key typed anew replaces it.
    const QString nome = NomeNotaEmitida(documento);
    const QVariant recusada = lista.property("ChaveNfeRecusada");
    auto* janela = new TFrm_ChaveNfe(nome, &lista);
    // The key is offered again only for the document it was refused for; on another row the edit
    // starts empty.
    if (recusada.isValid() && lista.property("ChaveNfeRecusadaDe").toString() == nome) {
        janela->Edt_Chave->setText(recusada.toString());
        janela->Edt_Chave->selectAll();
    }
    // The window is a child of the list and dies with it if the list is destroyed while the modal
    // loop runs. The guard then turns null: nothing is read from the window, the delete does
    // nothing, and the function returns before it touches the list.
    QPointer<TFrm_ChaveNfe> guarda(janela);
    const bool gravar = ui::modal(janela) == QDialog::Accepted && guarda;
    const QString digitada = guarda ? janela->Edt_Chave->text() : QString();
    const QString chave = ChaveDigitadaNfe(digitada);
    delete guarda.data();
    if (!gravar)
        return;
    // Accepting with nothing that ChaveDigitadaNfe can use ends here, before the transaction is
    // started.
    if (chave.isEmpty()) {
        AvisoUsuario(QStringLiteral("Digite ou leia a chave de acesso da NF-e: nada foi gravado."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    try {
        t.ensureStarted();
        servico.registra(t, documento, chave);
    } catch (const std::exception& erro) {
        // Kept as typed, blanks included, rather than as the converted key, so the clerk sees
        // their own text. The list remembers one refusal: a later one, for any document, replaces
        // it. Every exception of the block above comes this way, a failure to start the
        // transaction included.
        lista.setProperty("ChaveNfeRecusada", digitada);
        lista.setProperty("ChaveNfeRecusadaDe", nome);
        DesfazTransacao(t, erro);
        return;
    }
    // When the commit fails there is no success notice and no rereading, and a refusal remembered
    // earlier stays.
    if (!GravaTransacao(t))
        return;
    // An invalid QVariant removes the dynamic property; the document's name may stay behind, since
    // it is looked at only when the key is valid.
    lista.setProperty("ChaveNfeRecusada", QVariant());
    AvisoUsuario(QStringLiteral("Chave de acesso %1 registrada n%2.").arg(chave, NomeNotaEmitida(documento)),
                 QStringLiteral("OK"), QStringLiteral("I"));
    // Outside the try above: the key is already committed, and an error while rereading must not
    // lead to DesfazTransacao.
    protegido([&] { ReabreNaLinha(lista); });
}

void LeXmlsAutorizadosDaLista(TListaCadastro& lista)
{
    const ServicoChavesNfe& servico = ServicoDeChavesNfe();
    if (!servico.lePasta || !DmQuiroval)
        return;
    // The issuing program's folder of authorised files is its own; the NF-e texts' folder is where
    // a clerk starts looking.
    const QString pasta = ui::directory(&lista, QStringLiteral("Pasta dos XML autorizados pelo programa emissor"),
                                        caminhos::local(PastaExe + QStringLiteral("NF_E\\")));
    // An empty path means no folder was chosen.
    if (pasta.isEmpty())
        return;
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    QString relatorio;
    try {
        // The whole folder is handed over in one call, with the transaction neither started nor
        // committed here. If it throws, the report is lost with it and the list is not read again.
        relatorio = servico.lePasta(t, pasta);
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        return;
    }
    MostraRelatorioXmlAutorizados(relatorio, &lista);
    protegido([&] { ReabreNaLinha(lista); });
}

void MostraRelatorioXmlAutorizados(const QString& relatorio, QWidget* pai)
{
    // A report of a few files is a notice; one of a whole folder scrolls in a window that fits a
    // 1366 x 768 screen, its OK in sight.
    if (relatorio.count(QLatin1Char('\r')) + relatorio.count(QLatin1Char('\n')) < kLinhasAvisoXmlAutorizados) {
        AvisoUsuario(relatorio, QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    auto* janela = new QDialog(pai);
    janela->setObjectName(QStringLiteral("Frm_RelatorioXmlAutorizados"));
    janela->setWindowTitle(QStringLiteral("XML autorizados"));
    auto* layout = new QVBoxLayout(janela);
    auto* texto = new QPlainTextEdit(janela);
    texto->setObjectName(QStringLiteral("Memo_Relatorio"));
    texto->setReadOnly(true);
    // Each line of the report stays on one line of the text, with a horizontal scroll for the long
    // ones.
    texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    QString linhas = relatorio;
    // The pair is replaced first; the other way round, "\r\n" would become two breaks and show a
    // blank line. "a\r\nb\rc" ends as three lines.
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    texto->setPlainText(linhas);
    layout->addWidget(texto, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), janela);
    ok->setObjectName(QStringLiteral("Btn_Ok"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, janela, &QDialog::accept);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ok);
    layout->addLayout(botoes);
    janela->resize(760, 520);
    // Same guard as for the key's window: `pai` may go, and take this window along, before the
    // modal call returns.
    QPointer<QDialog> guarda(janela);
    ui::modal(janela);
    delete guarda.data();
}

ComandosChaveNfe InstalaComandosChaveNfe(TListaCadastro& lista, QPoint onde, std::function<DocumentoEmitido()> atual)
{
    ComandosChaveNfe c;
    // Read once, at installation: the service has to be in place before the list installs its
    // commands, or the buttons stay disabled.
    const bool ha = static_cast<bool>(ServicoDeChavesNfe().registra);
    c.Btn_ChaveNfe = new QPushButton(QStringLiteral("Chave NF-e"), &lista);
    c.Btn_ChaveNfe->setObjectName(QStringLiteral("Btn_ChaveNfe"));
    c.Btn_ChaveNfe->setGeometry(onde.x(), onde.y(), 110, 28);
    // Without focus, a click leaves the keyboard where it was in the list.
    c.Btn_ChaveNfe->setFocusPolicy(Qt::NoFocus);
    c.Btn_ChaveNfe->setToolTip(QStringLiteral("Registra a chave de acesso da NF-e autorizada do documento da linha (Ctrl+K)"));
    c.Btn_XmlAutorizados = new QPushButton(QStringLiteral("XML autorizados"), &lista);
    c.Btn_XmlAutorizados->setObjectName(QStringLiteral("Btn_XmlAutorizados"));
    // The first button is 110 wide, so 116 leaves a gap of 6: with onde.x() at 8 it ends at 118
    // and this one starts at 124.
    c.Btn_XmlAutorizados->setGeometry(onde.x() + 116, onde.y(), 120, 28);
    c.Btn_XmlAutorizados->setFocusPolicy(Qt::NoFocus);
    c.Btn_XmlAutorizados->setToolTip(
        QStringLiteral("Lê os XML autorizados de uma pasta e registra a chave de cada NF-e no seu documento (Ctrl+L)"));
    c.Btn_ChaveNfe->setEnabled(ha);
    c.Btn_XmlAutorizados->setEnabled(ha);
    QPointer<TListaCadastro> l(&lista);
    // `atual` is copied and called at each click, so the document is that of the row current then,
    // not at installation; it runs inside protegido, as the command does.
    const auto chave = [l, atual] {
        if (l)
            protegido([&] { RegistraChaveNfeDaLista(*l, atual()); });
    };
    const auto xml = [l] {
        if (l)
            protegido([&] { LeXmlsAutorizadosDaLista(*l); });
    };
    QObject::connect(c.Btn_ChaveNfe, &QPushButton::clicked, &lista, chave);
    QObject::connect(c.Btn_XmlAutorizados, &QPushButton::clicked, &lista, xml);
    auto* teclaChave = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), &lista);
    auto* teclaXml = new QShortcut(QKeySequence(QStringLiteral("Ctrl+L")), &lista);
    // The keys answer only while the focus is in the list or its children, so two lists in one
    // window can both use Ctrl+K without becoming ambiguous.
    for (QShortcut* s : {teclaChave, teclaXml})
        s->setContext(Qt::WidgetWithChildrenShortcut);
    // The key goes through the button, so a disabled command ignores its key too and both ways run
    // the same handler.
    QObject::connect(teclaChave, &QShortcut::activated, &lista, [b = c.Btn_ChaveNfe] { if (b->isEnabled()) b->click(); });
    QObject::connect(teclaXml, &QShortcut::activated, &lista, [b = c.Btn_XmlAutorizados] { if (b->isEnabled()) b->click(); });
    return c;
}
