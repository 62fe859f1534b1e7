/*
 * Connects the exchange with the terminals to the program in two ways. RegistraJanelasComunicacao
 * binds menu entries to actions: some open a window, the others go through ComunicacaoExecuta,
 * which builds a communicator window, calls one of its timer handlers directly and destroys it
 * again. ExecutaComunicador instead keeps one such window alive under its own event loop. Both
 * rely on the global data module DM, which is there before the window is built and is freed only
 * after it.
 */
#include "exchange/JanelasComunicacao.h"

#include "core/Aplicacao.h"

#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitUtil.h"
#include "core/VXSystem.h"
#include "exchange/UComunicador.h"
#include "exchange/UDM.h"
#include "exchange/Unt_RecebInvent.h"
#include "exchange/Unt_RelInvent.h"
#include "exchange/Unt_RelMovimento.h"
#include "exchange/Unt_RelmovimentoPdv.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <memory>

namespace {

enum class ComunicacaoPasso { Transmite, Recebe };

// One job of the communicator for the main window, with the notice panel shown meanwhile.
void ComunicacaoExecuta(TFrm_principal& p, const QString& aviso, ComunicacaoPasso passo, int dias, const QString& fim)
{
    if (p.LblComunica)
        p.LblComunica->setText(aviso);
    // The job below runs before control returns to the event loop, so repaint draws the notice at
    // once.
    if (p.PnlComunica) {
        p.PnlComunica->show();
        p.PnlComunica->repaint();
    }
    // dm is set only when this call created the module; one that already existed is left in place
    // at the end.
    auto* dm = DM ? nullptr : (DM = new TDM);
    {
        auto janela = std::make_unique<TFrmComunicador>(true);
        janela->show();   // one whole cycle
        janela->Panel1->hide();
        // Stopped so that the timer does not start a step of its own beside the one called here.
        janela->TimerGeral->stop();
        // Zero leaves the window's own day settings as they are; 1 ticks the box and writes "1"
        // before the handler runs.
        if (dias > 0) {
            janela->ChkDiasAtua->setChecked(true);
            janela->EdtDias->setText(QString::number(dias));
        }
        if (passo == ComunicacaoPasso::Transmite)
            janela->TimerTransmitirTimer();
        else
            janela->TimerRecebeTimer();
        janela->TimerGeral->stop();
        AvisoUsuario(fim, QStringLiteral("OK"), QStringLiteral("I"));
        janela->close();
    }
    // The window went with the block above, so nothing of it still needs the module.
    if (dm) {
        delete dm;
        DM = nullptr;
    }
    if (p.PnlComunica)
        p.PnlComunica->hide();
}

} // namespace

void RegistraJanelasComunicacao()
{
    RegistraEntradaMenu(QStringLiteral("EnviarMovimentoPdv"), [](TFrm_principal&) { AbreRelMovimento(); });
    RegistraEntradaMenu(QStringLiteral("ProcessarMovimentoPdv"), [](TFrm_principal&) { AbreRelmovimentoPdv(); });
    RegistraEntradaMenu(QStringLiteral("EnviarInventarioPdv"), [](TFrm_principal&) { AbreRelInvent(); });
    RegistraEntradaMenu(QStringLiteral("ProcessarInventarioPdv"), [](TFrm_principal&) { AbreRecebInvent(); });
    RegistraEntradaMenu(QStringLiteral("TransmitirProdutos"), [](TFrm_principal& p) {
        ComunicacaoExecuta(p, QStringLiteral("Aguarde Transmissão de Produtos para Terminais..."),
                           ComunicacaoPasso::Transmite, 0, QStringLiteral("Transmissão de Produtos encerrada."));
    });
    RegistraEntradaMenu(QStringLiteral("TransmitirProdutos1Dia"), [](TFrm_principal& p) {
        ComunicacaoExecuta(p, QStringLiteral("Aguarde Transmissão de Produtos Atualizados em 1 dia para Terminais..."),
                           ComunicacaoPasso::Transmite, 1, QStringLiteral("Transmissão de Produtos de 1 dia encerrada."));
    });
    RegistraEntradaMenu(QStringLiteral("TransmitirProdutos2Dias"), [](TFrm_principal& p) {
        ComunicacaoExecuta(p, QStringLiteral("Aguarde Transmissão de Produtos Atualizados em 2 dias para Terminais..."),
                           ComunicacaoPasso::Transmite, 2, QStringLiteral("Transmissão de Produtos de 2 dias encerrada."));
    });
    RegistraEntradaMenu(QStringLiteral("ReceberVendas"), [](TFrm_principal& p) {
        ComunicacaoExecuta(p, QStringLiteral("Aguarde Recebendo Vendas dos Terminais..."), ComunicacaoPasso::Recebe, 0,
                           QStringLiteral("Recepção de Vendas encerrada. "));
    });
}

int ExecutaComunicador()
{
    IniciaPastaExe();
    DM = new TDM;
    int codigo = 0;
    {
        TFrmComunicador janela(false);
        // These two settings make the closing of the window end the event loop below.
        janela.setAttribute(Qt::WA_QuitOnClose, true);
        QApplication::setQuitOnLastWindowClosed(true);
        // A shutdown or a kill ends the communicator, left running all day, as its close does.
        InstalaTerminoPorSinal([&janela] {
            janela.close();
            // Asked for as well as the close, so the loop ends even where the close alone would
            // not end it.
            QCoreApplication::exit(0);
        });
        janela.show();
        codigo = QApplication::exec();
        // The first handler holds a reference to janela, which is destroyed at the end of this
        // block; a later signal must not reach it.
        InstalaTerminoPorSinal([] { QCoreApplication::exit(0); });
    }
    delete DM;
    DM = nullptr;
    return codigo;
}
