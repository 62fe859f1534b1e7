#pragma once
// The main window's report services that other windows call: the PDF of a report in the program's
// "pdf" folder, the mail with attachments through the desktop's mail program, and whether a text is
// one of a list; with the two components they stand on.
#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QProgressBar;

namespace report {
class Report;
struct Document;
}

// Hands a message to the desktop's mail program, which shows it for the user to send.
class TMAPIMail {
public:
    QString Subject;
    QString Body;
    // One recipient a line; "CC:" and "BCC:" (in any case) mark copies and blind copies.
    QStringList Recipients;
    QStringList Attachments;        // file paths, Windows or local
    // The mail program names each attachment after its file; these names and the settings below
    // have no counterpart there and are kept for the callers' sake.
    QStringList AttachmentNames;
    bool EditDialog = true;         // the desktop's program always opens its compose window
    bool ResolveNames = false;
    bool RequestReceipt = false;
    QString SenderName;
    QString SenderAddress;

    // True when the mail program took the message; a missing attachment is refused.
    bool Send();
    int ResultCode() const { return resultCode_; }
    const QString& ErrorText() const { return errorText_; }

private:
    int resultCode_ = 0;
    QString errorText_;
};

// "Exporting...": the small window an export shows while it writes the pages, with a bar from 0
// to the last page and the line of the page being written.
class TFrm_Exportando : public QDialog {
public:
    explicit TFrm_Exportando(int paginas, QWidget* parent = nullptr);

    QProgressBar* Barra = nullptr;
    QLabel* LblPagina = nullptr;

    // The line becomes "Page... <pagina> of <paginas>" and the bar moves to that page.
    void Pagina(int pagina, int paginas);
};

// Writes a report's pages into a PDF file, its texts kept as text, showing its progress.
class TExportQR {
public:
    report::Report* Report = nullptr;
    const report::Document* Preview = nullptr;   // pages already shown, written with the from-preview flag

    // Writes nameWithoutExtension + ".pdf" (a Windows path or a local one). The pages are laid out
    // on the report's own paper, so they need no fitting; fitToPage is kept for the callers. A
    // failure shows "Error exporting report" and answers false.
    bool ExportToPDF(const QString& nameWithoutExtension, bool fitToPage, bool fromPreview);
};

// The PDF of the report in PastaExe + "pdf\", named after nome reduced to a plain file name. Mode
// "pdf" confirms with "Arquivo gravado em " and the path; any other mode ("Email") writes silently.
// Answers the file's Windows path, or an empty text after a failure, which has been reported.
QString GeraPdf(report::Report& relatorio, const QString& nome, const QString& modo);
void GeraPdf(report::Report& relatorio, const QString& nome, QString& caminhoSaida, const QString& modo);

// The mail to one recipient with the attachments (an empty entry is no attachment), shown by the
// mail program before it goes. An attachment whose file is missing is left out, after a message
// that names it; a refusal of the mail program is reported and answers false.
bool EnviaEmailMapi(const QString& destinatario, const QString& assunto, const QStringList& anexos,
                    const QString& corpo);

// Whether one element of the list equals the text exactly (case and blanks count).
bool ExisteNaLista(const QStringList& lista, const QString& texto);

// A document's text as a plain file name: no folders, no characters a file name cannot hold.
QString NomeArquivoSimples(const QString& nome);
