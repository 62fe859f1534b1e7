/*
 * Adds one product to the list of a client that is open in the client editor. The code is typed or
 * picked in a lookup, and descricoesf2 checks it against MERCAD and shows its description, both
 * when the field loses the focus and again on saving. Saving refuses duplicates and empty codes,
 * inserts the link, commits through the main window and reopens the editor's own query on the new
 * row. The flag saindo_ silences the focus check once the dialog is on its way out.
 */
#include "partners/Unt_DetalhesProdClientes.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/senha.h"
#include "db/Field.h"
#include "db/Query.h"
#include "partners/TelaClientes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_DetalhesProdClientes* Frm_DetalhesProdClientes = nullptr;

TFrm_DetalhesProdClientes::TFrm_DetalhesProdClientes(TFrm_DetalhesClientes* editor, QWidget* parent)
    : QDialog(parent), editor_(editor)
{
    setObjectName(QStringLiteral("Frm_DetalhesProdClientes"));
    setAttribute(Qt::WA_DeleteOnClose);
    new TGuardaJanela(this);
    Edt_CdMrc = new QLineEdit(this);
    Edt_CdMrc->setObjectName(QStringLiteral("Edt_CdMrc"));
    // As long as a product code: a code chosen in the lookup is copied whole, not cut into another.
    Edt_CdMrc->setMaxLength(kDigitosCodigoProduto);
    ForcaMaiusculas(Edt_CdMrc);
    Edt_CdMrc->installEventFilter(this);
    BtnMercIni = new QPushButton(QStringLiteral("..."), this);
    BtnMercIni->setObjectName(QStringLiteral("BtnMercIni"));
    BtnMercIni->setAutoDefault(false);
    // Without focus of its own, the button leaves the cursor in the code field when clicked, so a
    // half-typed code is not checked just as the lookup is being opened.
    BtnMercIni->setFocusPolicy(Qt::NoFocus);
    LblDsProduto = new QLabel(this);
    LblDsProduto->setObjectName(QStringLiteral("LblDsProduto"));
    LblDsProduto->setMinimumWidth(360);
    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));

    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Código do produto"), this), 0, 0);
    g->addWidget(Edt_CdMrc, 1, 0);
    g->addWidget(BtnMercIni, 1, 1);
    g->addWidget(LblDsProduto, 1, 2);
    layout->addLayout(g);
    layout->addWidget(TFrame21);

    connect(BtnMercIni, &QPushButton::clicked, this, &TFrm_DetalhesProdClientes::BtnMercIniClick);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_DetalhesProdClientes::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_DetalhesProdClientes::TFrame21_SairGrpClick);
}

TFrm_DetalhesProdClientes::~TFrm_DetalhesProdClientes()
{
    if (Frm_DetalhesProdClientes == this)
        Frm_DetalhesProdClientes = nullptr;
}

void TFrm_DetalhesProdClientes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for example after being hidden; the initial
    // description and focus are set only the first time.
    if (mostrada_)
        return;
    mostrada_ = true;
    descricoesf2();
    Edt_CdMrc->setFocus();
}

