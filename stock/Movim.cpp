/*
 * Configures the generic register list TListaCadastro for the movement types of MOVIM and tightens
 * its deletion. The constructor only fills the base's settings (statements, columns, messages,
 * usage check), and the base runs the list from them. A deletion meets the reserved codes first
 * and then goes on to the base's own click handling. Editing goes through TFrm_DetalhesMov, which
 * CriaDetalhe creates and PreencheDetalhe loads from the current row.
 */
#include "stock/Movim.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "stock/LancamentoEstoque.h"
#include "stock/TelaMov.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

TFrm_Movim* Frm_Movim = nullptr;

TFrm_Movim::TFrm_Movim(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Movim, parent)
{
    setObjectName(QStringLiteral("Frm_Movim"));
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_SGrupo"));
    Tabela = QStringLiteral("MOVIM");
    SqlLista = QStringLiteral("Select * from MOVIM order by CDMOVIM");
    // Ends after "order by " on purpose: it is a prefix, complete only once a column name is
    // appended.
    SqlOrdenada = QStringLiteral("Select * from MOVIM order by ");
    TituloBarra = QStringLiteral("Tipos de movimentação ");
    Colunas = {{QStringLiteral("CDMOVIM"), QStringLiteral("Código")},
               {QStringLiteral("DESCRMOVIM"), QStringLiteral("Descrição"), 772},
               {QStringLiteral("E_S"), QStringLiteral("E/S"), 41}};
    CampoChave = QStringLiteral("CDMOVIM");
    CampoDescricao = QStringLiteral("DESCRMOVIM");
    CaptionInclusao = QStringLiteral("Inclusão de movimentação");
    CaptionAlteracao = QStringLiteral("Alteração de movimentação");
    // A code is in use as soon as one LANCAMOVIM row carries it; the text is the refusal shown for
    // that case.
    VerificacoesUso = {{QStringLiteral("LANCAMOVIM"), QStringLiteral("CDMOVIM = :CDMOVIM"),
                        QStringLiteral("Existem produtos com este código de movimentação. A exclusão não será realizada.")}};
    TituloRelatorio = QStringLiteral("Relatório de movimentação de estoque");
    ColunasRelatorio = {{QStringLiteral("CDMOVIM"), QStringLiteral("Código"), 80},
                        {QStringLiteral("DESCRMOVIM"), QStringLiteral("Descrição"), 500},
                        {QStringLiteral("E_S"), QStringLiteral("E/S"), 60}};
}

TFrm_Movim::~TFrm_Movim()
{
    // The global is cleared only if it still points to this window, so destroying an older one
    // leaves a newer one's pointer intact.
    if (Frm_Movim == this)
        Frm_Movim = nullptr;
}

TDetalheCadastro* TFrm_Movim::CriaDetalhe()
{
    return Frm_DetalhesMov = new TFrm_DetalhesMov;
}

void TFrm_Movim::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    TListaCadastro::PreencheDetalhe(detalhe);
    auto& d = static_cast<TFrm_DetalhesMov&>(detalhe);
    // Ledger rows refer to a movement type by this code, so it stays locked while an existing row
    // is edited.
    d.Edt_Codigo->setEnabled(false);
    // Same rule as SentidoDaMarca: exactly "E" selects index 0, and anything else, a blank mark
    // included, selects index 1 as an exit.
    d.Edt_ES->setCurrentIndex(Qr_Lista->fieldByName(QStringLiteral("E_S")).asString() == QLatin1String("E") ? 0 : 1);
}

void TFrm_Movim::TFrameBase1TbExcluirClick()
{
    // The reserved codes come first, before even the empty-list test.
    if (Qr_Lista->active() && !Qr_Lista->isEmpty()
        && CodigoMovimReservado(Qr_Lista->fieldByName(QStringLiteral("CDMOVIM")).asString())) {
        AvisoUsuario(QStringLiteral("Este código não pode ser excluido."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    TListaCadastro::TFrameBase1TbExcluirClick();
}

// The base's checks come first, so a refused deletion returns without the beep.
bool TFrm_Movim::PodeExcluir()
{
    if (!TListaCadastro::PodeExcluir())
        return false;
    QApplication::beep();   // before the question
    return true;
}
