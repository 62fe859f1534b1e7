#pragma once
// The two log viewers: the audit log of deletions and other changes (USUARIOFEZ) and the log of
// database copies (BACKUP), for a period and, optionally, one user, previewed as an A4 landscape
// list. The base carries the filters, the user's lookup and check, the query and the report; the
// twins differ only in their table, titles and window manners.
#include "platform/Report.h"

#include <QDialog>
#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class Query;
class TFrame1;

class TArquivoLogBase : public QDialog {
    Q_OBJECT
public:
    TArquivoLogBase(QWidget* parent, const QString& tabela, const QString& tituloBarra, const QString& tituloRelatorio);
    ~TArquivoLogBase() override;

    TFrame1* TFrame11 = nullptr;
    QDateEdit* Data1 = nullptr;
    QDateEdit* Data2 = nullptr;
    QLineEdit* Edt_Usuario = nullptr;
    QPushButton* BtnfornecIni = nullptr;
    Query* Qr_Log = nullptr;
    report::Report QuickRep1;

    void TFrame11TbListarClick();
    void TFrame11TbFecharClick();
    // The user lookup (F2 and the button).
    void BtnfornecIniClick();
    // Leaving the user edit: empty, or a user of USUARIO as stored (compared exactly); otherwise the
    // beep, the message and false.
    bool ConfereUsuario();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The backup log's date pickers take only digits, the comma and Backspace, Enter moving on.
    bool teclasRestritas_ = false;
    bool fechando_ = false;   // leaving the window checks no edit

private:
    void MontaRelatorio(const QString& titulo);
    QString tabela_;
    bool conferindo_ = false;
};

class TFrm_ArquivoLog : public TArquivoLogBase {
    Q_OBJECT
public:
    explicit TFrm_ArquivoLog(QWidget* parent = nullptr);
    ~TFrm_ArquivoLog() override;
};

extern TFrm_ArquivoLog* Frm_ArquivoLog;
