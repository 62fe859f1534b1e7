/*
 * Turns reports into PDF files under the program's "pdf" folder and hands messages to the
 * desktop's mail program. GeraPdf reduces the wanted name to a plain one, sees that the folder
 * exists and drives TExportQR, whose page callback moves the TFrm_Exportando window. It answers a
 * Windows path, which suits the attachment list of EnviaEmailMapi; that function fills and sends a
 * TMAPIMail. A PDF that could not be written ends in a message box and an empty or false answer,
 * not in an exception.
 */
#include "core/ExportacaoRelatorio.h"

#include "core/UnitUtil.h"
#include "core/VXSystem.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "platform/Mail.h"
#include "platform/Report.h"
#include "platform/ReportPaint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>

namespace {

// The plain message box of the class library: the program's title, no icon.
void mensagem(const QString& texto)
{
    ui::message(QCoreApplication::applicationName(), texto, ui::Icon::None);
}

} // namespace

bool TMAPIMail::Send()
{
    // Sorts the recipient lines by prefix: "cc: x" becomes a copy to "x", and a line without a
    // prefix goes to the main list. "BCC:" does not begin with "CC:", so the order of the two
    // tests is free.
    mail::Message m;
    for (const QString& linha : Recipients) {
        const QString r = linha.trimmed();
        if (r.startsWith(QLatin1String("CC:"), Qt::CaseInsensitive))
            m.cc << r.mid(3).trimmed();
        else if (r.startsWith(QLatin1String("BCC:"), Qt::CaseInsensitive))
            m.bcc << r.mid(4).trimmed();
        else if (!r.isEmpty())
            m.to << r;
    }
    m.subject = Subject;
    m.body = Body;
    for (const QString& a : Attachments)
        m.attachments << caminhos::local(a);
    const mail::Result r = mail::send(m);
    // Kept after the call so that the caller can read ErrorText() once Send has answered false.
    resultCode_ = r.code;
    errorText_ = r.error;
    return r.ok;
}

TFrm_Exportando::TFrm_Exportando(int paginas, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Frm_Exportando"));
    setWindowTitle(QStringLiteral("Exporting..."));
    setFixedSize(300, 70);
    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setGeometry(10, 10, 280, 20);
    // Pages count from 1 and the bar from 0: 5 pages give the range 0 to 4. qMax keeps a document
    // without pages from asking for a range that ends at -1.
    Barra->setRange(0, qMax(0, paginas - 1));
    LblPagina = new QLabel(this);
    LblPagina->setObjectName(QStringLiteral("LblPagina"));
    LblPagina->setGeometry(10, 40, 280, 20);
    // Before the first page the count follows "of" directly.
    LblPagina->setText(QStringLiteral("Page... 1 of") + QString::number(paginas));
}