bool TFrm_DetalhesProdClientes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edt_CdMrc && Frm_principal && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn) {
            QPalette p = Edt_CdMrc->palette();
            const QColor cor = Frm_principal->CoresEdicao(QStringLiteral("E"));
            // An invalid colour leaves the palette's base as it is.
            if (cor.isValid())
                p.setColor(QPalette::Base, cor);
            Edt_CdMrc->setPalette(p);
        } else {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or opening a popup such as the field's context menu is
            // not leaving the field, so neither triggers the check.
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && !saindo_)
                QMetaObject::invokeMethod(this, [this] {
                    // Runs from the event queue, after the focus change has finished, because
                    // descricoesf2 may open a message and move the focus back. saindo_ is tested
                    // again since the exit button may have been handled in between. A code that
                    // fails keeps the editing colour, as the field is still being edited.
                    if (!saindo_ && descricoesf2())
                        Edt_CdMrc->setPalette(QPalette());
                }, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrm_DetalhesProdClientes::descricoesf2()
{
    const QString codigo = Edt_CdMrc->text().trimmed();
    if (codigo.isEmpty()) {
        LblDsProduto->clear();
        return true;
    }
    QString descricao;
    // Stays false unless a row is found, so the description is copied out only from a real row and
    // the notice below appears otherwise.
    bool achou = false;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("select CDMRC, DESCRMERC from MERCAD where CDMRC = :CdMrc"));
        q.setParam(QStringLiteral("CdMrc"), codigo);
        q.open();
        achou = !q.eof();
        if (achou)
            descricao = q.fieldByName(QStringLiteral("DESCRMERC")).asString();
        q.close();
    });
    if (!achou) {
        QApplication::beep();
        AvisoUsuario(QStringLiteral("O código do produto não foi cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_CdMrc->setFocus();
        return false;
    }
    LblDsProduto->setText(descricao);
    return true;
}

void TFrm_DetalhesProdClientes::BtnMercIniClick()
{
    if (!DmQuiroval)
        return;
    if (Frm_principal)
        Frm_principal->TipoProduto.clear();
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Produtos;
    // Only active products are offered here, while descricoesf2 looks the code up whatever its
    // status: a typed code of an inactive product is therefore accepted.
    busca.sql = QStringLiteral("select * from mercad   where mercad.status='A'");
    busca.tabela = QStringLiteral("mercad");
    busca.condicao = QStringLiteral("where mercad.status='A'");
    busca.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código")}, {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 800}};
    busca.chave = QStringLiteral("CDMRC");
    busca.descricao = QStringLiteral("descrMerc");
    busca.titulo = QStringLiteral("Produtos");
    busca.nomeTabela = QStringLiteral("MERCAD");
    Edt_CdMrc->setFocus();
    protegido([&] { AbreBusca(busca, Edt_CdMrc, LblDsProduto); });
}

void TFrm_DetalhesProdClientes::TFrame21Btn_SalvarClick()
{
    if (!editor_ || !editor_->Qr_ProdCli)
        return;
    Query& lista = *editor_->Qr_ProdCli;
    const QString codigo = Edt_CdMrc->text().trimmed();
    bool repetido = false;
    protegido([&] {
        if (lista.active()) {
            const int atual = lista.recNo();
            // A successful locate moves the cursor of the query the editor's grid uses. With a
            // duplicate it stays on the row already there; otherwise the former row is restored,
            // unless there was none (a negative number).
            repetido = lista.locate(QStringLiteral("CDMRC"), codigo);
            if (!repetido && atual >= 0)
                lista.moveTo(atual);
        }
    });
    if (repetido) {
        AvisoUsuario(QStringLiteral("Este produto já está cadastrado neste cliente."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (codigo.isEmpty()) {
        QApplication::beep();
        AvisoUsuario(QStringLiteral("O código do produto não pode ser deixado em branco."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_CdMrc->setFocus();
        return;
    }
    // A code nobody registered would be a link the client's grid never shows.
    if (!descricoesf2())
        return;
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    try {
        Query q(DmQuiroval->DbQuiroval, t);
        q.setSql(QStringLiteral("insert into ProdutosCliente (CDCLIE,CDMRC) values (:CDCLIE,:CDMRC)"));
        // The client comes from the editor at the moment of saving, not from when this dialog was
        // opened.
        q.setParam(QStringLiteral("CDCLIE"), editor_->CodigoCliente());
        q.setParam(QStringLiteral("CDMRC"), codigo);
        q.execSql();
    } catch (const std::exception& e) {
        // The pending work is cancelled before the error is reported. The return then leaves the
        // dialog open with the typed code, so the user can correct it and save again.
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        TrataErro(e);
        return;
    }
    if (Frm_principal && !Frm_principal->GravaBanco())
        return;
    protegido([&] {
        // The open query does not hold the inserted row, so it is closed and opened again, then
        // placed on the new product. This comes after the commit.
        lista.close();
        lista.open();
        lista.locate(QStringLiteral("CDMRC"), codigo);
    });
    // Must be set before the dialog closes: hiding it takes the focus from the code field, and the
    // check would otherwise be queued for a dialog that is leaving.
    saindo_ = true;
    accept();
}

void TFrm_DetalhesProdClientes::TFrame21_SairGrpClick()
{
    saindo_ = true;
    reject();
}
