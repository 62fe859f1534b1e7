/*
 * Runs a read-only consultation for one party over SQL pieces held in members. AbreParte stores
 * the party's code, joins select, condition and order, and tells the caller whether there is a row
 * to show. A title click then goes through the base class, with ColunaPesquisa qualifying the
 * column and PreparaPesquisa running the same select and condition in the new order.
 * SelectConsulta, CondicaoBusca and OrdemConsulta must therefore be filled before AbreParte is
 * called.
 */
#include "partners/ConsultaFornecedor.h"

#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/ErroAplicacao.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QTableView>

TConsultaFornecedor::TConsultaFornecedor(Query& consulta, QWidget* parent) : TListaCadastro(consulta, parent)
{
    DestacaTitulos = false;
    Dbg_Grid->setToolTip(QStringLiteral("Clique no Titulo do campo para colocar na ordem desejada."));
}

TConsultaFornecedor::~TConsultaFornecedor() = default;

bool TConsultaFornecedor::AbreParte(const QVariant& cdfrn)
{
    parte_ = cdfrn;
    // Starts true so that a query failing inside protegido counts as empty: the window is refused
    // and the query closed just as for no rows.
    bool vazia = true;
    protegido([&] {
        Query& q = *Qr_Lista;
        q.close();
        q.setSql(SelectConsulta + CondicaoBusca + OrdemConsulta);
        q.setParam(QStringLiteral("CdFrn"), cdfrn);
        q.open();
        vazia = q.isEmpty();
    });
    if (vazia) {
        Qr_Lista->close();
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
    }
    return !vazia;
}

void TConsultaFornecedor::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    for (QWidget* w : {static_cast<QWidget*>(TFrameBase1->TbIncluir), static_cast<QWidget*>(TFrameBase1->TbAlterar),
                       static_cast<QWidget*>(TFrameBase1->TbExcluir), static_cast<QWidget*>(TFrameBase1->Tblistar)})
        w->hide();
}

QString TConsultaFornecedor::ColunaPesquisa(int coluna) const
{
    const QString campo = TListaCadastro::ColunaPesquisa(coluna);
    // The lookup is by upper-case name, so the keys of TabelaDoCampo must be upper case. A field
    // missing from the map becomes TabelaItens, a dot and the field's name.
    return TabelaDoCampo.value(campo.toUpper(), TabelaItens) + QLatin1Char('.') + campo;
}

void TConsultaFornecedor::PreparaPesquisa(const QString& campo)
{
    if (Frm_principal) {
        Frm_principal->TabelaPesquisa = Tabela;
        Frm_principal->CondicaoPesquisa = CondicaoBusca;
        Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
        Frm_principal->CamposPesquisa = CamposBusca;
    }
    Query& q = *Qr_Lista;
    q.close();
    q.setSql(SelectConsulta + CondicaoBusca + QStringLiteral(" order by ") + campo);
    // Uses the code kept by AbreParte, which must have run first. New SQL needs its parameter set
    // again before the open.
    q.setParam(QStringLiteral("CdFrn"), parte_);
    q.open();
    q.first();
}

void TConsultaFornecedor::Dbg_GridTitleClick(int coluna)
{
    if (coluna < 0 || coluna >= Colunas.size())
        return;
    // A value computed for each row is not a column of the tables: it cannot be ordered by.
    const Field* f = Qr_Lista->active() ? Qr_Lista->findField(Colunas[coluna].campo) : nullptr;
    // With the query closed there is no field to test, and the click passes on to the base.
    if (f && f->calculated()) {
        AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    TListaCadastro::Dbg_GridTitleClick(coluna);
}

void TConsultaFornecedor::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers)
{
    // The base handler is not called, so the list's other shortcuts have no effect in this grid.
    if (tecla == Qt::Key_Escape)
        TFrameBase1TbFecharClick();
}

void TConsultaFornecedor::TFrameBase1TbIncluirClick()
{
    if (IconeFecha)
        close();
}