void TFrm_Exportando::Pagina(int pagina, int paginas)
{
    LblPagina->setText(QStringLiteral("Page... %1 of %2").arg(pagina).arg(paginas));
    Barra->setValue(pagina - 1);
    // The window is drawn between the pages, the user's input waits for the end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TExportQR::ExportToPDF(const QString& nameWithoutExtension, bool /*fitToPage*/, bool fromPreview)
{
    bool ok = false;
    try {
        // The pages already shown are used only when the flag is set and Preview points to them;
        // otherwise the report is laid out anew. With neither source doc stays null, ok stays
        // false and the error box appears.
        const report::Document* doc = fromPreview && Preview ? Preview : nullptr;
        if (!doc && Report)
            doc = &Report->prepare();
        // One name for the file written and the path handed back: the extension in lower case.
        if (doc) {
            // Lives in this block alone, so the progress window is gone before an error box opens.
            TFrm_Exportando progresso(int(doc->pages.size()));
            progresso.show();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            ok = report::writePdf(*doc, caminhos::local(nameWithoutExtension + QStringLiteral(".pdf")), nullptr,
                                  [&progresso](int pagina, int paginas) { progresso.Pagina(pagina, paginas); });
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok)
        ui::message(QStringLiteral("Erro"), QStringLiteral("Error exporting report"), ui::Icon::Critical);
    return ok;
}

// Works in a fixed order: forbidden characters become "_", the ends are stripped, an empty rest
// gets a default name, and reserved names are changed last. "Vendas 01/02." ends as "Vendas
// 01_02".
QString NomeArquivoSimples(const QString& nome)
{
    static const QString proibidos = QStringLiteral("\\/:*?\"<>|");
    QString s;
    for (QChar c : nome)
        s += (c.unicode() < 0x20 || proibidos.contains(c)) ? QChar(u'_') : c;
    // Windows drops blanks and dots at the ends; a name of dots alone would climb folders.
    static const QRegularExpression pontas(QStringLiteral("^[ .]+|[ .]+$"));
    s.remove(pontas);
    if (s.isEmpty())
        s = QStringLiteral("relatorio");
    // Device names are reserved on Windows with an extension too: "con.txt" becomes "_con.txt",
    // while "CONTAS" passes. Tested after the stripping, so that "NUL." is caught as "NUL".
    static const QRegularExpression reservado(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (reservado.match(s).hasMatch())
        s.prepend(QLatin1Char('_'));
    return s.left(200);
}

QString GeraPdf(report::Report& relatorio, const QString& nome, const QString& modo)
{
    // The base stays without extension because ExportToPDF appends ".pdf" itself; caminho repeats
    // that extension for the messages and the answer.
    const QString base = PastaExe + QStringLiteral("pdf\\") + NomeArquivoSimples(nome);
    const QString caminho = base + QStringLiteral(".pdf");
    const QString pasta = caminhos::local(PastaExe + QStringLiteral("pdf"));
    if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta)) {
        mensagem(QStringLiteral("Erro gravando pdf em ") + caminho);
        return QString();
    }
    TExportQR exporta;
    exporta.Report = &relatorio;
    // The export reports its own failure; no confirmation follows it.
    if (!exporta.ExportToPDF(base, true, false))
        return QString();
    if (modo == QLatin1String("pdf"))
        mensagem(QStringLiteral("Arquivo gravado em ") + caminho);
    return caminho;
}

void GeraPdf(report::Report& relatorio, const QString& nome, QString& caminhoSaida, const QString& modo)
{
    // The output is overwritten after a failure too, so an empty text replaces an earlier path.
    caminhoSaida = GeraPdf(relatorio, nome, modo);
}

bool EnviaEmailMapi(const QString& destinatario, const QString& assunto, const QStringList& anexos,
                    const QString& corpo)
{
    TMAPIMail email;
    email.Recipients << destinatario;
    email.Subject = assunto;
    email.Body = corpo;
    // A file that is not there is left out and the others go; the user learns which one, so that
    // the mail is not taken for complete.
    QStringList faltam;
    // Sorted out before the sending, since one missing file would have the whole message refused.
    // Blank entries are skipped without a word.
    for (const QString& anexo : anexos) {
        if (anexo.trimmed().isEmpty())
            continue;
        if (caminhos::existe(anexo))
            email.Attachments << anexo;
        else
            faltam << anexo;
    }
    if (!faltam.isEmpty())
        AvisoUsuario((faltam.size() == 1 ? QStringLiteral("O anexo %1 não foi encontrado e não irá no e-mail.")
                                         : QStringLiteral("Os anexos %1 não foram encontrados e não irão no e-mail."))
                         .arg(faltam.join(QStringLiteral(", "))),
                     QStringLiteral("OK"), QStringLiteral("A"));
    email.EditDialog = true;
    if (!email.Send()) {
        AvisoUsuario(email.ErrorText(), QStringLiteral("OK"), QStringLiteral("E"));
        return false;
    }
    return true;
}

bool ExisteNaLista(const QStringList& lista, const QString& texto)
{
    for (const QString& elemento : lista)
        if (elemento == texto)
            return true;
    return false;
}
