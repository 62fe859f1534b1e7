/*
 * Configures the common list for TIPOCOMPROMISSO and shows the number of types below it. The base
 * class works from the settings made in the constructor, and CriaDetalhe supplies the editor for
 * one type. Totaliza refreshes the number each time the window is shown and after the delete
 * command, while PodeExcluir adds a beep to the base's own decision on a deletion.
 */
#include "registers/Unt_Tpcompromisso.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "registers/Unt_DetalhesTpCompromisso.h"

#include <QApplication>
#include <QLabel>

TFrm_TpCompromisso* Frm_TpCompromisso = nullptr;

// The list binds to a query owned by the data module, which therefore has to exist before the
// window does.
TFrm_TpCompromisso::TFrm_TpCompromisso(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_TpCompromisso, parent)
{
    setObjectName(QStringLiteral("Frm_TpCompromisso"));
    Tabela = QStringLiteral("TIPOCOMPROMISSO");
    SqlLista = QStringLiteral("select CDTP, DESCRTP from TIPOCOMPROMISSO");
    SqlOrdenada = QStringLiteral("select CDTP, DESCRTP from TIPOCOMPROMISSO order by ");
    TituloBarra = QStringLiteral("Tipos de Compromissos  ");
    Colunas = {{QStringLiteral("CDTP"), QStringLiteral("Código")},
               {QStringLiteral("DESCRTP"), QStringLiteral("Compromisso"), 500}};
    CampoChave = QStringLiteral("CDTP");
    CampoDescricao = QStringLiteral("DESCRTP");
    CaptionInclusao = QStringLiteral("Inclusão de tipos de compromisso");
    CaptionAlteracao = QStringLiteral("Alteração de tipos de compromisso");
    // A type still named by an appointment must stay: the condition looks in COMPROMISSO for rows
    // with its CDTP, and the text tells the user why the deletion is refused.
    VerificacoesUso = {{QStringLiteral("COMPROMISSO"), QStringLiteral("CDTP = :CDTP"),
                        QStringLiteral("Existem compromissos agendados com este tipo de compromisso. A exclusão não será "
                                       "realizada.")}};
    TituloRelatorio = QStringLiteral("Relatório de tipos de compromisso");
    ColunasRelatorio = {{QStringLiteral("CDTP"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRTP"), QStringLiteral("Tipo de compromisso"), 500}};

    auto* legenda = new QLabel(QStringLiteral("Total de grupos cadastrados:"), this);
    legenda->setGeometry(8, 590, 170, 20);
    lbl_totitens = new QLabel(this);
    lbl_totitens->setObjectName(QStringLiteral("lbl_totitens"));
    lbl_totitens->setGeometry(180, 590, 80, 20);
}

TFrm_TpCompromisso::~TFrm_TpCompromisso()
{
    if (Frm_TpCompromisso == this)
        Frm_TpCompromisso = nullptr;
}

TDetalheCadastro* TFrm_TpCompromisso::CriaDetalhe()
{
    return Frm_DetalhesTpCompromisso = new TFrm_DetalhesTpCompromisso;
}

void TFrm_TpCompromisso::Totaliza()
{
    // With no main window there is nothing to count with, and the label is left as it is.
    if (!Frm_principal)
        return;
    try {
        lbl_totitens->setText(QString::number(Frm_principal->TotalRegistros(QStringLiteral("TIPOCOMPROMISSO"), QString())));
    }
    catch (const std::exception& e) {
        // The error is reported here and goes no further, so a failed count does not break the
        // show event or the delete command that asked for it. The label keeps its previous number.
        TrataErro(e);
    }
}

void TFrm_TpCompromisso::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // No flag limits this to the first show, so a window hidden and shown again gets a fresh
    // total.
    Totaliza();
}

bool TFrm_TpCompromisso::PodeExcluir()
{
    // The base decides first, and its refusal is final. The beep sounds only once the deletion is
    // allowed, so a type in use is refused without this beep.
    if (!TListaCadastro::PodeExcluir())
        return false;
    QApplication::beep();
    return true;
}

void TFrm_TpCompromisso::TFrameBase1TbExcluirClick()
{
    TListaCadastro::TFrameBase1TbExcluirClick();
    // Comes after the base call so that a row just deleted is no longer counted.
    Totaliza();
}
