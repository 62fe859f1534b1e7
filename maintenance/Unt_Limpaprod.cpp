#include "maintenance/Unt_Limpaprod.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Query.h"
#include "partners/TelaForn.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_Limpaprod* Frm_Limpaprod = nullptr;

TFrm_Limpaprod::TFrm_Limpaprod(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Limpaprod"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Limpeza de produtos por fornecedor"));
    setFixedSize(611, 140);

    auto* legenda = new QLabel(QStringLiteral("Fornecedor"), this);
    legenda->setGeometry(16, 16, 100, 16);
    Edt_CdFrn = new QLineEdit(this);
    Edt_CdFrn->setObjectName(QStringLiteral("Edt_CdFrn"));
    Edt_CdFrn->setMaxLength(9);
    Edt_CdFrn->setGeometry(16, 34, 80, 24);
    AceitaSoNumeros(Edt_CdFrn);
    Edt_CdFrn->installEventFilter(this);
    BtnFornec = new QPushButton(QStringLiteral("..."), this);
    BtnFornec->setObjectName(QStringLiteral("BtnFornec"));
    BtnFornec->setGeometry(100, 34, 26, 24);
    BtnFornec->setAutoDefault(false);
    BtnFornec->setFocusPolicy(Qt::NoFocus);
    connect(BtnFornec, &QPushButton::clicked, this, [this] { BtnFornecClick(); });
    LblFantasia = new QLabel(this);
    LblFantasia->setObjectName(QStringLiteral("LblFantasia"));
    LblFantasia->setGeometry(134, 38, 460, 16);

    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    TFrame21->move(0, 91);
    TFrame21->Btn_Salvar->setText(QStringLiteral("      Limpar"));
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { TFrame21Btn_SalvarClick(); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { close(); });
}

TFrm_Limpaprod::~TFrm_Limpaprod()
{
    if (DmQuiroval)
        DmQuiroval->Qr_Fornec->close();
    if (Frm_Limpaprod == this)
        Frm_Limpaprod = nullptr;
}

void TFrm_Limpaprod::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    DescricoesF2();
}

bool TFrm_Limpaprod::DescricoesF2()
{
    const QString codigo = Edt_CdFrn->text().trimmed();
    if (codigo.isEmpty()) {
        LblFantasia->clear();
        return true;
    }
    LblFantasia->setText(BuscaCampoNumerico(QStringLiteral("FantasiaFornec"), QStringLiteral("CdFrn"), QStringLiteral("Fornec"),
                                            DmQuiroval->DbQuiroval, codigo));
    if (!LblFantasia->text().isEmpty())
        return true;
    AvisoUsuario(QStringLiteral("O código do fornecedor não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
    Edt_CdFrn->setFocus();
    return false;
}

void TFrm_Limpaprod::BtnFornecClick()
{
    protegido([&] { BuscaFornecedores(Edt_CdFrn, LblFantasia, SelecaoFornec::Fornecedores, QStringLiteral("Inclusão de Fornecedor")); });
    // The label shows the trade name, as the check writes it.
    conferindo_ = true;
    DescricoesF2();
    conferindo_ = false;
    Edt_CdFrn->setFocus();
}

void TFrm_Limpaprod::TFrame21Btn_SalvarClick()
{
    bool ok = false;
    protegido([&] {
        LimpaProdutos();
        ok = true;
    });
    if (ok)
        close();
}

void TFrm_Limpaprod::LimpaProdutos()
{
    const QString texto = Edt_CdFrn->text().trimmed();
    bool numero = false;
    const qint64 fornecedor = texto.toLongLong(&numero);
    const QVariant codigo = numero ? QVariant(fornecedor) : QVariant();
    Query* q = DmQuiroval->IBQAux2;
    q->close();
    q->setSql(QStringLiteral("delete from MERLOJ where CDMRC in (select CDMRC from MERCAD where CDFRN = :CDFRN)"));
    q->setParam(QStringLiteral("CDFRN"), codigo);
    q->execSql();
    if (!Frm_principal->GravaBanco())
        return;
    q->close();
    q->setSql(QStringLiteral("delete from MERCAD where CDFRN = :CDFRN"));
    q->setParam(QStringLiteral("CDFRN"), codigo);
    q->execSql();
    if (!Frm_principal->GravaBanco())
        return;
    AvisoUsuario(windowTitle() + QStringLiteral(", efetuada com sucesso !"), QStringLiteral("OK"), QStringLiteral("I"));
}

void TFrm_Limpaprod::closeEvent(QCloseEvent* event)
{
    fechando_ = true;
    QDialog::closeEvent(event);
}

bool TFrm_Limpaprod::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edt_CdFrn) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_F2) {
                BtnFornecClick();
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Enter leaves the edit: its check runs even where no other control takes the focus.
                conferindo_ = true;
                const bool achou = DescricoesF2();
                conferindo_ = false;
                if (achou)
                    focusNextChild();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && isVisible() && !conferindo_ && !fechando_) {
            conferindo_ = true;
            DescricoesF2();
            conferindo_ = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}
