/*
 * Configures the common list for the table of fiscal printers and keeps a label with the number of
 * rows. The constructor fills the settings the base class works from, and CriaDetalhe supplies the
 * dialog for one printer. The count is taken when the window is first shown and again after the
 * delete command.
 */
#include "registers/Unt_ImpPaf.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "registers/Unt_DetalhesImpPaf.h"

#include <QLabel>

TFrm_ImpPaf* Frm_ImpPaf = nullptr;

// The base takes the query by reference, so DmQuiroval must exist before this window is created.
TFrm_ImpPaf::TFrm_ImpPaf(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_ImpPaf, parent)
{
    setObjectName(QStringLiteral("Frm_ImpPaf"));
    Tabela = QStringLiteral("ImpressorasPaf");
    SqlLista = QStringLiteral("Select * from ImpressorasPaf ");
    SqlOrdenada = QStringLiteral("Select * from ImpressorasPaf order by ");
    TituloBarra = QStringLiteral("Impressoras Fiscais ");
    Colunas = {{QStringLiteral("CDLOJA"), QStringLiteral("Empresa"), 70},
               {QStringLiteral("MODELO"), QStringLiteral("Modelo da impressora"), 220},
               {QStringLiteral("SERIE"), QStringLiteral("Nº de série da impressora"), 220},
               {QStringLiteral("TERMINAL"), QStringLiteral("Nº do terminal associado a impressora"), 260}};
    CampoChave = QStringLiteral("SERIE");
    // The serial number serves both as the key and as the description, so a printer is identified
    // by the same value in either role.
    CampoDescricao = QStringLiteral("SERIE");
    CaptionInclusao = QStringLiteral("Inclusão de impressora fiscal");
    CaptionAlteracao = QStringLiteral("Alteração de impressoras fiscais");
    TituloRelatorio = QStringLiteral("Relatório de Impressoras Fiscais");
    ColunasRelatorio = {{QStringLiteral("MODELO"), QStringLiteral("Modelo"), 250},
                        {QStringLiteral("SERIE"), QStringLiteral("Nº de série"), 250},
                        {QStringLiteral("TERMINAL"), QStringLiteral("Caixa nº"), 100}};
    GridAltura = 505;
    lbl_totitens = new QLabel(this);
    lbl_totitens->setObjectName(QStringLiteral("lbl_totitens"));
    lbl_totitens->setGeometry(8, 570, 400, 20);
}

TFrm_ImpPaf::~TFrm_ImpPaf()
{
    if (Frm_ImpPaf == this)
        Frm_ImpPaf = nullptr;
}

// The dialog is created without a parent and reaches the caller through the return value; the
// global pointer is only a second way to it.
TDetalheCadastro* TFrm_ImpPaf::CriaDetalhe()
{
    return Frm_DetalhesImpPaf = new TFrm_DetalhesImpPaf;
}

void TFrm_ImpPaf::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // Qt sends a show event each time the window is shown again, so the flag limits this count to
    // the first one.
    if (!contada_) {
        contada_ = true;
        ContaImpressoras();
    }
}

void TFrm_ImpPaf::ContaImpressoras()
{
    // If the count throws inside the guarded block, setText is never reached and the label keeps
    // its earlier text. Without a main window the total shown is 0.
    protegido([&] {
        const int total = Frm_principal ? Frm_principal->TotalRegistros(QStringLiteral("IMPRESSORASPAF"), QString()) : 0;
        lbl_totitens->setText(QStringLiteral("Impressoras cadastradas: ") + QString::number(total));
    });
}

void TFrm_ImpPaf::Dbg_GridKeyDown(int, Qt::KeyboardModifiers)
{
    // No key of the grid opens, deletes or prints anything here.
}

void TFrm_ImpPaf::TFrameBase1TbExcluirClick()
{
    // The count follows the base call whether or not a row was removed, so it needs no result from
    // it.
    TListaCadastro::TFrameBase1TbExcluirClick();
    ContaImpressoras();
}
