/*
 * Fills the main menu's table with openers, each a small function stored under its entry's name.
 * Districts, cities and states just show their list under a title. Companies and consignees share
 * one list window, so AbreLocal loads Qr_Local with the rows of the wanted kind first. The calls
 * at the end let the other register groups add their own entries.
 */
#include "registers/Cadastros.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "platform/Dialogs.h"
#include "registers/Bairro.h"
#include "registers/Cidade.h"
#include "registers/Estado.h"
#include "registers/Local.h"

namespace {

struct Abertura {
    // The title has to be given; the colours flag stays true unless the caller passes false, as
    // the consignees do.
    QString titulo;
    bool coresEdicao = true;
};

// The stores or the consignees: the kind goes into ContextoMenu and Qr_Local is filled before the
// list exists; a failed open shows the error and no window.
void AbreLocal(TFrm_principal& principal, const QString& contexto, const QString& tipo, const Abertura& a)
{
    principal.ContextoMenu = contexto;
    try {
        Query& q = *DmQuiroval->Qr_Local;
        // Closed before its SQL changes, because the same query serves both kinds and may still be
        // open.
        q.close();
        q.setSql(QStringLiteral("Select * From loja where tloja=:TLOJA order by cdloja"));
        q.setParam(QStringLiteral("TLOJA"), tipo);
        q.open();
        q.first();
    }
    catch (const std::exception& e) {
        TrataErro(e);
        return;
    }
    AbreLista(Frm_Local, a.titulo, a.coresEdicao);
}

} // namespace

void RegistraJanelasCadastros()
{
    RegistraEntradaMenu(QStringLiteral("Bairros"),
                        [](TFrm_principal&) { AbreLista(Frm_Bairro, QStringLiteral("Cadastro de bairros")); });
    RegistraEntradaMenu(QStringLiteral("Cidades"),
                        [](TFrm_principal&) { AbreLista(Frm_Cidade, QStringLiteral("Cadastro de cidades")); });
    RegistraEntradaMenu(QStringLiteral("Estados"),
                        [](TFrm_principal&) { AbreLista(Frm_Estado, QStringLiteral("Cadastro de estados")); });
    // Companies are the loja rows with tloja 'P'; the consignees below are those with 'C'.
    RegistraEntradaMenu(QStringLiteral("Empresas"), [](TFrm_principal& p) {
        AbreLocal(p, QStringLiteral("Empresas"), QStringLiteral("P"), {QStringLiteral("Cadastro de empresas")});
    });
    RegistraEntradaMenu(QStringLiteral("Consignados"), [](TFrm_principal& p) {
        AbreLocal(p, QStringLiteral("Consignados"), QStringLiteral("C"), {QStringLiteral("Cadastro de consignados"), false});
    });
    RegistraJanelasPessoal();
    RegistraJanelasFiscais();
    RegistraJanelasFinanceiras();
    RegistraJanelasAgenda();
    RegistraJanelasListas();
    RegistraFormLoja();
}
