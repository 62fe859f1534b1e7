/*
 * Sets up a catalogue list for the CONFIG row: its queries, columns and look, with the actions cut
 * down to altering and leaving. The base class drives the list and calls the overrides here;
 * CriaDetalhe supplies the detail form and PreencheDetalhe fills it from the list's query.
 */
#include "core/Inicializador.h"

#include "core/DTMQUIROVAL.h"
#include "core/TelaPar.h"
#include "db/Query.h"

#include <QTableView>

TFrm_Par* Frm_Par = nullptr;

// DmQuiroval must exist before this window is built, since the base class is given its Qr_Config1.
TFrm_Par::TFrm_Par(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Config1, parent)
{
    setObjectName(QStringLiteral("Frm_Par"));
    Tabela = QStringLiteral("Config");
    SqlLista = QStringLiteral("Select * from config");
    SqlOrdenada = QStringLiteral("Select * from Config order by ");
    TituloBarra = QStringLiteral("Inicializadores ");
    Colunas = {{QStringLiteral("SEQPROD"), QStringLiteral("Último código de produto gerado"), 415},
               {QStringLiteral("TEXTO"), QStringLiteral("Arquivo para importação de produtos"), 388},
               {QStringLiteral("USANFE"), QStringLiteral("Usa Nf-e ?"), 93},
               {QStringLiteral("GRAU"), QStringLiteral("Ótica <S/N>")},
               {QStringLiteral("EMPR"), QStringLiteral("Empresa"), 250}};
    CaptionAlteracao = QStringLiteral("Alteração ");

    QFont fonte(QStringLiteral("Courier New"), 13, QFont::Bold);
    // The hint makes Qt fall back to another fixed-pitch font where the named one is not
    // installed.
    fonte.setStyleHint(QFont::Monospace);
    Dbg_Grid->setFont(fonte);
    QPalette p = Dbg_Grid->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));   // the class library's cream
    Dbg_Grid->setPalette(p);
    // Only altering and leaving.
    TFrameBase1->TbIncluir->setVisible(false);
    TFrameBase1->TbExcluir->setVisible(false);
    TFrameBase1->Tblistar->setVisible(false);
}

TFrm_Par::~TFrm_Par()
{
    // The global is cleared only if it still points here, so destroying an older window does not
    // lose a newer one.
    if (Frm_Par == this)
        Frm_Par = nullptr;
}

void TFrm_Par::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Only Escape and Enter reach the base class; other keys stop here, so none of its other key
    // commands can start from the grid.
    if (tecla == Qt::Key_Escape || tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
        TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

// The row is neither included nor deleted here (the bar's icon still reaches the include).
void TFrm_Par::TFrameBase1TbIncluirClick() {}
void TFrm_Par::TFrameBase1TbExcluirClick() {}

TDetalheCadastro* TFrm_Par::CriaDetalhe()
{
    // Also stored in the global Frm_DetalhesPar, which points to the newest form.
    return Frm_DetalhesPar = new TFrm_DetalhesPar;
}

void TFrm_Par::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    // The cast relies on CriaDetalhe creating no other type of form.
    static_cast<TFrm_DetalhesPar&>(detalhe).Preenche(*Qr_Lista);
}
