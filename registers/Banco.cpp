/*
 * Sets up the common list window for the bancos table: the constructor fills the base's fields
 * with queries, captions, columns and the test that guards a delete, and CriaDetalhe supplies the
 * dialog.
 */
#include "registers/Banco.h"

#include "core/DTMQUIROVAL.h"
#include "registers/TelaBanco.h"

TFrm_bancos* Frm_bancos = nullptr;

// DmQuiroval and its Qr_Bancos must exist before the window is built, as both are dereferenced for
// the base.
TFrm_bancos::TFrm_bancos(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Bancos, parent)
{
    setObjectName(QStringLiteral("Frm_bancos"));
    Tabela = QStringLiteral("Bancos");
    SqlLista = QStringLiteral("Select * from bancos order by cdbanco");
    SqlOrdenada = QStringLiteral("Select * from bancos order by ");
    TituloBarra = QStringLiteral("Bancos ");
    Colunas = {{QStringLiteral("CDBANCO"), QStringLiteral("Banco")},
               {QStringLiteral("DESCRICAO_BANCO"), QStringLiteral("Descrição")}};
    CampoChave = QStringLiteral("CDBANCO");
    CampoDescricao = QStringLiteral("DESCRICAO_BANCO");
    CaptionInclusao = QStringLiteral("Inclusão de bancos");
    CaptionAlteracao = QStringLiteral("Alteração de bancos");
    VerificacoesUso = {{QStringLiteral("Conta"), QStringLiteral("CdBanco = :CdBanco"),
                        QStringLiteral("Existem contas cadastradas para o banco. A exclusão não será realizada.")}};
    TituloRelatorio = QStringLiteral("Relatório de bancos");
    ColunasRelatorio = {{QStringLiteral("CDBANCO"), QStringLiteral("Banco"), 100},
                        {QStringLiteral("DESCRICAO_BANCO"), QStringLiteral("Descrição"), 400}};
}

TFrm_bancos::~TFrm_bancos()
{
    // Cleared only while it still names this window, so that destroying an old one does not lose a
    // newer one.
    if (Frm_bancos == this)
        Frm_bancos = nullptr;
}

TDetalheCadastro* TFrm_bancos::CriaDetalhe()
{
    return Frm_DetalhesBancos = new TFrm_DetalhesBancos;
}
