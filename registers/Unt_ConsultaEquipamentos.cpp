/*
 * Sets up the list of client classifications, kept in the table Equipamentos, on the shared
 * code-and-text list but without the row count. The constructor supplies the names, captions and
 * in-use test that the base list works from. The detail dialog comes from the CriaDetalhesEquip
 * function, so this code does not depend on the dialog's class.
 */
#include "registers/Unt_ConsultaEquipamentos.h"

#include "core/DTMQUIROVAL.h"

TFrm_ConsultaEquipamentos* Frm_ConsultaEquipamentos = nullptr;
CriaDetalheEquip CriaDetalhesEquip;

TFrm_ConsultaEquipamentos::TFrm_ConsultaEquipamentos(QWidget* parent)
    : TListaCodigoENome(*DmQuiroval->Qr_Equipamentos, false, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaEquipamentos"));
    Tabela = QStringLiteral("Equipamentos");
    SqlLista = QStringLiteral("Select * from Equipamentos");
    SqlOrdenada = QStringLiteral("Select * from Equipamentos Order by ");
    TituloBarra = QStringLiteral("Classificação de cliente ");
    Colunas = {{QStringLiteral("CDEQUIP"), QStringLiteral("Código")},
               {QStringLiteral("DESCEQUIP"), QStringLiteral("Classificação do cliente")}};
    // The same name serves as the placeholder in VerificacoesUso below, so the two must be kept in
    // step.
    CampoChave = QStringLiteral("CDEQUIP");
    CampoDescricao = QStringLiteral("DESCEQUIP");
    CaptionInclusao = QStringLiteral("Inclusão de classificação");
    CaptionAlteracao = QStringLiteral("Alteração de classificação");
    // Clients carry the code too, but only products stop the deletion.
    VerificacoesUso = {{QStringLiteral("MERCAD"), QStringLiteral("CDEQUIP = :CDEQUIP"),
                        QStringLiteral("Existem produtos com este equipamento. A exclusão não será realizada.")}};
    TituloRelatorio = QStringLiteral("Relatório de classificação de cliente");
    ColunasRelatorio = {{QStringLiteral("CDEQUIP"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCEQUIP"), QStringLiteral("Classificação"), 400}};
}

TFrm_ConsultaEquipamentos::~TFrm_ConsultaEquipamentos()
{
    if (Frm_ConsultaEquipamentos == this)
        Frm_ConsultaEquipamentos = nullptr;
}

TDetalheCadastro* TFrm_ConsultaEquipamentos::CriaDetalhe()
{
    // Calling an empty std::function throws, so an unset maker gives null instead. Code that uses
    // the result has to allow for that.
    return CriaDetalhesEquip ? CriaDetalhesEquip() : nullptr;
}
