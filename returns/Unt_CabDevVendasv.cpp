/*
 * Runs the modal editor in which a new sales return is gathered from several sales of one client.
 * The constructor lays out the header and the grid and declares which edits go to which columns;
 * opening empties the in-memory tables, and leaving the client edit names the client and enables
 * the rest of the header. Item changes come back through the base and lock or free the client.
 * Saving is the base's work, with the client and document checks overridden here. The function at
 * the end creates the window, shows it and deletes it.
 */
#include "returns/Unt_CabDevVendasv.h"

#include "core/ClientesRepresentante.h"
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "partners/TelaClientes.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "returns/TabelasDevolucaoVenda.h"
#include "returns/Unt_detalhesDevMercVendasV.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>

#include <cmath>

// Set by NovaDevolucaoVariasNotas before the window is shown; null again once that window is
// destroyed.
TFrm_CabDevVendasv* Frm_CabDevVendasv = nullptr;

namespace {

void AvisoCabDevVendasv(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

} // namespace

// The order of creation matters: each edit must exist before it is put into a row or its pointer
// is handed to DeclaraCabecalhoDevolucao at the end, which ties the edits to the columns NF,
// CDCLIE, ICMS and TIPO.
TFrm_CabDevVendasv::TFrm_CabDevVendasv(QWidget* parent) : TEditorDevolucaoVenda(parent)
{
    setObjectName(QStringLiteral("Frm_CabDevVendasv"));
    setWindowTitle(QStringLiteral("Inclusão de devolução de vendas de várias notas "));

    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("PnlCabecalho"));
    corpo->setGeometry(4, 4, 785, 236);
    TGradeTela g(corpo, 2, 2, 90);

    CriaNumero(corpo, g);
    Edt_Cliente = EditCabecalho(corpo, "Edt_Cliente", kDigitosCodigoNumerado);
    AceitaSoNumeros(Edt_Cliente);
    BtnCliente = CriaBotaoTela(corpo, "BtnCliente", QStringLiteral("..."));
    LblCliente = CriaRotuloTela(corpo, "LblCliente", 200);
    g.codigo(QStringLiteral("Cliente"), Edt_Cliente, BtnCliente, LblCliente);

    // Comes before the edits of the group, which are laid out in the row it returns.
    QHBoxLayout* linhaCompra = CriaGrupoDaData(corpo);
    AceitaSoNumeros(Dtp_Devolucao);
    Edt_Nf = EditCabecalho(GpCompra, "Edt_Nf", 10);
    Edt_Nf->setMinimumWidth(100);
    Edt_Icms = EditCabecalho(GpCompra, "Edt_Icms", 5);
    Edt_Icms->setText(QStringLiteral("0,00"));
    Edt_Icms->setMinimumWidth(60);
    AceitaSoNumeros(Edt_Icms, true);
    PoeNaLinha(linhaCompra, {{"Data", Dtp_Devolucao}, {"N.F.", Edt_Nf}, {"ICMS %", Edt_Icms}});
    QGroupBox* credito = CriaCreditoDevolucaoVenda(GpCompra, ChkDesconta, BtnTitulos);
    linhaCompra->addWidget(credito);
    // Stays disabled until Edt_ClienteExit enables it, so the client comes before the date, the
    // note, the rate and the credit box.
    GpCompra->setEnabled(false);
    g.sozinho(GpCompra, 2);

    CriaFrete(corpo, g);
    auto* pagamento = new QWidget(corpo);
    pagamento->setObjectName(QStringLiteral("PnlPgto"));
    auto* linhaPgto = new QHBoxLayout(pagamento);
    linhaPgto->setContentsMargins(0, 0, 0, 0);
    // As wide as its column, so that a stored code is never cut.
    Edt_Pgto = EditCabecalho(pagamento, "Edt_Pgto", 2);
    // A new return starts as cash: the label beside the edit gives 0 for cash and 1 for credit.
    Edt_Pgto->setText(QStringLiteral("0"));
    Edt_Pgto->setFixedWidth(30);
    auto* rotuloPgto = new QLabel(QStringLiteral("Pgto a vista <0>/ Pgto a Prazo <1> NF-E"), pagamento);
    rotuloPgto->setBuddy(Edt_Pgto);
    linhaPgto->addWidget(rotuloPgto);
    linhaPgto->addWidget(Edt_Pgto);
    linhaPgto->addStretch();
    g.sozinho(pagamento);
    CriaCfop(corpo, g);
    CriaTransportador(corpo, g, 2);
    g.fim();

    CriaGrade(QRect(4, 244, 785, 230), {QStringLiteral("Venda"), QStringLiteral("ICMS"), QStringLiteral("cfop")},
              {QStringLiteral("Venda"), QStringLiteral("ICMS %"), QStringLiteral("CFOP")}, 470, 480, 508);
    Liga(BtnCliente, [this] { BtnClienteClick(); });
    // A little wider than the old window, so that the bottom bar's "Sair" is within reach.
    Conclui(793, 579);
    // A blank rate is stored null.
    DeclaraCabecalhoDevolucao({
        CampoTela{Edt_Nf, "NF", FormaCampo::Aparado},
        CampoTela{Edt_Cliente, "CDCLIE", FormaCampo::Inteiro},
        CampoTela{Edt_Icms, "ICMS", FormaCampo::Taxa},
        CampoTela{Edt_Pgto, "TIPO", FormaCampo::Aparado},
    });
}

TFrm_CabDevVendasv::~TFrm_CabDevVendasv()
{
    // Cleared only when it still points here: if a newer window has taken the global, destroying
    // this one must not null it.
    if (Frm_CabDevVendasv == this)
        Frm_CabDevVendasv = nullptr;
}

