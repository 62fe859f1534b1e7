/*
 * Builds the dialog that includes or alters one row of OPFISCAL. The constructor binds the text
 * edits to their columns through Campos and leaves the common loading and saving to the base
 * class. The three tax radio groups are outside Campos, so their values travel by hand: the list
 * sets them when it fills the dialog, and Valores adds them to what is saved. GravaRegistro writes
 * the audit row of an alteration and then the record, both in the transaction it is given.
 */
#include "registers/Unt_DetalhesOpFiscal.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UsuarioFez.h"
#include "registers/TabelasFiscais.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

TFrm_DetalhesOpFiscal* Frm_DetalhesOpFiscal = nullptr;

TFrm_DetalhesOpFiscal::TFrm_DetalhesOpFiscal(QWidget* parent) : TDetalheCodigoDigitado(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesOpFiscal"));
    Edt_Codigo = CriaCampoDetalhe(this, QStringLiteral("Código"), QStringLiteral("Edt_Codigo"), 12, 80, 8);
    Edt_Descricao = CriaCampoDetalhe(this, QStringLiteral("Descrição"), QStringLiteral("Edt_Descricao"), 56, 570, 60);
    auto* legenda = new QLabel(QStringLiteral("Observação"), this);
    legenda->setGeometry(16, 100, 200, 16);
    Edt_Obs = new QPlainTextEdit(this);
    Edt_Obs->setObjectName(QStringLiteral("Edt_Obs"));
    Edt_Obs->setGeometry(16, 116, 570, 90);
    legenda->setBuddy(Edt_Obs);
    Edt_Tipo = CriaCampoDetalhe(this, QStringLiteral("Tipo"), QStringLiteral("Edt_Tipo"), 214, 30, 1, false);
    AceitaTeclas(Edt_Tipo, QStringLiteral("0123456789,"));
    const QStringList simNao = {QStringLiteral("Sim "), QStringLiteral("Não")};
    RgIcms = new TRadioGroup(QStringLiteral("Icms ?"), simNao, this);
    RgIcms->setObjectName(QStringLiteral("RgIcms"));
    RgIcms->setGeometry(80, 214, 90, 60);
    RgPis = new TRadioGroup(QStringLiteral("Pis ?"), simNao, this);
    RgPis->setObjectName(QStringLiteral("RgPis"));
    RgPis->setGeometry(180, 214, 90, 60);
    RgCofins = new TRadioGroup(QStringLiteral("Cofins ?"), simNao, this);
    RgCofins->setObjectName(QStringLiteral("RgCofins"));
    RgCofins->setGeometry(280, 214, 90, 60);
    // Index 0 is "Sim ", so a new operation starts with the three taxes in use. For an alteration
    // the list replaces these choices with the values of the row.
    for (TRadioGroup* g : {RgIcms, RgPis, RgCofins})
        g->setItemIndex(0);
    TFrame21->setGeometry(0, 288, 611, 49);
    resize(611, 337);
    // Enter, Up, Page Down and Esc keep their dialog meaning in the memo too.
    Edt_Obs->installEventFilter(this);

    Tabela = QStringLiteral("OPFISCAL");
    CampoChave = QStringLiteral("CFOP");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    Campos = {{Edt_Codigo, QStringLiteral("CFOP")},
              {Edt_Descricao, QStringLiteral("DESCROP"), CampoDetalhe::SemAcentos},
              {Edt_Obs, QStringLiteral("OBS")},
              {Edt_Tipo, QStringLiteral("TIPO"), CampoDetalhe::NuloSeVazio}};
    Obrigatorios = {{Edt_Codigo, QStringLiteral("O campo código não pode ser deixado em branco.")},
                    {Edt_Descricao, QStringLiteral("O campo descrição não pode ser deixado em branco.")}};
    CampoLocaliza = QStringLiteral("CFOP");
    SetaAcimaVolta = true;
    // Without the data module the dialog can still be built; it then has no list query assigned
    // here.
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_OpFiscal;
}

TFrm_DetalhesOpFiscal::~TFrm_DetalhesOpFiscal()
{
    // Cleared only while it still points to this dialog: CriaDetalhe may already have stored a
    // newer one, which the end of the older must not wipe out.
    if (Frm_DetalhesOpFiscal == this)
        Frm_DetalhesOpFiscal = nullptr;
}

QString TFrm_DetalhesOpFiscal::Duplicidade()
{
    // In an alteration the row being edited already holds this code, so the lookup is skipped and
    // the empty text returned means there is no conflict.
    if (!Inclusao() || !CodigoExiste())
        return {};
    Edt_Codigo->setFocus();
    return QStringLiteral("Código já cadastrado");
}

QVariantMap TFrm_DetalhesOpFiscal::Valores()
{
    QVariantMap v = TDetalheCodigoDigitado::Valores();
    // Index 0 becomes "S" and any other index "N", the same coding the list reads back. With Icms
    // on "Sim ", Pis on "Não" and Cofins on "Sim ", the columns get "S", "N" and "S".
    const auto flag = [](const TRadioGroup* g) { return g->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N"); };
    v.insert(QStringLiteral("USAICMS"), flag(RgIcms));
    v.insert(QStringLiteral("USAPIS"), flag(RgPis));
    v.insert(QStringLiteral("USACOFINS"), flag(RgCofins));
    return v;
}

// An inclusion writes no audit row. Without a main window the audit row of an alteration carries
// an empty user name.
void TFrm_DetalhesOpFiscal::GravaRegistro(Transaction& transacao)
{
    // The audit row goes first, in the transaction of the update: a refused update takes it back.
    if (Alteracao())
        GravaUsuarioFez(transacao, AuditoriaAlteracaoCfop(Edt_Codigo->text()),
                        Frm_principal ? Frm_principal->UsuarioAtual() : QString());
    TDetalheCodigoDigitado::GravaRegistro(transacao);
}

bool TFrm_DetalhesOpFiscal::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the memo from acting on the key as well: Enter adds no line break and
    // Up does not move the cursor. Modifiers are not tested, so Shift+Enter is taken too. Other
    // keys go on to normal editing.
    if (watched == Edt_Obs && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_Escape:
            keyPressEvent(k);
            return true;
        default: break;
        }
    }
    return TDetalheCodigoDigitado::eventFilter(watched, event);
}
