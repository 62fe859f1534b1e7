// The client editor's windows about the client: its history, contacts, coded data, products,
// prescriptions and the CNPJ lookup.
#include "partners/TelaClientes.h"

#include "core/ErroAplicacao.h"
#include "core/UnitUtil.h"
#include "partners/ConsultaDadosCli.h"
#include "partners/ConsultaGrau.h"
#include "partners/ContatosCli.h"
#include "partners/EditorParceiro.h"
#include "partners/Unit_ConsultaCnpjReceita.h"
#include "partners/Unt_ConsultaContasAReceberCliente.h"
#include "partners/Unt_ConsultaDevVendasClientes.h"
#include "partners/Unt_ConsultaPedidosClientes.h"
#include "partners/Unt_ConsultaVendasClientes.h"
#include "partners/Unt_DetalhesProdClientes.h"
#include "platform/Dialogs.h"

#include <QLineEdit>
#include <QPointer>

namespace {

// Shows a history window of the client when its query holds rows ("Arquivo vazio." otherwise).
template <class Janela>
void MostraHistoricoCliente(Janela*& global, Janela* janela, const QString& titulo, bool guarda = false)
{
    // The global is set before the query is opened, so code that AbreOuAvisa reaches through the
    // global already finds this window.
    global = janela;
    // On a false result the window is deleted here, because the title and the modal run that
    // follow are skipped. The callers therefore don't keep the pointer they pass in.
    if (!janela->AbreOuAvisa(guarda)) {
        delete janela;
        return;
    }
    janela->setWindowTitle(titulo);
    ui::modal(janela);
}

} // namespace

// Of the five history buttons this one alone passes guarda as true; the others leave it at false.
void TFrm_DetalhesClientes::BtnFinanceiroClick()
{
    // An error reading the titles counts as no title.
    MostraHistoricoCliente(Frm_ConsultaContasAReceberCliente, new TFrm_ConsultaContasAReceberCliente(CodigoCliente(), this),
                           QStringLiteral("Contas a receber de : ") + FantasiaCliente(), true);
}

void TFrm_DetalhesClientes::BtnPedidosClick()
{
    MostraHistoricoCliente(Frm_ConsultaPedidosClientes, new TFrm_ConsultaPedidosClientes(CodigoCliente(), this),
                           QStringLiteral("Pedidos de Venda em Aberto de: ") + FantasiaCliente());
}

void TFrm_DetalhesClientes::BtnVendasClick()
{
    MostraHistoricoCliente(Frm_ConsultaVendasClientes, new TFrm_ConsultaVendasClientes(CodigoCliente(), true, this),
                           QStringLiteral("Venda de: ") + FantasiaCliente());
}

void TFrm_DetalhesClientes::Btn_DevolClick()
{
    MostraHistoricoCliente(Frm_ConsultaDevVendasClientes, new TFrm_ConsultaDevVendasClientes(CodigoCliente(), this),
                           QStringLiteral("Devoluções de: ") + FantasiaCliente());
}

// The title is the client's name alone, with no prefix as in the other histories.
void TFrm_DetalhesClientes::Button1Click()
{
    MostraHistoricoCliente(Frm_ConsultaDadoscli, new TFrm_ConsultaDadoscli(CodigoCliente(), this), FantasiaCliente());
}

void TFrm_DetalhesClientes::Btn_ContatosClick()
{
    // Shown even without contacts: the list includes the first one.
    Frm_ContatosCli = new TFrm_ContatosCli(CodigoCliente(), this);
    // The title has to be in place before ui::modal shows the window.
    Frm_ContatosCli->setWindowTitle(QStringLiteral("Contatos de: ") + FantasiaCliente());
    ui::modal(Frm_ContatosCli);
}

void TFrm_DetalhesClientes::AbreGrau()
{
    // A client not saved yet has no prescriptions, and none can be written for it.
    const QVariant codigo = CodigoCliente();
    // A null code marks the unsaved client. The code is read once, so the value tested here is the
    // one the window receives.
    if (codigo.isNull()) {
        AvisoUsuario(QStringLiteral("A dioptria só poderá ser incluída após o cliente ter sido cadastrado."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    Frm_ConsultaGrau = new TFrm_ConsultaGrau(codigo, this);
    Frm_ConsultaGrau->setWindowTitle(QStringLiteral("Dioptria de: ") + FantasiaCliente());
    ui::modal(Frm_ConsultaGrau);
}

void TFrm_DetalhesClientes::TFrameBase1TbIncluirClick()
{
    // Both conditions must hold: the editor is altering a client and that client has a code. An
    // editor in inclusion mode is refused even if a code is already there.
    if (!Alteracao() || CodigoCliente().isNull()) {
        AvisoUsuario(QStringLiteral("Os produtos só poderão ser incluídos após o cliente ter sido cadastrado. "), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    // The product window receives the editor itself as its first argument, not a client code as
    // the history windows do.
    Frm_DetalhesProdClientes = new TFrm_DetalhesProdClientes(this, this);
    ui::modal(Frm_DetalhesProdClientes);
}

// The assignment inside the call fills the global and yields the same pointer as the first
// argument, so the global is set before AbreConsultaCnpjParceiro starts. Edt_Cgc is the field
// given to the lookup.
void TFrm_DetalhesClientes::Btn_ConsultaCNPJReceitaClick()
{
    AbreConsultaCnpjParceiro(Frm_ConsultaCnpjReceita = new TFrm_ConsultaCnpjReceita(this, this), Edt_Cgc);
}
