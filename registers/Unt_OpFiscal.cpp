/*
 * Configures the list of fiscal operations and builds the CFOP lookup that other windows use. The
 * list opens TFrm_DetalhesOpFiscal for one row, fills its radio groups beside the fields the base
 * loads, and supplies the question and the audit record for a deletion. BuscaCfop is independent
 * of the window: it only describes a lookup over the same data-module query and returns it by
 * value.
 */
#include "registers/Unt_OpFiscal.h"

#include "core/DTMQUIROVAL.h"
#include "db/Field.h"
#include "db/Query.h"
#include "registers/Unt_DetalhesOpFiscal.h"

TFrm_OpFiscal* Frm_OpFiscal = nullptr;

// DmQuiroval is dereferenced for the base class, so the data module must be created first;
// BuscaCfop, by contrast, accepts its absence.
TFrm_OpFiscal::TFrm_OpFiscal(QWidget* parent) : TListaFiscal(*DmQuiroval->Qr_OpFiscal, parent)
{
    setObjectName(QStringLiteral("Frm_OpFiscal"));
    Tabela = QStringLiteral("OpFiscal");
    SqlLista = QStringLiteral("Select * From OpFiscal order by cfop ");
    // Left open at the end for a column name: with DESCROP added it reads "Select * From OpFiscal
    // order by DESCROP".
    SqlOrdenada = QStringLiteral("Select * From OpFiscal order by ");
    TituloBarra = QStringLiteral("C F O P ");
    Colunas = {{QStringLiteral("CFOP"), QStringLiteral("Código")},
               {QStringLiteral("DESCROP"), QStringLiteral("Descrição"), 420},
               {QStringLiteral("USACOFINS"), QStringLiteral("Usa Cofins")},
               {QStringLiteral("USAPIS"), QStringLiteral("Usa Pis")},
               {QStringLiteral("USAICMS"), QStringLiteral("Usa Icms")},
               {QStringLiteral("TIPO"), QStringLiteral("Tipo")}};
    CampoChave = QStringLiteral("CFOP");
    CampoDescricao = QStringLiteral("DESCROP");
    CaptionInclusao = QStringLiteral("Inclusão de operações fiscais");
    CaptionAlteracao = QStringLiteral("Alteração de operações fiscais");
    LimitePesquisa = {{QStringLiteral("Descrição"), 30}};
    TituloRelatorio = QStringLiteral("Relatório de Operações Fiscais");
    ColunasRelatorio = {{QStringLiteral("CFOP"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCROP"), QStringLiteral("Descrição"), 500}};
}

TFrm_OpFiscal::~TFrm_OpFiscal()
{
    if (Frm_OpFiscal == this)
        Frm_OpFiscal = nullptr;
}

TDetalheCadastro* TFrm_OpFiscal::CriaDetalhe()
{
    return Frm_DetalhesOpFiscal = new TFrm_DetalhesOpFiscal;
}

void TFrm_OpFiscal::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    // The base call handles the common fields; the radio groups are not among the dialog's Campos
    // and are set afterwards.
    TListaFiscal::PreencheDetalhe(detalhe);
    // The cast relies on CriaDetalhe, which creates this type. Should CriaDetalhe return another
    // kind of dialog, this line must change with it.
    auto& d = static_cast<TFrm_DetalhesOpFiscal&>(detalhe);
    // "Sim " only for "S": any other value, null included, shows "Não".
    const auto marca = [this](TRadioGroup* grupo, const char* coluna) {
        grupo->setItemIndex(Qr_Lista->fieldByName(QString::fromLatin1(coluna)).asString() == QLatin1String("S") ? 0 : 1);
    };
    marca(d.RgIcms, "USAICMS");
    marca(d.RgPis, "USAPIS");
    marca(d.RgCofins, "USACOFINS");
}

RegistroAuditoria TFrm_OpFiscal::AuditoriaExclusao()
{
    // Takes the code from the current row of the list, so it has to be called while the query
    // still stands on the row to be deleted.
    return AuditoriaExclusaoCfop(Qr_Lista->fieldByName(QStringLiteral("CFOP")).asString());
}

QString TFrm_OpFiscal::PerguntaExclusao()
{
    // Trimming keeps padding out of the question: a description "Venda  " gives "Deseja excluir
    // Venda ?".
    return QStringLiteral("Deseja excluir ") + DescricaoAtual().trimmed() + QStringLiteral(" ?");
}

BuscaTelaCampo BuscaCfop(CfopsBusca quais, ColunasBuscaCfop colunas)
{
    BuscaTelaCampo b;
    // Without the data module the lookup has a null query, though the rest of its description is
    // still filled in.
    b.consulta = DmQuiroval ? DmQuiroval->Qr_OpFiscal : nullptr;
    if (quais == CfopsBusca::Saidas)
        b.condicao = QStringLiteral("where TIPO = 4");
    b.sql = b.condicao.isEmpty() ? QStringLiteral("select * from OPFISCAL") : QStringLiteral("select * from OPFISCAL ") + b.condicao;
    b.tabela = QStringLiteral("OPFISCAL");
    // The leading blank matters when this is joined to a statement, since neither form of b.sql
    // ends in one.
    b.ordem = QStringLiteral(" order by CFOP");
    if (colunas == ColunasBuscaCfop::Tipo)
        b.colunas = {{QStringLiteral("CFOP"), QStringLiteral("Código"), 64},
                     {QStringLiteral("DESCROP"), QStringLiteral("Descrição"), 725},
                     {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 96}};
    else
        b.colunas = {{QStringLiteral("CFOP"), QStringLiteral("Código"), 64},
                     {QStringLiteral("DESCROP"), QStringLiteral("Descrição"), 835}};
    b.chave = QStringLiteral("CFOP");
    b.descricao = QStringLiteral("DESCROP");
    b.titulo = QStringLiteral("CFOP");
    b.tituloPesquisa = QStringLiteral("Pesquisa em CFOP");
    return b;
}
