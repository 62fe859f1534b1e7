#pragma once
// The modal preview of a report's pages: page through, zoom, print, save as PDF or as text. Shown
// through the modal door (ui::modal), so that tests drive it like any form.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace report {

struct Document;
class PageView;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(const Document& doc, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const Document& document() const { return doc_; }
    int pageIndex() const { return page_; }      // 0-based
    void goToPage(int index);
    int zoomPercent() const { return zoom_; }
    void setZoom(int percent);
    // The page as wide as the window, now and whenever the window is resized, until another zoom is chosen.
    void fitWidth();
    void fitPage();

    // The pages laid out so far, while the rest is still coming (-1: all of them). Printing and
    // saving wait for the whole document.
    void setPagesReady(int pages);
    int pageCount() const;

    bool printPages();     // "Imprimir": the print dialog, then the printer
    bool savePdf();        // "Salvar PDF"
    bool saveText();       // "Salvar texto"

    QPushButton* BtnPrimeira;
    QPushButton* BtnAnterior;
    QPushButton* BtnProxima;
    QPushButton* BtnUltima;
    QComboBox* CbZoom;
    QPushButton* BtnImprimir;
    QPushButton* BtnPdf;
    QPushButton* BtnTexto;
    QPushButton* BtnFechar;
    QLabel* LblPagina;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void refresh();
    QString askFile(const QString& caption, const QString& filter, const QString& suffix);
    const Document& doc_;
    int page_ = 0;
    int ready_ = -1;
    int zoom_ = 100;
    bool largura_ = false;   // the zoom follows the page's width
    QScrollArea* scroll_;
    PageView* view_;
};

} // namespace report
