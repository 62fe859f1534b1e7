/*
 * Sets up the generic list window for neighbourhoods, with its SQL, columns, captions, in-use
 * checks and report. It works on the data module's query, so DmQuiroval must exist before the
 * window is built.
 */
#include "registers/Bairro.h"

#include "core/DTMQUIROVAL.h"
#include "registers/TelaBai.h"

TFrm_Bairro* Frm_Bairro = nullptr;

TFrm_Bairro::TFrm_Bairro(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Bairro, parent)
{
    setObjectName(QStringLiteral("Frm_Bairro"));
    Tabela = QStringLiteral("Bairro");
    SqlLista = QStringLiteral("Select * from Bairro order by codbai");
    // The text ends right after "order by " so that a column name can follow; the trailing space
    // matters.
    SqlOrdenada = QStringLiteral("Select * from Bairro order by ");
    TituloBarra = QStringLiteral("Bairros ");
    Colunas = {{QStringLiteral("CODBAI"), QStringLiteral("Código")}, {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")}};
    CampoChave = QStringLiteral("CODBAI");
    CampoDescricao = QStringLiteral("BAIRRO");
    CaptionInclusao = QStringLiteral("Inclusão de bairros");
    CaptionAlteracao = QStringLiteral("Alteração de bairros");
    const QString clientes = QStringLiteral("Existem clientes com este bairro. A exclusão não será realizada.");
    // Each row gives a table, a condition on its neighbourhood column and the refusal message.
    // Customers take three rows because they hold three such codes, all sharing one message. A new
    // table that stores this code needs a row here too.
    VerificacoesUso = {
        {QStringLiteral("clientes"), QStringLiteral("BaiRes=:BaiRes"), clientes},
        {QStringLiteral("clientes"), QStringLiteral("BaiCob=:BaiCob"), clientes},
        {QStringLiteral("clientes"), QStringLiteral("BaiEntr=:BaiEntr"), clientes},
        {QStringLiteral("fornec"), QStringLiteral("CdBai=:cdBai"),
         QStringLiteral("Existem fornecedores com este bairro. A exclusão não será realizada.")},
        {QStringLiteral("Agenda"), QStringLiteral("CdBai=:cdBai"),
         QStringLiteral("Existem agendas com este bairro. A exclusão não será realizada.")},
    };
    LimitePesquisa = {{QStringLiteral("Bairro"), 30}};
    TituloRelatorio = QStringLiteral("Relatório de Bairros");
    ColunasRelatorio = {{QStringLiteral("BAIRRO"), QStringLiteral("Nome do Bairro"), 400},
                        {QStringLiteral("CODBAI"), QStringLiteral("Código"), 100}};
}

TFrm_Bairro::~TFrm_Bairro()
{
    if (Frm_Bairro == this)
        Frm_Bairro = nullptr;
}

TDetalheCadastro* TFrm_Bairro::CriaDetalhe()
{
    // The new editor is also kept in its global pointer.
    return Frm_DetalhesBai = new TFrm_DetalhesBai;
}
