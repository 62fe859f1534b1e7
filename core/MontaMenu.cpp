// The main window's side of the rights: hiding what a user may not use, and the check made
// wherever a window is opened, so that an entry reached any other way is refused as well.
#include "core/MAIN.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "core/Usuarios.h"
#include "db/Query.h"

#include <QAction>
#include <QPushButton>

namespace {

const QString kMaster = QStringLiteral("MASTER");

// The quick buttons and the menu entry whose action each runs.
struct BotaoDaEntrada {
    QPushButton* TFrm_principal::*botao;
    PosicaoMenu entrada;
};
const BotaoDaEntrada kBotoesDasEntradas[] = {
    {&TFrm_principal::BtnEmpresas, {2, 8, -1}},
    {&TFrm_principal::BtnClientes, {2, 2, -1}},
    {&TFrm_principal::BtnFornecedores, {2, 5, -1}},
    {&TFrm_principal::BtnProdutos, {2, 9, 0}},
    {&TFrm_principal::BtnPedidoCompra, {5, 1, -1}},
    {&TFrm_principal::BtnRecNota, {5, 2, -1}},
    {&TFrm_principal::BtnOrcamento, {6, 0, -1}},
    {&TFrm_principal::BtnPedidoCliente, {6, 1, -1}},
    {&TFrm_principal::BtnVendas, {6, 5, -1}},
    {&TFrm_principal::BtnContasareceber, {7, 0, -1}},
    {&TFrm_principal::BtnContasapagar, {7, 1, -1}},
    {&TFrm_principal::BtnContacorrente, {7, 5, 0}},
};

} // namespace

void TFrm_principal::Monta_Menu(const QString& usuario)
{
    if (usuario == kMaster || !DmQuiroval)
        return;
    const QList<PosicaoMenu> linhas = LeDireitosNegados(*DmQuiroval->Qr_Acesso, usuario);
    DmQuiroval->Qr_Acesso->close();

    // A row that fits no entry is told and skipped; the rows after it still apply.
    QList<PosicaoMenu> aplicadas;
    int contador = 0;
    for (const PosicaoMenu& p : linhas) {
        ++contador;
        if (DireitoForaDoMenu(p))
            continue;
        QAction* acao = AcaoMenu(p.principal, p.menu, p.submenu);
        if (!acao) {
            AvisoUsuario(QStringLiteral("Erro - Registro posição No. => ") + QString::number(contador), QStringLiteral("OK"),
                         QStringLiteral("I"));
            continue;
        }
        // Never shown again while the program runs, even when the right is given back.
        acao->setVisible(false);
        aplicadas << p;
    }
    for (const BotaoDaEntrada& b : kBotoesDasEntradas)
        if (QPushButton* botao = this->*b.botao; botao && PosicaoNegada(aplicadas, b.entrada))
            botao->hide();
}

bool TFrm_principal::DireitoLiberado(int menuPrincipal, int menu, int submenu) const
{
    // Without the data module nobody is logged in and nothing can be checked.
    if (!DmQuiroval)
        return false;
    const QString usuario = DmQuiroval->UsuarioLogado;
    if (usuario == kMaster)
        return true;
    try {
        // A query of its own: the caller may be in the middle of any shared one.
        Query q(DmQuiroval->DbQuiroval);
        return !PosicaoNegada(LeDireitosNegados(q, usuario), {menuPrincipal, menu, submenu});
    } catch (const std::exception&) {
        // Rights that cannot be read are not granted.
        return false;
    }
}
