#pragma once
// What the supplier editor's consultation windows share: a read-only grid over one data-module
// query, selected by the party's number (the parameter CdFrn), under the list bar with only
// "Sair" left; Esc closes; a title click orders and searches by the column, qualified by its
// table, and a computed column is refused.
#include "core/ListaCadastro.h"

#include <QMap>
#include <QVariant>

class TConsultaFornecedor : public TListaCadastro {
    Q_OBJECT
public:
    explicit TConsultaFornecedor(Query& consulta, QWidget* parent = nullptr);
    ~TConsultaFornecedor() override;

    // Runs the window's query for the party; false (after "Arquivo vazio.", or the error) when
    // it has no row, and the window is not to be shown.
    bool AbreParte(const QVariant& cdfrn);

    void Dbg_GridTitleClick(int coluna) override;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    // The bar's icon: closes the window where IconeFecha says so; the other panels are hidden.
    void TFrameBase1TbIncluirClick() override;
    void TFrameBase1TbAlterarClick() override {}
    void TFrameBase1TbExcluirClick() override {}

protected:
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    QString CondicaoDaPesquisa() const override { return CondicaoBusca; }
    QString CamposDaPesquisa() const override { return CamposBusca; }
    QString ColunaPesquisa(int coluna) const override;
    void PreparaPesquisa(const QString& campo) override;
    void showEvent(QShowEvent* event) override;

    // The select list and FROM part, and the condition (with :CdFrn) the window opens with.
    QString SelectConsulta;
    QString CondicaoBusca;
    QString OrdemConsulta;     // " order by ..." of the opening
    QString CamposBusca;       // the column search's select list ("": every column)
    // The table each grid field is read from (the column search names it), by upper-case field;
    // a field not listed belongs to TabelaItens.
    QString TabelaItens;
    QMap<QString, QString> TabelaDoCampo;
    bool IconeFecha = true;
    QVariant parte_;
};
