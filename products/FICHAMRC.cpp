/*
 * Runs the window where a product's technical sheet is read or written, and where another
 * product's sheet can be copied over it. The caption decides between the two modes each time the
 * window is shown. Key and focus events of the memo and of the code edit pass through eventFilter,
 * which calls the matching handlers. Both ways of naming a reference, typing its code or picking
 * it in the lookup, end in CopiaFichaReferencia, the one place that replaces the memo's text.
 */
#include "products/FICHAMRC.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "core/DestaqueBotaoUnico.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>

TFrm_fichaMrc* Frm_fichaMrc = nullptr;

namespace {

// The lookup of reference sheets: active sale products with the start of each sheet. The brand
// and the supplier's name are selected too, for the grid's columns of the same names.
const char kFichaCamposPesquisa[] =
    "cdmrc,descrmerc,cdmrcfrn,mercad.marca,fornec.fantasiafornec,"
    "CAST(substring (mercad.obs from 1 for 500) AS VARCHAR(500)) as obs ";
// These fragments are glued together without separators when the lookup's SELECT is built, so each
// keeps its trailing space.
const char kFichaTabelaPesquisa[] = "MERCAD LEFT JOIN FORNEC ON  MERCAD.CDFRN=FORNEC.CDFRN ";
// The parameter has to be set on the query before it opens; BtnMercIniClick does so right after
// setting the text.
const char kFichaCondicaoPesquisa[] = "where MERCAD.status='A' and TIPOPRODUTO = :TIPOPRODUTO ";

// Lines hold at most 57 characters.
constexpr int kFichaUltimaColuna = 56;

} // namespace

TFrm_fichaMrc::TFrm_fichaMrc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_fichaMrc"));
    setWindowTitle(QStringLiteral("Ficha Técnica do Produto"));
    new TGuardaJanela(this);

    Label1 = new QLabel(QStringLiteral("Ficha técnica do produto"), this);
    Label1->setGeometry(8, 6, 400, 20);
    QFont titulo = Label1->font();
    titulo.setBold(true);
    Label1->setFont(titulo);

    MemObs = new QPlainTextEdit(this);
    MemObs->setObjectName(QStringLiteral("MemObs"));
    MemObs->setGeometry(8, 30, 520, 360);
    // Without wrapping, each line on the screen is one text block, so the block number and the
    // position in the block are the line and column the user sees.
    MemObs->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemObs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::TypeWriter);
    MemObs->setFont(fixa);
    // The filter lets this window see the memo's keys before the memo acts on them.
    MemObs->installEventFilter(this);

    LblPosicao = new QLabel(this);
    LblPosicao->setObjectName(QStringLiteral("LblPosicao"));
    LblPosicao->setGeometry(8, 394, 300, 18);

    Label2 = new QLabel(QStringLiteral("Importar Ficha Referência"), this);
    Label2->setGeometry(8, 418, 200, 16);
    Edt_Merc = new QLineEdit(this);
    Edt_Merc->setObjectName(QStringLiteral("Edt_Merc"));
    Edt_Merc->setGeometry(8, 434, 120, 21);
    Edt_Merc->setMaxLength(14);
    ForcaMaiusculas(Edt_Merc);
    Edt_Merc->installEventFilter(this);
    BtnMercIni = new QPushButton(QStringLiteral("..."), this);
    BtnMercIni->setObjectName(QStringLiteral("BtnMercIni"));
    BtnMercIni->setGeometry(130, 434, 24, 21);
    BtnMercIni->setFocusPolicy(Qt::NoFocus);   // a speed button: the code edit keeps the focus
    BtnMercIni->setAutoDefault(false);
    connect(BtnMercIni, &QPushButton::clicked, this, [this] { BtnMercIniClick(); });
    LblDsProduto = new QLabel(this);
    LblDsProduto->setObjectName(QStringLiteral("LblDsProduto"));
    LblDsProduto->setGeometry(160, 434, 368, 21);

    Btn_Sair = CriaPainelBotaoUnico(this, Panel1, {0, 464, 536, 44}, "Btn_Sair", QStringLiteral("      Sair"), 420);
    connect(Btn_Sair, &TBotaoPainel::clicked, this, [this] { Btn_SairClick(); });

    resize(536, 508);
}

TFrm_fichaMrc::~TFrm_fichaMrc()
{
    // The global is cleared only while it still points here, so destroying an older window does
    // not lose a newer one.
    if (Frm_fichaMrc == this)
        Frm_fichaMrc = nullptr;
}

