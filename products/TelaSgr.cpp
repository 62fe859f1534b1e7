/*
 * Builds the sub-group dialog on the shared code-and-name detail form. A definition record hands
 * the base its table, columns, captions, limits and messages, and the constructor then adds the
 * remote print edit and makes room for it. Valores joins that edit to what the base collects. On
 * an inclusion, leaving the code edit queues a search for the typed code in QueryLista, and a
 * match brings a warning and the focus back.
 */
#include "products/TelaSgr.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "db/Query.h"
#include "core/UnitTelaCampo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

TFrm_DetalhesSgr* Frm_DetalhesSgr = nullptr;

namespace {

const QString kSubgrupoJaCadastrado = QStringLiteral("O subgrupo já foi cadastrado.");

DefinicaoCodigoENome DefinicaoSubgrupo()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("SUBGRUPO");
    d.colunaCodigo = QStringLiteral("CDSGRUPO");
    d.colunaNome = QStringLiteral("DESCRSGRUPO");
    d.rotuloCodigo = QStringLiteral("Código ");
    d.limiteCodigo = 3;
    d.rotuloNome = QStringLiteral("SubGrupo");
    d.limiteNome = 50;
    d.larguraNome = 360;
    d.codigoRepetido = kSubgrupoJaCadastrado;   // the leaving test is the dialog's own
    d.codigoVazio = QStringLiteral("O campo código não pode ser deixado em branco.");
    d.nomeVazio = QStringLiteral("O campo subgrupo não pode ser deixado em branco.");
    d.vazioComoDigitado = true;
    return d;
}

} // namespace

TFrm_DetalhesSgr::TFrm_DetalhesSgr(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoSubgrupo(), DmQuiroval ? DmQuiroval->Qr_SGrupos : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesSgr"));
    // The register whose right the lookup's "Incluir" asks for.
    setProperty(TFrm_TelaCampo::EntradaMenu, QStringLiteral("SubGrupos"));
    edt_Local = CriaCampoDetalhe(this, QStringLiteral("Local Impressão Remota (1,2,3)"), QStringLiteral("edt_Local"),
                                 100, 180, 1);
    // A new sub-group left untouched keeps a single blank; the inclusion does not empty it.
    edt_Local->setText(QStringLiteral(" "));
    setTabOrder(Edt_Nome, edt_Local);
    // The frame starts at 152 and is 49 high, so it ends at 201, the height given to the window;
    // the two lines change together.
    TFrame21->setGeometry(0, 152, 611, 49);
    resize(611, 201);
    PerguntaSair.clear();
}

TFrm_DetalhesSgr::~TFrm_DetalhesSgr()
{
    // Cleared only while it still points here, so that the end of an older dialog does not drop
    // the pointer to a newer one.
    if (Frm_DetalhesSgr == this)
        Frm_DetalhesSgr = nullptr;
}

QVariantMap TFrm_DetalhesSgr::Valores()
{
    QVariantMap valores = TDetalheCodigoENome::Valores();
    // The text goes in untrimmed, so the single blank set by the constructor is handed on as a
    // blank, not as an empty text.
    valores.insert(QStringLiteral("LOCALIMPRESSAO"), edt_Local->text());
    return valores;
}

bool TFrm_DetalhesSgr::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == Edt_Codigo) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Switching windows or opening a popup also takes the focus, but the user has not left the
        // edit then. The search is queued because it may open a message and move the focus, which
        // must wait until the current focus change is over.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, [this] { LocalizaCodigoDigitado(); }, Qt::QueuedConnection);
    }
    return TDetalheCodigoENome::eventFilter(watched, event);
}

void TFrm_DetalhesSgr::LocalizaCodigoDigitado()
{
    // Tested when the queued call runs, not when the focus left: the dialog may have been closed
    // in between, and a warning would then come up for a hidden window.
    if (!Inclusao() || !QueryLista || !isVisible())
        return;
    bool achou = false;
    // The rows the list or lookup holds, as a locate there sees them (it moves their current row).
    protegido([&] {
        achou = QueryLista->active()
             && QueryLista->locate(QStringLiteral("CDSGRUPO"), Edt_Codigo->text(), LocateOption::CaseInsensitive);
    });
    if (!achou)
        return;
    QApplication::beep();
    AvisoUsuario(kSubgrupoJaCadastrado, QStringLiteral("OK"), QStringLiteral("I"));
    Edt_Codigo->setFocus();
}
