/*
 * Fills a check list according to the menu context that the main window holds and hands the marked
 * rows back as text. The first show leads FormShow to the list builder of that context. Ok, Sair
 * and done() read ContextoMenu again, so it must keep its value from before the window is shown
 * until it has closed. In the order contexts Ok first runs the opener's AoConfirmar step;
 * confirmado_ and the ticks are then read by the caller from the instance.
 */
#include "products/EscolhaLocal.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/ParametrosLoja.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

TFrm_EscolhaLocal* Frm_EscolhaLocal = nullptr;

// Creates the widgets as children of janela, which therefore frees them, and returns them through
// the three reference parameters. The pointers are not set before this call, so the caller
// connects the buttons after it.
void MontaJanelaEscolha(QDialog* janela, QLabel*& titulo, QListWidget*& lista, const char* nomeLista, TFrame2*& barra)
{
    janela->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    new TGuardaJanela(janela);
    janela->resize(450, 330);

    titulo = new QLabel(janela);
    titulo->setObjectName(QStringLiteral("LblTitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setWordWrap(true);
    titulo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    titulo->setGeometry(8, 6, 434, 36);

    lista = new QListWidget(janela);
    lista->setObjectName(QString::fromLatin1(nomeLista));
    lista->setGeometry(8, 46, 434, 226);

    barra = new TFrame2(janela);
    barra->setObjectName(QStringLiteral("TFrame21"));
    barra->Btn_Salvar->setText(QStringLiteral("Ok"));
    barra->setGeometry(0, 280, 450, 49);
}

TFrm_EscolhaLocal::TFrm_EscolhaLocal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_EscolhaLocal"));
    MontaJanelaEscolha(this, LblTitulo, ChkLojas, "ChkLojas", TFrame21);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, &TFrm_EscolhaLocal::TFrame21Btn_SalvarClick);
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &TFrm_EscolhaLocal::TFrame21_SairGrpClick);
}

TFrm_EscolhaLocal::~TFrm_EscolhaLocal()
{
    // A newer window may already have taken the global, so it is cleared only when it still points
    // here.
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
    // Qt sends a show event each time the window reappears; filling the list again would wipe the
    // user's ticks.
    if (mostrada_)
        return;
    mostrada_ = true;
    FormShow();
}

void TFrm_EscolhaLocal::FormShow()
{
    // Centres the window by subtracting its own centre: with an available area of 1920 x 1040 at
    // the origin the centres are (959, 519) and (224, 164), so it moves to (735, 355).
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    confirmado_ = false;
    ChkLojas->clear();
    if (Frm_principal && ContextoDeLojas(Frm_principal->ContextoMenu))
        protegido([&] { ListaLojas(); });
    else if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Vendas"))
        protegido([&] { ListaPedidosVenda(); });
    else if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Pedidos"))
        protegido([&] { ListaPedidosMontagem(); });
    else if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Ordem"))
        protegido([&] { ListaGruposOrdem(); });
}

void TFrm_EscolhaLocal::ListaPedidosVenda()
{
    // The sale header has opened the client's pending orders of the store; the list follows them.
    Query* pedidos = DmQuiroval ? DmQuiroval->Qr_CabPedVendas : nullptr;
    // The query is read here, not opened: closed or without rows, it leaves the list empty and Ok
    // disabled.
    if (pedidos && pedidos->active())
        for (pedidos->first(); !pedidos->eof(); pedidos->next()) {
            auto* item = new QListWidgetItem(
                CompletaStr(pedidos->fieldByName(QStringLiteral("NPEDIDO")).asString(), QStringLiteral(" "),
                            QStringLiteral("A"), 11)
                    + QLatin1Char(' ') + pedidos->fieldByName(QStringLiteral("NOME")).asString(),
                ChkLojas);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    TFrame21->Btn_Salvar->setEnabled(ChkLojas->count() > 0);
    LblTitulo->setText(QStringLiteral("Escolha os pedidos para a venda"));
}

// The caller must make sure that DmQuiroval exists, and Frm_principal too when marcadas is given.
// A null marcadas skips the reading of the parameters.
QList<LojaDeProduto> LojasDeProduto(bool* marcadas)
{
    Database& db = DmQuiroval->DbQuiroval;
    if (marcadas)
        *marcadas = LeParametrosLoja(DmQuiroval->IBTransactionQuiroval, Frm_principal->CodigoEmpresa()).marcaEmpresas ==
                    QLatin1String("S");
    QList<LojaDeProduto> lojas;
    Query q(db, DmQuiroval->IBTransactionQuiroval);
    // In SQL a null TipoLoja fails the <> test as well, so such a store is left out.
    q.setSql(QStringLiteral("Select * From loja where tloja='P' and TipoLoja<>'3' order by cdloja"));
    for (q.open(); !q.eof(); q.next())
        lojas.append({q.fieldByName(QStringLiteral("CDLOJA")).asString(), q.fieldByName(QStringLiteral("RAZAO")).asString()});
    return lojas;
}

void TFrm_EscolhaLocal::ListaLojas()
{
    LblTitulo->setText(QStringLiteral("Assinale as empresas que irão trabalhar com este Produto."));
    if (!DmQuiroval)
        return;
    bool todas = false;
    for (const LojaDeProduto& loja : LojasDeProduto(&todas)) {
        // The code must come first in the text, because LojasMarcadas cuts it back out of the row.
        auto* item = new QListWidgetItem(loja.codigo + QStringLiteral("    ") + loja.razao, ChkLojas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(todas ? Qt::Checked : Qt::Unchecked);
    }
}

void TFrm_EscolhaLocal::TFrame21Btn_SalvarClick()
{
    const QString contexto = Frm_principal ? Frm_principal->ContextoMenu : QString();
    // An unset AoConfirmar counts as agreement. In a stores context it is not called even when it
    // is set.
    if ((contexto == QLatin1String("Vendas") || contexto == QLatin1String("Pedidos") || contexto == QLatin1String("Ordem"))
        && AoConfirmar && !AoConfirmar(*this))
        return;
    confirmado_ = true;
    accept();
}

void TFrm_EscolhaLocal::TFrame21_SairGrpClick()
{
    // Only "Tabelas" asks before leaving; a No keeps the window open with its ticks.
    if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Tabelas") &&
        !AvisoUsuario(QStringLiteral("Deseja sair sem gravar este produto nos Empresas ?"), QStringLiteral("SN"),
                      QStringLiteral("P")))
        return;
    confirmado_ = false;
    reject();
}

// Both accept() and reject() end here, after AoConfirmar has run, so that step can still read the
// queries closed below.
void TFrm_EscolhaLocal::done(int resultado)
{
    // The sale context leaves the order queries it was given closed.
    if (Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Vendas") && DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_CabPedVendas, DmQuiroval->Qr_Merloj, DmQuiroval->Qr_Local})
            if (q)
                q->close();
    QDialog::done(resultado);
}

void TFrm_EscolhaLocal::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves as Sair does, with its question.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handling of Esc would call reject() at once and skip the question.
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
    // Takes the first three characters and drops the padding: a row "12    Centro" gives "12 " and
    // then "12". This holds for codes of up to three characters.
    for (const QString& e : EntradasMarcadas())
        lojas << e.left(3).trimmed();
    return lojas;
}
