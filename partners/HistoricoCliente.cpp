/*
 * Runs one select put together from Partes, bound to Cliente, and shows its rows in a grid that
 * does not change them. SqlGrade joins the parts, AbreConsulta opens the result and AbreOuAvisa
 * turns an empty one into a notice. A column search takes its qualified name from ColunaPesquisa,
 * and PreparaPesquisa reopens the query in that order.
 */
#include "partners/HistoricoCliente.h"

#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Query.h"

#include <QShowEvent>

THistoricoCliente::THistoricoCliente(Query& consulta, ConsultaHistorico partes, const QVariant& cliente, QWidget* parent)
    : TListaCadastro(consulta, parent), Partes(std::move(partes)), Cliente(cliente)
{
}

THistoricoCliente::~THistoricoCliente() = default;

// `ordem` is appended as it comes, so it must begin with a blank: fields "A", table "T", condition
// "where A=:P" and order " order by A" give "select A from T where A=:P order by A".
QString THistoricoCliente::SqlGrade(const QString& ordem) const
{
    QString sql = QStringLiteral("select ") + Partes.campos + QStringLiteral(" from ") + Partes.tabelas;
    if (!Partes.condicao.isEmpty())
        sql += QLatin1Char(' ') + Partes.condicao;
    return sql + ordem;
}

bool THistoricoCliente::AbreConsulta(bool guarda)
{
    // Starts as empty, so that an open that fails inside `protegido` still answers false.
    bool vazio = true;
    auto abre = [&] {
        Qr_Lista->close();
        Qr_Lista->setSql(SqlGrade(Partes.ordem));
        if (!Partes.parametro.isEmpty())
            Qr_Lista->setParam(Partes.parametro, Cliente);
        Qr_Lista->open();
        Qr_Lista->first();
        vazio = Qr_Lista->isEmpty();
    };
    if (guarda) {
        try {
            abre();
        } catch (const std::exception&) {
            // A query that cannot be read shows nothing, as an empty one.
            Qr_Lista->close();
            vazio = true;
        }
    } else {
        protegido(abre);
    }
    return !vazio;
}

bool THistoricoCliente::AbreOuAvisa(bool guarda)
{
    if (AbreConsulta(guarda))
        return true;
    Qr_Lista->close();
    AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}

// The name is matched without regard to case and the first match ends the loop. `linha` counts
// from 0 and must lie among the rows already fetched; one beyond them gives null and fetches
// nothing.
QVariant THistoricoCliente::ValorNaLinha(int linha, const QString& campo) const
{
    const QStringList nomes = Qr_Lista->fieldNames();
    int i = -1;
    for (int n = 0; n < nomes.size() && i < 0; ++n)
        if (nomes[n].compare(campo, Qt::CaseInsensitive) == 0)
            i = n;
    if (i < 0 || linha < 0 || linha >= Qr_Lista->fetchedCount())
        return {};
    return Qr_Lista->valueAt(linha, i);
}

void THistoricoCliente::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Other keys stop here, so the base class does not act on them.
    if (tecla == Qt::Key_Escape)
        TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

QString THistoricoCliente::ColunaPesquisa(int coluna) const
{
    // In capitals because the lookup in `tabelaDaColuna` is case sensitive: its keys must be
    // written in capitals too.
    const QString campo = TListaCadastro::ColunaPesquisa(coluna).toUpper();
    // Named with its table: the joined tables hold many columns of the same name.
    const QString tabela = Partes.tabelaDaColuna.value(campo, Partes.tabelaItem);
    return tabela.isEmpty() ? campo : tabela + QLatin1Char('.') + campo;
}

void THistoricoCliente::PreparaPesquisa(const QString& campo)
{
    if (Frm_principal) {
        Frm_principal->TabelaPesquisa = Partes.tabelas;
        Frm_principal->CamposPesquisa = Partes.campos;
        Frm_principal->CondicaoPesquisa = Partes.condicao;
        Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
    }
    // The client stays bound: the search rewrites the text and keeps the parameter.
    Qr_Lista->close();
    Qr_Lista->setSql(SqlGrade(QStringLiteral(" order by ") + campo));
    if (!Partes.parametro.isEmpty())
        Qr_Lista->setParam(Partes.parametro, Cliente);
    Qr_Lista->open();
    Qr_Lista->first();
}

void THistoricoCliente::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    TFrameBase1->TbIncluir->hide();
    TFrameBase1->Image2->hide();
    TFrameBase1->TbAlterar->hide();
    TFrameBase1->TbExcluir->hide();
}
