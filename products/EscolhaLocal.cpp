#include "products/EscolhaLocal.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Query.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

TFrm_EscolhaLocal* Frm_EscolhaLocal = nullptr;

TFrm_EscolhaLocal::TFrm_EscolhaLocal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_EscolhaLocal"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    new TGuardaJanela(this);
    resize(450, 330);

    LblTitulo = new QLabel(this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblTitulo->setAlignment(Qt::AlignCenter);
    LblTitulo->setWordWrap(true);
    LblTitulo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LblTitulo->setGeometry(8, 6, 434, 36);

    ChkLojas = new QListWidget(this);
    ChkLojas->setObjectName(QStringLiteral("ChkLojas"));
    ChkLojas->setGeometry(8, 46, 434, 226);

    TFrame21 = new TFrame2(this);
    TFrame21->setObjectName(QStringLiteral("TFrame21"));
    TFrame21->Btn_Salvar->setText(QStringLiteral("Ok"));
    TFrame21->setGeometry(0, 280, 450, 49);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_EscolhaLocal::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_EscolhaLocal::TFrame21_SairGrpClick);
}

TFrm_EscolhaLocal::~TFrm_EscolhaLocal()
{
    if (Frm_EscolhaLocal == this)
        Frm_EscolhaLocal = nullptr;
}

bool TFrm_EscolhaLocal::ContextoDeLojas(const QString& contexto)
{
    return contexto == QLatin1String("Tabelas") || contexto == QLatin1String("RecebimentodeNotasFiscaisDeCompras") ||
           contexto == QLatin1String("Pedidosfornecedores");
}

void TFrm_EscolhaLocal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    FormShow();
}

void TFrm_EscolhaLocal::FormShow()
{
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    confirmado_ = false;
    ChkLojas->clear();
    if (Frm_principal && ContextoDeLojas(Frm_principal->ContextoMenu))
        protegido([&] { ListaLojas(); });
}

void TFrm_EscolhaLocal::ListaLojas()
{
    LblTitulo->setText(QStringLiteral("Assinale as empresas que irão trabalhar com este Produto."));
    if (!DmQuiroval)
        return;
    Database& db = DmQuiroval->DbQuiroval;
    const bool todas =
        BuscaCampo(QStringLiteral("MARCAEMPRESAS"), QStringLiteral("CDLOJA"), QStringLiteral("PARAMETROS"), db,
                   Frm_principal->CodigoEmpresa()) == QLatin1String("S");
    Query q(db, DmQuiroval->IBTransactionQuiroval);
    q.setSql(QStringLiteral("Select * From loja where tloja='P' and TipoLoja<>'3' order by cdloja"));
    for (q.open(); !q.eof(); q.next()) {
        auto* item = new QListWidgetItem(q.fieldByName(QStringLiteral("CDLOJA")).asString() + QStringLiteral("    ") +
                                             q.fieldByName(QStringLiteral("RAZAO")).asString(),
                                         ChkLojas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(todas ? Qt::Checked : Qt::Unchecked);
    }
}

void TFrm_EscolhaLocal::TFrame21Btn_SalvarClick()
{
    confirmado_ = true;
    accept();
}

void TFrm_EscolhaLocal::TFrame21_SairGrpClick()
{
    if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Tabelas") &&
        !AvisoUsuario(QStringLiteral("Deseja sair sem gravar este produto nos Empresas ?"), QStringLiteral("SN"),
                      QStringLiteral("P")))
        return;
    confirmado_ = false;
    reject();
}

void TFrm_EscolhaLocal::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves as Sair does, with its question.
    if (event->key() == Qt::Key_Escape) {
        TFrame21_SairGrpClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

QStringList TFrm_EscolhaLocal::EntradasMarcadas() const
{
    QStringList marcadas;
    for (int i = 0; i < ChkLojas->count(); ++i)
        if (ChkLojas->item(i)->checkState() == Qt::Checked)
            marcadas << ChkLojas->item(i)->text();
    return marcadas;
}

QStringList TFrm_EscolhaLocal::LojasMarcadas() const
{
    QStringList lojas;
    for (const QString& e : EntradasMarcadas())
        lojas << e.left(3).trimmed();
    return lojas;
}
