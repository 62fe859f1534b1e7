/*
 * Edits one fiscal printer: serial number, model, terminal and store. Unlike a dialog with a fixed
 * key, it lets an alteration change the serial, so GravaRegistro writes its own update, which
 * finds the row by the serial it had when opened; inclusions go through the base. The store code
 * is looked up when its box loses the focus or chosen through the search button, and LblLocal1
 * shows the store's name. Each show sets the required fields for the mode.
 */
#include "registers/Unt_DetalhesImpPaf.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "registers/TabelasFiscais.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_DetalhesImpPaf* Frm_DetalhesImpPaf = nullptr;

TFrm_DetalhesImpPaf::TFrm_DetalhesImpPaf(QWidget* parent) : TDetalheCadastro(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesImpPaf"));
    Edt_Serie = CriaCampoDetalhe(this, QStringLiteral("Nº de série"), QStringLiteral("Edt_Serie"), 12, 200, 20);
    Edt_Modelo = CriaCampoDetalhe(this, QStringLiteral("Modelo"), QStringLiteral("Edt_Modelo"), 56, 200, 20);
    Edt_Caixa = CriaCampoDetalhe(this, QStringLiteral("Terminal nº"), QStringLiteral("Edt_Caixa"), 100, 40, 3, false);
    AceitaTeclas(Edt_Caixa, QStringLiteral("0123456789"), false, true);
    ComboEmpresa = CriaCampoDetalhe(this, QStringLiteral("Empresa"), QStringLiteral("ComboEmpresa"), 144, 40, 3);
    BtnLocal1 = new QPushButton(QStringLiteral("..."), this);
    BtnLocal1->setObjectName(QStringLiteral("BtnLocal1"));
    BtnLocal1->setGeometry(60, 160, 24, 21);
    // Push buttons in a Qt dialog are auto-default, so without this Enter in a field could open
    // the store search.
    BtnLocal1->setAutoDefault(false);
    LblLocal1 = new QLabel(this);
    LblLocal1->setObjectName(QStringLiteral("LblLocal1"));
    LblLocal1->setGeometry(92, 162, 400, 17);
    connect(BtnLocal1, &QPushButton::clicked, this, &TFrm_DetalhesImpPaf::BtnLocal1Click);
    ComboEmpresa->installEventFilter(this);
    TFrame21->setGeometry(0, 196, 611, 49);
    resize(611, 245);

    Tabela = QStringLiteral("IMPRESSORASPAF");
    CampoChave = QStringLiteral("SERIE");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Serie;
    // The store alone carries NuloSeVazio, since an alteration may leave it blank. GravaRegistro
    // reads these columns by name from Valores, so a column added here must be added to its update
    // too.
    Campos = {{Edt_Serie, QStringLiteral("SERIE")},
              {Edt_Modelo, QStringLiteral("MODELO")},
              {Edt_Caixa, QStringLiteral("TERMINAL")},
              {ComboEmpresa, QStringLiteral("CDLOJA"), CampoDetalhe::NuloSeVazio}};
    MensagemChaveExistente = QStringLiteral("A impressora fiscal já foi cadastrada");
    CampoLocaliza = QStringLiteral("SERIE");
    PageDownSalva = false;
    EscSai = false;
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_ImpPaf;
}

TFrm_DetalhesImpPaf::~TFrm_DetalhesImpPaf()
{
    if (Frm_DetalhesImpPaf == this)
        Frm_DetalhesImpPaf = nullptr;
}

void TFrm_DetalhesImpPaf::showEvent(QShowEvent* event)
{
    // Remembered before the flag changes, because the base's show handling comes in between and
    // the serial box is dealt with after it.
    const bool primeira = !mostrado_;
    mostrado_ = true;
    // An altered printer may leave its store; an included one needs it, and an existing serial is
    // told before any blank field.
    const QString serie = QStringLiteral("O campo Série não pode ser deixado em branco.");
    const QString modelo = QStringLiteral("O campo Modelo não pode ser deixado em branco.");
    Ordem = OrdemVerificacao::DuplicidadePrimeiro;
    if (Inclusao())
        Obrigatorios = {{Edt_Serie, serie}, {Edt_Modelo, modelo},
                        {Edt_Caixa, QStringLiteral("O campo Terminal nº não pode ser deixado em branco.")},
                        {ComboEmpresa, QStringLiteral("O campo Empresa não pode ser deixado em branco.")}};
    else
        Obrigatorios = {{Edt_Serie, serie}, {Edt_Modelo, modelo},
                        {Edt_Caixa, QStringLiteral("O campo Caixa nº não pode ser deixado em branco.")}};
    TDetalheCadastro::showEvent(event);
    // Comes after the base's show handling so that this setting of the key box is the last one.
    // Later shows leave the box and the focus alone.
    if (primeira && Alteracao()) {
        // The serial number stays editable: an alteration may correct it.
        Edt_Serie->setEnabled(true);
        Edt_Serie->setFocus();
    }
}