bool TFrm_fichaMrc::Consulta() const
{
    // The mode is not stored anywhere: it is read from the caption, so the caption has to be set
    // before the window is shown. The constructor's own caption gives an editable sheet.
    return windowTitle().startsWith(QLatin1String("Consulta"));
}

void TFrm_fichaMrc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrm_fichaMrc::FormShow()
{
    move(105, 113);
    if (Frm_principal)
        Frm_principal->DestacaPainel(Panel1);
    const bool consulta = Consulta();
    MemObs->setReadOnly(consulta);
    // Disabling the edit also turns off the import, because BtnMercIniClick and Edt_MercExit both
    // return at once when it is disabled.
    Edt_Merc->setEnabled(!consulta);
    MemObs->setFocus();
}

void TFrm_fichaMrc::Btn_SairClick()
{
    close();
}

void TFrm_fichaMrc::MemObsEnter()
{
    // This flag is shared with keyPressEvent: it is off while the memo has the focus and back on
    // when the memo loses it.
    enterComoTab_ = false;   // Enter makes a new line of the sheet
}

void TFrm_fichaMrc::MemObsExit()
{
    enterComoTab_ = true;
}

bool TFrm_fichaMrc::MemObsKeyPress(QChar tecla)
{
    const QTextCursor cursor = MemObs->textCursor();
    const int coluna = cursor.positionInBlock();
    LblPosicao->setText(QStringLiteral("Linha: ") + QString::number(cursor.blockNumber()) + QStringLiteral("  -  Coluna: ")
                        + QString::number(coluna));
    // At column 56 a letter still goes in as the 57th character; at column 57 the same key gives
    // only the line break. Characters that sort below "0", such as the space, comma, full stop and
    // hyphen, pass at any column.
    if (MemObs->isReadOnly() || coluna <= kFichaUltimaColuna || tecla < QLatin1Char('0'))
        return false;
    // Inserted through the memo, so the break lands at the caret, also in the middle of a text.
    MemObs->insertPlainText(QStringLiteral("\n"));
    return true;
}

