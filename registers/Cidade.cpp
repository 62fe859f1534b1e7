/*
 * Sets up the common list window for the Cidade table. The constructor hands the base its queries,
 * columns and captions, and the list of tables that may still use a city. CriaDetalhe supplies the
 * dialog, and PodeExcluir adds a beep to the base's decision.
 */
#include "registers/Cidade.h"

#include "core/DTMQUIROVAL.h"
#include "registers/TelaCid.h"

#include <QApplication>

TFrm_Cidade* Frm_Cidade = nullptr;

TFrm_Cidade::TFrm_Cidade(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Cidade, parent)
{
    setObjectName(QStringLiteral("Frm_Cidade"));
    Tabela = QStringLiteral("Cidade");
    SqlLista = QStringLiteral("Select * from Cidade order by codcid");
    // Ends in "order by " with its space, so it is a full statement only once a column is added.
    SqlOrdenada = QStringLiteral("Select * from Cidade order by ");
    TituloBarra = QStringLiteral("Cidades ");
    Colunas = {{QStringLiteral("CODCID"), QStringLiteral("Código")},
               {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
               {QStringLiteral("ESTADO"), QStringLiteral("Estado")},
               {QStringLiteral("CODNFE"), QStringLiteral("Código nacional da cidade")}};
    CampoChave = QStringLiteral("CODCID");
    CampoDescricao = QStringLiteral("CIDADE");
    CaptionInclusao = QStringLiteral("Inclusão de cidades");
    CaptionAlteracao = QStringLiteral("Alteração de cidades");
    const QString clientes = QStringLiteral("Existem clientes com esta cidade. A exclusão não será realizada.");
    // Each entry gives a table, a condition and the refusal text. A client row holds a city in
    // three columns, so that table is tested once for each, and the parameter repeats the column's
    // name.
    VerificacoesUso = {
        {QStringLiteral("clientes"), QStringLiteral("CidRes=:CidRes"), clientes},
        {QStringLiteral("clientes"), QStringLiteral("CidCob=:CidCob"), clientes},
        {QStringLiteral("clientes"), QStringLiteral("CidEntr=:CidEntr"), clientes},
        {QStringLiteral("fornec"), QStringLiteral("cdCid=:cdCid"),
         QStringLiteral("Existem fornecedores com esta cidade. A exclusão não será realizada.")},
        {QStringLiteral("agenda"), QStringLiteral("cdCid=:cdCid"),
         QStringLiteral("Existem agendas com esta cidade. A exclusão não será realizada.")},
    };
    // Keyed by the caption "Cidade" from Colunas, not by the field name CIDADE.
    LimitePesquisa = {{QStringLiteral("Cidade"), 60}};
    TituloRelatorio = QStringLiteral("Relatório de Cidades");
    ColunasRelatorio = {{QStringLiteral("CIDADE"), QStringLiteral("Nome da Cidade"), 400},
                        {QStringLiteral("CODCID"), QStringLiteral("Código"), 100}};
}

TFrm_Cidade::~TFrm_Cidade()
{
    if (Frm_Cidade == this)
        Frm_Cidade = nullptr;
}

TDetalheCadastro* TFrm_Cidade::CriaDetalhe()
{
    return Frm_DetalhesCid = new TFrm_DetalhesCid;
}

// The base's tests come first, so a refused deletion returns false without the beep.
bool TFrm_Cidade::PodeExcluir()
{
    if (!TListaCadastro::PodeExcluir())
        return false;
    QApplication::beep();   // before the question
    return true;
}