QString TFrm_DetalhesImpPaf::Duplicidade()
{
    // An alteration is not tested, because one that keeps its serial would find its own row.
    if (Inclusao() && Existe(Tabela, QStringLiteral("SERIE = :SERIE"), {{QStringLiteral("SERIE"), Edt_Serie->text()}}))
        return QStringLiteral("Impressora já cadastrada");
    return {};
}

// Example: a printer opened as A1 and corrected to A2 runs with SERIE = A2 and SERIEANTIGA = A1,
// so the old row is found and takes the new serial. Nothing is committed here; the transaction
// belongs to the caller.
void TFrm_DetalhesImpPaf::GravaRegistro(Transaction& transacao)
{
    if (!Alteracao()) {
        TDetalheCadastro::GravaRegistro(transacao);
        return;
    }
    // Every column, the serial included, of the row found by the serial it had when opened.
    const QVariantMap v = Valores();
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral("update IMPRESSORASPAF set SERIE = :SERIE, MODELO = :MODELO, TERMINAL = :TERMINAL, "
                            "CDLOJA = :CDLOJA where SERIE = :SERIEANTIGA"));
    // Each placeholder has the name of its column, so one loop binds them all. SERIEANTIGA stays
    // apart because it takes the opened key and not a value from the boxes.
    for (const char* c : {"SERIE", "MODELO", "TERMINAL", "CDLOJA"})
        q.setParam(QString::fromLatin1(c), v.value(QString::fromLatin1(c)));
    q.setParam(QStringLiteral("SERIEANTIGA"), ChaveAlterada.value(0));
    // Confere receives the query after its values are bound and before it runs, so this order must
    // stay.
    if (Alteracao())
        RegistroAlterado().Confere(transacao, q);
    q.execSql();
    // No row matched, for instance because the printer was deleted or given another serial after
    // it was opened. Throwing keeps this from passing as a successful save.
    if (Alteracao() && q.rowsAffected() == 0)
        throw ErroDeEntrada(MensagemRegistroDesatualizado(transacao));
}

bool TFrm_DetalhesImpPaf::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ComboEmpresa && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup menu does not count as leaving the box.
        // The check is queued because it may show a message and set the focus, which must wait
        // until this focus change has finished.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, [this] { ComboEmpresaExit(); }, Qt::QueuedConnection);
    }
    return TDetalheCadastro::eventFilter(watched, event);
}

void TFrm_DetalhesImpPaf::ComboEmpresaExit()
{
    const QString codigo = ComboEmpresa->text().trimmed();
    // A blank code is accepted here and only clears the name; whether the store is required is
    // decided by Obrigatorios.
    if (codigo.isEmpty()) {
        LblLocal1->clear();
        return;
    }
    bool existe = false;
    QString fantasia;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval);
        q.setSql(QStringLiteral("select FANTASIA from LOJA where CDLOJA = :CDLOJA"));
        q.setParam(QStringLiteral("CDLOJA"), codigo);
        q.open();
        // Whether the row exists is kept apart from its name, so a store with a blank FANTASIA is
        // still accepted.
        existe = !q.eof();
        if (existe)
            fantasia = q.fieldByName(QStringLiteral("FANTASIA")).asString();
    });
    if (!existe) {
        QApplication::beep();
        AvisoUsuario(QStringLiteral("A empresa não foi cadastrada."), QStringLiteral("OK"), QStringLiteral("I"));
        ComboEmpresa->setFocus();
        return;
    }
    LblLocal1->setText(fantasia);
}

// Passes the search the shared query Qr_Local, with the store code as key and the trade name as
// description. The order is given separately from the SQL and starts with its own space. The code
// box and the name label are handed over together as the targets.
void TFrm_DetalhesImpPaf::BtnLocal1Click()
{
    if (!DmQuiroval)
        return;
    BuscaTelaCampo b;
    b.consulta = DmQuiroval->Qr_Local;
    b.sql = QStringLiteral("select * from Loja ");
    b.tabela = QStringLiteral("Loja");
    b.ordem = QStringLiteral(" order by CdLoja");
    b.colunas = {{QStringLiteral("cdLoja"), QStringLiteral("Código")}, {QStringLiteral("Fantasia"), QStringLiteral("Nome fantasia"), 300}};
    b.chave = QStringLiteral("cdLoja");
    b.descricao = QStringLiteral("Fantasia");
    b.titulo = QStringLiteral("Empresa");
    AbreBusca(b, ComboEmpresa, LblLocal1);
}