void TFrm_fichaMrc::keyPressEvent(QKeyEvent* event)
{
    // Caught before QDialog gets the key, since QDialog answers Enter by clicking its default
    // button.
    if (enterComoTab_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFrm_fichaMrc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MemObs) {
        // Focus events are only noted here. They go on to the base filter below, because the memo
        // needs them for its own caret.
        if (event->type() == QEvent::FocusIn)
            MemObsEnter();
        else if (event->type() == QEvent::FocusOut)
            MemObsExit();
        else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // Escape takes the same way out as the Sair button, and the key stops here.
            if (k->key() == Qt::Key_Escape) {
                Btn_SairClick();
                return true;
            }
            // Control keys such as Backspace and Enter carry no printable character and skip the
            // column check. True swallows the key, so the memo does not insert the character as
            // well.
            if (k->text().size() == 1 && k->text()[0].isPrint() && MemObsKeyPress(k->text()[0]))
                return true;
        }
    } else if (watched == Edt_Merc && event->type() == QEvent::FocusOut) {
        // Only the user's leaving counts, not a dialog taking the window's focus.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // The handler is queued so that it runs after the focus change is complete: it may show a
        // message and put the focus back in the edit, which must not happen in the middle of the
        // move. Having this window as context drops the call if the window is destroyed first.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, [this] { Edt_MercExit(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_fichaMrc::BtnMercIniClick()
{
    if (!Edt_Merc->isEnabled() || !DmQuiroval)
        return;
    auto* tela = Frm_TelaCampo = new TFrm_TelaCampo;
    // The pointer turns null if the lookup is destroyed while it is open, so the delete further
    // down cannot free it twice.
    QPointer<TFrm_TelaCampo> guarda(tela);
    LblDsProduto->clear();
    // The main window gets the same table, condition and fields as the query below. Keep the two
    // in step, since OrdenaPesquisa is called on the main window to open that query.
    if (Frm_principal) {
        Frm_principal->TabelaPesquisa = QString::fromLatin1(kFichaTabelaPesquisa);
        Frm_principal->CondicaoPesquisa = QString::fromLatin1(kFichaCondicaoPesquisa);
        Frm_principal->CamposPesquisa = QString::fromLatin1(kFichaCamposPesquisa);
        Frm_principal->OrdemPesquisa.clear();
    }
    tela->spdIncluir->hide();
    tela->ImgIncluir->hide();
    tela->setWindowTitle(QStringLiteral("Pesquisa em produtos"));
    tela->DefineGeometria();
    tela->IBQuery1->close();
    tela->IBQuery1->setSql(QStringLiteral("SELECT ") + QString::fromLatin1(kFichaCamposPesquisa) + QStringLiteral("FROM ")
                           + QString::fromLatin1(kFichaTabelaPesquisa) + QString::fromLatin1(kFichaCondicaoPesquisa));
    // Sale products; kept by the query through the searches that rewrite its text.
    tela->IBQuery1->setParam(QStringLiteral("TIPOPRODUTO"), QStringLiteral("P"));
    tela->LimpaColunas();
    tela->AdicionaColuna(QStringLiteral("CDMRC"), QStringLiteral("Código"), 60);
    tela->AdicionaColuna(QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 460);
    tela->AdicionaColuna(QStringLiteral("CdMrcFrn"), QStringLiteral("Cód.Fornecedor"), 95);
    tela->AdicionaColuna(QStringLiteral("Marca"), QStringLiteral("Marca"), 130);
    tela->AdicionaColuna(QStringLiteral("FantasiaFornec"), QStringLiteral("Fornecedor"), 100);
    tela->AdicionaColuna(QStringLiteral("Obs"), QStringLiteral("Ficha"), 500);
    tela->CampoChave = QStringLiteral("CDMRC");
    tela->CampoDescricao = QStringLiteral("descrmerc");
    tela->EditDestino = Edt_Merc;
    tela->LabelDestino = LblDsProduto;
    tela->NomeTabela = QStringLiteral("Mercad");
    // Set as the last step of the protected block, so it stays false when opening the query fails,
    // and the lookup is then deleted without being shown.
    bool aberta = false;
    protegido([&] {
        if (Frm_principal)
            Frm_principal->OrdenaPesquisa(tela->IBQuery1, tela->SqlOriginal, QString());
        else
            tela->IBQuery1->open();
        aberta = true;
    });
    if (aberta)
        ui::modal(tela);
    if (guarda)
        delete guarda.data();
    // With no code in the edit there is nothing to copy: the memo stays as it was and the user is
    // back at the code.
    if (Edt_Merc->text().isEmpty()) {
        Edt_Merc->setFocus();
        return;
    }
    CopiaFichaReferencia();
    MemObs->setFocus();
}

void TFrm_fichaMrc::Edt_MercExit()
{
    if (!Edt_Merc->isEnabled())
        return;
    // Emptying the code clears the description beside it but leaves the sheet alone.
    if (Edt_Merc->text().isEmpty()) {
        LblDsProduto->clear();
        return;
    }
    // Only a code the user changed copies: passing through the edit again keeps the sheet as it
    // has been written since.
    if (Edt_Merc->isModified())
        CopiaFichaReferencia();
}

void TFrm_fichaMrc::CopiaFichaReferencia()
{
    // Cleared before the read, so one typed code is tried once. After an unknown code the focus
    // returns to the edit, and leaving it again unchanged brings neither a second message nor a
    // second copy. It also keeps the focus change that ends a lookup from copying again.
    Edt_Merc->setModified(false);
    const QString codigo = Edt_Merc->text();
    bool achou = false;
    QString ficha, descricao;
    // Tells a failed read from a missing product: it turns true only when the whole block has run.
    // After a failure neither the description nor the sheet is touched, and the user is not told
    // that the product does not exist.
    bool lida = false;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("select DESCRMERC, OBS from MERCAD where CDMRC = :CDMRC"));
        q.setParam(QStringLiteral("CDMRC"), codigo);
        q.open();
        achou = !q.eof();
        if (achou) {
            descricao = q.fieldByName(QStringLiteral("DESCRMERC")).asString();
            ficha = q.fieldByName(QStringLiteral("OBS")).asString();
        }
        lida = true;
    });
    if (!lida)
        return;
    if (!achou) {
        // A mistyped reference must not wipe the sheet being written.
        LblDsProduto->clear();
        QApplication::beep();
        AvisoUsuario(QStringLiteral("Produto não cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Merc->setFocus();
        return;
    }
    LblDsProduto->setText(descricao);
    // Replaces the whole text and, as Qt does with setPlainText, drops the undo history, so the
    // earlier sheet cannot be brought back with undo. A product found with an empty OBS leaves the
    // memo empty.
    MemObs->setPlainText(ficha);
}