int TFrm_CabDevVendasv::Cliente() const
{
    // A blank code gives 0, as does one that does not fit an int, so 0 has to be read as "no
    // client".
    return Edt_Cliente->text().trimmed().toInt();
}

// ------------------------------------------------------------------ opening

void TFrm_CabDevVendasv::FormShow()
{
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    move(105, 113);
    {
        // The flag is raised for this block only; the rollback restores its earlier value at the
        // closing brace, even if an exception passes.
        const QScopedValueRollback<bool> avisando(avisando_, true);
        Descricoesf2();
    }
    BtnTitulos->setEnabled(ChkDesconta->isChecked());
    // The items are emptied before Totaliza runs, so that the new return's total does not include
    // rows left in the table.
    ClientDataSet->emptyTable();
    CarregaTitulos();
    Totaliza();
    Edt_Cliente->setFocus();
}

void TFrm_CabDevVendasv::CarregaTitulos()
{
    // A new return has no stored discounts: the table starts empty.
    if (NumeroDevolucao() == 0)
        ClientDataSetTit->emptyTable();
}

// ------------------------------------------------------------------ the codes

bool TFrm_CabDevVendasv::ConfereChave()
{
    // A blank code passes here, with the name cleared, so that the field can be left empty; the
    // demand for a client comes at the save, in ConfereDocumento.
    const QString codigo = Edt_Cliente->text().trimmed();
    if (codigo.isEmpty()) {
        LblCliente->clear();
        return true;
    }
    // A user tied to a representative takes only that representative's clients, typed or looked up.
    const QString nome = NomeClienteVisivel(codigo);
    // Set before the test, so that a refused code also wipes the name of the client shown before.
    LblCliente->setText(nome);
    if (nome.isEmpty()) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O cliente não foi cadastrado."));
        Edt_Cliente->setFocus();
        return false;
    }
    return true;
}

// Reached through SaidaDoCampo when the client edit loses the focus, not by a direct connection.
void TFrm_CabDevVendasv::Edt_ClienteExit()
{
    Descricoesf2();
    Totaliza();
    GpCompra->setEnabled(true);
}

// Rewrites the rate with two decimals: "7,5" becomes "7,50", while a blank or unreadable text
// becomes zero instead of being refused.
void TFrm_CabDevVendasv::Edt_IcmsExit()
{
    const QString t = Edt_Icms->text().trimmed();
    const std::optional<double> v = br::leNumero(t);
    Edt_Icms->setText(br::number(t.isEmpty() || !v ? 0.0 : *v, 2, false));
}

// ------------------------------------------------------------------ lookups

void TFrm_CabDevVendasv::BtnClienteClick()
{
    // Raised for as long as the search runs and put back on return, as in FormShow.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    AbreBuscaClientes(BuscaClientesDocumento(ColunasBuscaClientes::Endereco), Edt_Cliente, nullptr);
}

// ------------------------------------------------------------------ items

TItemDevolucaoVenda* TFrm_CabDevVendasv::NovoItem()
{
    // The dialog's own global is set in the same step as the return value, so the base and the
    // code that uses the global work on one dialog.
    return Frm_DetalhesDevMercVendasV = new TFrm_DetalhesDevMercVendasV(this);
}

// Called by ItensMudaram. It works both ways: the first item locks the client edit and its button,
// and removing the last one frees them again.
void TFrm_CabDevVendasv::TravaClienteComItens()
{
    const bool livre = ClientDataSet->isEmpty();
    Edt_Cliente->setEnabled(livre);
    BtnCliente->setEnabled(livre);
}

// ------------------------------------------------------------------ save

void TFrm_CabDevVendasv::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    SalvaDocumento();
}

// The checks run in order and the first failure ends them: the shared ones (client, date, items
// and discounts) come first, the rate last.
bool TFrm_CabDevVendasv::ConfereDocumento()
{
    // What leaving a field refuses is refused here too, the client the user may not see included.
    if (!DevolucaoProntaParaGravar(ChkDesconta, *ClientDataSet, *ClientDataSetTit, Edt_Cliente,
                                   QStringLiteral("Informe o código do cliente."), [this] { return Descricoesf2(); },
                                   Dtp_Devolucao))
        return false;
    // A blank rate is accepted, since it is stored null; a text that leTaxa cannot read stops the
    // save and puts the focus back on the edit.
    const QString icms = Edt_Icms->text().trimmed();
    if (!icms.isEmpty() && !br::leTaxa(icms)) {
        AvisoCabDevVendasv(QStringLiteral("O ICMS % não é um número."));
        Edt_Icms->setFocus();
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ keys

void TFrm_CabDevVendasv::SaidaDoCampo(QObject* campo)
{
    // Only the two edits with a rule of their own are caught; the others must go on to the base,
    // or its handling of the shared fields would be lost.
    if (campo == Edt_Cliente)
        Edt_ClienteExit();
    else if (campo == Edt_Icms)
        Edt_IcmsExit();
    else
        TEditorDevolucaoVenda::SaidaDoCampo(campo);
}

// The caller waits here: the new document is prepared first, then shown modally, and the window is
// gone when the function returns.
void NovaDevolucaoVariasNotas(Query* lista, QWidget* pai)
{
    auto* f = Frm_CabDevVendasv = new TFrm_CabDevVendasv(pai);
    // Guards against a double delete: if the window is destroyed while it is shown, the pointer
    // turns null and the delete below does nothing.
    QPointer<TFrm_CabDevVendasv> guarda(f);
    f->IncluiDocumento(lista);
    ui::modal(f);
    delete guarda.data();
}
