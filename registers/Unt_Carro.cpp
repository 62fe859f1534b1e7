/*
 * Builds the list windows for tables of a code and a text, with the car list as one of them.
 * TListaCodigoENome adds to TListaCadastro an optional row count, refreshed on show and after an
 * inclusion or deletion, and a beep before a deletion. A concrete list fills in its table, SQL,
 * columns and captions in the constructor and supplies its own detail dialog. Tabela has to be set
 * before the window is first shown, because the count reads it then.
 */
#include "registers/Unt_Carro.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "registers/Unt_Detalhescarro.h"

#include <QApplication>
#include <QLabel>

TFrm_Carro* Frm_Carro = nullptr;

// ------------------------------------------------------------------ TListaCodigoENome

TListaCodigoENome::TListaCodigoENome(Query& lista, bool mostraTotal, QWidget* parent) : TListaCadastro(lista, parent)
{
    // Returning here leaves both labels null, which is the state AtualizaTotal tests for.
    if (!mostraTotal)
        return;
    LegendaTotal = new QLabel(QStringLiteral("Total de grupos cadastrados:"), this);
    LegendaTotal->setObjectName(QStringLiteral("LegendaTotal"));
    LegendaTotal->setGeometry(8, 590, 200, 20);
    lbl_totitens = new QLabel(this);
    lbl_totitens->setObjectName(QStringLiteral("lbl_totitens"));
    lbl_totitens->setGeometry(210, 590, 80, 20);
}

void TListaCodigoENome::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    AtualizaTotal();
}

// Also runs inside showEvent, so a failed count goes to TrataErro instead of escaping through Qt's
// event handling; the label then keeps its former text.
void TListaCodigoENome::AtualizaTotal()
{
    if (!lbl_totitens || !Frm_principal)
        return;
    try {
        lbl_totitens->setText(QString::number(Frm_principal->TotalRegistros(Tabela, QString())));
    }
    catch (const std::exception& e) {
        TrataErro(e);
    }
}

void TListaCodigoENome::TFrameBase1TbIncluirClick()
{
    TListaCadastro::TFrameBase1TbIncluirClick();
    // The count follows the list at once rather than at the next opening.
    AtualizaTotal();
}

void TListaCodigoENome::TFrameBase1TbExcluirClick()
{
    TListaCadastro::TFrameBase1TbExcluirClick();
    AtualizaTotal();
}

bool TListaCodigoENome::PodeExcluir()
{
    // A refusal by the base returns without the beep.
    if (!TListaCadastro::PodeExcluir())
        return false;
    QApplication::beep();   // before the question
    return true;
}

// ------------------------------------------------------------------ TFrm_Carro

TFrm_Carro::TFrm_Carro(QWidget* parent) : TListaCodigoENome(*DmQuiroval->Qr_Carro, true, parent)
{
    setObjectName(QStringLiteral("Frm_Carro"));
    Tabela = QStringLiteral("carro");
    SqlLista = QStringLiteral("Select * from carro");
    SqlOrdenada = QStringLiteral("Select * from carro Order by ");
    TituloBarra = QStringLiteral("Carros ");
    Colunas = {{QStringLiteral("CDCAR"), QStringLiteral("Código")}, {QStringLiteral("DESCRCAR"), QStringLiteral("Descrição")}};
    CampoChave = QStringLiteral("CDCAR");
    CampoDescricao = QStringLiteral("DESCRCAR");
    CaptionInclusao = QStringLiteral("Inclusão de carro");
    CaptionAlteracao = QStringLiteral("Alteração de Carros");
    LimitePesquisa = {{QStringLiteral("Descrição"), 20}};
    TituloRelatorio = QStringLiteral("Relatório de carros");
    ColunasRelatorio = {{QStringLiteral("CDCAR"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRCAR"), QStringLiteral("Descrição"), 400}};
}

TFrm_Carro::~TFrm_Carro()
{
    // Another window may have taken the global since; only the window it points to clears it.
    if (Frm_Carro == this)
        Frm_Carro = nullptr;
}

// The base handler is not called, so its keys do nothing here either.
void TFrm_Carro::Dbg_GridKeyDown(int, Qt::KeyboardModifiers)
{
}

TDetalheCadastro* TFrm_Carro::CriaDetalhe()
{
    return Frm_Detalhescarro = new TFrm_Detalhescarro;
}
